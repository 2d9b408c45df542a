// The rules the server enforces for the acting player: rights bits, leader-only actions, the
// position chart of appointments, expelling, handing over, quitting and rights changes.
#include "sandbox/server/ServerRules.h"
#include "tests/server/ServerHarness.h"
#include "tests/support/Gbk.h"

namespace servertest {
namespace {

using sandbox::kHomeClanId;
using sandbox::kHomeLeaderId;
using sandbox::kHomePlainMemberId;
using sandbox::kHomeViceId;
using IdsAndCodes = std::vector<std::pair<uint16_t, uint16_t>>;

constexpr uint32_t kHighActivityMember = 10037;  // position 0, activity 5200
// Used as an actor whose appointments the chart refuses.
constexpr uint32_t kSpouse = 10004;
constexpr uint32_t kBattleHallMaster = 10005;  // position 4
constexpr uint32_t kBattleHallDeputy = 10008;  // position 7
constexpr uint32_t kOtherVice = 10003;
constexpr uint32_t kOfflineMember = 10036;

// Target 4, position code 4 and padding 5 bytes make the 13 the decoder expects. The padding has
// to be zero or the frame is dropped.
Block Appoint(uint32_t target, uint32_t code) { return Bytes().U32(target).U32(code).Zeros(5); }

// Relies on the home clan being present, as it is in every world these tests set up.
size_t MemberCount(const sandbox::ClanServer& server) {
  return server.World().FindClan(kHomeClanId)->memberIds.size();
}

TEST(ServerChart, EachManagerManagesExactlyThePositionsBelowHim) {
  // Both ends are included: range(2, 21) holds 20 positions.
  auto range = [](int from, int to) {
    std::vector<int> v;
    for (int p = from; p <= to; ++p) v.push_back(p);
    return v;
  };
  // The halls form three branches. Position 4 reaches 7, then 10 and 11, then 16 and 17, and each
  // lower manager keeps the part of the branch below him. Position 2 starts at 4, so a vice leader
  // manages neither other vice leaders nor position 3.
  const std::vector<std::pair<int, std::vector<int>>> expected = {
      {1, range(2, 21)},
      {2, range(4, 21)},
      {4, {7, 10, 11, 16, 17}},
      {5, {8, 12, 13, 18, 19}},
      {6, {9, 14, 15, 20, 21}},
      {7, {10, 11, 16, 17}},
      {8, {12, 13, 18, 19}},
      {9, {14, 15, 20, 21}},
      {10, {16}},
      {11, {17}},
      {12, {18}},
      {13, {19}},
      {14, {20}},
      {15, {21}},
  };
  // Runs past both ends of the valid codes 0 to 21, so codes outside the chart are shown to manage
  // nothing and to be managed by nobody.
  for (int manager = -1; manager <= 23; ++manager) {
    std::vector<int> managed;
    for (int position = -1; position <= 23; ++position) {
      if (sandbox::CanManage(manager, position)) managed.push_back(position);
    }
    auto it = std::find_if(expected.begin(), expected.end(),
                           [manager](const auto& e) { return e.first == manager; });
    // A manager missing from the table, such as 0, 3 or 16 to 21, has to manage nothing. Position
    // 0 is in no list either, so members without a position need a rule of their own when they are
    // appointed or expelled.
    EXPECT_EQ(managed, it == expected.end() ? std::vector<int>{} : it->second)
        << "manager " << manager;
  }
}

TEST_F(ServerTest, PlainMemberIsRefusedWhatNeedsARightOrTheLeader) {
  ActAs(kHomePlainMemberId);
  struct Case {
    uint16_t id;
    Block payload;
    uint16_t code;
  };
  // The payloads are all well formed, so each refusal comes from the rules and not from decoding.
  // Some actions need a rights bit and others the leader himself, and the code tells which.
  const Case cases[] = {
      {1036, Bytes().U32(10040), sandbox::kCodeNoRight},
      {1038, Bytes().U32(10039), sandbox::kCodeLeaderOnly},
      {1094, Bytes().U32(4).Text("x", 32), sandbox::kCodeLeaderOnly},
      {1042, Bytes().U8(0), sandbox::kCodeNoRight},
      {1042, Bytes().U8(2), sandbox::kCodeNoRight},
      {1043, Bytes().Text("new", 3), sandbox::kCodeNoRight},
      {1057, Bytes().U8(0), sandbox::kCodeNoRight},
      {1034, Bytes().U32(1).U32(10040).U32(0x1F), sandbox::kCodeNoRight},
      {527, Bytes().U32(0).Text(Gbk("路人甲"), 32), sandbox::kCodeNoRight},
      {2096, Bytes().Text("U", 32), sandbox::kCodeLeaderOnly},
  };
  for (const Case& c : cases) {
    // Request 2096 belongs to class 11; on class 10 it would be dropped instead of refused.
    EXPECT_TRUE(Request(c.id, c.payload, c.id == 2096 ? 11 : 10)) << c.id;
    const auto answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 1u) << c.id;
    EXPECT_EQ(answers[0].id, c.id);
    EXPECT_EQ(answers[0].code, c.code) << c.id;
    EXPECT_TRUE(answers[0].payload.empty()) << c.id;
  }
  // Had a refusal still taken effect, it would show here: the expulsion in the count, the rights
  // change in the rights of 10040, and the handing over in the leader's id.
  EXPECT_EQ(MemberCount(server), 60u);
  EXPECT_EQ(PlayerById(10040).rights, 0u);
  EXPECT_EQ(server.World().FindClan(kHomeClanId)->leaderId, kHomeLeaderId);
}

TEST_F(ServerTest, RightsBitsLetMembersDoTheirPart) {
  struct Case {
    uint32_t actor;
    uint16_t id;
    Block payload;
  };
  // The same requests with the same payloads are refused to the plain member above, so the bit
  // makes the difference. Either of the two warehouse bits is enough for 1057.
  const Case cases[] = {
      {10023, 1057, Bytes().U8(0)},  // warehouse bit 4
      {10008, 1057, Bytes().U8(0)},  // warehouse bit 3
      {10041, 1042, Bytes().U8(2)},  // text bit
      {10011, 1042, Bytes().U8(0)},  // invite bit
  };
  for (const Case& c : cases) {
    ActAs(c.actor);
    ASSERT_TRUE(Request(c.id, c.payload));
    const auto answers = TakeAnswers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].id, c.id);
    EXPECT_EQ(answers[0].code, 0) << "player " << c.actor << " asking " << c.id;
  }
}

