// Players outside a clan: the list of clans being founded, support, founding in two stages,
// invitations and clan introductions.
#include "tests/server/ServerHarness.h"
#include "tests/support/Gbk.h"

namespace servertest {
namespace {

using IdsAndCodes = std::vector<std::pair<uint16_t, uint16_t>>;
// Id 4, name 32, text 128, founder's name 32, founder's id 4, time 20, supporters 2 and icon 2
// bytes add up to 224.
constexpr size_t kFoundingEntry = 224;

// The supporter count of a clan in a 516 payload, or -1 when it is not listed.
int SupportersIn(const Block& list, uint32_t clanId) {
  // The payload starts with the echoed mode at 0 and the entry count at 4; entries follow from
  // byte 8.
  const uint32_t count = U32At(list, 4);
  for (size_t i = 0; i < count; ++i) {
    // The second entry, for example, starts at 8 + 224 = 232, and its supporter count is at 452.
    const size_t e = 8 + i * kFoundingEntry;
    if (U32At(list, e) == clanId) return U16At(list, e + 220);
  }
  // Kept apart from 0, which is a valid count for a clan that has just been entered.
  return -1;
}

TEST_F(ServerTest, FoundingListEchoesTheModeAndDescribesEveryClan) {
  ASSERT_TRUE(Request(516, Bytes().U8(100)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  const Block& list = answers[0].payload;
  // Five clans make 8 + 5 * 224 = 1128 bytes. The size is asserted first because the reads below
  // use fixed offsets.
  ASSERT_EQ(list.size(), 8 + 5 * kFoundingEntry);
  EXPECT_EQ(U32At(list, 0), 100u) << "the key is the value the request asked with";
  EXPECT_EQ(U32At(list, 4), 5u);
  const size_t e = 8;
  EXPECT_EQ(U32At(list, e), sandbox::kFoundingClanId);
  EXPECT_EQ(TextAt(list, e + 4, 32), Gbk("逍遥宫"));
  EXPECT_EQ(TextAt(list, e + 36, 128), Gbk("逍遥宫只收志同道合之人，不问出身，但求逍遥。"));
  EXPECT_EQ(TextAt(list, e + 164, 32), Gbk("萧逸尘"));
  EXPECT_EQ(U32At(list, e + 196), sandbox::kFounderId);
  // The time has 19 characters, so its 20-byte field has room for one zero byte.
  EXPECT_EQ(TextAt(list, e + 200, 20), "2013-05-05 19:42:10");
  EXPECT_EQ(U16At(list, e + 220), 6);
  EXPECT_EQ(U16At(list, e + 222), 5) << "icon";
  // The longest name its field holds keeps its zero byte.
  const size_t longest = 8 + 3 * kFoundingEntry;
  // Fifteen characters of two GBK bytes each fill offsets 0 to 29 of the name field, which puts
  // the zero at offset 30.
  EXPECT_EQ(TextAt(list, longest + 4, 32), Gbk("风云际会天下英雄豪杰聚义堂总舵"));
  EXPECT_EQ(list[longest + 4 + 30], 0);
  EXPECT_EQ(TextAt(list, longest + kFoundingEntry + 4, 32), Gbk("剑"));
}

TEST_F(ServerTest, SupportIsOncePerPlayerAndNeverForOnesOwnClan) {
  ActAs(sandbox::Role::kNoClan);
  ASSERT_TRUE(Request(518, Bytes().U32(3002)));
  auto answers = TakeAnswers();
  // A granted request is answered twice: first the result, then a fresh 516 list that already
  // includes the new supporter.
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].code, 0);
  EXPECT_EQ(answers[1].id, 516);
  EXPECT_EQ(SupportersIn(answers[1].payload, 3002), 3);

  // The cases share one world, and the first relies on the support given above. The second shows
  // that an unknown clan is reported as a bad target even for a player who has already used up his
  // support.
  const struct {
    uint32_t actor, clan;
    uint16_t code;
  } cases[] = {
      {sandbox::kNoClanPlayerId, 3003, sandbox::kCodeConflict},  // supports one already
      {sandbox::kNoClanPlayerId, 4242, sandbox::kCodeBadTarget},
      {sandbox::kFounderId, sandbox::kFoundingClanId, sandbox::kCodeConflict},
      {sandbox::kHomeLeaderId, 3003, sandbox::kCodeConflict},  // has a clan
  };
  for (const auto& c : cases) {
    ActAs(c.actor);
    ASSERT_TRUE(Request(518, Bytes().U32(c.clan)));
    // A refusal comes alone, without the list that follows a success.
    EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{518, c.code}})) << c.actor << " for " << c.clan;
  }
}

