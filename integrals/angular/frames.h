// Bond frames and the rotation matrices of the real solid harmonics, for the
// two-centre terms of the model codes.
#pragma once

#include <cstdint>

namespace kelvane {

// ---------------------------------------------------------------- axis frame
// Frame of the vector v (not normalised, not zero): rows e1, e2, e3 of a
// right-handed orthonormal frame with e3 = v/|v| (entries 0..8, row-major).
// e2 is the normalised cross product of the coordinate axis of the smallest
// |v_k| (ties go to x, then y) with v; e1 = e2 x e3. Order >= 1 adds the
// derivatives with respect to v_x, v_y, v_z (entries 9..35, nine per
// component), order >= 2 the second derivatives for the pairs (x,x), (y,x),
// (y,y), (z,x), (z,y), (z,z) (entries 36..89). The choice of the auxiliary
// axis is held fixed in the derivatives. Entries beyond the order are not
// touched.
void ang_axis_frame(double* out, const double* v, int32_t order);

// An independent, written-out evaluation of the frame and its first
// derivatives (36 entries, the layout of ang_axis_frame order 1).
void ang_axis_frame_first(double* out, const double* v);

// Prints the differences between the analytic first and second derivatives
// of ang_axis_frame and central differences (step 1e-4) of
// ang_axis_frame_first: "A%c: max=" and "A%c%c: max=" lines, each followed by
// the analytic block, "diff:" and the differences. v is restored.
void ang_axis_frame_selfcheck(double* v);

// ---------------------------------------------------------- rotation matrices
// AxisFrame: 1, 4 or 10 consecutive row-major 3 x 3 frames: R, dR/dq_1..3,
// then d2R/dq_i dq_j for (1,1), (2,1), (2,2), (3,1), (3,2), (3,3).
//
// out[l] (l = 0 .. min(lmax, 3)) receives D_l with S_l,a(R r) = sum_b
// D_l(a, b) S_l,b(r), element (a, b) at a + (2l+1) b, then for order >= 1 the
// three first-derivative blocks and for order >= 2 the six second-derivative
// blocks, block k at k (2l+1)^2. Degrees above 3 are not produced.
void ang_rotation_matrices(double* const* out, const double* frame, int32_t lmax, int32_t order);
void ang_rotation_matrices_d1(double* const* out, const double* frame, int32_t lmax);

// The constant tables: T_3 (7 x 10, harmonics over the cubic monomials) and
// its pseudo-inverse U_3 (10 x 7), both row-major.
void ang_rotation_tables_init_l3(double* T3, double* U3);

// Add to M (6 x 6, row-major) the bilinear form Q_2(A, B) and to M (10 x 10)
// the trilinear form Q_3(A, B, C) of 3 x 3 frames, whose diagonals are the
// monomial substitution matrices of r' = R r.
void ang_monomial_products_quadratic(double* M, const double* A, const double* B);
void ang_monomial_products_cubic(double* M, const double* A, const double* B, const double* C);

// Self-checks of the derivative blocks of degree l against central
// differences (step 1e-4) for a frame with its derivatives (10 frames) or
// for the frame of a vector; print "C%d%c: max=" lines with the blocks.
void ang_rotation_check_frame(double* frame, int32_t l);
void ang_rotation_check_vector(double* v, int32_t l);

}  // namespace kelvane
