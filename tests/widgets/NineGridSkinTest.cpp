// The nine-grid skin on a small bitmap: every piece lands where its values say, tiles repeat from
// the visible piece's top-left and end in a partial tile, pieces cut at the window edge take their
// source from further inside, and degenerate values draw nothing instead of hanging.
#include <functional>
#include <string>
#include <vector>

#include "tests/widgets/WidgetFixture.h"
#include "widgets/ControlFactory.h"
#include "widgets/ListCtrl.h"
#include "widgets/NineGridSkin.h"
#include "widgets/RadioIconBox.h"

namespace {

// The 16 x 16 skin image: 4-pixel corners, 8-pixel edges and centre. Each part has its own
// colour; the first column of each part is a lighter shade so that tile starts can be seen.
WPixel SkinColor(int x, int y) {
  const int column = x < 4 ? 0 : (x < 12 ? 1 : 2);
  const int row = y < 4 ? 0 : (y < 12 ? 1 : 2);
  const int part = row * 3 + column;
  const int partLeft = column == 0 ? 0 : (column == 1 ? 4 : 12);
  const int shade = x == partLeft ? 7 : 0;
  return WPixel((part * 28) & 0xF8, ((part * 28 + shade * 8) & 0xFC), 200 - part * 8);
}

enum Part { kTopLeft, kTop, kTopRight, kLeft, kCentre, kRight, kBottomLeft, kBottom, kBottomRight };

WPixel PartColor(Part part, int column = 1) {
  const int left[] = {0, 4, 12};
  const int top[] = {0, 4, 12};
  return SkinColor(left[part % 3] + column, top[part / 3] + 1);
}

// The values that map the image above onto a window of any size.
std::vector<long> StandardSkin() {
  return {0, 0,  4, 4, 4, 0,  8, 4, 12, 0,  4, 4, 0, 4, 4, 8, 12, 4, 4, 8,
          0, 12, 4, 4, 4, 12, 8, 4, 12, 12, 4, 4, 4, 4, 8, 8, 4,  4, 8, 8};
}

std::string Join(const std::vector<long>& values) {
  std::string text;
  for (size_t i = 0; i < values.size(); ++i) text += (i ? "," : "") + std::to_string(values[i]);
  return text;
}

class SkinTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    std::vector<unsigned char> rgba(16 * 16 * 4);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const WPixel c = SkinColor(x, y);
        unsigned char* p = &rgba[(y * 16 + x) * 4];
        p[0] = static_cast<unsigned char>(c.Red());
        p[1] = static_cast<unsigned char>(c.Green());
        p[2] = static_cast<unsigned char>(c.Blue());
        p[3] = 255;
      }
    }
    m_skin = CImageLoader::GetInstance()->CreateImage(16, 16, rgba.data());
    ASSERT_NE(m_skin, nullptr);
  }
  void TearDown() override {
    WidgetTest::TearDown();
    CImageLoader::GetInstance()->FreeImage(m_skin);
  }

  // A 42 x 30 radio box at (100, 100) with the skin image as its bitmap.
  RadioIconBox* MakeBox(const std::vector<long>& values) {
    const std::string params = values.empty() ? "" : " paramlist='" + Join(values) + "'";
    IResObject* node =
        Parse("<script><w><radioiconbox id='8' rect='100,100,42,30'" + params + "/></w></script>");
    EXPECT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
    auto* box = dynamic_cast<RadioIconBox*>(m_root->FindWindowByID(8));
    if (box != nullptr) box->SetBitmap(m_skin);
    return box;
  }

  IBitmap* m_skin = nullptr;
};

constexpr int L = 100, T = 100, R = 142, B = 130;

}  // namespace

TEST_F(SkinTest, PiecesLandWhereTheValuesSay) {
  ASSERT_NE(MakeBox(StandardSkin()), nullptr);
  struct Case {
    int x;
    int y;
    WPixel expected;
  };
  const Case cases[] = {
      {L + 1, T + 1, PartColor(kTopLeft)},     {L, T + 2, PartColor(kTopLeft, 0)},
      {L + 4, T + 1, PartColor(kTop, 0)},  // first tile of the top edge
      {L + 5, T + 1, PartColor(kTop)},         {L + 12, T + 1, PartColor(kTop, 0)},  // second tile
      {L + 36, T + 1, PartColor(kTop, 0)},  // the last, partial tile (2 of 8 pixels)
      {L + 37, T + 1, PartColor(kTop)},        {R - 3, T + 1, PartColor(kTopRight)},
      {R - 4, T + 1, PartColor(kTopRight, 0)}, {L + 1, T + 5, PartColor(kLeft)},
      {L + 1, T + 12, PartColor(kLeft)},  // left edge, second tile down
      {R - 3, T + 5, PartColor(kRight)},       {L + 1, B - 2, PartColor(kBottomLeft)},
      {L + 4, B - 2, PartColor(kBottom, 0)},   {L + 21, B - 2, PartColor(kBottom)},
      {R - 2, B - 2, PartColor(kBottomRight)}, {L + 4, T + 4, PartColor(kCentre, 0)},
      {L + 12, T + 10, PartColor(kCentre, 0)},  // centre tiles repeat across
      {L + 13, T + 20, PartColor(kCentre)},    {R - 5, B - 5, PartColor(kCentre)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PixelAt(c.x, c.y), c.expected) << "at (" << c.x - L << ", " << c.y - T << ")";
  }
}

