// The controller's handling of every server message: good payloads, short ones and failure codes.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/panel/ClanPanelWnd.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Gbk.h"

namespace coretest {
namespace {

using sandbox::HostService;

// Feeds the controller raw messages (an id, a result code and payload bytes) through the fixture's
// Deliver and checks what comes out: the answer, the calls a recording window receives, the stored
// clan data, log lines, notices and replies sent. Tests start from the state SetUp makes, and a
// window has to listen for an id before a message for it can be recorded. Most messages take
// effect inside Deliver, while invitations and alliance prompts normally wait until host.Tick()
// runs the host's queue. Payloads are built field by field, so their lengths are part of what is
// tested.
std::vector<uint8_t> Filled(size_t n, uint8_t value = 0) { return std::vector<uint8_t>(n, value); }

// An invitation is exactly 72 bytes: 4 for the clan, 4 for the echoed number and two 32-byte
// texts. The number is sent back unchanged in the automatic refusal.
std::vector<uint8_t> Invitation(uint32_t clanId, uint32_t echo) {
  return Bytes().U32(clanId).U32(echo).Text("Clan", 32).Text("Inviter", 32);
}

class Handlers : public CoreTest {
 protected:
  void SetUp() override {
    StartOrFail();
    host.Player().SetClanId(501);
    // Received bytes are compared after Deliver has returned, when the payload passed in, often a
    // temporary, is already gone. The window therefore has to keep its own copies.
    window.CopyPayloads();
  }
  void Listen(uint16_t id) { Module().AddListener(id, &window); }

