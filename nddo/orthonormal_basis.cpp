// The orthonormal two-block basis of the NDDO functions, its directional
// derivative, its reverse-mode gradient and the finite-difference checks.
#include "nddo/orthonormal_basis.h"

#include <cmath>
#include <cstdio>

#include "linalg/eigen.h"
#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/print.h"
#include "linalg/vector.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Builds the matrix C that turns overlapping model functions into orthonormal ones, and
// differentiates it in both directions. A shared forward pass fills a set of arrays cut from one
// block; the plain build, the directional derivative and the gradient all run it first and then
// read its intermediates. The derivative carries a change of S through the same steps, while the
// gradient walks them backwards from a weight on C. The checks compare both with central
// differences. The guess-orbital functions at the end stand apart and only place per-atom blocks
// in a larger matrix.
inline int64_t tri(int64_t i) { return i * (i + 1) / 2; }

// Dense product C = alpha op(A) op(B) + beta C (codes as la_multiply_blocked).
void mul(const double* A, const double* B, double* C, int32_t m, int32_t k, int32_t n, int32_t ca, int32_t cb,
         int32_t cc, double alpha, double beta) {
  // As the calls below use them, code -1 is a dense matrix as it stands, 1 a transposed factor and
  // 0 a packed lower triangle; the result is m x n and k is the summed dimension.
  la_multiply_blocked(A, B, C, m, k, n, ca, cb, cc, alpha, beta);
}

// Eigenpairs of a packed symmetric n x n matrix M (Jacobi, identity start);
// stops when an eigenvalue vanishes against the largest one: the matrix
// function would be infinite.
void eigen(const double* M, double* scratch, double* V, double* e, int32_t n, const char* what) {
  // Jacobi works on a copy because M is the caller's const matrix; scratch therefore needs tri(n)
  // elements, 6 for n = 3.
  vec_copy(scratch, M, tri(n));
  la_jacobi_eigen(scratch, V, e, n, 0);
  double largest = 0.0;
  for (int32_t i = 0; i < n; ++i) largest = std::fmax(largest, std::fabs(e[i]));
  for (int32_t i = 0; i < n; ++i) {
    // The negated comparison also stops on a NaN eigenvalue, and on an all-zero matrix because 0 >
    // 0 is false. The limit is relative: with a largest magnitude of 2, anything up to 2e-14
    // counts as zero.
    if (!(std::fabs(e[i]) > 1e-14 * largest) || !std::isfinite(e[i])) {
      std::printf("\n NDDO orthonormal basis: the %s are linearly dependent (overlap eigenvalue %.3e)\n", what,
                  e[i]);
      run_fatal_stop();
    }
  }
}

// R = M^-1/2 (dense) from the eigenpairs: sum_i |e_i|^-1/2 v_i v_i^T.
void inverse_sqrt(const double* V, const double* e, double* R, double* work, int32_t n) {
  vec_copy(work, V, int64_t{n} * n);
  // The eigenvectors are the rows of V. Each row is scaled by |e_i|^-1/4 so that work^T work
  // carries the full |e_i|^-1/2: an eigenvalue of 16 gives 1/2 per factor and 1/4 in R.
  vec_scale_rows_power(work, e, n, n, 2);
  mul(work, work, R, n, n, n, 1, -1, -1, 1.0, 0.0);
}

// out (dense) = V^T (Gamma(e) o (V dM V^T)) V for a dense symmetric dM: the
// change of M^-1/2 along dM, or (the same operations) the gradient with
// respect to M from the symmetric gradient with respect to M^-1/2.
void inverse_sqrt_linear(const double* V, const double* e, const double* dM, double* out, double* work,
                         double* packed, int32_t n) {
  mul(V, dM, work, n, n, n, -1, -1, -1, 1.0, 0.0);
  // Only the lower triangle of V dM V^T is kept, which loses nothing as long as dM is symmetric; a
  // caller holding an unsymmetric gradient has to symmetrise it first.
  mul(work, V, packed, n, n, n, -1, 1, 0, 1.0, 0.0);
  vec_inverse_sqrt_divided_differences(packed, packed, e, n, 0);
  mul(packed, V, work, n, n, n, 0, -1, -1, 1.0, 0.0);
  mul(V, work, out, n, n, n, 1, -1, -1, 1.0, 0.0);
}

