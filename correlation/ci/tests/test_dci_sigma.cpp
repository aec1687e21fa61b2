// The sigma kernels of the determinant CI against the brute-force
// Hamiltonian: every block pair, and whole sigma vectors of CI spaces cut
// at every excitation level.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "correlation/ci/dci_kernels.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/dci_kernel_table.h"
#include "correlation/ci/tests/dci_test_support.h"

namespace kelvane {
namespace {

using namespace dci_test;
using ci_oracle::Integrals;


struct System {
  int Na, Nb, n;
  Integrals x;
  Space sp;
  ReferenceFock f;
  std::vector<double> H;  // oracle H - E_ref
  System(int Na_, int Nb_, int n_, uint64_t seed)
      : Na(Na_), Nb(Nb_), n(n_), x(ci_oracle::random_integrals(n_, seed)), sp(n_, Na_, Nb_),
        f(reference_fock(x, Na_, Nb_)), H(ci_oracle::hamiltonian(sp, x)) {
    const int64_t N = sp.size();
    for (int64_t i = 0; i < N; ++i) H[i * N + i] -= f.E;
  }
  // The element <J|H - E_ref|I> between block determinants.
  double element(const BlockMap& bj, int64_t J, const BlockMap& bi, int64_t I) const {
    return bj.sign[J] * bi.sign[I] * H[bj.index[J] * sp.size() + bi.index[I]];
  }
  int kmax_a() const { return std::min(Na, n - Na); }
  int kmax_b() const { return std::min(Nb, n - Nb); }
};

const int kSigmaSystems[][3] = {{2, 1, 4}, {2, 2, 5}, {3, 2, 6}, {1, 3, 5}, {0, 2, 3}, {3, 0, 4}};

class SigmaKernels : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { ci_test::ensure_runtime(); }
};

// Every kernel on every block pair it serves: sigma gains exactly the
// oracle block of H - E_ref times C, on top of what it held, and a second
// call adds the same again.
TEST_P(SigmaKernels, BlockPairsEqualTheBruteForceHamiltonian) {
  const int* s = kSigmaSystems[GetParam()];
  System sys(s[0], s[1], s[2], 11 + GetParam());
  // E_ref of the reference Fock formula is the reference determinant's energy.
  const BlockMap ref = block_map(sys.sp, 0, 0);
  EXPECT_NEAR(sys.H[ref.index[0] * sys.sp.size() + ref.index[0]], 0.0, 1e-12);
  const int64_t before = ci_test::pool_free();
  int pairs = 0;
  for (const SigmaKernel& k : sigma_kernels())
    for (int ka = 0; ka <= sys.kmax_a() + 2; ++ka)
      for (int kb = 0; kb <= sys.kmax_b() + 2; ++kb) {
        // Levels of the C block and of the sigma block.
        const int ca = k.levels_of_c ? ka : ka - k.da, cb = k.levels_of_c ? kb : kb - k.db;
        const int sa = ca + k.da, sb = cb + k.db;
        const int64_t NS = block_size(sys.Na, sys.Nb, sys.n, sa, sb);
        const int64_t NC = block_size(sys.Na, sys.Nb, sys.n, ca, cb);
        if (NS == 0 || NC == 0) continue;
        ++pairs;
        const BlockMap bs = block_map(sys.sp, sa, sb), bc = block_map(sys.sp, ca, cb);
        const std::vector<double> C = random_vector(NC, 3 * ka + 7 * kb + 1);
        const std::vector<double> sigma0 = random_vector(NS, 5 * ka + kb + 2);
        std::vector<double> sigma = sigma0;
        k.call(sigma.data(), C.data(), sys.f.Fa.data(), sys.f.Fb.data(), sys.x.v.data(), sys.Na, sys.Nb, sys.n, ka,
               kb);
        std::vector<double> once = sigma;
        k.call(sigma.data(), C.data(), sys.f.Fa.data(), sys.f.Fb.data(), sys.x.v.data(), sys.Na, sys.Nb, sys.n, ka,
               kb);
        for (int64_t J = 0; J < NS; ++J) {
          double expect = 0;
          for (int64_t I = 0; I < NC; ++I) expect += sys.element(bs, J, bc, I) * C[I];
          ASSERT_NEAR(once[J] - sigma0[J], expect, 1e-12)
              << k.name << " ka=" << ka << " kb=" << kb << " J=" << J;
          ASSERT_NEAR(sigma[J] - sigma0[J], 2 * expect, 2e-12) << k.name << " second call";
        }
      }
  EXPECT_GT(pairs, 2);
  EXPECT_EQ(ci_test::pool_free(), before);
}

// The sigma driver's pass over a CI space cut at total level K gives
// (H - E_ref) C on that space, at every K up to the full space.
TEST_P(SigmaKernels, WholeSigmaOfEverySpaceEqualsTheBruteForceHamiltonian) {
  const int* s = kSigmaSystems[GetParam()];
  System sys(s[0], s[1], s[2], 23 + GetParam());
  const std::vector<SigmaKernel> kernels = sigma_kernels();
  for (int K = 0; K <= sys.kmax_a() + sys.kmax_b(); ++K) {
    // The blocks of the space and their offsets.
    struct Block {
      int a, b;
      int64_t offset, size;
      BlockMap map;
    };
    std::vector<Block> blocks;
    int64_t total = 0;
    for (int t = 0; t <= K; ++t)
      for (int b = 0; b <= t; ++b) {
        const int64_t size = block_size(sys.Na, sys.Nb, sys.n, t - b, b);
        if (size == 0) continue;
        blocks.push_back({t - b, b, total, size, block_map(sys.sp, t - b, b)});
        total += size;
      }
    const std::vector<double> C = random_vector(total, 100 + K);
    std::vector<double> sigma(total, 0.0);
    for (const Block& cblock : blocks)
      for (const Block& sblock : blocks)
        for (const SigmaKernel& k : kernels) {
          if (sblock.a - cblock.a != k.da || sblock.b - cblock.b != k.db) continue;
          const int ka = k.levels_of_c ? cblock.a : sblock.a, kb = k.levels_of_c ? cblock.b : sblock.b;
          k.call(sigma.data() + sblock.offset, C.data() + cblock.offset, sys.f.Fa.data(), sys.f.Fb.data(),
                 sys.x.v.data(), sys.Na, sys.Nb, sys.n, ka, kb);
        }
    for (const Block& sb : blocks)
      for (int64_t J = 0; J < sb.size; ++J) {
        double expect = 0;
        for (const Block& cb : blocks)
          for (int64_t I = 0; I < cb.size; ++I) expect += sys.element(sb.map, J, cb.map, I) * C[cb.offset + I];
        ASSERT_NEAR(sigma[sb.offset + J], expect, 1e-12) << "K=" << K << " block " << sb.a << "," << sb.b;
      }
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, SigmaKernels, ::testing::Range(0, 6));

}  // namespace
}  // namespace kelvane
