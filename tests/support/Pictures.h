// Pictures of the game screen compared as a tester compares them: pixel by pixel with a
// tolerance for what font rasterisation may change between machines, and a picture of the
// difference for a person to look at when they are not alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Win32.h"

namespace pictures {

// 8-bit RGB, rows without padding.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  bool Empty() const { return width == 0 || height == 0; }
  const uint8_t* At(int x, int y) const {
    return rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
  }
};

// An empty picture when the file cannot be read.
Picture LoadPng(const std::string& path);
bool SavePng(const std::string& path, const Picture& picture);

struct Tolerance {
  int channel = 24;  // a pixel differs when one of its channels differs by more (0..255)
  int pixels = 16;   // pictures are alike with at most this many differing pixels
};

struct Difference {
  bool sizesDiffer = false;
  int pixels = 0;           // pixels beyond the channel tolerance
  int largest = 0;          // the largest channel difference seen
  RECT bounds{0, 0, 0, 0};  // around the pixels beyond the tolerance
  bool Alike(const Tolerance& tolerance) const {
    return !sizesDiffer && pixels <= tolerance.pixels;
  }
};

// Compares two pictures; the rectangles of ignore are left out (a status line, a pointer).
Difference Compare(const Picture& reference, const Picture& actual, const Tolerance& tolerance,
                   const std::vector<RECT>& ignore = {});
// What changed, for a person: the actual picture dimmed to grey, the pixels beyond the tolerance
// in red (within it but not equal in dark yellow), the area of the change framed in magenta.
// The rectangles of ignore stay grey.
Picture DiffPicture(const Picture& reference, const Picture& actual, const Tolerance& tolerance,
                    const std::vector<RECT>& ignore = {});
// "412 pixels differ by more than 24 (up to 255) in (300,120)-(340,150)".
std::string Describe(const Difference& difference, const Tolerance& tolerance);

}  // namespace pictures
