// The second-order matrix over the reference and the singles: its corner is
// the MP2 energy on a canonical system, with only Foo, Fvv and Rvovo kept it
// is the CIS matrix bordered by a zero row, and it takes its stated scratch.
#include <gtest/gtest.h>

#include "generated/term_kernels/cis2_matrix.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/term_kernels/tests/block_fixture.h"
#include "generated/term_kernels/tests/test_generated_support.h"

namespace kelvane::block_fixture {
namespace {

// Returns the packed upper triangle over the reference (index 0) and the no*nv singles, element
// (q,p) with q <= p at q + p(p+1)/2. The 9.0 fill makes a kernel that adds to M, or leaves an
// element unwritten, fail the comparisons.
std::vector<double> cis2(const MoBlockSet& b) {
  const int64_t n = int64_t{b.no} * b.nv + 1;
  std::vector<double> M(n * (n + 1) / 2, 9.0);
  gk_s_cis2_matrix(M.data(), b.foo.data(), b.fvo.data(), b.fvv.data(), b.rvooo.data(), b.rvovo.data(),
                   b.rvvoo.data(), b.rvvvo.data(), b.no, b.nv);
  return M;
}

TEST(Cis2Matrix, CornerIsTheMp2EnergyOnACanonicalSystem) {
  ensure_pool();
  const int shapes[][2] = {{2, 3}, {3, 4}};
  for (const auto& s : shapes) {
    const int no = s[0], nv = s[1];
    const MoBlockSet b = s_blocks(make_system(Shape{no, 0, nv, 0}, 31, false, true));
    double mp2 = 0.0;
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < no; ++i)
        for (int bb = 0; bb < nv; ++bb)
          for (int a = 0; a < nv; ++a) {
            const double r = b.rvvoo[a + nv * (bb + nv * (i + int64_t{no} * j))];
            // The sums run over all i, j, a, b, so each distinct double appears four times, hence
            // 0.25. Only diagonal Fock elements enter, which is why the system has to be
            // canonical.
            mp2 += 0.25 * r * r /
                   (b.foo[i + no * i] + b.foo[j + no * j] - b.fvv[a + nv * a] - b.fvv[bb + nv * bb]);
          }
    // Keeps the next check from passing on a zero energy.
    EXPECT_LT(mp2, -1e-6);
    EXPECT_NEAR(cis2(b)[0], mp2, 1e-13);
  }
}

TEST(Cis2Matrix, RankKeepingBlocksAloneGiveTheBorderedCisMatrix) {
  ensure_pool();
  const int no = 3, nv = 4;
  MoBlockSet b = s_blocks(make_system(Shape{no, 0, nv, 0}, 37));
  // These blocks change the excitation rank; without them nothing couples the singles to the
  // reference or to the doubles.
  for (auto* z : {&b.fvo, &b.rvooo, &b.rvvoo, &b.rvvvo}) z->assign(z->size(), 0.0);
  const int64_t nov = int64_t{no} * nv, n = nov + 1;
  std::vector<double> A(nov * (nov + 1) / 2);
  gk_s_cis_matrix(A.data(), b.foo.data(), b.fvv.data(), b.rvovo.data(), no, nv);
  std::vector<double> want(n * (n + 1) / 2, 0.0);
  for (int64_t p = 1; p < n; ++p)
    for (int64_t q = 1; q <= p; ++q) want[q + p * (p + 1) / 2] = A[(q - 1) + (p - 1) * p / 2];
  std::vector<double> M;
  gen_test::expect_pool_use([&] { M = cis2(b); }, gk_s_cis2_matrix_scratch(no, nv));
  EXPECT_LT(relative_difference(M, want), 1e-14);
  EXPECT_EQ(gk_s_cis2_matrix_scratch(no, nv), 4 * 144 + 9 + 16 + 12);
  // 4 * 300^4 is 3.24e10, beyond 32 bits, so the size has to be computed in int64_t.
  EXPECT_EQ(gk_s_cis2_matrix_scratch(300, 300), int64_t{4} * 300 * 300 * 300 * 300 + 3 * 90000);
}

}  // namespace
}  // namespace kelvane::block_fixture
