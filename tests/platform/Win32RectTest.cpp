// The Win32 rectangle stand-ins: right and bottom edges are exclusive, as on Windows.
#include <gtest/gtest.h>

#include "host/Win32.h"

namespace {

// Fixed rectangles go through the Win32 calls and the results are compared here edge by edge, so
// an empty result has to match in its coordinates too, not merely in being empty.
bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Win32Rect, IntersectionOfEdgesAndOverlaps) {
  struct Case {
    RECT a, b;
    BOOL intersects;
    RECT expected;
  };
  // The overlap takes the larger left and top and the smaller right and bottom: in the last row
  // max(-5, -10) = -5, max(-5, 0) = 0, min(5, 0) = 0 and min(5, 10) = 5.
  const Case cases[] = {
      {{0, 0, 10, 10}, {5, 5, 15, 15}, TRUE, {5, 5, 10, 10}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},      // one inside the other
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},  // touching at the exclusive edge
      {{0, 0, 10, 10}, {0, 10, 10, 20}, FALSE, {0, 0, 0, 0}},
      {{0, 0, 10, 10}, {9, 9, 20, 20}, TRUE, {9, 9, 10, 10}},  // one pixel in common
      {{0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
      {{0, 0, 0, 10}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},  // an empty rectangle meets nothing
      {{-5, -5, 5, 5}, {-10, 0, 0, 10}, TRUE, {-5, 0, 0, 5}},
  };
  for (const Case& c : cases) {
    // Filled with 77 so that a miss has to write the zero rectangle itself; an untouched result
    // would fail the comparison.
    RECT out{77, 77, 77, 77};
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.intersects)
        << c.a.left << "," << c.a.top << " x " << c.b.left << "," << c.b.top;
    EXPECT_TRUE(Same(out, c.expected))
        << out.left << "," << out.top << "," << out.right << "," << out.bottom;
  }
}

TEST(Win32Rect, PointsOnTheEdges) {
  const RECT rc{10, 20, 30, 40};
  struct Case {
    POINT pt;
    BOOL inside;
  };
  // The last point inside is (29, 39); x = 30 or y = 40 is already out.
  const Case cases[] = {
      {{10, 20}, TRUE}, {{29, 39}, TRUE},  {{30, 20}, FALSE}, {{10, 40}, FALSE},
      {{9, 25}, FALSE}, {{15, 19}, FALSE}, {{30, 40}, FALSE}, {{20, 30}, TRUE},
  };
  for (const Case& c : cases) EXPECT_EQ(PtInRect(&rc, c.pt), c.inside) << c.pt.x << "," << c.pt.y;
  EXPECT_FALSE(PtInRect(nullptr, POINT{0, 0}));
}

TEST(Win32Rect, EmptinessAndInflation) {
  const RECT zeroWidth{5, 5, 5, 10};
  const RECT inverted{5, 5, 4, 10};
  const RECT onePixel{5, 5, 6, 6};
  EXPECT_TRUE(IsRectEmpty(&zeroWidth));
  EXPECT_TRUE(IsRectEmpty(&inverted));
  EXPECT_FALSE(IsRectEmpty(&onePixel));
  EXPECT_TRUE(IsRectEmpty(nullptr));

  RECT rc{10, 10, 20, 20};
  EXPECT_TRUE(InflateRect(&rc, 2, 3));
  EXPECT_TRUE(Same(rc, RECT{8, 7, 22, 23}));
  // Starts from the inflated {8, 7, 22, 23}: 8 + 7 and 22 - 7 meet at 15, as do 7 + 8 and 23 - 8.
  EXPECT_TRUE(InflateRect(&rc, -7, -8));  // shrinking past the middle leaves it empty
  EXPECT_TRUE(Same(rc, RECT{15, 15, 15, 15}));
  EXPECT_TRUE(IsRectEmpty(&rc));
  EXPECT_FALSE(InflateRect(nullptr, 1, 1));
}

TEST(Win32Rect, CopySetAndOffset) {
  // Holds no values until SetRect fills all four edges, which has to happen before OffsetRect
  // reads them.
  RECT rc;
  EXPECT_TRUE(SetRect(&rc, 1, 2, 3, 4));
  EXPECT_TRUE(OffsetRect(&rc, 10, -2));
  EXPECT_TRUE(Same(rc, RECT{11, 0, 13, 2}));
  RECT copy{};
  EXPECT_TRUE(CopyRect(&copy, &rc));
  EXPECT_TRUE(Same(copy, rc));
  EXPECT_FALSE(CopyRect(nullptr, &rc));
  EXPECT_FALSE(CopyRect(&copy, nullptr));
}

}  // namespace
