// What a clan does beside its members: warehouse log, clan battles, unions, alliance messages, and
// the data the server pushes for characters.
#include "tests/server/ServerHarness.h"
#include "tests/support/Gbk.h"

namespace servertest {
namespace {

using IdsAndCodes = std::vector<std::pair<uint16_t, uint16_t>>;
using sandbox::kHomeClanId;

// Sends clan requests and server pushes through the test harness and checks the blocks that come
// back by byte offset. A test first chooses the acting player with ActAs, then calls Request or
// Push, and collects the result with TakeAnswers, or with TakeIdsAndCodes where only the message
// id and result code matter. Data for a character is collected apart, in characterBlocks. Server
// state lasts through a test, so the order counts: a battle notice, application or invitation must
// be pushed before it can be answered, and the answer is built from fields of the pushed message.
TEST_F(ServerTest, WarehouseLogListsMoneyAndItems) {
  ActAs(sandbox::Role::kLeader);
  ASSERT_TRUE(Request(1057, Bytes().U8(0)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  const Block& log = answers[0].payload;
  // A 2-byte count and 12 records of 61 bytes. Within a record the name is at 0, the item id at 32
  // (0 for money), the amount at 36, the time at 40 and the direction byte at 60, so the first
  // record's direction is at 2 + 60 = 62.
  ASSERT_EQ(log.size(), 2u + 12 * 61);
  EXPECT_EQ(U16At(log, 0), 12);
  EXPECT_EQ(TextAt(log, 2, 32), Gbk("慕容云海"));
  EXPECT_EQ(U32At(log, 34), 0u) << "money";
  EXPECT_EQ(U32At(log, 38), 1234567u);
  EXPECT_EQ(TextAt(log, 42, 20), "05-06 20:15");
  EXPECT_EQ(log[62], 1) << "deposit";
  const size_t second = 2 + 61;
  EXPECT_EQ(U32At(log, second + 32), 1001u) << "item id";
  EXPECT_EQ(U32At(log, second + 36), 3u);
  // The last two: an item the host does not know, and an operation that is neither in nor out.
  const size_t unknown = 2 + 10 * 61;
  // Record 10 of 0 to 11 starts at 2 + 610 = 612. The next one starts at 673, and its direction
  // byte, 733, is the last of the block's 734 bytes.
  EXPECT_EQ(U32At(log, unknown + 32), sandbox::kUnknownItemId);
  EXPECT_EQ(log[unknown + 61 + 60], 0) << "neither deposit nor withdrawal";
}

TEST_F(ServerTest, BattleNoticeAnswerSignsTheClanUp) {
  ActAs(13001);  // leader of a clan outside the battle
  ASSERT_TRUE(Request(1059, Bytes().U8(0)));
  auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  // Without entries the battle list is just its 9-byte header, which holds the number of clans at
  // offset 6.
  EXPECT_EQ(answers[0].payload.size(), 9u);
  EXPECT_EQ(U16At(answers[0].payload, 6), 0) << "no battle for this clan yet";

  ASSERT_TRUE(server.Push(1062));
  answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  const Block& notice = answers[0].payload;
  // The notice is a 4-byte token, a 2-byte text length and the text. The token has to be sent back
  // to sign up.
  const uint32_t token = U32At(notice, 0);
  const uint16_t length = U16At(notice, 4);
  ASSERT_EQ(notice.size(), 6u + length);
  EXPECT_NE(std::string(notice.begin() + 6, notice.end()).find("<text"), std::string::npos);

  // The wrong token goes first, which also shows that a failed try does not use up the real one.
  ASSERT_TRUE(Request(1062, Bytes().U32(token + 100)));
  EXPECT_TRUE(TakeAnswers().empty()) << "an unknown token is ignored";
  ASSERT_TRUE(Request(1062, Bytes().U32(token)));
  answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u) << "no 1062 answer: it would open the notice again";
  EXPECT_EQ(answers[0].id, 1059);
  const Block& list = answers[0].payload;
  ASSERT_EQ(U16At(list, 6), 5);
  ASSERT_EQ(list.size(), 9u + 5 * 39);
  // The clan that just signed up is the last of five records of 39 bytes, at 9 + 156 = 165. Its id
  // is at 0, the icon at 4, the name at 6 and the state at 38.
  const size_t last = 9 + 4 * 39;
  EXPECT_EQ(U32At(list, last), 1004u);
  EXPECT_EQ(U16At(list, last + 4), 11) << "icon";
  EXPECT_EQ(TextAt(list, last + 6, 32), Gbk("赤焰门"));
  EXPECT_EQ(list[last + 38], 0) << "not started";
}

TEST_F(ServerTest, UnionListHasAUnionInEachCity) {
  ASSERT_TRUE(Request(1071, Bytes().U8(0)));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  const Block& list = answers[0].payload;
  ASSERT_EQ(U16At(list, 0), 5);
  ASSERT_EQ(list.size(), 2u + 5 * 40);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(U16At(list, 2 + 40 * i), i + 1) << "city";
  }
  // The third record starts at 2 + 80 = 82, with the city first, the union id at 84 and the name
  // at 88.
  EXPECT_EQ(U32At(list, 2 + 40 * 2 + 2), 0x103u);
  EXPECT_EQ(TextAt(list, 2 + 40 * 2 + 6, 32), Gbk("凌云盟"));
}

TEST_F(ServerTest, LeaderOfAClanWithACityFoundsAUnion) {
  ActAs(sandbox::Role::kLeader);
  ASSERT_TRUE(Request(2096, Bytes().Text(Gbk("新盟"), 32), 11));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{2096, sandbox::kCodeConflict}})) << "in a union";

  ActAs(sandbox::Role::kOtherLeader);
  ASSERT_TRUE(Request(2096, Bytes().Text(Gbk("凌云盟"), 32), 11));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{2096, sandbox::kCodeConflict}})) << "name taken";
  // The refusal for the taken name left the clan without a union, so the same leader can try again
  // at once.
  ASSERT_TRUE(Request(2096, Bytes().Text(Gbk("听雨盟"), 32), 11));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u) << "success has no 2096 answer";
  EXPECT_EQ(answers[0].id, 1071);
  EXPECT_EQ(U16At(answers[0].payload, 0), 6);
  // The new union stands behind the five existing ones, at 2 + 200 = 202.
  const size_t added = 2 + 5 * 40;
  EXPECT_EQ(U16At(answers[0].payload, added), 2) << "the clan's city";
  // The id is given by the server, so it is read from the list first and then expected twice in
  // the character's block.
  const uint32_t unionId = U32At(answers[0].payload, added + 2);
  // Exactly one block: the two refused requests must not have sent character data.
  ASSERT_EQ(characterBlocks.size(), 1u);
  const Block& data = characterBlocks[0].block;
  EXPECT_EQ(data, Block(Bytes().U16(2092).U32(unionId).U8(1).U32(unionId)));
}

