#!/usr/bin/env bash
# Start-up time and memory of the program on a real X server, against two anchors started
# the same way: a bare Qt program with two plain windows (bench/anchor_two_windows), and
# the fair anchor, the same two windows each showing a Japanese text in each of the three
# IPA faces (bench/anchor_text_windows), which loads fontconfig, FreeType and the fonts as
# the program does.
#
#   bench/measure-startup.sh BUILD_DIR [--rounds N] [--no-wm] [--settings FILE] [--cells N]
#
# On a private Xvfb with openbox (the program waits for the window manager's frame to
# place its console; --no-wm leaves openbox out), bench/map_watch starts each program and
# takes the time from exec to both windows mapped, and the peak resident set (VmHWM) and
# resident set (VmRSS) 3 s after the start. One warm-up start of each, then N rounds
# (default 5) of anchor, fair anchor and program in turn; prints every round, the medians
# and the program's medians as a multiple of each anchor's. The program starts with no settings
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
fair=$build/bench/anchor_text_windows
for f in "$program" "$anchor" "$fair" "$watch"; do [[ -x $f ]] || die "$f is not built"; done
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
run_fair() { start_once "$fair"; }
run_program() { start_once "$program" --settings "$settings_file"; }

echo "display $DISPLAY${wm:+ with openbox}, $rounds rounds (warm-up first)"
run_anchor >/dev/null
run_fair >/dev/null
run_program >/dev/null
a_ms=() a_hwm=() a_rss=() f_ms=() f_hwm=() f_rss=() p_ms=() p_hwm=() p_rss=()
printf '%-6s %22s   %22s   %22s\n' round "anchor ms HWM RSS" "fair anchor ms HWM RSS" \
  "program ms HWM RSS"
for ((r = 1; r <= rounds; r++)); do
  read -r ams ahwm arss < <(run_anchor)
  read -r fms fhwm frss < <(run_fair)
  read -r pms phwm prss < <(run_program)
  a_ms+=("$ams") a_hwm+=("$ahwm") a_rss+=("$arss")
  f_ms+=("$fms") f_hwm+=("$fhwm") f_rss+=("$frss")
  p_ms+=("$pms") p_hwm+=("$phwm") p_rss+=("$prss")
  printf '%-6s %6s %7s %7s kB   %6s %7s %7s kB   %6s %7s %7s kB\n' "$r" "$ams" "$ahwm" \
    "$arss" "$fms" "$fhwm" "$frss" "$pms" "$phwm" "$prss"
done

ratio() { awk -v p="$1" -v a="$2" 'BEGIN {printf "%.2f", p / a}'; }
am=$(median "${a_ms[@]}") fm=$(median "${f_ms[@]}") pm=$(median "${p_ms[@]}")
ah=$(median "${a_hwm[@]}") fh=$(median "${f_hwm[@]}") ph=$(median "${p_hwm[@]}")
ar=$(median "${a_rss[@]}") fr=$(median "${f_rss[@]}") pr=$(median "${p_rss[@]}")
echo "median start-up, exec to both windows mapped: program $pm ms, anchor $am ms," \
  "ratio $(ratio "$pm" "$am"); fair anchor $fm ms, ratio $(ratio "$pm" "$fm")"
echo "median peak memory 3 s after start (VmHWM): program $ph kB, anchor $ah kB," \
  "ratio $(ratio "$ph" "$ah"); fair anchor $fh kB, ratio $(ratio "$ph" "$fh")"
echo "median resident memory 3 s after start (VmRSS): program $pr kB, anchor $ar kB," \
  "ratio $(ratio "$pr" "$ar"); fair anchor $fr kB, ratio $(ratio "$pr" "$fr")"
