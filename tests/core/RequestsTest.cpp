// Requests from the windows: the cache rule, the checks before sending, the bytes sent, the
// throttle of the warehouse log and the appointment rule.
#include <algorithm>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanRequestSink.h"
#include "SrcClient/Kinhall/clan/RequestThrottle.h"
#include "platform/win32/TestClock.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Gbk.h"

namespace coretest {
namespace {

using Payloads = std::vector<std::vector<uint8_t>>;

constexpr uint32_t kLeader = 77;

class Requests : public CoreTest {
 protected:
  void SetUp() override {
    StartOrFail();
    host.Player().SetClanId(501);
  }
  int Ask(unsigned id, uintptr_t a = 0, uintptr_t b = 0) { return RequestSink().Request(id, a, b); }
  void Listen(uint16_t id) { Module().AddListener(id, &window); }
  // The member list with the player holding position and rights.
  void PlayerIs(uint8_t position, uint32_t rights, uint32_t leader = kLeader) {
    LoadMembers({{leader, "Boss", 1, 0xFFFFFFFFu}, {kPlayer, "Me", position, rights}}, leader);
  }

  RecordingWnd window;
};

TEST_F(Requests, HeldDataIsServedAtOnceAndRefreshedOnEverySecondRequest) {
  PlayerIs(0, 0);
  host.Connection().Clear();
  Listen(1033);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Ask(1033), 1);
  EXPECT_EQ(window.CountOf(1033), 4u);
  EXPECT_EQ(Sent(1033), (Payloads{{1}, {1}}));
  EXPECT_EQ(window.calls[0].data, &Controller().GetRecord());
  EXPECT_EQ(window.calls[0].extra, reinterpret_cast<uintptr_t>(&Controller().GetMemberList()));
}

TEST_F(Requests, WithoutHeldDataEveryRequestIsSent) {
  Listen(1035);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Ask(1035), 1);
  EXPECT_EQ(Sent(1035), (Payloads{{0}, {0}, {0}}));
  EXPECT_TRUE(window.calls.empty());
  // Battle and union lists follow the same rule once held.
  Deliver(1059, 0, Bytes().Zeros(6).U16(0).U8(0));
  Listen(1059);
  Ask(1059);
  Ask(1059);
  EXPECT_EQ(window.CountOf(1059), 2u);
  EXPECT_EQ(Sent(1059), (Payloads{{1}}));
  Ask(1071);
  EXPECT_EQ(Sent(1071), (Payloads{{0}}));
}

TEST_F(Requests, APlayerWithoutClanAsksNothing) {
  host.Player().SetClanId(0);
  for (unsigned id : {1035u, 1033u, 1059u, 1071u, 1042u}) EXPECT_EQ(Ask(id), 0) << id;
  EXPECT_EQ(host.Connection().Count(), 0u);
}

// Requests whose bytes are fixed, and the checks that may stop them.
struct SendCase {
  const char* name;
  unsigned id;
  uintptr_t a, b;
  int answer;
  std::vector<uint8_t> sent;  // the payload sent; empty: nothing sent
  const char* notice;         // UTF-8; null: none
};

class RequestBytes : public Requests, public ::testing::WithParamInterface<SendCase> {};

TEST_P(RequestBytes, SendsExactlyThisOrShowsTheNotice) {
  // The founding list holds clan 31 founded by someone else and clan 32 founded by the player.
  Bytes founding;
  founding.U32(0).U32(2);
  for (uint32_t id : {31u, 32u}) {
    founding.U32(id).Text("C", 32).Text("", 128).Text("F", 32).U32(id == 32 ? kPlayer : 5);
    founding.Text("", 20).U16(0).U16(0);
  }
  Deliver(516, 0, founding);
  PlayerIs(0, 1u << 1);  // may expel, is not the leader
  host.Connection().Clear();
  const SendCase& c = GetParam();
  EXPECT_EQ(Ask(c.id, c.a, c.b), c.answer);
  if (c.sent.empty()) {
    EXPECT_EQ(host.Connection().Count(), 0u);
  } else {
    EXPECT_EQ(Sent(static_cast<uint16_t>(c.id)), Payloads{c.sent});
  }
  EXPECT_EQ(Notices(),
            c.notice ? std::vector<std::string>{Gbk(c.notice)} : std::vector<std::string>{});
}

