/*
 * Checks the four-centre Coulomb integrals over contracted shell quartets against independent
 * references: tabulated hydrogen values, a closed form, identities such as permutation symmetry
 * and rotation invariance, finite differences and the list kernel. A test builds bases, places
 * them at four centres and gets one flat vector from shell_quartet, which QuartetIndex addresses
 * by contracted function and component. The bases own the blocks that the centres point to, so
 * they must stay alive while the centres are in use. Tolerances are mostly scaled by a large value
 * of the same data, because single components can nearly cancel to zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/primitives/boys.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/quartets.h"
#include "test_quartets_lists.h"

namespace kelvane {
namespace {

using testing_basis::build;
using testing_basis::Shell;
using namespace testing_quartets;

class ShellQuartets : public ::testing::Test {
 protected:
  // GoogleTest runs this once before the first test of the suite, so ensure_pool has been called
  // before a kernel is reached.
  static void SetUpTestSuite() { ensure_pool(); }
};

// Gives 0 for an empty vector. A NaN entry leaves the running maximum as it is, since std::max(m,
// NaN) returns m.
double max_abs(const std::vector<double>& v) {
  double m = 0;
  for (double x : v) m = std::max(m, std::fabs(x));
  return m;
}

// A generally contracted basis: two s, two p (sharing primitives) and one d shell.
std::unique_ptr<testing_basis::OwnedBasis> mixed_basis(double scale) {
  // The scale multiplies the exponents only, so 0.7 turns 0.3 into 0.21 while the coefficients
  // stay. Shells meant to share primitives use the same product, for example 0.45 * scale, and so
  // get bit-identical exponents.
  return build({Shell{0, {0.3 * scale, 1.1 * scale, 4.0 * scale}, {0.5, 0.4, 0.2}},
                Shell{0, {0.3 * scale, 4.0 * scale}, {-0.2, 1.0}},
                Shell{1, {0.45 * scale, 1.6 * scale}, {0.6, 0.5}},
                Shell{1, {0.45 * scale, 1.6 * scale}, {1.0, -0.7}},
                Shell{2, {0.9 * scale}, {1.0}}});
}

TEST_F(ShellQuartets, HydrogenMoleculeSto3g) {
  // STO-3G hydrogen (zeta 1.24) at 1.4 bohr; Szabo-Ostlund values.
  auto h = build({testing_basis::s_shell_from_table({3.42525091, 0.62391373, 0.16885540},
                                                    {0.15432897, 0.53532814, 0.44463454})});
  const Centre a{&h->block, {0, 0, 0}}, b{&h->block, {0, 0, 1.4}};
  const int l[4] = {0, 0, 0, 0};
  const Centre q1111[4] = {a, a, a, a}, q1122[4] = {a, a, b, b}, q2111[4] = {b, a, a, a}, q2121[4] = {b, a, b, a};
  // The reference values have four decimals, so 5e-5 is half a unit in their last place. The
  // digits in the names give the centres, 1 for a and 2 for b: q2111 has b first and a in the
  // other three places.
  EXPECT_NEAR(shell_quartet(q1111, l)[0], 0.7746, 5e-5);
  EXPECT_NEAR(shell_quartet(q1122, l)[0], 0.5697, 5e-5);
  EXPECT_NEAR(shell_quartet(q2111, l)[0], 0.4441, 5e-5);
  EXPECT_NEAR(shell_quartet(q2121, l)[0], 0.2970, 5e-5);

  // the list-list kernel on the same lists (9 records each: both loop orders
  // are reached through lists of different lengths)
  const PairList aa = shell_pair_list(*a.basis, *a.basis, a.r, a.r, 0, 0, 0);
  const PairList ba = shell_pair_list(*b.basis, *a.basis, b.r, a.r, 0, 0, 0);
  // Cutting the copy to five of the nine records gives lists of unequal length; swapping the
  // arguments then puts the longer list on either side.
  PairList ba_short = ba;
  ba_short.records.resize(5);
  for (const PairList* ket : std::vector<const PairList*>{&ba, &ba_short}) {
    double x = 0, y = 0;
    eri_four_centre_hermite(&x, ba.data(), ket->data(), ba.count(), ket->count(), 1, 1, 0.0);
    eri_four_centre_hermite(&y, ket->data(), ba.data(), ket->count(), ba.count(), 1, 1, 0.0);
    // (the two orders sum the record pairs in other orders)
    EXPECT_NEAR(x, y, 1e-14 * std::fabs(x));
  }
  double v = 0;
  // function_pair_sets folds the contraction into the lists, so one set per side yields the
  // contracted integral (ba|aa), the same number as the quartet q2111.
  const PairList fba = function_pair_sets(ba, *b.basis, *a.basis, 0, 0);
  const PairList faa = function_pair_sets(aa, *a.basis, *a.basis, 0, 0);
  eri_four_centre_hermite(&v, fba.data(), faa.data(), fba.count(), faa.count(), 1, 1, 0.0);
  EXPECT_NEAR(v, shell_quartet(q2111, l)[0], 1e-10 * v);
}

TEST_F(ShellQuartets, SinglePrimitiveClosedFormAndPrimitiveScreening) {
  auto s1 = build({Shell{0, {0.7}, {1.0}}}, false);
  auto s2 = build({Shell{0, {1.9}, {1.0}}}, false);
  const Centre c[4] = {{&s1->block, {0.1, 0.2, -0.3}}, {&s2->block, {0.5, -0.4, 0.2}},
                       {&s2->block, {-0.6, 0.8, 1.0}}, {&s1->block, {1.2, 0.3, 0.4}}};
  const int l[4] = {0, 0, 0, 0};
  auto dist2 = [](const double* x, const double* y) {
    return (x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) + (x[2] - y[2]) * (x[2] - y[2]);
  };
  // The names p and q are the exponent sums of the two pairs, here both 2.6, and P and Q below are
  // the exponent-weighted centres. The exponent of the third function is called cc because c
  // already names the centres.
  const double a = 0.7, b = 1.9, cc = 1.9, d = 0.7, p = a + b, q = cc + d;
  double P[3], Q[3];
  for (int x = 0; x < 3; ++x) {
    P[x] = (a * c[0].r[x] + b * c[1].r[x]) / p;
    Q[x] = (cc * c[2].r[x] + d * c[3].r[x]) / q;
  }
  // With p = q = 2.6 the reduced exponent is 6.76 / 5.2 = 1.3. The whole dependence on the
  // distance between the pairs enters through the Boys function of alpha |PQ|^2.
  const double alpha = p * q / (p + q);
  double F[1];
  prim_boys_series(F, alpha * dist2(P, Q), 0);
  // This is the textbook (ss|ss) formula for bare exp(-a r^2) functions. It has no normalisation
  // factor, so the shells above need coefficients of exactly one that are left unnormalised.
  const double pref = 2 * std::pow(M_PI, 2.5) / (p * q * std::sqrt(p + q)) *
                      std::exp(-a * b / p * dist2(c[0].r, c[1].r)) * std::exp(-cc * d / q * dist2(c[2].r, c[3].r));
  EXPECT_NEAR(shell_quartet(c, l)[0], pref * F[0], 1e-13 * pref);

  // the operator {omega^2, 0, 1} is erf(omega r)/r: reduced exponent alpha w/(alpha + w)
  const double w = 0.64;
  const CoulombAttenuation erf_only{w, 0.0, 1.0};
  // The first member of the attenuation is omega squared, so 0.64 means omega = 0.8. Here s = 1.3
  // * 0.64 / 1.94, about 0.429, and the prefactor shrinks by sqrt(0.64 / 1.94), about 0.574.
  const double s = alpha * w / (alpha + w);
  prim_boys_series(F, s * dist2(P, Q), 0);
  EXPECT_NEAR(shell_quartet(c, l, &erf_only)[0], pref * std::sqrt(w / (alpha + w)) * F[0], 1e-13 * pref);

  // primitive screening: equality screens, a slightly smaller threshold computes
  const PairList bra = shell_pair_list(*c[0].basis, *c[1].basis, c[0].r, c[1].r, 0, 0, 0);
  const PairList ket = shell_pair_list(*c[2].basis, *c[3].basis, c[2].r, c[3].r, 0, 0, 0);
  double alpha_r, c_r;
  const double size = eri_record_pair_size(bra.data(), ket.data(), &alpha_r, &c_r);
  // The value -3 is a marker: a screened quartet must leave it untouched, and a computed one must
  // replace it rather than add to it. The return value is 1 for the screened call and 0 for the
  // computed one.
  double block = -3.0;
  EXPECT_EQ(eri_primitive_quartet(&block, nullptr, bra.data(), ket.data(), 1, 1, size), 1);
  EXPECT_EQ(block, -3.0);
  EXPECT_EQ(eri_primitive_quartet(&block, nullptr, bra.data(), ket.data(), 1, 1, size * (1 - 1e-12)), 0);
  EXPECT_NEAR(block, shell_quartet(c, l)[0], 1e-13 * pref);
  // a NaN estimate is not screened
  PairList nan_ket = ket;
  // Comparisons with NaN are false, so a screen that keeps only estimates above the threshold
  // would drop this pair and leave the old number in block. A NaN in block shows that the quartet
  // was computed and the bad input stays visible.
  nan_ket.records[0].prefactor = NAN;
  EXPECT_EQ(eri_primitive_quartet(&block, nullptr, bra.data(), nan_ket.data(), 1, 1, 1.0), 0);
  EXPECT_TRUE(std::isnan(block));
}

TEST_F(ShellQuartets, AttenuatedPiecesSumToPlainOperator) {
  auto m = mixed_basis(1.0);
  auto n = mixed_basis(0.7);
  const Centre c[4] = {{&m->block, {0, 0, 0}}, {&n->block, {0.9, -0.3, 0.5}}, {&n->block, {-0.4, 1.1, 0.2}},
                       {&m->block, {0.3, 0.6, -1.2}}};
  const int l[4] = {1, 2, 1, 0};
  const std::vector<double> plain = shell_quartet(c, l);
  // The members are omega squared, the weight of 1/r and the weight of erf(omega r)/r. Weights (1,
  // -1) give erfc(omega r)/r, so the long and short range pieces add up to 1/r at any distance.
  const CoulombAttenuation coulomb_only{0.5, 1.0, 0.0}, long_range{0.5, 0.0, 1.0}, short_range{0.5, 1.0, -1.0};
  const std::vector<double> same = shell_quartet(c, l, &coulomb_only);
  const std::vector<double> lr = shell_quartet(c, l, &long_range);
  const std::vector<double> sr = shell_quartet(c, l, &short_range);
  const double scale = max_abs(plain);
  // Without this floor, kernels that returned only zeros would pass the comparisons below.
  ASSERT_GT(scale, 1e-3);
  for (size_t k = 0; k < plain.size(); ++k) {
    EXPECT_NEAR(same[k], plain[k], 1e-14 * scale);
    EXPECT_NEAR(lr[k] + sr[k], plain[k], 1e-12 * scale);
  }
  EXPECT_GT(max_abs(lr), 1e-3 * scale);  // both pieces are real contributions
  EXPECT_GT(max_abs(sr), 1e-3 * scale);
  // w1 = 0 and omega^2 = 0: zero integrals
  const CoulombAttenuation nothing{0.0, 0.0, 1.0};
  // erf(0) is zero, so even a unit weight on the long-range part leaves nothing; the test asks for
  // an exact zero, not a small number.
  EXPECT_EQ(max_abs(shell_quartet(c, l, &nothing)), 0.0);
}

// Index of (fa, fb, fc, fd; ma, mb, mc, md) in the eri_shell_quartet layout.
struct QuartetIndex {
  // For each centre, n is the number of contracted shells of that angular momentum and ns = 2l + 1
  // the number of components.
  int n[4], ns[4];
  QuartetIndex(const Centre* c, const int* l) {
    for (int k = 0; k < 4; ++k) {
      n[k] = shell_count(c[k], l[k]);
      ns[k] = 2 * l[k] + 1;
    }
  }
  // Components of the bra run fastest, then those of the ket, then the contracted functions with
  // fa first. For l = {1, 2, 1, 0} on mixed_basis centres, h = 15 and g = 3; f = {1, 0, 0, 0} with
  // m = {2, 1, 1, 0} gives (1 * 3 + 1) * 15 + 2 + 3 = 65.
  size_t operator()(const int* f, const int* m) const {
    const size_t h = ns[0] * ns[1], g = ns[2] * ns[3];
    return ((((size_t(f[3]) * n[2] + f[2]) * n[1] + f[1]) * n[0] + f[0]) * g + m[2] + ns[2] * m[3]) * h + m[0] +
           ns[0] * m[1];
  }
  template <class F>
  void each(F fn) const {
    // The loops nest from the slowest index to the fastest, so fn sees the elements in storage
    // order, 0, 1, 2 and so on. The arrays f and m are reused between calls; a callback must copy
    // what it wants to keep.
    int f[4], m[4];
    for (f[3] = 0; f[3] < n[3]; ++f[3])
      for (f[2] = 0; f[2] < n[2]; ++f[2])
        for (f[1] = 0; f[1] < n[1]; ++f[1])
          for (f[0] = 0; f[0] < n[0]; ++f[0])
            for (m[3] = 0; m[3] < ns[3]; ++m[3])
              for (m[2] = 0; m[2] < ns[2]; ++m[2])
                for (m[1] = 0; m[1] < ns[1]; ++m[1])
                  for (m[0] = 0; m[0] < ns[0]; ++m[0]) fn(f, m);
  }
};

TEST_F(ShellQuartets, PermutationSymmetryAndSchwarzBounds) {
  auto m = mixed_basis(1.0);
  auto n = mixed_basis(1.3);
  const Centre A{&m->block, {0, 0, 0}}, B{&n->block, {1.1, -0.3, 0.5}}, C{&n->block, {-0.4, 0.9, 0.2}},
      D{&m->block, {0.3, 0.6, -1.0}};
  // (p d | p s) and, through both contraction orders of the primitive kernel,
  // (d p | p s) and (p s | p d)
  const Centre q[4] = {A, B, C, D}, q_ba[4] = {B, A, C, D}, q_cd[4] = {C, D, A, B};
  // The angular momenta have to be permuted exactly as the centres are, or the integrals would
  // belong to other shells.
  const int l[4] = {1, 2, 1, 0}, l_ba[4] = {2, 1, 1, 0}, l_cd[4] = {1, 0, 1, 2};
  const std::vector<double> v = shell_quartet(q, l), v_ba = shell_quartet(q_ba, l_ba), v_cd = shell_quartet(q_cd, l_cd);
  const QuartetIndex I(q, l), I_ba(q_ba, l_ba), I_cd(q_cd, l_cd);
  const double scale = max_abs(v);
  ASSERT_GT(scale, 1e-2);

  // Schwarz factors of the two pairs
  const PairList ab = shell_pair_list(*A.basis, *B.basis, A.r, B.r, 1, 2, 0);
  const PairList cd = shell_pair_list(*C.basis, *D.basis, C.r, D.r, 1, 0, 0);
  // There is one estimate per contracted shell pair, covering all its components: 2 p times 1 d
  // for ab, 2 p times 2 s for cd. The pair (fa, fb) sits at fb * 2 + fa.
  std::vector<double> e_ab(2), e_cd(4);
  eri_shell_pair_estimates(e_ab.data(), ab.data(), A.basis, B.basis, ab.count(), 1, 2, 0.0);
  eri_shell_pair_estimates(e_cd.data(), cd.data(), C.basis, D.basis, cd.count(), 1, 0, 0.0);
  int checked = 0;
  I.each([&](const int* f, const int* mm) {
    const double x = v[I(f, mm)];
    const int f_ba[4] = {f[1], f[0], f[2], f[3]}, m_ba[4] = {mm[1], mm[0], mm[2], mm[3]};
    const int f_cd[4] = {f[2], f[3], f[0], f[1]}, m_cd[4] = {mm[2], mm[3], mm[0], mm[1]};
    EXPECT_NEAR(v_ba[I_ba(f_ba, m_ba)], x, 1e-13 * scale);
    EXPECT_NEAR(v_cd[I_cd(f_cd, m_cd)], x, 1e-13 * scale);
    // Cauchy-Schwarz: |(ab|cd)| is at most sqrt((ab|ab)) sqrt((cd|cd)). The factor 1 + 1e-12
    // leaves room for rounding where the bound is nearly reached.
    EXPECT_LE(std::fabs(x), e_ab[f[1] * 2 + f[0]] * e_cd[f[3] * 2 + f[2]] * (1 + 1e-12));
    ++checked;
  });
  // Guards against a visitor that skips elements: 8 contracted quartets of 45 components make 360
  // calls.
  EXPECT_EQ(checked, 2 * 1 * 2 * 2 * 3 * 5 * 3 * 1);

  // the estimate bounds the diagonal integrals (ab|ab) themselves
  const Centre qq[4] = {A, B, A, B};
  const int ll[4] = {1, 2, 1, 2};
  const std::vector<double> diag = shell_quartet(qq, ll);
  const QuartetIndex Id(qq, ll);
  double tightest = 0;
  Id.each([&](const int* f, const int* mm) {
    // Only elements whose ket repeats the bra in both function and component are self-repulsions,
    // 30 of the 900 here. They are not negative in exact arithmetic, so the square root can be
    // taken.
    if (f[0] != f[2] || f[1] != f[3] || mm[0] != mm[2] || mm[1] != mm[3]) return;
    const double e = e_ab[f[1] * 2 + f[0]];
    EXPECT_LE(std::sqrt(diag[Id(f, mm)]), e * (1 + 1e-12));
    tightest = std::max(tightest, std::sqrt(diag[Id(f, mm)]) / e);
  });
  EXPECT_GT(tightest, 0.05);  // a bound, not a wild overestimate

  // every pair screened: zero estimates
  eri_shell_pair_estimates(e_ab.data(), ab.data(), A.basis, B.basis, ab.count(), 1, 2, 1e30);
  EXPECT_EQ(max_abs(e_ab), 0.0);
}

TEST_F(ShellQuartets, PShellIsScaledCentreDerivativeOfSShell) {
  // x_A exp(-a r_A^2) = 1/(2a) d/dA_x exp(-a r_A^2); the p components are
  // sqrt(3) (z, x, y) in that order
  const double a = 0.85;
  auto p = build({Shell{1, {a}, {1.0}}}, false);
  auto s = build({Shell{0, {a}, {1.0}}}, false);
  auto t = build({Shell{0, {0.6, 2.0}, {0.7, 0.4}}}, false);
  const double A[3] = {0.2, -0.1, 0.4};
  const Centre q[4] = {{&p->block, {A[0], A[1], A[2]}}, {&t->block, {0.9, 0.3, -0.2}}, {&t->block, {-0.5, 0.7, 0.1}},
                       {&t->block, {0.4, -0.6, 1.1}}};
  const int lp[4] = {1, 0, 0, 0}, ls[4] = {0, 0, 0, 0};
  const std::vector<double> v = shell_quartet(q, lp);
  const int axis_of_component[3] = {2, 0, 1};
  // The truncation error of a central difference goes as h^2 = 1e-8 times a third derivative over
  // six, while rounding divided by h stays near 1e-12. A much smaller or larger step would not fit
  // the tolerance as well.
  const double h = 1e-4;
  for (int m = 0; m < 3; ++m) {
    Centre plus[4] = {{&s->block, {A[0], A[1], A[2]}}, q[1], q[2], q[3]};
    // Copied from plus before either is moved. Shifting plus first would put both centres on the
    // same side.
    Centre minus[4] = {plus[0], q[1], q[2], q[3]};
    plus[0].r[axis_of_component[m]] += h;
    minus[0].r[axis_of_component[m]] -= h;
    const double d = (shell_quartet(plus, ls)[0] - shell_quartet(minus, ls)[0]) / (2 * h);
    EXPECT_NEAR(v[m], std::sqrt(3.0) / (2 * a) * d, 1e-8);
  }
}

TEST_F(ShellQuartets, RotationLeavesShellBlockNormsUnchanged) {
  auto m = mixed_basis(1.0);
  const double r0[4][3] = {{0, 0, 0}, {1.0, 0.2, -0.4}, {-0.3, 0.8, 0.5}, {0.6, -0.7, 0.9}};
  // rotation by 0.7 rad about (1, 2, 2)/3
  const double u[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3}, th = 0.7, co = std::cos(th), si = std::sin(th);
  double Rm[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      Rm[i][j] = (i == j ? co : 0) + (1 - co) * u[i] * u[j];
      // For i != j this is the third axis, for example 1 for the pair (0, 2). On the diagonal it
      // can be -1 and must not index u, hence the test on the next line.
      const int k = 3 - i - j;
      if (i != j) Rm[i][j] += ((i + 1) % 3 == j ? -1 : 1) * si * u[k];
    }
  Centre q[4], qr[4];
  for (int k = 0; k < 4; ++k) {
    q[k].basis = qr[k].basis = &m->block;
    for (int i = 0; i < 3; ++i) {
      q[k].r[i] = r0[k][i];
      qr[k].r[i] = Rm[i][0] * r0[k][0] + Rm[i][1] * r0[k][1] + Rm[i][2] * r0[k][2];
    }
  }
  const int l[4] = {2, 1, 2, 1};
  const std::vector<double> v = shell_quartet(q, l), vr = shell_quartet(qr, l);
  // per contracted quartet, the sum of squares over the components
  const size_t block = 5 * 3 * 5 * 3;
  ASSERT_EQ(v.size(), 4 * block);
  // A rotation mixes the 2l + 1 components of a shell by an orthogonal matrix, so single values
  // change but their sum of squares does not. Contracted functions are not mixed, which is why
  // each block of 225 is compared on its own.
  for (size_t f = 0; f < 4; ++f) {
    double s = 0, sr = 0;
    for (size_t k = 0; k < block; ++k) {
      s += v[f * block + k] * v[f * block + k];
      sr += vr[f * block + k] * vr[f * block + k];
    }
    EXPECT_GT(s, 1e-6);
    EXPECT_NEAR(sr, s, 1e-12 * s);
  }
}

TEST_F(ShellQuartets, ZeroCoefficientShellsReceiveNothing) {
  // the second s shell does not use the first primitive; a basis where the
  // second shell has only that primitive's partner gives the same values as
  // the one-shell basis for the first shell
  auto two = build({Shell{0, {0.4, 1.5}, {0.8, 0.3}}, Shell{0, {1.5}, {1.0}}}, false);
  auto one = build({Shell{0, {0.4, 1.5}, {0.8, 0.3}}}, false);
  auto only = build({Shell{0, {1.5}, {1.0}}}, false);
  const double r[4][3] = {{0, 0, 0}, {0.7, 0, 0.3}, {0, 1, 0}, {0.2, 0.2, 0.9}};
  const int l[4] = {0, 0, 0, 0};
  Centre q2[4], q1[4], qo[4];
  for (int k = 0; k < 4; ++k) {
    q2[k] = {&two->block, {r[k][0], r[k][1], r[k][2]}};
    q1[k] = {&one->block, {r[k][0], r[k][1], r[k][2]}};
    qo[k] = {&only->block, {r[k][0], r[k][1], r[k][2]}};
  }
  const std::vector<double> v2 = shell_quartet(q2, l), v1 = shell_quartet(q1, l), vo = shell_quartet(qo, l);
  // Two s shells on four centres give 16 integrals. Index 0 takes the first shell everywhere and
  // index 15, binary 1111, the second, so these two have counterparts in the one-shell bases.
  ASSERT_EQ(v2.size(), 16u);
  EXPECT_NEAR(v2[0], v1[0], 1e-14 * v1[0]);
  EXPECT_NEAR(v2[15], vo[0], 1e-14 * vo[0]);
}

TEST_F(ShellQuartets, AgreesWithListKernelOnFunctionPairsAndDensities) {
  auto m = mixed_basis(1.0);
  auto n = mixed_basis(0.8);
  const Centre A{&m->block, {0, 0, 0}}, B{&n->block, {0.9, -0.3, 0.5}}, C{&m->block, {-0.4, 1.1, 0.2}},
      D{&n->block, {0.3, 0.6, -1.2}};
  const Centre q[4] = {A, B, C, D};
  const int l[4] = {1, 2, 0, 1};
  const std::vector<double> v = shell_quartet(q, l);
  const PairList bra = function_pair_sets(shell_pair_list(*A.basis, *B.basis, A.r, B.r, 1, 2, 0, true), *A.basis,
                                          *B.basis, 1, 2);
  const PairList ket = function_pair_sets(shell_pair_list(*C.basis, *D.basis, C.r, D.r, 0, 1, 0, true), *C.basis,
                                          *D.basis, 0, 1);
  const int Sb = bra.sets, Sk = ket.sets;
  std::vector<double> w(static_cast<size_t>(Sb) * Sk);
  eri_four_centre_hermite(w.data(), bra.data(), ket.data(), bra.count(), ket.count(), Sb, Sk, 0.0);
  const QuartetIndex I(q, l);
  const double scale = max_abs(v);
  I.each([&](const int* f, const int* mm) {
    // The list kernel numbers function pairs with the components fastest: 15 = 3 * 5 per
    // contracted bra pair, 3 = 1 * 3 per ket pair. The s shell on C has mm[2] = 0 only, so mm[3]
    // needs no stride.
    const int i = (f[1] * I.n[0] + f[0]) * 15 + mm[0] + 3 * mm[1];
    const int j = (f[3] * I.n[2] + f[2]) * 3 + mm[2] + mm[3];
    EXPECT_NEAR(w[static_cast<size_t>(j) * Sb + i], v[I(f, mm)], 1e-10 * scale);
  });

  // one density per side: the list kernel on density sets equals the
  // contraction of the quartet with the two densities
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> U(-1, 1);
  std::vector<double> db(Sb), dk(Sk);
  for (double& x : db) x = U(gen);
  for (double& x : dk) x = U(gen);
  // Folds all function sets of a list into one: in each record the Hermite coefficients of set f
  // start at f * nh and are summed with weight d[f]. The density therefore needs one entry per
  // set, in set order.
  auto density_list = [](const PairList& list, const std::vector<double>& d) {
    PairList out;
    out.records = list.records;
    for (const PrimitivePair& r : list.records) {
      const int nh = prim_hermite_length(r.max_order);
      for (int k = 0; k < nh; ++k) {
        double s = 0;
        for (size_t f = 0; f < d.size(); ++f) s += d[f] * r.first_area[f * nh + k];
        out.storage.push_back(s);
      }
    }
    // push_back may move the storage while it grows, so point_records has to wait until the last
    // coefficient is in.
    out.point_records();
    return out;
  };
  const PairList rho_b = density_list(bra, db), rho_k = density_list(ket, dk);
  double e_lists = 0;
  eri_four_centre_hermite(&e_lists, rho_b.data(), rho_k.data(), rho_b.count(), rho_k.count(), 1, 1, 0.0);
  double e_quartet = 0;
  for (int j = 0; j < Sk; ++j)
    for (int i = 0; i < Sb; ++i) e_quartet += dk[j] * db[i] * w[static_cast<size_t>(j) * Sb + i];
  EXPECT_NEAR(e_lists, e_quartet, 1e-10 * std::fabs(e_quartet));
}

}  // namespace
}  // namespace kelvane
