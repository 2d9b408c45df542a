// A clan of 1,200 members whose rights the leader changes all at once: the module sends the
// changes in as many requests as its send buffer holds, the simulated server takes each of them,
// and the member lists it sends back leave nothing pending in the editor.
#include <gtest/gtest.h>

#include <string>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XItemGeometry.h"
#include "sandbox/scenario/Scenario.h"
#include "tests/e2e/SandboxRun.h"

namespace {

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

  // The player ticks the invite right of every member, scrolling with the wheel as he goes; the
  // list tells where it draws its cells (the toolkit's item geometry, as for the host).
  XDesktop* desktop = session.Desktop();
  XWindow* list = desktop->FindWindowByID(80003);
  ASSERT_NE(list, nullptr);
  const XItemGeometry* cells = dynamic_cast<const XItemGeometry*>(list);
  ASSERT_NE(cells, nullptr);
  ASSERT_EQ(cells->GetItemCountOf(XItemKind::kRow), 1200);
  const RECT& rc = list->GetWindowRect();
  const POINT middle{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
  constexpr int kInviteColumn = 2;
  for (int row = 0; row < 1200; ++row) {
    RECT cell{};
    for (int turns = 0; !cells->GetItemPlace(XItemKind::kCell, row, kInviteColumn, &cell);
         ++turns) {
      ASSERT_LT(turns, 1200) << "row " << row << " never came into view";
      desktop->FeedMouseWheel(-1, middle);
    }
    desktop->Click(POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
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
