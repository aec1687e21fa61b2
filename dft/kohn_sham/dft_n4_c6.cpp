// The C6 dispersion term: point functions, the damped pair kernel, the pair
// sums, and the record drivers of its energy, potential, gradient and the
// C6P print.
#include "dft/kohn_sham/dft_n4_c6.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "xc/functional.h"
#include "grid/grid_record.h"
#include "xc/xc_c6.h"
#include "grid/xc_dm.h"
#include "grid/xc_dm_points.h"
#include "linalg/matrix.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "molecule/molecule.h"
#include "runtime/runtime.h"
#include "scf/scf_records.h"

namespace kelvane {

namespace {

// True on the one node that reads and writes the density, Fock, gradient and Hessian records and
// prints; the other nodes get their copies through msg_transfer, so a record access outside this
// test would run once per node.
bool master() { return run_state.master != 0; }

// Points whose density is at or below this value contribute nothing: the value and all derivatives
// stay zero, which also keeps rho^(-8/3) from blowing up in the tails.
constexpr double kDensityFloor = 1e-20;
constexpr double kUndamped = 48.0;  // y = b r^2 beyond which K = -1/r^6

// The damped kernel K = -(1 - T(y)) s^-3 at s = r^2, y = b s, with
// T = e^-y P(y), P(y) = sum_(m<=4) y^m/m! + y^5/36 (so that 1 - T =
// f4(y) - (2/3) y f4'(y)), and T' = dT/dy = e^-y y^4 (7/72 - y/36).
// Returns 1 - T (1 beyond y = 48, where K = -1/r^6 exactly) and sets the
// damped T' (0 beyond). One exponential; branch-free (the ranges are
// selects). Below y = 1/2, 1 - T comes from its series
// e^-y y^5 (sum_(k>=0) y^k/(k+5)! - 1/36) (ten terms: relative error below
// 1e-13), free of the cancellation of 1 - e^-y P(y) that the division by
// r^6 would magnify for close points. Polynomials in Estrin's form keep the
// dependency chains short.
inline double damping_terms(double s, double b, double* dtail) {
  // Clipping y bounds the powers and the exponential for distant pairs, so both branches can be
  // computed for any distance and the result picked afterwards.
  const double y = std::min(b * s, kUndamped);
  const double e = std::exp(-y);
  const double y2 = y * y, y4 = y2 * y2, y8 = y4 * y4;
  const double poly = ((1 + y) + y2 * (0.5 + y * (1.0 / 6))) + y4 * (1.0 / 24 + y * (1.0 / 36));
  // The leading coefficient 1/120 - 1/36 is about -0.0194, so 1 - T is slightly negative for small
  // y and the kernel K turns slightly positive between close points. That sign belongs to this
  // damping polynomial. The ten terms run from 1/5! to 1/14!.
  const double series =
      (((1.0 / 120 - 1.0 / 36) + y * (1.0 / 720)) + y2 * (1.0 / 5040 + y * (1.0 / 40320))) +
      y4 * ((1.0 / 362880 + y * (1.0 / 3628800)) + y2 * (1.0 / 39916800 + y * (1.0 / 479001600))) +
      y8 * (1.0 / 6227020800.0 + y * (1.0 / 87178291200.0));
  const double small = e * (y4 * y) * series;
  const double large = 1 - e * poly;
  // Tests the raw product, because the clipped y is at most 48 and could not show that the pair
  // lies beyond the range. With b = 2 and s = 30 the product is 60, so the function returns 1 and
  // a zero slope.
  const bool damped = b * s <= kUndamped;
  *dtail = damped ? e * y4 * (7.0 / 72 - y * (1.0 / 36)) : 0.0;
  // Both forms are already computed, so this only selects: y = 0.4 takes the series, y = 0.6 takes
  // 1 - e^-y P(y). At y = 1/2 the two agree to rounding, which keeps the kernel smooth enough for
  // difference checks.
  return damped ? (y < 0.5 ? small : large) : 1.0;
}

// The kernel and its first two derivatives by s = r^2:
//   K = -(1 - T) s^-3,  dK/ds = 3 (1 - T) s^-4 + b T' s^-3,
//   d2K/ds2 = -12 (1 - T) s^-5 - 6 b T' s^-4 + b^2 T'' s^-3,
// T'' = e^-y y^3 (7/18 - 17 y/72 + y^2/36) (0 beyond y = 48).
inline double kernel_by_s(double s, double b, double* dK, double* d2K) {
  // Needs s > 0. The reciprocal 1/s is rebuilt as s^2 times 1/s^3, so one division serves all
  // powers.
  const double inv3 = 1 / (s * s * s), inv = s * s * inv3;
  double dtail;
  const double rest = damping_terms(s, b, &dtail);
  const double y = std::min(b * s, kUndamped);
  // The second derivative has the same cut-off as damping_terms; if the two ranges differed, d2K
  // would mix a damped and an undamped part for pairs near y = 48.
  const double d2tail = b * s <= kUndamped ? std::exp(-y) * (y * y * y) * (7.0 / 18 - y * (17.0 / 72 - y * (1.0 / 36)))
                                           : 0.0;
  *dK = (3 * rest * inv + b * dtail) * inv3;
  *d2K = ((-12 * rest * inv - 6 * b * dtail) * inv + b * b * d2tail) * inv3;
  // The value uses the same 1 - T as the two derivatives, so K, dK and d2K describe one function.
  return -rest * inv3;
}

}  // namespace

// ------------------------------------------------------------------ point functions

void dft_c6_point_derivatives(double out[6], const double* density, const double* params, int32_t order) {
  // Slots above the requested order, and all six at a negligible density, are left at zero. The
  // slots are u, u_rho, u_g, u_rho_rho, u_rho_g, u_g_g, with g the squared length of the density
  // gradient.
  for (int k = 0; k < 6; ++k) out[k] = 0;
  const double rho = density[0];
  // Written as a negated comparison so that a NaN density also returns zeros instead of spreading
  // through the sums.
  if (!(rho > kDensityFloor)) return;
  const double g = density[1] * density[1] + density[2] * density[2] + density[3] * density[3];
  // Only the first three parameters shape the point function; the fourth, the damping constant b,
  // belongs to the pair kernel and is passed there separately.
  const double c = params[0], k = params[1], p = params[2];
  // The sign of p picks the form: positive gives the exponential one, negative the rational one
  // with its magnitude (p = -2 calls it with 2), and zero the closed form below.
  if (p > 0) {
    xc_c6_kernel_exp(out, rho, g, c, k, order);
  } else if (p < 0) {
    xc_c6_kernel_rational(out, rho, g, c, k, -p, order);
  } else {
    // u = c (1 + t^4)^(-1/2), t = k^2 g rho^(-8/3), differentiated as the
    // value is (the energy and its derivatives belong together).
    const double inv = 1 / rho;
    // rho^(-8/3) is built as rho^-2 times the cube root of rho^-2, which avoids a general power.
    // For rho = 0.125 that is 64 * 4 = 256. Since t is linear in g, this factor is also dt/dg.
    const double tg = k * k * inv * inv * std::cbrt(inv * inv);  // dt/dg
    const double t = tg * g, t2 = t * t, t3 = t2 * t;
    const double q = 1 / (1 + t2 * t2), sq = std::sqrt(q);
    out[0] = c * sq;
    if (order < 1) return;
    // First derivative of u by t. With c = 1 and t = 1, q is 1/2 and u is 0.7071, and this slope
    // is -2 * 0.5 * 0.7071 = -0.7071.
    const double ut = -2 * c * t3 * q * sq;
    const double tr = -(8.0 / 3) * t * inv;
    out[1] = ut * tr;
    out[2] = ut * tg;
    if (order < 2) return;
    const double utt = c * (-6 * t2 * q * sq + 12 * t3 * t3 * q * q * sq);
    // t goes as rho^(-8/3), so its second derivative by rho carries (8/3)(11/3) = 88/9, and the
    // mixed one is the rho derivative of dt/dg.
    const double trr = (88.0 / 9) * t * inv * inv, trg = -(8.0 / 3) * tg * inv;
    out[3] = utt * tr * tr + ut * trr;
    out[4] = utt * tr * tg + ut * trg;
    // There is no term in ut here because t is linear in g, so its second derivative by g
    // vanishes.
    out[5] = utt * tg * tg;
  }
}

double dft_c6_point_value(const double* density, const double* params) {
  double r[6];
  // Order 0 stops before the derivative work, so the point sums pay for the value only.
  dft_c6_point_derivatives(r, density, params, 0);
  return r[0];
}

// Derivatives of scale * u by rho and by the three gradient components. The drivers pass V_i as
// scale, since the energy 1/2 U K U has the derivative V_i by U_i; scale 1 gives the bare point
// potential.
void dft_c6_point_potential(double out[4], const double* density, double scale, const double* params) {
  double r[6];
  dft_c6_point_derivatives(r, density, params, 1);
  // The factor 2 comes from g = |grad rho|^2, whose derivative by one component is twice that
  // component.
  const double t = 2 * scale * r[2];
  out[0] = scale * r[1];
  out[1] = t * density[1];
  out[2] = t * density[2];
  out[3] = t * density[3];
}

void dft_c6_point_second_derivatives(double first[4], double second[10], const double* density, double scale,
                                     const double* params) {
  double r[6];
  dft_c6_point_derivatives(r, density, params, 2);
  const double gx = density[1], gy = density[2], gz = density[3];
  // The chain rule through g gives 2 u_g on the diagonal and 4 u_gg times the product of two
  // components everywhere in the gradient block. For scale 1, u_g = 3, u_gg = 0.5 and gradient (1,
  // 2, 0): t = 6 and q = 2, hence xx = 8, xy = 4, yy = 14 and zz = 6.
  const double t = 2 * scale * r[2], tg = 2 * scale * r[4], q = 4 * scale * r[5];
  // These four values equal the output of dft_c6_point_potential at the same scale, so a caller
  // that needs both orders makes one call.
  first[0] = scale * r[1];
  first[1] = t * gx;
  first[2] = t * gy;
  first[3] = t * gz;
  // The order is rr, rx, ry, rz, xx, xy, yy, xz, yz, zz, which apply_point_kernel indexes by
  // position. It is not the packed triangle over (rho, x, y, z); dft_check_c6_point_kernel
  // permutes it for printing.
  second[0] = scale * r[3];
  second[1] = tg * gx;
  second[2] = tg * gy;
  second[3] = tg * gz;
  second[4] = q * gx * gx + t;
  second[5] = q * gx * gy;
  second[6] = q * gy * gy + t;
  second[7] = q * gx * gz;
  second[8] = q * gy * gz;
  second[9] = q * gz * gz + t;
}

// ------------------------------------------------------------------ pair kernel

double dft_c6_pair_kernel(const double* r1, const double* r2, double b, int32_t n_damp) {
  // The value shares its work with the gradient, so it is taken from the gradient routine and the
  // gradient is dropped.
  double gradient[3];
  (void)n_damp;
  return dft_c6_pair_kernel_d1(gradient, r1, r2, b, 4);
}

// The gradient is with respect to r1. The kernel depends on the difference of the points only, so
// the gradient with respect to r2 is the negative of it. The points must be distinct.
double dft_c6_pair_kernel_d1(double gradient[3], const double* r1, const double* r2, double b, int32_t /*n_damp*/) {
  const double d[3] = {r1[0] - r2[0], r1[1] - r2[1], r1[2] - r2[2]};
  const double s = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  // One division: -1/r^6 is exact in the undamped range.
  const double inv3 = 1 / (s * s * s), inv = s * s * inv3;
  double dtail;
  // The same expressions as in kernel_by_s but without the second derivative, which saves its
  // extra exponential.
  const double rest = damping_terms(s, b, &dtail);
  // K = -(1 - T) s^-3; dK/ds = 3 (1 - T) s^-4 + b T' s^-3.
  const double dK = (3 * rest * inv + b * dtail) * inv3;
  // The chain rule through s = |r1 - r2|^2, whose derivative by r1 is 2 d.
  for (int a = 0; a < 3; ++a) gradient[a] = 2 * dK * d[a];
  return -rest * inv3;
}

// Both derivatives are taken with respect to r1. The r2, r2 block is identical and the mixed block
// is its negative, a relation the explicit pair sums use to spread one block over two atoms.
double dft_c6_pair_kernel_d2(double gradient[3], double second[6], const double* r1, const double* r2, double b,
                             int32_t /*n_damp*/) {
  const double d[3] = {r1[0] - r2[0], r1[1] - r2[1], r1[2] - r2[2]};
  const double s = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  double dK, d2K;
  const double K = kernel_by_s(s, b, &dK, &d2K);
  for (int a = 0; a < 3; ++a) gradient[a] = 2 * dK * d[a];
  // Packed lower triangle: xx, xy, yy, xz, yz, zz.
  second[0] = 4 * d2K * d[0] * d[0] + 2 * dK;
  // Off the diagonal only the d2K product remains; the 2 dK part comes from the second derivative
  // of s, which is a multiple of the unit matrix.
  second[1] = 4 * d2K * d[1] * d[0];
  second[2] = 4 * d2K * d[1] * d[1] + 2 * dK;
  second[3] = 4 * d2K * d[2] * d[0];
  second[4] = 4 * d2K * d[2] * d[1];
  second[5] = 4 * d2K * d[2] * d[2] + 2 * dK;
  return K;
}

// ------------------------------------------------------------------ pair sums

namespace {

// The first pair column of row i this node takes (pairs numbered
// i(i-1)/2 + j, dealt by number modulo the node count), and the stride.
inline int64_t first_column(int64_t i, int64_t nodes, int64_t node) {
  // Gives the smallest j >= 0 whose pair number leaves the remainder node. With 4 nodes, node 1
  // and row 4, the base is 6 % 4 = 2 and the result is 3: pair 6 + 3 = 9, and 9 % 4 = 1. The
  // result may reach or pass i, as for row 1 on node 1, and the row is then empty on this node.
  const int64_t base = (i * (i - 1) / 2) % nodes;
  return (node - base + nodes) % nodes;
}

// Row i of the pair sum over j = j0, j0 + step, ... < i: V_j += U_i K_ij,
// returns sum_j U_j K_ij. Branch-free kernel (the undamped range is a
// select), so that the loop vectorises for step 1.
template <bool kGradient>
double pair_row(double* V, const double* U, const double* x, const double* y, const double* z, double b,
                int64_t i, int64_t j0, int64_t step, double* gi, double* gx, double* gy, double* gz) {
  // The row index is fixed in the loop, so its data are held in locals. V and U must be separate
  // arrays, because V[j] is written while U is still being read.
  const double xi = x[i], yi = y[i], zi = z[i], ui = U[i];
  double vi = 0, fx = 0, fy = 0, fz = 0;
  for (int64_t j = j0; j < i; j += step) {
    const double dx = xi - x[j], dy = yi - y[j], dz = zi - z[j];
    const double s = dx * dx + dy * dy + dz * dz;
    const double inv3 = 1 / (s * s * s);
    double dtail;
    const double rest = damping_terms(s, b, &dtail);
    const double K = -rest * inv3;
    // One kernel value serves both ends of the pair: U_i goes to column j here, and U_j is
    // collected in vi for the caller to add to V[i].
    V[j] += ui * K;
    vi += U[j] * K;
    if constexpr (kGradient) {
      const double dK = (3 * rest * (s * s * inv3) + b * dtail) * inv3;
      // The energy term of the pair is U_i U_j K, counted once, so its force factor carries both U
      // values and the 2 from the derivative of s.
      const double f = 2 * ui * U[j] * dK;
      const double ax = f * dx, ay = f * dy, az = f * dz;
      fx += ax;
      fy += ay;
      fz += az;
      // Point j gets the opposite of what point i collects, so the contributions of a pair add to
      // zero and the total gradient has no net translation from this part.
      gx[j] -= ax;
      gy[j] -= ay;
      gz[j] -= az;
    }
  }
  if constexpr (kGradient) {
    gi[0] += fx;
    gi[1] += fy;
    gi[2] += fz;
  }
  return vi;
}

}  // namespace

// Adds K U over this node's share of the pairs to V. The caller must zero V first and sum it over
// the nodes afterwards; until then V holds a partial result, even for the points of this node's
// own block.
void dft_c6_pair_sum(double* V, const double* U, const double* x, const double* y, const double* z, double b,
                     int64_t n) {
  // A node count of zero is taken as a single node, which keeps the modulus and stride in the row
  // loops nonzero.
  const int64_t nodes = run_state.nodes > 0 ? run_state.nodes : 1, node = run_state.node;
  // Row 0 has no j < i and is skipped. For two points, V_0 = U_1 K and V_1 = U_0 K, so half of U .
  // V gives the pair energy U_0 U_1 K once.
  for (int64_t i = 1; i < n; ++i)
    V[i] += pair_row<false>(V, U, x, y, z, b, i, first_column(i, nodes, node), nodes, nullptr, nullptr, nullptr,
                            nullptr);
}

// Does the work of dft_c6_pair_sum and also adds the derivative of the pair energy at fixed U to
// the gradient. Both outputs are added to and cover this node's pairs only.
void dft_c6_pair_sum_gradient(double* V, double* gradient, const double* U, const double* x, const double* y,
                              const double* z, const int32_t* atom_of_point, double b, int64_t n) {
  const int64_t nodes = run_state.nodes > 0 ? run_state.nodes : 1, node = run_state.node;
  // Per-point forces first (the inner loop stays free of the atom lookup),
  // then summed onto the atoms.
  std::vector<double> f(static_cast<size_t>(3 * n), 0.0);
  // One allocation is cut into three blocks of n, so that x, y and z forces are each contiguous
  // for the inner loop.
  double* fx = f.data();
  double* fy = fx + n;
  double* fz = fy + n;
  for (int64_t i = 1; i < n; ++i) {
    double gi[3] = {0, 0, 0};
    V[i] += pair_row<true>(V, U, x, y, z, b, i, first_column(i, nodes, node), nodes, gi, fx, fy, fz);
    fx[i] += gi[0];
    fy[i] += gi[1];
    fz[i] += gi[2];
  }
  // E6 = sum over pairs U_i U_j K_ij: each pair was visited once.
  for (int64_t i = 0; i < n; ++i) {
    // Owners count from 0. Two points on the same atom add opposite forces to the same entry, so
    // such pairs drop out here without a test in the inner loop.
    double* g = gradient + 3 * static_cast<int64_t>(atom_of_point[i]);
    g[0] += fx[i];
    g[1] += fy[i];
    g[2] += fz[i];
  }
}

// Applies the kernel to m vectors at once. U and V are stored by point, entry c of point i at i *
// m + c, and must not overlap, since the loops declare them free of aliasing. V is added to over
// this node's pairs.
void dft_c6_pair_sum_multi(double* V, const double* U, const double* x, const double* y, const double* z, double b,
                           int64_t n, int32_t m) {
  if (n < 2 || m < 1) return;
  const int64_t nodes = run_state.nodes > 0 ? run_state.nodes : 1, node = run_state.node;
  // The kernels of one row first (a long branch-free loop), then the
  // column updates, contiguous over the m columns.
  std::vector<double> K(static_cast<size_t>(n)), row(static_cast<size_t>(m));
  for (int64_t i = 1; i < n; ++i) {
    const int64_t j0 = first_column(i, nodes, node);
    const double xi = x[i], yi = y[i], zi = z[i];
    for (int64_t j = j0; j < i; j += nodes) {
      const double dx = xi - x[j], dy = yi - y[j], dz = zi - z[j];
      const double s = dx * dx + dy * dy + dz * dz;
      double dtail;
      // Only the entries j0, j0 + nodes, ... are written, and the loop below reads exactly these,
      // so values left from an earlier row do no harm.
      K[j] = -damping_terms(s, b, &dtail) / (s * s * s);
    }
    // Row i gathered apart (no aliasing with the rows j it updates).
    double* __restrict acc = row.data();
    const double* __restrict ui = U + i * m;
    // The accumulator is reused for each row and has to start from zero, or the sums of the
    // previous row would leak into this one.
    std::fill(row.begin(), row.end(), 0.0);
    for (int64_t j = j0; j < i; j += nodes) {
      const double k = K[j];
      double* __restrict vj = V + j * m;
      const double* __restrict uj = U + j * m;
      for (int32_t c = 0; c < m; ++c) vj[c] += k * ui[c];
      for (int32_t c = 0; c < m; ++c) acc[c] += k * uj[c];
    }
    double* vi = V + i * m;
    for (int32_t c = 0; c < m; ++c) vi[c] += acc[c];
  }
}

namespace {

// The explicit derivative pair sums: for the pair (i, j), j < i, the kernel
// at r1 = r_j, r2 = r_i with g = dK/dr_j and h = d2K/dr_j dr_j; A = atom of
// j, B = atom of i. Rows of dV: [A] += U_other g, [B] -= U_other g (nothing
// when A = B). Hessian: (A, A) and (B, B) += U_i U_j h, (A, B) -= U_i U_j h
// for A != B, gathered per row into per-atom sums first.
template <bool kHessian>
void pair_sum_explicit(double* V, double* dV, double* H, const double* U, const double* x, const double* y,
                       const double* z, const int32_t* atom, double b, int64_t n, int32_t natom) {
  const int64_t nodes = run_state.nodes > 0 ? run_state.nodes : 1, node = run_state.node;
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  // Six values per atom, the packed lower triangle of a symmetric 3 x 3 block; left empty when no
  // Hessian is wanted.
  std::vector<double> sums(kHessian ? static_cast<size_t>(6 * natom) : 0);
  // Maps any (r, c) onto the packed lower triangle by swapping when r < c, so blocks may be added
  // without knowing which atom has the larger index. For example (1, 4) goes to 4 * 5 / 2 + 1 =
  // 11.
  auto at = [&](int64_t r, int64_t c) -> double& { return H[r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r]; };
  for (int64_t i = 1; i < n; ++i) {
    const int64_t B = atom[i];
    const double xi = x[i], yi = y[i], zi = z[i], ui = U[i];
    double vi = 0;
    double* rowi = dV + i * n3;
    if constexpr (kHessian) std::fill(sums.begin(), sums.end(), 0.0);
    for (int64_t j = first_column(i, nodes, node); j < i; j += nodes) {
      // The difference is taken as r_j - r_i, opposite to pair_row, so g below is the derivative
      // by the position of j; the signs of the four row updates rest on this.
      const double d[3] = {x[j] - xi, y[j] - yi, z[j] - zi};
      const double s = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
      double dK, d2K;
      const double K = kernel_by_s(s, b, &dK, &d2K);
      // V is updated before the same-atom test, because a pair on one atom still contributes to V
      // although its derivatives cancel.
      V[j] += ui * K;
      vi += U[j] * K;
      const int64_t A = atom[j];
      if (A == B) continue;  // all explicit terms of a pair on one atom cancel
      const double uj = U[j];
      double* rowj = dV + j * n3;
      // Both V_i and V_j contain this pair, so both rows change when either atom moves. Row j is
      // weighted with U_i and row i with U_j, the other end in each case.
      for (int c = 0; c < 3; ++c) {
        const double g = 2 * dK * d[c];
        rowj[3 * A + c] += ui * g;
        rowj[3 * B + c] -= ui * g;
        rowi[3 * A + c] += uj * g;
        rowi[3 * B + c] -= uj * g;
      }
      if constexpr (kHessian) {
        // The pair energy U_i U_j K is differentiated twice at fixed U: 4 t d2K multiplies the
        // products of components and 2 t dK the diagonal.
        const double t = ui * uj, f = 4 * t * d2K, e = 2 * t * dK;
        double* sa = &sums[6 * A];
        sa[0] += f * d[0] * d[0] + e;
        sa[1] += f * d[1] * d[0];
        sa[2] += f * d[1] * d[1] + e;
        sa[3] += f * d[2] * d[0];
        sa[4] += f * d[2] * d[1];
        sa[5] += f * d[2] * d[2] + e;
      }
    }
    V[i] += vi;
    if constexpr (kHessian) {
      // Spreads the row sums over the Hessian once per row instead of once per pair. The sum for
      // atom B itself stays zero, because pairs with A = B were skipped, so the -= lines do not
      // touch a diagonal block.
      for (int64_t A = 0; A < natom; ++A) {
        const double* sa = &sums[6 * A];
        for (int a = 0, k = 0; a < 3; ++a)
          for (int c = 0; c <= a; ++c, ++k) {
            if (sa[k] == 0) continue;
            at(3 * A + a, 3 * A + c) += sa[k];
            at(3 * B + a, 3 * B + c) += sa[k];
            at(3 * A + a, 3 * B + c) -= sa[k];
            // The (A, B) block is a full 3 x 3 block of the packed matrix, while sa holds only its
            // lower half, so the mirrored element is added as well. The diagonal blocks are
            // themselves stored as triangles and get each element once.
            if (a != c) at(3 * A + c, 3 * B + a) -= sa[k];
          }
      }
    }
  }
}

}  // namespace

// Gives V and the part of dV/dX that comes from moving the points at fixed U. The response of U to
// the motion is added by dft_c6_pair_sum_multi in the drivers.
void dft_c6_pair_sum_derivatives(double* V, double* dV, const double* U, const double* x, const double* y,
                                 const double* z, const int32_t* atom_of_point, double b, int64_t n, int32_t natom) {
  pair_sum_explicit<false>(V, dV, nullptr, U, x, y, z, atom_of_point, b, n, natom);
}

// Also adds the second derivative of the pair energy at fixed U to the packed Hessian; V and dV
// come out as in dft_c6_pair_sum_derivatives.
void dft_c6_pair_sum_hessian(double* V, double* dV, double* hessian, const double* U, const double* x,
                             const double* y, const double* z, const int32_t* atom_of_point, double b, int64_t n,
                             int32_t natom) {
  pair_sum_explicit<true>(V, dV, hessian, U, x, y, z, atom_of_point, b, n, natom);
}

// ------------------------------------------------------------------ record drivers

namespace {

// What the drivers share: structure, basis and grid on every node; the total
// density, the points (x, y, z arrays and interleaved), weights and owners
// on every node; this node's contiguous block of points.
struct C6Job {
  // Members are initialised in the order of declaration, and the basis is read with mol as an
  // argument, so mol has to stay ahead of basis.
  Molecule* mol;
  Basis* basis;
  Grid* grid;
  int64_t nbf = 0, np = 0, n = 0, first = 0, count = 0;
  std::vector<double> D, xyz, x, y, z, w, rho;
  std::vector<int32_t> owner;
  C6Job(const char* molecule, const char* basis_name, const char* grid_name)
      : mol(mol_read(1, molecule)), basis(bas_read(1, basis_name, mol)), grid(grid_read(1, grid_name)) {
    nbf = basis->nfunc;
    np = nbf * (nbf + 1) / 2;
    n = grid->npoints[0];
    const int64_t P = run_state.nodes > 0 ? run_state.nodes : 1, p = run_state.node;
    // The first n % P nodes take one point more. For n = 10 and P = 4 the counts are 3, 3, 2, 2
    // and the starts 0, 3, 6, 8, so the blocks follow one another without gaps; a node may get no
    // points when n < P.
    count = (n + P - p - 1) / P;
    first = p * (n / P) + std::min<int64_t>(p, n % P);
  }
  ~C6Job() { mem_release(mol); }
  // The destructor releases mol, so a copied job would release it a second time.
  C6Job(const C6Job&) = delete;
  C6Job& operator=(const C6Job&) = delete;

