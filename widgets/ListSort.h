// The list control's row sort: an unstable introsort (quicksort with median-of-three pivots, heap
// sort past a depth of 2 * log2(n), insertion sort for short ranges) and its comparison.
#pragma once

#include <vector>

#include "widgets/ListCtrl.h"

// Text cells: bytes compared as unsigned over the shorter length; a prefix sorts first.
int CompareListText(const std::string& a, const std::string& b);

// Strict "a sorts before b" for one column: text columns by CompareListText, all other types by
// the cell values as unsigned 32-bit numbers; descending reverses.
class ListRowLess {
 public:
  ListRowLess(int column, int itemType, bool ascending)
      : m_column(column), m_itemType(itemType), m_ascending(ascending) {}
  bool operator()(const ListRow& a, const ListRow& b) const;

 private:
  int m_column;
  int m_itemType;
  bool m_ascending;
};

// Ranges of at most this many rows are finished by insertion sort.
constexpr int kListInsertionSortLimit = 16;

// Sorts rows in place with the introsort described above.
void IntroSortRows(std::vector<ListRow>& rows, const ListRowLess& less);
