/*
 * Loads, saves and compares screen pictures held as packed RGB bytes. Compare walks both pictures
 * once and gathers the count, the largest difference and the bounds of the pixels beyond the
 * tolerance. DiffPicture runs Compare for those bounds, then judges the pixels again with the same
 * rules to colour them, and Describe turns the result into a line of text. Compare does not decide
 * whether pictures are alike: that is left to Difference::Alike with its pixel limit.
 */
#include "tests/support/Pictures.h"

#include <algorithm>
#include <cstdlib>

#include "host/trellis/Drawing.h"

namespace pictures {

namespace {

bool Inside(const std::vector<RECT>& rects, int x, int y) {
  for (const RECT& rc : rects) {
    // Right and bottom are exclusive: a rectangle from 0 to 10 covers the pixels 0 to 9.
    if (x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom) return true;
  }
  return false;
}

int ChannelDifference(const uint8_t* a, const uint8_t* b) {
  // The largest channel counts, not the sum: (10,20,30) against (12,15,30) gives 5. The bytes are
  // promoted to int, so a negative difference is not wrapped.
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

}  // namespace

// Through the toolkit, which reads and writes the sandbox's pictures: they are made of its 5-6-5
// colours, so reading them into its bitmaps loses nothing.
Picture LoadPng(const std::string& path) {
  CImageLoader* loader = CImageLoader::GetInstance();
  IBitmap* bitmap = loader ? loader->LoadImageA(path.c_str()) : nullptr;
  if (!bitmap) return Picture{};
  Picture picture;
  picture.width = bitmap->GetWidth();
  picture.height = bitmap->GetHeight();
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const WPixel pixel = bitmap->GetPixel(x, y);
      uint8_t* p = picture.rgb.data() + (static_cast<size_t>(y) * picture.width + x) * 3;
      p[0] = static_cast<uint8_t>(pixel.Red());
      p[1] = static_cast<uint8_t>(pixel.Green());
      p[2] = static_cast<uint8_t>(pixel.Blue());
    }
  }
  loader->FreeImage(bitmap);  // the last use: the next load reads the file again
  return picture;
}

bool SavePng(const std::string& path, const Picture& picture) {
  if (picture.Empty()) return false;
  IEasel* easel = IEasel::Create(picture.width, picture.height);
  if (!easel) return false;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const uint8_t* p = picture.At(x, y);
      // The pitch is used as a count of pixels, not bytes, and may differ from the width, so rows
      // are found through it.
      easel->GetBits()[y * easel->GetPitch() + x] = WPixel(p[0], p[1], p[2]);
    }
  }
  const bool written = easel->SavePng(path.c_str());
  easel->Release();
  return written;
}

Difference Compare(const Picture& reference, const Picture& actual, const Tolerance& tolerance,
                   const std::vector<RECT>& ignore) {
  Difference difference;
  if (reference.width != actual.width || reference.height != actual.height) {
    // The counts stay 0 on this path, so a caller must look at sizesDiffer before reading them.
    difference.sizesDiffer = true;
    return difference;
  }
  // The bounds start inside out, so the first differing pixel sets all four sides. A single one at
  // (5,7) gives (5,7)-(6,8), with right and bottom exclusive.
  int left = reference.width, top = reference.height, right = -1, bottom = -1;
  for (int y = 0; y < reference.height; ++y) {
    for (int x = 0; x < reference.width; ++x) {
      const int d = ChannelDifference(reference.At(x, y), actual.At(x, y));
      if (d == 0 || Inside(ignore, x, y)) continue;
      // Taken before the tolerance is applied, so largest can be 10 while pixels is 0.
      difference.largest = std::max(difference.largest, d);
      if (d <= tolerance.channel) continue;
      ++difference.pixels;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (difference.pixels > 0) difference.bounds = RECT{left, top, right, bottom};
  return difference;
}

Picture DiffPicture(const Picture& reference, const Picture& actual, const Tolerance& tolerance,
                    const std::vector<RECT>& ignore) {
  Picture diff = actual;
  if (diff.Empty()) return diff;
  // With different sizes the same x and y could lie outside the reference, so it is not read and
  // the whole picture turns grey.
  const bool comparable = reference.width == actual.width && reference.height == actual.height;
  const Difference difference = Compare(reference, actual, tolerance, ignore);
  for (int y = 0; y < diff.height; ++y) {
    for (int x = 0; x < diff.width; ++x) {
      uint8_t* p = diff.rgb.data() + (static_cast<size_t>(y) * diff.width + x) * 3;
      // The weights add up to 10 and the divisor is 30, so white (255) becomes 85. It is computed
      // before the pixel is overwritten below.
      const int grey = (p[0] * 3 + p[1] * 6 + p[2]) / 30;  // a third of the brightness
      const int d = comparable && !Inside(ignore, x, y)
                        ? ChannelDifference(reference.At(x, y), actual.At(x, y))
                        : 0;
      if (d > tolerance.channel) {
        p[0] = 255, p[1] = 0, p[2] = 0;
      } else if (d > 0) {
        p[0] = 150, p[1] = 130, p[2] = 0;
      } else {
        p[0] = p[1] = p[2] = static_cast<uint8_t>(grey);
      }
    }
  }
  if (difference.pixels > 0) {
    const RECT& b = difference.bounds;
    const auto mark = [&diff](int x, int y) {
      // The frame lies outside the bounds and may leave the picture when the change is near an
      // edge; those points are dropped.
      if (x < 0 || y < 0 || x >= diff.width || y >= diff.height) return;
      uint8_t* p = diff.rgb.data() + (static_cast<size_t>(y) * diff.width + x) * 3;
      p[0] = 255, p[1] = 0, p[2] = 255;
    };
    // The frame leaves two untouched pixels around the change: for bounds 5 to 6 the sides are
    // drawn at 2 and 8, since right is already one past the last pixel.
    for (int x = b.left - 3; x < b.right + 3; ++x) mark(x, b.top - 3), mark(x, b.bottom + 2);
    for (int y = b.top - 3; y < b.bottom + 3; ++y) mark(b.left - 3, y), mark(b.right + 2, y);
  }
  return diff;
}

std::string Describe(const Difference& difference, const Tolerance& tolerance) {
  if (difference.sizesDiffer) return "the pictures differ in size";
  std::string text = std::to_string(difference.pixels) + " pixels differ by more than " +
                     std::to_string(tolerance.channel) + " (up to " +
                     std::to_string(difference.largest) + ")";
  if (difference.pixels > 0) {
    const RECT& b = difference.bounds;
    text += " in (" + std::to_string(b.left) + "," + std::to_string(b.top) + ")-(" +
            std::to_string(b.right) + "," + std::to_string(b.bottom) + ")";
  }
  return text;
}

}  // namespace pictures
