// Rich text: markup of one line, colours and bold, wrapping and scrolling in the container.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/trellis/Trellis.h"
#include "tests/support/Gbk.h"
#include "tests/trellis/TrellisTestSupport.h"

namespace {

// These tests run rich text through one fixture: markup goes through the parser, or items go
// straight into the container, and the outcome is read back as lines, items, wrapped rows, scroll
// positions or pixels. SetUp links the pieces: the parser writes into the container and hands each
// `text` element to the tag handler, which supplies the default colour. A line is what was added
// and a row is what wrapping makes of it, so the two counts differ once text is too wide. The
// container is 200 x 100 pixels, and the tests work out their expected numbers from that size.
class RichTextTest : public TrellisTest {
 protected:
  // The base SetUp has to run first, because the container is added to Desktop(), which is null
  // until then.
  void SetUp() override {
    TrellisTest::SetUp();
    m_container = AddWindow<XItemContainer>(Desktop(), Rect(0, 0, 200, 100));
    m_parser.SetContainer(m_container);
    m_parser.RegisterTag("text", &m_tags);
    m_tags.SetDefaultColor(WPixel(255, 255, 200));
  }

  // Gives null when the item is not an XItemText. Callers dereference the result directly, so
  // check the line and item counts before using it.
  const XItemText* Item(int line, int index) const {
    return dynamic_cast<const XItemText*>(m_container->GetItem(line, index));
  }

