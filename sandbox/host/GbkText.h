// Byte-level helpers for GBK texts: a byte from 0x81 to 0xFE leads a double-byte character.
#pragma once

#include <cstddef>
#include <string>

namespace sandbox {

inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// How many bytes of text fit in limit without splitting a double-byte character.
size_t GbkPrefixLength(const std::string& text, size_t limit);

}  // namespace sandbox
