// The four-index Kohn-Sham SCF, its result records and its gradient.
#include "dft/kohn_sham/dft_n4.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "dft/kohn_sham/dft_n4_c6.h"
#include "dft/kohn_sham/dft_n4_run.h"
#include "dft/kohn_sham/xc_records.h"
#include "dft/kohn_sham/ks_hooks.h"
#include "grid/xc_dm.h"
#include "integrals/drivers/four_index_list.h"
#include "integrals/drivers/one_electron_records.h"
#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/direct_coulomb_exchange.h"
#include "integrals/fock/one_electron_gradient.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/change_builds.h"
#include "scf/diis_steps.h"
#include "scf/hf_scf.h"
#include "scf/occupations.h"
#include "scf/post_scf.h"
#include "scf/restart.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_report.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

bool master() { return run_state.master != 0; }

const char* const kTimedSections[] = {"SCF Equations", "Coulomb-type Integrals", "Two-Electron Integrals",
                                      "Numerical Integration", "C6 density", "C6 potential", "6D Integral"};
const char* const kReportedSections[] = {"Coulomb-type Integrals", "Two-Electron Integrals", "Numerical Integration",
                                         "C6 density", "C6 potential", "6D Integral", "SCF Equations"};

// Scratch records of the SCF, removed newest first after it.
const char* const kScfScratch[] = {"DJ", "FJ", "FKa", "FKb", "scfG", "scfX", "scfH"};

// The SCF's own additions: rotation count and the C6 switch.
struct N4Run : DftN4Run {
  int64_t m;
  bool c6;
  mutable ScfChangeBuilds changes;  // unused in the reference arithmetic
  mutable bool stored = false;      // K from the stored list (see store_exchange_integrals)
  ScfDiisSteps* diis = nullptr;     // null: quasi-Newton steps
  explicit N4Run(const DftN4Input& input) : DftN4Run(input) {
    m = scf_rotation_count(n, na, nb, restricted);
    c6 = in.functional.c6_flag != 0;
  }
};

void write_double(const char* name, double value) { rec_write(name, 0, &value, 8); }

// Result records at their sizes before the scratch records of the call, so
// that the scratch records stay the newest ones.
void declare_results(int32_t natom, int32_t level) {
  const int64_t n3 = 3 * static_cast<int64_t>(natom), G = n3 + 3;
  const struct {
    const char* name;
    int64_t doubles;
  } results[] = {{"Energy", 1}, {"ESCF", 1},    {"ET", 1},        {"Ev", 1},      {"EJ", 1},
                 {"Ex", 1},     {"Ec", 1},      {"E6", 2},        {"Dipole", 9},  {"Gradient", n3},
                 {"Hessian", G * (G + 1) / 2},  {"DipoleX", 3 * n3}, {"Polariz", 33}};
  // The last three only for second derivatives.
  for (int32_t k = 0; k < (level >= 2 ? 13 : 10); ++k)
    if (!rec_exists(results[k].name)) rec_allocate(results[k].name, 8 * results[k].doubles);
}

// Densities of the current orbitals and the total density "DJ" (master).
void form_densities(const N4Run& r) {
  scf_density_from_orbitals("Da", nullptr, "Ca", r.n, r.na);
  if (!r.closed) scf_density_from_orbitals("Db", nullptr, r.restricted ? "Ca" : "Cb", r.n, r.nb);
  if (!master()) return;
  const int32_t np = static_cast<int32_t>(r.np);
  if (r.closed) scf_record_axpby("DJ", "Da", nullptr, 2.0, 0.0, 0, 0, 0, np);
  else scf_record_axpby("DJ", "Da", "Db", 1.0, 1.0, 0, 0, 0, np);
}

// Orbitals canonical inside their blocks, with their energies.
void canonicalize(const N4Run& r) {
  if (r.closed) {
    scf_diagonalize_blocks("Fa", "Fa", "Ca", "ea", nullptr, r.n, r.na, 0);
  } else if (!r.restricted) {
    scf_diagonalize_blocks("Fa", "Fa", "Ca", "ea", nullptr, r.n, r.na, 0);
    scf_diagonalize_blocks("Fb", "Fb", "Cb", "eb", nullptr, r.n, r.nb, 0);
  } else {
    scf_diagonalize_blocks("Fa", "Fb", "Ca", "ea", "eb", r.n, r.nb, r.na - r.nb);
  }
}

