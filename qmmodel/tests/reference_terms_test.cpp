// Reference energy of a structure: gradient and Hessian against central
// differences for every e-mode on a non-planar four-atom structure, zero
// sums, invariances, the body-order selector and the e-mode 2 / e-mode 1
// identity.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "qmmodel/params/qm_params.h"
#include "qmmodel/reference_terms.h"
#include "qmmodel/tests/qm_test_data.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// H, C, O, H, not in one plane (bohr).
const int32_t kZReferenceTerms[4] = {1, 6, 8, 1};
const double kXyzReferenceTerms[12] = {0.1, 0.2, -1.9, 0.0, 0.0, 0.0, 2.3, 0.1, 0.3, -0.4, 1.8, 0.7};

// Returns the energy by value. order_mode 0 takes all terms, -1 the pair terms alone and -2 the
// three-centre terms alone.
double energy_reference_terms(QmData* d, const double* xyz, const int32_t* z, int n, int order_mode = 0) {
  double e;
  qm_eval_reference_energy(&e, xyz, z, d, n, order_mode);
  return e;
}

// Checks the analytic gradient against differences of the energy, and the Hessian against
// differences of the gradient, at the fixed four-atom geometry. Only the block and the elements
// vary between callers; what labels the failures.
void check_derivatives_reference_terms(QmData* d, const int32_t* z, const std::string& what) {
  const int n = 4, dim = 12;
  std::vector<double> g(dim, 0.0), H(dim * (dim + 1) / 2, 0.0);
  qm_eval_reference_gradient(g.data(), kXyzReferenceTerms, z, d, n);
  qm_eval_reference_hessian(H.data(), kXyzReferenceTerms, z, d, n);
  const double h = 1e-4;
  double largest = 0.0;
  for (int c = 0; c < dim; ++c) {
    // Each coordinate starts from a fresh copy of the geometry, so no rounding from earlier steps
    // builds up.
    std::vector<double> x(kXyzReferenceTerms, kXyzReferenceTerms + dim), gp(dim, 0.0), gm(dim, 0.0);
    x[c] += h;
    const double ep = energy_reference_terms(d, x.data(), z, n);
    qm_eval_reference_gradient(gp.data(), x.data(), z, d, n);
    x[c] -= 2 * h;
    const double em = energy_reference_terms(d, x.data(), z, n);
    qm_eval_reference_gradient(gm.data(), x.data(), z, d, n);
    const double fd = (ep - em) / (2 * h);
    // Records the largest slope, since a model that returned zero everywhere would otherwise pass
    // every comparison.
    largest = std::max(largest, std::fabs(fd));
    // The tolerance is relative for slopes above 1 and a plain 1e-7 below that, so tiny components
    // do not ask for impossible accuracy.
    EXPECT_NEAR(g[c], fd, 1e-7 * std::max(1.0, std::fabs(fd))) << what << " c=" << c;
    for (int r = 0; r < dim; ++r) {
      const double hd = (gp[r] - gm[r]) / (2 * h);
      // H stores the lower triangle by rows, so the larger index picks the row: r = 1, c = 3 reads
      // element 3 * 4 / 2 + 1 = 7.
      const double an = r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r];
      EXPECT_NEAR(an, hd, 1e-7 * std::max(1.0, std::fabs(hd))) << what << " r=" << r << " c=" << c;
    }
  }
  EXPECT_GT(largest, 1e-4) << what;
  // Translations: the gradient sums to zero, every block row of the Hessian too.
  for (int k = 0; k < 3; ++k) {
    double s = 0.0;
    for (int a = 0; a < n; ++a) s += g[3 * a + k];
    EXPECT_NEAR(s, 0.0, 1e-12) << what;
    for (int r = 0; r < dim; ++r) {
      double t = 0.0;
      for (int a = 0; a < n; ++a) {
        const int c = 3 * a + k;
        // Adds row r over the same direction k of all atoms, which is the change of one gradient
        // component when the whole structure shifts along k.
        t += r >= c ? H[r * (r + 1) / 2 + c] : H[c * (c + 1) / 2 + r];
      }
      EXPECT_NEAR(t, 0.0, 1e-11) << what;
    }
  }
}

TEST(QmReferenceTerms, DerivativesForEveryEMode) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  for (int mode : {0, 1, 2}) {
    // The mode is written into the loaded block itself, so it stays in force until the next call
    // that sets it.
    qm_set_head_int(d, qm_head::kEMode, mode);
    check_derivatives_reference_terms(d, kZReferenceTerms, "third_set e-mode " + std::to_string(mode));
  }
  QmData* t = qm_test_load("three_centre.qmdata");
  // This set brings e-mode 3 from its file, so the mode is checked here and not set. The geometry
  // is the same, with carbon in place of oxygen.
  ASSERT_EQ(qm_head_int(t, qm_head::kEMode), 3);
  const int32_t zhc[4] = {1, 6, 6, 1};
  check_derivatives_reference_terms(t, zhc, "three_centre e-mode 3");
}

