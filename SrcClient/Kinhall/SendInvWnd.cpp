#include "SrcClient/Kinhall/SendInvWnd.h"

int SendInvWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "SendInvWnd");
}
