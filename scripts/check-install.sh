#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks it as the desktop and a user see it:
# the menu entry and the AppStream description pass their validators, every manual page
# renders without a warning, every installed executable has a page and answers --version
# with the project's version (the program too, without a display), the menu entry starts
# the program in the installed demo folder, and the installed panel-snapshot shows a demo
# route from that folder, and the program finds its sound modules where its RUNPATH
# points.
#
#   scripts/check-install.sh BUILD_DIR
#
# Prints one line per failed check; ends with 0 when every check passed, else 1.
set -uo pipefail
if [[ $# -ne 1 ]]; then
  echo "usage: $0 BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd) || exit 2
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mktemp -d "${TMPDIR:-/tmp}/zarumina-install.XXXXXX")
status=0
fail() {
  echo "install check: $*"
  status=1
}

# What a run from the build folder leaves in its demo folder (the panel's preferences,
# a settings file) is no part of the demo: such files are planted for the install, which
# must leave them out, and removed again.
planted=()
for name in zarumina-panel.ini "run-state-$$.in4"; do
  if [[ -d $build/demo && ! -e $build/demo/$name ]]; then
    echo "left by a run" >"$build/demo/$name" && planted+=("$build/demo/$name")
  fi
done
trap 'rm -rf "$prefix"; rm -f "${planted[@]}"' EXIT

if ! cmake --install "$build" --prefix "$prefix" >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  rm -f "$prefix.log"
  echo "install check: cmake --install failed"
  exit 1
fi
rm -f "$prefix.log"

version=$(sed -n 's/^project(zarumina VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
demo="$prefix/share/zarumina/demo"

# The installed demo holds exactly the files the build steps wrote (demo-files.txt).
if [[ -f $build/demo-files.txt ]]; then
  installed=$(cd "$demo" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
  made=$(LC_ALL=C sort "$build/demo-files.txt")
  extra=$(LC_ALL=C comm -23 <(echo "$installed") <(echo "$made"))
  missing=$(LC_ALL=C comm -13 <(echo "$installed") <(echo "$made"))
  [[ -z $extra ]] || fail "the installed demo holds files no build step wrote:" $extra
  [[ -z $missing ]] || fail "the installed demo lacks files the build wrote:" $missing
else
  fail "the build lists no demo files ($build/demo-files.txt)"
fi

# The menu entry.
entries=("$prefix"/share/applications/*.desktop)
[[ -f ${entries[0]} ]] || fail "no desktop entry in share/applications"
for entry in "${entries[@]}"; do
  [[ -f $entry ]] || continue
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
  id=$(basename "$entry" .desktop)
  exec_line=$(sed -n 's/^Exec=//p' "$entry")
  path_line=$(sed -n 's/^Path=//p' "$entry")
  icon=$(sed -n 's/^Icon=//p' "$entry")
  [[ -x ${exec_line%% *} ]] || fail "$id: Exec '$exec_line' is not the installed program"
  [[ $path_line == "$demo" && -f $path_line/1.zfd ]] ||
    fail "$id: Path '$path_line' is not the installed demo folder"
  for size in 48x48 128x128 256x256; do
    [[ -f $prefix/share/icons/hicolor/$size/apps/$icon.png ]] || fail "$id: no $size icon"
  done
  [[ -f $prefix/share/icons/hicolor/scalable/apps/$icon.svg ]] || fail "$id: no scalable icon"
  [[ -f $prefix/share/metainfo/$id.metainfo.xml ]] || fail "$id: no AppStream description"
done

# The AppStream description.
for meta in "$prefix"/share/metainfo/*.xml; do
  [[ -f $meta ]] || continue
  appstreamcli validate --no-net "$meta" >/dev/null ||
    { appstreamcli validate --no-net "$meta"; fail "appstreamcli refuses $meta"; }
done

# The interface the program serves on the session bus, for those who call it.
interface_file="$prefix/share/dbus-1/interfaces/io.github.zarumina.Zarumina1.xml"
if [[ ! -f $interface_file ]]; then
  fail "no D-Bus interface file $interface_file"
elif ! grep -q '<interface name="io.github.zarumina.Zarumina1">' "$interface_file"; then
  fail "$interface_file does not describe io.github.zarumina.Zarumina1"
fi

# The manual pages.
for page in "$prefix"/share/man/man1/*.1; do
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$prefix/man.err")
  if [[ $? -ne 0 || -s $prefix/man.err || -z $out ]]; then
    cat "$prefix/man.err"
    fail "the manual page $(basename "$page") does not render cleanly"
  fi
done
rm -f "$prefix/man.err"

# Every executable: a manual page and the one version, without a display.
for program in "$prefix"/bin/*; do
  name=$(basename "$program")
  [[ -f $prefix/share/man/man1/$name.1 ]] || fail "$name has no manual page (docs/man/$name.1)"
  answer=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" --version 2>/dev/null)
  [[ $answer == "$name $version" ]] || fail "$name --version answers '$answer'"
done

# The sound modules the program loads at their first use, where the installed program's
# RUNPATH leads the dynamic loader.
runpath=$(readelf -d "$prefix/bin/zarumina" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
IFS=: read -ra module_dirs <<<"$runpath"
for module in audio speech kana; do
  found=""
  for dir in "${module_dirs[@]}"; do
    dir=${dir//\$ORIGIN/$prefix/bin}
    [[ $dir == "$prefix"/* && -f $dir/libzarumina-$module.so ]] && found=$dir
  done
  [[ -n $found ]] ||
    fail "libzarumina-$module.so is not where the installed program looks (RUNPATH '$runpath')"
done

# The installed panel-snapshot on the installed demo, as the menu entry starts the program
# there: route 1 with the demo settings shows the demo's first stop.
if shown=$(cd "$demo" && QT_QPA_PLATFORM=offscreen "$prefix/bin/panel-snapshot" \
  --settings demo-settings.in4 --route 1 2>&1); then
  grep -q $'^stop\t.' <<<"$shown" || fail "panel-snapshot on the installed demo shows no stop"
else
  echo "$shown"
  fail "panel-snapshot on the installed demo failed"
fi

# The installed program's first start from the menu entry (its Exec in its Path) for a
# user without settings: the user's settings file is made from the demo settings, with
# the demo's fare folder and sounds inside the installed demo folder. The program is
# ended once the file is there (a bounded poll).
user="$prefix/user"
mkdir -p "$user/config" "$user/run"
chmod 700 "$user/run"
entry="$prefix/share/applications/$(basename "${entries[0]}")"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
path_line=$(sed -n 's/^Path=//p' "$entry")
(cd "$path_line" && HOME="$user" XDG_CONFIG_HOME="$user/config" XDG_RUNTIME_DIR="$user/run" \
  QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy exec $exec_line) >"$user/log" 2>&1 &
app=$!
settings="$user/config/zarumina/zarumina.in4"
for ((i = 0; i < 100; i++)); do
  [[ -s $settings ]] && break
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
kill "$app" 2>/dev/null
wait "$app" 2>/dev/null
if [[ -s $settings ]]; then
  fields=$("$prefix/bin/in4tool" dump "$settings" 2>&1)
  grep -qxF "1,fare data folder,\"$demo\"" <<<"$fields" ||
    fail "the first start's settings do not name the installed demo folder"
  grep -qxF "42,key sound,\"$demo/sounds/click.wav\"" <<<"$fields" ||
    fail "the first start's settings do not name the installed demo sounds"
else
  cat "$user/log"
  fail "the installed program's first start made no settings file at $settings"
fi

exit "$status"
