#!/usr/bin/env bash
# Lists what a Windows DLL imports, one "<dll>: <name>" line each, C++ names demangled
# (llvm-undname), and fails when a name carries a C++ standard-library type. The game's own
# Trellis.dll and Bedrock.dll are built with Microsoft's compiler and its library: a name with
# libc++'s std:: in it cannot be among their exports, and Windows refuses to load a DLL with an
# import it cannot find.
#
#   scripts/module-imports.sh <dll>      prints the list; exit 1 on a std:: name, 2 on no list
set -euo pipefail
[[ $# -eq 1 && -f $1 ]] || { echo "usage: $0 <dll>" >&2; exit 2; }
readobj=$(command -v llvm-readobj-14 || command -v llvm-readobj || true)
undname=$(command -v llvm-undname-14 || command -v llvm-undname || true)
[[ -n $readobj && -n $undname ]] || { echo "error: needs llvm-readobj and llvm-undname" >&2; exit 2; }

imports=$("$readobj" --coff-imports "$1") || exit 2
list=$(awk '
  /^ *Name: / { dll = $2 }
  /^ *Symbol: / { name = $2; if (name == "") name = "#" $3; print dll " " name }
' <<<"$imports")
[[ -n $list ]] || { echo "error: $1 imports nothing" >&2; exit 2; }

bad=0
while read -r dll name; do
  shown=$name
  if [[ $name == \?* ]]; then
    shown=$("$undname" <<<"$name" 2>/dev/null | sed -n 2p)
    [[ -n $shown ]] || shown=$name
  fi
  echo "$dll: $shown"
  if [[ $shown == *std::* ]]; then
    echo "error: $(basename "$1") imports a standard-library type from $dll: $shown" >&2
    bad=1
  fi
done <<<"$list"
exit $bad
