// Two-electron parts of Fock matrices and two-particle densities for the
// orbital solvers of the NDDO1 engine, from the packed supermatrix.
//
// Densities and Fock matrices are packed lower triangles of the true matrix
// elements (n(n+1)/2 doubles). The supermatrix holds (ij|kl) once per
// canonical quadruple: pair P = i(i+1)/2 + j (i >= j), likewise Q, element
// P(P+1)/2 + Q (P >= Q). Two-particle densities share that layout and are
// contracted with the integrals over all ordered quadruples.
//
// J(D)_ij = sum over all k, l of (ij|kl) D_kl; K(D)_ij = sum (ik|jl) D_kl.
#pragma once

#include <cstdint>

namespace kelvane {

// J = J(Da + Db), Ka = -K(Da), Kb = -K(Db). Ka == Kb forms only -K(Da)
// (Db still enters J).
void nddo_coulomb_exchange_matrices(double* J, double* Ka, double* Kb, const double* Da, const double* Db,
                                    const double* R, int32_t n);
void nddo_coulomb_matrix(double* J, const double* D, const double* R, int32_t n);
// Symmetrised two-particle density of the density pairs (A, B) and (C, D):
// 1/8 [2 (A+B)_ij (C+D)_kl + 2 (C+D)_ij (A+B)_kl - exchange terms]; with
// A = C = Da, B = D = Db the density of the energy 1/2 sum_s tr(D_s G_s).
void nddo_pair_density(double* G, const double* A, const double* B, const double* C, const double* D, int32_t n);
// G_ijkl = (A_kl B_ij + A_ij B_kl) / 4.
void nddo_coulomb_pair_density(double* G, const double* A, const double* B, int32_t n);

}  // namespace kelvane
