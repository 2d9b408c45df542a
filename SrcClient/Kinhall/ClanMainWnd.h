// ClanMainWnd: the base of every top-level clan window (the panels, the dialogs).
//
// Open shows the window, Close hides it, IsOpen is its visibility, Reset does nothing; windows
// override them. While a confirmation box asked for the window is open (confirmPending), the
// window takes no mouse hits and Escape does not close it; showing it again clears the flag.
#pragma once

#include "SrcClient/Kinhall/IClanWnd.h"
#include "host/trellis/XMainWnd.h"

// A hook the game client may call on clan windows; the module itself never does.
class IClanWndHook {
 public:
  virtual int OnHook(int a, int b, int c) = 0;

 protected:
  ~IClanWndHook() = default;
};

class ClanMainWnd : public XGeneralMainWnd, public IClanWndHook, public IClanWnd {
 public:
  ClanMainWnd() = default;
  ~ClanMainWnd() override = default;

  virtual int Open();
  virtual int Close();
  virtual int IsOpen();
  virtual void Reset();

  // IClanWnd: showing makes the window visible, brings it to the top, activates it and clears
  // confirmPending; hiding makes it invisible.
  void Show(bool show) override;
  // IClanWndHook
  int OnHook(int a, int b, int c) override;

  // XWindow / XMainWnd
  bool IsTransparent() override { return confirmPending != 0; }
  void OnEscape() override;

  // Nonzero while a confirmation asked on behalf of this window is open (set by ConfirmAction).
  int confirmPending = 0;

 protected:
  // Builds the toolkit window from node under parent with id, or logs
  // "[Kinhall] Create <className> Failed!" and answers false. Children are not built.
  bool BuildWindow(XWindow* parent, IResObject* node, int id, const char* className);
  // Builds the children of node below window as the toolkit's stock windows, depth first; nodes
  // of other types are left out.
  static void BuildStockChildren(XWindow* window, IResObject* node);
  // The plain creation of a clan window: the window and its stock children, hidden, with the
  // controller's request sink. Answers 1, or 0 after the failure line.
  int CreateHidden(XWindow* parent, IResObject* node, int id, const char* className);
};
