// CCSD(T) and CCSD[T] energies of water from converged CCSD amplitudes and
// the closed-shell triples, against the reference values of independent
// programs (all electrons correlated, and cc-pVDZ with the oxygen 1s frozen).
#include "correlation/residuals/tests/triples_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

struct TriplesCase {
  const char* library;
  int32_t Nc;       // frozen core orbitals
  double ccsd_t;    // CCSD(T) ("CCSD4T")
  double ccsd_bt;   // CCSD[T] ("CCSD4T#2")
};

class WaterTriples : public ::testing::TestWithParam<TriplesCase> {};

TEST_P(WaterTriples, MatchesReference) {
  const TriplesCase& c = GetParam();
  double reference = 0;
  const Sizes s = load_water(c.library, c.Nc, &reference);
  double norm = 0;
  const double E = iterate(
      s, true,
      [&] {
        cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo",
                         "ci.Rvvvv", "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo",
                         "ci.Qoooo", "ci.Qvooo", "ci.Qvvoo", "ci.Avvoo", s.No, s.Nv);
      },
      1e-11, 300, &norm);
  ASSERT_LT(norm, 1e-10);
  // The stored doubles are tau = t2 + t1 t1: the triples take t2.
  double ED = 0, EB = 0;
  const double ET = ccsd_triples(s, &ED);
  cc_triples_closed("ci.Rvvvo", "ci.Rvooo", "ci.Avvoo", "ci.eo", "ci.ev", "ci.Pvvvo", "ci.Pvooo", "ci.Yvvoo",
                    "ci.do", "ci.dv", &EB, s.No, s.Nv);
  EXPECT_NEAR(EB, ED, 1e-14);
  EXPECT_NEAR(reference + E + ET, c.ccsd_t, 1e-8) << c.library;
  EXPECT_NEAR(reference + E + EB, c.ccsd_bt, 1e-8) << c.library;
}

INSTANTIATE_TEST_SUITE_P(Water, WaterTriples,
                         ::testing::Values(TriplesCase{"sto-3g.bas", 0, -75.01235468977004, -75.012364705135042},
                                           TriplesCase{"6-31g.bas", 0, -76.12031369604418, -76.120412257460302},
                                           TriplesCase{"cc-pvdz.bas", 0, -76.2431381821589, -76.243223426143828},
                                           TriplesCase{"cc-pvdz.bas", 1, -76.24102003139163, -76.241104912314185}));

}  // namespace
}  // namespace kelvane
