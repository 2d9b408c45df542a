// ListCtrl: properties, rows and cells, selection, sorting, hit tests and the scroll bar. Input is
// in ListCtrlInput.cpp, drawing in ListCtrlDraw.cpp.
#include "widgets/ListCtrl.h"

#include <algorithm>
#include <cstring>

#include "widgets/ListSort.h"
#include "widgets/ScriptProps.h"
#include "widgets/SysScrollBar.h"
#include "widgets/WidgetMetrics.h"

using widgetmetrics::Inside;

namespace {

// Carries the scroll bar's position signal to a plain function, with the list as its first
// argument. Destroy deletes the object, so it has to be created with new, as the constructor does.
class ScrollConnection final : public BasicConnection1 {
 public:
  ScrollConnection(ListCtrl* list, void (*fn)(ListCtrl*, int))
      : BasicConnection1(list), m_list(list), m_fn(fn) {}
  void Destroy() override { delete this; }
  void Invoke(uint32_t pos) override { m_fn(m_list, static_cast<int>(pos)); }

 private:
  ListCtrl* m_list;
  void (*m_fn)(ListCtrl*, int);
};

// Accepts null, so columns without an image can be passed as they are. With no loader instance the
// call does nothing.
void FreeImage(IBitmap* bitmap) {
  if (bitmap == nullptr) return;
  if (CImageLoader* loader = CImageLoader::GetInstance()) loader->FreeImage(bitmap);
}

// A missing path, an empty path and a missing loader all give null. CellTarget takes a null image
// in an image column to mean that the cell has nothing to hit.
IBitmap* LoadImagePath(const char* path) {
  if (path == nullptr || *path == '\0') return nullptr;
  CImageLoader* loader = CImageLoader::GetInstance();
  return loader != nullptr ? loader->LoadImageA(path) : nullptr;
}

}  // namespace

// Puts y in the high 16 bits and x in the low 16: x = 5, y = 3 gives 0x00030005. The mask on x
// matters for negative values, since x = -1 would otherwise set all the high bits and wipe out y.
uint32_t PackListPoint(const POINT* pt) {
  if (pt == nullptr) return 0;
  return (static_cast<uint32_t>(pt->y) << 16) | (static_cast<uint32_t>(pt->x) & 0xFFFFu);
}

// The other methods use m_scrollBar without a null check, so it has to exist from here on. It
// starts hidden with an empty range. The heights taken from the font hold until LoadProperty or
// SetItemHeight sets others.
ListCtrl::ListCtrl(XWindow* parent) : XWindow(parent) {
  m_scrollBar = new XScrollBar(this);
  m_scrollBar->SetStyle(kScrollVertical);
  m_scrollBar->SetScrollRange(0, 0);
  m_scrollBar->SetScrollPos(0);
  m_scrollBar->SetSize(SysScrollBarSize());
  m_scrollBar->SetVisible(false);
  AddWindow(m_scrollBar);
  // The connection is registered under the list, the same key the destructor passes to disconnect.
  // The lambda captures nothing and so converts to the plain function pointer that
  // ScrollConnection stores.
  m_scrollBar->PosChanged.connect(
      new ScrollConnection(this, [](ListCtrl* list, int pos) { list->OnScrolled(pos); }));
  m_itemHeight = FontHeight();
  m_headerHeight = FontHeight() + 2;
}

ListCtrl::~ListCtrl() {
  // The connection holds a raw pointer to this list, so it is cut before anything else goes. A
  // later position change would otherwise call into a destroyed object.
  m_scrollBar->PosChanged.disconnect(this);
  FreeImage(m_headerImage);
  for (ListColumn& column : m_columns) FreeImage(column.image);
}

int ListCtrl::FontHeight() const { return widgetmetrics::FontHeightOf(this); }

// ---- properties ----

