// Test seam of GetTickCount: tests and the sandbox's scenarios set the clock.
#pragma once

#include "host/Win32.h"

#ifndef _WIN32
// From now on GetTickCount answers ticks until the next call; the real clock is left.
KH_WIN32_API void SetTickCountForTesting(DWORD ticks);
// Back to the real clock.
KH_WIN32_API void UseRealTickCount();
#else
// The same on Windows, where GetTickCount is kernel32's: platform/windows/TestClock.cpp, linked
// into the test programs, takes the program's calls to it.
void SetTickCountForTesting(DWORD ticks);
void UseRealTickCount();
#endif
