#include "SrcClient/Kinhall/clan/ClanController.h"

#include <algorithm>
#include <cstring>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/clan/ByteReader.h"
#include "SrcClient/Kinhall/clan/IClanModule.h"
#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/kit/IClanWnd.h"
#include "host/IHost.h"

namespace {
// Log lines of the controller name it, whichever of its files holds the code.
const char kSourceName[] = "ClanController";
// The line number of the conversion error of a deferred block whose length reaches past it.
enum : int { kLineDeferredLengthPastBlock = 145 };
}  // namespace

ClanController::ClanController() : m_requestSink(*this) { Reset(); }

ClanController::~ClanController() = default;

void ClanController::Init(IClanModule* module) {
  m_module = module;
  m_windowManager = module ? module->GetWindowManager() : nullptr;
  Reset();
  m_requestSink.RegisterHandlers();
}

void ClanController::ForgetWindows() {
  m_windowManager = nullptr;
  ClearListeners();
}

void ClanController::ClearListeners() {
  // A Notify still running on the old table sees the count change and stops.
  ++m_resetCount;
  m_dispatchDepth = 0;
  m_listeners.clear();
  m_listenerRemovedDuringDispatch = false;
}

void ClanController::Reset() {
  m_playerRights = 0;
  m_playerSecondText.clear();
  m_foundingFlag = false;
  m_haveRecord = false;
  m_record.Clear();
  m_haveMemberList = false;
  m_members.Clear();
  ClearListeners();
  m_founding = FoundingList();
  m_pending.clear();
  m_haveBattleList = false;
  m_battles.clear();
  m_haveUnionList = false;
  m_unions.clear();
  if (m_module && m_module->GetHost()) {
    if (IMessageService* messages = m_module->GetHost()->GetMessageService()) {
      messages->Discard(kPostKindDeferred);
    }
  }
}

int ClanController::AddListener(uint16_t id, IClanWnd* window) {
  if (!window) return 0;
  for (const Listener& l : m_listeners) {
    if (l.id == id && l.window == window) return 1;
  }
  m_listeners.push_back(Listener{id, window});
  return 1;
}

void ClanController::RemoveListener(uint16_t id, IClanWnd* window) {
  if (!window) return;
  for (auto it = m_listeners.begin(); it != m_listeners.end(); ++it) {
    if (it->id != id || it->window != window) continue;
    if (m_dispatchDepth > 0) {
      // A Notify walks the table by position: keep the slot, sweep it afterwards.
      it->window = nullptr;
      m_listenerRemovedDuringDispatch = true;
    } else {
      m_listeners.erase(it);
    }
    return;
  }
}

void ClanController::RemoveAllListeners(uint16_t id) {
  if (m_dispatchDepth > 0) return;
  m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                   [id](const Listener& l) { return l.id == id; }),
                    m_listeners.end());
}

int ClanController::Notify(uint16_t id, const void* data, uintptr_t extra) {
  const unsigned resetCount = m_resetCount;
  ++m_dispatchDepth;
  // Listeners added from inside OnNotify wait for the next Notify.
  const size_t count = m_listeners.size();
  int called = 0;
  for (size_t i = 0; i < count && m_resetCount == resetCount; ++i) {
    const Listener l = m_listeners[i];
    if (l.id != id || !l.window) continue;
    l.window->OnNotify(id, data, extra);
    called = 1;
  }
  // After a Reset inside a listener the depth was already cleared with the table.
  if (m_resetCount == resetCount && --m_dispatchDepth == 0) SweepListeners();
  return called;
}

void ClanController::SweepListeners() {
  if (!m_listenerRemovedDuringDispatch) return;
  m_listeners.erase(std::remove_if(m_listeners.begin(), m_listeners.end(),
                                   [](const Listener& l) { return l.window == nullptr; }),
                    m_listeners.end());
  m_listenerRemovedDuringDispatch = false;
}

void ClanController::PostOrNotify(uint16_t id, const uint8_t* payload, size_t length) {
  IHost* host = m_module ? m_module->GetHost() : nullptr;
  IMessageService* messages = host ? host->GetMessageService() : nullptr;
  // Posted in order with the messages already waiting. Only a message too long for the event
  // that brings it back (no clan window takes one that long) is shown at once, not cut short.
  if (!messages || length > kDeferredBlockSize - 6) {
    Notify(id, payload, length);
    return;
  }
  uint8_t block[kDeferredBlockSize] = {};
  ByteWriter writer(block, sizeof block);
  writer.U16(id);
  writer.U32(static_cast<uint32_t>(length));
  writer.Bytes(payload, length);
  messages->Post(kPostKindDeferred, block, static_cast<int>(writer.size()));
}

void ClanController::OnDeferred(const void* block, size_t length) {
  if (!block || length < static_cast<size_t>(kDeferredEventSize)) return;
  ByteReader reader(block, length);
  if (reader.U32() != static_cast<uint32_t>(kPostKindDeferred)) return;
  reader.Skip(kDeferredEventHeader - 4);
  const uint16_t id = reader.U16();
  // Only the messages this controller defers come back this way. Another id would reach windows
  // that take its data for something else (a 516 listener reads extra as the founding list).
  if (!IsDeferredMessage(id)) return;
  const uint32_t payloadLength = reader.U32();
  // The length comes from the block itself: it must not reach past it.
  if (!reader.Has(payloadLength)) {
    ModuleLog::ConversionError(kLineDeferredLengthPastBlock, kSourceName);
    return;
  }
  const uint8_t* payload = reader.Current();
  if (Notify(id, payload, payloadLength)) return;
  if (payloadLength >= 128) return;
  PendingMessage pending;
  pending.id = id;
  pending.length = static_cast<uint8_t>(payloadLength);
  if (payloadLength) std::memcpy(pending.payload, payload, payloadLength);
  m_pending.push_back(pending);
}

void ClanController::DeliverPending() {
  if (m_pending.empty()) return;
  // Taken off the queue first: the listener may deliver the next one itself.
  const PendingMessage pending = m_pending.front();
  m_pending.pop_front();
  Notify(pending.id, pending.payload, pending.length);
}

void ClanController::SetUnionQuery(int a, int b) {
  m_unionQueryA = a;
  m_unionQueryB = b;
}

uint32_t ClanController::PlayerId() const { return m_module ? m_module->GetPlayerId() : 0; }

const char* ClanController::GetMemberName(uint32_t id) const {
  const ClanMember* m = m_members.Find(id);
  return m ? m->name.c_str() : nullptr;
}

int ClanController::IsClanLeader(uint32_t id) const {
  if (!m_haveRecord && !m_haveMemberList) return -1;
  return id == m_record.leaderId ? 0 : 1;
}

int ClanController::IsViceLeader(uint32_t id) const {
  if (!m_haveRecord && !m_haveMemberList) return -1;
  const ClanMember* m = m_members.Find(id);
  if (!m) return 1;
  return m->position == 2 ? 0 : 1;
}
