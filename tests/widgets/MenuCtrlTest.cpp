// The pop-up menu: items from the script, pop-up placement and capture, what a press does inside
// and outside, hover, keys and focus, chained menus and the hovered item's bar.
#include <memory>

#include "host/trellis/XItemGeometry.h"
#include "tests/widgets/ListTestSupport.h"
#include "widgets/MenuCtrl.h"

namespace {

// Target of the connections below: chosen item ids are kept in order, button clicks are only
// counted.
class Recorder : public SlotHolder {
 public:
  std::vector<int> items;
  int clicks = 0;
};

// Passes the id of a chosen item on to the recorder. Destroy deletes the object, so it has to be
// created with new.
class ItemConnection final : public BasicConnection1 {
 public:
  explicit ItemConnection(Recorder* r) : BasicConnection1(r), m_r(r) {}
  void Destroy() override { delete this; }
  void Invoke(uint32_t id) override { m_r->items.push_back(static_cast<int>(id)); }

 private:
  Recorder* m_r;
};

class ClickConnection final : public BasicConnection0 {
 public:
  explicit ClickConnection(Recorder* r) : BasicConnection0(r), m_r(r) {}
  void Destroy() override { delete this; }
  void Invoke() override { ++m_r->clicks; }

 private:
  Recorder* m_r;
};

// Derives from ListTest so that a test can put a filled list under or beside the menu and check
// what reaches it.
class MenuTest : public ListTest {
 protected:
  // Menu 70 with items 1 "A", 2 "B", 2 "C", 4 "D", 20 pixels each, 100 wide; a button 80 at
  // (400, 300) and the member list below everything.
  MenuCtrl* MakeMenu(int id = 70, const char* extra = "") {
    // Id 2 is given twice on purpose: it shows whether a lookup by id takes the first or the last
    // match.
    IResObject* node =
        Parse("<script><w><menu id='" + std::to_string(id) +
              "' menuwidth='100' itemheight='20' MenuBarColor='0,248,0' " + extra +
              "><i id='1' caption='A'/><i id='2' caption='B'/><i id='2' caption='C'/>"
              "<i id='4' caption='D'/></menu></w></script>");
    EXPECT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
    auto* menu = dynamic_cast<MenuCtrl*>(m_root->FindWindowByID(id));
    // A null menu is passed through, not dereferenced, so the caller's own check can report it.
    if (menu != nullptr) menu->ItemSelected.connect(new ItemConnection(&m_log));
    return menu;
  }
  XButton* MakeButton() {
    IResObject* node = Parse("<script><w><button id='80' rect='400,300,60,20'/></w></script>");
    EXPECT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
    auto* button = dynamic_cast<XButton*>(m_root->FindWindowByID(80));
    if (button != nullptr) button->Clicked.connect(new ClickConnection(&m_log));
    return button;
  }
  // The middle of item i where the menu draws it (MenuTest.HitTestItem pins the place).
  POINT ItemPoint(const MenuCtrl* menu, int i) const {
    // Zeroed because EXPECT_TRUE does not stop the helper when the call fails, and the rectangle
    // is read right after it.
    RECT row{};
    EXPECT_TRUE(menu->GetItemRect(i, &row)) << "item " << i;
    return POINT{row.left + 18, (row.top + row.bottom) / 2};
  }

  // Shared by the button and all menus a test makes, so a choice in any of them lands in the same
  // list.
  Recorder m_log;
};

}  // namespace

TEST_F(MenuTest, ItemsAndSizeFromTheScript) {
  MenuCtrl* menu = MakeMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_EQ(menu->GetItemCount(), 4);
  EXPECT_EQ(menu->GetMenuWidth(), 100);
  // Four items of 20 pixels plus a 2-pixel frame above and below: 84.
  EXPECT_EQ(menu->GetMenuHeight(), 4 * 20 + 4);
  EXPECT_EQ(menu->GetMenuBarColor(), WPixel(0, 248, 0));
  EXPECT_EQ(menu->GetDisableColor(), WPixel(200, 200, 200));
  EXPECT_EQ(menu->GetHoverIndex(), -1);

  // With no attributes and no items the defaults show: the item height comes from the font, and
  // only the 4 frame pixels are left of the height.
  IResObject* bare = Parse("<script><w><menu id='71'/></w></script>");
  ASSERT_TRUE(ControlFactory::CreateChildren(m_root, bare, nullptr));
  auto* plain = dynamic_cast<MenuCtrl*>(m_root->FindWindowByID(71));
  EXPECT_EQ(plain->GetMenuWidth(), 50);
  EXPECT_EQ(plain->GetItemHeight(), plain->GetFont()->GetHeight());
  EXPECT_EQ(plain->GetMenuHeight(), 4);
  EXPECT_EQ(plain->GetMenuBarColor(), WPixel(145, 145, 200));
  EXPECT_FALSE(plain->LoadProperty(nullptr));
}

