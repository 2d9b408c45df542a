// Feeds the simulated clan server arbitrary frames, role switches and pushes, and checks after
// every step that its answers are well formed and its world stays consistent.
//
// Each input starts from a small copy of the default world (the roles, a few members of each
// rank, the other clans, the clans being founded). After a step only what the step changed is
// checked: the clans whose members or leader changed and the clans of the players whose clan or
// position changed, and the count of players in clans against the members the clans list.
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

#include "fuzz/support/SmallWorld.h"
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

// The members of the home clan the small world keeps: the leader, both vice leaders, the spouse,
// a master, a deputy and a branch leader of the halls, members with and without rights, and the
// players the inputs aim at (kPlayers).
sandbox::ClanWorld SmallWorld() {
  return fuzzing::SmallWorld(
      {10001, 10002, 10003, 10004, 10005, 10008, 10011, 10017, 10023, 10035, 10037});
}

// Every member belongs to the clan that lists him, once; the clan's leader is its member and the
// only holder of position 1; no position holds more members than it may.
void CheckClan(const sandbox::ClanWorld& world, const sandbox::Clan& clan) {
  std::set<uint32_t> ids(clan.memberIds.begin(), clan.memberIds.end());
  Require(ids.size() == clan.memberIds.size());
  int leaders = 0;
  std::vector<int> holders(sandbox::kPositionLast + 1, 0);
  for (uint32_t id : clan.memberIds) {
    const sandbox::Player* p = world.FindPlayer(id);
    Require(p && p->clanId == clan.id);
    Require(p->position <= sandbox::kPositionLast);
    ++holders[p->position];
    leaders += p->position == sandbox::kPositionLeader;
  }
  if (clan.memberIds.empty()) return;
  Require(ids.count(clan.leaderId) == 1);
  Require(leaders == 1 && world.FindPlayer(clan.leaderId)->position == sandbox::kPositionLeader);
  for (int code = 2; code <= sandbox::kPositionLast; ++code) {
    const int capacity = sandbox::PositionCapacity(code);
    Require(capacity == 0 || holders[static_cast<size_t>(code)] <= capacity);
  }
}

// What a step may change, kept between steps without allocating anew.
struct Snapshot {
  struct ClanState {
    uint32_t id;
    uint32_t leaderId;
    size_t members;
    uint64_t memberHash;  // of the member ids in list order
  };
  struct PlayerState {
    uint32_t id;
    uint32_t clanId;
    uint8_t position;
  };
  std::vector<ClanState> clans;
  std::vector<PlayerState> players;
  std::vector<uint32_t> founding;

  void Take(const sandbox::ClanWorld& world) {
    clans.clear();
    for (const sandbox::Clan& clan : world.clans) {
      uint64_t hash = 1469598103934665603ull;
      for (uint32_t id : clan.memberIds) hash = (hash ^ id) * 1099511628211ull;
      clans.push_back({clan.id, clan.leaderId, clan.memberIds.size(), hash});
    }
    players.clear();
    for (const auto& [id, p] : world.players) players.push_back({id, p.clanId, p.position});
    founding.clear();
    for (const sandbox::FoundingClan& f : world.founding) founding.push_back(f.id);
  }
};

const Snapshot::ClanState* Find(const std::vector<Snapshot::ClanState>& clans, uint32_t id) {
  for (const Snapshot::ClanState& c : clans) {
    if (c.id == id) return &c;
  }
  return nullptr;
}

// Checks what changed from before to now (which becomes the next before).
void CheckChanges(const sandbox::ClanWorld& world, Snapshot& before, Snapshot& now,
                  std::vector<uint32_t>& touched) {
  now.Take(world);
  touched.clear();
  for (const Snapshot::ClanState& c : now.clans) {
    const Snapshot::ClanState* old = Find(before.clans, c.id);
    if (!old || old->leaderId != c.leaderId || old->members != c.members ||
        old->memberHash != c.memberHash) {
      touched.push_back(c.id);
    }
  }
  // Both tables are ordered by id; players are never removed by a step but may be added.
  size_t listed = 0;
  for (const Snapshot::ClanState& c : now.clans) listed += c.members;
  size_t inClans = 0;
  size_t j = 0;
  for (const Snapshot::PlayerState& p : now.players) {
    inClans += p.clanId != 0;
    while (j < before.players.size() && before.players[j].id < p.id) ++j;
    const bool same = j < before.players.size() && before.players[j].id == p.id &&
                      before.players[j].clanId == p.clanId &&
                      before.players[j].position == p.position;
    if (same) continue;
    if (p.clanId) touched.push_back(p.clanId);
    if (j < before.players.size() && before.players[j].id == p.id && before.players[j].clanId) {
      touched.push_back(before.players[j].clanId);
    }
  }
  Require(inClans == listed);
  for (uint32_t id : touched) {
    if (const sandbox::Clan* clan = world.FindClan(id)) CheckClan(world, *clan);
  }
  if (now.founding != before.founding || touched.size()) {
    for (const sandbox::FoundingClan& f : world.founding) Require(!world.FindClan(f.id));
  }
  std::swap(before, now);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const sandbox::ClanWorld kWorld = SmallWorld();
  static Snapshot before;
  static Snapshot now;
  static std::vector<uint32_t> touched;
  sandbox::ClanServer server{sandbox::ClanWorld(kWorld)};
  bool queued = false;
  server.SetBlockSink(CheckBlock);
  server.SetCharacterSink(
      [](sandbox::ActorKey, sandbox::Block block) { Require(block.size() >= 3); });
  server.ActAs(sandbox::Role::kLeader);
  static const bool kWorldChecked = [] {
    for (const sandbox::Clan& clan : kWorld.clans) CheckClan(kWorld, clan);
    return true;
  }();
  Require(kWorldChecked);
  before.Take(server.World());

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
    CheckChanges(server.World(), before, now, touched);
  }
  server.DeliverQueued();
  return 0;
}
