// Plain and normalised folding of the set-2 functions and their responses.
#include "qmmodel/folding.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/matrix.h"
#include "linalg/packed.h"
#include "linalg/vector.h"
#include "qmmodel/basis_layout.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

int64_t packed(int64_t n) { return n * (n + 1) / 2; }

// out = in ./ G (out may be in).
void divide_by_gaps(double* out, const double* in, const double* e, double shift, int32_t n1, int32_t n2) {
  for (int32_t i = 0; i < n1; ++i) {
    const double* a = in + int64_t{i} * n2;
    double* o = out + int64_t{i} * n2;
    const double ei = e[i] - shift;
    for (int32_t k = 0; k < n2; ++k) o[k] = a[k] / (e[n1 + k] - ei);
  }
}

// Packed out = a (A B^T + B A^T) + beta out over N1 x N2 operands.
void sym_product(double* out, const double* A, const double* B, double a, double beta, int32_t n1, int32_t n2) {
  la_multiply_blocked(A, B, out, n1, n2, n1, -1, 1, 0, a, beta);
  la_multiply_blocked(B, A, out, n1, n2, n1, -1, 1, 0, a, 1.0);
}

// out = beta out + a D M (D packed over N1, M and out N1 x N2).
void density_times(double* out, const double* D, const double* M, double a, double beta, int32_t n1, int32_t n2) {
  la_multiply_blocked(D, M, out, n1, n1, n2, 0, -1, -1, a, beta);
}

// Replaces every entry of q by the mean over its shell.
void shell_average(double* q, const int32_t* shells, int32_t) { qm_average_groups(q, q, shells); }

void row_dots(double* y, const double* A, const double* B, int32_t n1, int32_t n2) {
  vec_fill(y, 0.0, n1);
  vec_add_row_dots(y, A, B, n2, n1);
}

// out_ia = in_ia * s_i (+ out when add).
void scale_rows(double* out, const double* in, const double* s, int32_t n1, int32_t n2, bool add) {
  for (int32_t i = 0; i < n1; ++i) {
    const double* a = in + int64_t{i} * n2;
    double* o = out + int64_t{i} * n2;
    if (add)
      for (int32_t k = 0; k < n2; ++k) o[k] += s[i] * a[k];
    else
      for (int32_t k = 0; k < n2; ++k) o[k] = s[i] * a[k];
  }
}

}  // namespace

void qm_fold_set2(double* Pc, double* h, double* X, const double* D, const double* V, const double* e, double shift,
                  int32_t n1, int32_t n2) {
  if (n1 < 1) return;
  if (n2 < 1) {
    if (Pc != nullptr) vec_fill(Pc, 0.0, packed(n1));
    return;
  }
  divide_by_gaps(X, V, e, shift, n1, n2);
  if (Pc == nullptr) return;
  sym_product(Pc, X, V, -0.5, 0.0, n1, n2);
  // h = (-D V / 2) ./ G - D X / 2.
  density_times(h, D, V, -0.5, 0.0, n1, n2);
  divide_by_gaps(h, h, e, shift, n1, n2);
  density_times(h, D, X, -0.5, 1.0, n1, n2);
}

void qm_fold_set2_response(double* P1, double* h1, const double* X, const double* D, const double* D1,
                           const double* V, const double* V1, const double* e, double shift, int32_t n1, int32_t n2) {
  if (n1 < 1) return;
  if (n2 < 1) {
    vec_fill(P1, 0.0, packed(n1));
    return;
  }
  const int64_t size = int64_t{n1} * n2;
  double* X1 = mem_take<double>(size);
  divide_by_gaps(X1, V1, e, shift, n1, n2);
  sym_product(P1, X, V1, -0.5, 0.0, n1, n2);
  sym_product(P1, X1, V, -0.5, 1.0, n1, n2);
  density_times(h1, D, V1, -0.5, 0.0, n1, n2);
  if (D1 != nullptr) density_times(h1, D1, V, -0.5, 1.0, n1, n2);
  divide_by_gaps(h1, h1, e, shift, n1, n2);
  density_times(h1, D, X1, -0.5, 1.0, n1, n2);
  if (D1 != nullptr) density_times(h1, D1, X, -0.5, 1.0, n1, n2);
  mem_release(X1);
}

