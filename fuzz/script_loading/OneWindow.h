// One window built beside a running module: a module started from the project's scripts is kept
// from one input to the next, and each input builds the window of one slot, with a window manager
// of its own, from an edited copy of that window's part of the script; the window is opened and
// acted on, and destroyed after the player left the world. Checked: the built window is hidden,
// on the desktop, with its id; afterwards the desktop holds the module's windows alone and the
// host's sinks and subscriptions are as they were. Building one window costs a fraction of a
// whole start, so these are most inputs.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

namespace script_fuzz {

// One window of the module's kind (the slot's class, built by a window manager of its own) from
// the input's edited script: created beside the module's windows, acted on, and destroyed; what
// it took from the desktop and the host goes back with it. (Images and fonts are the whole
// starts' to account for: here the module's own windows load and let go of theirs as the actions
// show and hide them.)
int RunOneWindow(FuzzedDataProvider& fdp);

// The kept module goes: there is one module at a time, and a whole start starts its own. The
// next one-window input starts the kept one again.
void ReleaseStandingModule();

}  // namespace script_fuzz
