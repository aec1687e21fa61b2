// The local fits of the fitted-integral test option on random data: the
// pair-local fit keeps the first nc moments of every product, and with one
// atom it and the quartet-local integrals reduce to the full fit.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "generated/sn/ri_r.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using VecRiRTestFits = std::vector<double>;

// Row-wise index into a packed lower triangle, the same for either order of p and q: (2, 1) and
// (1, 2) both give 2 * 3 / 2 + 1 = 4.
int64_t packed_ri_r_test_fits(int64_t p, int64_t q) { return p >= q ? p * (p + 1) / 2 + q : q * (q + 1) / 2 + p; }

// The offsets hold each atom's first function and end with the total, so off_f = {0, 5, 9, 13}
// means three atoms and M = 13. off_b must stay declared before natom, whose initializer reads the
// member because the parameter has been moved from.
struct FitData {
  std::vector<int32_t> off_f, off_b;
  int32_t natom, M, N;
  int64_t P;
  // R is stored as M rows of P pairs, moments as 4 rows of P and fit_moments as 4 rows of M; V is
  // a packed triangle and Vinv a full square.
  VecRiRTestFits R, V, moments, fit_moments, Vinv;
  FitData(std::vector<int32_t> f, std::vector<int32_t> b, unsigned seed)
      : off_f(std::move(f)), off_b(std::move(b)), natom(static_cast<int32_t>(off_b.size()) - 1) {
    M = off_f.back();
    N = off_b.back();
    P = int64_t{N} * (N + 1) / 2;
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    auto fill = [&](VecRiRTestFits& x, int64_t n) {
      x.resize(static_cast<size_t>(n));
      for (double& v : x) v = u(gen);
    };
    fill(R, M * P);
    fill(moments, 4 * P);
    fill(fit_moments, 4 * int64_t{M});
    VecRiRTestFits B;
    fill(B, int64_t{M} * M);
    VecRiRTestFits full(static_cast<size_t>(M) * M, 0.0);
    for (int m = 0; m < M; ++m)
      for (int n = 0; n < M; ++n) {
        // B B^T plus the unit matrix is symmetric with eigenvalues of at least 1, so the division
        // by e[k] below does not meet a zero.
        for (int k = 0; k < M; ++k) full[m * M + n] += B[m * M + k] * B[n * M + k];
        if (m == n) full[m * M + n] += 1.0;
      }
    V.assign(static_cast<size_t>(M) * (M + 1) / 2, 0.0);
    for (int m = 0; m < M; ++m)
      for (int n = 0; n <= m; ++n) V[packed_ri_r_test_fits(m, n)] = full[m * M + n];
    // V^-1 through the eigenpairs.
    VecRiRTestFits P2 = V, U(static_cast<size_t>(M) * M), e(M);
    // The solver works on the copy P2 because V itself is still passed to the fits. Eigenvector k
    // is read from row k of U.
    la_eigen_symmetric(P2.data(), U.data(), e.data(), M);
    Vinv.assign(static_cast<size_t>(M) * M, 0.0);
    for (int m = 0; m < M; ++m)
      for (int n = 0; n < M; ++n)
        for (int k = 0; k < M; ++k) Vinv[m * M + n] += U[k * M + m] * U[k * M + n] / e[k];
  }
  VecRiRTestFits pair_fit(int32_t nc) const {
    VecRiRTestFits W(static_cast<size_t>(M * P));
    oo_ri_r_pair_local_fit(W.data(), R.data(), V.data(), moments.data(), fit_moments.data(), off_f.data(),
                           off_b.data(), natom, M, N, nc);
    return W;
  }
};

TEST(RiRLocalFits, PairFitKeepsTheFirstMoments) {
  mem_hook(nullptr, int64_t{1} << 22, 0);
  // At least four fitting functions per atom, so that four moments can be kept.
  const FitData d({0, 5, 9, 13}, {0, 3, 5, 6}, 3);
  for (int32_t nc = 1; nc <= 4; ++nc) {
    const VecRiRTestFits W = d.pair_fit(nc);
    double worst = 0.0;
    for (int64_t pq = 0; pq < d.P; ++pq)
      for (int32_t c = 0; c < nc; ++c) {
        // Moment c of the fitted product, to be equal to moment c of the product itself; rows from
        // nc on are not compared.
        double s = 0.0;
        for (int32_t m = 0; m < d.M; ++m) s += W[m * d.P + pq] * d.fit_moments[c * d.M + m];
        worst = std::max(worst, std::fabs(s - d.moments[c * d.P + pq]));
      }
    EXPECT_LT(worst, 1e-10) << "nc=" << nc;
  }
}

TEST(RiRLocalFits, OneAtomGivesTheFullFit) {
  mem_hook(nullptr, int64_t{1} << 22, 0);
  const FitData d({0, 6}, {0, 4}, 5);
  // nc = 0: W_m = sum_n V^-1(m,n) R_n.
  const VecRiRTestFits W = d.pair_fit(0);
  double worst = 0.0;
  for (int32_t m = 0; m < d.M; ++m)
    for (int64_t pq = 0; pq < d.P; ++pq) {
      // The reference uses Vinv from the eigenpairs while the fit is handed V, so the two results
      // come by separate routes.
      double want = 0.0;
      for (int32_t n = 0; n < d.M; ++n) want += d.Vinv[m * d.M + n] * d.R[n * d.P + pq];
      worst = std::max(worst, std::fabs(W[m * d.P + pq] - want));
    }
  EXPECT_LT(worst, 1e-10);
  // The quartet-local integrals: sum_mn R_m(pq) V^-1(m,n) R_n(rs).
  VecRiRTestFits G(static_cast<size_t>(d.P * (d.P + 1) / 2), 0.0);
  // G is the packed triangle over pairs of pairs: N = 4 gives P = 10 and 55 elements, which the
  // loop with rs <= pq visits once each.
  oo_ri_r_quartet_local_integrals(G.data(), d.R.data(), d.V.data(), d.off_f.data(), d.off_b.data(), d.natom);
  worst = 0.0;
  for (int64_t pq = 0; pq < d.P; ++pq)
    for (int64_t rs = 0; rs <= pq; ++rs) {
      double want = 0.0;
      for (int32_t m = 0; m < d.M; ++m)
        for (int32_t n = 0; n < d.M; ++n) want += d.R[m * d.P + pq] * d.Vinv[m * d.M + n] * d.R[n * d.P + rs];
      worst = std::max(worst, std::fabs(G[packed_ri_r_test_fits(pq, rs)] - want));
    }
  EXPECT_LT(worst, 1e-9);
}

}  // namespace
}  // namespace kelvane
