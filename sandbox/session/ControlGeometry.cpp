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

std::optional<POINT> RowPoint(XDesktop* desktop, XWindow* window, const XItemGeometry* list,
                              int row, std::string* why) {
  const int count = list->GetItemCountOf(XItemKind::kRow);
  if (row < 0 || row >= count) {
    *why = "the member list has " + std::to_string(count) + " rows; there is no row " +
           std::to_string(row);
    return std::nullopt;
  }
  if (!ScrollIntoView(desktop, window, list, row)) {
    *why = "row " + std::to_string(row) + " of the member list cannot be scrolled into view";
    return std::nullopt;
  }
  RECT place;
  if (!list->GetItemPlace(XItemKind::kRow, row, -1, &place)) {
    *why = "row " + std::to_string(row) + " of the member list is not drawn";
    return std::nullopt;
  }
  return Centre(place);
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

}  // namespace sandbox
