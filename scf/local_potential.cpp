// Local correlation potential by penalised orbital optimisation, with
// Coulomb and exchange matrices from the stored four-index integrals.
#include "scf/local_potential.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "integrals/fock/coulomb_exchange.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"
#include "scf/canonical.h"
#include "scf/scf_energy.h"
#include "scf/scf_records.h"
#include "scf/scf_step.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Returns an in-memory copy, so evaluate and response can scale and add matrices freely; a record
// changes only where they write it back.
Vec read_all(const char* name, int64_t count) {
  Vec v(count);
  scf_read_doubles(name, 0, v.data(), count);
  return v;
}

// The stored four-index integrals.
class StoredBuilds : public LocalPotentialBuilds {
 public:
  // Only the Coulomb part is kept. The exchange matrices land in "itFs" merely as a by-product and
  // are overwritten by the next current_matrices, so this must run before that call, not between
  // it and evaluate.
  void target_coulomb(const LocalPotentialRun& r) const override {
    both(r, r.it_ua, r.it_fa, r.da, r.it_ub, r.it_fb, r.db);
  }
  // Must be repeated for every new density before evaluate, which replaces both of these outputs
  // with other quantities.
  void current_matrices(const LocalPotentialRun& r) const override {
    both(r, r.it_va, r.it_fa, r.it_da, r.it_vb, r.it_fb, r.it_db);
  }
  // Reuses the "itVs" records, so the J[dD] that evaluate left there is gone once the inner
  // iteration starts.
  void trial_matrices(const LocalPotentialRun& r) const override {
    both(r, r.it_va, r.it_ya, r.it_xa, r.it_vb, r.it_yb, r.it_xb);
  }

 private:
  // 2J[D] and -K[D] of the alpha (and, unless closed, beta) density.
  static void both(const LocalPotentialRun& r, const char* j_a, const char* k_a, const char* d_a, const char* j_b,
                   const char* k_b, const char* d_b) {
    // Each spin gets its own Coulomb matrix rather than one of the summed density, because the
    // penalty compares the alpha and beta densities with their targets separately.
    jk_coulomb_exchange_stored(j_a, k_a, d_a, r.integrals, r.n);
    if (!r.closed()) jk_coulomb_exchange_stored(j_b, k_b, d_b, r.integrals, r.n);
  }
};

// The master's arithmetic of the solver on the records of one call.
struct Lcp : LocalPotentialRun {
  int64_t packed() const { return scf_packed_size(n); }
  // Removes one electron's share of self-repulsion from the Coulomb potential: ten electrons give
  // 0.9, a single electron gives 0. Needs at least one electron.
  double fermi_amaldi() const { return 1.0 - 1.0 / (na + nb); }

