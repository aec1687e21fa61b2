// Mulliken populations, bond indices and orbital populations on atoms.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "linalg/matrix.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/analysis.h"
#include "properties/bond_orders.h"
#include "scf/orbital_populations.h"
#include "tests/tools/analysis_test_support.h"
#include "scf/post_scf.h"

namespace kelvane::test {
namespace {

class Populations : public AnalysisTest {
 protected:
  struct Result {
    std::vector<double> q, s, B;
  };
  // Charges, spins and bond indices of the orbitals in the records, by the
  // accumulation step (`alpha` and `beta` orbital records, na and nb).
  Result populations(const char* alpha, const char* beta, int32_t na, int32_t nb) {
    Molecule* mol = mol_read(0, "Molecule");
    Basis* bas = bas_read(0, "Basis", mol);
    const int32_t n = bas->nfunc, natoms = mol->natom;
    Result r{std::vector<double>(mol->charge, mol->charge + natoms), std::vector<double>(natoms, 0.0),
             std::vector<double>(natoms * (natoms + 1) / 2, 0.0)};
    const std::vector<double> S = read_doubles("S", n * (n + 1) / 2);
    for (int32_t spin = 0; spin < 2; ++spin) {
      const int32_t count = spin == 0 ? na : nb;
      const std::vector<double> C = read_doubles(spin == 0 ? alpha : beta, int64_t{count} * n);
      std::vector<double> SC(static_cast<size_t>(count) * n), M(static_cast<size_t>(n) * n);
      la_multiply_blocked(S.data(), C.data(), SC.data(), n, n, count, 0, 1, 1, 1.0, 0.0);
      la_multiply_blocked(C.data(), SC.data(), M.data(), n, count, n, 1, -1, -1, 1.0, 0.0);
      prop_accumulate_bond_orders(M.data(), r.B.data(), r.q.data(), r.s.data(), bas->atom_function_offset, n,
                                  spin == 0 ? 1 : -1, natoms);
    }
    mem_release(mol);
    return r;
  }
  static double sum(const std::vector<double>& x) {
    double s = 0.0;
    for (double v : x) s += v;
    return s;
  }
};

// RHF/cc-pVDZ water at the geometry of the reference programs: the printed
// report and the Mulliken charges of both peers (-0.30544329, 0.15272165).
TEST_F(Populations, WaterReportAndMullikenChargesAgreeWithPeers) {
  const std::string out = energy("task=energy theory=hf print=BONDS basis=" + shipped_basis("cc-pvdz.bas"),
                                 std::string("$scf conv=1e-9 $end\n") + kWaterPeers);
  EXPECT_NE(out.find("\n  dipole =   0.808971 au (  2.056214 D)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n O1      -0.3054   0.00000\n H1       0.1527   0.00000\n H2       0.1527   0.00000\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\n  O1    |  H1   :  "), std::string::npos) << out;
  EXPECT_EQ(count(out, "\n   6     0.185579"), 1) << out;  // the virtual energies are all listed
  EXPECT_EQ(count(out, "  24     4.147533"), 1) << out;
  const Result r = populations("Ca", "Ca", 5, 5);
  EXPECT_NEAR(r.q[0], -0.30544329, 1e-6);
  EXPECT_NEAR(r.q[1], 0.15272165, 1e-6);
  EXPECT_NEAR(r.q[2], 0.15272165, 1e-6);
  EXPECT_NEAR(sum(r.q), 0.0, 1e-10);
  for (double s : r.s) EXPECT_EQ(s, 0.0);

  // Kohn-Sham names show the 8 highest occupied and 8 lowest virtual
  // energies unless ENERGIES is switched on.
  testing::internal::CaptureStdout();
  prop_run_print_analysis("DFT", "");
  std::string dft = captured_stdout();
  EXPECT_NE(dft.find("\n virtual:\n   6     0.185579"), std::string::npos) << dft;
  EXPECT_NE(dft.find("  13     1.444653\n"), std::string::npos) << dft;
  EXPECT_EQ(dft.find("  14     1.476252"), std::string::npos) << dft;
  testing::internal::CaptureStdout();
  prop_run_print_analysis("DFT", "ENERGIES");
  dft = captured_stdout();
  EXPECT_NE(dft.find("  24     4.147533"), std::string::npos) << dft;
  expect_pool_balanced();
}

// PRINT LOCALIZE: every column of the "pop:" table (one localised orbital)
// sums to 1.
TEST_F(Populations, LocalizedPopulationColumnsSumToOne) {
  const std::string out = energy("task=energy theory=hf print=LOCALIZE", std::string(kWaterSto3g) + kSto3g);
  const size_t at = out.find("\npop:\n");
  ASSERT_NE(at, std::string::npos) << out;
  double column[5] = {};
  const char* p = out.c_str() + at + 6;
  for (int32_t row = 0; row < 3; ++row)
    for (double& c : column) c += std::strtod(p, const_cast<char**>(&p));
  for (double c : column) EXPECT_NEAR(c, 1.0, 1e-7) << out;
}

// MINIMAL0 of four-component orbitals stops with a message of its own.
TEST_F(Populations, MinimalBasisOfFourComponentOrbitalsStops) {
  energy("task=energy theory=hf", std::string(kWaterSto3g) + kSto3g);
  const int32_t four = 2;
  rec_write("four", 0, &four, 4);
  testing::internal::CaptureStdout();
  EXPECT_THROW(prop_run_print_analysis("HF", "MINIMAL0"), FatalStop);
  const std::string out = captured_stdout();
  EXPECT_NE(out.find("\n print MINIMAL0: minimal-basis orbitals of four-component runs are not available\n"),
            std::string::npos)
      << out;
}

// H2 in STO-3G: one bond of index 1; the charges do not change when the
// occupied orbitals of the UHF hydroxyl radical are rotated among themselves,
// and the spins add up to Na - Nb.
TEST_F(Populations, BondIndexSpinSumAndRotationInvariance) {
  std::string out = energy("task=energy theory=hf print=BONDS", std::string(kHydrogen) + kSto3g);
  EXPECT_NE(out.find("\n  H1    |  H2   :  1.00\n  H2    |  H1   :  1.00\n"), std::string::npos) << out;
  Result r = populations("Ca", "Ca", 1, 1);
  EXPECT_NEAR(r.B[1], 1.0, 1e-12);
  EXPECT_NEAR(r.q[0], 0.0, 1e-12);

  free_job_records();
  out = energy("task=energy theory=hf print=BONDS+-ENERGIES", std::string(kHydroxyl) + kSto3g);
  EXPECT_EQ(out.find("One-Electron Energies"), std::string::npos) << out;
  r = populations("Ca", "Cb", 5, 4);
  EXPECT_NEAR(sum(r.q), 0.0, 1e-10);
  EXPECT_NEAR(sum(r.s), 1.0, 1e-10);
  std::vector<double> C = read_doubles("Ca", 5 * 6);
  const double c = std::cos(0.3), s = std::sin(0.3);
  for (int32_t k = 0; k < 6; ++k) {
    const double a = C[6 + k], b = C[24 + k];
    C[6 + k] = c * a + s * b;
    C[24 + k] = c * b - s * a;
  }
  write_doubles("Ca", C);
  const Result rotated = populations("Ca", "Cb", 5, 4);
  for (int32_t A = 0; A < 2; ++A) EXPECT_NEAR(rotated.q[A], r.q[A], 1e-12);
}

// The table layout: labels count per element, four entries a line,
// entries at the threshold left out.
TEST(BondOrderTable, LabelsContinuationLinesAndThreshold) {
  const int32_t z[6] = {6, 1, 1, 6, 1, 1};
  std::vector<double> B(21, 0.3), q(6, 0.0), s(6, 0.0);
  B[1] = 0.05;  // atoms 1 and 0: not above the threshold
  testing::internal::CaptureStdout();
  prop_print_bond_orders(B.data(), q.data(), s.data(), z, 0.05, 6);
  const std::string out = captured_stdout();
  EXPECT_NE(out.find("\n  C1    |  H2   :  0.30  C2   :  0.30  H3   :  0.30  H4   :  0.30\n  H1    |  H2"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\n  C2    |  C1   :  0.30  H1   :  0.30  H2   :  0.30  H3   :  0.30\n        |  H4   :  0.30\n"),
            std::string::npos)
      << out;
  testing::internal::CaptureStdout();
  prop_print_bond_orders(nullptr, nullptr, nullptr, nullptr, 0.05, 0);
  EXPECT_EQ(captured_stdout(), "\n Overlap populations:\n  atom    charge   spin p.\n\n   Bond orders:\n");
}

// Localisation by atomic populations with a unit overlap (C passed as SC).
TEST_F(Populations, LocalisationLeavesLocalisedOrbitalsAndTurnsMixedPairs) {
  const int32_t offsets[3] = {0, 1, 2};
  // Two orbitals each on one atom: nothing turns.
  std::vector<double> C = {1, 0, 0, 1};
  testing::internal::CaptureStdout();
  prop_localize_orbitals(C.data(), C.data(), offsets, 2, 2, 2);
  std::string out = captured_stdout();
  EXPECT_EQ(C, (std::vector<double>{1, 0, 0, 1}));
  EXPECT_NE(out.find("  tmax = 0.00000000\n"), std::string::npos) << out;
  // Two orbitals turned by 0.3 from the atoms turn back onto them; the
  // symmetric mixture (x = y = 0) stays as it is.
  C = {std::cos(0.3), std::sin(0.3), -std::sin(0.3), std::cos(0.3)};
  testing::internal::CaptureStdout();
  prop_localize_orbitals(C.data(), C.data(), offsets, 2, 2, 2);
  out = captured_stdout();
  EXPECT_NEAR(std::fabs(C[0]), 1.0, 1e-9) << out;
  EXPECT_NEAR(std::fabs(C[3]), 1.0, 1e-9) << out;
  EXPECT_NE(out.find("  localization sum =     2.000000\n"), std::string::npos) << out;
  const double h = std::sqrt(0.5);
  C = {h, h, h, -h};
  testing::internal::CaptureStdout();
  prop_localize_orbitals(C.data(), C.data(), offsets, 2, 2, 2);
  out = captured_stdout();
  EXPECT_EQ(C, (std::vector<double>{h, h, h, -h})) << out;
  // No orbital: one zero angle and the empty states.
  testing::internal::CaptureStdout();
  prop_localize_orbitals(nullptr, nullptr, offsets, 2, 0, 2);
  out = captured_stdout();
  EXPECT_EQ(out.find("  tmax = "), out.rfind("  tmax = ")) << out;
  EXPECT_NE(out.find("  tmax = 0.00000000\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane::test
