// Set-up of the fitting tasks: training set, options, parameters, model,
// atom typing, reference data, reactions, functions and the load balance.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fitting/engine.h"
#include "fitting/im_model.h"
#include "fitting/qm_fit.h"
#include "fitting/reactions.h"
#include "mm/fragment_typing.h"
#include "mm/im_data.h"
#include "mm/mm0.h"
#include "mm/mm0_data.h"
#include "mm/mm_data.h"
#include "mm/mm_fit.h"
#include "molecule/molecule.h"
#include "qmmodel/params/qm_params.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// One of four evaluators with the same signature, of which the set-up stores one in run.evaluate.
// It computes the fit values of molecule i and, when rows is not null, their derivatives with
// respect to the na active parameters. This one passes on the status of the QM routine; the other
// three return 0.
int32_t qm_evaluate(FitRun& run, int32_t i, const FitBlocks& values, const FitBlocks* rows, const int32_t* active,
                    int32_t na) {
  return qm_evaluate_for_fit(values, rows, run.slice_offsets[i + 1] - run.slice_offsets[i], run.structures[i],
                             run.references[i], run.training[i], static_cast<QmData*>(run.model), run.entries.data(),
                             run.indices.data(), run.offsets.data(), run.members.data(), run.parameters, active, na,
                             run.mbf_level, run.print > 2 ? 1 : 0);
}

// Flushes after writing, as the other group writers do, so a written parameter set is not held
// back in the output buffer.
void qm_write_group(FitRun& run, const char* group) {
  qm_write_parameter_file(static_cast<QmData*>(run.model), group);
  std::fflush(stdout);
}

// Alpha and beta electrons of molecule i from the model's reference
// electrons, its charge and multiplicity. MBF data must lie over the
// model's orbital functions and hold the occupied orbitals.
void qm_electron_counts(FitRun& run, int32_t i) {
  // Called on every node after the reference record has been broadcast, so the counts are computed
  // locally and need no transfer of their own. It also needs mbf_level to be the same everywhere.
  const Molecule* m = run.structures[i];
  ReferenceData& ref = run.references[i];
  int32_t z = 0, functions = 0;
  qm_fit_molecule_sizes(&z, &functions, m, static_cast<const QmData*>(run.model));
  const int32_t q = m->frag_charge[0], mult = m->frag_mult[0];
  // With 10 reference electrons, charge 0 and multiplicity 3, beta is (10 - 0 - 3 + 1) / 2 = 4 and
  // alpha 4 + 3 - 1 = 6. A singlet gives 5 and 5.
  ref.beta_electrons = (z - q - mult + 1) / 2;
  ref.alpha_electrons = ref.beta_electrons + mult - 1;
  // The two checks below concern the MBF data; the electron counts are set in any case.
  if (run.mbf_level < 1 || ref.mbf_count == 0) return;
  if (ref.mbf_count != functions) {
    if (run_state.master)
      std::printf("\n training molecule '%s': its MBF data hold %d functions, the QM model has %d orbital functions "
                  "on its atoms\n",
                  run.name(i), ref.mbf_count, functions);
    run_fatal_stop();
  }
  // Each spin can occupy at most one electron per function. A negative beta count means that
  // charge and multiplicity ask for more than the atoms supply.
  if (ref.alpha_electrons > functions || ref.beta_electrons < 0) {
    if (run_state.master)
      std::printf("\n training molecule '%s': %d,%d electrons do not fit in its %d MBF\n", run.name(i),
                  ref.alpha_electrons, ref.beta_electrons, functions);
    run_fatal_stop();
  }
}

// The reference points and their kind go along because the values at the points depend on where,
// and in which form, the reference was given.
int32_t im_evaluate(FitRun& run, int32_t i, const FitBlocks& values, const FitBlocks* rows, const int32_t* active,
                    int32_t na) {
  const ReferenceData& ref = run.references[i];
  par_im_parameter_derivatives(values, rows, run.structures[i], static_cast<ImData*>(run.model), run.entries.data(),
                               run.indices.data(), run.offsets.data(), run.members.data(), active, na,
                               ref.point_coordinates.data(), ref.point_count, ref.kind);
  return 0;
}

