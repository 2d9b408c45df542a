// The runner against the real module library: failures name their line and what was seen, a
// failed action ends the run, and the host's timing and routing hold from the wire to the module.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XWindow.h"
#include "sandbox/server/ClanWorld.h"
#include "tests/e2e/SandboxRun.h"
#include "tests/support/Gbk.h"

namespace {

using e2e::Failures;
using e2e::RunText;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(ScenarioRun, FailedExpectationsNameTheirLineAndWhatWasSeenAndTheRunGoesOn) {
  const sandbox::RunResult result = RunText(
      "start\n"
      "push raw 1035 code 0 00\n"
      "expect sent 1036 u32=7\n"
      "expect received 1033\n"
      "expect notice \"没有这条提示\"\n"
      "expect window 99999 visible\n"
      "expect log \"消息转换错误\"\n");
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.stepsRun, 7);
  EXPECT_EQ(result.expectationsFailed, 4);
  EXPECT_EQ(result.expectationsPassed, 1) << Failures(result);
  ASSERT_EQ(result.failures.size(), 4u);
  EXPECT_TRUE(Contains(result.failures[0], "line 3: expect sent 1036 u32=7: no such message"))
      << result.failures[0];
  EXPECT_TRUE(Contains(result.failures[1], "line 4:")) << result.failures[1];
  EXPECT_TRUE(Contains(result.failures[1], "received: 1035 code 0")) << result.failures[1];
  EXPECT_TRUE(Contains(result.failures[2], "line 5:")) << result.failures[2];
  EXPECT_TRUE(Contains(result.failures[3], "no window 99999")) << result.failures[3];
}

// Each acting step opens a new window for the expectations after it, and a match consumes what it
// matched: one push, one 1035 to find, however many came before.
TEST(ScenarioRun, ExpectationsSeeWhatTheLastActionCaused) {
  const sandbox::RunResult result = RunText(
      "start\n"
      "push raw 1035 code 0 00\n"
      "push raw 1035 code 0 00\n"
      "expect received 1035\n"
      "expect received 1035\n"
      "expect not sent 1033\n"
      "expect log \"消息转换错误\"\n"
      "expect no log \"消息转换错误\"\n");
  ASSERT_EQ(result.failures.size(), 1u) << Failures(result);
  EXPECT_TRUE(Contains(result.failures[0], "line 5: expect received 1035: no such answer"))
      << result.failures[0];
}

TEST(ScenarioRun, FailedActionEndsTheRun) {
  const sandbox::RunResult result = RunText(
      "start\n"
      "answer yes\n"
      "toggle\n");
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.stepsRun, 2);
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_TRUE(Contains(result.failures[0], "line 2: answer yes: no message box is open"))
      << result.failures[0];
}

// The transcript names every message both ways with its id, meaning and length, in the order
// things happened, with the module's log lines and the server's notes between them.
TEST(ScenarioRun, TranscriptRecordsMessagesBothWaysAndTheLog) {
  const e2e::ScratchFolder folder("transcript");
  const sandbox::RunResult result = RunText(
      "start\n"
      "push raw 1035 code 0 00\n"
      "expect member 10035 none\n"  // the module asks for its member list ...
      "tick\n",                     // ... and gets it on the next tick
      folder.Path());
  ASSERT_TRUE(result.ok()) << Failures(result);
  std::ifstream file(result.transcriptPath);
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  const std::vector<std::string> expected = {
      "server: push raw 1035 code 0 (1 bytes)",
      "recv 1035 code 0 clan record, 1 byte: 00",
      "log [7B0092]: 消息转换错误",
      "send 10/1033 member list, 1 byte: 00",
      "server: recv 10/1033 (1 bytes)",
      "recv 1033 code 0 member list, ",
  };
  size_t at = 0;
  for (const std::string& want : expected) {
    while (at < lines.size() && lines[at].compare(0, want.size(), want) != 0) ++at;
    EXPECT_LT(at, lines.size()) << "missing, or out of order: " << want;
  }
}

