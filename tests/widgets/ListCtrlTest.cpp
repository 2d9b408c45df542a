// The list control's operations: properties, rows and cells, bad indices, selection signals and
// the sort state. Input and drawing are in ListCtrlInputTest.cpp.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/trellis/XScrollBar.h"
#include "tests/support/Gbk.h"
#include "tests/widgets/ListTestSupport.h"

namespace {

using ListCtrlTest = ListTest;

}  // namespace

// A column written with nothing but a caption shows what loading fills in for every omitted
// attribute, so a changed default fails here before it shows up in a script.
TEST_F(ListCtrlTest, DefaultsOfListAndColumns) {
  ListCtrl* list = MakeList("", "<c caption='a'/>");
  ASSERT_NE(list, nullptr);
  const ListColors& colors = list->GetColors();
  EXPECT_EQ(colors.sortFore, WPixel(255, 245, 200));
  EXPECT_EQ(colors.headerHover, WPixel(255, 200, 255));
  EXPECT_EQ(colors.itemBox, WPixel(145, 145, 200));
  EXPECT_EQ(colors.itemFore, WPixel(255, 255, 255));
  EXPECT_EQ(colors.disableItemFore, WPixel(200, 200, 200));
  EXPECT_EQ(colors.tipBg, WPixel(100, 100, 0));
  EXPECT_EQ(colors.tipBox, WPixel(200, 200, 0));
  EXPECT_EQ(colors.specItemFore, WPixel(255, 255, 255));
  const int fontHeight = list->GetFont()->GetHeight();
  EXPECT_EQ(list->GetItemHeight(), fontHeight);
  EXPECT_EQ(list->GetHeaderHeight(), fontHeight + 2);
  // The row count is what remains of the list's height of 200 after the header and a margin of 10,
  // divided by the row height with the fraction dropped. With a font height of 12 the header takes
  // 14 and 176 / 12 gives 14 rows.
  EXPECT_EQ(list->CalcVisibleCount(), (200 - (fontHeight + 2) - 10) / fontHeight);
  EXPECT_EQ(list->GetVisibleCount(), list->CalcVisibleCount());
  EXPECT_EQ(list->GetCurSel(), -1);
  const ListColumn* column = list->GetColumn(0);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->caption, "a");
  EXPECT_EQ(column->width, 50);
  EXPECT_EQ(column->sortable, 0);
  EXPECT_EQ(column->itemType, kListItemText);
  EXPECT_EQ(column->alignType, kListAlignLeft);
  EXPECT_EQ(list->GetHeaderImage(), nullptr);
}

TEST_F(ListCtrlTest, ColoursFromProperties) {
  struct Case {
    const char* property;
    // A pointer to member ties each property name to the colour it must set, so one loop can check
    // them all and a property wired to a neighbouring field fails under its own name.
    WPixel ListColors::*field;
  };
  const Case cases[] = {
      {"sortforecolor", &ListColors::sortFore},
      {"headerhovingcolor", &ListColors::headerHover},
      {"itemboxcolor", &ListColors::itemBox},
      {"itemforcolor", &ListColors::itemFore},
      {"disableitemforcolor", &ListColors::disableItemFore},
      {"tipbgcolor", &ListColors::tipBg},
      {"tipboxcolor", &ListColors::tipBox},
      {"specItemforecolor", &ListColors::specItemFore},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    // The row height of 0 rides along in the same markup, so each round also checks that zero
    // stands for the font height and not for rows without height.
    ListCtrl* list = MakeList(std::string(c.property) + "='16,32,248' itemheight='0'", "<c/>");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetColors().*c.field, WPixel(16, 32, 248));
    EXPECT_EQ(list->GetItemHeight(), list->GetFont()->GetHeight());  // 0 = font height
    // The list goes before the next round makes another, because the helper looks its list up by
    // id and two lists under the same id would be ambiguous.
    list->Release();
  }
  // Fewer than three values keep the default.
  ListCtrl* list = MakeList("itemboxcolor='1,2'", "<c/>");
  // A colour with too few values is ignored as a whole: '1,2' does not turn into a colour with a
  // missing blue.
  EXPECT_EQ(list->GetColors().itemBox, WPixel(145, 145, 200));
}

