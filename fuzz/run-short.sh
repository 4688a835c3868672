#!/usr/bin/env bash
# Runs one fuzzer for a few seconds from its seed corpus. New inputs it finds go to a
# folder in the build tree, so the committed corpus only changes by hand.
set -euo pipefail
fuzzer=$1 seeds=$2 found=$3 seconds=${4:-4}
mkdir -p "$found"
exec "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$found/" "$found" "$seeds"
