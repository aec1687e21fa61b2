// Axial and azimuthal two-centre angular blocks, and the parameter lists of
// whole shell-pair matrices built from them.
//
// Components of a shell l in the order m = 0, +1, -1, +2, -2, ...: +m at
// index 2m-1, -m at 2m. A block of shell l1 (first centre) against shell l2
// (second centre) holds (2l1+1)(2l2+1) doubles, one row per component of l2,
// the components of l1 fastest: element (c1, c2) at c2 (2l1+1) + c1.
//
// Axial blocks (two centres on the z axis) are diagonal in the component
// index with equal +-m partners: min(l1, l2) + 1 values. Azimuthal blocks
// depend on a point (x, y) of the plane through the powers of x + iy; their
// value list runs j = 0..l2 (outer), k = 0..l1 (inner), one value when j or
// k is 0, two (u, w) otherwise: 1 + l1 + l2 + 2 l1 l2 values. Azimuthal
// blocks are limited to l1 + l2 <= 15, the interaction factors to l <= 6.
#pragma once

#include <cstdint>

namespace kelvane {

// ------------------------------------------------------------ axial blocks
// Element (+-m, +-m) = (-1)^(l1-m) values[m]; the inverse averages the two
// partners. Both return min(l1, l2) + 1 (0, writing nothing, when negative).
int32_t nddo_axial_coupling_matrix(double* block, const double* values, int32_t l1, int32_t l2);
int32_t nddo_axial_coupling_values(double* values, const double* block, int32_t l1, int32_t l2);
// The same with the axial interaction factors f[m] of the two multipoles in
// place of the signs (element = f[m] values[m]).
int32_t nddo_axial_interaction_matrix(double* block, const double* values, int32_t l1, int32_t l2);
int32_t nddo_axial_interaction_values(double* values, const double* block, int32_t l1, int32_t l2);
// Block = sum over L = |l1-l2|, +2, .. <= min(lmax, l1+l2) of weights[k] times
// the M = 0 slice of the coupling array of (l1, l2, L); returns the number of
// weights (0 and a zero block when |l1-l2| > lmax). The inverse projects the
// weights back out of any block.
int32_t nddo_axial_multipole_matrix(double* block, const double* weights, int32_t l1, int32_t l2, int32_t lmax);
int32_t nddo_axial_multipole_weights(double* weights, const double* block, int32_t l1, int32_t l2, int32_t lmax);

// -------------------------------------------------------- azimuthal blocks
// Every element written; returns the number of values used.
int32_t nddo_azimuthal_block(double* block, const double* values, double x, double y, int32_t l1, int32_t l2);
int32_t nddo_azimuthal_block_gradient(double* dx, double* dy, const double* values, double x, double y, int32_t l1,
                                      int32_t l2);
int32_t nddo_azimuthal_block_hessian(double* dxx, double* dxy, double* dyy, const double* values, double x,
                                     double y, int32_t l1, int32_t l2);
// Sum over L = |l1-l2|, +2, .. <= min(lmax, l1+l2) of the coupling array of
// (L, l1, l2) contracted with the azimuthal vector of degree L (L+1 values per
// L); outputs zeroed first; returns the number of values used.
int32_t nddo_azimuthal_multipole_block(double* block, const double* values, double x, double y, int32_t l1,
                                       int32_t l2, int32_t lmax);
int32_t nddo_azimuthal_multipole_gradient(double* dx, double* dy, const double* values, double x, double y,
                                          int32_t l1, int32_t l2, int32_t lmax);
int32_t nddo_azimuthal_multipole_hessian(double* dxx, double* dxy, double* dyy, const double* values, double x,
                                         double y, int32_t l1, int32_t l2, int32_t lmax);
// Central differences (step 1e-4) against the gradient and Hessian; prints
// "vx: max=", "vy: max=", "vxx: max=", "vyx: max=", "vxy: max=", "vyy: max="
// lines, each with the analytic block, "d:" and the differences.
void nddo_check_azimuthal_derivatives(const double* values, double x, double y, int32_t l1, int32_t l2);
// The values of an azimuthal block at the point (x, 0), x != 0.
int32_t nddo_azimuthal_block_values(double* values, const double* block, double x, int32_t l1, int32_t l2);

// ------------------------------------------- parameter lists of matrices
// A shell-pair matrix has one row per function of set 2 ((lmax2+1)^2 rows)
// of (lmax1+1)^2 entries; the block of (l1, l2) starts at row l2^2, column
// l1^2. Shell pairs run l2 = 0..lmax2 (outer), l1 = 0..lmax1 (full) or 0..l2
// (triangular: one symmetric matrix over one set).

// values[l] = mean of the diagonal of shell l of a square matrix over
// (lmax+1)^2 functions, l = 0..min(lmax, lcount); returns that count.
int32_t nddo_shell_diagonal_averages(double* values, const double* matrix, int32_t lmax, int32_t lcount);
// Zero matrix with values[l] on the diagonal of shell l.
int32_t nddo_shell_diagonal_matrix(double* matrix, const double* values, int32_t lmax1, int32_t lmax2);
// Per-|m| axial values (lmaxL < 0) or multipole weights up to lmaxL of every
// visited shell pair; labels (optional) get the running shell-pair index.
// The parameter output may be the matrix itself (packing in place).
int32_t nddo_pack_two_centre_parameters(double* params, const double* matrix, int32_t* labels, int32_t lmax1,
                                        int32_t lmax2, int32_t lmaxL, int32_t full);
// Writes every element (the mirror blocks too in the triangular form).
int32_t nddo_unpack_two_centre_parameters(double* matrix, const double* params, int32_t lmax1, int32_t lmax2,
                                          int32_t lmaxL, int32_t full);
// Pack and unpack; prints "L=%d,%d nu=%d rmax=%17.15lf" (and "V:", "r:" when
// rmax > 1e-10).
void nddo_check_two_centre_packing(const double* matrix, int32_t lmax1, int32_t lmax2, int32_t lmaxL, int32_t full);
// Azimuthal values at (x, 0) over the full rectangle of shell pairs.
int32_t nddo_pack_azimuthal_parameters(double* params, const double* matrix, int32_t* labels, double x,
                                       int32_t lmax1, int32_t lmax2);
int32_t nddo_unpack_azimuthal_parameters(double* matrix, const double* params, double x, int32_t lmax1,
                                         int32_t lmax2);
void nddo_check_azimuthal_packing(const double* matrix, double x, int32_t lmax1, int32_t lmax2);

}  // namespace kelvane
