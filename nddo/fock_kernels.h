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

namespace kelvane {

// Row store of the block-sparse solver: for every one-centre pair (j, k)
// (both functions on one atom, j >= k; atom by atom, j ascending, k from the
// atom's first function to j) one row of n(n+1)/2 doubles holding (jk|lm)
// for every pair l >= m of the molecule at l(l+1)/2 + m. `offsets` has
// natom + 1 entries: the first function of each atom, then n. The
// two-particle density of that solver has the same layout; the two-electron
// energy is sum over rows and columns of c_jk c_lm (jk|lm) G, c = 2 off the
// diagonal, 1 on it.

// Number of rows of the store.
int64_t nddo_block_row_count(const int32_t* offsets, int32_t natom);
// Fills the store from a packed supermatrix over the same functions.
void nddo_block_rows_from_supermatrix(double* V, const double* R, const int32_t* offsets, int32_t natom);
// Sum over rows and columns of c_jk c_lm V G.
double nddo_block_contract(const double* V, const double* G, const int32_t* offsets, int32_t natom);

// A_lm = sum over one-centre (j, k) of (jk|lm) Dorth_jk for every l, m;
// I_jk (one-centre j, k only, zero elsewhere) = sum over all l, m of
// (jk|lm) Dao_lm minus the sum over one-centre l, m of (jk|lm) Dorth_lm.
// Sums run over ordered index pairs; all matrices packed.
void nddo_block_coulomb_matrices(double* I, double* A, const double* Dorth, const double* Dao, const double* V,
                                 const int32_t* offsets, int32_t natom);
// Kx_ok = sum over j on the atom of k and m on the atom of o of
// (jk|mo) Dorth_jm (packed); Y_km = -2 sum over one-centre (j, k) and all
// (l, m) of (jk|lm) Dhalf_jl (dense n x n, row-major, Dhalf likewise).
void nddo_block_exchange_matrices(double* Kx, double* Y, const double* Dorth, const double* Dhalf, const double* V,
                                  const int32_t* offsets, int32_t natom);
// G[r][lm] = Dorth_jk Dao_lm, minus 1/2 Dorth_lm Dorth_jk for one-centre
// (l, m): the Coulomb part (assigns every element).
void nddo_block_coulomb_pair_density(const double* Dorth, const double* Dao, double* G, const int32_t* offsets,
                                     int32_t natom);
// Adds the exchange part of one spin: -1/2 (Dhalf_km Dhalf_jl + Dhalf_kl
// Dhalf_jm), plus 1/4 (Dorth_jm Dorth_kl + Dorth_jl Dorth_km) for one-centre
// (l, m).
void nddo_block_exchange_pair_density(const double* Dorth, const double* Dhalf, double* G, const int32_t* offsets,
                                      int32_t natom);

// The solver's operators in the orthonormal basis X = S^-1/2 (X packed):
// Coulomb J' = I + X A X of Dorth = Dt and Dao = X Dt X (written to Dao, A
// kept); exchange K' = Kx + (X Y^T + Y X)/2 of Dorth = D and Dhalf = D X
// (written to Dhalf, Y kept). All square matrices dense n x n, the others
// packed.
void nddo_block_coulomb_operator(double* J, double* A, double* Dao, const double* X, const double* Dt, const double* V,
                                 const int32_t* offsets, int32_t natom);
void nddo_block_exchange_operator(double* K, double* Y, double* Dhalf, const double* X, const double* D,
                                  const double* V, const int32_t* offsets, int32_t natom);

}  // namespace kelvane
