/*
 * Replaces the program's global operator new and delete with malloc and free, and makes chosen
 * nothrow allocations return null. Arming sets a mode and a countdown and clears the counters. The
 * nothrow path then consumes the countdown, while the throwing path only counts.
 */
#include "tests/alloc/AllocationHook.h"

#include <cstdlib>
#include <new>

namespace {

enum class Mode { kOff, kFrom, kOnly };

Mode g_mode = Mode::kOff;
int g_countdown = 0;  // non-throwing allocations left before the one that fails
int g_failures = 0;
int g_throwingAfterFailure = 0;

// malloc(0) may return null, which callers would take for exhausted memory.
void* Allocate(std::size_t size) { return std::malloc(size ? size : 1); }

void* AllocateNothrow(std::size_t size) {
  if (g_mode != Mode::kOff) {
    // Tested before the decrement: n = 2 lets two allocations through and fails the third. The
    // countdown then stays at 0, so kFrom keeps failing.
    const bool fail = g_countdown == 0;
    if (g_countdown > 0) --g_countdown;
    if (fail) {
      if (g_mode == Mode::kOnly) g_mode = Mode::kOff;
      ++g_failures;
      return nullptr;
    }
  }
  return Allocate(size);
}

void* AllocateThrowing(std::size_t size) {
  // Counted even though the allocation goes ahead; kOnly is already off after its failure.
  if (g_failures > 0 && g_mode == Mode::kFrom) ++g_throwingAfterFailure;
  void* p = Allocate(size);
  if (!p) throw std::bad_alloc();
  return p;
}

void Arm(Mode mode, int n) {
  g_mode = mode;
  // A negative countdown would never reach 0, so nothing would fail.
  g_countdown = n < 0 ? 0 : n;
  g_failures = 0;
  g_throwingAfterFailure = 0;
}

}  // namespace

namespace allochook {

void FailFrom(int n) { Arm(Mode::kFrom, n); }
void FailOnly(int n) { Arm(Mode::kOnly, n); }
void Stop() { g_mode = Mode::kOff; }
int Failures() { return g_failures; }
int ThrowingAfterFailure() { return g_throwingAfterFailure; }

}  // namespace allochook

void* operator new(std::size_t size) { return AllocateThrowing(size); }
void* operator new[](std::size_t size) { return AllocateThrowing(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNothrow(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateNothrow(size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
