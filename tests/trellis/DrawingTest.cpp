// Drawing on the 16-bit surface: fills, lines, bitmaps and text, checked pixel by pixel.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/trellis/Trellis.h"
#include "tests/support/Gbk.h"
#include "tests/trellis/TrellisTestSupport.h"

namespace {

struct EaselDeleter {
  void operator()(IEasel* easel) const { easel->Release(); }
};
using EaselPtr = std::unique_ptr<IEasel, EaselDeleter>;

struct BitmapDeleter {
  void operator()(IBitmap* bitmap) const { CImageLoader::GetInstance()->FreeImage(bitmap); }
};
using BitmapPtr = std::unique_ptr<IBitmap, BitmapDeleter>;

EaselPtr MakeEasel(int width, int height) { return EaselPtr(IEasel::Create(width, height)); }

const WPixel kBlack(0, 0, 0);
const WPixel kWhite(255, 255, 255);
const WPixel kRed(255, 0, 0);
const WPixel kGreen(0, 255, 0);
const WPixel kBlue(0, 0, 255);

// Pixels of one colour inside rc.
int CountPixels(IEasel* easel, const RECT& rc, WPixel color) {
  int count = 0;
  for (int y = rc.top; y < rc.bottom; ++y) {
    for (int x = rc.left; x < rc.right; ++x) count += easel->GetPixel(x, y) == color;
  }
  return count;
}

int CountNotBlack(IEasel* easel, const RECT& rc) {
  return (rc.right - rc.left) * (rc.bottom - rc.top) - CountPixels(easel, rc, kBlack);
}

TEST(WPixelTest, PacksFiveSixFive) {
  EXPECT_EQ(WPixel(255, 255, 255).color, 0xFFFF);
  EXPECT_EQ(WPixel(255, 0, 0).color, 0xF800);
  EXPECT_EQ(WPixel(0, 255, 0).color, 0x07E0);
  EXPECT_EQ(WPixel(0, 0, 255).color, 0x001F);
  EXPECT_EQ(WPixel(145, 145, 200).color, ((145 >> 3) << 11) | ((145 >> 2) << 5) | (200 >> 3));
  EXPECT_EQ(kMaskColor.color, 0xF81F);
  EXPECT_EQ(WPixel(0xF81F).Red(), 255);
  EXPECT_EQ(WPixel(0xF81F).Green(), 0);
}

TEST(FillTest, OpaqueFillCoversExactlyTheRectangleInsideTheClip) {
  EaselPtr easel = MakeEasel(10, 8);
  const RECT fill = Rect(2, 1, 7, 5);
  easel->FillRect(&fill, kRed);
  EXPECT_EQ(CountPixels(easel.get(), fill, kRed), 20);
  EXPECT_EQ(CountPixels(easel.get(), Rect(0, 0, 10, 8), kRed), 20);

  // A clip cuts the next fill; a rectangle past the surface is cut to it.
  const RECT clip = Rect(0, 0, 4, 8);
  easel->SetClipRect(&clip);
  const RECT wide = Rect(-5, 6, 50, 20);
  easel->FillRect(&wide, kBlue);
  EXPECT_EQ(CountPixels(easel.get(), Rect(0, 0, 10, 8), kBlue), 8);
  EXPECT_EQ(easel->GetPixel(4, 6), kBlack);
  EXPECT_EQ(easel->GetPixel(3, 7), kBlue);
}

TEST(FillTest, OpaqueFillsOfEveryLengthAndStartTouchOnlyTheirPixels) {
  // Rows of a 3000-pixel surface line: short fills, fills around the length where the string
  // store takes over (1024) and whole surfaces, from every start within eight bytes, with a
  // colour of two different bytes and one of two equal bytes (a memset).
  const int width = 3000;
  EaselPtr easel = MakeEasel(width, 3);
  const WPixel colors[] = {WPixel(0x10E5), WPixel(0x5A5A)};
  const int lengths[] = {1, 3, 4, 5, 15, 16, 17, 1023, 1024, 1025, 1029, 2990};
  for (WPixel color : colors) {
    for (int length : lengths) {
      for (int start = 0; start < 5; ++start) {
        SCOPED_TRACE(std::to_string(color.color) + " length " + std::to_string(length) + " at " +
                     std::to_string(start));
        const RECT all = Rect(0, 0, width, 3);
        easel->FillRect(&all, kBlack);
        const RECT fill = Rect(start, 1, start + length, 2);
        easel->FillRect(&fill, color);
        ASSERT_EQ(CountPixels(easel.get(), fill, color), length);
        ASSERT_EQ(CountNotBlack(easel.get(), all), length);
      }
    }
  }
  // A whole surface is one run of pixels.
  const RECT all = Rect(0, 0, width, 3);
  easel->FillRect(&all, colors[0]);
  EXPECT_EQ(CountPixels(easel.get(), all, colors[0]), 3 * width);
}

TEST(FillTest, AlphaBlendsAndAdditiveSaturates) {
  struct Case {
    const char* what;
    WPixel base;
    WPixel color;
    int blend;
    int alpha;
    int red5, green6, blue5;  // expected fields, each within one step
  };
  const Case cases[] = {
      {"alpha 0 leaves the surface", kBlue, kWhite, kBlendNormal, 0, 0, 0, 31},
      {"alpha 255 replaces", kBlue, kRed, kBlendNormal, 255, 31, 0, 0},
      {"alpha 128 is halfway", kBlack, kWhite, kBlendNormal, 128, 16, 32, 16},
      {"alpha 64 is a quarter", kBlack, kWhite, kBlendNormal, 64, 8, 16, 8},
      {"additive adds", WPixel(64, 64, 0), WPixel(64, 64, 0), kBlendAdditive, 255, 16, 32, 0},
      {"additive saturates", WPixel(200, 0, 0), WPixel(200, 255, 0), kBlendAdditive, 255, 31, 63,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EaselPtr easel = MakeEasel(2, 2);
    const RECT all = Rect(0, 0, 2, 2);
    easel->FillRect(&all, c.base);
    easel->FillRect(&all, c.color, c.blend, c.alpha);
    const WPixel p = easel->GetPixel(1, 1);
    EXPECT_NEAR(p.Red5(), c.red5, 1) << Rgb(p);
    EXPECT_NEAR(p.Green6(), c.green6, 1) << Rgb(p);
    EXPECT_NEAR(p.Blue5(), c.blue5, 1) << Rgb(p);
  }
}

TEST(LineTest, DrawsBothEndPointsAndStaysInTheClip) {
  EaselPtr easel = MakeEasel(8, 8);
  easel->DrawLine(POINT{1, 1}, POINT{5, 1}, kRed);    // horizontal
  easel->DrawLine(POINT{0, 7}, POINT{0, 3}, kGreen);  // vertical, drawn upwards
  easel->DrawLine(POINT{2, 3}, POINT{5, 6}, kBlue);   // diagonal
  EXPECT_EQ(CountPixels(easel.get(), Rect(1, 1, 6, 2), kRed), 5);
  EXPECT_EQ(CountPixels(easel.get(), Rect(0, 3, 1, 8), kGreen), 5);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(easel->GetPixel(2 + i, 3 + i), kBlue) << i;
  EXPECT_EQ(CountPixels(easel.get(), Rect(0, 0, 8, 8), kBlue), 4);

  // A line running far outside the surface and the clip only marks pixels inside both.
  EaselPtr clipped = MakeEasel(8, 8);
  const RECT clip = Rect(2, 2, 6, 6);
  clipped->SetClipRect(&clip);
  clipped->DrawLine(POINT{-100, -100}, POINT{100, 100}, kWhite);
  EXPECT_EQ(CountPixels(clipped.get(), Rect(0, 0, 8, 8), kWhite), 4);
  EXPECT_EQ(CountPixels(clipped.get(), clip, kWhite), 4);
}

// A 4 x 1 bitmap: opaque red, magenta, green at alpha 0, blue at alpha 128.
BitmapPtr MakeTestBitmap() {
  const unsigned char rgba[] = {255, 0, 0, 255, 255, 0, 255, 255, 0, 255, 0, 0, 0, 0, 255, 128};
  return BitmapPtr(CImageLoader::GetInstance()->CreateImage(4, 1, rgba));
}

TEST(BitmapTest, FlagsDecideWhichPixelsAreDrawnAndHow) {
  const WPixel base(0, 0, 0);
  struct Case {
    const char* what;
    int flags;
    int globalAlpha;
    WPixel expected[4];
  };
  const WPixel halfBlue(0, 0, 128);
  const WPixel halfRed(128, 0, 0);
  const Case cases[] = {
      {"copy draws every pixel opaque", kBlitCopy, 255, {kRed, kMaskColor, kGreen, kBlue}},
      {"masked skips magenta and alpha 0", kBlitMasked, 255, {kRed, base, base, kBlue}},
      {"alpha blends by each pixel's alpha", kBlitAlpha, 255, {kRed, kMaskColor, base, halfBlue}},
      {"global alpha scales every pixel",
       kBlitAlpha,
       128,
       {halfRed, WPixel(128, 0, 128), base, WPixel(0, 0, 64)}},
      {"alpha and mask together", kBlitAlpha | kBlitMasked, 255, {kRed, base, base, halfBlue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BitmapPtr bitmap = MakeTestBitmap();
    ASSERT_TRUE(bitmap);
    bitmap->SetAlpha(c.globalAlpha);
    EaselPtr easel = MakeEasel(4, 1);
    bitmap->Draw(easel.get(), 0, 0, 4, 1, 0, 0, c.flags);
    for (int x = 0; x < 4; ++x) {
      const WPixel p = easel->GetPixel(x, 0);
      EXPECT_NEAR(p.Red5(), c.expected[x].Red5(), 1) << "pixel " << x << ": " << Rgb(p);
      EXPECT_NEAR(p.Green6(), c.expected[x].Green6(), 1) << "pixel " << x << ": " << Rgb(p);
      EXPECT_NEAR(p.Blue5(), c.expected[x].Blue5(), 1) << "pixel " << x << ": " << Rgb(p);
    }
  }
}

TEST(BitmapTest, DrawsAPartCutToTheBitmapAndTheClip) {
  // A 4 x 4 bitmap whose pixel (x, y) has red = 16 * x, green = 16 * y.
  std::vector<unsigned char> rgba;
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x)
      rgba.insert(rgba.end(), {static_cast<unsigned char>(16 * x + 8),
                               static_cast<unsigned char>(16 * y + 8), 0, 255});
  }
  BitmapPtr bitmap(CImageLoader::GetInstance()->CreateImage(4, 4, rgba.data()));
  EaselPtr easel = MakeEasel(6, 6);
  // Part (2,1) 3 x 3 at (-1, 4): the source is cut to 2 columns, the destination to 2 rows and
  // to x >= 0, so only source pixels (3,1) and (3,2) land, at (0,4) and (0,5).
  bitmap->Draw(easel.get(), -1, 4, 3, 3, 2, 1, kBlitCopy);
  EXPECT_EQ(easel->GetPixel(0, 4), bitmap->GetPixel(3, 1));
  EXPECT_EQ(easel->GetPixel(0, 5), bitmap->GetPixel(3, 2));
  EXPECT_EQ(CountNotBlack(easel.get(), Rect(0, 0, 6, 6)), 2);
  // A source start outside the bitmap draws nothing.
  bitmap->Draw(easel.get(), 0, 0, 2, 2, 4, 0, kBlitCopy);
  EXPECT_EQ(CountNotBlack(easel.get(), Rect(0, 0, 6, 6)), 2);
}

class FontTest : public TrellisTest {};

TEST_F(FontTest, MetricsComeFromTheRealFont) {
  ITTFont* font = XFontCreate::CreateFontA(Gbk("宋体").c_str(), 12, 0, 0, 0, 0, 128);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetHeight(), font->GetAscent() + (font->GetHeight() - font->GetAscent()));
  EXPECT_GE(font->GetHeight(), 12);
  EXPECT_LE(font->GetHeight(), 18);
  EXPECT_GT(font->GetAscent(), font->GetHeight() / 2);
  // CJK characters are one em wide; Latin text adds up per character.
  EXPECT_EQ(font->GetTextWidth(Gbk("氏族").c_str()), 24);
  EXPECT_EQ(font->GetTextWidth("ABC"),
            font->GetTextWidth("A") + font->GetTextWidth("B") + font->GetTextWidth("C"));
  EXPECT_GT(font->GetTextWidth("W"), font->GetTextWidth("i"));
  EXPECT_EQ(font->GetTextWidthN(Gbk("氏族").c_str(), 2), 12);
  EXPECT_EQ(font->GetTextWidth(""), 0);
  // A lead byte without its trail byte counts as one '?'.
  EXPECT_EQ(font->GetTextWidth("\xD6"), font->GetTextWidth("?"));

  ITTFont* big = XFontCreate::CreateFontA("Arial", 16, 0);
  EXPECT_EQ(big->GetTextWidth(Gbk("中").c_str()), 16);
  EXPECT_GT(big->GetHeight(), font->GetHeight());
  ITTFont* bold = XFontCreate::CreateFontA(nullptr, 12, 1);
  EXPECT_TRUE(bold->IsBold());
  EXPECT_GT(bold->GetTextWidth("ABC"), font->GetTextWidth("ABC"));
  EXPECT_EQ(bold->GetHeight(), font->GetHeight());
  XFontCreate::ReleaseFont(bold);
  XFontCreate::ReleaseFont(big);
  XFontCreate::ReleaseFont(font);
}

TEST_F(FontTest, NamesShareOneFontPerSizeAndWeightWithBalancedUses) {
  ITTFont* song = XFontCreate::CreateFontA(Gbk("宋体").c_str(), 14, 0);
  ITTFont* other = XFontCreate::CreateFontA("SomethingElse", 14, -1);
  EXPECT_EQ(song, other);
  EXPECT_EQ(XFontCreate::GetUseCount(song), 2);
  XFontCreate::ReleaseFont(other);
  XFontCreate::ReleaseFont(song);
  EXPECT_EQ(XFontCreate::GetUseCount(song), 0);
  // Still usable after its last release.
  EXPECT_EQ(song->GetTextWidth(Gbk("中").c_str()), 14);
  EXPECT_EQ(XFontCreate::GetDefaultFont()->GetSize(), 12);
  EXPECT_FALSE(XFontCreate::GetDefaultFont()->IsBold());
}

TEST_F(FontTest, TextIsDrawnInsideItsBoxAndTheClip) {
  ITTFont* font = XFontCreate::GetDefaultFont();
  const std::string text = Gbk("中文");
  EaselPtr easel = MakeEasel(60, 30);
  const int advance = easel->DrawString(font, 10, 5, text.c_str(), kWhite);
  EXPECT_EQ(advance, 24);
  const RECT box = Rect(10, 5, 10 + advance, 5 + font->GetHeight());
  const int inside = CountNotBlack(easel.get(), box);
  EXPECT_GT(inside, 20);
  EXPECT_EQ(CountNotBlack(easel.get(), Rect(0, 0, 60, 30)), inside);

  // With a clip of the left half only the first character's pixels appear.
  EaselPtr half = MakeEasel(60, 30);
  const RECT clip = Rect(0, 0, 22, 30);
  half->DrawString(font, 10, 5, text.c_str(), kWhite, &clip);
  EXPECT_GT(CountNotBlack(half.get(), Rect(10, 0, 22, 30)), 0);
  EXPECT_EQ(CountNotBlack(half.get(), Rect(22, 0, 60, 30)), 0);
}

// Windows are drawn back to front, each clipped to itself and its ancestors.
class PaintingWindow : public XWindow {
 public:
  PaintingWindow(XWindow* parent, WPixel color) : XWindow(parent), m_color(color) {}
  void OnDraw(IEasel* easel, const RECT* rect) override {
    XWindow::OnDraw(easel, rect);
    const RECT huge = Rect(rect->left - 50, rect->top - 50, rect->right + 50, rect->bottom + 50);
    easel->FillRect(&huge, m_color);  // far beyond the window: the desktop's clip must cut it
  }

