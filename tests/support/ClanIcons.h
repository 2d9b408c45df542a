// The project's clan icons as the resources of a test's host: the sandbox's own loader
// (sandbox/host/ClanIcons.h), under the name tests, benchmarks and fuzz targets call it by.
#pragma once

#include "sandbox/host/ClanIcons.h"

namespace testsupport {

using sandbox::AddClanIcons;

}  // namespace testsupport
