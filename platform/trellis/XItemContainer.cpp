// XItemContainer: lines of items, wrapped into rows, scrolled by an attached bar.
#include <algorithm>
#include <cstring>

#include "host/IResObject.h"
#include "host/trellis/LineBreak.h"
#include "host/trellis/RichText.h"
#include "platform/trellis/Easel.h"
#include "platform/trellis/Gbk.h"

namespace {
constexpr int kScrollLineStep = 16;
}

// ---- XItemText ----

XItemText::XItemText(const char* text, WPixel color, ITTFont* font)
    : XItemText(text, text ? static_cast<int>(std::strlen(text)) : 0, color, font) {}

// Copies the bytes, so the caller's buffer may go away; null or a length of 0 or less gives an
// empty text. The width is measured once here and reused by each layout.
XItemText::XItemText(const char* text, int length, WPixel color, ITTFont* font)
    : m_text(text && length > 0 ? std::string(text, static_cast<size_t>(length)) : std::string()),
      m_color(color),
      m_font(font ? font : XFontCreate::GetDefaultFont()),
      m_width(m_font ? m_font->GetTextWidth(m_text.c_str()) : 0) {}

const char* XItemText::GetText() const { return m_text.c_str(); }

int XItemText::GetByteCount() const { return static_cast<int>(m_text.size()); }

int XItemText::GetWidth() const { return m_width; }

int XItemText::GetHeight() const { return m_font ? m_font->GetHeight() : 0; }

void XItemText::Draw(IEasel* easel, int x, int y) const {
  if (easel && m_font) easel->DrawString(m_font, x, y, m_text.c_str(), m_color);
}

// Answers a count of bytes, not characters. 0 means nothing fits; with mustTake, a text that is
// not empty gives at least its first character.
int XItemText::FitBytes(int width, bool mustTake) const {
  const int length = static_cast<int>(m_text.size());
  if (!m_font || m_width <= width) return length;
  return XLineBreak::FitBytes(m_font, m_text.c_str(), length, width, mustTake);
}

// Offsets are bytes, clamped to the text, and must stand on character boundaries or a double-byte
// character is split. The caller owns the new item.
XItem* XItemText::Slice(int start, int end) const {
  const int length = static_cast<int>(m_text.size());
  start = std::clamp(start, 0, length);
  end = std::clamp(end, start, length);
  return new XItemText(m_text.c_str() + start, end - start, m_color, m_font);
}

// ---- XItemContainer ----

XItemContainer::XItemContainer(XWindow* parent) : XWindow(parent) {}

XItemContainer::~XItemContainer() {
  // A bar that has since been attached to another window is left alone.
  if (m_scrollBar && m_scrollBar->GetAttached() == this) m_scrollBar->Attach(nullptr);
  Clear();
}

void XItemContainer::SetAutoWrap(bool wrap) {
  m_autoWrap = wrap;
  m_layoutValid = false;
  InvalidRect();
}

void XItemContainer::SetMargin(int margin) {
  // At most a script rectangle's reach: the layout doubles it and adds it to its rows.
  m_margin = std::clamp(margin, 0, kMaxScriptCoordinate);
  m_layoutValid = false;
  InvalidRect();
}

void XItemContainer::SetRowSpacing(int spacing) {
  m_rowSpacing = std::max(spacing, 0);
  m_layoutValid = false;
  InvalidRect();
}

void XItemContainer::SetScrollBar(XScrollBar* bar) {
  if (bar == m_scrollBar) return;
  XScrollBar* old = m_scrollBar;
  // The new bar is stored before the old one is detached, so anything called back from Attach
  // already sees the new one. With null, the container scrolls by m_ownScroll.
  m_scrollBar = bar;
  if (old && old->GetAttached() == this) old->Attach(nullptr);
  if (bar) {
    bar->Attach(this);
    bar->SetLineStep(kScrollLineStep);
  }
  m_layoutValid = false;
  InvalidRect();
}

// Deletes the items of the lines and the slices cut by Layout. The rows only point at these, so
// they must be emptied in the same call.
void XItemContainer::Clear() {
  for (std::vector<XItem*>& line : m_lines) {
    for (XItem* item : line) delete item;
  }
  m_lines.clear();
  for (XItem* slice : m_slices) delete slice;
  m_slices.clear();
  m_rows.clear();
  m_ownScroll = 0;
  m_layoutValid = false;
  if (m_scrollBar) m_scrollBar->SetScrollPos(0);
  InvalidRect();
}

void XItemContainer::NewLine() {
  m_lines.emplace_back();
  m_layoutValid = false;
  InvalidRect();
}

// Takes ownership of the item, which Clear deletes. The first item opens a line if there is none.
void XItemContainer::AddItem(XItem* item) {
  if (!item) return;
  if (m_lines.empty()) m_lines.emplace_back();
  m_lines.back().push_back(item);
  m_layoutValid = false;
  InvalidRect();
}

