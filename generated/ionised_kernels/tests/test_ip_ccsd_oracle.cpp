// The coupled-cluster ionised sigma row of the spin-orbital driver against
// the determinant oracle: for a two-hole-one-particle vector and the doubles
// of a converged CCSD ground state (singles left out), the configuration-
// interaction terms plus the doubles term give the one-hole and
// two-hole-one-particle projection of e^-T2 (H - E_ref) e^T2 R |ref>.
#include <gtest/gtest.h>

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
  const int no = b.no, nv = b.nv;
  Vec store(s_ip_dressed_size(no, nv));
  const SIpDressed d = s_ip_dress(store.data(), t1.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.roooo.data(),
                                  b.rvooo.data(), b.rvvoo.data(), b.rvovo.data(), b.rvvvo.data(), no, nv);
  Pair s{Vec(no), Vec(int64_t{nv} * no * no)};
  s_ip_ccsd_sigma(s.x1.data(), s.x2.data(), x.x1.data(), x.x2.data(), d, t2.data(), b.rvvoo.data(), no, nv);
  return s;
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

// For two electrons the singles-and-doubles ionised space is the whole
// one-electron space, so the sigma matrix (not symmetric) has the exact
// cation energies minus E_ref as its eigenvalues: each of them makes
// M - lambda singular. Checked by the smallest pivot of a partially pivoted
// elimination, relative to the largest.
double smallest_relative_pivot(Vec A, int64_t n) {
  double lo = INFINITY, hi = 0.0;
  for (int64_t c = 0; c < n; ++c) {
    int64_t p = c;
    for (int64_t r = c + 1; r < n; ++r)
      if (std::fabs(A[r + n * c]) > std::fabs(A[p + n * c])) p = r;
    for (int64_t q = 0; q < n; ++q) std::swap(A[c + n * q], A[p + n * q]);
    const double piv = A[c + n * c];
    lo = std::fmin(lo, std::fabs(piv));
    hi = std::fmax(hi, std::fabs(piv));
    if (piv == 0.0) continue;
    for (int64_t r = c + 1; r < n; ++r) {
      const double f = A[r + n * c] / piv;
      for (int64_t q = c; q < n; ++q) A[r + n * q] -= f * A[c + n * q];
    }
  }
  return hi > 0.0 ? lo / hi : 0.0;
}

TEST(IonisedCcsdRow, TwoElectronRootsAreExactCationEnergies) {
  for (const Shape sh : {Shape{2, 0, 4, 0}, Shape{1, 1, 2, 2}}) {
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
    const Vec exact = oracle_cation_energies(sys);
    const int64_t n = no + static_cast<int64_t>(nv) * (no * (no - 1) / 2);
    ASSERT_EQ(static_cast<int64_t>(exact.size()), n);
    for (const double e : exact) {
      Vec A = M;
      for (int64_t k = 0; k < n; ++k) A[k + n * k] -= e;
      EXPECT_LT(smallest_relative_pivot(A, n), 1e-10) << e;
      // A level slightly off is not a root.
      for (int64_t k = 0; k < n; ++k) A[k + n * k] -= 1e-3;
      EXPECT_GT(smallest_relative_pivot(A, n), 1e-7) << e;
    }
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
