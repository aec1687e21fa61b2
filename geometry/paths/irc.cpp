// Task IRC: the intrinsic reaction coordinate, traced point by point in
// mass-weighted Cartesian coordinates from a saddle point (along a Hessian
// mode) or from any structure (along the gradient). Each point is a
// constrained minimisation on a hypersphere about a pivot, or a single
// evaluation with a predicted step (step mode -1), or a curved step whose
// shape is solved so that the predicted end gradient lies along its end
// tangent (step modes 2 and above).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "geometry/paths/path_support.h"
#include "geometry/path_table.h"
#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "geometry/vibrations.h"
#include "linalg/diag.h"
#include "linalg/ortho.h"
#include "linalg/solve.h"
#include "molecule/elements.h"
#include "molecule/output.h"

namespace kelvane {

using namespace paths;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = 180.0 / kPi;

struct IrcSettings {
  int32_t massw = 1, saddle = 1, follow = 0, circle = 1, points = 1000, back = 0, down = 1;
  int32_t local[2] = {-1, 0};
  double tol_g = 1e-4, tol_x = 1e-2, r = 0.1, r1 = 0.1, b0 = 0.0, b1 = 0.0;
  double t_max = 0.05, t_min = 0.003125;
  int32_t max_steps = 128, exact = 0, grid = 0, bend_mode = 0;
  double de0 = 0.0, b = 0.0;
};

IrcSettings read_settings() {
  IrcSettings s;
  s.massw = get<int32_t>("Opt.massw");
  s.saddle = get<int32_t>("Opt.saddle");
  s.follow = get<int32_t>("Opt.follow");
  s.circle = get<int32_t>("Opt.circle");
  s.points = get<int32_t>("Opt.points");
  s.back = get<int32_t>("Opt.back");
  s.down = get<int32_t>("Opt.down");
  rec_read("Opt.localize", 0, s.local, 8);
  double v[3];
  get_array("Opt.tolerance", v, 2);
  s.tol_g = v[0], s.tol_x = v[1];
  get_array("Opt.radius", v, 2);
  s.r = v[0], s.r1 = v[1];
  get_array("Opt.bend", v, 2);
  s.b0 = v[0], s.b1 = v[1];
  get_array("Opt.trust", v, 2);
  s.t_max = v[0], s.t_min = v[1];
  s.max_steps = get<int32_t>("Opt.MaxSteps");
  s.exact = get<int32_t>("Opt.exact");
  s.de0 = get<double>("Opt.de0");
  s.grid = rec_exists("grid") ? get<int32_t>("grid") : 0;

  if (s.circle < 0) s.r1 = s.r;
  s.t_max = std::fmin(s.t_max, s.r / 2.0);
  s.t_min = std::fmin(s.t_min, s.t_max / 32.0);
  if (s.b0 <= 0.0) {
    s.b0 = s.b1 = 0.0;
    s.bend_mode = 0;
  } else {
    s.bend_mode = s.b1 == 0.0 ? 1 : 2;
  }
  s.b = s.circle == 1 ? s.b0 / 2.0 : s.b0;
  if (s.bend_mode == 0 && (s.circle == -1 || s.circle >= 2))
    stop("\n IRC: circle=%d needs a positive bend stiffness (bend=)\n", s.circle);
  if (s.bend_mode == 2 && s.circle != -1)
    stop("\n IRC: a second bend coefficient is used only with circle=-1\n");
  if (s.max_steps < 1) stop("\n IRC: steps=%d leaves no cycle to optimise a path point\n", s.max_steps);
  if (!(s.r > 0.0) || !(s.r1 > 0.0)) stop("\n IRC: the step radius must be positive (radius=)\n");
  return s;
}

// The structure of the weighted coordinates X as "Molecule".
void write_structure(Molecule* mol, const double* X, const double* w, int32_t n) {
  for (int32_t i = 0; i < n; ++i) mol->xyz[i] = X[i] / w[i];
  mol_write("Molecule", mol);
}

void print_point(Molecule* mol, const double* X, const double* w, int32_t n, int32_t k, double s,
                 double E, double g) {
  for (int32_t i = 0; i < n; ++i) mol->xyz[i] = X[i] / w[i];
  std::printf("IRC> point %3d: distance = %12.8lf E = %14.8lf g = %10.8lf\n", k, s, E, g);
  mol_write_input_group(stdout, mol, "IRC>", 1);
  if (mol->zmatrix[0] != 0) mol_write_input_group(stdout, mol, "irc>", 0);
}

// The listing of points 0 .. L, the energy extrema from parabolas through
// three neighbours, the coordinate tables and the energy profile.
void list_path(Molecule* mol, const double* w, const double* s, const double* E, const double* g, int32_t n,
               int32_t L, int32_t back) {
  Vec X(n);
  std::printf("\n\n REACTION PATH:\n");
  for (int32_t t = 0; t <= L; ++t) {
    const int32_t k = back ? L - t : t;
    get_array("Opt.Xs", X.data(), n, static_cast<int64_t>(k) * n);
    print_point(mol, X.data(), w, n, k, s[k], E[k], g[k]);
  }
  if (L > 2) {
    for (int32_t i = 2; i <= L - 1; ++i) {
      if ((E[i] - E[i + 1]) * (E[i - 1] - E[i]) > 0.0) continue;
      const double hs = 2.0 * ((E[i + 1] - E[i]) / (s[i + 1] - s[i]) - (E[i - 1] - E[i]) / (s[i - 1] - s[i])) /
                        (s[i + 1] - s[i - 1]);
      const double gs = ((E[i + 1] - E[i]) * (s[i] - s[i - 1]) / (s[i + 1] - s[i]) +
                         (E[i] - E[i - 1]) * (s[i + 1] - s[i]) / (s[i] - s[i - 1])) /
                        (s[i + 1] - s[i - 1]);
      const bool max = hs < 0.0;
      std::printf("%s %2d: s= %12.8lf E= %14.8lf g= %10.8lf gs= %11.8lf hs= %11.8lf -gs/hs= %11.8lf\n",
                  max ? "R_MAX>" : "R_MIN>", i, s[i], E[i], g[i], gs, hs, -gs / hs);
      get_array("Opt.Xs", X.data(), n, static_cast<int64_t>(i) * n);
      for (int32_t c = 0; c < n; ++c) mol->xyz[c] = X[c] / w[c];
      mol_write_input_group(stdout, mol, max ? "R_MAX>" : "R_MIN>", 1);
      if (mol->zmatrix[0] != 0) mol_write_input_group(stdout, mol, max ? "r_max>" : "r_min>", 0);
    }
  }
  for (int32_t t = 0; t <= L; ++t) {
    const int32_t k = back ? L - t : t;
    get_array("Opt.Xs", X.data(), n, static_cast<int64_t>(k) * n);
    for (int32_t c = 0; c < n; ++c) mol->xyz[c] = X[c] / w[c];
    std::printf(" path point %3d: distance = %12.8lf E = %14.8lf\n", k, s[k], E[k]);
    out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
  }
  path_print_energy_table(s, E, g, L + 1);
}

}  // namespace

