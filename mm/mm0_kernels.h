// Term kernels of the MM0 models: small pure functions that take the
// positions of the two, three or four atoms of one term and a few
// parameters, and return the value with, on request, its gradient and
// Hessian blocks.
//
// Convention: outputs first (value, gradient blocks of 3 doubles, Hessian
// blocks), then positions (3 doubles, bohr), then parameters. A null first
// gradient pointer asks for the value only, a null first Hessian pointer for
// value and gradient. Outputs are stored, never accumulated.
//
// Pair kernels (d = X1 - X2, r = |d|) return the gradient with respect to X1,
// (E'/r) d, and the Hessian block with respect to X1 twice, packed (xx, yx,
// yy, zx, zy, zz): B d d^T + (E'/r) I with B = (E'' - E'/r)/r^2.
// Kernels of three or more atoms return the lower triangle of their Hessian
// by 3x3 blocks, block row after block row; diagonal blocks packed, off-
// diagonal blocks (i, j), i > j, row-major with rows the components of atom i.
//
// Also the radial switches and the damped interaction of point multipoles in
// real solid harmonics, and the adders that place blocks into a packed
// Hessian over 3N coordinates (element (p, q), q <= p, at p(p+1)/2 + q).
#pragma once

#include <cstdint>

namespace kelvane {

// The gradient (e1/r) d and packed Hessian block of a pair term from its
// radial derivatives e1 = E'(r), e2 = E''(r) (g null: nothing; h null: no
// Hessian).
void mm0_pair_blocks(double* g, double* h, const double* d, double r, double e1, double e2);

// F(x) = (x/r0)^(a r0) exp(-a (x - r0)) (1 at its peak x = r0); with rc > 0
// the exponential is cut off smoothly at rc. a <= 0: F = 1. F'' is written
// only with F'.
void mm0_radial_peak(double* f, double* f1, double* f2, double x, double a, double r0, double rc);

// (1 - S P_n(a r))/r (full != 0) or -S P_n(a r)/r (full = 0): the potential of
// a unit charge spread as a normalised r^(n-1) e^(-a r) cloud, S = e^(-a r)
// or its smooth cut-off at rc > 0.
void mm0_kernel_shielded_coulomb(double* e, double* g, double* h, const double* x1, const double* x2,
                                 double a, double rc, int32_t n, int32_t full);
void mm0_kernel_coulomb(double* e, double* g, double* h, const double* x1, const double* x2);
// f_9(a r)/r^6 (f the damping function), cut off at rc > 0.
void mm0_kernel_damped_dispersion(double* e, double* g, double* h, const double* x1, const double* x2,
                                  double a, double rc);
// radial_peak(r; a, r0, rc) (c0 + c1 (r - r0)).
void mm0_kernel_radial_linear(double* e, double* g, double* h, const double* x1, const double* x2,
                              double a, double r0, double rc, double c0, double c1);
// (c0 + c1 a u + c2 a^2 u^2) T/(1 + T^2), u = r - r0, T = e^(-a u) or its cut-off.
void mm0_kernel_sech_bond(double* e, double* g, double* h, const double* x1, const double* x2,
                          const double* c, double a, double r0, double rc);
// e0 + k (r - r0)^2/r.
void mm0_kernel_harmonic_over_r(double* e, double* g, double* h, const double* x1, const double* x2,
                                double e0, double k, double r0);
// e^(-a u) [W/r + (b - W/r0) + (a b + W/r0^2) u + c u^2 + d u^3], W = e e^(-a r0).
void mm0_kernel_yukawa_well(double* e, double* g, double* h, const double* x1, const double* x2,
                            double r0, double b, double c, double d, double ee, double a);

// Angle term at the vertex X0 with arms to X1 and X2: F1 F2 sum_l c_l P_l(cos),
// c_l = w_l + w_(l+4) a1 a2 (r1 - r10)(r2 - r20), F the radial peaks.
void mm0_kernel_angle(double* e, double* g1, double* g2, double* g0, double* h11, double* h21,
                      double* h22, double* h01, double* h02, double* h00, const double* x1,
                      const double* x2, const double* x0, const double* w, double a1, double a2,
                      double r10, double r20, double rc1, double rc2);

// Four-atom kernels: value, gradient blocks G1..G4, Hessian blocks H11, H21,
// H22, H31, H32, H33, H41, H42, H43, H44; row of parameters; exponents,
// reference lengths and cut-offs of the three bonds (radial peaks).
// Out-of-plane of P1, P2, P3 about the centre P4 (bonds Pk - P4):
// F1 F2 F3 (k0 + k1 V^2/(2 r1^2 r2^2 r3^2)), V the triple product.
void mm0_kernel_out_of_plane(double* e, double* g1, double* g2, double* g3, double* g4, double* h11,
                             double* h21, double* h22, double* h31, double* h32, double* h33, double* h41,
                             double* h42, double* h43, double* h44, const double* p1, const double* p2,
                             const double* p3, const double* p4, const double* row, double a1, double a2,
                             double a3, double r01, double r02, double r03, double rc1, double rc2,
                             double rc3);
// Torsion of the chain P1-P3-P4-P2 (central bond P3-P4, bonds P1-P3, P2-P4,
// P3-P4): F1 F2 F3 sum_n c_n (sin t1 sin t2)^n cos(n phi), c_n = w_n +
// s w_(n+4) r3 (s = a3 when positive, else 1).
void mm0_kernel_torsion(double* e, double* g1, double* g2, double* g3, double* g4, double* h11, double* h21,
                        double* h22, double* h31, double* h32, double* h33, double* h41, double* h42,
                        double* h43, double* h44, const double* p1, const double* p2, const double* p3,
                        const double* p4, const double* row, double a1, double a2, double a3, double r01,
                        double r02, double r03, double rc1, double rc2, double rc3);

// Radial switches: (F, F' or null, F'' or null, x, a, r0, rc).
void mm0_radial_fermi(double* f, double* f1, double* f2, double x, double a, double r0, double rc);
void mm0_radial_double_exp(double* f, double* f1, double* f2, double x, double a, double r0, double rc);
// (x b/n)^n exp(n - b x) and its derivatives up to level.
void mm0_radial_peak_integer(double* out, double x, double b, int32_t n, int32_t level);
// x^n (x/r0)^(a r0) S(x), S = exp(-a (x - r0)) or its smooth cut-off at rc > 0.
void mm0_radial_peak_power(double* out, double x, double r0, double a, double rc, int32_t n, int32_t level);
// Damping factor of kind 0, 1, 2, 3 or 5 for total degree L at |d|: out[0]
// f, out[1..3] its gradient, out[4..9] its Hessian (xx, xy, yy, xz, yz, zz).
// Another kind stops the run with a message.
void mm0_damping_factor(double* out, const double* d, const double* p, double rc, int32_t kind, int32_t L,
                        int32_t level);
// f(r) T(X1 - X2) for degrees l1, l2 (<= 3): m = (2l1+1)(2l2+1) values,
// level >= 1 three gradient blocks of m, level 2 six second-derivative blocks.
void mm0_damped_multipole_interaction(double* out, const double* x1, const double* x2, const double* p,
                                      double rc, int32_t kind, int32_t l1, int32_t l2, int32_t level);
// Multiplies the 1, 4 or 10 blocks of m values of an interaction at d (r =
// |d|) by a radial factor f(r) (f[0..2]: value, first, second derivative in
// r) with the product rule; every step reads the blocks before scaling.
void mm0_apply_radial_damping(double* out, const double* d, double r, const double* f, int32_t m,
                              int32_t level);
// Finite-difference check printout of a radial function.
void mm0_radial_test(double a, double r0, double rc, int32_t which);

// Block adders into a packed Hessian H over 3N coordinates.
// B: 9 doubles, rows the components of atom b, columns those of atom a.
void mm0_hess_add_block(double* H, const double* B, int32_t a, int32_t b);
void mm0_hess_add_block_scaled(double* H, const double* B, double x, int32_t a, int32_t b);
// S: a symmetric block, 6 doubles packed.
void mm0_hess_add_sym_block_scaled(double* H, const double* S, double x, int32_t a, int32_t b);
void mm0_hess_add_sym_block_offdiag(double* H, const double* S, double x, int32_t a, int32_t b);
// The blocks of a kernel over `count` atoms (lower triangle by blocks as the
// kernels write it) scaled by x into the atoms atoms[0..count-1].
void mm0_hess_add_kernel_blocks(double* H, const double* blocks, double x, const int32_t* atoms,
                                int32_t count);

inline int64_t mm0_packed_index(int64_t p, int64_t q) { return p * (p + 1) / 2 + q; }

}  // namespace kelvane
