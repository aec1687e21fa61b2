/*
 * Runs the closed-shell SCF on pair-local fit coefficients, in a plain and a robust form that
 * share one path and differ by the le2 flag of Run. Both public drivers check the reference first;
 * run() then orthonormalizes the orbitals, allocates the work records and calls iterate(), where a
 * pass rebuilds density, Coulomb, exchange and Fock matrices and computes a quasi-Newton step.
 * Data moves between the steps through named records, so the order of calls decides what a record
 * holds. The gradient densities come last because they overwrite the fit coefficients and, in the
 * robust form, the stored integrals.
 */
#include "ri/ri_le_scf.h"

#include <algorithm>
#include <cstdio>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "ri/ri_pair_fit.h"
#include "ri/ri_scf_steps.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

constexpr const char* kCoulomb = "Coulomb Matrix";
constexpr const char* kToMno = "Transformation (m|nn) -> (m|no)";
constexpr const char* kToMoo = "Transformation (m|no) -> (m|oo)";
constexpr const char* kBackToMno = "Transformation (m|oo) -> (m|no)";
constexpr const char* kBackToMnn = "Transformation (m|no) -> (m|nn)";
constexpr const char* kExchange = "Exchange Matrix";
constexpr const char* kScf = "SCF Equations";

struct Run {
  // Held by reference, so the caller's record names must outlive the run. The energies in e are
  // pointers, which iterate() reads back after build() has passed them to the energy routine.
  const RiLeRecords& r;
  RiHfEnergies e;
  int32_t na, nb, n, m;
  double threshold;
  int32_t iteration_limit, gradient;
  bool le2;
  int64_t nn() const { return int64_t{n} * (n + 1) / 2; }
};

// Fitted density d, potential v (LE: V d; LE2: gamma - V d) and J into
// "FJ" from the total density "D".
void coulomb(const Run& s) {
  const RiLeRecords& r = s.r;
  tim_section(kCoulomb, '-');
  ri_pair_fit_density(r.pair_index, r.pair_values, r.d, r.dm, 1);
  if (s.le2) {
    // The projection puts gamma into vm and the next call adds -V d to it (factors -1 and 1), so
    // this order is fixed. J is the derivative of gamma.d - d V d / 2 with respect to the density:
    // the stored integrals contracted with d, plus the fit coefficients contracted with gamma - V
    // d, which vanishes when d solves the fit equations exactly.
    intd_fit_project_density_stored(r.layout, r.values, r.d, r.vm, 1);
    ri_fit_metric_times_vectors(r.metric, r.dm, r.vm, -1.0, 1.0, s.m, 1);
    intd_coulomb_from_fit_stored(r.layout, r.values, r.fj, r.dm, 1);
    ri_pair_fit_coulomb(r.pair_index, r.pair_values, r.fnn, r.vm, 1);
    if (run_state.master) scf_record_axpby(r.fj, r.fj, r.fnn, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(s.nn()));
  } else {
    ri_fit_metric_times_vectors(r.metric, r.dm, r.vm, 1.0, 0.0, s.m, 1);
    ri_pair_fit_coulomb(r.pair_index, r.pair_values, r.fj, r.vm, 1);
  }
  tim_section(kCoulomb, '+');
}

// The (m|no) records of the occupied orbitals: the pair-local fit, and for
// LE2 the stored integrals.
void half_transform(const Run& s) {
  const RiLeRecords& r = s.r;
  tim_section(kToMno, '-');
  ri_pair_fit_transform_mnn_to_mno(r.qmna, r.pair_index, r.pair_values, r.ca, 0, s.na);
  if (s.le2) ri_transform_mnn_to_mno(r.rmna, r.layout, r.values, r.ca, 0, s.na, 1);
  tim_section(kToMno, '+');
}

// Densities, J, -K into "Fa" and the energy with the Fock matrix.
void build(const Run& s) {
  const RiLeRecords& r = s.r;
  scf_density_from_orbitals(r.da, nullptr, r.ca, s.n, s.na);
  // With equal alpha and beta densities the total is Da added to itself; Db is not formed here.
  if (run_state.master) scf_record_axpby(r.d, r.da, r.da, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(s.nn()));
  coulomb(s);
  half_transform(s);
  tim_section(kExchange, '-');
  if (s.le2)
    ri_pair_fit_robust_exchange(r.fa, r.rmna, r.qmna, r.metric, s.na);
  else
    ri_pair_fit_exchange(r.fa, r.qmna, r.metric, s.na);
  tim_section(kExchange, '+');
  // "Fa" goes in as the exchange matrix and comes out as the Fock matrix, so the exchange has to
  // be rebuilt before this call can be repeated.
  scf_energy_and_fock(r.hamiltonian, r.fj, r.fa, r.fb, r.fa, r.fb, r.da, r.db, r.d, s.e.constant, s.e.one_electron,
                      s.e.coulomb, s.e.exchange, s.e.total, 1.0, s.n, 1);
}

