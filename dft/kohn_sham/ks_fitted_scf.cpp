// Kohn-Sham SCF with fitted Coulomb, exchange-correlation and exact exchange.
#include "dft/kohn_sham/ks_fitted_scf.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "xc/functional.h"
#include "dft/kohn_sham/fitted_steps.h"
#include "integrals/drivers/fit_record_wrappers.h"
#include "integrals/drivers/fit_stored_coulomb.h"
#include "ri/ri_exchange.h"
#include "ri/ri_scf_steps.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

// Runs a Kohn-Sham SCF whose Coulomb and exchange-correlation terms pass through a fit basis and
// whose exact exchange comes from half-transformed three-index integrals. The two public entries
// only fill a Run and hand it to run_scf, which orthonormalises the orbitals, iterates, builds the
// energy-weighted density and, on request, prepares the gradient. A pass goes from orbitals to
// densities, fitted potentials, exchange, Fock matrix and energy, and ends in an orbital rotation.
// The steps communicate through named records that later steps overwrite, so their order matters.
// Record algebra is done on the master, while calls outside the master blocks are made on every
// node.
constexpr const char* kCoulomb = "Coulomb Matrix";
constexpr const char* kToMno = "Transformation (m|nn) -> (m|no)";
constexpr const char* kToMoo = "Transformation (m|no) -> (m|oo)";
constexpr const char* kBack = "Transformation (m|oo) -> (m|no)";
constexpr const char* kToMnn = "Transformation (m|no) -> (m|nn)";
constexpr const char* kExchange = "Exchange Matrix";
constexpr const char* kGrid = "Numerical Integration";
constexpr const char* kScf = "SCF Equations";

// Records, counts and options of one run; `layout` is null for the direct
// driver.
struct Run {
  // A pointer with a null default is filled by only one of the two drivers, so test direct() or
  // two_metrics() before using it.
  const char *molecule, *basis, *fit_basis, *grid, *weights, *owners = nullptr, *partners = nullptr;
  const char *overlap, *hamiltonian, *ca, *cb, *ea, *eb, *da, *db, *fa, *fb, *d, *w, *dj_density, *fj;
  const char *fk_a, *fk_b, *fkn_a, *fkn_b, *dj_fit, *scf_g, *scf_x, *scf_h, *layout = nullptr, *values = nullptr;
  const char *metric, *xmetric, *xmetric2 = nullptr, *pmm, *gmetric, *gmetric2 = nullptr;
  const char *vmno_a, *vmno_b, *pmno_a = nullptr, *pmno_b = nullptr, *vmoo_a, *vmoo_b, *vmoo_ab = nullptr;
  const char *pmoo_a, *pmoo_b, *pmoo_ab = nullptr, *fit_da, *fit_db, *fit_d = nullptr, *fit_fa, *fit_fb, *atomic;
  const FunctionalDescriptor* functional;
  const double* constant;
  KsEnergies* energies;
  int32_t restricted, na, nb, n, nfit, relativistic = 0;
  double cutoff = 0, threshold, step_limit;
  int32_t grid_flag, iteration_limit, gradient;
  // Energy parts of the latest pass: ex and ec come from the grid step, the others from
  // scf_energy_and_fock.
  double ex = 0, ec = 0, e1 = 0, ej = 0, ek = 0, total = 0;
  // The restricted flag alone does not mean a closed shell: with na = 5 and nb = 4 a restricted
  // run has one orbital set but two densities. Code that depends on the number of densities asks
  // closed(); code that depends on the number of orbital sets asks unrestricted().
  bool closed() const { return restricted && na == nb; }
  bool unrestricted() const { return !restricted; }
  bool direct() const { return layout == nullptr; }
  // A second exchange metric takes effect only in an unrestricted run with stored integrals; a
  // restricted run ignores it even when it is given.
  bool two_metrics() const { return !direct() && xmetric2 != nullptr && unrestricted(); }
  double ax() const { return functional->exact_exchange; }
};

