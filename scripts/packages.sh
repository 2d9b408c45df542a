# shellcheck shell=bash
# The Debian package steps of the scripts that install what they need; sourced, not run:
#
#   source scripts/packages.sh
#   install_missing "$root/build/setup.log" cmake g++ ...
#
# Each step prints one line. apt-get's and dpkg's own output (hundreds of lines of progress) goes
# to the log and is printed only when its step fails.

# run_step LOG WHAT COMMAND...: prints WHAT and runs the command with its output added to LOG;
# when it fails, prints that output and returns its status.
run_step() {
  local log=$1 what=$2
  shift 2
  echo "  $what"
  echo "== $what" >>"$log"
  local from
  from=$(wc -l <"$log")
  "$@" >>"$log" 2>&1 && return 0
  local status=$?
  echo "error: $what failed (status $status); its output (kept in $log):" >&2
  tail -n +"$((from + 1))" "$log" >&2
  return "$status"
}

# install_missing LOG PACKAGE...: installs those of the packages that are not installed (as root,
# or through sudo). A package of another architecture (name:i386) adds that architecture first.
install_missing() {
  local log=$1
  shift
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [[ ${#missing[@]} -eq 0 ]] && return 0

  echo "Installing missing Debian packages: ${missing[*]}"
  local as_root=()
  if [[ $(id -u) -ne 0 ]]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "error: these packages are missing and installing them needs root: ${missing[*]}" >&2
      echo "       run as root, or install them with: apt-get install ${missing[*]}" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  mkdir -p "$(dirname "$log")"
  : >"$log"
  # sudo does not pass the environment on; env sets it on the far side.
  local apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q)

  local arch
  for arch in $(printf '%s\n' "${missing[@]}" | sed -n 's/^[^:]*:\(..*\)$/\1/p' | sort -u); do
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      run_step "$log" "adding Debian's $arch architecture (dpkg --add-architecture)" \
        "${as_root[@]}" dpkg --add-architecture "$arch" || return 1
    fi
  done
  run_step "$log" "updating the package lists (apt-get update)" "${apt_get[@]}" update || return 1
  run_step "$log" "installing ${#missing[@]} packages (apt-get install)" \
    "${apt_get[@]}" install -y --no-install-recommends "${missing[@]}" || return 1
}
