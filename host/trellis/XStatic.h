// XStatic: a text label. Lines are split at "\n"; each is aligned in the window and the block is
// centred vertically. "align": 0 left (default), 1 centre, 2 right.
#pragma once

#include "host/trellis/XWindow.h"

enum : int { kAlignLeft = 0, kAlignCenter = 1, kAlignRight = 2 };

class TRELLIS_API XStatic : public XWindow {
 public:
  explicit XStatic(XWindow* parent = nullptr);

  int GetWindowType() const override { return kWindowTypeStatic; }
  void SetAlign(int align) { m_align = align; }
  int GetAlign() const { return m_align; }

  void LoadStockProperty(IResObject* node) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;

 private:
  int m_align = kAlignLeft;
};

// XImage: shows its bitmap at its top-left corner (the base background) and nothing else.
class TRELLIS_API XImage : public XWindow {
 public:
  explicit XImage(XWindow* parent = nullptr);
  int GetWindowType() const override { return kWindowTypeImage; }
};
