// Start-up through the export: what a successful start sets up, every failure with its one log
// line, the icon table, and starting again.
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "host/trellis/CTrellisHelper.h"
#include "tests/core/CoreFixture.h"
#include "tests/support/ClanIcons.h"
#include "tests/support/Gbk.h"

namespace coretest {
namespace {

using sandbox::HostService;

// Starts the module against a sandbox host and checks what that leaves behind: subscriptions, icon
// table, windows and log lines. A start opens the scripts, loads the icons and builds the windows,
// then subscribes the message sink and the events 1, 2 and 3 in turn. It stops at the first step
// that fails but keeps the module allocated, so a later call tries again on the same object. The
// Retry and Failure tables pair a way of breaking the host with the log line expected from it.
// CountingHost wraps the sandbox for the retries, to show subscriptions made twice.
IMessageSink* SinkOf(Kinhall& module) { return &module; }
// The implicit conversion yields the address of the IEventSink part of the module, which under
// multiple inheritance can differ from that of its IMessageSink part. The services compare sinks
// as such base pointers.
IEventSink* EventSinkOf(Kinhall& module) { return &module; }

// Looks the icon up by the bytes of its id, so the key is the address of a 32-bit value and its
// size. A missing resource gives null, which lets tests compare absent icons too.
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
  // Position is the offset from the start of the range: 0 is 1001 among the large icons, and 15 is
  // 2001 + 15 = 2016 among the small ones.
  EXPECT_EQ(Module().GetIcon(0), IconResource(host, 1001));
  EXPECT_EQ(Module().GetSmallIcon(15), IconResource(host, 2016));
  // Without this, the comparison of icon 0 above would also hold if both sides were null.
  EXPECT_NE(Module().GetIcon(0), nullptr);
}

TEST_F(Startup, OnlyVersionOneIsServedAndOutIsLeftAlone) {
  // A marker address that is only compared, not dereferenced. Starting from null would not show
  // whether a refused call had written null to the out pointer.
  IKinhall* const untouched = reinterpret_cast<IKinhall*>(0x1234);
  for (int version : {0, 2, -1}) {
    IKinhall* out = untouched;
    EXPECT_EQ(getKinhallInstance(version, &host, &out), 0) << version;
    EXPECT_EQ(out, untouched);
  }
  // The version is checked before any work: a refused call has not opened a single script.
  EXPECT_EQ(host.Scripts().OpenCount(), 0);
}

TEST_F(Startup, ASecondCallHandsOutTheStartedModuleWithoutStartingItAgain) {
  StartOrFail();
  // Both counts are taken after the first start; a second pass through the start-up would raise
  // the number of opened scripts.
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
  // Remembered to show that the retry goes on with this object and does not allocate another.
  Kinhall* first = Kinhall::Current();
  ASSERT_NE(first, nullptr);  // a failed start leaves the module allocated
  host.GiveBack(HostService::kMessages);
  StartOrFail();
  EXPECT_EQ(Kinhall::Current(), first);
  // The icon table was loaded afresh, not doubled.
  EXPECT_EQ(Module().GetIconCount(), 16);
}

// The sandbox's message and event services seen through a host face that counts the live
// subscriptions of each (sink, target) without folding a second subscription into the first, as
// a host may not: a sink subscribed twice counts 2.
class CountingHost final : public IHost {
 public:
  // The members are built before the body runs, so Sync can already hand out the address of
  // m_events.
  explicit CountingHost(sandbox::SandboxHost& inner) : m_inner(inner), m_events(*this) { Sync(); }

  // Takes the inner host's services as they are now (a test may have taken some away).
  void Sync() {
    // These are plain copies of the inner host's pointers. They go stale when a test takes a
    // service away or gives it back, which is why StartThrough calls Sync before each start.
    logSink = m_inner.logSink;
    scriptLoader = m_inner.scriptLoader;
    resources = m_inner.resources;
    // Events go through the counting face, but a service that was taken away must still look
    // absent, so null is passed on as null.
    events = m_inner.events ? &m_events : nullptr;
    connection = m_inner.connection;
    player = m_inner.player;
    scene = m_inner.scene;
    ui = m_inner.ui;
    gameData = m_inner.gameData;
  }

