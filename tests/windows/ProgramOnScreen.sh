#!/usr/bin/env bash
# The Windows program once as a user meets it: on a virtual X screen (run this under
# scripts/virtual-screen.sh), in Wine, with Qt's Windows platform plugin. It must start and show its main
# window, Preview must fill the list (the list's text is read back through the clipboard,
# which Wine shares with X), and it must close cleanly when its window is closed with
# Alt+F4. The screen is photographed with the list filled.
#
#   ProgramOnScreen.sh WINE_RUN PREFIX PROGRAM PHOTO
set -euo pipefail
wine_run=$1 prefix=$2 program=$3 photo=$4

fail() {
  echo "ProgramOnScreen: $*" >&2
  [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
  exit 1
}

export TESSELMO_WINE_DISPLAY=1 QT_QPA_PLATFORM=windows
"$wine_run" "$prefix" "$program" &
pid=$!

# Wine's first start in a fresh prefix takes a while.
window=
for _ in $(seq 1 240); do
  window=$(xdotool search --onlyvisible --name '^Tesselmo$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before it showed its window"
  sleep 0.5
done
[ -n "$window" ] || fail "no main window within two minutes"
sleep 2
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"

# Positions inside the window, from its layout: below the menu bar, the Preview button
# (top right of the Folder Name group) and the list (Preview group).
menu=22
xdotool mousemove --window "$window" 379 $((70 + menu)) click 1
sleep 1
xdotool mousemove --window "$window" 220 $((212 + menu)) click 1
xdotool key --window "$window" ctrl+a ctrl+c
sleep 1
listed=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r' || true)
expected=$(seq -w 1 10) # Pad Zeros is on at start
import -window root "$photo"
[ "$listed" = "$expected" ] || fail "the list after Preview holds '$listed', not the numbers 01 to 10"

xdotool key --window "$window" alt+F4
for _ in $(seq 1 60); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end within half a minute of Alt+F4"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "ProgramOnScreen: started, Preview filled the list, closed cleanly (photo: $photo)"
