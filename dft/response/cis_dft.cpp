// CIS-DFT excited states.
#include "dft/response/cis_dft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "runtime/runtime.h"
#include "xc/functional.h"
#include "grid/grid_record.h"
#include "dft/kohn_sham/fit_metric_solve.h"
#include "dft/kohn_sham/ks_xc.h"
#include "dft/response/response_support.h"
#include "grid/xc_fitted.h"
#include "input/options.h"
#include "integrals/drivers/fitted_coulomb.h"
#include "input/theory_class.h"
#include "linalg/diis.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Computes spin-purified excited-state energies from closed-shell Kohn-Sham orbitals and optimises
// the amplitudes behind them. Tables writes each determinant as a sum of shared density
// components, so resp_cis_dft_energies builds, projects and fits 2K + 1 components and combines
// them linearly before the exchange-correlation step works on whole determinants. resp_cis_dft
// calls it once per iteration, projects the returned half-gradients, and takes a
// DIIS-extrapolated, preconditioned step until the largest gradient norm reaches the threshold.
// Orbitals, densities and amplitudes live on the master; the other nodes pass null or empty arrays
// and must still make the same sequence of collective calls.
bool master() { return run_state.master != 0; }

// The text is printed on the master, but the stop is called on every node that gets here, so a
// refusal must rest on values that all nodes share.
void refuse(const char* text) {
  if (master()) {
    std::printf("\n %s\n", text);
    std::fflush(stdout);
  }
  run_fatal_stop();
}

// The determinant and state tables: p (4K vectors of 2K + 1: vector 2r the
// alpha, 2r + 1 the beta combination of determinant r), q (K vectors of 2K).
struct Tables {
  int32_t K = 0;
  Vec p, q;
  // Component 0 is the ground density, 2i + 1 the hole and 2i + 2 the particle of state i;
  // determinant 2i is the mixed one of state i and 2i + 1 its triplet. For K = 1 the four rows are
  // (1,1,1), (1,0,0), (1,0,1) and (1,1,0), and q is (2,-1). The densities, F and sigma below all
  // rely on this numbering.
  explicit Tables(int32_t k) : K(k), p(static_cast<size_t>(4 * k) * (2 * k + 1), 0.0), q(static_cast<size_t>(k) * 2 * k, 0.0) {
    const int32_t c = 2 * K + 1;
    for (int32_t i = 0; i < K; ++i) {
      double* mixed_a = p.data() + (4 * i) * c;
      double* mixed_b = p.data() + (4 * i + 1) * c;
      double* trip_a = p.data() + (4 * i + 2) * c;
      double* trip_b = p.data() + (4 * i + 3) * c;
      mixed_a[0] = mixed_a[2 * i + 1] = mixed_a[2 * i + 2] = 1;
      mixed_b[0] = 1;
      trip_a[0] = trip_a[2 * i + 2] = 1;
      trip_b[0] = trip_b[2 * i + 1] = 1;
      q[i * 2 * K + 2 * i] = 2;
      q[i * 2 * K + 2 * i + 1] = -1;
    }
  }
  // Weight of component j in the alpha density of determinant r. With K = 2, r = 1 and j = 2 it
  // reads p[2 * 5 + 2] = p[12], the particle of state 0 in its triplet, which is 1.
  double pa(int32_t r, int32_t j) const { return p[(2 * r) * (2 * K + 1) + j]; }
  double pb(int32_t r, int32_t j) const { return p[(2 * r + 1) * (2 * K + 1) + j]; }
};

