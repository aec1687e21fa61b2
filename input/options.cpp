// Method option groups of the job set-up.
#include "input/options.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

#include "xc/functional.h"
#include "xc/xc_vgga.h"
#include "grid/grid_record.h"
#include "grid/grid_rules.h"
#include "input/atoms.h"
#include "input/theory_class.h"
#include "input/usual_names.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Reads the option groups of a job on the master node, settles the defaults and writes the results
// as named records. The SCF reader goes first: it derives the electron counts from the molecule
// and the "Atoms" entries and stores records such as "Na", "Ncore" and "scf_data", which the MCSCF
// and CI readers load as their starting values. Variables are preset before a group is read, often
// with a negative value that marks them as not given, and the settle functions then replace the
// marks. Input that does not fit stops the job before the records that depend on it are written.
constexpr int32_t kNameBytes = 64;
// Used where 0 and small negative numbers could be real input, so that a variable left out can
// still be told apart.
constexpr int32_t kNotGiven = std::numeric_limits<int32_t>::min();
constexpr double kMaxIterations = 100000;  // iteration limits of the SCF, MCSCF and CI
constexpr double kMaxOrbitals = 100000;    // orbital counts of an active space
// Thresholds beyond which nothing converges to any meaning: the orbital
// gradient of the SCF and the accuracy of the integration grid.
constexpr double kMaxOrbitalGradient = 0.1;
constexpr double kMaxGridAccuracy = 0.1;

void write_int(const char* name, int32_t value) { rec_write(name, 0, &value, sizeof value); }
void write_pair(const char* name, int32_t first, int32_t second) {
  const int32_t v[2] = {first, second};
  rec_write(name, 0, v, sizeof v);
}
void write_double(const char* name, double value) { rec_write(name, 0, &value, sizeof value); }

int32_t read_int(const char* name) {
  int32_t value = 0;
  rec_read(name, 0, &value, sizeof value);
  return value;
}

// Ends the job when the group cannot be read, so the callers go on without a check of their own.
void read_group_or_stop(const char* group, std::initializer_list<InputVariable> vars) {
  if (inp_read_group(stdin, group, vars) != 0) run_fatal_stop();
}

// --------------------------------------------------------------- counts

// Electron and orbital counts of a set of atoms (the whole molecule, or its
// first fragment) from their "Atoms" entries.
struct ElectronCounts {
  // Here na is the larger spin count for a multiplicity above 1, and active counts minimal-basis
  // functions, not electrons.
  int32_t na, nb, core, active;
};

// Walks the first natom atoms, so a fragment can be counted only if its atoms lead the list. With
// 16 electrons and multiplicity 3, nb = (16 - 3 + 1) / 2 = 7 and na = 7 + 3 - 1 = 9.
ElectronCounts count_electrons(const Molecule* mol, const int32_t* atoms, int32_t natom,
                               int32_t charge, int32_t multiplicity) {
  ElectronCounts c{0, 0, 0, 0};
  int32_t electrons = 0;
  for (int32_t i = 0; i < natom; ++i) {
    const int32_t* entry = atoms + kAtomEntryWords * i;
    // Added before the test on z, because ghost atoms bring basis functions but neither electrons
    // nor core orbitals.
    c.active += entry[kAtomMinimalFunctions];
    const int32_t z = mol->atomic_number[i];
    if (z < 1) continue;
    c.core += entry[kAtomCoreFunctions];
    // Each core function replaced by an ECP takes two electrons away.
    electrons += z - 2 * entry[kAtomEcpFunctions];
  }
  electrons -= charge;
  c.nb = (electrons - multiplicity + 1) / 2;
  c.na = c.nb + multiplicity - 1;
  return c;
}

// --------------------------------------------------------------- rules

// Orbital-gradient thresholds.
void settle_convergence(double* c) {
  // Negative means not given. The second threshold follows the first: 1e-5 alone gives 1e-2, while
  // 1e-7 alone gives 1e-3, since the derived value is not allowed below that. A given second
  // threshold is raised to the first if it is smaller, so it is never the tighter of the two.
  if (c[0] < 0) {
    c[0] = 1e-6;
    c[1] = 1e-3;
  } else if (c[0] <= 1e-12) {
    // A given 0 ends here too and becomes 1e-12, so the SCF is never asked for an exactly
    // vanishing gradient.
    c[0] = 1e-12;
    c[1] = c[1] < 0 ? 1e-3 : std::max(c[1], 1e-12);
  } else {
    c[1] = c[1] < 0 ? std::max(1000 * c[0], 1e-3) : std::max(c[1], c[0]);
  }
}

// Cut-offs of the S, T and V integrals; f is the factor of the default
// second cut-off.
void settle_cutoffs(double* c, double f) {
  // Three cases: no first cut-off, only the first, or both. With only the first given, it is
  // raised to at least 1e-15 and the second is f times it: 1e-9 and f = 100 give 1e-7.
  if (c[0] < 0) {
    c[0] = 1e-10;
    if (c[1] < 0) c[1] = f * 1e-10;
  } else if (c[1] < 0) {
    // Zero is kept as it is, and the second cut-off then becomes 0 as well.
    if (c[0] > 0) c[0] = std::max(c[0], 1e-15);
    c[1] = f * c[0];
  } else {
    c[0] = std::max(c[0], 1e-10);
  }
}

