// The class-pair routines, summed over every coupled pair of classes, give
// sigma = H x with H built element by element over the full configuration
// list (Slater-Condon elements checked against the second-quantised
// Hamiltonian elsewhere).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_class_pairs.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_external_kernels.h"
#include "correlation/gci/gci_space.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// sigma of the class-pair routines (every node's share summed), without the
// all-external term, which the vvvv kernels add per class.
std::vector<double> class_pair_sigma(const GciSpace& s, const std::vector<int32_t>& ko, const GciSigmaIntegrals& g,
                                     const double* R, const std::vector<double>& x, int nodes) {
  // c counts the inactive and active orbitals together and m the virtuals. A row of ko holds w
  // orbital numbers, the wa alpha ones before the wb beta ones.
  const int32_t c = s.no + s.nf, m = s.nv, wa = s.wa(), wb = s.wb(), w = wa + wb;
  // The spare last element keeps the vector non-empty and is dropped before the return. y is not
  // cleared between nodes, so the shares add up in it.
  std::vector<double> y(s.nt() + 1, 0.0);
  // run_state is global: the loop plays each node in turn within one process, and the saved copy
  // must go back before the return or later tests would run as the last node.
  const RunState saved = run_state;
  for (int node = 0; node < nodes; ++node) {
    run_state.nodes = nodes;
    run_state.node = node;
    for (int i = 0; i < s.nclass; ++i)
      for (int j = 0; j <= i; ++j) {
        // A routine may exist for one order of the two patterns only. For i = 4, j = 1 the first
        // lookup gives A = 1, B = 4; if it returns null, the reversed lookup gives A = 4, B = 1. A
        // and B must follow the order of the lookup that succeeded.
        int A = j, B = i;
        const int pi = gci_external_pattern(s.classes[i]), pj = gci_external_pattern(s.classes[j]);
        GciPairRoutine r = gci_pair_routine(pj, pi);
        if (!r) {
          r = gci_pair_routine(pi, pj);
          A = i;
          B = j;
        }
        // With no routine in either order the pair adds nothing to sigma.
        if (!r) continue;
        // Vectors are offset by nt_offset, which counts full configurations, but ko by nto_offset,
        // which counts its rows. For A == B both sides point at the same segments, and the flag
        // tells the routine so.
        r(y.data() + s.nt_offset[A], y.data() + s.nt_offset[B], x.data() + s.nt_offset[A],
          x.data() + s.nt_offset[B], g, ko.data() + s.nto_offset[A] * w, ko.data() + s.nto_offset[B] * w,
          s.nto_offset[A + 1] - s.nto_offset[A], s.nto_offset[B + 1] - s.nto_offset[B], A == B, wa, wb, c, m);
      }
    // This stays inside the node loop, so the sum is right only if these kernels also share out
    // their work by node.
    for (int i = 0; i < s.nclass; ++i) {
      const int p = gci_external_pattern(s.classes[i]);
      const int64_t nconf = s.nto_offset[i + 1] - s.nto_offset[i];
      if (p == 4) gci_apply_vvvv_square(y.data() + s.nt_offset[i], x.data() + s.nt_offset[i], R, c, m, nconf);
      if (p == 3 || p == 5)
        gci_apply_vvvv_triangle(y.data() + s.nt_offset[i], x.data() + s.nt_offset[i], R, c, m, nconf);
    }
  }
  run_state = saved;
  y.pop_back();
  return y;
}

TEST(GciClassPairs, SigmaOverAllClassPairsEqualsTheExplicitHamiltonian) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  struct Case {
    int no, nf, nv, na, nb, level;
  };
  // With one virtual there are 1 * 0 / 2 = 0 same-spin external pairs but one alpha-beta pair;
  // with four, 6 and 16.
  const Case cases[] = {{2, 2, 2, 1, 1, 4}, {2, 2, 2, 1, 1, 2}, {2, 2, 2, 1, 1, 1}, {1, 2, 3, 1, 0, 4},
                        {2, 0, 3, 0, 0, 4}, {0, 3, 2, 2, 1, 4}, {2, 2, 1, 1, 1, 4}, {2, 2, 0, 1, 1, 4},
                        {1, 3, 2, 2, 2, 2}, {3, 1, 2, 1, 0, 4}, {1, 1, 4, 1, 1, 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "no=" << k.no << " nf=" << k.nf << " nv=" << k.nv << " na=" << k.na
                                    << " nb=" << k.nb << " level=" << k.level);
    const int c = k.no + k.nf, m = k.nv, n = c + m;
    const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 100 + n + k.level);
    const GciSpace s = gci_make_space(k.no, k.nf, k.na, k.nb, k.nv, k.level);
    const int w = s.wa() + s.wb();
    std::vector<int32_t> ko(s.nto() * w + 1), kn(s.nt() * w + 1);
    // t only receives the tables written along with kn and ko; the offsets used below come from s.
    GciSpace t;
    gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, k.no, k.nf,
                    k.na, k.nb, k.nv, k.level);
    std::vector<double> storage(gci_sigma_integrals_size(c, m) + 1);
    const GciSigmaIntegrals g = gci_fill_sigma_integrals(storage.data(), x.h.data(), x.v.data(), c, m);
    const int64_t N = s.nt();
    ci_oracle::Random rnd(N);
    std::vector<double> v(N + 1);
    for (double& e : v) e = rnd.next();
    std::vector<double> hx(N, 0.0);
    // Both triangles are computed, so the reference does not assume that H is symmetric.
    for (int64_t r = 0; r < N; ++r)
      for (int64_t col = 0; col < N; ++col)
        hx[r] += gci_determinant_element(x.h.data(), x.v.data(), &kn[col * w], &kn[r * w], s.wa(), s.wb()) * v[col];
    // Three nodes must sum to the same sigma as one; a share skipped or done twice shows up here.
    for (int nodes : {1, 3}) {
      const std::vector<double> y = class_pair_sigma(s, ko, g, x.v.data(), v, nodes);
      double worst = 0.0;
      for (int64_t r = 0; r < N; ++r) worst = std::max(worst, std::fabs(y[r] - hx[r]));
      EXPECT_LT(worst, 1e-12) << nodes << " nodes, NT=" << N;
    }
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

}  // namespace
}  // namespace kelvane
