// The contraction kernels of the correlated methods: Z := beta Z + scale
// (sum over the contracted indices of X times Y) on named records.
//
// X(p,q,r,s) names an element in storage order, the first index fastest,
// the last the outer (distributed) index of a four-index record; i, j, k, l
// are occupied and a, b, c, d virtual indices.  Two-index records (vo, oo,
// vv) are replicated on the master.  Every kernel is collective (all nodes,
// same arguments, same order) unless it says master only; a beta of exactly
// 0 never reads Z.  Block pre-operation codes (closed shell): -1 transpose,
// 2 twice-minus-transpose (2B - B^T), -2 twice-transpose-minus (-B + 2B^T),
// anything else the block as stored.  Storage codes: 1 as stored, -1
// transposed (for Z: the product added transposed into the stored block).
// The argument order and the meaning of every code follow the comment of
// each kernel; _open kernels work on one spin block with one count per
// index range.
#pragma once

#include <cstdint>

namespace kelvane {

// ======================= ring kernels ("vvvooo terms")
// Course of the X'(a,c,i,k) Y'(c,b,k,j) rings below: 0 (the default) large
// batched products over (c,k) whenever the pool holds them, 1 the block by
// block course (one product per i, j and k).  Both give the same sums to
// rounding; for tests and benchmarks.  The X(c,a,k,i) rings ("caki") take
// one product per i and k over a batch of j in course 0, the same values bit
// for bit.
void ten_ring_select_course(int32_t which);
// Z(a,b,i,j) := beta Z + scale sum_ck X'(a,c,i,k) Y'(c,b,k,j); X pre-op -1 or
// 2, Y pre-op 2, -2 or -1; Z code -1 adds into Z(b,a,i,j).
void ten_contract_vvvooo_acik_cbkj(const char* Z, const char* X, const char* Y, double scale,
                                   double beta, int32_t No, int32_t Nv, int32_t z_code,
                                   int32_t x_pre, int32_t y_pre);
// Z(a,b,i,j) := beta Z + scale R(a,b,i,j) + swapped R(b,a,i,j), R(a,b,i,j) =
// sum_ck X'(a,c,i,k) Y'(c,b,k,j) with the pre-ops above: one ring product
// added in both orientations of the virtual pair (in the block by block
// course, one product for each).
void ten_contract_vvvooo_acik_cbkj_both(const char* Z, const char* X, const char* Y, double scale,
                                        double swapped, double beta, int32_t No, int32_t Nv,
                                        int32_t x_pre, int32_t y_pre);
void ten_contract_vvvooo_acik_cbkj_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_j,
                                        int32_t n_k, int32_t n_a, int32_t n_b, int32_t n_c,
                                        int32_t x_code, int32_t y_code, int32_t z_code);
// type 1: X(a,c,i,k) Y(c,b,k,j) + X(b,c,i,k) Y(a,c,k,j); type -1: X(c,a,i,k)
// Y(c,b,k,j) + X(c,b,i,k) Y(a,c,k,j); type 2: X(a,c,i,k) (2Y(c,b,k,j) -
// Y(b,c,k,j)) - X(c,a,i,k) Y(c,b,k,j); other types add nothing.
void ten_contract_vvvooo_acik_cbkj_pair(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t No, int32_t Nv,
                                        int32_t type);
// The rings of ten_contract_vvvooo_acik_cbkj and _pair with Y the product
// of the singles T, Y(c,b,k,j) = T(c,k) T(b,j), without forming it (No^3
// Nv^2 work): the same codes and types.
void ten_contract_vvvooo_acik_ck_bj(const char* Z, const char* X, const char* T, double scale,
                                    double beta, int32_t No, int32_t Nv, int32_t z_code,
                                    int32_t x_pre, int32_t y_pre);
void ten_contract_vvvooo_acik_ck_bj_pair(const char* Z, const char* X, const char* T,
                                         double scale, double beta, int32_t No, int32_t Nv,
                                         int32_t type);
// The pool doubles these two take: 2 Nv No^3 + 2 Nv^2 No + 2 Nv No^2 +
// 4 Nv No + Nv^2, each of the eight buffers rounded up to 8 doubles.
int64_t ten_ring_singles_doubles(int32_t No, int32_t Nv);
void ten_contract_vvvooo_acik_bcjk_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_j,
                                        int32_t n_k, int32_t n_a, int32_t n_b, int32_t n_c,
                                        int32_t x_code, int32_t y_code, int32_t z_code);
