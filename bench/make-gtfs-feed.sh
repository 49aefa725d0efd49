#!/usr/bin/env bash
# A synthetic GTFS-JP feed at scale K, for bench/measure-gtfs.sh.
#
#   bench/make-gtfs-feed.sh K FOLDER [--stop-times-only]
#
# At K = 1 (about 5 MB): 5,000 stops in 150 fare zones, 2,000 trips of 50 stops each
# (100,000 stop_times), one route per 1,000 stops' worth (K routes R1..RK), and for each
# route its own fare rule for every pair of the 150 zones (22,500 rules at K = 1) with a
# fare each. Everything grows with K. Route R1's first trip is T1, whose 50 stops run
# through 50 zones. The text is plain: no quotes, LF line ends, a byte-order mark on
# stops.txt as published feeds often have. --stop-times-only writes stop_times.txt alone.
set -euo pipefail

[[ $# -ge 2 ]] || { echo "usage: $0 K FOLDER [--stop-times-only]" >&2; exit 2; }
k=$1 dir=$2 only=${3:-}
mkdir -p "$dir"

awk -v k="$k" -v dir="$dir" -v only="$only" 'BEGIN {
  stops = 5000 * k; trips = 2000 * k; zones = 150; per = 50
  st = dir "/stop_times.txt"
  print "trip_id,arrival_time,departure_time,stop_id,stop_sequence" > st
  for (t = 1; t <= trips; t++) {
    base = (t * 37) % stops
    for (s = 1; s <= per; s++) {
      m = 6 * 60 + (t % 900) + 2 * s
      hm = sprintf("%02d:%02d:00", int(m / 60), m % 60)
      # Stops 151 apart: consecutive stops lie in consecutive zones (151 mod 150 = 1).
      printf "T%d,%s,%s,S%d,%d\n", t, hm, hm, (base + s * 151) % stops, s > st
    }
  }
  if (only != "") exit
  f = dir "/stops.txt"
  print "\357\273\277stop_id,stop_name,stop_lat,stop_lon,zone_id" > f
  for (i = 0; i < stops; i++)
    printf "S%d,停留所%d,35.%06d,139.%06d,Z%d\n", i, i, i, i, i % zones > f
  f = dir "/trips.txt"
  print "route_id,service_id,trip_id" > f
  for (t = 1; t <= trips; t++) printf "R%d,weekday,T%d\n", 1 + (t - 1) % k, t > f
  f = dir "/routes.txt"
  print "route_id,agency_id,route_short_name,route_long_name,route_type" > f
  for (r = 1; r <= k; r++) printf "R%d,A,%d,系統%d,3\n", r, r, r > f
  fr = dir "/fare_rules.txt"; fa = dir "/fare_attributes.txt"
  print "fare_id,route_id,origin_id,destination_id,contains_id" > fr
  print "fare_id,price,currency_type,payment_method,transfers" > fa
  for (r = 1; r <= k; r++)
    for (o = 0; o < zones; o++)
      for (d = 0; d < zones; d++) {
        printf "F%d_%d_%d,R%d,Z%d,Z%d,\n", r, o, d, r, o, d > fr
        printf "F%d_%d_%d,%d,JPY,0,0\n", r, o, d, 170 + 10 * (d > o ? d - o : o - d) > fa
      }
}'
