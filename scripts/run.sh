#!/usr/bin/env bash
# Builds zadariv and starts it; arguments go to the program (a data root folder, -r).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZADARIV_BUILD_TESTS=OFF >/dev/null
cmake --build build/release --target zadariv
exec build/release/src/app/zadariv "$@"
