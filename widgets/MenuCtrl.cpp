/*
 * Builds a pop-up menu from script nodes, shows it at a point, and turns presses into item ids.
 * LoadProperty fixes the items and the sizes, which Popup then uses to place the window.
 * GetItemRect is the one source of row geometry: hit testing, drawing and the XItemGeometry
 * queries go through it, so they agree on where a row is. m_hoverIndex is shared by Popup,
 * SetHoverById and mouse moves, and it may name no item, so its readers check it. Linked menus
 * hold plain pointers in both directions, which must be changed together.
 */
#include "widgets/MenuCtrl.h"

#include <algorithm>
#include <limits>

#include "host/trellis/CTrellisHelper.h"
#include "widgets/ScriptProps.h"
#include "widgets/WidgetMetrics.h"

using widgetmetrics::FontHeightOf;
using widgetmetrics::Inside;

namespace {

// The hovered item's text: per 5-6-5 field (255 - field) >> 1, cut to the field's width.
WPixel HoverTextColor(WPixel color) {
  // The mask keeps the low bits, so the result always falls in the upper half of the field: a red
  // of 0 gives 127 & 31 = 31, and a red of 31 gives 112 & 31 = 16.
  const int red = ((255 - color.Red5()) >> 1) & 0x1F;
  const int green = ((255 - color.Green6()) >> 1) & 0x3F;
  const int blue = ((255 - color.Blue5()) >> 1) & 0x1F;
  return WPixel(static_cast<uint16_t>((red << 11) | (green << 5) | blue));
}

}  // namespace

MenuCtrl::MenuCtrl(XWindow* parent) : XWindow(parent) {
  // The font height is read once here; LoadProperty and OnDraw keep using this value even if the
  // window's font changes later.
  m_fontHeight = FontHeightOf(this);
  m_itemHeight = m_fontHeight;
}

MenuCtrl::~MenuCtrl() {
  // Menus point at each other without owning: unlink both ways so nothing dangles.
  if (m_parentMenu != nullptr) m_parentMenu->RemoveChildMenu(this);
  for (MenuCtrl* child : m_childMenus) {
    if (child->m_parentMenu == this) child->m_parentMenu = nullptr;
  }
}

bool MenuCtrl::InitParamList(long* values, int count) { return m_skin.Init(this, values, count); }

bool MenuCtrl::LoadProperty(IResObject* res) {
  if (res == nullptr) return false;
  m_menuWidth = ReadSizeProperty(res, "menuwidth", 50);
  const int itemHeight = ReadSizeProperty(res, "itemheight", 0);
  m_itemHeight = itemHeight > 0 ? itemHeight : m_fontHeight;
  ReadColorProperty(res, "disablecolor", &m_disableColor);
  ReadColorProperty(res, "MenuBarColor", &m_menuBarColor);

  m_items.clear();
  // The 4 extra pixels are 2 above the first row and 2 below the last: three children of 20 pixels
  // make a height of 64.
  const int count = res->GetChildCount();
  // Every child index adds a row of height, also one whose node is missing.
  m_menuHeight = ClampScriptSize(static_cast<long long>(std::max(count, 0)) * m_itemHeight + 4);
  for (int i = 0; i < count; ++i) {
    IResObject* child = res->GetChild(i);
    // A missing node adds no item, so the later items move up a row and the spare height stays
    // empty at the bottom.
    if (child == nullptr) continue;
    MenuItem item;
    item.id = child->GetID();
    item.caption = ReadStringProperty(child, "caption");
    m_items.push_back(std::move(item));
  }
  SetVisible(false);
  return true;
}

int MenuCtrl::GetItemCount() const { return static_cast<int>(m_items.size()); }

const MenuItem* MenuCtrl::GetItem(int index) const {
  return index >= 0 && index < GetItemCount() ? &m_items[index] : nullptr;
}

// The result points into the item's own string, so it must not be kept across a LoadProperty,
// which rebuilds the items.
const char* MenuCtrl::GetItemCaption(int id) const {
  for (const MenuItem& item : m_items) {
    if (item.id == id) return item.caption.c_str();
  }
  return nullptr;
}

int MenuCtrl::GetItemEnabled(int id) const {
  for (const MenuItem& item : m_items) {
    if (item.id == id) return item.enabled;
  }
  return 0;
}

// With duplicate ids only the first item changes. The value is stored as given, and anything but 0
// counts as enabled when drawing and hit testing.
void MenuCtrl::SetItemEnabled(int id, int enabled) {
  for (MenuItem& item : m_items) {
    if (item.id == id) {
      if (item.enabled != enabled) InvalidRect();
      item.enabled = enabled;
      return;
    }
  }
}