// The marks '-' and '+' bracket a stretch of work under a label; run_scf sends '0' for the labels
// of kSections before the work and 'r' after it.
void section(const char* label, char what) { tim_section(label, what); }

const char* const kSections[] = {kCoulomb, kToMno, kToMoo, kExchange, kGrid, kScf};

// (m|no) of the occupied orbitals of "Ca" (and "Cb" unrestricted).
void make_mno(const Run& r) {
  section(kToMno, '-');
  // The source carries both descriptions of the integrals: the direct driver leaves layout and
  // values null, the stored driver leaves owners and partners null. The result belongs to the
  // present orbitals and has to be rebuilt whenever these change.
  const RiIntegralSource source{r.layout, r.values, r.molecule, r.basis, r.fit_basis, r.owners, r.partners,
                                r.relativistic, r.cutoff};
  ri_scf_occupied_mno(source, r.vmno_a, r.vmno_b, r.ca, r.cb, r.na, r.nb, r.restricted);
  section(kToMno, '+');
}

// Fitted density, Coulomb and exchange-correlation matrices: "FJ" set 0 the
// Coulomb matrix, sets 1 (and 2) the exchange-correlation matrices, copied
// to "Fa" ("Fb").
void coulomb_and_xc(Run& r, int32_t it) {
  // s is the number of spin densities. The potentials later need s + 1 sets, one Coulomb and s
  // exchange-correlation, so "FJ" holds two matrices for a closed shell and three otherwise.
  const int32_t s = r.closed() ? 1 : 2;
  const int64_t np = int64_t{r.n} * (r.n + 1) / 2;
  const bool master = run_state.master != 0;
  section(kCoulomb, '-');
  if (r.direct())
    intd_fit_project_density_records(r.dj_fit, r.dj_density, r.molecule, r.basis, r.fit_basis, s, r.relativistic,
                                     r.cutoff);
  else
    intd_fit_project_density_stored(r.layout, r.values, r.dj_density, r.dj_fit, s);
  // Turns the projected densities into fit coefficients. This has to happen before dj_fit is
  // reused for the potentials further down.
  if (master) dft_fit_coefficients_records(r.metric, r.fit_da, r.fit_db, r.dj_fit, nullptr, r.nfit, s);
  section(kCoulomb, '+');
  // The exchange-correlation step sees the fitted densities, not the orbital ones, and leaves its
  // potentials in the fit basis. It lies between two Coulomb stretches because it needs the
  // coefficients from the first and feeds the second. The grid flag can take effect only in pass
  // 0.
  dft_xc_fitted_records(r.molecule, r.fit_basis, r.grid, r.weights, r.fit_da, r.fit_db, r.fit_fa, r.fit_fb,
                        r.atomic, *r.functional, &r.ex, &r.ec, r.closed() ? 1 : 0, r.grid_flag && it == 0, it == 0);
  section(kCoulomb, '-');
  // dj_fit is input and output here: the projected densities are replaced by s + 1 coefficient
  // sets, Coulomb first, which one call then expands into all the matrices.
  if (master) dft_fit_potential_records(r.metric, r.fit_fa, r.fit_fb, r.dj_fit, r.dj_fit, r.nfit, s);
  if (r.direct())
    intd_coulomb_from_fit_records(r.fj, r.dj_fit, r.molecule, r.basis, r.fit_basis, s + 1, r.relativistic,
                                  r.cutoff);
  else
    intd_coulomb_from_fit_stored(r.layout, r.values, r.fj, r.dj_fit, s + 1);
  if (master) {
    // Offsets are in bytes and skip the Coulomb set: for n = 3 a matrix has 6 doubles, so the
    // first spin starts at byte 48 and the second at byte 96.
    rec_copy(r.fa, r.fj, 0, 8 * np, 8 * np);
    if (!r.closed()) rec_copy(r.fb, r.fj, 0, 16 * np, 8 * np);
    // The direct driver frees dj_fit before it prepares the gradient, so the Coulomb coefficients
    // are saved here. The stored driver still has dj_fit at that point.
    if (r.direct()) rec_copy(r.fit_d, r.dj_fit, 0, 0, 8 * int64_t{r.nfit});
  }
  section(kCoulomb, '+');
}

