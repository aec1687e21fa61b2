/*
 * Turns a name given as theory= or functional= into one line saying what to write instead. The
 * lookup reduces the given name and the usual name of each row to the same kind of key and
 * compares them; the hint functions then build the line from the columns of the row found. A null
 * theory or functional column selects the "not built" wording, and an unknown name gives an empty
 * string. The only shared data is a constant table, so calls need no order and row pointers stay
 * valid for the whole run.
 */
#include "input/usual_names.h"

#include <cctype>
#include <cstring>

namespace kelvane {

namespace {

// Short forms for the kind column. In this file the kind decides only whether
// inp_usual_functional_hint answers; inp_usual_theory_hint takes rows of both kinds.
constexpr UsualNameKind kM = UsualNameKind::kMethod;
constexpr UsualNameKind kF = UsualNameKind::kFunctional;

// The shared notes are appended after "; " or inside brackets, hence the lower-case start and the
// missing full stop. A new note should keep that form, since the newline is added by the functions
// that build the line.
constexpr const char* kNddoNote =
    "the semi-empirical model of this program is theory=nddo1 (fitted NDDO, H, C, N, O)";
constexpr const char* kFunctionalsNote = "the functionals it takes are listed in the README under Functionals";
constexpr const char* kLocalNote = "the canonical CCSD(T) is theory=ccsd4t, CCSD theory=ccsd";
// Its rows have neither theory nor functional, so this text follows "is not built in this program;
// " whether the name came as theory= or as functional=.
constexpr const char* kDispersionNote =
    "B3LYP without a dispersion correction is theory=dft_n4 with $dft functional=b3lyp $end";

// Only names the program does not take as written: a name it takes (HF, MP2,
// CCSD, CISD, CASSCF, CC2, OMP2, B3LYP, BLYP, PBE, ...) runs as its own
// method, as the README's Methods table says.
constexpr UsualName kRows[] = {
    // Hartree-Fock.
    {"SCF", kM, "hf", nullptr, "Hartree-Fock; the Kohn-Sham SCF is theory=dft, dft_n4 or ridft with $dft functional="},
    {"RHF", kM, "hf", nullptr, "restricted for closed shells by default; $scf restrict=1 for ROHF, 0 for UHF"},
    {"UHF", kM, "hf", nullptr, "with $scf restrict=0 $end"},
    {"ROHF", kM, "hf", nullptr, "with $scf restrict=1 $end"},
    {"RI-HF", kM, "rihf", nullptr, nullptr},
    {"DF-HF", kM, "rihf", nullptr, nullptr},
    // Perturbation theory.
    {"RI-MP2", kM, "rimp2", nullptr, nullptr},
    {"DF-MP2", kM, "rimp2", nullptr, nullptr},
    {"MP4", kM, "mp4sdtq", nullptr, nullptr},
    {"MP4(SDTQ)", kM, "mp4sdtq", nullptr, nullptr},
    {"MP4(SDQ)", kM, "r_mp4sdq", nullptr, "closed shells"},
    {"MP4(DQ)", kM, "r_mp4dq", nullptr, "closed shells"},
    {"OO-MP2", kM, nullptr, nullptr,
     "the nearest is theory=rn_cc02 (orbitals optimised with second-order doubles, 1e-6 to 2e-5 Eh above "
     "OMP2); theory=omp2 is another method (README, Same name, other method)"},
    // Configuration interaction.
    {"CISDT", kM, "ci(3)", nullptr, "restricted references; also theory=s_cisdt, r_cisdt, u_cisdt"},
    {"CISDTQ", kM, "ci(4)", nullptr, "restricted references; also theory=s_cisdtq"},
    {"FCI", kM, "ci(n)", nullptr, "n the number of correlated electrons"},
    {"Full CI", kM, "ci(n)", nullptr, "n the number of correlated electrons"},
    {"CIS(D)", kM, "r_cis2dt", nullptr, "closed shells; also theory=s_cis2dt, u_cis2dt"},
    {"CAS-SCF", kM, "casscf", nullptr, "the active space in $mcscf"},
    {"MRCI", kM, "gci2", nullptr,
     "after CAS-SCF, the active space in $mcscf; theory=cci2 is the internally contracted form"},
    {"MR-CISD", kM, "gci2", nullptr, "after CAS-SCF, the active space in $mcscf"},
    // Coupled cluster.
    {"CCSD(T)", kM, "ccsd4t", nullptr, nullptr},
    {"CCSD[T]", kM, "ccsd4t#2", nullptr, "CCSD+T(CCSD): the triples of CCSD(T) without its singles term"},
    {"CCSD(T)-F12", kM, nullptr, nullptr, "the conventional CCSD(T) is theory=ccsd4t"},
    {"DLPNO-CCSD(T)", kM, nullptr, nullptr, kLocalNote},
    {"DLPNO-CCSD", kM, nullptr, nullptr, kLocalNote},
    {"CCSDT", kM, "s_ccsdt", nullptr, "spin orbitals, energy only"},
    {"CCSDT(Q)", kM, nullptr, nullptr, "the highest coupled cluster here is CCSDT, theory=s_ccsdt"},
    {"CCSDTQ", kM, nullptr, nullptr, "the highest coupled cluster here is CCSDT, theory=s_ccsdt"},
    {"QCISD", kM, "r_qcisd", nullptr, "closed shells"},
    {"QCISD(T)", kM, nullptr, nullptr, "QCISD is theory=r_qcisd"},
    {"BCCD", kM, "rn_cc0d", nullptr, nullptr},
    {"RI-CC2", kM, "r_cc2", nullptr, "the CC2 model, closed shells, conventional integrals"},
    {"EOM-CCSD", kM, "r_ccsdsd", nullptr, "closed shells; also theory=u_ccsdsd, s_ccsdsd"},
    {"EOM-EE-CCSD", kM, "r_ccsdsd", nullptr, "closed shells; also theory=u_ccsdsd, s_ccsdsd"},
    {"EOM-IP-CCSD", kM, "r_ccsdsdi", nullptr, "closed shells; also theory=u_ccsdsdi, s_ccsdsdi"},
    {"IP-EOM-CCSD", kM, "r_ccsdsdi", nullptr, "closed shells; also theory=u_ccsdsdi, s_ccsdsdi"},
    // Kohn-Sham DFT.
    {"TD-DFT", kM, "tddft", nullptr, nullptr},
    // Semi-empirical models.
    {"AM1", kM, nullptr, nullptr, kNddoNote},
    {"PM3", kM, nullptr, nullptr, kNddoNote},
    {"PM6", kM, nullptr, nullptr, kNddoNote},
    {"MNDO", kM, nullptr, nullptr, kNddoNote},
    // Functionals: as theory= they name the Kohn-Sham theory and the
    // functional; as functional= the functional alone.
    {"LDA", kF, "dft", "lsd", "Slater exchange with PW92 correlation; functional=vwn5 takes VWN5"},
    {"SVWN", kF, "dft", "vwn", "Slater exchange with VWN (RPA fit) correlation"},
    {"SVWN5", kF, "dft", "vwn5", nullptr},
    {"SPW92", kF, "dft", "lsd", nullptr},
    {"Slater", kF, "dft", "s", nullptr},
    {"B88", kF, "dft", "b", nullptr},
    {"BLYP", kF, "dft", "blyp", nullptr},
    {"OLYP", kF, "dft", "olyp", nullptr},
    {"PBE", kF, "dft", "pbe", nullptr},
    {"BPBE", kF, "dft", "bpbe", nullptr},
    {"B3LYP", kF, "dft_n4", "b3lyp", nullptr},
    {"B3LYP5", kF, nullptr, nullptr,
     "functional=b3lyp is B3LYP with the VWN (RPA fit) local correlation, as in Gaussian; functional=b3lyp_pw "
     "takes PW92, a fit of the same electron-gas data as VWN5"},
    {"B3LYP-D3", kF, nullptr, nullptr, kDispersionNote},
    {"B3LYP-D3(BJ)", kF, nullptr, nullptr, kDispersionNote},
    {"B3PBE", kF, "dft_n4", "b3pbe", nullptr},
    {"B1LYP", kF, "dft_n4", "b1lyp", nullptr},
    {"PBE0", kF, "dft_n4", "pbe1", "PBE1 is PBE0, 25 % exact exchange"},
    {"PBEh", kF, "dft_n4", "pbe1", "PBE1 is PBE0, 25 % exact exchange"},
    {"PBE1PBE", kF, "dft_n4", "pbe1", "PBE1 is PBE0, 25 % exact exchange"},
    {"BP86", kF, nullptr, nullptr, kFunctionalsNote},
    {"HSE06", kF, nullptr, nullptr, kFunctionalsNote},
    {"CAM-B3LYP", kF, nullptr, nullptr, kFunctionalsNote},
    {"M06", kF, nullptr, nullptr, kFunctionalsNote},
    {"M06-2X", kF, nullptr, nullptr, kFunctionalsNote},
    {"B97", kF, nullptr, nullptr, kFunctionalsNote},
    {"wB97X", kF, nullptr, nullptr, kFunctionalsNote},
    {"wB97X-D", kF, nullptr, nullptr, kFunctionalsNote},
    {"TPSS", kF, nullptr, nullptr, kFunctionalsNote},
    {"SCAN", kF, nullptr, nullptr, kFunctionalsNote},
};

// Upper case without '-', '_' and blanks.
std::string name_key(const char* name) {
  // Brackets, digits and signs such as "+" stay in the key, so "CCSD(T)" and "CCSD[T]" remain
  // different names while "Full CI" and "full-ci" both become "FULLCI". The cast to unsigned char
  // is needed because std::toupper is undefined for negative values other than EOF, which a plain
  // char can hold. The name must not be null.
  std::string key;
  for (const char* c = name; *c != '\0'; ++c)
    if (*c != '-' && *c != '_' && *c != ' ') key += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return key;
}

// The line with its remarks in one pair of brackets.
std::string with_note(std::string line, std::string remark, const UsualName& row) {
  // The separator is added only when a remark already stands there. For PBE0 as a theory the
  // brackets hold "theory=ridft fits the integrals; PBE1 is PBE0, 25 % exact exchange".
  if (row.note != nullptr) remark += (remark.empty() ? "" : "; ") + std::string(row.note);
  // With neither remark nor note no brackets appear: "RI-HF" gives " for RI-HF write theory=rihf".
  if (!remark.empty()) line += " (" + remark + ")";
  return line + "\n";
}

// Prints the spelling of the table, not the one the user typed: "ccsdtq" is answered as "CCSDTQ".
// The note follows a semicolon here instead of standing in brackets.
std::string not_built(const UsualName& row) {
  std::string line = std::string(" ") + row.usual + " is not built in this program";
  if (row.note != nullptr) line += std::string("; ") + row.note;
  return line + "\n";
}

}  // namespace

// The count comes from the size of the array, so a new row needs no other change. The caller gets
// a pointer to the constant table itself and must not free it; count must not be null.
const UsualName* inp_usual_names(int* count) {
  *count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
  return kRows;
}

const UsualName* inp_find_usual_name(const char* name) {
  const std::string key = name_key(name);
  // A name made only of blanks, "-" and "_" has an empty key and counts as unknown.
  if (key.empty()) return nullptr;
  // The loop variable must be a reference, because the address returned has to point into the
  // table and not at a copy that ends with the loop. The first matching row wins, so a later row
  // with an equal key would never be found.
  for (const UsualName& row : kRows)
    if (name_key(row.usual) == key) return &row;
  return nullptr;
}

// A functional given as a theory is answered too: "blyp" yields " for BLYP write theory=dft with
// $dft functional=blyp $end".
std::string inp_usual_theory_hint(const char* theory) {
  const UsualName* row = inp_find_usual_name(theory);
  if (row == nullptr) return "";
  // Must come before the line is built, since appending a null pointer to a std::string is
  // undefined.
  if (row->theory == nullptr) return not_built(*row);
  std::string line = std::string(" for ") + row->usual + " write theory=" + row->theory, remark;
  if (row->functional != nullptr) {
    line += std::string(" with $dft functional=") + row->functional + " $end";
    // Only rows that name dft_n4 get this remark; those that name dft, such as PBE, do not. It
    // goes in front of the note of the row.
    if (std::strcmp(row->theory, "dft_n4") == 0) remark = "theory=ridft fits the integrals";
  }
  return with_note(line, remark, *row);
}

std::string inp_usual_functional_hint(const char* functional) {
  const UsualName* row = inp_find_usual_name(functional);
  // A method name given as functional=, such as "CCSD(T)", gets no line although the table has a
  // row for it.
  if (row == nullptr || row->kind != UsualNameKind::kFunctional) return "";
  // Tests the functional column, not the theory column, because only that one is printed below.
  // "LDA" passes and yields "functional=lsd" with its note in brackets; "HSE06" has no functional
  // and gets the "not built" line.
  if (row->functional == nullptr) return not_built(*row);
  return with_note(std::string(" for ") + row->usual + " write functional=" + row->functional, "", *row);
}

}  // namespace kelvane
