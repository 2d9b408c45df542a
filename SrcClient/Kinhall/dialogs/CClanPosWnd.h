// CClanPosWnd: the clan's organisation chart: the titles of the six named positions, who holds
// each head position, and how many members each of the six branches and squads has.
//
// Flow: showing listens to 1035 and 1033 and asks for both (the controller may answer from its
// cache at once); each answer refills the chart (Fill). The leader renames a named position by
// clicking its title, which opens the text input window (request 1094); a click on the vice
// leaders or on a member count lists those members in CClanUnitMembWnd. Hiding stops listening;
// Close also closes the member list. The window stays where its script puts it.
#pragma once

#include <cstdint>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"

struct ClanRecord;
class MemberList;
class XButton;

class CClanPosWnd : public ClanMainWnd {
 public:
  enum : int {
    kNamedPositionCount = 6,  // leader, vice leader, spouse and the three units
    kUnitCount = 6,           // the two branches or squads of each unit
    kRenameMaxLength = 16,    // bytes of a new title
  };

  // IClanWnd
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing listens to 1035 and 1033 and asks for both first; hiding stops listening.
  void Show(bool show) override;
  // 1033 and 1035: Fill; a 1035 with the member list the controller holds, when it holds one.
  // Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanMainWnd. Close also closes the member list; Reset does nothing.
  int Close() override;
  // The game client's hook: this window answers 0.
  int OnHook(int a, int b, int c) override;

  // True, and the window comes to the top, when it is visible (the member page then closes it).
  bool IsOpenRaise();

  // Empties every field, then writes the titles from record and the holders and counts from
  // members; either may be null (without a member list names and counts stay empty, the
  // counters keep the values of the last member list).
  void Fill(const ClanRecord* record, const MemberList* members);

  // The member counters: sub-unit 0 to 5 (position codes 16 to 21), and the vice leaders.
  int GetUnitCount(int unit) const;
  int GetViceLeaderCount() const { return m_viceLeaderCount; }

 private:
  void Rename(int index);
  void ListMembers(int code, XWindow* field, int count);
  void OnRenameLeader() { Rename(0); }
  void OnRenameViceLeader() { Rename(1); }
  void OnRenameSpouse() { Rename(2); }
  void OnRenameBattleHall() { Rename(3); }
  void OnRenameGuard() { Rename(4); }
  void OnRenameLogisticsHall() { Rename(5); }
  void OnViceLeaders();
  void OnUnit0() { OnUnit(0); }
  void OnUnit1() { OnUnit(1); }
  void OnUnit2() { OnUnit(2); }
  void OnUnit3() { OnUnit(3); }
  void OnUnit4() { OnUnit(4); }
  void OnUnit5() { OnUnit(5); }
  void OnUnit(int unit);
  void OnClose();

  XButton* m_closeButton = nullptr;   // 130001
  XButton* m_closeButton2 = nullptr;  // 130002
  // The 33 fields, by position of their table (see CClanPosWnd.cpp).
  XButton* m_titleFields[kNamedPositionCount] = {};
  XWindow* m_holderFields[kNamedPositionCount] = {};
  XWindow* m_secondHolderFields[kNamedPositionCount] = {};  // the units' deputies; null above
  XWindow* m_unitLabels[kUnitCount] = {};
  XWindow* m_unitLeaders[kUnitCount] = {};
  XButton* m_unitCounts[kUnitCount] = {};
  XButton* m_viceLeaderField = nullptr;  // 130502, also in m_holderFields

  int32_t m_unitCounters[kUnitCount] = {};
  int32_t m_viceLeaderCount = 0;
};