// Here 0 counts as not given, unlike the integral cut-offs above. A missing second value copies
// the first, and print_settings then prints just one number.
void settle_vcut(double* v) {
  if (v[0] <= 0) v[0] = 9.5367431640625e-07;  // 2^-20
  if (v[1] <= 0) v[1] = v[0];
}

// Density regularisation thresholds still below 0.
void settle_zero(FunctionalDescriptor& d, int32_t dft_class) {
  // Selects the larger pair of defaults. Each threshold is settled on its own, so one may come
  // from the input and the other from here; a given 0 is not below 0 and stays.
  const bool becke_like = d.exchange_kind == 3 || d.exchange_kind == 6;
  if (d.zero[0] < 0) {
    if (dft_class == 2) d.zero[0] = 5.960464477539063e-08;  // 2^-24
    else d.zero[0] = becke_like ? 1.52587890625e-05 : 7.62939453125e-06;  // 2^-16, 2^-17
  }
  if (d.zero[1] < 0) {
    if (dft_class == 2) d.zero[1] = 0;
    else d.zero[1] = becke_like ? 0.0001220703125 : 6.103515625e-05;  // 2^-13, 2^-14
  }
}

// Later rules override earlier ones: first the fit and the theory, then the procedure named in the
// input, last a nonzero ttype. RIDFT starts with BFGS, procedure=NR turns it to NR, and a nonzero
// ttype makes it DIIS regardless. An unknown name matches nothing and leaves the default. The
// comparison is with capitals, so the caller converts the name first.
int32_t procedure_code(const char* procedure, const char* theory, int32_t fitxc, int32_t ttype) {
  int32_t code = fitxc != 0 ? kScfProcedureNr : kScfProcedureBfgs;
  if (std::strcmp(theory, "RIDFT") == 0 || std::strcmp(theory, "OSDFT") == 0)
    code = kScfProcedureBfgs;
  // The le-DFT SCF takes quasi-Newton steps only.
  if (std::strcmp(theory, "LEDFT") == 0 || std::strcmp(theory, "LE1DFT") == 0) code = kScfProcedureBfgs;
  if (std::strcmp(procedure, "NR") == 0) code = kScfProcedureNr;
  if (std::strcmp(procedure, "BFGS") == 0) code = kScfProcedureBfgs;
  if (std::strcmp(procedure, "DIIS") == 0) code = kScfProcedureDiis;
  if (ttype != 0) code = kScfProcedureDiis;
  return code;
}

// --------------------------------------------------------------- printing

struct SummaryValues {
  // Filled by position from a braced list in job_read_scf_groups, so a change in the order of the
  // fields must be made there too.
  int32_t natom, charge, multiplicity, na, nb, core;
  const char* theory;
  const char* functional;
  int32_t dft_class, nbasis, dual, nbasis1, nfit, four;
  double a137;
};

void print_summary(const SummaryValues& v) {
  std::printf(
      "\n +---------------------------------------\n | Number of atoms                  %5d\n | "
      "Charge of molecule               %5d\n | Spin multiplicity                %5d\n | Number "
      "of alpha electrons        %5d\n | Number of beta  electrons        %5d\n | Number of core  "
      "orbitals         %5d\n | Theoretical Method        %12s\n",
      v.natom, v.charge, v.multiplicity, v.na, v.nb, v.core, v.theory);
  if (v.dft_class != 0) std::printf(" | Approximation to E(xc)          %6s\n", v.functional);
  std::printf(" | Dimension of wavefunction basis  %5d\n", v.nbasis);
  if (v.dual != 0) std::printf(" | dimension of wavefunction basis  %5d\n", v.nbasis1);
  if (v.nfit > 0) std::printf(" | Dimension of   auxiliary  basis  %5d\n", v.nfit);
  const char* hamiltonian =
      v.four == 0 ? "non-relativistic" : (v.four == 1 ? "scalar-relativistic" : "Dirac-Coulomb");
  std::printf(" | Hamiltonian: %s\n", hamiltonian);
  if (v.four > 0) std::printf(" | Speed of Light = %14.10lf\n", v.a137);
  std::printf(" +---------------------------------------\n");
}

void print_settings(const ScfData& s, const FunctionalDescriptor& d, int32_t dft_class) {
  std::printf("\n scf: conv = %7.1e, %7.1e; iter=%d,%d; xmax = %7.5lf; %ds; n1=%d\n",
              s.convergence[0], s.convergence[1], s.iterations[0], s.iterations[1], s.xmax,
              s.d1small, s.n1);
  std::printf(" cut-off for S,T,V integrals: %7.1e (%7.1e)\n", s.cutoff[0], s.cutoff[1]);
  if (s.nfit > 0 && s.invert != 0) {
    std::printf(" inv=%d: v = %7.1e", s.invert, s.vcut[0]);
    if (s.vcut[1] != s.vcut[0]) std::printf(", %7.1e\n", s.vcut[1]);
    else std::printf("\n");
  }
  if (dft_class != 0) std::printf(" d0 = %7.1e, %7.1e\n", d.zero[0], d.zero[1]);
}

