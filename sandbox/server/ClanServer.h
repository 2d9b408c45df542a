// The simulated clan server behind the sandbox's network connection.
//
// Map of the class:
//   OnFrame          one outbound frame of the module, [class u16][id u16][payload]: looked up in
//                    the request table (ClanServer.cpp), its length checked, handed to its handler.
//                    A frame that cannot be decoded is written to the transcript and ignored.
//   handlers         one file per group: MemberHandlers (list, record, rights, expel, quit,
//                    leadership, appointments, titles, texts), FoundingHandlers (clans being
//                    founded, founding, invitations, introductions), ActivityHandlers (warehouse
//                    log, clan battles), UnionHandlers (union list, founding a union, alliance
//                    answers, union information). Each checks the rules for the acting player,
//                    changes the world, answers, and sends the refreshed data the module would
//                    otherwise miss.
//   Push*            messages the server sends on its own (Pushes.cpp).
//   ActAs            who is logged in: any player of the world, or one of the roles.
//
// Answers are inbound blocks [id u16][code u16][payload] for the block sink; data for a character
// (1047, 2092, 2104) goes to the character sink as [id u16][payload] with the key of the
// character's actor. Both are handed over at once, inside OnFrame, unless queued delivery is on:
// then they wait, in order, for DeliverQueued (the host's next tick, as a network would).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/server/ClanWorld.h"
#include "sandbox/server/Wire.h"

namespace sandbox {

// Result codes of the server's answers (0 success; 1 is the founding answer of 1033).
enum ResultCode : uint16_t {
  kCodeOk = 0,
  kCodeFounding = 1,      // 1033: the player's clan is being founded (payload: the byte 100)
  kCodeNoClan = 2,        // the player has no clan
  kCodeNoRight = 3,       // the rights mask lacks the bit the request needs
  kCodeLeaderOnly = 4,    // only the leader (or the leader of the right clan) may do it
  kCodeBadTarget = 5,     // no such member, clan, invitation or message, or not a fitting one
  kCodePositionRule = 6,  // the position chart does not allow it
  kCodeShortfall = 7,     // not enough funds, contribution or supporters
  kCodeConflict = 8,      // already a member, name taken, position full, already in a union
  kCodeBadName = 9,       // empty name
  kCodeNoUnion = 10,      // the player's clan is in no union
};

enum class Role { kLeader, kViceLeader, kMember, kNoClan, kFounding, kOtherLeader };
// "leader", "vice", "member", "noclan", "founding", "otherleader".
std::optional<Role> RoleFromName(std::string_view name);

// The key through which the host finds a character in its scene.
struct ActorKey {
  uint32_t a = 0;
  uint32_t b = 0;
};

// What the host's player object must say about the logged-in player.
struct Identity {
  uint32_t playerId = 0;
  std::string name;     // GBK
  uint32_t clanId = 0;  // his clan, or the clan he is founding; 0 none
};

class ClanServer {
 public:
  using BlockSink = std::function<void(Block)>;
  using CharacterSink = std::function<void(ActorKey, Block)>;
  using IdentitySink = std::function<void(const Identity&)>;

  ClanServer();
  explicit ClanServer(ClanWorld world);

  void SetBlockSink(BlockSink sink) { m_blockSink = std::move(sink); }
  void SetCharacterSink(CharacterSink sink) { m_characterSink = std::move(sink); }
  // Told whenever the acting player's clan changes (join, quit, founding).
  void SetIdentitySink(IdentitySink sink) { m_identitySink = std::move(sink); }

  // A server that refuses at random: asked with every request it decoded, before its handler; a
  // nonzero answer refuses the request with that result code and changes nothing.
  using Refusal = std::function<uint16_t(uint16_t messageClass, uint16_t messageId)>;
  void SetRefusal(Refusal refusal) { m_refusal = std::move(refusal); }

  // Off by default. While on, answers and pushes wait for DeliverQueued.
  void SetQueuedDelivery(bool queued) { m_queued = queued; }
  // Hands every waiting block to its sink, oldest first; blocks sent meanwhile wait for the next
  // call. Answers how many were delivered.
  size_t DeliverQueued();

  // One frame as the module sent it. True when it was decoded and handled (answered or refused).
  bool OnFrame(const void* data, size_t length);

  // Logs in as a player of the world (who is then online). False for an unknown id.
  bool ActAs(uint32_t playerId);
  bool ActAs(Role role);
  Identity Acting() const;
  // The key of a player's character: (player id, 0).
  static ActorKey ActorKeyOf(uint32_t playerId) { return {playerId, 0}; }

  // Server-initiated messages by id, with the default content for the acting player:
  // 528 the oldest invitation waiting for him (else a new one from the rival clan), 1062 the next
  // battle notice, 2097 an application to his union, 2108 an invitation of his clan into a union,
  // 1047 / 2092 / 2104 his character's clan and union data, 1061 a key for his character,
  // 1051 "clan data void", 514 and 2096 the prompts that open the founding dialogs, 1031 founding
  // ended. False for other ids or when the world holds nothing to send.
  bool Push(uint16_t messageId);
  bool PushInvitation(uint32_t clanId, uint32_t inviterId);
  bool PushCharacterData(uint16_t messageId, uint32_t playerId, ActorKey actor);
  bool PushKeyData(ActorKey actor, uint8_t flag, uint32_t key);
  // Something moves in the acting player's clan warehouse: a member, in turn, deposits or takes
  // money or an item, and the log comes again (1057). *mover: his name (GBK). False when the
  // player has no clan.
  bool PushWarehouseChange(std::string* mover);
  // The acting player's clan data as the server has it now, as it sends it after a change: 1035
  // the record, 1033 the member list whole. False for other ids or when the player has no clan.
  bool PushClanData(uint16_t messageId);
  // Any block, for scenarios that show how the module takes a bad one.
  void PushRaw(uint16_t messageId, uint16_t code, const Block& payload);

