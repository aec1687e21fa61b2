// NMR shieldings of closed-shell Kohn-Sham ground states: invariance under
// moving the molecule against the gauge origin, extra points, the free atom.
#include <cmath>
#include <string>
#include <vector>

#include "dft/kohn_sham/tests/ks_test_support.h"
#include "input/options.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "properties/nmr.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

constexpr double kBohrPerAngstrom = 1.8897259885789233;
constexpr const char* kCoarseGridNmr = "$grid accuracy=1e-6,1e-4 $end\n";

// Water of the peers in bohr.
const double kWater[9] = {0, 0, 0, 0, 1.430428809173, 1.107157044534, 0, -1.430428809173, 1.107157044534};

std::string molecule_text(const int32_t* Z, const std::vector<double>& xyz) {
  std::string text = "$molecule units=b cartesian\n";
  char line[160];
  for (size_t a = 0; a < xyz.size() / 3; ++a) {
    std::snprintf(line, sizeof line, " %d %.15f %.15f %.15f\n", Z[a], xyz[3 * a], xyz[3 * a + 1], xyz[3 * a + 2]);
    text += line;
  }
  return text + "$end\n";
}

class Nmr : public AnalysisTest {
 protected:
  // One closed-shell Kohn-Sham evaluation, then the shieldings; returns the
  // isotropic values (diamagnetic, paramagnetic, total; `room` points each)
  // and leaves the printed text in `printed`.
  std::vector<double> shieldings(const std::string& molecule, const std::string& basis, const std::string& groups,
                                 int32_t room) {
    set_up("$control task=energy theory=dft $end\n" + molecule + basis + groups + kCoarseGridNmr +
           "$scf convergence=1e-9 $end\n");
    evaluate(0);
    ScfData scf{};
    rec_read("scf_data", 0, &scf, sizeof scf);
    std::vector<double> iso(3 * static_cast<size_t>(room), 0.0);
    bool stopped = false;
    printed = run(
        input_text, [&] { prop_nmr_shieldings("Molecule", "Basis", "Basis2", "Ca", "ea", "fa", scf, iso.data(), room); },
        &stopped);
    EXPECT_FALSE(stopped) << printed;
    return iso;
  }
  void set_up(const std::string& input) {
    input_text = input;
    AnalysisTest::set_up(input);
  }
  std::string input_text, printed;
};

// Moving the molecule by 10 bohr, and turning it, against the gauge origin
// at the coordinate origin leaves the isotropic shieldings where they were
// (London orbitals); the two parts change on their own.
TEST_F(Nmr, WaterIsInvariantUnderTranslationAndRotation) {
  const int32_t Z[3] = {8, 1, 1};
  const std::string basis = std::string(kSto3g) + kSmallFit;
  std::vector<double> xyz(kWater, kWater + 9);
  const std::vector<double> base = shieldings(molecule_text(Z, xyz), basis, "", 3);
  // Shifted by t, |t| = 10.
  const double t[3] = {6.0, -4.8, 6.4};
  std::vector<double> moved = xyz;
  for (int a = 0; a < 3; ++a)
    for (int q = 0; q < 3; ++q) moved[3 * a + q] += t[q];
  const std::vector<double> shifted = shieldings(molecule_text(Z, moved), basis, "", 3);
  // Turned by 0.7 rad about (1, 2, 2)/3, then shifted.
  const double u[3] = {1.0 / 3, 2.0 / 3, 2.0 / 3}, c = std::cos(0.7), s = std::sin(0.7);
  double R[9];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[3 * i + j] = (i == j ? c : 0.0) + (1 - c) * u[i] * u[j];
  R[1] -= s * u[2], R[2] += s * u[1], R[3] += s * u[2], R[5] -= s * u[0], R[6] -= s * u[1], R[7] += s * u[0];
  std::vector<double> turned(9);
  for (int a = 0; a < 3; ++a)
    for (int i = 0; i < 3; ++i) {
      double v = 0;
      for (int j = 0; j < 3; ++j) v += R[3 * i + j] * xyz[3 * a + j];
      turned[3 * a + i] = v + t[i];
    }
  const std::vector<double> rotated = shieldings(molecule_text(Z, turned), basis, "", 3);
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(shifted[6 + a], base[6 + a], 1e-4) << a;
    EXPECT_NEAR(rotated[6 + a], base[6 + a], 1e-3) << a;
    EXPECT_GT(std::fabs(shifted[a] - base[a]), 0.1) << a;  // the parts do move
  }
  EXPECT_NEAR(base[7], base[8], 1e-6);                          // the two protons
  EXPECT_GT(base[6], 200.0);                                    // oxygen is well shielded
  EXPECT_LT(base[7], 40.0);
  expect_pool_balanced();
}