bool ListCtrl::LoadProperty(IResObject* res) {
  if (res == nullptr) return false;
  // Both heights have to be set before CalcVisibleCount runs below, because it subtracts the one
  // and divides by the other.
  m_headerHeight = FontHeight() + 2;
  const int itemHeight = ReadSizeProperty(res, "itemheight", 0);
  m_itemHeight = itemHeight > 0 ? itemHeight : FontHeight();

  ReadColorProperty(res, "sortforecolor", &m_colors.sortFore);
  ReadColorProperty(res, "headerhovingcolor", &m_colors.headerHover);
  ReadColorProperty(res, "itemboxcolor", &m_colors.itemBox);
  ReadColorProperty(res, "itemforcolor", &m_colors.itemFore);
  ReadColorProperty(res, "disableitemforcolor", &m_colors.disableItemFore);
  ReadColorProperty(res, "tipbgcolor", &m_colors.tipBg);
  ReadColorProperty(res, "tipboxcolor", &m_colors.tipBox);
  ReadColorProperty(res, "specItemforecolor", &m_colors.specItemFore);

  // Read before the columns, since LoadColumn compares each column's index with it. The value is
  // provisional: the end of this method replaces it when that column cannot hold the key.
  m_keyColumn = ReadIntProperty(res, "indexCol", 0);
  m_visibleCount = CalcVisibleCount();
  m_scrollBar->SetVisibleCount(m_visibleCount);

  const char* headerPath = res->GetPropertyString("headerimg");
  // Without a path the header image loaded earlier stays in use. With one, the old image is
  // released even if the new one then fails to load.
  if (headerPath != nullptr && *headerPath != '\0') {
    FreeImage(m_headerImage);
    m_headerImage = LoadImagePath(headerPath);
  }

  // Columns are made once; rows built for other columns would not fit them.
  DeleteAllItems();
  // The images are released while the columns still hold the pointers to them. The sort column is
  // dropped as well, because its index referred to the old columns.
  for (ListColumn& column : m_columns) FreeImage(column.image);
  m_columns.clear();
  m_sortColumn = -1;

  bool keyInvalid = false;
  int firstTextColumn = -1;
  const int count = res->GetChildCount();
  for (int i = 0; i < count; ++i) {
    IResObject* child = res->GetChild(i);
    // A null child makes no column, so later ones move up and the index passed on is the column
    // count, not i. With indexCol 1 and children text, null, text, the null falls on index 1 and
    // marks the key invalid; the third child becomes column 1, yet the key falls back to column 0.
    if (child == nullptr) {
      if (static_cast<int>(m_columns.size()) == m_keyColumn) keyInvalid = true;
      continue;
    }
    LoadColumn(child, static_cast<int>(m_columns.size()), &keyInvalid, &firstTextColumn);
  }
  std::vector<bool> bitmapColumns;
  for (const ListColumn& column : m_columns) {
    bitmapColumns.push_back(column.itemType == kListItemBitmap);
  }
  m_rows.Reset(bitmapColumns);
  if (!ValidColumn(m_keyColumn)) keyInvalid = true;
  // The key moves to the first column LoadColumn accepted for it. When there is none the load
  // fails, but the columns stay and the mask is still computed to match them.
  if (keyInvalid) {
    if (firstTextColumn < 0) {
      m_rowTextColumns = RowTextColumns();
      return false;
    }
    m_keyColumn = firstTextColumn;
  }
  // Has to follow the final choice of key column, because the mask includes that column and
  // InsertRow relies on it.
  m_rowTextColumns = RowTextColumns();
  InvalidRect();
  return true;
}

// Appends one column and reports back through the two pointers. *firstTextColumn is written once,
// so it keeps the lowest suitable index, and *keyInvalid is set but not cleared, so one bad
// finding lasts for the whole load.
void ListCtrl::LoadColumn(IResObject* child, int index, bool* keyInvalid, int* firstTextColumn) {
  ListColumn column;
  column.caption = ReadStringProperty(child, "caption");
  column.width = ReadSizeProperty(child, "colwith", 50);
  column.sortable = ReadIntProperty(child, "sortable", 0);
  column.itemType = ReadIntProperty(child, "itemtype", kListItemText);
  column.alignType = ReadIntProperty(child, "aligntype", kListAlignLeft);
  column.numeric = ReadIntProperty(child, "numeric", 0) != 0;
  switch (column.itemType) {
    case kListItemFourState:
    case kListItemFlag:
      if (index == m_keyColumn) *keyInvalid = true;
      column.image = LoadImagePath(child->GetPropertyString("itemImag"));
      break;
    case kListItemBitmap:
      if (index == m_keyColumn) *keyInvalid = true;
      // Overrides the script's "sortable", so SortItems and SortByHeader both leave bitmap columns
      // alone.
      column.sortable = 0;
      break;
    default:
      if (*firstTextColumn < 0) *firstTextColumn = index;
      break;
  }
  m_columns.push_back(std::move(column));
}

