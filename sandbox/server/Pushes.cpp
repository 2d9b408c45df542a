// Messages the server sends on its own, for the acting player: invitations, battle notices,
// alliance messages, character data, keys, "clan data void" and the founding prompts.
#include <algorithm>

#include "sandbox/server/ClanServer.h"
#include "sandbox/server/ServerMessages.h"

namespace sandbox {

// Each case picks its content from the world for the acting player, stores whatever a later answer
// must be matched against, and then sends. A case that finds nothing to send returns false before
// it draws a serial or token, so a failed push leaves the world and the pending lists as they
// were.
bool ClanServer::Push(uint16_t messageId) {
  Me me = Current();
  switch (messageId) {
    case 528: {
      if (!me.player) return false;
      const uint32_t playerId = me.player->id;
      auto& list = m_world.invitations;
      // New invitations are appended, so the first match is the oldest. It goes out again with its
      // stored echo and stays in the list, so repeating the push sends the same invitation.
      auto waiting = std::find_if(list.begin(), list.end(), [playerId](const Invitation& i) {
        return i.inviteeId == playerId;
      });
      if (waiting != list.end()) {
        Send(528, kCodeOk, EncodeInvitation(m_world, *waiting));
        return true;
      }
      const Clan* rival = m_world.FindClan(kRivalClanId);
      return rival && PushInvitation(rival->id, rival->leaderId);
    }
    case 1062: {
      // Also keeps the modulo below from dividing by zero.
      if (m_world.battleNotices.empty()) return false;
      // The counter only grows and the modulo wraps it: with three notices the pushes take indexes
      // 0, 1, 2, 0.
      const BattleNotice& notice =
          m_world.battleNotices[m_nextNotice++ % m_world.battleNotices.size()];
      const uint32_t token = m_nextToken++;
      // Stored before Send, which may hand the block over at once, so the token is already known
      // if the answer comes back during delivery.
      m_tokens.emplace_back(token, notice.battleId);
      Send(1062, kCodeOk, EncodeBattleNotice(token, notice.text));
      return true;
    }
    case 2097: {
      // Another clan without a union applies to join the acting player's union.
      const Union* u = me.clan ? m_world.FindUnion(me.clan->unionId) : nullptr;
      // Takes the first fitting clan in world order, so the same clan applies again while it has
      // no union.
      auto applicant = std::find_if(m_world.clans.begin(), m_world.clans.end(), [&](const Clan& c) {
        return !c.unionId && c.id != (me.clan ? me.clan->id : 0);
      });
      if (!u || applicant == m_world.clans.end()) {
        Note("push 2097: the player's clan has no union, or no clan could apply");
        return false;
      }
      // The 0 is senderClanId, which only 2108 uses; the applying clan's leader stands as the
      // sender.
      AllianceMessage m{2097, m_world.nextId++, u->id, applicant->id, 0, applicant->leaderId};
      m_alliance.push_back(m);
      Send(2097, kCodeOk, EncodeAlliance(m_world, m));
      return true;
    }
    case 2108: {
      // A union the acting player's clan is not in invites it.
      if (!me.clan) {
        Note("push 2108: the player has no clan to invite");
        return false;
      }
      // A clan without a union has unionId 0 and so gets the first union with a nonzero id. A clan
      // already in a union can still be invited into another.
      auto u =
          std::find_if(m_world.unions.begin(), m_world.unions.end(),
                       [&](const Union& candidate) { return candidate.id != me.clan->unionId; });
      const Clan* sender = u == m_world.unions.end() ? nullptr : m_world.FindClan(u->leaderClanId);
      if (!sender) {
        Note("push 2108: no union to invite the clan");
        return false;
      }
      AllianceMessage m{2108, m_world.nextId++, u->id, me.clan->id, sender->id, sender->leaderId};
      m_alliance.push_back(m);
      Send(2108, kCodeOk, EncodeAlliance(m_world, m));
      return true;
    }
    case 1047:
    case 2092:
    case 2104:
      return me.player && PushCharacterData(messageId, me.player->id, ActorKeyOf(me.player->id));
    case 1061: {
      if (!me.player) return false;
      const Battle* battle = me.clan ? m_world.BattleOf(me.clan->id) : nullptr;
      // The key is the id of the clan's current battle, or 1 without one.
      return PushKeyData(ActorKeyOf(me.player->id), 1, battle ? battle->id : 1);
    }
    case 514:
    case 1031:
    case 1051:
    case 2096:
      Send(messageId, kCodeOk);
      return true;
    default:
      Note("push %u: the server does not send that message on its own", messageId);
      return false;
  }
}

// Each call draws a fresh serial as the echo and adds an entry, even if the same clan has already
// invited this player.
bool ClanServer::PushInvitation(uint32_t clanId, uint32_t inviterId) {
  Me me = Current();
  if (!me.player || !m_world.FindClan(clanId) || !m_world.FindPlayer(inviterId)) return false;
  const Invitation invitation{clanId, m_world.nextId++, me.player->id, inviterId};
  m_world.invitations.push_back(invitation);
  Send(528, kCodeOk, EncodeInvitation(m_world, invitation));
  return true;
}

// playerId chooses whose data is encoded and actor which character receives it; nothing here
// requires the two to match.
bool ClanServer::PushCharacterData(uint16_t messageId, uint32_t playerId, ActorKey actor) {
  const Player* player = m_world.FindPlayer(playerId);
  if (!player) return false;
  switch (messageId) {
    case 1047:
      SendCharacter(actor, 1047, EncodeCharacterClan(m_world, *player));
      return true;
    case 2092:
      SendCharacter(actor, 2092, EncodeCharacterUnion(m_world, *player));
      return true;
    case 2104:
      SendCharacter(actor, 2104, EncodeCharacterUnionByte(m_world, *player));
      return true;
    default:
      return false;
  }
}

// Goes to the block sink, not the character sink, so the actor's key travels inside the payload.
bool ClanServer::PushKeyData(ActorKey actor, uint8_t flag, uint32_t key) {
  WireWriter w;
  w.U32(actor.a);
  w.U32(actor.b);
  w.U8(flag);
  w.U32(key);
  Send(1061, kCodeOk, w.Take());
  return true;
}

bool ClanServer::PushClanData(uint16_t messageId) {
  if (messageId != 1033 && messageId != 1035) return false;
  const Player* me = m_world.FindPlayer(Acting().playerId);
  const Clan* clan = me ? m_world.FindClan(me->clanId) : nullptr;
  if (!clan) return false;
  if (messageId == 1035) {
    PushRaw(1035, kCodeOk, EncodeClanRecord(m_world, *clan));
  } else {
    // Parts must leave in this order, since the first carries the header and the last the
    // completion flag: 300 members go out as 255 and then 45.
    for (const Block& part : EncodeMemberList(m_world, *clan)) PushRaw(1033, kCodeOk, part);
  }
  return true;
}

void ClanServer::PushRaw(uint16_t messageId, uint16_t code, const Block& payload) {
  Note("push raw %u code %u (%zu bytes)", messageId, code, payload.size());
  Emit(Destination::kModule, {}, MakeBlock(messageId, code, payload));
}

bool ClanServer::PushWarehouseChange(std::string* mover) {
  const Player* me = m_world.FindPlayer(Acting().playerId);
  Clan* clan = me ? m_world.FindClan(me->clanId) : nullptr;
  if (!clan || clan->memberIds.empty()) return false;
  // The entries the log holds already choose the next one, so a scenario that repeats the
  // pushes gets the same log as the session it was recorded from.
  const int n = static_cast<int>(clan->warehouse.size());
  // The log grows by one entry per call, so the modulo moves on to the next member and wraps after
  // the last.
  const Player* who =
      m_world.FindPlayer(clan->memberIds[static_cast<size_t>(n) % clan->memberIds.size()]);
  WarehouseEntry entry;
  entry.name = who ? who->name : me->name;
  entry.itemId = n % 2 ? 1001 : 0;
  // Even n moves money, odd n items: n = 0 gives 10000 copper, n = 1 two of item 1001, n = 2 30000
  // copper.
  entry.amount = n % 2 ? 1 + n % 5 : 10000 * (1 + n % 7);
  // Cuts "2013-05-07 08:30:00" to "05-07 08:30". StampTime also advances the server clock by a
  // minute.
  entry.note = m_world.StampTime().substr(5, 11);  // "MM-DD HH:MM"
  // Every third entry is a withdrawal (n = 2, 5, 8). Only the log records it; the clan's funds
  // stay unchanged.
  entry.operation = n % 3 == 2 ? 2 : 1;
  clan->warehouse.push_back(entry);
  PushRaw(1057, kCodeOk, EncodeWarehouseLog(*clan));
  if (mover) *mover = entry.name;
  return true;
}

}  // namespace sandbox
