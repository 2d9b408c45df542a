// A whole start of the module from an input's scripts: the scripts given to the host's loader,
// the module started as the game starts it, acted on, and released, with the checks on the way
// (a start that fails says so in the log; a started module has its windows and icon table; after
// the release nothing of the module is left). Now and then the first start meets a host without
// its message service, or fails over its scripts, and the export is called again. The simulated
// server (a copy of the small world) joins a module that started.
#pragma once

#include <cstddef>
#include <cstdint>

namespace script_fuzz {

// The module started from the input's scripts, acted on, and released.
int RunWholeStart(const uint8_t* data, size_t size);

}  // namespace script_fuzz
