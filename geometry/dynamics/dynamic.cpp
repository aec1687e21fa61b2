// Tasks DYNAMIC and DYNAMICN2: velocity-Verlet molecular dynamics with unit
// masses on the energy engine, the velocities rescaled at every step so that
// the total energy is the lowest potential energy met so far plus the
// kinetic energy of a two-ramp temperature programme. DYNAMIC1P, the
// parallel low-energy search on the model potentials, stops naming what it
// needs.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/constraints.h"
#include "geometry/dynamics/dyn_support.h"
#include "geometry/dynamics/dynamics.h"
#include "geometry/transforms.h"
#include "linalg/print.h"
#include "molecule/molecule.h"
#include "molecule/output.h"

namespace kelvane {

using namespace dyn;

namespace {

// Target per degree of freedom at time tau of the two ramps (e0 -> e1 over
// t1, e1 -> e2 over t2); the durations are checked positive before.
double ramp_target(const double* e, const double* t, double tau) {
  if (tau < t[0]) return e[0] + (e[1] - e[0]) * tau / t[0];
  return e[1] + (e[2] - e[1]) * (tau - t[0]) / t[1];
}

void check_ramps(const char* task, const double* t, double dt) {
  if (!(t[0] > 0.0) || !(t[1] > 0.0))
    stop("\n %s: the ramp durations t=%g,%g must both be positive\n", task, t[0], t[1]);
  if (!(dt > 0.0)) stop("\n %s: the time step dt=%g must be positive\n", task, dt);
  const double steps = (t[0] + t[1] + dt) / dt;
  if (!(steps < 2.0e9)) stop("\n %s: t=%g,%g with dt=%g asks for too many steps\n", task, t[0], t[1], dt);
}

}  // namespace

void dyn_run_dynamic(DynEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  int32_t N = 0, n3 = 0, K = 0, Nt = 0, print = 0;
  InternalCoordinate* list = nullptr;
  double* targets = nullptr;
  double t[2] = {10.0, 100.0}, e[3] = {0.0001, 0.001, 0.001}, dt = 0.5, box[5] = {0, 0, 0, 0, 0};
  if (master) {
    mol = mol_read(0, "Molecule");
    N = mol->natom, n3 = 3 * N;
    K = icoord_read_coordinate_group(nullptr, &list, &targets, nullptr, nullptr, mol->xyz, N, "geometry", "", "fix",
                                     "value", "", "");
    if (inp_read_group(stdin, "dynamic",
                       {{"t", 2, 2, t}, {"e", 2, 3, e}, {"dt", 2, 1, &dt}, {"box", 2, 5, box}, {"print", 1, 1, &print}}) != 0)
      run_fatal_stop();
    check_ramps("DYNAMIC", t, dt);
    Nt = static_cast<int32_t>((t[0] + t[1] + dt) / dt);
    std::printf("\n\n dynamic: N=%d K=%d N-K=%d\n t=%10.6lf,%10.6lf e=%10.8lf,%10.8lf,%10.8lf\n Nt=%d\n\n", n3, K,
                n3 - K, t[0], t[1], e[0], e[1], e[2], Nt);
    if (box[4] > 0.0)
      std::printf(" box=%9.6lf,%9.6lf,%9.6lf r=%10.6lf a=%8.6lf\n", box[0], box[1], box[2], box[3], box[4]);
    std::fflush(stdout);
    if (K > 0) icoord_enforce_constraints(mol->xyz, nullptr, targets, list, n3, K, 0, 5, 1e-8);
  }
  broadcast_i32(&Nt);

  const int32_t ndof = std::max(3 * N - 6 - K, 1);
  Vec v(n3, 0.0), G(n3), R(6 * static_cast<size_t>(n3));
  double U0 = 0.0, time = 0.0;
  for (int32_t i = 0; i < Nt; ++i) {
    if (master) {
      mol_write("Molecule", mol);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
    }
    evaluate(1);
    if (!master) continue;
    double E = read_energy();
    read_gradient(G.data(), n3);
    if (box[4] > 0.0) {
      double dUdR = 0.0;
      dyn_box_wall(&E, G.data(), &dUdR, mol->xyz, box, N);
      if (dUdR != 0.0) std::printf("Ur=%11.8lf\n", dUdR);
    }
    if (i == 0) {
      U0 = E;
    } else if (E < U0) {
      std::printf("U0=%15.8lf\n", E);
      U0 = E;
    }
    const int32_t m = opt_rigid_motion_vectors(R.data(), mol->xyz, n3);
    const int32_t first = box[4] > 0.0 ? 3 : 0;
    project_out(G.data(), R.data(), first, m, n3);
    if (K > 0) icoord_project_constraints(G.data(), mol->xyz, list, n3, K, 1e-8);
    for (int32_t c = 0; c < n3; ++c) v[c] -= 0.5 * dt * G[c];
    project_out(v.data(), R.data(), first, m, n3);
    if (K > 0) icoord_project_constraints(v.data(), mol->xyz, list, n3, K, 1e-8);
    const double T = ramp_target(e, t, time);
    const double ekin = 0.5 * dot(v.data(), v.data(), n3);
    double lambda2 = 1.0;
    if (ekin > 0.0) {
      lambda2 = (ndof * T + U0 - E) / ekin;
      if (!(lambda2 > 0.0)) lambda2 = 1.0;
    }
    const double scale = std::sqrt(lambda2);
    for (double& c : v) c *= scale;
    std::printf(" t=%8.4lf U=%10.6lf T=%10.6lf E=%10.6lf s=%8.6lf\n", time, E - U0, lambda2 * ekin,
                E - U0 + lambda2 * ekin, lambda2);
    std::fflush(stdout);
    for (int32_t c = 0; c < n3; ++c) {
      mol->xyz[c] += dt * v[c] - 0.5 * dt * dt * G[c];
      v[c] -= 0.5 * dt * G[c];
    }
    time += dt;
    if (K > 0) icoord_enforce_constraints(mol->xyz, nullptr, targets, list, n3, K, 0, 5, 1e-8);
  }
  if (master) {
    if (targets != nullptr) mem_release(list);
    mem_release(mol);
  }
}

void dyn_run_dynamic_n2(DynEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  int32_t N = 0, n3 = 0, Nt = 0;
  double t[2] = {100.0, 100.0}, e[3] = {0.001, 0.003, 0.0}, dt = 0.1;
  if (master) {
    mol = mol_read(0, "Molecule");
    N = mol->natom, n3 = 3 * N;
    if (inp_read_group(stdin, "dynamic", {{"t", 2, 2, t}, {"e", 2, 3, e}, {"dt", 2, 1, &dt}}) != 0) run_fatal_stop();
    if (N < 3)
      stop("\n DYNAMICN2: %d atom%s leave no internal degree of freedom to heat (3N - 6 = %d); at least three "
           "atoms are needed\n",
           N, N == 1 ? "" : "s", 3 * N - 6);
    check_ramps("DYNAMICN2", t, dt);
    Nt = static_cast<int32_t>((t[0] + t[1] + dt) / dt);
    std::printf("\n\n dynamic: t=%10.6lf,%10.6lf e=%8.10lf,%8.10lf,%8.10lf\n Nt=%d\n\n", t[0], t[1], e[0], e[1], e[2],
                Nt);
    std::fflush(stdout);
  }
  broadcast_i32(&Nt);

  const int32_t ndof = 3 * N - 6;
  Vec X, V(n3, 0.0), G(n3), Gp(n3, 0.0), R(6 * static_cast<size_t>(n3)), c(6);
  if (master) X.assign(mol->xyz, mol->xyz + n3);
  double Emin = 0.0, tau = 0.0;
  for (int32_t i = 0; i < Nt; ++i) {
    if (master) {
      for (int32_t k = 0; k < n3; ++k) mol->xyz[k] = X[k];
      mol_write("Molecule", mol);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
    }
    evaluate(1);
    if (!master) continue;
    const double E = read_energy();
    read_gradient(G.data(), n3);
    const int32_t m = opt_rigid_motion_vectors(R.data(), X.data(), n3);
    project_out(G.data(), R.data(), 0, m, n3);
    const double K = ramp_target(e, t, tau) * ndof;
    double s = 1.0, T = 0.0;
    if (i == 0) {
      Emin = E;
      // A gradient at the level of rounding (a stationary point) gives no
      // direction to start along.
      const double gg = 0.5 * dot(G.data(), G.data(), n3);
      if (!(gg > 0.5e-20) && K > 0.0)
        stop("\n DYNAMICN2: the starting structure has no gradient left after the rigid motions are removed, so "
             "the start velocity (along -G) is undefined; start away from the stationary point\n");
      const double f = K > 0.0 ? std::sqrt(K / gg) : 0.0;
      for (int32_t k = 0; k < n3; ++k) V[k] = -G[k] * f;
    } else {
      Emin = std::fmin(Emin, E);
      for (int32_t k = 0; k < n3; ++k) V[k] -= 0.5 * dt * (G[k] - Gp[k]);
    }
    for (int32_t r = 0; r < m; ++r) c[r] = dot(R.data() + static_cast<int64_t>(r) * n3, V.data(), n3);
    if (dot(c.data(), c.data(), m) > 1e-10) {
      std::printf("cz=");
      vec_print_matrix(c.data(), 1, m, 0);
    }
    project_out(V.data(), R.data(), 0, m, n3);
    T = 0.5 * dot(V.data(), V.data(), n3);
    if (i > 0 && T > 0.0) {
      s = (K + Emin - E) / T;
      if (!(s > 0.0)) s = 1.0;
    }
    const double f = std::sqrt(s);
    for (double& x : V) x *= f;
    std::printf(" t=%8.4lf U=%10.6lf T=%10.6lf E=%10.6lf s=%8.6lf\n", tau, E - Emin, s * T, E - Emin + s * T, s);
    std::fflush(stdout);
    for (int32_t k = 0; k < n3; ++k) {
      X[k] += dt * V[k] - 0.5 * dt * dt * G[k];
      V[k] -= dt * G[k];
      Gp[k] = G[k];
    }
    tau += dt;
  }
  if (master) mem_release(mol);
}

void dyn_run_dynamic_1p() {
  char theory[64] = {};
  if (run_state.master) {
    rec_read("theory", 0, theory, sizeof theory);
    theory[sizeof theory - 1] = '\0';
  }
  msg_transfer(theory, sizeof theory, 0, 0, 'b');
  if (std::strcmp(theory, "QM") != 0 && std::strcmp(theory, "MM0") != 0)
    stop("\n task DYNAMIC1P runs on the model theories QM or MM0 only, not on theory %s\n", theory);
  stop("\n task DYNAMIC1P: the model-potential dynamics of the molecular-mechanics models (with the %s model's "
       "evaluator) is not available in this build\n",
       std::strcmp(theory, "QM") == 0 ? "QM" : "MM0");
}

}  // namespace kelvane