// An extra point on a nucleus gives that atom's tensor; one on the other
// side of the molecule gets a block of its own; shifts use the standards.
TEST_F(Nmr, ExtraPointOnANucleusAndShifts) {
  const int32_t Z[3] = {8, 1, 1};
  std::vector<double> xyz(kWater, kWater + 9);
  char group[256];
  std::snprintf(group, sizeof group, "$nmr standard(1)=31.0 points=%.15f %.15f %.15f 0 0 -1 $end\n",
                xyz[3] / kBohrPerAngstrom, xyz[4] / kBohrPerAngstrom, xyz[5] / kBohrPerAngstrom);
  const std::vector<double> iso = shieldings(molecule_text(Z, xyz), std::string(kSto3g) + kSmallFit, group, 5);
  for (int kind = 0; kind < 3; ++kind) EXPECT_NEAR(iso[5 * kind + 3], iso[5 * kind + 1], 1e-6) << kind;
  EXPECT_NE(printed.find(" Point    2 :"), std::string::npos) << printed;
  EXPECT_NE(printed.find("\n additional points:\n"), std::string::npos);
  // Shifts: the standard of hydrogen minus its shielding; oxygen has none.
  const std::vector<double> shift = numbers_after(printed, "shift=");
  ASSERT_EQ(shift.size(), 3u) << printed;
  EXPECT_NEAR(shift[0], -iso[10], 1e-4);
  EXPECT_NEAR(shift[1], 31.0 - iso[11], 1e-4);
  // The point's printed tensor rows are the atom's.
  const size_t total = printed.find("NMR Shielding Tensors:");
  const size_t atom = printed.find(" Atom   2  H:", total), point = printed.find(" Point    1 :", total);
  ASSERT_NE(point, std::string::npos);
  const auto rows = [&](size_t at) {
    const size_t from = printed.find('\n', at) + 1;
    std::string text = printed.substr(from, 3 * 76);
    return text;
  };
  EXPECT_EQ(rows(atom), rows(point));
}

// A closed-shell atom: no paramagnetic part; the diamagnetic part is
// 10^6 / (3 c^2) times the integral of rho / r about the nucleus, taken here
// on a radial mesh of the s functions' density.
TEST_F(Nmr, HeliumAtomIsLambShielding) {
  const std::string molecule =
      "$molecule units=b cartesian\n 2 0.3 -0.2 0.5\n$end\n";
  const std::string fit = "$basis2\n2 3\n0 1\n 8.0 1.0\n0 1\n 2.0 1.0\n0 1\n 0.5 1.0\n$end\n";
  const std::vector<double> iso = shieldings(molecule, std::string(kHeliumBasis) + fit, "", 1);
  EXPECT_NEAR(iso[1], 0.0, 1e-6);
  // The density 2 c c^T over two normalised s functions (exponents 3.0, 0.6).
  const std::vector<double> C = read_doubles("Ca", 2);
  const double a[2] = {3.0, 0.6};
  const auto rho = [&](double r) {
    double phi = 0;
    for (int k = 0; k < 2; ++k) phi += C[k] * std::pow(2 * a[k] / M_PI, 0.75) * std::exp(-a[k] * r * r);
    return 2 * phi * phi;
  };
  double electrons = 0, inverse = 0;
  const int n = 20000;
  const double h = 12.0 / n;
  for (int i = 0; i <= n; ++i) {  // Simpson's rule on [0, 12]
    const double r = i * h, v = 4 * M_PI * rho(r) * h / 3 * (i == 0 || i == n ? 1 : i % 2 == 1 ? 4 : 2);
    electrons += v * r * r;
    inverse += v * r;
  }
  EXPECT_NEAR(electrons, 2.0, 1e-8);
  Molecule* mol = mol_read(0, "Molecule");
  Basis* bas = bas_read(0, "Basis", mol);
  const double c = bas->speed_of_light;
  mem_release(mol);
  EXPECT_NEAR(iso[0], 1e6 / (3 * c * c) * inverse, 1e-6);
  EXPECT_NEAR(iso[2], iso[0], 1e-6);
}

// Task NMR with theory DFT runs the shieldings after the report.
TEST_F(Nmr, TaskNmrPrintsTheThreeBlocks) {
  const std::string input = "$control task=nmr theory=dft $end\n" + std::string(kWaterPeers) + kSto3g + kSmallFit +
                            kCoarseGridNmr;
  set_up(input);
  bool stopped = false;
  const std::string out = run(input, task_handler("NMR"), &stopped);
  EXPECT_FALSE(stopped) << out;
  for (const char* title : {"Calculation of NMR Chemical Shifts", "Diamagnetic  Contribution:",
                            "Paramagnetic Contribution:", "NMR Shielding Tensors:"})
    EXPECT_NE(out.find(title), std::string::npos) << title << out;
  EXPECT_EQ(count(out, "shift="), 3);
}

}  // namespace
}  // namespace kelvane::test
