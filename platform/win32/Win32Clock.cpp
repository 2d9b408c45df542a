#include <chrono>

#include "platform/win32/TestClock.h"

namespace {
bool g_fixed = false;
DWORD g_fixedTicks = 0;

DWORD RealTicks() {
  using namespace std::chrono;
  static const steady_clock::time_point start = steady_clock::now();
  // Truncation to 32 bits wraps exactly as the real counter does.
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}
}  // namespace

extern "C" DWORD GetTickCount() { return g_fixed ? g_fixedTicks : RealTicks(); }

void SetTickCountForTesting(DWORD ticks) {
  g_fixed = true;
  g_fixedTicks = ticks;
}

void UseRealTickCount() { g_fixed = false; }
