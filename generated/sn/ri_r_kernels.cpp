// Kernels of the fitted-integral test path: the closed-shell Fock build, the
// singlet CIS product and the two second-order CIS2 kernels. Four-index
// quantities are never stored: each is a sum over the fitting functions of
// a raw and a metric-contracted three-index array, formed by dense products.
#include <cmath>

#include "correlation/incore/incore.h"
#include "generated/sn/ri_r.h"
#include "linalg/matrix.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// C (m x n, row-major) = beta C + alpha op(A) op(B); ta / tb: the operand is
// stored transposed (k x m, n x k).
void gemm(bool ta, bool tb, int64_t m, int64_t n, int64_t k, double alpha, const double* A, const double* B,
          double beta, double* C) {
  if (m == 0 || n == 0) return;
  if (k == 0) {
    vec_scale(C, beta, m * n);
    return;
  }
  la_multiply_blocked(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n),
                      ta ? 1 : -1, tb ? 1 : -1, -1, alpha, beta);
}

// The diagonal Fock element of one orbital row c.
double orbital_level(const double* c, const double* F, int32_t N) {
  double e = 0.0;
  for (int32_t p = 0; p < N; ++p) {
    double t = 0.0;
    for (int32_t q = 0; q < N; ++q) t += F[int64_t{p} * N + q] * c[q];
    e += c[p] * t;
  }
  return e;
}

void orbital_levels(double* e, const double* C, int32_t n, const double* F, int32_t N) {
  for (int32_t k = 0; k < n; ++k) e[k] = orbital_level(C + int64_t{k} * N, F, N);
}

// half(i, q, m) = sum_p C1(i,p) (pq|m), n1 slabs of N x M.
void half_transform(double* half, const double* C1, int32_t n1, const double* R, int32_t N, int32_t M) {
  gemm(false, false, n1, int64_t{N} * M, N, 1.0, C1, R, 0.0, half);
}

// out(i, a, m) = sum_q C2(a,q) half(i, q, m), n1 x n2 x M.
void finish_transform(double* out, const double* C2, int32_t n2, const double* half, int32_t n1, int32_t N,
                      int32_t M) {
  for (int32_t i = 0; i < n1; ++i)
    gemm(false, false, n2, M, N, 1.0, C2, half + int64_t{i} * N * M, 0.0, out + int64_t{i} * n2 * M);
}

// X = 2 X - X^T for an n x n block, in place (the diagonal stays).
void two_minus_transpose(double* X, int32_t n) {
  for (int32_t a = 0; a < n; ++a) {
    for (int32_t b = 0; b < a; ++b) {
      const double ab = X[int64_t{a} * n + b], ba = X[int64_t{b} * n + a];
      X[int64_t{a} * n + b] = 2.0 * ab - ba;
      X[int64_t{b} * n + a] = 2.0 * ba - ab;
    }
  }
}

}  // namespace

namespace {

// Adds scale times the fitted J (coulomb) or K of the first nocc rows of C
// to F, through the in-core closed-shell build: R and A are packed the way it
// takes them (pair rows of M, the metric inverse as a triangle) and its packed
// result goes to both triangles of F.
void add_fitted_jk(double* F, const double* C, const double* R, const double* A, int32_t M, int32_t N,
                   int32_t nocc, bool coulomb, double scale) {
  const int64_t pairs = int64_t{N} * (N + 1) / 2, m = M;
  double* B = mem_take(pairs * m + m * (m + 1) / 2 + pairs);
  double* Vinv = B + pairs * m;
  double* P = Vinv + m * (m + 1) / 2;
  for (int64_t p = 0, k = 0; p < N; ++p)
    for (int64_t q = 0; q <= p; ++q, ++k) vec_copy(B + k * m, R + (p * N + q) * m, m);
  for (int64_t a = 0, k = 0; a < m; ++a)
    for (int64_t b = 0; b <= a; ++b, ++k) Vinv[k] = A[a * m + b];
  icci_fit_jk_ri_restricted(coulomb ? P : nullptr, coulomb ? nullptr : P, C, B, Vinv, N, nocc, M);
  for (int64_t p = 0, k = 0; p < N; ++p)
    for (int64_t q = 0; q <= p; ++q, ++k) {
      F[p * N + q] += scale * P[k];
      if (q != p) F[q * N + p] += scale * P[k];
    }
  mem_release(B);
}

}  // namespace