TEST_F(MenuTest, SharedIdsFirstForCaptionAndEnableLastForHover) {
  MenuCtrl* menu = MakeMenu();
  EXPECT_STREQ(menu->GetItemCaption(2), "B");
  EXPECT_EQ(menu->GetItemCaption(99), nullptr);
  EXPECT_EQ(menu->GetItemEnabled(2), 1);
  EXPECT_EQ(menu->GetItemEnabled(99), 0);
  // Only the first item with id 2, index 1, is switched off; index 2 keeps its state. SetHoverById
  // below picks the last match instead, so it gives index 2.
  menu->SetItemEnabled(2, 0);
  EXPECT_EQ(menu->GetItem(1)->enabled, 0);
  EXPECT_EQ(menu->GetItem(2)->enabled, 1);
  menu->SetItemEnabled(99, 0);  // no such item: nothing changes
  menu->SetHoverById(2);
  EXPECT_EQ(menu->GetHoverIndex(), 2);
  // An unknown id leaves the hover where it was instead of clearing it.
  menu->SetHoverById(99);
  EXPECT_EQ(menu->GetHoverIndex(), 2);
}

TEST_F(MenuTest, PopupPlacesShowsAndCaptures) {
  MenuCtrl* menu = MakeMenu();
  POINT at{200, 150};
  menu->Popup(&at);
  EXPECT_TRUE(menu->IsVisible());
  // The menu opens 30 pixels to the right of the given point, 200 + 30, while the top stays at the
  // point's y.
  EXPECT_EQ(menu->GetWindowRect().left, 230);
  EXPECT_EQ(menu->GetWindowRect().top, 150);
  EXPECT_EQ(menu->GetWidth(), 100);
  EXPECT_EQ(menu->GetHeight(), 84);
  EXPECT_TRUE(menu->IsCapture());
  EXPECT_TRUE(menu->IsGlobalFocus());
  EXPECT_EQ(menu->GetHoverIndex(), 0);
  menu->Popup(nullptr);  // no point: nothing happens
  EXPECT_EQ(menu->GetWindowRect().left, 230);
}

TEST_F(MenuTest, HitTestItem) {
  MenuCtrl* menu = MakeMenu();
  POINT at{0, 100};
  menu->Popup(&at);  // (30, 100) - (130, 184): items from y 102, 20 pixels each
  // Id 4 is index 3, so y 162 lies on a drawn item and still answers -1.
  menu->SetItemEnabled(4, 0);
  struct Case {
    int y;
    int index;
  };
  // The index is (y - 102) / 20: y 121 gives 19 / 20 = 0, y 122 gives 1 and y 161 gives 59 / 20 =
  // 2.
  const Case cases[] = {{99, -1},  {101, -1},  // the 2-pixel frame above the first item
                        {102, 0},  {121, 0},  {122, 1}, {161, 2}, {162, -1},  // item 3 is disabled
                        {182, -1},  // index 4 = the item count: no item
                        {183, -1}};
  for (const Case& c : cases) {
    POINT pt{40, c.y};
    EXPECT_EQ(menu->HitTestItem(&pt), c.index) << "y " << c.y;
  }
  EXPECT_EQ(menu->HitTestItem(nullptr), -1);
  RECT row{};
  // The place of a disabled item is still given, although the hit test passes over it. Its top is
  // 102 + 3 * 20 = 162, and the sides lie 2 pixels inside the menu's 30 and 130.
  ASSERT_TRUE(menu->GetItemRect(3, &row));
  EXPECT_EQ(row.left, 32);
  EXPECT_EQ(row.top, 162);
  EXPECT_EQ(row.right, 128);
  EXPECT_EQ(row.bottom, 182);
  EXPECT_FALSE(menu->GetItemRect(4, &row));
  EXPECT_FALSE(menu->GetItemRect(-1, &row));
}

