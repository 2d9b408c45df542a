// Signals: connection order, arguments, disconnection, and what slots may do during a raise.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "host/trellis/Trellis.h"
#include "tests/trellis/TrellisTestSupport.h"

namespace {

// The module's way of binding members: a tiny template on BasicConnection0.
template <class T>
class MemberConnection0 final : public BasicConnection0 {
 public:
  // T must derive from SlotHolder, because the base class takes the target as the connection's
  // owner; the typed copy is kept for the member call.
  MemberConnection0(T* target, void (T::*fn)())
      : BasicConnection0(target), m_target(target), m_fn(fn) {}
  // Deletes itself, so a connection must come from new and must not be deleted by the code that
  // connected it.
  void Destroy() override { delete this; }
  void Invoke() override { (m_target->*m_fn)(); }

 private:
  T* m_target;
  void (T::*m_fn)();
};

// Raised and lowered by both function connections below; MemberConnection0 does not take part.
int g_liveConnections = 0;

// A connection running a function, counting how many connections are alive.
class FnConnection0 final : public BasicConnection0 {
 public:
  FnConnection0(SlotHolder* target, std::function<void()> fn)
      : BasicConnection0(target), m_fn(std::move(fn)) {
    ++g_liveConnections;
  }
  ~FnConnection0() { --g_liveConnections; }
  void Destroy() override { delete this; }
  void Invoke() override { m_fn(); }

 private:
  std::function<void()> m_fn;
};

// The one-argument twin of FnConnection0, sharing the same live counter.
class FnConnection1 final : public BasicConnection1 {
 public:
  FnConnection1(SlotHolder* target, std::function<void(uint32_t)> fn)
      : BasicConnection1(target), m_fn(std::move(fn)) {
    ++g_liveConnections;
  }
  ~FnConnection1() { --g_liveConnections; }
  void Destroy() override { delete this; }
  void Invoke(uint32_t arg) override { m_fn(arg); }

 private:
  std::function<void(uint32_t)> m_fn;
};

class Holder : public SlotHolder {
 public:
  void Hit() { ++hits; }
  int hits = 0;
};

class SignalTest : public ::testing::Test {
 protected:
  // Starts from zero so that a leak in one test is not blamed on the next.
  void SetUp() override { g_liveConnections = 0; }
  // Runs after the test body's signals and holders have been destroyed, so a count above zero is a
  // connection that neither side destroyed.
  void TearDown() override { EXPECT_EQ(g_liveConnections, 0) << "connections leaked"; }
};

// Holder a owns the first and third connections and b the second, so the expected a, b, c shows
// that order follows the connect calls and is not grouped by owner. The largest 32-bit value
// checks that the argument arrives unsigned and uncut.
TEST_F(SignalTest, RaisesInConnectionOrderWithTheArgument) {
  std::vector<std::string> calls;
  Holder a, b;
  {
    Signal1 signal;
    signal.connect(
        new FnConnection1(&a, [&](uint32_t v) { calls.push_back("a" + std::to_string(v)); }));
    signal.connect(
        new FnConnection1(&b, [&](uint32_t v) { calls.push_back("b" + std::to_string(v)); }));
    signal.connect(
        new FnConnection1(&a, [&](uint32_t v) { calls.push_back("c" + std::to_string(v)); }));
    signal(7);
    signal(0xFFFFFFFFu);
    EXPECT_EQ(signal.GetConnectionCount(), 3);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7", "c7", "a4294967295", "b4294967295",
                                             "c4294967295"}));
}

TEST_F(SignalTest, MemberConnectionCallsTheMember) {
  Holder holder;
  Signal0 signal;
  signal.connect(new MemberConnection0<Holder>(&holder, &Holder::Hit));
  signal();
  signal();
  EXPECT_EQ(holder.hits, 2);
}

// Removal goes by owner, not by single connection: a owns two of the three, so one call leaves
// one. It is tried from the holder's side first and then, for b, from the signal's side.
TEST_F(SignalTest, DisconnectingAnOwnerRemovesAllItsConnections) {
  int aCalls = 0, bCalls = 0;
  Holder a, b;
  Signal0 signal;
  signal.connect(new FnConnection0(&a, [&] { ++aCalls; }));
  signal.connect(new FnConnection0(&b, [&] { ++bCalls; }));
  signal.connect(new FnConnection0(&a, [&] { ++aCalls; }));
  a.disconnectFrom(&signal);
  EXPECT_EQ(signal.GetConnectionCount(), 1);
  EXPECT_EQ(g_liveConnections, 1);
  signal();
  EXPECT_EQ(aCalls, 0);
  EXPECT_EQ(bCalls, 1);
  signal.disconnect(&b);
  signal();
  EXPECT_EQ(bCalls, 1);
  EXPECT_EQ(g_liveConnections, 0);
}

// The holder's destructor has to take its connection out of the signal and destroy it, or the
// later raise would call through a dead owner.
TEST_F(SignalTest, OwnerDestroyedFirstLeavesNothingDangling) {
  Signal0 signal;
  int calls = 0;
  {
    Holder shortLived;
    signal.connect(new FnConnection0(&shortLived, [&] { ++calls; }));
    EXPECT_EQ(g_liveConnections, 1);
  }
  EXPECT_EQ(g_liveConnections, 0);
  EXPECT_EQ(signal.GetConnectionCount(), 0);
  signal();
  EXPECT_EQ(calls, 0);
}

