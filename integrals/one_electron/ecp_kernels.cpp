/*
 * Evaluates effective-core-potential terms for Gaussian basis functions along two separate paths.
 * Local terms build a ladder of radial derivatives for each primitive pair, expand it into a
 * Hermite table, and either add that to the pair's storage or contract it with sets already there.
 * Semi-local terms go from sphere averages to primitive projections, then to contracted functions
 * at one radius, then to a whole radial grid. Scratch memory is taken and released within one
 * function, but static tables and a shared work object tie the code to a single thread.
 */
#include "integrals/one_electron/ecp_kernels.h"

#include <cmath>
#include <cstdio>

#include "integrals/angular/cart_sph.h"
#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/primitives/hermite_derivatives.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "molecule/ecp.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Highest derivative order the fixed arrays can hold; callers must keep L and n within it, as the
// loops do not test it.
constexpr int kMaxOrder = 40;

// The atom index is zero-based and printed plus one; a negative index means the caller does not
// know the atom. Only the master prints, but every caller goes on to the fatal stop.
[[noreturn]] void bad_power(int32_t atom, int32_t power) {
  if (run_state.master) {
    if (atom >= 0)
      std::printf("\n The effective core potential of atom %d has a local term with power %d;"
                  " only powers 1 and 2 are allowed\n",
                  atom + 1, power);
    else
      std::printf("\n An effective core potential has a local term with power %d; only powers 1 and 2 are allowed\n",
                  power);
  }
  run_fatal_stop();
}

}  // namespace

// ---- local terms on pair lists --------------------------------------------

void oei_potential_gaussian_values(double* out, double x, double p, double zeta, int L) {
  const double q = p + zeta, d = p * zeta / q;
  const double f = kPi / q;
  // Beyond d x = 40 the exponential is under 5e-18 and is set to zero, which zeroes the whole
  // ladder, since each later entry is a multiple of this one.
  out[0] = d * x < 40 ? f * std::sqrt(f) * std::exp(-d * x) : 0.0;
  // Applying 2 d/dx to exp(-d x) multiplies it by -2d. With p = zeta = 1, d is 0.5 and the factor
  // is -1, so the entries alternate in sign.
  for (int k = 1; k <= L; ++k) out[k] = out[k - 1] * (-2 * d);
}

void oei_potential_boys_values(double* out, double x, double p, double zeta, int L) {
  static double e[kMaxOrder + 1], b[kMaxOrder + 1], binom[kMaxOrder + 2];
  const double q = p + zeta, d = p * zeta / q, s = p * p / q;
  e[0] = d * x < 40 ? kTwoPi / q * std::exp(-d * x) : 0.0;
  // e holds the derivative ladder of the exponential and b that of the Boys factor; the loop below
  // joins them by Leibniz's rule for the n-th derivative of a product.
  for (int k = 1; k <= L; ++k) e[k] = e[k - 1] * (-2 * d);
  prim_boys_function(b, x, s, std::sqrt(q) / p, L);
  binom[0] = 1;
  for (int n = 0; n <= L; ++n) {
    if (n > 0) {
      binom[n] = 1;
      // Updates Pascal's row in place, and must run downwards so that binom[k - 1] is still the
      // old value: 1 2 1 becomes 1 3 3 1.
      for (int k = n - 1; k >= 1; --k) binom[k] += binom[k - 1];
    }
    double v = 0;
    for (int k = 0; k <= n; ++k) v += binom[k] * e[k] * b[n - k];
    out[n] = v;
  }
}

void oei_ecp_check_local_powers(const AtomPotential* entries, int32_t natom) {
  for (int32_t a = 0; a < natom; ++a) {
    const AtomPotential& e = entries[a];
    // Same skip rule as in oei_gaussian_potential_kernel, so a power that would never be evaluated
    // cannot stop the run.
    if (e.kind > 0 && e.ncore == 0) continue;
    for (int32_t k = 0; k < e.nlocal; ++k)
      if (e.local_power[k] != 1 && e.local_power[k] != 2) bad_power(a, e.local_power[k]);
  }
}

