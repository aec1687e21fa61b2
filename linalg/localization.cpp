// Jacobi localisation over K operators and the response of the dipole
// localisation: the Hessian product, its diagonal, the operator response,
// the conjugate-gradient solver and the response of one orbital block.
#include "linalg/localization.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using Vec = std::vector<double>;

// Upper bound on the sweeps; when it is reached the rotation loop ends with the matrices as they
// then stand, and no error is raised.
constexpr int32_t kSweepLimit = 1024;
// A pair whose |A| + |B| is this small has no preferred angle.
constexpr double kDegeneratePair = 1e-15;

// Position in a packed lower triangle that includes the diagonal, for either order of the indices:
// tri(2, 1) = 4.
inline int64_t tri(int64_t i, int64_t j) { return i >= j ? i * (i + 1) / 2 + j : j * (j + 1) / 2 + i; }
// Position in the strict lower triangle, without a diagonal, and only for p > q: pair(1, 0) = 0,
// pair(2, 0) = 1, pair(2, 1) = 2. Rotation parameters use this layout while operators use tri, so
// the two must not be mixed.
inline int64_t pair(int64_t p, int64_t q) { return p * (p - 1) / 2 + q; }
inline int64_t packed_size(int64_t n) { return n * (n + 1) / 2; }

// kappa(a, b) extended antisymmetrically.
inline double kap(const double* kappa, int64_t a, int64_t b) {
  // Only the elements with a > b are stored; swapping the indices flips the sign and the diagonal
  // is zero.
  return a > b ? kappa[pair(a, b)] : (a < b ? -kappa[pair(b, a)] : 0.0);
}

double dot(const double* x, const double* y, int64_t n) {
  double s = 0.0;
  for (int64_t k = 0; k < n; ++k) s += x[k] * y[k];
  return s;
}

// Preconditioned residual; a zero diagonal element (degenerate orbitals)
// leaves its component unscaled.
void precondition(double* z, const double* r, const double* D, int64_t b) {
  for (int64_t k = 0; k < b; ++k) z[k] = D[k] != 0.0 ? r[k] / D[k] : r[k];
}

}  // namespace

// Rotates pairs of orbitals to make the sum over operators of squared diagonal elements as large
// as possible. O holds K packed matrices one after another and is overwritten by the rotated ones;
// U starts as the identity and its rows collect the same rotations.
void ten_localize_jacobi_multi(double* O, double* U, double t_f, int32_t n, int32_t K) {
  const int64_t np = packed_size(n), n2 = int64_t{n} * n;
  for (int64_t k = 0; k < n2; ++k) U[k] = 0.0;
  for (int64_t i = 0; i < n; ++i) U[i * n + i] = 1.0;
  double s = 0.0;
  for (int64_t i = 0; i < n; ++i)
    for (int32_t k = 0; k < K; ++k) s += O[k * np + tri(i, i)] * O[k * np + tri(i, i)];
  const double s0 = s;
  // Current angle threshold. It varies from sweep to sweep, while t_f is the accuracy asked for.
  double t = t_f;
  int32_t total = 0;
  if (n >= 2) {
    for (int32_t sweep = 0; sweep < kSweepLimit; ++sweep) {
      double e = 0.0;
      int32_t r = 0;
      for (int32_t i = 1; i < n; ++i)
        for (int32_t h = 0; h < i; ++h) {
          const int64_t hh = tri(h, h), ii = tri(i, i), ih = tri(i, h);
          double dd = 0.0, xx = 0.0, B = 0.0;
          for (int32_t k = 0; k < K; ++k) {
            const double* M = O + k * np;
            const double d = M[ii] - M[hh], x = M[ih];
            dd += d * d;
            xx += x * x;
            B += d * x;
          }
          // As a function of the angle, the pair's squared diagonals vary as A cos 4theta plus or
          // minus B sin 4theta, which is why the angle is a quarter of an arctangent. For one
          // operator with d = 0 and x = 1, A = -1 and B = 0 give theta = -pi/4, turning equal
          // diagonals a, a into a + 1 and a - 1 in some order.
          const double A = dd / 4.0 - xx;
          if (std::fabs(A) + std::fabs(B) <= kDegeneratePair) continue;
          const double theta = -std::atan2(B, A) / 4.0;
          // Recorded before the threshold test, so angles too small to be applied still guide the
          // next threshold.
          e = std::max(e, std::fabs(theta));
          if (std::fabs(theta) < t) continue;
          const double sn = std::sin(theta), cs = std::cos(theta);
          vec_plane_rotation(U + int64_t{h} * n, U + int64_t{i} * n, sn, cs, n);
          // A rotation of h and i changes no other diagonal element, so the sum s is updated from
          // these two instead of being formed anew.
          double change = 0.0;
          for (int32_t k = 0; k < K; ++k) {
            double* M = O + k * np;
            const double old = M[hh] * M[hh] + M[ii] * M[ii];
            vec_packed_rotation(M, h, i, sn, cs, n);
            change += (M[hh] * M[hh] + M[ii] * M[ii]) - old;
          }
          s += change;
          ++r;
        }
      total += r;
      // A sweep without rotations ends the iteration only if its threshold was no looser than t_f;
      // otherwise the threshold is lowered and the pairs are tested again.
      if (r == 0 && t_f >= t) break;
      // Follows the largest angle of the sweep, with t_f / 4 as its floor: e = 0.08 gives 0.005,
      // and any e below 4 t_f gives the floor.
      t = std::max(e / 16.0, t_f / 4.0);
    }
  }
  std::printf(" localize: xx=%12.10lf,%12.10lf nij=%d t=%7.1e\n", s, s0, total, t);
}

