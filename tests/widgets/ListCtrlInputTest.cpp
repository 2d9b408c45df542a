// The list control driven through the desktop: header clicks, row clicks, keys, wheel, drags,
// check cells, and what it draws (selection box, rows in view, check frames, the tool tip).
#include <climits>

#include "host/trellis/Trellis.h"
#include "tests/support/Gbk.h"
#include "tests/widgets/ListTestSupport.h"
#include "widgets/GbkTextFit.h"

namespace {

using ListInputTest = ListTest;

const WPixel kFrameColors[4] = {WPixel(255, 0, 0), WPixel(0, 255, 0), WPixel(0, 0, 255),
                                WPixel(255, 255, 0)};

// A 40 x 10 image of four 10-pixel frames in kFrameColors, written as a PNG file.
std::string WriteCheckImage() {
  IEasel* easel = IEasel::Create(40, 10);
  for (int i = 0; i < 4; ++i) {
    const RECT frame{i * 10, 0, i * 10 + 10, 10};
    easel->FillRect(&frame, kFrameColors[i]);
  }
  const std::string path = TestImagePath("check_frames");
  EXPECT_TRUE(easel->SavePng(path.c_str()));
  easel->Release();
  return path;
}

}  // namespace

TEST_F(ListInputTest, HeaderClicksSortAndFlip) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"b", "c", "a"});
  list->SetItemText(0, 1, "2", 0);
  list->SetItemText(1, 1, "10", 0);
  list->SetItemText(2, 1, "1", 0);
  struct Step {
    int col;
    std::vector<std::string> keys;
    int sortColumn;
    bool ascending;
  };
  const Step steps[] = {
      {0, {"a", "b", "c"}, 0, true}, {0, {"c", "b", "a"}, 0, false},
      {0, {"a", "b", "c"}, 0, true}, {2, {"a", "b", "c"}, 0, true},  // not sortable
      {1, {"a", "c", "b"}, 1, true},                                 // texts: "1" < "10" < "2"
      {0, {"a", "b", "c"}, 0, true},                                 // another header: ascending
  };
  for (const Step& step : steps) {
    Click(HeaderPoint(list, step.col));
    EXPECT_EQ(Keys(list), step.keys) << "after a click on header " << step.col;
    int col = -2;
    bool ascending = false;
    list->GetSortState(&col, &ascending);
    EXPECT_EQ(col, step.sortColumn);
    EXPECT_EQ(ascending, step.ascending);
  }
  EXPECT_EQ(list->GetCurSel(), -1);  // header clicks select nothing
}

TEST_F(ListInputTest, HoveringHeadersAndCursor) {
  ListCtrl* list = MakeMemberList();
  MoveTo(HeaderPoint(list, 1));
  EXPECT_TRUE(list->GetColumn(1)->headerHover);
  EXPECT_EQ(m_desktop->GetCurrentCursor(), kCursorHand);
  MoveTo(HeaderPoint(list, 2));  // not sortable
  EXPECT_FALSE(list->GetColumn(1)->headerHover);
  EXPECT_FALSE(list->GetColumn(2)->headerHover);
  EXPECT_EQ(m_desktop->GetCurrentCursor(), kCursorNormal);
}

TEST_F(ListInputTest, RowHitTests) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b", "c"});
  const RECT& rc = list->GetWindowRect();
  const int header = rc.top + list->GetHeaderHeight();
  const int height = list->GetItemHeight();
  struct Case {
    int y;
    int row;
  };
  const Case cases[] = {
      {header - 1, -1},
      {header, 0},
      {header + height - 1, 0},
      {header + height, 1},
      {header + 3 * height - 1, 2},
      {header + 3 * height, -1},  // the row after the last one is no row
      {rc.bottom - 1, -1},
  };
  for (const Case& c : cases) {
    POINT pt{rc.left + 20, c.y};
    EXPECT_EQ(list->HitTestItem(&pt), c.row) << "y " << c.y;
  }
  EXPECT_EQ(list->HitTestItem(nullptr), -1);
}

