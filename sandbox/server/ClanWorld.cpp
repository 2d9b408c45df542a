/*
 * Looks up entries of the world's tables and keeps a player's clanId in step with his clan's
 * memberIds. The lookups return pointers into the containers, or null when nothing matches. Join
 * and Leave change both sides of a membership together, so membership changes should go through
 * them.
 */
#include "sandbox/server/ClanWorld.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace sandbox {

namespace {
// Yields the first match, with constness following the container. The pointer holds only until the
// vector reallocates or its elements shift.
template <typename Items, typename Pred>
auto FindIn(Items& items, Pred pred) -> decltype(&items.front()) {
  auto it = std::find_if(items.begin(), items.end(), pred);
  return it == items.end() ? nullptr : &*it;
}
}  // namespace

Player* ClanWorld::FindPlayer(uint32_t id) {
  auto it = players.find(id);
  return it == players.end() ? nullptr : &it->second;
}

const Player* ClanWorld::FindPlayer(uint32_t id) const {
  auto it = players.find(id);
  return it == players.end() ? nullptr : &it->second;
}

// Players are walked in id order, so the lowest id wins if two share a name.
Player* ClanWorld::FindPlayerByName(const std::string& name) {
  for (auto& [id, player] : players) {
    if (player.name == name) return &player;
  }
  return nullptr;
}

Clan* ClanWorld::FindClan(uint32_t id) {
  // Id 0 means no clan and gives null without a search.
  return id ? FindIn(clans, [id](const Clan& c) { return c.id == id; }) : nullptr;
}

const Clan* ClanWorld::FindClan(uint32_t id) const {
  return id ? FindIn(clans, [id](const Clan& c) { return c.id == id; }) : nullptr;
}

Clan* ClanWorld::FindClanByName(const std::string& name) {
  return FindIn(clans, [&name](const Clan& c) { return c.name == name; });
}

FoundingClan* ClanWorld::FindFounding(uint32_t id) {
  return FindIn(founding, [id](const FoundingClan& f) { return f.id == id; });
}

FoundingClan* ClanWorld::FoundingByFounder(uint32_t playerId) {
  return FindIn(founding, [playerId](const FoundingClan& f) { return f.founderId == playerId; });
}

Union* ClanWorld::FindUnion(uint32_t id) {
  return id ? FindIn(unions, [id](const Union& u) { return u.id == id; }) : nullptr;
}

const Union* ClanWorld::FindUnion(uint32_t id) const {
  return id ? FindIn(unions, [id](const Union& u) { return u.id == id; }) : nullptr;
}

// A clan signed up for several battles gets the first in list order.
Battle* ClanWorld::BattleOf(uint32_t clanId) {
  return FindIn(battles, [clanId](const Battle& b) {
    return std::any_of(b.clans.begin(), b.clans.end(),
                       [clanId](const BattleClan& c) { return c.clanId == clanId; });
  });
}

int ClanWorld::OnlineCount(const Clan& clan) const {
  int count = 0;
  for (uint32_t id : clan.memberIds) {
    const Player* p = FindPlayer(id);
    if (p && p->online) ++count;
  }
  return count;
}

void ClanWorld::Join(Clan& clan, Player& player) {
  // Leave must run while clanId still names the old clan. It also means rejoining the same clan
  // moves the player to the end of the list instead of listing him twice.
  if (player.clanId) Leave(player);
  player.clanId = clan.id;
  player.rights = 0;
  player.activity = 0;
  player.position = kPositionNone;
  clan.memberIds.push_back(player.id);
}

// The player's fields are cleared even if his clan no longer exists. leaderId and carriedActivity
// are left alone, so a caller that wants to carry activity over must copy it first.
void ClanWorld::Leave(Player& player) {
  if (Clan* clan = FindClan(player.clanId)) {
    auto& ids = clan->memberIds;
    ids.erase(std::remove(ids.begin(), ids.end(), player.id), ids.end());
  }
  player.clanId = 0;
  player.rights = 0;
  player.activity = 0;
  player.position = kPositionNone;
}

// The time is read before the clock advances: from 1367915400 the first call gives "2013-05-07
// 08:30:00" and the second "2013-05-07 08:31:00". gmtime_r keeps the text independent of the
// host's time zone.
std::string ClanWorld::StampTime() {
  const time_t t = static_cast<time_t>(clock);
  clock += 60;
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", parts.tm_year + 1900,
                parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

}  // namespace sandbox
