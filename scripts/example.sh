#!/usr/bin/env bash
# Builds Kelvane (when needed) and runs the example job given as argument
# (default examples/script_morse.inp), printing its output. Theory SCRIPT
# examples use the Morse test program as their outside energy program unless
# the environment variable "energy" names another one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target kelvane kelvane_morse_energy >/dev/null
export energy="${energy:-$PWD/build/tests/kelvane_morse_energy}"
work=$(mktemp -d)
input=$(realpath "${1:-examples/script_morse.inp}")
top=$PWD
(cd "$work" && "$top/build/kelvane" "$input")
rm -rf "$work"
