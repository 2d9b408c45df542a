// XEdit: GBK text editing, caret and selection, single-line scrolling and multi-line wrapping.
//
// Map: text changes (Insert, DeleteRange) keep the caret on character boundaries; keys and
// characters (OnKeyDown, OnChar) turn into those changes; LayoutRows cuts the text into display
// rows (at "\n" and, for multi-line boxes, at the width); drawing and hit testing share it.
#include "host/trellis/XEdit.h"

#include <algorithm>
#include <cstring>

#include "host/IResObject.h"
#include "platform/trellis/Easel.h"
#include "platform/trellis/Gbk.h"

namespace {

constexpr int kPadding = 2;
const WPixel kSelectionColor(60, 90, 170);

}  // namespace

XEdit::XEdit(XWindow* parent) : XWindow(parent) {}

// ---- text ----

namespace {

// The last character boundary at or before pos (clamped to the text) in a text of length bytes.
// GBK cannot be read backwards (trail bytes look like lead bytes): the walk starts at the front.
int BoundaryAtOrBefore(const char* text, int length, int pos) {
  // For one single-byte character followed by a two-byte one, the boundaries are 0, 1 and 3: pos 2
  // gives 1, and pos 3 gives 3. The cost grows with pos, as each call walks from the front.
  pos = std::clamp(pos, 0, length);
  int boundary = 0;
  while (boundary < length) {
    const int next = boundary + trellis::GbkCharLength(text, boundary, length);
    if (next > pos) break;
    boundary = next;
  }
  return boundary;
}

}  // namespace

void XEdit::SetWindowTextA(const char* text) {
  // Copied first, since the argument may be this window's own text, as in LoadStockProperty.
  std::string value = text ? text : "";
  if (m_maxLen > 0) {
    // The longest prefix of at most m_maxLen bytes that ends on a character.
    value.resize(static_cast<size_t>(
        BoundaryAtOrBefore(value.data(), static_cast<int>(value.size()), m_maxLen)));
  }
  XWindow::SetWindowTextA(value.c_str());
  // The caret goes to the end with nothing selected. Edited is not called here, in contrast to
  // ReplaceSel and DeleteRange.
  m_caret = m_anchor = static_cast<int>(value.size());
  m_pendingLead = -1;
  m_scrollX = m_scrollY = 0;
  Changed();
}

void XEdit::SetMaxLen(int maxBytes) {
  // The limit counts bytes, not characters; zero or a negative value means no limit. Text that
  // already fits is left alone, so its caret and scroll position survive.
  m_maxLen = std::max(maxBytes, 0);
  const std::string text = GetWindowTextA();
  if (m_maxLen > 0 && static_cast<int>(text.size()) > m_maxLen) SetWindowTextA(text.c_str());
}

void XEdit::SetMultiLine(bool multiLine) {
  m_multiLine = multiLine;
  InvalidRect();
}

void XEdit::SetPassword(bool password) {
  m_password = password;
  InvalidRect();
}

// The caret can lie on either side of the anchor, depending on which way the selection was made.
int XEdit::GetSelStart() const { return std::min(m_caret, m_anchor); }
int XEdit::GetSelEnd() const { return std::max(m_caret, m_anchor); }

void XEdit::doSelAll() {
  m_anchor = 0;
  m_caret = static_cast<int>(std::strlen(GetWindowTextA()));
  Changed();
}

void XEdit::SetSel(int start, int end) {
  const std::string text = GetWindowTextA();
  const int length = static_cast<int>(text.size());
  // Both ends snap down to character boundaries.
  m_anchor = BoundaryAtOrBefore(text.data(), length, start);
  m_caret = BoundaryAtOrBefore(text.data(), length, end);
  Changed();
}

int XEdit::PrevChar(int pos) const {
  const char* text = GetWindowTextA();
  const int length = static_cast<int>(std::strlen(text));
  // The start of the character that ends at or holds the byte before pos.
  return std::min(BoundaryAtOrBefore(text, length, pos - 1), pos);
}

// pos must be a character boundary, because the length is read from the byte found there. At the
// end of the text it stays put.
int XEdit::NextChar(int pos) const {
  const char* text = GetWindowTextA();
  const int length = static_cast<int>(std::strlen(text));
  if (pos >= length) return length;
  return pos + trellis::GbkCharLength(text, pos, length);
}

