// The factorised-triples functional of the spin-orbital MP4 triples study:
// its analytic gradient (the projection of the Fock-operated factorised
// triples plus the numerator) against central differences over the
// antisymmetric pairs of the intermediates, and the explicit-triples
// operator against the factorised Fock product.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "generated/drivers/mp4t.h"
#include "generated/mp4_triples/mp4_triples.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/test_generated_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

constexpr int kNoMp4t = 3, kNvMp4t = 4;
constexpr int64_t kN1 = int64_t{kNvMp4t} * kNoMp4t * kNoMp4t * kNoMp4t, kN2 = int64_t{kNvMp4t} * kNvMp4t * kNvMp4t * kNoMp4t;

struct Inputs {
  std::vector<double> foo, fvv, t2, w, avooo, avvvo;
};

// Random symmetric Fock blocks, antisymmetric T2, a triples numerator W
// built from antisymmetric integral-like blocks, and intermediates with the
// antisymmetry of their parts.
Inputs make_inputs(unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int o = kNoMp4t, v = kNvMp4t;
  Inputs in{std::vector<double>(o * o), std::vector<double>(v * v), std::vector<double>(v * v * o * o),
            std::vector<double>(int64_t{v} * v * v * o * o * o),
            std::vector<double>(kN1), std::vector<double>(kN2)};
  for (int r = 0; r < o; ++r) {
    in.foo[r * (o + 1)] = -1.0 - 0.3 * r;
    for (int c = 0; c < r; ++c) in.foo[r + o * c] = in.foo[c + o * r] = 0.1 * u(gen);
  }
  for (int r = 0; r < v; ++r) {
    in.fvv[r * (v + 1)] = 0.8 + 0.3 * r;
    for (int c = 0; c < r; ++c) in.fvv[r + v * c] = in.fvv[c + v * r] = 0.1 * u(gen);
  }
  for (int j = 0; j < o; ++j)
    for (int i = 0; i < j; ++i)
      for (int b = 0; b < v; ++b)
        for (int a = 0; a < b; ++a) {
          const double x = 0.2 * u(gen);
          auto at = [&](int p, int q, int r, int s) -> double& { return in.t2[p + v * (q + v * (r + o * s))]; };
          at(a, b, i, j) = at(b, a, j, i) = x;
          at(b, a, i, j) = at(a, b, j, i) = -x;
        }
  // vooo antisymmetric in its last two occupied indices, vvvo in its first
  // two virtual ones.
  std::vector<double> rvooo(kN1), rvvvo(kN2);
  auto fill_pairs = [&](std::vector<double>& x, int n0, int n1, int n2, int n3, bool last_two) {
    for (int s = 0; s < n3; ++s)
      for (int r = 0; r < n2; ++r)
        for (int q = 0; q < n1; ++q)
          for (int p = 0; p < n0; ++p) {
            const int64_t k = p + n0 * (q + int64_t{n1} * (r + int64_t{n2} * s));
            const int64_t partner = last_two ? p + n0 * (q + int64_t{n1} * (s + int64_t{n2} * r))
                                             : q + n0 * (p + int64_t{n1} * (r + int64_t{n2} * s));
            if (k < partner) {
              x[k] = 0.3 * u(gen);
              x[partner] = -x[k];
            } else if (k == partner) {
              x[k] = 0.0;
            }
          }
  };
  fill_pairs(rvooo, v, o, o, o, true);
  fill_pairs(rvvvo, v, v, v, o, false);
  fill_pairs(in.avooo, v, o, o, o, true);
  fill_pairs(in.avvvo, v, v, v, o, false);
  const std::vector<double> zero(v * o, 0.0);
  gk_s_trip_r3_t2(in.w.data(), in.t2.data(), zero.data(), rvooo.data(), rvvvo.data(), o, v);
  return in;
}

// The four printed blocks (analytic vooo, vvvo, numerical vooo, vvvo).
std::vector<std::vector<double>> blocks_mp4t(const std::string& out) {
  std::vector<std::vector<double>> found;
  for (size_t at = out.find(":\n"); at != std::string::npos; at = out.find(":\n", at + 1)) {
    const size_t end = out.find(':', at + 2);
    std::istringstream s(out.substr(at + 2, end == std::string::npos ? std::string::npos : end - at - 2));
    std::vector<double> values;
    for (double x; s >> x;) values.push_back(x);
    found.push_back(values);
  }
  return found;
}

TEST(Mp4TriplesFunctional, GradientAgreesWithCentralDifferences) {
  basis_test::ensure_runtime();
  Inputs in = make_inputs(29);
  const std::vector<double> avooo = in.avooo, avvvo = in.avvvo;
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = printed([&] {
    gen_s_mp4t_gradient_check(in.foo.data(), in.fvv.data(), in.w.data(), in.t2.data(), in.avooo.data(),
                              in.avvvo.data(), kNoMp4t, kNvMp4t);
  });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  // Restored after every difference, to rounding.
  for (int64_t k = 0; k < kN1; ++k) ASSERT_NEAR(in.avooo[k], avooo[k], 1e-15);
  for (int64_t k = 0; k < kN2; ++k) ASSERT_NEAR(in.avvvo[k], avvvo[k], 1e-15);
  const auto b = blocks_mp4t(out);
  ASSERT_EQ(b.size(), 4u) << out;
  ASSERT_EQ(b[0].size(), static_cast<size_t>(kN1));
  ASSERT_EQ(b[1].size(), static_cast<size_t>(kN2));
  ASSERT_EQ(b[2].size(), b[0].size());
  ASSERT_EQ(b[3].size(), b[1].size());
  double largest = 0;
  for (int k = 0; k < 2; ++k)
    for (size_t e = 0; e < b[k].size(); ++e) {
      EXPECT_NEAR(b[k + 2][e], b[k][e], 1e-6) << "block " << k << " element " << e;
      largest = std::fmax(largest, std::fabs(b[k][e]));
    }
  EXPECT_GT(largest, 1e-2);  // the comparison is not between zeros
}

TEST(Mp4TriplesFunctional, ExplicitOperatorMatchesTheFactorisedFockProduct) {
  basis_test::ensure_runtime();
  const Inputs in = make_inputs(31);
  std::vector<double> explicit_vooo(kN1), explicit_vvvo(kN2), vooo(kN1, 0.0), vvvo(kN2, 0.0);
  gen_s_mp4t_operator(explicit_vooo.data(), explicit_vvvo.data(), in.foo.data(), in.fvv.data(), in.t2.data(),
                      in.avooo.data(), in.avvvo.data(), kNoMp4t, kNvMp4t);
  gk_s_mp4_fock_apply(vooo.data(), vvvo.data(), in.avooo.data(), in.avvvo.data(), in.t2.data(), in.foo.data(),
                      in.fvv.data(), kNoMp4t, kNvMp4t);
  // The same operator with and without triples arrays.
  double scale = 0;
  for (int64_t k = 0; k < kN1; ++k) {
    EXPECT_NEAR(explicit_vooo[k], vooo[k], 1e-12);
    scale = std::fmax(scale, std::fabs(vooo[k]));
  }
  for (int64_t k = 0; k < kN2; ++k) EXPECT_NEAR(explicit_vvvo[k], vvvo[k], 1e-12);
  EXPECT_GT(scale, 1e-2);
}

}  // namespace
}  // namespace kelvane
