// Task SADDLE: the highest point on the straight line between two structures
// in internal coordinates, q(s) = qa + s (qb - qa), each q(s) fitted to a
// Cartesian structure; the energy is maximised along s with exact slopes and
// cubic fits, then the highest point is analysed.
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/coordinate_sets.h"
#include "geometry/internal.h"
#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "molecule/icoord_kernels.h"
#include "molecule/output.h"

namespace kelvane {

using namespace paths;

// Fits p(t) = g0 t + f t^2 + h t^3, with p(a) = b and slopes g0 at 0 and g1 at a, and returns its
// minimum; a must not be zero. The root with +sqrt(D) is the minimum, since p'' = 2 sqrt(D) there.
// For a = 1, b = 0, g0 = -1, g1 = 2: f = 0, h = 1, D = 3, t = 0.577 and value = -0.385. Without a
// minimum, t is the lower end of the interval and value = 0 marks the failure.
void path_cubic_fit(double* t, double* value, double a, double b, double g0, double g1) {
  const double f = (3 * b - 2 * a * g0 - a * g1) / (a * a);
  const double h = (a * g0 + a * g1 - 2 * b) / (a * a * a);
  const double D = f * f - 3 * h * g0;
  if (D > 0.0 && h != 0.0) {
    *t = (std::sqrt(D) - f) / (3 * h);
  } else if (h == 0.0 && f > 0.0) {
    *t = -g0 / (2 * f);  // the cubic is a parabola
  } else {
    *t = b >= 0.0 ? 0.0 : a;
    *value = 0.0;
    return;
  }
  *value = ((h * *t + f) * *t + g0) * *t;
}

namespace {

// The internal-coordinate list of the two ends: the given one or one built
// from the bonds of both structures (written as "Opt.K").
std::vector<InternalCoordinate> path_coordinates(const double* A, const double* B, const int32_t* Z,
                                                 int32_t natom) {
  // The returned vector has one entry more than there are coordinates, so callers take size() - 1
  // as the count. A list built here is stored in the same layout as a given one.
  const int32_t nk_given = rec_exists("Opt.NK") ? get<int32_t>("Opt.NK") : 0;
  std::vector<InternalCoordinate> K;
  if (nk_given > 0) {
    K.resize(static_cast<size_t>(nk_given) + 1);
    rec_read("Opt.K", 0, K.data(), 20 * static_cast<int64_t>(nk_given + 1));
  } else {
    const int32_t cap = 64 * 3 * natom;
    K.resize(static_cast<size_t>(cap) + 1);
    const int32_t nk = icoord_build_redundant_set(K.data(), A, B, Z, natom, cap);
    K.resize(static_cast<size_t>(nk) + 1);
    rec_write("Opt.K", 0, K.data(), 20 * static_cast<int64_t>(nk + 1));
  }
  return K;
}

// Generalised inverse of the packed matrix over the eigenvalues >= 1e-7:
// y = H+ x. Returns the count of eigenvalues kept.
struct PseudoInverse {
  std::vector<double> V, e;
  int32_t n = 0, nv = 0;
  // H is taken by value because the eigenvalue routine gets a writable pointer to it; the caller's
  // matrix stays intact.
  void build(std::vector<double> H, int32_t order) {
    n = order;
    V.assign(static_cast<size_t>(n) * n, 0.0);
    e.assign(n, 0.0);
    la_eigen_symmetric(H.data(), V.data(), e.data(), n);
    nv = 0;
    for (double v : e) nv += v >= 1e-7 ? 1 : 0;
  }
  void apply(double* y, const double* x) const {
    for (int32_t i = 0; i < n; ++i) y[i] = 0.0;
    for (int32_t j = 0; j < n; ++j) {
      // Negative eigenvalues are dropped as well as tiny ones, and the negated test also rejects
      // NaN.
      if (!(e[j] >= 1e-7)) continue;
      const double* v = V.data() + static_cast<int64_t>(j) * n;
      const double c = dot(v, x, n) / e[j];
      for (int32_t i = 0; i < n; ++i) y[i] += c * v[i];
    }
  }
};

void wrap_difference(double* d, const InternalCoordinate* K) { icoord_wrap_torsions(d, K); }

}  // namespace

// The master holds all path data; the other processes only take part in the broadcasts and in
// evaluate. Stage 1 brackets and refines the maximum along s, and stage 2 reports the gradient and
// path direction at the highest point found.
void path_task_saddle(PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  int32_t max_steps = 0;
  double tol = 1e-4;
  int32_t grid = 0;
  Molecule* mol = nullptr;
  int32_t n3 = 0, nk = 0;
  std::vector<InternalCoordinate> K;
  Vec A, Bx, w, qa, qb, delta, s, gs, E;
  std::vector<Vec> X, G;
  if (master) {
    std::printf("\n\n Approximate Saddle Point Search\n");
    double t2[2];
    get_array("Opt.tolerance", t2, 2);
    tol = t2[0];
    max_steps = get<int32_t>("Opt.MaxSteps");
    grid = rec_exists("grid") ? get<int32_t>("grid") : 0;
    mol = mol_read(0, "Molecule");
    n3 = 3 * mol->natom;
    const int32_t M = rec_exists("Path.N0") ? get<int32_t>("Path.N0") : 0;
    if (M < 2) stop("\n SADDLE: two structures are needed (two $molecule groups), %d given\n", M);
    if (max_steps < 1) stop("\n SADDLE: steps=%d leaves no cycle to evaluate\n", max_steps);
    A.resize(n3), Bx.resize(n3);
    get_array("Path.X0", A.data(), n3, 0);
    get_array("Path.X0", Bx.data(), n3, n3);
    K = path_coordinates(A.data(), Bx.data(), mol->atomic_number, mol->natom);
    nk = static_cast<int32_t>(K.size()) - 1;
    w.resize(nk), qa.resize(nk), qb.resize(nk), delta.resize(nk);
    icoord_fill_by_type(K.data(), w.data(), 1.0, 0.125, 0.0625);
    icoord_evaluate(qa.data(), nullptr, nullptr, A.data(), K.data());
    icoord_evaluate(qb.data(), nullptr, nullptr, Bx.data(), K.data());
    for (int32_t j = 0; j < nk; ++j) delta[j] = qb[j] - qa[j];
    wrap_difference(delta.data(), K.data());
    double dmax = 0.0;
    // qb is rebuilt from the wrapped difference, so q(s) runs without a jump and reaches qb at s =
    // 1, even if a torsion of the second structure was given in another period.
    for (int32_t j = 0; j < nk; ++j) qb[j] = qa[j] + delta[j], dmax = std::fmax(dmax, std::fabs(delta[j]));
    if (!(dmax > 1e-10))
      stop("\n SADDLE: the two structures have the same internal coordinates: there is no path between them\n");
  }
  // The step limit is shared so that all processes run the same number of cycles.
  msg_transfer(&max_steps, 1, 1, 0, 'b');

  Vec q, r, tq, b_blocks, c_blocks, H, Hg, gq, wr;
  auto target = [&](double sv, double* t) {
    for (int32_t j = 0; j < nk; ++j) t[j] = qa[j] + sv * delta[j];
  };
  if (master) {
    q.resize(nk), r.resize(nk), tq.resize(nk), gq.resize(nk), wr.resize(nk);
    b_blocks.resize(static_cast<size_t>(kBMatrixBlock) * nk);
    c_blocks.resize(static_cast<size_t>(kCurvatureBlock) * nk);
    H.resize(tri(n3)), Hg.resize(n3);
    s.assign(2 * static_cast<size_t>(max_steps) + 1, 0.0);
    gs.assign(2 * static_cast<size_t>(max_steps), 0.0);
    E.assign(max_steps, 0.0);
    // One structure more than there are cycles, because each cycle writes its successor at c + 1.
    X.assign(max_steps + 1, Vec(n3, 0.0));
    G.assign(max_steps + 1, Vec(n3, 0.0));
    s[0] = 0.5;
    X[0] = A;
    target(0.5, tq.data());
    icoord_to_cartesian_geometry(X[0].data(), tq.data(), w.data(), K.data(), n3, nk, 1);
    icoord_evaluate(q.data(), nullptr, nullptr, X[0].data(), K.data());
    // The redundant coordinates of the straight line need not belong to a real structure, so the
    // fit can leave a residual. It is shown here and enters the slope later.
    for (int32_t j = 0; j < nk; ++j) r[j] = q[j] - tq[j];
    wrap_difference(r.data(), K.data());
    const InternalCoordinateColumn cols[5] = {{"ra", qa.data(), 1}, {"r", q.data(), 1}, {"rb", qb.data(), 1},
                                              {"rb-ra", delta.data(), 1}, {"r-rs", r.data(), 1}};
    out_print_internal_coordinates(K.data(), nk, 5, cols);
    rec_allocate("Opt.s", 8 * (2 * static_cast<int64_t>(max_steps) + 1));
    rec_allocate("Opt.gs", 16 * static_cast<int64_t>(max_steps));
    rec_allocate("Opt.X", 8 * (static_cast<int64_t>(max_steps) + 1) * n3);
    rec_allocate("Opt.E", 8 * static_cast<int64_t>(max_steps));
    rec_allocate("Opt.G", 8 * (static_cast<int64_t>(max_steps) + 1) * n3);
    put_array("Opt.s", s.data(), 1);
    put_array("Opt.X", X[0].data(), n3);
    put_array("Opt.Ra", qa.data(), nk);
    put_array("Opt.Rb", qb.data(), nk);
    std::printf("\n\n Stage 1: One-Dimensional Maximization:\n\n");
  }

  // Internal gradient w .* (B M+ g) at x with M = B^T W B (+ the curvature
  // of the fit residual when `residual` is given); false when the internal
  // coordinates leave more than the rigid motions undetermined.
  PseudoInverse inverse;
  // The fit makes B^T W r = 0, with r = q(x) - q(s). Differentiating this along s gives (B^T W B +
  // sum of w r C) dx = B^T W delta ds, so dE/ds is the product of gq with delta; the residual term
  // keeps that slope exact. Calls also refresh q, b_blocks and inverse, which later code reads.
  auto internal_gradient = [&](const double* x, const double* g, const double* residual) {
    icoord_evaluate(q.data(), b_blocks.data(), c_blocks.data(), x, K.data());
    for (double& v : H) v = 0.0;
    icoord_cartesian_metric(H.data(), b_blocks.data(), b_blocks.data(), w.data(), K.data(), n3, nk, 0);
    if (residual != nullptr) {
      for (int32_t j = 0; j < nk; ++j) wr[j] = w[j] * residual[j];
      icoord_gradient_curvature(H.data(), c_blocks.data(), wr.data(), K.data(), n3, nk, 0);
    }
    inverse.build(H, n3);
    // Six undetermined directions are allowed for the rigid motions: four atoms have 12 components
    // and need at least 6 eigenvalues kept.
    if (inverse.nv < n3 - 6) stop(" Nx-Nv=%d\n", n3 - inverse.nv);
    inverse.apply(Hg.data(), g);
    icoord_bmatrix_times(gq.data(), b_blocks.data(), Hg.data(), K.data(), nk);
    for (int32_t j = 0; j < nk; ++j) gq[j] *= w[j];
  };

  int32_t converged = 0;
  for (int32_t c = 0; c < max_steps; ++c) {
    if (master) {
      for (int32_t i = 0; i < n3; ++i) mol->xyz[i] = X[c][i];
      mol_write_input_group(stdout, mol, "mol>", 0);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, mol->natom, 0);
      mol_write("Molecule", mol);
      put<int32_t>("grid_adapt", c == 0 && grid != 0 ? 1 : 0);
    }
    // Runs on all processes, after the master has written the new structure for it.
    evaluate(1);
    if (master) {
      std::printf("\n Cycle %d:\n", c);
      E[c] = get<double>("Energy");
      get_array("Gradient", G[c].data(), n3);
      target(s[c], tq.data());
      icoord_evaluate(q.data(), nullptr, nullptr, X[c].data(), K.data());
      for (int32_t j = 0; j < nk; ++j) r[j] = q[j] - tq[j];
      wrap_difference(r.data(), K.data());
      internal_gradient(X[c].data(), G[c].data(), r.data());
      gs[c] = dot(gq.data(), delta.data(), nk);
      // Kept aside because the sort below may move this entry away from index c.
      const double gs_new = gs[c];
      // The first cycle always passes, so the records that stage 2 reads exist after one cycle.
      bool highest = true;
      for (int32_t j = 0; j < c; ++j) highest = highest && E[c] > E[j];
      if (highest) {
        put_array("Opt.Xc", X[c].data(), n3);
        put_array("Opt.Ec", &E[c], 1);
        put_array("Opt.Gc", G[c].data(), n3);
      }
      // Points sorted by s; m the highest.
      for (int32_t j = 0; j < c; ++j) {
        int32_t lo = j;
        for (int32_t i = j + 1; i <= c; ++i)
          if (s[i] < s[lo]) lo = i;
        if (lo != j) {
          // All five arrays must be swapped together, as an index stands for one point in each of
          // them. q, r and gq are not sorted and still describe the point just evaluated.
          std::swap(s[j], s[lo]), std::swap(E[j], E[lo]), std::swap(gs[j], gs[lo]);
          std::swap(X[j], X[lo]), std::swap(G[j], G[lo]);
        }
      }
      int32_t m = 0;
      for (int32_t j = 1; j <= c; ++j)
        if (E[j] > E[m]) m = j;
      for (int32_t j = 0; j <= c; ++j)
        std::printf(" %2s s = %11.8lf: E = %11.8lf, g = %11.8lf\n", j == m ? "->" : "", s[j], E[j] - E[m], gs[j]);
      std::printf("  p*g = %11.8lf\n", gs_new);
      double ds;
      if (c == 0) {
        // One point gives no bracket, so the first step is a fixed one in the uphill direction.
        ds = gs[0] > 0.0 ? 0.05 : -0.05;
      } else {
        // At either end of the sorted list only one neighbour exists. Otherwise the side is taken
        // towards which the energy rises: a positive slope at m puts the maximum between m and m +
        // 1.
        int32_t nb = m == 0 ? 1 : m == c ? c - 1 : (gs[m] > 0.0 ? m + 1 : m - 1);
        double v = 0.0;
        // The fit finds minima, so it is given -E with its origin at s[m]. For points at 0.50 and
        // 0.55 with equal energies and slopes 0.2 and -0.2, f = 4 and h = 0, so ds = 0.025 and v =
        // -0.0025.
        path_cubic_fit(&ds, &v, s[nb] - s[m], E[m] - E[nb], -gs[m], -gs[nb]);
        if (v == 0.0)
          stop("\n SADDLE: the cubic through the highest point and its neighbour has no maximum\n");
        std::printf(" cubic fit: ds = %10.8lf, E = %11.8lf\n", ds, -v);
      }
      s[c + 1] = s[m] + ds;
      const InternalCoordinateColumn cols[3] = {{"r", q.data(), 1}, {"rb-ra", delta.data(), 1}, {"g(r)", gq.data(), 0}};
      out_print_internal_coordinates(K.data(), nk, 3, cols);
      // Both the slope at the highest point and the predicted step must be small.
      if (tol > std::fabs(gs[m]) && tol > std::fabs(ds)) {
        std::printf("\n CONVERGED!\n");
        converged = 1;
      } else {
        // The next fit starts from the highest structure, from which the step ds is measured.
        X[c + 1] = X[m];
        target(s[c + 1], tq.data());
        icoord_to_cartesian_geometry(X[c + 1].data(), tq.data(), w.data(), K.data(), n3, nk, 1);
      }
      // The sort may have reordered everything, so the records are rewritten from the start in
      // each cycle. s has one value more than gs and E: the point still to be evaluated.
      put_array("Opt.s", s.data(), c + 2);
      put_array("Opt.gs", gs.data(), c + 1);
      put_array("Opt.E", E.data(), c + 1);
      for (int32_t j = 0; j <= c + 1 && j <= max_steps; ++j)
        put_array("Opt.X", X[j].data(), n3, static_cast<int64_t>(j) * n3);
      for (int32_t j = 0; j <= c; ++j) put_array("Opt.G", G[j].data(), n3, static_cast<int64_t>(j) * n3);
    }
    // The decision is shared so that all processes leave the loop together and none waits in
    // evaluate.
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged) break;
  }

  if (master) {
    std::printf("\n\n Stage 2: Two-Dimensional Saddle Point Search:\n\n");
    Vec Xc(n3), Gc(n3), p(n3), bw(n3, 0.0), Bp(nk), wd(nk);
    get_array("Opt.Xc", Xc.data(), n3);
    get_array("Opt.Gc", Gc.data(), n3);
    // The last point evaluated need not be the highest, so q, gq, b_blocks and inverse are
    // recomputed at Xc. No residual is passed, which leaves the plain B^T W B.
    internal_gradient(Xc.data(), Gc.data(), nullptr);
    for (int32_t j = 0; j < nk; ++j) wd[j] = w[j] * delta[j];
    icoord_bmatrix_transpose_add(bw.data(), b_blocks.data(), wd.data(), K.data());
    // p is the Cartesian direction that best follows delta in the weighted sense, scaled to unit
    // length below unless it is zero.
    inverse.apply(p.data(), bw.data());
    const double l = norm(p.data(), n3);
    if (l > 0.0)
      for (double& v : p) v /= l;
    icoord_bmatrix_times(Bp.data(), b_blocks.data(), p.data(), K.data(), nk);
    std::printf(" g*p = %11.8lf\n", dot(p.data(), Gc.data(), n3));
    // The same product taken in internal coordinates. It agrees with the Cartesian one up to
    // rounding, because p lies in the space spanned by the kept eigenvectors.
    std::printf(" g*p = %11.8lf\n", dot(Bp.data(), gq.data(), nk));
    const InternalCoordinateColumn cols[3] = {{"r", q.data(), 1}, {"p(r)", Bp.data(), 1}, {"g(r)", gq.data(), 0}};
    out_print_internal_coordinates(K.data(), nk, 3, cols);
    mem_release(mol);
  }
}

}  // namespace kelvane
