// Task EXTREMAL2: gradient extremal path with exact Hessians; each point is
// predicted along the analytic tangent of the curve and corrected by
// Levenberg-Marquardt steps orthogonal to the gradient and the rigid
// motions, at the energy of its predicted structure.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "linalg/solve.h"
#include "molecule/output.h"

namespace kelvane {

using namespace paths;

namespace {

// A := A - sum_i (w_i q_i^T + q_i w_i^T) with w_i = A q_i - 0.5 sum_j q_j
// (q_j . A q_i) - f_i c q_i, c = n max |A_ij|: the vectors q (orthonormal
// rows) move to the eigenvalues 2 f_i c.
void shift_vectors(double* A, const double* Q, const double* f, int32_t k, int32_t n) {
  // n times the largest element bounds the magnitude of the eigenvalues, so 2 f c lies above the
  // rest of the spectrum for f >= 1. With n=3 and a largest element of 0.5, c is 1.5, and the
  // factors 1 and 2 place vectors at 3 and 6.
  double amax = 0.0;
  for (int64_t i = 0; i < tri(n); ++i) amax = std::fmax(amax, std::fabs(A[i]));
  const double c = n * amax;
  Vec AQ(static_cast<size_t>(k) * n), W(static_cast<size_t>(k) * n);
  // The products are completed for all vectors before A changes, because the formula for w refers
  // to the original matrix.
  for (int32_t i = 0; i < k; ++i) packed_times(AQ.data() + static_cast<int64_t>(i) * n, A, Q + static_cast<int64_t>(i) * n, n);
  for (int32_t i = 0; i < k; ++i) {
    double* w = W.data() + static_cast<int64_t>(i) * n;
    const double* aq = AQ.data() + static_cast<int64_t>(i) * n;
    for (int32_t r = 0; r < n; ++r) w[r] = aq[r] - f[i] * c * Q[static_cast<int64_t>(i) * n + r];
    for (int32_t j = 0; j < k; ++j) {
      const double* qj = Q + static_cast<int64_t>(j) * n;
      // The half is needed because the coupling q_j . A q_i enters twice, once through w q^T and
      // once through q w^T; together they cancel it.
      const double p = 0.5 * dot(qj, aq, n);
      for (int32_t r = 0; r < n; ++r) w[r] -= p * qj[r];
    }
  }
  for (int32_t i = 0; i < k; ++i) {
    const double* w = W.data() + static_cast<int64_t>(i) * n;
    const double* q = Q + static_cast<int64_t>(i) * n;
    for (int32_t r = 0; r < n; ++r)
      for (int32_t s = 0; s <= r; ++s) A[tri(r) + s] -= w[r] * q[s] + q[r] * w[s];
  }
}

// Subtracts one projection after another, which removes the whole span only if the rows are
// orthonormal. q=(1,0) turns v=(3,4) into (0,4), and k=0 leaves v as it is.
void remove_rows(double* v, const double* Q, int32_t k, int32_t n) {
  for (int32_t i = 0; i < k; ++i) {
    const double* q = Q + static_cast<int64_t>(i) * n;
    const double c = dot(q, v, n);
    for (int32_t r = 0; r < n; ++r) v[r] -= c * q[r];
  }
}

// Packed A B for packed symmetric A and B (the product's lower triangle,
// symmetrised), added to C with factor beta on C.
void packed_product_add(double* C, const double* A, const double* B, int32_t n) {
  // Both factors are unpacked to full squares so that rows and columns can be run through
  // directly. C keeps its old content with factor one. Only the lower triangle is formed, which
  // represents the whole product when that is symmetric, as for H times H.
  Vec a(static_cast<size_t>(n) * n), b(static_cast<size_t>(n) * n);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      a[static_cast<size_t>(i) * n + j] = A[tri(std::max(i, j)) + std::min(i, j)];
      b[static_cast<size_t>(i) * n + j] = B[tri(std::max(i, j)) + std::min(i, j)];
    }
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double s = 0.0;
      for (int32_t m = 0; m < n; ++m) s += a[static_cast<size_t>(i) * n + m] * b[static_cast<size_t>(m) * n + j];
      C[tri(i) + j] += s;
    }
}

}  // namespace

