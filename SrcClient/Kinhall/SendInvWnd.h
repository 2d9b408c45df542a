// SendInvWnd: invites a player into the clan, by name or picked in the game world.
//
// For now the window is built from its script node and opens, closes and resets as every clan
// window does; its controls, requests and messages are still to come.
#pragma once

#include "SrcClient/Kinhall/ClanMainWnd.h"

class SendInvWnd : public ClanMainWnd {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override;

  // Set by the member page before Open: the window hidden while this one shows (the clan panel;
  // null for none).
  void SetReturnWindow(ClanMainWnd* window) { m_returnWindow = window; }
  ClanMainWnd* GetReturnWindow() const { return m_returnWindow; }

 private:
  ClanMainWnd* m_returnWindow = nullptr;
};
