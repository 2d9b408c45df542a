// The rich text view: markup detection and conversion, plain and marked-up texts reaching the
// container line by line, fonts from properties, the title strip and the layout.
#include <cstring>

#include "SrcClient/Texts/GbkTexts.h"
#include "tests/support/Gbk.h"
#include "tests/widgets/WidgetFixture.h"
#include "widgets/ControlFactory.h"
#include "widgets/Markup.h"
#include "widgets/StaticBox.h"

namespace {

class StaticBoxTest : public WidgetTest {
 protected:
  StaticBox* MakeBox(const std::string& attributes) {
    IResObject* node = Parse("<script><w><staticbox id='90' rect='50,50,200,120' " + attributes +
                             "/></w></script>");
    EXPECT_TRUE(ControlFactory::CreateChildren(m_root, node, nullptr));
    return dynamic_cast<StaticBox*>(m_root->FindWindowByID(90));
  }
  // Line i of the container as "text|r,g,b|bold" per item, items joined by " + ".
  std::string Line(StaticBox* box, int line) {
    XItemContainer* container = box->GetContainer();
    std::string out;
    for (int i = 0; i < container->GetItemCount(line); ++i) {
      auto* item = dynamic_cast<XItemText*>(container->GetItem(line, i));
      if (item == nullptr) return "not text";
      const WPixel c = item->GetColor();
      if (i) out += " + ";
      out += Utf8(item->GetText()) + "|" + std::to_string(c.Red5()) + "," +
             std::to_string(c.Green6()) + "," + std::to_string(c.Blue5()) + "|" +
             (item->GetFont() && item->GetFont()->IsBold() ? "bold" : "regular");
    }
    return out;
  }
};

}  // namespace

TEST(Markup, Detection) {
  struct Case {
    const char* text;
    bool markup;
  };
  const Case cases[] = {
      {"plain words", false},
      {"<text>a</text>", true},
      {"< TeXt color=1,2,3>a</text>", true},
      {"<text>no closing tag", false},
      {"</text><text>", false},         // the closing tag comes first
      {"<textual>a</textual>", false},  // another name
      {"<b>a</b>", false},
      {"a <text>b</text", true},  // cut off: markup, refused by the conversion
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsTextMarkup(c.text, static_cast<int>(std::strlen(c.text))), c.markup) << c.text;
  }
}

TEST(Markup, Conversion) {
  struct Case {
    const char* input;
    bool ok;
    const char* output;
  };
  const Case cases[] = {
      {"<text color=1,2,3>a\nb</text>", true,
       "<text color=1,2,3>a</text><br><text color=1,2,3>b</text>"},
      {"<text bold=1>a\r\nb\nc</text>", true,
       "<text bold=1>a</text><br><text bold=1>b</text><br><text bold=1>c</text>"},
      {"<text>a</text>\r\n<br>\n<text>b</text>", true, "<text>a</text><br><text>b</text>"},
      {"<text\r\n color=1,2,3>a</text>", true, "<text color=1,2,3>a</text>"},
      {"<text>a<text>b</text></text>", true, "<text>a</text><text>b</text>"},  // never nested
      {"x\ny<text>a</text>", true, "x<br>y<text>a</text>"},
      {"<TEXT>a\nb</TEXT>", true, "<TEXT>a</TEXT><br><TEXT>b</TEXT>"},
      {"<text>a</text>tail", false, ""},     // ends inside a text
      {"<text>a</text><text", false, ""},    // ends inside a tag
      {"<text>a</text><text>b", false, ""},  // an element without its closing tag
      {"<text>a", false, ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(ConvertTextMarkup(c.input, static_cast<int>(std::strlen(c.input)), &out), c.ok)
        << c.input;
    if (c.ok) {
      EXPECT_EQ(out, c.output) << c.input;
    }
  }
  // Nothing past the given length is read: the text goes on beyond it.
  const char text[] = "<text>a</text><text>b</text>";
  std::string out;
  EXPECT_TRUE(ConvertTextMarkup(text, 14, &out));
  EXPECT_EQ(out, "<text>a</text>");
  EXPECT_FALSE(ConvertTextMarkup(text, 10, &out));
  EXPECT_EQ(SplitMarkupLines("a<br><br>b"), (std::vector<std::string>{"a", "", "b"}));
}

TEST_F(StaticBoxTest, PlainTextBecomesLinesInTheTextColour) {
  StaticBox* box = MakeBox("forecolor='248,0,0'");
  ASSERT_TRUE(box->SetText(Gbk("第一行\n第二行").c_str()));
  ASSERT_EQ(box->GetContainer()->GetLineCount(), 2);
  EXPECT_EQ(Line(box, 0), "第一行|31,0,0|regular");
  EXPECT_EQ(Line(box, 1), "第二行|31,0,0|regular");
  EXPECT_TRUE(box->AddPlainText("a\r\nb"));
  EXPECT_EQ(box->GetContainer()->GetLineCount(), 4);
  auto* item = dynamic_cast<XItemText*>(box->GetContainer()->GetItem(2, 0));
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->GetText(), "a\r");  // the "\r" stays with its line
  EXPECT_FALSE(box->SetText(nullptr));
  EXPECT_FALSE(box->AddPlainText(nullptr));
  box->Clear();
  EXPECT_EQ(box->GetContainer()->GetLineCount(), 0);
}

