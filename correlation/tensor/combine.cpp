// Slot combinations and overlaps of records.
#include <cmath>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/frame.h"

namespace kelvane {

using namespace tensor;

namespace {

// Z[zslot] := beta Z[zslot] + sum coef[k] Y[yfirst+k] over slices of S
// doubles and d outer indices; adapt > 0: each adapt x adapt block of a Y
// slice becomes 2B - B^T.
void combine(const char* Z, const char* Y, const double* coef, double beta, int32_t zslot,
             int32_t yfirst, int32_t n, int64_t S, int32_t d, int32_t adapt) {
  const int32_t h = local_count(d);
  Scratch pool({S, S, n + 1});
  double* z = pool.take(S);
  double* y = pool.take(S);
  double* c = pool.take(n + 1);
  c[0] = beta;
  if (master() && n > 0 && coef) vec_copy(c + 1, coef, n);
  broadcast(c, 1, 0);
  if (n > 0) broadcast(c + 1, n, 0);
  beta = c[0];
  for (int32_t i = 0; i < d; ++i) {
    if (!owns(i)) continue;
    if (beta != 0.0) {
      read_slice(Z, z, S, i, zslot, h);
      if (beta != 1.0) vec_scale(z, beta, S);
    } else {
      vec_fill(z, 0.0, S);
    }
    for (int32_t k = 0; k < n; ++k) {
      if (c[k + 1] == 0.0) continue;
      if (adapt > 0) {
        read_slice(Y, y, S, i, yfirst + k, h);
        pre_op_blocks(y, adapt, S / (int64_t{adapt} * adapt), 2);
        vec_axpy(z, y, c[k + 1], S);
      } else {
        vec_axpy(z, view_slice(Y, y, S, i, yfirst + k, h), c[k + 1], S);
      }
    }
    write_slice(Z, z, S, i, zslot, h);
  }
}

// out[k] (= or +=) <X[xfirst+k] | Y[yslot]> summed onto the master.
void dot(const char* X, const char* Y, double* out, int32_t xfirst, int32_t yslot, int32_t n,
         int64_t S, int32_t d, int32_t adapt, bool add) {
  const int32_t m = n < 0 ? -n : n;
  const int32_t h = local_count(d);
  Scratch pool({S, S, m});
  double* x = pool.take(S);
  double* y = pool.take(S);
  double* r = pool.take(m);
  vec_fill(r, 0.0, m);
  for (int32_t i = 0; i < d; ++i) {
    if (!owns(i)) continue;
    read_slice(Y, y, S, i, yslot, h);
    if (adapt > 0) pre_op_blocks(y, adapt, S / (int64_t{adapt} * adapt), 2);
    for (int32_t k = 0; k < m; ++k) r[k] += vec_dot(view_slice(X, x, S, i, xfirst + k, h), y, S);
  }
  sum_onto(r, m, 0);
  if (master())
    for (int32_t k = 0; k < m; ++k) out[k] = add ? out[k] + r[k] : r[k];
}

}  // namespace

void ten_add_transposed_vvoo(const char* Z, const char* Y, double coef, int32_t No, int32_t Nv) {
  const int64_t nn = int64_t{Nv} * Nv, S = nn * No;
  Scratch pool({S, S, 1});
  double* z = pool.take(S);
  double* y = pool.take(S);
  double* c = pool.take(1);
  c[0] = coef;
  broadcast(c, 1, 0);
  for (int32_t j = 0; j < No; ++j) {
    if (!owns(j)) continue;
    read_slice(Z, z, S, j);
    const double* yj = view_slice(Y, y, S, j);
    for (int32_t i = 0; i < No; ++i) vec_add_transposed(z + nn * i, yj + nn * i, 1.0, c[0], Nv);
    write_slice(Z, z, S, j);
  }
}

void ten_combine_replicated_slots(const char* Z, const char* Y, const double* coef, double beta,
                                  int32_t zslot, int32_t yfirst, int32_t n, int32_t rows,
                                  int32_t cols) {
  if (!master()) return;
  const int64_t B = int64_t{rows} * cols;
  Scratch pool({B, B});
  double* z = pool.take(B);
  double* y = pool.take(B);
  if (beta != 0.0) {
    read_all(Z, z, B, zslot * B);
    if (beta != 1.0) vec_scale(z, beta, B);
  } else {
    vec_fill(z, 0.0, B);
  }
  for (int32_t k = 0; k < n; ++k) {
    if (coef[k] == 0.0) continue;
    read_all(Y, y, B, (yfirst + k) * B);
    vec_axpy(z, y, coef[k], B);
  }
  write_all(Z, z, B, zslot * B);
}

void ten_combine_vvoo_slots(const char* Z, const char* Y, const double* coef, double beta,
                            int32_t zslot, int32_t yfirst, int32_t n, int32_t No, int32_t Nv,
                            int32_t spin) {
  combine(Z, Y, coef, beta, zslot, yfirst, n, int64_t{No} * Nv * Nv, No, spin ? Nv : 0);
}

void ten_combine_distributed_slots(const char* Z, const char* Y, const double* coef, double beta,
                                   int32_t zslot, int32_t yfirst, int32_t n, int32_t c, int32_t d,
                                   int32_t a, int32_t b) {
  combine(Z, Y, coef, beta, zslot, yfirst, n, int64_t{c} * ten_block_doubles(a, b), d, 0);
}

void ten_combine_voo_slots(const char* Z, const char* Y, const double* coef, double beta,
                           int32_t zslot, int32_t yfirst, int32_t n, int32_t No, int32_t m) {
  combine(Z, Y, coef, beta, zslot, yfirst, n, int64_t{No} * m, No, 0);
}

void ten_dot_replicated_slots(const char* X, const char* Y, double* out, int32_t xfirst,
                              int32_t yslot, int32_t n, int32_t rows, int32_t cols) {
  if (!master()) return;
  const int64_t B = int64_t{rows} * cols;
  Scratch pool({B, B});
  double* x = pool.take(B);
  double* y = pool.take(B);
  read_all(Y, y, B, yslot * B);
  for (int32_t k = 0; k < n; ++k) {
    read_all(X, x, B, (xfirst + k) * B);
    out[k] = 2.0 * vec_dot(x, y, B);
  }
}

void ten_add_dot_replicated_slots(const char* X, const char* Y, double* out, int32_t xfirst,
                                  int32_t yslot, int32_t n, int32_t m) {
  if (!master()) return;
  Scratch pool({int64_t{m}, int64_t{m}});
  double* x = pool.take(m);
  double* y = pool.take(m);
  read_all(Y, y, m, int64_t{yslot} * m);
  for (int32_t k = 0; k < n; ++k) {
    read_all(X, x, m, int64_t{xfirst + k} * m);
    out[k] += vec_dot(x, y, m);
  }
}

void ten_dot_vvoo_slots(const char* X, const char* Y, double* out, int32_t xfirst, int32_t yslot,
                        int32_t n, int32_t No, int32_t Nv) {
  dot(X, Y, out, xfirst, yslot, n, int64_t{No} * Nv * Nv, No, n >= 0 ? Nv : 0, false);
}

void ten_dot_distributed_slots(const char* X, const char* Y, double* out, int32_t xfirst,
                               int32_t yslot, int32_t n, int32_t c, int32_t d, int32_t a,
                               int32_t b) {
  dot(X, Y, out, xfirst, yslot, n, int64_t{c} * ten_block_doubles(a, b), d, 0, false);
}

void ten_dot_voo_slots(const char* X, const char* Y, double* out, int32_t xfirst, int32_t yslot,
                       int32_t n, int32_t No, int32_t m) {
  const int64_t S = int64_t{No} * m;
  const int32_t h = local_count(No);
  Scratch pool({S, S * No, n});
  double* x = pool.take(S);
  double* full = pool.take(S * No);
  double* r = pool.take(n);
  vec_fill(full, 0.0, S * No);
  vec_fill(r, 0.0, n);
  // The spin-adapted Y~ of the whole slot on every node.
  for (int32_t i = 0; i < No; ++i) {
    if (owns(i)) read_slice(Y, x, S, i, yslot, h);
    broadcast(x, S, owner(i));
    for (int32_t j = 0; j < No; ++j) {
      vec_axpy(full + (int64_t{i} * No + j) * m, x + int64_t{j} * m, 2.0, m);
      vec_axpy(full + (int64_t{j} * No + i) * m, x + int64_t{j} * m, -1.0, m);
    }
  }
  for (int32_t i = 0; i < No; ++i) {
    if (!owns(i)) continue;
    for (int32_t k = 0; k < n; ++k) {
      read_slice(X, x, S, i, xfirst + k, h);
      r[k] += vec_dot(x, full + int64_t{i} * S, S);
    }
  }
  sum_onto(r, n, 0);
  if (master())
    for (int32_t k = 0; k < n; ++k) out[k] += r[k];
}

}  // namespace kelvane
