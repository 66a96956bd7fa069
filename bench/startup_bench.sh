#!/usr/bin/env bash
# Start-up benchmark: time from starting the program to its window being
# mapped under Xvfb, against a minimal Qt Widgets window, in one run.
# Usage: bench/startup_bench.sh [build dir, default build/test]
build=${1:-build/test}
source "$(dirname "$0")/../tests/xvfb/xvfb_session.sh"
start_display
"$build/bench/startup_bench" --benchmark_counters_tabular=true