// Dense copies of the blocks of a packed symmetric N x N matrix.
void split_blocks(const double* S, double* Soo, double* Svo, double* Svv_packed, int32_t no, int32_t nv) {
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j <= i; ++j) Soo[int64_t{i} * no + j] = Soo[int64_t{j} * no + i] = S[tri(i) + j];
  for (int32_t k = 0; k < nv; ++k) {
    // A packed row of a v function starts with its no overlaps with the o functions, followed by
    // the v part. For no = 2 and nv = 1 the row starts at tri(2) = 3, so S[3] and S[4] go to Svo
    // and S[5] to Svv.
    const double* row = S + tri(no + k);
    for (int32_t j = 0; j < no; ++j) Svo[int64_t{k} * no + j] = row[j];
    for (int32_t l = 0; l <= k; ++l) Svv_packed[tri(k) + l] = row[no + l];
  }
}

// C from its blocks A (no x no), Q (nv x no), X (nv x nv), dense.
void assemble(double* C, const double* A, const double* Q, const double* X, int32_t no, int32_t nv) {
  const int64_t N = no + nv;
  // The fill supplies the zero o-v block, which none of the copies below touches.
  vec_fill(C, 0.0, N * N);
  for (int32_t i = 0; i < no; ++i) vec_copy(C + i * N, A + int64_t{i} * no, no);
  for (int32_t k = 0; k < nv; ++k) {
    vec_copy(C + (no + k) * N, Q + int64_t{k} * no, no);
    vec_copy(C + (no + k) * N + no, X + int64_t{k} * nv, nv);
  }
}

// Has to run before the normalisation, which takes the square root of 1 / S'_kk. The norm left
// after projection is measured against the original one, so S_vv = 1 with S' = 1e-15 stops the
// run, as does a negative or NaN value.
void check_projected_norms(const double* Sp, const double* Svv, int32_t nv, int32_t no) {
  for (int32_t k = 0; k < nv; ++k) {
    const double v = Sp[tri(k) + k];
    if (!(v > 1e-14 * std::fabs(Svv[tri(k) + k]))) {
      std::printf("\n NDDO orthonormal basis: v function %d lies in the space of the o functions"
                  " (projected norm %.3e)\n", k + 1, v);
      run_fatal_stop();
    }
  }
}

// Working storage of the forward construction.
struct Forward {
  // Pointers into one block that the caller allocates and releases. V and e are the eigenpairs of
  // S_oo, U and lam those of the normalised S', and Y is its inverse square root. work and packed
  // are overwritten by each matrix function, so no result may stay there between steps.
  double *Soo, *Svo, *Svv, *V, *e, *A, *B, *Sp, *Sn, *d, *U, *lam, *Y, *X, *P, *Q, *work, *packed;
};

// Element count of the pieces handed out by carve, term by term; m covers the larger of the two
// blocks because work and packed serve both. For no = 1 and nv = 2 the sum is 52.
int64_t forward_size(int32_t no, int32_t nv) {
  const int64_t o2 = int64_t{no} * no, v2 = int64_t{nv} * nv, ov = int64_t{no} * nv;
  const int64_t m = no > nv ? no : nv;
  return 3 * o2 + 4 * ov + 3 * v2 + 3 * tri(nv) + no + 2 * nv + m * m + tri(m) + 8;
}

// Cuts the block into consecutive pieces. Callers put their own arrays directly behind
// forward_size elements, so a piece added here without enlarging that count would overlap them.
Forward carve(double* block, int32_t no, int32_t nv) {
  const int64_t o2 = int64_t{no} * no, v2 = int64_t{nv} * nv, ov = int64_t{no} * nv;
  const int64_t m = no > nv ? no : nv;
  Forward f{};
  double* p = block;
  auto take = [&](int64_t n) {
    double* r = p;
    p += n;
    return r;
  };
  f.Soo = take(o2);
  f.V = take(o2);
  f.A = take(o2);
  f.Svo = take(ov);
  f.B = take(ov);
  f.P = take(ov);
  f.Q = take(ov);
  f.Svv = take(tri(nv));
  f.Sp = take(tri(nv));
  f.Sn = take(tri(nv));
  f.U = take(v2);
  f.Y = take(v2);
  f.X = take(v2);
  f.e = take(no);
  f.d = take(nv);
  f.lam = take(nv);
  f.work = take(m * m);
  f.packed = take(tri(m) + 8);
  return f;
}