TEST_F(StaticBoxTest, ElementWithALineBreakShowsAsTwoLinesAlike) {
  StaticBox* box = MakeBox("");
  const std::string text = Gbk("<text color=255,00,00 bold=1>族长\n公告</text><br><text>完</text>");
  ASSERT_TRUE(box->SetText(text.c_str()));
  ASSERT_EQ(box->GetContainer()->GetLineCount(), 3);
  EXPECT_EQ(Line(box, 0), "族长|31,0,0|bold");
  EXPECT_EQ(Line(box, 1), "公告|31,0,0|bold");
  // Elements without a colour take the text colour (default 255,255,200).
  EXPECT_EQ(Line(box, 2), "完|31,63,25|regular");
}

TEST_F(StaticBoxTest, RefusedMarkupAddsNothing) {
  StaticBox* box = MakeBox("");
  ASSERT_TRUE(box->AddPlainText("kept"));
  const char* refused[] = {
      "<text>a</text>b", "<text>a</text><text>b", "<text>a</text></text",
      // Lines that convert but that the line parser refuses, after lines it takes.
      "<text>a</text><br><font>b</font>", "<text>a</text><br><text>b</text><br></text>",
      "<text>a\nb</text><br>c<font>d</font>"};
  for (const char* text : refused) {
    EXPECT_FALSE(box->SetText(text)) << text;
    ASSERT_EQ(box->GetContainer()->GetLineCount(), 1) << text;
    EXPECT_EQ(Line(box, 0), "kept|31,63,25|regular") << text;
  }
  // A text taken whole adds every line.
  EXPECT_TRUE(box->SetText("<text>a\nb</text><br>c<text>d</text>"));
  EXPECT_EQ(box->GetContainer()->GetLineCount(), 4);
}

TEST_F(StaticBoxTest, FontsFromProperties) {
  struct Case {
    const char* attributes;
    bool ownFont;
    int size;
    bool bold;
  };
  const Case cases[] = {
      {"", false, 0, false},
      {"textFontBold='5'", false, 0, false},  // outside -1..1: as if absent
      {"textFontBold='-3'", false, 0, false},
      {"textFontSize='16'", true, 16, false},
      {"textFontBold='1'", true, 12, true},
      {"textFontBold='0'", true, 12, false},
      {"textFontName='黑体'", true, 12, false},
      {"textFontSize='14' textFontBold='1'", true, 14, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributes);
    StaticBox* box = MakeBox(c.attributes);
    ASSERT_NE(box, nullptr);
    ITTFont* font = box->GetTextFont();
    if (!c.ownFont) {
      EXPECT_EQ(font, box->GetFont());
    } else {
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->GetSize(), c.size);
      EXPECT_EQ(font->IsBold(), c.bold);
    }
    EXPECT_EQ(box->GetTitleFont(), box->GetFont());  // no title font properties
    box->Release();
  }
  StaticBox* titled = MakeBox("titleFontSize='18' titleheight='24' titlecolor='0,0,248'");
  EXPECT_EQ(titled->GetTitleFont()->GetSize(), 18);
  EXPECT_EQ(titled->GetTitleColor(), WPixel(0, 0, 248));
  EXPECT_EQ(titled->GetTextFont(), titled->GetFont());
}

TEST_F(StaticBoxTest, OwnFontsAreReleasedWithTheBox) {
  ITTFont* probe = XFontCreate::CreateFontA(gbk::kDefaultFontName, 17, 1);
  const int uses = XFontCreate::GetUseCount(probe);
  StaticBox* box = MakeBox("textFontSize='17' textFontBold='1'");
  EXPECT_EQ(box->GetTextFont(), probe);  // fonts are shared per size and weight
  EXPECT_EQ(XFontCreate::GetUseCount(probe), uses + 1);
  box->Release();
  m_desktop->FlushDeferred();
  EXPECT_EQ(XFontCreate::GetUseCount(probe), uses);
  XFontCreate::ReleaseFont(probe);
}

