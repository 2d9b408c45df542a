// Requests about what the clan does: the warehouse log, the clan battle list and the answer to a
// battle notice.
#include <algorithm>

#include "sandbox/server/ClanServer.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/server/ServerRules.h"

namespace sandbox {

bool ClanServer::OnWarehouseLog(WireReader& in) {
  if (in.U8() != 0) return false;
  Me me = Current();
  if (!InClan(me, 1057)) return true;
  if (!HasRight(*me.clan, *me.player, kRightWarehouseA | kRightWarehouseB)) {
    Refuse(1057, kCodeNoRight, "the warehouse log needs a warehouse right");
    return true;
  }
  Send(1057, kCodeOk, EncodeWarehouseLog(*me.clan));
  return true;
}

bool ClanServer::OnBattleList(WireReader& in) {
  if (in.U8() > 1) return false;
  Me me = Current();
  if (InClan(me, 1059)) SendBattleList(*me.clan);
  return true;
}

// The accept button of a battle notice: the player's clan signs up for that battle. There is no
// answer of the same id: a 1062 with code 0 would open the notice again, and any other code would
// silence the notice window. The module sees the result in the next battle list.
bool ClanServer::OnBattleAnswer(WireReader& in) {
  const uint32_t token = in.U32();
  if (!in.ok()) return false;
  auto it = std::find_if(m_tokens.begin(), m_tokens.end(),
                         [token](const auto& entry) { return entry.first == token; });
  Me me = Current();
  if (it == m_tokens.end() || !me.clan) {
    Note("battle answer %u ignored: unknown token or no clan", token);
    return true;
  }
  const uint32_t battleId = it->second;
  m_tokens.erase(it);
  auto battle = std::find_if(m_world.battles.begin(), m_world.battles.end(),
                             [battleId](const Battle& b) { return b.id == battleId; });
  if (battle == m_world.battles.end()) {
    Note("battle answer %u ignored: battle %u is over", token, battleId);
    return true;
  }
  const uint32_t clanId = me.clan->id;
  if (std::none_of(battle->clans.begin(), battle->clans.end(),
                   [clanId](const BattleClan& c) { return c.clanId == clanId; })) {
    battle->clans.push_back({clanId, 0});
  }
  SendBattleList(*me.clan);
  return true;
}

}  // namespace sandbox