// Steps of the construction up to X and Q; S' is kept unnormalised in Sp and
// normalised in Sn.
void forward(Forward& f, const double* S, int32_t no, int32_t nv) {
  // For no = nv = 1 and S = (4; 2, 5) the steps give A = 1/2, B = 1, S' = 4, P = -1/2, d = 1/2, Y
  // = 1, X = 1/2 and Q = -1/4. The v row of C then has the norm 4/16 - 2/4 + 5/4 = 1.
  split_blocks(S, f.Soo, f.Svo, f.Svv, no, nv);
  if (no > 0) {
    // The first no rows of the packed S are exactly the packed S_oo, so S can be passed without
    // extracting the block.
    eigen(S, f.packed, f.V, f.e, no, "o functions");
    inverse_sqrt(f.V, f.e, f.A, f.work, no);
  }
  if (nv == 0) return;
  mul(f.Svo, f.A, f.B, nv, no, no, -1, -1, -1, 1.0, 0.0);
  vec_copy(f.Sp, f.Svv, tri(nv));
  // A is symmetric with A A = S_oo^-1, so subtracting B B^T removes S_vo S_oo^-1 S_ov. Sp must
  // already hold S_vv, since the product is added to it.
  mul(f.B, f.B, f.Sp, nv, no, nv, -1, 1, 0, -1.0, 1.0);
  mul(f.B, f.A, f.P, nv, no, no, -1, -1, -1, -1.0, 0.0);
  check_projected_norms(f.Sp, f.Svv, nv, no);
  // Normalising a copy leaves Sp intact; the derivative and the gradient both need the
  // unnormalised S' later.
  vec_copy(f.Sn, f.Sp, tri(nv));
  nddo_normalise_packed_matrix(f.Sn, f.d, nv);
  eigen(f.Sn, f.packed, f.U, f.lam, nv, "v functions projected out of the o space");
  inverse_sqrt(f.U, f.lam, f.Y, f.work, nv);
  vec_copy(f.X, f.Y, int64_t{nv} * nv);
  vec_scale_columns(f.X, nullptr, f.d, nv, nv);
  mul(f.X, f.P, f.Q, nv, nv, no, -1, -1, -1, 1.0, 0.0);
}

}  // namespace

void nddo_normalise_packed_matrix(double* A, double* d, int32_t n) {
  if (n < 1) return;
  // All scale factors are taken before any element changes, because the loop below overwrites the
  // diagonal they come from. The diagonal must be positive; entries 4 and 9 give d = 1/2 and 1/3,
  // and an off-diagonal 3 becomes 1/2.
  for (int32_t i = 0; i < n; ++i) d[i] = std::sqrt(1.0 / A[tri(i) + i]);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) A[tri(i) + j] *= d[i] * d[j];
}

void nddo_normalise_packed_matrix_derivative(double* A, double* dA, double* d, double* dd, int32_t n) {
  if (n < 1) return;
  for (int32_t i = 0; i < n; ++i) {
    const double a = A[tri(i) + i];
    d[i] = std::sqrt(1.0 / a);
    // The change of a^-1/2 is -1/2 a^-3/2 da, written with d already known: a = 4 and da = 2 give
    // d = 0.5 and dd = -0.125.
    dd[i] = -0.5 * d[i] * dA[tri(i) + i] / a;
  }
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      const double a = A[tri(i) + j];
      // The product rule needs the element before scaling, so a is read ahead of both updates.
      dA[tri(i) + j] = d[i] * d[j] * dA[tri(i) + j] + (dd[i] * d[j] + d[i] * dd[j]) * a;
      A[tri(i) + j] = d[i] * d[j] * a;
    }
}

void nddo_orthonormal_basis(double* C, const double* S, int32_t no, int32_t nv) {
  double* block = mem_take<double>(forward_size(no, nv));
  Forward f = carve(block, no, nv);
  forward(f, S, no, nv);
  assemble(C, f.A, f.Q, f.X, no, nv);
  mem_release(block);
}

void nddo_orthonormal_basis_packed(double* C, const double* S, int32_t no, int32_t nv) {
  nddo_orthonormal_basis(C, S, no, nv);
}

