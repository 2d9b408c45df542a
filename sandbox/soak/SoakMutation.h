// Mutations of valid bytes, as a faulty or hostile server would send them: cut short, lengthened,
// bytes flipped, a length or count field set to an extreme, a part repeated, another message's
// id. Each mutation is described in a few words for the soak's trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sandbox/soak/SoakRandom.h"

namespace sandbox {

// Changes bytes in one to three ways; *how says which. Bytes before `keep` (a header the caller
// rewrites itself) are left alone.
void MutateBytes(SoakRandom& random, std::vector<uint8_t>* bytes, size_t keep, std::string* how);

// A value that breaks bounds: 0, 1, the edges of signed and unsigned fields, the size itself and
// one past it.
uint32_t ExtremeValue(SoakRandom& random, size_t size);

}  // namespace sandbox
