// Singlet CIS roots of water against the published determinant-CI
// excitations, their normalisation, and the CIS0 density pieces.
#include <cmath>

#include "correlation/amplitudes/series.h"
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

TEST(CisStates, WaterRootsEqualPublishedExcitations) {
  double reference = 0.0;
  const Sizes s = load_water("cc-pvdz.bas", 0, &reference);
  // Room for five roots, each an Nv by No block, stored one after another, so root k starts at k *
  // s.vo().
  ten_size_record("ci.U1", s.Nv, s.No, 0, 0, 5);
  double w[5] = {};
  printed([&] { cc_iterate_cis("ci.eo", "ci.ev", "ci.Rvvoo", "ci.Rvovo", "ci.U1", w, s.No, s.Nv, 5, 1e-7); });
  const double peer[5] = {0.3389226070871558, 0.4042060396597975, 0.4349567869540891, 0.5007565046134062,
                          0.55433231028546};
  const std::vector<double> U = get("ci.U1", 5 * s.vo());
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(w[k], peer[k], 1e-8) << k;
    double norm = 0.0;
    for (int64_t p = 0; p < s.vo(); ++p) norm += U[k * s.vo() + p] * U[k * s.vo() + p];
    // The amplitudes are spatial and stand for both spins alike, so each root's squares sum to one
    // half and the factor 2 restores unit norm.
    EXPECT_NEAR(2.0 * norm, 1.0, 1e-12) << k;
  }
  // The solver's work records must be gone once it returns.
  for (const char* name : {"cis.Evo", "cis.TK", "cis.GK", "cis.H"}) EXPECT_EQ(rec_exists(name), 0) << name;

  // The density of state 2 moves one electron; the transition density to
  // state 3 is twice its root; a pair of two excited states is refused.
  ten_size_record("ci.Doo", s.No, s.No, 0, 0, 1);
  ten_size_record("ci.Dvv", s.Nv, s.Nv, 0, 0, 1);
  ten_size_record("ci.Dvo", s.Nv, s.No, 0, 0, 1);
  // States count from 1 here, with 0 the ground state, so state 2 is the root at index 1 of U.
  cc_density_cis("ci.Doo", "ci.Dvv", "ci.Dvo", "ci.Rvvoo", "ci.Rvovo", "ci.Tvo", "ci.U1", s.No, s.Nv, 2, 2);
  const std::vector<double> Doo = get("ci.Doo", int64_t{s.No} * s.No), Dvv = get("ci.Dvv", int64_t{s.Nv} * s.Nv);
  double to = 0.0, tv = 0.0;
  // Stepping by No + 1 walks the diagonal: with No = 5 it reads elements 0, 6, 12, 18 and 24.
  for (int i = 0; i < s.No; ++i) to += Doo[i * (s.No + 1)];
  for (int a = 0; a < s.Nv; ++a) tv += Dvv[a * (s.Nv + 1)];
  EXPECT_NEAR(to, -1.0, 1e-12);
  EXPECT_NEAR(tv, 1.0, 1e-12);
  cc_density_cis("ci.Doo", "ci.Dvv", "ci.Dvo", "ci.Rvvoo", "ci.Rvovo", "ci.Tvo", "ci.U1", s.No, s.Nv, 0, 3);
  const std::vector<double> Dvo = get("ci.Dvo", s.vo());
  // State 3 is the third root, hence the offset 2 * s.vo().
  for (int64_t p = 0; p < s.vo(); ++p) EXPECT_DOUBLE_EQ(Dvo[p], 2.0 * U[2 * s.vo() + p]);
  // The occupied block still held the state density with trace -1, so exact zeros show that the
  // transition call overwrote it.
  EXPECT_EQ(max_difference(get("ci.Doo", int64_t{s.No} * s.No), std::vector<double>(s.No * s.No, 0.0)), 0.0);
  const std::string out = testing_support::fatal_output([&] {
    cc_density_cis("ci.Doo", "ci.Dvv", "ci.Dvo", "ci.Rvvoo", "ci.Rvovo", "ci.Tvo", "ci.U1", s.No, s.Nv, 1, 2);
  });
  EXPECT_NE(out.find("state pair (1, 2)"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
