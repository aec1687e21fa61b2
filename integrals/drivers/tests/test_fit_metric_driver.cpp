// Two-centre fit metric drivers: closed forms for s functions under both
// operators, positive definiteness, invariance under rigid motions, the
// product with vectors, and every derivative driver against differences.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/tests/fit_test_support.h"

namespace kelvane {
namespace {

using namespace fit_test;

// Zeroth-order Boys function, F0(t) = 1/2 sqrt(pi/t) erf(sqrt t). The closed form is 0/0 at t = 0,
// which two functions on one atom reach exactly, so tiny arguments return the limit 1; the
// neglected term t/3 is below rounding there.
double boys0(double t) { return t < 1e-15 ? 1.0 : 0.5 * std::sqrt(M_PI / t) * std::erf(std::sqrt(t)); }

// (P|Q) of unnormalised s Gaussians exp(-a r^2), exp(-b r^2), distance^2 R2,
// under 1/r (omega2 <= 0) or erfc(omega r)/r.
double s_metric(double a, double b, double R2, double omega2) {
  // Reduced exponent of the pair; it alone sets how fast the integral falls off with distance.
  const double rho = a * b / (a + b);
  const double pref = 2 * std::pow(M_PI, 2.5) / (a * b * std::sqrt(a + b));
  double v = boys0(rho * R2);
  if (omega2 > 0) {
    // erfc(omega r)/r is 1/r minus erf(omega r)/r, and the erf part is the same Boys expression
    // with rho scaled by f, between 0 and 1. For a = b = 0.9 and omega2 = 0.3, rho = 0.45 and f =
    // 0.4, so at R2 = 0 the factor is 1 - 0.632 = 0.368.
    const double f = omega2 / (omega2 + rho);
    v -= std::sqrt(f) * boys0(rho * f * R2);
  }
  return pref * v;
}

// Exponent and coefficient of the single primitive of shell s of a block.
void shell_primitive(const AtomBasis* blk, int s, double* alpha, double* coef) {
  // Coefficients are stored by primitive, then shell. The search does not stop at a hit: with
  // several nonzero coefficients the last would win, and with none the outputs keep their old
  // values.
  for (int p = 0; p < blk->nprim; ++p)
    if (blk->coef1[p * blk->nshell + s] != 0.0) {
      *alpha = blk->exponents[p];
      *coef = blk->coef1[p * blk->nshell + s];
    }
}

// Packed lower triangle of the metric, recomputed at each call so that the difference quotients
// below see the displaced coordinates.
std::vector<double> metric(const FitSystem& s, double omega2 = 0.0) {
  std::vector<double> V(s.nfit * (s.nfit + 1) / 2, 0.0);
  intd_fit_metric(V.data(), s.fit, omega2);
  return V;
}

// Relative agreement of an analytic derivative with a central difference.
void expect_close(double analytic, double numeric, double tolerance, const char* what, int c) {
  // The tolerance is absolute for values below 1 and relative above: with 1e-7, a derivative of 50
  // may be off by 5e-6, one of 0.01 by 1e-7.
  EXPECT_NEAR(analytic, numeric, tolerance * std::fmax(1.0, std::fabs(numeric))) << what << " coordinate " << c;
}

TEST(FitMetricDriver, SFunctionsMatchClosedFormsUnderBothOperators) {
  FitSystem s;
  s.load_both({{1, 0.1, -0.3, 0.2}, {8, 1.2, 0.4, -0.5}, {1, -0.7, 1.1, 0.9}},
              basis_test::write_library("$basis\n1 1\n0 1\n 0.8 1.0\n8 1\n0 1\n 1.3 1.0\n$end\n"
                                        "$basis2\n1 2\n0 1\n 0.9 1.0\n0 1\n 2.7 1.0\n"
                                        "8 2\n0 1\n 1.6 1.0\n0 1\n 0.35 1.0\n$end\n"));
  // Three atoms with two s shells each. An s shell holds one function, so the running shell number
  // P below is also the function index in the metric.
  ASSERT_EQ(s.nfit, 6);
  std::vector<double> alpha(6), coef(6), where(6);
  for (int a = 0, P = 0; a < 3; ++a)
    for (int sh = 0; sh < s.fit->blocks[a]->nshell; ++sh, ++P) {
      shell_primitive(s.fit->blocks[a], sh, &alpha[P], &coef[P]);
      where[P] = a;
    }
  const std::vector<double> coulomb = metric(s);
  for (double omega2 : {0.0, -1.0, 0.3}) {
    SCOPED_TRACE(omega2);
    const std::vector<double> V = metric(s, omega2);
    if (omega2 < 0) {
      // A negative omega2 must select the plain Coulomb operator, hence bitwise equality rather
      // than a tolerance.
      EXPECT_EQ(V, coulomb);
    }
    for (int P = 0; P < 6; ++P)
      for (int Q = 0; Q <= P; ++Q) {
        const double* x = s.mol->xyz;
        double R2 = 0;
        for (int k = 0; k < 3; ++k) R2 += std::pow(x[3 * (int)where[P] + k] - x[3 * (int)where[Q] + k], 2);
        // s_metric is for unnormalised Gaussians, so the contraction coefficients stored in the
        // basis carry the normalisation.
        const double ref = coef[P] * coef[Q] * s_metric(alpha[P], alpha[Q], R2, omega2);
        EXPECT_NEAR(packed(V, P, Q), ref, 1e-12 * std::fmax(1.0, std::fabs(ref))) << P << "," << Q;
      }
  }
  // the short-range metric tends to the Coulomb one as omega2 -> 0 and to 0 as it grows
  const std::vector<double> small = metric(s, 1e-10), large = metric(s, 1e8);
  EXPECT_LT(max_abs_difference(small, coulomb), 1e-4);
  // The difference from 21 zeros (6 * 7 / 2 packed elements) is just the largest Coulomb element,
  // which sets the scale for "small".
  for (double v : large) EXPECT_LT(std::fabs(v), 1e-3 * max_abs_difference(coulomb, std::vector<double>(21, 0.0)));
}

TEST(FitMetricDriver, WaterMetricIsPositiveDefiniteAndUnchangedByRigidMotion) {
  FitSystem s;
  s.load_water_dz();
  const std::vector<double> V = metric(s);
  const std::vector<double> e = eigenvalues(V, s.nfit);
  // The eigenvalues are taken in ascending order, so a positive first one makes all of them
  // positive.
  EXPECT_GT(e.front(), 0.0);
  // The axis has unit length: 0.2304 + 0.36 + 0.4096 = 1.
  const double u[3] = {0.48, -0.6, 0.64}, t[3] = {0.7, -1.3, 2.1};
  double R[9];
  rotation(R, u, 1.1);
  move_rigidly(s.mol->xyz, s.N, R, t);
  // A rotation mixes the components of shells above s, so single elements may change; the spectrum
  // is what stays fixed.
  const std::vector<double> moved = eigenvalues(metric(s), s.nfit);
  for (int64_t k = 0; k < s.nfit; ++k) EXPECT_NEAR(moved[k], e[k], 1e-10 * std::fmax(1.0, e[k])) << k;
}

TEST(FitMetricDriver, ApplyAddsTheMetricTimesEachSet) {
  FitSystem s;
  s.load_water_dz();
  const std::vector<double> V = metric(s);
  const int sets = 2;
  const std::vector<double> x = random_vector(sets * s.nfit, 3);
  // Starting from 1 instead of 0 shows that the driver adds to its output; the reference sum
  // starts from 1 as well.
  std::vector<double> y(sets * s.nfit, 1.0);
  intd_fit_metric_apply(s.fit, x.data(), y.data(), sets);
  for (int k = 0; k < sets; ++k)
    for (int64_t P = 0; P < s.nfit; ++P) {
      double r = 1.0;
      for (int64_t Q = 0; Q < s.nfit; ++Q) r += packed(V, P, Q) * x[k * s.nfit + Q];
      EXPECT_NEAR(y[k * s.nfit + P], r, 1e-11 * std::fmax(1.0, std::fabs(r)));
    }
}

class FitMetricDerivatives : public ::testing::Test {
 protected:
  void SetUp() override { s_.load_small_water(); }
  // sum over sets of a_s^T V b_s under omega2
  double form(const std::vector<double>& a, const std::vector<double>& b, int sets, double omega2) {
    // The metric is rebuilt here because callers displace atoms between evaluations. The sum runs
    // over the full square, not the triangle, since a and b differ and both orders of P and Q
    // contribute.
    const std::vector<double> V = metric(s_, omega2);
    double e = 0;
    for (int k = 0; k < sets; ++k)
      for (int64_t P = 0; P < s_.nfit; ++P)
        for (int64_t Q = 0; Q < s_.nfit; ++Q) e += a[k * s_.nfit + P] * packed(V, P, Q) * b[k * s_.nfit + Q];
    return e;
  }
  FitSystem s_;
};

TEST_F(FitMetricDerivatives, GradientsMatchDifferencesAndSumToZero) {
  const int sets = 2, N3 = 3 * s_.N;
  const std::vector<double> a = random_vector(sets * s_.nfit, 5), b = random_vector(sets * s_.nfit, 6);
  const std::vector<double> M = random_packed(s_.nfit, 7);
  for (double omega2 : {0.0, 0.4}) {
    SCOPED_TRACE(omega2);
    std::vector<double> G(N3, 0.0), Gm(N3, 0.0);
    intd_fit_metric_gradient(G.data(), a.data(), b.data(), s_.fit, sets, omega2);
    intd_fit_metric_gradient_matrix(Gm.data(), M.data(), s_.fit, omega2);
    for (int c = 0; c < N3; ++c) {
      expect_close(G[c], difference(s_.mol->xyz, c, [&] { return form(a, b, sets, omega2); }), 1e-7, "a V b", c);
      expect_close(Gm[c],
                   difference(s_.mol->xyz, c,
                              [&] { return trace_product(M.data(), metric(s_, omega2).data(), s_.nfit); }),
                   1e-7, "M V", c);
    }
    // Guards against a pass in which driver and differences are both zero.
    EXPECT_GT(std::fabs(G[0]) + std::fabs(Gm[0]), 1e-2);
    for (int k = 0; k < 3; ++k) {
      // Moving all three atoms together leaves the metric unchanged, so each Cartesian component
      // must cancel over the atoms.
      EXPECT_NEAR(G[k] + G[3 + k] + G[6 + k], 0.0, 1e-12);
      EXPECT_NEAR(Gm[k] + Gm[3 + k] + Gm[6 + k], 0.0, 1e-12);
    }
  }
}

TEST_F(FitMetricDerivatives, DerivativeVectorsMatchDifferencesOfTheProduct) {
  const int sets = 2, N3 = 3 * s_.N;
  const int64_t nfit = s_.nfit;
  const std::vector<double> a = random_vector(sets * nfit, 8);
  // Ordered by set, then coordinate, then fitting function: with N3 = 9, set 1 and coordinate 2
  // start at 11 * nfit. The initial 0.5 is subtracted in the comparison, which checks that the
  // driver adds.
  std::vector<double> out(sets * N3 * nfit, 0.5);
  intd_fit_metric_derivative_vectors(out.data(), a.data(), s_.fit, sets, 0.0);
  const auto product = [&] {
    std::vector<double> y(sets * nfit, 0.0);
    intd_fit_metric_apply(s_.fit, a.data(), y.data(), sets);
    return y;
  };
  for (int c = 0; c < N3; ++c) {
    const std::vector<double> d = difference_vector(s_.mol->xyz, c, product);
    for (int k = 0; k < sets; ++k)
      for (int64_t P = 0; P < nfit; ++P)
        expect_close(out[(k * N3 + c) * nfit + P] - 0.5, d[k * nfit + P], 1e-7, "dV a", c);
  }
}

TEST_F(FitMetricDerivatives, HessianMatchesDifferencesOfTheGradient) {
  const int sets = 2, N3 = 3 * s_.N;
  const std::vector<double> a = random_vector(sets * s_.nfit, 9), b = random_vector(sets * s_.nfit, 10);
  std::vector<double> H(N3 * (N3 + 1) / 2, 0.0);
  intd_fit_metric_hessian(H.data(), a.data(), b.data(), s_.fit, sets);
  for (int c = 0; c < N3; ++c) {
    // Differencing the analytic gradient needs one numerical derivative instead of two. The
    // gradient is taken at omega2 = 0 because the Hessian driver has no operator argument.
    const std::vector<double> d = difference_vector(s_.mol->xyz, c, [&] {
      std::vector<double> G(N3, 0.0);
      intd_fit_metric_gradient(G.data(), a.data(), b.data(), s_.fit, sets, 0.0);
      return G;
    });
    // All rows are visited, so each packed off-diagonal element is checked against differences
    // taken in both orders.
    for (int r = 0; r < N3; ++r) expect_close(packed(H, r, c), d[r], 1e-7, "Hessian", c);
  }
}

TEST(FitMetricDriver, OneFittingAtomHasNoDerivatives) {
  FitSystem s;
  // With a single centre there is no distance to vary, so derivatives must be exactly zero, not
  // merely small.
  s.load_small({{8, 0.3, -0.2, 0.1}});
  const int64_t nfit = s.nfit;
  const std::vector<double> a = random_vector(nfit, 11), M = random_packed(nfit, 12);
  std::vector<double> G(3, 0.0), Gm(3, 0.0), H(6, 0.0), out(3 * nfit, 0.0);
  intd_fit_metric_gradient(G.data(), a.data(), a.data(), s.fit, 1, 0.0);
  intd_fit_metric_gradient_matrix(Gm.data(), M.data(), s.fit, 0.0);
  intd_fit_metric_hessian(H.data(), a.data(), a.data(), s.fit, 1);
  intd_fit_metric_derivative_vectors(out.data(), a.data(), s.fit, 1, 0.0);
  for (double v : G) EXPECT_EQ(v, 0.0);
  for (double v : Gm) EXPECT_EQ(v, 0.0);
  for (double v : H) EXPECT_EQ(v, 0.0);
  for (double v : out) EXPECT_EQ(v, 0.0);
  // the metric is the one-centre block, which the apply driver reproduces
  const std::vector<double> V = metric(s);
  std::vector<double> y(nfit, 0.0);
  intd_fit_metric_apply(s.fit, a.data(), y.data(), 1);
  for (int64_t P = 0; P < nfit; ++P) {
    double r = 0;
    for (int64_t Q = 0; Q < nfit; ++Q) r += packed(V, P, Q) * a[Q];
    EXPECT_NEAR(y[P], r, 1e-12 * std::fmax(1.0, std::fabs(r)));
  }
}

}  // namespace
}  // namespace kelvane
