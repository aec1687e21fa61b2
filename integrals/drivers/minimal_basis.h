// One-electron matrices over the atoms' minimal-basis orbitals, and the
// record operation that writes the function lists by shell class ("n_cov")
// and the minimal-basis occupation of every function ("n_o1").
//
// The minimal orbitals are those the atomic calculations stored in the
// basis blocks: atom a has m(a) of them (block word 7), orbital k the
// combination of the atom's functions with the coefficients of row k of the
// block's orbital matrix; m is their total and the image head holds the
// per-atom offsets. Packed results are m x m lower triangles, m(m+1)/2
// doubles each. Like every one-electron driver: all nodes call together,
// only the master computes and its result is overwritten whole.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Packed m x m overlap of the minimal-basis orbitals.
void intd_overlap_minimal_basis(const Basis* basis, double* M, double threshold);
// Four-component form: the overlap of the 2m minimal spinors (rows 0 ..
// 2 m(a) - 1 of every atom's spinor solution, real coefficients over the
// atom's spinor functions) in the spinor metric of intd_overlap_spinor;
// packed Hermitian 2m x 2m in the layout of the spinor drivers (element
// (p, q), p <= q, at complex index q(q+1)/2 + p).
void intd_minimal_overlap_spinor(const Basis* basis, double* M, double threshold);
// 3 packed m x m matrices X, Y, Z (first moments about the origin) over the
// minimal-basis orbitals.
void intd_dipole_minimal_basis(const Basis* basis, double* M, double threshold);

// Master only (the other nodes read and release the Molecule and Basis):
// writes `classes`, n int32 (the functions of core shells, then of valence
// shells, then of the rest, in basis order within each list), and
// `occupations`, n doubles (electrons of every function in its atom's
// minimal basis).
void intd_minimal_basis_records(const char* molecule, const char* basis, const char* classes,
                                const char* occupations);

}  // namespace kelvane
