// The member list's index from member id to the first entry of that id, through lists that grow
// past each resize of the index, ids that repeat, ids that land on the same slot, a new list after
// a clear, and a list whose room is given back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
