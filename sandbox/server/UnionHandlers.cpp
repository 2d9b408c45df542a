// Requests about unions: the union list, founding a union (class 11), the answers to alliance
// applications and invitations, and the union information another game module asks for.
#include <algorithm>

#include "sandbox/server/ClanServer.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/server/ServerRules.h"

namespace sandbox {

namespace {
// Ids of new unions fall in the range of the first camp.
constexpr uint32_t kNewUnionBase = 0x200000;

// Membership is recorded on both sides, and both must change together. Nothing here looks for an
// earlier union or a duplicate entry, so callers test clan.unionId first.
void AddToUnion(Union& u, Clan& clan) {
  u.clanIds.push_back(clan.id);
  clan.unionId = u.id;
}
}  // namespace

bool ClanServer::OnUnionList(WireReader& in) {
  if (in.U8() > 1) return false;
  SendUnionList();
  return true;
}

// Success has no answer of the same id: the server's 2096 with code 0 is the prompt that opens the
// founding dialog. The module learns of the new union from the union list and its character data.
bool ClanServer::OnFoundUnion(WireReader& in) {
  const std::string name = in.Text(32);
  // False marks a malformed request; a well-formed one that is refused still returns true.
  if (!in.ok()) return false;
  Me me = Current();
  // This check has to precede the dereference of me.clan below.
  if (!InClan(me, 2096)) return true;
  Clan& clan = *me.clan;
  // All checks run before the world is touched, so a refusal leaves no trace and uses up no id.
  // The first one that fails decides the code that is sent.
  if (clan.leaderId != me.player->id) {
    Refuse(2096, kCodeLeaderOnly, "only a clan leader founds a union");
    return true;
  }
  if (clan.unionId) {
    Refuse(2096, kCodeConflict, "the clan is in a union already");
    return true;
  }
  // The union takes its city from cities.front() below, which needs at least one entry.
  if (clan.cities.empty()) {
    Refuse(2096, kCodeShortfall, "a union needs a city its clan holds");
    return true;
  }
  if (name.empty()) {
    Refuse(2096, kCodeBadName, "empty union name");
    return true;
  }
  // Names are compared byte for byte.
  if (std::any_of(m_world.unions.begin(), m_world.unions.end(),
                  [&name](const Union& u) { return u.name == name; })) {
    Refuse(2096, kCodeConflict, "the union name is taken");
    return true;
  }
  Union u;
  u.id = kNewUnionBase + m_world.nextId++;
  u.city = clan.cities.front();
  u.name = name;
  u.iconIndex = clan.iconIndex;
  u.leaderClanId = clan.id;
  // The clan must be added before the move below, after which u no longer holds the union's data.
  AddToUnion(u, clan);
  m_world.unions.push_back(std::move(u));
  // Both messages are encoded from the world, so they must follow the push_back; sent earlier,
  // they would not show the new union.
  SendUnionList();
  SendCharacter(ActorKeyOf(me.player->id), 2092, EncodeCharacterUnion(m_world, *me.player));
  return true;
}

bool ClanServer::OnApplicationAnswer(WireReader& in) {
  // Fields that are not needed are still read, because each read moves the position for the next
  // one. A failed read is remembered, so the single ok() test after the last field covers them
  // all.
  in.I16();  // city, as the message carried it
  const uint32_t serial = in.U32();
  in.Text(32);  // union name
  const uint32_t unionId = in.U32();
  const uint32_t clanId = in.U32();
  const uint32_t senderId = in.U32();
  const uint32_t check = in.U32();
  const uint8_t accept = in.U8();
  if (!in.ok() || accept > 1) return false;
  // The answer must repeat every identifying value of a pending application, not just its serial.
  // The check value is computed again from the serial.
  auto it = std::find_if(m_alliance.begin(), m_alliance.end(), [&](const AllianceMessage& m) {
    return m.messageId == 2097 && m.serial == serial && m.unionId == unionId &&
           m.clanId == clanId && m.senderId == senderId && AllianceCheck(serial) == check;
  });
  if (it == m_alliance.end()) {
    Refuse(2098, kCodeBadTarget, "no such application");
    return true;
  }
  Me me = Current();
  Union* u = m_world.FindUnion(unionId);
  // Authority is tested before the erase, so an answer from the wrong player leaves the
  // application pending.
  if (!me.clan || !u || u->leaderClanId != me.clan->id || me.clan->leaderId != me.player->id) {
    Refuse(2098, kCodeLeaderOnly, "only the leader of the union's clan answers applications");
    return true;
  }
  // The application is used up by acceptance, by rejection and by the conflict below; a second
  // answer then finds nothing and gets kCodeBadTarget. The iterator is invalid from here on.
  m_alliance.erase(it);
  Clan* applicant = m_world.FindClan(clanId);
  // The applicant may have vanished or joined a union since applying. That matters only when
  // accepting, so a rejection goes through regardless.
  if (accept && (!applicant || applicant->unionId)) {
    Refuse(2098, kCodeConflict, "the applying clan is gone or in a union already");
    return true;
  }
  if (accept) AddToUnion(*u, *applicant);
  // The code is kCodeOk for a rejection too: it confirms the answer, not the membership.
  Send(2098, kCodeOk);
  return true;
}

bool ClanServer::OnUnionInvitationAnswer(WireReader& in) {
  in.I16();  // city
  const uint32_t serial = in.U32();
  const uint32_t unionId = in.U32();
  const uint32_t clanId = in.U32();
  const uint32_t senderClanId = in.U32();
  // Unlike the application answer, this layout has 32 zero bytes here and 83 more before the
  // accept byte; a nonzero byte in either fails the request.
  in.Zeros(32);
  const uint32_t check = in.U32();
  in.Zeros(83);
  const uint8_t accept = in.U8();
  if (!in.ok() || accept > 1) return false;
  auto it = std::find_if(m_alliance.begin(), m_alliance.end(), [&](const AllianceMessage& m) {
    return m.messageId == 2108 && m.serial == serial && m.unionId == unionId &&
           m.clanId == clanId && m.senderClanId == senderClanId && AllianceCheck(serial) == check;
  });
  if (it == m_alliance.end()) {
    Refuse(2109, kCodeBadTarget, "no such union invitation");
    return true;
  }
  Me me = Current();
  // Here the invited clan decides, so the current player must lead the clan named in the message;
  // in OnApplicationAnswer it is the union's leading clan.
  if (!me.clan || me.clan->id != clanId || me.clan->leaderId != me.player->id) {
    Refuse(2109, kCodeLeaderOnly, "only the leader of the invited clan answers");
    return true;
  }
  m_alliance.erase(it);
  Union* u = m_world.FindUnion(unionId);
  if (accept && (!u || me.clan->unionId)) {
    Refuse(2109, kCodeConflict, "the union is gone or the clan is in a union already");
    return true;
  }
  Send(2109, kCodeOk);
  if (accept) {
    // The character data is encoded after the clan has joined, otherwise it would still report no
    // union. A rejection changes nothing and sends none.
    AddToUnion(*u, *me.clan);
    SendCharacter(ActorKeyOf(me.player->id), 2092, EncodeCharacterUnion(m_world, *me.player));
  }
  return true;
}

bool ClanServer::OnUnionInfo(WireReader& in) {
  if (in.U8() != 0) return false;
  Me me = Current();
  if (!InClan(me, 2112)) return true;
  const Union* u = m_world.FindUnion(me.clan->unionId);
  if (!u) {
    Refuse(2112, kCodeNoUnion, "the clan is in no union");
    return true;
  }
  Send(2112, kCodeOk, EncodeUnionInfo(m_world, *u));
  return true;
}

}  // namespace sandbox
