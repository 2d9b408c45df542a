// The list control driven through the desktop: header clicks, row clicks, keys, wheel, drags,
// check cells, and what it draws (selection box, rows in view, check frames, the tool tip).
#include <climits>
#include <cstdint>
#include <functional>

#include "host/trellis/Trellis.h"
#include "host/trellis/XItemGeometry.h"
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

TEST_F(ListInputTest, NumericColumnsSortByTheirNumbersAndShowTheirTexts) {
  // "numeric" in the script, or SetColumnNumeric by the window: the same column kind.
  for (bool fromScript : {true, false}) {
    SCOPED_TRACE(fromScript ? "script" : "SetColumnNumeric");
    ListCtrl* list =
        MakeList("", std::string("<c caption='n' sortable='1'/>") + "<c caption='v' sortable='1'" +
                         (fromScript ? " numeric='1'" : "") + "/>");
    ASSERT_NE(list, nullptr);
    if (!fromScript) {
      EXPECT_TRUE(list->SetColumnNumeric(1, true));
    }
    EXPECT_TRUE(list->GetColumn(1)->numeric);
    EXPECT_FALSE(list->GetColumn(0)->numeric);
    AddRows(list, {"a", "b", "c", "d", "e"});
    const char* texts[] = {"910", "25800", "?", "7", ""};
    const int numbers[] = {910, 25800, -1, 7, INT32_MIN};
    for (int row = 0; row < 5; ++row) list->SetItemText(row, 1, texts[row], numbers[row]);
    Click(HeaderPoint(list, 1));
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"e", "c", "d", "a", "b"}));
    EXPECT_STREQ(list->GetItemText(4, 1), "25800");  // the text shown stays
    EXPECT_EQ(list->GetItemData(4, 1), 25800);
    Click(HeaderPoint(list, 1));
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"b", "a", "d", "c", "e"}));
    // Unmarked, the same column sorts its texts again.
    ASSERT_TRUE(list->SetColumnNumeric(1, false));
    list->SortItems(1, true);
    EXPECT_EQ(Keys(list), (std::vector<std::string>{"e", "b", "d", "a", "c"}));
    EXPECT_FALSE(list->SetColumnNumeric(2, true));
    EXPECT_FALSE(list->SetColumnNumeric(-1, true));
    list->Release();  // out of the tree at once: the next list takes the id
  }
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

