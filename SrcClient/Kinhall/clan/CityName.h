// The game's city table: the cities a clan or a union can hold, by their index 1 to 5. Head
// titles show the bare names; union windows show the names with the city suffix; the name check
// of new clans and unions refuses both forms.
#pragma once

namespace CityName {

enum : int {
  kFirstCity = 1,
  kLastCity = 5,
};

// The bare name of the city, GBK; the invalid-city text for an index outside 1 to 5.
const char* Name(int index);
// The name followed by the city suffix, GBK; the invalid-city text for an index outside 1 to 5.
const char* WithSuffix(int index);

}  // namespace CityName
