#include "SrcClient/Kinhall/dialogs/RecvInvWnd.h"

#include <string>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/dialogs/ClanIntroWnd.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XCheckBox.h"
#include "widgets/StaticBox.h"

namespace {

const char kClassName[] = "RecvInvWnd";

enum : int {
  kInviteView = 60001,
  kIntroCheck = 60002,
  kAcceptButton = 60003,
  kRefuseButton = 60004,
};

enum : int { kLineInvitationShort = 126 };  // the conversion error of a short payload

constexpr POINT kWindowOrigin{250, 190};
constexpr size_t kNameFieldSize = 32;
// The invitation's markup: about 103 fixed bytes and the two names of at most 31 bytes each.
constexpr size_t kInvitationTextSize = 256;

}  // namespace

int RecvInvWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(
          parent, node, id, kClassName,
          {Required(kAcceptButton, m_acceptButton), Required(kRefuseButton, m_refuseButton),
           Required(kIntroCheck, m_introCheck), Required(kInviteView, m_inviteView)})) {
    return 0;
  }
  Connect(m_acceptButton->Clicked, this, &RecvInvWnd::OnAccept);
  Connect(m_refuseButton->Clicked, this, &RecvInvWnd::OnRefuse);
  Connect(m_introCheck->StateChanged, this, &RecvInvWnd::OnIntroCheck);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  // Armed from the start: an invitation that comes before the windows are first closed together
  // opens the window instead of waiting in the controller's queue for a window that never asks.
  Listen(kMsgInvitation);
  return 1;
}

int RecvInvWnd::Open() {
  StopListening(kMsgInvitation);
  Show(true);
  return 1;
}

int RecvInvWnd::Close() {
  // Close may come from the window manager before the window was ever built.
  if (m_inviteView) m_inviteView->Clear();
  // A closed window waits for the next invitation.
  Listen(kMsgInvitation);
  Show(false);
  if (!context.IsBound()) return 1;
  if (ClanController* controller = context.Module().GetController()) controller->DeliverPending();
  return 1;
}

void RecvInvWnd::Reset() { Close(); }

void RecvInvWnd::OnEscape() { OnRefuse(); }

void RecvInvWnd::Show(bool show) {
  if (show) {
    MoveTopLeftTo(kWindowOrigin);
  }
  ClanMainWnd::Show(show);
}

int RecvInvWnd::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  if (static_cast<uint16_t>(msgId) == kMsgInvitation) {
    const NotifiedPayload payload = PayloadOf(data, extra);
    FillInvitation(payload.bytes, payload.length);
    Open();
  }
  return 1;
}

void RecvInvWnd::FillInvitation(const uint8_t* payload, size_t length) {
  m_answerable = false;
  if (!payload || length < kInvitationSize) {
    ModuleLog::ConversionError(kLineInvitationShort, kClassName);
    return;
  }
  m_answerable = true;
  ByteReader reader(payload, length);
  m_clanId = reader.U32();
  m_echoValue = reader.U32();
  const std::string clanName = reader.Text(kNameFieldSize);
  const std::string inviterName = reader.Text(kNameFieldSize);

  char text[kInvitationTextSize] = {};
  FormatBounded(text, sizeof text, gbk::kInvitationFormat, inviterName.c_str(), clanName.c_str());
  // A name with a tag of its own would change the markup around it (or lose itself in it).
  const bool namesHoldTags = AnyHoldsMarkup({inviterName, clanName});
  if (namesHoldTags || !m_inviteView->SetText(text)) {
    // Names of the server's that break the markup still show, as a plain line in place of what
    // the view did lay out.
    m_inviteView->Clear();
    const std::string plain =
        inviterName + gbk::kInvitationPlainInvites + clanName + gbk::kInvitationPlainClan;
    m_inviteView->AddPlainText(plain.c_str());
  }
  m_inviteView->SetEnabled(false);
}

void RecvInvWnd::OnAccept() { SendAnswer(kAccept); }

void RecvInvWnd::OnRefuse() { SendAnswer(kRefuse); }

void RecvInvWnd::SendAnswer(Answer answer) {
  // The buttons answer only the invitation on screen.
  if (!m_answerable) {
    Close();
    return;
  }
  uint8_t payload[kAnswerSize] = {};
  ByteWriter writer(payload, sizeof payload);
  writer.U8(answer);
  writer.U32(m_clanId);
  writer.U32(m_echoValue);
  context.Module().SendClanMessage(kMsgInvitationAnswer, payload, writer.size());
  Close();
}

void RecvInvWnd::OnIntroCheck(uint32_t) { ToggleIntro(); }

void RecvInvWnd::ToggleIntro() {
  ClanIntroWnd* intro = context.Windows().GetClanIntroWnd();
  if (!intro) return;
  if (intro->IsOpen()) {
    intro->Close();
  } else {
    intro->SetClanId(m_clanId);
    intro->Open();
  }
}
