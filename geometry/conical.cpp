// Crossings of two electronic states: CONICAL searches the lowest point of
// the seam (the mean energy minimised in the space orthogonal to the
// branching plane while a Newton step along the gradient difference closes
// the gap); LOOP evaluates the upper state on a circle in the branching
// plane. The states and their coupling vector come from the energy engine
// through record "state": (i, i) state i, (i, j) the coupling of the pair in
// "Gradient".
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/packed_index.h"
#include "geometry/optimize.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "linalg/vector.h"
#include "molecule/molecule.h"
#include "molecule/output.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// One evaluation of the pair (a, b) at level 1: energy and "Gradient".
void evaluate_state(void (*evaluate)(int32_t), int32_t a, int32_t b, double* energy, double* g, int32_t n3) {
  // The pair must be in record "state" before evaluate runs, since that record tells the engine
  // which state or coupling to compute. Evaluate is called on every process, but energy and g are
  // filled on the master alone; elsewhere they keep their old contents.
  if (run_state.master) {
    const int32_t pair[2] = {a, b};
    rec_write("state", 0, pair, sizeof pair);
  }
  evaluate(1);
  if (!run_state.master) return;
  rec_read("Energy", 0, energy, 8);
  rec_read("Gradient", 0, g, 8 * static_cast<int64_t>(n3));
}

// Makes v orthogonal to the count rows of R (length n3), returning the
// overlaps before the projection.
Vec orthogonalise(double* v, const Vec& R, int32_t count, int32_t n3) {
  Vec overlaps(count > 0 ? count : 1);
  // All overlaps are taken from the untouched v before anything is subtracted, so the result is
  // orthogonal to R provided the rows of R are orthonormal. Callers that append a row normalise it
  // first for this reason.
  for (int32_t r = 0; r < count; ++r) overlaps[r] = vec_dot(&R[static_cast<size_t>(r) * n3], v, n3);
  for (int32_t r = 0; r < count; ++r) vec_axpy(v, &R[static_cast<size_t>(r) * n3], -overlaps[r], n3);
  return overlaps;
}

void print_row(const char* title, const double* v, int32_t n) {
  std::printf("%s\n", title);
  if (n > 0) vec_print_matrix(v, 1, -n, 0);
}

// y = H x for a packed H.
void packed_times(double* y, const Vec& H, const double* x, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    double s = 0.0;
    // Both triangles are visited, so packed_index has to return the same element for (i, j) and
    // (j, i).
    for (int32_t j = 0; j < n; ++j) s += H[packed_index(i, j)] * x[j];
    y[i] = s;
  }
}

}  // namespace

