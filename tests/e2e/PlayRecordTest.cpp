// A session played through the play loop without its window is written down as a scenario, and
// the scenario run on a fresh session gives the same pictures (the status line aside) and the same
// messages, log lines, notices and boxes; the bug report holds what a developer needs to replay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XWindow.h"
#include "sandbox/play/Play.h"
#include "sandbox/play/PlayConsole.h"
#include "sandbox/play/PlayInput.h"
#include "sandbox/play/PlayRecorder.h"
#include "sandbox/scenario/Scenario.h"
#include "sandbox/scenario/ScenarioRunner.h"
#include "sandbox/session/ControlGeometry.h"
#include "sandbox/session/GameScreen.h"
#include "sandbox/session/SandboxSession.h"
#include "tests/e2e/SandboxRun.h"
#include "tests/support/Pictures.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// The picture without its status line, byte for byte.
std::vector<uint8_t> AboveTheStatusLine(const std::string& path) {
  pictures::Picture picture = pictures::LoadPng(path);
  const int height = std::max(0, picture.height - sandbox::GameScreen::kStatusHeight);
  picture.rgb.resize(static_cast<size_t>(height) * static_cast<size_t>(picture.width) * 3);
  return picture.rgb;
}

class PlayRecord : public ::testing::Test {
 protected:
  PlayRecord()
      : m_folder("play-record-" + TestName()),
        m_session(std::make_unique<sandbox::SandboxSession>(e2e::ModuleSession())),
        session(*m_session) {}

