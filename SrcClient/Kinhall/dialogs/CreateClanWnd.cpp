/*
 * Collects a name, an icon and an introduction for a new clan and sends them as one fixed-size
 * request. Two indices drive the icon part: the one shown in the first box and the one chosen,
 * kept apart so that scrolling does not change the choice. RefreshIcons derives the boxes and the
 * mark from both, so Open and the arrows call it after changing the first index. Open and Close
 * reset both indices and switch the listening off and on.
 */
#include "SrcClient/Kinhall/dialogs/CreateClanWnd.h"

#include <cstring>
#include <string>

#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/clan/FoundingName.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XEdit.h"

namespace {

const char kClassName[] = "CreateClanWnd";

enum : int {
  kCreateButton = 30001,
  kCancelButton = 30002,
  kCloseButton = 30003,
  kNameEdit = 30004,
  kIntroEdit = 30005,
  kNextButton = 30009,
  kPrevButton = 30010,
  kIconBox0 = 30011,
  kIconBox1 = 30012,
  kIconBox2 = 30013,
};

constexpr POINT kDialogOrigin{5, 95};

}  // namespace

int CreateClanWnd::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(
          parent, node, id, kClassName,
          {Required(kCreateButton, m_createButton), Required(kCancelButton, m_cancelButton),
           Required(kCloseButton, m_closeButton), Required(kNameEdit, m_nameEdit),
           Required(kIntroEdit, m_introEdit), Required(kPrevButton, m_prevButton),
           Required(kNextButton, m_nextButton), Required(kIconBox0, m_iconBoxes[0]),
           Required(kIconBox1, m_iconBoxes[1]), Required(kIconBox2, m_iconBoxes[2])})) {
    return 0;
  }
  for (RadioIconBox* box : m_iconBoxes) box->SetGroup(&m_iconGroup);
  Connect(m_createButton->Clicked, this, &CreateClanWnd::OnCreate);
  Connect(m_cancelButton->Clicked, this, &CreateClanWnd::OnCancel);
  Connect(m_closeButton->Clicked, this, &CreateClanWnd::OnCancel);
  Connect(m_prevButton->Clicked, this, &CreateClanWnd::OnPrevious);
  Connect(m_nextButton->Clicked, this, &CreateClanWnd::OnNext);
  Connect(m_iconBoxes[0]->Clicked, this, &CreateClanWnd::OnIcon0);
  Connect(m_iconBoxes[1]->Clicked, this, &CreateClanWnd::OnIcon1);
  Connect(m_iconBoxes[2]->Clicked, this, &CreateClanWnd::OnIcon2);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  return 1;
}

// The comparison uses the low 16 bits of the id, so higher bits do not prevent a match.
int CreateClanWnd::OnNotify(unsigned msgId, const void*, uintptr_t) {
  if (static_cast<uint16_t>(msgId) == kMsgFoundingAccepted) Open();
  return 1;
}

int CreateClanWnd::Open() {
  // An open dialog does not listen: a second 514 changes nothing.
  StopListening(kMsgFoundingAccepted);
  MoveTopLeftTo(kDialogOrigin);
  m_firstIcon = 0;
  m_selectedIcon = 0;
  if (m_nameEdit) m_nameEdit->SetText("");
  if (m_introEdit) m_introEdit->SetText("");
  Show(true);
  RefreshIcons();
  if (m_nameEdit) m_nameEdit->SetFocus();
  return 1;
}

int CreateClanWnd::Close() {
  m_firstIcon = 0;
  m_selectedIcon = 0;
  // The null checks let Close run, and so start the listening below, before Create has found the
  // edits.
  if (m_nameEdit) m_nameEdit->SetText("");
  if (m_introEdit) m_introEdit->SetText("");
  Show(false);
  // A closed dialog waits for the message that opens it.
  Listen(kMsgFoundingAccepted);
  return 1;
}

void CreateClanWnd::Reset() { Close(); }

