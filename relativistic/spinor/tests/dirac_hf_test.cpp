// The Dirac-Coulomb Hartree-Fock and MP2 drivers through the energy engine:
// the non-relativistic limit against the reference programs, and the
// refusals of what the drivers cannot do.
#include <cmath>
#include <string>
#include <vector>

#include "input/options.h"
#include "tests/tools/analysis_test_support.h"
#include "relativistic/kohn_sham/complex_matrix.h"
#include "relativistic/spinor/spinor_integrals.h"
#include "relativistic/spinor/spinor_list.h"
#include "relativistic/spinor/spinor_records.h"
#include "relativistic/spinor/spinor_scf.h"
#include "scf/guess.h"

namespace kelvane::test {
namespace {

// STO-3G of H and O with the small-component coefficients equal to the
// large ones (s lines "a c1 c2", p lines "a c1 c2 c3 c4").
constexpr const char* kSto3gBalanced =
    "$basis\n"
    "1 1\n0 3\n 3.42525091 0.15432897 0.15432897\n 0.62391373 0.53532814 0.53532814\n"
    " 0.16885540 0.44463454 0.44463454\n"
    "8 3\n0 3\n 130.7093200 0.15432897 0.15432897\n 23.8088610 0.53532814 0.53532814\n"
    " 6.4436083 0.44463454 0.44463454\n"
    "0 3\n 5.0331513 -0.09996723 -0.09996723\n 1.1695961 0.39951283 0.39951283\n"
    " 0.3803890 0.70011547 0.70011547\n"
    "1 3\n 5.0331513 0.15591627 0.15591627 0.15591627 0.15591627\n"
    " 1.1695961 0.60768372 0.60768372 0.60768372 0.60768372\n"
    " 0.3803890 0.39195739 0.39195739 0.39195739 0.39195739\n"
    "$end\n";

// A small fitting set of H and O.
constexpr const char* kFit =
    "$basis2\n"
    "1 3\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 1.0 1.0\n"
    "8 6\n0 1\n 60.0 1.0\n0 1\n 15.0 1.0\n0 1\n 4.0 1.0\n0 1\n 1.0 1.0\n1 1\n 4.0 1.0\n1 1\n 1.0 1.0\n"
    "$end\n";

class DiracHartreeFock : public AnalysisTest {
 protected:
  void prepare(const std::string& control, const char* molecule = kWaterPeers, const std::string& rest = "") {
    set_up("$control four=2 nucleus=point " + control + " $end\n" + molecule + kSto3gBalanced +
           "$scf convergence=1e-8 $end\n" + rest);
  }
  double value(const char* name) { return read_doubles(name, 1)[0]; }
};

// With c = 1e6 and equal contractions the Dirac-Coulomb Hartree-Fock and
// MP2 energies are the non-relativistic ones (water STO-3G at the reference
// geometry; frozen-core E2 of the ordinary program with the same basis,
// -0.0353928839378). The correlation energy is not positive.
TEST_F(DiracHartreeFock, NonRelativisticLimitEqualsReference) {
  prepare("theory=mp2 a137=1e6");
  const std::string out = evaluate(0);
  EXPECT_NE(out.find(" it= 0: E="), std::string::npos) << out;
  EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\n one-electron energies:"), std::string::npos) << out;
  EXPECT_NE(out.find("\n MP2: Nc=2 No=8 Nv=4 N=14\n"), std::string::npos) << out;
  const std::vector<double> e0 = numbers_after(out, " E0 = "), e2 = numbers_after(out, " E2 = ");
  ASSERT_EQ(e0.size(), 1u) << out;
  ASSERT_EQ(e2.size(), 1u) << out;
  EXPECT_NEAR(e0[0], -74.96292824649963, 1e-8);
  EXPECT_LE(e2[0], 0.0);
  EXPECT_NEAR(value("Energy"), -74.96292824649963 - 0.0353928839378, 1e-8);
}

// The open-shell doublet OH in the same limit: the UHF energy of the
// reference programs.
TEST_F(DiracHartreeFock, OpenShellLimitEqualsUnrestrictedReference) {
  prepare("theory=hf a137=1e6", kHydroxyl);
  const std::string out = evaluate(0);
  EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
  EXPECT_NEAR(value("Energy"), -74.362611219084, 1e-8);
}

// The SCF starts from the four-component guess: at c = 137 its first pass
// has the energy of the guess's spinors (formed here from the one-electron
// matrices and the two-electron matrix of the list), and "C_core" holds the
// atoms' core spinors of the Dirac equation, orthonormal in the
// four-component metric (the non-relativistic core orbital misses that norm
// by about 1e-3 for oxygen).
TEST_F(DiracHartreeFock, FirstPassIsTheEnergyOfTheFourComponentGuess) {
  prepare("theory=hf");
  const std::vector<double> first = numbers_after(evaluate(0), " it= 0: E=");
  ASSERT_EQ(first.size(), 1u);

  JobTest::SetUp();
  prepare("theory=hf");
  ScfData d{};
  rec_read("scf_data", 0, &d, sizeof d);
  const int32_t n = 2 * d.nbasis, nocc = d.na + d.nb, nc = 2;
  testing::internal::CaptureStdout();
  guess_initial_orbitals();
  for (const char* r : {"Snn", "Tnn", "Hnn", "Dnn", "Fnn"})
    rec_allocate(r, 8 * static_cast<int64_t>(n) * (n + 1));
  const double enn = dc_one_electron_integrals("Molecule", "Basis", "Snn", "Hnn", "Tnn", d.cutoff[0]);
  dc_two_electron_integrals("Molecule", "Basis", "Qnn", "Vnnnn", d.cutoff[0]);
  dc_density_from_spinors("Dnn", "Ca", n, nocc);
  dc_build_two_electron_matrix("Fnn", "Dnn", "Vnnnn");
  captured_stdout();
  double e1 = 0, e2 = 0;
  dc_trace_product("Hnn", "Dnn", &e1, 0, 0, n);
  dc_trace_product("Fnn", "Dnn", &e2, 0, 0, n);
  EXPECT_NEAR(first[0], enn + e1 + 0.5 * e2, 1e-9);

  const ComplexMatrix K = dc_read_spinors("C_core", n, 0, nc);
  const ComplexMatrix O = cm_multiply(K, 'H', cm_multiply(dc_read_hermitian("Snn", n), 'N', K, 'N'), 'N');
  for (int32_t i = 0; i < nc; ++i)
    for (int32_t j = 0; j < nc; ++j) {
      EXPECT_NEAR(O.re[O.at(i, j)], i == j ? 1.0 : 0.0, 1e-10) << i << " " << j;
      EXPECT_NEAR(O.im[O.at(i, j)], 0.0, 1e-10) << i << " " << j;
    }
  for (const char* r : {"Vnnnn", "Qnn", "Fnn", "Dnn", "Hnn", "Tnn", "Snn"}) rec_free(r);
}

// On fitted integrals in the limit: HF and RI-MP2 equal the ordinary
// fitted-integral programs with the same fitting set (RIHF -74.759021372980,
// RIMP2 -74.792535046776); the check of the stored three-index integrals
// finds them equal to the recomputed ones, that of the four-index integrals
// the fit error; both return through the engine with it in "Energy".
TEST_F(DiracHartreeFock, FittedIntegralsInTheLimit) {
  struct Case {
    const char* theory;
    double energy, tolerance;
  };
  const Case cases[] = {{"hf", -74.759021372980, 1e-8},
                        {"rimp2", -74.792535046776, 1e-8},
                        {"test_vmnn", 0.0, 1e-10},
                        {"test_vnnnn", 5.01121e-02, 1e-6}};
  for (const Case& c : cases) {
    JobTest::SetUp();
    prepare(std::string("fit=1 a137=1e6 theory=") + c.theory, kWaterPeers, kFit);
    const std::string out = evaluate(0);
    EXPECT_NEAR(value("Energy"), c.energy, c.tolerance) << c.theory << "\n" << out;
    if (c.theory[0] == 't') {
      const std::vector<double> largest = numbers_after(out, "\nmax=");
      ASSERT_EQ(largest.size(), 1u) << out;
      EXPECT_NEAR(largest[0], value("Energy"), 1e-5 * largest[0] + 1e-20);
    }
  }
}

// A core count that the atoms' core spinors do not match stops after the
// SCF with a message naming what was found (the fitted driver, the cheaper
// of the two that order the core spinors).
TEST_F(DiracHartreeFock, CoreCountMismatchStopsWithTheCounts) {
  prepare("theory=hf fit=1 a137=1e6", kWaterPeers, std::string(kFit) + "$scf core=2 $end\n");
  const std::string out = evaluate(0, true);
  EXPECT_NE(out.find("core spinors: 4 were asked for ($scf core=2), the atoms' core orbitals give 2, and 2 of "
                     "the 10 occupied spinors lie on them"),
            std::string::npos)
      << out;
}

// With every occupied spinor in the core (O7+ H, two electrons, core=1) the
// MP2 energy is E0, and the response equations have nothing to solve: they
// take no step (no NaN), and the gradient is the finite Hartree-Fock one
// (by hand equal to theory HF to 1e-15), summing to zero.
TEST_F(DiracHartreeFock, Mp2WithoutActiveSpinorsIsHartreeFock) {
  prepare("theory=mp2", "$molecule charge=7 units=b cartesian\n 8 0 0 0\n 1 0.1 0 2.0\n$end\n",
          "$scf core=1,1 $end\n");
  const std::string out = evaluate(1);
  EXPECT_NE(out.find("\n MP2: Nc=2 No=0 Nv=10 N=12\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" it= 0: g=0.0000000000\n"), std::string::npos) << out;
  const std::vector<double> e0 = numbers_after(out, " E0 = ");
  ASSERT_EQ(e0.size(), 1u) << out;
  EXPECT_NEAR(value("Energy"), e0[0], 1e-8);
  const std::vector<double> g = read_doubles("Gradient", 6);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(g[k] + g[3 + k], 0.0, 1e-9) << k;
  EXPECT_GT(std::fabs(g[2]), 0.1);
}

// What the drivers do not do stops before the SCF, with a message naming it.
TEST_F(DiracHartreeFock, RefusesWhatNoStageComputes) {
  struct Case {
    const char* control;
    int32_t level;
    const char* message;
  };
  const Case cases[] = {
      {"theory=ccsd", 0, "theory CCSD: not available with the four-component integrals stored"},
      {"theory=rimp2", 0, "theory RIMP2: not available with the four-component integrals stored"},
      {"theory=mp2 fit=1", 0, "theory MP2: not available with the four-component integrals fitted"},
      {"theory=sn_ccsd", 0, "theory SN_CCSD: the four-component spinor path knows SN_HF, SN_MP2 and SN_CISD"},
      {"theory=hf fit=1", 1, "theory HF: no analytic gradient with the four-component fitted"},
      {"theory=hf", 2, "theory HF: four-component second derivatives are not available"},
  };
  for (const Case& c : cases) {
    JobTest::SetUp();
    prepare(c.control, kWaterPeers, "$basis2\n1 1\n0 1\n 1.0 1.0\n8 1\n0 1\n 1.0 1.0\n$end\n");
    // The RI names always select fitted integrals at the set-up; the record
    // can still say otherwise.
    if (std::string(c.control) == "theory=rimp2") {
      const int32_t none = 0;
      rec_write("fit", 0, &none, 4);
    }
    const std::string out = evaluate(c.level, true);
    EXPECT_NE(out.find(c.message), std::string::npos) << c.control << "\n" << out;
    EXPECT_EQ(out.find(" HF: No="), std::string::npos) << c.control;
  }
  // An iteration limit below 1 would form no energy.
  JobTest::SetUp();
  prepare("theory=hf");
  ScfData d{};
  rec_read("scf_data", 0, &d, sizeof d);
  d.iterations[0] = 0;
  rec_write("scf_data", 0, &d, sizeof d);
  const std::string out = evaluate(0, true);
  EXPECT_NE(out.find("theory HF: the four-component driver on stored integrals needs at least one SCF pass"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane::test
