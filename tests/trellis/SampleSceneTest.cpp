// A small scene built from a script, rendered to trellis_sample_scene.png in the working
// directory (the build's test folder) for a person to look at.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/trellis/Trellis.h"
#include "tests/support/Gbk.h"
#include "tests/trellis/TrellisTestSupport.h"

namespace {

class SampleSceneTest : public TrellisTest {};

// The test builds the scene through the same script, window and tag-parser calls a module would
// use, then checks three things by machine: the long line wraps, the file is a PNG, and the hover
// colour shows.
TEST_F(SampleSceneTest, RendersAReadableWindow) {
  const std::string xml = R"(<script>
    <GeneralMainWnd id="1" rect="40,30,440,330" caption="氏族信息" titleheight="28"
                    bgcolor="28,36,52" forecolor="255,230,160">
      <static id="2" rect="16,40,90,22" caption="氏族名称:" forecolor="220,220,220"/>
      <edit id="3" rect="106,40,200,22" bgcolor="12,16,24" forecolor="255,255,255" maxlen="16"
            caption="青龙会"/>
      <checkbox id="4" rect="16,72,200,20" caption="允许自由加入" forecolor="220,220,220"
                checked="1"/>
      <itemcontainer id="5" rect="16,100,350,150" bgcolor="16,20,30" margin="4"/>
      <scrollbar id="6" rect="366,100,16,150"/>
      <button id="7" rect="150,262,100,28" caption="确定" forecolor="255,255,255"
              hoverforecolor="255,255,0"/>
    </GeneralMainWnd>
  </script>)";
  // The fixture keeps the parsed script, so node and its children stay valid until the fixture
  // itself is destroyed.
  IResObject* node = Node(xml, 1);
  ASSERT_NE(node, nullptr);
  XWindow* main = CTrellisHelper::CreateXWindow(nullptr, node, -1, nullptr);
  ASSERT_NE(main, nullptr);
  for (int i = 0; i < node->GetChildCount(); ++i) {
    ASSERT_NE(CTrellisHelper::CreateXWindow(main, node->GetChild(i), -1, nullptr), nullptr) << i;
  }
  auto* container = dynamic_cast<XItemContainer*>(main->FindWindowByID(5));
  auto* bar = dynamic_cast<XScrollBar*>(main->FindWindowByID(6));
  ASSERT_TRUE(container && bar);
  // Links the bar to the container whose rows it scrolls; the script only places the two side by
  // side (16 + 350 = 366).
  bar->Attach(container);

  CTagParserText tags;
  tags.SetDefaultColor(WPixel(255, 255, 200));
  XLineParser parser(container);
  parser.RegisterTag("text", &tags);
  const char* lines[] = {
      "<text color=255,200,0 bold=1>氏族宣言</text>",
      "<text>团结一心，共同进退。欢迎各位侠士加入本氏族，一起参加氏族战和联盟活动。</text>",
      "<text color=120,220,255>族长：</text><text>李逍遥</text>",
      "<text color=255,80,80>注意：</text><text>每日信息请在晚上八点前更新。</text>",
      "<text color=160,255,160>成员 42 / 50</text>",
  };
  // These literals do not pass through the script loader, so unlike the XML they are converted to
  // GBK here.
  for (const char* line : lines) ASSERT_TRUE(parser.ParseLine(Gbk(line).c_str())) << line;
  // Five lines go in, so more than five rows means that at least one was broken.
  EXPECT_GT(container->GetRowCount(), 5) << "the long line wraps";

  Desktop()->SetDesktopColor(WPixel(60, 70, 60));
  // Child positions are relative to the window: the button starts at (40 + 150, 30 + 262) = (190,
  // 292) and is 100 x 28, so (240, 305) lies inside it.
  Desktop()->FeedMouseMove(POINT{240, 305});  // hover the button
  const std::string picture = ::testing::TempDir() + "trellis_sample_scene.png";
  const char* path = picture.c_str();
  // A picture left by an earlier run would otherwise satisfy the checks below even if nothing was
  // written.
  std::remove(path);
  ASSERT_TRUE(Desktop()->SavePng(path));
  FILE* file = std::fopen(path, "rb");
  ASSERT_NE(file, nullptr);
  unsigned char signature[8] = {};
  EXPECT_EQ(std::fread(signature, 1, 8, file), 8u);
  std::fclose(file);
  EXPECT_EQ(signature[1], 'P');

  // The hovered button's caption is drawn in its hover colour.
  IEasel* easel = Desktop()->GetEasel();
  const RECT& ok = main->FindWindowByID(7)->GetWindowRect();
  int yellow = 0;
  for (int y = ok.top; y < ok.bottom; ++y) {
    for (int x = ok.left; x < ok.right; ++x) {
      const WPixel p = easel->GetPixel(x, y);
      // The limits are in 5-6-5 units. The hover colour 255,255,0 gives 31, 63, 0 and counts; the
      // normal white caption has full blue and does not.
      yellow += p.Red5() > 28 && p.Green6() > 56 && p.Blue5() < 8;
    }
  }
  EXPECT_GT(yellow, 10);
}

}  // namespace
