#include "SrcClient/Kinhall/dialogs/MsgWnd_AR.h"

#include <cstring>
#include <string>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/CityName.h"
#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanProtocol.h"
#include "SrcClient/Kinhall/kit/ClanConnection.h"
#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/trellis/XButton.h"
#include "widgets/StaticBox.h"

namespace {

const char kClassName[] = "MsgWnd_AR";

enum : int {
  kTextView = 110001,
  kYesButton = 110002,
  kNoButton = 110003,
};

constexpr POINT kDialogOrigin{250, 190};
constexpr size_t kNameField = 32;

// A message's fixed texts, as markup and plain (for the plain line).
struct MessageTexts {
  const char* action;  // "applies to join" / "invites to join"
  const char* sender;  // "applicant:" / "inviter:"
};

// Where the names of each message stand in its payload, and its fixed texts.
struct MessageLayout {
  size_t unionName;
  size_t clanName;
  size_t playerName;
  MessageTexts markup;
  MessageTexts plain;
};

const MessageLayout kApplicationLayout{6,
                                       50,
                                       86,
                                       {gbk::kAllianceApplies, gbk::kAllianceApplicant},
                                       {gbk::kAlliancePlainApplies, gbk::kAlliancePlainApplicant}};
const MessageLayout kInvitationLayout{6,
                                      46,
                                      78,
                                      {gbk::kAllianceInvites, gbk::kAllianceInviter},
                                      {gbk::kAlliancePlainInvites, gbk::kAlliancePlainInviter}};

// One range of an answer copied from the message: bytes [from, from + size) of the message go to
// [to, to + size) of the answer.
struct CopiedRange {
  size_t to;
  size_t from;
  size_t size;
};

// 2098: the union name goes as its first 31 bytes, so byte 37 stays zero.
constexpr CopiedRange kApplicationAnswer[] = {
    {0, 0, 2}, {2, 2, 4}, {6, 6, 31}, {38, 38, 4}, {42, 42, 4}, {46, 46, 4}, {50, 82, 4},
};
// 2109: bytes 18 to 49 and 54 to 136 stay zero.
constexpr CopiedRange kInvitationAnswer[] = {
    {0, 0, 2}, {2, 2, 4}, {6, 38, 4}, {10, 42, 4}, {14, 110, 4}, {50, 114, 4},
};

// Every range lies inside the message's 118 bytes and before the answer's last byte.
template <size_t N>
constexpr bool RangesFit(const CopiedRange (&ranges)[N], size_t answerSize) {
  for (const CopiedRange& range : ranges) {
    if (range.from + range.size > MsgWnd_AR::kMinPayloadLength) return false;
    if (range.to + range.size >= answerSize) return false;
  }
  return true;
}
static_assert(RangesFit(kApplicationAnswer, MsgWnd_AR::kApplicationAnswerSize), "2098 ranges");
static_assert(RangesFit(kInvitationAnswer, MsgWnd_AR::kInvitationAnswerSize), "2109 ranges");

template <size_t N>
void CopyRanges(const CopiedRange (&ranges)[N], const uint8_t* message, size_t length,
                uint8_t* answer) {
  for (const CopiedRange& range : ranges) {
    ByteReader reader(message, length);
    reader.Skip(range.from);
    reader.Bytes(answer + range.to, range.size);
  }
}

}  // namespace

int MsgWnd_AR::Create(XWindow* parent, IResObject* node, int id) {
  if (!CreateFromScript(parent, node, id, kClassName,
                        {Required(kYesButton, m_yesButton), Required(kNoButton, m_noButton),
                         Required(kTextView, m_textView)})) {
    return 0;
  }
  Connect(m_yesButton->Clicked, this, &MsgWnd_AR::OnYes);
  Connect(m_noButton->Clicked, this, &MsgWnd_AR::OnNo);
  SetWndTraits(kWndTraitKeepOnScreen, 1);
  Show(false);
  Listen(kMsgAllianceApplication);
  Listen(kMsgAllianceInvitation);
  return 1;
}

int MsgWnd_AR::Open() {
  Show(true);
  return 1;
}

int MsgWnd_AR::Close() {
  Show(false);
  if (!context.IsBound()) return 1;
  if (ClanController* controller = context.Module().GetController()) controller->DeliverPending();
  return 1;
}

void MsgWnd_AR::Reset() {
  Listen(kMsgAllianceApplication);
  Listen(kMsgAllianceInvitation);
}

