// What a Microsoft-ABI image built with clang and libc++ (used header-only) needs beside
// msvcrt.dll: operator new and delete, the type_info table the RTTI descriptors point to, the few
// compiled libc++ pieces the headers call, a C99 vsnprintf, and the initializer and atexit lists.
#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>

#include "platform/windows/runtime/Runtime.h"

// The floating-point support marker the compiler references once floating point is used.
extern "C" int _fltused = 0;

// ---- operator new and delete (malloc and free of msvcrt.dll) ----
void* operator new(std::size_t size) {
  void* p = std::malloc(size ? size : 1);
  if (!p) std::abort();  // no exceptions: out of memory ends the process as bad_alloc would
  return p;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace std {
const nothrow_t nothrow{};
}  // namespace std

// ---- RTTI ----
// Every type descriptor the compiler emits starts with a pointer to type_info's table of virtual
// operations. msvcrt.dll's __RTDynamicCast compares descriptors by their decorated names and never
// calls through that table, so one entry that ends the process is enough.
namespace {
void TypeInfoDestructor() { std::abort(); }
}  // namespace
extern "C" void (*const kTypeInfoTable[1])() __asm__("??_7type_info@@6B@") = {TypeInfoDestructor};

// ---- compiled parts of libc++ that its headers call ----
namespace std {
inline namespace __1 {
// The bucket counts of unordered containers: the smallest prime not below n.
size_t __next_prime(size_t n) {
  if (n <= 2) return 2;
  if (n % 2 == 0) ++n;
  for (;; n += 2) {
    bool prime = true;
    for (size_t d = 3; d <= n / d; d += 2) {
      if (n % d == 0) {
        prime = false;
        break;
      }
    }
    if (prime) return n;
  }
}
}  // namespace __1
}  // namespace std

// libc++'s std::type_info (the one std::function's target() compares with): the same descriptor,
// or descriptors of the same decorated name (".?AVName@@", compared past the leading dot as the
// names of types from other images are).
int std::type_info::__compare(const type_info& other) const noexcept {
  if (&__data == &other.__data) return 0;
  return std::strcmp(&__data.__decorated_name[1], &other.__data.__decorated_name[1]);
}

// ---- maths msvcrt.dll lacks on x86: C99's trunc, float forms ----
extern "C" double trunc(double value) {
  double whole = 0;
  std::modf(value, &whole);
  return whole;
}

extern "C" float frexpf(float value, int* exponent) {
  return static_cast<float>(std::frexp(static_cast<double>(value), exponent));
}

// ---- mingw-w64's <stdlib.h> names strtod __strtod (its C99 version); msvcrt.dll's serves ----
#undef strtod
extern "C" double __cdecl strtod(const char* text, char** end);
extern "C" double __strtod(const char* text, char** end) { return strtod(text, end); }

// ---- stdin, stdout and stderr ----
// mingw-w64's <stdio.h> reaches them through an imported __acrt_iob_func; msvcrt.dll has them
// as its FILE array _iob.
namespace {
FILE* StandardStream(unsigned index) { return &_iob[index]; }
}  // namespace
extern "C" FILE* (*const kStandardStream)(unsigned)__asm__("__imp____acrt_iob_func") =
    StandardStream;

// ---- C99 vsnprintf ----
// mingw-w64's <stdio.h> routes snprintf and vsnprintf here. msvcrt's _vsnprintf neither terminates
// a cut text nor answers the full length; this one does both, as C99 says.
extern "C" int __ms_vsnprintf(char* buffer, std::size_t size, const char* format, va_list args) {
  va_list again;
  va_copy(again, args);
  int written = size ? _vsnprintf(buffer, size, format, args) : -1;
  if (written < 0 || static_cast<std::size_t>(written) >= size) {
    if (size) buffer[size - 1] = '\0';
    written = _vscprintf(format, again);
  }
  va_end(again);
  return written;
}

// ---- initializers and exit functions ----
namespace {
using Routine = void (*)();

// The linker sorts the .CRT$XC* sections by name: everything the compiler puts into .CRT$XCU
// lies between these two markers.
#pragma section(".CRT$XCA", read)
#pragma section(".CRT$XCZ", read)
__declspec(allocate(".CRT$XCA")) const Routine g_initializersBegin = nullptr;
__declspec(allocate(".CRT$XCZ")) const Routine g_initializersEnd = nullptr;

Routine* g_exitFunctions = nullptr;
int g_exitCount = 0;
int g_exitCapacity = 0;
}  // namespace

// Static destructors are registered here; each image keeps its own list so a DLL's objects go
// when the DLL goes.
extern "C" int atexit(Routine routine) {
  if (!routine) return -1;
  if (g_exitCount == g_exitCapacity) {
    const int capacity = g_exitCapacity ? g_exitCapacity * 2 : 32;
    void* grown =
        std::realloc(g_exitFunctions, sizeof(Routine) * static_cast<std::size_t>(capacity));
    if (!grown) return -1;
    g_exitFunctions = static_cast<Routine*>(grown);
    g_exitCapacity = capacity;
  }
  g_exitFunctions[g_exitCount++] = routine;
  return 0;
}

namespace kinrt {

void RunInitializers() {
  for (const Routine* entry = &g_initializersBegin + 1; entry < &g_initializersEnd; ++entry) {
    if (*entry) (*entry)();
  }
}

void RunExitFunctions() {
  // A destructor may register more; they run too, before the ones registered earlier.
  while (g_exitCount > 0) g_exitFunctions[--g_exitCount]();
  std::free(g_exitFunctions);
  g_exitFunctions = nullptr;
  g_exitCapacity = 0;
}

}  // namespace kinrt
