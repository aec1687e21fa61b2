// Fitting-basis records: function integrals and moments, the metric record
// with its moments and shell offsets, and the three inversion methods.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fit_nuclear.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/fitted_coulomb_gradient.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/drivers/tests/fit_test_support.h"

namespace kelvane {
namespace {

using namespace fit_test;

// Largest |(A B - 1)_ij| of a dense matrix A and a packed B.
double identity_error(const std::vector<double>& A, const std::vector<double>& Bpacked, int64_t n) {
  // B arrives as a packed triangle of n(n+1)/2 values, while A is already a full n x n row-major
  // matrix, so B is expanded before the product.
  const std::vector<double> B = unpack(Bpacked.data(), n);
  double worst = 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j < n; ++j) {
      double s = 0;
      for (int64_t k = 0; k < n; ++k) s += A[i * n + k] * B[k * n + j];
      worst = std::fmax(worst, std::fabs(s - (i == j ? 1.0 : 0.0)));
    }
  return worst;
}

// Inverts a packed matrix through the record interface. V goes into record "Vtest", the driver
// gets that name as both source and target, and the inverse is read back from the same place. Each
// call therefore replaces the previous contents of "Vtest", which the kept-factor test relies on.
// The driver's printed text is captured and handed out only if text is not null.
std::vector<double> invert(const std::vector<double>& V, int64_t n, double cut, int32_t method,
                           std::string* text = nullptr) {
  // Offsets and lengths of records are in bytes, so counts of doubles are multiplied by 8 and
  // counts of int32 by 4.
  rec_write("Vtest", 0, V.data(), 8 * static_cast<int64_t>(V.size()));
  const std::string out = printed([&] { intd_invert_fit_metric("Vtest", "Vtest", static_cast<int32_t>(n), cut, method); });
  if (text) *text = out;
  std::vector<double> W(V.size());
  rec_read("Vtest", 0, W.data(), 8 * static_cast<int64_t>(W.size()));
  return W;
}

// Fixture that gives each test a freshly loaded small water system and its metric V, read from
// record "VMM" as a packed lower triangle of nfit(nfit+1)/2 values. Element (i, j) with j <= i
// sits at i(i+1)/2 + j.
struct FitRecords : ::testing::Test {
  FitSystem s;
  std::vector<double> V;
  void SetUp() override {
    s.load_small_water();
    // The driver finds molecule and fitting basis by record name, so the system has to be loaded
    // first. The moments go to "s" and the shell offsets to "mm_b"; the printed output is
    // swallowed.
    printed([&] { intd_fit_metric_record("VMM", "s", "mm_b", "Molecule", "Basis2", 0.0); });
    V.resize(s.nfit * (s.nfit + 1) / 2);
    rec_read("VMM", 0, V.data(), 8 * static_cast<int64_t>(V.size()));
  }
};

TEST_F(FitRecords, MetricRecordHoldsMetricMomentsAndShellOffsets) {
  std::vector<double> direct(V.size());
  intd_fit_metric(direct.data(), s.fit, 0.0);
  // Exact equality is intended: the record form has to give bit for bit what the direct call gives
  // with the same last argument 0.0.
  for (size_t k = 0; k < V.size(); ++k) ASSERT_EQ(V[k], direct[k]);
  // One more entry than there are shells: entry i is where shell i starts, and the last entry
  // closes the list with the total number of functions.
  std::vector<int32_t> offsets(s.fit->nshell + 1);
  rec_read("mm_b", 0, offsets.data(), 4 * static_cast<int64_t>(offsets.size()));
  EXPECT_EQ(offsets.front(), 0);
  EXPECT_EQ(offsets.back(), s.nfit);
  // The moment record has four blocks of nfit values: the plain integrals first, then the x, y and
  // z moments. Only the first block is compared here.
  std::vector<double> m(4 * s.nfit), integrals(s.nfit);
  rec_read("s", 0, m.data(), 8 * 4 * s.nfit);
  intd_basis_function_integrals(s.fit, integrals.data());
  // The tolerance is relative for values above 1 and absolute below, so integrals that vanish do
  // not demand an impossible relative accuracy.
  for (int64_t P = 0; P < s.nfit; ++P) EXPECT_NEAR(m[P], integrals[P], 1e-13 * std::fmax(1.0, std::fabs(m[P])));
}

TEST_F(FitRecords, IntegralsAndMomentsOfFunctions) {
  // An s function of one primitive: integral c (pi/a)^(3/2), moments centre
  // times integral; p, d and f functions integrate to zero.
  std::vector<double> m(4 * s.nfit), integrals(s.nfit);
  intd_basis_function_moments(s.fit, m.data());
  intd_basis_function_integrals(s.fit, integrals.data());
  for (int32_t a = 0; a < s.fit->natom; ++a) {
    const AtomBasis* blk = s.fit->blocks[a];
    for (int32_t sh = 0; sh < blk->nshell; ++sh) {
      // Index of the shell's first function in the whole basis: the atom's offset plus the shell's
      // offset inside the atom's block. For an s shell it is the only function; for higher shells
      // just this first one is tested.
      const int64_t P = s.fit->atom_function_offset[a] + blk->shell_offset[sh];
      // Shells in a block are ordered by angular momentum, so every shell from first_shell_of_l[1]
      // onwards is p or higher.
      if (sh >= blk->first_shell_of_l[1]) {
        // The integral routine must give an exact zero here, while the moment routine may leave
        // rounding noise up to 1e-14.
        EXPECT_EQ(integrals[P], 0.0);
        EXPECT_NEAR(m[P], 0.0, 1e-14);
        continue;
      }
      // The coefficients are stored with one row per primitive and one column per shell, hence the
      // index p * nshell + sh.
      double expected = 0;
      for (int32_t p = 0; p < blk->nprim; ++p)
        expected += blk->coef1[p * blk->nshell + sh] * std::pow(M_PI / blk->exponents[p], 1.5);
      EXPECT_NEAR(m[P], expected, 1e-13 * std::fabs(expected));
      EXPECT_NEAR(integrals[P], expected, 1e-13 * std::fabs(expected));
      // An s function is symmetric about its centre, so its first moment about the origin is the
      // centre coordinate times the integral. Block k = 1 pairs with xyz[3a], k = 2 with xyz[3a +
      // 1] and k = 3 with xyz[3a + 2].
      for (int k = 1; k <= 3; ++k) EXPECT_NEAR(m[k * s.nfit + P], s.fit->xyz[3 * a + k - 1] * expected, 1e-12);
    }
  }
  // Moving every atom by t moves each x moment by t_x times the integral.
  std::vector<double> moved(4 * s.nfit);
  // Only the x coordinates are shifted, directly in the fitting basis, and shifted back right
  // after the call.
  for (int32_t a = 0; a < s.fit->natom; ++a) s.fit->xyz[3 * a] += 0.37;
  intd_basis_function_moments(s.fit, moved.data());
  for (int32_t a = 0; a < s.fit->natom; ++a) s.fit->xyz[3 * a] -= 0.37;
  // This covers p and higher functions too: their integral m[P] vanishes, so their x moment must
  // not change although it need not be zero itself.
  for (int64_t P = 0; P < s.nfit; ++P) EXPECT_NEAR(moved[s.nfit + P] - m[s.nfit + P], 0.37 * m[P], 1e-12);
}

TEST_F(FitRecords, EigenvalueInversionWithoutCutIsTheInverse) {
  std::string text;
  // With a cut of 0 no eigenpair is removed, so method 0 must return the true inverse and report
  // M=0, the number of dropped eigenvalues.
  const std::vector<double> W = invert(V, s.nfit, 0.0, 0, &text);
  EXPECT_LT(identity_error(unpack(V.data(), s.nfit), W, s.nfit), 1e-10);
  EXPECT_NE(text.find(" v="), std::string::npos);
  EXPECT_NE(text.find("M=0\n"), std::string::npos) << text;
}

TEST_F(FitRecords, EigenvalueInversionDropsEverythingBelowTheCut) {
  std::string text;
  // A cut of 1e30 lies above every eigenvalue of this metric, so nothing is kept. The result must
  // be an exact zero matrix, with no division by a dropped eigenvalue leaking through, and the
  // reported count must be nfit.
  const std::vector<double> W = invert(V, s.nfit, 1e30, 0, &text);
  for (double w : W) ASSERT_EQ(w, 0.0);
  char expected[32];
  std::snprintf(expected, sizeof expected, "M=%d\n", static_cast<int>(s.nfit));
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(FitRecords, ShiftedInversionsApproachTheInverse) {
  // The reference is the eigenvalue inverse with nothing dropped. Method 1 with a cut of 0 adds no
  // shift and must also be a true inverse.
  const std::vector<double> exact = invert(V, s.nfit, 0.0, 0);
  const std::vector<double> plain = invert(V, s.nfit, 0.0, 1);
  EXPECT_LT(identity_error(unpack(V.data(), s.nfit), plain, s.nfit), 1e-10);
  // method 1 with a cut is (V + cut)^-1; method 2 is nearer to V^-1.
  const double cut = 1e-3;
  std::vector<double> shifted = V;
  // Adds the cut to the diagonal only. In the packed triangle the diagonal element of row i is at
  // i(i+1)/2 + i, for example 3 + 2 = 5 for i = 2.
  for (int64_t i = 0; i < s.nfit; ++i) shifted[i * (i + 1) / 2 + i] += cut;
  const std::vector<double> one = invert(V, s.nfit, cut, 1), two = invert(V, s.nfit, cut, 2);
  EXPECT_LT(identity_error(unpack(shifted.data(), s.nfit), one, s.nfit), 1e-10);
  // e1 and e2 are the largest element errors against the unshifted inverse. For an eigenvalue of
  // 0.029 a shift of 0.001 turns 1/0.029 = 34.48 into 1/0.030 = 33.33, an error of about 1.15, so
  // the smallest eigenvalues dominate e1.
  double e1 = 0, e2 = 0;
  for (size_t k = 0; k < exact.size(); ++k) {
    e1 = std::fmax(e1, std::fabs(one[k] - exact[k]));
    e2 = std::fmax(e2, std::fabs(two[k] - exact[k]));
  }
  // The first check proves that the shift had a visible effect; the second asks method 2 to remove
  // at least nine tenths of that error.
  EXPECT_GT(e1, 0.0);
  EXPECT_LT(e2, 0.1 * e1);
}

TEST_F(FitRecords, EigenvalueInversionKeepsItsFactorForTheRecordItWrote) {
  // F F^T = the inverse written, rank the kept eigenpairs; the factor is
  // offered only for that record holding that inverse.
  const int64_t n = s.nfit, mm = n * (n + 1) / 2;
  std::string text;
  const double cut = 0.1;  // drops the lowest eigenvalues of this set (2.9e-2 ...)
  const std::vector<double> W = invert(V, n, cut, 0, &text);
  // Reads the number printed after "M=". The + 2 steps over these two characters, and atoi stops
  // at the line end.
  const int dropped = std::atoi(text.substr(text.find("M=") + 2).c_str());
  // At least one eigenpair has to go, otherwise the factor would have full rank and the rank check
  // below would tell nothing about the cut.
  ASSERT_GT(dropped, 0) << text;
  // The rank is not known before the call, so F gets room for the largest possible one, n columns.
  std::vector<double> F(n * n);
  const int64_t r = intd_kept_inverse_factor("Vtest", W.data(), n, F.data());
  // The return value is the rank, that is, the number of kept eigenpairs.
  ASSERT_EQ(r, n - dropped);
  double largest = 0, worst = 0;
  for (double w : W) largest = std::fmax(largest, std::fabs(w));
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j) {
      double f = 0;
      // F is packed by its actual rank: row i starts at i * r, not at i * n. Reading it with
      // stride n would mix rows as soon as r < n.
      for (int64_t k = 0; k < r; ++k) f += F[i * r + k] * F[j * r + k];
      worst = std::fmax(worst, std::fabs(f - W[i * (i + 1) / 2 + j]));
    }
  // The bound scales with the largest element of the inverse, since rounding errors in the
  // products grow with it.
  EXPECT_LT(worst, 1e-13 * largest);
  std::vector<double> changed = W;
  // Changes a single element by a thousandth of its size. The extra 1e-300 makes the value differ
  // even if that element is exactly zero.
  changed[mm / 2] += 1e-3 * std::fabs(changed[mm / 2]) + 1e-300;
  // The factor is matched against the contents as well as the name: -1 is the refusal, first for
  // the right name with one altered value, then for the right values under another name.
  EXPECT_EQ(intd_kept_inverse_factor("Vtest", changed.data(), n, F.data()), -1);
  EXPECT_EQ(intd_kept_inverse_factor("Vother", W.data(), n, F.data()), -1);
  // Another method on the same record forgets it.
  const std::vector<double> shifted = invert(V, n, cut, 1);
  // Here name and contents both agree with what "Vtest" now holds, yet method 1 leaves no factor
  // to offer. The line after it shows that the earlier inverse is no longer served either.
  EXPECT_EQ(intd_kept_inverse_factor("Vtest", shifted.data(), n, F.data()), -1);
  EXPECT_EQ(intd_kept_inverse_factor("Vtest", W.data(), n, F.data()), -1);
}

TEST(FitNuclear, SFunctionPotentialMatchesClosedForm) {
  // Two hydrogens, one s fitting function each: every nucleus at distance R
  // contributes -Z n (pi/k)^(3/2) erf(sqrt(k) R)/R (2 sqrt(k/pi) at R = 0).
  FitSystem s;
  // The two atoms are of the same kind and carry the same function, so by symmetry both entries of
  // the potential have one common value.
  s.load_both({{1, 0.1, -0.3, 0.2}, {1, 0.9, 0.5, -0.4}},
              basis_test::write_library("$basis\n1 1\n0 1\n 0.8 1.0\n$end\n$basis2\n1 1\n0 1\n 1.7 1.0\n$end\n"));
  ASSERT_EQ(s.nfit, 2);
  std::vector<double> v(2);
  intd_fit_nuclear_potential(s.mol, s.fit, v.data());
  const AtomBasis* blk = s.fit->blocks[0];
  // Exponent and coefficient are taken from the loaded block, so the closed form uses the
  // coefficient as the loader stored it, whatever scaling that includes.
  const double k = blk->exponents[0], n = blk->coef1[0];
  // The coordinate differences are 0.8, 0.8 and -0.6, so R is sqrt(1.64), about 1.281.
  const double R = std::sqrt(0.8 * 0.8 + 0.8 * 0.8 + 0.6 * 0.6);
  // The first term in the bracket is the function's own nucleus, where erf(sqrt(k) R)/R is
  // replaced by its limit for R = 0; the second is the other nucleus. Both charges are 1, so no
  // factor Z appears.
  const double expected = -n * std::pow(M_PI / k, 1.5) * (2 * std::sqrt(k / M_PI) + std::erf(std::sqrt(k) * R) / R);
  for (double x : v) EXPECT_NEAR(x, expected, 1e-12 * std::fabs(expected));
}

TEST(FitNuclear, GradientMatchesDifferencesAndSumsToZero) {
  FitSystem s;
  s.load_small_water();
  // Fixed coefficients turn the potential into one number, E = c . v, whose derivative with
  // respect to each nuclear coordinate is what G must hold.
  const std::vector<double> c = random_vector(s.nfit, 7);
  std::vector<double> G(3 * s.N, 0.0), v(s.nfit);
  intd_fit_nuclear_gradient(s.mol, s.fit, c.data(), G.data());
  const double h = 1e-4;
  double sum[3] = {0, 0, 0};
  for (int32_t q = 0; q < 3 * s.N; ++q) {
    double e[2];
    for (int side = 0; side < 2; ++side) {
      // Side 0 is the +h displacement and side 1 the -h one. The same step is taken back after the
      // evaluation, so that the next coordinate starts from the original geometry.
      s.mol->xyz[q] += side ? -h : h;
      intd_fit_nuclear_potential(s.mol, s.fit, v.data());
      e[side] = dot(c, v);
      s.mol->xyz[q] -= side ? -h : h;
    }
    EXPECT_NEAR(G[q], (e[0] - e[1]) / (2 * h), 1e-7 * std::fmax(1.0, std::fabs(G[q]))) << "coordinate " << q;
    sum[q % 3] += G[q];
  }
  // Moving the whole molecule leaves the energy unchanged, so the x, y and z components summed
  // over the atoms must cancel.
  for (double t : sum) EXPECT_NEAR(t, 0.0, 1e-11);
  // Guards against an empty success: a gradient and differences that all vanish would pass the
  // tests above. G[0] is x of atom 0 and G[4] is y of atom 1.
  EXPECT_GT(std::fabs(G[0]) + std::fabs(G[4]), 1e-3);
}

TEST_F(FitRecords, MetricGradientWrapperMatchesDifferencesAndAdds) {
  const std::vector<double> M = random_vector(static_cast<int64_t>(V.size()), 3);
  rec_write("PMM", 0, M.data(), 8 * static_cast<int64_t>(M.size()));
  std::vector<double> G(3 * s.N, 0.0);
  // The wrapper adds to the gradient record, so the record has to exist and start from zero for
  // the first comparison.
  rec_write("Gradient", 0, G.data(), 8 * 3 * s.N);
  intd_fit_metric_gradient_records("PMM", "Gradient", "Molecule", "Basis2", 0.0);
  rec_read("Gradient", 0, G.data(), 8 * 3 * s.N);
  const double h = 1e-4;
  double sum[3] = {0, 0, 0};
  std::vector<double> W(V.size());
  for (int32_t q = 0; q < 3 * s.N; ++q) {
    double e[2];
    for (int side = 0; side < 2; ++side) {
      s.mol->xyz[q] += side ? -h : h;
      // The metric call receives only s.fit although the step was made through s.mol, so the test
      // depends on the fitting basis seeing the molecule's coordinates.
      intd_fit_metric(W.data(), s.fit, 0.0);
      e[side] = trace_product(M.data(), W.data(), s.nfit);
      s.mol->xyz[q] -= side ? -h : h;
    }
    EXPECT_NEAR(G[q], (e[0] - e[1]) / (2 * h), 1e-7 * std::fmax(1.0, std::fabs(G[q]))) << "coordinate " << q;
    sum[q % 3] += G[q];
  }
  for (double t : sum) EXPECT_NEAR(t, 0.0, 1e-10);
  std::vector<double> twice(3 * s.N);
  // The second call runs on the record as the first one left it. An adding wrapper gives 2G; one
  // that overwrote the record would give G again.
  intd_fit_metric_gradient_records("PMM", "Gradient", "Molecule", "Basis2", 0.0);
  rec_read("Gradient", 0, twice.data(), 8 * 3 * s.N);
  for (int32_t q = 0; q < 3 * s.N; ++q) EXPECT_NEAR(twice[q], 2 * G[q], 1e-12 * std::fmax(1.0, std::fabs(G[q])));
}

// E = a^T f(V) b with f the corrected shifted inverse (method 2) of a cut
// large against the small metric's lowest eigenvalues: the pair form of its
// derivative (the plain inverse's pairs (f a, -f b) and the turn) and the
// matrix form (the packed weights of those pairs turned) both equal central
// differences of E; with the plain inverse's pairs alone they do not.
TEST_F(FitRecords, DerivativeOfTheCorrectedShiftedInverse) {
  const int64_t m = s.nfit, packed = m * (m + 1) / 2;
  const double cut = 1e-2;
  const std::vector<double> a = random_vector(m, 5), b = random_vector(m, 6);
  // Multiplies a packed symmetric matrix by a vector, going through the full matrix.
  auto apply = [&](const std::vector<double>& X, const std::vector<double>& x) {
    const std::vector<double> full = unpack(X.data(), m);
    std::vector<double> y(m, 0.0);
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j < m; ++j) y[i] += full[i * m + j] * x[j];
    return y;
  };
  const std::vector<double> X = invert(V, m, cut, 2);
  const std::vector<double> u = apply(X, a);
  std::vector<double> v = apply(X, b);
  // The sign comes from d(V^-1) = -V^-1 dV V^-1: the derivative of a^T V^-1 b is the product of
  // V^-1 a, dV and -V^-1 b. With f in place of the plain inverse this is only part of the answer.
  for (double& t : v) t = -t;
  std::vector<double> plain(3 * s.N, 0.0);
  intd_fit_metric_gradient(plain.data(), u.data(), v.data(), s.fit, 1, 0.0);
  // Starts from the plain pairs' gradient, and the next call adds what method 2 needs beyond it.
  // The untouched copy in plain is kept to measure how large that part is.
  std::vector<double> pairs = plain;
  intd_fit_metric_gradient_of_inverse(pairs.data(), u.data(), v.data(), s.fit, 1, cut, 2);
  // The same weights as a packed matrix: sum over P, Q of Z_PQ dV_PQ with Z
  // the symmetric part of u v^T.
  std::vector<double> Z(packed);
  // Example: u = (1, 2) and v = (3, 4) give elements 4 and 6 off the diagonal of u v^T, so the
  // packed element is their mean, 5. Since dV is symmetric, the sum over P and Q is unchanged.
  for (int64_t i = 0, k = 0; i < m; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) Z[k] = 0.5 * (u[i] * v[j] + u[j] * v[i]);
  rec_write("PMM", 0, Z.data(), 8 * packed);
  // Replaces the weights in "PMM" by the turned ones. This has to come before the gradient call,
  // which then treats them as ordinary metric weights.
  intd_fit_metric_weights_of_inverse("PMM", "Molecule", "Basis2", cut, 2);
  std::vector<double> matrix(3 * s.N, 0.0);
  rec_write("Gradient", 0, matrix.data(), 8 * 3 * s.N);
  intd_fit_metric_gradient_records("PMM", "Gradient", "Molecule", "Basis2", 0.0);
  rec_read("Gradient", 0, matrix.data(), 8 * 3 * s.N);
  const double h = 1e-4;
  std::vector<double> W(V.size());
  double largest_plain_error = 0;
  for (int32_t q = 0; q < 3 * s.N; ++q) {
    double e[2];
    for (int side = 0; side < 2; ++side) {
      s.mol->xyz[q] += side ? -h : h;
      intd_fit_metric(W.data(), s.fit, 0.0);
      // The inverse is formed anew from the metric of the displaced geometry, with the same cut
      // and method; a and b stay fixed, so the difference contains only the change of f(V).
      const std::vector<double> fa = apply(invert(W, m, cut, 2), a);
      e[side] = 0;
      for (int64_t i = 0; i < m; ++i) e[side] += fa[i] * b[i];
      s.mol->xyz[q] -= side ? -h : h;
    }
    const double difference = (e[0] - e[1]) / (2 * h), scale = std::fmax(1.0, std::fabs(difference));
    EXPECT_NEAR(pairs[q], difference, 1e-7 * scale) << "coordinate " << q;
    EXPECT_NEAR(matrix[q], difference, 1e-7 * scale) << "coordinate " << q;
    largest_plain_error = std::fmax(largest_plain_error, std::fabs(plain[q] - difference) / scale);
  }
  // Shows that the test can tell the two forms apart: without the correction at least one
  // component is wrong by more than 1e-5, far above the 1e-7 allowed for the full forms.
  EXPECT_GT(largest_plain_error, 1e-5);
  // Any other method leaves the gradient alone.
  std::vector<double> same = plain;
  intd_fit_metric_gradient_of_inverse(same.data(), u.data(), v.data(), s.fit, 1, cut, 1);
  for (int32_t q = 0; q < 3 * s.N; ++q) EXPECT_EQ(same[q], plain[q]);
}

