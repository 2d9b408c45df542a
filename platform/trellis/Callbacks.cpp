#include "platform/trellis/Callbacks.h"

#include <algorithm>
#include <vector>

#include "host/trellis/XScrollBar.h"
#include "host/trellis/XWindow.h"

namespace trellis {
namespace {

int g_depth = 0;
// Made when the library loads, not on first use: the first use may be a window's destructor,
// which must not need memory. Never freed, so windows destroyed late still find them.
std::vector<XWindow*>* const g_deferred = new std::vector<XWindow*>();
std::vector<XScrollBar*>* const g_attachedBars = new std::vector<XScrollBar*>();

std::vector<XWindow*>& Deferred() { return *g_deferred; }
std::vector<XScrollBar*>& AttachedBars() { return *g_attachedBars; }

}  // namespace

void RememberAttachment(XScrollBar* bar) {
  std::vector<XScrollBar*>& bars = AttachedBars();
  if (std::find(bars.begin(), bars.end(), bar) == bars.end()) bars.push_back(bar);
}

void ForgetAttachment(XScrollBar* bar) {
  std::vector<XScrollBar*>& bars = AttachedBars();
  bars.erase(std::remove(bars.begin(), bars.end(), bar), bars.end());
}

void WindowGone(XWindow* window) {
  // Few bars are attached at a time, mostly to other windows than the one that goes: the list is
  // copied (Attach(nullptr) edits it) only when one of them is attached to it.
  const std::vector<XScrollBar*>& attached = AttachedBars();
  if (std::none_of(attached.begin(), attached.end(),
                   [window](XScrollBar* bar) { return bar->GetAttached() == window; })) {
    return;
  }
  const std::vector<XScrollBar*> bars = attached;
  for (XScrollBar* bar : bars) {
    if (bar->GetAttached() == window) bar->Attach(nullptr);
  }
}

CallbackScope::CallbackScope() { ++g_depth; }

CallbackScope::~CallbackScope() {
  if (--g_depth == 0) FlushDeferredWindows();
}

bool CallbackScope::Active() { return g_depth > 0; }

void DeleteWindowWhenSafe(XWindow* window) {
  if (g_depth > 0) {
    Deferred().push_back(window);
  } else {
    delete window;
  }
}

void FlushDeferredWindows() {
  if (g_depth > 0) return;
  // Deleting may release further windows (destructors of module windows); keep going until empty.
  // The scope keeps those deferred too, and the loop picks them up.
  ++g_depth;
  std::vector<XWindow*>& windows = Deferred();
  while (!windows.empty()) {
    XWindow* window = windows.front();
    windows.erase(windows.begin());
    delete window;
  }
  --g_depth;
}

}  // namespace trellis
