#include "SrcClient/Kinhall/dialogs/LClanBattleWnd.h"

#include <string>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "host/trellis/XButton.h"
#include "widgets/StaticBox.h"

namespace {

const char kClassName[] = "LClanBattleWnd";

enum : int {
  kAcceptButton = 100001,
  kCloseButton = 100002,
  kTextView = 100003,
};

constexpr POINT kDialogOrigin{250, 190};

}  // namespace

int LClanBattleWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(parent, node, id, kClassName,
                        {Required(kAcceptButton, m_acceptButton),
                         Required(kCloseButton, m_closeButton), Required(kTextView, m_textView)})) {
    return 0;
  }
  Connect(m_acceptButton->Clicked, this, &LClanBattleWnd::OnAccept);
  Connect(m_closeButton->Clicked, this, &LClanBattleWnd::OnClose);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  Show(false);
  Listen(kMsgBattleNotice);
  return 1;
}

int LClanBattleWnd::Open() {
  Show(true);
  return 1;
}

int LClanBattleWnd::Close() {
  Show(false);
  return 1;
}

void LClanBattleWnd::Reset() {
  m_token = 0;
  m_answerable = false;
  Listen(kMsgBattleNotice);
}

void LClanBattleWnd::Show(bool show) {
  if (show) {
    MoveTopLeftTo(kDialogOrigin);
  }
  ClanMainWnd::Show(show);
}

int LClanBattleWnd::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  if (static_cast<uint16_t>(msgId) != kMsgBattleNotice) return 1;
  const NotifiedPayload payload = PayloadOf(data, extra);
  Decode(payload.bytes, payload.length);
  Open();
  return 1;
}

void LClanBattleWnd::Decode(const uint8_t* data, size_t length) {
  // The buttons answer only the message on screen: one that cannot be shown leaves the view
  // empty and nothing to answer, never the text of the one before under its token.
  m_textView->Clear();
  m_textView->SetEnabled(false);
  m_token = 0;
  m_answerable = false;
  ByteReader reader(data, data ? length : 0);
  if (!reader.Has(4)) {
    ModuleLog::ConversionError(__LINE__, kClassName);
    return;
  }
  const uint32_t token = reader.U32();
  if (!reader.Has(2)) {
    ModuleLog::ConversionError(__LINE__, kClassName);
    return;
  }
  // The length comes from the wire: a negative one, or one that reaches past the payload, is
  // refused.
  const int16_t textLength = reader.I16();
  if (textLength < 0 || !reader.Has(static_cast<size_t>(textLength))) {
    ModuleLog::ConversionError(__LINE__, kClassName);
    return;
  }
  // A terminated copy: the view reads its text up to a zero byte.
  const std::string text = reader.Raw(static_cast<size_t>(textLength));
  if (!m_textView->SetText(text.c_str())) {
    // Markup that does not parse is still shown, whole, as plain text.
    m_textView->Clear();
    m_textView->AddPlainText(text.c_str());
  }
  m_token = token;
  m_answerable = true;
}

void LClanBattleWnd::OnAccept() {
  if (m_answerable) {
    uint8_t answer[4];
    ByteWriter writer(answer, sizeof answer);
    writer.U32(m_token);
    context.Module().SendClanMessage(kMsgBattleNotice, answer, writer.size());
  }
  Close();
}

void LClanBattleWnd::OnClose() { Close(); }
