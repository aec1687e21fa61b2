// Spherical blocks of primitive pairs: from the one-dimensional Hermite
// expansion tables of a primitive pair (shell la on centre A, lb on centre B)
// to, for every pair of real solid-harmonic components, one or more Hermite
// vectors ("sets").
//
// Inputs: HermiteCoeffTables (E(t; i, j) at t + 46 i + 1058 j, i on A, j on B)
// per axis x, y, z: the plain table E and, for the derivative members, its
// centre-derivative tables a1, b1 (first), a2, b2, a1b1 (second); the
// component map and the per-L start table of the Cartesian component tables.
//
// Output block (cleared first): (2la+1)(2lb+1) component pairs, B outer and
// A inner; pair (ma, mb) starts at (ma + (2la+1) mb) sets nH and holds `sets`
// consecutive vectors of nH doubles; the coefficient of Lambda_tuv stands at
// the map index of (t, u, v). la, lb <= 9, nH <= 2300.
#pragma once

#include <cstdint>

namespace kelvane {

// sets 1: the product.
void eri_pair_hermite_spherical(double* out, const double* ex, const double* ey, const double* ez,
                                const int32_t* map, const int32_t* const* starts, int nH, int la, int lb);

// sets 7: product; d/dAx, d/dAy, d/dAz, d/dBx, d/dBy, d/dBz.
void eri_pair_hermite_spherical_deriv(double* out, const double* ex, const double* ey, const double* ez,
                                      const double* a1x, const double* a1y, const double* a1z,
                                      const double* b1x, const double* b1y, const double* b1z,
                                      const int32_t* map, const int32_t* const* starts, int nH, int la, int lb);

// sets 28: product; the 6 first derivatives; A-A second derivatives packed
// (xx, xy, yy, xz, yz, zz); B-B likewise; mixed A_i B_j with j outer, i inner.
void eri_pair_hermite_spherical_deriv2(double* out, const double* ex, const double* ey, const double* ez,
                                       const double* a1x, const double* a1y, const double* a1z,
                                       const double* b1x, const double* b1y, const double* b1z,
                                       const double* a2x, const double* a2y, const double* a2z,
                                       const double* b2x, const double* b2y, const double* b2z,
                                       const double* a1b1x, const double* a1b1y, const double* a1b1z,
                                       const int32_t* map, const int32_t* const* starts, int nH, int la, int lb);

// sets 4: product; x, y, z components of ((B - A) x r) times the product, r
// from the coordinate origin. The E tables must reach la + 1 on A.
void eri_pair_hermite_spherical_magnetic(double* out, const double* ex, const double* ey, const double* ez,
                                         const int32_t* map, const int32_t* const* starts, double ax,
                                         double ay, double az, double bx, double by, double bz, int nH,
                                         int la, int lb);

// Relativistic members: the small-component products of kinetically
// balanced pairs. grad_A . grad_B = a1b1x Ey Ez + Ex a1b1y Ez + Ex Ey a1b1z;
// (grad_A x grad_B)_z = (a1x b1y - b1x a1y) Ez, _x = Ex (a1y b1z - b1y a1z),
// _y = Ey (b1x a1z - a1x b1z). Tables x, y, z of each kind, in the order of
// the arguments; they must reach two (three for the derivative members)
// orders beyond la + lb.

// sets 2: product; grad_A . grad_B.
void eri_pair_hermite_spherical_dirac(double* out, const double* ex, const double* ey, const double* ez,
                                      const double* a1x, const double* a1y, const double* a1z, const double* b1x,
                                      const double* b1y, const double* b1z, const double* a1b1x,
                                      const double* a1b1y, const double* a1b1z, const int32_t* map,
                                      const int32_t* const* starts, int nH, int la, int lb);

// sets 14: product; grad_A . grad_B; the 6 first derivatives (Ax, Ay, Az,
// Bx, By, Bz) of the product; the same 6 of grad_A . grad_B.
void eri_pair_hermite_spherical_deriv_dirac(double* out, const double* ex, const double* ey, const double* ez,
                                            const double* a1x, const double* a1y, const double* a1z,
                                            const double* b1x, const double* b1y, const double* b1z,
                                            const double* a1b1x, const double* a1b1y, const double* a1b1z,
                                            const double* a2b1x, const double* a2b1y, const double* a2b1z,
                                            const double* a1b2x, const double* a1b2y, const double* a1b2z,
                                            const int32_t* map, const int32_t* const* starts, int nH, int la,
                                            int lb);

// sets 5: product; grad_A . grad_B; the z, x, y components of grad_A x grad_B.
void eri_pair_hermite_spherical_four_component(double* out, const double* ex, const double* ey, const double* ez,
                                               const double* a1x, const double* a1y, const double* a1z,
                                               const double* b1x, const double* b1y, const double* b1z,
                                               const double* a1b1x, const double* a1b1y, const double* a1b1z,
                                               const int32_t* map, const int32_t* const* starts, int nH, int la,
                                               int lb);

// sets 35: the 5 sets above, then the 6 first derivatives (Ax, Ay, Az, Bx,
// By, Bz) of each of the 5 quantities in the same order (set 5 + 6 q + d).
void eri_pair_hermite_spherical_deriv_four_component(
    double* out, const double* ex, const double* ey, const double* ez, const double* a1x, const double* a1y,
    const double* a1z, const double* b1x, const double* b1y, const double* b1z, const double* a2x,
    const double* a2y, const double* a2z, const double* a1b1x, const double* a1b1y, const double* a1b1z,
    const double* b2x, const double* b2y, const double* b2z, const double* a2b1x, const double* a2b1y,
    const double* a2b1z, const double* a1b2x, const double* a1b2y, const double* a1b2z, const int32_t* map,
    const int32_t* const* starts, int nH, int la, int lb);

// Forward 5 x 6 (real d functions z2, xz, yz, x2-y2, xy by Cartesian xx, yy,
// zz, xy, xz, yz) and back-transform 6 x 5 tables of l = 2, row after row.
void eri_d_shell_transform_tables(double* forward, double* back);

// ---------------------------------------------------------------------------
// Batched form for the list fill routines, which transform many primitive
// pairs of one (la, lb) and take their scratch once per call.

enum PairSphericalForm : int32_t {
  kPairFormPlain = 0,     // sets 1, tables E
  kPairFormDeriv = 1,     // sets 7, tables E, a1, b1
  kPairFormDeriv2 = 2,    // sets 28, tables E, a1, b1, a2, b2, a1b1
  kPairFormMagnetic = 3,  // sets 4, tables E (reaching la + 1 on A)
  kPairFormDirac = 4,               // sets 2, tables E, a1, b1, a1b1
  kPairFormDerivDirac = 5,          // sets 14, tables E, a1, b1, a1b1, a2b1, a1b2
  kPairFormFourComponent = 6,       // sets 5, tables E, a1, b1, a1b1
  kPairFormDerivFourComponent = 7,  // sets 35, tables E, a1, b1, a2, a1b1, b2, a2b1, a1b2
};

// Sets per component pair and raise of the Hermite order of each form.
int eri_pair_form_sets(int form);
int eri_pair_form_raise(int form);
// Vectors of 2300 doubles the form assembles at once (its scratch; at least
// its sets).
int eri_pair_form_vectors(int form);

// Scratch doubles of the vectors area of any form (assembled Cartesian-pair vectors).
constexpr int kPairSphericalVectorDoubles = 35 * 2300;

struct PairSphericalWork {
  double* vectors;      // kPairSphericalVectorDoubles doubles, caller-owned
  int32_t la, lb;       // shells of the coefficient tables below, -1 before the first use
  double ta[19 * 55];   // ta[m nc(la) + k]: coefficient of Cartesian k of A in spherical m
  double tb[19 * 55];
};

// Sets la, lb and the Cartesian-to-spherical coefficients (recomputed only
// when the shells change).
void eri_pair_spherical_prepare(PairSphericalWork* work, int la, int lb);

// tables: 3 pointers per kind in the order of the form (E; a1; b1; a2; b2;
// a1b1 for the plain and derivative forms, as listed above for the
// relativistic ones), x, y, z each. centres (magnetic form only): Ax, Ay, Az, Bx, By, Bz.
// The block is written exactly as by the single-pair members above.
void eri_pair_hermite_spherical_form(double* out, PairSphericalWork* work, int form, const double* const* tables,
                                     const int32_t* map, const int32_t* const* starts, const double* centres,
                                     int nH);

}  // namespace kelvane
