// MenuCtrl: a pop-up menu whose items come from the children of its script node.
//
// An owner pops it up at a point; while it is up it holds the mouse capture. Any press hides it
// (with its parent menu and its child menus): a press on an enabled item raises
// ItemSelected(item id), a press outside the menu goes on to the window below the cursor. Moves
// outside also go to the window below; moves inside follow the item under the pointer. A key or the
// loss of the focus hides the menu.
//
// Item i occupies [top + 2 + i * itemHeight, + itemHeight) between left + 2 and right - 2
// (GetItemRect: where it is drawn and where a press picks it); its caption starts at left + 12.
// Script sizes are cut to the toolkit's script coordinate range. Parent and child menus are not
// owned: they point at each other and a menu that goes away unlinks itself.
#pragma once

#include <string>
#include <vector>

#include "host/IResObject.h"
#include "host/trellis/XItemGeometry.h"
#include "host/trellis/XWindow.h"
#include "widgets/NineGridSkin.h"

struct MenuItem {
  int id = -1;
  int enabled = 1;
  std::string caption;
};

class MenuCtrl : public XWindow, public XItemGeometry {
 public:
  explicit MenuCtrl(XWindow* parent);
  ~MenuCtrl() override;

  // ---- the menu's own operations, in this slot order after XWindow's ----
  virtual bool InitParamList(long* values, int count);
  // "menuwidth" (50), "itemheight" (0 = font height), "disablecolor", "MenuBarColor"; one item
  // per child (its id and "caption"). Hides the menu. False for a null node.
  virtual bool LoadProperty(IResObject* res);
  virtual int GetItemCount() const;
  // The first item with that id; null / 0 when there is none.
  virtual const char* GetItemCaption(int id) const;
  virtual int GetItemEnabled(int id) const;
  virtual void SetItemEnabled(int id, int enabled);
  // Shows the menu at (pt.x + 30, pt.y), takes the focus and the capture, highlights item 0 and
  // shows the parent menu too.
  virtual void Popup(POINT* pt);
  // The enabled item whose row (GetItemRect) holds pt's y, or -1.
  virtual int HitTestItem(POINT* pt) const;
  // Highlights the last item with that id (unchanged when none).
  virtual void SetHoverById(int id);
  // Links child as a sub-menu of this one (null, this menu itself and repeats are ignored).
  virtual void AddChildMenu(MenuCtrl* child);

  Signal1 ItemSelected;  // the chosen item's id

  // ---- accessors ----
  int GetHoverIndex() const { return m_hoverIndex; }
  int GetMenuWidth() const { return m_menuWidth; }
  int GetMenuHeight() const { return m_menuHeight; }
  int GetItemHeight() const { return m_itemHeight; }
  WPixel GetDisableColor() const { return m_disableColor; }
  WPixel GetMenuBarColor() const { return m_menuBarColor; }
  MenuCtrl* GetParentMenu() const { return m_parentMenu; }
  const std::vector<MenuCtrl*>& GetChildMenus() const { return m_childMenus; }
  const MenuItem* GetItem(int index) const;  // null outside
  // Where item index is drawn and a press picks it; false for a bad index or an item that
  // starts past the menu's bottom.
  bool GetItemRect(int index, RECT* rect) const;
  const NineGridSkin& GetSkin() const { return m_skin; }
  // Hides this menu, its parent and its children and gives up the capture.
  void HideAll();

  // ---- XItemGeometry: the items (XItemKind::kMenuItem), as GetItemRect places them ----
  int GetItemCountOf(XItemKind kind) const override;
  void GetShownItems(XItemKind kind, int* first, int* count) const override;
  bool GetItemPlace(XItemKind kind, int index, int column, RECT* rect) const override;
  const char* GetItemLabel(XItemKind kind, int index, int column) const override;
  int GetItemKey(XItemKind kind, int index) const override;
  int GetSelectedItem(XItemKind kind) const override;  // the highlighted item (GetHoverIndex)

  // ---- XWindow ----
  void OnMouseDown(int button, unsigned flags, POINT pt) override;
  void OnMouseMove(int button, unsigned flags, POINT pt) override;
  void OnKeyDown(unsigned key, unsigned flags) override;
  void OnKillFocus() override;
  void OnMouseEnter() override;
  void OnEraseBkgnd(IEasel* easel, const RECT* rect) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  void HideSelf();
  void HideChildren();
  void RemoveChildMenu(MenuCtrl* child);
  bool Contains(POINT pt) const;
  // The enabled window below the cursor (this menu is hidden first), or null.
  XWindow* WindowBelow(POINT pt) const;

  NineGridSkin m_skin;
  std::vector<MenuItem> m_items;
  int m_itemHeight = 0;  // pixels, 1 .. kMaxScriptCoordinate
  int m_fontHeight = 0;  // font height at creation
  int m_menuHeight = 4;  // children * itemHeight + 4, at most kMaxScriptCoordinate
  int m_menuWidth = 50;  // 0 .. kMaxScriptCoordinate
  int m_hoverIndex = -1;
  WPixel m_disableColor{200, 200, 200};
  WPixel m_menuBarColor{145, 145, 200};
  MenuCtrl* m_parentMenu = nullptr;
  std::vector<MenuCtrl*> m_childMenus;
};
