/*
 * Creation succeeds or fails with CreateFromScript, answered as 1 or 0.
 */
#include "SrcClient/Kinhall/RecvInvWnd.h"

int RecvInvWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "RecvInvWnd", {}) ? 1 : 0;
}