// Z(a,b,i,j) := beta Z + scale sum_ck X(c,a,k,i) Y(c,b,k,j); the X code is
// negated before use; X distributed over i.
void ten_contract_vvvooo_caki_cbkj_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_j,
                                        int32_t n_k, int32_t n_a, int32_t n_b, int32_t n_c,
                                        int32_t x_code, int32_t y_code, int32_t z_code);
// Z(a,b,i,j) := beta Z + scale sum_ck X~(c,a,k,i) Y'(c,b,k,j); X code -1
// reads X(a,c,k,i); Y pre-op 2 or -1.
void ten_contract_vvvooo_caki_cbkj(const char* Z, const char* X, const char* Y, double scale,
                                   double beta, int32_t No, int32_t Nv, int32_t z_code,
                                   int32_t x_code, int32_t y_pre);
// G(a,i) += scale sum_bj (w0 R(a,b,i,j) + w1 R(b,a,j,i) + w2 R(b,a,i,j) +
// w3 R(a,b,j,i)) T(b,j) for the ring R(a,b,i,j) = sum_ck X'(a,c,i,k)
// Y'(c,b,k,j) (pre-ops of X and Y as above), without forming R: products of
// one-slice operands with T, No^3 Nv^2 work. G and T replicated (Nv x No);
// X and Y gathered whole on every node.
void ten_ring_views_bj(const char* G, const char* X, const char* Y, const char* T, double scale,
                       const double* weights, int32_t x_pre, int32_t y_pre, int32_t No, int32_t Nv);
void ten_contract_vvvooo_abck_ckij(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv);
void ten_contract_vvvooo_abck_ckij_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_i, int32_t n_jk, int32_t n_ac,
                                        int32_t n_b);
void ten_contract_vvvooo_back_ckji_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_ik, int32_t n_j, int32_t n_a,
                                        int32_t n_bc);

// ======================= hole ladders and vooo rings ("vvoooo terms")
void ten_contract_vvoooo_alik_bkjl(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv, int32_t x_mode, int32_t y_mode,
                                   int32_t z_code);
void ten_contract_vvoooo_alik_bkjl_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_i, int32_t n_j, int32_t n_kl,
                                        int32_t n_a, int32_t n_b);
void ten_contract_vvoooo_bkli_alkj_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_ik, int32_t n_jl, int32_t n_a,
                                        int32_t n_b);
void ten_contract_vvoooo_ijkl_abkl(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv);
void ten_contract_vvoooo_ijkl_abkl_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_ik, int32_t n_jl, int32_t n_a,
                                        int32_t n_b);
void ten_contract_vvoooo_klij_abkl(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv);
void ten_contract_vvoooo_klij_abkl_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_ik, int32_t n_jl, int32_t n_a,
                                        int32_t n_b);

// ======================= particle ladders and vvvv pieces ("vvvvoo terms")
// Z(a,b,j,i) += w sum_cd X(a,b,c,d) Y(c,d,j,i) for j <= i, w = 2 below the
// diagonal; blocks j > i untouched.  The residual builders complete the
// pairs afterwards with ten_symmetrize_vvoo_baji (flag 0).  The outer
// indices run in batches sized from the free pool memory (the same on all
// nodes).
void ten_contract_vvvvoo_abcd_cdij(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv);
void ten_contract_vvvvoo_abcd_cdij_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_j, int32_t n_i, int32_t n_1,
                                        int32_t n_2, int32_t triangle);
// Z(a,b,c,d) := Z0 + scale sum_ij X(a,b,i,j) [2Y(c,d,i,j) - Y(d,c,i,j)];
// Y is the second, X the third argument; beta selects Z0 (old Z or 0).
void ten_contract_vvvvoo_abij_cdij(const char* Z, const char* Y, const char* X, double scale,
                                   double beta, int32_t No, int32_t Nv);
void ten_contract_vvvvoo_abij_cdij_open(const char* Z, const char* Y, const char* X,
                                        double scale, double beta, int32_t n_i, int32_t n_j,
                                        int32_t n_1, int32_t n_2);
// Batch size of the ladders: outer indices per batch for free pool bytes F.
int32_t ten_ladder_batch_size(int64_t free_bytes, int64_t x_slice, int64_t slice,
                              int64_t gather, int32_t n_outer);

