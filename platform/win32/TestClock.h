// Test seam of the GetTickCount stand-in: tests and the sandbox's scenarios set the clock.
#pragma once

#include "host/Win32.h"

// From now on GetTickCount answers ticks until the next call; the real clock is left.
KH_WIN32_API void SetTickCountForTesting(DWORD ticks);
// Back to the real clock.
KH_WIN32_API void UseRealTickCount();