// All processes run the same sequence of evaluations, while the algebra, the printing and the
// structure updates happen on the master. The loop bound, the state pair and the convergence flag
// are therefore the values that must agree everywhere.
void opt_task_conical(void (*evaluate)(int32_t level)) {
  const bool master = run_state.master != 0;
  Molecule* mol = mol_read(1, "Molecule");
  const int32_t n3 = 3 * mol->natom;
  int32_t states[2] = {0, 1}, steps = 0, saved_state[2] = {0, 0};
  double tol[2] = {0, 0}, trust[3] = {0, 0, 0};
  if (master) {
    rec_read("Opt.state", 0, states, sizeof states);
    rec_read("Opt.tolerance", 0, tol, sizeof tol);
    rec_read("Opt.trust", 0, trust, sizeof trust);
    rec_read("Opt.MaxSteps", 0, &steps, 4);
    rec_read("state", 0, saved_state, sizeof saved_state);
    std::printf("\n Conical intersection (%d,%d)\n", states[0], states[1]);
  }
  // The tolerances and the trust radius are not sent, because they are used only inside master
  // blocks; on other processes c is 0.
  msg_transfer(&steps, 1, 1, 0, 'b');
  msg_transfer(states, 2, 1, 0, 'b');
  const double c = trust[0];
  // The model Hessian of the mean energy starts as the unit matrix, stored as a packed triangle of
  // n3 (n3 + 1) / 2 elements. It is positive definite, which the update below preserves.
  Vec Hm(static_cast<size_t>(n3) * (n3 + 1) / 2, 0.0), dx(n3, 0.0), gm_prev(n3, 0.0);
  for (int32_t i = 0; i < n3; ++i) Hm[packed_index(i, i)] = 1.0;
  Vec g0(n3), g1(n3), h(n3), gm(n3), gd(n3);
  int32_t converged = 0, k = 0;
  for (k = 1; k <= steps && !converged; ++k) {
    double E0 = 0.0, E1 = 0.0, unused = 0.0;
    evaluate_state(evaluate, states[0], states[0], &E0, g0.data(), n3);
    evaluate_state(evaluate, states[1], states[1], &E1, g1.data(), n3);
    evaluate_state(evaluate, states[0], states[1], &unused, h.data(), n3);
    if (master) {
      std::printf("\n Optimization step %d\n", k);
      for (int32_t i = 0; i < n3; ++i) {
        gm[i] = 0.5 * (g0[i] + g1[i]);
        gd[i] = g1[i] - g0[i];
      }
      // The raw difference gradient is kept because gd is projected and normalised below, whereas
      // the Newton step on the gap needs the true slope.
      const Vec gap_gradient = gd;
      // The branching plane after the rigid motions.
      Vec R(static_cast<size_t>(n3 + 2) * n3, 0.0);
      const int32_t r = opt_rigid_motion_vectors(R.data(), mol->xyz, n3);
      const double gdn = std::sqrt(vec_dot(gd.data(), gd.data(), n3));
      const double hn = std::sqrt(vec_dot(h.data(), h.data(), n3));
      std::printf("p*q = %11.8lf\n", vec_dot(gd.data(), h.data(), n3) / (gdn * hn));
      Vec ov = orthogonalise(gd.data(), R, r, n3);
      print_row("pp:", ov.data(), r);
      vec_scale(gd.data(), 1.0 / std::sqrt(vec_dot(gd.data(), gd.data(), n3)), n3);
      // The unit gap direction becomes row r before h is treated, so that h is made orthogonal to
      // it as well. Swapping the two would change which direction gets curvature 500 and hence
      // which eigenvector is taken for the gap step.
      vec_copy(&R[static_cast<size_t>(r) * n3], gd.data(), n3);
      ov = orthogonalise(h.data(), R, r + 1, n3);
      print_row("pp:", ov.data(), r + 1);
      const double hlen = std::sqrt(vec_dot(h.data(), h.data(), n3));
      std::printf("a=%12.8lf\n", 1.0 / hlen);
      vec_scale(h.data(), 1.0 / hlen, n3);
      vec_copy(&R[static_cast<size_t>(r + 1) * n3], h.data(), n3);
      // D counts the excluded directions and free the remaining ones. With three atoms and six
      // rigid motions, n3 = 9 gives D = 8 and free = 1.
      const int32_t D = r + 2, a = n3, free = a - D;

      // BFGS update of the mean Hessian.
      Vec y(n3, 0.0);
      // The first pass has no earlier step to learn from, so y stays zero and the Hessian is left
      // as the unit matrix.
      if (k > 1) {
        Vec Hdx(n3);
        packed_times(Hdx.data(), Hm, dx.data(), n3);
        for (int32_t i = 0; i < n3; ++i) y[i] = gm[i] - gm_prev[i];
        const double dy = vec_dot(dx.data(), y.data(), n3), dHd = vec_dot(dx.data(), Hdx.data(), n3);
        Vec columns(static_cast<size_t>(2) * n3);
        for (int32_t i = 0; i < n3; ++i) columns[i] = Hdx[i], columns[n3 + i] = y[i];
        std::printf("ux,vx:\n");
        vec_print_matrix(columns.data(), n3, 2, 0);
        // Both denominators must be positive for the update to keep Hm positive definite;
        // otherwise the old Hessian is carried on unchanged.
        if (dy > 0.0 && dHd > 0.0)
          for (int32_t i = 0; i < n3; ++i)
            for (int32_t j = 0; j <= i; ++j) Hm[packed_index(i, j)] += y[i] * y[j] / dy - Hdx[i] * Hdx[j] / dHd;
      }
      // The excluded directions get fixed curvatures: 1000 the rigid
      // motions, 500 the gap direction, 600 the coupling direction.
      Vec HR(static_cast<size_t>(D) * n3), M(static_cast<size_t>(D) * (D + 1) / 2);
      for (int32_t p = 0; p < D; ++p) packed_times(&HR[static_cast<size_t>(p) * n3], Hm, &R[static_cast<size_t>(p) * n3], n3);
      for (int32_t p = 0; p < D; ++p)
        for (int32_t q = 0; q <= p; ++q) M[packed_index(p, q)] = vec_dot(&R[static_cast<size_t>(p) * n3], &HR[static_cast<size_t>(q) * n3], n3);
      std::printf("hp:\n");
      vec_print_matrix(M.data(), D, 0, 0);
      Vec H(Hm.size());
      for (int32_t i = 0; i < n3; ++i)
        for (int32_t j = 0; j <= i; ++j) {
          // (1 - P) Hm (1 - P) = Hm - R^T HR - HR^T R + R^T M R.
          double v = Hm[packed_index(i, j)];
          for (int32_t p = 0; p < D; ++p) {
            const double Ri = R[static_cast<size_t>(p) * n3 + i], Rj = R[static_cast<size_t>(p) * n3 + j];
            v -= Ri * HR[static_cast<size_t>(p) * n3 + j] + HR[static_cast<size_t>(p) * n3 + i] * Rj;
            for (int32_t q = 0; q < D; ++q) v += Ri * M[packed_index(p, q)] * R[static_cast<size_t>(q) * n3 + j];
            // After the projection each row of R has curvature zero, and adding s times its outer
            // product makes it an eigenvector with eigenvalue s. The different values of s keep
            // the gap and coupling directions from mixing with each other or with the rigid
            // motions.
            const double s = p < r ? 1000.0 : p == r ? 500.0 : 600.0;
            v += Ri * s * Rj;
          }
          H[packed_index(i, j)] = v;
        }
      Vec V(static_cast<size_t>(n3) * n3), e(n3);
      la_jacobi_eigen(H.data(), V.data(), e.data(), n3, 0);
      // Column free is read as the gap direction. This relies on ascending eigenvalues and on
      // free-space curvatures below 500, so that the order is free space, gap (500), coupling
      // (600), rigid motions (1000).
      const double* v = &V[static_cast<size_t>(free) * n3];

      // The gap step along v and the trust-region step in the free space.
      const double fp = E1 - E0, gp = vec_dot(v, gap_gradient.data(), n3);
      // This is a Newton step to zero gap: fp = 0.02 and gp = 0.1 give S = -0.2. The arbitrary
      // sign of v does no harm, since -v gives gp = -0.1 and S = 0.2, the same displacement.
      double S = -fp / gp;
      // A vanishing slope gives an infinity or a NaN, which is turned into no gap step at all.
      if (!std::isfinite(S)) S = 0.0;
      if (std::fabs(S) > c) S = S > 0.0 ? c : -c;
      std::printf(" fp=%11.8lf gp=%11.8lf dp=%11.8lf\n", fp, gp, S);
      Vec g(n3), g1free(free > 0 ? free : 1), Hv(n3), d(n3, 0.0);
      packed_times(Hv.data(), Hm, v, n3);
      for (int32_t i = 0; i < n3; ++i) g[i] = vec_dot(&V[static_cast<size_t>(i) * n3], gm.data(), n3);
      // The free-space gradient is predicted for the point reached after the gap step. The
      // unprojected Hm is needed here, because H no longer couples the free space to v.
      for (int32_t i = 0; i < free; ++i) g1free[i] = g[i] + S * vec_dot(&V[static_cast<size_t>(i) * n3], Hv.data(), n3);
      double shift = 0.0;
      if (free > 0) la_trust_region_step(d.data(), g1free.data(), e.data(), &shift, nullptr, c, free);
      // Entries of d beyond free stay zero, so the structure does not move along the coupling
      // direction or the rigid motions.
      d[free] = S;
      for (int32_t i = 0; i < n3; ++i) {
        double s = 0.0;
        for (int32_t j = 0; j <= free && j < n3; ++j) s += V[static_cast<size_t>(j) * n3 + i] * d[j];
        dx[i] = s;
      }
      // Only the free components enter gnorm, as the mean gradient need not vanish in the
      // branching plane at the lowest point of the seam. The gap is tested through dnorm, which
      // contains S.
      const double gnorm = std::sqrt(vec_dot(g.data(), g.data(), free));
      const double dnorm = std::sqrt(vec_dot(d.data(), d.data(), free + 1 <= n3 ? free + 1 : n3));
      print_row(" g:", g.data(), n3);
      print_row(" y:", y.data(), n3);
      print_row(" g1:", g1free.data(), free);
      print_row(" d:", d.data(), n3);
      print_row(" h:", e.data(), n3);
      std::printf(" C:\n");
      vec_print_matrix(V.data(), n3, -n3, 0);
      std::printf("\n E=%13.10lf gradient=%10.8lf displacement=%10.8lf\n", 0.5 * (E0 + E1), gnorm, dnorm);
      // The gradient is saved together with the dx computed from it, so the next pass can pair dx
      // with the change of gradient it caused.
      gm_prev = gm;
      // The test comes before the move, so a converged structure is the one just evaluated. Pass k
      // follows k - 1 moves, which is why k - 1 is printed.
      if (gnorm <= tol[0] && dnorm <= tol[1]) {
        converged = 1;
        std::printf(" CONVERGED in %d steps\n", k - 1);
        mol_write_input_group(stdout, mol, "MOL>", 1);
      } else {
        for (int32_t i = 0; i < n3; ++i) mol->xyz[i] += dx[i];
        mol_write("Molecule", mol);
        mol_write_input_group(stdout, mol, "mol>", 1);
      }
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
    }
    // Without this transfer the other processes would enter another round of evaluations after the
    // master has left the loop.
    msg_transfer(&converged, 1, 1, 0, 'b');
  }
  // The evaluations overwrote the caller's state selection, so it is put back before the possible
  // stop below.
  if (master) rec_write("state", 0, saved_state, sizeof saved_state);
  mem_release(mol);
  if (steps > 0 && !converged) {
    if (master)
      std::printf("\n CONICAL INTERSECTION NOT CONVERGED in %d steps: the last structure is kept\n", steps);
    run_fatal_stop();
  }
}

