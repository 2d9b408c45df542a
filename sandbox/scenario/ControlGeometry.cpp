// The list and the menu are the module's own controls: their rows and items are drawn, not
// windows. The host reaches them as the player does, by their place on the screen; the places
// follow from the controls' geometry, read through their virtual operations (the controls live in
// the loaded module) and their script nodes.
#include "sandbox/scenario/ControlGeometry.h"

#include <cctype>
#include <cstring>

#include "host/IResObject.h"
#include "host/trellis/XDesktop.h"
#include "widgets/ListCtrl.h"
#include "widgets/MenuCtrl.h"

// The controls' classes live in the loaded module, which keeps their type information to itself:
// the sanitizer's dynamic type check (vptr) cannot see it from here, so the functions that reach
// the controls are left out of that one check.
#if defined(__GNUC__)
#define KH_REACHES_MODULE_CONTROLS __attribute__((no_sanitize("vptr")))
#else
#define KH_REACHES_MODULE_CONTROLS
#endif

namespace sandbox {

namespace {

constexpr int kMemberListId = 10205;
constexpr int kMaxWheelNotches = 20000;

// The control keyword of a script node: its "type", else its name; lower case.
std::string Keyword(IResObject* node) {
  if (!node) return {};
  const char* type = node->GetPropertyString("type");
  std::string keyword = type && *type ? type : node->GetName();
  for (char& c : keyword) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return keyword;
}

KH_REACHES_MODULE_CONTROLS ListCtrl* FindMemberList(XDesktop* desktop, std::string* why) {
  XWindow* window = desktop ? desktop->FindWindowByID(kMemberListId) : nullptr;
  if (!window) {
    *why = "there is no member list (control 10205)";
    return nullptr;
  }
  if (Keyword(window->GetResObject()) != "listctrl") {
    *why = "control 10205 is not a list control";
    return nullptr;
  }
  if (!window->IsShown()) {
    *why = "the member list is hidden";
    return nullptr;
  }
  return static_cast<ListCtrl*>(window);
}

// Scrolls with the mouse wheel over the list until the row is in view.
KH_REACHES_MODULE_CONTROLS bool ScrollIntoView(XDesktop* desktop, ListCtrl* list, int row) {
  const RECT& r = list->GetWindowRect();
  const POINT over{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  for (int i = 0; i < kMaxWheelNotches; ++i) {
    const int first = list->GetScrollPos();
    const int visible = list->CalcVisibleCount();
    if (row >= first && row < first + visible) return true;
    desktop->FeedMouseWheel(row < first ? 1 : -1, over);
    if (list->GetScrollPos() == first) return false;  // it does not move any further
  }
  return false;
}

KH_REACHES_MODULE_CONTROLS std::optional<POINT> RowPoint(XDesktop* desktop, ListCtrl* list, int row,
                                                         std::string* why) {
  const int count = list->GetItemCount();
  if (row < 0 || row >= count) {
    *why = "the member list has " + std::to_string(count) + " rows; there is no row " +
           std::to_string(row);
    return std::nullopt;
  }
  if (!ScrollIntoView(desktop, list, row)) {
    *why = "row " + std::to_string(row) + " of the member list cannot be scrolled into view";
    return std::nullopt;
  }
  const RECT& r = list->GetWindowRect();
  const int itemHeight = list->GetItemHeight();
  POINT pt{r.left + 12, r.top + list->GetHeaderHeight() +
                            (row - list->GetScrollPos()) * itemHeight + itemHeight / 2};
  if (list->HitTestItem(&pt) != row) {
    *why = "row " + std::to_string(row) + " of the member list is not where the list draws it";
    return std::nullopt;
  }
  return pt;
}

// The shown menu whose script node has an item with that id, and the item's index.
XWindow* FindMenuWithItem(XWindow* window, int itemId, int* index) {
  if (!window || !window->IsVisible()) return nullptr;
  IResObject* node = window->GetResObject();
  if (node && Keyword(node) == "menu") {
    for (int i = 0; i < node->GetChildCount(); ++i) {
      IResObject* item = node->GetChild(i);
      if (item && item->GetID() == itemId) {
        *index = i;
        return window;
      }
    }
  }
  for (int i = window->GetChildCount() - 1; i >= 0; --i) {  // topmost first
    if (XWindow* found = FindMenuWithItem(window->GetChild(i), itemId, index)) return found;
  }
  return nullptr;
}

}  // namespace

KH_REACHES_MODULE_CONTROLS std::optional<POINT> MemberRowPoint(XDesktop* desktop, int row,
                                                               std::string* why) {
  ListCtrl* list = FindMemberList(desktop, why);
  if (!list) return std::nullopt;
  return RowPoint(desktop, list, row, why);
}

KH_REACHES_MODULE_CONTROLS std::optional<POINT> MemberRowPointByName(XDesktop* desktop,
                                                                     const std::string& gbkName,
                                                                     std::string* why) {
  ListCtrl* list = FindMemberList(desktop, why);
  if (!list) return std::nullopt;
  for (int row = 0; row < list->GetItemCount(); ++row) {
    const char* name = list->GetItemText(row, -1);  // -1: the key column, the member's name
    if (name && gbkName == name) return RowPoint(desktop, list, row, why);
  }
  *why = "no row of the member list shows that name";
  return std::nullopt;
}

KH_REACHES_MODULE_CONTROLS std::optional<POINT> MenuItemPoint(XDesktop* desktop, int itemId,
                                                              std::string* why) {
  int index = -1;
  XWindow* window = desktop ? FindMenuWithItem(desktop, itemId, &index) : nullptr;
  if (!window) {
    *why = "no open menu has item " + std::to_string(itemId);
    return std::nullopt;
  }
  MenuCtrl* menu = static_cast<MenuCtrl*>(window);
  const int count = menu->GetItemCount();
  const RECT& r = menu->GetWindowRect();
  if (count <= 0 || index >= count) {
    *why = "the menu with item " + std::to_string(itemId) + " holds no such item";
    return std::nullopt;
  }
  // Items fill the menu below a 2-pixel border: height = count * itemHeight + 4.
  const int itemHeight = (r.bottom - r.top - 4) / count;
  return POINT{r.left + 12 + 8, r.top + 2 + index * itemHeight + itemHeight / 2};
}

}  // namespace sandbox
