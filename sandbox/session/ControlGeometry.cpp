// The list and the menu are the module's own controls: their rows and items are drawn, not
// windows. The host reaches them as the player does, by their place on the screen. The places
// come from the toolkit's XItemGeometry, which the controls implement with the same layout they
// draw and hit-test with; the host never needs the module's classes (they live in the loaded
// module, which keeps their type information to itself).
#include "sandbox/session/ControlGeometry.h"

#include <cctype>

#include "host/IResObject.h"
#include "host/trellis/XDesktop.h"
#include "host/trellis/XItemGeometry.h"

namespace sandbox {

namespace {

constexpr int kMemberListId = 10205;
constexpr int kMaxWheelNotches = 20000;

POINT Centre(const RECT& rc) { return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}; }

// The control keyword of a script node: its "type", else its name; lower case.
std::string Keyword(IResObject* node) {
  if (!node) return {};
  const char* type = node->GetPropertyString("type");
  std::string keyword = type && *type ? type : node->GetName();
  for (char& c : keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return keyword;
}

// The member list and its geometry, when it is shown.
XItemGeometry* FindMemberList(XDesktop* desktop, XWindow** window, std::string* why) {
  *window = desktop ? desktop->FindWindowByID(kMemberListId) : nullptr;
  if (!*window) {
    *why = "there is no member list (control 10205)";
    return nullptr;
  }
  XItemGeometry* list = dynamic_cast<XItemGeometry*>(*window);
  if (!list || Keyword((*window)->GetResObject()) != "listctrl") {
    *why = "control 10205 is not a list control";
    return nullptr;
  }
  if (!(*window)->IsShown()) {
    *why = "the member list is hidden";
    return nullptr;
  }
  return list;
}

int FirstShownRow(const XItemGeometry* list, int* count) {
  int first = 0;
  list->GetShownItems(XItemKind::kRow, &first, count);
  return first;
}

// Scrolls with the mouse wheel over the list until the row is in view.
bool ScrollIntoView(XDesktop* desktop, XWindow* window, const XItemGeometry* list, int row) {
  const POINT over = Centre(window->GetWindowRect());
  for (int i = 0; i < kMaxWheelNotches; ++i) {
    int count = 0;
    const int first = FirstShownRow(list, &count);
    if (row >= first && row < first + count) return true;
    desktop->FeedMouseWheel(row < first ? 1 : -1, over);
    if (FirstShownRow(list, &count) == first) return false;  // it does not move any further
  }
  return false;
}

std::optional<POINT> ItemPoint(XDesktop* desktop, XWindow* window, const XItemGeometry* list,
                               XItemKind kind, int index, const std::string& name,
                               std::string* why) {
  const bool row = kind == XItemKind::kRow;
  const int count = list->GetItemCountOf(row ? XItemKind::kRow : XItemKind::kCell);
  const char* what = row ? "row" : "column";
  if (index < 0 || index >= count) {
    *why = name + " has " + std::to_string(count) + " " + what + "s; there is no " + what + " " +
           std::to_string(index);
    return std::nullopt;
  }
  if (row && !ScrollIntoView(desktop, window, list, index)) {
    *why = "row " + std::to_string(index) + " of " + name + " cannot be scrolled into view";
    return std::nullopt;
  }
  RECT place;
  if (!list->GetItemPlace(kind, index, -1, &place)) {
    *why = std::string(what) + " " + std::to_string(index) + " of " + name + " is not drawn";
    return std::nullopt;
  }
  return Centre(place);
}

std::optional<POINT> RowPoint(XDesktop* desktop, XWindow* window, const XItemGeometry* list,
                              int row, std::string* why) {
  return ItemPoint(desktop, window, list, XItemKind::kRow, row, "the member list", why);
}

// The first descendant, depth-first, built from the script node with that id.
XWindow* FindByNodeId(XWindow* root, int id) {
  for (int i = 0; i < root->GetChildCount(); ++i) {
    XWindow* child = root->GetChild(i);
    IResObject* node = child ? child->GetResObject() : nullptr;
    if (node && node->GetID() == id) return child;
    if (XWindow* found = child ? FindByNodeId(child, id) : nullptr) return found;
  }
  return nullptr;
}

// The shown menu with an item of that id (topmost first), and the item's index.
XItemGeometry* FindMenuWithItem(XWindow* window, int itemId, int* index) {
  if (!window || !window->IsVisible()) return nullptr;
  for (int i = window->GetChildCount() - 1; i >= 0; --i) {  // topmost first
    if (XItemGeometry* found = FindMenuWithItem(window->GetChild(i), itemId, index)) return found;
  }
  XItemGeometry* menu = dynamic_cast<XItemGeometry*>(window);
  if (!menu) return nullptr;
  for (int i = 0; i < menu->GetItemCountOf(XItemKind::kMenuItem); ++i) {
    if (menu->GetItemKey(XItemKind::kMenuItem, i) == itemId) {
      *index = i;
      return menu;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<POINT> MemberRowPoint(XDesktop* desktop, int row, std::string* why) {
  XWindow* window = nullptr;
  XItemGeometry* list = FindMemberList(desktop, &window, why);
  if (!list) return std::nullopt;
  return RowPoint(desktop, window, list, row, why);
}

std::optional<POINT> MemberRowPointByName(XDesktop* desktop, const std::string& gbkName,
                                          std::string* why) {
  XWindow* window = nullptr;
  XItemGeometry* list = FindMemberList(desktop, &window, why);
  if (!list) return std::nullopt;
  for (int row = 0; row < list->GetItemCountOf(XItemKind::kRow); ++row) {
    // Column -1: the key column, the member's name.
    const char* name = list->GetItemLabel(XItemKind::kRow, row, -1);
    if (name && gbkName == name) return RowPoint(desktop, window, list, row, why);
  }
  *why = "no row of the member list shows that name";
  return std::nullopt;
}

std::optional<POINT> MenuItemPoint(XDesktop* desktop, int itemId, std::string* why) {
  int index = -1;
  XItemGeometry* menu = desktop ? FindMenuWithItem(desktop, itemId, &index) : nullptr;
  RECT place;
  if (!menu || !menu->GetItemPlace(XItemKind::kMenuItem, index, -1, &place)) {
    *why = "no open menu has item " + std::to_string(itemId);
    return std::nullopt;
  }
  return Centre(place);
}

std::optional<POINT> ListItemPoint(XDesktop* desktop, XWindow* list, XItemKind kind, int index,
                                   std::string* why) {
  const XItemGeometry* geometry = list ? dynamic_cast<const XItemGeometry*>(list) : nullptr;
  if (!desktop || !geometry || geometry->GetItemCountOf(XItemKind::kCell) == 0) {
    *why = "it is not a list with cells";
    return std::nullopt;
  }
  if (!list->IsShown()) {
    *why = "the list is hidden";
    return std::nullopt;
  }
  return ItemPoint(desktop, list, geometry, kind, index, "the list", why);
}

XWindow* ResolvePath(XDesktop* desktop, const std::vector<int>& path) {
  XWindow* window = desktop;
  for (int id : path) {
    if (!window) return nullptr;
    // A toolkit id first; else the id of the script node the window was built from, so that the
    // panel is 10000 as in the window script (its toolkit id is 186).
    XWindow* found = window->FindWindowByID(id);
    window = found ? found : FindByNodeId(window, id);
  }
  return window;
}

int NameOf(XWindow* window) {
  IResObject* node = window ? window->GetResObject() : nullptr;
  return node ? node->GetID() : window ? window->GetID() : 0;
}

std::vector<int> PathTo(XDesktop* desktop, XWindow* window) {
  if (!desktop || !window || window == desktop) return {};
  std::vector<XWindow*> chain;  // the window, its parents up to the top-level one
  for (XWindow* w = window; w && w != desktop; w = w->GetParent()) chain.push_back(w);
  if (chain.back()->GetParent() != desktop) return {};
  // The short form reads best: the top-level window and the control.
  std::vector<int> path{NameOf(chain.back())};
  if (chain.size() > 1) path.push_back(NameOf(window));
  if (ResolvePath(desktop, path) == window) return path;
  path.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path.push_back(NameOf(*it));
  if (ResolvePath(desktop, path) == window) return path;
  // Ids the module gave twice among one window's descendants: the toolkit ids, level by level.
  path.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) path.push_back((*it)->GetID());
  if (ResolvePath(desktop, path) == window) return path;
  return {};
}

std::vector<XWindow*> ShownTopLevelWindows(XDesktop* desktop, const XWindow* except) {
  std::vector<XWindow*> shown;
  if (!desktop) return shown;
  for (int i = 0; i < desktop->GetChildCount(); ++i) {
    XWindow* child = desktop->GetChild(i);
    if (child && child != except && child->IsShown()) shown.push_back(child);
  }
  return shown;
}

}  // namespace sandbox
