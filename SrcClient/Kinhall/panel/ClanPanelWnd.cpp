#include "SrcClient/Kinhall/panel/ClanPanelWnd.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/panel/ClanBattlePage.h"
#include "SrcClient/Kinhall/panel/ClanPage.h"
#include "SrcClient/Kinhall/panel/ClanUnionPage.h"
#include "SrcClient/Kinhall/panel/MemberPage.h"
#include "SrcClient/Kinhall/panel/WarehousePage.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"
#include "widgets/TabButton.h"

namespace {

const char kClassName[] = "ClanPanelWnd";

enum : int {
  kCloseButton = 10001,
  kAction1Button = 10060,
  kAction2Button = 10070,
};

// Where the panel shows itself.
constexpr POINT kPanelOrigin{280, 120};

// The game UIs the two action buttons open (number, mode); their meaning is the host's.
constexpr int kAction1Ui = 211;
constexpr int kAction2Ui = 209;
constexpr int kActionUiMode = 5;

// A page of the class named by a node, or null for another name.
ClanPageBase* MakePage(const char* name) {
  if (!name) return nullptr;
  if (std::strcmp(name, "ClanPage") == 0) return new (std::nothrow) ClanPage();
  if (std::strcmp(name, "MemberPage") == 0) return new (std::nothrow) MemberPage();
  if (std::strcmp(name, "WarehousePage") == 0) return new (std::nothrow) WarehousePage();
  if (std::strcmp(name, "ClanBattlePage") == 0) return new (std::nothrow) ClanBattlePage();
  if (std::strcmp(name, "ClanUnionPage") == 0) return new (std::nothrow) ClanUnionPage();
  return nullptr;
}

}  // namespace

ClanPanelWnd::ClanPanelWnd() = default;

// The pages are child windows of the panel and go with its window tree.
ClanPanelWnd::~ClanPanelWnd() = default;

bool ClanPanelWnd::PageMaker::CreateCustom(XWindow* wnd, IResObject* child, const char*, int id) {
  if (wnd != &m_panel || !child) return false;
  const char* type = child->GetPropertyString("type");
  if (!type || std::strcmp(type, "window") != 0) return false;
  ClanPageBase* page = MakePage(child->GetName());
  if (!page) return false;
  if (!page->Create(&m_panel, child, id)) {
    // The factory builds the child as a plain window instead.
    page->Release();
    return false;
  }
  m_panel.m_pages.push_back(page);
  return true;
}

int ClanPanelWnd::Create(XWindow* parent, IResObject* node, int id) {
  m_pages.clear();
  // The tabs may be missing from the script: the panel walks its tab list and drops null
  // entries, and a click on a missing tab cannot happen.
  if (!CreateFromScript(parent, node, id, kClassName,
                        {Required(kCloseButton, m_closeButton), Optional(kClanTab, m_tab1),
                         Optional(kMemberTab, m_tab2), Optional(kWarehouseTab, m_tab3),
                         Optional(kBattleTab, m_tab4), Optional(kUnionTab, m_tab5),
                         Required(kAction1Button, m_action1), Required(kAction2Button, m_action2)},
                        &m_pageMaker)) {
    return 0;
  }
  m_tabs.clear();
  for (XButton* tab : {m_tab1, m_tab2, m_tab3, m_tab4, m_tab5}) {
    // Plain buttons switch pages too; only tab buttons show which page is current.
    if (TabButton* tabButton = dynamic_cast<TabButton*>(tab)) m_tabs.push_back(tabButton);
  }
  Connect(m_closeButton->Clicked, this, &ClanPanelWnd::OnCloseClicked);
  if (m_tab1) Connect(m_tab1->Clicked, this, &ClanPanelWnd::OnClanTab);
  if (m_tab2) Connect(m_tab2->Clicked, this, &ClanPanelWnd::OnMemberTab);
  // m_tab3 (10030) is inert.
  if (m_tab4) Connect(m_tab4->Clicked, this, &ClanPanelWnd::OnBattleTab);
  if (m_tab5) Connect(m_tab5->Clicked, this, &ClanPanelWnd::OnUnionTab);
  Connect(m_action1->Clicked, this, &ClanPanelWnd::OnAction1);
  Connect(m_action2->Clicked, this, &ClanPanelWnd::OnAction2);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  Reset();
  return 1;
}

