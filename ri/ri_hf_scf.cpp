// RI Hartree-Fock SCF drivers.
#include "ri/ri_hf_scf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "integrals/drivers/fit_record_wrappers.h"
#include "linalg/diis.h"
#include "linalg/vector.h"
#include "ri/ri_coulomb.h"
#include "ri/ri_exchange.h"
#include "ri/ri_scf_steps.h"
#include "integrals/drivers/ri_transform.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/hf_scf.h"
#include "scf/scf_diis.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

// start() and report() loop over these same five labels. kScf stays open from the one to the
// other, while the remaining sections open and close inside it.
constexpr const char* kCoulomb = "Coulomb Matrix";
constexpr const char* kToMno = "Transformation (m|nn) -> (m|no)";
constexpr const char* kToMoo = "Transformation (m|no) -> (m|oo)";
constexpr const char* kExchange = "Exchange Matrix";
constexpr const char* kScf = "SCF Equations";
// Length of the circular Fock and error histories. The DIIS driver sizes its history records with
// it, and iterate_diis uses it as the row length of the error matrix.
constexpr int32_t kDiisSlots = 8;

// Records, counts and options of one run.
struct Run {
  // stored integrals (null for the integral-direct driver)
  const char *layout = nullptr, *values = nullptr;
  // integral-direct driver
  const char *molecule = nullptr, *basis = nullptr, *fit_basis = nullptr, *owners = nullptr, *partners = nullptr;
  // Scratch of the direct Coulomb build: the summed packed density and its m fit coefficients. The
  // coefficients of the last build stay in dj_fit, where gradient_pass_direct picks them up.
  const char *dj_density = nullptr, *dj_fit = nullptr;
  int32_t relativistic = 0;
  double cutoff = 0;
  // Record names borrowed from the caller. The drivers create the struct with Run r{}, so a name
  // that a driver does not set is null rather than indeterminate.
  const char *overlap, *hamiltonian, *metric, *ca, *cb, *ea, *eb, *da, *db, *fa, *fb, *d, *w, *fj;
  const char *fkno_a, *fkno_b, *vmno_a, *vmno_b, *vmoo_a, *vmoo_b, *pmno_a = nullptr, *pmno_b = nullptr, *pmoo_a,
      *pmoo_b, *pmm;
  // Set by the two quasi-Newton drivers; the DIIS driver leaves them null and sets the history
  // names below instead.
  const char *scf_g = nullptr, *scf_x = nullptr, *scf_z = nullptr;
  const char *diis_fa = nullptr, *diis_fb = nullptr, *diis_ga = nullptr, *diis_gb = nullptr, *diis_ca = nullptr,
             *diis_cb = nullptr;
  // The pointers lead to the caller's variables. Each build() passes them to scf_energy_and_fock
  // again, so after the loop they hold the values of the last pass.
  RiHfEnergies e;
  int32_t na, nb, n, restricted, m;
  double threshold;
  int32_t iteration_limit, gradient;
  // The branch chains tell three cases apart: closed, restricted with na != nb, and unrestricted.
  // Equal counts alone are not enough: na = nb = 5 is closed when restricted is set, but keeps
  // separate alpha and beta records otherwise.
  bool closed() const { return restricted && na == nb; }
  bool unrestricted() const { return !restricted; }
  // A null layout selects the direct path, so the integral-direct driver must leave that field
  // unset and the stored drivers must pass a real name.
  bool direct() const { return layout == nullptr; }
};

void timed_start(const char* label) { tim_section(label, '-'); }
void timed_stop(const char* label) { tim_section(label, '+'); }

// The (m|no) records of the occupied orbitals.
void make_mno(const Run& r) {
  timed_start(kToMno);
  // One source object serves both kinds of run. The stored drivers fill layout and values and
  // leave the molecule fields null; the direct driver does the reverse.
  const RiIntegralSource source{r.layout, r.values, r.molecule, r.basis, r.fit_basis, r.owners, r.partners,
                                r.relativistic, r.cutoff};
  ri_scf_occupied_mno(source, r.vmno_a, r.vmno_b, r.ca, r.cb, r.na, r.nb, r.restricted);
  timed_stop(kToMno);
}