void oo_ri_r_add_coulomb(double* F, const double* C, const double* R, const double* A, int32_t M, int32_t N,
                         int32_t nocc) {
  add_fitted_jk(F, C, R, A, M, N, nocc, true, 0.5);  // the build's J is 2 J(D)
}

void oo_ri_r_subtract_exchange(double* F, const double* C, const double* R, const double* A, int32_t M,
                               int32_t N, int32_t nocc) {
  add_fitted_jk(F, C, R, A, M, N, nocc, false, 1.0);  // the build's K is -K(D)
}

int64_t oo_ri_r_cis_sigma_scratch(int32_t M, int32_t N, int32_t No, int32_t Nv) {
  const int64_t m = M, n = N, o = No, v = Nv;
  return v * v + o * o + n * v + 3 * n * o + 2 * n * n + 2 * m + 2 * m * n + 2 * m * o;
}

void oo_ri_r_cis_sigma(double* sigma, const double* x, const double* Co, const double* Cv, const double* F,
                       const double* R, const double* A, int32_t M, int32_t N, int32_t No, int32_t Nv) {
  const int64_t nn = int64_t{N} * N, nm = int64_t{N} * M;
  double* Fvv = mem_take(oo_ri_r_cis_sigma_scratch(M, N, No, Nv));
  double* Foo = Fvv + int64_t{Nv} * Nv;
  double* CvF = Foo + int64_t{No} * No;
  double* CoF = CvF + int64_t{N} * Nv;
  double* Xv = CoF + int64_t{N} * No;
  double* Z = Xv + int64_t{N} * No;
  double* Dx = Z + int64_t{N} * No;
  double* J = Dx + nn;
  double* g = J + nn;
  double* c = g + M;
  double* E = c + M;
  double* U = E + nm;
  double* CoE = U + nm;
  double* Q = CoE + int64_t{M} * No;
  // Fock terms.
  gemm(false, false, No, N, N, 1.0, Co, F, 0.0, CoF);
  gemm(false, true, No, No, N, 1.0, CoF, Co, 0.0, Foo);
  gemm(false, false, Nv, N, N, 1.0, Cv, F, 0.0, CvF);
  gemm(false, true, Nv, Nv, N, 1.0, CvF, Cv, 0.0, Fvv);
  gemm(true, false, No, Nv, No, -1.0, Foo, x, 1.0, sigma);
  gemm(false, false, No, Nv, Nv, 1.0, x, Fvv, 1.0, sigma);
  // Coulomb term from the fitted transition density.
  gemm(false, false, No, N, Nv, 1.0, x, Cv, 0.0, Xv);
  gemm(true, false, N, N, No, 1.0, Co, Xv, 0.0, Dx);
  gemm(false, false, 1, M, nn, 1.0, Dx, R, 0.0, g);
  gemm(false, false, 1, M, M, 1.0, g, A, 0.0, c);
  gemm(false, false, nn, 1, M, 1.0, R, c, 0.0, J);
  gemm(false, false, No, N, N, 2.0, Co, J, 0.0, Z);
  // Exchange term, one occupied orbital at a time.
  for (int32_t i = 0; i < No; ++i) {
    gemm(false, false, 1, nm, N, 1.0, Co + int64_t{i} * N, R, 0.0, E);
    gemm(false, false, No, M, N, 1.0, Co, E, 0.0, CoE);
    gemm(false, false, No, M, M, 1.0, CoE, A, 0.0, Q);
    gemm(false, false, 1, nm, N, 1.0, Xv + int64_t{i} * N, R, 0.0, U);
    gemm(false, true, No, N, M, -1.0, Q, U, 1.0, Z);
  }
  gemm(false, true, No, Nv, N, 1.0, Z, Cv, 1.0, sigma);
  mem_release(Fvv);
}

