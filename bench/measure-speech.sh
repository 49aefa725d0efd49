#!/usr/bin/env bash
# From a click on "送り" to the first sound of the announcement, as heard at the device,
# against a click that plays a ready wave through the same mixer (bench/anchor_click_sound).
#
#   bench/measure-speech.sh BUILD_DIR [--rounds N] [--clicks C] [--compare OTHER_BUILD_DIR]
#                           [--recorded]
#
# --recorded: every announcement is a recording (tptool speak into 1tp/ beside the file),
# so that a click plays a file instead of speaking.
#
# On a private Xvfb with openbox, the programs play through SDL's disk audio driver into
# a file of their own (SDL_DISKAUDIOFILE), which bench/click_sound reads while it clicks
# (XTEST) and times the first sample above -30 dB (bench/README.md). Each round runs the
# anchor (C clicks on its button), then the program (and the program of OTHER_BUILD_DIR,
# to compare two builds in the same run): settings of its own (bench's copy of the demo
# settings: no sounds, the keypad in front), a broadcast file of C announcements of 40
# characters each (no pre-broadcast sound, no step), route 1 entered on the keypad and set
# with "リセット"; after the lamp test, C clicks on "送り", each followed by "■" once it has
# been heard. The first click of a program is its first announcement after the start; the
# others are warm. Prints every round and the medians: the anchor's, the program's first
# click and warm clicks, and the warm clicks as a multiple of the anchor.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--rounds N] [--clicks C] [--compare OTHER_BUILD_DIR] [--recorded]" >&2
  exit 2
}
[[ $# -ge 1 ]] || usage
build=$(cd "$1" && pwd) || usage
shift
rounds=3 clicks=12 other="" recorded=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds) rounds=${2:?}; shift 2 ;;
    --clicks) clicks=${2:?}; shift 2 ;;
    --compare) other=$(cd "${2:?}" && pwd) || usage; shift 2 ;;
    --recorded) recorded=1; shift ;;
    *) usage ;;
  esac
done
source "$(dirname "$0")/measure-common.sh"
# Texts are counted in characters.
export LC_ALL=C.UTF-8

anchor=$build/bench/anchor_click_sound listen=$build/bench/click_sound
zfdtool=$build/tools/zfdtool/zfdtool in4tool=$build/tools/in4tool/in4tool
tptool=$build/tools/tptool/tptool
[[ -x $zfdtool ]] || zfdtool=$build/zfdtool
[[ -x $in4tool ]] || in4tool=$build/in4tool
[[ -x $tptool ]] || tptool=$build/tptool
programs=("$build/zarumina")
[[ -z $other ]] || programs+=("$other/zarumina")
for f in "${programs[@]}" "$anchor" "$listen" "$zfdtool" "$in4tool" "$tptool"; do
  [[ -x $f ]] || die "$f is not built"
done
for tool in Xvfb xdotool xwininfo openbox; do command -v "$tool" >/dev/null || die "$tool is missing"; done

