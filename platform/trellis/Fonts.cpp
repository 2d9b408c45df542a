#include "platform/trellis/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>

#include "platform/trellis/Gbk.h"
#include "platform/trellis/Pixels.h"

namespace trellis {
namespace {

constexpr int kDefaultSize = 12;

// The font file: the build's choice, or on Windows the KINHALL_FONT_FILE of the environment when
// set (the build names the system's SimSun, which a machine without it replaces).
const char* FontFile() {
#ifdef _WIN32
  const char* fromEnvironment = std::getenv("KINHALL_FONT_FILE");
  if (fromEnvironment && *fromEnvironment) return fromEnvironment;
#endif
  return KINHALL_FONT_FILE;
}

// The FreeType library, the font file's bytes and the fonts made so far.
class FontLibrary {
 public:
  static FontLibrary& Get() {
    static FontLibrary* library = new FontLibrary();
    return *library;
  }

  // A font of that size and weight, or null without a readable font file.
  Font* Make(int size, bool bold) {
    if (!m_ready) return nullptr;
    auto key = std::make_pair(size, bold);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(m_library, m_file.data(), static_cast<FT_Long>(m_file.size()), 0,
                           &face) != 0) {
      return nullptr;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    Font* font = new Font(face, size, bold);
    m_fonts[key] = font;
    return font;
  }

  bool Owns(const ITTFont* font) const {
    for (const auto& entry : m_fonts) {
      if (entry.second == font) return true;
    }
    return false;
  }

  Font* Default() {
    if (!m_default) {
      m_default = Make(kDefaultSize, false);
      if (m_default) ++m_default->m_uses;  // never released
    }
    return m_default;
  }

 private:
  FontLibrary() {
    if (FT_Init_FreeType(&m_library) != 0) return;
    FILE* file = std::fopen(FontFile(), "rb");
    if (!file) return;
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    std::fseek(file, 0, SEEK_SET);
    if (size > 0) {
      m_file.resize(static_cast<size_t>(size));
      m_ready = std::fread(m_file.data(), 1, m_file.size(), file) == m_file.size();
    }
    std::fclose(file);
  }