TEST_F(ListInputTest, ClicksSelectAndRightClicksReportThePoint) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b", "c"});
  ListSignalLog log;
  log.Attach(list);
  const int x = list->GetWindowRect().left + 40;
  Click(RowPoint(list, 1, x));
  Click(RowPoint(list, 1, x));  // same row again: no signal
  const POINT right = RowPoint(list, 2, x);
  Click(right, kMouseButtonRight);
  Click(HeaderPoint(list, 2), kMouseButtonRight);  // right clicks in the header do nothing
  Click(RowPoint(list, 3, x));                     // below the last row: no selection
  const std::string point = std::to_string(right.x) + "," + std::to_string(right.y);
  EXPECT_EQ(log.events, (std::vector<std::string>{"sel 1", "sel 2", "right 2 " + point, "sel -1"}));
  EXPECT_TRUE(list->IsGlobalFocus());
}

TEST_F(ListInputTest, DragSelectsVisibleRows) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"});
  const int visible = list->GetVisibleCount();
  ASSERT_LT(visible, 12);
  const int x = list->GetWindowRect().left + 40;
  m_desktop->FeedMouseMove(RowPoint(list, 1, x));
  m_desktop->FeedMouseDown(kMouseButtonLeft, RowPoint(list, 1, x));
  m_desktop->FeedMouseMove(RowPoint(list, 3, x));
  EXPECT_EQ(list->GetCurSel(), 3);
  m_desktop->FeedMouseMove(RowPoint(list, visible, x));  // past the rows in view
  EXPECT_EQ(list->GetCurSel(), 3);
  m_desktop->FeedMouseUp(kMouseButtonLeft, RowPoint(list, visible, x));
  m_desktop->FeedMouseMove(RowPoint(list, 5, x));  // no button held: only hover
  EXPECT_EQ(list->GetCurSel(), 3);
  EXPECT_EQ(list->GetHoverRow(), 5);
}

TEST_F(ListInputTest, KeysMoveTheSelectionAndScroll) {
  ListCtrl* list = MakeMemberList();
  for (int i = 0; i < 30; ++i) list->InsertItem(-1, "r", i, false);
  const int v = list->GetVisibleCount();
  const int maxPos = 30 - v;
  ASSERT_GT(v, 2);
  ASSERT_LT(2 * v, 30);
  Click(RowPoint(list, 0, list->GetWindowRect().left + 40));
  struct Step {
    unsigned key;
    int sel;
    int pos;
  };
  const Step steps[] = {
      {VK_DOWN, 1, 0},
      {VK_END, 29, maxPos},
      {VK_HOME, 0, 0},
      {VK_UP, 0, 0},          // nothing above the first row
      {VK_NEXT, v, v},        // below the view: one page down
      {VK_UP, v - 1, v - 1},  // above the view: one line up
      {VK_PRIOR, 0, 0},
      {VK_NEXT, v, v},
      {VK_NEXT, 2 * v, std::min(2 * v, maxPos)},
      {VK_LEFT, 2 * v, std::min(2 * v, maxPos)},  // other keys leave the list alone
  };
  for (const Step& step : steps) {
    Key(step.key);
    EXPECT_EQ(list->GetCurSel(), step.sel) << "key " << step.key;
    EXPECT_EQ(list->GetScrollPos(), step.pos) << "key " << step.key;
  }
  Key(VK_END);
  Key(VK_DOWN);  // nothing below the last row
  EXPECT_EQ(list->GetCurSel(), 29);
}

TEST_F(ListInputTest, WheelScrollsLinesAndStopsAtTheEnds) {
  ListCtrl* list = MakeMemberList();
  for (int i = 0; i < 30; ++i) list->InsertItem(-1, "r", i, false);
  const int maxPos = 30 - list->GetVisibleCount();
  const POINT pt = RowPoint(list, 1, list->GetWindowRect().left + 40);
  struct Step {
    int delta;
    int pos;
  };
  const Step steps[] = {{-2, 2}, {1, 1}, {INT_MIN, maxPos}, {INT_MAX, 0}, {0, 0}};
  for (const Step& step : steps) {
    m_desktop->FeedMouseWheel(step.delta, pt);
    EXPECT_EQ(list->GetScrollPos(), step.pos) << "delta " << step.delta;
  }
}

