// Rigid superposition of path structures: the weighted least-squares fit of
// a structure onto a reference by three plane rotations and a translation
// (Gauss-Newton), or, without a reference, the weighted principal-axes frame.
#include <cmath>
#include <cstdio>
#include <utility>

#include "geometry/paths/paths.h"
#include "linalg/eigen.h"
#include "linalg/print.h"

namespace kelvane {

namespace {

// Rotations a1 (x-y plane), a2 (x-z), a3 (y-z) about c, then the translation.
void apply_fit_step(double* x, const double* s, const double* c, int32_t natom) {
  // The angles are s[0..2] and the shift is s[3..5]. True sines and cosines are used, not the
  // linearised step, so the distances between atoms survive every step.
  const double c1 = std::cos(s[0]), s1 = std::sin(s[0]);
  const double c2 = std::cos(s[1]), s2 = std::sin(s[1]);
  const double c3 = std::cos(s[2]), s3 = std::sin(s[2]);
  for (int32_t a = 0; a < natom; ++a) {
    double* xa = x + 3 * a;
    const double px = xa[0] - c[0], py = xa[1] - c[1], pz = xa[2] - c[2];
    // The signs must agree with the columns J in fit_onto_reference: a small a1 changes x by a1 *
    // py and y by -a1 * px, which is the column {p[1], -p[0], 0}.
    const double px1 = c1 * px + s1 * py, py1 = -s1 * px + c1 * py;
    const double px2 = c2 * px1 + s2 * pz, pz1 = -s2 * px1 + c2 * pz;
    const double py2 = c3 * py1 + s3 * pz1, pz2 = -s3 * py1 + c3 * pz1;
    xa[0] = c[0] + px2 + s[3];
    xa[1] = c[1] + py2 + s[4];
    xa[2] = c[2] + pz2 + s[5];
  }
}

// Overwrites x. Weights come three per atom and the first of each triple is read; their sum
// divides the centroids, so it must not be zero.
void fit_onto_reference(const double* ref, double* x, const double* w, int32_t natom) {
  double sw = 0.0, t[3] = {0, 0, 0}, c[3] = {0, 0, 0};
  for (int32_t a = 0; a < natom; ++a) {
    const double wa = w[3 * a];
    sw += wa;
    for (int32_t k = 0; k < 3; ++k) t[k] += wa * (x[3 * a + k] - ref[3 * a + k]), c[k] += wa * ref[3 * a + k];
  }
  for (int32_t k = 0; k < 3; ++k) t[k] /= sw, c[k] /= sw;
  // Both weighted centroids now lie at c. Turning about c keeps them there, so g[3..5] stays at
  // rounding level and the loop is left with the rotations.
  for (int32_t a = 0; a < natom; ++a)
    for (int32_t k = 0; k < 3; ++k) x[3 * a + k] -= t[k];

  for (int32_t iter = 0; iter < 512; ++iter) {
    // A is the lower triangle of the symmetric 6 x 6 normal matrix, packed by rows: element (k, l)
    // with l <= k sits at k(k+1)/2 + l, so (5, 5) is the last, at 20.
    double D = 0.0, g[6] = {0, 0, 0, 0, 0, 0}, A[21] = {};
    for (int32_t a = 0; a < natom; ++a) {
      const double wa = w[3 * a];
      const double* xa = x + 3 * a;
      const double p[3] = {xa[0] - c[0], xa[1] - c[1], xa[2] - c[2]};
      const double d[3] = {xa[0] - ref[3 * a], xa[1] - ref[3 * a + 1], xa[2] - ref[3 * a + 2]};
      D += wa * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      // Columns of the 3 x 6 derivative of the atom's position.
      const double J[6][3] = {{p[1], -p[0], 0.0}, {p[2], 0.0, -p[0]}, {0.0, p[2], -p[1]},
                              {1.0, 0.0, 0.0},    {0.0, 1.0, 0.0},    {0.0, 0.0, 1.0}};
      for (int32_t k = 0; k < 6; ++k) {
        g[k] += wa * (J[k][0] * d[0] + J[k][1] * d[1] + J[k][2] * d[2]);
        for (int32_t l = 0; l <= k; ++l)
          A[k * (k + 1) / 2 + l] += wa * (J[k][0] * J[l][0] + J[k][1] * J[l][1] + J[k][2] * J[l][2]);
      }
    }
    double V[36], e[6], s[6] = {0, 0, 0, 0, 0, 0};
    la_jacobi_eigen(A, V, e, 6, 0);
    for (int32_t k = 0; k < 6; ++k) {
      // A motion that moves no atom, such as the turn of a linear molecule about its own axis, has
      // a zero eigenvalue. Leaving it out gives the shortest solution instead of a division by
      // almost nothing.
      if (std::fabs(e[k]) < 1e-12) continue;
      const double* v = V + 6 * k;
      double gv = 0.0;
      for (int32_t l = 0; l < 6; ++l) gv += g[l] * v[l];
      for (int32_t l = 0; l < 6; ++l) s[l] -= gv / e[k] * v[l];
    }
    double gmax = 0.0, smax = 0.0;
    for (int32_t k = 0; k < 6; ++k) gmax = std::fmax(gmax, std::fabs(g[k])), smax = std::fmax(smax, std::fabs(s[k]));
    // Printed ahead of the stop test, so a structure already in place still gives one line. The
    // distance belongs to the coordinates before this step.
    std::printf(" iter %3d: d = %16.12lf, g = %16.12lf, x = %16.12lf\n", iter, std::sqrt(D), gmax, smax);
    if (smax < 1e-10) break;
    // All six components shrink by one factor, which keeps the direction: a largest component of
    // 0.5 scales the step by 0.2.
    if (smax > 0.1)
      for (double& v : s) v *= 0.1 / smax;
    apply_fit_step(x, s, c, natom);
  }
}

void principal_axes(double* x, const double* w, int32_t natom) {
  double sw = 0.0, sum[3] = {0, 0, 0};
  for (int32_t a = 0; a < natom; ++a) {
    sw += w[3 * a];
    for (int32_t k = 0; k < 3; ++k) sum[k] += w[3 * a] * x[3 * a + k];
  }
  std::printf("d:\n");
  // This prints the weighted sum, not yet divided by sw.
  vec_print_matrix(sum, 1, -3, 0);
  for (int32_t a = 0; a < natom; ++a)
    for (int32_t k = 0; k < 3; ++k) x[3 * a + k] -= sum[k] / sw;
  double I[6] = {};
  for (int32_t a = 0; a < natom; ++a) {
    const double* xa = x + 3 * a;
    const double wa = w[3 * a], r2 = xa[0] * xa[0] + xa[1] * xa[1] + xa[2] * xa[2];
    for (int32_t i = 0; i < 3; ++i)
      for (int32_t j = 0; j <= i; ++j) I[i * (i + 1) / 2 + j] += wa * ((i == j ? r2 : 0.0) - xa[i] * xa[j]);
  }
  std::printf("H:\n");
  vec_print_matrix(I, 3, 0, 0);
  double v[9], e[3];
  la_jacobi_eigen(I, v, e, 3, 0);
  auto swap_rows = [&](int32_t p, int32_t q) {
    for (int32_t k = 0; k < 3; ++k) std::swap(v[3 * p + k], v[3 * q + k]);
  };
  // Rows of v are the axes. They are ordered by closeness to x, y and z, not by moment: x
  // components 0.1, 0.9, 0.4 bring row 1 to the front.
  if (std::fabs(v[3]) > std::fabs(v[0])) swap_rows(0, 1);
  if (std::fabs(v[0]) < std::fabs(v[6])) swap_rows(0, 2);
  if (std::fabs(v[7]) > std::fabs(v[4])) swap_rows(1, 2);
  // An eigenvector's sign is arbitrary; a non-negative diagonal settles it, so a frame already in
  // place is not flipped.
  for (int32_t r = 0; r < 3; ++r)
    if (v[4 * r] < 0.0)
      for (int32_t k = 0; k < 3; ++k) v[3 * r + k] = -v[3 * r + k];
  vec_print_matrix(v, 3, 3, 0);  // one axis per column
  for (int32_t a = 0; a < natom; ++a) {
    const double p[3] = {x[3 * a], x[3 * a + 1], x[3 * a + 2]};
    for (int32_t r = 0; r < 3; ++r) x[3 * a + r] = v[3 * r] * p[0] + v[3 * r + 1] * p[1] + v[3 * r + 2] * p[2];
  }
}

}  // namespace

void path_superpose(const double* reference, double* x, const double* weights, int32_t natom) {
  // With no atoms x is left untouched and nothing is printed.
  if (natom < 1) return;
  if (reference != nullptr)
    fit_onto_reference(reference, x, weights, natom);
  else
    principal_axes(x, weights, natom);
}

}  // namespace kelvane