// The answer the module builds for an application (2098) from the message's payload.
Block AnswerApplication(const Block& m, uint8_t yes) {
  Block a(55, 0);
  std::copy(m.begin(), m.begin() + 6, a.begin());
  // Copies 31 of the name's 32 bytes. Byte 37 keeps the zero it was filled with and ends the text.
  std::copy(m.begin() + 6, m.begin() + 37, a.begin() + 6);
  std::copy(m.begin() + 38, m.begin() + 50, a.begin() + 38);
  // The applying clan's name, at 50 to 81 in the message, has no place in the answer, so the four
  // bytes behind it move from 82 up to 50.
  std::copy(m.begin() + 82, m.begin() + 86, a.begin() + 50);
  a[54] = yes;
  return a;
}

// The answer to a union invitation (2109).
Block AnswerInvitation(const Block& m, uint8_t yes) {
  Block a(138, 0);
  std::copy(m.begin(), m.begin() + 6, a.begin());
  // Two ids side by side: the union's from 38 goes to 6, and the invited clan's from 42 goes to
  // 10. Bytes that no copy reaches stay zero.
  std::copy(m.begin() + 38, m.begin() + 46, a.begin() + 6);
  std::copy(m.begin() + 110, m.begin() + 114, a.begin() + 14);
  std::copy(m.begin() + 114, m.begin() + 118, a.begin() + 50);
  a[137] = yes;
  return a;
}

TEST_F(ServerTest, ApplicationToTheLeadersUnionIsAcceptedByHim) {
  ActAs(sandbox::Role::kLeader);
  ASSERT_TRUE(server.Push(2097));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  const Block& m = answers[0].payload;
  ASSERT_EQ(m.size(), 118u);
  EXPECT_EQ(U16At(m, 0), 3) << "city of the leader's union";
  EXPECT_EQ(TextAt(m, 6, 32), Gbk("凌云盟"));
  EXPECT_EQ(TextAt(m, 50, 32), Gbk("听雨楼"));
  EXPECT_EQ(TextAt(m, 86, 32), Gbk("顾长歌"));

  Block forged = AnswerApplication(m, 1);
  // Changes one bit of the field taken from offset 82, so the answer no longer fits the
  // application that is waiting. Neither this refusal nor the vice leader's may use the
  // application up, as the leader still accepts it below.
  forged[50] ^= 1;
  ASSERT_TRUE(Request(2098, forged));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{2098, sandbox::kCodeBadTarget}}));
  ActAs(sandbox::Role::kViceLeader);
  ASSERT_TRUE(Request(2098, AnswerApplication(m, 1)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{2098, sandbox::kCodeLeaderOnly}}));
  ActAs(sandbox::Role::kLeader);
  ASSERT_TRUE(Request(2098, AnswerApplication(m, 1)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{2098, 0}}));
  EXPECT_EQ(server.World().FindClan(sandbox::kRivalClanId)->unionId, 0x103u);
  // Acceptance is what removes the waiting application.
  EXPECT_TRUE(server.PendingAlliance().empty());
}