void MenuCtrl::Popup(POINT* pt) {
  if (pt == nullptr) return;
  // Item 0 is taken even when it is disabled or absent; OnDraw paints no bar for it then.
  m_hoverIndex = 0;
  SetFocus();
  // The point may lie anywhere: the edges stay within the script coordinate range.
  const auto edge = [](long long v) {
    return static_cast<LONG>(std::clamp<long long>(v, -kMaxScriptCoordinate, kMaxScriptCoordinate));
  };
  const long long left = static_cast<long long>(pt->x) + 30;
  const long long top = pt->y;
  const RECT rc{edge(left), edge(top), edge(left + m_menuWidth), edge(top + m_menuHeight)};
  SetWindowPos(&rc);
  BringToTopLevel();
  SetVisible(true);
  SetCapture();
  // OnKillFocus hides a menu that loses the focus, so the parent is shown again after this menu
  // has taken it.
  if (m_parentMenu != nullptr) m_parentMenu->SetVisible(true);
  InvalidRect();
}

bool MenuCtrl::GetItemRect(int index, RECT* rect) const {
  if (rect == nullptr || index < 0 || index >= GetItemCount()) return false;
  const RECT& rc = GetWindowRect();
  // The sum is made in 64 bits because a large index times the row height could overflow an int.
  // With the window's top at 100 and rows of 20, item 3 starts at 162.
  const long long top =
      static_cast<long long>(rc.top) + 2 + static_cast<long long>(index) * m_itemHeight;
  if (top >= rc.bottom) return false;
  const long long bottom =
      std::min<long long>(top + m_itemHeight, std::numeric_limits<LONG>::max());
  *rect = RECT{rc.left + 2, static_cast<LONG>(top), rc.right - 2, static_cast<LONG>(bottom)};
  return true;
}

int MenuCtrl::HitTestItem(POINT* pt) const {
  if (pt == nullptr || m_itemHeight <= 0) return -1;
  // Only y is looked at, so callers that care about x test Contains first. With the top at 100 and
  // rows of 20, a y of 145 gives offset 43 and item 2.
  const long long offset = static_cast<long long>(pt->y) - GetWindowRect().top - 2;
  // Negative offsets are refused before dividing, since -1 / 20 rounds to 0 and would pick the
  // first item.
  if (offset < 0 || offset / m_itemHeight >= GetItemCount()) return -1;
  const int index = static_cast<int>(offset / m_itemHeight);
  RECT row;
  if (!GetItemRect(index, &row) || m_items[index].enabled == 0) return -1;
  return index;
}

void MenuCtrl::SetHoverById(int id) {
  for (int i = GetItemCount() - 1; i >= 0; --i) {
    if (m_items[i].id == id) {
      if (m_hoverIndex != i) InvalidRect();
      m_hoverIndex = i;
      return;
    }
  }
}

void MenuCtrl::AddChildMenu(MenuCtrl* child) {
  if (child == nullptr || child == this) return;
  if (std::find(m_childMenus.begin(), m_childMenus.end(), child) != m_childMenus.end()) return;
  // A menu has one parent at a time. If the old parent kept its pointer, the child's destructor,
  // which unlinks from the current parent only, would leave it dangling.
  if (child->m_parentMenu != nullptr) child->m_parentMenu->RemoveChildMenu(child);
  m_childMenus.push_back(child);
  child->m_parentMenu = this;
}

// Clears this menu's side of the link only; the child's m_parentMenu is left for the caller to
// deal with.
void MenuCtrl::RemoveChildMenu(MenuCtrl* child) {
  m_childMenus.erase(std::remove(m_childMenus.begin(), m_childMenus.end(), child),
                     m_childMenus.end());
}

// ---- hiding ----

void MenuCtrl::HideSelf() {
  ReleaseCapture();
  SetVisible(false);
}

void MenuCtrl::HideChildren() {
  for (MenuCtrl* child : m_childMenus) {
    child->HideSelf();
    child->HideChildren();
  }
}

// Reaches one level up but all levels down: a grandparent menu is not touched, while HideChildren
// recurses through the sub-menus.
void MenuCtrl::HideAll() {
  HideSelf();
  if (m_parentMenu != nullptr) m_parentMenu->HideSelf();
  HideChildren();
}

// ---- input ----

bool MenuCtrl::Contains(POINT pt) const { return Inside(GetWindowRect(), pt); }

