// The test clock on Windows. The module calls kernel32's own GetTickCount through the program's
// import table; setting the clock puts a function of ours into that table's GetTickCount entry,
// which answers the set ticks, or the real counter again after UseRealTickCount.
#include <cstring>

#include "platform/win32/TestClock.h"

namespace {

using TickFunction = DWORD(WINAPI*)();

TickFunction g_realTicks = nullptr;
bool g_fixed = false;
DWORD g_fixedTicks = 0;

DWORD WINAPI TestTicks() { return g_fixed ? g_fixedTicks : g_realTicks(); }

// Points every GetTickCount entry of the program's import table at TestTicks, once.
void Install() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  g_realTicks = reinterpret_cast<TickFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetTickCount")));
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return;
  for (auto* library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       library->Name != 0; ++library) {
    const DWORD namesAt =
        library->OriginalFirstThunk ? library->OriginalFirstThunk : library->FirstThunk;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + namesAt);
    auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + library->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++entries) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "GetTickCount") != 0) continue;
      DWORD protection = 0;
      VirtualProtect(&entries->u1.Function, sizeof entries->u1.Function, PAGE_READWRITE,
                     &protection);
      entries->u1.Function = reinterpret_cast<ULONG_PTR>(&TestTicks);
      VirtualProtect(&entries->u1.Function, sizeof entries->u1.Function, protection, &protection);
    }
  }
}

}  // namespace

void SetTickCountForTesting(DWORD ticks) {
  Install();
  g_fixed = true;
  g_fixedTicks = ticks;
}

void UseRealTickCount() { g_fixed = false; }
