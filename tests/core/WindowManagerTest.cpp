// The fifteen windows: how they are built from the window script, closed together and destroyed.
#include <string>
#include <vector>

#include "SrcClient/Kinhall/base/ModuleLog.h"
#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "host/trellis/CTrellisHelper.h"
#include "tests/core/CoreFixture.h"

namespace coretest {
namespace {

// Checks the window manager through a started module: which windows it builds, in what order, how
// it closes them and how they go. The table below is in creation order and ties a slot to the
// class name used in log lines, the script node and the window id. Three orders have to be kept
// apart: creation, the list used for closing, and destruction by slot. Scripts made by
// WindowScript can leave out a node or a control, which is how the failing starts are arranged.
struct Slot {
  size_t slot;
  const char* className;
  int resourceId;
  int windowId;
};

// In creation order.
const Slot kCreation[] = {
    {2, "ClanPanelWnd", 10000, 186},
    {6, "TextEditWnd", 20000, 191},
    {0, "CreateClanWnd", 30000, 184},
    {1, "NonClanPanel", 40000, 185},
    {3, "SendInvWnd", 50000, 188},
    {4, "RecvInvWnd", 60000, 189},
    {5, "ClanIntroWnd", 70000, 190},
    {7, "MemberAccWnd", 80000, 187},
    {8, "PersonAccWnd", 90000, 192},
    {9, "LClanBattleWnd", 100000, 193},
    {10, "MsgWnd_AR", 110000, 194},
    {11, "CreateUnionWnd", 120000, 206},
    {13, "CClanUnitMembWnd", 140000, 1000004},
    {12, "CClanPosWnd", 130000, 1000003},
    {14, "TextInputWnd", 150000, 1000005},
};

// A slot holds its window object even if creating it failed or was not reached, so a non-null
// pointer proves nothing. Having the desktop as parent is the sign that it was built.
bool IsBuilt(ClanMainWnd* window) {
  return window->GetParent() == CTrellisHelper::GetGameDesktop();
}

using WindowManager = CoreTest;

TEST_F(WindowManager, BuildsEveryWindowHiddenOnTheDesktopWithItsId) {
  StartOrFail();
  for (const Slot& s : kCreation) {
    ClanMainWnd* window = Windows().GetSlot(s.slot);
    ASSERT_NE(window, nullptr) << s.className;
    EXPECT_TRUE(IsBuilt(window)) << s.className;
    EXPECT_EQ(window->GetID(), s.windowId) << s.className;
    EXPECT_FALSE(window->IsOpen()) << s.className;
  }
  // Slots run from 0 to 14; the first index past them answers null.
  EXPECT_EQ(Windows().GetSlot(15), nullptr);
}

TEST_F(WindowManager, BuildsEachWindowFromItsOwnNode) {
  UseScripts(WindowScript(), IconScript(1001, 1016, 2001, 2016));
  StartOrFail();
  for (const Slot& s : kCreation) {
    ClanMainWnd* window = Windows().GetSlot(s.slot);
    ASSERT_NE(window->GetResObject(), nullptr) << s.className;
    EXPECT_EQ(window->GetResObject()->GetID(), s.resourceId) << s.className;
  }
}

TEST_F(WindowManager, ClosingWalksTheWindowsInItsListOrder) {
  StartOrFail();
  // Differs from the creation order in one place: slots 12 and 13 are closed in this order but
  // created the other way round.
  const size_t listOrder[] = {2, 6, 0, 1, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14};
  for (size_t i = 0; i < ClanWndMgr::kWindowCount; ++i) {
    EXPECT_EQ(Windows().GetAllWindows()[i], Windows().GetSlot(listOrder[i])) << i;
  }
}

TEST_F(WindowManager, AScriptWithoutNode140000StopsAtStepThirteen) {
  UseScripts(WindowScript(140000), IconScript(1001, 1016, 2001, 2016));
  EXPECT_EQ(Start(), 0);
  for (size_t step = 0; step < 15; ++step) {
    const Slot& s = kCreation[step];
    // The first twelve windows stay built after the failure. Slot 12 is not built although its
    // node 130000 is in the script, because slot 13 comes before it and stopped the run.
    EXPECT_EQ(IsBuilt(Windows().GetSlot(s.slot)), step < 12) << s.className;
  }
  EXPECT_EQ(LogLinesExactly("[Kinhall] Create CClanUnitMembWnd Failed!", ModuleLog::kColourLog),
            1u);
  EXPECT_EQ(
      LogLinesExactly("[Kinhall]  ClanWndMgr->CreateAllWindows error\n", ModuleLog::kColourLog),
      1u);
  // Subscribing comes after the windows, so a failure there leaves the message service untouched.
  EXPECT_FALSE(host.Messages().IsSubscribed(&Module(), kMessageClassClan));
}

// The panel and the editor fail to start without a control they work with.
class MissingControl : public CoreTest {
 public:
  // The missing control is named with the window's class, then the window's failure line.
  void ExpectFailedStart(int control, const std::string& className) {
    // The 0 leaves out no window node; the second argument drops one control from an otherwise
    // complete script.
    UseScripts(WindowScript(0, control), IconScript(1001, 1016, 2001, 2016));
    EXPECT_EQ(Start(), 0);
    EXPECT_EQ(LogLinesExactly(
                  "[Kinhall] " + className + ": control " + std::to_string(control) + " missing",
                  ModuleLog::kColourLog),
              1u);
    EXPECT_EQ(LogLinesExactly("[Kinhall] Create " + className + " Failed!", ModuleLog::kColourLog),
              1u);
    EXPECT_EQ(
        LogLinesExactly("[Kinhall]  ClanWndMgr->CreateAllWindows error\n", ModuleLog::kColourLog),
        1u);
  }
};

TEST_F(MissingControl, APanelWithoutItsShopButtonFailsTheStart) {
  ExpectFailedStart(10060, "ClanPanelWnd");
}

TEST_F(MissingControl, AnEditorWithoutItsOkButtonFailsTheStart) {
  ExpectFailedStart(20003, "TextEditWnd");
}

TEST_F(MissingControl, APanelWithoutATabStillStarts) {
  // Unlike the shop button, this control is optional: the panel is created without it and the
  // start goes on.
  UseScripts(WindowScript(0, 10030), IconScript(1001, 1016, 2001, 2016));
  EXPECT_EQ(Start(), 1);
}

// The counterpart of the missing-control cases: the generated script starts when complete, so
// their failures come from the dropped control alone.
TEST_F(WindowManager, AScriptWithEveryControlStarts) {
  UseScripts(WindowScript(), IconScript(1001, 1016, 2001, 2016));
  EXPECT_EQ(Start(), 1);
}

TEST_F(WindowManager, CloseAllClosesEveryWindowAndCloseAllExceptKeepsTwo) {
  StartOrFail();
  // All are opened first, as windows start hidden and would otherwise pass the checks for closed
  // ones unnoticed.
  for (size_t slot = 0; slot < 15; ++slot) Windows().GetSlot(slot)->Open();
  ClanMainWnd* keep1 = Windows().GetSlot(4);
  ClanMainWnd* keep2 = Windows().GetSlot(9);
  Windows().CloseAllExcept(keep1, keep2);
  for (size_t slot = 0; slot < 15; ++slot) {
    EXPECT_EQ(Windows().GetSlot(slot)->IsOpen() != 0, slot == 4 || slot == 9) << slot;
  }
  Windows().CloseAll();
  for (size_t slot = 0; slot < 15; ++slot) EXPECT_FALSE(Windows().GetSlot(slot)->IsOpen()) << slot;
}

// Records the order in which windows are destroyed: a window takes its signal connections with
// it when it goes.
class DestroyRecorder final : public BasicConnection0 {
 public:
  // The base is given the window as target, which ties the connection to that window's lifetime.
  // The vector is only pointed to and must outlive the recorder.
  DestroyRecorder(SlotHolder* target, std::vector<size_t>* order, size_t slot)
      : BasicConnection0(target), m_order(order), m_slot(slot) {}
  void Invoke() override {}
  // The connection owns itself and is freed here, so the slot is recorded first and nothing may
  // use the object afterwards.
  void Destroy() override {
    m_order->push_back(m_slot);
    delete this;
  }

 private:
  std::vector<size_t>* m_order;
  size_t m_slot;
};

TEST_F(WindowManager, ReleaseDestroysTheWindowsInReverseSlotOrder) {
  StartOrFail();
  std::vector<size_t> order;
  Signal0 signal;
  for (size_t slot = 0; slot < 15; ++slot) {
    // The signal is not fired in this test; the connection is there just to have its Destroy
    // called when the window goes.
    signal.connect(new DestroyRecorder(Windows().GetSlot(slot), &order, slot));
  }
  module->Release();
  module = nullptr;
  // Reverse slot order, which is not the creation order backwards: slot 2 was built first but goes
  // third from last.
  const std::vector<size_t> reverse = {14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  EXPECT_EQ(order, reverse);
  // The windows also took their connections off the signal, which outlives them and would
  // otherwise keep pointers to deleted recorders.
  EXPECT_EQ(signal.GetConnectionCount(), 0);
}

}  // namespace
}  // namespace coretest
