/*
 * Shows, hides and builds a top-level window. Open and Close go through the virtual Show, and
 * OnEscape through the virtual Close, so a derived window's override takes part. CreateFromScript
 * leaves the window hidden once it is built.
 */
#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "widgets/ControlFactory.h"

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
  // Hiding leaves confirmPending as it is.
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

void ClanMainWnd::MoveTopLeftTo(POINT origin) {
  const RECT& rc = GetWindowRect();
  // MoveWindow gets a distance: a corner at (100, 80) sent to (300, 175) moves by (200, 95).
  MoveWindow(origin.x - rc.left, origin.y - rc.top);
}

void ClanMainWnd::OnEscape() {
  if (confirmPending) return;
  Close();
}

bool ClanMainWnd::CreateFromScript(XWindow* parent, IResObject* node, int id, const char* className,
                                   std::initializer_list<ControlBinding> controls,
                                   IControlHook* hook) {
  // The chain stops at the first failure, so controls are bound only after the tree is built.
  const bool built = node &&
                     ControlFactory::CreateWindowTree(parent, this, node, id,
                                                      hook ? hook : GetDefaultControlHook()) &&
                     BindControls(this, className, controls) && AttachToModule();
  if (!built) {
    ModuleLog::Printf(ModuleLog::kColourLog, gbk::kLogCreateWindowFailed, className);
    return false;
  }
  Show(false);
  return true;
}