// The requested index counts when it names a text column. Otherwise the search starts again at
// column 0 and not at the requested index: with text, flag, text and a request for 1, the key is
// column 0 and not column 2.
TEST_F(ListCtrlTest, KeyColumnFallsBackToFirstTextColumn) {
  struct Case {
    const char* indexCol;
    const char* columns;
    // Expected result of loading the control. When it is false, key is not compared, because a
    // list without a text column has no key column to ask about.
    bool loads;
    int key;
  };
  const Case cases[] = {
      {"0", "<c/><c/>", true, 0},
      {"1", "<c/><c/>", true, 1},
      {"0", "<c itemtype='1'/><c/><c/>", true, 1},  // four-state image
      {"1", "<c/><c itemtype='2'/><c/>", true, 0},  // flag image: first text column
      {"0", "<c itemtype='3'/><c itemtype='1'/><c/>", true, 2},
      {"5", "<c itemtype='1'/><c/>", true, 1},  // beyond the columns
      {"-1", "<c/>", true, 0},
      {"0", "<c itemtype='1'/><c itemtype='3'/>", false, 0},  // no text column at all
      {"0", "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("indexCol ") + c.indexCol + " columns " + c.columns);
    IResObject* node =
        Parse(std::string("<script><w><listctrl id='60' rect='0,0,100,100' indexCol='") +
              c.indexCol + "'>" + c.columns + "</listctrl></w></script>");
    XWindow* host = new XWindow();
    // The host hangs under the root window and gets its own list per case, so the lookup by id 60
    // stays within the case at hand.
    m_root->AddWindow(host);
    EXPECT_EQ(ControlFactory::CreateChildren(host, node, nullptr), c.loads);
    // The list must be found even for the cases that fail to load: the failure is reported through
    // the return value of CreateChildren, while the control itself already exists under the host.
    auto* list = dynamic_cast<ListCtrl*>(host->FindWindowByID(60));
    ASSERT_NE(list, nullptr);
    if (c.loads) {
      EXPECT_EQ(list->GetKeyColumn(), c.key);
    }
    host->Release();
  }
}

// The script asks for sorting on both columns. The text column keeps the flag and the bitmap
// column drops it while loading, so later code can rely on the stored flag alone.
TEST_F(ListCtrlTest, BitmapColumnsAreNeverSortable) {
  ListCtrl* list = MakeList("", "<c sortable='1'/><c itemtype='3' sortable='1'/>");
  EXPECT_EQ(list->GetColumn(0)->sortable, 1);
  EXPECT_EQ(list->GetColumn(1)->sortable, 0);
  EXPECT_EQ(list->GetColumnCount(), 2);
}

TEST_F(ListCtrlTest, InsertPositions) {
  struct Case {
    int index;
    std::vector<std::string> expected;
  };
  // Index 3 equals the row count and already means the end. Larger and negative indices are taken
  // as the end too instead of being refused.
  const Case cases[] = {
      {0, {"x", "a", "b", "c"}}, {1, {"a", "x", "b", "c"}},  {3, {"a", "b", "c", "x"}},
      {4, {"a", "b", "c", "x"}}, {-5, {"a", "b", "c", "x"}}, {-1, {"a", "b", "c", "x"}},
  };
  ListCtrl* list = MakeMemberList();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Every case starts again from a, b, c; without the clear the count would grow from case to
    // case and index 3 would stop meaning the end.
    list->DeleteAllItems();
    AddRows(list, {"a", "b", "c"});
    ASSERT_TRUE(list->InsertItem(c.index, "x", 99, true));
    EXPECT_EQ(Keys(list), c.expected);
    // The new row is looked up by its key, since an index such as -5 or 4 is not the position
    // where the row lands.
    const int row = list->FindItem(0, "x");
    EXPECT_EQ(list->GetItemData(row, 0), 99);
    EXPECT_TRUE(list->GetItemSpecial(row));
    EXPECT_STREQ(list->GetItemText(row, 1), "");  // the other cells start empty
  }
  // A null key is refused. The count of 4 is the last case's three rows plus its x, so the refused
  // call added nothing.
  EXPECT_FALSE(list->InsertItem(0, nullptr, 0, false));
  EXPECT_EQ(list->GetItemCount(), 4);
}

TEST_F(ListCtrlTest, InsertingPastTheViewShowsTheScrollBar) {
  ListCtrl* list = MakeMemberList();
  XScrollBar* bar = list->GetScrollBar();
  const int visible = list->GetVisibleCount();
  ASSERT_GT(visible, 2);
  // Exactly as many rows as fit still need no scroll bar; the bar appears with the first row
  // beyond them.
  for (int i = 0; i < visible; ++i) list->InsertItem(-1, "r", i, false);
  EXPECT_FALSE(bar->IsVisible());
  list->InsertItem(-1, "r", visible, false);
  // This row goes in at the front, so the range has to follow the row count and not just the rows
  // appended at the end.
  list->InsertItem(0, "r", visible + 1, false);
  EXPECT_TRUE(bar->IsVisible());
  EXPECT_TRUE(bar->IsEnabled());
  // The range is the rows that do not fit: visible + 2 rows less the visible ones leaves 2, which
  // is also the furthest scroll position used below.
  EXPECT_EQ(bar->GetMaxRange(), 2);
  // The bar sits inside the list, inset by 3, at its right edge.
  const RECT& rc = list->GetWindowRect();
  EXPECT_EQ(bar->GetWindowRect().right, rc.right - 3);
  EXPECT_EQ(bar->GetWindowRect().top, rc.top + 3);
  EXPECT_EQ(bar->GetWidth(), bar->GetSize());
  // While the bar shows, the body gives up the bar's width and a second gap of 3, on top of the
  // inset of 3 at the list's edge.
  EXPECT_EQ(list->GetBodyRightLimit(), rc.right - 3 - bar->GetWidth() - 3);

  // Scrolling and selecting first gives the clear something to undo: a position or selection left
  // over from the old rows would point past an empty list.
  list->SetScrollPos(2);
  list->SetCurSel(3);
  list->DeleteAllItems();
  EXPECT_EQ(list->GetItemCount(), 0);
  EXPECT_EQ(list->GetCurSel(), -1);
  EXPECT_EQ(list->GetScrollPos(), 0);
  EXPECT_EQ(bar->GetMaxRange(), 0);
  EXPECT_FALSE(bar->IsVisible());
  EXPECT_FALSE(bar->IsEnabled());
  // With the bar hidden the body gets its full width back, less the inset of 3.
  EXPECT_EQ(list->GetBodyRightLimit(), rc.right - 3);
}

// What a list's scroll bar shows, compared between a batched and an unbatched run.
struct BarState {
  bool visible;
  bool enabled;
  int minRange;
  int maxRange;
  int pos;
  int rows;
  // Every field takes part in the comparison. A field added to the struct must be added here as
  // well, or a difference in it would pass unnoticed.
  bool operator==(const BarState& o) const {
    return visible == o.visible && enabled == o.enabled && minRange == o.minRange &&
           maxRange == o.maxRange && pos == o.pos && rows == o.rows;
  }
};

// The position and the row count are read from the list and the rest from its bar, so a snapshot
// shows when the two have drifted apart, as they may inside a batch.
BarState BarOf(ListCtrl* list) {
  XScrollBar* bar = list->GetScrollBar();
  return BarState{bar->IsVisible(),   bar->IsEnabled(),     bar->GetMinRange(),
                  bar->GetMaxRange(), list->GetScrollPos(), list->GetItemCount()};
}

