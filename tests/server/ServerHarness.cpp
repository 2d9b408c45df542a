/*
 * Reads little-endian fields out of blocks and runs a simulated clan server for a test. Request
 * hands a frame to the server, whose two sinks append what it emits to the fixture's vectors;
 * TakeAnswers then splits the collected blocks and empties their vector. The sinks must be wired
 * before the first request and again whenever the server is replaced.
 */
#include "tests/server/ServerHarness.h"

namespace servertest {

uint16_t U16At(const Block& b, size_t at) {
  if (at + 2 > b.size()) {
    ADD_FAILURE() << "read of 2 bytes at " << at << " past a block of " << b.size();
    return 0;
  }
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

uint32_t U32At(const Block& b, size_t at) {
  return U16At(b, at) | static_cast<uint32_t>(U16At(b, at + 2)) << 16;
}

std::string TextAt(const Block& b, size_t at, size_t size) {
  if (at + size > b.size()) {
    ADD_FAILURE() << "text field at " << at << " past a block of " << b.size();
    return {};
  }
  std::string text(b.begin() + static_cast<std::ptrdiff_t>(at),
                   b.begin() + static_cast<std::ptrdiff_t>(at + size));
  return text.substr(0, text.find('\0'));
}

std::vector<uint32_t> MemberIdsOf(const Block& list) {
  std::vector<uint32_t> ids;
  if (list.size() < 2) return ids;
  // Entries start after the flags and count bytes, or after the 42-byte clan header too: 2 + 42 =
  // 44. The id opens an 85-byte entry, so with a header the second id is read at 129.
  const size_t start = (list[0] & 2) ? 44 : 2;
  for (size_t i = 0; i < list[1]; ++i) ids.push_back(U32At(list, start + i * 85));
  return ids;
}

ServerTest::ServerTest() { Wire(); }

ServerTest::ServerTest(sandbox::ClanWorld world) : server(std::move(world)) { Wire(); }

void ServerTest::Wire() {
  server.SetBlockSink([this](Block b) { blocks.push_back(std::move(b)); });
  server.SetCharacterSink([this](sandbox::ActorKey actor, Block b) {
    characterBlocks.push_back({actor, std::move(b)});
  });
}

void ServerTest::ResetServer(sandbox::ClanWorld world) {
  server = sandbox::ClanServer(std::move(world));
  blocks.clear();
  characterBlocks.clear();
  // The new server has not been given the sinks yet; without this its answers would not be
  // collected.
  Wire();
}

bool ServerTest::Request(uint16_t id, const Block& payload, uint16_t messageClass) {
  Block frame = Bytes().U16(messageClass).U16(id);
  frame.insert(frame.end(), payload.begin(), payload.end());
  return server.OnFrame(frame.data(), frame.size());
}

std::vector<Answer> ServerTest::TakeAnswers() {
  std::vector<Answer> answers;
  for (const Block& b : blocks) {
    EXPECT_GE(b.size(), 4u) << "an answer block without its header";
    // EXPECT_GE does not leave the function, so a short block is skipped before b.begin() + 4
    // could pass its end.
    if (b.size() < 4) continue;
    answers.push_back({U16At(b, 0), U16At(b, 2), Block(b.begin() + 4, b.end())});
  }
  blocks.clear();
  return answers;
}

std::vector<std::pair<uint16_t, uint16_t>> ServerTest::TakeIdsAndCodes() {
  std::vector<std::pair<uint16_t, uint16_t>> out;
  for (const Answer& a : TakeAnswers()) out.emplace_back(a.id, a.code);
  return out;
}

const sandbox::Player& ServerTest::PlayerById(uint32_t id) {
  const sandbox::Player* p = server.World().FindPlayer(id);
  // Static, so the reference returned after a failed lookup stays valid.
  static const sandbox::Player kNone{};
  EXPECT_NE(p, nullptr) << "no player " << id;
  return p ? *p : kNone;
}

}  // namespace servertest