// ======================= singles results Z(a,i) (replicated)
void ten_contract_vvvoo_bcaj_bcij(const char* X, const char* Y, const char* Z, int32_t No,
                                  int32_t Nv);
void ten_contract_vvvoo_bcaj_bcij_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_i, int32_t n_j,
                                       int32_t n_ab, int32_t n_c);
void ten_contract_vvvoo_abcj_cbij(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv, int32_t mode);
void ten_contract_vvvoo_abcj_cbij_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_i, int32_t n_j, int32_t n_a,
                                       int32_t n_b, int32_t n_c, int32_t x_code);
void ten_contract_vvooo_bijk_bajk(const char* X, const char* Y, const char* Z, double scale,
                                  double beta, int32_t No, int32_t Nv);
void ten_contract_vvooo_bijk_bajk_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_j, int32_t n_ik,
                                       int32_t n_b, int32_t n_a);
void ten_contract_vvooo_bjik_abjk(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv);
void ten_contract_vvooo_bjik_abjk_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_i, int32_t n_jk, int32_t n_v);
void ten_contract_vvooo_bjki_abjk(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv);
void ten_contract_vvooo_bjki_abjk_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_ij, int32_t n_k, int32_t n_a,
                                       int32_t n_b);
void ten_contract_voooo_ajkl_ijkl(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv);
void ten_contract_voooo_ajkl_ijkl_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_ij, int32_t n_kl, int32_t n_v);
void ten_contract_voooo_ajkl_jilk_open(const char* X, const char* Y, const char* Z,
                                       double scale, int32_t n_ik, int32_t n_jl, int32_t n_v);
void ten_contract_voooo_ajkl_klij(const char* X, const char* Y, const char* Z, double scale,
                                  int32_t No, int32_t Nv);
void ten_contract_voooo_ajkl_klij_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_ik, int32_t n_jl,
                                       int32_t n_v);
void ten_contract_voooo_ajkl_lkji_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_ik, int32_t n_jl,
                                       int32_t n_v);
void ten_contract_vvoo_abij_bj(const char* X, const char* Y, const char* Z, double scale,
                               double beta, int32_t No, int32_t Nv, int32_t mode);
void ten_contract_vvoo_abij_bj_open(const char* X, const char* Y, const char* Z, double scale,
                                    double beta, int32_t n_i, int32_t n_j, int32_t n_a,
                                    int32_t n_b, int32_t code);
void ten_contract_vvoo_baji_bj_open(const char* X, const char* Y, const char* Z, double scale,
                                    double beta, int32_t n_j, int32_t n_i, int32_t n_b,
                                    int32_t n_a, int32_t code);
void ten_contract_voo_aji_aj(const char* X, const char* Y, const char* Z, double scale,
                             double beta, int32_t No, int32_t Nv);
void ten_contract_vooo_akij_kj(const char* X, const char* Y, const char* Z, double scale,
                               int32_t No, int32_t Nv);
void ten_contract_vooo_akij_kj_open(const char* X, const char* Y, const char* Z, double scale,
                                    int32_t n_i, int32_t n_jk, int32_t n_a);
void ten_contract_vvvo_cabi_bc(const char* X, const char* Y, const char* Z, double scale,
                               int32_t No, int32_t Nv);
void ten_contract_vvvo_cabi_bc_open(const char* X, const char* Y, const char* Z, double scale,
                                    int32_t n_i, int32_t n_bc, int32_t n_a);
// Master only.
void ten_contract_vvo_ci_ca(const char* Z, const char* Y, const char* X, double scale,
                            int32_t No, int32_t Nv, int32_t code);
void ten_contract_voo_ak_ki(const char* Z, const char* Y, const char* X, double scale,
                            double beta, int32_t No, int32_t Nv, int32_t code);
void ten_trace_vooo_ajij(const char* X, const char* Z, int32_t No, int32_t Nv);
void ten_trace_vooo_ajij_open(const char* X, const char* Z, double scale, double beta,
                              int32_t n_i, int32_t n_j, int32_t n_a);

// ======================= occupied-pair and virtual-pair results (replicated)
void ten_contract_vvooo_abik_abjk(const char* X, const char* Y, const char* Z, double scale,
                                  double beta, int32_t No, int32_t Nv);