  RecordingWnd window;
};

// Payloads one byte (or one entry) too short, with the line each check logs.
struct ShortCase {
  uint16_t id;
  uint16_t code;
  std::vector<uint8_t> payload;
  int line;
};

TEST_F(Handlers, ShortPayloadsAreLoggedWithTheirLineAndNotNotified) {
  // The member list header that follows the flags and count bytes: 2 + 32 + 4 + 4 = 42 bytes. The
  // 1033 cases below give it 41 bytes, or give it whole with 84 bytes of an 85-byte entry.
  const std::vector<uint8_t> header = Bytes().U16(1).Text("C", 32).U32(1).Zeros(4);
  // Sizes follow from the layouts. For 516 the fixed part is 8 bytes and an entry 224, so a count
  // of 2 with one entry runs out at the second. For 1059 they are 9 and 39, and for 1071 they are
  // 2 and 40, where the first entry is whole and the second lacks a byte.
  const ShortCase cases[] = {
      {516, 0, Filled(7), 847},
      {516, 0, Bytes().U32(0).U32(2).Append(Filled(224)), 852},
      {1035, 0, Filled(239), 657},
      {1033, 1, {}, 713},
      {1033, 0, {}, 728},
      {1033, 0, {2}, 729},
      {1033, 0, Bytes().U8(2).U8(0).Append(Filled(41)), 746},
      {1033, 0, Bytes().U8(6).U8(1).Append(header).Append(Filled(84)), 758},
      {1059, 0, Filled(8), 1147},
      {1059, 0, Bytes().Zeros(6).U16(1).U8(0).Append(Filled(38)), 1156},
      {1061, 0, Filled(7), 1178},
      {1071, 0, Filled(1), 1229},
      {1071, 0, Bytes().U16(2).Append(Filled(40)).Append(Filled(39)), 1238},
  };
  for (const ShortCase& c : cases) {
    host.Log().Clear();
    window.calls.clear();
    // Listening is renewed for each case because a failure code, as in the first 1033 case, ends
    // the listening for its id. Without this, the later check that nobody was notified would pass
    // for the wrong reason.
    Listen(c.id);
    EXPECT_EQ(Deliver(c.id, c.code, c.payload), 0) << c.id << " line " << c.line;
    // The log was cleared for this case, so exactly one match means the intended check fired once.
    // The line number tells apart checks that reject the same id.
    EXPECT_EQ(
        LogLinesExactly(ConversionLine(c.line, "ClanController"), ModuleLog::kColourConversion), 1u)
        << c.id << " line " << c.line;
    EXPECT_EQ(window.CountOf(c.id), 0u) << c.id << " line " << c.line;
  }
}

TEST_F(Handlers, AFailureCodeStopsTheWindowsWaitingForThatAnswer) {
  // The 300-byte payload is meant to leave the result code as the only reason for the outcome.
  const uint16_t ids[] = {514, 516, 520, 529, 1033, 1035, 1042, 1057, 1059, 1062, 1071, 2096};
  for (uint16_t id : ids) {
    RecordingWnd waiting;
    RecordingWnd other;
    Module().AddListener(id, &waiting);
    // The second window listens for a different id: 514 normally, and 520 when 514 itself is under
    // test.
    Module().AddListener(id == 514 ? 520 : 514, &other);
    Deliver(id, 3, Filled(300));
    // Notifying directly, past the message handling, shows that the listener is really gone and
    // was not merely skipped for this one message.
    Controller().Notify(id, nullptr, 0);
    EXPECT_TRUE(waiting.calls.empty()) << id;
    Controller().Notify(id == 514 ? 520 : 514, nullptr, 0);
    EXPECT_EQ(other.calls.size(), 1u) << id;  // other ids keep their listeners
    // This window is destroyed at the end of the pass and its listener was not dropped by the
    // failure, so it is taken off by hand. Otherwise the module would keep a pointer to a dead
    // object.
    Module().RemoveListener(id == 514 ? 520 : 514, &other);
  }
}

// Messages passed on to their listeners as they came.
TEST_F(Handlers, PassThroughMessagesReachTheirListeners) {
  struct Case {
    uint16_t id;
    std::vector<uint8_t> payload;
    bool withPayload;  // notified with the payload, or with nothing
  };
  // Some messages notified with nothing still arrive with bytes, such as 514 with {1, 2}. The null
  // data and zero extra checked below show that those bytes are held back.
  const Case cases[] = {
      {514, {1, 2}, false},        {520, {1}, false},          {2096, {}, false},
      {1031, {}, false},           {1042, {9}, false},         {529, {4, 5, 6}, true},
      {1062, Filled(40, 1), true}, {1057, {1, 2, 3, 4}, true},
  };
  for (const Case& c : cases) {
    window.calls.clear();
    Listen(c.id);
    EXPECT_EQ(Deliver(c.id, 0, c.payload), 1) << c.id;
    ASSERT_EQ(window.calls.size(), 1u) << c.id;
    if (c.withPayload) {
      EXPECT_EQ(window.calls[0].bytes, c.payload) << c.id;
    } else {
      EXPECT_EQ(window.calls[0].data, nullptr) << c.id;
      EXPECT_EQ(window.calls[0].extra, 0u) << c.id;
    }
  }
}

TEST_F(Handlers, APermissionRefusalShowsANotice) {
  Deliver(1042, 1);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("权限不够")});
}

// Each refused action tells the player which one failed and logs the id and code; an accepted one
// shows nothing.
TEST_F(Handlers, EveryRefusedActionShowsItsNoticeAndLogsIdAndCode) {
  struct Case {
    uint16_t id;
    const char* notice;
  };
  const Case cases[] = {
      {1036, "逐出成员失败"},     {1038, "让出族长职位失败"}, {1087, "任命职位失败"},
      {1043, "修改氏族宣言失败"}, {1044, "修改每日信息失败"}, {1094, "修改职位名称失败"},
      {527, "邀请失败"},          {515, "创建氏族失败"},      {536, "创建氏族失败"},
      {2096, "创建联盟失败"},
  };
  for (const Case& c : cases) {
    host.Events().ClearFired();
    host.Log().Clear();
    Deliver(c.id, 0, {1});
    EXPECT_TRUE(Notices().empty()) << c.id;
    EXPECT_TRUE(host.Log().Lines().empty()) << c.id;
    // The smallest and the largest failure code. 0xFFFF must be logged as 65535, which shows that
    // the code is treated as unsigned and not as -1.
    for (uint16_t code : {1, 0xFFFF}) {
      // Only the notices are cleared between the two codes, since exactly one is expected each
      // time. The log may keep growing because each line contains its code and so stays unique.
      host.Events().ClearFired();
      EXPECT_EQ(Deliver(c.id, code, {1}), 1) << c.id;
      EXPECT_EQ(Notices(), std::vector<std::string>{Gbk(c.notice)}) << c.id;
      const std::string line = Gbk("[Kinhall] 服务器拒绝了请求 ") + std::to_string(c.id) +
                               Gbk(", 结果码 ") + std::to_string(code);
      EXPECT_EQ(LogLinesExactly(line, ModuleLog::kColourLog), 1u) << c.id << " code " << code;
    }
  }
}

