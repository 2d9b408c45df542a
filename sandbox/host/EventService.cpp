/*
 * Hands each fired event to the sinks subscribed to its exact triple and records it with the
 * number of sinks reached. Each triple maps to a SubscriptionList, which does the walking, the
 * removal and the search for live entries; the code here builds the keys, matches sinks and erases
 * map entries whose list is empty. Both FireEvent and Unsubscribe erase, because a list whose last
 * sink leaves during a delivery becomes empty only when that delivery ends.
 */
#include "sandbox/host/EventService.h"

#include <cstring>

#include "sandbox/host/Event.h"

namespace sandbox {

int EventService::FireEvent(const void* data, int length, unsigned id, int sourceType,
                            const void* source) {
  // A null block with length 0 is accepted and fires as an event without data.
  if (length < 0 || (!data && length > 0)) return 0;
  // The event lives in this stack frame, so a sink must not keep the pointer after FireEvent
  // returns.
  Event event(id, sourceType, source, data, length);
  const uint64_t serial = m_nextSerial++;
  // Recorded before delivery, so events fired by the sinks come after it; its count stays 0 until
  // the delivery is over.
  if (m_recording) m_fired.push_back(FiredEvent{id, sourceType, source, event.Data(), 0, serial});

  int delivered = 0;
  const auto found = m_subscriptions.find(Key(id, sourceType, source));
  if (found != m_subscriptions.end()) {
    // A list is swept only when its outermost delivery ends, so it is empty here only when no
    // delivery of it is left running: then its map entry can go.
    delivered = found->second.DeliverTo([](const Subscription&) { return true; },
                                        [&event](IEventSink* sink) { sink->OnEvent(&event); });
    if (found->second.Empty()) m_subscriptions.erase(found);
  }
  // Found again by serial: sinks may have fired (or cleared) records meanwhile.
  for (auto it = m_fired.rbegin(); it != m_fired.rend(); ++it) {
    if (it->serial == serial) {
      it->delivered = delivered;
      break;
    }
    // If the record of serial 5 was cleared and a sink then fired 6, the walk passes 6 and runs
    // out; with recording off it stops at the first older serial.
    if (it->serial < serial) break;
  }
  return delivered;
}

int EventService::Subscribe(IEventSink* sink, unsigned id, int sourceType, const void* source,
                            const char* description) {
  if (!sink || m_refusedIds.count(id)) return 0;
  const Key key(id, sourceType, source);
  // A repeat keeps the first description and drops the new one.
  if (FindLive(key, sink)) return 1;
  m_subscriptions[key].Add(Subscription{sink, description ? description : "", true});
  return 1;
}

int EventService::Unsubscribe(IEventSink* sink, unsigned id, int sourceType, const void* source) {
  const auto found = m_subscriptions.find(Key(id, sourceType, source));
  if (found == m_subscriptions.end()) return 0;
  if (!found->second.Remove([sink](const Subscription& s) { return s.sink == sink; })) return 0;
  // Erasing during a delivery of this list would destroy it under the running walk, so this relies
  // on Empty staying false until then.
  if (found->second.Empty()) m_subscriptions.erase(found);
  return 1;
}

const EventService::Subscription* EventService::FindLive(const Key& key,
                                                         const IEventSink* sink) const {
  const auto found = m_subscriptions.find(key);
  if (found == m_subscriptions.end()) return nullptr;
  return found->second.FindLive([sink](const Subscription& s) { return s.sink == sink; });
}

bool EventService::IsSubscribed(const IEventSink* sink, unsigned id, int sourceType,
                                const void* source) const {
  return FindLive(Key(id, sourceType, source), sink) != nullptr;
}

size_t EventService::SubscriberCount(unsigned id, int sourceType, const void* source) const {
  const auto found = m_subscriptions.find(Key(id, sourceType, source));
  return found == m_subscriptions.end() ? 0 : found->second.CountLive();
}

size_t EventService::SubscriptionCount() const {
  size_t count = 0;
  for (const auto& entry : m_subscriptions) count += entry.second.CountLive();
  return count;
}

// The text belongs to the subscription, so the pointer must not outlive it.
const char* EventService::Description(const IEventSink* sink, unsigned id, int sourceType,
                                      const void* source) const {
  const Subscription* subscription = FindLive(Key(id, sourceType, source), sink);
  return subscription ? subscription->description.c_str() : nullptr;
}

std::vector<const FiredEvent*> EventService::FiredWithId(unsigned id) const {
  std::vector<const FiredEvent*> found;
  for (const FiredEvent& event : m_fired) {
    if (event.id == id) found.push_back(&event);
  }
  return found;
}

std::vector<Notice> EventService::Notices() const {
  std::vector<Notice> notices;
  for (const FiredEvent& event : m_fired) {
    if (event.id != kEventNotice || event.data.size() < 8) continue;
    uint32_t type;
    uint32_t declared;
    std::memcpy(&type, event.data.data(), 4);
    std::memcpy(&declared, event.data.data() + 4, 4);
    // The text ends at its zero byte, at the declared length, or at the block's end.
    const size_t room = event.data.size() - 8;
    // A block of exactly 8 bytes has room 0, so strnlen reads nothing and the text is empty.
    const size_t limit = declared < room ? declared : room;
    const char* text = reinterpret_cast<const char*>(event.data.data() + 8);
    notices.push_back(Notice{type, std::string(text, strnlen(text, limit))});
  }
  return notices;
}

}  // namespace sandbox
