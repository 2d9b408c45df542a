// The sandbox's default world. Texts are written in UTF-8 and converted to GBK once, when the
// world is made. It agrees with the sandbox host's defaults: the leader of the home clan is the
// host's default player (10001) and the home clan its default clan (501); professions use the
// host's codes 0 (novice) to 5; the warehouse log moves the host's items 1001, 1002, 2001 and
// 3001, and one item the host does not know (kUnknownItemId); every clan uses the position rules
// of key 1.
#include <cstdio>
#include <initializer_list>

#include "sandbox/server/ClanWorld.h"
#include "sandbox/server/WorldText.h"

namespace sandbox {

namespace {

// Turns constant tables into the world the server starts with: players, clans, unions and clans
// being founded, all held in one ClanWorld. MakeDefaultWorld passes that world through the
// builders in turn, and each adds its own part. Except for the founders, player ids are not
// written in the rows but counted up from a base, so moving a row gives its player another id.
// Clans have to be added before the unions, because AddUnions looks them up and writes the union's
// id back into them.
struct MemberSeed {
  const char* name;
  int16_t level;
  int8_t profession;
  // Position code: 0 is a plain member. In the table 1 occurs once, 2 twice, 3 to 15 once each and
  // 16 to 21 three times each, so an added row can overfill a position.
  uint8_t position;
  // Bit mask of rights, set per row and not derived from the position: 0x0B is 0x01, 0x02 and 0x08
  // together, and some members with position 0 still hold a bit.
  uint32_t rights;
  bool online;
  // Becomes Player::activity, which OnAppoint compares with a position's required contribution and
  // OnQuit uses to work out what a quitting member carries away.
  int32_t activity;
};

// The home clan: a leader, two vice leaders, the spouse, every hall with its master, deputy,
// branch leaders and three members per branch, and plain members.
constexpr MemberSeed kHomeMembers[] = {
    {"慕容云海", 135, 1, 1, 0x1F, true, 25800},
    {"沈青衣", 128, 3, 2, 0x1F, true, 18200},
    {"叶知秋", 121, 5, 2, 0x0F, false, 16650},
    {"苏晚晴", 119, 1, 3, 0x01, true, 9400},
    {"岳千山", 124, 2, 4, 0x0B, true, 12100},
    {"陆清风", 117, 4, 5, 0x0B, false, 11030},
    {"秦铁衣", 122, 1, 6, 0x0B, true, 10870},
    {"韩啸天", 112, 2, 7, 0x09, true, 7600},
    {"白露", 108, 1, 8, 0x09, false, 6900},
    {"唐傲", 110, 1, 9, 0x09, true, 7210},
    {"孟星河", 101, 3, 10, 0x01, true, 4300},
    {"程远", 98, 2, 11, 0x01, false, 3980},
    {"许如意", 95, 4, 12, 0x01, true, 3720},
    {"钱多多", 92, 3, 13, 0x11, true, 3555},
    {"雷震", 104, 2, 14, 0x01, false, 4105},
    {"方正", 99, 5, 15, 0x01, true, 3890},
    {"夜雨听风", 88, 3, 16, 0, true, 1520},
    {"醉卧沙场", 91, 1, 16, 0, false, 1610},
    {"孤城落日", 85, 2, 16, 0, true, 1390},
    {"柳如烟", 83, 1, 17, 0, true, 1280},
    {"冷月无声", 90, 3, 17, 0, false, 1455},
    {"江南小雨", 76, 4, 17, 0, true, 960},
    {"石头", 72, 2, 18, 0x10, true, 880},
    {"王小二", 69, 5, 18, 0, false, 720},
    {"李大嘴", 74, 3, 18, 0, true, 910},
    {"周小鱼", 66, 1, 19, 0, false, 640},
    {"吴钩", 80, 1, 19, 0, true, 1050},
    {"郑好", 63, 4, 19, 0, true, 590},
    {"刀锋", 87, 2, 20, 0, true, 1330},
    {"铁壁", 84, 1, 20, 0, false, 1210},
    {"金戈", 79, 2, 20, 0, true, 1005},
    {"铁马", 77, 3, 21, 0, false, 985},
    {"长风", 82, 3, 21, 0, true, 1150},
    {"破晓", 75, 5, 21, 0, true, 930},
    {"赵子墨", 68, 4, 0, 0, true, 250},
    {"孙一鸣", 61, 1, 0, 0, false, 410},
    {"李思远", 126, 2, 0, 0x01, true, 5200},
    {"张晓峰", 57, 3, 0, 0, false, 180},
    {"刘月", 54, 1, 0, 0, true, 95},
    {"陈小米", 48, 5, 0, 0, false, 60},
    {"杨柳青", 71, 2, 0, 0x04, true, 770},
    {"黄天明", 65, 3, 0, 0, false, 300},
    {"林小溪", 45, 1, 0, 0, true, 40},
    {"何必", 52, 2, 0, 0, false, 150},
    {"高飞", 130, 1, 0, 0, true, 3400},
    {"罗浩", 59, 3, 0, 0x01, false, 220},
    {"梁晨", 62, 4, 0, 0, true, 330},
    {"宋雨桐", 41, 1, 0, 0, false, 25},
    {"谢安然", 38, 0, 0, 0, true, 10},
    {"韦小安", 35, 0, 0, 0, false, 0},
    {"冯远航", 73, 3, 0, 0, true, 640},
    {"邓小川", 67, 2, 0, 0x10, false, 510},
    {"曹云", 58, 1, 0, 0, true, 275},
    {"彭飞扬", 123, 3, 0, 0, false, 2900},
    {"曾不凡", 44, 4, 0, 0, true, 80},
    {"萧萧", 50, 1, 0, 0, false, 120},
    {"田甜", 33, 0, 0, 0, true, 5},
    {"董大力", 64, 2, 0, 0, false, 360},
    {"袁野", 70, 2, 0, 0, true, 690},
    {"潘多拉", 29, 0, 0, 0, false, 0},
};

// The initializer_list fields do not own their elements. They stay valid because the rows are
// namespace-scope constants; a ClanSeed built as a temporary and kept would dangle.
struct ClanSeed {
  uint32_t id;
  const char* name;
  uint16_t icon;
  const char* introduction;
  // May be empty, for a clan that holds no city.
  std::initializer_list<uint8_t> cities;
  std::initializer_list<const char*> members;  // the leader first
};

// The other clans: small, their leaders online, the others offline.
const ClanSeed kOtherClans[] = {
    {kRivalClanId,
     "听雨楼",
     7,
     "听雨楼中听风雨，江湖之上论英雄。",
     {2},
     {"顾长歌", "纪晓雯", "温如玉", "聂远山", "花千树", "司马青", "上官小婉", "欧阳明"}},
    {1003,
     "苍龙会",
     2,
     "苍龙出海，威震四方。",
     {1, 4},
     {"龙啸天", "龙吟", "霍青", "严峻", "华山雪", "卓不凡"}},
    {1004, "赤焰门", 11, "烈火焚天，赤焰不灭。", {}, {"赤炎", "焰舞", "火云"}},
    {1005, "落霞庄", 4, "落霞与孤鹜齐飞。", {5}, {"落霞", "晚照", "孤鹜"}},
    {1006, "铁血营", 9, "铁血丹心，永不言退。", {}, {"铁血丹心", "钢刀", "战魂"}},
    {1007, "青衫客", 6, "一袭青衫走天涯。", {}, {"青衫", "白衣", "墨客"}},
};

// A row names its clans by id only. An id that no clan in the world has is skipped without a
// message, and the first id also supplies the union's icon.
struct UnionSeed {
  uint32_t id;  // 0x2xxxxx and 0x3xxxxx are the two camps, below 0x100000 the third
  int16_t city;
  const char* name;
  std::initializer_list<uint32_t> clans;  // the leading clan first
};

// No row names kRivalClanId, so AddUnions gives that clan no union; push 2097 looks for just such
// a clan to play the applicant.
const UnionSeed kUnions[] = {
    {0x200001, 1, "龙腾盟", {1003, 1004}},  {0x300002, 2, "青云盟", {1007}},
    {0x000103, 3, "凌云盟", {kHomeClanId}}, {0x200004, 4, "铁血联盟", {1006}},
    {0x300005, 5, "霞光盟", {1005}},
};

// Players without a clan: 20001 is the "no clan" role, 20002 to 20009 support clans being founded.
const char* const kLoners[] = {"路人甲", "小桥流水", "明月", "清泉", "远山",
                               "星辰",   "大海",     "秋叶", "冬雪", "新手村长"};

// The founder is not taken from another table: AddFounding makes a player from founderId and
// founderName.
struct FoundingSeed {
  uint32_t id;
  const char* name;
  const char* introduction;
  uint32_t founderId;
  const char* founderName;
  const char* foundedAt;
  uint16_t icon;
  // Player ids, which rely on the order of kLoners: 20002 is its second name.
  std::initializer_list<uint32_t> supporters;
};

// No supporter id occurs twice across the rows, which matches OnSupport's rule that a player
// supports one clan at a time.
const FoundingSeed kFounding[] = {
    {kFoundingClanId,
     "逍遥宫",
     "逍遥宫只收志同道合之人，不问出身，但求逍遥。",
     kFounderId,
     "萧逸尘",
     "2013-05-05 19:42:10",
     5,
     {20002, 20003, 20004, 20005, 20006, 20007}},
    {3002,
     "醉月居",
     "醉月居里醉月眠，愿与诸君共饮。",
     30002,
     "醉千杯",
     "2013-05-06 22:05:37",
     8,
     {20008, 20009}},
    {3003, "天机阁", "天机不可泄露。", 30003, "沐天机", "2013-05-07 07:58:00", 10, {}},
    // The longest name a name field holds (15 characters, 30 bytes) and a name of one character.
    {3004,
     "风云际会天下英雄豪杰聚义堂总舵",
     "四海之内皆兄弟。凡有志于行侠仗义、扶危济困者，不论门派出身，皆可入我聚义堂，共谋大业。",
     30004,
     "欧阳长风破浪",
     "2013-12-31 23:59:59",
     12,
     {}},
    {3005, "剑", "一剑。", 30005, "无名", "2013-06-01 12:00:00", 1, {}},
};

// The member is given by name, not by id, so renaming someone in kHomeMembers means changing the
// rows here as well. The note is stored without conversion and must therefore stay plain ASCII.
struct WarehouseSeed {
  const char* name;
  uint32_t itemId;
  int32_t amount;
  const char* note;
  uint8_t operation;
};

// Rows run from the oldest entry to the newest and are appended in that order.
const WarehouseSeed kWarehouse[] = {
    {"慕容云海", 0, 1234567, "05-06 20:15", 1},
    {"钱多多", 1001, 3, "05-06 21:02", 1},
    {"陆清风", 0, 50000, "05-06 21:40", 2},
    {"许如意", 2001, 20, "05-07 07:55", 1},
    {"石头", 1001, 1, "05-07 08:10", 2},
    {"沈青衣", 0, 10000, "05-07 08:12", 1},
    {"邓小川", 0, 99, "05-07 08:20", 1},
    {"白露", 3001, 2, "05-07 08:21", 2},
    {"岳千山", 1002, 5, "05-07 08:25", 1},
    {"慕容云海", 0, 300000, "05-07 08:28", 2},
    {"钱多多", kUnknownItemId, 4, "05-07 08:30", 1},  // an item the host's game data lacks
    {"许如意", 0, 10001, "05-07 08:31", 0},           // an operation that is neither in nor out
};

// Push 1062 sends these in turn and starts again after the last.
const char* const kBattleNotices[] = {
    "<text color=\"255,255,00\">本周氏族战即将开始！</text><br><text>点击接受，报名参战。</text>",
    "<text color=\"255,00,00\">氏族战第二轮：</text><text>凌云阁对阵苍龙会，今晚20:00开战。</text>",
};

// Makes a repeatable date from a row index. Days come out as 1, 8, 15 or 22, so they exist in
// every month: index 5 gives 35 % 28 + 1 = 8, thus "2012-06-08". The dates repeat after twelve
// rows.
std::string JoinDate(size_t index) {
  char text[32];
  std::snprintf(text, sizeof text, "2012-%02zu-%02zu", index % 12 + 1, index * 7 % 28 + 1);
  return text;
}

// Sets only what all players have. Clan, position, rights and activity keep their defaults until
// the caller fills them in, and players without a clan stay that way.
Player MakePlayer(uint32_t id, const char* name, int16_t level, int8_t profession, bool online) {
  Player p;
  p.id = id;
  p.name = GbkFromUtf8(name);
  p.level = level;
  p.profession = profession;
  p.online = online;
  // Depends only on the last three digits of the id: 10001 gets 100037, and 20005 and 30005 both
  // get 100185.
  p.kept = 100000 + id % 1000 * 37;
  return p;
}

void AddHomeClan(ClanWorld& world) {
  Clan clan;
  clan.id = kHomeClanId;
  clan.name = GbkFromUtf8("凌云阁");
  clan.iconIndex = 3;
  clan.leaderId = kHomeLeaderId;
  clan.declaration = GbkFromUtf8("凌云阁欢迎各位侠士！每周六晚八点氏族战，请准时上线。");
  clan.dailyInfo = GbkFromUtf8("今日任务：后勤堂收集材料，战斗堂组队练级。");
  clan.introduction = GbkFromUtf8("凌云阁创立于2012年，以侠义为本，广纳天下英雄。");
  // Index 3 is what OnRenameTitle reaches with action 4, since it subtracts one.
  clan.customTitles[3] = GbkFromUtf8("破军堂");  // the battle hall's own name
  clan.funds = 1250000;
  clan.cities = {3};
  for (const WarehouseSeed& seed : kWarehouse) {
    clan.warehouse.push_back(
        {GbkFromUtf8(seed.name), seed.itemId, seed.amount, seed.note, seed.operation});
  }
  // The first row must be the leader, because it receives kHomeLeaderId; the following rows count
  // up from there.
  uint32_t id = kHomeLeaderId;
  for (const MemberSeed& seed : kHomeMembers) {
    Player p = MakePlayer(id, seed.name, seed.level, seed.profession, seed.online);
    p.secondText = JoinDate(id - kHomeLeaderId);
    p.clanId = clan.id;
    p.rights = seed.rights;
    p.position = seed.position;
    p.activity = seed.activity;
    // Membership is recorded twice, here and in the player's clanId. Handlers read both (OnExpel
    // the clanId, OnAppoint the list), so the two must agree.
    clan.memberIds.push_back(id);
    // Stores a copy, so every field has to be set before this line.
    world.players[id] = p;
    ++id;
  }
  world.clans.push_back(std::move(clan));
}

void AddOtherClans(ClanWorld& world) {
  // Each clan gets its own block of a thousand ids: 11001, 12001 and so on to 16001 for the sixth.
  // A tenth row would start at 20001 and run into the players without a clan.
  uint32_t firstId = 11001;
  for (const ClanSeed& seed : kOtherClans) {
    Clan clan;
    clan.id = seed.id;
    clan.name = GbkFromUtf8(seed.name);
    clan.iconIndex = seed.icon;
    clan.introduction = GbkFromUtf8(seed.introduction);
    clan.declaration = clan.introduction;
    clan.cities = seed.cities;
    clan.funds = 300000;
    clan.leaderId = firstId;
    uint32_t id = firstId;
    for (const char* name : seed.members) {
      const bool leader = id == firstId;
      // Spreads levels and professions by id, without randomness: 11002 gets level 60 + 2 = 62 and
      // profession 1 + 2 = 3. The 1 + keeps the novice code 0 out.
      Player p = MakePlayer(id, name, static_cast<int16_t>(leader ? 118 : 60 + id % 50),
                            static_cast<int8_t>(1 + id % 5), leader);
      p.secondText = JoinDate(id - firstId);
      p.clanId = clan.id;
      p.position = leader ? uint8_t{kPositionLeader} : uint8_t{kPositionNone};
      p.rights = leader ? uint32_t{kRightsAll} : 0u;
      // Ordinary members get 0 to 2900 in steps of 100; 11002 % 30 is 22, so that player has 2200.
      p.activity = static_cast<int32_t>(leader ? 9000 : 100 * (id % 30));
      clan.memberIds.push_back(id);
      world.players[id] = p;
      ++id;
    }
    world.clans.push_back(std::move(clan));
    firstId += 1000;
  }
}

void AddUnions(ClanWorld& world) {
  for (const UnionSeed& seed : kUnions) {
    Union u;
    u.id = seed.id;
    u.city = seed.city;
    u.name = GbkFromUtf8(seed.name);
    // Reads the first element unconditionally, so a row needs at least one clan.
    u.leaderClanId = *seed.clans.begin();
    for (uint32_t clanId : seed.clans) {
      Clan* clan = world.FindClan(clanId);
      if (!clan) continue;
      if (clanId == u.leaderClanId) u.iconIndex = clan->iconIndex;
      // The link is kept on both sides, in the clan's unionId and in the union's clanIds.
      clan->unionId = u.id;
      u.clanIds.push_back(clanId);
    }
    world.unions.push_back(std::move(u));
  }
}

void AddFounding(ClanWorld& world) {
  uint32_t id = kNoClanPlayerId;
  for (const char* name : kLoners) {
    // Here id % 6 does include the novice code 0, for example for 20004. Only the first of these
    // players is online.
    world.players[id] = MakePlayer(id, name, static_cast<int16_t>(20 + id % 60),
                                   static_cast<int8_t>(id % 6), id == kNoClanPlayerId);
    ++id;
  }
  for (const FoundingSeed& seed : kFounding) {
    // Assigning through the id replaces any player already stored under it, so founder ids must
    // stay clear of the counted ranges.
    world.players[seed.founderId] = MakePlayer(seed.founderId, seed.founderName, 66, 3, true);
    FoundingClan f;
    f.id = seed.id;
    f.name = GbkFromUtf8(seed.name);
    f.introduction = GbkFromUtf8(seed.introduction);
    f.founderId = seed.founderId;
    f.foundedAt = seed.foundedAt;
    f.iconIndex = seed.icon;
    f.supporterIds = seed.supporters;
    world.founding.push_back(std::move(f));
  }
}

}  // namespace

ClanWorld MakeDefaultWorld() {
  ClanWorld world;
  AddHomeClan(world);
  AddOtherClans(world);
  AddUnions(world);
  AddFounding(world);
  world.battles.push_back({1, 2, {{kHomeClanId, 1}, {1003, 1}, {kRivalClanId, 0}, {1005, 0}}});
  // Both notices carry battle id 1, which push 1062 stores beside the token it hands out.
  for (const char* text : kBattleNotices) world.battleNotices.push_back({1, GbkFromUtf8(text)});
  return world;
}

}  // namespace sandbox
