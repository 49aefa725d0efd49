# Shared by the bench/measure-*.sh scripts (sourced, not run): a private Xvfb (and
# openbox when asked), a clean environment for the programs, medians, the console's
# places and the setting of a route on it.
#
# Before sourcing: build=<build folder>. After: work (a temporary folder, removed at
# exit), app_env (env arguments of a clean environment), start_x [--wm], median,
# stop_process PID, cpu_ns PID, fares, set_route_1.

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/zarumina-measure.XXXXXX")
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/run"
chmod 700 "$work/run"
xvfb_pid="" wm_pid=""
app_env=(-i "PATH=$PATH" "HOME=$work/home" "XDG_CONFIG_HOME=$work/config"
  "XDG_CACHE_HOME=$work/cache" "XDG_RUNTIME_DIR=$work/run" "LANG=C.UTF-8"
  "SDL_AUDIODRIVER=dummy" "QT_QPA_PLATFORM=xcb")

# is_running, stop_process
source "$root/scripts/lib/processes.sh"

measure_cleanup() {
  stop_process "$wm_pid"
  stop_process "$xvfb_pid"
  rm -rf "$work"
}
trap measure_cleanup EXIT

die() {
  echo "error: $*" >&2
  exit 1
}

# poll TIMEOUT_S COMMAND...: runs COMMAND every 50 ms until it succeeds; fails after
# TIMEOUT_S seconds.
poll() {
  local timeout=$1 deadline
  shift
  deadline=$(($(date +%s%N) / 1000000 + timeout * 1000))
  until "$@" >/dev/null 2>&1; do
    (($(date +%s%N) / 1000000 < deadline)) || return 1
    sleep 0.05
  done
}

# The window manager has announced itself (xprop succeeds also when the property is not
# there yet).
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# start_x [--wm]: Xvfb 1280 x 1024 at 96 dpi on a free display (it picks one and tells
# it through -displayfd), then openbox with --wm. Sets DISPLAY and adds it to app_env.
start_x() {
  exec 3>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp -br >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  poll 20 grep -q '[0-9]' "$work/display" || die "Xvfb does not start (see $work/xvfb.log)"
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
  app_env+=("DISPLAY=$DISPLAY")
  if [[ ${1:-} == --wm ]]; then
    env "${app_env[@]}" openbox --sm-disable >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    poll 20 wm_running || die "openbox does not start"
  fi
}

# median VALUES...: the middle value (the lower middle of an even count).
median() {
  printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}

# cpu_ns PID: CPU time of all threads of PID so far, in nanoseconds (from
# /proc/PID/task/*/schedstat; from the clock ticks of /proc/PID/stat where the kernel
# keeps no schedstat).
cpu_ns() {
  local sum=0 t v
  for t in /proc/"$1"/task/*/schedstat; do
    read -r v _ <"$t" 2>/dev/null || continue
    sum=$((sum + v))
  done
  if ((sum == 0)); then
    local ticks
    ticks=$(awk '{print $14 + $15}' "/proc/$1/stat")
    sum=$((ticks * 1000000000 / $(getconf CLK_TCK)))
  fi
  echo "$sum"
}

# Console layout in twips (15 twips = 1 pixel), as frmCtl places its controls: the
# route-entry frames, the keypad keys and the keypad frame's "リセット".
tw() { echo $(($1 / 15)); }
click_twips() { # X Y L T W H: the centre of a rectangle L,T W x H twips from pixel X,Y
  xdotool mousemove $(($1 + $(tw "$3") + $(tw "$5") / 2)) $(($2 + $(tw "$4") + $(tw "$6") / 2))
  xdotool click 1
  sleep 0.1
}
key_rect() {
  case $1 in
    1) echo 330 1395 450 390 ;;
    10) echo 810 1815 450 390 ;; # 系統
    11) echo 1290 1815 450 390 ;; # 区間
  esac
}

# The windows on the X server: a window's client origin, whether the console stands in
# its corner (placed by the window manager), the visible window of a title.
client_origin() {
  xwininfo -id "$1" |
    awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}
console_at_its_place() {
  local x y
  read -r x y < <(client_origin "$1")
  ((x >= 600 && y >= 300))
}
window_titled() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .; }

# The 150 fare columns of a stop's line of a fare CSV, all 0.
fares() { printf ',%s' $(seq 1 150 | sed 's/.*/0/'); }

readonly console_title="集中操作盤"

# set_route_1: once the program's console stands at its place, enters route 1 on its
# keypad, sets it with "リセット" and waits out the lamp test (3 s). Sets console (its
# window), cx, cy (its client origin) and fx, fy (the origin the route-entry frames'
# places are measured from): a caller's locals of those names take them.
set_route_1() {
  poll 20 window_titled "$console_title" || die "the console does not show"
  console=$(window_titled "$console_title")
  # The console shows before the settings are read; they place it at 600, 300.
  poll 20 console_at_its_place "$console" || die "the console does not move to its place"
  sleep 0.3
  read -r cx cy < <(client_origin "$console")
  fx=$((cx + $(tw 30))) fy=$((cy + $(tw -60)))
  for k in 10 1 11 1; do click_twips "$fx" "$fy" $(key_rect $k); done
  click_twips "$fx" "$fy" 330 2250 1380 315 # リセット
  sleep 4
}
