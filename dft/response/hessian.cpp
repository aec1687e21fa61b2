// Analytic second derivatives of the fitted Kohn-Sham energy.
#include "dft/response/hessian.h"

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
#include "grid/xc_fitted.h"
#include "input/options.h"
#include "integrals/drivers/fit_metric_driver.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "integrals/drivers/fitted_coulomb_gradient.h"
#include "integrals/fock/one_electron_gradient.h"
#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/denominators.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Builds the analytic second derivatives of the fitted Kohn-Sham energy for nuclear displacements
// and a uniform electric field. resp_analytic_hessian runs four stages in a fixed order: explicit
// derivative terms, first-order Fock matrices, the coupled-perturbed solve and the final assembly.
// The stages share no objects but hand results on through named records, with Hessian accumulating
// from stage to stage. Work arrays are filled on the master, while the integral, grid and response
// calls are made on every node with null or empty arguments elsewhere. Closed shells carry one
// spin set and restore the second by factors of 2.
bool master() { return run_state.master != 0; }

// Row-major P x m block: rows x of a and b give sym(a b^T) into the packed
// 3A triangle with factor f: H(x, y) += f (a_x . b_y + b_x . a_y).
void add_symmetric_products(double* H, const double* a, const double* b, int64_t rows, int64_t m, double f) {
  // The packed position x(x+1)/2 + y does not depend on the matrix size, so the nuclear block
  // keeps its place when field rows follow it. A diagonal element receives 2 f a_x . b_x.
  for (int64_t x = 0; x < rows; ++x)
    for (int64_t y = 0; y <= x; ++y)
      H[x * (x + 1) / 2 + y] += f * (vec_dot(a + x * m, b + y * m, m) + vec_dot(b + x * m, a + y * m, m));
}

// Records the stages leave for one another, in order of allocation; resp_assemble_hessian frees
// them from the back. A new record of the chain belongs here, or it outlives the calculation.
const char* const kChainRecords[] = {"da1", "db1", "fa1", "fb1", "faa", "fbb", "fab", "Y", "X"};

}  // namespace

void resp_check_hessian_request(const ScfData& scf, const FunctionalDescriptor& functional) {
  auto refuse = [](const char* text) {
    if (master()) std::printf("\n %s\n", text);
    std::fflush(stdout);
    run_fatal_stop();
  };
  // Unrestricted orbitals pass with any electron counts; restricted ones pass only when both
  // counts are equal.
  if (scf.restricted != 0 && scf.na != scf.nb)
    refuse("the analytic Kohn-Sham Hessian needs a closed shell or unrestricted orbitals (restrict=0 in group"
           " '$scf'); restricted open shells are not covered");
  if (!(functional.exact_exchange == 0))
    refuse("the analytic Kohn-Sham Hessian of theory DFT takes no exact exchange: name a functional without it"
           " in group '$dft' (functional=pbe, blyp, ...)");
  if (scf.iterations[1] <= 2)
    refuse("the coupled-perturbed equations need more than 2 subspace vectors per perturbation (second value of"
           " iterations= in group '$scf')");
  if (scf.nfit <= 0) refuse("the analytic Kohn-Sham Hessian needs a fitting basis");
}