const uint8_t kPayload[] = {0xA1, 0xB2, 0xC3};
const uintptr_t kPayloadAt = reinterpret_cast<uintptr_t>(kPayload);

INSTANTIATE_TEST_SUITE_P(
    Request, RequestBytes,
    ::testing::Values(
        SendCase{"PermissionBeforeInviting", 1042, 0, 0, 1, {0}, nullptr},
        SendCase{"PermissionBeforeEditing", 1042, 2, 0, 1, {2}, nullptr},
        SendCase{"NewDeclaration", 1043, kPayloadAt, 3, 1, {0xA1, 0xB2, 0xC3}, nullptr},
        SendCase{"NewDailyInformation", 1044, kPayloadAt, 2, 1, {0xA1, 0xB2}, nullptr},
        SendCase{"FoundAClan", 515, kPayloadAt, 3, 1, {0xA1, 0xB2, 0xC3}, nullptr},
        SendCase{"Invite", 527, kPayloadAt, 1, 1, {0xA1}, nullptr},
        SendCase{"FoundingListMode100", 516, 0, 100, 1, {100}, nullptr},
        SendCase{"SupportAClan", 518, 31, 0, 1, {31, 0, 0, 0}, nullptr},
        SendCase{"SupportAnUnknownClan", 518, 33, 0, 1, {}, "请重新选择"},
        SendCase{"SupportOwnClan", 518, 32, 0, 1, {}, "您是该氏族的创建者"},
        SendCase{"FoundAfterSupporters", 536, 0, 0, 1, {0}, nullptr},
        SendCase{"QuitTakingActivity", 1037, 1, 0, 1, {1}, nullptr},
        SendCase{"HandOverWithoutBeingLeader", 1038, 90, 0, 0, {}, "您不是族长"},
        SendCase{"Expel", 1036, 0x01020304, 0, 1, {4, 3, 2, 1}, nullptr},
        SendCase{"Appoint", 1087, 90, 7, 1, {90, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
        SendCase{"Dismiss", 1087, 90, 0, 1, {90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, nullptr},
        SendCase{"RenameTitleWithoutBeingLeader", 1094, kPayloadAt, 3, 0, {}, nullptr},
        SendCase{"Unregistered", 1034, 0, 0, 0, {}, nullptr},
        SendCase{"HighBitsOfTheIdDoNotCount", 0x10000 + 536, 0, 0, 1, {0}, nullptr}),
    [](const ::testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

TEST_F(Requests, TheLeaderMayHandOverAndRenameButNotQuit) {
  PlayerIs(0, 0, kPlayer);
  host.Connection().Clear();
  EXPECT_EQ(Ask(1037, 2), 0);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("请先让出族长职位")});
  EXPECT_EQ(Ask(1038, 0x0A0B0C0D), 1);
  EXPECT_EQ(Sent(1038), (Payloads{{0x0D, 0x0C, 0x0B, 0x0A}}));
  EXPECT_EQ(Ask(1094, kPayloadAt, 3), 1);
  EXPECT_EQ(Sent(1094), (Payloads{{0xA1, 0xB2, 0xC3}}));
}

TEST_F(Requests, LeaderOnlyRequestsNeedClanData) {
  for (unsigned id : {1037u, 1038u, 1087u}) EXPECT_EQ(Ask(id, 1, 1), 0) << id;
  EXPECT_EQ(host.Connection().Count(), 0u);
}

TEST_F(Requests, ExpellingChecksTheRightsOnlyWhenTheListIsHeld) {
  EXPECT_EQ(Ask(1036, 5), 1);  // no list: the server decides
  EXPECT_EQ(Sent(1036).size(), 1u);
  PlayerIs(0, 1u << 0);  // may invite, not expel
  EXPECT_EQ(Ask(1036, 5), 0);
  LoadMembers({{kLeader, "Boss", 1}}, kLeader);  // the player is not in the list
  EXPECT_EQ(Ask(1036, 5), 0);
  EXPECT_EQ(Notices(), (std::vector<std::string>{Gbk("权限不够"), Gbk("错误，鉴权失败")}));
  EXPECT_EQ(Sent(1036).size(), 1u);
}

// Every request that reaches its send answers what the send answered.
enum class Before { kNothing, kFoundingList, kMember, kLeader, kExpeller, kWarehouseKeeper };

struct RefusedCase {
  const char* name;
  unsigned id;
  uintptr_t a, b;
  Before before;  // what makes the checks before the send pass
};

class RefusedSend : public Requests, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSend, AnswersZero) {
  const RefusedCase& c = GetParam();
  switch (c.before) {
    case Before::kNothing:
      break;
    case Before::kFoundingList: {
      Bytes founding;
      founding.U32(0).U32(1).U32(31).Text("C", 32).Text("", 128).Text("F", 32).U32(5);
      founding.Text("", 20).U16(0).U16(0);
      Deliver(516, 0, founding);
      break;
    }
    case Before::kMember:
      PlayerIs(0, 0);
      break;
    case Before::kLeader:
      PlayerIs(0, 0, kPlayer);
      break;
    case Before::kExpeller:
      PlayerIs(0, 1u << 1);
      break;
    case Before::kWarehouseKeeper:
      PlayerIs(0, 1u << 3);
      SetTickCountForTesting(0x40000000u);  // long after the last warehouse request
      break;
  }
  host.Connection().Clear();
  host.Connection().SetSendResult(0);
  EXPECT_EQ(Ask(c.id, c.a, c.b), 0);
  EXPECT_EQ(host.Connection().Count(), 1u);  // the send was tried
  host.Connection().AnswerLength();
  UseRealTickCount();
}

INSTANTIATE_TEST_SUITE_P(
    Request, RefusedSend,
    ::testing::Values(RefusedCase{"ClanRecord", 1035, 0, 0, Before::kNothing},
                      RefusedCase{"MemberList", 1033, 0, 0, Before::kNothing},
                      RefusedCase{"BattleList", 1059, 0, 0, Before::kNothing},
                      RefusedCase{"UnionList", 1071, 0, 0, Before::kNothing},
                      RefusedCase{"Permission", 1042, 0, 0, Before::kNothing},
                      RefusedCase{"NewDeclaration", 1043, kPayloadAt, 3, Before::kNothing},
                      RefusedCase{"FoundingListMode", 516, 0, 100, Before::kNothing},
                      RefusedCase{"SupportAClan", 518, 31, 0, Before::kFoundingList},
                      RefusedCase{"FoundAfterSupporters", 536, 0, 0, Before::kNothing},
                      RefusedCase{"Quit", 1037, 1, 0, Before::kMember},
                      RefusedCase{"HandOver", 1038, 90, 0, Before::kLeader},
                      RefusedCase{"Expel", 1036, 90, 0, Before::kExpeller},
                      RefusedCase{"WarehouseLog", 1057, 0, 0, Before::kWarehouseKeeper},
                      RefusedCase{"Appoint", 1087, 90, 7, Before::kMember},
                      RefusedCase{"RenameTitle", 1094, kPayloadAt, 3, Before::kLeader}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

TEST_F(Requests, ACachedRequestServedFromTheCacheAnswersItsRefreshSend) {
  PlayerIs(0, 0);
  Listen(1033);
  host.Connection().SetSendResult(0);
  // Served from the cache every time; every second one is also sent, and answers its send.
  std::vector<int> answers;
  for (int i = 0; i < 4; ++i) answers.push_back(Ask(1033));
  EXPECT_EQ(answers, (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(window.CountOf(1033), 4u);
  host.Connection().AnswerLength();
}

TEST_F(Requests, TheFoundingListIsHandedOutFromTheCache) {
  Listen(516);
  int marker = 0;
  EXPECT_EQ(Ask(516, reinterpret_cast<uintptr_t>(&marker)), 1);
  ASSERT_EQ(window.CountOf(516), 1u);
  EXPECT_EQ(window.calls[0].data, &marker);
  EXPECT_EQ(window.calls[0].extra, reinterpret_cast<uintptr_t>(&Controller().GetFoundingList()));
  EXPECT_EQ(host.Connection().Count(), 0u);
}

TEST_F(Requests, TheWarehouseLogNeedsARightAndIsThrottled) {
  Listen(1057);
  SetTickCountForTesting(100000);
  PlayerIs(0, 0);
  EXPECT_EQ(Ask(1057), 1);
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("权限不够")});
  for (uint32_t rights : {1u << 3, 1u << 4}) {
    PlayerIs(0, rights);
    SetTickCountForTesting(100000 + (rights << 12));  // far apart: each one is sent
    host.Connection().Clear();
    window.calls.clear();
    Ask(1057);
    SetTickCountForTesting(100000 + (rights << 12) + 2999);
    Ask(1057);  // too soon: the page is told there is nothing new
    EXPECT_EQ(Sent(1057), Payloads{{0}}) << rights;
    ASSERT_EQ(window.CountOf(1057), 1u) << rights;
    EXPECT_EQ(window.calls[0].data, nullptr);
  }
}

TEST(RequestThrottle, CountsAcrossTheWrapOfTheTickCounter) {
  struct Step {
    uint32_t now;
    bool ready;
  };
  // Interval 3000; the first tick counts from 0.
  const Step steps[] = {
      {2999, false},       {3000, true},         {5999, false},
      {0xFFFFF000u, true}, {0x00000100u, true},   // wrapped: 0x100 - 1 - 0xFFFFF000 = 4351
      {0xFFFFFF00u, true}, {0x00000100u, false},  // wrapped: 511
      {2744, false},  // wrapped: 2744 - 1 - 0xFFFFFF00 = 2999, one short
      {2745, true},   // 3000
  };

  RequestThrottle throttle(3000);
  for (const Step& s : steps) {
    SetTickCountForTesting(s.now);
    EXPECT_EQ(throttle.Ready(), s.ready) << std::hex << s.now;
  }
  UseRealTickCount();
}

TEST(ClanRequestSink, ManagersReachThePositionsBelowThem) {
  struct Case {
    int manager;
    std::vector<int> positions;  // every position 0 .. 22 not listed is out of reach
  };
  const Case cases[] = {
      {1, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
      {2, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
      {3, {}},
      {4, {7, 10, 11, 16, 17}},
      {5, {8, 12, 13, 18, 19}},
      {6, {9, 14, 15, 20, 21}},
      {9, {14, 15, 20, 21}},
      {13, {19}},
      {16, {}},
      {0, {}},
      {-1, {}},
      {22, {}},
  };
  for (const Case& c : cases) {
    for (int position = -1; position <= 22; ++position) {
      const bool expected =
          std::find(c.positions.begin(), c.positions.end(), position) != c.positions.end();
      EXPECT_EQ(ClanRequestSink::CanManage(c.manager, position), expected)
          << c.manager << " -> " << position;
    }
  }
}

TEST_F(Requests, TheAppointmentRule) {
  EXPECT_FALSE(RequestSink().CanAppoint(90, 7));  // no clan data
  struct Case {
    uint8_t mine;  // the player's position (1: he is the leader)
    uint8_t theirs;
    int code;
    bool allowed;
  };
  const Case cases[] = {
      {2, 0, 7, true},    // a vice leader gives a plain member a post below him
      {2, 0, 3, false},   // ... but not the leader's spouse
      {2, 7, 10, false},  // moving a holder to another post is refused
      {2, 7, 0, true},    // dismissing a holder below him
      {2, 2, 0, false},   // nor the other vice leader
      {3, 0, 7, false},   // the leader's spouse appoints nobody
      {1, 0, 2, true},    // the leader appoints a vice leader
      {1, 5, 5, false},   // the post he already holds
      {4, 0, 10, true},  {4, 0, 12, false}, {0, 0, 7, false},
  };
  for (const Case& c : cases) {
    const uint32_t leader = c.mine == 1 ? kPlayer : kLeader;
    LoadMembers({{kLeader, "Boss", 1}, {kPlayer, "Me", c.mine}, {90, "Target", c.theirs}}, leader);
    EXPECT_EQ(RequestSink().CanAppoint(90, c.code), c.allowed)
        << int(c.mine) << " " << int(c.theirs) << " " << c.code;
  }
  EXPECT_FALSE(RequestSink().CanAppoint(kPlayer, 7));  // not himself
  EXPECT_FALSE(RequestSink().CanAppoint(91, 7));       // not someone outside the list
}

}  // namespace
}  // namespace coretest
