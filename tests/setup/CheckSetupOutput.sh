#!/usr/bin/env bash
# The package scripts print a line per step and keep apt-get's output to themselves unless a step
# fails. Each case runs a copy of the scripts in a scratch folder, with stand-ins for dpkg,
# dpkg-query, apt-get and id on the PATH: every package missing, the caller root, and apt-get
# printing a few hundred lines of progress (and failing in the step the case names).
#   CheckSetupOutput.sh SOURCE_DIR SCRATCH_DIR
set -uo pipefail
source_dir=$1
scratch=$2

rm -rf "$scratch"
mkdir -p "$scratch/repo/scripts" "$scratch/bin"
cp "$source_dir"/scripts/{packages.sh,setup.sh,windows-setup.sh} "$scratch/repo/scripts/"

cat >"$scratch/bin/apt-get" <<'EOF'
#!/usr/bin/env bash
for argument in "$@"; do case $argument in update | install) step=$argument ;; esac; done
for i in $(seq 1 300); do echo "stand-in apt-get $step: progress line $i"; done
echo "stand-in apt-get $step: DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}"
[[ $step != "${FAIL_STEP:-}" ]] || { echo "stand-in apt-get $step: E: it failed" >&2; exit 100; }
EOF
cat >"$scratch/bin/dpkg-query" <<'EOF'
#!/usr/bin/env bash
exit 1
EOF
cat >"$scratch/bin/dpkg" <<'EOF'
#!/usr/bin/env bash
case $1 in
  --print-foreign-architectures) ;;
  --add-architecture) echo "stand-in dpkg: architecture $2 added" ;;
esac
EOF
cat >"$scratch/bin/id" <<'EOF'
#!/usr/bin/env bash
echo 0
EOF
chmod +x "$scratch"/bin/*

failures=0
fail() {
  echo "FAIL: $case_name: $1"
  echo "--- its output:"
  cat "$scratch/out"
  echo "---"
  failures=$((failures + 1))
}

# name | command | the step apt-get fails in | exit status | the lines printed | the log
cases=(
  "setup, all installed|scripts/setup.sh||0|3|build/setup.log"
  "setup --ci, all installed|scripts/setup.sh --ci||0|3|build/setup.log"
  "Wine, the i386 architecture added first|scripts/windows-setup.sh run||0|4|build/windows/setup-run.log"
  "setup, the install fails|scripts/setup.sh|install|1|-|build/setup.log"
  "setup, the package lists fail|scripts/setup.sh|update|1|-|build/setup.log"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r case_name command fail_step want_status want_lines log <<<"$entry"
  rm -rf "$scratch/repo/build"
  # shellcheck disable=SC2086  # the command's words
  (cd "$scratch/repo" && PATH="$scratch/bin:$PATH" FAIL_STEP=$fail_step $command) \
    >"$scratch/out" 2>&1
  status=$?
  [[ $status -eq $want_status ]] || fail "exit status $status, not $want_status"
  # Everything apt-get said is in the log, the noninteractive front end included.
  [[ -f $scratch/repo/$log ]] || fail "no log $log"
  for step in update install; do
    [[ -f $scratch/repo/$log ]] || break
    [[ $step == update || $fail_step != update ]] || continue
    grep -q "stand-in apt-get $step: progress line 300" "$scratch/repo/$log" ||
      fail "the log lacks apt-get $step's output"
    grep -q "stand-in apt-get $step: DEBIAN_FRONTEND=noninteractive" "$scratch/repo/$log" ||
      fail "apt-get $step did not run noninteractive"
  done
  if [[ -z $fail_step ]]; then
    lines=$(wc -l <"$scratch/out")
    [[ $lines -eq $want_lines ]] || fail "$lines lines printed, not $want_lines"
    ! grep -q "stand-in" "$scratch/out" || fail "apt-get's or dpkg's output was printed"
  else
    # The failing step's output is printed, the steps before it are not, none runs after it.
    grep -q "stand-in apt-get $fail_step: E: it failed" "$scratch/out" ||
      fail "the failing step's output was not printed"
    grep -q "stand-in apt-get $fail_step: progress line 1$" "$scratch/out" ||
      fail "the failing step's output was cut"
    [[ $fail_step != install ]] || ! grep -q "stand-in apt-get update" "$scratch/out" ||
      fail "the package lists' output was printed too"
    [[ $fail_step != update ]] || ! grep -q "stand-in apt-get install" "$scratch/out" \
      "$scratch/repo/$log" 2>/dev/null || fail "apt-get install ran after the package lists failed"
  fi
done
[[ $failures -eq 0 ]] && echo "the package scripts print a line per step"
exit $((failures > 0))
