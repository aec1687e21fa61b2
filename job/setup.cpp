// The job set-up: molecule, basis sets and method options as records, run
// before every task outside the first block of the task table. The records
// are created in a fixed order (the record store is a stack) and live for the
// rest of the run.
#include <cstdio>
#include <cstring>

#include "dft/kohn_sham/ks_hooks.h"
#include "geometry/frep/frep.h"
#include "geometry/optimize.h"
#include "input/atoms.h"
#include "input/options.h"
#include "job/engine.h"
#include "job/job.h"
#include "job/job_molecule.h"
#include "mm/mm0_data.h"
#include "mm/mm_data.h"
#include "mm/mma.h"
#include "nddo/engine_nddo1.h"
#include "nddo/nddo_data.h"
#include "properties/analysis.h"
#include "properties/nmr.h"
#include "scf/orbital_populations.h"
#include "molecule/basis_library.h"
#include "molecule/ecp.h"
#include "molecule/elements.h"
#include "molecule/grid_input.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "qmmodel/params/qm_params.h"
#include "relativistic/kohn_sham/dirac_ks.h"
#include "runtime/runtime.h"
#include "scf/guess_builders.h"
#include "scf/guess_input.h"

namespace kelvane {

namespace {

constexpr int32_t kNameBytes = 64;
constexpr int32_t kFileNameBytes = 128;

void write_int(const char* name, int32_t value) { rec_write(name, 0, &value, sizeof value); }

template <class T>
void read_record(const char* name, T* value, int64_t length = sizeof(T)) {
  rec_read(name, 0, value, length);
}

// Theories that need no data of their own in the set-up.
bool is_plain_model(const char* theory) {
  return job_name_is_one_of(theory, {"NONE", "SCRIPT", "H0", "6-12", "MM_1", "MM", "MMA", "MM0", "MM0_N2"});
}

// Every-node readers of a theory's model data and option groups.
bool has_no_option_groups(const char* theory) {
  return job_name_is_one_of(theory, {"QM", "QM_N3", "QM_N2", "H0", "6-12", "FREP", "NONE", "SCRIPT", "NDDO",
                            "NDDO_N1"});
}

// Every atom with a nucleus must receive functions from a basis library
// group; a library that lacks the element would otherwise give a result
// that only looks like one. `offsets` holds the first function of each atom.
void check_every_atom_has_functions(const char* library, const char* group, const char* offsets) {
  Molecule* mol = mol_read(0, "Molecule");
  const int32_t natom = mol->natom;
  auto* first = mem_take<int32_t>(static_cast<int64_t>(natom) + 1);
  rec_read(offsets, 0, first, 4 * (static_cast<int64_t>(natom) + 1));
  for (int32_t i = 0; i < natom; ++i) {
    const int32_t z = mol->atomic_number[i];
    if (z == 0 || first[i + 1] > first[i]) continue;
    std::printf("\n atom %d (%s): the basis library '%s' has no functions for this element in group"
                " '$%s'\n", i + 1, mol_element_symbol(z < 0 ? -z : z), library[0] ? library : "(the input)",
                group);
    run_fatal_stop();
  }
  mem_release(first);
  mem_release(mol);
}

// Electronic-structure theories, master: the atomic data of every atom
// first (the ECP reader takes its core electrons out of it), the effective
// core potentials or, without any, the kinetic-energy corrections, the
// orbital basis (and the second one of dual methods), then the nucleus model.
void set_up_electronic_structure(const char* library, const char* theory) {
  double a137 = 0.0;
  int32_t four = 0, dual = 0, nucleus = -1;
  read_record("a137", &a137);
  read_record("four", &four);
  read_record("dual", &dual);
  read_record("nuc", &nucleus);

  atom_read_atoms_group("Atoms", "Molecule", theory);
  if (four == 0 && bas_read_ecp(library, "ECP", "Molecule", "Atoms") == 0)
    bas_load_kinetic_corrections(library, "ECP", "Molecule", &nucleus);

  bas_read_basis_sets(library, "basis", "Basis", "Molecule", "Nbasis", "n_basis", &nucleus, a137,
                      four, 0, 0, 0);
  check_every_atom_has_functions(library, "basis", "n_basis");
  if (dual != 0) {
    bas_read_basis_sets(library, "basis", "Basis1", "Molecule", "Nbasis1", "n_basis1", &nucleus,
                        a137, four, 1, 0, 0);
    check_every_atom_has_functions(library, "basis", "n_basis1");
  } else {
    write_int("Nbasis1", 0);
  }

  // Without a choice the relativistic Hamiltonians take the finite nucleus.
  if (nucleus < 0) nucleus = four != 0 ? 1 : 0;
  mol_set_finite_nucleus("Molecule", nucleus);
}

// NDDO theories: the species of every element of the molecule from the NDDO
// data file (the basis library, standard input when it is not named) into
// "nddo_data". The image has parameters for atomic numbers 1 to 54 only.
void read_nddo_data(const char* library) {
  Molecule* mol = mol_read(0, "Molecule");
  int32_t in_use[128] = {};
  for (int32_t i = 0; i < mol->natom; ++i) {
    int32_t z = mol->atomic_number[i];
    if (z < 0) z = -z;
    if (z > kNddoMaxAtomicNumber) {
      std::printf("\n atom %d (%s): the NDDO model has parameters for atomic numbers 1 to %d only\n", i + 1,
                  mol_element_symbol(z), kNddoMaxAtomicNumber);
      run_fatal_stop();
    }
    in_use[z] = 1;
  }
  in_use[0] = 0;
  mem_release(mol);
  nddo_read_data_file(library, "nddo_data", in_use);
}

// Master steps: molecule, theory data, fitting basis, "esp_na", grid input.
void set_up_master(const char* task, const char* theory) {
  char library[kFileNameBytes] = {};
  char print[kFileNameBytes] = {};
  int32_t fit = 0;
  read_record("bfname", library, kFileNameBytes);
  read_record("fit", &fit);
  read_record("PRINT", print, kFileNameBytes);
  library[kFileNameBytes - 1] = '\0';
  print[kFileNameBytes - 1] = '\0';

  // Molecule, or the series of molecules of the path tasks.
  if (job_name_is_one_of(task, {"PATH0", "PATH", "PATHR", "PATHX", "SADDLE", "TRANSIT"})) {
    job_read_molecule_series();
  } else if (job_read_molecule("Molecule", "", "molecule", 1, 1) != 0) {
    std::printf("\n molecule?\n");
    std::printf(" the input has no group '$molecule': give one, with cartesian (one atom a line: atomic number, "
                "x, y, z) or z-matrix after $molecule, ended by $end\n");
    run_fatal_stop();
  }
  write_int("Nbasis", 0);
  const int32_t no_ecp[2] = {0, 0};
  rec_write("Necp", 0, no_ecp, sizeof no_ecp);

  // Data of the theory.
  if (is_plain_model(theory)) {
    // nothing here
  } else if (std::strcmp(theory, "FREP") == 0) {
    frep_load_parameters(library, "frep", "frep");
  } else if (job_name_is_one_of(theory, {"QM", "QM_N3", "QM_N2"})) {
    qm_read_parameter_file(library, "qmdata", "qmctrl");
  } else if (job_name_is_one_of(theory, {"NDDO", "NDDO_N1", "NDDO1"})) {
    read_nddo_data(library);
  } else {
    set_up_electronic_structure(library, theory);
  }

  // Fitting basis: asked for by "fit", or by the print options "DFIT",
  // "AFIT" and "CHARGE_B"; metric flag 0 only for the overlap metric
  // ("fit" = 'S').
  if (fit != 0 || out_find_print_option(print, "DFIT") > 0 ||
      out_find_print_option(print, "AFIT") > 0 || out_find_print_option(print, "CHARGE_B") > 0) {
    bas_read_basis_sets(library, "basis2", "Basis2", "Molecule", "Nfit", "n_fit", nullptr, 0.0, 0,
                        0, fit == 'S' ? 0 : 1, 0);
    check_every_atom_has_functions(library, "basis2", "n_fit");
  } else {
    write_int("Nfit", 0);
  }

  if (std::strcmp(task, "FUNCTIONAL") == 0) {
    bas_read_basis_sets(library, "basis2", "Basis3", "Molecule", "esp_na", nullptr, nullptr, 0.0, 0,
                        1, 1, 0);
  } else {
    write_int("esp_na", 0);
  }

  // The "PS_" theories take their radial grids per element from the library.
  if (std::strncmp(theory, "PS_", 3) == 0)
    bas_read_grid_input(library, "sgrid", "sGrid", "Molecule");
}

// The NMR shieldings of a Kohn-Sham run, without the copy of the isotropic
// values that the NMR task asks for.
void nmr_after_kohn_sham(const char* molecule, const char* basis, const char* fit_basis, const char* orbitals,
                         const char* energies, const char* fitted, const ScfData& scf) {
  prop_nmr_shieldings(molecule, basis, fit_basis, orbitals, energies, fitted, scf);
}

}  // namespace

void job_set_up() {
  guess_set_localizer(prop_localize_orbitals);
  KohnShamHooks ks;
  ks.print_analysis = prop_run_print_analysis;
  ks.set_c6_print = prop_set_c6_print;
  ks.nmr_shieldings = nmr_after_kohn_sham;
  ks.four_component = dc_run_kohn_sham;
  ks_set_hooks(ks);
  char task[kNameBytes] = {};
  char theory[kNameBytes] = {};
  if (run_state.master) {
    read_record("task", task, kNameBytes);
    read_record("theory", theory, kNameBytes);
    task[kNameBytes - 1] = '\0';
    theory[kNameBytes - 1] = '\0';
    set_up_master(task, theory);
  }
  msg_transfer(theory, kNameBytes, 0, 0, 'b');
  theory[kNameBytes - 1] = '\0';

  // Model data and option groups, on every node.
  char library[kFileNameBytes] = {};
  if (run_state.master) read_record("bfname", library, kFileNameBytes);
  library[kFileNameBytes - 1] = '\0';
  if (std::strcmp(theory, "MMA") == 0) {
    mm_read_mma_model(library, "mma_data");
  } else if (job_name_is_one_of(theory, {"MM_1", "MM"})) {
    mm_read_mmdata_file(library, "mmdata", "mmfrag");
    mm_read_molecule_types("Molecule", "mmfrag");
  } else if (job_name_is_one_of(theory, {"MM0", "MM0_N2"})) {
    mm_read_mm0data_file(library, "mm0data", "mmfrag", 1);
    mm_read_molecule_types("Molecule", "mmfrag");
  } else if (std::strcmp(theory, "NDDO1") == 0) {
    nddo_read_guess_groups();
  } else if (!has_no_option_groups(theory)) {
    job_read_scf_groups();
    if (std::strncmp(theory, "PS_", 3) != 0) job_read_grid_group(theory);
    job_read_ci_group();
    job_read_espmap_group();
    guess_read_guess_group();
  }
  if (job_name_is_one_of(theory, {"MCSCF", "CASSCF", "GSCI", "GCI_DISK", "GCI", "GCI1", "GCI2", "CCI1",
                         "CCI2"}))
    job_read_mcscf_group();

  job_read_restraint_groups();

  // The given results; the Hessian is not taken where the task or theory
  // cannot use one. The task is known on the master, where the reader acts.
  const bool no_hessian = std::strcmp(theory, "NDDO_N1") == 0 ||
                          job_name_is_one_of(task, {"OPT_N1", "THERMOSTAT", "GRADIENT", "VC"});
  job_read_given_values("energy", no_hessian ? 0 : 1);

  if (run_state.master &&
      job_name_is_one_of(task, {"OPTIMIZE", "OPTIMIZE+HESSIAN", "SCAN", "CHAIN", "STRETCH", "CONICAL",
                       "LOOP", "SADDLE", "IRC", "EXTREMAL", "EXTREMAL2", "IRC4", "TRANSIT", "PATHR", "PATHX"}))
    opt_read_optimize_group();
}

}  // namespace kelvane
