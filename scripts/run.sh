#!/usr/bin/env bash
# Installs what is missing for the program alone, builds the program and its language files
# (no tests, no benchmarks) and starts it; scripts/test.sh installs and builds the rest.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== Installing and building only what running the program needs (scripts/test.sh does the rest)"
scripts/setup.sh run
cmake --workflow --preset program
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Built build/program/tesselmo, but there is no display to show it on (DISPLAY is not set)." >&2
  echo "Run it from a desktop session, or under a virtual one: scripts/virtual-screen.sh build/program/tesselmo" >&2
  exit 1
fi
exec build/program/tesselmo "$@"