// Opens a line even when items is null or count is 0, and that line still takes up a row.
// Ownership of the items passes to the container; the array is only read.
void XItemContainer::AddLine(XItem* const* items, int count) {
  m_lines.emplace_back();
  for (int i = 0; items && i < count; ++i) {
    if (items[i]) m_lines.back().push_back(items[i]);
  }
  m_layoutValid = false;
  InvalidRect();
}

int XItemContainer::GetLineCount() const { return static_cast<int>(m_lines.size()); }

int XItemContainer::GetItemCount(int line) const {
  if (line < 0 || line >= GetLineCount()) return 0;
  return static_cast<int>(m_lines[static_cast<size_t>(line)].size());
}

XItem* XItemContainer::GetItem(int line, int index) const {
  if (index < 0 || index >= GetItemCount(line)) return nullptr;
  return m_lines[static_cast<size_t>(line)][static_cast<size_t>(index)];
}

int XItemContainer::GetRowCount() {
  Layout();
  return static_cast<int>(m_rows.size());
}

std::string XItemContainer::GetRowText(int row) {
  Layout();
  std::string text;
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return text;
  for (const Piece& piece : m_rows[static_cast<size_t>(row)].pieces) {
    if (const auto* item = dynamic_cast<const XItemText*>(piece.item)) text += item->GetText();
  }
  return text;
}

int XItemContainer::GetContentHeight() {
  Layout();
  return m_contentHeight;
}

// Turns lines into rows if something changed since the last run. A piece points at an item of
// m_lines when it fits whole, otherwise at a slice owned by m_slices, so pieces must not be kept
// across a new layout. The flag is set before the work, so a call back from the scroll bar update
// returns at once.
void XItemContainer::Layout() {
  if (m_layoutValid) return;
  m_layoutValid = true;
  for (XItem* slice : m_slices) delete slice;
  m_slices.clear();
  m_rows.clear();
  ITTFont* font = GetFont();
  const int emptyHeight = font ? font->GetHeight() : 12;
  // At least 1, even when the margins exceed the window: with margin 4, a width of 100 gives 92
  // and a width of 6 gives 1.
  const int available = std::max(1, GetWidth() - 2 * m_margin);
  int top = m_margin;
  // A row without height, such as an empty line, takes the height of the window's font. With
  // margin 4, spacing 2 and two rows 16 high, the rows start at 4 and 22 and top ends at 40.
  auto finishRow = [&](Row& row) {
    if (row.height == 0) row.height = emptyHeight;
    row.top = top;
    top += row.height + m_rowSpacing;
    m_rows.push_back(std::move(row));
    row = Row{{}, 0, 0};
  };
  // When the next row would start with text that may not follow the end of this one (closing
  // punctuation after anything, anything after an opening bracket), the row's last character
  // goes along to the next row: answered as a piece of its own, or null when it stays.
  auto carryLast = [&](Row& row, const XItem& next) -> const XItem* {
    if (row.pieces.empty()) return nullptr;
    const auto* nextText = dynamic_cast<const XItemText*>(&next);
    const auto* lastText = dynamic_cast<const XItemText*>(row.pieces.back().item);
    if (!nextText || !lastText) return nullptr;
    const char* a = lastText->GetText();
    const int aLength = lastText->GetByteCount();
    const char* b = nextText->GetText();
    const int bLength = nextText->GetByteCount();
    if (aLength == 0 || bLength == 0) return nullptr;
    const int lastStart = XLineBreak::LastCharStart(a, aLength);
    if (XLineBreak::MayBreakBetween(a + lastStart, aLength - lastStart, b,
                                    XLineBreak::CharLength(b, 0, bLength))) {
      return nullptr;
    }
    const XItem* carried = nullptr;
    // A last piece of one character moves whole; a longer one is cut in two. A single character
    // alone on its row stays, which also ends the wrapping loop: the next row then starts at x 0
    // and must take something.
    if (lastStart == 0) {
      if (row.pieces.size() == 1) return nullptr;  // the row would be empty
      carried = row.pieces.back().item;
      row.pieces.pop_back();
    } else {
      XItem* head = lastText->Slice(0, lastStart);
      XItem* tail = lastText->Slice(lastStart, aLength);
      // Both halves belong to m_slices. The uncut piece is not freed here, as m_lines or m_slices
      // already owns it.
      m_slices.push_back(head);
      m_slices.push_back(tail);
      row.pieces.back().item = head;
      carried = tail;
    }
    row.height = 0;
    for (const Piece& piece : row.pieces)
      row.height = std::max(row.height, piece.item->GetHeight());
    return carried;
  };
  for (const std::vector<XItem*>& line : m_lines) {
    Row row{{}, 0, 0};
    int x = 0;
    for (const XItem* item : line) {
      if (!m_autoWrap || x + item->GetWidth() <= available) {
        row.pieces.push_back(Piece{item, x});
        row.height = std::max(row.height, item->GetHeight());
        x += item->GetWidth();
        continue;
      }
      // Wrap: cut the item into the parts that fit, each on its own row.
      const int total = item->GetByteCount();
      int start = 0;
      while (start < total) {
        XItem* rest = start == 0 ? nullptr : item->Slice(start, total);
        const XItem* part = rest ? rest : item;
        // Within a row the part may answer 0 and wait for the next one; at x 0 it must take
        // something, or the loop would not end. With 100 available and x at 40, the part is
        // offered 60.
        const int fit = part->FitBytes(available - x, x == 0);
        if (fit <= 0) {
          // Must come before rest is deleted, since part may point to it.
          const XItem* carried = carryLast(row, *part);
          delete rest;
          finishRow(row);
          x = 0;
          if (carried) {
            row.pieces.push_back(Piece{carried, 0});
            row.height = carried->GetHeight();
            x = carried->GetWidth();
          }
          // start is unchanged, so the same bytes are tried again on the new row, behind the
          // carried character if there is one.
          continue;
        }
        const XItem* piece = part;
        // When the part is cut, only the cut is kept and rest is deleted; a rest that fits whole
        // becomes the piece itself and passes to m_slices.
        if (fit < part->GetByteCount()) {
          XItem* cut = part->Slice(0, fit);
          m_slices.push_back(cut);
          piece = cut;
          delete rest;
        } else if (rest) {
          m_slices.push_back(rest);
        }
        row.pieces.push_back(Piece{piece, x});
        row.height = std::max(row.height, piece->GetHeight());
        x += piece->GetWidth();
        start += fit;
        if (start < total) {
          finishRow(row);
          x = 0;
        }
      }
    }
    finishRow(row);
  }
  // Takes back the spacing after the last row and adds the bottom margin: a top of 40 with spacing
  // 2 and margin 4 gives 42.
  m_contentHeight = m_rows.empty() ? 0 : top - m_rowSpacing + m_margin;
  UpdateScrollBar();
}

