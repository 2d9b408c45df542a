// Finding members in a large clan: the name search box, the position filter and Ctrl+F, through
// the desktop as the player types and clicks; and the name match itself as a table.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/panel/MemberFilter.h"
#include "SrcClient/Kinhall/panel/MemberPage.h"
#include "host/trellis/XEdit.h"
#include "tests/panel/PanelFixture.h"
#include "tests/support/Gbk.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"

namespace paneltest {
namespace {

TEST(InPositionGroup, EachGroupTakesItsCodesAndTheLeaderOnlyAmongTheLeaders) {
  // The last argument says whether the member leads. A leader counts here even with position code
  // 0, while code 3 is not part of the group.
  EXPECT_TRUE(InPositionGroup(PositionFilter::kLeaders, 0, true));
  EXPECT_TRUE(InPositionGroup(PositionFilter::kLeaders, 2, false));
  EXPECT_FALSE(InPositionGroup(PositionFilter::kLeaders, 3, false));
  // The six codes of a hall are not consecutive, so a simple range check would mix the groups.
  for (int code : {4, 7, 10, 11, 16, 17}) {
    EXPECT_TRUE(InPositionGroup(PositionFilter::kBattleHall, code, false)) << code;
    EXPECT_FALSE(InPositionGroup(PositionFilter::kGuard, code, false)) << code;
  }
  for (int code : {6, 9, 14, 15, 20, 21}) {
    EXPECT_TRUE(InPositionGroup(PositionFilter::kGuard, code, false)) << code;
  }
  EXPECT_TRUE(InPositionGroup(PositionFilter::kLogisticsHall, 19, false));
  EXPECT_TRUE(InPositionGroup(PositionFilter::kNoPosition, 0, false));
  EXPECT_FALSE(InPositionGroup(PositionFilter::kNoPosition, 0, true));  // the leader has one
  EXPECT_FALSE(InPositionGroup(PositionFilter::kNoPosition, 5, false));
}

// The player leads with position 0 and his row stays in the list whatever the filters say, which
// is why his id appears in each expected result.
class MemberFinding : public PanelTest {
 public:
  void SetUp() override {
    // Four of the five members are online. Position 2 belongs to the leaders' group and 7 to the
    // battle hall, and two names share their first character.
    Member player{kPlayer, Gbk("测试玩家")};
    Member vice{20001, Gbk("张三")};
    vice.position = 2;
    Member hall{20002, Gbk("张无忌")};
    hall.position = 7;
    Member offline{20003, Gbk("Zhang Offline")};
    offline.online = 0;
    Member plain{20004, Gbk("李四")};
    LoadClan({player, vice, hall, offline, plain}, kPlayer);
    Toggle();
    ASSERT_TRUE(Panel().IsVisible());
  }
  std::vector<uint32_t> RowIds() {
    std::vector<uint32_t> ids;
    for (int row = 0; row < MemberList().GetItemCount(); ++row) {
      // Column 0 carries the member id as item data, so rows are identified without comparing
      // names.
      ids.push_back(static_cast<uint32_t>(MemberList().GetItemData(row, 0)));
    }
    return ids;
  }
  // Clicks into the search box and types the text, character by character.
  void Type(const std::string& utf8) {
    // The click only sets the focus. Text from an earlier call stays, so a second call adds to it.
    ClickControl(10216);
    // A Chinese character arrives as two GBK bytes in two calls. The cast keeps bytes from 0x80 up
    // from turning negative where char is signed.
    for (char c : Gbk(utf8)) Desktop().FeedChar(static_cast<unsigned char>(c));
  }
  // Acts on the focused control, so the search box must still have the focus. One press removes a
  // whole two-byte character.
  void Backspace() { Desktop().FeedKeyDown(VK_BACK); }
  std::string CountText() { return Control<XWindow>(10202)->GetWindowTextA(); }
  void ChooseGroup(int itemId) {
    ClickControl(10217);
    ClickMenuItem(10218, itemId);
  }
};

TEST_F(MemberFinding, TypingNarrowsTheRowsWithoutAskingTheServerAndTheCountShowsHowMany) {
  ClearSent();
  Type("张");
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20001, 20002}));
  // Four online of five members, with three rows shown. The part in brackets disappears once the
  // box is empty.
  EXPECT_EQ(CountText(), Gbk("4/5 (显示3)"));
  Type("无");
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20002}));
  Backspace();
  Backspace();
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20001, 20002, 20003, 20004}));
  EXPECT_EQ(CountText(), "4/5");
  // No frame has gone out since ClearSent, so the filtering works on the list already held.
  EXPECT_TRUE(host.Connection().Frames().empty());
}

TEST_F(MemberFinding, LatinNamesAreFoundWithoutCaseAndTogetherWithTheOnlineFilter) {
  Type("zhang");
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20003}));
  ClickControl(10203);  // online members only: the server's answer rebuilds with both filters
  // Lets the server's answer arrive. The offline match then drops out and only the player's row
  // remains.
  host.Tick();
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer}));
}

TEST_F(MemberFinding, EscapeEmptiesTheSearchBoxFirstThenClosesThePanel) {
  Type("李");
  ASSERT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20004}));
  PressEscape();
  EXPECT_TRUE(Panel().IsVisible());
  EXPECT_STREQ(Control<XEdit>(10216)->GetText(), "");
  // Emptying the box also brings back all five rows, not just the blank text.
  EXPECT_EQ(RowIds().size(), 5u);
  PressEscape();
  EXPECT_FALSE(Panel().IsVisible());
}

TEST_F(MemberFinding, ThePositionFilterShowsOneGroupAndNamesItOnItsButton) {
  ChooseGroup(12401);
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20001}));  // the player leads
  EXPECT_EQ(std::string(Control<XWindow>(10217)->GetWindowTextA()), Gbk("族长和副族长"));
  ChooseGroup(12402);
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20002}));
  Type("李");  // the two filters together: nobody of the battle hall is called so
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer}));
  // Item 12400 lifts the position filter, but the typed text still applies, so only its match
  // joins the player.
  ChooseGroup(12400);
  EXPECT_EQ(RowIds(), (std::vector<uint32_t>{kPlayer, 20004}));
}

TEST_F(MemberFinding, CtrlFFromAnotherTabShowsTheMemberPageWithTheSearchBoxFocused) {
  ClickControl(10010);
  host.Tick();
  // Makes sure another page is showing, or the shortcut would have nothing to switch.
  ASSERT_EQ(VisiblePage()->GetID(), 10100);
  Desktop().FeedKeyDown('F', kMouseFlagControl);
  host.Tick();
  EXPECT_EQ(VisiblePage()->GetID(), 10200);
  EXPECT_TRUE(Control<XEdit>(10216)->IsGlobalFocus());
}

}  // namespace
}  // namespace paneltest
