// Responses of the fitted exchange-correlation potential: the kernel
// response as the derivative of the potential vectors, the second-order
// response as that of the kernel response, sets and spins, and the kernel
// matrix row by row against responses to unit vectors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "grid/tests/xc_fitted_test_support.h"

namespace kelvane {
namespace {

using namespace fitted_test;

// Grid and weights are built once from the atomic density, so the differences below vary only the
// fit coefficients and see no change of the quadrature.
class FittedResponse : public WaterDensities {
 protected:
  void SetUp() override {
    WaterDensities::SetUp();
    // The perturbations are as large as densities (about 0.6 on the first s function of atom 0),
    // so the step e alone keeps the displacement small.
    da = density_vector(sys.fit, 21, 0.05);
    db = density_vector(sys.fit, 22, 0.05);
    grid = make_grid(sys.mol, 8, 110, 50, 0);
    weights = point_weights(sys, grid, atomic);
  }
  // Outputs of a response driver (order 2 or 3) for G sets of P.
  std::pair<std::vector<double>, std::vector<double>> respond(int order, const std::vector<double>& ga,
                                                              const std::vector<double>& gb,
                                                              const std::vector<double>& pa,
                                                              const std::vector<double>& pb, int32_t G,
                                                              int32_t P, int32_t closed,
                                                              const FunctionalDescriptor& f) {
    // The outputs start at 7.0, not zero: a driver that added to its buffers instead of
    // overwriting them would fail the comparisons. The vector of ground set g and perturbation p
    // starts at (g * P + p) * nfit.
    std::vector<double> oa(G * P * sys.nfit, 7.0), ob(G * P * sys.nfit, 7.0);
    auto* driver = order == 2 ? grid_xc_kernel_response_fitted : grid_xc_third_order_response_fitted;
    driver(sys.mol, sys.fit, grid, weights.data(), ga.data(), gb.data(), pa.data(), pb.data(), oa.data(), ob.data(),
           &f, G, P, closed, 1);
    return {oa, ob};
  }
  // Returns c + e d; with a zero c it serves as a scaled copy of d.
  static std::vector<double> along(const std::vector<double>& c, const std::vector<double>& d, double e) {
    std::vector<double> r = c;
    for (size_t k = 0; k < r.size(); ++k) r[k] += e * d[k];
    return r;
  }
  std::vector<double> da, db, weights;
  Grid* grid = nullptr;
};

TEST_F(FittedResponse, KernelResponseIsTheDerivativeOfThePotential) {
  const double e = 1e-6;
  for (const char* name : {"S", "PBE", "BLYP"}) {
    const FunctionalDescriptor f = descriptor(name);
    for (int32_t closed : {1, 0}) {
      // In the closed-shell case both spins take the alpha density and the same perturbation, so
      // the difference moves the two spins together, as the closed-shell response assumes.
      const std::vector<double>& gb = closed ? alpha : beta;
      const std::vector<double>& pb = closed ? da : db;
      const auto r = respond(2, alpha, gb, da, pb, 1, 1, closed, f);
      const EnergyPotential plus = energy_potential(sys, grid, weights, along(alpha, da, e), along(gb, pb, e), f, 1, closed);
      const EnergyPotential minus = energy_potential(sys, grid, weights, along(alpha, da, -e), along(gb, pb, -e), f, 1, closed);
      for (int64_t k = 0; k < sys.nfit; ++k) {
        // The step error of a central difference falls as e squared, while rounding grows as 1/e;
        // the tolerance of 2e-6 leaves room for both and becomes relative once the derivative
        // exceeds 1.
        const double fa = (plus.Va[k] - minus.Va[k]) / (2 * e), fb = (plus.Vb[k] - minus.Vb[k]) / (2 * e);
        EXPECT_NEAR(r.first[k], fa, 2e-6 * std::max(1.0, std::fabs(fa))) << name << closed << " " << k;
        EXPECT_NEAR(r.second[k], fb, 2e-6 * std::max(1.0, std::fabs(fb))) << name << closed << " " << k;
      }
      // Second order: the derivative of the kernel response along the same
      // perturbation.
      const auto r3 = respond(3, alpha, gb, da, pb, 1, 1, closed, f);
      // Only the ground density moves here; the perturbation handed to the kernel stays da, pb.
      // The result is the full second derivative along that direction, so the second-order driver
      // must not carry a factor of one half.
      const auto up = respond(2, along(alpha, da, e), along(gb, pb, e), da, pb, 1, 1, closed, f);
      const auto down = respond(2, along(alpha, da, -e), along(gb, pb, -e), da, pb, 1, 1, closed, f);
      for (int64_t k = 0; k < sys.nfit; ++k) {
        const double fa = (up.first[k] - down.first[k]) / (2 * e), fb = (up.second[k] - down.second[k]) / (2 * e);
        EXPECT_NEAR(r3.first[k], fa, 1e-5 * std::max(1.0, std::fabs(fa))) << name << closed << " " << k;
        EXPECT_NEAR(r3.second[k], fb, 1e-5 * std::max(1.0, std::fabs(fb))) << name << closed << " " << k;
      }
    }
  }
}

TEST_F(FittedResponse, SetsPerturbationsAndSpins) {
  const FunctionalDescriptor f = descriptor("PBE");
  // Two ground sets with two perturbations each: the second perturbation of
  // each set is twice the first, and the second set swaps the spins.
  std::vector<double> ga = alpha, gb = beta, pa, pb;
  // Set 1 is set 0 with the spins exchanged, which lets its beta results be checked against the
  // alpha results of set 0.
  ga.insert(ga.end(), beta.begin(), beta.end());
  gb.insert(gb.end(), alpha.begin(), alpha.end());
  const std::vector<double> da2 = along(std::vector<double>(sys.nfit, 0.0), da, 2.0);
  const std::vector<double> db2 = along(std::vector<double>(sys.nfit, 0.0), db, 2.0);
  // Perturbations run fastest within a ground set: da, 2 da for set 0, then db, 2 db for set 1.
  // The beta list below has the same order with the spins exchanged.
  for (const std::vector<double>* v : std::initializer_list<const std::vector<double>*>{&da, &da2, &db, &db2}) pa.insert(pa.end(), v->begin(), v->end());
  for (const std::vector<double>* v : std::initializer_list<const std::vector<double>*>{&db, &db2, &da, &da2}) pb.insert(pb.end(), v->begin(), v->end());
  for (int order : {2, 3}) {
    const auto all = respond(order, ga, gb, pa, pb, 2, 2, 0, f);
    const auto one = respond(order, alpha, beta, da, db, 1, 1, 0, f);
    const auto swapped = respond(order, beta, alpha, db, da, 1, 1, 0, f);
    const int64_t n = sys.nfit;
    // The kernel response is linear in the perturbation and the second-order one quadratic, so
    // doubling the perturbation gives a factor of 2 or 2 * 2 = 4.
    const double scale = order == 2 ? 2.0 : 4.0;
    for (int64_t k = 0; k < n; ++k) {
      // Exact equality: the result of a set may not depend on how many sets and perturbations
      // share the call.
      EXPECT_EQ(all.first[k], one.first[k]);
      EXPECT_NEAR(all.first[n + k], scale * one.first[k], 1e-12 * std::fabs(one.first[k]) + 1e-15);
      // With two perturbations per set, offset 2n is set 1, perturbation 0.
      EXPECT_EQ(all.second[2 * n + k], swapped.second[k]);
      // Exchanging the spins of ground density and perturbation exchanges the outputs, so this
      // beta response is the alpha response of the unswapped call. The spins take different places
      // in the arithmetic, hence a tolerance instead of equality.
      EXPECT_NEAR(all.second[2 * n + k], one.first[k], 1e-12 * std::fabs(one.first[k]) + 1e-14);
    }
    // Closed shell equals open shell with equal spins; a zero perturbation
    // gives zeros.
    const auto closed = respond(order, alpha, alpha, da, da, 1, 1, 1, f);
    const auto open = respond(order, alpha, alpha, da, da, 1, 1, 0, f);
    EXPECT_LT(max_abs_difference(closed.first, open.first), 1e-12 * max_abs(open.first));
    // The closed-shell driver has to fill the beta output as well, with the very same numbers.
    EXPECT_EQ(closed.first, closed.second);
    const std::vector<double> zero(n, 0.0);
    // The zeros must be exact, which also shows that the initial 7.0 is cleared when there is
    // nothing to add.
    EXPECT_EQ(max_abs(respond(order, alpha, beta, zero, zero, 1, 1, 0, f).first), 0.0);
  }
}

TEST_F(FittedResponse, KernelMatrixRowsAreResponsesToUnitVectors) {
  const int64_t n = sys.nfit;
  for (const char* name : {"S", "PBE"}) {
    const FunctionalDescriptor f = descriptor(name);
    struct Case {
      int32_t block, closed;
    };
    for (const Case c : {Case{0, 1}, Case{-1, 0}, Case{1, 0}, Case{0, 0}}) {
      // Only the open-shell alpha-beta block is unsymmetric and stored in full; the others are
      // packed lower triangles. For n = 4 that is 16 elements against 10.
      const bool square = !c.closed && c.block == 0;
      std::vector<double> M(square ? n * n : n * (n + 1) / 2, 5.0);
      grid_xc_kernel_matrix_fitted(sys.mol, sys.fit, grid, alpha.data(), (c.closed ? alpha : beta).data(),
                                   atomic.data(), M.data(), &f, c.block, c.closed);
      const std::vector<double> zero(n, 0.0);
      // The rows sampled include both ends; index 9 requires at least ten fitting functions.
      for (int64_t j : {int64_t{0}, int64_t{3}, int64_t{9}, n - 1}) {
        std::vector<double> unit(n, 0.0);
        unit[j] = 1.0;
        // The row index j belongs to the perturbed spin: beta for blocks 0 and 1, alpha for block
        // -1 and for closed shells.
        const bool on_beta = !c.closed && c.block >= 0;
        const auto r = respond(2, alpha, c.closed ? alpha : beta, on_beta ? zero : unit, on_beta ? unit : zero, 1, 1,
                               c.closed, f);
        // The column index i belongs to the responding spin, so only block 1 reads the beta
        // output. For block 0 the alpha response to a beta unit vector gives M with beta rows and
        // alpha columns, and reading it transposed would fail.
        const std::vector<double>& u = !c.closed && c.block == 1 ? r.second : r.first;
        // Errors are measured against the largest element of the response, since elements that are
        // small through cancellation cannot keep a relative accuracy of 1e-12.
        const double scale = max_abs(u);
        for (int64_t i = 0; i < (square ? n : j + 1); ++i) {
          // In the packed triangle row j starts at j (j + 1) / 2 and ends on the diagonal: row 3
          // occupies elements 6 to 9, which is why i stops at j.
          const double m = square ? M[j * n + i] : M[j * (j + 1) / 2 + i];
          EXPECT_NEAR(m, u[i], 1e-12 * scale) << name << " block " << c.block << " closed " << c.closed << " (" << j
                                              << ", " << i << ")";
        }
      }
    }
  }
  FunctionalDescriptor f = descriptor("S");
  std::vector<double> M(n * n);
  // A spin block outside -1, 0 and 1 must end in a fatal message that names the value received and
  // the ones allowed.
  const std::string out = testing_support::fatal_output([&] {
    grid_xc_kernel_matrix_fitted(sys.mol, sys.fit, grid, alpha.data(), beta.data(), atomic.data(), M.data(), &f, 2, 0);
  });
  EXPECT_NE(out.find("spin block 2 is not one of -1 (alpha-alpha), 0 (alpha-beta) or 1 (beta-beta)"),
            std::string::npos)
      << out;
}

}  // namespace
}  // namespace kelvane
