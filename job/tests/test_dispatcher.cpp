// The conventional method dispatcher: classification of method names, the
// stops of names without a routine, and Hartree-Fock energies of water and
// the hydroxyl radical against published STO-3G values.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "job/dispatcher.h"
#include "properties/analysis.h"
#include "scf/guess.h"
#include "tests/tools/engine_test_support.h"

namespace kelvane::test {
namespace {

// ---------------------------------------------------------------- classification

MethodRun settings_for(int32_t restricted, int32_t na, int32_t nb) {
  MethodRun r{};
  r.s.scf.restricted = restricted;
  r.s.scf.na = na;
  r.s.scf.nb = nb;
  r.s.scf.ncore = 1;
  r.s.scf.convergence[0] = 1e-6;
  r.s.scf.iterations[0] = 64;
  r.s.state[2] = 1;
  r.s.nactive = 4;
  r.s.nbasis1 = 9;
  return r;
}

TEST(DispatcherClassify, RewritesClassesFlagsAndConvergence) {
  struct Case {
    const char* theory;
    int32_t state0, state1;
    const char* name;  // after the rewrites
    int32_t scf_class, correlated_density, state0_after, nactive;
    double c1;
  };
  const Case cases[] = {
      {"CIS", 0, 0, "HF", kScfStageHartreeFock, 0, 0, 0, 1e-6},
      {"CIS", 1, 1, "CIS", kScfStageHartreeFock, 1, 1, 0, 1e-6},
      {"CCSDSD", 0, 0, "CCSD", kScfStageHartreeFock, 1, 0, 0, 1e-8},
      {"CCSDSD", 0, 1, "CCSDSD", kScfStageHartreeFock, 1, 0, 0, 1e-8},
      {"CIS01", 3, 3, "CIS0", kScfStageHartreeFock, 0, 0, 0, 1e-6},
      {"MP2", 0, 0, "MP2", kScfStageHartreeFock, 1, 0, 0, 1e-8},
      {"LMP2_N5", 0, 0, "LMP2_N5", kScfStageHartreeFock, 1, 0, 0, 1e-6},
      {"CISPT2", 0, 0, "CISPT2", kScfStageHartreeFock, 1, 0, 0, 1e-6},
      {"GSCI", 0, 0, "GSCI", kScfStageCasscf, 1, 0, 0, 1e-6},
      {"CASSCF", 0, 0, "CASSCF", kScfStageCasscf, 0, 0, 0, 1e-6},
      {"MCSCF", 0, 0, "MCSCF", kScfStageMcscf, 0, 0, 0, 1e-6},
      {"TCSCF", 0, 0, "TCSCF", kScfStageTcscf, 0, 0, 0, 1e-6},
      {"HF2", 0, 0, "HF2", kScfStageHf2, 0, 0, 4, 1e-6},
      {"OMP2", 0, 0, "OMP2", kScfStageHartreeFock, 0, 0, 4, 1e-6},
      {"OCID", 0, 0, "OCID", kScfStageHartreeFock, 1, 0, 4, 1e-8},
      {"R_MP2", 0, 0, "R_MP2", kScfStageHartreeFock, 0, 0, 0, 1e-10},
      {"HF", 0, 0, "HF", kScfStageHartreeFock, 0, 0, 0, 1e-6},
  };
  for (const Case& c : cases) {
    MethodRun r = settings_for(1, 5, 5);
    r.s.state[0] = c.state0;
    r.s.state[1] = c.state1;
    job_classify_method(c.theory, 0, &r);
    EXPECT_STREQ(r.theory, c.name) << c.theory;
    EXPECT_EQ(r.scf_class, c.scf_class) << c.theory;
    EXPECT_EQ(r.correlated_density, c.correlated_density) << c.theory;
    EXPECT_EQ(r.scf_is_final, 1 - c.correlated_density) << c.theory;
    EXPECT_EQ(r.s.state[0], c.state0_after) << c.theory;
    EXPECT_EQ(r.s.nactive, c.nactive) << c.theory;
    EXPECT_NEAR(r.convergence[0], c.c1, 1e-6 * c.c1) << c.theory;
    EXPECT_EQ(r.convergence[1], 1e-6) << c.theory;  // c2 is never tightened
    EXPECT_EQ(r.closed_shell, 1) << c.theory;
  }
}

TEST(DispatcherClassify, RecordNameSwitches) {
  MethodRun r = settings_for(0, 5, 4);
  job_classify_method("LCCD+MP2", 0, &r);
  EXPECT_EQ(r.closed_shell, 0);
  EXPECT_STREQ(r.dipole_matrix, "Wxyz");
  EXPECT_EQ(r.ecp, nullptr);
  EXPECT_EQ(r.proj_sfp, nullptr);
  EXPECT_EQ(r.s.nbasis1, 0);  // no second basis: its size is 0
  EXPECT_STREQ(r.integrals, "VNNNN");
  EXPECT_EQ(r.magnetic_integrals, nullptr);
  EXPECT_EQ(r.magnetic_s, nullptr);

  r = settings_for(1, 5, 5);
  r.s.dual = 1;
  r.s.necp = 2;
  r.s.magnetic = 1;
  job_classify_method("HF", 0, &r);
  EXPECT_EQ(r.dipole_matrix, nullptr);
  EXPECT_STREQ(r.ecp, "ECP");
  EXPECT_STREQ(r.proj_wpp, "proj_Wpp");
  EXPECT_STREQ(r.proj_sfp, "proj_Sfp");
  EXPECT_EQ(r.s.nbasis1, 9);
  EXPECT_STREQ(r.magnetic_s, "Sh");
  EXPECT_STREQ(r.magnetic_h, "Hh");
  EXPECT_STREQ(r.magnetic_integrals, "VhNNNN");

  r.s.direct = 1;  // integral-direct: no stored lists at all
  job_classify_method("HF", 0, &r);
  EXPECT_EQ(r.integrals, nullptr);
  EXPECT_EQ(r.magnetic_integrals, nullptr);
}

TEST(DispatcherNames, KnownNamesAndFamilies) {
  for (const char* name : {"HF", "HF2", "TCSCF", "CASSCF", "MCSCF", "CIS", "CIS01", "CCSDSD", "MP2",
                           "MP2DF_PARAM", "LMP2", "GCI_DISK", "CI(3)", "S_CCSD", "SN_CCD&MP2", "RN_01CIS",
                           "R_MP2", "CCSD4T#2"})
    EXPECT_TRUE(job_method_is_known(name)) << name;
  // PT3 and PT4DQ are gradient-list names that no stage computes.
  for (const char* name : {"FOO", "PS", "XPS_HF", "PT3", "PT4DQ", "hf", "HF ", "CI3", "RHF", ""})
    EXPECT_FALSE(job_method_is_known(name)) << name;
}

TEST(DispatcherWeights, SpecialEvaluationPasses) {
  struct Case {
    double wv;
    std::vector<double> weights;
  };
  const Case cases[] = {
      {10.0, {1, 4, 10}},
      {16.0, {1, 4, 16}},
      {1.0, {1}},
      {5000.0, {1, 4, 16, 64, 256, 1024}},
      {2048.0, {1, 4, 16, 64, 256, 1024}},
      {2047.0, {1, 4, 16, 64, 256, 2047}},
  };
  for (const Case& c : cases) {
    double w[6] = {};
    const int32_t n = job_special_evaluation_weights(c.wv, w);
    EXPECT_EQ(std::vector<double>(w, w + n), c.weights) << c.wv;
  }
}

// ---------------------------------------------------------------- stops

class Dispatcher : public EngineTest {};

// Classifies the name for an SCF and returns what the availability check
// prints; `stopped` tells whether it stopped the run.
std::string check(MethodRun r, const char* theory, int32_t level, bool* stopped) {
  job_classify_method(theory, level, &r);
  testing::internal::CaptureStdout();
  *stopped = false;
  try {
    job_check_method_available(r);
  } catch (const FatalStop&) {
    *stopped = true;
  }
  return captured_stdout();
}

TEST_F(Dispatcher, NamesWithoutRoutineStopInsteadOfReportingHartreeFock) {
  struct Case {
    const char* theory;
    int32_t restricted, na, nb, direct;
    const char* message;  // null: no stop
  };
  const Case cases[] = {
      {"HF", 1, 5, 5, 0, nullptr},
      {"HF", 0, 5, 4, 0, nullptr},
      {"HF", 1, 5, 4, 0, nullptr},
      {"CIS", 1, 5, 5, 0, nullptr},  // rewritten to "HF"
      {"CCSD", 1, 5, 4, 0,
       "\n theory CCSD: the conventional method dispatcher has no routine for this method with a "
       "restricted open-shell SCF\n"},
      {"CC2", 0, 5, 4, 0,
       "\n theory CC2: the conventional method dispatcher has no routine for this method with an "
       "unrestricted SCF\n"},
      {"LMP2_N5", 0, 5, 4, 0, "with an unrestricted SCF\n"},
      {"CI(3)", 0, 5, 4, 0, "with an unrestricted SCF\n"},
      {"LMP2", 1, 5, 5, 0, "with a closed-shell SCF\n"},
      {"PT3", 1, 5, 5, 0, "with a closed-shell SCF\n"},
      {"CCSD", 1, 5, 5, 0, nullptr},
      {"CCSD4T#2", 1, 5, 5, 1,
       "\n theory CCSD4T#2: amplitude-based correlation after an integral-direct SCF (\"direct\" 1) is not "
       "available in this build\n"},
      {"CC2", 1, 5, 5, 0, nullptr},
      // CIS2 runs; with no basis functions and no "ci" iterations its
      // limits stop it before the SCF.
      {"CIS2", 1, 5, 5, 0, "at most one state per single substitution, and at least 1 iteration"},
      // CC0D and CC02 run on a closed shell, read the stored list at every pass.
      {"CC0D", 1, 5, 5, 0, nullptr},
      {"CC02", 1, 5, 5, 0, nullptr},
      {"CC02", 1, 5, 5, 1, "this method after an integral-direct SCF"},
      {"CC0D", 1, 5, 4, 0, "with a restricted open-shell SCF\n"},
      {"CCD4S", 1, 5, 5, 0, nullptr},
      {"MP4SDTQ", 1, 5, 5, 0, nullptr},
      // The open-shell driver runs CID, CCD, CISD, CCSD, the CCSD4T names,
      // MP3, CCD4S and CCD4ST; the MP4 names stop before the SCF.
      {"CCSD", 0, 5, 4, 0, nullptr},
      {"MP3", 0, 5, 4, 0, nullptr},
      {"CCD4S", 0, 5, 4, 0, nullptr},
      {"CCD4ST", 0, 5, 4, 0, nullptr},
      {"CCSD4T", 0, 5, 4, 1, "amplitude-based correlation after an integral-direct SCF"},
      {"MP4SDQ", 0, 5, 4, 0, "amplitude-based correlation is not available"},
      {"CISD", 0, 5, 4, 0, nullptr},
      {"MP2", 1, 5, 5, 0, nullptr},
      {"MP2", 1, 5, 5, 1, nullptr},  // integral-direct MP2 of a closed shell runs
      // MP2 on density-functional orbitals: stored integrals, closed shell or
      // unrestricted; a restricted open shell and "direct" stop before the SCF.
      {"MP2DF", 1, 5, 5, 0, nullptr},
      {"MP2DF_PARAM", 0, 5, 4, 0, nullptr},
      {"MP2DF", 1, 5, 4, 0, "MP2 on density-functional orbitals of a restricted open shell"},
      {"MP2DF_PARAM", 1, 5, 5, 1, "MP2 on density-functional orbitals with integral-direct integrals"},
      {"TCSCF", 1, 5, 5, 0, nullptr},
      {"TCSCF", 1, 5, 5, 1, "the two-configuration SCF with integral-direct integrals is not available"},
      {"CASSCF", 1, 5, 5, 1, "CAS-SCF with integral-direct integrals is not available"},
      {"GSCI", 1, 5, 5, 1, "theory GSCI: CAS-SCF with integral-direct integrals is not available"},
      {"S_CCSDSDI_N7", 1, 5, 5, 0, nullptr},
      // The generated closed-shell MP2 runs on stored integrals of a closed
      // shell only.
      {"R_MP2", 1, 5, 5, 0, nullptr},
      {"R_MP2", 1, 5, 5, 1, "which an integral-direct SCF (\"direct\" 1) does not keep"},
      {"R_MP2", 1, 5, 4, 0, "the closed-shell engine needs a closed-shell restricted SCF"},
      {"LMP2", 1, 5, 5, 1, nullptr},  // the integral-direct LMP2 of a closed shell runs
      {"LMP2", 1, 5, 4, 1, "the integral-direct LMP2 of an open shell"},
      {"LMP2", 0, 5, 4, 1, "the integral-direct LMP2 of an open shell"},
      // Integral-direct MP2 of an open shell stops before its SCF.
      {"MP2", 0, 5, 4, 1, "integral-direct MP2 of an open shell is not available"},
  };
  for (const Case& c : cases) {
    MethodRun r = settings_for(c.restricted, c.na, c.nb);
    r.s.direct = c.direct;
    bool stopped = false;
    const std::string out = check(r, c.theory, 0, &stopped);
    EXPECT_EQ(stopped, c.message != nullptr) << c.theory << ": " << out;
    if (c.message != nullptr) {
      EXPECT_NE(out.find(c.message), std::string::npos) << c.theory << ": " << out;
    }
  }
}

// The generated engines' rows come after every correlated row, one row per
// prefix in their order, and each name stops naming its own engine.
TEST_F(Dispatcher, GeneratedEngineRowsFollowTheCorrelatedRows) {
  struct Case {
    const char* theory;
    const char* message;  // null: no stop
  };
  const Case cases[] = {
      {"CI(2)", nullptr},
      {"S_CCSDT_N8", "\n theory S_CCSDT_N8: the generated spin-orbital engine has no method \"CCSDT_N8\" (method "
                     "names are compared exactly, upper case)\n"},
      {"U_CCSDT", "\n theory U_CCSDT: the generated unrestricted engine has no method \"CCSDT\" (method names are "
                  "compared exactly, upper case)\n"},
      {"SN_CCD", "\n theory SN_CCD: the spin-orbital full-space driver has no method \"CCD\" (methods CCD&MP2, "
                 "CCSD&MP2, CC02 and CC02C; names are compared exactly, upper case)\n"},
      {"UN_CCD", "\n theory UN_CCD: the unrestricted orbital-optimised driver runs CC02C only: write \"UN_\" or "
                 "\"UN_CC02C\" (names are compared exactly, upper case)\n"},
      {"RM_CCD", "\n theory RM_CCD: the complex full-space arrays are assembled and released and no energy is "
                 "stored, so it runs with task ENERGY only (the task is not set)\n"},
      {"RN_CCD", "\n theory RN_CCD: the full-space driver has no method \"CCD\" (methods HF, MP2, CIS, 01CIS, CC02, "
                 "CC0D and the analyses PRINT, S12, RLOCAL, ATLOC; names are compared exactly, upper case)\n"},
      {"R_MMP2J", "\n theory R_MMP2J: its start operator needs a second virtual block in the record \"ci_Vvv\", which "
                  "nothing in this program supplies (R_MMP2 starts from the Fock blocks)\n"},
  };
  int32_t previous = -1;
  for (const Case& c : cases) {
    MethodRun r = settings_for(1, 5, 5);
    bool stopped = false;
    const std::string out = check(r, c.theory, 0, &stopped);
    EXPECT_EQ(stopped, c.message != nullptr) << c.theory << ": " << out;
    if (c.message != nullptr) {
      EXPECT_EQ(out, c.message) << c.theory;
    }
    job_classify_method(c.theory, 0, &r);
    EXPECT_GT(r.correlation_row, previous) << c.theory;
    if (previous >= 0 && c.message != nullptr && std::strcmp(c.theory, "S_CCSDT_N8") != 0) {
      EXPECT_EQ(r.correlation_row, previous + 1) << c.theory;
    }
    previous = r.correlation_row;
  }
}

// The spin-orbital full-space theories stop before the SCF on what they
// cannot run, each naming the theory and the reason.
TEST_F(Dispatcher, SpinOrbitalFullSpaceRefusals) {
  struct Case {
    const char* theory;
    int32_t level, direct, four, dual, nbasis, nbasis1;
    const char* message;  // null: no stop
  };
  const Case cases[] = {
      {"SN_CCD&MP2", 0, 0, 0, 1, 12, 9, nullptr},
      {"SN_CCSD&MP2", 0, 0, 0, 1, 12, 12, nullptr},
      {"SN_CCSD&MP2", 0, 0, 0, 1, 12, 5, nullptr},  // M = 10 spin functions, 10 electrons
      {"SN_CC02C", 0, 0, 0, 0, 12, 0, nullptr},
      {"SN_CC02C", 1, 0, 0, 0, 12, 0, "derivative level 1 asked for"},
      {"SN_cc02", 0, 0, 0, 0, 12, 0, "has no method \"cc02\""},
      {"SN_CCSD&MP2 ", 0, 0, 0, 1, 12, 9, "has no method \"CCSD&MP2 \""},
      {"SN_", 0, 0, 0, 0, 12, 0, "has no method \"\""},
      {"SN_CCD&MP2", 1, 0, 0, 1, 12, 9, "gives its energy only (task ENERGY); derivative level 1 asked for"},
      {"SN_CCSD&MP2", 2, 0, 0, 1, 12, 9, "derivative level 2 asked for"},
      {"SN_CCD&MP2", 0, 1, 0, 1, 12, 9, "an integral-direct SCF (\"direct\" 1) does not keep"},
      {"SN_CCD&MP2", 0, 0, 1, 1, 12, 9, "are non-relativistic (\"four\" must be 0)"},
      {"SN_CCD&MP2", 0, 0, 0, 1, 12, 4,
       "the second basis (\"Basis1\") spans 8 spin functions; it needs at least the 10 occupied spin orbitals and "
       "at most the 24 of the first basis"},
      {"SN_CCSD&MP2", 0, 0, 0, 1, 12, 13, "spans 26 spin functions"},
      {"SN_CCD&MP2", 0, 0, 0, 0, 12, 9, "spans 0 spin functions"},
      {"SN_CCD&MP2", 0, 0, 0, 1, 400, 9, "the spin-orbital arrays of 800 functions need 6553"},
  };
  for (const Case& c : cases) {
    MethodRun r = settings_for(1, 5, 5);
    r.s.direct = c.direct;
    r.s.four = c.four;
    r.s.dual = c.dual;
    r.s.scf.nbasis = c.nbasis;
    r.s.nbasis1 = c.nbasis1;
    bool stopped = false;
    const std::string out = check(r, c.theory, c.level, &stopped);
    EXPECT_EQ(stopped, c.message != nullptr) << c.theory << ": " << out;
    if (c.message != nullptr) {
      EXPECT_NE(out.find(std::string("\n theory ") + c.theory + ": "), std::string::npos) << out;
      EXPECT_NE(out.find(c.message), std::string::npos) << c.theory << ": " << out;
    }
  }
}

// The unrestricted orbital-optimised theory stops before the SCF on what it
// cannot run; its two names pass the checks (no message).
TEST_F(Dispatcher, UnrestrictedOrbitalOptimisedRefusals) {
  struct Case {
    const char* theory;
    int32_t level, direct, four, nodes, ncore, nbasis;
    const char* message;
  };
  const Case cases[] = {
      {"UN_", 0, 0, 0, 1, 1, 12, nullptr},
      {"UN_CC02C", 0, 0, 0, 1, 0, 12, nullptr},
      {"UN_CCSD", 0, 0, 0, 1, 1, 12, "runs CC02C only: write \"UN_\" or \"UN_CC02C\""},
      {"UN_cc02c", 0, 0, 0, 1, 1, 12, "runs CC02C only"},
      {"UN_CC02C ", 0, 0, 0, 1, 1, 12, "runs CC02C only"},
      {"UN_", 0, 0, 0, 2, 1, 12, "runs on one process only (this run has 2)"},
      {"UN_", 1, 0, 0, 1, 1, 12, "gives its energy only (task ENERGY); derivative level 1 asked for"},
      {"UN_CC02C", 0, 1, 0, 1, 1, 12, "an integral-direct SCF (\"direct\" 1) does not keep"},
      {"UN_", 0, 0, 1, 1, 1, 12, "is non-relativistic (\"four\" must be 0)"},
      {"UN_", 0, 0, 0, 1, 6, 12, "the frozen core (6 orbitals, \"core\" of \"$scf\") exceeds the 5 beta electrons"},
      // 2 N^4 doubles beyond what 32-bit counts hold (N = 400).
      {"UN_", 0, 0, 0, 1, 1, 400, "the full-space arrays of 400 functions need 390628 MB of records"},
  };
  for (const Case& c : cases) {
    MethodRun r = settings_for(1, 5, 5);
    r.s.direct = c.direct;
    r.s.four = c.four;
    r.s.scf.nbasis = c.nbasis;
    r.s.scf.ncore = c.ncore;
    r.nc = c.ncore;
    const int32_t nodes = run_state.nodes;
    run_state.nodes = c.nodes;
    bool stopped = false;
    const std::string out = check(r, c.theory, c.level, &stopped);
    run_state.nodes = nodes;
    EXPECT_EQ(stopped, c.message != nullptr) << c.theory << ": " << out;
    if (c.message == nullptr) continue;
    EXPECT_NE(out.find(std::string("\n theory ") + c.theory + ": "), std::string::npos) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << c.theory << ": " << out;
  }
}

// The gradients of the further amplitude drivers: those whose drivers leave
// the relaxed densities run (the truncated CI also with a frozen core for a
// closed shell); the others stop before the SCF, naming what is missing.
TEST_F(Dispatcher, GradientsOfTheFurtherAmplitudeDrivers) {
  struct Case {
    const char* theory;
    int32_t restricted, na, nb, ncore;
    const char* message;  // null: no stop
  };
  const Case cases[] = {
      {"LMP2_N5", 1, 5, 5, 1, nullptr},
      {"LCCD+MP2", 1, 5, 5, 1, nullptr},
      {"CI(2)", 1, 5, 5, 1, nullptr},
      {"CI(9)", 1, 5, 4, 0, nullptr},
      {"CI(2)", 1, 5, 4, 0, "the orbital response of an open-shell CI gradient"},
      {"CI(9)", 1, 5, 4, 1, "the orbital response of an open-shell CI gradient"},
      {"LCCD", 1, 5, 5, 1, "the analytic gradient of this method"},
      {"CC0D", 1, 5, 5, 1, "the analytic gradient of this method"},
      {"CC02", 1, 5, 5, 1, "the analytic gradient of this method"},
      {"CCD&MP2", 1, 5, 5, 1, "the gradient of this method (its relaxed densities)"},
  };
  for (const Case& c : cases) {
    MethodRun r = settings_for(c.restricted, c.na, c.nb);
    r.s.scf.ncore = c.ncore;
    bool stopped = false;
    const std::string out = check(r, c.theory, 1, &stopped);
    EXPECT_EQ(stopped, c.message != nullptr) << c.theory << ": " << out;
    if (c.message != nullptr) {
      EXPECT_NE(out.find(c.message), std::string::npos) << c.theory << ": " << out;
    }
  }
}

// HF2 runs with stored integrals and, for an open shell, a restricted wave
// function; otherwise it stops before the SCF saying why. Its classes must
// hold the electrons; the local potential cannot follow it (its integrals
// become its pair density).
TEST_F(Dispatcher, Hf2RefusalsSayWhy) {
  struct Case {
    int32_t restricted, na, nb, direct, level, nactive;
    const char* message;
  };
  const Case cases[] = {
      {1, 5, 5, 0, 1, 7, nullptr},
      {1, 5, 4, 0, 1, 6, nullptr},
      {1, 5, 5, 1, 0, 7, "theory HF2 needs stored integrals"},
      {0, 5, 4, 0, 0, 6, "needs a restricted wave function (restrict=1 in group '$scf')"},
      {0, 5, 5, 0, 0, 7, nullptr},
      {1, 5, 5, 0, 0, 4, "1 core and 4 minimal orbitals do not hold 5 alpha and 5 beta electrons"},
      {1, 5, 5, 0, -5, 7, "the local correlation potential after a method that replaces the stored integrals"},
  };
  for (const Case& c : cases) {
    MethodRun r = settings_for(c.restricted, c.na, c.nb);
    r.s.direct = c.direct;
    r.s.nactive = c.nactive;
    r.s.scf.nbasis = 24;
    bool stopped = false;
    const std::string out = check(r, "HF2", c.level, &stopped);
    EXPECT_EQ(stopped, c.message != nullptr) << out;
    if (c.message != nullptr) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
  }
}

TEST_F(Dispatcher, StagesAfterTheScfThatAreMissingStopBeforeIt) {
  struct Case {
    int32_t level, esp_n;
    const char* print;
    const char* message;
  };
  const Case cases[] = {
      {1, 0, "", nullptr},  // the Hartree-Fock gradient is part of this build
      {-4, 0, "", nullptr},  // the local potential is part of this build
      {-5, 0, "", nullptr},
      {0, -50, "", nullptr},  // the isodensity surface and the potential map are part of this build
      {0, 20, "", nullptr},
      {0, 0, "ENERGY+E2DIPOLE", nullptr},  // the dispersion analysis is part of this build
      {0, 0, "-E2DIPOLE", nullptr},
      {2, 0, "", nullptr},  // the closed-shell Hartree-Fock Hessian is part of this build
      {-255, 0, "", nullptr},
  };
  for (const Case& c : cases) {
    MethodRun r = settings_for(1, 5, 5);
    r.s.esp_n = c.esp_n;
    std::strcpy(r.s.print, c.print);
    bool stopped = false;
    const std::string out = check(r, "HF", c.level, &stopped);
    EXPECT_EQ(stopped, c.message != nullptr) << c.level << ": " << out;
    if (c.message != nullptr) {
      EXPECT_EQ(out, std::string("\n theory HF: ") + c.message + " is not available in this build\n");
    }
  }
}

// The Hartree-Fock gradient exists with stored and with integral-direct
// integrals; with a relativistic level after an integral-direct SCF there is
// none, and the check says so before the SCF runs.
TEST_F(Dispatcher, HartreeFockGradientStops) {
  struct Case {
    const char* theory;
    int32_t direct, four;
    bool stops;
  };
  const Case cases[] = {
      {"HF", 0, 0, false}, {"HF", 1, 0, false}, {"HF", 0, 1, false},
      {"HF", 1, 1, true},  {"CIS", 1, 1, true},  // "CIS" without a state is "HF"
  };
  for (const Case& c : cases) {
    for (int32_t restricted : {0, 1}) {
      MethodRun r = settings_for(restricted, 5, 4);
      r.s.direct = c.direct;
      r.s.four = c.four;
      bool stopped = false;
      const std::string out = check(r, c.theory, 1, &stopped);
      EXPECT_EQ(stopped, c.stops) << c.theory;
      EXPECT_EQ(out, c.stops ? "\n theory HF: the relativistic gradient with integral-direct integrals is not "
                               "available in this build\n"
                             : "")
          << c.theory;
    }
  }
}

TEST_F(Dispatcher, UnknownNameStopsBeforeAnyRecordIsRead) {
  bool stopped = false;
  const std::string out = run("", [] { job_run_methods("PT4DQ", 0); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(out, "\n theory PT4DQ: the conventional method dispatcher has no method of this name\n");
}

TEST_F(Dispatcher, UsualNameStopsWithTheNameToWrite) {
  bool stopped = false;
  const std::string out = run("", [] { job_run_methods("CCSD(T)", 0); }, &stopped);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(out,
            "\n theory CCSD(T): the conventional method dispatcher has no method of this name\n"
            " for CCSD(T) write theory=ccsd4t\n");
}

// ---------------------------------------------------------------- energies

// STO-3G of H and O, read from the input (no library named).
constexpr const char* kSto3g =
    "$basis\n"
    "1 1\n0 3\n 3.42525091 0.15432897\n 0.62391373 0.53532814\n 0.16885540 0.44463454\n"
    "8 3\n0 3\n 130.7093200 0.15432897\n 23.8088610 0.53532814\n 6.4436083 0.44463454\n"
    "0 3\n 5.0331513 -0.09996723\n 1.1695961 0.39951283\n 0.3803890 0.70011547\n"
    "1 3\n 5.0331513 0.15591627\n 1.1695961 0.60768372\n 0.3803890 0.39195739\n"
    "$end\n";
constexpr const char* kWaterBohr =
    "$molecule units=b cartesian\n"
    " 8  0 -0.143225816552 0\n"
    " 1  1.638036840407  1.136548822547 0\n"
    " 1 -1.638036840407  1.136548822547 0\n"
    "$end\n";
constexpr const char* kHydroxylBohr =
    "$molecule multiplicity=2 units=b cartesian\n"
    " 8 0 0 0\n"
    " 1 0 0 1.832\n"
    "$end\n";

class DispatcherEnergy : public Dispatcher {
 protected:
  // Set-up, guess and one dispatcher call with standard output captured.
  std::string energy(const std::string& input, const char* theory, double* e) {
    set_up(input + kSto3g);
    testing::internal::CaptureStdout();
    bool stopped = false;
    try {
      guess_initial_orbitals();
      job_run_methods(theory, 0);
    } catch (const FatalStop&) {
      stopped = true;
    }
    std::string out = captured_stdout();
    EXPECT_FALSE(stopped) << out;
    *e = stopped ? 0.0 : read_value<double>("Energy");
    return out;
  }
};

TEST_F(DispatcherEnergy, WaterClosedShellWithReportAndRecords) {
  double e = 0;
  const std::string out =
      energy(std::string("$control task=energy theory=hf $end\n") + kWaterBohr, "HF", &e);
  EXPECT_NEAR(e, -74.942079928192, 1e-8) << out;
  EXPECT_EQ(read_value<double>("ESCF"), e);
  EXPECT_NE(out.find(" SCF Total Energy = "), std::string::npos) << out;
  EXPECT_NE(out.find(" Kinetic   Energy = "), std::string::npos) << out;
  EXPECT_NE(out.find(" Quadrupole Moment = {"), std::string::npos) << out;
  EXPECT_EQ(out.find(" Spin Squared"), std::string::npos) << out;  // restricted

  // Virial-type check of the stored parts: ET + Ev is the one-electron energy,
  // and E = ET + Ev + EJ + Ex + nuclear repulsion.
  const double parts = read_value<double>("ET") + read_value<double>("Ev") + read_value<double>("EJ") +
                       read_value<double>("Ex");
  const double repulsion = 8.0 * (1.0 / std::hypot(1.638036840407, 1.279774639099)) * 2.0 +
                           1.0 / (2.0 * 1.638036840407);
  EXPECT_NEAR(parts + repulsion, e, 1e-9);

  // The dipole lies along y (the molecule's axis) and the x, z components vanish.
  const std::vector<double> dipole = read_doubles("Dipole", 9);
  EXPECT_NEAR(dipole[0], 0.0, 1e-9);
  EXPECT_NEAR(dipole[2], 0.0, 1e-9);
  EXPECT_GT(std::fabs(dipole[1]), 0.1);

  // The integral list is released and no pool block is left behind.
  EXPECT_EQ(rec_exists("VNNNN"), 0);
  expect_pool_balanced();

  // A second evaluation finds the records at their sizes and the same energy.
  testing::internal::CaptureStdout();
  EXPECT_NO_THROW(job_run_methods("HF", 0));
  captured_stdout();
  EXPECT_NEAR(read_value<double>("Energy"), e, 1e-10);
  expect_pool_balanced();
}

TEST_F(DispatcherEnergy, HydroxylUnrestrictedAndRestrictedOpenShell) {
  double e = 0;
  std::string out = energy(std::string("$control task=energy theory=hf $end\n") + kHydroxylBohr, "HF", &e);
  EXPECT_NEAR(e, -74.362611219084, 1e-8) << out;
  const size_t spin = out.find(" Spin Squared = ");
  ASSERT_NE(spin, std::string::npos) << out;
  double s2 = 0, excess = 0;
  ASSERT_EQ(std::sscanf(out.c_str() + spin, " Spin Squared = %lf (%lf)", &s2, &excess), 2);
  EXPECT_NEAR(s2 - excess, 0.75, 1e-6);  // a doublet
  EXPECT_GT(excess, 0.0);

  free_job_records();
  out = energy(std::string("$control task=energy theory=hf $end\n$scf restrict=1 $end\n") + kHydroxylBohr,
               "HF", &e);
  EXPECT_NEAR(e, -74.361504791916, 1e-8) << out;
  EXPECT_EQ(out.find(" Spin Squared"), std::string::npos) << out;
}

// Through the engine: the first evaluation of the run (NEval 0) builds the
// starting orbitals, a later one starts from the orbitals left in the
// records. Every evaluation ends with the post-SCF report; a print option
// whose analysis is not part of this build stops the run.
TEST_F(DispatcherEnergy, EngineRunsTheGuessAtTheFirstEvaluationOnly) {
  set_up(std::string("$control task=energy theory=hf $end\n") + kWaterBohr + kSto3g);
  for (int32_t count : {0, 1}) {
    rec_write("NEval", 0, &count, 4);
    testing::internal::CaptureStdout();
    job_evaluate_energy(0);
    const std::string out = captured_stdout();
    EXPECT_EQ(out.find(" Initial Guess (2)") != std::string::npos, count == 0) << out;
    EXPECT_NE(out.find(" SCF Total Energy = "), std::string::npos) << out;
    EXPECT_NE(out.find("\n  dipole = "), std::string::npos) << out;
    EXPECT_NE(out.find("\n One-Electron Energies (alpha)"), std::string::npos) << out;
    EXPECT_NE(out.find("eng>$Energy"), std::string::npos) << out;
    EXPECT_NEAR(read_value<double>("Energy"), -74.942079928192, 1e-8);
    EXPECT_EQ(read_value<int32_t>("NEval"), count + 1);
  }
  // C6P has its analysis only in the Kohn-Sham driver
  prop_set_c6_print(nullptr);
  char print[128] = "+C6P";
  rec_write("PRINT", 0, print, sizeof print);
  testing::internal::CaptureStdout();
  EXPECT_THROW(job_evaluate_energy(0), FatalStop);
  const std::string out = captured_stdout();
  const std::string stop = "\n print C6P: the C6 parameter scan outside Kohn-Sham DFT is not available in this build\n";
  ASSERT_GE(out.size(), stop.size()) << out;
  EXPECT_EQ(out.substr(out.size() - stop.size()), stop) << out;
}

// ---------------------------------------------------------------- gradients

class DispatcherGradient : public DispatcherEnergy {
 protected:
  // Task GRADIENT through the engine: set-up, the guess of the first
  // evaluation, the SCF and the gradient; returns "Gradient".
  std::vector<double> gradient(const std::string& input, int32_t natoms, std::string* out = nullptr) {
    free_job_records();
    set_up(std::string("$control task=gradient theory=hf $end\n") + input + kSto3g);
    const std::string printed = evaluate(1);
    if (out != nullptr) *out = printed;
    EXPECT_NE(printed.find("eng> G="), std::string::npos) << printed;
    return read_doubles("Gradient", 3 * natoms);
  }
};

// The force on the centre of mass vanishes (translational invariance).
void expect_no_net_force(const std::vector<double>& g) {
  for (int k = 0; k < 3; ++k) {
    double sum = 0.0;
    for (size_t i = k; i < g.size(); i += 3) sum += g[i];
    EXPECT_NEAR(sum, 0.0, 1e-9) << k;
  }
}

void expect_gradients_near(const std::vector<double>& a, const std::vector<double>& b, double tolerance) {
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tolerance) << i;
}

TEST_F(DispatcherGradient, WaterClosedShellStoredAndDirect) {
  std::string out;
  const std::vector<double> stored = gradient(kWaterBohr, 3, &out);
  const std::vector<double> reference = {0, -0.097441379263, 0, 0.086300058772, 0.048720689631, 0,
                                         -0.086300058772, 0.048720689631, 0};
  expect_gradients_near(stored, reference, 1e-7);
  expect_no_net_force(stored);
  EXPECT_NEAR(read_value<double>("Energy"), -74.942079928192, 1e-8);
  EXPECT_EQ(rec_exists("VNNNN"), 0);  // the pair densities went with the list
  expect_pool_balanced();

  const std::vector<double> direct = gradient(std::string("$integral direct=1 $end\n") + kWaterBohr, 3);
  expect_gradients_near(direct, stored, 1e-7);
}

// Unrestricted and restricted open-shell hydroxyl: dE/dz on O (H opposite),
// stored and integral-direct.
TEST_F(DispatcherGradient, HydroxylOpenShellsStoredAndDirect) {
  struct Case {
    const char* scf;
    double dz;
  };
  const Case cases[] = {{"", 0.056441846439}, {"$scf restrict=1 $end\n", 0.055661136770}};
  for (const Case& c : cases) {
    const std::vector<double> stored = gradient(std::string(c.scf) + kHydroxylBohr, 2);
    expect_gradients_near(stored, {0, 0, c.dz, 0, 0, -c.dz}, 1e-7);
    const std::vector<double> direct =
        gradient(std::string(c.scf) + "$integral direct=1 $end\n" + kHydroxylBohr, 2);
    expect_gradients_near(direct, stored, 1e-7);
  }
}

// ---------------------------------------------------------------- second derivatives

// The analytic Hartree-Fock Hessian (level 2) of water and of its cation
// (unrestricted, 2B1: no degenerate orbitals), stored and integral-direct:
// the rows of the coordinates named against central differences (h = 1e-4
// bohr) of the analytic gradient, those of "DipoleX" against differences of
// the dipole, and every 3x3 block row summing to zero over the atoms.
TEST_F(DispatcherGradient, HartreeFockHessianMatchesDifferencesOfTheGradient) {
  struct Case {
    const char* groups;
    const char* molecule;
    std::vector<size_t> rows;
  };
  // "$molecule" is nine characters
  const std::string cation = std::string("$molecule charge=1 multiplicity=2") + (kWaterBohr + 9);
  const Case cases[] = {
      {"$scf convergence=1e-10,1e-9 $end\n", kWaterBohr, {1, 3}},
      {"$scf convergence=1e-10,1e-9 $end\n$integral direct=1 $end\n", kWaterBohr, {5}},
      {"$scf restrict=0 convergence=1e-10,1e-9 $end\n", cation.c_str(), {1, 3}},
      {"$scf restrict=0 convergence=1e-10,1e-9 $end\n$integral direct=1 $end\n", cation.c_str(), {4}},
  };
  for (const Case& c : cases) {
    free_job_records();
    set_up(std::string("$control task=hessian theory=hf derivative=analytic $end\n") + c.groups + c.molecule +
           kSto3g);
    const std::string out = evaluate(2);
    const std::vector<double> xyz = geometry();
    const int64_t n3 = static_cast<int64_t>(xyz.size()), G = n3 + 3;
    ASSERT_EQ(n3, 9) << c.molecule;
    const std::vector<double> H = read_doubles("Hessian", G * (G + 1) / 2);
    const std::vector<double> dx = read_doubles("DipoleX", 3 * n3);
    auto h = [&](int64_t r, int64_t k) { return r >= k ? H[r * (r + 1) / 2 + k] : H[k * (k + 1) / 2 + r]; };
    for (int64_t r = 0; r < n3; ++r)
      for (int k = 0; k < 3; ++k) {
        double sum = 0;
        for (int64_t b = k; b < n3; b += 3) sum += h(r, b);
        EXPECT_NEAR(sum, 0.0, 1e-7) << c.groups << c.molecule << " row " << r << " direction " << k;
      }
    const double step = 1e-4;
    for (size_t k : c.rows) {
      std::vector<double> g[2], mu[2];
      evaluate_displaced(xyz, k, step, 1, [&](int side) {
        g[side] = read_doubles("Gradient", n3);
        mu[side] = read_doubles("Dipole", 3);
      });
      for (int64_t j = 0; j < n3; ++j)
        EXPECT_NEAR(h(static_cast<int64_t>(k), j), (g[0][j] - g[1][j]) / (2 * step), 2e-7)
            << c.groups << c.molecule << " row " << k << " column " << j;
      for (int f = 0; f < 3; ++f)
        EXPECT_NEAR(dx[3 * k + f], (mu[0][f] - mu[1][f]) / (2 * step), 1e-6)
            << c.groups << c.molecule << " dipole derivative " << k << " " << f;
    }
    EXPECT_GT(std::fabs(h(1, 1)), 0.1) << out;
  }
}

// PRINT LOCALIZE: one Foster-Boys
// localisation per spin of the occupied orbitals into "loc_Cna" ("loc_Cnb"),
// which span the space of the SCF orbitals: the density they give is the
// SCF density.
class DispatcherLocalize : public DispatcherEnergy {
 protected:
  // Density of the first `count` orbitals (N coefficients each) of a record.
  std::vector<double> density(const char* orbitals, int32_t count, int32_t n) {
    const std::vector<double> c = read_doubles(orbitals, int64_t{count} * n);
    std::vector<double> d(static_cast<size_t>(n) * n, 0.0);
    for (int32_t i = 0; i < count; ++i)
      for (int32_t p = 0; p < n; ++p)
        for (int32_t q = 0; q < n; ++q) d[p * n + q] += c[i * n + p] * c[i * n + q];
    return d;
  }
  static int32_t lines(const std::string& out, const std::string& text) {
    int32_t count = 0;
    for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++count;
    return count;
  }
};

TEST_F(DispatcherLocalize, OccupiedOrbitalsOfEachSpin) {
  struct Case {
    const char* input;
    int32_t n, na, nb, localizations;  // n: STO-3G functions
  };
  const Case cases[] = {{kWaterBohr, 7, 5, 5, 1}, {kHydroxylBohr, 6, 5, 4, 2}};
  for (const Case& c : cases) {
    const int32_t n = c.n;
    free_job_records();
    set_up(std::string("$control task=energy theory=hf print=LOCALIZE $end\n") + c.input + kSto3g);
    const std::string out = evaluate(0);
    EXPECT_EQ(lines(out, "\n localize: xx="), c.localizations) << out;
    EXPECT_NE(out.find("eng>$Energy"), std::string::npos) << out;
    expect_gradients_near(density("loc_Cna", c.na, n), density("Ca", c.na, n), 1e-10);
    EXPECT_EQ(rec_exists("loc_Cnb"), c.localizations == 2 ? 1 : 0);
    if (c.localizations == 2) expect_gradients_near(density("loc_Cnb", c.nb, n), density("Cb", c.nb, n), 1e-10);
    expect_pool_balanced();
  }
  // Switched off, or beside an option of the analysis that is missing.
  free_job_records();
  set_up(std::string("$control task=energy theory=hf print=-LOCALIZE $end\n") + kWaterBohr + kSto3g);
  EXPECT_EQ(lines(evaluate(0), "localize:"), 0);
  EXPECT_EQ(rec_exists("loc_Cna"), 0);
  prop_set_c6_print(nullptr);
  char print[128] = "LOCALIZE+C6P";
  rec_write("PRINT", 0, print, sizeof print);
  testing::internal::CaptureStdout();
  EXPECT_THROW(job_evaluate_energy(0), FatalStop);
  const std::string stopped = captured_stdout();
  EXPECT_EQ(lines(stopped, "localize:"), 0) << stopped;
  EXPECT_NE(stopped.find("print C6P: the C6 parameter scan outside Kohn-Sham DFT is not available"),
            std::string::npos)
      << stopped;
}

}  // namespace
}  // namespace kelvane::test
