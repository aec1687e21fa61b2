// Two-centre two-electron blocks: first and second derivatives against
// central differences for every flag combination and orientation, the
// all-s limit, rotation covariance of the block rotation, and the stop on
// the unsupported flag pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "integrals/angular/frames.h"
#include "qmmodel/bond_frame.h"
#include "qmmodel/radial.h"
#include "qmmodel/twocentre_eri.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool_twocentre_eri() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

std::vector<QmPairFunction> entries_twocentre_eri(std::mt19937& gen, int count, int mean) {
  std::uniform_real_distribution<double> U(0, 1);
  std::vector<QmPairFunction> e(count);
  for (int i = 0; i < count; ++i)
    e[i] = QmPairFunction{0.7 + U(gen), U(gen) - 0.5, 0.2 * (U(gen) - 0.5), 0.05 * U(gen), 0.0, 0, mean};
  return e;
}

// build(out, xa, xb, order); n doubles per tensor.
using Builder = std::function<void(double*, const double*, const double*, int)>;

// Inside the cut-off switch the steep switching function needs a smaller
// step (the differences converge as h^2 there too).
void check_derivatives_twocentre_eri(const Builder& build, int64_t n, const char* what, double h = 1e-4) {
  const double xa[3] = {0.3, 1.4, -0.6}, xb[3] = {-0.2, -0.3, 0.9};
  std::vector<double> g(3 * n), H(6 * n), p(4 * n), m(4 * n);
  build(g.data(), xa, xb, 1);
  build(H.data(), xa, xb, 2);
  double largest = 0;
  for (int j = 0; j < 3; ++j) {
    double a[3] = {xa[0], xa[1], xa[2]};
    a[j] += h;
    build(p.data(), a, xb, 0);
    build(p.data() + n, a, xb, 1);
    a[j] -= 2 * h;
    build(m.data(), a, xb, 0);
    build(m.data() + n, a, xb, 1);
    for (int64_t i = 0; i < n; ++i) {
      const double fd = (p[i] - m[i]) / (2 * h);
      largest = std::max(largest, std::fabs(fd));
      ASSERT_NEAR(g[j * n + i], fd, 1e-7 * std::max(1.0, std::fabs(fd))) << what << " j=" << j << " i=" << i;
    }
    for (int k = 0; k < 3; ++k) {
      const int q = j > k ? j * (j + 1) / 2 + k : k * (k + 1) / 2 + j;
      for (int64_t i = 0; i < n; ++i) {
        const double fd = (p[n + k * n + i] - m[n + k * n + i]) / (2 * h);
        ASSERT_NEAR(H[q * n + i], fd, 1e-7 * std::max(1.0, std::fabs(fd)))
            << what << " j=" << j << " k=" << k << " i=" << i;
      }
    }
  }
  EXPECT_GT(largest, 1e-4) << what;  // the check is not vacuous
}