// MM: the engine's derivatives come variable by variable; the fit wants one
// row per value with a column per active parameter.
int32_t mm_evaluate(FitRun& run, int32_t i, const FitBlocks& values, const FitBlocks* rows, const int32_t* active,
                    int32_t na) {
  const Molecule* m = run.structures[i];
  const ReferenceData& ref = run.references[i];
  const int64_t n3 = 3 * static_cast<int64_t>(m->natom), p = ref.point_count;
  // The value blocks are handed over directly, since values need no reordering. Points are passed
  // as null when the molecule has none.
  MmFitResults results{values.energy, values.gradient, values.electric, values.dipole_derivatives, values.hessian,
                       p > 0 ? values.points : nullptr};
  // Number of values in each block, in the same order as out, slot and by_variable; the four
  // arrays must stay parallel.
  const int64_t length[6] = {1, n3, 10, 3 * n3, n3 * (n3 + 1) / 2, p};
  double* const out[6] = {rows ? rows->energy : nullptr,          rows ? rows->gradient : nullptr,
                          rows ? rows->electric : nullptr,        rows ? rows->dipole_derivatives : nullptr,
                          rows ? rows->hessian : nullptr,         rows && p > 0 ? rows->points : nullptr};
  std::vector<double> by_variable[6];
  MmFitResults derivatives{};
  double** slot[6] = {&derivatives.energy, &derivatives.gradient, &derivatives.values,
                      &derivatives.dipole_derivatives, &derivatives.hessian, &derivatives.potentials};
  std::vector<int32_t> tie_offsets(na + 1, 0), tie_entries, signs;
  if (rows) {
    for (int k = 0; k < 6; ++k)
      if (out[k]) {
        // Only blocks the caller asked for get a buffer. The pointers of the others remain null in
        // derivatives.
        by_variable[k].assign(length[k] * na, 0.0);
        *slot[k] = by_variable[k].data();
      }
    for (int32_t a = 0; a < na; ++a) {
      // offsets and members list the entries tied to each parameter: parameter j owns
      // members[offsets[j]] up to, not including, members[offsets[j + 1]]. The loop copies these
      // ranges for the active parameters alone, renumbered 0..na-1.
      for (int32_t t = run.offsets[active[a]]; t < run.offsets[active[a] + 1]; ++t) {
        tie_entries.push_back(run.members[t]);
        // A negative index marks an entry that follows its parameter with the opposite sign, so
        // its contribution must enter the derivative negated.
        signs.push_back(run.indices[run.members[t]] > 0 ? 1 : -1);
      }
      tie_offsets[a + 1] = static_cast<int32_t>(tie_entries.size());
    }
  }
  // Null derivatives request values alone; the tie lists are then empty of entries and their
  // offsets all zero.
  mm_parameter_derivatives(results, rows ? &derivatives : nullptr, m->xyz, m->atomic_number, m->type_name,
                           m->conn_index, m->conn_value, m->conn_length, m->natom, static_cast<MmData*>(run.model),
                           run.entries.data(), tie_offsets.data(), tie_entries.data(), signs.data(),
                           ref.point_coordinates.data(), static_cast<int32_t>(p), na);
  // Transposes from variable-major to value-major. With 2 active parameters and a block of 3
  // values, value 0 of the second parameter moves from position 3 to position 1.
  if (rows)
    for (int k = 0; k < 6; ++k)
      if (out[k])
        for (int32_t a = 0; a < na; ++a)
          for (int64_t x = 0; x < length[k]; ++x) out[k][x * na + a] = by_variable[k][a * length[k] + x];
  return 0;
}

// The MM0 routine takes the parameter groups as pointers and the active list as it is, so no tie
// lists are built and nothing has to be transposed here.
int32_t mm0_evaluate(FitRun& run, int32_t i, const FitBlocks& v, const FitBlocks* rows, const int32_t* active,
                     int32_t na) {
  const Molecule* m = run.structures[i];
  const ReferenceData& ref = run.references[i];
  // One pointer more than there are parameters: group j ends where group j + 1 begins, and the
  // last pointer closes the last group.
  std::vector<int32_t*> groups(run.parameters + 1);
  for (int32_t j = 0; j <= run.parameters; ++j) groups[j] = run.members.data() + run.offsets[j];
  const FitBlocks none{};
  // Without rows, d refers to an empty block set, so its members can be passed on without a test
  // for each.
  const FitBlocks& d = rows ? *rows : none;
  // Any kind other than 2 is passed as 1, which includes the -1 of steric data.
  mm0_parameter_derivatives(v.energy, v.gradient, v.dipole_derivatives, v.hessian, v.electric, v.points,
                            v.multipoles, v.bond_orders, rows ? d.energy : nullptr, d.gradient, d.dipole_derivatives,
                            d.hessian, d.electric, d.points, d.multipoles, d.bond_orders, m,
                            static_cast<Mm0Data*>(run.model), run.entries.data(), run.indices.data(), groups.data(),
                            active, ref.point_coordinates.data(), ref.point_count, ref.kind == 2 ? 2 : 1, 0, na, 0);
  return 0;
}

