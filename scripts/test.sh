#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the ordinary
# build, the same suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the
# core and its tests built alone without Qt, the same under ThreadSanitizer, a short run
# of every fuzzer, the Windows build (program, core and GUI tests, against a Qt for Windows
# that scripts/windows-qt.sh makes once and caches) with its tests under Wine, and then the Debian
# package, which is built, checked, installed, started and removed again (see
# scripts/package-test.sh).
#
#   scripts/test.sh              every leg, in that order
#   scripts/test.sh windows      only the named legs (release, asan, core, tsan, fuzz, windows, package)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

legs=("$@")
if [ ${#legs[@]} -eq 0 ]; then legs=(release asan core tsan fuzz windows package); fi

for preset in "${legs[@]}"; do
  echo "== $preset =="
  if [ "$preset" = package ]; then
    scripts/package-test.sh
    continue
  fi
  if [ "$preset" = windows ]; then
    # The Qt for Windows: built once into the cache on a new machine (minutes), then reused.
    TESSELMO_WINDOWS_QT=$(scripts/windows-qt.sh)
    export TESSELMO_WINDOWS_QT
  fi
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  if [ "$preset" = windows ]; then
    # A fresh Wine prefix for every run, so that nothing from an earlier run counts.
    rm -rf build/windows/wineprefix build/windows/wineprefix.lock
  fi
  ctest --preset "$preset"
done
