// CClanUnitMembWnd: the members who hold one position, listed beside the positions chart.
//
// The chart calls ShowUnit(code, title) when the player clicks a unit's member count or the vice
// leaders: the list shows, in member-list order, every member with that position code (name, the
// two level columns, profession) as the controller holds them then; it does not follow later
// changes. A click on the caption (140001) closes the window.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

class ListCtrl;
class XButton;

class CClanUnitMembWnd : public ClanMainWnd {
 public:
  // Name, level up to 120, level above 120, profession; a script list with fewer columns shows
  // the ones it has.
  enum : int { kColumnCount = 4 };

  // IClanWnd. The window shows 540 pixels right of the place its script gives it.
  int Create(XWindow* parent, IResObject* node, int id) override;
  // The game client's hook: this window answers 0.
  int OnHook(int a, int b, int c) override;

  // Lists the members holding position code and shows the window; a non-empty title replaces the
  // caption. Without a member list the list stays empty.
  void ShowUnit(int code, const char* title);

 private:
  void OnCaption();

  XButton* m_caption = nullptr;  // 140001
  ListCtrl* m_list = nullptr;    // 140002
};