TEST_F(ListCtrlTest, ABatchedFillLeavesTheScrollBarAsTheUnbatchedOne) {
  ListCtrl* plain = MakeMemberList();
  ListCtrl* batched = MakeMemberList();
  const int visible = plain->GetVisibleCount();
  ASSERT_GT(visible, 2);
  // Rows past the view, scrolled down, then a refill: cleared, filled, a few rows deleted.
  const std::function<void(ListCtrl*)> start = [&](ListCtrl* list) {
    // Three views of rows make a range of 2 * visible, so the scroll that follows goes to the very
    // end, a position the shorter refill cannot keep.
    for (int i = 0; i < 3 * visible; ++i) list->InsertItem(-1, "r", i, false);
    list->SetScrollPos(2 * visible);
  };
  // The same steps run on both lists, one of them inside a batch. Of the visible + 5 rows inserted
  // two are deleted again, which leaves visible + 3.
  const std::function<void(ListCtrl*)> refill = [&](ListCtrl* list) {
    list->DeleteAllItems();
    for (int i = 0; i < visible + 5; ++i) {
      list->InsertItem(-1, "r", i, false);
      list->SetItemText(i, 1, "t", 0);
    }
    list->DeleteItem(0);
    list->DeleteItem(0);
  };
  start(plain);
  refill(plain);
  start(batched);
  // Taken after the first fill and before the batch opens, since this is the state the bar must
  // keep showing until the outermost EndUpdate.
  const BarState before = BarOf(batched);
  // Two nested calls need two ends: the first EndUpdate leaves the list updating, and the second
  // one brings the bar up to date.
  batched->BeginUpdate();
  batched->BeginUpdate();
  refill(batched);
  batched->EndUpdate();
  // The inner end of a nested batch leaves the bar alone.
  EXPECT_TRUE(BarOf(batched) == (BarState{before.visible, before.enabled, before.minRange,
                                          before.maxRange, before.pos, visible + 3}));
  EXPECT_TRUE(batched->IsUpdating());
  batched->EndUpdate();
  EXPECT_FALSE(batched->IsUpdating());
  const BarState want = BarOf(plain);
  const BarState got = BarOf(batched);
  EXPECT_TRUE(got == want) << "batched: range " << got.maxRange << " pos " << got.pos << " visible "
                           << got.visible << "; unbatched: range " << want.maxRange << " pos "
                           << want.pos << " visible " << want.visible;
  // The 5 comes from the visible + 5 rows inserted. The two deletions leave the range there and do
  // not lower it to 3, with a batch or without.
  EXPECT_EQ(got.maxRange, 5);
  EXPECT_TRUE(got.visible);
  // A surplus EndUpdate does nothing.
  batched->EndUpdate();
  EXPECT_FALSE(batched->IsUpdating());
}

TEST_F(ListCtrlTest, ABatchedClearWithFewRowsHidesTheScrollBarAtTheEnd) {
  ListCtrl* list = MakeMemberList();
  const int visible = list->GetVisibleCount();
  // Four rows beyond the view give a range of 4, so the scroll to 3 is a real position that the
  // batch's end has to take back.
  for (int i = 0; i < visible + 4; ++i) list->InsertItem(-1, "r", i, false);
  list->SetScrollPos(3);
  ASSERT_TRUE(list->GetScrollBar()->IsVisible());
  list->BeginUpdate();
  list->DeleteAllItems();
  list->InsertItem(-1, "r", 0, false);
  // One row is left and would need no bar, but the bar keeps its old look until the batch ends.
  EXPECT_TRUE(list->GetScrollBar()->IsVisible());
  list->EndUpdate();
  // The closing update hides and disables the bar and also takes the position from 3 back to 0;
  // the single row is the one inserted inside the batch.
  EXPECT_TRUE(BarOf(list) == (BarState{false, false, 0, 0, 0, 1}));
}

TEST_F(ListCtrlTest, CellSettersCheckTheColumnType) {
  // Columns in order: text, four-state image, flag image, bitmap. The column numbers in the cases
  // below refer to this order.
  ListCtrl* list = MakeList("", "<c/><c itemtype='1'/><c itemtype='2'/><c itemtype='3'/>");
  AddRows(list, {"a"});
  IBitmap* bitmap = SolidBitmap(4, 4, WPixel(0, 255, 0));
  struct Case {
    // Names the case in a failure message, since the lambda that makes the call cannot be printed.
    const char* what;
    std::function<bool()> call;
    bool accepted;
  };
  const Case cases[] = {
      {"text on text", [&] { return list->SetItemText(0, 0, "t", 5); }, true},
      {"text on image", [&] { return list->SetItemText(0, 1, "t", 5); }, false},
      {"null text", [&] { return list->SetItemText(0, 0, nullptr, 5); }, false},
      {"bitmap on bitmap", [&] { return list->SetItemBitmap(0, 3, bitmap); }, true},
      {"bitmap on text", [&] { return list->SetItemBitmap(0, 0, bitmap); }, false},
      {"four-state -1", [&] { return list->SetItemImage(0, 1, -1); }, false},
      {"four-state 3", [&] { return list->SetItemImage(0, 1, 3); }, true},
      {"four-state 4", [&] { return list->SetItemImage(0, 1, 4); }, false},
      {"flag 1", [&] { return list->SetItemImage(0, 2, 1); }, true},
      {"flag 2", [&] { return list->SetItemImage(0, 2, 2); }, false},
      {"image on bitmap column", [&] { return list->SetItemImage(0, 3, 77); }, true},
  };
  // The cases share one row and run in the order of the table, so the checks after the loop depend
  // on it: the last case overwrites the bitmap cell that an earlier one filled.
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.accepted) << c.what;
  // The refused calls left the accepted values in place: 4 came after 3 on the four-state cell,
  // and 2 came after 1 on the flag cell.
  EXPECT_EQ(list->GetItemDataStrict(0, 1), 3);
  EXPECT_EQ(list->GetItemDataStrict(0, 2), 1);
  // The image on the bitmap column replaced the bitmap cell.
  EXPECT_EQ(list->GetItemBitmap(0, 3), nullptr);
  EXPECT_EQ(list->GetItemDataStrict(0, 3), 77);
  // A value on a text cell empties its text; a new text clears the special mark.
  list->InsertItem(-1, "b", 1, true);
  // The key cell is a text cell and still accepts a value, so this call costs the row its key
  // text.
  EXPECT_TRUE(list->SetItemImage(1, 0, 8));
  EXPECT_STREQ(list->GetItemText(1, 0), "");
  EXPECT_FALSE(list->GetItemSpecial(1));
  // The test made the bitmap and gives it back itself. By now no cell refers to it, since the
  // value 77 took its place.
  CImageLoader::GetInstance()->FreeImage(bitmap);
}

