#!/usr/bin/env bash
# Builds the module and the sandbox host, then runs the sandbox with the given arguments
# (none: the bundled tour).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target kinhall-sandbox Kinhall
exec build/default/bin/kinhall-sandbox "$@"
