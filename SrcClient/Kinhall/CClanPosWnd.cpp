/*
 * Creates the window from its script node, and raises it on request when it is visible.
 */
#include "SrcClient/Kinhall/CClanPosWnd.h"

int CClanPosWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "CClanPosWnd", {}) ? 1 : 0;
}

bool CClanPosWnd::IsOpenRaise() {
  // A hidden window is left untouched, and false tells the caller so.
  if (!IsVisible()) return false;
  BringToTopLevel();
  return true;
}
