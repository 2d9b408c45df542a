/*
 * Walks the text character by character to find the longest prefix within a byte limit; a lead
 * byte ending the text counts as one byte.
 */
#include "sandbox/host/GbkText.h"

namespace sandbox {

size_t GbkPrefixLength(const std::string& text, size_t limit) {
  size_t length = 0;
  while (length < text.size()) {
    const size_t width =
        IsGbkLeadByte(static_cast<unsigned char>(text[length])) && length + 1 < text.size() ? 2 : 1;
    if (length + width > limit) break;
    length += width;
  }
  return length;
}

}  // namespace sandbox
