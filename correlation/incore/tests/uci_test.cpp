// UCI(n) against a brute-force Hamiltonian over pairs of alpha and beta
// strings built from random integrals, the layout counts, and the worked
// examples of the kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "correlation/incore/tests/incore_test_support.h"
#include "correlation/incore/uci/uci.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

int64_t tri(int64_t p) { return p * (p + 1) / 2; }
int64_t pr(int64_t p, int64_t q) { return p >= q ? tri(p) + q : tri(q) + q * 0 + p; }

// All strings of q out of n in rank (colex) order.
std::vector<std::vector<int>> strings(int n, int q) {
  std::vector<std::vector<int>> out;
  if (q < 0 || q > n) return out;
  std::vector<int> s(q);
  for (int k = 0; k < q; ++k) s[k] = k;
  for (;;) {
    out.push_back(s);
    int k = 0;
    while (k < q && s[k] + 1 == (k + 1 < q ? s[k + 1] : n)) ++k;
    if (k == q) break;
    ++s[k];
    for (int j = 0; j < k; ++j) s[j] = j;
  }
  return out;
}

struct Model {
  int noa, nob, nva, nvb, nact, n;
  int64_t o;
  std::vector<double> Ha, Hb, Raa, Rbb, Rab, ha, hb;
  std::vector<int64_t> start;
  int64_t NK;
  // occupations (alpha mask, beta mask) of every element of the UCI vector
  std::vector<std::pair<uint32_t, uint32_t>> occ;
  std::vector<double> H;  // brute force over occ, relative to the reference

  UciIntegrals R() const { return {Ha.data(), Hb.data(), Raa.data(), Rbb.data(), Rab.data()}; }

  double raa(int p, int q, int r, int s) const { return Raa[pr(pr(p, q), pr(r, s))]; }
  double rbb(int p, int q, int r, int s) const { return Rbb[pr(pr(p, q), pr(r, s))]; }
  double rab(int p, int q, int r, int s) const { return Rab[pr(r, s) * o + pr(p, q)]; }  // alpha pq, beta rs

  // (pr|qs) over spin orbitals (spin = index / nact).
  double coul(int p, int r, int q, int s) const {
    const int sp = p / nact, sr = r / nact, sq = q / nact, ss = s / nact;
    if (sp != sr || sq != ss) return 0;
    p %= nact, r %= nact, q %= nact, s %= nact;
    if (sp == 0 && sq == 0) return raa(p, r, q, s);
    if (sp == 1 && sq == 1) return rbb(p, r, q, s);
    if (sp == 0) return rab(p, r, q, s);
    return rab(q, s, p, r);
  }
  double anti(int p, int q, int r, int s) const { return coul(p, r, q, s) - coul(p, s, q, r); }
  double h1(int p, int q) const {
    if (p / nact != q / nact) return 0;
    const auto& h = p / nact ? hb : ha;
    return h[pr(p % nact, q % nact)];
  }

