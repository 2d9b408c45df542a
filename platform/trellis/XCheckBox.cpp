/*
 * A two-state box with a caption, toggled by a left click or the space bar. User input goes
 * through SetCheck, which stores the state, asks for a redraw and reports the change, while OnDraw
 * uses the same value as an index into the two images or draws a plain box when that image is
 * missing. The images belong either to the caller or to the check box, and m_ownImages records
 * which.
 */
#include "host/trellis/XCheckBox.h"

#include "host/IResObject.h"

namespace {
constexpr int kBoxSize = 12;
constexpr int kCaptionGap = 4;
}  // namespace

XCheckBox::XCheckBox(XWindow* parent) : XWindow(parent) { SetCursor(kCursorHand); }

XCheckBox::~XCheckBox() {
  // Bitmaps handed in by a caller are left alone; those loaded by LoadAllImage are freed here.
  if (!m_ownImages) return;
  for (IBitmap* image : m_images) CImageLoader::GetInstance()->FreeImage(image);
}

void XCheckBox::SetCheck(int check) {
  // Reduced to 0 or 1 because m_check indexes m_images: a call with 5 stores 1. Setting the
  // current state again returns early, without a redraw or a StateChanged report.
  check = check ? 1 : 0;
  if (check == m_check) return;
  m_check = check;
  InvalidRect();
  StateChanged(static_cast<uint32_t>(check));
}

void XCheckBox::SetCheckBitmaps(IBitmap* unchecked, IBitmap* checked) {
  // Images loaded earlier by the check box are freed before their pointers are overwritten. The
  // new pair then counts as the caller's.
  if (m_ownImages) {
    for (IBitmap* image : m_images) CImageLoader::GetInstance()->FreeImage(image);
    m_ownImages = false;
  }
  m_images[0] = unchecked;
  m_images[1] = checked;
  InvalidRect();
}

void XCheckBox::LoadAllImage() {
  XWindow::LoadAllImage();
  if (m_imagePaths[0].empty() && m_imagePaths[1].empty()) return;
  CImageLoader* loader = CImageLoader::GetInstance();
  IBitmap* unchecked = loader->LoadImageA(m_imagePaths[0].c_str());
  IBitmap* checked = loader->LoadImageA(m_imagePaths[1].c_str());
  SetCheckBitmaps(unchecked, checked);
  // Must follow SetCheckBitmaps, which reads the old flag to free the previous pair and then
  // clears it. Set any earlier, the flag would be lost and the new images never freed.
  m_ownImages = true;
}

void XCheckBox::LoadStockProperty(IResObject* node) {
  XWindow::LoadStockProperty(node);
  if (!node) return;
  int checked = 0;
  // Written straight to m_check, so loading the initial state does not raise StateChanged.
  if (node->GetProperty("checked", &checked, 0)) m_check = checked ? 1 : 0;
  if (const char* path = node->GetPropertyString("uncheckimg")) m_imagePaths[0] = path;
  if (const char* path = node->GetPropertyString("checkimg")) m_imagePaths[1] = path;
}

void XCheckBox::OnMouseDown(int button, unsigned flags, POINT pt) {
  if (button == kMouseButtonLeft) {
    m_pressed = true;
    return;
  }
  XWindow::OnMouseDown(button, flags, pt);
}

void XCheckBox::OnMouseUp(int button, unsigned flags, POINT pt) {
  if (button != kMouseButtonLeft) {
    XWindow::OnMouseUp(button, flags, pt);
    return;
  }
  const bool wasPressed = m_pressed;
  m_pressed = false;
  // The toggle needs both a press that began here and a release inside the rectangle, so dragging
  // off the box before letting go cancels it.
  if (wasPressed && PtInRect(&GetWindowRect(), pt) && IsEffectivelyEnabled()) SetCheck(!m_check);
}

void XCheckBox::OnMouseEnter() { InvalidRect(); }
void XCheckBox::OnMouseExit() { InvalidRect(); }

void XCheckBox::OnKeyDown(unsigned key, unsigned flags) {
  if (key == VK_SPACE && IsEffectivelyEnabled()) {
    SetCheck(!m_check);
    return;
  }
  XWindow::OnKeyDown(key, flags);
}

void XCheckBox::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  if (!easel || !rect) return;
  int textLeft = rect->left;
  if (IBitmap* image = m_images[m_check]) {
    // Centred vertically at the image's own size, not stretched to the window as a button image
    // is.
    const int y = rect->top + (GetHeight() - image->GetHeight()) / 2;
    const int flags = PrepareBitmapFlags(image);
    if (flags >= 0) {
      image->Draw(easel, rect->left, y, image->GetWidth(), image->GetHeight(), 0, 0, flags);
    }
    textLeft += image->GetWidth() + kCaptionGap;
  } else {
    // In a window 20 high with its top at 100, the box runs from 104 to 116. Its right and bottom
    // edges are exclusive, hence the -1 in the lines below.
    const int top = rect->top + (GetHeight() - kBoxSize) / 2;
    const RECT box{rect->left, top, rect->left + kBoxSize, top + kBoxSize};
    const WPixel frame = IsEffectivelyEnabled() ? GetForeColor() : WPixel(128, 128, 128);
    easel->FillRect(&box, WPixel(24, 24, 32));
    easel->DrawLine(POINT{box.left, box.top}, POINT{box.right - 1, box.top}, frame);
    easel->DrawLine(POINT{box.left, box.bottom - 1}, POINT{box.right - 1, box.bottom - 1}, frame);
    easel->DrawLine(POINT{box.left, box.top}, POINT{box.left, box.bottom - 1}, frame);
    easel->DrawLine(POINT{box.right - 1, box.top}, POINT{box.right - 1, box.bottom - 1}, frame);
    if (m_check) {
      // An inset of 3 on each side leaves a 6 by 6 mark in the 12 pixel box.
      const RECT mark{box.left + 3, box.top + 3, box.right - 3, box.bottom - 3};
      easel->FillRect(&mark, frame);
    }
    textLeft += kBoxSize + kCaptionGap;
  }
  ITTFont* font = GetFont();
  const char* caption = GetWindowTextA();
  if (!font || !*caption) return;
  const int y = rect->top + (GetHeight() - font->GetHeight()) / 2;
  const WPixel color = IsEffectivelyEnabled() ? GetForeColor() : WPixel(128, 128, 128);
  easel->DrawString(font, textLeft, y, caption, color, rect);
}
