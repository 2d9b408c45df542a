/*
 * Frames a rectangle with four lines on its outermost pixels. Right and bottom are lowered by one
 * because RECT excludes them: edges 0 and 10 put lines at 0 and 9.
 */
#include "widgets/Outline.h"

void DrawOutline(IEasel* easel, const RECT& rc, WPixel color) {
  const LONG right = rc.right - 1;
  const LONG bottom = rc.bottom - 1;
  easel->DrawLine(POINT{rc.left, rc.top}, POINT{right, rc.top}, color);
  easel->DrawLine(POINT{right, rc.top}, POINT{right, bottom}, color);
  easel->DrawLine(POINT{rc.left, bottom}, POINT{right, bottom}, color);
  easel->DrawLine(POINT{rc.left, rc.top}, POINT{rc.left, bottom}, color);
}