  // Master: the functional F, the energy E and the penalties of the current
  // densities; the Fock records of F are written. Expects "itVs" = 2J[itDs],
  // "itFs" = -K[itDs].
  void evaluate(double* F, double* E, double* R) const {
    const int64_t np = packed();
    const Vec H = read_all(h, np);
    const int spins = closed() ? 1 : 2;
    Vec D[2], Fk[2], V[2], U[2], T[2];
    const char* it_d[2] = {it_da, it_db};
    const char* it_f[2] = {it_fa, it_fb};
    const char* it_v[2] = {it_va, it_vb};
    const char* it_u[2] = {it_ua, it_ub};
    const char* it_x[2] = {it_xa, it_xb};
    const char* target[2] = {da, db};
    for (int s = 0; s < spins; ++s) {
      D[s] = read_all(it_d[s], np);
      Fk[s] = read_all(it_f[s], np);
      V[s] = read_all(it_v[s], np);
      U[s] = read_all(it_u[s], np);
      T[s] = read_all(target[s], np);
    }
    const double fa = fermi_amaldi();
    double e = constant;
    if (closed()) {
      e += 2 * vec_trace_product(D[0].data(), H.data(), n, 0, 0);
      if (k_mode == 0) {
        // With K = 0 the potential comes from the target density and the exchange just read is
        // dropped. For a closed shell 2J[D0a] already is J of the total target density, so only
        // the Fermi-Amaldi factor is applied.
        Fk[0] = U[0];
        vec_scale(Fk[0].data(), fa, np);
      } else {
        vec_axpy(Fk[0].data(), V[0].data(), 1.0, np);
      }
      // the fixed potential enters the energy once per electron, the
      // two-electron terms of K = 1 once per pair
      e += (k_mode == 0 ? 2.0 : 1.0) * vec_trace_product(D[0].data(), Fk[0].data(), n, 0, 0);
    } else {
      e += vec_trace_product(D[0].data(), H.data(), n, 0, 0) + vec_trace_product(D[1].data(), H.data(), n, 0, 0);
      for (int s = 0; s < 2; ++s) {
        if (k_mode == 0) {
          // U[0] + U[1] is twice J of the total target density, hence the factor fa / 2. Both
          // spins feel the same potential.
          Fk[s] = U[0];
          vec_axpy(Fk[s].data(), U[1].data(), 1.0, np);
          vec_scale(Fk[s].data(), fa / 2, np);
        } else {
          // Half of 2J[Da] plus half of 2J[Db] gives J of the total density on top of this spin's
          // -K. Both V must still hold 2J here, which is why they are rescaled only in a later
          // loop.
          vec_axpy(Fk[s].data(), V[0].data(), 0.5, np);
          vec_axpy(Fk[s].data(), V[1].data(), 0.5, np);
        }
      }
      // Same counting as for the closed shell, halved because each spin density is traced by
      // itself instead of standing for two electrons.
      const double pair = k_mode == 0 ? 1.0 : 0.5;
      e += pair * (vec_trace_product(D[0].data(), Fk[0].data(), n, 0, 0) +
                   vec_trace_product(D[1].data(), Fk[1].data(), n, 0, 0));
    }
    double f = e;
    for (int s = 0; s < spins; ++s) {
      // H joins only after the energy traces above; added earlier, it would be counted twice in E.
      vec_axpy(Fk[s].data(), H.data(), 1.0, np);
      // J[dD_s] = J[D_s] - J[D0_s]
      vec_scale(V[s].data(), 0.5, np);
      vec_axpy(V[s].data(), U[s].data(), -0.5, np);
      Vec dD = D[s];
      vec_axpy(dD.data(), T[s].data(), -1.0, np);
      // From here "itXs" holds the density error and, below, "itVs" its Coulomb matrix instead of
      // 2J[D]. Calling evaluate again without a new current_matrices would therefore start from
      // the wrong input.
      scf_write_doubles(it_x[s], 0, dD.data(), np);
      R[s] = vec_trace_product(dD.data(), V[s].data(), n, 0, 0);
      // The open-shell weight w / 2 per spin makes equal alpha and beta errors cost the same as in
      // the closed shell: with w = 4 and R = 0.1 for each spin, both forms add 0.4.
      f += (closed() ? w : w / 2) * R[s];
      // The derivative of the penalty, scaled like the rest of the Fock matrix: R is quadratic in
      // dD, so its factor 2 cancels the 1/2 and leaves w J[dD] in both cases.
      vec_axpy(Fk[s].data(), V[s].data(), w, np);
      scf_write_doubles(it_f[s], 0, Fk[s].data(), np);
      scf_write_doubles(it_v[s], 0, V[s].data(), np);
    }
    *F = f;
    *E = e;
  }

  // Master: the response matrices "itYs" of a trial density change, from
  // "itVs" = 2J[itXs] and "itYs" = -K[itXs].
  void response() const {
    const int64_t np = packed();
    const int spins = closed() ? 1 : 2;
    const char* it_v[2] = {it_va, it_vb};
    const char* it_y[2] = {it_ya, it_yb};
    Vec V[2], Y[2];
    for (int s = 0; s < spins; ++s) {
      V[s] = read_all(it_v[s], np);
      Y[s] = read_all(it_y[s], np);
    }
    for (int s = 0; s < spins; ++s) {
      if (k_mode == 0) {
        // The K = 0 potential depends on the target density alone, so it does not respond to a
        // trial change; only the penalty term below remains.
        vec_fill(Y[s].data(), 0.0, np);
      } else if (closed()) {
        vec_axpy(Y[s].data(), V[s].data(), 1.0, np);
      } else {
        vec_axpy(Y[s].data(), V[0].data(), 0.5, np);
        vec_axpy(Y[s].data(), V[1].data(), 0.5, np);
      }
      // V is 2J of the change, so w / 2 yields w J, matching the penalty term evaluate puts into
      // the Fock matrix. The two must stay consistent, or the Newton step would belong to another
      // functional.
      vec_axpy(Y[s].data(), V[s].data(), w / 2, np);
      scf_write_doubles(it_y[s], 0, Y[s].data(), np);
    }
  }
};

