// kinhall-sandbox --play: the sandbox as a window a tester plays the clan windows in.
//
// RunPlay starts a session, runs a scenario (the opening, <data>/Scenarios/play.scn, unless the
// tester names another) and hands the session over to the window, where the tester goes on by
// hand. PlayLoop is one session being played, without the window: the window feeds its input and
// shows its frame; the tests do the same without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "host/Win32.h"

namespace sandbox {

class PlayConsole;
class PlayFrame;
class PlayInput;
class PlayLoop;
class PlayRecorder;
class SandboxSession;

struct PlayOptions {
  std::string modulePath;    // empty: Kinhall.so beside the program
  std::string dataRoot;      // empty: the project's data folder
  std::string outDir;        // pictures and transcript.txt
  std::string scenarioPath;  // run before the window hands over; empty: the opening
  bool echoLog = false;
  std::string recordPath = {};  // --record: the session is written there as a scenario; empty: not
};

// What shows a loop to the tester until he quits (RunPlayWindow of sandbox/play/PlayWindow.h);
// false, with why, when it cannot.
using PlayWindowFn = bool (*)(PlayLoop& loop, std::string* error);

// Whether a display to open a window on is present (DISPLAY or WAYLAND_DISPLAY is set).
bool DisplayPresent();

// Runs the scenario, then the window. Status: 0 when the scenario passed and the tester quit, 1
// when the scenario failed (the window still opens), 2 when the scenario file has errors,
// kPlayNoWindow when no window opened (the reason is on out).
constexpr int kPlayNoWindow = 3;
int RunPlay(const PlayOptions& options, PlayWindowFn window, std::ostream& out);

class PlayLoop {
 public:
  PlayLoop(SandboxSession& session, const std::string& outDir);
  PlayLoop(const PlayLoop&) = delete;
  PlayLoop& operator=(const PlayLoop&) = delete;
  ~PlayLoop();

  PlayInput& Input() { return *m_input; }
  PlayConsole& Console() { return *m_console; }
  PlayFrame& Frame() { return *m_frame; }
  // What the tester does, as a scenario, from the start of the session.
  PlayRecorder& Recorder() { return *m_recorder; }
  SandboxSession& Session() { return m_session; }

  // One turn at nowMs (any clock in milliseconds): a turn of the host loop, the notices' clock
  // (a frame every kFrameMs), the status line and the key map, then the frame. inputCame: the
  // tester did something since the last turn. Answers the rectangles of the frame that changed.
  std::vector<RECT> Turn(uint32_t nowMs, bool inputCame);
  bool QuitAsked() const;
  // The window's title: the player and his role (UTF-8).
  std::string Title() const;
  // The status line as the last turn showed it (UTF-8).
  const std::string& Status() const { return m_status; }
  // Shown in the status line until the tester's next action (UTF-8).
  void Say(std::string text) { m_said = std::move(text); }

  static constexpr uint32_t kFrameMs = 500;

 private:
  std::string StatusText() const;  // UTF-8

  SandboxSession& m_session;
  std::unique_ptr<PlayRecorder> m_recorder;
  std::unique_ptr<PlayConsole> m_console;
  std::unique_ptr<PlayInput> m_input;
  std::unique_ptr<PlayFrame> m_frame;
  bool m_started = false;
  uint32_t m_lastFrameMs = 0;
  bool m_keyMapShown = false;
  std::string m_said;
  uint32_t m_saidAtMs = 0;
  std::string m_status;
};

}  // namespace sandbox
