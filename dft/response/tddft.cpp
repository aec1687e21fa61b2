// TDDFT excitation energies of the fitted Kohn-Sham reference.
#include "dft/response/tddft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "correlation/solvers.h"
#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/ks_records.h"
#include "dft/response/response_support.h"
#include "input/options.h"
#include "input/theory_class.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Checks a TDDFT request, finds the lowest excitation energies in a growing subspace and prints
// the spectrum. resp_tddft calls resp_tddft_states, which multiplies the new trial vectors by the
// scaled response matrix in batches and lets corr_davidson_step solve and extend the subspace
// until it adds nothing. Trial vectors, their products and the roots pass between these steps in
// the td.* records, which the master allocates and frees. The arrays are filled on the master, but
// loop bounds and stop flags must agree on every node because the Fock response is collective.
bool master() { return run_state.master != 0; }

// The text is a printf format with room for two %d, so a literal percent sign in it has to be
// doubled. Only the master prints, but every node must reach this call, since each one makes the
// stop itself.
void refuse(const char* text, int32_t a = 0, int32_t b = 0) {
  if (master()) {
    std::printf("\n ");
    std::printf(text, a, b);
    std::printf("\n");
    std::fflush(stdout);
  }
  run_fatal_stop();
}

// Occupied-virtual gaps of both spin blocks (one vector of L).
Vec gaps(const RespOrbitals& orb, const RespSpins& S) {
  // Entries run by spin, then occupied, then virtual orbital, as in a response vector. With o = 2
  // and v = 3 in the alpha block, i = 1 and a = 2 fall in entry 5, which holds e[4] - e[1].
  Vec d(S.L);
  for (int32_t s = 0; s < S.ns; ++s)
    for (int32_t i = 0; i < S.o[s]; ++i)
      for (int32_t a = 0; a < S.v[s]; ++a)
        d[S.off[s] + static_cast<int64_t>(i) * S.v[s] + a] = orb.e[s][S.o[s] + a] - orb.e[s][i];
  return d;
}

// Kept in the order of allocation, because the release after the iteration walks the list
// backwards.
const char* const kRecords[] = {"td.X", "td.H", "td.E0", "td.XK", "td.YK"};

}  // namespace

// Here `selected` counts from 1, whereas resp_tddft takes the same state counted from 0.
void resp_check_tddft_request(const ScfData& scf, const FunctionalDescriptor& functional, int32_t nstates,
                              int32_t selected, int32_t level) {
  if (scf.restricted != 0 && scf.na != scf.nb)
    refuse("theory TDDFT needs a closed shell or an unrestricted open shell (restrict=0 in group '$scf')");
  // The negated comparison turns away a NaN as well as a nonzero fraction.
  if (!(functional.exact_exchange == 0))
    refuse("theory TDDFT adds no exact exchange to the response: name a functional without it in group '$dft'"
           " (functional=pbe, blyp, ...)");
  if (nstates < 1) refuse("theory TDDFT needs at least one excited state (state=s,n with n >= 1)");
  if (selected < 1 || selected > nstates)
    refuse("theory TDDFT: the selected state %d lies outside 1 .. %d (state=s,n)", selected, nstates);
  if (scf.nfit <= 0) refuse("theory TDDFT needs a fitting basis");
  if (level >= 2) job_stop_unavailable("theory", "TDDFT", "the analytic Hessian of TDDFT states");
}