TEST(ScenarioRun, CharacterDataReachesThePlayersClanPartAndHeadTitle) {
  const sandbox::RunResult result = RunText(
      "as leader\n"
      "start\n"
      "push 1047\n"
      "expect title \"凌云阁\"\n");
  EXPECT_TRUE(result.ok()) << Failures(result);
}

// A character's head title and part 13 are checked as any expectation: a failure says what the
// character shows or what its part 13 was told, and a push to a player the world does not know
// ends the run.
TEST(ScenarioRun, CharacterExpectationsSayWhatTheCharacterShowsAndWasTold) {
  const sandbox::RunResult result = RunText(
      "start\n"
      "push 1047 to 12001\n"
      "expect part13 12001 5 5\n"
      "expect no title 12001\n"
      "expect title 12001 \"听雨楼\"\n"
      "expect no part13 12001\n"
      "expect part13 12001 1 2097153\n"
      "expect no part13 12001\n"  // past the match, nothing more
      "expect title 99999 \"x\"\n"
      "push 1047 to 99999\n"
      "toggle\n");
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.stepsRun, 10);
  EXPECT_EQ(result.expectationsPassed, 2) << Failures(result);
  EXPECT_EQ(result.expectationsFailed, 5);
  const std::string told = "part 13 was told (1, 2097153)";
  const std::string reads = "the head title reads \"苍龙会\"";
  const struct {
    const char* line;
    std::string says;
  } expected[] = {
      {"line 3:", told},
      {"line 4:", reads},
      {"line 5:", reads},
      {"line 6:", told},
      {"line 9:", "no character 99999 is in the scene"},
      {"line 10:", "the server knows no player 99999"},
  };
  ASSERT_EQ(result.failures.size(), std::size(expected)) << Failures(result);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(Contains(result.failures[i], expected[i].line)) << result.failures[i];
    EXPECT_TRUE(Contains(result.failures[i], expected[i].says)) << result.failures[i];
  }
}

// A push to a player of the world who is not in the scene brings his character there first, with
// its clan part; expectations then find him by name.
TEST(ScenarioRun, APushToAPlayerOfTheWorldBringsHisCharacterIntoTheScene) {
  const sandbox::RunResult result = RunText(
      "expect title \"龙吟\" \"苍龙会\"\n"  // not there yet
      "start\n"
      "push 1047 to \"龙吟\"\n"
      "expect title \"龙吟\" \"苍龙会\"\n"
      "push 1061 to 12002 add 3\n"
      "expect part13 \"龙吟\" 1 1\n");
  ASSERT_EQ(result.failures.size(), 1u) << Failures(result);
  EXPECT_TRUE(
      Contains(result.failures[0], "line 1: expect title \"龙吟\" \"苍龙会\": no character"))
      << result.failures[0];
  EXPECT_EQ(result.expectationsPassed, 2);
}

// Whether a control is enabled is checked as the player meets it: the member page's transfer button
// waits for an online member to be selected, its invitation button follows the player's rights.
TEST(ScenarioRun, EnabledAndDisabledFollowTheControlsAsThePlayerMeetsThem) {
  const sandbox::RunResult result = RunText(
      "as leader\n"
      "start\n"
      "toggle\n"
      "expect disabled 10208\n"  // nobody selected
      "expect enabled 10000/10209\n"
      "click member \"沈青衣\"\n"  // online
      "expect enabled 10208\n"
      "click member \"叶知秋\"\n"  // offline
      "expect disabled 10208\n"
      "expect enabled 10208\n"
      "expect disabled 10209\n"
      "expect enabled 99999\n"
      "release\n"
      "as member\n"  // without the right to invite
      "start\n"
      "toggle\n"
      "expect disabled 10209\n");
  EXPECT_FALSE(result.stopped) << Failures(result);
  EXPECT_EQ(result.expectationsPassed, 5) << Failures(result);
  const struct {
    const char* line;
    const char* says;
  } expected[] = {
      {"line 10: expect enabled 10208", "it is disabled"},
      {"line 11: expect disabled 10209", "it is enabled"},
      {"line 12: expect enabled 99999", "there is no control 99999"},
  };
  ASSERT_EQ(result.failures.size(), std::size(expected)) << Failures(result);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(Contains(result.failures[i], expected[i].line)) << result.failures[i];
    EXPECT_TRUE(Contains(result.failures[i], expected[i].says)) << result.failures[i];
  }
}