// Sizes (in doubles) of the SCF records that the SCF codes fill.
void declare_scf_records(const char* theory, int32_t four, int64_t nbasis, int64_t nfit) {
  // Symmetric matrices are kept as one triangle including the diagonal: 10 basis functions give 55
  // doubles.
  const int64_t triangle = nbasis * (nbasis + 1) / 2;
  // Hamiltonian levels from 2 up need two or four triangles where the others need one. This factor
  // multiplies with the number of sets: TDDFT with 10 basis functions at level 0 gives "Da" 1 * 55
  // * 3 = 165 doubles.
  const int64_t k = four >= 2 ? 2 : 1;
  const int64_t sets =
      std::strcmp(theory, "TDDFT") == 0 ? 3 : (std::strcmp(theory, "OSDFT") == 0 ? 2 : 1);
  auto declare = [](const char* name, int64_t doubles) {
    rec_allocate(name, doubles * static_cast<int64_t>(sizeof(double)));
  };
  declare("Da", k * triangle * sets);
  declare("Db", k * triangle * sets);
  declare("D", (four >= 2 ? 4 : 1) * triangle);
  declare("W", k * triangle);
  declare("S", k * triangle);
  declare("H0", (four >= 2 ? 4 : 1) * triangle);
  declare("Fa", k * triangle * sets);
  declare("Fb", k * triangle * sets);
  // Without an auxiliary basis none of the fitted records below is declared.
  if (nfit <= 0) return;
  for (const char* name : {"da", "db", "d", "v"}) declare(name, sets * nfit);
  declare("fa", (sets + 1) * nfit);
  declare("fb", (sets + 1) * nfit);
  declare("s", 4 * nfit);
  declare("p", nfit);
  declare("ua", 1);
  declare("ub", 1);
}

// --------------------------------------------------------------- grid

constexpr int32_t kGridElements = 106;       // atomic numbers 0 .. 105
constexpr int32_t kGridLargestSphere = 5810;  // points of the largest Lebedev rule
// Closes the segment tables. It is larger than any atomic number, so the scan in
// job_fill_defaults_by_segment stops in the last real segment.
constexpr int32_t kEnd = std::numeric_limits<int32_t>::max();

// Default radial shells by rows of the periodic table: (first atomic
// number, shells) pairs, ended by kEnd.
constexpr int32_t kRadialTableA[] = {0, 0, 1, 30, 3, 40, 11, 60, 19, 80,
                                     37, 110, 55, 150, 87, 200, kEnd, 0};
constexpr int32_t kRadialTableB[] = {0, 0, 1, 56, 3, 64, 11, 72, 19, 112,
                                     37, 144, 55, 192, 87, 224, kEnd, 0};

bool is_alkali_or_alkaline_earth(int32_t z) {
  for (int32_t m : {3, 4, 11, 12, 19, 20, 37, 38, 55, 56, 87, 88})
    if (z == m) return true;
  return false;
}

// Fills the second accuracy from the first and the cut-offs from the accuracies. The default 1e-8
// gives 100 * 1e-8 = 1e-6, raised to 1e-5, and then cut-offs of 1e-10 and 1e-7.
void settle_grid_accuracy(double* a, double* c) {
  if (a[0] > 1e-12) {
    if (a[1] < 0) a[1] = std::min(std::max(100 * a[0], 1e-5), 1e-3);
  } else {
    a[0] = 1e-12;
    if (a[1] < 0) a[1] = 1e-5;
  }
  // Has to follow the accuracies, which are final only now. The lower bounds apply to given
  // cut-offs, not to derived ones: an accuracy of 1e-12 gives 1e-14.
  c[0] = c[0] < 0 ? 0.01 * a[0] : std::max(c[0], 1e-15);
  c[1] = c[1] < 0 ? 0.01 * a[1] : std::max(c[1], 1e-7);
}

}  // namespace

// ================================================================ scf

