// Correlation energies of water from the closed-shell builders, iterated
// to convergence by the plain iteration of the test support, against the
// reference values of two independent programs (all electrons correlated).
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

void ccsd(const Sizes& s, const char* vvvv) {
  cc_residual_ccsd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", vvvv,
                   "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", "ci.Qoo", "ci.Qvv", "ci.Qvo", "ci.Qoooo", "ci.Qvooo",
                   "ci.Qvvoo", "ci.Avvoo", s.No, s.Nv);
}
void cisd(const Sizes& s, const char* vvvv) {
  cc_residual_cisd("ci.eo", "ci.ev", "ci.Fvo", "ci.Roooo", "ci.Rvooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvo", vvvv,
                   "ci.Tvo", "ci.Tvvoo", "ci.Gvo", "ci.Gvvoo", 1.0, s.No, s.Nv);
}
void ao_ladder(const Sizes& s) {
  cc_ladder_ao_direct("VNNNN", "Ca", "ci.Tnnoo", "ci.Gnnoo", "ci.Tvvoo", "ci.Gvvoo", s.N, s.Nc, s.No, s.Nv);
}

struct EnergyCase {
  const char* library;
  const char* method;
  double total;
};

class WaterEnergy : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(WaterEnergy, MatchesReference) {
  const EnergyCase& c = GetParam();
  double reference = 0;
  const Sizes s = load_water(c.library, 0, &reference);
  const bool is_ccsd = std::string(c.method) == "CCSD";
  double norm = 0;
  const double E = iterate(
      s, true, [&] { is_ccsd ? ccsd(s, "ci.Rvvvv") : cisd(s, "ci.Rvvvv"); }, 1e-10, 200, &norm);
  EXPECT_LT(norm, 1e-10);
  EXPECT_NEAR(reference + E, c.total, 1e-8) << c.library << " " << c.method;
}

INSTANTIATE_TEST_SUITE_P(Water, WaterEnergy,
                         ::testing::Values(EnergyCase{"sto-3g.bas", "CISD", -75.01170131547791},
                                           EnergyCase{"sto-3g.bas", "CCSD", -75.01228732232728},
                                           EnergyCase{"6-31g.bas", "CISD", -76.11405820575202},
                                           EnergyCase{"6-31g.bas", "CCSD", -76.11931972999731}));

// The integral-direct ladder (no (vv|vv) record, the AO ladder after each
// builder call) converges to the same CCSD energy.
TEST(WaterEnergyAoLadder, CcsdEqualsStoredLadder) {
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  const double E = iterate(
      s, true,
      [&] {
        ccsd(s, nullptr);
        ao_ladder(s);
      },
      1e-10, 200);
  EXPECT_NEAR(reference + E, -75.01228732232728, 1e-8);
}

}  // namespace
}  // namespace kelvane
