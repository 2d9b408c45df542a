// Pixel arithmetic on RGB 5-6-5 values.
#pragma once

#include <cstdint>
#include <cstring>

namespace trellis {

// Spreads the three fields apart (green to bits 21..26) so one multiply blends all of them.
inline uint32_t Spread(uint16_t c) { return (c | (static_cast<uint32_t>(c) << 16)) & 0x07E0F81Fu; }
inline uint16_t Pack(uint32_t s) {
  s &= 0x07E0F81Fu;
  return static_cast<uint16_t>(s | (s >> 16));
}

// alpha 0..255 to the 0..32 weight of Blend32.
inline uint32_t Weight32(int alpha) { return (static_cast<uint32_t>(alpha) * 32 + 127) / 255; }

// src over dst with weight 0..32.
inline uint16_t Blend32(uint16_t src, uint16_t dst, uint32_t weight) {
  const uint32_t s = Spread(src);
  const uint32_t d = Spread(dst);
  return Pack((s * weight + d * (32 - weight)) >> 5);
}

inline uint16_t BlendAlpha(uint16_t src, uint16_t dst, int alpha) {
  if (alpha >= 255) return src;
  if (alpha <= 0) return dst;
  return Blend32(src, dst, Weight32(alpha));
}

// dst + src * weight / 32, each field saturating. Every field of the spread form has a free bit
// above it (5, 16, 27) that catches the carry of the sum.
inline uint16_t AddSaturate(uint16_t src, uint16_t dst, uint32_t weight) {
  uint32_t sum = (((Spread(src) * weight) >> 5) & 0x07E0F81Fu) + Spread(dst);
  if (sum & 0x20u) sum = (sum & ~0x3Fu) | 0x1Fu;
  if (sum & 0x10000u) sum = (sum & ~0x1F800u) | 0xF800u;
  if (sum & 0x08000000u) sum = (sum & ~0x0FE00000u) | 0x07E00000u;
  return Pack(sum);
}

// Fills count pixels with one colour, eight bytes at a time.
inline void FillPixels(uint16_t* dst, int count, uint16_t color) {
  while (count > 0 && (reinterpret_cast<uintptr_t>(dst) & 7) != 0) {
    *dst++ = color;
    --count;
  }
  const uint64_t quad = color * 0x0001000100010001ull;
  uint64_t* wide = reinterpret_cast<uint64_t*>(dst);
  int quads = count >> 2;
  for (; quads >= 4; quads -= 4) {
    wide[0] = quad;
    wide[1] = quad;
    wide[2] = quad;
    wide[3] = quad;
    wide += 4;
  }
  while (quads-- > 0) *wide++ = quad;
  dst = reinterpret_cast<uint16_t*>(wide);
  for (int i = 0; i < (count & 3); ++i) dst[i] = color;
}

}  // namespace trellis
