#!/bin/sh
# Compiler launcher: runs the compile command given after the file name and keeps its standard
# output (clang's layout dump) in that file.
out=$1
shift
exec "$@" >"$out"
