/*
 * Builds the window through CreateFromScript and answers 0 if that fails.
 */
#include "SrcClient/Kinhall/TextInputWnd.h"

int TextInputWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "TextInputWnd", {}) ? 1 : 0;
}