TEST_F(MenuTest, APressOnAnItemsDrawnTopOrBottomRowPicksIt) {
  MenuCtrl* menu = MakeMenu();
  // The places are asked through the geometry interface and then pressed with the mouse, so the
  // two must agree on where an item is.
  const XItemGeometry* geometry = menu;
  ASSERT_EQ(geometry->GetItemCountOf(XItemKind::kMenuItem), 4);
  POINT at{100, 100};
  menu->Popup(&at);
  for (int i = 0; i < 4; ++i) {
    RECT row{};
    ASSERT_TRUE(geometry->GetItemPlace(XItemKind::kMenuItem, i, -1, &row));
    // bottom is exclusive, so the last row of an item is bottom - 1: for item 0 these are y 102
    // and y 121.
    for (int y : {static_cast<int>(row.top), static_cast<int>(row.bottom) - 1}) {
      m_log.items.clear();
      // The click of the previous round has hidden the menu, so it is popped up again for each row
      // tried.
      menu->Popup(&at);
      MoveTo(POINT{row.left + 18, y});
      // Items 1 and 2 both report id 2, so only the hover index tells which of them was hit.
      EXPECT_EQ(menu->GetHoverIndex(), i) << "item " << i << ", y " << y;
      Click(POINT{row.left + 18, y});
      EXPECT_EQ(m_log.items, std::vector<int>{geometry->GetItemKey(XItemKind::kMenuItem, i)})
          << "item " << i << ", y " << y;
    }
  }
  EXPECT_EQ(geometry->GetItemKey(XItemKind::kMenuItem, 2), 2);
  EXPECT_STREQ(geometry->GetItemLabel(XItemKind::kMenuItem, 2, -1), "C");
  EXPECT_EQ(geometry->GetItemKey(XItemKind::kMenuItem, 4), -1);
  EXPECT_EQ(geometry->GetItemCountOf(XItemKind::kRow), 0);
}

TEST_F(MenuTest, ScriptSizesAreCutToTheScriptCoordinateRange) {
  // Sizes a script may give, and where the menu lands when popped up at a point: nothing
  // overflows on the way (the height sums the item heights of every child).
  constexpr int kMax = kMaxScriptCoordinate;
  // A 0 in itemHeight, menuHeight or rect.bottom means that the value depends on the font and is
  // worked out in the loop.
  struct Case {
    const char* attributes;
    POINT at;
    int itemHeight;
    int menuWidth;
    int menuHeight;
    RECT rect;
  };
  // Four items of 2000000000 would sum to 8000000000, past a 32-bit int, so the item height and
  // the sum are both cut. In the last case 2147483640 + 30 would overflow as well; both sides end
  // at kMax and the rectangle is empty.
  const Case cases[] = {
      {"itemheight='2000000000'", {10, 10}, kMax, 50, kMax, {40, 10, 90, kMax}},
      {"itemheight='5000000'", {10, 10}, 5000000, 50, kMax, {40, 10, 90, kMax}},
      {"itemheight='1000' menuwidth='2147483647'",
       {10, 10},
       1000,
       kMax,
       4004,
       {40, 10, kMax, 4014}},
      {"menuwidth='-5'", {10, 10}, 0, 0, 0, {40, 10, 40, 0}},  // heights checked below
      {"itemheight='20'", {2147483640, -2147483647}, 20, 50, 84, {kMax, -kMax, kMax, -kMax}},
  };
  // Menus of earlier cases stay in the root, so each case needs its own id for FindWindowByID to
  // return the new one.
  int id = 80;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    IResObject* node = Parse("<script><w><menu id='" + std::to_string(id) + "' " + c.attributes +
                             "><i id='1' caption='A'/><i id='2' caption='B'/><i id='3' "
                             "caption='C'/><i id='4' caption='D'/></menu></w></script>");
    ASSERT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
    auto* menu = dynamic_cast<MenuCtrl*>(m_root->FindWindowByID(id++));
    ASSERT_NE(menu, nullptr);
    const int itemHeight = c.itemHeight != 0 ? c.itemHeight : menu->GetFont()->GetHeight();
    const int menuHeight = c.menuHeight != 0 ? c.menuHeight : 4 * itemHeight + 4;
    EXPECT_EQ(menu->GetItemHeight(), itemHeight);
    EXPECT_EQ(menu->GetMenuWidth(), c.menuWidth);
    EXPECT_EQ(menu->GetMenuHeight(), menuHeight);
    POINT at = c.at;
    menu->Popup(&at);
    const RECT& rc = menu->GetWindowRect();
    const RECT expected{c.rect.left, c.rect.top, c.rect.right,
                        c.rect.bottom != 0 ? c.rect.bottom : c.rect.top + menuHeight};
    EXPECT_EQ(rc.left, expected.left);
    EXPECT_EQ(rc.top, expected.top);
    EXPECT_EQ(rc.right, expected.right);
    EXPECT_EQ(rc.bottom, expected.bottom);
    // Drawing and hit-testing such a menu stay within the numbers too (the sanitizer build
    // would stop at an overflow).
    PixelAt(100, 100);
    // Two pixels below the top is the first row of item 0. The expected answer depends on the
    // height alone: the zero-width menu still gives 0, the one with no height gives -1.
    POINT inside{rc.left + 5, rc.top + 2};
    EXPECT_EQ(menu->HitTestItem(&inside), rc.bottom > rc.top + 2 ? 0 : -1);
    menu->HideAll();
  }
}