// Exact-exchange matrices (minus the exchange) into "FKa" ("FKb"): the
// occupied projection in ordinary iterations, the full matrix in the final
// one.
void exact_exchange(const Run& r, bool final_pass) {
  section(kExchange, '-');
  // Needs the half-transformed integrals of the same orbitals, so make_mno must run first. The
  // hybrid fraction is not an argument here; scf_energy_and_fock receives it.
  ri_scf_exchange_matrices(r.fk_a, r.fk_b, r.fkn_a, r.fkn_b, r.overlap, r.ca, r.cb, r.vmno_a, r.vmno_b, r.xmetric,
                           r.two_metrics() ? r.xmetric2 : nullptr, r.n, r.na, r.nb, r.restricted, final_pass ? 1 : 0);
  section(kExchange, '+');
}

// The iterations; true when the orbital gradient fell below the threshold.
bool iterate(Run& r) {
  const bool master = run_state.master != 0;
  const int64_t np = int64_t{r.n} * (r.n + 1) / 2;
  // An iteration limit below 2 makes the very first pass the final one: energy and Fock matrix of
  // the given orbitals, without a rotation.
  int32_t final_pass = r.iteration_limit < 2, pairs = 0;
  bool converged = false;
  double previous = 0;
  // The loop has no bound of its own and ends only through final_pass. With a limit of 5 the last
  // argument of ri_scf_rotate_and_decide first becomes true at it = 3, leaving it = 4 as the
  // closing pass.
  for (int32_t it = 0;; ++it) {
    scf_density_from_orbitals(r.da, nullptr, r.ca, r.n, r.na);
    if (!r.closed()) scf_density_from_orbitals(r.db, nullptr, r.restricted ? r.ca : r.cb, r.n, r.nb);
    // The fit takes the spin densities from one record, the second behind the first; a closed
    // shell supplies just one.
    if (master) {
      rec_copy(r.dj_density, r.da, 0, 0, 8 * np);
      if (!r.closed()) rec_copy(r.dj_density, r.db, 8 * np, 0, 8 * np);
    }
    coulomb_and_xc(r, it);
    make_mno(r);
    exact_exchange(r, final_pass != 0);
    // At this point "Fa" and "Fb" hold the bare exchange-correlation matrices from coulomb_and_xc,
    // and the Coulomb and exchange records belong to the same orbitals. All three must be ready
    // before the Fock matrix is put together.
    scf_energy_and_fock(r.hamiltonian, r.fj, r.fk_a, r.fk_b, r.fa, r.fb, r.da, r.db, r.d, r.constant, &r.e1, &r.ej,
                        &r.ek, &r.total, r.ax(), r.n, r.closed() ? 1 : 0);
    if (master) {
      // The grid energies are added to the total here. Exact exchange is merged into e[3] but not
      // added to e[0]: with total -68.0, ex -7.2, ec -0.8 and ek -1.8, e[0] is -76.0 and e[3] is
      // -9.0.
      double* e = r.energies->e;
      e[4] = r.ec;
      e[3] = r.ex + r.ek;
      e[0] = r.total + r.ex + r.ec;
      e[1] = r.e1;
      e[2] = r.ej;
    }
    // The first pass needs orbital energies for the preconditioner, and the last one leaves
    // canonical orbitals and energies behind. Canonicalising changes the orbitals to which the
    // stored update pairs refer, so the history starts again from zero pairs.
    if (final_pass || it == 0) {
      ri_scf_canonicalize(r.fa, r.fb, r.ca, r.cb, r.ea, r.eb, r.n, r.na, r.nb, r.restricted);
      scf_diagonal_preconditioner(r.scf_h, nullptr, r.ea, r.eb, 0.25, 0, r.n, r.na, r.nb, r.restricted, 0);
      pairs = 0;
    }
    const double g = ri_scf_quasi_newton_line(r.scf_g, r.scf_x, r.scf_h, r.fa, r.fb, r.ca, r.cb,
                                              master ? r.energies->e[0] : 0.0, &previous, r.step_limit, &pairs, it,
                                              r.n, r.na, r.nb, r.restricted, kScf);
    // Tested before the exit, so the final pass can still count as converged. Once set, the flag
    // is not cleared again, even if a later pass gives a larger gradient.
    if (g < r.threshold) converged = true;
    // Leaving before the rotation keeps the orbitals consistent with the densities, Fock matrices
    // and energies just computed.
    if (final_pass) break;
    final_pass = ri_scf_rotate_and_decide(r.scf_x, r.ca, r.cb, r.n, r.na, r.nb, r.restricted, g, r.threshold,
                                          it + 2 >= r.iteration_limit);
  }
  return converged;
}