void mm_write_group(FitRun& run, const char* group) {
  mm_write_mmdata_group(stdout, group, static_cast<const MmData*>(run.model));
  std::fflush(stdout);
}

void mm0_write_group(FitRun& run, const char* group) {
  const auto* d = static_cast<const Mm0Data*>(run.model);
  mm0_write_data_group(d, group);
  // The element table follows just for a group name that starts with '$' and a model whose eq is
  // -2; other calls write the data group alone.
  if (group[0] == '$' && d->eq == -2) mm0_print_element_table(d);
  std::fflush(stdout);
}

void im_write_group(FitRun& run, const char* group) {
  mm_write_imdata_group(stdout, group, static_cast<const ImData*>(run.model));
  std::fflush(stdout);
}

// Reads the molecule group of every data file on the master; every node
// keeps the images.
void read_structures(FitRun& run, const std::vector<char>& paths) {
  // The loop runs on every node in step, because each molecule takes two broadcasts.
  for (int32_t i = 0; i < run.molecules; ++i) {
    int64_t size = 0;
    Molecule* mol = nullptr;
    if (run_state.master) {
      mol = par_read_molecule_group(&paths[static_cast<size_t>(i) * kFitTextWidth]);
      size = mol->size;
    }
    // The size has to arrive first: the other nodes need it to allocate the block that receives
    // the molecule.
    msg_transfer(&size, 1, 3, 0, 'b');
    // Plain malloc on the receiving nodes matches the std::free at the end of the run; the
    // structures are owned by run.structures.
    auto* copy = run_state.master ? mol : static_cast<Molecule*>(std::malloc(size));
    msg_transfer(copy, static_cast<int32_t>(size), 0, 0, 'b');
    // The bytes received contain the master's addresses. They must be rebuilt for the local block
    // before any member array is used.
    mol_fix_pointers(copy);
    run.structures[i] = copy;
    if (run_state.master && run.print >= -1) {
      const TrainingMolecule& t = run.training[i];
      const double* w = t.weights;
      std::printf(" %-24s N=%2d we=%7.1lf wg=%6.3lf wr=%6.4lf wh=%6.3lf wq=%6.4lf wa=%8.6lf wc6=%6.4lf wv=%6.3lf "
                  "wu=%6.3lf wc=%6.3lf wb=%6.3lf wf=%6.3lf wd=%6.3lf wff=%6.3lf wzz=%6.3lf h0=%7.5lf ew=%7.5lf "
                  "eo=%7.7lf\n",
                  run.name(i), copy->natom, w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8], w[9], w[10],
                  w[11], w[12], w[13], w[14], t.h0, t.ew, t.eo);
    }
  }
}

