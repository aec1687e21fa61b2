// The listed Hamiltonian of the general CI: the listing against a
// brute-force comparison of every pair of configurations, the coupling
// tables, the readers of the listing and the stored-matrix Davidson solver
// against the direct one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "correlation/ci/tests/ci_test_support.h"
#include "correlation/ci/tests/determinant_oracle.h"
#include "correlation/gci/gci_ci_matrix.h"
#include "correlation/gci/gci_davidson.h"
#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_space.h"
#include "correlation/gci/tests/gci_test_records.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using gci_test::put;

// One space with random integrals and its lists in records ("ci.Fm",
// "ci.Rmm", "ci.Kn", "ci.Ko"); the records go when it does.
struct Listed {
  GciSpace s;
  ci_oracle::Integrals x;
  std::vector<int32_t> kn, ko;
  int n = 0;
  Listed(int no, int nf, int nv, int na, int nb, int level, uint64_t seed) {
    n = no + nf + nv;
    x = ci_oracle::random_integrals(n, seed);
    s = gci_make_space(no, nf, na, nb, nv, level);
    const int w = s.wa() + s.wb();
    kn.assign(s.nt() * w + 1, 0);
    ko.assign(s.nto() * w + 1, 0);
    GciSpace t;
    gci_setup_space(kn.data(), ko.data(), t.nt_offset, t.nto_offset, t.ntf_offset, t.classes, &t.nclass, no, nf, na,
                    nb, nv, level);
    put("ci.Fm", x.h);
    put("ci.Rmm", x.v);
    put("ci.Kn", kn);
    put("ci.Ko", ko);
  }
  ~Listed() {
    for (const char* name : {"ci.Ko", "ci.Kn", "ci.Rmm", "ci.Fm"}) rec_free(name);
  }
  // Lists "ci.HI" and returns its entries and what was printed.
  std::vector<GciMatrixEntry> list(std::string* printed) {
    *printed = testing_support::printed([&] {
      gci_build_ci_matrix("ci.HI", "ci.Fm", "ci.Rmm", "ci.Kn", "ci.Ko", s.nt_offset, s.nto_offset, s.classes, n,
                          s.wa(), s.wb(), s.nv, s.nclass);
    });
    int64_t count = 0;
    rec_read("ci.HI", 0, &count, 8);
    std::vector<GciMatrixEntry> e(count + 1);
    rec_read("ci.HI", 8, e.data(), 16 * count);
    e.resize(count);
    return e;
  }
  double element(int64_t c, int64_t r) const {
    const int w = s.wa() + s.wb();
    return gci_determinant_element(x.h.data(), x.v.data(), &kn[c * w], &kn[r * w], s.wa(), s.wb());
  }
  // Spin orbitals replaced between two configurations (alpha + beta).
  int differences(int64_t c, int64_t r) const {
    const int w = s.wa() + s.wb();
    std::vector<int32_t> a(w + 1), b(w + 1);
    int32_t da = 0, db = 0, sign = 1;
    gci_compare_strings(&kn[c * w], &kn[r * w], a.data(), b.data(), &da, &sign, s.wa());
    gci_compare_strings(&kn[c * w + s.wa()], &kn[r * w + s.wa()], a.data(), b.data(), &db, &sign, s.wb());
    return da + db;
  }
};