TEST_F(ServerTest, PlayerWithoutClanFoundsAClanThatIsThenBeingFounded) {
  std::vector<sandbox::Identity> told;
  server.SetIdentitySink([&told](const sandbox::Identity& id) { told.push_back(id); });
  ActAs(sandbox::Role::kNoClan);
  // Request 536 depends on how far the player has come: without a clan it leads to 514, a founder
  // short of supporters gets a shortfall, and one with enough gets 1031.
  ASSERT_TRUE(Request(536, Bytes().U8(0)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{536, 0}, {514, 0}})) << "514 opens the dialog";

  const std::string name = Gbk("新月盟");
  // Name 32, icon 2 and text 128 bytes make the full payload of 162.
  ASSERT_TRUE(Request(515, Bytes().Text(name, 32).U16(4).Text(Gbk("新人氏族"), 128)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].id, 515);
  EXPECT_EQ(answers[0].code, 0);
  // Looked up by founder, because the server picks the new clan's id and the test cannot know it
  // beforehand.
  const sandbox::FoundingClan* made =
      server.MutableWorld().FoundingByFounder(sandbox::kNoClanPlayerId);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->name, name);
  EXPECT_EQ(made->iconIndex, 4);
  // The founder is not counted as a supporter, so a new clan is listed with 0.
  EXPECT_EQ(SupportersIn(answers[1].payload, made->id), 0);
  ASSERT_FALSE(told.empty());
  // The identity already carries the id of a clan that is still being founded.
  EXPECT_EQ(told.back().clanId, made->id);

  ASSERT_TRUE(Request(1033, Bytes().U8(0)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{1033, sandbox::kCodeFounding}}));
  // A second clan, or a taken name, is refused.
  ASSERT_TRUE(Request(515, Bytes().Text(Gbk("别的"), 32).U16(0).Zeros(128)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{515, sandbox::kCodeConflict}}));
  // Another player asks now, so the taken name is the reason for the conflict and not a clan of
  // his own.
  ActAs(20010);
  ASSERT_TRUE(Request(515, Bytes().Text(name, 32).U16(0).Zeros(128)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{515, sandbox::kCodeConflict}}));
  ASSERT_TRUE(Request(515, Bytes().Zeros(32).U16(0).Zeros(128)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{515, sandbox::kCodeBadName}}));
}

TEST_F(ServerTest, FounderWithEnoughSupportersEstablishesTheClan) {
  ActAs(30002);  // two supporters
  ASSERT_TRUE(Request(536, Bytes().U8(0)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{536, sandbox::kCodeShortfall}}));

  ActAs(sandbox::Role::kFounding);
  ASSERT_TRUE(Request(536, Bytes().U8(0)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{536, 0}, {1031, 0}}));
  // The established clan leaves the list of five.
  EXPECT_EQ(server.World().founding.size(), 4u);
  ASSERT_TRUE(Request(1033, Bytes().U8(0)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].code, 0);
  // The new clan consists of the founder followed by his six supporters, the same six that the
  // founding list counts.
  const auto ids = MemberIdsOf(answers[0].payload);
  EXPECT_EQ(ids,
            (std::vector<uint32_t>{sandbox::kFounderId, 20002, 20003, 20004, 20005, 20006, 20007}));
  EXPECT_EQ(U32At(answers[0].payload, 36), sandbox::kFounderId) << "the founder leads";
  EXPECT_EQ(server.Acting().clanId, sandbox::kFoundingClanId);
}