void job_read_scf_groups() {
  // Other nodes leave at once; all reading, checking and writing of records below is the master's
  // work.
  if (!run_state.master) return;

  // 1. Counts of the molecule and of its first fragment.
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t natom = mol->natom;
  auto* atoms = mem_take<int32_t>(static_cast<int64_t>(kAtomEntryWords) * std::max(natom, 1));
  rec_read("Atoms", 0, atoms, static_cast<int64_t>(sizeof(int32_t)) * kAtomEntryWords * natom);
  const int32_t charge = mol->frag_charge[0], multiplicity = mol->frag_mult[0];
  const ElectronCounts whole = count_electrons(mol, atoms, natom, charge, multiplicity);
  // Entry 0 of the fragment arrays describes the whole molecule and entry 1 the first fragment.
  // Without fragments the second set of counts repeats the first, so the paired records below are
  // always complete.
  const bool fragments = mol->nfrag >= 1;
  const ElectronCounts first =
      fragments ? count_electrons(mol, atoms, std::min(mol->first_fragment_atoms, natom),
                                  mol->frag_charge[1], mol->frag_mult[1])
                : whole;
  mem_release(atoms);

  // 2. Job records and the default occupations.
  char theory[kNameBytes] = {};
  rec_read("theory", 0, theory, kNameBytes);
  // The record may fill the whole buffer, and the comparisons below need a terminated string.
  theory[kNameBytes - 1] = '\0';
  const int32_t four = read_int("four");
  const int32_t dual = read_int("dual");
  const int32_t nbasis = read_int("Nbasis");
  const int32_t nbasis1 = dual != 0 ? read_int("Nbasis1") : 0;
  const int32_t fit = read_int("fit");
  const int32_t nfit = read_int("Nfit");
  const int32_t dft_class = job_theory_in_class(theory, "DFT");
  double* occupation = mem_take<double>(std::max(nbasis, 1));
  {
    // The counts may exceed the basis: the table has Nbasis entries.
    const int32_t doubly = std::clamp(std::min(whole.na, whole.nb), 0, nbasis);
    const int32_t singly = std::clamp(std::max(whole.na, whole.nb), 0, nbasis);
    for (int32_t i = 0; i < nbasis; ++i) occupation[i] = i < doubly ? 2.0 : (i < singly ? 1.0 : 0.0);
  }

  // 3. Group "scf".
  ScfData s{};
  // -1 leaves the choice to the shell type, which is decided after the read.
  int32_t restricted = -1;
  int32_t core[2] = {whole.core, first.core};
  s.wv = 16.0;
  s.fraction = 0;
  s.temperature = 0;
  int32_t ttype = 0;
  s.convergence[0] = s.convergence[1] = -1;
  s.eemin = 1e-6;
  // Starts from the record "fit" and may be changed by the input. Theories outside the DFT class
  // have it reset to 0 later.
  int32_t fitxc = fit;
  char procedure[kNameBytes] = {};
  s.iterations[0] = s.iterations[1] = -1;
  int32_t n1 = 4;
  s.xmax = dft_class != 0 ? 0.25 : 0.125;
  s.diagm = 2;
  int32_t d1small = 0;
  // Each variable already holds its default or its mark for not given. The occupation table comes
  // from the electron counts, so an input list replaces those values.
  read_group_or_stop("scf", {{"restrict", 1, 1, &restricted},
                             {"core", 1, 2, core, 0, kInputIntegerLimit},
                             {"occupation", 2, nbasis, occupation, 0, 2},
                             {"wv", 2, 1, &s.wv},
                             {"fraction", 2, 1, &s.fraction},
                             {"temperature", 2, 1, &s.temperature, 0, kInputUnbounded},
                             {"ttype", 1, 1, &ttype},
                             {"mab", 1, 2, s.mab},
                             {"convergence", 2, 2, s.convergence, 0, kMaxOrbitalGradient},
                             {"eemin", 2, 1, &s.eemin},
                             {"fitxc", 1, 1, &fitxc},
                             {"procedure", 0, kNameBytes, procedure},
                             {"iterations", 1, 2, s.iterations, 1, kMaxIterations},
                             {"n1", 1, 1, &n1, 0, 1000},
                             {"xmax", 2, 1, &s.xmax},
                             {"diagm", 1, 1, &s.diagm},
                             {"d1small", 1, 1, &d1small}});

  // The orbitals must hold the electrons, and the core orbitals (doubly
  // occupied, frozen in correlated methods) must be among the occupied ones.
  if (std::max(whole.na, whole.nb) > nbasis) {
    std::printf("\n %d electrons of one spin need more orbitals than the %d basis functions give\n",
                std::max(whole.na, whole.nb), nbasis);
    run_fatal_stop();
  }
  // Tested after the read, because core= may have replaced the counted core orbitals. The second
  // value is held against the electrons of the first fragment.
  if (core[0] > std::min(whole.na, whole.nb) || core[1] > std::min(first.na, first.nb)) {
    std::printf("\n scf: core=%d,%d: more core orbitals than doubly occupied ones (%d, %d)\n", core[0],
                core[1], std::min(whole.na, whole.nb), std::min(first.na, first.nb));
    run_fatal_stop();
  }

  // 4, 5. Thresholds, d1small, restriction.
  settle_convergence(s.convergence);
  // Only the input value 7 switches this on; any other number gives 0.
  s.d1small = d1small == 7 ? 1 : 0;
  // An open shell is unrestricted by default. A nonzero ttype forces a restricted treatment even
  // over restrict=0, so its line must stay second, and closed is taken from the final value.
  if (restricted == -1) restricted = whole.na == whole.nb ? 1 : 0;
  if (ttype != 0) restricted = 1;
  const int32_t closed = restricted != 0 && whole.na == whole.nb ? 1 : 0;

  // 6. Group "integral".
  s.cutoff[0] = s.cutoff[1] = -1;
  s.vcut[0] = s.vcut[1] = 0;
  s.invert = 2;
  // Left open here and settled after the summary, where the default depends on the theory.
  int32_t direct = kNotGiven, storage = 1, routine = 1;
  // Cut-offs above 0.01 would drop integrals that matter (and all of them
  // from about 1: the energy is then no number).
  read_group_or_stop("integral", {{"cutij", 2, 2, s.cutoff, -kInputUnbounded, 0.01},
                                  {"vcut", 2, 2, s.vcut},
                                  {"invert", 1, 1, &s.invert},
                                  {"direct", 1, 1, &direct},
                                  {"storage", 1, 1, &storage},
                                  {"routine", 1, 1, &routine}});
  // With no cut-offs given, the second becomes 1e-6 for the DFT class and 1e-8 otherwise.
  settle_cutoffs(s.cutoff, dft_class != 0 ? 10000.0 : 100.0);
  settle_vcut(s.vcut);

  // 7. Group "dft" into the functional descriptor.
  FunctionalDescriptor functional;
  // The descriptor is later written as raw bytes, so it is cleared as a whole, including fields
  // that no input sets.
  std::memset(&functional, 0, sizeof functional);
  // The mark that settle_zero looks for; 0 would not do, since it is a valid threshold.
  functional.zero[0] = functional.zero[1] = -1.0;
  functional.density_floor = kFunctionalDensityFloor;
  char name[kNameBytes] = {};
  read_group_or_stop("dft", {{"functional", 0, kNameBytes, name},
                             {"p", 2, 32, functional.p},
                             {"n", 1, 5, functional.n},
                             {"zero", 2, 2, functional.zero}});
  // Precedes the default names and the parser, so the input may use small letters.
  inp_to_upper(name);
  if (std::strcmp(theory, "RIDFT") == 0) {
    if (name[0] == '\0') std::strcpy(name, "PBE1");
  } else if (dft_class != 0) {
    if (name[0] == '\0') std::strcpy(name, "PBE");
  } else {
    if (name[0] == '\0') std::strcpy(name, "HF");
    // Without a density functional there is no exchange-correlation fit. This comes before
    // procedure_code, whose starting choice then falls to BFGS instead of NR.
    fitxc = 0;
  }

  // 8. The functional; theory "DFT" takes no exact exchange.
  if (xc_parse_functional(&functional, name) == -1) {
    std::printf("\n unknown '%s'\n", name);
    std::fputs(inp_usual_functional_hint(name).c_str(), stdout);
    run_fatal_stop();
  }
  const std::string value_problem = xc_functional_value_problem(&functional, name);
  if (!value_problem.empty()) {
    std::printf("\n %s\n", value_problem.c_str());
    run_fatal_stop();
  }
  // Written as a negated equality, so a value that is not a number is refused along with nonzero
  // ones.
  if (std::strcmp(theory, "DFT") == 0 && !(functional.exact_exchange == 0)) {
    std::printf("\n theory DFT takes no exact exchange, but functional %s has some: run hybrid functionals with"
                " theory RIDFT or DFT_N4\n", name);
    run_fatal_stop();
  }
  xc_vgga_check_settings(&functional);

  // 9, 10. Regularisation, procedure, iteration limits.
  settle_zero(functional, dft_class);
  // procedure_code compares with names in capitals.
  inp_to_upper(procedure);
  s.procedure = procedure_code(procedure, theory, fitxc, ttype);
  // Depends on the procedure and so follows it. The two limits are settled separately: one given
  // value leaves the second at 16.
  if (s.iterations[0] < 0) s.iterations[0] = s.procedure == kScfProcedureNr ? 32 : 64;
  if (s.iterations[1] < 0) s.iterations[1] = 16;
  // The input is raised to at least 2 and tripled: the default 4 gives 12, and the smallest result
  // is 6.
  s.n1 = 3 * std::max(n1, 2);

  // 11. The summary.
  double a137 = 0;
  rec_read("a137", 0, &a137, sizeof a137);
  s.fixed_factor = 0.25;
  s.natom = natom;
  s.na = whole.na;
  s.nb = whole.nb;
  s.ncore = core[0];
  s.nbasis = nbasis;
  s.nfit = nfit;
  s.restricted = restricted;
  s.ttype = ttype;
  print_summary({natom, charge, multiplicity, whole.na, whole.nb, core[0], theory, name, dft_class,
                 nbasis, dual, nbasis1, nfit, four, a137});
  print_settings(s, functional, dft_class);
  // The tests below can still stop the job; flushing first gets the summary out before that.
  std::fflush(stdout);
  // Only the theory named exactly "DFT" computes integrals directly by default. The theories
  // refused below for direct integrals get 0 here, so they fail only when the input asks for it.
  if (direct == kNotGiven) direct = std::strcmp(theory, "DFT") == 0 ? 1 : 0;
  // SCF stages that exist only with stored integrals (and, for HF2, a
  // restricted or closed-shell wave function) are refused here with a reason.
  const bool casscf_family =
      job_name_is_one_of(theory, {"CASSCF", "GSCI", "GCI_DISK", "CCI1", "CCI2", "GCI1", "GCI2", "GCI"});
  const bool hf2 = std::strcmp(theory, "HF2") == 0;
  if ((casscf_family || hf2) && direct != 0) {
    std::printf("\n theory %s needs stored integrals: remove direct=%d from group '$integral'\n", theory, direct);
    run_fatal_stop();
  }
  if (hf2 && whole.na != whole.nb && restricted == 0) {
    std::printf("\n theory HF2 needs a restricted wave function for an open shell (restrict=1 in group '$scf')\n");
    run_fatal_stop();
  }

  // 12. Records.
  write_pair("Na", whole.na, first.na);
  write_pair("Nb", whole.nb, first.nb);
  write_pair("Ncore", core[0], core[1]);
  write_pair("Nactive", whole.active, first.active);
  write_int("No", 0);
  rec_write("functional", 0, &functional, sizeof functional);
  write_int("restrict", restricted);
  write_int("closed", closed);
  write_int("direct", direct);
  write_int("v_typ", storage);
  write_int("v_alg", routine);
  write_int("fitxc", fitxc);
  rec_write("scf_data", 0, &s, sizeof s);
  rec_write("scf_Gmax", 0, s.convergence, sizeof s.convergence);
  // From here to the occupations the records get their starting values: no iteration done and all
  // energies zero, so nothing from an earlier job in the same store is taken for a result.
  write_int("scf_iter", 0);
  write_pair("scf_diag", s.diagm, s.diagm);
  for (const char* part : {"Enn", "ET", "Ev", "EJ", "Ex", "Ec"}) write_double(part, 0.0);
  const double zeros[2] = {0.0, 0.0};
  rec_write("E6", 0, zeros, sizeof zeros);
  write_double("ESCF", 0.0);
  write_double("Q1", 0.0);
  write_pair("NevalF", 0, 0);
  write_int("ID1", 0);
  write_int("ND1", 0);
  write_int("useD1", 0);
  // The table counts both spins, 0 to 2 per orbital, while the records hold one spin each. Both
  // get the same halves, so a singly occupied orbital enters as 0.5 in each of them.
  for (int32_t i = 0; i < nbasis; ++i) occupation[i] *= 0.5;
  rec_write("oa", 0, occupation, static_cast<int64_t>(sizeof(double)) * nbasis);
  rec_write("ob", 0, occupation, static_cast<int64_t>(sizeof(double)) * nbasis);
  // Follows the checks on the orbital counts, so no matrices are laid out for a job that is
  // refused.
  declare_scf_records(theory, four, nbasis, nfit);
  const int32_t grid = job_theory_in_class(theory, "GRID") != 0 ? 1 : 0;
  write_int("grid", grid);
  write_int("grid_adapt", grid);
  write_int("grid_new", grid);
  mem_release(occupation);
  write_int("ns_i", -1);
  write_int("ns_n", natom);
  write_double("ns_d", 0.0);
  // "ns_v" is what NSS_NUM differentiates; no method need write it, so it
  // starts as zeros rather than whatever the store held
  double* ns_v = mem_take<double>(std::max(natom, 1));
  std::fill(ns_v, ns_v + natom, 0.0);
  rec_write("ns_v", 0, ns_v, static_cast<int64_t>(sizeof(double)) * natom);
  mem_release(ns_v);
  mem_release(mol);
}

