// The member list's index from member id to the first entry of that id, through lists that grow
// past each resize of the index, ids that repeat, ids that land on the same slot, a new list after
// a clear, and a list whose room is given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanData.h"

namespace {

ClanMember MemberOf(uint32_t id, const std::string& name) {
  ClanMember m;
  m.id = id;
  m.name = name;
  return m;
}

// Every id of ids is found at the first entry that carries it; others are not found.
void ExpectIndexed(const MemberList& list, const std::vector<uint32_t>& ids) {
  for (size_t i = 0; i < ids.size(); ++i) {
    const ClanMember* found = list.Find(ids[i]);
    ASSERT_NE(found, nullptr) << ids[i];
    size_t first = i;
    for (size_t j = 0; j < i; ++j) {
      if (ids[j] == ids[i]) {
        first = j;
        break;
      }
    }
    EXPECT_EQ(found, &list[first]) << ids[i];
  }
}

}  // namespace

TEST(MemberIndex, FindsTheFirstEntryOfEachIdThroughEveryGrowth) {
  struct Case {
    const char* what;
    std::vector<uint32_t> ids;
  };
  std::vector<Case> cases;
  Case runs{"a run of ids", {}};
  for (uint32_t i = 0; i < 5000; ++i) runs.ids.push_back(100000 + i);
  cases.push_back(runs);
  // Multiples of 2^16 share the low bits; ids spaced by the hash's period land together.
  Case spaced{"ids sharing their low bits", {}};
  for (uint32_t i = 0; i < 3000; ++i) spaced.ids.push_back(i << 16);
  cases.push_back(spaced);
  Case repeated{"repeated ids and id 0", {}};
  for (uint32_t i = 0; i < 2000; ++i) repeated.ids.push_back(i % 700);
  repeated.ids.push_back(0xFFFFFFFFu);
  cases.push_back(repeated);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemberList list;
    // Messages of up to 255 entries, as the controller reserves them.
    for (size_t i = 0; i < c.ids.size(); ++i) {
      if (i % 255 == 0) list.Reserve(std::min<size_t>(255, c.ids.size() - i));
      list.Append(MemberOf(c.ids[i], "m" + std::to_string(i)));
    }
    ASSERT_EQ(list.size(), c.ids.size());
    ExpectIndexed(list, c.ids);
    EXPECT_EQ(list.Find(7654321u), nullptr);
    list.ShrinkToFit();
    ExpectIndexed(list, c.ids);
  }
}

TEST(MemberIndex, ANewListAfterAClearKnowsOnlyItsOwnMembers) {
  MemberList list;
  EXPECT_EQ(list.Find(1), nullptr);  // nothing yet, not even a table
  for (uint32_t id = 1; id <= 300; ++id) list.Append(MemberOf(id, "old"));
  list.Clear();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.Find(5), nullptr);
  list.Append(MemberOf(5, "new"));
  list.Append(MemberOf(5, "second"));
  ASSERT_NE(list.Find(5), nullptr);
  EXPECT_EQ(list.Find(5)->name, "new");
  EXPECT_EQ(list.Find(6), nullptr);
  EXPECT_EQ(list.size(), 2u);
}

// A list that starts anew after another finds exactly its own entries at every point of its
// arrival, whether it brings the last list's ids in their order, part of them, more, others in
// their place or repeats; and so does the list after it, even when this one never completed.
TEST(MemberIndex, ANewListFindsOnlyItsOwnEntriesWhateverItSharesWithTheLast) {
  std::vector<uint32_t> last;
  for (uint32_t i = 0; i < 1000; ++i) last.push_back(100000 + i * 7);
  const auto with = [&](size_t at, uint32_t id) {
    std::vector<uint32_t> ids = last;
    ids[at] = id;
    return ids;
  };
  struct Case {
    const char* what;
    std::vector<uint32_t> ids;
    bool completes;
  };
  std::vector<uint32_t> longer = last;
  for (uint32_t i = 0; i < 600; ++i) longer.push_back(900000 + i);
  const Case cases[] = {
      {"the same ids", last, true},
      {"the first part", std::vector<uint32_t>(last.begin(), last.begin() + 400), true},
      {"more", longer, true},
      {"another id in the middle", with(500, 42), true},
      {"a later id early", with(300, last[700]), true},
      {"an id repeated", with(999, last[0]), true},
      {"the same ids, never completed", last, false},
      {"the first part, never completed", std::vector<uint32_t>(last.begin(), last.begin() + 600),
       false},
  };
  std::vector<uint32_t> probes = longer;
  probes.push_back(42);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case's list arrives after the last list, and then the last list once more.
    const std::vector<uint32_t>* const passes[] = {&c.ids, &last};
    for (const std::vector<uint32_t>* ids : passes) {
      MemberList list;
      for (uint32_t id : last) list.Append(MemberOf(id, "old"));
      list.ShrinkToFit();
      const bool second = ids == &last;
      if (second) {
        list.Clear();
        for (uint32_t id : c.ids) list.Append(MemberOf(id, "case"));
        if (c.completes) list.ShrinkToFit();
      }
      list.Clear();
      for (size_t i = 0; i < ids->size(); ++i) {
        if (i % 255 == 0) list.Reserve(std::min<size_t>(255, ids->size() - i));
        list.Append(MemberOf((*ids)[i], "new"));
        if (i % 255 != 254 && i + 1 != ids->size()) continue;
        // Between two messages: the entries so far, and nothing else.
        const std::vector<uint32_t> sofar(ids->begin(), ids->begin() + i + 1);
        ExpectIndexed(list, sofar);
        for (uint32_t probe : probes) {
          if (std::find(sofar.begin(), sofar.end(), probe) == sofar.end()) {
            ASSERT_EQ(list.Find(probe), nullptr) << probe << " after " << i;
          }
        }
        const bool repeats = std::set<uint32_t>(sofar.begin(), sofar.end()).size() != sofar.size();
        ASSERT_EQ(list.HasRepeatedIds(), repeats) << i;
      }
      if (second || c.completes) list.ShrinkToFit();
      ExpectIndexed(list, *ids);
      for (uint32_t probe : probes) {
        if (std::find(ids->begin(), ids->end(), probe) == ids->end()) {
          EXPECT_EQ(list.Find(probe), nullptr) << probe;
        }
      }
    }
  }
}
