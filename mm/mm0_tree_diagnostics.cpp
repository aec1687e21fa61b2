// Diagnostics of the multipole expansions: timing of an expansion interaction
// against direct pair sums, the error of one- and two-sided expansions for a
// pair of clusters, the truncation-error series and its table, the error over
// two Lebedev spheres, and a list form of the tree walk (near and far node
// pairs collected first, then summed).
#include <cmath>
#include <cstdio>
#include <vector>

#include "grid/grid_rules.h"
#include "linalg/vector.h"
#include "mm/coulomb_tensor.h"
#include "mm/mm0_tree.h"
#include "mm/mm0_tree_walk.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Offsets a + e b + e^2 c of the first K components in a cube of edge e.
void component_offsets(int32_t* index, int32_t K, int32_t e) {
  // The offset is linear in the exponents, so two offsets add up to the offset of the summed
  // exponents as long as no sum reaches e. With e = 5, (1,0,1) gives 26 and (0,1,1) gives 30;
  // their sum 56 = 1 + 5 + 50 is the offset of (1,1,2).
  const int32_t* t = mm0_expansion_exponents();
  for (int32_t i = 0; i < K; ++i) index[i] = t[3 * i] + e * (t[3 * i + 1] + e * t[3 * i + 2]);
}

int32_t degree(int32_t i) {
  const int32_t* t = mm0_expansion_exponents();
  return t[3 * i] + t[3 * i + 1] + t[3 * i + 2];
}

// The derivative cube of 1/|R| up to total order n, edge n + 1.
void coulomb_cube(std::vector<double>& T, const double* R, int32_t n) {
  // Edge n + 1 leaves room for exponents 0 to n on each axis. D holds 33 values, for orders 0 to
  // 32, so the pair energy, which asks for 2 * order, may go up to order 16.
  const int32_t e = n + 1;
  double D[2 * 16 + 1];
  T.assign(static_cast<size_t>(e) * e * e, 0.0);
  mm0_coulomb_radial_derivatives(D, R[0] * R[0] + R[1] * R[1] + R[2] * R[2], n);
  mm0_build_coulomb_tensor_strided(T.data(), D, R, e, n);
}

// vec_centroid3 with an output writes only the centroid.
void centroid(double* c, const double* points, int32_t n) { vec_centroid3(c, const_cast<double*>(points), n); }

double norm(const std::vector<double>& v) { return std::sqrt(vec_dot(v.data(), v.data(), static_cast<int64_t>(v.size()))); }

}  // namespace

// Adds to *energy, so the caller sets the start value. R points from the charge to the centre; a
// source displaced by d from the centre is then at R + d, and its series in d needs no sign
// changes, unlike the second expansion in the pair energy.
void mm0_charges_in_expansion_energy(double* energy, const double* charges, const double* moments,
                                     const double* positions, const double* centre, int32_t n, int32_t order) {
  const int32_t K = mm0_expansion_size(order);
  std::vector<int32_t> index(K);
  std::vector<double> T;
  component_offsets(index.data(), K, order + 1);
  for (int32_t k = 0; k < n; ++k) {
    const double R[3] = {centre[0] - positions[3 * k], centre[1] - positions[3 * k + 1],
                         centre[2] - positions[3 * k + 2]};
    coulomb_cube(T, R, order);
    double v = 0.0;
    for (int32_t j = 0; j < K; ++j) v += moments[j] * T[index[j]];
    *energy += charges[k] * v;
  }
}

// Each expansion is cut at its own degree `order`, so the derivatives needed run up to 2 * order,
// not just to `order`. The result is added to *energy.
void mm0_expansion_pair_energy(double* energy, const double* moments_a, const double* moments_b,
                               const double* centre_a, const double* centre_b, int32_t order) {
  const int32_t K = mm0_expansion_size(order);
  const double R[3] = {centre_a[0] - centre_b[0], centre_a[1] - centre_b[1], centre_a[2] - centre_b[2]};
  std::vector<int32_t> index(K);
  std::vector<double> T, b(moments_b, moments_b + K);
  coulomb_cube(T, R, 2 * order);
  // The edge must be that of the cube just built, 2 * order + 1. With a smaller one the sum of two
  // offsets could run over into the next row of the cube.
  component_offsets(index.data(), K, 2 * order + 1);
  // The second expansion's odd degrees change sign: its charges sit at -d
  // seen from the first centre.
  for (int32_t j = 0; j < K; ++j)
    if (degree(j) & 1) b[j] = -b[j];
  double e = 0.0;
  for (int32_t i = 0; i < K; ++i) {
    double u = 0.0;
    for (int32_t j = 0; j < K; ++j) u += T[index[i] + index[j]] * b[j];
    e += u * moments_a[i];
  }
  *energy += e;
}