// Densities, J into "FJ", the (m|no) records and -K into "Fa" ("Fb"): the
// full exchange matrices in the final pass, otherwise the exchange columns
// of the occupied orbitals turned into matrices exact where they act.
void build(const Run& r, bool final_pass) {
  scf_density_from_orbitals(r.da, nullptr, r.ca, r.n, r.na);
  if (!r.closed()) scf_density_from_orbitals(r.db, nullptr, r.restricted ? r.ca : r.cb, r.n, r.nb);
  // J needs the density of both spins. For a closed shell Db is not built and Da is added to
  // itself, so an element 0.3 enters the Coulomb step as 0.6.
  const char* second = r.closed() ? r.da : r.db;
  timed_start(kCoulomb);
  if (r.direct()) {
    const int32_t nn = r.n * (r.n + 1) / 2;
    if (run_state.master) scf_record_axpby(r.dj_density, r.da, second, 1.0, 1.0, 0, 0, 0, nn);
    // The direct J takes three steps: project the density onto the fit functions, multiply by the
    // metric record, and contract the result with the integrals. The product is made in place, so
    // dj_fit holds the projection before it and the fit coefficients after it.
    intd_fit_project_density_records(r.dj_fit, r.dj_density, r.molecule, r.basis, r.fit_basis, 1, r.relativistic,
                                      r.cutoff);
    scf_packed_times_block_records(r.metric, r.dj_fit, r.dj_fit, r.m, 1);
    intd_coulomb_from_fit_records(r.fj, r.dj_fit, r.molecule, r.basis, r.fit_basis, 1, r.relativistic, r.cutoff);
  } else {
    ri_coulomb_matrix(r.fj, r.da, second, r.layout, r.values, r.metric, nullptr);
  }
  timed_stop(kCoulomb);
  make_mno(r);
  timed_start(kExchange);
  // This step reads the (m|no) records, so make_mno must have run with the same orbitals. The last
  // argument is 1 in the final pass because canonicalising mixes all orbitals and needs exchange
  // elements that the occupied columns alone do not give.
  ri_scf_exchange_matrices(r.fa, r.fb, r.fkno_a, r.fkno_b, r.overlap, r.ca, r.cb, r.vmno_a, r.vmno_b, r.metric,
                           nullptr, r.n, r.na, r.nb, r.restricted, final_pass ? 1 : 0);
  timed_stop(kExchange);
  // "Fa" and "Fb" are passed both as the exchange input and as the Fock output. After build() they
  // hold Fock matrices, and -K is no longer available under these names.
  scf_energy_and_fock(r.hamiltonian, r.fj, r.fa, r.fb, r.fa, r.fb, r.da, r.db, r.d, r.e.constant, r.e.one_electron,
                      r.e.coulomb, r.e.exchange, r.e.total, 1.0, r.n, r.closed() ? 1 : 0);
}

void canonicalize(const Run& r) {
  ri_scf_canonicalize(r.fa, r.fb, r.ca, r.cb, r.ea, r.eb, r.n, r.na, r.nb, r.restricted);
}

void start(const Run& r) {
  for (const char* label : {kCoulomb, kToMno, kToMoo, kExchange, kScf}) tim_section(label, '0');
  timed_start(kScf);
  // The densities assume orthonormal columns, so the starting orbitals are orthonormalised before
  // the first build. Restricted runs take both spins from Ca and therefore leave Cb alone.
  scf_orthonormalize_orbitals(r.overlap, r.ca, r.n);
  if (r.unrestricted()) scf_orthonormalize_orbitals(r.overlap, r.cb, r.n);
}

void report() {
  timed_stop(kScf);
  for (const char* label : {kCoulomb, kToMno, kToMoo, kExchange, kScf}) tim_section(label, 'r');
}

