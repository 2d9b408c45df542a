// The sinks subscribed to one of the host's services, in subscription order, as the event and
// message services deliver to them: a sink may subscribe or unsubscribe sinks (itself included)
// while a delivery runs.
//
// A delivery reaches the subscriptions present when it starts: one added meanwhile waits for the
// next delivery, one removed meanwhile is skipped from then on. Removing only marks the entry;
// the marked entries are swept at once when no delivery of the list runs, else when the
// outermost one ends (deliveries nest when a sink delivers again).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace sandbox {

// Entry: a struct with a pointer `sink` and a flag `bool active` (set by Add).
template <class Entry>
class SubscriptionList {
 public:
  void Add(Entry entry) {
    entry.active = true;
    m_entries.push_back(std::move(entry));
  }

  // Marks the first live entry that matches as removed; false when none matches.
  template <class Match>
  bool Remove(Match match) {
    for (Entry& entry : m_entries) {
      if (!entry.active || !match(entry)) continue;
      entry.active = false;
      if (m_deliveryDepth > 0) {
        m_sweepPending = true;
      } else {
        Sweep();
      }
      return true;
    }
    return false;
  }

  // The first live entry that matches, or null.
  template <class Match>
  const Entry* FindLive(Match match) const {
    for (const Entry& entry : m_entries) {
      if (entry.active && match(entry)) return &entry;
    }
    return nullptr;
  }

  template <class Match>
  size_t CountLive(Match match) const {
    size_t count = 0;
    for (const Entry& entry : m_entries) count += entry.active && match(entry) ? 1 : 0;
    return count;
  }
  size_t CountLive() const {
    return CountLive([](const Entry&) { return true; });
  }

  // No entries, live or marked.
  bool Empty() const { return m_entries.empty(); }

  // Calls deliver(sink) for each live entry that matches, in subscription order; answers how
  // many sinks it reached.
  template <class Match, class Deliver>
  int DeliverTo(Match match, Deliver deliver) {
    int delivered = 0;
    ++m_deliveryDepth;
    // By index up to the count at the start: the vector may grow (and move) while sinks run,
    // and it keeps its marked entries until the outermost delivery ends.
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i) {
      if (!m_entries[i].active || !match(m_entries[i])) continue;
      deliver(m_entries[i].sink);
      ++delivered;
    }
    if (--m_deliveryDepth == 0 && m_sweepPending) Sweep();
    return delivered;
  }

 private:
  void Sweep() {
    m_sweepPending = false;
    size_t kept = 0;
    for (size_t i = 0; i < m_entries.size(); ++i) {
      if (m_entries[i].active) m_entries[kept++] = std::move(m_entries[i]);
    }
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(kept), m_entries.end());
  }

  std::vector<Entry> m_entries;
  int m_deliveryDepth = 0;      // nested deliveries in progress
  bool m_sweepPending = false;  // an entry was removed during a delivery
};

}  // namespace sandbox