// Packed AO form B^T M B of a small full matrix M (r x r) over the rows B (r x n).
void rows_to_ao(const double* M, const double* B, double* out, int32_t r, int32_t n) {
  Vec t(static_cast<size_t>(r) * n), full(static_cast<size_t>(n) * n);
  // With no rows the products are skipped and the zero-filled work matrix gives a zero result, for
  // example when there are no virtual orbitals.
  if (r > 0) {
    la_multiply_blocked(M, B, t.data(), r, r, n, -1, -1, -1, 1.0, 0.0);
    la_multiply_blocked(B, t.data(), full.data(), n, r, n, 1, -1, -1, 1.0, 0.0);
  }
  // Keeps the lower triangle without doubling off-diagonal elements; this loses nothing because M
  // is symmetric for the callers here.
  for (int32_t a = 0; a < n; ++a)
    for (int32_t b = 0; b <= a; ++b) out[a * (a + 1) / 2 + b] = full[a * n + b];
}

// The block B F B^T (r x r, full) of a packed AO matrix.
void ao_block(const double* F, const double* B, double* out, int32_t r, int32_t n) {
  Vec full(static_cast<size_t>(n) * n), t(static_cast<size_t>(r) * n);
  resp_unpack(F, full.data(), n);
  if (r == 0) return;
  la_multiply_blocked(B, full.data(), t.data(), r, n, n, -1, -1, -1, 1.0, 0.0);
  la_multiply_blocked(t.data(), B, out, r, n, r, -1, 1, -1, 1.0, 0.0);
}

void print_values(const char* label, const Vec& v, bool newline) {
  std::printf("%s", label);
  if (newline) std::printf("\n");
  for (double x : v) std::printf(" %15.8lf", x);
  std::printf("\n");
}

}  // namespace

void resp_check_cis_dft_request(const ScfData& scf, const FunctionalDescriptor& functional, int32_t nstates,
                                int32_t four, int32_t level) {
  if (!(scf.restricted != 0 && scf.na == scf.nb) || four != 0)
    refuse("theory DFCIS needs a non-relativistic closed shell");
  // The negated equality also refuses a NaN fraction, which a test for a value above zero would
  // let through.
  if (!(functional.exact_exchange == 0))
    refuse("theory DFCIS adds no exact exchange: name a functional without it in group '$dft'"
           " (functional=pbe, blyp, ...)");
  if (nstates < 1) refuse("theory DFCIS needs at least one excited state (state=s,n with n >= 1)");
  if (scf.nfit <= 0) refuse("theory DFCIS needs a fitting basis");
  if (level >= 1) job_stop_unavailable("theory", "DFCIS", "gradients of CIS-DFT states");
}

