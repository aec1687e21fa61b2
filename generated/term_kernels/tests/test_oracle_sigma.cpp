// The singles and doubles kernels and the CIS matrices against the
// determinant oracle: the spin-orbital reference-singles-doubles sigma is
// the matrix of H - E_ref over the same determinants, the CIS matrices are
// the singles-singles terms on unit vectors, and the closed-shell triplet
// and spin-flip matrices give the oracle's triplet roots and its
// alpha-to-beta singles block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "linalg/eigen.h"

namespace kelvane::block_fixture {
namespace {

// Ascending eigenvalues of a dense symmetric n x n matrix (its lower triangle).
std::vector<double> eigenvalues_dense(const std::vector<double>& M, int n) {
  ensure_pool();
  std::vector<double> packed(int64_t{n} * (n + 1) / 2), V(int64_t{n} * n), e(n);
  for (int r = 0; r < n; ++r)
    for (int s = 0; s <= r; ++s) packed[int64_t{r} * (r + 1) / 2 + s] = M[r + int64_t{n} * s];
  la_eigen_symmetric(packed.data(), V.data(), e.data(), n);
  return e;
}
std::vector<double> eigenvalues_packed(std::vector<double> packed, int n) {
  ensure_pool();
  std::vector<double> V(int64_t{n} * n), e(n);
  la_eigen_symmetric(packed.data(), V.data(), e.data(), n);
  return e;
}
double largest_gap(const std::vector<double>& x, const std::vector<double>& y) {
  if (x.size() != y.size()) return INFINITY;
  double d = 0.0;
  for (size_t k = 0; k < x.size(); ++k) d = std::fmax(d, std::fabs(x[k] - y[k]));
  return d;
}

// Lower triangle of the matrix whose column s is apply(unit vector s) (the
// result added to a cleared vector of length n).
template <class Apply>
std::vector<double> packed_columns(int n, Apply&& apply) {
  std::vector<double> want(int64_t{n} * (n + 1) / 2);
  for (int s = 0; s < n; ++s) {
    std::vector<double> t(n, 0.0), r(n, 0.0);
    t[s] = 1.0;
    apply(t.data(), r.data());
    for (int q = s; q < n; ++q) want[int64_t{q} * (q + 1) / 2 + s] = r[q];
  }
  return want;
}

// Canonical basis of one reference, singles (a,i) and doubles a < b, i < j.
struct Excitation {
  int rank, a, b, i, j;
};
std::vector<Excitation> canonical_basis(int no, int nv) {
  std::vector<Excitation> basis{{0, 0, 0, 0, 0}};
  for (int i = 0; i < no; ++i)
    for (int a = 0; a < nv; ++a) basis.push_back({1, a, 0, i, 0});
  for (int j = 0; j < no; ++j)
    for (int i = 0; i < j; ++i)
      for (int b = 0; b < nv; ++b)
        for (int a = 0; a < b; ++a) basis.push_back({2, a, b, i, j});
  return basis;
}

// Unit vector of one canonical element: a singles unit, or a doubles unit
// with its three signed partners.
void set_unit(const Excitation& x, int no, int nv, double& c0, std::vector<double>& t1, std::vector<double>& t2) {
  c0 = 0.0;
  std::fill(t1.begin(), t1.end(), 0.0);
  std::fill(t2.begin(), t2.end(), 0.0);
  auto d = [&](int a, int b, int i, int j) -> double& { return t2[a + nv * (b + nv * (i + int64_t{no} * j))]; };
  if (x.rank == 0) c0 = 1.0;
  if (x.rank == 1) t1[x.a + nv * x.i] = 1.0;
  if (x.rank == 2) {
    d(x.a, x.b, x.i, x.j) = d(x.b, x.a, x.j, x.i) = 1.0;
    d(x.b, x.a, x.i, x.j) = d(x.a, x.b, x.j, x.i) = -1.0;
  }
}

TEST(OracleSigma, SpinOrbitalSinglesDoublesSigmaIsTheHamiltonianMatrix) {
  const Shape shapes[] = {{4, 0, 3, 0}, {3, 0, 5, 0}, {2, 2, 2, 3}};
  for (const Shape& sh : shapes) {
    const int no = sh.no(), nv = sh.nv();
    SCOPED_TRACE(testing::Message() << "No " << no << " Nv " << nv);
    const SpinOrbitalSystem sys = make_system(sh, 3);
    const MoBlockSet b = s_blocks(sys);
    const std::vector<Excitation> basis = canonical_basis(no, nv);
    const int n = static_cast<int>(basis.size());
    std::vector<double> t1(int64_t{nv} * no), t2(int64_t{nv} * nv * no * no), x1 = t1, x2 = t2;
    double c0 = 0.0, x0 = 0.0;
    std::vector<double> M(int64_t{n} * n);
    for (int nu = 0; nu < n; ++nu) {
      set_unit(basis[nu], no, nv, c0, t1, t2);
      double r0 = 0.0;
      std::vector<double> r1(t1.size(), 0.0), r2(t2.size(), 0.0);
      for (size_t k = 0; k < b.fvo.size(); ++k) r0 += b.fvo[k] * t1[k];
      for (size_t k = 0; k < b.rvvoo.size(); ++k) r0 += 0.25 * b.rvvoo[k] * t2[k];
      for (size_t k = 0; k < r1.size(); ++k) r1[k] += c0 * b.fvo[k];
      for (size_t k = 0; k < r2.size(); ++k) r2[k] += c0 * b.rvvoo[k];
      gk_s_ci_r1_t1(r1.data(), t1.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
      gk_s_ci_r1_t2(r1.data(), t2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
      gk_s_ci_r2_t1(r2.data(), t1.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
      gk_s_ci_r2_t2(r2.data(), t2.data(), b.foo.data(), b.fvv.data(), b.roooo.data(), b.rvovo.data(),
                    b.rvvvv.data(), no, nv);
      for (int mu = 0; mu < n; ++mu) {
        set_unit(basis[mu], no, nv, x0, x1, x2);
        double m = x0 * r0;
        for (size_t k = 0; k < r1.size(); ++k) m += x1[k] * r1[k];
        for (size_t k = 0; k < r2.size(); ++k) m += 0.25 * x2[k] * r2[k];
        M[mu + int64_t{n} * nu] = m;
      }
    }
    double asym = 0.0;
    for (int mu = 0; mu < n; ++mu)
      for (int nu = 0; nu < mu; ++nu) asym = std::fmax(asym, std::fabs(M[mu + int64_t{n} * nu] - M[nu + int64_t{n} * mu]));
    EXPECT_LT(asym, 1e-10);

    std::vector<oracle::SparseState> dets;
    for (const Excitation& x : basis) {
      if (x.rank == 0) dets.push_back(oracle::reference_state(no));
      if (x.rank == 1) dets.push_back(oracle::excited_determinant(no, {x.a}, {x.i}));
      if (x.rank == 2) dets.push_back(oracle::excited_determinant(no, {x.a, x.b}, {x.i, x.j}));
    }
    const std::vector<double> H = oracle::normal_hamiltonian_matrix(sys.ints, no, dets);
    EXPECT_LT(largest_gap(eigenvalues_dense(M, n), eigenvalues_dense(H, n)), 1e-10);
    // With these determinant phases the two matrices agree element by element.
    EXPECT_LT(relative_difference(M, H), 1e-12);
  }
}

// Every stored element of a CIS matrix is the singles-singles term of the
// same flavour on the unit vector of its column.
TEST(OracleSigma, CisMatricesAreTheSinglesTermsOnUnitVectors) {
  const Shape shapes[] = {{3, 2, 4, 5}, {3, 0, 4, 7}, {2, 2, 3, 3}};
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << sh.noa << " " << sh.nob << " " << sh.nva << " " << sh.nvb);
    const bool closed = sh.noa == sh.nob && sh.nva == sh.nvb;
    const SpinOrbitalSystem sys = make_system(sh, 17, closed);
    // Spin orbitals.
    {
      const MoBlockSet b = s_blocks(sys);
      const int no = b.no, nv = b.nv, n = no * nv;
      std::vector<double> A(int64_t{n} * (n + 1) / 2, 7.0);
      gk_s_cis_matrix(A.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
      const std::vector<double> want = packed_columns(n, [&](const double* t, double* r) {
        gk_s_ci_r1_t1(r, t, b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
      });
      EXPECT_LT(relative_difference(A, want), 1e-14);
    }
    // Alpha and beta blocks: alpha singles first, then beta.
    {
      const MoBlockSetU u = u_blocks(sys);
      const int na = sh.noa * sh.nva, n = na + sh.nob * sh.nvb;
      std::vector<double> A(int64_t{n} * (n + 1) / 2, 7.0);
      gk_u_cis_matrix(A.data(), u.foo[0].data(), u.foo[1].data(), u.fvv[0].data(), u.fvv[1].data(),
                      u.r[kVovo][kAa].data(), u.r[kVovo][kBb].data(), u.r[kVvoo][kAb].data(), sh.noa, sh.nob,
                      sh.nva, sh.nvb);
      const std::vector<double> want = packed_columns(n, [&](const double* t, double* r) {
        gk_u_ci_r1_t1(r, r + na, t, t + na, u.foo[0].data(), u.foo[1].data(), u.fvv[0].data(), u.fvv[1].data(),
                      u.r[kVovo][kAa].data(), u.r[kVovo][kBb].data(), u.r[kVvoo][kAb].data(), sh.noa, sh.nob,
                      sh.nva, sh.nvb);
      });
      EXPECT_LT(relative_difference(A, want), 1e-14);
    }
    // Closed shell (singlet matrix, flag 0).
    if (closed) {
      const MoBlockSet b = r_blocks(sys);
      const int no = b.no, nv = b.nv, n = no * nv;
      std::vector<double> A(int64_t{n} * (n + 1) / 2, 7.0);
      gk_r_cis_matrix(A.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), b.rvvoo.data(), no, nv, 0);
      const std::vector<double> want = packed_columns(n, [&](const double* t, double* r) {
        gk_r_ci_r1_t1(r, t, b.foo.data(), b.fvv.data(), b.rvovo.data(), b.rvvoo.data(), no, nv);
      });
      EXPECT_LT(relative_difference(A, want), 1e-14);
    }
  }
}

// Closed shell: the singlet (flag 0) and triplet (flag 1) matrices together
// have the oracle's spin-conserving singles roots, the spin-flip matrix is
// the oracle's alpha-to-beta singles block and has the triplet roots.
// With different alpha and beta orbitals the flip matrix is still that block.
TEST(OracleSigma, TripletAndSpinFlipMatricesGiveTheOracleRoots) {
  const Shape shapes[] = {{2, 2, 3, 3}, {3, 3, 2, 2}, {3, 2, 4, 5}};
  for (const Shape& sh : shapes) {
    SCOPED_TRACE(testing::Message() << sh.noa << " " << sh.nob << " " << sh.nva << " " << sh.nvb);
    const bool closed = sh.noa == sh.nob && sh.nva == sh.nvb;
    const SpinOrbitalSystem sys = make_system(sh, 29, closed);
    const int no = sh.no();
    const MoBlockSetU u = u_blocks(sys);

    // Alpha-to-beta singles: i alpha -> a beta.
    const int nf = sh.noa * sh.nvb;
    std::vector<double> flip(int64_t{nf} * (nf + 1) / 2);
    gk_u_cis_flip_matrix(flip.data(), u.foo[0].data(), u.fvv[1].data(), u.r[kVovo][kBa].data(), sh.noa, sh.nvb);
    std::vector<oracle::SparseState> dets;
    for (int i = 0; i < sh.noa; ++i)
      for (int a = 0; a < sh.nvb; ++a) dets.push_back(oracle::excited_determinant(no, {sh.nva + a}, {i}));
    const std::vector<double> H = oracle::normal_hamiltonian_matrix(sys.ints, no, dets);
    std::vector<double> packed(flip.size());
    for (int r = 0; r < nf; ++r)
      for (int s = 0; s <= r; ++s) packed[int64_t{r} * (r + 1) / 2 + s] = H[r + int64_t{nf} * s];
    EXPECT_LT(relative_difference(flip, packed), 1e-12);
    if (!closed) continue;

    const MoBlockSet b = r_blocks(sys);
    const int n = b.no * b.nv;
    std::vector<double> singlet(int64_t{n} * (n + 1) / 2), triplet(singlet.size());
    gk_r_cis_matrix(singlet.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), b.rvvoo.data(), b.no, b.nv, 0);
    gk_r_cis_matrix(triplet.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), b.rvvoo.data(), b.no, b.nv, 1);
    const std::vector<double> et = eigenvalues_packed(triplet, n);
    EXPECT_LT(largest_gap(et, eigenvalues_packed(flip, nf)), 1e-10);
    std::vector<double> both = eigenvalues_packed(singlet, n);
    both.insert(both.end(), et.begin(), et.end());
    std::sort(both.begin(), both.end());
    std::vector<oracle::SparseState> conserving;
    for (int s = 0; s < 2; ++s)
      for (int i = 0; i < b.no; ++i)
        for (int a = 0; a < b.nv; ++a)
          conserving.push_back(oracle::excited_determinant(no, {s * sh.nva + a}, {sys.occ(s, i)}));
    const int nc = static_cast<int>(conserving.size());
    EXPECT_LT(largest_gap(both, eigenvalues_dense(oracle::normal_hamiltonian_matrix(sys.ints, no, conserving), nc)),
              1e-10);
  }
}

}  // namespace
}  // namespace kelvane::block_fixture