void resp_second_derivatives(const char* ecp, const ScfData& scf, const FunctionalDescriptor& functional,
                             int32_t four) {
  const RespSpins S = resp_spins(scf);
  if (master()) {
    std::printf("\n -----------------------------------------\n ANALYTIC SECOND DERIVATIVES OF SCF ENERGY\n"
                " -----------------------------------------\n\n");
    std::fflush(stdout);
  }
  tim_section("ANALYTIC SECOND DERIVATIVES", '0');
  tim_section("ANALYTIC SECOND DERIVATIVES", '-');
  // The one-electron terms go to the record first; H is then read from it, and later contributions
  // are added to that copy.
  jk_one_electron_hessian("Molecule", "Basis", ecp, "D", "W", "Hessian", four, scf.cutoff[0]);

  RespImages im(true);
  const int64_t m = S.m, n3 = 3 * static_cast<int64_t>(S.natom), nh = n3 * (n3 + 1) / 2;
  const int64_t np = scf_packed_size(S.n);
  const int32_t sets = S.ns;
  const bool closed = S.closed;
  const double threshold = scf.cutoff[0];
  const bool xc = !ks_xc_is_empty(functional);
  FunctionalDescriptor fcopy = functional;

  Vec H, da, db, fa, fb, atomic, d, D, u, w;
  if (master()) {
    H.resize(nh);
    scf_read_doubles("Hessian", 0, H.data(), nh);
    da = resp_read("da", m);
    // In a closed shell both spins share one set of coefficients, and d below becomes the total,
    // twice the alpha part.
    db = closed ? da : resp_read("db", m);
    fa = resp_read("fa", m);
    fb = closed ? fa : resp_read("fb", m);
    atomic = resp_read("atomic_d", m);
    d = da;
    vec_axpy(d.data(), db.data(), 1.0, m);
    D.resize(sets * np);
    scf_read_doubles("Da", 0, D.data(), np);
    // D is the total density for a closed shell and the two spin densities, one after the other,
    // otherwise. The derivative projection further down needs one spin and halves it again.
    if (closed) vec_scale(D.data(), 2.0, np);
    else scf_read_doubles("Db", 0, D.data() + np, np);
  }
  const double* Hm = master() ? H.data() : nullptr;

  // Coulomb: three-centre and metric second derivatives.
  tim_section("Coulomb-type 2nd Derivatives", '0');
  tim_section("Coulomb-type 2nd Derivatives", '-');
  {
    Vec f;
    if (master()) {
      f = fa;
      if (!closed) f.insert(f.end(), fb.begin(), fb.end());
      // u = d (closed) or (d_a, d_b); w = d/2 - f_s.
      u = closed ? d : da;
      if (!closed) u.insert(u.end(), db.begin(), db.end());
      w.resize(sets * m);
      for (int32_t s = 0; s < sets; ++s)
        for (int64_t k = 0; k < m; ++k) w[s * m + k] = 0.5 * d[k] - (s == 0 ? fa[k] : fb[k]);
    }
    // at four != 0 the pair densities carry the small components
    (four != 0 ? intd_coulomb_fit_hessian_dirac : intd_coulomb_fit_hessian)(
        const_cast<double*>(Hm), master() ? D.data() : nullptr, master() ? f.data() : nullptr, im.basis, im.fit,
        sets, threshold);
    intd_fit_metric_hessian(const_cast<double*>(Hm), master() ? u.data() : nullptr,
                            master() ? w.data() : nullptr, im.fit, sets);
  }
  tim_section("Coulomb-type 2nd Derivatives", '+');
  tim_section("Coulomb-type 2nd Derivatives", 'r');

  tim_section("Ex. - Corr.  2nd Derivatives", '0');
  tim_section("Ex. - Corr.  2nd Derivatives", '-');
  if (xc)
    grid_xc_hessian_fitted(im.mol, im.fit, im.grid, master() ? da.data() : nullptr,
                           master() ? db.data() : nullptr, master() ? atomic.data() : nullptr,
                           const_cast<double*>(Hm), &fcopy, 1, closed ? 1 : 0);
  tim_section("Ex. - Corr.  2nd Derivatives", '+');
  tim_section("Ex. - Corr.  2nd Derivatives", 'r');

  // Derivatives of the fitted densities: delta_s = V^-1 (d gamma_s - dV d_s).
  tim_section("Coulomb-type 1st Derivatives", '0');
  tim_section("Coulomb-type 1st Derivatives", '-');
  const int64_t rows = n3 * m;
  Vec b1(master() ? sets * rows : 0), Dspin;
  // Right-hand sides are wanted per spin, so the doubling of the closed-shell density is taken
  // back.
  if (master()) {
    Dspin = D;
    if (closed) vec_scale(Dspin.data(), 0.5, np);
  }
  (four != 0 ? intd_fit_project_density_derivatives_dirac : intd_fit_project_density_derivatives)(
      master() ? b1.data() : nullptr, master() ? Dspin.data() : nullptr, im.basis, im.fit, sets, threshold);
  {
    Vec minus;
    if (master()) {
      // The metric derivative is contracted with -d_s and added to the projected density
      // derivatives already in b1, which completes the bracket above before any solve.
      minus = da;
      if (!closed) minus.insert(minus.end(), db.begin(), db.end());
      vec_scale(minus.data(), -1.0, static_cast<int64_t>(minus.size()));
    }
    intd_fit_metric_derivative_vectors(master() ? b1.data() : nullptr, master() ? minus.data() : nullptr, im.fit,
                                       sets, 0.0);
  }
  tim_section("Coulomb-type 1st Derivatives", '+');
  tim_section("Coulomb-type 1st Derivatives", 'r');

  Vec delta_a, delta_b, q;
  Vec factor;
  if (master()) {
    factor = resp_read("invA", dft_fit_factor_size(m, scf.invert));
    // q keeps the unsolved right-hand side summed over spins. It must be taken before the solve,
    // which overwrites b1.
    q.assign(b1.begin(), b1.begin() + rows);
    if (closed) vec_scale(q.data(), 2.0, rows);
    else vec_axpy(q.data(), b1.data() + rows, 1.0, rows);
    dft_solve_fit_metric(factor.data(), b1.data(), b1.data(), scf.vcut[0], S.m, static_cast<int32_t>(sets * n3),
                         scf.invert);
    delta_a.assign(b1.begin(), b1.begin() + rows);
    delta_b = closed ? delta_a : Vec(b1.begin() + rows, b1.end());
    // q is the metric times the total delta, so the two calls with factor 0.5 add delta_x V
    // delta_y once, where delta is the sum of both spins.
    add_symmetric_products(H.data(), delta_a.data(), q.data(), n3, m, 0.5);
    add_symmetric_products(H.data(), delta_b.data(), q.data(), n3, m, 0.5);
    const int64_t all = static_cast<int64_t>(S.P) * m;
    // These records have room for all P perturbations, but the rows written in this stage are the
    // 3A nuclear ones.
    for (const char* name : {"da1", "db1", "fa1", "fb1"}) rec_allocate(name, 8 * all);
    rec_allocate("faa", 8 * m * (m + 1) / 2);
    if (!closed) {
      rec_allocate("fbb", 8 * m * (m + 1) / 2);
      // The alpha-beta kernel couples two different spins and need not be symmetric in its two
      // fitting indices, so it is stored in full, unlike the packed same-spin blocks.
      rec_allocate("fab", 8 * m * m);
    }
    scf_write_doubles("da1", 0, delta_a.data(), rows);
    scf_write_doubles("db1", 0, delta_b.data(), rows);
  }

  // The exchange-correlation kernel over the fitting functions.
  tim_section("Ex. - Corr.  Response", '0');
  tim_section("Ex. - Corr.  Response", '-');
  RespFockContext kernel = resp_fock_context_on_grid(S, scf, functional, im.mol, im.fit, im.grid);
  Vec& faa = kernel.kaa;
  Vec& fbb = kernel.kbb;
  Vec& fab = kernel.kab;
  if (master()) {
    scf_write_doubles("faa", 0, faa.data(), static_cast<int64_t>(faa.size()));
    if (!closed) {
      scf_write_doubles("fbb", 0, fbb.data(), static_cast<int64_t>(fbb.size()));
      scf_write_doubles("fab", 0, fab.data(), static_cast<int64_t>(fab.size()));
    }
  }
  tim_section("Ex. - Corr.  Response", '+');
  tim_section("Ex. - Corr.  Response", 'r');

  // Kernel products g_s = K_s,t delta_t.
  Vec ga, gb;
  if (master()) {
    ga.assign(rows, 0.0);
    gb.assign(rows, 0.0);
    for (int64_t x = 0; x < n3; ++x) {
      // Response of each spin's projected potential to the change of both fitted densities, one
      // perturbation at a time.
      resp_kernel_apply(faa.data(), fbb.data(), fab.data(), delta_a.data() + x * m, delta_b.data() + x * m,
                        ga.data() + x * m, gb.data() + x * m, m, closed);
    }
  }

  // Explicit derivatives of the projected potential, then p_s = h_s + g_s
  // + dV (d - f_s).
  tim_section("Ex. - Corr.  1st Derivatives", '0');
  tim_section("Ex. - Corr.  1st Derivatives", '-');
  Vec pa(master() ? rows : 0, 0.0), pb(master() ? rows : 0, 0.0);
  if (xc)
    grid_xc_potential_derivatives_fitted(im.mol, im.fit, im.grid, master() ? da.data() : nullptr,
                                         master() ? db.data() : nullptr, master() ? atomic.data() : nullptr,
                                         master() ? pa.data() : nullptr, master() ? pb.data() : nullptr, &fcopy, 1,
                                         closed ? 1 : 0);
  tim_section("Ex. - Corr.  1st Derivatives", '+');
  tim_section("Ex. - Corr.  1st Derivatives", 'r');
  Vec p, dmf;
  if (master()) {
    // The closed-shell grid call yields one spin; copying it before the g terms are added keeps
    // both spins on the same path.
    if (closed) pb = pa;
    vec_axpy(pa.data(), ga.data(), 1.0, rows);
    vec_axpy(pb.data(), gb.data(), 1.0, rows);
    p = pa;
    if (!closed) p.insert(p.end(), pb.begin(), pb.end());
    dmf.resize(sets * m);
    for (int32_t s = 0; s < sets; ++s)
      for (int64_t k = 0; k < m; ++k) dmf[s * m + k] = d[k] - (s == 0 ? fa[k] : fb[k]);
  }
  // Adds the metric derivative part to p, which already holds the explicit and kernel terms.
  intd_fit_metric_derivative_vectors(master() ? p.data() : nullptr, master() ? dmf.data() : nullptr, im.fit, sets,
                                     0.0);
  if (master()) {
    pa.assign(p.begin(), p.begin() + rows);
    pb = closed ? pa : Vec(p.begin() + rows, p.end());
    // g_s <- p_s - g_s / 2; H += sym(delta_s g_s^T) over both spins.
    for (int64_t k = 0; k < rows; ++k) {
      // The symmetric product below runs over both orders of a perturbation pair. The kernel term
      // delta K delta is the same in both, so half of g is removed from p to count it once, while
      // the other terms of p keep their full weight in each order.
      ga[k] = pa[k] - 0.5 * ga[k];
      gb[k] = pb[k] - 0.5 * gb[k];
    }
    add_symmetric_products(H.data(), delta_a.data(), ga.data(), n3, m, 1.0);
    add_symmetric_products(H.data(), delta_b.data(), gb.data(), n3, m, 1.0);
    // Derivatives of the potential coefficients: V^-1 p_s + delta_a + delta_b.
    dft_solve_fit_metric(factor.data(), pa.data(), pa.data(), scf.vcut[0], S.m, static_cast<int32_t>(n3),
                         scf.invert);
    if (closed) pb = pa;
    else
      dft_solve_fit_metric(factor.data(), pb.data(), pb.data(), scf.vcut[0], S.m, static_cast<int32_t>(n3),
                           scf.invert);
    for (int64_t k = 0; k < rows; ++k) {
      // Each spin feels the Coulomb potential of the total density change, hence both deltas in
      // both spins.
      pa[k] += delta_a[k] + delta_b[k];
      pb[k] += delta_a[k] + delta_b[k];
    }
    scf_write_doubles("fa1", 0, pa.data(), rows);
    scf_write_doubles("fb1", 0, pb.data(), rows);
    // Writes the nuclear block only; the field rows come behind it in the packed record.
    scf_write_doubles("Hessian", 0, H.data(), nh);
  }
}