bool ListCtrl::InitParamList(long* values, int count) { return m_skin.Init(this, values, count); }

// ---- rows and cells ----

void ListCtrl::DeleteAllItems() {
  m_rows.Clear();
  m_curSel = m_hoverRow = m_hoverColumn = -1;
  // In a batch the scroll bar is left untouched until EndUpdate. Counts noted earlier in the batch
  // are dropped, since they describe rows that are gone; the reset flag takes their place.
  if (IsUpdating()) {
    m_pendingReset = true;
    m_pendingCount = m_pendingLeastCount = -1;
    return;
  }
  ResetScrollBar();
  InvalidRect();
}

void ListCtrl::ResetScrollBar() {
  m_scrollBar->SetScrollRange(0, 0);
  m_scrollBar->SetScrollPos(0);
  m_scrollBar->SetVisible(false);
  m_scrollBar->SetEnabled(false);
  m_scrollBar->Refresh();
}

void ListCtrl::RowsChanged() {
  // Inside a batch the repaint is skipped, as EndUpdate repaints once at the end.
  if (!IsUpdating()) InvalidRect();
}

void ListCtrl::EndUpdate() {
  // Batches nest, and just the outermost end applies the changes; a call without an open batch is
  // ignored. The reset comes before the ranges, because it would hide a bar they had just shown.
  if (m_updateDepth == 0 || --m_updateDepth > 0) return;
  if (m_pendingReset) ResetScrollBar();
  // A smaller range set on the way clamps the scroll position as it would have unbatched.
  if (m_pendingLeastCount >= 0 && m_pendingLeastCount < m_pendingCount) {
    ShowScrollRange(m_pendingLeastCount);
  }
  if (m_pendingCount >= 0) ShowScrollRange(m_pendingCount);
  m_pendingReset = false;
  m_pendingCount = m_pendingLeastCount = -1;
  InvalidRect();
}

int ListCtrl::GetItemCount() const { return m_rows.Count(); }

int ListCtrl::GetColumnCount() const { return static_cast<int>(m_columns.size()); }

bool ListCtrl::InsertItem(int index, const char* text, int value, bool special) {
  if (text == nullptr || !ValidColumn(m_keyColumn)) return false;
  // An index outside 0 to the row count appends the row, so -1 can be used to add at the end.
  const int row = index >= 0 && index <= GetItemCount() ? index : GetItemCount();
  if (!m_rows.Insert(row)) return false;
  m_rows.SetText(row, m_keyColumn, text, value);
  m_rows.SetSpecial(row, special);
  UpdateScrollBar();
  RowsChanged();
  return true;
}

// Builds a bit mask with one bit for each column that takes text from InsertRow. Columns text,
// flag, text with key 0 give bits 0 and 2, which is 5. It stops at 32 columns because a 32-bit
// value cannot be shifted further.
uint32_t ListCtrl::RowTextColumns() const {
  uint32_t columns = 0;
  for (int col = 0; col < GetColumnCount() && col < 32; ++col) {
    if (col == m_keyColumn || m_columns[col].itemType == kListItemText) columns |= 1u << col;
  }
  return columns;
}

bool ListCtrl::InsertRow(int index, const std::string_view* texts, const int* values, int count,
                         bool special) {
  if (texts == nullptr || values == nullptr || !ValidColumn(m_keyColumn)) return false;
  // The key cell's text is required, as in InsertItem. An empty view passes if its pointer is not
  // null.
  if (m_keyColumn >= count || texts[m_keyColumn].data() == nullptr) return false;
  // Only what SetItemText would take: text columns and the key column (RowTextColumns).
  enum : int { kMaskColumns = 32 };
  // Arrays longer than the column list are cut to it; shorter ones leave the last columns without
  // text.
  const int columns = std::min(count, GetColumnCount());
  const int row = index >= 0 && index <= GetItemCount() ? index : GetItemCount();
  if (!m_rows.InsertRow(row, texts, values, columns, m_rowTextColumns, special)) return false;
  // Columns past those of the mask, one by one (the key column is always among them or here).
  for (int col = kMaskColumns; col < columns; ++col) {
    if (col != m_keyColumn && m_columns[col].itemType != kListItemText) continue;
    if (texts[col].data() == nullptr) continue;
    // A string_view need not end in a null byte, so the text is copied before c_str is passed on.
    const std::string copy(texts[col].data(), texts[col].size());
    m_rows.SetText(row, col, copy.c_str(), values[col]);
  }
  UpdateScrollBar();
  RowsChanged();
  return true;
}

