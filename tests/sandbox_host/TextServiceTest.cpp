// The word filter: listed words become '*' bytes, double-byte characters are never split, and
// without a destination it only tells whether the text holds a listed word.
#include <gtest/gtest.h>

#include <string>

#include "sandbox/host/TextService.h"
#include "tests/support/Gbk.h"

namespace {

class TextServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    text.SetWords({Gbk("外挂"), "bad", Gbk("坏")});
    text.AddWord("long", Gbk("已屏蔽"));  // a mask longer than its word
  }

  std::string Filter(const std::string& source, int size) {
    std::string out(64, '#');
    EXPECT_EQ(text.FilterText(source.c_str(), &out[0], size, 0), 0);
    return out.substr(0, out.find('\0'));
  }

  sandbox::TextService text;
};

TEST_F(TextServiceTest, ReplacesListedWordsWithinTheSize) {
  struct Case {
    std::string source;
    int size;
    std::string expected;
  };
  const Case cases[] = {
      {Gbk("用外挂的人"), 64, Gbk("用") + "****" + Gbk("的人")},
      {"not so bad!", 64, "not so ***!"},
      {Gbk("坏人"), 64, "**" + Gbk("人")},
      {"clean text", 64, "clean text"},
      {"clean text", 6, "clean"},   // at most size - 1 bytes
      {Gbk("氏族"), 4, Gbk("氏")},  // 3 bytes of room: half a character is dropped
      {Gbk("氏族"), 2, ""},
      {"", 64, ""},
      {"so long", 64, "so " + Gbk("已屏蔽")},
      {"longlong!", 64, Gbk("已屏蔽已屏蔽") + "!"},
      {"long", 6, Gbk("已屏")},  // the grown text is cut as any other
  };
  for (const Case& c : cases) EXPECT_EQ(Filter(c.source, c.size), c.expected) << Utf8(c.source);
}

TEST_F(TextServiceTest, MatchesOnlyAtCharacterBoundaries) {
  // "坏" is BB B5; "幕怠" is C4 BB B5 A1: the word's bytes straddle two characters there.
  const std::string straddling = Gbk("幕怠");
  ASSERT_NE(straddling.find(Gbk("坏")), std::string::npos);
  EXPECT_EQ(Filter(straddling, 64), straddling);
  EXPECT_EQ(text.FilterText(straddling.c_str(), nullptr, 0, 0), 0);
  EXPECT_EQ(Filter(Gbk("幕坏"), 64), Gbk("幕") + "**");
}

TEST_F(TextServiceTest, WithoutADestinationItOnlyRejects) {
  EXPECT_NE(text.FilterText(Gbk("卖外挂").c_str(), nullptr, 0, 0), 0);
  EXPECT_EQ(text.FilterText(Gbk("好人").c_str(), nullptr, 0, 0), 0);
  EXPECT_EQ(text.FilterText(nullptr, nullptr, 0, 0), 0);
  char untouched[4] = "abc";
  EXPECT_EQ(text.FilterText("bad", untouched, 0, 0), 0);  // no room: nothing written
  EXPECT_STREQ(untouched, "abc");
  EXPECT_EQ(text.Calls().size(), 4u);
}

}  // namespace
