// Every numbered operation of the host interface, and of the window interfaces the module's
// windows share, sits at its slot of the table of virtual operations. With the Itanium C++ ABI
// (GCC, Clang, MinGW) a pointer to a virtual member function holds 1 + slot * sizeof(void*) in
// its first word, and a virtual destructor takes two slots (the complete-object and the deleting
// destructor), so an interface that starts with one has its first operation at slot 2.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "SrcClient/Kinhall/ClanMainWnd.h"
#include "SrcClient/Kinhall/ClanPageBase.h"
#include "SrcClient/Kinhall/IClanWnd.h"
#include "host/IHost.h"
#include "host/IKinhall.h"
#include "host/IResObject.h"
#include "host/trellis/XMainWnd.h"
#include "host/trellis/XWindow.h"

namespace {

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

#define KH_SLOT(Interface, Operation, expected) \
  SlotCase { #Interface "::" #Operation, SlotOf(&Interface::Operation), expected }

// A class's own virtual operations follow those of its primary base, in the order declared. The
// first one a class adds to a toolkit window therefore takes the slot just past the toolkit's
// table, whatever its length: these probes find that slot.
struct AfterGeneralMainWnd : XGeneralMainWnd {
  virtual void First() {}
};
struct AfterWindow : XWindow {
  virtual void First() {}
};

TEST(HostSlots, EveryNumberedOperationSitsAtItsSlot) {
  const long afterMainWnd = SlotOf(&AfterGeneralMainWnd::First);
  const long afterWindow = SlotOf(&AfterWindow::First);
  ASSERT_GT(afterMainWnd, afterWindow);  // a main window has more operations than a window
  const SlotCase cases[] = {
      KH_SLOT(IHost, GetMessageService, 3),
      KH_SLOT(IHost, GetPartyModule, 8),
      KH_SLOT(IHost, GetTextService, 14),

      KH_SLOT(IMessageService, Subscribe, 12),
      KH_SLOT(IMessageService, Unsubscribe, 13),
      KH_SLOT(IMessageService, Post, 14),
      KH_SLOT(IMessageService, Discard, 17),
      KH_SLOT(IMessageSink, OnMessage, 0),
      KH_SLOT(INetConnection, Send, 4),

      KH_SLOT(IEventService, FireEvent, 3),
      KH_SLOT(IEventService, Subscribe, 8),
      KH_SLOT(IEventService, Unsubscribe, 11),
      KH_SLOT(IEvent, GetId, 1),
      KH_SLOT(IEvent, GetData, 4),
      KH_SLOT(IEventSink, OnEvent, 0),

      KH_SLOT(ILogSink, Write, 3),
      KH_SLOT(IScriptLoader, Open, 2),
      KH_SLOT(IScript, GetNode, 4),
      KH_SLOT(IResObject, GetName, 0),
      KH_SLOT(IResObject, GetID, 1),
      KH_SLOT(IResObject, GetChildCount, 2),
      KH_SLOT(IResObject, GetChild, 3),
      KH_SLOT(IResObject, GetPropertyString, 4),
      KH_SLOT(IResObject, GetArrayLong, 5),
      KH_SLOT(IResObject, GetProperty, 23),
      KH_SLOT(IResourceManager, Get, 0),
      KH_SLOT(IResource, GetBitmap, 22),

      KH_SLOT(IActor, GetType, 6),
      KH_SLOT(IActor, PostEvent, 13),
      KH_SLOT(IActor, GetTitleElement, 21),
      KH_SLOT(IActor, GetName, 23),
      KH_SLOT(IActor, GetPart, 30),
      KH_SLOT(IActor, IsDead, 36),
      KH_SLOT(IActor, GetId, 39),
      KH_SLOT(IActor, GetClanId, 40),
      KH_SLOT(IActorType, GetKind, 0),
      KH_SLOT(ITitleElement, SetText, 0),
      KH_SLOT(IActorTable, Find, 1),
      KH_SLOT(ISceneService, GetActors, 2),

      KH_SLOT(IActorPart, Create, 0),
      KH_SLOT(IActorPart, Release, 1),
      KH_SLOT(IActorPart, GetPartId, 2),
      KH_SLOT(IActorPart, GetOwner, 3),
      KH_SLOT(IActorPart, OnAttach, 4),
      KH_SLOT(IActorPart, OnRestore, 5),
      KH_SLOT(IActorPart, QueryValue6, 6),
      KH_SLOT(IActorPart, QueryValue7, 7),
      KH_SLOT(IActorPart, QueryValue8, 8),
      KH_SLOT(IActorPart, OnCommand, 9),
      KH_SLOT(IActorPart, OnDetach, 10),
      KH_SLOT(IClanStatePart, OnClanState, 25),

      KH_SLOT(IUiService, UiCommand, 3),
      KH_SLOT(IUiService, OpenGameUi, 4),
      KH_SLOT(IUiService, HasOpenBox, 5),
      KH_SLOT(IUiService, BeginPick, 7),
      KH_SLOT(IUiService, EndPick, 9),
      KH_SLOT(IUiService, ShowMessageBox, 16),
      KH_SLOT(IMessageBoxCallback, OnAnswer, 0),
      KH_SLOT(IPicker, GetKind, 0),
      KH_SLOT(IPicker, OnPick, 1),
      KH_SLOT(IPicker, Cancel, 2),
      KH_SLOT(IPicker, Release, 3),

      KH_SLOT(IGameData, GetItem, 7),
      KH_SLOT(IGameData, GetProfessionName, 52),
      KH_SLOT(IGameData, GetPositionRule, 53),
      KH_SLOT(IPartyModule, InviteToParty, 9),
      KH_SLOT(ITextService, FilterText, 1),

      KH_SLOT(IKinhall, Release, 0),
      KH_SLOT(IKinhall, ToggleClanWindow, 1),
      KH_SLOT(IKinhall, CreatePart, 2),
      KH_SLOT(IKinhall, DestroyWindows, 3),
      KH_SLOT(IKinhall, GetMemberName, 4),
      KH_SLOT(IKinhall, RequestUnionInfo, 5),
      KH_SLOT(IKinhallPart, GetClanName, 11),
      KH_SLOT(IKinhallPart, GetClanByte, 12),
      KH_SLOT(IKinhallPart, HasClan, 13),
      KH_SLOT(IKinhallPart, HasKey, 14),
      KH_SLOT(IKinhallPart, OnKeyData, 15),
      KH_SLOT(IKinhallPart, IsHostileTo, 16),
      KH_SLOT(IKinhallPart, GetUnionId, 17),
      KH_SLOT(IKinhallPart, GetUnionByte, 18),
      KH_SLOT(IKinhallPart, HoldsCity, 19),
      KH_SLOT(IKinhallPart, GetCamp, 20),

      // Slots 0 and 1: the virtual destructor.
      KH_SLOT(IClanWnd, Create, 2),
      KH_SLOT(IClanWnd, Show, 3),
      KH_SLOT(IClanWnd, OnNotify, 4),
      // Right after XGeneralMainWnd's operations, one after the other.
      KH_SLOT(ClanMainWnd, Open, afterMainWnd),
      KH_SLOT(ClanMainWnd, Close, afterMainWnd + 1),
      KH_SLOT(ClanMainWnd, IsOpen, afterMainWnd + 2),
      KH_SLOT(ClanMainWnd, Reset, afterMainWnd + 3),
      // Right after XWindow's operations, one after the other.
      KH_SLOT(ClanPageBase, GetRelationButton, afterWindow),
      KH_SLOT(ClanPageBase, GetWaitMsg, afterWindow + 1),
      KH_SLOT(ClanPageBase, SetWaitMsg, afterWindow + 2),
      KH_SLOT(ClanPageBase, OnPageShow, afterWindow + 3),
      KH_SLOT(ClanPageBase, OnPageHide, afterWindow + 4),
  };
  for (const SlotCase& c : cases) EXPECT_EQ(c.slot, c.expected) << c.operation;
}

#undef KH_SLOT

// A part's own interface continues the part table: the inherited operations keep their slots
// when reached through the derived interface.
TEST(HostSlots, DerivedPartInterfacesKeepThePartSlots) {
  EXPECT_EQ(SlotOf(&IKinhallPart::Release), 1);
  EXPECT_EQ(SlotOf(&IKinhallPart::OnDetach), 10);
  EXPECT_EQ(SlotOf(&IClanStatePart::GetPartId), 2);
}

// The reading of member pointers itself: a non-virtual member is told apart.
struct SlotProbe {
  virtual ~SlotProbe() = default;  // two slots with this ABI
  virtual int First() { return 1; }
  int NotVirtual() { return 0; }
};

TEST(HostSlots, ReadingOfMemberPointersIsSound) {
  EXPECT_EQ(SlotOf(&SlotProbe::First), 2);
  EXPECT_EQ(SlotOf(&SlotProbe::NotVirtual), -1);
}

}  // namespace
