/*
 * A push button that derives one of four states (up, down, hover, disabled) from its enabled flag
 * and two mouse flags, then picks image and text colour by that state. The mouse handlers update
 * m_pressed and m_inside and call ShowState, which hands the matching image to the window and asks
 * for a redraw; painting works the state out again through GetState. Image properties take effect
 * in two steps: LoadStockProperty records the paths, and LoadAllImage has to run afterwards to
 * turn them into bitmaps.
 */
#include "host/trellis/XButton.h"

#include "host/IResObject.h"

namespace {

// Indexed by state number in LoadStockProperty, so the order must match the state constants.
const char* const kImageProperties[kButtonStates] = {"upimg", "downimg", "hoverimg", "disableimg"};
// The up state has no colour key, because it is drawn in the window's own text colour.
const char* const kColorProperties[kButtonStates] = {nullptr, "downforecolor", "hoverforecolor",
                                                     "disableforecolor"};

bool ValidState(int state) { return state >= 0 && state < kButtonStates; }

}  // namespace

XButton::XButton(XWindow* parent) : XWindow(parent) { SetCursor(kCursorHand); }

XButton::~XButton() {
  // Whatever sits in the slots goes to the loader here, including bitmaps that came in through
  // SetStateBitmap.
  for (IBitmap* image : m_images) CImageLoader::GetInstance()->FreeImage(image);
}

void XButton::SetStateBitmap(int state, IBitmap* bitmap) {
  if (!ValidState(state)) return;
  m_images[state] = bitmap;
  ShowState();
}

IBitmap* XButton::GetStateBitmap(int state) const {
  return ValidState(state) ? m_images[state] : nullptr;
}

void XButton::SetStateForeColor(int state, WPixel color) {
  if (!ValidState(state)) return;
  m_stateColors[state] = color;
  // The up slot never counts as having its own colour, so GetStateForeColor keeps answering
  // GetForeColor() for it.
  m_hasStateColor[state] = state != kButtonUp;
  InvalidRect();
}

WPixel XButton::GetStateForeColor(int state) const {
  if (!ValidState(state) || !m_hasStateColor[state]) return GetForeColor();
  return m_stateColors[state];
}

void XButton::SetStateImagePath(int state, const char* path) {
  if (ValidState(state)) m_imagePaths[state] = path ? path : "";
}

const char* XButton::GetStateImagePath(int state) const {
  return ValidState(state) ? m_imagePaths[state].c_str() : "";
}

// The order of the tests matters: disabled wins over both mouse flags, and a held button whose
// pointer has left counts as up until the pointer comes back.
int XButton::GetState() const {
  if (!IsEffectivelyEnabled()) return kButtonDisable;
  if (m_pressed && m_inside) return kButtonDown;
  if (m_inside) return kButtonHover;
  return kButtonUp;
}

void XButton::ShowState() {
  // The up image stands in for a missing state image. If that is missing too, the window's bitmap
  // is cleared only when an earlier call put it there, so a bitmap set directly on the window
  // stays.
  IBitmap* image = m_images[GetState()];
  if (!image) image = m_images[kButtonUp];
  if (image) {
    SetBitmap(image);
  } else if (GetBitmap() == m_shownImage) {
    // The state images are gone (and may be freed): do not keep drawing the last one.
    SetBitmap(nullptr);
  }
  m_shownImage = image;
  InvalidRect();
}

void XButton::Click() { Clicked(); }

void XButton::LoadAllImage() {
  XWindow::LoadAllImage();
  CImageLoader* loader = CImageLoader::GetInstance();
  for (int state = 0; state < kButtonStates; ++state) {
    if (m_imagePaths[state].empty()) continue;
    // The old bitmap is given back before its slot is refilled. The window may still refer to it
    // until ShowState runs after the loop, so that call must stay.
    loader->FreeImage(m_images[state]);
    m_images[state] = loader->LoadImageA(m_imagePaths[state].c_str());
  }
  ShowState();
}

void XButton::LoadStockProperty(IResObject* node) {
  XWindow::LoadStockProperty(node);
  if (!node) return;
  for (int state = 0; state < kButtonStates; ++state) {
    if (const char* path = node->GetPropertyString(kImageProperties[state])) {
      SetStateImagePath(state, path);
    }
    long rgb[3];
    // Fewer than three numbers leave the state's colour as it was.
    if (kColorProperties[state] && node->GetArrayLong(kColorProperties[state], rgb, 3) >= 3) {
      SetStateForeColor(state, WPixel(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]),
                                      static_cast<int>(rgb[2])));
    }
  }
}

