// The soak: a seed replays its session exactly (with a failing host too), the checks after each
// event catch what they are there for (shown on a session broken on purpose), the wire carries
// only what was asked for, and the hang watchdog and the crash report print where the soak was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/HostEvents.h"
#include "host/HostMessages.h"
#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "host/trellis/XWindow.h"
#include "sandbox/server/ServerMessages.h"
#include "sandbox/soak/SoakChecks.h"
#include "sandbox/soak/SoakMutation.h"
#include "sandbox/soak/SoakRandom.h"
#include "sandbox/soak/SoakRun.h"
#include "sandbox/soak/SoakWatchdog.h"
#include "tests/e2e/SandboxRun.h"

namespace {

// Module path and data root come from the same session options the other tests here start from, so
// the soak loads the same module. The trace stream is held as a bare pointer and must outlive the
// run; null means no trace.
sandbox::SoakOptions Options(uint64_t seed, int count, std::ostream* trace = nullptr) {
  const sandbox::SessionOptions session = e2e::ModuleSession();
  sandbox::SoakOptions options;
  options.seed = seed;
  options.count = count;
  options.modulePath = session.modulePath;
  options.dataRoot = session.dataRoot;
  options.trace = trace;
  return options;
}

// A newline at the end of the text adds no empty last line, so a trace that writes one line per
// event gives exactly as many lines as events. Empty text gives an empty list.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The same seed gives the same events and the same traffic, alone or after other seeds ran in the
// process; a shorter run is the start of a longer one, so "--soak SEED N" replays up to event N
// - 1.
TEST(Soak, ASeedReplaysItsSessionExactly) {
  std::ostringstream longTrace;
  const sandbox::SoakResult first = sandbox::RunSoak(Options(41, 300, &longTrace));
  ASSERT_TRUE(first.ok) << first.failure;
  EXPECT_EQ(first.eventsRun, 300);
  // Seed 42 runs between the runs of seed 41 so that state left behind in the process would change
  // the later trace or digest.
  const sandbox::SoakResult other = sandbox::RunSoak(Options(42, 300));
  ASSERT_TRUE(other.ok) << other.failure;
  EXPECT_NE(other.digest, first.digest);

  std::ostringstream shortTrace;
  const sandbox::SoakResult again = sandbox::RunSoak(Options(41, 120, &shortTrace));
  ASSERT_TRUE(again.ok) << again.failure;
  const std::vector<std::string> longer = Lines(longTrace.str());
  const std::vector<std::string> shorter = Lines(shortTrace.str());
  ASSERT_EQ(longer.size(), 300u);
  ASSERT_EQ(shorter.size(), 120u);
  // This form of std::equal reads as many lines from the longer trace as the shorter one has; the
  // size checks above (120 and 300) keep it within bounds.
  EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));
  // The 120-event run can only be compared line by line, so the digest needs a second full run.
  // This one has no trace, which also shows that tracing does not alter the digest.
  EXPECT_EQ(sandbox::RunSoak(Options(41, 300)).digest, first.digest);

  // The session took in a bit of everything: the module's life, the player and the server.
  for (const char* kind : {"start", "click control", "key", "type", "push", "push mutated",
                           "character data mutated", "host event 3", "role", "unload"}) {
    // A kind that never ran may have no entry, and at() would throw on it; it counts as 0 here, so
    // the failure names the kind.
    EXPECT_GT(first.eventCounts.count(kind) ? first.eventCounts.at(kind) : 0, 0) << kind;
  }
}

// A failing host draws its faults from the seed too: the session replays with them, and they
// change it (services fail, the server refuses).
TEST(Soak, AFailingHostReplaysItsFaults) {
  sandbox::SoakOptions options = Options(41, 400);
  options.failHost = 0.2;
  const sandbox::SoakResult first = sandbox::RunSoak(options);
  ASSERT_TRUE(first.ok) << "event " << first.failedEvent << " (" << first.failedAction
                        << "): " << first.failure;
  const sandbox::SoakResult again = sandbox::RunSoak(options);
  EXPECT_EQ(again.digest, first.digest);
  EXPECT_EQ(again.faultCounts, first.faultCounts);
  EXPECT_EQ(again.refusals, first.refusals);
  EXPECT_GT(first.faults, 0);
  EXPECT_GT(first.refusals, 0);
  EXPECT_NE(sandbox::RunSoak(Options(41, 400)).digest, first.digest);
}

