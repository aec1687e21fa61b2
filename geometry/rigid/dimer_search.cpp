// Dimer searches: the trust-region minimiser in the rigid-body coordinates
// (energy, or the rigid-force objective with Gauss-Newton steps) and the two
// radial searches along the ray from molecule 1's centre through molecule
// 2's, the press search (a given radial force) and the level search (a
// given energy). The master decides; every node evaluates.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/rigid/dimer.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Only the master's argument matters; the other nodes get it back as the return value, so all must
// call this at the same point.
int32_t broadcast_int(int32_t value) {
  msg_transfer(&value, 1, 1, 0, 'b');
  return value;
}

double norm(const double* v, int32_t n) {
  double s = 0.0;
  for (int32_t i = 0; i < n; ++i) s += v[i] * v[i];
  return std::sqrt(s);
}

// The ray of the radial searches: r = |position|, u = position / r. False
// (with a line) when molecule 2's centre sits on molecule 1's.
bool radial_ray(const double* pose, double* r, double* u) {
  *r = norm(pose, 3);
  // Written as a negated comparison so that a NaN distance is refused as well as zero.
  if (!(*r > 0.0)) {
    std::printf(" radial search: molecule 2 sits on the centre of molecule 1, no ray to follow\n");
    return false;
  }
  for (int32_t k = 0; k < 3; ++k) u[k] = pose[k] / *r;
  return true;
}

// Energy and gradient at distance r along u (orientation kept); s is the
// radial derivative. The return value of the evaluation (all nodes).
int32_t radial_point(double* E, double* s, double* pose, double r, const double* u, const double* body,
                     Molecule* mol, int32_t N1, int32_t N2, int32_t nt, int32_t nr, RigEvaluate evaluate) {
  double B[16] = {}, t[6] = {}, G[6] = {};
  if (run_state.master) {
    // Only the position is rewritten; the rest of the pose keeps its orientation.
    for (int32_t k = 0; k < 3; ++k) pose[k] = r * u[k];
    rig_dimer_transform(nullptr, nullptr, nullptr, body + 3 * N1, pose, B, t, nt, nr, -1);
  }
  const int32_t result = rig_dimer_evaluate(E, G, nullptr, nullptr, nullptr, nullptr, t, B, body, nullptr, mol, N1,
                                            N2, nt, nr, 0, evaluate);
  // *s is set on the master only, and only when the evaluation returns 0. Both searches treat any
  // other value as failure.
  if (run_state.master && result == 0) {
    double q = 0.0;
    // Projects the gradient on the ray using the translational coordinates alone: t = (0,0,4) and
    // G = (0,0,-0.5) give q = -2 and, with r = 4, a slope of -0.5.
    for (int32_t k = 0; k < nt; ++k) q += G[k] * t[k];
    *s = q / r;
  }
  return result;
}

}  // namespace

