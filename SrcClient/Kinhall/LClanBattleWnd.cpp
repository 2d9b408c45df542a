/*
 * Creates the window from its script node and answers 1, or 0 on failure.
 */
#include "SrcClient/Kinhall/LClanBattleWnd.h"

int LClanBattleWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateFromScript(parent, node, id, "LClanBattleWnd", {}) ? 1 : 0;
}
