// The in-core program (integral direct=-1) through the job set-up: an energy
// evaluation writes the energy of the method it runs (the SCF total for
// Hartree-Fock, with the SCF dipole), a gradient evaluation stops before any
// work, and task RIOPT gives back the theory it was run with.
#include <cmath>
#include <regex>
#include <string>

#include "correlation/incore/incore.h"
#include "molecule/basis_record.h"
#include "tests/tools/engine_test_support.h"

namespace kelvane::test {
namespace {

constexpr const char* kHydrogen =
    "$molecule units=b cartesian\n"
    " 1 0.0 0.0 0.0\n"
    " 1 0.0 0.0 1.4\n"
    "$end\n"
    "$integral direct=-1 $end\n"
    "$basis\n1 1\n0 3\n  3.42525091 0.15432897\n  0.62391373 0.53532814\n  0.16885540 0.44463454\n$end\n"
    "$basis2\n1 2\n0 1\n 1.5 1.0\n0 1\n 0.5 1.0\n$end\n";

class InCoreProgram : public EngineTest {
 protected:
  void set_up_hydrogen(const std::string& control) { set_up("$control " + control + " $end\n" + kHydrogen); }
};

TEST_F(InCoreProgram, EnergyEvaluationWritesTheScfTotal) {
  set_up_hydrogen("task=energy theory=hf");
  rec_write("Energy", 0, std::vector<double>{123.0}.data(), 8);
  const std::string out = evaluate(0);
  EXPECT_NE(out.find(" E =      -1.11671433"), std::string::npos) << out;
  EXPECT_NEAR(read_doubles("Energy", 1)[0], -1.116714325063, 1e-9);
  expect_pool_balanced();
}

// The last total energy the method prints, " E = " or "   E = " at the start
// of a line; NaN when there is none.
double last_printed_energy(const std::string& out) {
  static const std::regex line(R"((?:^|\n) *E = +(-?[0-9]+\.[0-9]+))");
  double e = std::nan("");
  for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) e = std::stod((*it)[1]);
  return e;
}

// After a correlated method the energy record holds that method's energy
// (printed with ten decimals) and the energy block has no dipole line; the
// Hartree-Fock block has one.
TEST_F(InCoreProgram, EnergyRecordHoldsTheMethodsEnergy) {
  struct Case {
    const char* control;
    bool unrestricted;
    bool dipole;
  };
  const Case cases[] = {
      {"theory=cisdt", true, false}, {"theory=ccd", true, false},       {"theory=cid", true, false},
      {"theory=ci(2) state=1", true, false}, {"theory=uci(2)", false, false}, {"theory=hf", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    set_up(std::string("$control task=energy ") + c.control + " $end\n" + (c.unrestricted ? "$scf restrict=0 $end\n" : "") +
           kHydrogen);
    rec_write("Energy", 0, std::vector<double>{123.0}.data(), 8);
    const std::string out = evaluate(0);
    const double printed = last_printed_energy(out);
    ASSERT_TRUE(std::isfinite(printed)) << out;
    EXPECT_NEAR(read_doubles("Energy", 1)[0], printed, c.dipole ? 5e-9 : 6e-11) << out;
    if (!c.dipole) {
      EXPECT_LT(printed, -1.116714325063 - 1e-3) << "no correlation energy";
    }
    EXPECT_EQ(out.find("eng> D=") != std::string::npos, c.dipole) << out;
    expect_pool_balanced();
  }
}

// RI-MP2: the energy record is the fitted SCF total of theory RIHF plus the
// second-order energy recomputed here from the records the run leaves.
TEST_F(InCoreProgram, RiMp2EnergyRecordIsScfPlusSecondOrder) {
  set_up_hydrogen("task=energy theory=rihf");
  evaluate(0);
  const double scf = read_doubles("Energy", 1)[0];
  set_up_hydrogen("task=energy theory=rimp2");
  const std::string out = evaluate(0);
  EXPECT_EQ(out.find("eng> D="), std::string::npos) << out;
  Molecule* mol = mol_read(0, "Molecule");
  Basis* basis = bas_read(0, "Basis", mol);
  Basis* fit = bas_read(0, "Basis2", mol);
  const int32_t n = basis->nfunc, nfit = fit->nfunc;
  const int64_t m = int64_t{n} * (n + 1) / 2;
  std::vector<double> S(3 * m), V(int64_t{nfit} * (nfit + 1) / 2), B(m * nfit);
  double enuc = 0, E2 = 0;
  icci_ri_integrals(mol, basis, fit, &enuc, S.data(), S.data() + m, S.data() + 2 * m, V.data(), B.data());
  const std::vector<double> C = read_doubles("Ca", int64_t{n} * n), e = read_doubles("ea", n);
  testing::internal::CaptureStdout();
  icci_ri_mp2_energy(B.data(), V.data(), C.data(), e.data(), &E2, n, 1, nfit);
  captured_stdout();
  mem_release(mol);
  EXPECT_LT(E2, -1e-3);
  EXPECT_NEAR(read_doubles("Energy", 1)[0], scf + E2, 1e-10);
}

TEST_F(InCoreProgram, SecondDerivativesStopBeforeAnyWork) {
  set_up_hydrogen("task=hessian theory=hf");
  const std::string out = evaluate(2, true);
  EXPECT_NE(out.find("gives energies and gradients only, no second derivatives"), std::string::npos) << out;
  EXPECT_EQ(out.find(" E = "), std::string::npos) << out;
}

// The gradient of an in-core evaluation is that of the method's energy: for
// RI-MP2 it agrees with central differences of the RI-MP2 energy taken here
// (plain steps of 5e-4 bohr, SCF converged to 1e-10) and differs from the
// RI-HF gradient; the energy, orbitals and geometry are those of the
// reference.
TEST_F(InCoreProgram, GradientIsThatOfTheMethodsEnergy) {
  std::vector<double> hf;
  for (const char* theory : {"rihf", "rimp2"}) {
    SCOPED_TRACE(theory);
    set_up_hydrogen(std::string("task=gradient theory=") + theory);
    const std::vector<double> xyz = geometry();
    evaluate(0);
    const double E = read_doubles("Energy", 1)[0];
    const std::vector<double> C = read_doubles("Ca", 4);
    const std::string out = evaluate(1);
    EXPECT_NE(out.find("gradient by central differences of the in-core energy"), std::string::npos) << out;
    EXPECT_NE(out.find("eng> G="), std::string::npos) << out;
    const std::vector<double> g = read_doubles("Gradient", 6);
    EXPECT_NEAR(read_doubles("Energy", 1)[0], E, 1e-11);
    EXPECT_EQ(geometry(), xyz);
    const std::vector<double> C1 = read_doubles("Ca", 4);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(std::fabs(C1[k]), std::fabs(C[k]), 1e-7) << k;
    auto difference = [&](size_t k, double h) {
      double e[2];
      for (int side = 0; side < 2; ++side) {
        std::vector<double> moved = xyz;
        moved[k] += side == 0 ? h : -h;
        set_geometry(moved);
        testing::internal::CaptureStdout();
        icci_run_methods(1e-10);
        captured_stdout();
        e[side] = read_doubles("Energy", 1)[0];
      }
      set_geometry(xyz);
      return (e[0] - e[1]) / (2 * h);
    };
    for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(g[k], difference(k, 5e-4), 1e-6) << k;
    EXPECT_GT(std::fabs(g[5]), 1e-3);  // the bond is not at its minimum
    EXPECT_NEAR(g[5], -g[2], 1e-9);
    if (hf.empty())
      hf = g;
    else
      EXPECT_GT(std::fabs(g[5] - hf[5]), 1e-3) << "the RI-HF gradient";
    expect_pool_balanced();
  }
}

TEST_F(InCoreProgram, RioptRestoresTheTheory) {
  set_up_hydrogen("task=riopt theory=rihf");
  bool stopped = false;
  const std::string out = run("", [] { icci_task_riopt(); }, &stopped);
  ASSERT_FALSE(stopped) << out;
  EXPECT_NE(out.find(" CONVERGED!"), std::string::npos) << out;
  char theory[64] = {};
  rec_read("theory", 0, theory, 64);
  EXPECT_STREQ(theory, "RIHF");
  // Every iteration line shows a fitting error that is not positive.
  size_t at = 0;
  int lines = 0;
  while ((at = out.find("iter=", at)) != std::string::npos) {
    double e = 1;
    ASSERT_EQ(std::sscanf(out.c_str() + at, "iter=%*d E=%lf", &e), 1);
    EXPECT_LE(e, 0.0);
    ++lines;
    ++at;
  }
  EXPECT_GT(lines, 0);
  EXPECT_NE(out.find("bas>"), std::string::npos);
}

}  // namespace
}  // namespace kelvane::test
