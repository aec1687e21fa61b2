// The quadruples couplings of the spin-orbital flavour: against the
// determinant oracle (the quadruples part of H - E_ref applied to doubles,
// triples and quadruples, and the doubles and triples parts of it applied
// to quadruples), the single-element cases, the strict and non-strict
// domains, the adjoint pairs, and empty spaces.
#include <gtest/gtest.h>

#include <functional>

#include "generated/quad_kernels/quad_kernels.h"
#include "generated/quad_kernels/signed_fill.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

constexpr double kTol = 1e-12;

// Shorthand for data(); the const overload is needed because the amplitudes and the block set
// reach the kernels as const.
double* p_generated_quad_couplings(std::vector<double>& x) { return x.data(); }
const double* p_generated_quad_couplings(const std::vector<double>& x) { return x.data(); }

// Number of elements (nv * no)^r of a rank-r array, repeated and permuted indices included. The
// product is formed in 64 bits.
int64_t rank_size(int r, int no, int nv) {
  int64_t n = 1;
  for (int k = 0; k < r; ++k) n *= int64_t{nv} * no;
  return n;
}


// The length comes from `x`, so `y` must be at least as long.
double dot_generated_quad_couplings(const std::vector<double>& x, const std::vector<double>& y) {
  double s = 0.0;
  for (size_t k = 0; k < x.size(); ++k) s += x[k] * y[k];
  return s;
}


// Each kernel, as (output rank, input rank, call on blocks).
struct QuadKernel {
  const char* name;
  int out, in;
  // The kernels take different integral blocks; wrapping each call in one signature lets the tests
  // loop over all of them.
  std::function<void(const MoBlockSet&, double* r, const double* t)> call;
};

// The order matters: other tests pick kernels by position (0 is r2_t4, 1 is r3_t4, 2 is r4_t2, 3
// is r4_t3, 4 is r4_t4), so a new entry belongs at the end.
const QuadKernel kKernels[] = {
    {"r2_t4", 2, 4, [](const MoBlockSet& b, double* r, const double* t) {
       gk_s_quad_r2_t4(r, t, p_generated_quad_couplings(b.rvvoo), b.no, b.nv);
     }},
    {"r3_t4", 3, 4, [](const MoBlockSet& b, double* r, const double* t) {
       gk_s_quad_r3_t4(r, t, p_generated_quad_couplings(b.fvo), p_generated_quad_couplings(b.rvooo), p_generated_quad_couplings(b.rvvvo), b.no, b.nv);
     }},
    {"r4_t2", 4, 2, [](const MoBlockSet& b, double* r, const double* t) {
       gk_s_quad_r4_t2(r, t, p_generated_quad_couplings(b.rvvoo), b.no, b.nv);
     }},
    {"r4_t3", 4, 3, [](const MoBlockSet& b, double* r, const double* t) {
       gk_s_quad_r4_t3(r, t, p_generated_quad_couplings(b.fvo), p_generated_quad_couplings(b.rvooo), p_generated_quad_couplings(b.rvvvo), b.no, b.nv);
     }},
    {"r4_t4", 4, 4, [](const MoBlockSet& b, double* r, const double* t) {
       gk_s_quad_r4_t4(r, t, p_generated_quad_couplings(b.foo), p_generated_quad_couplings(b.fvv), p_generated_quad_couplings(b.roooo), p_generated_quad_couplings(b.rvovo), p_generated_quad_couplings(b.rvvvv), b.no, b.nv);
     }},
};

// Every kernel adds to an antisymmetric output exactly the oracle's block
// of H - E_ref.
TEST(QuadCouplings, SpinOrbitalCouplingsAreTheHamiltonianMatrix) {
  for (const Shape& sh : {Shape{4, 0, 4, 0}, Shape{4, 0, 5, 0}, Shape{2, 3, 3, 2}}) {
    const int no = sh.no(), nv = sh.nv();
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const SpinOrbitalSystem sys = make_system(sh, 17);
    const MoBlockSet b = s_blocks(sys);
    for (const QuadKernel& k : kKernels) {
      SCOPED_TRACE(k.name);
      // The output starts from non-zero antisymmetric values, so a kernel that overwrote instead
      // of adding would fail against start + oracle block.
      const std::vector<double> t = antisymmetric_amplitudes(k.in, no, nv, 81), start = antisymmetric_amplitudes(k.out, no, nv, 82);
      std::vector<double> r = start;
      k.call(b, p_generated_quad_couplings(r), p_generated_quad_couplings(t));
      EXPECT_LT(relative_difference(r, added(start, oracle_sigma_block(sys, t, k.in, k.out))), kTol);
    }
  }
}

