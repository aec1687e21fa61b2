/*
 * Solves the Hartree-Fock equations by two routes: from the stored three-centre integrals alone,
 * and from those combined with a pair-local fit. Each pass of either loop localises the occupied
 * orbitals, builds densities, Coulomb and exchange matrices, turns them into energies and Fock
 * matrices, and takes a quasi-Newton orbital step. The steps hand data on through named records,
 * so their order matters: a pass frees the previous pass's exchange intermediates before making
 * its own, and the last set stays for the driver. The drivers declare the master's work records,
 * run the loop, clean up, and check convergence last.
 */
#include "ri/ri_sorted_scf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "integrals/drivers/fit_stored_coulomb.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "linalg/print.h"
#include "ri/ri_coulomb.h"
#include "ri/ri_exchange.h"
#include "ri/ri_le_scf.h"
#include "ri/ri_pair_fit.h"
#include "ri/ri_scf_steps.h"
#include "ri/ri_sorted.h"
#include "ri/ri_sorted_exchange.h"
#include "runtime/runtime.h"
#include "scf/hf_scf.h"
#include "scf/localize.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

constexpr const char* kCoulomb = "Coulomb";
constexpr const char* kExchange = "Exchange";
constexpr const char* kScf = "SCF Equations";

// Keeps the record names by reference and the energies through pointers, so both must outlive the
// run. The driver fills it by position, so the member order has to match that initialiser.
struct Run {
  const RiSortedLocalRecords& r;
  RiHfEnergies e;
  double cut;
  int32_t na, nb, n, restricted, m;
  double threshold;
  int32_t iteration_limit, gradient;
  // The flag and the counts both matter: restricted with na = 5 and nb = 4 is rohf and open,
  // restricted 5 and 5 is closed, and unrestricted 5 and 5 is still open because each spin has its
  // own orbitals.
  bool closed() const { return restricted && na == nb; }
  bool rohf() const { return restricted && na != nb; }
  bool open() const { return !closed(); }
};

// Localised occupied orbitals and the densities of the canonical ones.
void localise(const Run& s) {
  const RiSortedLocalRecords& r = s.r;
  if (s.rohf()) {
    // Closed-shell and singly occupied orbitals are localised apart so that they do not mix; the
    // beta chain later takes the first nb columns of loc_ca as the closed shells. With na = 5 and
    // nb = 4 the two calls cover orbitals 0 to 3 and orbital 4.
    scf_localize_orbitals(r.loc_ca, nullptr, r.ca, r.dipoles, 0, s.nb, s.n);
    scf_localize_orbitals(r.loc_ca, nullptr, r.ca, r.dipoles, s.nb, s.na - s.nb, s.n);
  } else {
    scf_localize_orbitals(r.loc_ca, nullptr, r.ca, r.dipoles, 0, s.na, s.n);
    if (!s.restricted) scf_localize_orbitals(r.loc_cb, nullptr, r.cb, r.dipoles, 0, s.nb, s.n);
  }
  // Localising only rotates occupied orbitals among themselves, which leaves the density
  // unchanged, so the canonical orbitals give the same result.
  scf_density_from_orbitals(r.da, nullptr, r.ca, s.n, s.na);
  // A closed shell gets no beta density here; the Coulomb call passes da for both spins instead.
  if (s.open()) scf_density_from_orbitals(r.db, nullptr, s.restricted ? r.ca : r.cb, s.n, s.nb);
}

// The intermediates of a pass, newest first.
void free_intermediates(const Run& s) {
  const RiSortedLocalRecords& r = s.r;
  // With two chains the pair densities were made after both chains, so they go first and beta
  // precedes alpha throughout, the reverse of the order in exchange(). With one chain the density
  // is simply its last record.
  if (s.open()) {
    rec_free(r.beta.pair_density);
    rec_free(r.alpha.pair_density);
    ri_sorted_free_chain(r.beta, false);
    ri_sorted_free_chain(r.alpha, false);
  } else {
    ri_sorted_free_chain(r.alpha, true);
  }
}

