// ListCtrl: the layout — header and item heights, the rows that fit, scrolling and the window's
// place, the geometry of columns, rows and cells (ListCtrl.h describes it), the hit tests on it
// and the places published through XItemGeometry.
#include <algorithm>
#include <vector>

#include "widgets/ListCtrl.h"
#include "widgets/ScriptProps.h"
#include "widgets/WidgetMetrics.h"

using widgetmetrics::Inside;

// ---- heights, scrolling and the window's place ----

int ListCtrl::GetHeaderHeight() const { return m_headerHeight; }

// Rows that fit below the header, after 10 pixels are taken off for margins. With a height of 200,
// a header of 20 and items of 16 this is 170 / 16 = 10; a part row is not counted. A window too
// small for the header gives 0, and an item height of 0 is divided as 1.
int ListCtrl::CalcVisibleCount() const {
  const int count = (GetHeight() - m_headerHeight - 10) / std::max(1, m_itemHeight);
  return std::max(0, count);
}

// A height of 0 or less falls back to the font height. The visible count depends on the item
// height, so it is worked out again and passed on to the scroll bar before the repaint.
void ListCtrl::SetItemHeight(int height) {
  m_itemHeight = height > 0 ? ClampScriptSize(height) : FontHeight();
  m_visibleCount = CalcVisibleCount();
  m_scrollBar->SetVisibleCount(m_visibleCount);
  InvalidRect();
}

int ListCtrl::GetItemHeight() const { return m_itemHeight; }

// Passed on as the scroll bar gives it; the row geometry raises a negative position to 0 itself.
int ListCtrl::GetScrollPos() const { return m_scrollBar->GetScrollPos(); }

void ListCtrl::SetScrollPos(int pos) {
  m_scrollBar->SetScrollPos(pos);
  InvalidRect();
}

void ListCtrl::OnScrolled(int) { InvalidRect(); }

