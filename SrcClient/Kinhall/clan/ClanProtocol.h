// The clan protocol's vocabulary: message ids and classes, the rights bits, the request values
// windows pass, and what the controller hands a window with each message it notifies.
//
// Every message id of the module is named here; no other file of the module writes one as a
// number. A request and its answer share the id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "SrcClient/Kinhall/clan/ClanData.h"

// Message classes of outgoing frames.
enum ClanMsgClass : uint16_t {
  kMsgClassClan = 10,
  kMsgClassUnion = 11,
};

enum ClanMsgId : uint16_t {
  kMsgFoundingAccepted = 514,            // in: the create-clan dialog may open
  kMsgFoundClan = 515,                   // out: name, icon and introduction of a new clan
  kMsgFoundingList = 516,                // out / in: the clans being founded
  kMsgSupport = 518,                     // out: support a clan being founded
  kMsgInvitationAnswer = 520,            // out: accept or refuse an invitation; in: acknowledged
  kMsgInvite = 527,                      // out: invite a player
  kMsgInvitation = 528,                  // in: an invitation for the player (72 bytes)
  kMsgClanIntro = 529,                   // out / in: a clan's introduction
  kMsgFoundOwnClan = 536,                // out: found the clan once it has its supporters
  kMsgFoundingEnded = 1031,              // in
  kMsgMemberList = 1033,                 // out / in: the member list with the clan header
  kMsgMemberRights = 1034,               // out: rights changes
  kMsgClanRecord = 1035,                 // out / in
  kMsgExpel = 1036,                      // out
  kMsgQuit = 1037,                       // out
  kMsgHandOver = 1038,                   // out: hand the leadership over
  kMsgPermission = 1042,                 // out / in: may the player invite (0) or edit a text (2)?
  kMsgEditDeclaration = 1043,            // out
  kMsgEditDaily = 1044,                  // out
  kMsgCharacterClan = 1047,              // in, to a character's clan part
  kMsgClanVoid = 1051,                   // in: the player's clan data is void
  kMsgWarehouseLog = 1057,               // out / in
  kMsgBattleList = 1059,                 // out / in
  kMsgKeyData = 1061,                    // in: data for a character's clan part
  kMsgBattleNotice = 1062,               // in: a clan battle notice; out: its answer
  kMsgUnionList = 1071,                  // out / in
  kMsgAppoint = 1087,                    // out: appoint or dismiss
  kMsgRenameTitle = 1094,                // out: rename a position title
  kMsgCharacterUnion = 2092,             // in, to a character's clan part
  kMsgFoundUnion = 2096,                 // out (class 11) / in
  kMsgAllianceApplication = 2097,        // in
  kMsgAllianceApplicationAnswer = 2098,  // out
  kMsgCharacterUnionByte = 2104,         // in, to a character's clan part
  kMsgAllianceInvitation = 2108,         // in
  kMsgAllianceInvitationAnswer = 2109,   // out
  kMsgUnionInfo = 2112,                  // out / in: for another game module
};

// The messages the controller posts to come back later as host event 3; only these are taken
// from an event 3 block.
constexpr bool IsDeferredMessage(uint16_t id) {
  return id == kMsgInvitation || id == kMsgAllianceApplication || id == kMsgAllianceInvitation;
}

// Rights mask bits of a member entry.
enum ClanRight : int {
  kRightInvite = 0,
  kRightExpel = 1,
  kRightEditTexts = 2,
  kRightWarehouseLog = 3,
  kRightWarehouseLogAlt = 4,  // either warehouse bit shows the log
};

constexpr bool HasRight(uint32_t mask, int right) {
  return right >= 0 && right < 32 && ((mask >> right) & 1u) != 0;
}

// The values windows pass with some requests.
enum : uintptr_t {
  kPermissionToInvite = 0,  // Request(kMsgPermission, ...)
  kPermissionToEdit = 2,
  kQuitTakeActivity = 1,  // Request(kMsgQuit, ...)
  kQuitLeaveActivity = 2,
};

// Modes of the founding list (and of the non-clan panel): no clan, or a clan being founded.
enum : uint8_t {
  kFoundingModeNone = 0,
  kFoundingModeFounding = 100,
};

// What OnNotify's data and extra carry, by message id. Each accessor is the one way to read them.
//   1033  MemberRecordOf + MemberListOf      1035  ClanRecordOf
//   516   FoundingListOf (data: null, or the a of Request(kMsgFoundingList, a, 0))
//   1059  BattleListOf                       1071  UnionListOf
//   514, 520, 1031, 1042, 2096              nothing
//   528, 529, 1051, 1057, 1062, 2097, 2108  PayloadOf: the payload and its length
struct NotifiedPayload {
  const uint8_t* bytes;  // null for none
  size_t length;
};

inline const ClanRecord* ClanRecordOf(const void* data, uintptr_t) {
  return static_cast<const ClanRecord*>(data);
}
inline const ClanRecord* MemberRecordOf(const void* data, uintptr_t) {
  return static_cast<const ClanRecord*>(data);
}
inline const MemberList* MemberListOf(const void*, uintptr_t extra) {
  return reinterpret_cast<const MemberList*>(extra);
}
inline const FoundingList* FoundingListOf(const void*, uintptr_t extra) {
  return reinterpret_cast<const FoundingList*>(extra);
}
inline const BattleList* BattleListOf(const void* data, uintptr_t) {
  return static_cast<const BattleList*>(data);
}
inline const UnionList* UnionListOf(const void* data, uintptr_t) {
  return static_cast<const UnionList*>(data);
}
inline NotifiedPayload PayloadOf(const void* data, uintptr_t extra) {
  return {static_cast<const uint8_t*>(data), data ? static_cast<size_t>(extra) : 0};
}
