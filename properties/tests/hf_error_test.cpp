// The Hartree-Fock error profile: converged orbitals satisfy the equation on
// the grid, the default grid, and radial keys that describe no grid.
#include <cmath>
#include <string>
#include <vector>

#include "input/options.h"
#include "properties/hf_error.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class HfError : public AnalysisTest {
 protected:
  // One converged SCF, then the profile with the group given; `printed`
  // receives the profile's output.
  HfErrorResult profile(const std::string& control, const char* molecule, const std::string& group,
                        std::string* printed = nullptr) {
    energy("task=energy theory=hf basis=" + shipped_basis("cc-pvdz.bas") + " " + control,
           std::string(molecule) + "$scf convergence=1e-9 $end\n" + group);
    ScfData d{};
    rec_read("scf_data", 0, &d, sizeof d);
    const int32_t counts[2] = {d.na, d.nb};
    HfErrorResult r;
    testing::internal::CaptureStdout();
    prop_hf_error_profile("Molecule", "Basis", "Ca", control.find("uhf") != std::string::npos ? "Cb" : "Ca", "ea",
                          "eb", counts[0], counts[1], counts[0] == counts[1] ? 1 : 0, &r);
    const std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    return r;
  }
  double orbital_energy(int32_t i) { return read_doubles("ea", i + 1)[i]; }
};

constexpr const char* kHydrogenAtom = "$molecule multiplicity=2 units=b cartesian\n 1 0 0 0\n$end\n";

// One atom: radial shells from 2^-12 bohr leave nothing of the orbital out.
TEST_F(HfError, HydrogenAtomOrbitalSatisfiesTheEquation) {
  std::string out;
  const HfErrorResult r = profile("", kHydrogenAtom, "$hferror radial=4,-48,12,4 $end\n", &out);
  EXPECT_NEAR(r.S[0], 1.0, 1e-6);
  EXPECT_NEAR(r.H[0], orbital_energy(0), 1e-6);
  // One atom keeps every point and the point list has no atom separator.
  ASSERT_NE(out.find(" nx=4106\n Nx=4106\n"), std::string::npos) << out.substr(0, 2000);
  EXPECT_EQ(out.find("\n/\n"), std::string::npos);
  EXPECT_EQ(count(out, "a: S="), 1);
}

// Two atoms: each keeps the points of its own half of space; with the full
// angular order on every shell the grid integrates S and H to 1e-3.
TEST_F(HfError, HydrogenMoleculeOrbitalOnTheTwoCells) {
  std::string out;
  const HfErrorResult r = profile("", kHydrogen, "$hferror radial=4,-48,12,-48 angular=77 $end\n", &out);
  EXPECT_NEAR(r.S[0], 1.0, 1e-3);
  EXPECT_NEAR(r.H[0], orbital_energy(0), 1e-3);
  EXPECT_EQ(count(out, "\n/\n"), 1);
}

// The defaults: 29 shells k = -16 .. 12 with p = 4 (0.0625 to 8 bohr), the
// degree 29 from k = 4 outward and smaller degrees inside.
TEST_F(HfError, DefaultGrid) {
  std::vector<double> r(29), w(29);
  std::vector<int32_t> counts(29), degrees(29);
  const int32_t nx = prop_hf_error_radial_grid(r.data(), w.data(), counts.data(), degrees.data(), 4, -16, 4, 29, 29);
  EXPECT_EQ(r[0], 0.0625);
  EXPECT_EQ(r[28], 8.0);
  EXPECT_NEAR(w[16], std::log(2.0) / 4, 1e-15);  // r = 1
  EXPECT_EQ(degrees[28], 29);
  EXPECT_EQ(counts[28], 302);
  EXPECT_EQ(degrees[20], 29);  // k = 4
  EXPECT_EQ(degrees[19], 23);  // k = 3: 2^(-1/4) x 29 = 24.4 rounds to 23
  EXPECT_EQ(degrees[0], 5);
  int32_t sum = 0;
  for (int32_t c : counts) sum += c;
  EXPECT_EQ(nx, sum);
  std::string out;
  profile("", kHydrogenAtom, "", &out);
  EXPECT_NE(out.find(" Nr=29 (-16:12//4)\n La=29 (@4//4)\n nx=3658\n Nx=3658\n"), std::string::npos);
}

// A radial key without shells prints an empty profile; one that describes
// no grid stops the run with a message.
TEST_F(HfError, RadialKeysOutsideTheGrid) {
  std::string out;
  const HfErrorResult r = profile("", kHydrogenAtom, "$hferror radial=4,3,2,4 $end\n", &out);
  EXPECT_EQ(r.Nx, 0);
  EXPECT_EQ(r.S[0], 0.0);
  EXPECT_NE(out.find("1a: S=0.0000000000 H=0.0000000000 R=0.0000000000"), std::string::npos);
  for (const char* key : {"radial=0,-16,12,4", "radial=4,3,1,4", "radial=4,-16,1000000,4"}) {
    const std::string stop = stopped_run(
        "$control task=energy theory=hf print=hferror basis=" + shipped_basis("cc-pvdz.bas") + " $end\n" +
            kHydrogenAtom + "$hferror " + key + " $end\n",
        [] {
          job_read_control_group();
          job_set_up();
          job_evaluate_energy(0);
        });
    EXPECT_NE(stop.find("is not a radial grid"), std::string::npos) << key << stop.substr(stop.size() - 400);
  }
}

}  // namespace
}  // namespace kelvane::test
