// ListCtrl: the rows and their cells (inserting, changing, reading, finding and deleting them), the
// check cells, the current selection, and the batching of row changes with the scroll range that
// the row count gives.
#include <algorithm>
#include <cstring>
#include <string>

#include "widgets/ListCtrl.h"

// ---- rows and cells ----

void ListCtrl::DeleteAllItems() {
  m_rows.Clear();
  m_curSel = m_hoverRow = m_hoverColumn = -1;
  if (IsUpdating()) {
    m_pendingReset = true;
    m_pendingCount = m_pendingLeastCount = -1;
    return;
  }
  ResetScrollBar();
  InvalidRect();
}

int ListCtrl::GetItemCount() const { return m_rows.Count(); }

int ListCtrl::GetColumnCount() const { return static_cast<int>(m_columns.size()); }

bool ListCtrl::InsertItem(int index, const char* text, int value, bool special) {
  if (text == nullptr || !ValidColumn(m_keyColumn)) return false;
  const int row = index >= 0 && index <= GetItemCount() ? index : GetItemCount();
  if (!m_rows.Insert(row)) return false;
  m_rows.SetText(row, m_keyColumn, text, value);
  m_rows.SetSpecial(row, special);
  UpdateScrollBar();
  RowsChanged();
  return true;
}

uint32_t ListCtrl::RowTextColumns() const {
  uint32_t columns = 0;
  for (int col = 0; col < GetColumnCount() && col < kRowMaskColumns; ++col) {
    if (col == m_keyColumn || m_columns[col].itemType == kListItemText) columns |= 1u << col;
  }
  return columns;
}

void ListCtrl::SetTextsPastMask(int row, const std::string_view* texts, const int* values,
                                int columns) {
  // Columns past those of the mask, one by one (the key column is always among them or here).
  for (int col = kRowMaskColumns; col < columns; ++col) {
    if (col != m_keyColumn && m_columns[col].itemType != kListItemText) continue;
    if (texts[col].data() == nullptr) continue;
    m_rows.SetText(row, col, texts[col].data(), texts[col].size(), values[col]);
  }
}

bool ListCtrl::InsertRow(int index, const std::string_view* texts, const int* values, int count,
                         bool special) {
  if (texts == nullptr || values == nullptr || !ValidColumn(m_keyColumn)) return false;
  if (m_keyColumn >= count || texts[m_keyColumn].data() == nullptr) return false;
  // Only what SetItemText would take: text columns and the key column (RowTextColumns).
  const int columns = std::min(count, GetColumnCount());
  const int row = index >= 0 && index <= GetItemCount() ? index : GetItemCount();
  if (!m_rows.InsertRow(row, texts, values, columns, m_rowTextColumns, special)) return false;
  SetTextsPastMask(row, texts, values, columns);
  UpdateScrollBar();
  RowsChanged();
  return true;
}

void ListCtrl::ReuseRows() {
  const int count = GetItemCount();
  m_curSel = m_hoverRow = m_hoverColumn = -1;
  if (IsUpdating()) {
    m_pendingReset = true;
    m_pendingCount = m_pendingLeastCount = -1;
    // The inserts would have noted every count past the visible rows, the least one first.
    if (count > m_visibleCount) {
      m_pendingLeastCount = m_visibleCount + 1;
      m_pendingCount = count;
    }
    return;
  }
  ResetScrollBar();
  if (count > m_visibleCount) ShowScrollRange(count);
  InvalidRect();
}

bool ListCtrl::RewriteRow(int row, const std::string_view* texts, const int* values, int count,
                          bool special) {
  if (texts == nullptr || values == nullptr || !ValidColumn(m_keyColumn)) return false;
  if (m_keyColumn >= count || texts[m_keyColumn].data() == nullptr || !ValidRow(row)) return false;
  const int columns = std::min(count, GetColumnCount());
  m_rows.RewriteRow(row, texts, values, columns, m_rowTextColumns, special);
  SetTextsPastMask(row, texts, values, columns);
  RowsChanged();
  return true;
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
  if (!ValidRow(row) || !ImageStateFits(col, state)) return false;
  m_rows.SetValueOnly(row, col, state);
  if (col == m_keyColumn) m_rows.SetSpecial(row, false);
  RowsChanged();
  return true;
}