// Exchange through the sorted intermediates: the exchange columns of the
// localised orbitals (ordinary passes) or the AO exchange matrices (final
// pass) into "Fa" ("Fb").
void exchange(const Run& s, int32_t pass, bool final_pass) {
  const RiSortedLocalRecords& r = s.r;
  tim_section(kExchange, '-');
  // The first pass has nothing to free. The intermediates of the last pass outlive the loop
  // because the gradient densities are built from them.
  if (pass > 0) free_intermediates(s);
  // the beta chain of a restricted open shell: the localised closed-shell
  // orbitals, their exchange acting on all occupied orbitals
  const char* beta_orbitals = s.restricted ? r.loc_ca : r.loc_cb;
  // For a restricted open shell with na = 5 and nb = 4, the beta chain has 4 orbitals in the shell
  // domains but 5 pair partners, so "Fnb" receives 5 columns, matching the loc_ca columns used
  // with it below.
  const int32_t beta_columns = s.restricted ? s.na : s.nb;
  double ex = 0;
  if (s.closed()) {
    ri_print_screening_patterns(r.qna, r.shell_pairs, r.loc_ca, r.layout, s.na);
    ri_sorted_forward_chain(r.alpha, r.values, r.layout, r.loc_ca, 0, s.na, r.loc_ca, 0, s.na, s.cut);
    ri_pair_exchange_energy(r.alpha.pair_values, r.alpha.pair_density, r.alpha.pair_layout, r.metric, r.loc_eaa, &ex);
    // Contracts the pair factors P = -V^-1 R with the owners' half-transformed integrals, so the
    // minus sign of the exchange is already in the columns.
    ri_domain_back_transform_to_columns(r.alpha.pair_density, r.alpha.pair_layout, r.alpha.owner_values,
                                        r.alpha.owner_layout, r.fna, 0, 0);
  } else {
    ri_sorted_forward_chain(r.alpha, r.values, r.layout, r.loc_ca, 0, s.na, r.loc_ca, 0, s.na, s.cut);
    ri_sorted_forward_chain(r.beta, r.values, r.layout, beta_orbitals, 0, s.nb, beta_orbitals, 0, beta_columns,
                            s.cut);
    ri_pair_exchange_energy(r.alpha.pair_values, r.alpha.pair_density, r.alpha.pair_layout, r.metric, r.loc_eaa, &ex);
    ri_domain_back_transform_to_columns(r.alpha.pair_density, r.alpha.pair_layout, r.alpha.owner_values,
                                        r.alpha.owner_layout, r.fna, 0, 0);
    // With restricted orbitals no beta matrix is named, so the master writes none.
    ri_pair_exchange_energy(r.beta.pair_values, r.beta.pair_density, r.beta.pair_layout, r.metric,
                            s.restricted ? nullptr : r.loc_ebb, &ex);
    ri_domain_back_transform_to_columns(r.beta.pair_density, r.beta.pair_layout, r.beta.owner_values,
                                        r.beta.owner_layout, r.fnb, 0, 0);
  }
  // The columns hold the exchange acting on occupied orbitals and leave its virtual-virtual part
  // undetermined. The final pass therefore builds the whole matrix from the owners' blocks, so
  // these must still be allocated here.
  if (final_pass) {
    ri_exchange_matrix_from_owned_orbitals(r.alpha.owner_values, r.alpha.owner_layout, r.metric, r.fa);
    if (s.open()) ri_exchange_matrix_from_owned_orbitals(r.beta.owner_values, r.beta.owner_layout, r.metric, r.fb);
    tim_section(kExchange, '+');
    return;
  }
  tim_section(kExchange, '+');
  ri_exchange_from_mo_columns(r.fa, r.overlap, r.fna, r.loc_ca, s.n, s.na);
  if (s.open()) ri_exchange_from_mo_columns(r.fb, r.overlap, r.fnb, beta_orbitals, s.n, beta_columns);
}