TEST_F(SkinTest, AnOpaqueTilingIsTheTileByTileDrawingWhateverItsClip) {
  // Opaque tiles are drawn once and repeated by copying pixels; a masked drawing of the same
  // image (no magenta, no transparent pixel) goes tile by tile and must give the same pixels.
  struct Case {
    RECT dst;
    RECT bounds;
    RECT clip;
    int srcX, srcY, tileW, tileH;
  };
  const Case cases[] = {
      {{3, 5, 90, 70}, {0, 0, 100, 80}, {0, 0, 100, 80}, 4, 4, 8, 8},      // whole, partial ends
      {{3, 5, 90, 70}, {0, 0, 100, 80}, {17, 9, 53, 41}, 4, 4, 8, 8},      // clipped inside
      {{-7, -3, 90, 70}, {2, 1, 61, 66}, {0, 0, 100, 80}, 0, 0, 5, 3},     // cut by its bounds
      {{3, 5, 90, 70}, {0, 0, 100, 80}, {20, 60, 21, 80}, 1, 2, 3, 7},     // a one-pixel column
      {{0, 0, 100, 80}, {0, 0, 100, 80}, {0, 40, 100, 41}, 0, 0, 16, 16},  // a one-pixel row
      {{10, 10, 40, 40}, {0, 0, 100, 80}, {0, 0, 100, 80}, 12, 12, 8, 8},  // tile past the image
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dst.left) + "," + std::to_string(c.clip.left) + "," +
                 std::to_string(c.tileW));
    IEasel* copied = IEasel::Create(100, 80);
    IEasel* masked = IEasel::Create(100, 80);
    for (IEasel* easel : {copied, masked}) {
      const RECT all{0, 0, 100, 80};
      easel->FillRect(&all, WPixel(9, 99, 199));
      easel->SetClipRect(&c.clip);
    }
    DrawTiledPiece(copied, m_skin, c.dst, c.bounds, c.srcX, c.srcY, c.tileW, c.tileH, kBlitCopy);
    DrawTiledPiece(masked, m_skin, c.dst, c.bounds, c.srcX, c.srcY, c.tileW, c.tileH, kBlitMasked);
    int differing = 0;
    for (int y = 0; y < 80; ++y) {
      for (int x = 0; x < 100; ++x) differing += copied->GetPixel(x, y) != masked->GetPixel(x, y);
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(copied->GetClipRect().left, c.clip.left);  // the clip is given back
    copied->Release();
    masked->Release();
  }
}

TEST_F(SkinTest, PieceCutAtTheWindowTakesItsSourceFromInside) {
  std::vector<long> values = StandardSkin();
  values[0] = -2;   // the top-left corner starts 2 pixels left of the window
  values[36] = -3;  // the centre starts 3 pixels left of the window
  values[14] = 0;   // no left edge over it
  ASSERT_NE(MakeBox(values), nullptr);
  // A corner keeps its pixels where they are: the cut part is the one left out.
  EXPECT_EQ(PixelAt(L, T + 3), SkinColor(2, 3));
  EXPECT_EQ(PixelAt(L + 1, T + 3), SkinColor(3, 3));
  // Tiles start again at the visible top-left of the cut piece.
  EXPECT_EQ(PixelAt(L, T + 5), PartColor(kCentre, 0));
  EXPECT_EQ(PixelAt(L + 1, T + 5), PartColor(kCentre));
  EXPECT_EQ(PixelAt(L + 8, T + 5), PartColor(kCentre, 0));
}

TEST_F(SkinTest, DegenerateValuesDrawNothingOfThatPiece) {
  std::vector<long> values = StandardSkin();
  values[6] = 0;            // top edge tile width 0
  values[35] = 0;           // centre tile height 0
  values[2] = 2000000000L;  // an absurd corner width is cut, not overflowed
  ASSERT_NE(MakeBox(values), nullptr);
  const WPixel desktop = PixelAt(0, 479);
  EXPECT_EQ(PixelAt(L + 20, T + 15), desktop);  // no centre
  EXPECT_EQ(PixelAt(L + 20, T + 1), desktop);   // no top edge
  EXPECT_EQ(PixelAt(L + 3, T + 1), PartColor(kTopLeft, 3));
  EXPECT_EQ(PixelAt(L + 1, B - 2), PartColor(kBottomLeft));
}

