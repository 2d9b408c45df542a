// kinhall-sandbox --play --record for real: a tester's session on a virtual X display (Xvfb),
// played with real X input (xdotool), is written as a scenario; the scenario, run headless by
// the program, gives the pictures the tester took (the status line aside) and the transcript.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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
#include "tests/playwindow/XSession.h"
#include "tests/support/Pictures.h"

namespace {

namespace fs = std::filesystem;
using xsession::Child;
using xsession::Clock;
using xsession::kPatience;
using xsession::ReadFile;

// A file that cannot be opened gives no lines and no error of its own.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

// The picture without its status line.
std::vector<uint8_t> AboveTheStatusLine(const std::string& path) {
  // The pixels lie row by row from the top, three bytes each, so cutting the tail of the array
  // drops the bottom rows, where the status line is. For 1024 x 768 that leaves (768 -
  // kStatusHeight) * 1024 * 3 bytes. The max keeps the size from going negative when a picture is
  // shorter than the status line.
  pictures::Picture picture = pictures::LoadPng(path);
  const int height = std::max(0, picture.height - sandbox::GameScreen::kStatusHeight);
  picture.rgb.resize(static_cast<size_t>(height) * static_cast<size_t>(picture.width) * 3);
  return picture.rgb;
}

// Keeps two sandboxes in step: the program under test in a child process, and a session in this
// process that tells where things are drawn. A step runs in this process first when its cursor
// position is needed, then the same input goes to the program as real X input, and AwaitTheState
// holds the test until both show the same picture.
class RecordReplay : public ::testing::Test {
 protected:
  RecordReplay() : m_folder("record-replay"), session(e2e::ModuleSession()) {}