void ListCtrl::UpdateScrollBar() {
  const int count = GetItemCount();
  if (count <= m_visibleCount) return;
  if (IsUpdating()) {
    // Keeps the last count and the smallest one. With 10 visible rows, clearing a list and
    // inserting 20 rows notes 11 up to 20; EndUpdate then resets the bar and sets the range for
    // 11, then for 20.
    m_pendingCount = count;
    if (m_pendingLeastCount < 0 || count < m_pendingLeastCount) m_pendingLeastCount = count;
    return;
  }
  ShowScrollRange(count);
}

void ListCtrl::ShowScrollRange(int count) {
  if (!m_scrollBar->IsVisible()) m_scrollBar->SetVisible(true);
  m_scrollBar->SetEnabled(true);
  // The range is the number of rows that do not fit: 20 rows with 8 visible give 0 to 12, and
  // position 12 shows rows 12 to 19.
  m_scrollBar->SetScrollRange(0, count - m_visibleCount);
  m_scrollBar->Refresh();
}

bool ListCtrl::SetItemText(int row, int col, const char* text, int value) {
  if (!ValidRow(row) || !ValidColumn(col) || text == nullptr) return false;
  if (m_columns[col].itemType != kListItemText) return false;
  // The cell is replaced: only the key cell carries the row's mark.
  m_rows.SetText(row, col, text, value);
  if (col == m_keyColumn) m_rows.SetSpecial(row, false);
  RowsChanged();
  return true;
}

bool ListCtrl::SetItemBitmap(int row, int col, IBitmap* bitmap) {
  if (!ValidRow(row) || !ValidColumn(col)) return false;
  if (m_columns[col].itemType != kListItemBitmap) return false;
  m_rows.SetBitmap(row, col, bitmap);
  if (col == m_keyColumn) m_rows.SetSpecial(row, false);
  RowsChanged();
  return true;
}

bool ListCtrl::SetItemImage(int row, int col, int state) {
  if (!ValidRow(row) || !ValidColumn(col)) return false;
  const int type = m_columns[col].itemType;
  // A four-state cell takes 0 to 3 and a flag cell 0 or 1; the value selects the state to show.
  if (type == kListItemFourState && (state < 0 || state > 3)) return false;
  if (type == kListItemFlag && (state < 0 || state > 1)) return false;
  m_rows.SetValueOnly(row, col, state);
  if (col == m_keyColumn) m_rows.SetSpecial(row, false);
  RowsChanged();
  return true;
}

int ListCtrl::GetHeaderHeight() const { return m_headerHeight; }

// A height of 200 with a header of 14 and rows of 16 gives (200 - 14 - 10) / 16 = 11 rows. A
// window too small for its header gives 0 instead of a negative count, and the lower bound of 1
// prevents a division by zero.
int ListCtrl::CalcVisibleCount() const {
  const int count = (GetHeight() - m_headerHeight - 10) / std::max(1, m_itemHeight);
  return std::max(0, count);
}

int ListCtrl::DeleteItem(int row) {
  if (!ValidRow(row)) return -1;
  m_rows.Erase(row);
  if (row == m_curSel) m_curSel = -1;
  RowsChanged();
  return 1;
}

// Compares the key texts byte for byte, case included. Lengths are checked first, so a key that is
// merely the start of a longer text does not match. A negative startRow searches from the top.
int ListCtrl::FindItem(int startRow, const char* key) const {
  if (key == nullptr || !ValidColumn(m_keyColumn)) return -1;
  const size_t length = std::strlen(key);
  for (int row = std::max(0, startRow); row < GetItemCount(); ++row) {
    if (m_rows.TextLength(row, m_keyColumn) == length &&
        std::memcmp(m_rows.Text(row, m_keyColumn), key, length) == 0) {
      return row;
    }
  }
  return -1;
}

const char* ListCtrl::GetItemText(int row, int col) const {
  col = KeyColumnOr(col);
  if (!ValidRow(row) || !ValidColumn(col)) return nullptr;
  return m_rows.Text(row, col);
}

