// The direct Davidson solver against the explicit diagonalisation of the
// Hamiltonian over the configuration list, its iteration lines and its end
// at the subspace bound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_davidson.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_space.h"
#include "correlation/gci/tests/gci_test_records.h"
#include "linalg/eigen.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using gci_test::put;

struct Solved {
  std::vector<double> energies, exact, vectors;
  std::string out;
};

// Runs the solver on random integrals and diagonalises H explicitly.
// With `stops` the solve is expected to end in a fatal stop.
Solved solve(int no, int nf, int nv, int na, int nb, int level, int nroots, double threshold, double e0,
             bool stops = false) {
  const int n = no + nf + nv;
  const ci_oracle::Integrals x = ci_oracle::random_integrals(n, 500 + n);
  const GciSpace s = gci_make_space(no, nf, na, nb, nv, level);
  const int w = s.wa() + s.wb();
  std::vector<int32_t> ko(s.nto() * w + 1), kn(s.nt() * w + 1);
  GciSpace t;
  gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, no, nf, na, nb,
                  nv, level);
  const int64_t N = s.nt();
  std::vector<double> H(N * (N + 1) / 2), V(N * N), e(N);
  for (int64_t r = 0; r < N; ++r)
    for (int64_t c = 0; c <= r; ++c)
      H[r * (r + 1) / 2 + c] = gci_determinant_element(x.h.data(), x.v.data(), &kn[c * w], &kn[r * w], s.wa(), s.wb());
  la_eigen_symmetric(H.data(), V.data(), e.data(), static_cast<int32_t>(N));
  put("ci.Fm", x.h);
  put("ci.Rmm", x.v);
  put("ci.Ko", ko);
  rec_allocate("ci.E", 8 * nroots);
  rec_allocate("ci.T", 8 * nroots * N);
  Solved out;
  auto run = [&] {
    gci_davidson_direct("ci.Fm", "ci.Rmm", "ci.Ko", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.G", "ci.A", s.nt_offset,
                        s.nto_offset, s.classes, s.nclass, n, s.wa(), s.wb(), no, nf, nroots, e0, threshold);
  };
  out.out = stops ? testing_support::fatal_output(run) : testing_support::printed(run);
  out.energies.resize(nroots);
  out.vectors.resize(nroots * N);
  rec_read("ci.E", 0, out.energies.data(), 8 * nroots);
  rec_read("ci.T", 0, out.vectors.data(), 8 * nroots * N);
  for (int r = 0; r < nroots; ++r) out.exact.push_back(e[r] + e0);
  for (const char* name : {"ci.T", "ci.E", "ci.Ko", "ci.Rmm", "ci.Fm"}) rec_free(name);
  return out;
}

TEST(GciDavidson, RootsEqualTheExplicitDiagonalisation) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  struct Case {
    int no, nf, nv, na, nb, level, nroots;
  };
  const Case cases[] = {{2, 2, 3, 1, 1, 2, 1}, {2, 2, 3, 1, 1, 4, 2}, {1, 3, 3, 2, 1, 1, 2}, {3, 0, 3, 0, 0, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "no=" << c.no << " nf=" << c.nf << " nv=" << c.nv << " roots=" << c.nroots);
    const Solved s = solve(c.no, c.nf, c.nv, c.na, c.nb, c.level, c.nroots, 1e-8, -3.5);
    for (int r = 0; r < c.nroots; ++r) EXPECT_NEAR(s.energies[r], s.exact[r], 1e-10) << "root " << r;
    EXPECT_NE(s.out.find(" it.  0, N="), std::string::npos);
    EXPECT_EQ(s.out.find("warning"), std::string::npos) << s.out;
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

TEST(GciDavidson, ReferenceSpaceAloneAndTheSubspaceBound) {
  ci_test::ensure_runtime();
  // No virtual and no inactive orbitals: the reference space is everything.
  const Solved cas = solve(0, 5, 0, 2, 2, 2, 2, 1e-8, 1.25);
  EXPECT_EQ(cas.out.find(" it."), std::string::npos);
  for (int r = 0; r < 2; ++r) EXPECT_NEAR(cas.energies[r], cas.exact[r], 1e-12);
  // A threshold of zero is never met: with 31 vectors the subspace is full
  // and the run stops, naming the residual norm and the iterations.
  const Solved bound = solve(2, 2, 3, 1, 1, 2, 1, 0.0, 0.0, true);
  EXPECT_NE(bound.out.find(" it. 30, N= 31: E="), std::string::npos) << bound.out;
  EXPECT_NE(bound.out.find("\n The general CI not converged: the residual norm is still "), std::string::npos)
      << bound.out;
  EXPECT_NE(bound.out.find(", above 0.000e+00, after 31 iterations; no energy is reported\n"), std::string::npos)
      << bound.out;
}

}  // namespace
}  // namespace kelvane
