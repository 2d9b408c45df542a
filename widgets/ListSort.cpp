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