TEST_F(SkinTest, WindowAlphaAndMask) {
  RadioIconBox* box = MakeBox(StandardSkin());
  ASSERT_NE(box, nullptr);
  const WPixel desktop = PixelAt(0, 479);
  box->SetAlpha(0);
  EXPECT_EQ(PixelAt(L + 1, T + 1), desktop);
  box->SetAlpha(128);
  const WPixel blended = PixelAt(L + 1, T + 1);
  EXPECT_NE(blended, desktop);
  EXPECT_NE(blended, PartColor(kTopLeft));
  EXPECT_EQ(m_skin->GetAlpha(), 128);
  box->SetAlpha(kWindowAlphaOpaque);
  m_skin->SetPixel(1, 1, kMaskColor);
  box->SetMask(true);
  EXPECT_EQ(PixelAt(L + 1, T + 1), desktop);  // magenta is skipped
  EXPECT_EQ(PixelAt(L + 2, T + 1), PartColor(kTopLeft, 2));
}

TEST_F(SkinTest, WithoutSkinValuesNothingOfTheBitmapIsDrawn) {
  // Every skinned control: with a bitmap but no accepted "paramlist" (none, or too few values)
  // its background shows nothing of the bitmap, nor the plain background; without a bitmap the
  // plain background (the back colour) is drawn.
  const char* keywords[] = {"radioiconbox", "listctrl", "menu", "staticbox"};
  const std::string fewValues = " paramlist='" + Join(std::vector<long>(39, 4)) + "'";
  int id = 20;
  for (const char* keyword : keywords) {
    for (const std::string& params : {std::string(), fewValues}) {
      SCOPED_TRACE(std::string(keyword) + params);
      const std::string children = std::string(keyword) == "listctrl" ? "<c/>" : "";
      const std::string xml = "<script><w><" + std::string(keyword) + " id='" + std::to_string(id) +
                              "' rect='100,100,42,30' bgcolor='0,0,248'" + params + ">" + children +
                              "</" + keyword + "></w></script>";
      ASSERT_TRUE(ControlFactory::CreateChildren(m_root, Parse(xml), nullptr));
      XWindow* control = m_root->FindWindowByID(id++);
      ASSERT_NE(control, nullptr);
      control->SetVisible(true);  // a menu is created hidden
      const WPixel below = PixelAt(0, 479);
      EXPECT_EQ(PixelAt(L + 1, T + 1), WPixel(0, 0, 248));
      control->SetBitmap(m_skin);
      EXPECT_EQ(PixelAt(L + 1, T + 1), below);
      EXPECT_EQ(PixelAt(L + 5, T + 5), below);
      EXPECT_EQ(PixelAt(L + 14, T + 1), below);
      control->SetVisible(false);
    }
  }
}

TEST_F(SkinTest, ListTilesItsHeaderImageAcrossTheTop) {
  IEasel* easel = IEasel::Create(10, 6);
  const RECT left{0, 0, 1, 6};
  easel->FillRect(&left, WPixel(255, 0, 0));
  const RECT rest{1, 0, 10, 6};
  easel->FillRect(&rest, WPixel(0, 0, 255));
  const std::string path = TestImagePath("header");
  ASSERT_TRUE(easel->SavePng(path.c_str()));
  easel->Release();
  IResObject* node = Parse("<script><w><listctrl id='9' rect='100,100,95,60' headerimg='" + path +
                           "'><c/></listctrl></w></script>");
  ASSERT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
  auto* list = dynamic_cast<ListCtrl*>(m_root->FindWindowByID(9));
  ASSERT_NE(list->GetHeaderImage(), nullptr);
  const WPixel red(255, 0, 0), blue(0, 0, 255);
  struct Case {
    int x;
    int y;
    WPixel expected;
  };
  const Case cases[] = {{100, 100, red},
                        {101, 100, blue},
                        {110, 103, red},
                        {190, 105, red},
                        {194, 105, blue}};  // 9 whole copies, then 5 pixels
  for (const Case& c : cases) EXPECT_EQ(PixelAt(c.x, c.y), c.expected) << c.x << "," << c.y;
  EXPECT_NE(PixelAt(195, 100), red);   // nothing past the window
  EXPECT_NE(PixelAt(150, 106), blue);  // one image height only
}
