// XDesktop: input routing (hit test, capture, press grab, hover, focus), rendering, tree dump.
#include "host/trellis/XDesktop.h"

#include <algorithm>
#include <cstdio>

#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/XMainWnd.h"
#include "platform/trellis/Callbacks.h"
#include "platform/trellis/Easel.h"
#include "platform/trellis/ScrollParts.h"

using trellis::CallbackScope;
using trellis::Contains;
using trellis::Intersect;
using trellis::IsEmpty;

namespace {

constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

// An unknown button gives 0, so pressing or releasing it leaves the mask of held buttons
// unchanged.
unsigned ButtonFlag(int button) {
  switch (button) {
    case kMouseButtonLeft:
      return kMouseFlagLeft;
    case kMouseButtonRight:
      return kMouseFlagRight;
    case kMouseButtonMiddle:
      return kMouseFlagMiddle;
    default:
      return 0;
  }
}

// Reports one button for a move even when several are held: left before right before middle, and 0
// for none.
int HeldButton(unsigned held) {
  if (held & kMouseFlagLeft) return kMouseButtonLeft;
  if (held & kMouseFlagRight) return kMouseButtonRight;
  if (held & kMouseFlagMiddle) return kMouseButtonMiddle;
  return 0;
}

// True for root itself as well as its descendants, and false for a null window, so callers can
// pass tracking pointers unchecked.
bool InSubtree(const XWindow* window, const XWindow* root) {
  return window && (window == root || window->IsChildOf(root));
}

}  // namespace

XDesktop::XDesktop() {
  m_rect = RECT{0, 0, kDefaultWidth, kDefaultHeight};
  m_easel = IEasel::Create(kDefaultWidth, kDefaultHeight);
  m_dirty = m_rect;
}

XDesktop::~XDesktop() {
  // Runs while the easel and the shared scroll bar bitmap still exist, since releasing windows can
  // run their code.
  DestroyAllWindows();
  if (m_sysScrollBar) CImageLoader::GetInstance()->FreeImage(m_sysScrollBar);
  m_easel->Release();
}

void XDesktop::SetSize(int width, int height) {
  // At least 1 by 1. The new easel holds none of the old picture, so the whole area is marked for
  // redrawing.
  width = std::max(width, 1);
  height = std::max(height, 1);
  m_easel->Release();
  m_easel = IEasel::Create(width, height);
  m_rect = RECT{0, 0, width, height};
  m_dirty = m_rect;
}

unsigned XDesktop::Flags(unsigned modifiers) const {
  // Button bits come from the desktop's own record; of the caller's modifiers, just Shift and
  // Control get through.
  return m_heldButtons | (modifiers & (kMouseFlagShift | kMouseFlagControl));
}

// ---- hit testing ----

XWindow* XDesktop::HitTest(XWindow* window, POINT pt, const RECT& clip) {
  if (!window->m_visible) return nullptr;
  // Each level narrows the clip, so the part of a child that sticks out of its parent cannot be
  // hit, just as DrawTree does not paint it.
  const RECT area = Intersect(window->m_rect, clip);
  if (!Contains(area, pt)) return nullptr;
  // A transparent window lets the point through with everything in it: a clan window that waits
  // for the answer to its question must not take clicks on its buttons either.
  if (window->IsTransparent()) return nullptr;
  // Back to front, because DrawTree paints later children on top of earlier ones.
  for (size_t i = window->m_children.size(); i-- > 0;) {
    if (XWindow* hit = HitTest(window->m_children[i], pt, area)) return hit;
  }
  return window;
}

// Starts from the children, so a point on the bare desktop gives null and not the desktop itself.
XWindow* XDesktop::GetWindowFromPoint(POINT pt) {
  for (size_t i = m_children.size(); i-- > 0;) {
    if (XWindow* hit = HitTest(m_children[i], pt, m_rect)) return hit;
  }
  return nullptr;
}

// Capture first, then the window that took the press while buttons are held, then the point.
XWindow* XDesktop::MouseTarget(POINT pt) {
  // A captured window that has since been hidden loses the capture here, at the next lookup.
  if (m_capture && !m_capture->IsShown()) m_capture = nullptr;
  if (m_capture) return m_capture;
  if (m_heldButtons && m_dragTarget) return m_dragTarget;
  return GetWindowFromPoint(pt);
}