  // Asks the inner host at each call, so unlike the copied fields this answer needs no Sync.
  IMessageService* GetMessageService() override {
    return m_inner.GetMessageService() ? &m_messages : nullptr;
  }
  IPartyModule* GetPartyModule() override { return m_inner.GetPartyModule(); }
  ITextService* GetTextService() override { return m_inner.GetTextService(); }

  // "message 10" or "event 2" with the number of live subscriptions; the ones at 0 left out.
  std::map<std::string, int> Subscriptions() const {
    // An unsubscribed target stays in m_live with the value 0. Leaving it out lets a full release
    // compare equal to an empty map. A negative count, from one unsubscribe too many, is kept and
    // shows up as a difference.
    std::map<std::string, int> live;
    for (const auto& entry : m_live) {
      if (entry.second != 0) live[entry.first] = entry.second;
    }
    return live;
  }

 private:
  class Messages final : public IMessageService {
   public:
    explicit Messages(CountingHost& face) : m_face(face) {}
    // Only a subscription the inner service accepted is counted, so a refused one leaves no trace.
    // The key holds the message class alone; sink and param are passed on but do not tell entries
    // apart.
    int Subscribe(IMessageSink* sink, int messageClass, int param) override {
      const int answer = Inner()->Subscribe(sink, messageClass, param);
      if (answer) ++m_face.m_live["message " + std::to_string(messageClass)];
      return answer;
    }
    int Unsubscribe(IMessageSink* sink, int messageClass, int param) override {
      const int answer = Inner()->Unsubscribe(sink, messageClass, param);
      if (answer) --m_face.m_live["message " + std::to_string(messageClass)];
      return answer;
    }
    int Post(int kind, const void* block, int length) override {
      return Inner()->Post(kind, block, length);
    }
    void Discard(int kind) override { Inner()->Discard(kind); }

   private:
    // Goes through the sandbox's accessor and not through GetMessageService(), whose answer can be
    // null.
    IMessageService* Inner() { return &m_face.m_inner.Messages(); }
    CountingHost& m_face;
  };

  class Events final : public IEventService {
   public:
    explicit Events(CountingHost& face) : m_face(face) {}
    int FireEvent(const void* data, int length, unsigned id, int sourceType,
                  const void* source) override {
      return Inner()->FireEvent(data, length, id, sourceType, source);
    }
    // Counts like its message counterpart: accepted calls only, keyed by the event id without
    // source type or source. Two accepted subscriptions to event 1 give "event 1" the value 2,
    // even if the sandbox keeps a single entry.
    int Subscribe(IEventSink* sink, unsigned id, int sourceType, const void* source,
                  const char* description) override {
      const int answer = Inner()->Subscribe(sink, id, sourceType, source, description);
      if (answer) ++m_face.m_live["event " + std::to_string(id)];
      return answer;
    }
    int Unsubscribe(IEventSink* sink, unsigned id, int sourceType, const void* source) override {
      const int answer = Inner()->Unsubscribe(sink, id, sourceType, source);
      if (answer) --m_face.m_live["event " + std::to_string(id)];
      return answer;
    }

   private:
    IEventService* Inner() { return &m_face.m_inner.Events(); }
    CountingHost& m_face;
  };