// In the default arithmetic J and K may be built from the change of the
// densities (scf/change_builds.h), as in the integral-direct HF: J by the
// same pair-density build applied to the change of the total density,
// screened by the change each meeting of two atom pairs meets. The exchange
// and correlation take the whole densities.
// densities (the total one for J first), their previous values and changes;
// the matrices (J first) and their sums
const char* const kDensities[3] = {"DJ", "Da", "Db"};
const char* const kPrevious[3] = {"n4DJp", "n4Dap", "n4Dbp"};
const char* const kChange[3] = {"n4DJd", "n4Dad", "n4Dbd"};
const char* const kMatrices[3] = {"FJ", "FKa", "FKb"};
const char* const kSums[3] = {"n4FJs", "n4FKas", "n4FKbs"};

// The exchange cutoff of a build from the change: K enters the operator
// times the exact-exchange fraction a, so that a global hybrid's K may
// drop integrals 1/a times larger for the error in the operator that J's
// cutoff allows, as long as that stays two orders below the convergence
// threshold (at a loose cutoff the builds keep J's; an attenuated operator
// keeps it too).
double exchange_change_cutoff(const N4Run& r, double change_cutoff) {
  if (r.op != nullptr || !(r.a > 0.0 && r.a < 1.0)) return change_cutoff;
  const double most = std::max(change_cutoff, 0.01 * r.in.data.convergence[0]);
  return std::min(change_cutoff / r.a, most);
}

// In the default arithmetic a hybrid's exact exchange of the plain 1/r (one
// process) comes from its four-index integrals stored once, before the
// first build, where the record store is held in memory (a store of files
// would read the list back in every build) and the list takes at most half
// of its free room: each build contracts the list with the whole densities,
// which costs a small part of a direct build. A build of the whole
// densities keeps the blocks the direct exchange keeps, those whose
// estimates times the norms of the four density blocks they meet lie above
// the cutoff: kept by their values alone, the blocks of benzene HF/def2-SVP
// at 1e-10 parted the energy from the direct builds' by 2.2e-10 Eh (a
// times that for a hybrid). The primitives are screened at the cutoff as in
// the direct builds (at 1e-11 they move that energy by 7e-9 Eh), the blocks
// down to a share of it: a block below the direct builds' cutoff on its
// estimates that they keep for its large density norms enters the energy by
// at most a times its largest value times those norms, so that the list
// keeps blocks down to kStoredBlockShare / a of the cutoff (a tenth of it
// for HF, a half for B3LYP; the list of benzene def2-SVP 0.9 and 0.6 per
// cent larger; benzene HF and B3LYP then within 1e-11 Eh of the direct
// builds). The builds from the density change take every block of the
// list. Above a cutoff of kStoredCutoff the direct builds' own
// screening (by the density each quartet meets) moves the energy by more
// than the two arithmetics may differ (2.6e-9 Eh on butane at 1e-8): there
// the builds stay direct. Storing writes the shell-pair estimates that the
// direct exchange would (the gradient reads them). J stays the pair-density
// build that defines this energy.
const char* const kStoredList = "n4VNNNN";
const char* const kStoredCoulomb = "n4FJst";
constexpr double kStoredCutoff = 1e-10;

constexpr double kStoredBlockShare = 0.1;
// the cutoff of the list's blocks
double stored_block_cutoff(const N4Run& r) { return r.cutoff * std::min(1.0, kStoredBlockShare / r.a); }

void store_exchange_integrals(const N4Run& r) {
  if (rt_reference_kernels() || r.a == 0 || r.op != nullptr || run_state.nodes != 1 || r.cutoff > kStoredCutoff)
    return;
  if (rec_view("QNN", 0, 0) == nullptr) return;
  const double blocks = stored_block_cutoff(r);
  const int64_t bytes = intd_predicted_list_bytes("Molecule", "Basis", r.cutoff, blocks);
  if (bytes < 0 || 2 * (bytes + 8 * r.np + 128) > rec_free_space()) return;
  tim_section("Two-Electron Integrals", '-');
  intd_ao_integral_list("Molecule", "Basis", "QNN", kStoredList, r.cutoff, blocks, 0);
  tim_section("Two-Electron Integrals", '+');
  rec_allocate(kStoredCoulomb, 8 * r.np);
  r.stored = true;
}

void forget_exchange_integrals(const N4Run& r) {
  if (!r.stored) return;
  for (const char* name : {kStoredCoulomb, kStoredList}) rec_free(name);
  r.stored = false;
}

