#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs each for a bounded time from the committed corpora (fuzz/corpus/<target>, copied: the
# repository is not changed), with the options of fuzz/<target>.options. A finding fails: its
# reproducing input is printed as hex, and kept under the work folder.
#
#   scripts/fuzz-smoke.sh                  every target, 60 s each, all at once (one core each)
#   FUZZ_SECONDS=600 scripts/fuzz-smoke.sh message_sink server_frames
#   FUZZ_PARALLEL=0                        one target after the other
#   FUZZ_WORK=<folder>                     where the corpora and findings go (default: a temporary
#                                          folder, removed when nothing was found)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
parallel="${FUZZ_PARALLEL:-1}"
build=build/fuzz
if [[ $# -gt 0 ]]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi

if ! command -v clang++ >/dev/null 2>&1; then
  echo "error: clang++ is missing (scripts/setup.sh --ci installs it)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKINHALL_FUZZ=ON -DKINHALL_BENCH=OFF >/dev/null
fuzzers=()
for t in "${targets[@]}"; do fuzzers+=("fuzz_$t"); done
cmake --build "$build" -j "$(nproc)" --target "${fuzzers[@]}"

work="${FUZZ_WORK:-}"
keep_work=1
if [[ -z "$work" ]]; then
  work="$(mktemp -d)"
  keep_work=0
fi
mkdir -p "$work"

# The [libfuzzer] section of a target's options file as flags; a dictionary path is taken from
# the fuzz folder.
options_of() {
  local file="fuzz/$1.options" section="" key value
  [[ -f "$file" ]] || return 0
  while IFS= read -r line || [[ -n "$line" ]]; do
    line="${line%%#*}"
    [[ "$line" =~ ^[[:space:]]*$ ]] && continue
    if [[ "$line" =~ ^\[(.*)\]$ ]]; then
      section="${BASH_REMATCH[1]}"
      continue
    fi
    [[ "$section" == "libfuzzer" ]] || continue
    key="$(echo "${line%%=*}" | tr -d '[:space:]')"
    value="$(echo "${line#*=}" | sed 's/^[[:space:]]*//;s/[[:space:]]*$//')"
    [[ "$key" == "dict" ]] && value="fuzz/$value"
    printf -- '-%s=%s\n' "$key" "$value"
  done <"$file"
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run_target() {
  local t="$1"
  local corpus="$work/corpus/$t" findings="$work/findings/$t"
  rm -rf "$corpus" "$findings"
  mkdir -p "$corpus" "$findings"
  cp -r "fuzz/corpus/$t/." "$corpus/" 2>/dev/null || true
  mapfile -t flags < <(options_of "$t")
  "$build/bin/fuzz_$t" "${flags[@]}" -max_total_time="$seconds" -timeout=25 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" >"$work/$t.log" 2>&1
}

declare -A status
if [[ "$parallel" == "1" ]]; then
  declare -A pids
  for t in "${targets[@]}"; do
    run_target "$t" &
    pids[$t]=$!
  done
  for t in "${targets[@]}"; do
    if wait "${pids[$t]}"; then status[$t]=0; else status[$t]=$?; fi
  done
else
  for t in "${targets[@]}"; do
    if run_target "$t"; then status[$t]=0; else status[$t]=$?; fi
  done
fi

failed=0
for t in "${targets[@]}"; do
  rate="$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || true)"
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$t.log" | grep -o '[0-9]*$' || true)"
  found=("$work/findings/$t"/*)
  if [[ "${status[$t]}" -ne 0 || -e "${found[0]}" ]]; then
    failed=1
    echo "== fuzz_$t: FINDING (exit ${status[$t]}, ${runs:-?} runs)"
    grep -E 'ERROR|SUMMARY|runtime error|expected|deadly|Timeout|out-of-memory' "$work/$t.log" |
      head -20 || true
    for input in "${found[@]}"; do
      [[ -e "$input" ]] || continue
      echo "-- reproducing input $(basename "$input") ($(stat -c %s "$input") bytes), hex:"
      od -An -v -tx1 "$input" | tr -d ' \n' | fold -w 128
      echo
    done
  else
    echo "== fuzz_$t: ${runs:-?} runs in ${seconds} s, ${rate:-?} exec/s, no finding"
  fi
done

if [[ "$failed" -ne 0 ]]; then
  echo "fuzz smoke: findings above; the logs, corpora and inputs are in $work" >&2
  exit 1
fi
[[ "$keep_work" -eq 1 ]] || rm -rf "$work"
echo "fuzz smoke: no finding"