// Quasi-Newton iterations; true when the orbital gradient fell below the
// threshold.
bool iterate_quasi_newton(const Run& r) {
  const bool master = run_state.master != 0;
  // A limit below 1 makes the first pass the final one: a single build with the full exchange
  // matrices, followed by the canonicalisation.
  int32_t final_pass = r.iteration_limit < 1, pairs = 0;
  bool converged = false;
  double previous = 0;
  for (int32_t it = 0;; ++it) {
    build(r, final_pass != 0);
    // The preconditioner is built from the orbital energies, so canonicalize must come first. It
    // also changes the orbitals to which the stored update pairs refer, which is why their count
    // goes back to zero.
    if (it == 0 || final_pass) {
      canonicalize(r);
      scf_diagonal_preconditioner(r.scf_z, nullptr, r.ea, r.eb, 0.25, 0, r.n, r.na, r.nb, r.restricted, 0);
      pairs = 0;
    }
    const double g = ri_scf_quasi_newton_line(r.scf_g, r.scf_x, r.scf_z, r.fa, r.fb, r.ca, r.cb,
                                              master ? *r.e.total : 0.0, &previous, 0.25, &pairs, it, r.n, r.na,
                                              r.nb, r.restricted, kScf);
    // The flag is set but not cleared again. It can also be set by the final pass, when the
    // iteration limit ended the loop and the gradient falls below the threshold only there.
    if (g < r.threshold) converged = true;
    if (final_pass) break;
    // The rotation is skipped after the final pass, so the canonical orbitals stay as they are.
    // With a limit of 3 the last argument becomes true at it = 2.
    final_pass = ri_scf_rotate_and_decide(r.scf_x, r.ca, r.cb, r.n, r.na, r.nb, r.restricted, g, r.threshold,
                                          it + 1 >= r.iteration_limit);
  }
  return converged;
}

