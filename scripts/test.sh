#!/usr/bin/env bash
# Builds and runs the whole test suite.
#   scripts/test.sh           the default build (build/default)
#   scripts/test.sh asan      the AddressSanitizer + UndefinedBehaviorSanitizer build (build/asan)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"

scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
