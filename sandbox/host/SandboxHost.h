// The sandbox's game client: one of every host service, wired into the IHost the module gets.
//
//   sandbox::SandboxHost host;          // every service, a player, profession names, rules ...
//   host.TakeAway(sandbox::HostService::kEvents);   // the module now sees no event service
//   host.Tick();                        // one turn of the host loop
//
// Map: the services (owned, always alive) -> the IHost face (fields and slot answers, each of
// which TakeAway can null and GiveBack restores) -> the faults (SetFaults: a host whose services
// fail now and then) -> the loop (Tick). Taking a service away only
// hides it from the module; the host itself keeps using it, so posted blocks still return
// through its own event service.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <vector>

#include "host/IHost.h"
#include "sandbox/host/Actor.h"
#include "sandbox/host/EventService.h"
#include "sandbox/host/GameData.h"
#include "sandbox/host/HostFaults.h"
#include "sandbox/host/LogSink.h"
#include "sandbox/host/MessageService.h"
#include "sandbox/host/NetConnection.h"
#include "sandbox/host/PartyModule.h"
#include "sandbox/host/ResourceManager.h"
#include "sandbox/host/SceneService.h"
#include "sandbox/host/ScriptLoader.h"
#include "sandbox/host/TextService.h"
#include "sandbox/host/UiService.h"

namespace sandbox {

enum class HostService {
  kMessages,  // slot 3
  kParty,     // slot 8
  kText,      // slot 14
  kLog,       // the fields from here on
  kScripts,
  kResources,
  kEvents,
  kConnection,
  kPlayer,
  kScene,
  kUi,
  kGameData,
};

class SandboxHost final : public IHost {
 public:
  // The default player: a character of the scene under keys (kDefaultPlayerId, kPlayerKeyB).
  static constexpr uint32_t kDefaultPlayerId = 10001;
  static constexpr uint32_t kDefaultClanId = 501;
  static constexpr uint32_t kPlayerKeyB = 0;
  // The clan rule table the default position rules belong to.
  static constexpr uint32_t kDefaultClanKey = 1;

  SandboxHost();
  SandboxHost(const SandboxHost&) = delete;
  SandboxHost& operator=(const SandboxHost&) = delete;
  ~SandboxHost();

  // IHost
  IMessageService* GetMessageService() override;
  IPartyModule* GetPartyModule() override;
  ITextService* GetTextService() override;

  // "A missing service is a configuration": what the module sees.
  void TakeAway(HostService service);
  void GiveBack(HostService service);
  bool Offers(HostService service) const { return m_takenAway.count(service) == 0; }

  // A failing host: every service that can fail (HostFault) asks decide before it answers, and
  // fails that once when it answers true. An empty decide makes the host sound again.
  using FaultDecision = std::function<bool(HostFault)>;
  void SetFaults(FaultDecision decide);
  // How often each fault happened since SetFaults.
  int FaultCount(HostFault fault) const { return m_faultCounts[static_cast<int>(fault)]; }

  // One turn of the host loop: the blocks posted before it return as event 3, then the tick
  // handlers run (the simulated server delivers its queued answers there). Answers how many
  // posted blocks returned.
  int Tick();
  void AddTickHandler(std::function<void()> handler) {
    m_tickHandlers.push_back(std::move(handler));
  }

  // Quiet log and script loader, for tests.
  void SetQuiet(bool quiet);

  // The services themselves (always there, whatever the module is shown).
  LogSink& Log() { return m_log; }
  ScriptLoader& Scripts() { return m_scripts; }
  ResourceManager& Resources() { return m_resources; }
  EventService& Events() { return m_events; }
  MessageService& Messages() { return m_messages; }
  NetConnection& Connection() { return m_connection; }
  SceneService& Scene() { return m_scene; }
  ActorTable& Actors() { return m_scene.Actors(); }
  UiService& Ui() { return m_ui; }
  GameData& Data() { return m_gameData; }
  PartyModule& Party() { return m_party; }
  TextService& Text() { return m_text; }
  Actor& Player() { return m_player; }

 private:
  void Show(HostService service, bool offered);
  bool Fails(HostFault fault);
  void FillDefaults();

  // Services first: the characters (and the parts they adopted, which unsubscribe from the
  // event service as they go) are destroyed before them.
  LogSink m_log;
  ScriptLoader m_scripts;
  ResourceManager m_resources;
  EventService m_events;
  MessageService m_messages{&m_events};
  NetConnection m_connection;
  UiService m_ui;
  GameData m_gameData;
  PartyModule m_party;
  TextService m_text;
  SceneService m_scene;
  Actor m_player;

  std::set<HostService> m_takenAway;
  FaultDecision m_decide;
  int m_faultCounts[kHostFaultCount] = {};
  std::vector<std::function<void()>> m_tickHandlers;
};

}  // namespace sandbox