void declare(const char* name, int64_t doubles) { rec_allocate(name, 8 * doubles); }

}  // namespace

// Step along p that minimises the quadratic model: p.r = -2 and p.Hp = 4 give 0.5. Without
// positive curvature there is no minimum, so the step is sized to make the largest rotation
// element 0.1 (p_max = 0.5 gives 0.2); a zero direction gives 0.
double scf_lcp_step_length(double p_dot_r, double p_dot_hp, double p_max) {
  if (p_dot_hp > 0) return -p_dot_r / p_dot_hp;
  return p_max > 0 ? 0.1 / p_max : 0.0;
}

// Outer Newton iterations, each with a line search, canonicalisation and an inner conjugate
// gradient solve. Every node must call it with the same limits, since all take part in the builds;
// the record arithmetic and the energies are the master's.
void scf_lcp_run(const LocalPotentialRun& names, const LocalPotentialBuilds& builds, double threshold,
                 int32_t iteration_limit, int32_t inner_limit) {
  const Lcp run{names};
  const char *ca = run.ca, *cb = run.cb, *ea = run.ea, *eb = run.eb;
  const char *it_da = run.it_da, *it_db = run.it_db, *it_fa = run.it_fa, *it_fb = run.it_fb;
  const char *it_ha = run.it_ha, *it_hb = run.it_hb, *it_xa = run.it_xa, *it_xb = run.it_xb;
  const char *it_c0a = run.it_c0a, *it_c0b = run.it_c0b, *it_g = run.it_g, *it_x = run.it_x, *it_y = run.it_y;
  const char *it_ya = run.it_ya, *it_yb = run.it_yb;
  const int32_t na = run.na, nb = run.nb, n = run.n, restrict_ = run.restrict_, k_mode = run.k_mode;
  const double w = run.w;
  const bool master = run_state.master != 0;
  const int64_t np = run.packed(), nn = static_cast<int64_t>(n) * n;
  const int32_t m = static_cast<int32_t>(scf_rotation_count(n, na, nb, restrict_));
  // The order matters: free_scratch releases from the end and may stop before the first two
  // entries, which must remain the densities.
  const char* scratch[] = {it_da, it_db, it_fa, it_fb, run.it_va, run.it_vb, run.it_ua, run.it_ub, it_ha, it_hb,
                           it_xa, it_xb, it_ya, it_yb, it_c0a, it_c0b, it_g, it_x, it_y};
  if (master) {
    std::printf("\n Local Correlation Potential\n");
    if (restrict_ == 0) std::printf(" w=%13.8lf K=%d No=%d,%d\n", w, k_mode, na, nb);
    else std::printf(" w=%13.8lf K=%d No=%d\n", w, k_mode, na);
    std::fflush(stdout);
    for (const char* name : scratch) {
      // Compares pointers, not text, which works because the array holds these same pointers.
      // "itX" has three parts of length m: the search direction, the previous direction, and the
      // accumulated Newton step from 2m on.
      const int64_t size = name == it_c0a || name == it_c0b ? nn : name == it_g || name == it_y ? m
                           : name == it_x ? 3 * static_cast<int64_t>(m) : np;
      declare(name, size);
    }
  }
  // The final densities "itDa", "itDb" stay for the caller unless the
  // builds say otherwise.
  auto free_scratch = [&] {
    // Runs on every node, before the master-only part, so the builds can do their own closing work
    // everywhere.
    const int last = builds.finish(run) ? 0 : 2;
    if (!master) return;
    for (int k = static_cast<int>(sizeof scratch / sizeof scratch[0]) - 1; k >= last; --k) rec_free(scratch[k]);
  };
  // Once is enough, as the target densities do not change during the run.
  builds.target_coulomb(run);
  if (iteration_limit < 1) {
    free_scratch();
    return;
  }

  double F = 0, E = 0, R[2] = {0, 0}, f_old = 0;
  for (int32_t it = 0;; ++it) {
    if (master) {
      scf_record_axpby(it_c0a, ca, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(nn));
      if (restrict_ == 0) scf_record_axpby(it_c0b, cb, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(nn));
    }
    // line search along the Newton step x (none at the first iteration)
    for (int32_t k = 1; k <= 8; ++k) {
      // Trial fractions 1, 1/2, 1/4 down to 1/128. Each trial restarts from the saved orbitals and
      // scales the untouched step at 2m, so the fractions do not compound. If none lowers F, the
      // iteration goes on from the last trial.
      const double f = std::ldexp(1.0, 1 - k);
      if (it > 0) {
        if (master) {
          scf_record_axpby(it_x, it_x, nullptr, f, 0.0, 0, 2 * m, 0, m);
          scf_record_axpby(ca, it_c0a, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(nn));
          if (restrict_ == 0) scf_record_axpby(cb, it_c0b, nullptr, 1.0, 0.0, 0, 0, 0, static_cast<int32_t>(nn));
        }
        scf_rotate_orbitals(it_x, ca, cb, n, 0, n, na, nb, restrict_);
      }
      scf_density_from_orbitals(it_da, nullptr, ca, n, na);
      if (!run.closed()) scf_density_from_orbitals(it_db, nullptr, restrict_ != 0 ? ca : cb, n, nb);
      builds.current_matrices(run);
      if (master) run.evaluate(&F, &E, R);
      if (it == 0) break;
      int32_t accepted = 0;
      if (master) {
        accepted = F < f_old ? 1 : 0;
        if (k > 1) {
          std::printf(" c=%10.8lf dE=%13.10lf\n", f, F - f_old);
          std::fflush(stdout);
        }
      }
      // Only the master knows F; its verdict is shared so that all nodes leave the search at the
      // same trial.
      msg_transfer(&accepted, 1, 1, 0, 'b');
      if (accepted != 0) break;
    }
    // canonical orbitals of the Fock matrices of F, and the orbital gradient
    if (run.closed()) {
      // Mixes orbitals only within the occupied and virtual blocks, so the densities and F stay
      // valid, while the orbital energies become usable for the preconditioner and Hessian.
      scf_diagonalize_blocks(it_fa, nullptr, ca, ea, nullptr, n, na, 0);
    } else if (run.open()) {
      scf_diagonalize_blocks(it_fa, it_fb, ca, ea, nullptr, n, nb, na - nb);
    } else {
      scf_diagonalize_blocks(it_fa, nullptr, ca, ea, nullptr, n, na, 0);
      scf_diagonalize_blocks(it_fb, nullptr, cb, eb, nullptr, n, nb, 0);
    }
    double g = 0;
    scf_orbital_gradient(it_g, it_fa, it_fb, ca, cb, &g, n, 0, n, na, nb, restrict_);
    int32_t converged = 0;
    if (master) {
      if (run.closed()) std::printf(" It=%2d F=%14.8lf E=%14.8lf R=%10.8lf g=%10.8lf\n", it, F, E, R[0], g);
      else std::printf(" It=%2d F=%14.8lf E=%14.8lf R=%10.8lf,%10.8lf g=%10.8lf\n", it, F, E, R[0], R[1], g);
      std::fflush(stdout);
      converged = g <= threshold ? 1 : 0;
      f_old = F;
    }
    msg_transfer(&converged, 1, 1, 0, 'b');
    // Leaving here, before a new step is computed, keeps the orbitals, orbital energies and
    // densities of one and the same point.
    if (converged != 0 || it + 1 >= iteration_limit) break;
    if (run.open()) {
      // One orbital set cannot in general diagonalise both Fock matrices, so the Hessian needs
      // them in full in the orbital basis, not just orbital energies.
      scf_transform_to_mo(it_ha, nullptr, it_fa, ca, n, n);
      scf_transform_to_mo(it_hb, nullptr, it_fb, ca, n, n);
    }

    // Newton step by preconditioned conjugate gradients; r lives in "itG"
    if (master) scf_record_axpby(it_x, nullptr, nullptr, 0.0, 0.0, 2 * m, 0, 0, m);
    // The accumulated step has been cleared before this test, so the next line search never reads
    // a step left from an earlier iteration.
    if (inner_limit < 1) continue;
    scf_diagonal_preconditioner(it_x, it_g, ea, eb, 0.25, 0, n, na, nb, restrict_, 0);
    double b_old = 0;
    for (int32_t j = 0;; ++j) {
      // From here to the Hessian call "itY" becomes H p: the density change caused by p, its
      // two-electron response, then the part from the Fock matrices themselves.
      scf_rotation_density_changes(it_x, ca, cb, it_xa, it_xb, n, 0, n, na, nb, restrict_);
      builds.trial_matrices(run);
      if (master) run.response();
      scf_rotation_fock_blocks(it_y, ca, cb, it_ya, it_yb, n, 0, n, na, nb, restrict_);
      scf_add_rotation_fock_hessian(it_y, it_x, ea, eb, it_ha, it_hb, 0, n, na, nb, restrict_);
      int32_t flag = 0;
      if (master) {
        double a = 0, b = 0, pmax = 0, rmax = 0;
        scf_record_dot(it_x, it_g, &a, 0, 0, m);
        scf_record_dot(it_x, it_y, &b, 0, 0, m);
        scf_record_max_abs(it_x, &pmax, 0, m);
        const double t = scf_lcp_step_length(a, b, pmax);
        // Saves p before the preconditioner overwrites the first part; the next direction is built
        // from it.
        scf_record_axpby(it_x, it_x, nullptr, 1.0, 0.0, m, 0, 0, m);
        scf_record_axpby(it_x, it_x, it_x, 1.0, t, 2 * m, 2 * m, 0, m);
        // The residual replaces the gradient in "itG", which is no longer needed since g was
        // already tested.
        scf_record_axpby(it_g, it_g, it_y, 1.0, t, 0, 0, 0, m);
        scf_record_max_abs(it_g, &rmax, 0, m);
        // 1 means the residual is small enough, -1 negative curvature; both end the inner loop,
        // the latter after its bounded step has been added.
        flag = rmax <= threshold / 2 ? 1 : b < 0 ? -1 : 0;
        b_old = b;
      }
      msg_transfer(&flag, 1, 1, 0, 'b');
      if (flag != 0 || j + 1 >= inner_limit) break;
      scf_diagonal_preconditioner(it_x, it_g, ea, eb, 0.25, 0, n, na, nb, restrict_, 0);
      if (master) {
        double zh = 0;
        scf_record_dot(it_x, it_y, &zh, 0, 0, m);
        // Makes the new direction conjugate to the old one, using H p still in "itY": with z.Hp =
        // 0.3 and p.Hp = 1.5 the old direction enters with -0.2.
        scf_record_axpby(it_x, it_x, it_x, 1.0, -zh / b_old, 0, 0, m, m);
      }
    }
  }
  free_scratch();
}

