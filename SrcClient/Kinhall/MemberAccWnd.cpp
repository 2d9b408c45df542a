#include "SrcClient/Kinhall/MemberAccWnd.h"

int MemberAccWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "MemberAccWnd");
}
