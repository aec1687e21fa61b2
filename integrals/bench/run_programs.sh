#!/bin/bash
# Whole-program timings of the integral code on one core: the benzene
# RHF/cc-pVDZ energy (stored integrals) and gradient, and the caffeine
# integral-direct RHF energy (whole SCF, and seconds per Fock build from the
# iteration lines). Usage: bash integrals/bench/run_programs.sh [kelvane] [core]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
program=${1:-$root/build/kelvane}
core=${2:-0}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export basis=$root/basis
cd "$work"
for job in benzene_energy benzene_gradient caffeine_direct; do
  start=$(date +%s.%N)
  taskset -c "$core" "$program" "$here/$job.inp" "$job.out" > /dev/null
  end=$(date +%s.%N)
  printf '%-18s %8.1f s wall\n' "$job" "$(echo "$end - $start" | bc)"
  grep -E 'time: (Two-Electron|Fock Matrix)' "$job.out" | sort -u | sed 's/^/    /'
  grep -E '^ *CPU  time' "$job.out" | sed 's/^/    /'
done
# seconds per Fock build of the direct SCF: time column of the iteration lines
awk '/Hartree-Fock Equations/{on=1; next} on && /time:/ {on=0} on && $1 ~ /^[0-9]+$/ && NF >= 7 {n++; t=$6} END {if (n) printf "caffeine: %d Fock builds, %.1f s each\n", n, t / n}' caffeine_direct.out
