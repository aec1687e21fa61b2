// The HF2 SCF: minimal-space restricted (open-shell) SCF, second-order
// outer-orbital energy, and the relaxation that gives the gradient's
// densities.
#include <cstdio>

#include "integrals/fock/coulomb_exchange.h"
#include "integrals/fock/pair_densities.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/hf2.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

// Lengths are given in doubles, and the record call takes bytes.
void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); }

void print_parts(double e, double eq, double eh, double ej, double ek) {
  std::printf(" E0 = %15.10lf\n", e);
  std::printf(" Eq = %15.10lf\n", eq);
  std::printf(" Eh = %15.10lf\n", eh);
  std::printf(" EJ = %15.10lf\n", ej);
  std::printf(" EK = %15.10lf\n", ek);
  std::fflush(stdout);
}

// The names and counts of one HF2 run.
struct Hf2 {
  // The struct only borrows these record names, so the strings must outlive it.
  const char *integrals, *ca, *ea, *fa, *fb, *da, *db;
  int32_t na, nb, nc, no, n;
  bool closed() const { return na == nb; }
  // In the closed case fock() fills only the alpha record, so readers of the beta matrix are
  // pointed to fa.
  const char* fb_or_fa() const { return closed() ? fa : fb; }
  int32_t nd() const { return nb - nc; }
  int32_t ns() const { return na - nb; }
  // With na = 5, nb = 4, nc = 1 and no = 6 the counts are nd = 3, ns = 1 and nu = 2, which add up
  // to no.
  int32_t nu() const { return nc + no - na; }
  int32_t packed() const { return static_cast<int32_t>(scf_packed_size(n)); }

  // Two-electron part of the Fock matrices of the densities (alpha, beta)
  // into (out alpha, out beta): 2J - K closed, J - K of each spin open.
  void fock(const char* coulomb, const char* out_a, const char* out_b, const char* d_a, const char* d_b) const {
    if (closed()) jk_coulomb_exchange_stored(coulomb, out_a, d_a, integrals, n);
    else jk_coulomb_exchange_stored_uhf(coulomb, out_a, out_b, d_a, d_b, integrals, n);
  }
  // Rows of Y += (F1 c) over the occupied orbitals: 4 F1a closed, 2 F1a and
  // 2 F1b open.
  void add_occupied(const char* y, const char* f1a, const char* f1b) const {
    if (closed()) {
      // Both spins share one matrix in the closed case, so the two factors of 2 merge into 4.
      scf_add_fock_times_orbitals(f1a, ca, y, 4.0, 1.0, n, na);
    } else {
      scf_add_fock_times_orbitals(f1a, ca, y, 2.0, 1.0, n, na);
      scf_add_fock_times_orbitals(f1b, ca, y, 2.0, 1.0, n, nb);
    }
  }
};

}  // namespace