void ten_contract_vvooo_abik_abjk_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_ij, int32_t n_k,
                                       int32_t n_a, int32_t n_b);
void ten_contract_vvooo_abki_abkj_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_k, int32_t n_ij,
                                       int32_t n_a, int32_t n_b);
void ten_contract_vvvoo_acij_bcij(const char* X, const char* Y, const char* Z, double scale,
                                  double beta, int32_t No, int32_t Nv);
void ten_contract_vvvoo_acij_bcij_open(const char* X, const char* Y, const char* Z,
                                       double scale, double beta, int32_t n_i, int32_t n_j,
                                       int32_t n_ab, int32_t n_c, int32_t code);
void ten_contract_vooo_ckji_cj(const char* X, const char* Y, const char* Z, int32_t No,
                               int32_t Nv);
void ten_contract_vooo_ckji_cj_open(const char* X, const char* Y, const char* Z, double scale,
                                    double beta, int32_t n_j, int32_t n_ik, int32_t n_c,
                                    int32_t code);
// Master only.
void ten_contract_voo_ai_aj(const char* Z, const char* X, const char* Y, double scale,
                            double beta, int32_t No, int32_t Nv);
void ten_contract_vvo_ai_bi(const char* Z, const char* X, const char* Y, double scale,
                            double beta, int32_t No, int32_t Nv);

// ======================= singles-driven doubles, vvvo and vooo intermediates
void ten_contract_vvvoo_abcj_ci(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv);
void ten_contract_vvvoo_abcj_ci_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_j, int32_t n_ac, int32_t n_b);
void ten_contract_vvvoo_baci_cj_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_j, int32_t n_a, int32_t n_bc);
void ten_contract_vvvoo_cbaj_ci(const char* Z, const char* X, const char* Y, int32_t No,
                                int32_t Nv, int32_t mode);
void ten_contract_vvvoo_cbaj_ci_open(const char* Z, const char* X, const char* Y, int32_t n_i,
                                     int32_t n_j, int32_t n_a, int32_t n_b, int32_t n_c,
                                     int32_t mode);
void ten_contract_vvooo_akij_bk(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv);
void ten_contract_vvooo_akij_bk_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_jk, int32_t n_a, int32_t n_b);
void ten_contract_vvooo_bkji_ak_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_ik, int32_t n_j, int32_t n_a, int32_t n_b);
void ten_contract_vvvoo_abji_cj(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv);
void ten_contract_vvvoo_abji_cj_open(const char* Z, const char* X, const char* Y, double scale,
                                     double beta, int32_t n_j, int32_t n_i, int32_t n_ac,
                                     int32_t n_b);
void ten_contract_vvvoo_cbki_ak_open(const char* Z, const char* X, const char* Y, double scale,
                                     double beta, int32_t n_k, int32_t n_i, int32_t n_a,
                                     int32_t n_b, int32_t n_c, int32_t z_code);
void ten_contract_vvvoo_bcij_aj(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv, int32_t z_code);
// Course of the two kernels below: 0 (the default) one product per k over a
// batch of j whenever the pool holds it, 1 one product per j and k.  Both
// give the same values bit for bit; for tests and benchmarks.
void ten_bcak_select_course(int32_t which);
void ten_contract_vvvooo_bcak_bcij(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv);
void ten_contract_vvvooo_bcak_bcij_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_i, int32_t n_jk, int32_t n_ab,
                                        int32_t n_c);
void ten_contract_vvooo_acki_cj(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv);
void ten_contract_vvooo_acji_ck(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv);
void ten_contract_vvooo_caij_ck_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_j, int32_t n_ik, int32_t n_a, int32_t n_c);
void ten_contract_vvooo_caik_cj_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_j, int32_t n_ik, int32_t n_a, int32_t n_c);
void ten_contract_vvooo_acjk_ci(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv, int32_t mode);
void ten_contract_vvooo_acjk_ci_open(const char* Z, const char* X, const char* Y, double scale,
                                     double beta, int32_t n_j, int32_t n_ik, int32_t n_a,
                                     int32_t n_c);

// ======================= doubles results: Fock-type and singles products
void ten_contract_vvoooo_ijkl_ak_bl(const char* Z, const char* X, const char* Y, const char* W,
                                    double scale, int32_t No, int32_t Nv, int32_t flag);
