/*
 * Draws a window's text line by line, split at newlines, centred vertically as a block and placed
 * left, centre or right by an alignment that a script's "align" property can set. Windows of both
 * classes start out movable, so a left press on one can drag the top-level window around it.
 */
#include "host/trellis/XStatic.h"

#include <cstring>

#include "host/IResObject.h"

XStatic::XStatic(XWindow* parent) : XWindow(parent) { SetMovable(true); }

void XStatic::LoadStockProperty(IResObject* node) {
  XWindow::LoadStockProperty(node);
  int align = kAlignLeft;
  if (node && node->GetProperty("align", &align, kAlignLeft)) SetAlign(align);
}

void XStatic::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  ITTFont* font = GetFont();
  const char* text = GetWindowTextA();
  if (!easel || !rect || !font || !*text) return;
  int lines = 1;
  for (const char* p = text; *p; ++p) lines += *p == '\n';
  const int lineHeight = font->GetHeight();
  // Three lines of height 16 in a window 100 high start (100 - 48) / 2 = 26 below the top.
  int y = rect->top + (GetHeight() - lines * lineHeight) / 2;
  for (const char* line = text;; y += lineHeight) {
    const char* end = std::strchr(line, '\n');
    int length = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
    // A "\r\n" break leaves its '\r' at the end of the piece, where it would count towards the
    // width.
    if (length > 0 && line[length - 1] == '\r') --length;
    const int width = font->GetTextWidthN(line, length);
    int x = rect->left;
    if (m_align == kAlignCenter) x += (GetWidth() - width) / 2;
    if (m_align == kAlignRight) x = rect->right - width;
    easel->DrawStringN(font, x, y, line, length, GetForeColor(), rect);
    if (!end) break;
    line = end + 1;
  }
}

XImage::XImage(XWindow* parent) : XWindow(parent) { SetMovable(true); }