TEST_F(Handlers, TheEndOfFoundingClearsTheFoundingFlagWhateverTheCode) {
  // With a non-zero code, 1033 carries no member list. Its single byte, 100 here, leaves the
  // founding flag set, which the test needs before it can see the flag cleared.
  Deliver(1033, 1, {100});
  ASSERT_TRUE(Controller().GetFoundingFlag());
  Deliver(1031, 2);
  EXPECT_FALSE(Controller().GetFoundingFlag());
}

TEST_F(Handlers, AMemberListArrivesInPartsAndIsCountedWhenComplete) {
  Listen(1033);
  const uint32_t leader = 77;
  // Bit 2 of the flags starts a list with a header and bit 4 ends it; flags 0 only adds entries.
  // This list comes as 2, then 0, then 4, and listeners and the player's rights wait for the last
  // part.
  Deliver(1033, 0,
          MemberList(2, {{leader, "Boss", 1, 0, 1}, {kPlayer, "Me", 4, 0x3, 0, 10, 5, "mine"}}, 9,
                     "Hall", leader));
  EXPECT_TRUE(Controller().HasMemberList());
  EXPECT_EQ(window.CountOf(1033), 0u);  // not complete yet
  EXPECT_EQ(Controller().GetPlayerRights(), 0u);
  // A continuation; an id that arrives again stands twice, the first one is found.
  Deliver(1033, 0, MemberList(0, {{90, "A", 0, 0, 1}, {kPlayer, "Twice", 0, 0xFF}}));
  Deliver(1033, 0, MemberList(4, {{91, "B"}}));

  ASSERT_EQ(window.CountOf(1033), 1u);
  const ClanRecord& record = Controller().GetRecord();
  // Listeners get the addresses of the controller's own record and list, not copies, so both must
  // stay in place while windows use them.
  EXPECT_EQ(window.calls[0].data, &record);
  EXPECT_EQ(window.calls[0].extra, reinterpret_cast<uintptr_t>(&Controller().GetMemberList()));
  EXPECT_EQ(record.iconIndex, 9);
  EXPECT_EQ(record.clanName, "Hall");
  EXPECT_EQ(record.leaderId, leader);
  EXPECT_EQ(record.leaderName, "Boss");
  // All arrived entries count, the repeated player included: 2 + 2 + 1 = 5. Two of them, Boss and
  // A, are marked online.
  EXPECT_EQ(record.memberCount, 5);
  EXPECT_EQ(record.onlineCount, 2);
  // The rights come from the first entry with the player's id, 0x3, and not from the later one
  // with 0xFF. Name lookup follows the same rule.
  EXPECT_EQ(Controller().GetPlayerRights(), 0x3u);
  EXPECT_EQ(Controller().GetPlayerSecondText(), "mine");
  EXPECT_EQ(Controller().GetMemberList().size(), 5u);
  EXPECT_STREQ(Controller().GetMemberName(kPlayer), "Me");
  const ClanMember* me = Controller().FindMember(kPlayer);
  ASSERT_NE(me, nullptr);
  EXPECT_EQ(me->position, 4);
  EXPECT_EQ(me->level, 10);
  EXPECT_EQ(me->profession, 3);
  EXPECT_EQ(me->activity, 5);
  EXPECT_EQ(me->kept, 0xCAFEu);
  EXPECT_EQ(Controller().FindMember(12345), nullptr);

  // A new header starts the list anew.
  Deliver(1033, 0, MemberList(2 | 4, {{91, "B"}}, 1, "New", 91));
  // One entry and not six: flags 2 | 4 replace the old list and complete the new one in a single
  // message.
  EXPECT_EQ(Controller().GetMemberList().size(), 1u);
  EXPECT_EQ(Controller().FindMember(kPlayer), nullptr);
  EXPECT_EQ(Controller().GetPlayerRights(), 0u);  // the player is not in it
}

