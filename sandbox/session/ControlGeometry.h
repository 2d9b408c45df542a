// Where the player clicks to reach a row of the member list or an item of an open menu. The host
// knows the module's controls only as toolkit windows, their script nodes and the toolkit's
// XItemGeometry, so the places come from the window tree and the geometry the controls publish.
#pragma once

#include <optional>
#include <string>

#include "host/Win32.h"

class XDesktop;

namespace sandbox {

// The centre of a row of the member list (control 10205): rows counted from 0 at the top of the
// list as it is scrolled now.
std::optional<POINT> MemberRowPoint(XDesktop* desktop, int row, std::string* why);
// The centre of the row whose name column reads gbkName.
std::optional<POINT> MemberRowPointByName(XDesktop* desktop, const std::string& gbkName,
                                          std::string* why);
// The centre of an item of the menu that is open now.
std::optional<POINT> MenuItemPoint(XDesktop* desktop, int itemId, std::string* why);

}  // namespace sandbox
