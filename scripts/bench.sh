#!/usr/bin/env bash
# Builds the benchmarks optimised and runs each of them; arguments go to every program.
# With --smoke it runs every benchmark of the test build once, as briefly as each
# allows, so that none can rot unnoticed; the figures of such a run mean nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--smoke" ]; then
  shift
  build=build/test
  cmake --build "$build"
  set -- --benchmark_min_time=0 "$@"
else
  build=build/bench
  bash scripts/install-deps.sh
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZADARIV_BUILD_TESTS=OFF -DZADARIV_BUILD_BENCH=ON >/dev/null
  cmake --build "$build"
fi
# The folder also holds each program's *_autogen folder.
for program in "$build"/bench/bench_*; do
  [ -f "$program" ] && [ -x "$program" ] || continue
  echo "== $(basename "$program")"
  QT_QPA_PLATFORM=offscreen "$program" "$@"
done