// Finds the cluster size at which one expansion interaction costs as much as the direct double
// sum. Both counts must be positive, since their product is a divisor. The energy and gradients
// gathered over the repetitions are not reported.
void mm0_tree_time_direct_vs_m2l(const double* charges_a, const double* charges_b, const double* positions_a,
                                 const double* positions_b, int32_t P, int32_t na, int32_t nb) {
  const int32_t K = mm0_expansion_size(P);
  double ca[3], cb[3];
  centroid(ca, positions_a, na);
  centroid(cb, positions_b, nb);
  std::vector<double> ma(K), mb(K), la(K), lb(K), ga(3 * static_cast<size_t>(na)), gb(3 * static_cast<size_t>(nb));
  mm0_moments_from_charges(ma.data(), charges_a, positions_a, ca, P, na);
  mm0_moments_from_charges(mb.data(), charges_b, positions_b, cb, P, nb);
  const double pairs = static_cast<double>(na) * nb;
  // Repeats until about 5e7 pair terms are done, to get a measurable time: 100 by 100 charges give
  // 5000 repetitions.
  const int64_t direct_reps = static_cast<int64_t>(std::ceil(5e7 / pairs));
  double e = 0.0;
  double t0 = tim_cpu_seconds();
  for (int64_t r = 0; r < direct_reps; ++r)
    mm0_direct_coulomb_cross(&e, ga.data(), gb.data(), positions_a, positions_b, charges_a, charges_b, na, nb);
  const double t_direct = (tim_cpu_seconds() - t0) / direct_reps;
  std::printf(" nn=%d*%d t=%9.6lf n/t=%10.1lf\n", na, nb, t_direct, pairs / t_direct);
  std::fflush(stdout);
  for (int32_t l = 3; l <= P; ++l) {
    // The work is taken to grow as the square of the component count, so a count of 20 gives 1e9 /
    // 400 = 2500000 repetitions. Moments built once at order P serve for each lower l, whose
    // components come first.
    const double Nl = mm0_expansion_size(l);
    const int64_t reps = static_cast<int64_t>(std::ceil(1e9 / (Nl * Nl)));
    t0 = tim_cpu_seconds();
    for (int64_t r = 0; r < reps; ++r) mm0_interact_node_pair(la.data(), lb.data(), ma.data(), mb.data(), ca, cb, l);
    const double t = (tim_cpu_seconds() - t0) / reps;
    // Number of direct pairs that take the time of one interaction; its root is the break-even
    // cluster size. If 10000 pairs take 1e-4 s and an interaction 2e-5 s, nn is 2000 and n about
    // 44.7.
    const double nn = t / t_direct * pairs;
    std::printf(" L=%2d t=%9.6lf nn=%10.1lf n=%5.1lf n/m=%5.3lf\n", l, t, nn, std::sqrt(nn), std::sqrt(nn) / Nl);
    std::fflush(stdout);
  }
}

void mm0_tree_check_cluster_pair(const double* charges_a, const double* charges_b, const double* positions_a,
                                 const double* positions_b, int32_t order, int32_t na, int32_t nb) {
  const int32_t K = mm0_expansion_size(order);
  std::vector<double> ga(3 * static_cast<size_t>(na), 0.0), gb(3 * static_cast<size_t>(nb), 0.0);
  double e = 0.0;
  mm0_direct_coulomb_cross(&e, ga.data(), gb.data(), positions_a, positions_b, charges_a, charges_b, na, nb);
  double ca[3], cb[3];
  centroid(ca, positions_a, na);
  centroid(cb, positions_b, nb);
  std::vector<double> ma(K), mb(K), la(K, 0.0), lb(K, 0.0);
  mm0_moments_from_charges(ma.data(), charges_a, positions_a, ca, order, na);
  mm0_moments_from_charges(mb.data(), charges_b, positions_b, cb, order, nb);
  // t has both clusters expanded, m only b, and o only a. In m + o - t the terms that one cut
  // drops are restored by the other, so de2 holds just the terms above `order` in both clusters at
  // once.
  double t = 0.0, m = 0.0, o = 0.0;
  mm0_expansion_pair_energy(&t, ma.data(), mb.data(), ca, cb, order);
  mm0_charges_in_expansion_energy(&m, charges_a, mb.data(), positions_a, cb, na, order);
  mm0_charges_in_expansion_energy(&o, charges_b, ma.data(), positions_b, ca, nb, order);
  std::printf(" e=%16.12lf de=%16.12lf de1=%16.12lf,%16.12lf de2=%16.12lf\n", e, t - e, m - e, o - e,
              m + o - t - e);
  mm0_interact_node_pair(la.data(), lb.data(), ma.data(), mb.data(), ca, cb, order);
  // Gradients of a, then of b, are joined in the same order in g and ea, so that dg is the norm of
  // one difference over all charges of both clusters.
  std::vector<double> g(ga);
  g.insert(g.end(), gb.begin(), gb.end());
  std::vector<double> ea(3 * static_cast<size_t>(na), 0.0), eb(3 * static_cast<size_t>(nb), 0.0);
  mm0_gradient_from_local(ea.data(), la.data(), charges_a, positions_a, ca, order, na);
  mm0_gradient_from_local(eb.data(), lb.data(), charges_b, positions_b, cb, order, nb);
  ea.insert(ea.end(), eb.begin(), eb.end());
  vec_axpy(ea.data(), g.data(), -1.0, static_cast<int64_t>(g.size()));
  std::printf(" g=%16.12lf dg=%16.12lf\n", norm(g), norm(ea));
}

