// Cues on the panel's tabs: a page that changed while another was shown marks its tab until the
// player looks at it; a member coming online marks the member tab. And the panel and its pages
// with none of the additions in the script behave as they always did.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/dialogs/TextEditWnd.h"
#include "host/trellis/XEdit.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"
#include "widgets/TabButton.h"

namespace paneltest {
namespace {

class Cues : public PanelTest {
 public:
  void SetUp() override {
    LoadClan(Clan(), kPlayer);
    Toggle();
    ASSERT_TRUE(Panel().IsVisible());
  }
  std::vector<Member> Clan(bool secondOnline = false) {
    Member other{20001, "Other"};
    other.online = secondOnline ? 1 : 0;
    return {{kPlayer, "Me"}, other};
  }
  TabButton& Tab(int id) { return *Control<TabButton>(id); }
  // A battle list of no battles, as the server sends it.
  void BattleListArrives() { Deliver(1059, 0, std::vector<uint8_t>(9, 0)); }
};

TEST_F(Cues, AChangeOnAnotherPageMarksItsTabUntilThePlayerLooks) {
  BattleListArrives();
  EXPECT_TRUE(Tab(10050).IsMarked());
  EXPECT_FALSE(Tab(10040).IsMarked());
  ClickControl(10050);
  EXPECT_FALSE(Tab(10050).IsMarked());
  BattleListArrives();  // while its page is shown: nothing new to point at
  EXPECT_FALSE(Tab(10050).IsMarked());
}

TEST_F(Cues, AMemberComingOnlineMarksTheMemberTabWhileAnotherIsShown) {
  ClickControl(10010);
  Deliver(1033, 0, MemberListPayload(2 | 4, Clan(false), 3, "Clan", kPlayer));
  EXPECT_FALSE(Tab(10020).IsMarked());  // nobody new online
  Deliver(1033, 0, MemberListPayload(2 | 4, Clan(true), 3, "Clan", kPlayer));
  EXPECT_TRUE(Tab(10020).IsMarked());
  ClickControl(10020);
  EXPECT_FALSE(Tab(10020).IsMarked());
}

TEST_F(Cues, ATabThatShowsNoPageTakesNoMark) {
  // The warehouse tab is inert; a script may relate no page to a tab.
  std::string noUnionPage = ProjectWindowScript();
  const std::string relation = "relationbn=\"10040\"";
  noUnionPage.replace(noUnionPage.find(relation), relation.size(), "relationbn=\"1\"");
  const struct {
    const char* what;
    std::string script;
    uint16_t msgId;
    std::vector<uint8_t> payload;
    int tabId;
  } cases[] = {
      {"the inert tab", ProjectWindowScript(), 1057, {0, 0}, 10030},
      {"a tab without a page", noUnionPage, 1071, {0, 0}, 10040},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RestartWith(c.script);
    LoadClan(Clan(), kPlayer);
    Toggle();
    ASSERT_TRUE(Panel().IsVisible());
    Deliver(c.msgId, 0, c.payload);
    EXPECT_FALSE(Tab(c.tabId).IsMarked());
    BattleListArrives();  // a tab with its page still takes its mark
    EXPECT_TRUE(Tab(10050).IsMarked());
  }
}

TEST_F(Cues, AClosedPanelMarksNothing) {
  ClickControl(10001);
  BattleListArrives();
  Toggle();
  EXPECT_FALSE(Tab(10050).IsMarked());
}

// The project's script without anything the additions brought: the Parts' windows as they are.
TEST_F(PanelTest, WithoutTheAdditionsInTheScriptThePanelAndEditorAreAsBefore) {
  std::string script = ProjectWindowScript();
  for (const char* id :
       {"id=\"10216\"", "id=\"10217\"", "id=\"10218\"", "id=\"20005\"", "id=\"20006\""}) {
    const size_t at = script.find(id);
    ASSERT_NE(at, std::string::npos) << id;
    script.replace(at, std::string(id).size(), "id=\"1\"");
  }
  for (size_t at; (at = script.find(" cuemark=\"1\"")) != std::string::npos;) {
    script.erase(at, std::string(" cuemark=\"1\"").size());
  }
  RestartWith(script);
  Member player{kPlayer, "Me"};
  player.rights = 4;
  LoadClan({player, {20001, "Other"}}, kPlayer, Gbk("宣言"));
  Toggle();
  EXPECT_EQ(MemberList().GetItemCount(), 2);
  Desktop().FeedKeyDown('F', kMouseFlagControl);  // nothing to find with
  EXPECT_TRUE(Panel().IsVisible());
  Deliver(1059, 0, std::vector<uint8_t>(9, 0));
  EXPECT_FALSE(Control<TabButton>(10050)->IsMarked());
  ClickControl(10010);
  ClickControl(10104);
  Deliver(1042, 0, {});
  ASSERT_TRUE(Windows().GetTextEditWnd()->IsVisible());
  Desktop().FeedChar('x');
  ClickControl(20003);
  EXPECT_EQ(Sent(1043), (std::vector<std::vector<uint8_t>>{BytesOf("x")}));
}

}  // namespace
}  // namespace paneltest