void XEdit::DeleteRange(int start, int end) {
  std::string text = GetWindowTextA();
  // Both ends must already be character boundaries; the clamps just keep them inside the text. A
  // reversed range becomes empty and removes nothing. Read-only is not tested here, so callers
  // such as OnKeyDown do that.
  start = std::clamp(start, 0, static_cast<int>(text.size()));
  end = std::clamp(end, start, static_cast<int>(text.size()));
  text.erase(static_cast<size_t>(start), static_cast<size_t>(end - start));
  XWindow::SetWindowTextA(text.c_str());
  m_caret = m_anchor = start;
  Changed();
  if (end > start) Edited();
}

bool XEdit::ReplaceSel(const char* insert) {
  if (m_readOnly || !insert) return false;
  std::string text = GetWindowTextA();
  const int start = GetSelStart(), end = GetSelEnd();
  const int added = static_cast<int>(std::strlen(insert));
  // All or nothing: an insert that does not fit is refused, not shortened. With a limit of 10 and
  // 9 bytes of text, a two-byte character fails (11), but replacing a selected single byte with it
  // works (9 - 1 + 2 = 10).
  if (m_maxLen > 0 && static_cast<int>(text.size()) - (end - start) + added > m_maxLen) {
    return false;
  }
  text.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), insert);
  XWindow::SetWindowTextA(text.c_str());
  m_caret = m_anchor = start + added;
  Changed();
  // Replacing nothing with nothing still returns true but is not reported as an edit.
  if (added > 0 || end > start) Edited();
  return true;
}

// Call after the text or caret has changed: it reads the stored text, brings caret and anchor back
// into range, scrolls the caret into view and asks for a redraw. m_scrollY counts rows, while
// m_scrollX counts pixels.
void XEdit::Changed() {
  const int length = static_cast<int>(std::strlen(GetWindowTextA()));
  m_caret = std::clamp(m_caret, 0, length);
  m_anchor = std::clamp(m_anchor, 0, length);
  ITTFont* font = GetFont();
  if (font) {
    // Keep the caret in view.
    if (m_multiLine) {
      const std::vector<Row> rows = LayoutRows();
      int caretRow = 0;
      for (size_t i = 0; i < rows.size(); ++i) {
        // The last row that starts at or before the caret wins, so a caret on a wrap point belongs
        // to the lower row.
        if (rows[i].start <= m_caret) caretRow = static_cast<int>(i);
      }
      // A box 50 high with a 14 pixel font shows (50 - 4) / 14 = 3 rows. If the caret goes to row
      // 5 with m_scrollY at 0, m_scrollY becomes 3 and rows 3 to 5 are shown.
      const int visibleRows = std::max(1, (GetHeight() - 2 * kPadding) / font->GetHeight());
      if (caretRow < m_scrollY) m_scrollY = caretRow;
      if (caretRow >= m_scrollY + visibleRows) m_scrollY = caretRow - visibleRows + 1;
    } else {
      const int caretX = font->GetTextWidth(DisplayText(0, m_caret).c_str());
      const int view = std::max(1, GetWidth() - 2 * kPadding);
      // With a view of 100 pixels, a caret at 130 sets m_scrollX to 30, which puts it exactly on
      // the right edge.
      if (caretX - m_scrollX > view) m_scrollX = caretX - view;
      if (caretX < m_scrollX) m_scrollX = caretX;
    }
  }
  InvalidRect();
}

// Drawing, wrapping and hit testing measure this string and not the raw text, so positions stay
// right in password boxes. There each character gives one star, even if it takes two bytes. start
// and end must be character boundaries.
std::string XEdit::DisplayText(int start, int end) const {
  const char* text = GetWindowTextA();
  if (!m_password) return std::string(text + start, text + end);
  const int length = static_cast<int>(std::strlen(text));
  std::string stars;
  for (int pos = start; pos < end; pos += trellis::GbkCharLength(text, pos, length)) stars += '*';
  return stars;
}

// ---- typing ----