bool iterate(const Run& s) {
  const RiSortedLocalRecords& r = s.r;
  const bool master = run_state.master != 0;
  // With a limit below 1 the first pass is also the final one: energies and Fock matrices are
  // evaluated for the starting orbitals and no step is taken.
  int32_t final_pass = s.iteration_limit < 1, pairs = 0;
  bool converged = false;
  double previous = 0;
  // The loop has no bound of its own and ends after the pass flagged as final. With a limit of 20,
  // the last argument of the deciding call first becomes true at it = 19, the twentieth pass.
  for (int32_t it = 0;; ++it) {
    localise(s);
    tim_section(kCoulomb, '-');
    ri_coulomb_matrix(r.fj, r.da, s.closed() ? r.da : r.db, r.layout, r.values, r.metric, r.fit);
    tim_section(kCoulomb, '+');
    exchange(s, it, final_pass != 0);
    // "Fa" and "Fb" are passed twice: they enter holding the exchange matrices and leave holding
    // the Fock matrices, so exchange() has to refill them in every pass.
    scf_energy_and_fock(r.hamiltonian, r.fj, r.fa, r.fb, r.fa, r.fb, r.da, r.db, r.d, s.e.constant,
                        s.e.one_electron, s.e.coulomb, s.e.exchange, s.e.total, 1.0, s.n, s.closed() ? 1 : 0);
    // Canonical orbitals come with fresh orbital energies, from which the diagonal preconditioner
    // is rebuilt. Update pairs gathered for the former orbitals no longer fit, so their count
    // returns to zero.
    if (it == 0 || final_pass) {
      ri_scf_canonicalize(r.fa, r.fb, r.ca, r.cb, r.ea, r.eb, s.n, s.na, s.nb, s.restricted);
      scf_diagonal_preconditioner(r.scf_z, nullptr, r.ea, r.eb, 0.25, 0, s.n, s.na, s.nb, s.restricted, 0);
      pairs = 0;
    }
    // The total energy is read on the master alone, which holds it; other nodes pass zero. Every
    // node branches on g, so it must be the same on all of them or their collective calls fall out
    // of step.
    const double g = ri_scf_quasi_newton_line(r.scf_g, r.scf_x, r.scf_z, r.fa, r.fb, r.ca, r.cb,
                                              master ? *s.e.total : 0.0, &previous, 0.25, &pairs, it, s.n, s.na,
                                              s.nb, s.restricted, kScf);
    // The flag is never cleared. If a pass reaches 6e-9 with a threshold of 1e-8 and the final
    // pass then gives 2e-8, the run still counts as converged.
    if (g < s.threshold) converged = true;
    // Leaving before the rotation keeps the orbitals consistent with the Fock matrices and
    // energies just computed.
    if (final_pass) break;
    final_pass = ri_scf_rotate_and_decide(r.scf_x, r.ca, r.cb, s.n, s.na, s.nb, s.restricted, g, s.threshold,
                                          it + 1 >= s.iteration_limit);
  }
  return converged;
}

// "PMM" and the three-index density over the stored integrals (closed
// shells).
void gradient_densities(const Run& s) {
  const RiSortedLocalRecords& r = s.r;
  const RiSortedChain& c = r.alpha;
  // With e = 1 and f = 2, "PMM" becomes -0.5 d d^T plus the sum of P P^T, and each pair block
  // becomes 2 P, with 2 d added on the orbital's own pair. The calls below then walk the forward
  // chain backwards, reusing its records for the densities.
  ri_pair_gradient_densities(c.pair_density, c.pair_layout, r.pmm, r.fit, 1.0, 2.0);
  ri_domain_back_transform_mvo(c.pair_density, c.pair_layout, c.owner_values, c.owner_layout, r.loc_ca, 0);
  ri_scatter_orbitals_from_owners(c.owner_values, c.owner_layout, c.orbital_values, c.orbital_layout);
  ri_sort_orbitals_to_shells(c.orbital_values, c.orbital_layout, c.domain_values, c.domain_layout);
  // The last step puts the density in place of the stored integrals, so no further exchange or
  // Coulomb build can follow it.
  ri_domain_back_transform_mon(c.domain_values, c.domain_layout, r.values, r.layout, r.loc_ca, 0);
}

// A zero count still gets one double, so a system without orbital rotations has valid 8-byte
// records to pass around and free.
void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * std::max<int64_t>(1, doubles)); }

