#!/usr/bin/env bash
# Generated sources must be what their generators write today: each generator
# runs on a scratch copy of its folder and the results are compared with the
# files in the tree. (The Lebedev table is made from a published table that
# the project does not ship, and the model-density table from hours of atomic
# fits; those two are not regenerated here.)
set -euo pipefail
cd "$(dirname "$0")/.."

py=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null 2>&1 && "$candidate" -c "import mpmath" 2>/dev/null; then
    py="$candidate"; break
  fi
done
if [ -z "$py" ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq python3-mpmath
  py=/usr/bin/python3
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
compare() {  # compare TREE_FILE SCRATCH_FILE
  if ! cmp -s "$1" "$2"; then
    echo "generated file out of date: $1 (rerun its generator)"
    status=1
  fi
}

mkdir -p "$scratch/integrals"
cp -r integrals/angular integrals/primitives "$scratch/integrals/"
"$py" "$scratch/integrals/angular/tools/gen_angular.py"
"$py" "$scratch/integrals/angular/tools/gen_coupling.py" >/dev/null
"$py" "$scratch/integrals/primitives/tools/gen_hermite_coulomb.py"
for f in integrals/angular/solid_harmonics.cpp integrals/angular/solid_harmonics_batch.cpp \
         integrals/angular/solid_harmonics_grad_batch.cpp integrals/angular/solid_harmonics_hess_batch.cpp \
         integrals/angular/solid_harmonics_third_batch.cpp \
         integrals/angular/cart_sph_tables.inc integrals/angular/coupling_tables.inc \
         integrals/primitives/hermite_coulomb_steps.inc integrals/primitives/hermite_coulomb_lanes.inc \
         integrals/primitives/hermite_coulomb_quads.inc; do
  compare "$f" "$scratch/$f"
done
"$py" mm/tools/gen_coulomb_tensor.py > "$scratch/coulomb_tensor_unrolled.cpp"
compare mm/coulomb_tensor_unrolled.cpp "$scratch/coulomb_tensor_unrolled.cpp"

# Term files written from other term files (the alpha/beta forms).
"$py" generated/tools/spin_blocks.py --check || status=1

# Term kernels and the signed fill: the generator writes into a scratch tree
# and names every file it wrote.
mkdir -p "$scratch/kernels"
"$py" generated/tools/gen_kernels.py --out "$scratch/kernels" > "$scratch/kernels.list"
while read -r f; do
  compare "$f" "$scratch/kernels/$f"
done < "$scratch/kernels.list"
for f in generated/term_kernels/*.cpp generated/quad_kernels/*.cpp generated/variant_kernels/*.cpp generated/cc_kernels/*.cpp; do
  [ -e "$f" ] || continue
  if head -1 "$f" | grep -q 'gen_kernels.py' && ! grep -qx "$f" "$scratch/kernels.list"; then
    echo "generated file without a term file: $f"
    status=1
  fi
done

[ $status -eq 0 ] && echo "generated sources up to date"
exit $status