// Takes three second-order evaluations, at the structure and at 0.002 to either side along the
// gradient, and leaves the results in the named records. Each process must call it, since evaluate
// runs on all of them, but the master alone reads and writes data. The Molecule record holds the
// original structure again on return.
void path_evaluate_extremal_terms(const char* e_name, const char* g_name, const char* h_name, const char* f_name,
                                  const char* y_name, const char* k_name, PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  int32_t n = 0;
  Vec X, g, y, H, Hp, Q;
  int32_t k = 0;
  double gn = 0.0;
  if (master) {
    mol = mol_read(0, "Molecule");
    n = 3 * mol->natom;
    X.assign(mol->xyz, mol->xyz + n);
    put<int32_t>("grid_adapt", 1);
  }
  evaluate(2);
  if (master) {
    g.resize(n), y.resize(n), H.resize(tri(n)), Q.resize(6 * static_cast<size_t>(n));
    const double E = get<double>("Energy");
    get_array("Gradient", g.data(), n);
    get_array("Hessian", H.data(), tri(n));
    k = opt_rigid_motion_vectors(Q.data(), X.data(), n);
    // The rigid motions are removed before F and y are formed, so both belong to the internal
    // gradient. The Hessian is stored without this projection.
    remove_rows(g.data(), Q.data(), k, n);
    // The gradient of half the squared norm is H g, so y is the gradient of F and the matrix K
    // below its second derivative.
    const double F = dot(g.data(), g.data(), n) / 2;
    packed_times(y.data(), H.data(), g.data(), n);
    remove_rows(y.data(), Q.data(), k, n);
    put_array(e_name, &E, 1);
    put_array(f_name, &F, 1);
    put_array(g_name, g.data(), n);
    put_array(y_name, y.data(), n);
    put_array(h_name, H.data(), tri(n));
    gn = norm(g.data(), n);
    // g is divided by its norm for the displacements, so a zero or NaN norm has to stop here.
    if (!(gn > 0.0)) stop("\n EXTREMAL2: the gradient vanishes at a point of the path: it has no direction there\n");
    for (int32_t i = 0; i < n; ++i) mol->xyz[i] = X[i] + 0.002 * g[i] / gn;
    mol_write("Molecule", mol);
    put<int32_t>("grid_adapt", 0);
  }
  evaluate(2);
  if (master) {
    Hp.resize(tri(n));
    // Must be read before the next evaluation, which replaces the Hessian record.
    get_array("Hessian", Hp.data(), tri(n));
    for (int32_t i = 0; i < n; ++i) mol->xyz[i] = X[i] - 0.002 * g[i] / gn;
    mol_write("Molecule", mol);
    put<int32_t>("grid_adapt", 0);
  }
  evaluate(2);
  if (master) {
    Vec Hm(tri(n)), K(tri(n));
    get_array("Hessian", Hm.data(), tri(n));
    // The difference quotient is the change of H per unit length along g; the factor gn turns it
    // into the change along g itself. An element differing by 0.0004 with gn=0.05 gives
    // 0.0004*0.05/0.004=0.005.
    for (int64_t i = 0; i < tri(n); ++i) K[i] = (Hp[i] - Hm[i]) * gn / (2 * 0.002);
    // The derivative of H g has two parts, the change of H along g and H times H; this adds the
    // second.
    packed_product_add(K.data(), H.data(), H.data(), n);
    put_array(k_name, K.data(), tri(n));
    for (int32_t i = 0; i < n; ++i) mol->xyz[i] = X[i];
    mol_write("Molecule", mol);
    mem_release(mol);
  }
}

