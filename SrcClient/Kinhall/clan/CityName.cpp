/*
 * Looks up city names by index in a constant table. Both lookups go through Find, whose null for
 * an index out of range becomes the invalid-city text.
 */
#include "SrcClient/Kinhall/clan/CityName.h"

#include "SrcClient/Texts/GbkTexts.h"

namespace {

// Rows follow index order; widening the range without adding a row would leave null names, which
// Name returns unchecked.
struct CityEntry {
  const char* name;
  const char* withSuffix;
};

// Index 5 carries the same names as index 1.
const CityEntry kCities[CityName::kLastCity - CityName::kFirstCity + 1] = {
    {gbk::kCityDastrel, gbk::kCityDastrelWithSuffix},
    {gbk::kCityCorvenna, gbk::kCityCorvennaWithSuffix},
    {gbk::kCityBelluna, gbk::kCityBellunaWithSuffix},
    {gbk::kCityArvane, gbk::kCityArvaneWithSuffix},
    {gbk::kCityDastrel, gbk::kCityDastrelWithSuffix},
};

const CityEntry* Find(int index) {
  if (index < CityName::kFirstCity || index > CityName::kLastCity) return nullptr;
  // Index 1 reads row 0, index 5 row 4.
  return &kCities[index - CityName::kFirstCity];
}

}  // namespace

namespace CityName {

const char* Name(int index) {
  const CityEntry* entry = Find(index);
  return entry ? entry->name : gbk::kCityInvalid;
}

const char* WithSuffix(int index) {
  const CityEntry* entry = Find(index);
  return entry ? entry->withSuffix : gbk::kCityInvalid;
}

}  // namespace CityName
