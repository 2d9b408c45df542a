// ClanRequestSink: the windows' only way to ask for clan data and to send clan requests.
//
// Request(id, a, b) runs the handler registered for the low 16 bits of id. A handler checks what
// the client knows (clan, rights, position), shows a notice when the player may not do it,
// answers from the controller's cache when it can, and otherwise sends the request through
// IClanModule::SendClanMessage. Cached data (1035, 1033, 1059, 1071) is served at once and
// refreshed from the server on every second request; without it every request is sent. A handler
// that sends answers what the send answered (0 when the host has no connection or it refused).
//
// a and b by message id: 1042 a = 0 before inviting, 2 before editing; 1043, 1044, 515, 527,
// 1094 a = payload pointer, b = its length; 516 a = 0 to send with list mode b, else a is handed
// to the listeners; 518 a = clan id; 1036, 1038 a = member id; 1037 a = 1 take the activity
// along, 2 leave it; 1087 a = member id, b = position code (0 dismisses).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/clan/RequestThrottle.h"

class ClanController;
class IClanModule;

class ClanRequestSink {
 public:
  explicit ClanRequestSink(ClanController& controller);
  ClanRequestSink(const ClanRequestSink&) = delete;
  ClanRequestSink& operator=(const ClanRequestSink&) = delete;

  // Answers the handler's result, 0 when none is registered for the id.
  int Request(unsigned id, uintptr_t a, uintptr_t b);

  // Fills the handler table (ClanController::Init).
  void RegisterHandlers();

  // Whether the player may give the member target the position code (0 = dismiss him).
  bool CanAppoint(uint32_t target, int code) const;
  // Whether a holder of position manager appoints to and dismisses from position.
  static bool CanManage(int manager, int position);

 private:
  using Handler = int (ClanRequestSink::*)(uint16_t id, uintptr_t a, uintptr_t b);

  enum CacheSlot : int { kCacheRecord, kCacheMembers, kCacheBattles, kCacheUnions, kCacheSlots };

  int Cached(uint16_t id, uintptr_t a, uintptr_t b);
  int Permission(uint16_t id, uintptr_t a, uintptr_t b);
  int PassThrough(uint16_t id, uintptr_t a, uintptr_t b);
  int FoundingList(uint16_t id, uintptr_t a, uintptr_t b);
  int Support(uint16_t id, uintptr_t a, uintptr_t b);
  int Found(uint16_t id, uintptr_t a, uintptr_t b);
  int Quit(uint16_t id, uintptr_t a, uintptr_t b);
  int HandOver(uint16_t id, uintptr_t a, uintptr_t b);
  int Expel(uint16_t id, uintptr_t a, uintptr_t b);
  int WarehouseLog(uint16_t id, uintptr_t a, uintptr_t b);
  int Appoint(uint16_t id, uintptr_t a, uintptr_t b);
  int RenameTitle(uint16_t id, uintptr_t a, uintptr_t b);

  IClanModule* Module() const;
  uint32_t PlayerId() const;
  bool PlayerIsLeader() const;
  int SendByte(uint16_t id, uint8_t value) const;
  int SendU32(uint16_t id, uint32_t value) const;
  int SendPayload(uint16_t id, uintptr_t data, uintptr_t length) const;
  void Notice(const char* text) const;

  ClanController& m_controller;
  std::unordered_map<uint16_t, Handler> m_handlers;
  int m_cacheCounters[kCacheSlots] = {};  // per cached request: its refresh counter
  RequestThrottle m_warehouseThrottle{3000};
};
