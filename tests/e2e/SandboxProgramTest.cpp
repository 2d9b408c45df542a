// kinhall-sandbox as a person runs it: its exit status, its console summary and its output folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "sandbox/scenario/StepReference.h"
#include "tests/e2e/SandboxRun.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
  int status = -1;
  std::string output;  // standard output and standard error
};

// The program beside the module library it loads.
std::string ProgramPath() {
  return (fs::path(KINHALL_MODULE_PATH).parent_path() / "kinhall-sandbox").string();
}

// Without a display unless the environment (env's assignments) gives one.
ProgramRun RunProgram(const std::string& arguments, const std::string& environment = "") {
  ProgramRun run;
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + environment + " '" +
                              ProgramPath() + "' " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return run;
  }
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
  const int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

class SandboxProgram : public ::testing::Test {
 protected:
  SandboxProgram() : m_folder("program-" + TestName()) {}

  static std::string TestName() {
    return testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  std::string Scenario(const std::string& text) {
    const std::string path = m_folder / "case.scn";
    std::ofstream(path) << text;
    return path;
  }
  std::string Out() const { return m_folder / "out"; }

  e2e::ScratchFolder m_folder;
};

TEST_F(SandboxProgram, ExitStatusAndReportFollowTheRun) {
  struct Case {
    const char* scenario;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"start\npush 1047\nexpect title \"凌云阁\"\n", 0, "result: every scenario passed"},
      {"start\npush 1047\nexpect title \"听雨楼\"\n", 1, "line 3: expect title \"听雨楼\""},
      // The module refuses to start without its scripts; the library stays loaded, so the
      // half-started module it keeps is not orphaned.
      {"without scripts\nstart\ntoggle\n", 1, "[Kinhall] Open Script error"},
      {"start\nfly away\n", 2, "case.scn:2: unknown step \"fly\""},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram("--out '" + Out() + "' '" + Scenario(c.scenario) + "'");
    EXPECT_EQ(run.status, c.status) << c.scenario << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.scenario << run.output;
  }
}

// On a machine without a display.
TEST_F(SandboxProgram, WithoutArgumentsRunsTheTourWithAPictureOfEveryStep) {
  const ProgramRun run = RunProgram("--out '" + Out() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  int pictures = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(Out())) {
    pictures += entry.path().extension() == ".png";
  }
  EXPECT_GT(pictures, 10);
  EXPECT_TRUE(fs::exists(fs::path(Out()) / "transcript.txt"));
  const std::string summary =
      "pictures written: " + std::to_string(pictures) + " in " + fs::path(Out()).string();
  EXPECT_NE(run.output.find(summary), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("step 1 of "), std::string::npos) << "progress on the console";
}

// Each run has a folder of its own: without --out, sandbox-out/<name> in the current folder; a
// run into a folder first removes the pictures and the transcript an earlier run left there, and
// nothing else.
TEST_F(SandboxProgram, EachRunHasAFolderOfItsOwn) {
  const std::string two = m_folder / "two.scn";
  const std::string one = m_folder / "one.scn";
  std::ofstream(two) << "start\nscreenshot a\nscreenshot b\n";
  std::ofstream(one) << "start\nscreenshot c\n";
  const auto names = [](const std::string& folder) {
    std::set<std::string> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      found.insert(entry.path().filename().string());
    }
    return found;
  };
  ASSERT_EQ(RunProgram("--out '" + Out() + "' '" + two + "'").status, 0);
  EXPECT_EQ(names(Out()), (std::set<std::string>{"01-a.png", "02-b.png", "transcript.txt"}));
  std::ofstream(Out() + "/notes.txt") << "the tester's own";
  const ProgramRun again = RunProgram("--out '" + Out() + "' '" + one + "'");
  EXPECT_EQ(again.status, 0) << again.output;
  EXPECT_EQ(names(Out()), (std::set<std::string>{"01-c.png", "notes.txt", "transcript.txt"}));
  EXPECT_NE(again.output.find("3 files of an earlier run removed from " + Out()), std::string::npos)
      << again.output;

  const std::string here = "--chdir='" + m_folder.Path() + "'";
  const ProgramRun both = RunProgram("'" + one + "' '" + two + "'", here);
  EXPECT_EQ(both.status, 0) << both.output;
  EXPECT_TRUE(fs::exists(m_folder / "sandbox-out/one/01-c.png"));
  EXPECT_TRUE(fs::exists(m_folder / "sandbox-out/two/02-b.png"));
  const ProgramRun single = RunProgram("'" + one + "'", here);
  EXPECT_NE(single.output.find("pictures written: 1 in " + (m_folder / "sandbox-out/one")),
            std::string::npos)
      << single.output;
}