void scf_hf2(const char* overlap, const char* h, const char* integrals, const char* classes,
             const char* occupations, const char* bnn, const char* ca, const char* ea, const char* y, const char* fa,
             const char* fb, const char* da, const char* db, const char* d, const char* w, const char* d0,
             const char* f0, const char* fj, const char* f1a, const char* f1b, const char* d1a, const char* d1b,
             const char* x1a, const char* x1b, const char* g, const char* x, const char* z, double* total,
             double* one_electron, double* coulomb, double* exchange, const double* constant, double threshold,
             int32_t na, int32_t nb, int32_t nc, int32_t no, int32_t n, int32_t iteration_limit) {
  const bool master = run_state.master != 0;
  const Hf2 run{integrals, ca, ea, fa, fb, da, db, na, nb, nc, no, n};
  const int32_t nd = run.nd(), ns = run.ns(), nu = run.nu(), nx = n - nc - no;
  const int32_t closed = run.closed() ? 1 : 0, np = run.packed();
  const int64_t nn = static_cast<int64_t>(n) * n;
  const int32_t nrot = static_cast<int32_t>(scf_rotation_count(no, na - nc, nb - nc, 1));
  const char* fb1 = run.fb_or_fa();
  // The closed case leaves the f1b record unfilled, so the Hessian step reads f1a for both spins.
  const char* f1b1 = closed ? f1a : f1b;

  // ---- start: block-orthonormal orbitals canonical in the guess's Fock matrix
  if (master) {
    // Work records are created by the master before the collective routines fill them. Records not
    // declared here, such as ca, ea, da, db, d, w and fj, have to be provided by the caller and
    // are not freed at the end.
    declare(bnn, nn);
    for (const char* name : {d0, f0, d1a, d1b, x1a, x1b, f1a, f1b}) declare(name, np);
    declare(y, nn);
  }
  scf_block_orthonormal_basis(bnn, overlap, classes, nc, no, n);
  scf_density_from_occupations(d0, occupations, n);
  jk_coulomb_exchange_stored(fj, f0, d0, integrals, n);
  scf_energy_and_fock(h, fj, f0, f0, f0, f0, d0, d0, d, constant, one_electron, coulomb, exchange, total, 1.0, n,
                      1);
  if (master) {
    print_parts(*total, *constant, *one_electron, *coulomb, *exchange);
    scf_record_axpby(ca, bnn, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(nn));
  }
  // The three blocks are diagonalized separately so that core, minimal-space and outer orbitals
  // are not mixed with each other.
  scf_canonicalize_block(f0, ca, nullptr, ea, n, 0, nc);
  scf_canonicalize_block(f0, ca, nullptr, ea, n, nc, no);
  scf_canonicalize_block(f0, ca, nullptr, ea, n, nc + no, nx);

  // ---- minimal-space SCF
  if (master) {
    declare(g, 3 * static_cast<int64_t>(nrot));
    declare(x, nrot);
    // The length grows with the iteration limit, as the optimizer keeps its history here: a limit
    // of 20 reserves 41 vectors of nrot.
    declare(z, (2 * static_cast<int64_t>(iteration_limit > 0 ? iteration_limit : 0) + 1) * nrot);
  }
  int32_t converged = 0, pairs = 0;
  for (int32_t it = 0; it < iteration_limit; ++it) {
    scf_density_from_orbitals(da, nullptr, ca, n, na);
    if (!closed) scf_density_from_orbitals(db, nullptr, ca, n, nb);
    run.fock(fj, fa, fb, da, db);
    scf_energy_and_fock(h, fj, fa, fb, fa, fb, da, db, d, constant, one_electron, coulomb, exchange, total, 1.0, n,
                        closed);
    // From here on fj holds the spin-averaged Fock matrix and no longer the Coulomb part, so the
    // energy call above has to come first.
    if (master) scf_record_axpby(fj, fa, fb1, 0.5, 0.5, 0, 0, 0, np);
    // Canonical orbitals are needed at the start, for the preconditioner, and on the final pass,
    // for the orbital energies in ea that the relaxation uses.
    if (converged != 0 || it == 0) {
      const int32_t first[5] = {0, nc, nb, na, nc + no}, count[5] = {nc, nd, ns, nu, nx};
      // The five blocks each have uniform occupation, so rotations inside them leave da, db, the
      // Fock matrices and the energy unchanged.
      for (int32_t k = 0; k < 5; ++k) scf_canonicalize_block(fj, ca, nullptr, ea, n, first[k], count[k]);
      scf_diagonal_preconditioner(z, nullptr, ea, ea, 0.25, nc, no, na - nc, nb - nc, 1, 0);
      // The stored pairs refer to the orbitals before canonicalization and cannot be carried over.
      pairs = 0;
    }
    double gmax = 0;
    scf_orbital_gradient(g, fa, fb, ca, ca, &gmax, n, nc, no, na - nc, nb - nc, 1);
    if (master) {
      double step = 0.5;
      scf_quasi_newton_step(x, g, z, &step, &pairs, nrot, it > 0 ? 1 : 0);
      std::printf("%cit=%3d: E=%15.10lf g=%10.8lf x=%10.8lf\n", gmax <= threshold ? '*' : ' ', it, *total, gmax,
                  step);
      std::fflush(stdout);
    }
    // Leaving before the rotation keeps ca, the densities, the Fock matrices and the energy
    // consistent with each other.
    if (converged != 0) break;
    scf_rotate_orbitals(x, ca, ca, n, nc, no, na - nc, nb - nc, 1);
    // The flag is set after a rotation, so one further pass rebuilds everything for the new
    // orbitals before the exit. With a limit of 20 it is forced at it = 18, which makes it = 19
    // the closing pass; running out of iterations is not an error here.
    if (master) converged = gmax <= threshold || it + 2 >= iteration_limit ? 1 : 0;
    msg_transfer(&converged, 1, 1, 0, 'b');
  }
  if (master) {
    for (const char* name : {z, x, g}) rec_free(name);
    print_parts(*total, *constant, *one_electron, *coulomb, *exchange);
  }

  // ---- second-order energy of the outer orbitals
  double e2o = 0, e2s = 0;
  scf_hf2_second_order_terms(fa, fb1, ca, d1a, d1b, y, &e2o, &e2s, n, nc, no, nd, ns);
  if (master) {
    *total += e2o + e2s;
    std::printf(" E2o = %14.10lf\n", e2o);
    std::printf(" E2s = %14.10lf\n", e2s);
    std::printf(" E2 = %15.10lf\n", e2o + e2s);
    std::printf(" E  = %15.10lf\n", *total);
    std::fflush(stdout);
    // The second-order terms wrote y only from row nc on. The first nc rows must be zero before
    // the occupied rows are accumulated.
    scf_record_axpby(y, nullptr, nullptr, 0.0, 0.0, 0, 0, 0, nn > 0 ? static_cast<int32_t>(n) * nc : 0);
  }

  // ---- right-hand side of the relaxation: Y of E0 + E2 and its residual
  run.fock(nullptr, f1a, f1b, d1a, d1b);
  if (master) {
    // Adding the SCF matrices lets one product below give the derivative of E0 together with the
    // implicit part of E2.
    scf_record_axpby(f1a, f1a, fa, 1.0, 1.0, 0, 0, 0, np);
    if (!closed) scf_record_axpby(f1b, f1b, fb, 1.0, 1.0, 0, 0, 0, np);
  }
  run.add_occupied(y, f1a, f1b);
  if (master) {
    declare(g, nrot);
    // Both records have two halves from here on. x holds the search direction and then the
    // accumulated solution; z holds H times the direction and then the previous direction.
    declare(x, 2 * static_cast<int64_t>(nrot));
    declare(z, 2 * static_cast<int64_t>(nrot));
  }
  scf_rohf_lagrangian_gradient(g, y, ca, n, nc, nd, ns, nu);
  // Clears only the solution half, so g is the exact residual at the start.
  if (master) scf_record_axpby(x, nullptr, nullptr, 0.0, 0.0, nrot, 0, 0, nrot);

  // ---- preconditioned conjugate gradients for H x = -r
  double php_old = 0;
  for (int32_t i = 0; i < iteration_limit; ++i) {
    int32_t done = 0;
    if (master) {
      double r = 0;
      scf_record_max_abs(g, &r, 0, nrot);
      done = r <= threshold ? 1 : 0;
      std::printf("%cit=%3d: g=%12.10lf\n", done ? '*' : ' ', i, r);
      std::fflush(stdout);
    }
    msg_transfer(&done, 1, 1, 0, 'b');
    if (done != 0) break;
    scf_rohf_diagonal_step(x, g, ea, -1.0, nc, nd, ns, nu);
    if (master && i > 0) {
      double php = 0;
      // The first half of z still holds H times the previous direction, so this has to run before
      // the Hessian calls below overwrite it.
      scf_record_dot(x, z, &php, 0, 0, nrot);
      scf_record_axpby(x, x, z, 1.0, -php / php_old, 0, 0, nrot, nrot);
    }
    scf_rohf_hessian_fock(z, x, fa, fb1, ca, n, nc, nd, ns, nu);
    // Each iteration needs a Fock build from the densities of the trial direction. It overwrites
    // f1a and f1b, whose earlier contents are already contained in y.
    scf_rohf_rotation_densities(x1a, x1b, ca, x, 1.0, n, nc, nd, ns, nu);
    run.fock(nullptr, f1a, f1b, x1a, x1b);
    scf_rohf_hessian_two_electron(z, f1a, f1b1, ca, n, nc, nd, ns, nu);
    if (master) {
      double pr = 0, php = 0;
      scf_record_dot(x, g, &pr, 0, 0, nrot);
      scf_record_dot(x, z, &php, 0, 0, nrot);
      // Minimizes along the direction; the same alpha updates the solution and the residual, so g
      // stays equal to r + H x.
      const double alpha = -pr / php;
      scf_record_axpby(x, x, x, 1.0, alpha, nrot, nrot, 0, nrot);
      scf_record_axpby(g, g, z, 1.0, alpha, 0, 0, 0, nrot);
      // Saves the direction, because the next diagonal step overwrites the first half of x.
      scf_record_axpby(z, x, nullptr, 1.0, 0.0, nrot, 0, 0, nrot);
      php_old = php;
    }
  }
  // Moves the solution to the first half, where the rotation routines expect it.
  if (master) scf_record_axpby(x, x, nullptr, 1.0, 0.0, 0, nrot, 0, nrot);

  // ---- relaxation terms and the gradient's densities
  scf_rohf_rotation_fock_terms(y, ca, x, fa, fb1, 1.0, n, nc, nd, ns, nu);
  scf_rohf_rotation_densities(x1a, x1b, ca, x, 0.5, n, nc, nd, ns, nu);
  run.fock(nullptr, f1a, f1b, x1a, x1b);
  // Adds the response of the Fock matrices to the relaxed orbitals. This is the last change to y,
  // and the energy-weighted density below depends on all of them.
  run.add_occupied(y, f1a, f1b);
  scf_hf2_energy_weighted_density(w, y, ca, nc, no, n);
  if (master) {
    // The relaxation density must be folded into d1a before x1a is reused for the sum of da and
    // d1a.
    scf_record_axpby(d1a, d1a, x1a, 1.0, 1.0, 0, 0, 0, np);
    scf_record_axpby(x1a, da, d1a, 1.0, 1.0, 0, 0, 0, np);
    if (!closed) {
      scf_record_axpby(d1b, d1b, x1b, 1.0, 1.0, 0, 0, 0, np);
      scf_record_axpby(x1b, db, d1b, 1.0, 1.0, 0, 0, 0, np);
    }
  }
  // Needs da and db still as plain SCF densities, so the corrections are added to them only
  // afterwards.
  if (closed) jk_pair_density_restricted(integrals, da, x1a, n);
  else jk_pair_density_unrestricted(integrals, da, db, x1a, x1b, n);
  if (master) {
    scf_record_axpby(da, da, d1a, 1.0, 1.0, 0, 0, 0, np);
    // In the closed case db has not been filled during the run and simply receives a copy of the
    // relaxed alpha density.
    if (closed) scf_record_axpby(db, da, nullptr, 1.0, 0.0, 0, 0, 0, np);
    else scf_record_axpby(db, db, d1b, 1.0, 1.0, 0, 0, 0, np);
    scf_record_axpby(d, da, db, 1.0, 1.0, 0, 0, 0, np);
    // z, x and g are the second set, declared for the relaxation; the first set was freed after
    // the SCF.
    for (const char* name : {z, x, g, y, f1b, f1a, x1b, x1a, d1b, d1a, f0, d0, bnn}) rec_free(name);
  }
}

}  // namespace kelvane