TEST_F(StaticBoxTest, ASecondLoadWithAnotherTextFontLeavesNoLineOnTheReleasedFont) {
  // The probe keeps the first font alive, so a line left on it can be seen.
  ITTFont* probe = XFontCreate::CreateFontA(gbk::kDefaultFontName, 17, 1);
  StaticBox* box = MakeBox("textFontSize='17' textFontBold='1'");
  ASSERT_EQ(box->GetTextFont(), probe);
  box->AddPlainText("one\ntwo");
  ASSERT_EQ(box->GetContainer()->GetLineCount(), 2);
  IResObject* node =
      Parse("<script><w><staticbox id='90' rect='50,50,200,120' textFontSize='19'/></w></script>")
          ->GetChild(0);
  ASSERT_NE(node, nullptr);
  ASSERT_TRUE(box->LoadProperty(node));
  ITTFont* second = box->GetTextFont();
  EXPECT_NE(second, probe);
  XItemContainer* container = box->GetContainer();
  for (int line = 0; line < container->GetLineCount(); ++line) {
    for (int i = 0; i < container->GetItemCount(line); ++i) {
      auto* item = dynamic_cast<XItemText*>(container->GetItem(line, i));
      if (item) {
        EXPECT_EQ(item->GetFont(), second) << "line " << line;
      }
    }
  }
  // New lines take the new font, and the box draws.
  box->AddPlainText("three");
  ASSERT_GT(container->GetLineCount(), 0);
  auto* item = dynamic_cast<XItemText*>(container->GetItem(container->GetLineCount() - 1, 0));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetFont(), second);
  PixelAt(60, 60);
  // A second load with the same text font keeps the lines.
  ASSERT_TRUE(box->LoadProperty(node));
  EXPECT_EQ(box->GetTextFont(), second);
  EXPECT_EQ(container->GetLineCount(), 1);
  XFontCreate::ReleaseFont(probe);
}

TEST_F(StaticBoxTest, TitleAndLayout) {
  StaticBox* plain = MakeBox("");
  EXPECT_FALSE(plain->SetTitle(nullptr, "t"));
  plain->Release();

  StaticBox* box = MakeBox("titleheight='20' titlecolor='0,248,0' margin='5' autowrap='1'");
  EXPECT_EQ(box->GetContainer()->GetMargin(), 5);
  EXPECT_TRUE(box->GetContainer()->GetAutoWrap());
  // Text area: the box inset by 3, below the title; the bar on its right.
  const RECT& bar = box->GetScrollBar()->GetWindowRect();
  const RECT& text = box->GetContainer()->GetWindowRect();
  EXPECT_EQ(text.left, 53);
  EXPECT_EQ(text.top, 73);
  EXPECT_EQ(text.bottom, 167);
  EXPECT_EQ(text.right, bar.left);
  EXPECT_EQ(bar.right, 247);
  EXPECT_EQ(bar.right - bar.left, box->GetScrollBar()->GetSize());
  EXPECT_EQ(box->GetScrollBar()->GetStyle(), kScrollVertical);
  EXPECT_EQ(box->GetScrollBar()->GetLineStep(), 16);

  IBitmap* icon = SolidBitmap(8, 8, WPixel(248, 0, 248 - 8));
  ASSERT_TRUE(box->SetTitle(icon, "T"));
  EXPECT_EQ(PixelAt(53 + 3, 53 + 1), WPixel(248, 0, 240));  // icon at the strip's (3, 1)
  EXPECT_EQ(PixelAt(53 + 10, 53 + 8), WPixel(248, 0, 240));
  box->Clear();
  EXPECT_EQ(box->GetTitleIcon(), nullptr);
  EXPECT_TRUE(box->GetTitleText().empty());
  EXPECT_NE(PixelAt(53 + 3, 53 + 1), WPixel(248, 0, 240));
  CImageLoader::GetInstance()->FreeImage(icon);
}

TEST_F(StaticBoxTest, HugeTitleHeightAndMarginAreCutAsRectanglesAre) {
  StaticBox* box = MakeBox("titleheight='2147483647' margin='2147483647'");
  EXPECT_EQ(box->GetTitleHeight(), kMaxScriptCoordinate);
  EXPECT_EQ(box->GetContainer()->GetMargin(), kMaxScriptCoordinate);
  // The text area is what is left below the title: empty, at the box's bottom edge at most.
  const RECT& text = box->GetContainer()->GetWindowRect();
  EXPECT_EQ(text.top, text.bottom);
  EXPECT_GT(text.top, box->GetWindowRect().top);
  ASSERT_TRUE(box->SetText("a line"));
  m_desktop->RenderAll();  // lays the text out with the margin
  box->Release();
}

TEST_F(StaticBoxTest, TextColourSwitches) {
  StaticBox* box = MakeBox("forecolor='0,248,0'");
  box->SetForeColor(WPixel(0, 0, 248));
  EXPECT_EQ(box->SetTextColor(WPixel(248, 0, 0)), WPixel(0, 248, 0));
  box->AddPlainText("r");
  EXPECT_EQ(box->ResetTextColor(), WPixel(248, 0, 0));
  box->SetText("<text>b</text>");
  EXPECT_EQ(Line(box, 0), "r|31,0,0|regular");
  EXPECT_EQ(Line(box, 1), "b|0,0,31|regular");
}
