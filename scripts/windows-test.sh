#!/usr/bin/env bash
# Runs the Windows builds of scripts/windows-build.sh under Wine (32-bit, Debian's wine32):
#   1. the DLLs' tables: Kinhall.dll exports getKinhallInstance and nothing else, undecorated;
#      Trellis.dll exports its classes with Microsoft decoration; Kinhall.dll imports no name with
#      a C++ standard-library type (scripts/module-imports.sh)
#   2. kinhall-winhost.exe starts the Microsoft-ABI Kinhall.dll and plays its story; the picture
#      of the screen lands in build/windows/winhost.png
#   3. the MinGW test suite, through ctest
#   package: the release zip of scripts/package.sh, unpacked into an empty folder and checked
#      against its SHA256SUMS; kinhall-winhost.exe, alone in a folder of its own, plays its story
#      with the unpacked DLLs and data only (picture: build/windows/package-check/winhost.png)
#
#   scripts/windows-test.sh           all three
#   scripts/windows-test.sh msvc      1 and 2
#   scripts/windows-test.sh mingw     3
#   scripts/windows-test.sh package   the package (not part of "all")
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
what="${1:-all}"
case "$what" in all | msvc | mingw | package) ;; *)
  echo "usage: $0 [all|msvc|mingw|package]" >&2
  exit 2
  ;;
esac

scripts/windows-setup.sh run

out=$root/build/windows
# A Wine prefix of our own inside the build folder, made once; no Mono or Gecko prompts.
export WINEPREFIX=$out/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "Wine prefix: $WINEPREFIX"
  wineboot --init >/dev/null 2>&1
fi
# One wine server for all the runs below (wineboot's may still be there; then it serves).
wineserver --persistent=60 2>/dev/null || true
trap 'wineserver --kill >/dev/null 2>&1 || true' EXIT
# The toolkit draws with WenQuanYi Micro Hei (Debian's fonts-wqy-microhei) instead of SimSun.
KINHALL_FONT_FILE=$(winepath -w /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
export KINHALL_FONT_FILE

if [[ $what == all || $what == msvc ]]; then
  bin=$out/msvc/bin
  for f in Kinhall.dll Trellis.dll Bedrock.dll kinhall-winhost.exe; do
    [[ -f $bin/$f ]] || { echo "error: $bin/$f is missing; run scripts/windows-build.sh msvc" >&2; exit 1; }
  done

  echo "== Kinhall.dll, Trellis.dll: export tables"
  exports() { llvm-readobj-14 --coff-exports "$1" | sed -n 's/^ *Name: \(..*\)$/\1/p'; }
  kinhall_exports=$(exports "$bin/Kinhall.dll")
  if [[ $kinhall_exports != "getKinhallInstance" ]]; then
    echo "error: Kinhall.dll must export getKinhallInstance alone; it exports:" >&2
    echo "$kinhall_exports" >&2
    exit 1
  fi
  trellis_exports=$(exports "$bin/Trellis.dll")
  # XWindow's constructor and XDesktop::Click as the Microsoft ABI decorates them.
  for symbol in '??0XWindow@@QAE@PAV0@@Z' '?Click@XDesktop@@QAEXUtagPOINT@@H@Z'; do
    grep -qxF "$symbol" <<<"$trellis_exports" ||
      { echo "error: Trellis.dll does not export $symbol" >&2; exit 1; }
  done
  undecorated=$(grep -vc '^?' <<<"$trellis_exports" || true)
  echo "Kinhall.dll: getKinhallInstance only; Trellis.dll: $(wc -l <<<"$trellis_exports") names," \
    "$undecorated without C++ decoration"

  echo "== Kinhall.dll: imports (no C++ standard-library type may cross into the game's DLLs)"
  scripts/module-imports.sh "$bin/Kinhall.dll" >"$out/kinhall-imports.txt" ||
    { cat "$out/kinhall-imports.txt"; exit 1; }
  echo "Kinhall.dll: $(wc -l <"$out/kinhall-imports.txt") imports, none with std:: (build/windows/kinhall-imports.txt)"
  # Bedrock's log function by its undecorated C name (a cdecl name carries no @ suffix).
  grep -qxF "Bedrock.dll: SysLogSave" "$out/kinhall-imports.txt" ||
    { echo "error: Kinhall.dll does not import SysLogSave from Bedrock.dll by its C name" >&2; exit 1; }
  # Every name Kinhall.dll takes from our Trellis.dll and Bedrock.dll is among their exports (Wine
  # would load the module without one and fail only at its first call).
  for dll in Trellis.dll Bedrock.dll; do
    wanted=$(llvm-readobj-14 --coff-imports "$bin/Kinhall.dll" |
      awk -v dll="$dll" '/^ *Name: / { on = ($2 == dll) } on && /^ *Symbol: / { print $2 }')
    missing=$(comm -23 <(sort -u <<<"$wanted") <(exports "$bin/$dll" | sort -u))
    [[ -z $missing ]] || { echo "error: Kinhall.dll imports from $dll what it does not export:" >&2
      echo "$missing" >&2; exit 1; }
  done
  echo "== toolkit classes the module derives from: sizes and table lengths (host/GameBoundary.h)"
  scripts/toolkit-layout.sh

  echo "== kinhall-winhost.exe under Wine"
  wine "$bin/kinhall-winhost.exe" --data "$(winepath -w "$root/data")" \
    --module "$(winepath -w "$bin/Kinhall.dll")" --out "$(winepath -w "$out/winhost.png")"
  echo "picture: build/windows/winhost.png"
fi

if [[ $what == all || $what == mingw ]]; then
  [[ -f $out/mingw/CTestTestfile.cmake ]] ||
    { echo "error: build/windows/mingw is missing; run scripts/windows-build.sh mingw" >&2; exit 1; }
  echo "== MinGW test suite under Wine"
  ctest --test-dir "$out/mingw" -j "$(nproc)" --output-on-failure
fi

if [[ $what == package ]]; then
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$out/msvc/CMakeCache.txt" 2>/dev/null || true)
  zip=$root/dist/kinhall-$version-win32.zip
  [[ -n $version && -f $zip ]] || { echo "error: no package; run scripts/package.sh" >&2; exit 1; }
  check=$out/package-check
  rm -rf "$check" && mkdir -p "$check/unpacked" "$check/host"
  unzip -q "$zip" -d "$check/unpacked"
  files=$check/unpacked/kinhall-$version-win32
  echo "== package: $(basename "$zip") against its SHA256SUMS"
  (cd "$files" && sha256sum --quiet -c SHA256SUMS)
  # The host program alone: every DLL it and the module load must come from the package, found
  # through the search path.
  cp "$out/msvc/bin/kinhall-winhost.exe" "$check/host/"
  echo "== package: kinhall-winhost.exe under Wine with the unpacked files only"
  WINEPATH=$(winepath -w "$files") wine "$check/host/kinhall-winhost.exe" \
    --data "$(winepath -w "$files/data")" --module "$(winepath -w "$files/Kinhall.dll")" \
    --out "$(winepath -w "$check/winhost.png")"
  echo "picture: build/windows/package-check/winhost.png"
fi