// ---------------------------------------------------------------- robust form

constexpr const char* kCoulombMatrix = "Coulomb Matrix";

// Carries no beta count: this form treats closed shells, and na stands for both spins in the calls
// below.
struct RobustRun {
  const RiSortedRobustRecords& r;
  RiHfEnergies e;
  double cut;
  int32_t na, n, m;
  // Length of a packed symmetric matrix: n = 7 gives 7 * 8 / 2 = 28 doubles.
  int64_t nn() const { return int64_t{n} * (n + 1) / 2; }
};

// J = (nn'|m) dm + C(m, nn') (vm - V dm) into the first triangle of "Fnn".
void robust_coulomb(const RobustRun& s) {
  const RiSortedRobustRecords& r = s.r;
  tim_section(kCoulombMatrix, '-');
  // The projection (m|nn') D must be in "vm" before the metric step, which subtracts V dm from it
  // in place and leaves the residual that the pair fit expands.
  intd_fit_project_density_stored(r.layout, r.values, r.d, r.vm, 1);
  ri_pair_fit_density(r.pair_index, r.pair_values, r.d, r.dm, 1);
  ri_fit_metric_times_vectors(r.metric, r.dm, r.vm, -1.0, 1.0, s.m, 1);
  ri_pair_fit_coulomb(r.pair_index, r.pair_values, r.fnn, r.vm, 1);
  // The stored-integral step writes the first triangle again, so the pair-fit part is first set
  // aside in the second and added back afterwards. For n = 7 the copy occupies bytes 224 to 447,
  // which is why "Fnn" is declared with twice the packed length.
  if (run_state.master) rec_copy(r.fnn, r.fnn, 8 * s.nn(), 0, 8 * s.nn());
  intd_coulomb_from_fit_stored(r.layout, r.values, r.fnn, r.dm, 1);
  if (run_state.master)
    scf_record_axpby(r.fnn, r.fnn, r.fnn, 1.0, 1.0, 0, 0, static_cast<int32_t>(s.nn()), static_cast<int32_t>(s.nn()));
  tim_section(kCoulombMatrix, '+');
}

void free_robust_intermediates(const RiSortedRobustRecords& r) {
  // Reverse of the order of creation: the fit chain is made first, then the integral chain, then
  // both pair densities together.
  rec_free(r.q.pair_density);
  rec_free(r.r.pair_density);
  ri_sorted_free_chain(r.r, false);
  ri_sorted_free_chain(r.q, false);
}

// The exchange columns of the localised orbitals in the robust form, then
// -K into "Fa".
void robust_exchange(const RobustRun& s, int32_t pass) {
  const RiSortedRobustRecords& r = s.r;
  if (pass > 0) free_robust_intermediates(r);
  const RiSortedChain &q = r.q, &c = r.r;
  ri_domain_transform_pair_fit(q.domain_values, q.domain_layout, r.pair_values, r.pair_index, r.loc_ca, 0, s.na,
                               s.cut);
  ri_sort_shells_to_orbitals(q.orbital_values, q.orbital_layout, q.domain_values, q.domain_layout);
  ri_gather_orbitals_on_owners(q.owner_values, q.owner_layout, q.orbital_values, q.orbital_layout);
  ri_domain_transform_mno(q.pair_values, q.pair_layout, q.owner_values, q.owner_layout, r.loc_ca, 0, s.na, s.cut);
  ri_domain_transform_mnn(c.domain_values, c.domain_layout, r.values, r.layout, r.loc_ca, 0, s.na, s.cut);
  ri_sort_shells_to_orbitals(c.orbital_values, c.orbital_layout, c.domain_values, c.domain_layout);
  // The integral chain takes its owners from the fit chain's layout, so both own the same orbitals
  // in the same order, as the pair exchange requires. The fit chain must therefore be gathered
  // first.
  ri_gather_orbitals_on_owners(c.owner_values, c.owner_layout, c.orbital_values, c.orbital_layout, q.owner_layout);
  ri_domain_transform_mno(c.pair_values, c.pair_layout, c.owner_values, c.owner_layout, r.loc_ca, 0, s.na, s.cut);
  double ex = 0;
  // The factors come back crossed: -Q on R's layout and V Q - R on Q's. Contracting them with R
  // and Q gives -(2 R Q - Q V Q); with plain numbers R = 3, Q = 2, V = 1 that is 3 * (-2) + 2 * (2
  // - 3) = -8, against Koo = 12 - 4 = 8.
  ri_robust_pair_exchange(c.pair_values, c.pair_density, c.pair_layout, q.pair_values, q.pair_density,
                          q.pair_layout, r.metric, &ex);
  ri_domain_back_transform_to_columns(c.pair_density, c.pair_layout, c.owner_values, c.owner_layout, r.fna, 0, 0);
  // The last argument of 1 adds this part to the columns started by the call above with 0, so the
  // two calls cannot be swapped as they stand.
  ri_domain_back_transform_to_columns(q.pair_density, q.pair_layout, q.owner_values, q.owner_layout, r.fna, 0, 1);
  ri_exchange_from_mo_columns(r.fa, r.overlap, r.fna, r.loc_ca, s.n, s.na);
}

