// Task DIMER: molecule 2 moves as a rigid body about the fixed molecule 1,
// from the input pose or from starting poses on Lebedev spheres, with the
// minimisers and radial searches; the distinct results are listed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "grid/grid_rules.h"
#include "geometry/rigid/dimer.h"
#include "linalg/print.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/file_names.h"
#include "runtime/runtime.h"

namespace kelvane {

// Largest convergence tolerance of a geometry search (a gradient in hartree
// per bohr or a step in bohr): beyond it the search stops at once.
constexpr double kMaxGeometryTolerance = 1.0;

namespace {

// Only the master reads these from the input group, and a field the input leaves out keeps its
// value here. The other nodes later receive job, order, analytic, delta and iterations; their
// remaining fields stay at these defaults.
struct DimerSettings {
  char job[32] = "press";
  int32_t order = 5;
  double distance = 3.0;
  double radius = 0.25;
  double step = 0.25;
  double trust = 0.25;
  double gradient = 0.01;
  // Serves several purposes: the starting energy of a single start, the target of the level
  // search, and the lower and upper bounds of the energy window in the global jobs. A value of
  // exactly 0.0 means "no bound" in the window.
  double energy[2] = {0.0, 0.0};
  // Negative means not given: it becomes 64 for a single start and 20 for several.
  int32_t iterations = -1;
  double tolerance[2] = {1e-6, 1e-5};
  // Negative means not given: the first becomes 1e-4 and the second then copies the first.
  double delta[2] = {-1.0, -1.0};
  int32_t analytic = 1;
  // A name pattern with a place for an integer; while it is empty, no structure files are written.
  char file[128] = {};
  int32_t print = 0;
};

// Degrees tried when the order names no Lebedev rule (the rules end below).
constexpr int32_t kDimerMaxListedOrder = 200;
// A new job must be listed here or the input check rejects it. A name that starts with "global"
// also switches on the shells of starting poses and the energy window, through is_global.
constexpr const char* kJobs[] = {"global", "global-path", "global-min", "extremal", "point", "press", "level"};

// Compares the first six characters only, so it is true for "global", "global-path" and
// "global-min" alike.
bool is_global(const char* job) { return std::strncmp(job, "global", 6) == 0; }

// Molecule 1's body coordinates, then molecule 2 placed by the pose.
void build_structure(double* xyz, const double* body, double* pose, int32_t N1, int32_t N2, int32_t nt, int32_t nr) {
  // xyz needs room for 3 * (N1 + N2) numbers. Both arrays hold molecule 1 first, so molecule 2
  // starts at 3 * N1 in each.
  std::memcpy(xyz, body, sizeof(double) * 3 * N1);
  // The null arguments are the derivatives, which are not wanted here, and the basis with its
  // coordinates, which the pose replaces.
  rig_dimer_transform(xyz + 3 * N1, nullptr, nullptr, body + 3 * N1, pose, nullptr, nullptr, nt, nr, N2);
}

// Plain Euclidean distance over the raw pose numbers, so position and orientation components weigh
// the same. It does not look at atoms; the final list makes that comparison separately.
double pose_distance(const double* a, const double* b) {
  double s = 0.0;
  for (int32_t k = 0; k < kDimerPoseLength; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(s);
}

}  // namespace

// Forms every combination of shell, position and orientation, replaces the contents of poses with
// them and returns their number. A pose is three position numbers followed by four orientation
// numbers. For order 5 with a 14-point sphere and nt = nr = 3, a shell holds 14 positions times 14
// * 6 orientations, 1176 poses.
int32_t rig_dimer_starting_poses(std::vector<double>* poses, int32_t order, int32_t nt, int32_t nr, double rm,
                                 double radius, int32_t global) {
  const int32_t Ns = grid_lebedev_count_for_degree(order);
  if (Ns < 1) {
    // The orders that have a rule, runs of consecutive ones as "a to b".
    std::string degrees;
    for (int32_t L = 0; L <= kDimerMaxListedOrder; ++L) {
      if (grid_lebedev_count_for_degree(L) < 1) continue;
      int32_t last = L;
      while (last < kDimerMaxListedOrder && grid_lebedev_count_for_degree(last + 1) > 0) ++last;
      // Degrees 3, 5, 6 and 7 would be listed as "3, 5 to 7", while a run of just two, 5 and 6, is
      // written "5, 6".
      degrees += (degrees.empty() ? "" : ", ") + std::to_string(L);
      if (last > L) degrees += (last > L + 1 ? " to " : ", ") + std::to_string(last);
      // Jumps to the end of the run; the loop increment then moves past it.
      L = last;
    }
    run_fatal_stop_printf("L=%d?\n the starting poses of task DIMER lie on a Lebedev rule of degree order= (group "
                          "'$dimer'), and there is none of degree %d: give one of %s\n",
                          order, order, degrees.c_str());
  }
  // Half the number of polar points used when nt is 2. Both divisions truncate: order 7 gives (3 +
  // 1) / 2 = 2, hence 4 points.
  const int32_t M = (order / 2 + 1) / 2;
  std::vector<double> sphere(3 * static_cast<size_t>(Ns)), weights(Ns);
  grid_lebedev_sphere(sphere.data(), weights.data(), Ns);
  std::vector<double> positions;
  // The number of translational parameters decides how much of the sphere is needed: all of it for
  // 3, a half circle in the xz plane for 2, and otherwise one point on the z axis. The positions
  // are unit vectors until the shells scale them.
  if (nt == 3) {
    positions = sphere;
  } else if (nt == 2) {
    std::vector<double> nodes(M > 0 ? M : 1), w(M > 0 ? M : 1);
    if (grid_interval_rule_half(nodes.data(), w.data(), M) != M)
      run_fatal_stop_printf("\n dimer: order %d needs a Gauss-Legendre rule of %d points, beyond the 60 available\n",
                            order, 2 * M);
    // The rule returns one half of a symmetric set of nodes, so the second loop adds the same
    // nodes with z negated. Each node is the cosine of the polar angle, and sqrt(1 - z * z) as x
    // keeps the vector at unit length.
    for (int32_t i = M - 1; i >= 0; --i) positions.insert(positions.end(), {std::sqrt(1.0 - nodes[i] * nodes[i]), 0.0, nodes[i]});
    for (int32_t i = 0; i < M; ++i) positions.insert(positions.end(), {std::sqrt(1.0 - nodes[i] * nodes[i]), 0.0, -nodes[i]});
  } else {
    positions = {0.0, 0.0, 1.0};
  }
  std::vector<double> orientations;
  if (nr == 3) {
    // Each sphere direction is combined with order + 1 equally spaced turns about it, 60 degrees
    // apart for order 5. The turns stop short of 2 pi, which would repeat the first one.
    for (int32_t p = 0; p < Ns; ++p)
      for (int32_t j = 0; j <= order; ++j) {
        double F[9], q[4];
        rig_frame_from_direction(F, sphere.data() + 3 * p, 2.0 * M_PI * j / (order + 1));
        rig_quat_from_matrix(q, F);
        orientations.insert(orientations.end(), q, q + 4);
      }
  } else if (nr == 2) {
    // With two rotational parameters the orientation is just a unit direction. The fourth number
    // is padding that keeps the pose length the same in all cases.
    for (int32_t p = 0; p < Ns; ++p) orientations.insert(orientations.end(), {sphere[3 * p], sphere[3 * p + 1], sphere[3 * p + 2], 0.0});
  } else {
    orientations = {0.0, 0.0, 0.0, 0.0};
  }
  // The quotient is truncated: rm = 7.1 and radius = 0.25 give 28 shells. If rm is smaller than
  // radius there are no shells, and the function returns 0 with poses empty.
  const int32_t S = global ? static_cast<int32_t>(rm / radius) : 1;
  const int32_t np = static_cast<int32_t>(positions.size() / 3), no = static_cast<int32_t>(orientations.size() / 4);
  poses->clear();
  for (int32_t s = 1; s <= S; ++s)
    for (int32_t p = 0; p < np; ++p)
      for (int32_t o = 0; o < no; ++o) {
        // Shells are spaced by rm / S, so the outermost lies exactly at rm and the spacing is
        // never below the requested radius. In the example above it is 7.1 / 28, about 0.2536.
        const double scale = s * rm / S;
        poses->insert(poses->end(), {positions[3 * p] * scale, positions[3 * p + 1] * scale, positions[3 * p + 2] * scale});
        poses->insert(poses->end(), orientations.begin() + 4 * o, orientations.begin() + 4 * o + 4);
      }
  const int32_t Nu = S * np * no;
  std::printf(" L=%d Ns=%d Nr=%d M=%d,%d Nu=%d\n", order, Ns, S, np, no, Nu);
  std::printf(" rm=%13.10lf\n", rm);
  std::fflush(stdout);
  return Nu;
}

// The master reads the input, owns the molecule and the lists of poses, and prints. The other
// nodes go through the same sequence of evaluations and searches, which is why every count that
// controls a loop is broadcast before the loop runs. Order below 1 follows one start and returns
// early; otherwise many starts are searched, filtered and listed.
void rig_dimer_task(RigEvaluate evaluate) {
  const bool master = run_state.master != 0;
  DimerSettings d;
  Molecule* mol = nullptr;
  int32_t N1 = 0, N2 = 0, nt = 0, nr = 0, Nu = 0;
  std::vector<double> body, poses, energies, forces;
  double pose0[kDimerPoseLength] = {}, r1 = 0.0, r2 = 0.0;
  if (master) {
    mol = mol_read(0, "Molecule");
    if (mol->nfrag != 2) {
      std::printf(" Nf=%d?\n", mol->nfrag);
      std::printf(" task DIMER places two rigid molecules: give group '$molecule' two fragments, the atoms of the "
                  "second after a line holding '/'\n");
      run_fatal_stop();
    }
    N1 = mol->frag_atoms[0];
    N2 = mol->frag_atoms[1];
    // Holds both molecules in their own body coordinates, molecule 1 first. The set-up call fills
    // it, together with the input pose, the two radii and the numbers of translational and
    // rotational parameters.
    body.assign(3 * static_cast<size_t>(N1 + N2), 0.0);
    rig_dimer_set_up(mol->xyz, body.data(), pose0, &r1, &r2, &nt, &nr, N1, N2);
    std::printf(" n=%d,%d\n", nt, nr);
    std::printf(" Nr=%d,%d\n", N1, N2);
    std::printf("r0=%12.7lf:\n", r1);
    vec_print_matrix(body.data(), N1, -3, 0);
    std::printf("r0=%12.7lf:\n", r2);
    vec_print_matrix(body.data() + 3 * N1, N2, -3, 0);
    // Numbers after the address are the lower and upper limits of the value. The lower limit on
    // radius matters because the shell count divides by it.
    if (inp_read_group(stdin, "dimer",
                       {{"job", 0, 32, d.job},
                        {"order", 1, 1, &d.order},
                        {"distance", 2, 1, &d.distance},
                        {"radius", 2, 1, &d.radius, 1e-3},
                        {"step", 2, 1, &d.step},
                        {"trust", 2, 1, &d.trust, 0.0},
                        {"gradient", 2, 1, &d.gradient},
                        {"energy", 2, 2, d.energy},
                        {"iterations", 1, 1, &d.iterations},
                        {"tolerance", 2, 2, d.tolerance, 0, kMaxGeometryTolerance},
                        {"delta", 2, 2, d.delta},
                        {"analytic", 1, 1, &d.analytic},
                        {"file", 0, 128, d.file},
                        {"print", 1, 1, &d.print}}) != 0)
      run_fatal_stop();
    // Only the named jobs run: a misspelt name never falls back to a search.
    bool known = false;
    for (const char* job : kJobs) known = known || std::strcmp(d.job, job) == 0;
    if (!known)
      run_fatal_stop_printf(
          "\n dimer: job \"%s\"? (global, global-path, global-min, extremal, point, press or level)\n", d.job);
    // Checked before any search starts, so that a bad file pattern stops the task at once and not
    // after the whole calculation.
    if (d.file[0] != '\0') fname_require_format("dimer", "file", d.file, "d");
    if (d.delta[0] < 0.0) d.delta[0] = 1e-4;
    // Must follow the line above, since it copies the first value after its default has been
    // filled in.
    if (d.delta[1] < 0.0) d.delta[1] = d.delta[0];
  }
  // Distance of the outermost starting shell: the two radii reported by the set-up plus the
  // requested gap.
  const double rm = r1 + r2 + d.distance;
  if (master) {
    if (d.order < 1) {
      Nu = 1;
      poses.assign(pose0, pose0 + kDimerPoseLength);
      energies.assign(1, d.energy[0]);
    } else {
      Nu = rig_dimer_starting_poses(&poses, d.order, nt, nr, rm, d.radius, is_global(d.job) ? 1 : 0);
    }
  }
  // These values decide which branch a node takes and how many times it calls the searches, so all
  // nodes need them before the first branch. The calls must stay in the same order on every node.
  msg_transfer(&d.order, 1, 1, 0, 'b');
  msg_transfer(&nt, 1, 1, 0, 'b');
  msg_transfer(&nr, 1, 1, 0, 'b');
  msg_transfer(&Nu, 1, 1, 0, 'b');
  msg_transfer(&d.analytic, 1, 1, 0, 'b');
  msg_transfer(d.delta, 2, 2, 0, 'b');
  msg_transfer(d.job, 32, 0, 0, 'b');
  msg_transfer(&d.iterations, 1, 1, 0, 'b');
  d.job[31] = '\0';
  // Scratch pose on the other nodes (the master's decisions are broadcast).
  if (!master) poses.assign(kDimerPoseLength, 0.0);
  // On the master this points into poses, which must therefore not be resized from here on. On the
  // other nodes each index leads to the same scratch pose.
  auto pose_at = [&](int32_t i) { return master ? poses.data() + kDimerPoseLength * i : poses.data(); };

  if (d.order < 1) {
    if (d.iterations < 0) d.iterations = 64;
    // The master starts from the energy given in the input. The search overwrites E and moves the
    // pose in place.
    double E = master ? energies[0] : 0.0, F = 0.0;
    int32_t result;
    if (std::strcmp(d.job, "extremal") == 0)
      result = rig_dimer_extremal_point(&E, &F, pose_at(0), body.data(), d.delta, mol, N1, N2, nt, nr, d.analytic,
                                        d.trust, d.tolerance[0], d.iterations, d.print, evaluate);
    else if (std::strcmp(d.job, "point") == 0)
      result = rig_dimer_minimise(&E, pose_at(0), body.data(), d.delta, mol, N1, N2, nt, nr, d.analytic, 1, 1, d.trust,
                                  d.tolerance[0], d.iterations, d.print, evaluate);
    else if (std::strcmp(d.job, "press") == 0)
      result = rig_dimer_press_search(&E, pose_at(0), body.data(), mol, N1, N2, nt, nr, d.gradient, d.trust,
                                      d.tolerance[0], evaluate);
    else  // "level", and the global jobs from a single start
      result = rig_dimer_level_search(&E, pose_at(0), body.data(), mol, N1, N2, nt, nr, d.energy[0], d.trust,
                                      d.tolerance[0], evaluate);
    if (master) {
      build_structure(mol->xyz, body.data(), pose_at(0), N1, N2, nt, nr);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N1 + N2, 0);
      // The prefix carries the outcome: upper case when the search returned 0, lower case for any
      // other result.
      mol_write_input_group(stdout, mol, result == 0 ? "MOL>" : "mol>", 0);
      mem_release(mol);
    }
    return;
  }

