#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine: wine-run.sh PREFIX PROGRAM [ARGS...]
# PREFIX is a throwaway Wine prefix (inside the build tree); it is made on first use, once,
# even when several tests start at the same moment. Wine's own diagnostics stay quiet, and
# the program's exit status is this script's.
set -euo pipefail
prefix=$1
shift

wine=$(command -v wine64 || true)
if [ -z "$wine" ] && [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; fi
if [ -z "$wine" ]; then wine=$(command -v wine || true); fi
if [ -z "$wine" ]; then
  echo "wine-run.sh: no wine64 found (install the wine64 package)" >&2
  exit 2
fi

export WINEPREFIX=$prefix
export WINEDEBUG=-all
# No offers to install Mono or Gecko, and no windows: these programs are console programs.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
unset DISPLAY WAYLAND_DISPLAY

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
  fi
) 9>"$prefix.lock"

exec "$wine" "$@"
