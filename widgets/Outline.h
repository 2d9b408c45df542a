// A one-pixel outline along the inside edge of a rectangle, for the widgets' frames and marks.
#pragma once

#include "host/trellis/Drawing.h"

// The outermost pixels of rc (its right and bottom edges exclusive, as for any RECT) in color.
void DrawOutline(IEasel* easel, const RECT& rc, WPixel color);