// Value of -1/4 times the sum of squared diagonals of U O_k U^T for three operators. U is the
// exponential of the antisymmetric kappa cut after the quadratic term, so the value matches that
// of an exact rotation only through second order in kappa.
double ten_localization_functional(const double* O, const double* kappa, int32_t n) {
  const int64_t m = n, np = packed_size(n);
  Vec Km(static_cast<size_t>(m * m), 0.0), U(static_cast<size_t>(m * m), 0.0);
  for (int64_t p = 0; p < m; ++p)
    for (int64_t q = 0; q < m; ++q) Km[p * m + q] = kap(kappa, p, q);
  for (int64_t p = 0; p < m; ++p)
    for (int64_t q = 0; q < m; ++q) {
      double k2 = 0.0;
      for (int64_t r = 0; r < m; ++r) k2 += Km[p * m + r] * Km[r * m + q];
      U[p * m + q] = (p == q ? 1.0 : 0.0) + Km[p * m + q] + 0.5 * k2;
    }
  double f = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    const double* M = O + k * np;
    for (int64_t i = 0; i < m; ++i) {
      double d = 0.0;
      for (int64_t a = 0; a < m; ++a)
        for (int64_t b = 0; b < m; ++b) d += U[i * m + a] * M[tri(a, b)] * U[i * m + b];
      f += d * d;
    }
  }
  return -0.25 * f;
}

// D is the diagonal of the matrix applied by ten_localization_hessian_product: setting x to the
// unit vector (p, q) leaves (O_qq - O_pp)^2 - 4 O_pq^2 per operator. Diagonals 3 and 1 with
// coupling 0.5 give 4 - 1 = 3. It can be zero or negative.
void ten_localization_preconditioner(double* D, const double* O, int32_t n) {
  const int64_t np = packed_size(n);
  for (int64_t p = 1; p < n; ++p)
    for (int64_t q = 0; q < p; ++q) {
      double d = 0.0;
      for (int32_t k = 0; k < 3; ++k) {
        const double* M = O + k * np;
        const double x = M[tri(q, q)] - M[tri(p, p)], o = M[tri(p, q)];
        d += x * x - 4.0 * o * o;
      }
      D[pair(p, q)] = d;
    }
}

// Applies the Hessian without storing it. y must not overlap x, because all of x is still being
// read while y is filled.
void ten_localization_hessian_product(double* y, const double* x, const double* O, int32_t n) {
  const int64_t np = packed_size(n);
  // C(i,b,j) = sum_k O_k(b,j) (O_k(i,i) - (O_k(j,j) + O_k(b,b))/2) + 2 O_k(i,j) O_k(i,b).
  auto C = [&](int64_t i, int64_t b, int64_t j) {
    double c = 0.0;
    for (int32_t k = 0; k < 3; ++k) {
      const double* M = O + k * np;
      c += M[tri(b, j)] * (M[tri(i, i)] - 0.5 * (M[tri(j, j)] + M[tri(b, b)])) + 2.0 * M[tri(i, j)] * M[tri(i, b)];
    }
    return c;
  };
  for (int64_t p = 1; p < n; ++p)
    for (int64_t q = 0; q < p; ++q) {
      double s = 0.0;
      for (int64_t j = 0; j < n; ++j) {
        // The skipped terms would be zero anyway, since kap vanishes for equal indices; the test
        // saves evaluating C.
        if (j != q) s += C(q, p, j) * kap(x, q, j);
        if (j != p) s -= C(p, q, j) * kap(x, p, j);
      }
      y[pair(p, q)] = s;
    }
}

