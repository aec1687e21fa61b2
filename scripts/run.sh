#!/usr/bin/env bash
# Runs a job of your own and keeps its output file:
#
#     bash scripts/run.sh INPUT [OUTPUT]
#
# Builds Kelvane when needed, runs INPUT in the current folder (files the job
# writes, such as orbital or Molden files, land there too), prints the output
# and keeps it in OUTPUT, by default the input's name with ".out" in place of
# its extension, in the current folder. A plain basis-library name
# ("basis=cc-pvdz.bas") is looked up in the folder named by the environment
# variable "basis", else in the current folder, else in the shipped basis/
# folder. Theory SCRIPT jobs use the Morse test program as their outside
# energy program unless the environment variable "energy" names another one.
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
(
  cd "$top"
  bash scripts/deps.sh
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build -j "$(nproc)" --target kelvane kelvane_morse_energy >/dev/null
)
export energy="${energy:-$top/build/tests/kelvane_morse_energy}"
# The program writes to its standard output unless "output" names a file.
status=0
env -u output "$top/build/kelvane" "$input" | tee "$output" || status=$?
echo "output kept in $(realpath "$output")"
exit "$status"
