// XCheckBox: a box and a caption; a left click (press and release inside) toggles the check and
// raises StateChanged(new check).
#pragma once

#include <string>

#include "host/trellis/XWindow.h"

class TRELLIS_API XCheckBox : public XWindow {
 public:
  explicit XCheckBox(XWindow* parent = nullptr);
  ~XCheckBox() override;

  int GetWindowType() const override { return kWindowTypeCheckBox; }

  // 0 unchecked, 1 checked; any non-zero value counts as 1. Raises StateChanged on a change.
  void SetCheck(int check);
  int GetCheck() const { return m_check; }

  // Images for the two states ("checkimg", "uncheckimg"); without them a box is drawn.
  void SetCheckBitmaps(IBitmap* unchecked, IBitmap* checked);

  Signal1 StateChanged;

  void LoadAllImage() override;
  void LoadStockProperty(IResObject* node) override;
  void OnMouseDown(int button, unsigned flags, POINT pt) override;
  void OnMouseUp(int button, unsigned flags, POINT pt) override;
  void OnMouseEnter() override;
  void OnMouseExit() override;
  void OnKeyDown(unsigned key, unsigned flags) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  int m_check = 0;
  bool m_pressed = false;
  IBitmap* m_images[2] = {};  // unchecked, checked; not owned unless loaded from the paths
  bool m_ownImages = false;
  std::string m_imagePaths[2];
};