// Adjoint pairs with the metrics 1/4 and 1/576 (and 1/36), and r4_t4
// self-adjoint, beyond the oracle's sizes.
TEST(QuadCouplings, AdjointPairs) {
  const Shape sh{3, 2, 3, 3};
  const int no = sh.no(), nv = sh.nv();
  const MoBlockSet b = s_blocks(make_system(sh, 19));
  // Indexed by rank r, with the value 1 / (r!)^2. An antisymmetric array repeats each independent
  // element r! * r! times, for example 2! * 2! = 4 for doubles, so this weight makes the dot
  // product count each one once.
  const double metric[5] = {1.0, 1.0, 0.25, 1.0 / 36.0, 1.0 / 576.0};
  auto apply = [&](const QuadKernel& k, const std::vector<double>& t) {
    // Starting from zero leaves the kernel's own contribution alone in the result.
    std::vector<double> r(rank_size(k.out, no, nv), 0.0);
    k.call(b, p_generated_quad_couplings(r), p_generated_quad_couplings(t));
    return r;
  };
  struct Pair {
    int down, up;  // indices into kKernels
  };
  // The pairs are r2_t4 with r4_t2, r3_t4 with r4_t3, and r4_t4 with itself.
  for (const Pair& pr : {Pair{0, 2}, Pair{1, 3}, Pair{4, 4}}) {
    const QuadKernel &down = kKernels[pr.down], &up = kKernels[pr.up];
    SCOPED_TRACE(testing::Message() << down.name << " with " << up.name);
    const std::vector<double> x = antisymmetric_amplitudes(down.out, no, nv, 91), y = antisymmetric_amplitudes(down.in, no, nv, 92);
    // `x` has the output rank of `down` and `y` its input rank. For the first pair the check reads
    // 1/4 <x, r2_t4 y> = 1/576 <y, r4_t2 x>, so a wrong prefactor in one of the two kernels shows
    // up here.
    const double left = metric[down.out] * dot_generated_quad_couplings(x, apply(down, y));
    const double right = metric[down.in] * dot_generated_quad_couplings(y, apply(up, x));
    EXPECT_NEAR(left, right, 1e-12 * std::fabs(right) + 1e-14);
    // Without this bound the comparison above would also pass if both sides vanished.
    EXPECT_GT(std::fabs(right), 1e-6);
  }
}

// The single-element cases: one quadruples orbit (0,1,2,3,0,1,2,3) of value
// t and one integral orbit; the count of non-zero results.
TEST(QuadCouplings, SingleElementCases) {
  // With four orbitals of each kind there is exactly one ascending quadruples index set, so the
  // expected counts are pure permutation counts.
  const int no = 4, nv = 4;
  const double t = 0.7, g = -1.3, f = 0.45;
  std::vector<double> t4(rank_size(4, no, nv), 0.0), t2(rank_size(2, no, nv), 0.0);
  gk_signed_fill_r4(p_generated_quad_couplings(t4), 0, 1, 2, 3, 0, 1, 2, 3, no, nv, t);
  gk_signed_fill_r2(p_generated_quad_couplings(t2), 0, 1, 0, 1, no, nv, t);
  MoBlockSet b;
  b.no = no, b.nv = nv;
  b.rvvoo.assign(rank_size(2, no, nv), 0.0);
  // The integral orbit uses indices 2 and 3, the doubles orbit 0 and 1; together they make up the
  // single quadruples orbit.
  gk_signed_fill_r2(p_generated_quad_couplings(b.rvvoo), 2, 3, 2, 3, no, nv, g);
  b.fvo.assign(nv * no, 0.0);
  // Virtual 3, occupied 3. The other two blocks read by r3_t4 stay zero, so only this element can
  // contribute to its result.
  b.fvo[3 + nv * 3] = f;
  b.rvooo.assign(nv * no * no * no, 0.0);
  b.rvvvo.assign(nv * nv * nv * no, 0.0);
  auto nonzero = [](const std::vector<double>& x) {
    int n = 0;
    for (double v : x) n += v != 0.0;
    return n;
  };
  // Reads an element by its indices, first half virtual, second half occupied, first index
  // fastest. With No = Nv = 4, {1, 0, 0, 1} lands at 1 + 64 = 65.
  auto at = [&](const std::vector<double>& x, std::initializer_list<int> idx) {
    int64_t pos = 0, stride = 1, n = 0;
    const int half = static_cast<int>(idx.size()) / 2;
    for (int v : idx) {
      pos += v * stride;
      stride *= n++ < half ? nv : no;
    }
    return x[pos];
  };
  std::vector<double> r2(rank_size(2, no, nv), 0.0), r3(rank_size(3, no, nv), 0.0), r4(rank_size(4, no, nv), 0.0);
  kKernels[0].call(b, p_generated_quad_couplings(r2), p_generated_quad_couplings(t4));
  // Summing over the orderings of (2, 3) in both spaces meets the same product four times, yet the
  // result must hold it once.
  EXPECT_NEAR(at(r2, {0, 1, 0, 1}), g * t, 1e-15);
  EXPECT_NEAR(at(r2, {1, 0, 1, 0}), g * t, 1e-15);
  EXPECT_NEAR(at(r2, {1, 0, 0, 1}), -g * t, 1e-15);
  // 2! * 2! signed copies of one element; the exact test against zero would also count rounding
  // residue elsewhere.
  EXPECT_EQ(nonzero(r2), 4);
  kKernels[1].call(b, p_generated_quad_couplings(r3), p_generated_quad_couplings(t4));
  EXPECT_NEAR(at(r3, {0, 1, 2, 0, 1, 2}), f * t, 1e-15);
  // Removing the index pair (3, 3) leaves the orbit (0,1,2,0,1,2) with 3! * 3! = 36 positions.
  EXPECT_EQ(nonzero(r3), 36);
  kKernels[2].call(b, p_generated_quad_couplings(r4), p_generated_quad_couplings(t2));
  EXPECT_NEAR(at(r4, {0, 1, 2, 3, 0, 1, 2, 3}), g * t, 1e-15);
  // Moving the pair (2, 3) in front of (0, 1) is even, so the sign stays; the next check exchanges
  // one virtual pair and flips it.
  EXPECT_NEAR(at(r4, {2, 3, 0, 1, 2, 3, 0, 1}), g * t, 1e-15);
  EXPECT_NEAR(at(r4, {1, 0, 2, 3, 0, 1, 2, 3}), -g * t, 1e-15);
  // All 4! * 4! orderings of the one orbit.
  EXPECT_EQ(nonzero(r4), 576);
}