// Returns 0 when converged, -1 when cap is below 1 or runs out, and -2 when an evaluation fails.
// f_form selects F instead of E as the function to work on, and gauss_newton makes the steps aim
// at a zero gradient of any kind instead of a minimum.
int32_t rig_dimer_minimise(double* E, double* pose, const double* body, const double* steps, Molecule* mol,
                           int32_t N1, int32_t N2, int32_t nt, int32_t nr, int32_t analytic, int32_t f_form,
                           int32_t gauss_newton, double trust, double tolerance, int32_t cap, int32_t print,
                           RigEvaluate evaluate) {
  (void)print;
  if (cap < 1) return -1;
  const int32_t n = nt + nr;
  for (int32_t it = 0; it < cap; ++it) {
    // Coordinates and basis are rebuilt from the pose in each pass, so the pose is all that
    // carries over between iterations.
    double B[16] = {}, t[6] = {}, G[6] = {}, H[21] = {}, F = 0.0, FG[6] = {}, FH[21] = {};
    if (run_state.master) rig_dimer_transform(nullptr, nullptr, nullptr, body + 3 * N1, pose, B, t, nt, nr, -1);
    if (rig_dimer_evaluate(E, G, H, f_form ? &F : nullptr, f_form ? FG : nullptr, f_form ? FH : nullptr, t, B, body,
                           steps, mol, N1, N2, nt, nr, analytic, evaluate) < 0)
      return -2;
    int32_t converged = 0;
    if (run_state.master) {
      double A[21], V[36], e[6], y[6], g[6], w[6], step[6], x[6] = {};
      std::memcpy(A, H, sizeof A);
      // This first decomposition only supplies m, the number of negative energy curvatures for the
      // printout; V and e are overwritten by the one below.
      la_jacobi_eigen(A, V, e, n, 0);
      int32_t m = 0;
      for (int32_t k = 0; k < n; ++k) m += e[k] < 0.0 ? 1 : 0;
      const double* wg = f_form ? FG : G;
      std::memcpy(A, f_form ? FH : H, sizeof A);
      la_jacobi_eigen(A, V, e, n, 0);
      int32_t l = 0;
      for (int32_t k = 0; k < n; ++k) {
        l += e[k] < 0.0 ? 1 : 0;
        y[k] = 0.0;
        for (int32_t c = 0; c < n; ++c) y[k] += V[k * n + c] * wg[c];
        // y is the gradient along eigenvector k. Gauss-Newton uses e*y and e*e, so the
        // unrestricted step is -y/e even for negative curvature: e = -2 and y = 0.1 give -0.2 and
        // 4, a step of 0.05.
        g[k] = gauss_newton ? e[k] * y[k] : y[k];
        w[k] = gauss_newton ? e[k] * e[k] : e[k];
      }
      la_trust_region_step(step, g, w, nullptr, nullptr, trust, n);
      for (int32_t k = 0; k < n; ++k)
        for (int32_t c = 0; c < n; ++c) x[c] += V[k * n + c] * step[k];
      const double dx = norm(x, n);
      converged = !(tolerance < dx) ? 1 : 0;
      const char mark = converged ? '*' : ' ';
      if (f_form)
        std::printf(" it=%2d %cE=%15.10lf f=%12.10lf g=%12.10lf d=%12.10lf m=%d,%d\n", it, mark, *E, F, norm(FG, n),
                    dx, m, l);
      else
        std::printf(" it=%2d %cE=%15.10lf g=%12.10lf d=%12.10lf m=%d\n", it, mark, *E, norm(G, n), dx, m);
      std::fflush(stdout);
      // The pose is left alone on convergence, so it still matches the *E just evaluated.
      if (!converged) {
        for (int32_t k = 0; k < n; ++k) t[k] += x[k];
        rig_dimer_transform(nullptr, nullptr, nullptr, body + 3 * N1, pose, B, t, nt, nr, 0);
      }
    }
    // The master alone knows the outcome; all nodes have to leave the loop in the same pass.
    if (broadcast_int(converged)) return 0;
  }
  return -1;
}

