// What a step's action or check works with while a scenario runs: the session, the runner's
// options and result, whether the network settles after each step, and the window of what the
// last action caused, which the expectations read from and move past their matches.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "sandbox/scenario/ScenarioRunner.h"
#include "sandbox/scenario/StepData.h"
#include "sandbox/scenario/StepTable.h"

class XDesktop;
class XWindow;

namespace sandbox {

class Actor;
class ClanStatePart;
class SandboxHost;
class SandboxSession;

// Where each kind of expectation looks from: the last acting step, or past the item that a match
// consumed since.
struct ExpectationWindow {
  size_t sent = 0;      // frames of the connection
  size_t received = 0;  // blocks delivered to the module
  size_t log = 0;       // lines of the module's log
  size_t notice = 0;    // notices shown
  // Per character's part 13: the calls recorded when the window started (none for a character
  // that came since).
  std::map<const ClanStatePart*, size_t> part13;
};

// How a step finds the character it names.
enum class CharacterLookup {
  kInScene,        // only the player and the characters in the scene
  kBringIntoScene  // also a player of the server's world, whose character then joins the scene
};

class StepRun {
 public:
  StepRun(SandboxSession& session, const RunOptions& options, RunResult& result);

  SandboxSession& Session() { return m_session; }
  SandboxHost& Host();
  XDesktop* Desktop();

  // Expectations from now on look at what happens from here.
  void StartExpectationWindow();
  ExpectationWindow& Window() { return m_window; }

  // Whether the network settles after each setting and action ("autotick on|off").
  bool AutoTick() const { return m_autoTick; }
  void SetAutoTick(bool on) { m_autoTick = on; }

  // The control at the end of a path of ids: each a toolkit id, else the id of the script node
  // the window was built from, looked up among the descendants of the one before.
  XWindow* Resolve(const ControlPath& path);
  // The character a step names, or null with why.
  Actor* Character(const CharacterRef& who, CharacterLookup lookup, std::string* why);

  // A picture of the game screen as <out>/NN-name.png (nothing without an output folder).
  StepOutcome Screenshot(const std::string& name);
  // A line on the console's progress.
  void Say(const std::string& line);
  // A line of the transcript.
  void Note(const std::string& line);

 private:
  SandboxSession& m_session;
  const RunOptions& m_options;
  RunResult& m_result;
  bool m_autoTick = true;
  int m_pictureCount = 0;
  ExpectationWindow m_window;
};

}  // namespace sandbox
