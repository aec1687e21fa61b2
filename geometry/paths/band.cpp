// Task PATH: the interior structures of a chain between fixed ends relax on
// the sum of their energies plus an elastic band of superposition distances
// (springs towards equal segments and a tension), by conjugate gradients
// with a secant line search and a per-atom step limit.
#include <cmath>
#include <cstdio>
#include <string>

#include "geometry/paths/path_support.h"
#include "geometry/paths/paths.h"
#include "molecule/output.h"
#include "molecule/quaternion.h"

namespace kelvane {

// Largest convergence tolerance of a geometry search (a gradient in hartree
// per bohr or a step in bohr): beyond it the search stops at once.
constexpr double kMaxGeometryTolerance = 1.0;

using namespace paths;

// Sums two terms over neighbouring structures of the chain: tension times each superposition
// distance D, and spring / 2 times the squared difference of consecutive distances. Tension
// shortens the chain, while the springs vanish for equal segments of whatever length. The
// gradient, when asked for, covers all M structures including both ends, and is cleared here
// first. Fewer than two structures give zero.
double path_band_energy(double* tension_part, double* gradient, const double* X, const double* weights,
                        double spring, double tension, int32_t natom, int32_t M) {
  const int32_t n3 = 3 * natom;
  Vec D(M > 1 ? M - 1 : 1), u(static_cast<size_t>(M) * n3), v(static_cast<size_t>(M) * n3), moved(n3);
  if (gradient)
    for (int64_t i = 0; i < static_cast<int64_t>(M) * n3; ++i) gradient[i] = 0.0;
  double Ft = 0.0, Fs = 0.0;
  for (int32_t i = 0; i + 1 < M; ++i) {
    // X is const, so the superposition gets its own copy of the first structure.
    std::copy(X + static_cast<int64_t>(i) * n3, X + static_cast<int64_t>(i + 1) * n3, moved.begin());
    double value = 0.0;
    double* ui = u.data() + static_cast<int64_t>(i) * n3;
    double* vi = v.data() + static_cast<int64_t>(i) * n3;
    rig_superpose_iterative(&value, ui, vi, moved.data(), X + static_cast<int64_t>(i + 1) * n3, weights, natom, 0);
    D[i] = std::sqrt(std::fmax(value, 0.0));
    // Chain rule for D = sqrt(value): value 4 gives D = 2 and factor 0.25. Coincident structures
    // get factor 0 instead of a division by zero.
    const double scale = D[i] > 0.0 ? 1.0 / (2.0 * D[i]) : 0.0;
    for (int32_t c = 0; c < n3; ++c) ui[c] *= scale, vi[c] *= scale;
    Ft += tension * D[i];
    if (gradient)
      for (int32_t c = 0; c < n3; ++c) {
        gradient[static_cast<int64_t>(i) * n3 + c] += tension * ui[c];
        gradient[static_cast<int64_t>(i + 1) * n3 + c] += tension * vi[c];
      }
    // A spring couples three structures, i - 1 to i + 1, and the middle one belongs to both
    // distances, hence ui - vp. With spring 0.25 and distances 1.0 and 1.2 the term is 0.125 *
    // 0.04 = 0.005.
    if (i >= 1) {
      const double delta = D[i] - D[i - 1];
      Fs += spring / 2 * delta * delta;
      if (gradient) {
        const double* up = u.data() + static_cast<int64_t>(i - 1) * n3;
        const double* vp = v.data() + static_cast<int64_t>(i - 1) * n3;
        for (int32_t c = 0; c < n3; ++c) {
          gradient[static_cast<int64_t>(i) * n3 + c] += spring * delta * (ui[c] - vp[c]);
          gradient[static_cast<int64_t>(i + 1) * n3 + c] += spring * delta * vi[c];
          gradient[static_cast<int64_t>(i - 1) * n3 + c] -= spring * delta * up[c];
        }
      }
    }
  }
  if (tension_part) *tension_part = Ft;
  return Fs + Ft;
}

// Runs the energy engine on n geometries in turn by passing each through the "Molecule" record and
// collecting "Energy" and "Gradient" into slot k of the given records. Every node must call it,
// since evaluate runs on all of them while the master alone handles these records.
void path_evaluate_points(const char* energy, const char* gradient, const char* geometry, int32_t n,
                          PathEvaluate evaluate) {
  int32_t neval = 0;
  Molecule* mol = nullptr;
  if (run_state.master) {
    neval = rec_exists("NEval") ? get<int32_t>("NEval") : 0;
    mol = mol_read(0, "Molecule");
  }
  // All nodes need the same count, because it decides whether they all enter the state copy below.
  // It is read once, so evaluations made in this loop do not change that choice.
  msg_transfer(&neval, 1, 1, 0, 'b');
  for (int32_t k = 0; k < n; ++k) {
    if (run_state.master) {
      get_array(geometry, mol->xyz, 3 * mol->natom, static_cast<int64_t>(k) * 3 * mol->natom);
      mol_write("Molecule", mol);
    }
    if (neval > 0) path_copy_point_state(-1, k);
    evaluate(1);
    if (run_state.master) {
      const double E = get<double>("Energy");
      put_array(energy, &E, 1, k);
      Vec g(3 * static_cast<size_t>(mol->natom));
      get_array("Gradient", g.data(), 3 * mol->natom);
      put_array(gradient, g.data(), 3 * mol->natom, static_cast<int64_t>(k) * 3 * mol->natom);
    }
    path_copy_point_state(k, -1);
  }
  if (mol != nullptr) mem_release(mol);
}

// Each pass evaluates the interior structures, adds the band and sets one new trial point, so a
// line search spreads over several passes through alpha, A, B and k. The loop runs all its steps;
// the tolerance only decides when a line ends.
void path_task_path(PathEvaluate evaluate) {
  const bool master = run_state.master != 0;
  int32_t head[2] = {0, 0};  // M, steps
  Molecule* mol = nullptr;
  double spring = 0.25, tension = 0.25, tolerance = 1e-4, trust[2] = {0.25, 0.0};
  int32_t n3 = 0, natom = 0;
  if (master) {
    mol = mol_read(0, "Molecule");
    natom = mol->natom, n3 = 3 * natom;
    head[0] = rec_exists("Path.N0") ? get<int32_t>("Path.N0") : 0;
    int32_t steps = 10;
    const InputVariable vars[] = {{"spring", 2, 1, &spring}, {"tension", 2, 1, &tension},
                                  {"tolerance", 2, 1, &tolerance, 0, kMaxGeometryTolerance}, {"trust", 2, 2, trust},
                                  {"steps", 1, 1, &steps}};
    if (inp_read_group(stdin, "path", 5, vars) != 0) run_fatal_stop();
    head[1] = steps;
    std::printf("\n\n Path Optimization:\n wr=%11.8lf ws=%11.8lf\n", spring, tension);
    if (head[0] < 3)
      stop("\n PATH: the band needs three structures (two ends and a point between), %d given\n", head[0]);
    const int64_t rows = static_cast<int64_t>(head[0] - 2) * n3;
    for (const char* name : {"Path.x", "Path.E", "Path.G", "Path.xo", "Path.go", "Path.d"})
      rec_allocate(name, 8 * (std::string(name) == "Path.E" ? head[0] - 2 : rows));
    Vec x(rows);
    // The offset n3 skips the fixed first structure.
    get_array("Path.X0", x.data(), rows, n3);
    put_array("Path.x", x.data(), rows);
  }
  // The other nodes need both numbers to make the same evaluation calls. Their n3 stays 0, which
  // leaves their coordinate vectors empty.
  msg_transfer(head, 2, 1, 0, 'b');
  const int32_t M = head[0], steps = head[1];
  const int32_t q = M - 2;
  const int64_t len = static_cast<int64_t>(q) * n3;
  Vec X(static_cast<size_t>(M) * n3), band(static_cast<size_t>(M) * n3), g(len), Gk(len), E(q > 0 ? q : 1);
  Vec x(len), xo(len), d(len), go(len), y(len), S(len);
  // A point on the current line: distance alpha along d, slope s of the total along d, and total
  // f. A and B hold the secant pair.
  struct LinePoint {
    double alpha = 0, s = 0, f = 0;
  } A, B;
  double alpha = 0.0, fbase = 0.0, dmax1 = 1.0, h = 1.0;
  int32_t k = 0;
  for (int32_t p = 0; p < steps; ++p) {
    path_evaluate_points("Path.E", "Path.G", "Path.x", q, evaluate);
    if (!master) continue;
    get_array("Path.X0", X.data(), n3, 0);
    get_array("Path.X0", X.data() + static_cast<int64_t>(M - 1) * n3, n3, static_cast<int64_t>(M - 1) * n3);
    get_array("Path.x", X.data() + n3, len);
    get_array("Path.G", Gk.data(), len);
    get_array("Path.E", E.data(), q);
    double Ft = 0.0;
    const double F = path_band_energy(&Ft, band.data(), X.data(), nullptr, spring, tension, natom, M);
    double fe = 0.0;
    for (int32_t i = 0; i < q; ++i) fe += E[i];
    const double f = F + fe;
    // The offset drops the band's gradient on the first end, and len stops before the last, so
    // neither end moves.
    for (int64_t i = 0; i < len; ++i) g[i] = Gk[i] + band[n3 + i];
    std::printf("\n\n Path Optimization:\n fe=%17.8lf\n fr=%17.8lf\n fs=%17.8lf\n f =%17.8lf\n", fe, F - Ft, Ft, f);
    std::printf(" gm=%11.8lf\n", max_atom_norm(g.data(), static_cast<int32_t>(len)));
    for (int32_t i = 0; i < q; ++i)
      std::printf(" %3d %14.8lf %10.8lf\n", i + 1, E[i], norm(g.data() + static_cast<int64_t>(i) * n3, n3));
    std::copy(X.begin() + n3, X.begin() + n3 + len, x.begin());
    // Starts a line along d from the current point.
    auto new_line = [&](double s0) {
      put_array("Path.xo", xo.data(), len);
      put_array("Path.go", g.data(), len);
      put_array("Path.d", d.data(), len);
      // Largest atom displacement per unit of alpha, which turns alpha into a length for the trust
      // and tolerance tests.
      dmax1 = max_atom_norm(d.data(), static_cast<int32_t>(len));
      A = {0.0, s0, f};
      fbase = f;
      // Marks B as stale; the next pass fills it.
      k = 0;
    };
    // The first line is steepest descent with a unit direction, so alpha = gn would move by
    // exactly -g. The trust limit shortens it: gn = 2 with dmax1 = 0.5 would move an atom by 1.0,
    // so a trust of 0.25 gives alpha 0.5.
    if (p == 0) {
      xo = x;
      const double gn = norm(g.data(), len);
      if (!(gn > 0.0)) stop("\n PATH: the band has no gradient at its start: nothing to relax\n");
      for (int64_t i = 0; i < len; ++i) d[i] = -g[i] / gn;
      new_line(-gn);
      alpha = gn;
      if (alpha * dmax1 > trust[0]) alpha = trust[0] / dmax1;
      std::printf(" dmax=%11.8lf\n", alpha * dmax1);
    } else {
      ++k;
      const double s = dot(d.data(), g.data(), len);
      // The new point replaces whichever stored point lies farther from it, after the first trial
      // has filled B.
      if (k == 1 || std::fabs(alpha - B.alpha) > std::fabs(alpha - A.alpha))
        B = {alpha, s, f};
      else
        A = {alpha, s, f};
      h = (B.s - A.s) / (B.alpha - A.alpha);
      // Slopes -0.4 at 0 and -0.2 at 0.5 give h = 0.4 and a further step of 0.5, where the
      // extrapolated slope is zero. The absolute value keeps the step downhill when the curvature
      // is negative.
      double dalpha = -s / std::fabs(h);
      if (std::fabs(dalpha) * dmax1 > trust[0]) dalpha *= trust[0] / (std::fabs(dalpha) * dmax1);
      const double dmax = std::fabs(dalpha) * dmax1;
      std::printf(" x= %11.8lf f=%12.8lf g=%12.8lf\n", A.alpha, A.f - fbase, A.s);
      std::printf(" x= %11.8lf f=%12.8lf g=%12.8lf\n", B.alpha, B.f - fbase, B.s);
      std::printf(" dx=%11.8lf h=%12.8lf\n dmax=%11.8lf\n", dalpha, h, dmax);
      // While the proposed step is still noticeable the line continues; otherwise the current
      // point is accepted without taking it.
      if (dmax > tolerance) {
        alpha += dalpha;
      } else {
        // A new conjugate direction (Hestenes-Stiefel) from the current point.
        get_array("Path.go", go.data(), len);
        // y is the gradient change since the line began and S the displacement over it. The old
        // gradient has to be read before new_line overwrites "Path.go".
        for (int64_t i = 0; i < len; ++i) y[i] = g[i] - go[i], S[i] = alpha * d[i];
        double gy = 0.0, sy = 0.0;
        for (int64_t i = 0; i < len; ++i) gy += g[i] * y[i], sy += S[i] * y[i];
        // Without a usable S*y the direction falls back to steepest descent.
        const double c = sy != 0.0 ? gy / sy : 0.0;
        std::printf(" d*y=%12.8lf\n x*y=%12.8lf\n   c=%12.8lf\n", -gy, sy, c);
        xo = x;
        for (int64_t i = 0; i < len; ++i) d[i] = -g[i] + c * S[i];
        const double dn = norm(d.data(), len);
        if (!(dn > 0.0)) stop("\n PATH: the band has no gradient left: nothing to relax\n");
        for (double& v : d) v /= dn;
        const double s0 = dot(d.data(), g.data(), len);
        // Needs xo and d already updated, since it stores both.
        new_line(s0);
        // The previous line's curvature h serves as the first guess; the sign of s0 makes the step
        // run downhill either way.
        alpha = -s0 / std::fabs(h);
      }
    }
    // alpha counts from the start of the line, so the step is added to xo and not to the last
    // trial point.
    for (int64_t i = 0; i < len; ++i) x[i] = xo[i] + alpha * d[i];
    // The next pass evaluates the geometries stored here.
    put_array("Path.x", x.data(), len);
    std::copy(x.begin(), x.end(), X.begin() + n3);
    for (int32_t i = 0; i < M; ++i)
      out_print_atomic_coordinates(mol->atomic_number, X.data() + static_cast<int64_t>(i) * n3, natom, 0);
    for (int32_t i = 0; i < M; ++i) {
      // mol serves only as a carrier for printing each structure, ends included, as an input
      // group.
      std::copy(X.begin() + static_cast<int64_t>(i) * n3, X.begin() + static_cast<int64_t>(i + 1) * n3, mol->xyz);
      mol_write_input_group(stdout, mol, "mol>", 0);
    }
  }
  if (mol != nullptr) mem_release(mol);
}

}  // namespace kelvane
