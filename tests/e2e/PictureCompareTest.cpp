// The picture comparison the tour's references rely on: it lets through what font rasterisation
// may change between machines (small changes of a channel, a few stray pixels) and catches a
// control moved by one pixel, and its picture of the difference shows where.
#include <gtest/gtest.h>

#include <string>

#include "host/trellis/XDesktop.h"
#include "host/trellis/XWindow.h"
#include "sandbox/session/SandboxSession.h"
#include "tests/e2e/SandboxRun.h"
#include "tests/support/Pictures.h"

namespace {

class PictureCompare : public ::testing::Test {
 protected:
  PictureCompare() : m_folder("picture-compare"), session(e2e::ModuleSession()) {}

  pictures::Picture Take(const std::string& name) {
    const std::string path = m_folder / (name + ".png");
    EXPECT_TRUE(session.Screen().SavePicture(path));
    return pictures::LoadPng(path);
  }

  e2e::ScratchFolder m_folder;
  sandbox::SandboxSession session;
};

TEST_F(PictureCompare, AControlMovedByOnePixelIsCaughtWhereItIs) {
  std::string error;
  ASSERT_TRUE(session.Start(&error)) << error;
  session.ToggleClanWindow();
  session.Settle();
  const pictures::Picture before = Take("before");
  ASSERT_FALSE(before.Empty());
  const pictures::Tolerance tolerance;
  EXPECT_TRUE(pictures::Compare(before, Take("again"), tolerance).Alike(tolerance))
      << "the same state draws the same picture";

  XWindow* quit = session.Desktop()->FindWindowByID(10207);
  ASSERT_NE(quit, nullptr);
  const RECT place = quit->GetWindowRect();
  quit->MoveWindow(1, 0);
  const pictures::Picture after = Take("moved");
  const pictures::Difference moved = pictures::Compare(before, after, tolerance);
  EXPECT_FALSE(moved.Alike(tolerance)) << pictures::Describe(moved, tolerance);
  EXPECT_GE(moved.bounds.left, place.left);
  EXPECT_LE(moved.bounds.right, place.right + 1);
  EXPECT_GE(moved.bounds.top, place.top);
  EXPECT_LE(moved.bounds.bottom, place.bottom);

  // The picture of the difference: red inside the change, grey elsewhere, a magenta frame.
  const pictures::Picture diff = pictures::DiffPicture(before, after, tolerance);
  int red = 0;
  for (int y = place.top; y < place.bottom; ++y) {
    for (int x = place.left; x <= place.right; ++x) {
      const uint8_t* p = diff.At(x, y);
      red += p[0] == 255 && p[1] == 0 && p[2] == 0;
    }
  }
  EXPECT_EQ(red, moved.pixels);
  const uint8_t* corner = diff.At(moved.bounds.left - 3, moved.bounds.top - 3);
  EXPECT_EQ(
      std::to_string(corner[0]) + "," + std::to_string(corner[1]) + "," + std::to_string(corner[2]),
      "255,0,255");
  const uint8_t* away = diff.At(10, 10);
  EXPECT_TRUE(away[0] == away[1] && away[1] == away[2]) << "grey away from the change";

  // Left out, the change is not seen.
  EXPECT_TRUE(
      pictures::Compare(before, after, tolerance, {place, quit->GetWindowRect()}).Alike(tolerance));
}

// What rasterisation may do: every channel a little off, or a few pixels quite off.
TEST_F(PictureCompare, SmallChangesOfAChannelAndAFewStrayPixelsAreAlike) {
  const pictures::Picture base = Take("world");
  ASSERT_FALSE(base.Empty());
  const pictures::Tolerance tolerance;
  struct Case {
    const char* what;
    int step;    // added to the red channel of the changed pixels (wrapping below 0)
    int pixels;  // how many pixels change, every 97th from the top-left
    bool alike;
  };
  const Case cases[] = {
      {"every pixel off by the tolerance", tolerance.channel, base.width * base.height / 97, true},
      {"as many stray pixels as allowed", tolerance.channel + 1, tolerance.pixels, true},
      {"one stray pixel too many", tolerance.channel + 1, tolerance.pixels + 1, false},
      {"many pixels far off", 200, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pictures::Picture changed = base;
    for (int i = 0; i < c.pixels; ++i) {
      uint8_t* p = changed.rgb.data() + static_cast<size_t>(i) * 97 * 3;
      p[0] = static_cast<uint8_t>(p[0] >= c.step ? p[0] - c.step : p[0] + c.step);
    }
    const pictures::Difference difference = pictures::Compare(base, changed, tolerance);
    EXPECT_EQ(difference.Alike(tolerance), c.alike) << pictures::Describe(difference, tolerance);
  }
  pictures::Picture smaller = base;
  smaller.height -= 1;
  smaller.rgb.resize(static_cast<size_t>(smaller.width) * smaller.height * 3);
  EXPECT_TRUE(pictures::Compare(base, smaller, tolerance).sizesDiffer);
  EXPECT_FALSE(pictures::Compare(base, smaller, tolerance).Alike(tolerance));
}

}  // namespace
