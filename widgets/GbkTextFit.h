// Cutting a GBK (code page 936) text to a pixel width, for list cells.
#pragma once

#include <string>

#include "host/trellis/Drawing.h"
#include "widgets/GbkChar.h"

// How a text too wide for its cell is shown: its first keptBytes bytes, then dots "." .
struct GbkTextCut {
  int keptBytes = 0;
  int dots = 0;
};

// The cut of a text (length bytes) wider than width pixels: it is shortened from the end one
// character at a time until it fits or is under 3 bytes; then up to three of its last bytes
// become "." (a double-byte character turns into two dots only while the dots stay within three;
// the first character always stays). Measures each character once, from the start, and only as
// far as the text fits; allocates nothing.
GbkTextCut CutGbkText(ITTFont* font, const char* text, int length, int width);

// The text as it fits width pixels in font: the whole text when it fits (or without a font),
// else the cut above with its dots. *shortened tells whether the text was cut.
std::string FitGbkText(ITTFont* font, const char* text, int width, bool* shortened);