void XItemContainer::UpdateScrollBar() {
  const int maxScroll = std::max(0, m_contentHeight - GetHeight());
  if (m_scrollBar) {
    m_scrollBar->SetVisibleCount(std::max(1, GetHeight()));
    m_scrollBar->SetScrollRange(0, maxScroll);
  }
  // The content may have shrunk, which would leave the old offset past its end.
  m_ownScroll = std::clamp(m_ownScroll, 0, maxScroll);
}

int XItemContainer::GetScrollOffset() const {
  // Counted from the range's minimum, so the offset is 0 at the top whatever range the bar holds.
  return m_scrollBar ? m_scrollBar->GetScrollPos() - m_scrollBar->GetMinRange() : m_ownScroll;
}

void XItemContainer::ScrollToEnd() {
  Layout();
  const int maxScroll = std::max(0, m_contentHeight - GetHeight());
  if (m_scrollBar) {
    m_scrollBar->SetScrollPos(m_scrollBar->GetMaxRange());
  } else {
    m_ownScroll = maxScroll;
  }
  InvalidRect();
}

void XItemContainer::SetWindowPos(const RECT* rect) {
  const int oldWidth = GetWidth(), oldHeight = GetHeight();
  XWindow::SetWindowPos(rect);
  // A plain move keeps the rows. A change of height alone matters too, because the scroll range
  // depends on it.
  if (GetWidth() != oldWidth || GetHeight() != oldHeight) m_layoutValid = false;
}

void XItemContainer::LoadStockProperty(IResObject* node) {
  XWindow::LoadStockProperty(node);
  if (!node) return;
  int value = 0;
  if (node->GetProperty("margin", &value, 2)) SetMargin(value);
  if (node->GetProperty("autowrap", &value, 1)) SetAutoWrap(value != 0);
}

void XItemContainer::OnMouseWheel(unsigned flags, int delta, POINT pt) {
  if (m_scrollBar) {
    m_scrollBar->OnMouseWheel(flags, delta, pt);
    return;
  }
  Layout();
  const int maxScroll = std::max(0, m_contentHeight - GetHeight());
  // A positive delta scrolls up: from 40, a delta of 1 gives 24 and a delta of 3 stops at 0.
  m_ownScroll = std::clamp(m_ownScroll - delta * kScrollLineStep, 0, maxScroll);
  InvalidRect();
}

void XItemContainer::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  if (!easel || !rect) return;
  Layout();
  const int offset = GetScrollOffset();
  const RECT clip = easel->GetClipRect();
  for (const Row& row : m_rows) {
    const int y = rect->top + row.top - offset;
    if (y + row.height <= clip.top) continue;
    // Rows are stored from top to bottom, so the ones after this cannot be visible either.
    if (y >= clip.bottom) break;
    for (const Piece& piece : row.pieces) {
      // Items of one row share its bottom line.
      piece.item->Draw(easel, rect->left + m_margin + piece.x,
                       y + row.height - piece.item->GetHeight());
    }
  }
}