void oo_ri_r_cis_sigma_direct(double* sigma, const double* x, const double* Co, const double* Cv,
                              const double* F, const double* R, const double* A, int32_t M, int32_t N,
                              int32_t No, int32_t Nv) {
  // (pq|rs) over orbital rows c1 .. c4, every index summed in place.
  auto fitted = [&](const double* c1, const double* c2, const double* c3, const double* c4) {
    double v = 0.0;
    for (int32_t m = 0; m < M; ++m)
      for (int32_t n = 0; n < M; ++n) {
        double left = 0.0, right = 0.0;
        for (int32_t p = 0; p < N; ++p)
          for (int32_t q = 0; q < N; ++q) {
            left += c1[p] * c2[q] * R[(int64_t{p} * N + q) * M + m];
            right += c3[p] * c4[q] * R[(int64_t{p} * N + q) * M + n];
          }
        v += left * A[int64_t{m} * M + n] * right;
      }
    return v;
  };
  auto fock = [&](const double* c1, const double* c2) {
    double v = 0.0;
    for (int32_t p = 0; p < N; ++p)
      for (int32_t q = 0; q < N; ++q) v += c1[p] * F[int64_t{p} * N + q] * c2[q];
    return v;
  };
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a) {
      const double* ci = Co + int64_t{i} * N;
      const double* ca = Cv + int64_t{a} * N;
      double s = 0.0;
      for (int32_t j = 0; j < No; ++j)
        for (int32_t b = 0; b < Nv; ++b) {
          const double* cj = Co + int64_t{j} * N;
          const double* cb = Cv + int64_t{b} * N;
          double m = 2.0 * fitted(ci, ca, cj, cb) - fitted(ci, cj, ca, cb);
          if (i == j) m += fock(ca, cb);
          if (a == b) m -= fock(cj, ci);
          s += m * x[int64_t{j} * Nv + b];
        }
      sigma[int64_t{i} * Nv + a] += s;
    }
}

int64_t oo_ri_r_cis2_second_order_scratch(int32_t M, int32_t N, int32_t No, int32_t Nv) {
  const int64_t m = M, n = N, o = No, v = Nv;
  return 2 * m * o * v + m * n * o + o * o + o * v + 2 * v * v + o + v;
}

