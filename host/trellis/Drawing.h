// Drawing: the 16-bit surface (IEasel), bitmaps (IBitmap), fonts (ITTFont) and their makers.
#pragma once

#include "host/trellis/TrellisApi.h"

class ITTFont;

// Blend modes of IEasel::FillRect.
enum : int {
  kBlendNormal = 0,    // source over destination with the given alpha
  kBlendAdditive = 1,  // destination + source * alpha, saturating per channel
};

// A drawing surface of WPixels. Every operation is clipped to the surface and to the clip
// rectangle; the desktop sets the clip to the window being drawn.
class TRELLIS_API IEasel {
 public:
  // A new surface of width x height pixels, all black, clip = whole surface. Free with Release.
  static IEasel* Create(int width, int height);
  virtual void Release() = 0;

  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  // Row-major pixels; row y starts at GetBits() + y * GetPitch() (pitch in pixels).
  virtual WPixel* GetBits() = 0;
  virtual int GetPitch() const = 0;
  virtual WPixel GetPixel(int x, int y) const = 0;  // black outside the surface

  // The clip is always inside the surface; null = the whole surface.
  virtual void SetClipRect(const RECT* clip) = 0;
  virtual RECT GetClipRect() const = 0;

  // Fills rc with colour. alpha 0..255 (255 opaque, 0 nothing); blend one of kBlend*.
  virtual void FillRect(const RECT* rc, WPixel color, int blend = kBlendNormal,
                        int alpha = 255) = 0;
  // A one-pixel line; both end points are drawn.
  virtual void DrawLine(POINT from, POINT to, WPixel color) = 0;
  // GBK text with its top-left at (x, y) (the line's top, not the baseline), clipped further to
  // clip when given. Undecodable bytes draw as '?'. Answers the advance in pixels.
  virtual int DrawString(ITTFont* font, int x, int y, const char* text, WPixel color,
                         const RECT* clip = nullptr) = 0;
  // The same for the first length bytes of text.
  virtual int DrawStringN(ITTFont* font, int x, int y, const char* text, int length, WPixel color,
                          const RECT* clip = nullptr) = 0;

  // Writes the surface as an 8-bit RGB PNG file; false when it cannot be written.
  virtual bool SavePng(const char* path) const = 0;

 protected:
  virtual ~IEasel() = default;
};

// Flags of IBitmap::Draw. kBlitAlpha blends every pixel by its own alpha channel times the
// bitmap's global alpha (SetAlpha); kBlitMasked skips magenta pixels and pixels of alpha 0 and
// draws the others opaque (or blended, together with kBlitAlpha). 0 copies the pixels opaque.
enum : int { kBlitCopy = 0, kBlitAlpha = 3, kBlitMasked = 4 };

// An image of 16-bit colours with an 8-bit alpha channel and a global alpha.
class TRELLIS_API IBitmap {
 public:
  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  // Draws the w x h part starting at (srcX, srcY) with its top-left at (x, y). The part is cut
  // to the bitmap; flags are kBlit* values (kBlitAlpha | kBlitMasked combines both).
  virtual void Draw(IEasel* easel, int x, int y, int w, int h, int srcX, int srcY,
                    int flags) const = 0;
  // Global alpha for kBlitAlpha, 0..255 (values outside are clamped); 255 at creation.
  virtual void SetAlpha(int alpha) = 0;
  virtual int GetAlpha() const = 0;

  virtual WPixel GetPixel(int x, int y) const = 0;    // black outside
  virtual int GetPixelAlpha(int x, int y) const = 0;  // 0 outside
  virtual void SetPixel(int x, int y, WPixel color, int alpha = 255) = 0;

 protected:
  virtual ~IBitmap() = default;
};

// A font at one pixel size. Fonts come from XFontCreate and go back to it.
class TRELLIS_API ITTFont {
 public:
  // Line height in pixels (ascent + descent); text drawn at y occupies y .. y + GetHeight().
  virtual int GetHeight() const = 0;
  virtual int GetAscent() const = 0;
  // Width in pixels of a GBK text (sum of the advances).
  virtual int GetTextWidth(const char* text) const = 0;
  virtual int GetTextWidthN(const char* text, int length) const = 0;
  virtual int GetSize() const = 0;  // the pixel size asked for
  virtual bool IsBold() const = 0;

 protected:
  virtual ~ITTFont() = default;
};

// Makes fonts. Every name (the GBK "宋体" included) maps to the toolkit's one CJK font. Fonts are
// shared per (size, bold) and each CreateFontA should be matched by one ReleaseFont; a font stays
// usable after its last release (windows and text items keep plain pointers to fonts).
class TRELLIS_API XFontCreate {
 public:
  // size in pixels (values below 1 give the default 12); bold: 1 bold, 0 or -1 regular. italic,
  // underline, outline and charset are accepted and ignored. Null only when the font file cannot
  // be read.
  static ITTFont* CreateFontA(const char* name, int size, int bold, int italic = 0,
                              int underline = 0, int outline = 0, int charset = 0);
  static void ReleaseFont(ITTFont* font);  // null and foreign fonts are ignored
  // CreateFontA calls of a font not yet released (the default font counts one for itself).
  static int GetUseCount(const ITTFont* font);
  // The default window font (12 pixels, regular); owned by the toolkit, never released.
  static ITTFont* GetDefaultFont();
};

// Loads images and counts their users. A path is loaded once; each LoadImageA of it (and each
// CreateImage) needs one FreeImage.
class TRELLIS_API CImageLoader {
 public:
  static CImageLoader* GetInstance();

  // Where game paths ("Data\Ui\x.tga", backslashes) are looked up: a path is relative to the
  // data root unless it is absolute. Empty = the current directory.
  void SetDataRoot(const char* root);
  const char* GetDataRoot() const;

  // PNG, TGA or BMP. Null for a null or empty path, a missing file or an unreadable image.
  IBitmap* LoadImageA(const char* path);
  // A width x height bitmap in memory from 8-bit R, G, B, A quadruples (null = all transparent
  // black). Null for sizes below 1 or above 8192.
  IBitmap* CreateImage(int width, int height, const unsigned char* rgba);
  // Drops one use; the image is freed with its last use. Null and unknown pointers are ignored.
  void FreeImage(IBitmap* bitmap);

  // The number of uses of a bitmap (0 for unknown), for leak checks.
  int GetUseCount(const IBitmap* bitmap) const;
  // Images currently held by the loader.
  int GetImageCount() const;

 private:
  CImageLoader() = default;
};
