#!/usr/bin/env bash
# Runs N mutated inputs (default 200), drawn evenly over the theories and
# tasks of the whole-program cases, through the sanitizer build of Kelvane and
# fails on any crash, hang, sanitizer report, silent stop, result that is no
# result, signal left unhandled or scratch file left behind; zero energies
# and stops that name only a record or a bare word are reported (see
# scripts/fuzz.py). The last line is "fuzz: N passed, N failed".
#
#   bash scripts/fuzz.sh 2000
#
# FUZZ_SEED (default 1) picks the inputs, FUZZ_JOBS (default 2) the parallel
# runs, FUZZ_BUDGET (seconds, default none) bounds the whole fuzz run (no run
# starts after it, and runs still going at its end are stopped and left out),
# FUZZ_TIMEOUT (seconds, default 120) is the longest one run may take
# before it counts as a hang (a valid but slow mutated job under the
# sanitizers on a loaded two-core machine takes about a minute); failing and
# reported inputs are kept in build-san/fuzz-failures/. When the optimised
# build's ctest has run (build/Testing/Temporary/CTestCostData.txt and
# build/tests/case_times, the times of the batched cases), the cases
# whose run took over FUZZ_SLOW seconds (default 0.5: a batched case's time
# is its run and checks alone, without the half second or so that starting a
# test process of its own added) are no seeds: their mutated copies are
# mostly the same long jobs under the sanitizers.
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-200}"
if [ ! -x build-san/kelvane ] || [ ! -x build-san/tests/kelvane_morse_energy ]; then
  cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_SANITIZE=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Og -g1" >/dev/null
  cmake --build build-san -j "${FUZZ_JOBS:-2}" --target kelvane kelvane_morse_energy
fi
rm -rf build-san/fuzz-failures
# The cases that are tests of their own have their times in ctest's cost
# file, the batched cases in the files of build/tests/case_times.
times=()
for found in build/Testing/Temporary/CTestCostData.txt build/tests/case_times; do
  if [ -e "$found" ]; then times+=(--case-times "$found"); fi
done
if [ ${#times[@]} -gt 0 ]; then
  times+=(--slow "${FUZZ_SLOW:-0.5}")
else
  echo "fuzz: no case times of the optimised build (build/Testing/Temporary/CTestCostData.txt, build/tests/case_times): every case is a seed"
fi
exec python3 scripts/fuzz.py --kelvane build-san/kelvane \
  --energy "$PWD/build-san/tests/kelvane_morse_energy" --basis "$PWD/basis" \
  --count "$count" --seed "${FUZZ_SEED:-1}" --jobs "${FUZZ_JOBS:-2}" \
  --budget "${FUZZ_BUDGET:-0}" --timeout "${FUZZ_TIMEOUT:-120}" --keep build-san/fuzz-failures "${times[@]}"
