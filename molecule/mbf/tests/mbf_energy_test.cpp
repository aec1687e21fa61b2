// Orbital-energy sums in MBF spaces and the second-order estimates.
#include <gtest/gtest.h>

#include "molecule/mbf/tests/mbf_test_support.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "molecule/mbf/dense.h"
#include "molecule/mbf/energy.h"

namespace kelvane {
namespace {

double noise(int64_t k, double salt) { return mbf_noise(k, salt); }

// A positive definite overlap and a symmetric Fock matrix over n functions
// (packed), and the ascending generalised eigenvalues of the pair.
struct Pencil {
  int32_t n;
  std::vector<double> s, h, eps;
  explicit Pencil(int32_t size, double salt) : n(size), s(size * (size + 1) / 2), h(s.size()) {
    for (int32_t i = 0, k = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j, ++k) {
        s[k] = i == j ? 1.0 : 0.2 * noise(k, salt);
        h[k] = i == j ? -1.0 + 0.3 * i : 0.1 * noise(k, salt + 1.0);
      }
    const MbfMatrix x = mbf_power(mbf_unpack(s.data(), n), n, -0.5);
    const MbfMatrix hp = mbf_multiply(mbf_multiply(x, mbf_unpack(h.data(), n), n, n, n), x, n, n, n);
    MbfMatrix v;
    mbf_eigen(hp, &v, &eps, n);
  }
};

TEST(MbfEnergy, SpanningSetReproducesTheReference) {
  const Pencil p(7, 0.3);
  std::vector<double> occ(7, 0.0), d(28), sd(49);
  occ[0] = occ[1] = occ[2] = 1.0;
  double energy = p.eps[0] + p.eps[1] + p.eps[2];
  testing::internal::CaptureStdout();
  mbf_subspace_energy(&energy, d.data(), sd.data(), p.h.data(), p.s.data(), occ.data(), 7, 0, 3, 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(energy, 0.0, 1e-12);
  EXPECT_NE(out.find(" E2= 0.0000000000\n"), std::string::npos) << out;
  // tr(S D) counts the electrons.
  double trace = 0.0;
  for (int i = 0; i < 7; ++i) trace += sd[i * 7 + i];
  EXPECT_NEAR(trace, 3.0, 1e-12);
  // Frozen functions restrict the variation: E - reference >= 0 before
  // the second-order coupling, which can only lower it (E2 <= 0 with the
  // frozen levels below the empty ones).
  energy = p.eps[0] + p.eps[1] + p.eps[2];
  testing::internal::CaptureStdout();
  mbf_subspace_energy(&energy, d.data(), sd.data(), p.h.data(), p.s.data(), occ.data(), 7, 2, 3, 1);
  const std::string frozen = testing::internal::GetCapturedStdout();
  EXPECT_NE(frozen.find("Hvc:"), std::string::npos);
  double first = 0.0, e2 = 0.0, last = 0.0;
  ASSERT_EQ(std::sscanf(frozen.c_str(), " E =%lf", &first), 1);
  ASSERT_EQ(std::sscanf(frozen.c_str() + frozen.find(" E2="), " E2=%lf E =%lf", &e2, &last), 2);
  EXPECT_GT(first, -1e-12);
  EXPECT_LE(e2, 0.0);
  EXPECT_NEAR(last, first + e2, 1e-9);
  EXPECT_NEAR(energy, first + e2, 1e-9);
}

// One orbital set with na = nb equals two spins with identical data; the
// estimate with core and open merged has no core couplings; with c = v = 0
// the energy is the sum of occupied generalised eigenvalues.
TEST(MbfEnergy, SecondOrderTermsSharedAndSplit) {
  const Pencil p(8, 1.7);
  std::vector<double> occ(8, 0.0);
  occ[0] = occ[1] = occ[2] = 1.0;
  double shared = 0.0, alpha = 0.0;
  testing::internal::CaptureStdout();
  mbf_second_order_terms_shared(&shared, p.h.data(), p.s.data(), occ.data(), 1, 3, 4, 3, 3);
  mbf_second_order_terms(&alpha, p.h.data(), p.s.data(), occ.data(), 1, 3, 4, 3);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(shared, 2.0 * alpha, 1e-12);
  double merged = 0.0;
  testing::internal::CaptureStdout();
  mbf_second_order_terms(&merged, p.h.data(), p.s.data(), occ.data(), 0, 4, 4, 3);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" E2oc =  0.0000000000\n E2vc =  0.0000000000\n"), std::string::npos) << out;
  double plain = 0.0;
  testing::internal::CaptureStdout();
  mbf_second_order_terms(&plain, p.h.data(), p.s.data(), occ.data(), 0, 8, 0, 3);
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR(plain, p.eps[0] + p.eps[1] + p.eps[2], 1e-12);
}

}  // namespace
}  // namespace kelvane