TEST_F(Handlers, MemberListFlagsWithoutEitherBitAreRejected) {
  // Loaded before the window listens, so that its calls can only come from the three messages
  // below.
  LoadMembers({{kPlayer, "Me"}}, kPlayer);
  Listen(1033);
  EXPECT_EQ(Deliver(1033, 0, MemberList(1, {{5, "X"}})), 0);
  EXPECT_EQ(Deliver(1033, 0, MemberList(0x80, {{5, "X"}})), 0);
  EXPECT_EQ(Deliver(1033, 0, {0, 0}), 1);  // flags 0, count 0: accepted, changes nothing
  EXPECT_EQ(Controller().GetMemberList().size(), 1u);
  EXPECT_TRUE(window.calls.empty());
  // Unlike a payload that is too short, unknown flags are turned away without a log line.
  EXPECT_EQ(host.Log().Count(), 0u);
}

TEST_F(Handlers, AMemberListMessageThatFailsItsChecksChangesNothing) {
  const uint32_t leader = 77;
  std::vector<MemberSpec> full;
  // 255 is the largest number of entries the one-byte count can state. The ids run from 1001 to
  // 1255, apart from the leader's 77, so a leaked entry can be recognised.
  for (uint32_t id = 1; id <= 255; ++id) full.push_back({1000 + id, "M" + std::to_string(id)});
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
    int line;
  };
  // Takes the payload by value and shortens that copy. The number of bytes must not exceed the
  // payload's size, because the unsigned subtraction would wrap to a huge length.
  const auto cut = [](std::vector<uint8_t> payload, size_t bytes) {
    payload.resize(payload.size() - bytes);
    return payload;
  };
  // The failure may sit behind many good entries, so the whole message has to be checked before
  // anything is stored. In the middle case 85 * 100 + 3 bytes are removed, leaving 154 whole
  // entries and 82 bytes of the next.
  const Case cases[] = {
      // A full message whose last entry is one byte short.
      {"FullListLastEntryShort", cut(MemberList(2 | 4, full, 5, "New", 1001), 1), 758},
      {"ContinuationLastEntryShort", cut(MemberList(0 | 4, full), 1), 758},
      {"ContinuationMiddleEntryShort", cut(MemberList(0, full), 85 * 100 + 3), 758},
      {"HeaderShort", cut(MemberList(2 | 4, {}, 5, "New", 1001), 1), 746},
  };
  for (const Case& c : cases) {
    LoadMembers({{leader, "Boss", 1, 0, 1}, {kPlayer, "Me", 4, 0x3, 0, 10, 5, "mine"}}, leader);
    Listen(1033);
    // Cleared after loading, because from the second pass on the window is already listening while
    // the list is loaded again.
    window.calls.clear();
    host.Log().Clear();
    EXPECT_EQ(Deliver(1033, 0, c.payload), 0) << c.name;
    EXPECT_EQ(
        LogLinesExactly(ConversionLine(c.line, "ClanController"), ModuleLog::kColourConversion), 1u)
        << c.name;
    // The copy is the one the member page shows: the old list, header and rights.
    EXPECT_TRUE(Controller().HasMemberList()) << c.name;
    ASSERT_EQ(Controller().GetMemberList().size(), 2u) << c.name;
    EXPECT_STREQ(Controller().GetMemberName(kPlayer), "Me") << c.name;
    // 1001 is the first entry of the rejected lists, so finding it would mean that part of such a
    // message had been stored.
    EXPECT_EQ(Controller().GetMemberName(1001), nullptr) << c.name;
    EXPECT_EQ(Controller().GetRecord().leaderId, leader) << c.name;
    EXPECT_EQ(Controller().GetRecord().clanName, "Clan") << c.name;
    EXPECT_EQ(Controller().GetRecord().memberCount, 2) << c.name;
    EXPECT_EQ(Controller().GetPlayerRights(), 0x3u) << c.name;
    EXPECT_EQ(Controller().GetPlayerSecondText(), "mine") << c.name;
    EXPECT_TRUE(window.calls.empty()) << c.name;
  }
  // Without a list held, a rejected header leaves none held.
  Controller().Reset();
  EXPECT_EQ(Deliver(1033, 0, cut(MemberList(2 | 4, {{kPlayer, "Me"}}, 5, "New", 1), 1)), 0);
  EXPECT_FALSE(Controller().HasMemberList());
  EXPECT_TRUE(Controller().GetRecord().clanName.empty());
}

