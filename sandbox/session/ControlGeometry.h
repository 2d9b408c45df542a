// Where the player clicks to reach a row of the member list or an item of an open menu. The host
// knows the module's controls only as toolkit windows, their script nodes and the toolkit's
// XItemGeometry, so the places come from the window tree and the geometry the controls publish.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/Win32.h"
#include "host/trellis/XItemGeometry.h"

class XDesktop;
class XWindow;

namespace sandbox {

// The centre of a row of the member list (control 10205): rows counted from 0 at the top of the
// list as it is scrolled now.
std::optional<POINT> MemberRowPoint(XDesktop* desktop, int row, std::string* why);
// The centre of the row whose name column reads gbkName.
std::optional<POINT> MemberRowPointByName(XDesktop* desktop, const std::string& gbkName,
                                          std::string* why);
// The centre of an item of the menu that is open now.
std::optional<POINT> MenuItemPoint(XDesktop* desktop, int itemId, std::string* why);

// The centre of a body row (kRow, in the list's own order, scrolled into view with the mouse
// wheel when it is not) or of a header cell (kHeaderCell, by column) of any list control.
std::optional<POINT> ListItemPoint(XDesktop* desktop, XWindow* list, XItemKind kind, int index,
                                   std::string* why);

// The control at the end of a path of ids: each a toolkit id, else the id of the script node the
// window was built from, looked up among the descendants of the one before. Null when none is.
XWindow* ResolvePath(XDesktop* desktop, const std::vector<int>& path);
// A path that ResolvePath answers with window: the shortest of its top-level window's id and its
// own, then the ids of every window between; empty when no path of ids reaches it.
std::vector<int> PathTo(XDesktop* desktop, XWindow* window);
// The id a path names a window by: its script node's id, else its toolkit id.
int NameOf(XWindow* window);

// The windows shown on the desktop now, the top-level ones, bottom first, but for one (the game
// world behind the module's windows).
std::vector<XWindow*> ShownTopLevelWindows(XDesktop* desktop, const XWindow* except);

}  // namespace sandbox
