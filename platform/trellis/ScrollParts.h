// The look of scroll bar parts, shared by XScrollBar and the desktop's system scroll bar image.
#pragma once

#include "host/trellis/Drawing.h"

namespace trellis {

constexpr int kScrollPartSize = 16;

enum class ScrollPart { kUpArrow, kDownArrow, kThumb, kTrack, kLeftArrow, kRightArrow };

void DrawScrollPart(IEasel* easel, const RECT& rc, ScrollPart part, bool pressed);
// The system image: up arrow, down arrow, thumb and track frames of size x size, side by side.
IBitmap* MakeScrollBarBitmap(int size);

}  // namespace trellis
