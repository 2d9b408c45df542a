#include "SrcClient/Kinhall/TextEditWnd.h"

int TextEditWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "TextEditWnd");
}

int TextEditWnd::OnHook(int, int, int) { return 0; }
