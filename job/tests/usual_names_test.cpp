// The usual names of methods and functionals: each row names a theory and a
// functional that this program runs, no row shadows a name the program
// takes, and every usual name of the README's Methods table either runs as
// written or has a row.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "generated/setup/method_table.h"
#include "input/theory_class.h"
#include "input/usual_names.h"
#include "job/dispatcher.h"
#include "xc/functional.h"

namespace kelvane {
namespace {

std::string upper(const char* name) {
  std::string text(name);
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool functional_is_known(const std::string& name) {
  FunctionalDescriptor d;
  std::memset(&d, 0, sizeof d);
  return xc_parse_functional(&d, name.c_str()) == 0;
}

// Whether a theory name (upper case) runs: the generated engines by their
// method tables, the Kohn-Sham and fitted theories by name, the others by
// the conventional dispatcher.
bool theory_runs(std::string t) {
  if (t == "CI(N)") t = "CI(2)";
  if (t.compare(0, 2, "R_") == 0) return gen_find_restricted_row(t.c_str() + 2) != nullptr;
  if (t.compare(0, 2, "U_") == 0) return gen_find_unrestricted_row(t.c_str() + 2) != nullptr;
  if (t.compare(0, 2, "S_") == 0) return gen_find_spin_orbital_row(t.c_str() + 2, 1) != nullptr;
  if (job_theory_in_class(t.c_str(), "DFT") != 0) return true;
  if (t == "RIHF" || t == "RIMP2" || t == "NDDO1") return true;
  return job_method_is_known(t.c_str());
}

TEST(UsualNames, EveryRowNamesWhatRunsAndShadowsNothing) {
  int count = 0;
  const UsualName* rows = inp_usual_names(&count);
  ASSERT_GT(count, 40);
  for (int i = 0; i < count; ++i) {
    const UsualName& row = rows[i];
    const std::string usual = upper(row.usual);
    // The usual name does not run as written: the row is what the stop says.
    EXPECT_FALSE(theory_runs(usual)) << row.usual;
    EXPECT_EQ(inp_find_usual_name(row.usual), &row) << row.usual;
    if (row.theory != nullptr) {
      EXPECT_TRUE(theory_runs(upper(row.theory))) << row.usual << ": " << row.theory;
      for (const char* c = row.theory; *c != '\0'; ++c) EXPECT_FALSE(std::isupper(*c)) << row.theory;
    }
    if (row.functional != nullptr) {
      EXPECT_EQ(row.kind, UsualNameKind::kFunctional) << row.usual;
      EXPECT_TRUE(functional_is_known(upper(row.functional))) << row.usual << ": " << row.functional;
      // A hybrid needs a theory that takes exact exchange.
      FunctionalDescriptor d;
      std::memset(&d, 0, sizeof d);
      xc_parse_functional(&d, upper(row.functional).c_str());
      EXPECT_EQ(std::strcmp(row.theory, "dft") == 0, d.exact_exchange == 0.0) << row.usual;
    }
    // A functional's row either names the functional the program takes under
    // that same name, or gives a hint for a name it does not take.
    if (row.kind == UsualNameKind::kFunctional && functional_is_known(usual)) {
      ASSERT_NE(row.functional, nullptr) << row.usual;
      EXPECT_EQ(upper(row.functional), usual) << row.usual;
    }
  }
}

TEST(UsualNames, TheUsualNamesOfTheReadmeRunOrHaveARow) {
  for (const char* name :
       {"HF", "RHF", "UHF", "ROHF", "MP2", "RI-MP2", "MP3", "MP4", "MP4(SDTQ)", "MP4(SDQ)", "MP4(DQ)", "OMP2",
        "CIS", "CID", "CISD", "CISDT", "CISDTQ", "CIS(D)", "CCD", "CCSD", "CCSD(T)", "CCSDT", "QCISD", "CC2",
        "BCCD", "EOM-CCSD", "EOM-IP-CCSD", "CASSCF", "MRCI", "TDDFT", "DFT", "LDA", "PBE", "BLYP", "B3LYP", "PBE0"})
    EXPECT_TRUE(theory_runs(upper(name)) || inp_find_usual_name(name) != nullptr) << name;
  for (const char* name : {"B3LYP", "PBE0", "BLYP", "PBE", "LDA", "SVWN", "OLYP", "B3PBE"})
    EXPECT_TRUE(functional_is_known(upper(name)) || inp_usual_functional_hint(name) != "") << name;
}

TEST(UsualNames, TheLinesOfTheStops) {
  const struct {
    const char* name;
    bool functional;
    const char* line;
  } cases[] = {
      {"CCSD(T)", false, " for CCSD(T) write theory=ccsd4t\n"},
      {"ccsdt", false, " for CCSDT write theory=s_ccsdt (spin orbitals, energy only)\n"},
      {"EOMCCSD", false, " for EOM-CCSD write theory=r_ccsdsd (closed shells; also theory=u_ccsdsd, s_ccsdsd)\n"},
      {"CCSDTQ", false, " CCSDTQ is not built in this program; the highest coupled cluster here is CCSDT, "
                        "theory=s_ccsdt\n"},
      {"B3LYP", false, " for B3LYP write theory=dft_n4 with $dft functional=b3lyp $end (theory=ridft fits the "
                       "integrals)\n"},
      {"PBE", false, " for PBE write theory=dft with $dft functional=pbe $end\n"},
      {"pbe0", false, " for PBE0 write theory=dft_n4 with $dft functional=pbe1 $end (theory=ridft fits the integrals; "
                      "PBE1 is PBE0, 25 % exact exchange)\n"},
      {"PBE0", true, " for PBE0 write functional=pbe1 (PBE1 is PBE0, 25 % exact exchange)\n"},
      {"HSE06", true, " HSE06 is not built in this program; the functionals it takes are listed in the README "
                      "under Functionals\n"},
      // names chemists write that were answered with a bare "unknown"
      {"b3lyp5", true, " B3LYP5 is not built in this program; functional=b3lyp is B3LYP with the VWN (RPA fit) "
                       "local correlation, as in Gaussian; functional=b3lyp_pw takes PW92, a fit of the same "
                       "electron-gas data as VWN5\n"},
      {"b97", true, " B97 is not built in this program; the functionals it takes are listed in the README under "
                    "Functionals\n"},
      {"wb97x", true, " wB97X is not built in this program; the functionals it takes are listed in the README under "
                      "Functionals\n"},
      {"scf", false, " for SCF write theory=hf (Hartree-Fock; the Kohn-Sham SCF is theory=dft, dft_n4 or ridft with "
                     "$dft functional=)\n"},
      {"m06", false, " M06 is not built in this program; the functionals it takes are listed in the README under "
                     "Functionals\n"},
      {"ccsd(t)-f12", false, " CCSD(T)-F12 is not built in this program; the conventional CCSD(T) is "
                             "theory=ccsd4t\n"},
      {"ccsd[t]", false, " for CCSD[T] write theory=ccsd4t#2 (CCSD+T(CCSD): the triples of CCSD(T) without its "
                         "singles term)\n"},
      {"dlpno-ccsd(t)", false, " DLPNO-CCSD(T) is not built in this program; the canonical CCSD(T) is "
                               "theory=ccsd4t, CCSD theory=ccsd\n"},
      {"b3lyp-d3", false, " B3LYP-D3 is not built in this program; B3LYP without a dispersion correction is "
                          "theory=dft_n4 with $dft functional=b3lyp $end\n"},
      {"B3LYP-D3", true, " B3LYP-D3 is not built in this program; B3LYP without a dispersion correction is "
                         "theory=dft_n4 with $dft functional=b3lyp $end\n"},
      {"CCSD(T)", true, ""},  // a method is no functional
      {"PT4DQ", false, ""},
      {"", false, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.functional ? inp_usual_functional_hint(c.name) : inp_usual_theory_hint(c.name), c.line) << c.name;
}

}  // namespace
}  // namespace kelvane