TEST_F(ListInputTest, CheckCellsToggleOnRelease) {
  const std::string image = WriteCheckImage();
  ListCtrl* list = MakeList("itemheight='20'",
                            "<c caption='name' colwith='100'/>"
                            "<c caption='ok' colwith='30' itemtype='1' itemImag='" +
                                image + "'/>");
  ASSERT_NE(list->GetColumn(1)->image, nullptr);
  AddRows(list, {"a", "b"});
  list->SetItemImage(0, 1, 0);
  list->SetItemImage(1, 1, 2);  // frame 2 is no check box state
  const RECT& rc = list->GetWindowRect();
  const int checkX = rc.left + 118;  // inside the frame image of column 1
  const int textX = rc.left + 40;

  Click(RowPoint(list, 0, checkX));
  EXPECT_EQ(list->GetItemDataStrict(0, 1), 1);
  EXPECT_EQ(m_desktop->GetCurrentCursor(), kCursorHand);
  Click(RowPoint(list, 0, checkX));
  EXPECT_EQ(list->GetItemDataStrict(0, 1), 0);
  Click(RowPoint(list, 0, textX));  // the name column is no check cell
  EXPECT_EQ(list->GetItemDataStrict(0, 1), 0);
  EXPECT_EQ(m_desktop->GetCurrentCursor(), kCursorNormal);
  Click(RowPoint(list, 1, checkX));
  EXPECT_EQ(list->GetCurSel(), 1);
  EXPECT_EQ(list->GetItemDataStrict(1, 1), 2);
  EXPECT_FALSE(list->IsCheckCell(1, 1));

  // Each row shows the frame of its value at (cell left + 5, row top).
  list->SetItemImage(0, 1, 3);
  const int frameX = rc.left + 4 + 2 + 100 + 2 + 5 + 4;
  EXPECT_EQ(PixelAt(frameX, RowTop(list, 0) + 4), kFrameColors[3]);
  EXPECT_EQ(PixelAt(frameX, RowTop(list, 1) + 4), kFrameColors[2]);
}

TEST_F(ListInputTest, SelectionBoxFollowsFocusAndView) {
  ListCtrl* list = MakeList("itemheight='20' itemboxcolor='0,200,248'", "<c colwith='100'/>");
  for (int i = 0; i < 20; ++i) list->InsertItem(-1, "", i, false);
  const WPixel box(0, 200, 248);
  const WPixel half(static_cast<uint16_t>(((box.Red5() >> 1) << 11) | ((box.Green6() >> 1) << 5) |
                                          (box.Blue5() >> 1)));
  const int x = list->GetBodyRightLimit() - 2;  // right of every cell
  Click(RowPoint(list, 1, list->GetWindowRect().left + 40));
  EXPECT_EQ(PixelAt(x, RowTop(list, 1) + 1), box);
  EXPECT_NE(PixelAt(x, RowTop(list, 0) + 1), box);
  m_root->SetFocus();
  EXPECT_EQ(PixelAt(x, RowTop(list, 1) + 1), half);

  // Scrolled by 5: row 6 is in the second slot; row 2 is out of view and draws nowhere.
  list->SetScrollPos(5);
  list->SetCurSel(6);
  EXPECT_EQ(PixelAt(x, RowTop(list, 1) + 1), half);
  list->SetCurSel(2);
  for (int slot = 0; slot < list->GetVisibleCount(); ++slot) {
    EXPECT_NE(PixelAt(x, RowTop(list, slot) + 1), half) << "slot " << slot;
  }
}

TEST_F(ListInputTest, TheSelectionBoxEndsAtTheBodysRightLimitBeforeTheScrollBar) {
  ListCtrl* list = MakeList("itemheight='20' itemboxcolor='0,200,248'", "<c colwith='100'/>");
  for (int i = 0; i < 20; ++i) list->InsertItem(-1, "", i, false);
  ASSERT_TRUE(list->GetScrollBar()->IsVisible());
  list->SetFocus();
  list->SetCurSel(1);
  const WPixel box(0, 200, 248);
  const int limit = list->GetBodyRightLimit();
  const int y = RowTop(list, 1) + 1;
  EXPECT_EQ(PixelAt(limit - 1, y), box);
  // The gap between the body and the scroll bar stays clear.
  for (int x = limit; x < list->GetScrollBar()->GetWindowRect().left; ++x) {
    EXPECT_NE(PixelAt(x, y), box) << "x " << x;
  }
}

