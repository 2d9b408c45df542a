#include "SrcClient/Kinhall/CreateUnionWnd.h"

int CreateUnionWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "CreateUnionWnd");
}
