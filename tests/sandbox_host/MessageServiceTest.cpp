// The message service: class delivery in subscription order, and posted blocks that come back
// as host event 3 on the next tick.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sandbox/host/SandboxHost.h"

namespace {

// Records what it receives into a shared journal, and can run an action when it does.
class JournalSink final : public IMessageSink {
 public:
  JournalSink(std::string name, std::vector<std::string>* journal, int answer = 1)
      : m_name(std::move(name)), m_journal(journal), m_answer(answer) {}
  int OnMessage(const void* data, int length) override {
    m_journal->push_back(m_name + ":" + std::string(static_cast<const char*>(data), length));
    if (onMessage) onMessage();
    return m_answer;
  }
  std::function<void()> onMessage;

 private:
  std::string m_name;
  std::vector<std::string>* m_journal;
  int m_answer;
};

class EventJournal final : public IEventSink {
 public:
  void OnEvent(IEvent* event) override {
    int length = 0;
    const uint8_t* data = static_cast<const uint8_t*>(event->GetData(&length));
    blocks.emplace_back(data, data + length);
    ids.push_back(event->GetId());
    if (onEvent) onEvent();
  }
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<unsigned> ids;
  std::function<void()> onEvent;
};

class MessageServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetQuiet(true);
    ASSERT_EQ(host.Events().Subscribe(&deferred, kEventDeferred, kSourceTypeGame, nullptr, "t"), 1);
  }

  // The posted clan block [message id: u16][length: u32][payload].
  static std::vector<uint8_t> ClanBlock(uint16_t id, const std::string& payload) {
    std::vector<uint8_t> block(6 + payload.size());
    const uint32_t length = static_cast<uint32_t>(payload.size());
    std::memcpy(block.data(), &id, 2);
    std::memcpy(block.data() + 2, &length, 4);
    std::memcpy(block.data() + 6, payload.data(), payload.size());
    return block;
  }
  int Post(const std::vector<uint8_t>& block, int kind = kPostKindDeferred) {
    return host.Messages().Post(kind, block.data(), static_cast<int>(block.size()));
  }
  static uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    uint16_t v;
    std::memcpy(&v, b.data() + at, 2);
    return v;
  }
  static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }

  sandbox::SandboxHost host;
  EventJournal deferred;
};

TEST_F(MessageServiceTest, DeliversToTheSinksOfTheClassInSubscriptionOrder) {
  std::vector<std::string> journal;
  JournalSink first("first", &journal, 7), second("second", &journal, 9),
      unionSink("union", &journal);
  IMessageService* messages = host.GetMessageService();
  ASSERT_EQ(messages->Subscribe(&second, kMessageClassClan, 0), 1);
  ASSERT_EQ(messages->Subscribe(&unionSink, kMessageClassUnion, 0), 1);
  ASSERT_EQ(messages->Subscribe(&first, kMessageClassClan, 0), 1);
  ASSERT_EQ(messages->Subscribe(&second, kMessageClassClan, 0), 1);  // again: still once

  EXPECT_EQ(host.Messages().Deliver("ab", 2), 7);  // the last sink's answer
  EXPECT_EQ(journal, (std::vector<std::string>{"second:ab", "first:ab"}));

  EXPECT_EQ(messages->Unsubscribe(&second, kMessageClassClan, 0), 1);
  EXPECT_EQ(messages->Unsubscribe(&second, kMessageClassClan, 0), 0);
  journal.clear();
  host.Messages().Deliver("c", 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"first:c"}));
  EXPECT_EQ(host.Messages().DeliverToClass(42, "x", 1), 0);  // a class without sinks
}

TEST_F(MessageServiceTest, SinksMayUnsubscribeDuringADelivery) {
  std::vector<std::string> journal;
  JournalSink a("a", &journal), b("b", &journal), c("c", &journal), late("late", &journal);
  IMessageService* messages = &host.Messages();
  messages->Subscribe(&a, kMessageClassClan, 0);
  messages->Subscribe(&b, kMessageClassClan, 0);
  messages->Subscribe(&c, kMessageClassClan, 0);
  // a removes itself and b, and adds a new sink: c still gets this block, late the next one.
  a.onMessage = [&] {
    messages->Unsubscribe(&a, kMessageClassClan, 0);
    messages->Unsubscribe(&b, kMessageClassClan, 0);
    messages->Subscribe(&late, kMessageClassClan, 0);
  };
  host.Messages().Deliver("1", 1);
  host.Messages().Deliver("2", 1);
  EXPECT_EQ(journal, (std::vector<std::string>{"a:1", "c:1", "c:2", "late:2"}));
}

