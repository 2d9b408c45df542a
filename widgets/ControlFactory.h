// ControlFactory: turns a window's script node and its children into live windows.
//
// The window itself and every child whose type the toolkit knows are made by the toolkit
// (CTrellisHelper). The other children are the module's own controls, chosen by their type
// keyword (the child node's name; an empty name takes the "type" property of the enclosing node):
//   "listctrl" ListCtrl, "menu" MenuCtrl, "tabbutton" TabButton, "staticbox" StaticBox,
//   "radioiconbox" RadioIconBox   (compared case-sensitively, byte for byte, in this order).
//
// Children are made in script order. For each child the factory asks, in this order:
//   1. the hook (IControlHook::CreateCustom): a caller that builds some children itself (the clan
//      panel's pages) answers true for them and the factory goes on with the next child;
//   2. the toolkit: a keyword the toolkit knows is always a toolkit window;
//   3. the module's controls: constructed with the window as parent, given the child's stock
//      properties, added to the window, given the skin ("paramlist": exactly 40 values; fewer are
//      ignored, more fail) and the control's own properties (LoadProperty).
// Anything that fails ends the creation with false; children made before stay in the window
// (they belong to it and go with it). The factory keeps no state.
#pragma once

#include "host/IResObject.h"
#include "host/trellis/XWindow.h"

// Offered every child before the factory looks at it. Answer true when the child has been
// created (it is then skipped by the factory), false to let the factory build it.
class IControlHook {
 public:
  // wnd: the window being filled; child: the child's node; keyword: its type keyword (never
  // null); id: the child node's id.
  virtual bool CreateCustom(XWindow* wnd, IResObject* child, const char* keyword, int id) = 0;

 protected:
  ~IControlHook() = default;
};

// The module's shared hook: declines every child.
IControlHook* GetDefaultControlHook();

class ControlFactory {
 public:
  // CreateToolkitWindow, then CreateChildren into the window made. False if either fails.
  // wnd null: the toolkit makes the window of the node's type, and *created (when given)
  // receives it (also when its children fail). wnd given: *created = wnd on success.
  static bool CreateWindowTree(XWindow* parent, XWindow* wnd, IResObject* res, int id,
                               IControlHook* hook, XWindow** created = nullptr);
  // Builds one window (not its children) through the toolkit. parent null = the game desktop;
  // id -1 = the node's own id. wnd null: a new window of the node's stock type (false for a type
  // the toolkit does not know); wnd given: that window. *created receives the window.
  static bool CreateToolkitWindow(XWindow* parent, XWindow* wnd, IResObject* res, int id,
                                  XWindow** created = nullptr);
  // Creates the children of res into wnd as described above. A null hook asks no hook. False for
  // a null window or node.
  static bool CreateChildren(XWindow* wnd, IResObject* res, IControlHook* hook);
};
