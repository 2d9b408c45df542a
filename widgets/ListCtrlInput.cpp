// ListCtrl: mouse, wheel, keys, focus and hover.
#include <algorithm>

#include "host/Win32.h"
#include "host/trellis/CTrellisHelper.h"
#include "widgets/GbkChar.h"
#include "widgets/GbkMatch.h"
#include "widgets/ListCtrl.h"
#include "widgets/WidgetMetrics.h"

using widgetmetrics::Inside;

namespace {

// The list holds the mouse for a drag: it has the capture or took the press being held.
bool HoldsMouse(const XWindow* window) {
  // Capture settles it at once; otherwise the desktop's press window decides, and with no desktop
  // the answer is false.
  if (window->IsCapture()) return true;
  XDesktop* desktop = CTrellisHelper::GetGameDesktop();
  return desktop != nullptr && desktop->GetPressWindow() == window;
}

}  // namespace

// A press over the scroll bar goes to the bar alone and never reaches XWindow. Other presses,
// including those outside the window rectangle, still end in the base handler after any sort or
// selection.
void ListCtrl::OnMouseDown(int button, unsigned flags, POINT pt) {
  if (Inside(GetWindowRect(), pt)) {
    if (IsOverScrollBar(pt)) {
      m_scrollBar->OnMouseDown(button, flags, pt);
      return;
    }
    if (button == kMouseButtonLeft) {
      if (IsInHeader(&pt)) {
        SortByHeader(HitTestHeader(&pt));
      } else {
        SetCurSel(HitTestItem(&pt));
      }
    } else if (button == kMouseButtonRight && !IsInHeader(&pt)) {
      SetCurSelAt(HitTestItem(&pt), &pt);
    }
  }
  XWindow::OnMouseDown(button, flags, pt);
}

void ListCtrl::OnMouseUp(int button, unsigned flags, POINT pt) {
  if (button == kMouseButtonLeft && Inside(GetWindowRect(), pt) && !IsOverScrollBar(pt)) {
    ToggleCheck(HitTestCellColumn(&pt));
  }
  XWindow::OnMouseUp(button, flags, pt);
}

// While the mouse is held, only the selection can follow it: the hovered cell keeps its old value,
// because just the last branch updates it.
void ListCtrl::OnMouseMove(int button, unsigned flags, POINT pt) {
  if (HoldsMouse(this)) {
    if ((flags & kMouseFlagLeft) != 0) {
      const int row = HitTestItem(&pt);
      // A drag past the rows leaves the selection as it was.
      if (IsVisibleRow(row)) SetCurSel(row);
    }
  } else if (IsOverScrollBar(pt)) {
    m_scrollBar->OnMouseMove(button, flags, pt);
    return;
  } else {
    int row = -1;
    int col = -1;
    const int header = HitTestHeader(&pt);
    // The header index is passed even when it is -1. Over a header, row and col stay -1, so the
    // check below also drops a cell hovered before.
    if (SetHeaderHover(header)) {
      SetCursor(kCursorHand);
    } else if (header == -1) {
      row = HitTestItem(&pt);
      col = HitTestCellColumn(&pt);
      SetCursor(IsCheckCell(row, col) ? kCursorHand : kCursorNormal);
    } else {
      SetCursor(kCursorNormal);
    }
    // The tool tip follows the hovered cell: redraw when it moves.
    if (row != m_hoverRow || col != m_hoverColumn) {
      m_hoverRow = row;
      m_hoverColumn = col;
      InvalidRect();
    }
  }
  XWindow::OnMouseMove(button, flags, pt);
}

void ListCtrl::OnMouseWheel(unsigned flags, int delta, POINT pt) {
  if (!m_scrollBar->IsVisible()) {
    XWindow::OnMouseWheel(flags, delta, pt);
    return;
  }
  // More steps than the range holds change nothing; a huge delta must not spin.
  const int range = m_scrollBar->GetMaxRange() - m_scrollBar->GetMinRange();
  // Widened before negating, since the lowest int has no positive counterpart in an int.
  const long long wanted = delta < 0 ? -static_cast<long long>(delta) : delta;
  // With a range of 10, a delta of -120 gives 11 steps down.
  const int steps = static_cast<int>(std::min<long long>(wanted, range + 1LL));
  for (int i = 0; i < steps; ++i) {
    if (delta > 0) {
      m_scrollBar->LineUp();
    } else {
      m_scrollBar->LineDown();
    }
  }
}

