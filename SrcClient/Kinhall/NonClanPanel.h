// NonClanPanel: the panel a player without an established clan opens: the clans being founded.
//
// For now the window is built from its script node and opens, closes and resets as every clan
// window does; its controls, requests and messages are still to come.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/ClanMainWnd.h"

class NonClanPanel : public ClanMainWnd {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override;

  // The list mode (0, or 100 while the player's clan is being founded), set before Open.
  void SetMode(int8_t mode) { m_mode = mode; }
  int8_t GetMode() const { return m_mode; }

 private:
  int8_t m_mode = 0;
};