// The three output vectors are set on the master only; other nodes leave the caller's vectors
// untouched. The roots go out as the iteration left them, without the dipole scaling, because the
// gradient code applies its own factors to them.
void resp_tddft_states(const ScfData& scf, const FunctionalDescriptor& functional, int32_t nstates,
                       std::vector<double>& omega, std::vector<double>& dipoles, std::vector<double>& roots,
                       int32_t four) {
  const RespSpins S = resp_spins(scf);
  const int64_t L = S.L, n = S.n;
  const int32_t nst = nstates;
  // The batch size bounds how many sigma vectors are in memory at once. It does not change the
  // result.
  const int32_t B = std::min(nst, S.closed ? 20 : 10);
  if (L < nst) refuse("theory TDDFT: %d states asked for, but only %d single excitations exist", nst,
                      static_cast<int32_t>(L));
  RespOrbitals orb;
  Vec delta, root_delta;
  // Start vectors on the smallest gaps, every degenerate partner with them.
  int32_t K0 = static_cast<int32_t>(std::min<int64_t>(2 * nst, L));
  if (master()) {
    orb = resp_read_orbitals(S);
    delta = gaps(orb, S);
    K0 = corr_whole_degenerate_count(delta.data(), L, K0);
  }
  // Only the master has the gaps and may have changed K0, yet every node derives Kmax and the
  // batch loop from it.
  msg_transfer(&K0, 1, 1, 0, 'b');
  // The subspace may grow by nst vectors per allowed iteration, but never beyond the full space.
  // With nst = 3, K0 = 6, iterations[0] = 30 and a large L the limit is 6 + 3 * 31 = 99.
  const int64_t Kmax = std::min<int64_t>(K0 + static_cast<int64_t>(nst) * (scf.iterations[0] + 1), L);
  if (master()) {
    std::printf("\n\n Time-Dependent Density Functional Theory for Excited States:\n"
                " Na = %3d, Nb = %3d, La = %7lld, Lb = %7lld, L = %7lld, Kmax = %3lld\n",
                S.o[0], S.o[1], static_cast<long long>(S.off[1]),
                static_cast<long long>(S.closed ? S.off[1] : L - S.off[1]), static_cast<long long>(L),
                static_cast<long long>(Kmax));
    std::fflush(stdout);
  }
  for (const char* t : {"Excitation Energies", "Coulomb-type Integrals", "Numerical Integration", "Matrix Multiply"})
    tim_section(t, '0');
  tim_section("Excitation Energies", '-');

  RespImages im(true);
  Molecule* mol = im.mol;
  Basis* basis = im.basis;
  Basis* fit = im.fit;
  Grid* grid = im.grid;
  RespFockContext ctx = resp_fock_context_on_grid(S, scf, functional, mol, fit, grid);
  // The context is built without the relativistic level, so it has to be set before the first Fock
  // response.
  ctx.four = four;
  if (master()) {
    root_delta.resize(L);
    for (int64_t t = 0; t < L; ++t) root_delta[t] = std::sqrt(delta[t]);
    const int64_t cap = Kmax + 3 * nst;  // the step appends at most 3 nst directions
    rec_allocate("td.X", 8 * nst * L);
    rec_allocate("td.H", 8 * cap * (cap + 1) / 2);
    rec_allocate("td.E0", 8 * L);
    rec_allocate("td.XK", 8 * cap * L);
    rec_allocate("td.YK", 8 * cap * L);
  }
  corr_cis_initial_vectors("td.XK", "td.E0", "ea", S.closed ? "ea" : "eb", 0, S.o[0], S.o[1], S.v[0], S.v[1],
                           S.closed ? 1 : 0, static_cast<int32_t>(K0), 1);
  // The first nsub vectors already have their products in td.YK; the nnew vectors after them still
  // need theirs.
  int32_t nsub = 0, nnew = static_cast<int32_t>(K0);
  Vec E(nst, 0.0), g(nst, 0.0);
  bool converged = false;
  const double tau = scf.convergence[0];
  for (int32_t it = 0;; ++it) {
    // Sigma vectors of the new trial vectors, batch by batch.
    for (int32_t first = nsub; first < nsub + nnew; first += B) {
      // With nsub = 6, nnew = 5 and B = 3 the batches are vectors 6 to 8 and then 9 to 10.
      const int32_t count = std::min(B, nsub + nnew - first);
      Vec X, C1;
      if (master()) {
        X.resize(static_cast<size_t>(count) * L);
        scf_read_doubles("td.XK", first * L, X.data(), count * L);
        C1.assign(static_cast<size_t>(count) * S.occupied_rows() * n, 0.0);
        for (int32_t j = 0; j < count; ++j) {
          // Scaled in a copy, because the unscaled X is needed again for the diagonal term of
          // sigma.
          Vec x(X.begin() + j * L, X.begin() + (j + 1) * L);
          vec_multiply_elementwise(x.data(), x.data(), root_delta.data(), L);
          resp_vector_orbitals(x.data(), orb, S, C1.data() + static_cast<int64_t>(j) * S.occupied_rows() * n);
        }
      }
      Vec KC;
      resp_response_fock(ctx, basis, fit, orb, C1, KC, count);
      if (master()) {
        // Must start at zero, since the projection adds to y, once for each spin block.
        Vec sigma(static_cast<size_t>(count) * L, 0.0);
        for (int32_t j = 0; j < count; ++j) {
          double* y = sigma.data() + j * L;
          for (int32_t s = 0; s < S.ns; ++s)
            resp_project_occupied_block(KC.data() + (static_cast<int64_t>(j) * S.occupied_rows() + S.row_off[s]) * n,
                                        orb, S, s, y, nullptr, 1.0, 0.0);
          const double* x = X.data() + j * L;
          // Here y holds K Delta^1/2 x, so this completes Omega x. With a gap of 0.25, y = 0.2 and
          // x = 1 the result is 0.5 * 0.2 + 0.0625 = 0.1625.
          for (int64_t t = 0; t < L; ++t) y[t] = root_delta[t] * y[t] + delta[t] * delta[t] * x[t];
        }
        scf_write_doubles("td.YK", first * L, sigma.data(), count * L);
      }
    }
    // E comes back as eigenvalues of Omega, that is squared energies, and the updated nsub and
    // nnew decide whether the loop goes on.
    corr_davidson_step("td.X", "td.XK", "td.YK", "td.E0", "td.H", E.data(), g.data(), &tau, &nsub, &nnew,
                       static_cast<int32_t>(L), nst, B, 2);
    int32_t negative = 0;
    if (master()) {
      for (double& e : E) {
        // Written this way the test also catches a NaN. The clamp below keeps the square root
        // real, so the iteration line can still be printed before the stop.
        if (!(e >= 0)) negative = 1;
        e = std::sqrt(std::max(e, 0.0));
      }
      std::printf(" iteration %2d: K = %3d\n E = ", it, nsub);
      for (double e : E) std::printf(" %10.7lf", e);
      std::printf("\n g = ");
      for (double r : g) std::printf(" %10.7lf", r);
      std::printf("\n");
      std::fflush(stdout);
    }
    // The flag is known on the master only; without the broadcast the other nodes would go on to
    // the next collective call alone.
    msg_transfer(&negative, 1, 1, 0, 'b');
    if (negative != 0)
      refuse("theory TDDFT: the response matrix has a negative eigenvalue (an unstable Kohn-Sham reference);"
             " no excitation energy exists for it");
    if (nnew == 0) {
      converged = true;
      break;
    }
    // The pending vectors are dropped when they would pass the limit: with Kmax = 99 and nsub =
    // 90, nine more are still processed but ten end the loop.
    if (nsub + nnew > Kmax) break;
  }
  // Reaching the limit is not fatal. The last energies and roots are still used below.
  if (master() && !converged) {
    std::printf("\n warning: the TDDFT iteration reached its subspace limit of %lld vectors before every residual"
                " fell below %g; the states below are not converged\n",
                static_cast<long long>(Kmax), tau);
  }

  // Transition dipoles R_k = sum_ia x_ia <a|r|i> of the scaled roots.
  Vec M(master() ? 3 * scf_packed_size(n) : 0);
  ks_dipole_integrals(master() ? M.data() : nullptr, basis, four, scf.cutoff[0]);
  if (master()) {
    const int64_t np = scf_packed_size(n);
    Vec mu(3 * L, 0.0);
    for (int32_t c = 0; c < 3; ++c)
      for (int32_t s = 0; s < S.ns; ++s) resp_project_fock(M.data() + c * np, orb, S, s, mu.data() + c * L, nullptr, 1.0, 0.0);
    roots.resize(static_cast<size_t>(nst) * L);
    Vec R(3 * nst, 0.0);
    scf_read_doubles("td.X", 0, roots.data(), nst * L);
    // Together with the factor 2 for the two equal spins, this gives a closed-shell moment of
    // sqrt(2) times the one-spin sum.
    const double spin = S.closed ? 0.7071067811865476 : 1.0;
    for (int32_t k = 0; k < nst; ++k) {
      Vec x(roots.begin() + k * L, roots.begin() + (k + 1) * L);
      // The Delta^1/2 / sqrt(w) scaling turns a root of Omega into transition amplitudes. If one
      // excitation has a gap equal to w, the two factors cancel.
      const double f = spin * std::sqrt(1.0 / E[k]);
      for (int64_t t = 0; t < L; ++t) x[t] *= root_delta[t] * f;
      for (int32_t c = 0; c < 3; ++c) R[3 * k + c] = (S.closed ? 2.0 : 1.0) * vec_dot(x.data(), mu.data() + c * L, L);
    }
    omega = E;
    dipoles = R;
    for (int32_t k = static_cast<int32_t>(std::size(kRecords)) - 1; k >= 0; --k) rec_free(kRecords[k]);
  }
  tim_section("Excitation Energies", '+');
}

