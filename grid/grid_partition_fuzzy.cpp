// Fuzzy-cell partition weights and their derivatives.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "grid/grid_partition.h"
#include "linalg/print.h"
#include "linalg/special.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Every pair of atoms gives a step s that falls from 1 at A to 0 at B; the product of an atom's
// steps is its cell function P_A, and the weight is P_own divided by the sum Z of all products.
// The grid_cell_function routines supply s and its derivatives for one pair, built on smoothed,
// and the grid_fuzzy_cell routines multiply, normalise and differentiate over all atoms. Gradients
// and Hessians divide a product by one of its factors, which is where this floor is applied. The
// grid_check routines move one coordinate at a time and print analytic minus numerical
// derivatives.
constexpr double kFloor = 1e-15;

inline double distance(const double* a, const double* b) {
  const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
  return std::sqrt(x * x + y * y + z * z);
}

// f_k(mu) with its first and second derivatives (as far as `order`).
inline void smoothed(double* f, double mu, int32_t k, int32_t order) {
  // A negative k selects the switching function in place of the polynomial steps. In both branches
  // f must have room for order + 1 values.
  if (k < 0) {
    double out[4];
    vec_switching_function(out, mu, order);
    for (int32_t i = 0; i <= order; ++i) f[i] = out[i];
    return;
  }
  // Starts from the identity, so k = 0 gives f = mu. Each pass applies p(v) = 1.5 v - 0.5 v^3,
  // which maps -1, 0 and 1 to themselves and has zero slope at both ends.
  double v = mu, d1 = 1.0, d2 = 0.0;
  for (int32_t i = 0; i < k; ++i) {
    const double factor = 1.5 - 1.5 * v * v;
    // The update order matters: d2 needs the old d1 and v, and d1 needs the factor from the old v.
    // For mu = 0.5 and k = 1 the factor is 1.125, giving d2 = -1.5, d1 = 1.125 and v = 0.6875.
    d2 = d2 * factor - 3.0 * v * d1 * d1;
    d1 = d1 * factor;
    v = v * (1.5 - 0.5 * v * v);
  }
  f[0] = v;
  if (order >= 1) f[1] = d1;
  if (order >= 2) f[2] = d2;
}

// Packed index of the 3 x 3 lower triangle.
inline int packed3(int r, int c) { return r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r; }

}  // namespace

void grid_cell_function(double* s, const double* P, const double* A, const double* B, int32_t k) {
  // By the triangle inequality mu lies in [-1, 1], up to rounding. A and B must be distinct, since
  // their distance divides. With P at 1 from A and 3 from B, 4 apart, mu = -0.5, and k = 1 gives f
  // = -0.6875 and s = 0.84375.
  const double mu = (distance(P, A) - distance(P, B)) / distance(A, B);
  double f[1];
  smoothed(f, mu, k, 0);
  *s = 0.5 - 0.5 * f[0];
}

void grid_cell_function_d1(double* s, double* dsA, double* dsB, const double* P, const double* A,
                           const double* B, int32_t k) {
  // All three distances divide below, so P must lie off both nuclei and A and B must differ.
  const double rA = distance(P, A), rB = distance(P, B), R = distance(A, B);
  const double mu = (rA - rB) / R;
  double f[2];
  smoothed(f, mu, k, 1);
  *s = 0.5 - 0.5 * f[0];
  const double ds = -0.5 * f[1];
  for (int c = 0; c < 3; ++c) {
    // This e carries 1 / R^2, so that mu * e is the change of mu through R; in
    // grid_cell_function_d2 the same name is the plain unit vector.
    const double e = (A[c] - B[c]) / (R * R);
    dsA[c] = ds * ((A[c] - P[c]) / (rA * R) - mu * e);
    dsB[c] = ds * (-(B[c] - P[c]) / (rB * R) + mu * e);
  }
}