// ================================================================ grid

void job_fill_defaults_by_segment(int32_t* values, const int32_t* segments, int32_t offset,
                                  int32_t count) {
  // The segment index only moves forward, as i rises with it; the table must therefore start at 0,
  // be sorted and end with kEnd. For i = 8 in kRadialTableB the scan stops at the pair (3, 64),
  // because the next one starts at 11. With an offset of 10 the value becomes 74.
  int32_t segment = 0;
  for (int32_t i = 0; i < count; ++i) {
    while (segments[2 * (segment + 1)] <= i) ++segment;
    // Entries given in the input are not negative and stay as they are, without the offset.
    if (values[i] < 0) values[i] = offset + segments[2 * segment + 1];
  }
}

void job_print_radial_counts(const int32_t* counts, const int32_t* atomic_numbers, int32_t natom,
                             int32_t table_length) {
  std::printf(" atom    nr\n");
  // The list shows each element once, but the total counts each atom. Water with 64 shells for
  // oxygen and 56 for hydrogen gives 64 + 2 * 56 = 176. Ghost atoms count like their element.
  int32_t total = 0;
  for (int32_t z = 0; z < table_length; ++z) {
    bool present = false;
    for (int32_t i = 0; i < natom && !present; ++i)
      present = std::abs(atomic_numbers[i]) == z;
    if (present) std::printf("  %3d %5d\n", z, counts[z]);
  }
  for (int32_t i = 0; i < natom; ++i) {
    const int32_t z = std::abs(atomic_numbers[i]);
    // Numbers beyond the table are left out of the total, which keeps the access inside counts.
    if (z < table_length) total += counts[z];
  }
  std::printf("  mol %5d\n", total);
}

