#include "SrcClient/Kinhall/RecvInvWnd.h"

int RecvInvWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "RecvInvWnd");
}