// -K of the whole densities from the stored list into "FKa" (and "FKb").
void exchange_from_stored(const N4Run& r) {
  tim_section("Two-Electron Integrals", '-');
  const StoredScreen screen{"QNN", r.cutoff};
  if (r.closed) jk_coulomb_exchange_stored_screened(kStoredCoulomb, "FKa", "Da", kStoredList, r.n, screen);
  else jk_coulomb_exchange_stored_uhf_screened(kStoredCoulomb, "FKa", "FKb", "Da", "Db", kStoredList, r.n, screen);
  tim_section("Two-Electron Integrals", '+');
}

// In the default arithmetic a hybrid of the plain 1/r takes J and K of the
// density change in one pass over the four-index integrals: from the
// stored list where there is one (its J comes with its K), else by the
// integral-direct Coulomb-exchange build of the HF SCF (its class batches
// and kept blocks), its quartets screened by the change of the total
// density that J meets and a times the change K meets (K enters the
// operator times a). The whole builds keep the pair-density J that
// defines this energy. J of the change from the four-index integrals
// carries their screening (1e-8 of E_J on caffeine at 1e-10) times the
// size of the change only. Above a cutoff of kOnePassCutoff that moves the
// converged orbitals too far: the dipole of benzene B3LYP/STO-3G at 1e-8
// came out 3e-8 a.u. from the reference arithmetic's (the symmetry
// breaking of its screening), beyond the 1e-9 the two may differ; there J
// of the change stays the pair-density build.
constexpr double kOnePassCutoff = 1e-9;
bool one_pass_changes(const N4Run& r) {
  return !rt_reference_kernels() && r.a != 0 && r.op == nullptr && r.cutoff <= kOnePassCutoff;
}

// the blocks the direct builds keep (the default arithmetic)
const char* const kKeptBlocks = "n4Kept";

// J and K of the change of "Da" (and "Db") in one pass into "FJ", "FKa"
// (and "FKb").
void build_change_one_pass(const N4Run& r, double change_cutoff) {
  tim_section("Two-Electron Integrals", '-');
  if (r.stored) {
    if (r.closed) jk_coulomb_exchange_stored("FJ", "FKa", kChange[1], kStoredList, r.n);
    else jk_coulomb_exchange_stored_uhf("FJ", "FKa", "FKb", kChange[1], kChange[2], kStoredList, r.n);
  } else {
    int64_t* counts = mem_take<int64_t>(2 * (run_state.nodes + 1));
    jk_direct_coulomb_exchange("Molecule", "Basis", kChange[1], kChange[2], "FJ", "FKa", "FKb", "QNN", counts,
                               counts + run_state.nodes + 1, r.closed ? 1 : 0, change_cutoff, r.a);
    mem_release(counts);
  }
  tim_section("Two-Electron Integrals", '+');
}

// J and K of the current densities into "FJ", "FKa" (and "FKb"), whole or
// from the change.
void build_coulomb_exchange(const N4Run& r, int32_t iteration, bool whole) {
  const int32_t closed = r.closed ? 1 : 0;
  const bool change = !rt_reference_kernels() && scf_change_build_next(r.changes, whole);
  if (one_pass_changes(r)) {
    // the spin densities and J, K of every spin change together
    const int32_t nd = r.closed ? 1 : 2;
    const ScfChangeRecords records{kDensities + 1, kPrevious + 1, kChange + 1, nd, kMatrices, kSums, nd + 1, r.np};
    if (change) {
      scf_change_build_densities(records);
      build_change_one_pass(r, ScfChangeBuilds::kCutoffFactor * r.cutoff);
    } else {
      dft_build_coulomb_matrices("FJ", "DJ", "Molecule", "Basis", 1, r.cutoff, 0.0);
      if (r.stored)
        exchange_from_stored(r);
      else
        dft_build_exchange_matrices("FKa", "FKb", "Da", "Db", "QNN", "Molecule", "Basis", r.op,
                                    iteration == 0 ? 1 : 0, 1, closed, 0, 1.0, r.cutoff);
    }
    scf_change_build_matrices(&r.changes, change, records);
    return;
  }
  // J and K as many sets as change: J alone without exact exchange or with
  // the stored one
  const int32_t sets = 1 + (r.a == 0 || r.stored ? 0 : r.closed ? 1 : 2);
  const ScfChangeRecords records{kDensities, kPrevious, kChange, sets, kMatrices, kSums, sets, r.np};
  if (change) scf_change_build_densities(records);
  const char* const* D = change ? kChange : kDensities;
  const double change_cutoff = change ? ScfChangeBuilds::kCutoffFactor * r.cutoff : 0.0;
  // J by the pair-density build and K by the exchange build, in both
  // arithmetics: a single pass over the four-index integrals gives J at a
  // tighter threshold, not the pair-density J this energy is defined by, and
  // so parted from the reference arithmetic by 4e-9 Eh on caffeine. A build
  // from the change keeps the pair-density J's integral threshold (the
  // record pairs it keeps are among those of the whole build).
  dft_build_coulomb_matrices("FJ", D[0], "Molecule", "Basis", 1, r.cutoff, change_cutoff);
  if (r.stored)
    exchange_from_stored(r);
  else if (r.a != 0)
    dft_build_exchange_matrices("FKa", "FKb", D[1], D[2], "QNN", "Molecule", "Basis", r.op, iteration == 0 ? 1 : 0,
                                1, closed, 0, 1.0, change ? exchange_change_cutoff(r, change_cutoff) : r.cutoff);
  if (!rt_reference_kernels()) scf_change_build_matrices(&r.changes, change, records);
}