int ListCtrl::GetItemData(int row, int col) const {
  // The column is mapped before the range check; GetItemKey passes -1 here to get the key cell's
  // value.
  col = KeyColumnOr(col);
  if (!ValidRow(row) || !ValidColumn(col)) return 0;
  return m_rows.Value(row, col);
}

// Takes col as it is, without the key column mapping, and answers -1 for a bad cell where
// GetItemData answers 0. A stored value of -1 looks the same as a failure.
int ListCtrl::GetItemDataStrict(int row, int col) const {
  if (!ValidRow(row) || !ValidColumn(col)) return -1;
  return m_rows.Value(row, col);
}

bool ListCtrl::GetItemSpecial(int row) const {
  return ValidRow(row) && ValidColumn(m_keyColumn) && m_rows.Special(row);
}

IBitmap* ListCtrl::GetItemBitmap(int row, int col) const {
  if (!ValidRow(row) || !ValidColumn(col)) return nullptr;
  return m_rows.Bitmap(row, col);
}

bool ListCtrl::SetColumnNumeric(int col, bool numeric) {
  if (!ValidColumn(col)) return false;
  m_columns[col].numeric = numeric;
  return true;
}

const ListColumn* ListCtrl::GetColumn(int col) const {
  return ValidColumn(col) ? &m_columns[col] : nullptr;
}

// ---- selection ----

int ListCtrl::SetCurSel(int row) {
  if (row >= GetItemCount()) return -1;
  // Selecting the current row again sends no signal, unlike SetCurSelAt. A negative row clears the
  // selection, and listeners then receive -1 as 0xFFFFFFFF.
  if (row != m_curSel) {
    m_curSel = std::max(row, -1);
    InvalidRect();
    SelChanged(static_cast<uint32_t>(m_curSel));
  }
  return m_curSel;
}

int ListCtrl::SetCurSelAt(int row, POINT* pt) {
  if (row >= GetItemCount()) return -1;
  m_curSel = std::max(row, -1);
  InvalidRect();
  // The row is copied because a SelChanged handler may select another one. RightClicked and the
  // return value then still refer to the row that was clicked.
  const int selected = m_curSel;
  SelChanged(static_cast<uint32_t>(selected));
  RightClicked(static_cast<uint32_t>(selected), PackListPoint(pt));
  return selected;
}

int ListCtrl::GetCurSel() const { return m_curSel; }

// ---- sorting ----

void ListCtrl::GetSortState(int* col, bool* ascending) const {
  // Before the first sort m_sortColumn is -1, which is reported as column -1, ascending.
  const bool sorted = ValidColumn(m_sortColumn);
  if (col != nullptr) *col = sorted ? m_sortColumn : -1;
  if (ascending != nullptr) *ascending = sorted ? m_columns[m_sortColumn].ascending : true;
}

void ListCtrl::ClearHeaderHover() {
  for (ListColumn& column : m_columns) column.headerHover = false;
}

void ListCtrl::ResetSort() {
  ClearHeaderHover();
  m_sortColumn = -1;
  InvalidRect();
}

// The numeric flag is tested first, so a text column marked numeric is ordered by its cell values
// and not by its text. Other columns that are not text compare their states as unsigned values.
ListSortKind ListCtrl::SortKindOf(int col) const {
  const ListColumn& column = m_columns[col];
  if (column.numeric) return ListSortKind::kSignedValue;
  return column.itemType == kListItemText ? ListSortKind::kText : ListSortKind::kUnsignedValue;
}

void ListCtrl::SortRows(int col) { m_rows.Sort(col, SortKindOf(col), m_columns[col].ascending); }

void ListCtrl::SortItems(int col, bool ascending) {
  if (!ValidColumn(col) || m_columns[col].sortable == 0) return;
  ClearHeaderHover();
  // The direction is stored before sorting because SortRows reads it from the column.
  m_columns[col].ascending = ascending;
  m_sortColumn = col;
  SortRows(col);
  InvalidRect();
}

int ListCtrl::SortByHeader(int col) {
  if (!ValidColumn(col)) return -1;
  ListColumn& column = m_columns[col];
  if (column.sortable == 0) return 0;
  ClearHeaderHover();
  column.headerHover = true;
  // A second click on the same header reverses the order; a click on a different one starts
  // ascending, whatever direction that column had before.
  column.ascending = col == m_sortColumn ? !column.ascending : true;
  m_sortColumn = col;
  SortRows(col);
  InvalidRect();
  return 0;
}

