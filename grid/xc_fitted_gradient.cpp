// Nuclear gradient of the exchange-correlation energy of fitted densities:
// the fitting functions move with their atoms, the partition weights change
// with the atom positions, and the points move with the atom that carries
// their sphere (the last term by translational invariance).
#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_point_kernels.h"
#include "grid/grid_point_nuclear.h"
#include "grid/grid_record.h"
#include "xc/xc_evaluate.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_support.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

// Integrates the nuclear gradient of the exchange-correlation energy in three variants: densities
// given in sets, a Taylor expansion around a reference density, and excited states with linear and
// quadratic response densities. The three drivers share one path: fitted_nuclear_walk visits the
// points, and its callback turns fit coefficients into a density plus derivative records per atom.
// These records are contracted with the functional's derivatives to one vector per atom, the entry
// of the atom owning the point is set, and the result is added together with the weight
// derivatives. A final reduction sums the contributions of the nodes.
void grid_point_density_nuc1_fitted(XcPointDensity* out, double* derivatives,
                                    const double* coefficients, const double* values,
                                    const int32_t* function_indices, const int32_t* atom_offsets,
                                    int32_t h, int32_t n, int32_t gradient) {
  double rho = 0.0, gx = 0.0, gy = 0.0, gz = 0.0;
  for (int32_t k = 0; k < n; ++k) {
    // Each listed atom owns 24 doubles, three records of 8 for x, y and z. For k = 2 the x record
    // starts at 48, y at 56 and z at 64; k is the position in the point's atom list, not the atom
    // number.
    double* X = derivatives + 24 * static_cast<int64_t>(k);
    double* Y = X + 8;
    double* Z = X + 16;
    if (gradient) {
      double x[4] = {0, 0, 0, 0}, y[4] = {0, 0, 0, 0}, z[4] = {0, 0, 0, 0};
      // An empty offset range still yields records of zeros, which matters because the later
      // contraction runs over all n listed atoms.
      for (int32_t i = atom_offsets[k]; i < atom_offsets[k + 1]; ++i) {
        const double c = coefficients[function_indices[i]];
        const double* v = values + static_cast<int64_t>(i) * h;
        // value; x, y, z; xx, yy, zz, xy, xz, yz
        rho += c * v[0];
        gx += c * v[1];
        gy += c * v[2];
        gz += c * v[3];
        // A function depends on the point minus its centre, so moving the atom gives minus the
        // spatial derivative. Slot 0 holds the derivative of rho, slots 1 to 3 those of dx, dy and
        // dz. For example x[2], the change of dy along x, takes xy at index 7, as does y[1].
        x[0] -= c * v[1];
        x[1] -= c * v[4];
        x[2] -= c * v[7];
        x[3] -= c * v[8];
        y[0] -= c * v[2];
        y[1] -= c * v[7];
        y[2] -= c * v[5];
        y[3] -= c * v[9];
        z[0] -= c * v[3];
        z[1] -= c * v[8];
        z[2] -= c * v[9];
        z[3] -= c * v[6];
      }
      // Entries 0 to 3 of each 8-double record are written; 4 to 7 keep whatever the buffer held.
      for (int e = 0; e < 4; ++e) {
        X[e] = x[e];
        Y[e] = y[e];
        Z[e] = z[e];
      }
    } else {
      double x = 0.0, y = 0.0, z = 0.0;
      for (int32_t i = atom_offsets[k]; i < atom_offsets[k + 1]; ++i) {
        const double c = coefficients[function_indices[i]];
        const double* v = values + static_cast<int64_t>(i) * h;
        rho += c * v[0];
        x -= c * v[1];
        y -= c * v[2];
        z -= c * v[3];
      }
      // Without density gradients only entry 0 of each record is set, and dx, dy and dz are
      // returned as zero.
      X[0] = x;
      Y[0] = y;
      Z[0] = z;
    }
  }
  out->rho = rho;
  out->dx = gx;
  out->dy = gy;
  out->dz = gz;
}

