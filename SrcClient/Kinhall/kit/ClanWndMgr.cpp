/*
 * Owns the clan windows from allocation to release, and creates and closes them as a group. Each
 * window has a fixed slot number that GetSlot turns into a member pointer, and the creation and
 * closing tables are written in those numbers. The constructor allocates the windows,
 * CreateAllWindows then builds them from the script, and the destructor releases them. The toggles
 * switch one panel and then close the other windows except m_recvInvWnd.
 */
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"

#include <new>

#include "SrcClient/Kinhall/dialogs/CClanPosWnd.h"
#include "SrcClient/Kinhall/dialogs/CClanUnitMembWnd.h"
#include "SrcClient/Kinhall/dialogs/ClanIntroWnd.h"
#include "SrcClient/Kinhall/dialogs/CreateClanWnd.h"
#include "SrcClient/Kinhall/dialogs/CreateUnionWnd.h"
#include "SrcClient/Kinhall/dialogs/LClanBattleWnd.h"
#include "SrcClient/Kinhall/dialogs/MemberAccWnd.h"
#include "SrcClient/Kinhall/dialogs/MsgWnd_AR.h"
#include "SrcClient/Kinhall/dialogs/PersonAccWnd.h"
#include "SrcClient/Kinhall/dialogs/RecvInvWnd.h"
#include "SrcClient/Kinhall/dialogs/SendInvWnd.h"
#include "SrcClient/Kinhall/dialogs/TextEditWnd.h"
#include "SrcClient/Kinhall/dialogs/TextInputWnd.h"
#include "SrcClient/Kinhall/panel/ClanPanelWnd.h"
#include "SrcClient/Kinhall/panel/NonClanPanel.h"
#include "host/HostScripts.h"

namespace {

// How each window is built from the window script, in creation order. Two rows break the
// pattern: CreateUnionWnd has window id 206, and CClanUnitMembWnd is created before CClanPosWnd.
struct CreationStep {
  // A number for GetSlot, not the row's position: the first row names slot 2.
  size_t slot;
  int resourceId;  // the window's node in the window script
  int windowId;    // the toolkit id of the created window
};

// Needs one row for each slot. A row left out would be filled with zeros and name slot 0 again.
const CreationStep kCreationOrder[ClanWndMgr::kWindowCount] = {
    {2, 10000, 186},        // ClanPanelWnd
    {6, 20000, 191},        // TextEditWnd
    {0, 30000, 184},        // CreateClanWnd
    {1, 40000, 185},        // NonClanPanel
    {3, 50000, 188},        // SendInvWnd
    {4, 60000, 189},        // RecvInvWnd
    {5, 70000, 190},        // ClanIntroWnd
    {7, 80000, 187},        // MemberAccWnd
    {8, 90000, 192},        // PersonAccWnd
    {9, 100000, 193},       // LClanBattleWnd
    {10, 110000, 194},      // MsgWnd_AR
    {11, 120000, 206},      // CreateUnionWnd
    {13, 140000, 1000004},  // CClanUnitMembWnd
    {12, 130000, 1000003},  // CClanPosWnd
    {14, 150000, 1000005},  // TextInputWnd
};

// The slots in the order CloseAllExcept walks them.
const size_t kClosingOrder[ClanWndMgr::kWindowCount] = {2, 6, 0,  1,  3,  4,  5, 7,
                                                        8, 9, 10, 11, 12, 13, 14};

// Takes the pointer by reference so that the member itself becomes null.
template <class T>
void ReleaseWindow(T*& window) {
  if (window) window->Release();
  window = nullptr;
}

}  // namespace

ClanWndMgr::ClanWndMgr() {
  // A failed allocation leaves a null slot instead of throwing; CreateAllWindows answers 0 on
  // reaching it and CloseAllExcept skips it.
  m_createClanWnd = new (std::nothrow) CreateClanWnd();
  m_nonClanPanel = new (std::nothrow) NonClanPanel();
  m_clanPanelWnd = new (std::nothrow) ClanPanelWnd();
  m_sendInvWnd = new (std::nothrow) SendInvWnd();
  m_recvInvWnd = new (std::nothrow) RecvInvWnd();
  m_clanIntroWnd = new (std::nothrow) ClanIntroWnd();
  m_textEditWnd = new (std::nothrow) TextEditWnd();
  m_memberAccWnd = new (std::nothrow) MemberAccWnd();
  m_personAccWnd = new (std::nothrow) PersonAccWnd();
  m_lClanBattleWnd = new (std::nothrow) LClanBattleWnd();
  m_msgWnd_AR = new (std::nothrow) MsgWnd_AR();
  m_createUnionWnd = new (std::nothrow) CreateUnionWnd();
  m_cClanPosWnd = new (std::nothrow) CClanPosWnd();
  m_cClanUnitMembWnd = new (std::nothrow) CClanUnitMembWnd();
  m_textInputWnd = new (std::nothrow) TextInputWnd();
  // Runs last because it copies the pointers set above. The index is the closing position, not the
  // slot: m_allWindows[0] holds slot 2.
  for (size_t i = 0; i < kWindowCount; ++i) m_allWindows[i] = GetSlot(kClosingOrder[i]);
}

