/*
 * Shows the player his own clan rights as disabled tick boxes, refreshed by each member list that
 * arrives while the window listens. Open only subscribes and sends the request; the window appears
 * later, when OnNotify passes the list to Fill and Fill answers true. Fill reads the name from the
 * module and the rights from the clan data, and uses the message itself for the clan name in the
 * title. Close undoes both subscriptions, so Open must run again before another list can show the
 * window.
 */
#include "SrcClient/Kinhall/dialogs/PersonAccWnd.h"

#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XCheckBox.h"
#include "host/trellis/XEdit.h"

namespace {

const char kClassName[] = "PersonAccWnd";

enum : int {
  kCloseButton = 90001,
  kNameEdit = 90003,
  kDisabledControl1 = 90005,
  kDisabledControl2 = 90007,
  kOkButton = 90008,
  kCloseButton2 = 90009,
  // Five consecutive ids, 90020 to 90024. A box's index in m_rightBoxes also picks its entry in
  // kBoxRight, so the two orders must stay in step.
  kFirstRightBox = 90020,
  kFirstClearedBox = 90040,
};

constexpr POINT kWindowOrigin{5, 100};

// The rights bit each of the boxes 90020 to 90024 shows: the second box shows bit 2, the third
// bit 1.
constexpr int kBoxRight[PersonAccWnd::kRightBoxCount] = {kRightInvite, kRightEditTexts, kRightExpel,
                                                         kRightWarehouseLog, kRightWarehouseLogAlt};

}  // namespace

int PersonAccWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(
          parent, node, id, kClassName,
          {Required(kCloseButton, m_closeButtons[0]), Required(kOkButton, m_closeButtons[1]),
           Required(kCloseButton2, m_closeButtons[2]), Required(kNameEdit, m_nameEdit),
           Required(kFirstRightBox, m_rightBoxes[0]), Required(kFirstRightBox + 1, m_rightBoxes[1]),
           Required(kFirstRightBox + 2, m_rightBoxes[2]),
           Required(kFirstRightBox + 3, m_rightBoxes[3]),
           Required(kFirstRightBox + 4, m_rightBoxes[4]),
           Required(kFirstClearedBox, m_clearedBoxes[0]),
           Required(kFirstClearedBox + 1, m_clearedBoxes[1]),
           Required(kFirstClearedBox + 2, m_clearedBoxes[2]),
           Required(kFirstClearedBox + 3, m_clearedBoxes[3]),
           Required(kFirstClearedBox + 4, m_clearedBoxes[4]),
           Required(kDisabledControl1, m_disabledControls[0]),
           Required(kDisabledControl2, m_disabledControls[1])})) {
    return 0;
  }
  for (XButton* button : m_closeButtons)
    Connect(button->Clicked, this, &PersonAccWnd::OnCloseButton);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  return 1;
}

void PersonAccWnd::Show(bool show) {
  if (show) {
    // Runs for every list that fills the window, so a refresh while it is open puts it back at
    // this place too.
    MoveTopLeftTo(kWindowOrigin);
  }
  ClanMainWnd::Show(show);
}

int PersonAccWnd::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  switch (static_cast<uint16_t>(msgId)) {
    case kMsgMemberList:
      if (Fill(MemberRecordOf(data, extra), MemberListOf(data, extra))) Show(true);
      break;
    case kMsgClanVoid:
      Close();
      break;
    default:
      break;
  }
  return 1;
}

int PersonAccWnd::Open() {
  // Subscribed before the request goes out, so that even an immediate answer finds the window
  // listening.
  Listen(kMsgMemberList);
  Listen(kMsgClanVoid);
  Request(kMsgMemberList, 0, 0);
  return 1;
}

int PersonAccWnd::Close() {
  StopListening(kMsgMemberList);
  StopListening(kMsgClanVoid);
  Show(false);
  return 1;
}

bool PersonAccWnd::Fill(const ClanRecord* record, const MemberList* members) {
  // A message without a readable record or list leaves the window as it was, still listening.
  if (!record || !members) return false;
  // Both queries answer 0 for yes, so either zero means the player holds that rank.
  IClanModule& module = context.Module();
  // The leader and the vice leaders have the editor instead.
  if (module.IsClanLeader(0) == 0 || module.IsViceLeader(0) == 0) {
    Close();
    return false;
  }
  SetWindowTextA(record->clanName.c_str());
  m_nameEdit->SetText(module.GetPlayerName());
  m_nameEdit->SetReadOnly(true);
  m_nameEdit->SetEnabled(false);

  const uint32_t rights = context.Clan().GetPlayerRights();
  for (int i = 0; i < kRightBoxCount; ++i) {
    // Writes 0 as well as 1, so a right withdrawn since the last list loses its tick. Rights of 5
    // (bits 0 and 2) tick 90020 and 90021 and clear the other three.
    m_rightBoxes[i]->SetCheck(HasRight(rights, kBoxRight[i]) ? 1 : 0);
    m_rightBoxes[i]->SetEnabled(false);
  }
  for (XCheckBox* box : m_clearedBoxes) {
    box->SetCheck(0);
    box->SetEnabled(false);
  }
  for (XWindow* control : m_disabledControls) control->SetEnabled(false);
  return true;
}

void PersonAccWnd::OnCloseButton() { Close(); }