// One Kohn-Sham operator: densities, Coulomb, exact exchange, exchange and
// correlation (grid rebuilt and weights expanded in the first iteration),
// the C6 term, Fock matrices and the energy parts; `whole`: J and K from the
// whole densities.
void build_operator(const N4Run& r, int32_t iteration, bool whole, double enn, DftN4Energies* e) {
  const DftN4Input& in = r.in;
  const int32_t closed = r.closed ? 1 : 0;
  form_densities(r);
  build_coulomb_exchange(r, iteration, whole);
  double ex = 0, ec = 0;
  const int32_t first = iteration == 0 ? 1 : 0;
  dft_xc_matrices_energy_records("Fa", "Fb", "Da", "Db", "Molecule", "Basis", "Grid", "grid_W", in.functional, &ex,
                                 &ec, closed, first != 0 && in.grid_adapt != 0 ? 1 : 0, first);
  double e6 = 0, c6 = 0;
  if (r.c6) dft_add_c6_term("Fa", "Fb", "Da", "Db", "Molecule", "Basis", "Grid", "grid_W", in.functional, &e6, &c6,
                            closed);
  double one = 0, coulomb = 0, exchange = 0, total = 0;
  scf_energy_and_fock("H", "FJ", "FKa", "FKb", "Fa", "Fb", "Da", "Db", "D", &enn, &one, &coulomb, &exchange, &total,
                      r.a, r.n, closed);
  if (!master()) return;
  e->one_electron = one;
  e->coulomb = coulomb;
  e->exchange = ex + exchange;
  e->correlation = ec;
  e->c6 = e6;
  e->c6_value = c6;
  e->total = ((ex + ec) + e6) + total;
}

// J and K again from the whole densities of the current orbitals (a closed
// shell), in place of a K summed from density changes: the Fock matrix and
// the energy are brought to them, their exchange-correlation and C6 parts,
// which took the whole densities already, kept.
void rebuild_coulomb_exchange_whole(const N4Run& r, int32_t iteration, double enn, DftN4Energies* e) {
  const int64_t np = r.np;
  double* rest = master() ? mem_take(3 * np) : nullptr;
  double old_exchange = 0;
  if (master()) {
    // "Fa" less its H + J (in "FJ" now) and its a K, and the a K energy
    double* t = rest + np;
    double* d = t + np;
    rec_read("Fa", 0, rest, 8 * np);
    rec_read("FJ", 0, t, 8 * np);
    vec_axpy(rest, t, -1.0, np);
    rec_read("FKa", 0, t, 8 * np);
    vec_scale(t, r.a, np);
    vec_axpy(rest, t, -1.0, np);
    rec_read("Da", 0, d, 8 * np);
    old_exchange = vec_trace_product(t, d, r.n, 0, 0);
    rec_write("Fa", 0, rest, 8 * np);
  }
  build_coulomb_exchange(r, iteration, true);
  double one = 0, coulomb = 0, exchange = 0, total = 0;
  scf_energy_and_fock("H", "FJ", "FKa", "FKb", "Fa", "Fb", "Da", "Db", "D", &enn, &one, &coulomb, &exchange, &total,
                      r.a, r.n, 1);
  if (!master()) return;
  mem_release(rest);
  const double ex = e->exchange - old_exchange;
  e->one_electron = one;
  e->coulomb = coulomb;
  e->exchange = ex + exchange;
  e->total = ((ex + e->correlation) + e->c6) + total;
}