int16_t CreateClanWnd::IconCount() const {
  return static_cast<int16_t>(context.Module().GetIconCount());
}

void CreateClanWnd::RefreshIcons() {
  if (!context.IsBound()) return;
  for (size_t k = 0; k < kIconBoxCount; ++k) {
    if (!m_iconBoxes[k]) continue;
    const int index = m_firstIcon + static_cast<int>(k);
    m_iconBoxes[k]->SetIcon(context.Module().GetIcon(static_cast<int16_t>(index)));
  }
  // The chosen icon's place among the boxes; out of view, no box is marked.
  const uint16_t place = static_cast<uint16_t>(m_selectedIcon - static_cast<uint16_t>(m_firstIcon));
  // The unsigned 16-bit difference lets one comparison cover both sides: with first icon 1 and
  // choice 2 the place is 1, the middle box; with first icon 4 and choice 2 it wraps to 65534,
  // which is not below 3, so no box is marked.
  m_iconGroup.Select(place < kIconBoxCount ? m_iconBoxes[place] : nullptr);
}

void CreateClanWnd::OnPrevious() {
  const int count = IconCount();
  // Next is enabled before the step back: with 5 icons and first icon 2, 2 <= 2 enables it and the
  // view moves to icons 1 to 3. A click at first icon 0 moves nothing and disables this arrow.
  if (m_firstIcon <= count - 3) m_nextButton->SetEnabled(true);
  if (m_firstIcon > 0) {
    --m_firstIcon;
    RefreshIcons();
  } else {
    m_prevButton->SetEnabled(false);
  }
}

void CreateClanWnd::OnNext() {
  const int count = IconCount();
  if (m_firstIcon >= 0) m_prevButton->SetEnabled(true);
  // The view stops at count - 3: with 5 icons the first index ends at 2, showing 2 to 4, and the
  // next click disables the arrow. With 2 icons the limit is -1, so the view stays at 0.
  if (m_firstIcon < count - 3) {
    ++m_firstIcon;
    RefreshIcons();
  } else {
    m_nextButton->SetEnabled(false);
  }
}

// The box marks itself; the dialog only remembers which icon that is.
void CreateClanWnd::OnIcon0() { m_selectedIcon = static_cast<uint16_t>(m_firstIcon); }
void CreateClanWnd::OnIcon1() { m_selectedIcon = static_cast<uint16_t>(m_firstIcon + 1); }
void CreateClanWnd::OnIcon2() { m_selectedIcon = static_cast<uint16_t>(m_firstIcon + 2); }

void CreateClanWnd::OnCreate() {
  const std::string name = TrimFoundingName(m_nameEdit->GetText());
  // Both rejections return before Close, so the dialog stays open with the typed texts and the
  // chosen icon.
  if (name.empty()) {
    context.Notice(gbk::kNoticeClanNameEmpty);
    return;
  }
  if (!context.Module().CheckName(name.c_str())) {
    context.Notice(gbk::kNoticeClanNameIllegal);
    return;
  }
  uint8_t payload[kFoundPayloadSize] = {};
  // The writer covers just the first 34 bytes, 32 of name and 2 of icon; the filter fills the 128
  // bytes after them, which makes 162.
  ByteWriter writer(payload, kIntroductionOffset);
  writer.Text(name.c_str(), kNameFieldSize);
  writer.U16(m_selectedIcon);
  // The filter writes at most size - 1 bytes and the zero byte: 127 bytes of introduction.
  context.Module().FilterText(m_introEdit->GetText(),
                              reinterpret_cast<char*>(payload + kIntroductionOffset),
                              static_cast<int>(kIntroductionFieldSize));
  Request(kMsgFoundClan, reinterpret_cast<uintptr_t>(payload), sizeof payload);
  // Close has to come last, since it empties the edits and sets the chosen icon back to 0.
  Close();
}

void CreateClanWnd::OnCancel() { Close(); }
