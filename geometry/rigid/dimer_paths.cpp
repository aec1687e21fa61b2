// Job "global-path" of task DIMER: gradient-extremal points from the
// starting poses, and walks from each along its gradient-extremal curve in
// both directions; points met on the way join the walk's path, walks that
// reach a stationary point record it as a path end.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "geometry/rigid/dimer.h"
#include "linalg/print.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Plain Euclidean distance over the whole pose, so position and orientation components count with
// equal weight.
double pose_distance(const double* a, const double* b) {
  double s = 0.0;
  for (int32_t k = 0; k < kDimerPoseLength; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
  return std::sqrt(s);
}

double pose_dot(const double* a, const double* b) {
  double s = 0.0;
  for (int32_t k = 0; k < kDimerPoseLength; ++k) s += a[k] * b[k];
  return s;
}

// Gives every node the master's value. It is a collective call: all nodes must reach it, and in
// the same order.
int32_t broadcast_int(int32_t value) {
  msg_transfer(&value, 1, 1, 0, 'b');
  return value;
}

}  // namespace

// The results are complete on the master only. Rows of poses and energies hold the extremal points
// first, then the path ends. In a path, a code of 0 or more is a point index and a negative code
// is an end, stored as -1 - index.
void rig_dimer_paths(DimerPathResult* result, const double* starts, int32_t Nu, const DimerPathSettings& s,
                     const double* body, Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr,
                     RigEvaluate evaluate) {
  const bool master = run_state.master != 0;
  constexpr int32_t P7 = kDimerPoseLength;
  std::vector<double>& poses = result->poses;
  std::vector<double> tangents, start(P7, 0.0);
  result->energies.clear();
  result->forces.clear();
  poses.clear();
  // Extremal points from every start.
  for (int32_t i = 0; i < Nu; ++i) {
    // E = 0 makes the search hold the energy level of the starting pose itself.
    double E = 0.0, F = 0.0, r = 0.0, direction[P7] = {};
    if (master) std::memcpy(start.data(), starts + P7 * i, sizeof(double) * P7);
    // The status is the same on all nodes, so they skip a failed start together.
    if (rig_dimer_extremal_point(&E, &F, start.data(), body, s.delta, mol, N1, N2, nt, nr, s.analytic, 0.25,
                                 s.tolerance[0], 20, 0, evaluate) != 0)
      continue;
    rig_dimer_extremal_tangent(&r, direction, start.data(), body, s.delta, mol, N1, N2, nt, nr, s.analytic, evaluate);
    if (!master) continue;
    std::printf("o:");
    vec_print_matrix(start.data(), 1, P7, 0);
    std::printf("r=%10.8lf\n", r);
    double nearest = 0.0;
    const size_t count = result->energies.size();
    for (size_t k = 0; k < count; ++k) {
      const double d = pose_distance(start.data(), poses.data() + P7 * k);
      if (k == 0 || d < nearest) nearest = d;
    }
    std::printf("d=%12.10lf\n", nearest);
    // A start that converges onto a known point is dropped: with a tolerance of 0.01, a nearest
    // distance of 0.004 is a duplicate and 0.02 is new. tangents grows in step with poses, as the
    // walks index both by point.
    if (count == 0 || !(nearest <= s.tolerance[1])) {
      poses.insert(poses.end(), start.begin(), start.end());
      tangents.insert(tangents.end(), direction, direction + P7);
      result->energies.push_back(E);
      result->forces.push_back(F);
    }
  }
  int32_t points = master ? static_cast<int32_t>(result->energies.size()) : 0;
  if (master) std::printf(" Nu=%d\n", points);
  // Only the master collected points, yet all nodes need the count to run the same loops.
  points = broadcast_int(points);

  // path_of, members and counts are maintained by the master alone, which is why decisions based
  // on them are broadcast. members holds all paths end to end and counts their lengths.
  std::vector<int32_t> path_of(points, -1), members, counts;
  std::vector<double> ends;  // path-end minima, 7 doubles each
  std::vector<double> x(P7, 0.0), t(P7, 0.0), previous(P7, 0.0);
  for (int32_t p = 0; p < points; ++p) {
    if (broadcast_int(master && path_of[p] >= 0 ? 1 : 0)) continue;
    const int32_t path = static_cast<int32_t>(counts.size());
    const size_t first = members.size();
    if (master) {
      path_of[p] = path;
      members.push_back(p);
    }
    for (int32_t pass = 0; pass < 2; ++pass) {
      if (master) {
        std::printf("point=%d%c\n", p, pass == 0 ? '-' : '+');
        std::memcpy(x.data(), poses.data() + P7 * p, sizeof(double) * P7);
        // Reversing after the first walk puts the starting point last, so the second walk extends
        // the path from its other side: [0,3,5,-1] becomes [-1,5,3,0], and meeting point 4 gives
        // [-1,5,3,0,4].
        if (pass == 1) std::reverse(members.begin() + first, members.end());
      }
      // Counts steps while the walk runs, and goes negative to end it: -1 near a stationary point,
      // -2 outside the energy window, -3 too far apart, -4 not re-converged.
      int32_t counter = 0;
      double r0 = 0.0;
      while (true) {
        rig_dimer_extremal_tangent(&r0, t.data(), x.data(), body, s.delta, mol, N1, N2, nt, nr, s.analytic, evaluate);
        if (master) {
          std::printf(" r0=%11.8lf\n", r0);
          int32_t m = -1;
          double sm = 0.0;
          for (int32_t i = 0; i < points; ++i) {
            if (i == p) continue;
            const double si = pose_distance(poses.data() + P7 * i, x.data());
            const double c = pose_dot(tangents.data() + P7 * i, t.data());
            // The absolute value is needed because a tangent's sign is arbitrary. A point that
            // already belongs to another path stays there and the contact is only printed.
            if (si < s.step && std::fabs(c) > 0.75) {
              std::printf(" %3d,%3d : r=%8.6lf c=%8.5lf\n", p, i, si, c);
              if (path_of[i] < 0) {
                path_of[i] = path;
                members.push_back(i);
              } else if (path_of[i] != path) {
                std::printf(" k(%d)=%d,%d\n", i, path_of[i], path);
              }
            }
            if (m < 0 || si < sm) m = i, sm = si;
          }
          std::printf(" m=%3d s=%8.6lf\n", m, sm);
          // The estimated stationary point lies within one step, so another step could pass it;
          // the minimiser below takes over from here.
          if (r0 < s.step) {
            std::printf(" ooo");
            counter = -1;
          } else {
            // Keeps the walk from turning back when the tangent comes out with the opposite sign.
            // At counter 0 previous is still empty or left from an earlier walk, so it is not
            // consulted.
            if (counter > 0 && pose_dot(t.data(), previous.data()) < 0.0) {
              std::printf("-");
              for (double& v : t) v = -v;
            }
            const double sign = pass == 0 ? s.step : -s.step;
            for (int32_t k = 0; k < P7; ++k) x[k] += sign * t[k];
          }
        }
        counter = broadcast_int(counter);
        if (counter < 0) break;
        double E = 0.0, F = 0.0;
        // Entering with E = 0 re-converges on the contour through the stepped pose, which is how
        // the walk moves from level to level.
        if (rig_dimer_extremal_point(&E, &F, x.data(), body, s.delta, mol, N1, N2, nt, nr, s.analytic, s.trust,
                                     s.tolerance[0], 20, 0, evaluate) != 0) {
          counter = -4;  // re-convergence failed: no path end
          break;
        }
        if (master) {
          // A limit of exactly 0 means no limit: {0, 0.5} stops the walk only above 0.5.
          if ((s.energy[0] != 0.0 && E < s.energy[0]) || (s.energy[1] != 0.0 && E > s.energy[1])) {
            counter = -2;
            std::printf(" emax");
          }
          if (std::sqrt(x[0] * x[0] + x[1] * x[1] + x[2] * x[2]) > s.rm) {
            counter = -3;
            std::printf(" rmax");
          }
          previous = t;
        }
        counter = broadcast_int(counter);
        if (counter < 0) break;
        // Allows 1000 steps. The count then stands at 1000, so such a walk records no path end.
        if (++counter > 999) break;
      }
      if (counter != -1) continue;
      double E = 0.0;
      // Both flags are 1, so this solves for a stationary point of F and not for an energy
      // minimum. The call comes before the master test because every node must take part in it.
      if (rig_dimer_minimise(&E, x.data(), body, s.delta, mol, N1, N2, nt, nr, s.analytic, 1, 1, s.trust,
                             s.tolerance[0], 20, 0, evaluate) != 0 ||
          !master)
        continue;
      const int32_t J = static_cast<int32_t>(ends.size() / P7);
      int32_t nearest_end = -1;
      double d = 0.0;
      for (int32_t j = 0; j < J; ++j) {
        const double dj = pose_distance(ends.data() + P7 * j, x.data());
        if (nearest_end < 0 || dj < d) nearest_end = j, d = dj;
      }
      std::printf("d=%12.10lf\n", d);
      if (J == 0 || d > s.tolerance[1]) {
        ends.insert(ends.end(), x.begin(), x.end());
        nearest_end = J;
        result->energies.push_back(E);
        result->forces.push_back(0.0);
      }
      // The offset of 1 keeps end 0 (code -1) distinct from point 0; end 2 becomes -3. Walks
      // reaching the same end share its code.
      members.push_back(-1 - nearest_end);
    }
    if (master) counts.push_back(static_cast<int32_t>(members.size() - first));
  }
  if (!master) return;
  size_t at = 0;
  result->paths.clear();
  for (size_t path = 0; path < counts.size(); ++path) {
    std::printf(" %4d:", static_cast<int32_t>(path));
    std::vector<int32_t> list(members.begin() + at, members.begin() + at + counts[path]);
    for (int32_t code : list) std::printf(" %4d", code);
    std::printf("\n");
    result->paths.push_back(list);
    // Moves on to the next path's slice: counts of 5 and 2 select members 0 to 4, then 5 and 6.
    at += counts[path];
  }
  // The path-end minima follow the points; their energies were appended in
  // the order they were found.
  poses.insert(poses.end(), ends.begin(), ends.end());
  // Marks the boundary in poses and energies: end j sits in row points + j.
  result->points = points;
}

}  // namespace kelvane