// Z is the derivative, with respect to the operators, of the sum over pairs of kappa(p, q) O_k(p,
// q) (O_k(q, q) - O_k(p, p)).
void ten_localization_operator_response(double* Z, const double* O, const double* kappa,
                                        int32_t n) {
  const int64_t np = packed_size(n);
  // Cleared first because each diagonal element gathers contributions from every pair its orbital
  // belongs to.
  for (int64_t e = 0; e < 3 * np; ++e) Z[e] = 0.0;
  for (int32_t k = 0; k < 3; ++k) {
    const double* M = O + k * np;
    double* W = Z + k * np;
    for (int64_t p = 1; p < n; ++p)
      for (int64_t q = 0; q < p; ++q) {
        const double g = kappa[pair(p, q)], o = M[tri(p, q)];
        // The two diagonal terms cancel in the sum, so each Z_k has zero trace up to rounding.
        W[tri(q, q)] += g * o;
        W[tri(p, p)] -= g * o;
        // The factor 0.5 shares the derivative between the equal elements (p, q) and (q, p) of the
        // full matrix, of which only one is stored.
        W[tri(p, q)] += g * 0.5 * (M[tri(q, q)] - M[tri(p, p)]);
      }
  }
}

// Builds the matrix column by column from products with unit vectors, b = n(n-1)/2 of them.
void ten_localization_hessian(double* H, const double* O, int32_t n) {
  const int64_t b = int64_t{n} * (n - 1) / 2;
  Vec e(static_cast<size_t>(b) + 1, 0.0), y(e.size());
  std::vector<Vec> columns(static_cast<size_t>(b));
  for (int64_t s = 0; s < b; ++s) {
    e[s] = 1.0;
    ten_localization_hessian_product(y.data(), e.data(), O, n);
    // Reset so that e is a single unit vector again in the next pass.
    e[s] = 0.0;
    columns[s].assign(y.begin(), y.begin() + b);
  }
  // Keeps the mean of (r, s) and (s, r), so the packed result is symmetric even where the
  // product's matrix is not.
  for (int64_t r = 0; r < b; ++r)
    for (int64_t s = 0; s <= r; ++s) H[r * (r + 1) / 2 + s] = 0.5 * (columns[s][r] + columns[r][s]);
}

// Same product through the explicit matrix, rebuilt on each call. The storage grows as the fourth
// power of n: n = 100 gives b = 4950 and about 12.3 million elements. It equals the direct
// product, up to rounding, where that one's matrix is symmetric.
void ten_localization_hessian_product_full(double* y, const double* x, const double* O, int32_t n) {
  const int64_t b = int64_t{n} * (n - 1) / 2;
  Vec H(static_cast<size_t>(b * (b + 1) / 2) + 1);
  ten_localization_hessian(H.data(), O, n);
  for (int64_t r = 0; r < b; ++r) {
    double s = 0.0;
    for (int64_t c = 0; c < b; ++c) s += H[r >= c ? r * (r + 1) / 2 + c : c * (c + 1) / 2 + r] * x[c];
    y[r] = s;
  }
}