TEST_F(FitRecords, ProjectionAndCoulombWrappersEqualTheDrivers) {
  // Two sets lie one after the other in each record, so an error in the stride between sets would
  // show up.
  const int32_t sets = 2;
  const std::vector<double> D = random_vector(sets * s.np, 5), c = random_vector(sets * s.nfit, 9);
  rec_write("D", 0, D.data(), 8 * sets * s.np);
  rec_write("c", 0, c.data(), 8 * sets * s.nfit);
  std::vector<double> J(sets * s.np, 1.0);  // the wrapper starts from zero
  rec_write("J", 0, J.data(), 8 * sets * s.np);
  intd_fit_project_density_records("gamma", "D", "Molecule", "Basis", "Basis2", sets, 0, 1e-14);
  intd_coulomb_from_fit_records("J", "c", "Molecule", "Basis", "Basis2", sets, 0, 1e-14);
  // The driver's own Coulomb buffer is cleared by the caller, to match the zero start the wrapper
  // makes for itself.
  std::vector<double> gamma(sets * s.nfit), g(sets * s.nfit), Jd(sets * s.np, 0.0);
  rec_read("gamma", 0, gamma.data(), 8 * sets * s.nfit);
  rec_read("J", 0, J.data(), 8 * sets * s.np);
  intd_fit_project_density(D.data(), g.data(), s.bas, s.fit, sets, 0.0, 1e-14);
  intd_coulomb_from_fit(Jd.data(), c.data(), s.bas, s.fit, sets, 0.0, 1e-14);
  for (size_t k = 0; k < g.size(); ++k) ASSERT_EQ(gamma[k], g[k]);
  for (size_t k = 0; k < Jd.size(); ++k) ASSERT_EQ(J[k], Jd[k]);
  // the gradient wrapper adds the driver's gradient to the record
  std::vector<double> G(3 * s.N, 0.5), Gd(3 * s.N, 0.5);
  rec_write("Gradient", 0, G.data(), 8 * 3 * s.N);
  intd_direct_coulomb_fit_gradient_records("c", "D", "Gradient", "Molecule", "Basis", "Basis2", sets, 0, 1e-14);
  rec_read("Gradient", 0, G.data(), 8 * 3 * s.N);
  intd_coulomb_fit_gradient(Gd.data(), D.data(), c.data(), s.bas, s.fit, sets, 0.0, 1e-14);
  for (int32_t q = 0; q < 3 * s.N; ++q) ASSERT_EQ(G[q], Gd[q]);
}

