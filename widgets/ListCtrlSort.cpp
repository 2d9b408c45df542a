// ListCtrl: the sort state, sorting by a column or a header click, and the header hover marks of
// the sortable columns. The rows are ordered by ListRows::Sort (ListSort.h).
#include "widgets/ListCtrl.h"
#include "widgets/ListSort.h"

bool ListCtrl::SetColumnNumeric(int col, bool numeric) {
  if (!ValidColumn(col)) return false;
  m_columns[col].numeric = numeric;
  return true;
}

bool ListCtrl::SetColumnFormat(int col, ListCellFormat format) {
  if (!ValidColumn(col) || col == m_keyColumn) return false;
  if (m_columns[col].itemType != kListItemText) return false;
  m_columns[col].format = format;
  return true;
}

void ListCtrl::GetSortState(int* col, bool* ascending) const {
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

ListSortKind ListCtrl::SortKindOf(int col) const {
  const ListColumn& column = m_columns[col];
  if (column.numeric) return ListSortKind::kSignedValue;
  return column.itemType == kListItemText ? ListSortKind::kText : ListSortKind::kUnsignedValue;
}

void ListCtrl::SortRows(int col) { m_rows.Sort(col, SortKindOf(col), m_columns[col].ascending); }

void ListCtrl::SortItems(int col, bool ascending) {
  if (!ValidColumn(col) || m_columns[col].sortable == 0) return;
  ClearHeaderHover();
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
  column.ascending = col == m_sortColumn ? !column.ascending : true;
  m_sortColumn = col;
  SortRows(col);
  InvalidRect();
  return 0;
}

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
