#!/usr/bin/env bash
# CPU cost of the stop-name scroll on a real X server, of the program and of the X
# server, against the scroll loop design as a program of its own (bench/anchor_scroll_loop).
#
#   bench/measure-scroll.sh BUILD_DIR [--rounds N] [--seconds S] [--wait MS] [--wm] [--cells N]
#
# A 12-character name (中央公園前駅北口行先案内, no "次は") scrolls at Speed 200 with a
# re-entry pause of MS milliseconds (default 1500, the line's own default) on a private
# Xvfb, openbox with --wm. Each round runs the anchor, then the program: the program
# starts with settings of its own (bench's copy of the demo settings: no sounds, Speed
# 200, the keypad in front), route 1 is entered on the keypad with xdotool and set with
# "リセット", and after the lamp test the CPU time of the program and of Xvfb is read from
# /proc over S seconds (default 10) while the first stop's name scrolls. Prints every
# round, the medians (percent of one core) and the program's medians as a multiple of
# the anchor's. --cells gives the program's panel N cells.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--rounds N] [--seconds S] [--wait MS] [--wm] [--cells N]" >&2
  exit 2
}
[[ $# -ge 1 ]] || usage
build=$(cd "$1" && pwd) || usage
shift
rounds=5 seconds=10 wait_ms=1500 wm="" cells=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds) rounds=${2:?}; shift 2 ;;
    --seconds) seconds=${2:?}; shift 2 ;;
    --wait) wait_ms=${2:?}; shift 2 ;;
    --wm) wm=--wm; shift ;;
    --cells) cells=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
source "$(dirname "$0")/measure-common.sh"

program=$build/zarumina anchor=$build/bench/anchor_scroll_loop
zfdtool=$build/tools/zfdtool/zfdtool in4tool=$build/tools/in4tool/in4tool
[[ -x $zfdtool ]] || zfdtool=$build/zfdtool
[[ -x $in4tool ]] || in4tool=$build/in4tool
for f in "$program" "$anchor" "$zfdtool" "$in4tool"; do [[ -x $f ]] || die "$f is not built"; done
for tool in Xvfb xdotool xwininfo; do command -v "$tool" >/dev/null || die "$tool is missing"; done

readonly name="中央公園前駅北口行先案内"

# Route 1: the long name first (the first stop is shown without "次は"), then two more.
data=$work/data
mkdir -p "$data"
{
  echo "$name,1$(fares)"
  echo "市役所前,2$(fares)"
  echo "終点,3$(fares)"
} >"$data/1.csv"
"$zfdtool" build "$data/1.csv" "$data/1.zfd" >/dev/null || die "zfdtool build failed"
# The demo settings without sounds, Speed 200, the pause as asked, the keypad in front.
sed -E -e 's/^((4[1-9]|5[0-9]),[^,]*sound[^,]*),"[^"]*"$/\1,""/' \
  -e "s/^66,entry mode,.*/66,entry mode,0/" \
  -e 's/^67,stop-name scroll speed,.*/67,stop-name scroll speed,200/' \
  -e "s/^68,stop-name scroll start wait,.*/68,stop-name scroll start wait,$wait_ms/" \
  "$root/demo/settings/zarumina.txt" >"$data/settings.txt"
"$in4tool" build "$data/settings.txt" "$data/settings.in4" >/dev/null || die "in4tool build failed"
[[ -z $cells ]] || printf '[panel]\ncells=%s\n' "$cells" >"$data/settings-panel.ini"

start_x $wm
xvfb=$xvfb_pid

# measure PID: "program% server%" of one core over $seconds s.
measure() {
  local p0 x0 p1 x1 t0 t1
  t0=$(date +%s%N) p0=$(cpu_ns "$1") x0=$(cpu_ns "$xvfb")
  sleep "$seconds"
  t1=$(date +%s%N) p1=$(cpu_ns "$1") x1=$(cpu_ns "$xvfb")
  awk -v p=$((p1 - p0)) -v x=$((x1 - x0)) -v t=$((t1 - t0)) \
    'BEGIN {printf "%.2f %.2f\n", 100 * p / t, 100 * x / t}'
}

run_anchor() {
  env "${app_env[@]}" "$anchor" --speed 200 --wait "$wait_ms" --cells 12 >/dev/null 2>&1 &
  local pid=$!
  poll 20 window_titled "scroll loop" || die "the scroll loop's window does not show"
  sleep 1
  measure "$pid"
  stop_process "$pid"
}

run_program() {
  (cd "$data" && exec env "${app_env[@]}" "$program" --settings "$data/settings.in4") \
    >>"$work/zarumina.log" 2>&1 &
  local pid=$! console cx cy fx fy
  set_route_1 # the lamp test is over: the name shows
  [[ -z ${MEASURE_SHOT:-} ]] || import -silent -window root "$MEASURE_SHOT"
  measure "$pid"
  stop_process "$pid"
}

echo "display $DISPLAY${wm:+ with openbox}: $name at Speed 200, pause $wait_ms ms," \
  "$seconds s per measure, $rounds rounds"
a_p=() a_x=() p_p=() p_x=()
printf '%-6s %14s %14s   %14s %14s\n' round "anchor cpu %" "its X %" "program cpu %" "its X %"
for ((r = 1; r <= rounds; r++)); do
  read -r ap ax < <(run_anchor)
  read -r pp px < <(run_program)
  a_p+=("$ap") a_x+=("$ax") p_p+=("$pp") p_x+=("$px")
  printf '%-6s %14s %14s   %14s %14s\n' "$r" "$ap" "$ax" "$pp" "$px"
done
ratio() { awk -v p="$1" -v a="$2" 'BEGIN {if (a > 0) printf "%.3f", p / a; else print "n/a"}'; }
ap=$(median "${a_p[@]}") ax=$(median "${a_x[@]}") pp=$(median "${p_p[@]}") px=$(median "${p_x[@]}")
echo "median CPU of one core: program $pp % + X server $px %;" \
  "anchor $ap % + X server $ax %"
echo "ratio to the anchor: program $(ratio "$pp" "$ap"), X server $(ratio "$px" "$ax")"
