#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release
cmake --build --preset release
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Built build/release/tesselmo, but there is no display to show it on (DISPLAY is not set)." >&2
  echo "Run it from a desktop session, or under a virtual one: xvfb-run build/release/tesselmo" >&2
  exit 1
fi
exec build/release/tesselmo "$@"
