#!/usr/bin/env bash
# Compiles every module source (SrcClient/, widgets/) for 32-bit Windows with MinGW, warnings as
# errors, so that the module stays portable. Nothing is linked.
set -euo pipefail
cd "$(dirname "$0")/.."

cxx=i686-w64-mingw32-g++
command -v "$cxx" >/dev/null || { echo "error: $cxx not found (apt-get install g++-mingw-w64-i686)" >&2; exit 1; }
[[ -f build/default/generated/SrcClient/Texts/GbkTexts.h ]] || { echo "error: build the default preset first (it generates the GBK texts)" >&2; exit 1; }
out=build/mingw
mkdir -p "$out"
failed=0
count=0
while IFS= read -r src; do
  count=$((count + 1))
  obj="$out/$(echo "$src" | tr '/' '_').o"
  if ! "$cxx" -std=c++17 -Wall -Wextra -Werror -I. -I build/default/generated -c "$src" -o "$obj"; then
    failed=$((failed + 1))
  fi
done < <(find SrcClient widgets -name '*.cpp' | sort)
echo "MinGW i686: $count module sources compiled, $failed failed"
[[ $failed -eq 0 ]]
