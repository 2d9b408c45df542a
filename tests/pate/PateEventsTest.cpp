// The clan part of a character: creation, the server's character data arriving as host events,
// and the head title it draws from them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/pate/PateFixture.h"

namespace pate_test {
namespace {

// Feeds server messages to a KinhallPate as host events and checks what comes out on each side. A
// block is a two-byte message id followed by its payload. From complete clan data the part keeps
// the fields for its queries, hands the union flag and value to part 13, posts the block as an
// event of its owner and redraws the two title lines. In the fixture tests one part lives through
// the whole test, so state carries over from one Fire to the next, and steps that count calls or
// log lines clear them first.
const std::string kOld = "old";

TEST(PateCreate, NeedsAPlayerCharacterAndTheEventService) {
  struct Case {
    const char* what;
    bool nullOwner;
    bool hasType;
    int kind;
    bool hasEvents;
    int expected;
    bool logsNoEventService;
  };
  const Case cases[] = {
      {"player character", false, true, kActorKindPlayer, true, 1, false},
      {"null owner", true, true, kActorKindPlayer, true, 0, false},
      {"no type object", false, false, kActorKindPlayer, true, 0, false},
      {"not a player character", false, true, kActorKindPlayer + 1, true, 0, false},
      {"no event service", false, true, kActorKindPlayer, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sandbox::SandboxHost host;
    host.SetQuiet(true);
    // The module log is one shared attachment while the host is new in each round, so it is
    // pointed at this round's log here and detached again before that host is destroyed.
    ModuleLog::Detach();
    ModuleLog::Attach(&host.Log());
    sandbox::Actor& owner = host.Player();
    owner.SetHasType(c.hasType);
    owner.SetKind(c.kind);
    if (!c.hasEvents) host.TakeAway(sandbox::HostService::kEvents);

    KinhallPate* part = new KinhallPate(&host);
    EXPECT_EQ(part->Create(c.nullOwner ? nullptr : &owner), c.expected);
    // Subscriptions are looked up by address, so the part is passed as its IEventSink base and the
    // owner as IActor, the types whose addresses identify the two ends.
    const IEventSink* sink = part;
    EXPECT_EQ(host.Events().IsSubscribed(sink, kEventCharacterData, kSourceTypeActor,
                                         static_cast<IActor*>(&owner)),
              c.expected == 1);
    if (c.expected == 1) {
      EXPECT_STREQ(host.Events().Description(sink, kEventCharacterData, kSourceTypeActor,
                                             static_cast<IActor*>(&owner)),
                   "KinhallPate::Create");
      EXPECT_EQ(part->GetOwner(), &owner);
    }
    const bool logged = host.Log().Contains(Gbk("[Kinhall] KinhallPate获取事件服务失败"));
    EXPECT_EQ(logged, c.logsNoEventService);
    if (logged) {
      EXPECT_EQ(host.Log().Last()->colour, ModuleLog::kColourLog);
    }
    part->Release();
    // Holds for the refused cases too: a Create that returns 0 leaves no subscription behind.
    EXPECT_EQ(host.Events().SubscriptionCount(), 0u);
    ModuleLog::Detach();
  }
}

TEST_F(PateTest, ReleaseUnsubscribesSoLaterDataReachesNoOne) {
  EXPECT_EQ(part->GetPartId(), kPartKinhall);
  EXPECT_EQ(Fire(ClanDataBlock(ClanData{})), 1);
  // The part must not be used through the fixture's pointer after this; what follows asks only the
  // host.
  Owner().RemovePart(kPartKinhall);  // the character releases the part it adopted
  EXPECT_EQ(host.Events().SubscriptionCount(), 0u);
  EXPECT_EQ(Fire(ClanDataBlock(ClanData{})), 0);
}

TEST_F(PateTest, HostCallsOfTheCommonPartSlotsGetTheirFixedAnswers) {
  // 99 is a value the part does not answer with, so a 0 afterwards shows that the call wrote its
  // output.
  int out6 = 99, out7 = 99, out8 = 99;
  EXPECT_EQ(part->OnAttach(1, 2), 1);
  EXPECT_EQ(part->OnRestore(), 1);
  EXPECT_EQ(part->QueryValue6(5, &out6), 1);
  EXPECT_EQ(part->QueryValue7(5, &out7), 1);
  EXPECT_EQ(part->QueryValue8(5, &out8), 1);
  EXPECT_EQ(out6, 0);
  EXPECT_EQ(out7, 0);
  EXPECT_EQ(out8, 0);
  EXPECT_EQ(part->OnCommand(1, 2, 3), 0);
  EXPECT_EQ(part->OnDetach(1, 2), 1);
}

TEST_F(PateTest, ClanDataReachesTheQueriesPartThirteenAndTheOwnersEvent) {
  std::vector<uint8_t> raised;
  // The title comes before the name in ClanData; then follow the icon index, the clan byte, the
  // union flag and value, the cities and the count. With nullopt the count is that of the list.
  // The value 0x01020304 has four different bytes, so a wrong byte order or a cut one would show
  // in the call to part 13.
  const std::vector<uint8_t> block = ClanDataBlock(
      ClanData{1, Gbk("长老"), Gbk("石卫"), 3, 7, 1, 0x01020304, {2, 4, 1}, std::nullopt});
  // The handler copies the bytes during the call and takes block.size() of them whatever length it
  // is told, so it fits only events at least as long as this block.
  Owner().SetPostEventHandler([&](unsigned, const void* data, int) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    raised.assign(bytes, bytes + block.size());
    return 1;
  });
  Fire(block);
  // It has to go before the second Fire: that block carries one city instead of three, so copying
  // block.size() bytes would read past its end.
  Owner().SetPostEventHandler(nullptr);

  EXPECT_EQ(std::string(part->GetClanName()), Gbk("石卫"));
  EXPECT_EQ(part->GetClanByte(), 7);
  EXPECT_EQ(part->HasClan(), 1);
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  // Trying each byte value also shows that no other index is taken for one of the three cities.
  for (int city = 0; city < 256; ++city) {
    EXPECT_EQ(part->HoldsCity(static_cast<uint8_t>(city)), city == 1 || city == 2 || city == 4)
        << city;
  }
  EXPECT_EQ(ClanStateCalls(), (std::vector<std::pair<int, int>>{{1, 0x01020304}}));
  ASSERT_EQ(Owner().PostedEvents().size(), 1u);
  EXPECT_EQ(Owner().PostedEvents()[0].id, kEventCharacterData);
  EXPECT_EQ(Owner().PostedEvents()[0].mode, 2);
  EXPECT_EQ(raised, block);  // the whole block, message id included

  // The next clan data replaces the city set as a whole.
  Fire(ClanDataBlock(ClanData{1, "", Gbk("石卫"), 3, 7, 0, 0, {3}, std::nullopt}));
  EXPECT_EQ(part->HoldsCity(3), 1);
  EXPECT_EQ(part->HoldsCity(4), 0);
  // With the union flag off, part 13 is told 0 and 0.
  EXPECT_EQ(ClanStateCalls().back(), std::make_pair(0, 0));
}

TEST_F(PateTest, HeadTitleShowsTheClanNameAndTheCitiesCapitalFirst) {
  struct Case {
    const char* what;
    uint8_t hasClan;
    const char* name;   // UTF-8
    const char* title;  // UTF-8
    uint16_t iconIndex;
    std::vector<uint8_t> cities;
    int titlesOff;
    bool hasUi;
    bool shown;          // false: the lines keep what they had
    const char* line29;  // UTF-8
    const char* line30;  // UTF-8
  };
  // City 4 is put first and the rest follow by index, whatever order they arrive in: 2, 4, 1 reads
  // as 4, 1, 2, and 9, 5 as 5, 9. A missing clan is decided before the titles-off flag, so it
  // clears the lines even then. A name, a title or an icon is needed to draw, and cities alone are
  // not enough. Icon 0xFFFF counts as no icon, while 0 is a real one.
  const Case cases[] = {
      {"cities 2, 4, 1",
       1,
       "石卫",
       "长老",
       3,
       {2, 4, 1},
       0,
       true,
       true,
       "石卫",
       "Arvane Dastrel Corvenna"},
      {"no clan clears despite a name", 0, "石卫", "长老", 3, {4}, 0, true, true, "", ""},
      {"no clan clears even with titles off", 0, "石卫", "", 3, {}, 1, true, true, "", ""},
      {"no cities", 1, "石卫", "", 3, {}, 0, true, true, "石卫", ""},
      {"capital alone", 1, "石卫", "", 3, {4}, 0, true, true, "石卫", "Arvane"},
      {"index 5 and an unknown index",
       1,
       "石卫",
       "",
       3,
       {9, 5},
       0,
       true,
       true,
       "石卫",
       "Dastrel 无效"},
      {"titles turned off", 1, "石卫", "长老", 3, {1}, 1, true, false, "", ""},
      {"only flag 1 turns titles off", 1, "石卫", "", 3, {1}, 2, true, true, "石卫", "Dastrel"},
      {"no UI service", 1, "石卫", "", 3, {3}, 1, false, true, "石卫", "Belluna"},
      {"no name, no title, no icon", 1, "", "", 0xFFFF, {1}, 0, true, false, "", ""},
      {"an icon alone is enough", 1, "", "", 0, {3}, 0, true, true, "", "Belluna"},
      {"a title alone is enough", 1, "", "长老", 0xFFFF, {3}, 0, true, true, "", "Belluna"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both lines are refilled in each round, because the owner is shared and would otherwise still
    // show the title of the case before.
    Owner().Title().SetText(kTitleTextClanName, kOld.c_str(), 0);
    Owner().Title().SetText(kTitleTextCities, kOld.c_str(), 0);
    host.Ui().SetClanTitlesOff(c.titlesOff);
    if (c.hasUi) {
      // The host is shared by the cases, so the service has to be given back after the case that
      // took it away. In that case the flag is 1 but cannot be read, and the title is drawn.
      host.GiveBack(sandbox::HostService::kUi);
    } else {
      host.TakeAway(sandbox::HostService::kUi);
    }
    Fire(ClanDataBlock(ClanData{c.hasClan, Gbk(c.title), Gbk(c.name), c.iconIndex, 7, 0, 0,
                                c.cities, std::nullopt}));
    EXPECT_EQ(Owner().Title().Text(kTitleTextClanName), c.shown ? Gbk(c.line29) : kOld);
    EXPECT_EQ(Owner().Title().Text(kTitleTextCities), c.shown ? Gbk(c.line30) : kOld);
  }
}

TEST_F(PateTest, TextFieldsStopAtTheirZeroByteAndKeepAtMost31Bytes) {
  // The field is 32 bytes wide, but the last place is kept for the ending zero byte, so 32 letters
  // come back as 31.
  const std::string full(32, 'N');  // no zero byte in the field
  Fire(ClanDataBlock(ClanData{1, std::string(32, 'T'), full, 3, 7, 0, 0, {}, std::nullopt}));
  EXPECT_EQ(std::string(part->GetClanName()), std::string(31, 'N'));
  EXPECT_EQ(Owner().Title().Text(kTitleTextClanName), std::string(31, 'N'));

  std::string early = "Stone";
  // Added as a single char, since a literal with a zero byte inside would end there when turned
  // into a string.
  early += '\0';
  early += "ward";  // after the zero byte: not part of the name
  Fire(ClanDataBlock(ClanData{1, "", early, 3, 7, 0, 0, {}, std::nullopt}));
  EXPECT_EQ(std::string(part->GetClanName()), "Stone");
}

TEST_F(PateTest, NegativeCityCountReadsNoCities) {
  ClanData data{1, "", Gbk("石卫"), 3, 7, 0, 0, {1, 2}, std::nullopt};
  // Puts cities 1 and 2 in first, so that the emptied set below is a change and not the starting
  // state.
  Fire(ClanDataBlock(data));
  data.cityCount = -2;  // the two city bytes are still in the block
  Fire(ClanDataBlock(data));
  EXPECT_EQ(part->HoldsCity(1), 0);
  EXPECT_EQ(part->HoldsCity(2), 0);
  // A negative count is taken as an empty list and not as a short block: nothing is logged, and
  // the owner's event and the title follow as for complete data.
  EXPECT_EQ(host.Log().Count(), 0u);
  EXPECT_EQ(Owner().PostedEvents().size(), 2u);
  EXPECT_EQ(Owner().Title().Text(kTitleTextCities), "");
}

TEST_F(PateTest, UnionIdAndByteShowOnlyInsideAUnion) {
  Fire(UnionDataBlock(0x200005, 1, 9));
  EXPECT_EQ(part->GetUnionId(), 0x200005u);
  EXPECT_EQ(ClanStateCalls().back(), std::make_pair(1, 9));

  Fire(Block(2104, {6}));
  EXPECT_EQ(part->GetUnionByte(), 6);
  EXPECT_EQ(ClanStateCalls().back(), std::make_pair(1, 9));

  Fire(UnionDataBlock(0x200005, 0, 0));
  // The id in this block is still 0x200005; the query answers 0 because the union flag is off.
  EXPECT_EQ(part->GetUnionId(), 0u);
  EXPECT_EQ(part->GetUnionByte(), 0);
  EXPECT_EQ(ClanStateCalls().back(), std::make_pair(0, 0));

  // Clan data sets the union flag and value too; the union id stays from 2092.
  Fire(ClanDataBlock(ClanData{1, "", Gbk("石卫"), 3, 7, 1, 4, {}, std::nullopt}));
  EXPECT_EQ(part->GetUnionId(), 0x200005u);
  // The 6 from message 2104 was only hidden while the flag was off, and shows again once clan data
  // turns the flag on.
  EXPECT_EQ(part->GetUnionByte(), 6);
  EXPECT_EQ(ClanStateCalls().back(), std::make_pair(1, 4));
  // Four events and four calls: 2104 also passes the flag and value on, although it changes
  // neither.
  EXPECT_EQ(ClanStateCalls().size(), 4u);
}

TEST_F(PateTest, ShortBlocksAreLoggedWithTheirLineAndChangeNothing) {
  // Gives each query a value other than its empty answer, so that a short block which overwrote or
  // reset something would be noticed.
  const ClanData good{1, "", Gbk("石卫"), 3, 7, 1, 4, {2}, std::nullopt};
  Fire(ClanDataBlock(good));
  Fire(UnionDataBlock(0x200005, 1, 4));
  Fire(Block(2104, {6}));
  Fire(Block(1061, KeyPayload(1, 77)));
  host.Log().Clear();
  Owner().ClearPostedEvents();
  // A redraw would put the clan name back, so kOld staying here shows that the title was not
  // touched.
  Owner().Title().SetText(kTitleTextClanName, kOld.c_str(), 0);

  // This payload ends with its one city byte. Dropping two bytes therefore cuts into the fixed
  // fields and fails at 236; dropping just one would leave them whole and fail in the city list
  // instead, which logs 251.
  const std::vector<uint8_t> clanData = ClanDataPayload(good);
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    int line;  // 0: nothing logged
  };
  // The logged number tells which read failed, so each message has its own. The single byte 0x17
  // is half of the id 1047 (0x0417) and fails before any message is chosen. Id 1048 carries a
  // complete clan payload and is still passed over without a log line.
  const Case cases[] = {
      {"empty block", {}, 0},
      {"one byte", {0x17}, 194},
      {"1047 without payload", Block(1047, {}), 236},
      {"1047 one byte short",
       Block(1047, std::vector<uint8_t>(clanData.begin(), clanData.end() - 2)), 236},
      {"2092 one byte short", Block(2092, Bytes().U32(0x300001).U8(1).U16(0).U8(0).vec()), 378},
      {"2104 without payload", Block(2104, {}), 425},
      {"1061 one byte short", Block(1061, Bytes().U8(0).U16(0xFFFF).U8(0xFF).vec()), 302},
      {"unknown id", Block(1048, clanData), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.Log().Clear();
    Fire(c.block);
    if (c.line) {
      ASSERT_EQ(host.Log().Count(), 1u);
      EXPECT_EQ(host.Log().Last()->text, ConversionLine(c.line));
      EXPECT_EQ(host.Log().Last()->colour, ModuleLog::kColourConversion);
    } else {
      EXPECT_EQ(host.Log().Count(), 0u);
    }
    EXPECT_EQ(std::string(part->GetClanName()), Gbk("石卫"));
    EXPECT_EQ(part->HasClan(), 1);
    EXPECT_EQ(part->HoldsCity(2), 1);
    EXPECT_EQ(part->GetUnionId(), 0x200005u);
    EXPECT_EQ(part->GetUnionByte(), 6);
    EXPECT_EQ(part->HasKey(77), 1);
    // Posted events are cleared once before the loop and not in each round, so this count covers
    // the cases so far.
    EXPECT_EQ(Owner().PostedEvents().size(), 0u);
    EXPECT_EQ(Owner().Title().Text(kTitleTextClanName), kOld);
  }
}

TEST_F(PateTest, CityListPastTheDataStopsAfterTheFieldsBeforeIt) {
  Fire(ClanDataBlock(ClanData{1, "", Gbk("石卫"), 3, 7, 0, 0, {1, 2}, std::nullopt}));
  const std::string shownCities = Owner().Title().Text(kTitleTextCities);
  // Without this check, the comparison at the end could pass on two empty texts.
  ASSERT_FALSE(shownCities.empty());
  host.Log().Clear();
  Owner().ClearPostedEvents();
  // Drops the call made by the first block, so that the list checked below holds just the one from
  // the cut block.
  Owner().ClanState().ClearCalls();

  ClanData cut{1, "", Gbk("铁壁"), 5, 8, 1, 6, {3, 4}, std::nullopt};
  cut.cityCount = 3;  // one city byte more than the block holds
  Fire(ClanDataBlock(cut));

  ASSERT_EQ(host.Log().Count(), 1u);
  EXPECT_EQ(host.Log().Last()->text, ConversionLine(251));
  EXPECT_EQ(std::string(part->GetClanName()), Gbk("铁壁"));
  EXPECT_EQ(part->GetClanByte(), 8);
  // Part 13 still hears the union values read; the owner's event and the title wait for
  // complete data.
  EXPECT_EQ(ClanStateCalls(), (std::vector<std::pair<int, int>>{{1, 6}}));
  EXPECT_EQ(Owner().PostedEvents().size(), 0u);
  EXPECT_EQ(Owner().Title().Text(kTitleTextClanName), Gbk("石卫"));
  // The cities the title still shows are the ones the part answers for.
  EXPECT_EQ(Owner().Title().Text(kTitleTextCities), shownCities);
  for (uint8_t city : {1, 2}) EXPECT_EQ(part->HoldsCity(city), 1) << int(city);
  // Cities 3 and 4 were in the block, but the missing third byte makes the whole list void: it is
  // neither taken in part nor merged into the old set.
  for (uint8_t city : {3, 4}) EXPECT_EQ(part->HoldsCity(city), 0) << int(city);
}

}  // namespace
}  // namespace pate_test
