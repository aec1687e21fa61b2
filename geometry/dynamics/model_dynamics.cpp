// Model-potential dynamics and quench of task DYNAMIC1P.
#include "geometry/dynamics/model_dynamics.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "mm/mm0.h"
#include "qmmodel/evaluator.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

double dot(const double* a, const double* b, int64_t n) {
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i) s += a[i] * b[i];
  return s;
}

// x -= sum over the m rows r of R of (r . x) r.
void remove_rigid_motions(double* x, const double* R, int32_t m, int64_t n3) {
  // The rows must be orthonormal. Each coefficient is taken from the x already reduced by the rows
  // before it, which then equals the plain projection, so the order of the rows does not matter.
  for (int32_t j = 0; j < m; ++j) {
    const double* r = R + j * n3;
    const double c = dot(r, x, n3);
    for (int64_t k = 0; k < n3; ++k) x[k] -= c * r[k];
  }
}

}  // namespace

// A caller-supplied evaluator takes precedence over the built-in models; model 1 runs the QM
// evaluation and any other value falls through to mm0. The Hessian pointer may be null, as the
// dynamics and the step trials below pass it.
void mm_evaluate_model_potential(double* energy, double* gradient, double* hessian, const double* x,
                                 const ModelPotential& p, int32_t n) {
  if (p.evaluator) {
    p.evaluator(energy, gradient, hessian, x, p.context, n);
    return;
  }
  if (p.model == 1) {
    int32_t not_converged = 0;
    QmEvalOutputs out;
    out.gradient = gradient;
    out.hessian = hessian;
    out.orbitals = p.qm_orbitals;
    out.not_converged = &not_converged;
    QmEvalRequest in;
    in.xyz = x;
    in.z = p.atomic_numbers;
    // The same array is start and output, so although p is const each evaluation leaves its
    // orbitals for the next one, whichever structure that belongs to.
    in.start = p.qm_orbitals;  // all zero before the first evaluation: no start
    in.controls = p.qm_controls;
    in.n = n;
    in.charge = p.charge;
    in.multiplicity = p.multiplicity;
    in.closed = p.closed;
    *energy = qm_evaluate_dense(out, in, p.qm);
    if (not_converged != 0)
      std::printf(" warning: the QM model did not converge at this structure; its last iterate is used\n");
    return;
  }
  double dipole[3];
  mm0_evaluate(energy, dipole, gradient, nullptr, nullptr, hessian, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, x, p.atomic_numbers, p.type_names, p.bond_partners, p.bond_values, p.mm0, p.charge,
               p.bond_slots, n, 0, 0);
}

// Adds to energy and gradient, so it must follow the model evaluation that sets them. The sphere
// is centred at the origin, and a radius not above 0 means no wall. With radius 10 an atom at
// distance 10.5 adds 0.125 to the energy and an outward gradient of length 0.5.
void mm_add_spherical_wall(double* energy, double* gradient, const double* x, double radius, int32_t n) {
  if (!(radius > 0.0)) return;
  for (int32_t a = 0; a < n; ++a) {
    const double* xa = x + 3 * static_cast<int64_t>(a);
    const double R = std::sqrt(xa[0] * xa[0] + xa[1] * xa[1] + xa[2] * xa[2]);
    if (R < radius) continue;
    const double d = R - radius;
    *energy += 0.5 * d * d;
    if (d > 0.0)
      for (int c = 0; c < 3; ++c) gradient[3 * a + c] += d / R * xa[c];
  }
}