void grid_cell_function_d2(double* s, double* dsA, double* dsB, double* AA, double* AB, double* BB,
                           const double* P, const double* A, const double* B, int32_t k) {
  const double rA = distance(P, A), rB = distance(P, B), R = distance(A, B);
  const double u = rA - rB, mu = u / R;
  double f[3];
  smoothed(f, mu, k, 2);
  *s = 0.5 - 0.5 * f[0];
  // Derivatives of s with respect to mu. The second derivatives below combine them as ds * d2mu +
  // dds * dmu dmu.
  const double ds = -0.5 * f[1], dds = -0.5 * f[2];
  double eA[3], eB[3], e[3], muA[3], muB[3];
  for (int c = 0; c < 3; ++c) {
    eA[c] = (A[c] - P[c]) / rA;
    eB[c] = (B[c] - P[c]) / rB;
    e[c] = (A[c] - B[c]) / R;
    // du/dA = eA, du/dB = -eB, dR/dA = e, dR/dB = -e.
    muA[c] = eA[c] / R - u / (R * R) * e[c];
    muB[c] = -eB[c] / R + u / (R * R) * e[c];
  }
  for (int c = 0; c < 3; ++c) {
    dsA[c] = ds * muA[c];
    dsB[c] = ds * muB[c];
  }
  // Second derivatives of mu = u / R:
  // d2mu/dXdY = u_XY/R - (u_X R_Y + R_X u_Y)/R^2 + 2u R_X R_Y/R^3 - u R_XY/R^2.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double delta = i == j ? 1.0 : 0.0;
      const double Rxy = (delta - e[i] * e[j]) / R;  // d2R/dA2 = d2R/dB2 = -d2R/dAdB
      // Second derivatives of a distance: the projector across the line of sight, divided by the
      // distance. uBB is negative because rB enters u with a minus sign.
      const double uAA = (delta - eA[i] * eA[j]) / rA, uBB = -(delta - eB[i] * eB[j]) / rB;
      const double R2 = R * R, R3 = R2 * R;
      const double mAA = uAA / R - (eA[i] * e[j] + e[i] * eA[j]) / R2 + 2 * u * e[i] * e[j] / R3 - u * Rxy / R2;
      const double mBB = uBB / R - (-eB[i] * -e[j] + -e[i] * -eB[j]) / R2 + 2 * u * e[i] * e[j] / R3 - u * Rxy / R2;
      // Mixed (B_i, A_j): u_BA = 0, R_B = -e, u_B = -eB, R_A = e, u_A = eA.
      const double mBA = -((-eB[i]) * e[j] + (-e[i]) * eA[j]) / R2 + 2 * u * (-e[i]) * e[j] / R3 + u * Rxy / R2;
      // The AA and BB blocks are symmetric and stored packed. The mixed block is not symmetric in
      // general, so all nine elements are kept.
      if (j <= i) {
        AA[packed3(i, j)] = ds * mAA + dds * muA[i] * muA[j];
        BB[packed3(i, j)] = ds * mBB + dds * muB[i] * muB[j];
      }
      AB[3 * i + j] = ds * mBA + dds * muB[i] * muA[j];
    }
}

void grid_fuzzy_cell_weights(double* w, const double* P, const double* atoms, int32_t k, int32_t n) {
  if (n <= 0) return;
  for (int32_t a = 0; a < n; ++a) w[a] = 1.0;
  // Each pair is evaluated once, since exchanging the atoms flips the sign of mu and turns s into
  // 1 - s. This relies on f being odd in mu, as the polynomial steps are. A single atom has no
  // pairs and gets weight 1.
  for (int32_t b = 0; b < n; ++b)
    for (int32_t a = 0; a < b; ++a) {
      double s;
      grid_cell_function(&s, P, atoms + 3 * a, atoms + 3 * b, k);
      w[a] *= s;
      w[b] *= 1.0 - s;
    }
  double Z = 0.0;
  for (int32_t a = 0; a < n; ++a) Z += w[a];
  for (int32_t a = 0; a < n; ++a) w[a] /= Z;
}

void grid_fuzzy_cell_weight(double* w, const double* P, const double* atoms, int32_t k, int32_t own,
                            int32_t n) {
  double Z = 0.0, mine = 0.0;
  for (int32_t a = 0; a < n; ++a) {
    double p = 1.0;
    for (int32_t b = 0; b < n; ++b) {
      if (b == a) continue;
      double s;
      // Here both orders of each pair are evaluated, so that only one running product is needed
      // and no array.
      grid_cell_function(&s, P, atoms + 3 * a, atoms + 3 * b, k);
      p *= s;
    }
    Z += p;
    if (a == own) mine = p;
  }
  *w = mine / Z;
}