// The relativistic flag: the gradient wrapper calls the scalar-relativistic
// driver (mode 1); four-component levels are refused with a message.
TEST_F(FitRecords, RelativisticGradientWrapperCallsTheDiracDriver) {
  const int32_t sets = 1;
  const std::vector<double> D = random_vector(sets * s.np, 15), c = random_vector(sets * s.nfit, 19);
  rec_write("D", 0, D.data(), 8 * sets * s.np);
  rec_write("c", 0, c.data(), 8 * sets * s.nfit);
  std::vector<double> G(3 * s.N, 0.5), Gd(3 * s.N, 0.5);
  rec_write("Gradient", 0, G.data(), 8 * 3 * s.N);
  intd_direct_coulomb_fit_gradient_records("c", "D", "Gradient", "Molecule", "Basis", "Basis2", sets, 1, 1e-14);
  rec_read("Gradient", 0, G.data(), 8 * 3 * s.N);
  intd_coulomb_fit_gradient_dirac(Gd.data(), D.data(), c.data(), s.bas, s.fit, sets, 1, 1e-14);
  for (int32_t q = 0; q < 3 * s.N; ++q) ASSERT_EQ(G[q], Gd[q]);
  // The lambda captures nothing and reaches its data by record name alone. The flag is 2 here, and
  // the call is expected to end with a message that is returned as text.
  const std::string out = testing_support::fatal_output(
      [] { intd_direct_coulomb_fit_gradient_records("c", "D", "Gradient", "Molecule", "Basis", "Basis2", 1, 2, 1e-14); });
  EXPECT_NE(out.find("four-component fitted Coulomb integrals of the record drivers are not available"),
            std::string::npos)
      << out;
}