void XDesktop::UpdateHover(POINT pt) {
  // During a grab no other window can become hovered. Dragging from button A onto button B sends A
  // an exit but gives B no enter until the grab ends.
  XWindow* grab = m_capture ? m_capture : (m_heldButtons ? m_dragTarget : nullptr);
  XWindow* hover = nullptr;
  if (grab) {
    if (grab->IsShown() && Contains(grab->m_rect, pt)) hover = grab;
  } else {
    hover = GetWindowFromPoint(pt);
  }
  if (hover == m_hover) return;
  XWindow* old = m_hover;
  // Stored before the handlers run, so that they and any nested call already see the new hover
  // window.
  m_hover = hover;
  if (old) old->OnMouseExit();
  // The exit handler may have changed the tree; enter only a window that is still hovered.
  if (hover && m_hover == hover) hover->OnMouseEnter();
}

int XDesktop::GetCurrentCursor() const {
  return m_hover ? m_hover->GetCursorShape() : kCursorNormal;
}

// ---- input ----

void XDesktop::FeedMouseDown(int button, POINT pt, unsigned modifiers) {
  CallbackScope scope;
  m_cursorPos = pt;
  UpdateHover(pt);
  // Must be read before the new button joins the mask. It is true for the first button alone, so
  // pressing right while left is held keeps the original press target.
  const bool grabbing = m_capture == nullptr && m_heldButtons == 0;
  m_heldButtons |= ButtonFlag(button);
  XWindow* target = MouseTarget(pt);
  if (grabbing) {
    m_press = target;
    m_dragTarget = target;
  }
  if (grabbing && !target) SetFocusWindow(nullptr);  // a press on the bare desktop
  // A disabled target has already been recorded above, so it holds the grab until release but gets
  // no press, focus or raise.
  if (!target || !target->IsEffectivelyEnabled()) return;
  if (grabbing && m_capture == nullptr) {
    if (XWindow* top = target->GetTopLevelWindow()) top->BringToTopLevel();
    target->SetFocus();
  }
  target->OnMouseDown(button, Flags(modifiers), pt);
}

void XDesktop::FeedMouseUp(int button, POINT pt, unsigned modifiers) {
  CallbackScope scope;
  m_cursorPos = pt;
  // Looked up while the button still counts as held, so the release reaches the window that took
  // the press even if the pointer has moved off it.
  XWindow* target = MouseTarget(pt);
  // Cleared before the handler runs: with left and right down, releasing left passes flags that
  // hold just the right button, and the grab goes on.
  m_heldButtons &= ~ButtonFlag(button);
  if (target && target->IsEffectivelyEnabled()) target->OnMouseUp(button, Flags(modifiers), pt);
  if (m_heldButtons == 0) {
    m_press = nullptr;
    m_dragTarget = nullptr;
    m_moveWindow = nullptr;
  }
  // Comes after the grab is dropped, so the window now under the pointer can receive its enter.
  UpdateHover(pt);
}

void XDesktop::FeedMouseMove(POINT pt, unsigned modifiers) {
  CallbackScope scope;
  m_cursorPos = pt;
  UpdateHover(pt);
  // Moves reach disabled windows too, unlike presses, releases and the wheel.
  if (XWindow* target = MouseTarget(pt)) {
    target->OnMouseMove(HeldButton(m_heldButtons), Flags(modifiers), pt);
  }
}

void XDesktop::FeedMouseWheel(int delta, POINT pt, unsigned modifiers) {
  CallbackScope scope;
  m_cursorPos = pt;
  XWindow* target = MouseTarget(pt);
  if (target && target->IsEffectivelyEnabled()) target->OnMouseWheel(Flags(modifiers), delta, pt);
}

void XDesktop::FeedKeyDown(unsigned key, unsigned modifiers) {
  CallbackScope scope;
  XWindow* target = m_focus;
  // Without a usable focus window, keys go to the topmost visible and enabled XMainWnd directly on
  // the desktop. FeedChar has no such fallback and drops the character.
  if (!target || !target->IsShown() || !target->IsEffectivelyEnabled()) {
    target = nullptr;
    for (size_t i = m_children.size(); i-- > 0;) {
      XWindow* window = m_children[i];
      if (window->IsVisible() && window->IsEnabled() && dynamic_cast<XMainWnd*>(window)) {
        target = window;
        break;
      }
    }
  }
  if (target) target->OnKeyDown(key, modifiers & (kMouseFlagShift | kMouseFlagControl));
}

