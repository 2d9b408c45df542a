#include "SrcClient/Kinhall/dialogs/TextInputWnd.h"

#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XEdit.h"

namespace {

const char kClassName[] = "TextInputWnd";

enum : int {
  kCaptionText = 150001,
  kEdit = 150002,
  kOkButton = 150003,
  kCancelButton = 150004,
};

constexpr POINT kDialogOrigin{300, 175};
constexpr size_t kActionIdSize = 4;

}  // namespace

int TextInputWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(
          parent, node, id, kClassName,
          {Required(kCaptionText, m_captionText), Required(kEdit, m_edit),
           Required(kOkButton, m_okButton), Required(kCancelButton, m_cancelButton)})) {
    return 0;
  }
  Connect(m_okButton->Clicked, this, &TextInputWnd::OnOk);
  Connect(m_cancelButton->Clicked, this, &TextInputWnd::OnCancel);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  m_actionId = 0;
  return 1;
}

int TextInputWnd::OnHook(int, int, int) { return 0; }

void TextInputWnd::BeginInput(uint32_t actionId, int maxLength, const char* caption,
                              const char* initialText) {
  Close();
  m_actionId = actionId;
  if (m_captionText) m_captionText->SetWindowTextA(caption);
  if (m_edit) {
    m_edit->SetMaxLen(maxLength);
    m_edit->SetText(initialText);
    // OK compares with what the player was shown: an initial text longer than the limit is shown
    // cut, and that cut text left as it is must not go out as a change.
    m_initialText = m_edit->GetText();
  } else {
    m_initialText = initialText ? initialText : "";
  }
  Open();
}

bool TextInputWnd::IsOpenRaise() {
  if (!IsVisible()) return false;
  BringToTopLevel();
  return true;
}

int TextInputWnd::Open() {
  Show(true);
  if (m_edit) {
    m_edit->doSelAll();
    // Typing goes to the text, not to the frame.
    m_edit->SetFocus();
  }
  return 1;
}

int TextInputWnd::Close() {
  m_actionId = 0;
  Show(false);
  return 1;
}

void TextInputWnd::Show(bool show) {
  if (show) {
    MoveTopLeftTo(kDialogOrigin);
  }
  ClanMainWnd::Show(show);
}

void TextInputWnd::OnOk() {
  const char* text = m_edit->GetText();
  IHost* host = context.Host();
  if (m_initialText == text) {
    context.Notice(gbk::kNoticeNothingChanged);
  } else if (host && host->GetTextService()) {
    uint8_t payload[kRenamePayloadSize] = {};
    ByteWriter writer(payload, kActionIdSize);
    writer.U32(m_actionId);
    // The filter writes at most size - 1 bytes and the zero byte: 31 bytes of text.
    context.Module().FilterText(text, reinterpret_cast<char*>(payload + kActionIdSize),
                                static_cast<int>(kRenameTextSize));
    Request(kMsgRenameTitle, reinterpret_cast<uintptr_t>(payload), sizeof payload);
  } else {
    // Without the game's word filter nothing is sent: an empty title would put the position's
    // default title in place of the one the player typed. The player is told it failed.
    context.Notice(gbk::kNoticeError);
  }
  Close();
}

void TextInputWnd::OnCancel() { Close(); }
