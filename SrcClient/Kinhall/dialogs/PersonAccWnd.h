// PersonAccWnd: a member's own rights, read-only.
//
// Flow: the member page opens it for a player who is neither the leader nor a vice leader; it
// listens to 1033 and 1051 and asks for the member list, and each member list fills it and shows
// it at (5, 100): the player's name, his five rights as ticks (bits 0, 2, 1, 3 and 4 in the order
// of the boxes), the leader's rights always cleared, everything disabled. 1051 closes it.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

struct ClanRecord;
class MemberList;
class XButton;
class XCheckBox;
class XEdit;

class PersonAccWnd : public ClanMainWnd {
 public:
  enum : int { kRightBoxCount = 5, kClearedBoxCount = 5 };

  // IClanWnd
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing first moves the window's top-left corner to (5, 100).
  void Show(bool show) override;
  // 1033: Fill, and show when it answers true; 1051: Close. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Open listens to 1033 and 1051 and asks for the member list; Close stops
  // listening and hides; Reset does nothing.
  int Open() override;
  int Close() override;

  // Shows the player's rights; false (and, for the leader or a vice leader, the window closes)
  // when there is nothing to show.
  bool Fill(const ClanRecord* record, const MemberList* members);

 private:
  void OnCloseButton();

  XButton* m_closeButtons[3] = {};                   // 90001, 90008, 90009
  XEdit* m_nameEdit = nullptr;                       // 90003
  XCheckBox* m_rightBoxes[kRightBoxCount] = {};      // 90020 to 90024
  XCheckBox* m_clearedBoxes[kClearedBoxCount] = {};  // 90040 to 90044
  XWindow* m_disabledControls[2] = {};               // 90005, 90007
};