void job_read_grid_group(const char* /*theory*/) {
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t natom = mol->natom;

  // Slot z holds the shells of atomic number z; the input starts at z = 1.
  int32_t radial[kGridElements];
  // Marks all elements as not given, so that the defaults can be told from input values.
  std::fill(radial, radial + kGridElements, -1);
  int32_t nadd = 0, use43 = 1;
  char type[16] = {};
  // The second accuracy and both cut-offs are marked as not given and follow from the first
  // accuracy.
  double accuracy[2] = {1e-8, -1}, cutoff[2] = {-1, -1};
  read_group_or_stop("grid", {{"nradial", 1, kGridElements - 1, radial + 1},
                              {"nadd", 1, 1, &nadd},
                              {"type", 0, sizeof type, type},
                              {"accuracy", 2, 2, accuracy, 0, kMaxGridAccuracy},
                              {"cutoff", 2, 2, cutoff},
                              {"use43", 1, 1, &use43}});
  inp_to_upper(type);
  int32_t partition;
  const int32_t* table;
  if (std::strcmp(type, "OLD") == 0) {
    partition = 0;
    table = kRadialTableA;
  } else if (std::strcmp(type, "B4") == 0) {
    partition = 4;
    table = kRadialTableA;
  } else if (type[0] == '\0' || std::strcmp(type, "NEW") == 0) {
    // A negative partition makes grid_point_weights_fitted skip the basis values at the points,
    // which it computes for the types 0 and 4.
    partition = -1;
    table = kRadialTableB;
  } else {
    std::printf("typ=%s\n", type);
    std::printf(" type= in group '$grid' takes NEW (the default), OLD or B4\n");
    run_fatal_stop();
  }
  // Has to come before the shells are summed, since elements without input still hold -1.
  job_fill_defaults_by_segment(radial, table, nadd, kGridElements);
  settle_grid_accuracy(accuracy, cutoff);

  // Shells per atom from the element table (ghosts take their element's);
  // the point bounds must stay within the int32 totals of the record.
  int64_t shells = 0;
  for (int32_t i = 0; i < natom; ++i) {
    const int32_t z = mol->atomic_number[i];
    if (z >= kGridElements || z <= -kGridElements) {
      std::printf("\n grid: atomic number %d of atom %d is outside the element table (0 to %d)\n",
                  z, i + 1, kGridElements - 1);
      run_fatal_stop();
    }
    // A count can be negative because nadd= may be: hydrogen with 56 shells and nadd=-60 gets -4.
    // Only elements that occur in the molecule are tested.
    if (radial[std::abs(z)] < 0) {
      std::printf("\n grid: atom %d (atomic number %d) gets %d radial shells: give nradial= or nadd= in group "
                  "'$grid' so that no count is negative\n", i + 1, z, radial[std::abs(z)]);
      run_fatal_stop();
    }
    shells += radial[std::abs(z)];
  }
  // The product is formed in 64 bits, before the cast and the int32 products below. At 5810 points
  // a shell the limit is 369618 shells.
  if (shells * kGridLargestSphere > std::numeric_limits<int32_t>::max()) {
    std::printf("\n grid: %lld radial shells are too many for one grid\n",
                static_cast<long long>(shells));
    run_fatal_stop();
  }

  Grid* grid = grid_allocate(natom, static_cast<int32_t>(shells));
  grid->accuracy[0] = accuracy[0];
  grid->accuracy[1] = accuracy[1];
  grid->cutoff[0] = cutoff[0];
  grid->cutoff[1] = cutoff[1];
  grid->partition = partition;
  grid->use43 = use43;
  for (int32_t i = 0; i < natom; ++i) {
    const int32_t z = std::abs(mol->atomic_number[i]);
    grid->shell_count[i] = radial[z];
    // The larger scale applies only to type OLD, whose partition is 0.
    grid->radial_scale[i] = partition == 0 && is_alkali_or_alkaline_earth(z) ? 7.0 : 5.0;
    // An upper bound that takes each shell with the largest sphere, not the number of points in
    // use: 64 shells give 64 * 5810 = 371840. The weight records declared below get their size
    // from the sums of these bounds.
    grid->atom_points[2 * i] = grid->atom_points[2 * i + 1] = kGridLargestSphere * radial[z];
    grid->npoints[0] += grid->atom_points[2 * i];
    grid->npoints[1] += grid->atom_points[2 * i + 1];
  }
  // All shells start with the same two spheres, 1202 points in the first grid and 302 in the
  // second.
  for (int32_t s = 0; s < grid->nshells; ++s) {
    grid->codes[2 * s] = 1202;
    grid->codes[2 * s + 1] = 302;
  }
  grid_set_atom_codes(grid);

  std::printf("\n grid: accuracy=%7.1e,%7.1e, cut=%7.1e,%7.1e, t=%d\n", accuracy[0], accuracy[1],
              cutoff[0], cutoff[1], partition);
  job_print_radial_counts(radial, mol->atomic_number, natom, kGridElements);
  std::fflush(stdout);

  rec_write("Ngrid", 0, grid->npoints, sizeof grid->npoints);
  write_int("grid_fine", 1);
  grid_write("Grid", grid);
  rec_allocate("grid_W", static_cast<int64_t>(sizeof(double)) * grid->npoints[0]);
  rec_allocate("grid_W1", static_cast<int64_t>(sizeof(double)) * grid->npoints[1]);
  mem_release(grid);
  mem_release(mol);
}

