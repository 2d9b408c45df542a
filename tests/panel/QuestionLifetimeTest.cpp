// A question the member page asked outlives the windows: the host answers its box after the
// windows went (DestroyWindows) or the whole module did (Release). The answer reaches nothing and
// sends nothing; run with the address sanitizer, a call into a freed window would be reported.
#include <functional>
#include <string>
#include <vector>

#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"

namespace paneltest {
namespace {

constexpr uint32_t kTarget = 20001;

using QuestionLifetimeTest = PanelTest;

TEST_F(QuestionLifetimeTest, AnAnswerAfterTheWindowsWentSendsNothing) {
  struct Going {
    const char* what;
    std::function<void(QuestionLifetimeTest&)> go;
  };
  const Going ways[] = {
      {"DestroyWindows", [](QuestionLifetimeTest& t) { t.module->DestroyWindows(); }},
      {"Release", [](QuestionLifetimeTest& t) { t.Stop(); }},
  };
  for (const Going& way : ways) {
    SCOPED_TRACE(way.what);
    // The player leads the clan with the right to expel; the member page opens with the panel.
    Member player{kPlayer, Gbk("测试玩家")};
    player.rights = 2;
    LoadClan({player, {kTarget, Gbk("张三")}}, kPlayer);
    Toggle();
    ASSERT_TRUE(Panel().IsVisible());
    ClickRow(RowOf(kTarget), kMouseButtonRight);
    ClickMenuItem(10211, 12002);  // expel
    ASSERT_EQ(host.Ui().OpenBoxCount(), 1u);
    ASSERT_EQ(Questions().back(), Gbk("确认要将 张三 逐出氏族吗?"));

    way.go(*this);
    ClearSent();
    Answer(kAnswerYes);
    EXPECT_TRUE(Sent(1036).empty());
    EXPECT_EQ(host.Ui().OpenBoxCount(), 0u);
    Stop();
    ASSERT_EQ(Start(), 1);  // for the next way
  }
}

}  // namespace
}  // namespace paneltest
