// Start-up through the export: what a successful start sets up, every failure with its one log
// line, the icon table, and starting again.
#include <functional>
#include <string>

#include "SrcClient/Kinhall/ModuleLog.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/Gbk.h"

namespace coretest {
namespace {

using sandbox::HostService;

IMessageSink* SinkOf(Kinhall& module) { return &module; }
IEventSink* EventSinkOf(Kinhall& module) { return &module; }

IBitmap* IconResource(sandbox::SandboxHost& host, int32_t id) {
  IResource* resource = host.Resources().Get(kResourceTypeClanIcon, &id, sizeof id);
  return resource ? resource->GetBitmap() : nullptr;
}

using Startup = CoreTest;

TEST_F(Startup, SubscribesBothSinksAndLoadsTheProjectsScripts) {
  StartOrFail();
  EXPECT_EQ(module, static_cast<IKinhall*>(Kinhall::Current()));
  EXPECT_TRUE(Module().IsStarted());
  EXPECT_TRUE(host.Messages().IsSubscribed(SinkOf(Module()), kMessageClassClan));
  for (unsigned id : {1u, 2u, 3u}) {
    EXPECT_TRUE(host.Events().IsSubscribed(EventSinkOf(Module()), id, 13, nullptr)) << id;
    EXPECT_STREQ(host.Events().Description(EventSinkOf(Module()), id, 13, nullptr),
                 "Kinhall::Create");
  }
  // data/Data/Scp/ClanIcon.res names sixteen large and sixteen small icons.
  ASSERT_EQ(Module().GetIconCount(), 16);
  EXPECT_EQ(Module().GetIcon(0), IconResource(host, 1001));
  EXPECT_EQ(Module().GetSmallIcon(15), IconResource(host, 2016));
  EXPECT_NE(Module().GetIcon(0), nullptr);
}

TEST_F(Startup, OnlyVersionOneIsServedAndOutIsLeftAlone) {
  IKinhall* const untouched = reinterpret_cast<IKinhall*>(0x1234);
  for (int version : {0, 2, -1}) {
    IKinhall* out = untouched;
    EXPECT_EQ(getKinhallInstance(version, &host, &out), 0) << version;
    EXPECT_EQ(out, untouched);
  }
  EXPECT_EQ(host.Scripts().OpenCount(), 0);
}

TEST_F(Startup, ASecondCallHandsOutTheStartedModuleWithoutStartingItAgain) {
  StartOrFail();
  const int opens = host.Scripts().OpenCount();
  const int icons = Module().GetIconCount();
  IKinhall* again = nullptr;
  EXPECT_EQ(getKinhallInstance(1, &host, &again), 1);
  EXPECT_EQ(again, module);
  EXPECT_EQ(host.Scripts().OpenCount(), opens);
  EXPECT_EQ(Module().GetIconCount(), icons);
  EXPECT_EQ(host.Messages().SinkCount(kMessageClassClan), 1u);
}

TEST_F(Startup, AFailedStartCanBeTriedAgainOnTheSameModule) {
  host.TakeAway(HostService::kMessages);
  EXPECT_EQ(Start(), 0);
  Kinhall* first = Kinhall::Current();
  ASSERT_NE(first, nullptr);  // a failed start leaves the module allocated
  host.GiveBack(HostService::kMessages);
  StartOrFail();
  EXPECT_EQ(Kinhall::Current(), first);
  // The icon table was loaded afresh, not doubled.
  EXPECT_EQ(Module().GetIconCount(), 16);
}

TEST_F(Startup, TheScriptPassKeyIsASetting) {
  EXPECT_STREQ(Kinhall::kScriptPassKey, "mzqp");
  Kinhall::Instance()->SetScriptPassKey("abcd");
  EXPECT_EQ(Start(), 0);  // the loader refuses a wrong key
  EXPECT_EQ(LogLinesExactly("[Kinhall] Open Script error ClanIcon.res=0 ClanWnd.res=0 \n",
                            ModuleLog::kColourLog),
            1u);
  host.Scripts().SetPassKey("abcd");
  StartOrFail();
}

// Each way the start-up fails, with the line it logs (empty: it logs nothing).
struct Failure {
  const char* name;
  std::function<void(CoreTest&, sandbox::SandboxHost&)> arrange;
  std::string line;
};

class StartupFailure : public CoreTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(StartupFailure, AnswersZeroAndLogsOneLine) {
  GetParam().arrange(*this, host);
  IKinhall* out = nullptr;
  EXPECT_EQ(getKinhallInstance(1, &host, &out), 0);
  EXPECT_EQ(out, nullptr);
  const std::string& line = GetParam().line;
  if (line.empty()) {
    EXPECT_EQ(host.Log().Count(), 0u);
  } else {
    EXPECT_EQ(LogLinesExactly(line, ModuleLog::kColourLog), 1u) << Utf8(line);
    EXPECT_EQ(host.Log().Count(), 1u);
  }
  EXPECT_FALSE(Kinhall::Current()->IsStarted());
}

const char kLoadIconsError[] = "[Kinhall]  LoadIcons error\n";

INSTANTIATE_TEST_SUITE_P(
    Start, StartupFailure,
    ::testing::Values(
        Failure{"NoScriptLoader",
                [](CoreTest&, sandbox::SandboxHost& h) { h.TakeAway(HostService::kScripts); },
                "[Kinhall] Open Script error ClanIcon.res=0 ClanWnd.res=0 \n"},
        Failure{"IconStartEqualsEnd",
                [](CoreTest& t, sandbox::SandboxHost&) {
                  t.UseScripts(WindowScript(), IconScript(1001, 1001, 0, 0));
                },
                kLoadIconsError},
        Failure{"IconEndBeforeStart",
                [](CoreTest& t, sandbox::SandboxHost&) {
                  t.UseScripts(WindowScript(), IconScript(1005, 1001, 0, 0));
                },
                kLoadIconsError},
        Failure{"NoIconRange",
                [](CoreTest& t, sandbox::SandboxHost&) {
                  t.UseScripts(WindowScript(), IconScript(0, 0, 2001, 2016));
                },
                kLoadIconsError},
        Failure{"NoIconNode",
                [](CoreTest& t, sandbox::SandboxHost&) {
                  t.UseScripts(WindowScript(), "<ClanIcon><IconRange id=\"101\"/></ClanIcon>");
                },
                kLoadIconsError},
        Failure{"NoResourceManager",
                [](CoreTest&, sandbox::SandboxHost& h) { h.TakeAway(HostService::kResources); },
                kLoadIconsError},
        Failure{"NoMessageService",
                [](CoreTest&, sandbox::SandboxHost& h) { h.TakeAway(HostService::kMessages); }, ""},
        Failure{
            "MessageSubscriptionRefused",
            [](CoreTest&, sandbox::SandboxHost& h) { h.Messages().SetRefuseSubscriptions(true); },
            ""},
        Failure{"NoEventService",
                [](CoreTest&, sandbox::SandboxHost& h) { h.TakeAway(HostService::kEvents); }, ""},
        Failure{"EventSubscriptionRefused",
                [](CoreTest&, sandbox::SandboxHost& h) { h.Events().RefuseSubscriptionsTo(2); },
                ""}),
    [](const ::testing::TestParamInfo<Failure>& info) { return std::string(info.param.name); });

TEST_F(Startup, AMissingScriptIsNamedByItsNullHandle) {
  // Only the window script exists.
  host.Scripts().SetDataRoot("/nonexistent-kinhall-data");
  host.Scripts().SetScriptText("Data\\Scp\\ClanWnd.res", WindowScript());
  EXPECT_EQ(Start(), 0);
  ASSERT_EQ(host.Log().Count(), 1u);
  const std::string& text = host.Log().Last()->text;
  const std::string prefix = "[Kinhall] Open Script error ClanIcon.res=0 ClanWnd.res=";
  EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
  EXPECT_NE(text, prefix + "0 \n");
}

TEST_F(Startup, ARefusedEventSubscriptionStopsAtOnce) {
  host.Events().RefuseSubscriptionsTo(2);
  EXPECT_EQ(Start(), 0);
  Kinhall* m = Kinhall::Current();
  EXPECT_TRUE(host.Events().IsSubscribed(m, 1, 13, nullptr));
  EXPECT_FALSE(host.Events().IsSubscribed(m, 3, 13, nullptr));
}

TEST_F(Startup, IconTablePositionsFollowTheIdsThatExist) {
  host.Resources().RemoveClanIcon(1002);
  host.Resources().RemoveClanIcon(2004);
  UseScripts(WindowScript(), IconScript(1001, 1005, 2001, 2009));
  StartOrFail();
  ASSERT_EQ(Module().GetIconCount(), 4);  // 1001, 1003, 1004, 1005
  const int32_t large[] = {1001, 1003, 1004, 1005};
  // Small icons pair by position, which advances with every id: 2004 is missing, so position 3
  // has none; 2005 and beyond lie past the table.
  const int32_t small[] = {2001, 2002, 2003, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Module().GetIcon(static_cast<int16_t>(i)), IconResource(host, large[i])) << i;
    EXPECT_EQ(Module().GetSmallIcon(static_cast<int16_t>(i)),
              small[i] ? IconResource(host, small[i]) : nullptr)
        << i;
  }
  for (int16_t outside : {-1, 4, 32767}) {
    EXPECT_EQ(Module().GetIcon(outside), nullptr);
    EXPECT_EQ(Module().GetSmallIcon(outside), nullptr);
  }
}

TEST_F(Startup, WithoutSmallIconPropertiesEverySmallIconIsNull) {
  UseScripts(WindowScript(), IconScript(1001, 1012, 0, 0));
  StartOrFail();
  ASSERT_EQ(Module().GetIconCount(), 12);
  for (int16_t i = 0; i < 12; ++i) EXPECT_EQ(Module().GetSmallIcon(i), nullptr) << i;
}

}  // namespace
}  // namespace coretest