  // Several starts. The global jobs keep the starts whose energy lies in
  // the window.
  if (d.iterations < 0) d.iterations = 20;
  if (master) energies.assign(Nu, 0.0);
  if (is_global(d.job)) {
    int32_t kept = 0;
    // Every node evaluates all Nu starts, but only the master filters. Accepted poses are moved to
    // the front of the list; kept never exceeds i, so no pose is overwritten before it has been
    // read.
    for (int32_t i = 0; i < Nu; ++i) {
      double B[16] = {}, t[6] = {}, G[6] = {}, E = 0.0;
      // With no coordinate arrays and an atom count of -1, this call only turns the pose into the
      // basis B and the coordinates t that the evaluation takes.
      if (master) rig_dimer_transform(nullptr, nullptr, nullptr, body.data() + 3 * N1, pose_at(i), B, t, nt, nr, -1);
      const int32_t r = rig_dimer_evaluate(&E, G, nullptr, nullptr, nullptr, nullptr, t, B, body.data(), d.delta, mol,
                                           N1, N2, nt, nr, 0, evaluate);
      // A bound of 0.0 is skipped: energy = -5, 0 keeps all starts at or above -5, positive
      // energies included.
      if (master && r >= 0 && (d.energy[0] == 0.0 || E >= d.energy[0]) && (d.energy[1] == 0.0 || E <= d.energy[1])) {
        std::memmove(pose_at(kept), pose_at(i), sizeof(double) * kDimerPoseLength);
        energies[kept++] = E;
      }
    }
    if (master) std::printf(" Nu=%d\n", kept);
    Nu = kept;
    // On the other nodes kept is still 0 here, so the broadcast supplies their loop count.
    msg_transfer(&Nu, 1, 1, 0, 'b');
  }

