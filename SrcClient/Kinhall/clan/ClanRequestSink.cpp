/*
 * Dispatches window requests through a table of member functions, which stays empty until
 * RegisterHandlers has run. A handler reads the clan, rights or position data it needs from the
 * controller, then hands listeners cached data, shows a notice or sends a frame through the
 * module. Listeners are called from inside Request, so a window can be notified before its own
 * call returns. The refresh counters and the warehouse throttle are the only state kept between
 * requests. CanAppoint and CanManage send nothing and answer from the same member data and a fixed
 * table of positions.
 */
#include "SrcClient/Kinhall/clan/ClanRequestSink.h"

#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/ClanController.h"
#include "SrcClient/Kinhall/clan/IClanModule.h"
#include "SrcClient/Texts/GbkTexts.h"

namespace {

// The positions each manager appoints to directly; those positions manage theirs in turn.
struct DirectPositions {
  int count;
  int positions[3];
};

// Indexed by the manager's position code, 0 to 21. The entries form a tree: 2 appoints 4, 4
// appoints 7, 7 appoints 10 and 11, and 10 appoints 16. Codes with count 0 appoint nobody.
const DirectPositions kDirect[22] = {
    {0, {}},   {2, {2, 3}},   {3, {4, 5, 6}}, {0, {}},       {1, {7}},  {1, {8}},
    {1, {9}},  {2, {10, 11}}, {2, {12, 13}},  {2, {14, 15}}, {1, {16}}, {1, {17}},
    {1, {18}}, {1, {19}},     {1, {20}},      {1, {21}},     {0, {}},   {0, {}},
    {0, {}},   {0, {}},       {0, {}},        {0, {}},
};

}  // namespace

ClanRequestSink::ClanRequestSink(ClanController& controller) : m_controller(controller) {}

// The assignment replaces the whole table, so a second call leaves the same entries.
void ClanRequestSink::RegisterHandlers() {
  m_handlers = {
      {kMsgClanRecord, &ClanRequestSink::Cached},
      {kMsgMemberList, &ClanRequestSink::Cached},
      {kMsgBattleList, &ClanRequestSink::Cached},
      {kMsgUnionList, &ClanRequestSink::Cached},
      {kMsgPermission, &ClanRequestSink::Permission},
      {kMsgEditDeclaration, &ClanRequestSink::PassThrough},
      {kMsgEditDaily, &ClanRequestSink::PassThrough},
      {kMsgFoundClan, &ClanRequestSink::PassThrough},
      {kMsgInvite, &ClanRequestSink::PassThrough},
      {kMsgFoundingList, &ClanRequestSink::FoundingList},
      {kMsgSupport, &ClanRequestSink::Support},
      {kMsgFoundOwnClan, &ClanRequestSink::Found},
      {kMsgQuit, &ClanRequestSink::Quit},
      {kMsgHandOver, &ClanRequestSink::HandOver},
      {kMsgExpel, &ClanRequestSink::Expel},
      {kMsgWarehouseLog, &ClanRequestSink::WarehouseLog},
      {kMsgAppoint, &ClanRequestSink::Appoint},
      {kMsgRenameTitle, &ClanRequestSink::RenameTitle},
  };
}

// An id without a handler answers 0, the same value as a failed send.
int ClanRequestSink::Request(unsigned id, uintptr_t a, uintptr_t b) {
  const uint16_t key = static_cast<uint16_t>(id);
  const auto it = m_handlers.find(key);
  return it == m_handlers.end() ? 0 : (this->*(it->second))(key, a, b);
}

IClanModule* ClanRequestSink::Module() const { return m_controller.GetModule(); }

uint32_t ClanRequestSink::PlayerId() const { return Module() ? Module()->GetPlayerId() : 0; }

// IsClanLeader answers 0 for yes, so any other answer, including the one for missing clan data,
// counts as not being the leader.
bool ClanRequestSink::PlayerIsLeader() const { return m_controller.IsClanLeader(PlayerId()) == 0; }

int ClanRequestSink::SendByte(uint16_t id, uint8_t value) const {
  return Module() && Module()->SendClanMessage(id, &value, 1) ? 1 : 0;
}

int ClanRequestSink::SendU32(uint16_t id, uint32_t value) const {
  uint8_t bytes[4];
  ByteWriter writer(bytes, sizeof bytes);
  writer.U32(value);
  return Module() && Module()->SendClanMessage(id, bytes, sizeof bytes) ? 1 : 0;
}

