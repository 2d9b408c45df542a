// The host's event service: sinks subscribe to (event id, source type, source) and FireEvent
// hands each event to every sink subscribed to exactly that triple, in subscription order.
//
// A sink may subscribe or unsubscribe sinks (itself included) while an event is being delivered:
// unsubscribed sinks are skipped from then on and swept after the outermost delivery, sinks added
// meanwhile get the next event. Every fired event is also recorded for tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "host/HostEvents.h"
#include "sandbox/host/SubscriptionList.h"

namespace sandbox {

struct FiredEvent {
  unsigned id;
  int sourceType;
  const void* source;
  std::vector<uint8_t> data;
  int delivered;    // how many sinks received it
  uint64_t serial;  // order of firing, counted from 0 over the service's life
};

// A game notice (event 4158): [type: u32][length + 1: u32][text\0].
struct Notice {
  uint32_t type;
  std::string text;  // GBK, without the zero byte
};

class EventService final : public IEventService {
 public:
  EventService() = default;
  EventService(const EventService&) = delete;
  EventService& operator=(const EventService&) = delete;
  ~EventService() = default;

  // IEventService. FireEvent answers the number of sinks that received the event; a negative
  // length, or a null data block with a positive length, is refused with 0 and not recorded.
  int FireEvent(const void* data, int length, unsigned id, int sourceType,
                const void* source) override;
  // Nonzero: subscribed. A null sink, or an id the test made refuse, answers 0; subscribing the
  // same sink to the same triple again answers 1 and does not deliver twice.
  int Subscribe(IEventSink* sink, unsigned id, int sourceType, const void* source,
                const char* description) override;
  // Nonzero when the sink was subscribed to the triple.
  int Unsubscribe(IEventSink* sink, unsigned id, int sourceType, const void* source) override;

  // Test controls: make Subscribe refuse one event id (until AcceptAll).
  void RefuseSubscriptionsTo(unsigned id) { m_refusedIds.insert(id); }
  void AcceptAll() { m_refusedIds.clear(); }

  bool IsSubscribed(const IEventSink* sink, unsigned id, int sourceType, const void* source) const;
  size_t SubscriberCount(unsigned id, int sourceType, const void* source) const;
  size_t SubscriptionCount() const;  // all live subscriptions
  // The description given by a live subscription, or null.
  const char* Description(const IEventSink* sink, unsigned id, int sourceType,
                          const void* source) const;

  // The record of fired events, oldest first.
  const std::vector<FiredEvent>& Fired() const { return m_fired; }
  std::vector<const FiredEvent*> FiredWithId(unsigned id) const;
  const FiredEvent* LastFired() const { return m_fired.empty() ? nullptr : &m_fired.back(); }
  // The notices (event 4158) fired so far, decoded within their blocks.
  std::vector<Notice> Notices() const;
  void ClearFired() { m_fired.clear(); }
  // Whether fired events are recorded (on by default; long interactive runs may turn it off).
  void SetRecording(bool recording) { m_recording = recording; }

 private:
  using Key = std::tuple<unsigned, int, const void*>;
  struct Subscription {
    IEventSink* sink;
    std::string description;
    bool active;
  };
  using Subscriptions = SubscriptionList<Subscription>;

  const Subscription* FindLive(const Key& key, const IEventSink* sink) const;

  // One list per key; a key's entry goes when its list is empty and no delivery of it runs.
  std::map<Key, Subscriptions> m_subscriptions;
  std::set<unsigned> m_refusedIds;
  std::vector<FiredEvent> m_fired;
  bool m_recording = true;
  uint64_t m_nextSerial = 0;
};

}  // namespace sandbox
