// Nuclear gradient and dipole of a TDDFT state of the fitted Kohn-Sham
// reference: unrelaxed difference density and energy-weighted density of
// the state, the orbital-relaxation (Z-vector) equations, and the gradient
// of the relaxed densities with the fitted Coulomb and exchange-correlation
// terms.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/fit_metric_solve.h"
#include "dft/kohn_sham/ks_records.h"
#include "dft/kohn_sham/ks_xc.h"
#include "dft/response/response_support.h"
#include "dft/response/tddft.h"
#include "grid/xc_fitted.h"
#include "input/options.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fit_records.h"
#include "integrals/fock/one_electron_gradient.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

bool master() { return run_state.master != 0; }

// Packed AO form C^T M C of a full MO matrix M (n x n).
void mo_to_ao(const double* M, const double* C, double* out, int32_t n) {
  Vec t(static_cast<size_t>(n) * n), full(static_cast<size_t>(n) * n);
  // Orbitals are the rows of C, so the plain product M C comes first and the transposed C is
  // applied from the left afterwards.
  la_multiply_blocked(M, C, t.data(), n, n, n, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(C, t.data(), full.data(), n, n, n, 1, -1, -1, 1.0, 0.0);
  // Averaging the two halves keeps only the symmetric part of M. If full holds 0.4 at (1,0) and
  // 0.2 at (0,1), the packed entry is 0.3. A block placed on one side of the diagonal only would
  // therefore count half.
  for (int32_t a = 0; a < n; ++a)
    for (int32_t b = 0; b <= a; ++b) out[a * (a + 1) / 2 + b] = 0.5 * (full[a * n + b] + full[b * n + a]);
}

// Full MO form C M C^T of a packed AO matrix.
void ao_to_mo(const double* packed, const double* C, double* out, int32_t n) {
  Vec full(static_cast<size_t>(n) * n), t(static_cast<size_t>(n) * n);
  resp_unpack(packed, full.data(), n);
  la_multiply_blocked(C, full.data(), t.data(), n, n, n, -1, -1, -1, 1.0, 0.0);
  // The result is the full square, so callers can read element (p, q) as p * n + q for occupied
  // and virtual orbitals alike.
  la_multiply_blocked(t.data(), C, out, n, n, n, -1, 1, -1, 1.0, 0.0);
}

}  // namespace

