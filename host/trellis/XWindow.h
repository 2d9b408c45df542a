// XWindow: a node of the window tree, the base of every toolkit and module window.
//
// Map:
//   tree        AddWindow / RemoveWindow / SetParent / FindWindowByID, children in z-order
//               (first = bottom, last = top), BringToTopLevel, Release
//   geometry    screen rectangles; moving a window moves its children with it
//   state       text, id, visibility, enabling, focus, capture, cursor, alpha, mask, bitmap,
//               colours, font, movability, traits, the script node it was built from
//   callbacks   virtual On* operations called by the desktop (XDesktop); overrides call the base
//
// Ownership: a window owns the children in its list and deletes them when it is deleted. A window
// that is a member (not heap-allocated) of another object removes itself from its parent when it
// is destroyed, so a parent may hold its children by value; never Release such a window.
// Release from inside a callback (a click, a key, a signal) is deferred until the event is over.
#pragma once

#include <string>
#include <vector>

#include "host/trellis/Drawing.h"
#include "host/trellis/Signal.h"
#include "host/trellis/TrellisApi.h"

class IResObject;
class XDesktop;

// What GetWindowType answers for the toolkit's classes. Module classes may answer their own
// numbers from kWindowTypeUser on.
enum : int {
  kWindowTypeWindow = 0,
  kWindowTypeDesktop = 1,
  kWindowTypeMain = 2,
  kWindowTypeGeneralMain = 3,
  kWindowTypeButton = 4,
  kWindowTypeStatic = 5,
  kWindowTypeEdit = 6,
  kWindowTypeCheckBox = 7,
  kWindowTypeScrollBar = 8,
  kWindowTypeImage = 9,
  kWindowTypeItemContainer = 10,
  kWindowTypeUser = 1000,
};

// Window traits (SetWndTraits). kWndTraitKeepOnScreen: dragging the window never moves any part
// of it off the desktop.
enum : unsigned { kWndTraitKeepOnScreen = 256 };

// The window's own alpha: 256 = opaque (default), 0..255 blends the window's bitmap and fill.
enum : int { kWindowAlphaOpaque = 256 };

class TRELLIS_API XWindow : public SlotHolder {
 public:
  // The parent is remembered but the window joins the parent's children only by AddWindow (or by
  // SetParent once it is in a tree).
  explicit XWindow(XWindow* parent = nullptr);
  ~XWindow() override;

  // ---- tree ----
  // Appends child on top of this window's children (taking it from its old parent) and makes this
  // window its parent. Adding a window that is already a child keeps its place.
  void AddWindow(XWindow* child);
  // Takes child out of the children; the caller owns it afterwards. False if it is not a child.
  bool RemoveWindow(XWindow* child);
  // Sets the parent. A window that is in its old parent's children moves to the new parent's top.
  void SetParent(XWindow* parent);
  XWindow* GetParent() const { return m_parent; }
  // The first descendant (not this window) with that id, depth-first in child order; null if none.
  XWindow* FindWindowByID(int id);
  int GetChildCount() const;
  XWindow* GetChild(int index) const;  // null outside 0 .. count - 1
  // Puts this window on top of its siblings.
  void BringToTopLevel();
  // The ancestor that is a child of the desktop (this window when it is one), or null.
  XWindow* GetTopLevelWindow();
  bool IsChildOf(const XWindow* ancestor) const;  // true for any ancestor, false for itself
  // Destroys this window and its children (deferred while an event or signal is being handled;
  // the window leaves the tree at once). Only for windows created with new.
  void Release();

  // ---- geometry (screen coordinates) ----
  // Sets the rectangle; the children move by the change of the top-left corner.
  virtual void SetWindowPos(const RECT* rect);
  const RECT& GetWindowRect() const { return m_rect; }
  // The rectangle in the window's own coordinates: (0, 0, width, height).
  RECT GetClientRect() const;
  // Moves by (dx, dy) through SetWindowPos.
  void MoveWindow(int dx, int dy);
  int GetWidth() const { return m_rect.right - m_rect.left; }
  int GetHeight() const { return m_rect.bottom - m_rect.top; }
  // Asks for a redraw of rc (screen coordinates, cut to the window), or of the whole window.
  void InvalidRect(const RECT* rc = nullptr);

  // ---- text and identity ----
  virtual void SetWindowTextA(const char* text);  // null = empty
  const char* GetWindowTextA() const;
  void SetID(int id) { m_id = id; }
  int GetID() const { return m_id; }
  // The script node the window was built from (CTrellisHelper), or null.
  IResObject* GetResObject() const { return m_resObject; }
  void SetResObject(IResObject* node) { m_resObject = node; }

