/*
 * Walks the default home clan's member list once, sorting each id into a new list or erasing its
 * player, so the clan and the player table shrink together.
 */
#include "fuzz/support/SmallWorld.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace fuzzing {

sandbox::ClanWorld SmallWorld(std::initializer_list<uint32_t> kept, size_t others) {
  sandbox::ClanWorld world = sandbox::MakeDefaultWorld();
  sandbox::Clan* home = world.FindClan(sandbox::kHomeClanId);
  if (!home) {
    std::fprintf(stderr, "fuzz: the default world has no home clan\n");
    std::abort();
  }
  std::vector<uint32_t> members;
  for (uint32_t id : home->memberIds) {
    const bool named = std::find(kept.begin(), kept.end(), id) != kept.end();
    if (named || others > 0) {
      // Named members don't use up the allowance: members 1, 2, 3, 4 with kept {3} and others 1
      // leave 1, 3.
      if (!named) --others;
      members.push_back(id);
    } else {
      world.players.erase(id);
    }
  }
  // Replaced only after the loop, which is still iterating over the old list.
  home->memberIds = members;
  return world;
}

}  // namespace fuzzing
