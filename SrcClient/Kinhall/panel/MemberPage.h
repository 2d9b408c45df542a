// MemberPage: the clan panel's page of the clan's members and of the actions on them.
//
// Map:
//   MemberPage.cpp         creation and signals, page show / hide, OnNotify, Fill (the list),
//                          OnSelect
//   MemberPageActions.cpp  the buttons (quit, rights, transfer, invite, positions), the member
//                          menu and its three position sub-menus, appointments, the questions
//                          and the confirmation handler
//
// Flow: OnPageShow listens to 1035 and 1033 and asks for both; every 1033 notified rebuilds the
// list: the player's own row first (highlighted), then the other members in list order (only the
// online ones while the check box is ticked); the sort and the scroll position survive the
// rebuild, the selection does not. Actions that change the clan are asked first (ConfirmAction,
// the panel as owner) and sent as controller requests on a yes; the page never changes the member
// data, it redraws when 1033 comes again. Every answer that sends for the selected member does
// nothing when no member is selected by then.
//
// Columns: 0 name (data: member id), 1 level up to 120, 2 level above 120, 3 position title,
// 4 profession, 5 activity, 6 online or not (data: the online flag). Columns 1, 2 and 5 are
// numeric: their data is the level (both) and the activity, which they sort by.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "SrcClient/Kinhall/kit/ClanPageBase.h"
#include "SrcClient/Kinhall/kit/ConfirmAction.h"
#include "SrcClient/Kinhall/panel/MemberFilter.h"

class ListCtrl;
class MemberList;
class MenuCtrl;
class XButton;
class XCheckBox;
class XEdit;
struct ClanMember;
struct ClanRecord;

class MemberPage : public ClanPageBase {
 public:
  // The columns the list is filled with; a script list with fewer shows the ones it has.
  enum : int { kColumnCount = 7 };

  MemberPage();

  // IClanWnd: the ClanPageBase creation, then the page, its controls and its signals; 0 on any
  // failure (a control missing or of the wrong kind, a list with fewer than seven columns).
  int Create(XWindow* parent, IResObject* node, int id) override;
  // 1033: Fill, then show the page. 1035 changes nothing. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // ClanPageBase
  void OnPageShow() override;
  void OnPageHide() override;

  // Rebuilds the list. Nothing for a null record or list; when the player's own entry is
  // missing, the list stays empty and the counts and the icon keep what they showed.
  void Fill(const ClanRecord* record, const MemberList* members);
  // The list's selection changed (-1: none).
  void OnSelect(int row);
  // A right click on a row (the list selected it first); pops up the member menu.
  void OnRowRightClick(int row, int point);
  // An item of the member menu or of a sub-menu was chosen.
  void OnMenuItem(uint32_t itemId);
  // Sets *pt from the cursor and moves it so the menu (mode 0) or sub-menu 1 to 3 fits the page.
  void PlaceMenu(POINT* pt, int mode);
  // Asks to give the selected member the position code (0: dismiss him).
  void AppointOrDismiss(int code);

  // Finding members (when the script has the controls): the search box takes the keyboard; the
  // filters narrow the rows of the next rebuild, which runs at once from the clan data held.
  void FocusSearch();
  const MemberFilter& GetFilter() const { return m_filter; }

  // XWindow: Escape in a search box that holds text empties it instead of closing the panel.
  void OnKeyDown(unsigned key, unsigned flags) override;

  uint32_t GetSelectedId() const { return m_selectedId; }
  int GetSelectedRow() const { return m_selectedRow; }

 private:
  // Signal handlers.
  void OnOnlineFilterChanged(uint32_t check);
  void OnSelChanged(uint32_t row);
  void OnMenuChosen(uint32_t itemId);
  void OnQuit();
  void OnRights();
  void OnTransfer();
  void OnInvite();
  void OnPositions();
  void OnSearchEdited();
  void OnPositionFilterButton();
  // Rebuilds the list from the clan data held (no request: typing must not reach the server).
  void Refill();
  // ConfirmAction's answer: (answer, action id, param1, param2).
  void OnConfirm(int answer, int actionId, int param1, int param2);

  void AddMemberRow(const ClanMember& member, bool isPlayer);
  // Whether the member of a row is online: the row's online cell, or, in a list whose script left
  // that column out, the member's entry in the controller's list. False for no row.
  bool RowOnline(int row) const;
  // The profession name and the position title of a row, asked from the host and the
  // controller once per code in each rebuild (RowTexts), not once per row.
  std::string_view ProfessionText(int code);
  std::string_view PositionText(const ClanMember& member);
  void OpenSubMenu(int index);
  void AskTakeAway();
  void AskTransferAgain();
  void Ask(int actionId, const char* question, int param2);
  // The name in the selected row's key cell; empty when no row is selected.
  std::string SelectedName() const;
  // Refuses (with the notice) while the host shows another yes/no box.
  bool BoxAlreadyOpen() const;

  XWindow* m_countText = nullptr;             // 10202
  XCheckBox* m_onlineOnlyCheck = nullptr;     // 10203
  XWindow* m_iconImage = nullptr;             // 10210
  ListCtrl* m_memberList = nullptr;           // 10205
  XButton* m_quitButton = nullptr;            // 10207
  XButton* m_rightsButton = nullptr;          // 10206
  XButton* m_transferButton = nullptr;        // 10208
  XButton* m_inviteButton = nullptr;          // 10209
  XButton* m_positionsButton = nullptr;       // 10215
  MenuCtrl* m_memberMenu = nullptr;           // 10211, hidden except while in use
  MenuCtrl* m_subMenus[3] = {};               // 10212, 10213, 10214: sub-menus of m_memberMenu
  XEdit* m_searchEdit = nullptr;              // 10216, optional
  XButton* m_positionFilterButton = nullptr;  // 10217, optional
  MenuCtrl* m_positionFilterMenu = nullptr;   // 10218, optional; items 12400 to 12405
  MemberFilter m_filter;
  uint32_t m_selectedId = 0;  // member id of the selected row, 0 = none
  int m_selectedRow = -1;     // row index, -1 = none
  ConfirmAction m_confirm;

  // Texts the rows of one rebuild share, by code; Fill forgets them when it starts.
  struct RowTexts {
    enum : int { kCodes = 32 };  // profession and position codes 0 .. 31
    std::string profession[kCodes];
    std::string title[kCodes];
    bool professionKnown[kCodes] = {};
    bool titleKnown[kCodes] = {};
    // What the titles ask of the controller, asked once per rebuild: whether each entry of the
    // list is the one a look-up of its id finds, whether the controller holds clan data, and the
    // leader's id.
    bool firstEntries = false;
    bool clanDataHeld = false;
    uint32_t leaderId = 0;
    void Forget();
  };
  RowTexts m_rowTexts;
};
