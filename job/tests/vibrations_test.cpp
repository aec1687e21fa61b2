// The Hessian task and the vibrational analysis through the job records:
// finite differences on a quadratic surface, step ranges assembled from the
// printed "num>" groups, the "6-12" dimer, one atom, the Molden block and
// the thermochemistry formulas.
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/vibrations.h"
#include "job/job_molecule.h"
#include "tests/tools/engine_test_support.h"

namespace kelvane::test {
namespace {

// A quadratic surface E = g0.(x - x0) + (x - x0)^T A (x - x0) / 2 of three
// atoms, with a count of the evaluations.
struct Quadratic {
  std::vector<double> A, x0, g0;
  int32_t evaluations = 0;
};
Quadratic quadratic;

void evaluate_quadratic(int32_t level) {
  ASSERT_EQ(level, 1);
  Molecule* mol = mol_read(0, "Molecule");
  const size_t n3 = quadratic.x0.size();
  std::vector<double> d(n3), g(quadratic.g0);
  for (size_t i = 0; i < n3; ++i) d[i] = mol->xyz[i] - quadratic.x0[i];
  double e = 0.0;
  for (size_t i = 0; i < n3; ++i) {
    for (size_t j = 0; j < n3; ++j) g[i] += quadratic.A[i * n3 + j] * d[j];
    e += (quadratic.g0[i] + 0.5 * (g[i] - quadratic.g0[i])) * d[i];
  }
  rec_write("Energy", 0, &e, 8);
  rec_write("Gradient", 0, g.data(), 8 * static_cast<int64_t>(n3));
  mem_release(mol);
  ++quadratic.evaluations;
}

void read_given(const char* group, int32_t hessian) { job_read_given_values(group, hessian); }

constexpr const char* kTriatomicVibrations =
    "$molecule units=b cartesian\n 8 0.0 0.0 0.0\n 1 0.0 1.43 1.10\n 1 0.0 -1.43 1.10\n$end\n";

class Vibrations : public EngineTest {
 protected:
  // Set-up of theory NONE with the given "d2edr2" group and extra groups,
  // a random symmetric A at the structure, then the Hessian task.
  std::string hessian_run(const std::string& d2edr2, const std::string& extra, int32_t* result) {
    set_up("$control task=hessian theory=none $end\n" + d2edr2 + extra + kTriatomicVibrations);
    quadratic.x0 = geometry();
    const size_t n3 = quadratic.x0.size();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-0.3, 0.3);
    quadratic.A.assign(n3 * n3, 0.0);
    quadratic.g0.assign(n3, 0.0);
    for (size_t i = 0; i < n3; ++i) {
      quadratic.g0[i] = u(rng);
      for (size_t j = 0; j <= i; ++j) quadratic.A[i * n3 + j] = quadratic.A[j * n3 + i] = u(rng);
      quadratic.A[i * n3 + i] += 1.0;
    }
    quadratic.evaluations = 0;
    bool stopped = false;
    set_input(d2edr2 + extra + kTriatomicVibrations);
    testing::internal::CaptureStdout();
    try {
      *result = vib_compute_hessian(evaluate_quadratic, read_given);
    } catch (const FatalStop&) {
      stopped = true;
    }
    std::string out = captured_stdout();
    EXPECT_FALSE(stopped) << out;
    return out;
  }

