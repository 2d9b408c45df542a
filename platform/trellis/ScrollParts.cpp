/*
 * Paints scroll bar parts straight onto an easel and can also bake four of them into a bitmap
 * strip. DrawScrollPart fills the face, frames it and lets Arrow add a triangle where the part has
 * one; the track is a plain fill. MakeScrollBarBitmap runs the same drawing on a temporary easel
 * and copies the pixels, so live and baked parts look alike.
 */
#include "platform/trellis/ScrollParts.h"

#include <algorithm>

namespace trellis {
namespace {

const WPixel kTrackColor(40, 44, 56);
const WPixel kFaceColor(92, 100, 124);
const WPixel kPressedColor(70, 76, 96);
const WPixel kLightEdge(150, 158, 182);
const WPixel kDarkEdge(24, 26, 34);
const WPixel kArrowColor(230, 232, 240);

// RECT's right and bottom lie outside the area, hence the -1. Dark lines come last and own the
// top-right and bottom-left corners.
void Frame(IEasel* easel, const RECT& rc, WPixel light, WPixel dark) {
  easel->DrawLine(POINT{rc.left, rc.top}, POINT{rc.right - 1, rc.top}, light);
  easel->DrawLine(POINT{rc.left, rc.top}, POINT{rc.left, rc.bottom - 1}, light);
  easel->DrawLine(POINT{rc.left, rc.bottom - 1}, POINT{rc.right - 1, rc.bottom - 1}, dark);
  easel->DrawLine(POINT{rc.right - 1, rc.top}, POINT{rc.right - 1, rc.bottom - 1}, dark);
}

// A filled triangle pointing in one of four directions, centred in rc.
void Arrow(IEasel* easel, const RECT& rc, int dx, int dy) {
  // For a 16 x 16 part size is 4 and the centre 8: an up arrow runs from row 6, one pixel wide, to
  // row 9, columns 5 to 11.
  const int size =
      std::max(2, static_cast<int>(std::min(rc.right - rc.left, rc.bottom - rc.top)) / 4);
  const int cx = (rc.left + rc.right) / 2, cy = (rc.top + rc.bottom) / 2;
  for (int i = 0; i < size; ++i) {
    // Row i of the triangle, from the tip (one pixel) to the base.
    const int along = (dy ? cy : cx) + (dx + dy < 0 ? -size / 2 + i : size / 2 - i);
    const int from = (dy ? cx : cy) - i, to = (dy ? cx : cy) + i;
    if (dy) {
      easel->DrawLine(POINT{from, along}, POINT{to, along}, kArrowColor);
    } else {
      easel->DrawLine(POINT{along, from}, POINT{along, to}, kArrowColor);
    }
  }
}

}  // namespace

void DrawScrollPart(IEasel* easel, const RECT& rc, ScrollPart part, bool pressed) {
  if (rc.right <= rc.left || rc.bottom <= rc.top) return;
  if (part == ScrollPart::kTrack) {
    easel->FillRect(&rc, kTrackColor, kBlendNormal, 255);
    return;
  }
  easel->FillRect(&rc, pressed ? kPressedColor : kFaceColor, kBlendNormal, 255);
  // Swapping the two edge colours makes a pressed part look sunken.
  Frame(easel, rc, pressed ? kDarkEdge : kLightEdge, pressed ? kLightEdge : kDarkEdge);
  switch (part) {
    case ScrollPart::kUpArrow:
      Arrow(easel, rc, 0, -1);
      break;
    case ScrollPart::kDownArrow:
      Arrow(easel, rc, 0, 1);
      break;
    case ScrollPart::kLeftArrow:
      Arrow(easel, rc, -1, 0);
      break;
    case ScrollPart::kRightArrow:
      Arrow(easel, rc, 1, 0);
      break;
    default:
      break;
  }
}

// size may be 1 to 2048: CreateImage returns null for a side above 8192, and the copy below writes
// through its result.
IBitmap* MakeScrollBarBitmap(int size) {
  IEasel* easel = IEasel::Create(size * 4, size);
  const ScrollPart parts[4] = {ScrollPart::kUpArrow, ScrollPart::kDownArrow, ScrollPart::kThumb,
                               ScrollPart::kTrack};
  for (int i = 0; i < 4; ++i) {
    DrawScrollPart(easel, RECT{i * size, 0, (i + 1) * size, size}, parts[i], false);
  }
  IBitmap* bitmap = CImageLoader::GetInstance()->CreateImage(size * 4, size, nullptr);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size * 4; ++x) bitmap->SetPixel(x, y, easel->GetPixel(x, y), 255);
  }
  easel->Release();
  return bitmap;
}

}  // namespace trellis