  sandbox::SandboxHost& m_inner;
  Messages m_messages{*this};
  Events m_events;
  // Declared after both faces, which is fine because their constructors store just a reference to
  // the host and do not touch the map.
  std::map<std::string, int> m_live;
};

// The name the script loader knows the file by. It has to match what the module asks for, or a
// replaced text would go unread.
const char kWindowScriptPath[] = "Data\\Scp\\ClanWnd.res";

// Reads the file from disk and past the loader, so the text can be altered before the loader sees
// it. If the file cannot be opened the result is empty, and the search for the node in the retry
// case then fails.
std::string ProjectWindowScript() {
  std::ifstream file(std::string(KINHALL_TEST_DATA_DIR) + "/Data/Scp/ClanWnd.res");
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The windows of a desktop dump that are not indented: the desktop's own children.
int TopLevelWindows(const std::string& tree) {
  int count = 0;
  // Moves from one line start to the next. For "A\n  B\nC\n" the starts are 0, 2 and 6; the one at
  // 2 is a space, so the answer is 2. An empty dump gives 0.
  for (size_t at = 0; at < tree.size(); at = tree.find('\n', at) + 1) {
    if (tree[at] != ' ') ++count;
    // For a last line without a newline, find answers npos, and npos + 1 wraps to 0: without this
    // break the loop would begin again at the first line and not end.
    if (tree.find('\n', at) == std::string::npos) break;
  }
  return count;
}

// A start that failed at one step, put right and tried again.
struct Retry {
  // Becomes part of the test's name in the suite below, so it must be unique there and made of
  // letters, digits or underscores.
  const char* name;
  // Must make the next start fail; mend has to undo exactly this, because the same host serves the
  // retry and the clean start after it.
  std::function<void(CoreTest&, sandbox::SandboxHost&)> breakStep;
  std::function<void(CoreTest&, sandbox::SandboxHost&)> mend;
  std::string line;  // the last line the failed try logs (empty: it logs nothing)
};

class RetriedStart : public CoreTest, public ::testing::WithParamInterface<Retry> {
 public:
  // The module goes before the face it was started with.
  ~RetriedStart() override { ReleaseModule(); }

  // Asks Kinhall::Current() and does not rely on the fixture's pointer, since a failed start
  // leaves a module allocated without handing it out. Clearing the pointer keeps it from dangling.
  // With no module running this does nothing else, so calling it twice is harmless.
  void ReleaseModule() {
    if (Kinhall* running = Kinhall::Current()) running->Release();
    module = nullptr;
  }

  // Starts with the counting face in place of the sandbox. A started module is simply handed out
  // again, so a fresh start needs ReleaseModule first.
  int StartThrough(CountingHost& face) {
    face.Sync();
    return getKinhallInstance(1, &face, &module);
  }

  // Refers to the host of the base fixture, which is built before this member and destroyed after
  // it.
  CountingHost face{host};

  // What a start leaves behind: the desktop's window tree, the live subscriptions, the icons.
  struct Outcome {
    std::string tree;
    std::map<std::string, int> subscriptions;
    int icons;
  };
  // Call it while the module runs. The result holds copies, so it can still be compared after the
  // module and its windows are gone.
  Outcome Observe(const CountingHost& face) {
    return Outcome{CTrellisHelper::GetGameDesktop()->DumpTree(), face.Subscriptions(),
                   Module().GetIconCount()};
  }
};

// Fails a start, mends the host and starts again without releasing in between, then compares the
// outcome with that of a start on a fresh module. Anything the failed try left behind and the
// retry made anew would show as an extra window, icon or subscription.
TEST_P(RetriedStart, EndsAsAStartThatSucceededAtOnce) {
  GetParam().breakStep(*this, host);
  ASSERT_EQ(StartThrough(face), 0);
  const std::string& line = GetParam().line;
  if (line.empty()) {
    EXPECT_EQ(host.Log().Count(), 0u);
  } else {
    ASSERT_NE(host.Log().Last(), nullptr);
    // Only the last line is compared, because a window that cannot be created logs a line of its
    // own before the manager's.
    EXPECT_EQ(host.Log().Last()->text, line);
  }
  GetParam().mend(*this, host);
  ASSERT_EQ(StartThrough(face), 1);
  const Outcome retried = Observe(face);
  ReleaseModule();
  EXPECT_EQ(face.Subscriptions(), (std::map<std::string, int>{}));  // Release took them all
  EXPECT_EQ(CTrellisHelper::GetGameDesktop()->DumpTree(), "");

  ASSERT_EQ(StartThrough(face), 1);
  const Outcome clean = Observe(face);
  // The clean start is held against fixed numbers as well, so two outcomes that are wrong in the
  // same way do not pass.
  EXPECT_EQ(clean.subscriptions,
            (std::map<std::string, int>{
                {"message 10", 1}, {"event 1", 1}, {"event 2", 1}, {"event 3", 1}}));
  EXPECT_EQ(retried.subscriptions, clean.subscriptions);
  EXPECT_EQ(retried.icons, clean.icons);
  // Compared whole; on a difference only the sizes are shown, the trees are long.
  EXPECT_TRUE(retried.tree == clean.tree)
      << "retried: " << TopLevelWindows(retried.tree) << " windows in "
      << std::count(retried.tree.begin(), retried.tree.end(), '\n')
      << " lines; clean start: " << TopLevelWindows(clean.tree) << " windows in "
      << std::count(clean.tree.begin(), clean.tree.end(), '\n') << " lines";
  // The project's fifteen windows with their controls.
  EXPECT_EQ(TopLevelWindows(clean.tree), 15);
  // The dump has one line per window or control, so more lines than the fifteen top-level windows
  // means that controls were built too.
  EXPECT_GT(std::count(clean.tree.begin(), clean.tree.end(), '\n'), 15);
}

INSTANTIATE_TEST_SUITE_P(
    Start, RetriedStart,
    ::testing::Values(
        Retry{"AWindowNodeMissing",
              [](CoreTest&, sandbox::SandboxHost& h) {
                std::string script = ProjectWindowScript();
                const std::string node = "id=\"140000\"";
                const size_t at = script.find(node);
                // If the node were not found, the script would stay intact and the start would
                // have no reason to fail.
                ASSERT_NE(at, std::string::npos);
                // Renaming the id makes the node impossible to find while the script still parses.
                // Its window is the thirteenth to be built, so twelve exist when the start fails,
                // and the retry must not end up with those twelve doubled.
                script.replace(at, node.size(), "id=\"149999\"");
                h.Scripts().SetScriptText(kWindowScriptPath, script);
              },
              [](CoreTest&, sandbox::SandboxHost& h) {
                // The loader keeps a script once opened: the project's is read afresh.
                h.Scripts().Forget(kWindowScriptPath);
              },
              "[Kinhall]  ClanWndMgr->CreateAllWindows error\n"},
        Retry{"NoMessageService",
              [](CoreTest&, sandbox::SandboxHost& h) { h.TakeAway(HostService::kMessages); },
              [](CoreTest&, sandbox::SandboxHost& h) { h.GiveBack(HostService::kMessages); }, ""},
        Retry{
            "MessageSubscriptionRefused",
            [](CoreTest&, sandbox::SandboxHost& h) { h.Messages().SetRefuseSubscriptions(true); },
            [](CoreTest&, sandbox::SandboxHost& h) { h.Messages().SetRefuseSubscriptions(false); },
            ""},
        Retry{"NoEventService",
              [](CoreTest&, sandbox::SandboxHost& h) { h.TakeAway(HostService::kEvents); },
              [](CoreTest&, sandbox::SandboxHost& h) { h.GiveBack(HostService::kEvents); }, ""},
        Retry{"EventSubscriptionRefused",
              [](CoreTest&, sandbox::SandboxHost& h) { h.Events().RefuseSubscriptionsTo(2); },
              [](CoreTest&, sandbox::SandboxHost& h) { h.Events().AcceptAll(); }, ""}),
    [](const ::testing::TestParamInfo<Retry>& info) { return std::string(info.param.name); });

// The retry on the same module must take everything from the host it is given now and keep nothing
// of the first host's services or icons.
TEST_F(Startup, ATryWithAnotherHostSubscribesThereAndTakesThatHostsIcons) {
  // The first host takes the message sink and event 1, then refuses event 2.
  host.Events().RefuseSubscriptionsTo(2);
  EXPECT_EQ(Start(), 0);
  sandbox::SandboxHost other;
  other.SetQuiet(true);
  testsupport::AddClanIcons(other.Resources(), KINHALL_TEST_DATA_DIR);
  // Makes the two hosts tell apart: with 1001 gone, this one gives 15 icons, the first being 1002,
  // where the fixture's host would give 16 starting at 1001.
  other.Resources().RemoveClanIcon(1001);
  ASSERT_EQ(getKinhallInstance(1, &other, &module), 1);
  EXPECT_TRUE(other.Messages().IsSubscribed(SinkOf(Module()), kMessageClassClan));
  for (unsigned id : {1u, 2u, 3u}) {
    EXPECT_TRUE(other.Events().IsSubscribed(EventSinkOf(Module()), id, 13, nullptr)) << id;
  }
  ASSERT_EQ(Module().GetIconCount(), 15);
  EXPECT_EQ(Module().GetIcon(0), IconResource(other, 1002));
  // The module still refers to this host, which is a local and is destroyed at the end of the
  // test, before the fixture cleans up.
  Module().Release();  // before the other host goes
  module = nullptr;
}

TEST_F(Startup, TheScriptPassKeyIsASetting) {
  EXPECT_STREQ(Kinhall::kScriptPassKey, "mzqp");
  // Set before the first start, because the key is used when the scripts are opened.
  Kinhall::Instance()->SetScriptPassKey("abcd");
  EXPECT_EQ(Start(), 0);  // the loader refuses a wrong key
  EXPECT_EQ(LogLinesExactly("[Kinhall] Open Script error ClanIcon.res=0 ClanWnd.res=0 \n",
                            ModuleLog::kColourLog),
            1u);
  // Now the loader expects the key the module already has. That the start succeeds also shows that
  // the setting outlived the failed try.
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

// Runs a single start on a broken host. The out pointer must stay null, and the module must exist
// without counting as started.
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
    // The total is checked besides the match, so an extra line with another text or colour fails
    // the test.
    EXPECT_EQ(host.Log().Count(), 1u);
  }
  // Current() can be dereferenced here because a failed start does not free the module.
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
                  // The end must lie above the start: a range of the single id 1001 is refused,
                  // not loaded as one icon.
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
                  // A valid range of small icons does not make up for a missing range of large
                  // ones.
                  t.UseScripts(WindowScript(), IconScript(0, 0, 2001, 2016));
                },
                kLoadIconsError},
        Failure{"NoIconNode",
                [](CoreTest& t, sandbox::SandboxHost&) {
                  // The script opens and parses, so the expected failure is that of the icon step
                  // and not the line about opening scripts.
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
  // The text is set directly and so does not depend on the data root, which leads nowhere; the
  // icon script has no such text and cannot be opened.
  host.Scripts().SetScriptText("Data\\Scp\\ClanWnd.res", WindowScript());
  EXPECT_EQ(Start(), 0);
  ASSERT_EQ(host.Log().Count(), 1u);
  const std::string& text = host.Log().Last()->text;
  // The handle of the window script differs from run to run. The text is therefore compared up to
  // that value, and then checked not to be a 0.
  const std::string prefix = "[Kinhall] Open Script error ClanIcon.res=0 ClanWnd.res=";
  EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << text;
  EXPECT_NE(text, prefix + "0 \n");
}

TEST_F(Startup, ARefusedEventSubscriptionStopsAtOnce) {
  host.Events().RefuseSubscriptionsTo(2);
  EXPECT_EQ(Start(), 0);
  Kinhall* m = Kinhall::Current();
  // Events are subscribed in the order 1, 2, 3. The refusal of 2 ends the start without undoing 1,
  // and 3 is not tried.
  EXPECT_TRUE(host.Events().IsSubscribed(m, 1, 13, nullptr));
  EXPECT_FALSE(host.Events().IsSubscribed(m, 3, 13, nullptr));
}

TEST_F(Startup, IconTablePositionsFollowTheIdsThatExist) {
  host.Resources().RemoveClanIcon(1002);
  host.Resources().RemoveClanIcon(2004);
  // Five large ids less 1002 leave four positions. The range of small icons is longer on purpose,
  // so that it runs past the table.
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
  // Covers both edges, just below 0 and just past the last position, and the largest value the
  // index type can hold.
  for (int16_t outside : {-1, 4, 32767}) {
    EXPECT_EQ(Module().GetIcon(outside), nullptr);
    EXPECT_EQ(Module().GetSmallIcon(outside), nullptr);
  }
}

TEST_F(Startup, IconsFarPastTheStartOfASparseRangeTakeTheFirstPositions) {
  // Positions follow the ids that exist, so ids beyond start + 32767 still reach low indexes.
  std::vector<sandbox::Resource*> added;
  for (uint32_t id : {40001u, 40002u, 40003u}) {
    // The remainders 1, 2 and 3 pick the bitmaps of 1002, 1003 and 1004, so neighbouring entries
    // differ and a wrong order would be noticed.
    added.push_back(host.Resources().AddClanIcon(id, IconResource(host, 1001 + id % 4)));
  }
  UseScripts(WindowScript(), IconScript(1, 40010, 0, 0));
  StartOrFail();
  // The project's 1001..1016 and 2001..2016, then the three.
  ASSERT_EQ(Module().GetIconCount(), 32 + 3);
  // The 32 project icons fill positions 0 to 31, so id 40001 lands at 32 and 40003 at 34.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Module().GetIcon(static_cast<int16_t>(32 + i)), added[i]->GetBitmap()) << i;
  }
  EXPECT_EQ(Module().GetIcon(35), nullptr);
  EXPECT_FALSE(host.Log().Contains("LoadIcons")) << "the whole range was walked";
}

