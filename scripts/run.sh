#!/usr/bin/env bash
# Builds Quorvel and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DQUORVEL_BENCHMARKS=OFF >/dev/null
cmake --build build/release --target quorvel
exec build/release/src/app/quorvel "$@"
