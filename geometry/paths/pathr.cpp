// Task PATHR: a minimum-energy path of M points optimised all at once, with
// tangents and spacings measured through every point's own redundant
// internal coordinates. Each cycle drives the projected gradients and the
// equal-spacing conditions of all points to zero by one trust-region
// Gauss-Newton step in the points' non-redundant spaces; every point keeps
// its own Cartesian Hessian, updated from its neighbours and its previous
// geometry and carried along with it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "geometry/coordinate_sets.h"
#include "geometry/internal.h"
#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "geometry/transforms.h"
#include "linalg/eigen.h"
#include "linalg/print.h"
#include "linalg/solve.h"
#include "molecule/icoord_kernels.h"
#include "molecule/internal_coordinate.h"
#include "molecule/output.h"

namespace kelvane {

using namespace paths;

namespace {

// One point's coordinate set and its evaluation at a geometry.
struct PointCoordinates {
  // The list holds m coordinates and a closing entry. It is built in the first cycle and then
  // kept, so values from different cycles can be subtracted one by one.
  std::vector<InternalCoordinate> K;
  int32_t m = 0;
  // Q holds one weight per coordinate and stays fixed; q, B and C are the values, first
  // derivatives and second derivatives at the geometry evaluated last.
  Vec Q, q, B, C;
  // K and m must be set before. Since K and Q are not touched, a copy of a point can be evaluated
  // at another geometry and still measures the same coordinates. C is left empty unless second
  // derivatives are asked for.
  void evaluate(const double* x, bool second) {
    q.assign(m, 0.0);
    B.assign(static_cast<size_t>(kBMatrixBlock) * m, 0.0);
    C.assign(second ? static_cast<size_t>(kCurvatureBlock) * m : 0, 0.0);
    icoord_evaluate(q.data(), B.data(), second ? C.data() : nullptr, x, K.data());
  }
};

// Stride of one point's list in "Path.K", in units of four bytes: 64 n coordinates of five int32
// each make 320 n.
constexpr int32_t kSlot(int32_t n) { return 320 * n + 1; }

}  // namespace

// The master does the algebra; the other nodes take part in the opening, the evaluations and the
// transfer of the convergence flag. A cycle builds each point's basis, evaluates the points,
// improves the Hessians, sets the trust radius, solves for one common step and then moves the
// points with their Hessians.
void path_task_pathr(PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  PathLoopSettings S;
  int32_t head[3] = {0, 0, 0};
  Molecule* mol = begin_path_loop(&S, head, "PATHR");
  // Without a molecule the sizes are zero on the other nodes. M and max_steps come from head, so
  // that every node runs through the same loops.
  const int32_t natom = master ? mol->natom : 0, n = 3 * natom;
  const int32_t M = head[0], exact = head[1], max_steps = head[2];
  const int64_t b = master ? static_cast<int64_t>(M) * n : 0;
  const int64_t nh = tri(n), nn = static_cast<int64_t>(n) * n;

  Vec wx, X;
  std::vector<int32_t> f;
  if (master) {
    for (const char* name : {"Path.X", "Path.G", "Path.Xo", "Path.Go"}) rec_allocate(name, 8 * b);
    rec_allocate("Path.E", 8 * static_cast<int64_t>(M));
    rec_allocate("Path.wx", 8 * static_cast<int64_t>(n));
    rec_allocate("Path.H", 8 * M * nh);
    rec_allocate("Path.W", 8 * M * nh);
    rec_allocate("Path.V", 8 * M * nn);
    rec_allocate("Path.K", 4 * static_cast<int64_t>(M) * kSlot(n));
    rec_allocate("Path.NK", 4 * static_cast<int64_t>(M));
    // f is 1 for a point that has a spacing condition and 0 for one without. Ends to be minimised
    // start at 0, and the highest point joins them in the first cycle.
    f.assign(M, 1);
    if (S.minimize[0] != 0) f[0] = 0;
    if (S.minimize[1] != 0) f[M - 1] = 0;
    wx.assign(n, 1.0);
    if (S.massw != 0)
      for (int32_t i = 0; i < n; ++i) wx[i] = mol->mass[i / 3];
    X.assign(b, 0.0);
    starting_path(X.data(), wx.data(), mol, M, "PATHR");
    put_array("Path.wx", wx.data(), n);
    put_array("Path.X", X.data(), b);
    std::printf("\n Initial Set of Structures:\n");
    for (int32_t j = 0; j < M; ++j) {
      print_point(mol, X.data() + j * n, "mol>", 0);
      out_print_atomic_coordinates(mol->atomic_number, mol->xyz, natom, 0);
    }
  }

  std::vector<PointCoordinates> pc(master ? M : 0);
  int32_t converged = 0, cycles = 0;
  // The three trust values are the largest, the smallest and the starting radius, in this order.
  // s0 is filled in the first cycle and must outlive it.
  double radius = S.trust[2], s0 = 0.0;
  const double tol = S.tol;
  for (int32_t c = 0; c < max_steps; ++c) {
    // Coordinate sets, metrics and non-redundant bases.
    if (master) {
      get_array("Path.X", X.data(), b);
      Vec W(M * nh, 0.0), V(M * nn, 0.0), H0;
      if (c == 0) H0.assign(M * nh, 0.0);
      for (int32_t j = 0; j < M; ++j) {
        PointCoordinates& P = pc[j];
        const double* xj = X.data() + j * n;
        if (c == 0) {
          // Room for the permitted 64 n coordinates and the closing entry; the list is cut to its
          // real length once m is known.
          P.K.resize(static_cast<size_t>(64) * n + 1);
          P.m = icoord_build_redundant_set_for_geometry(P.K.data(), xj, mol->atomic_number, natom, 64 * n);
          P.K.resize(static_cast<size_t>(P.m) + 1);
          rec_write("Path.K", 4 * static_cast<int64_t>(j) * kSlot(n), P.K.data(), 20 * (static_cast<int64_t>(P.m) + 1));
          put<int32_t>("Path.NK", P.m, j);
          P.Q.assign(P.m, 0.0);
          icoord_fill_by_type(P.K.data(), P.Q.data(), 1.0, 0.25, 0.125);
        }
        P.evaluate(xj, false);
        Vec G(nh, 0.0), Vv(nn), e(n);
        icoord_cartesian_metric(G.data(), P.B.data(), P.B.data(), P.Q.data(), P.K.data(), n, P.m, 0);
        la_eigen_symmetric(G.data(), Vv.data(), e.data(), n);
        int32_t v = 0;
        double* Vj = V.data() + j * nn;
        for (int32_t k = 0; k < n; ++k) {
          // Directions with almost no weight in the metric, such as translations and rotations, do
          // not change the internal coordinates and would be blown up by the scaling. They are
          // left out, and the unused rows of V stay zero, which the step below relies on.
          if (!(e[k] > 1e-7)) continue;
          // The scaling makes the kept rows orthonormal in the metric G, so V G V^T is the unit
          // matrix. An eigenvalue of 4 gives the factor 0.5.
          const double s = 1.0 / std::sqrt(e[k]);
          for (int32_t i = 0; i < n; ++i) Vj[static_cast<int64_t>(v) * n + i] = s * Vv[static_cast<int64_t>(k) * n + i];
          ++v;
        }
        std::printf(" %4d internal coordinates, %3d variables for structure %2d\n", P.m, v, j);
        // A nonlinear molecule has n - 6 internal motions: three atoms give n = 9 and need at
        // least 3 variables. With fewer, some motion could never be optimised.
        if (v < n - 6)
          stop("\n PATHR: the internal coordinates of structure %d describe only %d of its %d internal motions\n", j,
               v, n - 6);
        // W = V^T V is the generalised inverse of G on the kept directions. It is needed when the
        // Hessian is carried to a new geometry.
        double* Wj = W.data() + j * nh;
        for (int32_t r = 0; r < n; ++r)
          for (int32_t s = 0; s <= r; ++s) {
            double sum = 0.0;
            for (int32_t k = 0; k < v; ++k) sum += Vj[static_cast<int64_t>(k) * n + r] * Vj[static_cast<int64_t>(k) * n + s];
            Wj[tri(r) + s] = sum;
          }
        // The starting Hessian is the same metric with model force constants in place of the
        // weights. In an exact run the evaluation replaces it before it is used.
        if (c == 0) {
          Vec kf(P.m);
          icoord_model_force_constants(P.K.data(), xj, mol->atomic_number, kf.data());
          icoord_cartesian_metric(H0.data() + j * nh, P.B.data(), P.B.data(), kf.data(), P.K.data(), n, P.m, 0);
        }
      }
      put_array("Path.W", W.data(), M * nh);
      put_array("Path.V", V.data(), M * nn);
      if (c == 0) put_array("Path.H", H0.data(), M * nh);
    }

    // Energies of every point from its own state of the previous cycle.
    evaluate_path_loop_points(mol, M, c, exact, c == 0 && S.grid != 0 ? 1 : 0, evaluate);
    cycles = c + 1;

    if (master) {
      // The step.
      std::printf("\n\n Optimization Cycle %2d:\n", c);
      Vec E(M), G(b), H(M * nh), Xo(b), Go(b), W(M * nh), V(M * nn);
      get_array("Path.E", E.data(), M);
      get_array("Path.G", G.data(), b);
      get_array("Path.H", H.data(), M * nh);
      // The previous geometry and gradient must be read before the two lines below store the
      // present ones in the same records. In the first cycle their contents are not used.
      get_array("Path.Xo", Xo.data(), b);
      get_array("Path.Go", Go.data(), b);
      put_array("Path.Xo", X.data(), b);
      put_array("Path.Go", G.data(), b);
      get_array("Path.W", W.data(), M * nh);
      get_array("Path.V", V.data(), M * nn);
      // The released highest point.
      if (c == 0 && S.maximize != 0) {
        // Of equal energies the first is taken. The choice is made once, so the same point stays
        // released even if another one later becomes higher.
        const int32_t p = static_cast<int32_t>(std::max_element(E.begin(), E.end()) - E.begin());
        f[p] = 0;
        std::printf(" point %2d is chosen for maximization\n", p);
        if (p == 0 || p == M - 1) stop("\n nmax=%d!\n PATHR: the highest point of the path is an end point\n", p);
      }
      // Internal gradients; the curvature term leaves an exact Hessian.
      Vec gq(static_cast<size_t>(M) * 64 * n);
      // Bx must belong to the geometry x, while the coordinate list and the weights come from P.
      // This lets one point's set be applied to a neighbour's gradient.
      auto internal_gradient = [&](double* out, const double* g, const double* x, PointCoordinates& P,
                                   const double* Bx) {
        icoord_internal_from_cartesian(out, g, x, Bx, P.Q.data(), P.K.data(), n, P.m);
      };
      for (int32_t j = 0; j < M; ++j) {
        PointCoordinates& P = pc[j];
        // The values and derivatives set here describe the present geometry and are used until the
        // point is moved at the end of the cycle.
        P.evaluate(X.data() + j * n, exact != 0);
        double* gj = gq.data() + static_cast<int64_t>(j) * 64 * n;
        internal_gradient(gj, G.data() + j * n, X.data() + j * n, P, P.B.data());
        // The internal gradient enters with its sign turned, to take the curvature part out. Model
        // and updated Hessians need no such step, since they are built from first derivatives of
        // the coordinates alone.
        if (exact) {
          Vec minus(P.m);
          for (int32_t k = 0; k < P.m; ++k) minus[k] = -gj[k];
          icoord_gradient_curvature(H.data() + j * nh, P.C.data(), minus.data(), P.K.data(), n, P.m, 0);
        }
      }
      // Neighbour update, in each point's own coordinates.
      Vec dx(n), z(n), y(n);
      for (int32_t j = 0; j < M; ++j) {
        PointCoordinates& P = pc[j];
        // An end point stands in for its missing neighbour, so its difference is one-sided.
        const int32_t jp = j > 0 ? j - 1 : j, jn = j < M - 1 ? j + 1 : j;
        // Working on a copy leaves P at its own geometry. The copy is evaluated twice, which is
        // why its values are saved in qn before the second call.
        PointCoordinates O = P;  // the point's set at a neighbour's geometry
        Vec t(P.m), d(P.m), u(P.m), gn(P.m), gp(P.m), qn(P.m), qp(P.m);
        O.evaluate(X.data() + jn * n, false);
        qn = O.q;
        internal_gradient(gn.data(), G.data() + jn * n, X.data() + jn * n, O, O.B.data());
        O.evaluate(X.data() + jp * n, false);
        qp = O.q;
        internal_gradient(gp.data(), G.data() + jp * n, X.data() + jp * n, O, O.B.data());
        for (int32_t k = 0; k < P.m; ++k) t[k] = qn[k] - qp[k], d[k] = gn[k] - gp[k];
        // A torsion going from 179 to -179 degrees differs by -358, although it has turned by only
        // 2; without wrapping, the step would be far too long.
        icoord_wrap_torsions(t.data(), P.K.data());
        // The internal difference becomes a Cartesian displacement dx at point j. H dx is the
        // predicted gradient change and d the observed one; y carries d back through the point's
        // own B, which makes dx and y the pair for the update.
        icoord_to_cartesian_step(dx.data(), t.data(), X.data() + j * n, P.B.data(), P.Q.data(), P.K.data(), n, P.m);
        packed_times(z.data(), H.data() + j * nh, dx.data(), n);
        internal_gradient(u.data(), z.data(), X.data() + j * n, P, P.B.data());
        std::fill(y.begin(), y.end(), 0.0);
        icoord_bmatrix_transpose_add(y.data(), P.B.data(), d.data(), P.K.data());
        // The ratio is 1 when the Hessian predicts the change exactly; d = 2 u gives 2. Very small
        // predictions are skipped, as dividing by them would say nothing.
        const double uu = dot(u.data(), u.data(), P.m);
        if (uu >= tol * tol) std::printf(" pt. %2d:     ratio    = %9.6lf\n", j, dot(d.data(), u.data(), P.m) / uu);
        if (exact == 0 && dot(dx.data(), dx.data(), n) >= tol * tol)
          secant_update(H.data() + j * nh, y.data(), dx.data(), z.data(), n);
      }
      // Trust test against each point's previous geometry. The radius follows
      // the worst point. With updated Hessians near the released point a
      // secant update cannot keep the curvature along the path right, the
      // predicted gradient change there can even point the wrong way, and
      // the radius then sits at its smallest value: a small smallest radius
      // makes such a path creep (trust= raises it).
      if (c > 0) {
        // Largest deviation of a ratio from 1. It stays zero when no point has a prediction large
        // enough to test, and the radius then grows.
        double o = 0.0;
        for (int32_t k = 0; k < M; ++k) {
          PointCoordinates& P = pc[k];
          PointCoordinates O = P;
          // The point's own coordinates at its previous geometry, so that the differences below
          // are taken between like coordinates.
          O.evaluate(Xo.data() + k * n, false);
          Vec R(P.m), Sg(P.m), gold(P.m), U(P.m);
          internal_gradient(gold.data(), Go.data() + k * n, Xo.data() + k * n, O, O.B.data());
          const double* gk = gq.data() + static_cast<int64_t>(k) * 64 * n;
          for (int32_t i = 0; i < P.m; ++i) R[i] = P.q[i] - O.q[i], Sg[i] = gk[i] - gold[i];
          icoord_wrap_torsions(R.data(), P.K.data());
          icoord_to_cartesian_step(dx.data(), R.data(), X.data() + k * n, P.B.data(), P.Q.data(), P.K.data(), n, P.m);
          // H already belongs to the present geometry and, in a run without exact Hessians,
          // includes the neighbour update above. The test judges that matrix.
          packed_times(z.data(), H.data() + k * nh, dx.data(), n);
          internal_gradient(U.data(), z.data(), X.data() + k * n, P, P.B.data());
          std::fill(y.begin(), y.end(), 0.0);
          icoord_bmatrix_transpose_add(y.data(), P.B.data(), Sg.data(), P.K.data());
          const double UU = dot(U.data(), U.data(), P.m);
          if (UU > tol * tol) {
            const double rho = dot(Sg.data(), U.data(), P.m) / UU;
            std::printf(" pt. %2d: trust test   = %9.6lf\n", k, rho);
            o = std::fmax(o, std::fabs(rho - 1.0));
          }
          if (exact == 0) {
            print_vector3("dx:", dx.data(), natom);
            print_vector3("yx:", y.data(), natom);
            print_vector3("zx:", z.data(), natom);
            if (dot(dx.data(), dx.data(), n) >= tol * tol) {
              std::printf(" update H\n");
              // The update must follow the ratio: afterwards H dx equals y, and the test would
              // only confirm its own input.
              secant_update(H.data() + k * nh, y.data(), dx.data(), z.data(), n);
            }
          }
        }
        // A deviation below 0.2 doubles the radius, one above 0.4 halves it and anything between
        // keeps it. From 0.025, a deviation of 0.1 gives 0.05 and one of 0.5 gives 0.0125, before
        // the limits are applied.
        double r = o < 0.2 ? 2.0 * radius : radius;
        if (o > 0.4) r /= 2.0;
        radius = std::min(std::max(r, S.trust[1]), S.trust[0]);
      }
      std::printf(" trust radius = %9.6lf\n", radius);

      // Path equations and their transposed Jacobian T (b rows, b + M columns).
      const int64_t neq = b + M;
      // A row of T belongs to a coordinate and a column to an equation: first the b projected
      // gradient components, then one spacing condition per point. Columns of points without a
      // condition stay zero. Row j of Srow is the derivative of s[j] with respect to the
      // coordinates of the whole path.
      Vec s(M, 0.0), F(neq, 0.0), T(b * neq, 0.0), Srow(static_cast<size_t>(M) * b, 0.0);
      Vec Fj(n), Dx(nn), Dp(nn), Dn(nn), ppx(n), pnx(n), ppp(n), pnn(n), gnorm(M);
      for (int32_t j = 0; j < M; ++j) {
        PointCoordinates& P = pc[j];
        const bool hp = j > 0, hn = j < M - 1;
        double dprev = 0.0, dnext = 0.0;
        const double* xj = X.data() + j * n;
        path_point_derivatives(Fj.data(), Dx.data(), Dp.data(), Dn.data(), &dprev, &dnext, ppx.data(), pnx.data(),
                               ppp.data(), pnn.data(), xj, G.data() + j * n, H.data() + j * nh,
                               hp ? xj - n : nullptr, hn ? xj + n : nullptr, wx.data(), P.Q.data(), P.K.data(), n,
                               P.m, hp, hn, f[j]);
        std::copy(Fj.begin(), Fj.end(), F.begin() + j * n);
        gnorm[j] = norm(Fj.data(), n);
        for (int32_t k = 0; k < n; ++k)
          for (int32_t i = 0; i < n; ++i) {
            // Equation i of point j depends on the point itself and on its neighbours, so its
            // derivatives go into the rows of up to three points. The indices are swapped on the
            // way because T is the transposed Jacobian.
            T[(j * n + k) * neq + j * n + i] += Dx[static_cast<int64_t>(i) * n + k];
            if (hp) T[((j - 1) * n + k) * neq + j * n + i] += Dp[static_cast<int64_t>(i) * n + k];
            if (hn) T[((j + 1) * n + k) * neq + j * n + i] += Dn[static_cast<int64_t>(i) * n + k];
          }
        if (hp) {
          // s[j] is the distance between points j - 1 and j. Each of the two measures it in its
          // own coordinates and adds half: 0.30 and 0.32 give 0.31. s[0] stays zero.
          s[j] += dprev / 2;
          double* Sj = Srow.data() + j * b;
          for (int32_t k = 0; k < n; ++k) Sj[j * n + k] += ppx[k] / 2, Sj[(j - 1) * n + k] += ppp[k] / 2;
        }
        if (hn) {
          s[j + 1] += dnext / 2;
          double* Sj = Srow.data() + (j + 1) * b;
          for (int32_t k = 0; k < n; ++k) Sj[j * n + k] += pnx[k] / 2, Sj[(j + 1) * n + k] += pnn[k] / 2;
        }
      }
      // The target spacing, fixed at the first cycle.
      if (c == 0) {
        // Average of the M - 1 distances. It is kept for the later cycles, so that the conditions
        // of moving ends have a fixed target.
        for (int32_t j = 1; j < M; ++j) s0 += s[j];
        s0 /= M - 1;
        std::printf(" s0=%12.8lf\n", s0);
      }
      // Spacing conditions of the projected points.
      for (int32_t j = 0; j < M; ++j) {
        // An inner point asks for equal distances on both sides: s[2] = 0.30 and s[3] = 0.34 give
        // point 2 the residual 0.04. An end has one distance and compares it with s0.
        if (f[j] != 1) continue;
        const double* S1 = Srow.data() + (j < M - 1 ? j + 1 : j) * b;
        const double* S0 = Srow.data() + j * b;
        for (int64_t r = 0; r < b; ++r) {
          double v;
          if (j == 0)
            v = S1[r];
          else if (j == M - 1)
            v = -S0[r];
          else
            v = S1[r] - S0[r];
          T[r * neq + b + j] = v;
        }
        F[b + j] = j == 0 ? s[1] - s0 : (j == M - 1 ? s0 - s[M - 1] : s[j + 1] - s[j]);
      }
      // Decoupled ends move nothing else.
      for (int32_t end : {0, M - 1}) {
        // Such an end is to follow its own gradient alone. Its row keeps just the columns of its
        // own gradient, so the equations of its neighbour and the spacing conditions cannot pull
        // on it; with n = 9 the first end keeps columns 0 to 8.
        if (f[end] != 0) continue;
        for (int32_t k = 0; k < n; ++k) {
          double* row = T.data() + (end * n + k) * neq;
          for (int64_t col = 0; col < neq; ++col)
            if (col >= b || col / n != end) row[col] = 0.0;
        }
      }
      for (int32_t j = 0; j < M; ++j)
        std::printf(" pt. %2d: s = %12.8lf, E = %14.9lf, g = %12.9lf\n", j, s[j], E[j], gnorm[j]);

      // Gauss-Newton step in the points' non-redundant spaces.
      Vec a(b), A(tri(b), 0.0);
      // T F is the gradient of half the squared length of F, and T T^T stands in for its second
      // derivative. Both are needed for the Gauss-Newton step.
      for (int64_t r = 0; r < b; ++r) a[r] = dot(T.data() + r * neq, F.data(), neq);
      // VT = diag(V_j) T: the rows of T carried into each point's basis.
      Vec VT(b * neq, 0.0);
      for (int32_t j = 0; j < M; ++j)
        for (int32_t r = 0; r < n; ++r) {
          double* out = VT.data() + (j * n + r) * neq;
          for (int32_t k = 0; k < n; ++k) {
            const double v = V[j * nn + static_cast<int64_t>(r) * n + k];
            // Besides saving time, this shows what unused basis rows do: they give zero rows in VT
            // and thus zero eigenvalues of A.
            if (v == 0.0) continue;
            const double* in = T.data() + (j * n + k) * neq;
            for (int64_t col = 0; col < neq; ++col) out[col] += v * in[col];
          }
        }
      for (int64_t r = 0; r < b; ++r)
        for (int64_t q = 0; q <= r; ++q) A[tri(r) + q] = dot(VT.data() + r * neq, VT.data() + q * neq, neq);
      Vec Y(b * b), e(b);
      la_eigen_symmetric(A.data(), Y.data(), e.data(), static_cast<int32_t>(b));
      // Eigenvectors back to Cartesian steps, point by point through V_j^T.
      Vec Yc(b * b, 0.0);
      for (int64_t k = 0; k < b; ++k)
        for (int32_t j = 0; j < M; ++j)
          for (int32_t r = 0; r < n; ++r) {
            const double yr = Y[k * b + j * n + r];
            if (yr == 0.0) continue;
            const double* vr = V.data() + j * nn + static_cast<int64_t>(r) * n;
            for (int32_t i = 0; i < n; ++i) Yc[k * b + j * n + i] += yr * vr[i];
          }
      // Number of basis rows in use over the path. Seven points with n = 9 and 3 variables each
      // use 21 of 63 rows, so 42 eigenvalues are dropped. The code counts on rising eigenvalues: A
      // has no negative ones, so the empty rows come first.
      int64_t t_total = 0;
      for (int32_t j = 0; j < M; ++j) {
        const double* Vj = V.data() + j * nn;
        for (int32_t r = 0; r < n; ++r)
          if (norm(Vj + static_cast<int64_t>(r) * n, n) > 0.0) ++t_total;
      }
      const int64_t dropped = b - t_total;
      std::printf("h0:\n");
      for (int64_t i = 0; i < 6 && i < dropped; ++i) {
        for (int64_t k = i; k < 6 * (dropped / 6); k += 6) std::printf("%12.4le", e[k]);
        std::printf("\n");
      }
      Vec ak(t_total), dk(t_total), D(b, 0.0);
      // Yc already contains the basis, so its product with the Cartesian gradient a is the
      // gradient along eigenvector k.
      for (int64_t k = 0; k < t_total; ++k) ak[k] = dot(Yc.data() + (dropped + k) * b, a.data(), b);
      // The basis is orthonormal in each point's metric, so the length of dk is the weighted
      // internal displacement of the whole path. The radius therefore limits the points together,
      // not one by one.
      la_trust_region_step(dk.data(), ak.data(), e.data() + dropped, nullptr, nullptr, radius,
                           static_cast<int32_t>(t_total));
      std::printf("h:\n");
      for (int64_t k = 0; k < t_total; ++k) std::printf("%16.8lf\n", e[dropped + k]);
      std::printf("g:\n");
      for (int64_t k = 0; k < t_total; ++k) std::printf("%16.8lf\n", ak[k]);
      std::printf("d:\n");
      for (int64_t k = 0; k < t_total; ++k) std::printf("%16.8lf\n", dk[k]);
      for (int64_t k = 0; k < t_total; ++k)
        for (int64_t i = 0; i < b; ++i) D[i] += dk[k] * Yc[(dropped + k) * b + i];
      print_vector3("dx:", D.data(), natom * M);

      // New points through each point's internal coordinates.
      Vec Xn = X, step(b);
      for (int32_t j = 0; j < M; ++j) {
        PointCoordinates& P = pc[j];
        // The target is the present value plus B times the step, a straight move in internal
        // coordinates. The Cartesian move that reaches it is in general curved and differs from D,
        // hence the second printout below, and the convergence test uses this real step.
        Vec target(P.q);
        Vec Bd(P.m);
        icoord_bmatrix_times(Bd.data(), P.B.data(), D.data() + j * n, P.K.data(), P.m);
        for (int32_t k = 0; k < P.m; ++k) target[k] += Bd[k];
        icoord_to_cartesian_geometry(Xn.data() + j * n, target.data(), P.Q.data(), P.K.data(), n, P.m, 1);
      }
      for (int64_t i = 0; i < b; ++i) step[i] = Xn[i] - X[i];
      print_vector3("dx:", step.data(), natom * M);

      // Convergence.
      const double gn = norm(F.data(), b), dn = norm(step.data(), b);
      if (print_path_convergence(gn, dn, tol)) {
        converged = 1;
      } else {
        // Every Hessian carried to its point's new geometry.
        for (int32_t j = 0; j < M; ++j) {
          PointCoordinates& P = pc[j];
          double* Hj = H.data() + j * nh;
          std::printf("H(%2d):\n", j);
          vec_print_matrix(Hj, n, 0, 0);
          Vec Hd(nn), Wd(nn), tmp(nn), Tm(nn, 0.0);
          for (int32_t r = 0; r < n; ++r)
            for (int32_t q = 0; q < n; ++q) {
              const int64_t at = r >= q ? tri(r) + q : tri(q) + r;
              Hd[static_cast<int64_t>(r) * n + q] = Hj[at];
              Wd[static_cast<int64_t>(r) * n + q] = W[j * nh + at];
            }
          // out must be neither L nor R, because it is written while they are still being read.
          // The calls below alternate between tmp and Hd for this reason.
          auto multiply = [&](Vec& out, const Vec& L, const Vec& R, bool left_transposed) {
            for (int32_t r = 0; r < n; ++r)
              for (int32_t q = 0; q < n; ++q) {
                double sum = 0.0;
                for (int32_t k = 0; k < n; ++k)
                  sum += (left_transposed ? L[static_cast<int64_t>(k) * n + r] : L[static_cast<int64_t>(r) * n + k]) *
                         R[static_cast<int64_t>(k) * n + q];
                out[static_cast<int64_t>(r) * n + q] = sum;
              }
          };
          multiply(tmp, Wd, Hd, false);
          multiply(Hd, tmp, Wd, false);  // W H W
          // The old derivatives must be saved before the evaluation overwrites them, as the
          // transfer matrix T joins the new B with the old one.
          Vec Bold = P.B;
          P.evaluate(Xn.data() + j * n, false);
          icoord_cartesian_metric(Tm.data(), P.B.data(), Bold.data(), P.Q.data(), P.K.data(), n, P.m, 1);
          multiply(tmp, Hd, Tm, false);
          // W H W takes the Hessian out of the old geometry and T brings it into the new one,
          // keeping the internal force constants. For an unmoved point T equals G, and G W H W G
          // returns H within the space of the kept directions.
          multiply(Hd, Tm, tmp, true);  // T^T (W H W) T
          for (int32_t r = 0; r < n; ++r)
            for (int32_t q = 0; q <= r; ++q) Hj[tri(r) + q] = Hd[static_cast<int64_t>(r) * n + q];
          vec_print_matrix(Hj, n, 0, 0);
        }
        X = Xn;
        // The next cycle starts by reading this record, so points and Hessians have to be stored
        // together.
        put_array("Path.X", X.data(), b);
        put_array("Path.H", H.data(), M * nh);
        print_new_path(mol, X.data(), M);
      }
    }
    // Only the master sets the flag. The other nodes need it to leave the loop in the same cycle;
    // otherwise they would wait in the next evaluation.
    msg_transfer(&converged, 1, 1, 0, 'b');
    if (converged) break;
  }
  if (master) mem_release(mol);
  // With no cycles requested the task ends without this message. After the last cycle "Path.X"
  // already holds the moved points, while "Path.E" and "Path.G" still belong to the points before
  // the move.
  if (!converged && max_steps >= 1)
    stop("\n PATH OPTIMIZATION NOT CONVERGED in %d cycles: the last path is kept in \"Path.X\"\n", cycles);
}

}  // namespace kelvane