  const ClanWorld& World() const { return m_world; }
  ClanWorld& MutableWorld() { return m_world; }
  // Alliance messages sent and not yet answered.
  const std::vector<AllianceMessage>& PendingAlliance() const { return m_alliance; }

  // One line per frame received, answer sent, refusal and dropped frame.
  const std::vector<std::string>& Transcript() const { return m_transcript; }
  void ClearTranscript() { m_transcript.clear(); }

 private:
  // The acting player and his clan (either may be null).
  struct Me {
    Player* player;
    Clan* clan;
  };
  // A handler answers false when the payload is malformed (nothing was changed then).
  using Handler = bool (ClanServer::*)(WireReader&);
  struct RequestRule {
    uint16_t messageClass;
    uint16_t messageId;
    int size;  // exact payload size, or kVariableSize
    Handler handler;
  };
  static constexpr int kVariableSize = -1;
  static const RequestRule* FindRule(uint16_t messageClass, uint16_t messageId);

  Me Current();
  // True when the acting player has a clan; otherwise refuses the request with kCodeNoClan.
  bool InClan(const Me& me, uint16_t messageId);
  // Where a block goes: the module's message service or a character.
  enum class Destination { kModule, kCharacter };
  // Everything leaves through Emit: at once or into the outbox.
  void Emit(Destination to, ActorKey actor, Block block);
  void Hand(Destination to, ActorKey actor, Block block);  // to the sink, now
  void Send(uint16_t messageId, uint16_t code, const Block& payload = {});
  void SendCharacter(ActorKey actor, uint16_t messageId, const Block& payload);
  // Answers with a non-zero code and notes why.
  void Refuse(uint16_t messageId, uint16_t code, const char* why);
  // One transcript line (ASCII: ids, codes and sizes, no names).
#ifdef __MINGW32__
  // MinGW's "printf" is msvcrt's (no %zu); its C99 printf is "gnu_printf".
  void Note(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));
#else
  void Note(const char* format, ...) __attribute__((format(printf, 2, 3)));
#endif
  void IdentityChanged();

  void SendMemberList(const Clan& clan);
  void SendClanRecord(const Clan& clan);
  void SendFoundingList(uint32_t key);
  void SendBattleList(const Clan& clan);
  void SendUnionList();

  // MemberHandlers.cpp
  bool OnMemberList(WireReader& in);    // 1033
  bool OnRightsChange(WireReader& in);  // 1034
  bool OnClanRecord(WireReader& in);    // 1035
  bool OnExpel(WireReader& in);         // 1036
  bool OnQuit(WireReader& in);          // 1037
  bool OnHandOver(WireReader& in);      // 1038
  bool OnPermission(WireReader& in);    // 1042
  bool OnDeclaration(WireReader& in);   // 1043
  bool OnDailyInfo(WireReader& in);     // 1044
  bool OnAppoint(WireReader& in);       // 1087
  bool OnRenameTitle(WireReader& in);   // 1094
  bool OnClanText(uint16_t messageId, WireReader& in);
  // FoundingHandlers.cpp
  bool OnFoundClan(WireReader& in);         // 515
  bool OnFoundingList(WireReader& in);      // 516
  bool OnSupport(WireReader& in);           // 518
  bool OnInvitationAnswer(WireReader& in);  // 520
  bool OnInvite(WireReader& in);            // 527
  bool OnIntroduction(WireReader& in);      // 529
  bool OnStartFounding(WireReader& in);     // 536
  // ActivityHandlers.cpp
  bool OnWarehouseLog(WireReader& in);  // 1057
  bool OnBattleList(WireReader& in);    // 1059
  bool OnBattleAnswer(WireReader& in);  // 1062
  // UnionHandlers.cpp
  bool OnUnionList(WireReader& in);              // 1071
  bool OnFoundUnion(WireReader& in);             // 2096, class 11
  bool OnApplicationAnswer(WireReader& in);      // 2098
  bool OnUnionInvitationAnswer(WireReader& in);  // 2109
  bool OnUnionInfo(WireReader& in);              // 2112

  ClanWorld m_world;
  Refusal m_refusal;
  uint32_t m_actingId = 0;
  uint8_t m_lastFoundingMode = 0;  // list mode of the player's last 516 request
  size_t m_nextNotice = 0;         // battle notice pushed next
  uint32_t m_nextToken = 7;        // token of the next battle notice
  std::vector<std::pair<uint32_t, uint32_t>> m_tokens;  // token -> battle id, until answered
  std::vector<AllianceMessage> m_alliance;
  std::vector<std::string> m_transcript;
  struct Outgoing {
    Destination to;
    ActorKey actor;
    Block block;
  };
  bool m_queued = false;
  std::vector<Outgoing> m_outbox;
  BlockSink m_blockSink;
  CharacterSink m_characterSink;
  IdentitySink m_identitySink;
};

}  // namespace sandbox