// Minimises x in place by trust-region steps on the exact Hessian, without the spherical wall.
// Returns 1 when the largest component of a step falls to the tolerance, 0 when the limit runs out
// first.
int32_t mm_quench_structure(double* x, double* energy, const ModelPotential& p, int32_t n, double trust,
                            double tolerance, int32_t limit, int32_t print) {
  const int64_t n3 = 3 * static_cast<int64_t>(n), packed = n3 * (n3 + 1) / 2;
  std::vector<double> H(packed), V(n3 * n3), e(n3), g(n3), step(n3), ge(n3), saved(n3), R(6 * n3), Y(6 * n3),
      eigen_step(n3), gt(n3);
  bool converged = false, previous = false;
  for (int32_t it = 0; it < limit; ++it) {
    double E;
    mm_evaluate_model_potential(&E, g.data(), H.data(), x, p, n);
    *energy = E;
    const int32_t m = opt_rigid_motion_vectors(R.data(), x, static_cast<int32_t>(n3));
    double h = 0.0;
    // No eigenvalue of H can exceed n3 times its largest element h in magnitude, which is what the
    // shift below relies on.
    for (int64_t k = 0; k < packed; ++k) h = std::max(h, std::fabs(H[k]));
    // y_j = H r_j - (1/2) sum_k r_k (r_k . H r_j) - n h r_j; H -= sum_j (r_j y_j^T + y_j r_j^T).
    auto Hij = [&](int64_t i, int64_t j) { return i >= j ? H[i * (i + 1) / 2 + j] : H[j * (j + 1) / 2 + i]; };
    // The update projects the rigid motions out of H and gives them the eigenvalue 2 n3 h, above
    // all internal ones. With n3 = 9 and h = 0.5 they land at 9 while the others stay within 4.5,
    // so the internal modes are the lowest n3 - m.
    for (int32_t j = 0; j < m; ++j) {
      const double* r = R.data() + j * n3;
      double* y = Y.data() + j * n3;
      for (int64_t i = 0; i < n3; ++i) {
        double s = 0.0;
        for (int64_t k = 0; k < n3; ++k) s += Hij(i, k) * r[k];
        y[i] = s;
      }
    }
    // These products r_k . H r_j need the plain H r_j, so they are all formed before the next loop
    // alters Y.
    std::vector<double> c(36);
    for (int32_t j = 0; j < m; ++j)
      for (int32_t k = 0; k < m; ++k) c[6 * k + j] = dot(R.data() + k * n3, Y.data() + j * n3, n3);
    for (int32_t j = 0; j < m; ++j) {
      double* y = Y.data() + j * n3;
      const double* r = R.data() + j * n3;
      for (int64_t i = 0; i < n3; ++i) {
        double s = 0.0;
        for (int32_t k = 0; k < m; ++k) s += R[k * n3 + i] * c[6 * k + j];
        y[i] -= 0.5 * s + static_cast<double>(n3) * h * r[i];
      }
    }
    for (int32_t j = 0; j < m; ++j) {
      const double* r = R.data() + j * n3;
      const double* y = Y.data() + j * n3;
      for (int64_t i = 0; i < n3; ++i)
        for (int64_t k = 0; k <= i; ++k) H[i * (i + 1) / 2 + k] -= r[i] * y[k] + y[i] * r[k];
    }
    la_eigen_symmetric(H.data(), V.data(), e.data(), static_cast<int32_t>(n3));
    for (int64_t k = 0; k < n3; ++k) ge[k] = dot(V.data() + k * n3, g.data(), n3);
    const int32_t internal = static_cast<int32_t>(n3) - m;
    double shift = 0.0;
    for (int64_t k = 0; k < n3; ++k) step[k] = 0.0;
    // Without internal modes, as for a single atom, the step stays zero and the quench counts as
    // converged.
    if (internal > 0)
      la_trust_region_step_blocks(step.data(), eigen_step.data(), ge.data(), e.data(), V.data(), &shift, trust,
                                  static_cast<int32_t>(n3), internal, 1);
    double gmax = 0.0, dmax = 0.0;
    for (int64_t k = 0; k < n3; ++k) gmax = std::max(gmax, std::fabs(g[k])), dmax = std::max(dmax, std::fabs(step[k]));
    if (print > 0) {
      std::printf(" it=%2d: E=%15.8lf g=%10.8lf d=%10.8lf\n", it, E, gmax, dmax);
      std::fflush(stdout);
    }
    // The step that met the tolerance has been taken by now; this extra pass only supplies the
    // energy at the final x and leaves before moving it again.
    if (previous) return 1;
    converged = dmax <= tolerance;
    for (int64_t k = 0; k < n3; ++k) saved[k] = x[k], x[k] += step[k];
    if (!converged) {
      double fraction = 1.0;
      // Tries the step at fractions 1, 1/2, 1/4 and 1/8 until the energy drops; the last is kept
      // even if it does not, so the loop goes on from a new point. An energy that is not a number
      // also fails the comparison and shortens the step.
      for (int32_t trial = 0; trial < 4; ++trial) {
        double Et;
        mm_evaluate_model_potential(&Et, gt.data(), nullptr, x, p, n);
        *energy = Et;
        if (Et < E || trial == 3) break;
        if (print > 0) std::printf("       dE=%15.8lf\n", Et - E);
        fraction *= 0.5;
        for (int64_t k = 0; k < n3; ++k) x[k] = saved[k] + fraction * step[k];
      }
    }
    previous = converged;
  }
  return converged ? 1 : 0;
}

