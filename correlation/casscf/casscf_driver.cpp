// The CAS-SCF driver: macro-iterations of a CI step, the orbital gradient
// and a Newton step for the orbital rotation solved in a subspace; then the
// state-specific relaxation of a state average or a state pair, and the
// densities that the gradient reads.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "correlation/casscf/active_integrals.h"
#include "correlation/casscf/active_symmetry.h"
#include "correlation/casscf/casscf.h"
#include "correlation/casscf/casscf_support.h"
#include "correlation/ci/cas_kernels.h"
#include "correlation/ci/layout.h"
#include "correlation/solvers.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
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

double casscf_trust_radius(double radius, double actual, double predicted, double length) {
  // Changes near rounding size say nothing about the model.
  if (!(predicted < -1e-10)) return radius;
  const double ratio = actual / predicted;
  if (ratio < 0.25) return std::max(radius * 0.25, kCasscfStepLimit / 16.0);
  if (ratio > 0.75 && length >= 0.99 * radius) return std::min(radius * 2.0, kCasscfLargestStep);
  return radius;
}

double casscf_step_stretch(double stretch, double actual, double predicted, bool interior) {
  if (!(predicted < -1e-10) || !interior) return 1.0;
  // The step was a times the Newton step x of the model (curvature c along
  // x), predicted to change the energy by a times the model's change, as if
  // the curvature were c / a. With the energy's curvature b along x,
  // actual / predicted = 2 - a b / c; the next Newton step goes c / b times
  // as far.
  const double ratio = actual / predicted;
  if (ratio >= 2.0 - stretch / kCasscfLargestStretch) return kCasscfLargestStretch;
  return std::min(kCasscfLargestStretch, std::max(1.0, stretch / (2.0 - ratio)));
}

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
  // The orbitals keep the molecule's symmetry: the rotations that would
  // break it have a zero gradient there but may curve down, and a step
  // along them would grow from rounding alone.
  CasscfOrbitalSymmetry symmetry = casscf_orbital_symmetry(orbitals, n, Nc, No, tr, NX, 1);
  int32_t pure = symmetry.irrep.empty() ? 0 : 1;
  broadcast_flag(&pure);
  if (pure != 0) scf_orthonormalize_orbitals(overlap, orbitals, n);
  int32_t* irrep = symmetry.irrep.empty() ? nullptr : symmetry.irrep.data();
  // The canonicalisation reorders the orbitals within their classes: the
  // parameters that join orbitals of one irrep follow.
  auto follow_irreps = [&]() {
    if (master && irrep != nullptr) symmetry.keep = casscf_same_irrep_parameters(irrep, n, Nc, No, tr);
  };
  auto keep_symmetry = [&](const char* record, int32_t row) {
    if (irrep != nullptr) casscf_keep_rotation_symmetry(symmetry, record, row, NX);
  };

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
  double tau = 0.1 * threshold, step_limit = kCasscfStepLimit, G = 0.0;
  // The step limit: the default arithmetic widens it while the steps that
  // reach it lower the energy as the model says, and narrows it when they
  // do not, and stretches Newton steps along which the energy falls by more
  // than the model says; the reference arithmetic keeps its steps of 0.125.
  const bool default_steps = !rt_reference_kernels();
  double radius = kCasscfStepLimit;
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
  // "mc.Gvo"; returns the number of trial vectors. With `symmetric` the
  // Hessian products keep the orbitals' symmetry. `model` receives the
  // quadratic model's change along the step, `length` the step's length.
  double model = 0.0, length = 0.0;
  auto solve = [&](const double* limit_radius, bool symmetric) {
    int32_t nsub = 0, nnew = 0;
    double xnorm = 0.0, rnorm = 0.0;
    model = 0.0;
    corr_subspace_linear_step("mc.Xvo", "mc.Gvo", "mc.XK", "mc.YK", "mc.Avo", "mc.XY", "mc.XG", &xnorm, &rnorm, &tau,
                              limit_radius, &nsub, &nnew, 1, NX);
    while (nnew > 0 && nsub < NXS) {
      casscf_first_order_orbitals("mc.XK", "mc.C1", orbitals, nsub, n, Nc, No, tr);
      response("mc.G1no", -1, -1);
      casscf_hessian_product("mc.YK", "mc.XK", "mc.G0no", "mc.G1no", orbitals, nsub, n, Nc, No, tr);
      if (symmetric) keep_symmetry("mc.YK", nsub);
      corr_subspace_linear_step("mc.Xvo", "mc.Gvo", "mc.XK", "mc.YK", "mc.Avo", "mc.XY", "mc.XG", &xnorm, &rnorm,
                                &tau, limit_radius, &nsub, &nnew, 1, NX, &model);
      if (master) {
        std::printf(" subspace %2d: x = %10.8lf g = %10.8lf\n", nsub, xnorm, rnorm);
        std::fflush(stdout);
      }
      length = xnorm;
    }
    return nsub;
  };

  int32_t converged = 0;
  double previous = 0.0, stretch = 1.0, applied = 1.0;
  const bool ground = averaging == 0 && target == 0;
  // The trial of a ground state without the orbitals' symmetry, and what it
  // goes back to (the master's).
  enum Trial { kNotTried, kTrying, kDone };
  Trial trial = kNotTried;
  struct {
    Vec orbitals, old_active, vectors;
    CasscfOrbitalSymmetry symmetry;
    double energy = 0.0;
  } saved;
  for (int32_t i = 0; i < limit; ++i) {
    casscf_ci_step(hamiltonian, list, orbitals, "mc.G0no", "mc.Hoo", "mc.Roooo", "mc.D0oo", "mc.P0oooo", "mc.TCI",
                   "mc.ECI", "mc.Fnnc", "mc.F0nno", "mc.Dnnc", "mc.Rnnoo", "mc.Rnono", "mc.Rnooo", weights, nuclear,
                   ci_threshold_at(i), n, Nc, No, Na, Nb, level, S, -1, -1, program, explicit_ci, i,
                   last != 0 && averaging == 0 ? 1 : 0);
    casscf_canonicalize_orbitals("mc.F0nno", orbitals, orbital_energies, "mc.D0oo", n, Nc, No, Na, Nb, tr, 0, irrep);
    follow_irreps();
    casscf_orbital_gradient("mc.Gvo", "mc.G0no", orbitals, &G, n, Nc, No, tr);
    if (irrep != nullptr && master) G = casscf_keep_rotation_symmetry(symmetry, "mc.Gvo", 0, NX);
    casscf_diagonal_preconditioner("mc.Avo", orbital_energies, n, Nc, No, tr);
    const double t = tim_section("CAS-SCF Calculation", 't');
    if (master) {
      std::printf(" Iteration %2d:   time = %8.1lf\n", i, t);
      rec_read("mc.ECI", 0, energies, 8 * int64_t{S});
      std::printf(" E = ");
      for (int32_t k = 0; k < S; ++k) std::printf(" %14.8lf", energies[k]);
      std::printf("  G = %12.10lf\n", G);
      std::fflush(stdout);
      // The energy the orbitals minimise against the model's prediction
      // for the last step (the gradient and the Hessian products are a
      // quarter of the energy's derivatives).
      double objective = 0.0;
      for (int32_t k = 0; k < S; ++k) objective += weights[k] * energies[k];
      // The trial without the symmetry takes these steps in both
      // arithmetics.
      const bool adaptive = default_steps || trial == kTrying;
      if (i > 0 && adaptive) {
        radius = casscf_trust_radius(radius, objective - previous, 4.0 * model, length);
        stretch = casscf_step_stretch(applied, objective - previous, 4.0 * model, length < 0.99 * radius);
      }
      previous = objective;
      tau = std::max(0.1 * threshold, std::min(0.001, G * G));
    }
    msg_transfer(&radius, 1, 2, 0, 'b');
    msg_transfer(&tau, 1, 2, 0, 'b');
    step_limit = radius;
    if (last != 0) break;
    // The iterative CI restarts from the last vectors: they follow the
    // active orbitals through the orbital step and the re-canonicalisation.
    const bool follow = explicit_ci == 0 && program == 0;
    const Vec old_active = follow && master ? casscf::rows(orbitals, n, Nc, No) : Vec();
    const int32_t msub = solve(&step_limit, true);
    keep_symmetry("mc.Xvo", 0);
    applied = 1.0;
    if (master && (default_steps || trial == kTrying) && stretch > 1.0) {
      // The Newton step of the orbital Hessian without the CI's relaxation
      // along the direction where the energy fell by more than the model
      // said: lengthened as far as the last step showed the curvature to be
      // smaller (within the step limit), the model with it.
      Vec x = get("mc.Xvo", NX);
      const double norm = std::sqrt(vec_dot(x.data(), x.data(), NX));
      const double a = norm > 0.0 ? std::min(stretch, step_limit / norm) : 1.0;
      if (a > 1.0) {
        model *= a;
        length = a * norm;
        applied = a;
        vec_scale(x.data(), a, NX);
        put("mc.Xvo", x);
      }
    }
    if (msub >= 1) casscf_rotate_orbitals("mc.Xvo", orbitals, n, Nc, No, tr);
    // A ground state of a complete active space that has come near
    // convergence with the orbitals' symmetry kept is tried without it (a
    // truncated CI lowers its energy by breaking the symmetry as an RHF does
    // below a UHF, and keeps it): the orbitals are turned a little
    // along the rotations that break the symmetry (a fixed direction, scaled
    // by the gaps), and the optimisation goes on. Near a minimum it comes
    // back. Near a saddle point, where the energy curves down along such a
    // rotation (the symmetric optimisation cannot leave it: the symmetry
    // keeps the gradient along the rotation zero, and only rounding would
    // grow there), it goes down to a lower solution, which is kept when its
    // orbitals have the molecule's symmetry again (other active orbitals by
    // symmetry); one that breaks the symmetry gives way to the symmetric
    // solution, as an RHF stays an RHF below a lower UHF.
    int32_t tried = 0;
    if (master && ground && tr == 0 && trial == kNotTried && irrep != nullptr &&
        (kCasscfSymmetryTrialGradient >= G || msub == 0)) {
      const Vec x = casscf_symmetry_breaking_rotation(symmetry, get("mc.Avo", NX), kCasscfSymmetryTrial);
      if (!x.empty()) {
        saved.orbitals = casscf::rows(orbitals, n, 0, n);
        saved.old_active = old_active;
        saved.vectors = follow ? get("mc.TCI", int64_t{S} * dci_cas_size(Na, Nb, No)) : Vec();
        saved.symmetry = symmetry;
        saved.energy = previous;
        put("mc.Xvo", x);
        tried = 1;
        std::printf(" Near convergence with the symmetry of the orbitals: they are turned by %.3f along the"
                    " rotations that break it, and the optimisation goes on without it\n", kCasscfSymmetryTrial);
      }
    }
    broadcast_flag(&tried);
    if (tried != 0) {
      casscf_rotate_orbitals("mc.Xvo", orbitals, n, Nc, No, tr);
      symmetry = CasscfOrbitalSymmetry{};
      irrep = nullptr;
      model = 0.0;
      trial = kTrying;
    }
    const bool settled = tried == 0 && (threshold >= G || msub == 0);
    // The end of a trial: back at the symmetric solution (the same core and
    // active spaces), or at another one of the molecule's symmetry (other
    // active orbitals by symmetry), it stands and takes the symmetry of its
    // orbitals again (pure, and canonical within the irreps below). At
    // orbitals that break the symmetry, the run goes back to the symmetric
    // ones.
    int32_t restore = 0, adopt = 0;
    if (master && settled && trial == kTrying) {
      trial = kDone;
      if (!casscf_occupied_orbitals_symmetric(orbitals, n, Nc, No, tr, kCasscfSymmetricOrbitals)) {
        std::printf(" Without the symmetry the optimisation ends at orbitals that break it (E = %.10f): the"
                    " symmetric solution is kept\n", previous);
        restore = 1;
      } else {
        if (casscf_same_occupied_spaces(overlap, saved.orbitals.data(), orbitals, n, Nc, No))
          std::printf(" Without the symmetry the optimisation comes back to the symmetric solution\n");
        else
          std::printf(" Without the symmetry the optimisation ends at other orbitals of the molecule's symmetry"
                      " (E = %.10f): they are kept\n", previous);
        symmetry = casscf_orbital_symmetry(orbitals, n, Nc, No, tr, NX, 0, kCasscfSymmetricOrbitals);
        adopt = symmetry.irrep.empty() ? 0 : 1;
      }
    }
    broadcast_flag(&restore);
    broadcast_flag(&adopt);
    if (adopt != 0) scf_orthonormalize_orbitals(overlap, orbitals, n);
    if (adopt != 0) irrep = master && !symmetry.irrep.empty() ? symmetry.irrep.data() : nullptr;
    casscf_canonicalize_orbitals("mc.F0nno", orbitals, orbital_energies, "mc.D0oo", n, Nc, No, Na, Nb, tr, -1,
                                 irrep);
    follow_irreps();
    if (follow) casscf_follow_ci_vectors(overlap, orbitals, old_active.data(), "mc.TCI", S, n, Nc, No, Na, Nb);
    if (restore != 0) {
      // Back to the symmetric orbitals, and their CI vectors for the
      // iterative CI's restart; the symmetric optimisation goes on.
      if (master) {
        put(orbitals, saved.orbitals);
        if (follow) put("mc.TCI", saved.vectors);
        symmetry = saved.symmetry;
      }
      irrep = master && !symmetry.irrep.empty() ? symmetry.irrep.data() : nullptr;
      if (follow) casscf_follow_ci_vectors(overlap, orbitals, saved.old_active.data(), "mc.TCI", S, n, Nc, No, Na, Nb);
      model = 0.0;
      stretch = 1.0;
      if (!default_steps) radius = kCasscfStepLimit;
    }
    if (master) {
      if (settled && restore == 0) {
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
    solve(nullptr, false);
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
