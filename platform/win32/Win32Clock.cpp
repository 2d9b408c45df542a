#include <time.h>

#include "platform/win32/TestClock.h"

namespace {
bool g_fixed = false;
DWORD g_fixedTicks = 0;

// Milliseconds since the machine started, as the real counter counts them (so a program's first
// seconds are not its clock's first seconds).
DWORD RealTicks() {
  timespec now{};
#ifdef CLOCK_BOOTTIME
  clock_gettime(CLOCK_BOOTTIME, &now);
#else
  clock_gettime(CLOCK_MONOTONIC, &now);
#endif
  const unsigned long long ms = static_cast<unsigned long long>(now.tv_sec) * 1000ull +
                                static_cast<unsigned long long>(now.tv_nsec) / 1000000ull;
  // Truncation to 32 bits wraps exactly as the real counter does.
  return static_cast<DWORD>(ms);
}
}  // namespace

extern "C" DWORD GetTickCount() { return g_fixed ? g_fixedTicks : RealTicks(); }

void SetTickCountForTesting(DWORD ticks) {
  g_fixed = true;
  g_fixedTicks = ticks;
}

void UseRealTickCount() { g_fixed = false; }