void opt_task_loop(void (*evaluate)(int32_t level)) {
  const bool master = run_state.master != 0;
  Molecule* mol = mol_read(1, "Molecule");
  const int32_t n3 = 3 * mol->natom;
  double radius[2] = {0, 0};
  int32_t points = 0, saved_state[2] = {0, 0};
  if (master) {
    rec_read("Opt.radius", 0, radius, sizeof radius);
    rec_read("Opt.points", 0, &points, 4);
    rec_read("state", 0, saved_state, sizeof saved_state);
    std::printf("\n\n radius = %10.8lf\n points = %d\n\n", radius[0], points);
  }
  // The centre of the circle is copied because mol->xyz is overwritten at each point.
  Vec g0(n3), g1(n3), h(n3), u(n3), v(n3), x0(mol->xyz, mol->xyz + n3);
  double E0 = 0.0, E1 = 0.0, unused = 0.0;
  evaluate_state(evaluate, 0, 0, &E0, g0.data(), n3);
  evaluate_state(evaluate, 1, 1, &E1, g1.data(), n3);
  evaluate_state(evaluate, 0, 1, &unused, h.data(), n3);
  if (master) {
    Vec R(static_cast<size_t>(6) * n3);
    const int32_t r = opt_rigid_motion_vectors(R.data(), mol->xyz, n3);
    for (int32_t i = 0; i < n3; ++i) u[i] = g1[i] - g0[i];
    orthogonalise(u.data(), R, r, n3);
    orthogonalise(h.data(), R, r, n3);
    vec_scale(u.data(), 1.0 / std::sqrt(vec_dot(u.data(), u.data(), n3)), n3);
    vec_scale(h.data(), 1.0 / std::sqrt(vec_dot(h.data(), h.data(), n3)), n3);
    double p = vec_dot(u.data(), h.data(), n3);
    // The sign of a coupling vector is arbitrary. Choosing p >= 0 makes the angle between u and h
    // at most 90 degrees and so settles the sense in which the circle is traversed.
    if (p < 0.0) {
      vec_scale(h.data(), -1.0, n3);
      p = -p;
    }
    std::printf("\n p*q = %10.8lf\n", p);
    // Removing the u component leaves v orthogonal to u; after scaling, the two span the branching
    // plane and the path is a true circle.
    for (int32_t i = 0; i < n3; ++i) v[i] = h[i] - p * u[i];
    vec_scale(v.data(), 1.0 / std::sqrt(vec_dot(v.data(), v.data(), n3)), n3);
  }
  msg_transfer(&points, 1, 1, 0, 'b');
  for (int32_t i = 0; i < points; ++i) {
    if (master) {
      // The end point is not repeated: 4 points give the angles 0, 90, 180 and 270 degrees, that
      // is displacements by the radius along u, v, -u and -v.
      const double phi = 6.283185307179586 * i / points;
      for (int32_t l = 0; l < n3; ++l)
        mol->xyz[l] = x0[l] + radius[0] * std::cos(phi) * u[l] + radius[0] * std::sin(phi) * v[l];
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
      mol_write("Molecule", mol);
      // The pair (1, 1) selects the upper state, replacing the coupling pair left in the record by
      // the last evaluation above.
      const int32_t pair[2] = {1, 1};
      rec_write("state", 0, pair, sizeof pair);
    }
    evaluate(0);
  }
  if (master) rec_write("state", 0, saved_state, sizeof saved_state);
  mem_release(mol);
}

}  // namespace kelvane
