/*
 * Receives the module's request frames, runs the matching handler on the simulated world and
 * delivers the answers. OnFrame checks a frame against the rule table before a handler sees its
 * payload, and handlers work for the player last chosen with ActAs, whom they get through Current.
 * What they send passes through Emit, which hands it to a sink at once or, in queued mode, keeps
 * it until DeliverQueued. Requests, drops, refusals and sent messages each leave a line in the
 * transcript.
 */
#include "sandbox/server/ClanServer.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "sandbox/server/ServerMessages.h"

namespace sandbox {

// Names must match exactly, including case; an unknown one gives nullopt and no default role.
std::optional<Role> RoleFromName(std::string_view name) {
  static const std::pair<std::string_view, Role> kNames[] = {
      {"leader", Role::kLeader}, {"vice", Role::kViceLeader},   {"member", Role::kMember},
      {"noclan", Role::kNoClan}, {"founding", Role::kFounding}, {"otherleader", Role::kOtherLeader},
  };
  for (const auto& [text, role] : kNames) {
    if (text == name) return role;
  }
  return std::nullopt;
}

ClanServer::ClanServer() : ClanServer(MakeDefaultWorld()) {}

ClanServer::ClanServer(ClanWorld world) : m_world(std::move(world)) {}

// Every request the module sends, with its payload size. Ids not listed (and listed ids with the
// other message class) are not requests of the module.
const ClanServer::RequestRule* ClanServer::FindRule(uint16_t messageClass, uint16_t messageId) {
  // Each rule holds message class, id, payload size and handler. The size leaves out the 4 header
  // bytes, so request 1057 with size 1 is a frame of 5 bytes. With kVariableSize the handler
  // itself has to reject a bad length.
  static const RequestRule kRules[] = {
      {10, 515, 162, &ClanServer::OnFoundClan},
      {10, 516, 1, &ClanServer::OnFoundingList},
      {10, 518, 4, &ClanServer::OnSupport},
      {10, 520, 9, &ClanServer::OnInvitationAnswer},
      {10, 527, 36, &ClanServer::OnInvite},
      {10, 529, 4, &ClanServer::OnIntroduction},
      {10, 536, 1, &ClanServer::OnStartFounding},
      {10, 1033, 1, &ClanServer::OnMemberList},
      {10, 1034, kVariableSize, &ClanServer::OnRightsChange},
      {10, 1035, 1, &ClanServer::OnClanRecord},
      {10, 1036, 4, &ClanServer::OnExpel},
      {10, 1037, 1, &ClanServer::OnQuit},
      {10, 1038, 4, &ClanServer::OnHandOver},
      {10, 1042, 1, &ClanServer::OnPermission},
      {10, 1043, kVariableSize, &ClanServer::OnDeclaration},
      {10, 1044, kVariableSize, &ClanServer::OnDailyInfo},
      {10, 1057, 1, &ClanServer::OnWarehouseLog},
      {10, 1059, 1, &ClanServer::OnBattleList},
      {10, 1062, 4, &ClanServer::OnBattleAnswer},
      {10, 1071, 1, &ClanServer::OnUnionList},
      {10, 1087, 13, &ClanServer::OnAppoint},
      {10, 1094, 36, &ClanServer::OnRenameTitle},
      {10, 2098, 55, &ClanServer::OnApplicationAnswer},
      {10, 2109, 138, &ClanServer::OnUnionInvitationAnswer},
      {10, 2112, 1, &ClanServer::OnUnionInfo},
      {11, 2096, 32, &ClanServer::OnFoundUnion},
  };
  for (const RequestRule& rule : kRules) {
    if (rule.messageClass == messageClass && rule.messageId == messageId) return &rule;
  }
  return nullptr;
}

// True means the request was answered or handled, a refusal included; false means the frame was
// dropped, with the reason in the transcript.
bool ClanServer::OnFrame(const void* data, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  WireReader header(bytes, length);
  const uint16_t messageClass = header.U16();
  const uint16_t messageId = header.U16();
  if (!header.ok()) {
    Note("drop: frame of %zu bytes is shorter than its header", bytes ? length : 0);
    return false;
  }
  // Must stay below the header check: length is unsigned, so a frame of 3 bytes would wrap round
  // to a huge payload.
  const size_t payloadLength = length - 4;
  const RequestRule* rule = FindRule(messageClass, messageId);
  if (!rule) {
    Note("drop %u/%u: no such request (%zu bytes)", messageClass, messageId, payloadLength);
    return false;
  }
  if (rule->size != kVariableSize && payloadLength != static_cast<size_t>(rule->size)) {
    Note("drop %u/%u: payload of %zu bytes has the wrong size", messageClass, messageId,
         payloadLength);
    return false;
  }
  Note("recv %u/%u (%zu bytes)", messageClass, messageId, payloadLength);
  // Asked after the id and size checks, so unknown or wrongly sized frames are still dropped. A
  // nonzero code answers in place of the handler, which leaves the world unchanged.
  if (const uint16_t code = m_refusal ? m_refusal(messageClass, messageId) : 0) {
    Refuse(messageId, code, "refused at random");
    return true;
  }
  WireReader in(bytes + 4, payloadLength);
  // in.ok() is looked at after the handler has run, so a handler that changes the world should
  // check it first, as OnBattleAnswer does.
  if (!(this->*rule->handler)(in) || !in.ok()) {
    Note("drop %u/%u: malformed payload (%zu bytes)", messageClass, messageId, payloadLength);
    return false;
  }
  return true;
}

// An unknown id changes nothing and returns false. IdentityChanged has to come after m_actingId is
// set, because it reports what Acting finds through that id.
bool ClanServer::ActAs(uint32_t playerId) {
  Player* player = m_world.FindPlayer(playerId);
  if (!player) return false;
  m_actingId = playerId;
  player->online = true;
  Note("act as player %u", playerId);
  IdentityChanged();
  return true;
}

// Each role stands for a fixed player, so this fails if the world in use does not contain that
// player.
bool ClanServer::ActAs(Role role) {
  switch (role) {
    case Role::kLeader:
      return ActAs(kHomeLeaderId);
    case Role::kViceLeader:
      return ActAs(kHomeViceId);
    case Role::kMember:
      return ActAs(kHomePlainMemberId);
    case Role::kNoClan:
      return ActAs(kNoClanPlayerId);
    case Role::kFounding:
      return ActAs(kFounderId);
    case Role::kOtherLeader:
      return ActAs(kRivalLeaderId);
  }
  return false;
}

Identity ClanServer::Acting() const {
  Identity identity;
  const Player* player = m_world.FindPlayer(m_actingId);
  if (!player) return identity;
  identity.playerId = player->id;
  identity.name = player->name;
  identity.clanId = player->clanId;
  // A founder is in no clan yet, so the clan id is 0 and the id of the clan being founded is
  // reported instead. Without one it stays 0.
  if (!identity.clanId) {
    for (const FoundingClan& f : m_world.founding) {
      if (f.founderId == player->id) identity.clanId = f.id;
    }
  }
  return identity;
}

// Clan is looked up through the player, so a non-null clan implies a non-null player and handlers
// need to test the clan alone.
ClanServer::Me ClanServer::Current() {
  Player* player = m_world.FindPlayer(m_actingId);
  return {player, player ? m_world.FindClan(player->clanId) : nullptr};
}

// Sends the refusal itself, so a caller that gets false must not answer again.
bool ClanServer::InClan(const Me& me, uint16_t messageId) {
  if (me.clan) return true;
  Refuse(messageId, kCodeNoClan, "the player has no clan");
  return false;
}

void ClanServer::Emit(Destination to, ActorKey actor, Block block) {
  if (m_queued) {
    m_outbox.push_back({to, actor, std::move(block)});
  } else {
    Hand(to, actor, std::move(block));
  }
}

// A block for which no sink is set is discarded without a note.
void ClanServer::Hand(Destination to, ActorKey actor, Block block) {
  if (to == Destination::kCharacter) {
    if (m_characterSink) m_characterSink(actor, std::move(block));
  } else if (m_blockSink) {
    m_blockSink(std::move(block));
  }
}

size_t ClanServer::DeliverQueued() {
  // A sink may send the next frame at once; its answers join the outbox behind these.
  std::vector<Outgoing> waiting;
  // The swap keeps the loop on a vector of its own; appending to m_outbox while walking it could
  // move its elements.
  waiting.swap(m_outbox);
  for (Outgoing& out : waiting) Hand(out.to, out.actor, std::move(out.block));
  // Counts the blocks of this round, not the answers that joined the outbox meanwhile; those wait
  // for the next call.
  return waiting.size();
}

void ClanServer::Send(uint16_t messageId, uint16_t code, const Block& payload) {
  Note("send %u code %u (%zu bytes)", messageId, code, payload.size());
  Emit(Destination::kModule, {}, MakeBlock(messageId, code, payload));
}

void ClanServer::SendCharacter(ActorKey actor, uint16_t messageId, const Block& payload) {
  Note("character data %u for actor %u:%u (%zu bytes)", messageId, actor.a, actor.b,
       payload.size());
  WireWriter w;
  // Character data starts with the message id alone, without the result code that MakeBlock is
  // given for the module's blocks.
  w.U16(messageId);
  Block block = w.Take();
  block.insert(block.end(), payload.begin(), payload.end());
  Emit(Destination::kCharacter, actor, std::move(block));
}

// The reason goes to the transcript; the module receives the code with an empty payload.
void ClanServer::Refuse(uint16_t messageId, uint16_t code, const char* why) {
  Note("refuse %u code %u: %s", messageId, code, why);
  Emit(Destination::kModule, {}, MakeBlock(messageId, code, {}));
}

void ClanServer::Note(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  // Writes at most 255 characters and the terminator, so a longer note is cut and not overrun.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  m_transcript.push_back(line);
}

void ClanServer::IdentityChanged() {
  if (m_identitySink) m_identitySink(Acting());
}

void ClanServer::SendMemberList(const Clan& clan) {
  // The list may be encoded as several messages, each sent as a 1033 of its own in the order
  // given.
  for (const Block& message : EncodeMemberList(m_world, clan)) Send(1033, kCodeOk, message);
}

void ClanServer::SendClanRecord(const Clan& clan) {
  Send(1035, kCodeOk, EncodeClanRecord(m_world, clan));
}

void ClanServer::SendFoundingList(uint32_t key) {
  Send(516, kCodeOk, EncodeFoundingList(m_world, key));
}

void ClanServer::SendBattleList(const Clan& clan) {
  Send(1059, kCodeOk, EncodeBattleList(m_world, m_world.BattleOf(clan.id), clan.id));
}

void ClanServer::SendUnionList() { Send(1071, kCodeOk, EncodeUnionList(m_world)); }

}  // namespace sandbox