  XItemContainer* m_container = nullptr;
  // The parser keeps a pointer to this handler. Members are destroyed in reverse order, so
  // declaring it before the parser lets it outlive the parser.
  CTagParserText m_tags;
  XLineParser m_parser;
};

TEST_F(RichTextTest, TextElementsCarryColourAndBold) {
  const std::string red = Gbk("红色");
  ASSERT_TRUE(m_parser.ParseLine(("<text color=255,00,00 bold=1>" + red + "</text>").c_str()));
  // This line mixes capitals in the tag name, both kinds of quotes and blanks inside the colour.
  // The bare text between the two elements becomes an item of its own, which makes three.
  ASSERT_TRUE(m_parser.ParseLine(
      "<TEXT color=\"0, 128,255\">blue</TEXT> plain <text bold='0' color='9,9'>x</text>"));
  ASSERT_EQ(m_container->GetLineCount(), 2);

  ASSERT_EQ(m_container->GetItemCount(0), 1);
  EXPECT_EQ(Item(0, 0)->GetText(), red);
  EXPECT_EQ(Item(0, 0)->GetColor(), WPixel(255, 0, 0));
  EXPECT_TRUE(Item(0, 0)->GetFont()->IsBold());

  ASSERT_EQ(m_container->GetItemCount(1), 3);
  EXPECT_STREQ(Item(1, 0)->GetText(), "blue");
  EXPECT_EQ(Item(1, 0)->GetColor(), WPixel(0, 128, 255));
  EXPECT_FALSE(Item(1, 0)->GetFont()->IsBold());
  EXPECT_STREQ(Item(1, 1)->GetText(), " plain ") << "text between elements is kept";
  // "9,9" has two parts instead of three, so the item falls back to the default set in SetUp,
  // while the line itself is still accepted.
  EXPECT_EQ(Item(1, 2)->GetColor(), WPixel(255, 255, 200)) << "a bad colour keeps the default";
}

TEST_F(RichTextTest, ColourValues) {
  struct Case {
    const char* text;
    bool ok;
    WPixel color;
  };
  // A colour is exactly three decimal numbers from 0 to 255, with blanks allowed around each one.
  const Case cases[] = {
      {"255,00,00", true, WPixel(255, 0, 0)},
      {" 1 , 2 , 3 ", true, WPixel(1, 2, 3)},
      {"256,0,0", false, WPixel()},
      {"1,2", false, WPixel()},
      {"1,2,3,4", false, WPixel()},
      {"a,b,c", false, WPixel()},
      {"-1,0,0", false, WPixel()},
      {"", false, WPixel()},
  };
  for (const Case& c : cases) {
    // Starts from a colour that no case expects, so a parse that reports success without writing
    // its result is noticed.
    WPixel color(7, 7, 7);
    EXPECT_EQ(CTagParserText::ParseColor(c.text, &color), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(color, c.color) << c.text;
    }
  }
}

TEST_F(RichTextTest, MalformedLinesAreRefusedWhole) {
  // The third entry has good text and a complete element before the broken tag. Adding items while
  // still parsing would leave them behind and break the line count below.
  const char* bad[] = {
      "<text>never closed",
      "<text color=1,2,3",
      "ok <text>x</text><text",
      "<text>mismatched</font>",
      "</text>",
      "<font>unknown tag</font>",
      "<text><text>nested</text></text>",
      "<text color=\"1,2,3>x</text>",
      "<>empty</>",
      "<text>x</text",
  };
  for (const char* line : bad) EXPECT_FALSE(m_parser.ParseLine(line)) << line;
  EXPECT_EQ(m_container->GetLineCount(), 0) << "nothing of a refused line is kept";
  EXPECT_FALSE(m_parser.ParseLine(nullptr));
  // The tag is registered here, so the refusal comes from the missing container and not from an
  // unknown tag.
  XLineParser orphan;
  orphan.RegisterTag("text", &m_tags);
  EXPECT_FALSE(orphan.ParseLine("<text>x</text>")) << "no container";
}

// The container takes a line as a plain array: null entries are skipped, and a null array or a
// count below 1 still starts a line of its own.
TEST_F(RichTextTest, AddLineTakesThePlainArrayItIsGiven) {
  const WPixel white(255, 255, 255);
  XItem* three[] = {new XItemText("a", white, nullptr), nullptr,
                    new XItemText("b", white, nullptr)};
  m_container->AddLine(three, 3);
  m_container->AddLine(nullptr, 3);
  XItem* one[] = {new XItemText("c", white, nullptr)};
  // With a count below 1 the array's entry is not taken, so the item still belongs to this test
  // and can be passed twice and then deleted.
  m_container->AddLine(one, 0);
  m_container->AddLine(one, -1);
  delete one[0];  // never taken by the container
  XItem* last[] = {new XItemText("d", white, nullptr)};
  m_container->AddLine(last, 1);

  ASSERT_EQ(m_container->GetLineCount(), 5);
  const int counts[] = {2, 0, 0, 0, 1};
  for (int line = 0; line < 5; ++line) EXPECT_EQ(m_container->GetItemCount(line), counts[line]);
  EXPECT_STREQ(Item(0, 0)->GetText(), "a");
  EXPECT_STREQ(Item(0, 1)->GetText(), "b");
  EXPECT_STREQ(Item(4, 0)->GetText(), "d");
  EXPECT_EQ(Item(4, 0)->GetByteCount(), 1);
}

TEST_F(RichTextTest, ParsingStopsAtTheGivenLength) {
  const std::string line = "<text>ab</text><text>cd</text>";
  // A heap copy without a terminating zero: reading past its end would be caught.
  std::unique_ptr<char[]> exact(new char[line.size()]);
  std::copy(line.begin(), line.end(), exact.get());
  EXPECT_TRUE(m_parser.ParseLine(exact.get(), static_cast<int>(line.size())));
  EXPECT_EQ(m_container->GetItemCount(0), 2);
  // "<text>ab</text>" is 6 + 2 + 7 = 15 bytes, so this length ends exactly between the two
  // elements. A length of 12 ends after "</te", and 3 after "<te".
  EXPECT_TRUE(m_parser.ParseLine(exact.get(), 15)) << "the first element alone";
  EXPECT_EQ(m_container->GetItemCount(1), 1);
  EXPECT_FALSE(m_parser.ParseLine(exact.get(), 12)) << "cut inside the closing tag";
  EXPECT_FALSE(m_parser.ParseLine(exact.get(), 3)) << "cut inside the opening tag";
  // The 21 bytes include the zero and the unclosed "<text>" after it. Reading on past the zero
  // would get the line refused.
  EXPECT_TRUE(m_parser.ParseLine("<text>a</text>\0<text>", 21)) << "a zero byte ends the line";
  EXPECT_EQ(m_container->GetLineCount(), 3);
}

TEST_F(RichTextTest, LongLinesWrapAtTheWidthOrAreCut) {
  // 30 Chinese characters of 12 pixels in a 200-pixel view with margins of 2: 16 per row.
  std::string text;
  for (int i = 0; i < 30; ++i) text += Gbk("字");
  m_container->AddItem(new XItemText(text.c_str(), WPixel(255, 255, 255), nullptr));
  m_container->NewLine();
  m_container->AddItem(new XItemText("short", WPixel(255, 255, 255), nullptr));
  EXPECT_EQ(m_container->GetLineCount(), 2);
  // The 30 characters make rows of 16 and 14, and "short" adds a third.
  EXPECT_EQ(m_container->GetRowCount(), 3);
  m_container->SetAutoWrap(false);
  EXPECT_EQ(m_container->GetRowCount(), 2);
  m_container->SetAutoWrap(true);
  const RECT narrow = Rect(0, 0, 100, 100);  // 96 pixels: 8 per row, 4 rows
  m_container->SetWindowPos(&narrow);
  // Rows of 8, 8, 8 and 6 characters, plus one for "short".
  EXPECT_EQ(m_container->GetRowCount(), 5);

  // Latin text breaks after a blank rather than inside a word: "a bbbbb" would fit the first
  // row, but the word goes whole to the second row and, being too long, on to a third.
  m_container->Clear();
  m_container->AddItem(new XItemText("a bbbbbbbbbb", WPixel(255, 255, 255), nullptr));
  // The 4 extra pixels below make up for the margins, so a row is exactly as wide as "a bbbbb".
  // The second row therefore holds at least five of the ten letters, and the rest fit in the
  // third.
  const int width = XFontCreate::GetDefaultFont()->GetTextWidth("a bbbbb");
  const RECT tight = Rect(0, 0, width + 4, 100);
  m_container->SetWindowPos(&tight);
  EXPECT_EQ(m_container->GetRowCount(), 3);
}

// Chinese line breaking: closing punctuation never starts a row and an opening bracket never ends
// one, inside an item and where two items meet. The view holds 16 characters of 12 pixels a row.
TEST_F(RichTextTest, PunctuationNeverStartsARowAndOpeningBracketsNeverEndOne) {
  // Fifteen characters leave room for exactly one more, so each case decides what happens at the
  // sixteenth place. In the first case "尾" would fit, but "。" would then start the next row, so
  // both move down and the first row keeps fifteen.
  const std::string fifteen = [] {
    std::string text;
    for (int i = 0; i < 15; ++i) text += "字";
    return text;
  }();
  struct Case {
    const char* what;
    std::vector<std::string> items;  // UTF-8, one item each
    std::vector<std::string> rows;   // UTF-8, as wrapped
  };
  const Case cases[] = {
      {"a full stop after a full row takes the last character along",
       {fifteen + "尾。"},
       {fifteen, "尾。"}},
      {"several closing marks stay together with the character before them",
       {fifteen + "尾」。！"},
       {fifteen, "尾」。！"}},
      {"a comma and a closing bracket of the next item",
       {fifteen + "尾", "，后"},
       {fifteen, "尾，后"}},
      {"a bracket that would end the row goes to the next one",
       {fifteen + "（注）"},
       {fifteen, "（注）"}},
      {"a bracket at the end of one item and the text of the next",
       {fifteen + "《", "书名》"},
       {fifteen, "《书名》"}},
      {"an ordinary break is left as it was", {fifteen + "字字"}, {fifteen + "字", "字"}},
      {"a question mark as a row of its own item", {fifteen + "谁", "？"}, {fifteen, "谁？"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_container->Clear();
    // No NewLine between the items: they share one line, so a break can fall where two of them
    // meet and a row's text can join both.
    for (const std::string& item : c.items) {
      m_container->AddItem(new XItemText(Gbk(item).c_str(), WPixel(255, 255, 255), nullptr));
    }
    std::vector<std::string> rows;
    for (int row = 0; row < m_container->GetRowCount(); ++row) {
      rows.push_back(Utf8(m_container->GetRowText(row)));
    }
    EXPECT_EQ(rows, c.rows);
  }
}

// When no break the rules allow fits the width, a row that starts empty still takes what fits.
TEST_F(RichTextTest, ARowTooNarrowForTheRulesStillTakesWhatFits) {
  const RECT narrow = Rect(0, 0, 16, 100);  // 12 pixels: one character a row
  m_container->SetWindowPos(&narrow);
  m_container->AddItem(new XItemText(Gbk("字。。").c_str(), WPixel(255, 255, 255), nullptr));
  ASSERT_EQ(m_container->GetRowCount(), 3);
  EXPECT_EQ(Utf8(m_container->GetRowText(0)), "字");
  EXPECT_EQ(Utf8(m_container->GetRowText(2)), "。");
  EXPECT_EQ(m_container->GetRowText(3), "") << "no row there";

  ITTFont* font = XFontCreate::GetDefaultFont();
  const std::string text = Gbk("字。");
  const int length = static_cast<int>(text.size());
  // "字" alone fits in 12 pixels, but breaking after it would put "。" at the start of a row. No
  // allowed break is left, so the answer is 0 unless something must be taken; then it is one
  // character of 2 bytes.
  EXPECT_EQ(XLineBreak::FitBytes(font, text.c_str(), length, 12, false), 0);
  EXPECT_EQ(XLineBreak::FitBytes(font, text.c_str(), length, 12, true), 2);
  EXPECT_EQ(XLineBreak::FitBytes(font, text.c_str(), length, 5, true), 2) << "one character";
  EXPECT_EQ(XLineBreak::FitBytes(font, text.c_str(), length, 24, false), length);
}

TEST_F(RichTextTest, ScrollBarGetsTheOverflowInPixels) {
  // The bar stands beside the container, not over it, so the wheel event at (50, 50) reaches the
  // text.
  XScrollBar* bar = AddWindow<XScrollBar>(Desktop(), Rect(200, 0, 216, 100));
  bar->Attach(m_container);
  EXPECT_EQ(m_container->GetScrollBar(), bar);
  EXPECT_EQ(bar->GetLineStep(), 16);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(m_parser.ParseLine("<text>line</text>"));
  const int content = m_container->GetContentHeight();
  EXPECT_GT(content, 100);
  // The range is the content height less the 100 pixels in view, so the last position shows the
  // end of the text.
  EXPECT_EQ(bar->GetMaxRange(), content - 100);
  Desktop()->FeedMouseWheel(-1, POINT{50, 50});  // over the text
  // One wheel step down moves by one line step of 16 pixels, and the bar and the container must
  // agree on the offset.
  EXPECT_EQ(bar->GetScrollPos(), 16);
  EXPECT_EQ(m_container->GetScrollOffset(), 16);
  m_container->ScrollToEnd();
  EXPECT_EQ(bar->GetScrollPos(), content - 100);
  m_container->Clear();
  EXPECT_EQ(m_container->GetLineCount(), 0);
  EXPECT_EQ(bar->GetScrollPos(), 0);
}

TEST_F(RichTextTest, DrawsTheVisibleRowsInTheirColours) {
  // The desktop shrinks to the container's size, so the scan below covers all of it, and the black
  // background counts as neither red nor green.
  Desktop()->SetSize(200, 100);
  Desktop()->SetDesktopColor(WPixel(0, 0, 0));
  ASSERT_TRUE(m_parser.ParseLine(("<text color=255,0,0>" + Gbk("红红红") + "</text>").c_str()));
  ASSERT_TRUE(m_parser.ParseLine(("<text color=0,255,0>" + Gbk("绿绿绿") + "</text>").c_str()));
  Desktop()->RenderAll();
  IEasel* easel = Desktop()->GetEasel();
  const int rowHeight = XFontCreate::GetDefaultFont()->GetHeight();
  int red = 0, green = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const WPixel p = easel->GetPixel(x, y);
      // Red has 5 bits (0 to 31) and green 6 (0 to 63), hence the different limits. Dim pixels
      // fall into neither count.
      if (p.Red5() > 20 && p.Green6() < 10) {
        ++red;
        // The first row starts below the 2-pixel margin and is one font height tall.
        EXPECT_LT(y, 2 + rowHeight) << "red only on the first row";
      }
      if (p.Green6() > 40 && p.Red5() < 5) {
        ++green;
        EXPECT_GE(y, 2 + rowHeight) << "green only on the second row";
      }
    }
  }
  // Without these minimums the test would pass on an empty picture, since the row checks run only
  // for coloured pixels.
  EXPECT_GT(red, 30);
  EXPECT_GT(green, 30);
}

}  // namespace
