// FormatBounded, the clan windows' bounded formatting of texts (LevelText is checked through
// the member list).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "SrcClient/Kinhall/WindowTexts.h"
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

}  // namespace
