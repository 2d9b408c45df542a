// ClanController: Dispatch and the handlers of the server's clan messages.
//
// Every payload is untrusted: each handler reads it through a ByteReader and checks the length
// before every read. A payload too short for its message is logged as a conversion error with the
// handler's line number and the name "ClanController"; what the handler stored before that stays,
// but a member list message (1033) is checked whole first and changes nothing when it fails.
#include <algorithm>
#include <utility>
#include <vector>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/ClanPart.h"
#include "SrcClient/Kinhall/clan/IClanModule.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "host/IHost.h"

namespace {

const char kSourceName[] = "ClanController";

// The line numbers the conversion errors of each check carry.
enum : int {
  kLineClanRecordShort = 657,
  kLineFoundingByteMissing = 713,
  kLineMemberFlagsMissing = 728,
  kLineMemberCountMissing = 729,
  kLineMemberHeaderShort = 746,
  kLineMemberEntryShort = 758,
  kLineFoundingListShort = 847,
  kLineFoundingEntryShort = 852,
  kLineBattleListShort = 1147,
  kLineBattleEntryShort = 1156,
  kLineKeyDataShort = 1178,
  kLineUnionListShort = 1229,
  kLineUnionEntryShort = 1238,
};

enum : uint8_t {
  kMemberListStarts = 2,    // a clan header follows; the list starts anew
  kMemberListComplete = 4,  // the list is whole: recount
};

enum : uint8_t { kFoundingMarker = 100 };  // a 1033 with code 1 and this byte: clan being founded

void LogShort(int line) { ModuleLog::ConversionError(line, kSourceName); }

// The notice of each action the server may refuse with a non-zero result code.
struct Refusal {
  uint16_t id;
  const char* notice;
};
const Refusal kRefusals[] = {
    {kMsgExpel, gbk::kNoticeExpelRefused},
    {kMsgHandOver, gbk::kNoticeHandOverRefused},
    {kMsgAppoint, gbk::kNoticeAppointRefused},
    {kMsgEditDeclaration, gbk::kNoticeDeclarationRefused},
    {kMsgEditDaily, gbk::kNoticeDailyRefused},
    {kMsgRenameTitle, gbk::kNoticeRenameTitleRefused},
    {kMsgInvite, gbk::kNoticeInviteRefused},
    {kMsgFoundClan, gbk::kNoticeFoundClanRefused},
    {kMsgFoundOwnClan, gbk::kNoticeFoundClanRefused},
    {kMsgFoundUnion, gbk::kNoticeFoundUnionRefused},
};

// A list message of fixed-size entries: a header that holds the signed 16-bit entry count, then
// the entries, each kept as its raw bytes.
struct FixedListLayout {
  size_t headerSize;   // bytes before the first entry
  size_t countOffset;  // where the count stands in the header
  int lineShort;       // the header is not all there
  int lineEntryShort;  // an entry is not all there
};

// 1059: [6 bytes][count: i16][1 byte], entries of 39 bytes.
const FixedListLayout kBattleListLayout = {9, 6, kLineBattleListShort, kLineBattleEntryShort};
// 1071: [count: i16], entries of 40 bytes.
const FixedListLayout kUnionListLayout = {2, 0, kLineUnionListShort, kLineUnionEntryShort};

// Empties list and reads the entries into it. false (after logging) when the header or an entry
// does not fit; the entries read before that stay.
template <class Entry>
bool ReadFixedList(const FixedListLayout& layout, const uint8_t* payload, size_t length,
                   std::vector<Entry>& list) {
  list.clear();
  ByteReader reader(payload, length);
  if (!reader.Has(layout.headerSize)) {
    LogShort(layout.lineShort);
    return false;
  }
  reader.Skip(layout.countOffset);
  const int16_t count = reader.I16();
  reader.Skip(layout.headerSize - layout.countOffset - 2);
  for (int i = 0; i < count; ++i) {
    if (!reader.Has(Entry::kWireSize)) {
      LogShort(layout.lineEntryShort);
      return false;
    }
    Entry entry;
    reader.Bytes(entry.bytes, sizeof entry.bytes);
    list.push_back(entry);
  }
  return true;
}

}  // namespace

