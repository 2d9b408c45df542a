// Top-level windows: children of the desktop that answer Escape.
#pragma once

#include "host/trellis/XWindow.h"

// A main window. Escape pressed while the focus is inside it (or, with no focus, while it is the
// topmost visible main window) reaches OnEscape; the default hides the window.
class TRELLIS_API XMainWnd : public XWindow {
 public:
  explicit XMainWnd(XWindow* parent = nullptr);

  int GetWindowType() const override { return kWindowTypeMain; }
  void OnKeyDown(unsigned key, unsigned flags) override;
  virtual void OnEscape();
};

// The main window with a frame: the caption is drawn centred in a title strip of
// GetTitleHeight() pixels at the top ("titleheight", default 0 = no strip; cut to
// 0 .. kMaxScriptCoordinate as script rectangles are), in the fore colour. Every clan window
// derives from it.
class TRELLIS_API XGeneralMainWnd : public XMainWnd {
 public:
  explicit XGeneralMainWnd(XWindow* parent = nullptr);

  int GetWindowType() const override { return kWindowTypeGeneralMain; }
  void LoadStockProperty(IResObject* node) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

  void SetTitleHeight(int height) {
    m_titleHeight = height < 0 ? 0 : height > kMaxScriptCoordinate ? kMaxScriptCoordinate : height;
  }
  int GetTitleHeight() const { return m_titleHeight; }

 private:
  int m_titleHeight = 0;
};
