#include "SrcClient/Kinhall/TextInputWnd.h"

int TextInputWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "TextInputWnd");
}