int ClanController::Dispatch(uint16_t id, uint16_t code, const uint8_t* payload, size_t length) {
  if (!payload) length = 0;
  // A failed answer: the windows waiting for it stop waiting.
  if (code != 0) RemoveAllListeners(id);
  // A refused action: its notice. An accepted one shows in the messages the server sends after it.
  if (code != 0 && OnRefused(id, code)) return 1;
  switch (id) {
    case kMsgFoundingAccepted:
    case kMsgInvitationAnswer:
    case kMsgFoundUnion:
      if (code == 0) Notify(id, nullptr, 0);
      return 1;
    case kMsgFoundingEnded:
      m_foundingFlag = false;
      if (code == 0) Notify(id, nullptr, 0);
      return 1;
    case kMsgFoundingList:
      return OnFoundingList(code, payload, length);
    case kMsgInvitation:
      return OnInvitation(code, payload, length);
    case kMsgClanIntro:
    case kMsgBattleNotice:
      if (code == 0) Notify(id, payload, length);
      return 1;
    case kMsgMemberList:
      return OnMemberList(code, payload, length);
    case kMsgClanRecord:
      return OnClanRecord(code, payload, length);
    case kMsgPermission:
      if (code == 0) {
        Notify(id, nullptr, 0);
      } else if (m_module) {
        m_module->ShowNotice(0, gbk::kNoticeNoRights);
      }
      return 1;
    case kMsgClanVoid:
      return OnClanVoid(payload, length);
    case kMsgWarehouseLog: {
      // The page reads the payload itself and logs one too short; an empty one is still a
      // payload, not the null that means none.
      static const uint8_t kEmptyPayload = 0;
      Notify(id, payload ? payload : &kEmptyPayload, length);
      return 1;
    }
    case kMsgBattleList:
      return OnBattleList(code, payload, length);
    case kMsgKeyData:
      return OnKeyData(code, payload, length);
    case kMsgUnionList:
      return OnUnionList(code, payload, length);
    case kMsgAllianceApplication:
    case kMsgAllianceInvitation:
      if (code == 0) PostOrNotify(id, payload, length);
      return 1;
    case kMsgUnionInfo:
      return OnUnionInfo(payload, length);
    default:
      return 0;
  }
}

bool ClanController::OnRefused(uint16_t id, uint16_t code) {
  for (const Refusal& refusal : kRefusals) {
    if (refusal.id != id) continue;
    ModuleLog::Printf(ModuleLog::kColourLog, gbk::kLogActionRefused, static_cast<int>(id),
                      static_cast<int>(code));
    if (m_module) m_module->ShowNotice(0, refusal.notice);
    return true;
  }
  return false;
}

int ClanController::OnFoundingList(uint16_t code, const uint8_t* payload, size_t length) {
  if (code != 0) return 0;
  m_founding = FoundingList();
  ByteReader reader(payload, length);
  if (!reader.Has(8)) {
    LogShort(kLineFoundingListShort);
    return 0;
  }
  m_founding.key = reader.U32();
  const uint32_t count = reader.U32();
  m_founding.clans.reserve(std::min<size_t>(count, reader.remaining() / FoundingClan::kWireSize));
  for (uint32_t i = 0; i < count; ++i) {
    if (!reader.Has(FoundingClan::kWireSize)) {
      LogShort(kLineFoundingEntryShort);
      return 0;
    }
    m_founding.clans.push_back(FoundingClan::Read(reader));
  }
  Notify(kMsgFoundingList, nullptr, reinterpret_cast<uintptr_t>(&m_founding));
  return 1;
}

int ClanController::OnInvitation(uint16_t code, const uint8_t* payload, size_t length) {
  enum : size_t { kInvitationSize = 72 };
  if (code != 0 || length != kInvitationSize) return 0;
  IHost* host = m_module ? m_module->GetHost() : nullptr;
  IUiService* ui = host ? host->ui : nullptr;
  if (!ui) return 0;
  int refuses = 0;
  if (ui->UiCommand(183, 9, &refuses, 0) == 0) return 0;
  if (refuses) {
    // The player refuses invitations: answer no for him, echoing the clan id and echo value.
    ByteReader reader(payload, length);
    const uint32_t clanId = reader.U32();
    const uint32_t echoValue = reader.U32();
    uint8_t answer[9];
    ByteWriter writer(answer, sizeof answer);
    writer.U8(0);
    writer.U32(clanId);
    writer.U32(echoValue);
    m_module->SendClanMessage(kMsgInvitationAnswer, answer, writer.size());
    return 1;
  }
  PostOrNotify(kMsgInvitation, payload, length);
  return 1;
}

int ClanController::OnMemberList(uint16_t code, const uint8_t* payload, size_t length) {
  ByteReader reader(payload, length);
  if (code == 1) {
    if (!reader.Has(1)) {
      LogShort(kLineFoundingByteMissing);
      return 0;
    }
    if (reader.U8() == kFoundingMarker) {
      m_foundingFlag = true;
      if (m_windowManager) m_windowManager->ToggleNonClanPanel(kFoundingMarker);
    }
    return 1;
  }
  if (code != 0) return 0;

  if (!reader.Has(1)) {
    LogShort(kLineMemberFlagsMissing);
    return 0;
  }
  const uint8_t flags = reader.U8();
  if (!reader.Has(1)) {
    LogShort(kLineMemberCountMissing);
    return 0;
  }
  const unsigned count = reader.U8();
  if (flags != 0 && !(flags & (kMemberListStarts | kMemberListComplete))) return 0;

  // The message is read whole before anything is stored, so one that fails its checks leaves
  // the list, the header and the rights as they were.
  const bool startsAnew = (flags & kMemberListStarts) != 0;
  ClanRecord header;
  if (startsAnew) {
    if (!reader.Has(42)) {
      LogShort(kLineMemberHeaderShort);
      return 0;
    }
    header.iconIndex = reader.U16();
    header.clanName = reader.Text(32);
    header.leaderId = reader.U32();
    reader.Skip(4);
  }
  // Every entry must be whole: the first one that is not fails the message before any is read.
  if (reader.remaining() / ClanMember::kWireSize < count) {
    LogShort(kLineMemberEntryShort);
    return 0;
  }

  if (startsAnew) {
    m_haveMemberList = true;
    m_record.iconIndex = header.iconIndex;
    m_record.clanName = std::move(header.clanName);
    m_record.leaderId = header.leaderId;
    m_playerRights = 0;
    m_playerSecondText.clear();
    m_members.Clear();
  }
  // Straight into the list: the entries' strings are built once, where they stay.
  m_members.Reserve(count);
  for (unsigned i = 0; i < count; ++i) m_members.AppendFrom(reader);
  if (flags & kMemberListComplete) CompleteMemberList();
  return 1;
}

