#!/usr/bin/env bash
# Builds the module for 32-bit Windows, from the same sources as the Linux build.
#
#   scripts/windows-build.sh          both builds below
#   scripts/windows-build.sh msvc     Microsoft's C++ ABI, the game client's: build/windows/msvc/bin/
#                                     Kinhall.dll, Trellis.dll, Bedrock.dll, kinhall-winhost.exe;
#                                     the table layout check (vtable-check) runs as part of it
#   scripts/windows-build.sh mingw    MinGW (posix threads): the test suite, build/windows/mingw/
#                                     itanium-test-bin/ (its DLLs named *-itanium-test.dll)
#
# scripts/windows-test.sh runs the results under Wine. Everything stays below build/windows/:
#   deps/src/            FreeType and pugixml from Debian's source packages (apt-get source)
#   deps/freetype-<abi>/ FreeType built as a static library for that ABI (kept between runs)
#   host-tools/          gbk-texts and vtable-check for this machine
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
what="${1:-all}"
case "$what" in all | msvc | mingw) ;; *)
  echo "usage: $0 [all|msvc|mingw]" >&2
  exit 2
  ;;
esac

scripts/windows-setup.sh build

out=$root/build/windows
deps=$out/deps
mkdir -p "$deps/src" "$out/host-tools"
jobs=$(nproc)

# ---- sources from Debian ----
# apt-get source needs deb-src lines; a fresh machine has none, so they are added for the suites
# of the deb lines (as root: CI runs as root). A line per step; apt-get's and dpkg-source's output
# is kept in deps/src/fetch-<package>.log and printed when a step fails.
source "$root/scripts/packages.sh"
download_source() { (cd "$1" && apt-get source -q --download-only "$2"); }
unpack_source() { (cd "$1" && dpkg-source --no-check -x ./*.dsc unpacked); }

fetch_source() { # package folder-glob
  local package=$1 glob=$2
  if compgen -G "$deps/src/$glob" >/dev/null; then return; fi
  local work=$deps/src/.fetch-$package log=$deps/src/fetch-$package.log
  rm -rf "$work" && mkdir -p "$work"
  chmod a+rwx "$work"  # apt downloads as its own user when it runs as root
  : >"$log"
  echo "Debian's source of $package"
  if ! download_source "$work" "$package" >>"$log" 2>&1; then
    enable_deb_src "$log"
    run_step "$log" "downloading it (apt-get source)" download_source "$work" "$package" || exit 1
  fi
  local version
  version=$(cd "$work" && ls ./*.dsc | sed -e 's/.*_//' -e 's/\.dsc$//')
  run_step "$log" "unpacking $package $version (dpkg-source)" unpack_source "$work" || exit 1
  mv "$work/unpacked" "$deps/src/$package-$version"
  rm -rf "$work"
}

enable_deb_src() { # log
  local list=/etc/apt/sources.list.d/kinhall-deb-src.sources
  [[ -f $list ]] && return
  if [[ $(id -u) -ne 0 ]]; then
    echo "error: apt-get source needs deb-src lines; add them (as root) or run this as root" >&2
    exit 1
  fi
  echo "  adding deb-src lines for Debian's source packages: $list"
  # The mirror and suites of the machine's own Debian lines, else Debian 12's.
  local sources=/etc/apt/sources.list.d/debian.sources uris suites
  uris=$(grep -h '^URIs:' "$sources" 2>/dev/null | head -1 | cut -d: -f2- | xargs || true)
  suites=$(grep -h '^Suites:' "$sources" 2>/dev/null | head -1 | cut -d: -f2- | xargs || true)
  [[ -n $uris ]] || uris="http://deb.debian.org/debian"
  [[ -n $suites ]] || suites="bookworm bookworm-updates"
  cat >"$list" <<EOF
Types: deb-src
URIs: $uris
Suites: $suites
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  run_step "$1" "updating the package lists (apt-get update)" apt-get -q update || exit 1
}

fetch_source freetype 'freetype-2*'
fetch_source pugixml 'pugixml-1*'
freetype_src=$(ls -d "$deps"/src/freetype-2* | head -1)
pugixml_src=$(ls -d "$deps"/src/pugixml-1* | head -1)
ln -sfn "$pugixml_src" "$deps/pugixml"

# ---- this machine's tools ----
build_tool() { # name source
  local bin=$out/host-tools/$1
  if [[ ! -x $bin || $2 -nt $bin ]]; then
    g++ -std=c++17 -O1 -Wall -Wextra -Werror "$2" -o "$bin"
  fi
}
build_tool gbk-texts tools/gbk_texts.cpp
build_tool vtable-check tools/vtable_check.cpp

# ---- FreeType, static, once per ABI and toolchain ----
build_freetype() { # abi toolchain
  local abi=$1 toolchain=$root/cmake/toolchains/$2
  local prefix=$deps/freetype-$abi
  local stamp
  stamp="$(basename "$freetype_src") $(sha1sum "$toolchain" | cut -c1-12)"
  if [[ -f $prefix/.stamp && $(cat "$prefix/.stamp") == "$stamp" ]]; then return; fi
  echo "FreeType for $abi ($(basename "$freetype_src"))"
  rm -rf "$prefix" "$deps/freetype-build-$abi"
  # No optional libraries and no assembler (CFLAGS come before the toolchain's own flags). Its
  # version resource is read as code page 1252 (the toolchain's resource compiler).
  CFLAGS=-DFT_CONFIG_OPTION_NO_ASSEMBLER \
    cmake -S "$freetype_src" -B "$deps/freetype-build-$abi" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >"$deps/freetype-$abi.log" 2>&1 ||
    { cat "$deps/freetype-$abi.log" >&2; exit 1; }
  cmake --build "$deps/freetype-build-$abi" -j "$jobs" --target install >>"$deps/freetype-$abi.log" 2>&1 ||
    { tail -40 "$deps/freetype-$abi.log" >&2; exit 1; }
  echo "$stamp" >"$prefix/.stamp"
  rm -rf "$deps/freetype-build-$abi"
}

# ---- the builds ----
build() { # abi toolchain
  local abi=$1 toolchain=$2
  build_freetype "$abi" "$toolchain"
  cmake -S . -B "$out/$abi" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchains/$toolchain" \
    -DKINHALL_WINDOWS_DEPS="$deps" -DKINHALL_HOST_TOOLS="$out/host-tools" >/dev/null
  cmake --build "$out/$abi" -j "$jobs"
}

if [[ $what == all || $what == msvc ]]; then
  build msvc i686-windows-msvc.cmake
  echo "Microsoft ABI: $(cd "$out/msvc/bin" && ls Kinhall.dll Trellis.dll Bedrock.dll kinhall-winhost.exe | xargs) in build/windows/msvc/bin"
fi
if [[ $what == all || $what == mingw ]]; then
  build mingw i686-w64-mingw32.cmake
  echo "MinGW: the test programs in build/windows/mingw/itanium-test-bin (scripts/windows-test.sh runs them)"
fi