// Types the molecules that ask for it (master); broadcasts the outcome and,
// when any was typed, the type names and bond tables of every molecule.
void type_molecules(FitRun& run, const FitOptions& o) {
  // Runs after the model has been loaded, because the fragment library is read back from the
  // record "mm_frag" that the readers of the model files are given. With an empty library no
  // molecule is typed, whatever its typing mode.
  int32_t outcome = 0;  // 0 none typed, 1 some typed, -1 failed
  if (run_state.master) {
    auto* lib = static_cast<MmFrag*>(std::calloc(1, sizeof(MmFrag)));
    rec_read("mm_frag", 0, lib, sizeof(MmFrag));
    if (lib->count > 0) {
      std::printf("\n mmfrag: %d\n", lib->count);
      for (int32_t i = 0; i < run.molecules; ++i) {
        const int32_t mode = run.training[i].typing;
        if (mode == 0) continue;
        if (run.print >= 0) std::printf("mol: %s\n", run.name(i));
        Molecule* m = run.structures[i];
        // A failure does not end the loop, so one run reports all molecules that cannot be typed.
        // The stop comes after the broadcast.
        if (par_assign_atom_types(m, lib, mode, run.print >= 0) != 0) {
          std::printf("error: %s\n", run.name(i));
          outcome = -1;
          continue;
        }
        // Raises the outcome from 0 alone, so a later success cannot hide an earlier failure.
        if (outcome == 0) outcome = 1;
        if (run.print < 0) continue;
        std::FILE* f = stdout;
        std::string name, why;
        if (o.ffrag[0]) {
          FileNameValue v[1] = {fname_text(run.name(i))};
          // f is null while the name is being worked out. A failed expansion, reopening or
          // creation leaves it null, and the structure then goes to the standard output with a
          // message.
          f = nullptr;
          // A file this run has already created is reopened, so a pattern that gives several
          // molecules the same name does not run into its own file as an existing one.
          if (fname_expand(o.ffrag, "s", v, 1, 127, &name, &why))
            f = fname_created_here(name.c_str()) ? fname_reopen(name.c_str(), false)
                                                  : fname_try_create(name.c_str(), &why);
          if (!f) {
            std::printf(" ffrag: the structure of '%s' goes to the output (%s)\n", run.name(i), why.c_str());
            f = stdout;
          }
        }
        mol_write_input_group(f, m, "", 1);
        // The standard output must stay open for the rest of the run.
        if (f != stdout) std::fclose(f);
      }
    }
    std::free(lib);
  }
  // The outcome is shared before anyone acts on it, so all nodes stop, return or go on to the
  // broadcasts below together.
  msg_transfer(&outcome, 1, 1, 0, 'b');
  if (outcome < 0) run_fatal_stop();
  if (outcome == 0) return;
  for (Molecule* m : run.structures) {
    const int32_t n = m->natom;
    // The lengths come from each node's own copy, which was made before typing. The transfers
    // match because they rely on typing changing the contents of these arrays and not natom,
    // name_width or conn_length.
    msg_transfer(m->type_name, n * m->name_width, 0, 0, 'b');
    msg_transfer(m->conn_index, n * m->conn_length, 1, 0, 'b');
    msg_transfer(m->conn_value, n * m->conn_length, 1, 0, 'b');
  }
}

// The line after an IM fit parameter that names nothing: the forms of the
// names and the molecules of the loaded model.
void print_im_parameter_names(const ImData* d) {
  std::string names;
  for (int32_t t = 0; t < d->count; ++t) {
    char name[33] = {};
    // The stored name may fill all 32 bytes without a terminator; the 33rd byte of the cleared
    // buffer supplies it.
    std::memcpy(name, d->types[t].name, 32);
    names += (t > 0 ? ", " : "") + std::string(name) + " (k up to " + std::to_string(d->types[t].kinds) + ")";
  }
  std::printf(" the IM model of group '$imdata' has no parameter of this name: a name of group '$parameter' is "
              "c[m]k, d[m]k, a[m]k or b[m]k for kind k of molecule m, or b[m:n]k for the pair of molecules m and n; "
              "the molecules of the model are %s\n",
              names.empty() ? "none" : names.c_str());
}

}  // namespace

