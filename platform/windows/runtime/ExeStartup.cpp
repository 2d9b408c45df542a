// The entry point of the Microsoft-ABI programs: static objects, the arguments from msvcrt.dll,
// main, then the exit functions and the process's end with main's status.
#include <cstdlib>

#include "platform/windows/runtime/Runtime.h"

int main(int argc, char** argv);

namespace {
struct StartupInfo {
  int newMode;
};
}  // namespace

extern "C" int __getmainargs(int* argc, char*** argv, char*** env, int expandWildcards,
                             StartupInfo* info);

extern "C" void mainCRTStartup() {
  kinrt::RunInitializers();
  int argc = 0;
  char** argv = nullptr;
  char** env = nullptr;
  StartupInfo info{0};
  __getmainargs(&argc, &argv, &env, 0, &info);
  const int status = main(argc, argv);
  kinrt::RunExitFunctions();
  std::exit(status);
}
