// The member list and the clan record as the server sends them: layout byte for byte, and the
// split of a big clan into messages of at most 255 entries.
#include "sandbox/server/ServerMessages.h"
#include "tests/server/ServerHarness.h"
#include "tests/support/Gbk.h"

namespace servertest {
namespace {

using sandbox::kHomeClanId;
using sandbox::kHomeLeaderId;

TEST_F(ServerTest, MemberListOfTheHomeClanIsOneCompleteMessageWithHeader) {
  ActAs(sandbox::Role::kLeader);
  ASSERT_TRUE(Request(1033, Bytes().U8(0)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].id, 1033);
  EXPECT_EQ(answers[0].code, 0);
  const Block& list = answers[0].payload;
  // Two bytes for flags and count, a 42-byte header and 60 entries of 85 bytes make 5144.
  ASSERT_EQ(list.size(), 2u + 42 + 60 * 85);
  // The flags combine 2 for the header and 4 for the last message.
  EXPECT_EQ(list[0], 6) << "header and completion on the only message";
  EXPECT_EQ(list[1], 60);
  // Header: icon, clan name, leader id, 4 unused bytes.
  EXPECT_EQ(U16At(list, 2), 3);
  EXPECT_EQ(TextAt(list, 4, 32), Gbk("凌云阁"));
  EXPECT_EQ(list[35], 0) << "the name field ends in zeros";
  EXPECT_EQ(U32At(list, 36), kHomeLeaderId);
  EXPECT_EQ(U32At(list, 40), 0u);
  // The leader's entry, field by field.
  const size_t e = 44;
  // Offsets within an entry run without gaps: id 0, name 4, date 36, level 68, profession 70,
  // rights 71, kept value 75, online 79, activity or contribution figure 80, position 84. Fields
  // are not aligned, so they are read byte by byte.
  EXPECT_EQ(U32At(list, e), kHomeLeaderId);
  EXPECT_EQ(TextAt(list, e + 4, 32), Gbk("慕容云海"));
  EXPECT_EQ(TextAt(list, e + 36, 32), "2012-01-01");
  EXPECT_EQ(static_cast<int16_t>(U16At(list, e + 68)), 135);
  EXPECT_EQ(list[e + 70], 1) << "profession";
  EXPECT_EQ(U32At(list, e + 71), 0x1Fu) << "rights";
  EXPECT_EQ(U32At(list, e + 75), PlayerById(kHomeLeaderId).kept);
  EXPECT_EQ(list[e + 79], 1) << "online";
  EXPECT_EQ(static_cast<int32_t>(U32At(list, e + 80)), 25800);
  EXPECT_EQ(list[e + 84], 1) << "position";
}

TEST_F(ServerTest, DefaultClanFillsEveryPositionAndMixesLevelsAndPresence) {
  const sandbox::Clan* clan = server.World().FindClan(kHomeClanId);
  ASSERT_NE(clan, nullptr);
  // One slot for each position code from 0 to 21. A default member with a higher code would need a
  // longer vector here.
  std::vector<int> holders(22, 0);
  int above120 = 0, online = 0;
  for (uint32_t id : clan->memberIds) {
    const sandbox::Player& p = PlayerById(id);
    ++holders[p.position];
    above120 += p.level > 120;
    online += p.online;
    // At most 31 bytes, so the 32-byte name field still ends in a zero.
    EXPECT_LT(p.name.size(), 32u);
    // Converting to UTF-8 and back gives the same bytes only if the name was valid GBK to begin
    // with.
    EXPECT_EQ(Gbk(Utf8(p.name)), p.name) << "names are GBK";
  }
  for (int code = 0; code <= 21; ++code) EXPECT_GT(holders[code], 0) << "position " << code;
  EXPECT_GT(above120, 2);
  EXPECT_GT(online, 10);
  EXPECT_LT(online, 60);
}

// A clan of n members: the home clan filled up with new members.
sandbox::ClanWorld WorldWithClanOf(size_t n) {
  sandbox::ClanWorld world = sandbox::MakeDefaultWorld();
  sandbox::Clan& clan = *world.FindClan(kHomeClanId);
  // Join makes the member list grow, and that ends the loop. For n = 255 the 60 default members
  // are joined by ids 900000 to 900194; for n up to 60 nothing is added.
  for (uint32_t id = 900000; clan.memberIds.size() < n; ++id) {
    sandbox::Player p;
    p.id = id;
    p.name = "m" + std::to_string(id);
    world.players[id] = p;
    // The player is stored first and Join gets the stored one, so changes made on joining reach
    // the world and not the local copy.
    world.Join(clan, world.players[id]);
  }
  return world;
}

TEST(ServerMemberListSplit, MessagesHoldAtMost255EntriesFlaggedFirstAndLast) {
  struct Case {
    size_t members;
    std::vector<std::pair<int, int>> flagsAndCounts;
  };
  // The sizes sit on the edges of the split. 255 fits one message with both flags, 256 spills one
  // entry over, 510 fills two without an empty third, and 600 needs a middle message with neither
  // flag.
  const Case cases[] = {
      {255, {{6, 255}}},
      {256, {{2, 255}, {4, 1}}},
      {510, {{2, 255}, {4, 255}}},
      {600, {{2, 255}, {0, 255}, {4, 90}}},
  };
  for (const Case& c : cases) {
    const sandbox::ClanWorld world = WorldWithClanOf(c.members);
    const sandbox::Clan& clan = *world.FindClan(kHomeClanId);
    const std::vector<Block> messages = sandbox::EncodeMemberList(world, clan);
    // Has to hold before the loop, which uses the message index on the expected list too.
    ASSERT_EQ(messages.size(), c.flagsAndCounts.size()) << c.members << " members";
    std::vector<uint32_t> ids;
    for (size_t i = 0; i < messages.size(); ++i) {
      const Block& m = messages[i];
      EXPECT_EQ(m[0], c.flagsAndCounts[i].first) << c.members << " members, message " << i;
      EXPECT_EQ(m[1], c.flagsAndCounts[i].second) << c.members << " members, message " << i;
      // Just the message with flag 2 carries the header. For 600 members the first has 44 + 85 *
      // 255 = 21719 bytes and the last 2 + 85 * 90 = 7652.
      EXPECT_EQ(m.size(), (m[0] & 2 ? 44u : 2u) + 85u * m[1]);
      const auto part = MemberIdsOf(m);
      ids.insert(ids.end(), part.begin(), part.end());
    }
    EXPECT_EQ(ids, clan.memberIds) << "every member once, in list order";
  }
}

class BigClanTest : public ServerTest {
 protected:
  // The world goes in through the base constructor, so the server has the big clan from the start.
  BigClanTest() : ServerTest(WorldWithClanOf(600)) {}
};

TEST_F(BigClanTest, RequestedListArrivesAsThreeMessages) {
  ActAs(sandbox::Role::kMember);
  // The request's flag is 1 here and 0 in other tests; both are accepted, while 7 is dropped as
  // out of range.
  ASSERT_TRUE(Request(1033, Bytes().U8(1)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 3u);
  for (const Answer& a : answers) EXPECT_EQ(a.id, 1033);
  EXPECT_EQ(answers[0].payload[0], 2);
  EXPECT_EQ(answers[1].payload[0], 0);
  EXPECT_EQ(answers[2].payload[0], 4);
}

TEST_F(ServerTest, ClanRecordLayout) {
  ActAs(sandbox::Role::kMember);
  ASSERT_TRUE(Request(1035, Bytes().U8(0)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].code, 0);
  const Block& r = answers[0].payload;
  const sandbox::Clan& clan = *server.World().FindClan(kHomeClanId);
  // The fixed part is 48 bytes of ids, counts and lengths plus six titles of 32 bytes, 240 in all.
  // The two texts follow it directly.
  ASSERT_EQ(r.size(), 240 + clan.declaration.size() + clan.dailyInfo.size());
  EXPECT_EQ(U32At(r, 0), kHomeLeaderId);
  EXPECT_EQ(TextAt(r, 4, 32), Gbk("慕容云海"));
  EXPECT_EQ(U16At(r, 36), 60);
  EXPECT_EQ(U16At(r, 38), server.World().OnlineCount(clan));
  EXPECT_EQ(U16At(r, 40), clan.declaration.size());
  EXPECT_EQ(U16At(r, 42), clan.dailyInfo.size());
  EXPECT_EQ(U32At(r, 44), 1u) << "clan key";
  // Title t + 1 starts at 48 + 32 * t. The one title set, number 4, is therefore at byte 144.
  for (size_t t = 0; t < 6; ++t) {
    EXPECT_EQ(TextAt(r, 48 + 32 * t, 32), t == 3 ? Gbk("破军堂") : "") << "title " << t + 1;
  }
  EXPECT_EQ(
      std::string(r.begin() + 240, r.begin() + 240 + static_cast<long>(clan.declaration.size())),
      Gbk("凌云阁欢迎各位侠士！每周六晚八点氏族战，请准时上线。"));
  // The daily text comes last, so it can be read back from the end. Neither text has a closing
  // zero; the lengths at 40 and 42 mark where they stop.
  EXPECT_EQ(std::string(r.end() - static_cast<long>(clan.dailyInfo.size()), r.end()),
            Gbk("今日任务：后勤堂收集材料，战斗堂组队练级。"));
}

TEST_F(ServerTest, ListAndRecordDependOnWhoIsLoggedIn) {
  ActAs(sandbox::Role::kFounding);
  ASSERT_TRUE(Request(1033, Bytes().U8(0)));
  auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].code, 1);
  // The braces make a block of one byte with value 100, not a block of 100 bytes.
  EXPECT_EQ(answers[0].payload, Block{100}) << "the clan is being founded";

  ActAs(sandbox::Role::kNoClan);
  for (uint16_t id : {1033, 1035, 1059}) {
    ASSERT_TRUE(Request(id, Bytes().U8(0)));
    EXPECT_EQ(TakeIdsAndCodes(), (std::vector<std::pair<uint16_t, uint16_t>>{{id, 2}})) << id;
  }
}

}  // namespace
}  // namespace servertest