TEST_F(Handlers, TheClanRecordIsStoredAndItsTextsStayInsideThePayload) {
  Listen(1035);
  Deliver(1035, 0, ClanRecordPayload(77, "Boss", {"", "", "", "Dragons"}, "decl", "daily", 42));
  ASSERT_EQ(window.CountOf(1035), 1u);
  const ClanRecord& record = Controller().GetRecord();
  EXPECT_EQ(window.calls[0].data, &record);
  EXPECT_TRUE(Controller().HasRecord());
  EXPECT_EQ(record.leaderId, 77u);
  EXPECT_EQ(record.leaderName, "Boss");
  EXPECT_EQ(record.memberCount, 12);
  EXPECT_EQ(record.onlineCount, 5);
  EXPECT_EQ(record.clanKey, 42u);
  EXPECT_EQ(record.customTitles[3], "Dragons");
  EXPECT_EQ(record.declaration, "decl");
  EXPECT_EQ(record.dailyInfo, "daily");

  // The two signed lengths share the six text bytes. The declaration takes its part first and the
  // daily text gets what is left: 2 and 3 give "ab" and "cde", while 9 is cut to 6 and leaves
  // nothing. A negative length counts as 0, so -1 and 2 give "" and "ab".
  struct Lengths {
    int16_t d, e;
    const char* declaration;
    const char* daily;
  };
  // The payload carries "abcdef" after its fixed part.
  const Lengths cases[] = {
      {2, 3, "ab", "cde"}, {6, 9, "abcdef", ""}, {9, 1, "abcdef", ""},
      {-1, 2, "", "ab"},   {3, -5, "abc", ""},
  };
  for (const Lengths& c : cases) {
    std::vector<uint8_t> payload = ClanRecordPayload(77, "Boss", {}, "abcdef");
    // Bytes 40 to 43 hold the two lengths, low byte first. Going through uint16_t keeps the bit
    // pattern of negative values, so -1 becomes FF FF and -5 becomes FB FF.
    payload[40] = static_cast<uint8_t>(c.d);
    payload[41] = static_cast<uint8_t>(static_cast<uint16_t>(c.d) >> 8);
    payload[42] = static_cast<uint8_t>(c.e);
    payload[43] = static_cast<uint8_t>(static_cast<uint16_t>(c.e) >> 8);
    Deliver(1035, 0, payload);
    EXPECT_EQ(record.declaration, c.declaration) << c.d << "," << c.e;
    EXPECT_EQ(record.dailyInfo, c.daily) << c.d << "," << c.e;
  }
}

TEST_F(Handlers, AShortClanRecordClearsItButKeepsTheKeyAndTitles) {
  Deliver(1035, 0, ClanRecordPayload(77, "Boss", {"Chief"}, "decl", "", 42));
  // 100 bytes is below the 240 of the fixed part. The filler is 1 and not 0, so a leader id of 0
  // afterwards proves that the field was cleared and not read from this payload.
  Deliver(1035, 0, Filled(100, 1));
  const ClanRecord& record = Controller().GetRecord();
  EXPECT_TRUE(Controller().HasRecord());
  EXPECT_EQ(record.leaderId, 0u);
  EXPECT_EQ(record.leaderName, "");
  EXPECT_EQ(record.declaration, "");
  EXPECT_EQ(record.clanKey, 42u);
  EXPECT_EQ(record.customTitles[0], "Chief");
  // A failure code changes nothing at all.
  Deliver(1035, 0, ClanRecordPayload(77, "Boss", {}, "decl"));
  // 300 bytes would be long enough for a record, so only the result code keeps it from being read.
  Deliver(1035, 1, Filled(300));
  EXPECT_EQ(record.leaderId, 77u);
}

