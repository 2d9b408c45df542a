/*
 * Holds a picture as two planes of equal size, colours and alphas, both indexed y * width + x, and
 * copies parts of it onto an easel. The pixel accessors check their coordinates, while Draw cuts
 * its rectangle first and then walks raw row pointers through both planes and the easel's bits.
 * The flags given to Draw decide whether the alphas count at all.
 */
#include "platform/trellis/Bitmap.h"

#include <algorithm>
#include <cstring>

#include "platform/trellis/Easel.h"
#include "platform/trellis/Pixels.h"

namespace trellis {

Bitmap::Bitmap(int width, int height, const unsigned char* rgba)
    : m_width(width),
      m_height(height),
      m_colors(static_cast<size_t>(width) * height),
      m_alphas(static_cast<size_t>(width) * height) {
  if (!rgba) return;
  for (size_t i = 0; i < m_colors.size(); ++i) {
    m_colors[i] = WPixel(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]).color;
    m_alphas[i] = rgba[i * 4 + 3];
  }
}

void Bitmap::SetAlpha(int alpha) { m_alpha = std::clamp(alpha, 0, 255); }

WPixel Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return WPixel();
  return WPixel(m_colors[static_cast<size_t>(y) * m_width + x]);
}

int Bitmap::GetPixelAlpha(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return m_alphas[static_cast<size_t>(y) * m_width + x];
}

// Points outside are ignored. The clamp comes before the cast because 256 would otherwise wrap to
// 0.
void Bitmap::SetPixel(int x, int y, WPixel color, int alpha) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  m_colors[static_cast<size_t>(y) * m_width + x] = color.color;
  m_alphas[static_cast<size_t>(y) * m_width + x] = static_cast<uint8_t>(std::clamp(alpha, 0, 255));
}

void Bitmap::Draw(IEasel* easel, int x, int y, int w, int h, int srcX, int srcY, int flags) const {
  if (!easel) return;
  // Cut the part to the bitmap, then to the easel's clip, moving source and destination together.
  if (srcX < 0) {
    // srcX is negative here and is zeroed last: srcX -3, x 5, w 10 become srcX 0, x 8, w 7.
    w += srcX;
    x -= srcX;
    srcX = 0;
  }
  if (srcY < 0) {
    h += srcY;
    y -= srcY;
    srcY = 0;
  }
  w = std::min(w, m_width - srcX);
  h = std::min(h, m_height - srcY);
  if (w <= 0 || h <= 0) return;
  const RECT dest = Intersect(RECT{x, y, x + w, y + h}, easel->GetClipRect());
  if (IsEmpty(dest)) return;
  srcX += dest.left - x;
  srcY += dest.top - y;
  const int cols = dest.right - dest.left;
  const bool blend = (flags & kBlitAlpha) != 0;
  const bool masked = (flags & kBlitMasked) != 0;
  // Only blending looks at the global alpha; a plain or masked copy ignores it.
  if (blend && m_alpha == 0) return;
  const int pitch = easel->GetPitch();
  uint16_t* dstRow = &easel->GetBits()[static_cast<size_t>(dest.top) * pitch + dest.left].color;
  const uint16_t* srcRow = &m_colors[static_cast<size_t>(srcY) * m_width + srcX];
  const uint8_t* alphaRow = &m_alphas[static_cast<size_t>(srcY) * m_width + srcX];
  for (int row = dest.top; row < dest.bottom;
       ++row, dstRow += pitch, srcRow += m_width, alphaRow += m_width) {
    if (!blend && !masked) {
      std::memcpy(dstRow, srcRow, static_cast<size_t>(cols) * sizeof(uint16_t));
      continue;
    }
    for (int i = 0; i < cols; ++i) {
      const uint8_t a = alphaRow[i];
      // Either test hides the pixel: zero alpha, or the mask colour whatever its alpha.
      if (masked && (a == 0 || srcRow[i] == kMaskColor.color)) continue;
      if (!blend) {
        dstRow[i] = srcRow[i];
        continue;
      }
      // Scales the pixel's alpha by the global one, rounded: 128 with 128 gives (16384 + 127) /
      // 255 = 64.
      const int alpha = m_alpha == 255 ? a : (a * m_alpha + 127) / 255;
      dstRow[i] = BlendAlpha(srcRow[i], dstRow[i], alpha);
    }
  }
}

}  // namespace trellis
