// PersonAccWnd: shows the rights of one member.
//
// For now the window is built from its script node and opens, closes and resets as every clan
// window does; its controls, requests and messages are still to come.
#pragma once

#include "SrcClient/Kinhall/ClanMainWnd.h"

class PersonAccWnd : public ClanMainWnd {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override;
};
