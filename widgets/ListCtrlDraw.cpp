// ListCtrl: background (nine-grid skin and header image), header captions, rows, cells and the
// tool tip of a cut text. Only the rows in view are touched.
#include <algorithm>
#include <cstring>
#include <string>

#include "widgets/GbkTextFit.h"
#include "widgets/ListCtrl.h"
#include "widgets/Outline.h"

namespace {

// Each 5-6-5 field shifted right by one.
WPixel HalfIntensity(WPixel color) {
  return WPixel(static_cast<uint16_t>(((color.Red5() >> 1) << 11) | ((color.Green6() >> 1) << 5) |
                                      (color.Blue5() >> 1)));
}

int AlignedX(int alignType, int left, int right, int textWidth) {
  switch (alignType) {
    case kListAlignRight:
      return right - textWidth;
    case kListAlignCenter:
      return left + (right - left - textWidth) / 2;
    default:
      return left;
  }
}

// Draws bitmap part (srcX, 0, w, full height) at (x, y), cut to cell.
void DrawImageInCell(IEasel* easel, const IBitmap* bitmap, int x, int y, int w, int srcX,
                     const RECT& cell, int flags) {
  const RECT old = easel->GetClipRect();
  RECT clip;
  if (!IntersectRect(&clip, &old, &cell)) return;
  easel->SetClipRect(&clip);
  bitmap->Draw(easel, x, y, w, bitmap->GetHeight(), srcX, 0, flags);
  easel->SetClipRect(&old);
}

}  // namespace

void ListCtrl::OnEraseBkgnd(IEasel* easel, const RECT* rect) {
  if (easel == nullptr) return;
  if (!m_skin.Draw(this, easel)) XWindow::OnEraseBkgnd(easel, rect);
  if (m_headerImage == nullptr) return;
  const int flags = PrepareBitmapFlags(m_headerImage);
  const int width = m_headerImage->GetWidth();
  const int height = m_headerImage->GetHeight();
  if (flags < 0 || width <= 0) return;
  const RECT& rc = GetWindowRect();
  // Whole copies from the left, then what is left of the width: the image as one tile.
  DrawTiledPiece(easel, m_headerImage, RECT{rc.left, rc.top, rc.right, rc.top + height}, rc, 0, 0,
                 width, height, flags);
}

void ListCtrl::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  if (easel == nullptr) return;
  if (!m_columns.empty()) DrawHeader(easel);
  if (m_rows.Count() > 0) DrawRows(easel);
}

// Header cells, rows and cells are placed by the geometry operations of ListCtrlLayout.cpp, the
// same that the hit tests use.
void ListCtrl::DrawHeader(IEasel* easel) {
  ITTFont* font = GetFont();
  const int top = GetContentRect().top;
  const int textTop = top + (m_headerHeight - FontHeight()) / 2;
  const std::vector<ColumnSpan> spans = LayoutColumns();
  for (size_t i = 0; i < spans.size(); ++i) {
    const ListColumn& column = m_columns[i];
    if (column.caption.empty() || spans[i].right <= spans[i].left) continue;
    WPixel color = GetForeColor();
    if (column.headerHover) {
      color = m_colors.headerHover;
    } else if (static_cast<int>(i) == m_sortColumn) {
      color = m_colors.sortFore;
    }
    const RECT cell{spans[i].left, top, spans[i].right, top + m_headerHeight};
    const int width = font != nullptr ? font->GetTextWidth(column.caption.c_str()) : 0;
    const int x = AlignedX(column.alignType, cell.left, cell.right, width);
    easel->DrawString(font, x, textTop, column.caption.c_str(), color, &cell);
  }
}