void ClanPanelWnd::Reset() {
  m_currentTab = m_tab2 ? m_tab2->GetID() : kMemberTab;
  m_waitMsg = kMsgMemberList;
}

int ClanPanelWnd::Open() {
  Listen(m_waitMsg);
  Listen(kMsgClanVoid);
  ListenForCues(true);
  // Stays hidden: OnNotify shows the panel when the page's data arrives (maybe from inside this
  // call, when the controller answers from its cache).
  SwitchTo(m_currentTab);
  return 1;
}

int ClanPanelWnd::Close() {
  StopListening(kMsgClanVoid);
  ListenForCues(false);
  m_shownTab = 0;
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (m_pages[i]) m_pages[i]->OnPageHide();
  }
  Show(false);
  return 1;
}

void ClanPanelWnd::SwitchTo(int tabId) {
  m_pages.erase(std::remove(m_pages.begin(), m_pages.end(), nullptr), m_pages.end());
  // By index: a page's OnPageShow may reach the panel again through a notification.
  for (size_t i = 0; i < m_pages.size(); ++i) {
    ClanPageBase* page = m_pages[i];
    if (page->GetRelationButton() != tabId) {
      page->OnPageHide();
      continue;
    }
    page->OnPageShow();
    if (tabId == kClanTab || tabId == kMemberTab) {
      m_waitMsg = static_cast<uint16_t>(page->GetWaitMsg());
      m_currentTab = tabId;
    }
  }
  m_tabs.erase(std::remove(m_tabs.begin(), m_tabs.end(), nullptr), m_tabs.end());
  for (TabButton* tab : m_tabs) {
    tab->SetActive(tab->GetID() == tabId, false);
    // The player looks at the page: what was new on it is seen.
    if (tab->GetID() == tabId) tab->SetMarked(false);
  }
  m_shownTab = tabId;
  if (tabId == kMemberTab && context.IsBound() && context.Clan().HasMemberList()) {
    RememberOnline(context.Clan().GetMemberList());
  }
}

void ClanPanelWnd::Show(bool show) {
  if (show) {
    MoveTopLeftTo(kPanelOrigin);
  }
  ClanMainWnd::Show(show);
}

int ClanPanelWnd::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  switch (static_cast<uint16_t>(msgId)) {
    case kMsgMemberList:
    case kMsgClanRecord:
      // Both hand the clan record as their data.
      if (const ClanRecord* record = ClanRecordOf(data, extra)) {
        SetWindowTextA(record->clanName.c_str());
      }
      Show(true);
      StopListening(m_waitMsg);
      break;
    case kMsgClanVoid:
      Close();
      break;
    default:
      break;
  }
  return 1;
}

void ClanPanelWnd::OnKeyDown(unsigned key, unsigned flags) {
  if (key != 'F' || !(flags & kMouseFlagControl) || !IsVisible()) {
    ClanMainWnd::OnKeyDown(key, flags);
    return;
  }
  for (ClanPageBase* page : m_pages) {
    MemberPage* members = dynamic_cast<MemberPage*>(page);
    if (!members) continue;
    if (!members->IsVisible()) SwitchTo(members->GetRelationButton());
    members->FocusSearch();
    return;
  }
}

void ClanPanelWnd::OnCloseClicked() { Close(); }

// ---- cues ---------------------------------------------------------------------------------------