  void read_density(const char* da, const char* db, int32_t closed) {
    D.assign(static_cast<size_t>(np), 0.0);
    if (master()) {
      scf_read_doubles(da, 0, D.data(), np);
      // A closed shell has equal spin densities, so the total is twice the alpha record and db is
      // not read; otherwise the two records are added.
      if (closed) {
        vec_scale(D.data(), 2.0, np);
      } else {
        std::vector<double> b(static_cast<size_t>(np));
        scf_read_doubles(db, 0, b.data(), np);
        vec_axpy(D.data(), b.data(), 1.0, np);
      }
    }
    msg_transfer(D.data(), static_cast<int32_t>(np), 2, 0, 'b');
  }
  // Points and weights: from the weights record, or expanded afresh with the
  // owning atoms (weights == nullptr).
  void read_points(const char* weights) {
    // The spare element keeps the arrays non-empty when the grid has no points.
    xyz.assign(static_cast<size_t>(3 * n + 1), 0.0);
    w.assign(static_cast<size_t>(n + 1), 0.0);
    owner.assign(static_cast<size_t>(n + 1), 0);
    // With a weights record the owners stay zero, which is enough for energies and potentials.
    // Callers that assign forces to atoms must pass nullptr to get real owners.
    if (weights != nullptr) {
      if (master()) {
        grid_point_coordinates(xyz.data(), mol, grid, 1);
        scf_read_doubles(weights, 0, w.data(), n);
      }
    } else {
      grid_expand_points(master() ? w.data() : nullptr, master() ? xyz.data() : nullptr,
                         master() ? owner.data() : nullptr, basis, grid, 1);
      msg_transfer(owner.data(), static_cast<int32_t>(n), 1, 0, 'b');
    }
    msg_transfer(xyz.data(), static_cast<int32_t>(3 * n), 2, 0, 'b');
    msg_transfer(w.data(), static_cast<int32_t>(n), 2, 0, 'b');
    // Runs after the broadcast, because the split arrays are filled from xyz and the pair sums on
    // each node run over all points.
    split_points();
  }
  // The coordinates as separate x, y, z arrays for the pair sums.
  void split_points() {
    x.resize(static_cast<size_t>(n));
    y.resize(static_cast<size_t>(n));
    z.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
      x[i] = xyz[3 * i];
      y[i] = xyz[3 * i + 1];
      z[i] = xyz[3 * i + 2];
    }
  }
  // The total density, the points and the densities of this node's block.
  void load(const char* da, const char* db, int32_t closed, const char* weights) {
    read_density(da, db, closed);
    read_points(weights);
    densities();
  }
  // Densities (4 per point) of this node's block.
  void densities() {
    tim_section("C6 density", '-');
    // Starts at zero and covers this block only, so rho is indexed by i from 0 while xyz, w and
    // owner are indexed by first + i.
    rho.assign(static_cast<size_t>(4 * count + 4), 0.0);
    if (count > 0)
      grid_density_at_points(rho.data(), xyz.data() + 3 * first, D.data(), basis, grid->cutoff[0], 1,
                             static_cast<int32_t>(count));
    tim_section("C6 density", '+');
  }
  // U_i = w_i u_i summed over the nodes and broadcast.
  std::vector<double> point_sums(const double* params) {
    // Zero outside this node's block, so the sum over the nodes works as a concatenation. The
    // broadcast follows because each node's pairs reach points of all blocks.
    std::vector<double> U(static_cast<size_t>(n + 1), 0.0);
    for (int64_t i = 0; i < count; ++i) U[first + i] = w[first + i] * dft_c6_point_value(&rho[4 * i], params);
    msg_transfer(U.data(), static_cast<int32_t>(n), 2, 0, '+');
    msg_transfer(U.data(), static_cast<int32_t>(n), 2, 0, 'b');
    return U;
  }
};

}  // namespace

