#!/usr/bin/env bash
# Builds the benchmarks optimised and runs each of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZADARIV_BUILD_TESTS=OFF -DZADARIV_BUILD_BENCH=ON >/dev/null
cmake --build build/bench
for program in build/bench/bench/bench_*; do
  [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  QT_QPA_PLATFORM=offscreen "$program" "$@"
done
