// kinhall-sandbox --play --record for real: a tester's session on a virtual X display (Xvfb),
// played with real X input (xdotool), is written as a scenario; the scenario, run headless by
// the program, gives the pictures the tester took (the status line aside) and the transcript.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/trellis/XDesktop.h"
#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/ScenarioRunner.h"
#include "sandbox/session/GameScreen.h"
#include "sandbox/session/SandboxSession.h"
#include "tests/e2e/SandboxRun.h"
#include "tests/playwindow/XScreen.h"
#include "tests/support/Pictures.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::chrono::seconds kPatience{15};

// A child process with its output in a file, ended when it goes.
class Process {
 public:
  Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::string& log, int keepFd = -1) {
    m_pid = fork();
    if (m_pid != 0) return;
    for (const std::string& assignment : environment) putenv(strdup(assignment.c_str()));
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, 1);
      dup2(out, 2);
    }
    for (int fd = 3; fd < 256; ++fd) {
      if (fd != keepFd && fd != out) close(fd);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  ~Process() {
    if (!Running()) return;
    kill(m_pid, SIGTERM);
    if (!Wait(std::chrono::milliseconds(2000))) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, &m_status, 0);
    }
  }

  bool Running() {
    if (m_pid <= 0 || m_done) return false;
    if (waitpid(m_pid, &m_status, WNOHANG) != m_pid) return true;
    m_done = true;
    return false;
  }
  std::optional<int> Wait(std::chrono::milliseconds patience) {
    const Clock::time_point end = Clock::now() + patience;
    while (Running() && Clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!m_done || !WIFEXITED(m_status)) return std::nullopt;
    return WEXITSTATUS(m_status);
  }

 private:
  pid_t m_pid = -1;
  bool m_done = false;
  int m_status = 0;
};

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The picture without its status line.
std::vector<uint8_t> AboveTheStatusLine(const std::string& path) {
  pictures::Picture picture = pictures::LoadPng(path);
  const int height = std::max(0, picture.height - sandbox::GameScreen::kStatusHeight);
  picture.rgb.resize(static_cast<size_t>(height) * static_cast<size_t>(picture.width) * 3);
  return picture.rgb;
}

class RecordReplay : public ::testing::Test {
 protected:
  RecordReplay() : m_folder("record-replay"), session(e2e::ModuleSession()) {}

