// The whole closed-shell driver on water: transformation, iteration and
// triples from the SCF records alone, and the record store left as found.
#include "correlation/amplitudes/amplitudes.h"
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

struct DriverCase {
  const char* library;
  const char* theory;
  // Nc counts the frozen occupied orbitals; v4 = 0 takes the ladder from the AO integrals instead
  // of a stored block.
  int32_t Nc, v4;
  double total;
};

class WaterDriver : public ::testing::TestWithParam<DriverCase> {};

TEST_P(WaterDriver, EnergyAndNoRecordLeft) {
  const DriverCase& c = GetParam();
  double nuclear = 0.0;
  const int n = scf_test::load_hf_system(water(), c.library, &nuclear);
  double reference = 0, e1, ej, ek;
  printed([&] {
    // The SCF has to run first: it leaves the "Fa" and "Ca" the driver reads and sets the
    // reference energy passed on in the settings.
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", &reference, &e1, &ej, &ek, &nuclear, 5, 5, n, 0, 1, 1e-11, 200);
  });
  ClosedAmplitudeMethod method{};
  ASSERT_TRUE(cc_closed_method_from_name(c.theory, &method));
  AmplitudeIterationSettings s;
  // Freezing shrinks only the occupied space: the case with Nc = 1 correlates 4 orbitals, while Nv
  // stays n - 5.
  s.No = 5 - c.Nc;
  s.Nv = n - 5;
  s.iterations = 100;
  s.depth = 5;
  s.threshold = 1e-10;
  s.reference = reference;
  AmplitudeIterationResult r;
  printed([&] { r = cc_closed_shell_energy(method, "VNNNN", "Fa", "Ca", n, c.Nc, c.v4, s); });
  EXPECT_TRUE(r.converged);
  EXPECT_NEAR(r.total, c.total, 1e-8) << c.theory;
  for (const char* name : {"ci.Fvo", "ci.eo", "ci.Rvvoo", "ci.Rvvvv", "ci.Rnnno", "ci.Tvvoo", "ci.Tvo", "ci.Gvvoo",
                           "ci.Tnnoo", "ci.T2K", "ci.Pvvoo", "ci.Yvo", "ci.do"})
    EXPECT_EQ(rec_exists(name), 0) << name;
  // The AO integrals are the caller's record, so the driver's cleanup must leave them in place.
  EXPECT_NE(rec_exists("VNNNN"), 0);
}

// The two STO-3G triples energies differ by about 1e-5, far more than the 1e-8 tolerance, so
// mixing up the two variants would fail.
INSTANTIATE_TEST_SUITE_P(
    Water, WaterDriver,
    ::testing::Values(DriverCase{"sto-3g.bas", "CCSD4T", 0, 0, -75.01235468977004},
                      DriverCase{"sto-3g.bas", "CCSD4T#2", 0, 1, -75.012364705135042},
                      DriverCase{"cc-pvdz.bas", "CCD", 1, 1, -76.237256503174166},
                      DriverCase{"6-31g.bas", "CISD", 0, 0, -76.11405820575202}));

}  // namespace
}  // namespace kelvane