void dft_add_c6_term(const char* fa, const char* fb, const char* da, const char* db, const char* molecule,
                     const char* basis, const char* grid, const char* weights, const FunctionalDescriptor& f,
                     double* e6, double* c6_value, int32_t closed) {
  C6Job job(molecule, basis, grid);
  job.load(da, db, closed, weights);
  const double* params = f.c6_params;
  const double b = f.c6_params[3];
  std::vector<double> U = job.point_sums(params);
  if (master() && c6_value != nullptr) {
    double sum = 0;
    // The negative square of the total of U, the same quantity dft_compute_c6_coefficients gives
    // for one parameter set; it does not involve b.
    for (int64_t i = 0; i < job.n; ++i) sum += U[i];
    *c6_value = -sum * sum;
  }
  tim_section("6D Integral", '-');
  std::vector<double> V(static_cast<size_t>(job.n + 1), 0.0);
  dft_c6_pair_sum(V.data(), U.data(), job.x.data(), job.y.data(), job.z.data(), b, job.n);
  msg_transfer(V.data(), static_cast<int32_t>(job.n), 2, 0, '+');
  tim_section("6D Integral", '+');
  // V holds each pair at both of its ends, hence the half. This has to follow the sum over the
  // nodes, as a partial V would give a partial energy.
  if (master()) *e6 = 0.5 * vec_dot(U.data(), V.data(), job.n);
  msg_transfer(V.data(), static_cast<int32_t>(job.n), 2, 0, 'b');
  tim_section("C6 potential", '-');
  std::vector<double> pot(static_cast<size_t>(4 * job.count + 4), 0.0), P(static_cast<size_t>(job.np), 0.0);
  // The potential at a point is V_i times the derivative of u. The half of the energy is gone,
  // because U enters it twice and the kernel is symmetric.
  for (int64_t i = 0; i < job.count; ++i) dft_c6_point_potential(&pot[4 * i], &job.rho[4 * i], V[job.first + i], params);
  if (job.count > 0)
    grid_matrix_from_point_potentials(P.data(), pot.data(), job.w.data() + job.first, job.xyz.data() + 3 * job.first,
                                      job.basis, job.grid->cutoff[0], 1, static_cast<int32_t>(job.count));
  msg_transfer(P.data(), static_cast<int32_t>(job.np), 2, 0, '+');
  tim_section("C6 potential", '+');
  if (!master()) return;
  std::vector<double> F(static_cast<size_t>(job.np));
  // The term depends on the total density only, so the same matrix is added to both spin records;
  // a closed shell has just the first. Reading, adding and writing back keeps what the records
  // already hold.
  for (const char* name : {fa, fb}) {
    scf_read_doubles(name, 0, F.data(), job.np);
    vec_axpy(F.data(), P.data(), 1.0, job.np);
    scf_write_doubles(name, 0, F.data(), job.np);
    if (closed) break;
  }
}

