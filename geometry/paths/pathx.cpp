// Task PATHX: a minimum-energy path of M points optimised all at once in
// mass-weighted Cartesian coordinates. Every point's gradient without its
// component along the path tangent, the equal spacing of neighbours and six
// rigid-body conditions per point are driven to zero together by a
// trust-region Gauss-Newton step; every point keeps a BFGS Hessian started
// from the model Hessian.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "molecule/internal_coordinate.h"
#include "molecule/output.h"

namespace kelvane {

using namespace paths;

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

}  // namespace

// All processes run the cycle loop together, because the evaluation and the convergence flag
// involve each of them, while the algebra and the printing belong to the master. A cycle evaluates
// the points, tests the last step against the Hessians, builds the residual F with its derivatives
// P, and takes one step. Between cycles the "Path." records carry the state in unweighted
// Cartesian coordinates. Inside a cycle the master's arrays are mass-weighted.
void path_task_pathx(PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  PathLoopSettings S;
  int32_t head[3] = {0, 0, 0};
  Molecule* mol = begin_path_loop(&S, head, "PATHX");
  const int32_t natom = master ? mol->natom : 0, n = 3 * natom;
  const int32_t M = head[0], exact = head[1], max_steps = head[2];
  const int64_t b = master ? static_cast<int64_t>(M) * n : 0;
  const int64_t nh = tri(n);

  Vec wx, X, G, E, H, Xo, Go;
  if (master) {
    for (const char* name : {"Path.X", "Path.G", "Path.Xo", "Path.Go"}) rec_allocate(name, 8 * b);
    rec_allocate("Path.E", 8 * static_cast<int64_t>(M));
    rec_allocate("Path.wx", 8 * static_cast<int64_t>(n));
    rec_allocate("Path.H", 8 * M * nh);
    wx.assign(n, 1.0);
    if (S.massw != 0)
      for (int32_t i = 0; i < n; ++i) wx[i] = mol->mass[i / 3];
    std::printf(S.massw != 0 ? " mass-weighted\n" : " no mass-weighting\n");
    X.assign(b, 0.0);
    starting_path(X.data(), wx.data(), mol, M, "PATHX");
    // The starting path is built with the masses themselves. From here on wx holds their square
    // roots, so that x * wx is a mass-weighted coordinate and wx * wx gives the mass back.
    for (double& w : wx) w = std::sqrt(w);
    put_array("Path.wx", wx.data(), n);
    put_array("Path.X", X.data(), b);
    std::printf("\n Initial Set of Structures:\n");
    for (int32_t j = 0; j < M; ++j) {
      print_point(mol, X.data() + j * n, "mol>", 0);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, natom, 0);
    }
    H.assign(M * nh, 0.0);
    if (exact == 0) {
      for (int32_t j = 0; j < M; ++j) path_model_hessian(H.data() + j * nh, X.data() + j * n, mol->atomic_number, natom);
      put_array("Path.H", H.data(), M * nh);
    }
  }

  int32_t converged = 0, cycles = 0, evaluated = 0;
  // -1 means that no point is maximised.
  int32_t p = -1;  // the maximised point
  double radius = S.trust[2], s0 = 0.0;
  for (int32_t c = 0; c < max_steps; ++c) {
    // Energies of every point, each from its own electronic state of the
    // previous cycle (the first cycle goes on from the point before).
    evaluate_path_loop_points(mol, M, c, exact, S.grid != 0 ? 1 : 0, evaluate);
    evaluated = 1;
    cycles = c + 1;
    if (master) {
      std::printf("\n\n Optimization Cycle %2d:\n", c);
      E.resize(M), G.resize(b), H.resize(M * nh);
      get_array("Path.X", X.data(), b);
      get_array("Path.E", E.data(), M);
      get_array("Path.G", G.data(), b);
      get_array("Path.H", H.data(), M * nh);
      if (c > 0) {
        Xo.resize(b), Go.resize(b);
        get_array("Path.Xo", Xo.data(), b);
        get_array("Path.Go", Go.data(), b);
      }
      // Gradients without rigid motions.
      Vec R(6 * static_cast<size_t>(n));
      for (int32_t j = 0; j < M; ++j) {
        double* g = G.data() + j * n;
        // The vectors are built from the unweighted structure, so this projection has to come
        // before the mass-weighting below.
        const int32_t m = opt_rigid_motion_vectors(R.data(), X.data() + j * n, n);
        for (int32_t r = 0; r < m; ++r) {
          const double* v = R.data() + static_cast<int64_t>(r) * n;
          const double proj = dot(v, g, n);
          for (int32_t i = 0; i < n; ++i) g[i] -= proj * v[i];
        }
      }
      // Saved after the previous values were read into Xo and Go and before the weighting, so the
      // records stay in plain Cartesian units. "Path.Xo" also keeps the structures that the
      // current energies belong to, which the final printout relies on once "Path.X" has been
      // replaced.
      put_array("Path.Xo", X.data(), b);
      put_array("Path.Go", G.data(), b);
      // The choice is made once, from the energies of the starting path, and p keeps it for all
      // later cycles even if another point becomes higher.
      if (c == 0 && S.maximize != 0) {
        p = static_cast<int32_t>(std::max_element(E.begin(), E.end()) - E.begin());
        std::printf(" point %2d is chosen for maximization\n", p);
        if (p == 0 || p == M - 1) stop("\n nmax=%d!\n PATHX: the highest point of the path is an end point\n", p);
      }
      // Mass-weighted points, gradients and Hessians.
      for (int32_t j = 0; j < M; ++j) {
        // With mass 4 (wx = 2) a coordinate 0.5 becomes 1.0 and a gradient 0.1 becomes 0.05. The
        // product of the two stays 0.05, so energy changes are the same in both systems.
        for (int32_t i = 0; i < n; ++i) X[j * n + i] *= wx[i], G[j * n + i] /= wx[i];
        for (int32_t i = 0; i < n; ++i)
          for (int32_t k = 0; k <= i; ++k) H[j * nh + tri(i) + k] /= wx[i] * wx[k];
        if (c > 0)
          for (int32_t i = 0; i < n; ++i) Xo[j * n + i] *= wx[i], Go[j * n + i] /= wx[i];
      }
      Vec dx(n), dg(n), y(n);
      if (c > 0) {
        double o = 0.0;
        for (int32_t j = 0; j < M; ++j) {
          for (int32_t i = 0; i < n; ++i) dx[i] = X[j * n + i] - Xo[j * n + i], dg[i] = G[j * n + i] - Go[j * n + i];
          // y is the gradient change that the Hessian predicts for the step dx. It is formed
          // before the secant update, since afterwards the comparison with dg would no longer test
          // the prediction.
          packed_times(y.data(), H.data() + j * nh, dx.data(), n);
          const double yy = dot(y.data(), y.data(), n);
          // A point that moved no farther than the tolerance is left out of the update, as its
          // tiny differences carry little curvature information.
          if (exact == 0 && dot(dx.data(), dx.data(), n) > S.tol * S.tol)
            secant_update(H.data() + j * nh, dg.data(), dx.data(), y.data(), n);
          if (!(yy > 0.0)) continue;  // a point that did not move tests nothing
          // rho is 1 when the real gradient change equals the prediction. If dg is 0.8 y, rho is
          // 0.8 and the deviation is 0.2.
          const double rho = dot(dg.data(), y.data(), n) / yy;
          if (std::fabs(rho - 1.0) > 0.3) {
            const double l = norm(dx.data(), n);
            std::printf(" dx=%12.8lf, dxdg/dx=%12.8lf, dxdy/dx=%12.8lf\n", l, dot(dx.data(), dg.data(), n) / l,
                        dot(dx.data(), y.data(), n) / l);
            print_vector3("dx:", dx.data(), natom);
            print_vector3("dg:", dg.data(), natom);
            print_vector3("Hdx:", y.data(), natom);
          }
          std::printf(" trust test   = %9.6lf\n", rho);
          // The worst point decides, as one radius serves the whole path.
          o = std::fmax(o, std::fabs(rho - 1.0));
        }
        // Starting from a radius of 0.1, a largest deviation of 0.1 gives 0.2, one of 0.3 keeps
        // 0.1 and one of 0.5 gives 0.05. The result is then held between S.trust[1] and
        // S.trust[0].
        double r = o < 0.2 ? 2.0 * radius : radius;
        if (o > 0.4) r /= 2.0;
        radius = std::min(std::max(r, S.trust[1]), S.trust[0]);
      } else if (exact == 0) {
        // The neighbours' differences as a first secant condition.
        for (int32_t k = 0; k < M; ++k) {
          // With M = 5, point 0 uses points 0 and 1, point 2 uses 1 and 3, and point 4 uses 3 and
          // 4.
          const int32_t a = k == 0 ? 0 : (k == M - 1 ? M - 2 : k - 1);
          const int32_t q = k == 0 ? 1 : (k == M - 1 ? M - 1 : k + 1);
          for (int32_t i = 0; i < n; ++i) dx[i] = X[a * n + i] - X[q * n + i], dg[i] = G[a * n + i] - G[q * n + i];
          packed_times(y.data(), H.data() + k * nh, dx.data(), n);
          const double yy = dot(y.data(), y.data(), n);
          std::printf(" ratio = %9.6lf\n", yy > 0.0 ? dot(dg.data(), y.data(), n) / yy : 0.0);
          secant_update(H.data() + k * nh, dg.data(), dx.data(), y.data(), n);
        }
      }
      std::printf(" trust radius = %9.6lf\n", radius);

      // Segments, their lengths and the shape of the path.
      Vec u(b, 0.0), s(M, 0.0);
      for (int32_t l = 1; l < M; ++l) {
        double* ul = u.data() + l * n;
        for (int32_t i = 0; i < n; ++i) ul[i] = X[l * n + i] - X[(l - 1) * n + i];
        s[l] = norm(ul, n);
        if (s[l] > 0.0)
          for (int32_t i = 0; i < n; ++i) ul[i] /= s[l];
      }
      // The mean starting segment length stays fixed as the target for the first and last segments
      // in every later cycle.
      if (c == 0) {
        for (int32_t l = 1; l < M; ++l) s0 += s[l];
        s0 /= M - 1;
        std::printf(" s0 = %12.8lf\n", s0);
      }
      auto angle_cos = [&](int32_t i, int32_t j) {
        // Rounding can carry the product of two unit vectors slightly past 1, where acos would
        // give NaN.
        return std::clamp(dot(u.data() + i * n, u.data() + j * n, n), -1.0, 1.0);
      };
      for (int32_t d = 2; d < M; ++d) {
        const double c12 = angle_cos(d - 1, d);
        std::printf(" angle = %10.5lf\n", std::acos(c12) * kDegreesPerRadian);
        if (d < M - 1) {
          const double c23 = angle_cos(d, d + 1), c13 = angle_cos(d - 1, d + 1);
          const double sines = std::sqrt(1.0 - c12 * c12) * std::sqrt(1.0 - c23 * c23);
          // The torsion about the middle of three segments. With right angles (c12 = c23 = 0), a
          // third segment opposite to the first (c13 = -1) gives t = 1 and 0 degrees, and one
          // parallel to it gives 180 degrees. Collinear segments have no torsion and print 0.
          const double t = sines > 0.0 ? std::clamp((c12 * c23 - c13) / sines, -1.0, 1.0) : 1.0;
          std::printf("                          torsion = %10.5lf\n", std::acos(t) * kDegreesPerRadian);
        }
      }

      // Tangents, point equations and spacing conditions.
      const int64_t neq = b + 7 * static_cast<int64_t>(M);
      // P is the transposed Jacobian: its rows are coordinates and its columns equations, so P(r,
      // c) is dF_c/dx_r.
      Vec t(b), L(M), ct(M), F(neq, 0.0), P(b * neq, 0.0);
      auto P_at = [&](int64_t row, int64_t col) -> double& { return P[row * neq + col]; };
      // A point with 0 here has its full gradient driven to zero and gets no spacing condition;
      // its spacing column stays zero. This serves both minimised ends and the maximised point,
      // because the equations ask only for a stationary point.
      std::vector<int32_t> projected(M, 1);
      if (S.minimize[0] != 0) projected[0] = 0;
      if (S.minimize[1] != 0) projected[M - 1] = 0;
      if (p >= 0) projected[p] = 0;
      for (int32_t l = 0; l < M; ++l) {
        // The tangent runs between the two neighbours, or along the single adjoining segment at an
        // end point.
        const int32_t from = l == 0 ? 0 : (l == M - 1 ? M - 2 : l - 1);
        const int32_t to = l == 0 ? 1 : (l == M - 1 ? M - 1 : l + 1);
        double* tl = t.data() + l * n;
        for (int32_t i = 0; i < n; ++i) tl[i] = X[to * n + i] - X[from * n + i];
        L[l] = norm(tl, n);
        if (!(L[l] > 0.0)) stop("\n PATHX: points %d and %d coincide: the path has no tangent there\n", from, to);
        for (int32_t i = 0; i < n; ++i) tl[i] /= L[l];
        const double* gl = G.data() + l * n;
        ct[l] = dot(gl, tl, n);
        const double* Hl = H.data() + l * nh;
        auto Hel = [&](int32_t i, int32_t k) { return i >= k ? Hl[tri(i) + k] : Hl[tri(k) + i]; };
        if (!projected[l]) {
          for (int32_t i = 0; i < n; ++i) {
            F[l * n + i] = gl[i];
            for (int32_t r = 0; r < n; ++r) P_at(l * n + r, l * n + i) = Hel(i, r);
          }
        } else {
          Vec tH(n);  // t^T H
          for (int32_t r = 0; r < n; ++r) {
            double v = 0.0;
            for (int32_t k = 0; k < n; ++k) v += tl[k] * Hel(k, r);
            tH[r] = v;
          }
          for (int32_t i = 0; i < n; ++i) {
            F[l * n + i] = gl[i] - ct[l] * tl[i];
            for (int32_t r = 0; r < n; ++r) {
              // This plain assignment must precede the two additions below: at an end point, from
              // or to is l itself, and both contributions fall on the same element.
              P_at(l * n + r, l * n + i) = Hel(i, r) - tl[i] * tH[r];
              // Through the tangent: +Y at its start, -Y at its end.
              const double Y = ((i == r ? ct[l] : 0.0) + tl[i] * gl[r] - 2.0 * ct[l] * tl[i] * tl[r]) / L[l];
              P_at(from * n + r, l * n + i) += Y;
              P_at(to * n + r, l * n + i) -= Y;
            }
          }
          // Spacing condition of the point.
          const int64_t col = b + l;
          // A segment's length grows along u when its end point moves and shrinks along u when its
          // start point moves.
          auto add_segment = [&](int32_t seg, double sign) {  // sign * s_seg
            for (int32_t i = 0; i < n; ++i) {
              P_at(seg * n + i, col) += sign * u[seg * n + i];
              P_at((seg - 1) * n + i, col) -= sign * u[seg * n + i];
            }
          };
          // With s0 = 0.5 and a first segment of 0.6, the residual is 0.1. When every point is
          // projected, the M conditions add up to zero identically, so one is redundant; the
          // least-squares step tolerates that.
          if (l == 0) {
            F[col] = s[1] - s0;
            add_segment(1, 1.0);
          } else if (l == M - 1) {
            F[col] = s0 - s[M - 1];
            add_segment(M - 1, -1.0);
          } else {
            F[col] = s[l + 1] - s[l];
            add_segment(l + 1, 1.0);
            add_segment(l, -1.0);
          }
        }
        double fl = norm(F.data() + l * n, n);
        std::printf(" pt. %2d: s = %12.8lf, E = %14.9lf, g(t) = %9.6lf, g = %12.9lf\n", l, s[l], E[l], ct[l], fl);
      }
      // Rigid conditions: centre of mass at the origin, no rotation between
      // consecutive points.
      for (int32_t j = 0; j < M; ++j) {
        const int64_t base = b + M + 6 * static_cast<int64_t>(j);
        const double* xj = X.data() + j * n;
        for (int32_t k = 0; k < 3; ++k) {
          double f = 0.0;
          for (int32_t a = 0; a < natom; ++a) {
            // xj already carries one factor of the root mass, so this second one makes the sum
            // mass times coordinate.
            f += wx[3 * a + k] * xj[3 * a + k];
            P_at(j * n + 3 * a + k, base + k) = wx[3 * a + k];
          }
          F[base + k] = f;
        }
        // Point 0 has no predecessor to be aligned with, so its three rotation equations remain
        // zero.
        if (j == 0) continue;
        const double* xp = X.data() + (j - 1) * n;
        for (int32_t a = 0; a < natom; ++a) {
          const double* A = xj + 3 * a;
          const double* Bp = xp + 3 * a;
          // RA times Bp is the cross product Bp x A. Its sum over the atoms vanishes when point j
          // is not rotated against point j-1. The product is linear in each structure, hence the
          // derivatives RA and -RB.
          const double RA[3][3] = {{0.0, A[2], -A[1]}, {-A[2], 0.0, A[0]}, {A[1], -A[0], 0.0}};
          const double RB[3][3] = {{0.0, Bp[2], -Bp[1]}, {-Bp[2], 0.0, Bp[0]}, {Bp[1], -Bp[0], 0.0}};
          for (int32_t k = 0; k < 3; ++k)
            for (int32_t e = 0; e < 3; ++e) {
              F[base + 3 + k] += RA[k][e] * Bp[e];
              P_at((j - 1) * n + 3 * a + e, base + 3 + k) = RA[k][e];
              P_at(j * n + 3 * a + e, base + 3 + k) = -RB[k][e];
            }
        }
      }

      // Gauss-Newton step on |F|^2/2 inside the trust radius.
      Vec a(b, 0.0), A(tri(b), 0.0), V(b * b), e(b);
      for (int64_t r = 0; r < b; ++r) a[r] = dot(P.data() + r * neq, F.data(), neq);
      for (int64_t r = 0; r < b; ++r)
        for (int64_t q = 0; q <= r; ++q) A[tri(r) + q] = dot(P.data() + r * neq, P.data() + q * neq, neq);
      la_eigen_symmetric(A.data(), V.data(), e.data(), static_cast<int32_t>(b));
      std::printf(" hmin=%8.1e\n", e[0]);
      // Directions with almost no eigenvalue leave F practically unchanged, and dividing by it
      // would give huge arbitrary moves. The rigid conditions do not fix the orientation of the
      // chain as a whole, for example. The scan from the front relies on ascending eigenvalues.
      int64_t dropped = 0;
      while (dropped < b && e[dropped] <= 1e-9) ++dropped;
      std::printf(" N-Nv=%3d\n", static_cast<int32_t>(dropped));
      const int64_t kept = b - dropped;
      Vec ak(kept), dk(kept), D(b, 0.0);
      for (int64_t k = 0; k < kept; ++k) ak[k] = dot(V.data() + (dropped + k) * b, a.data(), b);
      la_trust_region_step(dk.data(), ak.data(), e.data() + dropped, nullptr, nullptr, radius,
                           static_cast<int32_t>(kept));
      for (int64_t k = 0; k < kept; ++k) {
        std::printf(" %3d: h=%13.8lf, g=%11.8lf, d=%11.8lf\n", static_cast<int32_t>(k), e[dropped + k], ak[k], dk[k]);
        const double* v = V.data() + (dropped + k) * b;
        // Back from the eigenvector basis to the mass-weighted coordinates of all points.
        for (int64_t i = 0; i < b; ++i) D[i] += dk[k] * v[i];
      }
      for (int32_t l = 0; l < M; ++l) std::printf(" pt. %2d: dx = %10.8lf\n", l, norm(D.data() + l * n, n));

      const double gnorm = norm(F.data(), neq), dnorm = norm(D.data(), b);
      // On convergence the step is not applied, so the path reported is the one whose energies are
      // known.
      if (print_path_convergence(gnorm, dnorm, S.tol)) {
        converged = 1;
      } else {
        // Undoes the weighting; i % n picks the coordinate within its point, as all points share
        // wx.
        for (int64_t i = 0; i < b; ++i) X[i] = (X[i] + D[i]) / wx[i % n];
        put_array("Path.X", X.data(), b);
        if (exact == 0) {
          // The updated Hessians get the same factors back. Otherwise the next cycle would divide
          // by the masses a second time.
          for (int32_t j = 0; j < M; ++j)
            for (int32_t i = 0; i < n; ++i)
              for (int32_t k = 0; k <= i; ++k) H[j * nh + tri(i) + k] *= wx[i] * wx[k];
          put_array("Path.H", H.data(), M * nh);
        }
        print_new_path(mol, X.data(), M);
      }
    }
    // All processes must leave the loop in the same cycle, or the others would enter an evaluation
    // that the master does not join.
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged) break;
  }

  if (master) {
    // The final path: the points whose energies were evaluated last.
    Vec final_X(b);
    // After an unconverged last cycle "Path.X" holds structures that were never evaluated, so
    // "Path.Xo" is the one matching the energies. With no cycles at all, only the starting path in
    // "Path.X" exists.
    get_array(evaluated ? "Path.Xo" : "Path.X", final_X.data(), b);
    if (evaluated) get_array("Path.E", E.data(), M);
    for (int32_t l = 0; l < M; ++l) {
      if (evaluated)
        std::printf("PATH> Path Point %2d: E = %14.8lf\n", l, E[l]);
      else
        std::printf("PATH> Path Point %2d: (no energy evaluated)\n", l);
      print_point(mol, final_X.data() + l * n, "PATH>", 1);
      if (mol->zmatrix[0] != 0) print_point(mol, final_X.data() + l * n, "MOL>", 0);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, natom, 0);
    }
    mem_release(mol);
    // With max_steps below 1 the run just prints the starting path, which does not count as a
    // failure.
    if (!converged && max_steps >= 1)
      stop("\n PATH OPTIMIZATION NOT CONVERGED in %d cycles: the last evaluated path is printed above\n", cycles);
  } else if (!converged && max_steps >= 1) {
    run_fatal_stop();
  }
}

}  // namespace kelvane
