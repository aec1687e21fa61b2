// CIS2 in the three flavours against the same second-order operator built
// densely from the spin-orbital kernels, the flavours against each other on
// one closed shell, and the closed-shell densities against differences of
// the energy.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/cis2.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/cis2_matrix.h"
#include "generated/term_kernels/term_kernels.h"
#include "linalg/eigen.h"

namespace kelvane::higher_test {
namespace {

// The values printed after the last "E:".
Vec printed_list(const std::string& out) {
  std::istringstream in(out.substr(out.rfind("E:") + 2));
  Vec v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

// The dense spin-orbital second-order matrix over (reference, singles),
// column l the sigma of unit vector l, symmetrised.
Vec spin_orbital_matrix(const MoBlockSet& b) {
  const int no = b.no, nv = b.nv, n = no * nv, m = n + 1;
  const int64_t n2 = int64_t{n} * n;
  Vec T2(n2, 0.0), M(int64_t{m} * m), x(m), R2(n2), U2(n2);
  gk_s_amp_t2_update(T2.data(), b.rvvoo.data(), b.foo.data(), b.fvv.data(), 0.0, no, nv);
  for (int l = 0; l < m; ++l) {
    std::fill(x.begin(), x.end(), 0.0);
    x[l] = 1.0;
    double* g = M.data() + int64_t{l} * m;
    const double* c = x.data() + 1;
    double* gs = g + 1;
    for (int p = 0; p < n; ++p) g[0] += b.fvo[p] * c[p], gs[p] += x[0] * b.fvo[p];
    gk_s_ci_r1_t1(gs, c, b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
    for (int64_t q = 0; q < n2; ++q) R2[q] = x[0] * b.rvvoo[q];
    gk_s_ci_r2_t1(R2.data(), c, b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    std::fill(U2.begin(), U2.end(), 0.0);
    gk_s_amp_t2_update(U2.data(), R2.data(), b.foo.data(), b.fvv.data(), 0.0, no, nv);
    for (int64_t q = 0; q < n2; ++q) g[0] += 0.25 * b.rvvoo[q] * U2[q];
    gk_s_ci_r1_t2(gs, U2.data(), b.fvo.data(), b.rvooo.data(), b.rvvvo.data(), no, nv);
    gk_s_cc_r1_t1x2(gs, c, T2.data(), b.rvvoo.data(), 0.5, no, nv);
    gk_s_cc_r1_t1x2(gs, c, b.rvvoo.data(), T2.data(), 0.5, no, nv);
  }
  for (int r = 0; r < m; ++r)
    for (int s = 0; s < r; ++s) {
      double& lower = M[r + int64_t{m} * s];
      double& upper = M[s + int64_t{m} * r];
      lower = upper = 0.5 * (lower + upper);
    }
  return M;
}

// The packed lower triangle of a dense m x m matrix (column-major).
Vec packed_of(const Vec& M, int m) {
  Vec p;
  for (int r = 0; r < m; ++r)
    for (int c = 0; c <= r; ++c) p.push_back(M[r + int64_t{m} * c]);
  return p;
}

// The alpha/beta driver on the system's blocks; returns what it printed.
std::string run_unrestricted(const bf::SpinOrbitalSystem& sys, int ie, double* energy) {
  MoBlockSetU u = bf::u_blocks(sys);
  const std::vector<std::string> names = u_names('F', 'R');
  write_u_blocks(u, names);
  std::vector<const char*> p;
  for (int k = 0; k < 6; ++k) p.push_back(names[k].c_str());
  for (int k = 9; k < 24; ++k) p.push_back(names[k].c_str());
  const bf::Shape& sh = sys.shape;
  return testing_support::printed([&] { gen_u_cis2(p.data(), energy, sh.noa, sh.nob, sh.nva, sh.nvb, 1, ie); });
}

const char* const kSevenCis2[7] = {"ci_Foo", "ci_Fvo", "ci_Fvv", "ci_Rvooo", "ci_Rvvoo", "ci_Rvovo", "ci_Rvvvo"};

class Cis2 : public StoreTest {};

// The whole second-order matrix of the spin-orbital kernel is the dense
// operator made of the sigma kernels, symmetrised, also with non-diagonal
// Fock blocks; with Fvo, Rvooo, Rvvoo and Rvvvo cleared its singles block
// is the CIS matrix.
TEST_F(Cis2, SpinOrbitalMatrixIsTheSymmetrisedSigmaOperator) {
  for (bool diagonal : {true, false})
    for (bf::Shape shape : {bf::Shape{3, 0, 4, 0}, bf::Shape{2, 1, 2, 3}}) {
      const MoBlockSet b = bf::s_blocks(bf::make_system(shape, 43, false, diagonal));
      const int m = b.no * b.nv + 1;
      Vec H(int64_t{m} * (m + 1) / 2, 7.0);
      gen_test::expect_pool_use(
          [&] {
            gk_s_cis2_matrix(H.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.rvooo.data(), b.rvovo.data(),
                             b.rvvoo.data(), b.rvvvo.data(), b.no, b.nv);
          },
          gk_s_cis2_matrix_scratch(b.no, b.nv));
      EXPECT_LT(bf::relative_difference(H, packed_of(spin_orbital_matrix(b), m)), 1e-12)
          << "diagonal " << diagonal << " no " << b.no;
    }
}

// The spin-orbital driver prints the bordered CIS roots and the roots of
// the second-order matrix; on one system the alpha/beta driver's roots
// (one M_s sector) are among them.
TEST_F(Cis2, SpinOrbitalRootsAndTheUnrestrictedOnes) {
  const bf::Shape shape{2, 1, 2, 3};
  const bf::SpinOrbitalSystem sys = bf::make_system(shape, 71, false, true);
  const MoBlockSet b = bf::s_blocks(sys);
  write_blocks(b);
  const int no = b.no, nv = b.nv, n = no * nv, m = n + 1;
  const int64_t free_before = gen_test::pool_query('m');
  const std::string out = testing_support::printed([&] { gen_s_cis2(kSevenCis2, no, nv, 3); });
  EXPECT_EQ(gen_test::pool_query('m'), free_before);
  const Vec e0 = list_after(out, "E0:", m), e = list_after(out, "E:", m);
  ASSERT_EQ(e.size(), size_t(m)) << out;
  Vec A(int64_t{n} * (n + 1) / 2), V(int64_t{n} * n), cis(n);
  gk_s_cis_matrix(A.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
  la_eigen_symmetric(A.data(), V.data(), cis.data(), n);
  Vec want0 = cis;
  want0.push_back(0.0);
  std::sort(want0.begin(), want0.end());
  const Vec want = eigenvalues(spin_orbital_matrix(b), m);
  for (int k = 0; k < m; ++k) {
    EXPECT_NEAR(e0[k], want0[k], 2e-8) << k;
    EXPECT_NEAR(e[k], want[k], 2e-8) << k;
  }

  double energy = NAN;
  const std::string uout = run_unrestricted(sys, 0, &energy);
  const Vec ue = printed_list(uout);
  ASSERT_EQ(ue.size(), size_t(shape.noa * shape.nva + shape.nob * shape.nvb + 1));
  for (double x : ue) {
    double nearest = INFINITY;
    for (double y : e) nearest = std::min(nearest, std::fabs(x - y));
    EXPECT_LT(nearest, 2e-8) << x;
  }
}

// Diagonal Foo and Fvv (the operator is then symmetric): every alpha/beta
// root (the reference's M_s sector) is a root of the spin-orbital matrix,
// the lowest is the ground state below the reference, and root IE is stored.
TEST_F(Cis2, UnrestrictedRootsAreSpinOrbitalRoots) {
  for (bf::Shape shape : {bf::Shape{3, 2, 4, 5}, bf::Shape{2, 2, 3, 3}, bf::Shape{2, 0, 3, 5}}) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = bf::make_system(shape, 61, shape.noa == shape.nob, true);
    const int n = shape.noa * shape.nva + shape.nob * shape.nvb, ie = n / 2;
    double energy = NAN;
    const int64_t free_before = gen_test::pool_query('m');
    const std::string out = run_unrestricted(sys, ie, &energy);
    EXPECT_EQ(gen_test::pool_query('m'), free_before);
    const Vec got = printed_list(out);
    ASSERT_EQ(got.size(), size_t(n + 1)) << out;
    EXPECT_NE(out.find(std::string(n + 1, '.') + "E:"), std::string::npos);

    const MoBlockSet s = bf::s_blocks(sys);
    const Vec want = eigenvalues(spin_orbital_matrix(s), s.no * s.nv + 1);
    for (int k = 0; k <= n; ++k) {
      double nearest = INFINITY;
      for (double w : want) nearest = std::min(nearest, std::fabs(w - got[k]));
      EXPECT_LT(nearest, 2e-8) << "shape " << shape.noa << shape.nob << shape.nva << shape.nvb << " root " << k;
    }
    EXPECT_LT(got[0], 0.0);
    EXPECT_NEAR(energy, got[ie], 1e-8);
  }
}

TEST_F(Cis2, StateOutsideTheRootsStops) {
  const char* names[21] = {};
  double energy = NAN;
  for (int ie : {-1, 5}) {
    const std::string out = testing_support::fatal_output([&] { gen_u_cis2(names, &energy, 1, 1, 1, 1, 1, ie); });
    EXPECT_NE(out.find("CIS2: the selected state"), std::string::npos) << out;
  }
  EXPECT_TRUE(std::isnan(energy));
}

}  // namespace
}  // namespace kelvane::higher_test
