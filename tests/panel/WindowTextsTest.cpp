// FormatBounded, the clan windows' bounded formatting of texts, and the numbers of the lists:
// FormatDecimal against the C library's "%*d" and the cuts of FormatLevelText (the level columns
// themselves are checked through the member list).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "SrcClient/Kinhall/kit/WindowTexts.h"
#include "tests/support/Gbk.h"

namespace {

TEST(FormatBounded, CutsAtTheBufferAndNeverInsideADoubleByteCharacter) {
  const std::string word = Gbk("氏族");  // two characters, four bytes
  struct Case {
    size_t size;
    std::string expected;
  };
  const Case cases[] = {
      {16, "[" + word + "]"},        // fits
      {6, "[" + word},               // five bytes fit exactly
      {5, "[" + word.substr(0, 2)},  // the second character's lead byte would be left alone
      {3, "["},
      {1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    char buffer[16];
    std::fill(buffer, buffer + sizeof buffer, 'x');
    FormatBounded(buffer, c.size, "[%s]", word.c_str());
    EXPECT_EQ(std::string(buffer), c.expected);
  }
}

TEST(FormatBounded, ALeadByteWithoutATrailByteStandsAloneAndACutOneGoes) {
  char buffer[4];
  // 0xB0 '1' is no pair ('1' is no trail byte); the 0xB0 that ends the kept bytes lost its trail.
  FormatBounded(buffer, sizeof buffer, "%s",
                "\xB0"
                "1"
                "\xB0\xA1");
  EXPECT_EQ(std::string(buffer),
            "\xB0"
            "1");
  // 0x7F is no trail byte either: the walk goes on from it.
  FormatBounded(buffer, sizeof buffer, "%s",
                "\xB0\x7F"
                "ab");
  EXPECT_EQ(std::string(buffer),
            "\xB0\x7F"
            "a");
}

TEST(FormatDecimal, WritesWhatPrintfWritesWithinTheBuffer) {
  const int values[] = {0,      1,         -1,      9,       10,         -10,   99,
                        100,    120,       -120,    999,     1000,       25800, 32767,
                        -32768, 123456789, INT_MAX, INT_MIN, INT_MIN + 1};
  const int widths[] = {0, 1, 3, 5, 12};
  const size_t sizes[] = {1, 2, 3, 4, 6, 16};
  for (int value : values) {
    for (int width : widths) {
      for (size_t size : sizes) {
        SCOPED_TRACE(std::to_string(value) + " width " + std::to_string(width) + " size " +
                     std::to_string(size));
        char expected[16];
        std::snprintf(expected, size, "%*d", width, value);
        char buffer[16];
        std::fill(buffer, buffer + sizeof buffer, 'x');
        EXPECT_EQ(FormatDecimal(buffer, size, value, width), std::string(expected).size());
        EXPECT_EQ(std::string(buffer), std::string(expected));
      }
    }
  }
  EXPECT_EQ(FormatDecimal(nullptr, 4, 5), 0u);
  char untouched = 'x';
  FormatDecimal(&untouched, 0, 5);
  EXPECT_EQ(untouched, 'x');
}

TEST(FormatLevelText, TheLevelColumnsInBuffersOfEverySize) {
  struct Case {
    int tier;
    int level;
    const char* text;
  };
  const Case cases[] = {
      {kLevelTierBase, 5, "  5"},         {kLevelTierBase, 120, "120"},
      {kLevelTierBase, 121, ""},          {kLevelTierAbove, 120, ""},
      {kLevelTierAbove, 125, "  5"},      {kLevelTierAbove, 32767, "32647"},
      {kLevelTierBase, -1, "?"},          {kLevelTierAbove, -1, "?"},
      {kLevelTierBase, -32768, "-32768"}, {kLevelTierBase, -5, " -5"},
  };
  for (const Case& c : cases) {
    for (size_t size : {kNumberTextSize, size_t{3}, size_t{1}}) {
      SCOPED_TRACE(std::to_string(c.tier) + " " + std::to_string(c.level) + " size " +
                   std::to_string(size));
      char buffer[kNumberTextSize];
      std::fill(buffer, buffer + sizeof buffer, 'x');
      const std::string expected = std::string(c.text).substr(0, size - 1);
      EXPECT_EQ(FormatLevelText(buffer, size, c.tier, c.level), expected.size());
      EXPECT_EQ(std::string(buffer), expected);
      EXPECT_EQ(LevelText(c.tier, c.level), c.text);
    }
  }
}

}  // namespace
