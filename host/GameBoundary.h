// What the module assumes about the game client where no header of the game's fixes it, in one
// place, each with its check. An integrator holding the game's headers compares these first.
//
//   IHost's field services  nine pointers right after the table pointer, in the order of IHost
//                           (connection, events, logSink, scriptLoader, resources, player, scene,
//                           ui, gameData): the offsets below, on every target.
//   Unnumbered slots        the message box callback's answer (IMessageBoxCallback slot 0), the
//                           picker's four operations (IPicker 0 to 3), IActorType::GetKind (0)
//                           and IResObject slots 0 to 5: the block "Slots we chose" of
//                           tests/abi/Slots.inc, checked against clang's Microsoft-ABI layouts by
//                           the Windows build (target vtable-check).
//   Toolkit classes         the module derives from XWindow, XGeneralMainWnd and XButton; its own
//                           members and virtual operations start where the toolkit's end, so the
//                           game's classes must have the sizes and table lengths below (32-bit
//                           Microsoft ABI). Checked here for our toolkit (sizes) and by
//                           scripts/toolkit-layout.sh (sizes and table lengths), which also
//                           compares the game's own headers with these numbers:
//                             scripts/toolkit-layout.sh <the game's toolkit headers...>
//   Bedrock.dll             SysLogSave(const char*), a C function (cdecl) imported by its
//                           undecorated name; scripts/windows-test.sh checks the import.
//   The export              getKinhallInstance, C name, cdecl: the only name in Kinhall.dll's
//                           export table, undecorated (scripts/windows-test.sh).
#pragma once

#include <cstddef>
#include <type_traits>

#include "host/Bedrock.h"
#include "host/IHost.h"
#include "host/IKinhall.h"
#include "host/trellis/XButton.h"
#include "host/trellis/XMainWnd.h"
#include "host/trellis/XWindow.h"

namespace game_boundary {

// Field k of IHost sits k + 1 pointers into the object: the table pointer comes first.
constexpr std::size_t FieldOffset(int k) { return static_cast<std::size_t>(k + 1) * sizeof(void*); }

// The toolkit classes the module derives from, as the game's 32-bit build lays them out.
constexpr std::size_t kXWindowSize = 120;
constexpr int kXWindowTableEntries = 20;
constexpr std::size_t kXGeneralMainWndSize = 124;
constexpr int kXGeneralMainWndTableEntries = 21;
constexpr std::size_t kXButtonSize = 236;
constexpr int kXButtonTableEntries = 20;

}  // namespace game_boundary

// offsetof on a class with virtual operations: both ABIs put the single table pointer first and
// lay the fields out after it, which is exactly what is asserted.
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#endif
static_assert(offsetof(IHost, connection) == game_boundary::FieldOffset(0), "IHost field order");
static_assert(offsetof(IHost, events) == game_boundary::FieldOffset(1), "IHost field order");
static_assert(offsetof(IHost, logSink) == game_boundary::FieldOffset(2), "IHost field order");
static_assert(offsetof(IHost, scriptLoader) == game_boundary::FieldOffset(3), "IHost field order");
static_assert(offsetof(IHost, resources) == game_boundary::FieldOffset(4), "IHost field order");
static_assert(offsetof(IHost, player) == game_boundary::FieldOffset(5), "IHost field order");
static_assert(offsetof(IHost, scene) == game_boundary::FieldOffset(6), "IHost field order");
static_assert(offsetof(IHost, ui) == game_boundary::FieldOffset(7), "IHost field order");
static_assert(offsetof(IHost, gameData) == game_boundary::FieldOffset(8), "IHost field order");
static_assert(sizeof(IHost) == game_boundary::FieldOffset(9), "IHost has nine fields");
#if defined(__GNUC__) || defined(__clang__)
#pragma GCC diagnostic pop
#endif

static_assert(std::is_same<decltype(&getKinhallInstance), GetKinhallInstanceFn>::value,
              "the export keeps its declared type and calling convention");
static_assert(std::is_same<decltype(&SysLogSave), SysLogSaveFn>::value,
              "SysLogSave keeps its declared type and calling convention");

// The sizes hold for the 32-bit Microsoft ABI only; other targets lay our toolkit out their way.
#if defined(_MSC_VER) && defined(_M_IX86)
static_assert(sizeof(XWindow) == game_boundary::kXWindowSize, "XWindow's size");
static_assert(sizeof(XGeneralMainWnd) == game_boundary::kXGeneralMainWndSize,
              "XGeneralMainWnd's size");
static_assert(sizeof(XButton) == game_boundary::kXButtonSize, "XButton's size");
#endif