void XEdit::OnChar(unsigned ch, unsigned flags) {
  XWindow::OnChar(ch, flags);
  // Input arrives one byte at a time, so larger values are ignored.
  if (m_readOnly || ch > 0xFF) return;
  const unsigned char byte = static_cast<unsigned char>(ch);
  if (m_pendingLead >= 0) {
    const int lead = m_pendingLead;
    // Cleared before the test, so a lead byte is used at most once. A lead followed by '1', which
    // is no GBK trail byte, is dropped and '1' is typed alone.
    m_pendingLead = -1;
    if (trellis::IsGbkTrail(byte)) {
      const char pair[3] = {static_cast<char>(lead), static_cast<char>(byte), 0};
      ReplaceSel(pair);
      return;
    }
    // A lead byte without its trail byte is dropped; the new byte stands on its own.
  }
  if (trellis::IsGbkLead(byte)) {
    // Nothing is inserted until the second byte arrives. Caret keys, deletion, a left mouse press
    // or losing the focus discard the waiting byte.
    m_pendingLead = byte;
    return;
  }
  if (byte < 0x20 || byte >= 0x7F) return;  // control characters, DEL, lone 0x80 / 0xFF
  const char single[2] = {static_cast<char>(byte), 0};
  ReplaceSel(single);
}

void XEdit::OnKeyDown(unsigned key, unsigned flags) {
  const bool shift = (flags & kMouseFlagShift) != 0;
  const bool control = (flags & kMouseFlagControl) != 0;
  const int length = static_cast<int>(std::strlen(GetWindowTextA()));
  // Shift leaves the anchor where it is, which extends the selection; without it the anchor
  // follows and the selection collapses.
  auto moveCaret = [&](int pos) {
    m_caret = pos;
    if (!shift) m_anchor = pos;
    m_pendingLead = -1;
    Changed();
  };
  const std::vector<Row> rows = LayoutRows();
  int row = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].start <= m_caret) row = static_cast<int>(i);
  }
  switch (key) {
    case VK_BACK:
    case VK_DELETE:
      // Delete keys are consumed even when nothing can be deleted, so they do not travel up to the
      // parent.
      if (m_readOnly) return;
      m_pendingLead = -1;
      if (GetSelStart() != GetSelEnd()) {
        DeleteRange(GetSelStart(), GetSelEnd());
      } else if (key == VK_BACK && m_caret > 0) {
        DeleteRange(PrevChar(m_caret), m_caret);
      } else if (key == VK_DELETE && m_caret < length) {
        DeleteRange(m_caret, NextChar(m_caret));
      }
      return;
    case VK_LEFT:
      // Without Shift, an existing selection collapses to its edge and the caret does not step:
      // for a selection from 2 to 5, Left goes to 2 and Right goes to 5.
      moveCaret(!shift && GetSelStart() != GetSelEnd() ? GetSelStart() : PrevChar(m_caret));
      return;
    case VK_RIGHT:
      moveCaret(!shift && GetSelStart() != GetSelEnd() ? GetSelEnd() : NextChar(m_caret));
      return;
    case VK_HOME:
      moveCaret(control || rows.empty() ? 0 : rows[static_cast<size_t>(row)].start);
      return;
    case VK_END:
      moveCaret(control || rows.empty() ? length : rows[static_cast<size_t>(row)].end);
      return;
    case VK_UP:
    case VK_DOWN: {
      // A single-line box has no use for these keys and passes them on to the base class.
      if (!m_multiLine) break;
      const int target = row + (key == VK_UP ? -1 : 1);
      if (target < 0 || target >= static_cast<int>(rows.size())) return;
      ITTFont* font = GetFont();
      const Row& current = rows[static_cast<size_t>(row)];
      // The caret's distance from the start of its row is the column to aim for. It is measured
      // afresh on each key press and not remembered, so passing through a short row loses the old
      // column.
      const int x = font ? font->GetTextWidth(DisplayText(current.start, m_caret).c_str()) : 0;
      const Row& next = rows[static_cast<size_t>(target)];
      int pos = next.start;
      // Stops at the last boundary that is not to the right of x, or at the end of the row.
      while (pos < next.end && font &&
             font->GetTextWidth(DisplayText(next.start, NextChar(pos)).c_str()) <= x) {
        pos = NextChar(pos);
      }
      moveCaret(pos);
      return;
    }
    case VK_RETURN:
      // In a single-line box Enter goes to the base class handler.
      if (!m_multiLine) break;
      m_pendingLead = -1;
      ReplaceSel("\n");
      return;
    default:
      if (control && (key == 'A' || key == 'a')) {
        doSelAll();
        return;
      }
      break;  // up the tree (Escape reaches the main window)
  }
  XWindow::OnKeyDown(key, flags);
}