// The reference of docs/scenarios.md comes from the program itself, and the program rewrites the
// page's copy of it in place, leaving the rest of the page as it was.
TEST_F(SandboxProgram, PrintsTheStepReferenceAndWritesItIntoAPage) {
  const ProgramRun help = RunProgram("--help-steps");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.output, sandbox::StepReference());

  const std::string page = m_folder / "page.md";
  const std::string stale = std::string("# Steps\n") + sandbox::kStepReferenceBegin +
                            "| `fly` | gone |\n" + sandbox::kStepReferenceEnd + "## More\n";
  std::ofstream(page) << stale;
  const ProgramRun update = RunProgram("--update-step-docs '" + page + "'");
  EXPECT_EQ(update.status, 0) << update.output;
  EXPECT_NE(update.output.find("rewritten"), std::string::npos) << update.output;
  std::ifstream written(page);
  const std::string text((std::istreambuf_iterator<char>(written)),
                         std::istreambuf_iterator<char>());
  EXPECT_EQ(text, std::string("# Steps\n") + sandbox::kStepReferenceBegin +
                      sandbox::StepReference() + sandbox::kStepReferenceEnd + "## More\n");
  EXPECT_NE(RunProgram("--update-step-docs '" + page + "'").output.find("up to date"),
            std::string::npos);

  std::ofstream(page) << "# no markers\n";
  const ProgramRun unmarked = RunProgram("--update-step-docs '" + page + "'");
  EXPECT_EQ(unmarked.status, 2);
  EXPECT_NE(unmarked.output.find("no step reference markers"), std::string::npos);
}

// Where a display is present, no arguments mean the play window; --tour keeps the tour, and a
// display that cannot be opened falls back to it. --play without a window fails.
TEST_F(SandboxProgram, PlayIsTheDefaultWithADisplayAndTheTourWhereNoWindowOpens) {
  const std::string out = "--out '" + Out() + "'";
  const ProgramRun tour = RunProgram("--tour " + out, "DISPLAY=:31999");
  EXPECT_EQ(tour.status, 0) << tour.output;
  EXPECT_EQ(tour.output.find("== play"), std::string::npos) << tour.output;
  EXPECT_NE(tour.output.find("== tour"), std::string::npos) << tour.output;

  const ProgramRun unusable = RunProgram(out, "DISPLAY=:31999");  // no server there
  EXPECT_EQ(unusable.status, 0) << unusable.output;
  if (KINHALL_PLAY_WINDOW_BUILT) {
    EXPECT_NE(unusable.output.find("no play window"), std::string::npos) << unusable.output;
    EXPECT_NE(unusable.output.find("== no window: the tour instead"), std::string::npos);
  }
  EXPECT_NE(unusable.output.find("result: every scenario passed"), std::string::npos);

  const ProgramRun play = RunProgram("--play " + out);
  EXPECT_EQ(play.status, 2) << play.output;
  EXPECT_NE(play.output.find("no play window"), std::string::npos) << play.output;
  EXPECT_EQ(play.output.find("== tour"), std::string::npos) << "no tour after --play";

  for (const char* arguments : {"--play a.scn b.scn", "--play --tour"}) {
    const ProgramRun wrong = RunProgram(std::string(arguments) + " " + out);
    EXPECT_EQ(wrong.status, 2) << arguments;
    EXPECT_NE(wrong.output.find("--play takes one scenario at most"), std::string::npos);
  }
}

}  // namespace

// --soak as a person runs it: what it says and its status, and arguments it refuses.
TEST_F(SandboxProgram, TheSoakRunsSeedsAndRefusesBadArguments) {
  struct Case {
    const char* arguments;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"--soak 3 40", 0, "soak: seed 3: 40 events held"},
      {"--soak 3 20 --soak-seeds 2", 0, "soak: 2 seeds from 3, 40 events: every check held"},
      {"--soak 3 5 --soak-trace", 0, "#4 "},
      {"--soak 3", 2, "--soak needs a value"},
      {"--soak x 10", 2, "--soak needs a seed"},
      {"--soak 3 0", 2, "--soak needs an event count from 1"},
      {"--soak 3 10 --soak-seeds 0", 2, "--soak-seeds needs a count from 1"},
      {"--soak 3 10 --soak-step-limit 0", 2, "--soak-step-limit needs seconds from 1"},
      {"--soak 3 10 some.scn", 2, "--soak runs no scenario files"},
  };
  for (const Case& c : cases) {
    const ProgramRun run = RunProgram(c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.arguments << "\n" << run.output;
  }
}