void grid_fuzzy_cell_weight_gradient(double* w, double* point_gradient, double* gradient,
                                     const double* P, const double* atoms, int32_t k, int32_t own,
                                     int32_t n) {
  // Products P_A (no floors) and Q_A (factors floored at 1e-15).
  double* Q = mem_take<double>(n + 1);
  double Z = 0.0, mine = 0.0;
  for (int32_t a = 0; a < n; ++a) {
    double p = 1.0, q = 1.0;
    for (int32_t b = 0; b < n; ++b) {
      if (b == a) continue;
      double s;
      grid_cell_function(&s, P, atoms + 3 * a, atoms + 3 * b, k);
      p *= s;
      // With this floor Q_A can later be divided by any one factor to give the product of the
      // others, even where that factor is 0. For factors 0.5 and 0, P_A = 0 but Q_A = 5e-16, and
      // Q_A / 1e-15 = 0.5.
      q *= std::max(s, kFloor);
    }
    Q[a] = q;
    Z += p;
    if (a == own) mine = p;
  }
  *w = mine / Z;
  // Cleared first because every pair adds to the entries of both its atoms.
  vec_fill(gradient, 0.0, 3 * static_cast<int64_t>(n));
  for (int32_t a = 0; a < n; ++a) {
    // dw/dP_A for w = P_own / Z: -w / Z for every atom, plus 1 / Z for the own one. It needs the
    // final w and Z, hence the second pass over the pairs.
    const double c = -*w / Z + (a == own ? 1.0 / Z : 0.0);
    for (int32_t b = 0; b < n; ++b) {
      if (b == a) continue;
      double s, dA[3], dB[3];
      grid_cell_function_d1(&s, dA, dB, P, atoms + 3 * a, atoms + 3 * b, k);
      // The divisor must use the same floor as Q, or the quotient is no longer the product of the
      // remaining factors.
      const double g = Q[a] * c / std::max(s, kFloor);
      for (int x = 0; x < 3; ++x) {
        gradient[3 * a + x] += g * dA[x];
        gradient[3 * b + x] += g * dB[x];
      }
    }
  }
  mem_release(Q);
  // Moving the point and all atoms together leaves w unchanged, so the point gradient is minus the
  // sum over the atoms.
  if (point_gradient) {
    for (int x = 0; x < 3; ++x) {
      double sum = 0.0;
      for (int32_t a = 0; a < n; ++a) sum += gradient[3 * a + x];
      point_gradient[x] = -sum;
    }
  }
}

void grid_fuzzy_cell_weight_gradient_plain(double* w, double* gradient, const double* P,
                                           const double* atoms, int32_t k, int32_t own, int32_t n) {
  grid_fuzzy_cell_weight_gradient(w, nullptr, gradient, P, atoms, k, own, n);
}