// The one list of scratch records, used for both allocation and release so that the two cannot
// drift apart. The sizes in declare_scratch follow the same order, so a new record needs an entry
// at the same position in both.
const char* const* scratch_names(const Run& r, const char* (&names)[10]) {
  const char* order[10] = {r.dj_density, r.fj,     r.fkn_a, r.fkn_b, r.dj_fit,
                           r.fk_a,       r.fk_b,   r.scf_g, r.scf_x, r.scf_h};
  std::copy(order, order + 10, names);
  return names;
}

void declare_scratch(const Run& r) {
  const int64_t np = int64_t{r.n} * (r.n + 1) / 2, m = scf_rotation_count(r.n, r.na, r.nb, r.restricted);
  // At least one iteration is assumed, so the history has room for the preconditioner and one
  // update pair even with a limit of 0. A limit of 20 gives 41 blocks of m doubles.
  const int64_t limit = std::max(1, r.iteration_limit);
  const char* names[10];
  scratch_names(r, names);
  // The history holds the preconditioner in front of the update pairs.
  const int64_t sizes[10] = {2 * np, 3 * np, int64_t{r.n} * r.na, int64_t{r.n} * r.na, 3 * int64_t{r.nfit},
                             np,     np,     3 * m,               m,                   (2 * limit + 1) * m};
  // Sizes are counted in doubles and become bytes here; for n = 10 a packed matrix has 55 entries,
  // so "FJ" with its three sets takes 1320 bytes.
  for (int k = 0; k < 10; ++k) rec_allocate(names[k], 8 * sizes[k]);
}

void free_scratch(const Run& r) {
  const char* names[10];
  scratch_names(r, names);
  for (int k = 9; k >= 0; --k) rec_free(names[k]);
}

void free_mno(const Run& r) {
  // The second record is made only for an unrestricted run. Unlike free_scratch, this function is
  // called on every node.
  if (r.unrestricted()) rec_free(r.vmno_b);
  rec_free(r.vmno_a);
}

