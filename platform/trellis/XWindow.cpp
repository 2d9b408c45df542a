// XWindow: tree, geometry, state and the default handling of the callbacks.
#include "host/trellis/XWindow.h"

#include <algorithm>

#include "host/trellis/CTrellisHelper.h"
#include "host/trellis/XDesktop.h"
#include "platform/trellis/Callbacks.h"
#include "platform/trellis/Easel.h"

using trellis::ExistingDesktop;

// The parent is only recorded here. The window enters the parent's m_children through AddWindow,
// so until then upward walks such as IsChildOf see the parent while FindWindowByID on the parent
// misses the window.
XWindow::XWindow(XWindow* parent) : m_parent(parent), m_font(XFontCreate::GetDefaultFont()) {}

XWindow::~XWindow() {
  trellis::WindowGone(this);
  // When the desktop itself is being destroyed, its derived part is already gone by the time this
  // runs, so Forget must not be called on it.
  if (XDesktop* desktop = ExistingDesktop(); desktop && desktop != this) {
    desktop->Forget(this, XDesktop::kForgetAll, false);
  }
  DetachFromParent();
  // Children that are members of a derived class have already taken themselves out.
  while (!m_children.empty()) {
    XWindow* child = m_children.back();
    // The child is unlinked before the delete, so its destructor finds no parent and does not
    // touch the list being emptied here.
    m_children.pop_back();
    child->m_parent = nullptr;
    delete child;
  }
  // Only the bitmap loaded by LoadAllImage is owned; one given through SetBitmap is left to its
  // giver.
  if (m_ownBitmap) CImageLoader::GetInstance()->FreeImage(m_ownBitmap);
  if (m_ownFont) XFontCreate::ReleaseFont(m_ownFont);
}

// ---- tree ----

void XWindow::DetachFromParent() {
  if (!m_parent) return;
  std::vector<XWindow*>& siblings = m_parent->m_children;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  if (it != siblings.end()) {
    // Must come before the unlinking: InvalidRect climbs m_parent to reach the desktop and does
    // nothing once that chain is cut.
    InvalidRect();
    siblings.erase(it);
  }
  m_parent = nullptr;
}

void XWindow::AddWindow(XWindow* child) {
  // Taking in an ancestor would close a loop in the parent chain, and the upward walks would not
  // end.
  if (!child || child == this || IsChildOf(child)) return;
  // A matching m_parent is not enough, since the constructor sets it without listing the child.
  // Such a child goes on to be listed below.
  if (child->m_parent == this &&
      std::find(m_children.begin(), m_children.end(), child) != m_children.end()) {
    return;
  }
  child->DetachFromParent();
  m_children.push_back(child);
  child->m_parent = this;
  child->InvalidRect();
}

// Ownership goes back to the caller: the destructor deletes only windows still in the list.
bool XWindow::RemoveWindow(XWindow* child) {
  auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it == m_children.end()) return false;
  if (XDesktop* desktop = ExistingDesktop()) desktop->Forget(child);
  child->InvalidRect();
  m_children.erase(it);
  child->m_parent = nullptr;
  return true;
}

void XWindow::SetParent(XWindow* parent) {
  if (parent == m_parent || parent == this || (parent && parent->IsChildOf(this))) return;
  XWindow* old = m_parent;
  // Remembers whether the old parent really listed this window. A listed window moves into the new
  // parent's list; one that only had its parent recorded stays unlisted until AddWindow.
  bool listed = false;
  if (old) {
    auto it = std::find(old->m_children.begin(), old->m_children.end(), this);
    if (it != old->m_children.end()) {
      InvalidRect();
      old->m_children.erase(it);
      listed = true;
    }
  }
  m_parent = parent;
  if (listed && parent) {
    parent->m_children.push_back(this);
    InvalidRect();
  }
}

// Searches depth first, each child before its own subtree, and does not test this window itself.
// With duplicate ids the first match in that order wins.
XWindow* XWindow::FindWindowByID(int id) {
  for (XWindow* child : m_children) {
    if (child->m_id == id) return child;
    if (XWindow* found = child->FindWindowByID(id)) return found;
  }
  return nullptr;
}

XWindow* XWindow::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<size_t>(index)];
}

