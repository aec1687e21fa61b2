// The open-shell driver from the SCF records alone: UCCSD, UCCSD(T) and
// UCCSD[T] of the hydroxyl radical (cc-pVDZ, UHF) against two independent
// programs, and water with an unrestricted reference against the
// closed-shell driver; the record store is left as found.
#include "correlation/amplitudes/amplitudes.h"
#include "correlation/residuals/tests/residual_test_support.h"

namespace kelvane {
namespace {

using namespace residual_test;

// The UHF of a molecule (na alpha, nb beta electrons, restrict 0); returns
// the basis size and the SCF energy in *reference.
int uhf(const std::vector<basis_test::TestAtom>& atoms, const char* library, int na, int nb, double* reference) {
  double nuclear = 0.0, e1, ej, ek;
  const int n = scf_test::load_hf_system(atoms, library, &nuclear);
  printed([&] {
    scf_hf_stored("S", "H", "VNNNN", "Ca", "Cb", "ea", "eb", "Da", "Db", "Fa", "Fb", "D", "W", "FJ", "scfG", "scfX",
                  "scfZ", reference, &e1, &ej, &ek, &nuclear, na, nb, n, 0, 0, 1e-11, 200);
  });
  return n;
}

AmplitudeIterationSettings settings(double reference) {
  AmplitudeIterationSettings s;
  s.iterations = 100;
  s.threshold = 1e-10;
  s.reference = reference;
  return s;
}

struct OpenCase {
  const char* theory;
  int32_t Nc, v4;
  double total;
};

class HydroxylDriver : public ::testing::TestWithParam<OpenCase> {};

TEST_P(HydroxylDriver, MatchesReferenceAndLeavesNoRecord) {
  const OpenCase& c = GetParam();
  double reference = 0.0;
  const int n = uhf({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, "cc-pvdz.bas", 5, 4, &reference);
  OpenAmplitudeMethod method{};
  ASSERT_TRUE(cc_open_method_from_name(c.theory, &method));
  AmplitudeIterationResult r;
  const std::string out = printed([&] {
    r = cc_open_shell_energy(method, "VNNNN", "Fa", "Fb", "Ca", "Cb", n, c.Nc, 5 - c.Nc, 4 - c.Nc, c.v4,
                             settings(reference));
  });
  EXPECT_TRUE(r.converged);
  EXPECT_NEAR(r.total, c.total, 1e-8) << c.theory;
  EXPECT_NE(out.find(" E(4)3   ="), std::string::npos) << out;
  EXPECT_EQ(out.find(" E(4)31  =") != std::string::npos, std::string(c.theory) == "CCSD4T") << out;
  for (const char* name : {"ci.Fvoa", "ci.eob", "ci.Rvvooab", "ci.Rvvooba", "ci.Rvvvvaa", "ci.Rnnnoa", "ci.Tvvooab",
                           "ci.Tvoa", "ci.Tnnooaa", "ci.T2ab", "ci.G1a", "ci.Pvvooba", "ci.Yvoa", "ci.doa"})
    EXPECT_EQ(rec_exists(name), 0) << name;
  EXPECT_NE(rec_exists("VNNNN"), 0);
}

INSTANTIATE_TEST_SUITE_P(Hydroxyl, HydroxylDriver,
                         ::testing::Values(OpenCase{"CCSD4T", 0, 1, -75.56111102591208},
                                           OpenCase{"CCSD4T", 1, 0, -75.55926699841922},
                                           OpenCase{"CCSD4T#2", 1, 1, -75.559319200480033},
                                           OpenCase{"CCSD4T#2", 0, 0, -75.561164114983569}));

// A closed shell through the open-shell driver: every energy equals the
// closed-shell driver's.
TEST(WaterOpenDriver, EqualsTheClosedShellDriver) {
  double reference = 0.0;
  const int n = uhf(water(), "6-31g.bas", 5, 5, &reference);
  for (const char* theory : {"CID", "CCD", "CCSD", "CCSD4T#1"}) {
    OpenAmplitudeMethod open{};
    ClosedAmplitudeMethod closed{};
    ASSERT_TRUE(cc_open_method_from_name(theory, &open));
    ASSERT_TRUE(cc_closed_method_from_name(theory, &closed));
    AmplitudeIterationSettings s = settings(reference);
    s.No = 5;
    s.Nv = n - 5;
    AmplitudeIterationResult a, b;
    printed([&] { a = cc_closed_shell_energy(closed, "VNNNN", "Fa", "Ca", n, 0, 1, s); });
    printed([&] { b = cc_open_shell_energy(open, "VNNNN", "Fa", "Fb", "Ca", "Cb", n, 0, 5, 5, 0, s); });
    EXPECT_NEAR(b.total, a.total, 1e-9) << theory;
  }
}

}  // namespace
}  // namespace kelvane