bool ListCtrl::SetItemImages(int row, int first, const int* states, int count) {
  if (!ValidRow(row) || states == nullptr) return false;
  // The run's cells that take their states at once; one refused is left as it is, as
  // SetItemImage leaves it.
  bool all = true;
  bool changed = false;
  for (int i = 0; i < count;) {
    int end = i;
    while (end < count && ImageStateFits(first + end, states[end])) ++end;
    if (end > i) {
      m_rows.SetValuesOnly(row, first + i, states + i, end - i);
      if (m_keyColumn >= first + i && m_keyColumn < first + end) m_rows.SetSpecial(row, false);
      changed = true;
    }
    if (end < count) all = false;
    i = end + 1;
  }
  if (changed) RowsChanged();
  return all;
}

bool ListCtrl::ImageStateFits(int col, int state) const {
  if (!ValidColumn(col)) return false;
  const int type = m_columns[col].itemType;
  if (type == kListItemFourState && (state < 0 || state > 3)) return false;
  if (type == kListItemFlag && (state < 0 || state > 1)) return false;
  return true;
}

int ListCtrl::DeleteItem(int row) {
  if (!ValidRow(row)) return -1;
  m_rows.Erase(row);
  if (row == m_curSel) m_curSel = -1;
  RowsChanged();
  return 1;
}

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
  char* buffer = m_formattedTexts[m_nextFormatted];
  size_t length = 0;
  const char* text = CellText(row, col, buffer, kFormattedTextSize, &length);
  if (text == buffer) m_nextFormatted = (m_nextFormatted + 1) % kFormattedTexts;
  return text;
}

const char* ListCtrl::CellText(int row, int col, char* buffer, size_t size, size_t* length) const {
  *length = m_rows.TextLength(row, col);
  const ListCellFormat format = m_columns[col].format;
  if (format == nullptr || *length != 0) return m_rows.Text(row, col);
  *length = format(buffer, size, m_rows.Value(row, col));
  return buffer;
}

int ListCtrl::GetItemData(int row, int col) const {
  col = KeyColumnOr(col);
  if (!ValidRow(row) || !ValidColumn(col)) return 0;
  return m_rows.Value(row, col);
}

int ListCtrl::GetRowData(int row, int first, int count, int* values) const {
  if (!ValidRow(row) || !ValidColumn(first) || values == nullptr) return 0;
  const int read = std::max(std::min(count, GetColumnCount() - first), 0);
  if (read > 0) m_rows.Values(row, first, read, values);
  return read;
}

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

// ---- check cells ----

bool ListCtrl::IsCheckCell(int row, int col) const {
  if (!ValidRow(row) || !ValidColumn(col)) return false;
  if (m_columns[col].itemType != kListItemFourState) return false;
  const int value = m_rows.Value(row, col);
  return value == 0 || value == 1;
}

int ListCtrl::ToggleCheck(int col) {
  if (!IsCheckCell(m_curSel, col)) return -1;
  m_rows.SetValue(m_curSel, col, m_rows.Value(m_curSel, col) == 0 ? 1 : 0);
  InvalidRect();
  return 0;
}

// ---- batching, and the scroll range the row count gives ----

void ListCtrl::ResetScrollBar() {
  m_scrollBar->SetScrollRange(0, 0);
  m_scrollBar->SetScrollPos(0);
  m_scrollBar->SetVisible(false);
  m_scrollBar->SetEnabled(false);
  m_scrollBar->Refresh();
}

void ListCtrl::RowsChanged() {
  if (!IsUpdating()) InvalidRect();
}

void ListCtrl::EndUpdate() {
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

void ListCtrl::UpdateScrollBar() {
  const int count = GetItemCount();
  if (count <= m_visibleCount) return;
  if (IsUpdating()) {
    m_pendingCount = count;
    if (m_pendingLeastCount < 0 || count < m_pendingLeastCount) m_pendingLeastCount = count;
    return;
  }
  ShowScrollRange(count);
}

void ListCtrl::ShowScrollRange(int count) {
  if (!m_scrollBar->IsVisible()) m_scrollBar->SetVisible(true);
  m_scrollBar->SetEnabled(true);
  m_scrollBar->SetScrollRange(0, count - m_visibleCount);
  m_scrollBar->Refresh();
}

// ---- selection ----

uint32_t PackListPoint(const POINT* pt) {
  if (pt == nullptr) return 0;
  return (static_cast<uint32_t>(pt->y) << 16) | (static_cast<uint32_t>(pt->x) & 0xFFFFu);
}

int ListCtrl::SetCurSel(int row) {
  if (row >= GetItemCount()) return -1;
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
  const int selected = m_curSel;
  SelChanged(static_cast<uint32_t>(selected));
  RightClicked(static_cast<uint32_t>(selected), PackListPoint(pt));
  return selected;
}

int ListCtrl::GetCurSel() const { return m_curSel; }
