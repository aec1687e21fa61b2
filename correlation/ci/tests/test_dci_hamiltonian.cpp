// The explicit excitation-limited CI Hamiltonian against the brute-force
// determinant Hamiltonian: element by element at every level, the full
// spectrum at the full level, and the worked layout example.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "correlation/ci/dci_hamiltonian.h"
#include "correlation/ci/layout.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/dci_test_support.h"
#include "linalg/diag.h"

namespace kelvane {
namespace {

using namespace dci_test;

// The CI space of level K in block order, mapped onto the oracle.
struct BlockSpace {
  std::vector<int64_t> index;  // oracle determinant of each position
  std::vector<int> sign;
  // Blocks follow by total level t, then by beta level b: for K = 2 the (alpha, beta) order is
  // (0,0), (1,0), (0,1), (2,0), (1,1), (0,2). A position in index is therefore a row of the built
  // Hamiltonian, and empty blocks take no rows.
  explicit BlockSpace(const Space& sp, int K) {
    for (int t = 0; t <= K; ++t)
      for (int b = 0; b <= t; ++b) {
        if (block_size(sp.na, sp.nb, sp.n, t - b, b) == 0) continue;
        const BlockMap m = block_map(sp, t - b, b);
        index.insert(index.end(), m.index.begin(), m.index.end());
        sign.insert(sign.end(), m.sign.begin(), m.sign.end());
      }
  }
  int64_t size() const { return static_cast<int64_t>(index.size()); }
};

struct Built {
  std::vector<double> H;
  double E = 0;
};
// nk must be the number of determinants at level K, because it alone sizes H.
Built build(const ci_oracle::Integrals& x, int Na, int Nb, int K, int64_t nk) {
  Built b;
  // The filler -7 exposes an element that the builder skips or adds to instead of setting.
  b.H.assign(nk * (nk + 1) / 2, -7.0);
  dci_build_hamiltonian_blocks(b.H.data(), &b.E, x.h.data(), x.v.data(), Na, Nb, x.n, K);
  return b;
}

// Na, Nb, n. The list includes more beta than alpha electrons, a spin without electrons, and {3,
// 3, 3}, which has no virtual orbital and so only the reference.
const int kHamiltonianSystems[][3] = {{2, 2, 4}, {2, 1, 5}, {3, 2, 6}, {1, 3, 5}, {0, 2, 4}, {3, 0, 4}, {3, 3, 3}};

TEST(DciHamiltonian, EveryElementEqualsTheBruteForceHamiltonianAtEveryLevel) {
  ci_test::ensure_runtime();
  int index = 0;
  for (const auto& s : kHamiltonianSystems) {
    const int Na = s[0], Nb = s[1], n = s[2];
    const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 31 + index++);
    const Space sp(n, Na, Nb);
    const std::vector<double> full = ci_oracle::hamiltonian(sp, x);
    const ReferenceFock f = reference_fock(x, Na, Nb);
    const int kmax = std::min(Na, n - Na) + std::min(Nb, n - Nb);
    // Each spin can excite at most min(electrons, virtuals) times, so {3, 2, 6} has kmax = 3 + 2 =
    // 5. The extra level kmax + 1 adds only empty blocks and must reproduce the same matrix.
    for (int K = 0; K <= kmax + 1; ++K) {
      const BlockSpace space(sp, K);
      const int64_t N = space.size();
      const int64_t before = ci_test::pool_free();
      const Built b = build(x, Na, Nb, K, N);
      EXPECT_EQ(ci_test::pool_free(), before);
      EXPECT_NEAR(b.E, f.E, 1e-12);
      for (int64_t I = 0; I < N; ++I)
        for (int64_t J = 0; J <= I; ++J) {
          // The two signs turn the oracle's phases into those of the block order. The builder
          // returns the reference energy separately in E, so it is taken off the diagonal only.
          const double expect = space.sign[I] * space.sign[J] * full[space.index[I] * sp.size() + space.index[J]] -
                                (I == J ? f.E : 0.0);
          ASSERT_NEAR(b.H[I * (I + 1) / 2 + J], expect, 1e-12)
              << "Na=" << Na << " Nb=" << Nb << " n=" << n << " K=" << K << " I=" << I << " J=" << J;
        }
    }
  }
}

// The worked layout example; K = 0 is the reference alone; the full level
// gives the spectrum of the complete space.
TEST(DciHamiltonian, LayoutExampleReferenceAloneAndFullSpectrum) {
  ci_test::ensure_runtime();
  int32_t *block, *nta, *ntb, *off;
  int64_t nk = 0, mt = 0;
  dci_setup_string_blocks(&block, &nta, &ntb, &off, &nk, &mt, 2, 2, 4, 2);
  EXPECT_EQ(nk, 27);
  EXPECT_EQ(mt, 16);
  // Each row is alpha level, beta level, offset. The block sizes 1, 4, 4, 1, 16, 1 add up to these
  // offsets and to the total of 27.
  const int expect_off[][3] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 5}, {2, 0, 9}, {1, 1, 10}, {0, 2, 26}};
  for (const auto& e : expect_off) EXPECT_EQ(off[e[0] + 3 * e[1]], e[2]);
  mem_release(block);

  const ci_oracle::Integrals x = ci_oracle::random_integrals(4, 5);
  Built zero = build(x, 2, 2, 0, 1);
  // The single element is the reference energy minus itself, so it is compared exactly.
  EXPECT_EQ(zero.H[0], 0.0);

  const Space sp(4, 2, 2);
  const std::vector<double> full = ci_oracle::hamiltonian(sp, x);
  const int64_t N = sp.size();
  // With two electrons and two virtuals per spin, level 4 holds all 6 * 6 = 36 determinants.
  // Reordering and sign changes leave eigenvalues alone, so no mapping is needed; only b.E has to
  // be added back.
  Built b = build(x, 2, 2, 4, N);
  std::vector<double> V(N * N), e1(N), e2(N), packed(N * (N + 1) / 2);
  for (int64_t I = 0; I < N; ++I)
    for (int64_t J = 0; J <= I; ++J) packed[I * (I + 1) / 2 + J] = full[I * N + J];
  la_diagonalize(packed.data(), V.data(), e1.data(), static_cast<int32_t>(N));
  la_diagonalize(b.H.data(), V.data(), e2.data(), static_cast<int32_t>(N));
  for (int64_t i = 0; i < N; ++i) EXPECT_NEAR(e2[i] + b.E, e1[i], 1e-10) << i;
}

