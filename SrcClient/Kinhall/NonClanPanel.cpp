#include "SrcClient/Kinhall/NonClanPanel.h"

int NonClanPanel::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "NonClanPanel");
}
