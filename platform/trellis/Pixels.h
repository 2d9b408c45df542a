// Pixel arithmetic on RGB 5-6-5 values.
#pragma once

#include <cstddef>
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
inline constexpr uint32_t Weight32(int alpha) {
  return (static_cast<uint32_t>(alpha) * 32 + 127) / 255;
}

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

// Pixel and coverage lanes of the blends below: eight or four pixels at a time.
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef uint8_t U8x8 __attribute__((vector_size(8)));
typedef uint16_t U16x4 __attribute__((vector_size(8)));
typedef uint8_t U8x4 __attribute__((vector_size(4)));

// Blends one colour over count pixels with weight 0..32, eight pixels at a time. Each channel is
// worked on alone in 16 bits (63 * 32 * 2 fits), which gives exactly Blend32's result.
inline void BlendSolidRow(uint16_t* row, int count, uint16_t color, uint32_t weight) {
  const uint16_t keep = static_cast<uint16_t>(32 - weight);
  const uint16_t sr = static_cast<uint16_t>(((color >> 11) & 31) * weight);
  const uint16_t sg = static_cast<uint16_t>(((color >> 5) & 63) * weight);
  const uint16_t sb = static_cast<uint16_t>((color & 31) * weight);
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    U16x8 d;
    std::memcpy(&d, row + i, sizeof(d));
    const U16x8 r = ((d >> 11) * keep + sr) >> 5;
    const U16x8 g = (((d >> 5) & 63) * keep + sg) >> 5;
    const U16x8 b = ((d & 31) * keep + sb) >> 5;
    const U16x8 out = (r << 11) | (g << 5) | b;
    std::memcpy(row + i, &out, sizeof(out));
  }
  for (; i < count; ++i) {
    const uint16_t d = row[i];
    const int r = (((d >> 11) & 31) * keep + sr) >> 5;
    const int g = (((d >> 5) & 63) * keep + sg) >> 5;
    const int b = ((d & 31) * keep + sb) >> 5;
    row[i] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
  }
}

// Glyph coverage 0..255 to a weight 0..32 (255 gives 32, 0 gives 0).
inline uint16_t CoverageWeight(uint16_t coverage) {
  return static_cast<uint16_t>((coverage * 33) >> 8);
}

// Blends one colour (channels cr, cg, cb) over the pixels of row from i on, each by its own
// coverage byte, a vector of Pixels at a time while a whole one remains before count (Coverage:
// the bytes of as many lanes); answers where it stopped. Each channel is worked on alone in 16
// bits, as in BlendSolidRow.
template <class Pixels, class Coverage>
inline int BlendCoverageLanes(uint16_t* row, const uint8_t* coverage, int i, int count, uint16_t cr,
                              uint16_t cg, uint16_t cb) {
  constexpr int kLanes = static_cast<int>(sizeof(Pixels) / sizeof(uint16_t));
  static_assert(sizeof(Coverage) == kLanes, "one coverage byte a pixel");
  for (; i + kLanes <= count; i += kLanes) {
    Coverage bytes;
    std::memcpy(&bytes, coverage + i, sizeof(bytes));
    const Pixels weight = (__builtin_convertvector(bytes, Pixels) * 33) >> 8;
    const Pixels keep = 32 - weight;
    Pixels d;
    std::memcpy(&d, row + i, sizeof(d));
    const Pixels r = ((d >> 11) * keep + cr * weight) >> 5;
    const Pixels g = (((d >> 5) & 63) * keep + cg * weight) >> 5;
    const Pixels b = ((d & 31) * keep + cb * weight) >> 5;
    const Pixels out = (r << 11) | (g << 5) | b;
    std::memcpy(row + i, &out, sizeof(out));
  }
  return i;
}

// Blends one colour over count pixels, each by its own coverage byte, eight at a time.
inline void BlendCoverageRow(uint16_t* row, const uint8_t* coverage, int count, uint16_t color) {
  const uint16_t cr = (color >> 11) & 31, cg = (color >> 5) & 63, cb = color & 31;
  int i = BlendCoverageLanes<U16x8, U8x8>(row, coverage, 0, count, cr, cg, cb);
  // Glyph rows are often 8 + a few pixels wide: four more at a time before the last ones.
  i = BlendCoverageLanes<U16x4, U8x4>(row, coverage, i, count, cr, cg, cb);
  for (; i < count; ++i) {
    const uint16_t weight = CoverageWeight(coverage[i]);
    if (weight == 0) continue;
    const uint16_t keep = static_cast<uint16_t>(32 - weight);
    const uint16_t d = row[i];
    const int r = (((d >> 11) & 31) * keep + cr * weight) >> 5;
    const int g = (((d >> 5) & 63) * keep + cg * weight) >> 5;
    const int b = ((d & 31) * keep + cb * weight) >> 5;
    row[i] = static_cast<uint16_t>((r << 11) | (g << 5) | b);
  }
}

// Fills of at least this many pixels use the processor's string store (below it, its start-up
// costs more than it saves).
constexpr int kStringStorePixels = 1024;

// Fills count pixels with one colour. A colour of two equal bytes is a memset; a long fill on x86
// is one string store of the four-pixel pattern ("rep stosq", as fast as the C library's memset of
// the same bytes, which takes the same path there); otherwise eight bytes at a time (memcpy keeps
// the wide stores free of aliasing questions; compilers turn it into plain 64-bit stores).
inline void FillPixels(uint16_t* dst, int count, uint16_t color) {
  if (count <= 0) return;
  if ((color >> 8) == (color & 0xFFu)) {
    std::memset(dst, color & 0xFF, static_cast<size_t>(count) * sizeof(uint16_t));
    return;
  }
  const uint64_t quad = color * 0x0001000100010001ull;
  int i = 0;
#if defined(__GNUC__) && defined(__x86_64__)
  if (count >= kStringStorePixels) {
    for (; (reinterpret_cast<uintptr_t>(dst + i) & 7u) != 0; ++i) dst[i] = color;
    void* at = dst + i;
    size_t quads = static_cast<size_t>(count - i) / 4;
    i += static_cast<int>(quads * 4);
    asm volatile("rep stosq" : "+D"(at), "+c"(quads) : "a"(quad) : "memory");
    for (; i < count; ++i) dst[i] = color;
    return;
  }
#endif
  for (; i + 16 <= count; i += 16) {
    std::memcpy(dst + i, &quad, 8);
    std::memcpy(dst + i + 4, &quad, 8);
    std::memcpy(dst + i + 8, &quad, 8);
    std::memcpy(dst + i + 12, &quad, 8);
  }
  for (; i + 4 <= count; i += 4) std::memcpy(dst + i, &quad, 8);
  for (; i < count; ++i) dst[i] = color;
}

}  // namespace trellis
