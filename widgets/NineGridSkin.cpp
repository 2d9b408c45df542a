#include "widgets/NineGridSkin.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

constexpr long kSkinValueLimit = 1L << 20;

RECT MakeRect(long left, long top, long right, long bottom) {
  RECT rc;
  rc.left = static_cast<LONG>(left);
  rc.top = static_cast<LONG>(top);
  rc.right = static_cast<LONG>(right);
  rc.bottom = static_cast<LONG>(bottom);
  return rc;
}

// The first tile start at or before `from` on a grid anchored at `origin` with step `step`.
int FirstTileStart(int origin, int from, int step) {
  if (from <= origin) return origin;
  return origin + ((from - origin) / step) * step;
}

}  // namespace

bool NineGridSkin::Init(const XWindow* window, const long* values, int count) {
  if (window == nullptr || values == nullptr || count != kSkinValueCount) return false;
  const RECT& rc = window->GetWindowRect();
  if (rc.right <= rc.left || rc.bottom <= rc.top) return false;
  // Values are offsets and sizes in pixels; absurd ones are cut so that no sum can overflow.
  for (int i = 0; i < kSkinValueCount; ++i) {
    m_values[i] = std::clamp(values[i], -kSkinValueLimit, kSkinValueLimit);
  }
  m_set = true;
  return true;
}

long NineGridSkin::Value(int index) const {
  return index >= 0 && index < kSkinValueCount ? m_values[index] : 0;
}

namespace {

// The opaque tiling of DrawTiledPiece over area (inside the clip, hence the surface): the tiles
// that cover the area's first tile width and height are drawn, and that corner is repeated
// across and down by copying pixels. An opaque copy makes every pixel its tile's pixel, so the
// tiling is periodic from its anchor and the copies are the very pixels the tiles would draw.
void ReplicateTiles(IEasel* easel, const IBitmap* bitmap, const RECT& visible, const RECT& area,
                    int srcX, int srcY, int tileW, int tileH) {
  WPixel* bits = easel->GetBits();
  const int pitch = easel->GetPitch();
  const RECT clip = easel->GetClipRect();
  const RECT seed{area.left, area.top, std::min<LONG>(area.right, area.left + tileW),
                  std::min<LONG>(area.bottom, area.top + tileH)};
  easel->SetClipRect(&seed);
  for (int y = FirstTileStart(visible.top, seed.top, tileH); y < seed.bottom; y += tileH) {
    const int h = std::min<int>(tileH, visible.bottom - y);
    for (int x = FirstTileStart(visible.left, seed.left, tileW); x < seed.right; x += tileW) {
      bitmap->Draw(easel, x, y, std::min<int>(tileW, visible.right - x), h, srcX, srcY, kBlitCopy);
    }
  }
  easel->SetClipRect(&clip);
  const size_t width = static_cast<size_t>(area.right - area.left);
  for (int y = seed.top; y < seed.bottom; ++y) {
    WPixel* row = bits + static_cast<ptrdiff_t>(y) * pitch + area.left;
    // The filled part stays a whole number of tiles until the last copy.
    for (size_t filled = static_cast<size_t>(seed.right - seed.left); filled < width;) {
      const size_t n = std::min(filled, width - filled);
      std::memcpy(row + filled, row, n * sizeof(WPixel));
      filled += n;
    }
  }
  for (int y = seed.bottom; y < area.bottom; ++y) {
    WPixel* row = bits + static_cast<ptrdiff_t>(y) * pitch + area.left;
    std::memcpy(row, row - static_cast<ptrdiff_t>(tileH) * pitch, width * sizeof(WPixel));
  }
}

}  // namespace

