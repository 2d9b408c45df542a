// CClanUnitMembWnd: the members of one unit (hall, branch or squad) of the clan.
//
// For now the window is built from its script node and opens, closes and resets as every clan
// window does; its controls, requests and messages are still to come.
#pragma once

#include "SrcClient/Kinhall/ClanMainWnd.h"

class CClanUnitMembWnd : public ClanMainWnd {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override;
};
