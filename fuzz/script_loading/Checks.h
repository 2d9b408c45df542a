// What the script target verifies, and how a broken expectation stops it (Require): the desktop's
// tree and what the desktop holds on to, a started module's windows and icon table, and the font
// uses a whole start takes and must give back. The runs call these after building and releasing,
// and RunActions after every action.
#pragma once

#include <utility>
#include <vector>

#include "SrcClient/Kinhall/module/Kinhall.h"
#include "fuzz/FuzzHarness.h"
#include "host/HostScripts.h"
#include "host/trellis/Drawing.h"
#include "host/trellis/XDesktop.h"
#include "sandbox/host/SandboxHost.h"

namespace script_fuzz {

// A broken expectation: says which one, then stops as a crash would.
[[noreturn]] void Fail(const char* file, int line, const char* condition);
#define Require(condition) \
  ((condition) ? (void)0 : ::script_fuzz::Fail(__FILE_NAME__, __LINE__, #condition))

// The tree below window is consistent, and no deeper than the script could make it.
void CheckTree(XWindow* window, int depth);

// Whether the window is none, the desktop or in the desktop's tree.
bool InTree(XDesktop* desktop, const XWindow* window);

// What the desktop holds on to lies in its tree.
void CheckHeldWindows(XDesktop* desktop);

// ... and the tree itself is consistent.
void CheckDesktop(XDesktop* desktop);

// The icon table is the one node 100 of the icon script names: large icons of the ids that
// exist (the host's icons are the shared ones, ascending by id), in id order, until the table
// holds 32768 or 8 x 32768 ids were walked (which the log says); small ones paired by position.
void CheckIcons(Kinhall& module, sandbox::SandboxHost& host, const fuzzing::SharedClanIcons& icons,
                IScript* iconScript);

// A started module has its fifteen windows: each slot's node is in the window script, and the
// slot's window is on the desktop with its id, hidden.
void CheckStarted(Kinhall& module, XDesktop* desktop, IScript* windowScript);

// The font uses of every font the scripts may make, so that the release can be checked against
// them: fontsize, textFontSize and titleFontSize (clamped as the toolkit clamps) and the default
// size, each regular and bold.
std::vector<std::pair<ITTFont*, int>> FontUses(IScript* windowScript);

}  // namespace script_fuzz