TEST_F(Handlers, TheFoundingListIsReadWithItsKey) {
  Listen(516);
  Bytes payload;
  payload.U32(100).U32(2);
  // Each entry takes 4 + 32 + 128 + 32 + 4 + 20 + 2 + 2 = 224 bytes. The founder id is ten times
  // the clan id, so a mix-up of the two fields would show.
  for (uint32_t id : {31u, 32u}) {
    payload.U32(id).Text("Clan" + std::to_string(id), 32).Text("intro", 128).Text("Founder", 32);
    payload.U32(id * 10).Text("2024-01-02 03:04:05", 20).U16(7).U16(2);
  }
  Deliver(516, 0, payload);
  ASSERT_EQ(window.CountOf(516), 1u);
  const FoundingList& list = Controller().GetFoundingList();
  EXPECT_EQ(window.calls[0].data, nullptr);
  EXPECT_EQ(window.calls[0].extra, reinterpret_cast<uintptr_t>(&list));
  EXPECT_EQ(list.key, 100u);
  ASSERT_EQ(list.clans.size(), 2u);
  EXPECT_EQ(list.clans[1].clanId, 32u);
  EXPECT_EQ(list.clans[1].name, "Clan32");
  EXPECT_EQ(list.clans[1].founderId, 320u);
  EXPECT_EQ(list.clans[1].foundingTime, "2024-01-02 03:04:05");
  EXPECT_EQ(list.clans[1].supporterCount, 7);
  EXPECT_EQ(list.clans[1].iconIndex, 2);
  // A count far beyond the entries stops at the payload's end.
  Deliver(516, 0, Bytes().U32(1).U32(0xFFFFFFFFu).Append(Filled(224)));
  // The one whole entry is kept although the message as a whole fails, and the window is not told:
  // its count stays at 1 from the good message. A member list that fails is dropped completely
  // instead.
  EXPECT_EQ(list.clans.size(), 1u);
  EXPECT_EQ(window.CountOf(516), 1u);
}

TEST_F(Handlers, BattleAndUnionListsAreKeptByteForByte) {
  Listen(1059);
  Listen(1071);
  // A battle entry is 4 + 2 + 32 + 1 = 39 bytes and a union entry 2 + 4 + 32 + 2 = 40. Both are
  // stored raw and the accessors read from those bytes, so the field offsets must match this
  // order.
  const std::vector<uint8_t> battle = Bytes().U32(0x01020304).U16(6).Text("Foes", 32).U8(1);
  Deliver(1059, 0, Bytes().Zeros(6).U16(1).U8(0).Append(battle));
  const std::vector<uint8_t> unionEntry = Bytes().U16(4).U32(9).Text("League", 32).U16(11);
  Deliver(1071, 0, Bytes().U16(1).Append(unionEntry));
  ASSERT_EQ(Controller().GetBattleList().size(), 1u);
  const BattleEntry& b = Controller().GetBattleList()[0];
  EXPECT_EQ(std::vector<uint8_t>(b.bytes, b.bytes + 39), battle);
  EXPECT_EQ(b.IconIndex(), 6);
  EXPECT_EQ(b.ClanName(), "Foes");
  EXPECT_EQ(b.State(), 1);
  ASSERT_EQ(Controller().GetUnionList().size(), 1u);
  const UnionEntry& u = Controller().GetUnionList()[0];
  EXPECT_EQ(std::vector<uint8_t>(u.bytes, u.bytes + 40), unionEntry);
  EXPECT_EQ(u.CityIndex(), 4);
  EXPECT_EQ(u.UnionName(), "League");
  EXPECT_EQ(u.IconIndex(), 11);
  EXPECT_EQ(window.CountOf(1059), 1u);
  EXPECT_EQ(window.CountOf(1071), 1u);
  EXPECT_TRUE(Controller().HasBattleList());
  // A negative count is an empty list, not a read.
  Deliver(1071, 0, Bytes().U16(0x8000));
  // 0x8000 read as a signed 16-bit count is -32768. The list still counts as held, which is
  // different from having received none.
  EXPECT_TRUE(Controller().HasUnionList());
  EXPECT_TRUE(Controller().GetUnionList().empty());
  // A short entry leaves the list not held.
  Deliver(1059, 0, Bytes().Zeros(6).U16(2).U8(0).Append(battle));
  EXPECT_FALSE(Controller().HasBattleList());
}

