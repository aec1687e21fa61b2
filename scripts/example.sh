#!/usr/bin/env bash
# Builds Kelvane (when needed) and runs the example job given as argument
# (default examples/script_morse.inp, a path from the top of the source
# tree), printing its output and keeping it in results/NAME.out in the
# current folder. Theory SCRIPT examples use the Morse test program as their
# outside energy program unless the environment variable "energy" names
# another one. The job runs in a temporary folder; a plain library name (a
# basis set, "basis=sto-3g.bas", or a model set, "basis=mm0-sto3g.dat") is
# found in the shipped basis/ and data/ folders unless the environment
# variable "basis" names another folder that holds it. The first run builds
# the program and says so (see scripts/run.sh).
set -euo pipefail
here=$PWD
top=$(cd "$(dirname "$0")/.." && pwd)
input=$(cd "$top" && realpath "${1:-examples/script_morse.inp}")
name=$(basename "$input")
output="$here/results/${name%.*}.out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && bash "$top/scripts/run.sh" "$input" "$output")
