// MemberAccWnd: edits the rights of the clan's members.
//
// For now the window is built from its script node and opens, closes and resets as every clan
// window does; its controls, requests and messages are still to come.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/ClanMainWnd.h"

class MemberAccWnd : public ClanMainWnd {
 public:
  int Create(XWindow* parent, IResObject* node, int id) override;

  // Set by the member page before Open: the window hidden while this one shows (the clan panel;
  // null for none) and the member to list first (0: the player himself).
  void SetReturnWindow(ClanMainWnd* window) { m_returnWindow = window; }
  void SetFirstMember(uint32_t memberId) { m_firstMember = memberId; }
  ClanMainWnd* GetReturnWindow() const { return m_returnWindow; }
  uint32_t GetFirstMember() const { return m_firstMember; }

 private:
  uint32_t m_firstMember = 0;
  ClanMainWnd* m_returnWindow = nullptr;
};
