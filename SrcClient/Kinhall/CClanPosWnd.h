// CClanPosWnd: the clan's positions, their holders and their titles.
//
// For now the window is built from its script node and opens, closes and resets as every clan
// window does; its controls, requests and messages are still to come.
#pragma once

#include "SrcClient/Kinhall/ClanMainWnd.h"

class CClanPosWnd : public ClanMainWnd {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override;

  // True, and the window comes to the top, when it is visible (the member page then closes it).
  bool IsOpenRaise();
};
