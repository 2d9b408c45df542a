// XScrollBar: range, position, page and line steps, arrows, track and thumb dragging.
#include "host/trellis/XScrollBar.h"

#include <algorithm>

#include "host/IResObject.h"
#include "host/trellis/RichText.h"
#include "platform/trellis/Callbacks.h"
#include "platform/trellis/Easel.h"
#include "platform/trellis/ScrollParts.h"

namespace {
// Keeps the thumb large enough to grab when the range is long.
constexpr int kMinThumb = 8;
}

XScrollBar::XScrollBar(XWindow* parent) : XWindow(parent) { m_size = trellis::kScrollPartSize; }

XScrollBar::~XScrollBar() {
  // Lets an attached container drop its pointer to this bar. Attach returns early when nothing is
  // attached, hence the separate ForgetAttachment below.
  Attach(nullptr);
  trellis::ForgetAttachment(this);
}

// A maximum below the minimum is raised to it, so 10 and 5 give the empty range 10 to 10. The
// thumb can change size while the position stays, and MoveTo does not redraw then, so the bar is
// redrawn here.
void XScrollBar::SetScrollRange(int minPos, int maxPos) {
  m_min = minPos;
  m_max = std::max(minPos, maxPos);
  InvalidRect();
  MoveTo(m_pos);
}

void XScrollBar::SetScrollPos(int pos) { MoveTo(pos); }

void XScrollBar::SetVisibleCount(int count) {
  m_page = std::max(count, 1);
  InvalidRect();
}

void XScrollBar::SetLineStep(int step) { m_lineStep = std::max(step, 1); }

void XScrollBar::SetSize(int size) {
  m_size = std::max(size, 1);
  InvalidRect();
}

void XScrollBar::SetStyle(int style) {
  // Any value other than vertical counts as horizontal.
  m_style = style == kScrollVertical ? kScrollVertical : kScrollHorizontal;
  InvalidRect();
}

void XScrollBar::Refresh() { InvalidRect(); }

void XScrollBar::Attach(XWindow* window) {
  if (m_attached == window) return;
  XWindow* old = m_attached;
  // Changed before the containers are told: when SetScrollBar runs in turn, it sees the new state
  // and does not call Attach again.
  m_attached = window;
  if (old && old->GetWindowType() == kWindowTypeItemContainer) {
    XItemContainer* container = static_cast<XItemContainer*>(old);
    if (container->GetScrollBar() == this) container->SetScrollBar(nullptr);
  }
  if (window) {
    trellis::RememberAttachment(this);
  } else {
    trellis::ForgetAttachment(this);
  }
  if (window && window->GetWindowType() == kWindowTypeItemContainer) {
    XItemContainer* container = static_cast<XItemContainer*>(window);
    if (container->GetScrollBar() != this) container->SetScrollBar(this);
  }
}

namespace {

// The position a step leads to, within the range: a script's line step or page may be as large as
// an int holds, so the sum is taken wider.
int Stepped(int pos, long long step, int min, int max) {
  return static_cast<int>(std::clamp<long long>(pos + step, min, max));
}

}  // namespace

void XScrollBar::LineUp() {
  MoveTo(Stepped(m_pos, -static_cast<long long>(m_lineStep), m_min, m_max));
}
void XScrollBar::LineDown() { MoveTo(Stepped(m_pos, m_lineStep, m_min, m_max)); }
void XScrollBar::PageUp() { MoveTo(Stepped(m_pos, -static_cast<long long>(m_page), m_min, m_max)); }
void XScrollBar::PageDown() { MoveTo(Stepped(m_pos, m_page, m_min, m_max)); }

// Line and page steps, dragging and the setters all change the position through here, so it stays
// in the range. An unchanged position notifies nobody, and m_pos is stored first so that
// PosChanged finds the new value in place.
void XScrollBar::MoveTo(int pos) {
  pos = std::clamp(pos, m_min, m_max);
  if (pos == m_pos) return;
  m_pos = pos;
  InvalidRect();
  if (m_attached) m_attached->InvalidRect();
  PosChanged(static_cast<uint32_t>(pos));
}

void XScrollBar::LoadStockProperty(IResObject* node) {
  XWindow::LoadStockProperty(node);
  if (!node) return;
  int value = 0;
  if (node->GetProperty("style", &value, kScrollVertical)) SetStyle(value);
  if (node->GetProperty("size", &value, trellis::kScrollPartSize)) SetSize(value);
  if (node->GetProperty("linestep", &value, 1)) SetLineStep(value);
  if (node->GetProperty("visiblecount", &value, 1)) SetVisibleCount(value);
  long range[2];
  // Applied only when both ends are given.
  if (node->GetArrayLong("range", range, 2) >= 2) {
    SetScrollRange(static_cast<int>(range[0]), static_cast<int>(range[1]));
  }
}

// ---- geometry: lengths along the bar ----

namespace {

// Arrow length: the button size, or half the bar when the bar is shorter than two buttons.
int ArrowLength(int barLength, int size) { return std::min(size, barLength / 2); }

}  // namespace

// What the two arrows leave over: a bar of 100 with buttons of 16 has 68, and one of 20 has arrows
// of 10 and no track.
int XScrollBar::TrackLength() const {
  const int length = m_style == kScrollVertical ? GetHeight() : GetWidth();
  return std::max(0, length - 2 * ArrowLength(length, m_size));
}

int XScrollBar::ThumbLength() const {
  const int track = TrackLength();
  const long long range = static_cast<long long>(m_max) - m_min;
  // The thumb's share of the track is the page's share of everything scrolled. With a track of 68,
  // a page of 200 and a range of 100, that is 68 * 200 / 300 = 45. SetVisibleCount keeps the page
  // at 1 or more, so an empty range does not divide by zero.
  const long long length = track * static_cast<long long>(m_page) / (range + m_page);
  // The track has the last word: on one shorter than kMinThumb the thumb fills it.
  return static_cast<int>(std::min<long long>(track, std::max<long long>(length, kMinThumb)));
}