// A list's cells are read through the toolkit's item geometry, as the list holds them, whether in
// view or not: the member page shows the player first, then the clan in the server's order.
TEST(ScenarioRun, RowExpectationsReadTheListsCells) {
  const sandbox::RunResult result = RunText(
      "as leader\n"
      "start\n"
      "toggle\n"
      "expect row 10205 0 0 \"慕容云海\"\n"
      "expect row 10000/10205 0 6 \"在线\"\n"
      "expect row 10205 0 0 \"沈青衣\"\n"
      "expect row 10205 999 0 \"x\"\n"
      "expect row 10205 0 7 \"x\"\n"
      "expect row 10000 0 0 \"x\"\n"
      "expect row 99999 0 0 \"x\"\n"
      "clan members 300\n"
      "push 1033\n"
      "expect row 10205 299 0 \"族人0239\"\n");  // the last of 240 new members, far out of view
  EXPECT_FALSE(result.stopped) << Failures(result);
  EXPECT_EQ(result.expectationsPassed, 3) << Failures(result);
  const struct {
    const char* line;
    const char* says;
  } expected[] = {
      {"line 6:", "the cell reads \"慕容云海\""},
      {"line 7:", "rows; there is no row 999"},
      {"line 8:", "control 10205 has 7 columns; there is no column 7"},
      {"line 9:", "control 10000 is not a list with cells"},
      {"line 10:", "there is no control 99999"},
  };
  ASSERT_EQ(result.failures.size(), std::size(expected)) << Failures(result);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(Contains(result.failures[i], expected[i].line)) << result.failures[i];
    EXPECT_TRUE(Contains(result.failures[i], expected[i].says)) << result.failures[i];
  }
}

// What a recorded session checks and clicks: the shown windows exactly (the game world behind
// them is none of them), a whole row exactly, a row of any list in the list's own order
// (scrolled into view), a header cell that sorts.
TEST(ScenarioRun, ShownWindowsWholeRowsAndListClicksFollowTheList) {
  const sandbox::RunResult result = RunText(
      "as leader\n"
      "clan members 300\n"
      "start\n"
      "expect shown none\n"
      "toggle\n"
      "expect shown 10000\n"
      "expect shown 10000 12000\n"
      "expect shown none\n"
      "expect row 10205 0 cells \"慕容云海\"\n"
      "click row 10205 250\n"
      "expect selected 10205 250\n"
      "click header 10205 0\n"
      "expect row 10205 0 cells \"白露\" \"108\" \"\" \"后勤堂副堂主\" \"战士\" \"6900\" "
      "\"不在线\"\n"
      "expect row 10205 0 cells \"白露\" \"108\" \"\" \"后勤堂副堂主\" \"战士\" \"6900\" "
      "\"不在线\" \"\"\n"
      "rightclick row 10205 3\n"
      "menu 12002\n"
      "expect box\n"
      "expect shown 10000\n"  // the panel under the host's question is shown all the same
      "answer no\n"
      "click row 10205 300\n");
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.expectationsPassed, 6) << Failures(result);
  const struct {
    const char* line;
    const char* says;
  } expected[] = {
      {"line 7:", "shown: 10000"},
      {"line 8:", "shown: 10000"},
      {"line 9:", "row 0 reads \"慕容云海\" "},
      {"line 14:", "row 0 reads \"白露\""},
      {"line 20:", "there is no row 300"},
  };
  ASSERT_EQ(result.failures.size(), std::size(expected)) << Failures(result);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(Contains(result.failures[i], expected[i].line)) << result.failures[i];
    EXPECT_TRUE(Contains(result.failures[i], expected[i].says)) << result.failures[i];
  }
}