// Lights at most one header, and just a sortable one; passing -1 clears them all. It repaints when
// some flag changed, so mouse moves within one header cost no redraw.
bool ListCtrl::SetHeaderHover(int col) {
  bool changed = false;
  for (int i = 0; i < GetColumnCount(); ++i) {
    const bool hover = i == col && m_columns[i].sortable != 0;
    if (m_columns[i].headerHover != hover) changed = true;
    m_columns[i].headerHover = hover;
  }
  if (changed) InvalidRect();
  return ValidColumn(col) && m_columns[col].sortable != 0;
}

// ---- item height and scrolling ----

void ListCtrl::SetItemHeight(int height) {
  // Zero or less returns to the font's height. The visible count depends on the row height, so it
  // is computed again and passed to the bar.
  m_itemHeight = height > 0 ? ClampScriptSize(height) : FontHeight();
  m_visibleCount = CalcVisibleCount();
  m_scrollBar->SetVisibleCount(m_visibleCount);
  InvalidRect();
}

int ListCtrl::GetItemHeight() const { return m_itemHeight; }

int ListCtrl::GetScrollPos() const { return m_scrollBar->GetScrollPos(); }

void ListCtrl::SetScrollPos(int pos) {
  m_scrollBar->SetScrollPos(pos);
  InvalidRect();
}

void ListCtrl::OnScrolled(int) { InvalidRect(); }

void ListCtrl::SetWindowPos(const RECT* rect) {
  if (rect == nullptr) return;
  // The base class goes first, because the bar's place and the visible count below are both taken
  // from the new window rectangle.
  XWindow::SetWindowPos(rect);
  const RECT& rc = GetWindowRect();
  const int size = m_scrollBar->GetSize();
  RECT bar{rc.right - 3 - size, rc.top + 3, rc.right - 3, rc.bottom - 3};
  if (bar.bottom < bar.top) bar.bottom = bar.top;
  m_scrollBar->SetWindowPos(&bar);
  m_visibleCount = CalcVisibleCount();
  m_scrollBar->SetVisibleCount(m_visibleCount);
}

// ---- geometry ----

RECT ListCtrl::GetContentRect() const {
  const RECT& rc = GetWindowRect();
  RECT content{rc.left + 4, rc.top + 3, rc.right - 3, rc.bottom - 3};
  if (m_scrollBar->IsVisible()) content.right -= m_scrollBar->GetWidth();
  return content;
}

// Cells stop 3 pixels short of a visible bar: with the window's right edge at 300 and a bar 16
// wide, the limit is 300 - 3 - 19 = 278.
int ListCtrl::GetBodyRightLimit() const {
  int limit = GetWindowRect().right - 3;
  if (m_scrollBar->IsVisible()) limit -= m_scrollBar->GetWidth() + 3;
  return limit;
}

RECT ListCtrl::GetHeaderStripRect() const {
  const RECT& rc = GetWindowRect();
  return RECT{rc.left, rc.top, GetBodyRightLimit(), GetContentRect().top + m_headerHeight};
}

// Places columns from left to right with a gap of 2 pixels and stops at the one that reaches the
// right limit, so the result can be shorter than m_columns. With the content starting at 104, a
// first column 50 wide spans 106 to 156 and the next starts at 158.
std::vector<ListCtrl::ColumnSpan> ListCtrl::LayoutColumns() const {
  std::vector<ColumnSpan> spans;
  spans.reserve(m_columns.size());
  const int limit = GetBodyRightLimit();
  int prevEnd = GetContentRect().left;
  for (const ListColumn& column : m_columns) {
    const int left = prevEnd + 2;
    const int right = std::min(left + column.width, limit);
    spans.push_back(ColumnSpan{left, right});
    prevEnd = right;
    if (right >= limit) break;
  }
  return spans;
}

bool ListCtrl::GetHeaderCellRect(int col, RECT* rect) const {
  if (rect == nullptr || !ValidColumn(col)) return false;
  const std::vector<ColumnSpan> spans = LayoutColumns();
  // A column past the limit has no span, and one whose gap crosses the limit has its right edge
  // left of its left edge. Neither has a rectangle.
  if (col >= static_cast<int>(spans.size()) || spans[col].right <= spans[col].left) return false;
  const int top = GetContentRect().top;
  *rect = RECT{spans[col].left, top, spans[col].right, top + m_headerHeight};
  return true;
}

