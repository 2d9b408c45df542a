#!/usr/bin/env bash
# Measures the member list against its goals: builds the project's benchmarks (bench/) and the
# peer benchmarks (bench/peers: other ways to show the same list, and plain C++ floors), runs them
# interleaved in rounds pinned to one core, and prints the goals G1 to G5 and those of a clan of
# 65,535 members with our figure, the peer's or the floor's (the column "against" names which),
# the median of the per-round ratios and the goal.
#
#   scripts/bench.sh                 seven rounds (about two minutes)
#   scripts/bench.sh --quick         three short rounds (well under a minute)
#   options: --rounds N   --cpu N (the core to pin to; "none" pins nothing)
#            --peers DIR  (the peer benchmarks' directory; default bench/peers, or $KINHALL_PEERS)
#
# The machine's speed drifts between runs: only ratios of one run mean anything. Every round
# runs every program once, so each ratio compares figures taken seconds apart; the table shows
# the medians over the rounds. Raw figures: build/bench/rounds.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

rounds=7
quick=0
cpu=${CPU:-3}
peers=${KINHALL_PEERS:-}
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quick) quick=1; rounds=3 ;;
    --rounds) rounds=$2; shift ;;
    --cpu) cpu=$2; shift ;;
    --peers) peers=$2; shift ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done
[[ -n "$peers" ]] || peers=$root/bench/peers
if [[ ! -f "$peers/build.sh" ]]; then
  echo "error: no peer benchmarks (build.sh) in $peers; give their directory with --peers DIR" >&2
  exit 1
fi
peers=$(cd "$peers" && pwd)

# ---- packages: the project's, and the peers' (listed at the top of their build.sh) ----
scripts/setup.sh
peer_packages=(g++ pkg-config libcegui-mk2-dev libpixman-1-dev libfreetype-dev libstb-dev
               fonts-wqy-microhei fontconfig)
source "$root/scripts/packages.sh"
install_missing "$root/build/perfpeers-setup.log" "${peer_packages[@]}"

# ---- build ----
cmake --preset default >/dev/null
jobs=$(nproc)
(( jobs <= 8 )) || jobs=8
cmake --build --preset default -j "$jobs" --target bench_member_page bench_member_frame \
  bench_member_memory bench_member_floor bench_rights_editor bench_trellis_frame >/dev/null
bin=$root/build/default/bin
peer_bin=$root/build/perfpeers/bin
if [[ ! -x "$peer_bin/misc_floor" || -n "$(find "$peers" -newer "$peer_bin/misc_floor" -type f)" ]]; then
  OUT=$peer_bin sh "$peers/build.sh" >/dev/null
fi

pin=()
if [[ "$cpu" != none ]] && command -v taskset >/dev/null; then
  (( cpu < $(nproc) )) || cpu=$(( $(nproc) - 1 ))
  pin=(taskset -c "$cpu")
fi
font=$(fc-match -f '%{file}' 'WenQuanYi Micro Hei')
cegui_data=$(pkg-config --variable=datafiles CEGUI-0)
out=$root/build/bench
mkdir -p "$out"
raw=$out/rounds.txt
: >"$raw"
if [[ $quick -eq 1 ]]; then min_time=0.05; else min_time=0.3; fi

# Google Benchmark CSV to "<round> <key> <value>": times in microseconds, or a counter. (The CSV
# writer wants the same counters in every benchmark of a run: filter to those that share them.)
gbench() {  # round prefix counter program args...
  local round=$1 prefix=$2 counter=$3
  shift 3
  "${pin[@]}" "$@" --benchmark_format=csv --benchmark_min_time="$min_time" 2>/dev/null |
    awk -F, -v r="$round" -v p="$prefix" -v c="$counter" '
      NR == 1 { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); col[h] = i } next }
      { name = $1; gsub(/"/, "", name); sub(/^BM_[A-Za-z]+\//, "", name); sub(/\/.*/, "", name)
        if ($col["error_occurred"] != "") { print r, p name, "error"; next }
        if (c != "") { print r, p name, $col[c]; next }
        t = $col["real_time"]; u = $col["time_unit"]
        if (u == "ns") t /= 1000; else if (u == "ms") t *= 1000; else if (u == "s") t *= 1e6
        print r, p name, t }'
}

