#!/usr/bin/env bash
# Builds Kelvane and runs every test: the unit tests and the whole-program
# cases on the optimised build (with the runs of two and three processes of
# its MPI variant), then the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and last a few hundred mutated inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
jobs=$(nproc)

# The multi-process tests need Open MPI (Debian's packages). The optimised
# build also links kelvane_mpi, the program with the MPI transport, from the
# same libraries, and its tests (label "mpi", two and three processes) run
# with the others.
need=()
for package in libopenmpi-dev openmpi-bin; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == *"ok installed"* ]] || need+=("$package")
done
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKELVANE_MPI_VARIANT=ON >/dev/null
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" >/dev/null
cmake --build build-san -j "$jobs"
(cd build-san && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j "$jobs" -L unit)

# Bad input must never crash, hang or look like a result: a few hundred
# mutated inputs through the sanitizer build, at most four minutes of runs.
FUZZ_JOBS="$jobs" FUZZ_BUDGET=240 bash scripts/fuzz.sh 300
