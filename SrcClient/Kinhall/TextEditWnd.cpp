#include "SrcClient/Kinhall/TextEditWnd.h"

#include <cstring>

#include "SrcClient/Kinhall/ClanConnection.h"
#include "SrcClient/Kinhall/ControlLookup.h"
#include "SrcClient/Kinhall/Kinhall.h"
#include "SrcClient/Kinhall/ModuleLog.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XEdit.h"
#include "widgets/ControlFactory.h"

namespace {

const char kClassName[] = "TextEditWnd";

enum : int {
  kCaptionText = 20001,
  kTextEdit = 20002,
  kOkButton = 20003,
  kCancelButton = 20004,
};

constexpr uint16_t kMsgEditPermission = 1042;
constexpr POINT kEditorOrigin{5, 100};
constexpr size_t kFilteredSize = 512;  // the filtered text keeps at most 511 bytes

}  // namespace

int TextEditWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!ControlFactory::CreateWindowTree(parent, this, node, id, GetDefaultControlHook())) {
    ModuleLog::Printf(ModuleLog::kColourLog, gbk::kLogCreateWindowFailed, kClassName);
    return 0;
  }
  // Every control the editor works with must be in the script: a missing one fails the editor.
  m_captionText = FindControl<XWindow>(this, kCaptionText);
  m_textEdit = FindControl<XEdit>(this, kTextEdit);
  m_okButton = FindControl<XButton>(this, kOkButton);
  m_cancelButton = FindControl<XButton>(this, kCancelButton);
  if (!m_captionText || !m_textEdit || !m_okButton || !m_cancelButton) {
    ModuleLog::Printf(ModuleLog::kColourLog, gbk::kLogCreateWindowFailed, kClassName);
    return 0;
  }
  using Connection = ClanConnection0<TextEditWnd>;
  m_okButton->Clicked.connect(new Connection(this, &TextEditWnd::OnOk));
  m_cancelButton->Clicked.connect(new Connection(this, &TextEditWnd::OnCancel));
  sink = Kinhall::CurrentRequestSink();
  m_actionId = 0;
  Show(false);
  return 1;
}

int TextEditWnd::OnHook(int, int, int) { return 0; }

void TextEditWnd::BeginEdit(uint16_t actionId, int maxLength, const char* caption,
                            const char* text) {
  Close();
  m_actionId = actionId;
  if (m_captionText) m_captionText->SetWindowTextA(caption);
  if (m_textEdit) {
    m_textEdit->SetMaxLen(maxLength);
    m_textEdit->SetText(text);
  }
  // OK compares with what the player was shown: a stored text longer than the editor's limit
  // is shown cut, and sending that cut text unchanged would lose the clan text's tail.
  if (m_textEdit) {
    const char* shown = m_textEdit->GetText();
    m_initialText = shown ? shown : "";
  } else {
    m_initialText = text ? text : "";
  }
  // Only the window prepared last opens on the next answer.
  if (Kinhall* module = Kinhall::Current()) {
    module->RemoveAllListeners(kMsgEditPermission);
    module->AddListener(kMsgEditPermission, this);
  }
}

bool TextEditWnd::IsEditing(uint16_t actionId) {
  if (m_actionId != actionId || !IsVisible()) return false;
  BringToTopLevel();
  return true;
}

int TextEditWnd::Open() {
  Show(true);
  if (m_textEdit) {
    m_textEdit->doSelAll();
    // Typing goes to the text, not to the frame.
    m_textEdit->SetFocus();
  }
  return 1;
}

int TextEditWnd::Close() {
  if (Kinhall* module = Kinhall::Current()) module->RemoveListener(kMsgEditPermission, this);
  m_actionId = 0;
  Show(false);
  return 1;
}

void TextEditWnd::Show(bool show) {
  if (show) {
    const RECT& rc = GetWindowRect();
    MoveWindow(kEditorOrigin.x - rc.left, kEditorOrigin.y - rc.top);
  }
  ClanMainWnd::Show(show);
}

int TextEditWnd::OnNotify(unsigned msgId, const void*, uintptr_t) {
  if (static_cast<uint16_t>(msgId) == kMsgEditPermission) Open();
  return 1;
}

void TextEditWnd::OnOk() {
  Kinhall* module = Kinhall::Current();
  const char* text = m_textEdit ? m_textEdit->GetText() : "";
  if (m_initialText == text) {
    if (module) module->ShowNotice(0, gbk::kNoticeNothingChanged);
  } else if (module && module->GetHost() && module->GetHost()->GetTextService()) {
    char filtered[kFilteredSize] = {};
    module->FilterText(text, filtered, static_cast<int>(sizeof filtered));
    // The text goes without its zero byte.
    Request(m_actionId, reinterpret_cast<uintptr_t>(filtered), std::strlen(filtered));
  } else if (module) {
    // Without the game's word filter nothing is sent: the unfiltered text must not reach the
    // server, and an empty one would wipe the clan's text. The player is told it failed.
    module->ShowNotice(0, gbk::kNoticeError);
  }
  Close();
}

void TextEditWnd::OnCancel() { Close(); }