void XDesktop::FeedChar(unsigned ch, unsigned modifiers) {
  CallbackScope scope;
  if (m_focus && m_focus->IsShown() && m_focus->IsEffectivelyEnabled()) {
    m_focus->OnChar(ch, modifiers & (kMouseFlagShift | kMouseFlagControl));
  }
}

void XDesktop::Click(POINT pt, int button) {
  // The move comes first so that hover is up to date, as with a real pointer.
  FeedMouseMove(pt);
  FeedMouseDown(button, pt);
  FeedMouseUp(button, pt);
}

// ---- state kept for the windows ----

void XDesktop::Forget(XWindow* window, unsigned what, bool notify) {
  // Drops the tracking pointers chosen by the bits in what, wherever they point at window or into
  // its subtree. With notify false this happens without calling any handler.
  if (!window) return;
  if ((what & kForgetFocus) && InSubtree(m_focus, window)) {
    XWindow* old = m_focus;
    // Cleared before the callback, so OnKillFocus does not find the old window still focused.
    m_focus = nullptr;
    if (notify) old->OnKillFocus();
  }
  if ((what & kForgetCapture) && InSubtree(m_capture, window)) m_capture = nullptr;
  if ((what & kForgetHover) && InSubtree(m_hover, window)) {
    XWindow* old = m_hover;
    m_hover = nullptr;
    if (notify) old->OnMouseExit();
  }
  if (what & kForgetPress) {
    if (InSubtree(m_press, window)) m_press = nullptr;
    if (InSubtree(m_dragTarget, window)) m_dragTarget = nullptr;
    if (InSubtree(m_moveWindow, window)) m_moveWindow = nullptr;
  }
}

void XDesktop::SetFocusWindow(XWindow* window) {
  // The desktop itself never takes the focus; null clears it.
  if (window == m_focus || window == this) return;
  XWindow* old = m_focus;
  m_focus = window;
  if (old) old->OnKillFocus();
  // OnKillFocus may have moved the focus elsewhere, and then this window must not be told that it
  // has it.
  if (window && m_focus == window) window->OnSetFocus();
}

void XDesktop::SetCaptureWindow(XWindow* window) {
  // A hidden window is refused and the current capture stays; null releases it.
  if (window && !window->IsShown()) return;
  m_capture = window;
}

void XDesktop::SetDragTarget(XWindow* window) {
  // Hands the rest of a drag to another window, which is possible just while a button is held.
  if (m_heldButtons && window && window->IsShown()) m_dragTarget = window;
}

void XDesktop::BeginMove(XWindow* topLevel, POINT pt) {
  m_moveWindow = topLevel;
  m_moveLast = pt;
}

void XDesktop::UpdateMove(POINT pt) {
  if (!m_moveWindow) return;
  int dx = pt.x - m_moveLast.x;
  int dy = pt.y - m_moveLast.y;
  m_moveLast = pt;
  if (m_moveWindow->HasWndTraits(kWndTraitKeepOnScreen)) {
    const RECT& r = m_moveWindow->GetWindowRect();
    // The step is cut so the window stays on the desktop: with a right edge at 1000 on a 1024 wide
    // desktop, a step of 60 becomes 24. For a window wider than the desktop the inner max keeps
    // the upper bound from falling below the lower one, which std::clamp requires.
    dx = std::clamp<int>(dx, m_rect.left - r.left,
                         std::max<int>(m_rect.right - r.right, m_rect.left - r.left));
    dy = std::clamp<int>(dy, m_rect.top - r.top,
                         std::max<int>(m_rect.bottom - r.bottom, m_rect.top - r.top));
  }
  if (dx || dy) m_moveWindow->MoveWindow(dx, dy);
}

void XDesktop::EndMove() { m_moveWindow = nullptr; }

void XDesktop::DeferDelete(XWindow* window) { trellis::DeleteWindowWhenSafe(window); }

