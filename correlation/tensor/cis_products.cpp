// The diagonal and the sigma vectors of configuration interaction with
// single substitutions on the stored (vv|oo) and (vv|oo)-exchange records:
// the preconditioner and the matrix-vector products of the CIS iteration.
#include "correlation/tensor/frame.h"
#include "correlation/tensor/kernels/kernels.h"

namespace kelvane {

using namespace tensor;

void ten_cis_diagonal(const char* X, const char* Y, const char* eo, const char* ev, const char* E,
                      int32_t No, int32_t Nv) {
  const int64_t n = int64_t{Nv} * No, nn = int64_t{Nv} * Nv;
  Scratch pool({n, n, nn, No, Nv});
  double* x = pool.take(n);
  double* y = pool.take(n);
  double* B = pool.take(nn);
  double* o = pool.take(No);
  double* v = pool.take(Nv);
  vec_fill(x, 0.0, n);
  vec_fill(y, 0.0, n);
  const int64_t S = nn * No;
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    // The diagonal pair block (.,.,i,i) of each record.
    for (int pass = 0; pass < 2; ++pass) {
      read_part(pass == 0 ? X : Y, B, S, i, i * nn, nn);
      double* d = (pass == 0 ? x : y) + int64_t{Nv} * i;
      for (int32_t a = 0; a < Nv; ++a) d[a] = B[a + int64_t{Nv} * a];
    }
  }
  sum_onto(x, n, 0);
  sum_onto(y, n, 0);
  if (!master()) return;
  read_all(eo, o, No);
  read_all(ev, v, Nv);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a) {
      const int64_t p = a + int64_t{Nv} * i;
      x[p] = 2.0 * x[p] + (v[a] - o[i]) - y[p];
    }
  write_all(E, x, n);
}

void ten_cis_sigma_vectors(const char* X, const char* Y, const char* eo, const char* ev,
                           const char* T, const char* S, int32_t first, int32_t count, int32_t No,
                           int32_t Nv) {
  if (count <= 0) return;
  const int64_t n = int64_t{Nv} * No, nn = int64_t{Nv} * Nv, slice = nn * No,
                all = n * count, col = int64_t{Nv} * count;
  Scratch pool({all, all, slice, slice, slice, col, No, Nv});
  double* t = pool.take(all);
  double* R = pool.take(all);
  double* xs = pool.take(slice);
  double* ys = pool.take(slice);
  double* M = pool.take(slice);
  double* ti = pool.take(col);
  double* o = pool.take(No);
  double* v = pool.take(Nv);
  if (master()) read_all(T, t, all, n * first);
  broadcast(t, all, 0);
  // R_k(a,j) = sum_i sum_b [2X(a,b,j,i) - Y(b,a,j,i)] T_k(b,i): for every
  // owned slice i, the combined slice M((a,j), b) times the batch's columns
  // i side by side, one product per slice.
  vec_fill(R, 0.0, all);
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    read_slice(X, xs, slice, i);
    read_slice(Y, ys, slice, i);
    for (int32_t j = 0; j < No; ++j) {
      const double* x = xs + j * nn;
      const double* y = ys + j * nn;
      for (int32_t b = 0; b < Nv; ++b) {
        double* m = M + int64_t{Nv} * j + n * b;
        for (int32_t a = 0; a < Nv; ++a) m[a] = 2.0 * x[a + int64_t{Nv} * b] - y[b + int64_t{Nv} * a];
      }
    }
    for (int32_t k = 0; k < count; ++k) vec_copy(ti + int64_t{Nv} * k, t + k * n + int64_t{Nv} * i, Nv);
    gemm(M, ti, R, static_cast<int32_t>(n), Nv, count, 1, 1, 1, 1.0);
  }
  sum_onto(R, all, 0);
  if (!master()) return;
  read_all(eo, o, No);
  read_all(ev, v, Nv);
  for (int32_t k = 0; k < count; ++k)
    for (int32_t j = 0; j < No; ++j) {
      double* rk = R + k * n + int64_t{Nv} * j;
      const double* tk = t + k * n + int64_t{Nv} * j;
      for (int32_t a = 0; a < Nv; ++a) rk[a] += (v[a] - o[j]) * tk[a];
    }
  write_all(S, R, all, n * first);
}

}  // namespace kelvane
