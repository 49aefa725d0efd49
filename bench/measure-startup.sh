#!/usr/bin/env bash
# Start-up time and memory of the program on a real X server, against a bare Qt program
# with two plain windows (bench/anchor_two_windows) started the same way.
#
#   bench/measure-startup.sh BUILD_DIR [--rounds N] [--no-wm] [--settings FILE] [--cells N]
#
# On a private Xvfb with openbox (the program waits for the window manager's frame to
# place its console; --no-wm leaves openbox out), bench/map_watch starts each program and
# takes the time from exec to both windows mapped, and the peak resident set (VmHWM) and
# resident set (VmRSS) 3 s after the start. One warm-up start of each, then N rounds
# (default 5) of anchor and program in turn; prints every round, the medians and the
# program's medians as a multiple of the anchor's. The program starts with no settings
# file, or with a copy of FILE; --cells gives its panel N cells (kept beside the settings).
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--rounds N] [--no-wm] [--settings FILE] [--cells N]" >&2
  exit 2
}
[[ $# -ge 1 ]] || usage
build=$(cd "$1" && pwd) || usage
shift
rounds=5 wm=--wm settings="" cells=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds) rounds=${2:?}; shift 2 ;;
    --no-wm) wm=""; shift ;;
    --settings) settings=${2:?}; shift 2 ;;
    --cells) cells=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
source "$(dirname "$0")/measure-common.sh"

program=$build/zarumina anchor=$build/bench/anchor_two_windows watch=$build/bench/map_watch
for f in "$program" "$anchor" "$watch"; do [[ -x $f ]] || die "$f is not built"; done
for tool in Xvfb xprop; do command -v "$tool" >/dev/null || die "$tool is missing"; done
[[ -z $wm ]] || command -v openbox >/dev/null || die "openbox is missing (or use --no-wm)"

start_x $wm
settings_file=$work/zarumina.in4
[[ -z $settings ]] || cp "$settings" "$settings_file"
[[ -z $cells ]] || printf '[panel]\ncells=%s\n' "$cells" >"$work/zarumina-panel.ini"
mkdir -p "$work/demo"

# start_once PROGRAM ARGS...: prints "startup_ms hwm_kb rss_kb" of one start.
start_once() {
  local line
  line=$(cd "$work/demo" && env "${app_env[@]}" "$watch" --windows 2 --memory-at 3 -- "$@") ||
    die "$(basename "$1") did not show two windows"
  echo "$line" | sed 's/[a-z_]*=//g'
}
run_anchor() { start_once "$anchor"; }
run_program() { start_once "$program" --settings "$settings_file"; }

echo "display $DISPLAY${wm:+ with openbox}, $rounds rounds (warm-up first)"
run_anchor >/dev/null
run_program >/dev/null
a_ms=() a_hwm=() a_rss=() p_ms=() p_hwm=() p_rss=()
printf '%-6s %12s %12s %12s   %12s %12s %12s\n' round "anchor ms" "anchor HWM" "anchor RSS" \
  "program ms" "program HWM" "program RSS"
for ((r = 1; r <= rounds; r++)); do
  read -r ams ahwm arss < <(run_anchor)
  read -r pms phwm prss < <(run_program)
  a_ms+=("$ams") a_hwm+=("$ahwm") a_rss+=("$arss")
  p_ms+=("$pms") p_hwm+=("$phwm") p_rss+=("$prss")
  printf '%-6s %12s %10s kB %10s kB   %12s %10s kB %10s kB\n' "$r" "$ams" "$ahwm" "$arss" \
    "$pms" "$phwm" "$prss"
done

ratio() { awk -v p="$1" -v a="$2" 'BEGIN {printf "%.2f", p / a}'; }
am=$(median "${a_ms[@]}") pm=$(median "${p_ms[@]}")
ah=$(median "${a_hwm[@]}") ph=$(median "${p_hwm[@]}")
ar=$(median "${a_rss[@]}") pr=$(median "${p_rss[@]}")
echo "median start-up, exec to both windows mapped: program $pm ms, anchor $am ms," \
  "ratio $(ratio "$pm" "$am")"
echo "median peak memory 3 s after start (VmHWM): program $ph kB, anchor $ah kB," \
  "ratio $(ratio "$ph" "$ah")"
echo "median resident memory 3 s after start (VmRSS): program $pr kB, anchor $ar kB," \
  "ratio $(ratio "$pr" "$ar")"