// Finds the distance at which the radial slope s equals -f. It walks in steps of trust until two
// distances bracket the target, then interpolates. Returns 0 when converged, -1 when there is no
// ray, no interpolation or no convergence, and -2 when an evaluation fails.
int32_t rig_dimer_press_search(double* E, double* pose, const double* body, Molecule* mol, int32_t N1, int32_t N2,
                               int32_t nt, int32_t nr, double f, double trust, double tolerance,
                               RigEvaluate evaluate) {
  enum Phase { kStart, kInward, kOutward, kSecant };
  // ra, ga hold the latest distance and slope with s above -f; rb, gb hold the latest with s at or
  // below it. r and u are meaningful on the master only.
  double r = 0.0, u[3] = {}, ra = 0.0, ga = 0.0, rb = 0.0, gb = 0.0;
  Phase phase = kStart;
  int32_t cap = -1;
  if (run_state.master && radial_ray(pose, &r, u)) {
    // Enough passes to cover twice the starting distance, and at least 32: r = 10 with trust 0.25
    // gives 80, while r = 3 gives 24 and is raised to 32. The value stays -1 if there is no ray,
    // which sends every node out below.
    cap = static_cast<int32_t>(2.0 * r / trust);
    if (cap < 32) cap = 32;
  }
  cap = broadcast_int(cap);
  if (cap < 0) return -1;
  auto print_bracket = [&]() { std::printf(" r0=%12.10lf,%12.10lf g0=%13.10lf,%13.10lf\n", rb, ra, gb, ga); };
  for (int32_t it = 0; it < cap; ++it) {
    double s = 0.0;
    if (radial_point(E, &s, pose, r, u, body, mol, N1, N2, nt, nr, evaluate) != 0) return -2;
    int32_t status = 0;  // 1 converged, -1 failed
    if (run_state.master) {
      const bool above = s > -f;
      bool bracket = false;
      switch (phase) {
        case kStart:
          // The side of the first point fixes the direction of the walk: inward when the slope is
          // above the target, outward otherwise. It continues until the slope falls on the other
          // side.
          if (above)
            ra = r, ga = s, phase = kInward, r -= trust;
          else
            rb = r, gb = s, phase = kOutward, r += trust;
          print_bracket();
          break;
        case kInward:
          if (above) {
            ra = r, ga = s;
            print_bracket();
            r -= trust;
          } else {
            rb = r, gb = s, bracket = true;
          }
          break;
        case kOutward:
          if (above) {
            ra = r, ga = s, bracket = true;
          } else {
            rb = r, gb = s;
            print_bracket();
            r += trust;
          }
          break;
        case kSecant: {
          // Interpolates between the current point and the nearer end of the bracket, taking b on
          // a tie.
          const bool from_b = std::fabs(r - ra) >= std::fabs(r - rb);
          const double denominator = from_b ? s - gb : s - ga;
          if (denominator == 0.0) {
            std::printf(" radial search: equal slopes at two points, no interpolation\n");
            status = -1;
            break;
          }
          // Must come before the ends are replaced below, since it needs the old end. With f = 0,
          // rb = 5, gb = -0.2, r = 5.5 and s = 0.05, v = 5 + 0.2*0.5/0.25 = 5.4.
          const double v = from_b ? rb + (-f - gb) * (r - rb) / denominator : ra + (-f - ga) * (r - ra) / denominator;
          if (above)
            ra = r, ga = s;
          else
            rb = r, gb = s;
          status = !(tolerance < std::fabs(v - r)) ? 1 : 0;
          std::printf(" %cr=%12.10lf g=%13.10lf E=%15.10lf\n", status == 1 ? '*' : ' ', r, s, *E);
          if (status == 0) r = v;
          break;
        }
      }
      if (bracket) {
        if (ga == gb) {
          std::printf(" radial search: equal slopes at two points, no interpolation\n");
          status = -1;
        } else {
          // The first interpolation uses both ends of the new bracket: f = 0.1, rb = 5, gb = -0.3,
          // ra = 5.5 and ga = 0.1 give 5.25.
          const double v = rb + (-f - gb) * (ra - rb) / (ga - gb);
          status = !(tolerance < std::fabs(v - r)) ? 1 : 0;
          print_bracket();
          // r moves only while unconverged, so on success the pose stays where *E was evaluated.
          if (status == 0) r = v;
          phase = kSecant;
        }
      }
      std::fflush(stdout);
    }
    status = broadcast_int(status);
    if (status == 1) return 0;
    if (status < 0) return -1;
  }
  return -1;
}

// Newton iteration for E(r) = level along the ray, with at most 16 evaluations. Returns 0 when
// converged, -1 when there is no ray, the slope is zero or the passes run out, and -2 when an
// evaluation fails.
int32_t rig_dimer_level_search(double* E, double* pose, const double* body, Molecule* mol, int32_t N1, int32_t N2,
                               int32_t nt, int32_t nr, double level, double trust, double tolerance,
                               RigEvaluate evaluate) {
  double r = 0.0, u[3] = {};
  // The ray is computed on the master only, because the other nodes short-circuit past it, and its
  // failure is shared so that all return together.
  if (broadcast_int(run_state.master && !radial_ray(pose, &r, u) ? 1 : 0)) return -1;
  for (int32_t it = 0; it < 16; ++it) {
    double s = 0.0;
    if (radial_point(E, &s, pose, r, u, body, mol, N1, N2, nt, nr, evaluate) != 0) return -2;
    int32_t status = 0;
    if (run_state.master) {
      if (s == 0.0) {
        std::printf(" radial search: zero slope, no step to the level\n");
        status = -1;
      } else {
        double o = (level - E[0]) / s;
        // For level = -0.01, E = -0.03 and s = 0.1 the full step is 0.2, which a trust radius of
        // 0.1 cuts to 0.1. The convergence test sees the cut step, so tolerance has to be smaller
        // than trust.
        if (std::fabs(o) > trust) o = o > 0.0 ? trust : -trust;
        status = !(tolerance < std::fabs(o)) ? 1 : 0;
        std::printf(" it=%2d %cr=%12.10lf E=%15.10lf\n", it, status == 1 ? '*' : ' ', r, *E);
        if (status == 0) r += o;
      }
      std::fflush(stdout);
    }
    status = broadcast_int(status);
    if (status == 1) return 0;
    if (status < 0) return -1;
  }
  return -1;
}

}  // namespace kelvane