// Fewer than four occupied or virtual orbitals: the non-strict kernel
// zeroes R4, the strict ones leave it as it was; the doubles and triples
// outputs end as zero below two and three.
TEST(QuadCouplings, StrictAndNonStrictDomains) {
  struct Case {
    int no, nv;
  };
  for (const Case c : {Case{3, 4}, Case{4, 3}, Case{2, 5}, Case{1, 4}}) {
    SCOPED_TRACE(testing::Message() << "No " << c.no << " Nv " << c.nv);
    const MoBlockSet b = s_blocks(make_system({c.no, 0, c.nv, 0}, 23));
    for (const QuadKernel& k : kKernels) {
      SCOPED_TRACE(k.name);
      // Random values without antisymmetry, so both zeroing and leaving alone can be told apart
      // from the starting state.
      const std::vector<double> junk = random_values(rank_size(k.out, c.no, c.nv), 5),
                                t = antisymmetric_amplitudes(k.in, c.no, c.nv, 6);
      std::vector<double> r = junk;
      k.call(b, p_generated_quad_couplings(r), p_generated_quad_couplings(t));
      // True for r4_t3 and r4_t4; r4_t2 also writes quadruples but is the non-strict one.
      const bool strict = k.in > 2 && k.out == 4;
      if (strict) {
        EXPECT_EQ(r, junk);
      } else if (c.no < k.out || c.nv < k.out) {
        for (double x : r) ASSERT_EQ(x, 0.0);
      }
    }
  }
}

// Empty spaces touch nothing; no kernel takes pool memory.
TEST(QuadCouplings, EmptySpacesAndPool) {
  for (const bool zero_occ : {true, false}) {
    gen_test::Sentinels s;
    // One pointer serves as the amplitudes and as every integral block, since an empty space
    // leaves no element to read.
    double* in = s.make();
    double* out = s.make();
    const int no = zero_occ ? 0 : 4, nv = zero_occ ? 4 : 0;
    gk_s_quad_r2_t4(out, in, in, no, nv);
    gk_s_quad_r3_t4(out, in, in, in, in, no, nv);
    gk_s_quad_r4_t2(out, in, in, no, nv);
    gk_s_quad_r4_t3(out, in, in, in, in, no, nv);
    gk_s_quad_r4_t4(out, in, in, in, in, in, in, no, nv);
    EXPECT_TRUE(s.untouched()) << "No " << no << " Nv " << nv;
  }
  const MoBlockSet b = s_blocks(make_system({4, 0, 4, 0}, 29));
  std::vector<double> t = antisymmetric_amplitudes(4, 4, 4, 7), r(t.size(), 0.0);
  // Runs r4_t4 at a size where a quadruples orbit exists, so the kernel has real work while its
  // pool use is measured.
  gen_test::expect_pool_use([&] { kKernels[4].call(b, p_generated_quad_couplings(r), p_generated_quad_couplings(t)); }, 0);
}

}  // namespace
}  // namespace kelvane::block_fixture
