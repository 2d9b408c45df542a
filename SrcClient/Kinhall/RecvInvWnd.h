// RecvInvWnd: shows an invitation the server delivered and sends the player's answer.
//
// For now the window is built from its script node and opens, closes and resets as every clan
// window does; its controls, requests and messages are still to come.
#pragma once

#include "SrcClient/Kinhall/ClanMainWnd.h"

class RecvInvWnd : public ClanMainWnd {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override;
};
