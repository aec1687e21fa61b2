// Grids over point triples for the three-centre parameter derivation.
#include "nddo/triple_grids.h"

#include <cmath>
#include <cstdio>

#include "grid/grid_rules.h"
#include "grid/radial_map.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// The Mt-point Gauss-Legendre rule on [-1, 1], nodes ascending.
void t_rule(double* t, double* wt, int32_t Mt) {
  // The rule is built from its positive half, so Mt must be even and at least 2; other values stop
  // the program.
  if (Mt % 2 != 0 || Mt < 2) run_fatal_stop();
  const int32_t h = Mt / 2;
  if (grid_interval_rule_half(t + h, wt + h, h) != h) run_fatal_stop();
  for (int32_t i = 0; i < h; ++i) {
    // The nodes mirror about 0 with equal weights. For Mt = 4, t[0] = -t[3] and t[1] = -t[2].
    t[i] = -t[Mt - 1 - i];
    wt[i] = wt[Mt - 1 - i];
  }
}

void radial(double* r, double* w, double R, int32_t m, int32_t n) {
  for (int32_t i = 0; i < n; ++i) grid_radial_point_power(&r[i], &w[i], R, m, i, n);
}

double distance(const double* a, const double* b) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
}

}  // namespace

void nddo_elliptic_triple_grid(NddoPointTriple* points, double* weights, double* t, double* wt, double* s,
                               double* ws, double* r, double* wr, double R, int32_t m, int32_t Mt, int32_t Ms,
                               int32_t Mr) {
  t_rule(t, wt, Mt);
  radial(s, ws, R, m, Ms);
  radial(r, wr, R, m, Mr);
  // k runs with t fastest, then s, then r, the order the grid fits expect.
  int64_t k = 0;
  for (int32_t ir = 0; ir < Mr; ++ir)
    for (int32_t is = 0; is < Ms; ++is)
      for (int32_t it = 0; it < Mt; ++it, ++k) {
        const double rr = r[ir], ss = s[is], tt = t[it];
        double* p = points[k].xyz;
        p[0] = p[1] = 0.0;
        p[2] = 0.5 * rr;
        p[3] = p[4] = 0.0;
        p[5] = -0.5 * rr;
        // C lies on an ellipse with foci A and B and semi-axes s + r/2 and sqrt(s (s + r)). For r
        // = 2, s = 1, t = 0.5 this gives x = 1.5 and z = 1, at distances 1.5 from A and 2.5 from
        // B, as the formulas for ac and bc also yield.
        p[6] = std::sqrt(ss * (rr + ss) * (1.0 - tt * tt));
        p[7] = 0.0;
        p[8] = tt * (ss + 0.5 * rr);
        const double ac = ss + 0.5 * rr - 0.5 * tt * rr, bc = ss + 0.5 * rr + 0.5 * tt * rr;
        // ac * bc is the volume element of C in t and s, and rr * rr that of the pair distance.
        // Constant angular factors are left out, here and in the spherical grid.
        weights[k] = rr * rr * ac * bc * wt[it] * ws[is] * wr[ir];
      }
}

void nddo_spherical_triple_grid(NddoPointTriple* points, double* weights, double* t, double* wt, double* radial_r,
                                double* wr, double R, int32_t m, int32_t Mt, int32_t Mr) {
  t_rule(t, wt, Mt);
  radial(radial_r, wr, R, m, Mr);
  int64_t k = 0;
  for (int32_t i = 0; i < Mr; ++i)
    for (int32_t j = 0; j < Mr; ++j)
      for (int32_t it = 0; it < Mt; ++it, ++k) {
        // A sits at the origin and B on the z axis; tt is the cosine of the angle at A between B
        // and C.
        const double ri = radial_r[i], d = radial_r[j], tt = t[it];
        double* p = points[k].xyz;
        for (int32_t c = 0; c < 9; ++c) p[c] = 0.0;
        p[5] = ri;
        p[6] = d * std::sqrt(1.0 - tt * tt);
        p[8] = d * tt;
        weights[k] = ri * ri * d * d * wt[it] * wr[j] * wr[i];
      }
}

void nddo_radial_points(double* values, double* weights, int32_t n) { radial(values, weights, 25.0, 5, n); }

double nddo_triple_test_function(const double* P, const double* Q, const double* O) {
  // The three distances decay at different rates, so exchanging the points gives a different
  // integrand.
  return std::exp(-(distance(Q, O) + 0.5 * distance(P, Q) + 0.75 * distance(P, O)));
}

void nddo_check_triple_grids(int32_t Mt, int32_t Ms, int32_t Mr) {
  const int64_t spherical = int64_t{Mt} * Mr * Mr, elliptic = int64_t{Mt} * Ms * Mr;
  // The buffers are shared by both passes and must fit the larger grid.
  const int64_t np = spherical > elliptic ? spherical : elliptic;
  const int32_t nmax = Ms > Mr ? Ms : Mr;
  NddoPointTriple* points = mem_take<NddoPointTriple>(np);
  double* w = mem_take<double>(np + 2 * int64_t{Mt} + 4 * int64_t{nmax});
  double* t = w + np;
  double* wt = t + Mt;
  double* a = wt + Mt;
  double* wa = a + nmax;
  double* b = wa + nmax;
  double* wb = b + nmax;
  for (int32_t pass = 0; pass < 2; ++pass) {
    int64_t n;
    if (pass == 0) {
      nddo_spherical_triple_grid(points, w, t, wt, a, wa, 25.0, 5, Mt, Mr);
      std::printf("Nt=%d Nr=%d\n", Mt, Mr);
      n = spherical;
    } else {
      nddo_elliptic_triple_grid(points, w, t, wt, a, wa, b, wb, 25.0, 5, Mt, Ms, Mr);
      std::printf("Nt=%d Ns=%d Nr=%d\n", Mt, Ms, Mr);
      n = elliptic;
    }
    double sums[3] = {0.0, 0.0, 0.0};
    for (int64_t k = 0; k < n; ++k) {
      const double* A = points[k].xyz;
      const double *B = A + 3, *C = A + 6;
      // The cyclic exchanges give each pair of points each decay rate once. Both grids estimate
      // the same three integrals, so matching sums from the two passes indicate sufficient point
      // counts.
      sums[0] += w[k] * nddo_triple_test_function(A, B, C);
      sums[1] += w[k] * nddo_triple_test_function(B, C, A);
      sums[2] += w[k] * nddo_triple_test_function(C, A, B);
    }
    for (double x : sums) std::printf("s=%15.12lf\n", x);
  }
  std::fflush(stdout);
  mem_release(points);
}

}  // namespace kelvane
