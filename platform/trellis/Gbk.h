// GBK (code page 936) decoding for glyph lookup and character-wise editing.
#pragma once

#include <cstdint>

namespace trellis {

inline bool IsGbkLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
inline bool IsGbkTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// Bytes of the character starting at text[pos] (1 or 2) in a text of length bytes: a lead byte
// followed by a trail byte is one character, anything else one byte.
inline int GbkCharLength(const char* text, int pos, int length) {
  const unsigned char lead = static_cast<unsigned char>(text[pos]);
  if (IsGbkLead(lead) && pos + 1 < length &&
      IsGbkTrail(static_cast<unsigned char>(text[pos + 1]))) {
    return 2;
  }
  return 1;
}

// The Unicode code point of the character at text[pos] (advancing pos past it); '?' for bytes
// that do not decode.
uint32_t DecodeGbk(const char* text, int& pos, int length);

}  // namespace trellis