// A list's selection is read through the toolkit's item geometry: the member page selects the row
// the player clicks, Down moves it, and a new member list clears it.
TEST(ScenarioRun, SelectionExpectationsFollowTheListsSelectedRow) {
  const sandbox::RunResult result = RunText(
      "as leader\n"
      "start\n"
      "toggle\n"
      "expect selected 10205 none\n"
      "click member 3\n"
      "expect selected 10000/10205 3\n"
      "key Down\n"
      "expect selected 10205 4\n"
      "expect selected 10205 3\n"
      "expect selected 10205 none\n"
      "expect selected 10000 none\n"
      "expect selected 99999 0\n"
      "push 1033\n"
      "expect selected 10205 none\n"
      "expect selected 10205 4\n");
  EXPECT_FALSE(result.stopped) << Failures(result);
  EXPECT_EQ(result.expectationsPassed, 4) << Failures(result);
  const struct {
    const char* line;
    const char* says;
  } expected[] = {
      {"line 9:", "row 4 is selected (\""},
      {"line 10:", "row 4 is selected"},
      {"line 11:", "control 10000 is not a list with cells"},
      {"line 12:", "there is no control 99999"},
      {"line 15:", "no row is selected"},
  };
  ASSERT_EQ(result.failures.size(), std::size(expected)) << Failures(result);
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_TRUE(Contains(result.failures[i], expected[i].line)) << result.failures[i];
    EXPECT_TRUE(Contains(result.failures[i], expected[i].says)) << result.failures[i];
  }
}

// A control inside a disabled window is disabled for the player, though it is enabled itself.
TEST(ScenarioRun, AControlInADisabledWindowIsDisabled) {
  sandbox::SandboxSession session(e2e::ModuleSession());
  XWindow* frame = new XWindow();
  XWindow* button = new XWindow();
  frame->SetID(77001);
  button->SetID(77002);
  session.Desktop()->AddWindow(frame);
  frame->AddWindow(button);
  frame->SetEnabled(false);
  const sandbox::ParsedScenario parsed = sandbox::ParseScenario(
      "expect disabled 77001/77002\n"
      "expect enabled 77002\n",
      "inline");
  ASSERT_TRUE(parsed.ok());
  sandbox::ScenarioRunner runner(session, sandbox::RunOptions{});
  const sandbox::RunResult result = runner.Run(parsed.scenario);
  EXPECT_EQ(result.expectationsPassed, 1) << Failures(result);
  ASSERT_EQ(result.failures.size(), 1u);
  EXPECT_TRUE(Contains(result.failures[0],
                       "line 2: expect enabled 77002: it is disabled: one of "
                       "its parents is"))
      << result.failures[0];
  frame->Release();
}

// The server's answers reach the module on the host's next tick, never inside the module's Send.
TEST(ScenarioRun, AnswersArriveOnTheNextTick) {
  sandbox::SandboxSession session(e2e::ModuleSession());
  std::string error;
  ASSERT_TRUE(session.Start(&error)) << error;
  IKinhall* module = session.Module();
  const uint32_t member = sandbox::kHomePlainMemberId;

  // Without a member list the module asks for it and answers null.
  EXPECT_EQ(module->GetMemberName(member), nullptr);
  const sandbox::Frame* sent = session.Host().Connection().Last();
  ASSERT_NE(sent, nullptr);
  EXPECT_EQ(sent->MessageId(), 1033);
  EXPECT_TRUE(session.Delivered().empty()) << "delivered inside Send";

  EXPECT_GT(session.Tick(), 0);
  ASSERT_FALSE(session.Delivered().empty());
  const char* name = module->GetMemberName(member);
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(std::string(name), session.Server().World().FindPlayer(member)->name);
}

}  // namespace