void dft_add_c6_term_tmp(const char* da, const char* db, const char* molecule, const char* basis, const char* grid,
                         const char* weights, const FunctionalDescriptor& f, double* e6, int32_t closed) {
  // The null pointer leaves out the coefficient; the energy and the additions to the two temporary
  // records go as in the full routine.
  dft_add_c6_term("Fa_tmp", "Fb_tmp", da, db, molecule, basis, grid, weights, f, e6, nullptr, closed);
}

void dft_add_c6_gradient(const char* gradient, const char* da, const char* db, const char* molecule,
                         const char* basis, const char* grid, const FunctionalDescriptor& f, int32_t closed) {
  C6Job job(molecule, basis, grid);
  // No weights record is given, so that the points are expanded together with the atoms that own
  // them.
  job.load(da, db, closed, nullptr);
  const double* params = f.c6_params;
  const double b = f.c6_params[3];
  std::vector<double> U = job.point_sums(params);
  const int64_t n3 = 3 * static_cast<int64_t>(job.basis->natom);
  std::vector<double> g(static_cast<size_t>(n3), 0.0);
  tim_section("6D Integral", '-');
  std::vector<double> V(static_cast<size_t>(job.n + 1), 0.0);
  // Leaves the explicit pair part in g for this node's pairs. The density and weight terms below
  // are added to the same array, and a single sum over the nodes completes all three.
  dft_c6_pair_sum_gradient(V.data(), g.data(), U.data(), job.x.data(), job.y.data(), job.z.data(), job.owner.data(),
                           b, job.n);
  msg_transfer(V.data(), static_cast<int32_t>(job.n), 2, 0, '+');
  // The terms below need the full V at this node's points, while the pair loop gave each node only
  // its own pairs.
  msg_transfer(V.data(), static_cast<int32_t>(job.n), 2, 0, 'b');
  tim_section("6D Integral", '+');
  // Density terms sum_i w_i pi_i . d rho4_i/dX, and the weight terms
  // sum_i u_i V_i dw_i/dX.
  tim_section("C6 density", '-');
  std::vector<double> pot(static_cast<size_t>(4 * job.count + 4), 0.0), h(static_cast<size_t>(job.count + 1), 0.0);
  for (int64_t i = 0; i < job.count; ++i) {
    const double v = V[job.first + i];
    dft_c6_point_potential(&pot[4 * i], &job.rho[4 * i], v, params);
    // The factor that multiplies dw_i/dX, since U_i = w_i u_i and the energy changes by V_i dU_i.
    // Points without a positive weight get zero.
    h[i] = job.w[job.first + i] > 0 ? v * dft_c6_point_value(&job.rho[4 * i], params) : 0.0;
  }
  if (job.count > 0) {
    const int32_t c = static_cast<int32_t>(job.count);
    grid_add_density_gradient_terms(g.data(), job.D.data(), pot.data(), job.w.data() + job.first,
                                    job.xyz.data() + 3 * job.first, job.owner.data() + job.first, job.basis,
                                    job.grid->cutoff[0], 1, c);
    grid_add_weight_gradients(g.data(), h.data(), job.basis, job.grid, 1, static_cast<int32_t>(job.first), c);
  }
  tim_section("C6 density", '+');
  msg_transfer(g.data(), static_cast<int32_t>(n3), 2, 0, '+');
  if (!master()) return;
  std::vector<double> total(static_cast<size_t>(n3));
  scf_read_doubles(gradient, 0, total.data(), n3);
  // The record holds the other gradient terms, so this one is added to it.
  vec_axpy(total.data(), g.data(), 1.0, n3);
  scf_write_doubles(gradient, 0, total.data(), n3);
}

