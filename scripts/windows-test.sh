#!/usr/bin/env bash
# Runs the Windows builds of scripts/windows-build.sh under Wine (32-bit, Debian's wine32):
#   1. the DLLs' tables: Kinhall.dll exports getKinhallInstance and nothing else, undecorated;
#      Trellis.dll exports its classes with Microsoft decoration
#   2. kinhall-winhost.exe starts the Microsoft-ABI Kinhall.dll and plays its story; the picture
#      of the screen lands in build/windows/winhost.png
#   3. the MinGW test suite, through ctest
#
#   scripts/windows-test.sh           all three
#   scripts/windows-test.sh msvc      1 and 2
#   scripts/windows-test.sh mingw     3
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
what="${1:-all}"
case "$what" in all | msvc | mingw) ;; *)
  echo "usage: $0 [all|msvc|mingw]" >&2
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
