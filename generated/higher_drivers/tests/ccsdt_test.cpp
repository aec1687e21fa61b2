// CCSDT in spin orbitals: with three occupied spin orbitals nothing lies
// beyond triples, so both forms give the lowest full-CI root; the two forms
// agree in general, and a pool too small stops with both sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/drivers/drivers_s_ccsd.h"
#include "generated/higher_drivers/ccsdt.h"
#include "generated/higher_drivers/frame.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/term_kernels/gathered_product.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "runtime/build_options.h"

namespace kelvane::higher_test {
namespace {

using DriverCcsdt = void (*)(const char* const*, double*, int32_t, int32_t, int32_t, int32_t);

// noa, nva: the spin split handed to the driver (-1: not known).
double run(DriverCcsdt driver, const MoBlockSet& b, std::string* out = nullptr, int32_t noa = -1,
           int32_t nva = -1) {
  write_blocks(b);
  double e = NAN;
  const std::string printed =
      testing_support::printed([&] { driver(kBlockNames, &e, b.no, b.nv, noa, nva); });
  if (out) *out = printed;
  return e;
}

class Ccsdt : public StoreTest {};

TEST_F(Ccsdt, ThreeOccupiedGiveTheLowestFullCiRoot) {
  struct Case {
    bf::Shape shape;
    uint64_t seed;
  };
  const Case cases[] = {{{3, 0, 3, 0}, 101}, {{2, 1, 2, 2}, 102}};
  for (const Case& c : cases) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = scaled_system(bf::make_system(c.shape, c.seed), 0.4);
    const double want = oracle_roots(sys, 3)[0];
    const MoBlockSet b = bf::s_blocks(sys);
    for (DriverCcsdt driver : {gen_s_ccsdt, gen_s_ccsdt_n9}) {
      std::string out;
      const int64_t free_before = gen_test::pool_query('m');
      EXPECT_NEAR(run(driver, b, &out), want, 1e-8);
      EXPECT_EQ(gen_test::pool_query('m'), free_before);
      EXPECT_EQ(out.find("warning"), std::string::npos) << out;
    }
  }
}

// Four occupied: the two forms of the same equations agree.
TEST_F(Ccsdt, FactorisedAndQuadruplesFormsAgree) {
  const MoBlockSet b = bf::s_blocks(scaled_system(bf::make_system({2, 2, 2, 2}, 111), 0.4));
  const double e = run(gen_s_ccsdt, b), e9 = run(gen_s_ccsdt_n9, b);
  EXPECT_NEAR(e, e9, 1e-9);
  EXPECT_LT(e, 0.0);
}

// The singles and doubles stage with the triples at zero solves CCSD: the
// residual through the triples coefficient of exp(T) and its projections
// (the reference form) equals the CCSD residual of the products of the
// singles with the doubles (the form of the default arithmetic), at random
// amplitudes.
TEST_F(Ccsdt, SinglesAndDoublesStageIsTheCcsdResidual) {
  const MoBlockSet b = bf::s_blocks(bf::make_system({2, 2, 3, 2}, 131));
  const int32_t o = b.no, v = b.nv;
  const int64_t n1 = int64_t{o} * v, n2 = n1 * n1, n3 = n2 * n1;
  Vec T1(n1), T2(n2, 0.0);
  uint64_t seed = 17;
  auto draw = [&] { return static_cast<double>((seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 11) / 9007199254740992.0 - 0.5; };
  for (double& x : T1) x = 0.2 * draw();
  Vec packed(gen_s_distinct_count(2, o, v));
  for (double& x : packed) x = 0.2 * draw();
  gen_s_scatter_distinct(2, packed.data(), T2.data(), o, v);

  // The reference form: C1 = T1, C2 = T2 + T1^2/2, C3 = T1 T2 + T1^3/6.
  Vec C2 = T2, X2(n2, 0.0), C3(n3, 0.0), R1 = b.fvo, R2 = b.rvvoo;
  gk_s_cc_tau_t1t1(C2.data(), T1.data(), T1.data(), 0.5, o, v);
  gk_s_cc_tau_t1t1(X2.data(), T1.data(), T1.data(), 1.0, o, v);
  gk_s_trip_x3_t1t2(C3.data(), T1.data(), T2.data(), 1.0, o, v);
  gk_s_trip_x3_t1t2(C3.data(), T1.data(), X2.data(), 1.0 / 6, o, v);
  double e = 0.0;
  for (int64_t k = 0; k < n1; ++k) e += b.fvo[k] * T1[k];
  for (int64_t k = 0; k < n2; ++k) e += 0.25 * b.rvvoo[k] * C2[k];
  gk_s_ci_r1_t1(R1.data(), T1.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), o, v);
  gk_s_ci_r1_t2(R1.data(), C2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), o, v);
  gk_s_ci_r2_t1(R2.data(), T1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), o, v);
  gk_s_ci_r2_t2(R2.data(), C2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(), b.rvvvv.data(), o, v);
  gk_s_trip_r1_t3(R1.data(), C3.data(), b.rvvoo.data(), o, v);
  gk_s_trip_r2_t3(R2.data(), C3.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), o, v);
  gk_s_cc_r2_x2y2(R2.data(), T2.data(), T2.data(), b.rvvoo.data(), 1.0, o, v);
  gk_s_cc_r2_x2y2(R2.data(), X2.data(), T2.data(), b.rvvoo.data(), 0.5, o, v);
  gk_s_cc_r2_x2y2(R2.data(), T2.data(), X2.data(), b.rvvoo.data(), 0.5, o, v);
  gk_s_cc_r2_x2y2(R2.data(), X2.data(), X2.data(), b.rvvoo.data(), 1.0 / 12, o, v);
  for (int64_t k = 0; k < n1; ++k) R1[k] -= e * T1[k];
  for (int64_t k = 0; k < n2; ++k) R2[k] -= e * C2[k];

  Vec G1(n1), G2(n2);
  double energy = 0.0;
  gen_s_ccsd_residual(&energy, G1.data(), G2.data(), T1.data(), T2.data(), b.foo.data(), b.fvo.data(), b.fvv.data(),
                      b.roooo.data(), b.rvooo.data(), b.rvovo.data(), b.rvvoo.data(), b.rvvvo.data(), b.rvvvv.data(), o,
                      v);
  EXPECT_NEAR(energy, e, 1e-13);
  double largest = 0.0;
  for (int64_t k = 0; k < n1; ++k) largest = std::max(largest, std::fabs(G1[k] - R1[k]));
  for (int64_t k = 0; k < n2; ++k) largest = std::max(largest, std::fabs(G2[k] - R2[k]));
  EXPECT_LT(largest, 1e-12);
}