void nddo_orthonormal_basis_derivative(double* C, double* dC, const double* S, const double* dS, int32_t no,
                                       int32_t nv) {
  const int64_t o2 = int64_t{no} * no, v2 = int64_t{nv} * nv, ov = int64_t{no} * nv;
  double* block = mem_take<double>(forward_size(no, nv) + 2 * o2 + 4 * ov + 3 * v2 + 2 * tri(nv) + nv);
  Forward f = carve(block, no, nv);
  // The arrays of changes lie behind the forward storage; the size requested above has to match
  // this chain of pointers.
  double* dSoo = block + forward_size(no, nv);
  double* dA = dSoo + o2;
  double* dSvo = dA + o2;
  double* dB = dSvo + ov;
  double* dP = dB + ov;
  double* dQ = dP + ov;
  double* dSvv = dQ + ov;
  double* dSn = dSvv + tri(nv);
  double* dNd = dSn + tri(nv);
  double* dY = dNd + v2;
  double* dX = dY + v2;
  double* dd = dX + v2;
  forward(f, S, no, nv);
  split_blocks(dS, dSoo, dSvo, dSvv, no, nv);
  // Reuses the eigenpairs left by the forward pass, so no second diagonalisation is needed.
  if (no > 0) inverse_sqrt_linear(f.V, f.e, dSoo, dA, f.work, f.packed, no);
  if (nv > 0) {
    // dB = dS_vo A + S_vo dA; dS' = dS_vv - dB B^T - B dB^T; dP = -(dB A + B dA).
    mul(dSvo, f.A, dB, nv, no, no, -1, -1, -1, 1.0, 0.0);
    mul(f.Svo, dA, dB, nv, no, no, -1, -1, -1, 1.0, 1.0);
    vec_copy(dSn, dSvv, tri(nv));
    mul(dB, f.B, dSn, nv, no, nv, -1, 1, 0, -1.0, 1.0);
    mul(f.B, dB, dSn, nv, no, nv, -1, 1, 0, -1.0, 1.0);
    mul(dB, f.A, dP, nv, no, no, -1, -1, -1, -1.0, 0.0);
    mul(f.B, dA, dP, nv, no, no, -1, -1, -1, -1.0, 1.0);
    // Normalisation with its change (on a copy of the unnormalised S').
    vec_copy(f.Sn, f.Sp, tri(nv));
    // The forward pass left Sn already scaled, but this routine expects the unscaled matrix
    // together with its change; restoring Sn from Sp and scaling again gives the same Sn and d,
    // plus dd.
    nddo_normalise_packed_matrix_derivative(f.Sn, dSn, f.d, dd, nv);
    for (int32_t i = 0; i < nv; ++i)
      for (int32_t j = 0; j <= i; ++j) dNd[int64_t{i} * nv + j] = dNd[int64_t{j} * nv + i] = dSn[tri(i) + j];
    inverse_sqrt_linear(f.U, f.lam, dNd, dY, f.work, f.packed, nv);
    // dX = dY D + Y dD; dQ = dX P + X dP.
    vec_copy(dX, dY, v2);
    vec_scale_columns(dX, nullptr, f.d, nv, nv);
    // With a second matrix given, the scaled columns of Y are added to dX, whereas the call above
    // with nullptr scales dX in place.
    vec_scale_columns(dX, f.Y, dd, nv, nv);
    mul(dX, f.P, dQ, nv, nv, no, -1, -1, -1, 1.0, 0.0);
    mul(f.X, dP, dQ, nv, nv, no, -1, -1, -1, 1.0, 1.0);
  }
  assemble(C, f.A, f.Q, f.X, no, nv);
  assemble(dC, dA, dQ, dX, no, nv);
  mem_release(block);
}

void nddo_scale_columns_backward(double* A, const double* M, double* g, const double* d, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      // The sum needs the gradient before its own scaling, so this comes ahead of the next
      // statement.
      g[j] += A[int64_t{i} * n + j] * M[int64_t{i} * n + j];
      A[int64_t{i} * n + j] *= d[j];
    }
  // M is the already scaled matrix, so its share of the sum is too large by d_j: with d = 2, M = 6
  // and A = 1 the sum 6 becomes 3, the unscaled element. The division hits all of g, which should
  // therefore be zero on entry.
  for (int32_t j = 0; j < n; ++j) g[j] /= d[j];
}