// The fitted three-index density and the metric matrix of the gradient.
void gradient_preparation(const Run& r) {
  const bool master = run_state.master != 0;
  const int32_t F = r.nfit;
  const double ax = r.ax();
  // The last pass canonicalised the orbitals after its own transformation, so the integrals are
  // transformed again for the final orbitals. The caller must have freed the old records by then.
  make_mno(r);
  section(kToMoo, '-');
  ri_transform_mno_to_mvo(r.vmoo_a, r.vmno_a, r.ca, 0, r.na, r.na);
  if (r.unrestricted()) ri_transform_mno_to_mvo(r.vmoo_b, r.vmno_b, r.cb, 0, r.nb, r.nb);
  // Mixed block: the integrals already carry occupied beta orbitals, and the remaining index is
  // transformed with the alpha ones. It serves the second metric alone.
  if (r.two_metrics()) ri_transform_mno_to_mvo(r.vmoo_ab, r.vmno_b, r.ca, 0, r.nb, r.na);
  section(kToMoo, '+');
  // Coulomb and exchange-correlation part from the fitted coefficients.
  const char* v = r.direct() ? r.fit_d : r.dj_fit;
  // A closed shell counts its single density twice. A restricted open shell adds a second
  // contribution for the first nb orbitals to the same pmoo_a, while an unrestricted run gives
  // each spin its own record. The last two arguments are 0 in each first call; the second calls
  // set the former because pmm is shared, and the latter only where pmoo_a is used again.
  if (r.closed()) {
    ri_add_scaled_vector_rank_update(r.pmoo_a, r.pmm, v, r.fit_da, r.fit_fa, 2, r.na, r.na, F, 0, 0);
  } else if (r.restricted) {
    ri_add_scaled_vector_rank_update(r.pmoo_a, r.pmm, v, r.fit_da, r.fit_fa, 1, r.na, r.na, F, 0, 0);
    ri_add_scaled_vector_rank_update(r.pmoo_a, r.pmm, v, r.fit_db, r.fit_fb, 1, r.nb, r.na, F, 1, 1);
  } else {
    ri_add_scaled_vector_rank_update(r.pmoo_a, r.pmm, v, r.fit_da, r.fit_fa, 1, r.na, r.na, F, 0, 0);
    ri_add_scaled_vector_rank_update(r.pmoo_b, r.pmm, v, r.fit_db, r.fit_fb, 1, r.nb, r.nb, F, 1, 0);
  }
  const int32_t mm = F * (F + 1) / 2;
  if (master) {
    // If the gradient metric is the pmm record itself, it already holds the part just written, and
    // clearing it would lose that. The names are compared by content, since equal names may come
    // from different pointers.
    if (std::string_view(r.gmetric) != r.pmm)
      scf_record_axpby(r.gmetric, r.gmetric, r.gmetric, 0.0, 0.0, 0, 0, 0, mm);
    if (r.gmetric2 != nullptr) scf_record_axpby(r.gmetric2, r.gmetric2, r.gmetric2, 0.0, 0.0, 0, 0, 0, mm);
  }
  // Exact-exchange part.
  const char* Q = r.gmetric;
  const int32_t is_pmm = std::string_view(Q) == r.pmm ? 1 : 0;
  double ek = 0;
  if (r.closed()) {
    // Both branches give the same total weight for the two equal spins: with ax = 0.25 the direct
    // driver adds 0.25 twice and the stored driver 0.5 once.
    if (r.direct()) {
      ri_exchange_from_three_index(r.vmoo_a, r.xmetric, r.pmoo_a, Q, &ek, ax, 1, is_pmm, r.na, r.na, r.na, F);
      ri_exchange_from_three_index(r.vmoo_a, r.xmetric, r.pmoo_a, Q, &ek, ax, 1, is_pmm, r.na, r.na, r.na, F);
    } else {
      ri_exchange_from_three_index(r.vmoo_a, r.xmetric, r.pmoo_a, Q, &ek, 2 * ax, 1, is_pmm, r.na, r.na, r.na, F);
    }
  } else if (r.restricted) {
    ri_exchange_from_three_index(r.vmoo_a, r.xmetric, r.pmoo_a, Q, &ek, ax, 1, is_pmm, r.na, r.na, r.na, F);
    // The beta electrons occupy the first nb of the same orbitals, so the second call uses the
    // alpha integrals again with smaller ranges.
    ri_exchange_from_three_index(r.vmoo_a, r.xmetric, r.pmoo_a, Q, &ek, ax, 1, is_pmm, r.nb, r.nb, r.na, F);
  } else {
    ri_exchange_from_three_index(r.vmoo_a, r.xmetric, r.pmoo_a, Q, &ek, ax, 1, is_pmm, r.na, r.na, r.na, F);
    ri_exchange_from_three_index(r.vmoo_b, r.xmetric, r.pmoo_b, Q, &ek, ax, 1, is_pmm, r.nb, r.nb, r.nb, F);
    if (r.two_metrics()) {
      // Restarts the sum so that the printed value covers the second-metric term without the
      // same-spin ones.
      ek = 0;
      ri_exchange_from_three_index(r.vmoo_ab, r.xmetric2, r.pmoo_ab, r.gmetric2, &ek, 2 * ax, 0, 0, r.na, r.nb,
                                   r.na, F);
      if (master) std::printf("Ex=%12.8lf\nEk=%12.8lf\n", r.ex, ek);
    }
  }
  section(kBack, '-');
  // The direct driver names the vmno record twice, so the back transformation reuses it, and it
  // still exists when run_scf returns. The stored driver has separate pmno records for the result.
  if (r.direct()) {
    ri_back_transform_mxo_to_mno(r.pmoo_a, r.vmno_a, r.vmno_a, r.ca, 0, r.na, r.na, 0);
    if (r.unrestricted()) ri_back_transform_mxo_to_mno(r.pmoo_b, r.vmno_b, r.vmno_b, r.cb, 0, r.nb, r.nb, 0);
  } else {
    ri_back_transform_mxo_to_mno(r.pmoo_a, r.pmno_a, r.vmno_a, r.ca, 0, r.na, r.na, 0);
    if (r.unrestricted()) ri_back_transform_mxo_to_mno(r.pmoo_b, r.pmno_b, r.vmno_b, r.cb, 0, r.nb, r.nb, 0);
    // Has to follow the beta call above: both go to pmno_b, and the last argument changes from 0
    // to 1 because that record already holds the beta part.
    if (r.two_metrics()) ri_back_transform_mxo_to_mno(r.pmoo_ab, r.pmno_b, r.vmno_b, r.ca, 0, r.nb, r.na, 1);
  }
  section(kBack, '+');
  // Only the stored driver carries the density on to two full basis indices; the direct driver
  // stops at the half-transformed form.
  if (!r.direct()) {
    section(kToMnn, '-');
    ri_transform_mno_to_mnn(r.pmno_a, r.layout, r.values, r.ca, 0, r.na, 0);
    if (r.unrestricted()) ri_transform_mno_to_mnn(r.pmno_b, r.layout, r.values, r.cb, 0, r.nb, 1);
    section(kToMnn, '+');
  }
  // Newest first.
  if (!r.direct()) {
    // The conditions mirror those under which the records were made. The vmno records are left
    // alone here, and run_scf frees them for the stored driver.
    if (r.unrestricted()) rec_free(r.pmno_b);
    rec_free(r.pmno_a);
  }
  if (r.two_metrics()) rec_free(r.pmoo_ab);
  if (r.unrestricted()) rec_free(r.pmoo_b);
  rec_free(r.pmoo_a);
  if (r.two_metrics()) rec_free(r.vmoo_ab);
  if (r.unrestricted()) rec_free(r.vmoo_b);
  rec_free(r.vmoo_a);
}

