// CTrellisHelper: builds windows from script nodes and hands out the game desktop.
//
// Stock type keywords (the node's "type" property, or its name when it has none; case-insensitive):
//   "window" XWindow, "mainwnd" XMainWnd, "generalmainwnd" XGeneralMainWnd, "button" XButton,
//   "static" XStatic, "edit" XEdit, "checkbox" XCheckBox, "scrollbar" XScrollBar, "image" XImage,
//   "itemcontainer" XItemContainer.
// Stock properties are listed in the architecture page (Script format).
#pragma once

#include "host/trellis/XDesktop.h"

class IResObject;

class TRELLIS_API CTrellisHelper {
 public:
  // Builds one window (never its children). window null: a new window of the node's stock type,
  // null for a type the toolkit does not know. window given: that window. Either way the window
  // gets parent (null = the desktop) as its parent, the stock properties of the node with id
  // (-1 = the node's own id), its images, and joins the parent's children on top. Null for a
  // null node.
  static XWindow* CreateXWindow(XWindow* parent, IResObject* node, int id, XWindow* window);
  // Applies the properties every window has and those of the window's class. Positions in the
  // node are relative to the window's parent. id -1 = the node's own id.
  static bool CreateStockProperty(XWindow* window, IResObject* node, int id);
  static XDesktop* GetGameDesktop();

  // The window class of a stock keyword, or null for an unknown one (the window is not added).
  static XWindow* CreateStockWindow(const char* keyword, XWindow* parent);
  // The stock keyword of a window type (kWindowType*), or null.
  static const char* GetTypeKeyword(int windowType);
};

// The one helper object; its operations are static and may also be called through it.
extern TRELLIS_API CTrellisHelper g_trellisHelper;
