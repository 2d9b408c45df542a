#include "SrcClient/Kinhall/CClanUnitMembWnd.h"

int CClanUnitMembWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "CClanUnitMembWnd");
}
