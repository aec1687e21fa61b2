#!/usr/bin/env bash
# Builds Kelvane (when needed) and runs the example job given as argument
# (default examples/mpitest.inp), printing its output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target kelvane >/dev/null
./build/kelvane "${1:-examples/mpitest.inp}"
