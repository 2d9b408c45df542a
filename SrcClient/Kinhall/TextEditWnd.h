// TextEditWnd: edits the clan's declaration or daily information.
//
// For now the window is built from its script node and opens, closes and resets as every clan
// window does; its controls, requests and messages are still to come.
#pragma once

#include "SrcClient/Kinhall/ClanMainWnd.h"

class TextEditWnd : public ClanMainWnd {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override;

  // The game client's hook: this window answers 0 where every other clan window answers 1.
  int OnHook(int a, int b, int c) override;
};