void resp_first_derivative_fock(const char* ecp, const ScfData& scf, int32_t four) {
  const RespSpins S = resp_spins(scf);
  const int64_t n = S.n, m = S.m, np = scf_packed_size(n), P = S.P, n3 = 3 * static_cast<int64_t>(S.natom);
  const double threshold = scf.cutoff[0];
  tim_section("Coulomb-type 1st Derivatives", '0');
  tim_section("Coulomb-type Integrals", '0');
  tim_section("Matrix Multiply", '0');

  // One-electron derivative matrices of all perturbations (field matrices
  // -x, -y, -z behind the nuclear ones; zero overlaps for the field).
  if (master()) {
    rec_allocate("resp.S1ao", 8 * P * np);
    rec_allocate("resp.H1ao", 8 * P * np);
  }
  jk_one_electron_derivative_matrices("Molecule", "Basis", ecp, "resp.S1ao", "resp.H1ao", four, 1, threshold);

  RespImages im(false);
  RespOrbitals orb;
  if (master()) orb = resp_read_orbitals(S);
  // Counts in whole atoms, three displacements each, because the derivative integrals below are
  // asked for by first atom and number of atoms.
  const int32_t R = resp_batch_atoms(scf, S) * 3;
  Vec Y, W1, S1;  // per perturbation: L, U, U doubles
  const int64_t U = S.U;
  if (master()) {
    Y.assign(P * S.L, 0.0);
    W1.assign(P * U, 0.0);
    S1.assign(P * U, 0.0);
  }

  // Stage 1: first-order Fock matrices at fixed orbitals, batch by batch of
  // whole atoms, then the field batch.
  Vec fa, fb;
  if (master()) {
    fa = resp_read("fa", m);
    fb = S.closed ? fa : resp_read("fb", m);
    fa.insert(fa.end(), fb.begin(), fb.end());
  }
  // The step must equal the batch size b chosen inside. With 3 atoms and R = 6 the batches start
  // at 0, 6 and 9 with sizes 6, 3 and 3, the last being the field; mixing the two kinds would
  // break the test on p0.
  for (int64_t p0 = 0; p0 < P; p0 += (p0 < n3 ? std::min<int64_t>(R, n3 - p0) : 3)) {
    const bool field = p0 >= n3;
    const int64_t b = field ? 3 : std::min<int64_t>(R, n3 - p0);
    const int64_t sets = b * S.ns;
    Vec F(master() ? sets * np : 0, 0.0);
    if (master())
      for (int64_t j = 0; j < b; ++j) {
        scf_read_doubles("resp.H1ao", (p0 + j) * np, F.data() + j * np, np);
        // The alpha matrices of the batch come first and the beta ones b places later; the
        // one-electron part is the same for both spins.
        if (!S.closed) vec_copy(F.data() + (b + j) * np, F.data() + j * np, np);
      }
    // A field moves neither basis nor fitting functions, so its fixed-orbital matrix is the
    // one-electron part alone. Its density response enters later through the coupled equations.
    if (!field) {
      Vec c;
      if (master()) {
        c.resize(sets * m);
        // First the changed coefficients meet the unchanged integrals, then the derivative
        // integrals meet the unchanged coefficients fa; both add to F.
        scf_read_doubles("fa1", p0 * m, c.data(), b * m);
        if (!S.closed) scf_read_doubles("fb1", p0 * m, c.data() + b * m, b * m);
      }
      tim_section("Coulomb-type Integrals", '-');
      ks_coulomb_from_fit(master() ? F.data() : nullptr, master() ? c.data() : nullptr, im.basis, im.fit,
                          static_cast<int32_t>(sets), four, threshold);
      tim_section("Coulomb-type Integrals", '+');
      tim_section("Coulomb-type 1st Derivatives", '-');
      (four != 0 ? intd_coulomb_from_fit_derivatives_dirac : intd_coulomb_from_fit_derivatives)(
          master() ? F.data() : nullptr, master() ? fa.data() : nullptr, im.basis, im.fit,
          static_cast<int32_t>(p0 / 3), static_cast<int32_t>(b / 3), S.ns, threshold);
      tim_section("Coulomb-type 1st Derivatives", '+');
    }
    tim_section("Matrix Multiply", '-');
    if (master())
      for (int64_t j = 0; j < b; ++j)
        for (int32_t s = 0; s < S.ns; ++s)
          resp_project_fock(F.data() + (s * b + j) * np, orb, S, s, Y.data() + (p0 + j) * S.L,
                            W1.data() + (p0 + j) * U, 1.0, 1.0);
    tim_section("Matrix Multiply", '+');
  }

  // Stage 2: overlap terms of the nuclear perturbations.
  tim_section("Matrix Multiply", '-');
  if (master()) {
    Vec Sx(np);
    // S1 stays zero in the field rows, which the later stages may use without a special case.
    for (int64_t p = 0; p < n3; ++p) {
      scf_read_doubles("resp.S1ao", p * np, Sx.data(), np);
      for (int32_t s = 0; s < S.ns; ++s)
        resp_overlap_terms(Sx.data(), orb, S, s, Y.data() + p * S.L, W1.data() + p * U, S1.data() + p * U);
    }
    // Both AO records have now been read for the last time and are freed in reverse order of
    // allocation.
    rec_free("resp.H1ao");
    rec_free("resp.S1ao");
  }
  tim_section("Matrix Multiply", '+');
  tim_section("Coulomb-type 1st Derivatives", 'r');
  tim_section("Coulomb-type Integrals", 'r');
  tim_section("Matrix Multiply", 'r');
  tim_section("Coulomb-type Integrals", '0');
  tim_section("Matrix Multiply", '0');

  // Stage 3: the two-electron response to the overlap-driven orbital change
  // c1_i = -1/2 sum_j S1oo_ij c_j.
  RespFockContext ctx = resp_fock_context(S, scf);
  // Must be set before the first response call, which takes the context.
  ctx.four = four;
  const int32_t batch = resp_batch_atoms(scf, S) * 3;
  // All P perturbations can share batches here, since no derivative integrals are involved. For
  // the field rows S1 is zero, and so is the orbital change built from it.
  for (int64_t p0 = 0; p0 < P; p0 += batch) {
    const int32_t b = static_cast<int32_t>(std::min<int64_t>(batch, P - p0));
    Vec C1;
    if (master()) {
      C1.assign(static_cast<size_t>(b) * S.occupied_rows() * n, 0.0);
      for (int32_t j = 0; j < b; ++j)
        for (int32_t s = 0; s < S.ns; ++s)
          resp_overlap_orbitals(S1.data() + (p0 + j) * U + S.u_off[s], orb, S, s,
                                C1.data() + (static_cast<int64_t>(j) * S.occupied_rows() + S.row_off[s]) * n);
    }
    Vec KC;
    resp_response_fock(ctx, im.basis, im.fit, orb, C1, KC, b);
    // The response enters Y in full but W1 by half. The trace term below adds both orders of a
    // pair, and the response part is the same in each, so two halves count it once.
    if (master())
      for (int32_t j = 0; j < b; ++j)
        for (int32_t s = 0; s < S.ns; ++s)
          resp_project_occupied_block(KC.data() + (static_cast<int64_t>(j) * S.occupied_rows() + S.row_off[s]) * n,
                                      orb, S, s, Y.data() + (p0 + j) * S.L, W1.data() + (p0 + j) * U, 1.0, 0.5);
  }
  tim_section("Coulomb-type Integrals", 'r');
  tim_section("Matrix Multiply", 'r');

  // Stage 4: the overlap-weighted term -s (tr(W1_k S1_j) + tr(W1_j S1_k)).
  if (master()) {
    const int64_t nt = P * (P + 1) / 2;
    Vec H(nt);
    scf_read_doubles("Hessian", 0, H.data(), nt);
    // A closed shell stores one spin and counts it twice, here as in the final assembly.
    const double s = S.closed ? 2.0 : 1.0;
    for (int64_t k = 0; k < P; ++k)
      for (int64_t j = 0; j <= k; ++j) {
        const double t = resp_packed_trace(W1.data() + k * U, S1.data() + j * U, S) +
                         resp_packed_trace(W1.data() + j * U, S1.data() + k * U, S);
        // W1 and S1 are not saved, so this term has to be added in this stage. A field-nuclear
        // element gets only tr(W1_field S1_nuclear), and field-field elements get nothing because
        // both overlaps are zero.
        H[k * (k + 1) / 2 + j] -= s * t;
      }
    scf_write_doubles("Hessian", 0, H.data(), nt);
    // X is allocated here together with Y but filled by the solver stage.
    rec_allocate("Y", 8 * P * S.L);
    rec_allocate("X", 8 * P * S.L);
    scf_write_doubles("Y", 0, Y.data(), P * S.L);
  }
}

