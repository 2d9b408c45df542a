#!/usr/bin/env bash
# Installs the Debian packages of the Windows builds, when they are missing.
#   scripts/windows-setup.sh build   the cross compilers, libc++'s headers, the source tools
#   scripts/windows-setup.sh run     Wine for 32-bit programs (adds Debian's i386 architecture)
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

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing Debian packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "error: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]} " == *":i386 "* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386
fi
if ! "${as_root[@]}" apt-get update -qq ||
  ! "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; then
  echo "error: apt-get could not install: ${missing[*]}" >&2
  exit 1
fi
