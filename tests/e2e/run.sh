#!/usr/bin/env bash
# End-to-end test of the simulator on a real X server, driven by real pointer events.
#
#   tests/e2e/run.sh BUILD_DIR
#
# Starts Xvfb (1280 x 1024) with openbox, runs BUILD_DIR's zarumina on the demo data
# from a temporary folder of its own (the executable is copied there, and the settings
# file goes to the test's own configuration folder, so a user's settings are never read
# or written), and with xdotool: enters route 1, section 1 on the keypad, presses
# "リセット", compares the panel on the screen with what panel-snapshot renders offscreen
# for the same stop, steps with "データ送り" and "データ戻し", drags the panel, steps
# with the keys → on the console and ← on the panel, steps with zarumina-ctl over a
# session bus of its own, clicks and flicks the panel quickly
# (a click must move nothing, and the next key must reach the program), closes the panel
# with Alt+F4 and answers No, chooses a sound in the options window through
# its file dialog, drags the console and unfolds its preview, closes the console through
# its confirmation, and starts the program again to see the panel, the console and the
# keypad where they were left. Every wait is a bounded poll on a condition.
#
# Besides the match with panel-snapshot, which runs the program's own code, the test
# checks facts of its own: after each step the fare cells, read off the screen by their
# lit segments, show the demo route's fares for that stop (from demo/fares/1.csv), each
# step changes the panel, and a close answered No leaves the panel exactly as it was.
#
# Prints "PASS", or "FAIL: step N ..." with the folder that keeps the screenshots and
# logs; the last line is "1 passed, 0 failed" or "0 passed, 1 failed".
set -uo pipefail

if [[ $# -ne 1 ]]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
pixels="$here/pixels.py"

readonly screen_w=1280 screen_h=1024
readonly panel_title_prefix="ザルミナケーション - 型番:"
readonly console_title="集中操作盤"
readonly confirm_title="ザルミナの終了確認"

work=$(mktemp -d "${TMPDIR:-/tmp}/zarumina-e2e.XXXXXX")
shots="$work/screenshots"
mkdir -p "$shots" "$work/bin" "$work/demo" "$work/home" "$work/config" "$work/cache" "$work/run"
chmod 700 "$work/run"

step=0
keep=0
report_waits=1
xvfb_pid="" wm_pid="" app_pid="" bus_pid=""
started=$(date +%s%N)

# is_running, stop_process
source "$root/scripts/lib/processes.sh"

cleanup() {
  stop_process "$app_pid"
  stop_process "$wm_pid"
  stop_process "$xvfb_pid"
  stop_process "$bus_pid"
  if [[ $keep -eq 0 ]]; then rm -rf "$work"; fi
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM

screenshot() { import -silent -window root "$shots/$1.png" 2>>"$work/import.log"; }

fail() {
  echo "FAIL: step $step: $*"
  [[ -n $xvfb_pid ]] && screenshot failure
  if [[ -s $work/zarumina.log ]]; then
    echo "--- zarumina.log (last lines)"
    tail -n 10 "$work/zarumina.log"
  fi
  echo "screenshots and logs kept in $work (screenshots in $shots, logs *.log)"
  keep=1
  echo "0 passed, 1 failed"
  exit 1
}

begin() {
  step=$1
  local t=$((($(date +%s%N) - started) / 1000000))
  echo "step $step: $2 (at $((t / 1000)).$(printf '%03d' $((t % 1000))) s)"
}

# wait_for DESCRIPTION TIMEOUT_S COMMAND...: polls COMMAND until it succeeds; fails the
# step with DESCRIPTION and COMMAND's last output when TIMEOUT_S pass first.
wait_for() {
  local desc=$1 timeout=$2
  shift 2
  local begun=$(($(date +%s%N) / 1000000))
  local deadline=$((begun + timeout * 1000))
  while :; do
    if "$@" >"$work/poll.out" 2>&1; then
      local took=$(($(date +%s%N) / 1000000 - begun))
      [[ $report_waits -eq 1 ]] && echo "  ${desc%% (*}: $((took / 1000)).$(printf '%03d' $((took % 1000))) s"
      return 0
    fi
    if (($(date +%s%N) / 1000000 >= deadline)); then
      fail "$desc: not within ${timeout} s; last check said: $(tr '\n' ' ' <"$work/poll.out")"
    fi
    sleep 0.1
  done
}

# --- window queries --------------------------------------------------------------------

# Prints the id of the one visible window whose title is exactly $1.
window_titled() {
  local id found=""
  for id in $(xdotool search --onlyvisible --name "$1" 2>/dev/null); do
    if [[ $(xdotool getwindowname "$id" 2>/dev/null) == "$1" ]]; then
      found=$id
    fi
  done
  [[ -n $found ]] || { echo "no visible window titled '$1'"; return 1; }
  echo "$found"
}

# Prints "x y w h": the client area of window $1 in root coordinates.
client_geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
    /^  Width:/ {w = $2} /^  Height:/ {h = $2} END {print x, y, w, h}'
}

# Prints "left right top bottom": the window manager's frame around window $1.
frame_extents() {
  local e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ',')
  echo "${e:-0 0 0 0}"
}

# Succeeds when window $1's client area is at $2,$3 with size $4 x $5.
client_is() {
  local g
  g=$(client_geometry "$1")
  echo "client area at ${g% * *}, size $(echo "$g" | awk '{print $3 "x" $4}')"
  [[ $g == "$2 $3 $4 $5" ]]
}

# Succeeds when the console, framed, ends at the screen's bottom-right corner.
console_in_corner() {
  local x y w h l r t b
  read -r x y w h < <(client_geometry "$console")
  read -r l r t b < <(frame_extents "$console")
  echo "client ${w}x${h} at $x,$y, frame ($l,$r,$t,$b): frame from $((x - l)),$((y - t))" \
    "to $((x + w + r)),$((y + h + b))"
  [[ $w -eq 359 && $h -eq 173 && $((x + w + r)) -eq $screen_w && $((y + h + b)) -eq $screen_h ]]
}

# --- console controls ------------------------------------------------------------------

# Console layout in twips (15 twips = 1 pixel), as frmCtl places its controls.
tw() { echo $(($1 / 15)); }
readonly entry_frame_left=30 entry_frame_top=-60

# twips_centre X Y L T W H: the root coordinates of the centre of a rectangle at (L, T;
# W x H) twips from the pixel X, Y.
twips_centre() {
  echo $(($1 + $(tw "$3") + $(tw "$5") / 2)) $(($2 + $(tw "$4") + $(tw "$6") / 2))
}

# Prints the root coordinates of the centre of a control at (L, T; W x H) twips inside
# the console's client area, or inside the route-entry frames with "frame" first.
control_centre() {
  if [[ $1 == frame ]]; then
    shift
    twips_centre $((cx + $(tw $entry_frame_left))) $((cy + $(tw $entry_frame_top))) "$@"
  else
    twips_centre "$cx" "$cy" "$@"
  fi
}

# Moves the pointer to $1,$2 and waits until it is there. (xdotool's own --sync waits
# for a motion, which never comes when the pointer is there already.)
pointer_at() { [[ $(xdotool getmouselocation) == "x:$1 y:$2 "* ]]; }
move_to() {
  xdotool mousemove "$1" "$2"
  report_waits=0
  wait_for "the pointer reaches $1,$2" 5 pointer_at "$1" "$2"
  report_waits=1
}
click_at() {
  move_to "$1" "$2"
  xdotool click 1
}
click_control() { click_at $(control_centre "$@"); }

key_rect() { # twips of keypad key $1 (0..9, 10 "系統", 11 "区間")
  local lefts=(330 810 1290)
  case $1 in
    0) echo 330 1815 450 405 ;;
    10) echo 810 1815 450 390 ;;
    11) echo 1290 1815 450 390 ;;
    [7-9]) echo "${lefts[$(($1 - 7))]}" 570 450 390 ;;
    [4-6]) echo "${lefts[$(($1 - 4))]}" 975 450 390 ;;
    [1-3]) echo "${lefts[$(($1 - 1))]}" 1395 450 390 ;;
  esac
}
press_key() { click_control frame $(key_rect "$1"); }