TEST_F(MessageServiceTest, APostedBlockReturnsAsEvent3OnTheNextTick) {
  const std::vector<uint8_t> block = ClanBlock(528, "invite");
  ASSERT_EQ(Post(block), 1);
  EXPECT_TRUE(deferred.blocks.empty());  // nothing before the tick

  EXPECT_EQ(host.Tick(), 1);
  ASSERT_EQ(deferred.blocks.size(), 1u);
  const std::vector<uint8_t>& event = deferred.blocks[0];
  EXPECT_EQ(deferred.ids[0], kEventDeferred);
  ASSERT_EQ(event.size(), static_cast<size_t>(kDeferredEventSize));
  EXPECT_EQ(U32(event, 0), 3u);            // the kind
  EXPECT_EQ(U32(event, 4), block.size());  // the posted length
  EXPECT_EQ(U16(event, 8), 528);           // the message id
  EXPECT_EQ(U32(event, 10), 6u);           // the payload length
  EXPECT_EQ(std::string(event.begin() + 14, event.begin() + 20), "invite");
  for (size_t i = 8 + block.size(); i < event.size(); ++i) ASSERT_EQ(event[i], 0) << i;

  const sandbox::FiredEvent* fired = host.Events().LastFired();
  ASSERT_NE(fired, nullptr);
  EXPECT_EQ(fired->sourceType, kSourceTypeGame);
  EXPECT_EQ(fired->source, nullptr);

  EXPECT_EQ(host.Tick(), 0);  // returned once only
  EXPECT_EQ(deferred.blocks.size(), 1u);
}

TEST_F(MessageServiceTest, PostedBlocksKeepTheirOrderAndLateOnesWaitForTheNextTick) {
  Post(ClanBlock(1, "a"));
  Post(ClanBlock(2, "b"));
  Post(ClanBlock(3, "c"));
  // A sink that posts while its event runs: that block is for the next tick.
  deferred.onEvent = [&] {
    if (deferred.blocks.size() == 1) Post(ClanBlock(4, "d"));
  };
  EXPECT_EQ(host.Tick(), 3);
  ASSERT_EQ(deferred.blocks.size(), 3u);
  for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(U16(deferred.blocks[i], 8), i + 1);
  EXPECT_EQ(host.Tick(), 1);
  ASSERT_EQ(deferred.blocks.size(), 4u);
  EXPECT_EQ(U16(deferred.blocks[3], 8), 4);
}

TEST_F(MessageServiceTest, DiscardDropsTheWaitingBlocksOfOneKind) {
  Post(ClanBlock(1, "a"));
  Post(ClanBlock(2, "b"), 5);
  Post(ClanBlock(3, "c"));
  host.GetMessageService()->Discard(kPostKindDeferred);
  EXPECT_EQ(host.Messages().WaitingCount(kPostKindDeferred), 0u);
  EXPECT_EQ(host.Tick(), 1);  // the kind-5 block stays and comes back with its kind
  ASSERT_EQ(deferred.blocks.size(), 1u);
  EXPECT_EQ(U32(deferred.blocks[0], 0), 5u);
  EXPECT_EQ(U16(deferred.blocks[0], 8), 2);

  // A discard from inside a returned event drops what this tick has not reached yet.
  Post(ClanBlock(10, "x"));
  Post(ClanBlock(11, "y"));
  deferred.onEvent = [&] { host.Messages().Discard(kPostKindDeferred); };
  EXPECT_EQ(host.Tick(), 1);
  EXPECT_EQ(U16(deferred.blocks.back(), 8), 10);
  EXPECT_EQ(host.Tick(), 0);
}

TEST_F(MessageServiceTest, PostRefusesBlocksThatDoNotFitTheEvent) {
  const std::vector<uint8_t> largest(512, 0xAB);
  const std::vector<uint8_t> tooLarge(513, 0xAB);
  EXPECT_EQ(Post(largest), 1);
  EXPECT_EQ(Post(tooLarge), 0);
  EXPECT_EQ(host.Messages().Post(3, nullptr, 4), 0);
  EXPECT_EQ(host.Messages().Post(3, largest.data(), -1), 0);
  EXPECT_EQ(host.Tick(), 1);
  ASSERT_EQ(deferred.blocks.size(), 1u);
  EXPECT_EQ(U32(deferred.blocks[0], 4), 512u);
  EXPECT_EQ(deferred.blocks[0][519], 0xAB);  // the last byte of the event is the block's last
}

TEST_F(MessageServiceTest, BlocksComeBackEvenWhileTheModuleIsShownNoEventService) {
  host.TakeAway(sandbox::HostService::kEvents);
  EXPECT_EQ(host.events, nullptr);
  Post(ClanBlock(7, "z"));
  EXPECT_EQ(host.Tick(), 1);  // the host's own loop still has its event service
  EXPECT_EQ(deferred.blocks.size(), 1u);
}

}  // namespace
