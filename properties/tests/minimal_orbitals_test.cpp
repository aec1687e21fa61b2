// PRINT MINIMAL0: the SCF orbitals in the minimal basis of the free atoms.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

class MinimalOrbitals : public AnalysisTest {
 protected:
  // The eigenvalues of the printed "$ce" groups, in order.
  static std::vector<double> ce_energies(const std::string& out) { return numbers_after(out, "ce> e", '='); }
};

// The occupied valence orbital energies come back exactly. In STO-3G the
// minimal basis is the whole basis, and the virtual ones come back up to
// their small core components.
TEST_F(MinimalOrbitals, ValenceEnergiesComeBack) {
  std::string out = energy("task=energy theory=hf print=MINIMAL0", std::string(kWaterSto3g) + kSto3g);
  std::vector<double> e = read_doubles("ea", 7), ce = ce_energies(out);
  EXPECT_NE(out.find("ce>$ce\nce> N=6\n"), std::string::npos) << out;
  ASSERT_EQ(ce.size(), 6u) << out;
  for (int32_t k = 0; k < 6; ++k) EXPECT_NEAR(ce[k], e[k + 1], k < 4 ? 1e-8 : 1e-4) << k;
  for (const char* name : {"Cnf", "Cma", "ema"}) EXPECT_EQ(rec_exists(name), 0);

  free_job_records();
  out = energy("task=energy theory=hf print=MINIMAL0 basis=" + shipped_basis("cc-pvdz.bas"), kWaterPeers);
  e = read_doubles("ea", 24);
  ce = ce_energies(out);
  ASSERT_EQ(ce.size(), 6u) << out;
  for (int32_t k = 0; k < 4; ++k) EXPECT_NEAR(ce[k], e[k + 1], 1e-8) << k;
  EXPECT_GT(ce[4], 0.0);
  expect_pool_balanced();
}

// PRINT MINIMAL: minimal functions adapted to the molecule span the occupied
// valence orbitals, whose energies the minimal-basis Fock matrix gives back;
// the functions stay close to the atoms' own (r small). Unrestricted orbitals
// are left out.
TEST_F(MinimalOrbitals, AdaptedMinimalBasis) {
  std::string out = energy("task=energy theory=hf print=MINIMAL basis=" + shipped_basis("cc-pvdz.bas"), kWaterPeers);
  EXPECT_NE(out.find("\n N=24, Nf=6, No=5, Nc=1, Nr=3\n atom   1: r="), std::string::npos) << out;
  const std::vector<double> r = numbers_after(out, ": r=");
  ASSERT_EQ(r.size(), 3u) << out;
  for (double v : r) EXPECT_LT(v, 0.05);
  const std::vector<double> e = read_doubles("ea", 24), ce = ce_energies(out);
  ASSERT_EQ(ce.size(), 6u) << out;
  for (int32_t k = 0; k < 4; ++k) EXPECT_NEAR(ce[k], e[k + 1], 1e-8) << k;
  for (const char* name : {"Cnf", "Cm", "em"}) EXPECT_EQ(rec_exists(name), 0);

  free_job_records();
  out = energy("task=energy theory=hf print=MINIMAL", std::string(kHydroxyl) + kSto3g);
  EXPECT_EQ(out.find("ce>$ce"), std::string::npos) << out;
  expect_pool_balanced();
}

// An unrestricted radical prints an alpha and a beta group.
TEST_F(MinimalOrbitals, UnrestrictedPrintsBothSpins) {
  const std::string out = energy("task=energy theory=hf print=MINIMAL0", std::string(kHydroxyl) + kSto3g);
  EXPECT_EQ(count(out, "ce>$ce\n"), 2) << out;
  EXPECT_NE(out.find("ce> ea(1)="), std::string::npos) << out;
  EXPECT_NE(out.find("ce> eb(1)="), std::string::npos) << out;
  const std::vector<double> ea = read_doubles("ea", 6), eb = read_doubles("eb", 6), ce = ce_energies(out);
  ASSERT_EQ(ce.size(), 10u) << out;
  for (int32_t k = 0; k < 5; ++k) {
    EXPECT_NEAR(ce[k], ea[k + 1], k < 4 ? 1e-8 : 1e-4) << k;
    EXPECT_NEAR(ce[5 + k], eb[k + 1], k < 3 ? 1e-8 : 1e-4) << k;
  }
}

}  // namespace
}  // namespace kelvane::test
