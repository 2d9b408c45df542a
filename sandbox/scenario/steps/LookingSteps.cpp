// Looking: pictures of the game screen and the window tree, without changing anything.
#include <cctype>

#include "host/trellis/XDesktop.h"
#include "sandbox/host/GbkCodec.h"
#include "sandbox/scenario/StepCursor.h"
#include "sandbox/scenario/StepRun.h"
#include "sandbox/scenario/steps/StepRows.h"

namespace sandbox {

namespace {

constexpr StepSection kSection = StepSection::kLooking;

// The name becomes part of a file name, so characters such as '/' or '.' are refused while
// parsing, before any picture is written.
ScreenshotStep ParseScreenshot(StepCursor& in) {
  ScreenshotStep step{in.Word("a picture name")};
  for (char c : step.name) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char may
    // hold for bytes above 127.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') {
      StepCursor::Fail("picture names use letters, digits, '-' and '_' only");
    }
  }
  return step;
}

}  // namespace

std::vector<StepKind> LookingSteps() {
  std::vector<StepKind> rows;
  // Passes on the outcome of StepRun::Screenshot, so the step also succeeds when no output folder
  // is set and nothing is written.
  rows.push_back(StepRow<ScreenshotStep>(
      "screenshot", kSection, StepRole::kLook,
      {{"screenshot question"}, "a picture of the game screen (see *Pictures*)"}, ParseScreenshot,
      [](StepRun& run, const ScreenshotStep& step) { return run.Screenshot(step.name); }));
  rows.push_back(StepRow<NoArguments>(
      "dump", kSection, StepRole::kLook,
      {{"dump"}, "the window tree, with ids, places and captions, into the transcript"},
      [](StepCursor&) { return NoArguments{}; },
      [](StepRun& run, const NoArguments&) {
        // Without a desktop there is no tree to walk, and the step fails instead of noting an
        // empty one.
        if (!run.Desktop()) return StepFailed("there is no desktop");
        // The tree comes with GBK captions and is converted before it goes into the transcript.
        run.Note("window tree:\n" + GbkToUtf8ForDisplay(run.Desktop()->DumpTree()));
        return StepOutcome{};
      }));
  return rows;
}

}  // namespace sandbox
