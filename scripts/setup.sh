#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
#   scripts/setup.sh            packages for building, testing and running the sandbox (SDL2 for
#                               its play window; Xvfb and xdotool for the play window's test)
#   scripts/setup.sh --ci       also MinGW (32-bit Windows compile check), clang-format, and clang
#                               with libFuzzer (scripts/fuzz-smoke.sh)
# One line per step; apt-get's own output is kept in build/setup.log, and printed when it fails.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libfreetype-dev libpugixml-dev libstb-dev libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei
          libsdl2-dev xvfb xdotool)
if [[ "${1:-}" == "--ci" ]]; then
  packages+=(g++-mingw-w64-i686 clang-format clang libclang-rt-dev)
fi

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_missing "$root/build/setup.log" "${packages[@]}"
