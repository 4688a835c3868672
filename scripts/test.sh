#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the ordinary
# build, the same suite again under AddressSanitizer and UndefinedBehaviorSanitizer, the
# core and its tests built alone without Qt, the same again under ThreadSanitizer, and a
# short run of every fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

for preset in release asan core tsan fuzz; do
  echo "== $preset =="
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  ctest --preset "$preset"
done
