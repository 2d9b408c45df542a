// The operations windows use on the module: notices, the text filter, the name rule, the player.
#include <cstring>
#include <string>
#include <vector>

#include "tests/core/CoreFixture.h"
#include "tests/support/Gbk.h"

namespace coretest {
namespace {

using sandbox::HostService;
using Services = CoreTest;

// Three calls trace the event's data: a typed notice, a null text, and a host whose event service
// is gone.
TEST_F(Services, ANoticeIsEvent4158WithTypeLengthAndText) {
  StartOrFail();
  host.Events().ClearFired();
  Module().ShowNotice(7, "ab");
  const auto fired = host.Events().FiredWithId(4158);
  ASSERT_EQ(fired.size(), 1u);
  EXPECT_EQ(fired[0]->sourceType, 3);
  // The data is the type and the length as four little-endian bytes each, then the text. For "ab"
  // the length is 3 because the closing zero byte is counted and sent.
  EXPECT_EQ(fired[0]->data, (std::vector<uint8_t>{7, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0}));
  Module().ShowNotice(0, nullptr);
  // A null text goes out as the empty string: length 1 and a lone zero byte, so a reader of the
  // event finds a terminated text here too.
  EXPECT_EQ(host.Events().FiredWithId(4158)[1]->data,
            (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
  host.TakeAway(HostService::kEvents);
  // Without the event service the notice is dropped and the call simply returns, so the count
  // stays at the two fired before.
  Module().ShowNotice(0, "x");
  EXPECT_EQ(host.Events().FiredWithId(4158).size(), 2u);
}

TEST_F(Services, FilterTextWritesThroughTheHostOrLeavesTheBufferAlone) {
  StartOrFail();
  char out[16];
  const std::string source = Gbk("你是坏蛋");
  EXPECT_EQ(Module().FilterText(source.c_str(), out, sizeof out), out);
  // The mask is one asterisk per byte, not per character: the two filtered characters take two
  // bytes each in GBK, which gives four.
  EXPECT_EQ(std::string(out), Gbk("你是") + "****");
  host.TakeAway(HostService::kText);
  // A known text goes into the buffer first, so that a write of any kind would show. The return
  // value is still the buffer, hence a caller can't tell from it whether the text was filtered.
  std::strcpy(out, "kept");
  EXPECT_EQ(Module().FilterText(source.c_str(), out, sizeof out), out);
  EXPECT_STREQ(out, "kept");
}

TEST_F(Services, TheNameRuleRefusesFilteredWordsAndCityNames) {
  StartOrFail();
  struct Case {
    const char* name;  // UTF-8
    bool accepted;
  };
  // A city name is refused wherever it stands in the name, at the front, at the end or alone.
  // "Arvan" passes because it is one letter short of "Arvane", and "dastrel" because its case
  // differs.
  const Case cases[] = {
      {"青龙会", true},      {"坏蛋帮", false},  {"Dastrel城主", false},
      {"小Corvenna", false}, {"Belluna", false}, {"Arvane城", false},
      {"Arvan", true},       {"", true},         {"dastrel", true},  // the match is exact bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Module().CheckName(Gbk(c.name).c_str()), c.accepted) << c.name;
  }
  // Null is refused although the empty string in the table is accepted.
  EXPECT_FALSE(Module().CheckName(nullptr));
  // A refusal by the rule itself is silent; showing a reason is left to the caller.
  EXPECT_TRUE(Notices().empty());
}

TEST_F(Services, WithoutATextServiceNoNamePassesAndTheNoticeSaysSo) {
  StartOrFail();
  host.TakeAway(HostService::kText);
  EXPECT_FALSE(Module().CheckName("abc"));
  EXPECT_EQ(Notices(), std::vector<std::string>{Gbk("错误")});
}

TEST_F(Services, ThePlayerAsTheHostTellsIt) {
  StartOrFail();
  host.Player().SetClanId(42);
  EXPECT_EQ(Module().GetPlayerId(), kPlayer);
  EXPECT_EQ(Module().GetPlayerClanId(), 42u);
  EXPECT_EQ(std::string(Module().GetPlayerName()), host.Player().Name());
  host.TakeAway(HostService::kPlayer);
  EXPECT_EQ(Module().GetPlayerId(), 0u);
  EXPECT_EQ(Module().GetPlayerClanId(), 0u);
  // The name falls back to an empty string, not to null, so callers may build a string from it
  // unchecked.
  EXPECT_STREQ(Module().GetPlayerName(), "");
}

TEST_F(Services, HeadTitlesGoToThePlayersTitleElement) {
  StartOrFail();
  EXPECT_EQ(Module().SetHeadTitle("Clan", "", "City", -1, nullptr), 1);
  EXPECT_EQ(host.Player().Title().Text(kTitleTextClanName), "Clan");
  EXPECT_EQ(host.Player().Title().Text(kTitleTextCities), "City");
  EXPECT_EQ(Module().ClearHeadTitle(nullptr), 1);
  EXPECT_EQ(host.Player().Title().Text(kTitleTextClanName), "");
  // The answer 0 tells the caller that the player has no title element to write to.
  host.Player().SetHasTitle(false);
  EXPECT_EQ(Module().SetHeadTitle("Clan", "", "City", -1, nullptr), 0);
}

TEST_F(Services, CreatePartMakesAClanPartForTheHost) {
  StartOrFail();
  IKinhallPart* part = module->CreatePart();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetPartId(), kPartKinhall);
  // The part belongs to whoever asked for it and has to be released by him.
  part->Release();
}

}  // namespace
}  // namespace coretest