void ListCtrl::OnKeyDown(unsigned key, unsigned flags) {
  const int count = GetItemCount();
  const int first = GetScrollPos();
  // The last row in view: first 10 with 5 visible rows gives 14. Both bounds are read before the
  // selection moves, so the cases below compare the new row with the old view.
  const int last = first + m_visibleCount - 1;
  switch (key) {
    case VK_PRIOR: {
      const int row = SetCurSel(std::max(m_curSel - m_visibleCount, 0));
      if (row >= 0 && row < first) m_scrollBar->PageUp();
      return;
    }
    case VK_NEXT: {
      // Clamped to the last row; in an empty list this asks for row -1, hence the check on the
      // answer before paging.
      const int row = SetCurSel(std::min(m_curSel + m_visibleCount, count - 1));
      if (row >= 0 && row > last) m_scrollBar->PageDown();
      return;
    }
    case VK_END:
      SetCurSel(count - 1);
      m_scrollBar->SetScrollPos(m_scrollBar->GetMaxRange());
      return;
    case VK_HOME:
      SetCurSel(0);
      m_scrollBar->SetScrollPos(0);
      return;
    case VK_UP:
      if (m_curSel > 0) {
        const int row = SetCurSel(m_curSel - 1);
        if (row >= 0 && row < first) m_scrollBar->LineUp();
      }
      return;
    case VK_DOWN:
      // With nothing selected (-1) this picks row 0, whereas the up key then does nothing.
      if (m_curSel + 1 < count) {
        const int row = SetCurSel(m_curSel + 1);
        if (row > last) m_scrollBar->LineDown();
      }
      return;
    default:
      XWindow::OnKeyDown(key, flags);
  }
}

void ListCtrl::OnChar(unsigned ch, unsigned flags) {
  if (ch < 0x20 || ch == 0x7F || ch > 0xFF) {
    XWindow::OnChar(ch, flags);
    return;
  }
  const unsigned now = GetTickCount();
  // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFFB to 5 is 10 ms.
  if (now - m_typeAheadTick > kTypeAheadPauseMs) m_typeAhead.clear();
  m_typeAheadTick = now;
  m_typeAhead.push_back(static_cast<char>(ch));

  // A double-byte character arrives as its lead byte, then its trail byte: wait for the trail.
  const int length = static_cast<int>(m_typeAhead.size());
  int last = 0;
  // Walked from the start, because a trail byte alone cannot be told from a lead byte. last ends
  // at the start of the final character.
  for (int pos = 0; pos < length; pos += GbkCharLength(m_typeAhead.data(), pos, length)) {
    last = pos;
  }
  // The lone lead byte stays in m_typeAhead for the next call to complete.
  if (last == length - 1 && IsGbkLeadByte(static_cast<unsigned char>(m_typeAhead[last]))) return;

  const int count = GetItemCount();
  // Also keeps the remainder below from dividing by zero.
  if (count == 0) return;
  // One character typed again moves past the current row; a longer text may stay on it.
  const bool oneCharacter = last == 0;
  const int start = m_curSel < 0 ? 0 : (oneCharacter ? m_curSel + 1 : m_curSel);
  for (int i = 0; i < count; ++i) {
    // Wraps past the end: with 5 rows and row 4 current, one character starts at 5, which is row
    // 0, and tries row 4 last.
    const int row = (start + i) % count;
    if (!GbkStartsWithFolded(GetItemText(row, m_keyColumn), m_typeAhead)) continue;
    SetCurSel(row);
    const int first = GetScrollPos();
    if (row < first) {
      SetScrollPos(row);
    } else if (m_visibleCount > 0 && row >= first + m_visibleCount) {
      // Scrolls just far enough to make the match the bottom row: row 12 with 5 visible gives
      // position 8.
      SetScrollPos(row - m_visibleCount + 1);
    }
    return;
  }
}

void ListCtrl::OnMouseEnter() {
  if (IsEnabled()) SetCursor(kCursorHand);
  XWindow::OnMouseEnter();
}

void ListCtrl::OnMouseExit() {
  SetCursor(kCursorNormal);
  // No cell is hovered once the pointer has left: the tool tip goes with it.
  if (m_hoverRow != -1 || m_hoverColumn != -1) {
    m_hoverRow = m_hoverColumn = -1;
    InvalidRect();
  }
  XWindow::OnMouseExit();
}

void ListCtrl::OnSetFocus() {
  // DrawRows fills the selected row at full or half intensity depending on focus, so a focus
  // change needs a redraw.
  InvalidRect();
  XWindow::OnSetFocus();
}

void ListCtrl::OnKillFocus() {
  InvalidRect();
  XWindow::OnKillFocus();
}
