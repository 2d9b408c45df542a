/*
 * Creates the window from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/MemberAccWnd.h"

int MemberAccWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "MemberAccWnd", {}) ? 1 : 0;
}