// Partial sum of (i+j)!/(i! j!) / x^(i+j+1) with i and j each up to n. For x > 2 it tends to
// 1/(x-2), the inverse distance of the nearest points of two unit spheres with centres x apart.
// For x = 4 and n = 1 it is 0.25 + 0.0625 + 0.0625 + 0.03125 = 0.40625, against the limit 0.5.
double mm0_tree_error_series(double x, int32_t n) {
  double s = 0.0;
  for (int32_t i = 0; i <= n; ++i) {
    double c = 1.0;  // (i+j)!/(i! j!)
    for (int32_t j = 0; j <= n; ++j) {
      s += c * std::pow(x, -(i + j + 1));
      c = c * (i + j + 1) / (j + 1);
    }
  }
  return s;
}

// Prints rows + 1 lines, since both ends of the range of r are included.
void mm0_tree_print_error_table(double r0, double dr, int32_t rows, int32_t P) {
  std::printf("    r    L =");
  for (int32_t L = 0; L <= P; ++L) std::printf("   %2d     ", L);
  for (int32_t i = 0; i <= rows; ++i) {
    const double r = r0 + i * dr;
    std::printf("\n %11.8lf", r);
    for (int32_t L = 0; L <= P; ++L) {
      // Cutting one index alone leaves the relative error (r-1)^-(L+1). Twice that counts the
      // terms above L in both indices double, so it bounds the two-sided error for r > 2. For r =
      // 4, L = 1 the bound is 2/9, v is 0.1875 and the entry is log2(0.84375), about -0.245.
      const double bound = 2.0 * std::pow(r - 1.0, -(L + 1));
      // For r > 2 the bound falls with L, so the rest of the row would be below the threshold too.
      if (bound < 1e-12) break;
      // Rounding can push this difference to zero or below, where the logarithm has no use; such a
      // cell stays blank.
      const double v = 1.0 - (r - 2.0) * mm0_tree_error_series(r, L);
      if (v <= 0.0)
        std::printf(" %9s", "");
      else
        std::printf(" %9.5lf", std::log2(v / bound));
    }
  }
  std::printf("\n#\n");
}

// Places a unit charge at a rule point of each of two unit spheres, x apart along the third axis,
// and keeps the worst error over all point pairs for each L. The spheres must not touch, so x has
// to be above 2.
void mm0_tree_check_sphere_error(double x, int32_t P, int32_t degree_of_rule) {
  const int32_t n = grid_lebedev_count_for_degree(degree_of_rule);
  if (n <= 0) {
    std::printf(" no Lebedev rule of degree %d\n", degree_of_rule);
    return;
  }
  std::vector<double> points(3 * static_cast<size_t>(n)), weights(n);
  grid_lebedev_sphere(points.data(), weights.data(), n);
  const int32_t K = mm0_expansion_size(P);
  const double zero[3] = {0.0, 0.0, 0.0}, far[3] = {0.0, 0.0, x}, one = 1.0;
  std::vector<double> ma(static_cast<size_t>(n) * K), mb(static_cast<size_t>(n) * K), worst(P + 1, 0.0);
  for (int32_t i = 0; i < n; ++i) {
    const double pb[3] = {points[3 * i], points[3 * i + 1], points[3 * i + 2] + x};
    // One set of K moments per point, built at order P. Lower orders L read the leading part of
    // the same row, so nothing is rebuilt in the pair loop.
    mm0_moments_from_charges(&ma[static_cast<size_t>(i) * K], &one, &points[3 * i], zero, P, 1);
    mm0_moments_from_charges(&mb[static_cast<size_t>(i) * K], &one, pb, far, P, 1);
  }
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      const double* a = &points[3 * i];
      const double* b = &points[3 * j];
      const double exact = 1.0 / std::hypot(a[0] - b[0], a[1] - b[1], a[2] - (b[2] + x));
      for (int32_t L = 0; L <= P; ++L) {
        double e = 0.0;
        mm0_expansion_pair_energy(&e, &ma[static_cast<size_t>(i) * K], &mb[static_cast<size_t>(j) * K], zero, far, L);
        worst[L] = std::fmax(worst[L], std::fabs(e - exact));
      }
    }
  std::printf("  L  e\n");
  for (int32_t L = 0; L <= P; ++L)
    std::printf(" %2d  %14.12lf  %14.12lf  %14.12lf\n", L, worst[L], 1.0 / (x - 2.0) - mm0_tree_error_series(x, L),
                2.0 * std::pow(x - 1.0, -(L + 1)));
}