// Each point goes through three stages: a step of length R along the previous tangent, correction
// cycles that hold the energy, and a new analytic tangent for the next prediction. Coordinates,
// tangents and energies lie in Xs, Ts and Es on the master; the other processes share only the
// loop counts and the converged flag.
void path_task_extremal2(PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  Molecule* mol = nullptr;
  int32_t head[3] = {0, 0, 0};  // points, i0, MaxSteps
  int32_t n = 0, follow = 0, back = 0;
  double R = 0.1, tol = 1e-4, trust = 0.2;
  Vec Xs, Ts, Es, X;
  if (master) {
    mol = mol_read(0, "Molecule");
    n = 3 * mol->natom;
    const PathSettings set = read_path_settings();
    head[0] = set.points, head[2] = set.max_steps;
    follow = set.follow, back = set.back, R = set.radius, tol = set.tolerance[0], trust = set.trust;
    std::printf("\n\n ======================\n Gradient Extremal Path\n ======================\n");
    if (head[2] < 1) stop("\n EXTREMAL2: steps=%d leaves no cycle to correct a path point\n", head[2]);
    if (head[0] < 1) stop("\n EXTREMAL2: points=%d, the path needs at least its first point\n", head[0]);
    // A negative follow passes on purpose: it selects the start without a mode, where the given
    // structure is itself corrected as point 0.
    if (follow >= n) stop("\n EXTREMAL2: follow=%d is not a mode of the %d coordinates\n", follow + 1, n);
    const int32_t P = head[0];
    Xs.assign(static_cast<size_t>(P) * n, 0.0), Ts.assign(static_cast<size_t>(P) * n, 0.0), Es.assign(P, 0.0);
    std::copy(mol->xyz, mol->xyz + n, Xs.begin());
    if (follow >= 0) {
      require_given_result("EXTREMAL2", 2);
      Es[0] = get<double>("Energy");
      Vec H(tri(n)), Q(6 * static_cast<size_t>(n)), V(static_cast<size_t>(n) * n), e(n), f(6, 1.0);
      get_array("Hessian", H.data(), tri(n));
      const int32_t k = opt_rigid_motion_vectors(Q.data(), mol->xyz, n);
      // Equal factors of one lift the rigid motions above the internal modes, which keeps them out
      // of the low end of the list that follow indexes.
      shift_vectors(H.data(), Q.data(), f.data(), k, n);
      la_eigen_symmetric(H.data(), V.data(), e.data(), n);
      std::printf(" eigenvalues of H:\n");
      for (double x : e) std::printf(" %12.8lf", x);
      std::printf("\n eigenvectors of H:\n");
      for (int32_t i = 0; i < n; ++i) {
        // Modes are stored as rows but printed as columns, one line per coordinate.
        for (int32_t j = 0; j < n; ++j) std::printf(" %10.6lf", V[static_cast<size_t>(j) * n + i]);
        std::printf("\n");
      }
      // The mode keeps the sign the eigenvalue solver gave it, unless back reverses it.
      for (int32_t i = 0; i < n; ++i) Ts[i] = (back ? -1.0 : 1.0) * V[static_cast<size_t>(follow) * n + i];
    }
    put<int32_t>("grid_adapt", 1);
    for (const char* name : {"OPT.H", "OPT.HH"}) rec_allocate(name, 8 * tri(n));
    for (const char* name : {"OPT.G", "OPT.HG"}) rec_allocate(name, 8 * static_cast<int64_t>(n));
    for (const char* name : {"OPT.E", "OPT.F"}) rec_allocate(name, 8);
    // With a mode given, point 0 is taken as it stands and the loop starts at point 1; otherwise
    // it starts at point 0.
    head[1] = follow >= 0 ? 1 : 0;
  }
  msg_transfer(head, 3, 1, 0, 'b');
  const int32_t P = head[0], i0 = head[1], max_steps = head[2];
  // n is not among the values sent, so it stays zero outside the master and these arrays are empty
  // there. Q has seven rows: up to six rigid motions and the direction t.
  Vec g(n), y(n), H(tri(n)), K(tri(n)), Q(7 * static_cast<size_t>(n)), gx(n), yx(n), t(n), x(n), x0(n), Hx(n);
  auto print_structure = [&](const char* prefix) {
    mol_write_input_group(stdout, mol, prefix, 0);
    out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
  };
  for (int32_t i = i0; i < P; ++i) {
    if (master) {
      // Needs the previous row of Ts, which is the starting mode or the tangent computed at the
      // end of the previous pass. Point 0 has no predecessor and uses the given structure.
      if (i > 0)
        for (int32_t r = 0; r < n; ++r) Xs[static_cast<size_t>(i) * n + r] = Xs[static_cast<size_t>(i - 1) * n + r] + R * Ts[static_cast<size_t>(i - 1) * n + r];
      X.assign(Xs.begin() + static_cast<int64_t>(i) * n, Xs.begin() + static_cast<int64_t>(i + 1) * n);
      std::printf("\n --------------------------------\n Optimization of Path Point #%3d:\n"
                  " --------------------------------\n", i);
      std::copy(X.begin(), X.end(), mol->xyz);
      mol_write("Molecule", mol);
      print_structure("mol>");
    }
    for (int32_t c = 0; c < max_steps; ++c) {
      path_evaluate_extremal_terms("OPT.E", "OPT.G", "OPT.H", "OPT.F", "OPT.HG", "OPT.HH", evaluate);
      int32_t converged = 0;
      if (master) {
        std::printf("\n --- Iteration %2d ---\n", c + 1);
        const double E = get<double>("OPT.E"), F = get<double>("OPT.F");
        get_array("OPT.G", g.data(), n);
        get_array("OPT.HG", y.data(), n);
        get_array("OPT.H", H.data(), tri(n));
        get_array("OPT.HH", K.data(), tri(n));
        // The energy of the first cycle, that of the predicted structure, becomes the target for
        // all later cycles of this point.
        if (c == 0) Es[i] = E;
        const double dE = E - Es[i];
        std::printf(" dE=%13.10lf\n", dE);
        // Back to the energy of the point along the gradient, within the trust radius.
        const double gg = dot(g.data(), g.data(), n);
        // To first order the step sigma g changes the energy by sigma gg, so this sigma cancels
        // dE. dE=0.001 and gg=0.04 give -0.025, a step of length 0.005.
        double sigma = -dE / gg;
        // The uncapped length is |dE|/|g|; beyond trust it is cut to exactly trust, with the sign
        // still opposing dE.
        if (trust * trust < dE * dE / gg) sigma = (dE > 0.0 ? -trust : trust) / std::sqrt(gg);
        for (int32_t r = 0; r < n; ++r) x0[r] = sigma * g[r];
        // Carries gradient and y over to X + x0 with the linear model, so that the orthogonal step
        // below starts from the point already moved back in energy.
        packed_times(gx.data(), H.data(), x0.data(), n);
        packed_times(yx.data(), K.data(), x0.data(), n);
        for (int32_t r = 0; r < n; ++r) gx[r] += g[r], yx[r] += y[r];
        const int32_t k = opt_rigid_motion_vectors(Q.data(), X.data(), n);
        remove_rows(gx.data(), Q.data(), k, n);
        const double gxn = norm(gx.data(), n);
        if (!(gxn > 0.0)) stop("\n EXTREMAL2: the gradient vanishes at a point of the path: it has no direction there\n");
        for (int32_t r = 0; r < n; ++r) t[r] = gx[r] / gxn;
        // Keeps t pointing the same way as the previous tangent. The first point has none, so back
        // alone decides.
        const bool flip = (i == 0 && back != 0) ||
                          (i > 0 && dot(Ts.data() + static_cast<int64_t>(i - 1) * n, gx.data(), n) < 0.0);
        if (flip)
          for (double& v : t) v = -v;
        std::copy(t.begin(), t.end(), Ts.begin() + static_cast<int64_t>(i) * n);
        // lambda is the projection of yx on gx divided by gg, and a reversed t changes the sign of
        // both a and b. With |gx|=0.1 and yx.t=0.03 it is 0.3 for either sign.
        const double a = dot(gx.data(), t.data(), n), b = dot(yx.data(), t.data(), n), lambda = b / a;
        // Internal directions orthogonal to t: the rigid motions to 4c, t to 2c.
        Vec A = H, V(static_cast<size_t>(n) * n), e(n), f(7, 2.0);
        std::copy(t.begin(), t.end(), Q.begin() + static_cast<int64_t>(k) * n);
        // t gets half the factor of the rigid motions, which orders the spectrum as internal
        // directions, then t, then the rigid motions. The code below relies on that order: for n=9
        // and k=6, rows 0 and 1 are the correction space, row 2 is t and rows 3 to 8 are rigid.
        f[k] = 1.0;
        shift_vectors(A.data(), Q.data(), f.data(), k + 1, n);
        la_eigen_symmetric(A.data(), V.data(), e.data(), n);
        const int32_t m = n - k;
        Vec M(tri(m)), KV(static_cast<size_t>(m) * n);
        for (int32_t j = 0; j < m; ++j) packed_times(KV.data() + static_cast<int64_t>(j) * n, K.data(), V.data() + static_cast<int64_t>(j) * n, n);
        for (int32_t p = 0; p < m; ++p)
          for (int32_t q = 0; q <= p; ++q) M[tri(p) + q] = dot(V.data() + static_cast<int64_t>(p) * n, KV.data() + static_cast<int64_t>(q) * n, n);
        // In this basis the projected H is diagonal with the values e, so this yields K - lambda
        // H, the derivative of y - lambda g. The term from the change of lambda points along the
        // gradient and drops out in the space orthogonal to it. The last row, which belongs to t,
        // is not touched.
        for (int32_t j = 0; j + 1 < m; ++j) M[tri(j) + j] -= lambda * e[j];
        const int32_t m1 = m - 1;
        Vec Ml(tri(m1)), U(static_cast<size_t>(m1) * m1), mu(m1), Bm(static_cast<size_t>(m1) * n, 0.0), ya(m1), s(m1), hg(m1), h2(m1);
        // In packed storage the first tri(m1) entries are exactly the leading block, so a plain
        // copy strips the row of t.
        std::copy(M.begin(), M.begin() + tri(m1), Ml.begin());
        la_eigen_symmetric(Ml.data(), U.data(), mu.data(), m1);
        // Combines both rotations, so each row of Bm is an eigenvector of the reduced matrix
        // written in Cartesian coordinates.
        for (int32_t p = 0; p < m1; ++p)
          for (int32_t q = 0; q < m1; ++q)
            for (int32_t r = 0; r < n; ++r) Bm[static_cast<size_t>(p) * n + r] += U[static_cast<size_t>(p) * m1 + q] * V[static_cast<size_t>(q) * n + r];
        for (int32_t p = 0; p < m1; ++p) {
          // The rows of Bm are orthogonal to gx, so this is the same as projecting yx - lambda gx;
          // lambda need not appear.
          ya[p] = dot(Bm.data() + static_cast<int64_t>(p) * n, yx.data(), n);
          // Gradient and curvature of half the squared residual in this basis. mu=0.5 and ya=0.01
          // give 0.005 and 0.25, whose unrestricted minimum is at -0.02, that is -ya/mu; squaring
          // mu keeps the curvature from being negative.
          hg[p] = mu[p] * ya[p], h2[p] = mu[p] * mu[p];
        }
        la_trust_region_step(s.data(), hg.data(), h2.data(), nullptr, nullptr, trust, m1);
        for (int32_t r = 0; r < n; ++r) x[r] = 0.0;
        for (int32_t p = 0; p < m1; ++p)
          for (int32_t r = 0; r < n; ++r) x[r] += s[p] * Bm[static_cast<size_t>(p) * n + r];
        packed_times(Hx.data(), H.data(), x.data(), n);
        // The orthogonal step changes the energy by 0.5 x.Hx at second order, and tau along t
        // compensates for it with the term in tau^2 dropped. It must be computed before x0 is
        // added, since Hx belongs to the orthogonal step alone.
        const double tau = -0.5 * dot(x.data(), Hx.data(), n) / (a + dot(t.data(), Hx.data(), n));
        for (int32_t r = 0; r < n; ++r) x[r] += tau * t[r] + x0[r];
        const double xn = norm(x.data(), n);
        // Judged on the full step: the return to the energy, the orthogonal part and the
        // compensation along t.
        converged = xn <= tol ? 1 : 0;
        std::printf(" function=%12.10lf, gradient=%12.10lf, step=%12.10lf\n", F, norm(ya.data(), m1), xn);
        if (converged) std::printf("\n Converged in %d cycles!\n\n", c);
        // A converged point is not moved any more, so the OPT records still describe X when the
        // tangent is built from them.
        if (!converged) {
          for (int32_t r = 0; r < n; ++r) X[r] += x[r];
          std::copy(X.begin(), X.end(), Xs.begin() + static_cast<int64_t>(i) * n);
          std::copy(X.begin(), X.end(), mol->xyz);
          mol_write("Molecule", mol);
        }
        std::copy(X.begin(), X.end(), mol->xyz);
        print_structure(converged ? "path>" : "mol>");
      }
      // The other processes cannot test convergence themselves and need the flag to leave the loop
      // with the master.
      msg_transfer(&converged, 1, 1, 0, 'b');
      if (converged) break;
    }
    if (master) {
      // The tangent of the curve for the next predictor.
      get_array("OPT.G", g.data(), n);
      get_array("OPT.HG", y.data(), n);
      get_array("OPT.H", H.data(), tri(n));
      get_array("OPT.HH", K.data(), tri(n));
      const double gg = dot(g.data(), g.data(), n), gy = dot(g.data(), y.data(), n);
      std::printf(" gg = %13.10lf\n |g*y| - |g||y| = %13.10lf\n", gg, std::fabs(gy) - std::sqrt(gg * dot(y.data(), y.data(), n)));
      Vec A(tri(n)), V(static_cast<size_t>(n) * n), e(n), f(6, 1.0), tau(n, 0.0);
      // Along the curve K dx - lambda H dx must be parallel to g. Multiplied by -gg this becomes A
      // dx parallel to g, with no division by gg.
      for (int64_t r = 0; r < tri(n); ++r) A[r] = gy * H[r] - gg * K[r];
      const int32_t k = opt_rigid_motion_vectors(Q.data(), X.data(), n);
      shift_vectors(A.data(), Q.data(), f.data(), k, n);
      la_eigen_symmetric(A.data(), V.data(), e.data(), n);
      const double gn = std::sqrt(gg);
      // Solves A tau = g/|g| in the eigenbasis, leaving out the last k vectors, to which the rigid
      // motions were lifted. Scale and sign are free at this stage and are set below.
      for (int32_t j = 0; j < n - k; ++j) {
        const double* v = V.data() + static_cast<int64_t>(j) * n;
        const double c = dot(v, g.data(), n) / gn / e[j];
        for (int32_t r = 0; r < n; ++r) tau[r] += c * v[r];
      }
      const double l = norm(tau.data(), n);
      if (!(l > 0.0)) stop("\n EXTREMAL2: the tangent of the path vanishes at point %d\n", i);
      for (double& v : tau) v /= l;
      double sign = 1.0;
      // At the first point the tangent is turned uphill, or downhill with back set; at later
      // points it follows the previous tangent.
      if (i == 0) {
        if (dot(tau.data(), g.data(), n) < 0.0) sign = -1.0;
        if (back) sign = -sign;
      } else if (dot(tau.data(), Ts.data() + static_cast<int64_t>(i - 1) * n, n) < 0.0) {
        sign = -1.0;
      }
      // Replaces the normalised gradient that the cycles stored in this row; the next predictor
      // uses this value.
      for (int32_t r = 0; r < n; ++r) Ts[static_cast<size_t>(i) * n + r] = sign * tau[r];
    }
  }
  if (master) {
    std::printf("\n GRADIENT EXTREMAL PATH:\n");
    // The energies printed are the target values in Es, one for each point.
    for (int32_t i = 0; i < P; ++i) {
      std::copy(Xs.begin() + static_cast<int64_t>(i) * n, Xs.begin() + static_cast<int64_t>(i + 1) * n, mol->xyz);
      std::printf("PATH> n=%2d, E=%15.8lf\n", i, Es[i]);
      print_structure("PATH>");
    }
    for (const char* name : {"OPT.F", "OPT.E", "OPT.HG", "OPT.G", "OPT.HH", "OPT.H"}) rec_free(name);
    mem_release(mol);
  }
}

}  // namespace kelvane
