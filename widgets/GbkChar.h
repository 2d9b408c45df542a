// Walking GBK (code page 936) text character by character.
#pragma once

// The byte length of the character at text[pos] within length bytes: 2 for a lead byte
// (0x81..0xFE) followed by a trail byte (0x40..0xFE, not 0x7F), else 1; 0 past the end.
inline int GbkCharLength(const char* text, int pos, int length) {
  if (text == nullptr || pos < 0 || pos >= length) return 0;
  const unsigned char lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x81 || lead > 0xFE || pos + 1 >= length) return 1;
  const unsigned char trail = static_cast<unsigned char>(text[pos + 1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

// Whether c can begin a double-byte character.
inline bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
