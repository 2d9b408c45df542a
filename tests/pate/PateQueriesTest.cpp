// What the game's other modules ask a clan part: the server's keys, hostility and camp.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "tests/pate/PateFixture.h"

namespace pate_test {
namespace {

TEST_F(PateTest, KeyDataAddsRemovesAndEmptiesTheKeysAndTellsPartThirteen) {
  struct Step {
    uint8_t flag;
    uint32_t key;
    std::set<uint32_t> keys;                  // held afterwards
    std::optional<std::pair<int, int>> told;  // part 13's OnClanState, when called
  };
  const Step steps[] = {
      {1, 5, {5}, std::make_pair(1, 1)},
      {1, 7, {5, 7}, std::make_pair(1, 1)},
      {1, 7, {5, 7}, std::make_pair(1, 1)},  // adding twice holds it once
      {0, 5, {7}, std::nullopt},
      {0, 42, {7}, std::nullopt},  // removing a key not held
      {0, 7, {}, std::make_pair(0, 1)},
      {0, 7, {}, std::make_pair(0, 1)},  // still empty: told again
      {2, 9, {9}, std::make_pair(2, 1)},
      {1, 0xFFFFFFFF, {9, 0xFFFFFFFF}, std::make_pair(1, 1)},  // added like any other key
      {0, 0xFFFFFFFF, {}, std::make_pair(0, 1)},               // removing it empties the set
  };
  const uint32_t probes[] = {5, 7, 9, 42, 0xFFFFFFFF};
  int stepNo = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(stepNo++);
    Owner().ClanState().ClearCalls();
    Fire(Block(1061, KeyPayload(s.flag, s.key)));
    for (uint32_t key : probes) EXPECT_EQ(part->HasKey(key), s.keys.count(key) ? 1 : 0) << key;
    if (s.told) {
      EXPECT_EQ(ClanStateCalls(), (std::vector<std::pair<int, int>>{*s.told}));
    } else {
      EXPECT_TRUE(ClanStateCalls().empty());
    }
  }
  EXPECT_EQ(host.Log().Count(), 0u);
}

TEST_F(PateTest, KeyDataNeedsPartThirteenAndFiveBytes) {
  const std::vector<uint8_t> add5 = KeyPayload(1, 5);

  Owner().RemovePart(kPartClanState);
  EXPECT_EQ(part->OnKeyData(add5.data(), 5), 0);
  EXPECT_EQ(part->HasKey(5), 0);
  EXPECT_EQ(host.Log().Count(), 0u);  // without part 13 nothing is read

  Owner().SetPart(kPartClanState, &Owner().ClanState());
  EXPECT_EQ(part->OnKeyData(add5.data(), 4), 0);
  EXPECT_EQ(part->OnKeyData(nullptr, 5), 0);
  EXPECT_EQ(part->OnKeyData(add5.data(), -1), 0);
  EXPECT_EQ(part->HasKey(5), 0);
  EXPECT_EQ(host.Log().CountContaining(ConversionLine(302)), 3u);
  EXPECT_TRUE(ClanStateCalls().empty());

  std::vector<uint8_t> longer = add5;
  longer.push_back(0xAB);  // bytes after the key are not looked at
  EXPECT_EQ(part->OnKeyData(longer.data(), static_cast<int>(longer.size())), 1);
  EXPECT_EQ(part->HasKey(5), 1);
}

// Characters around the player, each with a clan id and, unless noted, a clan part of its own.
class PateOthersTest : public PateTest {
 protected:
  static constexpr uint32_t kOwnUnion = 0x200001;

  // A character at keys (keyA, 1); withPart gives it a clan part that got (unionId, inUnion).
  sandbox::Actor& AddOther(uint32_t keyA, uint32_t clanId, bool withPart, uint8_t inUnion,
                           uint32_t unionId) {
    sandbox::Actor& other = host.Actors().AddActor(keyA, 1, 20000 + keyA, "other", clanId);
    if (withPart) {
      NewPart(other);
      Fire(other, UnionDataBlock(unionId, inUnion, 0));
    }
    return other;
  }
};

TEST_F(PateOthersTest, HostilityComparesClansThenUnions) {
  Fire(UnionDataBlock(kOwnUnion, 1, 0));
  const uint32_t ownClan = Owner().GetClanId();
  ASSERT_NE(ownClan, 0u);
  AddOther(1, ownClan, true, 1, 0x200009);  // same clan, even in another union
  AddOther(2, 777, false, 0, 0);
  AddOther(3, 777, true, 0, kOwnUnion);  // outside any union: its union id reads 0
  AddOther(4, 777, true, 1, kOwnUnion);
  AddOther(5, 777, true, 1, 0x200002);
  AddOther(6, 0, true, 1, kOwnUnion);  // no clan

  struct Case {
    const char* what;
    uint32_t keyA;
    int hostile;
  };
  const Case cases[] = {
      {"same clan", 1, 0},          {"other has no clan part", 2, 0}, {"other's union id 0", 3, 1},
      {"same union", 4, 0},         {"another union", 5, 1},          {"other has no clan", 6, 1},
      {"nobody at the keys", 9, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(part->IsHostileTo(c.keyA, 1), c.hostile) << c.what;

  Owner().SetClanId(0);  // the owner without a clan id
  EXPECT_EQ(part->IsHostileTo(4, 1), 1);
  EXPECT_EQ(part->IsHostileTo(1, 1), 1);
  Owner().SetClanId(ownClan);

  Fire(UnionDataBlock(0, 1, 0));  // in a union whose id is 0
  EXPECT_EQ(part->IsHostileTo(4, 1), 1);

  Fire(UnionDataBlock(kOwnUnion, 0, 0));  // outside any union nobody is hostile
  for (const Case& c : cases) EXPECT_EQ(part->IsHostileTo(c.keyA, 1), 0) << c.what;

  Fire(UnionDataBlock(kOwnUnion, 1, 0));
  host.TakeAway(sandbox::HostService::kScene);
  EXPECT_EQ(part->IsHostileTo(5, 1), 0);
}

TEST_F(PateOthersTest, CampFollowsTheOthersUnionIdRange) {
  sandbox::Actor& other = AddOther(7, 777, true, 1, 0);
  struct Case {
    uint32_t unionId;
    int camp;
  };
  const Case cases[] = {
      {0, 3},          {0x0FFFFF, 3},   {0x100000, 0},   {0x1FFFFF, 0},
      {0x200000, 1},   {0x2FFFFF, 1},   {0x300000, 2},   {0x3FFFFF, 2},
      {0x400000, 0},   {0x7FFFFFFF, 0}, {0x80000000, 3},  // negative as a signed number
      {0xFFFFFFFF, 3},
  };
  for (const Case& c : cases) {
    Fire(other, UnionDataBlock(c.unionId, 1, 0));
    EXPECT_EQ(part->GetCamp(7, 1), c.camp) << std::hex << c.unionId;
  }

  Fire(other, UnionDataBlock(0x300000, 0, 0));  // outside a union the id reads 0
  EXPECT_EQ(part->GetCamp(7, 1), 3);

  AddOther(2, 777, false, 0, 0);
  EXPECT_EQ(part->GetCamp(2, 1), 0);  // no clan part
  EXPECT_EQ(part->GetCamp(9, 1), 0);  // nobody at the keys
  host.TakeAway(sandbox::HostService::kScene);
  EXPECT_EQ(part->GetCamp(7, 1), 0);
}

}  // namespace
}  // namespace pate_test
