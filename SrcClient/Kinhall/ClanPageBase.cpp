/*
 * Supplies the pages' default showing and hiding, their creation checks, and mouse handling that
 * puts the window holding the mouse first.
 */
#include "SrcClient/Kinhall/ClanPageBase.h"

#include "host/IResObject.h"

void ClanPageBase::OnPageShow() { Show(true); }

void ClanPageBase::OnPageHide() { Show(false); }

int ClanPageBase::Create(XWindow* parentWindow, IResObject* node, int) {
  if (!node || !parentWindow) return 0;
  parent = parentWindow;
  // The outcome of reading the property is the outcome of the creation, so derived pages stop here
  // when it fails.
  return node->GetProperty("relationbn", &relationButton, 0);
}

// While a window holds the mouse it gets the event with the point unchanged, and the page's own
// handling is skipped.
void ClanPageBase::OnMouseDown(int button, unsigned flags, POINT pt) {
  if (XWindow* holder = GetMouseHolder()) {
    holder->SetMouseMove();
    holder->OnMouseDown(button, flags, pt);
    return;
  }
  XWindow::OnMouseDown(button, flags, pt);
}

void ClanPageBase::OnMouseUp(int button, unsigned flags, POINT pt) {
  if (XWindow* holder = GetMouseHolder()) {
    holder->SetMouseMove();
    holder->OnMouseUp(button, flags, pt);
    return;
  }
  XWindow::OnMouseUp(button, flags, pt);
}

void ClanPageBase::OnMouseMove(int button, unsigned flags, POINT pt) {
  if (XWindow* holder = GetMouseHolder()) {
    holder->SetMouseMove();
    holder->OnMouseMove(button, flags, pt);
    return;
  }
  XWindow::OnMouseMove(button, flags, pt);
}