TEST_F(ListInputTest, OnlyRowsInViewAreDrawn) {
  ListCtrl* list = MakeList("itemheight='20' itemboxcolor='0,200,248'", "<c colwith='100'/>");
  for (int i = 0; i < 20; ++i) list->InsertItem(-1, "", i, false);
  list->SetFocus();
  const int visible = list->GetVisibleCount();
  const int x = list->GetBodyRightLimit() - 2;
  const WPixel box(0, 200, 248);
  list->SetCurSel(visible - 1);
  EXPECT_EQ(PixelAt(x, RowTop(list, visible - 1) + 1), box);
  // The first row below the view is not drawn, though the body has room for part of it.
  list->SetCurSel(visible);
  ASSERT_LT(RowTop(list, visible) + 1, list->GetWindowRect().bottom - 3);
  EXPECT_NE(PixelAt(x, RowTop(list, visible) + 1), box);
}

TEST(GbkTextFit, CutsAtCharactersAndEndsInDots) {
  ITTFont* font = XFontCreate::GetDefaultFont();
  ASSERT_NE(font, nullptr);
  auto width = [&](const std::string& text) { return font->GetTextWidth(text.c_str()); };
  struct Case {
    std::string text;
    int width;
    std::string fitted;
    bool shortened;
  };
  const std::string chinese = Gbk("中文字符");
  const Case cases[] = {
      {chinese, width(chinese), chinese, false},
      {chinese, width(chinese) - 1, Gbk("中文.."), true},
      {"abcdef", width("abc"), "a..", true},
      {"ab", 1, "a.", true},
      {Gbk("a中"), 1, "a", true},
      {Gbk("中a"), width(Gbk("中")), Gbk("中"), true},
      {Gbk("ab中文"), width(Gbk("ab中")), "a...", true},
      {"", 0, "", false},
  };
  for (const Case& c : cases) {
    bool shortened = !c.shortened;
    EXPECT_EQ(FitGbkText(font, c.text.c_str(), c.width, &shortened), c.fitted) << Utf8(c.text);
    EXPECT_EQ(shortened, c.shortened) << Utf8(c.text);
  }
  EXPECT_EQ(GbkCharLength("\xB0", 0, 1), 1);      // a lead byte at the end stands alone
  EXPECT_EQ(GbkCharLength("\xB0\x7F", 0, 2), 1);  // 0x7F is no trail byte
  EXPECT_EQ(GbkCharLength("\xB0\xA1", 0, 2), 2);
}

TEST_F(ListInputTest, TextOnePixelTooWideShowsTheToolTip) {
  ITTFont* font = XFontCreate::GetDefaultFont();
  const std::string text = Gbk("中文字符测试");
  const int textWidth = font->GetTextWidth(text.c_str());
  ListCtrl* list = MakeList("itemheight='20' tipboxcolor='0,255,0'",
                            "<c colwith='" + std::to_string(textWidth - 1) + "'/><c colwith='" +
                                std::to_string(textWidth) + "'/>");
  AddRows(list, {text});
  list->SetItemText(0, 1, text.c_str(), 0);
  const RECT& rc = list->GetWindowRect();
  const int top = RowTop(list, 0);
  const int fontHeight = font->GetHeight();
  const WPixel tipBox(0, 255, 0);
  // The box: (text x - 1, row top - 1), text width + 2 by font height + 2.
  const int textX = rc.left + 4 + 2;
  auto tipCorners = [&](int x) {
    return PixelAt(x - 1, top - 1) == tipBox && PixelAt(x + textWidth, top + fontHeight) == tipBox;
  };
  EXPECT_FALSE(tipCorners(textX));
  MoveTo(RowPoint(list, 0, rc.left + 20));
  EXPECT_EQ(list->GetHoverColumn(), 0);
  EXPECT_TRUE(tipCorners(textX));
  // The second column is wide enough: no tip over it.
  const int secondX = textX + (textWidth - 1) + 2;
  MoveTo(RowPoint(list, 0, rc.left + textWidth + 30));
  EXPECT_EQ(list->GetHoverColumn(), 1);
  EXPECT_FALSE(tipCorners(textX));
  EXPECT_FALSE(tipCorners(secondX));
  // Leaving the list takes the tip away.
  MoveTo(RowPoint(list, 0, rc.left + 20));
  EXPECT_TRUE(tipCorners(textX));
  MoveTo(POINT{rc.right + 50, rc.bottom + 50});
  EXPECT_EQ(list->GetHoverRow(), -1);
  EXPECT_FALSE(tipCorners(textX));
}
