// Fuzzes the module's start-up from its two scripts, and the building of each of its windows from
// the window script.
//
// A whole start: the window script ("Data\\Scp\\ClanWnd.res") and the icon script
// ("Data\\Scp\\ClanIcon.res") are given to the host's script loader, the module is started as the
// game starts it, its windows are clicked, typed into and drawn, and it is released. Checked on
// the way: a start that fails says so in the log, a started module has its fifteen windows
// (hidden, on the desktop, with their ids) and the icon table the icon script names; the desktop
// never points into a window that left the tree; after the release no window, image, font use,
// sink or subscription of the module is left, nor anything it allocated (the leak check below).
//
// One window: beside a module started from the project's scripts (the window script cut down)
// and kept running, a window manager of the input's own builds the window of one slot from an
// edited copy of that window's part of the script; the window is opened and acted on (up to 16
// actions, a whole start takes up to 48), and destroyed after the player left the world.
// Checked: the built window is hidden, on the desktop, with its id; the desktop never points into
// a window that left the tree; afterwards the desktop holds the module's windows alone and the
// host's sinks and subscriptions are as they were. Building one window costs a fraction of a
// whole start, so these are most inputs.
//
// Input, by its first byte:
//   '<'    raw, a whole start: [window script]['\0' icon script]['\0' actions].
//   < 4    structured, a whole start: the rest drives edits of a window script, then edits of the
//          project's icon script, then the start and the actions.
//   other  structured, one window: the rest picks the slot, drives edits of the window's part of
//          the script, then the actions.
//
// The pieces, in script_loading/:
//   InputScripts      how an input's bytes become its scripts (the grammar of each kind of input)
//   ScriptGenerator   values, names and elements from the input, and the edits of a script tree
//   ScriptTree        a script as a tree that can be edited, read from and written as XML
//   ScriptVocabulary  what the toolkit and the module read: names, property forms, values worth
//                     trying, the ids the code looks up, the slots' windows (a header alone)
//   Environment       the process-wide state: the desktop, the images kept loaded, the project's
//                     scripts whole and cut down, the shared icons, the server's world
//   ServerSession     the simulated clan server joined to a host
//   Actions           what the input does to the windows and the module
//   Checks            Require, and what is verified of the desktop, the module and its release
//   WholeStart        a whole start: start-up, checks, actions, release
//   OneWindow         one window beside the module kept running
// This file: which kind an input is, and the leak check of the whole starts.
//
// KINHALL_FUZZ_DUMP=<prefix> in the environment writes an input's window script (and the icon
// script of a whole start) to <prefix>ClanWnd.res and <prefix>ClanIcon.res and traces the start,
// the log and the actions on standard error.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

#include <sanitizer/allocator_interface.h>
#include <sanitizer/lsan_interface.h>

#include "fuzz/script_loading/Checks.h"
#include "fuzz/script_loading/Environment.h"
#include "fuzz/script_loading/OneWindow.h"
#include "fuzz/script_loading/WholeStart.h"

namespace script_fuzz {
namespace {

// A structured input whose first byte is below this starts the whole module.
constexpr uint8_t kWholeStartMark = 4;

// ---- leaks -------------------------------------------------------------------------------------

// libFuzzer's own leak detection (off in this target's options) runs an input again whenever it
// allocated more than it freed, and then scans the heap: beside a running module most inputs
// leave some of its state grown (a list filled, a box asked), and the scans took a third of the
// time. A whole start ends with nothing of the module left, so it is checked here the same way:
// counted, run again when it allocated more than it freed (the first use of a cache does), and the
// heap scanned when the second run did too.
struct AllocationCount {
  bool counting = false;
  long mallocs = 0;
  long frees = 0;
};
AllocationCount g_allocations;

void CountMalloc(const volatile void*, size_t) {
  if (g_allocations.counting) ++g_allocations.mallocs;
}
void CountFree(const volatile void*) {
  if (g_allocations.counting) ++g_allocations.frees;
}

// Whether the whole start allocated no more than it freed.
bool BalancedWholeStart(const uint8_t* data, size_t size) {
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(CountMalloc, CountFree);
  if (!hooked) return true;
  g_allocations = AllocationCount{true, 0, 0};
  RunWholeStart(data, size);
  g_allocations.counting = false;
  return g_allocations.mallocs <= g_allocations.frees;
}

void CheckedWholeStart(const uint8_t* data, size_t size) {
  if (BalancedWholeStart(data, size) || BalancedWholeStart(data, size)) return;
  if (__lsan_do_recoverable_leak_check())
    Fail(__FILE_NAME__, __LINE__, "a whole start that leaks nothing");
}

}  // namespace
}  // namespace script_fuzz

// Raw inputs and one structured input in 64 start the whole module from their scripts; the others
// build one window beside a module that keeps running, which is many times faster.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  script_fuzz::Env();
  if (data[0] == '<' || data[0] < script_fuzz::kWholeStartMark) {
    script_fuzz::ReleaseStandingModule();
    script_fuzz::CheckedWholeStart(data, size);
    return 0;
  }
  FuzzedDataProvider fdp(data + 1, size - 1);
  return script_fuzz::RunOneWindow(fdp);
}