// DIIS iterations over a circular history of eight Fock matrices.
bool iterate_diis(const Run& r) {
  const bool master = run_state.master != 0;
  const int64_t nn = int64_t{r.n} * (r.n + 1) / 2;
  // One block holds five arrays: the 8 x 8 error matrix, its packed triangle of 36, and three
  // vectors of 8, together 124 doubles. They start at 0, 64, 100, 108 and 116.
  double* B = mem_take(kDiisSlots * kDiisSlots + (kDiisSlots * (kDiisSlots + 1)) / 2 + 3 * kDiisSlots);
  double* packed = B + kDiisSlots * kDiisSlots;
  double* weights = packed + (kDiisSlots * (kDiisSlots + 1)) / 2;
  double* e = weights + kDiisSlots;
  double* eb = e + kDiisSlots;
  double* fock = master ? mem_take(std::max<int64_t>(1, nn)) : nullptr;
  vec_fill(B, 0.0, kDiisSlots * kDiisSlots);
  int32_t final_pass = 0, slot = 0, count = 0;
  bool converged = false;
  double previous = 0;
  // Copies a packed matrix into the current history slot on the master. Offsets are in bytes: with
  // n = 10, nn is 55 and slot 3 starts at 8 * 3 * 55 = 1320.
  auto copy_slot = [&](const char* history, const char* matrix) {
    if (!master) return;
    rec_read(matrix, 0, fock, 8 * nn);
    rec_write(history, 8 * slot * nn, fock, 8 * nn);
  };
  for (int32_t it = 0;; ++it) {
    build(r, final_pass != 0);
    // The count grows to eight and stays there. At it = 8 slot is 0 again, so the newest matrix
    // replaces the oldest one.
    count = std::min(count + 1, kDiisSlots);
    vec_fill(e, 0.0, kDiisSlots);
    if (r.closed()) {
      copy_slot(r.diis_fa, r.fa);
      scf_diis_error_vector(r.diis_ga, r.fa, r.overlap, r.ca, r.diis_ca, e, r.na, r.n, slot, count);
    } else if (r.restricted) {
      // An open restricted shell is extrapolated through a single effective Fock matrix. "FJ" can
      // hold it because build() has already used J for the energy and the Fock matrices, and the
      // next build writes J anew.
      scf_rohf_effective_fock(r.fj, r.fa, r.fb, r.overlap, r.ca, r.nb, r.na - r.nb, r.n);
      copy_slot(r.diis_fa, r.fj);
      scf_diis_error_vector(r.diis_ga, r.fj, r.overlap, r.ca, r.diis_ca, e, r.na, r.n, slot, count);
    } else {
      copy_slot(r.diis_fa, r.fa);
      copy_slot(r.diis_fb, r.fb);
      scf_diis_error_vector(r.diis_ga, r.fa, r.overlap, r.ca, r.diis_ca, e, r.na, r.n, slot, count);
      vec_fill(eb, 0.0, kDiisSlots);
      scf_diis_error_vector(r.diis_gb, r.fb, r.overlap, r.cb, r.diis_cb, eb, r.nb, r.n, slot, count);
      // Adding the error products of both spins gives one set of weights for both Fock matrices.
      // Squared norms of 9e-10 and 16e-10 add up to 25e-10, so g is 5e-5.
      vec_axpy(e, eb, 1.0, kDiisSlots);
    }
    double g = 0;
    if (master) {
      // std::max(0.0, x) returns 0.0 when x is NaN, so g alone could look converged after a
      // numerical breakdown. The test of the energy below turns g into NaN in that case, and the
      // finite check after the transfer then sees it.
      g = std::sqrt(std::max(0.0, e[slot]));
      if (!std::isfinite(*r.e.total)) g = std::nan("");
      // Only the row and column of the current slot change, which also overwrites the products of
      // the matrix that was stored there before. The slots in use are 0 to count - 1 at any time.
      for (int32_t k = 0; k < count; ++k) B[slot * kDiisSlots + k] = B[k * kDiisSlots + slot] = e[k];
      for (int32_t i = 0, k = 0; i < count; ++i)
        for (int32_t j = 0; j <= i; ++j) packed[k++] = B[i * kDiisSlots + j];
      // The final pass puts the whole weight on the current Fock matrix, without extrapolation, so
      // the orbitals and their energies belong to the matrix whose energy was just computed.
      if (final_pass) {
        vec_fill(weights, 0.0, kDiisSlots);
        weights[slot] = 1.0;
      } else {
        la_diis_coefficients(packed, weights, count);
      }
      la_print_diis_coefficients(weights, slot, count);
    }
    if (r.closed()) {
      scf_diagonalize_extrapolated_fock(r.diis_fa, r.ca, r.ea, weights, r.na, 0, r.n, count);
    } else if (r.restricted) {
      // The counts are doubly occupied orbitals followed by open ones: na = 5 and nb = 3 give 3
      // and 2. The other cases pass their occupied count and zero open orbitals.
      scf_diagonalize_extrapolated_fock(r.diis_fa, r.ca, r.ea, weights, r.nb, r.na - r.nb, r.n, count);
    } else {
      scf_diagonalize_extrapolated_fock(r.diis_fa, r.ca, r.ea, weights, r.na, 0, r.n, count);
      scf_diagonalize_extrapolated_fock(r.diis_fb, r.cb, r.eb, weights, r.nb, 0, r.n, count);
    }
    slot = (slot + 1) % kDiisSlots;
    // The master alone computed g. It is shared before the finite check and the convergence test,
    // so that the nodes take the same branch.
    msg_transfer(&g, 1, 2, 0, 'b');
    scf_stop_unless_finite(g, it);
    const double t = tim_section(kScf, 't');
    if (master) {
      const double energy = *r.e.total;
      std::printf(" %3d%18.10lf%15.10lf%13.8lf%9.1lf\n", it, energy, it > 0 ? energy - previous : 0.0, g, t);
      std::fflush(stdout);
      previous = energy;
    }
    if (g < r.threshold) converged = true;
    if (final_pass) break;
    // The master decides and passes the decision on, which makes the nodes leave the loop in the
    // same pass. A limit of 20 gives passes 0 to 19 and a final pass 20; a limit of 0 still gives
    // two passes.
    if (master) {
      final_pass = g < r.threshold;
      if (final_pass) std::printf(" converged!\n");
      if (it + 1 >= r.iteration_limit) final_pass = 1;
    }
    msg_transfer(&final_pass, 1, 1, 0, 'b');
  }
  mem_release(B);
  return converged;
}