ClanWndMgr::~ClanWndMgr() {
  // Emptied first, so a closing walk during the releases below would meet only nulls.
  for (ClanMainWnd*& entry : m_allWindows) entry = nullptr;
  // Reverse slot order.
  ReleaseWindow(m_textInputWnd);
  ReleaseWindow(m_cClanUnitMembWnd);
  ReleaseWindow(m_cClanPosWnd);
  ReleaseWindow(m_createUnionWnd);
  ReleaseWindow(m_msgWnd_AR);
  ReleaseWindow(m_lClanBattleWnd);
  ReleaseWindow(m_personAccWnd);
  ReleaseWindow(m_memberAccWnd);
  ReleaseWindow(m_textEditWnd);
  ReleaseWindow(m_clanIntroWnd);
  ReleaseWindow(m_recvInvWnd);
  ReleaseWindow(m_sendInvWnd);
  ReleaseWindow(m_clanPanelWnd);
  ReleaseWindow(m_nonClanPanel);
  ReleaseWindow(m_createClanWnd);
}

// Both tables depend on these case numbers, so renumbering a window means changing its entries
// there too.
ClanMainWnd* ClanWndMgr::GetSlot(size_t slot) const {
  switch (slot) {
    case 0:
      return m_createClanWnd;
    case 1:
      return m_nonClanPanel;
    case 2:
      return m_clanPanelWnd;
    case 3:
      return m_sendInvWnd;
    case 4:
      return m_recvInvWnd;
    case 5:
      return m_clanIntroWnd;
    case 6:
      return m_textEditWnd;
    case 7:
      return m_memberAccWnd;
    case 8:
      return m_personAccWnd;
    case 9:
      return m_lClanBattleWnd;
    case 10:
      return m_msgWnd_AR;
    case 11:
      return m_createUnionWnd;
    case 12:
      return m_cClanPosWnd;
    case 13:
      return m_cClanUnitMembWnd;
    case 14:
      return m_textInputWnd;
    default:
      return nullptr;
  }
}

int ClanWndMgr::CreateAllWindows(IScript* script) {
  // The counter is a member and advances only after a success, so a later call resumes at the
  // window that failed. If the row at index 3 fails, the next call starts there and does not
  // create the first three again.
  for (; m_createdSteps < kWindowCount; ++m_createdSteps) {
    const CreationStep& step = kCreationOrder[m_createdSteps];
    ClanMainWnd* window = GetSlot(step.slot);
    if (!window) return 0;
    // A null script still reaches Create, as a null node; a window built through CreateFromScript
    // logs that and fails.
    IResObject* node = script ? script->GetNode(step.resourceId) : nullptr;
    if (!window->Create(nullptr, node, step.windowId)) return 0;
  }
  return 1;
}

void ClanWndMgr::CloseAll() { CloseAllExcept(nullptr, nullptr); }

void ClanWndMgr::CloseAllExcept(ClanMainWnd* keep1, ClanMainWnd* keep2) {
  for (ClanMainWnd* window : m_allWindows) {
    // Null keep arguments exclude nothing, which is how CloseAll reaches every window.
    if (!window || window == keep1 || window == keep2) continue;
    // There is no IsOpen test, so hidden windows are reset and closed as well.
    window->Reset();
    window->Close();
  }
}

int ClanWndMgr::ToggleClanPanel() {
  if (!m_clanPanelWnd) return 0;
  const int result = m_clanPanelWnd->IsOpen() ? m_clanPanelWnd->Close() : m_clanPanelWnd->Open();
  // Runs whether the panel was opened or closed, so other dialogs close both ways. The panel is
  // kept out because the walk would close it right after opening.
  CloseAllExcept(m_clanPanelWnd, m_recvInvWnd);
  return result;
}

int ClanWndMgr::ToggleNonClanPanel(unsigned char mode) {
  if (!m_nonClanPanel) return 0;
  int result = 0;
  if (m_nonClanPanel->IsOpen()) {
    result = m_nonClanPanel->Close();
  } else {
    // Set before Open, and only on the opening path: a call that closes the panel ignores mode.
    // The byte becomes signed, so 255 arrives as -1.
    m_nonClanPanel->SetMode(static_cast<int8_t>(mode));
    result = m_nonClanPanel->Open();
  }
  CloseAllExcept(m_nonClanPanel, m_recvInvWnd);
  return result;
}