void oei_gaussian_potential_kernel(PrimitivePair* pairs, double* values, const double* C,
                                   const AtomPotential& entry, int32_t count, int32_t m, int32_t s,
                                   int32_t clear) {
  // Comes before the early return, so that an empty pair list or a skipped entry still yields
  // zeros in contraction mode.
  if (m > 0) vec_fill(values, 0.0, m);
  if (count == 0 || (entry.kind > 0 && entry.ncore == 0)) return;
  const int32_t* index = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &index);
  // One allocation serves both tables: 41 = kMaxOrder + 1 radial values, then the Hermite table R.
  double* radial = mem_take<double>(41 + kHermiteCoulombTableSize);
  double* R = radial + 41;
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& r = pairs[k];
    const double p = r.exponent_sum;
    const double E = r.prefactor * p * std::sqrt(p) * kEriInvTwoPi52;
    const double PC[3] = {r.centre[0] - C[0], r.centre[1] - C[1], r.centre[2] - C[2]};
    const double x = PC[0] * PC[0] + PC[1] * PC[1] + PC[2] * PC[2];
    const int L = r.max_order;
    const int w = prim_hermite_length(L);
    // Sets lie back to back in second_area, w doubles each. The length w follows the pair's own
    // max_order, so the offset of set s differs between pairs.
    double* H = r.second_area + static_cast<int64_t>(s) * w;
    // Runs in both modes; contraction callers need clear = 0, or set s is wiped before it is read.
    if (clear) vec_fill(H, 0.0, w);
    for (int32_t t = 0; t < entry.nlocal; ++t) {
      double f = entry.local_coef[t] * E;
      if (entry.local_power[t] == 2)
        oei_potential_gaussian_values(radial, x, p, entry.local_exponent[t], L);
      else if (entry.local_power[t] == 1)
        oei_potential_boys_values(radial, x, p, entry.local_exponent[t], L);
      else
        bad_power(-1, entry.local_power[t]);
      prim_hermite_coulomb_table(R, radial, PC, L);
      if (m == 0) {
        prim_gather_combine(H, R, &f, index, w, 1);
      } else {
        // The factor f is applied once to each finished contraction here, whereas matrix mode
        // passes it into the combine step.
        for (int32_t i = 0; i < m; ++i) {
          double v = 0;
          prim_gather_combine(&v, R, H + static_cast<int64_t>(i) * w, index, 1, w);
          values[i] += f * v;
        }
      }
    }
  }
  mem_release(radial);
}

// ---- semi-local channels ------------------------------------------------------

void oei_ecp_radial_point(double* r, double* w, int32_t i, int32_t n) {
  // Since x runs from 1/(n+1) to n/(n+1), both ends are excluded and the logarithm stays finite.
  // For n = 1, x = 0.5 gives r = 0.200 and w = 0.643. The weight has no r^2 factor;
  // oei_ecp_channel_value supplies that.
  const double x = (i + 1.0) / (n + 1.0);
  const double x3 = x * x * x;
  *r = -1.5 * std::log(1 - x3);
  *w = 4.5 * x * x / ((1 - x3) * (n + 1));
}

void oei_ecp_channel_value(double* out, const double* coefficients, const double* exponents,
                           const int32_t* powers, double r, int32_t count) {
  double v = 0;
  for (int32_t k = 0; k < count; ++k) {
    const double a = exponents[k] * r * r;
    if (a > 40) continue;
    v += coefficients[k] * std::pow(r, static_cast<double>(powers[k])) * std::exp(-a);
  }
  *out = v;
}