void MsgWnd_AR::OnEscape() { OnNo(); }

void MsgWnd_AR::Show(bool show) {
  if (show) {
    MoveTopLeftTo(kDialogOrigin);
  }
  ClanMainWnd::Show(show);
}

int MsgWnd_AR::OnNotify(unsigned msgId, const void* data, uintptr_t extra) {
  const uint16_t id = static_cast<uint16_t>(msgId);
  if (id != kMsgAllianceApplication && id != kMsgAllianceInvitation) return 1;
  const NotifiedPayload payload = PayloadOf(data, extra);
  if (payload.length > kPayloadSize) return 0;
  m_msgId = id;
  m_payloadLength = static_cast<uint32_t>(payload.length);
  std::memset(m_payload, 0, sizeof m_payload);
  if (payload.length) std::memcpy(m_payload, payload.bytes, payload.length);
  Decode();
  Open();
  return 1;
}

void MsgWnd_AR::Decode() {
  if (m_payloadLength < kMinPayloadLength) {
    // Yes and no cannot answer it (Answer sends nothing), so the view must not show the message
    // before it either.
    ModuleLog::ConversionError(__LINE__, kClassName);
    m_textView->Clear();
    return;
  }
  const MessageLayout& layout =
      m_msgId == kMsgAllianceApplication ? kApplicationLayout : kInvitationLayout;
  // Each name ends at its first zero byte, and at the end of its 32-byte field.
  auto nameAt = [this](size_t offset) {
    ByteReader field(m_payload, m_payloadLength);
    field.Skip(offset);
    return field.Text(kNameField);
  };
  ByteReader reader(m_payload, m_payloadLength);
  const int16_t city = reader.I16();
  const std::string unionName = nameAt(layout.unionName);
  const std::string clanName = nameAt(layout.clanName);
  const std::string playerName = nameAt(layout.playerName);

  // A city outside the table shows as the invalid-city text: the view always shows the message
  // the buttons answer, never the one before it.
  char text[kTextSize];
  FormatBounded(text, sizeof text, "%s%s%s%s%s%s%s%s%s%s%s%s%s%s%s", gbk::kAllianceRedText,
                clanName.c_str(), gbk::kAllianceTextEnd, layout.markup.action,
                gbk::kAllianceBlueText, CityName::Name(city), gbk::kAllianceTextEnd,
                gbk::kAllianceCityOf, gbk::kAllianceBlueText, unionName.c_str(),
                gbk::kAllianceTextEnd, layout.markup.sender, gbk::kAllianceGreenText,
                playerName.c_str(), gbk::kAllianceTextEnd);
  // A name with a tag of its own would change the markup around it, or make the view refuse the
  // whole text; such names still show, as one plain line.
  const bool namesHoldTags = AnyHoldsMarkup({clanName, unionName, playerName});
  m_textView->Clear();
  if (namesHoldTags || !m_textView->SetText(text)) {
    m_textView->Clear();
    const std::string plain = clanName + layout.plain.action + CityName::Name(city) +
                              gbk::kAlliancePlainCityOf + unionName + layout.plain.sender +
                              playerName;
    m_textView->AddPlainText(plain.c_str());
  }
  m_textView->SetEnabled(false);
}

void MsgWnd_AR::Answer(uint8_t answer) {
  if (m_payloadLength < kMinPayloadLength) {
    // The message was too short to answer: the dialog only closes.
    ModuleLog::ConversionError(__LINE__, kClassName);
    Close();
    return;
  }
  uint8_t bytes[kInvitationAnswerSize] = {};
  if (m_msgId == kMsgAllianceApplication) {
    CopyRanges(kApplicationAnswer, m_payload, m_payloadLength, bytes);
    bytes[kApplicationAnswerSize - 1] = answer;
    context.Module().SendClanMessage(kMsgAllianceApplicationAnswer, bytes, kApplicationAnswerSize);
  } else if (m_msgId == kMsgAllianceInvitation) {
    CopyRanges(kInvitationAnswer, m_payload, m_payloadLength, bytes);
    bytes[kInvitationAnswerSize - 1] = answer;
    context.Module().SendClanMessage(kMsgAllianceInvitationAnswer, bytes, kInvitationAnswerSize);
  }
  Close();
}

void MsgWnd_AR::OnYes() { Answer(1); }

void MsgWnd_AR::OnNo() { Answer(0); }