bool robust_iterate(const RobustRun& s, int32_t iteration_limit, double threshold) {
  const RiSortedRobustRecords& r = s.r;
  const bool master = run_state.master != 0;
  int32_t final_pass = iteration_limit < 1, pairs = 0;
  bool converged = false;
  double previous = 0;
  for (int32_t it = 0;; ++it) {
    scf_localize_orbitals(r.loc_ca, nullptr, r.ca, r.dipoles, 0, s.na, s.n);
    scf_density_from_orbitals(r.da, nullptr, r.loc_ca, s.n, s.na);
    // The total density is twice the alpha density. It has to exist before the Coulomb step, which
    // projects and fits "D" rather than "Da".
    if (master) scf_record_axpby(r.d, r.da, r.da, 1.0, 1.0, 0, 0, 0, static_cast<int32_t>(s.nn()));
    robust_coulomb(s);
    robust_exchange(s, it);
    scf_energy_and_fock(r.hamiltonian, r.fnn, r.fa, r.fb, r.fa, r.fb, r.da, r.db, r.d, s.e.constant,
                        s.e.one_electron, s.e.coulomb, s.e.exchange, s.e.total, 1.0, s.n, 1);
    if (it == 0 || final_pass) {
      ri_scf_canonicalize(r.fa, r.fb, r.ca, r.cb, r.ea, r.eb, s.n, s.na, s.na, 1);
      scf_diagonal_preconditioner(r.scf_z, nullptr, r.ea, r.eb, 0.25, 0, s.n, s.na, s.na, 1, 0);
      pairs = 0;
    }
    const double g = ri_scf_quasi_newton_line(r.scf_g, r.scf_x, r.scf_z, r.fa, r.fb, r.ca, r.cb,
                                              master ? *s.e.total : 0.0, &previous, 0.25, &pairs, it, s.n, s.na,
                                              s.na, 1, kScf);
    if (g < threshold) converged = true;
    if (final_pass) break;
    // Reached in ordinary passes only; the rotated "Ca" is localised again at the top of the next
    // pass.
    final_pass = ri_scf_rotate_and_decide(r.scf_x, r.ca, r.cb, s.n, s.na, s.na, 1, g, threshold,
                                          it + 1 >= iteration_limit);
  }
  return converged;
}

}  // namespace