void ListCtrl::SetWindowPos(const RECT* rect) {
  if (rect == nullptr) return;
  // The base class goes first: the bar's place and the visible count below are read from the new
  // window rectangle.
  XWindow::SetWindowPos(rect);
  const RECT& rc = GetWindowRect();
  const int size = m_scrollBar->GetSize();
  RECT bar{rc.right - 3 - size, rc.top + 3, rc.right - 3, rc.bottom - 3};
  // A window less than 6 pixels high would turn the bar upside down; it gets zero height instead.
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

// Right edge for columns and rows. With a visible bar it lies 3 pixels left of the content's right
// edge: for a window ending at 200 and a bar 12 wide, the content ends at 185 and the body at 182.
// Without a bar both end at 197.
int ListCtrl::GetBodyRightLimit() const {
  int limit = GetWindowRect().right - 3;
  if (m_scrollBar->IsVisible()) limit -= m_scrollBar->GetWidth() + 3;
  return limit;
}

RECT ListCtrl::GetHeaderStripRect() const {
  const RECT& rc = GetWindowRect();
  return RECT{rc.left, rc.top, GetBodyRightLimit(), GetContentRect().top + m_headerHeight};
}

// Span i belongs to column i, but the list may be shorter than m_columns, because it stops at the
// first column that reaches the limit. With content from 4, a limit of 100 and widths 50, 60 and
// 40, the spans are 6..56 and 58..100, and the third column gets none.
std::vector<ListCtrl::ColumnSpan> ListCtrl::LayoutColumns() const {
  std::vector<ColumnSpan> spans;
  spans.reserve(m_columns.size());
  const int limit = GetBodyRightLimit();
  int prevEnd = GetContentRect().left;
  for (const ListColumn& column : m_columns) {
    const int left = prevEnd + 2;
    // The last span can be empty or reversed: if the previous column ends at 99 and the limit is
    // 100, left is 101 and right 100. Callers therefore test right <= left.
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
  if (col >= static_cast<int>(spans.size()) || spans[col].right <= spans[col].left) return false;
  const int top = GetContentRect().top;
  *rect = RECT{spans[col].left, top, spans[col].right, top + m_headerHeight};
  return true;
}

int ListCtrl::GetRowsTop() const { return GetContentRect().top + m_headerHeight + 2; }

// The smallest of three limits: rows left from the scroll position, the visible count, and whole
// rows that fit in pixels. A position past the last row makes the first one negative, which ends
// as 0.
int ListCtrl::GetShownRowCount() const {
  const int first = std::max(0, GetScrollPos());
  const int fit = (GetContentRect().bottom - GetRowsTop()) / std::max(1, m_itemHeight);
  return std::max(0, std::min({GetItemCount() - first, m_visibleCount, fit}));
}

bool ListCtrl::GetRowRect(int row, RECT* rect) const {
  if (rect == nullptr) return false;
  // Place on screen counted from the first shown row: scrolled to 5, row 7 has slot 2 and starts
  // two item heights below the rows' top.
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

// The part of a cell that answers to the mouse. Text cells use the whole span, image cells only
// the image and its margin, and other types have none. The caller must pass a valid col.
bool ListCtrl::CellTarget(int col, const ColumnSpan& span, ColumnSpan* target) const {
  const ListColumn& column = m_columns[col];
  int right = span.right;
  if (column.itemType == kListItemFourState || column.itemType == kListItemFlag) {
    if (column.image == nullptr) return false;
    // The image starts 5 pixels into the cell; the target keeps 5 pixels free around it.
    const int imageWidth = column.itemType == kListItemFourState ? column.image->GetWidth() / 4
                                                                 : column.image->GetWidth();
    // A four-state image 64 wide has frames of 16, so the target is 5 + 16 + 5 = 26 pixels wide,
    // or less if the cell is narrower.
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
  // Tested before the division, which rounds toward zero: an offset of -5 would otherwise give
  // slot 0 and hit the first row.
  if (offset < 0) return -1;
  const int slot = offset / std::max(1, m_itemHeight);
  if (slot >= GetShownRowCount()) return -1;
  return std::max(0, GetScrollPos()) + slot;
}

int ListCtrl::HitTestCellColumn(POINT* pt) const {
  if (pt == nullptr) return -1;
  const RECT content = GetContentRect();
  // Checks the rows' area only, not that a row lies under the point; HitTestItem answers that.
  if (pt->y < GetRowsTop() || pt->y >= content.bottom) return -1;
  const std::vector<ColumnSpan> spans = LayoutColumns();
  for (size_t i = 0; i < spans.size(); ++i) {
    ColumnSpan target;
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
    // The right edge is exclusive, and the 2 pixel gaps between columns hit nothing.
    if (pt->x >= spans[i].left && pt->x < spans[i].right) return static_cast<int>(i);
  }
  return -1;
}

bool ListCtrl::IsInHeader(POINT* pt) const {
  // The strip starts at the window's corner and includes the gaps, so a point can be in the header
  // while HitTestHeader returns -1.
  return pt != nullptr && Inside(GetHeaderStripRect(), *pt);
}

bool ListCtrl::IsOverScrollBar(POINT pt) const {
  return m_scrollBar->IsVisible() && Inside(m_scrollBar->GetWindowRect(), pt);
}

bool ListCtrl::IsVisibleRow(int row) const {
  const int first = GetScrollPos();
  return ValidRow(row) && row >= first && row < first + m_visibleCount;
}

// ---- XItemGeometry ----

int ListCtrl::GetItemCountOf(XItemKind kind) const {
  switch (kind) {
    case XItemKind::kRow:
      return GetItemCount();
    case XItemKind::kHeaderCell:
    case XItemKind::kCell:
      // For cells this is the number of columns, while GetShownItems gives a range of rows for the
      // same kind.
      return GetColumnCount();
    default:
      return 0;
  }
}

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
      // May count a last span without width, for which GetHeaderCellRect returns false.
      shownCount = static_cast<int>(LayoutColumns().size());
      break;
    default:
      break;
  }
  if (first != nullptr) *first = shownFirst;
  if (count != nullptr) *count = shownCount;
}

bool ListCtrl::GetItemPlace(XItemKind kind, int index, int column, RECT* rect) const {
  switch (kind) {
    case XItemKind::kRow:
      return GetRowRect(index, rect);
    case XItemKind::kHeaderCell:
      // For header cells the index is the column, and the column argument is not used.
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
  // The selection is kept per row, so cells report the selected row too; an index that is no
  // longer a valid row gives -1.
  return ValidRow(m_curSel) ? m_curSel : -1;
}
