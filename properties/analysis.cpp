// The post-SCF report and the walk over the PRINT keywords.
#include "properties/analysis.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "grid/grid_summary.h"
#include "input/options.h"
#include "molecule/basis.h"
#include "molecule/basis_record.h"
#include "molecule/grid_input.h"
#include "molecule/mbf/construction.h"
#include "molecule/molden.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "properties/atomic_fragments.h"
#include "properties/atomic_partitions.h"
#include "properties/fitted_fragments.h"
#include "properties/grid_factorisation.h"
#include "properties/bond_orders.h"
#include "properties/cube_cells.h"
#include "properties/density_fit.h"
#include "properties/density_topology.h"
#include "properties/dispersion_6d.h"
#include "properties/esp.h"
#include "properties/excitations.h"
#include "properties/fit_report.h"
#include "properties/hf_error.h"
#include "properties/isodensity.h"
#include "properties/matrix_groups.h"
#include "properties/minimal_orbitals.h"
#include "properties/nuclear_density.h"
#include "scf/orbital_populations.h"
#include "properties/polarizable_gas.h"
#include "properties/xc_expansion.h"
#include "runtime/runtime.h"
#include "scf/guess_builders.h"
#include "scf/localize.h"
#include "scf/occupations.h"
#include "scf/post_scf.h"
#include "scf/restart.h"

