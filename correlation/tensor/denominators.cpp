// Orbital-energy denominators and diagonal densities.
#include <cstring>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/frame.h"

namespace kelvane {

using namespace tensor;

namespace {

inline double update(double g, double delta, double scale, int32_t sign) {
  return sign < 0 ? scale * g * (1.0 / delta) : delta * scale * g;
}

// One slice of No1 blocks (outer index i) with the element difference
// ev1[a] + ev2[b] - eo1[j] - eo2[i] (nb = 0: three-index, no b).
int64_t denominator_slice(int32_t n_j, int32_t na, int32_t nb) {
  return int64_t{na} * (nb > 0 ? nb : 1) * n_j;
}

void denominator_slices(Scratch& pool, const char* Z, const char* G, const double* eo1,
                        const double* eo2, const double* ev1, const double* ev2, double beta,
                        double scale, int32_t n_j, int32_t n_i, int32_t na, int32_t nb,
                        int32_t sign) {
  const int64_t block = int64_t{na} * (nb > 0 ? nb : 1);
  const int64_t S = block * n_j;
  double* z = pool.take(S);
  double* g = pool.take(S);
  for (int32_t i = 0; i < n_i; ++i) {
    if (!owns(i)) continue;
    start_slice(Z, z, S, i, beta);
    read_slice(G, g, S, i);
    for (int32_t j = 0; j < n_j; ++j) {
      double* zb = z + j * block;
      const double* gb = g + j * block;
      for (int32_t b = 0; b < (nb > 0 ? nb : 1); ++b) {
        for (int32_t a = 0; a < na; ++a) {
          const double delta = nb > 0 ? ev1[a] + ev2[b] - eo1[j] - eo2[i] : ev1[a] - eo1[j] - eo2[i];
          zb[a + int64_t{na} * b] += update(gb[a + int64_t{na} * b], delta, scale, sign);
        }
      }
    }
    write_slice(Z, z, S, i);
  }
}

}  // namespace

void ten_apply_denominator_vo(const char* Z, const char* G, const char* eo, const char* ev,
                              double beta, double scale, int32_t No, int32_t Nv, int32_t sign) {
  if (!master()) return;
  const int64_t n = int64_t{No} * Nv;
  Scratch pool({n, n, No, Nv});
  double* z = pool.take(n);
  double* g = pool.take(n);
  double* o = pool.take(No);
  double* v = pool.take(Nv);
  start_replicated(Z, z, n, beta);
  read_all(G, g, n);
  read_all(eo, o, No);
  read_all(ev, v, Nv);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a)
      z[a + int64_t{Nv} * i] += update(g[a + int64_t{Nv} * i], v[a] - o[i], scale, sign);
  write_all(Z, z, n);
}

void ten_apply_denominator_vvoo(const char* Z, const char* G, const char* eo, const char* ev,
                                double beta, double scale, int32_t No, int32_t Nv, int32_t sign) {
  ten_apply_denominator_vvoo_open(Z, G, eo, eo, ev, ev, beta, scale, No, No, Nv, Nv, sign);
}

void ten_apply_denominator_voo(const char* Z, const char* G, const char* eo, const char* ev,
                               double beta, double scale, int32_t No, int32_t Nv, int32_t sign) {
  const int64_t S = denominator_slice(No, Nv, 0);
  Scratch pool({No, Nv, S, S});
  double* o = pool.take(No);
  double* v = pool.take(Nv);
  read_broadcast(eo, o, No);
  read_broadcast(ev, v, Nv);
  denominator_slices(pool, Z, G, o, o, v, nullptr, beta, scale, No, No, Nv, 0, sign);
}

void ten_apply_denominator_vvoo_open(const char* Z, const char* G, const char* eo1,
                                     const char* eo2, const char* ev1, const char* ev2,
                                     double beta, double scale, int32_t No1, int32_t No2,
                                     int32_t Nv1, int32_t Nv2, int32_t sign) {
  const int64_t S = denominator_slice(No1, Nv1, Nv2);
  Scratch pool({No1, No2, Nv1, Nv2, S, S});
  double* o1 = pool.take(No1);
  double* o2 = pool.take(No2);
  double* v1 = pool.take(Nv1);
  double* v2 = pool.take(Nv2);
  read_broadcast(eo1, o1, No1);
  read_broadcast(eo2, o2, No2);
  read_broadcast(ev1, v1, Nv1);
  read_broadcast(ev2, v2, Nv2);
  denominator_slices(pool, Z, G, o1, o2, v1, v2, beta, scale, No1, No2, Nv1, Nv2, sign);
}

void ten_apply_diagonal_vector(const char* Z, const char* G, const char* D, double beta,
                               double scale, int32_t n, int32_t sign) {
  if (!master()) return;
  Scratch pool({n, n, n});
  double* z = pool.take(n);
  double* g = pool.take(n);
  double* d = pool.take(n);
  start_replicated(Z, z, n, beta);
  read_all(G, g, n);
  read_all(D, d, n);
  for (int32_t p = 0; p < n; ++p) z[p] -= sign < 0 ? scale * g[p] / d[p] : scale * d[p] * g[p];
  write_all(Z, z, n);
}

