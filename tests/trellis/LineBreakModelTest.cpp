// Chinese line breaking against a plain model of its rules (tests/support/ReferenceModels.h):
// the part of a text that fits a row, and the rows a wrapping container makes of one text, over
// texts and widths generated from fixed seeds. A failure prints the input, the model's answer
// and the toolkit's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/trellis/Trellis.h"
#include "tests/support/Gbk.h"
#include "tests/support/ReferenceModels.h"
#include "tests/trellis/TrellisTestSupport.h"

namespace {

// Texts rich in what the rules look at: blanks between Latin words, closing and opening marks.
std::string LineText(std::mt19937& random) {
  return model::RandomGbkText(random, 1 + static_cast<int>(random() % 24),
                              static_cast<int>(random() % 100));
}

TEST(LineBreak, TheFittingPartAgreesWithTheModel) {
  ITTFont* font = XFontCreate::GetDefaultFont();
  ASSERT_NE(font, nullptr);
  std::mt19937 random(3100);
  int failures = 0;
  for (int i = 0; i < 20000 && failures < 10; ++i) {
    const std::string text = LineText(random);
    const int full = font->GetTextWidthN(text.data(), static_cast<int>(text.size()));
    const int width = static_cast<int>(random() % (full + 8));
    const bool mustTake = random() % 2 == 0;
    const int expected = model::FitLineBytes(font, text, width, mustTake);
    const int fitted =
        XLineBreak::FitBytes(font, text.c_str(), static_cast<int>(text.size()), width, mustTake);
    if (fitted != expected) {
      ++failures;
      ADD_FAILURE() << "text " << model::Escaped(text) << " in " << width << " pixels"
                    << (mustTake ? ", must take" : "") << ": model "
                    << model::Escaped(text.substr(0, expected)) << ", toolkit "
                    << model::Escaped(text.substr(0, static_cast<size_t>(std::max(fitted, 0))));
    }
  }
}

class LineBreakRowsTest : public TrellisTest {
 protected:
  // The rows of one text in a wrapping container whose rows are width pixels wide.
  std::vector<std::string> Rows(const std::string& text, int width) {
    XItemContainer* container = AddWindow<XItemContainer>(Desktop(), Rect(0, 0, width + 4, 400));
    container->AddItem(new XItemText(text.c_str(), WPixel(255, 255, 255), nullptr));
    std::vector<std::string> rows;
    for (int row = 0; row < container->GetRowCount(); ++row) {
      rows.push_back(container->GetRowText(row));
    }
    container->Release();
    return rows;
  }
};

// Where the first row ends, with rows as wide as `widest` (the most that fits).
TEST_F(LineBreakRowsTest, AWordMovesWholeAndOnlyRealPunctuationMovesTheBreak) {
  ITTFont* font = XFontCreate::GetDefaultFont();
  struct Case {
    const char* what;
    std::string text;
    std::string widest;
    std::string firstRow;
  };
  const Case cases[] = {
      {"a word after a Chinese character: the characters before it stay", Gbk("字 ab中cdef"),
       Gbk("字 ab中cd"), Gbk("字 ab中")},
      {"a word after an opening bracket: the row ends before the bracket", Gbk("9 biz“bef"),
       Gbk("9 biz“be"), "9 biz"},
      {"a word after a blank", "ab cdef", "ab cd", "ab "},
      {"a word that begins the row is cut", "abcdefgh", "abcd", "abcd"},
      {"a double-byte character that does not decode is no closing mark",
       Gbk("中中") + "\xA1\x53" + Gbk("中"), Gbk("中中"), Gbk("中中")},
      {"the trail byte of a double-byte character is no Latin letter", "a b\xB8\x45vw",
       "a b\xB8\x45", "a b\xB8\x45"},
      {"a closing mark still takes the character before it along", Gbk("字字字。"), Gbk("字字字"),
       Gbk("字字")},
  };
  for (const Case& c : cases) {
    const int width = font->GetTextWidthN(c.widest.data(), static_cast<int>(c.widest.size()));
    const std::vector<std::string> rows = Rows(c.text, width);
    ASSERT_FALSE(rows.empty()) << c.what;
    EXPECT_EQ(rows[0], c.firstRow) << c.what << ": " << model::Escaped(rows[0]);
  }
}

// One text in a wrapping container: each row takes what the model's fitting part of the rest
// is, a row that starts empty taking something in any case.
TEST_F(LineBreakRowsTest, RowsOfOneTextAgreeWithTheModel) {
  ITTFont* font = XFontCreate::GetDefaultFont();
  std::mt19937 random(3200);
  int failures = 0;
  for (int i = 0; i < 1500 && failures < 10; ++i) {
    const int available = 12 + static_cast<int>(random() % 120);
    XItemContainer* container =
        AddWindow<XItemContainer>(Desktop(), Rect(0, 0, available + 4, 400));
    const std::string text = LineText(random);
    container->AddItem(new XItemText(text.c_str(), WPixel(255, 255, 255), nullptr));
    std::vector<std::string> expected;
    for (std::string rest = text; !rest.empty();) {
      const int take = model::FitLineBytes(font, rest, available, true);
      expected.push_back(rest.substr(0, take));
      rest = rest.substr(take);
    }
    std::vector<std::string> rows;
    for (int row = 0; row < container->GetRowCount(); ++row) {
      rows.push_back(container->GetRowText(row));
    }
    if (rows != expected) {
      ++failures;
      std::string want, got;
      for (const std::string& row : expected) want += " " + model::Escaped(row);
      for (const std::string& row : rows) got += " " + model::Escaped(row);
      ADD_FAILURE() << "text " << model::Escaped(text) << " in " << available
                    << " pixels: model rows" << want << ", container rows" << got;
    }
    container->Release();
  }
}

}  // namespace

namespace {

// A font whose whole texts measure a pixel wider than their characters one by one, as a font
// that rounds each width may.
class RoundingFont : public ITTFont {
 public:
  int GetHeight() const override { return 12; }
  int GetAscent() const override { return 10; }
  int GetTextWidth(const char* text) const override {
    return GetTextWidthN(text, static_cast<int>(std::strlen(text)));
  }
  int GetTextWidthN(const char*, int length) const override {
    return length <= 1 ? 6 * length : 6 * length + 1;
  }
  int GetSize() const override { return 12; }
  bool IsBold() const override { return false; }
};

// Every character fits on its own, the whole text does not: the row takes the whole text and
// reads nothing past it (the text sits in a buffer of its own length, so the sanitizer build sees
// any read beyond it).
TEST(LineBreak, ATextWhoseCharactersEachFitIsTakenWholeAndNothingPastItIsRead) {
  RoundingFont font;
  const std::string text = "ab cd";
  const int length = static_cast<int>(text.size());
  const std::unique_ptr<char[]> exact(new char[text.size()]);
  std::memcpy(exact.get(), text.data(), text.size());
  for (const bool mustTake : {false, true}) {
    EXPECT_EQ(XLineBreak::FitBytes(&font, exact.get(), length, 6 * length, mustTake), length);
  }
}

}  // namespace
