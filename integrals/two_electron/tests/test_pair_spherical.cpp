#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "integrals/angular/cart_sph.h"
#include "integrals/primitives/hermite_derivatives.h"
#include "integrals/primitives/product_assembly.h"
#include "integrals/two_electron/pair_spherical.h"
#include "integrals/two_electron/tests/pair_lists_test_support.h"

namespace kelvane {
namespace {

int nc(int l) { return (l + 1) * (l + 2) / 2; }

struct Tables {
  const int32_t* const* starts;
  const int32_t* map;
  Tables() { eri_cartesian_tables(&starts, &map, nullptr); }
};

// E, a1, b1, a2, b2, a1b1 tables (x, y, z each) of one primitive pair.
struct PairTables {
  std::vector<double> t[18];
  const double* p[18];
  PairTables(int la, int lb, int raise_a, int raise_b, double alpha, double beta, const double* A, const double* B) {
    for (auto& v : t) v.assign(kHermiteCoeffTableSize, 0.0);
    const double pp = alpha + beta;
    for (int a = 0; a < 3; ++a) {
      const double P = (alpha * A[a] + beta * B[a]) / pp;
      prim_hermite_coeffs(t[a].data(), la + raise_a, lb + raise_b, A[a] - P, B[a] - P, pp);
    }
    if (raise_a >= 1 && raise_b >= 1)
      for (int a = 0; a < 3; ++a) {
        prim_gauss_deriv_a1(t[3 + a].data(), t[a].data(), la, lb, alpha);
        prim_gauss_deriv_b1(t[6 + a].data(), t[a].data(), la, lb, beta);
      }
    if (raise_a >= 2 && raise_b >= 2)
      for (int a = 0; a < 3; ++a) {
        prim_gauss_deriv_a2(t[9 + a].data(), t[a].data(), la, lb, alpha);
        prim_gauss_deriv_b2(t[12 + a].data(), t[a].data(), la, lb, beta);
        prim_gauss_deriv_a1b1(t[15 + a].data(), t[a].data(), la, lb, alpha, beta);
      }
    for (int k = 0; k < 18; ++k) p[k] = t[k].data();
  }
};

const double kAPairSpherical[3] = {0.1, -0.3, 0.4};
const double kBPairSpherical[3] = {-0.5, 0.2, 0.9};

class PairSpherical : public ::testing::Test {
 protected:
  void SetUp() override { pair_test::ensure_pool(); }
  Tables tab;
};

// The block equals the Cartesian-pair Hermite vectors taken through the
// pair transform of the angular library, Hermite component by component.
TEST_F(PairSpherical, PlainAgreesWithCartesianPairTransform) {
  const int cases[][2] = {{0, 0}, {1, 0}, {0, 1}, {2, 1}, {2, 3}, {4, 2}};
  for (const auto& c : cases) {
    const int la = c[0], lb = c[1];
    PairTables pt(la, lb, 0, 0, 1.3, 0.7, kAPairSpherical, kBPairSpherical);
    const int nH = prim_hermite_length(la + lb);
    std::vector<double> out((2 * la + 1) * (2 * lb + 1) * nH);
    eri_pair_hermite_spherical(out.data(), pt.p[0], pt.p[1], pt.p[2], tab.map, tab.starts, nH, la, lb);
    // Cartesian (ka, kb) vectors
    std::vector<double> cart(nc(la) * nc(lb) * nH);
    for (int kb = 0; kb < nc(lb); ++kb)
      for (int ka = 0; ka < nc(la); ++ka) {
        const int32_t* a = tab.starts[la] + 3 * ka;
        const int32_t* b = tab.starts[lb] + 3 * kb;
        prim_assemble_products(cart.data() + (kb * nc(la) + ka) * nH, pt.p[0] + 46 * a[0] + 1058 * b[0],
                               pt.p[1] + 46 * a[1] + 1058 * b[1], pt.p[2] + 46 * a[2] + 1058 * b[2], tab.map,
                               a[0] + b[0], a[1] + b[1], a[2] + b[2], nH);
      }
    std::vector<double> cblock(nc(la) * nc(lb)), sblock((2 * la + 1) * (2 * lb + 1));
    for (int h = 0; h < nH; ++h) {
      for (int k = 0; k < nc(la) * nc(lb); ++k) cblock[k] = cart[k * nH + h];
      ang_cart_sph_pair(cblock.data(), sblock.data(), la, lb, kSphForward);
      for (int k = 0; k < (2 * la + 1) * (2 * lb + 1); ++k)
        EXPECT_NEAR(out[k * nH + h], sblock[k], 1e-12 * (1 + std::fabs(sblock[k]))) << la << lb << " " << k << " " << h;
    }
  }
}

// s-s: the product vector is E_x(0) E_y(0) E_z(0) at index 0 and the rest of
// a longer vector stays 0; the output is cleared before it is written.
TEST_F(PairSpherical, SsPairAndClearedOutput) {
  PairTables pt(0, 0, 1, 1, 0.9, 2.1, kAPairSpherical, kBPairSpherical);
  const int nH = 20;
  std::vector<double> out(7 * nH, std::numeric_limits<double>::quiet_NaN());
  eri_pair_hermite_spherical(out.data(), pt.p[0], pt.p[1], pt.p[2], tab.map, tab.starts, nH, 0, 0);
  EXPECT_EQ(out[0], pt.p[0][0] * pt.p[1][0] * pt.p[2][0]);
  for (int i = 1; i < nH; ++i) EXPECT_EQ(out[i], 0.0);
  EXPECT_TRUE(std::isnan(out[nH]));  // nothing written beyond one set

  eri_pair_hermite_spherical_deriv(out.data(), pt.p[0], pt.p[1], pt.p[2], pt.p[3], pt.p[4], pt.p[5], pt.p[6],
                                   pt.p[7], pt.p[8], tab.map, tab.starts, nH, 0, 0);
  EXPECT_EQ(out[0], 1.0);
  for (int s = 1; s < 7; ++s)
    for (int i = 4; i < nH; ++i) EXPECT_EQ(out[s * nH + i], 0.0);
  // d/dAx of exp(-alpha (x-A)^2)...: the order-1 x entry of set 1 is 2 alpha E(1;1,0)
  EXPECT_NEAR(out[nH + 1], 2 * 0.9 * pt.p[0][47], 1e-15);
}

// p on A, s on B: three pairs in the order of the real solid harmonics of
// l = 1 (z, x, y), each the product vector of that Cartesian component.
TEST_F(PairSpherical, POnAInSolidHarmonicOrder) {
  PairTables pt(1, 0, 0, 0, 1.1, 0.6, kAPairSpherical, kBPairSpherical);
  const int nH = 4;
  std::vector<double> out(3 * nH);
  eri_pair_hermite_spherical(out.data(), pt.p[0], pt.p[1], pt.p[2], tab.map, tab.starts, nH, 1, 0);
  const double s3 = std::sqrt(3.0);
  const double* E[3] = {pt.p[0], pt.p[1], pt.p[2]};
  const int axis_of_m[3] = {2, 0, 1};
  for (int m = 0; m < 3; ++m) {
    const int ax = axis_of_m[m];
    // product of (x_ax - A) on its axis: E(t;1,0) there, E(0;0,0) on the others
    double e0 = s3;
    for (int a = 0; a < 3; ++a) e0 *= a == ax ? E[a][46] : E[a][0];
    EXPECT_NEAR(out[m * nH], e0, 1e-14);
    EXPECT_NEAR(out[m * nH + 1 + ax], s3 * E[ax][47], 1e-14);
  }
}

// Derivative members: set 0 is the plain block; the first-derivative sets of
// the second-derivative member are those of the first-derivative member.
TEST_F(PairSpherical, DerivativeMembersShareTheirLowerSets) {
  const int la = 2, lb = 1;
  PairTables pt(la, lb, 2, 2, 0.8, 1.7, kAPairSpherical, kBPairSpherical);
  const int nH = prim_hermite_length(la + lb + 2);
  const int pairs = (2 * la + 1) * (2 * lb + 1);
  std::vector<double> plain(pairs * nH), d1(pairs * 7 * nH), d2(pairs * 28 * nH);
  eri_pair_hermite_spherical(plain.data(), pt.p[0], pt.p[1], pt.p[2], tab.map, tab.starts, nH, la, lb);
  eri_pair_hermite_spherical_deriv(d1.data(), pt.p[0], pt.p[1], pt.p[2], pt.p[3], pt.p[4], pt.p[5], pt.p[6],
                                   pt.p[7], pt.p[8], tab.map, tab.starts, nH, la, lb);
  eri_pair_hermite_spherical_deriv2(d2.data(), pt.p[0], pt.p[1], pt.p[2], pt.p[3], pt.p[4], pt.p[5], pt.p[6],
                                    pt.p[7], pt.p[8], pt.p[9], pt.p[10], pt.p[11], pt.p[12], pt.p[13], pt.p[14],
                                    pt.p[15], pt.p[16], pt.p[17], tab.map, tab.starts, nH, la, lb);
  for (int k = 0; k < pairs; ++k)
    for (int i = 0; i < nH; ++i) {
      EXPECT_EQ(d1[k * 7 * nH + i], plain[k * nH + i]);
      for (int s = 0; s < 7; ++s) EXPECT_EQ(d2[k * 28 * nH + s * nH + i], d1[(k * 7 + s) * nH + i]);
    }
}

// The relativistic members against the derivative members: grad_A . grad_B
// and grad_A x grad_B are sums of the mixed second-derivative sets, and the
// derivative sets of the product are those of the first-derivative member.
// Their own derivative sets obey translation: moving A and B together moves
// each quantity q rigidly, so (d/dA_x + d/dB_x) q has at (t+1, u, v) the
// coefficient of q at (t, u, v) and 0 at t = 0 (likewise y, z).
TEST_F(PairSpherical, RelativisticMembersAgreeWithTheDerivativeMembers) {
  const int shells[][2] = {{0, 0}, {1, 0}, {2, 1}, {1, 3}};
  for (const auto& sh : shells) {
    const int la = sh[0], lb = sh[1];
    const double alpha = 0.8, beta = 1.7;
    PairTables pt(la, lb, 2, 2, alpha, beta, kAPairSpherical, kBPairSpherical);
    std::vector<double> third[6];  // a2b1 x, y, z, then a1b2
    const double* a2b1[3];
    const double* a1b2[3];
    for (int a = 0; a < 3; ++a) {
      third[a].assign(kHermiteCoeffTableSize, 0.0);
      third[3 + a].assign(kHermiteCoeffTableSize, 0.0);
      prim_gauss_deriv_a2b1(third[a].data(), pt.p[a], la, lb, alpha, beta);
      prim_gauss_deriv_a1b2(third[3 + a].data(), pt.p[a], la, lb, alpha, beta);
      a2b1[a] = third[a].data();
      a1b2[a] = third[3 + a].data();
    }
    const double* const* E = pt.p;
    const double* const* a1 = pt.p + 3;
    const double* const* b1 = pt.p + 6;
    const double* const* a2 = pt.p + 9;
    const double* const* b2 = pt.p + 12;
    const double* const* ab = pt.p + 15;
    const int nH = prim_hermite_length(la + lb + 3);
    const int pairs = (2 * la + 1) * (2 * lb + 1);
    std::vector<double> d1(pairs * 7 * nH), d2(pairs * 28 * nH), dirac(pairs * 2 * nH), four(pairs * 5 * nH),
        ddirac(pairs * 14 * nH), dfour(pairs * 35 * nH);
    eri_pair_hermite_spherical_deriv(d1.data(), E[0], E[1], E[2], a1[0], a1[1], a1[2], b1[0], b1[1], b1[2], tab.map,
                                     tab.starts, nH, la, lb);
    eri_pair_hermite_spherical_deriv2(d2.data(), E[0], E[1], E[2], a1[0], a1[1], a1[2], b1[0], b1[1], b1[2], a2[0],
                                      a2[1], a2[2], b2[0], b2[1], b2[2], ab[0], ab[1], ab[2], tab.map, tab.starts,
                                      nH, la, lb);
    eri_pair_hermite_spherical_dirac(dirac.data(), E[0], E[1], E[2], a1[0], a1[1], a1[2], b1[0], b1[1], b1[2],
                                     ab[0], ab[1], ab[2], tab.map, tab.starts, nH, la, lb);
    eri_pair_hermite_spherical_four_component(four.data(), E[0], E[1], E[2], a1[0], a1[1], a1[2], b1[0], b1[1],
                                              b1[2], ab[0], ab[1], ab[2], tab.map, tab.starts, nH, la, lb);
    eri_pair_hermite_spherical_deriv_dirac(ddirac.data(), E[0], E[1], E[2], a1[0], a1[1], a1[2], b1[0], b1[1],
                                           b1[2], ab[0], ab[1], ab[2], a2b1[0], a2b1[1], a2b1[2], a1b2[0], a1b2[1],
                                           a1b2[2], tab.map, tab.starts, nH, la, lb);
    eri_pair_hermite_spherical_deriv_four_component(
        dfour.data(), E[0], E[1], E[2], a1[0], a1[1], a1[2], b1[0], b1[1], b1[2], a2[0], a2[1], a2[2], ab[0],
        ab[1], ab[2], b2[0], b2[1], b2[2], a2b1[0], a2b1[1], a2b1[2], a1b2[0], a1b2[1], a1b2[2], tab.map,
        tab.starts, nH, la, lb);
    // mixed set A_i B_j of the second-derivative member: 19 + 3 j + i
    const auto mixed = [&](int k, int i, int j, int h) { return d2[(k * 28 + 19 + 3 * j + i) * nH + h]; };
    double scale = 0;
    for (double v : d2) scale = std::max(scale, std::fabs(v));
    const double tol = 1e-13 * scale;
    for (int k = 0; k < pairs; ++k)
      for (int h = 0; h < nH; ++h) {
        const double q[5] = {d2[k * 28 * nH + h], mixed(k, 0, 0, h) + mixed(k, 1, 1, h) + mixed(k, 2, 2, h),
                             mixed(k, 0, 1, h) - mixed(k, 1, 0, h), mixed(k, 1, 2, h) - mixed(k, 2, 1, h),
                             mixed(k, 2, 0, h) - mixed(k, 0, 2, h)};
        for (int s = 0; s < 5; ++s) {
          if (s < 2) {
            EXPECT_NEAR(dirac[(k * 2 + s) * nH + h], q[s], tol) << la << lb << " " << k << " " << s;
            EXPECT_EQ(ddirac[(k * 14 + s) * nH + h], dirac[(k * 2 + s) * nH + h]);
          }
          EXPECT_NEAR(four[(k * 5 + s) * nH + h], q[s], tol) << la << lb << " " << k << " " << s;
          EXPECT_EQ(dfour[(k * 35 + s) * nH + h], four[(k * 5 + s) * nH + h]);
        }
        for (int d = 0; d < 6; ++d) {
          EXPECT_NEAR(ddirac[(k * 14 + 2 + d) * nH + h], d1[(k * 7 + 1 + d) * nH + h], tol);
          EXPECT_NEAR(dfour[(k * 35 + 5 + d) * nH + h], d1[(k * 7 + 1 + d) * nH + h], tol);
          for (int b = 0; b < 2; ++b)
            EXPECT_EQ(ddirac[(k * 14 + 2 + 6 * b + d) * nH + h], dfour[(k * 35 + 5 + 6 * b + d) * nH + h]);
        }
      }
    // translation of every quantity, through the component map
    const int L = la + lb + 2;
    for (int k = 0; k < pairs; ++k)
      for (int qn = 0; qn < 5; ++qn) {
        const double* q = &dfour[(k * 35 + qn) * nH];
        const double* dq = &dfour[(k * 35 + 5 + 6 * qn) * nH];
        for (int axis = 0; axis < 3; ++axis)
          for (int t = 0; t <= L + 1; ++t)
            for (int u = 0; t + u <= L + 1; ++u)
              for (int v = 0; t + u + v <= L + 1; ++v) {
                int n[3] = {t, u, v};
                const int at = tab.map[n[0] + 23 * n[1] + 529 * n[2]];
                const double moved = dq[axis * nH + at] + dq[(3 + axis) * nH + at];
                double expected = 0;
                if (n[axis] > 0) {
                  --n[axis];
                  expected = q[tab.map[n[0] + 23 * n[1] + 529 * n[2]]];
                }
                EXPECT_NEAR(moved, expected, tol) << la << lb << " q" << qn << " axis " << axis;
              }
      }
  }
}

TEST_F(PairSpherical, DShellTablesAreInverseAndMatchTheTransform) {
  double fw[30], bk[30];
  eri_d_shell_transform_tables(fw, bk);
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      double s = 0;
      for (int k = 0; k < 6; ++k) s += fw[i * 6 + k] * bk[k * 5 + j];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-15) << i << j;
    }
  // the rows are the transform of l = 2 in the program's spherical order
  for (int k = 0; k < 6; ++k) {
    double unit[6] = {}, sph[5];
    unit[k] = 1;
    ang_cart_sph_block(unit, sph, 2, kSphForward);
    for (int m = 0; m < 5; ++m) EXPECT_NEAR(fw[m * 6 + k], sph[m], 1e-15) << m << k;
  }
}

}  // namespace
}  // namespace kelvane
