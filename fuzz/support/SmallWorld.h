// The simulated server's default world with its home clan cut down, for the fuzz targets: short
// member lists keep an input's time in the code under test rather than in filling rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "sandbox/server/ClanWorld.h"

namespace fuzzing {

// The home clan keeps the members named and, after them in the clan's order, up to `others`
// more; the members it loses leave the world.
sandbox::ClanWorld SmallWorld(std::initializer_list<uint32_t> kept, size_t others = 0);

}  // namespace fuzzing