void XWindow::BringToTopLevel() {
  if (!m_parent) return;
  std::vector<XWindow*>& siblings = m_parent->m_children;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  // Nothing to do when unlisted or already last. Otherwise the window moves to the end: raising B
  // in A, B, C gives A, C, B.
  if (it == siblings.end() || it + 1 == siblings.end()) return;
  siblings.erase(it);
  siblings.push_back(this);
  InvalidRect();
}

XWindow* XWindow::GetTopLevelWindow() {
  XDesktop* desktop = ExistingDesktop();
  for (XWindow* window = this; window; window = window->m_parent) {
    // The desktop test keeps a detached window, whose parent is null, from matching a null
    // desktop.
    if (window->m_parent == desktop && desktop) return window;
  }
  return nullptr;
}

// Strict: a window is not a child of itself, so callers that also accept the window compare it
// separately.
bool XWindow::IsChildOf(const XWindow* ancestor) const {
  if (!ancestor) return false;
  for (const XWindow* window = m_parent; window; window = window->m_parent) {
    if (window == ancestor) return true;
  }
  return false;
}

void XWindow::Release() {
  // A second call must not queue the same window for deletion again.
  if (m_released) return;
  m_released = true;
  DestroyWindow();
  trellis::DeleteWindowWhenSafe(this);
}

// Only takes the window out of the tree; it is not freed and keeps its children. Being unlisted,
// it is no longer deleted along with the former parent.
void XWindow::DestroyWindow() {
  if (XDesktop* desktop = ExistingDesktop()) desktop->Forget(this);
  DetachFromParent();
}

// ---- geometry ----

void XWindow::SetWindowPos(const RECT* rect) {
  if (!rect) return;
  RECT r = *rect;
  // An inverted rectangle collapses to zero size: left 50 and right 40 become 50 and 50.
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  const int dx = r.left - m_rect.left;
  const int dy = r.top - m_rect.top;
  // InvalidRect works from m_rect, so it is called on both sides of the assignment to repaint the
  // area left and the area taken.
  InvalidRect();
  m_rect = r;
  InvalidRect();
  // Children hold rectangles in the same coordinates as this one, so they must follow a move.
  // Going from left 10 to 15 shifts them by 5; a pure resize leaves them in place.
  if (dx || dy) OffsetTree(dx, dy);
}

void XWindow::OffsetTree(int dx, int dy) {
  // A child may re-lay its own children in SetWindowPos; walk by index in case the list changes.
  for (size_t i = 0; i < m_children.size(); ++i) {
    XWindow* child = m_children[i];
    RECT r = child->m_rect;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    // SetWindowPos passes the same offset on to the child's own children, so the whole subtree
    // moves.
    child->SetWindowPos(&r);
  }
}

RECT XWindow::GetClientRect() const { return RECT{0, 0, GetWidth(), GetHeight()}; }

void XWindow::MoveWindow(int dx, int dy) {
  RECT r{m_rect.left + dx, m_rect.top + dy, m_rect.right + dx, m_rect.bottom + dy};
  SetWindowPos(&r);
}

// rc is in the same coordinates as m_rect and is clipped to it; null means the whole window.
void XWindow::InvalidRect(const RECT* rc) {
  XDesktop* desktop = ExistingDesktop();
  if (!desktop || !IsShown()) return;
  desktop->InvalidateScreen(rc ? trellis::Intersect(*rc, m_rect) : m_rect);
}

// ---- text ----

void XWindow::SetWindowTextA(const char* text) {
  m_text = text ? text : "";
  InvalidRect();
}

// ---- state ----

void XWindow::SetVisible(bool visible) {
  if (visible == m_visible) return;
  if (!visible) {
    // Hiding invalidates before the flag changes and showing after it, because InvalidRect ignores
    // a window that is not shown.
    InvalidRect();
    m_visible = false;
    if (XDesktop* desktop = ExistingDesktop()) desktop->Forget(this);
  } else {
    m_visible = true;
    InvalidRect();
  }
}

bool XWindow::IsShown() const {
  const XWindow* window = this;
  for (; window; window = window->m_parent) {
    if (!window->m_visible) return false;
    if (window->GetWindowType() == kWindowTypeDesktop) return true;
  }
  // The chain ended without a desktop, so a detached tree is not shown even if its windows are all
  // visible.
  return false;
}

