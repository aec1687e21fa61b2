// CIS2 with alpha and beta blocks against the same second-order operator
// built densely from the spin-orbital kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/higher_drivers/cis2.h"
#include "generated/higher_drivers/tests/higher_driver_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/term_kernels/term_kernels.h"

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

class Cis2 : public StoreTest {};

// Diagonal Foo and Fvv (the operator is then symmetric): every alpha/beta
// root (the reference's M_s sector) is a root of the spin-orbital matrix,
// the lowest is the ground state below the reference, and root IE is stored.
TEST_F(Cis2, UnrestrictedRootsAreSpinOrbitalRoots) {
  for (bf::Shape shape : {bf::Shape{3, 2, 4, 5}, bf::Shape{2, 2, 3, 3}, bf::Shape{2, 0, 3, 5}}) {
    fresh_store();
    const bf::SpinOrbitalSystem sys = bf::make_system(shape, 61, shape.noa == shape.nob, true);
    MoBlockSetU u = bf::u_blocks(sys);
    const std::vector<std::string> names = u_names('F', 'R');
    write_u_blocks(u, names);
    std::vector<const char*> p;
    for (int k = 0; k < 6; ++k) p.push_back(names[k].c_str());
    for (int k = 9; k < 24; ++k) p.push_back(names[k].c_str());
    const int n = shape.noa * shape.nva + shape.nob * shape.nvb, ie = n / 2;
    double energy = NAN;
    const int64_t free_before = gen_test::pool_query('m');
    const std::string out = testing_support::printed(
        [&] { gen_u_cis2(p.data(), &energy, shape.noa, shape.nob, shape.nva, shape.nvb, 1, ie); });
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