# Succeeds when the keypad frame is in front: the face of key 7 (light grey) shows,
# not the black list frame. The sample avoids the key's rounded corner and its digit.
keypad_in_front() {
  local l t w h x y
  read -r l t w h < <(key_rect 7)
  x=$((cx + $(tw $entry_frame_left) + $(tw "$l") + 3))
  y=$((cy + $(tw $entry_frame_top) + $(tw "$t") + 3))
  screenshot entry-frame || return 1
  local m
  m=$(python3 "$pixels" mean "$shots/entry-frame.png" "$x" "$y" 6 6) || return 1
  echo "key 7 corner brightness $m"
  ((m > 128))
}

# --- panel checks ----------------------------------------------------------------------

panel_x=0 panel_y=0

# Succeeds when the panel on the screen equals expected image $1 (screenshot named $2).
panel_shows() {
  screenshot "$2" || return 1
  python3 "$pixels" panel "$shots/$2.png" "$panel_x" "$panel_y" "$1" "$shots/$2-diff.png"
}

snapshot() { # NAME ARGS...: the panel as panel-snapshot renders it, into $work/NAME.png
  local name=$1
  shift
  (cd "$work/demo" && env "${app_env[@]}" QT_QPA_PLATFORM=offscreen \
    "$work/bin/panel-snapshot" --fare-dir "$work/demo" --route 1 --section 1 "$@" \
    --png "$work/$name.png") >"$work/snapshot-$name.out" 2>>"$work/panel-snapshot.log" ||
    fail "panel-snapshot $* failed"
}

# --- facts of the test's own ----------------------------------------------------------
# Besides matching panel-snapshot (which runs the same code as the program), the panel
# must show what the demo data says, read from the screen by the segments that are lit,
# each stepping must change it, and a close answered No must leave it as it was.

readonly demo_fares_csv="$root/demo/fares/1.csv"

# Succeeds when the panel (at panel_x, panel_y) is the same on screenshots $1 and $2.
panel_same() {
  python3 "$pixels" same "$shots/$1.png" "$shots/$2.png" "$panel_x" "$panel_y" 582 292
}

