// ClanWndMgr: owns the fifteen top-level clan windows for the module's whole life.
//
// The constructor builds every window object (slot order 0 to 14, no toolkit window yet);
// CreateAllWindows builds their toolkit windows from the window script, in the fixed creation
// order; the destructor releases them in reverse slot order. The two toggles open or close a
// panel and then reset and close every other window except the received invitation.
#pragma once

#include <cstddef>
#include <cstdint>

class ClanMainWnd;
class IScript;

class CreateClanWnd;
class NonClanPanel;
class ClanPanelWnd;
class SendInvWnd;
class RecvInvWnd;
class ClanIntroWnd;
class TextEditWnd;
class MemberAccWnd;
class PersonAccWnd;
class LClanBattleWnd;
class MsgWnd_AR;
class CreateUnionWnd;
class CClanPosWnd;
class CClanUnitMembWnd;
class TextInputWnd;

class ClanWndMgr {
 public:
  enum : size_t { kWindowCount = 15 };

  ClanWndMgr();
  ~ClanWndMgr();
  ClanWndMgr(const ClanWndMgr&) = delete;
  ClanWndMgr& operator=(const ClanWndMgr&) = delete;

  // Creates every toolkit window from its node of the window script, hidden. Stops at the first
  // window that fails (it has logged its line) and answers 0; nonzero when all fifteen exist.
  // Called again after a failure, it goes on with the window that failed: the windows already
  // built are not built again.
  int CreateAllWindows(IScript* script);
  bool AllWindowsCreated() const { return m_createdSteps == kWindowCount; }

  void CloseAll();
  // Resets and closes every window except keep1 and keep2 (either may be null).
  void CloseAllExcept(ClanMainWnd* keep1, ClanMainWnd* keep2);
  // Both answer what Open or Close answered, 0 when the panel does not exist.
  int ToggleClanPanel();
  int ToggleNonClanPanel(unsigned char mode);

  CreateClanWnd* GetCreateClanWnd() const { return m_createClanWnd; }
  NonClanPanel* GetNonClanPanel() const { return m_nonClanPanel; }
  ClanPanelWnd* GetClanPanelWnd() const { return m_clanPanelWnd; }
  SendInvWnd* GetSendInvWnd() const { return m_sendInvWnd; }
  RecvInvWnd* GetRecvInvWnd() const { return m_recvInvWnd; }
  ClanIntroWnd* GetClanIntroWnd() const { return m_clanIntroWnd; }
  TextEditWnd* GetTextEditWnd() const { return m_textEditWnd; }
  MemberAccWnd* GetMemberAccWnd() const { return m_memberAccWnd; }
  PersonAccWnd* GetPersonAccWnd() const { return m_personAccWnd; }
  LClanBattleWnd* GetLClanBattleWnd() const { return m_lClanBattleWnd; }
  MsgWnd_AR* GetMsgWnd_AR() const { return m_msgWnd_AR; }
  CreateUnionWnd* GetCreateUnionWnd() const { return m_createUnionWnd; }
  CClanPosWnd* GetCClanPosWnd() const { return m_cClanPosWnd; }
  CClanUnitMembWnd* GetCClanUnitMembWnd() const { return m_cClanUnitMembWnd; }
  TextInputWnd* GetTextInputWnd() const { return m_textInputWnd; }

  // The window of a slot (0 to 14) as its base, null outside or when it could not be allocated.
  ClanMainWnd* GetSlot(size_t slot) const;
  // The windows in closing order (the order CloseAllExcept walks).
  ClanMainWnd* const* GetAllWindows() const { return m_allWindows; }

 private:
  // Slot order.
  CreateClanWnd* m_createClanWnd = nullptr;
  NonClanPanel* m_nonClanPanel = nullptr;
  ClanPanelWnd* m_clanPanelWnd = nullptr;
  SendInvWnd* m_sendInvWnd = nullptr;
  RecvInvWnd* m_recvInvWnd = nullptr;
  ClanIntroWnd* m_clanIntroWnd = nullptr;
  TextEditWnd* m_textEditWnd = nullptr;
  MemberAccWnd* m_memberAccWnd = nullptr;
  PersonAccWnd* m_personAccWnd = nullptr;
  LClanBattleWnd* m_lClanBattleWnd = nullptr;
  MsgWnd_AR* m_msgWnd_AR = nullptr;
  CreateUnionWnd* m_createUnionWnd = nullptr;
  CClanPosWnd* m_cClanPosWnd = nullptr;
  CClanUnitMembWnd* m_cClanUnitMembWnd = nullptr;
  TextInputWnd* m_textInputWnd = nullptr;

  ClanMainWnd* m_allWindows[kWindowCount] = {};  // closing order; null entries are skipped
  size_t m_createdSteps = 0;                     // the creation steps done, in creation order
};
