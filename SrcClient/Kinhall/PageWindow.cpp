#include "SrcClient/Kinhall/PageWindow.h"

#include "widgets/ControlFactory.h"

bool BuildPageWindow(XWindow* page, XWindow* parent, IResObject* node, int id) {
  if (!ControlFactory::CreateWindowTree(parent, page, node, id, GetDefaultControlHook())) {
    return false;
  }
  // Pages stay where the panel put them; a drag on a page moves nothing.
  page->SetMovable(false);
  page->SetVisible(false);
  return true;
}