TEST_F(ListInputTest, GeometryFollowsTheFrame) {
  // The list lies at (10, 10) - (310, 210): content from (14, 13), the header one font line + 2
  // tall, rows 2 pixels below it, columns 2 pixels apart, all ending at the body's right limit.
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b", "c"});
  const int header = list->GetHeaderHeight();
  const int rows = 13 + header + 2;
  EXPECT_EQ(list->GetRowsTop(), rows);
  EXPECT_EQ(list->GetShownRowCount(), 3);
  auto rect = [](const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
  };
  // As a host reaches it: from the window.
  const XItemGeometry* geometry = dynamic_cast<const XItemGeometry*>(static_cast<XWindow*>(list));
  ASSERT_NE(geometry, nullptr);
  auto place = [&](XItemKind kind, int index, int column) {
    RECT r{};
    return geometry->GetItemPlace(kind, index, column, &r) ? rect(r) : std::string("none");
  };
  auto text = [](int l, int t, int r, int b) {
    return std::to_string(l) + "," + std::to_string(t) + "," + std::to_string(r) + "," +
           std::to_string(b);
  };
  struct Case {
    XItemKind kind;
    int index;
    int column;
    std::string expected;
  };
  const Case cases[] = {
      {XItemKind::kHeaderCell, 0, -1, text(16, 13, 116, 13 + header)},
      {XItemKind::kHeaderCell, 1, -1, text(118, 13, 178, 13 + header)},
      {XItemKind::kHeaderCell, 2, -1, text(180, 13, 240, 13 + header)},
      {XItemKind::kHeaderCell, 3, -1, "none"},
      {XItemKind::kRow, 0, -1, text(14, rows, 307, rows + 20)},
      {XItemKind::kRow, 2, -1, text(14, rows + 40, 307, rows + 60)},
      {XItemKind::kRow, 3, -1, "none"},
      {XItemKind::kCell, 1, 1, text(118, rows + 20, 178, rows + 40)},  // a text cell: all of it
      {XItemKind::kCell, 3, 1, "none"},
      {XItemKind::kMenuItem, 0, -1, "none"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(place(c.kind, c.index, c.column), c.expected)
        << static_cast<int>(c.kind) << " " << c.index << " " << c.column;
  }
  EXPECT_EQ(rect(list->GetHeaderStripRect()), text(10, 10, 307, 13 + header));
  EXPECT_EQ(geometry->GetItemCountOf(XItemKind::kRow), 3);
  EXPECT_EQ(geometry->GetItemCountOf(XItemKind::kHeaderCell), 3);
  EXPECT_EQ(geometry->GetItemCountOf(XItemKind::kMenuItem), 0);
  EXPECT_STREQ(geometry->GetItemLabel(XItemKind::kRow, 1, -1), "b");
  EXPECT_STREQ(geometry->GetItemLabel(XItemKind::kHeaderCell, 1, -1), "level");
  EXPECT_EQ(geometry->GetItemLabel(XItemKind::kRow, 3, -1), nullptr);
  EXPECT_EQ(geometry->GetItemKey(XItemKind::kRow, 2), 2);  // the key cell's value
  EXPECT_EQ(geometry->GetItemKey(XItemKind::kRow, 3), -1);
  int headerFirst = -1;
  int headerCount = -1;
  geometry->GetShownItems(XItemKind::kHeaderCell, &headerFirst, &headerCount);
  EXPECT_EQ(headerFirst, 0);
  EXPECT_EQ(headerCount, 3);
  RECT cell{};
  ASSERT_TRUE(list->GetCellRect(2, 0, &cell));
  EXPECT_EQ(rect(cell), text(16, rows + 40, 116, rows + 60));

  // With the scroll bar up the body ends 3 pixels before the bar; rows count from the scroll
  // position and only those that fit are drawn.
  AddRows(list, {"d", "e", "f", "g", "h", "i", "j", "k", "l"});
  ASSERT_TRUE(list->GetScrollBar()->IsVisible());
  const int limit = list->GetScrollBar()->GetWindowRect().left - 3;
  EXPECT_EQ(list->GetBodyRightLimit(), limit);
  list->SetScrollPos(2);
  const int shown = list->GetShownRowCount();
  EXPECT_EQ(shown, list->GetVisibleCount());
  int first = -1;
  int count = -1;
  geometry->GetShownItems(XItemKind::kRow, &first, &count);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(count, shown);
  EXPECT_EQ(place(XItemKind::kRow, 1, -1), "none");  // scrolled out above
  EXPECT_EQ(place(XItemKind::kRow, 2, -1), text(14, rows, limit, rows + 20));
  EXPECT_EQ(place(XItemKind::kRow, 2 + shown, -1), "none");  // below the rows in view
}

TEST_F(ListInputTest, RowHitTests) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b", "c"});
  const RECT& rc = list->GetWindowRect();
  const int top = list->GetRowsTop();
  const int height = list->GetItemHeight();
  struct Case {
    int y;
    int row;
  };
  const Case cases[] = {
      {top - 1, -1},  // between the header and the first row
      {top, 0},
      {top + height - 1, 0},
      {top + height, 1},
      {top + 3 * height - 1, 2},
      {top + 3 * height, -1},  // the row after the last one is no row
      {rc.bottom - 1, -1},
  };
  for (const Case& c : cases) {
    POINT pt{rc.left + 20, c.y};
    EXPECT_EQ(list->HitTestItem(&pt), c.row) << "y " << c.y;
  }
  EXPECT_EQ(list->HitTestItem(nullptr), -1);
}

