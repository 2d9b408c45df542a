#include "SrcClient/Kinhall/CreateClanWnd.h"

int CreateClanWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "CreateClanWnd");
}
