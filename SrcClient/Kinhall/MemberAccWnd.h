// MemberAccWnd: edits the rights of the clan's members.
//
// For now the window is built from its script node and opens, closes and resets as every clan
// window does; its controls, requests and messages are still to come.
#pragma once

#include "SrcClient/Kinhall/ClanMainWnd.h"

class MemberAccWnd : public ClanMainWnd {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override;
};
