/*
 * Creates the window and its stock children, left hidden until opened.
 */
#include "SrcClient/Kinhall/ClanPanelWnd.h"

int ClanPanelWnd::Create(XWindow* parent, IResObject* node, int id) {
  return CreateHidden(parent, node, id, "ClanPanelWnd");
}
