/*
 * Maps list cells to unsigned keys whose numeric order is the column's order, and sorts packed
 * 64-bit entries by such keys. A text key can tie for different texts, so CompareListText has to
 * settle equal keys, while a value key fits in 32 bits and can sit in the high half that
 * RadixSortByHighHalf reads.
 */
#include "widgets/ListSort.h"

#include <cstring>

int CompareListText(const char* a, size_t aLength, const char* b, size_t bLength) {
  const size_t shorter = aLength < bLength ? aLength : bLength;
  const int bytes = shorter == 0 ? 0 : std::memcmp(a, b, shorter);  // unsigned bytes
  if (bytes != 0) return bytes < 0 ? -1 : 1;
  if (aLength == bLength) return 0;
  return aLength < bLength ? -1 : 1;
}

uint64_t ListTextKey(const char* text, size_t length) {
  uint64_t key = 0;
  // "ab" gives 0x6162000000000000. Zero padding puts a prefix at or before its longer text, never
  // after it.
  const size_t n = length < 8 ? length : 8;
  for (size_t i = 0; i < n; ++i)
    key |= static_cast<uint64_t>(static_cast<uint8_t>(text[i])) << (56 - 8 * i);
  return key;
}

uint64_t ListValueKey(int32_t value, ListSortKind kind) {
  const uint32_t bits = static_cast<uint32_t>(value);
  // Flipping the sign bit turns signed order into unsigned order.
  return kind == ListSortKind::kSignedValue ? bits ^ 0x80000000u : bits;
}

void RadixSortByHighHalf(uint64_t* entries, int count, std::vector<uint64_t>& scratch) {
  if (entries == nullptr || count < 2) return;
  const size_t n = static_cast<size_t>(count);
  scratch.resize(n);
  uint32_t counts[4][256] = {};
  for (size_t i = 0; i < n; ++i) {
    const uint32_t key = static_cast<uint32_t>(entries[i] >> 32);
    ++counts[0][key & 0xFFu];
    ++counts[1][(key >> 8) & 0xFFu];
    ++counts[2][(key >> 16) & 0xFFu];
    ++counts[3][key >> 24];
  }
  uint64_t* from = entries;
  uint64_t* to = scratch.data();
  for (int pass = 0; pass < 4; ++pass) {
    const int shift = 32 + 8 * pass;
    uint32_t* digits = counts[pass];
    // The counts, taken once before the passes, stay valid because passes only reorder entries, so
    // any entry's digit can stand for the test.
    if (digits[(from[0] >> shift) & 0xFFu] == n) continue;  // one digit for all: order stays
    uint32_t offset = 0;
    for (int d = 0; d < 256; ++d) {
      const uint32_t c = digits[d];
      digits[d] = offset;
      offset += c;
    }
    for (size_t i = 0; i < n; ++i) to[digits[(from[i] >> shift) & 0xFFu]++] = from[i];
    std::swap(from, to);
  }
  // After an odd number of executed passes the result lies in scratch.
  if (from != entries) std::memcpy(entries, from, n * sizeof(uint64_t));
}
