// Theory RIDFT (fitted Coulomb, exchange-correlation and exact exchange) and
// the exact exchange of the fractional-occupation SCF.
#include <cmath>
#include <string>
#include <vector>

#include "xc/functional.h"
#include "dft/kohn_sham/driver.h"
#include "dft/kohn_sham/tests/ks_test_support.h"
#include "input/options.h"
#include "tests/tools/analysis_test_support.h"

namespace kelvane::test {
namespace {

constexpr const char* kCoarseGridRidft = "$grid accuracy=1e-6,1e-4 $end\n";

struct GradientCase;

class Ridft : public AnalysisTest {
 protected:
  void expect_gradient_matches_differences(const GradientCase& c);
  // After the set-up: the analytic gradient (one evaluation at level 1)
  // against central differences of the energy at coordinate k (h = 1e-3
  // bohr, on the grid of that evaluation); the forces sum to zero.
  void expect_gradient_at(size_t k, const std::string& label);
  // Set-up of `theory` with STO-3G and the small fitting set.
  void prepare(const char* theory, const char* molecule, const std::string& groups) {
    set_up(std::string("$control task=energy theory=") + theory + " $end\n" + molecule + kSto3g + kSmallFit +
           groups + kCoarseGridRidft);
  }
  double value(const char* name) { return read_doubles(name, 1)[0]; }
  // The grid of the last evaluation serves the next ones.
  void keep_grid() {
    const int32_t keep = 0;
    rec_write("grid_adapt", 0, &keep, 4);
  }
  ScfData scf_data() {
    ScfData d{};
    rec_read("scf_data", 0, &d, sizeof d);
    return d;
  }
  void set_scf_data(const ScfData& d) { rec_write("scf_data", 0, &d, sizeof d); }
  // Runs the Kohn-Sham driver for `theory` at `level` directly.
  std::string run_theory(const char* theory, int32_t level, bool expect_stop = false) {
    testing::internal::CaptureStdout();
    bool stopped = false;
    try {
      dft_run_theory(theory, "", 0, level);
    } catch (const FatalStop&) {
      stopped = true;
    }
    const std::string out = captured_stdout();
    EXPECT_EQ(stopped, expect_stop) << out;
    return out;
  }
};

// A molecule, its input groups and the coordinate to difference.
struct GradientCase {
  const char *molecule, *groups;
  size_t coordinate;
};

void Ridft::expect_gradient_matches_differences(const GradientCase& c) {
  JobTest::SetUp();
  prepare("ridft", c.molecule, std::string(c.groups) + "$scf convergence=1e-9 $end\n");
  expect_gradient_at(c.coordinate, c.groups);
}

void Ridft::expect_gradient_at(size_t k, const std::string& label) {
  evaluate(1);
  keep_grid();
  const std::vector<double> xyz = geometry();
  const std::vector<double> gradient = read_doubles("Gradient", static_cast<int64_t>(xyz.size()));
  double total[3] = {0, 0, 0};
  for (size_t i = 0; i < xyz.size(); ++i) total[i % 3] += gradient[i];
  for (double f : total) EXPECT_NEAR(f, 0.0, 1e-6) << label;
  const double h = 1e-3;
  double e[2];
  for (int side = 0; side < 2; ++side) {
    std::vector<double> moved = xyz;
    moved[k] += side == 0 ? h : -h;
    set_geometry(moved);
    evaluate(0);
    e[side] = value("Energy");
  }
  EXPECT_NEAR(gradient[k], (e[0] - e[1]) / (2 * h), 2e-6) << label << " coordinate " << k;
  EXPECT_GT(std::fabs(gradient[k]), 1e-3) << label << " coordinate " << k;
}

// Closed shells: stored and integral-direct integrals, plain and
// range-separated exact exchange (the attenuated metric enters the exchange
// metric and its own gradient term).
TEST_F(Ridft, ClosedShellGradientMatchesDifferences) {
  for (const GradientCase& c : {GradientCase{kWaterSto3g, "$dft functional=b3lyp $end\n", 4},
                                GradientCase{kWaterSto3g, "$dft functional=apbe $end\n", 3},
                                GradientCase{kWaterSto3g, "$dft functional=apbe $end\n$integral direct=1 $end\n", 7}})
    expect_gradient_matches_differences(c);
}

// Open shells: unrestricted (integral-direct), restricted open-shell, and
// the two-spin attenuated exchange with both metrics side by side.
TEST_F(Ridft, OpenShellGradientMatchesDifferences) {
  for (const GradientCase& c :
       {GradientCase{kHydroxyl, "$dft functional=pbe1 $end\n$scf restrict=0 $end\n$integral direct=1 $end\n", 5},
        GradientCase{kHydroxyl, "$dft functional=b3lyp $end\n$scf restrict=1 $end\n", 5},
        GradientCase{kHydroxyl, "$dft functional=a2s $end\n$scf restrict=0 $end\n", 5}})
    expect_gradient_matches_differences(c);
}

// A fitting set that holds every product of the orbital functions fits the
// density and the exact exchange without error (one atom with two s
// functions: the products are the s functions of the exponent sums), so each
// fitted model gives the energy of its exact-integral theory, through the
// exchange-correlation functional of the fitted density as well, once both
// take the same density regularisation (the fitted theories' default is
// coarser). Helium closed-shell, lithium unrestricted.
TEST_F(Ridft, ExactFitGivesExactIntegralEnergy) {
  struct Atom {
    const char *z, *molecule, *scf;
  };
  const Atom atoms[] = {{"2", kHelium, ""},
                        {"3", "$molecule multiplicity=2 units=b cartesian\n 3 0 0 0\n$end\n", " restrict=0"}};
  struct Case {
    const char *fitted, *exact, *functional;
  };
  const Case cases[] = {{"dft", "dft_n4", "s"},       {"dft", "dft_n4", "b"},    {"dft", "dft_n4", "blyp"},
                        {"dft", "dft_n4", "pbe"},     {"ridft", "dft_n4", "b3lyp"}, {"ridft", "hf", "hf"}};
  for (const Atom& a : atoms) {
    const std::string z = a.z;
    const std::string basis = "$basis\n" + z + " 2\n0 1\n 3.0 1.0\n0 1\n 0.6 1.0\n$end\n$basis2\n" + z +
                              " 3\n0 1\n 6.0 1.0\n0 1\n 3.6 1.0\n0 1\n 1.2 1.0\n$end\n";
    for (const Case& c : cases) {
      double e[2];
      for (int k = 0; k < 2; ++k) {
        JobTest::SetUp();
        const std::string out = energy(std::string("task=energy theory=") + (k == 0 ? c.fitted : c.exact),
                                       a.molecule + basis + "$dft functional=" + c.functional +
                                           " zero=5.960464477539063e-08,0 $end\n$scf convergence=1e-9" + a.scf +
                                           " $end\n");
        e[k] = value("Energy");
      }
      EXPECT_NEAR(e[0], e[1], 1e-8) << "Z=" << z << " " << c.fitted << " " << c.functional;
    }
  }
}

// Without exact exchange RIDFT is the fitted Kohn-Sham model of theory DFT:
// the same energy on the same grid; its parts sum to the energy. A
// restricted closed shell prints no spin line, an unrestricted run with
// Na = Nb prints S^2 = 0 with the same excess; stored and integral-direct
// integrals agree.
TEST_F(Ridft, PureFunctionalIsTheoryDft) {
  prepare("dft", kWaterSto3g, "$dft functional=pbe $end\n$scf convergence=1e-9 $end\n");
  evaluate(0);
  keep_grid();
  evaluate(0);
  const double dft = value("Energy");
  const char* const parts[5] = {"ET", "Ev", "EJ", "Ex", "Ec"};
  double dft_parts[5];
  for (int k = 0; k < 5; ++k) dft_parts[k] = value(parts[k]);
  ScfData d = scf_data();
  d.procedure = kScfProcedureBfgs;
  set_scf_data(d);
  const int32_t stored = 0, direct = 1;
  rec_write("direct", 0, &stored, 4);
  std::string out = run_theory("RIDFT", 0);
  EXPECT_NEAR(value("Energy"), dft, 1e-8) << out;
  EXPECT_EQ(out.find("Spin Squared"), std::string::npos) << out;
  EXPECT_NE(out.find("\n DFT: ax=0.00000000\n"), std::string::npos) << out;
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(value(parts[k]), dft_parts[k], 1e-6) << parts[k];
  EXPECT_EQ(value("ESCF"), value("Energy"));
  d.restricted = 0;
  set_scf_data(d);
  rec_write("direct", 0, &direct, 4);
  out = run_theory("RIDFT", 0);
  EXPECT_NEAR(value("Energy"), dft, 1e-8) << out;
  EXPECT_NE(out.find("\n ri-DFT: ax=0.00000000\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" Spin Squared =   0.000000 ( 0.000000)\n"), std::string::npos) << out;
}

// What the driver cannot compute stops with a message before the SCF; a run
// that reaches its iteration limit gives no energy.
TEST_F(Ridft, StopsWithMessages) {
  prepare("ridft", kWaterSto3g, "$dft functional=b3lyp $end\n");
  EXPECT_NE(run_theory("RIDFT", 2, true).find("the analytic Hessian of RI-DFT"), std::string::npos);
  ScfData d = scf_data();
  d.procedure = kScfProcedureNr;
  set_scf_data(d);
  EXPECT_NE(run_theory("RIDFT", 0, true).find("quasi-Newton steps only"), std::string::npos);
  d.procedure = kScfProcedureBfgs;
  d.iterations[0] = 2;
  set_scf_data(d);
  const double before = value("Energy");
  const std::string out = evaluate(1, true);
  EXPECT_NE(out.find("\n SCF not converged: "), std::string::npos) << out;
  EXPECT_EQ(value("Energy"), before);
  // The two-spin attenuated exchange of an open shell needs unrestricted
  // orbitals and stored integrals.
  JobTest::SetUp();
  prepare("ridft", kHydroxyl, "$dft functional=a2s $end\n$scf restrict=1 $end\n");
  EXPECT_NE(run_theory("RIDFT", 0, true).find("two-spin attenuated exchange"), std::string::npos);
}

// Fractional occupations with a hybrid functional: a small width on the
// gapped closed shell of water gives the RIDFT energy on the same grid (the
// exact exchange of the occupation-weighted orbitals equals the fitted
// exchange of RIDFT); a half-filled pair of levels lies above it.
TEST_F(Ridft, FractionalOccupationsWithExactExchange) {
  prepare("ridft", kWaterSto3g, "$dft functional=pbe1 $end\n$scf convergence=1e-9 $end\n");
  evaluate(0);
  keep_grid();
  evaluate(0);
  const double ridft = value("Energy");
  ScfData d = scf_data();
  d.ttype = 1;
  d.temperature = 1e-3;
  set_scf_data(d);
  std::string out = evaluate(0);
  EXPECT_NEAR(value("Energy"), ridft, 1e-7) << out;
  EXPECT_EQ(read_value<int32_t>("No"), 5);
  EXPECT_NE(out.find("* E="), std::string::npos) << out;
  // Fixed occupations: 4.5 electrons per spin spread over orbitals 5 and 6.
  const int32_t n = read_value<int32_t>("Nbasis");
  std::vector<double> o(n, 0.0);
  for (int32_t i = 0; i < 4; ++i) o[i] = 1;
  o[4] = o[5] = 0.5;
  write_doubles("oa", o);
  d.ttype = -1;
  set_scf_data(d);
  out = evaluate(0);
  EXPECT_EQ(read_value<int32_t>("No"), 6);
  EXPECT_GT(value("Energy"), ridft + 0.05) << out;
  EXPECT_EQ(read_doubles("oa", n), o);
}

// Fixed fractional occupations (ttype < 0): the energy is stationary in the
// orbitals, so the analytic gradient equals central differences of the
// energy (h = 1e-3 bohr, one grid), for a pure functional and for a hybrid
// (the fitted exchange of the occupation-scaled orbitals); the forces sum
// to zero. Smeared occupations have no gradient and say so.
TEST_F(Ridft, FixedFractionalOccupationsGradient) {
  for (const char* theory : {"dft", "ridft"}) {
    JobTest::SetUp();
    const bool hybrid = theory[0] == 'r';
    prepare(theory, kWaterSto3g,
            std::string("$dft functional=") + (hybrid ? "b3lyp" : "pbe") + " $end\n$scf convergence=1e-9 $end\n");
    evaluate(0);
    const int32_t n = read_value<int32_t>("Nbasis");
    std::vector<double> o(n, 0.0);
    for (int32_t i = 0; i < 4; ++i) o[i] = 1;
    o[4] = 0.7;
    o[5] = 0.3;
    write_doubles("oa", o);
    ScfData d = scf_data();
    d.ttype = 1;
    d.temperature = 1e-3;
    set_scf_data(d);
    if (!hybrid) {
      EXPECT_NE(evaluate(1, true).find("the gradient of smeared occupations"), std::string::npos);
    }
    d.ttype = -1;
    set_scf_data(d);
    expect_gradient_at(hybrid ? 4 : 6, theory);
  }
}

}  // namespace
}  // namespace kelvane::test
