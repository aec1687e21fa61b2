#!/usr/bin/env bash
# The real multiply against the serial OpenBLAS dgemm on one core (the
# default and reference arithmetics of the program and dgemm in turn; see
# versus_openblas.cpp). Needs Debian's serial OpenBLAS (libopenblas0-serial);
# nothing of the program or its tests links it.
#
#   bash bench/multiply/versus_openblas.sh BUILD_DIR [ROUNDS SECONDS [m k n ca cb cc ...]]
#
# BUILD_DIR is an optimised build of the program (its linalg and runtime
# libraries are linked). The environment variable CPU names the core the run
# is pinned to (default 0).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?usage: versus_openblas.sh BUILD_DIR [ROUNDS SECONDS [shapes]]}" && pwd)
shift
lib=""
for dir in /usr/lib/x86_64-linux-gnu/openblas-serial /usr/lib/aarch64-linux-gnu/openblas-serial; do
  if [ -e "$dir/libopenblas.so.0" ]; then lib=$dir; break; fi
done
if [ -z "$lib" ]; then
  echo "versus_openblas: the serial OpenBLAS is not installed (Debian: libopenblas0-serial)" >&2
  exit 1
fi
for a in "$build/linalg/libkelvane_linalg.a" "$build/runtime/libkelvane_runtime.a"; do
  [ -e "$a" ] || { echo "versus_openblas: $a is missing; build $build first" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -ffp-contract=off -I "$root" "$here/versus_openblas.cpp" \
  "$build/linalg/libkelvane_linalg.a" "$build/runtime/libkelvane_runtime.a" \
  "$lib/libopenblas.so.0" -Wl,-rpath,"$lib" -o "$work/versus_openblas"
OPENBLAS_NUM_THREADS=1 taskset -c "${CPU:-0}" "$work/versus_openblas" "$@"