RiSortedRobustRecords ri_sorted_robust_default_records() {
  RiSortedRobustRecords r{};
  r.overlap = "S", r.hamiltonian = "H", r.dipoles = "Sxyz", r.ca = "Ca", r.cb = "Cb", r.ea = "ea", r.eb = "eb";
  r.loc_ca = "loc_Ca", r.loc_cb = "loc_Cb", r.da = "Da", r.db = "Db", r.fa = "Fa", r.fb = "Fb", r.d = "D";
  r.w = "W", r.fnn = "Fnn", r.fna = "Fna", r.fnb = "Fnb", r.pair_index = "ICmnn", r.pair_values = "Cmnn";
  r.layout = "IMNN", r.values = "VMNN", r.metric = "VMM";
  // Filled by position: layout and values for each of the four stages, then the pair density. All
  // members have the same type, so a changed order in RiSortedChain would swap names without a
  // compile error.
  r.q = {"IQman", "Qman", "IQmna", "Qmna", "IQMNa", "QMNa", "IQmaa", "Qmaa", "Vmaa"};
  r.r = {"IRman", "Rman", "IRmna", "Rmna", "IRMNa", "RMNa", "IRmaa", "Rmaa", "Pmaa"};
  r.dm = "dm", r.vm = "vm", r.scf_g = "scfG", r.scf_x = "scfX", r.scf_z = "scfZ";
  return r;
}

void ri_hf_sorted_scf(const RiSortedRobustRecords& r, RiHfEnergies energies, const double* cutoffs, int32_t na,
                      int32_t nb, int32_t n, int32_t restricted, int32_t m, double threshold,
                      int32_t iteration_limit) {
  ri_le_require_closed_shell("LE2", na, nb, restricted);
  if (r.layout == nullptr || r.values == nullptr)
    run_fatal_stop_printf("\n theory LE2: the sorted robust SCF needs the stored three-centre integrals"
                          " (\"direct\" 0)\n");
  // The threshold is the second entry, so the caller's array needs at least two.
  const RobustRun s{r, energies, cutoffs[1], na, n, m};
  for (const char* label : {kCoulombMatrix, kScf}) tim_section(label, '0');
  tim_section(kScf, '-');
  scf_orthonormalize_orbitals(r.overlap, r.ca, n);
  const bool master = run_state.master != 0;
  if (master) {
    const int64_t nrot = scf_rotation_count(n, na, nb, 1), N = n;
    declare(r.loc_ca, N * na);
    declare(r.loc_cb, N * na);
    declare(r.fnn, 2 * s.nn());
    declare(r.fna, N * na);
    declare(r.fnb, N * na);
    declare(r.scf_g, 3 * nrot);
    declare(r.scf_x, nrot);
    // Room for 2 * limit + 1 vectors of rotation length, 41 for a limit of 20. Clamping at zero
    // leaves one for a negative limit, since the single final pass still writes the diagonal
    // preconditioner.
    declare(r.scf_z, (2 * int64_t{std::max(0, iteration_limit)} + 1) * nrot);
    declare(r.dm, m);
    declare(r.vm, m);
    std::printf("    HF:\n it.      E        dE    g   x    time\n");
    std::fflush(stdout);
  }
  const bool converged = robust_iterate(s, iteration_limit, threshold);
  // Needs the Fock matrices and orbitals of the final pass, which nothing has rotated since.
  scf_energy_weighted_density(r.w, r.fa, r.fb, r.ca, r.cb, n, na, nb, 1);
  free_robust_intermediates(r);
  if (master)
    for (const char* name : {r.vm, r.dm, r.scf_z, r.scf_x, r.scf_g, r.fnb, r.fna, r.fnn, r.loc_cb, r.loc_ca})
      rec_free(name);
  tim_section(kScf, '+');
  for (const char* label : {kCoulombMatrix, kScf}) tim_section(label, 'r');
  // Comes last so that records are freed and timings reported before a run without convergence can
  // stop.
  scf_stop_unless_converged(converged, threshold, iteration_limit);
}

RiSortedLocalRecords ri_sorted_local_default_records() {
  RiSortedLocalRecords r{};
  r.overlap = "S", r.hamiltonian = "H", r.dipoles = "Sxyz", r.layout = "IMNN", r.values = "VMNN", r.metric = "VMM";
  r.shell_pairs = "QNN", r.ca = "Ca", r.cb = "Cb", r.ea = "ea", r.eb = "eb", r.loc_ca = "loc_Ca", r.loc_cb = "loc_Cb";
  r.da = "Da", r.db = "Db", r.fa = "Fa", r.fb = "Fb", r.d = "D", r.w = "W", r.loc_eaa = "loc_Eaa";
  r.loc_ebb = "loc_Ebb", r.fj = "FJ", r.fna = "Fna", r.fnb = "Fnb", r.qna = "Qna", r.qnb = "Qnb";
  r.alpha = {"Iman", "Rman", "Imna", "Rmna", "IMNa", "RMNa", "Imaa", "Rmaa", "Pmaa"};
  r.beta = {"Imbn", "Rmbn", "Imnb", "Rmnb", "IMNb", "RMNb", "Imbb", "Rmbb", "Pmbb"};
  r.fit = "d", r.pmm = "PMM", r.scf_g = "scfG", r.scf_x = "scfX", r.scf_z = "scfZ";
  return r;
}

