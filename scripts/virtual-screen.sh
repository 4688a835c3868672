#!/usr/bin/env bash
# Runs a command on a virtual X screen of its own and ends the screen with it.
#
#   scripts/virtual-screen.sh [-s "SERVER ARGUMENTS"] COMMAND...
#
# The X server picks the display itself, among those no other server holds, and says which
# it took. Picking a number first and starting the server on it after, as `xvfb-run -a`
# does, lets two runs that start together, or a server left running where its lock file
# cannot be seen, end up on the same display, and one run then talks to the other's server.
set -euo pipefail

server_args="-screen 0 1280x1024x24"
if [ "${1:-}" = "-s" ]; then
  server_args=$2
  shift 2
fi
if [ $# -eq 0 ]; then
  echo "usage: scripts/virtual-screen.sh [-s \"SERVER ARGUMENTS\"] COMMAND..." >&2
  exit 2
fi
if ! command -v Xvfb >/dev/null; then
  echo "scripts/virtual-screen.sh: no Xvfb (package xvfb)" >&2
  exit 2
fi

work=$(mktemp -d)
server=
end_screen() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap end_screen EXIT

mkfifo "$work/display"
# shellcheck disable=SC2086  # the server arguments are words, as for xvfb-run -s
Xvfb -displayfd 3 -nolisten tcp $server_args 3>"$work/display" 2>"$work/server.log" &
server=$!
if ! read -r -t 60 number <"$work/display" || ! [[ $number =~ ^[0-9]+$ ]]; then
  echo "scripts/virtual-screen.sh: the X server did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi

export DISPLAY=:$number
unset XAUTHORITY
status=0
"$@" || status=$?
exit "$status"
