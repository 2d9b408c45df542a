/*
 * Shows the clan record on its page and starts edits of the record's two texts. Showing the page
 * only registers and asks; the controls are filled, and the page made visible, once the answer
 * comes through OnNotify. Fill keeps raw copies of both texts, and Edit hands one of them to the
 * shared editor, so what is offered for editing is the text last received and not the form on
 * display.
 */
#include "SrcClient/Kinhall/panel/ClanPage.h"

#include "SrcClient/Kinhall/clan/ClanData.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/dialogs/TextEditWnd.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/ClanTextView.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/trellis/XButton.h"
#include "widgets/StaticBox.h"

namespace {

enum : int {
  kMemberCountText = 10102,
  kEditDeclarationButton = 10104,
  kDeclarationView = 10105,
  kEditDailyButton = 10107,
  kDailyView = 10108,
  kIconImage = 10111,
};

constexpr int kDeclarationMaxLength = 398;
constexpr int kDailyMaxLength = 198;

// Two %d numbers take at most 11 characters each, so with the slash and the terminator 24 bytes
// are enough.
constexpr size_t kCountSize = 64;

}  // namespace

int ClanPage::Create(XWindow* parentWindow, IResObject* node, int id) {
  if (!CreatePage(
          parentWindow, node, id, "ClanPage",
          {Required(kEditDeclarationButton, m_editDeclarationButton),
           Required(kEditDailyButton, m_editDailyButton), Required(kIconImage, m_iconImage),
           Required(kMemberCountText, m_memberCountText),
           Required(kDeclarationView, m_declarationView), Required(kDailyView, m_dailyView)})) {
    return 0;
  }
  Connect(m_editDeclarationButton->Clicked, this, &ClanPage::OnEditDeclaration);
  Connect(m_editDailyButton->Clicked, this, &ClanPage::OnEditDaily);
  return 1;
}

void ClanPage::OnPageShow() {
  m_iconImage->SetBitmap(nullptr);
  // Listening comes before the request because the controller may answer from its cache inside the
  // call.
  Listen(kMsgClanRecord);
  // The panel reads the wait message as soon as OnPageShow returns, so it has to be set in here.
  SetWaitMsg(kMsgClanRecord);
  Request(kMsgClanRecord, 0, 0);
}

void ClanPage::OnPageHide() {
  StopListening(kMsgClanRecord);
  m_iconImage->SetBitmap(nullptr);
  Show(false);
}

int ClanPage::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  if (static_cast<uint16_t>(msgId) == kMsgClanRecord) {
    Fill(ClanRecordOf(data, extra));
    // The page is shown even when the record is null; Fill then leaves the controls as they were.
    Show(true);
  }
  return 1;
}

void ClanPage::Fill(const ClanRecord* record) {
  if (!record) return;
  m_iconImage->SetBitmap(context.Module().GetIcon(static_cast<int16_t>(record->iconIndex)));

  char count[kCountSize];
  FormatBounded(count, sizeof count, "%d/%d", record->onlineCount, record->memberCount);
  m_memberCountText->SetWindowTextA(count);

  m_declaration = record->declaration;
  ShowClanText(context.Module(), m_declarationView, m_declaration);
  m_dailyInfo = record->dailyInfo;
  ShowClanText(context.Module(), m_dailyView, m_dailyInfo);

  // The right is checked again on each fill, so a change of rights reaches the buttons with the
  // next record.
  const bool mayEdit = context.PlayerHasRight(kRightEditTexts);
  m_editDeclarationButton->SetVisible(mayEdit);
  m_editDailyButton->SetVisible(mayEdit);
  m_editDeclarationButton->InvalidRect();
  m_editDailyButton->InvalidRect();
}

void ClanPage::OnEditDeclaration() {
  Edit(EditTarget{kMsgEditDeclaration, kDeclarationMaxLength, gbk::kCaptionEditDeclaration,
                  &m_declaration});
}

void ClanPage::OnEditDaily() {
  Edit(EditTarget{kMsgEditDaily, kDailyMaxLength, gbk::kCaptionEditDaily, &m_dailyInfo});
}

void ClanPage::Edit(const EditTarget& target) {
  TextEditWnd* editor = context.Windows().GetTextEditWnd();
  if (!editor) return;
  // A second click on the button whose text is being edited closes the editor.
  if (editor->IsVisible() && editor->IsEditing(target.actionId)) {
    editor->Close();
    return;
  }
  // An editor that is open for the other text gets here too and is given the new target: with 1043
  // open, a click on the daily button prepares 1044. The editor is prepared before the request so
  // that its action, limit and text are in place when the answer comes.
  editor->BeginEdit(target.actionId, target.maxLength, target.caption, target.text->c_str());
  // The editor opens when the server's answer grants the edit.
  Request(kMsgPermission, kPermissionToEdit, 0);
}