// Every kind of mutation is reached, and bytes before the kept header never change.
TEST(Soak, MutationsReachEveryKindAndKeepTheHeader) {
  sandbox::SoakRandom random(5);
  std::string described;
  for (int i = 0; i < 400; ++i) {
    // The fixed 4 keeps the header copy below in range even when the draw is 0, which leaves a
    // buffer of nothing but header.
    std::vector<uint8_t> bytes(4 + random.Index(80));
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random.Below(256));
    const std::vector<uint8_t> header(bytes.begin(), bytes.begin() + 4);
    std::string how;
    sandbox::MutateBytes(random, &bytes, 4, &how);
    // This must stop the test, because the comparison after it reads four bytes from the mutated
    // buffer.
    ASSERT_GE(bytes.size(), 4u) << how;
    EXPECT_TRUE(std::equal(header.begin(), header.end(), bytes.begin())) << how;
    EXPECT_FALSE(how.empty());
    described += how;
  }
  for (const char* kind : {" cut to ", " zeros", " noise", " bits flipped", " u8@", " u16@",
                           " u32@", " bytes repeated at "}) {
    EXPECT_NE(described.find(kind), std::string::npos) << kind;
  }
}

// A frame on the wire belongs to an event the player acted in, or is one of the two answers
// the module gives by itself; the module's own ones are made through its real paths.
TEST(Soak, TheWireCarriesOnlyWhatWasAskedFor) {
  sandbox::SandboxSession session(e2e::ModuleSession());
  sandbox::SoakChecks checks(session);
  checks.TakeBaseline();
  std::string error;
  ASSERT_TRUE(session.Start(&error)) << error;
  checks.ModuleStarted();
  sandbox::SandboxHost& host = session.Host();
  auto send = [&host](uint16_t id, std::vector<uint8_t> payload) {
    std::vector<uint8_t> frame = {10, 0, static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
    frame.insert(frame.end(), payload.begin(), payload.end());
    host.Connection().Send(frame.data(), static_cast<int>(frame.size()));
  };
  struct Case {
    const char* what;
    bool asked;
    int refuses;                  // the player's setting for invitations
    std::function<void()> setup;  // what leads up to the event, when anything does
    std::function<void()> event;
    const char* says;  // empty: it holds
  };
  const std::vector<Case> cases = {
      {"a request nobody asked for", false, 0, nullptr, [&] { send(1033, {0}); },
       "the module sent 10/1033 though nobody asked for it"},
      {"the same request in an event the player acted in", true, 0, nullptr,
       [&] { send(1033, {0}); }, ""},
      {"the automatic refusal of an invitation", false, 1, nullptr,
       [&] {
         session.Server().Push(528);
         session.Settle();
       },
       ""},
      {"a refusal while the player takes invitations", false, 0, nullptr,
       [&] { send(520, std::vector<uint8_t>(9, 0)); },
       "the module sent 10/520 though nobody asked for it"},
      {"a refusal without an invitation", false, 1, nullptr,
       [&] { send(520, std::vector<uint8_t>(9, 0)); },
       "the module sent 10/520 though nobody asked for it"},
      {"the panel's data as the rights editor closes itself and returns to it", false, 0,
       [&] {
         // The member page's rights button, the second time the page asks for the list (the
         // controller sends every second request for a list it holds).
         session.ToggleClanWindow();
         for (int id : {10020, 10206}) {
           XWindow* control = session.Desktop()->FindWindowByID(id);
           ASSERT_NE(control, nullptr);
           const RECT& rc = control->GetWindowRect();
           session.Desktop()->Click(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2},
                                    kMouseButtonLeft);
           session.Settle();
         }
       },
       [&] {
         // The server's next list says the player no longer leads: the editor closes.
         sandbox::ClanWorld world = session.Server().World();
         sandbox::Clan* clan = world.FindClan(sandbox::kHomeClanId);
         ASSERT_NE(clan, nullptr);
         clan->leaderId = sandbox::kHomeViceId;
         world.FindPlayer(sandbox::kHomeLeaderId)->position = 0;
         for (const sandbox::Block& part : sandbox::EncodeMemberList(world, *clan))
           session.Server().PushRaw(1033, 0, part);
         session.Settle();
       },
       ""},
      {"the clans being founded for a clan being founded", false, 0, nullptr,
       [&] {
         session.Server().PushRaw(1033, 1, {100});
         session.Settle();
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host.Ui().SetRefusesInvitations(c.refuses);
    if (c.setup) c.setup();
    checks.EventBegins();
    const size_t sent = host.Connection().Count();
    c.event();
    EXPECT_GT(host.Connection().Count(), sent);  // each case puts something on the wire
    EXPECT_EQ(checks.CheckAsked(c.asked), c.says);
    session.FireGameEvent(kEventLeaveWorld);
    session.Settle();
  }
}

// Keeps nothing of what it receives: it exists to be counted as one listener too many, for
// messages and events alike.
class RecordingSink final : public IMessageSink, public IEventSink {
 public:
  int OnMessage(const void*, int) override { return 0; }
  void OnEvent(IEvent*) override {}
};

// Each check on a session broken on purpose: what it says, and that it holds again once mended.
TEST(Soak, TheChecksCatchWhatTheyAreThereFor) {
  sandbox::SandboxSession session(e2e::ModuleSession());
  sandbox::SoakChecks checks(session);
  // The baseline is taken before the module starts. Later the checks are told of each start and
  // release right after it happens, since they expect different counts in the two states.
  checks.TakeBaseline();
  std::string error;
  ASSERT_TRUE(session.Start(&error)) << error;
  checks.ModuleStarted();
  // An empty string means every check holds. The session has to be sound here, or a complaint
  // below could not be put down to the case that broke it.
  ASSERT_EQ(checks.Check(), "");
  XDesktop* desktop = session.Desktop();
  // The sink and the stray window are destroyed before the session, so each case that hands them
  // to it must take them back.
  RecordingSink sink;
  XWindow stray;
  XWindow* panel = nullptr;
  for (int i = 0; i < desktop->GetChildCount(); ++i) {
    if (desktop->GetChild(i)->GetID() == 186) panel = desktop->GetChild(i);
  }
  ASSERT_NE(panel, nullptr);

  // The cases share one session, so mend has to undo exactly what breakIt did. The text in says
  // need only be part of the complaint.
  struct Case {
    const char* what;
    std::function<void()> breakIt;
    std::function<void()> mend;
    const char* says;
  };
  const std::vector<Case> running = {
      {"a top-level window the module did not make", [&] { desktop->AddWindow(&stray); },
       [&] { desktop->RemoveWindow(&stray); }, "holds 16 windows of the module, not 15"},
      {"a module window gone from the desktop", [&] { desktop->RemoveWindow(panel); },
       [&] { desktop->AddWindow(panel); }, "holds 14 windows of the module, not 15"},
      {"a second sink on class 10",
       [&] { session.Host().Messages().Subscribe(&sink, kMessageClassClan, 0); },
       [&] { session.Host().Messages().Unsubscribe(&sink, kMessageClassClan, 0); },
       "2 sinks listen to class 10, not 1"},
      {"a second listener to host event 2",
       [&] {
         session.Host().Events().Subscribe(&sink, kEventChangeWorld, kSourceTypeGame, nullptr, "");
       },
       [&] {
         session.Host().Events().Unsubscribe(&sink, kEventChangeWorld, kSourceTypeGame, nullptr);
       },
       "2 sinks listen to host event 2, not 1"},
      {"a character listened to twice",
       [&] {
         // The module already listens to the player's character data once, so this sink makes two.
         // Unsubscribing names the same event, source type and source.
         session.Host().Events().Subscribe(&sink, kEventCharacterData, kSourceTypeActor,
                                           &session.Host().Player(), "");
       },
       [&] {
         session.Host().Events().Unsubscribe(&sink, kEventCharacterData, kSourceTypeActor,
                                             &session.Host().Player());
       },
       "has 2 listeners to its event 4186, not 1"},
  };
  for (const Case& c : running) {
    c.breakIt();
    // EXPECT rather than ASSERT, so that mend still runs after a miss and the damage is not
    // carried into the next case.
    EXPECT_NE(checks.Check().find(c.says), std::string::npos) << c.what << ": " << checks.Check();
    c.mend();
    EXPECT_EQ(checks.Check(), "") << c.what;
  }

  // The panel pointer is not used past this point, as the module's windows go with the release.
  session.Release();
  checks.ModuleReleased();
  ASSERT_EQ(checks.Check(), "");
  // Declared outside the table because the lambdas capture them by reference: breakIt stores what
  // it acquired and mend gives that same object back.
  IBitmap* image = nullptr;
  ITTFont* font = nullptr;
  const std::vector<Case> released = {
      {"a sink left on class 10",
       [&] { session.Host().Messages().Subscribe(&sink, kMessageClassClan, 0); },
       [&] { session.Host().Messages().Unsubscribe(&sink, kMessageClassClan, 0); },
       "a sink still listens to class 10 after the release"},
      {"an event subscription left",
       [&] {
         // While the module ran, an extra listener made two; with the module's own gone, this one
         // alone is already too many.
         session.Host().Events().Subscribe(&sink, kEventLeaveWorld, kSourceTypeGame, nullptr, "");
       },
       [&] {
         session.Host().Events().Unsubscribe(&sink, kEventLeaveWorld, kSourceTypeGame, nullptr);
       },
       "event subscriptions after the release"},
      {"an image not given back",
       [&] { image = CImageLoader::GetInstance()->CreateImage(4, 4, nullptr); },
       [&] { CImageLoader::GetInstance()->FreeImage(image); }, "images held after the release"},
      {"a font not given back", [&] { font = XFontCreate::CreateFontA("", 14, 1); },
       [&] { XFontCreate::ReleaseFont(font); }, "a font of size 14 has"},
  };
  for (const Case& c : released) {
    c.breakIt();
    EXPECT_NE(checks.Check().find(c.says), std::string::npos) << c.what << ": " << checks.Check();
    c.mend();
    EXPECT_EQ(checks.Check(), "") << c.what;
  }
  // The module's windows went with it: one left on the desktop would be a window of a module
  // that is no more.
  desktop->AddWindow(&stray);
  EXPECT_NE(checks.Check().find("holds 1 windows of the module, not 0"), std::string::npos)
      << checks.Check();
  desktop->RemoveWindow(&stray);
}

TEST(SoakDeathTest, AStepThatHangsEndsTheProcessAndSaysWhere) {
  // The threadsafe style runs the statement in a freshly started test process instead of a bare
  // fork, which matters once threads are involved.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The limit is 1 s and the step sleeps for 5, so the watchdog should end the process first. If
  // it does not, exit(0) gives the wrong status and the test fails. The expected text is a regular
  // expression, hence the escaped parentheses.
  EXPECT_EXIT(
      {
        sandbox::SoakWatchdog watchdog(1.0);
        watchdog.Arm("seed 7, event 12 (click control)");
        std::this_thread::sleep_for(std::chrono::seconds(5));
        std::exit(0);
      },
      testing::ExitedWithCode(sandbox::kSoakHangStatus),
      "HANG: a step ran for more than 1.0 s at seed 7, event 12 \\(click control\\)");
}

TEST(SoakDeathTest, AStepThatEndsInTimeIsNoHang) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        sandbox::SoakWatchdog watchdog(1.0);
        // Four steps, longer than the limit together but each well within it, then time unarmed.
        for (int i = 0; i < 4; ++i) {
          // Four steps of 300 ms make 1200 ms, past the 1 s limit, so this passes only if each Arm
          // starts the time afresh. The 1200 ms sleep afterwards would likewise trip a watchdog
          // that kept counting after Disarm.
          watchdog.Arm("seed 7, event " + std::to_string(i));
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          watchdog.Disarm();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

TEST(SoakDeathTest, ACrashSaysWhereTheSoakWas) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The handler and the position must both be in place before abort, since the report printed on
  // the crash can only name the position set last.
  EXPECT_DEATH(
      {
        sandbox::ReportSoakPositionOnCrash();
        sandbox::SetSoakCrashPosition("seed 9, event 3 (push mutated)");
        std::abort();
      },
      "soak: CRASH at seed 9, event 3 \\(push mutated\\)");
}

}  // namespace