void ListCtrl::DrawRows(IEasel* easel) {
  struct ToolTip {
    bool show = false;
    int x = 0;
    int top = 0;
    const char* text = nullptr;
    int length = 0;
    char formatted[kFormattedTextSize] = {};
  } tip;

  ITTFont* font = GetFont();
  const int fontHeight = FontHeight();
  const std::vector<ColumnSpan> spans = LayoutColumns();
  // Only the rows that fit are drawn (the item height is left as it is).
  const int first = std::max(0, GetScrollPos());
  const int end = first + GetShownRowCount();
  for (int row = first; row < end; ++row) {
    RECT band;
    if (!GetRowRect(row, &band)) break;
    const int top = band.top;
    const bool special = GetItemSpecial(row);
    WPixel textColor = m_colors.itemFore;
    if (special) {
      textColor = m_colors.specItemFore;
    } else if (!IsEnabled()) {
      textColor = m_colors.disableItemFore;
    }
    if (row == m_curSel) {
      // The row's place: it ends short of the gap before the scroll bar.
      easel->FillRect(&band, IsGlobalFocus() ? m_colors.itemBox : HalfIntensity(m_colors.itemBox));
      if (!special) textColor = WPixel(static_cast<uint16_t>(~m_colors.itemBox.color));
    }

    for (size_t i = 0; i < spans.size() && i < m_columns.size(); ++i) {
      const ListColumn& column = m_columns[i];
      const int col = static_cast<int>(i);
      const int value = m_rows.Value(row, col);
      const RECT cellRect{spans[i].left, band.top, spans[i].right, band.bottom};
      if (cellRect.right <= cellRect.left) continue;
      const int imageX = cellRect.left + 5;
      switch (column.itemType) {
        case kListItemFourState: {
          IBitmap* image = column.image;
          const int frame = image != nullptr ? image->GetWidth() / 4 : 0;
          const long long srcX = static_cast<long long>(value) * frame;
          if (frame > 0 && srcX >= 0 && srcX < image->GetWidth()) {
            const int flags = PrepareBitmapFlags(image);
            if (flags >= 0) {
              DrawImageInCell(easel, image, imageX, top, frame, static_cast<int>(srcX), cellRect,
                              flags);
            }
          }
          break;
        }
        case kListItemFlag:
        case kListItemBitmap: {
          IBitmap* image = column.itemType == kListItemFlag ? (value == 1 ? column.image : nullptr)
                                                            : m_rows.Bitmap(row, col);
          if (image == nullptr) break;
          const int flags = PrepareBitmapFlags(image);
          if (flags >= 0) {
            DrawImageInCell(easel, image, imageX, top, image->GetWidth(), 0, cellRect, flags);
          }
          break;
        }
        default: {
          char formatted[kFormattedTextSize];
          size_t textLength = 0;
          const char* text = CellText(row, col, formatted, sizeof formatted, &textLength);
          const int length = static_cast<int>(textLength);
          if (length == 0) break;
          const int cellWidth = cellRect.right - cellRect.left;
          const int textTop = top + (m_itemHeight - fontHeight) / 2;
          const int width = font != nullptr ? font->GetTextWidthN(text, length) : 0;
          if (width > cellWidth) {
            // The kept part, then its dots where the kept part ends (advances add up).
            const GbkTextCut cut = CutGbkText(font, text, length, cellWidth);
            const int advance = easel->DrawStringN(font, cellRect.left, textTop, text,
                                                   cut.keptBytes, textColor, &cellRect);
            easel->DrawStringN(font, cellRect.left + advance, textTop, "...", cut.dots, textColor,
                               &cellRect);
            if (row == m_hoverRow && col == m_hoverColumn) {
              tip.show = true;
              tip.x = cellRect.left;
              tip.top = top;
              tip.text = text;
              tip.length = length;
              if (text == formatted) {  // the cell's buffer ends with the loop: keep a copy
                std::memcpy(tip.formatted, formatted, sizeof tip.formatted);
                tip.text = tip.formatted;
              }
            }
          } else {
            const int x = AlignedX(column.alignType, cellRect.left, cellRect.right, width);
            easel->DrawStringN(font, x, textTop, text, length, textColor, &cellRect);
          }
          break;
        }
      }
    }
  }

  // The tool tip goes over every row, so it is drawn last.
  if (tip.show && font != nullptr) {
    const int width = font->GetTextWidthN(tip.text, tip.length);
    const RECT box{tip.x - 1, tip.top - 1, tip.x + width + 1, tip.top + fontHeight + 1};
    easel->FillRect(&box, m_colors.tipBg);
    DrawOutline(easel, box, m_colors.tipBox);
    easel->DrawStringN(font, tip.x, tip.top, tip.text, tip.length, m_colors.itemFore, nullptr);
  }
}