TEST_F(Handlers, AnInvitationWaitsForTheNextTurnOfTheHostLoop) {
  Listen(528);
  // One byte less and one byte more than the 72 of an invitation: the length has to match exactly,
  // not just be sufficient.
  EXPECT_EQ(Deliver(528, 0, Filled(71)), 0);
  EXPECT_EQ(Deliver(528, 0, Filled(73)), 0);
  EXPECT_EQ(Deliver(528, 0, Invitation(5, 6)), 1);
  EXPECT_TRUE(window.calls.empty());
  EXPECT_EQ(host.Tick(), 1);
  ASSERT_EQ(window.calls.size(), 1u);
  // The payload given to Deliver was a temporary that no longer exists at this point, so equal
  // bytes show that the waiting message owns a copy.
  EXPECT_EQ(window.calls[0].bytes, Invitation(5, 6));
}

TEST_F(Handlers, APlayerWhoRefusesInvitationsAnswersNoAutomatically) {
  Listen(528);
  host.Ui().SetRefusesInvitations(1);
  Deliver(528, 0, Invitation(0x11223344, 0x55667788));
  host.Tick();
  EXPECT_TRUE(window.calls.empty());
  // The answer is a 0 byte for no, followed by the clan id and the echoed number, each with its
  // low byte first: 0x11223344 goes out as 44 33 22 11.
  EXPECT_EQ(
      Sent(520),
      (std::vector<std::vector<uint8_t>>{{0, 0x44, 0x33, 0x22, 0x11, 0x88, 0x77, 0x66, 0x55}}));
  // A host that cannot answer the question: the invitation is dropped.
  host.Ui().SetRefusesInvitations(0);
  host.Ui().SetFlagCommandResult(0);
  EXPECT_EQ(Deliver(528, 0, Invitation(1, 2)), 0);
  host.Tick();
  EXPECT_TRUE(window.calls.empty());
}

TEST_F(Handlers, WithoutAMessageServiceDeferredMessagesAreShownAtOnce) {
  Listen(528);
  Listen(2108);
  host.TakeAway(HostService::kMessages);
  Deliver(528, 0, Invitation(5, 6));
  Deliver(2108, 0, {1, 2});
  // There is no host.Tick() in this test, so both calls must have been made inside Deliver.
  EXPECT_EQ(window.CountOf(528), 1u);
  EXPECT_EQ(window.CountOf(2108), 1u);
}

TEST_F(Handlers, AlliancePromptsOfEveryLengthWaitInOrderForTheHostLoop) {
  // Up to 256 bytes (what the alliance dialog takes), whatever fits a 256-byte block or not.
  Deliver(2097, 0, Filled(118, 1));
  Deliver(2108, 0, Filled(256, 2));
  Deliver(2097, 0, Filled(251, 3));
  Deliver(2108, 0, Filled(250, 4));
  // Nobody listened when they arrived; a window listens before the host's next turn.
  EXPECT_TRUE(window.calls.empty());
  Listen(2097);
  Listen(2108);
  host.Tick();
  ASSERT_EQ(window.calls.size(), 4u);
  // Each payload has its own fill byte, so a swapped order would show even if the lengths were
  // ignored.
  const std::vector<uint8_t> expected[] = {Filled(118, 1), Filled(256, 2), Filled(251, 3),
                                           Filled(250, 4)};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(window.calls[i].bytes, expected[i]) << i;
  EXPECT_EQ(window.calls[1].id, 2108u);
  // Only a message longer than the host's event can carry is shown at once.
  window.calls.clear();
  Deliver(2097, 0, Filled(506, 5));
  EXPECT_TRUE(window.calls.empty());
  // 506 bytes is the longest message that still waits. At 507 this one is shown at once and
  // overtakes the earlier message, which follows only on the next turn.
  Deliver(2097, 0, Filled(507, 6));
  ASSERT_EQ(window.calls.size(), 1u);
  EXPECT_EQ(window.calls[0].bytes, Filled(507, 6));
  host.Tick();
  ASSERT_EQ(window.calls.size(), 2u);
  EXPECT_EQ(window.calls[1].bytes, Filled(506, 5));
}

