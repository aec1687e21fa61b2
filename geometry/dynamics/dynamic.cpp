// Tasks DYNAMIC and DYNAMICN2: velocity-Verlet molecular dynamics with unit
// masses on the energy engine, the velocities rescaled at every step so that
// the total energy is the lowest potential energy met so far plus the
// kinetic energy of a two-ramp temperature programme. DYNAMIC1P: the
// parallel low-energy search on the QM or MM0 model potential.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/constraints.h"
#include "geometry/dynamics/dyn_support.h"
#include "geometry/dynamics/dynamics.h"
#include "geometry/dynamics/model_dynamics.h"
#include "geometry/transforms.h"
#include "linalg/print.h"
#include "linalg/sort.h"
#include "mm/mm0_data.h"
#include "qmmodel/basis_layout.h"
#include "qmmodel/params/qm_params.h"
#include "runtime/file_names.h"
#include "molecule/molecule.h"
#include "molecule/output.h"

namespace kelvane {

using namespace dyn;

namespace {

// Target per degree of freedom at time tau of the two ramps (e0 -> e1 over
// t1, e1 -> e2 over t2); the durations are checked positive before.
double ramp_target(const double* e, const double* t, double tau) {
  // With t = 10, 100 and e = 0.0001, 0.001, 0.001, tau = 5 lies halfway up the first ramp and
  // gives 0.00055; from tau = 10 on the result stays at 0.001.
  if (tau < t[0]) return e[0] + (e[1] - e[0]) * tau / t[0];
  return e[1] + (e[2] - e[1]) * (tau - t[0]) / t[1];
}

// Largest target temperature of the dynamics tasks (kT in hartree, per
// degree of freedom or per atom): 3e7 K, far above any chemistry; beyond it
// the velocities carry the atoms off any structure within a step.
constexpr double kMaxTemperature = 100.0;

// The ramps and the time step; a step longer than the run would make a run
// of a single step, which is no trajectory.
void check_ramps(const char* task, const double* t, double dt) {
  // The comparisons are written negated so that a NaN, for which every ordering test is false, is
  // stopped as well.
  if (!(t[0] > 0.0) || !(t[1] > 0.0))
    stop("\n %s: the ramp durations t=%g,%g must both be positive\n", task, t[0], t[1]);
  if (!(dt > 0.0)) stop("\n %s: the time step dt=%g must be positive\n", task, dt);
  if (!(dt <= t[0] + t[1]))
    stop("\n %s: the time step dt=%g is longer than the run t=%g,%g: give dt= above 0 and at most %g\n", task, dt,
         t[0], t[1], t[0] + t[1]);
  const double steps = (t[0] + t[1] + dt) / dt;
  // The bound is tested in double before the callers cast the same quotient to int32_t, whose
  // largest value is about 2.147e9; a larger quotient would make that cast undefined.
  if (!(steps < 2.0e9)) stop("\n %s: t=%g,%g with dt=%g asks for too many steps\n", task, t[0], t[1], dt);
}

// A step whose energies or new positions are no longer finite numbers has
// left the surface: the trajectory stops instead of printing them or
// handing them to the energy engine.
void check_finite_step(const char* task, double time, double potential, double kinetic, double dt) {
  // The callers pass the kinetic energy after rescaling, so a scale factor that overflowed is
  // caught here too. When both energies fail, the message names the potential one.
  if (std::isfinite(potential) && std::isfinite(kinetic)) return;
  stop("\n %s: at t=%g the %s energy is not a finite number: the time step dt=%g is too long for this surface\n",
       task, time, std::isfinite(potential) ? "kinetic" : "potential", dt);
}
void check_finite_positions(const char* task, double time, const double* x, int32_t n3, double dt) {
  for (int32_t k = 0; k < n3; ++k)
    if (!std::isfinite(x[k]))
      stop("\n %s: at t=%g the step moves the atoms to no finite position: the time step dt=%g is too long for "
           "this surface\n", task, time, dt);
}

// The harmonic sphere "box" of DYNAMIC: all five values or none (then it is
// off, as with a force constant of 0), a radius not below 0 and a force
// constant not below 0. Unset elements arrive as NaN.
void check_box(double* box) {
  // The elements still NaN after the input was read are the ones not given. With none given the
  // zeros written here keep the wall off, because the caller tests box[4] > 0.
  int32_t given = 0;
  for (int32_t k = 0; k < 5; ++k) given += std::isnan(box[k]) ? 0 : 1;
  if (given == 0) {
    for (int32_t k = 0; k < 5; ++k) box[k] = 0.0;
    return;
  }
  if (given < 5)
    stop("\n DYNAMIC: box= gives %d of its 5 values: the centre x,y,z, the radius and the force constant\n", given);
  if (box[3] < 0.0) stop("\n DYNAMIC: the radius %g of the box (its fourth value) cannot be negative\n", box[3]);
  if (box[4] < 0.0)
    stop("\n DYNAMIC: the force constant %g of the box (its fifth value) cannot be negative (0: no box)\n", box[4]);
}

}  // namespace

// The master alone holds the molecule, constraints, velocities and thermostat; the other nodes
// only join it in evaluate, once per step. Each step finishes the velocity update with the new
// gradient, rescales the velocities, prints, and then moves the atoms to the structure of the next
// evaluation.
void dyn_run_dynamic(DynEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  int32_t N = 0, n3 = 0, K = 0, Nt = 0, print = 0;
  InternalCoordinate* list = nullptr;
  double* targets = nullptr;
  const double unset = std::nan("");
  double t[2] = {10.0, 100.0}, e[3] = {0.0001, 0.001, 0.001}, dt = 0.5, box[5] = {unset, unset, unset, unset, unset};
  if (master) {
    mol = mol_read(0, "Molecule");
    N = mol->natom, n3 = 3 * N;
    K = icoord_read_coordinate_group(nullptr, &list, &targets, nullptr, nullptr, mol->xyz, N, "geometry", "", "fix",
                                     "value", "", "");
    if (inp_read_group(stdin, "dynamic",
                       {{"t", 2, 2, t},
                        {"e", 2, 3, e, 0.0, kMaxTemperature},
                        {"dt", 2, 1, &dt},
                        {"box", 2, 5, box},
                        {"print", 1, 1, &print}}) != 0)
      run_fatal_stop();
    check_box(box);
    check_ramps("DYNAMIC", t, dt);
    // Both end points are counted: t = 10, 100 with dt = 0.5 gives 110.5 / 0.5 = 221 steps, the
    // first at time 0 and the last at 110.
    Nt = static_cast<int32_t>((t[0] + t[1] + dt) / dt);
    std::printf("\n\n dynamic: N=%d K=%d N-K=%d\n t=%10.6lf,%10.6lf e=%10.8lf,%10.8lf,%10.8lf\n Nt=%d\n\n", n3, K,
                n3 - K, t[0], t[1], e[0], e[1], e[2], Nt);
    if (box[4] > 0.0)
      std::printf(" box=%9.6lf,%9.6lf,%9.6lf r=%10.6lf a=%8.6lf\n", box[0], box[1], box[2], box[3], box[4]);
    std::fflush(stdout);
    // The start structure is brought onto the constraints before the first energy, since the
    // projections in the loop only keep the motion along them and do not repair a wrong starting
    // value.
    if (K > 0) icoord_enforce_constraints(mol->xyz, nullptr, targets, list, n3, K, 0, 5, 1e-8);
  }
  // The step count is all the other nodes need. Their N and n3 stay 0, so the work vectors below
  // are empty there, and a differing count would leave the nodes out of step in evaluate.
  broadcast_i32(&Nt);

  // Six rigid motions and K constraints carry no thermal energy. The floor of 1 keeps the target
  // from vanishing or turning negative, as for two atoms, where 3N - 6 is 0.
  const int32_t ndof = std::max(3 * N - 6 - K, 1);
  Vec v(n3, 0.0), G(n3), R(6 * static_cast<size_t>(n3));
  double U0 = 0.0, time = 0.0;
  for (int32_t i = 0; i < Nt; ++i) {
    if (master) {
      // evaluate takes no structure as an argument: the current positions go into the record
      // first, and the energy and gradient come back through records after the call.
      mol_write("Molecule", mol);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
    }
    evaluate(1);
    if (!master) continue;
    double E = read_energy();
    read_gradient(G.data(), n3);
    // The wall adds its energy and forces before U0 is compared and the gradient projected, so the
    // lowest energy and the thermostat both include it.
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
    // With the wall on, the first three rows of R are left in the gradient and the velocities,
    // because a sphere fixed in space can push the molecule as a whole.
    const int32_t first = box[4] > 0.0 ? 3 : 0;
    project_out(G.data(), R.data(), first, m, n3);
    if (K > 0) icoord_project_constraints(G.data(), mol->xyz, list, n3, K, 1e-8);
    // This is the second half of the velocity update, with the gradient at the new positions; the
    // first half was done with the old gradient right after the move. At step 0 the velocities
    // start from zero, so this line alone sets their direction, along -G.
    for (int32_t c = 0; c < n3; ++c) v[c] -= 0.5 * dt * G[c];
    project_out(v.data(), R.data(), first, m, n3);
    if (K > 0) icoord_project_constraints(v.data(), mol->xyz, list, n3, K, 1e-8);
    const double T = ramp_target(e, t, time);
    const double ekin = 0.5 * dot(v.data(), v.data(), n3);
    double lambda2 = 1.0;
    if (ekin > 0.0) {
      // Chosen so that E - U0 plus the scaled kinetic energy equals ndof * T. With ndof * T =
      // 0.003, E - U0 = 0.001 and ekin = 0.004 the factor is 0.5, which leaves a kinetic energy of
      // 0.002.
      lambda2 = (ndof * T + U0 - E) / ekin;
      // A potential energy above U0 by the whole target or more would need a kinetic energy of
      // zero or less; the velocities are then left as they are for this step.
      if (!(lambda2 > 0.0)) lambda2 = 1.0;
    }
    const double scale = std::sqrt(lambda2);
    for (double& c : v) c *= scale;
    check_finite_step("DYNAMIC", time, E, lambda2 * ekin, dt);
    std::printf(" t=%8.4lf U=%10.6lf T=%10.6lf E=%10.6lf s=%8.6lf\n", time, E - U0, lambda2 * ekin,
                E - U0 + lambda2 * ekin, lambda2);
    std::fflush(stdout);
    for (int32_t c = 0; c < n3; ++c) {
      // The move needs the velocity at the current time, so it comes before the half update of v
      // below. G must stay unchanged until both lines have used it.
      mol->xyz[c] += dt * v[c] - 0.5 * dt * dt * G[c];
      v[c] -= 0.5 * dt * G[c];
    }
    // Tested before the constraints and the next record see the positions, so that neither works
    // on infinities or NaN.
    check_finite_positions("DYNAMIC", time, mol->xyz, n3, dt);
    time += dt;
    // Projected velocities follow the constraints only to first order, so a finite step drifts off
    // curved ones such as angles; the positions are put back on the targets before the next
    // energy.
    if (K > 0) icoord_enforce_constraints(mol->xyz, nullptr, targets, list, n3, K, 0, 5, 1e-8);
  }
  if (master) {
    if (targets != nullptr) mem_release(list);
    mem_release(mol);
  }
}

// Runs without constraints or wall, and starts with the full target kinetic energy along the
// downhill direction instead of from rest. The positions live in X and are copied into the
// molecule before each evaluation.
void dyn_run_dynamic_n2(DynEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  int32_t N = 0, n3 = 0, Nt = 0;
  double t[2] = {100.0, 100.0}, e[3] = {0.001, 0.003, 0.0}, dt = 0.1;
  if (master) {
    mol = mol_read(0, "Molecule");
    N = mol->natom, n3 = 3 * N;
    if (inp_read_group(stdin, "dynamic", {{"t", 2, 2, t}, {"e", 2, 3, e, 0.0, kMaxTemperature}, {"dt", 2, 1, &dt}}) !=
        0)
      run_fatal_stop();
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

  // On the other nodes N is 0 and this is -6, which does no harm because they leave each step
  // before it is used.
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
    // Here the ramp value is multiplied by the degrees of freedom at once, so K is the target for
    // the whole molecule, potential energy above Emin included.
    const double K = ramp_target(e, t, tau) * ndof;
    double s = 1.0, T = 0.0;
    if (i == 0) {
      Emin = E;
      // A gradient at the level of rounding (a stationary point) gives no
      // direction to start along.
      const double gg = 0.5 * dot(G.data(), G.data(), n3);
      // gg is half the squared gradient length, so the limit corresponds to a length of 1e-10. A
      // target of zero needs no direction and is let through with zero velocities.
      if (!(gg > 0.5e-20) && K > 0.0)
        stop("\n DYNAMICN2: the starting structure has no gradient left after the rigid motions are removed, so "
             "the start velocity (along -G) is undefined; start away from the stationary point\n");
      // Makes the start kinetic energy equal to K: with |G|^2 = 0.02, gg is 0.01, and K = 0.0025
      // gives f = 0.5 and 0.5 * 0.25 * 0.02 = 0.0025.
      const double f = K > 0.0 ? std::sqrt(K / gg) : 0.0;
      for (int32_t k = 0; k < n3; ++k) V[k] = -G[k] * f;
    } else {
      Emin = std::fmin(Emin, E);
      // The previous step already applied a full dt of the old gradient Gp. Adding half the
      // difference turns that into the mean of old and new gradient, the velocity-Verlet update.
      for (int32_t k = 0; k < n3; ++k) V[k] -= 0.5 * dt * (G[k] - Gp[k]);
    }
    // These are the rigid-motion parts of the velocity, measured before they are removed; they are
    // printed only when their squared sum exceeds 1e-10, as a sign of drift.
    for (int32_t r = 0; r < m; ++r) c[r] = dot(R.data() + static_cast<int64_t>(r) * n3, V.data(), n3);
    if (dot(c.data(), c.data(), m) > 1e-10) {
      std::printf("cz=");
      vec_print_matrix(c.data(), 1, m, 0);
    }
    project_out(V.data(), R.data(), 0, m, n3);
    T = 0.5 * dot(V.data(), V.data(), n3);
    // The first step is not rescaled, since its velocities were built to carry exactly K.
    if (i > 0 && T > 0.0) {
      s = (K + Emin - E) / T;
      if (!(s > 0.0)) s = 1.0;
    }
    const double f = std::sqrt(s);
    for (double& x : V) x *= f;
    check_finite_step("DYNAMICN2", tau, E, s * T, dt);
    std::printf(" t=%8.4lf U=%10.6lf T=%10.6lf E=%10.6lf s=%8.6lf\n", tau, E - Emin, s * T, E - Emin + s * T, s);
    std::fflush(stdout);
    for (int32_t k = 0; k < n3; ++k) {
      X[k] += dt * V[k] - 0.5 * dt * dt * G[k];
      // A full step with the current gradient, unlike the half step of DYNAMIC; Gp keeps that
      // gradient so that the next pass can correct it.
      V[k] -= dt * G[k];
      Gp[k] = G[k];
    }
    check_finite_positions("DYNAMICN2", tau, X.data(), n3, dt);
    tau += dt;
  }
  if (master) mem_release(mol);
}

// Every node runs its own trajectory from a slightly different start, drops its duplicate
// structures and sends the rest to the master. The master removes duplicates between nodes and
// prints the survivors in energy order. The transfers must be reached in the same order on all
// nodes.
void dyn_run_dynamic_1p() {
  const bool master = run_state.master != 0;
  char theory[64] = {};
  if (master) {
    rec_read("theory", 0, theory, sizeof theory);
    // The last byte is forced to zero so that the comparisons below end inside the buffer,
    // whatever the record holds.
    theory[sizeof theory - 1] = '\0';
  }
  msg_transfer(theory, sizeof theory, 0, 0, 'b');
  if (std::strcmp(theory, "QM") != 0 && std::strcmp(theory, "MM0") != 0)
    stop("\n task DYNAMIC1P runs on the model theories QM or MM0 only, not on theory %s\n", theory);
  const bool qm = std::strcmp(theory, "QM") == 0;
  Molecule* mol = mol_read(1, "Molecule");
  const int32_t N = mol->natom;
  const int64_t n3 = 3 * static_cast<int64_t>(N);
  // Model data on every node: the QM parameter block with its controls and
  // an orbital work area, or the MM0 record.
  std::vector<Mm0Data> model(qm ? 0 : 1);
  QmData* qm_data = nullptr;
  QmCtrl qm_controls{};
  Vec qm_orbitals;
  if (qm) {
    qm_data = qm_load_parameters("qmdata");
    if (master) rec_read("qmctrl", 0, &qm_controls, sizeof qm_controls);
    msg_transfer(&qm_controls, static_cast<int32_t>(sizeof qm_controls), 0, 0, 'b');
    const int64_t nbf = qm_count_orbital_functions(mol->atomic_number, qm_data, N);
    // Room for two nbf by nbf matrices and two vectors of length nbf: 10 functions give 2 * (100 +
    // 10) = 220 doubles.
    qm_orbitals.assign(2 * (nbf * nbf + nbf), 0.0);
  } else {
    if (master) rec_read("mm0data", 0, model.data(), sizeof(Mm0Data));
    msg_transfer(model.data(), static_cast<int32_t>(sizeof(Mm0Data)), 0, 0, 'b');
  }
  // Group "dynamic".
  double t[2] = {100.0, 0.0}, e[3] = {-1.0, -1.0, -1.0}, dt = 0.1, volume = -1.0, radius = -1.0;
  int32_t nt = 100, nit = 32, print = 1, Nt = 0;
  char file[128] = {};
  if (master) {
    if (inp_read_group(stdin, "dynamic",
                       {{"t", 2, 2, t}, {"e", 2, 3, e, -kInputUnbounded, kMaxTemperature}, {"dt", 2, 1, &dt, 1e-12},
                        {"v", 2, 1, &volume}, {"r", 2, 1, &radius}, {"nt", 1, 1, &nt, 1}, {"nit", 1, 1, &nit, 1},
                        {"print", 1, 1, &print}, {"file", 0, 128, file}}) != 0)
      run_fatal_stop();
    if (file[0] != '\0') fname_require_format("dynamic", "file", file, "dg");
    // The trajectory is t long in steps of dt: at least one step, and a
    // number of steps that fits the counters.
    if (!(t[0] > 0.0)) stop("\n DYNAMIC1P: the length t=%g of the trajectory must be positive\n", t[0]);
    if (!(dt <= t[0]))
      stop("\n DYNAMIC1P: the time step dt=%g is longer than the trajectory t=%g: give dt= from 1e-12 to %g\n", dt,
           t[0], t[0]);
    if (!(t[0] / dt < 1.0e9)) stop("\n DYNAMIC1P: t=%g with dt=%g asks for too many steps\n", t[0], dt);
    // A positive radius takes precedence over a volume. With neither, the radius grows with the
    // atom count: 90 atoms give the cube root of 27000, which is 30, plus 10, so 40.
    if (!(radius > 0.0) && !(volume > 0.0)) radius = std::cbrt(300.0 * N) + 10.0;
    // Reached without a radius only when a volume was given; this is the radius of the sphere with
    // that volume.
    if (!(radius > 0.0)) radius = std::cbrt(3.0 * volume / 12.566370614359172);
    // Negative values mean not given. The order matters: e[1] and e[2] fall back on e[0] after it
    // has its own default, and only then are all three turned from per-atom into whole-molecule
    // values.
    if (e[0] < 0.0) e[0] = 0.003;
    if (e[1] < 0.0) e[1] = e[0];
    if (e[2] < 0.0) e[2] = e[0];
    for (double& v : e) v *= N;
    // Counts both end points; the extra quarter absorbs rounding in the quotient. With t = 100 and
    // dt = 0.1, both 1000 and 999.9999 lead to 1001.
    Nt = static_cast<int32_t>(t[0] / dt + 1.25);
    std::printf("\n\n Dynamics:\n e=%10.8lf,%10.8lf,%10.8lf\n t=%10.1lf,%10.1lf\n dt=%8.6lf Nt=%d,%d r=%8.6lf\n", e[0],
                e[1], e[2], t[0], t[1], dt, Nt, nt, radius);
    std::fflush(stdout);
  }
  msg_transfer(&dt, 1, 2, 0, 'b');
  msg_transfer(t, 2, 2, 0, 'b');
  msg_transfer(e, 3, 2, 0, 'b');
  msg_transfer(&radius, 1, 2, 0, 'b');
  int32_t ints[4] = {Nt, nt, nit, print};
  msg_transfer(ints, 4, 1, 0, 'b');
  Nt = ints[0], nt = ints[1], nit = ints[2];
  // Each node above 0 shifts a coordinate of its own, numbered one below the node, so there must
  // be enough coordinates to go round.
  if (n3 < run_state.nodes)
    stop("\n task DYNAMIC1P: %lld Cartesian coordinates are fewer than the %d nodes\n", static_cast<long long>(n3),
         run_state.nodes);
  // Nt / nt rounded up, plus one: 1001 steps with nt = 100 give 11 + 1 = 12 slots.
  const int32_t slots = (Nt + nt - 1) / nt + 1;
  Vec X(mol->xyz, mol->xyz + n3), V(n3, 0.0), kept(static_cast<size_t>(slots) * n3), energies(slots);
  // The small shift makes the trajectories of the nodes diverge; node 0 keeps the structure as
  // read.
  if (run_state.node > 0) X[run_state.node - 1] += 0.001;
  // The potential only borrows pointers into the molecule, the model data and the orbital work
  // area, so these must stay alive until the dynamics call returns.
  ModelPotential p;
  p.atomic_numbers = mol->atomic_number;
  p.type_names = mol->type_name;
  p.bond_partners = mol->conn_index;
  p.bond_values = mol->conn_value;
  p.bond_slots = mol->conn_length;
  p.charge = mol->frag_charge[0];
  p.multiplicity = mol->frag_mult[0];
  p.mm0 = qm ? nullptr : model.data();
  if (qm) {
    p.model = 1;
    p.qm = qm_data;
    p.qm_controls = &qm_controls;
    p.qm_orbitals = qm_orbitals.data();
    // A positive restrict forces closed and 0 forces open; a negative one decides by multiplicity,
    // where 1 gives closed.
    p.closed = qm_controls.restrict > 0 ? 1 : qm_controls.restrict == 0 ? 0 : (p.multiplicity == 1 ? 1 : 0);
  }
  double umin = 0.0;
  int32_t count = 0;
  tim_section("dynamics", '0');
  tim_section("dynamics", '-');
  mm_run_model_dynamics(kept.data(), energies.data(), X.data(), V.data(), &umin, &count, p, N, radius, e[0], e[1], dt,
                        1e-8, Nt, nt, nit, master ? print : 0);
  tim_section("dynamics", '+');
  tim_section("dynamics", 'r');
  // Distinct structures of every node, collected on the master.
  tim_section("unique", '0');
  tim_section("unique", '-');
  const int32_t nodes = run_state.nodes > 0 ? run_state.nodes : 1;
  std::vector<int32_t> counts(nodes, 0), index(count + 1), types(N);
  for (int32_t a = 0; a < N; ++a) types[a] = mol->atomic_number[a];
  // Each node fills only its own slot and leaves zeros elsewhere, so the sum over nodes is a table
  // of the individual counts.
  counts[run_state.node] = count;
  msg_transfer(counts.data(), nodes, 1, 0, '+');
  if (master) {
    std::printf(" No=");
    vec_print_int_matrix(counts.data(), 1, -nodes);
  }
  // Duplicates are removed on each node first, which cuts what has to be sent; a node that kept
  // nothing skips the call.
  const int32_t distinct = count > 0 ? mol_select_distinct_structures(kept.data(), types.data(), index.data(), N,
                                                                      count, 1e-8)
                                     : 0;
  Vec mine(static_cast<size_t>(distinct) * n3 + 1), mine_e(distinct + 1);
  for (int32_t k = 0; k < distinct; ++k) {
    std::copy(kept.begin() + index[k] * n3, kept.begin() + (index[k] + 1) * n3, mine.begin() + k * n3);
    mine_e[k] = energies[index[k]];
  }
  std::fill(counts.begin(), counts.end(), 0);
  counts[run_state.node] = distinct;
  msg_transfer(counts.data(), nodes, 1, 0, '+');
  if (master) {
    std::printf(" No=");
    vec_print_int_matrix(counts.data(), 1, -nodes);
  }
  Vec all, all_e;
  if (master) {
    all.assign(mine.begin(), mine.begin() + distinct * n3);
    all_e.assign(mine_e.begin(), mine_e.begin() + distinct);
    for (int32_t k = 1; k < nodes; ++k) {
      // A node with no structures sends nothing, so waiting for it here would hang the master. For
      // the others the order is structures, then energies, the same as on the sending side.
      if (counts[k] == 0) continue;
      Vec s(counts[k] * n3), se(counts[k]);
      msg_transfer(s.data(), static_cast<int32_t>(s.size()), 2, k, 'r');
      msg_transfer(se.data(), counts[k], 2, k, 'r');
      all.insert(all.end(), s.begin(), s.end());
      all_e.insert(all_e.end(), se.begin(), se.end());
    }
  } else if (distinct > 0) {
    msg_transfer(mine.data(), static_cast<int32_t>(distinct * n3), 2, 0, 's');
    msg_transfer(mine_e.data(), distinct, 2, 0, 's');
  }
  tim_section("unique", '+');
  tim_section("unique", 'r');
  if (master) {
    const int32_t total = static_cast<int32_t>(all_e.size());
    std::printf(" No=%d\n", total);
    std::vector<int32_t> pick(total + 1), order(total + 1), work(total + 1);
    // A second selection over the joined list is needed because different nodes can end in the
    // same structure.
    const int32_t left = total > 0 ? mol_select_distinct_structures(all.data(), types.data(), pick.data(), N, total,
                                                                     1e-8)
                                   : 0;
    std::printf(" No=%d\n", left);
    Vec keys(left + 1);
    for (int32_t k = 0; k < left; ++k) keys[k] = all_e[pick[k]];
    if (left > 0) vec_argsort(keys.data(), order.data(), work.data(), left);
    for (int32_t r = 0; r < left; ++r) {
      // Two levels of index: order points into pick, and pick into all. With pick = 0, 2, 5 and
      // order = 1, 2, 0 the first structure printed is number 2, and DE is counted from its
      // energy.
      const int32_t k = pick[order[r]];
      std::copy(all.begin() + k * n3, all.begin() + (k + 1) * n3, mol->xyz);
      std::printf(" E=%15.10lf DE=%13.10lf\n", all_e[k], all_e[k] - keys[order[0]]);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
      mol_write_input_group(stdout, mol, "MOL>", 1);
      std::printf("MOL> E=%15.10lf\n", all_e[k]);
      if (file[0] != '\0') {
        // The file name is built from the rank in the sorted list, counted from 0, and the energy.
        const FileNameValue values[2] = {fname_int(r), fname_real(all_e[k])};
        const std::string name = fname_make("file", file, "dg", values, 2, 127);
        std::printf(" > %s\n", name.c_str());
        std::FILE* f = fname_create(name.c_str());
        mol_write_input_group(f, mol, "", 1);
        // Output is buffered, so a full disk may show only at the flush or the close; all three
        // results are tested before the file counts as written.
        if (std::fflush(f) != 0 || std::ferror(f) || std::fclose(f) != 0)
          stop("\n task DYNAMIC1P: the structure file '%s' cannot be written\n", name.c_str());
      }
    }
    std::fflush(stdout);
  }
  if (qm_data != nullptr) mem_release(qm_data);
  mem_release(mol);
}

}  // namespace kelvane
