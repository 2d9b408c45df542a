// The nine-grid skin: a window's bitmap cut into corners, edges and a centre and repainted over the
// whole window rectangle, so one small image frames a window of any size. ListCtrl, MenuCtrl,
// StaticBox and RadioIconBox draw their background with it.
//
// The 40 values ("paramlist" of the control's script node) are ten groups of four:
//   v0..v3   top-left      destination offset x, y and size w, h (source at 0, 0)
//   v4..v7   top edge      offset x, y = tile source x, y; tile w, h; tiled across
//   v8..v11  top-right     source x; offset y; w (from the right edge); h
//   v12..v15 left edge     offset x, y = tile source x, y; tile w, h; tiled down
//   v16..v19 right edge    source/offset x (from right - bitmap width), y; tile w, h; tiled down
//   v20..v23 bottom-left   offset x; source y; w; h (from the bottom edge)
//   v24..v27 bottom edge   offset x, y (from bottom - bitmap height) = tile source; tile w, h
//   v28..v31 bottom-right  source x, y; w (from the right edge), h (from the bottom edge)
//   v32..v35 centre tile   source x, y, w, h
//   v36..v39 centre        offset x, y; extra width, height beyond (window - bitmap) size
#pragma once

#include "host/trellis/XWindow.h"

constexpr int kSkinValueCount = 40;

// The skin values of one control; empty until a valid list is accepted.
class NineGridSkin {
 public:
  // Accepts exactly kSkinValueCount values, and only for a window whose rectangle is not empty
  // (the control's InitParamList). Otherwise false and nothing changes.
  bool Init(const XWindow* window, const long* values, int count);
  bool IsSet() const { return m_set; }
  long Value(int index) const;  // 0 outside 0..39
  const long* Values() const { return m_values; }

  // Paints the window's bitmap over the window rectangle as described above; without accepted
  // values that is nothing at all. Answers false only when the window has no bitmap (the caller
  // then runs the plain erase, which draws the back colour).
  bool Draw(XWindow* window, IEasel* easel) const;

 private:
  long m_values[kSkinValueCount] = {};
  bool m_set = false;
};

// Draws bitmap part (srcX, srcY, tileW x tileH) repeatedly over dst, starting at dst's top-left
// and ending with partial tiles; dst is first cut to bounds. Nothing for an empty tile or piece.
void DrawTiledPiece(IEasel* easel, const IBitmap* bitmap, const RECT& dst, const RECT& bounds,
                    int srcX, int srcY, int tileW, int tileH, int flags);
// Draws the part of bitmap starting at (srcX, srcY) into dst (same size), cut to bounds; a piece
// cut on its left or top side takes its source from further inside.
void DrawClippedPiece(IEasel* easel, const IBitmap* bitmap, const RECT& dst, const RECT& bounds,
                      int srcX, int srcY, int flags);