TEST_F(MenuTest, PressOnAnItemChoosesIt) {
  MenuCtrl* menu = MakeMenu();
  POINT at{100, 100};
  menu->Popup(&at);
  Click(ItemPoint(menu, 2));
  EXPECT_EQ(m_log.items, std::vector<int>{2});
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_FALSE(menu->IsCapture());

  // The log is not cleared from here on, so the single 2 of the first choice must remain its only
  // entry.
  menu->SetItemEnabled(1, 0);
  menu->Popup(&at);
  Click(ItemPoint(menu, 0));  // disabled: the menu goes, nothing is chosen
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_EQ(m_log.items, std::vector<int>{2});

  menu->Popup(&at);
  const RECT& rc = menu->GetWindowRect();
  // The menu ends at y 184, so this is y 182, the first row after the last item, which covers 162
  // to 181.
  Click(POINT{rc.left + 5, rc.bottom - 2});  // inside, below the items
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_EQ(m_log.items, std::vector<int>{2});
}

TEST_F(MenuTest, PressOutsideReachesTheWindowBelow) {
  MenuCtrl* menu = MakeMenu();
  XButton* button = MakeButton();
  ASSERT_NE(button, nullptr);
  POINT at{100, 100};
  menu->Popup(&at);
  // Inside the button, which spans (400, 300) to (460, 320), and far from the menu. The press that
  // hides the menu is also handed on, or the button would count no click.
  Click(POINT{410, 305});
  EXPECT_FALSE(menu->IsVisible());
  EXPECT_TRUE(m_log.items.empty());
  EXPECT_EQ(m_log.clicks, 1);  // the button had the press and then the release

  // A list below the cursor gets the press too: it selects the row.
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b", "c"});
  menu->Popup(&at);
  // The list was created after the menu and overlaps it, so the menu is raised above it before the
  // click.
  menu->BringToTopLevel();
  // x is 10 + 20 = 30, left of the menu, which starts at 130, so the press counts as outside.
  Click(RowPoint(list, 2, list->GetWindowRect().left + 20));
  EXPECT_EQ(list->GetCurSel(), 2);
  EXPECT_FALSE(menu->IsVisible());
}

TEST_F(MenuTest, MovesInsideHoverAndOutsideGoBelow) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b", "c"});
  MenuCtrl* menu = MakeMenu();
  // The menu starts at x 330, past the list's right edge at 310, so the two do not overlap and a
  // point on a row is outside the menu.
  POINT at{300, 20};
  menu->Popup(&at);
  MoveTo(ItemPoint(menu, 3));
  EXPECT_EQ(menu->GetHoverIndex(), 3);
  menu->SetItemEnabled(2, 0);
  MoveTo(ItemPoint(menu, 1));
  EXPECT_EQ(menu->GetHoverIndex(), -1);  // disabled items take no hover
  // The menu still holds the capture here, so the list can only get its hover if the menu passes
  // the move on.
  MoveTo(RowPoint(list, 1, list->GetWindowRect().left + 20));
  EXPECT_EQ(list->GetHoverRow(), 1);
  EXPECT_TRUE(menu->IsVisible());  // moves never hide it
}