TEST(ProbeOverlaps, ValuesAndDerivativesAgainstClosedFormAndDifferences) {
  FitSystem s;
  s.load_small_water();
  // The probe is a contraction of two s Gaussians at C, with exponents a and coefficients d.
  const double C[3] = {0.3, -0.2, 0.45}, a[2] = {0.9, 2.3}, d[2] = {0.7, -0.4};
  const int64_t n = s.n;
  // Gradients are stored as three blocks of n values and second derivatives as six, one block per
  // component.
  std::vector<double> v(n), g(3 * n), H(6 * n), vp(n), vm(n), gp(3 * n), gm(3 * n);
  intd_probe_overlaps(v.data(), s.bas, C, a, d, 2, 0.0);
  intd_probe_overlap_gradients(g.data(), s.bas, C, a, d, 2, 0.0);
  intd_probe_overlap_hessians(H.data(), s.bas, C, a, d, 2, 0.0);
  // the first s function: sum over k and its primitives of d_k c (pi/p)^(3/2) exp(-a_k b R^2 / p)
  const AtomBasis* blk = s.bas->blocks[0];
  const int32_t sh = blk->first_shell_of_l[0];
  // The closed form holds for an s shell only, so the block must really have one before its first
  // shell is used.
  ASSERT_LT(sh, blk->first_shell_of_l[1]);
  double R2 = 0, expected = 0;
  for (int x = 0; x < 3; ++x) R2 += (C[x] - s.bas->xyz[x]) * (C[x] - s.bas->xyz[x]);
  for (int32_t p = 0; p < blk->nprim; ++p) {
    const double b = blk->exponents[p], c = blk->coef1[p * blk->nshell + sh];
    // The product of two s Gaussians with exponents a and b is one Gaussian of exponent a + b,
    // damped by exp(-a b R^2 / (a + b)), where R is the distance between the centres.
    for (int k = 0; k < 2; ++k)
      expected += d[k] * c * std::pow(M_PI / (a[k] + b), 1.5) * std::exp(-a[k] * b * R2 / (a[k] + b));
  }
  EXPECT_NEAR(v[blk->shell_offset[sh]], expected, 1e-14);
  EXPECT_GT(std::fabs(expected), 1e-3);
  const double h = 1e-4;
  // Maps a pair of directions to its block among the six: xx 0, xy 1, yy 2, xz 3, yz 4, zz 5. The
  // table is symmetric, so each mixed derivative is tested in both orders.
  const int second[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
  for (int x = 0; x < 3; ++x) {
    // The derivatives are with respect to the probe centre, so C is moved and the basis stays
    // where it is.
    double Cp[3] = {C[0], C[1], C[2]}, Cm[3] = {C[0], C[1], C[2]};
    Cp[x] += h;
    Cm[x] -= h;
    intd_probe_overlaps(vp.data(), s.bas, Cp, a, d, 2, 0.0);
    intd_probe_overlaps(vm.data(), s.bas, Cm, a, d, 2, 0.0);
    intd_probe_overlap_gradients(gp.data(), s.bas, Cp, a, d, 2, 0.0);
    intd_probe_overlap_gradients(gm.data(), s.bas, Cm, a, d, 2, 0.0);
    for (int64_t mu = 0; mu < n; ++mu) {
      ASSERT_NEAR(g[x * n + mu], (vp[mu] - vm[mu]) / (2 * h), 1e-8) << "x " << x << " mu " << mu;
      for (int y = 0; y < 3; ++y)
        ASSERT_NEAR(H[second[x][y] * n + mu], (gp[y * n + mu] - gm[y * n + mu]) / (2 * h), 1e-8)
            << "x " << x << " y " << y << " mu " << mu;
    }
  }
}

// Dense row-major product of two n x n matrices.
std::vector<double> product(const std::vector<double>& A, const std::vector<double>& B, int64_t n) {
  // The result must start from zero, because the loops add one product at a time.
  std::vector<double> C(n * n, 0.0);
  for (int64_t i = 0; i < n; ++i)
    for (int64_t k = 0; k < n; ++k)
      for (int64_t j = 0; j < n; ++j) C[i * n + j] += A[i * n + k] * B[k * n + j];
  return C;
}

TEST(AttenuatedMetric, CombinationsMatchDenseArithmetic) {
  // No system is loaded in this test, so the runtime is started explicitly before the first record
  // is written.
  basis_test::ensure_runtime();
  const int64_t n = 7, np = n * (n + 1) / 2;
  const double a = -0.35, b = 0.8;
  const std::vector<double> W = random_vector(np, 1), X = random_vector(np, 2), A = random_vector(np, 3),
                            Y = random_vector(np, 4), Z = random_vector(np, 5);
  const std::vector<double> w = unpack(W.data(), n), x = unpack(X.data(), n), am = unpack(A.data(), n),
                            y = unpack(Y.data(), n), z = unpack(Z.data(), n);
  rec_write("W", 0, W.data(), 8 * np);
  std::vector<double> out(2 * np, 0.0);  // the caller declares room for two matrices
  std::copy(X.begin(), X.end(), out.begin());
  rec_write("Xcomb", 0, out.data(), 8 * 2 * np);
  intd_combine_attenuated_metric("Xcomb", "W", a, b, static_cast<int32_t>(n));
  rec_read("Xcomb", 0, out.data(), 8 * 2 * np);
  // The expected combination is a W X W + b W, built here from full matrices.
  const std::vector<double> wxw = product(product(w, x, n), w, n);
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) {
      EXPECT_NEAR(out[k], a * wxw[i * n + j] + b * w[i * n + j], 1e-13);
      // The original X must survive, moved to the second half of the record. With n = 7 there are
      // 28 packed values, so X[0] is found at out[28].
      EXPECT_EQ(out[np + k], X[k]);
    }
  rec_write("A", 0, A.data(), 8 * np);
  rec_write("Y", 0, Y.data(), 8 * np);
  rec_write("Z", 0, Z.data(), 8 * np);
  intd_attenuated_metric_gradient_terms("A", "Y", "Z", "W", a, b, static_cast<int32_t>(n));
  std::vector<double> a2(np), y2(np);
  rec_read("A", 0, a2.data(), 8 * np);
  rec_read("Y", 0, y2.data(), 8 * np);
  std::vector<double> zs = z;
  // Half of b W is taken off Z up front. Since Z enters in two mirrored terms, the two halves
  // together account for b W A W.
  for (int64_t k = 0; k < n * n; ++k) zs[k] -= 0.5 * b * w[k];
  // t1 and t2 are transposes of each other, so their sum is symmetric and the packed triangle
  // holds it completely. Both use the original A, so the driver must not feed the new A, a W A W,
  // into the update of Y.
  const std::vector<double> waw = product(product(w, am, n), w, n), t1 = product(product(zs, am, n), w, n),
                            t2 = product(product(w, am, n), zs, n);
  for (int64_t i = 0, k = 0; i < n; ++i)
    for (int64_t j = 0; j <= i; ++j, ++k) {
      EXPECT_NEAR(a2[k], a * waw[i * n + j], 1e-13);
      EXPECT_NEAR(y2[k], y[i * n + j] - t1[i * n + j] - t2[i * n + j], 1e-13);
    }
}

}  // namespace
}  // namespace kelvane