  // Accepts a result unless it lies within tolerance[1] of one accepted before.
  std::vector<double> found, found_e, found_f;
  // Called on the master only. The first result prints d=0 because there is nothing to compare it
  // with.
  auto accept = [&](const double* pose, double E, double F) {
    double nearest = 0.0;
    for (size_t k = 0; k < found_e.size(); ++k) {
      const double dk = pose_distance(pose, found.data() + kDimerPoseLength * k);
      if (k == 0 || dk < nearest) nearest = dk;
    }
    std::printf("o:");
    vec_print_matrix(pose, 1, kDimerPoseLength, 0);
    std::printf("d=%12.10lf\n", nearest);
    // The test for an empty list is needed because nearest is then 0 and would look like a
    // duplicate. With a tolerance of 1e-5, a result 3e-6 from an earlier one is dropped and one at
    // 2e-3 is kept.
    if (found_e.empty() || !(nearest <= d.tolerance[1])) {
      found.insert(found.end(), pose, pose + kDimerPoseLength);
      found_e.push_back(E);
      found_f.push_back(F);
    }
  };
  // Keeps the starts for which `search` returned 0, with their energies.
  auto survivors = [&](auto search) {
    int32_t kept = 0;
    for (int32_t i = 0; i < Nu; ++i) {
      double E = master ? energies[i] : 0.0;
      const int32_t r = search(&E, pose_at(i));
      if (master && r == 0) {
        std::memmove(pose_at(kept), pose_at(i), sizeof(double) * kDimerPoseLength);
        energies[kept++] = E;
      }
    }
    if (master) std::printf(" Nu=%d\n", kept);
    Nu = kept;
    msg_transfer(&Nu, 1, 1, 0, 'b');
  };