// ---- layout and mouse ----

std::vector<XEdit::Row> XEdit::LayoutRows() const {
  // Rows are byte ranges with an exclusive end, and a newline belongs to no row: "ab\\ncd" gives
  // {0,2} and {3,5}. Where a row wraps, its end equals the next start.
  std::vector<Row> rows;
  const char* text = GetWindowTextA();
  const int length = static_cast<int>(std::strlen(text));
  ITTFont* font = GetFont();
  const int width = std::max(1, GetWidth() - 2 * kPadding);
  int start = 0;
  int x = 0;
  int pos = 0;
  while (pos < length) {
    if (text[pos] == '\n') {
      rows.push_back(Row{start, pos});
      start = ++pos;
      x = 0;
      continue;
    }
    const int next = pos + trellis::GbkCharLength(text, pos, length);
    // A carriage return stays inside its row but adds no width.
    if (m_multiLine && font && text[pos] != '\r') {
      const int advance = font->GetTextWidth(DisplayText(pos, next).c_str());
      // The second test keeps at least one character in each row, even if the box is narrower than
      // that character. At width 20 with 8 pixel characters, the third would reach 24 and starts a
      // new row.
      if (x + advance > width && pos > start) {
        rows.push_back(Row{start, pos});
        start = pos;
        x = 0;
      }
      x += advance;
    }
    pos = next;
  }
  // Added without a condition, so callers can count on at least one row: empty text gives {0,0},
  // and text ending in a newline gets an empty last row.
  rows.push_back(Row{start, length});
  return rows;
}

int XEdit::HitTestPos(POINT pt) const {
  ITTFont* font = GetFont();
  // Without a font nothing can be measured, so the caret stays where it is.
  if (!font) return m_caret;
  const std::vector<Row> rows = LayoutRows();
  const RECT& r = GetWindowRect();
  int rowIndex = 0;
  if (m_multiLine) {
    rowIndex = m_scrollY + (pt.y - r.top - kPadding) / font->GetHeight();
    // A drag can go above or below the text; it then selects up to the first or last row.
    rowIndex = std::clamp(rowIndex, 0, static_cast<int>(rows.size()) - 1);
  }
  const Row& row = rows[static_cast<size_t>(rowIndex)];
  const int x = pt.x - r.left - kPadding + (m_multiLine ? 0 : m_scrollX);
  int pos = row.start;
  int left = 0;
  while (pos < row.end) {
    const int next = NextChar(pos);
    const int right = font->GetTextWidth(DisplayText(row.start, next).c_str());
    // The middle of a character decides the side: for one that spans 10 to 18, x = 13 lands before
    // it and x = 14 after it.
    if (x < (left + right) / 2) break;
    left = right;
    pos = next;
  }
  return pos;
}

void XEdit::OnMouseDown(int button, unsigned flags, POINT pt) {
  if (button != kMouseButtonLeft) {
    XWindow::OnMouseDown(button, flags, pt);
    return;
  }
  m_caret = HitTestPos(pt);
  // Shift with a click keeps the anchor and extends the selection to the new caret.
  if (!(flags & kMouseFlagShift)) m_anchor = m_caret;
  m_selecting = true;
  m_pendingLead = -1;
  Changed();
}

void XEdit::OnMouseMove(int button, unsigned flags, POINT pt) {
  // The desktop keeps sending moves here while the button is held, so the selection also follows a
  // pointer outside the box. The anchor set by the press stays fixed.
  if (m_selecting && (flags & kMouseFlagLeft)) {
    m_caret = HitTestPos(pt);
    Changed();
    return;
  }
  XWindow::OnMouseMove(button, flags, pt);
}