// The integer data carries a pointer, which must stay valid for length bytes until the call
// returns.
int ClanRequestSink::SendPayload(uint16_t id, uintptr_t data, uintptr_t length) const {
  return Module() && Module()->SendClanMessage(id, reinterpret_cast<const void*>(data),
                                               static_cast<size_t>(length))
             ? 1
             : 0;
}

void ClanRequestSink::Notice(const char* text) const {
  if (Module()) Module()->ShowNotice(0, text);
}

// 1035, 1033, 1059, 1071: served from the cache when held, refreshed on every second request.
int ClanRequestSink::Cached(uint16_t id, uintptr_t, uintptr_t) {
  // A player without a clan gets 0 here, and neither a listener nor the server is asked.
  if (!Module() || Module()->GetPlayerClanId() == 0) return 0;
  CacheSlot slot = kCacheRecord;
  bool held = false;
  switch (id) {
    case kMsgClanRecord:
      slot = kCacheRecord;
      held = m_controller.HasRecord();
      if (held) m_controller.Notify(id, &m_controller.GetRecord(), 0);
      break;
    case kMsgMemberList:
      slot = kCacheMembers;
      held = m_controller.HasMemberList();
      if (held) {
        // This message fills both arguments: the record travels as data and the list as extra, as
        // MemberRecordOf and MemberListOf read them.
        m_controller.Notify(id, &m_controller.GetRecord(),
                            reinterpret_cast<uintptr_t>(&m_controller.GetMemberList()));
      }
      break;
    case kMsgBattleList:
      slot = kCacheBattles;
      held = m_controller.HasBattleList();
      if (held) m_controller.Notify(id, &m_controller.GetBattleList(), 0);
      break;
    // Stands for 1071 alone, so another id registered for this handler needs its own case or it
    // would be served the union list.
    default:
      slot = kCacheUnions;
      held = m_controller.HasUnionList();
      if (held) m_controller.Notify(id, &m_controller.GetUnionList(), 0);
      break;
  }
  int& counter = m_cacheCounters[slot];
  // Without held data the counter is forced past the limit, so the request goes out at once. With
  // held data it runs from 0 to 1 (cache only), then to 2, which resets it and sends. The byte
  // sent tells whether the client already holds data.
  if (!held) counter = 2;
  if (++counter > 1) {
    counter = 0;
    return SendByte(id, held ? 1 : 0);
  }
  return 1;
}

// 1042: a = 0 before inviting, 2 before editing a text.
int ClanRequestSink::Permission(uint16_t id, uintptr_t a, uintptr_t) {
  if (!Module() || Module()->GetPlayerClanId() == 0) return 0;
  return SendByte(id, static_cast<uint8_t>(a));
}

// 1043, 1044, 515, 527: the window built the payload.
int ClanRequestSink::PassThrough(uint16_t id, uintptr_t a, uintptr_t b) {
  return SendPayload(id, a, b);
}

// 516: a = 0 asks the server with list mode b; otherwise the cached list is handed out with a.
int ClanRequestSink::FoundingList(uint16_t id, uintptr_t a, uintptr_t b) {
  if (a == 0) return SendByte(id, static_cast<uint8_t>(b));
  // The value a is passed through as the listeners' data and is not dereferenced here.
  m_controller.Notify(id, reinterpret_cast<const void*>(a),
                      reinterpret_cast<uintptr_t>(&m_controller.GetFoundingList()));
  return 1;
}

// 518: support the clan being founded with id a.
int ClanRequestSink::Support(uint16_t id, uintptr_t a, uintptr_t) {
  const uint32_t clanId = static_cast<uint32_t>(a);
  // Only clans in the cached founding list can be supported. Both refusals below answer 1, so that
  // result does not prove a frame was sent.
  const FoundingClan* clan = m_controller.GetFoundingList().Find(clanId);
  if (!clan) {
    Notice(gbk::kNoticeChooseAgain);
    return 1;
  }
  if (clan->founderId == PlayerId()) {
    Notice(gbk::kNoticeYouAreFounder);
    return 1;
  }
  return SendU32(id, clanId);
}

// 536: found the clan after its supporters joined.
int ClanRequestSink::Found(uint16_t id, uintptr_t, uintptr_t) { return SendByte(id, 0); }

// 1037: quit; a = 1 takes the activity along, 2 leaves it.
int ClanRequestSink::Quit(uint16_t id, uintptr_t a, uintptr_t) {
  // A leader id of 0 is taken as no clan data and ends the request silently, before the leader
  // test can lead to a notice.
  if (m_controller.GetRecord().leaderId == 0) return 0;
  if (PlayerIsLeader()) {
    Notice(gbk::kNoticeHandOverFirst);
    return 0;
  }
  return SendByte(id, static_cast<uint8_t>(a));
}

