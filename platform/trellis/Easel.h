// The toolkit's surface: a block of WPixels with a clip rectangle.
#pragma once

#include <vector>

#include "host/trellis/Drawing.h"

namespace trellis {

class Easel : public IEasel {
 public:
  Easel(int width, int height);

  void Release() override { delete this; }
  int GetWidth() const override { return m_width; }
  int GetHeight() const override { return m_height; }
  WPixel* GetBits() override { return m_pixels.data(); }
  int GetPitch() const override { return m_width; }
  WPixel GetPixel(int x, int y) const override;
  void SetClipRect(const RECT* clip) override;
  RECT GetClipRect() const override { return m_clip; }
  void FillRect(const RECT* rc, WPixel color, int blend, int alpha) override;
  void DrawLine(POINT from, POINT to, WPixel color) override;
  int DrawString(ITTFont* font, int x, int y, const char* text, WPixel color,
                 const RECT* clip) override;
  int DrawStringN(ITTFont* font, int x, int y, const char* text, int length, WPixel color,
                  const RECT* clip) override;
  bool SavePng(const char* path) const override;

 private:
  ~Easel() override = default;

  int m_width;
  int m_height;
  std::vector<WPixel> m_pixels;
  RECT m_clip;
};

// The intersection of a and b; empty (all zero) when they do not meet.
RECT Intersect(const RECT& a, const RECT& b);
bool IsEmpty(const RECT& rc);
bool Contains(const RECT& rc, POINT pt);
// The smallest rectangle holding both; an empty one adds nothing.
RECT Union(const RECT& a, const RECT& b);
// Writes width x height 8-bit RGB pixels (rows without padding) as a PNG file.
bool WritePng(const char* path, int width, int height, const unsigned char* rgb);

}  // namespace trellis