// The exchange parts of the three-index and two-index densities. The
// exchange energy they give is kept apart: the reported "Ex" is the one of
// the final SCF pass, whatever the gradient request.
void exchange_gradient_densities(const Run& r, int32_t add_first) {
  double ex = 0;
  const int32_t M = r.m;
  if (r.closed()) {
    // The closed shell covers both spins by a factor of 2. The caller must have written the
    // Coulomb part of "PMM" before, and passes add_first = 1 if the three-index record already
    // holds its Coulomb part too.
    ri_exchange_from_three_index(r.vmoo_a, r.metric, r.pmoo_a, r.pmm, &ex, 2.0, add_first, 1, r.na, r.na, r.na, M);
  } else if (r.restricted) {
    ri_exchange_from_three_index(r.vmoo_a, r.metric, r.pmoo_a, r.pmm, &ex, 1.0, add_first, 1, r.na, r.na, r.na, M);
    // The beta orbitals are the first nb of the same na columns, so the beta term goes into the
    // alpha record. It adds in any case, since the call above has just written there, while the
    // leading dimension remains na.
    ri_exchange_from_three_index(r.vmoo_a, r.metric, r.pmoo_a, r.pmm, &ex, 1.0, 1, 1, r.nb, r.nb, r.na, M);
  } else {
    ri_exchange_from_three_index(r.vmoo_a, r.metric, r.pmoo_a, r.pmm, &ex, 1.0, add_first, 1, r.na, r.na, r.na, M);
    ri_exchange_from_three_index(r.vmoo_b, r.metric, r.pmoo_b, r.pmm, &ex, 1.0, add_first, 1, r.nb, r.nb, r.nb, M);
  }
}

void make_moo(const Run& r) {
  timed_start(kToMoo);
  ri_transform_mno_to_mvo(r.vmoo_a, r.vmno_a, r.ca, 0, r.na, r.na);
  if (r.unrestricted()) ri_transform_mno_to_mvo(r.vmoo_b, r.vmno_b, r.cb, 0, r.nb, r.nb);
  timed_stop(kToMoo);
}

// Gradient pass of the stored drivers: "VMNN" becomes P(m|nn'), "PMM" the
// two-index density.
void gradient_pass_stored(const Run& r) {
  // The records left by the iterations belong to the orbitals before the last diagonalisation.
  // They are made again here, so that they match the canonical orbitals now in Ca and Cb.
  make_mno(r);
  make_moo(r);
  // The Coulomb energy computed along with the densities is dropped; the caller keeps the value of
  // the final SCF pass.
  double ej = 0;
  if (r.restricted)
    ri_coulomb_gradient_densities(r.vmoo_a, r.metric, r.pmoo_a, r.pmm, &ej, r.na, r.nb, r.m);
  else
    ri_coulomb_gradient_densities_two_spins(r.vmoo_a, r.vmoo_b, r.metric, r.pmoo_a, r.pmoo_b, r.pmm, &ej, r.na,
                                            r.nb, r.m);
  exchange_gradient_densities(r, 1);
  tim_section("Transformation (m|oo) -> (m|no)", '-');
  ri_back_transform_mxo_to_mno(r.pmoo_a, r.pmno_a, r.vmno_a, r.ca, 0, r.na, r.na, 0);
  if (r.unrestricted()) ri_back_transform_mxo_to_mno(r.pmoo_b, r.pmno_b, r.vmno_b, r.cb, 0, r.nb, r.nb, 0);
  tim_section("Transformation (m|oo) -> (m|no)", '+');
  tim_section("Transformation (m|no) -> (m|nn)", '-');
  // The result goes into the stored integral record itself, so whatever needs the integrals has to
  // run before this point. Alpha overwrites (last argument 0) and beta adds to it (1).
  ri_transform_mno_to_mnn(r.pmno_a, r.layout, r.values, r.ca, 0, r.na, 0);
  if (r.unrestricted()) ri_transform_mno_to_mnn(r.pmno_b, r.layout, r.values, r.cb, 0, r.nb, 1);
  tim_section("Transformation (m|no) -> (m|nn)", '+');
  if (r.unrestricted()) {
    rec_free(r.pmno_b);
    rec_free(r.pmno_a);
    rec_free(r.pmoo_b);
    rec_free(r.pmoo_a);
    rec_free(r.vmoo_b);
  } else {
    rec_free(r.pmno_a);
    rec_free(r.pmoo_a);
  }
  rec_free(r.vmoo_a);
}

