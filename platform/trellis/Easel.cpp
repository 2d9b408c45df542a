/*
 * Paints fills, lines and text into a block of pixels in memory and writes such blocks out as PNG
 * files. Every drawing call is cut to the clip rectangle, which SetClipRect keeps inside the
 * surface, so the row loops can index pixels without further checks. Fills hand their rows to the
 * pixel helpers, text goes to the font's own Draw, and SavePng expands the pixels to RGB bytes for
 * WritePng. Rows lie back to back, with the pitch equal to the width.
 */
#include "platform/trellis/Easel.h"

#if defined(_WIN32)
#include <stb_image_write.h>
#else
#include <png.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/trellis/Fonts.h"
#include "platform/trellis/Pixels.h"

namespace trellis {

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r;
  IntersectRect(&r, &a, &b);
  return r;
}

bool IsEmpty(const RECT& rc) { return IsRectEmpty(&rc) != 0; }

// The right and bottom edges are outside, so a point in the clip is a valid pixel index.
bool Contains(const RECT& rc, POINT pt) { return PtInRect(&rc, pt) != 0; }

RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

// The vector and clip are built from the raised members, not the arguments, which needs m_width
// and m_height declared before them. Even a 0 x 0 request has one pixel.
Easel::Easel(int width, int height)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_pixels(static_cast<size_t>(m_width) * m_height),
      m_clip{0, 0, m_width, m_height} {}

WPixel Easel::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return WPixel();
  return m_pixels[static_cast<size_t>(y) * m_width + x];
}

// Null restores the whole surface. A clip that misses the surface becomes empty, and nothing is
// drawn until it is changed.
void Easel::SetClipRect(const RECT* clip) {
  const RECT whole{0, 0, m_width, m_height};
  m_clip = clip ? Intersect(*clip, whole) : whole;
}

void Easel::FillRect(const RECT* rc, WPixel color, int blend, int alpha) {
  if (!rc || alpha <= 0) return;
  const RECT r = Intersect(*rc, m_clip);
  if (IsEmpty(r)) return;
  const int w = r.right - r.left;
  // Stepping over the pixels as uint16_t needs a WPixel to be nothing but its 16-bit colour.
  uint16_t* row = &m_pixels[static_cast<size_t>(r.top) * m_width + r.left].color;
  if (blend == kBlendAdditive) {
    const uint32_t weight = Weight32(std::min(alpha, 255));
    for (int y = r.top; y < r.bottom; ++y, row += m_width) {
      for (int x = 0; x < w; ++x) row[x] = AddSaturate(color.color, row[x], weight);
    }
    return;
  }
  if (alpha >= 255) {
    // Full-width rows have no gap between them, so a single run covers them all.
    if (w == m_width) {
      FillPixels(row, w * (r.bottom - r.top), color.color);
      return;
    }
    for (int y = r.top; y < r.bottom; ++y, row += m_width) FillPixels(row, w, color.color);
    return;
  }
  // Only alphas from 1 to 254 get here.
  const uint32_t weight = Weight32(alpha);
  for (int y = r.top; y < r.bottom; ++y, row += m_width) BlendSolidRow(row, w, color.color, weight);
}

void Easel::DrawLine(POINT from, POINT to, WPixel color) {
  if (from.y == to.y || from.x == to.x) {
    // A RECT leaves out its right and bottom edges, hence the + 1: (2, 5) to (6, 5) fills 2, 5, 7,
    // 6, five pixels with both ends included.
    RECT r{std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x) + 1,
           std::max(from.y, to.y) + 1};
    FillRect(&r, color, kBlendNormal, 255);
    return;
  }
  // Bresenham, each pixel checked against the clip.
  int x = from.x, y = from.y;
  const int dx = std::abs(to.x - from.x), sx = from.x < to.x ? 1 : -1;
  const int dy = -std::abs(to.y - from.y), sy = from.y < to.y ? 1 : -1;
  // dy is kept negative, so err balances the two axes. From (0, 0) to (3, 1), dx is 3, dy -1 and
  // err starts at 2; the pixels are (0, 0), (1, 0), (2, 1), (3, 1).
  int err = dx + dy;
  for (;;) {
    if (Contains(m_clip, POINT{x, y})) m_pixels[static_cast<size_t>(y) * m_width + x] = color;
    if (x == to.x && y == to.y) break;
    // Both tests use the same e2, taken before err changes, so one step may move along both axes.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

int Easel::DrawString(ITTFont* font, int x, int y, const char* text, WPixel color,
                      const RECT* clip) {
  if (!text) return 0;
  return DrawStringN(font, x, y, text, static_cast<int>(std::strlen(text)), color, clip);
}

int Easel::DrawStringN(ITTFont* font, int x, int y, const char* text, int length, WPixel color,
                       const RECT* clip) {
  Font* f = Font::From(font);
  if (!f || !text || length <= 0) return 0;
  // The caller's clip can only narrow the easel's, never widen it.
  const RECT area = clip ? Intersect(*clip, m_clip) : m_clip;
  // Returns the text's full advance in pixels, including what the clip hides.
  return f->Draw(m_pixels.data(), m_width, area, x, y, text, length, color.color);
}

// Saves the whole surface; the clip plays no part.
bool Easel::SavePng(const char* path) const {
  if (!path) return false;
  std::vector<unsigned char> rgb(static_cast<size_t>(m_width) * m_height * 3);
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    rgb[i * 3] = static_cast<unsigned char>(m_pixels[i].Red());
    rgb[i * 3 + 1] = static_cast<unsigned char>(m_pixels[i].Green());
    rgb[i * 3 + 2] = static_cast<unsigned char>(m_pixels[i].Blue());
  }
  return WritePng(path, m_width, m_height, rgb.data());
}

#if defined(_WIN32)

// The Windows builds carry stb's writer in the toolkit (platform/windows) and no libpng.
bool WritePng(const char* path, int width, int height, const unsigned char* rgb) {
  return stbi_write_png(path, width, height, 3, rgb, width * 3) != 0;
}

#else

namespace {

// The rows of an 8-bit RGB picture into a PNG stream; libpng reports its errors by jumping back
// to the setjmp, so nothing here lives across it but the two structures.
bool WriteRows(png_structp png, png_infop info, FILE* file, int width, int height,
               const unsigned char* rgb) {
  // A libpng error in any call below lands here a second time with a nonzero value. WritePng owns
  // the structures and the file, so it still frees and closes them after the false.
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_init_io(png, file);
  // Unfiltered rows compress best for pictures of flat areas, text and a few gradients (about
  // half the size of the adaptive filters), and quickly at the default level.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, 6);
  png_set_compression_mem_level(png, 9);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgb + static_cast<size_t>(y) * width * 3);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool WritePng(const char* path, int width, int height, const unsigned char* rgb) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  const bool written = png && info && WriteRows(png, info, file, width, height, rgb);
  // Runs after success and failure alike; a structure that was never made is passed as null.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  // fclose stands first so that it runs even when writing failed. It also flushes, so a full disk
  // can show up only here. After a failure the partial file stays at path.
  return std::fclose(file) == 0 && written;
}

#endif

}  // namespace trellis

// The destructor is private, so the caller gives the easel back through Release.
IEasel* IEasel::Create(int width, int height) { return new trellis::Easel(width, height); }