# The peers' "RESULT|name|median_us|..." lines to "<round> <key> <value>".
peer() {  # round program args...
  local round=$1
  shift
  "${pin[@]}" "$@" 2>/dev/null | awk -F'|' -v r="$round" '$1 == "RESULT" { print r, $2, $3 }'
}

echo "Kinhall benchmarks against the peers: $rounds rounds, pinned to ${pin[*]:-nothing}"
echo "  $(nproc) cpus,$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2)"
for ((r = 1; r <= rounds; r++)); do
  printf '  round %d of %d ...' "$r" "$rounds"
  {
    peer "$r" "$peer_bin/misc_floor"
    gbench "$r" page_ "" "$bin/bench_member_page" --benchmark_filter='BM_MemberPageFill'
    # CEGUI at 1,000 rows with its size-caching items; the stock items are cut short at once.
    (cd "$out" && export CEGUI_STOCK_CAP_S=0.001 && peer "$r" "$peer_bin/cegui_mcl" "$cegui_data" "$font" 1000)
    peer "$r" "$peer_bin/pixman_list" "$font"
    gbench "$r" frame_ "" "$bin/bench_member_frame"
    gbench "$r" surface_ "" "$bin/bench_trellis_frame" --benchmark_filter='BM_PlainFill|BM_Memset'
    gbench "$r" heap_ heap_per_member "$bin/bench_member_memory"
    gbench "$r" ownparse_ "" "$bin/bench_member_floor"
    gbench "$r" search_ per_keystroke "$bin/bench_member_page" --benchmark_filter='BM_MemberSearchKeystroke'
    gbench "$r" longest_ longest_message_us "$bin/bench_member_page" --benchmark_filter='BM_MemberListLongestMessage'
    gbench "$r" rights_ "" "$bin/bench_rights_editor" --benchmark_filter='BM_RightsEditorRefresh'
  } >>"$raw"
  echo " done"
done

