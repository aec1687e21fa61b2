#!/bin/sh
# Recomputes the reference data of the shipped model parameter sets and
# derives the sets again from scratch, into data/ (or the folder given): the
# NDDO1 set (make_models.py, about 8 minutes), the MM0 set (make_mm0.py
# --references: 136 B3LYP/def2-SVP reference runs, two at a time, into
# data/ff/reference/, then its fits of about a minute: 683 s for 133 of
# them on two pinned cores; the kept files again to 1.1e-9, see
# docs/models.md), the
# QM-model
# set (make_qm.py, about a minute), the MM set
# (make_mm.py, seconds) and the set of theory NDDO (make_models.py
# --set=nddo, 18 minutes on two MPI processes). Before the MM0 set's
# B3LYP references were added the whole script took 36 minutes (2159 s) on
# two cores of a busy machine (each process had about 60 % of its core);
# with them 55 minutes (3277 s) on two cores under a load of 15 to 30 on 15
# cores (NDDO1 20 minutes, MM0 8, QM 2, MM 0.3, NDDO 24). With 35
# training molecules of the force fields (109 reference runs) 34 minutes
# (2036 s) on two pinned cores (taskset -c 12,13, AMD EPYC Zen 3, the other
# cores busy; NDDO1 6.8 minutes, MM0 6.4, QM 1.2, MM 0.03, NDDO serial
# 19.6). With 43 (133 runs: the five-rings, purine, the aryl substituents)
# 39 minutes (2344 s) on two pinned cores under a load of 15 on 15 cores
# (NDDO1 6.6 minutes, MM0 11.4, QM 1.3, MM 0.1, NDDO serial 19.8); furan's
# three runs since add about half a minute. With 119 (343 runs) 47 minutes
# (2847 s) on two pinned cores, the other cores busy for the first seven
# (NDDO1 4.2 minutes, MM0 28.4, QM 2.2, MM 0.6, NDDO serial 12.1); with 124
# (355 runs) 49 minutes (2953 s), the other cores busy for the first four
# (NDDO1 4.2, MM0 30.2, QM 2.4, MM 0.6, NDDO serial 11.9); with 128
# (376 runs) 55 minutes (3314 s), the test command running beside it twice
# (NDDO1 4.1, MM0 34.9, QM 2.3, MM 0.6, NDDO serial 13.3):
#
#     scripts/make_models.sh [KELVANE [OUTPUT_FOLDER]]
#
# The force fields' fits also take the CCSD(T)/cc-pVDZ energies of their
# training molecules (the training reactions' targets), kept in
# bench/models/reference_energies.txt: bench/models/references.py computes
# them (hours of CCSD(T) runs), this script does not.
#
# Every set is made in the reference arithmetic (make_models.py runs the
# program with KELVANE_KERNELS=reference; the force fields' B3LYP reference
# data alone in the default one): fits can amplify the 1e-10 differences
# of the default arithmetic (the QM set's rows move by up to 10 % under
# it). The force-field rebuilds refit with their references moved by 1e-10
# and flag a fit that moves by more than 1 % (make_mm0.py, make_mm.py).
#
# KELVANE defaults to build/kelvane of this tree. Where the MPI build
# kelvane_mpi sits beside KELVANE and mpirun is on PATH, the derivation of
# the NDDO set runs on two MPI processes (same tables), else serially; the
# script says which. The shipped files are this script's output, unchanged;
# it prints how long the rebuild took.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
kelvane=${1:-$here/../build/kelvane}
output=${2:-$here/../data}
start=$(date +%s)
python3 "$here/make_models.py" "$kelvane" "$output"
python3 "$here/make_mm0.py" "$kelvane" "$output" --references
python3 "$here/make_qm.py" "$kelvane" "$output"
python3 "$here/make_mm.py" "$kelvane" "$output"
# The set for theory NDDO (data/nddo-631g.dat).
kelvane_mpi=$(dirname -- "$kelvane")/kelvane_mpi
if [ -x "$kelvane_mpi" ] && command -v mpirun >/dev/null 2>&1; then
    echo "make_models: NDDO derivation on 2 MPI processes ($kelvane_mpi)"
    python3 "$here/make_models.py" --set=nddo "--mpi=$kelvane_mpi" --processes=2 "$kelvane" "$output"
else
    echo "make_models: NDDO derivation serial (no kelvane_mpi beside KELVANE or no mpirun)"
    python3 "$here/make_models.py" --set=nddo "$kelvane" "$output"
fi
end=$(date +%s)
echo "make_models: rebuilt in $((end - start)) s"
