// The city table: five cities by index, the first name twice, anything else invalid.
#include <gtest/gtest.h>

#include <string>

#include "SrcClient/Kinhall/clan/CityName.h"
#include "tests/support/Gbk.h"

TEST(CityName, NamesByIndex) {
  struct Case {
    int index;
    const char* name;        // UTF-8
    const char* withSuffix;  // UTF-8
  };
  const Case cases[] = {
      {1, "Dastrel", "Dastrel城"}, {2, "Corvenna", "Corvenna城"}, {3, "Belluna", "Belluna城"},
      {4, "Arvane", "Arvane城"},   {5, "Dastrel", "Dastrel城"},   {0, "无效", "无效"},
      {6, "无效", "无效"},         {-1, "无效", "无效"},          {255, "无效", "无效"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::string(CityName::Name(c.index)), Gbk(c.name)) << c.index;
    EXPECT_EQ(std::string(CityName::WithSuffix(c.index)), Gbk(c.withSuffix)) << c.index;
  }
}