void grid_fuzzy_cell_weight_hessian(double* w, double* gradient, double* hessian, const double* P,
                                    const double* atoms, int32_t k, int32_t own, int32_t n) {
  const int64_t N3 = 3 * static_cast<int64_t>(n);
  vec_fill(gradient, 0.0, N3);
  vec_fill(hessian, 0.0, N3 * (N3 + 1) / 2);
  // With no atoms the weight itself is left unwritten.
  if (n <= 0) return;
  const int64_t pairs = static_cast<int64_t>(n) * n;
  // Products, per-atom sums v_A = sum over factors of grad f / f (3n each),
  // the pair values and gradients (6 each), and the pair Hessians (6 x 6).
  double* block = mem_take<double>(n + 3 * pairs + pairs + 6 * pairs + 36 * pairs + N3);
  double* prod = block;
  double* v = prod + n;
  double* pair_s = v + 3 * pairs;
  double* pair_g = pair_s + pairs;
  double* pair_h = pair_g + 6 * pairs;
  double* G = pair_h + 36 * pairs;
  for (int32_t a = 0; a < n; ++a) prod[a] = 1.0;
  // Unordered pairs once: factor s for a, 1 - s for b.
  for (int32_t b = 0; b < n; ++b)
    for (int32_t a = 0; a < b; ++a) {
      const int64_t q = static_cast<int64_t>(a) * n + b;
      double s, dA[3], dB[3], AA[6], AB[9], BB[6];
      grid_cell_function_d2(&s, dA, dB, AA, AB, BB, P, atoms + 3 * a, atoms + 3 * b, k);
      pair_s[q] = s;
      double* g = pair_g + 6 * q;
      for (int x = 0; x < 3; ++x) {
        g[x] = dA[x];
        g[3 + x] = dB[x];
      }
      // Full 6 x 6 over (A, B).
      double* H = pair_h + 36 * q;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
          H[6 * i + j] = AA[packed3(i, j)];
          H[6 * (3 + i) + 3 + j] = BB[packed3(i, j)];
          // AB has the B component as its row, so it goes below the diagonal as it stands and
          // above it transposed.
          H[6 * (3 + i) + j] = AB[3 * i + j];
          H[6 * j + 3 + i] = AB[3 * i + j];
        }
      prod[a] *= s;
      prod[b] *= 1.0 - s;
    }
  double Z = 0.0;
  for (int32_t a = 0; a < n; ++a) Z += prod[a];
  const double W = prod[own] / Z;
  *w = W;
  // A factor of atom a from partner b: value, sign of its derivatives, and
  // the pair it came from (with the coordinates of the lower atom first).
  auto factor = [&](int32_t a, int32_t b, double* f, double* sign, int64_t* q) {
    // Pairs are stored with the lower atom first. Seen from the higher atom the factor is 1 - s,
    // so its value is complemented and its gradient and Hessian change sign.
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    *q = static_cast<int64_t>(lo) * n + hi;
    *f = a < b ? pair_s[*q] : 1.0 - pair_s[*q];
    *sign = a < b ? 1.0 : -1.0;
  };
  vec_fill(v, 0.0, 3 * pairs);
  for (int32_t a = 0; a < n; ++a) {
    double* va = v + 3 * static_cast<int64_t>(a) * n;
    for (int32_t b = 0; b < n; ++b) {
      if (b == a) continue;
      double f, sign;
      int64_t q;
      factor(a, b, &f, &sign, &q);
      const double* g = pair_g + 6 * q;
      const int32_t lo = std::min(a, b), hi = std::max(a, b);
      // The floor limits the division for vanishing factors; v_A is the gradient of ln P_A
      // wherever no factor is below it.
      const double scale = sign / std::max(f, kFloor);
      for (int x = 0; x < 3; ++x) {
        va[3 * lo + x] += scale * g[x];
        va[3 * hi + x] += scale * g[3 + x];
      }
    }
  }
  // Gradient = sum_A (dw/dP_A) grad P_A, grad P_A = P_A v_A; G = sum grad P_A.
  vec_fill(G, 0.0, N3);
  // G becomes the gradient of Z and is needed complete before the last step, so it is summed here
  // together with the gradient.
  for (int32_t a = 0; a < n; ++a) {
    const double* va = v + 3 * static_cast<int64_t>(a) * n;
    const double c = ((a == own ? 1.0 : 0.0) - W) / Z;
    for (int64_t i = 0; i < N3; ++i) {
      gradient[i] += c * prod[a] * va[i];
      G[i] += prod[a] * va[i];
    }
  }
  // A logarithmic gradient; it becomes grad P_own only when multiplied by p_own, as in the last
  // loop.
  const double* g_own = v + 3 * static_cast<int64_t>(own) * n;
  const double p_own = prod[own];
  for (int32_t a = 0; a < n; ++a) {
    const double* va = v + 3 * static_cast<int64_t>(a) * n;
    const double c = ((a == own ? 1.0 : 0.0) - W) / Z;
    const double cp = c * prod[a];
    // Hess P_A = P_A (v v^T - sum_f g g^T / f^2) + sum_f (P_A / f) Hess f.
    for (int64_t i = 0; i < N3; ++i)
      for (int64_t j = 0; j <= i; ++j) hessian[i * (i + 1) / 2 + j] += cp * va[i] * va[j];
    for (int32_t b = 0; b < n; ++b) {
      if (b == a) continue;
      double f, sign;
      int64_t q;
      factor(a, b, &f, &sign, &q);
      const int32_t lo = std::min(a, b), hi = std::max(a, b);
      const double ff = std::max(f, kFloor);
      const double* g = pair_g + 6 * q;
      const double* H = pair_h + 36 * q;
      for (int r = 0; r < 6; ++r)
        for (int c2 = 0; c2 < 6; ++c2) {
          // Local index 0 to 5 to global coordinate: the first three belong to the lower atom, the
          // rest to the higher. With hi = 7, r = 4 gives 3 * 7 + 1 = 22.
          const int64_t I = 3 * static_cast<int64_t>(r < 3 ? lo : hi) + r % 3;
          const int64_t J = 3 * static_cast<int64_t>(c2 < 3 ? lo : hi) + c2 % 3;
          // The local 6 x 6 block is full, but the result stores the lower triangle only, so each
          // symmetric pair must be added once.
          if (J > I) continue;
          // The sign applies to the Hessian term only; in the product of two gradients it squares
          // to 1.
          hessian[I * (I + 1) / 2 + J] += c * (sign * prod[a] / ff * H[6 * r + c2] - prod[a] * g[r] * g[c2] / (ff * ff));
        }
    }
  }
  // + sum_AB d2w/dP_A dP_B grad P_A grad P_B^T
  //   = (2W/Z^2) G G^T - (1/Z^2)(g G^T + G g^T), g = grad P_own.
  const double Z2 = Z * Z;
  for (int64_t i = 0; i < N3; ++i)
    for (int64_t j = 0; j <= i; ++j)
      hessian[i * (i + 1) / 2 + j] += 2.0 * W / Z2 * G[i] * G[j] -
                                      (p_own * g_own[i] * G[j] + G[i] * p_own * g_own[j]) / Z2;
  mem_release(block);
}