XWindow* MenuCtrl::WindowBelow(POINT pt) const {
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  if (desktop == nullptr) return nullptr;
  XWindow* below = desktop->GetWindowFromPoint(pt);
  // Refusing this menu itself keeps the mouse handlers from forwarding an event back to themselves
  // without end.
  if (below == nullptr || below == this || !below->IsEffectivelyEnabled()) return nullptr;
  return below;
}

void MenuCtrl::OnMouseDown(int button, unsigned flags, POINT pt) {
  const bool inside = Contains(pt);
  // The item is settled before hiding, and ItemSelected is raised last, so a handler that pops up
  // a menu does not have it hidden again by this press. A press on a disabled row just closes the
  // menu.
  const int index = inside ? HitTestItem(&pt) : -1;
  HideAll();
  if (!inside) {
    // The press was meant for what lies below the menu.
    if (XWindow* below = WindowBelow(pt)) below->OnMouseDown(button, flags, pt);
    return;
  }
  if (index >= 0) ItemSelected(static_cast<uint32_t>(m_items[index].id));
}

void MenuCtrl::OnMouseMove(int button, unsigned flags, POINT pt) {
  if (!Contains(pt)) {
    if (XWindow* below = WindowBelow(pt)) below->OnMouseMove(button, flags, pt);
    return;
  }
  // Over a disabled row or the border the index is -1, which removes the highlight.
  const int index = HitTestItem(&pt);
  if (index != m_hoverIndex) {
    m_hoverIndex = index;
    InvalidRect();
  }
}

void MenuCtrl::OnKeyDown(unsigned, unsigned) { HideSelf(); }

void MenuCtrl::OnKillFocus() {
  HideSelf();
  XWindow::OnKillFocus();
}

void MenuCtrl::OnMouseEnter() {
  SetCursor(kCursorNormal);
  XWindow::OnMouseEnter();
}

// ---- drawing ----

void MenuCtrl::OnEraseBkgnd(IEasel* easel, const RECT* rect) {
  // The skin also answers true when it has a bitmap but shows nothing, so the plain background is
  // drawn only when there is no bitmap to use.
  if (!m_skin.Draw(this, easel)) XWindow::OnEraseBkgnd(easel, rect);
}

void MenuCtrl::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  if (easel == nullptr || m_items.empty()) return;
  ITTFont* font = GetFont();
  RECT row;
  // GetItemRect ends the loop, either after the last item or at the first row that starts at or
  // below the window's bottom.
  for (int i = 0; GetItemRect(i, &row); ++i) {
    const MenuItem& item = m_items[i];
    const int top = row.top;
    WPixel color = item.enabled != 0 ? GetForeColor() : m_disableColor;
    if (i == m_hoverIndex && item.enabled != 0) {
      easel->FillRect(&row, m_menuBarColor);
      color = HoverTextColor(color);
    }
    // The caption is centred by height: a row of 24 with a font of 14 starts the text 5 pixels
    // down.
    easel->DrawString(font, row.left + 10, top + (m_itemHeight - m_fontHeight) / 2,
                      item.caption.c_str(), color, &row);
  }
}

// ---- XItemGeometry ----

int MenuCtrl::GetItemCountOf(XItemKind kind) const {
  return kind == XItemKind::kMenuItem ? GetItemCount() : 0;
}

// Rows run from item 0 without scrolling, so the first index that GetItemRect refuses is also the
// number shown.
void MenuCtrl::GetShownItems(XItemKind kind, int* first, int* count) const {
  int shown = 0;
  RECT row;
  if (kind == XItemKind::kMenuItem) {
    while (GetItemRect(shown, &row)) ++shown;
  }
  if (first != nullptr) *first = 0;
  if (count != nullptr) *count = shown;
}

bool MenuCtrl::GetItemPlace(XItemKind kind, int index, int, RECT* rect) const {
  return kind == XItemKind::kMenuItem && GetItemRect(index, rect);
}

const char* MenuCtrl::GetItemLabel(XItemKind kind, int index, int) const {
  const MenuItem* item = kind == XItemKind::kMenuItem ? GetItem(index) : nullptr;
  return item != nullptr ? item->caption.c_str() : nullptr;
}

int MenuCtrl::GetItemKey(XItemKind kind, int index) const {
  const MenuItem* item = kind == XItemKind::kMenuItem ? GetItem(index) : nullptr;
  return item != nullptr ? item->id : -1;
}

int MenuCtrl::GetSelectedItem(XItemKind kind) const {
  // The lookup turns a hover index that matches no item, such as the 0 set by Popup on an empty
  // menu, into -1.
  if (kind != XItemKind::kMenuItem || GetItem(m_hoverIndex) == nullptr) return -1;
  return m_hoverIndex;
}
