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

mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ]; then
    "$wine" wineboot --init >/dev/null 2>&1
  fi
) 9>"$prefix.lock"

exec "$wine" "$@"
