// The worked numbers of the determinant-CI block kernels, and calls on empty
// blocks or negative levels, which return at once on every node.
#include <gtest/gtest.h>

#include <vector>

#include "correlation/ci/dci_kernels.h"
#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/dci_test_support.h"

namespace kelvane {
namespace {

using ci_oracle::packed;

int64_t e4(int p, int q, int r, int s) { return packed(packed(p, q), packed(r, s)); }

struct Arrays {
  std::vector<double> Da, Db, D2;
  explicit Arrays(int n) {
    const int64_t m = int64_t{n} * (n + 1) / 2;
    Da.assign(m, 0.0);
    Db.assign(m, 0.0);
    D2.assign(m * (m + 1) / 2, 0.0);
  }
};

// Only the listed elements are non-zero, with these values.
void expect_only(const std::vector<double>& d, std::vector<std::pair<int64_t, double>> expect, const char* what) {
  std::vector<double> e(d.size(), 0.0);
  for (auto& [i, v] : expect) e[i] += v;
  for (size_t i = 0; i < d.size(); ++i) EXPECT_DOUBLE_EQ(d[i], e[i]) << what << "[" << i << "]";
}

class WorkedNumbers : public ::testing::Test {
 protected:
  void SetUp() override { ci_test::ensure_runtime(); }
};

TEST_F(WorkedNumbers, SameBlockTransitionDensityAndDensity) {
  {  // One determinant, orbital 0 replaced by 1; bra 2, ket 3 (and the square 6).
    Arrays t(2), d(2);
    const double bra = 2.0, ket = 3.0, sq = 6.0;
    dci_tdm_same_block(&bra, &ket, t.Da.data(), t.Db.data(), t.D2.data(), 1, 0, 2, 1, 0);
    dci_density_same_block(&sq, d.Da.data(), d.Db.data(), d.D2.data(), 1, 0, 2, 1, 0);
    for (const Arrays* a : {&t, &d}) {
      expect_only(a->Da, {{packed(0, 0), -6.0}, {packed(1, 1), 6.0}}, "Da");
      expect_only(a->Db, {}, "Db");
      expect_only(a->D2, {{e4(1, 1, 0, 0), -6.0}, {e4(1, 0, 1, 0), 6.0}}, "D2");
    }
  }
  {  // Both spins replaced.
    Arrays t(2);
    const double bra = 2.0, ket = 3.0;
    dci_tdm_same_block(&bra, &ket, t.Da.data(), t.Db.data(), t.D2.data(), 1, 1, 2, 1, 1);
    expect_only(t.Da, {{packed(0, 0), -6.0}, {packed(1, 1), 6.0}}, "Da");
    expect_only(t.Db, {{packed(0, 0), -6.0}, {packed(1, 1), 6.0}}, "Db");
    expect_only(t.D2, {{e4(0, 0, 0, 0), 6.0}, {e4(1, 1, 1, 1), 6.0}, {e4(1, 0, 1, 0), 12.0}, {e4(1, 1, 0, 0), -24.0}},
                "D2");
  }
  {  // Two determinants, holes 0 and 1, particle 2.
    Arrays t(3), d(3);
    const double bra[2] = {1.0, 2.0}, ket[2] = {3.0, 4.0}, sq[4] = {1.0, 2.0, 3.0, 5.0};
    dci_tdm_same_block(bra, ket, t.Da.data(), t.Db.data(), t.D2.data(), 2, 0, 3, 1, 0);
    expect_only(t.Da, {{packed(0, 0), -3.0}, {packed(1, 0), -10.0}, {packed(1, 1), -8.0}, {packed(2, 2), 11.0}}, "Da");
    expect_only(t.D2,
                {{e4(2, 0, 2, 0), 3.0}, {e4(2, 1, 2, 0), 10.0}, {e4(2, 1, 2, 1), 8.0}, {e4(2, 2, 0, 0), -3.0},
                 {e4(2, 2, 1, 0), -10.0}, {e4(2, 2, 1, 1), -8.0}},
                "D2");
    dci_density_same_block(sq, d.Da.data(), d.Db.data(), d.D2.data(), 2, 0, 3, 1, 0);
    expect_only(d.Da, {{packed(0, 0), -1.0}, {packed(1, 1), -5.0}, {packed(1, 0), -5.0}, {packed(2, 2), 6.0}}, "Da");
    expect_only(d.D2,
                {{e4(2, 0, 2, 0), 1.0}, {e4(2, 2, 0, 0), -1.0}, {e4(2, 1, 2, 1), 5.0}, {e4(2, 2, 1, 1), -5.0},
                 {e4(2, 2, 1, 0), -5.0}, {e4(2, 1, 2, 0), 5.0}},
                "D2");
  }
}

TEST_F(WorkedNumbers, SameBlockSigmaEdgeCases) {
  // Only Fa non-zero and diagonal: each element gains the alpha particle
  // energies minus the alpha hole energies times its own coefficient.
  const int Na = 2, Nb = 1, n = 4;
  std::vector<double> Fa(10, 0.0), Fb(10, 0.0), V(55, 0.0);
  const double eps[4] = {-1.5, -0.75, 0.5, 2.25};
  for (int p = 0; p < n; ++p) Fa[packed(p, p)] = eps[p];
  // Block (1, 1): alpha hole h -> particle 2 + x, beta hole 0 -> particle 1 + y.
  std::vector<double> C(2 * 2 * 3), sigma(C.size(), 1.0);
  for (size_t i = 0; i < C.size(); ++i) C[i] = 0.5 + i;
  dci_sigma_same_block(sigma.data(), C.data(), Fa.data(), Fb.data(), V.data(), Na, Nb, n, 1, 1);
  for (int ha = 0; ha < 2; ++ha)
    for (int pb = 0; pb < 3; ++pb)
      for (int pa = 0; pa < 2; ++pa) {
        const int I = pa + 2 * (pb + 3 * ha);
        EXPECT_DOUBLE_EQ(sigma[I], 1.0 + (eps[2 + pa] - eps[ha]) * C[I]);
      }
  // A one-element block with both levels 1: the diagonal element
  // F(1,1) - F(0,0) per spin, - [(00|11) - (01|10)] per spin, + (00|00)
  // + (11|11) - (00|11) - (11|00).
  const ci_oracle::Integrals x = ci_oracle::random_integrals(2, 3);
  const dci_test::ReferenceFock f = dci_test::reference_fock(x, 1, 1);
  const double c = 0.75;
  double s = 0.0;
  dci_sigma_same_block(&s, &c, f.Fa.data(), f.Fb.data(), x.v.data(), 1, 1, 2, 1, 1);
  const double diag = f.Fa[2] - f.Fa[0] + f.Fb[2] - f.Fb[0] - 2 * (x.two(0, 0, 1, 1) - x.two(0, 1, 1, 0)) +
                      x.two(0, 0, 0, 0) + x.two(1, 1, 1, 1) - 2 * x.two(0, 0, 1, 1);
  EXPECT_NEAR(s, diag * c, 1e-14);
}

TEST_F(WorkedNumbers, LevelExchangeFromTheBetaSingles) {
  // Second block (0, 1): sigma(1, 0) for alpha i -> a gains the sum over
  // beta j -> b of (a i|b j) C(j -> b), every phase +1.
  const int Na = 2, Nb = 2, n = 4;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 9);
  std::vector<double> C(4), sigma(4, 0.0);
  for (int i = 0; i < 4; ++i) C[i] = 1.0 + i;
  dci_sigma_shift_down(sigma.data(), C.data(), x.v.data(), Na, Nb, n, 0, 1);
  for (int i = 0; i < 2; ++i)
    for (int a = 0; a < 2; ++a) {
      double e = 0;
      for (int j = 0; j < 2; ++j)
        for (int b = 0; b < 2; ++b) e += x.two(2 + a, i, 2 + b, j) * C[b + 2 * j];
      EXPECT_NEAR(sigma[a + 2 * i], e, 1e-14);
    }
}

TEST_F(WorkedNumbers, OneLevelDensities) {
  {  // Single replacements from the reference.
    Arrays t(4);
    const double bra = 1.5, ket[4] = {1.0, 2.0, 3.0, 4.0};
    dci_tdm_alpha_down(&bra, ket, t.Da.data(), t.D2.data(), 2, 0, 4, 1, 0);
    expect_only(t.Da, {{packed(2, 0), 3.0}, {packed(3, 0), 6.0}, {packed(2, 1), 9.0}, {packed(3, 1), 12.0}}, "Da");
    expect_only(t.D2, {}, "D2");
  }
  {  // Shared orbitals: the lower block (1, 0) against ({0, 1}, {2, 3}).
    const double w[4] = {1.0, 10.0, 100.0, 1000.0};
    Arrays d(4);
    dci_density_alpha_down(w, d.Da.data(), d.D2.data(), 2, 0, 4, 2, 0);
    expect_only(d.Da, {{packed(3, 1), w[0]}, {packed(2, 1), -w[1]}, {packed(3, 0), -w[2]}, {packed(2, 0), w[3]}}, "Da");
    expect_only(d.D2,
                {{e4(3, 0, 1, 0), w[0]},  {e4(3, 1, 0, 0), -w[0]}, {e4(3, 2, 2, 1), -w[0]}, {e4(3, 1, 2, 2), w[0]},
                 {e4(2, 0, 1, 0), -w[1]}, {e4(2, 1, 0, 0), w[1]},  {e4(3, 3, 2, 1), -w[1]}, {e4(3, 2, 3, 1), w[1]},
                 {e4(3, 0, 1, 1), w[2]},  {e4(3, 1, 1, 0), -w[2]}, {e4(3, 2, 2, 0), w[2]},  {e4(3, 0, 2, 2), -w[2]},
                 {e4(2, 0, 1, 1), -w[3]}, {e4(2, 1, 1, 0), w[3]},  {e4(3, 3, 2, 0), w[3]},  {e4(3, 2, 3, 0), -w[3]}},
                "D2");
  }
}

TEST_F(WorkedNumbers, TwoLevelSigmaFromTheReference) {
  const int Na = 2, Nb = 2, n = 4;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 17);
  {  // Two alpha electrons: the one determinant ({0, 1}, {2, 3}).
    const double C = 0.5;
    double s = 0.0;
    dci_sigma_alpha_down2(&s, &C, x.v.data(), Na, Nb, n, 2, 0);
    EXPECT_NEAR(s, (x.two(3, 1, 2, 0) - x.two(2, 1, 3, 0)) * C, 1e-15);
  }
  {  // One of each spin: every (1, 1) determinant with phase +1.
    std::vector<double> C(16);
    for (int i = 0; i < 16; ++i) C[i] = 0.25 * (i + 1);
    double s = 0.0, e = 0.0;
    dci_sigma_both_down(&s, C.data(), x.v.data(), Na, Nb, n, 1, 1);
    for (int v = 0; v < 2; ++v)
      for (int u = 0; u < 2; ++u)
        for (int y = 0; y < 2; ++y)
          for (int xa = 0; xa < 2; ++xa) e += x.two(2 + xa, u, 2 + y, v) * C[xa + 2 * (y + 2 * (u + 2 * v))];
    EXPECT_NEAR(s, e, 1e-13);
  }
}

