// The clan part against the part 13 a sandbox character carries of its own (no stand-in lent):
// union data, clan data and key changes reach the character's own part, and only its.
#include <gtest/gtest.h>

#include <vector>

#include "tests/pate/PateFixture.h"

namespace pate_test {
namespace {

using sandbox::ClanStateCall;

// Gives the player and a second character a clan part each, sends blocks and keys to the second
// one only, then compares the calls its own part 13 recorded. The player is the control: a call
// that reached the wrong character would show up in its list.
class SandboxPartThirteen : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetQuiet(true);
    ModuleLog::Detach();
    ModuleLog::Attach(&host.Log());
    for (sandbox::Actor* actor : {&host.Player(), &other}) {
      KinhallPate* part = new KinhallPate(&host);
      ASSERT_EQ(part->Create(actor), 1);
      actor->AdoptPart(kPartKinhall, part);
    }
  }
  // Runs before the members are destroyed, so ModuleLog lets go of the host's log while the host
  // still exists.
  void TearDown() override { ModuleLog::Detach(); }

  void Fire(sandbox::Actor& actor, const std::vector<uint8_t>& block) {
    host.Events().FireEvent(block.data(), static_cast<int>(block.size()), kEventCharacterData,
                            kSourceTypeActor, static_cast<IActor*>(&actor));
  }
  IKinhallPart* ClanPart(sandbox::Actor& actor) {
    return static_cast<IKinhallPart*>(actor.GetPart(kPartKinhall));
  }

  sandbox::SandboxHost host;
  // Bound through host, so it must stay declared after it: members are initialised in declaration
  // order.
  sandbox::Actor& other = host.Actors().AddActor(12001, 0, 12001, Gbk("龙啸天"), 1003);
};

TEST_F(SandboxPartThirteen, HearsTheClanPartOfItsOwnCharacter) {
  ClanData data;
  data.name = Gbk("苍龙会");
  data.inUnion = 1;
  data.unionValue = 0x200001;
  data.cities = {1, 4};
  Fire(other, ClanDataBlock(data));
  Fire(other, UnionDataBlock(0x200001, 0, 0));
  const std::vector<uint8_t> addNine = KeyPayload(1, 9);
  const std::vector<uint8_t> removeNine = KeyPayload(0, 9);
  EXPECT_EQ(ClanPart(other)->OnKeyData(addNine.data(), static_cast<int>(addNine.size())), 1);
  EXPECT_EQ(ClanPart(other)->OnKeyData(removeNine.data(), static_cast<int>(removeNine.size())), 1);

  // One pair per message, in sending order: clan data gives (1, 0x200001), union data with inUnion
  // 0 gives (0, 0), adding key 9 gives (1, 1), and removing it empties the set, which gives (0,
  // 1).
  EXPECT_EQ(other.ClanState().Calls(),
            (std::vector<ClanStateCall>{{1, 0x200001}, {0, 0}, {1, 1}, {0, 1}}));
  EXPECT_TRUE(host.Player().ClanState().Calls().empty());
  EXPECT_EQ(host.Log().Count(), 0u);
}

TEST_F(SandboxPartThirteen, TakenAwayItHearsNothingAndKeysAreRefused) {
  other.RemovePart(kPartClanState);
  const std::vector<uint8_t> addNine = KeyPayload(1, 9);
  EXPECT_EQ(ClanPart(other)->OnKeyData(addNine.data(), static_cast<int>(addNine.size())), 0);
  EXPECT_EQ(ClanPart(other)->HasKey(9), 0);
  Fire(other, UnionDataBlock(0x200001, 1, 0x200001));
  // RemovePart takes the part from the character's slot, but its record of calls can still be read
  // here.
  EXPECT_TRUE(other.ClanState().Calls().empty());
  EXPECT_EQ(ClanPart(other)->GetUnionId(), 0x200001u) << "the union data is still stored";
}

}  // namespace
}  // namespace pate_test
