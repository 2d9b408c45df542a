#include "SrcClient/Kinhall/PersonAccWnd.h"

int PersonAccWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "PersonAccWnd");
}
