// Hartree-Fock SCF drivers.
#include "scf/hf_scf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/direct_coulomb_exchange.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/change_builds.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

// Records and settings of one SCF run. The exchange records are those that
// the energy assembly reads (the Fock records themselves for the stored
// build).
struct HfRun {
  const char *overlap, *hamiltonian, *integrals;
  const char *ca, *cb;  // working orbitals
  const char *ea, *eb, *da, *db, *fa, *fb, *d, *fj, *ka, *kb;
  const char *gradient, *step, *history;
  double *total, *one_electron, *coulomb, *exchange;
  const double* constant;
  int32_t na, nb, n, restricted;
  double threshold;
  int32_t iteration_limit;
  // integral-direct build only
  const char *molecule = nullptr, *basis = nullptr, *estimates = nullptr;
  double cutoff = 0;
  int64_t *blocks = nullptr, *integral_counts = nullptr;  // nodes + 1 entries each
  ScfChangeBuilds* changes = nullptr;  // null: whole builds (the reference arithmetic)
};

bool closed_shell(const HfRun& r) { return r.restricted && r.na == r.nb; }

// Two-electron matrices from the stored integrals: 2J[Da] and -K[Da] for a
// closed shell, J[Da + Db], -K[Da], -K[Db] otherwise.
void build_stored(const HfRun& r) {
  if (closed_shell(r)) jk_coulomb_exchange_stored(r.fj, r.fa, r.da, r.integrals, r.n);
  else jk_coulomb_exchange_stored_uhf(r.fj, r.fa, r.fb, r.da, r.db, r.integrals, r.n);
}

// Two-electron matrices recomputed from the integrals: J of the total
// density in "FJ", -K[Da] (and -K[Db]) in the exchange records. The Fock
// records are cleared for the energy assembly, which adds to Fock records
// other than the exchange records, so that they receive exactly H + J - K.
//
// In the default arithmetic the build may take the change of the densities
// (scf/change_builds.h).
// records of the incremental build: the densities and matrices of the
// previous build, the density change
constexpr const char* kPrevious[2] = {"scfDpa", "scfDpb"};
constexpr const char* kSums[3] = {"scfJs", "scfKas", "scfKbs"};
constexpr const char* kChange[2] = {"scfDda", "scfDdb"};
// the blocks the builds keep (the default arithmetic)
constexpr const char* kKeptBlocks = "scfKept";

void build_direct(const HfRun& r) {
  const bool closed = closed_shell(r);
  const bool master = run_state.master != 0;
  const int64_t np = static_cast<int64_t>(r.n) * (r.n + 1) / 2;
  const int32_t nd = closed ? 1 : 2, nacc = nd + 1;
  const char* const dens[2] = {r.da, r.db};
  const char* const out[3] = {r.fj, r.ka, r.kb};
  const ScfChangeRecords records{dens, kPrevious, kChange, nd, out, kSums, nacc, np};
  const bool incremental = r.changes != nullptr && scf_change_build_next(*r.changes, false);
  if (incremental) scf_change_build_densities(records);
  jk_direct_coulomb_exchange(r.molecule, r.basis, incremental ? kChange[0] : r.da, incremental ? kChange[1] : r.db,
                             r.fj, r.ka, r.kb, r.estimates, r.blocks, r.integral_counts, closed ? 1 : 0,
                             incremental ? scf_change_build_cutoff(*r.changes, r.cutoff) : r.cutoff);
  if (r.changes != nullptr) scf_change_build_matrices(r.changes, incremental, records);
  if (!master) return;
  double* zero = mem_take(np);
  vec_fill(zero, 0.0, np);
  rec_write(r.fa, 0, zero, 8 * np);
  if (!closed) rec_write(r.fb, 0, zero, 8 * np);
  mem_release(zero);
}

// Canonical orbitals within the occupied and virtual blocks (closed, open
// and virtual for a restricted open shell) and the orbital energies.
void canonicalize(const HfRun& r) {
  if (closed_shell(r)) {
    scf_diagonalize_blocks(r.fa, r.fa, r.ca, r.ea, nullptr, r.n, r.na, 0);
  } else if (!r.restricted) {
    scf_diagonalize_blocks(r.fa, r.fa, r.ca, r.ea, nullptr, r.n, r.na, 0);
    scf_diagonalize_blocks(r.fb, r.fb, r.cb, r.eb, nullptr, r.n, r.nb, 0);
  } else {
    scf_diagonalize_blocks(r.fa, r.fb, r.ca, r.ea, r.eb, r.n, r.nb, r.na - r.nb);
  }
}

