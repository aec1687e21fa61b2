// Direct-minimisation SCF of the NDDO1 engine: the energy of one set of
// orthonormal orbitals (closed shell, or restricted open shell with Na alpha
// and Nb beta electrons, Na >= Nb) is minimised over orbital rotations by
// inverse-BFGS steps on an orbital-energy-gap preconditioner with a
// backtracking line search.
//
// Orbitals C are n x n, row p = orbital p over the orthonormal basis; classes
// closed 0..Nb-1, open Nb..Na-1, virtual Na..n-1. Packed matrices are lower
// triangles; R is the packed supermatrix of nddo/fock_kernels.h.
//
// On return the orbitals are block-canonical (e holds the eigenvalues of the
// closed, open and virtual blocks of the Fock operator) and E the total
// energy (its value on entry is the constant part). `count`, when given, is
// raised by one when the largest orbital gradient ends above 1e-6. maxit must
// be at least 1; maxit = 1 evaluates and canonicalises the start orbitals.
#pragma once

#include <cstdint>

namespace kelvane {

// Non-orthogonal functions with overlap S, worked in X = S^-1/2. With
// `gradient` set: W = dE/dS (packed, dE = sum over all i, j of W_ij dS_ij),
// Dt the total density over the functions and R replaced by the two-particle
// density. df != 0 keeps only the Coulomb terms. C is taken in the basis X
// and orthonormalised on entry.
void nddo_scf_minimize_nonorthogonal(const double* S, const double* H, double* R, double* W, double* Dt, double* C,
                                     double* e, double* E, double* g0, const int32_t* offsets, int32_t* count,
                                     int32_t Na, int32_t Nb, int32_t n, int32_t natom, int32_t df, int32_t maxit,
                                     int32_t gradient, int32_t print);

// Orthonormal functions; the two-electron terms act on each spin density
// minus the reference D0 (one spin). Dt = Da + Db and Gdef, the sum over the
// spins of the two-electron matrices of the deformation densities, are always
// written; with `gradient` R becomes the two-particle density of the
// deformation densities.
void nddo_scf_minimize_reference(double* R, const double* H, const double* D0, double* Dt, double* Gdef,
                                 double* C, double* e, double* E, double* g0, const int32_t* offsets,
                                 int32_t* count, int32_t Na, int32_t Nb, int32_t n, int32_t natom, int32_t df,
                                 int32_t maxit, int32_t gradient, int32_t print);

// Non-orthogonal functions with the two-electron terms from the one-centre
// row store V of nddo/fock_kernels.h (Coulomb and exchange always). W = dE/dS,
// Dt (over the functions) and G (the two-particle density in the row layout)
// are always written. No unconverged counter; print != 0 prints the lines
// and the final orbitals.
void nddo_scf_minimize_blocks(const double* S, const double* H, const double* V, double* W, double* Dt, double* G,
                              double* C, double* e, double* E, double* g0, const int32_t* offsets, int32_t Na,
                              int32_t Nb, int32_t n, int32_t natom, int32_t maxit, int32_t print);

// Static polarisability of a closed shell after nddo_scf_minimize_blocks
// (C, e its orbitals and energies): the coupled-perturbed equations for the
// three packed operators M (x, y, z one after the other, over the
// functions) by preconditioned steepest descent; alpha (row-major 3 x 3) is
// the second derivative of the energy with H + sum_k F_k M_k. Open shells
// (Na != Nb) leave alpha zero.
void nddo_polarizability(const double* S, const double* V, const double* M, const double* C, const double* e,
                         double* alpha, const int32_t* offsets, int32_t Na, int32_t Nb, int32_t n, int32_t natom,
                         int32_t print);

// " pop:" shell populations of Da + Db per atom and " bond:" the bond indices
// 2 sum (Da_mn^2 + Db_mn^2) over the functions of two atoms.
void nddo_print_populations(const double* Da, const double* Db, const int32_t* offsets, int32_t natom);

}  // namespace kelvane
