// Drives the simulated clan server with frames as the module sends them and collects its answers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sandbox/server/ClanServer.h"
#include "tests/support/WireBytes.h"

namespace servertest {

using sandbox::Block;

// Request payloads are written with the tests' own little-endian builder, independent of the
// server's writer.
using testsupport::Bytes;

// One answer block split as the module's message sink splits it.
struct Answer {
  uint16_t id;
  uint16_t code;
  Block payload;
};

uint16_t U16At(const Block& b, size_t at);
uint32_t U32At(const Block& b, size_t at);
// The text of a fixed field: its bytes before the first zero (or the whole field).
std::string TextAt(const Block& b, size_t at, size_t size);

// The member ids of a 1033 payload, in order (the header skipped when flag 2 is set).
std::vector<uint32_t> MemberIdsOf(const Block& memberList);

class ServerTest : public ::testing::Test {
 protected:
  ServerTest();
  explicit ServerTest(sandbox::ClanWorld world);

  // Sends [class][id][payload]; answers what OnFrame answered.
  bool Request(uint16_t id, const Block& payload, uint16_t messageClass = 10);
  // The answers collected since the last call, emptied.
  std::vector<Answer> TakeAnswers();
  // Ids (and codes) of the answers collected since the last call, emptied.
  std::vector<std::pair<uint16_t, uint16_t>> TakeIdsAndCodes();
  // A fresh server on the world, wired to the collectors (which are emptied).
  void ResetServer(sandbox::ClanWorld world = sandbox::MakeDefaultWorld());
  void ActAs(sandbox::Role role) { ASSERT_TRUE(server.ActAs(role)); }
  void ActAs(uint32_t playerId) { ASSERT_TRUE(server.ActAs(playerId)); }
  const sandbox::Player& PlayerById(uint32_t id);

  sandbox::ClanServer server;
  std::vector<Block> blocks;
  struct CharacterBlock {
    sandbox::ActorKey actor;
    Block block;
  };
  std::vector<CharacterBlock> characterBlocks;

 private:
  void Wire();
};

}  // namespace servertest