// A run of image cells set in one call is what one SetItemImage per cell makes, refusals included;
// a run read in one call is the cells' values, up to the last column.
TEST_F(ListCtrlTest, ARunOfCellsSetOrReadAtOnceIsWhatOneCallPerCellMakes) {
  ListCtrl* list = MakeList("", "<c/><c itemtype='1'/><c itemtype='2'/><c itemtype='3'/>");
  struct Case {
    const char* what;
    int first;
    std::vector<int> states;
  };
  const Case cases[] = {
      {"all accepted", 1, {3, 1, 77}},
      {"a four-state out of range", 1, {4, 1, 9}},
      {"the key cell and a flag out of range", 0, {8, 2, 2}},
      {"past the last column", 2, {1, 5, 6}},
      {"before the first column", -1, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list->DeleteAllItems();
    // Row 0, "one", gets the whole run in one call; row 1, "each", gets the same states cell by
    // cell and serves as the model.
    for (const char* key : {"one", "each"}) {
      list->InsertItem(-1, key, 4, true);
      // Both image cells start at 1, so a refused state shows as a 1 that stayed and not as a cell
      // that was never set.
      for (int col = 1; col < 3; ++col) list->SetItemImage(list->GetItemCount() - 1, col, 1);
    }
    const int count = static_cast<int>(c.states.size());
    bool each = true;
    // The &= does not short-circuit, so the cells after a refused one are still set. The run must
    // do the same: for {4, 1, 9} column 1 keeps its 1, column 2 gets 1, column 3 gets 9, and the
    // result is false.
    for (int i = 0; i < count; ++i) each &= list->SetItemImage(1, c.first + i, c.states[i]);
    EXPECT_EQ(list->SetItemImages(0, c.first, c.states.data(), count), each);
    for (int col = 0; col < 4; ++col) {
      EXPECT_EQ(list->GetItemDataStrict(0, col), list->GetItemDataStrict(1, col)) << col;
    }
    // The two keys differ by design, so what is compared is whether the text is empty. In the case
    // that starts at column 0 the value 8 empties both.
    EXPECT_EQ(std::string(list->GetItemText(0, 0)).empty(),
              std::string(list->GetItemText(1, 0)).empty());
    EXPECT_EQ(list->GetItemSpecial(0), list->GetItemSpecial(1));

    // The filler of -7 is no value used in the cases, so an element the read did not write can be
    // told from one it did.
    int values[5] = {-7, -7, -7, -7, -7};
    const int read = list->GetRowData(1, c.first, 5, values);
    // Five values are asked for and the list has four columns: from column 2 the read stops after
    // 2 values, and a negative first column reads nothing at all.
    EXPECT_EQ(read, c.first < 0 ? 0 : 4 - c.first);
    for (int i = 0; i < read; ++i) EXPECT_EQ(values[i], list->GetItemDataStrict(1, c.first + i));
    for (int i = std::max(read, 0); i < 5; ++i) EXPECT_EQ(values[i], -7);  // nothing past them
  }
  int value = -7;
  // Row 2 is just past the two rows, so the read returns 0 and leaves the caller's value alone.
  EXPECT_EQ(list->GetRowData(2, 0, 1, &value), 0);
  EXPECT_EQ(value, -7);
  const int state = 1;
  EXPECT_FALSE(list->SetItemImages(2, 1, &state, 1));
}

// A formatted column makes the texts of cells without their own from their values, as late as
// asked; several such texts stay valid at once.
TEST_F(ListCtrlTest, AFormattedColumnShowsTheValuesOfCellsWithoutATextOfTheirOwn) {
  ListCtrl* list = MakeList("", "<c/><c/><c itemtype='1'/>");
  ASSERT_NE(list, nullptr);
  // The formatter writes into the list's buffer and returns the length without the terminating
  // zero.
  const ListCellFormat bracketed = [](char* buffer, size_t size, int value) -> size_t {
    const int n = std::snprintf(buffer, size, "[%d]", value);
    // When the text does not fit, snprintf returns the length it would have needed, so the result
    // is cut to size - 1. A negative result means an error and counts as an empty text.
    return n < 0 ? 0 : std::min(static_cast<size_t>(n), size - 1);
  };
  // The key column refuses a format, as do image columns and indices past the last column; what is
  // left is a text column that is not the key.
  EXPECT_FALSE(list->SetColumnFormat(0, bracketed));  // the key column
  EXPECT_FALSE(list->SetColumnFormat(2, bracketed));  // images
  EXPECT_FALSE(list->SetColumnFormat(9, bracketed));
  ASSERT_TRUE(list->SetColumnFormat(1, bracketed));
  enum : int { kRows = 8 };
  for (int i = 0; i < kRows; ++i) {
    // Row 3 alone brings its own text and must show it although it has a value too. The empty
    // texts of the other rows leave room for the formatted value, from [-2] in row 0 to [5] in row
    // 7.
    const std::string_view texts[] = {"k", i == 3 ? "own" : ""};
    const int values[] = {0, i - 2};
    ASSERT_TRUE(list->InsertRow(i, texts, values, 2, false));
  }
  // The pointers are gathered first and compared in a second loop, so a format that wrote each
  // text over the previous one would be caught.
  std::vector<const char*> shown;
  for (int row = 0; row < kRows; ++row) shown.push_back(list->GetItemText(row, 1));
  for (int row = 0; row < kRows; ++row) {
    const std::string expected = row == 3 ? "own" : "[" + std::to_string(row - 2) + "]";
    EXPECT_STREQ(shown[row], expected.c_str()) << row;
  }
  // Formatting is for display: the cell still returns the number itself.
  EXPECT_EQ(list->GetItemData(0, 1), -2);
  EXPECT_TRUE(list->SetItemText(0, 1, "set", 5));
  EXPECT_STREQ(list->GetItemText(0, 1), "set");
  // Taking the format away leaves the cell empty, as it was inserted; the text made from its value
  // never became the cell's own.
  EXPECT_TRUE(list->SetColumnFormat(1, nullptr));
  EXPECT_STREQ(list->GetItemText(1, 1), "");
}

TEST_F(ListCtrlTest, ARowInsertedAtOnceIsTheRowInsertItemAndSetItemTextMake) {
  // Key column 4 (a number column), text columns 0 and 5, image columns 1 and 2, a bitmap
  // column 3; rows put in at every kind of place, with null and empty texts, and a count short
  // of the columns.
  const std::string columns =
      "<c/><c itemtype='1'/><c itemtype='2'/><c itemtype='3'/><c itemtype='4'/><c/>";
  ListCtrl* once = MakeList("indexCol='4'", columns);
  ASSERT_NE(once, nullptr);
  once->SetID(51);  // the second list takes the id the helper looks for
  ListCtrl* cellwise = MakeList("indexCol='4'", columns);
  ASSERT_NE(cellwise, nullptr);
  ASSERT_NE(once, cellwise);
  ASSERT_EQ(once->GetKeyColumn(), 4);
  struct Row {
    int index;
    std::vector<const char*> texts;
    bool special;
    // A null pointer becomes a view without data and "" a view of length 0 with data. InsertRow
    // tells the two apart: a key without data is refused, an empty key is accepted.
    std::vector<std::string_view> Views() const {
      std::vector<std::string_view> views;
      for (const char* t : texts) views.push_back(t ? std::string_view(t) : std::string_view());
      return views;
    }
  };
  const Row rows[] = {
      {-1, {"a", "x", "y", "z", "k1", "e"}, true}, {0, {"", "x", "y", "z", "k2", nullptr}, false},
      {1, {nullptr, "", "", "", "k3", "f"}, true}, {3, {"b", "x", "y", "z", "", "g"}, false},
      {99, {"c", "x", "y", "z", "k5", "h"}, true}, {2, {"d", "x", "y", "z", "k6"}, false},
  };
  for (size_t r = 0; r < sizeof rows / sizeof rows[0]; ++r) {
    const Row& row = rows[r];
    const int count = static_cast<int>(row.texts.size());
    std::vector<int> values;
    // Each cell of each row gets a number of its own, for example 25 for row 2, column 4, so
    // values that land in the wrong cell do not compare equal by chance.
    for (int col = 0; col < count; ++col) values.push_back(static_cast<int>(r * 10 + col + 1));
    // The vector made by Views() is a temporary that lives until the end of this call, which is as
    // long as the pointer taken from it is used.
    ASSERT_TRUE(once->InsertRow(row.index, row.Views().data(), values.data(), count, row.special));
    // The cell-by-cell way creates the row from its key, which is column 4 here, and the other
    // cells are filled in afterwards.
    ASSERT_TRUE(cellwise->InsertItem(row.index, row.texts[4], values[4], row.special));
    // The count already includes the new row here. An index outside the rows was appended, so
    // index 99 with five rows now present means row 4.
    const int at = row.index >= 0 && row.index < cellwise->GetItemCount()
                       ? row.index
                       : cellwise->GetItemCount() - 1;
    for (int col = 0; col < count; ++col) {
      // Null texts are skipped, so InsertRow must leave such a cell without a text and without the
      // value given for it. SetItemText refuses the image and bitmap columns, so InsertRow must
      // ignore the texts and values passed for those too.
      if (col != 4 && row.texts[col] != nullptr)
        cellwise->SetItemText(at, col, row.texts[col], values[col]);
    }
  }
  ASSERT_EQ(once->GetItemCount(), cellwise->GetItemCount());
  for (int r = 0; r < once->GetItemCount(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(once->GetItemSpecial(r), cellwise->GetItemSpecial(r));
    for (int col = 0; col < 6; ++col) {
      EXPECT_STREQ(once->GetItemText(r, col), cellwise->GetItemText(r, col)) << col;
      EXPECT_EQ(once->GetItemDataStrict(r, col), cellwise->GetItemDataStrict(r, col)) << col;
      EXPECT_EQ(once->GetItemBitmap(r, col), nullptr);
    }
  }
  // The order follows from the indices: k1, then k2 in front, k3 at 1, the empty key at 3, k5 at
  // the end and k6 at 2.
  EXPECT_EQ(Keys(once), (std::vector<std::string>{"k2", "k3", "k6", "k1", "", "k5"}));
  // Without a key text, or without arrays, nothing is inserted.
  const std::string_view noKey[] = {"a", "b", "c", "d", std::string_view(), "f"};
  const int values[6] = {};
  EXPECT_FALSE(once->InsertRow(0, noKey, values, 6, false));
  EXPECT_FALSE(once->InsertRow(0, noKey, values, 4, false));  // the key column is past count
  EXPECT_FALSE(once->InsertRow(0, nullptr, values, 6, false));
  EXPECT_FALSE(once->InsertRow(0, noKey, nullptr, 6, false));
  EXPECT_EQ(once->GetItemCount(), 6);
}

// Rows kept and made anew in place end as rows made afresh: every cell below the count, the mark,
// the selection, the hover and the scroll bar, for texts that grow, shrink, stay, empty or go,
// and for image and bitmap cells that held something; the cells from the count on stay.
TEST_F(ListCtrlTest, RowsRewrittenInPlaceEndAsTheRowsInsertRowMakes) {
  const std::string columns =
      "<c/><c itemtype='1'/><c itemtype='2'/><c itemtype='3'/><c itemtype='4'/><c/>";
  ListCtrl* fresh = MakeList("indexCol='4'", columns);
  ASSERT_NE(fresh, nullptr);
  fresh->SetID(51);
  ListCtrl* reused = MakeList("indexCol='4'", columns);
  ASSERT_NE(reused, nullptr);
  ASSERT_NE(fresh, reused);
  int bitmapStandIn = 0;  // never drawn: the list only keeps the pointer
  IBitmap* const bitmap = reinterpret_cast<IBitmap*>(&bitmapStandIn);
  using Texts = std::vector<const char*>;
  struct Change {
    Texts before;
    Texts after;
    // The mark after the rewrite. The first fill uses the opposite, so a rewrite that left the
    // mark alone would fail in every row.
    bool special;
  };
  const Change changes[] = {
      {{"same", "x", "y", "z", "k1", "e"}, {"same", "x", "y", "z", "k1", "e"}, false},
      {{"a", "x", "y", "z", "k2", "short"}, {"longer text", "", "", "", "k2", "s"}, true},
      {{"", "x", "y", "z", "k3", "gone"}, {"new", "x", "y", "z", "k3", nullptr}, false},
      {{"text", "x", "y", "z", "k4", "f"}, {nullptr, "x", "y", "z", "", ""}, true},
      {{"a", "x", "y", "z", "k5", "g"}, {"b", "x", "y", "z", "k5"}, false},  // the last cell stays
  };
  const auto views = [](const Texts& texts) {
    std::vector<std::string_view> v;
    for (const char* t : texts) v.push_back(t ? std::string_view(t) : std::string_view());
    return v;
  };
  // Many rows, so that the scroll bar shows and the texts outgrow a block.
  enum : int { kRounds = 300 };
  // Five changes in 300 rounds make 1500 rows, each change returning at every fifth row.
  for (int round = 0; round < kRounds; ++round) {
    for (const Change& c : changes) {
      const int values[] = {round, 2, 1, 7, round + 1, -round};
      ASSERT_TRUE(reused->InsertRow(-1, views(c.before).data(), values, 6, !c.special));
      const int row = reused->GetItemCount() - 1;
      const int states[] = {3, 1};
      // The image and bitmap cells are filled on purpose: a fresh row has nothing in them, so the
      // rewrite must clear these three cells.
      reused->SetItemImages(row, 1, states, 2);
      reused->SetItemBitmap(row, 3, bitmap);
    }
  }
  reused->SetCurSel(7);
  ASSERT_GT(reused->GetItemCount(), reused->GetVisibleCount());
  reused->SetScrollPos(100);
  ASSERT_GT(reused->GetScrollPos(), 0);
  MoveTo(RowPoint(reused, 1, 100));  // a row hovered, which the rows made anew forget
  ASSERT_GE(reused->GetHoverRow(), 0);

  fresh->BeginUpdate();
  // This list is empty already; the clear stands where ReuseRows stands for the other list, so
  // both go through the same batch.
  fresh->DeleteAllItems();
  reused->BeginUpdate();
  // The rows stay and are overwritten from row 0 up. The loop below writes as many rows as the
  // first fill made, so no old row is left at the end.
  reused->ReuseRows();
  int row = 0;
  for (int round = 0; round < kRounds; ++round) {
    for (const Change& c : changes) {
      // These values differ from those of the first fill in most cells, so an old value that
      // survived a rewrite shows up in the comparison.
      const int values[] = {round * 3, 5, 6, 8, round, round};
      const int count = static_cast<int>(c.after.size());
      ASSERT_TRUE(fresh->InsertRow(-1, views(c.after).data(), values, count, c.special));
      ASSERT_TRUE(reused->RewriteRow(row++, views(c.after).data(), values, count, c.special));
    }
  }
  fresh->EndUpdate();
  reused->EndUpdate();

  ASSERT_EQ(reused->GetItemCount(), fresh->GetItemCount());
  for (int r = 0; r < fresh->GetItemCount(); ++r) {
    SCOPED_TRACE(r);
    ASSERT_EQ(reused->GetItemSpecial(r), fresh->GetItemSpecial(r));
    // Rows come in groups of five in the order of the table, so r % 5 finds the change behind a
    // row and r / 5 its round.
    const Change& c = changes[r % (sizeof changes / sizeof changes[0])];
    for (int col = 0; col < 6; ++col) {
      if (col < static_cast<int>(c.after.size())) {
        ASSERT_STREQ(reused->GetItemText(r, col), fresh->GetItemText(r, col)) << col;
        ASSERT_EQ(reused->GetItemDataStrict(r, col), fresh->GetItemDataStrict(r, col)) << col;
        ASSERT_EQ(reused->GetItemBitmap(r, col), fresh->GetItemBitmap(r, col)) << col;
      } else {
        // Past the count: the cell as it was.
        ASSERT_STREQ(reused->GetItemText(r, col), c.before[col]) << col;
        // The first fill gave column 5 the negated round, so row 9, the last of round 1, must
        // still hold -1.
        ASSERT_EQ(reused->GetItemDataStrict(r, col), -(r / 5)) << col;
      }
    }
  }
  EXPECT_EQ(reused->GetCurSel(), -1);
  EXPECT_EQ(reused->GetHoverRow(), -1);
  // The reused list was scrolled down before the batch, so agreeing with the fresh list means that
  // ReuseRows gave up the old position too.
  EXPECT_EQ(reused->GetScrollPos(), fresh->GetScrollPos());
  EXPECT_EQ(reused->GetScrollBar()->GetMaxRange(), fresh->GetScrollBar()->GetMaxRange());
  EXPECT_EQ(reused->GetScrollBar()->IsVisible(), fresh->GetScrollBar()->IsVisible());
  EXPECT_EQ(reused->GetScrollBar()->IsEnabled(), fresh->GetScrollBar()->IsEnabled());

  // A bad row or missing arrays change nothing.
  const std::string_view key[] = {"a", "", "", "", "k", ""};
  const int values[6] = {};
  EXPECT_FALSE(reused->RewriteRow(reused->GetItemCount(), key, values, 6, false));
  EXPECT_FALSE(reused->RewriteRow(-1, key, values, 6, false));
  EXPECT_FALSE(reused->RewriteRow(0, nullptr, values, 6, false));
  EXPECT_FALSE(reused->RewriteRow(0, key, nullptr, 6, false));
  EXPECT_FALSE(reused->RewriteRow(0, key, values, 4, false));  // the key column is past count
  // The refused calls carried "a" for this cell, so a write made before the arguments were checked
  // would show here.
  EXPECT_STREQ(reused->GetItemText(0, 0), "same");
}

TEST_F(ListCtrlTest, BadRowsAndColumnsChangeNothing) {
  ListCtrl* list = MakeList("", "<c sortable='1'/><c itemtype='1'/>");
  AddRows(list, {"a", "b"});
  list->SetItemImage(0, 1, 1);
  list->SetCurSel(1);
  // Puts the selection and the text and value of every cell into one string, so a single
  // comparison after each bad call covers the whole list.
  auto snapshot = [&] {
    std::string state = std::to_string(list->GetCurSel()) + "|";
    for (int row = 0; row < list->GetItemCount(); ++row) {
      for (int col = 0; col < list->GetColumnCount(); ++col) {
        state += std::string(list->GetItemText(row, col)) + ":" +
                 std::to_string(list->GetItemData(row, col)) + ";";
      }
    }
    return state;
  };
  const std::string before = snapshot();
  struct Case {
    const char* what;
    // The result is an int so that calls returning a bool, an index or a value fit the same table;
    // the bools are cast, and false becomes 0.
    std::function<int()> call;
    // What the call returns for a bad argument. GetItemData gives 0, which a real cell may hold
    // too, while GetItemDataStrict gives -1.
    int failure;
  };
  const Case cases[] = {
      {"SetItemText row", [&] { return int(list->SetItemText(2, 0, "x", 0)); }, 0},
      {"SetItemText col", [&] { return int(list->SetItemText(0, 2, "x", 0)); }, 0},
      {"SetItemText -1", [&] { return int(list->SetItemText(-1, 0, "x", 0)); }, 0},
      {"SetItemImage row", [&] { return int(list->SetItemImage(5, 1, 0)); }, 0},
      {"SetItemImage col", [&] { return int(list->SetItemImage(0, -1, 0)); }, 0},
      {"SetItemBitmap col", [&] { return int(list->SetItemBitmap(0, 9, nullptr)); }, 0},
      {"DeleteItem count", [&] { return list->DeleteItem(2); }, -1},
      {"DeleteItem -1", [&] { return list->DeleteItem(-1); }, -1},
      {"FindItem null", [&] { return list->FindItem(0, nullptr); }, -1},
      {"FindItem past", [&] { return list->FindItem(2, "a"); }, -1},
      {"GetItemData row", [&] { return list->GetItemData(2, 0); }, 0},
      {"GetItemDataStrict row", [&] { return list->GetItemDataStrict(-1, 0); }, -1},
      {"GetItemDataStrict col", [&] { return list->GetItemDataStrict(0, 2); }, -1},
      {"SetCurSel count", [&] { return list->SetCurSel(2); }, -1},
      {"SetCurSelAt count", [&] { return list->SetCurSelAt(7, nullptr); }, -1},
      {"SortByHeader -1", [&] { return list->SortByHeader(-1); }, -1},
      {"SortByHeader col", [&] { return list->SortByHeader(3); }, -1},
      {"ToggleCheck text col", [&] { return list->ToggleCheck(0); }, -1},
      {"ToggleCheck col", [&] { return list->ToggleCheck(4); }, -1},
      {"IsCheckCell row", [&] { return int(list->IsCheckCell(2, 1)); }, 0},
      {"SetHeaderHover col", [&] { return int(list->SetHeaderHover(6)); }, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.failure) << c.what;
    EXPECT_EQ(snapshot(), before) << c.what;
  }
  // A bad row has no cell to fall back on and gives null, unlike a bad column, so callers must
  // check the row before using the text as a string.
  EXPECT_EQ(list->GetItemText(2, 0), nullptr);
  EXPECT_STREQ(list->GetItemText(0, 7), "a");  // a bad column reads the key column
  // The value read is that of the key column in row 1, the row with key b.
  EXPECT_EQ(list->GetItemData(1, -3), 1);
  list->SortItems(1, true);  // an image column is not sortable here
  list->SortItems(5, false);
  int col = 0;
  // Set to the opposite of what is expected, so the check below proves that the call wrote it. An
  // unsorted list reports ascending.
  bool ascending = false;
  list->GetSortState(&col, &ascending);
  EXPECT_EQ(col, -1);  // nothing sorted
  EXPECT_TRUE(ascending);
  // Either result may be left out by passing null.
  list->GetSortState(nullptr, nullptr);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(ListCtrlTest, DeleteAndFind) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b", "a", "c"});
  EXPECT_EQ(list->FindItem(0, "a"), 0);
  // The search includes its starting row: from 0 it finds row 0, from 1 it goes on to row 2. A
  // negative start counts as 0, and case matters.
  EXPECT_EQ(list->FindItem(1, "a"), 2);
  EXPECT_EQ(list->FindItem(-4, "c"), 3);
  EXPECT_EQ(list->FindItem(0, "A"), -1);
  list->SetCurSel(3);
  EXPECT_EQ(list->DeleteItem(1), 1);
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"a", "a", "c"}));
  EXPECT_EQ(list->GetCurSel(), 3);  // other rows' indices are not followed
  list->SetCurSel(1);
  // Deleting the selected row clears the selection, unlike the deletion of another row above.
  EXPECT_EQ(list->DeleteItem(1), 1);
  EXPECT_EQ(list->GetCurSel(), -1);
}

