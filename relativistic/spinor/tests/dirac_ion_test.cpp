// One-electron ions in even-tempered uncontracted kinetically balanced sets:
// the spectrum of the spinor one-electron Hamiltonian against the Dirac
// formula for a point nucleus, and the Hartree-Fock energy of the ion (one
// electron: the lowest Dirac level).
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "properties/tests/properties_test_support.h"
#include "relativistic/kohn_sham/complex_matrix.h"
#include "relativistic/spinor/spinor_integrals.h"
#include "relativistic/spinor/spinor_records.h"

namespace kelvane::test {
namespace {

constexpr double kC = 137.0359895;

// c^2 ((1 + (Z/c / (n - d))^2)^-1/2 - 1), d = k - sqrt(k^2 - (Z/c)^2), k = j + 1/2.
double dirac_level(double z, int n, double k) {
  const double a = z / kC, d = k - std::sqrt(k * k - a * a), x = a / (n - d);
  return kC * kC * (1.0 / std::sqrt(1.0 + x * x) - 1.0);
}

// Uncontracted even-tempered s and p shells a0 b^k (four-component lines).
std::string even_tempered(int z, int count, double a0, double b, int p_count) {
  std::string t = "$basis\n" + std::to_string(z) + " " + std::to_string(count + p_count) + "\n";
  char line[96];
  for (int k = 0; k < count; ++k) {
    std::snprintf(line, sizeof line, "0 1\n %.10e 1.0 1.0\n", a0 * std::pow(b, k));
    t += line;
  }
  for (int k = 0; k < p_count; ++k) {
    std::snprintf(line, sizeof line, "1 1\n %.10e 1.0 1.0 1.0 1.0\n", a0 / 8 * std::pow(b, k));
    t += line;
  }
  return t + "$end\n";
}

class DiracIon : public AnalysisTest {
 protected:
  // The ion Z^(Z-1)+ in the set; its one-electron spectrum (ascending).
  std::vector<double> spectrum(int z, const std::string& basis, const std::string& theory = "hf") {
    set_up("$control theory=" + theory + " four=2 nucleus=point $end\n$molecule charge=" + std::to_string(z - 1) +
           " multiplicity=2 units=b cartesian\n " + std::to_string(z) + " 0 0 0\n$end\n" + basis +
           "$scf convergence=1e-10 core=0,0 $end\n");
    int32_t N = 0;
    rec_read("Nbasis", 0, &N, 4);
    const int64_t packed = static_cast<int64_t>(2 * N) * (2 * N + 1);
    for (const char* r : {"Snn", "Hnn", "Tnn"}) rec_allocate(r, 8 * packed);
    testing::internal::CaptureStdout();
    dc_one_electron_integrals("Molecule", "Basis", "Snn", "Hnn", "Tnn", 1e-14);
    captured_stdout();
    ComplexMatrix S = dc_read_hermitian("Snn", 2 * N);
    const ComplexMatrix H = dc_read_hermitian("Hnn", 2 * N);
    for (const char* r : {"Tnn", "Hnn", "Snn"}) rec_free(r);
    double lowest = 0;
    EXPECT_TRUE(cm_inverse_square_root(S, &lowest));
    std::vector<double> e;
    cm_eigen_hermitian(cm_multiply(S, 'N', cm_multiply(H, 'N', S, 'N'), 'N'), e);
    return e;
  }
};

// The 1s level approaches the Dirac value from above as the set grows (for
// Z = 1 below 1e-6 relative); for Z = 10 the spectrum also shows the
// 2p3/2 - 2p1/2 splitting of the formula (2p1/2 lies below 2s1/2 in these
// sets, the exact levels being degenerate). Every level comes twice. (Each
// spinor function carries its small component in a fixed ratio to its
// large one, so with a point nucleus the energy is not bounded below once s
// exponents pass about (4 c^2 / Z)^2: for Z = 10 sets reaching 1e6 already
// fall below the Dirac level, and beyond 1e7 spurious levels near -6.6e4
// appear. The Z = 10 sets here stay below that.)
TEST_F(DiracIon, OneElectronSpectrumApproachesTheDiracFormula) {
  struct Case {
    int z, count, p_count;
    double a0, b, bound;
  };
  const Case cases[] = {{1, 14, 0, 0.02, 2.8, 2e-5},
                        {1, 22, 0, 0.01, 2.1, 1e-6},
                        {10, 12, 10, 0.02, 3.2, 1e-4},
                        {10, 14, 14, 0.02, 2.8, 3e-6}};
  double previous = 1.0;
  for (const Case& c : cases) {
    JobTest::SetUp();
    const std::vector<double> e = spectrum(c.z, even_tempered(c.z, c.count, c.a0 * c.z * c.z, c.b, c.p_count));
    const double exact = dirac_level(c.z, 1, 1.0);
    const double error = (e[0] - exact) / std::fabs(exact);
    EXPECT_NEAR(e[0], e[1], 1e-9);
    EXPECT_GT(error, 0.0) << c.z << " " << c.count;  // a variational upper bound
    EXPECT_LT(error, c.bound) << c.z << " " << c.count;
    if (c.count > 12) {
      EXPECT_LT(error, previous / 4) << c.z << " " << c.count;
    }
    previous = error;
    if (c.p_count > 0) {
      const double split = e[6] - e[2], formula = dirac_level(c.z, 2, 2.0) - dirac_level(c.z, 2, 1.0);
      EXPECT_NEAR(split, formula, 1e-4) << c.count;
      EXPECT_NEAR(e[6], e[9], 1e-9);
    }
  }
}

// With one electron the Hartree-Fock energy is the lowest level of the
// one-electron spectrum (the Coulomb and exchange terms cancel).
TEST_F(DiracIon, HartreeFockOfOneElectronIsTheLowestLevel) {
  const std::vector<double> e = spectrum(1, even_tempered(1, 8, 0.05, 4.0, 0));
  const std::string out = evaluate(0);
  EXPECT_NE(out.find(" converged!\n"), std::string::npos) << out;
  EXPECT_NEAR(read_doubles("Energy", 1)[0], e[0], 1e-10);
}

}  // namespace
}  // namespace kelvane::test