// The iteration shared by the drivers; at most iteration_limit iterations
// (at least one), the last one canonicalising without applying its step.
// True when the orbital gradient fell below the threshold.
bool iterate(const HfRun& r, void (*build)(const HfRun&)) {
  const bool master = run_state.master != 0;
  const bool closed = closed_shell(r);
  const int32_t m = static_cast<int32_t>(scf_rotation_count(r.n, r.na, r.nb, r.restricted));
  int32_t final_iteration = r.iteration_limit < 2;
  int32_t pairs = 0;
  double previous = 0;
  bool converged = false, announced = false, confirming = false;
  for (int32_t it = 0;; ++it) {
    scf_density_from_orbitals(r.da, nullptr, r.ca, r.n, r.na);
    if (!closed) scf_density_from_orbitals(r.db, nullptr, r.restricted ? r.ca : r.cb, r.n, r.nb);
    tim_section("Fock Matrix", '-');
    // the last iteration's energy comes from a whole build (where it does
    // not confirm the convergence, the builds from the change go on from it)
    if (final_iteration && r.changes != nullptr) scf_change_build_whole_next(r.changes);
    build(r);
    tim_section("Fock Matrix", '+');
    scf_energy_and_fock(r.hamiltonian, r.fj, r.ka, r.kb, r.fa, r.fb, r.da, r.db, r.d, r.constant,
                        r.one_electron, r.coulomb, r.exchange, r.total, 1.0, r.n, closed);
    if (it == 0 || final_iteration) {
      canonicalize(r);
      scf_diagonal_preconditioner(r.history, nullptr, r.ea, r.eb, 0.25, 0, r.n, r.na, r.nb, r.restricted, 0);
      pairs = 0;
    }
    double g = 0;
    scf_orbital_gradient(r.gradient, r.fa, r.fb, r.ca, r.cb, &g, r.n, 0, r.n, r.na, r.nb, r.restricted);
    scf_share_gradient_or_stop(&g, master ? *r.total : 0.0, it);
    if (r.changes != nullptr) scf_change_build_gradient(r.changes, g, r.cutoff, r.threshold);
    double limit = 0.5;
    scf_quasi_newton_step(r.step, r.gradient, r.history, &limit, &pairs, m, it > 0);
    const double t = tim_section("SCF Equations", 't');
    if (master) {
      const double energy = *r.total;
      const double change = it == 0 ? 0.0 : energy - previous;
      if (r.integral_counts != nullptr)
        std::printf(" %3d%18.10lf%15.10lf%13.8lf%13.8lf%9.1lf%13lld\n", it, energy, change, g, limit, t,
                    static_cast<long long>(r.integral_counts[run_state.nodes]));
      else
        std::printf(" %3d%18.10lf%15.10lf%13.8lf%13.8lf%9.1lf\n", it, energy, change, g, limit, t);
      std::fflush(stdout);
      previous = energy;
    }
    if (g < r.threshold) converged = true;
    if (final_iteration && confirming && !converged && it + 1 < r.iteration_limit) {
      // the whole build did not confirm a convergence seen on a build from
      // the density change: on from it
      confirming = announced = false;
      final_iteration = it + 2 == r.iteration_limit;
    } else if (final_iteration) {
      // Converged on the last iteration the limit allows: say so too.
      if (converged && !announced && master) std::printf(" converged!\n");
      break;
    } else if (g < r.threshold) {
      final_iteration = 1;
      announced = true;
      if (master) std::printf(" converged!\n");
      // seen on a build from the change: the last iteration's whole build
      // must confirm it
      confirming = r.changes != nullptr && r.changes->count > 0;
      if (confirming) converged = false;
    } else {
      final_iteration = it + 2 == r.iteration_limit;
    }
    scf_rotate_orbitals(r.step, r.ca, r.cb, r.n, 0, r.n, r.na, r.nb, r.restricted);
  }
  return converged;
}

const char* const kTimedSections[] = {"Fock Matrix", "Matrix Multiply", "Plane Rotations", "Diagonalization",
                                      "SCF Equations"};

void start_sections() {
  if (run_state.master) std::printf("\n Hartree-Fock Equations:\n");
  for (const char* label : kTimedSections) tim_section(label, '0');
  tim_section("SCF Equations", '-');
}

void report_sections() {
  tim_section("SCF Equations", '+');
  for (const char* label : kTimedSections) tim_section(label, 'r');
}

void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); }

}  // namespace

void scf_stop_unless_converged(bool converged, double threshold, int32_t iteration_limit) {
  if (converged) return;
  if (run_state.master)
    std::printf("\n SCF not converged: the orbital gradient is still above %.1e after %d iterations;"
                " no energy is reported\n", threshold, iteration_limit > 1 ? iteration_limit : 1);
  run_fatal_stop();
}

