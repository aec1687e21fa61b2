// Correlation energies of water from the closed-shell builders, iterated
// to convergence by the plain iteration of the test support, against the
// reference values of two independent programs (all electrons correlated,
// or the oxygen 1s frozen).
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

void ccsd_energies(const Sizes& s, const char* vvvv) {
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

void ccd_energies(const Sizes& s) {
  cc_residual_ccd("ci.eo", "ci.ev", "ci.Roooo", "ci.Rvvoo", "ci.Rvovo", "ci.Rvvvv", "ci.Tvvoo", "ci.Gvvoo", "ci.Qoo",
                  "ci.Qvv", "ci.Qoooo", "ci.Qvvoo", s.No, s.Nv, 0);
}

struct EnergyCase {
  const char* library;
  const char* method;
  int32_t frozen;
  double total;
};

class WaterEnergy : public ::testing::TestWithParam<EnergyCase> {};

TEST_P(WaterEnergy, MatchesReference) {
  const EnergyCase& c = GetParam();
  double reference = 0;
  const Sizes s = load_water(c.library, c.frozen, &reference);
  const std::string method = c.method;
  double norm = 0;
  const double E = iterate(
      s, method != "CCD",
      [&] {
        if (method == "CCSD") ccsd_energies(s, "ci.Rvvvv");
        else if (method == "CISD") cisd(s, "ci.Rvvvv");
        else ccd_energies(s);
      },
      1e-10, 200, &norm);
  EXPECT_LT(norm, 1e-10);
  EXPECT_NEAR(reference + E, c.total, 1e-8) << c.library << " " << c.method << " frozen " << c.frozen;
}

INSTANTIATE_TEST_SUITE_P(Water, WaterEnergy,
                         ::testing::Values(EnergyCase{"sto-3g.bas", "CISD", 0, -75.01170131547791},
                                           EnergyCase{"sto-3g.bas", "CCSD", 0, -75.01228732232728},
                                           EnergyCase{"6-31g.bas", "CISD", 0, -76.11405820575202},
                                           EnergyCase{"6-31g.bas", "CCSD", 0, -76.11931972999731},
                                           EnergyCase{"cc-pvdz.bas", "CISD", 0, -76.23197185400012},
                                           EnergyCase{"cc-pvdz.bas", "CISD", 1, -76.22995437226685},
                                           EnergyCase{"cc-pvdz.bas", "CCD", 0, -76.239352391466241},
                                           EnergyCase{"cc-pvdz.bas", "CCD", 1, -76.237256503174166},
                                           EnergyCase{"cc-pvdz.bas", "CCSD", 0, -76.24008254136349},
                                           EnergyCase{"cc-pvdz.bas", "CCSD", 1, -76.23798660344406}));

// The integral-direct ladder (no (vv|vv) record, the AO ladder after each
// builder call) converges to the same CCSD energy.
TEST(WaterEnergyAoLadder, CcsdEqualsStoredLadder) {
  double reference = 0;
  const Sizes s = load_water("sto-3g.bas", 0, &reference);
  const double E = iterate(
      s, true,
      [&] {
        ccsd_energies(s, nullptr);
        ao_ladder(s);
      },
      1e-10, 200);
  EXPECT_NEAR(reference + E, -75.01228732232728, 1e-8);
}

// Two electrons (No = 1, every pair block diagonal): CCSD and CISD are both
// the full CI of H2, so their energies agree.
TEST(H2Energy, CcsdEqualsCisd) {
  double reference = 0;
  const Sizes s = load_molecule({{1, 0, 0, 0}, {1, 0, 0, 1.398397332839}}, 1, "cc-pvdz.bas", 0, &reference);
  ASSERT_EQ(s.No, 1);
  const double e_ccsd = iterate(s, true, [&] { ccsd_energies(s, "ci.Rvvvv"); }, 1e-11, 200);
  const double e_cisd = iterate(s, true, [&] { cisd(s, "ci.Rvvvv"); }, 1e-11, 200);
  EXPECT_LT(e_ccsd, -0.03);
  EXPECT_NEAR(e_ccsd, e_cisd, 1e-10);
}

}  // namespace
}  // namespace kelvane