TEST_F(ListCtrlTest, SelectionSignals) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b", "c"});
  ListSignalLog log;
  log.Attach(list);
  EXPECT_EQ(list->SetCurSel(1), 1);
  EXPECT_EQ(list->SetCurSel(1), 1);  // unchanged: nothing raised
  // An index past the last row is refused and keeps the selection, while the -7 further down
  // clears it and raises a signal.
  EXPECT_EQ(list->SetCurSel(3), -1);
  EXPECT_EQ(list->GetCurSel(), 1);
  POINT pt{70, 300};
  // Row 1 is selected already, and still both signals come, the select before the right click, so
  // a listener hears of every right click.
  EXPECT_EQ(list->SetCurSelAt(1, &pt), 1);  // always raises both
  EXPECT_EQ(list->SetCurSel(-7), -1);
  POINT distant{65535, 2};
  EXPECT_EQ(list->SetCurSelAt(-1, &distant), -1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"sel 1", "sel 1", "right 1 70,300", "sel -1",
                                                  "sel -1", "right -1 65535,2"}));
  POINT negative{-1, 0};
  // The point packs x into the low 16 bits and y into the high ones, so an x of -1 becomes 0xFFFF
  // and leaves y at 0. It cannot be told from an x of 65535.
  EXPECT_EQ(PackListPoint(&negative), 0xFFFFu);
  EXPECT_EQ(PackListPoint(nullptr), 0u);
}