// ------------------------------------------------------------ self-checks

void grid_check_fuzzy_cell_gradient(const double* P, const double* atoms, int32_t k, int32_t own,
                                    int32_t n) {
  const int64_t N3 = 3 * static_cast<int64_t>(n);
  double* block = mem_take<double>(2 * N3 + 1);
  double* g = block;
  double* moved = g + N3;
  double w;
  grid_fuzzy_cell_weight_gradient(&w, nullptr, g, P, atoms, k, own, n);
  vec_copy(moved, atoms, N3);
  double largest = 0.0, worst = 0.0;
  for (int64_t i = 0; i < N3; ++i) {
    double wp, wm;
    moved[i] = atoms[i] + 0.001;
    grid_fuzzy_cell_weight(&wp, P, moved, k, own, n);
    moved[i] = atoms[i] - 0.001;
    grid_fuzzy_cell_weight(&wm, P, moved, k, own, n);
    // Restored from the input rather than by undoing the step, so no rounding carries over to the
    // next coordinate.
    moved[i] = atoms[i];
    largest = std::max(largest, std::fabs(g[i]));
    // Central difference with step 0.001; only the largest component and the largest deviation are
    // printed.
    worst = std::max(worst, std::fabs(g[i] - (wp - wm) / 0.002));
  }
  std::printf("g=%10.8lf (%10.8lf)\n", largest, worst);
  mem_release(block);
}

void grid_check_fuzzy_cell_hessian(const double* P, const double* atoms, int32_t k, int32_t own,
                                   int32_t n) {
  const int64_t N3 = 3 * static_cast<int64_t>(n);
  double* block = mem_take<double>(N3 * (N3 + 1) / 2 + 5 * N3 + 1);
  double* H = block;
  double* g = H + N3 * (N3 + 1) / 2;
  double* gp = g + N3;
  double* gm = gp + N3;
  double* d = gm + N3;
  double* moved = d + N3;
  double w;
  grid_fuzzy_cell_weight_hessian(&w, g, H, P, atoms, k, own, n);
  std::printf("f=%12.8lf\n", w);
  std::printf("g:");
  vec_print_matrix(g, 1, -static_cast<int32_t>(N3), 8);
  std::printf("H:\n");
  vec_print_matrix(H, static_cast<int32_t>(N3), 0, 8);
  vec_copy(moved, atoms, N3);
  for (int64_t i = 0; i < N3; ++i) {
    double wp, wm;
    moved[i] = atoms[i] + 1e-4;
    grid_fuzzy_cell_weight_gradient_plain(&wp, gp, P, moved, k, own, n);
    moved[i] = atoms[i] - 1e-4;
    grid_fuzzy_cell_weight_gradient_plain(&wm, gm, P, moved, k, own, n);
    moved[i] = atoms[i];
    for (int64_t j = 0; j < N3; ++j) {
      // The Hessian is packed, so column i is read along row i up to the diagonal and down the
      // later rows after it. For i = 1, j = 3 the element is 3 * 4 / 2 + 1 = 7.
      const double h = j >= i ? H[j * (j + 1) / 2 + i] : H[i * (i + 1) / 2 + j];
      // The factor 5000 is 1 / (2 * 1e-4), the inverse of the full distance between the two moved
      // positions.
      d[j] = h - (gp[j] - gm[j]) * 5000.0;
    }
    std::printf("g(%2d)=%12.8lf dg=%12.8lf dh=", static_cast<int>(i + 1), g[i], g[i] - (wp - wm) * 5000.0);
    vec_print_matrix(d, 1, -static_cast<int32_t>(N3), 8);
  }
  mem_release(block);
}

