// kinhall-sandbox --play for real: the program on a virtual X display (Xvfb), played with real X
// input (xdotool moves the pointer, clicks, presses keys and types Chinese), and the SDL window's
// pixels read back from the X server and compared with the headless picture of the same state,
// which a scenario reaches in this process: the window shows what the sandbox's pictures show
// and the tester's input does what the scenario's steps do.
#include <gtest/gtest.h>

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
#include "host/trellis/XWindow.h"
#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/ScenarioRunner.h"
#include "sandbox/session/GameScreen.h"
#include "sandbox/session/SandboxSession.h"
#include "tests/e2e/SandboxRun.h"
#include "tests/playwindow/XScreen.h"
#include "tests/playwindow/XSession.h"
#include "tests/support/Pictures.h"

namespace {

using xsession::Child;
using xsession::Clock;
using xsession::kPatience;
using xsession::ReadFile;

class PlayWindow : public ::testing::Test {
 protected:
  PlayWindow() : m_folder("play-window"), session(e2e::ModuleSession()) {}

  void SetUp() override {
    StartDisplay();
    ASSERT_TRUE(m_screen && m_screen->IsOpen())
        << "Xvfb did not start: " << ReadFile(m_folder / "xvfb.log");
    // In the sanitizer build the program keeps every check but the leak check at its exit:
    // the system's D-Bus and the X libraries SDL loads and unloads leave allocations behind that
    // are not the sandbox's (the play code's own leaks are checked in-process by PlayTest).
    const char* asan = std::getenv("ASAN_OPTIONS");
    m_program = std::make_unique<Child>(
        std::vector<std::string>{KINHALL_SANDBOX_PROGRAM, "--play", "--out", m_folder / "out"},
        std::vector<std::string>{
            "DISPLAY=" + m_name, "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
            std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0"},
        m_folder / "sandbox.log");
    ASSERT_TRUE(FindWindow()) << "no window of 1024 x 768 appeared\n" << ProgramLog();
    // The window shows once, as the one it stays: one that shows and goes is a flash on the
    // tester's screen, and a window this test may take for the program's.
    ASSERT_EQ(m_screen->WindowsMapped(), 1) << "windows shown so far\n" << ProgramLog();
    // The headless side: the same opening in this process, pictures without the pointer (the
    // window shows the system's own).
    session.Screen().SetPointerShown(false);
    Run(ReadFile(e2e::ScenarioPath("play.scn")));
  }

  void TearDown() override {
    m_program.reset();
    m_screen.reset();
    m_xvfb.reset();
  }

  void StartDisplay() {
    xsession::VirtualDisplay display =
        xsession::StartVirtualDisplay(KINHALL_XVFB, m_folder / "xvfb.log");
    m_xvfb = std::move(display.server);
    if (display.name.empty()) return;
    m_name = display.name;
    m_screen = std::make_unique<XScreen>(m_name);
  }

  // The program's window: a mapped top-level window of the game screen's size.
  bool FindWindow() {
    const Clock::time_point end = Clock::now() + kPatience;
    while (Clock::now() < end && m_program->Running()) {
      if (m_screen->FindWindow(1024, 768)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  std::string ProgramLog() const {
    return "sandbox's output:\n" + ReadFile(m_folder / "sandbox.log");
  }

  // Steps of a scenario on the headless session.
  void Run(const std::string& steps) {
    const sandbox::ParsedScenario parsed = sandbox::ParseScenario(steps, "steps");
    ASSERT_TRUE(parsed.ok()) << steps;
    sandbox::ScenarioRunner runner(session, sandbox::RunOptions{});
    const sandbox::RunResult result = runner.Run(parsed.scenario);
    ASSERT_TRUE(result.ok()) << e2e::Failures(result);
  }
  POINT Cursor() const { return session.Desktop()->GetCursorPos(); }

  // Real input through the X server.
  void Xdotool(const std::vector<std::string>& arguments) {
    ASSERT_EQ(xsession::RunXdotool(KINHALL_XDOTOOL, m_name, arguments, m_folder / "xdotool.log"), 0)
        << ReadFile(m_folder / "xdotool.log");
  }
  void MoveTo(POINT pt) {
    Xdotool({"mousemove", "--sync", std::to_string(m_screen->Origin().x + pt.x),
             std::to_string(m_screen->Origin().y + pt.y)});
  }
  void ClickAt(POINT pt, int button) {
    MoveTo(pt);
    Xdotool({"click", std::to_string(button == kMouseButtonRight ? 3 : 1)});
  }

  // Waits until the window shows the headless picture of the state (the status line, which
  // says different things in the two, left out), else fails with a picture of the difference.
  void ExpectWindowShowsTheState(const std::string& name) {
    const std::string headlessPath = m_folder / (name + ".headless.png");
    ASSERT_TRUE(session.Screen().SavePicture(headlessPath));
    const pictures::Picture headless = pictures::LoadPng(headlessPath);
    const RECT status{0, 768 - sandbox::GameScreen::kStatusHeight, 1024, 768};
    const pictures::Tolerance tolerance;
    pictures::Picture shown;
    pictures::Difference difference;
    const Clock::time_point end = Clock::now() + kPatience;
    do {
      shown = m_screen->Grab();
      difference = pictures::Compare(headless, shown, tolerance, {status});
      if (difference.Alike(tolerance)) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < end && m_program->Running());
    const std::string keep = std::string(KINHALL_PICTURE_CHECK_DIR) + "/play-window";
    std::filesystem::create_directories(keep);
    pictures::SavePng(keep + "/" + name + ".window.png", shown);
    pictures::SavePng(keep + "/" + name + ".headless.png", headless);
    pictures::SavePng(keep + "/" + name + ".diff.png",
                      pictures::DiffPicture(headless, shown, tolerance, {status}));
    FAIL() << name << ": the window is not the headless picture: "
           << pictures::Describe(difference, tolerance) << "\n  pictures in " << keep << "/" << name
           << ".*.png\n"
           << ProgramLog();
  }

  e2e::ScratchFolder m_folder;
  sandbox::SandboxSession session;
  std::unique_ptr<Child> m_xvfb;
  std::unique_ptr<Child> m_program;
  std::string m_name;
  std::unique_ptr<XScreen> m_screen;
};

TEST_F(PlayWindow, ShowsWhatTheHeadlessPicturesShowAndTakesRealInput) {
  ExpectWindowShowsTheState("opening");

  // The host's toggle on F2, then a member's menu and the question before an expulsion.
  MoveTo(POINT{700, 700});
  Xdotool({"key", "F2"});
  Run("toggle");
  Run("rightclick member \"韩啸天\"");  // in view: no wheel needed
  ClickAt(Cursor(), kMouseButtonRight);
  Run("menu 12002\nexpect box \"韩啸天\"");
  ClickAt(Cursor(), kMouseButtonLeft);
  ExpectWindowShowsTheState("question");

  // No, with the mouse on the drawn box; the clan page and its editor; Chinese typed into it.
  const sandbox::MessageBox* box = session.Host().Ui().OldestOpenBox();
  ASSERT_NE(box, nullptr);
  RECT no{};
  ASSERT_TRUE(session.Screen().ButtonOf(box->handle, kAnswerNo, &no));
  const POINT noCentre{(no.left + no.right) / 2, (no.top + no.bottom) / 2};
  Run("click " + std::to_string(noCentre.x) + " " + std::to_string(noCentre.y) + "\nexpect no box");
  ClickAt(noCentre, kMouseButtonLeft);
  Run("click 10000/10010");
  ClickAt(Cursor(), kMouseButtonLeft);
  Run("click 10000/10100/10104\nexpect window 20000 visible");
  ClickAt(Cursor(), kMouseButtonLeft);
  XWindow* edit = session.Desktop()->FindWindowByID(20002);
  ASSERT_NE(edit, nullptr);
  const bool focused = session.Desktop()->GetFocusWindow() == edit;
  Run("type 20000/20002 \"欢迎英雄\"");
  if (!focused) ClickAt(Cursor(), kMouseButtonLeft);
  Xdotool({"type", "--delay", "80", "欢迎英雄"});
  ExpectWindowShowsTheState("typed");

  // Ctrl+Q ends the program, which writes its transcript.
  Xdotool({"key", "ctrl+q"});
  EXPECT_EQ(m_program->Wait(kPatience), 0) << ProgramLog();
  EXPECT_NE(ReadFile(m_folder / "out/transcript.txt").find("play: ToggleClanWindow answered 1"),
            std::string::npos);
}

}  // namespace