  if (std::strcmp(d.job, "global-path") == 0) {
    DimerPathSettings ps;
    ps.step = d.step;
    ps.trust = d.trust;
    ps.rm = rm;
    ps.tolerance[0] = d.tolerance[0], ps.tolerance[1] = d.tolerance[1];
    ps.energy[0] = d.energy[0], ps.energy[1] = d.energy[1];
    // Stores the address of the array, so d has to outlive the call below.
    ps.delta = d.delta;
    ps.analytic = d.analytic;
    DimerPathResult paths;
    rig_dimer_paths(&paths, poses.data(), Nu, ps, body.data(), mol, N1, N2, nt, nr, evaluate);
    // Results are gathered from the master's copy only; the other nodes hold no molecule to
    // release.
    if (!master) return;
    const int32_t total = static_cast<int32_t>(paths.energies.size()), N = N1 + N2;
    std::printf(" Nu=%d\n", total);
    std::vector<double> structures(3 * static_cast<size_t>(N) * (total > 0 ? total : 1));
    for (int32_t i = 0; i < total; ++i)
      build_structure(structures.data() + 3 * N * i, body.data(), paths.poses.data() + kDimerPoseLength * i, N1, N2,
                      nt, nr);
    for (size_t k = 0; k < paths.paths.size(); ++k) {
      std::printf(" path %4d:", static_cast<int32_t>(k));
      for (const int32_t code : paths.paths[k]) {
        // A code of zero or more is a direct index. A negative one counts from the end of the
        // first paths.points structures: with 40 points, -1 means index 40 and -3 means 42.
        const int32_t i = code >= 0 ? code : paths.points + (-1 - code);
        out_print_atomic_coordinates(mol->atomic_number, structures.data() + 3 * N * i, N, 0);
      }
    }
    std::fflush(stdout);
    mem_release(mol);
    return;
  }
  if (std::strcmp(d.job, "global-min") == 0) {
    for (int32_t i = 0; i < Nu; ++i) {
      double E = 0.0;
      const int32_t r = rig_dimer_minimise(&E, pose_at(i), body.data(), d.delta, mol, N1, N2, nt, nr, d.analytic, 0, 0,
                                           d.trust, d.tolerance[0], 20, d.print, evaluate);
      // F is stored as 0 for every minimum, so the stable sort at the end leaves them in the order
      // they were found.
      if (master && r == 0) accept(pose_at(i), E, 0.0);
    }
  } else {
    // Press stage, level stage, gradient-extremal stage.
    survivors([&](double* E, double* pose) {
      return rig_dimer_press_search(E, pose, body.data(), mol, N1, N2, nt, nr, d.gradient, d.trust, d.tolerance[0],
                                    evaluate);
    });
    double level = 0.0;
    if (master) {
      double Emin = 0.0, Emax = 0.0;
      for (int32_t i = 0; i < Nu; ++i) {
        // Seeding from the first entry matters for negative energies: for -3 and -1 the maximum
        // must be -1, not the initial 0. With no survivors both print as 0.
        if (i == 0 || energies[i] < Emin) Emin = energies[i];
        if (i == 0 || energies[i] > Emax) Emax = energies[i];
      }
      // Without a given energy, the level is the highest energy that survived the press stage, so
      // all survivors are at or below it.
      level = d.energy[0] != 0.0 ? d.energy[0] : Emax;
      std::printf(" Emin=%15.10lf\n", Emin);
      std::printf(" Emax=%15.10lf\n", Emax);
    }
    survivors([&](double* E, double* pose) {
      return rig_dimer_level_search(E, pose, body.data(), mol, N1, N2, nt, nr, level, d.trust, d.tolerance[0],
                                    evaluate);
    });
    for (int32_t i = 0; i < Nu; ++i) {
      double E = 0.0, F = 0.0;
      const int32_t r = rig_dimer_extremal_point(&E, &F, pose_at(i), body.data(), d.delta, mol, N1, N2, nt, nr,
                                                 d.analytic, d.trust, d.tolerance[0], d.iterations, d.print, evaluate);
      // Unlike the two stages before, any non-negative result is taken, and F is kept because it
      // orders the final list.
      if (master && r >= 0) accept(pose_at(i), E, F);
    }
  }
  if (!master) return;

