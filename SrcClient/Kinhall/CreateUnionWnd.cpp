/*
 * Creates the window from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/CreateUnionWnd.h"

int CreateUnionWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "CreateUnionWnd", {}) ? 1 : 0;
}