int32_t run_scf(Run& r) {
  const bool master = run_state.master != 0;
  for (const char* label : kSections) section(label, '0');
  section(kScf, '-');
  if (master) {
    std::printf(r.direct() ? "\n ri-DFT: ax=%10.8lf\n" : "\n DFT: ax=%10.8lf\n", r.ax());
    std::printf(" it.       energy       energy change    g            x            time\n");
    std::fflush(stdout);
  }
  // Densities and rotations assume orthonormal orbitals in the metric of the overlap, so this must
  // come before the first pass. A restricted run has no second set to treat.
  scf_orthonormalize_orbitals(r.overlap, r.ca, r.n);
  if (r.unrestricted()) scf_orthonormalize_orbitals(r.overlap, r.cb, r.n);
  if (master) declare_scratch(r);
  const bool converged = iterate(r);
  if (r.direct()) {
    // Here the integrals and scratch records go before the gradient work, so they do not take up
    // space beside it. That works because the energy-weighted density uses only the Fock and
    // orbital records, and fit_d keeps the Coulomb coefficients.
    free_mno(r);
    if (master) free_scratch(r);
    scf_energy_weighted_density(r.w, r.fa, r.fb, r.ca, r.cb, r.n, r.na, r.nb, r.restricted);
    if (r.gradient) gradient_preparation(r);
  } else {
    scf_energy_weighted_density(r.w, r.fa, r.fb, r.ca, r.cb, r.n, r.na, r.nb, r.restricted);
    if (r.gradient) {
      // The transformation of the final orbitals replaces the records of
      // the iterations.
      free_mno(r);
      gradient_preparation(r);
    }
    // Frees the records of the gradient if one was prepared, otherwise those of the last pass. The
    // scratch records had to stay until now because gradient_preparation reads dj_fit.
    free_mno(r);
    if (master) free_scratch(r);
  }
  section(kScf, '+');
  for (const char* label : kSections) section(label, 'r');
  return converged ? 1 : 0;
}

}  // namespace