namespace kelvane {

namespace {

// Multiplies a dipole length in atomic units to give debye; a norm of 0.5 au prints as 1.270883 D.
constexpr double kDebyePerAu = 2.541766;

// What every node knows while the keywords are walked.
struct AnalysisRun {
  const char* theory;
  const char* options;
  ScfData d;
  // `four` is tested as 0 (plain run) or as 2 and above (four-component). A positive `no` makes
  // run_mbf take its orbital counts and occupations from the fractional set. `fit` of 1 or more
  // means the run left a fitted density.
  int32_t four, no, fit;
  int32_t N;
  // Not the same thing: restricted means both spins share one set of orbitals, closed also needs
  // na == nb. With restricted orbitals, na = 5 and nb = 4, cb() gives "Ca" but db() still gives
  // "Db".
  bool restricted, closed;
  // The beta orbitals, energies and density of the run.
  const char* cb() const { return restricted ? "Ca" : "Cb"; }
  const char* eb() const { return restricted ? "ea" : "eb"; }
  // Tests closed rather than restricted, because a restricted run with unequal occupations has
  // shared orbitals but two different densities.
  const char* db() const { return closed ? "Da" : "Db"; }
  // The option lookup has three outcomes that matter here: 1 for switched on, -1 for switched off,
  // and 0 when the keyword was not given. Just the first counts as on; run_energies and
  // keyword_switched_on look at the other two.
  bool on(const char* key) const { return out_find_print_option(options, key) == 1; }
  // Orbitals of a real and an imaginary block: a four-component level,
  // except for the fitted Kohn-Sham SCF of RIDFT, whose orbitals are real
  // (one N x N set) at every level.
  bool complex_orbitals() const { return four >= 2 && std::strcmp(theory, "RIDFT") != 0; }
};

double read_double(const char* name) {
  double value = 0.0;
  rec_read(name, 0, &value, 8);
  return value;
}

// Steps 1 to 5 of the report, on the master.
void print_report(const AnalysisRun& run) {
  double e6[2], dipole[3];
  std::printf("\n  E  = %18.10lf\n  T  = %16.8lf  V  = %16.8lf  J  = %16.8lf\n  Ex = %16.8lf  Ec = %16.8lf\n",
              read_double("Energy"), read_double("ET"), read_double("Ev"), read_double("EJ"), read_double("Ex"),
              read_double("Ec"));
  // The record holds two doubles, the energy and then C6. A zero energy is taken as no dispersion
  // term, and the line is left out.
  rec_read("E6", 0, e6, sizeof e6);
  if (e6[0] != 0.0) std::printf("  E6 = %16.8lf  C6 = %16.8lf\n", e6[0], e6[1]);
  if (run.four >= 2) std::printf("  small component charge = %10.6lf\n", read_double("Q1"));
  rec_read("Dipole", 0, dipole, sizeof dipole);
  const double norm = std::sqrt(dipole[0] * dipole[0] + dipole[1] * dipole[1] + dipole[2] * dipole[2]);
  std::printf("\n  dipole = %10.6lf au (%10.6lf D)\n", norm, kDebyePerAu * norm);
}

// Names of the Kohn-Sham family, whose energy table is cut short by default.
bool kohn_sham_theory(const char* theory) {
  // Whole names are compared, not prefixes, so a theory that merely starts with one of these gets
  // the full energy table.
  for (const char* name : {"DFT", "TDDFT", "DFT_CNO", "LEDFT", "LE1DFT", "RIDFT", "DFT_N4"})
    if (std::strcmp(theory, name) == 0) return true;
  return false;
}

// ------------------------------------------------------------ keywords

void run_energies(const AnalysisRun& run) {
  // The other nodes can leave at once because nothing below communicates; it just reads records
  // and prints.
  if (!run_state.master) return;
  const int32_t N = run.N;
  double* e = mem_take<double>(N + 1);
  // The table is shortened when ENERGIES was not mentioned at all (0). Asking for it explicitly
  // (1) gives the full list, and -1 does not get here, since keyword_switched_on rejects it.
  const bool short_table = kohn_sham_theory(run.theory) && out_find_print_option(run.options, "ENERGIES") == 0;
  const int32_t counts[2] = {run.d.na, run.d.nb};
  for (int32_t spin = 0; spin < (run.restricted ? 1 : 2); ++spin) {
    rec_read(spin == 0 ? "ea" : "eb", 0, e, 8 * static_cast<int64_t>(N));
    const int32_t occupied = counts[spin];
    // The two limits are the occupied and the empty orbitals to show. With N = 50 and 12 occupied,
    // the full table asks for 12 and 38, the short one for 8 and 8.
    out_print_orbital_energies(e, N, occupied, short_table ? 8 : occupied, short_table ? 8 : N - occupied,
                               spin == 0 ? "(alpha)" : "(beta)");
  }
  mem_release(e);
}

void run_spin_squared(const AnalysisRun& run) {
  double s2 = 0.0;
  // Called on all nodes, outside the master test. "Cb" can be named directly because the keyword
  // table admits this handler for unrestricted runs alone.
  scf_spin_squared("S", "Ca", "Cb", &s2, run.N, run.d.na, run.d.nb);
  const double d = run.d.na - run.d.nb;
  // The value in brackets is the spin contamination: a pure state with d unpaired electrons has S
  // = d/2 and S(S+1) = d(d+2)/4. For na = 5 and nb = 3, d = 2 and 2.0 is subtracted.
  if (run_state.master) std::printf("\n Spin Squared = %10.6lf (%9.6lf)\n\n", s2, s2 - d * (d + 2.0) / 4.0);
}

void run_bonds(const AnalysisRun& run) {
  prop_bond_orders("Molecule", "Basis", "S", "Ca", run.cb(), run.d.na, run.d.nb);
}

void run_density_matrices(const AnalysisRun& run) {
  prop_write_matrix_group("Da", "matrix", "Da", "N", "dm>", nullptr, 1e-20, 0, run.N, 0);
  if (!run.closed) prop_write_matrix_group("Db", "matrix", "Db", "N", "dm>", nullptr, 1e-20, 0, run.N, 0);
}

void run_fock_matrix(const AnalysisRun& run) {
  // F is rebuilt from the orbitals and their energies as a temporary record. It has to exist
  // before the group is written below, and it is freed at the end.
  scf_fock_from_orbitals("F", "S", "Ca", "ea", run.N);
  prop_write_basis_group("Molecule", "Basis", "nbf", nullptr, "sf>");
  prop_write_matrix_group("S", "fmatrix", "S", "N", "sf>", nullptr, 1e-20, 0, run.N, 0);
  prop_write_matrix_group("F", "fmatrix", "F", "N", "sf>", nullptr, 1e-20, 0, run.N, 0);
  if (run_state.master) rec_free("F");
}

// The surface of group "espmap" (built here when the method dispatcher has
// not built it), the potential on it, the "$esp" block and the fitted charges.
void run_isodensity(const AnalysisRun& run) {
  // The sign of n carries the state of the surface: positive means its n points already exist,
  // negative means a surface of -n points is still to be built, and 0, the default without an
  // "esp_n" record, means there is none.
  int32_t n = 0;
  double d[2] = {0.0001, 0.0};
  if (run_state.master && rec_exists("esp_n")) {
    rec_read("esp_n", 0, &n, 4);
    rec_read("esp_d", 0, d, sizeof d);
  }
  // The records are read on the master alone, so n and d are sent round before the branches below;
  // otherwise the nodes would disagree about which parallel steps to enter.
  msg_transfer(&n, 1, 1, 0, 'b');
  msg_transfer(d, 2, 2, 0, 'b');
  // For example, n = -500 becomes 500 and the surface is built with that number. The next test
  // then treats a new surface and an existing one alike.
  if (n < 0) {
    n = -n;
    prop_isodensity_surface("Molecule", "Basis", "D", "esp_rwg", d, n, 1e-10, 1e-15);
  }
  // Must follow the surface and precede the last two calls, which both take the potential from
  // "esp_v".
  if (n >= 1) prop_electrostatic_potential("Molecule", "Basis", "D", "esp_rwg", "esp_v", n, 1, run.four, 1e-15);
  if (run_state.master) prop_write_esp_block("esp_rwg", "esp_v", nullptr, n);
  prop_fit_point_charges("Molecule", "esp_rwg", "esp_v", n, 1);
}

// The fitted density when the run leaves one, else the orbital density.
void run_critical_points(const AnalysisRun& run) {
  // The table condition kFitOrPlain requires fit >= 1 or four == 0, so the orbital-density branch
  // is reached in non-relativistic runs only. run_density_plot relies on the same condition.
  if (run.fit >= 1) prop_density_critical_points("Molecule", "Basis2", "da", "db", 1);
  else prop_density_critical_points("Molecule", "Basis", "D", nullptr, 2);
}
void run_density_plot(const AnalysisRun& run) {
  if (run.fit >= 1) prop_density_plot("Molecule", "Basis2", "da", "db", 1);
  else prop_density_plot("Molecule", "Basis", "D", nullptr, 2);
}

void run_fragments_n(const AnalysisRun&) { prop_atomic_fragments_n("Molecule", "Basis", "D"); }
void run_fragments_new(const AnalysisRun&) { prop_atomic_fragments_new("Molecule", "Basis", "D"); }
void run_fragments_f(const AnalysisRun&) { prop_atomic_fragments_f("Molecule", "Basis", "D"); }
// Needs the "Basis2" record, which this handler does not test itself; prop_run_print_analysis
// checks for it before any handler starts.
void run_fragments_b(const AnalysisRun&) { prop_atomic_fragments_b("Molecule", "Basis", "Basis2", "D"); }

void run_field_gradients(const AnalysisRun& run) {
  prop_nuclear_density_efg("Molecule", "Basis", "Da", run.db(), 1, run.four);
}
void run_spin_densities(const AnalysisRun& run) {
  // Names "Db" directly instead of using db(): the kOpenShell condition keeps closed runs away,
  // for which db() would give "Da" again.
  prop_nuclear_density_efg("Molecule", "Basis", "Da", "Db", -1, run.four);
}

// Collective: the master reads the count and broadcasts it, so all nodes have to make this call
// together, and none may skip it behind a master test.
int32_t fitting_functions() {
  int32_t M = 0;
  if (run_state.master) rec_read("Nfit", 0, &M, 4);
  msg_transfer(&M, 1, 1, 0, 'b');
  return M;
}

// Records are freed on the master, while the other nodes pass through without doing anything.
// Handlers can therefore call this outside a master test.
void free_records(std::initializer_list<const char*> names) {
  if (run_state.master)
    for (const char* name : names) rec_free(name);
}

void run_atomic_fit(const AnalysisRun& run) {
  double coulomb = 0.0;
  // Leaves its results in the temporary "fit_" records and the Coulomb energy in `coulomb`, both
  // of which the multipole fit below takes over. The records live until the end of this handler.
  prop_fit_prepare("Molecule", "Basis", "Basis2", "D", "fit_A", "fit_v", "fit_s", "fit_Q", "fit_q", "fit_l", &coulomb,
                   run.four);
  prop_fit_atomic_multipoles("fit_A", "fit_v", "fit_Q", "fit_q", "fit_l", coulomb, fitting_functions(), 1);
  free_records({"fit_l", "fit_q", "fit_Q", "fit_s", "fit_v", "fit_A"});
}

void run_fit_groups(const AnalysisRun& run) {
  // The null names leave out the charge and multipole records and the Coulomb value, which
  // run_atomic_fit needs but the groups written here do not.
  prop_fit_prepare("Molecule", "Basis", "Basis2", "D", "fit_A", "fit_v", "fit_s", nullptr, nullptr, nullptr, nullptr,
                   run.four);
  const int32_t M = fitting_functions();
  prop_write_basis_group("Molecule", "Basis2", "ndf", "sdf", "df>");
  // The last argument separates the square matrix (0) from the two vectors of length M that follow
  // (1).
  prop_write_matrix_group("fit_A", "dfit", "A", "N", "df>", nullptr, 1e-20, 0, M, 0);
  prop_write_matrix_group("fit_v", "dfit", "v", "N", "df>", nullptr, 1e-20, 0, M, 1);
  prop_write_matrix_group("fit_s", "dfit", "s", "N", "df>", nullptr, 1e-20, 0, M, 1);
  free_records({"fit_s", "fit_v", "fit_A"});
}

void run_minimal(const AnalysisRun& run) {
  int32_t nc = 0, nf = 0;
  // Runs on all nodes and sets nc and nf; the work after the next line is done by the master
  // alone.
  guess_write_minimal_functions("Molecule", "Basis", "Cnf", &nc, &nf);
  if (!run_state.master) return;
  Molecule* mol = mol_read(0, "Molecule");
  Basis* bas = bas_read(0, "Basis", mol);
  int32_t* rows = mem_take<int32_t>(bas->natom + 1);
  // An atom gets the square of its word plus one as its number of rows: a value of 1 gives 4, a
  // value of 2 gives 9.
  for (int32_t A = 0; A < bas->natom; ++A)
    rows[A] = (bas->blocks[A]->atomic_word9 + 1) * (bas->blocks[A]->atomic_word9 + 1);
  // Works in place, with "Cnf" as both input and output. The Fock orbitals below are built from
  // the updated record, so the order of the two calls matters.
  scf_minimal_basis_functions("Cnf", "Cnf", "Ca", "S", rows, bas->natom, run.N, nc, nf, run.d.na);
  mem_release(mol);
  scf_minimal_fock_orbitals("Cm", "em", "Ca", "ea", "Cnf", "S", run.N, nf);
  scf_print_ce_orbitals("Cm", "em", "ce>", "", nf);
  free_records({"em", "Cm", "Cnf"});
}

// Molecular basis functions: optimised radial functions with "MBF", the
// starting ones with "MBF0"; the Fock matrices and bond orders over them
// are records of this step only.
void run_mbf(const AnalysisRun& run) {
  // A positive number of fractionally occupied orbitals replaces both spin counts and brings in
  // the occupation records "oa" and "ob". With no = 12, na and nb are both 12 whatever run.d
  // holds.
  const bool fractional = run.no > 0;
  const int32_t na = fractional ? run.no : run.d.na + run.d.mab[0];
  const int32_t nb = fractional ? run.no : run.d.nb + run.d.mab[1];
  int32_t nc = 0, no = 0;
  // The restricted flag is also set for fractional runs. The flag after it comes from "MBF" alone,
  // so when both keywords are given "MBF" decides, and the functions are built once, not twice.
  mbf_build_molecular_basis(nullptr, nullptr, "mbf_Fa", "mbf_Fb", "mbf_O", "S", "Sxyz", "Ca", run.cb(), "ea",
                            run.eb(), fractional ? "oa" : nullptr, fractional ? "ob" : nullptr, "Molecule", "Basis",
                            &nc, &no, 0.0, na, nb, fractional || run.restricted ? 1 : 0, run.on("MBF") ? 1 : 0, 2, 0);
  free_records({"mbf_O", "mbf_Fb", "mbf_Fa"});
}

void run_minimal0(const AnalysisRun& run) {
  // Four-component orbitals have no minimal-basis projection.
  if (run.four >= 2) {
    if (run_state.master)
      std::printf("\n print MINIMAL0: minimal-basis orbitals of four-component runs are not available\n");
    // Outside the master test on purpose: the message is printed once, but all nodes stop.
    run_fatal_stop();
  }
  int32_t nc = 0, nf = 0;
  guess_write_minimal_functions("Molecule", "Basis", "Cnf", &nc, &nf);
  if (!run_state.master) return;
  // S is a packed triangle, so N = 10 needs 55 doubles for it after the 100 of C. N is widened to
  // 64 bits before the products are formed.
  const int64_t N = run.N, np = N * (N + 1) / 2;
  double* C = mem_take<double>(N * N + np + 1);
  double* S = C + N * N;
  rec_read("Cnf", 0, C, 8 * N * N);
  rec_read("S", 0, S, 8 * np);
  // The first nc rows are treated before the rest, so that the second call starts from finished
  // core rows.
  guess_orthonormalize_new_rows(C, S, run.N, 0, nc);
  guess_orthonormalize_new_rows(C, S, run.N, nc, nf);
  // The next step reads the functions by record name, so the orthonormalised rows have to be
  // written back before it runs.
  rec_write("Cnf", 0, C, 8 * N * N);
  mem_release(C);
  // The last argument counts occupied orbitals beyond the core: na = 21 with nc = 5 leaves 16. The
  // beta call below does the same with nb.
  scf_minimal_valence_orbitals("Cma", "ema", "Ca", "ea", "Cnf", "S", run.N, nc, nf, run.d.na - nc);
  if (run.restricted) {
    scf_print_ce_orbitals("Cma", "ema", "ce>", "", nf);
    free_records({"ema", "Cma", "Cnf"});
    // A restricted run ends here, having no beta set to project; its table is printed without a
    // spin letter and its records are already freed.
    return;
  }
  scf_minimal_valence_orbitals("Cmb", "emb", "Cb", "eb", "Cnf", "S", run.N, nc, nf, run.d.nb - nc);
  scf_print_ce_orbitals("Cma", "ema", "ce>", "a", nf);
  scf_print_ce_orbitals("Cmb", "emb", "ce>", "b", nf);
  free_records({"emb", "Cmb", "ema", "Cma", "Cnf"});
}

void print_orbital_set(const AnalysisRun& run, double* C, double* e, const char* orbitals, const char* energies,
                       const char* title) {
  const int64_t n2 = static_cast<int64_t>(run.N) * run.N;
  std::printf("\n Eigenvectors %s\n\n", title);
  // Two N x N blocks are read for complex orbitals, real part first. C must have been sized with
  // the same complex_orbitals() test, as run_vectors does, or the read would overrun into the
  // energies and beyond.
  rec_read(orbitals, 0, C, 8 * (run.complex_orbitals() ? 2 : 1) * n2);
  rec_read(energies, 0, e, 8 * static_cast<int64_t>(run.N));
  if (run.complex_orbitals())
    out_print_complex_matrix_columns(C, C + n2, e, run.N, run.N);
  else
    out_print_matrix_columns(C, e, run.N, run.N);
}

void run_vectors(const AnalysisRun& run) {
  if (run_state.master) {
    const int64_t n2 = static_cast<int64_t>(run.N) * run.N;
    const int64_t blocks = run.complex_orbitals() ? 2 : 1;
    // One allocation holds the coefficients and, behind them, the N energies; it is reused for
    // beta, so the alpha set must be printed before the beta set is read.
    double* C = mem_take<double>(blocks * n2 + run.N + 1);
    double* e = C + blocks * n2;
    print_orbital_set(run, C, e, "Ca", "ea", "(alpha)");
    if (!run.restricted) print_orbital_set(run, C, e, "Cb", "eb", "(beta)");
    mem_release(C);
  }
  // MOLDEN has no entry of its own in the keyword table. It modifies VECTORS, NATURAL and
  // LOCALIZE, and does nothing unless one of them runs. The call stands outside the master test.
  if (run.on("MOLDEN"))
    out_write_molden("Molecule", "Basis", "Ca", run.cb(), "ea", run.eb(), run.d.na, run.d.nb, run.restricted ? 1 : 0, 0,
                     1);
}

void run_natural(const AnalysisRun& run) {
  // Natural orbitals have no separate spins: "Co" stands for both sets, the occupations "on" go in
  // the place of the energies, and all N orbitals are passed as the first count. Without MOLDEN
  // the keyword produces nothing.
  if (run.on("MOLDEN")) out_write_molden("Molecule", "Basis", "Co", "Co", "on", "on", run.N, 0, 1, 0, 0);
}

// Foster-Boys localisation of `count` occupied orbitals into `out` and the
// table of their atomic populations.
void localize_set(const AnalysisRun& run, const char* out, const char* orbitals, int32_t count) {
  // The output record is created at full N x N size although just `count` orbitals are localised.
  // One that already exists is reused.
  if (run_state.master && !rec_exists(out)) rec_allocate(out, 8 * static_cast<int64_t>(run.N) * run.N);
  scf_localize_orbitals(out, nullptr, orbitals, "Sxyz", 0, count, run.N);
  prop_print_orbital_populations("S", out, "n_basis", run.d.natom, run.N, 0, count, 0);
}

void run_localize(const AnalysisRun& run) {
  localize_set(run, "loc_Cna", "Ca", run.d.na);
  if (!run.restricted) localize_set(run, "loc_Cnb", "Cb", run.d.nb);
  // Stays after both localisations, since the file is made from their output records. A restricted
  // run names the alpha record twice because "loc_Cnb" is not made for it.
  if (run.on("MOLDEN"))
    out_write_molden("Molecule", "Basis", "loc_Cna", run.restricted ? "loc_Cna" : "loc_Cnb", "ea", run.eb(), run.d.na,
                     run.d.nb, run.restricted ? 1 : 0, 1, -1);
}

void run_grid(const AnalysisRun&) {
  if (!run_state.master) return;
  if (rec_exists("Grid") == 0) {
    std::printf("\n print GRID: this run has no integration grid\n");
    run_fatal_stop();
  }
  out_print_grid_summary();
}

void run_grid_factorisation(const AnalysisRun& run) {
  // Only the master can look for the record. The answer is broadcast so that all nodes take the
  // same way, either into the stop or into the parallel check.
  int32_t present = run_state.master && rec_exists("Grid") ? 1 : 0;
  msg_transfer(&present, 1, 1, 0, 'b');
  if (present == 0) {
    if (run_state.master) std::printf("\n print TEST_PS: this run has no integration grid\n");
    run_fatal_stop();
  }
  intd_grid_factorisation_check("Molecule", "Basis", "Grid", "D", run.four, 0);
}

// The shell grid per element from group "sgrid" of the basis library.
void run_shell_grid_factorisation(const AnalysisRun& run) {
  if (run_state.master) {
    char library[128] = {};
    rec_read("bfname", 0, library, sizeof library);
    // Forces an end to the string even if the record fills all 128 bytes.
    library[sizeof library - 1] = '\0';
    // Creates the temporary record "sGrid", which the check below uses in place of the run's own
    // "Grid"; it is freed afterwards.
    bas_read_grid_input(library, "sgrid", "sGrid", "Molecule");
  }
  intd_grid_factorisation_check("Molecule", "Basis", "sGrid", "D", run.four, 1);
  free_records({"sGrid"});
}

void run_dipole(const AnalysisRun& run) {
  prop_excitation_one_electron_estimate("Molecule", "Basis", "Ca", "ea", run.d.na, run.four, 1e-10);
  if (!run.restricted)
    prop_excitation_one_electron_estimate("Molecule", "Basis", "Cb", "eb", run.d.nb, run.four, 1e-10);
}

// The grid analyses of the fitted density need what a Kohn-Sham run leaves:
// its grid, the fitted densities and the promolecule.
void require_fitted_density(const char* key, std::initializer_list<const char*> records) {
  // Collects the result over all names and then broadcasts it, so that one absent record stops all
  // nodes together. This test runs when the handler's turn comes, after earlier keywords may have
  // printed.
  int32_t missing = 0;
  if (run_state.master)
    for (const char* name : records)
      if (!rec_exists(name)) missing = 1;
  msg_transfer(&missing, 1, 1, 0, 'b');
  if (missing == 0) return;
  if (run_state.master)
    std::printf("\n print %s: needs the grid and the fitted density of a Kohn-Sham run (a DFT theory)\n", key);
  run_fatal_stop();
}

void run_partitions(const AnalysisRun& run) {
  require_fitted_density("CHARGES", {"Grid", "Basis2", "atomic_d", "da", "db"});
  // The last argument is 2 for TDDFT and 1 for other theories.
  prop_atomic_partitions("atomic_d", "da", "db", std::strcmp(run.theory, "TDDFT") == 0 ? 2 : 1);
}

void run_xc_expansion(const AnalysisRun&) {
  require_fitted_density("D2EXC", {"Grid", "grid_W", "Basis2", "atomic_d", "da", "db", "functional"});
  prop_xc_density_difference_expansion("Molecule", "Basis2", "Grid", "grid_W", "atomic_d", "da", "db", "functional");
}

void run_xc_expansion_nn(const AnalysisRun& run) {
  // Asks for less than run_xc_expansion because it works with the orbital densities in "Basis";
  // the fitting basis, the fitted densities and "atomic_d" are not used.
  require_fitted_density("D2EXCNN", {"Grid", "grid_W", "functional"});
  prop_xc_density_difference_expansion_nn("Molecule", "Basis", "Grid", "grid_W", "Da", run.closed ? "Da" : "Db",
                                          "functional");
}

void run_dispersion_6d(const AnalysisRun&) {
  require_fitted_density("VDW", {"Grid", "Basis2", "atomic_d", "da", "db"});
  prop_c6_six_dimensional("Molecule", "Basis2", "Grid", "atomic_d", "da", "db");
}

void run_polarizable_gas(const AnalysisRun& run) { prop_polarizable_gas_model("Molecule", "Basis", "D", run.four, 1e-20); }

void run_hf_error(const AnalysisRun& run) {
  prop_hf_error_profile("Molecule", "Basis", "Ca", run.cb(), "ea", run.eb(), run.d.na, run.d.nb, run.closed ? 1 : 0);
}

void run_cube_cells(const AnalysisRun& run) { prop_test_cube_cells("Molecule", "Basis", "D", run.four); }

void run_fit_report(const AnalysisRun&) {
  require_fitted_density("FIT", {"Basis2", "atomic_d", "da", "db"});
  if (run_state.master) out_print_density_expansion();
}

// When a keyword runs besides being switched on.
enum class When { kAlways, kNotOff, kUnrestricted, kRestricted, kFitOrPlain, kNonRelativistic, kOpenShell, kMbf };

// Judges the kind of run, whereas keyword_switched_on judges the user's options; a handler needs
// both. kNotOff and kMbf return true here because their special treatment lies entirely in the
// option test.
bool condition_holds(When when, const AnalysisRun& run) {
  switch (when) {
    case When::kAlways:
      return true;
    case When::kNotOff:
      return true;
    case When::kUnrestricted:
      return !run.restricted;
    case When::kRestricted:
      return run.restricted;
    case When::kFitOrPlain:
      return run.fit >= 1 || run.four == 0;
    case When::kNonRelativistic:
      return run.four == 0;
    case When::kOpenShell:
      return !run.closed;
    case When::kMbf:
      return true;
  }
  // Reached only by a value outside the enumeration. The switch has no default, so a compiler can
  // warn when a new enumerator is left out.
  return false;
}

// Stays null until prop_set_c6_print is called. C6P is treated as unavailable as long as it is
// null.
C6PrintHook c6_print = nullptr;

// Calls the hook without testing it. That holds because the first pass of prop_run_print_analysis
// stops the run when C6P is requested and the hook is null.
void run_c6_print(const AnalysisRun& run) { c6_print(run.closed ? 1 : 0); }

// One PRINT keyword: its handler (null while the analysis is not part of
// this build, with what is missing).
struct Keyword {
  const char* key;
  When when;
  void (*run)(const AnalysisRun& run);
  // Text for the stop message; it must be set for any entry whose handler can be absent, since it
  // is printed as a string.
  const char* missing;
};


// The keywords in the order in which they are tested.
constexpr Keyword kKeywords[] = {
    {"ENERGIES", When::kNotOff, run_energies, nullptr},
    {"S2", When::kUnrestricted, run_spin_squared, nullptr},
    {"BONDS", When::kAlways, run_bonds, nullptr},
    {"CHARGES", When::kAlways, run_partitions, nullptr},
    {"CHARGE_B", When::kAlways, run_fragments_b, nullptr},
    {"CHARGE_N", When::kAlways, run_fragments_n, nullptr},
    {"CHARGE_F", When::kAlways, run_fragments_f, nullptr},
    {"NEWCHARGE", When::kAlways, run_fragments_new, nullptr},
    {"D2EXC", When::kAlways, run_xc_expansion, nullptr},
    {"D2EXCNN", When::kAlways, run_xc_expansion_nn, nullptr},
    {"VDW", When::kAlways, run_dispersion_6d, nullptr},
    {"DENSITY", When::kFitOrPlain, run_critical_points, nullptr},
    {"ISODENSITY", When::kAlways, run_isodensity, nullptr},
    {"TEST_GRID2", When::kAlways, run_cube_cells, nullptr},
    {"TEST_PS", When::kAlways, run_grid_factorisation, nullptr},
    {"TEST_PS1", When::kAlways, run_shell_grid_factorisation, nullptr},
    {"PGMODEL", When::kAlways, run_polarizable_gas, nullptr},
    {"DMATRIX", When::kAlways, run_density_matrices, nullptr},
    {"FMATRIX", When::kRestricted, run_fock_matrix, nullptr},
    {"AFIT", When::kAlways, run_atomic_fit, nullptr},
    {"DFIT", When::kAlways, run_fit_groups, nullptr},
    {"MBF", When::kMbf, run_mbf, nullptr},
    {"MINIMAL", When::kRestricted, run_minimal, nullptr},
    {"MINIMAL0", When::kAlways, run_minimal0, nullptr},
    {"PLOT", When::kFitOrPlain, run_density_plot, nullptr},
    {"VECTORS", When::kAlways, run_vectors, nullptr},
    {"NATURAL", When::kAlways, run_natural, nullptr},
    {"LOCALIZE", When::kNonRelativistic, run_localize, nullptr},
    {"FIT", When::kAlways, run_fit_report, nullptr},
    {"GRID", When::kAlways, run_grid, nullptr},
    {"EFG", When::kAlways, run_field_gradients, nullptr},
    {"ESR", When::kOpenShell, run_spin_densities, nullptr},
    {"DIPOLE", When::kAlways, run_dipole, nullptr},
    {"C6P", When::kAlways, run_c6_print, "the C6 parameter scan outside Kohn-Sham DFT"},
    {"HFERROR", When::kAlways, run_hf_error, nullptr},
};

bool keyword_switched_on(const Keyword& k, const AnalysisRun& run) {
  // Default-on keywords run unless explicitly switched off, so both 0 and 1 pass. For the other
  // kinds an unmentioned keyword stays off.
  if (k.when == When::kNotOff) return out_find_print_option(run.options, k.key) != -1;
  // Two keywords share one table entry and one handler; run_mbf looks again at which of them was
  // given.
  if (k.when == When::kMbf) return run.on("MBF") || run.on("MBF0");
  return run.on(k.key);
}

}  // namespace

// Has to be called before prop_run_print_analysis if C6P is to be usable, because the availability
// test reads the hook there.
void prop_set_c6_print(C6PrintHook hook) { c6_print = hook; }

// Call it on all nodes, since it broadcasts the run data and the handlers communicate. After the
// summary it goes through the keyword table three times: for analyses that cannot run, for the
// fitting basis that CHARGE_B needs, and last to run the handlers in table order.
void prop_run_print_analysis(const char* theory, const char* options) {
  AnalysisRun run{};
  run.theory = theory;
  run.options = options;
  if (run_state.master) {
    rec_read("scf_data", 0, &run.d, sizeof run.d);
    rec_read("four", 0, &run.four, 4);
    rec_read("No", 0, &run.no, 4);
    rec_read("fit", 0, &run.fit, 4);
  }
  // Sent as raw bytes, with the length in bytes and type 0; the integers below use type 1 and a
  // count of elements. A new field read on the master needs its own broadcast here, or the other
  // nodes keep zero.
  msg_transfer(&run.d, sizeof run.d, 0, 0, 'b');
  msg_transfer(&run.four, 1, 1, 0, 'b');
  msg_transfer(&run.no, 1, 1, 0, 'b');
  msg_transfer(&run.fit, 1, 1, 0, 'b');
  // Placed after the broadcast, which would otherwise overwrite it. With fit = -1 the DENSITY and
  // PLOT handlers use the orbital density, and they run only if four is 0.
  if (std::strncmp(theory, "RI", 2) == 0) run.fit = -1;
  // Safe to call before N, restricted and closed are set below, because the summary uses `four`
  // and the records alone.
  if (run_state.master) print_report(run);
  run.N = run.d.nbasis;
  run.restricted = run.d.restricted != 0;
  // Equal occupations alone are not enough: an unrestricted run with na == nb still has separate
  // beta orbitals and density.
  run.closed = run.restricted && run.d.na == run.d.nb;

  // An analysis that this build lacks stops the run before any analysis
  // prints, so that no report is left half done.
  for (const Keyword& k : kKeywords) {
    const bool missing = k.run == nullptr || (k.run == run_c6_print && c6_print == nullptr);
    // A lacking analysis matters only if it would really run. One that is not requested, or whose
    // condition fails for this run, is passed over.
    if (!missing || !keyword_switched_on(k, run) || !condition_holds(k.when, run)) continue;
    if (run_state.master) std::printf("\n print %s: %s is not available in this build\n", k.key, k.missing);
    run_fatal_stop();
  }
  // The basis-fitted fragments need the fitting basis of the run.
  for (const Keyword& k : kKeywords) {
    // The entry is found by its handler rather than its key, so renaming the keyword would not
    // disable the test.
    if (k.run != run_fragments_b || !keyword_switched_on(k, run) || !condition_holds(k.when, run)) continue;
    int32_t present = run_state.master && rec_exists("Basis2") ? 1 : 0;
    msg_transfer(&present, 1, 1, 0, 'b');
    if (present != 0) continue;
    if (run_state.master)
      std::printf("\n print CHARGE_B: the fitted fragments need a fitting basis (fit= in $control, or a DFT theory)\n");
    run_fatal_stop();
  }
  for (const Keyword& k : kKeywords)
    if (keyword_switched_on(k, run) && condition_holds(k.when, run)) k.run(run);
  if (run_state.master) std::fflush(stdout);
}

}  // namespace kelvane
