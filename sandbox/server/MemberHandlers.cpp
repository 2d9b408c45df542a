// Requests about the clan's members and record: the member list and the record, rights, expelling,
// quitting, handing over the leadership, appointments, position titles and the clan's texts.
//
// After a change the server sends what the module's copy now lacks: a new record (1035) when a
// count, the leader, a title or a text changed, then the new member list (1033) when members,
// positions or rights changed. The record goes first: the list's completion recounts what the
// record's arrival clears.
#include <algorithm>

#include "sandbox/server/ClanServer.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/server/ServerRules.h"

namespace sandbox {

namespace {
// The one-byte "already held" flag of the cached requests.
bool HeldFlagOk(uint8_t held) { return held <= 1; }

// The payload of the expelling and handover replies, which name the member concerned.
Block IdPayload(uint32_t id) {
  WireWriter w;
  w.U32(id);
  return w.Take();
}
}  // namespace

// The flag is checked for form only: a requester who already holds the list is sent it in full all
// the same.
bool ClanServer::OnMemberList(WireReader& in) {
  if (!HeldFlagOk(in.U8())) return false;
  Me me = Current();
  // A founder has no clan yet and would fail the InClan check below, so he is answered first, with
  // a code of his own.
  if (!me.clan && me.player && m_world.FoundingByFounder(me.player->id)) {
    Send(1033, kCodeFounding, Block{100});
    return true;
  }
  if (InClan(me, 1033)) SendMemberList(*me.clan);
  return true;
}

bool ClanServer::OnClanRecord(WireReader& in) {
  if (!HeldFlagOk(in.U8())) return false;
  Me me = Current();
  if (InClan(me, 1035)) SendClanRecord(*me.clan);
  return true;
}

// Works in two passes, first checking every entry and then applying them, so one bad entry refuses
// the whole request and leaves no rights half changed.
bool ClanServer::OnRightsChange(WireReader& in) {
  const uint32_t count = in.U32();
  // Each change takes eight bytes, so three need exactly 24. The product is formed in 64 bits
  // because a count of 0x20000000 would wrap to 0 in 32. The check also keeps a forged count from
  // sizing the vector below.
  if (!in.ok() || in.remaining() != static_cast<uint64_t>(count) * 8) return false;
  std::vector<std::pair<uint32_t, uint32_t>> changes(count);
  for (auto& [id, mask] : changes) {
    id = in.U32();
    mask = in.U32();
  }
  Me me = Current();
  if (!InClan(me, 1034)) return true;
  const int mine = ChartPosition(*me.clan, *me.player);
  if (mine != kPositionLeader && mine != kPositionVice) {
    Refuse(1034, kCodeNoRight, "only the leader and the vice leaders change rights");
    return true;
  }
  for (const auto& [id, mask] : changes) {
    const Player* target = m_world.FindPlayer(id);
    if (!target || target->clanId != me.clan->id) {
      Refuse(1034, kCodeBadTarget, "a changed member is not in the clan");
      return true;
    }
    const int theirs = ChartPosition(*me.clan, *target);
    if (theirs == kPositionLeader || theirs == kPositionVice) {
      Refuse(1034, kCodePositionRule, "the rights of the leader and vice leaders are fixed");
      return true;
    }
  }
  for (const auto& [id, mask] : changes) {
    // Needs no null check, as the first pass found every id. If an id is listed twice, its last
    // mask stands.
    Player* target = m_world.FindPlayer(id);
    // Only the five rights bits are the requester's to change; the rest stay the server's.
    target->rights = (target->rights & ~kRightsAll) | (mask & kRightsAll);
  }
  Send(1034, kCodeOk);
  SendMemberList(*me.clan);
  return true;
}

// Having the right is not enough: the target's position decides as well. The leader and the vice
// leaders cannot be expelled at all.
bool ClanServer::OnExpel(WireReader& in) {
  const uint32_t targetId = in.U32();
  if (!in.ok()) return false;
  Me me = Current();
  if (!InClan(me, 1036)) return true;
  Clan& clan = *me.clan;
  if (!HasRight(clan, *me.player, kRightExpel)) {
    Refuse(1036, kCodeNoRight, "expelling needs the expel right");
    return true;
  }
  Player* target = m_world.FindPlayer(targetId);
  if (!target || target->clanId != clan.id || target == me.player) {
    Refuse(1036, kCodeBadTarget, "the target is not another member of the clan");
    return true;
  }
  const int theirs = ChartPosition(clan, *target);
  // A member without a position can be expelled by anyone with the right; for one who holds a
  // position, CanManage must also allow it.
  if (theirs == kPositionLeader || theirs == kPositionVice ||
      (theirs != kPositionNone && !CanManage(ChartPosition(clan, *me.player), theirs))) {
    Refuse(1036, kCodePositionRule, "the target holds a position the player does not manage");
    return true;
  }
  m_world.Leave(*target);
  // The expelled player's own message is only noted here. What is sent goes to the acting player.
  Note("player %u expelled (1051 goes to him)", targetId);
  Send(1036, kCodeOk, IdPayload(targetId));
  SendClanRecord(clan);
  SendMemberList(clan);
  return true;
}

// Both modes leave the clan; only mode 1 lets the player carry part of his activity away.
bool ClanServer::OnQuit(WireReader& in) {
  const uint8_t mode = in.U8();
  if (mode != 1 && mode != 2) return false;
  Me me = Current();
  if (!InClan(me, 1037)) return true;
  Player& player = *me.player;
  // Keeps leaderId from naming someone who is no longer a member.
  if (me.clan->leaderId == player.id) {
    Refuse(1037, kCodePositionRule, "the leader hands over the leadership before he quits");
    return true;
  }
  int32_t carried = 0;
  if (mode == 1) {
    const PositionRule* rule = FindPositionRule(me.clan->clanKey, player.position);
    const int64_t percent = rule ? rule->takeAwayPercent : 0;
    // Multiplies in 64 bits, since activity times percent can exceed 32, and divides last so that
    // small values survive. The fraction is dropped: 95 at 50 percent gives 47. Without a rule for
    // the position the result is 0.
    carried = static_cast<int32_t>(static_cast<int64_t>(player.activity) * percent / 100);
  }
  m_world.Leave(player);
  // Worked out before Leave, from the position held as a member, and stored after it, so that
  // Leave cannot overwrite the value.
  player.carriedActivity = carried;
  Note("player %u quit, carrying %d activity", player.id, carried);
  Send(1037, kCodeOk);
  Send(1051, kCodeOk);
  IdentityChanged();
  return true;
}

bool ClanServer::OnHandOver(WireReader& in) {
  const uint32_t targetId = in.U32();
  if (!in.ok()) return false;
  Me me = Current();
  if (!InClan(me, 1038)) return true;
  Clan& clan = *me.clan;
  if (clan.leaderId != me.player->id) {
    Refuse(1038, kCodeLeaderOnly, "only the leader hands over the leadership");
    return true;
  }
  Player* target = m_world.FindPlayer(targetId);
  // Beyond being another member, the new leader must be online at this moment.
  if (!target || target->clanId != clan.id || target == me.player || !target->online) {
    Refuse(1038, kCodeBadTarget, "the new leader must be another member, online");
    return true;
  }
  // The clan's leaderId and both players' positions change together, as later checks read one or
  // the other. The old leader drops to no position rather than to vice leader.
  clan.leaderId = target->id;
  target->position = kPositionLeader;
  target->rights |= kRightsAll;
  me.player->position = kPositionNone;
  // Clears only the bits of kRightsAll; other bits in the mask are kept, as in OnRightsChange.
  me.player->rights &= ~kRightsAll;
  Send(1038, kCodeOk, IdPayload(targetId));
  SendClanRecord(clan);
  SendMemberList(clan);
  return true;
}

// Only answers whether the player may act and changes nothing. OnInvite and OnClanText test the
// same rights again when the real request arrives.
bool ClanServer::OnPermission(WireReader& in) {
  const uint8_t purpose = in.U8();
  if (purpose != 0 && purpose != 2) return false;
  Me me = Current();
  if (!InClan(me, 1042)) return true;
  const uint32_t right = purpose == 0 ? kRightInvite : kRightEditTexts;
  if (HasRight(*me.clan, *me.player, right)) {
    Send(1042, kCodeOk);
  } else {
    Refuse(1042, kCodeNoRight,
           purpose == 0 ? "inviting needs the invite right" : "editing needs the text right");
  }
  return true;
}

bool ClanServer::OnDeclaration(WireReader& in) { return OnClanText(1043, in); }
bool ClanServer::OnDailyInfo(WireReader& in) { return OnClanText(1044, in); }

// Shared by both texts: messageId selects the field and is also the number of the reply.
bool ClanServer::OnClanText(uint16_t messageId, WireReader& in) {
  // The text has no length of its own but runs to the end of the message, so its size is checked
  // before it is read.
  if (in.remaining() > kMaxClanText) return false;
  const std::string text = in.RestAsText();
  Me me = Current();
  if (!InClan(me, messageId)) return true;
  if (!HasRight(*me.clan, *me.player, kRightEditTexts)) {
    Refuse(messageId, kCodeNoRight, "editing needs the text right");
    return true;
  }
  (messageId == 1043 ? me.clan->declaration : me.clan->dailyInfo) = text;
  Send(messageId, kCodeOk);
  SendClanRecord(*me.clan);
  return true;
}

bool ClanServer::OnAppoint(WireReader& in) {
  const uint32_t targetId = in.U32();
  const uint32_t code = in.U32();
  in.Zeros(5);
  if (!in.ok()) return false;
  Me me = Current();
  if (!InClan(me, 1087)) return true;
  Clan& clan = *me.clan;
  Player* target = m_world.FindPlayer(targetId);
  if (!target || target->clanId != clan.id || target == me.player) {
    Refuse(1087, kCodeBadTarget, "the target is not another member of the clan");
    return true;
  }
  // The range test comes first, so the cast to int never sees a large code; 0xFFFFFFFF would
  // otherwise turn into -1.
  if (code > kPositionLast || !MayAppoint(ChartPosition(clan, *me.player),
                                          ChartPosition(clan, *target), static_cast<int>(code))) {
    Refuse(1087, kCodePositionRule, "the position chart does not allow it");
    return true;
  }
  // Taking a position away skips this block, so it costs nothing and needs no free place.
  if (code != kPositionNone) {
    const int capacity = PositionCapacity(static_cast<int>(code));
    const auto holders =
        std::count_if(clan.memberIds.begin(), clan.memberIds.end(), [&](uint32_t id) {
          const Player* p = m_world.FindPlayer(id);
          return p && p->position == code;
        });
    // A capacity of 0 or less means no limit. With a capacity of 3, a third holder is accepted and
    // a fourth refused.
    if (capacity > 0 && holders >= capacity) {
      Refuse(1087, kCodeConflict, "the position is taken");
      return true;
    }
    const PositionRule* rule = FindPositionRule(clan.clanKey, static_cast<int>(code));
    if (!rule) {
      Refuse(1087, kCodePositionRule, "the clan has no rule for the position");
      return true;
    }
    if (target->activity < rule->requiredContribution || clan.funds < rule->fundCost) {
      Refuse(1087, kCodeShortfall, "the contribution or the clan's funds are too low");
      return true;
    }
    // Charged last, after every check has passed, so a refused appointment costs the clan nothing.
    clan.funds -= rule->fundCost;
  }
  target->position = static_cast<uint8_t>(code);
  Send(1087, kCodeOk);
  SendMemberList(clan);
  return true;
}

bool ClanServer::OnRenameTitle(WireReader& in) {
  const uint32_t action = in.U32();
  const std::string title = in.Text(32);
  if (!in.ok()) return false;
  Me me = Current();
  if (!InClan(me, 1094)) return true;
  if (me.clan->leaderId != me.player->id) {
    Refuse(1094, kCodeLeaderOnly, "only the leader renames positions");
    return true;
  }
  // Actions count from 1, so action 4 writes customTitles[3]. Refusing 0 also keeps the
  // subtraction below from wrapping round.
  if (action < 1 || action > me.clan->customTitles.size()) {
    Refuse(1094, kCodeBadTarget, "no such named position");
    return true;
  }
  me.clan->customTitles[action - 1] = title;
  Send(1094, kCodeOk);
  SendClanRecord(*me.clan);
  return true;
}

}  // namespace sandbox