  // The "num>" blocks of an output as input groups.
  static std::string given_groups(const std::string& out) {
    std::istringstream in(out);
    std::string line, groups;
    while (std::getline(in, line))
      if (line.rfind("num>", 0) == 0) groups += line.substr(4) + "\n";
    return groups;
  }
};

TEST_F(Vibrations, ForwardAndCentralDifferencesReproduceAQuadraticSurface) {
  for (int32_t nd : {1, 2}) {
    int32_t result = -1;
    const std::string out =
        hessian_run("$d2edr2 displace=" + std::to_string(nd) + " $end\n", "", &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(quadratic.evaluations, nd * 9 + 1);
    const std::vector<double> H = read_doubles("Hessian", 45);
    for (size_t i = 0; i < 9; ++i)
      for (size_t j = 0; j <= i; ++j) EXPECT_NEAR(H[i * (i + 1) / 2 + j], quadratic.A[i * 9 + j], 1e-8);
    EXPECT_EQ(read_value<int32_t>("haveE", 8), 1);
    EXPECT_NE(out.find(nd == 1 ? " gg=" : ","), std::string::npos);
    EXPECT_NE(out.find("eng>$Energy\n"), std::string::npos);
    free_job_records();
  }
  expect_pool_balanced();
}

TEST_F(Vibrations, StepRangesAssembleTheSameHessianFromTheirGroups) {
  int32_t result = -1;
  // One run of all steps, and two runs that split them.
  const std::string whole = hessian_run("$d2edr2 displace=2 $end\n", "", &result);
  ASSERT_EQ(result, 0);
  const std::string part1 = hessian_run("$d2edr2 displace=2 steps=0,7 $end\n", "", &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(quadratic.evaluations, 8);
  EXPECT_FALSE(rec_exists("Hessian") && read_value<int32_t>("haveE", 8) != 0);
  EXPECT_NE(part1.find(" steps 8 to 18 remain"), std::string::npos) << part1;
  const std::string part2 = hessian_run("$d2edr2 displace=2 steps=8,18 $end\n", "", &result);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(part2.find("num>$Energy000"), std::string::npos);
  EXPECT_NE(part2.find("num>$Energy018"), std::string::npos);
  EXPECT_NE(part2.find(" steps 0 to 7 remain"), std::string::npos) << part2;

  std::vector<double> assembled[2];
  const std::string sources[2] = {given_groups(whole), given_groups(part1) + given_groups(part2)};
  for (int k = 0; k < 2; ++k) {
    const std::string out = hessian_run("$d2edr2 displace=2 steps=-1 $end\n", sources[k], &result);
    EXPECT_EQ(result, 0) << out;
    EXPECT_EQ(quadratic.evaluations, 0);
    assembled[k] = read_doubles("Hessian", 45);
    for (size_t i = 0; i < 9; ++i)
      for (size_t j = 0; j <= i; ++j)
        EXPECT_NEAR(assembled[k][i * (i + 1) / 2 + j], quadratic.A[i * 9 + j], 1e-5);
  }
  for (size_t i = 0; i < 45; ++i) EXPECT_EQ(assembled[0][i], assembled[1][i]) << i;
  // A given run that stops short of the last step assembles nothing.
  const std::string out =
      hessian_run("$d2edr2 displace=2 steps=-1,17 $end\n", sources[0], &result);
  EXPECT_EQ(result, 1);
  EXPECT_NE(out.find("the last step 17 is below 18"), std::string::npos) << out;
}

TEST_F(Vibrations, GivenHessianIsNotRecomputed) {
  int32_t result = -1;
  std::string h = "$energy e=0 h=";
  for (int i = 0; i < 45; ++i) h += "0,";
  h.back() = ' ';
  hessian_run("$d2edr2 displace=2 $end\n", h + "g=0,0,0,0,0,0,0,0,0 $end\n", &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(quadratic.evaluations, 0);
}

TEST_F(Vibrations, TheoryNoneStartsEveryEvaluationFromZero) {
  // The restraint term alone, the same in every evaluation (it used to add
  // onto the energy and gradient of the previous one).
  set_up("$control task=hessian theory=none $end\n$confine k=1,1,2,0,0 o=0.7 h=1 $end\n" +
         std::string(kTriatomicVibrations));
  evaluate(1);
  const std::vector<double> e1 = read_doubles("Energy", 1), g1 = read_doubles("Gradient", 9);
  evaluate(1);
  EXPECT_EQ(read_doubles("Energy", 1), e1);
  EXPECT_EQ(read_doubles("Gradient", 9), g1);
  EXPECT_GT(e1[0], 0.0);
}

// Whole task through the engine; returns the output of the analysis.
class VibrationTask : public EngineTest {
 protected:
  std::string task(const std::string& input) {
    bool stopped = false;
    const std::string out = run(
        input,
        [] {
          job_read_control_group();
          job_set_up();
          if (vib_compute_hessian(job_evaluate_energy, read_given) == 0) vib_analyse_vibrations();
        },
        &stopped);
    EXPECT_FALSE(stopped) << out;
    return out;
  }
};

TEST_F(VibrationTask, PairPotentialDimerHasOneMode) {
  const std::string out = task(
      "$control task=hessian theory=6-12 print=molden $end\n$d2edr2 length=1e-4 $end\n"
      "$molecule units=b cartesian\n 18 0.0 0.0 0.0\n 18 0.0 0.0 1.0\n$end\n");
  EXPECT_NE(out.find(" Linear molecule.\n"), std::string::npos);
  const size_t row = out.find(" |    1 | ");
  ASSERT_NE(row, std::string::npos) << out;
  EXPECT_NEAR(std::stod(out.substr(row + 10, 7)), 9762.50, 0.05);
  EXPECT_EQ(out.find(" |    2 | "), std::string::npos);
  // The Molden block: one frequency and one unit vector along the bond.
  EXPECT_NE(out.find("freq>[FREQ]\nfreq> 9762."), std::string::npos) << out;
  // Its phase: the first of the two equal largest components positive.
  EXPECT_NE(out.find("freq>vibration   1\nfreq>  0.0000000  0.0000000  0.7071068\n"
                     "freq>  0.0000000  0.0000000 -0.7071068\n"),
            std::string::npos);
  expect_pool_balanced();
}

TEST_F(VibrationTask, OneAtomHasNoModeAndFiniteThermochemistry) {
  const std::string out = task(
      "$control task=hessian theory=6-12 $end\n$thermo temperature=100,298.15 $end\n"
      "$molecule units=b cartesian\n 18 0.0 0.0 0.0\n$end\n");
  EXPECT_NE(out.find(" Linear molecule.\n"), std::string::npos);
  EXPECT_EQ(out.find(" |    1 | "), std::string::npos);
  EXPECT_NE(out.find(" T =  100.000 K"), std::string::npos);
  EXPECT_NE(out.find(" rotational          0.0000     0.0000     0.0000     0.0000     0.0000\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("nan"), std::string::npos);
  EXPECT_EQ(out.find("inf"), std::string::npos);
}

TEST_F(VibrationTask, LocalizeRunPastTheLastVibrationIsRefused) {
  bool stopped = false;
  const std::string out = run(
      "$control task=hessian theory=6-12 $end\n$thermo localize=1,2 $end\n"
      "$molecule units=b cartesian\n 18 0.0 0.0 0.0\n 18 0.0 0.0 1.0\n$end\n",
      [] {
        job_read_control_group();
        job_set_up();
        if (vib_compute_hessian(job_evaluate_energy, read_given) == 0) vib_analyse_vibrations();
      },
      &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_NE(out.find("localize=1,2 reaches outside the 1 vibrations"), std::string::npos) << out;
}

TEST(VibrationFormulas, ThermochemistryOfWaterAndItsSymmetryNumber) {
  // HF/6-31G* water at its minimum: frequencies (cm^-1) and principal
  // moments (amu bohr^2) as the analysis prints them; the ZPVE is half
  // their sum.
  const double F = vib_mass_unit();
  const double cm[3] = {1827.03, 4057.55, 4175.70};
  double v[3], zpve = 0.0;
  for (int j = 0; j < 3; ++j) zpve += (v[j] = cm[j] / 219474.6) / 2.0;
  EXPECT_NEAR(zpve, 0.022919, 2e-6);
  const double moments[3] = {2.0988 * F, 4.0996 * F, 6.1984 * F};
  const double M = (15.994910 + 2 * 1.007825) * F;
  VibThermoTable t2, t1;
  vib_thermochemistry(&t2, 298.15, M, moments, 6, 2.0, v, 3, zpve);
  vib_thermochemistry(&t1, 298.15, M, moments, 6, 1.0, v, 3, zpve);
  EXPECT_NEAR(t2.S[0] * 1000, 34.607, 0.005);
  EXPECT_NEAR(t2.S[1] * 1000, 10.375, 0.01);
  EXPECT_NEAR(t2.S[3] * 1000, 44.985, 0.01);
  EXPECT_NEAR(t2.U[3], 16.160, 0.005);
  EXPECT_NEAR(t2.H[3], 16.753, 0.005);
  EXPECT_NEAR(t2.G[3], 3.340, 0.01);
  EXPECT_NEAR((t1.S[3] - t2.S[3]) * 1000, 1.3774, 1e-4);
}

TEST(VibrationFormulas, RamanInvariantsAndInertia) {
  // An isotropic tensor scatters without depolarisation; a uniaxial one
  // (only zz) has ratio 1/3.
  double activity, depolarization;
  const double iso[6] = {2, 0, 2, 0, 0, 2};
  vib_raman_invariants(&activity, &depolarization, iso);
  EXPECT_DOUBLE_EQ(activity, 45.0 * 4.0);
  EXPECT_DOUBLE_EQ(depolarization, 0.0);
  const double axial[6] = {0, 0, 0, 0, 0, 3};
  vib_raman_invariants(&activity, &depolarization, axial);
  EXPECT_DOUBLE_EQ(activity, 45.0 + 7.0 * 9.0);
  EXPECT_DOUBLE_EQ(depolarization, 1.0 / 3.0);
  // Two unit masses 2 bohr apart along z.
  const double xyz[6] = {1, 1, 0, 1, 1, 2}, mass[2] = {1, 1};
  double I[6];
  vib_inertia_tensor(I, xyz, mass, 2);
  const double expected[6] = {2, 0, 2, 0, 0, 0};
  for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(I[k], expected[k]);
}

TEST(VibrationFormulas, LocalizedModesOfTwoSeparatedOscillators) {
  // Symmetric and antisymmetric combinations of two modes 20 bohr apart
  // localise back onto one oscillator each, with the mean eigenvalue.
  const double xyz[6] = {0, 0, 0, 0, 0, 20};
  const double s = std::sqrt(0.5);
  double modes[12] = {s, 0, 0, s, 0, 0, s, 0, 0, -s, 0, 0};
  double e[2] = {1.0, 3.0};
  testing::internal::CaptureStdout();
  vib_localize_modes(modes, xyz, e, 2, 2);
  testing::internal::GetCapturedStdout();
  EXPECT_NEAR(e[0], 2.0, 1e-12);
  EXPECT_NEAR(e[1], 2.0, 1e-12);
  for (int m = 0; m < 2; ++m) {
    const double a = std::fabs(modes[6 * m]), b = std::fabs(modes[6 * m + 3]);
    EXPECT_NEAR(std::max(a, b), 1.0, 1e-12);
    EXPECT_NEAR(std::min(a, b), 0.0, 1e-12);
  }
}

}  // namespace
}  // namespace kelvane::test