void resp_solve_coupled_perturbed(const ScfData& scf, int32_t four) {
  const RespSpins S = resp_spins(scf);
  const int64_t P = S.P, L = S.L;
  tim_section("Coulomb-type Integrals", '0');
  tim_section("Matrix Multiply", '0');
  RespImages im(false);
  RespOrbitals orb;
  if (master()) orb = resp_read_orbitals(S);
  // A fresh context on images made without the grid; the solver applies it repeatedly.
  RespFockContext ctx = resp_fock_context(S, scf);
  ctx.four = four;
  const int32_t R = resp_batch_atoms(scf, S) * 3;
  const double tau = scf.convergence[1];
  const int32_t per = scf.iterations[1];
  Vec Yall, Xall;
  if (master()) {
    Yall.resize(P * L);
    scf_read_doubles("Y", 0, Yall.data(), P * L);
    Xall.assign(P * L, 0.0);
  }
  // A*x for a block of vectors: the Fock response of the first-order
  // orbitals c1_i = sum_a x_ia c_a, projected, plus the orbital-energy gaps.
  auto apply = [&](const Vec& X, int32_t count, Vec& AX) {
    Vec C1;
    if (master()) {
      C1.assign(static_cast<size_t>(count) * S.occupied_rows() * S.n, 0.0);
      for (int32_t j = 0; j < count; ++j)
        resp_vector_orbitals(X.data() + j * L, orb, S,
                             C1.data() + static_cast<int64_t>(j) * S.occupied_rows() * S.n);
    }
    Vec KC;
    resp_response_fock(ctx, im.basis, im.fit, orb, C1, KC, count);
    if (master()) {
      // Cleared on each call, so nothing from an earlier block of vectors remains in the result.
      AX.assign(static_cast<size_t>(count) * L, 0.0);
      for (int32_t j = 0; j < count; ++j) {
        // Only the occupied-virtual part is wanted here, so no W1 is passed and its factor is 0.
        for (int32_t s = 0; s < S.ns; ++s)
          resp_project_occupied_block(KC.data() + (static_cast<int64_t>(j) * S.occupied_rows() + S.row_off[s]) *
                                                      S.n,
                                      orb, S, s, AX.data() + j * L, nullptr, 1.0, 0.0);
        resp_apply_gaps(AX.data() + j * L, X.data() + j * L, orb, S);
      }
    }
  };
  // R bounds the perturbations treated together, per the subspace vectors per perturbation and tau
  // the convergence threshold; resp_check_hessian_request demands per above 2.
  resp_subspace_solve(P, R, per, tau, L, Yall, Xall, orb, S, apply);
  if (master()) scf_write_doubles("X", 0, Xall.data(), P * L);
  tim_section("Coulomb-type Integrals", 'r');
  tim_section("Matrix Multiply", 'r');
}