void ten_contract_vvoooo_ijkl_ak_bl_open(const char* Z, const char* X, const char* Y,
                                         const char* W, double scale, int32_t n_ik,
                                         int32_t n_jl, int32_t n_a, int32_t n_b);
void ten_contract_vvooo_abkj_ki(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv, int32_t code);
void ten_contract_vvooo_abkj_ki_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_ik, int32_t n_j, int32_t n_a, int32_t n_b);
void ten_contract_vvooo_abik_kj_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_jk, int32_t n_a, int32_t n_b);
void ten_contract_vvvoo_cbij_ca(const char* Z, const char* X, const char* Y, double scale,
                                double beta, int32_t No, int32_t Nv, int32_t code);
void ten_contract_vvvoo_cbij_ca_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_j, int32_t n_ac, int32_t n_b,
                                     int32_t code);
void ten_contract_vvvoo_acij_cb_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_j, int32_t n_a, int32_t n_bc,
                                     int32_t code);
void ten_product_vvoo_ai_bj(const char* Z, const char* X, const char* Y, double scale,
                            double beta, int32_t No, int32_t Nv, int32_t code);
void ten_product_vvoo_ai_bj_open(const char* Z, const char* X, const char* Y, double scale,
                                 double beta, int32_t n_i, int32_t n_j, int32_t n_a, int32_t n_b,
                                 int32_t mode);

// ======================= four-occupied intermediates Z(i,j,k,l)
// Course of the two XabklYabij kernels below: 0 (the default) one product
// per l over a batch of j whenever the pool holds it, 1 one product per j
// and l.  Both give the same values bit for bit; for tests and benchmarks.
void ten_abkl_select_course(int32_t which);
void ten_contract_vvoooo_abkl_abij(const char* Z, const char* X, const char* Y, double scale,
                                   double beta, int32_t No, int32_t Nv, int32_t mode);
void ten_contract_vvoooo_abkl_abij_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_ik, int32_t n_jl,
                                        int32_t n_a, int32_t n_b);
void ten_contract_vvoooo_cdkl_ci_dj(const char* Z, const char* X, const char* Y, const char* W,
                                    int32_t No, int32_t Nv, int32_t flag);
void ten_contract_vvoooo_cdkl_ci_dj_open(const char* Z, const char* X, const char* Y,
                                         const char* W, int32_t n_ik, int32_t n_jl, int32_t n_c,
                                         int32_t n_d);
void ten_contract_voooo_cjkl_ci(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv);
void ten_contract_voooo_cjkl_ci_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_i, int32_t n_l, int32_t n_c);
void ten_contract_voooo_cilk_cj_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_ik, int32_t n_jl, int32_t n_c);

// ======================= three-occupied and three-virtual intermediates
void ten_contract_vvoooo_bikl_bajl(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv);
void ten_contract_vvoooo_bjkl_abil(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv);
// The same ring with the integral's last two occupied indices swapped,
// X(b,j,l,k) = (bl|kj): the exchange vooo ring of the CCSD residual.
void ten_contract_vvoooo_bjlk_abil(const char* Z, const char* X, const char* Y, int32_t No,
                                   int32_t Nv);
void ten_contract_vvoooo_bilk_balj_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_jk,
                                        int32_t n_l, int32_t n_a, int32_t n_b);
void ten_contract_vvoooo_bikl_ablj_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_jk,
                                        int32_t n_l, int32_t n_a, int32_t n_b);
void ten_contract_vvoooo_bjlk_abil_open(const char* Z, const char* X, const char* Y,
                                        double scale, double beta, int32_t n_i, int32_t n_jk,
                                        int32_t n_l, int32_t n_a, int32_t n_b);
void ten_contract_vvvooo_abjk_cijk(const char* Z, const char* X, const char* Y, double scale,
                                   int32_t No, int32_t Nv);
void ten_contract_vvvooo_abjk_cijk_open(const char* Z, const char* X, const char* Y,
                                        double scale, int32_t n_j, int32_t n_ik, int32_t n_ac,
                                        int32_t n_b);
void ten_contract_voooo_lijk_al(const char* Z, const char* X, const char* Y, double scale,
                                int32_t No, int32_t Nv);
void ten_contract_voooo_lijk_al_open(const char* Z, const char* X, const char* Y, double scale,
                                     int32_t n_jl, int32_t n_ik, int32_t n_a);