// ================================================================ mcscf

void job_read_mcscf_group() {
  if (!run_state.master) return;
  // These counts come from records that job_read_scf_groups writes, so that reader must have run.
  // For the paired records this takes the first value, the whole molecule.
  const int32_t na = read_int("Na");
  const int32_t nb = read_int("Nb");
  const int32_t nbasis = read_int("Nbasis");
  int32_t core = read_int("Ncore");
  int32_t occupied = -1, virtuals = -1, excitation = -1, program = 0, iterations = 32;
  int32_t diagonalize = -1;  // not given: the CAS-SCF chooses its CI solver by size
  double convergence[2] = {1e-6, 1e-6};
  read_group_or_stop("mcscf", {{"core", 1, 1, &core, 0, kMaxOrbitals},
                               {"occupied", 1, 1, &occupied, -1, kMaxOrbitals},
                               {"virtual", 1, 1, &virtuals, -1, kMaxOrbitals},
                               {"excitation", 1, 1, &excitation, -1, kMaxOrbitals},
                               {"program", 1, 1, &program},
                               {"convergence", 2, 2, convergence, 0, 1},
                               {"iterations", 1, 1, &iterations, 1, kMaxIterations},
                               {"diagonalize", 1, 1, &diagonalize}});
  // By default the active space has the singly occupied orbitals and one doubly occupied orbital
  // below them. Raising o to at least na - nb keeps all unpaired electrons inside it.
  int32_t o = occupied == -1 ? na - nb + 1 : occupied;
  o = std::max(o, na - nb);
  const int32_t v = virtuals == -1 ? 1 : virtuals;
  const int32_t active_alpha = o;
  // For na = 9, nb = 7, core = 2 and the defaults, o = 3 and v = 1, so 4 orbitals are inactive, 7
  // - 6 = 1 beta electron is active and there are 4 active orbitals.
  const int32_t inactive = na - o - core;
  const int32_t active_beta = nb - (na - o);
  const int32_t active = o + v;
  // The active space must lie within the electrons and orbitals.
  if (inactive < 0 || active_beta < 0 || active_beta > active || core + inactive + active > nbasis) {
    std::printf("\n mcscf: core=%d, %d occupied and %d virtual active orbitals do not fit %d alpha and %d"
                " beta electrons in %d orbitals\n", core, o, v, na, nb, nbasis);
    run_fatal_stop();
  }
  // The most electrons that can be excited at all: alpha electrons are limited by the virtuals,
  // beta electrons by their number or by the empty places. In the example above this is min(3, 1)
  // + min(3, 1) = 2.
  const int32_t full = std::min(o, v) + std::min(active - active_beta, active_beta);
  // Asking for any other level than the full one sets program to 1, whatever the input gave for
  // it.
  if (excitation == -1) excitation = full;
  else if (excitation != full) program = 1;

  std::printf(
      "\n MCSCF parameters:\n Nc = %2d, Nd = %3d, Na = %2d, Nb = %2d, No = %2d\n excitation "
      "level = %2d\n",
      core, inactive, active_alpha, active_beta, active, excitation);
  write_int("MCSCF.Nc", core);
  write_int("MCSCF.Nd", inactive);
  write_int("MCSCF.Na", active_alpha);
  write_int("MCSCF.Nb", active_beta);
  write_int("MCSCF.No", active);
  write_int("MCSCF.NCI", excitation);
  write_int("MCSCF.prog", program);
  rec_write("MCSCF.conv", 0, convergence, sizeof convergence);
  write_int("MCSCF.Niter", iterations);
  write_int("MCSCF.diag", diagonalize);
  // Replaces the value the SCF reader stored, so later steps find a restricted wave function.
  write_int("restrict", 1);
}

