#!/usr/bin/env bash
# Builds Kelvane (when needed) and runs the example job given as argument
# (default examples/script_morse.inp), printing its output. Theory SCRIPT
# examples use the Morse test program as their outside energy program unless
# the environment variable "energy" names another one. The job runs in a
# temporary folder; a plain basis-library name ("basis=sto-3g.bas") is found
# in the shipped basis/ folder unless the environment variable "basis" names
# another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target kelvane kelvane_morse_energy >/dev/null
export energy="${energy:-$PWD/build/tests/kelvane_morse_energy}"
export basis="${basis:-$PWD/basis}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input=$(realpath "${1:-examples/script_morse.inp}")
top=$PWD
(cd "$work" && "$top/build/kelvane" "$input")
