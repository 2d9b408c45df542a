#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
#   scripts/setup.sh            packages for building, testing and running the sandbox (SDL2 for
#                               its play window; Xvfb and xdotool for the play window's test)
#   scripts/setup.sh --ci       also MinGW (32-bit Windows compile check), clang-format, and clang
#                               with libFuzzer (scripts/fuzz-smoke.sh)
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libfreetype-dev libpugixml-dev libstb-dev libpng-dev
          libgtest-dev libgmock-dev libbenchmark-dev fonts-wqy-microhei
          libsdl2-dev xvfb xdotool)
if [[ "${1:-}" == "--ci" ]]; then
  packages+=(g++-mingw-w64-i686 clang-format clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  apt_get=(sudo apt-get)
else
  echo "error: these packages are missing and installing them needs root: ${missing[*]}" >&2
  echo "       run as root, or install them with: apt-get install ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if ! "${apt_get[@]}" update -qq || ! "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"; then
  echo "error: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