TEST(GciCiMatrix, ListingHoldsEveryCoupledPairOnceWithItsElement) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  struct Case {
    int no, nf, nv, na, nb, level;
  };
  // Levels 1, 2 and 4; no virtuals, one virtual, no inactive orbitals, an
  // open shell and a space without active orbitals.
  // The last two reach the classes with two inactive holes of level 4,
  // whose rows of one external electron meet columns of two.
  const Case cases[] = {{2, 2, 3, 1, 1, 4}, {2, 2, 3, 1, 1, 2}, {1, 3, 3, 2, 1, 1}, {2, 2, 0, 1, 1, 4},
                        {2, 2, 1, 1, 1, 4}, {0, 3, 3, 2, 1, 4}, {3, 0, 4, 0, 0, 4}, {1, 2, 4, 1, 0, 4},
                        {2, 3, 2, 1, 1, 4}, {2, 4, 3, 2, 2, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "no=" << c.no << " nf=" << c.nf << " nv=" << c.nv << " na=" << c.na
                                    << " nb=" << c.nb << " level=" << c.level);
    Listed l(c.no, c.nf, c.nv, c.na, c.nb, c.level, 40 + c.nv + 7 * c.level);
    std::string out;
    const std::vector<GciMatrixEntry> e = l.list(&out);
    const int64_t NT = l.s.nt(), NT0 = l.s.nt_offset[1];
    int64_t brute = 0, brute_reference = 0;
    for (int64_t r = 0; r < NT; ++r)
      for (int64_t col = 0; col <= r; ++col) {
        const bool coupled = l.differences(col, r) <= 2;
        brute += coupled;
        brute_reference += coupled && r < NT0;
      }
    EXPECT_EQ(static_cast<int64_t>(e.size()), brute);
    std::set<std::pair<int32_t, int32_t>> seen;
    bool reference_first = true, inside = true;
    double worst = 0.0;
    for (const GciMatrixEntry& x : e) {
      EXPECT_LE(x.column, x.row);
      EXPECT_TRUE(seen.insert({x.column, x.row}).second) << x.column << "," << x.row;
      worst = std::max(worst, std::fabs(x.value - l.element(x.column, x.row)));
      const bool ref = x.row < NT0 && x.column < NT0;
      if (ref && !inside) reference_first = false;
      inside = inside && ref;
    }
    EXPECT_EQ(worst, 0.0);
    EXPECT_TRUE(reference_first);
    // One line per class pair, the first with the count of the reference
    // block.
    int lines = 0;
    for (size_t p = out.find('\n'); p != std::string::npos; p = out.find('\n', p + 1)) ++lines;
    EXPECT_EQ(lines, l.s.nclass * (l.s.nclass + 1) / 2);
    char first[64];
    std::snprintf(first, sizeof first, " 0000,0000 %10lld  ", static_cast<long long>(brute_reference));
    if (l.s.nto_offset[1] > 0) {
      EXPECT_EQ(out.rfind(first, 0), 0u) << out.substr(0, 80);
    }
    rec_free("ci.HI");
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

TEST(GciCiMatrix, CouplingTablesFollowTheCountingRules) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  const int nv = 5;
  int32_t* t[36];
  int32_t len[36];
  gci_build_coupling_tables(t, len, nv);
  // Row lengths of the slots (row pattern, column pattern): strings of the
  // column pattern that differ by at most one orbital (equal patterns) or
  // share as many orbitals of each spin as both patterns allow.
  const int expected[6][6] = {
      {1, nv, nv, nv * (nv - 1) / 2, nv * nv, nv * (nv - 1) / 2},
      {1, nv, nv, nv - 1, nv, nv * (nv - 1) / 2},
      {1, nv, nv, nv * (nv - 1) / 2, nv, nv - 1},
      {1, 2, nv, 2 * nv - 3, 2 * nv, nv * (nv - 1) / 2},
      {1, 1, 1, nv - 1, 2 * nv - 1, nv - 1},
      {1, nv, 2, nv * (nv - 1) / 2, 2 * nv, 2 * nv - 3},
  };
  for (int p = 0; p < 6; ++p)
    for (int q = 0; q < 6; ++q) {
      SCOPED_TRACE(testing::Message() << "slot " << p << "," << q);
      ASSERT_NE(t[p * 6 + q], nullptr);
      EXPECT_EQ(len[p * 6 + q], expected[p][q]);
    }
  // Worked rows: the alpha pair {1, 3} (string 1 + 3*2/2 = 4) meets the
  // pairs that hold 1 or 3, in ascending order, and the alpha-beta strings
  // whose alpha orbital is 1 or 3; the string (alpha 2, beta 4) = 4*5 + 2
  // meets the single orbitals 2 (alpha) and 4 (beta).
  const std::vector<int32_t> pairs(t[3 * 6 + 3] + 4 * len[3 * 6 + 3], t[3 * 6 + 3] + 5 * len[3 * 6 + 3]);
  EXPECT_EQ(pairs, (std::vector<int32_t>{0, 2, 3, 4, 5, 7, 9}));
  const std::vector<int32_t> mixed(t[3 * 6 + 4] + 4 * len[3 * 6 + 4], t[3 * 6 + 4] + 5 * len[3 * 6 + 4]);
  EXPECT_EQ(mixed, (std::vector<int32_t>{1, 3, 6, 8, 11, 13, 16, 18, 21, 23}));
  EXPECT_EQ(t[4 * 6 + 1][22], 2);
  EXPECT_EQ(t[4 * 6 + 2][22], 4);
  const int32_t* both = t[4 * 6 + 4] + 22 * len[4 * 6 + 4];
  for (int32_t k = 1; k < len[4 * 6 + 4]; ++k) EXPECT_LT(both[k - 1], both[k]);
  mem_release(t[0]);
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

// H x over the explicit matrix of the full list.
std::vector<double> explicit_sigma(const Listed& l, const std::vector<double>& x) {
  const int64_t NT = l.s.nt();
  std::vector<double> y(NT, 0.0);
  for (int64_t r = 0; r < NT; ++r)
    for (int64_t c = 0; c < NT; ++c) y[r] += (c <= r ? l.element(c, r) : l.element(r, c)) * x[c];
  return y;
}

TEST(GciCiMatrix, ReadersGiveTheExplicitMatrixAndADiagonalElementOnce) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  Listed l(2, 2, 3, 1, 1, 4, 77);
  std::string out;
  l.list(&out);
  const int64_t NT = l.s.nt(), NT0 = l.s.nt_offset[1];
  // Two trial rows: a random vector and the last unit vector, whose sigma
  // holds the diagonal element once at its own position.
  ci_oracle::Random g(5);
  std::vector<double> X(2 * NT, 0.0), Y(2 * NT, 0.0);
  for (int64_t k = 0; k < NT; ++k) X[k] = 0.5 * g.next();
  X[NT + NT - 1] = 1.0;
  put("ci.X", X);
  put("ci.Y", Y);
  gci_stored_sigma("ci.HI", "ci.X", "ci.Y", 0, 2, NT);
  rec_read("ci.Y", 0, Y.data(), 8 * 2 * NT);
  for (int row = 0; row < 2; ++row) {
    const std::vector<double> x(X.begin() + row * NT, X.begin() + (row + 1) * NT);
    const std::vector<double> y = explicit_sigma(l, x);
    double worst = 0.0;
    for (int64_t k = 0; k < NT; ++k) worst = std::max(worst, std::fabs(Y[row * NT + k] - y[k]));
    EXPECT_LT(worst, 1e-12) << "row " << row;
  }
  EXPECT_NEAR(Y[NT + NT - 1], l.element(NT - 1, NT - 1), 1e-14);
  rec_allocate("ci.A", 8 * NT);
  gci_stored_diagonal("ci.HI", "ci.A", NT);
  std::vector<double> d(NT), p(NT0 * (NT0 + 1) / 2);
  rec_read("ci.A", 0, d.data(), 8 * NT);
  for (int64_t k = 0; k < NT; ++k) EXPECT_EQ(d[k], l.element(k, k));
  gci_stored_reference_block("ci.HI", p.data(), static_cast<int32_t>(NT0));
  for (int64_t r = 0; r < NT0; ++r)
    for (int64_t c = 0; c <= r; ++c) EXPECT_EQ(p[r * (r + 1) / 2 + c], l.element(c, r));
  for (const char* name : {"ci.A", "ci.Y", "ci.X", "ci.HI"}) rec_free(name);
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

TEST(GciCiMatrix, StoredSolverGivesTheRootsOfTheDirectSolver) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  struct Case {
    int no, nf, nv, na, nb, level, nroots;
  };
  // The last case is its reference space alone: no iteration.
  const Case cases[] = {{2, 2, 3, 1, 1, 4, 1}, {2, 2, 3, 1, 1, 2, 2}, {1, 3, 3, 2, 1, 1, 3}, {0, 4, 0, 2, 2, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "no=" << c.no << " nf=" << c.nf << " nv=" << c.nv << " roots=" << c.nroots);
    Listed l(c.no, c.nf, c.nv, c.na, c.nb, c.level, 90 + c.nv);
    const int64_t NT = l.s.nt();
    std::string out;
    l.list(&out);
    std::vector<std::vector<double>> energies;
    std::string printed[2];
    for (int solver = 0; solver < 2; ++solver) {
      rec_allocate("ci.E", 8 * c.nroots);
      rec_allocate("ci.T", 8 * c.nroots * NT);
      printed[solver] = testing_support::printed([&] {
        if (solver == 0)
          gci_davidson_stored("ci.HI", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.A", -2.5, c.nroots, NT, l.s.nt_offset[1],
                              1e-8);
        else
          gci_davidson_direct("ci.Fm", "ci.Rmm", "ci.Ko", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.G", "ci.A",
                              l.s.nt_offset, l.s.nto_offset, l.s.classes, l.s.nclass, l.n, l.s.wa(), l.s.wb(), c.no,
                              c.nf, c.nroots, -2.5, 1e-8);
      });
      std::vector<double> e(c.nroots);
      rec_read("ci.E", 0, e.data(), 8 * c.nroots);
      energies.push_back(e);
      rec_free("ci.T");
      rec_free("ci.E");
    }
    for (int r = 0; r < c.nroots; ++r) EXPECT_NEAR(energies[0][r], energies[1][r], 1e-10) << "root " << r;
    EXPECT_EQ(printed[0].find("warning"), std::string::npos) << printed[0];
    const bool reference_only = NT == l.s.nt_offset[1];
    EXPECT_EQ(printed[0].find(" it.  0, N=") == std::string::npos, reference_only) << printed[0];
    rec_free("ci.HI");
  }
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

// A root still above the threshold at the subspace bound is no result: the
// run stops, naming the residual norm and the iterations, with the solver's
// storage released.
TEST(GciCiMatrix, StoredSolverStopsAtTheSubspaceBound) {
  ci_test::ensure_runtime();
  const int64_t free_before = ci_test::pool_free();
  Listed l(2, 2, 3, 1, 1, 2, 91);
  const int64_t NT = l.s.nt();
  ASSERT_GT(NT, 32);
  std::string out;
  l.list(&out);
  rec_allocate("ci.E", 8);
  rec_allocate("ci.T", 8 * NT);
  // A threshold of zero is never met: one root ends with 31 vectors.
  out = testing_support::fatal_output([&] {
    gci_davidson_stored("ci.HI", "ci.T", "ci.E", "ci.X", "ci.Y", "ci.A", 0.0, 1, NT, l.s.nt_offset[1], 0.0);
  });
  EXPECT_NE(out.find(" it. 30, N= 31: E="), std::string::npos) << out;
  EXPECT_EQ(out.find(" N= 32"), std::string::npos) << out;
  EXPECT_NE(out.find("\n The general CI not converged: the residual norm is still "), std::string::npos) << out;
  EXPECT_NE(out.find(", above 0.000e+00, after 31 iterations; no energy is reported\n"), std::string::npos) << out;
  for (const char* name : {"ci.T", "ci.E", "ci.HI"}) rec_free(name);
  EXPECT_EQ(ci_test::pool_free(), free_before);
}

}  // namespace
}  // namespace kelvane