namespace {

// out = S v with S the symmetric 4 x 4 matrix of the ten second
// derivatives (rr, rx, ry, rz, xx, xy, yy, xz, yz, zz).
inline void apply_point_kernel(double out[4], const double* S, const double* v) {
  out[0] = S[0] * v[0] + S[1] * v[1] + S[2] * v[2] + S[3] * v[3];
  // Each row picks its elements by symmetry from the ten stored ones; row x takes rx, xx, xy and
  // xz, which sit at 1, 4, 5 and 7.
  out[1] = S[1] * v[0] + S[4] * v[1] + S[5] * v[2] + S[7] * v[3];
  out[2] = S[2] * v[0] + S[5] * v[1] + S[6] * v[2] + S[8] * v[3];
  out[3] = S[3] * v[0] + S[7] * v[1] + S[8] * v[2] + S[9] * v[3];
}

inline double dot4(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3]; }

// The nuclear-derivative set-up shared by the Fock-derivative and Hessian
// drivers: points, weights and owners of all points (every node fills its
// block, then summed and broadcast), this node's weight derivatives dw
// (count rows of 3N), densities and their derivatives (rows of 12N, the
// element m of coordinate X at 4X + m), u, k (point potential at scale 1),
// U = w u and dU[X] = dw/dX u + w k . d rho4/dX over all points.
struct C6Derivatives : C6Job {
  int64_t n3 = 0;
  std::vector<double> dw, drho, u, k, U, dU;
  C6Derivatives(const char* molecule, const char* basis_name, const char* grid_name, const char* da, const char* db,
                int32_t closed, const double* params)
      : C6Job(molecule, basis_name, grid_name) {
    // Three coordinates per atom; this sets the row length of dw, drho and dU.
    n3 = 3 * static_cast<int64_t>(basis->natom);
    read_density(da, db, closed);
    xyz.assign(static_cast<size_t>(3 * n + 1), 0.0);
    w.assign(static_cast<size_t>(n + 1), 0.0);
    owner.assign(static_cast<size_t>(n + 1), 0);
    dw.assign(static_cast<size_t>(count * n3 + 1), 0.0);
    if (count > 0)
      grid_point_weight_gradients(w.data() + first, dw.data(), xyz.data() + 3 * first, owner.data() + first, basis,
                                  grid, 1, static_cast<int32_t>(first), static_cast<int32_t>(count));
    // Each node wrote only its own block into zeroed arrays, so adding them up assembles the full
    // lists, the integer owners included.
    msg_transfer(xyz.data(), static_cast<int32_t>(3 * n), 2, 0, '+');
    msg_transfer(xyz.data(), static_cast<int32_t>(3 * n), 2, 0, 'b');
    msg_transfer(w.data(), static_cast<int32_t>(n), 2, 0, '+');
    msg_transfer(w.data(), static_cast<int32_t>(n), 2, 0, 'b');
    msg_transfer(owner.data(), static_cast<int32_t>(n), 1, 0, '+');
    msg_transfer(owner.data(), static_cast<int32_t>(n), 1, 0, 'b');
    split_points();
    tim_section("C6 density", '-');
    rho.assign(static_cast<size_t>(4 * count + 4), 0.0);
    drho.assign(static_cast<size_t>(4 * count * n3 + 1), 0.0);
    if (count > 0)
      grid_density_derivatives_at_points(rho.data(), drho.data(), xyz.data() + 3 * first, owner.data() + first,
                                         D.data(), basis, grid->cutoff[0], 1, static_cast<int32_t>(count));
    tim_section("C6 density", '+');
    u.assign(static_cast<size_t>(count + 1), 0.0);
    k.assign(static_cast<size_t>(4 * count + 4), 0.0);
    U.assign(static_cast<size_t>(n + 1), 0.0);
    dU.assign(static_cast<size_t>(n * n3 + 1), 0.0);
    for (int64_t i = 0; i < count; ++i) {
      const int64_t p = first + i;
      u[i] = dft_c6_point_value(&rho[4 * i], params);
      // At scale 1 this is the bare derivative of u, kept apart from V because the drivers combine
      // it with V and with dV/dX separately.
      dft_c6_point_potential(&k[4 * i], &rho[4 * i], 1.0, params);
      U[p] = w[p] * u[i];
      // The product rule for U = w u: the weight moves with the nuclei, and so does the density at
      // the point. dw and drho are indexed by the local i, dU by the global p.
      for (int64_t X = 0; X < n3; ++X)
        dU[p * n3 + X] = dw[i * n3 + X] * u[i] + w[p] * dot4(&k[4 * i], &drho[(i * n3 + X) * 4]);
    }
    msg_transfer(U.data(), static_cast<int32_t>(n), 2, 0, '+');
    msg_transfer(U.data(), static_cast<int32_t>(n), 2, 0, 'b');
    msg_transfer(dU.data(), static_cast<int32_t>(n * n3), 2, 0, '+');
    msg_transfer(dU.data(), static_cast<int32_t>(n * n3), 2, 0, 'b');
  }
};

// Master: record += add (count doubles from offset 0).
void add_to_record(const char* name, const double* add, int64_t count) {
  std::vector<double> r(static_cast<size_t>(count));
  scf_read_doubles(name, 0, r.data(), count);
  vec_axpy(r.data(), add, 1.0, count);
  scf_write_doubles(name, 0, r.data(), count);
}

}  // namespace

