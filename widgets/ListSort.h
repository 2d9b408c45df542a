// The list control's row sorts, over small sort entries (one per row): text columns with an
// unstable introsort (quicksort with median-of-three pivots, heap sort past a depth of
// 2 * log2(n), insertion sort for short ranges); value columns, whose keys are plain 32-bit
// numbers, with a radix sort (stable: equal values keep their order). Equal cells end in no
// order the list promises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// How a column compares its cells.
enum class ListSortKind : uint8_t {
  kText,           // texts, bytes as unsigned, a prefix first (CompareListText)
  kUnsignedValue,  // the cells' values as unsigned 32-bit numbers (image columns)
  kSignedValue,    // the cells' values as signed 32-bit numbers (columns marked numeric)
};

// Text cells: bytes compared as unsigned over the shorter length; a prefix sorts first.
int CompareListText(const char* a, size_t aLength, const char* b, size_t bLength);

// One row to sort: its key and the row's place in the list's storage. Value columns order by the
// key alone (the value mapped so that unsigned order of the key is the column's order); text
// columns by the key (the text's first eight bytes, big-endian, zero padded) and, when two keys
// are equal, by the whole texts.
struct ListSortEntry {
  uint64_t key;
  uint32_t slot;
};

uint64_t ListTextKey(const char* text, size_t length);
uint64_t ListValueKey(int32_t value, ListSortKind kind);

// Sorts count entries, each a 32-bit key in its high half and anything in its low half, by their
// keys in ascending order; equal keys keep their order. Eight bits a pass, least significant
// first; a pass where every key has the same byte is skipped. scratch is the room it works in.
void RadixSortByHighHalf(uint64_t* entries, int count, std::vector<uint64_t>& scratch);

// Ranges of at most this many entries are finished by insertion sort.
constexpr int kListInsertionSortLimit = 16;

namespace listsort {

template <class T, class Less>
void InsertionSort(T* items, int lo, int hi, const Less& less) {
  for (int i = lo + 1; i < hi; ++i) {
    if (!less(items[i], items[i - 1])) continue;
    T moving = std::move(items[i]);
    int j = i;
    for (; j > lo && less(moving, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
    items[j] = std::move(moving);
  }
}

template <class T, class Less>
void SiftDown(T* items, int lo, int start, int count, const Less& less) {
  int root = start;
  for (;;) {
    int child = 2 * root + 1;
    if (child >= count) return;
    if (child + 1 < count && less(items[lo + child], items[lo + child + 1])) ++child;
    if (!less(items[lo + root], items[lo + child])) return;
    std::swap(items[lo + root], items[lo + child]);
    root = child;
  }
}

template <class T, class Less>
void HeapSort(T* items, int lo, int hi, const Less& less) {
  const int count = hi - lo;
  for (int start = count / 2 - 1; start >= 0; --start) SiftDown(items, lo, start, count, less);
  for (int end = count - 1; end > 0; --end) {
    std::swap(items[lo], items[lo + end]);
    SiftDown(items, lo, 0, end, less);
  }
}

// Puts the median of items a, b, c into items[target].
template <class T, class Less>
void MedianToTarget(T* items, int target, int a, int b, int c, const Less& less) {
  int median;
  if (less(items[a], items[b])) {
    if (less(items[b], items[c])) {
      median = b;
    } else if (less(items[a], items[c])) {
      median = c;
    } else {
      median = a;
    }
  } else if (less(items[a], items[c])) {
    median = a;
  } else if (less(items[b], items[c])) {
    median = c;
  } else {
    median = b;
  }
  if (median != target) std::swap(items[target], items[median]);
}

// Partitions [lo + 1, hi) around the pivot at items[lo]; answers the start of the upper part.
// The median-of-three pivot guarantees a stopper on each side; the bounds are kept anyway.
template <class T, class Less>
int Partition(T* items, int lo, int hi, const Less& less) {
  int left = lo + 1;
  int right = hi;
  for (;;) {
    while (left < hi && less(items[left], items[lo])) ++left;
    --right;
    while (right > lo && less(items[lo], items[right])) --right;
    if (left >= right) return left;
    std::swap(items[left], items[right]);
    ++left;
  }
}

template <class T, class Less>
void IntroSortLoop(T* items, int lo, int hi, int depth, const Less& less) {
  while (hi - lo > kListInsertionSortLimit) {
    if (depth == 0) {
      HeapSort(items, lo, hi, less);
      return;
    }
    --depth;
    MedianToTarget(items, lo, lo + 1, lo + (hi - lo) / 2, hi - 1, less);
    const int cut = Partition(items, lo, hi, less);
    IntroSortLoop(items, cut, hi, depth, less);
    hi = cut;
  }
  // Short ranges are left for the final insertion sort.
}

inline int FloorLog2(int n) {
  int log = 0;
  while (n > 1) {
    n >>= 1;
    ++log;
  }
  return log;
}

}  // namespace listsort

// Sorts count items in place with the introsort described above; less is a strict weak order.
template <class T, class Less>
void IntroSort(T* items, int count, const Less& less) {
  if (items == nullptr || count < 2) return;
  listsort::IntroSortLoop(items, 0, count, 2 * listsort::FloorLog2(count), less);
  listsort::InsertionSort(items, 0, count, less);
}