TEST_F(Startup, TheIconWalkEndsWhenTheTableIsFull) {
  // 32768 icons, one at every other id: the walk stops at the last one an index reaches.
  IBitmap* bitmap = IconResource(host, 1001);
  const uint32_t first = 100001;
  // The loop includes 32768 and so adds 32769 icons, one more than the table takes. Without that
  // extra one, the walk would not be shown to stop because the table is full.
  for (uint32_t n = 0; n <= 32768; ++n) host.Resources().AddClanIcon(first + 2 * n, bitmap);
  UseScripts(WindowScript(), IconScript(static_cast<int>(first), 2147483647, 0, 0));
  // Read after the IconResource call above, which is itself a lookup. With no range of small
  // icons, the difference counts the large walk alone.
  const int lookupsBefore = host.Resources().GetCount();
  StartOrFail();
  EXPECT_EQ(Module().GetIconCount(), 32768);
  // Index 32767 belongs to id 100001 + 2 * 32767 = 165535. The walk looks at every id from the
  // first to that one, gaps included, which makes 65535 lookups.
  EXPECT_EQ(host.Resources().GetCount() - lookupsBefore, 2 * 32767 + 1);
  EXPECT_EQ(Module().GetIcon(32767), bitmap);
  EXPECT_FALSE(host.Log().Contains("LoadIcons"));
}