void DrawTiledPiece(IEasel* easel, const IBitmap* bitmap, const RECT& dst, const RECT& bounds,
                    int srcX, int srcY, int tileW, int tileH, int flags) {
  if (easel == nullptr || bitmap == nullptr || tileW <= 0 || tileH <= 0) return;
  RECT visible;
  if (!IntersectRect(&visible, &dst, &bounds)) return;
  // Tiles are anchored at the visible piece's top-left; only those meeting the easel's clip are
  // drawn, so a tiny tile over a big window costs what the redrawn area needs.
  RECT area;
  const RECT clip = easel->GetClipRect();
  if (!IntersectRect(&area, &visible, &clip)) return;
  // A tile wholly inside the bitmap, copied opaque: drawn once or a few times, then repeated.
  const bool wholeTile = srcX >= 0 && srcY >= 0 && tileW <= bitmap->GetWidth() - srcX &&
                         tileH <= bitmap->GetHeight() - srcY;
  if (flags == kBlitCopy && wholeTile && easel->GetBits() != nullptr) {
    ReplicateTiles(easel, bitmap, visible, area, srcX, srcY, tileW, tileH);
    return;
  }
  const int y0 = FirstTileStart(visible.top, area.top, tileH);
  const int x0 = FirstTileStart(visible.left, area.left, tileW);
  for (int y = y0; y < area.bottom; y += tileH) {
    const int h = std::min<int>(tileH, visible.bottom - y);
    for (int x = x0; x < area.right; x += tileW) {
      const int w = std::min<int>(tileW, visible.right - x);
      bitmap->Draw(easel, x, y, w, h, srcX, srcY, flags);
    }
  }
}

void DrawClippedPiece(IEasel* easel, const IBitmap* bitmap, const RECT& dst, const RECT& bounds,
                      int srcX, int srcY, int flags) {
  if (easel == nullptr || bitmap == nullptr) return;
  RECT visible;
  if (!IntersectRect(&visible, &dst, &bounds)) return;
  bitmap->Draw(easel, visible.left, visible.top, visible.right - visible.left,
               visible.bottom - visible.top, srcX + (visible.left - dst.left),
               srcY + (visible.top - dst.top), flags);
}

bool NineGridSkin::Draw(XWindow* window, IEasel* easel) const {
  if (window == nullptr || easel == nullptr) return false;
  IBitmap* bitmap = window->GetBitmap();
  if (bitmap == nullptr) return false;
  // Without accepted values every piece is empty: the bitmap is the skin's alone and shows
  // nowhere, not even as the plain background.
  if (!m_set) return true;
  const int flags = window->PrepareBitmapFlags(bitmap);
  if (flags < 0) return true;  // alpha 0: the skin is there but shows nothing

  const long* p = m_values;
  const RECT& wr = window->GetWindowRect();
  const long L = wr.left, T = wr.top, R = wr.right, B = wr.bottom;
  const long W = R - L, H = B - T;
  const long bw = bitmap->GetWidth(), bh = bitmap->GetHeight();
  auto tiled = [&](long l, long t, long r, long b, long sx, long sy, long tw, long th) {
    DrawTiledPiece(easel, bitmap, MakeRect(l, t, r, b), wr, static_cast<int>(sx),
                   static_cast<int>(sy), static_cast<int>(tw), static_cast<int>(th), flags);
  };
  auto piece = [&](long l, long t, long r, long b, long sx, long sy) {
    DrawClippedPiece(easel, bitmap, MakeRect(l, t, r, b), wr, static_cast<int>(sx),
                     static_cast<int>(sy), flags);
  };

  // centre
  tiled(L + p[36], T + p[37], L + p[36] + W - bw + p[38], T + p[37] + H - bh + p[39], p[32], p[33],
        p[34], p[35]);
  // corners: top-left, top-right, bottom-left, bottom-right
  piece(L + p[0], T + p[1], L + p[0] + p[2], T + p[1] + p[3], 0, 0);
  piece(R - p[10], T + p[9], R, T + p[9] + p[11], p[8], 0);
  piece(L + p[20], B - p[23], L + p[20] + p[22], B, 0, p[21]);
  piece(R - p[30], B - p[31], R, B, p[28], p[29]);
  // edges: top, left, bottom, right
  tiled(L + p[4], T + p[5], R - p[10], T + p[5] + p[7], p[4], p[5], p[6], p[7]);
  tiled(L + p[12], T + p[13], L + p[12] + p[14], B - p[23], p[12], p[13], p[14], p[15]);
  tiled(L + p[24], B - bh + p[25], R - p[30], B - bh + p[25] + p[27], p[24], p[25], p[26], p[27]);
  tiled(R - bw + p[16], T + p[17], R, B - p[27], p[16], p[17], p[18], p[19]);
  return true;
}
