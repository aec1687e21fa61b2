// One-dimensional Obara-Saika tables: overlap, kinetic energy (with first
// and second derivatives with respect to the first centre) and the moments of
// one Gaussian.
#include "integrals/primitives/overlap_1d.h"

namespace kelvane {

namespace {

constexpr int S = kOverlap1DStride;

// Derivative blocks with respect to the first centre, formed from a finished
// block 0: D1(i, j) = 2a I(i+1, j) - i I(i-1, j) for i < n, and D2(i, j) =
// 4a^2 I(i+2, j) - (2i+1) 2a I(i, j) + i(i-1) I(i-2, j) for i < n-1.
void first_centre_derivatives(double* table, double alpha, int n, int jmax, int extra) {
  if (extra == 0) return;
  const double a2 = 2 * alpha;
  double* d1 = table + kOverlap1DBlock;
  for (int j = 0; j <= jmax; ++j) {
    const double* c = table + S * j;
    double* o = d1 + S * j;
    o[0] = a2 * c[1];
    for (int i = 1; i <= n - 1; ++i) o[i] = a2 * c[i + 1] - i * c[i - 1];
  }
  if (extra < 2) return;
  const double a4 = a2 * a2;
  double* d2 = table + 2 * kOverlap1DBlock;
  for (int j = 0; j <= jmax; ++j) {
    const double* c = table + S * j;
    double* o = d2 + S * j;
    for (int i = 0; i <= n - 2; ++i) {
      double v = a4 * c[i + 2] - (2 * i + 1) * a2 * c[i];
      if (i >= 2) v = v + (i * (i - 1)) * c[i - 2];
      o[i] = v;
    }
  }
}

}  // namespace

void prim_overlap_1d_table(double* table, double alpha, double beta, double ab, int imax, int jmax, int extra) {
  const double p = alpha + beta;
  const double xpa = -beta * ab / p;
  const double xpb = alpha * ab / p;
  const double h = 0.5 / p;
  const int n = imax + extra;
  double* c0 = table;
  c0[1] = xpa * c0[0];
  for (int i = 1; i <= n - 1; ++i) c0[i + 1] = xpa * c0[i] + i * h * c0[i - 1];
  double* c1 = table + S;
  c1[0] = xpb * c0[0];
  for (int i = 1; i <= n; ++i) c1[i] = xpb * c0[i] + i * h * c0[i - 1];
  for (int j = 1; j <= jmax - 1; ++j) {
    const double* cm = table + S * (j - 1);
    const double* cj = table + S * j;
    double* cn = table + S * (j + 1);
    cn[0] = xpb * cj[0] + j * h * cm[0];
    for (int i = 1; i <= n; ++i) cn[i] = xpb * cj[i] + h * (i * cj[i - 1] + j * cm[i]);
  }
  if (jmax >= 0) first_centre_derivatives(table, alpha, n, jmax, extra);
}

void prim_kinetic_1d_table(double* out, const double* overlap, double alpha, double beta, int offset, int imax,
                           int jmax, int extra) {
  const double a2 = 2 * alpha;
  const double b2 = 2 * beta;
  const double g = a2 * b2;
  const int n = imax + extra;
  const double* s = overlap + offset;
  for (int j = 0; j <= jmax; ++j) {
    const double* up = s + S * (j + 1);   // column j + 1
    const double* dn = j > 0 ? s + S * (j - 1) : s;  // column j - 1, read only for j >= 1
    double* o = out + S * j;
    for (int i = 0; i <= n; ++i) {
      double v = g * up[i + 1];
      if (i > 0) v = v - i * b2 * up[i - 1];
      if (j > 0) v = v - j * a2 * dn[i + 1];
      if (i > 0 && j > 0) v = v + (i * j) * dn[i - 1];
      o[i] = 0.5 * v;
    }
  }
  first_centre_derivatives(out, alpha, n, jmax, extra);
}

void prim_gaussian_moments_1d(double* m, double x, int n) {
  m[1] = 0.0;
  const double h = 0.5 / x;
  for (int k = 1; k <= n - 1; ++k) m[k + 1] = k * h * m[k - 1];
}

}  // namespace kelvane