// A convergence seen on a build of the DIIS steps stands at once, without
// the confirming last iteration, where the build is whole (after one that
// took K from the density change, J and K are built again from the same
// densities) and the gradient of the orbitals made canonical, as a last
// iteration makes them, stays below the threshold. Otherwise the steps go
// on, the builds from the change counting from this whole one.
bool settled_on_whole_build(const N4Run& r, int32_t iteration, double enn, DftN4Energies* e, double* g) {
  if (r.changes.count > 0) rebuild_coulomb_exchange_whole(r, iteration, enn, e);
  canonicalize(r);
  scf_orbital_gradient("scfG", "Fa", "Fb", "Ca", "Cb", g, r.n, 0, r.n, r.na, r.nb, r.restricted);
  scf_share_gradient_or_stop(g, master() ? e->total : 0.0, iteration);
  return *g < r.in.data.convergence[0];
}

// The iterations; true when the orbital gradient fell below the threshold,
// with the number of iterations run in `passes`. In the default arithmetic
// the larger closed shells of an energy alone step by DIIS (scf/diis_steps.h,
// steps_by_diis) and end on the build that converged.
bool iterate(const N4Run& r, double enn, DftN4Energies* e, int32_t* passes) {
  const ScfData& s = r.in.data;
  const int32_t limit = s.iterations[0];
  const bool fast = !rt_reference_kernels();
  ScfDiisSteps* const diis = r.diis;
  int32_t final_iteration = limit <= 1 ? 1 : 0;
  int32_t pairs = 0;
  double previous = 0;
  bool converged = false, confirming = false;
  // The grid's basis values are the same in every iteration: from the
  // second on they are kept (trimmed to what they take after it) in what
  // the pool has beyond twice the whole first iteration's own need, at
  // most half of it, so that the later iterations find the room the first
  // one had.
  int64_t top = -1;
  mem_hook(&top, 0, 't');
  store_exchange_integrals(r);
  // the direct builds from the change keep their integral blocks from build
  // to build in half of the room the store has left, where it is held in
  // memory (as the integral-direct HF SCF's)
  const int64_t kept_bytes = one_pass_changes(r) && !r.stored ? jk_direct_keep_blocks_bytes(rec_free_space() / 2) : 0;
  if (kept_bytes >= 1024) {
    rec_allocate(kKeptBlocks, kept_bytes);
    if (!jk_direct_keep_blocks(kKeptBlocks, kept_bytes)) rec_free(kKeptBlocks);
  }
  for (int32_t k = 0;; ++k) {
    if (k == 1 && top >= 0) {
      int64_t free_bytes = 0, peak = 0;
      mem_hook(&free_bytes, 0, 'm');
      mem_hook(&peak, 0, 'u');
      const int64_t room = free_bytes - 2 * (peak - top);
      grid_xc_keep_block_values(room < free_bytes / 2 ? room : free_bytes / 2);
    }
    // the last iteration's energy comes from a whole build, and so do the
    // builds after it where it did not confirm the convergence
    if (final_iteration) scf_change_build_whole_only(&r.changes);
    build_operator(r, k, k == 0 || final_iteration != 0, enn, e);
    if (k == 1) grid_xc_trim_block_values();
    if (k == 0 || final_iteration) {
      canonicalize(r);
      scf_diagonal_preconditioner("scfH", nullptr, "ea", "eb", 0.25, 0, r.n, r.na, r.nb, r.restricted, 0);
      pairs = 0;
    }
    double g = 0;
    scf_orbital_gradient("scfG", "Fa", "Fb", "Ca", "Cb", &g, r.n, 0, r.n, r.na, r.nb, r.restricted);
    scf_share_gradient_or_stop(&g, master() ? e->total : 0.0, k);
    const bool settled =
        diis != nullptr && !final_iteration && g < s.convergence[0] && settled_on_whole_build(r, k, enn, e, &g);
    // one-pass builds: J of the change from the four-index integrals, J of
    // the whole density the pair-density build's, which part by the
    // screening of the first (1e-11 of E_J) times the change since the
    // last whole build; a whole build once the gradient is below 100
    // thresholds brings that near nothing for the last builds
    scf_change_build_gradient(&r.changes, g, r.cutoff, one_pass_changes(r) ? s.convergence[0] : 0.0);
    if (g < s.convergence[0]) converged = true;
    const bool stop = settled || (final_iteration && (!confirming || converged || k + 1 >= limit));
    double x = s.xmax;
    const bool by_diis = diis != nullptr && !stop;
    if (by_diis) {
      scf_diis_steps_take(diis, "S", "Fa", "Fb", "Ca", "Cb", "ea", "eb", &x);
    } else if (master()) {
      scf_quasi_newton_step("scfX", "scfG", "scfH", &x, &pairs, static_cast<int32_t>(r.m),
                            k > 0 && diis == nullptr ? 1 : 0);
    }
    const double t = tim_section("SCF Equations", 't');
    if (master()) {
      // announced before the line of the iteration that ends, as before a
      // last iteration
      if (settled) std::printf(" converged!\n");
      std::printf(" %3d%18.10lf%15.10lf%13.8lf%13.8lf%9.1lf\n", k, e->total, k == 0 ? 0.0 : e->total - previous, g,
                  x, t);
      std::fflush(stdout);
      previous = e->total;
    }
    *passes = k + 1;
    if (stop) break;
    if (final_iteration) {
      // a convergence seen on a build from the density change stands when
      // the last iteration's whole build confirms it; if not, on with whole
      // builds
      confirming = false;
      final_iteration = 0;
    }
    if (!by_diis) scf_rotate_orbitals("scfX", "Ca", "Cb", r.n, 0, r.n, r.na, r.nb, r.restricted);
    if (g < s.convergence[0] && !final_iteration) {
      confirming = fast && r.changes.count > 0;
      if (confirming) converged = false;
    }
    if (master()) {
      if (g < s.convergence[0]) {
        final_iteration = 1;
        std::printf(" converged!\n");
      } else {
        final_iteration = k + 2 == limit ? 1 : 0;
      }
    }
    msg_transfer(&final_iteration, 1, 1, 0, 'b');
  }
  grid_xc_forget_block_values();
  if (rec_exists(kKeptBlocks)) {
    jk_direct_keep_blocks_end();
    rec_free(kKeptBlocks);
  }
  forget_exchange_integrals(r);
  int32_t flag = converged ? 1 : 0;
  msg_transfer(&flag, 1, 1, 0, 'b');
  return flag != 0;
}