void dft_add_c6_fock_derivatives(const char* fax, const char* fbx, const char* da, const char* db,
                                 const char* molecule, const char* basis, const char* grid,
                                 const FunctionalDescriptor& f, int32_t closed) {
  tim_section("C6           1st Derivatives", '0');
  tim_section("C6           1st Derivatives", '-');
  const double* params = f.c6_params;
  C6Derivatives job(molecule, basis, grid, da, db, closed, params);
  const int64_t n = job.n, n3 = job.n3, np = job.np;
  // V and dV/dX: the explicit pair terms, then the kernel applied to dU.
  tim_section("6D Integral", '-');
  // dV starts at zero and receives two additions, the explicit pair part and then the kernel
  // applied to dU; together they are the full derivative of V.
  std::vector<double> V(static_cast<size_t>(n + 1), 0.0), dV(static_cast<size_t>(n * n3 + 1), 0.0);
  dft_c6_pair_sum_derivatives(V.data(), dV.data(), job.U.data(), job.x.data(), job.y.data(), job.z.data(),
                              job.owner.data(), f.c6_params[3], n, job.basis->natom);
  dft_c6_pair_sum_multi(dV.data(), job.dU.data(), job.x.data(), job.y.data(), job.z.data(), f.c6_params[3], n,
                        static_cast<int32_t>(n3));
  msg_transfer(V.data(), static_cast<int32_t>(n), 2, 0, '+');
  msg_transfer(V.data(), static_cast<int32_t>(n), 2, 0, 'b');
  // Both parts are linear sums over pairs, so they can share one sum over the nodes, after which
  // each node has the rows of its own points complete.
  msg_transfer(dV.data(), static_cast<int32_t>(n * n3), 2, 0, '+');
  msg_transfer(dV.data(), static_cast<int32_t>(n * n3), 2, 0, 'b');
  tim_section("6D Integral", '+');
  // pi = V k and its derivative q[X] = S . d rho4/dX + dV/dX k.
  tim_section("C6 potential", '-');
  std::vector<double> pi(static_cast<size_t>(4 * job.count + 4), 0.0), q(static_cast<size_t>(4 * job.count * n3 + 1));
  std::vector<double> P(static_cast<size_t>(n3 * np + 1), 0.0);
  for (int64_t i = 0; i < job.count; ++i) {
    const int64_t p = job.first + i;
    double S[10];
    // With V_p as the scale, pi is the point potential of the energy and S its derivative by the
    // density variables at fixed V.
    dft_c6_point_second_derivatives(&pi[4 * i], S, &job.rho[4 * i], V[p], params);
    for (int64_t X = 0; X < n3; ++X) {
      double* qx = &q[(i * n3 + X) * 4];
      apply_point_kernel(qx, S, &job.drho[(i * n3 + X) * 4]);
      // The second half of the product rule for V k: S . d rho4 covers the change of k, and this
      // covers the change of V.
      for (int e = 0; e < 4; ++e) qx[e] += dV[p * n3 + X] * job.k[4 * i + e];
    }
  }
  if (job.count > 0)
    grid_matrix_derivatives_from_point_potentials(P.data(), q.data(), job.dw.data(), pi.data(), job.w.data() + job.first,
                                                  job.xyz.data() + 3 * job.first, job.owner.data() + job.first,
                                                  job.basis, job.grid->cutoff[0], 1, static_cast<int32_t>(job.count));
  msg_transfer(P.data(), static_cast<int32_t>(n3 * np), 2, 0, '+');
  tim_section("C6 potential", '+');
  // The matrices for all 3N coordinates follow one another, np doubles each, and go to both spins
  // alike unless the shell is closed.
  if (master()) {
    add_to_record(fax, P.data(), n3 * np);
    if (!closed) add_to_record(fbx, P.data(), n3 * np);
  }
  tim_section("C6           1st Derivatives", '+');
  tim_section("C6           1st Derivatives", 'r');
}

void dft_add_c6_hessian(const char* hessian, const char* da, const char* db, const char* molecule, const char* basis,
                        const char* grid, const FunctionalDescriptor& f, int32_t closed) {
  tim_section("C6           2nd Derivatives", '0');
  tim_section("C6           2nd Derivatives", '-');
  const double* params = f.c6_params;
  C6Derivatives job(molecule, basis, grid, da, db, closed, params);
  const int64_t n = job.n, n3 = job.n3, packed = n3 * (n3 + 1) / 2;
  std::vector<double> H(static_cast<size_t>(packed + 1), 0.0);
  // Explicit pair second derivatives, V, and G = 2 dV_explicit + K dU.
  tim_section("6D Integral", '-');
  std::vector<double> V(static_cast<size_t>(n + 1), 0.0), G(static_cast<size_t>(n * n3 + 1), 0.0);
  dft_c6_pair_sum_hessian(V.data(), G.data(), H.data(), job.U.data(), job.x.data(), job.y.data(), job.z.data(),
                          job.owner.data(), f.c6_params[3], n, job.basis->natom);
  // The explicit part is doubled before the kernel product is added to the same array; scaling
  // afterwards would double K dU as well.
  vec_scale(G.data(), 2.0, n * n3);
  dft_c6_pair_sum_multi(G.data(), job.dU.data(), job.x.data(), job.y.data(), job.z.data(), f.c6_params[3], n,
                        static_cast<int32_t>(n3));
  msg_transfer(V.data(), static_cast<int32_t>(n), 2, 0, '+');
  msg_transfer(V.data(), static_cast<int32_t>(n), 2, 0, 'b');
  msg_transfer(G.data(), static_cast<int32_t>(n * n3), 2, 0, '+');
  msg_transfer(G.data(), static_cast<int32_t>(n * n3), 2, 0, 'b');
  tim_section("6D Integral", '+');
  // Coupling: H += 1/2 sum_i (dU_i G_i^T + G_i dU_i^T) over this node's points.
  if (job.count > 0) {
    // Each node starts at its own block of the complete arrays. H is summed over the nodes later,
    // so each point enters the coupling once.
    const double* a = job.dU.data() + job.first * n3;
    const double* g = G.data() + job.first * n3;
    const int32_t m3 = static_cast<int32_t>(n3), c = static_cast<int32_t>(job.count);
    // Half of dU G^T and half of its transpose. With G = 2 dV + K dU this yields the explicit
    // cross terms dU dV^T and dV dU^T once each and dU K dU^T once. The closing 1.0 keeps what H
    // already holds.
    la_multiply_blocked(a, g, H.data(), m3, c, m3, 1, -1, 0, 0.5, 1.0);
    la_multiply_blocked(g, a, H.data(), m3, c, m3, 1, -1, 0, 0.5, 1.0);
  }
  // sum_i V_i d2U_i/dXdY at fixed V: density terms with w_i, then the
  // weight terms with h_i = V_i u_i and O_i[X] = pi_i . d rho4_i/dX.
  tim_section("C6 density", '-');
  std::vector<double> pi(static_cast<size_t>(4 * job.count + 4), 0.0), S(static_cast<size_t>(10 * job.count + 10), 0.0);
  std::vector<double> h(static_cast<size_t>(job.count + 1), 0.0), O(static_cast<size_t>(job.count * n3 + 1), 0.0);
  for (int64_t i = 0; i < job.count; ++i) {
    const int64_t p = job.first + i;
    dft_c6_point_second_derivatives(&pi[4 * i], &S[10 * i], &job.rho[4 * i], V[p], params);
    h[i] = job.w[p] > 0 ? V[p] * job.u[i] : 0.0;
  }
  if (job.count > 0) {
    const int32_t c = static_cast<int32_t>(job.count);
    // Fills O as well as adding to H. The weight term after it reads O, so the two calls cannot
    // change places.
    grid_add_density_hessian_terms(H.data(), O.data(), job.D.data(), pi.data(), S.data(), job.w.data() + job.first,
                                   job.xyz.data() + 3 * job.first, job.owner.data() + job.first, job.basis,
                                   job.grid->cutoff[0], 1, c);
    grid_add_weight_hessians(H.data(), h.data(), O.data(), job.basis, job.grid, 1, static_cast<int32_t>(job.first), c);
  }
  tim_section("C6 density", '+');
  // Explicit, coupling, density and weight parts were each gathered over this node's share, so one
  // sum completes them together.
  msg_transfer(H.data(), static_cast<int32_t>(packed), 2, 0, '+');
  if (master()) add_to_record(hessian, H.data(), packed);
  tim_section("C6           2nd Derivatives", '+');
  tim_section("C6           2nd Derivatives", 'r');
}

