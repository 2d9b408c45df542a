// The module's life: start, release, the host's events and its loop, the clan window's toggle.
#include "sandbox/scenario/StepCursor.h"
#include "sandbox/scenario/StepRun.h"
#include "sandbox/scenario/steps/StepRows.h"
#include "sandbox/session/SandboxSession.h"

namespace sandbox {

namespace {

constexpr StepSection kSection = StepSection::kLife;

// Takes no words from the cursor, so anything left on the line is caught by the parser's own check
// of the line's end.
NoArguments NothingMore(StepCursor&) { return {}; }

StepOutcome NotStarted() { return StepFailed("the module is not started"); }

}  // namespace

// Builds the rows in the order they appear in the reference. Each lambda without captures converts
// to the plain function pointer StepRow expects, which is why the data type is spelled out in each
// call.
std::vector<StepKind> LifeSteps() {
  std::vector<StepKind> rows;
  rows.push_back(StepRow<NoArguments>(
      "start", kSection, StepRole::kAction,
      {{"start"},
       "loads the library (once) and calls `getKinhallInstance(1, host, &out)`; then every "
       "character of the scene, the player's first, gets its clan part (`CreatePart`, "
       "`Create(character)`, part 21). An answer of 0 fails the run and names the last log line"},
      NothingMore, [](StepRun& run, const NoArguments&) {
        // Start's own error text becomes the step's message. As an action, a failed start ends the
        // run, so later steps do not meet a module that never came up.
        std::string error;
        if (!run.Session().Start(&error)) return StepFailed(error);
        return StepOutcome{};
      }));
  rows.push_back(
      StepRow<NoArguments>("release", kSection, StepRole::kAction,
                           {{"release"}, "the characters' clan parts go, then `IKinhall::Release`"},
                           NothingMore, [](StepRun& run, const NoArguments&) {
                             // Tested before the call, so a release without a start is reported as
                             // a failed step and the session is not asked to release anything.
                             if (!run.Session().IsStarted()) return NotStarted();
                             run.Session().Release();
                             return StepOutcome{};
                           }));
  rows.push_back(StepRow<NoArguments>("destroywindows", kSection, StepRole::kAction,
                                      {{"destroywindows"}, "`IKinhall::DestroyWindows`"},
                                      NothingMore, [](StepRun& run, const NoArguments&) {
                                        if (!run.Session().IsStarted()) return NotStarted();
                                        run.Session().DestroyWindows();
                                        return StepOutcome{};
                                      }));
  rows.push_back(StepRow<EventStep>(
      "event", kSection, StepRole::kAction,
      {{"event 1", "event 2"},
       "a host event of source type 13 (1 leave world, 2 change world), without data"},
      [](StepCursor& in) {
        // The bounds keep the id within 16 bits (0 to 65535), so the cast to unsigned cannot
        // change it.
        return EventStep{static_cast<unsigned>(in.Number("an event id", 0, 0xFFFF))};
      },
      [](StepRun& run, const EventStep& step) {
        run.Session().FireGameEvent(step.id);
        return StepOutcome{};
      }));
  rows.push_back(StepRow<TickStep>(
      "tick", kSection, StepRole::kTime,
      {{"tick", "tick 5"}, "turns of the host loop (one without a count)"},
      [](StepCursor& in) {
        // The count is optional: "tick" is at the line's end and gives 1, "tick 5" gives 5. The
        // lower bound of 1 refuses "tick 0".
        return TickStep{in.AtEnd() ? 1 : static_cast<int>(in.Number("a tick count", 1, 100000))};
      },
      [](StepRun& run, const TickStep& step) {
        for (int i = 0; i < step.count; ++i) run.Session().Tick();
        return StepOutcome{};
      }));
  // Shares TickStep with "tick", but the count here means frames of the clock. "wait 3" calls
  // NextFrame twice, for i = 1 and 2, and the runner's frame makes the third; "wait 1" calls it
  // not at all. Starting the loop at 0 would make every wait one frame too long.
  rows.push_back(StepRow<TickStep>(
      "wait", kSection, StepRole::kSetting,
      {{"wait 3"},
       "that many frames of the game's clock pass without a turn of the host loop (every other "
       "step but an expectation takes one frame): the notices fade as they did while a tester "
       "waited"},
      [](StepCursor& in) {
        // There is no default as in "tick": the count must be given.
        return TickStep{static_cast<int>(in.Number("a frame count", 1, 100000))};
      },
      [](StepRun& run, const TickStep& step) {
        // The runner's own frame after the step is the last one.
        for (int i = 1; i < step.count; ++i) run.Session().Screen().NextFrame();
        return StepOutcome{};
      }));
  rows.push_back(StepRow<NoArguments>("toggle", kSection, StepRole::kAction,
                                      {{"toggle"}, "`IKinhall::ToggleClanWindow`"}, NothingMore,
                                      [](StepRun& run, const NoArguments&) {
                                        if (!run.Session().IsStarted()) return NotStarted();
                                        // The toggle happens while the line's text is built, so
                                        // whatever the call itself puts in the transcript comes
                                        // before this line. The answer is only recorded; its value
                                        // does not make the step fail.
                                        run.Note("host: ToggleClanWindow answered " +
                                                 std::to_string(run.Session().ToggleClanWindow()));
                                        return StepOutcome{};
                                      }));
  return rows;
}

}  // namespace sandbox
