// A clan of 1,200 members whose rights the leader changes all at once: the module sends the
// changes in as many requests as its send buffer holds, the simulated server takes each of them,
// and the member lists it sends back leave nothing pending in the editor.
#include <gtest/gtest.h>

#include <string>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XScrollBar.h"
#include "sandbox/scenario/Scenario.h"
#include "tests/e2e/SandboxRun.h"

namespace {

// The rights editor's list as the window script lays it out: the default font's header (15 + 2
// pixels), rows of 18, and the first rights column after the name (110) and the join date (86),
// each column 2 pixels after the one before.
constexpr int kHeaderHeight = 17;
constexpr int kRowHeight = 18;
constexpr int kFirstRightsColumnLeft = (2 + 110) + (2 + 86) + 2;
constexpr int kCheckBoxMiddle = 14;  // the box is drawn 9 to 23 pixels into its column

sandbox::RunResult RunSteps(sandbox::ScenarioRunner& runner, const std::string& text) {
  const sandbox::ParsedScenario parsed = sandbox::ParseScenario(text, "rights");
  EXPECT_TRUE(parsed.ok());
  return runner.Run(parsed.scenario);
}

TEST(RightsSave, TheRightsOfTwelveHundredMembersReachTheServerInThreeRequests) {
  sandbox::SandboxSession session(e2e::ModuleSession());
  sandbox::ScenarioRunner runner(session, sandbox::RunOptions{});
  sandbox::RunResult result = RunSteps(runner,
                                       "as leader\n"
                                       "clan members 1200\n"
                                       "start\n"
                                       "toggle\n"
                                       "click 10000/10200/10206\n"
                                       "expect window 80000 visible\n");
  ASSERT_TRUE(result.ok()) << e2e::Failures(result);

  // The player ticks the invite right of every member, scrolling with the wheel as he goes.
  XDesktop* desktop = session.Desktop();
  XWindow* list = desktop->FindWindowByID(80003);
  ASSERT_NE(list, nullptr);
  XScrollBar* bar = nullptr;
  for (int i = 0; i < list->GetChildCount() && !bar; ++i) {
    bar = dynamic_cast<XScrollBar*>(list->GetChild(i));
  }
  ASSERT_NE(bar, nullptr);
  const RECT rc = list->GetWindowRect();
  const int visibleRows = (rc.bottom - rc.top - kHeaderHeight - 10) / kRowHeight;
  const POINT middle{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  for (int row = 0; row < 1200; ++row) {
    while (row >= bar->GetScrollPos() + visibleRows) desktop->FeedMouseWheel(-1, middle);
    const int y =
        rc.top + kHeaderHeight + (row - bar->GetScrollPos()) * kRowHeight + kRowHeight / 2 + 2;
    desktop->Click(POINT{rc.left + kFirstRightsColumnLeft + kCheckBoxMiddle, y});
  }

  // The leader's and the two vice leaders' rows do not change: 1,197 members in requests of at
  // most 511, each answered with 1034 and the new member list.
  result = RunSteps(runner,
                    "click 80000/80004\n"
                    "expect sent 1034 u32=511 ...\n"
                    "expect sent 1034 u32=511 ...\n"
                    "expect sent 1034 u32=175 ...\n"
                    "expect received 1034 code 0\n"
                    "expect received 1034 code 0\n"
                    "expect received 1034 code 0\n"
                    "expect no notice\n"
                    "click 80000/80004\n"
                    "expect notice \"没有修改\"\n"
                    "expect not sent 1034\n");
  EXPECT_TRUE(result.ok()) << e2e::Failures(result);
  // The server has them: the invite right flipped for members old and new.
  const sandbox::ClanWorld& world = session.Server().World();
  const struct {
    uint32_t id;
    uint32_t invite;
  } members[] = {{10035, 1}, {10037, 0}, {700000, 1}, {701139, 1}};  // 10037 had it
  for (const auto& m : members) {
    const sandbox::Player* player = world.FindPlayer(m.id);
    ASSERT_NE(player, nullptr) << m.id;
    EXPECT_EQ(player->rights & 1u, m.invite) << m.id;
  }
}

}  // namespace
