/*
 * Passes on the shared script creation's outcome as 1 or 0.
 */
#include "SrcClient/Kinhall/PersonAccWnd.h"

int PersonAccWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "PersonAccWnd", {}) ? 1 : 0;
}