void path_task_irc(PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  IrcSettings S;
  Molecule* mol = nullptr;
  int32_t head[6] = {0, 0, 0, 0, 0, 0};  // n, points, circle, MaxSteps, exact, saddle
  if (master) {
    std::printf("\n -----------------------------\n Intrinsic Reaction Coordinate\n -----------------------------\n");
    mol = mol_read(0, "Molecule");
    S = read_settings();
    require_given_result("IRC", S.saddle ? 2 : 1);
    std::printf(" n = %d, back = %d, down = %d\n", S.follow + 1, S.back, S.down);
    if (S.bend_mode != 0) std::printf(" bend = %12.10lf, %12.10lf\n", S.b0, S.b1);
    std::printf(" r = %12.10lf\n", S.r);
    if (S.de0 != 0.0) std::printf(" de0 = %12.10lf\n", S.de0);
    head[0] = 3 * mol->natom, head[1] = S.points, head[2] = S.circle;
    head[3] = S.max_steps, head[4] = S.exact, head[5] = S.saddle;
  }
  msg_transfer(head, 6, 1, 0, 'b');
  const int32_t n = head[0], points = head[1], circle = head[2], max_steps = head[3];
  const int32_t exact = head[4], saddle = head[5];
  const int64_t rows = static_cast<int64_t>(points > 0 ? points : 0) + 1;

  Vec w(n, 1.0), X(n), P(n), G(n, 0.0), Gp(n, 0.0), Xp(n), P0(n), dx(n, 0.0), y(n, 0.0), C(n, 0.0);
  Vec g(n), D(n), h(n), u(n), ge(n), Hs(n), R(6 * static_cast<size_t>(n)), q(n);
  Vec H(tri(n)), V(static_cast<size_t>(n) * n), e(n);
  Vec s(rows, 0.0), E(rows, 0.0), gk(rows, 0.0);
  int32_t nrigid = 0;
  double p6[6];

  if (master) {
    rec_allocate("Opt.Xs", 8 * rows * n);
    rec_allocate("Opt.Gs", 8 * rows * n);
    rec_allocate("Opt.Ps", 8 * rows * n);
    for (int32_t a = 0; a < mol->natom; ++a) {
      const double wa = S.massw ? std::sqrt(mol->mass[a]) : 1.0;
      w[3 * a] = w[3 * a + 1] = w[3 * a + 2] = wa;
    }
    for (int32_t i = 0; i < n; ++i) X[i] = w[i] * mol->xyz[i];
  }

  // Start direction.
  if (saddle) {
    if (master) {
      get_array("Hessian", H.data(), tri(n));
      put_array("Opt.Hx", H.data(), tri(n));
      if (S.down < 1) {
        const int32_t m = opt_rigid_motion_vectors(R.data(), mol->xyz, n);
        double hmax = 0.0;
        for (double v : H) hmax = std::fmax(hmax, std::fabs(v));
        la_shift_directions(H.data(), R.data(), 1.0 + n * hmax, n, m);
      }
      Vec inv(n);
      for (int32_t i = 0; i < n; ++i) inv[i] = 1.0 / w[i];
      packed_scale(H.data(), inv.data(), n);
    }
    la_diagonalize(H.data(), V.data(), e.data(), n);
    if (master) {
      const int32_t fl = S.local[0], ml = S.local[1];
      if (fl >= 0 && ml > 0 && fl + ml <= n) {
        std::printf(" localize modes: %d, %d\n h:", fl + 1, ml);
        for (int32_t j = 0; j < ml; ++j) std::printf(" %12.6lf", e[fl + j]);
        std::printf("\n");
        vib_localize_modes(V.data() + static_cast<int64_t>(fl) * n, mol->xyz, e.data() + fl, mol->natom, ml);
        std::printf(" h:");
        for (int32_t j = 0; j < ml; ++j) std::printf(" %12.6lf", e[fl + j]);
        std::printf("\n");
      }
      int32_t f = S.follow;
      if (S.down > 0) {
        f = 0;
        if (e[0] >= -1e-6) stop(" lowest eigenvalue = %8.1e: is it a saddle point?\n", e[0]);
      }
      if (f < 0 || f >= n) stop("\n IRC: follow=%d is not a mode of the %d coordinates\n", f + 1, n);
      for (int32_t i = 0; i < n; ++i) P[i] = V[static_cast<int64_t>(f) * n + i];
      int32_t big = 0;
      for (int32_t i = 1; i < n; ++i)
        if (std::fabs(P[i]) > std::fabs(P[big])) big = i;
      if (P[big] < 0.0) for (double& v : P) v = -v;
      if (S.back != 0) for (double& v : P) v = -v;
      if (S.massw != 0)
        std::printf(" frequency = %7.2lfi cm^-1:\n",
                    std::sqrt(std::fabs(e[f] * mol_isotope_mass(1) / 1836.11)) * 219474.6);
      else
        std::printf(" eigenvalue = %10.8lf\n", e[f]);
    }
  } else if (master) {
    get_array("Gradient", g.data(), n);
    for (int32_t i = 0; i < n; ++i) P[i] = g[i] / w[i];
    path_model_hessian(H.data(), mol->xyz, mol->atomic_number, mol->natom);
    put_array("Opt.Hx", H.data(), tri(n));
  }

  if (master) {
    nrigid = weighted_rigid_motions(R.data(), mol->xyz, w.data(), n);
    remove_rigid_motions(P.data(), R.data(), nrigid, n, p6);
    const double l = norm(P.data(), n);
    if (!(l > 0.0)) stop("\n IRC: the starting direction has no internal component\n");
    for (double& v : P) v = -v / l;
    std::printf(" mode components:\n");
    for (int32_t a = 0; a < n; a += 3) std::printf(" %10.6lf %10.6lf %10.6lf\n", P[a], P[a + 1], P[a + 2]);
  }

  // The curved steps (circle >= 2): the curvature measured at the previous
  // point (kappa0 along C, when `bent`), the solved circle's curvature and
  // the curve (kappa0, kappa1, tau) of the higher modes.
  Vec inv(n);
  for (int32_t i = 0; i < n; ++i) inv[i] = 1.0 / w[i];
  double kappa0 = 0.0, kappa = 0.0, curve[3] = {0.0, 0.0, 0.0};
  bool bent = false;
  // Returns 1 when the curve equations were solved.
  auto curved_solve = [&](const double* Gv, const double* Hm, double rk) {
    const double o = 2.0 * rk, tol = S.tol_x / 1000.0;
    int32_t solved = 0;
    if (circle == 2) {
      solved = path_curved_step_circle(dx.data(), P.data(), P0.data(), C.data(), &kappa, Gv, Hm, kappa0, o, S.b0,
                                       tol, n);
      std::printf(" curvature = %10.8lf\n", kappa);
      return solved;
    }
    if (bent) {
      curve[0] = kappa0;
      solved = path_curved_step_helix(dx.data(), P.data(), P0.data(), C.data(), curve, Gv, Hm, o, S.b0, tol, n);
    } else {
      solved = path_curved_step_ramp(dx.data(), P.data(), P0.data(), curve, Gv, Hm, o, S.b0, tol, n);
    }
    std::printf(" curvature = %10.8lf, %11.8lf torsion = %11.8lf\n", curve[0], curve[0] + curve[1] * o, curve[2]);
    return solved;
  };

  double t = S.t_max / 4.0, E_prev = 0.0, mx = 0.0;
  int32_t last = points;
  int32_t state = 0;
  for (int32_t k = 0; k <= points; ++k) {
    const double rk = k <= 1 ? S.r1 : S.r;
    if (master) {
      if (k == 0) {
        std::printf("\n Single Point Calculation:\n\n");
      } else {
        if (circle < 0)
          std::printf("\n Path Point %2d:\n  radius=%10.8lf\n\n", k, rk);
        else
          std::printf("\n Constrained Optimization for Path Point %2d:\n  radius=%10.8lf\n\n", k, rk);
        Xp = X;
        P0 = P;
        if (S.bend_mode == 1) {
          const double pg = dot(P0.data(), G.data(), n);
          for (int32_t i = 0; i < n; ++i) C[i] = G[i] - pg * P0[i];
          const double kappa = norm(C.data(), n);
          bent = kappa > S.tol_g;
          kappa0 = bent ? kappa / S.b0 : 0.0;
          std::printf(" curvature = %10.8lf (%c)\n", kappa0, bent ? '+' : '-');
          for (double& v : C) v = bent ? -v / kappa : 0.0;
        }
        if (circle == -1) {
          s[k] = s[k - 1] + (S.back ? -rk : rk);
        } else if (circle >= 2) {
          s[k] = s[k - 1] + (S.back ? -2.0 * rk : 2.0 * rk);
          if (exact) {
            get_array("Opt.Hx", H.data(), tri(n));
            packed_scale(H.data(), inv.data(), n);
          }
          curved_solve(G.data(), exact ? H.data() : nullptr, rk);
        } else {
          dx = P0;
          if (S.bend_mode != 0) {
            for (int32_t i = 0; i < n; ++i) dx[i] -= rk / S.b * G[i];
            const double l = norm(dx.data(), n);
            for (double& v : dx) v /= l;
          }
          for (double& v : dx) v *= rk;
          if (circle != 0)
            for (int32_t i = 0; i < n; ++i) Xp[i] += rk * P0[i], dx[i] += rk * P0[i];
        }
        std::printf(" displacement = %10.8lf\n", norm(dx.data(), n));
        for (int32_t i = 0; i < n; ++i) X[i] += dx[i];
      }
    }

    int32_t fgrid = 0;
    struct { double d = 1.0, dsq = 1.0, theta = 0.0; } cyc;
    for (int32_t i = 0; i < max_steps; ++i) {
      int32_t adapt = 0;
      if (master) {
        write_structure(mol, X.data(), w.data(), n);
        mol_write_input_group(stdout, mol, "mol>", 0);
        out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
        if (i == 0) {
          fgrid = S.grid == 0 ? 1 : 0;
          adapt = k == 0 ? S.grid : 0;
        } else if (fgrid == 0 && mx < 10.0 * S.tol_x) {
          std::printf("\n resetting the grid\n");
          fgrid = 1;
          adapt = S.grid;
        }
        put<int32_t>("grid_adapt", adapt);
      }
      evaluate(exact ? 2 : 1);
      state = 0;
      if (master) {
        const double energy = get<double>("Energy");
        E[k] = energy;
        get_array("Gradient", g.data(), n);
        for (int32_t j = 0; j < n; ++j) g[j] /= w[j], G[j] = g[j];
        if (circle == -1) {
          // One evaluation per point; the next step is predicted here.
          if (k == 0) {
            const double rho = dot(P.data(), G.data(), n);
            for (int32_t j = 0; j < n; ++j) C[j] = G[j] - rho * P[j];
            for (int32_t j = 0; j < n; ++j) dx[j] = P[j] - S.r / (2.0 * S.b0) * C[j];
            remove_rigid_motions(dx.data(), R.data(), nrigid, n, p6);
            const double l = norm(dx.data(), n);
            for (double& v : dx) v *= S.r / l;
          } else {
            C = G;
            if (S.bend_mode == 2)
              for (int32_t j = 0; j < n; ++j) C[j] += S.b1 / S.r * (G[j] - Gp[j]);
            D = P;
            for (int32_t j = 0; j < n; ++j) P[j] = dx[j] - S.r * S.r / (2.0 * S.b0) * C[j];
            remove_rigid_motions(P.data(), R.data(), nrigid, n, p6);
            const double l = norm(P.data(), n);
            if (!(l > 0.0)) stop("\n IRC: the predicted tangent of point %d vanishes\n", k);
            for (double& v : P) v /= l;
            const double rho = dot(P.data(), dx.data(), n);
            for (int32_t j = 0; j < n; ++j) dx[j] = 2.0 * rho * P[j] - dx[j];
            std::printf(" angle = %10.6lf\n", std::acos(std::fmin(dot(D.data(), P.data(), n), 1.0)) * kDeg);
          }
          Gp = G;
          std::printf(" p6=");
          for (double v : p6) std::printf(" %10.6lf", v);
          std::printf("\n");
          state = 1;
        } else if (k > 0) {
          state = 0;
        }
      }
      if (circle == -1 || k == 0) break;

      // One optimisation cycle of the constrained point.
      if (master) {
        std::printf("\n Optimization Cycle %2d:\n", i);
        get_array(exact ? "Hessian" : "Opt.Hx", H.data(), tri(n));
        packed_scale(H.data(), inv.data(), n);
        for (int32_t j = 0; j < n; ++j) y[j] += g[j];
        packed_times(Hs.data(), H.data(), dx.data(), n);
        const double dy = dot(dx.data(), y.data(), n), dhs = dot(dx.data(), Hs.data(), n);
        if (!exact && (adapt == 0 || i == 0)) {
          std::printf(" update H\n");
          // Pairs with a non-positive curvature would break the update.
          if (dy > 0.0 && dhs > 0.0)
            for (int32_t a = 0; a < n; ++a)
              for (int32_t b = 0; b <= a; ++b)
                H[tri(a) + b] += y[a] * y[b] / dy - Hs[a] * Hs[b] / dhs;
        }
        const double hh = dot(Hs.data(), Hs.data(), n);
        const double rho = hh > 0.0 ? dot(y.data(), Hs.data(), n) / hh : 1.0;
        if (std::fabs(rho - 1.0) < 0.15) t *= 2.0;
        else if (std::fabs(rho - 1.0) > 0.3) t /= 2.0;
        t = std::fmin(std::fmax(t, S.t_min), S.t_max);
        for (int32_t j = 0; j < n; ++j) y[j] = -g[j];
        Vec Hc = H;
        packed_scale(Hc.data(), w.data(), n);
        put_array("Opt.Hx", Hc.data(), tri(n));

        if (circle >= 2) {
          // Curved step: the curve re-solved from the previous point with the
          // gradient carried back to it through the model Hessian.
          if (i == 0) E_prev = E[k - 1];
          std::printf(" Energy = %14.8lf, change = %11.8lf\n", E[k], E[k] - E_prev);
          E_prev = E[k];
          Vec gq(n);
          for (int32_t j = 0; j < n; ++j) D[j] = X[j] - Xp[j];
          packed_times(gq.data(), H.data(), D.data(), n);
          for (int32_t j = 0; j < n; ++j) gq[j] = g[j] - gq[j];
          // A curve whose equations were not solved within the Newton passes
          // repeats the same truncated corrections: it never counts as
          // converged.
          const int32_t solved = curved_solve(gq.data(), H.data(), rk);
          for (int32_t j = 0; j < n; ++j) dx[j] -= D[j];
          const double dn2 = dot(dx.data(), dx.data(), n);
          mx = max_atom_norm(dx.data(), n);
          if (dn2 < S.tol_x * S.tol_x && fgrid == 1 && solved) {
            state = 1;
          } else if (i == max_steps - 1) {
            state = -1;
          } else {
            for (int32_t j = 0; j < n; ++j) X[j] += dx[j];
          }
          std::printf(" displacement = %10.8lf\n", std::sqrt(dn2));
          if (state == 1) std::printf("\n OPTIMIZATION CONVERGED!\n");
          if (state == -1) std::printf("\n NO CONVERGENCE!\n");
        } else {
        // Hypersphere step.
        std::printf(" trust test = %8.5lf, trust radius = %7.5lf\n", rho, t);
        for (int32_t j = 0; j < n; ++j) D[j] = X[j] - Xp[j];
        cyc.dsq = dot(D.data(), D.data(), n);
        cyc.d = std::sqrt(cyc.dsq);
        const double d = cyc.d;
        for (double& v : D) v /= d;
        const double x = dot(D.data(), P0.data(), n);
        const double Eb = (1.0 - x) * S.b;
        const double Ek = E[k] + Eb;
        const double theta = x < 1.0 ? std::acos(x) : 0.0;
        cyc.theta = theta;
        double o = rk;
        if (circle != 0) o = theta > 1e-8 ? rk * theta * std::cos(theta / 2) / std::sin(theta / 2) : 2.0 * rk;
        s[k] = s[k - 1] + (S.back ? -o : o);
        if (i == 0) E_prev = E[k - 1];
        std::printf(" Energy = %14.8lf, change = %11.8lf\n", Ek, Ek - E_prev);
        E_prev = Ek;
        if (S.bend_mode != 0) std::printf(" E(bend) = %13.8lf\n", Eb);
        if (circle == 0)
          std::printf(" angle = %9.4lf (deg)\n", theta * kDeg);
        else
          std::printf(" angle = %9.4lf (deg), arc length = %8.6lf, curvature = %8.6lf\n", theta * kDeg, o,
                      std::tan(theta / 2) / rk);
        if (S.b != 0.0)
          for (int32_t j = 0; j < n; ++j) g[j] -= S.b / d * P0[j];
        if (S.down < 1) {
          P = D;
        } else {
          const double l = norm(g.data(), n);
          if (l > 0.0)
            for (int32_t j = 0; j < n; ++j) P[j] = -g[j] / l;
        }
        packed_times(h.data(), H.data(), D.data(), n);
        const double mu = 2.0 * dot(D.data(), h.data(), n) + 100.0;
        for (int32_t a = 0; a < n; ++a)
          for (int32_t b = 0; b <= a; ++b)
            H[tri(a) + b] += -h[a] * D[b] - D[a] * h[b] + mu * D[a] * D[b];
        }
      }
      if (circle < 2) la_diagonalize(H.data(), V.data(), e.data(), n);
      if (master && circle < 2) {
        // The radial mode goes last, with its constraint shift removed.
        for (int32_t j = 0; j < n; ++j) q[j] = dot(V.data() + static_cast<int64_t>(j) * n, D.data(), n);
        int32_t jr = 0;
        for (int32_t j = 1; j < n; ++j)
          if (std::fabs(q[j]) > std::fabs(q[jr])) jr = j;
        if (jr != n - 1) {
          for (int32_t c = 0; c < n; ++c)
            std::swap(V[static_cast<int64_t>(jr) * n + c], V[static_cast<int64_t>(n - 1) * n + c]);
          std::swap(e[jr], e[n - 1]);
        }
        e[n - 1] -= 100.0;
        if (q[jr] < 0.0)
          for (int32_t c = 0; c < n; ++c) V[static_cast<int64_t>(n - 1) * n + c] *= -1.0;
        for (int32_t j = 0; j < n; ++j) ge[j] = dot(V.data() + static_cast<int64_t>(j) * n, g.data(), n);
        const double gr = ge[n - 1];
        ge[n - 1] = 0.0;
        for (int32_t c = 0; c < n; ++c) g[c] = 0.0;
        for (int32_t j = 0; j < n; ++j)
          for (int32_t c = 0; c < n; ++c) g[c] += ge[j] * V[static_cast<int64_t>(j) * n + c];
        ge[n - 1] = gr;
        for (int32_t j = 0; j + 1 < n; ++j) e[j] -= gr / cyc.d;
        double shift = 0.0, change = 0.0;
        la_trust_region_step(u.data(), ge.data(), e.data(), &shift, &change, t, n - 1);
        double uu = 0.0;
        for (int32_t j = 0; j + 1 < n; ++j) uu += u[j] * u[j];
        u[n - 1] = std::sqrt(std::fmax(cyc.dsq - uu, 0.0)) - cyc.d;
        for (int32_t c = 0; c < n; ++c) dx[c] = 0.0;
        for (int32_t j = 0; j < n; ++j)
          for (int32_t c = 0; c < n; ++c) dx[c] += u[j] * V[static_cast<int64_t>(j) * n + c];
        for (int32_t j = 0; j < n; ++j) std::printf(" %3d g=%10.7lf h=%10.7lf d=%10.7lf\n", j, ge[j], e[j], u[j]);
        const double gn2 = dot(g.data(), g.data(), n), dn2 = dot(dx.data(), dx.data(), n);
        mx = max_atom_norm(dx.data(), n);
        const bool gok = gn2 < S.tol_g * S.tol_g, xok = dn2 < S.tol_x * S.tol_x;
        std::printf(" gradient = %10.8lf%s displacement = %10.8lf%s\n", std::sqrt(gn2),
                    gok ? " (converged)" : "            ", std::sqrt(dn2), xok ? " (converged)" : "            ");
        if (gok && xok && fgrid == 1) {
          std::printf("\n OPTIMIZATION CONVERGED!\n");
          state = 1;
        } else if (i == max_steps - 1) {
          std::printf("\n NO CONVERGENCE!\n");
          state = -1;
        }
        if ((S.down > 0 && gr > 0.0 && cyc.theta > kPi / 4) || cyc.theta >= kPi / 2) {
          state = -2;
          std::printf("\n Vicinity of a Stationary Point(?) --- STOP.\n");
        }
        if (state == 0)
          for (int32_t c = 0; c < n; ++c) X[c] += dx[c];
      }
      msg_transfer(&state, 1, 1, 0, 'b');
      if (state != 0 || i == max_steps - 1) break;
    }

    // Point end.
    if (master) {
      put_array("Opt.Xs", X.data(), n, static_cast<int64_t>(k) * n);
      put_array("Opt.Gs", G.data(), n, static_cast<int64_t>(k) * n);
      put_array("Opt.Ps", P.data(), n, static_cast<int64_t>(k) * n);
      gk[k] = norm(G.data(), n);
      print_point(mol, X.data(), w.data(), n, k, s[k], E[k], gk[k]);
      if (S.down != 0 && k > 3 && E[k - 3] > E[k - 2] + S.de0 && E[k - 2] > E[k - 1] + S.de0 &&
          E[k] > E[k - 1] + S.de0) {
        state = 2;
        std::printf("\n Energy Minimum Passed --- STOP.\n");
      }
    }
    msg_transfer(&state, 1, 1, 0, 'b');
    if (state == 2) {
      last = k;
      break;
    }
    if (state < 0) {
      last = k - 1;
      break;
    }
  }
  if (master) list_path(mol, w.data(), s.data(), E.data(), gk.data(), n, last, S.back);
  if (mol != nullptr) mem_release(mol);
}

}  // namespace kelvane
