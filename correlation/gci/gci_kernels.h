// Integral gathers and the diagonal and one-electron block kernels of the
// general CI sigma build.
//
// Orbitals 0..c-1 are internal, c..c+m-1 external; kernels take internal
// orbitals as absolute numbers and external ones relative to c. A slice is
// one configuration's values over its external strings: scalar (no external
// electron), vector (m, one external electron), square (m*m, [beta][alpha]
// external at s*m + t) or triangle (m(m-1)/2, the pair u > v of one spin at
// u(u-1)/2 + v). L1 and L2 are the occupied internal orbitals of the two
// spins (alpha first as a rule); Ls enters with Coulomb minus exchange, Lo
// with Coulomb only. sign is the phase of the internal replacement.
//
// Coupling kernels (gci_couple_*) form the block H between a first and a
// second configuration and add y1 += H x2, y2 += H^T x1; diagonal-block
// kernels (gci_apply_*) add y += H x. All accumulate.
//
// Blocks (from the gathers): F_oo c*c, F_ov c*m, F_vv m*m; J, K [k][row][col]
// with k over the internal orbitals: J_oo/K_oo (c, c), J_ov/K_ov (c, m),
// J_vv/K_vv (m, m), J = (pq|kk), K = (pk|qk).
#pragma once

#include <cstdint>

namespace kelvane {

// Dense block [i][j][o][k] (k fastest) over the absolute ranges i0.., j0..,
// o0.., k0..: (IJ|OK), or (IK|JO) for a non-zero exchange flag.
void gci_gather_integral_block(double* block, const double* packed, int32_t k0, int32_t o0, int32_t j0, int32_t i0,
                               int32_t nk, int32_t no, int32_t nj, int32_t ni, int32_t exchange);

// J[k][i][j] = (IJ|kk) and K[k][i][j] = (Ik|Jk) for k < nk, I = i0 + i,
// J = j0 + j, at (k ni + i) nj + j.
void gci_gather_coulomb_exchange(double* J, double* K, const double* packed, int32_t j0, int32_t i0, int32_t nj,
                                 int32_t ni, int32_t nk);

// The one-electron block F[r][c] = F(r0 + r, c0 + c) of a packed operator.
void gci_cut_one_electron_block(double* block, const double* packed, int32_t r0, int32_t c0, int32_t nr,
                                int32_t nc);

// Diagonal energy of the internal occupation (L1, L2) over F_oo, J_oo, K_oo.
double gci_eval_diagonal_energy(const double* F, const double* J, const double* K, const int32_t* L1,
                                const int32_t* L2, int32_t len1, int32_t len2, int32_t n);
double gci_eval_one_electron_sum(const double* F, const int32_t* L, int32_t len, int32_t n);
// f(p, q) = F[p][q] + sum_{Ls} (J - K)[k][p][q] + sum_{Lo} J[k][p][q] over a
// block of ncol columns and nrow rows.
double gci_eval_single_element(const double* F, const double* J, const double* K, const int32_t* Ls,
                               const int32_t* Lo, int32_t q, int32_t p, int32_t lenS, int32_t lenO, int32_t ncol,
                               int32_t nrow);

// y += E(L1, L2) x over the slice.
void gci_apply_diagonal_scalar(double* y, const double* x, const double* F, const double* J, const double* K,
                               const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t n);
void gci_apply_diagonal_vector(double* y, const double* x, const double* F, const double* J, const double* K,
                               const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t n,
                               int32_t m);
void gci_apply_diagonal_square(double* y, const double* x, const double* F, const double* J, const double* K,
                               const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t n,
                               int32_t m);
void gci_apply_diagonal_triangle(double* y, const double* x, const double* F, const double* J, const double* K,
                                 const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t n,
                                 int32_t m);

// Internal single replacement p <-> q with equal external parts, H = sign
// f_oo(p, q); _a takes Ls = L1, _b Ls = L2.
#define KELVANE_GCI_COUPLE_FOCK(name, ...)                                                                     \
  void name(double* y1, double* y2, const double* x1, const double* x2, const double* F, const double* J,       \
            const double* K, const int32_t* L1, const int32_t* L2, int32_t q, int32_t p, int32_t sign,          \
            int32_t len1, int32_t len2, int32_t n __VA_ARGS__);
KELVANE_GCI_COUPLE_FOCK(gci_couple_fock_scalar_a)
KELVANE_GCI_COUPLE_FOCK(gci_couple_fock_scalar_b)
KELVANE_GCI_COUPLE_FOCK(gci_couple_fock_vector_a, , int32_t m)
KELVANE_GCI_COUPLE_FOCK(gci_couple_fock_vector_b, , int32_t m)
KELVANE_GCI_COUPLE_FOCK(gci_couple_fock_square_a, , int32_t m)
KELVANE_GCI_COUPLE_FOCK(gci_couple_fock_square_b, , int32_t m)
KELVANE_GCI_COUPLE_FOCK(gci_couple_fock_triangle_a, , int32_t m)
KELVANE_GCI_COUPLE_FOCK(gci_couple_fock_triangle_b, , int32_t m)
#undef KELVANE_GCI_COUPLE_FOCK

// Internal orbital p replaced by external s, H[s] = sign f_ov(p, s); the
// first configuration has one external electron fewer.
void gci_couple_fock_scalar_vector(double* y1, double* y2, const double* x1, const double* x2, const double* F,
                                   const double* J, const double* K, const int32_t* Ls, const int32_t* Lo, int32_t p,
                                   int32_t sign, int32_t lenS, int32_t lenO, int32_t nr, int32_t m);
// Vector (alpha external t) to square: the new external is the slow index s.
// Note the list order: Lo first, then Ls.
void gci_couple_fock_vector_square(double* y1, double* y2, const double* x1, const double* x2, const double* F,
                                   const double* J, const double* K, const int32_t* Lo, const int32_t* Ls, int32_t p,
                                   int32_t sign, int32_t lenO, int32_t lenS, int32_t nr, int32_t m);
// Vector (beta external t) to square: the new external is the fast index s.
void gci_couple_fock_vector_square_t(double* y1, double* y2, const double* x1, const double* x2, const double* F,
                                     const double* J, const double* K, const int32_t* Ls, const int32_t* Lo,
                                     int32_t p, int32_t sign, int32_t lenS, int32_t lenO, int32_t nr, int32_t m);
void gci_couple_fock_vector_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* F,
                                     const double* J, const double* K, const int32_t* Ls, const int32_t* Lo,
                                     int32_t p, int32_t sign, int32_t lenS, int32_t lenO, int32_t nr, int32_t m);

// External one-electron operator f_vv on the diagonal block (c not read).
void gci_apply_fock_vector(double* y, const double* x, const double* F, const double* J, const double* K,
                           const int32_t* Ls, const int32_t* Lo, int32_t lenS, int32_t lenO, int32_t c, int32_t m);
void gci_apply_fock_square(double* y, const double* x, const double* F, const double* J, const double* K,
                           const int32_t* L1, const int32_t* L2, int32_t len1, int32_t len2, int32_t c, int32_t m);
void gci_apply_fock_triangle(double* y, const double* x, const double* F, const double* J, const double* K,
                             const int32_t* Ls, const int32_t* Lo, int32_t lenS, int32_t lenO, int32_t c, int32_t m);

}  // namespace kelvane