void XWindow::SetEnabled(bool enabled) {
  if (enabled == m_enabled) return;
  m_enabled = enabled;
  InvalidRect();
  if (!enabled) {
    if (XDesktop* desktop = ExistingDesktop()) {
      // The window stays on screen, so only focus, capture and press are named here, unlike in
      // SetVisible.
      desktop->Forget(this,
                      XDesktop::kForgetFocus | XDesktop::kForgetCapture | XDesktop::kForgetPress);
    }
  }
}

bool XWindow::IsEffectivelyEnabled() const {
  for (const XWindow* window = this; window; window = window->m_parent) {
    if (!window->m_enabled) return false;
  }
  return true;
}

void XWindow::SetFocus() {
  if (XDesktop* desktop = CTrellisHelper::GetGameDesktop()) desktop->SetFocusWindow(this);
}

bool XWindow::IsGlobalFocus() const {
  XDesktop* desktop = ExistingDesktop();
  return desktop && desktop->GetFocusWindow() == this;
}

void XWindow::SetCapture() {
  if (XDesktop* desktop = CTrellisHelper::GetGameDesktop()) desktop->SetCaptureWindow(this);
}

bool XWindow::IsCapture() const {
  XDesktop* desktop = ExistingDesktop();
  if (!desktop) return false;
  // An explicit capture decides alone: if another window holds it, the drag target below does not
  // count.
  if (desktop->GetCaptureWindow()) return desktop->GetCaptureWindow() == this;
  // The window that took a press keeps the mouse until the buttons are released.
  return desktop->GetHeldButtons() != 0 && desktop->GetDragTarget() == this;
}

void XWindow::ReleaseCapture() {
  XDesktop* desktop = ExistingDesktop();
  // Only the holder can release, so a late call does not end another window's capture.
  if (desktop && desktop->GetCaptureWindow() == this) desktop->SetCaptureWindow(nullptr);
}

void XWindow::SetCursor(int cursor) { m_cursor = cursor; }

POINT XWindow::GetCursor() {
  XDesktop* desktop = ExistingDesktop();
  return desktop ? desktop->GetCursorPos() : POINT{0, 0};
}

void XWindow::SetActive() {
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  if (!desktop) return;
  XWindow* focus = desktop->GetFocusWindow();
  // Focus already inside this window stays where it is, so activating a panel does not take it
  // from a child.
  if (focus != this && !(focus && focus->IsChildOf(this))) SetFocus();
}

void XWindow::SetWndTraits(unsigned traits, int on) {
  // Other bits are kept: with traits 5, switching 4 off leaves 1.
  if (on) {
    m_traits |= traits;
  } else {
    m_traits &= ~traits;
  }
}

void XWindow::SetMask(bool mask) {
  m_mask = mask;
  InvalidRect();
}

void XWindow::SetAlpha(int alpha) {
  m_alpha = std::clamp(alpha, 0, static_cast<int>(kWindowAlphaOpaque));
  InvalidRect();
}

void XWindow::SetBitmap(IBitmap* bitmap) {
  m_bitmap = bitmap;
  InvalidRect();
}

void XWindow::SetForeColor(WPixel color) {
  m_foreColor = color;
  InvalidRect();
}

void XWindow::SetBackColor(WPixel color) {
  m_backColor = color;
  // The flag, not the colour's value, tells OnEraseBkgnd whether to fill.
  m_hasBackColor = true;
  InvalidRect();
}

void XWindow::ClearBackColor() {
  m_hasBackColor = false;
  InvalidRect();
}

void XWindow::SetFont(ITTFont* font) {
  m_font = font ? font : XFontCreate::GetDefaultFont();
  InvalidRect();
}

// Answers the pressed window only while a button is held and only if it lies below this one; a
// press on this window itself gives null.
XWindow* XWindow::GetMouseHolder() const {
  XDesktop* desktop = ExistingDesktop();
  if (!desktop || desktop->GetHeldButtons() == 0) return nullptr;
  XWindow* press = desktop->GetPressWindow();
  return press && press->IsChildOf(this) ? press : nullptr;
}

void XWindow::SetMouseMove() {
  if (XDesktop* desktop = ExistingDesktop()) desktop->SetDragTarget(this);
}

void XWindow::SetBitmapPath(const char* path) { m_bitmapPath = path ? path : ""; }

