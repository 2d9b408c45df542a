#include <cstdio>

#include "host/Win32.h"

// Without a debugger attached, the debugger output is standard error.
extern "C" void OutputDebugStringA(const char* text) {
  if (!text) return;
  std::fputs(text, stderr);
  std::fflush(stderr);
}