void qm_fold_set2_normalised(double* Pc, double* h, double* Y, double* T, const double* D, const double* V,
                             const int32_t* shells, const double* e, double shift, int32_t n1, int32_t n2) {
  if (n1 < 1) return;
  if (n2 < 1) {
    if (Pc != nullptr) vec_fill(Pc, 0.0, packed(n1));
    return;
  }
  const int64_t size = int64_t{n1} * n2;
  double* X = mem_take<double>(size + 2 * int64_t{n1});
  double* w = X + size;
  double* u = w + n1;
  divide_by_gaps(X, V, e, shift, n1, n2);
  row_dots(w, X, X, n1, n2);
  shell_average(w, shells, n1);
  for (int32_t i = 0; i < n1; ++i) w[i] = 1.0 / (1.0 + w[i]);
  scale_rows(Y, X, w, n1, n2, false);
  if (Pc != nullptr) sym_product(Pc, Y, V, -0.5, 0.0, n1, n2);
  density_times(T, D, V, -0.5, 0.0, n1, n2);
  if (h != nullptr) {
    divide_by_gaps(h, T, e, shift, n1, n2);
    scale_rows(h, h, w, n1, n2, false);
    row_dots(u, V, h, n1, n2);
    shell_average(u, shells, n1);
    density_times(h, D, Y, -0.5, 1.0, n1, n2);
    // h -= 2 u_i (Y ./ G)_ia, with X as scratch for Y ./ G.
    divide_by_gaps(X, Y, e, shift, n1, n2);
    for (int32_t i = 0; i < n1; ++i) u[i] *= -2.0;
    scale_rows(h, X, u, n1, n2, true);
  }
  mem_release(X);
}

void qm_fold_set2_normalised_response(double* P1, double* h1, const double* Y, const double* T, const double* D,
                                      const double* D1, const double* V, const double* V1, const int32_t* shells,
                                      const double* e, double shift, int32_t n1, int32_t n2) {
  if (n1 < 1) return;
  if (n2 < 1) {
    vec_fill(P1, 0.0, packed(n1));
    return;
  }
  const int64_t size = int64_t{n1} * n2;
  double* X = mem_take<double>(3 * size + 4 * int64_t{n1});
  double* X1 = X + size;
  double* Y1 = X1 + size;
  double* q = Y1 + size;
  double* u = q + n1;
  double* w = u + n1;
  double* w1 = w + n1;
  divide_by_gaps(X, V, e, shift, n1, n2);
  divide_by_gaps(X1, V1, e, shift, n1, n2);
  row_dots(q, X, X, n1, n2);
  row_dots(u, X, X1, n1, n2);
  shell_average(q, shells, n1);
  shell_average(u, shells, n1);
  for (int32_t i = 0; i < n1; ++i) {
    w[i] = 1.0 / (1.0 + q[i]);
    w1[i] = -2.0 * w[i] * w[i] * u[i];
  }
  scale_rows(Y1, X, w1, n1, n2, false);
  scale_rows(Y1, X1, w, n1, n2, true);
  sym_product(P1, Y, V1, -0.5, 0.0, n1, n2);
  sym_product(P1, Y1, V, -0.5, 1.0, n1, n2);
  // A1 (in h1) = ((-D V1 - D1 V) / 2 ./ G) w + (T ./ G) w1; B = (T ./ G) w in X.
  density_times(h1, D, V1, -0.5, 0.0, n1, n2);
  if (D1 != nullptr) density_times(h1, D1, V, -0.5, 1.0, n1, n2);
  divide_by_gaps(h1, h1, e, shift, n1, n2);
  scale_rows(h1, h1, w, n1, n2, false);
  divide_by_gaps(X1, T, e, shift, n1, n2);
  scale_rows(h1, X1, w1, n1, n2, true);
  scale_rows(X, X1, w, n1, n2, false);
  // t = V . B, f = V1 . B + V . A1 (row dots, shell-averaged).
  row_dots(q, V, X, n1, n2);
  row_dots(u, V1, X, n1, n2);
  vec_add_row_dots(u, V, h1, n2, n1);
  shell_average(q, shells, n1);
  shell_average(u, shells, n1);
  density_times(h1, D, Y1, -0.5, 1.0, n1, n2);
  if (D1 != nullptr) density_times(h1, D1, Y, -0.5, 1.0, n1, n2);
  // h1 -= 2 (t_i (Y1 ./ G) + f_i (Y ./ G)).
  divide_by_gaps(X, Y1, e, shift, n1, n2);
  divide_by_gaps(X1, Y, e, shift, n1, n2);
  for (int32_t i = 0; i < n1; ++i) {
    q[i] *= -2.0;
    u[i] *= -2.0;
  }
  scale_rows(h1, X, q, n1, n2, true);
  scale_rows(h1, X1, u, n1, n2, true);
  mem_release(X);
}