void oei_ecp_sphere_values(double* out, double a, double b, int32_t n) {
  static double T[kMaxOrder + 1][kMaxOrder + 1];
  static bool built = false;
  if (!built) {
    for (auto& row : T)
      for (double& t : row) t = 0;
    T[0][0] = 1;
    T[1][1] = 1;
    // Since -2 d/d(s^2) equals -(1/s) d/ds, its u-th power is a sum over k of T[u][k] s^-(2u-k)
    // times the k-th power of -d/ds. The recurrence gives T[2][1] = T[2][2] = 1, so out[2] =
    // D[1]/s^3 + D[2]/s^2.
    for (int m = 1; m < kMaxOrder; ++m) {
      for (int k = 1; k <= m; ++k) T[m + 1][k] = (2 * m - k) * T[m][k] + T[m][k - 1];
      T[m + 1][m + 1] = 1;
    }
    built = true;
  }
  double D[kMaxOrder + 1], P[2 * kMaxOrder + 1];
  // Needs a > 0 because inverse powers of s follow; the primitive projection handles nearly
  // coincident centres without calling this function.
  const double s = std::sqrt(a), y = b;
  auto hermite_times = [](double* h, double t, int count) {  // H_0..H_count(t)
    h[0] = 1;
    if (count >= 1) h[1] = 2 * t;
    for (int k = 1; k < count; ++k) h[k + 1] = 2 * (t * h[k] - k * h[k - 1]);
  };
  double Hm[kMaxOrder + 1], Hp[kMaxOrder + 1];
  // For small y the two exponentials nearly cancel while beta grows without bound, so the other
  // branch uses the limit F = exp(-s^2), where sinh(2sy)/(2sy) tends to 1.
  if (y / s > 1e-4) {
    const double up = s + y, um = s - y;
    const double ep = up * up < 40 ? std::exp(-up * up) : 0.0;
    const double em = um * um < 40 ? std::exp(-um * um) : 0.0;
    const double beta = 0.25 / (s * y);
    hermite_times(Hm, um, n);
    hermite_times(Hp, up, n);
    D[0] = (em - ep) * beta;
    // D[k] is (-d/ds)^k F. Differentiating s F instead of F leaves plain Gaussians, whose
    // derivatives are Hermite polynomials times the Gaussian; solving for D[k] brings in the k/s
    // term.
    for (int k = 1; k <= n; ++k) D[k] = (k / s) * D[k - 1] + beta * (Hm[k] * em - Hp[k] * ep);
  } else {
    const double g = a < 40 ? std::exp(-a) : 0.0;
    hermite_times(Hm, s, n);
    for (int k = 0; k <= n; ++k) D[k] = g * Hm[k];
  }
  const double inv = 1 / s;
  P[0] = 1;
  for (int j = 1; j <= 2 * n; ++j) P[j] = P[j - 1] * inv;
  for (int u = 0; u <= n; ++u) {
    double v = 0;
    for (int k = 0; k <= u; ++k) v += T[u][k] * P[2 * u - k] * D[k];
    out[u] = v;
  }
}

namespace {

// Process-wide work of the primitive projections (single-threaded code).
struct ProjectionWork {
  double q[kMaxOrder + 1];
  double R[kHermiteCoulombTableSize];
  double E[3][kHermiteCoeffTableSize];
  double dE[3][kHermiteCoeffTableSize];
  double d2E[3][kHermiteCoeffTableSize];
  // 55 = ncart(9) and 19 = 2 * 9 + 1, so l and lambda_max may each be at most 9.
  double cart[55 * 55];
  double sph[19 * 19];
};
// The object is created on first use and kept for the life of the process. Each primitive
// overwrites it, so results must be copied out before the next call.
ProjectionWork& projection_work() {
  static ProjectionWork* w = new ProjectionWork;
  return *w;
}

inline int ncart(int l) { return (l + 1) * (l + 2) / 2; }

// Copies a (2l+1) x (2 lambda + 1) spherical block (projector index fastest)
// into columns lambda^2 .. of a component block with row length D.
inline void place_block(double* out, const double* sph, int l, int lambda, int D) {
  // Lower degrees fill lambda^2 columns: degree 0 takes column 0, degree 1 columns 1 to 3, degree
  // 2 columns 4 to 8.
  const int nl = 2 * lambda + 1;
  for (int mu = 0; mu < 2 * l + 1; ++mu)
    for (int j = 0; j < nl; ++j) out[mu * D + lambda * lambda + j] = sph[mu * nl + j];
}

}  // namespace