void grid_xc_gradient_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                             const double* alpha, const double* beta,
                             const double* atomic_density, double* gradient,
                             const FunctionalDescriptor* functional, int32_t sets,
                             int32_t closed_shell) {
  const int32_t t = functional->functional_type > 0 ? 1 : 0;
  // Nuclear derivatives need one order more than the energy itself: value, 3 first and 6 second
  // derivatives make 10 with density gradients, otherwise 1 + 3 = 4. This must agree with the
  // order t + 1 passed to the walk.
  const int32_t h = t ? 10 : 4;
  const int32_t natoms = mol->natom;
  const int64_t nfit = fit->nfunc, N3 = 3 * int64_t{natoms};
  FittedWork work = fitted_begin_nuclear(functional, "exchange-correlation gradient with fitted densities", "Ex. - Corr.  Gradient", fit, grid, natoms, h);

  // The sets share one atomic density, while coefficients advance by nfit and gradients by 3 *
  // natoms from set to set.
  FittedInputs in = fitted_take_inputs(alpha, beta, atomic_density, gradient, sets, nfit, sets * N3);
  const double *A = in.alpha, *B = in.beta, *D = in.atomic;
  double* G = in.extra;

  // Per atom 3 + 24 + 24 + 3 = 54 doubles for dw, Ra, Rb and f, sized so that a point's list may
  // hold every atom.
  double* block = mem_take<double>(54 * int64_t{natoms} + 1);
  double* dw = block;
  double* Ra = dw + N3;
  double* Rb = Ra + 24 * int64_t{natoms};
  double* f = Rb + 24 * int64_t{natoms};

  fitted_nuclear_walk(mol->xyz, natoms, fit, grid, work, D, t + 1, dw, nullptr,
                      [&](double w, int32_t n, int32_t own, int32_t) {
    for (int32_t s = 0; s < sets; ++s) {
      XcPointDensity da, db;
      grid_point_density_nuc1_fitted(&da, Ra, A + s * nfit, work.values, work.index,
                                     work.offsets, h, n, t);
      // For a closed shell db and Rb stay unset, and the calls below receive the alpha data for
      // both spins.
      if (!closed_shell)
        grid_point_density_nuc1_fitted(&db, Rb, B + s * nfit, work.values, work.index,
                                       work.offsets, h, n, t);
      double ex = 0.0, ec = 0.0, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0};
      xc_evaluate(&ex, &ec, d1a, d1b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  nullptr, &da, closed_shell ? &da : &db, functional, 1);
      grid_contract_first_order_records(f, Ra, closed_shell ? Ra : Rb, d1a, d1b, 3 * n, t);
      // The point moves with its own atom, so that atom's entry follows from the others by
      // translational invariance. The contraction must therefore have filled f for the whole list
      // first.
      grid_set_own_atom_gradient(f, 1, own, n);
      // Product rule for weight times energy: the energy goes with dw, the density part f with w.
      grid_add_atom_vectors_two(G + s * N3, work.list, dw, f, w, ex + ec, n);
    }
  });
  msg_transfer(G, static_cast<int32_t>(sets * N3), 2, 0, '+');
  mem_release(block);
  if (in.own) mem_release(in.own);
  fitted_release_work(work);
  tim_section("Ex. - Corr.  Gradient", '+');
}

}  // namespace kelvane