void resp_assemble_hessian(const ScfData& scf) {
  const RespSpins S = resp_spins(scf);
  const int64_t P = S.P, L = S.L, n3 = 3 * static_cast<int64_t>(S.natom), nt = P * (P + 1) / 2;
  tim_section("Dot Products", '0');
  tim_section("Dot Products", '-');
  if (master()) {
    Vec H(nt), X(P * L), Y(P * L);
    scf_read_doubles("Hessian", 0, H.data(), nt);
    scf_read_doubles("X", 0, X.data(), P * L);
    scf_read_doubles("Y", 0, Y.data(), P * L);
    // All dot products X_j . Y_k at once: a P x P product.
    Vec T(P * P, 0.0);
    // Without occupied-virtual pairs the product is skipped and T stays zero, leaving the Hessian
    // to the explicit terms.
    if (L > 0)
      la_multiply_blocked(X.data(), Y.data(), T.data(), static_cast<int32_t>(P), static_cast<int32_t>(L),
                          static_cast<int32_t>(P), -1, 1, -1, 1.0, 0.0);
    const double s = S.closed ? 2.0 : 1.0;
    // T[j * P + k] is X_j . Y_k. Adding both orders keeps the result symmetric in j and k even
    // though X is solved only to a finite threshold, which the single stored triangle relies on.
    for (int64_t j = 0; j < P; ++j)
      for (int64_t k = 0; k <= j; ++k) H[j * (j + 1) / 2 + k] += s * (T[j * P + k] + T[k * P + j]);
    std::printf("\n");
    // The chain's scratch records go first, newest first.
    for (int32_t k = static_cast<int32_t>(std::size(kChainRecords)) - 1; k >= 0; --k)
      if (rec_exists(kChainRecords[k]) != 0) rec_free(kChainRecords[k]);
    scf_write_doubles("Hessian", 0, H.data(), nt);
    Vec dx(3 * n3), pol(6);
    // Field rows lie behind the nuclear ones, so each mixed element is in the stored triangle.
    // With n3 = 9, i = 4 and k = 1 the row is 10, the element H[55 + 4] = H[59], and it goes to
    // dx[13].
    for (int64_t i = 0; i < n3; ++i)
      for (int64_t k = 0; k < 3; ++k) dx[i * 3 + k] = H[(n3 + k) * (n3 + k + 1) / 2 + i];
    // The last three rows and columns form the field-field block, copied as a packed triangle in
    // the order xx, yx, yy, zx, zy, zz.
    for (int64_t k = 0, at = 0; k < 3; ++k)
      for (int64_t l = 0; l <= k; ++l) pol[at++] = H[(n3 + k) * (n3 + k + 1) / 2 + n3 + l];
    rec_write("DipoleX", 0, dx.data(), 8 * 3 * n3);
    rec_write("Polariz", 0, pol.data(), 8 * 6);
    std::fflush(stdout);
  }
  tim_section("Dot Products", '+');
  tim_section("Dot Products", 'r');
  // Closes the timer opened in resp_second_derivatives; the stages in between run inside it.
  tim_section("ANALYTIC SECOND DERIVATIVES", '+');
  tim_section("ANALYTIC SECOND DERIVATIVES", 'r');
}

// The order is fixed by the records: resp_second_derivatives writes fa1 and fb1,
// resp_first_derivative_fock reads them, writes Y and allocates X, the solver turns Y into X, and
// the assembly reads both and frees the chain. The check comes first so that an unsupported
// request stops before any integral work.
void resp_analytic_hessian(const char* ecp, const ScfData& scf, const FunctionalDescriptor& functional,
                           int32_t four) {
  resp_check_hessian_request(scf, functional);
  resp_second_derivatives(ecp, scf, functional, four);
  resp_first_derivative_fock(ecp, scf, four);
  resp_solve_coupled_perturbed(scf, four);
  resp_assemble_hessian(scf);
}

}  // namespace kelvane