// Whether the SCF steps by DIIS (the default arithmetic, the larger closed
// shells): for an energy alone. The DIIS steps stop, below the threshold,
// at other orbitals than the quasi-Newton steps of the reference
// arithmetic; the energy, stationary in the orbitals, parts from the
// reference's by the square of the orbital gradient left, but what is not
// stationary in them moves to first order: a gradient (distorted benzene
// B3LYP/def2-SVP at the 1e-6 threshold: 7.2e-7 Eh/bohr; 9.7e-8 at 1e-7,
// 2.5e-9 at 1e-8), the Hessian after it, the molecular basis functions of
// task MBF (E0 of butane 3e-5 Eh apart). No tighter convergence of the
// DIIS steps brings them within the 1e-9 the two arithmetics may differ:
// the reference's own gradient lies 2.3e-7 from the converged one there.
// The quasi-Newton steps of the default arithmetic follow the reference's
// (1e-11 Eh/bohr on that benzene).
bool steps_by_diis(const N4Run& r) {
  return !rt_reference_kernels() && r.in.level == 0 && scf_diis_steps_apply(r.restricted, r.na, r.nb, r.n);
}

}  // namespace

void dft_run_four_index_scf(const DftN4Input& in, DftN4Energies* energies) {
  N4Run r(in);
  const ScfData& s = in.data;
  for (const char* label : kTimedSections) tim_section(label, '0');
  tim_section("SCF Equations", '-');

  double enn = 0, nuclear[9] = {};
  intd_stv_records("Molecule", in.ecp, "Basis", "S", "H", "T", "Sxyz", nullptr, nullptr, nullptr, nullptr, &enn,
                   in.field, nuclear, in.four, r.cutoff);
  if (master()) {
    declare_results(r.natom, in.level);
    rec_allocate("QNN", 8 * r.np);  // shell-pair estimates: at most one per pair of functions
    const int64_t sizes[] = {2 * r.np, 3 * r.np, r.np, r.np, 3 * r.m, r.m,
                             2 * static_cast<int64_t>(s.iterations[0] > 1 ? s.iterations[0] : 1) * r.m + r.m};
    for (int32_t k = 0; k < 7; ++k) rec_allocate(kScfScratch[k], 8 * sizes[k]);
    if (!rt_reference_kernels())
      for (const char* const* names : {kPrevious, kChange, kSums})
        for (int32_t k = 0; k < 3; ++k) rec_allocate(names[k], 8 * r.np);
  }
  scf_orthonormalize_orbitals("S", "Ca", r.n);
  if (!r.restricted) scf_orthonormalize_orbitals("S", "Cb", r.n);
  if (master()) {
    std::printf("\n Kohn-Sham Equations (four-index Coulomb and exchange):\n");
    std::printf(" it.       energy         change         gradient     change       time\n");
  }
  DftN4Energies e;
  ScfDiisSteps diis;
  const bool accelerated = steps_by_diis(r);
  if (accelerated) {
    scf_diis_steps_begin(&diis, "Ca", "Cb", r.n, r.na, r.nb, r.restricted);
    r.diis = &diis;
  }
  int32_t passes = 0;
  const bool converged = iterate(r, enn, &e, &passes);
  if (accelerated) scf_diis_steps_end(diis);
  if (master()) {
    if (!converged) std::printf(" no convergence!\n");
    if (!rt_reference_kernels())
      for (const char* const* names : {kSums, kChange, kPrevious})
        for (int32_t k = 2; k >= 0; --k) rec_free(names[k]);
    for (int32_t k = 6; k >= 0; --k) rec_free(kScfScratch[k]);
  }
  scf_energy_weighted_density("W", "Fa", "Fb", "Ca", "Cb", r.n, r.na, r.nb, r.restricted);
  tim_section("SCF Equations", '+');
  for (const char* label : kReportedSections) tim_section(label, 'r');
  if (!converged && master()) rec_free("QNN");
  scf_stop_unless_converged(converged, s.convergence[0], passes);
  if (!r.restricted) {
    double s2 = 0;
    scf_spin_squared("S", "Ca", "Cb", &s2, r.n, r.na, r.nb);
    if (master())
      std::printf(" Spin Squared = %10.6lf (%9.6lf)\n", s2,
                  s2 - 0.25 * (r.na - r.nb) * (r.na - r.nb + 2));
  }
  double kinetic = 0, moments[9] = {};
  scf_expectation_values("D", "T", &kinetic, 0, 1, r.n);
  scf_expectation_values("D", "Sxyz", moments, 0, 9, r.n);
  if (master()) {
    job_total_moments(moments, nuclear);
    write_double("Energy", e.total);
    write_double("ESCF", e.total);
    write_double("ET", kinetic);
    write_double("Ev", e.one_electron - kinetic);
    write_double("EJ", e.coulomb);
    write_double("Ex", e.exchange);
    write_double("Ec", e.correlation);
    const double e6[2] = {e.c6, e.c6_value};
    rec_write("E6", 0, e6, sizeof e6);
    rec_write("Dipole", 0, moments, sizeof moments);
    const bool restricted = r.restricted != 0;
    scf_write_orbital_file(in.scfsave, "Ca", restricted ? "Ca" : "Cb", "ea", restricted ? "ea" : "eb", r.n);
    std::fflush(stdout);
  }
  ks_print_analysis(in.theory, in.options);
  if (energies != nullptr) *energies = e;

  if (in.level >= 1) {
    const int32_t closed = r.closed ? 1 : 0;
    jk_one_electron_gradient("Molecule", "Basis", in.ecp, "D", "W", "Gradient", in.field, 1, 1, in.four, r.cutoff);
    dft_add_coulomb_gradient("Gradient", "D", "Molecule", "Basis", r.cutoff);
    if (r.a != 0)
      dft_add_exchange_gradient("Gradient", "Da", "Db", "QNN", "Molecule", "Basis", r.op, closed, r.a, r.cutoff);
    dft_add_xc_gradient("Gradient", "Da", "Db", "Molecule", "Basis", "Grid", in.functional, closed);
    if (r.c6) dft_add_c6_gradient("Gradient", "Da", "Db", "Molecule", "Basis", "Grid", in.functional, closed);
  }
  if (in.level >= 2) dft_run_four_index_hessian(in);
  if (master()) rec_free("QNN");
}

}  // namespace kelvane
