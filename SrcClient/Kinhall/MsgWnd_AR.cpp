/*
 * Creates the window from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/MsgWnd_AR.h"

int MsgWnd_AR::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "MsgWnd_AR", {}) ? 1 : 0;
}