// Gradient pass of the integral-direct driver: "PMM" from the fit, "VmnoA"
// ("VmnoB") rewritten with the exchange part of the three-index density.
void gradient_pass_direct(const Run& r) {
  // The factor 0.0 starts "PMM" afresh from the fit of the last build, and the exchange part is
  // added to it further down. A new Coulomb build in between would replace dj_fit.
  scf_packed_outer_product_record(r.pmm, r.dj_fit, -0.5, 0.0, r.m, 1);
  make_mno(r);
  make_moo(r);
  exchange_gradient_densities(r, 0);
  tim_section("Transformation (m|oo) -> (m|no)", '-');
  // The (m|no) record is input to make_moo first and only then the target here. It is a result for
  // the caller and is therefore missing from the releases below.
  ri_back_transform_mxo_to_mno(r.pmoo_a, r.vmno_a, r.vmno_a, r.ca, 0, r.na, r.na, 0);
  if (r.unrestricted()) ri_back_transform_mxo_to_mno(r.pmoo_b, r.vmno_b, r.vmno_b, r.cb, 0, r.nb, r.nb, 0);
  tim_section("Transformation (m|oo) -> (m|no)", '+');
  if (r.unrestricted()) {
    rec_free(r.pmoo_b);
    rec_free(r.pmoo_a);
    rec_free(r.vmoo_b);
  } else {
    rec_free(r.pmoo_a);
  }
  rec_free(r.vmoo_a);
}

void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); }

void declare_quasi_newton(const Run& r) {
  const int64_t npar = scf_rotation_count(r.n, r.na, r.nb, r.restricted);
  const int64_t pairs = std::max(0, r.iteration_limit);
  declare(r.fkno_a, int64_t{r.na} * r.n);
  declare(r.fkno_b, int64_t{r.na} * r.n);
  declare(r.scf_g, 3 * npar);
  declare(r.scf_x, npar);
  // One vector for the diagonal preconditioner and two for each possible update pair: a limit of
  // 30 gives 61 vectors of npar doubles.
  declare(r.scf_z, (2 * pairs + 1) * npar);
  std::printf("\n it.       energy       energy change    gradient     change       time\n");
  std::fflush(stdout);
}

void free_quasi_newton(const Run& r) {
  for (const char* name : {r.scf_z, r.scf_x, r.scf_g, r.fkno_b, r.fkno_a}) rec_free(name);
}

// The (m|no) records made in the iterations, newest first.
void free_mno(const Run& r) {
  if (r.unrestricted()) rec_free(r.vmno_b);
  rec_free(r.vmno_a);
}

}  // namespace