TEST_F(ServerTest, UnionInvitationIsAnsweredByTheInvitedClansLeader) {
  ActAs(sandbox::Role::kOtherLeader);
  ASSERT_TRUE(server.Push(2108));
  const auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  const Block& m = answers[0].payload;
  ASSERT_EQ(m.size(), 118u);
  EXPECT_EQ(U32At(m, 42), sandbox::kRivalClanId) << "the invited clan";
  const uint32_t unionId = U32At(m, 38);
  ASSERT_TRUE(Request(2109, AnswerInvitation(m, 1)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{2109, 0}}));
  EXPECT_EQ(server.World().FindClan(sandbox::kRivalClanId)->unionId, unionId);
  // Accepting also sends the character its new union data, with the union id behind the 2-byte
  // message id.
  ASSERT_EQ(characterBlocks.size(), 1u);
  EXPECT_EQ(U32At(characterBlocks[0].block, 2), unionId);
  // Answered: a second answer finds no invitation.
  ASSERT_TRUE(Request(2109, AnswerInvitation(m, 0)));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{2109, sandbox::kCodeBadTarget}}));
}

TEST_F(ServerTest, UnionInformationOfThePlayersClan) {
  ActAs(sandbox::Role::kMember);
  ASSERT_TRUE(Request(2112, Bytes().U8(0)));
  auto answers = TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(U32At(answers[0].payload, 0), 0x103u);
  EXPECT_EQ(U16At(answers[0].payload, 4), 3);
  EXPECT_EQ(TextAt(answers[0].payload, 6, 32), Gbk("凌云盟"));
  ActAs(sandbox::Role::kOtherLeader);
  ASSERT_TRUE(Request(2112, Bytes().U8(0)));
  // A clan outside any union gets a result code in place of the id, city and name.
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{2112, sandbox::kCodeNoUnion}}));
}

TEST_F(ServerTest, CharacterDataOfTheActingPlayer) {
  ActAs(sandbox::Role::kLeader);
  ASSERT_TRUE(server.Push(1047));
  ASSERT_TRUE(server.Push(2104));
  ASSERT_EQ(characterBlocks.size(), 2u);
  EXPECT_EQ(characterBlocks[0].actor.a, sandbox::kHomeLeaderId);
  const Block& clan = characterBlocks[0].block;
  ASSERT_EQ(clan.size(), 2u + 75 + 1);
  // Drops the 2-byte message id, so the offsets below count within the data itself; the city at 75
  // is its last byte.
  const Block p(clan.begin() + 2, clan.end());
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(TextAt(p, 1, 31), Gbk("族长"));
  EXPECT_EQ(TextAt(p, 33, 31), Gbk("凌云阁"));
  EXPECT_EQ(U16At(p, 65), 3);
  EXPECT_EQ(p[69], 1) << "in a union";
  EXPECT_EQ(U32At(p, 70), 0x103u);
  EXPECT_EQ(p[74], 1);
  EXPECT_EQ(p[75], 3) << "the city";
  EXPECT_EQ(characterBlocks[1].block, Block(Bytes().U16(2104).U8(1))) << "leads its union";

  ASSERT_TRUE(server.Push(1061));
  // This push is looked up in blocks, not in characterBlocks, and compared as a whole.
  EXPECT_EQ(blocks.back(),
            Block(Bytes().U16(1061).U16(0).U32(sandbox::kHomeLeaderId).U32(0).U8(1).U32(1)));
}

TEST_F(ServerTest, BattleHallTitleUsesTheCustomHallName) {
  ActAs(10011);  // first branch leader of the battle hall
  ASSERT_TRUE(server.Push(1047));
  ASSERT_EQ(characterBlocks.size(), 1u);
  // Offset 3 is the title field read at p[1] in the test above, here with the 2-byte message id
  // still in front.
  EXPECT_EQ(TextAt(characterBlocks[0].block, 3, 31), Gbk("破军堂一分舵舵主"));
}

TEST_F(ServerTest, PushesWithoutContentAreRefused) {
  ActAs(sandbox::Role::kNoClan);
  EXPECT_FALSE(server.Push(2097)) << "no union to apply to";
  EXPECT_FALSE(server.Push(2108)) << "no clan to invite";
  EXPECT_FALSE(server.Push(1033)) << "answers are not pushed";
  // Has to come before the 1051 push, which does send a block even to a player without a clan.
  EXPECT_TRUE(blocks.empty());
  EXPECT_TRUE(server.Push(1051));
  EXPECT_EQ(TakeIdsAndCodes(), (IdsAndCodes{{1051, 0}}));
}

}  // namespace
}  // namespace servertest
