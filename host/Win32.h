// The few Win32 types and functions the module and the toolkit use.
//
// On Windows these come from <windows.h>. Elsewhere platform/win32 supplies them with Win32's
// semantics (right and bottom rectangle edges exclusive, GetTickCount in milliseconds that wraps).
// Keep identifiers that <windows.h> defines as macros (DrawText, CreateFont, FindWindow,
// GetMessage, LoadImage, RGB, TRANSPARENT, ERROR, IN, OUT, interface, ...) out of every header the
// module sees.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// <windows.h> names MessageBoxA/W through this macro; our code calls neither and has a class of
// that name (the sandbox's message box).
#undef MessageBox
#else
#include <cstdint>

#define KH_WIN32_API __attribute__((visibility("default")))

typedef uint32_t DWORD;
typedef int32_t LONG;
typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef unsigned int UINT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;   // exclusive
  LONG bottom;  // exclusive
};

typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

// Virtual key codes delivered with key events.
enum : UINT {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,  // Page Up
  VK_NEXT = 0x22,   // Page Down
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_DELETE = 0x2E,
};

extern "C" {
// Milliseconds since the process started; wraps after 49.7 days like the real one.
KH_WIN32_API DWORD GetTickCount();
KH_WIN32_API BOOL CopyRect(RECT* dst, const RECT* src);
KH_WIN32_API BOOL InflateRect(RECT* rc, int dx, int dy);
// An empty intersection answers FALSE and zeroes dst.
KH_WIN32_API BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b);
KH_WIN32_API BOOL IsRectEmpty(const RECT* rc);
KH_WIN32_API BOOL PtInRect(const RECT* rc, POINT pt);
KH_WIN32_API BOOL SetRect(RECT* rc, int left, int top, int right, int bottom);
KH_WIN32_API BOOL OffsetRect(RECT* rc, int dx, int dy);
// Writes to standard error, as a debugger would show it.
KH_WIN32_API void OutputDebugStringA(const char* text);
}
#endif
