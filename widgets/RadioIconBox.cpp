/*
 * Keeps one box of a group selected and paints each box as skin, icon and frame. A mouse release
 * goes to the group's Select, which writes the state of every member; a changed state invalidates
 * its box, so the frame follows at the next paint. Box and group hold plain pointers to each
 * other, and either destructor clears the link on the other side.
 */
#include "widgets/RadioIconBox.h"

#include <algorithm>

#include "widgets/Outline.h"
#include "widgets/ScriptProps.h"

namespace {
constexpr int kEmptyBoxSize = 30;
constexpr int kIconMargin = 3;
}  // namespace

// ---- RadioIconGroup ----

RadioIconGroup::~RadioIconGroup() {
  // A box that outlives the group would otherwise call Remove on a destroyed group from its own
  // destructor.
  for (RadioIconBox* box : m_boxes) box->m_group = nullptr;
}

RadioIconBox* RadioIconGroup::GetBox(int index) const {
  return index >= 0 && index < GetCount() ? m_boxes[index] : nullptr;
}

bool RadioIconGroup::Contains(const RadioIconBox* box) const {
  return std::find(m_boxes.begin(), m_boxes.end(), box) != m_boxes.end();
}

void RadioIconGroup::Add(RadioIconBox* box) {
  if (!Contains(box)) m_boxes.push_back(box);
}

void RadioIconGroup::Remove(RadioIconBox* box) {
  m_boxes.erase(std::remove(m_boxes.begin(), m_boxes.end(), box), m_boxes.end());
  // No other member takes over, so a group can be left without a selection.
  if (m_selected == box) m_selected = nullptr;
}

void RadioIconGroup::Select(RadioIconBox* box) {
  if (box != nullptr && !Contains(box)) return;
  m_selected = box;
  // With a null box no member matches, so all of them get 1.
  for (RadioIconBox* member : m_boxes) member->SetStateAndRedraw(member == box ? 0 : 1);
}

// ---- RadioIconBox ----

RadioIconBox::RadioIconBox(XWindow* parent) : XWindow(parent) {}

RadioIconBox::~RadioIconBox() { SetGroup(nullptr); }

bool RadioIconBox::InitParamList(long* values, int count) {
  return m_skin.Init(this, values, count);
}

bool RadioIconBox::LoadProperty(IResObject* res) {
  if (res == nullptr) return false;
  ReadColorProperty(res, "SelectColor", &m_selectColor);
  return true;
}

void RadioIconBox::SetIcon(IBitmap* icon) {
  m_icon = icon;
  const int width = icon != nullptr ? icon->GetWidth() + 2 * kIconMargin : kEmptyBoxSize;
  const int height = icon != nullptr ? icon->GetHeight() + 2 * kIconMargin : kEmptyBoxSize;
  const RECT& rc = GetWindowRect();
  const int centreX = rc.left + (rc.right - rc.left) / 2;
  const int centreY = rc.top + (rc.bottom - rc.top) / 2;
  // Right and bottom are left and top plus the full size, so an odd size loses no pixel to the
  // halving: centre 100 and width 37 give 82 to 119.
  const RECT sized{centreX - width / 2, centreY - height / 2, centreX - width / 2 + width,
                   centreY - height / 2 + height};
  // Invalidated before and after the move, so that the area a shrinking box gives up is repainted
  // too.
  InvalidRect();
  SetWindowPos(&sized);
  InvalidRect();
}

void RadioIconBox::SetGroup(RadioIconGroup* group) {
  // Joining the present group again skips Remove, which would drop the selection and the box's
  // place in the order.
  if (m_group == group) {
    if (group != nullptr) group->Add(this);
    return;
  }
  if (m_group != nullptr) m_group->Remove(this);
  m_group = group;
  if (group != nullptr) group->Add(this);
}

void RadioIconBox::SetSelected(bool unselected) {
  if (m_group == nullptr) {
    SetStateAndRedraw(unselected ? 1 : 0);
  } else if (!unselected) {
    m_group->Select(this);
  }
}

void RadioIconBox::SetStateAndRedraw(int unselected) {
  // An unchanged state costs no repaint, so Select can write to every member.
  if (m_unselected != unselected) InvalidRect();
  m_unselected = unselected;
}

bool RadioIconBox::IsTransparent() { return m_icon == nullptr || XWindow::IsTransparent(); }

void RadioIconBox::OnMouseUp(int button, unsigned flags, POINT pt) {
  if (m_group != nullptr) {
    m_group->Select(this);
  } else {
    SetStateAndRedraw(0);
  }
  // The state is settled first, so a handler already sees the new selection. It must leave the box
  // alive, since the base call below still uses it.
  Clicked();
  XWindow::OnMouseUp(button, flags, pt);
}

void RadioIconBox::OnMouseEnter() {
  SetCursor(kCursorHand);
  XWindow::OnMouseEnter();
}

void RadioIconBox::OnMouseExit() {
  SetCursor(kCursorNormal);
  XWindow::OnMouseExit();
}

void RadioIconBox::OnEraseBkgnd(IEasel* easel, const RECT* rect) {
  if (!m_skin.Draw(this, easel)) XWindow::OnEraseBkgnd(easel, rect);
}

void RadioIconBox::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  if (easel == nullptr) return;
  const RECT& rc = GetWindowRect();
  if (m_icon != nullptr) {
    const int flags = PrepareBitmapFlags(m_icon);
    if (flags >= 0) {
      m_icon->Draw(easel, rc.left + kIconMargin, rc.top + kIconMargin, m_icon->GetWidth(),
                   m_icon->GetHeight(), 0, 0, flags);
    }
  }
  if (m_unselected != 0) return;
  // In a box sized by SetIcon the frame lies directly around the icon: the icon starts at offset
  // 3, the frame's left line is at offset 2.
  const RECT frame{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2};
  if (frame.right <= frame.left || frame.bottom <= frame.top) return;
  DrawOutline(easel, frame, m_selectColor);
}