void ClanController::CompleteMemberList() {
  m_members.ShrinkToFit();
  const size_t online = m_members.OnlineCount();
  if (const ClanMember* leader = m_members.Find(m_record.leaderId)) {
    m_record.leaderName = leader->name;
  }
  if (const ClanMember* player = m_members.Find(PlayerId())) {
    m_playerRights = player->rights;
    m_playerSecondText = player->secondText;
  }
  m_record.onlineCount = static_cast<int32_t>(online);
  m_record.memberCount = static_cast<int32_t>(m_members.size());
  Notify(kMsgMemberList, &m_record, reinterpret_cast<uintptr_t>(&m_members));
}

int ClanController::OnClanRecord(uint16_t code, const uint8_t* payload, size_t length) {
  enum : size_t { kFixedPart = 240 };
  if (code != 0) return 0;
  m_haveRecord = true;
  m_record.declaration.clear();
  m_record.dailyInfo.clear();
  m_record.memberCount = 0;
  m_record.onlineCount = 0;
  m_record.leaderId = 0;
  m_record.leaderName.clear();
  ByteReader reader(payload, length);
  if (!reader.Has(kFixedPart)) {
    LogShort(kLineClanRecordShort);
    return 0;
  }
  m_record.leaderId = reader.U32();
  m_record.leaderName = reader.Text(32);
  m_record.memberCount = reader.I16();
  m_record.onlineCount = reader.I16();
  const int16_t declarationLength = reader.I16();
  const int16_t dailyLength = reader.I16();
  m_record.clanKey = reader.U32();
  for (std::string& title : m_record.customTitles) title = reader.Text(32);
  // The two texts follow without zero bytes; lengths that reach past the payload (or are
  // negative) take only what is there.
  const size_t d = std::min<size_t>(std::max<int16_t>(declarationLength, 0), reader.remaining());
  m_record.declaration = reader.Raw(d);
  const size_t e = std::min<size_t>(std::max<int16_t>(dailyLength, 0), reader.remaining());
  m_record.dailyInfo = reader.Raw(e);
  Notify(kMsgClanRecord, &m_record, 0);
  return 1;
}

int ClanController::OnClanVoid(const uint8_t* payload, size_t length) {
  m_record.Clear();
  m_members.Clear();
  Notify(kMsgClanVoid, payload, length);
  Reset();
  if (m_windowManager) m_windowManager->CloseAll();
  return 1;
}

int ClanController::OnBattleList(uint16_t code, const uint8_t* payload, size_t length) {
  if (code != 0) return 0;
  m_haveBattleList = false;
  if (!ReadFixedList(kBattleListLayout, payload, length, m_battles)) return 0;
  m_haveBattleList = true;
  Notify(kMsgBattleList, &m_battles, 0);
  return 1;
}

int ClanController::OnKeyData(uint16_t code, const uint8_t* payload, size_t length) {
  if (code != 0) return 0;
  ByteReader reader(payload, length);
  if (!reader.Has(8)) {
    LogShort(kLineKeyDataShort);
    return 0;
  }
  const uint32_t keyA = reader.U32();
  const uint32_t keyB = reader.U32();
  IHost* host = m_module ? m_module->GetHost() : nullptr;
  IActorTable* actors = host && host->scene ? host->scene->GetActors() : nullptr;
  IKinhallPart* part = ClanPartOf(actors ? actors->Find(keyA, keyB) : nullptr);
  if (!part) return 0;
  return part->OnKeyData(reader.Current(), static_cast<int>(reader.remaining()));
}

int ClanController::OnUnionList(uint16_t code, const uint8_t* payload, size_t length) {
  if (code != 0) return 0;
  m_haveUnionList = false;
  if (!ReadFixedList(kUnionListLayout, payload, length, m_unions)) return 0;
  m_haveUnionList = true;
  Notify(kMsgUnionList, &m_unions, 0);
  return 1;
}

int ClanController::OnUnionInfo(const uint8_t* payload, size_t length) {
  IHost* host = m_module ? m_module->GetHost() : nullptr;
  if (m_unionQueryA && m_unionQueryB && host && host->ui) {
    // The host's command takes a writable block: hand it a copy, not the inbound buffer.
    std::vector<uint8_t> copy(payload, payload + length);
    host->ui->UiCommand(m_unionQueryA, m_unionQueryB, copy.empty() ? nullptr : copy.data(),
                        static_cast<int>(length));
  }
  return 1;
}