// Conjugate gradients for H x = 2 G over the pairs p > q, followed by the operator response of x
// in Z. The Hessian is used only through products, and G is read only below its diagonal.
void ten_localization_solve(const double* O, double* Z, const double* G, int32_t n,
                            double threshold) {
  const int64_t b = int64_t{n} * (n - 1) / 2;
  Vec R(static_cast<size_t>(b) + 1), D(R.size()), x(R.size(), 0.0), z(R.size()), v(R.size()), y(R.size());
  for (int64_t p = 1; p < n; ++p)
    for (int64_t q = 0; q < p; ++q) R[pair(p, q)] = 2.0 * G[p * (p + 1) / 2 + q];
  ten_localization_preconditioner(D.data(), O, n);
  precondition(z.data(), R.data(), D.data(), b);
  v = z;
  for (int64_t it = 0; it < 2 * b; ++it) {
    ten_localization_hessian_product(y.data(), v.data(), O, n);
    const double vy = dot(v.data(), y.data(), b);
    // A zero direction (a zero right-hand side) has no curvature: x stays.
    if (vy == 0.0) break;
    // R is kept equal to 2 G + H x, so driving it to zero gives H x = -2 G; the sign of x is
    // turned after the loop.
    const double alpha = -dot(v.data(), R.data(), b) / vy;
    for (int64_t k = 0; k < b; ++k) {
      x[k] += alpha * v[k];
      R[k] += alpha * y[k];
    }
    const double g = std::sqrt(dot(R.data(), R.data(), b));
    std::printf(" it=%3d: g=%7.1e\n", static_cast<int>(it), g);
    if (g < threshold) break;
    precondition(z.data(), R.data(), D.data(), b);
    // Makes the new direction conjugate to the old one: (z + beta v) . H v = z . y + beta vy = 0.
    // It needs y and vy of the old direction, so v is replaced only afterwards.
    const double beta = -dot(z.data(), y.data(), b) / vy;
    for (int64_t k = 0; k < b; ++k) v[k] = z[k] + beta * v[k];
  }
  for (int64_t k = 0; k < b; ++k) x[k] = -x[k];
  // With n = 1 there are no pairs, the loop above does not run and Z is simply set to zero.
  ten_localization_operator_response(Z, O, x.data(), n);
}

