#!/usr/bin/env bash
# The release package: dist/kinhall-<version>-win32.zip, from the Microsoft-ABI build of
# scripts/windows-build.sh msvc. <version> is the project's (CMakeLists.txt, as that build was
# configured with). The zip holds one folder, kinhall-<version>-win32/, with
#   Kinhall.dll Trellis.dll Bedrock.dll   32-bit, Microsoft's C++ ABI, with version resources
#   data/                                 the window and icon scripts and the images (data/Data,
#                                         data/Cursor; the sandbox's scenarios stay out)
#   docs/integration.md docs/protocol.md  the documents for the game's integrators
#   SHA256SUMS                            every other file's SHA-256, as sha256sum -c reads it
#
# Every DLL is checked before it goes in: a 32-bit image whose C++ names (exported and imported)
# all carry Microsoft decoration, no Itanium (_Z) name and no MinGW runtime among its imports, and
# its version resource with this version. Kinhall.dll exports getKinhallInstance alone and
# imports no C++ standard-library type (scripts/module-imports.sh).
#
#   scripts/package.sh             makes the zip; prints its path
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
bin=$root/build/windows/msvc/bin
readobj=llvm-readobj-14

fail() {
  echo "package: $*" >&2
  exit 1
}

cache=$root/build/windows/msvc/CMakeCache.txt
[[ -f $cache ]] || fail "no Microsoft-ABI build; run scripts/windows-build.sh msvc"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "no project version in $cache"

# The documents for the game's integrators go in; the package is not made without them.
docs=(docs/integration.md docs/protocol.md)

# ---- the DLLs' checks ----
check_dll() { # file
  local dll=$1 name
  name=$(basename "$dll")
  [[ -f $dll ]] || fail "$name is missing in build/windows/msvc/bin"
  local header
  header=$("$readobj" --file-headers "$dll") || fail "$name is not a readable image"
  grep -q "Format: COFF-i386" <<<"$header" || fail "$name is not a 32-bit x86 image"
  grep -q "IMAGE_FILE_DLL" <<<"$header" || fail "$name is not a DLL"

  local exports imports
  exports=$("$readobj" --coff-exports "$dll" | sed -n 's/^ *Name: \(..*\)$/\1/p')
  imports=$("$readobj" --coff-imports "$dll")
  # Itanium-decorated names (_Z...), the MinGW build's mark, in either table.
  if grep -Eq '^_{1,2}Z' <<<"$exports" || grep -Eq 'Symbol: _{1,2}Z' <<<"$imports"; then
    fail "$name has Itanium C++ names: it is not a Microsoft-ABI build"
  fi
  if grep -Eiq 'Name: (libstdc\+\+|libgcc|libwinpthread|libc\+\+)' <<<"$imports"; then
    fail "$name needs a C++ runtime DLL: $(grep -Ei 'Name: lib' <<<"$imports" | xargs)"
  fi
  # The version resource: the string table holds FileVersion and the version, in UTF-16.
  # (Whole outputs are read: grep -q leaving a pipe early would fail it under pipefail.)
  local resources wide bytes
  resources=$("$readobj" --coff-resources "$dll")
  grep -q "Type: VERSIONINFO" <<<"$resources" || fail "$name has no version resource"
  wide=$(printf 'FileVersion\0\0%s' "$version" | iconv -f ASCII -t UTF-16LE | od -An -tx1 | tr -d ' \n')
  bytes=$(od -An -tx1 -v "$dll" | tr -d ' \n')
  [[ $bytes == *"$wide"* ]] || fail "$name's version resource does not carry version $version"
}

for dll in Kinhall Trellis Bedrock; do check_dll "$bin/$dll.dll"; done
[[ $("$readobj" --coff-exports "$bin/Kinhall.dll" | sed -n 's/^ *Name: \(..*\)$/\1/p') == \
  "getKinhallInstance" ]] || fail "Kinhall.dll must export getKinhallInstance alone"
grep -q '^?' <(llvm-readobj-14 --coff-exports "$bin/Trellis.dll" | sed -n 's/^ *Name: \(..*\)$/\1/p') ||
  fail "Trellis.dll exports no Microsoft-decorated class"
scripts/module-imports.sh "$bin/Kinhall.dll" >/dev/null || fail "Kinhall.dll's imports"

# ---- the folder and the zip ----
name=kinhall-$version-win32
stage=$root/build/package
rm -rf "$stage" && mkdir -p "$stage/$name/data" "$stage/$name/docs"
cp "$bin/Kinhall.dll" "$bin/Trellis.dll" "$bin/Bedrock.dll" "$stage/$name/"
cp -R data/Data data/Cursor "$stage/$name/data/"
for doc in "${docs[@]}"; do
  [[ -f $doc ]] || fail "$doc is missing"
  cp "$doc" "$stage/$name/docs/"
done
(cd "$stage/$name" && find . -type f | sed 's|^\./||' | LC_ALL=C sort |
  xargs -d '\n' sha256sum >"$stage/SHA256SUMS")
mv "$stage/SHA256SUMS" "$stage/$name/SHA256SUMS"

mkdir -p dist
zip=$root/dist/$name.zip
rm -f "$zip"
# Fixed times and no extra attributes: the same files make the same zip.
find "$stage/$name" -exec touch -h -d "2000-01-01 00:00:00 UTC" {} +
(cd "$stage" && LC_ALL=C find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -D -@ "$zip")
echo "dist/$name.zip: $(cd "$stage/$name" && wc -l <SHA256SUMS) files, $(du -k "$zip" | cut -f1) KiB"
