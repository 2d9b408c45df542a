// Feeds the simulated clan server arbitrary frames, role switches and pushes, and checks after
// every step that its answers are well formed and its world stays consistent.
//
// Input: a series of chunks [op: u8][length: u8][bytes: length]. op % 8 picks the kind:
//   0 to 3  a request: (op / 8) picks one of the module's requests, the bytes are its payload
//   4       the same, with the first byte replaced by the id (4 bytes) of a player of the world,
//           so that requests aimed at a member (expel, appoint, hand over ...) find one
//   5       a raw frame: the bytes as they are, header included
//   6       log in: (op / 8) picks a role or a player of the world
//   7       a push: (op / 8) picks the message; bit 7 of op flips queued delivery first
// A last chunk shorter than its length uses what is left.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "sandbox/server/ClanServer.h"
#include "sandbox/server/ServerRules.h"

namespace {

struct Request {
  uint16_t messageClass;
  uint16_t id;
};

constexpr Request kRequests[] = {
    {10, 515},  {10, 516},  {10, 518},  {10, 520},  {10, 527},  {10, 529},  {10, 536},
    {10, 1033}, {10, 1034}, {10, 1035}, {10, 1036}, {10, 1037}, {10, 1038}, {10, 1042},
    {10, 1043}, {10, 1044}, {10, 1057}, {10, 1059}, {10, 1062}, {10, 1071}, {10, 1087},
    {10, 1094}, {10, 2098}, {10, 2109}, {10, 2112}, {11, 2096},
};

constexpr uint16_t kPushes[] = {528,  1062, 2097, 2108, 1047, 2092,
                                2104, 1061, 1051, 514,  1031, 2096};

constexpr uint32_t kPlayers[] = {10001, 10002, 10004, 10005, 10008, 10023, 10035, 10037,
                                 11001, 12001, 13001, 20001, 20002, 30001, 30002, 99999};

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

uint16_t U16(const sandbox::Block& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

void CheckBlock(const sandbox::Block& block) {
  Require(block.size() >= 4);
  if (U16(block, 0) != 1033 || U16(block, 2) != 0) return;
  Require(block.size() >= 6);
  const uint8_t flags = block[4];
  const size_t header = (flags & 2) ? 42 : 0;
  Require(block.size() == 6 + header + 85u * block[5]);
}

// Every member belongs to the clan that lists him, once; each clan's leader is its member and
// the only holder of position 1; no position holds more members than it may.
void CheckWorld(const sandbox::ClanWorld& world) {
  size_t listed = 0;
  for (const sandbox::Clan& clan : world.clans) {
    std::set<uint32_t> ids(clan.memberIds.begin(), clan.memberIds.end());
    Require(ids.size() == clan.memberIds.size());
    listed += ids.size();
    int leaders = 0;
    std::vector<int> holders(sandbox::kPositionLast + 1, 0);
    for (uint32_t id : clan.memberIds) {
      const sandbox::Player* p = world.FindPlayer(id);
      Require(p && p->clanId == clan.id);
      Require(p->position <= sandbox::kPositionLast);
      ++holders[p->position];
      leaders += p->position == sandbox::kPositionLeader;
    }
    if (clan.memberIds.empty()) continue;
    Require(ids.count(clan.leaderId) == 1);
    Require(leaders == 1 && world.FindPlayer(clan.leaderId)->position == sandbox::kPositionLeader);
    for (int code = 2; code <= sandbox::kPositionLast; ++code) {
      const int capacity = sandbox::PositionCapacity(code);
      Require(capacity == 0 || holders[static_cast<size_t>(code)] <= capacity);
    }
  }
  const size_t inClans = static_cast<size_t>(std::count_if(
      world.players.begin(), world.players.end(), [](const auto& p) { return p.second.clanId; }));
  Require(inClans == listed);
  for (const sandbox::FoundingClan& f : world.founding) Require(!world.FindClan(f.id));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const sandbox::ClanWorld kWorld = sandbox::MakeDefaultWorld();
  sandbox::ClanServer server{sandbox::ClanWorld(kWorld)};
  bool queued = false;
  server.SetBlockSink(CheckBlock);
  server.SetCharacterSink(
      [](sandbox::ActorKey, sandbox::Block block) { Require(block.size() >= 3); });
  server.ActAs(sandbox::Role::kLeader);

  size_t at = 0;
  while (at + 2 <= size) {
    const uint8_t op = data[at];
    size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    const uint8_t* bytes = data + at + 2;
    at += 2 + length;
    const unsigned pick = op / 8;
    switch (op % 8) {
      case 5:
        server.OnFrame(bytes, length);
        break;
      case 6:
        if (pick < 6) {
          server.ActAs(static_cast<sandbox::Role>(pick));
        } else {
          server.ActAs(kPlayers[pick % (sizeof kPlayers / sizeof kPlayers[0])]);
        }
        break;
      case 7:
        if (op & 0x80) {
          queued = !queued;
          server.SetQueuedDelivery(queued);
        }
        server.Push(kPushes[pick % (sizeof kPushes / sizeof kPushes[0])]);
        break;
      default: {
        const Request& r = kRequests[pick % (sizeof kRequests / sizeof kRequests[0])];
        std::vector<uint8_t> frame = {static_cast<uint8_t>(r.messageClass), 0,
                                      static_cast<uint8_t>(r.id), static_cast<uint8_t>(r.id >> 8)};
        if (op % 8 == 4 && length > 0) {
          const uint32_t id = kPlayers[bytes[0] % (sizeof kPlayers / sizeof kPlayers[0])];
          for (int shift = 0; shift < 32; shift += 8)
            frame.push_back(static_cast<uint8_t>(id >> shift));
          ++bytes;
          --length;
        }
        frame.insert(frame.end(), bytes, bytes + length);
        server.OnFrame(frame.data(), frame.size());
        break;
      }
    }
    CheckWorld(server.World());
  }
  server.DeliverQueued();
  return 0;
}
