/*
 * Runs an opening scenario and then leaves the same session to be played by hand in a window.
 * RunPlay sets this up and hands a PlayLoop to the window function, which returns when play is
 * over or no window could open. In each Turn the session is ticked first, then the frame clock,
 * the messages and the status line are brought up to date, and the frame is updated last, so that
 * it shows all of that turn. Console, input and recorder work on the one session the loop refers
 * to.
 */
#include "sandbox/play/Play.h"

#include <cstdlib>

#include "host/trellis/XDesktop.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/play/PlayConsole.h"
#include "sandbox/play/PlayFrame.h"
#include "sandbox/play/PlayInput.h"
#include "sandbox/play/PlayRecorder.h"
#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/ScenarioRunner.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

constexpr uint32_t kSayForMs = 6000;  // how long a console message stays in the status line

// A variable set to an empty text counts as not set.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

// Looks at the environment only, so opening the window can still fail; RunPlay then answers
// kPlayNoWindow.
bool DisplayPresent() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY"); }

// ---- the loop -----------------------------------------------------------------------------------

PlayLoop::PlayLoop(SandboxSession& session, const std::string& outDir)
    : m_session(session),
      m_recorder(std::make_unique<PlayRecorder>(session, outDir)),
      m_console(std::make_unique<PlayConsole>(session, outDir)),
      m_input(std::make_unique<PlayInput>(session, *m_console)),
      m_frame(std::make_unique<PlayFrame>(session.Desktop(), session.Screen())) {
  // Console and input borrow the recorder, which the loop owns.
  m_console->SetRecorder(m_recorder.get());
  m_input->SetRecorder(m_recorder.get());
  // The window shows the system's pointer; the drawn one stays out of the frame.
  m_session.Screen().SetPointerShown(false);
}

PlayLoop::~PlayLoop() = default;

bool PlayLoop::QuitAsked() const { return m_console->QuitAsked(); }

std::string PlayLoop::Title() const { return m_console->Title(); }

std::string PlayLoop::StatusText() const {
  std::string text = m_console->Describe() + "    F1: keys";
  if (m_recorder->Recording()) text += "    recording " + m_recorder->File();
  if (!m_said.empty()) text += "    " + m_said;
  if (!m_input->ComposingText().empty()) text += "    typing: " + m_input->ComposingText();
  return text;
}

std::vector<RECT> PlayLoop::Turn(uint32_t nowMs, bool inputCame) {
  // The frame clock starts at the first turn, so time spent before it does not count as a frame
  // due.
  if (!m_started) {
    m_started = true;
    m_lastFrameMs = nowMs;
  }
  const int arrived = m_session.Tick();
  m_session.SyncRecord();
  bool frameAdvanced = false;
  // The clock waits for a quiet turn, so that what a step brings comes in the step's frame, as
  // it does in a scenario.
  if (arrived == 0 && nowMs - m_lastFrameMs >= kFrameMs) {
    // The time test above uses an unsigned difference, which stays right when the milliseconds
    // wrap: from 4294967291 to 5 is 10. The recorder is told before the frame changes.
    m_recorder->FramePassing();
    m_session.Screen().NextFrame();  // the notices fade on the game's clock
    // Set to now and not moved on by kFrameMs, so a late turn passes one frame and does not catch
    // up on missed ones.
    m_lastFrameMs = nowMs;
    frameAdvanced = true;
  }
  // Taken only on turns with input; otherwise an old message would be taken again each turn and
  // never reach its time limit.
  if (inputCame && !m_input->Said().empty()) {
    m_said = m_input->Said();
    m_saidAtMs = nowMs;
  } else if (!m_said.empty() && nowMs - m_saidAtMs >= kSayForMs) {
    m_said.clear();
  }
  const bool keyMapChanged = m_console->KeyMapShown() != m_keyMapShown;
  if (keyMapChanged) {
    m_keyMapShown = m_console->KeyMapShown();
    std::vector<std::pair<std::string, std::string>> rows;
    if (m_keyMapShown) {
      for (const KeyBinding& binding : PlayConsole::Bindings()) {
        rows.emplace_back(binding.keyName, binding.what);
      }
      rows.emplace_back("", "");
      rows.emplace_back("mouse", "click, drag, wheel; a box's buttons answer it");
      rows.emplace_back("Enter, Esc", "yes or no to the host's question");
      rows.emplace_back("typing", "into the edit box that has the focus (GBK)");
    }
    // When the key map is hidden the rows are empty, which clears it.
    m_frame->SetKeyMap(rows);
  }
  // Built after the message was set or cleared above, so the line changes in the same turn.
  const std::string status = StatusText();
  const bool statusChanged = status != m_status;
  if (statusChanged) {
    m_status = status;
    std::string gbk;
    // The screen takes GBK; a status that cannot be converted is shown as an empty line.
    m_session.Screen().SetStatus(Utf8ToGbk(status, &gbk) ? gbk : std::string());
  }
  return m_frame->Update(inputCame || arrived > 0 || frameAdvanced || keyMapChanged ||
                         statusChanged);
}

// ---- the program --------------------------------------------------------------------------------

int RunPlay(const PlayOptions& options, PlayWindowFn window, std::ostream& out) {
  const std::string dataRoot =
      options.dataRoot.empty() ? std::string(KINHALL_DEFAULT_DATA_DIR) : options.dataRoot;
  const std::string path =
      options.scenarioPath.empty() ? dataRoot + "/Scenarios/play.scn" : options.scenarioPath;
  const ParsedScenario parsed = LoadScenarioFile(path);
  for (const ScenarioError& error : parsed.errors) {
    out << path << ":" << error.line << ": " << error.message << "\n";
  }
  // Errors in the file end the run before a session is made.
  if (!parsed.ok()) return 2;

  SandboxSession session(SessionOptions{options.modulePath, dataRoot, options.echoLog});
  out << "== " << parsed.scenario.name << " (" << parsed.scenario.steps.size()
      << " steps), then play by hand\n";
  ScenarioRunner runner(session, RunOptions{options.outDir, false, &out});
  // A failed scenario does not keep the window from opening, but the exit status is 1 in the end.
  const RunResult result = runner.Run(parsed.scenario);
  for (const std::string& failure : result.failures) out << "  failed: " << failure << "\n";

  // Made after the scenario ran, so the recorder learns of its steps through Opening and not by
  // watching them.
  PlayLoop loop(session, options.outDir);
  loop.Recorder().Opening(parsed.scenario);
  if (!options.recordPath.empty()) {
    const std::string said = loop.Recorder().Start(options.recordPath);
    out << said << "\n";
    loop.Say(said);
  }
  if (!result.ok()) loop.Say("the scenario failed: " + result.failures.front());
  out << "== play: " << loop.Title() << " (F1 shows the keys)\n" << std::flush;
  std::string error;
  // A null window function counts as no window, with an empty error text.
  if (!window || !window(loop, &error)) {
    out << "kinhall-sandbox: no play window: " << error << "\n";
    return kPlayNoWindow;
  }
  // A recording still running when the window closes is ended here, and its closing message
  // printed.
  if (loop.Recorder().Recording()) out << loop.Recorder().Stop() << "\n";
  const std::string transcript = options.outDir + "/transcript.txt";
  // Without an output folder no transcript is written.
  if (!options.outDir.empty() && session.Record().WriteTo(transcript)) {
    out << "transcript: " << transcript << "\n";
  }
  return result.ok() ? 0 : 1;
}

}  // namespace sandbox
