// ClanMainWnd: the base of every top-level clan window (the panels, the dialogs).
//
// Open shows the window, Close hides it, IsOpen is its visibility, Reset does nothing; windows
// override them. While a confirmation box asked for the window is open (confirmPending), the
// window takes no mouse hits and Escape does not close it; showing it again clears the flag.
#pragma once

#include <initializer_list>

#include "SrcClient/Kinhall/kit/ControlBinding.h"
#include "SrcClient/Kinhall/kit/IClanWnd.h"
#include "host/trellis/XMainWnd.h"

class IControlHook;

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
  // Moves the window so that its top-left corner is at origin (desktop coordinates).
  void MoveTopLeftTo(POINT origin);

  // The creation every top-level clan window shares: the window and its children from node
  // through the control factory (hook first, when given), the controls of the table bound, the
  // context and the request sink attached, the window hidden. False after the window's log
  // lines, "[Kinhall] Create <className> Failed!" last; the window then stays as far as it got.
  bool CreateFromScript(XWindow* parent, IResObject* node, int id, const char* className,
                        std::initializer_list<ControlBinding> controls,
                        IControlHook* hook = nullptr);
};