void ten_product_vooo_aj_ik(const char* Z, const char* X, const char* Y, double scale,
                            int32_t No, int32_t Nv, int32_t y_code, int32_t mode);
void ten_product_vooo_aj_ik_open(const char* Z, const char* X, const char* Y, double scale,
                                 int32_t n_j, int32_t n_ik, int32_t n_a, int32_t mode);
void ten_product_vvvo_ac_bi(const char* Z, const char* X, const char* Y, double scale,
                            int32_t No, int32_t Nv, int32_t x_code, int32_t layout);
void ten_product_vvvo_ac_bi_open(const char* Z, const char* X, const char* Y, double scale,
                                 int32_t n_i, int32_t n_ac, int32_t n_b, int32_t x_code,
                                 int32_t layout);

// ======================= three-index amplitudes: occupied vectors x(i) (No
// doubles, master), v vectors (Nv doubles, master), voo records X(a,j,i)
// (slices over i of one Nv x No block) and vvo records Z(a,b,j) (slices
// over j of one Nv x Nv block).  Y~(a,j,i) = 2Y(a,j,i) - Y(a,i,j).
// Z(a,j,i) := beta Z + scale sum_k X(a,k,j,i) Y(k).
void ten_contract_vooo_akji_k(const char* Z, const char* X, const char* Y, double scale,
                              double beta, int32_t No, int32_t Nv);
// Z(a,i,j,k) := scale Y(i) X~(a,j,k) (Z overwritten).
void ten_product_vooo_ajk_i(const char* Z, const char* X, const char* Y, double scale,
                            int32_t No, int32_t Nv);
// Z(i) += scale sum_ajk Y(a,i,j,k) X~(a,j,k).
void ten_contract_vooo_ajk_aijk(const char* X, const char* Y, const char* Z, double scale,
                                int32_t No, int32_t Nv);
// Z(a) := scale sum_bkj [2Y(b,a,k,j) - Y(a,b,k,j)] X(b,k,j).
void ten_contract_vvoo_bkj_bakj(const char* X, const char* Y, const char* Z, double scale,
                                int32_t No, int32_t Nv);
// Z(a,b,j) := scale sum_i X(a,b,j,i) Y(i) (vvo).
void ten_contract_vvoo_abji_i(const char* Z, const char* X, const char* Y, double scale,
                              int32_t No, int32_t Nv);
// Z(j) += scale sum_abi X(a,b,i,j) [2Y(a,b,i) - Y(b,a,i)].
void ten_contract_vvoo_abij_abi(const char* X, const char* Y, const char* Z, double scale,
                                int32_t No, int32_t Nv);
// Z(i) += scale sum_a X(a,i) Y(a); master only.
void ten_contract_vo_ai_a(const char* X, const char* Y, const char* Z, double scale, int32_t n_i,
                          int32_t n_a);
// Z(a,i,j) += sum_kl X(i,j,k,l) Y(a,k,l).
void ten_contract_voooo_ijkl_akl(const char* Z, const char* X, const char* Y, int32_t No,
                                 int32_t Nv);
// Z(a,j,i) := beta Z + scale Y(a,j) W(i).
void ten_product_voo_aj_i(const char* Z, const char* Y, const char* W, double scale, double beta,
                          int32_t No, int32_t Nv);
// Z(a,i,j) := beta Z + scale sum_k X(a,k,j) Y(k,i).
void ten_contract_vooo_akj_ki(const char* Z, const char* X, const char* Y, double scale,
                              double beta, int32_t No, int32_t Nv);
// Z(a,i,j) := beta Z + scale sum_k X(a,i,k) Y(k,j).
void ten_contract_vooo_aik_kj(const char* Z, const char* X, const char* Y, double scale,
                              double beta, int32_t No, int32_t Nv);
// Z(a,i,j) := beta Z + scale sum_c Y(c,a) X(c,i,j).
void ten_contract_vvoo_cij_ca(const char* Z, const char* X, const char* Y, double scale,
                              double beta, int32_t No, int32_t Nv);
// Z(a,i,j) += sum_ck X(a,c,i,k) [2Y(c,k,j) - Y(c,j,k)].
void ten_contract_vvooo_acik_ckj(const char* Z, const char* X, const char* Y, int32_t No,
                                 int32_t Nv);