TEST_F(ServerTest, LeaderExpelsAMemberAndGetsTheRefreshedClan) {
  ActAs(sandbox::Role::kLeader);
  ASSERT_TRUE(Request(1036, Bytes().U32(kHomePlainMemberId)));
  const auto answers = TakeAnswers();
  // The result comes first, then the clan record and then the member list, both built after the
  // member has gone.
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].id, 1036);
  EXPECT_EQ(answers[0].code, 0);
  EXPECT_EQ(answers[0].payload, Block(Bytes().U32(kHomePlainMemberId)));
  EXPECT_EQ(answers[1].id, 1035);
  EXPECT_EQ(U16At(answers[1].payload, 36), 59) << "member count";
  EXPECT_EQ(answers[2].id, 1033);
  const auto ids = MemberIdsOf(answers[2].payload);
  EXPECT_EQ(ids.size(), 59u);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), kHomePlainMemberId), 0);
  // The player stays in the world and merely has no clan any more.
  EXPECT_EQ(PlayerById(kHomePlainMemberId).clanId, 0u);
}

TEST_F(ServerTest, ExpellingRespectsTheChart) {
  struct Case {
    uint32_t actor, target;
    uint16_t code;
  };
  // A hall master may expel from his own branch and also members without a position, though the
  // chart lists no position 0 for him. The vice leader fails against the leader because position 1
  // is outside his 4 to 21.
  const Case cases[] = {
      {kHomeLeaderId, kHomeViceId, sandbox::kCodePositionRule},  // vice leaders stay
      {kHomeLeaderId, kHomeLeaderId, sandbox::kCodeBadTarget},
      {kHomeLeaderId, 11002, sandbox::kCodeBadTarget},  // not in the clan
      {kHomeViceId, kHomeLeaderId, sandbox::kCodePositionRule},
      {kBattleHallMaster, 10017, 0},                           // a member of his hall's branch
      {kBattleHallMaster, 10023, sandbox::kCodePositionRule},  // logistics hall
      {kBattleHallMaster, kHighActivityMember, 0},             // no position
  };
  for (const Case& c : cases) {
    // A success removes a member, so each case starts again from a world of 60. The actor is
    // chosen after the reset.
    ResetServer();
    ActAs(c.actor);
    ASSERT_TRUE(Request(1036, Bytes().U32(c.target)));
    const auto answers = TakeAnswers();
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0].code, c.code) << c.actor << " expelling " << c.target;
    EXPECT_EQ(MemberCount(server), c.code == 0 ? 59u : 60u);
  }
}