void ri_hf_scf(const char* overlap, const char* hamiltonian, const char* layout, const char* values,
               const char* metric, const char* ca, const char* cb, const char* ea, const char* eb, const char* da,
               const char* db, const char* fa, const char* fb, const char* d, const char* w, const char* fj,
               const char* fkno_a, const char* fkno_b, const char* vmno_a, const char* vmno_b, const char* vmoo_a,
               const char* vmoo_b, const char* pmno_a, const char* pmno_b, const char* pmoo_a, const char* pmoo_b,
               const char* pmm, const char* scf_g, const char* scf_x, const char* scf_z, RiHfEnergies energies,
               int32_t na, int32_t nb, int32_t n, int32_t restricted, int32_t m, double threshold,
               int32_t iteration_limit, int32_t gradient) {
  Run r{};
  r.layout = layout;
  r.values = values;
  r.overlap = overlap, r.hamiltonian = hamiltonian, r.metric = metric, r.ca = ca, r.cb = cb, r.ea = ea, r.eb = eb;
  r.da = da, r.db = db, r.fa = fa, r.fb = fb, r.d = d, r.w = w, r.fj = fj, r.fkno_a = fkno_a, r.fkno_b = fkno_b;
  r.vmno_a = vmno_a, r.vmno_b = vmno_b, r.vmoo_a = vmoo_a, r.vmoo_b = vmoo_b, r.pmno_a = pmno_a, r.pmno_b = pmno_b;
  r.pmoo_a = pmoo_a, r.pmoo_b = pmoo_b, r.pmm = pmm, r.scf_g = scf_g, r.scf_x = scf_x, r.scf_z = scf_z;
  r.e = energies, r.na = na, r.nb = nb, r.n = n, r.restricted = restricted, r.m = m, r.threshold = threshold;
  r.iteration_limit = iteration_limit, r.gradient = gradient;
  start(r);
  if (run_state.master) declare_quasi_newton(r);
  const bool converged = iterate_quasi_newton(r);
  // This must follow the final pass, which leaves the full Fock matrices and the canonical
  // orbitals that it reads.
  scf_energy_weighted_density(w, fa, fb, ca, cb, n, na, nb, restricted);
  // Gradient densities are made only from converged orbitals; otherwise the stored integrals
  // remain untouched.
  if (gradient && converged) gradient_pass_stored(r);
  free_mno(r);
  if (run_state.master) free_quasi_newton(r);
  report();
  // The convergence check comes last, so that the records are released and the timings printed
  // before a failed run can stop.
  scf_stop_unless_converged(converged, threshold, iteration_limit);
}

void ri_hf_scf_diis(const char* overlap, const char* hamiltonian, const char* layout, const char* values,
                    const char* metric, const char* ca, const char* cb, const char* ea, const char* eb,
                    const char* da, const char* db, const char* fa, const char* fb, const char* d, const char* w,
                    const char* fj, const char* fkno_a, const char* fkno_b, const char* vmno_a, const char* vmno_b,
                    const char* vmoo_a, const char* vmoo_b, const char* pmno_a, const char* pmno_b,
                    const char* pmoo_a, const char* pmoo_b, const char* pmm, const char* diis_fa,
                    const char* diis_fb, const char* diis_ga, const char* diis_gb, const char* diis_ca,
                    const char* diis_cb, RiHfEnergies energies, int32_t na, int32_t nb, int32_t n,
                    int32_t restricted, int32_t m, double threshold, int32_t iteration_limit, int32_t gradient) {
  Run r{};
  r.layout = layout;
  r.values = values;
  r.overlap = overlap, r.hamiltonian = hamiltonian, r.metric = metric, r.ca = ca, r.cb = cb, r.ea = ea, r.eb = eb;
  r.da = da, r.db = db, r.fa = fa, r.fb = fb, r.d = d, r.w = w, r.fj = fj, r.fkno_a = fkno_a, r.fkno_b = fkno_b;
  r.vmno_a = vmno_a, r.vmno_b = vmno_b, r.vmoo_a = vmoo_a, r.vmoo_b = vmoo_b, r.pmno_a = pmno_a, r.pmno_b = pmno_b;
  r.pmoo_a = pmoo_a, r.pmoo_b = pmoo_b, r.pmm = pmm;
  r.diis_fa = diis_fa, r.diis_fb = diis_fb, r.diis_ga = diis_ga, r.diis_gb = diis_gb, r.diis_ca = diis_ca;
  r.diis_cb = diis_cb;
  r.e = energies, r.na = na, r.nb = nb, r.n = n, r.restricted = restricted, r.m = m, r.threshold = threshold;
  r.iteration_limit = iteration_limit, r.gradient = gradient;
  start(r);
  const int64_t nn = int64_t{n} * (n + 1) / 2, nsq = int64_t{n} * n;
  if (run_state.master) {
    declare(fkno_a, int64_t{na} * n);
    declare(fkno_b, int64_t{na} * n);
    declare(diis_ca, nsq);
    declare(diis_cb, nsq);
    declare(diis_fa, kDiisSlots * nn);
    declare(diis_fb, kDiisSlots * nn);
    declare(diis_ga, kDiisSlots * nn);
    declare(diis_gb, kDiisSlots * nn);
    // The copies are taken after start() has orthonormalised the orbitals. They give the error
    // vectors of different iterations a common basis, while Ca itself changes with each
    // diagonalisation.
    rec_copy(diis_ca, ca, 0, 0, 8 * nsq);
    if (!restricted) rec_copy(diis_cb, cb, 0, 0, 8 * nsq);
    std::printf("\n it.       energy       energy change    gradient     time\n");
    std::fflush(stdout);
  }
  const bool converged = iterate_diis(r);
  scf_energy_weighted_density(w, fa, fb, ca, cb, n, na, nb, restricted);
  if (gradient && converged) gradient_pass_stored(r);
  free_mno(r);
  if (run_state.master)
    for (const char* name : {diis_gb, diis_ga, diis_fb, diis_fa, diis_cb, diis_ca, fkno_b, fkno_a}) rec_free(name);
  report();
  scf_stop_unless_converged(converged, threshold, iteration_limit);
}

