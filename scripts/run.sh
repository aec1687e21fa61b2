#!/usr/bin/env bash
# Runs a job of your own and keeps its output file:
#
#     bash scripts/run.sh INPUT [OUTPUT]
#
# Builds Kelvane when needed (saying so, with the build's progress on
# standard error), runs INPUT in the current folder (files the job
# writes, such as orbital or Molden files, land there too), prints the output
# and keeps it in OUTPUT, by default the input's name with ".out" in place of
# its extension, in the current folder. A plain library name
# ("basis=cc-pvdz.bas") is looked up in the folder named by the environment
# variable "basis", else in the current folder, else in the shipped basis/
# and data/ folders (there also by the usual names, "basis=cc-pVDZ"). Theory
# SCRIPT jobs use the Morse test program as their outside energy program
# unless the environment variable "energy" names another one.
set -euo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: bash scripts/run.sh INPUT [OUTPUT]" >&2
  exit 1
fi
input=$1
if [ ! -f "$input" ]; then
  echo "run.sh: input file '$input' not found" >&2
  exit 1
fi
name=$(basename "$input")
output=${2:-${name%.*}.out}
if [ "$(realpath -m "$output")" = "$(realpath "$input")" ]; then
  echo "run.sh: the output file '$output' is the input file" >&2
  exit 1
fi
mkdir -p "$(dirname "$output")"
top=$(cd "$(dirname "$0")/.." && pwd)
# The build's progress goes to standard error, so that standard output holds
# the job's output alone.
(
  cd "$top"
  bash scripts/deps.sh
  if [ ! -x build/kelvane ]; then
    echo "Building Kelvane in $top/build before the first run: about 16 minutes of processor time (AMD EPYC Zen 3), about 8 minutes on 2 free cores; the build's progress follows" >&2
  fi
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc)" --target kelvane kelvane_morse_energy >&2
)
export energy="${energy:-$top/build/tests/kelvane_morse_energy}"
# The program writes to its standard output unless "output" names a file.
status=0
env -u output "$top/build/kelvane" "$input" | tee "$output" || status=$?
echo "output kept in $(realpath "$output")"
exit "$status"