  FT_Library m_library = nullptr;
  std::vector<unsigned char> m_file;
  bool m_ready = false;
  std::map<std::pair<int, bool>, Font*> m_fonts;
  Font* m_default = nullptr;
};

}  // namespace

Font* Font::From(ITTFont* font) {
  return font ? static_cast<Font*>(font) : FontLibrary::Get().Default();
}

Font::Font(void* face, int size, bool bold) : m_face(face), m_size(size), m_bold(bold) {
  const FT_Size_Metrics& metrics = static_cast<FT_Face>(face)->size->metrics;
  m_ascent = static_cast<int>((metrics.ascender + 63) >> 6);
  m_descent = static_cast<int>((-metrics.descender + 63) >> 6);
}

Font::~Font() { FT_Done_Face(static_cast<FT_Face>(m_face)); }

void Font::Render(uint32_t code, Glyph& glyph) const {
  FT_Face face = static_cast<FT_Face>(m_face);
  if (FT_Load_Char(face, code, FT_LOAD_TARGET_LIGHT) != 0) return;
  FT_GlyphSlot slot = face->glyph;
  // Synthetic bold: widen the outline by about a pixel per 12 pixels of size.
  const FT_Pos strength = m_bold ? std::max<FT_Pos>(64, m_size * 64 / 12) : 0;
  if (strength && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    FT_Outline_EmboldenXY(&slot->outline, strength, 0);
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return;
  const FT_Bitmap& bitmap = slot->bitmap;
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.height = static_cast<int>(bitmap.rows);
  glyph.advance = static_cast<int>((slot->advance.x + strength + 32) >> 6);
  // Rows padded with zero coverage: blending eight pixels at a time may run past the glyph's
  // width (a zero weight keeps the pixel exactly).
  glyph.stride = (glyph.width + 7) / 8 * 8 + 8;
  glyph.coverage.assign(static_cast<size_t>(glyph.stride) * glyph.height, 0);
  for (int row = 0; row < glyph.height; ++row) {
    std::memcpy(&glyph.coverage[static_cast<size_t>(row) * glyph.stride],
                bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch,
                static_cast<size_t>(glyph.width));
  }
}

const Glyph& Font::GetGlyph(uint32_t code) const {
  if (code < 128) {
    if (!m_asciiReady[code]) {
      Render(code, m_ascii[code]);
      m_asciiReady[code] = true;
    }
    return m_ascii[code];
  }
  auto it = m_glyphs.find(code);
  if (it != m_glyphs.end()) return it->second;
  Glyph& glyph = m_glyphs[code];
  Render(code, glyph);
  return glyph;
}

int Font::GetTextWidth(const char* text) const {
  return text ? GetTextWidthN(text, static_cast<int>(std::strlen(text))) : 0;
}

int Font::GetTextWidthN(const char* text, int length) const {
  if (!text) return 0;
  int width = 0;
  for (int pos = 0; pos < length && text[pos];) width += Advance(DecodeGbk(text, pos, length));
  return width;
}

int Font::Draw(WPixel* pixels, int pitch, const RECT& clip, int x, int y, const char* text,
               int length, uint16_t color) const {
  const int baseline = y + m_ascent;
  const uint16_t cr = (color >> 11) & 31, cg = (color >> 5) & 63, cb = color & 31;
  int pen = x;
  for (int pos = 0; pos < length && text[pos];) {
    const Glyph& glyph = GetGlyph(DecodeGbk(text, pos, length));
    const int gx = pen + glyph.left;
    const int gy = baseline - glyph.top;
    const int x0 = std::max<int>(gx, clip.left), x1 = std::min<int>(gx + glyph.width, clip.right);
    const int y0 = std::max<int>(gy, clip.top), y1 = std::min<int>(gy + glyph.height, clip.bottom);
    // Whole runs of eight pixels when they stay inside the clip (the padding is zero there).
    const int lanes = (x1 - x0 + 7) / 8 * 8;
    const bool padded = x0 + lanes <= clip.right;
    for (int py = y0; x0 < x1 && py < y1; ++py) {
      const uint8_t* cover = &glyph.coverage[static_cast<size_t>(py - gy) * glyph.stride];
      uint16_t* row = &pixels[static_cast<size_t>(py) * pitch].color;
      if (padded) {
        BlendCoverageLanes<U16x8, U8x8>(row + x0, cover + (x0 - gx), 0, lanes, cr, cg, cb);
      } else {
        BlendCoverageRow(row + x0, cover + (x0 - gx), x1 - x0, color);
      }
    }
    pen += glyph.advance;
    if (pen > clip.right && pen - x > 0 && gx > clip.right) {
      // Past the clip: only the advance of the rest is left to count.
      pen += GetTextWidthN(text + pos, length - pos);
      break;
    }
  }
  return pen - x;
}

}  // namespace trellis

ITTFont* XFontCreate::CreateFontA(const char* /*name*/, int size, int bold, int /*italic*/,
                                  int /*underline*/, int /*outline*/, int /*charset*/) {
  if (size < 1) size = trellis::kDefaultSize;
  size = std::min(size, 256);
  trellis::Font* font = trellis::FontLibrary::Get().Make(size, bold == 1);
  if (font) ++font->m_uses;
  return font;
}

void XFontCreate::ReleaseFont(ITTFont* font) {
  trellis::FontLibrary& library = trellis::FontLibrary::Get();
  if (!font || !library.Owns(font)) return;
  // Fonts stay made for the life of the process (windows and text items keep plain pointers to
  // them); the count only tells whether uses are balanced.
  trellis::Font* f = static_cast<trellis::Font*>(font);
  if (f->m_uses > 0) --f->m_uses;
}

ITTFont* XFontCreate::GetDefaultFont() { return trellis::FontLibrary::Get().Default(); }

int XFontCreate::GetUseCount(const ITTFont* font) {
  if (!font || !trellis::FontLibrary::Get().Owns(font)) return 0;
  return static_cast<const trellis::Font*>(font)->m_uses;
}
