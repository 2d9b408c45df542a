// IClanModule: what the running module offers the layers below it: the controller, its request
// sink and every window's context hold one, so that none of them includes the module's header.
// The module (module/Kinhall) implements it and sets itself as the running module for its whole
// life; windows bind to the running module when they are created (kit/ClanWndContext.h).
//
// A test may set a module of its own before it creates a window, and put the previous one back
// afterwards.
#pragma once

#include <cstddef>
#include <cstdint>

class ClanController;
class ClanWndMgr;
class IBitmap;
class IClanWnd;
class IHost;

class IClanModule {
 public:
  // One outbound frame of class 10 or 11; false when it did not fit or the host has no
  // connection, or the connection refused it.
  virtual bool SendClanMessage(uint16_t id, const void* data, size_t length) = 0;
  virtual bool SendUnionMessage(uint16_t id, const void* data, size_t length) = 0;
  // A notice on the game screen (type 0 for the clan windows' notices).
  virtual void ShowNotice(uint32_t type, const char* text) = 0;
  // The host's word filter: writes the filtered source into destination (size bytes) and answers
  // destination; without a text service destination is left as it was.
  virtual char* FilterText(const char* source, char* destination, int size) = 0;
  // The name rule of new clans and unions.
  virtual bool CheckName(const char* name) = 0;

  // The clan icon table; null outside it.
  virtual IBitmap* GetIcon(int16_t index) const = 0;
  virtual IBitmap* GetSmallIcon(int16_t index) const = 0;
  virtual int GetIconCount() const = 0;

  // The player as the host knows him; the name is never null.
  virtual uint32_t GetPlayerId() const = 0;
  virtual uint32_t GetPlayerClanId() const = 0;
  virtual const char* GetPlayerName() const = 0;
  // -1 without clan data, 0 when the member (0: the player) is the leader / a vice leader, 1
  // otherwise.
  virtual int IsClanLeader(uint32_t memberId) const = 0;
  virtual int IsViceLeader(uint32_t memberId) const = 0;

  // The controller's listener table.
  virtual int AddListener(uint16_t id, IClanWnd* window) = 0;
  virtual void RemoveListener(uint16_t id, IClanWnd* window) = 0;
  virtual void RemoveAllListeners(uint16_t id) = 0;

  // The host the module was started with (null before), the controller and the window manager
  // (null once the windows were destroyed).
  virtual IHost* GetHost() const = 0;
  virtual ClanController* GetController() const = 0;
  virtual ClanWndMgr* GetWindowManager() const = 0;

 protected:
  IClanModule() = default;
  ~IClanModule() = default;
  IClanModule(const IClanModule&) = default;
  IClanModule& operator=(const IClanModule&) = default;
};

// The running module, or null. The module sets itself when it is constructed and clears itself
// when it goes.
IClanModule* RunningClanModule();
void SetRunningClanModule(IClanModule* module);