void resp_cis_dft_energies(const ScfData& scf, const FunctionalDescriptor& functional, double nuclear, const Vec& T,
                           int32_t K, Vec& energies, Vec* sigma, bool print) {
  // J counts the density components and R the determinants; for K = 2 they are 5 and 4.
  const int32_t n = scf.nbasis, o = scf.na, v = n - o, m = scf.nfit, J = 2 * K + 1, R = 2 * K;
  const int64_t np = scf_packed_size(n), ov = static_cast<int64_t>(o) * v;
  const Tables tab(K);
  RespImages im(true);
  Molecule* mol = im.mol;
  Basis* basis = im.basis;
  Basis* fit = im.fit;
  Grid* grid = im.grid;
  const double cutoff = scf.cutoff[0];

  // Density components: ground, then hole and particle of every state.
  Vec C, H, D, factor, atomic;
  if (master()) {
    C = Vec(static_cast<size_t>(n) * n);
    scf_read_doubles("Ca", 0, C.data(), static_cast<int64_t>(n) * n);
    H.resize(np);
    scf_read_doubles("H", 0, H.data(), np);
    factor.resize(dft_fit_factor_size(m, scf.invert));
    scf_read_doubles("invA", 0, factor.data(), static_cast<int64_t>(factor.size()));
    atomic.resize(m);
    scf_read_doubles("atomic_d", 0, atomic.data(), m);
    D.assign(J * np, 0.0);
    Vec eye(static_cast<size_t>(o) * o, 0.0), oo(static_cast<size_t>(o) * o), vv(static_cast<size_t>(v) * v);
    // An identity occupied block gives the ground density of one spin. The alpha and beta rows of
    // Tables both include it, so it counts twice in a determinant.
    for (int32_t i = 0; i < o; ++i) eye[i * o + i] = 1;
    rows_to_ao(eye.data(), C.data(), D.data(), o, n);
    for (int32_t i = 0; i < K; ++i) {
      const double* t = T.data() + i * ov;
      if (o > 0 && v > 0) {
        // The hole carries its minus sign here, -T T^T, so the tables can add it with weight +1.
        // For a normalised T the hole block has trace -1 and the particle block T^T T trace +1: t
        // = (0.6, 0.8) with one occupied orbital gives -1 and 0.36 + 0.64. The mixed determinant
        // thus keeps its alpha electron count.
        la_multiply_blocked(t, t, oo.data(), o, v, o, -1, 1, -1, -1.0, 0.0);
        la_multiply_blocked(t, t, vv.data(), v, o, v, 1, -1, -1, 1.0, 0.0);
      }
      rows_to_ao(oo.data(), C.data(), D.data() + (2 * i + 1) * np, o, n);
      rows_to_ao(vv.data(), C.data() + static_cast<int64_t>(o) * n, D.data() + (2 * i + 2) * np, v, n);
    }
  }
  // One-electron energies.
  Vec b(R, 0.0), w(R, 0.0), W(J, 0.0);
  if (master()) {
    // The nuclear term can be added once per state because the determinant weights 2 and -1 sum to
    // 1.
    energies.assign(K, nuclear);
    Vec h(J);
    for (int32_t j = 0; j < J; ++j) h[j] = resp_packed_dot(H.data(), D.data() + j * np, n);
    for (int32_t r = 0; r < R; ++r)
      for (int32_t j = 0; j < J; ++j) b[r] += (tab.pa(r, j) + tab.pb(r, j)) * h[j];
    for (int32_t i = 0; i < K; ++i)
      for (int32_t r = 0; r < R; ++r) {
        energies[i] += tab.q[i * R + r] * b[r];
        // Summed over the states, w is the weight of each determinant in the sum of all state
        // energies, whose derivative is formed below.
        w[r] += tab.q[i * R + r];
      }
    // Weight of each component in that summed energy, both spins together. For K = 1 the ground
    // gets 2 * 2 - 1 * 2 = 2, and hole and particle get 2 - 1 = 1 each. It scales H in the
    // effective Fock matrices.
    for (int32_t j = 0; j < J; ++j)
      for (int32_t r = 0; r < R; ++r) W[j] += w[r] * (tab.pa(r, j) + tab.pb(r, j));
    if (print) print_values("E(h):", energies, true);
  }
  // Fitted Coulomb energies of the determinants.
  Vec pi(master() ? J * m : 0, 0.0);
  intd_fit_project_density(master() ? D.data() : nullptr, master() ? pi.data() : nullptr, basis, fit, J, 0.0, cutoff);
  Vec da, db, pr;
  if (master()) {
    // The solve overwrites its input, and the unsolved projections are still needed for the totals
    // pr, so it runs on a copy.
    Vec c(pi);
    dft_solve_fit_metric(factor.data(), c.data(), c.data(), scf.vcut[0], m, J, scf.invert);
    da.assign(R * m, 0.0);
    db.assign(R * m, 0.0);
    pr.assign(R * m, 0.0);
    Vec EJ(R);
    for (int32_t r = 0; r < R; ++r) {
      // Projection and fit are linear in the density, so J solved vectors serve all R
      // determinants; no determinant needs integrals or a solve of its own.
      for (int32_t j = 0; j < J; ++j) {
        vec_axpy(da.data() + r * m, c.data() + j * m, tab.pa(r, j), m);
        vec_axpy(db.data() + r * m, c.data() + j * m, tab.pb(r, j), m);
        vec_axpy(pr.data() + r * m, pi.data() + j * m, tab.pa(r, j) + tab.pb(r, j), m);
      }
      // Half the total fitted density times the total projection, split over the two spins; pr
      // already holds alpha plus beta.
      EJ[r] = 0.5 * vec_dot(da.data() + r * m, pr.data() + r * m, m) + 0.5 * vec_dot(db.data() + r * m, pr.data() + r * m, m);
    }
    for (int32_t i = 0; i < K; ++i)
      for (int32_t r = 0; r < R; ++r) energies[i] += tab.q[i * R + r] * EJ[r];
    if (print) {
      print_values("EJ:", EJ, false);
      print_values("E(h+J):", energies, true);
    }
  }
  // Exchange-correlation energies and potentials of the determinants.
  Vec Va(master() ? R * m : 0, 0.0), Vb(master() ? R * m : 0, 0.0), Ex(R, 0.0), Ec(R, 0.0);
  // Without a functional Ex, Ec, Va and Vb stay zero, and the later sums need no special case.
  if (!ks_xc_is_empty(functional)) {
    Vec weights(master() ? grid->npoints[0] : 0);
    ks_grid_weights(mol, fit, grid, master() ? weights.data() : nullptr, master() ? atomic.data() : nullptr, 1);
    FunctionalDescriptor copy = functional;
    grid_xc_energy_potential_fitted(mol, fit, grid, master() ? weights.data() : nullptr,
                                    master() ? da.data() : nullptr, master() ? db.data() : nullptr,
                                    master() ? Va.data() : nullptr, master() ? Vb.data() : nullptr, Ex.data(),
                                    Ec.data(), &copy, R, 0, 1);
  }
  Vec F(master() ? J * np : 0, 0.0), u(master() ? J * m : 0, 0.0);
  if (master()) {
    for (int32_t i = 0; i < K; ++i)
      for (int32_t r = 0; r < R; ++r) energies[i] += tab.q[i * R + r] * (Ex[r] + Ec[r]);
    if (print) {
      print_values("Ex:", Ex, false);
      print_values("Ec:", Ec, false);
      print_values("E(h+J+xc):", energies, true);
    }
    // Chain rule from determinants to components: a component collects the potential of each
    // determinant that contains it, times that determinant's weight w. The projection pr is added
    // unsolved to the exchange-correlation vector, so the single solve below turns both into
    // potential coefficients.
    for (int32_t j = 0; j < J; ++j) {
      double* uj = u.data() + j * m;
      for (int32_t r = 0; r < R; ++r)
        for (int64_t k = 0; k < m; ++k)
          uj[k] += w[r] * (tab.pa(r, j) * (Va[r * m + k] + pr[r * m + k]) + tab.pb(r, j) * (Vb[r * m + k] + pr[r * m + k]));
      vec_axpy(F.data() + j * np, H.data(), W[j], np);
    }
    dft_solve_fit_metric(factor.data(), u.data(), u.data(), scf.vcut[0], m, J, scf.invert);
  }
  // This adds the potentials to the weighted H already in F. It is collective and runs even when
  // no sigma is wanted.
  intd_coulomb_from_fit(master() ? F.data() : nullptr, master() ? u.data() : nullptr, basis, fit, J, 0.0, cutoff);
  if (master() && sigma != nullptr) {
    // sigma_i = T_i F^vv - F^oo T_i with F^oo of the hole and F^vv of the
    // particle component of state i.
    sigma->assign(K * ov, 0.0);
    Vec foo(static_cast<size_t>(o) * o), fvv(static_cast<size_t>(v) * v);
    for (int32_t i = 0; i < K; ++i) {
      // Although F belongs to the sum of all states, hole and particle i occur only in
      // determinants 2i and 2i + 1, so these two matrices hold state i's derivative alone.
      ao_block(F.data() + (2 * i + 1) * np, C.data(), foo.data(), o, n);
      ao_block(F.data() + (2 * i + 2) * np, C.data() + static_cast<int64_t>(o) * n, fvv.data(), v, n);
      const double* t = T.data() + i * ov;
      double* s = sigma->data() + i * ov;
      if (o > 0 && v > 0) {
        // The first product overwrites s (last factor 0) and the second adds to it (last factor
        // 1), so their order matters.
        la_multiply_blocked(t, fvv.data(), s, o, v, v, -1, -1, -1, 1.0, 0.0);
        la_multiply_blocked(foo.data(), t, s, o, o, v, -1, -1, -1, -1.0, 1.0);
      }
    }
  }
}

