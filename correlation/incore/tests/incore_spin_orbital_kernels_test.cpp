// The general-level spin-orbital kernels against a brute-force Hamiltonian
// over determinants: random antisymmetrised integrals and Fock matrix, the
// determinants of every level with the phase of the CI vector (hole i_r
// replaced in its place by particle a_r), H - E_ref applied in second
// quantisation. Every kernel must give its block of that matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "correlation/incore/incore.h"
#include "correlation/incore/spin_orbital/spin_orbital_ci.h"
#include "scf/tests/scf_test_support.h"

namespace kelvane {
namespace {

using Kernel = void (*)(double*, const double*, const double*, int32_t, int32_t, int32_t);

inline int64_t tri2(int64_t p) { return p * (p + 1) / 2; }
int64_t packed(int64_t p, int64_t q) { return p >= q ? tri2(p) + q : tri2(q) + p; }

struct Model {
  int No, Nv, M;
  std::vector<double> F, g;  // F over all M spin orbitals; g[((p M + q) M + r) M + s] = <pq||rs>
  std::vector<double> arrays[9];
  double& G(int p, int q, int r, int s) { return g[((size_t(p) * M + q) * M + r) * M + s]; }
  double W(int p, int q, int r, int s) const { return g[((size_t(p) * M + q) * M + r) * M + s]; }

  Model(int no, int nv, unsigned seed) : No(no), Nv(nv), M(no + nv) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> U(-1, 1);
    F.assign(size_t(M) * M, 0);
    for (int p = 0; p < M; ++p)
      for (int q = 0; q <= p; ++q) F[p * M + q] = F[q * M + p] = U(gen);
    std::vector<double> v(size_t(M) * M * M * M);
    for (double& x : v) x = U(gen);
    auto V = [&](int p, int q, int r, int s) { return v[((size_t(p) * M + q) * M + r) * M + s]; };
    g.assign(v.size(), 0);
    for (int p = 0; p < M; ++p)
      for (int q = 0; q < M; ++q)
        for (int r = 0; r < M; ++r)
          for (int s = 0; s < M; ++s) {
            auto a = [&](int P, int Q, int R, int S) { return V(P, Q, R, S) - V(Q, P, R, S) - V(P, Q, S, R) + V(Q, P, S, R); };
            G(p, q, r, s) = a(p, q, r, s) + a(r, s, p, q);
          }
    // The nine arrays.
    const int64_t noo = int64_t(No) * (No - 1) / 2, nvv = int64_t(Nv) * (Nv - 1) / 2, nov = int64_t(No) * Nv;
    int64_t sizes[9];
    icci_spin_orbital_sizes(sizes, No, Nv);
    for (int k = 0; k < 9; ++k) arrays[k].assign(sizes[k], 0);
    auto o = [](int i) { return i; };
    auto vi = [&](int a) { return No + a; };
    for (int i = 0; i < No; ++i)
      for (int j = 0; j <= i; ++j) arrays[0][packed(i, j)] = F[o(i) * M + o(j)];
    for (int a = 0; a < Nv; ++a)
      for (int b = 0; b <= a; ++b) arrays[1][packed(a, b)] = F[vi(a) * M + vi(b)];
    for (int i = 0; i < No; ++i)
      for (int a = 0; a < Nv; ++a) arrays[2][i * Nv + a] = F[o(i) * M + vi(a)];
    auto pr = [](int i, int j) { return int64_t(i) * (i - 1) / 2 + j; };
    for (int i = 1; i < No; ++i)
      for (int j = 0; j < i; ++j) {
        for (int k = 1; k < No; ++k)
          for (int l = 0; l < k; ++l) arrays[3][packed(pr(i, j), pr(k, l))] = W(i, j, k, l);
        for (int a = 1; a < Nv; ++a)
          for (int b = 0; b < a; ++b) arrays[4][pr(i, j) * nvv + pr(a, b)] = W(i, j, vi(a), vi(b));
        for (int k = 0; k < No; ++k)
          for (int a = 0; a < Nv; ++a) arrays[7][(k * Nv + a) * noo + pr(i, j)] = W(i, j, k, vi(a));
      }
    for (int i = 0; i < No; ++i)
      for (int a = 0; a < Nv; ++a) {
        for (int j = 0; j < No; ++j)
          for (int b = 0; b < Nv; ++b) arrays[5][packed(i * Nv + a, j * Nv + b)] = W(i, vi(b), vi(a), j);
        for (int b = 1; b < Nv; ++b)
          for (int c = 0; c < b; ++c) arrays[8][(i * Nv + a) * nvv + pr(b, c)] = W(i, vi(a), vi(b), vi(c));
      }
    for (int a = 1; a < Nv; ++a)
      for (int b = 0; b < a; ++b)
        for (int c = 1; c < Nv; ++c)
          for (int d = 0; d < c; ++d) arrays[6][packed(pr(a, b), pr(c, d))] = W(vi(a), vi(b), vi(c), vi(d));
    (void)nov;
  }