void XEdit::OnMouseUp(int button, unsigned flags, POINT pt) {
  if (button == kMouseButtonLeft) m_selecting = false;
  XWindow::OnMouseUp(button, flags, pt);
}

void XEdit::OnMouseEnter() { XWindow::OnMouseEnter(); }
void XEdit::OnMouseExit() { XWindow::OnMouseExit(); }

void XEdit::OnSetFocus() {
  XWindow::OnSetFocus();
  InvalidRect();
}

void XEdit::OnKillFocus() {
  XWindow::OnKillFocus();
  // Half a character must not be completed by a byte typed after the focus returns.
  m_pendingLead = -1;
  m_selecting = false;
  InvalidRect();
}

void XEdit::LoadStockProperty(IResObject* node) {
  XWindow::LoadStockProperty(node);
  if (!node) return;
  int value = 0;
  // Properties that are absent keep the current setting.
  if (node->GetProperty("multiline", &value, 0)) SetMultiLine(value != 0);
  if (node->GetProperty("readonly", &value, 0)) SetReadOnly(value != 0);
  if (node->GetProperty("password", &value, 0)) SetPassword(value != 0);
  if (node->GetProperty("maxlen", &value, 0)) SetMaxLen(value);
  // The caption (stock "caption") is the initial text: apply the limit to it as well.
  SetWindowTextA(GetWindowTextA());
}

// ---- drawing ----

void XEdit::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  ITTFont* font = GetFont();
  if (!easel || !rect || !font) return;
  const RECT inner{rect->left + kPadding, rect->top + kPadding, rect->right - kPadding,
                   rect->bottom - kPadding};
  const int lineHeight = font->GetHeight();
  const std::vector<Row> rows = LayoutRows();
  const int selStart = GetSelStart(), selEnd = GetSelEnd();
  const bool focused = IsGlobalFocus();
  const WPixel color = IsEffectivelyEnabled() ? GetForeColor() : WPixel(128, 128, 128);
  // A single line is centred vertically; several lines start at the top padding.
  int y = m_multiLine ? inner.top : rect->top + (GetHeight() - lineHeight) / 2;
  // The scroll row may lie past the end when the layout has changed without a call to Changed, for
  // example after SetMultiLine, so it is limited to the last row.
  const int firstRow = m_multiLine ? std::min(m_scrollY, static_cast<int>(rows.size()) - 1) : 0;
  for (size_t i = static_cast<size_t>(std::max(firstRow, 0)); i < rows.size() && y < inner.bottom;
       ++i, y += lineHeight) {
    const Row& row = rows[i];
    const int x = inner.left - (m_multiLine ? 0 : m_scrollX);
    // Selection behind the text.
    const int from = std::max(selStart, row.start), to = std::min(selEnd, row.end);
    // The selection is kept but not painted while another window has the focus.
    if (from < to && focused) {
      const int x0 = x + font->GetTextWidth(DisplayText(row.start, from).c_str());
      const int x1 = x + font->GetTextWidth(DisplayText(row.start, to).c_str());
      const RECT band{x0, y, x1, y + lineHeight};
      // Cut to the padded area, because a scrolled line can begin left of it or run past its right
      // edge.
      const RECT clipped = trellis::Intersect(band, inner);
      easel->FillRect(&clipped, kSelectionColor);
    }
    const std::string shown = DisplayText(row.start, row.end);
    easel->DrawString(font, x, y, shown.c_str(), color, &inner);
    // A caret on a wrap point fits the end of one row and the start of the next, and just the
    // lower row draws it. Before a newline the next start is greater than this row's end, so the
    // caret stays on this row.
    const bool caretHere =
        m_caret >= row.start && m_caret <= row.end &&
        (i + 1 == rows.size() || m_caret < rows[i + 1].start || rows[i + 1].start > row.end);
    if (focused && caretHere && !m_readOnly) {
      const int cx = x + font->GetTextWidth(DisplayText(row.start, m_caret).c_str());
      // The right edge itself is allowed, because that is where Changed leaves the caret after
      // scrolling right.
      if (cx >= inner.left && cx < inner.right + 1) {
        easel->DrawLine(POINT{cx, y}, POINT{cx, y + lineHeight - 1}, color);
      }
    }
  }
}
