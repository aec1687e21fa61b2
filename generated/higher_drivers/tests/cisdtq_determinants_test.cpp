// CISDTQ of a closed shell by determinants (the default arithmetic's
// route): the spin-orbital ladder's root and printed norms, the oracle's
// singlet root; blocks of other references are refused and keep the ladder.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "correlation/ci/dci_truncated.h"
#include "generated/higher_drivers/cisdtq.h"
#include "generated/higher_drivers/spin_orbital_ladder.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "runtime/build_options.h"

namespace kelvane::higher_test {
namespace {

class CisdtqDeterminants : public StoreTest {};

const double* const* block_pointers(MoBlockSet& b, const double* p[9]) {
  for (int k = 0; k < 9; ++k) p[k] = blocks_of(b, k)->data();
  return p;
}

// The block norms T0..T4 of the state line.
Vec state_norms(const std::string& out) {
  Vec t;
  for (int r = 0; r <= 4; ++r) t.push_back(last_value(out, "T" + std::to_string(r) + "="));
  return t;
}

TEST_F(CisdtqDeterminants, ClosedShellGroundStateIsTheLaddersRoot) {
  fresh_store(256);
  // Three occupied and three virtual orbitals of each spin: quadruples cut
  // into the space (full CI reaches sextuples).
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({3, 3, 3, 3}, 83, true), 0.4);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const double want = singlet_roots(sys, 4)[0];

  static const GenLadderStyle kStyle = {"CISDTQ", 4, 1, 1e-6, true, true, true, ","};
  double ladder = NAN;
  const std::string lo =
      testing_support::printed([&] { gen_s_ci_ladder(kStyle, kBlockNames, &ladder, b.no, b.nv, 1, 0); });
  EXPECT_NEAR(ladder, want, 1e-10);

  double e = NAN;
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = testing_support::printed([&] { gen_s_cisdtq(kBlockNames, &e, b.no, b.nv, 1, 0); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  EXPECT_FALSE(rec_exists("ci_TN") || rec_exists("ci_GN"));
  EXPECT_NE(out.find(" CISDTQ: N1=36 N2=1296 N3=46656 N4=1679616\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("warning"), std::string::npos) << out;
  const bool determinants = out.find(" closed-shell reference:") != std::string::npos;
  EXPECT_EQ(determinants, !rt_reference_kernels()) << out;
  EXPECT_NEAR(e, ladder, 1e-10);
  EXPECT_NEAR(e, want, 1e-10);
  ASSERT_EQ(state_energies(out).size(), 1u) << out;
  EXPECT_NEAR(state_energies(out)[0], e, 1e-8);
  // The norms of the converged root; the ladder's vector carries its
  // residual threshold of 1e-6.
  const oracle::SparseState g = oracle_ground_state(sys, [](int level) { return level <= 4; });
  Vec level(5, 0.0);
  double all = 0.0;
  for (const auto& [det, x] : g) level[oracle::excitation_level(det, sys.no)] += x * x, all += x * x;
  const Vec t = state_norms(out), tl = state_norms(lo);
  for (int r = 0; r <= 4; ++r) {
    if (determinants) {
      EXPECT_NEAR(t[r], std::sqrt(level[r] / all), 2e-8) << "T" << r;
    }
    EXPECT_NEAR(t[r], tl[r], 1e-6) << "T" << r;
  }

  // CI12345 adds an uncoupled quintuples block: CISDTQ's root, T5 zero (the
  // ladder's vectors of 62 million doubles are past this test's pool).
  if (determinants) {
    double e5 = NAN;
    const std::string o5 = testing_support::printed([&] { gen_s_ci12345(kBlockNames, &e5, b.no, b.nv, 1, 0); });
    EXPECT_EQ(e5, e);
    EXPECT_NE(o5.find(" CI12345: N=62193781\n"), std::string::npos) << o5;
    EXPECT_NE(o5.find(",T5=0.00000000\n"), std::string::npos) << o5;
  }

  // The route itself in either arithmetic.
  MoBlockSet m = b;
  const double* p[9];
  const int32_t n = (b.no + b.nv) / 2, l = n * (n + 1) / 2;
  Vec h(l), v(int64_t{l} * (l + 1) / 2);
  ASSERT_TRUE(dci_spatial_from_spin_orbital_blocks(block_pointers(m, p), b.no, b.nv, h.data(), v.data(), 1e-10));
  const DciTruncatedSpace space = dci_truncated_space(b.no / 2, n, 4);
  Vec work(dci_truncated_work_doubles(space));
  const DciTruncatedResult r = dci_truncated_ground_state(space, h.data(), v.data(), 1e-9, 200, work.data());
  EXPECT_TRUE(r.converged);
  EXPECT_NEAR(r.energy - r.reference, want, 1e-10);
}

// Different alpha and beta orbitals, an odd count, or one beta integral
// that is not its alpha twin: not a closed shell.
TEST_F(CisdtqDeterminants, OtherReferencesAreRefused) {
  struct Case {
    bf::Shape shape;
    bool closed;
    bool spoil;
  };
  const Case cases[] = {{{2, 2, 2, 2}, false, false}, {{2, 1, 2, 3}, false, false}, {{2, 2, 2, 2}, true, true}};
  for (const Case& c : cases) {
    MoBlockSet b = bf::s_blocks(bf::make_system(c.shape, 85, c.closed));
    // The last element of Rvovo couples the last beta virtual and occupied orbitals.
    if (c.spoil) b.rvovo.back() += 1e-6;
    const double* p[9];
    const int32_t n = (b.no + b.nv + 1) / 2, l = n * (n + 1) / 2;
    Vec h(l), v(int64_t{l} * (l + 1) / 2);
    EXPECT_FALSE(dci_spatial_from_spin_orbital_blocks(block_pointers(b, p), b.no, b.nv, h.data(), v.data(), 1e-10))
        << c.shape.noa << c.shape.nob << c.shape.nva << c.shape.nvb;
  }
  // The driver keeps the ladder for them, and the oracle's root.
  const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system({2, 2, 2, 2}, 85), 0.4);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  double e = NAN;
  const std::string out = testing_support::printed([&] { gen_s_cisdtq(kBlockNames, &e, b.no, b.nv, 1, 0); });
  EXPECT_EQ(out.find(" closed-shell reference:"), std::string::npos) << out;
  EXPECT_NE(out.find(" L="), std::string::npos) << out;
  EXPECT_NEAR(e, oracle_roots(sys, 4)[0], 1e-8);
}

}  // namespace
}  // namespace kelvane::higher_test