// Empty enumerated blocks and negative levels: nothing is read, written or
// taken from the pool (null arrays are passed), on every kernel.
TEST_F(WorkedNumbers, EmptyBlocksReturnAtOnce) {
  const int64_t before = ci_test::pool_free();
  double* z = nullptr;
  // No beta electron: the (0, 1) single-excitation block is empty.
  for (int ka : {-1, 0, 1}) {
    const int kb = 1;
    dci_sigma_same_block(z, z, z, z, z, 2, 0, 4, ka < 0 ? 0 : ka, kb);
    dci_tdm_same_block(z, z, z, z, z, 2, 0, 4, ka < 0 ? 0 : ka, kb);
    dci_density_same_block(z, z, z, z, 2, 0, 4, ka < 0 ? 0 : ka, kb);
  }
  // A level above min(N, n - N) and negative levels of the enumerated block.
  const int cases[][5] = {{2, 2, 3, 2, 0}, {2, 2, 3, 0, 2}, {2, 2, 5, -1, 0}, {2, 2, 5, 0, -1}, {1, 1, 1, 0, 0}};
  for (const auto& c : cases) {
    const int Na = c[0], Nb = c[1], n = c[2], ka = c[3], kb = c[4];
    dci_sigma_same_block(z, z, z, z, z, Na, Nb, n, ka, kb);
    dci_sigma_shift_down(z, z, z, Na, Nb, n, ka, kb);
    dci_sigma_shift_up(z, z, z, Na, Nb, n, ka, kb);
    dci_tdm_same_block(z, z, z, z, z, Na, Nb, n, ka, kb);
    dci_tdm_shift_down(z, z, z, Na, Nb, n, ka, kb);
    dci_tdm_shift_up(z, z, z, Na, Nb, n, ka, kb);
    dci_density_same_block(z, z, z, z, Na, Nb, n, ka, kb);
    dci_density_shift_down(z, z, Na, Nb, n, ka, kb);
  }
  // The one- and two-level kernels enumerate the lower block.
  const int lower[][5] = {{2, 0, 4, 1, 1}, {2, 2, 5, 0, 0}, {2, 2, 3, 3, 0}, {2, 2, 3, 0, 3}, {0, 0, 2, 1, 1}};
  for (const auto& c : lower) {
    const int Na = c[0], Nb = c[1], n = c[2], ka = c[3], kb = c[4];
    dci_sigma_alpha_down(z, z, z, z, Na, Nb, n, 0, kb);
    dci_sigma_alpha_up(z, z, z, z, Na, Nb, n, 0, kb);
    dci_sigma_beta_down(z, z, z, z, Na, Nb, n, ka, 0);
    dci_sigma_beta_up(z, z, z, z, Na, Nb, n, ka, 0);
    dci_sigma_alpha_down2(z, z, z, Na, Nb, n, 1, kb);
    dci_sigma_alpha_up2(z, z, z, Na, Nb, n, 1, kb);
    dci_sigma_beta_down2(z, z, z, Na, Nb, n, ka, 1);
    dci_sigma_beta_up2(z, z, z, Na, Nb, n, ka, 1);
    dci_sigma_both_down(z, z, z, Na, Nb, n, 0, kb);
    dci_sigma_both_up(z, z, z, Na, Nb, n, ka, 0);
    dci_tdm_alpha_down(z, z, z, z, Na, Nb, n, 0, kb);
    dci_tdm_beta_down(z, z, z, z, Na, Nb, n, ka, 0);
    dci_tdm_alpha_down2(z, z, z, Na, Nb, n, 1, kb);
    dci_tdm_beta_down2(z, z, z, Na, Nb, n, ka, 1);
    dci_tdm_both_down(z, z, z, Na, Nb, n, 0, 0);
    dci_density_alpha_down(z, z, z, Na, Nb, n, 0, kb);
    dci_density_beta_down(z, z, z, Na, Nb, n, ka, 0);
    dci_density_alpha_down2(z, z, Na, Nb, n, 1, kb);
    dci_density_beta_down2(z, z, Na, Nb, n, ka, 1);
    dci_density_both_down(z, z, Na, Nb, n, 0, 0);
  }
  // Lower blocks empty through too many levels for the spin.
  dci_sigma_alpha_up(z, z, z, z, 1, 1, 2, 3, 0);
  dci_sigma_both_up(z, z, z, 1, 0, 2, 1, 1);
  dci_sigma_beta_up2(z, z, z, 1, 1, 3, 0, 4);
  EXPECT_EQ(ci_test::pool_free(), before);
}

// A higher block that is empty (the lower one is not): the call adds nothing.
TEST_F(WorkedNumbers, EmptyHigherBlockAddsNothing) {
  const ci_oracle::Integrals x = ci_oracle::random_integrals(3, 5);
  std::vector<double> F(6, 0.3);
  // Na = 1, n = 3: alpha level 2 does not exist; lower (1, 0) has 2 elements.
  std::vector<double> sigma = {1.0, 2.0};
  const double C = 7.0;
  dci_sigma_alpha_down(sigma.data(), &C, F.data(), x.v.data(), 1, 1, 3, 2, 0);
  dci_sigma_alpha_up(sigma.data(), &C, F.data(), x.v.data(), 1, 1, 3, 2, 0);
  EXPECT_EQ(sigma[0], 1.0);
  EXPECT_EQ(sigma[1], 2.0);
  // Level exchange into an empty first block: ka = Na.
  double s = 5.0;
  std::vector<double> c2(4, 1.0);
  dci_sigma_shift_down(&s, c2.data(), x.v.data(), 1, 1, 3, 1, 1);
  EXPECT_EQ(s, 5.0);
}

}  // namespace
}  // namespace kelvane