namespace kelvane {

// Expands the energy around the reference density, with the coefficient inputs as deviations from
// it. Both the reference and the deviations move with the atoms, so each gives its own force
// vector and the two are added.
void grid_xc_gradient_expanded(const Molecule* mol, Basis* fit, const Grid* grid,
                               const double* alpha_difference, const double* beta_difference,
                               const double* reference, double* gradient,
                               const FunctionalDescriptor* functional, int32_t closed_shell) {
  const int32_t t = functional->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 10 : 4;
  // Orders below 2 are treated as 1 and orders above 2 as 2.
  const int32_t m = functional->expansion_order >= 2 ? 2 : 1;
  const int32_t natoms = mol->natom;
  const int64_t nfit = fit->nfunc, N3 = 3 * int64_t{natoms}, N = natoms;
  FittedWork work = fitted_begin_nuclear(functional, "exchange-correlation gradient with fitted densities", "Ex. - Corr.  Gradient", fit, grid, natoms, h);
  FittedInputs in = fitted_take_inputs(alpha_difference, beta_difference, reference, gradient, 1, nfit, N3);
  const double *DA = in.alpha, *DB = in.beta, *R = in.atomic;
  double* G = in.extra;

  // Per atom 3 for dw, three record sets of 24, and 3 each for fD and fR: 81 doubles.
  double* block = mem_take<double>(81 * N + 1);
  double* dw = block;
  double* Ra = dw + N3;
  double* Rb = Ra + 24 * N;
  double* Rr = Rb + 24 * N;
  double* fD = Rr + 24 * N;
  double* fR = fD + N3;
  // The reference vector R also serves as the atomic density that determines the partition
  // weights.
  fitted_nuclear_walk(mol->xyz, natoms, fit, grid, work, R, t + 1, dw, nullptr,
                      [&](double w, int32_t n, int32_t own, int32_t) {
    XcPointDensity r, da, db;
    grid_point_density_nuc1_fitted(&r, Rr, R, work.values, work.index, work.offsets, h, n, t);
    grid_point_density_nuc1_fitted(&da, Ra, DA, work.values, work.index, work.offsets, h, n, t);
    if (closed_shell) {
      db = da;
      vec_copy(Rb, Ra, 24 * int64_t{n});
    } else {
      grid_point_density_nuc1_fitted(&db, Rb, DB, work.values, work.index, work.offsets, h, n, t);
    }
    // Packed derivatives over four variables per spin: 4 * 5 / 2 = 10 same-spin pairs, 4 * 4 = 16
    // mixed pairs, 20 same-spin triples and 10 * 4 = 40 mixed triples.
    double ex, ec, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0}, aa[10], ab[16], bb[10], aaa[20],
                   aab[40], abb[40], bbb[20];
    // The reference r is passed for both spins, so R must describe one spin. Expanding the
    // potential to order m takes energy derivatives up to m + 1.
    xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, aaa, aab, abb, bbb, &r, &r, functional, m + 1);
    const double xa[4] = {da.rho, da.dx, da.dy, da.dz}, xb[4] = {db.rho, db.dx, db.dy, db.dz};
    double dE, ua[4] = {0, 0, 0, 0}, ub[4] = {0, 0, 0, 0}, va[4] = {0, 0, 0, 0},
               vb[4] = {0, 0, 0, 0};
    grid_expand_potential_taylor(&dE, ua, ub, va, vb, d1a, d1b, aa, ab, bb, aaa, aab, abb, bbb, xa,
                                 xb, t, m);
    // ua and ub multiply the derivatives of the density differences, va and vb those of the
    // reference, which has the same records for both spins.
    grid_contract_first_order_records(fD, Ra, Rb, ua, ub, 3 * n, t);
    grid_contract_first_order_records(fR, Rr, Rr, va, vb, 3 * n, t);
    // The sum has to be complete before the own-atom entry is derived from it.
    vec_axpy(fD, fR, 1.0, 3 * int64_t{n});
    grid_set_own_atom_gradient(fD, 1, own, n);
    grid_add_atom_vectors_two(G, work.list, dw, fD, w, ex + ec + dE, n);
  });
  msg_transfer(G, static_cast<int32_t>(N3), 2, 0, '+');
  mem_release(block);
  if (in.own) mem_release(in.own);
  fitted_release_work(work);
  tim_section("Ex. - Corr.  Gradient", '+');
}

