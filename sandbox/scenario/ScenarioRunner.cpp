/*
 * Plays a scenario's steps in order through the run function of each step's kind, and gathers
 * counts and failures in one RunResult. The step's role decides what surrounds the call: an
 * expectation is only counted, while other steps are followed by settling where it applies, a
 * record sync, a new frame and perhaps a picture. With an output folder, an earlier run's files
 * are cleared before the first step and the transcript is written after the last.
 */
#include "sandbox/scenario/ScenarioRunner.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

#include "sandbox/scenario/StepRun.h"
#include "sandbox/scenario/StepTable.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

// A run of other characters becomes one dash, written only when a letter or digit follows, so a
// name neither starts nor ends with one: "click 10000/10020" gives "click-10000-10020". The length
// is checked after each character, and a dash and a letter can come together, so a name has at
// most 41 characters.
std::string PictureNameFor(const Step& step) {
  std::string name;
  bool dash = false;
  for (char c : step.source) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (dash && !name.empty()) name += '-';
      name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      dash = false;
    } else {
      dash = true;
    }
    if (name.size() >= 40) break;
  }
  return name.empty() ? "step" : name;
}

int ClearEarlierRun(const std::string& dir) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dir, error);
  if (error) return 0;
  const auto digits = [](const std::string& text, size_t from, size_t count) {
    if (text.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i) {
      if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return true;
  };
  // Paths are collected first and removed afterwards, because it is unspecified whether a
  // directory iterator notices files removed while it runs.
  std::vector<std::filesystem::path> stale;
  for (const std::filesystem::directory_entry& entry : entries) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    const bool png = entry.path().extension() == ".png";
    // At least two digits, and nothing but digits before the first dash: "07-start.png" and
    // "100-start.png" match, "7-start.png" does not.
    const bool numbered = png && digits(name, 0, 2) && name.find('-') != std::string::npos &&
                          digits(name, 0, name.find('-'));
    // "play-" and ".png" take 9 characters, the rest must be digits: "play-07.png" has 11, so 2
    // digits from position 5. The minimum of 11 also keeps the subtraction from wrapping on short
    // names.
    const bool played =
        png && name.rfind("play-", 0) == 0 && name.size() >= 11 && digits(name, 5, name.size() - 9);
    if (numbered || played || name == "transcript.txt") stale.push_back(entry.path());
  }
  int removed = 0;
  for (const std::filesystem::path& path : stale) removed += std::filesystem::remove(path, error);
  return removed;
}

ScenarioRunner::ScenarioRunner(SandboxSession& session, RunOptions options)
    : m_session(session), m_options(std::move(options)) {}

RunResult ScenarioRunner::Run(const Scenario& scenario) {
  RunResult result;
  StepRun run(m_session, m_options, result);
  result.stepCount = static_cast<int>(scenario.steps.size());
  if (!m_options.outDir.empty()) {
    std::error_code ignored;
    std::filesystem::create_directories(m_options.outDir, ignored);
    // A folder holds one run: the pictures of an earlier one would read as this one's.
    const int removed = ClearEarlierRun(m_options.outDir);
    if (removed > 0) {
      run.Say("  " + std::to_string(removed) + " files of an earlier run removed from " +
              m_options.outDir);
    }
  }
  // Expectations look at what happens from here on.
  run.StartExpectationWindow();

  const int count = result.stepCount;
  for (int i = 0; i < count; ++i) {
    const Step& step = scenario.steps[static_cast<size_t>(i)];
    const std::string where = "line " + std::to_string(step.line) + ": " + step.source;
    run.Say("step " + std::to_string(i + 1) + " of " + std::to_string(count) + " (" + where + ")");
    run.Note("---- step " + std::to_string(i + 1) + "/" + std::to_string(count) + " (" + where +
             ")");
    UpdateStatus(scenario.name, i + 1, count);
    // Counted before the step is performed, so a step that stops the run is included.
    ++result.stepsRun;
    if (!step.kind) {  // only a step made by hand has no kind
      result.failures.push_back(where + ": not a step of the step table");
      result.stopped = true;
      break;
    }
    const StepRole role = step.kind->role;

    if (role == StepRole::kExpectation) {
      const StepOutcome outcome = step.kind->run(run, step.data);
      if (outcome.ok) {
        ++result.expectationsPassed;
      } else {
        ++result.expectationsFailed;
        result.failures.push_back(where + ": " + outcome.message);
        run.Note("FAILED: " + outcome.message);
        run.Say("  FAILED: " + outcome.message);
      }
      // Skips the settling and the new frame below, so expectations in a row don't advance the
      // session between them here.
      continue;
    }

    // Opened before the action runs, so that what it causes falls inside. Settings and time steps
    // leave the window open: after a click and a tick, an expectation still sees what the click
    // caused.
    if (role == StepRole::kAction) run.StartExpectationWindow();
    StepOutcome outcome = step.kind->run(run, step.data);
    const bool settles = role == StepRole::kSetting || role == StepRole::kAction;
    // The order of the conditions counts: Settle runs only after a successful setting or action
    // with autotick on.
    if (outcome.ok && settles && run.AutoTick() && !m_session.Settle()) {
      // The module and the server kept answering each other: worth a look, not a failure.
      run.Note("host: the network did not go quiet within 64 ticks");
      run.Say("  note: the network did not go quiet within 64 ticks");
    }
    // Done for a failed step too, before the run stops below.
    m_session.SyncRecord();
    m_session.Screen().NextFrame();
    const bool pictured = role == StepRole::kAction || role == StepRole::kTime;
    if (outcome.ok && m_options.pictureEveryStep && pictured) {
      // A picture that fails replaces the step's outcome and so stops the run.
      outcome = run.Screenshot(PictureNameFor(step));
    }
    if (!outcome.ok) {
      result.failures.push_back(where + ": " + outcome.message);
      result.stopped = true;
      run.Note("STOPPED: " + outcome.message);
      run.Say("  FAILED: " + outcome.message + " (the run stops here)");
      break;
    }
  }

  // Reached after a stopped run as well, since the breaks leave only the loop.
  if (!m_options.outDir.empty()) {
    const std::string path = m_options.outDir + "/transcript.txt";
    if (m_session.Record().WriteTo(path)) result.transcriptPath = path;
  }
  return result;
}

// Called before the step is performed, so the player and clan shown are those the step starts
// with.
void ScenarioRunner::UpdateStatus(const std::string& scenarioName, int index, int count) {
  Actor& player = m_session.Host().Player();
  const std::string status = scenarioName + "  step " + std::to_string(index) + "/" +
                             std::to_string(count) + "   player " + player.Name() + " (" +
                             std::to_string(player.GetId()) + "), clan " +
                             std::to_string(player.GetClanId());
  m_session.Screen().SetStatus(status);
}

}  // namespace sandbox