// ================================================================ espmap

namespace {

// True when n is the point count of one of the Lebedev rules.
bool isodensity_count_is_valid(int32_t n) {
  // Compares with the table of rule sizes; the numbers in the message of the caller are a separate
  // list and must be kept in step with it.
  for (int32_t k = 0; k < kLebedevSizeCount; ++k)
    if (kLebedevRuleSizes[k] == n) return true;
  return false;
}

}  // namespace

void job_read_espmap_group() {
  if (!run_state.master) return;
  // The defaults ask for no points: n = 0 passes both tests below and gives records of size zero.
  double d[2] = {0.0001, 0};
  int32_t n = 0;
  read_group_or_stop("espmap", {{"d", 2, 2, d}, {"n", 1, 1, &n, -kInputUnbounded, 10000000}});
  // The point count sizes three records.
  if (n < 0) {
    std::printf("\n espmap: n=%d, the number of points cannot be negative\n", n);
    run_fatal_stop();
  }
  // The surface points lie along the directions of one Lebedev sphere.
  if (n != 0 && !isodensity_count_is_valid(n)) {
    std::printf("\n espmap: n=%d is not the point count of a Lebedev sphere (6, 14, 26, 38, 50, 74, 86, 110, "
                "146, 170, 194, 230, 266, 302, 350, 434, 590, 770, 974, 1202, 1454, 1730, 2030, 2354, 2702, 3074, "
                "3470, 3890, 4334, 4802, 5294 or 5810)\n",
                n);
    run_fatal_stop();
  }
  rec_write("esp_d", 0, d, sizeof d);
  // The count is stored with its sign reversed, 302 as -302, while the record sizes below use the
  // positive number.
  write_int("esp_n", -n);
  rec_allocate("esp_rwg", 7 * static_cast<int64_t>(sizeof(double)) * n);
  rec_allocate("esp_v", 4 * static_cast<int64_t>(sizeof(double)) * n);
  // The charges start at zero; the buffer has at least one element even when n is 0, and then
  // nothing of it is written.
  double* q = mem_take<double>(std::max(n, 1));
  std::fill(q, q + n, 0.0);
  rec_write("esp_q", 0, q, static_cast<int64_t>(sizeof(double)) * n);
  mem_release(q);
}

// ================================================================ ci

void job_read_ci_group() {
  if (!run_state.master) return;
  ScfData s;
  // Needs the record that job_read_scf_groups writes. Its first iteration limit, already settled
  // there, becomes the default for the CI.
  rec_read("scf_data", 0, &s, sizeof s);
  // The depths start unset, so that a given "ndiis" is known: record
  // "ci_ndiis_set" says so (the reference arithmetic takes DIIS in the
  // Jacobi solvers only then).
  constexpr int32_t kUnset = std::numeric_limits<int32_t>::min();
  int32_t ndiis[2] = {kUnset, kUnset};
  int32_t iterations = s.iterations[0];
  int32_t v4 = 0;
  double ecut = 1e-8;
  read_group_or_stop("ci", {{"ndiis", 1, 2, ndiis},
                            {"iterations", 1, 1, &iterations, 1, kMaxIterations},
                            {"v4", 1, 1, &v4},
                            {"ecut", 2, 1, &ecut}});
  // Has to be taken before the next lines overwrite the mark.
  const bool given = ndiis[0] != kUnset;
  // The two depths are settled separately, so a single given value leaves the second at 8.
  if (ndiis[0] == kUnset) ndiis[0] = 5;
  if (ndiis[1] == kUnset) ndiis[1] = 8;
  // The amplitude iterations keep at most 8 amplitude sets for DIIS.
  if (ndiis[0] < 1 || ndiis[0] > 8) {
    std::printf("\n ci: ndiis=%d: the DIIS depth must lie between 1 and 8\n", ndiis[0]);
    run_fatal_stop();
  }
  write_int("ci_Niter", iterations);
  rec_write("ci_ndiis", 0, ndiis, sizeof ndiis);
  // Written only when the input gave a depth; otherwise this reader leaves the record untouched
  // instead of storing a 0.
  if (given) write_int("ci_ndiis_set", 1);
  write_int("ci_v4", v4);
  write_double("ci_ecut", ecut);
}

}  // namespace kelvane