# Route 1 of three stops; its broadcast file of 40-character announcements.
data=$work/data
mkdir -p "$data"
{
  echo "市役所前,1$(fares)"
  echo "中央公園前,2$(fares)"
  echo "終点,3$(fares)"
} >"$data/1.csv"
"$zfdtool" build "$data/1.csv" "$data/1.zfd" >/dev/null || die "zfdtool build failed"
stops=(市役所前 中央公園前 県立病院前 みなと大学正門前 山田上 奥沢温泉)
for ((i = 0; i < clicks; i++)); do
  text="次は、${stops[i % ${#stops[@]}]}です。お降りの方は、お近くのボタンでお知らせください。"
  # 40 characters: cut, or made up to it by the long vowel mark.
  text=${text:0:40}
  while ((${#text} < 40)); do text+="ー"; done
  echo "\"$text\",0,0"
done >"$data/1tp.txt"
"$tptool" build "$data/1tp.txt" "$data/1tp.csv" >/dev/null || die "tptool build failed"
if [[ -n $recorded ]]; then
  "$tptool" speak "$data/1tp.csv" "$data/1tp" || die "tptool speak failed"
fi
# The demo settings without sounds, the keypad in front.
sed -E -e 's/^((4[1-9]|5[0-9]),[^,]*sound[^,]*),"[^"]*"$/\1,""/' \
  -e "s/^66,entry mode,.*/66,entry mode,0/" \
  "$root/demo/settings/zarumina.txt" >"$data/settings.txt"
"$in4tool" build "$data/settings.txt" "$data/settings.in4" >/dev/null || die "in4tool build failed"

start_x --wm

# listen OUTPUT X Y SX SY: C clicks at X, Y, each stopped at SX, SY; prints the times.
listen() {
  "$listen" --file "$1" --at "$2" "$3" --stop "$4" "$5" --clicks "$clicks" |
    sed -n 's/^click [0-9]*: \([0-9.]*\) ms$/\1/p'
}

run_anchor() {
  local out=$work/anchor.raw pid win x y
  rm -f "$out"
  env "${app_env[@]}" SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$out" "$anchor" >/dev/null 2>&1 &
  pid=$!
  poll 20 window_titled "click anchor" || die "the anchor's window does not show"
  win=$(window_titled "click anchor")
  sleep 0.5
  read -r x y < <(client_origin "$win")
  listen "$out" $((x + 60)) $((y + 40)) $((x + 170)) $((y + 40))
  stop_process "$pid"
}

run_program() {
  local program=$1 out=$work/program.raw pid console cx cy fx fy
  rm -f "$out"
  (cd "$data" && exec env "${app_env[@]}" SDL_AUDIODRIVER=disk "SDL_DISKAUDIOFILE=$out" \
    "$program" --settings "$data/settings.in4") >>"$work/zarumina.log" 2>&1 &
  pid=$!
  set_route_1
  # The speech group at 2085, 1260; in it "送り" at 660, 225 (570 x 690), "■" at 75, 930
  # (585 x 300).
  local gx=$((cx + $(tw 2085))) gy=$((cy + $(tw 1260)))
  listen "$out" $((gx + $(tw 660) + $(tw 570) / 2)) $((gy + $(tw 225) + $(tw 690) / 2)) \
    $((gx + $(tw 75) + $(tw 585) / 2)) $((gy + $(tw 930) + $(tw 300) / 2))
  stop_process "$pid"
}

echo "display $DISPLAY with openbox: $rounds rounds of $clicks clicks"
anchor_all=() first=() warm=() ofirst=() owarm=()
for ((r = 1; r <= rounds; r++)); do
  mapfile -t a < <(run_anchor)
  mapfile -t p < <(run_program "${programs[0]}")
  ((${#p[@]} == clicks)) || die "the program did not sound at every click (${#p[@]} of $clicks)"
  anchor_all+=("${a[@]}") first+=("${p[0]}") warm+=("${p[@]:1}")
  echo "round $r: anchor ${a[*]}"
  echo "round $r: program ${p[*]}"
  if [[ -n $other ]]; then
    mapfile -t o < <(run_program "${programs[1]}")
    ((${#o[@]} == clicks)) || die "the other program did not sound at every click"
    ofirst+=("${o[0]}") owarm+=("${o[@]:1}")
    echo "round $r: other ${o[*]}"
  fi
done
ratio() { awk -v p="$1" -v a="$2" 'BEGIN {if (a > 0) printf "%.2f", p / a; else print "n/a"}'; }
am=$(median "${anchor_all[@]}") fm=$(median "${first[@]}") wm=$(median "${warm[@]}")
echo "median ms: anchor $am; program first click $fm, warm $wm (x$(ratio "$wm" "$am"))"
if [[ -n $other ]]; then
  ofm=$(median "${ofirst[@]}") owm=$(median "${owarm[@]}")
  echo "median ms: other first click $ofm, warm $owm (x$(ratio "$owm" "$am"))"
fi