  void SetUp() override {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    m_xvfb = std::make_unique<Process>(
        std::vector<std::string>{KINHALL_XVFB, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 "1024x768x24", "-nolisten", "tcp", "-noreset"},
        std::vector<std::string>{}, m_folder / "xvfb.log", fds[1]);
    close(fds[1]);
    std::string number;
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    for (const Clock::time_point end = Clock::now() + kPatience;
         Clock::now() < end && number.find('\n') == std::string::npos && m_xvfb->Running();) {
      char buffer[16];
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n > 0) number.append(buffer, static_cast<size_t>(n));
      if (n <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    close(fds[0]);
    ASSERT_NE(number.find('\n'), std::string::npos) << ReadFile(m_folder / "xvfb.log");
    m_display = ":" + number.substr(0, number.find('\n'));
    m_screen = std::make_unique<XScreen>(m_display);
    ASSERT_TRUE(m_screen->IsOpen());

    const char* asan = std::getenv("ASAN_OPTIONS");
    m_program = std::make_unique<Process>(
        std::vector<std::string>{KINHALL_SANDBOX_PROGRAM, "--play", "--record",
                                 m_folder / "session.scn", "--out", m_folder / "played"},
        std::vector<std::string>{
            "DISPLAY=" + m_display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"},
        m_folder / "play.log");
    bool found = false;
    for (const Clock::time_point end = Clock::now() + kPatience;
         !found && Clock::now() < end && m_program->Running();) {
      found = m_screen->FindWindow(1024, 768);
      if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(found) << "no play window\n" << ReadFile(m_folder / "play.log");
    // The same opening in this process tells where the tester's clicks go.
    session.Screen().SetPointerShown(false);
    Run(ReadFile(e2e::ScenarioPath("play.scn")));
  }

  void TearDown() override {
    m_program.reset();
    m_screen.reset();
    m_xvfb.reset();
  }

  void Run(const std::string& steps) {
    const sandbox::ParsedScenario parsed = sandbox::ParseScenario(steps, "steps");
    ASSERT_TRUE(parsed.ok()) << steps;
    sandbox::ScenarioRunner runner(session, sandbox::RunOptions{});
    const sandbox::RunResult result = runner.Run(parsed.scenario);
    ASSERT_TRUE(result.ok()) << e2e::Failures(result);
  }
  void Xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{KINHALL_XDOTOOL};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    Process tool(argv, {"DISPLAY=" + m_display}, m_folder / "xdotool.log");
    ASSERT_EQ(tool.Wait(kPatience), 0) << ReadFile(m_folder / "xdotool.log");
  }
  // Where the in-process step clicked, clicked for real.
  void ClickWhereTheStepDid(int button) {
    const POINT pt = session.Desktop()->GetCursorPos();
    Xdotool({"mousemove", "--sync", std::to_string(m_screen->Origin().x + pt.x),
             std::to_string(m_screen->Origin().y + pt.y)});
    Xdotool({"click", std::to_string(button == kMouseButtonRight ? 3 : 1)});
  }
  // Waits until the window shows the in-process state, so that the next input meets it.
  void AwaitTheState(const std::string& name) {
    const std::string path = m_folder / (name + ".png");
    ASSERT_TRUE(session.Screen().SavePicture(path));
    const pictures::Picture expected = pictures::LoadPng(path);
    const RECT status{0, 768 - sandbox::GameScreen::kStatusHeight, 1024, 768};
    const pictures::Tolerance tolerance;
    pictures::Difference difference;
    for (const Clock::time_point end = Clock::now() + kPatience;
         Clock::now() < end && m_program->Running();) {
      difference = pictures::Compare(expected, m_screen->Grab(), tolerance, {status});
      if (difference.Alike(tolerance)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    FAIL() << name
           << ": the window did not reach the state: " << pictures::Describe(difference, tolerance)
           << "\n"
           << ReadFile(m_folder / "play.log");
  }

  e2e::ScratchFolder m_folder;
  sandbox::SandboxSession session;
  std::unique_ptr<Process> m_xvfb;
  std::unique_ptr<Process> m_program;
  std::string m_display;
  std::unique_ptr<XScreen> m_screen;
};

// The leader opens his member page, sorts it by a header, right-clicks a row, chooses expel,
// answers yes on the box and takes a picture; the recording replays headless to that picture
// and to the same transcript.
TEST_F(RecordReplay, ARecordedSessionReplaysHeadlessToThePicturesAndTranscript) {
  AwaitTheState("opening");
  Xdotool({"key", "F2"});
  Run("toggle");
  AwaitTheState("member-page");
  Run("click header 10205 2");
  ClickWhereTheStepDid(kMouseButtonLeft);
  AwaitTheState("sorted");
  Run("rightclick row 10205 3");
  ClickWhereTheStepDid(kMouseButtonRight);
  AwaitTheState("member-menu");
  Run("menu 12002\nexpect box");
  ClickWhereTheStepDid(kMouseButtonLeft);
  AwaitTheState("question");
  const sandbox::MessageBox* box = session.Host().Ui().OldestOpenBox();
  ASSERT_NE(box, nullptr);
  RECT yes{};
  ASSERT_TRUE(session.Screen().ButtonOf(box->handle, kAnswerYes, &yes));
  Run("move " + std::to_string((yes.left + yes.right) / 2) + " " +
      std::to_string((yes.top + yes.bottom) / 2) + "\nanswer yes\nexpect no box");
  ClickWhereTheStepDid(kMouseButtonLeft);
  AwaitTheState("expelled");
  Xdotool({"key", "F12"});
  const std::string picture = m_folder / "played/play-01.png";
  for (const Clock::time_point end = Clock::now() + kPatience;
       !fs::exists(picture) && Clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fs::exists(picture)) << ReadFile(m_folder / "play.log");
  Xdotool({"key", "ctrl+q"});
  ASSERT_EQ(m_program->Wait(kPatience), 0) << ReadFile(m_folder / "play.log");

  const std::string recorded = ReadFile(m_folder / "session.scn");
  for (const char* step : {"toggle\n", "click header 10000/10205 2\n",
                           "rightclick row 10000/10205 3\n", "menu 12002\n", "answer yes\n",
                           "expect sent 1036 ", "expect shown 10000\n", "screenshot play-01\n"}) {
    EXPECT_NE(recorded.find(step), std::string::npos) << step << " in\n" << recorded;
  }

  // The replay, as a developer runs it: the program, headless, a picture after every step.
  Process replay({KINHALL_SANDBOX_PROGRAM, "--every-step", "--out", m_folder / "replayed",
                  m_folder / "session.scn"},
                 {"DISPLAY="}, m_folder / "replay.log");
  ASSERT_EQ(replay.Wait(std::chrono::seconds(60)), 0) << ReadFile(m_folder / "replay.log");
  std::string replayed;
  for (const fs::directory_entry& entry : fs::directory_iterator(m_folder / "replayed")) {
    const std::string name = entry.path().filename().string();
    if (name.find("-play-01.png") != std::string::npos) {
      replayed = entry.path().string();
    }
  }
  ASSERT_FALSE(replayed.empty()) << "the replay's picture of the F12";
  EXPECT_TRUE(AboveTheStatusLine(picture) == AboveTheStatusLine(replayed))
      << picture << " and " << replayed << " differ";
  EXPECT_EQ(e2e::WhatHappened(Lines(m_folder / "played/transcript.txt")),
            e2e::WhatHappened(Lines(m_folder / "replayed/transcript.txt")));
}

}  // namespace
