// What the script target does to the built windows and the module, driven by the input: clicks,
// presses, releases, moves and wheel turns on a shown window, keys, typed bytes, the panel
// toggles, opening a window, answers to message boxes, pushes of the simulated clan server, host
// ticks, renders, leaving the world and destroying the windows (not beside the kept module). The
// desktop's hold on windows is checked after every action.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include "SrcClient/Kinhall/kit/ClanMainWnd.h"
#include "SrcClient/Kinhall/module/Kinhall.h"
#include "fuzz/script_loading/ServerSession.h"
#include "host/trellis/XDesktop.h"

namespace script_fuzz {

// Answers how many actions ran; trace names them on standard error. With a window under test
// (built apart from the module's own), opening a window opens it now and then, and the module's
// windows are not destroyed: the window under test needs the running module's.
int RunActions(Kinhall& module, Session& session, XDesktop* desktop, FuzzedDataProvider& fdp,
               bool trace, ClanMainWnd* underTest = nullptr);

// The player lets go of every mouse button where the cursor is.
void ReleaseButtons(XDesktop* desktop);

}  // namespace script_fuzz
