#!/usr/bin/env bash
# The toolkit classes the module derives from (XWindow, XGeneralMainWnd, XButton), laid out by
# clang for 32-bit Windows with Microsoft's C++ ABI: each class's size and the length of its table
# of virtual operations, next to what the module was built for (host/GameBoundary.h). The
# module's own members and operations follow the toolkit's, so any difference breaks every window.
#
#   scripts/toolkit-layout.sh                  our toolkit's headers (host/trellis)
#   scripts/toolkit-layout.sh <header>...      the game's own toolkit headers, e.g. its XWindow.h,
#                                              XMainWnd.h and XButton.h; their folders are searched
#                                              for what they include
#   CXXFLAGS="-I<dir> -D<name>" ...            further flags those headers need
#
# Exit 0 when every class matches, 1 on a difference or a class the headers do not declare.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
clang=${KINHALL_CLANG:-clang++-14}
mingw=/usr/i686-w64-mingw32/include
libcxx=/usr/lib/llvm-14/include/c++/v1

headers=("$@")
includes=()
if [[ ${#headers[@]} -eq 0 ]]; then
  headers=("$root/host/trellis/XMainWnd.h" "$root/host/trellis/XButton.h")
else
  for h in "${headers[@]}"; do
    [[ -f $h ]] || { echo "error: no header $h" >&2; exit 2; }
    includes+=("-I$(cd "$(dirname "$h")" && pwd)")
  done
fi

# The numbers the module assumes, as host/GameBoundary.h states them.
assumed() { # constant name
  sed -n "s/^constexpr [a-z:_ ]*$1 = \([0-9][0-9]*\);.*/\1/p" "$root/host/GameBoundary.h"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
printf '%-16s %6s %8s   %5s %8s\n' class size assumed table assumed
for cls in XWindow XGeneralMainWnd XButton; do
  probe=$work/$cls.cpp
  {
    for h in "${headers[@]}"; do echo "#include \"$(cd "$(dirname "$h")" && pwd)/$(basename "$h")\""; done
    echo "template <class Base> struct KhProbe : Base { virtual void KhProbeEnd() {} };"
    echo "extern const unsigned khSize = sizeof($cls);"
    echo "extern decltype(&KhProbe<$cls>::KhProbeEnd) khEnd;"
    echo "decltype(&KhProbe<$cls>::KhProbeEnd) khEnd = &KhProbe<$cls>::KhProbeEnd;"
  } >"$probe"
  # shellcheck disable=SC2086 # CXXFLAGS is a list of flags
  if ! "$clang" --target=i686-pc-windows-msvc -std=c++17 -fno-exceptions -w -c -o "$work/$cls.obj" \
    -nostdinc++ -isystem "$libcxx" -D_LIBCPP_NO_VCRUNTIME -D_LIBCPP_HAS_NO_THREADS \
    -D_LIBCPP_DISABLE_EXTERN_TEMPLATE -D_LIBCPP_NO_AUTO_LINK -D_LIBCPP_DISABLE_VISIBILITY_ANNOTATIONS \
    -fgnuc-version=4.2.1 -D_X86_ -D__USE_MINGW_ANSI_STDIO=0 -D__CRT__NO_INLINE -D__declspec=__declspec \
    -isystem "$mingw" "${includes[@]}" ${CXXFLAGS:-} -I"$root" \
    -Xclang -fdump-record-layouts -Xclang -fdump-vtable-layouts "$probe" >"$work/$cls.txt" 2>"$work/$cls.err"; then
    echo "$cls: the headers do not compile with it:" >&2
    head -5 "$work/$cls.err" >&2
    status=1
    continue
  fi
  size=$(awk -v cls="$cls" '
    /^\*\*\* Dumping AST Record Layout/ { start = NR; next }
    NR == start + 1 && ($0 ~ "^ *0 \\| (class|struct) " cls "$") { inside = 1; next }
    inside && /sizeof=/ { sub(/.*sizeof=/, ""); sub(/,.*/, ""); print; exit }
  ' "$work/$cls.txt")
  table=$(awk -v probe="KhProbe<$cls>::KhProbeEnd" '
    /^VFTable indices for .KhProbe/ { inside = 1; next }
    inside && index($0, probe) { sub(/^ */, ""); sub(/ .*/, ""); print; exit }
  ' "$work/$cls.txt")
  want_size=$(assumed "k${cls}Size")
  want_table=$(assumed "k${cls}TableEntries")
  printf '%-16s %6s %8s   %5s %8s\n' "$cls" "${size:-?}" "$want_size" "${table:-?}" "$want_table"
  if [[ -z $size || -z $table || $size != "$want_size" || $table != "$want_table" ]]; then
    echo "error: $cls is not laid out as the module assumes (host/GameBoundary.h)" >&2
    status=1
  fi
done
exit $status
