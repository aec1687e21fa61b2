// Bond geometry shared by the two-centre terms of the QM model: the bond
// distance with its derivatives, and the fixed-size rotations of the real
// solid-harmonic components of one shell (degrees 0..3).
//
// Every two-centre quantity is a function of the bond vector d = X_A - X_B.
// Packed second derivatives over one vector run xx, xy, yy, xz, yz, zz.
//
// Rotation matrices come from ang_rotation_matrices: for degree l a buffer of
// ten (2l+1) x (2l+1) row-major matrices R_l, dR_l/dd_x,y,z and the six packed
// second derivatives; R_l[k][j] is the molecular component k of the local
// component j (local axes z', x', y' = e3, e1, e2 of ang_axis_frame), so a
// vector of local components v' becomes v = R_l v'.
#pragma once

#include <cstdint>

namespace kelvane {

// r = |d|; order >= 1 adds dr[3] = d/r, order >= 2 d2r[6] =
// (delta_jk - d_j d_k / r^2) / r (packed). Outputs beyond the order are not
// touched. d must not be zero.
void qm_eval_distance(double* r, double* dr, double* d2r, const double* d, int32_t order);

// Interleaved data: n vectors of 2l+1 contiguous components; out_i = R in_i.
// Planar data: component k of vector i at k n + i; out = R in per vector.
// With accumulate non-zero the product is added to out. in and out may be
// the same array. n <= 0 does nothing.
using QmRotateInterleaved = void (*)(const double* R, const double* in, double* out, int32_t n,
                                     int32_t accumulate);
using QmRotatePlanar = void (*)(const double* in, const double* R, double* out, int32_t n,
                                int32_t accumulate);

void qm_rotate_interleaved_l0(const double* R, const double* in, double* out, int32_t n, int32_t accumulate);
void qm_rotate_interleaved_l1(const double* R, const double* in, double* out, int32_t n, int32_t accumulate);
void qm_rotate_interleaved_l2(const double* R, const double* in, double* out, int32_t n, int32_t accumulate);
void qm_rotate_interleaved_l3(const double* R, const double* in, double* out, int32_t n, int32_t accumulate);
void qm_rotate_planar_l0(const double* in, const double* R, double* out, int32_t n, int32_t accumulate);
void qm_rotate_planar_l1(const double* in, const double* R, double* out, int32_t n, int32_t accumulate);
void qm_rotate_planar_l2(const double* in, const double* R, double* out, int32_t n, int32_t accumulate);
void qm_rotate_planar_l3(const double* in, const double* R, double* out, int32_t n, int32_t accumulate);

// Indexed by l = 0..3.
extern const QmRotateInterleaved qm_rotate_interleaved_by_l[4];
extern const QmRotatePlanar qm_rotate_planar_by_l[4];

// out (+)= R_rows M R_cols^T for a (2 l_rows + 1) x (2 l_cols + 1) row-major
// block M: the planar routine turns the rows, the interleaved one the
// columns.
void qm_rotate_block_pair(double* out, const double* r_rows, const double* M, const double* r_cols, int32_t l_rows,
                          int32_t l_cols, int32_t accumulate);

// The frame and the rotation matrices of the bond vector d for degrees
// 0..lmax (at most 3) to the derivative order: frame[90], and rotation[l]
// pointing at buffers of 10 (2l+1)^2 doubles. A convenience for the block
// builders, which keep both on the stack.
struct QmBondRotations {
  double frame[90];
  double r0[10];
  double r1[90];
  double r2[250];
  double r3[490];
  double* rotation[4];
};
void qm_bond_rotations(QmBondRotations* out, const double* d, int32_t lmax, int32_t order);

}  // namespace kelvane
