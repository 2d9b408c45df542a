// Every bundled scenario, run in-process on the built module library: each passes only when the
// whole path works, from the player's click through the module's request, the simulated server
// and its answer on the next tick back to the window that shows it.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

#include "tests/e2e/SandboxRun.h"

namespace {

class BundledScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(BundledScenario, Passes) {
  const e2e::ScratchFolder folder(GetParam());
  const std::string outDir = folder / "out";
  const bool tour = std::string(GetParam()) == "tour.scn";  // as kinhall-sandbox runs it
  const sandbox::RunResult result = e2e::RunFile(e2e::ScenarioPath(GetParam()), outDir, tour);
  EXPECT_TRUE(result.ok()) << e2e::Failures(result);
  EXPECT_EQ(result.stepsRun, result.stepCount);
  EXPECT_GT(result.expectationsPassed, 0);
  if (tour) {
    EXPECT_GT(result.pictures.size(), 10u);
  }
  // Every picture the scenario asked for was written, and the transcript with it.
  for (const std::string& picture : result.pictures) {
    std::ifstream png(picture, std::ios::binary);
    char magic[4] = {};
    png.read(magic, sizeof magic);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << picture;
  }
  EXPECT_FALSE(result.transcriptPath.empty());
}

// Scenario files of data/Scenarios.
INSTANTIATE_TEST_SUITE_P(
    DataScenarios, BundledScenario,
    ::testing::Values("tour.scn", "expel.scn", "expel-not-allowed.scn", "expel-beyond-chart.scn",
                      "big-clan.scn", "lifecycle.scn", "quit.scn", "edit-refused.scn",
                      "characters.scn", "battle-notice.scn", "alliance.scn", "union-member.scn",
                      "find-member.scn", "cues.scn", "editor-preview.scn", "union-not-leader.scn",
                      "found-clan.scn", "found-union.scn", "rename-position.scn", "edit-rights.scn",
                      "founding-clans.scn", "invitations.scn", "warehouse.scn", "play.scn"),
    [](const ::testing::TestParamInfo<const char*>& info) {
      std::string name;
      for (const char* c = info.param; *c && *c != '.'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      }
      return name;
    });

}  // namespace