void nddo_normalise_packed_matrix_backward(double* G, const double* A, double* u, const double* d, int32_t n) {
  for (int32_t i = 0; i < n; ++i)
    for (int32_t k = 0; k <= i; ++k) {
      double b = A[tri(i) + k] * G[tri(i) + k];
      // An off-diagonal packed element stands for two entries of the full matrix, and both depend
      // on d_i and d_k.
      if (k < i) b *= 2.0;
      G[tri(i) + k] *= d[i] * d[k];
      u[k] += d[i] * b;
      u[i] += d[k] * b;
    }
  // Passes u on through d = A_jj^-1/2, so u must be complete by now. For n = 1, A = 4, d = 1/2, G
  // = 1 and u = 0, G becomes 1/4, u becomes 4 and the result is 1/4 - 1/4 = 0, as a diagonal fixed
  // at 1 demands.
  for (int32_t j = 0; j < n; ++j) G[tri(j) + j] -= 0.5 * d[j] * d[j] * d[j] * u[j];
}

void nddo_orthonormal_basis_gradient(double* W, const double* S, const double* Z, int32_t no, int32_t nv) {
  const int64_t N = no + nv;
  const int64_t o2 = int64_t{no} * no, v2 = int64_t{nv} * nv, ov = int64_t{no} * nv;
  double* block = mem_take<double>(forward_size(no, nv) + 2 * o2 + 4 * ov + 2 * v2 + tri(nv) + nv);
  Forward f = carve(block, no, nv);
  double* Abar = block + forward_size(no, nv);
  double* Woo = Abar + o2;
  double* Qbar = Woo + o2;
  double* Pbar = Qbar + ov;
  double* Bbar = Pbar + ov;
  double* Wvo = Bbar + ov;
  double* Xbar = Wvo + ov;
  double* Ybar = Xbar + v2;
  double* Sbar = Ybar + v2;
  double* u = Sbar + tri(nv);
  forward(f, S, no, nv);

  // Weight blocks.
  for (int32_t i = 0; i < no; ++i) vec_copy(Abar + int64_t{i} * no, Z + i * N, no);
  for (int32_t k = 0; k < nv; ++k) {
    vec_copy(Qbar + int64_t{k} * no, Z + (no + k) * N, no);
    vec_copy(Xbar + int64_t{k} * nv, Z + (no + k) * N + no, nv);
  }
  if (nv > 0) {
    // Q = X P, P = -B A.
    mul(Qbar, f.A, Bbar, nv, no, no, -1, -1, -1, 1.0, 0.0);          // Qbar A (scratch)
    // Xbar must receive this share of Q before the column scaling below changes it in place.
    mul(Bbar, f.B, Xbar, nv, no, nv, -1, 1, -1, -1.0, 1.0);          // Xbar -= Qbar A B^T
    mul(f.X, Qbar, Pbar, nv, nv, no, 1, -1, -1, 1.0, 0.0);           // Pbar = X^T Qbar
    mul(f.B, Pbar, Abar, no, nv, no, 1, -1, -1, -1.0, 1.0);          // Abar -= B^T Pbar
    mul(Pbar, f.A, Bbar, nv, no, no, -1, -1, -1, 1.0, 0.0);          // Pbar A
    mul(f.Svo, Bbar, Abar, no, nv, no, 1, -1, -1, -1.0, 1.0);        // Abar -= S_ov Pbar A
    // The factor 1/2 arises because W counts S_vo and its mirror image S_ov separately.
    mul(Bbar, f.A, Wvo, nv, no, no, -1, -1, -1, -0.5, 0.0);          // W_vo = -1/2 Pbar A A
    // X = Y D.
    vec_fill(u, 0.0, nv);
    // u starts the gradient with respect to d here and is completed in the normalisation step, so
    // it must not be cleared in between.
    nddo_scale_columns_backward(Xbar, f.X, u, f.d, nv);
    vec_copy(Ybar, Xbar, v2);
    // Y is symmetric, so only the symmetric part of its gradient counts, and the next routine
    // keeps a single triangle.
    vec_add_transposed(Ybar, Xbar, 0.5, 0.5, nv);
    // Through the inverse square root and the normalisation.
    inverse_sqrt_linear(f.U, f.lam, Ybar, Xbar, f.work, f.packed, nv);
    for (int32_t i = 0; i < nv; ++i)
      for (int32_t j = 0; j <= i; ++j) Sbar[tri(i) + j] = Xbar[int64_t{i} * nv + j];
    nddo_normalise_packed_matrix_backward(Sbar, f.Sp, u, f.d, nv);
    // S' = S_vv - B B^T, B = S_vo A.
    for (int32_t i = 0; i < nv; ++i)
      for (int32_t j = 0; j <= i; ++j) Ybar[int64_t{i} * nv + j] = Ybar[int64_t{j} * nv + i] = Sbar[tri(i) + j];
    // S_vv enters S' with factor one, so Sbar is already its part of W; what remains is the path
    // through B, for which Ybar now holds Sbar in dense form.
    mul(Ybar, f.B, Bbar, nv, nv, no, -1, -1, -1, -2.0, 0.0);         // Bbar = -2 S'bar B
    mul(Bbar, f.A, Wvo, nv, no, no, -1, -1, -1, 0.5, 1.0);           // W_vo += 1/2 Bbar A
    mul(f.Svo, Bbar, Abar, no, nv, no, 1, -1, -1, 1.0, 1.0);         // Abar += S_ov Bbar
  }
  if (no > 0) {
    // Abar collects its terms from Z, P and B and is complete only here; it is symmetrised for the
    // same reason as Ybar.
    vec_add_transposed(Abar, Abar, 0.5, 0.5, no);
    inverse_sqrt_linear(f.V, f.e, Abar, Woo, f.work, f.packed, no);
  }
  for (int32_t i = 0; i < no; ++i)
    for (int32_t j = 0; j <= i; ++j) W[tri(i) + j] = Woo[int64_t{i} * no + j];
  for (int32_t k = 0; k < nv; ++k) {
    double* row = W + tri(no + k);
    for (int32_t j = 0; j < no; ++j) row[j] = Wvo[int64_t{k} * no + j];
    for (int32_t l = 0; l <= k; ++l) row[no + l] = Sbar[tri(k) + l];
  }
  mem_release(block);
}

