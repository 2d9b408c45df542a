// The toolkit's bitmap: 5-6-5 colours, an 8-bit alpha plane and a global alpha.
#pragma once

#include <cstdint>
#include <vector>

#include "host/trellis/Drawing.h"

namespace trellis {

class Bitmap : public IBitmap {
 public:
  // From 8-bit R, G, B, A quadruples (null = transparent black).
  Bitmap(int width, int height, const unsigned char* rgba);

  int GetWidth() const override { return m_width; }
  int GetHeight() const override { return m_height; }
  void Draw(IEasel* easel, int x, int y, int w, int h, int srcX, int srcY,
            int flags) const override;
  void SetAlpha(int alpha) override;
  int GetAlpha() const override { return m_alpha; }
  WPixel GetPixel(int x, int y) const override;
  int GetPixelAlpha(int x, int y) const override;
  void SetPixel(int x, int y, WPixel color, int alpha) override;

  ~Bitmap() override = default;

 private:
  int m_width;
  int m_height;
  int m_alpha = 255;
  std::vector<uint16_t> m_colors;
  std::vector<uint8_t> m_alphas;
};

}  // namespace trellis