// Each step reads the records the step before it made, from shell domains through orbital order
// and owner nodes to pair blocks. The two orbital sets differ for a restricted open shell, where
// nb orbitals are paired with na partners; one threshold screens both transformations.
void ri_sorted_forward_chain(const RiSortedChain& c, const char* values, const char* layout, const char* orbitals,
                             int32_t first, int32_t o, const char* second, int32_t first2, int32_t o2,
                             double threshold) {
  ri_domain_transform_mnn(c.domain_values, c.domain_layout, values, layout, orbitals, first, o, threshold);
  ri_sort_shells_to_orbitals(c.orbital_values, c.orbital_layout, c.domain_values, c.domain_layout);
  ri_gather_orbitals_on_owners(c.owner_values, c.owner_layout, c.orbital_values, c.orbital_layout);
  ri_domain_transform_mno(c.pair_values, c.pair_layout, c.owner_values, c.owner_layout, second, first2, o2,
                          threshold);
}

void ri_sorted_free_chain(const RiSortedChain& c, bool density) {
  // Callers that have already freed the pair density pass false, so it is not freed twice.
  if (density) rec_free(c.pair_density);
  for (const char* name : {c.pair_values, c.pair_layout, c.owner_values, c.owner_layout, c.orbital_values,
                           c.orbital_layout, c.domain_values, c.domain_layout})
    rec_free(name);
}

void ri_print_screening_patterns(const char* product, const char* shell_pairs, const char* orbitals,
                                 const char* layout, int32_t o) {
  if (!run_state.master) return;
  int32_t two[2];
  // The layout record begins with two 32-bit integers, the first being the shell count; the ns1 +
  // 1 function offsets start at byte 8, and the last of them is the number of functions.
  rec_read(layout, 0, two, 8);
  const int32_t ns1 = two[0];
  std::vector<int32_t> offs1(ns1 + 1);
  rec_read(layout, 8, offs1.data(), 4 * (int64_t{ns1} + 1));
  const int64_t N = offs1[ns1], pairs = int64_t{ns1} * (ns1 + 1) / 2;
  std::vector<double> Q(std::max<int64_t>(1, pairs)), C(std::max<int64_t>(1, N * o));
  std::vector<double> cno(std::max<int64_t>(1, int64_t{ns1} * o), 0.0), qno(cno.size(), 0.0);
  if (pairs > 0) rec_read(shell_pairs, 0, Q.data(), 8 * pairs);
  if (N * o > 0) rec_read(orbitals, 0, C.data(), 8 * N * o);
  // Sums the absolute coefficients of each shell for each orbital. Offsets 0, 1, 4 and
  // coefficients 0.5, 0.1, -0.2, 0.3 give 0.5 and 0.6.
  for (int32_t k = 0; k < o; ++k)
    for (int32_t s = 0; s < ns1; ++s)
      for (int32_t n = offs1[s]; n < offs1[s + 1]; ++n) cno[int64_t{k} * ns1 + s] += std::fabs(C[k * N + n]);
  for (int32_t k = 0; k < o; ++k)
    for (int32_t s = 0; s < ns1; ++s) {
      // Multiplies the symmetric pair estimates by the shell norms. Only one triangle is stored,
      // so the larger index selects the row: shells (2, 1) and (1, 2) both read element 2 * 3 / 2
      // + 1 = 4.
      double sum = 0;
      for (int32_t t = 0; t < ns1; ++t)
        sum += Q[s >= t ? int64_t{s} * (s + 1) / 2 + t : int64_t{t} * (t + 1) / 2 + s] * cno[int64_t{k} * ns1 + t];
      qno[int64_t{k} * ns1 + s] = sum;
    }
  // The record is sized by functions but filled by shells: 7 functions in 3 shells with 5 orbitals
  // give 35 doubles, of which the first 15 are written.
  if (!rec_exists(product)) declare(product, N * o);
  if (ns1 * int64_t{o} > 0) rec_write(product, 0, qno.data(), 8 * int64_t{ns1} * o);
  std::printf("Qnn:\n");
  // The estimates are a packed triangle, so 0 is passed where the two rectangular tables give
  // their orbital count.
  vec_print_threshold_pattern(Q.data(), 1e-6, ns1, 0);
  std::printf("Cno:\n");
  vec_print_threshold_pattern(cno.data(), 1e-6, ns1, o);
  std::printf("Qno:\n");
  vec_print_threshold_pattern(qno.data(), 1e-6, ns1, o);
}

