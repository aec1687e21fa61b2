#!/usr/bin/env bash
# Builds Kelvane and runs every test: the unit tests and the whole-program
# cases on the optimised build (with the runs of two and three processes of
# its MPI variant), then the unit tests of the hand-written libraries again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and last a few
# hundred mutated inputs.
#
# The builds print only their warnings and errors, ctest only its failures
# and closing lines. Every stage runs with TMPDIR in a fresh folder and fails
# when a file is left there. The script ends with one line per stage (each
# with its seconds) and the total, "total: N passed, N failed"; it exits
# non-zero on any failure.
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

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The stages that ran before this script (.ci/run hands them over in
# KELVANE_CI_STAGES, one a line) open the closing lines.
summary=()
while IFS= read -r line; do
  if [ -n "$line" ]; then summary+=("$line"); fi
done <<<"${KELVANE_CI_STAGES:-}"

# Processor seconds (user and system) of this script and of every process it
# has waited for, in clock ticks; a stage's figure is the difference.
ticks=$(getconf CLK_TCK)
cpu_ticks() {
  local stat fields
  stat=$(</proc/$$/stat)
  read -r -a fields <<<"${stat##*) }"
  echo $((fields[11] + fields[12] + fields[13] + fields[14]))
}
# stage_times START_SECONDS START_TICKS: "N s, N CPU s" since the start.
stage_times() {
  echo "$((SECONDS - $1)) s, $((($(cpu_ticks) - $2) / ticks)) CPU s"
}
total_passed=0
total_failed=0

# build DIR CMAKE_ARGS...: configures DIR and builds it; the build prints its
# warnings and errors, not its progress lines; a failed build ends the
# script. Its seconds go into the closing lines.
build() {
  local dir=$1 status=0 start=$SECONDS start_cpu
  start_cpu=$(cpu_ticks)
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" 2>&1 | sed -u -e '/^\[[0-9]*\/[0-9]*\] /d' -e '/^ninja: no work to do/d' || status=$?
  if [ "$status" -ne 0 ]; then
    echo "test: the build in $dir failed" >&2
    exit "$status"
  fi
  summary+=("build $dir: $(stage_times "$start" "$start_cpu")")
}

# tmpdir_check NAME FOLDER: counts a stage failed when its TMPDIR is not empty.
tmpdir_check() {
  local left
  left=$(find "$2" -mindepth 1 -maxdepth 1 | wc -l)
  if [ "$left" -gt 0 ]; then
    echo "test: the stage '$1' left $left files in TMPDIR:"
    find "$2" -mindepth 1 | head -n 50
    total_failed=$((total_failed + 1))
    summary[-1]+=", and $left files left in TMPDIR"
  fi
  rm -rf "$2"
}

# run_ctest KEY NAME DIR ARGS...: ctest in DIR, its failures (with their
# output) and closing lines shown, the counts added to the total; KEY names
# the stage's TMPDIR and log (some tests write TMPDIR into inputs, where a
# space would end the path).
run_ctest() {
  local key=$1 name=$2 dir=$3 status=0 start=$SECONDS start_cpu
  start_cpu=$(cpu_ticks)
  shift 3
  local tmp="$scratch/$key" log="$scratch/$key.log"
  mkdir -p "$tmp"
  (cd "$dir" && TMPDIR="$tmp" ctest --output-on-failure -j "$jobs" "$@") 2>&1 | tee "$log" |
    sed -u -E -e '/^ *Start +[0-9]+: /d' -e '/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec$/d' \
      -e '/^Test project /d' || status=$?
  local line run failed
  line=$(grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" | tail -n 1 || true)
  if [ -n "$line" ]; then
    failed=${line%% *}
    run=${line##* }
  else
    run=0
    failed=0
  fi
  # A ctest that fails without a count, or runs nothing, counts as one failure.
  if { [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; } || [ "$run" -eq 0 ]; then failed=$((failed + 1)); fi
  local passed=$((run - failed > 0 ? run - failed : 0))
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + failed))
  summary+=("$name: $run run, $passed passed, $failed failed ($(stage_times "$start" "$start_cpu"))")
  tmpdir_check "$name" "$tmp"
}

build build -DCMAKE_BUILD_TYPE=Release -DKELVANE_MPI_VARIANT=ON
run_ctest optimised "optimised ctest" build

# The sanitizer build instruments the hand-written libraries (and main.cpp):
# their code is compiled again with AddressSanitizer and
# UndefinedBehaviorSanitizer. Not instrumented, and linked from the objects
# the optimised build compiled: the test sources (the unit-test programs link
# the optimised build's test objects), the generated libraries (the folders
# under generated/) and the generated tables of the integrals and the force
# field (KELVANE_GENERATED_SOURCES in CMakeLists.txt); the few generated
# kernels that check their input on entry (KELVANE_ENTRY_CHECKS) are compiled
# here, with their checks and without the sanitizers. The unit tests of the libraries
# with instrumented code run here; those of the wholly generated libraries,
# which have no test program in this folder, run in the optimised stage only.
# Its tests are registered one suite to a process (a sanitized program takes
# some 0.08 processor seconds to start, linked at fixed addresses), and the
# slowest numeric unit tests are left out of them: they run only in the
# optimised stage (the list in scripts/sanitizer_skip.txt says why). It
# compiles at -Og: under both sanitizers that takes a third less than -O1,
# and the tests take about as long; -O0 would halve the compile but double
# the tests, and the few files whose compile -O0 shortens most are run by
# tests that it slows as much.
# -g1 keeps the file and line in every sanitizer report.
build build-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELVANE_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-Og -g1" -DKELVANE_TEST_OBJECTS="$PWD/build" \
  -DKELVANE_PLAIN_GENERATED="$PWD/build" -DKELVANE_TESTS_BY_SUITE=ON \
  -DKELVANE_TESTS_SKIP_LIST="$PWD/scripts/sanitizer_skip.txt"
# A name in the skip list that matches no unit test fails the stage, so the
# list cannot go stale unnoticed (the build lists every test of each program
# it builds in build-san/unit_tests/; the configure step removes the lists
# of programs no longer built). The names are matched as the registration
# matches them.
lists=()
for list in build-san/unit_tests/*.txt; do
  if [ -e "$list" ]; then lists+=("$list"); fi
done
status=0
unmatched=$(python3 tests/tools/gtest_suites.py --unmatched scripts/sanitizer_skip.txt "${lists[@]}") || status=$?
if [ "$status" -ne 0 ] && [ -z "$unmatched" ]; then
  echo "test: the check of scripts/sanitizer_skip.txt failed (status $status)" >&2
  summary+=("sanitizer skip list: its check failed")
  total_failed=$((total_failed + 1))
fi
for name in $unmatched; do
  echo "test: scripts/sanitizer_skip.txt names $name, which is no unit test" >&2
  summary+=("sanitizer skip list: $name is no unit test")
  total_failed=$((total_failed + 1))
done
# The checks of the tree's scripts and sources (tools.*) read no compiled
# code: they ran in the optimised stage.
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 run_ctest sanitizer "sanitizer unit ctest" build-san -L unit \
  -E '^tools[.]'

# Bad input must never crash, hang or look like a result: a few hundred
# mutated inputs through the sanitizer build, at most four minutes of runs.
# Its log is kept in build-san/fuzz.log and shown when the run fails.
fuzz_tmp="$scratch/fuzz"
mkdir -p "$fuzz_tmp"
status=0
start=$SECONDS
start_cpu=$(cpu_ticks)
TMPDIR="$fuzz_tmp" FUZZ_JOBS="$jobs" FUZZ_BUDGET=240 bash scripts/fuzz.sh 300 >build-san/fuzz.log 2>&1 || status=$?
# Its closing line is "fuzz: N passed, N failed", or in older forms of the
# script "fuzz: N inputs ..., N failures"; without either the exit status counts.
counts=$(grep -E '^fuzz: [0-9]+ passed, [0-9]+ failed$' build-san/fuzz.log | tail -n 1 || true)
older=$(grep -E '^fuzz: [0-9]+ inputs .*, [0-9]+ failures?$' build-san/fuzz.log | tail -n 1 || true)
if [ -n "$counts" ] || [ -n "$older" ]; then
  if [ -n "$counts" ]; then
    read -r _ passed _ failed _ <<<"$counts"
  else
    read -r _ inputs _ <<<"$older"
    failed=$(sed -E 's/.*, ([0-9]+) failures?$/\1/' <<<"$older")
    passed=$((inputs > failed ? inputs - failed : 0))
  fi
  # A failing run that counts no failed input still failed.
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
elif [ "$status" -eq 0 ]; then
  passed=1 failed=0
else
  passed=0 failed=1
fi
[ "$status" -eq 0 ] || { tail -n 200 build-san/fuzz.log; echo "test: the fuzz run failed (exit status $status)"; }
total_passed=$((total_passed + passed))
total_failed=$((total_failed + failed))
summary+=("fuzz: $((passed + failed)) run, $passed passed, $failed failed ($(stage_times "$start" "$start_cpu"))")
tmpdir_check fuzz "$fuzz_tmp"

summary+=("all stages: $(stage_times 0 0)")
printf '%s\n' "${summary[@]}"
echo "total: $total_passed passed, $total_failed failed"
[ "$total_failed" -eq 0 ]