// Elements between determinants more than two replacements apart are zero,
// and the space limit is checked.
TEST(DciHamiltonian, FarDeterminantsDoNotCoupleAndTooLargeSpacesStop) {
  ci_test::ensure_runtime();
  const Space sp(6, 3, 3);
  const ci_oracle::Integrals x = ci_oracle::random_integrals(6, 9);
  const BlockSpace space(sp, 6);
  const int64_t N = space.size();
  const Built b = build(x, 3, 3, 6, N);
  int far = 0;
  // Every replacement flips two occupation bits, so more than 4 differing bits means more than two
  // replacements. The zeros must be exact, and the count of such pairs keeps the check from
  // passing on none.
  for (int64_t I = 0; I < N; ++I)
    for (int64_t J = 0; J < I; ++J)
      if (__builtin_popcountll(sp.dets[space.index[I]] ^ sp.dets[space.index[J]]) > 4) {
        ++far;
        ASSERT_EQ(b.H[I * (I + 1) / 2 + J], 0.0);
      }
  EXPECT_GT(far, 1000);
  // This space has 149661 determinants, about 1.1e10 packed elements, while H is one double: the
  // size check has to stop the call before anything is written.
  const std::string out = testing_support::fatal_output([&] {
    const ci_oracle::Integrals big = ci_oracle::random_integrals(13, 1);
    double H = 0, E = 0;
    dci_build_hamiltonian_blocks(&H, &E, big.h.data(), big.v.data(), 5, 5, 13, 4);
  });
  EXPECT_NE(out.find("too large"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
