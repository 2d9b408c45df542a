// Head titles set directly, as the module's SetHeadTitle and ClearHeadTitle do for any character.
#include <gtest/gtest.h>

#include <string>

#include "SrcClient/Kinhall/module/HeadTitleSetter.h"
#include "sandbox/host/SandboxHost.h"

namespace {

// The text both lines hold before a call. As it is not empty, a line left alone can be told from
// one that was set to "".
const char kOld[] = "old";

void Prefill(sandbox::Actor& actor) {
  actor.Title().SetText(kTitleTextClanName, kOld, 0);
  actor.Title().SetText(kTitleTextCities, kOld, 0);
}

// Each case runs one SetHeadTitle call and checks its result, both lines of the character meant
// and the name line of the other character. A refused call must return 0 and leave the old texts
// in place.
TEST(HeadTitleSetter, SetsNameAndExtraOnTheActorOrThePlayer) {
  // kPlayer and kOther pass an actor; the three null targets pass none, and the last two of them
  // also lack the host or its player service.
  enum class Target { kPlayer, kOther, kNullActor, kNullActorNoHost, kNullActorNoPlayer };
  struct Case {
    const char* what;
    Target target;
    const char* name;
    // Appears in neither checked line, but counts as something to show: "Elder" with a null name
    // and icon -1 still gives 1.
    const char* title;
    const char* extra;
    // -1 counts as no icon, while 0 is an icon and is enough for the call to succeed without name
    // or title.
    int16_t iconIndex;
    int expected;
    const char* line29;  // on the character meant; kOld: untouched
    const char* line30;
  };
  const Case cases[] = {
      {"null actor means the player", Target::kNullActor, "Stone", "Elder", "Arvane", 3, 1, "Stone",
       "Arvane"},
      {"another character", Target::kOther, "Stone", "", "Arvane", 3, 1, "Stone", "Arvane"},
      {"null extra is empty", Target::kPlayer, "Stone", "", nullptr, 3, 1, "Stone", ""},
      {"null name is empty", Target::kPlayer, nullptr, "Elder", "Belluna", -1, 1, "", "Belluna"},
      {"nothing to show", Target::kPlayer, "", "", "Arvane", -1, 0, kOld, kOld},
      {"nulls and no icon show nothing", Target::kPlayer, nullptr, nullptr, "Arvane", -1, 0, kOld,
       kOld},
      {"an icon is something to show", Target::kPlayer, "", "", "Arvane", 0, 1, "", "Arvane"},
      {"no host, no actor", Target::kNullActorNoHost, "Stone", "", "", 3, 0, kOld, kOld},
      {"no player object", Target::kNullActorNoPlayer, "Stone", "", "", 3, 0, kOld, kOld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each case, so that neither texts nor a service taken away carry over to the
    // next.
    sandbox::SandboxHost host;
    host.SetQuiet(true);
    sandbox::Actor& other = host.Actors().AddActor(5, 1, 30005, "other", 0);
    Prefill(host.Player());
    Prefill(other);
    // Taken away only after the prefill; the sandbox's player object can still be read below to
    // see that nothing was written.
    if (c.target == Target::kNullActorNoPlayer) host.TakeAway(sandbox::HostService::kPlayer);

    IActor* actor = c.target == Target::kPlayer  ? &host.Player()
                    : c.target == Target::kOther ? &other
                                                 : nullptr;
    IHost* hostArg = c.target == Target::kNullActorNoHost ? nullptr : &host;
    const HeadTitleSetter setter;
    EXPECT_EQ(setter.SetHeadTitle(hostArg, c.name, c.title, c.extra, c.iconIndex, actor),
              c.expected);

    // With a null actor the player is the one meant, also in the cases where the call must fail.
    sandbox::Actor& meant = c.target == Target::kOther ? other : host.Player();
    sandbox::Actor& bystander = c.target == Target::kOther ? host.Player() : other;
    EXPECT_EQ(meant.Title().Text(kTitleTextClanName), c.line29);
    EXPECT_EQ(meant.Title().Text(kTitleTextCities), c.line30);
    EXPECT_EQ(bystander.Title().Text(kTitleTextClanName), kOld);
    if (c.expected) {
      EXPECT_EQ(meant.Title().LastFlags(), 0);
    }
  }
}

// "Stone" with icon 3 succeeds in the table above, so the 0 here comes from the missing title
// element.
TEST(HeadTitleSetter, WithoutATitleElementNothingIsSet) {
  sandbox::SandboxHost host;
  host.SetQuiet(true);
  host.Player().SetHasTitle(false);
  const HeadTitleSetter setter;
  EXPECT_EQ(setter.SetHeadTitle(&host, "Stone", "", "", 3, nullptr), 0);
  EXPECT_EQ(setter.ClearHeadTitle(&host, nullptr), 0);
  EXPECT_EQ(host.Player().Title().SetCount(), 0);
}

TEST(HeadTitleSetter, ClearEmptiesBothLines) {
  sandbox::SandboxHost host;
  host.SetQuiet(true);
  sandbox::Actor& other = host.Actors().AddActor(5, 1, 30005, "other", 0);
  Prefill(host.Player());
  Prefill(other);
  const HeadTitleSetter setter;

  EXPECT_EQ(setter.ClearHeadTitle(&host, nullptr), 1);
  EXPECT_EQ(host.Player().Title().Text(kTitleTextClanName), "");
  EXPECT_EQ(host.Player().Title().Text(kTitleTextCities), "");
  EXPECT_EQ(other.Title().Text(kTitleTextClanName), kOld);

  // An actor passed in is cleared itself, in place of the player.
  EXPECT_EQ(setter.ClearHeadTitle(&host, &other), 1);
  EXPECT_EQ(other.Title().Text(kTitleTextCities), "");
  // With neither host nor actor there is no character to clear.
  EXPECT_EQ(setter.ClearHeadTitle(nullptr, nullptr), 0);
}

}  // namespace
