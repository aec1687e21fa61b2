// Task EXTREMAL: a gradient extremal path (H g parallel to g) from a
// stationary point, one point per distance R, each point corrected back
// onto the curve by Gauss-Newton steps on y - lambda g = 0 and the distance
// condition.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "linalg/diag.h"
#include "linalg/ortho.h"
#include "linalg/packed.h"
#include "linalg/solve.h"
#include "molecule/output.h"
#include "molecule/quaternion.h"

namespace kelvane {

using namespace paths;

namespace {

// y = A x + b... the minimal-residual iteration shared by the Newton step
// and the corrector: `apply(q, v)` is the operator, `precondition(v, r)`
// the search direction from the residual; vectors of length m.
template <class Apply, class Precondition>
void minimal_residual(double* x, const double* b, int32_t m, double tolerance, Apply apply, Precondition precondition,
                      const char* stop_line) {
  // Solves A x + b = 0, so the solution carries the minus sign already. r starts as b and stays
  // equal to b + A x, because x and r move by the same alpha along p and q = A p. With m=1, A=2,
  // b=4: p=4, q=8, alpha=-32/64=-0.5, hence x=-2 and r=0.
  Vec r(b, b + m), p(m), q(m), p_old(m), q_old(m);
  for (int32_t i = 0; i < m; ++i) x[i] = 0.0;
  for (int32_t it = 0; it < m; ++it) {
    const double rho = dot(r.data(), r.data(), m);
    // A zero right-hand side leaves here on the first pass with x = 0.
    if (rho <= 0.0) break;
    precondition(p.data(), r.data());
    apply(q.data(), p.data());
    if (it >= 1) {
      const double qq_old = dot(q_old.data(), q_old.data(), m);
      // beta makes the new q orthogonal to the one before it, so the reduction of the residual won
      // by the previous step is not undone.
      const double beta = qq_old > 0.0 ? -dot(q.data(), q_old.data(), m) / qq_old : 0.0;
      // p and q take the same combination, which keeps q = A p without applying the operator a
      // second time.
      for (int32_t i = 0; i < m; ++i) p[i] += beta * p_old[i], q[i] += beta * q_old[i];
    }
    const double qq = dot(q.data(), q.data(), m);
    // A direction that the operator maps to zero cannot reduce the residual, and alpha would
    // divide by zero.
    if (qq <= 0.0) break;
    const double alpha = -dot(q.data(), r.data(), m) / qq;
    const double pp = dot(p.data(), p.data(), m);
    std::printf("it=%3d: g=%12.10lf d=%12.10lf c=%10.8lf\n", it, std::sqrt(rho), std::sqrt(pp), -alpha);
    for (int32_t i = 0; i < m; ++i) x[i] += alpha * p[i], r[i] += alpha * q[i];
    // The test is on the length of the step just added, |alpha| |p|, not on the residual; x
    // already contains that step when the loop ends.
    if (alpha * alpha * pp <= tolerance * tolerance) {
      if (stop_line) std::printf("%s\n", stop_line);
      break;
    }
    p_old = p, q_old = q;
  }
}

}  // namespace

// Gives the Newton step x = -A^-1 b when b is a gradient and A the packed Hessian. The residual
// itself serves as search direction, and no line is printed on convergence.
void path_solve_conjugate_residual(double* x, const double* b, const double* A, double tolerance, int32_t n) {
  minimal_residual(
      x, b, n, tolerance, [&](double* q, const double* p) { packed_times(q, A, p, n); },
      [&](double* p, const double* r) {
        for (int32_t i = 0; i < n; ++i) p[i] = r[i];
      },
      nullptr);
}

// Finds the displacement x from X that meets both conditions in a local model, g(x) = g + H x and
// y(x) = y + S x, so no new energy evaluation is needed. Only the distance to Xp is computed from
// the actual displaced coordinates. x holds the accumulated steps at each exit, also when the
// eight passes run out.
void path_correct_extremal_point(double* x, const double* X, const double* Xp, const double* g, const double* y,
                                 const double* H, const double* S, double R, double tolerance, double ratio,
                                 int32_t n) {
  const int32_t natom = n / 3;
  Vec w(n), gradD(n), dY(n), gx(n), yx(n), Hg(n), Hy(n), Sg(n), gl(n), M(tri(n)), F(n + 1), dx(n + 1);
  for (int32_t i = 0; i < n; ++i) x[i] = 0.0;
  // Both values describe the previous pass, so the tests on them wait until pass 1.
  double last = 0.0, phi_prev = 0.0;
  for (int32_t pass = 0; pass < 8; ++pass) {
    const double xx = dot(x, x, n);
    for (int32_t i = 0; i < n; ++i) w[i] = X[i] + x[i];
    double D = 0.0;
    rig_superpose_iterative(&D, gradD.data(), dY.data(), w.data(), Xp, nullptr, natom, 0);
    packed_times(gx.data(), H, x, n);
    packed_times(yx.data(), S, x, n);
    for (int32_t i = 0; i < n; ++i) gx[i] += g[i], yx[i] += y[i];
    const double gg = dot(gx.data(), gx.data(), n);
    // This lambda minimises |yx - lambda gx|, which leaves the first n residual components
    // orthogonal to gx. For gx=(1,0) and yx=(3,0.5) it is 3 and the remainder is (0,0.5).
    const double lambda = dot(gx.data(), yx.data(), n) / gg;
    for (int32_t i = 0; i < n; ++i) F[i] = yx[i] - lambda * gx[i];
    // D is a squared distance, so it is compared with the square of R: R=0.1 and D=0.0121 leave
    // 0.0021.
    F[n] = D - R * R;
    const double phi = dot(F.data(), F.data(), n + 1);
    std::printf("It=%2d: x=%12.10lf y=%12.10lf d=%12.10lf\n", pass, std::sqrt(xx), std::sqrt(phi), std::sqrt(last));
    if (pass > 0 && last <= tolerance * tolerance) {
      std::printf("conv.\n");
      return;
    }
    // Stops when the squared residual dropped by no more than the fraction ratio, which includes
    // any increase. With ratio=0.001, a fall from 1e-4 must exceed 1e-7 for the iteration to go
    // on. The last step stays in x.
    if (pass > 0 && phi_prev - phi <= ratio * phi_prev) {
      std::printf("u\n");
      return;
    }
    // Jacobian pieces: M = S - lambda H and the gradient of lambda.
    for (int64_t i = 0; i < tri(n); ++i) M[i] = S[i] - lambda * H[i];
    packed_times(Sg.data(), S, gx.data(), n);
    packed_times(Hy.data(), H, yx.data(), n);
    packed_times(Hg.data(), H, gx.data(), n);
    // Quotient rule on lambda = gx.yx / gg, where gx changes by H and yx by S; symmetry of both
    // matrices lets them act on the vectors directly. gg is taken as the common denominator, hence
    // the factor 2 lambda on H gx.
    for (int32_t i = 0; i < n; ++i) gl[i] = (Sg[i] + Hy[i] - 2.0 * lambda * Hg[i]) / gg;
    const double sigma = vec_gershgorin_upper(M.data(), n);
    // For a squared distance |d|^2 the gradient is 2d and its squared length 4D, so r[n] / fourD *
    // gradD is the shortest vector that changes D by r[n]. The value 1 avoids a division by zero
    // when D is zero.
    const double fourD = 4.0 * D > 0.0 ? 4.0 * D : 1.0;
    minimal_residual(
        dx.data(), F.data(), n + 1, tolerance,
        [&](double* q, const double* v) {
          // Applies the Jacobian of F: M v less gx times the change of lambda for the first n
          // rows, the change of D for the last. v[n] has no influence, since there are n unknowns
          // for n + 1 equations.
          packed_times(q, M.data(), v, n);
          const double c = dot(gl.data(), v, n);
          for (int32_t i = 0; i < n; ++i) q[i] -= c * gx[i];
          q[n] = dot(gradD.data(), v, n);
        },
        [&](double* v, const double* r) {
          for (int32_t i = 0; i < n; ++i) v[i] = r[i] / sigma + r[n] / fourD * gradD[i];
          // Keeps the surplus unknown at zero throughout, so dx[n] stays zero and the first n
          // entries are the whole step.
          v[n] = 0.0;
        },
        "d+");
    for (int32_t i = 0; i < n; ++i) x[i] += dx[i];
    last = dot(dx.data(), dx.data(), n);
    phi_prev = phi;
  }
}

// The master process owns the molecule, the records and the path vectors; the other processes
// follow the same loops in order to join each evaluate call. Per point, the structure is predicted
// along t, corrected in cycles, stored, and used to form the next t. The shared state decides for
// all processes when a cycle or the path ends.
void path_task_extremal(PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  int32_t head[4] = {0, 0, 0, 0};  // n, points, exact, MaxSteps
  int32_t follow = 0, back = 0;
  double R = 0.1, tol_g = 1e-4, tol_x = 1e-2;
  if (master) {
    mol = mol_read(0, "Molecule");
    const PathSettings set = read_path_settings();
    head[0] = 3 * mol->natom, head[1] = set.points, head[2] = set.exact, head[3] = set.max_steps;
    follow = set.follow, back = set.back, R = set.radius;
    tol_g = set.tolerance[0], tol_x = set.tolerance[1];
    if (head[3] < 1) stop("\n EXTREMAL: steps=%d leaves no cycle to correct a path point\n", head[3]);
    // follow counts from zero here, while the message prints it counted from one.
    if (follow < 0 || follow >= head[0])
      stop("\n EXTREMAL: follow=%d is not a mode of the %d coordinates\n", follow + 1, head[0]);
    // Written as a negated comparison so that a NaN radius is refused too.
    if (!(R > 0.0)) stop("\n EXTREMAL: the step radius must be positive (radius=)\n");
    require_given_result("EXTREMAL", 2);
  }
  msg_transfer(head, 4, 1, 0, 'b');
  const int32_t n = head[0], points = head[1], exact = head[2], max_steps = head[3];
  // One row more than points, since point 0 is stored as well: points=10 needs 11 rows. A negative
  // count is treated as zero.
  const int64_t rows = static_cast<int64_t>(points > 0 ? points : 0) + 1;
  Vec X(n), Xp(n), d(n), t(n), t_old(n), g(n), y(n), yp(n), x(n, 0.0), g_old(n), y_old(n, 0.0), Gp(n), Gm(n);
  Vec H(tri(n)), S(tri(n)), V(static_cast<size_t>(n) * n), e(n);
  if (master) {
    rec_allocate("Opt.Xs", 8 * rows * n);
    // The start centred on its centroid (the superposition centres too).
    double c[3] = {0, 0, 0};
    // 3/n is one over the number of atoms, and i % 3 picks the axis. Two atoms at x=0 and x=2
    // contribute 0 and 2*3/6=1, so the centre is 1.
    for (int32_t i = 0; i < n; ++i) c[i % 3] += mol->xyz[i] * 3.0 / n;
    for (int32_t i = 0; i < n; ++i) X[i] = mol->xyz[i] - c[i % 3];
    get_array("Hessian", H.data(), tri(n));
    // The plain Hessian is kept in a record because H is shifted and handed to the diagonalisation
    // below; it is read back before the path starts.
    put_array("Opt.Hx", H.data(), tri(n));
    Vec full(static_cast<size_t>(n) * n);
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) full[static_cast<size_t>(i) * n + j] = H[tri(std::max(i, j)) + std::min(i, j)];
    // S models the derivative of y = H g. At the start it is just H H, formed from row products
    // because H is symmetric; the part from the change of H along g is added later in exact mode.
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j <= i; ++j) S[tri(i) + j] = dot(full.data() + static_cast<int64_t>(i) * n, full.data() + static_cast<int64_t>(j) * n, n);
    put_array("Opt.Sx", S.data(), tri(n));
    Vec Rg(6 * static_cast<size_t>(n));
    const int32_t k = opt_rigid_motion_vectors(Rg.data(), X.data(), n);
    Vec Hs = H;
    // The bound plus one puts the rigid motions above the eigenvalues of H, so that their
    // near-zero values do not mix with soft internal modes.
    la_shift_directions(Hs.data(), Rg.data(), vec_gershgorin_upper(H.data(), n) + 1.0, n, k);
    H.swap(Hs);
  }
  la_diagonalize(H.data(), V.data(), e.data(), n);
  if (master) {
    get_array("Opt.Hx", H.data(), tri(n));
    for (int32_t i = 0; i < n; ++i) t[i] = V[static_cast<int64_t>(follow) * n + i];
    // The sign of an eigenvector is arbitrary, so the largest component is made positive before
    // back reverses it. t=(0.2,-0.9) becomes (-0.2,0.9), or stays (0.2,-0.9) with back set. On
    // equal magnitudes the first component decides.
    double factor = back ? -1.0 : 1.0;
    int32_t big = 0;
    for (int32_t i = 1; i < n; ++i)
      if (std::fabs(t[i]) > std::fabs(t[big])) big = i;
    if (t[big] < 0.0) factor = -factor;
    for (double& v : t) v *= factor;
    std::printf(" eigenvalue = %11.8lf\n mode:\n", e[follow]);
    for (int32_t i = 0; i < n; i += 3) std::printf(" %9.6lf %9.6lf %9.6lf\n", t[i], t[i + 1], t[i + 2]);
  }

  // evaluate takes no coordinates, so a structure has to be written to the Molecule record before
  // each call.
  auto write_structure = [&](const double* v) {
    for (int32_t i = 0; i < n; ++i) mol->xyz[i] = v[i];
    mol_write("Molecule", mol);
  };
  auto print_rc = [&](int32_t p, const double* v, double E, double gn, bool values) {
    for (int32_t i = 0; i < n; ++i) mol->xyz[i] = v[i];
    if (values)
      std::printf("RC> point %3d: E = %14.8lf g = %10.8lf\n", p, E, gn);
    else
      std::printf("RC> point %3d:\n", p);
    mol_write_input_group(stdout, mol, "RC>", 1);
    if (mol->zmatrix[0] != 0) mol_write_input_group(stdout, mol, "rc>", 0);
  };

  // state 0 asks for another cycle, 1 accepts the point and continues, 2 accepts it as the end of
  // the path, and -1 drops it. last ends as the number of the final accepted point.
  int32_t state = 0, last = points;
  for (int32_t p = 0; p <= points; ++p) {
    double E = 0.0;
    if (master) {
      std::printf("\n Path point %3d:\n", p);
      if (p >= 1) {
        Xp = X;
        // x keeps the predictor step because the first cycle of the point uses it as the step
        // behind the gradient differences. t has unit length, so the step has length R.
        for (int32_t i = 0; i < n; ++i) x[i] = R * t[i], X[i] += x[i];
        double D = 0.0;
        rig_superpose_iterative(&D, nullptr, nullptr, X.data(), Xp.data(), nullptr, n / 3, 1);
      }
    }
    for (int32_t c = 0; c < max_steps; ++c) {
      if (master) {
        write_structure(X.data());
        mol_write_input_group(stdout, mol, "mol>", 0);
        out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
      }
      evaluate(exact ? 2 : 1);
      double gg = 0.0;
      if (master) {
        E = get<double>("Energy");
        get_array("Gradient", g.data(), n);
        if (exact) {
          Vec Hn(tri(n));
          get_array("Hessian", Hn.data(), tri(n));
          // Saved now, since the two displaced evaluations below replace the Hessian record.
          put_array("Opt.Hx", Hn.data(), tri(n));
        }
        gg = dot(g.data(), g.data(), n);
        const double gmax = max_atom_norm(g.data(), n);
        // Point 0 is tested but never corrected: either its gradient is small enough or the path
        // ends with no point. Its g and a zero y serve as the old values for the first update at
        // point 1.
        if (p == 0) {
          g_old = g;
          for (double& v : y_old) v = 0.0;
          state = gmax <= tol_g ? 1 : -1;
        } else {
          state = gmax <= tol_g ? 2 : 0;
        }
      }
      // Without a common state, some processes would leave the loop while others wait in the next
      // evaluate.
      msg_transfer(&state, 1, 1, 0, 'b');
      if (state != 0) break;

      // H g by central differences of the gradient along g.
      double h = 0.0;
      if (master) {
        // Scales the displacement h g to a length of 0.001 whatever the size of the gradient:
        // |g|=0.02 gives h=0.05.
        h = 0.001 / std::sqrt(gg);
        for (int32_t i = 0; i < n; ++i) d[i] = X[i] + h * g[i];
        write_structure(d.data());
      }
      evaluate(exact ? 2 : 1);
      if (master) {
        get_array("Gradient", Gp.data(), n);
        if (exact) {
          Vec Hn(tri(n));
          get_array("Hessian", Hn.data(), tri(n));
          // Opt.Sx holds the Hessian of the plus side only until S is assembled below and written
          // over it.
          put_array("Opt.Sx", Hn.data(), tri(n));
        }
        for (int32_t i = 0; i < n; ++i) d[i] = X[i] - h * g[i];
        write_structure(d.data());
      }
      evaluate(exact ? 2 : 1);
      if (master) {
        get_array("Gradient", Gm.data(), n);
        for (int32_t i = 0; i < n; ++i) y[i] = (Gp[i] - Gm[i]) / (2 * h);
        if (exact) {
          Vec Hplus(tri(n)), Hminus(tri(n)), Hc(tri(n)), full(static_cast<size_t>(n) * n);
          get_array("Opt.Sx", Hplus.data(), tri(n));
          get_array("Hessian", Hminus.data(), tri(n));
          get_array("Opt.Hx", Hc.data(), tri(n));
          for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j < n; ++j) full[static_cast<size_t>(i) * n + j] = Hc[tri(std::max(i, j)) + std::min(i, j)];
          for (int32_t i = 0; i < n; ++i)
            for (int32_t j = 0; j <= i; ++j)
              S[tri(i) + j] = (Hplus[tri(i) + j] - Hminus[tri(i) + j]) / (2 * h) +
                              dot(full.data() + static_cast<int64_t>(i) * n, full.data() + static_cast<int64_t>(j) * n, n);
          put_array("Opt.Sx", S.data(), tri(n));
        }
        const double gy = dot(g.data(), y.data(), n), yy = dot(y.data(), y.data(), n);
        const double lambda = gy / gg;
        // yp is the part of y orthogonal to g and vanishes on the curve. g=(2,0) and y=(6,1) give
        // lambda=12/4=3 and yp=(0,1); the ratio printed below is then (37-36)/4=0.25.
        for (int32_t i = 0; i < n; ++i) yp[i] = y[i] - lambda * g[i];
        const double ymax = max_atom_norm(yp.data(), n);
        std::printf("\n Point %3d, optimization cycle %2d:\n Energy = %16.10lf\n eigenvalue = %11.8lf\n", p, c, E, lambda);
        std::printf(" g*g = %12.10lf\n g*y = %12.10lf\n y*y = %12.10lf\n", gg, gy, yy);
        std::printf(" (y*y - g*y g*y / g*g) / g*g = %14.12lf\n", (yy - gy * gy / gg) / gg);
        std::printf(" g*y / (|g| |y|) = %13.10lf\n", gy / std::sqrt(yy * gg));
        get_array("Opt.Hx", H.data(), tri(n));
        get_array("Opt.Sx", S.data(), tri(n));
        if (!exact) {
          Vec dg(n), dy(n);
          for (int32_t i = 0; i < n; ++i) dg[i] = g[i] - g_old[i], dy[i] = y[i] - y_old[i];
          // A zero step carries no curvature information, so the updates along x are skipped.
          if (dot(x.data(), x.data(), n) > 0.0) {
            la_hessian_update(S.data(), x.data(), dy.data(), n, 1);
            la_hessian_update(H.data(), x.data(), dg.data(), n, 1);
          }
          // The central difference gives H g = y at this very structure, so this pair is worked in
          // after the older step data.
          la_hessian_update(H.data(), g.data(), y.data(), n, 1);
          put_array("Opt.Hx", H.data(), tri(n));
          put_array("Opt.Sx", S.data(), tri(n));
        }
        g_old = g, y_old = y;

        path_solve_conjugate_residual(x.data(), g.data(), H.data(), 0.001 * tol_x, n);
        for (int32_t i = 0; i < n; ++i) d[i] = X[i] - Xp[i] + x[i];
        const double ds0 = norm(d.data(), n), ps0 = dot(t.data(), d.data(), n);
        std::printf(" ds0 = %12.8lf ps0 = %12.8lf\n", ds0, ps0);
        int32_t success = 2;
        // The Newton step to a stationary point is taken if it ends inside the radius and within
        // 60 degrees of the path direction. With R=0.1 and ds0=0.08, ps0=0.05 passes and 0.03 does
        // not. Point 1 is excluded because its neighbour is the stationary start itself. Otherwise
        // x is replaced by the corrector's step.
        if (!(p >= 2 && ps0 > 0.5 * ds0 && ds0 < R)) {
          path_correct_extremal_point(x.data(), X.data(), Xp.data(), g.data(), y.data(), H.data(), S.data(), R,
                                      0.001 * tol_x, 0.001, n);
          success = 1;
        }
        const double xmax = max_atom_norm(x.data(), n);
        // Convergence needs both a small orthogonal gradient part and a small proposed step;
        // success then tells whether the path ends here.
        if (ymax <= tol_g && xmax <= tol_x)
          state = success;
        else
          state = c + 1 >= max_steps ? -1 : 0;
        std::printf(" gradient = %10.8lf (%10.8lf max) %c , displacement = %10.8lf (%10.8lf max) %c\n",
                    norm(yp.data(), n), ymax, ymax <= tol_g ? '+' : ' ', norm(x.data(), n), xmax,
                    xmax <= tol_x ? '+' : ' ');
        if (state > 0) std::printf(" CONVERGED in %2d steps!\n", c);
        // The step is applied only if another cycle follows, so an accepted X is the structure at
        // which g was evaluated.
        if (state == 0) {
          for (int32_t i = 0; i < n; ++i) X[i] += x[i];
          double D = 0.0;
          rig_superpose_iterative(&D, nullptr, nullptr, X.data(), Xp.data(), nullptr, n / 3, 1);
        }
      }
      msg_transfer(&state, 1, 1, 0, 'b');
      if (state != 0) break;
    }
    if (master) {
      put_array("Opt.Xs", X.data(), n, static_cast<int64_t>(p) * n);
      print_rc(p, X.data(), E, std::sqrt(dot(g.data(), g.data(), n)), true);
      if (p >= 1) {
        double D = 0.0;
        // Works on a temporary copy, which leaves X untouched by the superposition.
        rig_superpose_iterative(&D, nullptr, nullptr, Vec(X).data(), Xp.data(), nullptr, n / 3, 0);
        std::printf(" dist = %10.8lf\n", std::sqrt(D));
        t_old = t;
        // The next direction is the normalised chord from the previous point; the overlap printed
        // below shows how far the path has turned, 1 meaning straight on.
        for (int32_t i = 0; i < n; ++i) t[i] = X[i] - Xp[i];
        const double l = norm(t.data(), n);
        if (!(l > 0.0)) stop("\n EXTREMAL: point %d did not move from the previous point\n", p);
        for (double& v : t) v /= l;
        std::printf(" overlap = %11.8lf\n", dot(t.data(), t_old.data(), n));
      }
    }
    if (state == 2) {
      last = p;
      break;
    }
    if (state != 1) {
      last = p - 1;
      break;
    }
  }
  if (master) {
    Vec Xr(n);
    std::printf("\n\n REACTION PATH:\n");
    // Energies are not stored with the structures, so the summary prints coordinates alone. With
    // last = -1 both loops do nothing.
    for (int32_t p = 0; p <= last; ++p) {
      get_array("Opt.Xs", Xr.data(), n, static_cast<int64_t>(p) * n);
      print_rc(p, Xr.data(), 0.0, 0.0, false);
    }
    for (int32_t p = 0; p <= last; ++p) {
      get_array("Opt.Xs", Xr.data(), n, static_cast<int64_t>(p) * n);
      std::printf(" path point %3d:\n", p);
      out_print_atomic_coordinates(mol->atomic_number, Xr.data(), mol->natom, 0);
    }
    mem_release(mol);
  }
}

}  // namespace kelvane
