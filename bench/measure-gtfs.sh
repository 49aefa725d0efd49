#!/usr/bin/env bash
# Time and memory of `zfdtool from-gtfs` on synthetic feeds, against one awk pass over the
# same files doing the same selection.
#
#   bench/measure-gtfs.sh BUILD_DIR [--rounds N] [--scales "K ..."] [--keep DIR]
#
# For each scale K (default "1 10": about 5 MB and 50 MB; 200 gives a stop_times.txt of
# about 1 GiB) bench/make-gtfs-feed.sh writes a feed, and each of N rounds (default 5)
# runs, on the files in the page cache:
#   read   cat of the feed's files to /dev/null: the speed of reading them;
#   awk    one awk pass that does the program's selection: route R1's first trip, its
#          stop_times, its stops, the fare rules between their zones and their prices;
#   zfdtool from-gtfs FEED OUT.zfd --route R1 (peak resident set from /usr/bin/time).
# Prints every round with the program's time as a multiple of the awk pass in the same
# round, then the medians. --keep DIR keeps the feeds there (and reuses them next time).
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR [--rounds N] [--scales \"K ...\"] [--keep DIR]" >&2
  exit 2
}
[[ $# -ge 1 ]] || usage
build=$(cd "$1" && pwd) || usage
shift
rounds=5 scales="1 10" keep=""
while [[ $# -gt 0 ]]; do
  case $1 in
    --rounds) rounds=${2:?}; shift 2 ;;
    --scales) scales=${2:?}; shift 2 ;;
    --keep) keep=${2:?}; shift 2 ;;
    *) usage ;;
  esac
done
source "$(dirname "$0")/measure-common.sh"
tool=$build/zfdtool
[[ -x $tool ]] || die "$tool is not built"
[[ -x /usr/bin/time ]] || die "/usr/bin/time is missing (GNU time, for the peak resident set)"

# The anchor: the program's selection as one pass of awk over the five files in the order
# the program reads them, columns found by their header names.
anchor() {
  local feed=$1
  awk -F, -v route=R1 '
    FNR == 1 {
      file++
      sub(/^\357\273\277/, "")
      delete c
      for (i = 1; i <= NF; i++) c[$i] = i
      if (file == 1) { cr = c["route_id"]; ct = c["trip_id"] }
      if (file == 2) { ct = c["trip_id"]; cs = c["stop_id"]; cq = c["stop_sequence"] }
      if (file == 3) { ci = c["stop_id"]; cn = c["stop_name"]; cz = c["zone_id"] }
      if (file == 4) { cf = c["fare_id"]; cr = c["route_id"]; co = c["origin_id"]; cd = c["destination_id"] }
      if (file == 5) { cf = c["fare_id"]; cp = c["price"] }
      next
    }
    file == 1 { if (trip == "" && $cr == route) trip = $ct; next }
    file == 2 { if ($ct == trip) { n++; seq[n] = $cq; stop[n] = $cs; want[$cs] = 1 } next }
    file == 3 { if ($ci in want) { name[$ci] = $cn; zone[$ci] = $cz; zones[$cz] = 1 } next }
    file == 4 {
      if (($cr == "" || $cr == route) && ($co in zones) && ($cd in zones)) {
        rule[$co, $cd] = $cf; fares[$cf] = 1
      }
      next
    }
    file == 5 { if ($cf in fares) price[$cf] = $cp }
    END { p = 0; for (f in price) p++; print n " stops, " p " prices" }
  ' "$feed/trips.txt" "$feed/stop_times.txt" "$feed/stops.txt" "$feed/fare_rules.txt" \
    "$feed/fare_attributes.txt" >"$work/anchor.out"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

for k in $scales; do
  feed=${keep:+$keep/feed-$k}
  feed=${feed:-$work/feed-$k}
  if [[ ! -s $feed/fare_attributes.txt ]]; then
    echo "writing the feed at scale $k ..."
    "$(dirname "$0")/make-gtfs-feed.sh" "$k" "$feed"
  fi
  size=$(du -sm "$feed" | cut -f1)
  times_size=$(($(stat -c %s "$feed/stop_times.txt") / 1048576))
  echo "scale $k: $size MiB (stop_times.txt $times_size MiB)"
  cat "$feed"/*.txt >/dev/null  # into the page cache
  reads=() awks=() progs=() ratios=() rss=()
  for ((r = 1; r <= rounds; r++)); do
    t0=$(now_ms); cat "$feed"/*.txt >/dev/null; t1=$(now_ms)
    anchor "$feed"; t2=$(now_ms)
    /usr/bin/time -f %M -o "$work/rss" "$tool" from-gtfs "$feed" "$work/out.zfd" --route R1 \
      --max-file-size 4096 >"$work/prog.out" 2>"$work/prog.err" ||
      die "zfdtool failed: $(cat "$work/prog.err")"
    t3=$(now_ms)
    reads+=($((t1 - t0))) awks+=($((t2 - t1))) progs+=($((t3 - t2))) rss+=($(tail -1 "$work/rss"))
    ratio=$(awk -v p=$((t3 - t2)) -v a=$((t2 - t1)) 'BEGIN { printf "%.2f", p / (a > 0 ? a : 1) }')
    ratios+=("$ratio")
    echo "  round $r: read ${reads[-1]} ms, awk ${awks[-1]} ms, zfdtool ${progs[-1]} ms" \
      "(${rss[-1]} KiB peak), zfdtool/awk $ratio"
  done
  echo "  median: read $(median "${reads[@]}") ms, awk $(median "${awks[@]}") ms," \
    "zfdtool $(median "${progs[@]}") ms ($(median "${rss[@]}") KiB peak)," \
    "zfdtool/awk $(median "${ratios[@]}")"
  echo "  awk: $(cat "$work/anchor.out"); zfdtool: $(cat "$work/prog.out")"
done
