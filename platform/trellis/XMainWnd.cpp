/*
 * Provides top-level windows that can be moved and that hide on Escape, with other keys passed on
 * to XWindow; the general kind also reads a title height from its resource and draws its caption
 * centred in that strip, or not at all when the height is zero.
 */
#include "host/trellis/XMainWnd.h"

#include "host/IResObject.h"

XMainWnd::XMainWnd(XWindow* parent) : XWindow(parent) { SetMovable(true); }

void XMainWnd::OnKeyDown(unsigned key, unsigned flags) {
  if (key == VK_ESCAPE) {
    OnEscape();
    return;
  }
  XWindow::OnKeyDown(key, flags);
}

void XMainWnd::OnEscape() { SetVisible(false); }

XGeneralMainWnd::XGeneralMainWnd(XWindow* parent) : XMainWnd(parent) {}

void XGeneralMainWnd::LoadStockProperty(IResObject* node) {
  XMainWnd::LoadStockProperty(node);
  int height = 0;
  if (node && node->GetProperty("titleheight", &height, 0)) SetTitleHeight(height);
}

void XGeneralMainWnd::OnDraw(IEasel* easel, const RECT* rect) {
  XMainWnd::OnDraw(easel, rect);
  const char* title = GetWindowTextA();
  if (!easel || !rect || m_titleHeight <= 0 || !*title) return;
  ITTFont* font = GetFont();
  if (!font) return;
  const RECT strip{rect->left, rect->top, rect->right, rect->top + m_titleHeight};
  // A title 80 wide in a window of 200 starts 60 from the left.
  const int x = rect->left + (GetWidth() - font->GetTextWidth(title)) / 2;
  const int y = rect->top + (m_titleHeight - font->GetHeight()) / 2;
  easel->DrawString(font, x, y, title, GetForeColor(), &strip);
}
