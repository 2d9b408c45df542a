#!/usr/bin/env bash
# Installs the Debian packages of the Windows builds, when they are missing.
#   scripts/windows-setup.sh build   the cross compilers, libc++'s headers, the source tools
#   scripts/windows-setup.sh run     Wine for 32-bit programs (adds Debian's i386 architecture)
# One line per step; apt-get's own output is kept in build/windows/setup-build.log or setup-run.log,
# and printed when it fails.
set -euo pipefail

case "${1:-}" in
  build)
    packages=(cmake ninja-build g++ clang-14 lld-14 llvm-14 libc++-14-dev g++-mingw-w64-i686-posix
              dpkg-dev libstb-dev googletest)
    ;;
  run)
    packages=(wine wine32:i386 fonts-wqy-microhei)
    ;;
  *)
    echo "usage: $0 build|run" >&2
    exit 2
    ;;
esac

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/packages.sh"
install_missing "$root/build/windows/setup-$1.log" "${packages[@]}"