// The reverse order: the dying signal destroys the connection and must also make the holder forget
// it. Connecting the same holder to a second signal shows that it is still usable.
TEST_F(SignalTest, SignalDestroyedFirstLeavesNothingDangling) {
  Holder holder;
  {
    Signal0 signal;
    signal.connect(new FnConnection0(&holder, [] {}));
  }
  EXPECT_EQ(g_liveConnections, 0);
  holder.disconnectAll();  // must not reach the destroyed signal
  Signal0 another;
  another.connect(new FnConnection0(&holder, [&] { holder.Hit(); }));
  another();
  EXPECT_EQ(holder.hits, 1);
}

TEST_F(SignalTest, DisconnectDuringRaiseSkipsTheRemovedSlot) {
  std::vector<std::string> calls;
  Holder a, b, c;
  Signal0 signal;
  // The function being run is stored inside the connection that it disconnects, so that connection
  // must outlive the call. Removal therefore takes effect at once for calling, while destruction
  // has to wait until the slot has returned.
  signal.connect(new FnConnection0(&a, [&] {
    calls.push_back("a");
    signal.disconnect(&b);  // b has not run yet in this raise
    signal.disconnect(&a);  // and a removes itself while running
  }));
  signal.connect(new FnConnection0(&b, [&] { calls.push_back("b"); }));
  signal.connect(new FnConnection0(&c, [&] { calls.push_back("c"); }));
  signal();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
  EXPECT_EQ(signal.GetConnectionCount(), 1);
  EXPECT_EQ(g_liveConnections, 1);  // the two removed ones are gone after the raise
  signal();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "c"}));
}

// The first raise logs only "a", although the new connection is already in the signal when it
// ends. The second logs "a" and then "late"; the flag keeps it from adding yet another.
TEST_F(SignalTest, ConnectionAddedDuringRaiseWaitsForTheNextRaise) {
  std::vector<std::string> calls;
  Holder a;
  Signal0 signal;
  bool added = false;
  signal.connect(new FnConnection0(&a, [&] {
    calls.push_back("a");
    if (!added) {
      added = true;
      signal.connect(new FnConnection0(&a, [&] { calls.push_back("late"); }));
    }
  }));
  signal();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  signal();
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a", "late"}));
}

// Deleting the owner destroys the signal while its raise is still on the stack. The raise must
// notice this and stop without touching the signal again: b is never called, yet its connection is
// destroyed with the rest.
TEST_F(SignalTest, SlotDestroyingTheOwnerOfItsSignalEndsTheRaise) {
  struct Owner {
    Signal0 clicked;
  };
  auto* owner = new Owner;
  std::vector<std::string> calls;
  Holder a, b;
  owner->clicked.connect(new FnConnection0(&a, [&] {
    // Logged before the delete, which is the slot's last act.
    calls.push_back("a");
    delete owner;
  }));
  owner->clicked.connect(new FnConnection0(&b, [&] { calls.push_back("b"); }));
  owner->clicked();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
  EXPECT_EQ(g_liveConnections, 0);
}

// Raise 1 logs 1, disconnects b and raises 2, which logs 2 and skips b. Back in the outer raise b
// is skipped as well; a call to it would have logged 102 or 101. The test on v ends the recursion.
TEST_F(SignalTest, NestedRaiseOfTheSameSignalIsSafe) {
  Holder a, b;
  Signal1 signal;
  std::vector<uint32_t> seen;
  signal.connect(new FnConnection1(&a, [&](uint32_t v) {
    seen.push_back(v);
    if (v == 1) {
      signal.disconnect(&b);
      signal(2);
    }
  }));
  signal.connect(new FnConnection1(&b, [&](uint32_t v) { seen.push_back(100 + v); }));
  signal(1);
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(signal.GetConnectionCount(), 1);
}

// A click whose slot releases the window that holds the button: the window leaves the tree at
// once, is deleted after the event, and later slots of the same click still run.
class ReleaseInSlotTest : public TrellisTest {};

TEST_F(ReleaseInSlotTest, ReleasingTheButtonsWindowFromItsClick) {
  XMainWnd* main = AddWindow<XMainWnd>(Desktop(), Rect(100, 100, 300, 200));
  // AddWindow takes desktop coordinates, so the button lies inside the main window's rectangle and
  // the click at (120, 120) lands on it.
  XButton* button = AddWindow<XButton>(main, Rect(110, 110, 170, 130));
  button->SetID(5);
  std::vector<std::string> calls;
  Holder holder;
  button->Clicked.connect(new FnConnection0(&holder, [&] {
    calls.push_back("release");
    main->Release();
    // The main window is the desktop's sole child, so a count of zero means it has left the tree
    // while the slot is still running.
    calls.push_back(Desktop()->GetChildCount() == 0 ? "gone from tree" : "still in tree");
  }));
  // Must still run after the release, which requires the button and its signal to stay alive until
  // the click has been handled.
  button->Clicked.connect(new FnConnection0(&holder, [&] { calls.push_back("second"); }));
  Desktop()->Click(POINT{120, 120});
  EXPECT_EQ(calls, (std::vector<std::string>{"release", "gone from tree", "second"}));
  EXPECT_EQ(Desktop()->GetWindowFromPoint(POINT{120, 120}), nullptr);
}

}  // namespace