TEST_F(ServerTest, InvitationGoesToTheInviteeWhoAnswersIt) {
  ActAs(sandbox::Role::kLeader);
  // An invitee can be given by name with id 0, as here, or by id with an empty name field, as in
  // the next request.
  ASSERT_TRUE(Request(527, Bytes().U32(0).Text(Gbk("路人甲"), 32)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{527, 0}}));
  ASSERT_TRUE(Request(527, Bytes().U32(sandbox::kRivalLeaderId).Zeros(32)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{527, sandbox::kCodeConflict}})) << "has a clan";

  ActAs(sandbox::Role::kNoClan);
  // The push goes to the acting player, so the invited player has to be logged in first. It
  // carries the home clan's invitation made above.
  ASSERT_TRUE(server.Push(528));
  auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  const Block& invitation = answers[0].payload;
  // Clan id 4, echo 4, clan name 32 and inviter's name 32 bytes.
  ASSERT_EQ(invitation.size(), 72u);
  EXPECT_EQ(U32At(invitation, 0), sandbox::kHomeClanId);
  const uint32_t echo = U32At(invitation, 4);
  EXPECT_EQ(TextAt(invitation, 8, 32), Gbk("凌云阁"));
  EXPECT_EQ(TextAt(invitation, 40, 32), Gbk("慕容云海"));

  // The echo has to match the pending invitation. A wrong one is refused without using the
  // invitation up, so the correct answer after it still works.
  ASSERT_TRUE(Request(520, Bytes().U8(1).U32(sandbox::kHomeClanId).U32(echo + 1)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{520, sandbox::kCodeBadTarget}}));
  ASSERT_TRUE(Request(520, Bytes().U8(1).U32(sandbox::kHomeClanId).U32(echo)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{520, 0}}));
  EXPECT_EQ(server.Acting().clanId, sandbox::kHomeClanId);
  // One block in total: the refused answer before did not produce any.
  ASSERT_EQ(characterBlocks.size(), 1u);
  EXPECT_EQ(characterBlocks[0].actor.a, sandbox::kNoClanPlayerId);
  EXPECT_EQ(U16At(characterBlocks[0].block, 0), 1047);
  EXPECT_EQ(characterBlocks[0].block[2], 1) << "has a clan now";
  // Answered once: the same answer again finds nothing.
  ASSERT_TRUE(Request(520, Bytes().U8(0).U32(sandbox::kHomeClanId).U32(echo)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{520, sandbox::kCodeBadTarget}}));
}

TEST_F(ServerTest, RefusedInvitationLeavesThePlayerOutside) {
  ActAs(sandbox::Role::kNoClan);
  ASSERT_TRUE(server.Push(528));  // from the rival clan
  // at() throws on an empty list, so a missing invitation fails the test instead of reading out of
  // bounds.
  const uint32_t clanId = U32At(TakeAnswers().at(0).payload, 0);
  const uint32_t echo = server.World().invitations.back().echo;
  EXPECT_EQ(clanId, sandbox::kRivalClanId);
  ASSERT_TRUE(Request(520, Bytes().U8(0).U32(clanId).U32(echo)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{520, 0}}));
  EXPECT_EQ(server.Acting().clanId, 0u);
  // Refusing removes the invitation just as accepting does.
  EXPECT_TRUE(server.World().invitations.empty());
}

TEST_F(ServerTest, IntroductionOfClansAndClansBeingFounded) {
  // Answers pile up in the order of the requests, so all three can be taken together.
  ASSERT_TRUE(Request(529, Bytes().U32(sandbox::kRivalClanId)));
  ASSERT_TRUE(Request(529, Bytes().U32(3003)));
  ASSERT_TRUE(Request(529, Bytes().U32(77)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 3u);
  const std::string intro = Gbk("听雨楼中听风雨，江湖之上论英雄。");
  // Two bytes and a 32-byte name come before the text, and one zero byte ends it. The 16
  // characters take 32 GBK bytes, which gives 34 + 32 + 1 = 67.
  ASSERT_EQ(answers[0].payload.size(), 34 + intro.size() + 1);
  EXPECT_EQ(U16At(answers[0].payload, 0), 7);
  EXPECT_EQ(TextAt(answers[0].payload, 2, 32), Gbk("听雨楼"));
  EXPECT_EQ(TextAt(answers[0].payload, 34, intro.size() + 1), intro);
  // A clan being founded is described in the same layout as an established one.
  EXPECT_EQ(TextAt(answers[1].payload, 2, 32), Gbk("天机阁"));
  EXPECT_EQ(answers[2].code, sandbox::kCodeBadTarget);
}

}  // namespace
}  // namespace servertest
