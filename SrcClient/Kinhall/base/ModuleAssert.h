// KH_ASSERT guards the module's own invariants: a programmer error stops a debug build at once.
// Data from the server or the host is never asserted: it is checked and answered with its log
// line or failure value. Release builds compile the check away, so the code after an assertion
// must still be safe when it does not hold (or must not be reachable then).
#pragma once

#include <cstdio>
#include <cstdlib>

#if defined(NDEBUG)
#define KH_ASSERT(condition) ((void)0)
#else
#define KH_ASSERT(condition) \
  ((condition) ? (void)0 : ::kinhall_detail::AssertFailed(#condition, __FILE__, __LINE__))
namespace kinhall_detail {
[[noreturn]] inline void AssertFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "Kinhall: assertion failed: %s (%s:%d)\n", condition, file, line);
  std::abort();
}
}  // namespace kinhall_detail
#endif
