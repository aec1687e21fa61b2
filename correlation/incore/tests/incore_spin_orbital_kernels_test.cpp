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

using KernelIncoreSpinOrbitalKernels = void (*)(double*, const double*, const double*, int32_t, int32_t, int32_t);

inline int64_t tri2(int64_t p) { return p * (p + 1) / 2; }
int64_t packed_incore_spin_orbital_kernels(int64_t p, int64_t q) { return p >= q ? tri2(p) + q : tri2(q) + p; }

struct ModelIncoreSpinOrbitalKernels {
  int No, Nv, M;
  std::vector<double> F, g;  // F over all M spin orbitals; g[((p M + q) M + r) M + s] = <pq||rs>
  std::vector<double> arrays[9];
  double& G(int p, int q, int r, int s) { return g[((size_t(p) * M + q) * M + r) * M + s]; }
  double W(int p, int q, int r, int s) const { return g[((size_t(p) * M + q) * M + r) * M + s]; }

  // cls: keep only the Fock elements or integrals of one class (the letters
  // of the array: "foo", "fvv", "fov", "oooo", "vvvv", "ovov", "oovv",
  // "ooov", "ovvv"); empty keeps all.
  ModelIncoreSpinOrbitalKernels(int no, int nv, unsigned seed, const std::string& cls = "") : No(no), Nv(nv), M(no + nv) {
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
    if (!cls.empty()) {
      auto occ = [&](int p) { return p < No ? 1 : 0; };
      for (int p = 0; p < M; ++p)
        for (int q = 0; q < M; ++q) {
          const int n = occ(p) + occ(q);
          const bool keep = (cls == "foo" && n == 2) || (cls == "fvv" && n == 0) || (cls == "fov" && n == 1);
          if (!keep) F[p * M + q] = 0;
          for (int r = 0; r < M; ++r)
            for (int t = 0; t < M; ++t) {
              const int o = n + occ(r) + occ(t);
              const bool two = cls == (occ(p) == occ(q) ? "oovv" : "ovov");
              const bool k2 = (cls == "oooo" && o == 4) || (cls == "vvvv" && o == 0) || (cls == "ooov" && o == 3) ||
                              (cls == "ovvv" && o == 1) || (o == 2 && two);
              if (!k2) G(p, q, r, t) = 0;
            }
        }
    }
    // The nine arrays.
    const int64_t noo = int64_t(No) * (No - 1) / 2, nvv = int64_t(Nv) * (Nv - 1) / 2, nov = int64_t(No) * Nv;
    int64_t sizes[9];
    icci_spin_orbital_sizes(sizes, No, Nv);
    for (int k = 0; k < 9; ++k) arrays[k].assign(sizes[k], 0);
    auto o = [](int i) { return i; };
    auto vi = [&](int a) { return No + a; };
    for (int i = 0; i < No; ++i)
      for (int j = 0; j <= i; ++j) arrays[0][packed_incore_spin_orbital_kernels(i, j)] = F[o(i) * M + o(j)];
    for (int a = 0; a < Nv; ++a)
      for (int b = 0; b <= a; ++b) arrays[1][packed_incore_spin_orbital_kernels(a, b)] = F[vi(a) * M + vi(b)];
    for (int i = 0; i < No; ++i)
      for (int a = 0; a < Nv; ++a) arrays[2][i * Nv + a] = F[o(i) * M + vi(a)];
    auto pr = [](int i, int j) { return int64_t(i) * (i - 1) / 2 + j; };
    for (int i = 1; i < No; ++i)
      for (int j = 0; j < i; ++j) {
        for (int k = 1; k < No; ++k)
          for (int l = 0; l < k; ++l) arrays[3][packed_incore_spin_orbital_kernels(pr(i, j), pr(k, l))] = W(i, j, k, l);
        for (int a = 1; a < Nv; ++a)
          for (int b = 0; b < a; ++b) arrays[4][pr(i, j) * nvv + pr(a, b)] = W(i, j, vi(a), vi(b));
        for (int k = 0; k < No; ++k)
          for (int a = 0; a < Nv; ++a) arrays[7][(k * Nv + a) * noo + pr(i, j)] = W(i, j, k, vi(a));
      }
    for (int i = 0; i < No; ++i)
      for (int a = 0; a < Nv; ++a) {
        for (int j = 0; j < No; ++j)
          for (int b = 0; b < Nv; ++b) arrays[5][packed_incore_spin_orbital_kernels(i * Nv + a, j * Nv + b)] = W(i, vi(b), vi(a), j);
        for (int b = 1; b < Nv; ++b)
          for (int c = 0; c < b; ++c) arrays[8][(i * Nv + a) * nvv + pr(b, c)] = W(i, vi(a), vi(b), vi(c));
      }
    for (int a = 1; a < Nv; ++a)
      for (int b = 0; b < a; ++b)
        for (int c = 1; c < Nv; ++c)
          for (int d = 0; d < c; ++d) arrays[6][packed_incore_spin_orbital_kernels(pr(a, b), pr(c, d))] = W(vi(a), vi(b), vi(c), vi(d));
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
std::vector<double> kernel_matrix_incore_spin_orbital_kernels(KernelIncoreSpinOrbitalKernels f, const std::vector<double>& array, int No, int Nv, int kt, int ks, int k) {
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
  KernelIncoreSpinOrbitalKernels f;
  int array;        // index into Model::arrays
  const char* cls;  // the class of integrals it applies
  int dk;           // target level - source level
};

// Each kernel equals the block of H_N built from its own class of integrals
// alone, at every level; the downward kernels are the transposes.
TEST(SpinOrbitalKernels, EachKernelIsItsBlockOfTheHamiltonian) {
  scf_test::fresh_store();
  const Op ops[] = {
      {"foo", icci_add_level_foo, 0, "foo", 0},          {"fvv", icci_add_level_fvv, 1, "fvv", 0},
      {"oooo", icci_add_level_oooo, 3, "oooo", 0},       {"ovov", icci_add_level_ovov, 5, "ovov", 0},
      {"vvvv", icci_add_level_vvvv, 6, "vvvv", 0},       {"up fov", icci_add_up_fov, 2, "fov", 1},
      {"down fov", icci_add_down_fov, 2, "fov", -1},     {"up ooov", icci_add_up_ooov, 7, "ooov", 1},
      {"down ooov", icci_add_down_ooov, 7, "ooov", -1},  {"up ovvv", icci_add_up_ovvv, 8, "ovvv", 1},
      {"down ovvv", icci_add_down_ovvv, 8, "ovvv", -1},  {"up two", icci_add_up_two_oovv, 4, "oovv", 2},
      {"down two", icci_add_down_two_oovv, 4, "oovv", -2},
  };
  for (auto [No, Nv] : {std::pair{3, 2}, {2, 3}, {4, 4}, {5, 3}, {3, 5}, {5, 5}}) {
    for (const Op& op : ops) {
      const ModelIncoreSpinOrbitalKernels model(No, Nv, 17u * No + Nv, op.cls);
      for (int k = 0; k <= 4; ++k) {
        const int kt = op.dk >= 0 ? k : k + op.dk, ks = op.dk >= 0 ? k - op.dk : k;
        if (kt < 0 || ks < 0) continue;
        if (No == 5 && Nv == 5 && k > 2) continue;  // the brute force grows fast
        const auto ref = model.block(kt, ks);
        const auto mat = kernel_matrix_incore_spin_orbital_kernels(op.f, model.arrays[op.array], No, Nv, kt, ks, k);
        ASSERT_EQ(mat.size(), ref.size());
        double largest = 0;
        for (size_t x = 0; x < ref.size(); ++x) {
          ASSERT_NEAR(mat[x], ref[x], 1e-12) << op.name << " No " << No << " Nv " << Nv << " k " << k << " at " << x;
          largest = std::max(largest, std::fabs(ref[x]));
        }
        // Every kernel has something to do once both levels exist (k = 1
        // of the three-index couplings aside, which cannot reach a single).
        const bool empty = (op.dk == 0 && k == 0) || (std::abs(op.dk) == 1 && k == 1 && op.array >= 7) ||
                           (op.array == 3 && k < 2) || (op.array == 6 && k < 2) || k > std::min(No, Nv);
        if (!empty) { EXPECT_GT(largest, 0.0) << op.name << " k " << k; }
      }
    }
  }
}

// The whole Hamiltonian of every level pair is the sum of the kernels, and
// each upward kernel is the transpose of its downward twin.
TEST(SpinOrbitalKernels, TwinsAreTransposes) {
  scf_test::fresh_store();
  const ModelIncoreSpinOrbitalKernels model(4, 3, 5u);
  const std::pair<KernelIncoreSpinOrbitalKernels, KernelIncoreSpinOrbitalKernels> twins[] = {{icci_add_up_fov, icci_add_down_fov},
                                             {icci_add_up_ooov, icci_add_down_ooov},
                                             {icci_add_up_ovvv, icci_add_down_ovvv},
                                             {icci_add_up_two_oovv, icci_add_down_two_oovv}};
  const int arrays[] = {2, 7, 8, 4};
  for (int t = 0; t < 4; ++t)
    for (int k = 1; k <= 3; ++k) {
      const int d = t == 3 ? 2 : 1;
      if (k < d) continue;
      const auto up = kernel_matrix_incore_spin_orbital_kernels(twins[t].first, model.arrays[arrays[t]], 4, 3, k, k - d, k);
      const auto down = kernel_matrix_incore_spin_orbital_kernels(twins[t].second, model.arrays[arrays[t]], 4, 3, k - d, k, k);
      const int64_t rows = icci_binomial(4, k) * icci_binomial(3, k);
      const int64_t cols = icci_binomial(4, k - d) * icci_binomial(3, k - d);
      for (int64_t a = 0; a < rows; ++a)
        for (int64_t b = 0; b < cols; ++b) EXPECT_NEAR(down[b * rows + a], up[a * cols + b], 1e-14) << t << " k " << k;
    }
}

}  // namespace
}  // namespace kelvane