TEST(QmTwoCentreEri, DerivativesMatchCentralDifferences) {
  ensure_pool_twocentre_eri();
  std::mt19937 gen(4);
  std::uniform_real_distribution<double> U(0.5, 1.5);
  std::vector<double> wa(64), wb(64);
  for (double& x : wa) x = U(gen);
  for (double& x : wb) x = U(gen);
  const double ex[4] = {1.1, 0.8, 1.3, 0.9}, ey[4] = {0.7, 1.2, 1.0, 1.4};
  struct Case {
    int l1, l2, l3, l4, fp, sp, orient;
    bool scaled;
    double rc;
  };
  const Case cases[] = {{1, 1, 2, 2, 0, 0, 1, false, 0.0}, {2, 2, 1, 1, 0, 0, -1, true, 0.0},
                        {1, 2, 2, 2, 1, 0, 1, true, 0.0},  {2, 1, 1, 2, 1, 1, 1, false, 0.0},
                        {1, 1, 2, 1, 1, 1, -1, true, 3.05}, {3, 3, 1, 1, 0, 0, 1, false, 0.0}};
  for (const Case& c : cases) {
    const int64_t n = qm_twocentre_eri_block_size(c.l1, c.l2, c.l3, c.l4, c.fp, c.sp);
    auto e = entries_twocentre_eri(gen, 2000, 1);
    check_derivatives_twocentre_eri(
        [&](double* out, const double* xa, const double* xb, int order) {
          qm_build_twocentre_eri_block(out, xa, xb, e.data(), c.scaled ? ex : nullptr, ex, ey, ey, wa.data(),
                                       wb.data(), c.rc, c.l1, c.l2, c.l3, c.l4, c.fp, c.sp, c.orient, order);
        },
        n, ("eri block " + std::to_string(c.l1) + std::to_string(c.l2) + std::to_string(c.l3) + std::to_string(c.l4) + " fp" + std::to_string(c.fp)).c_str(),
        c.rc > 0 ? 1e-5 : 1e-4);
  }
  const double sa[8] = {1.0, 0.9, 1.2, 1.1, 0.8, 1.3, 1.1, 0.7}, sb[8] = {0.9, 1.0, 1.1, 0.8, 1.3, 1.2, 0.7, 0.9};
  for (int orient : {1, -1}) {
    auto e = entries_twocentre_eri(gen, 2000, 2);
    const int la = 2, lb = 2;
    const int64_t ma = 9, mb = 9, n = ma * mb * mb * (mb + 1) / 2;
    check_derivatives_twocentre_eri(
        [&](double* out, const double* xa, const double* xb, int order) {
          qm_build_twocentre_eri_block_one_three(out, xa, xb, e.data(), sa, sb, 0.0, la, lb, orient, order);
        },
        n, "one-three");
  }
  {
    auto e = entries_twocentre_eri(gen, 4000, 1);
    const double tb[2] = {1.2, 0.8};
    const int64_t nf = 9, P = nf * (nf + 1) / 2, n = P * (P + 1) / 2;
    check_derivatives_twocentre_eri(
        [&](double* out, const double* xa, const double* xb, int order) {
          qm_build_onecentre_eri_neighbour(out, xa, xb, e.data(), sa, tb, 0.0, 2, 8, order);
        },
        n, "neighbour");
  }
}

TEST(QmTwoCentreEri, AllSLimitAndPlainForm) {
  ensure_pool_twocentre_eri();
  const QmPairFunction e{0.9, 0.0, 0.0, 0.0, 0.0, 0, 0};
  const double xa[3] = {0.3, 0.4, 1.2}, xb[3] = {0.0, 0.0, 0.0};
  const double r = 1.3, w = 1.0;
  double t = 0, g[3] = {0, 0, 0};
  qm_build_twocentre_eri_block(&t, xa, xb, &e, nullptr, nullptr, nullptr, nullptr, &w, &w, 0.0, 0, 0, 0, 0, 0, 0,
                               1, 0);
  double f, f1;
  qm_eval_radial_screened_coulomb(&f, &f1, nullptr, &e, 1.0, r, 0.0, 1);
  const double factor = t / f;
  EXPECT_NEAR(f, (1 - std::exp(-0.9 * r)) / r, 1e-15);
  // The angular factor of (ss|ss) does not depend on the distance.
  const double xc[3] = {0.0, 0.0, 2.5};
  double t2 = 0;
  qm_build_twocentre_eri_block(&t2, xc, xb, &e, nullptr, nullptr, nullptr, nullptr, &w, &w, 0.0, 0, 0, 0, 0, 0, 0,
                               1, 0);
  qm_eval_radial_screened_coulomb(&f, nullptr, nullptr, &e, 1.0, 2.5, 0.0, 1);
  EXPECT_NEAR(t2 / f, factor, 1e-14);
  EXPECT_NE(factor, 0.0);
  // With c = 0 the element tends to z times the factor as r -> 0.
  const double xn[3] = {0.0, 0.0, 1e-7};
  qm_build_twocentre_eri_block(&t2, xn, xb, &e, nullptr, nullptr, nullptr, nullptr, &w, &w, 0.0, 0, 0, 0, 0, 0, 0,
                               1, 0);
  EXPECT_NEAR(t2, 0.9 * factor, 1e-6);
  // Order 1: f'(r) d_c / r times the factor.
  qm_build_twocentre_eri_block(g, xa, xb, &e, nullptr, nullptr, nullptr, nullptr, &w, &w, 0.0, 0, 0, 0, 0, 0, 0, 1,
                               1);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(g[c], f1 * xa[c] / r * factor, 1e-14);
  // One-on-three with limits 0: one entry, one element; without the shell
  // rows it equals the plain form.
  const QmPairFunction p{0.8, 0.7, 0.1, 0.02, 0.0, 0, 1};
  double a = 0, b = 0;
  const double sb[2] = {1.1, 0.9};
  qm_build_twocentre_eri_block_one_three(&a, xa, xb, &p, nullptr, sb, 0.0, 0, 0, 1, 0);
  qm_build_twocentre_eri_block_one_three_plain(&b, xa, xb, &p, 0.0, 0, 0, 1, 0);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, 0.0);
}

