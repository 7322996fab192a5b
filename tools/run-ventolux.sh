#!/usr/bin/env bash
# Installs what is needed, builds and starts Ventolux.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVENTOLUX_TESTS=OFF -DVENTOLUX_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target ventolux
# From its own folder, where "ReadMe..." finds readme.htm.
cd build/client
exec ./ventolux
