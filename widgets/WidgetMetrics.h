// Small measures the widgets share: point-in-rectangle and a font's line height.
#pragma once

#include "host/trellis/XWindow.h"

namespace widgetmetrics {

// The line height used when a window has no font or the font reports none.
constexpr int kFallbackFontHeight = 12;

// Whether pt lies in rc (right and bottom edges excluded).
inline bool Inside(const RECT& rc, POINT pt) {
  return pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
}

// The font's height, or fallback without a font or for a height that is not positive.
inline int FontHeightOf(ITTFont* font, int fallback = kFallbackFontHeight) {
  const int height = font != nullptr ? font->GetHeight() : fallback;
  return height > 0 ? height : fallback;
}

inline int FontHeightOf(const XWindow* window) { return FontHeightOf(window->GetFont()); }

}  // namespace widgetmetrics
