/*
 * Delivers events to the sinks subscribed to one exact triple of id, source type and source, and
 * keeps a record of what was fired. While FireEvent walks a list, its sinks may call back into
 * Subscribe, Unsubscribe or FireEvent, so a removal during delivery only clears the entry's active
 * flag. m_deliveryDepth and m_sweepPending put off the real removal until the outermost FireEvent
 * ends. The subscription queries skip inactive entries and so see a removal at once.
 */
#include "sandbox/EventService.h"

#include <cstring>

#include "sandbox/Event.h"

namespace sandbox {

int EventService::FireEvent(const void* data, int length, unsigned id, int sourceType,
                            const void* source) {
  if (length < 0 || (!data && length > 0)) return 0;
  Event event(id, sourceType, source, data, length);
  // The serial advances even when nothing is recorded, so each accepted event has its own number.
  const uint64_t serial = m_nextSerial++;
  if (m_recording) m_fired.push_back(FiredEvent{id, sourceType, source, event.Data(), 0, serial});

  int delivered = 0;
  const auto found = m_subscriptions.find(Key(id, sourceType, source));
  if (found != m_subscriptions.end()) {
    ++m_deliveryDepth;
    // By index up to the count at the start: the vector may grow while sinks run, and the map
    // entry stays (sweeping waits for the outermost delivery).
    std::vector<Subscription>& subscriptions = found->second;
    // With 3 entries at the start, a fourth added by a sink waits for the next event. Each turn
    // indexes anew because growth may move the elements.
    const size_t count = subscriptions.size();
    for (size_t i = 0; i < count; ++i) {
      if (!subscriptions[i].active) continue;
      subscriptions[i].sink->OnEvent(&event);
      ++delivered;
    }
    // A nested FireEvent takes the depth from 2 to 1 and leaves the sweep to the outer one, whose
    // reference into the map must stay valid.
    if (--m_deliveryDepth == 0 && m_sweepPending) SweepRemoved();
  }
  // Found again by serial: sinks may have fired (or cleared) records meanwhile.
  for (auto it = m_fired.rbegin(); it != m_fired.rend(); ++it) {
    if (it->serial == serial) {
      it->delivered = delivered;
      break;
    }
    // Serials rise along the record, so a smaller one means this event's record is gone or was
    // never made.
    if (it->serial < serial) break;
  }
  return delivered;
}

int EventService::Subscribe(IEventSink* sink, unsigned id, int sourceType, const void* source,
                            const char* description) {
  if (!sink || m_refusedIds.count(id)) return 0;
  const Key key(id, sourceType, source);
  // An entry switched off during a delivery does not count here, so subscribing again appends a
  // new one at the end.
  if (FindLive(key, sink)) return 1;
  m_subscriptions[key].push_back(Subscription{sink, description ? description : "", true});
  return 1;
}

int EventService::Unsubscribe(IEventSink* sink, unsigned id, int sourceType, const void* source) {
  const auto found = m_subscriptions.find(Key(id, sourceType, source));
  if (found == m_subscriptions.end()) return 0;
  for (Subscription& subscription : found->second) {
    if (!subscription.active || subscription.sink != sink) continue;
    subscription.active = false;
    if (m_deliveryDepth > 0) {
      m_sweepPending = true;
    } else {
      SweepRemoved();
    }
    // One match is enough, since Subscribe keeps at most one live entry per sink and triple.
    return 1;
  }
  return 0;
}

// Packs the live entries of a list forward in their order: flags on, off, on give kept = 2. It
// visits all lists because a sink may unsubscribe from triples other than the one being delivered.
void EventService::SweepRemoved() {
  m_sweepPending = false;
  for (auto it = m_subscriptions.begin(); it != m_subscriptions.end();) {
    std::vector<Subscription>& list = it->second;
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].active) list[kept++] = std::move(list[i]);
    }
    list.resize(kept);
    it = list.empty() ? m_subscriptions.erase(it) : std::next(it);
  }
}

const EventService::Subscription* EventService::FindLive(const Key& key,
                                                         const IEventSink* sink) const {
  const auto found = m_subscriptions.find(key);
  if (found == m_subscriptions.end()) return nullptr;
  for (const Subscription& subscription : found->second) {
    if (subscription.active && subscription.sink == sink) return &subscription;
  }
  return nullptr;
}

bool EventService::IsSubscribed(const IEventSink* sink, unsigned id, int sourceType,
                                const void* source) const {
  return FindLive(Key(id, sourceType, source), sink) != nullptr;
}

size_t EventService::SubscriberCount(unsigned id, int sourceType, const void* source) const {
  const auto found = m_subscriptions.find(Key(id, sourceType, source));
  if (found == m_subscriptions.end()) return 0;
  size_t count = 0;
  for (const Subscription& subscription : found->second) count += subscription.active ? 1 : 0;
  return count;
}

size_t EventService::SubscriptionCount() const {
  size_t count = 0;
  for (const auto& entry : m_subscriptions) {
    for (const Subscription& subscription : entry.second) count += subscription.active ? 1 : 0;
  }
  return count;
}

const char* EventService::Description(const IEventSink* sink, unsigned id, int sourceType,
                                      const void* source) const {
  const Subscription* subscription = FindLive(Key(id, sourceType, source), sink);
  return subscription ? subscription->description.c_str() : nullptr;
}

// The pointers lead into m_fired and hold only until the next event is recorded or the record is
// cleared.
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
    // An 11-byte block leaves room 3: a declared 100 is cut to 3, a declared 2 stays 2.
    const size_t limit = declared < room ? declared : room;
    const char* text = reinterpret_cast<const char*>(event.data.data() + 8);
    notices.push_back(Notice{type, std::string(text, strnlen(text, limit))});
  }
  return notices;
}

}  // namespace sandbox