// Runs on every node. The master reads the input and prints, and what the others need is
// broadcast, so each transfer must be reached by all nodes in the same order. The sequence
// matters: options and parameters, structures, model, typing, reference data, residual layout,
// load balance, and then the fit, each using results of the steps before it.
void par_run_parametrization(int32_t mode) {
  FitRun run;
  run.mode = mode;
  const bool master = run_state.master != 0;
  if (mode != 1 && mode != 2 && mode != 3 && mode != 8) {
    if (master) std::printf("\n fitting task of mode %d? (QM 8, MM 2, IM 3, MM0 1)\n", mode);
    run_fatal_stop();
  }
  int32_t m = 0;
  std::vector<char> paths;
  if (master) {
    std::puts("\n --- PARAMETRIZATION ---");
    // With null destinations the reader just counts; the second call below fills arrays of that
    // size. The parameter list, reactions and functions follow the same two-pass pattern.
    m = par_read_training_set(nullptr, nullptr, nullptr, -1);
    par_print_training_count("\n %d molecules\n", m);
  }
  msg_transfer(&m, 1, 1, 0, 'b');
  // Tested after the broadcast so that an empty training set stops all nodes and not the master
  // alone.
  if (m < 1) run_fatal_stop();
  run.molecules = m;
  // All records start from the defaults; the second reading on the master then fills in what the
  // input gives.
  run.training.assign(m, par_default_training_molecule());
  if (master) {
    run.names.assign(static_cast<size_t>(m) * kFitTextWidth, 0);
    paths.assign(static_cast<size_t>(m) * kFitTextWidth, 0);
    par_read_training_set(run.names.data(), paths.data(), run.training.data(), m);
    for (const TrainingMolecule& t : run.training) {
      const double* w = t.weights;
      // One molecule with a multipole weight switches the multipole values on for the whole run,
      // and mbf_level likewise becomes the highest level that any molecule needs.
      run.multipoles |= w[9] > 0.0;
      // MBF data enter the QM fit only: level 2 with densities, 1 with
      // matrices or arrays.
      if (mode == 8) run.mbf_level = std::max(run.mbf_level, w[12] > 0.0 ? 2 : (w[11] > 0.0 || w[13] > 0.0 || w[14] > 0.0) ? 1 : 0);
    }
  }
  msg_transfer(&run.multipoles, 1, 1, 0, 'b');
  msg_transfer(&run.mbf_level, 1, 1, 0, 'b');

  FitOptions options;
  if (master) par_read_fit_options(stdin, &options);
  // Only the print level is shared. The remaining options keep their defaults on the other nodes,
  // so code that uses them, such as plot and ffrag here, must run on the master or broadcast them
  // first.
  msg_transfer(&options.print, 1, 1, 0, 'b');
  run.print = options.print;

  int32_t e = 0, n = 0;
  par_read_parameter_list(nullptr, nullptr, nullptr, nullptr, &e, &n);
  if (master) std::printf(" %d,%d parameters\n\n", e, n);
  run.entry_count = e;
  run.parameters = n;
  // At least one element, so that data() gives a usable address even with an empty parameter list.
  run.entries.resize(std::max(e, 1));
  run.indices.resize(std::max(e, 1));
  run.offsets.assign(n + 1, 0);
  run.members.resize(std::max(e, 1));
  par_read_parameter_list(run.entries.data(), run.indices.data(), run.offsets.data(), run.members.data(), &e, &n);

  run.structures.assign(m, nullptr);
  if (master) {
    // Broadcast of the training records needs them before the molecules.
  }
  // The other nodes need h0 and the typing mode of their own copy before the reference data are
  // read. The weights sent here are still the input values; they are sent again once the master
  // has adjusted them.
  msg_transfer(run.training.data(), m * static_cast<int32_t>(sizeof(TrainingMolecule)), 0, 0, 'b');
  read_structures(run, paths);
  char library[128] = {};
  if (master) {
    std::printf(" %d molecules\n", m);
    rec_read("bfname", 0, library, sizeof library);
    // Guarantees a terminated name even if the record fills the buffer.
    library[sizeof library - 1] = '\0';
  }

  // The model on every node.
  void* model = nullptr;
  // Each resolver returns e when all names are found, otherwise minus the position of the first
  // entry it could not place.
  int32_t resolved = e;
  FitGroupWriter writer = nullptr;
  const char* group = "";
  if (mode == 8) {
    // The master stores the parameter file under a record name, and qm_load_parameters, called on
    // every node, builds the model from that record.
    if (master) qm_read_parameter_file(library, "qmdata", nullptr);
    QmData* d = qm_load_parameters("qmdata");
    model = d;
    run.evaluate = qm_evaluate;
    // The entries are handed over through a cast, so ParameterEntry and FitParameterRef must keep
    // matching layouts.
    resolved = qm_resolve_parameter_name(reinterpret_cast<FitParameterRef*>(run.entries.data()), d, e);
    writer = qm_write_group;
    group = "qmdata";
  } else if (mode == 3) {
    mm_read_imdata_file(library, "mm_data", "mm_frag");
    auto* d = static_cast<ImData*>(std::calloc(1, sizeof(ImData)));
    if (master) rec_read("mm_data", 0, d, sizeof(ImData));
    // The IM record is sent as raw bytes in one piece of fixed size; the MM0 record below is
    // handled the same way.
    msg_transfer(d, static_cast<int32_t>(sizeof(ImData)), 0, 0, 'b');
    model = d;
    run.evaluate = im_evaluate;
    resolved = mm_resolve_im_parameters(run.entries.data(), d, e);
    writer = im_write_group;
    group = "imdata";
  } else if (mode == 2) {
    mm_read_mmdata_file(library, "mm_data", "mm_frag");
    // The MM record has a variable length, so it is loaded in two steps. The fixed head comes
    // first because it holds the total size.
    auto* d = static_cast<MmData*>(mem_hook(nullptr, kMmHeadBytes, 1));
    if (master) rec_read("mm_data", 0, d, kMmHeadBytes);
    msg_transfer(d, kMmHeadBytes, 0, 0, 'b');
    // The layout call may return another block, so its result must replace d before the full
    // record is read into it.
    d = mm_layout_record(d);
    const int32_t total = d->total;
    if (master) rec_read("mm_data", 0, d, total);
    msg_transfer(d, total, 0, 0, 'b');
    // The full record has just been copied over the block, head included, so it is laid out once
    // more before use.
    d = mm_layout_record(d);
    model = d;
    run.evaluate = mm_evaluate;
    resolved = mm_resolve_mm_parameters(run.entries.data(), d, e);
    writer = mm_write_group;
    group = "mmdata";
  } else {
    if (master) mm_read_mm0data_file(library, "mm_data", "mm_frag", 0);
    auto* d = static_cast<Mm0Data*>(std::calloc(1, sizeof(Mm0Data)));
    if (master) rec_read("mm_data", 0, d, sizeof(Mm0Data));
    msg_transfer(d, static_cast<int32_t>(sizeof(Mm0Data)), 0, 0, 'b');
    model = d;
    run.evaluate = mm0_evaluate;
    resolved = mm0_resolve_fit_parameters(run.entries.data(), d, e);
    writer = mm0_write_group;
    group = "mm0data";
  }
  run.model = model;
  if (resolved != e) {
    if (master) {
      // A result of -2 points to entries[2]. A failure at entry 0 gives 0, which still differs
      // from e because a list with a failing entry is not empty.
      std::printf(" '%s'?\n", run.entries[-resolved].name);
      if (mode == 3) print_im_parameter_names(static_cast<const ImData*>(model));
    }
    run_fatal_stop();
  }
  // The QM model works without atom types. For the other models typing has to come before the
  // active parameters are counted, since these may depend on the types.
  if (mode != 8) type_molecules(run, options);

  // Reference data, weights and residual counts.
  run.references.resize(m);
  for (int32_t i = 0; i < m; ++i) {
    TrainingMolecule& t = run.training[i];
    ReferenceData& ref = run.references[i];
    // Collective call with the broadcast flag set; the nodes without paths pass an empty one.
    par_read_reference_data(master ? &paths[static_cast<size_t>(i) * kFitTextWidth] : "", &ref, run.structures[i],
                            t.h0, 1);
    if (mode == 8) qm_electron_counts(run, i);
    // From here to the end of the loop the master adjusts and prints; the weights it changes are
    // broadcast after the loop.
    if (!master) continue;
    // Without a reference value there is nothing to fit, so the weight is switched off instead of
    // pulling the model towards zero.
    if (ref.e2r6 == 0.0) t.weights[6] = 0.0;
    double factor = 1.0;
    if (t.ew > 0.0) {
      // Scales all weights of the molecule by its energy above eo: 0.01 above with ew = 0.02 gives
      // exp(-0.5), about 0.61. An energy below eo gives a factor greater than 1.
      factor = std::exp(-(ref.energy - t.eo) / t.ew);
      for (double& w : t.weights) w *= factor;
    }
    if (run.print >= -1) {
      const int32_t n3 = 3 * ref.atom_count;
      const double low = ref.metric_eigenvalues.empty() ? 0.0 : ref.metric_eigenvalues[0];
      // The six rigid motions were shifted to the end of the ascending list, so the highest
      // internal eigenvalue sits at n3 - 7: index 2 for three atoms. With n3 of 6 or less that
      // index would be negative and the lowest value is printed twice.
      const double high = (n3 <= 6 || ref.metric_eigenvalues.empty()) ? low : ref.metric_eigenvalues[n3 - 7];
      double gl = 0.0;
      for (double x : ref.gradient) gl += x * x;
      std::printf(" %-24s N=%2d E=%15.8lf g=%11.9lf h=%7.4lf,%6.4lf No=%4d,%d ne=%2d,%2d nw=%d nr=%4d ku=%d it=%d",
                  run.name(i), ref.atom_count, ref.energy, std::sqrt(gl), low, high, ref.mbf_count,
                  ref.mbf_r_count > 0 ? 1 : 0, ref.alpha_electrons, ref.beta_electrons, ref.mbf_kw, ref.point_count,
                  ref.kind, t.scf_count);
      if (t.ew > 0.0) std::printf(" we=%12.10lf de=%11.8lf\n", factor, ref.energy - t.eo);
      else std::printf("\n");
    }
  }
  // Second broadcast of the records: the derivative levels and the residual layout below are
  // worked out on each node from the weights, so all nodes need the adjusted ones.
  msg_transfer(run.training.data(), m * static_cast<int32_t>(sizeof(TrainingMolecule)), 0, 0, 'b');
  run.slice_offsets.assign(m + 1, 0);
  for (int32_t i = 0; i < m; ++i) {
    const double* w = run.training[i].weights;
    ReferenceData& ref = run.references[i];
    // Level 2 for weights 3 to 5, which the table of molecules prints as wh, wq and wa; level 1 if
    // just the gradient weight is set; 0 for energies and point data alone.
    ref.derivative_level = (w[3] > 0 || w[4] > 0 || w[5] > 0) ? 2 : (w[1] > 0 ? 1 : 0);
    // With null destinations the layout just returns the number of residuals. The running sum
    // gives each molecule its slice: counts 5 and 3 give offsets 0, 5, 8.
    run.slice_offsets[i + 1] = run.slice_offsets[i] + par_lay_out_residuals(nullptr, nullptr, ref, 1, run.multipoles,
                                                                            run.mbf_level, run.name(i));
  }
  const int64_t k_total = run.slice_offsets[m];
  if (master) std::printf(" %lld functions\n", static_cast<long long>(k_total));

  // Reactions and constraint functions.
  int32_t r = 0;
  // At most m reactions are accepted, as the limit of the counting pass.
  if (master) r = par_read_reactions(nullptr, nullptr, run.names.data(), m, m);
  msg_transfer(&r, 1, 1, 0, 'b');
  run.reactions = r;
  // The extra element keeps the arrays from being empty when there are no reactions.
  run.reaction_coefficients.assign(static_cast<size_t>(r) * m + 1, 0.0);
  run.reaction_weights.assign(r + 1, 0.0);
  if (r > 0) {
    if (master) par_read_reactions(run.reaction_coefficients.data(), run.reaction_weights.data(), run.names.data(), m, r);
    msg_transfer(run.reaction_coefficients.data(), r * m, 2, 0, 'b');
    msg_transfer(run.reaction_weights.data(), r, 2, 0, 'b');
  }
  int32_t fc = 0;
  // Functions are read and kept on the master alone. Just the count travels, so that the -1 of a
  // wrong word stops every node.
  if (master) {
    fc = par_read_constraint_functions(nullptr, nullptr, run.entries.data(), run.indices.data(), n, e);
    if (fc > 0) {
      run.function_coefficients.assign(static_cast<size_t>(fc) * n, 0.0);
      run.function_bounds.assign(4 * static_cast<size_t>(fc), 0.0);
      par_read_constraint_functions(run.function_coefficients.data(), run.function_bounds.data(), run.entries.data(),
                                    run.indices.data(), n, e);
    }
  }
  msg_transfer(&fc, 1, 1, 0, 'b');
  if (fc < 0) run_fatal_stop();
  // The other nodes record no functions, since they hold neither coefficients nor bounds.
  run.functions = master ? fc : 0;

  // The QM model's plot files of the pair functions at the training
  // distances (master).
  if (master && options.plot != 0 && mode == 8) {
    std::vector<Molecule> heads;
    // Copies the head of each molecule, not the arrays its pointers lead to, so the structures
    // must outlive this list.
    for (const Molecule* s : run.structures) heads.push_back(*s);
    qm_plot_pair_functions(static_cast<QmData*>(model), heads.data(), m);
  }

  // Load balance.
  const int32_t nodes = run_state.nodes;
  run.active_counts.assign(m, 0);
  run.status.assign(m, 0);
  run.times.assign(m, 0.0);
  run.assignment[0].assign(m, 0);
  run.assignment[1].assign(m, 0);
  run.t2_estimates.assign(m, 0.0);
  // Every node computes the same estimates and assignments from data that are already shared, so
  // the result needs no broadcast.
  std::vector<double> t1(m), loads1(nodes), loads2(nodes);
  std::vector<int32_t> active(std::max(n, 1));
  for (int32_t i = 0; i < m; ++i) {
    const double atoms = run.structures[i]->natom;
    run.active_counts[i] = par_active_parameters(active.data(), run, i);
    // Rough cost of one evaluation: cubic in the atoms for QM, quadratic otherwise, times the
    // atoms again for second derivatives. Ten atoms in a QM fit give 0.05, or 0.5 at level 2.
    t1[i] = (mode == 8 ? 5e-5 * atoms * atoms * atoms : 1e-6 * atoms * atoms) *
            (run.references[i].derivative_level == 2 ? atoms : 1.0);
    // Estimated cost with parameter derivatives: 2 evaluations per active parameter plus one. With
    // 3 active parameters the 0.5 above becomes 3.5.
    run.t2_estimates[i] = t1[i] * (2.0 * run.active_counts[i] + 1.0);
  }
  // Two separate distributions: assignment[1] balances evaluations of values alone, assignment[0]
  // those with parameter derivatives, because the number of active parameters shifts the load
  // between molecules.
  par_balance_load(loads1.data(), t1.data(), run.assignment[1].data(), m, nodes);
  par_balance_load(loads2.data(), run.t2_estimates.data(), run.assignment[0].data(), m, nodes);
  if (master && run.print >= 0) {
    for (int32_t i = 0; i < m; ++i)
      std::printf(" %-24s g=%d np=%4d t=%10.1lf,%10.1lf n=%2d,%2d\n", run.name(i), run.references[i].derivative_level,
                  run.active_counts[i], t1[i], run.t2_estimates[i], run.assignment[1][i], run.assignment[0][i]);
    for (int32_t node = 0; node < nodes; ++node)
      std::printf(" n=%2d t=%10.1lf,%10.1lf\n", node, loads1[node], loads2[node]);
    std::puts("");
  }

  // Starting point and reference vector.
  std::vector<double> p(std::max(n, 1), 0.0), reference(k_total + r, 0.0);
  if (master) {
    par_start_parameters(p.data(), run.entries.data(), run.indices.data(), e);
    std::printf("\n %d parameters\n", n);
    for (int32_t k = 0; k < e; ++k) {
      const ParameterEntry& x = run.entries[k];
      std::printf(" %5d  %-32s  p=%13.8lf  q=%2d,%2d,%2d,%2d\n", run.indices[k], x.name, *x.address, x.elements[0],
                  x.elements[1], x.elements[2], x.elements[3]);
    }
    int64_t length = 0;
    for (int32_t i = 0; i < m; ++i)
      length += par_copy_reference_values(reference.data() + length, run.references[i], run.multipoles, run.mbf_level);
    // The layout and the copy count the residuals independently. A difference would shift the
    // reference values of the following molecules against their slices, so the run stops and
    // prints both lengths.
    if (length != k_total) {
      std::printf(" L=%lld,%lld\n", static_cast<long long>(k_total), static_cast<long long>(length));
      run_fatal_stop();
    }
  }
  // Reached by all nodes; parameters and reference values were filled on the master alone, the
  // other nodes pass zeros of the same length.
  par_optimize_fit(run, p.data(), reference.data(), options, writer, group);
  for (Molecule* s : run.structures) std::free(s);
  // The release must match the allocation: the MM record came from mem_hook and the QM model from
  // its loader, while the IM and MM0 records came from calloc.
  if (mode == 2 || mode == 8) mem_release(model);
  else std::free(model);
}

}  // namespace kelvane