double qm_smallest_fold_gap(int32_t* i, int32_t* a, const double* e, double shift, int32_t n1, int32_t n2) {
  double best = INFINITY;
  for (int32_t p = 0; p < n1; ++p)
    for (int32_t q = 0; q < n2; ++q) {
      const double g = std::fabs(e[n1 + q] - e[p] + shift);
      if (g < best) {
        best = g;
        if (i != nullptr) *i = p;
        if (a != nullptr) *a = q;
      }
    }
  return best;
}

double qm_test_folding(const double* D, const double* V, const double* D1, const double* V1, const int32_t* shells,
                       const double* e, double shift, int32_t n1, int32_t n2, int32_t normalised) {
  const int64_t size = int64_t{n1} * n2, pn = packed(n1);
  double* work = mem_take<double>(8 * size + 5 * pn + 2);
  double* Vw = work;
  double* h = Vw + size;
  double* h1 = h + size;
  double* hp = h1 + size;
  double* hm = hp + size;
  double* X = hm + size;
  double* T = X + size;
  double* Pc = T + size + size;
  double* P1 = Pc + pn;
  double* Pp = P1 + pn;
  double* Pm = Pp + pn;
  double* Dw = Pm + pn;
  auto fold = [&](double* P, double* hh, const double* DD, const double* VV) {
    if (normalised != 0)
      qm_fold_set2_normalised(P, hh, X, T, DD, VV, shells, e, shift, n1, n2);
    else
      qm_fold_set2(P, hh, X, DD, VV, e, shift, n1, n2);
  };
  const double step = 1e-5;
  double worst = 0.0;
  // h against half the derivative of tr(Pc D) in V.
  fold(Pc, h, D, V);
  vec_copy(Vw, V, size);
  for (int64_t k = 0; k < size; ++k) {
    Vw[k] = V[k] + step;
    fold(Pp, hp, D, Vw);
    const double ep = vec_trace_product(Pp, D, n1, 0, 0);
    Vw[k] = V[k] - step;
    fold(Pm, hm, D, Vw);
    const double em = vec_trace_product(Pm, D, n1, 0, 0);
    Vw[k] = V[k];
    worst = std::max(worst, std::fabs(h[k] - 0.25 * (ep - em) / step));
  }
  const double dh = worst;
  // P1 and h1 against the differences along (V1, D1).
  fold(Pc, h, D, V);
  if (normalised != 0)
    qm_fold_set2_normalised_response(P1, h1, X, T, D, D1, V, V1, shells, e, shift, n1, n2);
  else
    qm_fold_set2_response(P1, h1, X, D, D1, V, V1, e, shift, n1, n2);
  for (int32_t sign = 1; sign >= -1; sign -= 2) {
    for (int64_t k = 0; k < size; ++k) Vw[k] = V[k] + sign * step * V1[k];
    for (int64_t k = 0; k < pn; ++k) Dw[k] = D[k] + sign * step * (D1 != nullptr ? D1[k] : 0.0);
    fold(sign > 0 ? Pp : Pm, sign > 0 ? hp : hm, Dw, Vw);
  }
  double d1 = 0.0;
  for (int64_t k = 0; k < pn; ++k) d1 = std::max(d1, std::fabs(P1[k] - (Pp[k] - Pm[k]) / (2 * step)));
  for (int64_t k = 0; k < size; ++k) d1 = std::max(d1, std::fabs(h1[k] - (hp[k] - hm[k]) / (2 * step)));
  std::printf(" fold%s: dh=%.3e d1=%.3e\n", normalised != 0 ? " normalised" : "", dh, d1);
  mem_release(work);
  return std::max(dh, d1);
}

}  // namespace kelvane