// Velocity Verlet with unit masses, the kinetic energy rescaled at each step. On entry v is taken
// as a half-step velocity, since the loop begins by completing the kick. A umin of 0 means none is
// known yet; otherwise the minimum carries on from the caller's value.
void mm_run_model_dynamics(double* slots, double* energies, double* x, double* v, double* umin, int32_t* count,
                           const ModelPotential& p, int32_t n, double radius, double e0, double e1, double dt,
                           double tolerance, int32_t steps, int32_t interval, int32_t limit, int32_t print) {
  const int64_t n3 = 3 * static_cast<int64_t>(n);
  std::vector<double> g(n3), R(6 * n3);
  int32_t kept = 0;
  for (int32_t i = 0; i < steps; ++i) {
    double U;
    mm_evaluate_model_potential(&U, g.data(), nullptr, x, p, n);
    mm_add_spherical_wall(&U, g.data(), x, radius, n);
    *umin = *umin == 0.0 ? U : std::min(*umin, U);
    const int32_t m = opt_rigid_motion_vectors(R.data(), x, static_cast<int32_t>(n3));
    // The wall is fixed in space and can push the molecule as a whole, so its gradient is
    // projected too, and v again after the kick because the rigid motions change with x.
    remove_rigid_motions(g.data(), R.data(), m, n3);
    for (int64_t k = 0; k < n3; ++k) v[k] -= 0.5 * dt * g[k];
    remove_rigid_motions(v, R.data(), m, n3);
    const double T = 0.5 * dot(v, v, n3);
    double s = 1.0;
    if (T > 0.0) {
      // The target total energy above umin runs linearly from e0 to e1. With e0 = 0.1, e1 = 0.2,
      // 11 steps and i = 5 it is 0.15; for umin = -1 and U = -0.95 the kinetic energy should be
      // 0.1, so T = 0.4 gives s = 0.25 and halves v.
      const double target = steps > 1 ? e0 + i * (e1 - e0) / (steps - 1) : e0;
      s = (*umin + target - U) / T;
      // When U already lies at or above the target total no kinetic energy could meet it, and the
      // velocities stay as they are.
      if (!(s > 0.0)) s = 1.0;
      const double f = std::sqrt(s);
      for (int64_t k = 0; k < n3; ++k) v[k] *= f;
    }
    // A step whose energies are no finite numbers has left the surface (each
    // node runs its own trajectory, so the node that meets it says so).
    if (!std::isfinite(U) || !std::isfinite(s * T)) {
      std::printf("\n DYNAMIC1P: at step %d the %s energy is not a finite number: the time step dt=%g is too long "
                  "for this surface\n",
                  i, std::isfinite(U) ? "kinetic" : "potential", dt);
      run_fatal_stop();
    }
    if (print > 0) std::printf(" E=%13.10lf U=%13.10lf T=%13.10lf s=%10.8lf\n", U + s * T, U, s * T, s);
    if (interval > 0 && i % interval == 0) {
      // The quench works on a copy, so the trajectory goes on from x. A failed quench leaves kept
      // unchanged and its slot is overwritten by the next one. The caller provides room for every
      // attempt: 100 steps at interval 30 quench at 0, 30, 60 and 90.
      double* slot = slots + kept * n3;
      for (int64_t k = 0; k < n3; ++k) slot[k] = x[k];
      if (print > 1) out_print_atomic_coordinates(p.atomic_numbers, slot, n, 0);
      if (mm_quench_structure(slot, &energies[kept], p, n, 0.25, tolerance, limit, print)) {
        if (print > 0) out_print_atomic_coordinates(p.atomic_numbers, slot, n, 0);
        ++kept;
      }
    }
    bool finite = true;
    for (int64_t k = 0; k < n3; ++k) {
      // The position needs the full-step v, so it moves before the second half kick; the other
      // half comes from the new gradient in the next pass.
      x[k] += dt * v[k] - 0.5 * dt * dt * g[k];
      v[k] -= 0.5 * dt * g[k];
      finite = finite && std::isfinite(x[k]);
    }
    if (!finite) {
      std::printf("\n DYNAMIC1P: at step %d the step moves the atoms to no finite position: the time step dt=%g is "
                  "too long for this surface\n",
                  i, dt);
      run_fatal_stop();
    }
  }
  *count = kept;
}

}  // namespace kelvane
