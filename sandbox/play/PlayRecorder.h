// What a tester does in the play window, written down as a scenario that does the same: clicks on
// the controls under the mouse (a list's rows and header cells, a menu's items; a point only
// where no control is hit), typing, keys, answers to the host's boxes, picks, the console's server
// pushes and role switches as the steps that do them, and after each step the requests it sent,
// byte for byte. At each picture (F12) and at the end the recorder adds checks of what is on the
// screen: the windows shown and the rows of the lists the tester touched.
//
// The recording always runs from the start of the session, the opening scenario's steps first, so
// a bug report can hold it although the tester never switched recording on. A scenario recorded
// so replays headless to the same pictures: the game's clock (the notices' fading) moves one
// frame a step as the runner's does, the frames the tester waited are written as "wait", and the
// pointer is put where it was before each picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/Win32.h"

class XWindow;

namespace sandbox {

class SandboxSession;
struct Scenario;

// The step under way while the tester acts, and what a press would click (PlayRecorder's own).
struct RecorderStep {
  std::vector<std::string> lines;
  size_t sentFrom = 0;
  enum class Kind { kOther, kMove, kType, kWheel } kind = Kind::kOther;
  const XWindow* target = nullptr;  // what a type types into, a wheel turns
  bool sealed = false;              // a move that opened or closed a window: kept as it is
  std::string text;                 // typed so far (UTF-8)
  int notches = 0;
  std::vector<int> path;
};
struct RecorderPress {
  std::string line;  // the step of a click there
  std::vector<int> list;
  POINT replayPointer{0, 0};
};

class PlayRecorder {
 public:
  // Pictures, bug reports and recordings without a file of their own go to outDir.
  PlayRecorder(SandboxSession& session, std::string outDir);

  // The steps that brought the session here, first in the recording.
  void Opening(const Scenario& scenario);

  // ---- the tester's input, reported by PlayInput ----
  // A press on the desktop, before the desktop gets it; the release after it got its own.
  void Press(int button, POINT pt);
  void Release(int button, POINT pt);
  // The pointer moved with no button held; changed: the desktop drew something new for it.
  void Moved(POINT pt, bool changed);
  void Wheel(int notches, POINT pt);
  // A key the desktop takes (before it gets it).
  void Key(unsigned key, unsigned modifiers);
  // Text that reached the focused edit box (UTF-8, what GBK can write).
  void Typed(XWindow* focus, const std::string& utf8);
  // A press on a message box's button, before it is answered.
  void BoxButton(POINT pt);
  void Answered(bool yes);
  void Picked(uint32_t playerId);
  void PickCancelled();

  // ---- the console ----
  // A command comes: the step under way is over, and what the command sends is not its.
  void EndStep() { Flush(); }
  // Steps that do what a console command did, after it did it; sentFrom: the connection's frame
  // count before it began; comment: a line above them.
  void Steps(const std::vector<std::string>& lines, size_t sentFrom,
             const std::string& comment = "");
  // The game's clock moved a frame (the play loop's own, between steps).
  void FramePassing();

  // A picture is taken now: the checks of the screen, then "screenshot name". Answers the path of
  // the picture, written with the pointer where it is; empty when it cannot be written.
  std::string Picture(const std::string& name, const std::string& path);

  // The recording so far; with closing, the checks of the screen now at its end.
  std::string Text(bool closing);

  // Recording into a file (Ctrl+R, --record): on, the file is written at each picture and at the
  // end. Answers what happened, for the status line.
  std::string Start(const std::string& path = "");
  std::string Stop();
  bool Recording() const { return !m_file.empty(); }
  const std::string& File() const { return m_file; }

  // A folder report-NN in the output folder with the picture of the screen, the transcript, the
  // recording so far, the module's log and how to replay it (Ctrl+B). Answers what happened.
  std::string BugReport();

 private:
  using Pending = RecorderStep;
  using PressTarget = RecorderPress;

  // The step under way is done: its lines, what it sent, its frame of the clock.
  void Flush();
  // A new step begins: the last is done, and the frames waited since come first.
  void Begin(Pending::Kind kind = Pending::Kind::kOther);
  // The frames waited while notices faded, as a step.
  void Waited();
  void Add(std::string line) { m_lines.push_back(std::move(line)); }
  std::optional<PressTarget> Describe(int button, POINT pt);
  void Touch(const std::vector<int>& list);
  void ScreenChecks();
  void SyncPointer();
  bool WriteFile();

  SandboxSession& m_session;
  std::string m_outDir;
  std::vector<std::string> m_lines;
  std::optional<Pending> m_pending;
  std::optional<PressTarget> m_press;
  int m_pressButton = 0;
  POINT m_pressPoint{0, 0};
  POINT m_replayPointer{0, 0};
  std::vector<std::vector<int>> m_touched;  // lists touched since the last checks
  int m_framesWaited = 0;                   // while notices faded
  int m_shownAfterMove = -1;                // windows shown after the last move
  std::string m_file;
  int m_reports = 0;
};

// A text as a scenario writes it: in quotes, with \" \\ \n \t.
std::string QuotedStepText(const std::string& utf8);

}  // namespace sandbox