namespace {

// What marks which tab. The deferred messages (invitations, alliance prompts) are left out: a
// listener there would count as a window that took the message, and it would not wait for its
// dialog in the pending queue.
struct Cue {
  uint16_t msgId;
  int tabId;
};
constexpr Cue kCues[] = {
    {kMsgWarehouseLog, ClanPanelWnd::kWarehouseTab}, {kMsgBattleList, ClanPanelWnd::kBattleTab},
    {kMsgBattleNotice, ClanPanelWnd::kBattleTab},    {kMsgUnionList, ClanPanelWnd::kUnionTab},
    {kMsgMemberList, ClanPanelWnd::kMemberTab},
};

}  // namespace

int ClanPanelWnd::CueListener::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  m_panel.OnCue(static_cast<uint16_t>(msgId), data, extra);
  return 1;
}

void ClanPanelWnd::ListenForCues(bool listen) {
  if (!context.IsBound()) return;
  bool anyTabTakesMarks = false;
  for (TabButton* tab : m_tabs) anyTabTakesMarks = anyTabTakesMarks || (tab && tab->TakesMarks());
  for (const Cue& cue : kCues) {
    if (listen && anyTabTakesMarks) {
      context.Listen(cue.msgId, &m_cueListener);
    } else {
      context.StopListening(cue.msgId, &m_cueListener);
    }
  }
}

void ClanPanelWnd::OnCue(uint16_t msgId, const void* data, uintptr_t extra) {
  if (msgId == kMsgMemberList) {
    const MemberList* members = MemberListOf(data, extra);
    if (!members) return;
    if (m_onlineRemembered && m_shownTab != kMemberTab) {
      // Sorted once, when a list first comes while another tab shows; remembering stays a walk.
      if (!m_onlineSeenSorted) {
        std::sort(m_onlineSeen.begin(), m_onlineSeen.end());
        m_onlineSeenSorted = true;
      }
      for (const ClanMember& member : *members) {
        if (member.online &&
            !std::binary_search(m_onlineSeen.begin(), m_onlineSeen.end(), member.id)) {
          MarkTab(kMemberTab);
          break;
        }
      }
    }
    if (m_shownTab == kMemberTab || !m_onlineRemembered) RememberOnline(*members);
    return;
  }
  for (const Cue& cue : kCues) {
    if (cue.msgId == msgId) MarkTab(cue.tabId);
  }
}

bool ClanPanelWnd::TabShowsPage(int tabId) const {
  if (tabId == kWarehouseTab) return false;  // inert
  for (ClanPageBase* page : m_pages) {
    if (page && page->GetRelationButton() == tabId) return true;
  }
  return false;
}

void ClanPanelWnd::MarkTab(int tabId) {
  // A tab that shows no page would keep its mark: no click can clear it.
  if (tabId == m_shownTab || !TabShowsPage(tabId)) return;
  for (TabButton* tab : m_tabs) {
    if (tab && tab->GetID() == tabId) tab->SetMarked(true);
  }
}

void ClanPanelWnd::RememberOnline(const MemberList& members) {
  m_onlineSeen.clear();
  m_onlineSeen.reserve(members.OnlineCount());
  for (const ClanMember& member : members) {
    if (member.online) m_onlineSeen.push_back(member.id);
  }
  m_onlineSeenSorted = false;
  m_onlineRemembered = true;
}

void ClanPanelWnd::OnClanTab() { SwitchTo(m_tab1->GetID()); }

void ClanPanelWnd::OnMemberTab() { SwitchTo(m_tab2->GetID()); }

void ClanPanelWnd::OnUnionTab() { SwitchTo(m_tab5->GetID()); }

void ClanPanelWnd::OnBattleTab() { SwitchTo(m_tab4->GetID()); }

void ClanPanelWnd::OnAction1() {
  IHost* host = context.Host();
  if (host && host->ui) host->ui->OpenGameUi(kAction1Ui, kActionUiMode);
}

void ClanPanelWnd::OnAction2() {
  IHost* host = context.Host();
  if (!host) return;
  if (host->player && host->player->IsDead()) {
    context.Notice(gbk::kNoticeCharacterDead);
    return;
  }
  if (host->ui) host->ui->OpenGameUi(kAction2Ui, kActionUiMode);
}
