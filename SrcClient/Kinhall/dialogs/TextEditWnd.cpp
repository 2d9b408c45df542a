#include "SrcClient/Kinhall/dialogs/TextEditWnd.h"

#include <algorithm>
#include <cstring>

#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/ClanTextView.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XEdit.h"
#include "widgets/StaticBox.h"

namespace {

const char kClassName[] = "TextEditWnd";

enum : int {
  kCaptionText = 20001,
  kTextEdit = 20002,
  kOkButton = 20003,
  kCancelButton = 20004,
  kPreviewView = 20005,
  kBytesLeftText = 20006,
};

constexpr POINT kEditorOrigin{5, 100};
constexpr size_t kBytesLeftSize = 64;
constexpr size_t kFilteredSize = 512;  // the filtered text keeps at most 511 bytes

}  // namespace

int TextEditWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(
          parent, node, id, kClassName,
          {Required(kCaptionText, m_captionText), Required(kTextEdit, m_textEdit),
           Required(kOkButton, m_okButton), Required(kCancelButton, m_cancelButton),
           Optional(kPreviewView, m_preview), Optional(kBytesLeftText, m_bytesLeftText)})) {
    return 0;
  }
  Connect(m_okButton->Clicked, this, &TextEditWnd::OnOk);
  Connect(m_cancelButton->Clicked, this, &TextEditWnd::OnCancel);
  if (m_preview || m_bytesLeftText) Connect(m_textEdit->Edited, this, &TextEditWnd::UpdatePreview);
  m_actionId = 0;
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
  UpdatePreview();
  // Only the window prepared last opens on the next answer.
  if (context.IsBound()) context.Module().RemoveAllListeners(kMsgPermission);
  Listen(kMsgPermission);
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
  StopListening(kMsgPermission);
  m_actionId = 0;
  Show(false);
  return 1;
}

void TextEditWnd::Show(bool show) {
  if (show) {
    MoveTopLeftTo(kEditorOrigin);
  }
  ClanMainWnd::Show(show);
}

int TextEditWnd::OnNotify(unsigned msgId, const void*, uintptr_t) {
  if (static_cast<uint16_t>(msgId) == kMsgPermission) Open();
  return 1;
}

void TextEditWnd::UpdatePreview() {
  if (!context.IsBound()) return;
  const char* text = m_textEdit->GetText();
  if (m_preview) ShowClanText(context.Module(), m_preview, text ? text : "");
  if (m_bytesLeftText) {
    const int used = text ? static_cast<int>(std::strlen(text)) : 0;
    char left[kBytesLeftSize];
    FormatBounded(left, sizeof left, gbk::kEditorBytesLeft,
                  std::max(0, m_textEdit->GetMaxLen() - used));
    m_bytesLeftText->SetWindowTextA(left);
  }
}

void TextEditWnd::OnOk() {
  const char* text = m_textEdit->GetText();
  IHost* host = context.Host();
  if (m_initialText == (text ? text : "")) {
    context.Notice(gbk::kNoticeNothingChanged);
  } else if (host && host->GetTextService()) {
    char filtered[kFilteredSize] = {};
    context.Module().FilterText(text, filtered, static_cast<int>(sizeof filtered));
    // The text goes without its zero byte.
    Request(m_actionId, reinterpret_cast<uintptr_t>(filtered), std::strlen(filtered));
  } else {
    // Without the game's word filter nothing is sent: the unfiltered text must not reach the
    // server, and an empty one would wipe the clan's text. The player is told it failed.
    context.Notice(gbk::kNoticeError);
  }
  Close();
}

void TextEditWnd::OnCancel() { Close(); }