void scf_hf_stored(const char* overlap, const char* hamiltonian, const char* integrals, const char* ca,
                   const char* cb, const char* ea, const char* eb, const char* da, const char* db,
                   const char* fa, const char* fb, const char* d, const char* w, const char* fj,
                   const char* gradient, const char* step, const char* history, double* total,
                   double* one_electron, double* coulomb, double* exchange, const double* constant,
                   int32_t na, int32_t nb, int32_t n, int32_t nactive, int32_t restricted, double threshold,
                   int32_t iteration_limit) {
  const bool master = run_state.master != 0;
  start_sections();
  const int64_t m = scf_rotation_count(n, na, nb, restricted);
  const int64_t history_pairs = iteration_limit > 0 ? iteration_limit : 0;
  if (master) {
    declare("scfCa0", static_cast<int64_t>(n) * n);
    declare("scfCb0", static_cast<int64_t>(n) * n);
    declare(gradient, 3 * m);
    declare(step, m);
    declare(history, (2 * history_pairs + 1) * m);
  }
  scf_copy_orthonormal_orbitals(overlap, ca, "scfCa0", n, n);
  if (!restricted) scf_copy_orthonormal_orbitals(overlap, cb, "scfCb0", n, n);
  if (master) std::printf(" it.       energy         change         gradient     change       time\n");
  const HfRun run{overlap, hamiltonian, integrals, "scfCa0", "scfCb0", ea, eb, da, db, fa, fb, d, fj, fa, fb,
                  gradient, step, history, total, one_electron, coulomb, exchange, constant, na, nb, n,
                  restricted, threshold, iteration_limit};
  const bool converged = iterate(run, build_stored);
  scf_energy_weighted_density(w, fa, fb, "scfCa0", "scfCb0", n, na, nb, restricted);
  scf_copy_orthonormal_orbitals(overlap, "scfCa0", ca, n, nactive == 0 ? n : na);
  if (!restricted) scf_copy_orthonormal_orbitals(overlap, "scfCb0", cb, n, nactive == 0 ? n : nb);
  if (master)
    for (const char* name : {history, step, gradient, "scfCb0", "scfCa0"}) rec_free(name);
  report_sections();
  scf_stop_unless_converged(converged, threshold, iteration_limit);
}

void scf_hf_direct(const char* molecule, const char* basis, const char* overlap, const char* hamiltonian,
                   const char* estimates, const char* ca, const char* cb, const char* ea, const char* eb,
                   const char* da, const char* db, const char* fa, const char* fb, const char* d, const char* w,
                   const char* fj, const char* fka, const char* fkb, const char* gradient, const char* step,
                   const char* history, double* total, double* one_electron, double* coulomb, double* exchange,
                   const double* constant, int32_t na, int32_t nb, int32_t n, int32_t restricted,
                   double cutoff, double threshold, int32_t iteration_limit) {
  if (iteration_limit < 1) return;
  const bool master = run_state.master != 0;
  start_sections();
  scf_orthonormalize_orbitals(overlap, ca, n);
  if (!restricted) scf_orthonormalize_orbitals(overlap, cb, n);
  const int64_t m = scf_rotation_count(n, na, nb, restricted);
  const int64_t np = static_cast<int64_t>(n) * (n + 1) / 2;
  if (master) {
    declare(fka, np);
    declare(fkb, np);
    declare(gradient, 3 * m);
    declare(step, m);
    declare(history, 2 * static_cast<int64_t>(iteration_limit) * m);
    std::printf(" it.       energy         change         gradient     change       time     integrals\n");
  }
  const int32_t entries = run_state.nodes + 1;
  int64_t* counts = mem_take<int64_t>(2 * static_cast<int64_t>(entries));
  for (int32_t k = 0; k < 2 * entries; ++k) counts[k] = 0;
  HfRun run{overlap, hamiltonian, nullptr, ca, cb, ea, eb, da, db, fa, fb, d, fj, fka, fkb,
            gradient, step, history, total, one_electron, coulomb, exchange, constant, na, nb, n,
            restricted, threshold, iteration_limit};
  run.molecule = molecule;
  run.basis = basis;
  run.estimates = estimates;
  run.cutoff = cutoff;
  run.blocks = counts;
  run.integral_counts = counts + entries;
  ScfChangeBuilds changes;
  const bool incremental = !rt_reference_kernels();
  if (incremental) {
    run.changes = &changes;
    if (master)
      for (const char* name : {kPrevious[0], kPrevious[1], kSums[0], kSums[1], kSums[2], kChange[0], kChange[1]})
        declare(name, np);
  }
  // The default arithmetic's builds keep their dearest blocks from build to
  // build in half of the room the store has left on each node, up to what
  // they can use, where the store is held in memory (a store of files
  // lends nothing: the record is freed at once).
  const int64_t kept_bytes = incremental ? std::min<int64_t>(jk_direct_keep_blocks_most(), rec_free_space() / 2) : 0;
  if (kept_bytes >= 1024) {
    rec_allocate(kKeptBlocks, kept_bytes);
    if (!jk_direct_keep_blocks(kKeptBlocks, kept_bytes)) rec_free(kKeptBlocks);
  }
  const bool converged = iterate(run, build_direct);
  if (rec_exists(kKeptBlocks)) {
    jk_direct_keep_blocks_end();
    rec_free(kKeptBlocks);
  }
  mem_release(counts);
  if (master && incremental)
    for (const char* name : {kChange[1], kChange[0], kSums[2], kSums[1], kSums[0], kPrevious[1], kPrevious[0]})
      rec_free(name);
  if (master)
    for (const char* name : {history, step, gradient, fkb, fka}) rec_free(name);
  scf_energy_weighted_density(w, fa, fb, ca, cb, n, na, nb, restricted);
  report_sections();
  scf_stop_unless_converged(converged, threshold, iteration_limit);
}

}  // namespace kelvane