void XWindow::LoadAllImage() {
  CImageLoader* loader = CImageLoader::GetInstance();
  if (m_ownBitmap) {
    // Cleared before the image is freed so that m_bitmap does not dangle; a bitmap set through
    // SetBitmap is kept.
    if (m_bitmap == m_ownBitmap) m_bitmap = nullptr;
    loader->FreeImage(m_ownBitmap);
    m_ownBitmap = nullptr;
  }
  if (!m_bitmapPath.empty()) {
    m_ownBitmap = loader->LoadImageA(m_bitmapPath.c_str());
    // If loading fails, a bitmap set from outside stays in use.
    if (m_ownBitmap) m_bitmap = m_ownBitmap;
  }
  InvalidRect();
}

void XWindow::LoadStockProperty(IResObject*) {}

// ---- default handling ----

void XWindow::OnMouseDown(int button, unsigned, POINT pt) {
  if (button != kMouseButtonLeft) return;
  XDesktop* desktop = ExistingDesktop();
  XWindow* top = GetTopLevelWindow();
  if (!desktop || !top) return;
  for (XWindow* window = this; window && window != desktop; window = window->m_parent) {
    // One window in the chain that is not movable stops the drag, even when the top-level window
    // is movable.
    if (!window->m_movable) return;
  }
  // The top-level window is moved, not the child that was pressed.
  desktop->BeginMove(top, pt);
}

void XWindow::OnMouseUp(int button, unsigned, POINT) {
  XDesktop* desktop = ExistingDesktop();
  if (button == kMouseButtonLeft && desktop && desktop->IsMoving()) desktop->EndMove();
}

void XWindow::OnMouseMove(int, unsigned flags, POINT pt) {
  XDesktop* desktop = ExistingDesktop();
  if (desktop && desktop->IsMoving() && (flags & kMouseFlagLeft)) desktop->UpdateMove(pt);
}

void XWindow::OnMouseWheel(unsigned flags, int delta, POINT pt) {
  // An unhandled wheel turn climbs parent by parent and stops below the desktop. OnKeyDown does
  // the same.
  if (m_parent && m_parent->GetWindowType() != kWindowTypeDesktop) {
    m_parent->OnMouseWheel(flags, delta, pt);
  }
}

void XWindow::OnKeyDown(unsigned key, unsigned flags) {
  if (m_parent && m_parent->GetWindowType() != kWindowTypeDesktop) {
    m_parent->OnKeyDown(key, flags);
  }
}

void XWindow::OnChar(unsigned, unsigned) {}
void XWindow::OnMouseEnter() {}
void XWindow::OnMouseExit() {}
void XWindow::OnSetFocus() {}
void XWindow::OnKillFocus() {}

// Out of line so that the module never reads the toolkit's own containers.
int XWindow::GetChildCount() const { return static_cast<int>(m_children.size()); }
const char* XWindow::GetWindowTextA() const { return m_text.c_str(); }
const char* XWindow::GetBitmapPath() const { return m_bitmapPath.c_str(); }

int XWindow::PrepareBitmapFlags(IBitmap* bitmap) const {
  // -1 tells the caller to skip drawing, as the window is fully transparent.
  if (m_alpha <= 0) return -1;
  int flags = kBlitCopy;
  if (m_alpha < kWindowAlphaOpaque) {
    // The alpha is stored in the bitmap, not in the flags, so this has to run before each draw. A
    // half-transparent masked window gets kBlitAlpha with kBlitMasked.
    if (bitmap) bitmap->SetAlpha(m_alpha);
    flags = kBlitAlpha;
  }
  if (m_mask) flags |= kBlitMasked;
  return flags;
}

void XWindow::OnEraseBkgnd(IEasel* easel, const RECT* rect) {
  if (!easel || !rect) return;
  if (m_bitmap) {
    const int flags = PrepareBitmapFlags(m_bitmap);
    if (flags >= 0) {
      m_bitmap->Draw(easel, rect->left, rect->top, rect->right - rect->left,
                     rect->bottom - rect->top, 0, 0, flags);
    }
    // A bitmap replaces the back colour altogether, even when alpha 0 kept it from being drawn.
    return;
  }
  if (m_hasBackColor && m_alpha > 0) {
    easel->FillRect(rect, m_backColor, kBlendNormal, std::min(m_alpha, 255));
  }
}

void XWindow::OnDraw(IEasel*, const RECT*) {}

// Drops the desktop's hold on the window as DestroyWindow does, but leaves it in the tree.
void XWindow::LeaveInteraction() {
  InvalidRect();
  if (XDesktop* desktop = ExistingDesktop()) desktop->Forget(this);
}
