// Two-electron coupling kernels of the general CI sigma build: internal
// double replacements (blocks (oo|oo) and (oo|ov)) and replacements that
// change the external part (blocks (oo|vv), the exchange-order X and
// (ov|vv)). Slices, phases and the update rule y1 += H x2, y2 += H^T x1 as
// in gci_kernels.h; internal orbitals absolute (below c = n = nr), external
// indices relative.
#pragma once

#include <cstdint>

namespace kelvane {

// ---- internal double replacements, equal external parts
// same spin: H = sign ((DB|CA) - (DA|CB)); opposite spin: H = sign (DB|CA);
// R = (oo|oo).
void gci_couple_oooo_same_scalar(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                 int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n);
void gci_couple_oooo_opposite_scalar(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                     int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n);
void gci_couple_oooo_same_vector(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                 int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n, int32_t m);
void gci_couple_oooo_opposite_vector(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                     int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n, int32_t m);
void gci_couple_oooo_same_square(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                 int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n, int32_t m);
void gci_couple_oooo_opposite_square(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                     int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n, int32_t m);
void gci_couple_oooo_same_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                   int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n, int32_t m);
void gci_couple_oooo_opposite_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                       int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n,
                                       int32_t m);

// ---- one new external t, R = (oo|ov):
// v_same(t) = (CA|Bt') - (CB|At'), v_opp1(t) = (CA|Bt'), v_opp2(t) = (CB|At').
#define KELVANE_GCI_OOOV(name)                                                                                 \
  void name(double* y1, double* y2, const double* x1, const double* x2, const double* R, int32_t A, int32_t B,  \
            int32_t C, int32_t sign, int32_t n, int32_t m);
KELVANE_GCI_OOOV(gci_couple_ooov_same_scalar_vector)
KELVANE_GCI_OOOV(gci_couple_ooov_opposite_scalar_vector)
KELVANE_GCI_OOOV(gci_couple_ooov_same_vector_square)
KELVANE_GCI_OOOV(gci_couple_ooov_opposite_vector_square)
KELVANE_GCI_OOOV(gci_couple_ooov_same_vector_square_t)
KELVANE_GCI_OOOV(gci_couple_ooov_opposite_vector_square_t)
KELVANE_GCI_OOOV(gci_couple_ooov_same_vector_triangle)
KELVANE_GCI_OOOV(gci_couple_ooov_opposite_vector_triangle)
#undef KELVANE_GCI_OOOV

// ---- external replacements; R[A][B] is the m x m matrix at (A nr + B) m m
// of an [i][j][a][b] block.
#define KELVANE_GCI_OOVV1(name)                                                                                \
  void name(double* y1, double* y2, const double* x1, const double* x2, const double* R, int32_t A, int32_t B,  \
            int32_t sign, int32_t nr, int32_t m);
#define KELVANE_GCI_OOVV2(name)                                                                                \
  void name(double* y1, double* y2, const double* x1, const double* x2, const double* Rc, const double* Rx,     \
            int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m);
// scalar against square: H[s][t] = sign R[A][B][s][t]; against triangle:
// H[P(u,v)] = sign (R[A][B][u][v] - R[A][B][v][u]).
KELVANE_GCI_OOVV1(gci_couple_oovv_opposite_scalar_square)
KELVANE_GCI_OOVV1(gci_couple_oovv_same_scalar_triangle)
// vector against vector: H[s][t] = sign (Rc - Rx)[B][A][s][t] or sign R[B][A][s][t].
KELVANE_GCI_OOVV2(gci_couple_oovv_same_vector)
KELVANE_GCI_OOVV1(gci_couple_oovv_opposite_vector)
KELVANE_GCI_OOVV1(gci_couple_oovv_cross_vector)
// square against square: Wc = sign Rc[B][A], Wd = Wc - sign Rx[B][A]; _a
// puts Wd on the fast index and Wc on the slow one, _b the reverse.
KELVANE_GCI_OOVV2(gci_couple_oovv_square_a)
KELVANE_GCI_OOVV2(gci_couple_oovv_square_b)
// triangle against triangle: Y1 = X2 W + W^T X2 with W = sign (Rc - Rx)[B][A]
// or sign R[B][A].
KELVANE_GCI_OOVV2(gci_couple_oovv_same_triangle)
KELVANE_GCI_OOVV1(gci_couple_oovv_opposite_triangle)
// triangle (first) against square (second), W = sign R[B][A]: the square's
// slow index (or, _t, its fast index) is the one replaced.
KELVANE_GCI_OOVV1(gci_couple_oovv_square_triangle)
KELVANE_GCI_OOVV1(gci_couple_oovv_square_triangle_t)
#undef KELVANE_GCI_OOVV1
#undef KELVANE_GCI_OOVV2

// ---- internal A replaced by an external together with an external
// replacement, R = (ov|vv) at ((A m + i) m + j) m + k; first slice a vector
// (index k); c is not read.
#define KELVANE_GCI_OVVV(name)                                                                                 \
  void name(double* y1, double* y2, const double* x1, const double* x2, const double* R, int32_t A,             \
            int32_t sign, int32_t c, int32_t m);
KELVANE_GCI_OVVV(gci_couple_ovvv_vector_square)
KELVANE_GCI_OVVV(gci_couple_ovvv_vector_square_t)
KELVANE_GCI_OVVV(gci_couple_ovvv_vector_triangle)
#undef KELVANE_GCI_OVVV

}  // namespace kelvane