TEST_F(Startup, AnAbsurdIconRangeIsWalkedToAGenerousBoundAndSaysSo) {
  // The end is the largest 32-bit int, so the walk needs a bound of its own; stepping an int
  // beyond this value would overflow.
  UseScripts(WindowScript(), IconScript(1001, 2147483647, 0, 0));
  const int lookupsBefore = host.Resources().GetCount();
  StartOrFail();
  // One lookup per id walked: 8 x 32768 ids, so the start cannot stall on the range.
  EXPECT_EQ(host.Resources().GetCount() - lookupsBefore, 8 * 32768);
  EXPECT_EQ(Module().GetIconCount(), 32);  // every icon of the project's data lies in the walk
  ASSERT_EQ(host.Log().Count(), 1u);
  // 8 * 32768 is 262144 ids, and counting from 1001 the last is 1001 + 262144 - 1 = 263144. The
  // start still succeeds; the line only reports the cut.
  EXPECT_EQ(host.Log().Last()->text,
            "[Kinhall] LoadIcons: icon range 1001-2147483647 walked only to id 263144\n");
}

TEST_F(Startup, WithoutSmallIconPropertiesEverySmallIconIsNull) {
  // Zeros for the small range are allowed, while the same zeros for the large range fail the
  // start.
  UseScripts(WindowScript(), IconScript(1001, 1012, 0, 0));
  StartOrFail();
  ASSERT_EQ(Module().GetIconCount(), 12);
  for (int16_t i = 0; i < 12; ++i) EXPECT_EQ(Module().GetSmallIcon(i), nullptr) << i;
}

}  // namespace
}  // namespace coretest
