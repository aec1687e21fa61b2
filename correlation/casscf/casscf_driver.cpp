// The CAS-SCF driver: macro-iterations of a CI step, the orbital gradient
// and a Newton step for the orbital rotation solved in a subspace; then the
// state-specific relaxation of a state average or a state pair, and the
// densities that the gradient reads.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "correlation/casscf/active_integrals.h"
#include "correlation/casscf/casscf.h"
#include "correlation/casscf/casscf_support.h"
#include "correlation/ci/layout.h"
#include "correlation/solvers.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

using casscf::get;
using casscf::put;
using casscf::Vec;

namespace {

void broadcast_flag(int32_t* flag) { msg_transfer(flag, 1, 1, 0, 'b'); }

// The checks at the start of a run: what the later stages would read must
// exist, and the CI space must hold the states asked for.
void check_request(const CasscfSpaces& s, int32_t target, int32_t second, int32_t limit) {
  if (limit < 1)
    run_fatal_stop_printf("\n CAS-SCF: the iteration limit is %d; at least one iteration must run\n", limit);
  if (s.No < 1 || s.Nv < 0 || s.Nc < 0 || s.Na < 0 || s.Nb < 0 || s.Na > s.No || s.Nb > s.No)
    run_fatal_stop_printf("\n CAS-SCF: %d core and %d active orbitals with %d alpha and %d beta active electrons"
                          " do not fit %d orbitals\n", s.Nc, s.No, s.Na, s.Nb, s.n);
  // The CI space: the full CAS, or the determinants within the excitation
  // level of the excitation-limited program.
  if (s.S < 1 || s.S > s.NT)
    run_fatal_stop_printf("\n CAS-SCF: %d states were asked for, the active space has %lld determinants\n", s.S,
                          static_cast<long long>(s.NT));
  if (target < 0 || target >= s.S || second < 0 || second >= s.S)
    run_fatal_stop_printf("\n CAS-SCF: state %d (and %d) lies outside the %d states of the calculation\n", target,
                          second, s.S);
  if (s.explicit_ci != 0 && s.NT > kCasscfExplicitLimit)
    run_fatal_stop_printf("\n CAS-SCF: the explicit CI of %lld determinants is too large (at most %lld);"
                          " use \"diagonalize\" 0 for the iterative CI\n",
                          static_cast<long long>(s.NT), static_cast<long long>(kCasscfExplicitLimit));
}

// The threshold of the orbital gradient must be one the iterations can meet.
void check_threshold(double threshold) {
  if (std::isfinite(threshold) && threshold >= kCasscfSmallestThreshold && threshold <= kCasscfLargestThreshold)
    return;
  run_fatal_stop_printf("\n CAS-SCF: \"convergence\" %g in $mcscf cannot serve as the threshold of the orbital"
                        " gradient: give a value from %.0e to %.0e\n", threshold, kCasscfSmallestThreshold,
                        kCasscfLargestThreshold);
}

}  // namespace

int32_t casscf_choose_ci_solver(int64_t determinants, int32_t requested) {
  if (requested >= 0) return requested != 0 ? 1 : 0;
  return determinants <= kCasscfExplicitCrossover ? 1 : 0;
}