// Z(a,i,j) -= sum_ck X(a,c,k,i) Y(c,k,j).
void ten_contract_vvooo_acki_ckj(const char* Z, const char* X, const char* Y, int32_t No,
                                 int32_t Nv);
// Z(a,i,j) -= sum_ck X(a,c,k,j) Y(c,i,k).
void ten_contract_vvooo_ackj_cik(const char* Z, const char* X, const char* Y, int32_t No,
                                 int32_t Nv);
// Z(a,b) := sum_ci [2X(a,c,b,i) - X(c,a,b,i)] Y(c,i).
void ten_contract_vvvo_acbi_ci(const char* X, const char* Y, const char* Z, int32_t No,
                               int32_t Nv);
// flag 0: Z(a,b,i) := sum_cj X(c,a,b,j) Y(c,i,j); otherwise
// Z(a,b,i) := sum_cj {[2X(a,c,b,j) - X(c,a,b,j)] Y(c,j,i) - X(a,c,b,j) Y(c,i,j)}.
void ten_contract_vvvoo_cabj_cij(const char* X, const char* Y, const char* Z, int32_t No,
                                 int32_t Nv, int32_t flag);
// flag 0: Z(a,j,i) := beta Z + scale sum_b Y(b,a,i) X(b,j); otherwise
// Z(a,j,i) := beta Z + scale sum_b Y(b,a,j) X(b,i); Y a vvo record, X a vo
// record (master).
void ten_contract_vvo_bai_bj(const char* Z, const char* Y, const char* X, double scale, double beta,
                             int32_t No, int32_t Nv, int32_t flag);
// Ionised-state density pieces.  Z(p,q) := (scale/2) [X(p) Y(q) + Y(p) X(q)],
// master only.
void ten_product_oo_i_j(const char* Z, const char* X, const char* Y, double scale, int32_t n);
// Z(a,i) := scale sum_j [2X(a,i,j) - X(a,j,i)] Y(j).
void ten_contract_voo_aij_j(const char* Z, const char* X, const char* Y, double scale, int32_t No,
                            int32_t Nv);
// Z(i,j) += scale sum_ak [Y~(a,k,i) X(a,k,j) + Y~(a,i,k) X(a,j,k)].
void ten_contract_vooo_akj_aki(const char* Z, const char* Y, const char* X, double scale,
                               int32_t No, int32_t Nv);
// Z(a,b) := scale sum_kj Y~(a,k,j) X(b,k,j).
void ten_contract_vvoo_bkj_akj(const char* Z, const char* Y, const char* X, double scale,
                               int32_t No, int32_t Nv);
// Z(i,j,k,l) := scale sum_c Y~(c,i,j) X(c,k,l).
void ten_contract_voooo_ckl_cij(const char* Z, const char* Y, const char* X, double scale,
                                int32_t No, int32_t Nv);
// Z(a,b,i,j) := scale sum_k {X~(a,j,k) Y(b,i,k) + X~(a,k,j) Y(b,k,i)}.
void ten_contract_vvooo_ajk_bik(const char* Z, const char* Y, const char* X, double scale,
                                int32_t No, int32_t Nv);
// Z(a,b,i,j) := scale sum_k Y~(a,i,k) X~(b,j,k).
void ten_contract_vvooo_bjk_aik(const char* Z, const char* Y, const char* X, double scale,
                                int32_t No, int32_t Nv);

// ======================= configuration interaction with single substitutions
// X = (vv|oo) record X(a,b,i,j) = (ai|bj), Y = exchange record Y(a,b,i,j) =
// (ab|ij); singles vectors T(a,i) at a + Nv i.
// E(a,i) = ev[a] - eo[i] + 2 X(a,a,i,i) - Y(a,a,i,i), written by the master.
void ten_cis_diagonal(const char* X, const char* Y, const char* eo, const char* ev, const char* E,
                      int32_t No, int32_t Nv);
// For the trial vectors in slots first .. first + count - 1 of the
// replicated record T: S_k(a,j) = (ev[a] - eo[j]) T_k(a,j)
// + sum_bi [2 X(a,b,j,i) - Y(b,a,j,i)] T_k(b,i), into the same slots of S
// (master).  Every integral slice is read once for the whole batch.
void ten_cis_sigma_vectors(const char* X, const char* Y, const char* eo, const char* ev,
                           const char* T, const char* S, int32_t first, int32_t count, int32_t No,
                           int32_t Nv);

}  // namespace kelvane