 private:
  WPixel m_color;
};

class RenderTest : public TrellisTest {};

PaintingWindow* AddPainter(XWindow* parent, const RECT& rc, WPixel color) {
  auto* window = new PaintingWindow(parent, color);
  window->SetWindowPos(&rc);
  parent->AddWindow(window);
  return window;
}

TEST_F(RenderTest, WindowsAreClippedToThemselvesAndDrawnBackToFront) {
  Desktop()->SetSize(100, 60);
  Desktop()->SetDesktopColor(kBlack);
  PaintingWindow* back = AddPainter(Desktop(), Rect(10, 10, 50, 40), kRed);
  AddPainter(Desktop(), Rect(40, 20, 70, 50), kGreen);  // later sibling: on top
  AddPainter(back, Rect(20, 30, 80, 55), kBlue);        // child, sticking out of its parent
  Desktop()->RenderAll();
  IEasel* easel = Desktop()->GetEasel();
  EXPECT_EQ(easel->GetPixel(9, 9), kBlack);
  EXPECT_EQ(easel->GetPixel(10, 10), kRed);
  EXPECT_EQ(easel->GetPixel(45, 25), kGreen) << "the later sibling covers the earlier one";
  EXPECT_EQ(easel->GetPixel(25, 35), kBlue) << "a child is drawn after its parent";
  EXPECT_EQ(easel->GetPixel(25, 45), kBlack) << "a child is cut to its parent";
  EXPECT_EQ(easel->GetPixel(45, 35), kGreen) << "the child stays below its parent's sibling";
  EXPECT_EQ(easel->GetPixel(75, 25), kBlack);
  EXPECT_EQ(CountPixels(easel, Rect(0, 0, 100, 60), kRed) +
                CountPixels(easel, Rect(0, 0, 100, 60), kGreen) +
                CountPixels(easel, Rect(0, 0, 100, 60), kBlue),
            40 * 30 + 30 * 30 - 10 * 20);

  // Only what was invalidated is drawn again; a hidden window is not drawn.
  EXPECT_FALSE(Desktop()->Render());
  back->SetVisible(false);
  EXPECT_TRUE(Desktop()->Render());
  EXPECT_EQ(easel->GetPixel(10, 10), kBlack);
  EXPECT_EQ(easel->GetPixel(25, 35), kBlack);
}

TEST_F(RenderTest, BackgroundUsesTheWindowsBitmapAlphaAndMask) {
  Desktop()->SetSize(20, 10);
  Desktop()->SetDesktopColor(kBlue);
  BitmapPtr bitmap = MakeTestBitmap();  // red, magenta, transparent green, half blue
  XWindow* window = AddWindow<XWindow>(Desktop(), Rect(0, 0, 4, 1));
  window->SetBitmap(bitmap.get());
  struct Case {
    const char* what;
    int alpha;
    bool mask;
    WPixel second;  // the magenta pixel's place
    WPixel third;   // the transparent pixel's place
  };
  const Case cases[] = {
      {"opaque window copies", kWindowAlphaOpaque, false, kMaskColor, kGreen},
      {"masked window skips magenta and alpha 0", kWindowAlphaOpaque, true, kBlue, kBlue},
      {"alpha below 256 blends", 255, false, kMaskColor, kBlue},
      {"alpha 0 draws nothing", 0, false, kBlue, kBlue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window->SetAlpha(c.alpha);
    window->SetMask(c.mask);
    Desktop()->RenderAll();
    EXPECT_EQ(Desktop()->GetEasel()->GetPixel(1, 0), c.second);
    EXPECT_EQ(Desktop()->GetEasel()->GetPixel(2, 0), c.third);
  }
  window->Release();
}

}  // namespace
