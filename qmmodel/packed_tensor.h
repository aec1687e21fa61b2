// Packed layouts of the QM model's two-electron tensors over the functions
// of one or two atoms, and the four-index contraction kernels.
//
// A dense block holds na nb nc nd (..ne nf) doubles over index ranges
// oa.., ob.., ..., the first index fastest. pair(p, q) = M (M + 1)/2 + m with
// M = max(p, q), m = min(p, q). direction non-zero extracts (dense :=
// tensor), zero inserts (tensor := dense); only the sign of an orientation
// matters (0 counts as positive). Both directions are plain stores.
#pragma once

#include <cstdint>

namespace kelvane {

inline int64_t qm_pair_index(int32_t p, int32_t q) {
  const int64_t M = p > q ? p : q, m = p > q ? q : p;
  return M * (M + 1) / 2 + m;
}

// pair(pair(a, b), pair(c, d)): eight-fold symmetric (ab|cd) over one set.
void qm_copy_packed_pairpair_sym(double* tensor, double* dense, int32_t oa, int32_t ob, int32_t oc, int32_t od,
                                 int32_t na, int32_t nb, int32_t nc, int32_t nd, int32_t direction);
// orientation >= 0: pair(a, b) + P pair(c, d), P = n (n+1)/2 with n the
// functions of the first pair; < 0: pair(a, b) P + pair(c, d), n those of
// the second pair.
void qm_copy_packed_pairpair(double* tensor, double* dense, int32_t n, int32_t orientation, int32_t oa,
                             int32_t ob, int32_t oc, int32_t od, int32_t na, int32_t nb, int32_t nc, int32_t nd,
                             int32_t direction);
// pair(c, d) ma mb + b ma + a (orientation >= 0) or + a mb + b (< 0).
void qm_copy_packed_pair_general(double* tensor, double* dense, int32_t ma, int32_t mb, int32_t orientation,
                                 int32_t oa, int32_t ob, int32_t oc, int32_t od, int32_t na, int32_t nb, int32_t nc,
                                 int32_t nd, int32_t direction);
// pair(P, Q) with P = b s + a, Q = d s + c (orientation >= 0) or P = a s + b,
// Q = c s + d (< 0).
void qm_copy_packed_pair_interleaved(double* tensor, double* dense, int32_t s, int32_t orientation, int32_t oa,
                                     int32_t ob, int32_t oc, int32_t od, int32_t na, int32_t nb, int32_t nc,
                                     int32_t nd, int32_t direction);
// R = d mc + c, C = b ma + a: R ld + C (orientation >= 0) or C ld + R (< 0).
void qm_copy_block4(double* tensor, double* dense, int32_t ma, int32_t mc, int32_t ld, int32_t orientation,
                    int32_t oa, int32_t ob, int32_t oc, int32_t od, int32_t na, int32_t nb, int32_t nc, int32_t nd,
                    int32_t direction);
// Six indices over three pairs: the pair indices sorted s <= m <= L give
// s + m (m+1)/2 + L (L+1)(L+2)/6 (48-fold symmetric).
void qm_copy_packed_pair_triple(double* tensor, double* dense, int32_t oa, int32_t ob, int32_t oc, int32_t od,
                                int32_t oe, int32_t of, int32_t na, int32_t nb, int32_t nc, int32_t nd, int32_t ne,
                                int32_t nf, int32_t direction);

// Four-index kernels over A_ijkl at ((i nj + j) nk + k) nl + l; two-index
// operands row-major with the first named index slow. All accumulate.
void qm_t4_contract_ik_jl(const double* A, const double* B, double* C, int32_t nl, int32_t nk, int32_t nj,
                          int32_t ni);
void qm_t4_contract_il_jk(const double* A, const double* B, double* C, int32_t nl, int32_t nk, int32_t nj,
                          int32_t ni);
void qm_t4_contract_jl_ik(const double* A, const double* B, double* C, int32_t nl, int32_t nk, int32_t nj,
                          int32_t ni);
void qm_t4_contract_jk_il(const double* A, const double* B, double* C, int32_t nl, int32_t nk, int32_t nj,
                          int32_t ni);
void qm_t4_add_outer_ik_jl(double* A, const double* X, const double* Y, int32_t nl, int32_t nk, int32_t nj,
                           int32_t ni, double s);
void qm_t4_add_outer_il_jk(double* A, const double* X, const double* Y, int32_t nl, int32_t nk, int32_t nj,
                           int32_t ni, double s);
void qm_t4_add_outer_jl_ik(double* A, const double* X, const double* Y, int32_t nl, int32_t nk, int32_t nj,
                           int32_t ni, double s);
void qm_t4_add_outer_jk_il(double* A, const double* X, const double* Y, int32_t nl, int32_t nk, int32_t nj,
                           int32_t ni, double s);

}  // namespace kelvane
