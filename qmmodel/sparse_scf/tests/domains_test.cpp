// The orbital-centroid domains: the weight at the edges of the switching
// zone, the centroid identities, and every analytic derivative against
// central differences (the self-tests report differences of the order of
// the step squared).
#include "qmmodel/sparse_scf/domains.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "qmmodel/sparse_scf/domain_change.h"
#include "qmmodel/sparse_scf/tests/sparse_scf_test_support.h"

namespace kelvane {
namespace {

TEST(QmOrbitalDomains, WeightAtTheEdgesOfTheSwitchingZone) {
  struct Row {
    double d, r, h, weight;
    bool zero_gradient;
  } rows[] = {
      {4.0, 5.0, 1.0, 1.0, true},    // d = r - h: weight 1, flat
      {5.0, 5.0, 1.0, 0.0, true},    // d = r: weight 0
      {7.5, 5.0, 1.0, 0.0, true},    // beyond r
      {4.5, 5.0, 1.0, 0.5, false},   // the middle of the zone
      {0.0, 5.0, 1.0, 1.0, true},    // a centre on the atom (d = 1e-15)
      {4.99, 5.0, 0.0, 1.0, true},   // a width of zero is a hard cut
      {5.0, 5.0, 0.0, 0.0, true},
  };
  for (const Row& row : rows) {
    const double X[3] = {0.3, -0.2, 0.1}, R[3] = {0.3 + row.d, -0.2, 0.1};
    double w = -1.0, g[3], H[6];
    qm_eval_domain_weight(&w, g, H, X, R, row.r, row.h);
    EXPECT_NEAR(w, row.weight, 1e-14) << row.d << " " << row.h;
    for (double v : g) EXPECT_TRUE(std::isfinite(v));
    for (double v : H) EXPECT_TRUE(std::isfinite(v));
    const double size = std::fabs(g[0]) + std::fabs(g[1]) + std::fabs(g[2]);
    EXPECT_EQ(size == 0.0, row.zero_gradient) << row.d;
  }
  // The mask follows the weight.
  const double xyz[6] = {0.0, 0.0, 0.0, 5.0, 0.0, 0.0};
  const int32_t offsets[3] = {0, 1, 2};
  const double c[2] = {1.0, 0.0};
  double w[2], mask[2];
  QmDomainArrays a;
  a.weights = w;
  a.mask = mask;
  EXPECT_EQ(qm_compute_orbital_domains(a, c, nullptr, xyz, offsets, 5.0, 1.0, 2, 0), 0);
  EXPECT_EQ(w[0], 1.0);
  EXPECT_EQ(mask[0], 1.0);
  EXPECT_EQ(w[1], 0.0);
  EXPECT_EQ(mask[1], 0.0);
}

// Without a start centre: status 0, s = 1 (weight square 2 c), e, C and I
// zero, and (s_i y_j + s_j y_i)/2 = -(R_i - X)/P^2 - (R_j - X)/P^2.
TEST(QmOrbitalDomains, PopulationCentroidIdentities) {
  const TestChain chain(4, 2, 1.7);
  const std::vector<double> c = {0.3, -0.5, 0.2, 0.4, -0.1, 0.6, 0.25, 0.15};
  QmDomainFull full(chain.n);
  ASSERT_EQ(qm_compute_orbital_domains(full.arrays(), c.data(), nullptr, chain.xyz.data(), chain.offsets.data(), 4.0,
                                       1.5, chain.natom, 0),
            0);
  for (int32_t m = 0; m < chain.n; ++m) {
    EXPECT_DOUBLE_EQ(full.weight_square[m], 2.0 * c[m]);
    for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(full.residual_derivative[k * chain.n + m], 0.0);
    for (int32_t k = 0; k < 9; ++k) {
      EXPECT_EQ(full.centre_cross_c[k * chain.n + m], 0.0);
      EXPECT_EQ(full.centre_cross_i[k * chain.n + m], 0.0);
    }
  }
  std::vector<double> p(chain.natom, 0.0), w(chain.natom), x(3 * chain.natom), y(3 * chain.natom), s(chain.natom);
  for (int32_t a = 0; a < chain.natom; ++a)
    for (int32_t m = chain.offsets[a]; m < chain.offsets[a + 1]; ++m) p[a] += c[m] * c[m];
  double X[3], P = 0.0;
  for (double v : p) P += v;
  qm_eval_centroid_weights(X, w.data(), nullptr, nullptr, x.data(), y.data(), s.data(), chain.xyz.data(), p.data(),
                           4.0, 1.5, chain.natom);
  const std::vector<double> zero(9 * chain.natom, 0.0);
  for (int32_t i = 0; i < chain.natom; ++i)
    for (int32_t j = 0; j < chain.natom; ++j) {
      double v[3];
      qm_domain_centre_second(v, x.data(), y.data(), s.data(), zero.data(), zero.data(), zero.data(), i, j);
      for (int32_t k = 0; k < 3; ++k)
        EXPECT_NEAR(v[k], -(chain.xyz[3 * i + k] - X[k]) / (P * P) - (chain.xyz[3 * j + k] - X[k]) / (P * P), 1e-14);
    }
}

// The five self-tests, on a chain whose centre lies inside the switching
// zones of some atoms, with the population centroid and with the
// self-consistent centre.
TEST(QmOrbitalDomains, SelfTestsAgreeWithCentralDifferences) {
  sparse_scf_test_pool();
  const TestChain chain(5, 2, 1.6);
  const std::vector<double> c = {0.5, 0.3, 0.45, -0.2, 0.35, 0.25, 0.2, -0.3, 0.1, 0.2};
  std::vector<double> p(chain.natom, 0.0);
  for (int32_t a = 0; a < chain.natom; ++a)
    for (int32_t m = chain.offsets[a]; m < chain.offsets[a + 1]; ++m) p[a] += c[m] * c[m];
  const double r = 4.2, h = 2.0;
  double X[3] = {2.0, 0.3, 0.2};
  std::vector<double> w(chain.natom), g(3 * chain.natom), x(3 * chain.natom);
  ASSERT_EQ(qm_find_domain_centre_first(w.data(), g.data(), x.data(), X, chain.xyz.data(), p.data(), r, h, chain.natom),
            0);
  int32_t switching = 0;
  for (double v : w) switching += v > 0.0 && v < 1.0 ? 1 : 0;
  ASSERT_GE(switching, 1);
  double largest[6] = {};
  const std::string out = sparse_scf_capture([&] {
    largest[0] = qm_test_orbital_domains(c.data(), nullptr, chain.xyz.data(), chain.offsets.data(), r, h, chain.natom);
    largest[1] = qm_test_orbital_domains(c.data(), X, chain.xyz.data(), chain.offsets.data(), r, h, chain.natom);
    largest[2] = qm_test_domain_residual(X, chain.xyz.data(), p.data(), r, h, chain.natom);
    largest[3] = qm_test_centre_weights_first(X, chain.xyz.data(), p.data(), r, h, chain.natom);
    largest[4] = qm_test_domain_centre(X, chain.xyz.data(), p.data(), r, h, chain.natom);
    largest[5] = qm_test_centre_weight_second(X, chain.xyz.data(), p.data(), r, h, chain.natom);
  });
  EXPECT_TRUE(sparse_scf_finite_text(out));
  EXPECT_NE(out.find("oc:  1:"), std::string::npos);
  EXPECT_NE(out.find("xccmax="), std::string::npos);
  const double limits[6] = {1e-6, 1e-6, 1e-6, 1e-6, 1e-5, 1e-6};
  for (int32_t t = 0; t < 6; ++t) EXPECT_LT(largest[t], limits[t]) << t << " " << largest[t];
  for (int32_t t = 0; t < 6; ++t) EXPECT_GT(largest[t], 0.0) << t;  // the checks do look at something
}

// With the print flag the search restarts on the most populated atom; a
// centre that is already self-consistent converges in the first step.
TEST(QmOrbitalDomains, SearchFromTheMostPopulatedAtom) {
  sparse_scf_test_pool();
  const double xyz[3] = {1.0, 2.0, 3.0};
  const int32_t offsets[2] = {0, 2};
  const double c[2] = {0.6, 0.8};
  double centre[3] = {9.0, 9.0, 9.0}, w[2];
  QmDomainArrays a;
  a.weights = w;
  int32_t status = -2;
  const std::string out =
      sparse_scf_capture([&] { status = qm_compute_orbital_domains(a, c, centre, xyz, offsets, 5.0, 1.0, 1, 1); });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, "it= 0: f=0.0e+00\n");
  EXPECT_EQ(centre[0], 1.0);
  EXPECT_EQ(centre[2], 3.0);
  EXPECT_EQ(w[0], 1.0);
}

}  // namespace
}  // namespace kelvane