// Quasi-Newton passes; the pass after the decision to stop recomputes the
// energy with the final orbitals and leaves canonical ones. Returns whether
// the orbital gradient fell below the threshold.
bool iterate(const Run& s) {
  const RiLeRecords& r = s.r;
  const bool master = run_state.master != 0;
  const int32_t npar = static_cast<int32_t>(scf_rotation_count(s.n, s.na, s.nb, 1));
  // With an iteration limit below 1 the first pass is already the last one: energy and canonical
  // orbitals are produced, but no rotation is applied.
  int32_t last = s.iteration_limit < 1, pairs = 0;
  bool converged = false;
  for (int32_t it = 0;; ++it) {
    build(s);
    // Canonicalizing replaces the orbitals that the stored quasi-Newton pairs refer to, so the
    // preconditioner is rebuilt from the new orbital energies and the pair count returns to zero.
    if (it == 0 || last) {
      ri_scf_canonicalize(r.fa, r.fb, r.ca, r.cb, r.ea, r.eb, s.n, s.na, s.nb, 1);
      scf_diagonal_preconditioner(r.scf_z, nullptr, r.ea, r.eb, 0.25, 0, s.n, s.na, s.nb, 1, 0);
      pairs = 0;
    }
    double g = 0;
    scf_orbital_gradient(r.scf_g, r.fa, r.fb, r.ca, r.cb, &g, s.n, 0, s.n, s.na, s.nb, 1);
    scf_share_gradient_or_stop(&g, master ? *s.e.total : 0.0, it);
    double x = 0.25;
    scf_quasi_newton_step(r.scf_x, r.scf_g, r.scf_z, &x, &pairs, npar, it >= 1);
    const double t = tim_section(kScf, 't');
    if (master) {
      std::printf(" it=%3d: E=%15.12lf g=%10.8lf x=%10.8lf t=%8.1lf\n", it, *s.e.total, g, x, t);
      std::fflush(stdout);
    }
    // The flag is not taken back: once a pass falls below the threshold, the closing pass counts
    // as converged even if its own gradient comes out slightly larger.
    if (g < s.threshold) converged = true;
    if (last) break;
    // The last argument reports that the limit is used up. With a limit of 20 it turns true at it
    // = 19, which leaves it = 20 as the closing pass without a rotation.
    last = ri_scf_rotate_and_decide(r.scf_x, r.ca, r.cb, s.n, s.na, s.nb, 1, g, s.threshold,
                                    it + 1 >= s.iteration_limit);
  }
  return converged;
}

// Gradient densities: "PMM", and dE/dc (and, LE2, dE/d(m|n n')) written over
// the coefficient (and stored-integral) records.
void gradient_densities(const Run& s) {
  const RiLeRecords& r = s.r;
  const int32_t na = s.na, M = s.m;
  // The closing pass canonicalizes the orbitals after build() has made its half-transformed
  // records, so these are made again with the orbitals now in "Ca".
  half_transform(s);
  tim_section(kToMoo, '-');
  ri_transform_mno_to_mvo(r.qmaa, r.qmna, r.ca, 0, na, na);
  if (s.le2) ri_transform_mno_to_mvo(r.rmaa, r.rmna, r.ca, 0, na, na);
  tim_section(kToMoo, '+');
  // The factor is the derivative of the Coulomb energy with respect to V: 0.5 d d for d V d / 2,
  // and -0.5 d d for gamma.d - d V d / 2. The factor 0.0 starts "PMM" afresh, so the exchange
  // terms below have to be added after this call.
  scf_packed_outer_product_record(r.pmm, r.dm, s.le2 ? -0.5 : 0.5, 0.0, M, 1);
  if (s.le2) ten_build_diagonal_vector_blocks(r.dmaa, r.dm, 1.0, 2.0, na, s.nb, M);
  ten_build_diagonal_vector_blocks(r.pmaa, r.vm, 1.0, 2.0, na, s.nb, M);
  if (s.le2)
    ri_pair_fit_robust_exchange_gradient_terms(r.dmaa, r.pmaa, r.pmm, r.rmaa, r.qmaa, r.metric, 2.0, na, na, M);
  else
    ri_pair_fit_exchange_gradient_terms(r.pmaa, r.pmm, r.qmaa, r.metric, 2.0, na, na, M);
  tim_section(kBackToMno, '-');
  // From here on "Rmna" and "Qmna" hold gradient densities in place of half-transformed integrals
  // and coefficients; the last step carries them over the input records.
  if (s.le2) ri_back_transform_mxo_to_mno(r.dmaa, r.rmna, r.rmna, r.ca, 0, na, na, 0);
  ri_back_transform_mxo_to_mno(r.pmaa, r.qmna, r.qmna, r.ca, 0, na, na, 0);
  tim_section(kBackToMno, '+');
  tim_section(kBackToMnn, '-');
  if (s.le2) ri_transform_mno_to_mnn(r.rmna, r.layout, r.values, r.ca, 0, na, 0);
  ri_pair_fit_transform_mno_to_mnn(r.qmna, r.pair_index, r.pair_values, r.ca, 0, na, 0);
  tim_section(kBackToMnn, '+');
  rec_free(r.pmaa);
  if (s.le2) {
    rec_free(r.dmaa);
    rec_free(r.rmaa);
  }
  rec_free(r.qmaa);
}

