/*
 * Creates the window from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/CreateClanWnd.h"

int CreateClanWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "CreateClanWnd", {}) ? 1 : 0;
}