void dft_add_c6_response(const char* fax, const char* fbx, const char* dax, const char* dbx, const char* da,
                         const char* db, const char* molecule, const char* basis, const char* grid,
                         const char* weights, const FunctionalDescriptor& f, int32_t m, int32_t closed) {
  const double* params = f.c6_params;
  C6Job job(molecule, basis, grid);
  // The density and the points are read without load(), because the ground-state densities are
  // computed further down in one pass with those of the trial matrices.
  job.read_density(da, db, closed);
  job.read_points(weights);
  // A negative m is treated as zero, and the guards on mm then skip the record access.
  const int64_t n = job.n, np = job.np, mm = m > 0 ? m : 0;
  // The total trial densities: 2 dax closed, dax + dbx otherwise.
  std::vector<double> trial(static_cast<size_t>(mm * np + 1), 0.0);
  if (master() && mm > 0) {
    scf_read_doubles(dax, 0, trial.data(), mm * np);
    if (closed) {
      vec_scale(trial.data(), 2.0, mm * np);
    } else {
      std::vector<double> t(static_cast<size_t>(mm * np));
      scf_read_doubles(dbx, 0, t.data(), mm * np);
      vec_axpy(trial.data(), t.data(), 1.0, mm * np);
    }
  }
  msg_transfer(trial.data(), static_cast<int32_t>(mm * np), 2, 0, 'b');
  tim_section("C6 density", '-');
  job.rho.assign(static_cast<size_t>(4 * job.count + 4), 0.0);
  std::vector<double> drho(static_cast<size_t>(4 * job.count * mm + 1), 0.0);
  if (job.count > 0)
    grid_density_at_points_sets(drho.data(), job.rho.data(), job.xyz.data() + 3 * job.first, trial.data(),
                                job.D.data(), job.basis, job.grid->cutoff[0], 1, static_cast<int32_t>(job.count),
                                static_cast<int32_t>(mm));
  tim_section("C6 density", '+');
  // U, the point potentials k at scale 1 and dU = w k . d rho4.
  std::vector<double> U(static_cast<size_t>(n + 1), 0.0), dU(static_cast<size_t>(n * mm + 1), 0.0),
      k(static_cast<size_t>(4 * job.count + 4), 0.0);
  for (int64_t i = 0; i < job.count; ++i) {
    const int64_t p = job.first + i;
    U[p] = job.w[p] * dft_c6_point_value(&job.rho[4 * i], params);
    dft_c6_point_potential(&k[4 * i], &job.rho[4 * i], 1.0, params);
    // The grid does not move in a response, so dU has no weight term. The set index runs fastest:
    // point p, set t is at p * mm + t, the layout dft_c6_pair_sum_multi expects.
    for (int64_t t = 0; t < mm; ++t) dU[p * mm + t] = job.w[p] * dot4(&k[4 * i], &drho[(i * mm + t) * 4]);
  }
  msg_transfer(U.data(), static_cast<int32_t>(n), 2, 0, '+');
  msg_transfer(U.data(), static_cast<int32_t>(n), 2, 0, 'b');
  msg_transfer(dU.data(), static_cast<int32_t>(n * mm), 2, 0, '+');
  msg_transfer(dU.data(), static_cast<int32_t>(n * mm), 2, 0, 'b');
  tim_section("6D Integral", '-');
  std::vector<double> V(static_cast<size_t>(n + 1), 0.0), dV(static_cast<size_t>(n * mm + 1), 0.0);
  dft_c6_pair_sum(V.data(), U.data(), job.x.data(), job.y.data(), job.z.data(), f.c6_params[3], n);
  // With the nuclei fixed the kernel has no derivative of its own, so K dU is the whole of dV and
  // no explicit pair terms are needed.
  dft_c6_pair_sum_multi(dV.data(), dU.data(), job.x.data(), job.y.data(), job.z.data(), f.c6_params[3], n,
                        static_cast<int32_t>(mm));
  msg_transfer(V.data(), static_cast<int32_t>(n), 2, 0, '+');
  msg_transfer(V.data(), static_cast<int32_t>(n), 2, 0, 'b');
  msg_transfer(dV.data(), static_cast<int32_t>(n * mm), 2, 0, '+');
  msg_transfer(dV.data(), static_cast<int32_t>(n * mm), 2, 0, 'b');
  tim_section("6D Integral", '+');
  // q_t = S . d rho4_t + dV_t k, into m matrices.
  tim_section("C6 potential", '-');
  std::vector<double> q(static_cast<size_t>(4 * job.count * mm + 1), 0.0), P(static_cast<size_t>(mm * np + 1), 0.0);
  for (int64_t i = 0; i < job.count; ++i) {
    const int64_t p = job.first + i;
    double pi[4], S[10];
    // V_p scales the second derivatives as in the Fock derivatives; the first derivatives in pi
    // are not needed further, as there are no weight derivatives to combine them with.
    dft_c6_point_second_derivatives(pi, S, &job.rho[4 * i], V[p], params);
    for (int64_t t = 0; t < mm; ++t) {
      double* qt = &q[(i * mm + t) * 4];
      apply_point_kernel(qt, S, &drho[(i * mm + t) * 4]);
      for (int e = 0; e < 4; ++e) qt[e] += dV[p * mm + t] * k[4 * i + e];
    }
  }
  if (job.count > 0)
    grid_matrices_from_point_potentials(P.data(), q.data(), job.w.data() + job.first, job.xyz.data() + 3 * job.first,
                                        job.basis, job.grid->cutoff[0], 1, static_cast<int32_t>(job.count),
                                        static_cast<int32_t>(mm));
  msg_transfer(P.data(), static_cast<int32_t>(mm * np), 2, 0, '+');
  tim_section("C6 potential", '+');
  if (master() && mm > 0) {
    add_to_record(fax, P.data(), mm * np);
    if (!closed) add_to_record(fbx, P.data(), mm * np);
  }
}

void dft_check_c6_pair_kernel(const double* r1, const double* r2, double b, int32_t n_damp) {
  if (!master()) return;
  // Step for central differences; the factor 5000 below is 1 / (2h) and has to change with it.
  const double h = 1e-4;
  double g[3], H[6];
  dft_c6_pair_kernel_d2(g, H, r1, r2, b, n_damp);
  // Maps a pair of axes to its place in the packed order xx, xy, yy, xz, yz, zz; for instance (z,
  // x) and (x, z) both give 3.
  const int index[3][3] = {{0, 1, 3}, {1, 2, 4}, {3, 4, 5}};
  const char axis[3] = {'x', 'y', 'z'};
  double max1 = 0, max2 = 0;
  for (int a = 0; a < 3; ++a) {
    double p[3] = {r1[0], r1[1], r1[2]}, m[3] = {r1[0], r1[1], r1[2]};
    p[a] += h;
    m[a] -= h;
    double gp[3], gm[3];
    // Moves r1 only, since the analytic derivatives are with respect to r1. One pair of calls
    // checks the gradient from the values and a column of the second derivatives from the
    // gradients.
    const double kp = dft_c6_pair_kernel_d1(gp, p, r2, b, n_damp), km = dft_c6_pair_kernel_d1(gm, m, r2, b, n_damp);
    const double d1 = g[a] - (kp - km) / (2 * h);
    max1 = std::fmax(max1, std::fabs(d1));
    std::printf("f%c=%13.10lf (%13.10lf)\n", axis[a], g[a], d1);
    for (int c = 0; c < 3; ++c) {
      const double v = H[index[a][c]], d2 = v - (gp[c] - gm[c]) * 5000;
      max2 = std::fmax(max2, std::fabs(d2));
      std::printf("f%c%c=%13.10lf (%13.10lf)\n", axis[a], axis[c], v, d2);
    }
  }
  std::printf("max1=%5.0e max2=%5.0e\n", max1, max2);
  std::fflush(stdout);
}

void dft_check_c6_point_kernel(const double* density, const double* params) {
  if (!master()) return;
  // The large scale lifts small derivatives into the printed digits, and the step is proportional
  // to rho so that the shifted density stays positive.
  const double scale = 1000000, rho = density[0], h = 1e-4 * rho;
  double first[4], second[10];
  dft_c6_point_second_derivatives(first, second, density, scale, params);
  // Own order (rr, rx, ry, rz, xx, xy, yy, xz, yz, zz) to the packed lower
  // triangle over (rho, x, y, z).
  const int packed[10] = {0, 1, 4, 2, 5, 6, 3, 7, 8, 9};
  double A[10], diff[10], largest = 0;
  for (int k = 0; k < 10; ++k) A[k] = second[packed[k]];
  for (int v = 0; v < 4; ++v) {
    double up[4] = {density[0], density[1], density[2], density[3]}, dn[4] = {up[0], up[1], up[2], up[3]};
    up[v] += h;
    dn[v] -= h;
    double fp[4], fm[4];
    dft_c6_point_potential(fp, up, scale, params);
    dft_c6_point_potential(fm, dn, scale, params);
    for (int e = 0; e < 4; ++e) {
      if (e < v) continue;  // the lower triangle: row e, column v
      // A density of zero or less gives no usable step, and the quotient is then set to zero
      // instead of being divided.
      const double q = h > 0 ? (fp[e] - fm[e]) / (2 * h) : 0.0;
      const int k = e * (e + 1) / 2 + v;
      diff[k] = A[k] - q;
      largest = std::fmax(largest, std::fabs(diff[k]));
    }
  }
  const double norm = std::sqrt(density[1] * density[1] + density[2] * density[2] + density[3] * density[3]);
  std::printf("vv: d=%13.10lf,%13.10lf\n", rho, norm);
  vec_print_matrix(A, 4, 0, 0);
  std::printf("max=%5.0e\n", largest);
  vec_print_matrix(diff, 4, 0, 0);
  std::fflush(stdout);
}

namespace {

// Points (x, y, z per point) as separate arrays, every point of `atom`
// moved by h along axis c.
void moved_points(std::vector<double> xyz[3], const double* coordinates, const int32_t* atom_of_point, int64_t n,
                  int32_t atom, int32_t c, double h) {
  for (int a = 0; a < 3; ++a) xyz[a].assign(static_cast<size_t>(n), 0.0);
  for (int64_t i = 0; i < n; ++i)
    for (int a = 0; a < 3; ++a) xyz[a][i] = coordinates[3 * i + a] + (atom_of_point[i] == atom && a == c ? h : 0.0);
}

}  // namespace