TEST_F(ListInputTest, AClickSelectsTheRowDrawnUnderIt) {
  ListCtrl* list = MakeMemberList();
  for (int i = 0; i < 20; ++i) list->InsertItem(-1, "r", i, false);
  const int x = list->GetWindowRect().left + 40;
  for (int scroll : {0, 3}) {
    list->SetScrollPos(scroll);
    const int shown = list->GetShownRowCount();
    ASSERT_GT(shown, 1);
    for (int row = scroll; row < scroll + shown; ++row) {
      RECT band{};
      ASSERT_TRUE(list->GetRowRect(row, &band));
      for (int y : {static_cast<int>(band.bottom) - 1, static_cast<int>(band.top)}) {
        list->SetCurSel(-1);
        Click(POINT{x, y});
        EXPECT_EQ(list->GetCurSel(), row) << "scroll " << scroll << ", y " << y;
      }
    }
    // Below the last row drawn the body is empty: a click there selects no hidden row.
    RECT last{};
    ASSERT_TRUE(list->GetRowRect(scroll + shown - 1, &last));
    ASSERT_LT(last.bottom, list->GetContentRect().bottom);
    Click(POINT{x, static_cast<int>(last.bottom)});
    EXPECT_EQ(list->GetCurSel(), -1) << "scroll " << scroll;
  }
}

TEST_F(ListInputTest, AHeaderClickSortsTheColumnDrawnUnderIt) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"b", "a"});
  list->SetItemText(0, 1, "1", 0);
  list->SetItemText(1, 1, "2", 0);
  RECT name{};
  RECT level{};
  ASSERT_TRUE(list->GetHeaderCellRect(0, &name));
  ASSERT_TRUE(list->GetHeaderCellRect(1, &level));
  struct Case {
    POINT pt;
    int sortColumn;
  };
  const Case cases[] = {
      {{name.right - 1, name.bottom - 1}, 0},  // the cell's last pixel column and row
      {{level.left, level.top}, 1},
      {{name.left, name.bottom - 1}, 0},
  };
  for (const Case& c : cases) {
    Click(c.pt);
    int col = -2;
    list->GetSortState(&col, nullptr);
    EXPECT_EQ(col, c.sortColumn) << c.pt.x << "," << c.pt.y;
    EXPECT_EQ(list->GetCurSel(), -1) << "a header click selects no row";
  }
}

TEST_F(ListInputTest, ACellIsHoveredOnlyWithinItsOwnSpan) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a"});
  RECT name{};
  RECT level{};
  ASSERT_TRUE(list->GetCellRect(0, 0, &name));
  ASSERT_TRUE(list->GetCellRect(0, 1, &level));
  const int y = (name.top + name.bottom) / 2;
  struct Case {
    int x;
    int column;
  };
  const Case cases[] = {
      {name.left, 0},       {name.right - 1, 0}, {name.right, -1},  // the gap between columns
      {level.left, 1},      {level.left + 9, 1},                    // not the name's any more
      {level.right - 1, 1},
  };
  for (const Case& c : cases) {
    MoveTo(POINT{c.x, y});
    EXPECT_EQ(list->GetHoverColumn(), c.column) << "x " << c.x;
    EXPECT_EQ(list->GetHoverRow(), 0) << "x " << c.x;
  }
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