bool XDesktop::InCallback() const { return CallbackScope::Active(); }

void XDesktop::FlushDeferred() { trellis::FlushDeferredWindows(); }

void XDesktop::DestroyAllWindows() {
  {
    // Covers the whole loop, which ends only because Release takes the window out of m_children.
    CallbackScope scope;
    while (!m_children.empty()) m_children.back()->Release();
  }
  m_focus = m_capture = m_hover = m_press = m_dragTarget = m_moveWindow = nullptr;
  m_heldButtons = 0;
  m_dirty = m_rect;
}

// ---- drawing ----

void XDesktop::InvalidateScreen(const RECT& rc) {
  // One rectangle covers all pending damage, so two small changes in opposite corners redraw
  // everything between them.
  m_dirty = trellis::Union(m_dirty, Intersect(rc, m_rect));
}

void XDesktop::SetDesktopColor(WPixel color) {
  m_desktopColor = color;
  m_dirty = m_rect;
}

void XDesktop::OnEraseBkgnd(IEasel* easel, const RECT* rect) {
  easel->FillRect(rect, m_desktopColor, kBlendNormal, 255);
}

void XDesktop::DrawTree(XWindow* window, const RECT& clip) {
  if (!window->m_visible) return;
  const RECT area = Intersect(window->m_rect, clip);
  if (IsEmpty(area)) return;
  // A copy, so both handlers get the same rectangle even if the first one moves the window.
  const RECT rect = window->m_rect;
  m_easel->SetClipRect(&area);
  window->OnEraseBkgnd(m_easel, &rect);
  // Set again because OnEraseBkgnd may have changed the clip.
  m_easel->SetClipRect(&area);
  window->OnDraw(m_easel, &rect);
  // The size is read again on each pass, because drawing handlers can change the list.
  for (size_t i = 0; i < window->m_children.size(); ++i) DrawTree(window->m_children[i], area);
}

bool XDesktop::Render() {
  if (IsEmpty(m_dirty)) return false;
  CallbackScope scope;
  const RECT clip = m_dirty;
  // Cleared before drawing, so that damage reported by a drawing handler is kept for the next
  // Render and not wiped out.
  m_dirty = RECT{0, 0, 0, 0};
  DrawTree(this, clip);
  m_easel->SetClipRect(nullptr);
  return true;
}

void XDesktop::RenderAll() {
  m_dirty = m_rect;
  Render();
}

bool XDesktop::SavePng(const char* path) {
  Render();
  return m_easel->SavePng(path);
}

IBitmap* XDesktop::GetSysScrollBarBitmap() {
  // Made on first use and shared from then on; the desktop owns it and frees it in its destructor.
  if (!m_sysScrollBar) m_sysScrollBar = trellis::MakeScrollBarBitmap(trellis::kScrollPartSize);
  return m_sysScrollBar;
}

// ---- tree dump ----

void XDesktop::DumpWindow(std::string& out, const XWindow* window, int depth) const {
  const char* keyword = CTrellisHelper::GetTypeKeyword(window->GetWindowType());
  // Declared outside the if because keyword may point into it until the line is printed.
  char type[32];
  if (!keyword) {
    std::snprintf(type, sizeof(type), "type%d", window->GetWindowType());
    keyword = type;
  }
  const RECT& r = window->m_rect;
  char line[160];
  std::snprintf(line, sizeof(line), "%*s%d %s (%ld,%ld,%ld,%ld) %s \"", depth * 2, "", window->m_id,
                keyword, static_cast<long>(r.left), static_cast<long>(r.top),
                static_cast<long>(r.right), static_cast<long>(r.bottom),
                window->m_visible ? "visible" : "hidden");
  out += line;
  // Appended separately from the fixed buffer, so a long caption is not cut off.
  out += window->m_text;
  out += "\"\n";
  for (const XWindow* child : window->m_children) DumpWindow(out, child, depth + 1);
}

std::string XDesktop::DumpTree(const XWindow* root) const {
  std::string out;
  if (root) {
    DumpWindow(out, root, 0);
  } else {
    // Without a root, the windows on the desktop are listed at depth 0 and the desktop itself is
    // left out.
    for (const XWindow* child : m_children) DumpWindow(out, child, 0);
  }
  return out;
}