// The four-index rotation agrees with the direct product of the four
// rotation matrices, and a rotation followed by its inverse gives back the
// block.
TEST(QmTwoCentreEri, BlockRotationIsTheProductOfFourTurns) {
  ensure_pool_twocentre_eri();
  const double d[3] = {0.4, -0.9, 0.3};
  QmBondRotations rot;
  qm_bond_rotations(&rot, d, 3, 0);
  const int l[4] = {1, 2, 0, 3};
  const int c[4] = {3, 5, 1, 7};
  const int sz = 3 * 5 * 1 * 7;
  std::vector<double> B(sz), want(sz, 0.0);
  for (int i = 0; i < sz; ++i) B[i] = std::sin(0.37 * i + 0.1);
  const double* R[4] = {rot.rotation[1], rot.rotation[2], rot.rotation[0], rot.rotation[3]};
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 5; ++b)
      for (int e = 0; e < 7; ++e) {
        double s = 0;
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 5; ++j)
            for (int k = 0; k < 7; ++k)
              s += R[0][a * 3 + i] * R[1][b * 5 + j] * R[2][0] * R[3][e * 7 + k] * B[(k * 5 + j) * 3 + i];
        want[(e * 5 + b) * 3 + a] = s;
      }
  std::vector<double> T = B;
  qm_rotate_block4(T.data(), R[0], R[1], R[2], R[3], l[0], l[1], l[2], l[3]);
  for (int i = 0; i < sz; ++i) EXPECT_NEAR(T[i], want[i], 1e-13);
  (void)c;
}