TEST_F(ServerTest, AppointmentsFollowTheChartCapacityAndCosts) {
  struct Case {
    uint32_t actor, target, code;
    uint16_t result;
  };
  // Both the target's present position and the new one count. The vice leader manages 7 and 10 yet
  // cannot move a holder of 7 to 10 directly; he has to dismiss him with code 0 first. Position 7
  // for someone else is a conflict, as its holder is still there. Code 1 is refused even to the
  // leader, who passes his place on with 1038 instead.
  const Case cases[] = {
      {kHomeViceId, kHighActivityMember, 16, 0},
      {kHomeViceId, kHighActivityMember, 3, sandbox::kCodePositionRule},  // spouse: leader's
      {kHomeViceId, kBattleHallDeputy, 10, sandbox::kCodePositionRule},   // no moves
      {kHomeViceId, kBattleHallDeputy, 0, 0},                             // dismissal
      {kHomeViceId, kOtherVice, 0, sandbox::kCodePositionRule},
      {kHomeViceId, kHighActivityMember, 7, sandbox::kCodeConflict},  // held
      {kSpouse, kHighActivityMember, 16, sandbox::kCodePositionRule},
      {kBattleHallMaster, kHighActivityMember, 17, 0},  // below his hall
      {kBattleHallMaster, kHighActivityMember, 18, sandbox::kCodePositionRule},
      {kHomeLeaderId, kHighActivityMember, 2, 0},
      {kHomeLeaderId, kHomePlainMemberId, 16, sandbox::kCodeShortfall},    // contribution 250
      {kHomeLeaderId, kHomePlainMemberId, 0, sandbox::kCodePositionRule},  // holds nothing
      {kHomeLeaderId, kHomeLeaderId, 2, sandbox::kCodeBadTarget},
      {kHomeLeaderId, kHighActivityMember, 22, sandbox::kCodePositionRule},
      {kHomeLeaderId, kHighActivityMember, 1, sandbox::kCodePositionRule},
      {kHomePlainMemberId, kHighActivityMember, 16, sandbox::kCodePositionRule},
  };
  for (const Case& c : cases) {
    ResetServer();
    ActAs(c.actor);
    // Read ahead of the request, which may change it; a refusal has to leave this value in place.
    const uint8_t before = PlayerById(c.target).position;
    ASSERT_TRUE(Request(1087, Appoint(c.target, c.code)));
    const auto answers = TakeAnswers();
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers[0].id, 1087);
    EXPECT_EQ(answers[0].code, c.result) << c.actor << " giving " << c.target << " " << c.code;
    // On success the position equals the code sent, also for a dismissal, where both are 0.
    EXPECT_EQ(PlayerById(c.target).position, c.result == 0 ? c.code : before);
    if (c.result == 0) {
      ASSERT_EQ(answers.size(), 2u);
      EXPECT_EQ(answers[1].id, 1033) << "the refreshed list follows";
    }
  }
}

TEST_F(ServerTest, AppointmentsPayFromTheClanFundsAndFillPositions) {
  ActAs(sandbox::Role::kLeader);
  const int32_t funds = server.World().FindClan(kHomeClanId)->funds;
  const ::PositionRule* rule = sandbox::FindPositionRule(1, 16);
  ASSERT_NE(rule, nullptr);
  // With a cost of 0 the comparison of funds below would hold even if nothing were paid.
  ASSERT_GT(rule->fundCost, 0);
  ASSERT_TRUE(Request(1087, Appoint(kHighActivityMember, 16)));
  EXPECT_EQ(TakeIdsAndCodes().front(), std::make_pair(uint16_t{1087}, uint16_t{0}));
  // Checked before the vice leaders are appointed, so a single cost has been taken so far.
  EXPECT_EQ(server.World().FindClan(kHomeClanId)->funds, funds - rule->fundCost);
  // A third vice leader fills the position; a fourth is refused.
  ASSERT_TRUE(Request(1087, Appoint(10045, 2)));
  EXPECT_EQ(TakeIdsAndCodes().front(), std::make_pair(uint16_t{1087}, uint16_t{0}));
  ASSERT_TRUE(Request(1087, Appoint(10054, 2)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{1087, sandbox::kCodeConflict}}));
}

TEST_F(ServerTest, HandOverNeedsTheLeaderAndAnOnlineMember) {
  ActAs(sandbox::Role::kLeader);
  // A member who is offline counts as a bad target, though he belongs to the clan.
  ASSERT_TRUE(Request(1038, Bytes().U32(kOfflineMember)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{1038, sandbox::kCodeBadTarget}}));

  ASSERT_TRUE(Request(1038, Bytes().U32(kHomeViceId)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].code, 0);
  EXPECT_EQ(answers[1].id, 1035);
  EXPECT_EQ(U32At(answers[1].payload, 0), kHomeViceId);
  EXPECT_EQ(answers[2].id, 1033);
  EXPECT_EQ(U32At(answers[2].payload, 36), kHomeViceId) << "the list header's leader";
  // The former leader drops to no position; the two do not swap, so the vice leader's place
  // becomes free.
  EXPECT_EQ(PlayerById(kHomeLeaderId).position, 0);
  EXPECT_EQ(PlayerById(kHomeViceId).position, 1);
  // The former leader can no longer hand over.
  ASSERT_TRUE(Request(1038, Bytes().U32(kHomeViceId)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{1038, sandbox::kCodeLeaderOnly}}));
}

