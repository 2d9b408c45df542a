// XDesktop: the root of the window tree, the input router and the renderer.
//
// Input: the host feeds mouse, wheel, key and character events. Mouse events go to the window
// holding the capture, else to the window under the point (HitTest): top-down through visible
// windows, children before their parent, later siblings before earlier ones; a window whose
// IsTransparent answers true takes no hit, nor do its children. Disabled windows (or
// windows with a disabled ancestor) take hits but get no presses, releases, wheel, keys or
// characters; they still get moves, enter and exit. Enter and exit follow the window under the
// pointer (exit of the old first); while a window holds the capture only it can be entered.
// A press gives the pressed window the focus and brings its main window (a child of the desktop)
// to the top. Keys go to the focused window (or, with no focus, to the topmost visible main
// window); the base OnKeyDown passes them up to the parent, and main windows answer Escape with
// OnEscape.
//
// Drawing: Render draws the invalidated region back to front into the 16-bit surface: for each
// visible window OnEraseBkgnd, OnDraw, then its children, each clipped to the window (and to its
// ancestors).
#pragma once

#include <string>
#include <vector>

#include "host/trellis/XWindow.h"

class TRELLIS_API XDesktop : public XWindow {
 public:
  // The desktop of CTrellisHelper::GetGameDesktop; 1024 x 768 at first.
  XDesktop();
  ~XDesktop() override;

  int GetWindowType() const override { return kWindowTypeDesktop; }

  // Resizes the desktop and its surface (sizes below 1 become 1). Everything is redrawn.
  void SetSize(int width, int height);

  // ---- input from the host ----
  void FeedMouseDown(int button, POINT pt, unsigned modifiers = 0);
  void FeedMouseUp(int button, POINT pt, unsigned modifiers = 0);
  void FeedMouseMove(POINT pt, unsigned modifiers = 0);
  void FeedMouseWheel(int delta, POINT pt, unsigned modifiers = 0);
  void FeedKeyDown(unsigned key, unsigned modifiers = 0);
  void FeedChar(unsigned ch, unsigned modifiers = 0);
  // Convenience for hosts and tests: move, press and release button 1 at pt.
  void Click(POINT pt, int button = kMouseButtonLeft);

  // The window that a mouse event at pt would hit, ignoring the capture (null = the desktop).
  XWindow* GetWindowFromPoint(POINT pt);
  XWindow* GetFocusWindow() const { return m_focus; }
  XWindow* GetCaptureWindow() const { return m_capture; }
  XWindow* GetHoverWindow() const { return m_hover; }
  POINT GetCursorPos() const { return m_cursorPos; }
  // The cursor shape asked for by the window under the pointer.
  int GetCurrentCursor() const;
  // The mouse buttons currently held (kMouseFlag* bits).
  unsigned GetHeldButtons() const { return m_heldButtons; }

  // ---- drawing ----
  IEasel* GetEasel() const { return m_easel; }
  // Draws what was invalidated since the last call; answers whether anything was drawn.
  bool Render();
  // What the next Render will draw (empty when nothing was invalidated): a host that shows the
  // surface copies this much of it after the Render.
  RECT GetDirtyRect() const { return m_dirty; }
  // Draws everything.
  void RenderAll();
  // Renders what is pending and writes the surface as a PNG file.
  bool SavePng(const char* path);
  // The fill behind all windows.
  void SetDesktopColor(WPixel color);

  // The toolkit's scroll bar image: four square frames side by side (up arrow, down arrow, thumb,
  // track), each as wide as the image is high. Its height is the system scroll bar size.
  IBitmap* GetSysScrollBarBitmap();

  // ---- host tools ----
  // One line per window, indented two blanks per level:
  //   <id> <type> (<left>,<top>,<right>,<bottom>) visible|hidden "<caption>"
  // type is the stock keyword of the window's class (or "type<N>"); the caption is GBK as set.
  std::string DumpTree(const XWindow* root = nullptr) const;
  // Deletes the windows released from inside callbacks; runs by itself when the outermost event
  // or signal ends.
  void FlushDeferred();
  // Releases every window of the desktop and forgets focus, capture, hover and drags.
  void DestroyAllWindows();

  // ---- used by the toolkit's windows ----
  void InvalidateScreen(const RECT& rc);
  // What Forget drops of the references into a window's subtree.
  enum : unsigned {
    kForgetFocus = 1,
    kForgetCapture = 2,
    kForgetHover = 4,
    kForgetPress = 8,
    kForgetAll = 15,
  };
  // A window leaves the tree, hides or is disabled: drop the references into its subtree, with
  // OnKillFocus and OnMouseExit when notify is set.
  void Forget(XWindow* window, unsigned what = kForgetAll, bool notify = true);
  void SetFocusWindow(XWindow* window);
  void SetCaptureWindow(XWindow* window);
  void SetDragTarget(XWindow* window);
  void BeginMove(XWindow* topLevel, POINT pt);
  bool IsMoving() const { return m_moveWindow != nullptr; }
  void UpdateMove(POINT pt);
  void EndMove();
  XWindow* GetPressWindow() const { return m_press; }
  XWindow* GetDragTarget() const { return m_dragTarget; }
  void DeferDelete(XWindow* window);
  bool InCallback() const;

  void OnEraseBkgnd(IEasel* easel, const RECT* rect) override;

 private:
  XWindow* HitTest(XWindow* window, POINT pt, const RECT& clip);
  XWindow* MouseTarget(POINT pt);
  void UpdateHover(POINT pt);
  void DrawTree(XWindow* window, const RECT& clip);
  void DumpWindow(std::string& out, const XWindow* window, int depth) const;
  unsigned Flags(unsigned modifiers) const;

  IEasel* m_easel = nullptr;
  IBitmap* m_sysScrollBar = nullptr;
  WPixel m_desktopColor{0, 0, 0};
  RECT m_dirty{0, 0, 0, 0};
  XWindow* m_focus = nullptr;
  XWindow* m_capture = nullptr;
  XWindow* m_hover = nullptr;
  XWindow* m_press = nullptr;       // took the last press while a button is held
  XWindow* m_dragTarget = nullptr;  // gets the mouse events of the current drag (SetMouseMove)
  XWindow* m_moveWindow = nullptr;  // being dragged by its frame
  POINT m_moveLast{0, 0};
  POINT m_cursorPos{0, 0};
  unsigned m_heldButtons = 0;
  std::vector<XWindow*> m_deferred;
};
