// FreeType fonts with a glyph cache.
//
// All fonts share one face file loaded once into memory; each (size, bold) pair is one Font with
// its own FreeType face at that size and its own cache of rendered glyphs (8-bit coverage).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "host/trellis/Drawing.h"

namespace trellis {

struct Glyph {
  int left = 0;  // from the pen to the bitmap's left edge
  int top = 0;   // from the baseline up to the bitmap's top edge
  int width = 0;
  int height = 0;
  int advance = 0;                // pixels
  int stride = 0;                 // bytes per coverage row: width rounded up to 8, plus 8
  std::vector<uint8_t> coverage;  // stride x height; zero beyond each row's width
};

class Font : public ITTFont {
 public:
  // The toolkit font behind an ITTFont; null gives the default font (null when there is none).
  static Font* From(ITTFont* font);

  Font(void* face, int size, bool bold);
  ~Font() override;

  int GetHeight() const override { return m_ascent + m_descent; }
  int GetAscent() const override { return m_ascent; }
  int GetTextWidth(const char* text) const override;
  int GetTextWidthN(const char* text, int length) const override;
  int GetSize() const override { return m_size; }
  bool IsBold() const override { return m_bold; }

  int Advance(uint32_t code) const { return GetGlyph(code).advance; }
  const Glyph& GetGlyph(uint32_t code) const;
  // Draws GBK text with its line top at y into a pitch-wide pixel block, clipped to clip.
  int Draw(WPixel* pixels, int pitch, const RECT& clip, int x, int y, const char* text, int length,
           uint16_t color) const;

  int m_uses = 0;  // CreateFontA calls not yet released

 private:
  void Render(uint32_t code, Glyph& glyph) const;

  void* m_face;  // FT_Face
  int m_size;
  bool m_bold;
  int m_ascent = 0;
  int m_descent = 0;
  mutable Glyph m_ascii[128];
  mutable bool m_asciiReady[128] = {};
  mutable std::unordered_map<uint32_t, Glyph> m_glyphs;
};

}  // namespace trellis