// Follows the same walk with six vectors per set: ground, linear and quadratic densities, each for
// alpha and beta. Even positions are alpha and odd ones beta throughout, and a null beta pointer
// falls back to alpha.
void grid_xc_excited_gradient_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                     const double* ground_alpha, const double* ground_beta,
                                     const double* linear_alpha, const double* linear_beta,
                                     const double* quadratic_alpha, const double* quadratic_beta,
                                     const double* atomic_density, double* gradient,
                                     const FunctionalDescriptor* functional, int32_t sets,
                                     int32_t closed_shell) {
  const int32_t t = functional->functional_type > 0 ? 1 : 0;
  const int32_t h = t ? 10 : 4;
  const int32_t natoms = mol->natom;
  const int64_t nfit = fit->nfunc, N3 = 3 * int64_t{natoms}, N = natoms, sn = sets * nfit;
  FittedWork work = fitted_begin_nuclear(functional, "excited-state exchange-correlation gradient with fitted densities", "Ex. - Corr.  Gradient", fit, grid, natoms, h);
  const double* V[6] = {ground_alpha,    ground_beta ? ground_beta : ground_alpha,
                        linear_alpha,    linear_beta ? linear_beta : linear_alpha,
                        quadratic_alpha, quadratic_beta ? quadratic_beta : quadratic_alpha};
  const double* D = atomic_density;
  double* G = gradient;
  double* inputs = nullptr;
  // Other nodes receive the vectors in a buffer of their own and start from a zero gradient. The
  // master adds straight into the caller's array, which is not cleared here.
  if (!run_state.master) {
    inputs = mem_take<double>(6 * sn + nfit + sets * N3 + 1);
    for (int v = 0; v < 6; ++v) V[v] = inputs + v * sn;
    D = inputs + 6 * sn;
    G = inputs + 6 * sn + nfit;
    vec_fill(G, 0.0, sets * N3);
  }
  for (int v = 0; v < 6; ++v) msg_transfer(const_cast<double*>(V[v]), static_cast<int32_t>(sn), 2, 0, 'b');
  msg_transfer(const_cast<double*>(D), static_cast<int32_t>(nfit), 2, 0, 'b');

  // Per atom 3 for dw, 6 * 24 = 144 for the records and 3 for f: 150 doubles.
  double* block = mem_take<double>(150 * N + 1);
  double* dw = block;
  double* rec[6];
  for (int v = 0; v < 6; ++v) rec[v] = dw + N3 + 24 * N * v;
  double* f = rec[5] + 24 * N;
  fitted_nuclear_walk(mol->xyz, natoms, fit, grid, work, D, t + 1, dw, nullptr,
                      [&](double w, int32_t n, int32_t own, int32_t) {
    for (int32_t s = 0; s < sets; ++s) {
      double x[6][8] = {};
      const double* r[6];
      for (int v = 0; v < 6; ++v) {
        // In a closed shell each beta slot reuses the alpha slot before it, so alpha must come
        // first in the loop.
        if (closed_shell && v % 2 == 1) {
          for (int e = 0; e < 8; ++e) x[v][e] = x[v - 1][e];
          r[v] = r[v - 1];
          continue;
        }
        XcPointDensity d;
        grid_point_density_nuc1_fitted(&d, rec[v], V[v] + s * nfit, work.values, work.index,
                                       work.offsets, h, n, t);
        x[v][0] = d.rho;
        x[v][1] = d.dx;
        x[v][2] = d.dy;
        x[v][3] = d.dz;
        r[v] = rec[v];
      }
      const XcPointDensity ga{x[0][0], x[0][1], x[0][2], x[0][3]};
      const XcPointDensity gb{x[1][0], x[1][1], x[1][2], x[1][3]};
      double ex, ec, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0}, aa[10], ab[16], bb[10], aaa[20],
                     aab[40], abb[40], bbb[20];
      // The energy term below uses derivatives up to second order; its nuclear derivative needs
      // one more, hence order 3.
      xc_evaluate(&ex, &ec, d1a, d1b, aa, ab, bb, aaa, aab, abb, bbb, &ga, &gb, functional, 3);
      double e = ex + ec;
      // Adds the response contribution to e, the energy that later multiplies the weight
      // derivatives.
      grid_add_quadratic_energy_term(&e, d1a, d1b, aa, ab, bb, x[2], x[3], x[4], x[5], t);
      grid_combine_response_terms(f, d1a, d1b, aa, ab, bb, aaa, aab, abb, bbb, x[2], x[3], x[4],
                                  x[5], r[0], r[1], r[2], r[3], r[4], r[5], t, 3 * n);
      grid_set_own_atom_gradient(f, 1, own, n);
      grid_add_atom_vectors_two(G + s * N3, work.list, dw, f, w, e, n);
    }
  });
  // Off the master G lies inside inputs, so the reduction has to precede the release.
  msg_transfer(G, static_cast<int32_t>(sets * N3), 2, 0, '+');
  mem_release(block);
  if (inputs) mem_release(inputs);
  fitted_release_work(work);
  tim_section("Ex. - Corr.  Gradient", '+');
}

}  // namespace kelvane