TEST_F(ServerTest, QuittingEndsTheMembershipWith1051) {
  std::vector<sandbox::Identity> told;
  server.SetIdentitySink([&told](const sandbox::Identity& id) { told.push_back(id); });
  ActAs(sandbox::Role::kLeader);
  // The mode has to be 1, as a 0 would be dropped by the decoder. The leader is refused by the
  // position rules and would have to hand over first.
  ASSERT_TRUE(Request(1037, Bytes().U8(1)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{1037, sandbox::kCodePositionRule}}));

  ActAs(sandbox::Role::kMember);
  ASSERT_TRUE(Request(1037, Bytes().U8(1)));
  // Someone who quits gets 1051 after the result, and neither the record nor the list.
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{1037, 0}, {1051, 0}}));
  // Of his activity of 250, 250 * 10 / 100 = 25 is carried along, and the activity itself goes
  // back to 0.
  EXPECT_EQ(PlayerById(kHomePlainMemberId).carriedActivity, 25) << "10 percent of 250";
  EXPECT_EQ(PlayerById(kHomePlainMemberId).activity, 0);
  ASSERT_FALSE(told.empty());
  // The last identity reported is the one after quitting, with clan id 0 for no clan.
  EXPECT_EQ(told.back().playerId, kHomePlainMemberId);
  EXPECT_EQ(told.back().clanId, 0u);
  EXPECT_EQ(MemberCount(server), 59u);
}

TEST_F(ServerTest, RightsChangesTouchOnlyTheFiveBitsOfOrdinaryMembers) {
  sandbox::ClanWorld world = sandbox::MakeDefaultWorld();
  // Has to be set before the world is moved into the server, because a request could not set a bit
  // above the five.
  world.FindPlayer(kHomePlainMemberId)->rights = 0x100;  // a bit the server keeps for itself
  ResetServer(std::move(world));
  ActAs(sandbox::Role::kViceLeader);
  ASSERT_TRUE(
      Request(1034, Bytes().U32(2).U32(kHomePlainMemberId).U32(0x1F | 0x200).U32(10040).U32(1)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].code, 0);
  EXPECT_EQ(answers[1].id, 1033);
  // The low five bits are replaced and the others kept: 0x100 survives from before, 0x200 from the
  // request is ignored, and 0x1F is taken over, giving 0x11F.
  EXPECT_EQ(PlayerById(kHomePlainMemberId).rights, 0x11Fu);
  EXPECT_EQ(PlayerById(10040).rights, 1u);

  // One forbidden entry refuses the whole change.
  ASSERT_TRUE(Request(1034, Bytes().U32(2).U32(10040).U32(0).U32(kOtherVice).U32(0)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{1034, sandbox::kCodePositionRule}}));
  EXPECT_EQ(PlayerById(10040).rights, 1u);
}

TEST_F(ServerTest, LeaderRenamesPositionsAndEditsTexts) {
  ActAs(sandbox::Role::kLeader);
  ASSERT_TRUE(Request(1094, Bytes().U32(6).Text(Gbk("铁卫营"), 32)));
  auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].code, 0);
  // Title 6 has index 5, so it is at 48 + 160 = 208 in the record that follows the result.
  EXPECT_EQ(TextAt(answers[1].payload, 48 + 5 * 32, 32), Gbk("铁卫营"));
  // Titles are numbered 1 to 6. A 7 is decoded but refused as a bad target, not dropped.
  ASSERT_TRUE(Request(1094, Bytes().U32(7).Text("x", 32)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{1094, sandbox::kCodeBadTarget}}));

  const std::string daily = Gbk("明日休战");
  // Sent at its exact length, 8 GBK bytes for four characters, with no padding or closing zero.
  ASSERT_TRUE(Request(1044, Bytes().Text(daily, daily.size())));
  answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(U16At(answers[1].payload, 42), daily.size());
  // The new text is the last part of the record, so it is compared from the end, whatever the
  // length of the declaration before it.
  EXPECT_EQ(std::string(answers[1].payload.end() - static_cast<long>(daily.size()),
                        answers[1].payload.end()),
            daily);
}

}  // namespace
}  // namespace servertest
