#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine: wine-run.sh PREFIX PROGRAM [ARGS...]
# PREFIX is a throwaway Wine prefix (inside the build tree); it is made on first use, once,
# even when several tests start at the same moment. Wine's own diagnostics stay quiet, and
# the program's exit status is this script's.
#
# TESSELMO_WINE_DLL_PATH, a colon-separated list of host folders, is where the program's DLLs
# are looked up (Wine's WINEPATH). The program gets no display unless TESSELMO_WINE_DISPLAY=1.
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
# No offers to install Mono or Gecko, and no menu entries or file associations.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
wine_path=()
IFS=: read -r -a dirs <<<"${TESSELMO_WINE_DLL_PATH:-}"
for dir in "${dirs[@]}"; do
  [ -n "$dir" ] && wine_path+=("Z:${dir//\//\\}")
done
if [ ${#wine_path[@]} -gt 0 ]; then
  WINEPATH=$(IFS=';' && echo "${wine_path[*]}")
  export WINEPATH
fi
# Wine keeps QT_* variables of the host from Windows programs (they are meant for Qt on the
# host) and hands on WINEQT_* under the QT_* name instead.
while IFS= read -r name; do
  export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
if [ "${TESSELMO_WINE_DISPLAY:-0}" != 1 ]; then
  unset DISPLAY WAYLAND_DISPLAY
fi

# The prefix is made under a lock, and a mark of our own says when it is done: Wine writes
# its registry files only later, and a second wineboot in a prefix whose programs are
# running waits for them to end, which made tests that started together wait for each other.
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/.tesselmo-prefix-made" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
    touch "$prefix/.tesselmo-prefix-made"
  fi
) 9>"$prefix.lock"

# Wine's own service processes (services.exe, rpcss.exe, explorer.exe and the like) are started
# by whichever program of the prefix needs them first and inherit its standard output. They
# live until the last program of the prefix has ended, so a caller reading that output through
# a pipe, as ctest does, would wait for every other test that shares the prefix, or for ever
# when one of them hangs. The program therefore writes into a file that is copied out as it
# grows, and this script ends when the program does.
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$out"' EXIT
"$wine" "$@" >"$out" 2>&1 </dev/null &
program=$!
trap 'kill "$program" 2>/dev/null; exit 143' TERM INT HUP
tail -n +1 -s 0.2 -f --pid="$program" "$out" &
copier=$!
status=0
wait "$program" || status=$?
wait "$copier" || true
exit "$status"