void oei_ecp_primitive_projection(double* out, const double* v, double r, double alpha, int32_t lambda_max,
                                  int32_t l, int32_t d) {
  const int ncomp = (d + 1) * (d + 2) * (d + 3) / 6;
  const int D = (lambda_max + 1) * (lambda_max + 1);
  const int64_t block = static_cast<int64_t>(2 * l + 1) * D;
  // Zeroing first lets the negligible cases below simply return.
  vec_fill(out, 0.0, ncomp * block);
  const int32_t* const* lists = nullptr;
  eri_cartesian_tables(&lists, nullptr, nullptr);
  ProjectionWork& w = projection_work();
  const double R2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
  const int nl = ncart(l);
  if (R2 < 1e-6) {
    // one centre: sphere averages of monomials of the unit vector
    if (alpha * r * r >= 40) return;
    const double f = 0.5 * std::pow(r, l) * std::exp(-alpha * r * r);
    const int top = 2 * (lambda_max + l + d) + 2;
    double g[2 * 30 + 3], h[2 * 30 + 3];
    g[0] = 1;
    h[0] = f;
    // g[k] is the mean of t^k under the weight exp(-t^2). Products of g over the axes, divided by
    // 2 g[l + lambda + 2], give sphere averages: for x^2, 0.5 / (2 * 0.75) = 1/3. Odd totals
    // vanish by parity, so h is set to 0 there, which also avoids dividing by zero.
    for (int k = 1; k <= top; ++k) {
      g[k] = (k % 2 == 0) ? 0.5 * (k - 1) * g[k - 2] : 0.0;
      h[k] = (k % 2 == 0) ? f / g[k] : 0.0;
    }
    for (int lambda = 0; lambda <= lambda_max; ++lambda) {
      const int nb = ncart(lambda);
      const int32_t* ta = lists[l];
      const int32_t* tb = lists[lambda];
      const double hl = h[l + lambda + 2];
      for (int a = 0; a < nl; ++a)
        for (int b = 0; b < nb; ++b)
          w.cart[a * nb + b] = g[ta[3 * a] + tb[3 * b]] * g[ta[3 * a + 1] + tb[3 * b + 1]] *
                               g[ta[3 * a + 2] + tb[3 * b + 2]] * hl;
      ang_cart_sph_pair(w.cart, w.sph, lambda, l, kSphForward);
      place_block(out, w.sph, l, lambda, D);
    }
    return;
  }
  const int e = lambda_max + l + d;
  oei_ecp_sphere_values(w.q, alpha * R2, std::sqrt(alpha) * r, e);
  // The negated test also returns on NaN, leaving the zero fill in place.
  if (!(w.q[0] > 1e-15)) return;
  double scale = 1;
  for (int u = 1; u <= e; ++u) {
    // The sphere values are derivatives in alpha R2; the factor (-alpha)^u turns them into (2
    // d/dR2)^u, the same convention as the local-term ladders.
    scale *= -alpha;
    w.q[u] *= scale;
  }
  prim_hermite_coulomb_table(w.R, w.q, v, e);
  for (int axis = 0; axis < 3; ++axis) {
    // Tables reach power l + d because each derivative of a Gaussian raises its power by one; they
    // must be filled before the derivative tables built from them.
    prim_hermite_coeffs(w.E[axis], lambda_max, l + d, -v[axis], 0.0, alpha);
    if (d >= 1) prim_gauss_deriv_b1(w.dE[axis], w.E[axis], lambda_max, l, alpha);
    if (d >= 2) prim_gauss_deriv_b2(w.d2E[axis], w.E[axis], lambda_max, l, alpha);
  }
  // factor tables per component: (x, y, z) table choice 0 = E, 1 = dE, 2 = d2E
  static const int kChoice[10][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0},
                                     {1, 1, 0}, {0, 2, 0}, {1, 0, 1}, {0, 1, 1}, {0, 0, 2}};
  const int32_t* ta = lists[l];
  double M = 1;
  for (int lambda = 0; lambda <= lambda_max; ++lambda) {
    const int nb = ncart(lambda);
    const int32_t* tb = lists[lambda];
    // M is r^lambda. Dividing by it turns monomials of a point at radius r into monomials of the
    // unit vector, so r must be nonzero once lambda exceeds 0.
    const double invM = 1 / M;
    for (int c = 0; c < ncomp; ++c) {
      const double* tab[3][3] = {{w.E[0], w.dE[0], w.d2E[0]}, {w.E[1], w.dE[1], w.d2E[1]},
                                 {w.E[2], w.dE[2], w.d2E[2]}};
      // Component 5 is xy, with choice {1, 1, 0}: dE for x and y, plain E for z.
      const double* X = tab[0][kChoice[c][0]];
      const double* Y = tab[1][kChoice[c][1]];
      const double* Z = tab[2][kChoice[c][2]];
      for (int a = 0; a < nl; ++a) {
        const int ax = ta[3 * a], ay = ta[3 * a + 1], az = ta[3 * a + 2];
        for (int b = 0; b < nb; ++b) {
          const int bx = tb[3 * b], by = tb[3 * b + 1], bz = tb[3 * b + 2];
          const double* ex = X + kHermiteCoeffStrideI * bx + kHermiteCoeffStrideJ * ax;
          const double* ey = Y + kHermiteCoeffStrideI * by + kHermiteCoeffStrideJ * ay;
          const double* ez = Z + kHermiteCoeffStrideI * bz + kHermiteCoeffStrideJ * az;
          // Each derivative on an axis lengthens that axis's Hermite expansion by one term.
          const int tx = bx + ax + kChoice[c][0], ty = by + ay + kChoice[c][1], tz = bz + az + kChoice[c][2];
          double sum = 0;
          for (int wz = 0; wz <= tz; ++wz) {
            if (ez[wz] == 0) continue;
            double sy = 0;
            for (int u = 0; u <= ty; ++u) {
              const double* Rr = w.R + kHermiteCoulombStrideU * u + kHermiteCoulombStrideV * wz;
              double sx = 0;
              for (int t = 0; t <= tx; ++t) sx += ex[t] * Rr[t];
              sy += ey[u] * sx;
            }
            sum += ez[wz] * sy;
          }
          w.cart[a * nb + b] = sum * invM;
        }
      }
      ang_cart_sph_pair(w.cart, w.sph, lambda, l, kSphForward);
      place_block(out + c * block, w.sph, l, lambda, D);
    }
    M *= r;
  }
}