void oo_ri_r_cis2_second_order(double* sigma, const double* x, const double* Co, const double* Cv,
                               const double* F, const double* R, const double* A, int32_t M, int32_t N,
                               int32_t No, int32_t Nv) {
  const int64_t vm = int64_t{Nv} * M, ov = int64_t{No} * Nv, vv = int64_t{Nv} * Nv;
  double* B = mem_take(oo_ri_r_cis2_second_order_scratch(M, N, No, Nv));
  double* BA = B + ov * M;
  double* work = BA + ov * M;  // the half transform, then one Nv x M slab
  double* Xoo = work + int64_t{M} * N * No;
  double* Bx = Xoo + int64_t{No} * No;
  double* t = Bx + ov;
  double* Xvv = t + vv;
  double* eo = Xvv + vv;
  double* ev = eo + No;
  orbital_levels(eo, Co, No, F, N);
  orbital_levels(ev, Cv, Nv, F, N);
  half_transform(work, Co, No, R, N, M);
  finish_transform(B, Cv, Nv, work, No, N, M);
  gemm(false, false, ov, M, M, 1.0, B, A, 0.0, BA);
  auto divide = [&](int32_t i, int32_t j) {
    for (int32_t a = 0; a < Nv; ++a)
      for (int32_t b = 0; b < Nv; ++b) t[int64_t{a} * Nv + b] /= eo[i] + eo[j] - ev[a] - ev[b];
  };
  // Xoo(i,k) = sum_jab (2 tau(ij,ab) - tau(ij,ba)) (ka|jb).
  vec_fill(Xoo, 0.0, int64_t{No} * No);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j) {
      gemm(false, true, Nv, Nv, M, 1.0, B + j * vm, BA + i * vm, 0.0, t);
      divide(i, j);
      two_minus_transpose(t, Nv);
      gemm(true, false, Nv, M, Nv, 1.0, t, B + j * vm, 0.0, work);
      gemm(false, false, No, 1, vm, 1.0, BA, work, 1.0, Xoo + int64_t{i} * No);
    }
  // Xvv(c,a) = sum_ijb (2 tau(ij,bc) - tau(ij,cb)) (ib|ja).
  vec_fill(Xvv, 0.0, vv);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j) {
      gemm(false, true, Nv, Nv, M, 1.0, B + i * vm, BA + j * vm, 0.0, t);
      divide(i, j);
      two_minus_transpose(t, Nv);
      gemm(true, false, Nv, M, Nv, 1.0, t, B + i * vm, 0.0, work);
      gemm(false, true, Nv, Nv, M, 1.0, work, BA + j * vm, 1.0, Xvv);
    }
  double E2 = 0.0;
  for (int32_t i = 0; i < No; ++i) E2 += Xoo[int64_t{i} * No + i];
  vec_axpy(sigma, x, E2, ov);
  gemm(false, false, No, Nv, No, -1.0, Xoo, x, 1.0, sigma);
  gemm(false, true, No, Nv, Nv, -1.0, x, Xvv, 1.0, sigma);
  // Bx(i,a) = sum_jb x(j,b) [2 (ia|jb) - (ja|ib)].
  double* y = work;
  double* Q = work + M;
  gemm(false, false, 1, M, ov, 1.0, x, B, 0.0, y);
  gemm(false, false, ov, 1, M, 2.0, BA, y, 0.0, Bx);
  for (int32_t i = 0; i < No; ++i) {
    gemm(false, false, No, M, Nv, 1.0, x, B + i * vm, 0.0, Q);
    for (int32_t j = 0; j < No; ++j)
      gemm(false, false, Nv, 1, M, -1.0, BA + j * vm, Q + int64_t{j} * M, 1.0, Bx + int64_t{i} * Nv);
  }
  // sigma(k,c) += sum_ia [2 (kc|ia) - (ic|ka)] Bx(i,a) / D(ik,ac).
  double* L2 = Xvv;
  for (int32_t k = 0; k < No; ++k)
    for (int32_t i = 0; i < No; ++i) {
      gemm(false, true, Nv, Nv, M, 1.0, BA + k * vm, B + i * vm, 0.0, t);
      gemm(false, true, Nv, Nv, M, 1.0, BA + i * vm, B + k * vm, 0.0, L2);
      for (int32_t c = 0; c < Nv; ++c) {
        double s = 0.0;
        for (int32_t a = 0; a < Nv; ++a)
          s += (2.0 * t[int64_t{c} * Nv + a] - L2[int64_t{c} * Nv + a]) * Bx[int64_t{i} * Nv + a] /
               (eo[i] + eo[k] - ev[a] - ev[c]);
        sigma[int64_t{k} * Nv + c] += s;
      }
    }
  mem_release(B);
}

int64_t oo_ri_r_cis2_coupling_scratch(int32_t M, int32_t N, int32_t No, int32_t Nv) {
  const int64_t m = M, n = N, o = No, v = Nv;
  return 2 * m * o * v + m * n * o + m * o * o + m * v * v + m * n * v + n * o + o * v + o + v + v * v;
}

