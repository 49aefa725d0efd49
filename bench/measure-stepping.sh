#!/usr/bin/env bash
# From a click on "データ送り" to the panel's pixels changing, on a real X server, against a
# bare Qt label's update to a click on its button (bench/anchor_click_label) in the same run.
#
#   bench/measure-stepping.sh BUILD_DIR [--rounds N] [--clicks C]
#
# On a private Xvfb with openbox, bench/click_watch clicks through XTEST and reads the
# watched rectangle from the X server until a pixel differs (bench/README.md). Each round
# runs the anchor (C clicks on its button, the label watched), then the program: settings
# of its own (bench's copy of the demo settings: no sounds, the keypad in front), route 1
# of C + 2 stops with names short enough to stand still, entered on the keypad and set
# with "リセット"; after the lamp test, C clicks on "データ送り", the panel window watched.
# Prints every round's median click, the median of those, and the program's as a
# multiple of the anchor's. No goal yet: the figure is reported.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--rounds N] [--clicks C]" >&2
  exit 2
}
[[ $# -ge 1 ]] || usage
build=$(cd "$1" && pwd) || usage
shift
rounds=5 clicks=8
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds) rounds=${2:?}; shift 2 ;;
    --clicks) clicks=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
source "$(dirname "$0")/measure-common.sh"

program=$build/zarumina anchor=$build/bench/anchor_click_label watch=$build/bench/click_watch
zfdtool=$build/tools/zfdtool/zfdtool in4tool=$build/tools/in4tool/in4tool
[[ -x $zfdtool ]] || zfdtool=$build/zfdtool
[[ -x $in4tool ]] || in4tool=$build/in4tool
[[ -x $watch ]] || die "$watch is not built (it needs the Debian package libxcb-xtest0-dev)"
for f in "$program" "$anchor" "$zfdtool" "$in4tool"; do [[ -x $f ]] || die "$f is not built"; done
for tool in Xvfb xdotool xwininfo openbox; do command -v "$tool" >/dev/null || die "$tool is missing"; done

# Route 1: stops "停留所1" .. with names that fit the line, so that only a step changes it.
data=$work/data
mkdir -p "$data"
for ((i = 1; i <= clicks + 2; i++)); do echo "停留所$i,$i$(fares)"; done >"$data/1.csv"
"$zfdtool" build "$data/1.csv" "$data/1.zfd" >/dev/null || die "zfdtool build failed"
sed -E -e 's/^((4[1-9]|5[0-9]),[^,]*sound[^,]*),"[^"]*"$/\1,""/' \
  -e "s/^66,entry mode,.*/66,entry mode,0/" \
  "$root/demo/settings/zarumina.txt" >"$data/settings.txt"
"$in4tool" build "$data/settings.txt" "$data/settings.in4" >/dev/null || die "in4tool build failed"

start_x --wm

client_size() {
  xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'
}
# The program's visible window other than the console: the panel.
panel_of() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    [[ $w == "$2" ]] || { echo "$w"; return 0; }
  done
  return 1
}

# median_of_clicks: the median of click_watch's lines on standard input.
median_of_clicks() {
  local values=()
  while IFS== read -r _ v; do values+=("$v"); done
  ((${#values[@]} == clicks)) || return 1
  median "${values[@]}"
}

run_anchor() {
  env "${app_env[@]}" "$anchor" >/dev/null 2>&1 &
  local pid=$! w x y width height
  poll 20 window_titled "click label" || die "the anchor's window does not show"
  w=$(window_titled "click label")
  sleep 0.5
  read -r x y < <(client_origin "$w")
  read -r width height < <(client_size "$w")
  # The button fills the lower part of the window, the label the upper.
  "$watch" --click $((x + width / 2)) $((y + height - 40)) --rect "$x" "$y" "$width" \
    $((height / 2)) --clicks "$clicks" | median_of_clicks || die "the anchor's clicks failed"
  stop_process "$pid"
}

run_program() {
  (cd "$data" && exec env "${app_env[@]}" "$program" --settings "$data/settings.in4") \
    >>"$work/zarumina.log" 2>&1 &
  local pid=$! console panel cx cy fx fy px py pw ph
  set_route_1 # the lamp test is over: the first stop shows
  panel=$(panel_of "$pid" "$console") || die "the panel does not show"
  read -r px py < <(client_origin "$panel")
  read -r pw ph < <(client_size "$panel")
  # データ送り: 2730, 495, 690 x 750 twips.
  "$watch" --click $((fx + $(tw 2730) + $(tw 690) / 2)) $((fy + $(tw 495) + $(tw 750) / 2)) \
    --rect "$px" "$py" "$pw" "$ph" --clicks "$clicks" | median_of_clicks ||
    die "the program's clicks failed (see $work/zarumina.log)"
  stop_process "$pid"
}

echo "display $DISPLAY with openbox: $clicks clicks per round, $rounds rounds," \
  "load $(cut -d' ' -f1-3 /proc/loadavg)"
a=() p=()
printf '%-6s %18s %18s\n' round "anchor ms" "program ms"
for ((r = 1; r <= rounds; r++)); do
  am=$(run_anchor) pm=$(run_program)
  a+=("$am") p+=("$pm")
  printf '%-6s %18s %18s\n' "$r" "$am" "$pm"
done
am=$(median "${a[@]}") pm=$(median "${p[@]}")
echo "median click to pixels: program $pm ms, anchor $am ms," \
  "ratio $(awk -v p="$pm" -v a="$am" 'BEGIN {printf "%.2f", p / a}')"
