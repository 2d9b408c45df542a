/*
 * Gives clan windows their common opening, closing and creation. Open and Close both work through
 * Show, and creation builds the window first, then its children, then hides it.
 */
#include "SrcClient/Kinhall/ClanMainWnd.h"

#include "SrcClient/Kinhall/Kinhall.h"
#include "SrcClient/Kinhall/ModuleLog.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/trellis/CTrellisHelper.h"

int ClanMainWnd::Open() {
  Show(true);
  return 1;
}

int ClanMainWnd::Close() {
  Show(false);
  return 1;
}

int ClanMainWnd::IsOpen() { return IsVisible() ? 1 : 0; }

void ClanMainWnd::Reset() {}

void ClanMainWnd::Show(bool show) {
  if (!show) {
    SetVisible(false);
    return;
  }
  SetVisible(true);
  BringToTopLevel();
  SetActive();
  confirmPending = 0;
}

int ClanMainWnd::OnHook(int, int, int) { return 1; }

// Goes through the virtual Close, so a window that overrides it also runs its own closing steps on
// Escape.
void ClanMainWnd::OnEscape() {
  if (confirmPending) return;
  Close();
}

bool ClanMainWnd::BuildWindow(XWindow* parent, IResObject* node, int id, const char* className) {
  // A null node takes the same failure path as a window the toolkit could not build.
  if (node && CTrellisHelper::CreateXWindow(parent, node, id, this)) return true;
  ModuleLog::Printf(ModuleLog::kColourLog, gbk::kLogCreateWindowFailed, className);
  return false;
}

void ClanMainWnd::BuildStockChildren(XWindow* window, IResObject* node) {
  const int count = node->GetChildCount();
  for (int i = 0; i < count; ++i) {
    IResObject* child = node->GetChild(i);
    if (!child) continue;
    // A node that yields no window is skipped with everything below it, as its children would have
    // no parent.
    if (XWindow* built = CTrellisHelper::CreateXWindow(window, child, -1, nullptr)) {
      BuildStockChildren(built, child);
    }
  }
}

int ClanMainWnd::CreateHidden(XWindow* parent, IResObject* node, int id, const char* className) {
  if (!BuildWindow(parent, node, id, className)) return 0;
  BuildStockChildren(this, node);
  Show(false);
  sink = Kinhall::CurrentRequestSink();
  return 1;
}
