#include "SrcClient/Kinhall/LClanBattleWnd.h"

int LClanBattleWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "LClanBattleWnd");
}