TEST_F(Handlers, AVoidClanEmptiesEverythingAndClosesEveryWindowWhateverTheCode) {
  for (uint16_t code : {0, 4}) {
    LoadMembers({{kPlayer, "Me"}}, kPlayer);
    Deliver(1035, 0, ClanRecordPayload(kPlayer, "Me"));
    // Toggling opens the window only while it is closed, so the second pass relies on the first
    // message having closed it.
    Module().ToggleClanWindow();
    Listen(1051);
    window.calls.clear();
    Deliver(1051, code, {1});
    EXPECT_FALSE(Controller().HasMemberList()) << code;
    EXPECT_FALSE(Controller().HasRecord()) << code;
    EXPECT_TRUE(Controller().GetMemberList().empty()) << code;
    EXPECT_FALSE(Windows().GetClanPanelWnd()->IsOpen()) << code;
    // The data is emptied and the window closed for either code, but listeners hear of it only
    // when the code is 0.
    EXPECT_EQ(window.CountOf(1051), code == 0 ? 1u : 0u) << code;
  }
}

TEST_F(Handlers, KeyDataGoesToTheClanPartOfTheNamedCharacter) {
  sandbox::Actor other(20002, "Other", 501);
  host.Actors().Register(20002, 7, &other);
  IKinhallPart* part = module->CreatePart();
  ASSERT_EQ(part->Create(&other), 1);
  other.AdoptPart(kPartKinhall, part);

  EXPECT_EQ(Deliver(1061, 0, Bytes().U32(20002).U32(7).U8(1).U32(0xBEEF)), 1);
  EXPECT_EQ(part->HasKey(0xBEEF), 1);
  EXPECT_EQ(other.ClanState().Calls().size(), 1u);
  // An unknown character, or one without a clan part, takes nothing.
  EXPECT_EQ(Deliver(1061, 0, Bytes().U32(999).U32(7).U8(1).U32(1)), 0);
  // The character and its clan part are the same as in the accepted message, so here it is the
  // result code 5 that keeps key 2 out.
  EXPECT_EQ(Deliver(1061, 5, Bytes().U32(20002).U32(7).U8(1).U32(2)), 0);
  EXPECT_EQ(part->HasKey(2), 0);
  // The actor is a local object and is destroyed before the host, which must not keep a pointer to
  // it.
  host.Actors().Unregister(&other);
}

TEST_F(Handlers, UnionInformationGoesToTheModuleThatAskedForIt) {
  Deliver(2112, 0, {1, 2, 3});
  EXPECT_TRUE(host.Ui().CommandsWith(40, 41).empty());  // nobody asked

  IKinhallPart* part = module->CreatePart();
  ASSERT_EQ(part->Create(&host.Player()), 1);
  host.Player().AdoptPart(kPartKinhall, part);
  EXPECT_EQ(module->RequestUnionInfo(40, 41), 0);  // the player's part has no clan yet
  // Clan data for the player's own character (event 4186 of its clan part).
  std::vector<uint8_t> clanData = Bytes().U16(1047).U8(1).Text("T", 31).Zeros(1).Text("C", 31);
  // The fields written so far take 66 bytes. Zeros fill the rest up to the 2-byte number in front
  // plus 75 bytes of clan data.
  clanData.resize(2 + 75, 0);
  host.Events().FireEvent(clanData.data(), static_cast<int>(clanData.size()), 4186, 3,
                          static_cast<IActor*>(&host.Player()));
  ASSERT_EQ(part->HasClan(), 1);
  EXPECT_EQ(module->RequestUnionInfo(40, 41), 1);
  // Exactly one message went out, so the earlier request, refused for lack of a clan, sent
  // nothing.
  EXPECT_EQ(Sent(2112), std::vector<std::vector<uint8_t>>{{0}});

  Deliver(2112, 0, {1, 2, 3});
  // The pair 40 and 41 given with the request is used to address the answer, which arrives with
  // its length, 3, and its bytes.
  const auto calls = host.Ui().CommandsWith(40, 41);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0]->extra, 3);
  EXPECT_EQ(calls[0]->copied, (std::vector<uint8_t>{1, 2, 3}));
  host.TakeAway(HostService::kUi);
  EXPECT_EQ(module->RequestUnionInfo(40, 41), 0);
}

TEST_F(Handlers, UnknownMessagesAreIgnored) {
  EXPECT_EQ(Deliver(999, 0, {1}), 0);
  EXPECT_EQ(Deliver(1034, 0), 0);
}

}  // namespace
}  // namespace coretest