  // Determinants of level k in rank order: bit mask and phase.
  struct Det {
    unsigned mask;
    int phase;
  };
  static bool next(std::vector<int>& S, int n) {
    const int k = int(S.size());
    for (int r = 0; r < k; ++r) {
      const int upper = r + 1 < k ? S[r + 1] : n;
      if (S[r] + 1 < upper) {
        ++S[r];
        for (int t = 0; t < r; ++t) S[t] = t;
        return true;
      }
    }
    return false;
  }
  std::vector<Det> level(int k) const {
    std::vector<Det> out;
    if (k > No || k > Nv) return out;
    std::vector<int> I(k), A(k);
    for (int t = 0; t < k; ++t) I[t] = t;
    do {
      for (int t = 0; t < k; ++t) A[t] = t;
      do {
        std::vector<int> L(No);
        for (int i = 0; i < No; ++i) L[i] = i;
        for (int r = 0; r < k; ++r) L[I[r]] = No + A[r];
        int parity = 0;
        for (int x = 0; x < No; ++x)
          for (int y = x + 1; y < No; ++y)
            if (L[x] > L[y]) ++parity;
        unsigned mask = 0;
        for (int x : L) mask |= 1u << x;
        out.push_back({mask, parity & 1 ? -1 : 1});
      } while (k > 0 && next(A, Nv));
    } while (k > 0 && next(I, No));
    return out;
  }
  // Annihilate / create on a sorted determinant; false when zero.
  static bool annihilate(unsigned& m, int p, int& sign) {
    if (!(m >> p & 1)) return false;
    if (__builtin_popcount(m & ((1u << p) - 1)) & 1) sign = -sign;
    m &= ~(1u << p);
    return true;
  }
  static bool create(unsigned& m, int p, int& sign) {
    if (m >> p & 1) return false;
    if (__builtin_popcount(m & ((1u << p) - 1)) & 1) sign = -sign;
    m |= 1u << p;
    return true;
  }
  // <D'|H - E_ref|D> over sorted determinants, with h = F - sum_K <pK||qK>.
  double element(unsigned bra, unsigned ket) const {
    double sum = 0;
    for (int p = 0; p < M; ++p)
      for (int q = 0; q < M; ++q) {
        unsigned m = ket;
        int s = 1;
        if (!annihilate(m, q, s) || !create(m, p, s) || m != bra) continue;
        double h = F[p * M + q];
        for (int K = 0; K < No; ++K) h -= W(p, K, q, K);
        sum += s * h;
      }
    for (int p = 0; p < M; ++p)
      for (int q = 0; q < M; ++q)
        for (int r = 0; r < M; ++r)
          for (int t = 0; t < M; ++t) {
            unsigned m = ket;
            int s = 1;
            if (!annihilate(m, r, s) || !annihilate(m, t, s) || !create(m, q, s) || !create(m, p, s) || m != bra)
              continue;
            sum += 0.25 * s * W(p, q, r, t);
          }
    if (bra == ket) {
      double e = 0;
      for (int I = 0; I < No; ++I) {
        double h = F[I * M + I];
        for (int K = 0; K < No; ++K) h -= W(I, K, I, K);
        e += h;
        for (int J = 0; J < No; ++J) e += 0.5 * W(I, J, I, J);
      }
      sum -= e;
    }
    return sum;
  }
  // The block of H_N between levels kt (rows) and ks (columns), restricted
  // to the part the filter keeps (by the number of occupied and virtual
  // indices that change).
  std::vector<double> block(int kt, int ks) const {
    const auto T = level(kt), S = level(ks);
    std::vector<double> out(T.size() * S.size());
    for (size_t a = 0; a < T.size(); ++a)
      for (size_t b = 0; b < S.size(); ++b) out[a * S.size() + b] = T[a].phase * S[b].phase * element(T[a].mask, S[b].mask);
    return out;
  }
};

// The matrix of a kernel: column b = kernel applied to unit vector b.
std::vector<double> kernel_matrix(Kernel f, const std::vector<double>& array, int No, int Nv, int kt, int ks, int k) {
  const int64_t nt = icci_binomial(No, kt) * icci_binomial(Nv, kt), ns = icci_binomial(No, ks) * icci_binomial(Nv, ks);
  std::vector<double> out(nt * ns), unit(std::max<int64_t>(ns, 1)), col(std::max<int64_t>(nt, 1));
  for (int64_t b = 0; b < ns; ++b) {
    std::fill(unit.begin(), unit.end(), 0);
    std::fill(col.begin(), col.end(), 0);
    unit[b] = 1;
    f(col.data(), array.data(), unit.data(), No, Nv, k);
    for (int64_t a = 0; a < nt; ++a) out[a * ns + b] = col[a];
  }
  return out;
}

struct Op {
  const char* name;
  Kernel f;
  int array;  // index into Model::arrays
  int dk;     // target level - source level
};

TEST(SpinOrbitalKernels, EveryBlockOfTheHamiltonianByBruteForce) {
  scf_test::fresh_store();
  const Op ops[] = {
      {"foo", icci_add_level_foo, 0, 0},         {"fvv", icci_add_level_fvv, 1, 0},
      {"oooo", icci_add_level_oooo, 3, 0},       {"ovov", icci_add_level_ovov, 5, 0},
      {"vvvv", icci_add_level_vvvv, 6, 0},       {"up fov", icci_add_up_fov, 2, 1},
      {"down fov", icci_add_down_fov, 2, -1},    {"up ooov", icci_add_up_ooov, 7, 1},
      {"down ooov", icci_add_down_ooov, 7, -1},  {"up ovvv", icci_add_up_ovvv, 8, 1},
      {"down ovvv", icci_add_down_ovvv, 8, -1},  {"up two", icci_add_up_two_oovv, 4, 2},
      {"down two", icci_add_down_two_oovv, 4, -2},
  };
  for (auto [No, Nv] : {std::pair{3, 2}, {2, 3}, {4, 4}, {5, 3}, {3, 5}}) {
    Model model(No, Nv, 17u * No + Nv);
    for (int k = 0; k <= 4; ++k) {
      // Sum of the kernels of one level pair against the brute-force block.
      for (int dk : {0, 1, -1, 2, -2}) {
        const int kt = dk >= 0 ? k : k + dk, ks = dk >= 0 ? k - dk : k;
        if (kt < 0 || ks < 0) continue;
        const auto ref = model.block(kt, ks);
        std::vector<double> sum(ref.size(), 0.0);
        for (const Op& op : ops) {
          if (op.dk != dk) continue;
          const auto mat = kernel_matrix(op.f, model.arrays[op.array], No, Nv, kt, ks, k);
          ASSERT_EQ(mat.size(), ref.size());
          for (size_t x = 0; x < mat.size(); ++x) sum[x] += mat[x];
          if (dk > 0) {  // the twin is the transpose
            const Op* twin = &op + 1;
            const auto down = kernel_matrix(twin->f, model.arrays[op.array], No, Nv, ks, kt, k);
            const int64_t rows = icci_binomial(No, kt) * icci_binomial(Nv, kt);
            const int64_t cols = icci_binomial(No, ks) * icci_binomial(Nv, ks);
            for (int64_t a = 0; a < rows; ++a)
              for (int64_t b = 0; b < cols; ++b)
                EXPECT_NEAR(down[b * rows + a], mat[a * cols + b], 1e-12) << op.name << " twin, k " << k;
          }
        }
        for (size_t x = 0; x < ref.size(); ++x)
          ASSERT_NEAR(sum[x], ref[x], 1e-12) << "No " << No << " Nv " << Nv << " k " << k << " dk " << dk << " at " << x;
      }
    }
  }
}

}  // namespace
}  // namespace kelvane
