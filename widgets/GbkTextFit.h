// Cutting a GBK (code page 936) text to a pixel width, for list cells.
#pragma once

#include <string>

#include "host/trellis/Drawing.h"
#include "widgets/GbkChar.h"

// A text that fits width pixels in font. A wider text is shortened from the end one character at
// a time until it fits or is under 3 bytes; then up to three of its last bytes become "." (a
// double-byte character turns into two dots only while the dots stay within three; the first
// character always stays). *shortened tells whether the text was cut.
std::string FitGbkText(ITTFont* font, const char* text, int width, bool* shortened);
