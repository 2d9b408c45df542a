// XScrollBar: a vertical (style 1) or horizontal (style 0) bar with two arrow buttons, a track and
// a thumb.
//
// The position runs from the range's minimum to its maximum; the visible count is the size of a
// page (and sets the thumb's length against range + page). Arrows move by the line step, the
// track by a page, the thumb drags, the wheel moves a line per notch. Every change of the
// position raises PosChanged(new position) and redraws the attached window.
#pragma once

#include "host/trellis/XWindow.h"

enum : int { kScrollHorizontal = 0, kScrollVertical = 1 };

class TRELLIS_API XScrollBar : public XWindow {
 public:
  explicit XScrollBar(XWindow* parent = nullptr);
  ~XScrollBar() override;

  int GetWindowType() const override { return kWindowTypeScrollBar; }

  // A maximum below the minimum is raised to it. The position is kept inside the range.
  void SetScrollRange(int minPos, int maxPos);
  int GetMinRange() const { return m_min; }
  int GetMaxRange() const { return m_max; }
  void SetScrollPos(int pos);  // clamped to the range
  int GetScrollPos() const { return m_pos; }
  void SetVisibleCount(int count);  // page size, at least 1
  int GetVisibleCount() const { return m_page; }
  void SetLineStep(int step);  // at least 1; 1 at creation
  int GetLineStep() const { return m_lineStep; }
  // Arrow-button size (and the bar's thickness when it is laid out by its owner); the height of
  // the desktop's system scroll bar bitmap at creation.
  void SetSize(int size);
  int GetSize() const { return m_size; }
  void SetStyle(int style);  // kScrollVertical or kScrollHorizontal
  int GetStyle() const { return m_style; }
  // Redraws the bar (after changes made while it was hidden, for instance).
  void Refresh();
  // The window whose contents the bar scrolls: redrawn on every change of the position; an
  // XItemContainer also takes the bar as its vertical scroll bar. Either may be destroyed first:
  // the other forgets it.
  void Attach(XWindow* window);
  XWindow* GetAttached() const { return m_attached; }

  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();

  Signal1 PosChanged;

  void LoadStockProperty(IResObject* node) override;
  void OnMouseDown(int button, unsigned flags, POINT pt) override;
  void OnMouseMove(int button, unsigned flags, POINT pt) override;
  void OnMouseUp(int button, unsigned flags, POINT pt) override;
  void OnMouseWheel(unsigned flags, int delta, POINT pt) override;
  void OnDraw(IEasel* easel, const RECT* rect) override;
  void OnEraseBkgnd(IEasel* easel, const RECT* rect) override;

  // Geometry of the parts, in screen coordinates (for drawing and tests).
  RECT GetUpButtonRect() const;
  RECT GetDownButtonRect() const;
  RECT GetThumbRect() const;

 private:
  void MoveTo(int pos);
  int TrackLength() const;
  int ThumbLength() const;

  int m_min = 0;
  int m_max = 0;
  int m_pos = 0;
  int m_page = 1;
  int m_lineStep = 1;
  int m_size = 16;
  int m_style = kScrollVertical;
  XWindow* m_attached = nullptr;
  bool m_draggingThumb = false;
  int m_dragOffset = 0;  // pointer position along the bar minus the thumb's start
};