int32_t scf_ks_fitted_stored(
    const char* molecule, const char* basis, const char* fit_basis, const char* grid, const char* weights,
    const char* overlap, const char* hamiltonian, const char* ca, const char* cb, const char* ea, const char* eb,
    const char* da, const char* db, const char* fa, const char* fb, const char* d, const char* w, const char* dj_density,
    const char* fj, const char* fk_a, const char* fk_b, const char* fkn_a, const char* fkn_b, const char* dj_fit,
    const char* scf_g, const char* scf_x, const char* scf_h, const char* layout, const char* values,
    const char* metric, const char* exchange_metric, const char* exchange_metric2, const char* pmm,
    const char* gradient_metric, const char* gradient_metric2, const char* vmno_a, const char* vmno_b,
    const char* pmno_a, const char* pmno_b, const char* vmoo_a, const char* vmoo_b, const char* vmoo_ab,
    const char* pmoo_a, const char* pmoo_b, const char* pmoo_ab, const char* fit_da, const char* fit_db,
    const char* fit_fa, const char* fit_fb, const char* atomic, const FunctionalDescriptor& functional,
    const double* constant, KsEnergies* energies, int32_t restricted, int32_t na, int32_t nb, int32_t n,
    int32_t nfit, double threshold, double step_limit, int32_t grid_flag, int32_t iteration_limit,
    int32_t gradient) {
  // Fields not assigned below stay null or zero. The layout name must not be null, since run_scf
  // would then take the direct path.
  Run r{};
  r.molecule = molecule, r.basis = basis, r.fit_basis = fit_basis, r.grid = grid, r.weights = weights;
  r.overlap = overlap, r.hamiltonian = hamiltonian, r.ca = ca, r.cb = cb, r.ea = ea, r.eb = eb, r.da = da, r.db = db;
  r.fa = fa, r.fb = fb, r.d = d, r.w = w, r.dj_density = dj_density, r.fj = fj, r.fk_a = fk_a, r.fk_b = fk_b;
  r.fkn_a = fkn_a, r.fkn_b = fkn_b, r.dj_fit = dj_fit, r.scf_g = scf_g, r.scf_x = scf_x, r.scf_h = scf_h;
  r.layout = layout, r.values = values, r.metric = metric, r.xmetric = exchange_metric;
  r.xmetric2 = exchange_metric2, r.pmm = pmm, r.gmetric = gradient_metric, r.gmetric2 = gradient_metric2;
  r.vmno_a = vmno_a, r.vmno_b = vmno_b, r.pmno_a = pmno_a, r.pmno_b = pmno_b, r.vmoo_a = vmoo_a, r.vmoo_b = vmoo_b;
  r.vmoo_ab = vmoo_ab, r.pmoo_a = pmoo_a, r.pmoo_b = pmoo_b, r.pmoo_ab = pmoo_ab, r.fit_da = fit_da;
  r.fit_db = fit_db, r.fit_fa = fit_fa, r.fit_fb = fit_fb, r.atomic = atomic, r.functional = &functional;
  // Only the addresses of the caller's constant and energies are kept; the energies are filled on
  // the master alone.
  r.constant = constant, r.energies = energies, r.restricted = restricted, r.na = na, r.nb = nb, r.n = n;
  r.nfit = nfit, r.threshold = threshold, r.step_limit = step_limit, r.grid_flag = grid_flag;
  r.iteration_limit = iteration_limit, r.gradient = gradient;
  return run_scf(r);
}