double resp_tddft(const ScfData& scf, const FunctionalDescriptor& functional, double e_scf, int32_t nstates,
                  int32_t selected, std::vector<double>* selected_root, int32_t four) {
  const RespSpins S = resp_spins(scf);
  const int64_t L = S.L;
  const int32_t nst = nstates;
  Vec E, R, roots;
  resp_tddft_states(scf, functional, nstates, E, R, roots, four);
  double omega = 0;
  if (master()) {
    // The leading excitations of every state.
    for (int32_t k = 0; k < nst; ++k) {
      std::printf("\n state %3d: E = %11.8lf\n\n", k + 1, E[k]);
      Vec x(roots.begin() + k * L, roots.begin() + (k + 1) * L);
      // Each pass takes the largest remaining coefficient and zeroes it in the copy, so they print
      // in falling order and the loop ends once none exceeds 0.05.
      for (;;) {
        const int64_t at = vec_index_max_abs(x.data(), L);
        if (!(std::fabs(x[at]) > 0.05)) break;
        const bool beta = at >= S.off[1] && !S.closed;
        const int32_t s = beta ? 1 : 0;
        // Position within the spin block. With o = 5 and v = 10, J = 23 is occupied orbital 3
        // going to orbital 5 + 3 + 1 = 9, both counted from 1.
        const int64_t J = at - S.off[s];
        std::printf(" %3lld %c -> %4lld %c : %10.7lf\n", static_cast<long long>(J / S.v[s] + 1), beta ? 'b' : 'a',
                    static_cast<long long>(S.o[s] + J % S.v[s] + 1), beta ? 'b' : 'a', x[at]);
        x[at] = 0;
      }
      std::printf("\n");
    }
    for (int32_t k = 0; k < nst; ++k)
      std::printf(" state %4d: E = %15.8lf, DE = %9.6lf, R = %9.6lf,%9.6lf,%9.6lf\n", k + 1, e_scf + E[k], E[k],
                  R[3 * k], R[3 * k + 1], R[3 * k + 2]);
    const char* rule = "\n +-------+-------------------+------------+-------------+------------+";
    std::printf("\n Electronic Spectrum:%s\n | state | excitation energy | wavelength | transition  | oscillator |"
                "\n | no.   |    (au)     (ev)  |    (nm)    | moment (au) | strength   |%s",
                rule, rule);
    for (int32_t k = 0; k < nst; ++k) {
      const double r2 = R[3 * k] * R[3 * k] + R[3 * k + 1] * R[3 * k + 1] + R[3 * k + 2] * R[3 * k + 2];
      // The wavelength is 1e7 divided by the energy in wavenumbers: 0.1 au is 21947.46 per cm, or
      // about 455.6 nm. With E = 0.3 and r2 = 1 the oscillator strength is 0.2.
      std::printf("\n | %5d | %8.5lf %8.4lf | %10.5lf |  %10.6lf | %10.6lf |", k + 1, E[k], E[k] * 27.211652,
                  1e7 / (E[k] * 219474.6), std::sqrt(r2), 2.0 / 3.0 * E[k] * r2);
    }
    std::printf("%s\n", rule);
    std::fflush(stdout);
    omega = E[selected];
    if (selected_root != nullptr) selected_root->assign(roots.begin() + selected * L, roots.begin() + (selected + 1) * L);
  }
  // Until here omega is zero off the master; the broadcast lets every node return the same energy.
  msg_transfer(&omega, 1, 2, 0, 'b');
  for (const char* t : {"Coulomb-type Integrals", "Numerical Integration", "Matrix Multiply", "Excitation Energies"})
    tim_section(t, 'r');
  return omega;
}

}  // namespace kelvane
