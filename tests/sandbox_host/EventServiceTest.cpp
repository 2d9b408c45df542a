// The event service: exact (id, source type, source) matching, subscription order, changes of
// the subscriptions while an event is being delivered, and the record of fired events.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "sandbox/host/EventService.h"
#include "tests/support/Gbk.h"

namespace {

// Writes one line "name:id:data" for each event into a journal that several sinks share, so a test
// can compare the order across sinks. The journal is borrowed and must outlive the sink.
class NamedSink final : public IEventSink {
 public:
  NamedSink(std::string name, std::vector<std::string>* journal)
      : m_name(std::move(name)), m_journal(journal) {}
  void OnEvent(IEvent* event) override {
    int length = -1;
    const void* data = event->GetData(&length);
    // Data is taken by its length and needs no zero byte; an event without data is written as "-".
    m_journal->push_back(m_name + ":" + std::to_string(event->GetId()) + ":" +
                         (data ? std::string(static_cast<const char*>(data), length) : "-"));
    // The hook runs after the line is written, so events fired from inside it appear in the
    // journal behind the one that caused them.
    if (onEvent) onEvent();
  }
  std::function<void()> onEvent;

 private:
  std::string m_name;
  std::vector<std::string>* m_journal;
};

TEST(EventService, DeliversToTheSinksOfExactlyTheTripleInOrder) {
  sandbox::EventService events;
  std::vector<std::string> journal;
  NamedSink a("a", &journal), b("b", &journal), other("other", &journal);
  int actor = 0;
  // b goes first so that the expected order b, a can come only from the subscriptions, not from
  // the names or the order of declaration.
  ASSERT_EQ(events.Subscribe(&b, 1, 13, nullptr, "b"), 1);
  ASSERT_EQ(events.Subscribe(&a, 1, 13, nullptr, "a"), 1);
  ASSERT_EQ(events.Subscribe(&other, 1, 3, nullptr, "other type"), 1);
  // The source is compared as a pointer, so the address of a local will do. Null is a value like
  // others and no wildcard: "x" with null reaches a and b, "y" with &actor reaches only this sink.
  ASSERT_EQ(events.Subscribe(&other, 1, 13, &actor, "other source"), 1);
  EXPECT_EQ(events.Subscribe(nullptr, 1, 13, nullptr, "none"), 0);
  // Subscribing twice answers 1 but keeps the first entry, as the count of 2 and the unchanged
  // description "a" show. A single Unsubscribe is therefore enough to remove it.
  EXPECT_EQ(events.Subscribe(&a, 1, 13, nullptr, "again"), 1);  // no second delivery

  EXPECT_EQ(events.FireEvent("x", 1, 1, 13, nullptr), 2);
  EXPECT_EQ(events.FireEvent("y", 1, 1, 13, &actor), 1);
  EXPECT_EQ(events.FireEvent(nullptr, 0, 2, 13, nullptr), 0);
  EXPECT_EQ(journal, (std::vector<std::string>{"b:1:x", "a:1:x", "other:1:y"}));
  EXPECT_STREQ(events.Description(&a, 1, 13, nullptr), "a");

  EXPECT_EQ(events.Unsubscribe(&a, 1, 13, nullptr), 1);
  EXPECT_EQ(events.Unsubscribe(&a, 1, 13, nullptr), 0);
  EXPECT_EQ(events.Unsubscribe(&other, 1, 13, nullptr), 0);  // never subscribed to that triple
  EXPECT_EQ(events.SubscriberCount(1, 13, nullptr), 1u);
}

TEST(EventService, SubscriptionsMayChangeWhileAnEventIsDelivered) {
  sandbox::EventService events;
  std::vector<std::string> journal;
  NamedSink a("a", &journal), b("b", &journal), c("c", &journal), late("late", &journal);
  events.Subscribe(&a, 5, 13, nullptr, "");
  events.Subscribe(&b, 5, 13, nullptr, "");
  events.Subscribe(&c, 5, 13, nullptr, "");
  // b removes itself and c, a new sink joins, and b fires the same event again from inside: the
  // nested delivery sees the new state, the outer one goes on undisturbed.
  b.onEvent = [&] {
    events.Unsubscribe(&b, 5, 13, nullptr);
    events.Unsubscribe(&c, 5, 13, nullptr);
    events.Subscribe(&late, 5, 13, nullptr, "");
    events.FireEvent("n", 1, 5, 13, nullptr);
  };
  events.FireEvent("1", 1, 5, 13, nullptr);
  b.onEvent = nullptr;
  events.FireEvent("2", 1, 5, 13, nullptr);
  // The outer "1" reaches a and b, then skips c, which b has just removed, and late, which joined
  // too late. The nested "n" comes between and already goes to a and late, as does "2" afterwards.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"a:5:1", "b:5:1", "a:5:n", "late:5:n", "a:5:2", "late:5:2"}));
  EXPECT_EQ(events.SubscriptionCount(), 2u);
}

TEST(EventService, RecordsEveryFiredEventWithACopyOfItsData) {
  sandbox::EventService events;
  char data[] = "abc";
  // Nobody is subscribed here: events are recorded even when no sink receives them.
  events.FireEvent(data, 3, 9, 13, nullptr);
  data[0] = 'z';  // the record is a copy
  events.FireEvent(data, 2, 10, 3, data);
  EXPECT_EQ(events.FireEvent(nullptr, 5, 11, 3, nullptr), 0);  // refused, not recorded
  EXPECT_EQ(events.FireEvent(data, -1, 11, 3, nullptr), 0);
  ASSERT_EQ(events.Fired().size(), 2u);
  EXPECT_EQ(std::string(events.Fired()[0].data.begin(), events.Fired()[0].data.end()), "abc");
  EXPECT_EQ(events.Fired()[1].id, 10u);
  EXPECT_EQ(events.Fired()[1].sourceType, 3);
  // Only the source's address is recorded, unlike the data, which is copied.
  EXPECT_EQ(events.Fired()[1].source, data);
  // The refused events used id 11, so neither the size above nor this search may count them.
  EXPECT_EQ(events.FiredWithId(10).size(), 1u);
}

TEST(EventService, RefusesTheIdsATestNames) {
  sandbox::EventService events;
  std::vector<std::string> journal;
  NamedSink a("a", &journal);
  // The refusal goes by event id alone: id 1 with the same sink and type is still accepted, and
  // AcceptAll lifts it for id 2.
  events.RefuseSubscriptionsTo(2);
  EXPECT_EQ(events.Subscribe(&a, 1, 13, nullptr, ""), 1);
  EXPECT_EQ(events.Subscribe(&a, 2, 13, nullptr, ""), 0);
  events.AcceptAll();
  EXPECT_EQ(events.Subscribe(&a, 2, 13, nullptr, ""), 1);
}

// Notices are [type: u32][length + 1: u32][text\0]; decoding stays within the block.
TEST(EventService, DecodesNoticesWithinTheirBlocks) {
  sandbox::EventService events;
  auto fireNotice = [&](uint32_t type, uint32_t declared, const std::string& text) {
    // The block gets the text exactly as passed, with no zero byte added, so each call chooses the
    // declared length and the real size independently.
    std::vector<uint8_t> block(8 + text.size());
    std::memcpy(block.data(), &type, 4);
    std::memcpy(block.data() + 4, &declared, 4);
    std::memcpy(block.data() + 8, text.data(), text.size());
    events.FireEvent(block.data(), static_cast<int>(block.size()), kEventNotice, 3, nullptr);
  };
  const std::string dead = Gbk("角色已经死亡");
  // Six characters of two bytes make 12, so 13 is declared and the zero byte is passed along.
  fireNotice(0, static_cast<uint32_t>(dead.size() + 1), dead + '\0');
  // Only 12 text bytes follow the header, so decoding must stop at those 12 instead of reading
  // 1000.
  fireNotice(2, 1000, "no zero byte");  // the declared length runs past the block
  // Here the declared length is the tighter limit: no zero byte lies within the first 3 bytes, so
  // all three are kept and "def" is dropped.
  fireNotice(1, 3, std::string("abcdef\0", 7));
  const std::vector<sandbox::Notice> notices = events.Notices();
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].type, 0u);
  EXPECT_EQ(notices[0].text, dead);
  EXPECT_EQ(notices[1].text, "no zero byte");
  EXPECT_EQ(notices[2].text, "abc");
}

}  // namespace