// With the spin split known, the triples kernels of the default arithmetic
// pass by the elements that do not conserve Ms and form their products over
// the spin blocks that do: the others are zeros by spin symmetry, so the
// energy agrees to 1e-10 (the blocks sum in another order) after as many
// iterations (printed lines), closed and open shell (an alpha excess in the
// occupied or the virtual class), in both forms; the split is withdrawn
// when the driver returns. The shapes with more
// occupied than virtual spin orbitals make the doubles-sized sums of the
// driver as large as a good part of a triples array.
TEST_F(Ccsdt, SpinSplitKeepsTheEnergyAndIterations) {
  const bf::Shape shapes[] = {{2, 2, 2, 2}, {2, 1, 2, 3}, {3, 1, 1, 3}, {1, 2, 3, 2}, {3, 3, 1, 1}, {4, 3, 1, 1}};
  uint64_t seed = 141;
  for (const bf::Shape& shape : shapes) {
    fresh_store();
    const MoBlockSet b = bf::s_blocks(scaled_system(bf::make_system(shape, seed++), 0.4));
    for (DriverCcsdt driver : {gen_s_ccsdt, gen_s_ccsdt_n9}) {
      std::string full, split;
      const double e_full = run(driver, b, &full), e_split = run(driver, b, &split, shape.noa, shape.nva);
      EXPECT_NEAR(e_full, e_split, 1e-10);
      EXPECT_EQ(std::count(full.begin(), full.end(), '\n'), std::count(split.begin(), split.end(), '\n'));
      EXPECT_EQ(full.size(), split.size());
      EXPECT_LT(e_full, 0.0);
      EXPECT_EQ(gk_spin_split.noa, -1);
    }
  }
}

// The packed residual of the default arithmetic is read by the triples
// history as its distinct elements: the kernels' packed layout
// (gk_triples_block, gk_triples_row) places every element that the history
// packs at the history's own position, for the undeclared and for declared
// splits (closed, open shell, an empty class of one spin).
TEST(CcsdtPackedResidual, KernelPositionsAreTheHistoryOrder) {
  struct Case {
    int32_t no, nv, noa, nva;
  };
  for (const Case& z : {Case{5, 6, -1, -1}, Case{6, 8, 3, 4}, Case{5, 7, 3, 2}, Case{4, 6, 0, 3}, Case{5, 4, 4, 0}}) {
    SCOPED_TRACE(std::to_string(z.no) + " " + std::to_string(z.nv) + " " + std::to_string(z.noa) + " " +
                 std::to_string(z.nva));
    const int64_t o = z.no, v = z.nv, n3 = o * o * o * v * v * v;
    // each element holds its own position in the whole array
    Vec full(n3);
    for (int64_t q = 0; q < n3; ++q) full[q] = static_cast<double>(q);
    const int64_t count = gen_s_distinct_count(3, z.no, z.nv, z.noa, z.nva);
    Vec history(count);
    gen_s_gather_distinct(3, full.data(), history.data(), z.no, z.nv, z.noa, z.nva);
    gk_declare_spin_split(z.noa, z.nva);
    EXPECT_EQ(gk_triples_packed_count(z.no, z.nv), count);
    const GkTriplesOut layout = gk_triples_packed(z.no, z.nv);
    int64_t seen = 0, wrong = 0;
    for (int64_t k = 0; k < o; ++k)
      for (int64_t j = 0; j < k; ++j)
        for (int64_t i = 0; i < j; ++i) {
          const GkTriplesRange sr = gk_triples_range(i, j, k, v);
          const GkTriplesBlock tb = gk_triples_block(layout, i, j, k);
          for (int64_t c = sr.c0; c < sr.c1; ++c)
            for (int64_t b = sr.b0; b < std::min(sr.b1, c); ++b)
              for (int64_t a = sr.a0; a < std::min(sr.a1, b); ++a, ++seen) {
                const int64_t p = gk_triples_row(layout, tb, b, c) + a;
                const double q = static_cast<double>(a + v * (b + v * (c + v * (i + o * (j + o * k)))));
                wrong += p != seen || history[p] != q;
              }
        }
    gk_clear_spin_split();
    EXPECT_EQ(seen, count);
    EXPECT_EQ(wrong, 0);
  }
}

