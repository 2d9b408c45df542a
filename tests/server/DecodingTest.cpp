// How frames come in and answers go out: frames the server cannot decode are written to the
// transcript and ignored (no answer, no change); queued delivery holds answers for the host's tick.
#include "tests/server/ServerHarness.h"

namespace servertest {
namespace {

Block Raw(std::initializer_list<uint8_t> bytes) { return Block(bytes); }

// Puts the class and then the id, two bytes each, in front of the payload, so a frame built here
// has at least four bytes. Raw leaves this header out and can build frames too short to hold one.
Block Frame(uint16_t messageClass, uint16_t id, const Block& payload) {
  Block frame = Bytes().U16(messageClass).U16(id);
  frame.insert(frame.end(), payload.begin(), payload.end());
  return frame;
}

TEST_F(ServerTest, UndecodableFramesAreLoggedAndIgnored) {
  ActAs(sandbox::Role::kLeader);
  const std::string name31(31, 'n');
  struct Case {
    const char* what;
    Block frame;
  };
  // Many of these miss a valid form by one detail. An appointment takes 13 bytes ending in zero
  // padding, and a clan founding takes 162, so 163 is refused. A rights count is followed by eight
  // bytes per entry: 0x20000000 * 8 is 2^32, which wraps to 0 in 32 bits, so a length check in
  // that width would be fooled.
  const Case cases[] = {
      {"empty", Raw({})},
      {"three bytes", Raw({10, 0, 0x09})},
      {"unknown id", Frame(10, 9999, Bytes().U8(0))},
      {"unknown class", Frame(12, 1033, Bytes().U8(0))},
      {"union founding on the clan class", Frame(10, 2096, Bytes().Text("U", 32))},
      {"server-only id", Frame(10, 528, Bytes().Zeros(72))},
      {"short appointment", Frame(10, 1087, Bytes().U32(10035).U32(16).Zeros(4))},
      {"appointment padding not zero", Frame(10, 1087, Bytes().U32(10035).U32(16).Zeros(4).U8(1))},
      {"list flag out of range", Frame(10, 1033, Bytes().U8(7))},
      {"list request without payload", Frame(10, 1033, Block{})},
      {"founding list mode", Frame(10, 516, Bytes().U8(5))},
      {"quit mode", Frame(10, 1037, Bytes().U8(0))},
      {"permission purpose", Frame(10, 1042, Bytes().U8(1))},
      {"rights count too big", Frame(10, 1034, Bytes().U32(3).U32(10035).U32(1))},
      {"rights count overflowing", Frame(10, 1034, Bytes().U32(0x20000000).U32(10035).U32(1))},
      {"rights without count", Frame(10, 1034, Bytes().U16(1))},
      {"invited name without zero", Frame(10, 527, Bytes().U32(0).Text(std::string(32, 'x'), 32))},
      {"declaration too long", Frame(10, 1043, Bytes().Text(std::string(512, 'd'), 512))},
      {"answer flag", Frame(10, 520, Bytes().U8(2).U32(1002).U32(1))},
      {"union answer padding", Frame(10, 2109, Bytes().Zeros(20).U8(1).Zeros(117))},
      {"union answer flag", Frame(10, 2098, Bytes().Zeros(6).Text(name31, 32).Zeros(16).U8(3))},
      {"oversized clan founding", Frame(10, 515, Bytes().Zeros(163))},
  };
  for (const Case& c : cases) {
    // A copy rather than a reference, so the old member list is still there to compare with after
    // the frame.
    const sandbox::ClanWorld before = server.World();
    // Cleared for each case, so the last line checked below was written for this frame.
    server.ClearTranscript();
    EXPECT_FALSE(server.OnFrame(c.frame.data(), c.frame.size())) << c.what;
    EXPECT_TRUE(blocks.empty()) << c.what;
    blocks.clear();
    ASSERT_FALSE(server.Transcript().empty()) << c.what;
    const std::string& last = server.Transcript().back();
    // With start position 0, rfind can match at the beginning and nowhere else, which makes this a
    // prefix test.
    EXPECT_EQ(last.rfind("drop", 0), 0u) << c.what << ": " << last;
    EXPECT_EQ(server.World().FindClan(sandbox::kHomeClanId)->memberIds,
              before.FindClan(sandbox::kHomeClanId)->memberIds)
        << c.what;
  }
}

TEST_F(ServerTest, NullFrameIsIgnored) {
  // The size alone would cover a header, so the null pointer has to be what stops the frame.
  EXPECT_FALSE(server.OnFrame(nullptr, 8));
  EXPECT_TRUE(blocks.empty());
}

TEST_F(ServerTest, DecodedRequestsAreLoggedWithTheirAnswers) {
  ActAs(sandbox::Role::kMember);
  server.ClearTranscript();
  // True means the request was decoded; the answer itself is a refusal.
  ASSERT_TRUE(Request(1036, Bytes().U32(10040)));
  ASSERT_EQ(server.Transcript().size(), 2u);
  // The logged size is that of the payload, one 32-bit id, without the four header bytes.
  EXPECT_EQ(server.Transcript()[0], "recv 10/1036 (4 bytes)");
  EXPECT_EQ(server.Transcript()[1].rfind("refuse 1036 code 3", 0), 0u) << server.Transcript()[1];
}

TEST_F(ServerTest, QueuedAnswersWaitForDeliveryAndKeepTheirOrder) {
  ActAs(sandbox::Role::kLeader);
  server.SetQueuedDelivery(true);
  ASSERT_TRUE(Request(1036, Bytes().U32(sandbox::kHomePlainMemberId)));
  ASSERT_TRUE(server.Push(1047));
  EXPECT_TRUE(blocks.empty());
  EXPECT_TRUE(characterBlocks.empty());

  // The module answers the first block at once with a new request: its answer waits for the
  // next delivery instead of overtaking the blocks still being handed over.
  bool asked = false;
  server.SetBlockSink([&](Block b) {
    blocks.push_back(std::move(b));
    // Without this flag the answer to the new request would trigger yet another request when it is
    // delivered.
    if (!asked) {
      asked = true;
      Request(1035, Bytes().U8(1));
    }
  });
  // Expelling queued three blocks and the push queued one character block. The request made by the
  // sink during this call is not counted.
  EXPECT_EQ(server.DeliverQueued(), 4u);
  std::vector<uint16_t> ids;
  for (const Block& b : blocks) ids.push_back(U16At(b, 0));
  EXPECT_EQ(ids, (std::vector<uint16_t>{1036, 1035, 1033}));
  EXPECT_EQ(characterBlocks.size(), 1u);
  blocks.clear();
  EXPECT_EQ(server.DeliverQueued(), 1u);
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(U16At(blocks[0], 0), 1035);
}

}  // namespace
}  // namespace servertest
