// Shared basics of the toolkit surface: the export macro, the 16-bit pixel and the input constants.
//
// Everything of the toolkit lives in the shared library "Trellis". Its classes are exported; on
// Windows the module imports them. Coordinates everywhere are screen (desktop surface) pixels,
// rectangles have exclusive right and bottom edges.
#pragma once

#include <cstdint>

#include "host/Win32.h"

#if defined(_WIN32)
#if defined(TRELLIS_BUILD)
#define TRELLIS_API __declspec(dllexport)
#else
#define TRELLIS_API __declspec(dllimport)
#endif
#else
#define TRELLIS_API __attribute__((visibility("default")))
#endif

// A pixel of the 16-bit RGB 5-6-5 surface: (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3).
struct WPixel {
  uint16_t color = 0;

  constexpr WPixel() = default;
  constexpr explicit WPixel(uint16_t rgb565) : color(rgb565) {}
  // From 8-bit components; each is cut to its low byte first.
  constexpr WPixel(int red, int green, int blue)
      : color(static_cast<uint16_t>((((red & 0xFF) >> 3) << 11) | (((green & 0xFF) >> 2) << 5) |
                                    ((blue & 0xFF) >> 3))) {}

  // The raw channel fields: red and blue 0..31, green 0..63.
  constexpr int Red5() const { return (color >> 11) & 0x1F; }
  constexpr int Green6() const { return (color >> 5) & 0x3F; }
  constexpr int Blue5() const { return color & 0x1F; }
  // The channels widened back to 0..255 (the low bits repeat the high ones).
  constexpr int Red() const { return (Red5() << 3) | (Red5() >> 2); }
  constexpr int Green() const { return (Green6() << 2) | (Green6() >> 4); }
  constexpr int Blue() const { return (Blue5() << 3) | (Blue5() >> 2); }

  constexpr bool operator==(WPixel other) const { return color == other.color; }
  constexpr bool operator!=(WPixel other) const { return color != other.color; }
};

// The colour that masked drawing (kBlitMasked) skips: pure magenta.
constexpr WPixel kMaskColor(255, 0, 255);

// Mouse buttons as the window callbacks receive them.
enum : int { kMouseButtonLeft = 1, kMouseButtonRight = 2, kMouseButtonMiddle = 3 };

// Bits of the flags argument of mouse callbacks: the buttons held at the time of the event
// (after a press, including the pressed one; after a release, without it) and the modifier keys.
enum : unsigned {
  kMouseFlagLeft = 0x01,
  kMouseFlagRight = 0x02,
  kMouseFlagShift = 0x04,
  kMouseFlagControl = 0x08,
  kMouseFlagMiddle = 0x10,
};

// Script geometry (rectangle edges, sizes) is kept within this many pixels either way, so that the
// arithmetic done on it later (moves, insets, sums of sizes) cannot overflow.
constexpr int kMaxScriptCoordinate = 1 << 24;

// Cursor shapes a window asks for with SetCursor.
enum : int { kCursorNormal = 0, kCursorHand = 1 };