void oei_ecp_point_projections(double* out, const AtomBasis* basis, const double* C, const double* B, double r,
                               int32_t lambda_max, int32_t d) {
  const int ncomp = (d + 1) * (d + 2) * (d + 3) / 6;
  const int D = (lambda_max + 1) * (lambda_max + 1);
  const int64_t nf = basis->nfunc;
  vec_fill(out, 0.0, ncomp * nf * D);
  const double v[3] = {B[0] - C[0], B[1] - C[1], B[2] - C[2]};
  // 19 rows hold the 2l + 1 functions of the largest supported shell, l = 9.
  double* prim = mem_take<double>(19 * D * ncomp);
  const int S = basis->nshell;
  for (int32_t i = 0; i < basis->nprim; ++i) {
    const double* coef = basis->coef1 + static_cast<int64_t>(i) * S;
    for (int32_t l = 0; l <= basis->prim_lmax[i]; ++l) {
      const int32_t s0 = basis->first_shell_of_l[l], s1 = basis->first_shell_of_l[l + 1];
      // The projection is the costly step and depends only on the primitive and l, so it is
      // computed once, shared by all shells of that l, and skipped when none has a nonzero
      // coefficient.
      bool used = false;
      for (int32_t s = s0; s < s1; ++s) used = used || !(coef[s] == 0);
      if (!used) continue;
      oei_ecp_primitive_projection(prim, v, r, basis->exponents[i], lambda_max, l, d);
      const int64_t pb = static_cast<int64_t>(2 * l + 1) * D;
      for (int32_t s = s0; s < s1; ++s) {
        if (coef[s] == 0) continue;
        for (int c = 0; c < ncomp; ++c)
          vec_axpy(out + c * nf * D + static_cast<int64_t>(basis->shell_offset[s]) * D, prim + c * pb, coef[s], pb);
      }
    }
  }
  mem_release(prim);
}

void oei_ecp_atom_projections(double* out, const AtomBasis* basis, const double* C, const double* B,
                              const double* radii, int32_t lambda_max, int32_t nq, int32_t d) {
  const int ncomp = (d + 1) * (d + 2) * (d + 3) / 6;
  const int D = (lambda_max + 1) * (lambda_max + 1);
  const int32_t nf = basis->nfunc;
  double* point = mem_take<double>(static_cast<int64_t>(ncomp) * nf * D);
  const int64_t row = static_cast<int64_t>(nq) * D;
  for (int32_t q = 0; q < nq; ++q) {
    oei_ecp_point_projections(point, basis, C, B, radii[q], lambda_max, d);
    // Reorders point blocks so that each function's values at all radii are contiguous. With 48
    // radii and lambda_max = 2, D is 9 and a row 432, so function 1 at point 2 starts at 432 + 18
    // = 450.
    for (int c = 0; c < ncomp; ++c)
      for (int32_t mu = 0; mu < nf; ++mu)
        vec_copy(out + c * nf * row + mu * row + static_cast<int64_t>(q) * D,
                 point + (static_cast<int64_t>(c) * nf + mu) * D, D);
  }
  mem_release(point);
}

void oei_ecp_column_max_abs(const double* m, double* out, int32_t columns, int32_t rows) {
  // The first row seeds the maxima, so at least one row must exist.
  for (int32_t j = 0; j < columns; ++j) out[j] = std::fabs(m[j]);
  for (int32_t r = 1; r < rows; ++r)
    for (int32_t j = 0; j < columns; ++j) out[j] = std::fmax(out[j], std::fabs(m[static_cast<int64_t>(r) * columns + j]));
}

}  // namespace kelvane
