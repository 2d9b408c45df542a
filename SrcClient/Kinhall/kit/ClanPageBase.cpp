/*
 * Builds a page hidden and immovable, and redirects its mouse events to the child that holds the
 * mouse. CreatePage wraps BuildPage to log a failure; BuildPage runs the base Create, the control
 * factory, the binding and the module attachment in that order. The mouse handlers go through
 * ToMouseHolder and fall back to XWindow when there is no holder.
 */
#include "SrcClient/Kinhall/kit/ClanPageBase.h"

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IResObject.h"
#include "widgets/ControlFactory.h"

void ClanPageBase::OnPageShow() { Show(true); }

void ClanPageBase::OnPageHide() { Show(false); }

int ClanPageBase::Create(XWindow* parentWindow, IResObject* node, int) {
  if (!node || !parentWindow) return 0;
  parent = parentWindow;
  return node->GetProperty("relationbn", &relationButton, 0);
}

bool ClanPageBase::CreatePage(XWindow* parentWindow, IResObject* node, int id,
                              const char* className,
                              std::initializer_list<ControlBinding> controls) {
  if (!BuildPage(parentWindow, node, id, className, controls)) {
    // The panel goes on with a plain window in the page's place: say which page it lost.
    ModuleLog::Printf(ModuleLog::kColourLog, gbk::kLogCreateWindowFailed, className);
    return false;
  }
  return true;
}

bool ClanPageBase::BuildPage(XWindow* parentWindow, IResObject* node, int id, const char* className,
                             std::initializer_list<ControlBinding> controls) {
  // The qualified name matters: a plain Create call would dispatch to the derived page's override.
  if (!ClanPageBase::Create(parentWindow, node, id)) return false;
  if (!ControlFactory::CreateWindowTree(parentWindow, this, node, id, GetDefaultControlHook())) {
    return false;
  }
  // Pages stay where the panel put them; a drag on a page moves nothing.
  SetMovable(false);
  // Hidden before the binding, so a page whose binding fails does not stay visible.
  SetVisible(false);
  return BindControls(this, className, controls) && AttachToModule();
}

bool ClanPageBase::ToMouseHolder(MouseEvent event, int button, unsigned flags, POINT pt) {
  XWindow* holder = GetMouseHolder();
  if (!holder) return false;
  holder->SetMouseMove();
  (holder->*event)(button, flags, pt);
  return true;
}

void ClanPageBase::OnMouseDown(int button, unsigned flags, POINT pt) {
  // A pointer to a virtual member still dispatches on the holder's type, so the child's own
  // handler runs, with pt passed on unchanged.
  if (!ToMouseHolder(&XWindow::OnMouseDown, button, flags, pt)) {
    XWindow::OnMouseDown(button, flags, pt);
  }
}

void ClanPageBase::OnMouseUp(int button, unsigned flags, POINT pt) {
  if (!ToMouseHolder(&XWindow::OnMouseUp, button, flags, pt)) XWindow::OnMouseUp(button, flags, pt);
}

void ClanPageBase::OnMouseMove(int button, unsigned flags, POINT pt) {
  if (!ToMouseHolder(&XWindow::OnMouseMove, button, flags, pt)) {
    XWindow::OnMouseMove(button, flags, pt);
  }
}
