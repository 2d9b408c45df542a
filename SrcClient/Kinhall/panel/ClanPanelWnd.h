// ClanPanelWnd: the clan panel of a player whose clan is established: a frame with a close button,
// five tab buttons, two action buttons and the clan's five pages (clan, members, warehouse,
// battles, unions), at most one of them shown.
//
// Flow: Open registers the panel for the message its current page waits for (waitMsg) and for
// 1051, then switches to the current tab; the page asks for its data and the panel stays hidden
// until that message (1033 or 1035) is notified, which shows it at (280, 120) with the clan name
// as its title. Tabs 10010 and 10020 are remembered as the tab the next Open returns to; the other
// tabs switch pages without being remembered; tab 10030 does nothing. Reset (the window manager
// closing the other windows) returns to tab 10020 and message 1033. 1051 closes the panel.
//
// Creation: the window's children come from the control factory with the page maker in front,
// which builds the children named after a page class as that page (a page whose Create fails is
// released and left to the factory, which makes it a plain window). The tab buttons may be
// missing from the script; the close and action buttons may not.
#pragma once

#include <cstdint>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "widgets/ControlFactory.h"

class ClanPageBase;
class TabButton;
class XButton;

class ClanPanelWnd : public ClanMainWnd {
 public:
  enum : int {
    kClanTab = 10010,
    kMemberTab = 10020,
    kWarehouseTab = 10030,  // inert: its click does nothing
    kUnionTab = 10040,
    kBattleTab = 10050,
  };

  ClanPanelWnd();
  ~ClanPanelWnd() override;

  // IClanWnd
  int Create(XWindow* parent, IResObject* node, int id) override;
  // Showing first moves the panel's top-left corner to (280, 120).
  void Show(bool show) override;
  // 1033, 1035: title and show; 1051: Close. Always 1.
  int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

  // XWindow: Ctrl+F on the open panel finds a member: the member page and its search box.
  void OnKeyDown(unsigned key, unsigned flags) override;

  // ClanMainWnd
  int Open() override;
  int Close() override;
  void Reset() override;

  // Hides every page but the one related to tabId, shows that one and marks the tabs. Only tabs
  // 10010 and 10020 become the tab (and their page's message the wait message) of the next Open.
  void SwitchTo(int tabId);

  int GetCurrentTab() const { return m_currentTab; }
  uint16_t GetWaitMsg() const { return m_waitMsg; }
  const std::vector<ClanPageBase*>& GetPages() const { return m_pages; }

 private:
  // Builds the children named "ClanPage", "MemberPage", "WarehousePage", "ClanBattlePage" and
  // "ClanUnionPage" (of type "window") as pages of the panel.
  class PageMaker final : public IControlHook {
   public:
    explicit PageMaker(ClanPanelWnd& panel) : m_panel(panel) {}
    bool CreateCustom(XWindow* wnd, IResObject* child, const char* keyword, int id) override;

   private:
    ClanPanelWnd& m_panel;
  };

  // Cues: while the panel is open it listens, beside its own listening, to what changes a
  // page, and marks the tab of a page not shown (tabs that take marks only). A listener of its
  // own, so the panel's wait for its page's data stays what it is.
  class CueListener final : public IClanWnd {
   public:
    explicit CueListener(ClanPanelWnd& panel) : m_panel(panel) {}
    int Create(XWindow*, IResObject*, int) override { return 1; }
    void Show(bool) override {}
    int OnNotify(unsigned msgId, const void* data, uintptr_t extra) override;

   private:
    ClanPanelWnd& m_panel;
  };
  void ListenForCues(bool listen);
  void OnCue(uint16_t msgId, const void* data, uintptr_t extra);
  // Marks the tab that takes marks with that id, unless its page is the one shown or it shows no
  // page (the inert tab, or a tab no page relates to).
  void MarkTab(int tabId);
  // Whether a click on the tab shows a page.
  bool TabShowsPage(int tabId) const;
  // Remembers who is online now: a member who comes online later marks the member tab.
  void RememberOnline(const MemberList& members);

  void OnCloseClicked();
  void OnClanTab();
  void OnMemberTab();
  void OnUnionTab();
  void OnBattleTab();
  void OnAction1();
  void OnAction2();

  std::vector<ClanPageBase*> m_pages;   // pages made by the page maker, in creation order
  XButton* m_tab1 = nullptr;            // 10010
  XButton* m_tab2 = nullptr;            // 10020
  XButton* m_tab3 = nullptr;            // 10030
  XButton* m_tab4 = nullptr;            // 10050
  XButton* m_tab5 = nullptr;            // 10040
  XButton* m_action1 = nullptr;         // 10060
  XButton* m_action2 = nullptr;         // 10070
  std::vector<TabButton*> m_tabs;       // 10010, 10020, 10030, 10050, 10040
  XButton* m_closeButton = nullptr;     // 10001
  int m_currentTab = kMemberTab;        // the tab the next Open shows
  uint16_t m_waitMsg = kMsgMemberList;  // the message whose arrival shows the panel
  PageMaker m_pageMaker{*this};
  CueListener m_cueListener{*this};
  int m_shownTab = 0;  // the tab whose page is shown, 0 while closed
  // Members online when the member page was shown, in list order until a check sorts them.
  std::vector<uint32_t> m_onlineSeen;
  bool m_onlineSeenSorted = false;
  bool m_onlineRemembered = false;
};