TEST_F(ListInputTest, ACheckCellTakesReleasesOverItsImageAndTheMarginAroundIt) {
  const std::string image = WriteCheckImage();  // frames 10 pixels wide
  ListCtrl* list = MakeList("itemheight='20'",
                            "<c caption='name' colwith='100'/>"
                            "<c caption='ok' colwith='40' itemtype='1' itemImag='" +
                                image + "'/><c caption='note' colwith='60'/>");
  AddRows(list, {"a"});
  list->SetItemImage(0, 1, 0);
  RECT cell{};
  RECT target{};
  ASSERT_TRUE(list->GetCellRect(0, 1, &cell));
  ASSERT_TRUE(list->GetCellTargetRect(0, 1, &target));
  // The frame is drawn 5 pixels into the cell; 5 pixels around it take the click too.
  EXPECT_EQ(target.left, cell.left);
  EXPECT_EQ(target.right, cell.left + 5 + 10 + 5);
  EXPECT_EQ(target.top, cell.top);
  EXPECT_EQ(target.bottom, cell.bottom);
  const int y = (cell.top + cell.bottom) / 2;
  struct Case {
    int x;
    int value;  // after the click
  };
  const Case cases[] = {
      {static_cast<int>(target.left), 1},
      {static_cast<int>(target.right) - 1, 0},
      {static_cast<int>(target.right), 0},    // past the margin: the cell ignores it
      {static_cast<int>(cell.right) + 2, 0},  // the next column's first pixel
  };
  for (const Case& c : cases) {
    Click(POINT{c.x, y});
    EXPECT_EQ(list->GetItemDataStrict(0, 1), c.value) << "x " << c.x;
  }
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

TEST_F(ListInputTest, CellsEndAtTheBodysRightLimitBeforeTheScrollBar) {
  const std::string wide(40, 'W');
  ListCtrl* list = MakeList("itemheight='20'", "<c caption='" + wide + "' colwith='400'/>");
  for (int i = 0; i < 20; ++i) list->InsertItem(-1, "", i, false);
  ASSERT_TRUE(list->GetScrollBar()->IsVisible());
  list->SetItemText(0, 0, wide.c_str(), 0);
  list->SetCurSel(0);
  const int limit = list->GetBodyRightLimit();
  RECT header{};
  ASSERT_TRUE(list->GetHeaderCellRect(0, &header));
  EXPECT_EQ(header.right, limit);
  RECT band{};
  ASSERT_TRUE(list->GetRowRect(0, &band));
  // Between the body and the bar nothing is drawn: the header caption and the row's text stop
  // at the limit, where the selection box stops.
  const WPixel clear = PixelAt(limit, list->GetWindowRect().bottom - 2);
  for (int y = header.top; y < band.bottom; ++y) {
    for (int x = limit; x < list->GetScrollBar()->GetWindowRect().left; ++x) {
      EXPECT_EQ(PixelAt(x, y), clear) << x << "," << y;
    }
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
      // Longer kept parts: the dots replace the last three of them, no more and no fewer.
      {"abcdefgh", width("abcdefg"), "abcd...", true},
      {"abcdefgh", width("abcde"), "ab...", true},
      {Gbk("abcde中fg文"), width(Gbk("abcde中fg")), Gbk("abcde中.."), true},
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

TEST_F(ListInputTest, TheGeometryAnswersTheSelectedRowAsClicksKeysAndChangesLeaveIt) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"b", "c", "a"});
  // As a host reaches it: from the window, without the list's class.
  const XItemGeometry* geometry = dynamic_cast<const XItemGeometry*>(static_cast<XWindow*>(list));
  ASSERT_NE(geometry, nullptr);
  const int x = list->GetWindowRect().left + 40;
  struct Step {
    const char* what;
    std::function<void()> act;
    int selected;
  };
  const Step steps[] = {
      {"nothing chosen yet", [] {}, -1},
      {"a click on the second row", [&] { Click(RowPoint(list, 1, x)); }, 1},
      {"Down", [&] { Key(VK_DOWN); }, 2},
      {"sorted: the index stays", [&] { Click(HeaderPoint(list, 0)); }, 2},
      {"a click below the rows", [&] { Click(RowPoint(list, 5, x)); }, -1},
      {"End", [&] { Key(VK_END); }, 2},
      {"the first row deleted: the index stays, past the rows now", [&] { list->DeleteItem(0); },
       -1},
      {"a click on the first row", [&] { Click(RowPoint(list, 0, x)); }, 0},
      {"the current row deleted", [&] { list->DeleteItem(0); }, -1},
      {"SetCurSel", [&] { list->SetCurSel(0); }, 0},
      {"every row gone", [&] { list->DeleteAllItems(); }, -1},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kRow), step.selected) << step.what;
    EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kCell), step.selected) << step.what;
    // A list marks rows, never header cells or menu items.
    EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kHeaderCell), -1) << step.what;
    EXPECT_EQ(geometry->GetSelectedItem(XItemKind::kMenuItem), -1) << step.what;
  }
}
