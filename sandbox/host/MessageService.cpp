/*
 * Moves blocks in two directions. Inbound blocks go to the subscribed sinks within the caller's
 * own call, while posted blocks are copied into a queue and fired as events when ReturnPosted
 * runs. The sequence number given at posting ties both ends of that queue together: it rises with
 * each accepted block, so the queue stays sorted and a tick can tell older blocks from those added
 * while it runs.
 */
#include "sandbox/host/MessageService.h"

#include <algorithm>
#include <cstring>

namespace sandbox {

int MessageService::Subscribe(IMessageSink* sink, int messageClass, int param) {
  if (!sink || m_refuseSubscriptions) return 0;
  // The param plays no part here: subscribing the same sink and class again succeeds but keeps the
  // first param, which is the one Unsubscribe has to match.
  if (IsSubscribed(sink, messageClass)) return 1;
  m_subscriptions.Add(Subscription{sink, messageClass, param, true});
  return 1;
}

int MessageService::Unsubscribe(IMessageSink* sink, int messageClass, int param) {
  return m_subscriptions.Remove([&](const Subscription& s) {
    return s.sink == sink && s.messageClass == messageClass && s.param == param;
  });
}

int MessageService::DeliverToClass(int messageClass, const void* block, int length) {
  if (length < 0 || (!block && length > 0)) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(block);
  int answer = 0;
  m_subscriptions.DeliverTo(
      [messageClass](const Subscription& s) { return s.messageClass == messageClass; },
      [&](IMessageSink* sink) {
        // A copy per sink: a sink that changes its block must not change what the next one reads.
        std::vector<uint8_t> copy(bytes, bytes + length);
        answer = sink->OnMessage(copy.empty() ? nullptr : copy.data(), length);
        ++m_deliveredCount;
      });
  return answer;
}

int MessageService::Post(int kind, const void* block, int length) {
  if (length < 0 || (!block && length > 0) || length > kMaxPostedLength) return 0;
  if (Fails(m_postFails)) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(block);
  m_posted.push_back(
      PostedBlock{kind, std::vector<uint8_t>(bytes, bytes + length), m_nextSequence++});
  ++m_postCount;
  return 1;
}

void MessageService::Discard(int kind) {
  // The remaining blocks keep their order, so their sequences still ascend as ReturnPosted needs.
  m_posted.erase(std::remove_if(m_posted.begin(), m_posted.end(),
                                [kind](const PostedBlock& b) { return b.kind == kind; }),
                 m_posted.end());
}

int MessageService::ReturnPosted() {
  if (!m_events) return 0;  // nowhere to return them yet: they keep waiting
  // With sequences 4 and 5 waiting, end is 6. A block posted by a sink during the loop gets 6 and
  // fails the test below, so the loop ends even if every event posts again.
  const uint64_t end = m_nextSequence;
  int returned = 0;
  // One block at a time from the front: a sink may post (kept for the next tick) or discard
  // (dropping blocks this tick has not reached yet) while its event runs.
  while (!m_posted.empty() && m_posted.front().sequence < end) {
    // Taken out of the queue before the event fires, because a sink's Post or Discard changes the
    // deque.
    PostedBlock block = std::move(m_posted.front());
    m_posted.pop_front();
    uint8_t event[kDeferredEventSize] = {};
    const uint32_t kind = static_cast<uint32_t>(block.kind);
    const uint32_t length = static_cast<uint32_t>(block.bytes.size());
    std::memcpy(event, &kind, 4);
    std::memcpy(event + 4, &length, 4);
    if (!block.bytes.empty()) {
      // Fits without a check here because Post accepts at most 512 bytes, the room left after the
      // 8-byte header.
      std::memcpy(event + kDeferredEventHeader, block.bytes.data(), block.bytes.size());
    }
    m_events->FireEvent(event, kDeferredEventSize, kEventDeferred, kSourceTypeGame, nullptr);
    ++returned;
  }
  return returned;
}

bool MessageService::IsSubscribed(const IMessageSink* sink, int messageClass) const {
  return m_subscriptions.FindLive([&](const Subscription& s) {
    return s.sink == sink && s.messageClass == messageClass;
  }) != nullptr;
}

size_t MessageService::SinkCount(int messageClass) const {
  return m_subscriptions.CountLive(
      [messageClass](const Subscription& s) { return s.messageClass == messageClass; });
}

size_t MessageService::WaitingCount(int kind) const {
  return static_cast<size_t>(std::count_if(
      m_posted.begin(), m_posted.end(), [kind](const PostedBlock& b) { return b.kind == kind; }));
}

}  // namespace sandbox
