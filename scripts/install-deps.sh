#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running zarumina need.
# Only what is missing is installed; sudo is used when not running as root.
#   scripts/install-deps.sh --run      building and running the program and its tools
#   scripts/install-deps.sh            also the tests, benchmarks and the install check
#   scripts/install-deps.sh --e2e      also what the desktop end-to-end test needs
set -euo pipefail

# Building and running.
packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config python3
  # libraries
  qt6-base-dev libgl-dev
  # the web console and the live panel page (a local WebSocket)
  qt6-websockets-dev
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev fluid-soundfont-gm
  libespeak-ng-dev espeak-ng-data libmecab-dev mecab mecab-ipadic-utf8
  libtomlplusplus-dev libzip-dev libzint-dev
  # panel-snapshot's fast writer of the frames of a clip
  libpng-dev
  # the drive mode's positions from the GPS daemon (the daemon itself is the user's
  # choice: only its client library is needed to build and run)
  libgps-dev
  # X's own library: window moves by the window manager (also the measuring scripts'
  # window watcher in bench/)
  libxcb1-dev
  # Qt's own buttons and dialogs in Japanese
  qt6-translations-l10n
  # fonts (the font configuration library is read ahead while the program starts)
  fontconfig libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
)
mode=${1:-}
if [[ "$mode" != "--run" ]]; then
  packages+=(
    # formatting, fuzzing (clang's libFuzzer and sanitizer runtimes)
    clang clang-format libclang-rt-14-dev
    # test and benchmark libraries; bar codes read back by a real decoder
    libgtest-dev libgmock-dev libbenchmark-dev libzbar-dev zbar-tools
    # the install check: menu entry, AppStream description, manual pages
    desktop-file-utils appstream man-db
    # the drive test that replays an NMEA log through a real gpsd (gpsfake)
    gpsd gpsd-clients
    # panel-snapshot's GIF and video, checked against the frames; the measuring scripts'
    # clicks through X's test extension
    ffmpeg libxcb-xtest0-dev
    # the web console and the live panel page in a real browser, headless
    chromium chromium-driver python3-selenium
    # the session bus the remote's tests start of their own
    dbus-daemon
  )
fi
if [[ "$mode" == "--e2e" ]]; then
  packages+=(xvfb openbox xdotool imagemagick x11-utils)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
echo "Installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
