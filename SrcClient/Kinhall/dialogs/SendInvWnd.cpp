#include "SrcClient/Kinhall/dialogs/SendInvWnd.h"

#include <new>

#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"
#include "host/trellis/Drawing.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XEdit.h"

namespace {

const char kClassName[] = "SendInvWnd";

enum : int {
  kNameEdit = 50002,
  kSendButton = 50003,
  kCloseButton = 50004,
  kPickButton = 50005,
};

constexpr POINT kWindowOrigin{5, 95};
const char kPickCursor[] = "Cursor\\AddFriend.tga";

// The text without the spaces and tabs at its two ends.
std::string Trimmed(const char* text) {
  const std::string s = text ? text : "";
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return std::string();
  const size_t last = s.find_last_not_of(" \t");
  return s.substr(first, last - first + 1);
}

}  // namespace

// The module's side of the host's cursor-pick mode for an invitation. The host may hold it from
// BeginPick, whatever BeginPick answers, until it calls Release. A pick of a player character
// hands his id and name to the window while the picker is bound; every pick ends the mode.
class InvitePicker final : public IPicker {
 public:
  InvitePicker(SendInvWnd* owner, IHost* host) : m_owner(owner), m_host(host) {}
  ~InvitePicker() { CImageLoader::GetInstance()->FreeImage(m_cursor); }
  InvitePicker(const InvitePicker&) = delete;
  InvitePicker& operator=(const InvitePicker&) = delete;

  // The cursor image, released with the picker.
  void TakeCursor(IBitmap* cursor) { m_cursor = cursor; }
  // The window closed: a pick answered later sets nothing.
  void Unbind() { m_bound = false; }
  bool IsBound() const { return m_bound; }
  // The window lets go of a picker the host may still hold: it must not reach the window again.
  void Orphan() {
    m_owner = nullptr;
    m_bound = false;
  }
  bool InPick() const { return m_inPick; }
  // The UI service the picker was handed to, null when the host has none.
  IUiService* Ui() const { return m_host ? m_host->ui : nullptr; }

  // IPicker
  int GetKind() override { return kPickerKindInvite; }
  void OnPick(uint32_t keyA, uint32_t keyB) override {
    ISceneService* scene = m_host ? m_host->scene : nullptr;
    IActorTable* actors = scene ? scene->GetActors() : nullptr;
    IActor* actor = actors ? actors->Find(keyA, keyB) : nullptr;
    IActorType* type = actor ? actor->GetType() : nullptr;
    m_inPick = true;
    if (type && type->GetKind() == kActorKindPlayer && m_bound && m_owner) {
      m_owner->SetTarget(actor->GetId(), actor->GetName());
    }
    m_inPick = false;
    // Last: the host may release the picker from inside EndPick.
    EndPick();
  }
  void Cancel() override { EndPick(); }
  void Release() override {
    if (m_owner) m_owner->PickerReleased(this);
    delete this;
  }

 private:
  void EndPick() const {
    if (IUiService* ui = Ui()) ui->EndPick();
  }

  SendInvWnd* m_owner;
  IHost* m_host;
  IBitmap* m_cursor = nullptr;
  bool m_bound = true;
  bool m_inPick = false;  // handing a pick to the window
};

// The host must not call into a picker of a window that is gone (nor, once the module is
// released, into the module's code): the pick mode ends with the window.
SendInvWnd::~SendInvWnd() { EndPicker(); }

void SendInvWnd::EndPicker() {
  InvitePicker* picker = m_picker;
  if (!picker) return;
  picker->Unbind();
  IUiService* ui = picker->Ui();
  // A picker the host holds is released from inside EndPick (PickerReleased clears m_picker).
  if (ui) ui->EndPick();
  if (m_picker != picker) return;
  m_picker = nullptr;
  if (ui && !picker->InPick()) {
    // Still here after EndPick: the host never held it.
    delete picker;
  } else {
    // Without the UI service the host may still hold it; it goes when the host releases it.
    picker->Orphan();
  }
}

int SendInvWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(
          parent, node, id, kClassName,
          {Required(kNameEdit, m_nameEdit), Required(kSendButton, m_sendButton),
           Required(kCloseButton, m_closeButton), Required(kPickButton, m_pickButton)})) {
    return 0;
  }
  Connect(m_sendButton->Clicked, this, &SendInvWnd::OnSend);
  Connect(m_closeButton->Clicked, this, &SendInvWnd::OnCloseClicked);
  Connect(m_pickButton->Clicked, this, &SendInvWnd::OnPick);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  return 1;
}

void SendInvWnd::Reset() { m_returnWindow = nullptr; }

int SendInvWnd::Open() {
  m_nameEdit->SetText("");
  MoveTopLeftTo(kWindowOrigin);
  // Only the window prepared last opens on the server's answer (the text editor waits for it too).
  context.Module().RemoveAllListeners(kMsgPermission);
  Listen(kMsgPermission);
  return 1;
}

int SendInvWnd::Close() {
  StopListening(kMsgPermission);
  if (m_picker) m_picker->Unbind();
  Show(false);
  return 1;
}

void SendInvWnd::Show(bool show) {
  if (show) {
    if (m_returnWindow) m_returnWindow->Close();
    ClanMainWnd::Show(true);
    return;
  }
  ClanMainWnd* returnWindow = m_returnWindow;
  m_returnWindow = nullptr;
  if (returnWindow) returnWindow->Open();
  ClanMainWnd::Show(false);
}

int SendInvWnd::OnNotify(unsigned msgId, const void*, uintptr_t) {
  if (static_cast<uint16_t>(msgId) == kMsgPermission) {
    Show(true);
    m_nameEdit->SetFocus();
  }
  return 1;
}

bool SendInvWnd::IsPlayerId(uint32_t playerId) const {
  const uint32_t me = context.PlayerId();
  return me != 0 && playerId == me;
}

void SendInvWnd::OnSend() {
  const std::string name = Trimmed(m_nameEdit->GetText());
  if (name.empty()) {
    context.Notice(gbk::kNoticeInviteNameEmpty);
    return;
  }
  if (name != m_targetName) {
    // Typed, not picked.
    m_targetId = 0;
    m_targetName = name;
  }
  if (IsPlayerId(m_targetId) || m_targetName == context.Module().GetPlayerName()) {
    context.Notice(gbk::kNoticeInviteSelf);
    return;
  }
  uint8_t payload[kRequestSize];
  ByteWriter writer(payload, sizeof payload);
  writer.U32(m_targetId);
  writer.Text(m_targetName.c_str(), kNameFieldSize);
  Request(kMsgInvite, reinterpret_cast<uintptr_t>(payload), writer.size());
  m_nameEdit->SetText("");
}

void SendInvWnd::OnPick() {
  context.Notice(gbk::kNoticeClickInvitee);
  // A pick of before that the host still keeps, or never took, ends first.
  EndPicker();
  IHost* host = context.Host();
  InvitePicker* picker = new (std::nothrow) InvitePicker(this, host);
  if (!picker) return;
  IBitmap* cursor = CImageLoader::GetInstance()->LoadImageA(kPickCursor);
  IUiService* ui = host ? host->ui : nullptr;
  if (!cursor || !ui) {
    delete picker;  // never handed to the host
    return;
  }
  picker->TakeCursor(cursor);
  // Kept whatever BeginPick answers: the host may hold the picker even when it answers 0. It
  // goes when the host releases it, or with the window (EndPicker).
  m_picker = picker;
  ui->BeginPick(cursor, picker);
}

IPicker* SendInvWnd::GetPicker() const { return m_picker; }

void SendInvWnd::PickerReleased(InvitePicker* picker) {
  if (m_picker == picker) m_picker = nullptr;
}

void SendInvWnd::SetTarget(uint32_t playerId, const char* name) {
  if (!name || !*name) return;
  if (IsPlayerId(playerId)) {
    context.Notice(gbk::kNoticeInviteSelf);
    return;
  }
  m_targetId = playerId;
  m_targetName = name;
  m_nameEdit->SetText(name);
}

void SendInvWnd::OnCloseClicked() { Close(); }