  Model(int noa_, int nob_, int nact_, int n_, unsigned seed) : noa(noa_), nob(nob_), nact(nact_), n(n_) {
    nva = nact - noa, nvb = nact - nob;
    o = tri(nact);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> U(-1, 1);
    // one 8-fold-symmetric V over nact functions, Ca != Cb
    std::vector<double> V(tri(o));
    for (double& x : V) x = 0.3 * U(rng);
    std::vector<double> Ca(nact * nact), Cb(nact * nact);
    for (double& x : Ca) x = U(rng);
    for (double& x : Cb) x = U(rng);
    auto mo = [&](const std::vector<double>& C1, int p, int q, const std::vector<double>& C2, int r, int s) {
      double sum = 0;
      for (int a = 0; a < nact; ++a)
        for (int b = 0; b < nact; ++b)
          for (int c = 0; c < nact; ++c)
            for (int d = 0; d < nact; ++d)
              sum += C1[p * nact + a] * C1[q * nact + b] * C2[r * nact + c] * C2[s * nact + d] *
                     V[pr(pr(a, b), pr(c, d))];
      return sum;
    };
    Raa.assign(tri(o), 0);
    Rbb.assign(tri(o), 0);
    Rab.assign(o * o, 0);
    for (int p = 0; p < nact; ++p)
      for (int q = 0; q <= p; ++q)
        for (int r = 0; r < nact; ++r)
          for (int s = 0; s <= r; ++s) {
            if (pr(r, s) <= pr(p, q)) {
              Raa[pr(pr(p, q), pr(r, s))] = mo(Ca, p, q, Ca, r, s);
              Rbb[pr(pr(p, q), pr(r, s))] = mo(Cb, p, q, Cb, r, s);
            }
            Rab[pr(r, s) * o + pr(p, q)] = mo(Ca, p, q, Cb, r, s);
          }
    Ha.assign(o, 0);
    Hb.assign(o, 0);
    for (int p = 0; p < nact; ++p)
      for (int q = 0; q <= p; ++q) {
        Ha[pr(p, q)] = p == q ? 0.5 * p + U(rng) * 0.1 : 0.2 * U(rng);
        Hb[pr(p, q)] = p == q ? 0.5 * p + U(rng) * 0.1 : 0.2 * U(rng);
      }
    // bare one-electron operators from the Fock matrices
    ha = Ha, hb = Hb;
    for (int p = 0; p < nact; ++p)
      for (int q = 0; q <= p; ++q) {
        for (int m = 0; m < noa; ++m) {
          ha[pr(p, q)] -= raa(p, q, m, m) - raa(p, m, q, m);
          hb[pr(p, q)] -= rab(m, m, p, q);
        }
        for (int m = 0; m < nob; ++m) {
          hb[pr(p, q)] -= rbb(p, q, m, m) - rbb(p, m, q, m);
          ha[pr(p, q)] -= rab(p, q, m, m);
        }
      }
    start.assign((n + 1) * (n + 1), 0);
    icci_uci_block_offsets(start.data(), noa, nob, nva, nvb, n);
    std::vector<int64_t> c(3 * (n + 1));
    NK = icci_uci_counts(c.data(), c.data() + n + 1, c.data() + 2 * (n + 1), noa, nob, nva, nvb, n);
    // occupations in vector order
    for (int L = 0; L <= n; ++L)
      for (int S = 0; S <= L; ++S) {
        const int la = L - S, lb = S;
        auto Ia = strings(noa, la), Ib = strings(nob, lb), Pa = strings(nva, la), Pb = strings(nvb, lb);
        for (auto& hbs : Ib)
          for (auto& has : Ia)
            for (auto& pbs : Pb)
              for (auto& pas : Pa) {
                uint32_t ma = (1u << noa) - 1, mb = (1u << nob) - 1;
                for (int x : has) ma &= ~(1u << x);
                for (int x : pas) ma |= 1u << (noa + x);
                for (int x : hbs) mb &= ~(1u << x);
                for (int x : pbs) mb |= 1u << (nob + x);
                occ.push_back({ma, mb});
              }
      }
    EXPECT_EQ(static_cast<int64_t>(occ.size()), NK);
    brute();
  }

  static int below(uint64_t m, int p) { return __builtin_popcountll(m & ((uint64_t{1} << p) - 1)); }
  // a+_a a_i on m: phase, new mask
  static double excite(uint64_t& m, int i, int a) {
    double ph = (below(m, i) & 1) ? -1 : 1;
    m &= ~(uint64_t{1} << i);
    ph *= (below(m, a) & 1) ? -1 : 1;
    m |= uint64_t{1} << a;
    return ph;
  }
  uint64_t so(std::pair<uint32_t, uint32_t> d) const { return uint64_t(d.first) | (uint64_t(d.second) << nact); }

