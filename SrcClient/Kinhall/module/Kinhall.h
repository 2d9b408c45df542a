// Kinhall: the module singleton. The host holds its IKinhall face; server messages of class 10
// reach its message sink and host events 1, 2 and 3 its event sink.
//
// Map of Kinhall.cpp: the export and Instance; construction and destruction; Create (the start-up)
// and LoadIcons; the two sinks (OnMessage, OnEvent); the IKinhall operations and Release; then the
// operations windows and the controller use (sending, notices, text filter, name check, icons,
// player, leader tests, listeners, head titles).
//
// Ownership: the window manager, the head-title setter and the controller are built in the
// constructor, in this order, and destroyed in reverse order; the icon table only refers to
// bitmaps of the host's resource manager; script handles belong to the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/IClanModule.h"
#include "host/HostEvents.h"
#include "host/HostMessages.h"
#include "host/IKinhall.h"

class ClanController;
class ClanRequestSink;
class ClanWndMgr;
class HeadTitleSetter;
class IBitmap;
class IClanWnd;
class IScript;

class Kinhall final : public IKinhall, public IMessageSink, public IEventSink, public IClanModule {
 public:
  // The key the host's script loader asks for the module's script files.
  static constexpr const char* kScriptPassKey = "mzqp";
  // The host events the event sink is subscribed to (1, 2 and 3 of source type 13).
  enum : size_t { kSubscribedEventCount = 3 };

  // The singleton, constructed (not started) on first use; null when memory runs out.
  static Kinhall* Instance();
  // The singleton when it exists; never constructs one. Windows reach it through their context,
  // bound once when they are created (ClanWndContext).
  static Kinhall* Current();

  // The start-up against the host. 1 on success; every failure logs one line and answers 0.
  // Tried again after a failure, it does only the steps not yet done (see StartSteps).
  int Create(IHost* host);
  bool IsStarted() const { return m_started; }
  // Replaces the pass key used by the next Create.
  void SetScriptPassKey(const char* key);

  // IKinhall
  void Release() override;
  int ToggleClanWindow() override;
  IKinhallPart* CreatePart() override;
  void DestroyWindows() override;
  const char* GetMemberName(uint32_t memberId) override;
  int RequestUnionInfo(int a, int b) override;

  // IMessageSink
  int OnMessage(const void* data, int length) override;
  // IEventSink
  void OnEvent(IEvent* event) override;

  // IClanModule: the operations for the windows and the controller.
  bool SendClanMessage(uint16_t id, const void* data, size_t length) override;
  bool SendUnionMessage(uint16_t id, const void* data, size_t length) override;
  void ShowNotice(uint32_t type, const char* text) override;
  char* FilterText(const char* source, char* destination, int size) override;
  bool CheckName(const char* name) override;

  IBitmap* GetIcon(int16_t index) const override;
  IBitmap* GetSmallIcon(int16_t index) const override;
  int GetIconCount() const override { return static_cast<int>(m_icons.size()); }

  uint32_t GetPlayerId() const override;
  uint32_t GetPlayerClanId() const override;
  const char* GetPlayerName() const override;  // never null

  int IsClanLeader(uint32_t memberId) const override;  // memberId 0: the player
  int IsViceLeader(uint32_t memberId) const override;  // memberId 0: the player

  int AddListener(uint16_t id, IClanWnd* window) override;
  void RemoveListener(uint16_t id, IClanWnd* window) override;
  void RemoveAllListeners(uint16_t id) override;

  IHost* GetHost() const override { return m_host; }
  ClanController* GetController() const override { return m_controller; }
  ClanWndMgr* GetWindowManager() const override { return m_windowManager; }

  // Head titles over a character; a null actor is the player's own.
  int SetHeadTitle(const char* name, const char* title, const char* extra, int16_t iconIndex,
                   IActor* actor);
  int ClearHeadTitle(IActor* actor);

  ClanRequestSink* GetRequestSink() const;

 private:
  struct IconEntry {
    IBitmap* largeIcon;
    IBitmap* smallIcon;  // may be null
  };

  // The start-up steps done so far. A start tried again after a failure (the host calls the
  // export again) goes on with the first step not done: the windows are not built over the ones
  // already there, and the host does not get the sinks subscribed twice. The steps that depend
  // on the host (icons, subscriptions) count as not done when another host starts the module.
  struct StartSteps {
    bool controllerReady = false;
    bool iconsLoaded = false;
    bool messageSinkSubscribed = false;
    bool eventSubscribed[kSubscribedEventCount] = {};  // in the order of kSubscribedEvents
  };

  // Deletes a module that never started when the library is unloaded (see Kinhall.cpp).
  class UnloadGuard {
   public:
    UnloadGuard() = default;
    ~UnloadGuard();
    UnloadGuard(const UnloadGuard&) = delete;
    UnloadGuard& operator=(const UnloadGuard&) = delete;
  };
  static UnloadGuard s_unloadGuard;

  Kinhall() = default;
  ~Kinhall();
  Kinhall(const Kinhall&) = delete;
  Kinhall& operator=(const Kinhall&) = delete;

  // Builds the owned parts in order; false when one could not be allocated.
  bool BuildParts();
  bool LoadIcons(IScript* script);
  // The steps of Create from opening the scripts to building the windows; those done are skipped.
  bool LoadScriptsAndWindows(IHost* host);
  // The steps of Create that subscribe the two sinks; those done are skipped.
  bool SubscribeSinks(IHost* host);
  bool SendMessageOfClass(uint16_t messageClass, uint16_t id, const void* data, size_t length);

  IHost* m_host = nullptr;
  ClanWndMgr* m_windowManager = nullptr;
  HeadTitleSetter* m_headTitle = nullptr;
  ClanController* m_controller = nullptr;
  std::vector<IconEntry> m_icons;

  std::string m_scriptPassKey = kScriptPassKey;
  StartSteps m_steps;
  bool m_started = false;  // Create succeeded; a second export call must not start it again
};