void grid_check_cell_function_d1(const double* P, const double* A, const double* B, int32_t k) {
  double s, g[6], d[6];
  grid_cell_function_d1(&s, g, g + 3, P, A, B, k);
  double a[3] = {A[0], A[1], A[2]}, b[3] = {B[0], B[1], B[2]};
  for (int i = 0; i < 6; ++i) {
    // Components 0 to 2 move A and 3 to 5 move B, in the order the gradient is stored; the copies
    // are moved because the inputs are const.
    double* x = i < 3 ? &a[i] : &b[i - 3];
    const double x0 = *x;
    double sp, sm;
    *x = x0 + 1e-4;
    grid_cell_function(&sp, P, a, b, k);
    *x = x0 - 1e-4;
    grid_cell_function(&sm, P, a, b, k);
    *x = x0;
    d[i] = g[i] - (sp - sm) / 2e-4;
  }
  std::printf("g:");
  vec_print_matrix(g, 1, -6, 8);
  std::printf("d:");
  vec_print_matrix(d, 1, -6, 8);
}

void grid_check_cell_function_d2(const double* P, const double* A, const double* B, int32_t k) {
  double s, g[6], AA[6], AB[9], BB[6];
  grid_cell_function_d2(&s, g, g + 3, AA, AB, BB, P, A, B, k);
  // 6 x 6 packed over (A, B).
  double h[21], dh[21], dg[6];
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j <= i; ++j) {
      double v;
      // The packed lower triangle takes AA first, then rows of B, whose first three columns come
      // from the mixed block with B as the row.
      if (i < 3) v = AA[packed3(i, j)];
      else if (j >= 3) v = BB[packed3(i - 3, j - 3)];
      else v = AB[3 * (i - 3) + j];
      h[i * (i + 1) / 2 + j] = v;
    }
  double a[3] = {A[0], A[1], A[2]}, b[3] = {B[0], B[1], B[2]};
  double worst_g = 0.0, worst_h = 0.0;
  for (int j = 0; j < 6; ++j) {
    double* x = j < 3 ? &a[j] : &b[j - 3];
    const double x0 = *x;
    double sp, sm, gp[6], gm[6];
    *x = x0 + 1e-4;
    grid_cell_function_d1(&sp, gp, gp + 3, P, a, b, k);
    *x = x0 - 1e-4;
    grid_cell_function_d1(&sm, gm, gm + 3, P, a, b, k);
    *x = x0;
    dg[j] = g[j] - (sp - sm) / 2e-4;
    worst_g = std::max(worst_g, std::fabs(dg[j]));
    // Moving coordinate j gives column j of the Hessian, and only the elements from the diagonal
    // down are compared, so the six passes fill all 21 packed entries once.
    for (int i = j; i < 6; ++i) {
      const double numeric = (gp[i] - gm[i]) / 2e-4;
      dh[i * (i + 1) / 2 + j] = h[i * (i + 1) / 2 + j] - numeric;
      worst_h = std::max(worst_h, std::fabs(dh[i * (i + 1) / 2 + j]));
    }
  }
  std::printf("g:");
  vec_print_matrix(g, 1, -6, 8);
  std::printf("h:\n");
  vec_print_matrix(h, 6, 0, 8);
  std::printf("dg: max=%5.0e\n", worst_g);
  vec_print_matrix(dg, 1, -6, 8);
  std::printf("dh: max=%5.0e\n", worst_h);
  vec_print_matrix(dh, 6, 0, 8);
}

}  // namespace kelvane