void run(const Run& s) {
  const RiLeRecords& r = s.r;
  const bool master = run_state.master != 0;
  const char* labels[] = {kCoulomb, kToMno, kToMoo, kBackToMno, kBackToMnn, kExchange, kScf};
  for (const char* label : labels) tim_section(label, '0');
  tim_section(kScf, '-');
  scf_orthonormalize_orbitals(r.overlap, r.ca, s.n);
  const int64_t npar = scf_rotation_count(s.n, s.na, s.nb, 1);
  if (master) {
    std::printf("\n\n HF: No=%d,%d N=%d M=%d\n", s.na, s.nb, s.n, s.m);
    std::fflush(stdout);
    rec_allocate(r.fnn, 8 * std::max<int64_t>(1, s.nn()));
    rec_allocate(r.dm, 8 * std::max(1, s.m));
    rec_allocate(r.vm, 8 * std::max(1, s.m));
    rec_allocate(r.scf_g, 8 * 3 * npar);
    rec_allocate(r.scf_x, 8 * npar);
    // The record grows with the iteration limit and also holds the preconditioner: a limit of 20
    // gives room for 41 vectors of npar numbers.
    rec_allocate(r.scf_z, 8 * (2 * int64_t{std::max(0, s.iteration_limit)} + 1) * npar);
  }
  const bool converged = iterate(s);
  scf_energy_weighted_density(r.w, r.fa, r.fb, r.ca, r.cb, s.n, s.na, s.nb, 1);
  // Without convergence the coefficient and integral records keep their input contents.
  if (converged && s.gradient) gradient_densities(s);
  if (s.le2) rec_free(r.rmna);
  rec_free(r.qmna);
  if (master)
    for (const char* name : {r.scf_z, r.scf_x, r.scf_g, r.vm, r.dm, r.fnn}) rec_free(name);
  tim_section(kScf, '+');
  for (const char* label : labels) tim_section(label, 'r');
  // The plain fit's exchange of an orbital pair can exceed the exact one, so
  // its energy has no lower bound at the true energy and the SCF can fall
  // away from it; the robust form cannot exceed the exact exchange.
  if (!converged && !s.le2 && master)
    std::printf("\n note: the plain pair-local fit (LE names) has no lower bound at the exact energy, so its SCF"
                " can fall away; the robust fit of the LE2 names cannot exceed the exact exchange\n");
  // Placed after the clean-up and the note, so that a stop for missing convergence comes with the
  // work records released and the timings reported.
  scf_stop_unless_converged(converged, s.threshold, s.iteration_limit);
}

}  // namespace

RiLeRecords ri_le_default_records() {
  // The initializer is positional: the 39 names must follow the member order of RiLeRecords, and
  // two swapped names would still compile.
  return RiLeRecords{"S",    "H",    "ICmnn", "Cmnn", "IMNN", "VMNN", "VMM",  "PMM",  "Ca",   "Cb",
                     "ea",   "eb",   "Da",    "Db",   "D",    "W",    "Fa",   "Fb",   "FJ",   "Fna",
                     "Fnb",  "Fnn",  "Rmna",  "Rmnb", "Qmna", "Qmnb", "Rmaa", "Rmbb", "Qmaa", "Qmbb",
                     "Dmaa", "Dmbb", "Pmaa",  "Pmbb", "dm",   "vm",   "scfG", "scfX", "scfZ"};
}

void ri_le_require_closed_shell(const char* method, int32_t na, int32_t nb, int32_t restricted) {
  // For example 5 and 5 restricted electrons pass, while 5 and 4, or 5 and 5 with restricted = 0,
  // stop the run.
  if (restricted != 0 && na == nb) return;
  run_fatal_stop_printf("\n theory %s: the pair-local fit is built for closed shells only (restricted orbitals,"
                        " equal alpha and beta electron counts; here %d and %d%s)\n",
                        method, na, nb, restricted != 0 ? "" : ", unrestricted");
}

void ri_hf_family_scf(const RiLeRecords& r, RiHfEnergies energies, int32_t na, int32_t nb, int32_t n, int32_t m,
                      int32_t restricted, double threshold, int32_t iteration_limit, int32_t gradient) {
  ri_le_require_closed_shell("LE", na, nb, restricted);
  // The layout and values names are not used on this path, so they may be null here, unlike in the
  // robust driver.
  run(Run{r, energies, na, nb, n, m, threshold, iteration_limit, gradient, false});
}

void ri_hf_family_scf_le2(const RiLeRecords& r, RiHfEnergies energies, int32_t na, int32_t nb, int32_t n, int32_t m,
                          int32_t restricted, double threshold, int32_t iteration_limit, int32_t gradient) {
  ri_le_require_closed_shell("LE2", na, nb, restricted);
  if (r.layout == nullptr || r.values == nullptr)
    run_fatal_stop_printf("\n theory LE2: the robust pair-local fit needs the stored three-centre integrals"
                          " (\"direct\" 0)\n");
  run(Run{r, energies, na, nb, n, m, threshold, iteration_limit, gradient, true});
}

}  // namespace kelvane
