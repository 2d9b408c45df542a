// Compiled for the Microsoft ABI with clang's layout dump: makes clang lay out the tables of
// KhProbe<C> for every class C of Slots.inc (the table of C and one entry past its end), which
// vtable-check then compares with the slots.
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

#define KH_JOIN2(a, b) a##b
#define KH_JOIN(a, b) KH_JOIN2(a, b)
// A member pointer to the probe's operation needs its table, so clang lays it out (and dumps it).
#define KH_PROBE_NAME(Class) KH_JOIN(KH_JOIN(khProbe, __LINE__), Class)
#define KH_PROBE(Class)                                              \
  extern decltype(&KhProbe<Class>::KhProbeEnd) KH_PROBE_NAME(Class); \
  decltype(&KhProbe<Class>::KhProbeEnd) KH_PROBE_NAME(Class) = &KhProbe<Class>::KhProbeEnd;
#define KH_SLOT(Class, Operation, slot) KH_PROBE(Class)
#define KH_SLOT_PAST_DESTRUCTOR(Class, Operation, slot) KH_PROBE(Class)
#define KH_SLOT_AFTER(Class, Operation, Base, n) KH_PROBE(Class) KH_PROBE(Base)
#define KH_DESTRUCTOR_SLOT(Class, slot) KH_PROBE(Class)

#include "tests/abi/Slots.inc"
