// The host's message service.
//
// Inbound: sinks subscribe by message class; Deliver (the simulated server, tests) hands a block
// to every sink of the class in subscription order. A sink may (un)subscribe during a delivery:
// removed sinks are skipped at once, added ones get the next block.
//
// Posted blocks: Post keeps a copy; ReturnPosted (the host loop's tick) fires each block posted
// before it as host event 3 of source type 13 through the event service, oldest first, as a
// 520-byte block [kind: u32][posted length: u32][the posted block, zero padded]. Blocks posted
// while the tick runs wait for the next tick; Discard drops the waiting blocks of a kind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostMessages.h"
#include "sandbox/host/HostFaults.h"
#include "sandbox/host/SubscriptionList.h"

namespace sandbox {

struct PostedBlock {
  int kind;
  std::vector<uint8_t> bytes;
  uint64_t sequence;  // order of posting
};

class MessageService final : public IMessageService {
 public:
  static constexpr int kMaxPostedLength = kDeferredEventSize - kDeferredEventHeader;  // 512

  // Posted blocks return through events (the host's event service; may be set later).
  explicit MessageService(IEventService* events = nullptr) : m_events(events) {}
  MessageService(const MessageService&) = delete;
  MessageService& operator=(const MessageService&) = delete;
  ~MessageService() = default;

  // IMessageService
  int Subscribe(IMessageSink* sink, int messageClass, int param) override;
  int Unsubscribe(IMessageSink* sink, int messageClass, int param) override;
  // Nonzero: kept. Refused: a negative length, a null block with a positive length, a block
  // longer than 512 bytes.
  int Post(int kind, const void* block, int length) override;
  void Discard(int kind) override;

  // Inbound blocks. Each sink gets its own copy of the block. Answers what the last sink
  // answered, 0 when the class has no sink.
  int Deliver(const void* block, int length) {
    return DeliverToClass(kMessageClassClan, block, length);
  }
  int DeliverToClass(int messageClass, const void* block, int length);
  int DeliverToClass(int messageClass, const std::vector<uint8_t>& block) {
    return DeliverToClass(messageClass, block.data(), static_cast<int>(block.size()));
  }

  // The host loop: returns the blocks posted before this call as event 3; answers how many.
  int ReturnPosted();
  void SetEventService(IEventService* events) { m_events = events; }

  // Test controls and inspection.
  void SetRefuseSubscriptions(bool refuse) { m_refuseSubscriptions = refuse; }
  // A failing host: when the hook says so, Post refuses the block.
  void SetPostFailure(FaultHook fails) { m_postFails = std::move(fails); }
  bool IsSubscribed(const IMessageSink* sink, int messageClass) const;
  size_t SinkCount(int messageClass) const;
  const std::deque<PostedBlock>& Waiting() const { return m_posted; }  // posted, not returned
  size_t WaitingCount(int kind) const;
  int PostCount() const { return m_postCount; }  // blocks accepted by Post
  int DeliveredCount() const { return m_deliveredCount; }

 private:
  struct Subscription {
    IMessageSink* sink;
    int messageClass;
    int param;
    bool active;
  };

  IEventService* m_events;
  SubscriptionList<Subscription> m_subscriptions;
  bool m_refuseSubscriptions = false;
  FaultHook m_postFails;
  std::deque<PostedBlock> m_posted;  // oldest first
  uint64_t m_nextSequence = 0;
  int m_postCount = 0;
  int m_deliveredCount = 0;
};

}  // namespace sandbox
