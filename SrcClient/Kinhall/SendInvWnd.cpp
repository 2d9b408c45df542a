/*
 * Creation leaves the return window alone; CreateFromScript's success becomes 1.
 */
#include "SrcClient/Kinhall/SendInvWnd.h"

int SendInvWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "SendInvWnd", {}) ? 1 : 0;
}