// ------------------------------------------------------------ checks
void nddo_check_orthonormal_basis_derivative(const double* S, const double* dS, int32_t no, int32_t nv) {
  const int32_t N = no + nv;
  const int64_t n2 = int64_t{N} * N;
  double* block = mem_take<double>(4 * n2 + tri(N));
  double *C = block, *dC = C + n2, *Cp = dC + n2, *Cm = Cp + n2, *Sx = Cm + n2;
  nddo_orthonormal_basis_derivative(C, dC, S, dS, no, nv);
  const double h = 1e-5;
  for (int64_t i = 0; i < tri(N); ++i) Sx[i] = S[i] + h * dS[i];
  nddo_orthonormal_basis_packed(Cp, Sx, no, nv);
  for (int64_t i = 0; i < tri(N); ++i) Sx[i] = S[i] - h * dS[i];
  nddo_orthonormal_basis_packed(Cm, Sx, no, nv);
  const double factor = 1.0 / (2.0 * h);
  // Cp is reused for the difference between numerical and analytic change, so the maximum printed
  // below is the error.
  for (int64_t i = 0; i < n2; ++i) Cp[i] = (Cp[i] - Cm[i]) * factor - dC[i];
  std::printf("Cx:\n");
  vec_print_matrix(dC, N, N, 0);
  std::printf("max=%12.10lf:\n", vec_max_abs(Cp, n2));
  vec_print_matrix(Cp, N, N, 0);
  mem_release(block);
}

void nddo_check_orthonormal_basis_derivative_all(const double* S, int32_t no, int32_t nv) {
  const int64_t L = tri(no + nv);
  double* unit = mem_take<double>(L);
  for (int64_t m = 0; m < L; ++m) {
    vec_fill(unit, 0.0, L);
    // A unit in one packed element moves S_ij and S_ji together; N = 5 gives 15 such directions,
    // each printed in full.
    unit[m] = 1.0;
    nddo_check_orthonormal_basis_derivative(S, unit, no, nv);
  }
  mem_release(unit);
}

