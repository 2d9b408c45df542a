#!/usr/bin/env bash
# Makes the tour's reference pictures (tests/references/tour/) again after an intended change of
# the look: builds the sandbox, runs the tour without a window and puts its pictures in place of
# the references. The picture test (ctest -R TourPictures) compares the tour with them.
# Look at what changed before committing (git status tests/references; an image viewer).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kinhall-sandbox Kinhall

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
if ! build/default/bin/kinhall-sandbox --tour --out "$out" >"$out/run.log" 2>&1; then
  cat "$out/run.log" >&2
  echo "error: the tour failed; the references are left as they were" >&2
  exit 1
fi

refs=tests/references/tour
mkdir -p "$refs"
rm -f "$refs"/*.png
cp "$out"/*.png "$refs"/
count=$(find "$refs" -name '*.png' | wc -l)
size=$(du -sh "$refs" | cut -f1)
echo "references: $count pictures ($size) in $refs"
git status --short -- "$refs" || true
