// XButton: a push button with an image and a caption colour per state.
//
// States: up, down (pressed with the pointer inside), hover (pointer inside, not pressed) and
// disable. The window bitmap shows the current state's image (the up image when that state has
// none). Clicked is raised on a left-button release inside after a left-button press inside.
#pragma once

#include <string>

#include "host/trellis/XWindow.h"

enum : int {
  kButtonUp = 0,
  kButtonDown = 1,
  kButtonHover = 2,
  kButtonDisable = 3,
  kButtonStates = 4
};

class TRELLIS_API XButton : public XWindow {
 public:
  explicit XButton(XWindow* parent = nullptr);
  ~XButton() override;

  int GetWindowType() const override { return kWindowTypeButton; }

  // The image of a state (not freed when replaced; the button frees the images it holds when it
  // is destroyed, through CImageLoader::FreeImage).
  void SetStateBitmap(int state, IBitmap* bitmap);
  IBitmap* GetStateBitmap(int state) const;
  // Caption colour of the down, hover and disable states; the up state uses the fore colour.
  void SetStateForeColor(int state, WPixel color);
  WPixel GetStateForeColor(int state) const;
  // Script image paths per state ("upimg", "downimg", "hoverimg", "disableimg").
  void SetStateImagePath(int state, const char* path);
  const char* GetStateImagePath(int state) const;
  int GetState() const;

  // Raises Clicked as a click would (for keyboard activation and tests).
  void Click();

  Signal0 Clicked;

  void LoadAllImage() override;
  void LoadStockProperty(IResObject* node) override;
  void OnMouseDown(int button, unsigned flags, POINT pt) override;
  void OnMouseUp(int button, unsigned flags, POINT pt) override;
  void OnMouseEnter() override;
  void OnMouseExit() override;
  void OnKeyDown(unsigned key, unsigned flags) override;
  void OnEraseBkgnd(IEasel* easel, const RECT* rect) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  void ShowState();

  IBitmap* m_images[kButtonStates] = {};
  IBitmap* m_shownImage = nullptr;  // the state image ShowState last put on the window
  std::string m_imagePaths[kButtonStates];
  WPixel m_stateColors[kButtonStates];
  bool m_hasStateColor[kButtonStates] = {};
  bool m_pressed = false;  // left button went down inside and is still held
  bool m_inside = false;
};