// Carries a Lagrangian given for the localized orbitals p back to the reference orbitals q and
// forms the three densities that belong to the dipole matrices. It handles the n orbitals from f
// on, each a row of N coefficients.
void ten_localization_response(const char* dipoles, const char* reference, const char* localized,
                               const char* overlap, const char* lagrangian_in,
                               const char* lagrangian_out, const char* densities, int32_t f,
                               int32_t n, int32_t N, int32_t accumulate) {
  tim_section("Localization(1)", '-');
  // Only the master node reads, computes and writes; the others just pass the timer calls.
  if (run_state.master) {
    const int64_t m = n, NN = N, c = packed_size(N), d = packed_size(n), rows = m * NN;
    // The extra element keeps the orbital arrays from being empty when n is 0.
    Vec q(static_cast<size_t>(rows) + 1), p(q.size()), w(q.size()), S(static_cast<size_t>(c)), X(S.size());
    if (rows > 0) {
      // Offsets and lengths are in bytes, 8 per double: with N = 10 and f = 2 the block begins at
      // byte 160.
      rec_read(reference, 8 * NN * f, q.data(), 8 * rows);
      rec_read(localized, 8 * NN * f, p.data(), 8 * rows);
      rec_read(lagrangian_in, 8 * NN * f, w.data(), 8 * rows);
    }
    rec_read(overlap, 0, S.data(), 8 * c);
    // Full symmetric AO matrix from a packed triangle.
    Vec A(static_cast<size_t>(NN * NN));
    // A is shared: it holds the overlap first and then each dipole matrix in turn, so every use of
    // A or rows_times depends on the latest unpack.
    auto unpack = [&](const Vec& P) {
      for (int64_t i = 0; i < NN; ++i)
        for (int64_t j = 0; j <= i; ++j) A[i * NN + j] = A[j * NN + i] = P[tri(i, j)];
    };
    // Y (rows x N) = M (rows x N) A, then the n x n products of rows.
    Vec Y(q.size());
    // Y is overwritten by each call, so its row products must be taken before the next one.
    auto rows_times = [&](const Vec& M) {
      if (rows > 0) la_multiply_blocked(M.data(), A.data(), Y.data(), n, N, N, -1, -1, -1, 1.0, 0.0);
    };
    // U(i,j) = q_i^T S p_j.
    unpack(S);
    rows_times(q);
    Vec U(static_cast<size_t>(m * m) + 1);
    for (int64_t i = 0; i < m; ++i)
      for (int64_t j = 0; j < m; ++j) U[i * m + j] = dot(Y.data() + i * NN, p.data() + j * NN, NN);
    // O_k = P X_k P^T (packed).
    Vec O(static_cast<size_t>(3 * d) + 1), Z(O.size());
    for (int32_t k = 0; k < 3; ++k) {
      rec_read(dipoles, 8 * c * k, X.data(), 8 * c);
      unpack(X);
      rows_times(p);
      // X_k is symmetric, so the lower triangle of P X_k P^T is enough.
      for (int64_t i = 0; i < m; ++i)
        for (int64_t j = 0; j <= i; ++j) O[k * d + tri(i, j)] = dot(Y.data() + i * NN, p.data() + j * NN, NN);
    }
    // G(i,j) = (p_i . w_j - w_i . p_j)/2, i > j.
    Vec G(static_cast<size_t>(d) + 1, 0.0);
    // G is antisymmetric, so its diagonal stays zero and only i > j is filled. The solver doubles
    // it, which cancels the 0.5 here.
    for (int64_t i = 1; i < m; ++i)
      for (int64_t j = 0; j < i; ++j)
        G[tri(i, j)] = 0.5 * (dot(p.data() + i * NN, w.data() + j * NN, NN) - dot(w.data() + i * NN, p.data() + j * NN, NN));
    ten_localization_solve(O.data(), Z.data(), G.data(), n, 1e-12);
    // The Lagrangian carried to the reference orbitals: m_j = sum_i U(j,i) w_i.
    Vec mrows(q.size(), 0.0);
    for (int64_t j = 0; j < m; ++j)
      for (int64_t i = 0; i < m; ++i) vec_axpy(mrows.data() + j * NN, w.data() + i * NN, U[j * m + i], NN);
    Vec E(static_cast<size_t>(c)), r(static_cast<size_t>(NN)), Xr(r.size()), Zr(static_cast<size_t>(m * m) + 1);
    for (int32_t k = 0; k < 3; ++k) {
      // Z_k to the reference orbitals: U Z_k U^T.
      for (int64_t i = 0; i < m; ++i)
        for (int64_t j = 0; j < m; ++j) {
          double s = 0.0;
          for (int64_t a = 0; a < m; ++a)
            for (int64_t bb = 0; bb < m; ++bb) s += U[i * m + a] * Z[k * d + tri(a, bb)] * U[j * m + bb];
          Zr[i * m + j] = s;
        }
      // Read again because the loop that built O left the last dipole matrix in A.
      rec_read(dipoles, 8 * c * k, X.data(), 8 * c);
      unpack(X);
      // With accumulate set, the new terms are added to the densities already on record; otherwise
      // they start from zero and replace the record.
      if (accumulate) rec_read(densities, 8 * c * k, E.data(), 8 * c);
      else std::fill(E.begin(), E.end(), 0.0);
      for (int64_t j = 0; j < m; ++j) {
        std::fill(r.begin(), r.end(), 0.0);
        // r_j = sum_i Z_k(i,j) q_i: Z_k is the derivative of the Lagrangian
        // sum_i w_i . p_i with respect to the operator matrix O_k, so that
        // the densities are its derivative with respect to X_k and 2 X_k r_j
        // its derivative through O_k with respect to q_j.
        for (int64_t i = 0; i < m; ++i) vec_axpy(r.data(), q.data() + i * NN, Zr[i * m + j], NN);
        // A is symmetric, so the dot product with row mu gives element mu of X_k r_j.
        for (int64_t mu = 0; mu < NN; ++mu) Xr[mu] = dot(A.data() + mu * NN, r.data(), NN);
        vec_axpy(mrows.data() + j * NN, Xr.data(), 2.0, NN);
        // Adds the symmetrized product of r_j and q_j, lower triangle only; on the diagonal the
        // two halves add up to r[mu] q_j[mu].
        for (int64_t mu = 0; mu < NN; ++mu)
          for (int64_t nu = 0; nu <= mu; ++nu)
            E[tri(mu, nu)] += 0.5 * (r[mu] * q[j * NN + nu] + q[j * NN + mu] * r[nu]);
      }
      rec_write(densities, 8 * c * k, E.data(), 8 * c);
    }
    // Written after the loop over the operators, since each of the three adds its own term to
    // these rows.
    if (rows > 0) rec_write(lagrangian_out, 8 * NN * f, mrows.data(), 8 * rows);
  }
  tim_section("Localization(1)", '+');
}

}  // namespace kelvane
