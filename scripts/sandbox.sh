#!/usr/bin/env bash
# Builds the module and the sandbox host, then runs the sandbox with the given arguments
# (none: the bundled tour). Scenario paths and --out are taken from the folder it is called in;
# the pictures go to sandbox-out/<name>/ there unless --out says otherwise, and the summary at
# the end names the folder.
set -euo pipefail
caller="$PWD"
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kinhall-sandbox Kinhall
cd "$caller"
exec "$root/build/default/bin/kinhall-sandbox" "$@"