// The order of stages matters. R has to be complete before the Z-vector solve, Z has to enter T
// before the relaxed fit is taken, and W is finished only after that fit. For a closed shell one
// spin is computed and the factor 2 is applied when totals are formed.
void resp_tddft_gradient(const ScfData& scf, const FunctionalDescriptor& functional, const char* ecp, int32_t four,
                         int32_t state, double omega, const std::vector<double>& root) {
  const RespSpins S = resp_spins(scf);
  const int32_t n = S.n, ns = S.ns;
  const int64_t m = S.m, L = S.L, np = scf_packed_size(n), nn = static_cast<int64_t>(n) * n;
  const int64_t n3 = 3 * static_cast<int64_t>(S.natom);
  const bool closed = S.closed;
  for (const char* t : {"Response Equations", "Coulomb-type Integrals", "Matrix Multiply"}) tim_section(t, '0');
  tim_section("Response Equations", '-');
  if (master()) {
    std::printf("\n Energy Gradient for State %2d, E=%11.8lf\n", state + 1, omega);
    std::fflush(stdout);
  }
  RespImages im(true);
  Molecule* mol = im.mol;
  Basis* basis = im.basis;
  Basis* fit = im.fit;
  Grid* grid = im.grid;
  RespFockContext ctx = resp_fock_context_on_grid(S, scf, functional, mol, fit, grid);
  ctx.four = four;
  const bool xc = !ks_xc_is_empty(functional);
  // The functional arrives as const, while the grid routines are given the address of this local
  // copy.
  FunctionalDescriptor fcopy = functional;

  RespOrbitals orb;
  Vec Pp, Pm, T[2], W[2], Dplus, R;  // T, W full MO matrices per spin
  Vec ground_a, ground_b, ground_fa, ground_fb, atomic;
  if (master()) {
    orb = resp_read_orbitals(S);
    ground_a = resp_read("da", m);
    ground_b = closed ? ground_a : resp_read("db", m);
    ground_fa = resp_read("fa", m);
    ground_fb = closed ? ground_fa : resp_read("fb", m);
    atomic = resp_read("atomic_d", m);
    Pp.resize(L);
    Pm.resize(L);
    // Chosen so that the products Pp * Pm sum to 1 over a normalised root, or to 1/2 per spin for
    // a closed shell.
    const double scale = (closed ? 0.7071067811865476 : 1.0) * std::sqrt(1.0 / omega);
    for (int32_t s = 0; s < ns; ++s)
      for (int32_t i = 0; i < S.o[s]; ++i)
        for (int32_t a = 0; a < S.v[s]; ++a) {
          const int64_t t = S.off[s] + static_cast<int64_t>(i) * S.v[s] + a;
          const double gap = orb.e[s][S.o[s] + a] - orb.e[s][i];
          // Pp and Pm carry the gap with opposite powers. For an open shell with root = 1, gap =
          // 0.25 and omega = 0.16 the scale is 2.5, so Pp = 1.25, Pm = 0.8 and their product is 1.
          // The gap must be positive.
          Pp[t] = root[t] * scale * std::sqrt(gap);
          Pm[t] = root[t] * scale * omega / std::sqrt(gap);
        }
    // Unrelaxed difference density T and the first energy-weighted terms.
    for (int32_t s = 0; s < ns; ++s) {
      const int32_t o = S.o[s], v = S.v[s];
      const double* pp = Pp.data() + S.off[s];
      const double* pm = Pm.data() + S.off[s];
      const double* e = orb.e[s].data();
      Vec M(static_cast<size_t>(o) * v);
      for (int32_t i = 0; i < o; ++i)
        for (int32_t a = 0; a < v; ++a) M[i * v + a] = (e[o + a] - e[i]) * pp[i * v + a] - omega * pm[i * v + a];
      T[s].assign(nn, 0.0);
      W[s].assign(nn, 0.0);
      for (int32_t a = 0; a < v; ++a)
        for (int32_t b = 0; b < v; ++b) {
          double t = 0, w = 0;
          for (int32_t i = 0; i < o; ++i) {
            t += pp[i * v + a] * pp[i * v + b] + pm[i * v + a] * pm[i * v + b];
            w += pp[i * v + a] * M[i * v + b] + M[i * v + a] * pp[i * v + b];
          }
          // The local t is twice the density element in this block, which is why the energy term
          // in W carries an extra 0.5.
          T[s][(o + a) * n + o + b] = 0.5 * t;
          W[s][(o + a) * n + o + b] = 0.25 * w - 0.5 * (e[o + a] + e[o + b]) * 0.5 * t;
        }
      for (int32_t i = 0; i < o; ++i)
        for (int32_t j = 0; j < o; ++j) {
          // Here t already includes its factor, unlike in the virtual block. The minus sign makes
          // the two traces cancel, so T moves charge from occupied to virtual orbitals without
          // changing the number of electrons.
          const double t = -0.5 * (vec_dot(pp + i * v, pp + j * v, v) + vec_dot(pm + i * v, pm + j * v, v));
          const double w = 0.25 * (vec_dot(pp + i * v, M.data() + j * v, v) + vec_dot(M.data() + i * v, pp + j * v, v));
          T[s][i * n + j] = t;
          W[s][i * n + j] = w - 0.5 * (e[i] + e[j]) * t;
        }
    }
    // The transition density D+ per spin (AO).
    Dplus.assign(ns * np, 0.0);
    Vec C1(static_cast<size_t>(S.occupied_rows()) * n), full(nn);
    resp_vector_orbitals(Pp.data(), orb, S, C1.data());
    for (int32_t s = 0; s < ns; ++s) {
      // Only the first o rows of C are used, which relies on the occupied orbitals coming first.
      // The product is sum_i c_i c1_i^T.
      la_multiply_blocked(orb.C[s].data(), C1.data() + S.row_off[s] * n, full.data(), n, S.o[s], n, 1, -1, -1, 1.0,
                          0.0);
      for (int32_t a = 0; a < n; ++a)
        for (int32_t b = 0; b <= a; ++b) Dplus[s * np + a * (a + 1) / 2 + b] = full[a * n + b] + full[b * n + a];
    }
    R.assign(L, 0.0);
  }

  // Third-order exchange-correlation term on D+: v3 = V^-1 (f''' D+ D+).
  Vec v3(master() ? ns * m : 0, 0.0);
  if (xc) {
    Vec work, fitted;
    // D+ is needed again for its own response and for the gradient, so this step works on a copy.
    if (master()) work = Dplus;
    Vec gamma(master() ? ns * m : 0, 0.0);
    ks_fit_project_density(master() ? work.data() : nullptr, master() ? gamma.data() : nullptr, basis, fit, ns,
                           four, ctx.cutoff);
    Vec weights(master() ? grid->npoints[0] : 0), outa(master() ? m : 0, 0.0), outb(master() ? m : 0, 0.0);
    ks_grid_weights(mol, fit, grid, master() ? weights.data() : nullptr, master() ? atomic.data() : nullptr, 1);
    if (master()) {
      // Solves in place: the projections in gamma become fit coefficients, which the third-order
      // kernel needs.
      dft_solve_fit_metric(ctx.factor.data(), gamma.data(), gamma.data(), ctx.shift, static_cast<int32_t>(m), ns,
                           ctx.invert);
      if (closed) gamma.insert(gamma.end(), gamma.begin(), gamma.end());
    }
    grid_xc_third_order_response_fitted(mol, fit, grid, master() ? weights.data() : nullptr,
                                        master() ? ground_a.data() : nullptr, master() ? ground_b.data() : nullptr,
                                        master() ? gamma.data() : nullptr, master() ? gamma.data() + m : nullptr,
                                        master() ? outa.data() : nullptr, master() ? outb.data() : nullptr, &fcopy, 1,
                                        1, closed ? 1 : 0, 1);
    if (master()) {
      // A closed shell keeps the alpha result alone, as v3 then has room for one set of m.
      vec_copy(v3.data(), outa.data(), m);
      if (!closed) vec_copy(v3.data() + m, outb.data(), m);
      // The grid gives integrals over the fitting functions; the second metric solve turns them
      // into potential coefficients, from which the basis matrices can be built.
      dft_solve_fit_metric(ctx.factor.data(), v3.data(), v3.data(), ctx.shift, static_cast<int32_t>(m), ns,
                           ctx.invert);
    }
    Vec K3(master() ? ns * np : 0, 0.0);
    ks_coulomb_from_fit(master() ? K3.data() : nullptr, master() ? v3.data() : nullptr, basis, fit, ns, four,
                        ctx.cutoff);
    if (master())
      for (int32_t s = 0; s < ns; ++s) {
        Vec mo(nn);
        ao_to_mo(K3.data() + s * np, orb.C[s].data(), mo.data(), n);
        const int32_t o = S.o[s], v = S.v[s];
        for (int32_t i = 0; i < o; ++i) {
          for (int32_t j = 0; j < o; ++j) W[s][i * n + j] -= 0.25 * mo[i * n + j];
          // This assigns rather than adds, so it has to stay ahead of the other contributions to
          // R. For an empty functional R keeps the zeros it was given.
          for (int32_t a = 0; a < v; ++a) R[S.off[s] + i * v + a] = 0.5 * mo[(o + a) * n + i];
        }
      }
  }

  // The response of D+: transition terms of R and the occupied-virtual W.
  Vec fit2, pot2;
  {
    Vec work;
    if (master()) work = Dplus;
    // On return the copy of D+ has been replaced by its response matrices. The fit and the
    // potential are kept as fit2 and pot2 for the gradient sets.
    resp_fitted_response(ctx, basis, fit, work, 1, &fit2, &pot2);
    if (master())
      for (int32_t s = 0; s < ns; ++s) {
        Vec mo(nn);
        ao_to_mo(work.data() + s * np, orb.C[s].data(), mo.data(), n);
        const int32_t o = S.o[s], v = S.v[s];
        const double* pp = Pp.data() + S.off[s];
        for (int32_t i = 0; i < o; ++i)
          for (int32_t a = 0; a < v; ++a) {
            double r = 0, k = 0;
            // The response is contracted with Pp over the virtual index here and over the occupied
            // index in the next line; R takes the difference of the two sums.
            for (int32_t b = 0; b < v; ++b) r += mo[(o + a) * n + o + b] * pp[i * v + b];
            for (int32_t j = 0; j < o; ++j) k += pp[j * v + a] * mo[j * n + i];
            R[S.off[s] + i * v + a] += r - k;
            // Both triangles are set because mo_to_ao averages them. This is an assignment, so the
            // Z term in W has to follow it.
            W[s][i * n + o + a] = W[s][(o + a) * n + i] = -0.5 * k;
          }
      }
  }
  // The response of T: R_ia += 2 c_a K(T) c_i.
  {
    Vec work;
    if (master()) {
      work.assign(ns * np, 0.0);
      // T has only its occupied and virtual diagonal blocks at this point. The coupling block
      // comes from Z, which depends on this very response.
      for (int32_t s = 0; s < ns; ++s) mo_to_ao(T[s].data(), orb.C[s].data(), work.data() + s * np, n);
    }
    // The fit is not kept, since T is fitted again once it has been relaxed.
    resp_fitted_response(ctx, basis, fit, work, 1, nullptr, nullptr);
    if (master())
      for (int32_t s = 0; s < ns; ++s) {
        Vec mo(nn);
        ao_to_mo(work.data() + s * np, orb.C[s].data(), mo.data(), n);
        const int32_t o = S.o[s], v = S.v[s];
        for (int32_t i = 0; i < o; ++i)
          for (int32_t a = 0; a < v; ++a) R[S.off[s] + i * v + a] += 2.0 * mo[(o + a) * n + i];
      }
  }

  // Z-vector equations (Delta + K) Z = -R.
  Vec Z(master() ? L : 0, 0.0);
  {
    // Applies the plain Delta + K, without the Delta^1/2 scaling used for the excitation energies.
    // Every node runs it, but only the master has vectors; the others pass empty ones to the
    // collective Fock response.
    auto apply = [&](const Vec& X, int32_t count, Vec& AX) {
      Vec C1;
      if (master()) {
        C1.assign(static_cast<size_t>(count) * S.occupied_rows() * n, 0.0);
        for (int32_t j = 0; j < count; ++j)
          resp_vector_orbitals(X.data() + j * L, orb, S, C1.data() + static_cast<int64_t>(j) * S.occupied_rows() * n);
      }
      Vec KC;
      resp_response_fock(ctx, basis, fit, orb, C1, KC, count);
      if (master()) {
        // Zeroed first, because both the projection and the gap term add to it.
        AX.assign(static_cast<size_t>(count) * L, 0.0);
        for (int32_t j = 0; j < count; ++j) {
          for (int32_t s = 0; s < ns; ++s)
            resp_project_occupied_block(KC.data() + (static_cast<int64_t>(j) * S.occupied_rows() + S.row_off[s]) * n,
                                        orb, S, s, AX.data() + j * L, nullptr, 1.0, 0.0);
          resp_apply_gaps(AX.data() + j * L, X.data() + j * L, orb, S);
        }
      }
    };
    // The solver supplies the minus sign, so R is passed as it stands. The subspace limit is 8 for
    // L = 5, 40 for L = 40 and 64 for L = 1000, and the residual threshold is a tenth of the SCF
    // one.
    resp_subspace_solve(1, 1, std::max<int32_t>(8, std::min<int64_t>(L, 64)), scf.convergence[0] * 0.1, L, R, Z,
                        orb, S, apply);
  }

  // Relaxed difference density P and the rest of W.
  Vec fit1, pot1, Dao[3];  // Dao[k]: slot k per spin (relaxed, ground, transition)
  if (master())
    for (int32_t s = 0; s < ns; ++s) {
      const int32_t o = S.o[s], v = S.v[s];
      for (int32_t i = 0; i < o; ++i)
        for (int32_t a = 0; a < v; ++a) {
          // Half of Z goes on each side of the diagonal, so that the symmetric T holds the whole
          // of it. Z = 0.02 puts 0.01 in both places.
          const double z = 0.5 * Z[S.off[s] + i * v + a];
          T[s][i * n + o + a] = T[s][(o + a) * n + i] = z;
          W[s][i * n + o + a] -= orb.e[s][i] * z;
          // W is changed on one side and then mirrored, which keeps it symmetric for the averaging
          // in mo_to_ao.
          W[s][(o + a) * n + i] = W[s][i * n + o + a];
        }
    }
  {
    Vec work;
    if (master()) {
      work.assign(ns * np, 0.0);
      for (int32_t s = 0; s < ns; ++s) mo_to_ao(T[s].data(), orb.C[s].data(), work.data() + s * np, n);
      // Must be saved before the next call, which overwrites work with response matrices.
      Dao[0] = work;  // P (AO) for now
    }
    resp_fitted_response(ctx, basis, fit, work, 1, &fit1, &pot1);
    if (master())
      for (int32_t s = 0; s < ns; ++s) {
        Vec mo(nn);
        ao_to_mo(work.data() + s * np, orb.C[s].data(), mo.data(), n);
        for (int32_t i = 0; i < S.o[s]; ++i)
          for (int32_t j = 0; j < S.o[s]; ++j) W[s][i * n + j] -= mo[i * n + j];
      }
  }
  Vec Dtotal, Wtotal;
  if (master()) {
    Dao[1].assign(ns * np, 0.0);
    Dao[2] = Dplus;
    Dtotal.assign(np, 0.0);
    Wtotal.assign(np, 0.0);
    Vec w(np), ground(nn);
    for (int32_t s = 0; s < ns; ++s) {
      // Adds the ground-state part, which enters W with the sign opposite to the density. It has
      // to be in place before the transformation in the next line.
      for (int32_t i = 0; i < S.o[s]; ++i) W[s][i * n + i] -= orb.e[s][i];
      mo_to_ao(W[s].data(), orb.C[s].data(), w.data(), n);
      vec_axpy(Wtotal.data(), w.data(), closed ? 2.0 : 1.0, np);
      std::fill(ground.begin(), ground.end(), 0.0);
      // An identity over the occupied orbitals transforms to sum_i c_i c_i^T, the ground-state
      // density of one spin.
      for (int32_t i = 0; i < S.o[s]; ++i) ground[i * n + i] = 1.0;
      mo_to_ao(ground.data(), orb.C[s].data(), Dao[1].data() + s * np, n);
      vec_axpy(Dao[0].data() + s * np, Dao[1].data() + s * np, 1.0, np);  // relaxed = P + ground
      vec_axpy(Dtotal.data(), Dao[0].data() + s * np, closed ? 2.0 : 1.0, np);
    }
    // The one-electron gradient takes both densities by record name, so these records have to
    // exist until that call returns.
    rec_allocate("td.D", 8 * np);
    rec_allocate("td.W", 8 * np);
    scf_write_doubles("td.D", 0, Dtotal.data(), np);
    scf_write_doubles("td.W", 0, Wtotal.data(), np);
  }
  tim_section("Response Equations", '+');
  for (const char* t : {"Coulomb-type Integrals", "Matrix Multiply", "Response Equations"}) tim_section(t, 'r');

  // The gradient: one-electron, field and core-potential terms of the
  // relaxed densities, then the fitted Coulomb and exchange-correlation
  // terms.
  double field[3] = {0, 0, 0};
  // Only the master reads the record; the broadcast gives all nodes the same field for the
  // collective gradient.
  if (master()) rec_read("field", 0, field, sizeof field);
  msg_transfer(field, 3, 2, 0, 'b');
  jk_one_electron_gradient("Molecule", "Basis", ecp, "td.D", "td.W", "Gradient", field, 1, 1, four, scf.cutoff[0]);
  Vec dip(master() ? 3 * np : 0);
  ks_dipole_integrals(master() ? dip.data() : nullptr, basis, four, scf.cutoff[0]);
  Vec G;
  Vec Dsets, csets, asets, bsets;
  const int32_t sets = 3 * ns;
  if (master()) {
    rec_free("td.W");
    rec_free("td.D");
    double mu[3];
    for (int32_t c = 0; c < 3; ++c) {
      // Electrons count negatively and nuclei positively. Dtotal already contains the ground
      // state, so this is the full dipole of the excited state, not the change from the ground
      // state.
      mu[c] = -resp_packed_dot(Dtotal.data(), dip.data() + c * np, n);
      for (int32_t a = 0; a < mol->natom; ++a) mu[c] += mol->charge[a] * mol->xyz[3 * a + c];
    }
    rec_write("Dipole", 0, mu, sizeof mu);
    G.resize(n3);
    // Continues from the one-electron gradient in the record; the terms below are added to G and
    // the sum is written back at the end.
    scf_read_doubles("Gradient", 0, G.data(), n3);
    // Per spin: k = 0 (P, f0), 1 (ground, f1 + f0 + f3/4), 2 (D+, f2/2).
    const double dens = closed ? 2.0 : 1.0;
    Dsets.assign(sets * np, 0.0);
    csets.assign(sets * m, 0.0);
    asets.assign(sets * m, 0.0);
    bsets.assign(sets * m, 0.0);
    for (int32_t s = 0; s < ns; ++s) {
      const double* f0 = s == 0 ? ground_fa.data() : ground_fb.data();
      const double* f1 = pot1.data() + s * m;
      const double* f2 = pot2.data() + s * m;
      const double* f3 = v3.data() + s * m;
      double* D0 = Dsets.data() + (3 * s) * np;
      vec_copy(D0, Dao[0].data() + s * np, np);
      // Slot 0 had the ground density added for the totals. Taking it out again leaves P alone,
      // since the ground density has a slot of its own.
      vec_axpy(D0, Dao[1].data() + s * np, -1.0, np);
      vec_copy(D0 + np, Dao[1].data() + s * np, np);
      vec_copy(D0 + 2 * np, Dao[2].data() + s * np, np);
      // One call scales all three sets of the spin, which lie next to each other. The spin factor
      // goes on the densities, so the potentials in c are left unscaled.
      vec_scale(D0, dens, 3 * np);
      double* c = csets.data() + 3 * s * m;
      for (int64_t k = 0; k < m; ++k) {
        c[k] = f0[k];
        // With f0 = 1.0, f1 = 0.2 and f3 = 0.04 the coefficient is 1.21. The ground density thus
        // carries the ground, relaxation and third-order potentials together.
        c[m + k] = f1[k] + f0[k] + 0.25 * f3[k];
        c[2 * m + k] = 0.5 * f2[k];
      }
      // Metric pairs: a = (d1, d0, d2) of the spin, b = -c + combinations
      // of the spin sums s_k.
      const double* d0 = s == 0 ? ground_a.data() : ground_b.data();
      const double* d1 = fit1.data() + s * m;
      const double* d2 = fit2.data() + s * m;
      double* a = asets.data() + 3 * s * m;
      double* b = bsets.data() + 3 * s * m;
      // The fit of the other spin. A closed shell stores one set only, so the same set is used
      // twice and the spin sums come out as twice the alpha values.
      const double* d1b = closed ? fit1.data() : fit1.data() + (1 - s) * m;
      const double* d2b = closed ? fit2.data() : fit2.data() + (1 - s) * m;
      const double* d0b = s == 0 ? ground_b.data() : ground_a.data();
      for (int64_t k = 0; k < m; ++k) {
        const double s0 = d0[k] + d0b[k], s1 = d1[k] + d1b[k], s2 = d2[k] + d2b[k];
        a[k] = dens * d1[k];
        a[m + k] = dens * d0[k];
        a[2 * m + k] = dens * d2[k];
        // The spin sum gives back half of the Coulomb part that c counts in full. With d0 = 0.4
        // for both spins, s0 = 0.8, and c = 1.0 gives b = -0.6.
        b[k] = -c[k] + 0.5 * s0;
        b[m + k] = -c[m + k] + 0.5 * s1 + 0.5 * s0;
        // The factor is 0.25 because c already holds f2 at half weight, so half of its Coulomb
        // part is again 0.25 * s2.
        b[2 * m + k] = -c[2 * m + k] + 0.25 * s2;
      }
    }
  }
  tim_section("Coulomb-type Gradient", '0');
  tim_section("Coulomb-type Gradient", '-');
  // The sets must stay in one order throughout: set 3 s + k of the densities belongs to the same
  // set of c here, and a and b pair up in the same way in the two metric calls.
  ks_coulomb_fit_gradient(master() ? G.data() : nullptr, master() ? Dsets.data() : nullptr,
                          master() ? csets.data() : nullptr, basis, fit, sets, four, scf.cutoff[0]);
  intd_fit_metric_gradient(master() ? G.data() : nullptr, master() ? asets.data() : nullptr,
                           master() ? bsets.data() : nullptr, fit, sets, 0.0);
  intd_fit_metric_gradient_of_inverse(master() ? G.data() : nullptr, master() ? asets.data() : nullptr,
                                      master() ? bsets.data() : nullptr, fit, sets, scf.vcut[0], scf.invert);
  tim_section("Coulomb-type Gradient", '+');
  tim_section("Coulomb-type Gradient", 'r');
  tim_section("Ex. - Corr.  Gradient", '0');
  tim_section("Ex. - Corr.  Gradient", '-');
  if (xc) {
    Vec out(master() ? n3 : 0, 0.0);
    // A closed shell has no beta set, so both spins get the alpha pointer; offsetting by m would
    // run past the end. Off the master the vectors are empty and null is passed.
    auto at = [&](const Vec& v, int32_t s) { return master() ? v.data() + (closed ? 0 : s) * m : nullptr; };
    grid_xc_excited_gradient_fitted(mol, fit, grid, master() ? ground_a.data() : nullptr,
                                    master() ? ground_b.data() : nullptr, at(fit1, 0), at(fit1, 1), at(fit2, 0),
                                    at(fit2, 1), master() ? atomic.data() : nullptr, master() ? out.data() : nullptr,
                                    &fcopy, 1, closed ? 1 : 0);
    // The grid part is gathered in its own zeroed array, and G gains it only after the Coulomb and
    // metric terms are in.
    if (master()) vec_axpy(G.data(), out.data(), 1.0, n3);
  }
  tim_section("Ex. - Corr.  Gradient", '+');
  tim_section("Ex. - Corr.  Gradient", 'r');
  // Replaces the one-electron values in the record with the complete gradient.
  if (master()) scf_write_doubles("Gradient", 0, G.data(), n3);
}

}  // namespace kelvane