Vec resp_cis_dft(const ScfData& scf, const FunctionalDescriptor& functional, double nuclear, double e_scf,
                 int32_t K) {
  const int32_t n = scf.nbasis, o = scf.na, v = n - o;
  const int64_t ov = static_cast<int64_t>(o) * v, all = K * ov;
  tim_section("CIS-DFT Energies", '0');
  tim_section("CIS-DFT Energies", '-');
  // Start vectors are distinct occupied-virtual pairs, so there can be at most o v states. The
  // first test also catches an empty occupied or virtual space and K below 1.
  if (all < 1 || K > ov) refuse("theory DFCIS: more states asked for than single excitations exist");
  const Tables tab(K);
  Vec T, delta;
  if (master()) {
    std::printf("\n\n CIS-DFT Model for Excited States\n\n");
    std::printf("p:\n");
    vec_print_matrix(tab.p.data(), 2 * K + 1, 4 * K, 0);
    std::printf("q:\n");
    vec_print_matrix(tab.q.data(), 2 * K, K, 0);
    // Start vectors on the K smallest orbital-energy differences.
    Vec e(n);
    scf_read_doubles("ea", 0, e.data(), n);
    delta.resize(ov);
    for (int32_t i = 0; i < o; ++i)
      for (int32_t a = 0; a < v; ++a) delta[i * v + a] = e[o + a] - e[i];
    Vec d(delta);
    T.assign(all, 0.0);
    std::printf(" initial vectors:\n");
    for (int32_t k = 0; k < K; ++k) {
      // The flat index splits as occupied at / v and virtual at % v. With o = 2 and v = 3, at = 4
      // is printed as 2 -> 4, counting from 1.
      const int64_t at = std::min_element(d.begin(), d.end()) - d.begin();
      std::printf(" %3lld  -> %4lld   e = %10.7lf\n", static_cast<long long>(at / v + 1),
                  static_cast<long long>(o + at % v + 1), d[at]);
      T[k * ov + at] = 1;
      // Raising the used entry keeps the next search from picking the same pair, so the start
      // vectors are orthonormal.
      d[at] = 1e8;
    }
    std::fflush(stdout);
  }
  // Lifts the smallest preconditioner denominator to at least 0.25: a smallest gap of 0.1 gives a
  // shift of 0.15, one of 0.4 gives none. The master test matters, since delta is empty elsewhere
  // and has no minimum to read.
  const double shift = master() ? std::max(0.0, 0.25 - *std::min_element(delta.begin(), delta.end())) : 0.0;
  constexpr int32_t kHistory = 5;
  // A ring of five amplitude sets and their projected gradients, each set holding all K states.
  Vec TK(master() ? kHistory * all : 0), GK(master() ? kHistory * all : 0);
  int32_t slot = 0, length = 0;
  Vec E;
  int32_t converged = 0;
  for (int32_t it = 0; it < scf.iterations[0]; ++it) {
    Vec sigma;
    resp_cis_dft_energies(scf, functional, nuclear, T, K, E, &sigma, false);
    const double seconds = tim_section("CIS-DFT Energies", 't');  // collective
    if (master()) {
      // Projected gradients: own amplitudes, then every lower state.
      Vec g(K);
      for (int32_t i = 0; i < K; ++i) {
        double* s = sigma.data() + i * ov;
        // Projecting out the state's own amplitudes removes the change of length, and projecting
        // out the lower states keeps the search orthogonal to them. Both use the T at which sigma
        // was evaluated, so this must precede the update.
        vec_axpy(s, T.data() + i * ov, -vec_dot(T.data() + i * ov, s, ov), ov);
        for (int32_t j = 0; j < i; ++j) vec_axpy(s, T.data() + j * ov, -vec_dot(T.data() + j * ov, s, ov), ov);
        g[i] = std::sqrt(vec_dot(s, s, ov));
      }
      std::printf(" Iteration %2d: time = %7.1lf\n E =", it, seconds);
      for (double x : E) std::printf(" %15.8lf", x);
      std::printf("\n g =");
      for (double x : g) std::printf(" %15.8lf", x);
      std::printf("\n");
      std::fflush(stdout);
      // The worst state decides. On convergence T is left alone, so E still belongs to the current
      // amplitudes.
      converged = scf.convergence[0] >= *std::max_element(g.begin(), g.end()) ? 1 : 0;
      if (!converged) {
        // DIIS over the whole amplitude and gradient sets.
        length = std::min(kHistory, length + 1);
        vec_copy(TK.data() + slot * all, T.data(), all);
        vec_copy(GK.data() + slot * all, sigma.data(), all);
        Vec B(length * (length + 1) / 2), c(length);
        for (int32_t k = 0; k < length; ++k)
          for (int32_t l = 0; l <= k; ++l) B[k * (k + 1) / 2 + l] = vec_dot(GK.data() + k * all, GK.data() + l * all, all);
        la_diis_coefficients(B.data(), c.data(), length);
        la_print_diis_coefficients(c.data(), slot, length);
        std::fill(T.begin(), T.end(), 0.0);
        std::fill(sigma.begin(), sigma.end(), 0.0);
        for (int32_t k = 0; k < length; ++k) {
          // Amplitudes and gradients are combined with the same coefficients, so the step below
          // starts from matching pairs.
          vec_axpy(T.data(), TK.data() + k * all, c[k], all);
          vec_axpy(sigma.data(), GK.data() + k * all, c[k], all);
        }
        slot = (slot + 1) % kHistory;
        // Preconditioned step, orthogonalised against the updated lower
        // states and normalised.
        for (int32_t i = 0; i < K; ++i) {
          double* t = T.data() + i * ov;
          const double* s = sigma.data() + i * ov;
          // Each element is divided by its own shifted orbital-energy gap. The combined vectors
          // are in general neither normalised nor orthogonal, which the next lines restore.
          for (int64_t x = 0; x < ov; ++x) t[x] -= s[x] / (delta[x] + shift);
          // Going upwards in i means rows j < i are already final and normalised here, as the
          // projection requires.
          for (int32_t j = 0; j < i; ++j) vec_axpy(t, T.data() + j * ov, -vec_dot(T.data() + j * ov, t, ov), ov);
          const double norm = std::sqrt(vec_dot(t, t, ov));
          if (norm > 0) vec_scale(t, 1.0 / norm, ov);
        }
      }
    }
    // Only the master knows the gradients. All nodes need its verdict, because one leaving the
    // loop alone would miss the next collective energy call.
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged) break;
  }
  // converged is the same on every node (broadcast above).
  if (!converged)
    run_fatal_stop_printf("\n CIS-DFT not converged in %d iterations ($scf iterations); no energy is reported\n",
                          scf.iterations[0]);
  if (master()) {
    // E is empty away from the master, where the returned vector therefore has no entries.
    for (int32_t i = 0; i < K && i < static_cast<int32_t>(E.size()); ++i)
      std::printf(" state %2d: E = %15.8lf, DE = %11.8lf\n", i + 1, E[i], E[i] - e_scf);
    std::fflush(stdout);
  }
  tim_section("CIS-DFT Energies", '+');
  tim_section("CIS-DFT Energies", 'r');
  return E;
}

}  // namespace kelvane