void XButton::OnMouseDown(int button, unsigned flags, POINT pt) {
  if (button != kMouseButtonLeft) {
    XWindow::OnMouseDown(button, flags, pt);
    return;
  }
  m_pressed = true;
  m_inside = PtInRect(&GetWindowRect(), pt) != 0;
  ShowState();
}

void XButton::OnMouseUp(int button, unsigned flags, POINT pt) {
  if (button != kMouseButtonLeft) {
    XWindow::OnMouseUp(button, flags, pt);
    return;
  }
  // Kept in a local because ShowState must already see the button as released, while the click
  // test still needs to know about the press.
  const bool wasPressed = m_pressed;
  m_pressed = false;
  m_inside = PtInRect(&GetWindowRect(), pt) != 0;
  ShowState();
  // Comes last so that a click handler finds the button in its final state. A release outside the
  // button cancels the click.
  if (wasPressed && m_inside && IsEffectivelyEnabled()) Clicked();
}

void XButton::OnMouseEnter() {
  m_inside = true;
  ShowState();
}

void XButton::OnMouseExit() {
  m_inside = false;
  ShowState();
}

void XButton::OnKeyDown(unsigned key, unsigned flags) {
  if ((key == VK_RETURN || key == VK_SPACE) && IsEffectivelyEnabled()) {
    Clicked();
    return;
  }
  XWindow::OnKeyDown(key, flags);
}

void XButton::OnEraseBkgnd(IEasel* easel, const RECT* rect) {
  if (!easel || !rect) return;
  IBitmap* image = m_images[GetState()];
  if (!image) image = m_images[kButtonUp];
  if (!image) image = GetBitmap();
  if (image) {
    // A negative result skips the image, and the plain face is not drawn in its place.
    const int flags = PrepareBitmapFlags(image);
    if (flags >= 0) {
      image->Draw(easel, rect->left, rect->top, GetWidth(), GetHeight(), 0, 0, flags);
    }
    return;
  }
  if (HasBackColor()) {
    XWindow::OnEraseBkgnd(easel, rect);
    return;
  }
  // No image: a plain raised face so that the button can be seen.
  const int state = GetState();
  const WPixel face = state == kButtonDown    ? WPixel(60, 66, 90)
                      : state == kButtonHover ? WPixel(96, 106, 140)
                                              : WPixel(78, 86, 114);
  easel->FillRect(rect, face);
  // Swapping the two edge colours while pressed makes the raised face look sunken.
  const WPixel light = state == kButtonDown ? WPixel(30, 32, 44) : WPixel(150, 160, 190);
  const WPixel dark = state == kButtonDown ? WPixel(150, 160, 190) : WPixel(30, 32, 44);
  easel->DrawLine(POINT{rect->left, rect->top}, POINT{rect->right - 1, rect->top}, light);
  easel->DrawLine(POINT{rect->left, rect->top}, POINT{rect->left, rect->bottom - 1}, light);
  easel->DrawLine(POINT{rect->left, rect->bottom - 1}, POINT{rect->right - 1, rect->bottom - 1},
                  dark);
  easel->DrawLine(POINT{rect->right - 1, rect->top}, POINT{rect->right - 1, rect->bottom - 1},
                  dark);
}

void XButton::OnDraw(IEasel* easel, const RECT* rect) {
  XWindow::OnDraw(easel, rect);
  const char* caption = GetWindowTextA();
  ITTFont* font = GetFont();
  if (!easel || !rect || !font || !*caption) return;
  const int state = GetState();
  const int shift = state == kButtonDown ? 1 : 0;
  // Centred, then moved one pixel right and down while pressed: in an 80 pixel wide button a 30
  // pixel caption starts at 25, or at 26 when down.
  const int x = rect->left + (GetWidth() - font->GetTextWidth(caption)) / 2 + shift;
  const int y = rect->top + (GetHeight() - font->GetHeight()) / 2 + shift;
  easel->DrawString(font, x, y, caption, GetStateForeColor(state), rect);
}