  // ---- state ----
  void SetVisible(bool visible);
  bool IsVisible() const { return m_visible; }
  // Visible itself and every ancestor up to the desktop.
  bool IsShown() const;
  void SetEnabled(bool enabled);
  bool IsEnabled() const { return m_enabled; }
  // Enabled itself and every ancestor.
  bool IsEffectivelyEnabled() const;
  // Keyboard focus: the desktop sends keys and characters to the focused window.
  void SetFocus();
  bool IsGlobalFocus() const;
  // While a window holds the capture, all mouse events go to it.
  void SetCapture();
  bool IsCapture() const;
  void ReleaseCapture();  // only if this window holds it
  // Cursor shape while the pointer is over this window (kCursor*).
  void SetCursor(int cursor);
  int GetCursorShape() const { return m_cursor; }
  // The pointer's current position on the desktop.
  static POINT GetCursor();
  // Makes this window the active one: it takes the focus unless the focus is already inside it.
  void SetActive();
  // A left-button press that a window's handlers pass to XWindow::OnMouseDown drags the top-level
  // window when the pressed window and every ancestor below the desktop are movable. Main
  // windows, static texts and images are movable at construction, other windows are not, so a
  // main window is dragged by its frame and its labels but not through its controls.
  void SetMovable(bool movable) { m_movable = movable; }
  bool IsMovable() const { return m_movable; }
  // Sets (on != 0) or clears the trait bits (kWndTrait*).
  void SetWndTraits(unsigned traits, int on);
  unsigned GetWndTraits() const { return m_traits; }
  bool HasWndTraits(unsigned traits) const { return (m_traits & traits) == traits; }
  // Masked drawing (kBlitMasked) of the window's bitmap.
  void SetMask(bool mask);
  bool IsMask() const { return m_mask; }
  // 0..256; 256 (default) opaque, below 256 the bitmap and fill are blended, 0 draws none of them.
  void SetAlpha(int alpha);
  int GetAlpha() const { return m_alpha; }
  // The image drawn as the background (not owned; see LoadAllImage for script images).
  void SetBitmap(IBitmap* bitmap);
  IBitmap* GetBitmap() const { return m_bitmap; }
  void SetForeColor(WPixel color);
  WPixel GetForeColor() const { return m_foreColor; }
  // Background fill drawn when there is no bitmap; off until set.
  void SetBackColor(WPixel color);
  void ClearBackColor();
  bool HasBackColor() const { return m_hasBackColor; }
  WPixel GetBackColor() const { return m_backColor; }
  // The window's font (not owned); the default font until set. Null restores the default.
  void SetFont(ITTFont* font);
  ITTFont* GetFont() const { return m_font; }
  // A window that IsTransparent answers true for takes no mouse hits, nor do its children; the
  // point goes on to the windows below. SetTransparent sets the base answer.
  void SetTransparent(bool transparent) { m_transparent = transparent; }

  // The descendant that took the last button press while a button is still held, or null. Pages
  // hand their mouse events to it.
  XWindow* GetMouseHolder() const;
  // Routes the mouse events of the current drag (until all buttons are released) to this window.
  void SetMouseMove();

  // ---- script images ----
  // The image path given by the script ("bitmap"); LoadAllImage loads it as the window's bitmap.
  void SetBitmapPath(const char* path);
  const char* GetBitmapPath() const;

  // ---- overridable operations ----
  virtual int GetWindowType() const { return kWindowTypeWindow; }
  virtual bool IsTransparent() { return m_transparent; }
  // (Re)loads the images named by the script; frees the ones loaded before.
  virtual void LoadAllImage();
  // Applies the properties of this class read from a script node (CTrellisHelper).
  virtual void LoadStockProperty(IResObject* node);
  // Called by Release before the window is deleted: the window leaves the tree and the desktop.
  virtual void DestroyWindow();

  // button kMouseButton*, flags kMouseFlag*, pt screen coordinates. For moves, button is the
  // held button (left before right before middle) or 0.
  virtual void OnMouseDown(int button, unsigned flags, POINT pt);
  virtual void OnMouseUp(int button, unsigned flags, POINT pt);
  virtual void OnMouseMove(int button, unsigned flags, POINT pt);
  // delta in wheel notches: positive away from the user (scroll up). The base passes it to the
  // parent.
  virtual void OnMouseWheel(unsigned flags, int delta, POINT pt);
  // Virtual key codes (VK_*); the base passes the key to the parent.
  virtual void OnKeyDown(unsigned key, unsigned flags);
  // One byte of typed text (GBK arrives as two calls, lead byte first).
  virtual void OnChar(unsigned ch, unsigned flags);
  virtual void OnMouseEnter();
  virtual void OnMouseExit();
  virtual void OnSetFocus();
  virtual void OnKillFocus();
  // rect is the window's rectangle; the easel is clipped to the window and the redrawn region.
  // The base background draws the bitmap (or the back colour) with the window's alpha and mask.
  virtual void OnEraseBkgnd(IEasel* easel, const RECT* rect);
  virtual void OnDraw(IEasel* easel, const RECT* rect);

  // Flags to draw the window's bitmap with (kBlitAlpha below alpha 256, kBlitMasked when masked)
  // after setting the bitmap's alpha; -1 when alpha is 0 and nothing is to be drawn.
  int PrepareBitmapFlags(IBitmap* bitmap) const;

 protected:
  // Invalidates and, for the desktop, forgets hover, focus and capture inside a window that is
  // hidden, disabled or leaves the tree.
  void LeaveInteraction();

 private:
  friend class XDesktop;
  friend class CTrellisHelper;
  void OffsetTree(int dx, int dy);
  void DetachFromParent();

  XWindow* m_parent = nullptr;
  std::vector<XWindow*> m_children;  // bottom to top
  RECT m_rect{0, 0, 0, 0};
  std::string m_text;
  int m_id = 0;
  IResObject* m_resObject = nullptr;
  bool m_visible = true;
  bool m_enabled = true;
  bool m_movable = false;
  bool m_mask = false;
  bool m_transparent = false;
  bool m_hasBackColor = false;
  bool m_released = false;
  int m_cursor = kCursorNormal;
  int m_alpha = kWindowAlphaOpaque;
  unsigned m_traits = 0;
  IBitmap* m_bitmap = nullptr;     // drawn, not owned
  IBitmap* m_ownBitmap = nullptr;  // loaded from m_bitmapPath, freed by the window
  std::string m_bitmapPath;
  WPixel m_foreColor{255, 255, 255};
  WPixel m_backColor;
  ITTFont* m_font = nullptr;
  ITTFont* m_ownFont = nullptr;  // made from the script's font properties
};
