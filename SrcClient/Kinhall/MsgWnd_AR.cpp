#include "SrcClient/Kinhall/MsgWnd_AR.h"

int MsgWnd_AR::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "MsgWnd_AR");
}
