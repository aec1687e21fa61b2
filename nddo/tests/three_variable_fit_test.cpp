// Staged three-variable fits: synthetic exp(-(2 beta s + alpha r)) times a
// polynomial on an elliptic grid comes back exactly (exponents, monomial
// coefficients and values), the order loops' printed lines, and the
// conversion to monomials against direct evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "nddo/one_variable_fits.h"
#include "nddo/tests/angular_test_util.h"
#include "nddo/three_variable_fit.h"
#include "nddo/triple_grids.h"

namespace kelvane {
namespace {

// Holds the variables and weights of an elliptic grid. The point triples are needed only while it
// is built, since the fits that use it take t, s and r directly. Value arrays over it run fastest
// in t, then s, then r: (ir * Ms + is) * Mt + it.
struct Grid {
  int32_t Mt, Ms, Mr;
  std::vector<double> w, t, wt, s, ws, r, wr;
  Grid(int32_t mt, int32_t ms, int32_t mr) : Mt(mt), Ms(ms), Mr(mr) {
    // The cast makes the whole product size_t instead of int32_t.
    std::vector<NddoPointTriple> p(static_cast<size_t>(Mt) * Ms * Mr);
    w.resize(p.size());
    t.resize(Mt), wt.resize(Mt), s.resize(Ms), ws.resize(Ms), r.resize(Mr), wr.resize(Mr);
    nddo_elliptic_triple_grid(p.data(), w.data(), t.data(), wt.data(), s.data(), ws.data(), r.data(), wr.data(),
                              8.0, 3, Mt, Ms, Mr);
  }
};

// Evaluates the monomial form independently of the code under test. Coefficient i + nt * (j + ns *
// k) belongs to t^i s^j r^k, so with nt = ns = 2 entry 3 is the t s term. The exponent e[0] counts
// twice with s, e[1] once with r.
double monomial_value(const double* c, const double* e, int32_t nt, int32_t ns, int32_t nr, double t, double s,
                      double r) {
  double v = 0.0;
  for (int32_t k = 0; k < nr; ++k)
    for (int32_t j = 0; j < ns; ++j)
      for (int32_t i = 0; i < nt; ++i) v += c[i + nt * (j + ns * k)] * std::pow(t, i) * std::pow(s, j) * std::pow(r, k);
  return std::exp(-(2.0 * e[0] * s + e[1] * r)) * v;
}

TEST(NddoThreeVariableFit, StagedFitRecoversSyntheticFunction) {
  angular_test::ensure_pool();
  const Grid g(6, 12, 12);
  // 0.8 exp(-(2 beta s + alpha r)) (1 + 0.3 t)(1 + 0.4 s): the second stage
  // moves alpha from beta to its value at one function in r.
  const double beta = 0.8, alpha = 1.2;
  // The product expanded: 0.8 * 0.4 = 0.32 for s, 0.8 * 0.3 = 0.24 for t and 0.8 * 0.3 * 0.4 =
  // 0.096 for t s.
  const double truth[2][2] = {{0.8, 0.32}, {0.24, 0.096}};  // [i][j]
  std::vector<double> v(g.w.size());
  double vmax = 0.0;
  for (int32_t ir = 0; ir < g.Mr; ++ir)
    for (int32_t is = 0; is < g.Ms; ++is)
      for (int32_t it = 0; it < g.Mt; ++it) {
        const double t = g.t[it], s = g.s[is], r = g.r[ir];
        v[(ir * g.Ms + is) * g.Mt + it] =
            std::exp(-(2 * beta * s + alpha * r)) * (1 + 0.3 * t) * (1 + 0.4 * s) * 0.8;
        vmax = std::max(vmax, std::fabs(v[(ir * g.Ms + is) * g.Mt + it]));
      }
  double e[2] = {1.0, 0.0};
  // Room for the highest orders allowed, 3 * 3 * 3.
  std::vector<double> c(27);
  int32_t nt = 0, ns = 0, nr = 0;
  testing::internal::CaptureStdout();
  nddo_fit_function3_staged(e, c.data(), v.data(), g.w.data(), g.t.data(), g.s.data(), g.r.data(), &nt, &ns, &nr,
                            g.Mt, g.Ms, g.Mr, 3, 3, 3, 0, 1.0, 1.0, 1e-9, 1e-8);
  const std::string out = testing::internal::GetCapturedStdout();
  // One function in t and s cannot hold the linear factors, so the loop has to pass (1,1) and go
  // on to (2,2). One function in r is then exact, and Nr=2 must not be tried.
  EXPECT_NE(out.find("Nt=1 Ns=1 e="), std::string::npos) << out;
  EXPECT_NE(out.find("Nt=2 Ns=2 e="), std::string::npos) << out;
  EXPECT_NE(out.find("Nr=1 e="), std::string::npos) << out;
  EXPECT_EQ(out.find("Nr=2 e="), std::string::npos) << out;
  EXPECT_NE(out.find("c:\n"), std::string::npos) << out;
  // The orders are fatal checks because they set the stride of c: the coefficient loop below
  // assumes nt = 2.
  ASSERT_EQ(nt, 2) << out;
  ASSERT_EQ(ns, 2) << out;
  ASSERT_EQ(nr, 1) << out;
  EXPECT_NEAR(e[0], beta, 1e-8);
  EXPECT_NEAR(e[1], alpha, 1e-8);
  for (int32_t j = 0; j < 2; ++j)
    for (int32_t i = 0; i < 2; ++i) EXPECT_NEAR(c[i + 2 * j], truth[i][j], 1e-8) << i << j;
  // The values decay exponentially across the grid, so the tolerance is relative to the largest
  // one, not to each point.
  for (int32_t ir = 0; ir < g.Mr; ++ir)
    for (int32_t is = 0; is < g.Ms; ++is)
      for (int32_t it = 0; it < g.Mt; ++it)
        EXPECT_NEAR(monomial_value(c.data(), e, nt, ns, nr, g.t[it], g.s[is], g.r[ir]),
                    v[(ir * g.Ms + is) * g.Mt + it], 1e-8 * vmax);
}

TEST(NddoThreeVariableFit, OrderLoopsStopAtTargetAndReportMinimaWhenEmpty) {
  angular_test::ensure_pool();
  // A single r point leaves one slice of 4 * 8 values in t and s.
  const Grid g(4, 8, 1);
  // A pure exp(-2 beta s) slice: (1, 1) already meets the target.
  std::vector<double> v(g.w.size());
  for (int32_t is = 0; is < g.Ms; ++is)
    for (int32_t it = 0; it < g.Mt; ++it) v[is * g.Mt + it] = 2.0 * std::exp(-2 * 0.6 * g.s[is]);
  std::vector<double> c(81), err(1);
  double beta = 1.0;
  int32_t lt = 0, ls = 0;
  testing::internal::CaptureStdout();
  // After the slice count 1 come the minimum and maximum order in t, then in s, here 1 to 9 each;
  // c has room for 9 * 9 coefficients.
  nddo_fit_two_variable_orders(err.data(), &beta, c.data(), v.data(), g.w.data(), g.t.data(), g.s.data(), &lt, &ls,
                               g.Mt, g.Ms, 1, 1, 9, 1, 9, 0, 1.0, 1.0, 1e-10, 1e-8);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(lt, 1);
  EXPECT_EQ(ls, 1);
  EXPECT_NEAR(beta, 0.6, 1e-8) << out;
  EXPECT_NEAR(c[0], 2.0, 1e-8);
  EXPECT_EQ(out.find("Nt=1 Ns=2"), std::string::npos) << out;
  // A minimum above its maximum: nothing fitted, the minima returned.
  testing::internal::CaptureStdout();
  nddo_fit_two_variable_orders(err.data(), &beta, c.data(), v.data(), g.w.data(), g.t.data(), g.s.data(), &lt, &ls,
                               g.Mt, g.Ms, 1, 3, 2, 1, 9, 0, 1.0, 1.0, 1e-10, 1e-8);
  out = testing::internal::GetCapturedStdout();
  // The t range 3 to 2 is empty, so the orders come back as the minima 3 and 1, replacing the 1
  // and 1 of the first fit.
  EXPECT_EQ(lt, 3);
  EXPECT_EQ(ls, 1);
  EXPECT_TRUE(out.empty()) << out;
}

TEST(NddoThreeVariableFit, MonomialConversionMatchesOrthogonalBasis) {
  angular_test::ensure_pool();
  const int32_t nt = 3, ns = 4, nr = 2;
  const double beta = 0.55, alpha = 1.3;
  std::vector<double> d(nt * ns * nr);
  for (size_t i = 0; i < d.size(); ++i) d[i] = std::sin(1.0 + 0.7 * i);
  // The conversion works in place, so d keeps the coefficients of the orthogonal basis for the
  // comparison.
  std::vector<double> c = d;
  nddo_function3_to_monomials(c.data(), beta, alpha, nt, ns, nr);
  const double e[2] = {beta, alpha};
  for (const double t : {-0.8, 0.1, 0.9})
    for (const double s : {0.2, 1.7})
      for (const double r : {0.5, 3.0}) {
        double p[3], fs[4], fr[2], v = 0.0;
        nddo_legendre_values(p, t, nt - 1);
        // Laguerre functions carry exp(-x/2). The argument 4 beta s therefore gives exp(-2 beta
        // s), and 2 alpha r below gives exp(-alpha r), the same decay as in monomial_value. The
        // last argument is the top degree, one less than the number of functions.
        nddo_laguerre_functions(fs, 4 * beta * s, 2, ns - 1);
        nddo_laguerre_functions(fr, 2 * alpha * r, 2, nr - 1);
        for (int32_t k = 0; k < nr; ++k)
          for (int32_t j = 0; j < ns; ++j)
            for (int32_t i = 0; i < nt; ++i) v += d[i + nt * (j + ns * k)] * p[i] * fs[j] * fr[k];
        EXPECT_NEAR(monomial_value(c.data(), e, nt, ns, nr, t, s, r), v, 1e-12 * (1 + std::fabs(v)));
      }
  double one = 0.37;
  // The lowest function in each variable has the constant 1 as its polynomial, so a lone
  // coefficient must come back bit for bit.
  nddo_function3_to_monomials(&one, beta, alpha, 1, 1, 1);
  EXPECT_EQ(one, 0.37);
}

TEST(NddoThreeVariableFit, DirectFitRecoversTwoSetsWithOneExponent) {
  angular_test::ensure_pool();
  const int32_t Mt = 4, Ms = 6, Mr = 6;
  std::vector<NddoPointTriple> p(Mt * Ms * Mr);
  std::vector<double> w(p.size()), t(Mt), wt(Mt), s(Ms), ws(Ms), r(Mr), wr(Mr);
  nddo_elliptic_triple_grid(p.data(), w.data(), t.data(), wt.data(), s.data(), ws.data(), r.data(), wr.data(), 8.0, 3,
                            Mt, Ms, Mr);
  // Set 0: exp(-a (2s + r)) (1 + 0.3 t)(1 + 0.4 s)(0.8 + 0.25 r); set 1:
  // exp(-a (2s + r)) (0.5 - t s + 0.2 r).
  const double a0 = 0.9;
  const int64_t n = static_cast<int64_t>(p.size());
  // The two sets lie one after the other, n values each.
  std::vector<double> v(2 * n);
  for (int32_t ir = 0; ir < Mr; ++ir)
    for (int32_t is = 0; is < Ms; ++is)
      for (int32_t it = 0; it < Mt; ++it) {
        const int64_t i = (ir * Ms + is) * Mt + it;
        // One exponent serves both variables, which is beta = alpha = a0 in the staged form, and
        // both sets share it.
        const double e = std::exp(-a0 * (2 * s[is] + r[ir]));
        v[i] = e * (1 + 0.3 * t[it]) * (1 + 0.4 * s[is]) * (0.8 + 0.25 * r[ir]);
        v[n + i] = e * (0.5 - t[it] * s[is] + 0.2 * r[ir]);
      }
  std::vector<double> c(16), err(2);
  double a = 1.0;
  testing::internal::CaptureStdout();
  // Unlike the staged fit, this one is given the coordinates of the triples, not t, s and r. The
  // search starts at a = 1.0, away from the true 0.9.
  nddo_optimise_function3_exponent(err.data(), &a, c.data(), v.data(), p[0].xyz, w.data(), static_cast<int32_t>(n), 2,
                                   2, 2, 2, 1e-10);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.rfind("a=0.9000000000 f=", 0), 0u) << out;
  EXPECT_NEAR(a, a0, 1e-8) << out;
  // Order 1, t, s, t s, then the same four times r. For set 0 the last is 0.3 * 0.4 * 0.25 = 0.03;
  // in set 1 the -1 at entry 3 is the t s term.
  const double truth0[8] = {0.8, 0.24, 0.32, 0.096, 0.25, 0.075, 0.1, 0.03};
  const double truth1[8] = {0.5, 0.0, 0.0, -1.0, 0.2, 0.0, 0.0, 0.0};
  for (int32_t k = 0; k < 8; ++k) {
    EXPECT_NEAR(c[k], truth0[k], 1e-7) << k;
    EXPECT_NEAR(c[8 + k], truth1[k], 1e-7) << k;
  }
}

TEST(NddoThreeVariableFit, ModeSpectraOfARankOneArray) {
  angular_test::ensure_pool();
  const double a[3] = {1.0, -2.0, 0.5}, b[2] = {0.3, 0.4}, c[4] = {1.0, 1.0, -1.0, 2.0};
  std::vector<double> x(24);
  for (int32_t k = 0; k < 4; ++k)
    for (int32_t j = 0; j < 2; ++j)
      for (int32_t i = 0; i < 3; ++i) x[i + 3 * (j + 2 * k)] = a[i] * b[j] * c[k];
  double top[3];
  testing::internal::CaptureStdout();
  nddo_print_tensor_mode_spectra(x.data(), 3, 2, 4, top);
  const std::string out = testing::internal::GetCapturedStdout();
  // A product of three vectors has a single nonzero eigenvalue in each mode, equal to the squared
  // norm of the whole array: 5.25 * 0.25 * 7 = 9.1875.
  const double norm = (1 + 4 + 0.25) * (0.09 + 0.16) * (1 + 1 + 1 + 4);
  for (int32_t d = 0; d < 3; ++d) EXPECT_NEAR(top[d], norm, 1e-12 * norm) << out;
  EXPECT_NE(out.find("A(0):"), std::string::npos);
  EXPECT_NE(out.find("A(2):"), std::string::npos);
  // Every other eigenvalue is zero: the "a:" lines end in the one value.
  size_t at = 0;
  for (int32_t d = 0; d < 3; ++d) {
    at = out.find("a:", at);
    ASSERT_NE(at, std::string::npos);
    std::istringstream line(out.substr(at + 2, out.find('\n', at) - at - 2));
    std::vector<double> v;
    double y;
    while (line >> y) v.push_back(y);
    // Each mode lists as many eigenvalues as its dimension, 3, 2 and 4. The loop below leaves out
    // the last, which is the nonzero one.
    ASSERT_EQ(v.size(), static_cast<size_t>(d == 0 ? 3 : d == 1 ? 2 : 4));
    for (size_t i = 0; i + 1 < v.size(); ++i) EXPECT_NEAR(v[i], 0.0, 1e-9);
    // Steps past this match, or the next search would find the same line again.
    ++at;
  }
}

}  // namespace
}  // namespace kelvane