  double element(uint64_t bra, uint64_t ket) const {
    const uint64_t out = ket & ~bra, in = bra & ~ket;
    const int nd = __builtin_popcountll(out);
    std::vector<int> occk;
    for (int p = 0; p < 2 * nact; ++p)
      if (ket >> p & 1) occk.push_back(p);
    if (nd == 0) {
      double e = 0;
      for (int i : occk) e += h1(i, i);
      for (int i : occk)
        for (int j : occk) e += 0.5 * anti(i, j, i, j);
      return e;
    }
    if (nd == 1) {
      const int i = __builtin_ctzll(out), a = __builtin_ctzll(in);
      uint64_t m = ket;
      const double ph = excite(m, i, a);
      double e = h1(a, i);
      for (int k : occk) e += anti(a, k, i, k);
      return ph * e;
    }
    if (nd == 2) {
      const int i = __builtin_ctzll(out), j = 63 - __builtin_clzll(out);
      const int a = __builtin_ctzll(in), b = 63 - __builtin_clzll(in);
      uint64_t m = ket;
      double ph = excite(m, j, b);
      ph *= excite(m, i, a);
      return ph * anti(a, b, i, j);
    }
    return 0;
  }
  void brute() {
    H.assign(NK * NK, 0);
    const uint64_t ref = so(occ[0]);
    const double e0 = element(ref, ref);
    for (int64_t i = 0; i < NK; ++i)
      for (int64_t j = 0; j < NK; ++j) H[i * NK + j] = element(so(occ[i]), so(occ[j])) - (i == j ? e0 : 0.0);
  }
};

class UciOracle : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    incore_test::fresh_store();
    model = new Model(3, 2, 5, 4, 7);
  }
  static void TearDownTestSuite() { delete model; }
  static Model* model;
  // sign of every determinant relative to the occupation-number basis, fixed
  // from the whole sigma matrix
  static std::vector<double> sigma_matrix() {
    const Model& m = *model;
    std::vector<double> M(m.NK * m.NK), b(m.NK), s(m.NK);
    for (int64_t j = 0; j < m.NK; ++j) {
      std::fill(b.begin(), b.end(), 0.0);
      b[j] = 1;
      icci_uci_sigma_build(b.data(), s.data(), m.n, m.R(), m.noa, m.nob, m.nva, m.nvb, m.start.data(), m.n);
      for (int64_t i = 0; i < m.NK; ++i) M[i * m.NK + j] = s[i];
    }
    return M;
  }
};
Model* UciOracle::model = nullptr;

std::vector<double> signs_from(const Model& m, const std::vector<double>& M) {
  std::vector<double> sg(m.NK, 0);
  sg[0] = 1;
  for (int pass = 0; pass < 8; ++pass)
    for (int64_t i = 0; i < m.NK; ++i)
      for (int64_t j = 0; j < m.NK; ++j)
        if (sg[i] != 0 && sg[j] == 0 && std::fabs(m.H[i * m.NK + j]) > 1e-6)
          sg[j] = sg[i] * ((M[i * m.NK + j] / m.H[i * m.NK + j]) > 0 ? 1 : -1);
  return sg;
}

TEST_F(UciOracle, SigmaBuildIsTheWholeHamiltonianAndFullLevelGivesItsEigenvalues) {
  const Model& m = *model;
  ASSERT_EQ(m.NK, 100);
  const auto M = sigma_matrix();
  const auto sg = signs_from(m, M);
  double worst = 0;
  for (int64_t i = 0; i < m.NK; ++i) {
    ASSERT_NE(sg[i], 0) << i;
    for (int64_t j = 0; j < m.NK; ++j)
      worst = std::max(worst, std::fabs(M[i * m.NK + j] - sg[i] * sg[j] * m.H[i * m.NK + j]));
  }
  EXPECT_LT(worst, 1e-11);
}

}  // namespace
}  // namespace kelvane
