// Bond distance and the fixed-size rotations of shell components.
#include "qmmodel/bond_frame.h"

#include <cmath>

#include "integrals/angular/frames.h"

namespace kelvane {

// Evaluates the bond length with its derivatives and turns shell components between the bond's
// local axes and the molecular ones. The distance routine stops after the requested order, leaving
// later outputs untouched. Two templates do the rotations, one for vectors stored contiguously and
// one for components stored in planes, and the tables pick the instance for a degree. Rotating a
// block chains both: planar for its rows, then interleaved for its columns. The matrices come from
// qm_bond_rotations, which builds the frame first and derives them from it.
void qm_eval_distance(double* r, double* dr, double* d2r, const double* d, int32_t order) {
  const double x = d[0], y = d[1], z = d[2];
  const double rr = std::sqrt(x * x + y * y + z * z);
  *r = rr;
  if (order < 1) return;
  const double u = 1.0 / rr;
  dr[0] = x * u;
  dr[1] = y * u;
  dr[2] = z * u;
  if (order < 2) return;
  // With h = -1/r^3 an element is d_j d_k h, plus u on the diagonal, which sits at packed places
  // 0, 2 and 5. For d = (0, 0, 2), u = 0.5 and h = -0.125, so zz is 4 * -0.125 + 0.5 = 0 and xx is
  // 0.5.
  const double h = -u * u * u;
  d2r[0] = x * x * h + u;
  d2r[1] = x * y * h;
  d2r[2] = y * y * h + u;
  d2r[3] = x * z * h;
  d2r[4] = y * z * h;
  d2r[5] = z * z * h + u;
}

namespace {

// out_i = R in_i for n vectors of N contiguous components; the whole input
// vector is read before its output is written, so in may be out.
template <int N>
inline void rotate_interleaved(const double* R, const double* in, double* out, int32_t n,
                               int32_t accumulate) {
  for (int32_t i = 0; i < n; ++i) {
    const double* v = in + i * N;
    double* w = out + i * N;
    double x[N];
    for (int j = 0; j < N; ++j) x[j] = v[j];
    double y[N];
    for (int k = 0; k < N; ++k) {
      double s = 0.0;
      for (int j = 0; j < N; ++j) s += R[k * N + j] * x[j];
      y[k] = s;
    }
    if (accumulate) {
      for (int k = 0; k < N; ++k) w[k] += y[k];
    } else {
      for (int k = 0; k < N; ++k) w[k] = y[k];
    }
  }
}

// out[k n + i] = sum_j R[k][j] in[j n + i]; a vector is read whole before
// it is written.
template <int N>
inline void rotate_planar(const double* in, const double* R, double* out, int32_t n,
                          int32_t accumulate) {
  // Component j of vector i is n places after component j - 1: with n = 5, component 2 of vector 1
  // is at 11. Writing straight to out is fine in place, because x already holds vector i and the
  // other vectors use other slots. An output that overlaps in with an offset would destroy vectors
  // still to be read.
  for (int32_t i = 0; i < n; ++i) {
    double x[N];
    for (int j = 0; j < N; ++j) x[j] = in[j * n + i];
    for (int k = 0; k < N; ++k) {
      double s = 0.0;
      for (int j = 0; j < N; ++j) s += R[k * N + j] * x[j];
      if (accumulate)
        out[k * n + i] += s;
      else
        out[k * n + i] = s;
    }
  }
}

}  // namespace

void qm_rotate_interleaved_l0(const double* R, const double* in, double* out, int32_t n, int32_t accumulate) {
  rotate_interleaved<1>(R, in, out, n, accumulate);
}
void qm_rotate_interleaved_l1(const double* R, const double* in, double* out, int32_t n, int32_t accumulate) {
  rotate_interleaved<3>(R, in, out, n, accumulate);
}
void qm_rotate_interleaved_l2(const double* R, const double* in, double* out, int32_t n, int32_t accumulate) {
  rotate_interleaved<5>(R, in, out, n, accumulate);
}
void qm_rotate_interleaved_l3(const double* R, const double* in, double* out, int32_t n, int32_t accumulate) {
  rotate_interleaved<7>(R, in, out, n, accumulate);
}
void qm_rotate_planar_l0(const double* in, const double* R, double* out, int32_t n, int32_t accumulate) {
  rotate_planar<1>(in, R, out, n, accumulate);
}
void qm_rotate_planar_l1(const double* in, const double* R, double* out, int32_t n, int32_t accumulate) {
  rotate_planar<3>(in, R, out, n, accumulate);
}
void qm_rotate_planar_l2(const double* in, const double* R, double* out, int32_t n, int32_t accumulate) {
  rotate_planar<5>(in, R, out, n, accumulate);
}
void qm_rotate_planar_l3(const double* in, const double* R, double* out, int32_t n, int32_t accumulate) {
  rotate_planar<7>(in, R, out, n, accumulate);
}

// The position in the table is the degree l, and no bounds are checked, so l must be 0 to 3.
const QmRotateInterleaved qm_rotate_interleaved_by_l[4] = {
    qm_rotate_interleaved_l0, qm_rotate_interleaved_l1, qm_rotate_interleaved_l2, qm_rotate_interleaved_l3};
const QmRotatePlanar qm_rotate_planar_by_l[4] = {qm_rotate_planar_l0, qm_rotate_planar_l1, qm_rotate_planar_l2,
                                                 qm_rotate_planar_l3};

void qm_rotate_block_pair(double* out, const double* r_rows, const double* M, const double* r_cols, int32_t l_rows,
                          int32_t l_cols, int32_t accumulate) {
  // Room for the largest block, 7 x 7 at degree 3 on both sides.
  double tmp[49];
  // A row-major block is planar data for its rows and interleaved data for its columns. With
  // l_rows = 1 and l_cols = 2 this turns 5 vectors of 3, and the next call 3 vectors of 5. The
  // first step must overwrite, since tmp starts uninitialised; only the second honours accumulate.
  qm_rotate_planar_by_l[l_rows](M, r_rows, tmp, 2 * l_cols + 1, 0);
  qm_rotate_interleaved_by_l[l_cols](r_cols, tmp, out, 2 * l_rows + 1, accumulate);
}

void qm_bond_rotations(QmBondRotations* out, const double* d, int32_t lmax, int32_t order) {
  // These pointers refer to buffers inside the same struct, so a plain copy of it would still
  // point into the original.
  out->rotation[0] = out->r0;
  out->rotation[1] = out->r1;
  out->rotation[2] = out->r2;
  out->rotation[3] = out->r3;
  ang_axis_frame(out->frame, d, order);
  // Degrees above 3 are cut off because the struct has no buffer for them.
  ang_rotation_matrices(out->rotation, out->frame, lmax > 3 ? 3 : lmax, order);
}

}  // namespace kelvane