TEST_F(MenuTest, KeysAndFocusLossHide) {
  MenuCtrl* menu = MakeMenu();
  POINT at{100, 100};
  menu->Popup(&at);
  // An arrow key does not move the highlight; it closes the menu.
  Key(VK_DOWN);
  EXPECT_FALSE(menu->IsVisible());
  menu->Popup(&at);
  m_root->SetFocus();
  EXPECT_FALSE(menu->IsVisible());
}

TEST_F(MenuTest, ChainedMenusShowAndHideTogether) {
  MenuCtrl* parent = MakeMenu(70);
  MenuCtrl* child = MakeMenu(72);
  MenuCtrl* grandChild = MakeMenu(73);
  parent->AddChildMenu(child);
  // A repeated child, a null and the menu itself are all refused, which is why the count below
  // stays at 1.
  parent->AddChildMenu(child);  // once only
  parent->AddChildMenu(nullptr);
  parent->AddChildMenu(parent);
  child->AddChildMenu(grandChild);
  EXPECT_EQ(parent->GetChildMenus().size(), 1u);
  EXPECT_EQ(child->GetParentMenu(), parent);

  POINT at{50, 50};
  parent->Popup(&at);
  POINT sub{200, 80};
  child->Popup(&sub);  // takes the focus from the parent, which is shown again
  EXPECT_TRUE(parent->IsVisible());
  EXPECT_TRUE(child->IsCapture());
  // Shown with SetVisible because Popup would take the capture, and the click below has to go to
  // the child.
  grandChild->SetVisible(true);
  // Index 3 carries id 4. A choice in the middle menu closes the chain both ways, up to the parent
  // and down to the grandchild, and is logged once.
  Click(ItemPoint(child, 3));
  EXPECT_EQ(m_log.items, std::vector<int>{4});
  EXPECT_FALSE(parent->IsVisible());
  EXPECT_FALSE(child->IsVisible());
  EXPECT_FALSE(grandChild->IsVisible());

  // A menu that goes away leaves no pointer behind in the others.
  child->Release();
  // The links are checked only after the deferred work has been run.
  m_desktop->FlushDeferred();
  EXPECT_TRUE(parent->GetChildMenus().empty());
  EXPECT_EQ(grandChild->GetParentMenu(), nullptr);
  // With its parent gone, the grandchild must still open and close by itself; the click at (5,
  // 470) is outside its rectangle, (80, 50) to (180, 134).
  grandChild->Popup(&at);
  Click(POINT{5, 470});
  EXPECT_FALSE(grandChild->IsVisible());
}

TEST_F(MenuTest, HoveredItemGetsTheBar) {
  MenuCtrl* menu = MakeMenu();
  POINT at{100, 100};
  menu->Popup(&at);
  menu->SetHoverById(4);
  const RECT& rc = menu->GetWindowRect();
  // Second pixel row of item 3: 2 for the frame, 3 * 20 for the items above and 1 more, so y 163
  // with the menu at 100.
  const int barY = rc.top + 2 + 3 * 20 + 1;
  EXPECT_EQ(PixelAt(rc.right - 4, barY), WPixel(0, 248, 0));
  // The pop-up highlighted item 0; its row must have lost the bar when the hover moved to item 3.
  EXPECT_NE(PixelAt(rc.right - 4, rc.top + 2 + 1), WPixel(0, 248, 0));
  EXPECT_NE(PixelAt(rc.right - 1, barY), WPixel(0, 248, 0));  // the bar ends at right - 2
  menu->SetItemEnabled(4, 0);
  EXPECT_NE(PixelAt(rc.right - 4, barY), WPixel(0, 248, 0));  // disabled: no bar
}

TEST_F(MenuTest, TheGeometryAnswersTheHighlightedItem) {
  MenuCtrl* menu = MakeMenu();
  const XItemGeometry* geometry = menu;
  POINT at{100, 100};
  menu->Popup(&at);
  EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kMenuItem), 0);  // the pop-up highlights item 0
  MoveTo(ItemPoint(menu, 3));
  EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kMenuItem), 3);
  menu->SetItemEnabled(2, 0);  // items 1 and 2 share id 2
  MoveTo(ItemPoint(menu, 1));
  EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kMenuItem), -1);  // disabled: no highlight
  // Setting the hover by id works from the cleared state too: id 4 is found at index 3.
  menu->SetHoverById(4);
  EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kMenuItem), 3);
  // A menu has no rows or cells to select.
  EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kRow), -1);
  EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kCell), -1);
}
