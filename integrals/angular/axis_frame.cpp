#include <cmath>
#include <cstdio>

#include "integrals/angular/frames.h"
#include "linalg/print.h"
#include "linalg/vector.h"

namespace kelvane {
namespace {

// Index of the auxiliary axis: the smallest |v_k|, ties to the first.
int32_t auxiliary_axis(const double* v) {
  int32_t k = std::fabs(v[0]) > std::fabs(v[1]) ? 1 : 0;
  if (std::fabs(v[k]) > std::fabs(v[2])) k = 2;
  return k;
}

void cross(double* c, const double* a, const double* b) {
  c[0] = a[1] * b[2] - a[2] * b[1];
  c[1] = a[2] * b[0] - a[0] * b[2];
  c[2] = a[0] * b[1] - a[1] * b[0];
}

// n = u/|u| for u = M v with a constant 3 x 3 matrix M (row-major): n and
// its first (dn[9], entry 3i + c = dn_c/dv_i) and second (d2n[54], pair p of
// the packed order, entry 9p + c) derivatives with respect to v.
void normalised_linear(double* n, double* dn, double* d2n, const double* M, const double* v,
                       int32_t order) {
  double u[3];
  for (int32_t c = 0; c < 3; ++c) u[c] = M[3 * c] * v[0] + M[3 * c + 1] * v[1] + M[3 * c + 2] * v[2];
  const double r2 = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
  const double rinv = 1.0 / std::sqrt(r2);
  for (int32_t c = 0; c < 3; ++c) n[c] = u[c] * rinv;
  if (order < 1) return;
  // du/dv_i is column i of M; dn = (du - n (n.du)) / |u|.
  for (int32_t i = 0; i < 3; ++i) {
    const double g0 = M[i], g1 = M[3 + i], g2 = M[6 + i];
    const double nd = n[0] * g0 + n[1] * g1 + n[2] * g2;
    dn[3 * i] = (g0 - n[0] * nd) * rinv;
    dn[3 * i + 1] = (g1 - n[1] * nd) * rinv;
    dn[3 * i + 2] = (g2 - n[2] * nd) * rinv;
  }
  if (order < 2) return;
  // d2n_c = (3 n_c (n.g_i)(n.g_j) - g_ic (n.g_j) - g_jc (n.g_i) - n_c (g_i.g_j)) / |u|^2
  const double r2inv = rinv * rinv;
  for (int32_t i = 0, p = 0; i < 3; ++i)
    for (int32_t j = 0; j <= i; ++j, ++p) {
      const double gi[3] = {M[i], M[3 + i], M[6 + i]}, gj[3] = {M[j], M[3 + j], M[6 + j]};
      const double ni = n[0] * gi[0] + n[1] * gi[1] + n[2] * gi[2];
      const double nj = n[0] * gj[0] + n[1] * gj[1] + n[2] * gj[2];
      const double gg = gi[0] * gj[0] + gi[1] * gj[1] + gi[2] * gj[2];
      for (int32_t c = 0; c < 3; ++c)
        d2n[9 * p + c] = (3.0 * n[c] * ni * nj - gi[c] * nj - gj[c] * ni - n[c] * gg) * r2inv;
    }
}

}  // namespace

void ang_axis_frame(double* out, const double* v, int32_t order) {
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const int32_t k = auxiliary_axis(v);
  // w = a_k x v as a matrix acting on v.
  double W[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  if (k == 0) W[5] = -1.0, W[7] = 1.0;        // (0, -v_z, v_y)
  else if (k == 1) W[2] = 1.0, W[6] = -1.0;   // (v_z, 0, -v_x)
  else W[1] = -1.0, W[3] = 1.0;               // (-v_y, v_x, 0)
  double e2[3], e3[3], d2[9], d3[9], dd2[54], dd3[54];
  normalised_linear(e3, d3, dd3, kIdentity, v, order);
  normalised_linear(e2, d2, dd2, W, v, order);
  double e1[3];
  cross(e1, e2, e3);
  for (int32_t c = 0; c < 3; ++c) out[c] = e1[c], out[3 + c] = e2[c], out[6 + c] = e3[c];
  if (order < 1) return;
  for (int32_t i = 0; i < 3; ++i) {
    double* f = out + 9 + 9 * i;
    double a[3], b[3];
    cross(a, d2 + 3 * i, e3);
    cross(b, e2, d3 + 3 * i);
    for (int32_t c = 0; c < 3; ++c) f[c] = a[c] + b[c], f[3 + c] = d2[3 * i + c], f[6 + c] = d3[3 * i + c];
  }
  if (order < 2) return;
  for (int32_t i = 0, p = 0; i < 3; ++i)
    for (int32_t j = 0; j <= i; ++j, ++p) {
      double* f = out + 36 + 9 * p;
      double a[3], b[3], c3[3], d[3];
      cross(a, dd2 + 9 * p, e3);
      cross(b, d2 + 3 * i, d3 + 3 * j);
      cross(c3, d2 + 3 * j, d3 + 3 * i);
      cross(d, e2, dd3 + 9 * p);
      for (int32_t c = 0; c < 3; ++c) {
        f[c] = a[c] + b[c] + c3[c] + d[c];
        f[3 + c] = dd2[9 * p + c];
        f[6 + c] = dd3[9 * p + c];
      }
    }
}

void ang_axis_frame_first(double* out, const double* v) {
  // Written out component by component: e3 = v/r, e2 = w/s with w the two
  // non-zero components of a_k x v, e1 = e2 x e3.
  const double x = v[0], y = v[1], z = v[2];
  const double r = std::sqrt(x * x + y * y + z * z);
  const int32_t k = auxiliary_axis(v);
  double w[3], dw[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};  // dw[i][c] = dw_c/dv_i
  if (k == 0) {
    w[0] = 0.0, w[1] = -z, w[2] = y;
    dw[2][1] = -1.0, dw[1][2] = 1.0;
  } else if (k == 1) {
    w[0] = z, w[1] = 0.0, w[2] = -x;
    dw[2][0] = 1.0, dw[0][2] = -1.0;
  } else {
    w[0] = -y, w[1] = x, w[2] = 0.0;
    dw[1][0] = -1.0, dw[0][1] = 1.0;
  }
  const double s = std::sqrt(w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
  const double e3[3] = {x / r, y / r, z / r};
  const double e2[3] = {w[0] / s, w[1] / s, w[2] / s};
  out[0] = e2[1] * e3[2] - e2[2] * e3[1];
  out[1] = e2[2] * e3[0] - e2[0] * e3[2];
  out[2] = e2[0] * e3[1] - e2[1] * e3[0];
  for (int32_t c = 0; c < 3; ++c) out[3 + c] = e2[c], out[6 + c] = e3[c];
  for (int32_t i = 0; i < 3; ++i) {
    double de3[3], de2[3];
    // d(v_c/r)/dv_i = delta_ic / r - v_i v_c / r^3
    for (int32_t c = 0; c < 3; ++c) de3[c] = ((i == c ? 1.0 : 0.0) - e3[i] * e3[c]) / r;
    // d(w_c/s)/dv_i = dw_ic / s - w_c (w . dw_i) / s^3
    const double wd = w[0] * dw[i][0] + w[1] * dw[i][1] + w[2] * dw[i][2];
    for (int32_t c = 0; c < 3; ++c) de2[c] = dw[i][c] / s - w[c] * wd / (s * s * s);
    double* f = out + 9 + 9 * i;
    f[0] = de2[1] * e3[2] + e2[1] * de3[2] - de2[2] * e3[1] - e2[2] * de3[1];
    f[1] = de2[2] * e3[0] + e2[2] * de3[0] - de2[0] * e3[2] - e2[0] * de3[2];
    f[2] = de2[0] * e3[1] + e2[0] * de3[1] - de2[1] * e3[0] - e2[1] * de3[0];
    for (int32_t c = 0; c < 3; ++c) f[3 + c] = de2[c], f[6 + c] = de3[c];
  }
}

void ang_axis_frame_selfcheck(double* v) {
  double A[90], P[36], M[36];
  ang_axis_frame(A, v, 2);
  const double h = 1e-4;
  for (int32_t a = 0; a < 3; ++a) {
    const double keep = v[a];
    v[a] = keep + h;
    ang_axis_frame_first(P, v);
    v[a] = keep - h;
    ang_axis_frame_first(M, v);
    v[a] = keep;
    vec_axpy(P, M, -1.0, 36);
    vec_scale(P, 5000.0, 36);
    vec_axpy(P, A + 9 + 9 * a, -1.0, 9);
    std::printf("A%c: max=%12.9lf\n", 'x' + a, vec_max_abs(P, 9));
    vec_print_matrix(A + 9 + 9 * a, 3, 3, 0);
    std::printf("diff:\n");
    vec_print_matrix(P, 3, 3, 0);
    for (int32_t i = 0; i < 3; ++i) {
      const int32_t hi = i > a ? i : a, lo = i > a ? a : i;
      const double* second = A + 36 + 9 * (hi * (hi + 1) / 2 + lo);
      double* diff = P + 9 + 9 * i;
      vec_axpy(diff, second, -1.0, 9);
      std::printf("A%c%c: max=%12.9lf\n", 'x' + i, 'x' + a, vec_max_abs(diff, 9));
      vec_print_matrix(second, 3, 3, 0);
      std::printf("diff:\n");
      vec_print_matrix(diff, 3, 3, 0);
    }
  }
  std::fflush(stdout);
}

}  // namespace kelvane
