// Algebra on whole distributed and replicated records: slot combinations
// and overlaps, orbital-energy denominators and diagonal densities, partial
// traces, pair (anti)symmetrisation, spin-block mirrors and corner copies.
// Every operation is collective unless it says master only; record layouts
// as in records.h, element (p, q, j, i) of a four-index record being element
// (p, q) of block j of outer index i.
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------ combinations and overlaps
// Z[zslot] := beta Z[zslot] + sum_k<n coef[k] Y[yfirst + k].  beta and coef
// are the master's; a zero coefficient never reads its slot, beta 0 never
// reads Z.  Z may be Y.
void ten_combine_replicated_slots(const char* Z, const char* Y, const double* coef, double beta,
                                  int32_t zslot, int32_t yfirst, int32_t n, int32_t rows,
                                  int32_t cols);
// Z(a,b,i,j) += coef Y(b,a,i,j): every Nv x Nv block of Y added transposed
// (closed-shell doubles records, coef the master's).
void ten_add_transposed_vvoo(const char* Z, const char* Y, double coef, int32_t No, int32_t Nv);
// Closed-shell doubles (Nv, Nv, No, No); spin flag non-zero: each Y block
// enters as 2B - B^T.
void ten_combine_vvoo_slots(const char* Z, const char* Y, const double* coef, double beta,
                            int32_t zslot, int32_t yfirst, int32_t n, int32_t No, int32_t Nv,
                            int32_t spin);
void ten_combine_distributed_slots(const char* Z, const char* Y, const double* coef, double beta,
                                   int32_t zslot, int32_t yfirst, int32_t n, int32_t c, int32_t d,
                                   int32_t a, int32_t b);
void ten_combine_voo_slots(const char* Z, const char* Y, const double* coef, double beta,
                           int32_t zslot, int32_t yfirst, int32_t n, int32_t No, int32_t m);
// out[k] = 2 <X[xfirst+k] | Y[yslot]> (master only).
void ten_dot_replicated_slots(const char* X, const char* Y, double* out, int32_t xfirst,
                              int32_t yslot, int32_t n, int32_t rows, int32_t cols);
// out[k] += <X[xfirst+k] | Y[yslot]>, blocks of m doubles (master only).
void ten_add_dot_replicated_slots(const char* X, const char* Y, double* out, int32_t xfirst,
                                  int32_t yslot, int32_t n, int32_t m);
// out[k] = <X[xfirst+k] | Y~[yslot]>, k < |n|; Y spin-adapted for n >= 0.
void ten_dot_vvoo_slots(const char* X, const char* Y, double* out, int32_t xfirst, int32_t yslot,
                        int32_t n, int32_t No, int32_t Nv);
// out[k] += <X[xfirst+k] | Y~[yslot]>, Y~(.,j,i) = 2Y(.,j,i) - Y(.,i,j).
void ten_dot_voo_slots(const char* X, const char* Y, double* out, int32_t xfirst, int32_t yslot,
                       int32_t n, int32_t No, int32_t m);
void ten_dot_distributed_slots(const char* X, const char* Y, double* out, int32_t xfirst,
                               int32_t yslot, int32_t n, int32_t c, int32_t d, int32_t a,
                               int32_t b);

// ------------------------------------------------ denominators, diagonal densities
// Z := beta Z + scale G / Delta (sign < 0) or + scale Delta G (sign >= 0).
void ten_apply_denominator_vo(const char* Z, const char* G, const char* eo, const char* ev,
                              double beta, double scale, int32_t No, int32_t Nv, int32_t sign);
void ten_apply_denominator_vvoo(const char* Z, const char* G, const char* eo, const char* ev,
                                double beta, double scale, int32_t No, int32_t Nv, int32_t sign);
void ten_apply_denominator_voo(const char* Z, const char* G, const char* eo, const char* ev,
                               double beta, double scale, int32_t No, int32_t Nv, int32_t sign);
void ten_apply_denominator_vvoo_open(const char* Z, const char* G, const char* eo1,
                                     const char* eo2, const char* ev1, const char* ev2,
                                     double beta, double scale, int32_t No1, int32_t No2,
                                     int32_t Nv1, int32_t Nv2, int32_t sign);
// Z(p) := beta Z(p) - scale G(p)/D(p) (sign < 0) or - scale D(p) G(p) (master only).
void ten_apply_diagonal_vector(const char* Z, const char* G, const char* D, double beta,
                               double scale, int32_t n, int32_t sign);
void ten_add_singles_diagonal_density(const char* X, const char* Y, const char* d_o,
                                      const char* d_v, double scale, double accumulate,
                                      int32_t No, int32_t Nv);
void ten_add_doubles_diagonal_density(const char* X, const char* Y, const char* d_o,
                                      const char* d_v, double scale, double beta, int32_t No,
                                      int32_t Nv);
void ten_add_open_diagonal_density(const char* X, const char* Y, const char* d_o1,
                                   const char* d_o2, const char* d_v1, const char* d_v2,
                                   double scale, double beta, int32_t No1, int32_t No2,
                                   int32_t Nv1, int32_t Nv2);

// ------------------------------------------------ traces, symmetrisation, mirrors
void ten_trace_oooo_ikjk(const char* X, const char* Z, int32_t No, int32_t mode);
void ten_trace_oooo_ikjk_open(const char* X, const char* Z, double scale, double beta, int32_t n,
                              int32_t m);
void ten_trace_oooo_kikj_open(const char* X, const char* Z, double scale, double beta, int32_t m,
                              int32_t n);
void ten_trace_vvoo_abii(const char* X, const char* Z, double scale, double beta, int32_t No,
                         int32_t n, int32_t mode);
void ten_trace_vvoo_aaij(const char* X, const char* Z, double scale, double beta, int32_t No,
                         int32_t n, int32_t mode);
void ten_trace_replicated(const char* name, double* out, int32_t n);
void ten_symmetrize_replicated(const char* name, int32_t n);
// flag 0: Z(a,b,j,i) := (Z(a,b,j,i) + Z(b,a,i,j))/2; else Z(a,b,j,i) := Z(b,a,i,j).
void ten_symmetrize_vvoo_baji(const char* name, int32_t No, int32_t Nv, int32_t flag);
void ten_antisymmetrize_vvoo_baji_open(const char* name, int32_t No, int32_t Nv);
// max |X(a,b,i,j) - X(b,a,j,i)| / max |X| of a closed-shell doubles record (0
// for a zero record), the same on every node (collective).
double ten_pair_asymmetry_vvoo(const char* name, int32_t No, int32_t Nv);
// Z(p,q,j,i) := alpha Z(p,q,j,i) + beta X(q,p,i,j).
void ten_transpose_vvoo_baji_open(const char* Z, const char* X, double alpha, double beta,
                                  int32_t No_i, int32_t No_j, int32_t a, int32_t b);
// direction < 1: small c x c blocks into the corners of the large e x e
// blocks; otherwise the corners out into the small record.
void ten_copy_vvoo_subblock(const char* large, const char* small, int32_t c_large, int32_t e,
                            int32_t No, int32_t c, int32_t direction);

}  // namespace kelvane
