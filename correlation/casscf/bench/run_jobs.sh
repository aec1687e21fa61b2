#!/bin/bash
# Whole CAS-SCF jobs on one core each (cc-pVDZ, explicit CI): N2 CAS(6,6),
# N2 CAS(10,8) and benzene CAS(6,6) on the six orbitals around the gap
# (core=6: the carbon 1s orbitals frozen, the twelve other inactive ones
# optimised). With two programs given, each job runs both side by side, the
# first on core A and the second on core B, and the printed lines other than
# dates and timings are compared. Prints wall and user seconds, peak memory
# and the final energy of every run.
# Usage: bash correlation/casscf/bench/run_jobs.sh [program [other]] [core A] [core B] [jobs...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../.." && pwd)
first=$(realpath "${1:-$root/build/kelvane}")
second=${2:+$(realpath "$2")}
coreA=${3:-0}
coreB=${4:-1}
shift $(( $# < 4 ? $# : 4 ))
jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(n2_cas66 benzene_cas66 n2_cas108)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export basis=$root/basis
cd "$work"
run() {  # program core job tag
  /usr/bin/time -f "%e %U %M" -o "$4.time" taskset -c "$2" "$1" "$here/$3.inp" "$4.out" > /dev/null 2>&1 || true
}
report() {  # job tag program
  if [ ! -s "$2.out" ]; then echo "$1 $2: no output ($3)"; return; fi
  read -r wall user peak < <(tail -1 "$2.time")
  energy=$(grep -E "CAS-SCF Total Energy" "$2.out" | tail -1 | awk '{print $NF}')
  printf '%-14s %-6s %8.2f s wall %8.2f s user %7d KB  E = %s  (%s)\n' "$1" "$2" "$wall" "$user" "$peak" "$energy" "$3"
}
printed() { grep -v -E "date:|time|ratio" "$1"; }
for job in "${jobs[@]}"; do
  if [ -n "$second" ]; then
    run "$first" "$coreA" "$job" a &
    run "$second" "$coreB" "$job" b &
    wait
    report "$job" a "$first"
    report "$job" b "$second"
    if diff <(printed a.out) <(printed b.out) > /dev/null; then echo "    printed lines: the same"
    else echo "    printed lines: DIFFER"; diff <(printed a.out) <(printed b.out) | head -5; fi
  else
    run "$first" "$coreA" "$job" a
    report "$job" a "$first"
  fi
done