int32_t scf_ks_fitted_direct(
    const char* molecule, const char* basis, const char* fit_basis, const char* grid, const char* weights,
    const char* owners, const char* partners, const char* overlap, const char* hamiltonian, const char* ca,
    const char* cb, const char* ea, const char* eb, const char* da, const char* db, const char* fa, const char* fb,
    const char* d, const char* w, const char* dj_density, const char* fj, const char* fk_a, const char* fk_b,
    const char* fkn_a, const char* fkn_b, const char* dj_fit, const char* scf_g, const char* scf_x,
    const char* scf_h, const char* vmno_a, const char* vmno_b, const char* vmoo_a, const char* vmoo_b,
    const char* pmoo_a, const char* pmoo_b, const char* metric, const char* exchange_metric, const char* pmm,
    const char* gradient_metric, const char* fit_da, const char* fit_db, const char* fit_d, const char* fit_fa,
    const char* fit_fb, const char* atomic, const FunctionalDescriptor& functional, const double* constant,
    KsEnergies* energies, int32_t restricted, int32_t na, int32_t nb, int32_t n, int32_t nfit,
    int32_t relativistic, double cutoff, double threshold, double step_limit, int32_t grid_flag,
    int32_t iteration_limit, int32_t gradient) {
  // Leaving layout null is what selects the direct path. The second metrics, the mixed-spin
  // records and the pmno names stay null too, so two_metrics() is false.
  Run r{};
  r.molecule = molecule, r.basis = basis, r.fit_basis = fit_basis, r.grid = grid, r.weights = weights;
  r.owners = owners, r.partners = partners;
  r.overlap = overlap, r.hamiltonian = hamiltonian, r.ca = ca, r.cb = cb, r.ea = ea, r.eb = eb, r.da = da, r.db = db;
  r.fa = fa, r.fb = fb, r.d = d, r.w = w, r.dj_density = dj_density, r.fj = fj, r.fk_a = fk_a, r.fk_b = fk_b;
  r.fkn_a = fkn_a, r.fkn_b = fkn_b, r.dj_fit = dj_fit, r.scf_g = scf_g, r.scf_x = scf_x, r.scf_h = scf_h;
  r.metric = metric, r.xmetric = exchange_metric, r.pmm = pmm, r.gmetric = gradient_metric;
  r.vmno_a = vmno_a, r.vmno_b = vmno_b, r.vmoo_a = vmoo_a, r.vmoo_b = vmoo_b, r.pmoo_a = pmoo_a, r.pmoo_b = pmoo_b;
  r.fit_da = fit_da, r.fit_db = fit_db, r.fit_d = fit_d, r.fit_fa = fit_fa, r.fit_fb = fit_fb, r.atomic = atomic;
  r.functional = &functional, r.constant = constant, r.energies = energies, r.restricted = restricted;
  r.na = na, r.nb = nb, r.n = n, r.nfit = nfit, r.relativistic = relativistic, r.cutoff = cutoff;
  r.threshold = threshold, r.step_limit = step_limit, r.grid_flag = grid_flag;
  r.iteration_limit = iteration_limit, r.gradient = gradient;
  return run_scf(r);
}

}  // namespace kelvane