void ri_hf_scf_integral_direct(const char* molecule, const char* basis, const char* fit_basis, const char* owners,
                               const char* partners, const char* overlap, const char* hamiltonian,
                               const char* metric, const char* ca, const char* cb, const char* ea, const char* eb,
                               const char* da, const char* db, const char* fa, const char* fb, const char* d,
                               const char* w, const char* dj_density, const char* fj, const char* fkno_a,
                               const char* fkno_b, const char* vmno_a, const char* vmno_b, const char* vmoo_a,
                               const char* vmoo_b, const char* pmoo_a, const char* pmoo_b, const char* dj_fit,
                               const char* pmm, const char* scf_g, const char* scf_x, const char* scf_z,
                               RiHfEnergies energies, int32_t na, int32_t nb, int32_t n, int32_t restricted,
                               int32_t m, int32_t relativistic, double cutoff, double threshold,
                               int32_t iteration_limit, int32_t gradient) {
  Run r{};
  r.molecule = molecule, r.basis = basis, r.fit_basis = fit_basis, r.owners = owners, r.partners = partners;
  r.dj_density = dj_density, r.dj_fit = dj_fit, r.relativistic = relativistic, r.cutoff = cutoff;
  r.overlap = overlap, r.hamiltonian = hamiltonian, r.metric = metric, r.ca = ca, r.cb = cb, r.ea = ea, r.eb = eb;
  r.da = da, r.db = db, r.fa = fa, r.fb = fb, r.d = d, r.w = w, r.fj = fj, r.fkno_a = fkno_a, r.fkno_b = fkno_b;
  r.vmno_a = vmno_a, r.vmno_b = vmno_b, r.vmoo_a = vmoo_a, r.vmoo_b = vmoo_b;
  r.pmoo_a = pmoo_a, r.pmoo_b = pmoo_b, r.pmm = pmm, r.scf_g = scf_g, r.scf_x = scf_x, r.scf_z = scf_z;
  r.e = energies, r.na = na, r.nb = nb, r.n = n, r.restricted = restricted, r.m = m, r.threshold = threshold;
  r.iteration_limit = iteration_limit, r.gradient = gradient;
  start(r);
  if (run_state.master) declare_quasi_newton(r);
  const bool converged = iterate_quasi_newton(r);
  scf_energy_weighted_density(w, fa, fb, ca, cb, n, na, nb, restricted);
  // The (m|no) records of the iterations are made again by the gradient pass.
  free_mno(r);
  if (run_state.master) free_quasi_newton(r);
  // The order matters: free_mno releases the records of the iterations, and the gradient pass then
  // leaves new ones under the same names as its result. Releasing after it would discard that
  // result.
  if (gradient && converged) gradient_pass_direct(r);
  report();
  scf_stop_unless_converged(converged, threshold, iteration_limit);
}

}  // namespace kelvane
