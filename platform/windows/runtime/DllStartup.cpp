// The entry point of the Microsoft-ABI DLLs: static objects are built when the DLL is loaded and
// destroyed when it is unloaded.
#include <windows.h>

#include "platform/windows/runtime/Runtime.h"

extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    kinrt::RunInitializers();
  } else if (reason == DLL_PROCESS_DETACH) {
    kinrt::RunExitFunctions();
  }
  return TRUE;
}