void nddo_check_orthonormal_basis_gradient(double* S, const double* Z, int32_t no, int32_t nv) {
  const int32_t N = no + nv;
  const int64_t L = tri(N), n2 = int64_t{N} * N;
  double* block = mem_take<double>(2 * L + n2);
  double *Wa = block, *Wn = Wa + L, *C = Wn + L;
  nddo_orthonormal_basis(C, S, no, nv);
  std::printf("C:\n");
  vec_print_matrix(C, N, N, 0);
  for (int32_t i = 0; i < N; ++i)
    for (int32_t j = 0; j <= i; ++j) {
      double& s = S[tri(i) + j];
      const double keep = s;
      s = keep + 1e-4;
      nddo_orthonormal_basis(C, S, no, nv);
      const double fp = vec_dot(C, Z, n2);
      s = keep - 1e-4;
      nddo_orthonormal_basis(C, S, no, nv);
      const double fm = vec_dot(C, Z, n2);
      // Restoring the saved value, instead of adding the step back, leaves S free of rounding
      // drift for the next element and for the analytic gradient.
      s = keep;
      // 5000 is 1 / (2 * 1e-4). Off the diagonal the step changed two entries of the full matrix,
      // so half of that gives W_ij per entry.
      Wn[tri(i) + j] = (fp - fm) * (i == j ? 5000.0 : 2500.0);
    }
  nddo_orthonormal_basis_gradient(Wa, S, Z, no, nv);
  std::printf("W(num):\n");
  vec_print_matrix(Wn, N, 0, 0);
  for (int64_t i = 0; i < L; ++i) Wn[i] -= Wa[i];
  std::printf("W(diff): max=%8.1e\n", vec_max_abs(Wn, L));
  vec_print_matrix(Wn, N, 0, 0);
  mem_release(block);
}

// ------------------------------------------------------------ guess orbitals
int32_t nddo_guess_lmax(int32_t z) {
  // The ranges are tested in ascending order, each relying on those before it. The value -1 gives
  // (-1 + 1)^2 = 0 guess functions, so such an atom contributes unit rows only.
  if (z <= 0) return -1;
  if (z <= 2) return 0;
  if (z <= 20) return 1;
  if (z <= 30) return 2;
  if (z <= 38) return 1;
  if (z <= 48) return 2;
  if (z <= 56) return 1;
  if (z == 57) return 2;
  if (z <= 70) return 3;
  if (z <= 80) return 2;
  if (z <= 88) return 1;
  if (z == 89) return 2;
  return 3;
}

void nddo_embed_guess_orbitals(double* C, const double* G, const NddoSpecies* const* atoms,
                               const int32_t* atomic_numbers, int32_t natom) {
  if (natom <= 0) return;
  int64_t No = 0, M = 0;
  for (int32_t a = 0; a < natom; ++a) {
    const int32_t z = atomic_numbers[a];
    const int32_t lg = nddo_guess_lmax(z);
    // Lo >= lg guarantees that an atom's guess functions fit into its own o columns; otherwise
    // they would spill into those of the next atom.
    if (z < 0 || z > 102 || atoms[a]->Lo < lg) {
      std::printf("\n NDDO guess orbitals: atom %d (atomic number %d) has fewer o shells (Lo = %d) than its"
                  " guess functions need\n", a + 1, z, atoms[a]->Lo);
      run_fatal_stop();
    }
    No += int64_t{atoms[a]->Lo + 1} * (atoms[a]->Lo + 1);
    M += int64_t{lg + 1} * (lg + 1);
  }
  vec_fill(C, 0.0, No * No);
  for (int64_t i = 0; i < M; ++i) {
    int64_t column = 0, guess = 0;
    for (int32_t a = 0; a < natom; ++a) {
      const int32_t lg = nddo_guess_lmax(atomic_numbers[a]);
      const int64_t ng = int64_t{lg + 1} * (lg + 1);
      // Rows of G have length M and rows of C length No, so the two column offsets advance
      // separately from atom to atom.
      for (int64_t k = 0; k < ng; ++k) C[i * No + column + k] = G[i * M + guess + k];
      column += int64_t{atoms[a]->Lo + 1} * (atoms[a]->Lo + 1);
      guess += ng;
    }
  }
  // Fills rows M to No - 1, one for each o function without a guess function. Two atoms with Lo =
  // 1 and Z = 1 and 6 give No = 8 and M = 5; rows 5 to 7 get their ones in columns 1 to 3.
  int64_t row = M, column = 0;
  for (int32_t a = 0; a < natom; ++a) {
    const int32_t lg = nddo_guess_lmax(atomic_numbers[a]);
    const int64_t no = int64_t{atoms[a]->Lo + 1} * (atoms[a]->Lo + 1);
    for (int64_t k = int64_t{lg + 1} * (lg + 1); k < no; ++k) C[(row++) * No + column + k] = 1.0;
    column += no;
  }
}

}  // namespace kelvane