RECT XScrollBar::GetUpButtonRect() const {
  const RECT& r = GetWindowRect();
  if (m_style == kScrollVertical) {
    return RECT{r.left, r.top, r.right, r.top + ArrowLength(GetHeight(), m_size)};
  }
  return RECT{r.left, r.top, r.left + ArrowLength(GetWidth(), m_size), r.bottom};
}

RECT XScrollBar::GetDownButtonRect() const {
  const RECT& r = GetWindowRect();
  if (m_style == kScrollVertical) {
    return RECT{r.left, r.bottom - ArrowLength(GetHeight(), m_size), r.right, r.bottom};
  }
  return RECT{r.right - ArrowLength(GetWidth(), m_size), r.top, r.right, r.bottom};
}

RECT XScrollBar::GetThumbRect() const {
  const int track = TrackLength();
  const int thumb = ThumbLength();
  const long long range = static_cast<long long>(m_max) - m_min;
  // The position is scaled to the space the thumb can move in. With 23 free, a range of 100 and
  // the position halfway, the offset is 23 * 50 / 100 = 11. An empty range puts the thumb at the
  // start.
  const int offset =
      range > 0
          ? static_cast<int>((track - thumb) * (static_cast<long long>(m_pos) - m_min) / range)
          : 0;
  const RECT up = GetUpButtonRect();
  const RECT& r = GetWindowRect();
  if (m_style == kScrollVertical) {
    return RECT{r.left, up.bottom + offset, r.right, up.bottom + offset + thumb};
  }
  return RECT{up.right + offset, r.top, up.right + offset + thumb, r.bottom};
}

// ---- input ----

void XScrollBar::OnMouseDown(int button, unsigned flags, POINT pt) {
  if (button != kMouseButtonLeft) {
    XWindow::OnMouseDown(button, flags, pt);
    return;
  }
  const RECT up = GetUpButtonRect(), down = GetDownButtonRect(), thumb = GetThumbRect();
  const bool vertical = m_style == kScrollVertical;
  const int along = vertical ? pt.y : pt.x;
  if (trellis::Contains(up, pt)) {
    LineUp();
  } else if (trellis::Contains(down, pt)) {
    LineDown();
  } else if (trellis::Contains(thumb, pt)) {
    m_draggingThumb = true;
    // Remembers where along the thumb it was grabbed, so that it does not jump to the pointer on
    // the first move.
    m_dragOffset = along - (vertical ? thumb.top : thumb.left);
  } else if (along < (vertical ? thumb.top : thumb.left)) {
    PageUp();
  } else {
    PageDown();
  }
}

void XScrollBar::OnMouseMove(int button, unsigned flags, POINT pt) {
  // The flags must also show the left button as held, so a drag whose release did not arrive here
  // stops following the pointer.
  if (!m_draggingThumb || !(flags & kMouseFlagLeft)) {
    XWindow::OnMouseMove(button, flags, pt);
    return;
  }
  const int free = TrackLength() - ThumbLength();
  // A thumb that fills the track cannot move, and the division below needs a free length above
  // zero.
  if (free <= 0) return;
  const bool vertical = m_style == kScrollVertical;
  const int trackStart = vertical ? GetUpButtonRect().bottom : GetUpButtonRect().right;
  const int along = static_cast<int>(vertical ? pt.y : pt.x);  // LONG is long on Windows
  const int offset = std::clamp(along - m_dragOffset - trackStart, 0, free);
  const long long range = static_cast<long long>(m_max) - m_min;
  // Reverses the scaling in GetThumbRect; adding half of free rounds to the nearest position. With
  // 23 free and a range of 100, offset 11 gives (1100 + 11) / 23 = 48.
  MoveTo(static_cast<int>(m_min + (offset * range + free / 2) / free));
}

void XScrollBar::OnMouseUp(int button, unsigned flags, POINT pt) {
  if (button == kMouseButtonLeft) m_draggingThumb = false;
  XWindow::OnMouseUp(button, flags, pt);
}

// Each unit of delta is one line step, positive towards the start. Every step goes through MoveTo,
// so PosChanged runs for each one that moves the bar.
void XScrollBar::OnMouseWheel(unsigned, int delta, POINT) {
  for (; delta > 0; --delta) LineUp();
  for (; delta < 0; ++delta) LineDown();
}

// ---- drawing ----

void XScrollBar::OnEraseBkgnd(IEasel* easel, const RECT* rect) {
  // A bitmap or back color set on the window replaces the standard track.
  if (GetBitmap() || HasBackColor()) {
    XWindow::OnEraseBkgnd(easel, rect);
    return;
  }
  if (easel && rect) trellis::DrawScrollPart(easel, *rect, trellis::ScrollPart::kTrack, false);
}

void XScrollBar::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  if (!easel) return;
  const bool vertical = m_style == kScrollVertical;
  using trellis::ScrollPart;
  trellis::DrawScrollPart(easel, GetUpButtonRect(),
                          vertical ? ScrollPart::kUpArrow : ScrollPart::kLeftArrow, false);
  trellis::DrawScrollPart(easel, GetDownButtonRect(),
                          vertical ? ScrollPart::kDownArrow : ScrollPart::kRightArrow, false);
  // When the arrows take up the whole bar there is no thumb to draw.
  if (TrackLength() > 0) {
    trellis::DrawScrollPart(easel, GetThumbRect(), ScrollPart::kThumb, m_draggingThumb);
  }
}