int ListCtrl::GetRowsTop() const { return GetContentRect().top + m_headerHeight + 2; }

// Takes the smallest of three counts: the rows from the scroll position on, m_visibleCount, and
// the whole rows that fit below the header. Drawing places and hit tests that use it therefore
// agree on the last row.
int ListCtrl::GetShownRowCount() const {
  const int first = std::max(0, GetScrollPos());
  const int fit = (GetContentRect().bottom - GetRowsTop()) / std::max(1, m_itemHeight);
  return std::max(0, std::min({GetItemCount() - first, m_visibleCount, fit}));
}

bool ListCtrl::GetRowRect(int row, RECT* rect) const {
  if (rect == nullptr) return false;
  const int slot = row - std::max(0, GetScrollPos());
  if (!ValidRow(row) || slot < 0 || slot >= GetShownRowCount()) return false;
  const int top = GetRowsTop() + slot * m_itemHeight;
  *rect = RECT{GetContentRect().left, top, GetBodyRightLimit(), top + m_itemHeight};
  return true;
}

bool ListCtrl::GetCellRect(int row, int col, RECT* rect) const {
  RECT band;
  if (rect == nullptr || !ValidColumn(col) || !GetRowRect(row, &band)) return false;
  const std::vector<ColumnSpan> spans = LayoutColumns();
  if (col >= static_cast<int>(spans.size()) || spans[col].right <= spans[col].left) return false;
  *rect = RECT{spans[col].left, band.top, spans[col].right, band.bottom};
  return true;
}

// Narrows a column's span to the part that reacts to the mouse. Text cells keep the full span. A
// four-state image holds four pictures side by side, so one 64 wide gives 16 per picture and a
// target of 5 + 16 + 5 = 26 pixels, cut at the column's edge. Other column types have no target.
bool ListCtrl::CellTarget(int col, const ColumnSpan& span, ColumnSpan* target) const {
  const ListColumn& column = m_columns[col];
  int right = span.right;
  if (column.itemType == kListItemFourState || column.itemType == kListItemFlag) {
    if (column.image == nullptr) return false;
    // The image starts 5 pixels into the cell; the target keeps 5 pixels free around it.
    const int imageWidth = column.itemType == kListItemFourState ? column.image->GetWidth() / 4
                                                                 : column.image->GetWidth();
    right = std::min(right, span.left + 5 + imageWidth + 5);
  } else if (column.itemType != kListItemText) {
    return false;
  }
  if (right <= span.left) return false;
  *target = ColumnSpan{span.left, right};
  return true;
}

bool ListCtrl::GetCellTargetRect(int row, int col, RECT* rect) const {
  RECT band;
  if (rect == nullptr || !ValidColumn(col) || !GetRowRect(row, &band)) return false;
  const std::vector<ColumnSpan> spans = LayoutColumns();
  ColumnSpan target;
  if (col >= static_cast<int>(spans.size()) || !CellTarget(col, spans[col], &target)) return false;
  *rect = RECT{target.left, band.top, target.right, band.bottom};
  return true;
}

// ---- hit tests: the places above ----

int ListCtrl::HitTestItem(POINT* pt) const {
  if (pt == nullptr) return -1;
  const int offset = pt->y - GetRowsTop();
  // Tested before the division, which rounds toward zero: a point 3 pixels above the rows would
  // otherwise count as slot 0.
  if (offset < 0) return -1;
  // With rows from y = 40, a height of 16 and scroll position 5, a point at y = 75 is in slot 35 /
  // 16 = 2, which is row 7. The x coordinate plays no part.
  const int slot = offset / std::max(1, m_itemHeight);
  if (slot >= GetShownRowCount()) return -1;
  return std::max(0, GetScrollPos()) + slot;
}

int ListCtrl::HitTestCellColumn(POINT* pt) const {
  if (pt == nullptr) return -1;
  const RECT content = GetContentRect();
  if (pt->y < GetRowsTop() || pt->y >= content.bottom) return -1;
  const std::vector<ColumnSpan> spans = LayoutColumns();
  for (size_t i = 0; i < spans.size(); ++i) {
    ColumnSpan target;
    // Spans without a target are passed over, and a point in the gap between columns matches none,
    // so both end in -1.
    if (!CellTarget(static_cast<int>(i), spans[i], &target)) continue;
    if (pt->x >= target.left && pt->x < target.right) return static_cast<int>(i);
  }
  return -1;
}

