// Requests of players outside a clan: the list of clans being founded, supporting one, founding a
// clan, invitations and their answers, clan introductions.
//
// Founding runs in two stages. A player without a clan asks to found (536): the server accepts
// with 536 and opens the founding dialog with 514; the dialog's request (515) makes a clan being
// founded, with the player as founder. Once it has enough supporters (518 from other players), the
// founder's 536 establishes it: 536, then 1031 (founding ended); the supporters become members.
#include <algorithm>

#include "sandbox/server/ClanServer.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/server/ServerRules.h"

namespace sandbox {

namespace {
// Moves players without a clan towards one, by supporting, founding or accepting an invitation.
// Each handler reads its request and returns false if it is malformed; otherwise it returns true,
// even when it refuses, because the refusal is itself the reply. All of them work on the shared
// m_world through the acting player that Current() yields. Together they keep a player from
// supporting one clan while founding or belonging to another: OnSupport refuses such players, and
// DropSupport withdraws the support of those who found or join.
bool Supports(const FoundingClan& f, uint32_t playerId) {
  return std::find(f.supporterIds.begin(), f.supporterIds.end(), playerId) != f.supporterIds.end();
}

// Searches every clan being founded, so the caller need not know which one the player supports;
// nothing changes if there is none.
void DropSupport(ClanWorld& world, uint32_t playerId) {
  for (FoundingClan& f : world.founding) {
    auto& ids = f.supporterIds;
    ids.erase(std::remove(ids.begin(), ids.end(), playerId), ids.end());
  }
}

// Clans being founded count too, because OnStartFounding later takes their name over without
// checking it again.
bool NameTaken(ClanWorld& world, const std::string& name) {
  return world.FindClanByName(name) ||
         std::any_of(world.founding.begin(), world.founding.end(),
                     [&name](const FoundingClan& f) { return f.name == name; });
}
}  // namespace

bool ClanServer::OnFoundingList(WireReader& in) {
  const uint8_t mode = in.U8();
  if (mode != 0 && mode != 100) return false;
  // Remembered so that OnSupport and OnFoundClan can refresh the list in the mode the player last
  // asked for.
  m_lastFoundingMode = mode;
  SendFoundingList(mode);
  return true;
}

bool ClanServer::OnSupport(WireReader& in) {
  const uint32_t clanId = in.U32();
  if (!in.ok()) return false;
  Me me = Current();
  FoundingClan* f = m_world.FindFounding(clanId);
  if (!me.player || !f) {
    Refuse(518, kCodeBadTarget, "no such clan being founded");
    return true;
  }
  // One player can back only one clan. This also stops a second vote for the same clan, since the
  // search includes the clan asked for.
  const bool busy = me.clan || m_world.FoundingByFounder(me.player->id) ||
                    std::any_of(m_world.founding.begin(), m_world.founding.end(),
                                [&](const FoundingClan& c) { return Supports(c, me.player->id); });
  if (busy) {
    Refuse(518, kCodeConflict, "the player has a clan, founds one or supports one already");
    return true;
  }
  f->supporterIds.push_back(me.player->id);
  WireWriter w;
  w.U32(clanId);
  Send(518, kCodeOk, w.Take());
  SendFoundingList(m_lastFoundingMode);
  return true;
}

// The same request serves both stages; whether the player already founds a clan decides which one
// runs.
bool ClanServer::OnStartFounding(WireReader& in) {
  if (in.U8() != 0) return false;
  Me me = Current();
  if (!me.player || me.clan) {
    Refuse(536, kCodeConflict, "only a player without a clan founds one");
    return true;
  }
  FoundingClan* f = m_world.FoundingByFounder(me.player->id);
  // Nothing is recorded at this stage, so asking again merely opens the dialog again. The clan
  // being founded comes into being in OnFoundClan.
  if (!f) {
    Send(536, kCodeOk);
    Send(514, kCodeOk);
    return true;
  }
  if (f->supporterIds.size() < static_cast<size_t>(kSupportersToFound)) {
    Refuse(536, kCodeShortfall, "the clan has too few supporters");
    return true;
  }
  Clan clan;
  clan.id = f->id;
  clan.name = f->name;
  clan.iconIndex = f->iconIndex;
  clan.introduction = f->introduction;
  clan.leaderId = me.player->id;
  // A copy, because the erase below destroys the entry f points to. Everything else needed from f
  // has been copied into the new clan by now.
  const std::vector<uint32_t> supporters = f->supporterIds;
  // f points into the vector, so its distance from data() is the index to erase.
  m_world.founding.erase(m_world.founding.begin() + (f - m_world.founding.data()));
  m_world.clans.push_back(std::move(clan));
  // Taken after push_back, which may move the vector's elements; an earlier reference into clans
  // could be left dangling.
  Clan& established = m_world.clans.back();
  m_world.Join(established, *me.player);
  // Set after Join, so that the leader's position and rights are what remains whatever Join does
  // to them.
  me.player->position = kPositionLeader;
  me.player->rights = kRightsAll;
  for (uint32_t id : supporters) {
    Player* supporter = m_world.FindPlayer(id);
    // Supporters who no longer exist or have a clan by now are passed over, so the clan can start
    // with fewer members than it had supporters.
    if (supporter && !supporter->clanId) m_world.Join(established, *supporter);
  }
  Note("clan %u established with %zu members", established.id, established.memberIds.size());
  Send(536, kCodeOk);
  Send(1031, kCodeOk);
  IdentityChanged();
  return true;
}

bool ClanServer::OnFoundClan(WireReader& in) {
  const std::string name = in.Text(32);
  const uint16_t icon = in.U16();
  const std::string introduction = in.Text(128);
  // One check covers all three fields, before any of them is used.
  if (!in.ok()) return false;
  Me me = Current();
  if (!me.player || me.clan || m_world.FoundingByFounder(me.player->id)) {
    Refuse(515, kCodeConflict, "the player has a clan or founds one already");
    return true;
  }
  if (name.empty()) {
    Refuse(515, kCodeBadName, "empty clan name");
    return true;
  }
  if (NameTaken(m_world, name)) {
    Refuse(515, kCodeConflict, "the clan name is taken");
    return true;
  }
  // A founder may not support another clan, so an earlier vote is withdrawn. It happens only after
  // all refusals, so a failed request costs the player nothing.
  DropSupport(m_world, me.player->id);
  FoundingClan f;
  // This id stays with the clan when it is established. The counter also numbers invitations and
  // alliance messages, so clan ids are not consecutive.
  f.id = m_world.nextId++;
  f.name = name;
  f.introduction = introduction;
  f.founderId = me.player->id;
  f.foundedAt = m_world.StampTime();
  f.iconIndex = icon;
  m_world.founding.push_back(std::move(f));
  Send(515, kCodeOk);
  SendFoundingList(m_lastFoundingMode);
  IdentityChanged();
  return true;
}

bool ClanServer::OnInvite(WireReader& in) {
  const uint32_t targetId = in.U32();
  const std::string name = in.Text(32);
  if (!in.ok()) return false;
  Me me = Current();
  if (!InClan(me, 527)) return true;
  if (!HasRight(*me.clan, *me.player, kRightInvite)) {
    Refuse(527, kCodeNoRight, "inviting needs the invite right");
    return true;
  }
  // A picked player comes with his id, a typed one with his name only.
  Player* target = targetId ? m_world.FindPlayer(targetId) : m_world.FindPlayerByName(name);
  // The self check compares pointers, which works for both ways of finding the target, by id or by
  // name.
  if (!target || target == me.player) {
    Refuse(527, kCodeBadTarget, "no such player, or the player himself");
    return true;
  }
  if (target->clanId) {
    Refuse(527, kCodeConflict, "the invited player has a clan");
    return true;
  }
  // The invitation's number is the echo that the answer must return. The invitation waits in
  // m_world until push 528 delivers it to the invited player.
  const Invitation invitation{me.clan->id, m_world.nextId++, target->id, me.player->id};
  m_world.invitations.push_back(invitation);
  Note("528 for player %u waits until he logs in (echo %u)", target->id, invitation.echo);
  Send(527, kCodeOk);
  return true;
}

bool ClanServer::OnInvitationAnswer(WireReader& in) {
  const uint8_t accept = in.U8();
  const uint32_t clanId = in.U32();
  const uint32_t echo = in.U32();
  if (!in.ok() || accept > 1) return false;
  Me me = Current();
  auto& list = m_world.invitations;
  // Clan, echo and invited player must all match, so a player cannot answer an invitation meant
  // for someone else. Without a current player nothing matches and the request is refused.
  auto it = std::find_if(list.begin(), list.end(), [&](const Invitation& i) {
    return me.player && i.clanId == clanId && i.echo == echo && i.inviteeId == me.player->id;
  });
  if (it == list.end()) {
    Refuse(520, kCodeBadTarget, "no such invitation for the player");
    return true;
  }
  // Used up before the remaining checks: even an acceptance refused below, say because the clan is
  // gone, cannot be repeated.
  list.erase(it);
  if (!accept) {
    Send(520, kCodeOk);
    return true;
  }
  Clan* clan = m_world.FindClan(clanId);
  if (!clan) {
    Refuse(520, kCodeBadTarget, "the inviting clan is gone");
    return true;
  }
  // Checked again here, because the player may have joined or founded a clan since the invitation
  // was made.
  if (me.clan || m_world.FoundingByFounder(me.player->id)) {
    Refuse(520, kCodeConflict, "the player has a clan or founds one");
    return true;
  }
  DropSupport(m_world, me.player->id);
  m_world.Join(*clan, *me.player);
  const uint32_t playerId = me.player->id;
  // With a clan joined, the player's other invitations are pointless; left in the list, push 528
  // would still deliver them.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [playerId](const Invitation& i) { return i.inviteeId == playerId; }),
             list.end());
  Send(520, kCodeOk);
  // Encoded after Join, so that the character's data shows the new clan.
  SendCharacter(ActorKeyOf(playerId), 1047, EncodeCharacterClan(m_world, *me.player));
  IdentityChanged();
  return true;
}

// Answers for established clans first, then for those being founded, in the same reply format, so
// the requester need not know which kind the id belongs to.
bool ClanServer::OnIntroduction(WireReader& in) {
  const uint32_t clanId = in.U32();
  if (!in.ok()) return false;
  if (const Clan* clan = m_world.FindClan(clanId)) {
    Send(529, kCodeOk, EncodeIntroduction(clan->iconIndex, clan->name, clan->introduction));
  } else if (const FoundingClan* f = m_world.FindFounding(clanId)) {
    Send(529, kCodeOk, EncodeIntroduction(f->iconIndex, f->name, f->introduction));
  } else {
    Refuse(529, kCodeBadTarget, "no such clan");
  }
  return true;
}

}  // namespace sandbox