// With near or far null the pairs are counted but not stored, so a first call can size the arrays
// for a second. Each pair takes two entries, and the counts are set, not added to.
void mm0_tree_build_pair_lists(int32_t* near, int32_t* far, int64_t* near_count, int64_t* far_count,
                               const double* radii, const double* centres, double s, int32_t levels) {
  int64_t nn = 0, nf = 0;
  auto far_pair = [&](int32_t k, int32_t A, int32_t B) {
    // Far entries are node numbers, while near entries index the bound array, which has one more
    // entry than nodes on each level. On level 2, node 3 is 6 in the far list and 8 in the near
    // list.
    const int32_t ia = (1 << k) - 1 + A, ib = (1 << k) - 1 + B;
    const double* ca = centres + 3 * ia;
    const double* cb = centres + 3 * ib;
    const double D = std::sqrt((ca[0] - cb[0]) * (ca[0] - cb[0]) + (ca[1] - cb[1]) * (ca[1] - cb[1]) +
                               (ca[2] - cb[2]) * (ca[2] - cb[2]));
    // The distance from each centre to the other sphere must be at least s times that other
    // sphere's radius. Radii 1 and 2 with s = 2 need D >= 5 and D >= 4, so 5 decides. Written as a
    // negation, a NaN distance refuses the pair and leads down to the near list.
    if (!(D - radii[ia] >= s * radii[ib] && D - radii[ib] >= s * radii[ia])) return false;
    if (far) far[2 * nf] = ia, far[2 * nf + 1] = ib;
    ++nf;
    return true;
  };
  auto near_pair = [&](int32_t k, int32_t A, int32_t B) {
    const int32_t position = k + (1 << k) - 1;  // the level's first entry in the bound array
    if (near) near[2 * nn] = position + A, near[2 * nn + 1] = position + B;
    ++nn;
  };
  mm0_tree_visit_pairs(levels, far_pair, near_pair);
  *near_count = nn;
  *far_count = nf;
}

void mm0_tree_near_list_energy(double* energy, const double* charges, const double* positions, const int32_t* bounds,
                               const int32_t* near, int64_t count) {
  for (int64_t p = 0; p < count; ++p) {
    const int32_t a = near[2 * p], b = near[2 * p + 1];
    const int32_t sa = bounds[a], na = bounds[a + 1] - sa, sb = bounds[b], nb = bounds[b + 1] - sb;
    // A leaf paired with itself goes to the self sum, because a cross sum of a block with itself
    // would meet each pair twice and each charge with itself.
    if (a == b)
      mm0_direct_coulomb_self(energy, nullptr, positions + 3 * sa, charges + sa, na);
    else
      mm0_direct_coulomb_cross(energy, nullptr, nullptr, positions + 3 * sa, positions + 3 * sb, charges + sa,
                               charges + sb, na, nb);
  }
}

void mm0_tree_far_list_energy(double* energy, const double* moments, const double* centres, const int32_t* far,
                              int64_t count, int32_t order) {
  // K is the stride between nodes in `moments`, so `order` must be the one they were stored with.
  // As int64_t it also keeps a * K from overflowing 32 bits in large trees.
  const int64_t K = mm0_expansion_size(order);
  for (int64_t p = 0; p < count; ++p) {
    const int32_t a = far[2 * p], b = far[2 * p + 1];
    mm0_expansion_pair_energy(energy, moments + a * K, moments + b * K, centres + 3 * a, centres + 3 * b, order);
  }
}

}  // namespace kelvane
