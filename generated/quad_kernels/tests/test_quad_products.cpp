// Doubles terms of three doubles arrays through the Hamiltonian: with
// antisymmetric inputs the Fock blocks drop out; with a pair-exchange
// symmetric Rvovo, exchanging X2 and Y2 flips the sign (so X2 = Y2 adds
// zero); linearity; only canonical orbits are written; the pool rules.
#include <gtest/gtest.h>

#include <cmath>

#include "generated/quad_kernels/quad_products.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

struct Inputs {
  std::vector<double> t2, x2, y2;
};
Inputs random_inputs(int no, int nv, uint64_t seed) {
  const int64_t n = int64_t{nv} * nv * no * no;
  return {antisymmetrized(random_values(n, seed), no, nv), antisymmetrized(random_values(n, seed + 1), no, nv),
          antisymmetrized(random_values(n, seed + 2), no, nv)};
}

// The addition the kernel makes to a zero R2.
std::vector<double> added_quad_products(const MoBlockSet& b, const std::vector<double>& t2, const std::vector<double>& x2,
                          const std::vector<double>& y2, double s = 0.5) {
  std::vector<double> r(t2.size(), 0.0);
  gk_s_quad_r2_x2y2_h(r.data(), t2.data(), x2.data(), y2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(),
                      b.rvovo.data(), b.rvvvv.data(), s, b.no, b.nv);
  return r;
}

double largest_quad_products(const std::vector<double>& x) {
  double m = 0.0;
  for (double t : x) m = std::fmax(m, std::fabs(t));
  return m;
}

TEST(QuadProducts, FockBlocksDropOutAndExchangeFlipsTheSign) {
  ensure_pool();
  const int shapes[][2] = {{3, 4}, {4, 3}, {2, 5}};
  for (const auto& sz : shapes) {
    const int no = sz[0], nv = sz[1];
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const MoBlockSet b = s_blocks(make_system(Shape{no, 0, nv, 0}, 51));
    const Inputs in = random_inputs(no, nv, 61);
    const std::vector<double> r = added_quad_products(b, in.t2, in.x2, in.y2);
    const double scale = largest_quad_products(r);
    EXPECT_GT(scale, 1e-6);
    // Other Fock blocks (even non-symmetric ones) give the same numbers.
    MoBlockSet other = b;
    other.foo = random_values(int64_t{no} * no, 71);
    other.fvv = random_values(int64_t{nv} * nv, 73);
    EXPECT_LT(relative_difference(added_quad_products(other, in.t2, in.x2, in.y2), r), 1e-12);
    // The fixture's Rvovo is pair-exchange symmetric.
    std::vector<double> swapped = added_quad_products(b, in.t2, in.y2, in.x2);
    for (size_t k = 0; k < swapped.size(); ++k) swapped[k] += r[k];
    EXPECT_LT(largest_quad_products(swapped), 1e-13 * scale + 1e-15);
    EXPECT_LT(largest_quad_products(added_quad_products(b, in.t2, in.x2, in.x2)), 1e-13 * scale + 1e-15);
    // Linear in T2 and in the integral blocks.
    std::vector<double> t2x2 = in.t2;
    for (double& t : t2x2) t *= 2.0;
    std::vector<double> twice = r;
    for (double& t : twice) t *= 2.0;
    EXPECT_LT(relative_difference(added_quad_products(b, t2x2, in.x2, in.y2), twice), 1e-12);
    MoBlockSet doubled = b;
    for (auto* blk : {&doubled.roooo, &doubled.rvovo, &doubled.rvvvv})
      for (double& t : *blk) t *= 2.0;
    for (double& t : doubled.foo) t *= 2.0;
    for (double& t : doubled.fvv) t *= 2.0;
    EXPECT_LT(relative_difference(added_quad_products(doubled, in.t2, in.x2, in.y2), twice), 1e-12);
    // One array passed three times equals three equal copies.
    std::vector<double> one = in.x2, r_one(one.size(), 0.0);
    gk_s_quad_r2_x2y2_h(r_one.data(), one.data(), one.data(), one.data(), b.foo.data(), b.fvv.data(),
                        b.roooo.data(), b.rvovo.data(), b.rvvvv.data(), 0.5, no, nv);
    const std::vector<double> copy1 = one, copy2 = one;
    EXPECT_EQ(r_one, added_quad_products(b, one, copy1, copy2));
  }
}

// Canonical elements are added to and their partners overwritten; coincident
// positions keep what they held; No < 2 or Nv < 2 leaves R2 as it was while
// the scratch is taken and given back.
TEST(QuadProducts, FillAndPool) {
  ensure_pool();
  const int no = 3, nv = 4;
  const MoBlockSet b = s_blocks(make_system(Shape{no, 0, nv, 0}, 53));
  const Inputs in = random_inputs(no, nv, 81);
  const std::vector<double> zero_start = added_quad_products(b, in.t2, in.x2, in.y2, 0.7);
  std::vector<double> r = random_values(int64_t{nv} * nv * no * no, 91);
  const std::vector<double> before = r;
  gen_test::expect_pool_use([&] {
    gk_s_quad_r2_x2y2_h(r.data(), in.t2.data(), in.x2.data(), in.y2.data(), b.foo.data(), b.fvv.data(),
                        b.roooo.data(), b.rvovo.data(), b.rvvvv.data(), 0.7, no, nv);
  }, gk_s_quad_r2_x2y2_h_scratch(no, nv));
  auto at = [&](int a, int bb, int i, int j) { return a + int64_t{nv} * (bb + int64_t{nv} * (i + int64_t{no} * j)); };
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < no; ++i)
      for (int bb = 0; bb < nv; ++bb)
        for (int a = 0; a < nv; ++a) {
          const int64_t p = at(a, bb, i, j);
          if (a == bb || i == j) {
            EXPECT_EQ(r[p], before[p]);
            continue;
          }
          const int lo_v = std::min(a, bb), hi_v = std::max(a, bb), lo_o = std::min(i, j), hi_o = std::max(i, j);
          const double sign = ((a > bb) != (i > j)) ? -1.0 : 1.0;
          const int64_t c = at(lo_v, hi_v, lo_o, hi_o);
          EXPECT_NEAR(r[p], sign * (before[c] + zero_start[c]), 1e-14);
        }
  EXPECT_EQ(gk_s_quad_r2_x2y2_h_scratch(no, nv), 7 * 81 + 18 * 144 + 4 * 256 + 4 * 9 + 4 * 16);
  EXPECT_EQ(gk_s_quad_r2_x2y2_h_scratch(20, 160), int64_t{7} * 160000 + 18 * int64_t{400} * 25600 +
                                                      4 * int64_t{655360000} + 4 * 400 + 4 * 25600);
  for (const auto& c : {std::pair{1, 4}, std::pair{3, 1}}) {
    const Inputs small = random_inputs(c.first, c.second, 97);
    const MoBlockSet sb = s_blocks(make_system(Shape{c.first, 0, c.second, 0}, 59));
    std::vector<double> keep = random_values(int64_t{c.second} * c.second * c.first * c.first, 99);
    const std::vector<double> was = keep;
    gen_test::expect_pool_use([&] {
      gk_s_quad_r2_x2y2_h(keep.data(), small.t2.data(), small.x2.data(), small.y2.data(), sb.foo.data(),
                          sb.fvv.data(), sb.roooo.data(), sb.rvovo.data(), sb.rvvvv.data(), 0.5, c.first, c.second);
    }, gk_s_quad_r2_x2y2_h_scratch(c.first, c.second));
    EXPECT_EQ(keep, was);
  }
}

}  // namespace
}  // namespace kelvane::block_fixture
