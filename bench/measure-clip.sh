#!/usr/bin/env bash
# Time of panel-snapshot's clips against the real time of what they show.
#
#   bench/measure-clip.sh BUILD_DIR [--rounds N] [--minutes M] [--only scroll|trip]
#
# Two measures, each of N rounds (default 3), on the offscreen platform (no X server):
#   scroll  20 s of a scrolling stop name at 60 fps (1,200 frames), demo route 1 at its
#           tenth stop (県立総合医療センター前): --frames (PNG) and --video (H.264) at
#           zoom 1 and zoom 4;
#   trip    a trip of M minutes (default 20) of demo route 1 with the demo settings (its
#           chimes, step sounds and announcements), driven by a timeline of its 25 stops
#           at 1x, 30 fps, zoom 1: --video (.webm, VP9 with alpha) with --audio, and
#           --frames alone.
# Prints every round (seconds, and how many times faster than the real time the clip
# shows: its anchor), then the medians.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--rounds N] [--minutes M] [--only scroll|trip]" >&2
  exit 2
}
[[ $# -ge 1 ]] || usage
build=$(cd "$1" && pwd) || usage
shift
rounds=3 minutes=20 only=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds) rounds=${2:?}; shift 2 ;;
    --minutes) minutes=${2:?}; shift 2 ;;
    --only) only=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
source "$(dirname "$0")/measure-common.sh"
tool=$build/panel-snapshot
demo=$build/demo
[[ -x $tool ]] || die "$tool is not built"
[[ -f $demo/1.zfd && -f $demo/demo-settings.in4 ]] || die "the demo files are not built"
command -v ffmpeg >/dev/null || die "ffmpeg is not installed (Debian package ffmpeg)"

# seconds COMMAND...: runs COMMAND in the demo folder (its sounds are named from there),
# prints the seconds it took.
seconds() {
  local t0 t1
  t0=$(date +%s%N)
  (cd "$demo" && env "${app_env[@]}" QT_QPA_PLATFORM=offscreen "$@" >/dev/null 2>"$work/err") ||
    die "$* failed: $(cat "$work/err")"
  t1=$(date +%s%N)
  awk -v ns=$((t1 - t0)) 'BEGIN { printf "%.2f", ns / 1e9 }'
}
faster() { awk -v real="$1" -v took="$2" 'BEGIN { printf "%.1f", real / took }'; }

declare -A results
run_case() {
  local name=$1 real=$2 s
  shift 2
  rm -rf "$work/out" && mkdir -p "$work/out"
  s=$(seconds "$@")
  results[$name]+="$s "
  printf '  %-22s %7.2f s  %6sx real time\n' "$name" "$s" "$(faster "$real" "$s")"
}

# The trip: demo route 1's stops, one every (M minutes / 24 stages), 20 s at each.
timeline=$work/1tl.csv
awk -F, -v total=$((minutes * 60)) '
  { name[NR] = $1 }
  END {
    stage = total / (NR - 1)
    for (i = 1; i <= NR; i++) {
      a = int(8 * 3600 + (i - 1) * stage)
      d = i == 1 ? a : (i == NR ? a : a + 20)
      if (i > 1 && d > int(8 * 3600 + i * stage)) d = a
      printf "%s,%02d:%02d:%02d,%02d:%02d:%02d\n", name[i], a / 3600, a / 60 % 60, a % 60,
        d / 3600, d / 60 % 60, d % 60
    }
  }' "$demo/1tl.csv" >"$timeline"

for ((r = 1; r <= rounds; r++)); do
  echo "round $r"
  if [[ $only != trip ]]; then
    for z in 1 4; do
      run_case "scroll frames ${z}x" 20 "$tool" --fare-dir . --route 1 --forward 9 \
        --seconds 20 --fps 60 --zoom "$z" --frames "$work/out/frames"
      run_case "scroll video ${z}x" 20 "$tool" --fare-dir . --route 1 --forward 9 \
        --seconds 20 --fps 60 --zoom "$z" --video "$work/out/clip.mp4"
    done
  fi
  if [[ $only != scroll ]]; then
    run_case "trip video+audio" $((minutes * 60)) "$tool" --settings demo-settings.in4 \
      --fare-dir . --broadcast-dir . --route 1 --timeline "$timeline" --fps 30 \
      --video "$work/out/trip.webm" --audio "$work/out/trip.wav"
    run_case "trip frames" $((minutes * 60)) "$tool" --settings demo-settings.in4 \
      --fare-dir . --broadcast-dir . --route 1 --timeline "$timeline" --fps 30 \
      --frames "$work/out/frames"
  fi
done

echo "medians of $rounds rounds"
for name in "scroll frames 1x" "scroll video 1x" "scroll frames 4x" "scroll video 4x" \
  "trip video+audio" "trip frames"; do
  [[ -n ${results[$name]:-} ]] || continue
  # shellcheck disable=SC2086
  m=$(median ${results[$name]})
  case $name in scroll*) real=20 ;; *) real=$((minutes * 60)) ;; esac
  printf '  %-22s %7.2f s  %6sx real time\n' "$name" "$m" "$(faster "$real" "$m")"
done
