#!/usr/bin/env bash
# Builds the Debian package build/package/zadariv_<version>_<arch>.deb, installable
# with `sudo apt install ./build/package/zadariv_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DZADARIV_BUILD_TESTS=OFF >/dev/null
cmake --build build/package
(cd build/package && cpack -G DEB)
ls build/package/zadariv_*.deb
