// Every numbered operation of the host interface, of the module's interfaces and of the classes
// the module derives from the toolkit sits at its slot of the table of virtual operations
// (tests/abi/Slots.inc). The slots there are the game client's, in Microsoft's 32-bit C++ ABI;
// this test runs with the Itanium C++ ABI (GCC, Clang, MinGW), where a pointer to a virtual member
// function holds 1 + slot * sizeof(void*) in its first word. The two ABIs lay the tables out
// alike but for one thing: a virtual destructor takes one entry with Microsoft's ABI and two with
// Itanium's (the complete-object and the deleting destructor), so every entry after one sits one
// slot further on here. The Windows build checks the Microsoft layout itself (tests/abi).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "SrcClient/Kinhall/kit/ClanPageBase.h"
#include "SrcClient/Kinhall/kit/IClanWnd.h"
#include "host/IHost.h"
#include "host/IKinhall.h"
#include "host/IResObject.h"
#include "host/trellis/Signal.h"
#include "host/trellis/XMainWnd.h"
#include "host/trellis/XWindow.h"
#include "tests/abi/SlotProbe.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"
#include "widgets/RadioIconBox.h"
#include "widgets/Signal2.h"
#include "widgets/StaticBox.h"

#if defined(_MSC_VER)
#error "Microsoft's member function pointers name thunks, not slots; tests/abi checks that ABI"
#endif

namespace {

// With the Itanium ABI a virtual destructor takes this many entries more than with Microsoft's.
constexpr long kItaniumDestructorExtra = 1;

// The slot a pointer to a virtual member function names; -1 when it names a non-virtual one.
template <typename MemberFunction>
long SlotOf(MemberFunction member) {
  static_assert(sizeof member >= sizeof(uintptr_t), "unexpected member pointer layout");
  uintptr_t word;
  std::memcpy(&word, &member, sizeof word);
  if ((word & 1) == 0) return -1;
  return static_cast<long>((word - 1) / sizeof(void*));
}

struct SlotCase {
  const char* operation;
  long slot;
  long expected;
};

#define KH_SLOT(Class, Operation, slot) \
  SlotCase{#Class "::" #Operation, SlotOf(&Class::Operation), slot},
#define KH_SLOT_PAST_DESTRUCTOR(Class, Operation, slot)                   \
  SlotCase{#Class "::" #Operation " (past the destructor's two entries)", \
           SlotOf(&Class::Operation), (slot) + kItaniumDestructorExtra},
#define KH_SLOT_AFTER(Class, Operation, Base, n)                                                 \
  SlotCase{#Class "::" #Operation " (" #n " past " #Base "'s table)", SlotOf(&Class::Operation), \
           SlotOf(&KhProbe<Base>::KhProbeEnd) + (n)},
#define KH_DESTRUCTOR_SLOT(Class, slot)

TEST(HostSlots, EveryNumberedOperationSitsAtItsSlot) {
  const SlotCase cases[] = {
#include "tests/abi/Slots.inc"
  };
  for (const SlotCase& c : cases) EXPECT_EQ(c.slot, c.expected) << c.operation;
}

#undef KH_SLOT
#undef KH_SLOT_PAST_DESTRUCTOR
#undef KH_SLOT_AFTER
#undef KH_DESTRUCTOR_SLOT

// The probes the table's relative slots rest on: a main window has more operations than a window,
// and a class adds its first operation right after its base's table.
TEST(HostSlots, TheProbesFindTheEndOfTheBaseTables) {
  EXPECT_GT(SlotOf(&KhProbe<XGeneralMainWnd>::KhProbeEnd), SlotOf(&KhProbe<XWindow>::KhProbeEnd));
  EXPECT_EQ(SlotOf(&KhProbe<XWindow>::KhProbeEnd), SlotOf(&XWindow::OnDraw) + 1);
  EXPECT_EQ(SlotOf(&KhProbe<IKinhall>::KhProbeEnd), 6);
}

// The reading of member pointers itself: a non-virtual member is told apart, and a virtual
// destructor takes two entries with this ABI.
struct SlotProbe {
  virtual ~SlotProbe() = default;
  virtual int First() { return 1; }
  int NotVirtual() { return 0; }
};

TEST(HostSlots, ReadingOfMemberPointersIsSound) {
  EXPECT_EQ(SlotOf(&SlotProbe::First), 1 + kItaniumDestructorExtra);
  EXPECT_EQ(SlotOf(&SlotProbe::NotVirtual), -1);
}

}  // namespace
