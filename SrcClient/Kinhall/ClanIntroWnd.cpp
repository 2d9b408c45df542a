#include "SrcClient/Kinhall/ClanIntroWnd.h"

int ClanIntroWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "ClanIntroWnd");
}