// The default arithmetic forms the work array of the doubles-triples
// products in the storage of the triples coefficient, once the energy terms
// have taken it, and holds the amplitudes and the residual of the triples
// packed: one triples-sized array (the coefficient, which also takes the
// spread amplitudes), the distinct elements of the amplitudes and of the
// residual (those that conserve Ms under the split) and a doubles-sized sum,
// where the reference arithmetic keeps four triples-sized arrays. The pool's
// peak holds the driver's block and the small blocks of the history and the
// kernels' scratch. Without and with the spin split.
TEST_F(Ccsdt, DefaultArithmeticKeepsOneTriplesArrayAndPackedAmplitudesAndResidual) {
  const bf::Shape shape{2, 2, 3, 3};
  const MoBlockSet b = bf::s_blocks(scaled_system(bf::make_system(shape, 151), 0.4));
  const int64_t n1 = int64_t{b.no} * b.nv, n2 = n1 * n1, n3 = n2 * n1;
  int64_t sizes[kG9Count];
  gen_block9_sizes(b.no, b.nv, sizes);
  int64_t blocks = 0;
  for (int64_t n : sizes) blocks += n;
  const int64_t reference = blocks + 3 * n1 + 4 * n2 + 4 * n3;
  for (const bool split : {false, true}) {
    const int64_t packed = gen_s_distinct_count(3, b.no, b.nv, split ? shape.noa : -1, split ? shape.nva : -1);
    const int64_t fewer = blocks + 3 * n1 + 5 * n2 + n3 + 2 * packed;
    ASSERT_LT(fewer + n3 / 2, reference);
    mem_hook(nullptr, int64_t{1} << 26, 0);
    const double e = run(gen_s_ccsdt, b, nullptr, split ? shape.noa : -1, split ? shape.nva : -1);
    const int64_t peak = gen_test::pool_query('u');
    EXPECT_LT(e, 0.0);
    if (rt_reference_kernels()) {
      EXPECT_GE(peak, 8 * reference);
    } else {
      EXPECT_GE(peak, 8 * fewer);
      EXPECT_LT(peak, 8 * (fewer + n3 / 2));
    }
  }
}

// The driver reads no pool memory it has not written for its value: the
// residual is cleared where it is read (its ascending elements, or all of it
// through the quadruples), the rest of its storage left as it was. A pool
// that holds NaN everywhere gives the same bits as a pool of zeros, both
// forms, without and with the spin split.
TEST_F(Ccsdt, PoolContentsLeaveTheEnergyAlone) {
  const bf::Shape shape{2, 2, 3, 3};
  const MoBlockSet b = bf::s_blocks(scaled_system(bf::make_system(shape, 161), 0.4));
  const auto run_on = [&](DriverCcsdt driver, double fill, bool split) {
    mem_hook(nullptr, int64_t{1} << 26, 0);
    const int64_t bytes = gen_test::pool_query('m') - 64;
    auto* all = static_cast<double*>(mem_hook(nullptr, bytes, 1));
    std::fill(all, all + bytes / 8, fill);
    mem_hook(all, 0, -1);
    return run(driver, b, nullptr, split ? shape.noa : -1, split ? shape.nva : -1);
  };
  for (DriverCcsdt driver : {gen_s_ccsdt, gen_s_ccsdt_n9})
    for (const bool split : {false, true}) {
      const double zeros = run_on(driver, 0.0, split), nans = run_on(driver, std::nan(""), split);
      EXPECT_LT(zeros, 0.0);
      EXPECT_EQ(std::memcmp(&zeros, &nans, sizeof zeros), 0) << zeros << " " << nans;
    }
}

TEST_F(Ccsdt, PoolTooSmallStops) {
  const MoBlockSet b = bf::s_blocks(bf::make_system({2, 2, 2, 2}, 121));
  write_blocks(b);
  mem_hook(nullptr, int64_t{1} << 12, 0);
  double e = NAN;
  const std::string out = testing_support::fatal_output([&] { gen_s_ccsdt_n9(kBlockNames, &e, b.no, b.nv, 2, 2); });
  EXPECT_NE(out.find("CCSDT_N9 needs"), std::string::npos) << out;
  EXPECT_TRUE(std::isnan(e));
  EXPECT_EQ(gk_spin_split.noa, -1);
}

}  // namespace
}  // namespace kelvane::higher_test