# check_stop_shown SHOT STOP [PREVIOUS]: fails the step unless the fare cells on screenshot
# SHOT show the fares of stop STOP of the demo route, and, given PREVIOUS, unless the
# panel on SHOT differs from the panel on screenshot PREVIOUS.
check_stop_shown() {
  python3 "$pixels" fares "$shots/$1.png" "$panel_x" "$panel_y" "$demo_fares_csv" "$2" \
    >"$work/poll.out" 2>&1 || fail "the fare cells do not show stop $2: $(cat "$work/poll.out")"
  if [[ $# -ge 3 ]] && panel_same "$3" "$1" >/dev/null; then
    fail "the panel on $1.png is the same as on $3.png: the step changed nothing"
  fi
  echo "  the fare cells read the demo route's fares of stop $2${3:+, and the panel changed}"
}

# Succeeds when the panel now is exactly as on screenshot $1 (the new one is named $2).
panel_as_before() {
  screenshot "$2" || return 1
  panel_same "$1" "$2"
}

# The centre of the close button in the title bar of the console's frame: the rightmost
# small square window of the frame's title band.
close_button() {
  local win=$console parent rootwin
  rootwin=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while :; do
    parent=$(xwininfo -children -id "$win" | awk '/Parent window id:/ {print $4}')
    [[ $parent == "$rootwin" || -z $parent ]] && break
    win=$parent
  done
  local x y w h
  read -r x y w h < <(client_geometry "$console")
  xwininfo -tree -id "$win" | awk -v top="$y" '
    $0 ~ /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ +\+-?[0-9]+\+-?[0-9]+$/ {
      n = split($(NF - 1), g, /[x+]/); split($NF, a, /\+/)
      if (g[1] == g[2] && g[1] >= 8 && g[1] <= 30 && a[3] < top && a[2] > best) {
        best = a[2]; cxc = a[2] + int(g[1] / 2); cyc = a[3] + int(g[2] / 2)
      }
    }
    END { if (best) print cxc, cyc; else exit 1 }'
}

# Prints the centres of the confirmation's Yes and No buttons (window $1), in that order:
# the generic platform theme lays a Yes/No box out as "Yes No".
confirm_buttons() {
  local x y w h
  read -r x y w h < <(client_geometry "$1")
  screenshot confirm || return 1
  local found
  found=$(python3 "$pixels" buttons "$shots/confirm.png" "$x" "$y" "$w" "$h") || return 1
  [[ $(echo "$found" | wc -l) -eq 2 ]] || { echo "buttons: $found"; return 1; }
  echo "$found"
}

# close_and_answer BUTTON DESCRIPTION: clicks the console's close button (at $bx,$by),
# then answers the confirmation as answer_confirmation does.
close_and_answer() {
  click_at "$bx" "$by"
  answer_confirmation "$@"
}

# answer_confirmation BUTTON DESCRIPTION: waits for the confirmation (DESCRIPTION names
# that wait) and its buttons, and clicks button BUTTON of them: 0 Yes, 1 No.
answer_confirmation() {
  local dialog buttons
  wait_for "$2" 10 window_titled "$confirm_title"
  dialog=$(window_titled "$confirm_title")
  wait_for "the confirmation shows a Yes and a No button" 10 confirm_buttons "$dialog"
  mapfile -t buttons < <(confirm_buttons "$dialog")
  click_at ${buttons[$1]}
}

no_window_titled() { ! window_titled "$1" >/dev/null; }

# Window $1 is mapped and viewable (a closed window keeps its geometry, not its map).
is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# --- options window --------------------------------------------------------------------

readonly options_title="オプション"
readonly sound_dialog_title="サウンドの選択"
# The pages lie at (1455, 75) twips in the options window; the sound page's box 1
# ("リセット時のサウンド：") and its "..." button, as frmOption places them.
readonly page_left=1455 page_top=75
readonly sound_label1="240 660 2000 300" sound_box1="2280 660 4635 300" sound_pick1="7305 660 495 300"

# Prints the root coordinates of the centre of a control at (L, T; W x H) twips inside
# the options window's client area, or inside its pages with "page" first.
options_centre() {
  if [[ $1 == page ]]; then
    shift
    twips_centre $((ox_ + $(tw $page_left))) $((oy_ + $(tw $page_top))) "$@"
  else
    twips_centre "$ox_" "$oy_" "$@"
  fi
}

# Prints the number of dark pixels (text) inside a page rectangle (L T W H twips) of the
# options window, 4 pixels at each edge left out (a box's frame), on screenshot $5.
page_ink() {
  python3 "$pixels" dark "$shots/$5.png" $((ox_ + $(tw $page_left) + $(tw "$1") + 4)) \
    $((oy_ + $(tw $page_top) + $(tw "$2") + 4)) $(($(tw "$3") - 8)) $(($(tw "$4") - 8))
}

# Succeeds when the sound page is in front (the caption "リセット時のサウンド：" shows
# where page 0 has an empty box) and box 1 is empty.
sound_page_with_empty_box1() {
  local label box
  screenshot sound-page || return 1
  label=$(page_ink $sound_label1 sound-page) || return 1
  box=$(page_ink $sound_box1 sound-page) || return 1
  echo "$label dark pixels in the caption, $box in the box"
  ((label > 20 && box == 0))
}

# Succeeds when sound box 1 shows text.
sound_box1_filled() {
  local n
  screenshot sound-box || return 1
  n=$(page_ink $sound_box1 sound-box) || return 1
  echo "$n dark pixels in the box"
  ((n > 20))
}

app_exited() { ! is_running "$app_pid"; }

# --- the test --------------------------------------------------------------------------

# Starts a program of its own beside the first, on the settings $work/$1/$1.in4 with the
# panel's preferences $2 (printf's escapes), from the demo folder; its pid in own_pid.
start_own_program() {
  mkdir -p "$work/$1"
  printf "$2" >"$work/$1/$1-panel.ini"
  (cd "$work/demo" && exec env "${app_env[@]}" QT_QPA_PLATFORM=xcb "$work/bin/zarumina" \
    --settings "$work/$1/$1.in4") >>"$work/zarumina-$1.log" 2>&1 &
  own_pid=$!
}

# Prints the shown panel window of the program with pid $1.
panel_of() {
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$1" --name "^${panel_title_prefix}" 2>/dev/null); do
    echo "$id"
    return 0
  done
  echo "no panel of program $1 yet"
  return 1
}

# --- what the window manager offers ----------------------------------------------------

# Prints "x y" of every button at the right end of the title bar of window $1's frame (small
# square windows of the frame above the client area, right of its middle; the window's icon
# stands at the left end), from left to right.
title_buttons() {
  local win=$1 parent rootwin x y w h
  rootwin=$(xwininfo -root | awk '/Window id:/ {print $4}')
  while :; do
    parent=$(xwininfo -children -id "$win" | awk '/Parent window id:/ {print $4}')
    [[ $parent == "$rootwin" || -z $parent ]] && break
    win=$parent
  done
  read -r x y w h < <(client_geometry "$1")
  xwininfo -tree -id "$win" | awk -v top="$y" -v middle=$((x + w / 2)) '
    $0 ~ /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ +\+-?[0-9]+\+-?[0-9]+$/ {
      split($(NF - 1), g, /[x+]/); split($NF, a, /\+/)
      if (g[1] == g[2] && g[1] >= 8 && g[1] <= 30 && a[3] < top && a[2] > middle)
        print a[2] + int(g[1] / 2), a[3] + int(g[2] / 2)
    }' | sort -n -u
}

# Returns once the window manager has handled everything asked of it before: it answers a
# change of the number of desktops, which is changed and changed back.
wm_sync() {
  local n
  n=$(xprop -root _NET_NUMBER_OF_DESKTOPS | sed -n 's/.*= *//p')
  report_waits=0
  xdotool set_num_desktops $((n + 1))
  wait_for "the window manager answers" 5 sh -c "xprop -root _NET_NUMBER_OF_DESKTOPS | grep -q '= $((n + 1))\$'"
  xdotool set_num_desktops "$n"
  wait_for "the window manager answers" 5 sh -c "xprop -root _NET_NUMBER_OF_DESKTOPS | grep -q '= $n\$'"
  report_waits=1
}

# Fails the step unless window $1 (named $2) is offered neither minimise nor maximise: the
# window manager's allowed actions, the Motif hints' functions and the buttons it draws (one,
# close); a click where the minimise button would stand (openbox's default theme lays its
# buttons 16 pixels apart: minimise, maximise, close) leaves it shown.
check_no_minimise() {
  local actions motif functions buttons
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  echo "  $2: $actions"
  [[ $actions == *_NET_WM_ACTION_MOVE* ]] || fail "$2: no allowed actions read: $actions"
  [[ $actions != *MINIMIZE* && $actions != *MAXIMIZE* ]] ||
    fail "$2: the window manager offers minimise or maximise: $actions"
  motif=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= *//p' | tr -d ',')
  read -r _ functions _ <<<"$motif"
  (((functions & 1) == 0 && (functions & 0x18) == 0)) ||
    fail "$2: the Motif hints give minimise or maximise ($motif)"
  mapfile -t buttons < <(title_buttons "$1")
  [[ ${#buttons[@]} -eq 1 ]] ||
    fail "$2: the title bar has ${#buttons[@]} buttons (${buttons[*]}), not only close"
  local bx by
  read -r bx by <<<"${buttons[0]}"
  click_at $((bx - 32)) "$by"
  wm_sync
  is_viewable "$1" || fail "$2: a click where minimise would stand hid the window"
  [[ $(xprop -id "$1" WM_STATE) == *"window state: Normal"* ]] ||
    fail "$2: not in the normal state after the click: $(xprop -id "$1" WM_STATE)"
  echo "  $2: one title button, and a click where minimise would stand left it shown"
}

begin 1 "install what the test needs"
"$root/scripts/install-deps.sh" --e2e >"$work/install.log" 2>&1 || fail "scripts/install-deps.sh --e2e failed"
for tool in Xvfb openbox xdotool xwininfo xprop import convert python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing after the install"
done
snapshot_tool=""
for candidate in "$build/panel-snapshot" "$build/tools/panel-snapshot/panel-snapshot"; do
  [[ -x $candidate ]] && snapshot_tool=$candidate && break
done
[[ -x $build/zarumina ]] || fail "$build/zarumina is not built"
[[ -n $snapshot_tool ]] || fail "panel-snapshot is not built in $build"
[[ -f $build/demo/1.zfd ]] || fail "$build/demo/1.zfd (demo fare data) is not built"

begin 2 "start Xvfb ${screen_w}x${screen_h}, openbox and zarumina"
cp "$build/zarumina" "$work/bin/zarumina"
cp "$snapshot_tool" "$work/bin/panel-snapshot"
ctl_tool=""
for candidate in "$build/zarumina-ctl" "$build/tools/zarumina-ctl/zarumina-ctl"; do
  [[ -x $candidate ]] && ctl_tool=$candidate && break
done
[[ -n $ctl_tool ]] || fail "zarumina-ctl is not built in $build"
cp "$ctl_tool" "$work/bin/zarumina-ctl"
# The demo folder as the run script starts in it: fare files, broadcast files, sounds.
cp -r "$build/demo/." "$work/demo/"
# A clean environment: no user configuration, no desktop session's theme or scaling.
app_env=(-i "PATH=$PATH" "HOME=$work/home" "XDG_CONFIG_HOME=$work/config"
  "XDG_CACHE_HOME=$work/cache" "XDG_RUNTIME_DIR=$work/run" "LANG=C.UTF-8"
  "SDL_AUDIODRIVER=dummy")
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 "${screen_w}x${screen_h}x24" -dpi 96 -nolisten tcp -br \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for "Xvfb reports its display" 20 grep -q '[0-9]' "$work/display"
# A session bus of the test's own, where the program takes its name and zarumina-ctl finds
# it (never the user's, where another zarumina may run).
dbus-daemon --session --nofork --nosyslog --print-address=1 >"$work/bus" 2>"$work/bus.log" &
bus_pid=$!
wait_for "the session bus reports its address" 20 grep -q '^unix:' "$work/bus"
app_env+=("DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")")
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
app_env+=("DISPLAY=$DISPLAY")
env "${app_env[@]}" openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_for "openbox manages the screen" 20 xprop -root _NET_SUPPORTING_WM_CHECK
# The expected panels, rendered offscreen by the same code.
snapshot start
snapshot forward1 --forward 1
snapshot forward2 --forward 2
snapshot back1 --forward 2 --back 1
# The settings file of a program in $work/bin with no settings file beside it.
settings_file="$work/config/zarumina/zarumina.in4"
start_app() {
  (cd "$work/demo" && exec env "${app_env[@]}" QT_QPA_PLATFORM=xcb "$work/bin/zarumina") \
    >>"$work/zarumina.log" 2>&1 &
  app_pid=$!
}
[[ ! -e $settings_file ]] || fail "$settings_file exists before the first start"
start_app
echo "  display $DISPLAY, program pid $app_pid, folder $work"

begin 3 "find both windows by their titles and check where they are"
wait_for "the panel window appears" 20 window_titled "${panel_title_prefix}zarumina"
panel=$(window_titled "${panel_title_prefix}zarumina")
wait_for "the console window appears" 20 window_titled "$console_title"
console=$(window_titled "$console_title")
wait_for "the panel is at 0,0 with 582 x 292 pixels" 10 client_is "$panel" 0 0 582 292
[[ $(frame_extents "$panel") == "0 0 0 0" ]] ||
  fail "the panel has a window frame ($(frame_extents "$panel")); it must be borderless"
wait_for "the console's frame ends at the screen's bottom-right corner" 10 console_in_corner
read -r cx cy _ _ < <(client_geometry "$console")

begin 4 "enter route 1, section 1 on the keypad and press リセット"
if ! keypad_in_front >/dev/null; then
  # The list frame is in front: a double-click on its free surface sends it behind.
  move_to $((cx + $(tw $entry_frame_left) + 60)) $((cy + $(tw $entry_frame_top) + 90))
  xdotool click --repeat 2 --delay 80 1
  wait_for "the keypad comes to the front after a double-click on the list frame" 10 keypad_in_front
fi
press_key 10
press_key 1
press_key 11
press_key 1
screenshot entered
click_control frame 330 2250 1380 315 # "リセット" of the keypad frame

begin 5 "the panel after the lamp test equals panel-snapshot's image"
python3 "$pixels" corners "$work/start.png" >"$work/poll.out" ||
  fail "the panel's outline is not rounded: $(cat "$work/poll.out")"
wait_for "the panel shows the start stop of route 1 (diff in $shots/start-diff.png)" 20 \
  panel_shows "$work/start.png" start
check_stop_shown start 1

begin 6 "step with データ送り, データ送り, データ戻し and drag the panel"
click_control 2730 495 690 750 # "データ送り"
wait_for "the panel shows one stop on (diff in $shots/forward1-diff.png)" 10 \
  panel_shows "$work/forward1.png" forward1
check_stop_shown forward1 2 start
click_control 2730 495 690 750
wait_for "the panel shows two stops on (diff in $shots/forward2-diff.png)" 10 \
  panel_shows "$work/forward2.png" forward2
check_stop_shown forward2 3 forward1
click_control 2070 495 645 750 # "データ戻し"
wait_for "the panel shows one stop back (diff in $shots/back1-diff.png)" 10 \
  panel_shows "$work/back1.png" back1
check_stop_shown back1 2 forward2
# A press on the panel's own surface (left of the stop-name line, above the labels).
grab_x=30 grab_y=90
# The right button does not drag: the left drag below then ends 100 px from the start.
move_to $grab_x $grab_y
xdotool mousedown 3
move_to $((grab_x + 100)) $((grab_y + 100))
xdotool mouseup 3
move_to $grab_x $grab_y
xdotool mousedown 1
for i in $(seq 10 10 100); do
  move_to $((grab_x + i)) $((grab_y + i))
done
xdotool mouseup 1
wait_for "the panel moves by 100,100 with a left-button drag" 10 client_is "$panel" 100 100 582 292
panel_x=100 panel_y=100
wait_for "the moved panel shows the same stop (diff in $shots/moved-diff.png)" 10 \
  panel_shows "$work/back1.png" moved

begin 6b "step with the keys: → on the console, ← on the panel"
xdotool windowactivate --sync "$console" 2>>"$work/xdotool.log" ||
  fail "the window manager does not activate the console"
xdotool key Right
wait_for "the panel shows two stops on after → (diff in $shots/key-forward-diff.png)" 10 \
  panel_shows "$work/forward2.png" key-forward
xdotool windowactivate --sync "$panel" 2>>"$work/xdotool.log" ||
  fail "the window manager does not activate the panel"
xdotool key Left
wait_for "the panel shows one stop back after ← (diff in $shots/key-back-diff.png)" 10 \
  panel_shows "$work/back1.png" key-back

begin 6b2 "zarumina-ctl step and back, as a script or a key binding drives the program"
env "${app_env[@]}" "$work/bin/zarumina-ctl" step >"$work/ctl.log" 2>&1 ||
  fail "zarumina-ctl step failed: $(cat "$work/ctl.log")"
wait_for "the panel shows two stops on after zarumina-ctl step (diff in $shots/ctl-forward-diff.png)" \
  10 panel_shows "$work/forward2.png" ctl-forward
env "${app_env[@]}" "$work/bin/zarumina-ctl" status --json >"$work/ctl.log" 2>&1 ||
  fail "zarumina-ctl status failed: $(cat "$work/ctl.log")"
grep -q '"StopIndex":3' "$work/ctl.log" || fail "zarumina-ctl status says: $(cat "$work/ctl.log")"
env "${app_env[@]}" "$work/bin/zarumina-ctl" back >"$work/ctl.log" 2>&1 ||
  fail "zarumina-ctl back failed: $(cat "$work/ctl.log")"
wait_for "the panel shows one stop back after zarumina-ctl back (diff in $shots/ctl-back-diff.png)" \
  10 panel_shows "$work/back1.png" ctl-back

begin 6c "quick clicks on the panel's surface move nothing, a flick moves it; the keys stay the program's"
# Press and release come faster than a window manager takes a move request: a move asked
# for on the press would keep the window manager waiting for a release already past, and
# it would swallow the next key.
move_to $((panel_x + grab_x)) $((panel_y + grab_y))
xdotool click 1
xdotool key Right
wait_for "the panel shows two stops on after a click and → (diff in $shots/click-key-forward-diff.png)" \
  10 panel_shows "$work/forward2.png" click-key-forward
client_is "$panel" 100 100 582 292 >"$work/poll.out" ||
  fail "the click moved the panel: $(cat "$work/poll.out")"
xdotool click --repeat 3 --delay 30 1
xdotool key Left
wait_for "the panel shows one stop back after clicks and ← (diff in $shots/click-key-back-diff.png)" \
  10 panel_shows "$work/back1.png" click-key-back
client_is "$panel" 100 100 582 292 >"$work/poll.out" ||
  fail "the clicks moved the panel: $(cat "$work/poll.out")"
# A flick: press, one jump of 30 px and release at once. Whether or not the window manager
# took the move before the release, the panel ends 30 px on and the next key is the
# program's.
xdotool mousedown 1 mousemove_relative -- 30 0 mouseup 1
wait_for "a flick moves the panel by 30 px" 10 client_is "$panel" 130 100 582 292
panel_x=130
xdotool key Right
wait_for "the panel shows two stops on after a flick and → (diff in $shots/flick-key-forward-diff.png)" \
  10 panel_shows "$work/forward2.png" flick-key-forward
xdotool mousedown 1 mousemove_relative -- -30 0 mouseup 1
wait_for "a flick back moves the panel back" 10 client_is "$panel" 100 100 582 292
panel_x=100
xdotool key Left
wait_for "the panel shows one stop back after a flick and ← (diff in $shots/flick-key-back-diff.png)" \
  10 panel_shows "$work/back1.png" flick-key-back

begin 6d "the panel's zoom stays within the screen: 2x fits 1280x1024, 3x is refused, a kept 4x comes back at 2x"
prefs_file="$work/config/zarumina/zarumina-panel.ini"
xdotool windowactivate --sync "$panel" 2>>"$work/xdotool.log" ||
  fail "the window manager does not activate the panel"
xdotool key ctrl+equal
wait_for "Ctrl+= doubles the panel in place" 10 client_is "$panel" 100 100 1164 584
grep -qx 'zoom=2' "$prefs_file" || fail "the panel's preferences do not keep zoom 2: $(cat "$prefs_file" 2>&1)"
# 3x (1746 x 876) would not fit: the key is refused, so the next Ctrl+- goes back to 1x.
xdotool key ctrl+equal ctrl+minus
wait_for "Ctrl+= at 2x changes nothing, Ctrl+- then gives 1x" 10 client_is "$panel" 100 100 582 292
grep -qx 'zoom=1' "$prefs_file" || fail "the panel's preferences do not keep zoom 1: $(cat "$prefs_file" 2>&1)"
wait_for "the panel shows the same stop at 1x (diff in $shots/zoom-back-diff.png)" 10 \
  panel_shows "$work/back1.png" zoom-back
# A second program on a settings file of its own, whose preferences keep 4x from a larger
# screen: it starts beside the first, its panel at the largest size that fits, 2x.
start_own_program other '[panel]\nzoom=4\n'
other_pid=$own_pid
wait_for "the second program's panel appears" 20 panel_of "$other_pid"
other=$(panel_of "$other_pid")
wait_for "the second program's panel comes back at 2x, not the kept 4x" 10 client_is "$other" 0 0 1164 584
is_running "$app_pid" || fail "the first program ended when the second started"
# (Should the block fail before this, the end of Xvfb ends the second program too.)
stop_process "$other_pid"
wait_for "the first panel shows its stop again once the second is gone (diff in $shots/zoom-alone-diff.png)" \
  10 panel_shows "$work/back1.png" zoom-alone

begin 6d2 "a 36-cell panel kept at 2x starts inside the screen, drags, and draws its rows below"
# A program of its own whose preferences keep 36 cells and 2x: 1164 x 908 fits 1280 x 1024.
start_own_program cells '[panel]\ncells=36\nzoom=2\n'
cells_pid=$own_pid
wait_for "the 36-cell program's panel appears" 20 panel_of "$cells_pid"
big=$(panel_of "$cells_pid")
wait_for "the 36-cell panel comes at 2x, 1164 x 908, inside the screen" 10 client_is "$big" 0 0 1164 908
xdotool windowactivate --sync "$big" 2>>"$work/xdotool.log" || true
move_to 60 180
xdotool mousedown 1
for i in $(seq 10 10 50); do move_to $((60 + i)) $((180 + i)); done
xdotool mouseup 1
wait_for "the 36-cell panel moves by 50,50 with a left-button drag" 10 client_is "$big" 50 50 1164 908
# The built-in picture reaches the panel's new height: the black face left of the added
# rows (1x: x 10..50, y 275..435; at 2x from 50,50), not the window's grey.
import -silent -window root "$shots/cells36.png" 2>>"$work/import.log"
face_dark=$(python3 "$pixels" dark "$shots/cells36.png" 70 600 80 320)
[[ $face_dark -eq 25600 ]] ||
  fail "the 36-cell panel's face stops above its added rows ($face_dark dark pixels of 25600)"
stop_process "$cells_pid"

begin 6e "20 x (speech 送り, then 5 x →) on the demo settings: the panel shows one stop, the terminus at last"
# A program of its own on a copy of the demo settings, whose chime before each
# announcement plays to its end before the speech: the keys wait in the queue meanwhile
# and run in the yields of the steps before them, nested ever deeper while the chimes
# last. Whenever the fare cells show the terminus, the whole panel must be the terminus'.
mkdir -p "$work/speech"
# The demo settings with the windows placed clear of the first program's: the panel at
# 690,420, the console at 0,700 (in twips).
"$build/in4tool" dump "$work/demo/demo-settings.in4" |
  sed -e 's/^71,console left,.*/71,console left,0/' -e 's/^72,console top,.*/72,console top,10500/' \
    -e 's/^73,panel left,.*/73,panel left,10350/' -e 's/^74,panel top,.*/74,panel top,6300/' \
    >"$work/speech/speech.txt"
"$build/in4tool" build "$work/speech/speech.txt" "$work/speech/speech.in4" >>"$work/in4tool.log" 2>&1 ||
  fail "in4tool could not build the speech program's settings"
# With its sound modules beside it: the audio device (SDL's dummy driver) and the speech.
cp "$build/zarumina" "$build"/libzarumina-*.so "$work/speech/"
snapshot speech-start --settings "$work/speech/speech.in4"
snapshot speech-terminus --settings "$work/speech/speech.in4" --forward 24
(cd "$work/demo" && exec env "${app_env[@]}" QT_QPA_PLATFORM=xcb "$work/speech/zarumina" \
  --settings "$work/speech/speech.in4") >>"$work/zarumina-speech.log" 2>&1 &
speech_pid=$!
speech_window() { # TITLE: the window of the speech program with that title
  local id
  for id in $(xdotool search --all --onlyvisible --pid "$speech_pid" --name "^$1" 2>/dev/null); do
    echo "$id"
    return 0
  done
  echo "no window '$1' of the speech program yet"
  return 1
}
wait_for "the speech program's console appears" 20 speech_window "$console_title"
speech_console=$(speech_window "$console_title")
wait_for "the speech program's panel appears" 20 speech_window "$panel_title_prefix"
xdotool windowactivate --sync "$speech_console" 2>>"$work/xdotool.log" ||
  fail "the window manager does not activate the speech program's console"
read -r sx sy _ _ < <(client_geometry "$speech_console")
# The demo settings show the list frame: a double-click on it brings the keypad forward.
move_to $((sx + $(tw $entry_frame_left) + 60)) $((sy + $(tw $entry_frame_top) + 90))
xdotool click --repeat 2 --delay 80 1
xdotool key --delay 80 r 1 s 1 Return
speech_panel_shows() { # EXPECTED NAME: the speech program's panel (at 690,420) equals EXPECTED
  screenshot "$2" || return 1
  python3 "$pixels" panel "$shots/$2.png" 690 420 "$1" "$shots/$2-diff.png"
}
wait_for "the speech program's panel shows stop 1 (diff in $shots/speech-start-diff.png)" 20 \
  speech_panel_shows "$work/speech-start.png" speech-start
for i in $(seq 1 20); do
  xdotool key --delay 15 period Right Right Right Right Right
done
terminus_fares() {
  screenshot speech-fares || return 1
  python3 "$pixels" fares "$shots/speech-fares.png" 690 420 "$demo_fares_csv" 25
}
wait_for "the speech program's fare cells reach the terminus" 90 terminus_fares
python3 "$pixels" panel "$shots/speech-fares.png" 690 420 "$work/speech-terminus.png" \
  "$shots/speech-fares-diff.png" >"$work/poll.out" 2>&1 ||
  fail "the terminus' fares stand under another stop's name (diff in $shots/speech-fares-diff.png): $(cat "$work/poll.out")"
echo "  the panel was the terminus' whole when its fares showed"
# (Should the block fail before this, the end of Xvfb ends the speech program too.)
stop_process "$speech_pid"
wait_for "the first panel shows its stop again once the speech program is gone (diff in $shots/speech-alone-diff.png)" \
  10 panel_shows "$work/back1.png" speech-alone

begin 7 "Alt+F4 on the panel asks as the console's close does; No keeps both windows"
xdotool windowactivate --sync "$panel" 2>>"$work/xdotool.log" ||
  fail "the window manager does not activate the panel"
xdotool key alt+F4
wait_for "the confirmation '$confirm_title' opens for the panel" 10 window_titled "$confirm_title"
check_no_minimise "$(window_titled "$confirm_title")" "the confirmation"
answer_confirmation 1 "the confirmation is still open" # No
wait_for "the confirmation closes after No" 10 no_window_titled "$confirm_title"
wait_for "the panel is exactly as before the close request" 10 panel_as_before moved after-no
is_running "$app_pid" || fail "the program ended after No"
wait_for "the panel is still shown at its place" 10 client_is "$panel" 100 100 582 292
is_viewable "$panel" || fail "the panel is no longer shown after No"
is_viewable "$console" || fail "the console is no longer shown after No"

begin 8 "choose the keypad sound through the options window's file dialog"
click_control 3450 2250 840 300 # "設定..."
wait_for "the options window '$options_title' opens" 10 window_titled "$options_title"
options=$(window_titled "$options_title")
read -r ox_ oy_ _ _ < <(client_geometry "$options")
click_at $(options_centre 90 3420 1250 833) # page button "サウンド"
wait_for "the sound page comes to the front with box 1 empty" 10 sound_page_with_empty_box1
click_at $(options_centre page $sound_pick1)
wait_for "the file dialog '$sound_dialog_title' opens" 10 window_titled "$sound_dialog_title"
# It starts in the demo folder the program runs in: a path from there names the file.
xdotool type --delay 20 "sounds/click.wav"
xdotool key Return
wait_for "the file dialog closes after Return" 10 no_window_titled "$sound_dialog_title"
wait_for "box 1 shows the chosen file" 10 sound_box1_filled
click_at $(options_centre 7995 5145 1380 375) # "OK"
wait_for "the options window hides after OK" 10 no_window_titled "$options_title"

begin 9 "drag the console 300 px to the left by its title bar and unfold its preview"
read -r cx cy _ _ < <(client_geometry "$console")
read -r _ _ frame_top _ < <(frame_extents "$console")
((frame_top > 4)) || fail "the console has no title bar to drag ($(frame_extents "$console"))"
title_x=$((cx + 60)) title_y=$((cy - frame_top / 2))
move_to $title_x $title_y
xdotool mousedown 1
for i in $(seq 30 30 300); do
  move_to $((title_x - i)) $title_y
done
xdotool mouseup 1
wait_for "the console moves 300 px to the left" 10 client_is "$console" $((cx - 300)) "$cy" 359 173
cx=$((cx - 300))
click_control 4935 45 330 300 # ">>"
wait_for "the console widens to 600 px with its preview" 10 client_is "$console" "$cx" "$cy" 600 173

begin 10 "close the console: No keeps the program, Yes ends it with status 0 and saves"
read -r bx by < <(close_button) || fail "no close button found in the console's title bar"
screenshot before-close
close_and_answer 1 "the confirmation '$confirm_title' opens" # No
wait_for "the confirmation closes after No" 10 no_window_titled "$confirm_title"
wait_for "the panel is exactly as before the console's close request" 10 \
  panel_as_before before-close after-console-no
is_running "$app_pid" || fail "the program ended after No"
window_titled "$console_title" >/dev/null || fail "the console is gone after No"
close_and_answer 0 "the confirmation opens again" # Yes
wait_for "the program ends within 5 s of Yes" 5 app_exited
wait "$app_pid"
status=$?
app_pid=""
[[ $status -eq 0 ]] || fail "the program ended with status $status"
# Empty folders and sound boxes but box 1 (the sound chosen in step 8, as the dialog
# names it), today's date "yyyy/mm/dd" as the fixed print date: 366 bytes and the path.
[[ -f $settings_file ]] || fail "no settings file at $settings_file after Yes"
size=$(stat -c %s "$settings_file")
chosen="$work/demo/sounds/click.wav"
expected=$((366 + $(printf '%s' "$chosen" | wc -c)))
[[ $size -eq $expected ]] ||
  fail "the settings file has $size bytes, not $expected (366 and the chosen sound's path)"

begin 11 "start again: the panel, the console, its preview and the keypad are as they were left"
start_app
wait_for "the panel window appears again" 20 window_titled "${panel_title_prefix}zarumina"
panel=$(window_titled "${panel_title_prefix}zarumina")
wait_for "the console window appears again" 20 window_titled "$console_title"
console=$(window_titled "$console_title")
wait_for "the panel is back at 100,100" 10 client_is "$panel" 100 100 582 292
wait_for "the console is back where it was left, unfolded" 10 client_is "$console" "$cx" "$cy" 600 173
wait_for "the keypad is in front, as it was at the end" 10 keypad_in_front
screenshot restarted
read -r bx by < <(close_button) || fail "no close button found in the console's title bar"
close_and_answer 0 "the confirmation opens in the second run" # Yes
wait_for "the second run ends within 5 s of Yes" 5 app_exited
wait "$app_pid"
status=$?
app_pid=""
[[ $status -eq 0 ]] || fail "the second run ended with status $status"

# --- the console's lists and keys, and what the window manager offers -------------------
# A third run on settings of the test's own: the demo settings with the plugin that prints
# one of three companies, the digit lists in front, the preview unfolded.

begin 12 "a third run with the companies plugin and the digit lists: the console offers no minimise"
sed 's|"plugins/barcode.4SP"|"plugins/companies.4SP"|' "$root/demo/settings/zarumina.txt" \
  >"$work/lists.txt"
"$build/in4tool" build "$work/lists.txt" "$work/lists.in4" >>"$work/in4tool.log" 2>&1 ||
  fail "in4tool could not build the test's settings"
cp "$work/lists.in4" "$work/lists-snapshot.in4"
snapshot lists-start --settings "$work/lists-snapshot.in4"
snapshot lists-forward3 --settings "$work/lists-snapshot.in4" --forward 3
(cd "$work/demo" && exec env "${app_env[@]}" QT_QPA_PLATFORM=xcb "$work/bin/zarumina" \
  --settings "$work/lists.in4") >>"$work/zarumina.log" 2>&1 &
app_pid=$!
wait_for "the panel window appears in the third run" 20 window_titled "${panel_title_prefix}zarumina"
panel=$(window_titled "${panel_title_prefix}zarumina")
wait_for "the console window appears in the third run" 20 window_titled "$console_title"
console=$(window_titled "$console_title")
wait_for "the console is unfolded" 10 sh -c "xwininfo -id $console | grep -q 'Width: 600'"
panel_x=0 panel_y=0
read -r cx cy _ _ < <(client_geometry "$console")
check_no_minimise "$console" "the console"

begin 13 "the digit lists: the wheel and a scroll arrow choose the digit they show; リセット takes it"
# A route list shows the 13 pixels of its digit at its left (the next list covers the rest);
# a section list, 15 pixels wide, has its narrow scroll bar at the right, arrows at its ends.
move_to $((cx + $(tw $((entry_frame_left + 870))) + 6)) $((cy + $(tw $((entry_frame_top + 915))) + 10))
xdotool click 5 # the wheel down once on the last route list: 0 to 1
click_at $((cx + $(tw $((entry_frame_left + 1710))) + 12)) \
  $((cy + $(tw $((entry_frame_top + 915))) + 18)) # the down arrow of the last section list
click_control frame 105 1455 1845 315 # "リセット" of the lists
wait_for "the panel shows the start stop of route 1, section 1 (diff in $shots/lists-start-diff.png)" \
  20 panel_shows "$work/lists-start.png" lists-start

begin 14 "Enter in the open company list chooses a company and runs nothing else"
click_control 2730 495 690 750 # "データ送り"
click_control 2730 495 690 750
click_control 5430 2160 3000 300 # the company list opens
xdotool key Up Return
# Had Enter also pressed リセット, the lamp test would take the next click, and the panel
# would end one stop after the start.
click_control 2730 495 690 750
wait_for "the panel shows three stops on (diff in $shots/lists-forward3-diff.png)" 10 \
  panel_shows "$work/lists-forward3.png" lists-forward3

begin 15 "the modal options window offers no minimise; OK, then the run ends"
click_control 3450 2250 840 300 # "設定..."
wait_for "the options window '$options_title' opens" 10 window_titled "$options_title"
options=$(window_titled "$options_title")
check_no_minimise "$options" "the options window"
read -r ox_ oy_ _ _ < <(client_geometry "$options")
click_at $(options_centre 7995 5145 1380 375) # "OK"
wait_for "the options window hides after OK" 10 no_window_titled "$options_title"
read -r bx by < <(close_button) || fail "no close button found in the console's title bar"
close_and_answer 0 "the confirmation opens in the third run" # Yes
wait_for "the third run ends within 5 s of Yes" 5 app_exited
wait "$app_pid"
status=$?
app_pid=""
[[ $status -eq 0 ]] || fail "the third run ended with status $status"

begin 16 "a dock takes 24 px at the top and 40 at the bottom: a fresh start places both windows inside the rest at once"
# Prints the places "x y" of frame window $1 as the root window's events in xev log $2 tell
# them: first where it was mapped, then each place it was moved to after that.
frame_places() {
  awk -v frame="$1" '
    /^[A-Za-z]+ event,/ { type = $1; next }
    type == "ConfigureNotify" && index($0, "window " frame ", (") {
      match($0, /\(-?[0-9]+,-?[0-9]+\)/)
      p = substr($0, RSTART + 1, RLENGTH - 2); sub(",", " ", p)
      if (!mapped) last = p; else if (p != shown) { print p; shown = p }
    }
    type == "MapNotify" && index($0, "window " frame ",") && !mapped {
      mapped = 1; shown = last; print last
    }' "$2"
}
# Succeeds when frame $1 was mapped at $2 ("x y") and has not moved since.
mapped_at_once() {
  local places
  places=$(frame_places "$1" "$work/xev.log" | tr '\n' ';')
  echo "the console's frame was shown at: ${places:-nowhere yet}"
  [[ $places == "$2;" ]]
}
# The root window's events from before the dock and the start: where the window manager
# maps the console's frame, and every move after it. The dock's own window tells that xev
# is watching.
stdbuf -oL xev -root -event substructure >"$work/xev.log" 2>&1 &
xev_pid=$!
python3 "$here/dock.py" 24 40 >"$work/dock.out" 2>>"$work/dock.log" &
dock_pid=$!
wait_for "the dock shows its window" 10 grep -q 0x "$work/dock.out"
wait_for "openbox leaves 1280 x 960 from 0,24 free" 10 \
  sh -c "xprop -root _NET_WORKAREA | grep -q '= 0, 24, $screen_w, $((screen_h - 64))'"
wait_for "xev sees the dock's window" 5 grep -q "window $(cat "$work/dock.out")," "$work/xev.log"
(cd "$work/demo" && exec env "${app_env[@]}" QT_QPA_PLATFORM=xcb "$work/bin/zarumina" \
  --settings "$work/fresh.in4") >>"$work/zarumina.log" 2>&1 &
app_pid=$!
wait_for "the console of the fresh start appears" 20 window_titled "$console_title"
console=$(window_titled "$console_title")
read -r l r t b < <(frame_extents "$console")
corner="$((screen_w - r - 359 - l)) $((screen_h - 40 - b - 173 - t))"
frame=$(xwininfo -children -id "$console" | awk '/Parent window id:/ {print $4}')
wait_for "the console's frame is shown at once at the free area's corner $corner, no move after" \
  10 mapped_at_once "$frame" "$corner"
panel=$(window_titled "${panel_title_prefix}zarumina")
wait_for "the panel is at 0,24, under the dock's top strip" 10 client_is "$panel" 0 24 582 292
mapped_at_once "$frame" "$corner" >"$work/poll.out" || fail "$(cat "$work/poll.out")"
stop_process "$xev_pid"

begin 17 "a drag of the panel, released with the window manager: a motion without the button after it moves nothing"
move_to $grab_x $((24 + grab_y))
xdotool mousedown 1
for i in $(seq 10 10 60); do
  move_to $((grab_x + i)) $((24 + grab_y + i))
done
xdotool mouseup 1
wait_for "the panel moves by 60,60" 10 client_is "$panel" 60 84 582 292
move_to $((grab_x + 260)) $((24 + grab_y + 200))
move_to $((grab_x + 300)) $((24 + grab_y + 120))
client_is "$panel" 60 84 582 292 >"$work/poll.out" ||
  fail "a motion without the button moved the panel: $(cat "$work/poll.out")"
read -r cx cy _ _ < <(client_geometry "$console")
read -r bx by < <(close_button) || fail "no close button found in the console's title bar"
close_and_answer 0 "the confirmation opens in the fresh start" # Yes
wait_for "the fresh start ends within 5 s of Yes" 5 app_exited
wait "$app_pid"
app_pid=""
stop_process "$dock_pid"

elapsed=$((($(date +%s%N) - started) / 1000000))
echo "PASS ($((elapsed / 1000)).$(printf '%03d' $((elapsed % 1000))) s)"
echo "1 passed, 0 failed"
