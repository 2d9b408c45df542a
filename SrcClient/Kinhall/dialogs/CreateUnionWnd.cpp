/*
 * Asks for the name of a new union and sends it as a fixed-size request. The dialog alternates
 * between two states: closed and listening for the prompt, or open and not listening. Open and
 * Close make the switch, and both empty the name, so no text carries over from one prompt to the
 * next. OnOk reaches Close only after the name has passed its checks and the request has been
 * sent.
 */
#include "SrcClient/Kinhall/dialogs/CreateUnionWnd.h"

#include <string>

#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/clan/FoundingName.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XEdit.h"

namespace {

const char kClassName[] = "CreateUnionWnd";

enum : int {
  kNameEdit = 120002,
  kOkButton = 120003,
  kCancelButton = 120004,
};

constexpr POINT kDialogOrigin{250, 190};

}  // namespace

int CreateUnionWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(parent, node, id, kClassName,
                        {Required(kOkButton, m_okButton), Required(kCancelButton, m_cancelButton),
                         Required(kNameEdit, m_nameEdit)})) {
    return 0;
  }
  Connect(m_okButton->Clicked, this, &CreateUnionWnd::OnOk);
  Connect(m_cancelButton->Clicked, this, &CreateUnionWnd::OnCancel);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  return 1;
}

int CreateUnionWnd::OnNotify(unsigned msgId, const void*, uintptr_t) {
  if (static_cast<uint16_t>(msgId) == kMsgFoundUnion) Open();
  return 1;
}

int CreateUnionWnd::Open() {
  // Were the dialog still listening while open, a second prompt would run Open again and wipe the
  // name being typed.
  StopListening(kMsgFoundUnion);
  MoveTopLeftTo(kDialogOrigin);
  if (m_nameEdit) m_nameEdit->SetText("");
  Show(true);
  if (m_nameEdit) m_nameEdit->SetFocus();
  return 1;
}

int CreateUnionWnd::Close() {
  if (m_nameEdit) m_nameEdit->SetText("");
  Show(false);
  // Open ended the listening, so without this call no later prompt would reach the dialog.
  Listen(kMsgFoundUnion);
  return 1;
}

void CreateUnionWnd::Reset() { Close(); }

void CreateUnionWnd::OnOk() {
  const std::string name = TrimFoundingName(m_nameEdit->GetText());
  // An empty or refused name shows a notice and returns, leaving the dialog open with its text for
  // another try.
  if (name.empty()) {
    context.Notice(gbk::kNoticeUnionNameEmpty);
    return;
  }
  if (!context.Module().CheckName(name.c_str())) {
    context.Notice(gbk::kNoticeUnionNameIllegal);
    return;
  }
  // The buffer starts zeroed and goes out whole, so a 6-byte name still makes a 32-byte request.
  uint8_t payload[kFoundPayloadSize] = {};
  ByteWriter writer(payload, sizeof payload);
  writer.Text(name.c_str(), sizeof payload);
  // Union founding goes to the union class, past the clan requests' checks.
  context.Module().SendUnionMessage(kMsgFoundUnion, payload, sizeof payload);
  Close();
}

void CreateUnionWnd::OnCancel() { Close(); }