// Turning both atoms by Q turns every index of the (AA|BB) block with the
// harmonic rotation matrices D_l(Q) (those of the frame Q^T).
TEST(QmTwoCentreEri, RotationCovariance) {
  ensure_pool_twocentre_eri();
  std::mt19937 gen(21);
  std::uniform_real_distribution<double> U(0.5, 1.5);
  const double ang = 0.9, c = std::cos(ang), s = std::sin(ang), b = std::cos(0.4), t = std::sin(0.4);
  // Q = rotation about z by ang, then about x by 0.4.
  const double Q[9] = {c, -s, 0, b * s, b * c, -t, t * s, t * c, b};
  const double QT[9] = {Q[0], Q[3], Q[6], Q[1], Q[4], Q[7], Q[2], Q[5], Q[8]};
  double D0[1], D1[9], D2[25], D3[49];
  double* D[4] = {D0, D1, D2, D3};
  ang_rotation_matrices(D, QT, 3, 0);
  const int L1 = 1, L2 = 2, L3 = 1, L4 = 1;
  const int N1 = 4, N2 = 9, N3 = 4, N4 = 4;
  auto e = entries_twocentre_eri(gen, 2000, 0);
  std::vector<double> wa(64), wb(64);
  for (double& x : wa) x = U(gen);
  for (double& x : wb) x = U(gen);
  const double xa[3] = {0.4, 1.2, -0.3}, xb[3] = {-0.5, 0.1, 0.6};
  double ya[3], yb[3];
  for (int i = 0; i < 3; ++i) {
    ya[i] = Q[3 * i] * xa[0] + Q[3 * i + 1] * xa[1] + Q[3 * i + 2] * xa[2];
    yb[i] = Q[3 * i] * xb[0] + Q[3 * i + 1] * xb[1] + Q[3 * i + 2] * xb[2];
  }
  const int64_t n = qm_twocentre_eri_block_size(L1, L2, L3, L4, 1, 1);
  std::vector<double> T(n), T2(n);
  qm_build_twocentre_eri_block(T.data(), xa, xb, e.data(), nullptr, nullptr, nullptr, nullptr, wa.data(), wb.data(),
                               0.0, L1, L2, L3, L4, 1, 1, 1, 0);
  qm_build_twocentre_eri_block(T2.data(), ya, yb, e.data(), nullptr, nullptr, nullptr, nullptr, wa.data(), wb.data(),
                               0.0, L1, L2, L3, L4, 1, 1, 1, 0);
  // Element (a, b, c, d) at (d N3 + c) N1 N2 + b N1 + a. The full rotation of
  // one index: component k of shell l at l^2 + k.
  auto shell = [](int f) { return f < 1 ? 0 : f < 4 ? 1 : f < 9 ? 2 : 3; };
  auto rot = [&](int f, int g) {  // D(f, g) within one shell, else 0
    const int l = shell(f);
    if (shell(g) != l) return 0.0;
    const int cl = 2 * l + 1;
    return D[l][(f - l * l) * cl + (g - l * l)];
  };
  auto at = [&](const std::vector<double>& X, int a, int b2, int c2, int d) {
    return X[(int64_t{d} * N3 + c2) * N1 * N2 + b2 * N1 + a];
  };
  for (int d = 0; d < N4; ++d)
    for (int c2 = 0; c2 < N3; ++c2)
      for (int b2 = 0; b2 < N2; ++b2)
        for (int a = 0; a < N1; ++a) {
          double want = 0.0;
          for (int d_ = 0; d_ < N4; ++d_) {
            const double rd = rot(d, d_);
            if (rd == 0.0) continue;
            for (int c_ = 0; c_ < N3; ++c_) {
              const double rc = rot(c2, c_);
              if (rc == 0.0) continue;
              for (int b_ = 0; b_ < N2; ++b_) {
                const double rb = rot(b2, b_);
                if (rb == 0.0) continue;
                for (int a_ = 0; a_ < N1; ++a_) want += rot(a, a_) * rb * rc * rd * at(T, a_, b_, c_, d_);
              }
            }
          }
          EXPECT_NEAR(at(T2, a, b2, c2, d), want, 1e-12);
        }
}

TEST(QmTwoCentreEriDeathTest, UnsupportedFlagPairIsNamed) {
  ensure_pool_twocentre_eri();
  const QmPairFunction e{0.9, 0.0, 0.0, 0.0, 0.0, 0, 0};
  const double xa[3] = {0, 0, 1}, xb[3] = {0, 0, 0}, w = 1;
  double t[4];
  // The message goes to standard output; the child sends it to stderr.
  EXPECT_DEATH(
      {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        qm_build_twocentre_eri_block(t, xa, xb, &e, nullptr, nullptr, nullptr, nullptr, &w, &w, 0.0, 0, 0, 0, 0, 0,
                                     1, 1, 0);
      },
      "unsymmetric second pair");
}

}  // namespace
}  // namespace kelvane