void scf_lcp_stored(const char* h, const char* integrals, const char* da, const char* db, const char* ca,
                    const char* cb, const char* ea, const char* eb, const char* it_da, const char* it_db,
                    const char* it_fa, const char* it_fb, const char* it_va, const char* it_vb, const char* it_ua,
                    const char* it_ub, const char* it_ha, const char* it_hb, const char* it_xa, const char* it_xb,
                    const char* it_ya, const char* it_yb, const char* it_c0a, const char* it_c0b, const char* it_g,
                    const char* it_x, const char* it_y, int32_t na, int32_t nb, int32_t n, int32_t restrict_,
                    int32_t k_mode, double constant, double w, double threshold, int32_t iteration_limit,
                    int32_t inner_limit) {
  // Filled by position, and nearly all entries are plain strings, so a swapped pair would compile
  // unnoticed; keep the order in step with the struct.
  const LocalPotentialRun run{h,     integrals, da,    db,    ca,    cb,    ea,     eb,     it_da, it_db, it_fa,
                              it_fb, it_va,     it_vb, it_ua, it_ub, it_ha, it_hb,  it_xa,  it_xb, it_ya, it_yb,
                              it_c0a, it_c0b,   it_g,  it_x,  it_y,  na,    nb,     n,      restrict_, k_mode,
                              constant, w};
  scf_lcp_run(run, StoredBuilds{}, threshold, iteration_limit, inner_limit);
}

}  // namespace kelvane
