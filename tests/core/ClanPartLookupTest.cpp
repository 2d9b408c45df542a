// The module finds a character's clan part as part 21, and takes it only when the part there
// names itself a clan part: a part of another kind at 21 is never called as one.
#include <functional>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/ClanPart.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/PartStubs.h"

namespace coretest {
namespace {

// A part at 21 that is not the clan part: it answers another id, and would answer every clan
// query as a clan member in union 0x200000 if it were asked.
class ForeignPart final : public testsupport::PartStub<IKinhallPart> {
 public:
  int GetPartId() override { return kPartClanState; }
  const char* GetClanName() override { return "foreign"; }
  uint8_t GetClanByte() override { return 1; }
  uint8_t HasClan() override { return 1; }
  int HasKey(uint32_t) override { return 0; }
  int OnKeyData(const void*, int) override {
    ++keyDataCalls;
    return 1;
  }
  int IsHostileTo(uint32_t, uint32_t) override { return 0; }
  uint32_t GetUnionId() override { return 0x200000; }
  uint8_t GetUnionByte() override { return 1; }
  int HoldsCity(uint8_t) override { return 0; }
  int GetCamp(uint32_t, uint32_t) override { return 0; }

  int keyDataCalls = 0;
};

class ClanPartLookup : public CoreTest {
 public:
  static constexpr uint32_t kOtherKeyA = 20002;
  static constexpr uint32_t kOtherKeyB = 7;

  void SetUp() override {
    StartOrFail();
    other = &host.Actors().AddActor(kOtherKeyA, kOtherKeyB, 20002, "other", 777);
    other->SetPart(kPartKinhall, &foreign);
  }

  // The player's own clan part, in union 0x200001.
  IKinhallPart* PlayerPart() {
    IKinhallPart* part = module->CreatePart();
    EXPECT_EQ(part->Create(&host.Player()), 1);
    host.Player().AdoptPart(kPartKinhall, part);
    const std::vector<uint8_t> unionData = Bytes().U16(2092).U32(0x200001).U8(1).U32(0);
    host.Events().FireEvent(unionData.data(), static_cast<int>(unionData.size()),
                            kEventCharacterData, kSourceTypeActor,
                            static_cast<IActor*>(&host.Player()));
    return part;
  }

  // Lent to the characters, and taken back before it goes.
  void TearDown() override {
    other->RemovePart(kPartKinhall);
    if (host.Player().GetPart(kPartKinhall) == &foreign) host.Player().RemovePart(kPartKinhall);
  }

  ForeignPart foreign;
  sandbox::Actor* other = nullptr;
};

TEST_F(ClanPartLookup, APartOfAnotherKindAtTwentyOneIsNoClanPart) {
  EXPECT_EQ(ClanPartOf(other), nullptr);
  EXPECT_EQ(ClanPartOf(nullptr), nullptr);
  EXPECT_EQ(ClanPartOf(&host.Player()), nullptr);  // no part 21 at all
  IKinhallPart* own = PlayerPart();
  EXPECT_EQ(ClanPartOf(&host.Player()), own);
}

TEST_F(ClanPartLookup, NoUserTakesAForeignPartForTheClanPart) {
  struct Case {
    const char* user;
    std::function<int(ClanPartLookup&)> ask;
    int answer;  // what a character without a clan part gets
  };
  const Case cases[] = {
      {"the key data of message 1061",
       [](ClanPartLookup& t) {
         return t.Deliver(1061, 0, Bytes().U32(kOtherKeyA).U32(kOtherKeyB).U8(1).U32(5));
       },
       0},
      {"a clan part's hostility test",
       [](ClanPartLookup& t) { return t.PlayerPart()->IsHostileTo(kOtherKeyA, kOtherKeyB); }, 0},
      {"a clan part's camp",
       [](ClanPartLookup& t) { return t.PlayerPart()->GetCamp(kOtherKeyA, kOtherKeyB); }, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(c.ask(*this), c.answer) << c.user;
  EXPECT_EQ(foreign.keyDataCalls, 0);

  // The player's own part 21 is a foreign one: no union information is asked for.
  host.Player().SetPart(kPartKinhall, &foreign);
  EXPECT_EQ(module->RequestUnionInfo(40, 41), 0);
  EXPECT_TRUE(Sent(2112).empty());
}

}  // namespace
}  // namespace coretest