void dft_check_c6_pair_gradient(const double* U, const double* coordinates, const int32_t* atom_of_point, double b,
                                int32_t n_damp, int64_t n, int32_t natom) {
  (void)n_damp;
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  std::vector<double> xyz[3], V(static_cast<size_t>(n + 1), 0.0), g(static_cast<size_t>(n3), 0.0);
  // Atom -1 matches no owner, so this only splits the coordinates without moving anything.
  moved_points(xyz, coordinates, atom_of_point, n, -1, 0, 0.0);
  dft_c6_pair_sum_gradient(V.data(), g.data(), U, xyz[0].data(), xyz[1].data(), xyz[2].data(), atom_of_point, b, n);
  // The energy at fixed U with one atom shifted. No sums over the nodes are taken, so the analytic
  // and the difference values both cover the pairs of this node and remain comparable.
  auto energy = [&](int32_t atom, int32_t c, double h) {
    std::vector<double> p[3], W(static_cast<size_t>(n + 1), 0.0);
    moved_points(p, coordinates, atom_of_point, n, atom, c, h);
    dft_c6_pair_sum(W.data(), U, p[0].data(), p[1].data(), p[2].data(), b, n);
    return 0.5 * vec_dot(U, W.data(), n);
  };
  if (!master()) return;
  std::printf("E=%13.10lf\n", 0.5 * vec_dot(U, V.data(), n));
  std::printf("Ex:\n");
  for (int c = 0; c < 3; ++c) {
    // Prints one axis per line, with the atoms across.
    for (int64_t a = c; a < n3; a += 3) std::printf("%15.10lf", g[a]);
    std::printf("\n");
  }
  for (int64_t X = 0; X < n3; ++X) {
    const double q = (energy(static_cast<int32_t>(X / 3), static_cast<int32_t>(X % 3), 1e-4) -
                      energy(static_cast<int32_t>(X / 3), static_cast<int32_t>(X % 3), -1e-4)) /
                     2e-4;
    std::printf("Ex(%2d) = %15.12lf (%15.12lf)\n", static_cast<int>(X + 1), g[X], g[X] - q);
  }
  std::fflush(stdout);
}

void dft_check_c6_pair_hessian(const double* U, const double* coordinates, const int32_t* atom_of_point, double b,
                               int32_t n_damp, int64_t n, int32_t natom) {
  (void)n_damp;
  const int64_t n3 = 3 * static_cast<int64_t>(natom);
  std::vector<double> xyz[3], V(static_cast<size_t>(n + 1), 0.0), dV(static_cast<size_t>(n * n3 + 1), 0.0),
      H(static_cast<size_t>(n3 * (n3 + 1) / 2 + 1), 0.0);
  moved_points(xyz, coordinates, atom_of_point, n, -1, 0, 0.0);
  // U is held fixed, so this checks the explicit derivatives alone, without the response of U that
  // the drivers add.
  dft_c6_pair_sum_hessian(V.data(), dV.data(), H.data(), U, xyz[0].data(), xyz[1].data(), xyz[2].data(), atom_of_point,
                          b, n, natom);
  if (!master()) return;
  std::printf("ux:\n");
  for (int64_t X = 0; X < n3; ++X) {
    for (int64_t i = 0; i < n; ++i) std::printf("%13.8lf", dV[i * n3 + X]);
    std::printf("\n");
  }
  std::printf("Exx:\n");
  vec_print_matrix(H.data(), static_cast<int32_t>(n3), 0, 0);
  auto moved = [&](int64_t X, double h, std::vector<double>& W, std::vector<double>& g) {
    std::vector<double> p[3];
    moved_points(p, coordinates, atom_of_point, n, static_cast<int32_t>(X / 3), static_cast<int32_t>(X % 3), h);
    W.assign(static_cast<size_t>(n + 1), 0.0);
    g.assign(static_cast<size_t>(n3), 0.0);
    // V and gradient at shifted points give both checks at once: the differences of W test a
    // column of dV, those of g a row of the Hessian.
    dft_c6_pair_sum_gradient(W.data(), g.data(), U, p[0].data(), p[1].data(), p[2].data(), atom_of_point, b, n);
  };
  for (int64_t X = 0; X < n3; ++X) {
    std::vector<double> Wp, Wm, gp, gm;
    moved(X, 1e-4, Wp, gp);
    moved(X, -1e-4, Wm, gm);
    double largest = 0;
    for (int64_t i = 0; i < n; ++i)
      largest = std::fmax(largest, std::fabs(dV[i * n3 + X] - (Wp[i] - Wm[i]) * 5000));
    std::printf("ux(%2d): max=%5.0e\n", static_cast<int>(X + 1), largest);
    std::printf("ex(%2d):", static_cast<int>(X + 1));
    for (int64_t Y = 0; Y < n3; ++Y) std::printf("%13.8lf", (gp[Y] - gm[Y]) * 5000);
    std::printf("\nd     :");
    for (int64_t Y = 0; Y < n3; ++Y) {
      // Reads the symmetric element from the packed lower triangle; X = 1 and Y = 3 gives entry 3
      // * 4 / 2 + 1 = 7.
      const double a = X >= Y ? H[X * (X + 1) / 2 + Y] : H[Y * (Y + 1) / 2 + X];
      std::printf("%13.8lf", a - (gp[Y] - gm[Y]) * 5000);
    }
    std::printf("\n");
  }
  std::fflush(stdout);
}

void dft_compute_c6_coefficients(const char* da, const char* db, const char* molecule, const char* basis,
                                 const char* grid, const char* weights, double* results, const double* params,
                                 int32_t stride, int32_t count, int32_t closed) {
  C6Job job(molecule, basis, grid);
  job.load(da, db, closed, weights);
  if (count < 1) return;
  // A set needs only its first three values, so the last one may end before a full stride: stride
  // 4 and count 5 use 4 * 4 + 3 = 19 doubles.
  std::vector<double> sets(static_cast<size_t>(stride) * count + 3, 0.0), sums(static_cast<size_t>(count), 0.0);
  // Only the master's params are read; the others receive the sets by the broadcast that follows.
  if (master()) std::copy(params, params + static_cast<int64_t>(stride) * (count - 1) + 3, sets.begin());
  msg_transfer(sets.data(), stride * (count - 1) + 3, 2, 0, 'b');
  for (int64_t i = 0; i < job.count; ++i)
    for (int32_t t = 0; t < count; ++t)
      sums[t] += job.w[job.first + i] * dft_c6_point_value(&job.rho[4 * i], sets.data() + t * stride);
  msg_transfer(sums.data(), count, 2, 0, '+');
  // The sums are squared after they are complete over the nodes, since the square of a total is
  // not the sum of partial squares. The results are set on the master only.
  if (master())
    for (int32_t t = 0; t < count; ++t) results[t] = -sums[t] * sums[t];
}

void dft_print_c6_coefficients(const char* da, const char* db, const char* molecule, const char* basis,
                               const char* grid, const char* weights, int32_t closed) {
  int32_t n = 13;
  // Start and end of the scan for the second parameter, then for the third; the input group may
  // replace them.
  double p[4] = {0.75, 1.5, 4, 4};
  if (master() && inp_read_group(stdin, "c6p", {{"n", 1, 1, &n}, {"p", 2, 4, p}}) != 0) run_fatal_stop();
  // Only n has to be shared, as it sizes the arrays and the sets on each node. The ranges in p can
  // stay on the master, whose parameter sets are the ones broadcast later.
  msg_transfer(&n, 1, 1, 0, 'b');
  const int32_t count = n > 0 ? n : 0;
  std::vector<double> params(static_cast<size_t>(3 * count + 3)), results(static_cast<size_t>(count + 1));
  for (int32_t t = 0; t < count; ++t) {
    // The first point is handled apart so that a single-point scan does not divide 0 by 0. With
    // the default 13 points, t = 6 gives s = 0.5 and a second parameter of 0.75 + 0.5 * 0.75 =
    // 1.125.
    const double s = t == 0 ? 0.0 : static_cast<double>(t) / (count - 1);
    params[3 * t] = 1;
    params[3 * t + 1] = p[0] + s * (p[1] - p[0]);
    params[3 * t + 2] = p[2] + s * (p[3] - p[2]);
  }
  dft_compute_c6_coefficients(da, db, molecule, basis, grid, weights, results.data(), params.data(), 3, count,
                              closed);
  if (!master()) return;
  for (int32_t t = 0; t < count; ++t) std::printf("c6>%15.8e %15.8e\n", params[3 * t + 1], results[t]);
  std::fflush(stdout);
}

}  // namespace kelvane
