// Every module text is the GBK form of its readable UTF-8 text.
#include <gtest/gtest.h>

#include <string>

#include "SrcClient/Texts/GbkTextsTable.h"
#include "tests/support/Gbk.h"

TEST(GbkTexts, EveryEntryIsTheGbkFormOfItsReadableText) {
  for (const gbk::TextEntry& entry : gbk::kAllTexts) {
    EXPECT_EQ(std::string(entry.gbk), Gbk(entry.utf8)) << entry.name;
  }
}

TEST(GbkTexts, ChineseTextsAreDoubleByte) {
  EXPECT_EQ(std::string(gbk::kDefaultFontName), "\xCB\xCE\xCC\xE5");  // 宋体 in code page 936
}