  // Final list: distinct structures, ordered by F (0 for the energy
  // minima: the order of discovery), as "$molecule" groups.
  Nu = static_cast<int32_t>(found_e.size());
  forces = found_f;
  std::printf(" Nu=%d\n", Nu);
  const int32_t N = N1 + N2;
  std::vector<double> structures(3 * static_cast<size_t>(N) * (Nu > 0 ? Nu : 1));
  for (int32_t i = 0; i < Nu; ++i)
    build_structure(structures.data() + 3 * N * i, body.data(), found.data() + kDimerPoseLength * i, N1, N2, nt, nr);
  std::printf(" Nu=%d\n", Nu);
  std::vector<int32_t> keep(Nu > 0 ? Nu : 1);
  // The second pass repeats the selection on the list the first one shortened.
  for (int32_t pass = 0; pass < 2 && Nu > 0; ++pass) {
    const int32_t selected =
        mol_select_distinct_structures(structures.data(), mol->atomic_number, keep.data(), N, Nu, d.tolerance[1]);
    for (int32_t s = 0; s < selected; ++s) {
      // Moving entries forward in place relies on keep being in ascending order, so that keep[s]
      // is never below s. The four arrays must move together, as they share one index.
      std::memmove(structures.data() + 3 * N * s, structures.data() + 3 * N * keep[s], sizeof(double) * 3 * N);
      std::memmove(found.data() + kDimerPoseLength * s, found.data() + kDimerPoseLength * keep[s],
                   sizeof(double) * kDimerPoseLength);
      found_e[s] = found_e[keep[s]];
      forces[s] = forces[keep[s]];
    }
    Nu = selected;
  }
  std::printf(" Nu=%d\n", Nu);
  std::vector<int32_t> order(Nu);
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices, not the data, so structures, poses and energies stay aligned.
  std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return forces[a] < forces[b]; });
  for (int32_t i : order) {
    std::printf("E=%15.10lf F=%12.10lf u=", found_e[i], forces[i]);
    vec_print_matrix(found.data() + kDimerPoseLength * i, 1, kDimerPoseLength, 0);
  }
  for (int32_t k = 0; k < Nu; ++k) {
    // The molecule writer takes its coordinates from mol, so each structure is copied there before
    // printing.
    std::memcpy(mol->xyz, structures.data() + 3 * N * order[k], sizeof(double) * 3 * N);
    out_print_atomic_coordinates(mol->atomic_number, mol->xyz, N, 0);
    mol_write_input_group(stdout, mol, "mol>", 1);
    if (d.file[0] != '\0') {
      // Files are numbered from 1 in the order of the sorted list.
      const FileNameValue v = fname_int(k + 1);
      const std::string name = fname_make("file", d.file, "d", &v, 1, 255);
      std::printf(" > %s\n", name.c_str());
      std::FILE* f = fname_create(name.c_str());
      mol_write_input_group(f, mol, "", 1);
      // Buffered output may fail only when the file is closed, for example on a full disk, so the
      // result is checked here.
      if (std::fclose(f) != 0) run_fatal_stop_printf("\n dimer: cannot write \"%s\"\n", name.c_str());
    }
  }
  std::fflush(stdout);
  mem_release(mol);
}

}  // namespace kelvane
