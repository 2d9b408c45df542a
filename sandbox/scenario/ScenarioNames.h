// The words of the scenario files that name things of the host: services and keys.
#pragma once

#include <optional>
#include <string>

#include "sandbox/host/SandboxHost.h"

namespace sandbox {

// "messages", "party", "text", "log", "scripts", "resources", "events", "connection", "player",
// "scene", "ui", "gamedata".
std::optional<HostService> HostServiceFromName(const std::string& name);
// Those names, separated by blanks.
std::string HostServiceNames();

// Virtual key codes by name, case-insensitive: Escape, Enter (or Return), Tab, Backspace, Delete,
// Space, Left, Right, Up, Down, Home, End, PageUp, PageDown.
std::optional<unsigned> KeyCodeFromName(const std::string& name);
// Those names (without the second name of Enter), separated by blanks.
std::string KeyNames();
// The first name of a key code; empty for a code without one.
std::string KeyNameOf(unsigned code);

}  // namespace sandbox
