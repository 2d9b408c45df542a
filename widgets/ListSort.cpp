#include "widgets/ListSort.h"

#include <cstdint>
#include <cstring>
#include <utility>

namespace {

const ListCell kEmptyCell;

const ListCell& CellAt(const ListRow& row, int column) {
  return column >= 0 && column < static_cast<int>(row.size()) ? row[column] : kEmptyCell;
}

using Rows = std::vector<ListRow>;

void InsertionSort(Rows& rows, int lo, int hi, const ListRowLess& less) {
  for (int i = lo + 1; i < hi; ++i) {
    if (!less(rows[i], rows[i - 1])) continue;
    ListRow moving = std::move(rows[i]);
    int j = i;
    for (; j > lo && less(moving, rows[j - 1]); --j) rows[j] = std::move(rows[j - 1]);
    rows[j] = std::move(moving);
  }
}

void SiftDown(Rows& rows, int lo, int start, int count, const ListRowLess& less) {
  int root = start;
  for (;;) {
    int child = 2 * root + 1;
    if (child >= count) return;
    if (child + 1 < count && less(rows[lo + child], rows[lo + child + 1])) ++child;
    if (!less(rows[lo + root], rows[lo + child])) return;
    std::swap(rows[lo + root], rows[lo + child]);
    root = child;
  }
}

void HeapSort(Rows& rows, int lo, int hi, const ListRowLess& less) {
  const int count = hi - lo;
  for (int start = count / 2 - 1; start >= 0; --start) SiftDown(rows, lo, start, count, less);
  for (int end = count - 1; end > 0; --end) {
    std::swap(rows[lo], rows[lo + end]);
    SiftDown(rows, lo, 0, end, less);
  }
}

// Puts the median of rows a, b, c into rows[target].
void MedianToTarget(Rows& rows, int target, int a, int b, int c, const ListRowLess& less) {
  int median;
  if (less(rows[a], rows[b])) {
    if (less(rows[b], rows[c])) {
      median = b;
    } else if (less(rows[a], rows[c])) {
      median = c;
    } else {
      median = a;
    }
  } else if (less(rows[a], rows[c])) {
    median = a;
  } else if (less(rows[b], rows[c])) {
    median = c;
  } else {
    median = b;
  }
  if (median != target) std::swap(rows[target], rows[median]);
}

// Partitions [lo + 1, hi) around the pivot at rows[lo]; answers the start of the upper part.
// The median-of-three pivot guarantees a stopper on each side; the bounds are kept anyway.
int Partition(Rows& rows, int lo, int hi, const ListRowLess& less) {
  int left = lo + 1;
  int right = hi;
  for (;;) {
    while (left < hi && less(rows[left], rows[lo])) ++left;
    --right;
    while (right > lo && less(rows[lo], rows[right])) --right;
    if (left >= right) return left;
    std::swap(rows[left], rows[right]);
    ++left;
  }
}

void IntroSortLoop(Rows& rows, int lo, int hi, int depth, const ListRowLess& less) {
  while (hi - lo > kListInsertionSortLimit) {
    if (depth == 0) {
      HeapSort(rows, lo, hi, less);
      return;
    }
    --depth;
    MedianToTarget(rows, lo, lo + 1, lo + (hi - lo) / 2, hi - 1, less);
    const int cut = Partition(rows, lo, hi, less);
    IntroSortLoop(rows, cut, hi, depth, less);
    hi = cut;
  }
  // Short ranges are left for the final insertion sort.
}

int FloorLog2(int n) {
  int log = 0;
  while (n > 1) {
    n >>= 1;
    ++log;
  }
  return log;
}

}  // namespace

int CompareListText(const std::string& a, const std::string& b) {
  const size_t shorter = a.size() < b.size() ? a.size() : b.size();
  const int bytes = shorter == 0 ? 0 : std::memcmp(a.data(), b.data(), shorter);  // unsigned bytes
  if (bytes != 0) return bytes < 0 ? -1 : 1;
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool ListRowLess::operator()(const ListRow& a, const ListRow& b) const {
  const ListCell& x = CellAt(m_ascending ? a : b, m_column);
  const ListCell& y = CellAt(m_ascending ? b : a, m_column);
  if (m_itemType == kListItemText) return CompareListText(x.text, y.text) < 0;
  return static_cast<uint32_t>(x.value) < static_cast<uint32_t>(y.value);
}

void IntroSortRows(std::vector<ListRow>& rows, const ListRowLess& less) {
  const int count = static_cast<int>(rows.size());
  if (count < 2) return;
  IntroSortLoop(rows, 0, count, 2 * FloorLog2(count), less);
  InsertionSort(rows, 0, count, less);
}
