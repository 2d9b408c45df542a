/*
 * Creates the window from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/CClanUnitMembWnd.h"

int CClanUnitMembWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "CClanUnitMembWnd", {}) ? 1 : 0;
}
