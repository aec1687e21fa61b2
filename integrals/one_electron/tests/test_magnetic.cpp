// Field derivatives over London orbitals: a grid quadrature of the defining
// integrals for s and p primitives on two centres, the one-centre closed forms
// (angular momentum), antisymmetry under exchange of the atoms and the change
// under a translation of the atoms with the gauge origin kept.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "basis_builder.h"
#include "integrals/one_electron/magnetic.h"
#include "integrals/one_electron/overlap_kinetic.h"
#include "kernel_test_support.h"

namespace kelvane {
namespace {

using testing_basis::build;
using testing_kernels::PoolTest;

class MagneticKernels : public PoolTest {};

using MagKernel = void (*)(const double*, const double*, const AtomBasis*, const AtomBasis*, double*, double);

std::vector<double> run(MagKernel k, const AtomBasis* a, const AtomBasis* b, const double* A, const double* B) {
  std::vector<double> out(3 * static_cast<size_t>(a->nfunc) * b->nfunc, -1.0);
  k(A, B, a, b, out.data(), 0.0);
  return out;
}

// Plain primitive of the test bases: s, or sqrt3 times p_z, p_x, p_y (the
// spherical order), value and gradient at r.
struct Primitive {
  double alpha;
  int comp;  // -1 for s, else the Cartesian axis
  const double* centre;
  void eval(const double* r, double* v, double* g) const {
    const double d[3] = {r[0] - centre[0], r[1] - centre[1], r[2] - centre[2]};
    const double e = std::exp(-alpha * (d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
    const double f = comp < 0 ? 1.0 : std::sqrt(3.0) * d[comp];
    *v = f * e;
    for (int k = 0; k < 3; ++k) g[k] = -2 * alpha * d[k] * f * e + (comp == k ? std::sqrt(3.0) * e : 0.0);
  }
};

TEST_F(MagneticKernels, AgreeWithGridQuadratureForSAndP) {
  const double A[3] = {0.3, -0.2, 0.1}, B[3] = {-0.4, 0.5, 0.9};
  auto ba = build({{0, {0.7}, {1.0}}, {1, {0.5}, {1.0}}}, false);
  auto bb = build({{0, {0.9}, {1.0}}, {1, {1.1}, {1.0}}}, false);
  const int n = 4;
  const int comp[4] = {-1, 2, 0, 1};
  std::vector<Primitive> fa, fb;
  for (int f = 0; f < n; ++f) {
    fa.push_back({f == 0 ? 0.7 : 0.5, comp[f], A});
    fb.push_back({f == 0 ? 0.9 : 1.1, comp[f], B});
  }
  // sums over the grid: overlap-type field derivative and kinetic one,
  // element (mu of b, nu of a)
  std::vector<double> s(3 * n * n, 0.0), t(3 * n * n, 0.0);
  const double h = 0.25, L = 7.0;
  const int m = static_cast<int>(2 * L / h) + 1;
  const double d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < m; ++j)
      for (int k = 0; k < m; ++k) {
        const double r[3] = {-L + i * h, -L + j * h, -L + k * h};
        double va[4], ga[4][3], vb[4], gb[4][3];
        for (int f = 0; f < n; ++f) fa[f].eval(r, &va[f], ga[f]), fb[f].eval(r, &vb[f], gb[f]);
        const double u[3] = {2 * r[0] - A[0] - B[0], 2 * r[1] - A[1] - B[1], 2 * r[2] - A[2] - B[2]};
        for (int mu = 0; mu < n; ++mu)
          for (int nu = 0; nu < n; ++nu) {
            const double p = va[nu] * vb[mu];
            const double w = 0.5 * (ga[nu][0] * gb[mu][0] + ga[nu][1] * gb[mu][1] + ga[nu][2] * gb[mu][2]);
            // ((B - A) x r) and (u x grad chi_b) per component
            const double* g = gb[mu];
            const double dr[3] = {d[1] * r[2] - d[2] * r[1], d[2] * r[0] - d[0] * r[2], d[0] * r[1] - d[1] * r[0]};
            const double ug[3] = {u[1] * g[2] - u[2] * g[1], u[2] * g[0] - u[0] * g[2], u[0] * g[1] - u[1] * g[0]};
            for (int c = 0; c < 3; ++c) {
              s[c * n * n + mu * n + nu] += 0.5 * dr[c] * p;
              t[c * n * n + mu * n + nu] += 0.5 * dr[c] * w + 0.25 * va[nu] * ug[c];
            }
          }
      }
  const double vol = h * h * h;
  const std::vector<double> S = run(oei_kernel_overlap_magnetic, &ba->block, &bb->block, A, B);
  const std::vector<double> T = run(oei_kernel_kinetic_magnetic, &ba->block, &bb->block, A, B);
  for (int e = 0; e < 3 * n * n; ++e) {
    EXPECT_NEAR(S[e], s[e] * vol, 1e-11) << e;
    EXPECT_NEAR(T[e], t[e] * vol, 1e-11) << e;
  }
}

// Traces of powers of a small square matrix block.
double trace_of_power(const std::vector<double>& K, int n, int power) {
  std::vector<double> P(K), Q(n * n);
  for (int q = 1; q < power; ++q) {
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        double x = 0;
        for (int k = 0; k < n; ++k) x += P[i * n + k] * K[k * n + j];
        Q[i * n + j] = x;
      }
    P = Q;
  }
  double t = 0;
  for (int i = 0; i < n; ++i) t += P[i * n + i];
  return t;
}

TEST_F(MagneticKernels, OneCentreClosedForms) {
  const double C[3] = {0.4, -1.3, 2.2};
  for (double alpha : {0.15, 1.0, 37.0}) {
    auto b = build({{0, {alpha}, {1.0}}, {1, {alpha}, {1.0}}, {2, {alpha}, {1.0}}});
    const int n = b->block.nfunc;  // 9: s, p (z, x, y), d
    const std::vector<double> S = run(oei_kernel_overlap_magnetic, &b->block, &b->block, C, C);
    for (double v : S) EXPECT_EQ(v, 0.0);
    const std::vector<double> T = run(oei_kernel_kinetic_magnetic, &b->block, &b->block, C, C);
    const int pidx[3] = {2, 3, 1};  // p_x, p_y, p_z
    for (int k = 0; k < 3; ++k) {
      const double* Tk = T.data() + k * n * n;
      EXPECT_EQ(Tk[0], 0.0);  // s with s
      // +1/2 at (row p_j, column p_i) for (k, i, j) cyclic, -1/2 mirrored,
      // nothing else in the p block
      const int i = pidx[(k + 1) % 3], j = pidx[(k + 2) % 3];
      for (int r = 1; r < 4; ++r)
        for (int c = 1; c < 4; ++c) {
          const double want = (r == j && c == i) ? 0.5 : (r == i && c == j) ? -0.5 : 0.0;
          EXPECT_NEAR(Tk[r * n + c], want, 1e-13) << alpha << " " << k << " " << r << c;
        }
      // the d block is L_k / 2 (times i): eigenvalues +-i, +-i/2, 0, i.e.
      // tr K^2 = -2 (1 + 1/4), tr K^4 = 2 (1 + 1/16)
      std::vector<double> K(25);
      for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
          K[r * 5 + c] = Tk[(4 + r) * n + 4 + c];
          EXPECT_NEAR(K[r * 5 + c], -Tk[(4 + c) * n + 4 + r], 1e-13);
        }
      EXPECT_NEAR(trace_of_power(K, 5, 2), -2.5, 1e-12);
      EXPECT_NEAR(trace_of_power(K, 5, 4), 2.125, 1e-12);
      // no coupling between different l at one centre
      for (int r = 4; r < 9; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(Tk[r * n + c], 0.0, 1e-13);
    }
  }
}

// Exchanging the atoms (and transposing) negates every block; translating
// both atoms by t with the gauge origin kept adds 1/2 (B - A) x t times the
// overlap (or kinetic) block.
TEST_F(MagneticKernels, ExchangeAndTranslation) {
  auto a = build({{0, {0.2, 1.4, 8.0}, {0.3, 0.6, 0.2}}, {1, {0.35, 2.1}, {0.5, 0.6}}, {3, {0.8}, {1.0}}});
  auto b = build({{0, {0.5, 3.0}, {0.7, 0.4}}, {2, {0.45, 1.7}, {0.6, 0.5}}, {1, {0.9}, {1.0}}});
  const double A[3] = {0.2, 0.7, -0.4}, B[3] = {1.1, -0.6, 0.5}, t[3] = {0.9, -1.7, 0.6};
  const double At[3] = {A[0] + t[0], A[1] + t[1], A[2] + t[2]}, Bt[3] = {B[0] + t[0], B[1] + t[1], B[2] + t[2]};
  const int na = a->block.nfunc, nb = b->block.nfunc, nn = na * nb;
  const double d[3] = {B[0] - A[0], B[1] - A[1], B[2] - A[2]};
  const double shift[3] = {0.5 * (d[1] * t[2] - d[2] * t[1]), 0.5 * (d[2] * t[0] - d[0] * t[2]),
                           0.5 * (d[0] * t[1] - d[1] * t[0])};
  std::vector<double> plain(nn), kin(nn);
  oei_kernel_overlap(plain.data(), &a->block, &b->block, A, B, 0.0);
  oei_kernel_kinetic(A, B, &a->block, &b->block, kin.data(), 0.0);
  const MagKernel kernels[2] = {oei_kernel_overlap_magnetic, oei_kernel_kinetic_magnetic};
  const std::vector<double>* base[2] = {&plain, &kin};
  for (int q = 0; q < 2; ++q) {
    const std::vector<double> ab = run(kernels[q], &a->block, &b->block, A, B);
    const std::vector<double> ba = run(kernels[q], &b->block, &a->block, B, A);
    const std::vector<double> moved = run(kernels[q], &a->block, &b->block, At, Bt);
    for (int k = 0; k < 3; ++k)
      for (int mu = 0; mu < nb; ++mu)
        for (int nu = 0; nu < na; ++nu) {
          const double v = ab[k * nn + mu * na + nu];
          EXPECT_NEAR(v, -ba[k * nn + nu * nb + mu], 1e-13) << q << k;
          EXPECT_NEAR(moved[k * nn + mu * na + nu], v + shift[k] * (*base[q])[mu * na + nu], 1e-12) << q << k;
        }
  }
}

}  // namespace
}  // namespace kelvane