// 1038: hand the leadership to member a.
int ClanRequestSink::HandOver(uint16_t id, uintptr_t a, uintptr_t) {
  // Tested first because without clan data the player would fail the leader test and be told he is
  // not the leader.
  if (m_controller.GetRecord().leaderId == 0) return 0;
  if (!PlayerIsLeader()) {
    Notice(gbk::kNoticeNotLeader);
    return 0;
  }
  return SendU32(id, static_cast<uint32_t>(a));
}

// 1036: expel member a.
int ClanRequestSink::Expel(uint16_t id, uintptr_t a, uintptr_t) {
  // The rights come from the player's own entry in the member list; while no list is held, the
  // check is skipped and the request is sent.
  if (m_controller.HasMemberList()) {
    const ClanMember* player = m_controller.FindMember(PlayerId());
    if (!player) {
      Notice(gbk::kNoticeAuthFailed);
      return 0;
    }
    if (!HasRight(player->rights, kRightExpel)) {
      Notice(gbk::kNoticeNoRights);
      return 0;
    }
  }
  return SendU32(id, static_cast<uint32_t>(a));
}

// 1057: the warehouse log, asked from the server at most once per throttle interval.
int ClanRequestSink::WarehouseLog(uint16_t id, uintptr_t, uintptr_t) {
  const uint32_t rights = m_controller.GetPlayerRights();
  if (!HasRight(rights, kRightWarehouseLog) && !HasRight(rights, kRightWarehouseLogAlt)) {
    Notice(gbk::kNoticeNoRights);
    return 1;
  }
  // Ready() starts a new interval when it answers true, so it must come after the rights check, or
  // a refused request would use the interval up. After a send at tick 10000, a request at 12000
  // only notifies listeners with no data, and one at 13000 is sent again.
  if (m_warehouseThrottle.Ready()) return SendByte(id, 0);
  m_controller.Notify(id, nullptr, 0);
  return 1;
}

// 1087: give member a the position b (0 dismisses him).
int ClanRequestSink::Appoint(uint16_t id, uintptr_t a, uintptr_t b) {
  if (m_controller.GetRecord().leaderId == 0) return 0;
  // Four bytes of member id, four of position code and five zeros make 13.
  uint8_t payload[13];
  ByteWriter writer(payload, sizeof payload);
  writer.U32(static_cast<uint32_t>(a));
  writer.U32(static_cast<uint32_t>(b));
  writer.Zeros(5);
  return Module() && Module()->SendClanMessage(id, payload, writer.size()) ? 1 : 0;
}

// 1094: rename a position title; only the leader may.
int ClanRequestSink::RenameTitle(uint16_t id, uintptr_t a, uintptr_t b) {
  // Unlike HandOver, this refuses without a notice.
  if (!PlayerIsLeader()) return 0;
  return SendPayload(id, a, b);
}

bool ClanRequestSink::CanAppoint(uint32_t target, int code) const {
  const uint32_t player = PlayerId();
  if (target == player) return false;
  if (!m_controller.HasRecord() && !m_controller.HasMemberList()) return false;
  const ClanMember* mine = m_controller.FindMember(player);
  const ClanMember* theirs = m_controller.FindMember(target);
  int myPosition = mine ? mine->position : -1;
  // Leadership overrides the position in the member entry, and also stands in for a missing entry.
  if (PlayerIsLeader()) myPosition = 1;
  const int theirPosition = theirs ? theirs->position : -1;
  // A code equal to the current one is refused too, so a member without position cannot be
  // dismissed.
  if (myPosition == -1 || theirPosition == -1 || code == theirPosition) return false;
  // Only appointing a member without position, or dismissing: moving a holder is refused.
  if (theirPosition != 0 && code != 0) return false;
  // An appointment is judged by the new code, a dismissal by the position being lost: a vice
  // leader (2) may dismiss a holder of 10 because 2 reaches it through 4 and 7.
  return CanManage(myPosition, theirPosition == 0 ? code : theirPosition);
}

// Searches the tree depth first: from 4 it finds 17 through 7 and 11, but never 12, which lies
// below 5. A position does not manage itself.
bool ClanRequestSink::CanManage(int manager, int position) {
  // Keeps a position code from a member entry from indexing past the table.
  if (manager < 0 || manager >= 22) return false;
  const DirectPositions& direct = kDirect[manager];
  for (int i = 0; i < direct.count; ++i) {
    // Positions only manage higher codes, so the recursion ends.
    if (direct.positions[i] == position || CanManage(direct.positions[i], position)) return true;
  }
  return false;
}
