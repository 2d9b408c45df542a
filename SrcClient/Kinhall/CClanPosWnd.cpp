#include "SrcClient/Kinhall/CClanPosWnd.h"

int CClanPosWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "CClanPosWnd");
}

bool CClanPosWnd::IsOpenRaise() {
  if (!IsVisible()) return false;
  BringToTopLevel();
  return true;
}
