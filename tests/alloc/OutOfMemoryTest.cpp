// Memory running out where the module reports it, through the export and the module's own
// operations: a start that runs out answers 0 (the singleton null, or a window slot left empty
// with the window manager's log line), a clan part is null, and none of these paths reaches an
// allocation that would end the game's process.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "SrcClient/Kinhall/kit/ClanWndMgr.h"
#include "SrcClient/Kinhall/panel/ClanPanelWnd.h"
#include "SrcClient/Texts/GbkTexts.h"
#include "tests/alloc/AllocationHook.h"
#include "tests/support/ModuleTest.h"

namespace {

constexpr int kEnoughAllocations = 2000;  // far more than a start makes
constexpr int kPanelPages = 5;

class OutOfMemory : public testsupport::ModuleTest {
 protected:
  void TearDown() override { allochook::Stop(); }

  // The empty window slots of the module the last start left, -1 when it left none.
  int EmptySlotCount() {
    Kinhall* current = Kinhall::Current();
    if (!current || !current->GetWindowManager()) return -1;
    int empty = 0;
    for (size_t slot = 0; slot < ClanWndMgr::kWindowCount; ++slot) {
      if (!current->GetWindowManager()->GetSlot(slot)) ++empty;
    }
    return empty;
  }
};

// Memory runs out at each non-throwing allocation of a start in turn and stays out. Making the
// singleton calls no host service, so every allocation it makes after the first failure is the
// module's (or the toolkit's, for its windows): none of them may be of the aborting kind.
TEST_F(OutOfMemory, AStartThatRunsOutAnywhereFailsOrGoesOnWithoutAnAbortingAllocation) {
  int n = 0;
  for (; n < kEnoughAllocations; ++n) {
    host.Log().Clear();
    allochook::FailFrom(n);
    IKinhall* out = nullptr;
    const int answer = getKinhallInstance(1, &host, &out);
    allochook::Stop();
    if (allochook::Failures() == 0) {
      EXPECT_EQ(answer, 1) << "a start with all its memory";
      break;
    }
    if (!Kinhall::Current()) {
      EXPECT_EQ(answer, 0) << "no singleton, memory out from allocation " << n;
      EXPECT_EQ(out, nullptr) << n;
      EXPECT_EQ(allochook::ThrowingAfterFailure(), 0)
          << "making the singleton went on with an allocation that aborts after allocation " << n
          << " failed";
    } else if (answer == 0) {
      EXPECT_TRUE(host.Log().Contains("[Kinhall]")) << "a failed start logs its line; " << n;
    }
    Stop();
  }
  EXPECT_LT(n, kEnoughAllocations);
}

// One allocation of a start fails and memory is back at once. A window whose allocation failed
// leaves its slot empty (the other fourteen are there) and the start fails with the window
// manager's line; each of the fifteen windows is met. A page of the panel that cannot be made is
// built as a plain window, as a page whose creation fails is, and the start goes on.
TEST_F(OutOfMemory, AWindowWhoseAllocationFailsLeavesItsSlotEmptyAndTheStartFails) {
  std::set<size_t> emptied;
  int pagesMissing = 0;
  for (int n = 0; n < kEnoughAllocations; ++n) {
    host.Log().Clear();
    allochook::FailOnly(n);
    IKinhall* out = nullptr;
    const int answer = getKinhallInstance(1, &host, &out);
    allochook::Stop();
    if (allochook::Failures() == 0) {
      EXPECT_EQ(answer, 1);
      break;
    }
    const int empty = EmptySlotCount();
    EXPECT_LE(empty, 1) << "one failed allocation empties at most one slot; " << n;
    if (empty == 1) {
      EXPECT_EQ(answer, 0) << n;
      EXPECT_TRUE(host.Log().Contains(gbk::kLogCreateAllWindowsError)) << n;
      ClanWndMgr* windows = Kinhall::Current()->GetWindowManager();
      for (size_t slot = 0; slot < ClanWndMgr::kWindowCount; ++slot) {
        if (!windows->GetSlot(slot)) emptied.insert(slot);
      }
    } else if (answer == 1) {
      ClanPanelWnd* panel = Windows().GetClanPanelWnd();
      ASSERT_NE(panel, nullptr) << n;
      EXPECT_EQ(panel->GetPages().size(), static_cast<size_t>(kPanelPages - 1)) << n;
      ++pagesMissing;
    } else {
      EXPECT_EQ(Kinhall::Current(), nullptr) << "a failed start with all windows; " << n;
    }
    Stop();
  }
  EXPECT_EQ(emptied.size(), static_cast<size_t>(ClanWndMgr::kWindowCount));
  EXPECT_EQ(pagesMissing, kPanelPages);
}

TEST_F(OutOfMemory, AClanPartIsNullWhenMemoryIsOutAndMadeWhenItIsBack) {
  ASSERT_EQ(Start(), 1);
  allochook::FailFrom(0);
  IKinhallPart* part = module->CreatePart();
  allochook::Stop();
  EXPECT_EQ(part, nullptr);
  EXPECT_EQ(allochook::Failures(), 1);
  EXPECT_EQ(allochook::ThrowingAfterFailure(), 0);

  part = module->CreatePart();
  ASSERT_NE(part, nullptr);
  part->Release();
}

}  // namespace
