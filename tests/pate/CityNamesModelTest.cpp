// The city table and the cities line of head titles against plain models of their rules
// (tests/support/ReferenceModels.h): every index, and generated city lists from the server.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "SrcClient/Kinhall/clan/CityName.h"
#include "tests/pate/PateFixture.h"
#include "tests/support/ReferenceModels.h"

namespace pate_test {
namespace {

TEST(CityNames, TheTableAgreesWithTheModelAtEveryIndex) {
  std::vector<int> indexes = {INT_MIN, INT_MIN + 1, INT_MAX, -256, 256, 1000};
  for (int index = -300; index <= 300; ++index) indexes.push_back(index);
  for (int index : indexes) {
    EXPECT_EQ(CityName::Name(index), model::CityName(index, false)) << "index " << index;
    EXPECT_EQ(CityName::WithSuffix(index), model::CityName(index, true)) << "index " << index;
  }
}

// Lists of few cities, of repeats and of every byte up to the longest list a block can carry,
// so that the line also fills its buffer.
TEST_F(PateTest, HeadTitleCitiesAgreeWithTheModelOverGeneratedLists) {
  std::mt19937 random(1047);
  int failures = 0;
  for (int i = 0; i < 3000 && failures < 10; ++i) {
    const int count =
        random() % 4 == 0 ? static_cast<int>(random() % 128) : static_cast<int>(random() % 8);
    std::vector<uint8_t> cities;
    for (int c = 0; c < count; ++c) {
      cities.push_back(static_cast<uint8_t>(random() % 3 ? random() % 8 : random() % 256));
    }
    Fire(ClanDataBlock(ClanData{1, "", "Clan", 3, 7, 0, 0, cities, std::nullopt}));
    const std::string expected = model::HeadTitleCities(cities, 128);
    const std::string shown = Owner().Title().Text(kTitleTextCities);
    if (shown != expected) {
      ++failures;
      std::ostringstream list;
      for (uint8_t city : cities) list << ' ' << static_cast<int>(city);
      ADD_FAILURE() << "cities" << list.str() << ": model " << model::Escaped(expected)
                    << ", head title " << model::Escaped(shown);
    }
  }
}

}  // namespace
}  // namespace pate_test
