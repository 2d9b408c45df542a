// RadioIconBox: a box showing one icon that can be the selected member of a RadioIconGroup.
//
// A button release on the box selects it (in a group: the group selects it and unselects the
// others) and then raises Clicked, so an owner learns which box the player chose. A selected box
// draws a one-pixel frame in its select colour, inset by 2. A box without an icon is 30 x 30 and
// lets the mouse through to what lies below.
#pragma once

#include <vector>

#include "host/IResObject.h"
#include "host/trellis/XWindow.h"
#include "widgets/NineGridSkin.h"

class RadioIconBox;

// Members are not owned. A box leaves its group when it goes; a group that goes unlinks its boxes.
class RadioIconGroup {
 public:
  RadioIconGroup() = default;
  RadioIconGroup(const RadioIconGroup&) = delete;
  RadioIconGroup& operator=(const RadioIconGroup&) = delete;
  ~RadioIconGroup();

  // box becomes the selection: it gets unselected = 0, every other member 1. Null clears the
  // selection; a box of another group is ignored.
  void Select(RadioIconBox* box);
  RadioIconBox* GetSelected() const { return m_selected; }
  int GetCount() const { return static_cast<int>(m_boxes.size()); }
  RadioIconBox* GetBox(int index) const;  // null outside
  bool Contains(const RadioIconBox* box) const;

 private:
  friend class RadioIconBox;
  void Add(RadioIconBox* box);
  void Remove(RadioIconBox* box);

  std::vector<RadioIconBox*> m_boxes;
  RadioIconBox* m_selected = nullptr;
};

class RadioIconBox : public XWindow {
 public:
  explicit RadioIconBox(XWindow* parent);
  ~RadioIconBox() override;

  // ---- the box's own operations, in this slot order after XWindow's ----
  virtual bool InitParamList(long* values, int count);
  // "SelectColor" when present. False for a null node.
  virtual bool LoadProperty(IResObject* res);

  // Stores the icon (not owned) and resizes the box around its centre to (icon width + 6) x
  // (icon height + 6), or 30 x 30 without an icon.
  void SetIcon(IBitmap* icon);
  IBitmap* GetIcon() const { return m_icon; }
  // Leaves the old group and joins the new one (null = none).
  void SetGroup(RadioIconGroup* group);
  RadioIconGroup* GetGroup() const { return m_group; }
  // Without a group stores the value; in a group only 0 acts (the group selects this box).
  void SetSelected(bool unselected);
  // Stores the value without redrawing.
  void SetState(int unselected) { m_unselected = unselected; }
  int GetState() const { return m_unselected; }
  bool IsSelected() const { return m_unselected == 0; }
  WPixel GetSelectColor() const { return m_selectColor; }
  const NineGridSkin& GetSkin() const { return m_skin; }

  // Raised after a button release has selected the box.
  Signal0 Clicked;

  // ---- XWindow ----
  bool IsTransparent() override;
  void OnMouseUp(int button, unsigned flags, POINT pt) override;
  void OnMouseEnter() override;
  void OnMouseExit() override;
  void OnEraseBkgnd(IEasel* easel, const RECT* rect) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  friend class RadioIconGroup;
  void SetStateAndRedraw(int unselected);

  int m_unselected = 1;  // 0 = selected
  WPixel m_selectColor{200, 200, 20};
  IBitmap* m_icon = nullptr;
  RadioIconGroup* m_group = nullptr;
  NineGridSkin m_skin;
};