  static std::string TestName() {
    return testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  void SetUp() override {
    const sandbox::ParsedScenario opening =
        sandbox::LoadScenarioFile(e2e::ScenarioPath("play.scn"));
    ASSERT_TRUE(opening.ok());
    sandbox::ScenarioRunner runner(session, sandbox::RunOptions{});
    ASSERT_TRUE(runner.Run(opening.scenario).ok());
    loop = std::make_unique<sandbox::PlayLoop>(session, m_folder / "out");
    loop->Recorder().Opening(opening.scenario);
    Turn();
  }

  sandbox::PlayInput& Input() { return loop->Input(); }
  void Turn(uint32_t ms = 16) {
    m_now += ms;
    loop->Turn(m_now, true);
  }
  void Settle() {
    for (int i = 0; i < 8; ++i) Turn();
  }
  void Press(unsigned key, unsigned modifiers = 0) {
    Input().KeyDown(key, modifiers);
    Settle();
  }
  void MoveTo(POINT pt) {
    Input().MouseMove(pt, 0);
    Turn();
  }
  void Click(POINT pt, int button = kMouseButtonLeft) {
    MoveTo(pt);
    Input().MouseDown(button, pt, 0);
    Input().MouseUp(button, pt, 0);
    Settle();
  }
  XWindow* Window(int id) { return session.Desktop()->FindWindowByID(id); }
  const XItemGeometry* MemberList() { return dynamic_cast<const XItemGeometry*>(Window(10205)); }
  POINT Item(XItemKind kind, int index) {
    RECT place{};
    EXPECT_TRUE(MemberList()->GetItemPlace(kind, index, -1, &place));
    return Centre(place);
  }
  // The replay of a recording on a fresh session, its pictures into out.
  sandbox::RunResult Replay(const std::string& text, const std::string& out,
                            sandbox::SandboxSession& fresh) {
    const sandbox::ParsedScenario parsed = sandbox::ParseScenario(text, "recorded");
    for (const sandbox::ScenarioError& error : parsed.errors) {
      ADD_FAILURE() << "line " << error.line << ": " << error.message;
    }
    sandbox::ScenarioRunner runner(fresh, sandbox::RunOptions{out, true, nullptr});
    return runner.Run(parsed.scenario);
  }

  // Ends the session played, replays its recording on a fresh one and compares the tester's
  // pictures (but for the status line) and what happened.
  void ExpectTheReplayMatches(const std::string& text, int pictures);

  // The session played ends before the replay's begins: the module and the desktop are one a
  // process.
  std::vector<std::string> EndThePlayedSession() {
    std::vector<std::string> transcript = session.Record().Lines();
    loop.reset();
    m_session.reset();
    return transcript;
  }

  e2e::ScratchFolder m_folder;
  std::unique_ptr<sandbox::SandboxSession> m_session;
  sandbox::SandboxSession& session;
  std::unique_ptr<sandbox::PlayLoop> loop;
  uint32_t m_now = 1000;
};

// The leader sorts his member list, finds a member by name, expels another after the host's
// question, waits while a notice fades, changes role and pushes a battle notice; every picture
// he takes is, but for the status line, the replay's picture of the same moment, and the
// replay sends, receives and shows the same.
TEST_F(PlayRecord, ARecordedSessionReplaysToTheSamePicturesAndTranscript) {
  Press(sandbox::kKeyF2);  // the panel, on its member page
  ASSERT_NE(MemberList(), nullptr);
  Click(Item(XItemKind::kHeaderCell, 2));  // sorted by level
  MoveTo(POINT{5, 5});
  MoveTo(POINT{6, 5});  // moves that change nothing are left out
  Press(sandbox::kKeyF12);
  Input().MouseWheel(-1, 0);
  Click(Item(XItemKind::kRow, 3), kMouseButtonRight);
  Settle();
  ASSERT_TRUE(MemberList() != nullptr);
  const int expelled = MemberList()->GetItemKey(XItemKind::kRow, 3);
  std::string why;
  const std::optional<POINT> expel = sandbox::MenuItemPoint(session.Desktop(), 12002, &why);
  ASSERT_TRUE(expel) << why;
  Click(*expel);
  ASSERT_NE(session.Host().Ui().OldestOpenBox(), nullptr) << "the host's question";
  Press(sandbox::kKeyF12);
  Press(VK_RETURN);  // yes
  // Quitting: two questions, then the client's notice that a leader cannot, which fades while
  // the tester waits.
  Click(Centre(Window(10207)->GetWindowRect()));
  Press(VK_RETURN);
  Press(VK_RETURN);
  ASSERT_TRUE(session.Screen().NoticesFading());
  Turn(600);
  Turn(600);
  Press(sandbox::kKeyF12);
  // The search box: typed in two parts, one step.
  Click(Centre(Window(10216)->GetWindowRect()));
  Input().Text("族人");
  Turn();
  Input().Text("0");
  Settle();
  Press(VK_ESCAPE);
  Press('3', kMouseFlagControl);  // a plain member now
  Press(sandbox::kKeyF7);         // a battle notice
  Press(sandbox::kKeyF12);

  const std::string text = loop->Recorder().Text(true);
  EXPECT_NE(text.find("# By hand\ntoggle\nexpect sent 1035 00\nexpect sent 1033 00\n"),
            std::string::npos)
      << "what a console command sent, after its step\n"
      << text;
  EXPECT_NE(text.find("click header 10000/10205 2"), std::string::npos) << text;
  EXPECT_NE(text.find("rightclick row 10000/10205 3"), std::string::npos) << text;
  EXPECT_NE(text.find("menu 12002"), std::string::npos) << text;
  EXPECT_NE(text.find("answer yes\nexpect sent 1036 " +
                      [&] {
                        char hex[16];
                        std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", expelled & 0xFF,
                                      (expelled >> 8) & 0xFF, (expelled >> 16) & 0xFF,
                                      expelled >> 24);
                        return std::string(hex);
                      }()),
            std::string::npos)
      << "the request, byte for byte, after the answer that sent it\n"
      << text;
  EXPECT_NE(text.find("type 10000/10216 \"族人0\"\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("move 5 5"), std::string::npos) << text;
  EXPECT_NE(text.find("wait 2\n"), std::string::npos) << "the frames the notice faded\n" << text;
  EXPECT_NE(text.find("# now playing "), std::string::npos) << text;
  EXPECT_NE(text.find("as member\nevent 2\npush 1047\n"), std::string::npos) << text;
  EXPECT_NE(text.find("expect shown 10000"), std::string::npos) << text;
  EXPECT_NE(text.find("expect row 10000/10205 "), std::string::npos) << text;

  ExpectTheReplayMatches(text, 4);
}

// In the pick mode of an invitation the pictures draw the pick cursor where the pointer is; the
// pick is written by the character's player id.
TEST_F(PlayRecord, APickReplaysByTheCharacterAndThePointer) {
  Press(sandbox::kKeyF2);
  Click(Centre(Window(10209)->GetWindowRect()));  // invite
  // Pick a character: clicked off the button's centre, where the replay's click goes, so the
  // pick cursor of the picture is where the tester left the pointer only if the replay moves it.
  const RECT pick = Window(50005)->GetWindowRect();
  Click(POINT{pick.left + 3, pick.top + 3});
  ASSERT_TRUE(session.Host().Ui().Picking());
  Press(sandbox::kKeyF12);
  const POINT feet = session.Screen().FeetOf(0);
  MoveTo(POINT{feet.x + 3, feet.y - 30});
  const uint32_t picked = session.SceneCharacters().front()->GetId();
  Click(POINT{feet.x + 3, feet.y - 30});
  Press(sandbox::kKeyF12);
  const std::string text = loop->Recorder().Text(true);
  EXPECT_NE(text.find("pick " + std::to_string(picked) + "\n"), std::string::npos) << text;
  ExpectTheReplayMatches(text, 2);
}

void PlayRecord::ExpectTheReplayMatches(const std::string& text, int pictures) {
  const std::vector<std::string> played = EndThePlayedSession();
  sandbox::SandboxSession fresh(e2e::ModuleSession());
  const std::string out = m_folder / "replay";
  const sandbox::RunResult replay = Replay(text, out, fresh);
  ASSERT_TRUE(replay.ok()) << e2e::Failures(replay) << "\n" << text;

  int compared = 0;
  for (const std::string& picture : replay.pictures) {
    const std::string name = fs::path(picture).filename().string();
    const size_t at = name.find("-play-");
    if (at == std::string::npos) continue;
    const std::string recorded = m_folder / ("out/" + name.substr(at + 1));
    ASSERT_TRUE(fs::exists(recorded)) << recorded;
    EXPECT_TRUE(AboveTheStatusLine(recorded) == AboveTheStatusLine(picture))
        << recorded << " and " << picture << " differ";
    ++compared;
  }
  EXPECT_EQ(compared, pictures) << "every picture the tester took";
  EXPECT_EQ(e2e::WhatHappened(played), e2e::WhatHappened(fresh.Record().Lines()));
}

// Ctrl+R starts writing the recording into a file of the output folder, from the start of the
// session although it came late, and the status line says so while it lasts; Ctrl+R again ends
// it with the checks of the screen.
TEST_F(PlayRecord, CtrlRWritesTheSessionFromItsStartIntoAFile) {
  Press(sandbox::kKeyF2);
  EXPECT_FALSE(loop->Recorder().Recording());
  Press('R', kMouseFlagControl);
  const std::string file = m_folder / "out/session-01.scn";
  EXPECT_TRUE(loop->Recorder().Recording());
  EXPECT_EQ(loop->Recorder().File(), file);
  EXPECT_NE(Input().Said().find("recording into " + file), std::string::npos) << Input().Said();
  Click(Item(XItemKind::kRow, 2));
  EXPECT_NE(loop->Status().find("recording " + file), std::string::npos) << loop->Status();
  Press('R', kMouseFlagControl);
  EXPECT_FALSE(loop->Recorder().Recording());
  Turn(7000);  // past what the last command said
  EXPECT_EQ(loop->Status().find("recording"), std::string::npos) << loop->Status();
  const std::string text = ReadFile(file);
  const size_t opening = text.find("as leader\nstart\n");
  const size_t toggle = text.find("toggle\n");
  const size_t row = text.find("click row 10000/10205 2\n");
  const size_t checks = text.find("expect selected 10000/10205 2\n");
  EXPECT_LT(opening, toggle) << text;
  EXPECT_LT(toggle, row) << text;
  EXPECT_LT(row, checks) << text;
  EXPECT_NE(checks, std::string::npos) << text;
}

// Ctrl+B: a folder with the picture, the transcript, the recording from the start (recording
// was never switched on), the module's log and how to replay; its scenario replays to its picture.
TEST_F(PlayRecord, ABugReportHoldsWhatReproducesTheState) {
  Press(sandbox::kKeyF2);
  Click(Item(XItemKind::kRow, 1));
  // The player leaves the world (the module forgets its clan), clicks the sky and opens the
  // panel again, which asks the server: the click's step sent nothing.
  Press(sandbox::kKeyF3);
  Click(POINT{512, 40});
  Press(sandbox::kKeyF2);
  Click(Item(XItemKind::kRow, 1));
  Press('B', kMouseFlagControl);
  const std::string report = m_folder / "out/report-01";
  for (const char* file :
       {"screen.png", "transcript.txt", "session.scn", "log.txt", "README.txt"}) {
    EXPECT_TRUE(fs::exists(report + "/" + file)) << file;
  }
  EXPECT_NE(ReadFile(report + "/README.txt")
                .find("--every-step --out report-01-replay "
                      "report-01/session.scn"),
            std::string::npos);
  const std::string log = ReadFile(report + "/log.txt");
  EXPECT_EQ(static_cast<size_t>(std::count(log.begin(), log.end(), '\n')),
            session.Host().Log().Lines().size())
      << "the module's log, a line each";
  const std::string scenario = ReadFile(report + "/session.scn");
  EXPECT_EQ(scenario.find("# The opening (play)\nas leader\nstart\n"),
            scenario.find("# The opening"))
      << scenario;

  Press('B', kMouseFlagControl);
  EXPECT_TRUE(fs::exists(m_folder / "out/report-02/session.scn")) << "the next one beside it";

  EndThePlayedSession();
  sandbox::SandboxSession fresh(e2e::ModuleSession());
  const sandbox::RunResult replay = Replay(scenario, m_folder / "replay", fresh);
  ASSERT_TRUE(replay.ok()) << e2e::Failures(replay);
  ASSERT_FALSE(replay.pictures.empty());
  EXPECT_NE(replay.pictures.back().find("-report-01.png"), std::string::npos);
  EXPECT_TRUE(AboveTheStatusLine(report + "/screen.png") ==
              AboveTheStatusLine(replay.pictures.back()));
}

}  // namespace
