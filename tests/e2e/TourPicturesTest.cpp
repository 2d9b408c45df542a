// The tour's pictures are the look of the finished windows: each one the tour writes is compared
// with its reference under tests/references/tour, with a tolerance for font rasterisation, so a
// change that moves a pixel of a window is seen before a player sees it. On a difference the
// test writes a picture of it beside the tour's pictures and names both. After an intended
// change of the look, scripts/update-references.sh makes the references again. The status line
// at the bottom (the step and the step count) is not compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "sandbox/session/GameScreen.h"
#include "tests/e2e/SandboxRun.h"
#include "tests/support/Pictures.h"

namespace {

namespace fs = std::filesystem;

const char kUpdateHint[] =
    "After an intended change of the look: scripts/update-references.sh, then look at the "
    "pictures before committing them.";

std::set<std::string> PngNames(const std::string& folder) {
  std::set<std::string> names;
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored)) {
    if (entry.path().extension() == ".png") names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(TourPictures, MatchTheReferences) {
  const std::string references = std::string(KINHALL_REFERENCE_DIR) + "/tour";
  const std::string out = std::string(KINHALL_PICTURE_CHECK_DIR) + "/tour";
  std::error_code ignored;
  fs::remove_all(out, ignored);
  // As kinhall-sandbox --tour takes them: a picture after every action.
  const sandbox::RunResult run = e2e::RunFile(e2e::ScenarioPath("tour.scn"), out, true);
  ASSERT_TRUE(run.ok()) << e2e::Failures(run);
  ASSERT_FALSE(run.pictures.empty());

  const std::set<std::string> expected = PngNames(references);
  ASSERT_FALSE(expected.empty()) << "no references in " << references << ". " << kUpdateHint;
  const pictures::Tolerance tolerance;
  std::set<std::string> made;
  for (const std::string& path : run.pictures) {
    const std::string name = fs::path(path).filename().string();
    made.insert(name);
    if (!expected.count(name)) {
      ADD_FAILURE() << "the tour made " << name << ", which has no reference. " << kUpdateHint;
      continue;
    }
    const pictures::Picture reference = pictures::LoadPng(references + "/" + name);
    const pictures::Picture actual = pictures::LoadPng(path);
    ASSERT_FALSE(reference.Empty()) << "cannot read the reference " << name;
    ASSERT_FALSE(actual.Empty()) << "cannot read " << path;
    // The status line names the step and the step count, which change whenever the tour
    // does; it is the host's, not a window's, and is left out.
    const RECT status{0, actual.height - sandbox::GameScreen::kStatusHeight, actual.width,
                      actual.height};
    const pictures::Difference difference =
        pictures::Compare(reference, actual, tolerance, {status});
    if (difference.Alike(tolerance)) continue;
    const std::string diffPath = out + "/" + fs::path(name).stem().string() + ".diff.png";
    pictures::SavePng(diffPath, pictures::DiffPicture(reference, actual, tolerance, {status}));
    ADD_FAILURE() << name << ": " << pictures::Describe(difference, tolerance)
                  << "\n  picture:    " << path << "\n  reference:  " << references << "/" << name
                  << "\n  difference: " << diffPath << "\n"
                  << kUpdateHint;
  }
  for (const std::string& name : expected) {
    if (!made.count(name)) {
      ADD_FAILURE() << "the tour no longer makes " << name << ". " << kUpdateHint;
    }
  }
}

}  // namespace
