// The coupled-cluster ionised sigma row of the spin-orbital driver against
// the determinant oracle: for a two-hole-one-particle vector and the doubles
// of a converged CCSD ground state (singles left out), the configuration-
// interaction terms plus the doubles term give the one-hole and
// two-hole-one-particle projection of e^-T2 (H - E_ref) e^T2 R |ref>.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "generated/ionised_kernels/ccsd_ionised_row.h"
#include "generated/ionised_kernels/tests/ip_test_support.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::ip_test {
namespace {

TEST(IonisedCcsdRow, DoublesTermsMatchSimilarityTransformedHamiltonian) {
  for (const Shape sh : {Shape{4, 0, 4, 0}, Shape{2, 1, 2, 2}}) {
    const SpinOrbitalSystem sys = make_system(sh, 181);
    const MoBlockSet b = s_blocks(sys);
    const int no = sys.no, nv = sys.nv;
    Vec t1, t2;
    ASSERT_TRUE(oracle::solve_ccsd(sys.ints, no, nv, t1, t2));
    std::fill(t1.begin(), t1.end(), 0.0);
    const Vec x1(no, 0.0), x2 = antisymmetric_ionised(2, no, nv, 4);
    ensure_pool();
    Pair s = s_sigma(b, {x1, x2});
    gk_s_ip_s1_x2t1(s.x1.data(), t1.data(), x2.data(), b.rvvoo.data(), 1.0, no, nv);
    gk_s_ip_s2_x2t1(s.x2.data(), t1.data(), x2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), 1.0, no, nv);
    gk_s_ip_s2_x2t2(s.x2.data(), t2.data(), x2.data(), b.rvvoo.data(), 1.0, no, nv);
    const oracle::SparseState e = oracle::exp_excite(t1.data(), t2.data(), no, nv, oracle::ionise(x2.data(), 2, no, nv));
    const oracle::SparseState h = oracle::exp_excite(
        t1.data(), t2.data(), no, nv, oracle::apply_normal_hamiltonian(sys.ints, no, e), -1.0);
    EXPECT_LT(max_gap(s.x1, oracle::ionised_amplitudes(oracle::project(h, no, 0), 1, no, nv)), 1e-10) << no;
    EXPECT_LT(max_gap(s.x2, oracle::ionised_amplitudes(oracle::project(h, no, 1), 2, no, nv)), 1e-10) << no;
  }
}

}  // namespace
}  // namespace kelvane::ip_test

namespace kelvane::ip_test {
namespace {

// The whole sigma with the singles: dressed blocks, then the doubles row.
Pair dressed_sigma(const MoBlockSet& b, const Vec& t1, const Vec& t2, const Pair& x) {
  return s_dressed_sigma(b, t1, t2, x);
}

// The projection of exp(-T) (H - E_ref) exp(T) (X1 + X2) |ref>.
Pair oracle_sigma(const SpinOrbitalSystem& sys, const Vec& t1, const Vec& t2, const Pair& x) {
  const int no = sys.no, nv = sys.nv;
  oracle::SparseState r = oracle::ionise(x.x1.data(), 1, no, nv);
  oracle::add_to(r, oracle::ionise(x.x2.data(), 2, no, nv));
  const oracle::SparseState e = oracle::exp_excite(t1.data(), t2.data(), no, nv, r);
  const oracle::SparseState h =
      oracle::exp_excite(t1.data(), t2.data(), no, nv, oracle::apply_normal_hamiltonian(sys.ints, no, e), -1.0);
  return {oracle::ionised_amplitudes(oracle::project(h, no, 0), 1, no, nv),
          oracle::ionised_amplitudes(oracle::project(h, no, 1), 2, no, nv)};
}

// Each part of the vector alone and both together.
TEST(IonisedCcsdRow, DressedSigmaIsSimilarityTransformedHamiltonian) {
  for (const Shape sh : {Shape{4, 0, 4, 0}, Shape{2, 1, 2, 2}, Shape{3, 0, 5, 0}}) {
    const SpinOrbitalSystem sys = make_system(sh, 181);
    const MoBlockSet b = s_blocks(sys);
    const int no = sys.no, nv = sys.nv;
    Vec t1, t2;
    ASSERT_TRUE(oracle::solve_ccsd(sys.ints, no, nv, t1, t2));
    ensure_pool();
    for (int part = 1; part <= 3; ++part) {
      Pair x{random_values(no, 5), antisymmetric_ionised(2, no, nv, 4)};
      if (!(part & 1)) std::fill(x.x1.begin(), x.x1.end(), 0.0);
      if (!(part & 2)) std::fill(x.x2.begin(), x.x2.end(), 0.0);
      const Pair s = dressed_sigma(b, t1, t2, x), o = oracle_sigma(sys, t1, t2, x);
      EXPECT_LT(max_gap(s.x1, o.x1), 1e-10) << no << " part " << part;
      EXPECT_LT(max_gap(s.x2, o.x2), 1e-10) << no << " part " << part;
    }
  }
}

}  // namespace
}  // namespace kelvane::ip_test