int ListCtrl::HitTestHeader(POINT* pt) const {
  if (pt == nullptr) return -1;
  const int top = GetContentRect().top;
  if (pt->y < top || pt->y >= top + m_headerHeight) return -1;
  const std::vector<ColumnSpan> spans = LayoutColumns();
  for (size_t i = 0; i < spans.size(); ++i) {
    if (pt->x >= spans[i].left && pt->x < spans[i].right) return static_cast<int>(i);
  }
  return -1;
}

bool ListCtrl::IsInHeader(POINT* pt) const {
  return pt != nullptr && Inside(GetHeaderStripRect(), *pt);
}

// ---- XItemGeometry ----

int ListCtrl::GetItemCountOf(XItemKind kind) const {
  switch (kind) {
    case XItemKind::kRow:
      return GetItemCount();
    case XItemKind::kHeaderCell:
    case XItemKind::kCell:
      return GetColumnCount();
    default:
      return 0;
  }
}

// For cells this gives the range of rows shown, while GetItemCountOf gives the number of columns;
// a caller needs both to walk the cells.
void ListCtrl::GetShownItems(XItemKind kind, int* first, int* count) const {
  int shownFirst = 0;
  int shownCount = 0;
  switch (kind) {
    case XItemKind::kRow:
    case XItemKind::kCell:
      shownFirst = std::max(0, GetScrollPos());
      shownCount = GetShownRowCount();
      break;
    case XItemKind::kHeaderCell:
      shownCount = static_cast<int>(LayoutColumns().size());
      break;
    default:
      break;
  }
  if (first != nullptr) *first = shownFirst;
  if (count != nullptr) *count = shownCount;
}

// The meaning of index depends on kind: it is a row for rows and cells, but a column for header
// cells, which ignore the column argument.
bool ListCtrl::GetItemPlace(XItemKind kind, int index, int column, RECT* rect) const {
  switch (kind) {
    case XItemKind::kRow:
      return GetRowRect(index, rect);
    case XItemKind::kHeaderCell:
      return GetHeaderCellRect(index, rect);
    case XItemKind::kCell:
      return GetCellTargetRect(index, column, rect);
    default:
      return false;
  }
}

const char* ListCtrl::GetItemLabel(XItemKind kind, int index, int column) const {
  switch (kind) {
    case XItemKind::kRow:
    case XItemKind::kCell:
      return GetItemText(index, column);
    case XItemKind::kHeaderCell:
      return ValidColumn(index) ? m_columns[index].caption.c_str() : nullptr;
    default:
      return nullptr;
  }
}

int ListCtrl::GetItemKey(XItemKind kind, int index) const {
  if (kind != XItemKind::kRow || !ValidRow(index)) return -1;
  return GetItemData(index, -1);
}

int ListCtrl::GetSelectedItem(XItemKind kind) const {
  if (kind != XItemKind::kRow && kind != XItemKind::kCell) return -1;
  // The check keeps an index past the last row from being reported as a selection.
  return ValidRow(m_curSel) ? m_curSel : -1;
}

bool ListCtrl::IsCheckCell(int row, int col) const {
  if (!ValidRow(row) || !ValidColumn(col)) return false;
  if (m_columns[col].itemType != kListItemFourState) return false;
  const int value = m_rows.Value(row, col);
  // States 2 and 3 of a four-state column are not check boxes, so ToggleCheck leaves them alone.
  return value == 0 || value == 1;
}

int ListCtrl::ToggleCheck(int col) {
  // Works on the selected row. With no selection m_curSel is -1, which IsCheckCell rejects, so the
  // cell accesses below need no check of their own.
  if (!IsCheckCell(m_curSel, col)) return -1;
  m_rows.SetValue(m_curSel, col, m_rows.Value(m_curSel, col) == 0 ? 1 : 0);
  InvalidRect();
  return 0;
}

bool ListCtrl::IsOverScrollBar(POINT pt) const {
  // A hidden bar still has a rectangle, so visibility is tested first.
  return m_scrollBar->IsVisible() && Inside(m_scrollBar->GetWindowRect(), pt);
}

bool ListCtrl::IsVisibleRow(int row) const {
  const int first = GetScrollPos();
  // With scroll position 5 and 10 visible rows, rows 5 to 14 count, as far as they exist.
  return ValidRow(row) && row >= first && row < first + m_visibleCount;
}
