// One sandbox run: the game client as the module meets it, with the simulated clan server behind
// its network connection and the module loaded from its shared library.
//
// Map:
//   construction  the host's services, the data root (scripts, clan icons, toolkit images), the
//                 server acting as the home clan's leader, the characters standing around the
//                 player (SceneCharacterIds), the game screen on the desktop
//   module        Start (dlopen + getKinhallInstance(1, host, &out), then every character's clan
//                 part, the player's included), Release, DestroyWindows, ToggleClanWindow
//   network       the module's frames go to the server at once; the server queues its answers
//                 and hands them over on the next host tick (Tick, Settle), as from a real
//                 network; character data goes to the character's clan part as event 4186
//   identity      ActAs: the server logs in as another player and the host's player object
//                 follows (id, name, clan)
//   record        every message, log line, notice, box and server note goes to the transcript
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/IKinhall.h"
#include "sandbox/host/SandboxHost.h"
#include "sandbox/server/ClanServer.h"
#include "sandbox/session/GameScreen.h"
#include "sandbox/session/ModuleLibrary.h"
#include "sandbox/session/Transcript.h"

class XDesktop;

namespace sandbox {

struct SessionOptions {
  std::string modulePath;  // empty: Kinhall.so beside the program
  std::string dataRoot;    // empty: the project's data folder
  bool echoLog = false;    // show the module's log lines on standard error as they come
  // A failed start keeps the library loaded for the host's next try (the same host calls the
  // export again); otherwise the library is pinned and the module is not loaded again.
  bool retryFailedStart = false;
};

class SandboxSession {
 public:
  explicit SandboxSession(SessionOptions options);
  SandboxSession(const SandboxSession&) = delete;
  SandboxSession& operator=(const SandboxSession&) = delete;
  ~SandboxSession();

  // ---- the module ----
  // Loads the library when needed and starts the module; false with the reason in *error.
  bool Start(std::string* error);
  bool IsStarted() const { return m_module != nullptr; }
  IKinhall* Module() const { return m_module; }
  void Release();
  // Releases the module when it runs, then unloads its library; the next Start loads it again.
  // The host's open boxes and a picker it still holds must be dropped before (their callbacks
  // are the module's code).
  void UnloadModule();
  bool IsLoaded() const { return m_library.IsLoaded(); }
  void DestroyWindows();
  int ToggleClanWindow();

  // ---- the host loop ----
  // One turn: posted blocks return as event 3, then the server's waiting answers arrive.
  // Answers how many blocks came back or arrived.
  int Tick();
  // Ticks until a tick brings nothing (at most maxTicks); false when it never went quiet.
  bool Settle(int maxTicks = 64);
  // A host event of source type 13 without data (1 leave world, 2 change world).
  void FireGameEvent(unsigned id);

  // ---- who plays ----
  bool ActAs(Role role);
  bool ActAsPlayer(uint32_t playerId);
  // The character of a player of the world in the scene, added (with its clan part when the
  // module runs) on first use; null for a player the world does not know. The player's own id
  // answers the player.
  Actor* CharacterOf(uint32_t playerId);
  // The player, or a character the session added to the scene, by player id or by GBK name;
  // null when neither is in the scene (nothing is added).
  Actor* FindCharacter(uint32_t playerId);
  Actor* FindCharacterByName(const std::string& gbkName);
  // The characters in the scene besides the player, in the order they came.
  std::vector<Actor*> SceneCharacters();
  // Who stands in the scene from the start: players of the server's default world.
  static const std::vector<uint32_t>& SceneCharacterIds();

  // ---- what the runner looks at ----
  SandboxHost& Host() { return m_host; }
  ClanServer& Server() { return m_server; }
  Transcript& Record() { return m_record; }
  GameScreen& Screen() { return *m_screen; }
  XDesktop* Desktop() const { return m_desktop; }
  const std::string& DataRoot() const { return m_dataRoot; }
  // Every block delivered to the module, oldest first.
  const std::vector<Block>& Delivered() const { return m_delivered; }
  // Takes new notices, boxes and server notes into the transcript (and notices onto the screen).
  void SyncRecord();
  // For runs without end (the sequence fuzz target): drops what was recorded so far (the
  // transcript, the delivered blocks, the server's notes, the host's log, fired events, frames
  // and closed boxes).
  void ForgetHistory();

 private:
  void WireServer();
  void LoadClanIcons();
  void FollowIdentity(const Identity& identity);
  void AttachPart(Actor& actor);
  Actor* SceneActor(uint32_t playerId);  // a character the session added, still in the scene
  void RemoveParts();
  void DeliverBlock(const Block& block);
  void DeliverCharacter(ActorKey actor, const Block& block);

  SessionOptions m_options;
  std::string m_dataRoot;
  SandboxHost m_host;
  ClanServer m_server;
  Transcript m_record;
  XDesktop* m_desktop = nullptr;
  std::unique_ptr<GameScreen> m_screen;
  ModuleLibrary m_library;
  IKinhall* m_module = nullptr;

  size_t m_deliveredThisTick = 0;  // server blocks handed over in the current tick
  std::vector<Block> m_delivered;
  struct SceneCharacter {
    uint32_t playerId;
    ActorKey key;
  };
  std::vector<SceneCharacter> m_characters;  // players added to the scene, in order
  size_t m_serverNotesSeen = 0;
  size_t m_noticesSeen = 0;
  size_t m_boxesSeen = 0;
};

}  // namespace sandbox