namespace kelvane::ip_test {
namespace {

// Eigenvalues of a small dense matrix with a real spectrum (column-major
// n x n), ascending: QR steps shifted by the last diagonal element, the last
// row deflated once its off-diagonal part has vanished.
Vec real_eigenvalues(Vec A, int64_t n) {
  Vec out;
  auto at = [&](int64_t r, int64_t c) -> double& { return A[r + n * c]; };
  for (int64_t m = n; m > 0; --m) {
    for (int it = 0; it < 500 && m > 1; ++it) {
      double off = 0.0, scale = 0.0;
      for (int64_t c = 0; c < m - 1; ++c) off = std::fmax(off, std::fabs(at(m - 1, c)));
      for (int64_t r = 0; r < m; ++r) scale = std::fmax(scale, std::fabs(at(r, r)));
      if (off <= 1e-15 * (1.0 + scale)) break;
      // A - mu = QR by Gram-Schmidt (twice) on the leading m x m block, then RQ + mu.
      const double mu = at(m - 1, m - 1) + (it % 11 == 10 ? 1e-3 : 0.0);
      Vec Q(m * m), R(m * m, 0.0);
      for (int64_t c = 0; c < m; ++c) {
        for (int64_t r = 0; r < m; ++r) Q[r + m * c] = at(r, c) - (r == c ? mu : 0.0);
        for (int pass = 0; pass < 2; ++pass)
          for (int64_t k = 0; k < c; ++k) {
            double d = 0.0;
            for (int64_t r = 0; r < m; ++r) d += Q[r + m * k] * Q[r + m * c];
            for (int64_t r = 0; r < m; ++r) Q[r + m * c] -= d * Q[r + m * k];
            R[k + m * c] += d;
          }
        double norm = 0.0;
        for (int64_t r = 0; r < m; ++r) norm += Q[r + m * c] * Q[r + m * c];
        norm = std::sqrt(norm);
        R[c + m * c] = norm;
        for (int64_t r = 0; r < m; ++r) Q[r + m * c] = norm > 0.0 ? Q[r + m * c] / norm : 0.0;
      }
      for (int64_t c = 0; c < m; ++c)
        for (int64_t r = 0; r < m; ++r) {
          double v = r == c ? mu : 0.0;
          for (int64_t k = r; k < m; ++k) v += R[r + m * k] * Q[k + m * c];
          at(r, c) = v;
        }
    }
    out.push_back(at(m - 1, m - 1));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// For two electrons the singles-and-doubles ionised space is the whole
// one-electron space, which exp(T1) maps onto itself and T2 annihilates, so
// the sigma matrix (not symmetric) is similar to H - E_ref there and has the
// exact cation energies minus E_ref as its eigenvalues.
TEST(IonisedCcsdRow, TwoElectronRootsAreExactCationEnergies) {
  for (const Shape sh : {Shape{2, 0, 4, 0}, Shape{1, 1, 2, 2}, Shape{2, 0, 6, 0}}) {
    const SpinOrbitalSystem sys = make_system(sh, 233);
    const MoBlockSet b = s_blocks(sys);
    const int no = sys.no, nv = sys.nv;
    Vec t1, t2;
    ASSERT_TRUE(oracle::solve_ccsd(sys.ints, no, nv, t1, t2));
    ensure_pool();
    const Vec M = ionised_matrix(2, no, nv, [&](const std::vector<Vec>& x, std::vector<Vec>& s) {
      const Pair p = dressed_sigma(b, t1, t2, {x[0], x[1]});
      s[0] = p.x1, s[1] = p.x2;
    });
    const int64_t n = no + static_cast<int64_t>(nv) * (no * (no - 1) / 2);
    double asymmetry = 0.0;
    for (int64_t c = 0; c < n; ++c)
      for (int64_t r = 0; r < c; ++r) asymmetry = std::fmax(asymmetry, std::fabs(M[r + n * c] - M[c + n * r]));
    EXPECT_GT(asymmetry, 1e-4);  // the similarity transform is not unitary
    EXPECT_LT(max_gap(real_eigenvalues(M, n), oracle_cation_energies(sys)), 1e-10);
  }
}

// Nothing in the sigma assumes converged amplitudes: for any singles and
// doubles it is the projection of the similarity-transformed Hamiltonian.
TEST(IonisedCcsdRow, DressedSigmaHoldsForAnyAmplitudes) {
  for (const Shape sh : {Shape{3, 2, 4, 3}, Shape{5, 0, 4, 0}, Shape{4, 4, 2, 2}}) {
    const SpinOrbitalSystem sys = make_system(sh, 307);
    const MoBlockSet b = s_blocks(sys);
    const int no = sys.no, nv = sys.nv;
    const int64_t vo = int64_t{nv} * no;
    const Vec t1 = random_values(vo, 21), t2 = antisymmetrized(random_values(vo * vo, 22), no, nv);
    ensure_pool();
    const Pair x{random_values(no, 23), antisymmetric_ionised(2, no, nv, 24)};
    const Pair s = dressed_sigma(b, t1, t2, x), o = oracle_sigma(sys, t1, t2, x);
    EXPECT_LT(max_gap(s.x1, o.x1), 1e-10) << no;
    EXPECT_LT(max_gap(s.x2, o.x2), 1e-10) << no;
  }
}

// The dressing and the added Fock half take their pool blocks and give
// them back.
TEST(IonisedCcsdRow, DressingAndFockHalfPoolUse) {
  const int no = 3, nv = 4;
  const int64_t vo = nv * no, vooo = vo * no * no, vvoo = vo * vo;
  const Vec t1 = random_values(vo, 7), foo = random_values(no * no, 8), fvo = random_values(vo, 9),
            fvv = random_values(nv * nv, 10), oooo = random_values(no * no * no * no, 11),
            rvooo = random_values(vooo, 12), rvvoo = random_values(vvoo, 13), rvovo = random_values(vvoo, 14),
            rvvvo = random_values(vo * nv * nv, 15), x1 = random_values(no, 16);
  Vec store(s_ip_dressed_size(no, nv)), s2(vo * no, 0.0);
  gen_test::expect_pool_use(
      [&] {
        s_ip_dress(store.data(), t1.data(), foo.data(), fvo.data(), fvv.data(), oooo.data(), rvooo.data(),
                   rvvoo.data(), rvovo.data(), rvvvo.data(), no, nv);
      },
      no * no + nv * nv + vvoo);
  gen_test::expect_pool_use(
      [&] { gk_s_ip_s2_x1t2_fov(s2.data(), rvvoo.data(), x1.data(), fvo.data(), 1.0, no, nv); }, nv);
}

}  // namespace
}  // namespace kelvane::ip_test