# ---- the table: per-round figures and ratios, then their medians ----
awk -v rounds="$rounds" '
  function med(name,   n, i, j, t, a) {
    n = 0
    for (i = 1; i <= rounds; i++) if ((i, name) in v) a[++n] = v[i, name]
    if (n == 0) return "n/a"
    for (i = 2; i <= n; i++) { t = a[i]; for (j = i - 1; j >= 1 && a[j] > t; j--) a[j + 1] = a[j]; a[j + 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  function have(r, k) { return (r, k) in x && x[r, k] != "error" }
  { x[$1, $2] = $3 }
  END {
    for (r = 1; r <= rounds; r++) {
      if (have(r, "page_10000")) v[r, "g1_ours"] = x[r, "page_10000"]
      if (have(r, "floor/parse_255x85B_into_vector_reused") && have(r, "floor/std_sort_index_permutation_int/N=10000"))
        v[r, "g1_floor"] = x[r, "floor/parse_255x85B_into_vector_reused"] * 10000 / 255 + x[r, "floor/std_sort_index_permutation_int/N=10000"]
      if ((r, "g1_ours") in v && (r, "g1_floor") in v) v[r, "g1"] = v[r, "g1_ours"] / v[r, "g1_floor"]
      if (have(r, "page_1000") && have(r, "page_10000"))
        v[r, "g1b"] = (x[r, "page_10000"] / 10000) / (x[r, "page_1000"] / 1000)
      if (have(r, "page_1000")) v[r, "g2_ours"] = x[r, "page_1000"]
      if (have(r, "cegui/cachedsize/insert/N=1000") && have(r, "cegui/cachedsize/sort_level/N=1000"))
        v[r, "g2_peer"] = x[r, "cegui/cachedsize/insert/N=1000"] + x[r, "cegui/cachedsize/sort_level/N=1000"]
      if ((r, "g2_ours") in v && (r, "g2_peer") in v) v[r, "g2"] = v[r, "g2_peer"] / v[r, "g2_ours"]
      if (have(r, "frame_100") && have(r, "frame_1000") && have(r, "frame_10000")) {
        hi = x[r, "frame_100"]; lo = hi
        if (x[r, "frame_1000"] > hi) hi = x[r, "frame_1000"]; if (x[r, "frame_1000"] < lo) lo = x[r, "frame_1000"]
        if (x[r, "frame_10000"] > hi) hi = x[r, "frame_10000"]; if (x[r, "frame_10000"] < lo) lo = x[r, "frame_10000"]
        v[r, "g3_ours"] = hi
        v[r, "g3b"] = (hi / lo - 1) * 100
      }
      if (have(r, "pixman/frame_ft_glyph_cache")) v[r, "g3_peer"] = x[r, "pixman/frame_ft_glyph_cache"]
      if ((r, "g3_ours") in v && (r, "g3_peer") in v) v[r, "g3"] = v[r, "g3_ours"] / v[r, "g3_peer"]
      if (have(r, "surface_BM_PlainFill")) v[r, "g4_ours"] = x[r, "surface_BM_PlainFill"]
      if (have(r, "surface_BM_Memset")) v[r, "g4_floor"] = x[r, "surface_BM_Memset"]
      if ((r, "g4_ours") in v && (r, "g4_floor") in v) v[r, "g4"] = v[r, "g4_ours"] / v[r, "g4_floor"]
      if (have(r, "heap_10000")) v[r, "g5"] = x[r, "heap_10000"]
      if (have(r, "heap_1000")) v[r, "g5_1000"] = x[r, "heap_1000"]
      # 65,535 members: floor A is the G1 floor at that size, floor B parses our own 1033 blocks
      if (have(r, "page_65535")) v[r, "b1_ours"] = x[r, "page_65535"]
      if (have(r, "floor/parse_255x85B_into_vector_reused") && have(r, "floor/std_sort_index_permutation_int/N=65535"))
        v[r, "b1_floor_a"] = x[r, "floor/parse_255x85B_into_vector_reused"] * 65535 / 255 + x[r, "floor/std_sort_index_permutation_int/N=65535"]
      if (have(r, "ownparse_65535") && have(r, "floor/std_sort_index_permutation_int/N=65535"))
        v[r, "b1_floor_b"] = x[r, "ownparse_65535"] + x[r, "floor/std_sort_index_permutation_int/N=65535"]
      if ((r, "b1_ours") in v && (r, "b1_floor_a") in v) v[r, "b1a"] = v[r, "b1_ours"] / v[r, "b1_floor_a"]
      if ((r, "b1_ours") in v && (r, "b1_floor_b") in v) {
        v[r, "b1b"] = v[r, "b1_ours"] / v[r, "b1_floor_b"]
        b1b_rounds++
        if (v[r, "b1b"] <= 1.2) b1b_met++
        if (v[r, "b1b"] > b1b_worst) b1b_worst = v[r, "b1b"]
      }
      if (have(r, "page_1000") && have(r, "page_65535"))
        v[r, "b2"] = (x[r, "page_65535"] / 65535) / (x[r, "page_1000"] / 1000)
      if (have(r, "page_1000")) v[r, "b2_1000"] = x[r, "page_1000"] / 1000 * 1000
      if (have(r, "page_65535")) v[r, "b2_65535"] = x[r, "page_65535"] / 65535 * 1000
      if (have(r, "search_65535")) v[r, "b3"] = x[r, "search_65535"] * 1000
      if (have(r, "search_10000")) v[r, "b3_10000"] = x[r, "search_10000"] * 1e6
      if (have(r, "rights_65535")) v[r, "b4"] = x[r, "rights_65535"] / 1000
      if (have(r, "rights_10000")) v[r, "b4_10000"] = x[r, "rights_10000"]
      if (have(r, "heap_65535")) v[r, "b5"] = x[r, "heap_65535"]
      if (have(r, "longest_65535")) v[r, "b6"] = x[r, "longest_65535"] / 1000
    }
    printf "\n%-4s %-64s %11s %12s %-9s %9s %9s  %s\n", "goal", "what (medians of " rounds " rounds; ratio: median of the per-round ratios)", "ours", "peer/floor", "against", "ratio", "goal", ""
    row("G1", "10,000 members: first 1033 block to page filled, sorted, drawn", med("g1_ours"), med("g1_floor"), "us", "floor A", med("g1"), "<=", 1.5, "x")
    row("G1", "  per member at 10,000 / per member at 1,000", "", "", "", "ours", med("g1b"), "<=", 1.2, "x")
    row("G2", "1,000 members: CEGUI cached insert+sort / ours", med("g2_ours"), med("g2_peer"), "us", "CEGUI", med("g2"), ">=", 500, "x")
    row("G3", "member-page frame, 30 rows x 7 cols / pixman+FreeType", med("g3_ours"), med("g3_peer"), "us", "pixman", med("g3"), "<=", 0.5, "x")
    row("G3", "  frame spread over 100, 1,000, 10,000 rows", "", "", "", "ours", med("g3b"), "<=", 10, "%")
    row("G4", "full 16-bit surface fill / memset of the same bytes", med("g4_ours"), med("g4_floor"), "us", "memset", med("g4"), "<=", 1.2, "x")
    row("G5", "heap per member at 10,000 (controller + list; 1,000: " fmt(med("g5_1000")) " B)", med("g5"), "", "B", "", med("g5"), "<=", 400, "B")
    printf "\n65,535 members (257 messages of 255 entries)\n"
    row("B1", "257-message stream to page filled, sorted, drawn", med("b1_ours"), med("b1_floor_a"), "us", "floor A", med("b1a"), "<=", 1.5, "x")
    row("B1", "  the same against the tighter floor, worst round (median " fmt(med("b1b")) "x)", med("b1_ours"), med("b1_floor_b"), "us", "floor B", b1b_rounds ? b1b_worst : "n/a", "<=", 1.2, "x")
    printf "     rounds at or under 1.2x against floor B: %d of %d\n", b1b_met, b1b_rounds
    row("B2", "per member at 65,535 (" fmt(med("b2_65535")) " ns) / at 1,000 (" fmt(med("b2_1000")) " ns)", "", "", "", "ours", med("b2"), "<=", 1.0, "x")
    row("B3", "search keystroke with its frame (10,000: " fmt(med("b3_10000")) " us)", med("b3"), "", "ms", "", med("b3"), "<=", 2, "ms")
    row("B4", "rights-editor refresh (10,000: " fmt(med("b4_10000")) " us)", med("b4"), "", "ms", "", med("b4"), "<=", 5, "ms")
    row("B5", "heap per member (controller + list)", med("b5"), "", "B", "", med("b5"), "<=", 200, "B")
    row("B6", "longest single message of the stream", med("b6"), "", "ms", "", med("b6"), "<=", 16, "ms")
    printf "\nfloor A: parse of 255 entries (bench/peers misc_floor) x N/255 + std::sort of N indices by an int key (misc_floor)\n"
    printf "floor B: our own 1033 blocks parsed by plain C++ (bench/member_floor) + the same index sort\n"
    printf "raw figures per round: build/bench/rounds.txt\n"
    if (failed) printf "\n%d goal(s) not met\n", failed
  }
  function fmt(n) { return n == "n/a" || n == "" ? n : sprintf(n >= 100 ? "%.0f" : "%.2f", n) }
  function row(g, what, ours, peer, unit, against, ratio, cmp, goal, gunit,   ok) {
    ok = ratio == "n/a" ? "?" : (cmp == "<=" ? (ratio <= goal) : (ratio >= goal)) ? "met" : "NOT MET"
    if (ok == "NOT MET") failed++
    printf "%-4s %-64s %11s %12s %-9s %9s %9s  %s\n", g, what, ours == "" ? "" : fmt(ours) " " unit, peer == "" ? "" : fmt(peer) " " unit, against, fmt(ratio) (gunit == "x" ? "x" : " " gunit), cmp " " goal (gunit == "x" ? "x" : " " gunit), ok
  }
' "$raw"