void casscf_run(const char* overlap, const char* hamiltonian, const char* list, const char* orbitals,
                const char* orbital_energies, const char* density, const char* weighted, double* energies,
                const double* weights, double nuclear, int32_t n, int32_t Nc, int32_t No, int32_t Na, int32_t Nb,
                int32_t level, int32_t S, int32_t target, int32_t second, int32_t program, int32_t explicit_ci,
                int32_t pair_density, int32_t limit, double threshold) {
  const bool master = run_state.master != 0;
  const int64_t determinants = casscf_spaces(n, Nc, No, Na, Nb, S, level, program, 0).NT;
  const int32_t requested = explicit_ci;
  explicit_ci = casscf_choose_ci_solver(determinants, requested);
  const CasscfSpaces s = casscf_spaces(n, Nc, No, Na, Nb, S, level, program, explicit_ci);
  check_request(s, target, second, limit);
  check_threshold(threshold);
  const int32_t Nv = s.Nv, m = Nc + No, tr = s.truncated;
  const int32_t NX = static_cast<int32_t>(s.NX), NXS = static_cast<int32_t>(s.NXS);
  const int64_t v = s.v;

  int32_t averaging = 0;
  if (master) averaging = std::fabs(weights[target] - 1.0) > 1e-10 || second != target ? 1 : 0;
  broadcast_flag(&averaging);
  if (master) {
    std::printf("\n CAS-SCF Calculation:\n Nc=%3d, No=%2d, Na=%2d, Nb=%2d, Nv=%3d, NT=%4lld, NX=%6d\n", Nc, No, Na,
                Nb, Nv, static_cast<long long>(s.NT), NX);
    if (requested < 0 && explicit_ci == 0)
      std::printf(" The iterative CI runs: %lld determinants are more than the %lld up to which the explicit CI"
                  " is the faster (\"diagonalize\" 1 in $mcscf asks for it)\n",
                  static_cast<long long>(s.NT), static_cast<long long>(kCasscfExplicitCrossover));
    std::fflush(stdout);
  }
  for (const char* t : {"CAS-SCF Calculation", "Integral Transformation", "Configuration Interaction"})
    tim_section(t, '0');
  tim_section("CAS-SCF Calculation", '-');
  casscf_create_records(s);
  scf_orthonormalize_orbitals(overlap, orbitals, n);

  // The residual threshold of the CI steps. The energy is quadratic in the
  // CI residual, the orbital gradient and the densities linear: a residual
  // of a tenth of the threshold where the gradient decides convergence and
  // the result is read (the final step, whose densities give the printed
  // properties, also without orbital parameters), and a looser one, down
  // to a thousandth of the last gradient, while that is large. Without
  // orbital parameters (NX = 0) the first step is tight too: its vectors,
  // carried exactly over to the re-canonicalised orbitals, then already
  // meet the threshold of the final step.
  const double ci_tight = 0.1 * threshold;
  const double ci_loose = NX == 0 ? ci_tight : std::max(ci_tight, std::min(1e-4, 10.0 * threshold));
  const double ci_threshold = ci_tight;
  double tau = 0.1 * threshold, step_limit = 0.125, G = 0.0;
  int32_t last = limit <= 1 ? 1 : 0;
  auto ci_threshold_at = [&](int32_t i) {
    double t = i == 0 ? ci_loose : std::max(ci_tight, std::min(ci_loose, 1e-3 * G));
    if (last != 0) t = ci_tight;
    msg_transfer(&t, 1, 2, 0, 'b');
    return t;
  };
  auto response = [&](const char* gfock1, int32_t first, int32_t sec) {
    casscf_response_step(list, orbitals, "mc.C1", gfock1, "mc.Hoo", "mc.Roooo", "mc.H1oo", "mc.R1oooo", "mc.D0oo",
                         "mc.P0oooo", "mc.D1oo", "mc.P1oooo", "mc.TCI", "mc.ECI", "mc.Fnnc", "mc.F0nno", "mc.F1nn",
                         "mc.Fnn1", "mc.D1nn", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo", "mc.R1nooo", weights, n, Nc, No,
                         Na, Nb, level, S, first, sec, program, explicit_ci);
  };
  // The subspace solve of the orbital equations from the gradient in
  // "mc.Gvo"; returns the number of trial vectors.
  auto solve = [&](const double* limit_radius) {
    int32_t nsub = 0, nnew = 0;
    double xnorm = 0.0, rnorm = 0.0;
    corr_subspace_linear_step("mc.Xvo", "mc.Gvo", "mc.XK", "mc.YK", "mc.Avo", "mc.XY", "mc.XG", &xnorm, &rnorm, &tau,
                              limit_radius, &nsub, &nnew, 1, NX);
    while (nnew > 0 && nsub < NXS) {
      casscf_first_order_orbitals("mc.XK", "mc.C1", orbitals, nsub, n, Nc, No, tr);
      response("mc.G1no", -1, -1);
      casscf_hessian_product("mc.YK", "mc.XK", "mc.G0no", "mc.G1no", orbitals, nsub, n, Nc, No, tr);
      corr_subspace_linear_step("mc.Xvo", "mc.Gvo", "mc.XK", "mc.YK", "mc.Avo", "mc.XY", "mc.XG", &xnorm, &rnorm,
                                &tau, limit_radius, &nsub, &nnew, 1, NX);
      if (master) {
        std::printf(" subspace %2d: x = %10.8lf g = %10.8lf\n", nsub, xnorm, rnorm);
        std::fflush(stdout);
      }
    }
    return nsub;
  };

  int32_t converged = 0;
  for (int32_t i = 0; i < limit; ++i) {
    casscf_ci_step(hamiltonian, list, orbitals, "mc.G0no", "mc.Hoo", "mc.Roooo", "mc.D0oo", "mc.P0oooo", "mc.TCI",
                   "mc.ECI", "mc.Fnnc", "mc.F0nno", "mc.Dnnc", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo", weights, nuclear,
                   ci_threshold_at(i), n, Nc, No, Na, Nb, level, S, -1, -1, program, explicit_ci, i,
                   last != 0 && averaging == 0 ? 1 : 0);
    casscf_canonicalize_orbitals("mc.F0nno", orbitals, orbital_energies, "mc.D0oo", n, Nc, No, Na, Nb, tr, 0);
    casscf_orbital_gradient("mc.Gvo", "mc.G0no", orbitals, &G, n, Nc, No, tr);
    casscf_diagonal_preconditioner("mc.Avo", orbital_energies, n, Nc, No, tr);
    const double t = tim_section("CAS-SCF Calculation", 't');
    if (master) {
      std::printf(" Iteration %2d:   time = %8.1lf\n", i, t);
      rec_read("mc.ECI", 0, energies, 8 * int64_t{S});
      std::printf(" E = ");
      for (int32_t k = 0; k < S; ++k) std::printf(" %14.8lf", energies[k]);
      std::printf("  G = %12.10lf\n", G);
      std::fflush(stdout);
      tau = std::max(0.1 * threshold, std::min(0.001, G * G));
    }
    msg_transfer(&tau, 1, 2, 0, 'b');
    step_limit = 0.125;
    if (last != 0) break;
    // The iterative CI restarts from the last vectors: they follow the
    // active orbitals through the orbital step and the re-canonicalisation.
    const bool follow = explicit_ci == 0 && program == 0;
    const Vec old_active = follow && master ? casscf::rows(orbitals, n, Nc, No) : Vec();
    const int32_t msub = solve(&step_limit);
    if (msub >= 1) casscf_rotate_orbitals("mc.Xvo", orbitals, n, Nc, No, tr);
    casscf_canonicalize_orbitals("mc.F0nno", orbitals, orbital_energies, "mc.D0oo", n, Nc, No, Na, Nb, tr, -1);
    if (follow) casscf_follow_ci_vectors(overlap, orbitals, old_active.data(), "mc.TCI", S, n, Nc, No, Na, Nb);
    if (master) {
      if (threshold >= G || msub == 0) {
        std::printf(" converged.\n");
        last = 1;
        converged = 1;
      } else {
        last = i + 2 >= limit ? 1 : 0;
      }
    }
    broadcast_flag(&last);
  }
  // Orbitals that missed the threshold within the iteration limit give no
  // result, as in the SCF; so does an energy whose gradient is not below it.
  if (master && converged == 0 && threshold >= G) converged = 1;
  broadcast_flag(&converged);
  if (converged == 0) {
    if (master)
      std::printf("\n CAS-SCF not converged: the orbital gradient is still above %.1e after %d iterations;"
                  " no energy is reported\n", threshold, limit);
    run_fatal_stop();
  }

  if (averaging != 0) {
    casscf_ci_step(hamiltonian, list, orbitals, "mc.Gno", "mc.Hoo", "mc.Roooo", "mc.Doo", "mc.Poooo", "mc.TCI",
                   "mc.ECI", "mc.Fnnc", "mc.Fnno", "mc.Dnnc", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo", nullptr, nuclear,
                   ci_threshold, n, Nc, No, Na, Nb, level, S, target, second, program, explicit_ci, 1, 1);
    casscf_orbital_gradient("mc.Gvo", "mc.Gno", orbitals, &G, n, Nc, No, tr);
    // The CI step of the pair rewrote the integrals of the same orbitals;
    // the weighted densities and Fock matrices of the last macro-iteration
    // still describe the Hessian.
    solve(nullptr);
    casscf_first_order_orbitals("mc.Xvo", "mc.C1", orbitals, 0, n, Nc, No, tr);
    response("mc.G1no", -1, -1);
    if (master) scf_record_axpby("mc.Gno", "mc.Gno", "mc.G1no", 1.0, 1.0, 0, 0, 0, m * n);
    casscf_energy_weighted_density(weighted, "mc.Gno", orbitals, "mc.G0no", "mc.C1", n, m);
    casscf_active_to_ao(density, "mc.Doo", orbitals, n, Nc, No);
    casscf_active_to_ao("mc.Dnno", "mc.D0oo", orbitals, n, Nc, No);
    if (master) scf_record_axpby("mc.Dnno", "mc.Dnno", nullptr, 1.0, 0.0, static_cast<int32_t>(v), 0, 0, static_cast<int32_t>(v));
    casscf_active_to_ao("mc.Dnno", "mc.D1oo", orbitals, n, Nc, No);
    if (master) {
      const Vec Dc = get("mc.Dnnc", v), D1 = get("mc.D1nn", 2 * v);
      Vec Dn = get("mc.Dnno", v), D = get(density, v);
      for (int64_t k = 0; k < v; ++k) {
        Dn[k] += 2.0 * D1[k];
        Dn[k] += 2.0 * D1[v + k];
        D[k] += Dn[k];
      }
      Vec Dc1(static_cast<size_t>(v));
      for (int64_t k = 0; k < v; ++k) {
        Dc1[k] = 2.0 * D1[k];
        Dn[k] = 2.0 * D[k];
      }
      if (target == second)
        for (int64_t k = 0; k < v; ++k) {
          D[k] += 2.0 * Dc[k];
          Dn[k] += 2.0 * Dc[k];
        }
      put("mc.Dnnc", Dc1, v);
      put("mc.Dnno", Dn);
      put(density, D);
    }
    casscf_half_transform_pair_density("mc.Pnnoo", "mc.Poooo", orbitals, orbitals, 1.0, 0.0, n, Nc, No);
    casscf_half_transform_pair_density("mc.Pnnoo", "mc.P1oooo", orbitals, orbitals, 1.0, 1.0, n, Nc, No);
    casscf_half_transform_pair_density("mc.Pnnoo", "mc.P0oooo", orbitals, "mc.C1", 4.0, 1.0, n, Nc, No);
  } else {
    casscf_energy_weighted_density(weighted, "mc.G0no", orbitals, nullptr, nullptr, n, m);
    casscf_active_to_ao(density, "mc.D0oo", orbitals, n, Nc, No);
    casscf_half_transform_pair_density("mc.Pnnoo", "mc.P0oooo", orbitals, orbitals, 1.0, 0.0, n, Nc, No);
    if (master) {
      const Vec Dc = get("mc.Dnnc", v);
      Vec D = get(density, v), Dn(static_cast<size_t>(2 * v), 0.0);
      for (int64_t k = 0; k < v; ++k) Dn[k] = 2.0 * D[k] + 2.0 * Dc[k];
      for (int64_t k = 0; k < v; ++k) D[k] += 2.0 * Dc[k];
      put("mc.Dnnc", Vec(static_cast<size_t>(v), 0.0), v);
      put("mc.Dnno", Dn);
      put(density, D);
    }
  }
  if (pair_density != 0) ten_ao_active_pair_density("mc.Dnnc", "mc.Dnno", "mc.Pnnoo", orbitals, list, n, Nc, No);
  casscf_remove_records();
  tim_section("CAS-SCF Calculation", '+');
  for (const char* t : {"Integral Transformation", "Configuration Interaction", "CAS-SCF Calculation"})
    tim_section(t, 'r');
  std::fflush(stdout);
}

}  // namespace kelvane
