/*
 * Shows the clan's icon, member counts, declaration and daily text, and starts the editing of the
 * two texts. Showing the page only registers for the clan record and requests it; the page becomes
 * visible when the record arrives and Fill has set the controls. Both edit buttons end in Edit,
 * which prepares the shared text editor and then asks the server for permission.
 */
#include "SrcClient/Kinhall/ClanPage.h"

#include "SrcClient/Kinhall/ClanConnection.h"
#include "SrcClient/Kinhall/ClanController.h"
#include "SrcClient/Kinhall/ClanData.h"
#include "SrcClient/Kinhall/ClanWndMgr.h"
#include "SrcClient/Kinhall/ControlLookup.h"
#include "SrcClient/Kinhall/Kinhall.h"
#include "SrcClient/Kinhall/PageWindow.h"
#include "SrcClient/Kinhall/TextEditWnd.h"
#include "SrcClient/Kinhall/WindowTexts.h"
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

enum : uint16_t {
  kMsgClanRecord = 1035,
  kMsgEditPermission = 1042,
  kMsgEditDeclaration = 1043,
  kMsgEditDaily = 1044,
};

// Request 1042 asks the server whether the player may edit the clan's texts.
constexpr uintptr_t kPermissionToEdit = 2;

constexpr int kDeclarationMaxLength = 398;
constexpr int kDailyMaxLength = 198;

constexpr size_t kCountSize = 64;
constexpr size_t kFilteredSize = 512;  // the filtered text keeps at most 511 bytes

// Tests a single bit of the player's rights mask; without a module or controller the answer is no.
// It only decides whether the buttons show, as the server is still asked before an edit opens.
bool MayEditTexts() {
  Kinhall* module = Kinhall::Current();
  const ClanController* controller = module ? module->GetController() : nullptr;
  return controller && ((controller->GetPlayerRights() >> kRightEditTexts) & 1u) != 0;
}

}  // namespace

// A control that is absent or of another kind comes back null from FindControl and fails the
// creation before any signal is connected. The other methods rely on this and use the control
// pointers unchecked.
int ClanPage::Create(XWindow* parentWindow, IResObject* node, int id) {
  if (!ClanPageBase::Create(parentWindow, node, id)) return 0;
  if (!BuildPageWindow(this, parentWindow, node, id)) return 0;
  m_editDeclarationButton = FindControl<XButton>(this, kEditDeclarationButton);
  m_editDailyButton = FindControl<XButton>(this, kEditDailyButton);
  m_iconImage = FindControl<XWindow>(this, kIconImage);
  m_memberCountText = FindControl<XWindow>(this, kMemberCountText);
  m_declarationView = FindControl<StaticBox>(this, kDeclarationView);
  m_dailyView = FindControl<StaticBox>(this, kDailyView);
  if (!m_editDeclarationButton || !m_editDailyButton || !m_iconImage || !m_memberCountText ||
      !m_declarationView || !m_dailyView) {
    return 0;
  }
  m_editDeclarationButton->Clicked.connect(
      new ClanConnection0<ClanPage>(this, &ClanPage::OnEditDeclaration));
  m_editDailyButton->Clicked.connect(new ClanConnection0<ClanPage>(this, &ClanPage::OnEditDaily));
  sink = Kinhall::CurrentRequestSink();
  return 1;
}

// The listener is added before the request goes out, so the answer cannot arrive unheard. The icon
// is emptied first and stays so until the record comes.
void ClanPage::OnPageShow() {
  m_iconImage->SetBitmap(nullptr);
  if (Kinhall* module = Kinhall::Current()) module->AddListener(kMsgClanRecord, this);
  SetWaitMsg(kMsgClanRecord);
  Request(kMsgClanRecord, 0, 0);
}

void ClanPage::OnPageHide() {
  if (Kinhall* module = Kinhall::Current()) module->RemoveListener(kMsgClanRecord, this);
  m_iconImage->SetBitmap(nullptr);
  Show(false);
}

// Only the low 16 bits of the id are compared. The controls are filled before the page is shown,
// so earlier contents do not flash up; a null record still shows the page, with the controls as
// they were.
int ClanPage::OnNotify(unsigned msgId, const void* data, uintptr_t) {
  if (static_cast<uint16_t>(msgId) == kMsgClanRecord) {
    Fill(static_cast<const ClanRecord*>(data));
    Show(true);
  }
  return 1;
}

void ClanPage::Fill(const ClanRecord* record) {
  if (!record) return;
  Kinhall* module = Kinhall::Current();
  // The cast makes the 0xFFFF of a cleared record arrive as -1.
  m_iconImage->SetBitmap(module ? module->GetIcon(static_cast<int16_t>(record->iconIndex))
                                : nullptr);

  char count[kCountSize];
  FormatBounded(count, sizeof count, "%d/%d", record->onlineCount, record->memberCount);
  m_memberCountText->SetWindowTextA(count);

  m_declarationView->Clear();
  // The unfiltered text is kept, because Edit hands it to the editor; only the view gets the
  // filtered copy.
  m_declaration = record->declaration;
  ShowFiltered(m_declarationView, m_declaration);
  m_dailyView->Clear();
  m_dailyInfo = record->dailyInfo;
  ShowFiltered(m_dailyView, m_dailyInfo);

  // The rights are read again for every record, so a change in them reaches the buttons with the
  // next answer.
  const bool mayEdit = MayEditTexts();
  m_editDeclarationButton->SetVisible(mayEdit);
  m_editDailyButton->SetVisible(mayEdit);
  m_editDeclarationButton->InvalidRect();
  m_editDailyButton->InvalidRect();
}

void ClanPage::ShowFiltered(StaticBox* view, const std::string& text) {
  // Zeroed so that the view gets an empty text when there is no module to do the filtering.
  char filtered[kFilteredSize] = {};
  if (Kinhall* module = Kinhall::Current()) {
    module->FilterText(text.c_str(), filtered, static_cast<int>(sizeof filtered));
  }
  // A text that looks like markup but does not parse is still shown, as plain text.
  if (!view->SetText(filtered)) view->AddPlainText(filtered);
}

// The target points at the member string rather than copying it, so the editor starts from the
// text of the latest record.
void ClanPage::OnEditDeclaration() {
  Edit(EditTarget{kMsgEditDeclaration, kDeclarationMaxLength, gbk::kCaptionEditDeclaration,
                  &m_declaration});
}

void ClanPage::OnEditDaily() {
  Edit(EditTarget{kMsgEditDaily, kDailyMaxLength, gbk::kCaptionEditDaily, &m_dailyInfo});
}

// Both texts share one editor. If it is open for the other text, it is not closed but handed the
// new target, and permission is requested again.
void ClanPage::Edit(const EditTarget& target) {
  Kinhall* module = Kinhall::Current();
  ClanWndMgr* windows = module ? module->GetWindowManager() : nullptr;
  TextEditWnd* editor = windows ? windows->GetTextEditWnd() : nullptr;
  if (!editor) return;
  // A second click on the button whose text is being edited closes the editor.
  if (editor->IsVisible() && editor->IsEditing(target.actionId)) {
    editor->Close();
    return;
  }
  // Prepared before the request, so the editor already has its text and length limit when the
  // grant comes in.
  editor->BeginEdit(target.actionId, target.maxLength, target.caption, target.text->c_str());
  // The editor opens when the server's answer grants the edit.
  Request(kMsgEditPermission, kPermissionToEdit, 0);
}
