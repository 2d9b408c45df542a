// The rules the simulated server enforces: who manages which position, what an appointment costs,
// and the position titles it writes into character data.
#pragma once

#include <cstdint>
#include <string>

#include "host/HostUi.h"
#include "sandbox/server/ClanWorld.h"

namespace sandbox {

// Whether a holder of position `manager` may appoint to or dismiss from `position`: the position
// lies below the manager in the clan's chart (leader over vice leaders and spouse, vice leaders
// over the three halls, each hall over its deputies, branches and branch members).
bool CanManage(int manager, int position);

// Whether a member holding `mine` (1 for the leader) may give a member holding `theirs` the
// position `code` (0 = dismissal). Holders are never moved from one position to another: they must
// be dismissed first.
bool MayAppoint(int mine, int theirs, int code);

// What a position costs in the clan of a key (the host's PositionRule: funds paid on appointment,
// the contribution the appointee must have given, the share of his activity a holder may take
// along when he quits). The server's table is the one the sandbox host's game data offers the
// module, so the costs the member page asks about are the costs the server charges. Null for a
// key or position without a rule.
const PositionRule* FindPositionRule(uint32_t clanKey, int position);

// How many members may hold a position at once (0: no limit).
int PositionCapacity(int position);

// The title of a position in a clan (GBK): the clan's custom titles for 1 to 6 when set, the
// default titles otherwise, the hall titles built from the three hall names. Empty for codes
// outside 0 to 21.
std::string PositionTitle(const Clan& clan, int code);

// Whether the member may do what one of the rights bits allows; the leader may do everything.
inline bool HasRight(const Clan& clan, const Player& member, uint32_t bits) {
  return clan.leaderId == member.id || (member.rights & bits) != 0;
}

// The member's place in the position chart: 1 for the leader whatever his entry holds.
inline int ChartPosition(const Clan& clan, const Player& member) {
  return clan.leaderId == member.id ? static_cast<int>(kPositionLeader) : member.position;
}

// Supporters a clan being founded needs before its founder may found it.
constexpr int kSupportersToFound = 5;
// Longest declaration or daily information the server keeps.
constexpr size_t kMaxClanText = 511;

}  // namespace sandbox