TEST_F(ListCtrlTest, SignalConnectionsGoWithTheirTarget) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"a", "b"});
  // Held by pointer so that the test can destroy this log while the list and the second log live
  // on.
  auto first = std::make_unique<ListSignalLog>();
  ListSignalLog second;
  first->Attach(list);
  second.Attach(list);
  EXPECT_EQ(list->RightClicked.GetConnectionCount(), 2);
  POINT pt{1, 2};
  list->SetCurSelAt(0, &pt);
  EXPECT_EQ(first->events, second.events);
  first.reset();  // a destroyed target takes its connections with it
  EXPECT_EQ(list->RightClicked.GetConnectionCount(), 1);
  list->RightClicked.disconnect(&second);
  EXPECT_EQ(list->RightClicked.GetConnectionCount(), 0);
  list->SetCurSelAt(1, &pt);
  // Two events came from the first call and one from the second: the disconnect was made on
  // RightClicked alone, and the selection signal keeps its own connection.
  EXPECT_EQ(second.events.size(), 3u);  // the select still arrives, the right click not
}

TEST_F(ListCtrlTest, SortItemsAndResetSort) {
  ListCtrl* list = MakeMemberList();
  AddRows(list, {"b", "c", "a"});
  list->SetCurSel(0);
  // The second argument is the direction; false sorts descending.
  list->SortItems(0, false);
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(list->GetCurSel(), 0);  // the index stays, not the row
  int col = -1;
  bool ascending = true;
  list->GetSortState(&col, &ascending);
  EXPECT_EQ(col, 0);
  EXPECT_FALSE(ascending);
  list->SetHeaderHover(0);
  // Clears the sort state and the header's hover mark but leaves the rows as they are: the order
  // is still c, b, a at the end of the test.
  list->ResetSort();
  list->GetSortState(&col, &ascending);
  EXPECT_EQ(col, -1);
  EXPECT_FALSE(list->GetColumn(0)->headerHover);
  // An existing column that is not sortable gives 0, whereas an index outside the columns gives
  // -1.
  EXPECT_EQ(list->SortByHeader(2), 0);  // not sortable: nothing happens
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(ListCtrlTest, ItemHeightAndVisibleCount) {
  ListCtrl* list = MakeMemberList();
  EXPECT_EQ(list->GetItemHeight(), 20);
  const int header = list->GetHeaderHeight();
  EXPECT_EQ(list->GetVisibleCount(), (200 - header - 10) / 20);
  list->SetItemHeight(30);
  EXPECT_EQ(list->GetVisibleCount(), (200 - header - 10) / 30);
  // The scroll bar keeps a visible count of its own, which must follow each change of the row
  // height or its range would no longer match the rows shown.
  EXPECT_EQ(list->GetScrollBar()->GetVisibleCount(), list->GetVisibleCount());
  list->SetItemHeight(0);  // no zero row height: the font height instead
  EXPECT_EQ(list->GetItemHeight(), list->GetFont()->GetHeight());
  const RECT tiny{10, 10, 310, 20};
  // The window is 10 high, so 10 less the header and the margin of 10 is negative; the count must
  // stop at 0.
  list->SetWindowPos(&tiny);
  EXPECT_EQ(list->CalcVisibleCount(), 0);
}

TEST_F(ListCtrlTest, ScriptSizesAreCutToTheScriptCoordinateRange) {
  ListCtrl* list = MakeList("itemheight='2000000000'",
                            "<c caption='a' colwith='2147483647' sortable='1'/><c caption='b'/>");
  ASSERT_NE(list, nullptr);
  // The cap keeps later sums within an int: 2147483647 is the largest 32-bit value, and adding an
  // offset to it would overflow.
  EXPECT_EQ(list->GetItemHeight(), kMaxScriptCoordinate);
  EXPECT_EQ(list->GetColumn(0)->width, kMaxScriptCoordinate);
  EXPECT_EQ(list->GetVisibleCount(), 0);
  // The setter applies the same cap as the script, so code that sets the height cannot get past
  // the limit either.
  list->SetItemHeight(2147483647);
  EXPECT_EQ(list->GetItemHeight(), kMaxScriptCoordinate);
  // The first column runs to the body's right limit and takes header clicks there.
  RECT header{};
  ASSERT_TRUE(list->GetHeaderCellRect(0, &header));
  EXPECT_EQ(header.right, list->GetBodyRightLimit());
  EXPECT_FALSE(list->GetHeaderCellRect(1, &header));  // no room left for the second
  AddRows(list, {"b", "a"});
  // The right edge of a rectangle lies just outside it, so the last pixel that belongs to the
  // header is one to the left. The sorted keys show that the click reached column 0.
  Click(POINT{list->GetBodyRightLimit() - 1, (header.top + header.bottom) / 2});
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(list->GetShownRowCount(), 0);  // no row fits
  PixelAt(100, 100);  // drawn within the numbers too (the sanitizer build checks)
}