  void SetUp() override {
    xsession::VirtualDisplay display =
        xsession::StartVirtualDisplay(KINHALL_XVFB, m_folder / "xvfb.log");
    // Handed to the fixture before the check, so that the server lives until TearDown whether or
    // not a display name came back.
    m_xvfb = std::move(display.server);
    ASSERT_FALSE(display.name.empty()) << ReadFile(m_folder / "xvfb.log");
    m_display = display.name;
    m_screen = std::make_unique<XScreen>(m_display);
    ASSERT_TRUE(m_screen->IsOpen());

    // The caller's options stay in front and the leak setting is appended: "a=1" becomes
    // "a=1:detect_leaks=0". Where an option appears twice, the later one holds.
    const char* asan = std::getenv("ASAN_OPTIONS");
    m_program = std::make_unique<Child>(
        std::vector<std::string>{KINHALL_SANDBOX_PROGRAM, "--play", "--record",
                                 m_folder / "session.scn", "--out", m_folder / "played"},
        std::vector<std::string>{
            "DISPLAY=" + m_display, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"},
        m_folder / "play.log");
    // Polls every 50 ms and gives up early once the program has ended, since no window can follow
    // then.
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
    // The server goes last: the program and the screen connection are both its clients, and Xlib
    // ends the whole process when a connection it is using breaks.
    m_program.reset();
    m_screen.reset();
    m_xvfb.reset();
  }

  void Run(const std::string& steps) {
    const sandbox::ParsedScenario parsed = sandbox::ParseScenario(steps, "steps");
    ASSERT_TRUE(parsed.ok()) << steps;
    // The runner is new for each call but the session is shared, so the steps of one call start
    // from the state the previous call left.
    sandbox::ScenarioRunner runner(session, sandbox::RunOptions{});
    const sandbox::RunResult result = runner.Run(parsed.scenario);
    ASSERT_TRUE(result.ok()) << e2e::Failures(result);
  }
  void Xdotool(const std::vector<std::string>& arguments) {
    ASSERT_EQ(xsession::RunXdotool(KINHALL_XDOTOOL, m_display, arguments, m_folder / "xdotool.log"),
              0)
        << ReadFile(m_folder / "xdotool.log");
  }
  // Where the in-process step clicked, clicked for real.
  void ClickWhereTheStepDid(int button) {
    // The session's cursor is relative to the game screen, xdotool's to the X screen, so the
    // window's origin is added: (300, 200) in a window at (10, 20) becomes (310, 220). With --sync
    // the move is over before the click is sent. X numbers the right button 3 and the left 1.
    const POINT pt = session.Desktop()->GetCursorPos();
    Xdotool({"mousemove", "--sync", std::to_string(m_screen->Origin().x + pt.x),
             std::to_string(m_screen->Origin().y + pt.y)});
    Xdotool({"click", std::to_string(button == kMouseButtonRight ? 3 : 1)});
  }
  // Waits until the window shows the in-process state, so that the next input meets it.
  void AwaitTheState(const std::string& name) {
    // The expected picture is taken once, because the in-process session stands still during the
    // wait; only the window is grabbed again on each round.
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

  // Declared first and so destroyed last, after the children whose logs and output lie in it.
  e2e::ScratchFolder m_folder;
  sandbox::SandboxSession session;
  std::unique_ptr<Child> m_xvfb;
  std::unique_ptr<Child> m_program;
  std::string m_display;
  std::unique_ptr<XScreen> m_screen;
};

// The leader opens his member page, sorts it by a header, right-clicks a row, chooses expel,
// answers yes on the box and takes a picture; the recording replays headless to that picture
// and to the same transcript.
TEST_F(RecordReplay, ARecordedSessionReplaysHeadlessToThePicturesAndTranscript) {
  AwaitTheState("opening");
  // A key needs no position, so here the real input may go ahead of the in-process step.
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
  // The box is looked up while it is still open, as its handle is needed to find where the Yes
  // button is drawn.
  const sandbox::MessageBox* box = session.Host().Ui().OldestOpenBox();
  ASSERT_NE(box, nullptr);
  RECT yes{};
  ASSERT_TRUE(session.Screen().ButtonOf(box->handle, kAnswerYes, &yes));
  // The move leaves the in-process cursor on the middle of the button for the real click to copy:
  // a button from 400 to 480 across is clicked at 440.
  Run("move " + std::to_string((yes.left + yes.right) / 2) + " " +
      std::to_string((yes.top + yes.bottom) / 2) + "\nanswer yes\nexpect no box");
  ClickWhereTheStepDid(kMouseButtonLeft);
  AwaitTheState("expelled");
  // Only the program gets this key; the in-process session has no matching step, so the test waits
  // for the file instead of a window state.
  Xdotool({"key", "F12"});
  const std::string picture = m_folder / "played/play-01.png";
  for (const Clock::time_point end = Clock::now() + kPatience;
       !fs::exists(picture) && Clock::now() < end;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(fs::exists(picture)) << ReadFile(m_folder / "play.log");
  // The recording and the transcript are read only after the program has exited. A program that
  // outlasts the patience gives no status, which also fails the comparison with 0.
  Xdotool({"key", "ctrl+q"});
  ASSERT_EQ(m_program->Wait(kPatience), 0) << ReadFile(m_folder / "play.log");

  // The closing line break makes the last argument match whole: "10205 2" would otherwise also be
  // found in "10205 21". The expect lines show that the recording holds checks as well as input.
  const std::string recorded = ReadFile(m_folder / "session.scn");
  for (const char* step : {"toggle\n", "click header 10000/10205 2\n",
                           "rightclick row 10000/10205 3\n", "menu 12002\n", "answer yes\n",
                           "expect sent 1036 ", "expect shown 10000\n", "screenshot play-01\n"}) {
    EXPECT_NE(recorded.find(step), std::string::npos) << step << " in\n" << recorded;
  }

  // The replay, as a developer runs it: the program, headless, a picture after every step.
  Child replay({KINHALL_SANDBOX_PROGRAM, "--every-step", "--out", m_folder / "replayed",
                m_folder / "session.scn"},
               {"DISPLAY="}, m_folder / "replay.log");
  // Allowed longer than kPatience, since the whole session is replayed with a picture after every
  // step.
  ASSERT_EQ(replay.Wait(std::chrono::seconds(60)), 0) << ReadFile(m_folder / "replay.log");
  std::string replayed;
  // The replay puts something of its own before "-play-01.png" in the file name, so the picture is
  // searched for by that ending.
  for (const fs::directory_entry& entry : fs::directory_iterator(m_folder / "replayed")) {
    const std::string name = entry.path().filename().string();
    if (name.find("-play-01.png") != std::string::npos) {
      replayed = entry.path().string();
    }
  }
  ASSERT_FALSE(replayed.empty()) << "the replay's picture of the F12";
  // Compared byte for byte, with no tolerance, since the program made both pictures. EXPECT_TRUE
  // keeps a failure from printing the pixel arrays.
  EXPECT_TRUE(AboveTheStatusLine(picture) == AboveTheStatusLine(replayed))
      << picture << " and " << replayed << " differ";
  EXPECT_EQ(e2e::WhatHappened(Lines(m_folder / "played/transcript.txt")),
            e2e::WhatHappened(Lines(m_folder / "replayed/transcript.txt")));
}

}  // namespace
