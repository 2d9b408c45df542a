/*
 * Creates the window from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/ClanIntroWnd.h"

int ClanIntroWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "ClanIntroWnd", {}) ? 1 : 0;
}