TEST(QmReferenceTerms, InvariancesAndBodyOrders) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  qm_set_head_int(d, qm_head::kEMode, 1);
  const double e0 = energy_reference_terms(d, kXyzReferenceTerms, kZReferenceTerms, 4);
  // A rotation of the whole structure leaves the energy unchanged.
  const double c = std::cos(0.7), s = std::sin(0.7), c2 = std::cos(-1.1), s2 = std::sin(-1.1);
  double turned[12];
  for (int a = 0; a < 4; ++a) {
    const double* x = kXyzReferenceTerms + 3 * a;
    // Turns by 0.7 about z first; the two lines after the y0 copy then turn the result by -1.1
    // about x, so all three coordinates mix.
    const double y0 = c * x[0] - s * x[1], y1 = s * x[0] + c * x[1], y2 = x[2];
    turned[3 * a] = y0;
    turned[3 * a + 1] = c2 * y1 - s2 * y2;
    turned[3 * a + 2] = s2 * y1 + c2 * y2;
  }
  EXPECT_NEAR(energy_reference_terms(d, turned, kZReferenceTerms, 4), e0, 1e-12 * std::fabs(e0));
  // Reordering the atoms changes nothing.
  const int32_t z2[4] = {8, 1, 1, 6};
  // Atoms 2 and 3 move to the front. The coordinates must be permuted in the same way as z2, or
  // the elements would change places.
  const double x2[12] = {kXyzReferenceTerms[6], kXyzReferenceTerms[7], kXyzReferenceTerms[8], kXyzReferenceTerms[9], kXyzReferenceTerms[10], kXyzReferenceTerms[11],
                         kXyzReferenceTerms[0], kXyzReferenceTerms[1], kXyzReferenceTerms[2], kXyzReferenceTerms[3], kXyzReferenceTerms[4], kXyzReferenceTerms[5]};
  EXPECT_NEAR(energy_reference_terms(d, x2, z2, 4), e0, 1e-12 * std::fabs(e0));
  // Body orders: one atom, pair terms alone, three-centre terms alone.
  const double one = energy_reference_terms(d, kXyzReferenceTerms + 3, kZReferenceTerms + 1, 1);
  EXPECT_NE(one, 0.0);
  // The comparison is exact, so the order of the additions matters: pair term, then first atom,
  // then second. Another order could round differently.
  EXPECT_EQ(energy_reference_terms(d, kXyzReferenceTerms, kZReferenceTerms, 2, -1) + energy_reference_terms(d, kXyzReferenceTerms, kZReferenceTerms, 1) + energy_reference_terms(d, kXyzReferenceTerms + 3, kZReferenceTerms + 1, 1),
            energy_reference_terms(d, kXyzReferenceTerms, kZReferenceTerms, 2));
  qm_set_head_int(d, qm_head::kEMode, 0);
  // In e-mode 0 the three-centre part is exactly zero, while e-mode 1 gives a value for the same
  // three atoms.
  EXPECT_EQ(energy_reference_terms(d, kXyzReferenceTerms, kZReferenceTerms, 3, -2), 0.0);
  qm_set_head_int(d, qm_head::kEMode, 1);
  EXPECT_NE(energy_reference_terms(d, kXyzReferenceTerms, kZReferenceTerms, 3, -2), 0.0);
  double e = 7.0;
  // With no atoms the energy must still be written, so e starts at 7.0 to show that it is
  // overwritten.
  qm_eval_reference_energy(&e, kXyzReferenceTerms, kZReferenceTerms, d, 0, 0);
  EXPECT_EQ(e, 0.0);
}

// Overwrites every kQmEs list with the kQmEo list of the same slot pair, then compares the
// three-centre energies of both modes.
TEST(QmReferenceTerms, EModeTwoWithEqualListsIsEModeOne) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  const int32_t slots = qm_slot_count(d);
  for (int32_t a = 0; a < slots; ++a)
    for (int32_t b = 0; b < slots; ++b) {
      QmPairFunction* eo = qm_pair_values(d, kQmEo, a, b);
      QmPairFunction* es = qm_pair_values(d, kQmEs, a, b);
      // Slot pairs without both lists are skipped, as there is nothing to copy.
      if (eo == nullptr || es == nullptr) continue;
      const int32_t n = qm_pair_size(d, kQmEo, a, b);
      // Equal lengths are required before the copy, which writes n entries into es.
      ASSERT_EQ(n, qm_pair_size(d, kQmEs, a, b));
      for (int32_t k = 0; k < n; ++k) es[k] = eo[k];
    }
  qm_set_head_int(d, qm_head::kEMode, 1);
  const double e1 = energy_reference_terms(d, kXyzReferenceTerms, kZReferenceTerms, 4, -2);
  qm_set_head_int(d, qm_head::kEMode, 2);
  const double e2 = energy_reference_terms(d, kXyzReferenceTerms, kZReferenceTerms, 4, -2);
  // Without this check, two zero energies would satisfy the comparison below.
  EXPECT_NE(e1, 0.0);
  EXPECT_NEAR(e2, e1, 1e-15 * std::max(1.0, std::fabs(e1)));
}

}  // namespace
}  // namespace kelvane