void ten_add_singles_diagonal_density(const char* X, const char* Y, const char* d_o,
                                      const char* d_v, double scale, double accumulate,
                                      int32_t No, int32_t Nv) {
  if (!master()) return;
  const int64_t n = int64_t{No} * Nv;
  Scratch pool({n, n, No, Nv});
  double* x = pool.take(n);
  double* y = pool.take(n);
  double* o = pool.take(No);
  double* v = pool.take(Nv);
  read_all(X, x, n);
  read_all(Y, y, n);
  start_replicated(d_o, o, No, accumulate != 0.0 ? 1.0 : 0.0);
  start_replicated(d_v, v, Nv, accumulate != 0.0 ? 1.0 : 0.0);
  for (int32_t i = 0; i < No; ++i)
    for (int32_t a = 0; a < Nv; ++a) {
      const double t = scale * x[a + int64_t{Nv} * i] * y[a + int64_t{Nv} * i];
      o[i] -= t;
      v[a] += t;
    }
  write_all(d_o, o, No);
  write_all(d_v, v, Nv);
}

namespace {

// Partial diagonal densities of the owned slices of an (n_a, n_b, n_j, n_i)
// pair of records; half != 0: x = scale X (Y(a,b) - Y(b,a)/2) (square blocks).
void diagonal_density(Scratch& pool, const char* X, const char* Y, double scale, int32_t n_j,
                      int32_t n_i, int32_t na, int32_t nb, bool half, double* o1, double* o2,
                      double* v1, double* v2) {
  const int64_t block = int64_t{na} * nb, S = block * n_j;
  double* x = pool.take(S);
  double* y = pool.take(S);
  for (int32_t i = 0; i < n_i; ++i) {
    if (!owns(i)) continue;
    read_slice(X, x, S, i);
    read_slice(Y, y, S, i);
    for (int32_t j = 0; j < n_j; ++j) {
      const double* xb = x + j * block;
      const double* yb = y + j * block;
      for (int32_t b = 0; b < nb; ++b)
        for (int32_t a = 0; a < na; ++a) {
          const double yv = half ? yb[a + int64_t{na} * b] - 0.5 * yb[b + int64_t{na} * a]
                                 : yb[a + int64_t{na} * b];
          const double t = half ? yv * (xb[a + int64_t{na} * b] * scale)
                                : scale * xb[a + int64_t{na} * b] * yv;
          o1[j] -= t;
          o2[i] -= t;
          v1[a] += t;
          v2[b] += t;
        }
    }
  }
}

}  // namespace

void ten_add_doubles_diagonal_density(const char* X, const char* Y, const char* d_o,
                                      const char* d_v, double scale, double beta, int32_t No,
                                      int32_t Nv) {
  const int64_t S = int64_t{Nv} * Nv * No;
  Scratch pool({No, Nv, S, S});
  double* o = pool.take(No);
  double* v = pool.take(Nv);
  start_replicated(d_o, o, No, beta);
  start_replicated(d_v, v, Nv, beta);
  diagonal_density(pool, X, Y, scale, No, No, Nv, Nv, true, o, o, v, v);
  sum_onto(o, No, 0);
  sum_onto(v, Nv, 0);
  if (master()) {
    write_all(d_o, o, No);
    write_all(d_v, v, Nv);
  }
}

void ten_add_open_diagonal_density(const char* X, const char* Y, const char* d_o1,
                                   const char* d_o2, const char* d_v1, const char* d_v2,
                                   double scale, double beta, int32_t No1, int32_t No2,
                                   int32_t Nv1, int32_t Nv2) {
  const bool same = std::strcmp(d_o1, d_o2) == 0;
  const int64_t S = int64_t{Nv1} * Nv2 * No1;
  Scratch pool({No1, No2, Nv1, Nv2, S, S});
  double* o1 = pool.take(No1);
  double* o2 = pool.take(No2);
  double* v1 = pool.take(Nv1);
  double* v2 = pool.take(Nv2);
  start_replicated(d_o1, o1, No1, beta);
  start_replicated(d_v1, v1, Nv1, beta);
  if (same) {
    vec_fill(o2, 0.0, No2);
    vec_fill(v2, 0.0, Nv2);
  } else {
    start_replicated(d_o2, o2, No2, beta);
    start_replicated(d_v2, v2, Nv2, beta);
  }
  diagonal_density(pool, X, Y, scale, No1, No2, Nv1, Nv2, false, o1, o2, v1, v2);
  sum_onto(o1, No1, 0);
  sum_onto(o2, No2, 0);
  sum_onto(v1, Nv1, 0);
  sum_onto(v2, Nv2, 0);
  if (!master()) return;
  if (same) {
    vec_axpy(o1, o2, 1.0, No1);
    vec_axpy(v1, v2, 1.0, Nv1);
    write_all(d_o1, o1, No1);
    write_all(d_v1, v1, Nv1);
  } else {
    write_all(d_o1, o1, No1);
    write_all(d_o2, o2, No2);
    write_all(d_v1, v1, Nv1);
    write_all(d_v2, v2, Nv2);
  }
}

}  // namespace kelvane