void oo_ri_r_cis2_doubles_coupling(double* sigma0, double* sigma, double x0, const double* x, const double* Co,
                                   const double* Cv, const double* F, const double* R, const double* A,
                                   int32_t M, int32_t N, int32_t No, int32_t Nv) {
  const int64_t vm = int64_t{Nv} * M, om = int64_t{No} * M, ov = int64_t{No} * Nv;
  double* B = mem_take(oo_ri_r_cis2_coupling_scratch(M, N, No, Nv));
  double* BA = B + ov * M;
  double* half_o = BA + ov * M;  // (iq|m), then V_i = Y_i - Z_i
  double* Boo = half_o + int64_t{M} * N * No;
  double* Bvv = Boo + om * No;
  double* half_v = Bvv + vm * Nv;  // (aq|m), then W_j and one Nv x M slab H
  double* CoF = half_v + int64_t{M} * N * Nv;
  double* Fov = CoF + int64_t{N} * No;
  double* eo = Fov + ov;
  double* ev = eo + No;
  double* T = ev + Nv;
  orbital_levels(eo, Co, No, F, N);
  orbital_levels(ev, Cv, Nv, F, N);
  gemm(false, false, No, N, N, 1.0, Co, F, 0.0, CoF);
  gemm(false, true, No, Nv, N, 1.0, CoF, Cv, 0.0, Fov);
  half_transform(half_o, Co, No, R, N, M);
  finish_transform(B, Cv, Nv, half_o, No, N, M);
  finish_transform(Boo, Co, No, half_o, No, N, M);
  half_transform(half_v, Cv, Nv, R, N, M);
  finish_transform(Bvv, Cv, Nv, half_v, Nv, N, M);
  gemm(false, false, ov, M, M, 1.0, B, A, 0.0, BA);
  // V_i(a,m) = sum_c x(i,c) (ca|m) - sum_k x(k,a) (ik|m); W = V + x0 B.
  double* V = half_o;
  double* W = half_v;
  double* H = W + ov * M;
  for (int32_t i = 0; i < No; ++i) {
    gemm(false, false, 1, vm, Nv, 1.0, x + int64_t{i} * Nv, Bvv, 0.0, V + i * vm);
    gemm(true, false, Nv, M, No, -1.0, x, Boo + i * om, 1.0, V + i * vm);
  }
  vec_copy(W, V, ov * M);
  vec_axpy(W, B, x0, ov * M);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t j = 0; j < No; ++j) {
      gemm(false, true, Nv, Nv, M, 1.0, BA + i * vm, W + j * vm, 0.0, T);
      gemm(false, true, Nv, Nv, M, 1.0, V + i * vm, BA + j * vm, 1.0, T);
      for (int32_t a = 0; a < Nv; ++a)
        for (int32_t b = 0; b < Nv; ++b) {
          double& tab = T[int64_t{a} * Nv + b];
          tab += Fov[int64_t{i} * Nv + a] * x[int64_t{j} * Nv + b] + Fov[int64_t{j} * Nv + b] * x[int64_t{i} * Nv + a];
          tab /= eo[i] + eo[j] - ev[a] - ev[b];
        }
      two_minus_transpose(T, Nv);
      // H(b,m) = sum_a Tt(a,b) (ia|m) contracted with the metric.
      gemm(true, false, Nv, M, Nv, 1.0, T, BA + i * vm, 0.0, H);
      *sigma0 += vec_dot(B + j * vm, H, vm);
      double* sj = sigma + int64_t{j} * Nv;
      for (int32_t a = 0; a < Nv; ++a) vec_axpy(sj, T + int64_t{a} * Nv, Fov[int64_t{i} * Nv + a], Nv);
      gemm(false, false, Nv, 1, vm, 1.0, Bvv, H, 1.0, sj);
      gemm(false, true, No, Nv, M, -1.0, Boo + j * om, H, 1.0, sigma);
    }
  mem_release(B);
}

}  // namespace kelvane