void ri_hf_sorted_local_scf(const RiSortedLocalRecords& r, RiHfEnergies energies, const double* cutoffs, int32_t na,
                            int32_t nb, int32_t n, int32_t restricted, int32_t m, double threshold,
                            int32_t iteration_limit, int32_t gradient) {
  if (r.layout == nullptr || r.values == nullptr)
    run_fatal_stop_printf("\n theory RILHF: the local-orbital fitted Hartree-Fock needs the stored three-centre"
                          " integrals (\"direct\" 0)\n");
  const bool closed = restricted != 0 && na == nb;
  // Tested before any record is changed, so an unsupported gradient request stops before the
  // iterations rather than after them.
  if (gradient != 0 && !closed)
    run_fatal_stop_printf("\n theory RILHF: the gradient of the local-orbital fitted Hartree-Fock is built for"
                          " closed shells only (here %d alpha and %d beta electrons%s)\n",
                          na, nb, restricted ? "" : ", unrestricted");
  const Run s{r, energies, cutoffs[1], na, nb, n, restricted, m, threshold, iteration_limit, gradient};
  for (const char* label : {kCoulomb, kExchange, kScf}) tim_section(label, '0');
  tim_section(kScf, '-');
  scf_orthonormalize_orbitals(r.overlap, r.ca, n);
  // Restricted runs take both spins from "Ca", so "Cb" is prepared only when the spins have
  // separate orbitals.
  if (!restricted) scf_orthonormalize_orbitals(r.overlap, r.cb, n);
  const bool master = run_state.master != 0;
  if (master) {
    const int64_t nrot = scf_rotation_count(n, na, nb, restricted), N = n;
    declare(r.loc_ca, N * na);
    declare(r.loc_cb, N * na);
    declare(r.fna, N * na);
    declare(r.fnb, N * na);
    declare(r.scf_g, 3 * nrot);
    declare(r.scf_x, nrot);
    declare(r.scf_z, (2 * int64_t{std::max(0, iteration_limit)} + 1) * nrot);
    declare(r.qna, N * na);
    declare(r.qnb, N * na);
    std::printf(" ri-HF:\n it.      E        dE    g   x    time\n");
    std::fflush(stdout);
  }
  const bool converged = iterate(s);
  scf_energy_weighted_density(r.w, r.fa, r.fb, r.ca, r.cb, n, na, nb, restricted);
  // Must precede the freeing, since it starts from the last pass's pair density and reuses that
  // chain. Without convergence it is skipped and the stored integrals keep their values.
  if (gradient != 0 && converged) gradient_densities(s);
  free_intermediates(s);
  if (master)
    for (const char* name : {r.qnb, r.qna, r.scf_z, r.scf_x, r.scf_g, r.fnb, r.fna, r.loc_cb, r.loc_ca})
      rec_free(name);
  tim_section(kScf, '+');
  for (const char* label : {kCoulomb, kExchange, kScf}) tim_section(label, 'r');
  scf_stop_unless_converged(converged, threshold, iteration_limit);
}

}  // namespace kelvane
