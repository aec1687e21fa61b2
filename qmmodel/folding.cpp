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

int64_t eights(int64_t k) { return (k + 7) / 8 * 8; }

// out[r][j] = sum_p M[r ld + index[p]] B[p][j] for r < rows and j < width
// (a multiple of eight; the rows of B and out are `width` long), p from 0
// to inner - 1 in order: four rows and eight columns at a time summed in
// registers, each element in the same order whatever its place.
[[gnu::target_clones("avx512f", "avx2", "default")]] void gathered_product(double* out, const double* M, int64_t ld,
                                                                           const int32_t* index, int32_t inner,
                                                                           const double* B, int32_t width,
                                                                           int64_t rows) {
  int64_t r = 0;
  for (; r + 4 <= rows; r += 4) {
    const double* m0 = M + r * ld;
    const double* m1 = m0 + ld;
    const double* m2 = m1 + ld;
    const double* m3 = m2 + ld;
    for (int32_t j0 = 0; j0 < width; j0 += 8) {
      double a0[8] = {}, a1[8] = {}, a2[8] = {}, a3[8] = {};
      for (int32_t p = 0; p < inner; ++p) {
        const double* b = B + int64_t{p} * width + j0;
        const int32_t x = index[p];
        const double s0 = m0[x], s1 = m1[x], s2 = m2[x], s3 = m3[x];
        for (int32_t j = 0; j < 8; ++j) {
          a0[j] += s0 * b[j];
          a1[j] += s1 * b[j];
          a2[j] += s2 * b[j];
          a3[j] += s3 * b[j];
        }
      }
      double* o = out + r * width + j0;
      for (int32_t j = 0; j < 8; ++j) {
        o[j] = a0[j];
        o[width + j] = a1[j];
        o[2 * width + j] = a2[j];
        o[3 * width + j] = a3[j];
      }
    }
  }
  for (; r < rows; ++r) {
    const double* m0 = M + r * ld;
    for (int32_t j0 = 0; j0 < width; j0 += 8) {
      double a0[8] = {};
      for (int32_t p = 0; p < inner; ++p) {
        const double* b = B + int64_t{p} * width + j0;
        const double s0 = m0[index[p]];
        for (int32_t j = 0; j < 8; ++j) a0[j] += s0 * b[j];
      }
      for (int32_t j = 0; j < 8; ++j) out[r * width + j0 + j] = a0[j];
    }
  }
}

// The column groups of a batch's couplings: runs of set-2 columns whose
// non-zero set-1 rows (over A, V and every A1_k, V1_k) mostly coincide, each
// with the sorted union of those rows. The couplings of a spread-out
// structure vanish beyond the reach of each set-2 function, so the products
// of a group need only its rows.
struct ColumnGroups {
  int32_t count = 0, widest = 0, most = 0;  // groups, widest group, most rows
  int64_t cost = 0;                         // sum over the groups of columns x rows
  int32_t *first, *start, *rows;            // count + 1 column starts and row-list offsets; the row lists
  int32_t* block;
  ColumnGroups(const double* A, const double* V, const double* A1, const double* V1, int32_t n1, int32_t n2,
               int32_t c) {
    const int64_t size = int64_t{n1} * n2;
    block = mem_take<int32_t>(2 * (int64_t{n2} + 1) + size + 2 * int64_t{n1} + 1);
    first = block, start = first + n2 + 1, rows = start + n2 + 1;
    int32_t* in = rows + size;  // 1 + the group that took the row last
    int32_t* column = in + n1;  // rows of the column at hand
    std::fill(in, in + n1, 0);
    // The union of the non-zero entries, one byte per element.
    uint8_t* mask = mem_take<uint8_t>(size + 1);
    for (int64_t e = 0; e < size; ++e) mask[e] = (A[e] != 0.0) | (V[e] != 0.0);
    for (int64_t k = 0; k < c; ++k) {
      const double* a1 = A1 + k * size;
      const double* v1 = V1 + k * size;
      for (int64_t e = 0; e < size; ++e) mask[e] |= (a1[e] != 0.0) | (v1[e] != 0.0);
    }
    int32_t used = 0;
    for (int32_t a = 0; a < n2; ++a) {
      int32_t m = 0, fresh = 0;
      for (int32_t i = 0; i < n1; ++i)
        if (mask[int64_t{i} * n2 + a] != 0) column[m++] = i, fresh += in[i] != count ? 1 : 0;
      // A column joins the open group when it adds few rows to it.
      const bool join = count > 0 && a - first[count - 1] < 32 && 4 * fresh <= used - start[count - 1];
      if (!join) first[count] = a, start[count] = used, ++count;
      for (int32_t q = 0; q < m; ++q)
        if (in[column[q]] != count) in[column[q]] = count, rows[used++] = column[q];
    }
    first[count] = n2, start[count] = used;
    mem_release(mask);
    for (int32_t g = 0; g < count; ++g) {
      std::sort(rows + start[g], rows + start[g + 1]);
      const int32_t w = first[g + 1] - first[g], u = start[g + 1] - start[g];
      widest = std::max(widest, w);
      most = std::max(most, u);
      cost += int64_t{w} * u;
    }
  }
  ~ColumnGroups() { mem_release(block); }
};

// The products of a batch of responses at one D, V with amplitudes A (X
// plain, Y normalised) and their changes A1_k, in four wide multiplies:
// P1_k = -(A V1_k^T + V1_k A^T + A1_k V^T + V A1_k^T) / 2, and in DW (N1 x
// 2 count N2) row i the rows i of D V1_k (block k) and of D A1_k (block
// count + k); with D1, in D1W (count N1 x 2 N2) rows k N1 + i the rows i of
// D1_k A and D1_k V.
struct BatchProducts {
  int32_t n1, n2, count;
  bool kmajor = false;  // DW laid out as D1W (the grouped products)
  double *L, *R, *W, *DW, *D1W, *Dd;
  double* block;
  BatchProducts(int32_t rows, int32_t columns, int32_t c) : n1(rows), n2(columns), count(c) {
    const int64_t size = int64_t{n1} * n2, nn = int64_t{n1} * n1;
    block = mem_take<double>(count * (6 * size + 2 * nn) + 2 * size + 1);
    L = block, R = L + 2 * count * size, W = R + 2 * size, DW = W + count * nn, D1W = DW + 2 * count * size;
    Dd = D1W + 2 * count * size;
  }
  ~BatchProducts() { mem_release(block); }
  // The same products group by group, each over the rows of its group
  // (the rest of its columns is zero), one perturbation after the other so
  // that its matrices stay in cache: W_k on the rows x rows, D V1_k, D A1_k
  // (in DW rows k N1 + i as D1W) and D1_k A, D1_k V through the group's
  // columns of D and D1_k (unpacked into Dd).
  void grouped(double* P1, const double* A, const double* A1, const double* D, const double* D1, const double* V,
               const double* V1, const ColumnGroups& g) {
    const int64_t size = int64_t{n1} * n2, pn = packed(n1), nn = int64_t{n1} * n1;
    const int64_t u = g.most, w = g.widest, u8 = eights(u), w8 = eights(2 * w);
    // Rt: the A, V of every group's rows transposed (2 w_q x eights(u_q));
    // Rp: the same as rows (u_q x eights(2 w_q)); group q at offset[q].
    int64_t* offset = mem_take<int64_t>(2 * (int64_t{g.count} + 1));
    int64_t* pos = offset + g.count + 1;
    offset[0] = pos[0] = 0;
    for (int32_t q = 0; q < g.count; ++q) {
      const int64_t gw = g.first[q + 1] - g.first[q], gu = g.start[q + 1] - g.start[q];
      offset[q + 1] = offset[q] + 2 * gw * eights(gu);
      pos[q + 1] = pos[q] + gu * eights(2 * gw);
    }
    double* Dn = mem_take<double>(nn + offset[g.count] + pos[g.count] + u * w8 + u * u8 + n1 * w8 + 1);
    double* Rt = Dn + nn;
    double* Rp = Rt + offset[g.count];
    double* Lk = Rp + pos[g.count];  // u x w8: the V1_k, A1_k rows of the group
    double* Wk = Lk + u * w8;        // u x u8
    double* Ok = Wk + u * u8;        // n1 x w8
    int32_t* identity = mem_take<int32_t>(2 * w + 1);
    for (int32_t j = 0; j < 2 * w; ++j) identity[j] = j;
    vec_fill(Dn, 0.0, nn);
    vec_add_symmetric_converted(Dn, D, 1.0, n1, 1);
    vec_fill(Rt, 0.0, offset[g.count] + pos[g.count]);
    for (int32_t q = 0; q < g.count; ++q) {
      const int32_t c0 = g.first[q], gw = g.first[q + 1] - c0, gu = g.start[q + 1] - g.start[q];
      const int64_t gu8 = eights(gu), gw8 = eights(2 * gw);
      double* Rq = Rt + offset[q];
      double* Pq = Rp + pos[q];
      for (int32_t p = 0; p < gu; ++p) {
        const int64_t row = int64_t{g.rows[g.start[q] + p]} * n2 + c0;
        for (int32_t j = 0; j < gw; ++j) {
          Rq[j * gu8 + p] = A[row + j];
          Rq[(gw + j) * gu8 + p] = V[row + j];
        }
        vec_copy(Pq + p * gw8, A + row, gw);
        vec_copy(Pq + p * gw8 + gw, V + row, gw);
      }
    }
    vec_fill(Lk, 0.0, u * w8);
    for (int64_t k = 0; k < count; ++k) {
      double* Pk = P1 + k * pn;
      vec_fill(Pk, 0.0, pn);
      if (D1 != nullptr) {
        vec_fill(Dd, 0.0, nn);
        vec_add_symmetric_converted(Dd, D1 + k * pn, 1.0, n1, 1);
      }
      for (int32_t q = 0; q < g.count; ++q) {
        const int32_t c0 = g.first[q], gw = g.first[q + 1] - c0, gu = g.start[q + 1] - g.start[q], w2 = 2 * gw;
        const int32_t gu8 = static_cast<int32_t>(eights(gu)), gw8 = static_cast<int32_t>(eights(w2));
        const int32_t* U = g.rows + g.start[q];
        for (int32_t p = 0; p < gu; ++p) {
          const int64_t row = k * size + int64_t{U[p]} * n2 + c0;
          vec_copy(Lk + p * gw8, V1 + row, gw);
          vec_copy(Lk + p * gw8 + gw, A1 + row, gw);
          for (int32_t j = w2; j < gw8; ++j) Lk[p * gw8 + j] = 0.0;
        }
        // W_k = V1_k A^T + A1_k V^T over the group's rows.
        gathered_product(Wk, Lk, gw8, identity, w2, Rt + offset[q], gu8, gu);
        for (int32_t p = 0; p < gu; ++p) {
          double* Pr = Pk + packed(U[p]);
          for (int32_t r = 0; r <= p; ++r) Pr[U[r]] += -0.5 * (Wk[p * gu8 + r] + Wk[r * gu8 + p]);
        }
        // D V1_k, D A1_k through the group's columns of D.
        gathered_product(Ok, Dn, n1, U, gu, Lk, gw8, n1);
        for (int64_t i = 0; i < n1; ++i) {
          double* o = DW + (k * n1 + i) * 2 * n2 + c0;
          vec_copy(o, Ok + i * gw8, gw);
          vec_copy(o + n2, Ok + i * gw8 + gw, gw);
        }
        if (D1 == nullptr) continue;
        gathered_product(Ok, Dd, n1, U, gu, Rp + pos[q], gw8, n1);
        for (int64_t i = 0; i < n1; ++i) {
          double* o = D1W + (k * n1 + i) * 2 * n2 + c0;
          vec_copy(o, Ok + i * gw8, gw);
          vec_copy(o + n2, Ok + i * gw8 + gw, gw);
        }
      }
    }
    mem_release(identity);
    mem_release(Dn);
    mem_release(offset);
    kmajor = true;
  }
  // DV1_k(i, c), DA1_k(i, c), D1V_k(i, c), D1A_k(i, c).
  const double* dv1(int32_t k, int32_t i) const {
    return kmajor ? DW + (int64_t{k} * n1 + i) * 2 * n2 : DW + int64_t{i} * 2 * count * n2 + int64_t{k} * n2;
  }
  const double* da1(int32_t k, int32_t i) const { return kmajor ? dv1(k, i) + n2 : dv1(count + k, i); }
  const double* d1a(int32_t k, int32_t i) const { return D1W + (int64_t{k} * n1 + i) * 2 * n2; }
  const double* d1v(int32_t k, int32_t i) const { return d1a(k, i) + n2; }
  void operator()(double* P1, const double* A, const double* A1, const double* D, const double* D1, const double* V,
                  const double* V1) {
    const int64_t size = int64_t{n1} * n2, pn = packed(n1), nn = int64_t{n1} * n1, wide = 2 * int64_t{count} * n2;
    {
      // Couplings that vanish on most rows of their columns: group by group.
      const ColumnGroups g(A, V, A1, V1, n1, n2, count);
      if (4 * g.cost <= 3 * size) return grouped(P1, A, A1, D, D1, V, V1, g);
    }
    for (int32_t i = 0; i < n1; ++i) {
      vec_copy(R + int64_t{i} * 2 * n2, A + int64_t{i} * n2, n2);
      vec_copy(R + int64_t{i} * 2 * n2 + n2, V + int64_t{i} * n2, n2);
    }
    for (int32_t k = 0; k < count; ++k)
      for (int32_t i = 0; i < n1; ++i) {
        const double* v1 = V1 + k * size + int64_t{i} * n2;
        const double* a1 = A1 + k * size + int64_t{i} * n2;
        double* l = L + (int64_t{k} * n1 + i) * 2 * n2;
        vec_copy(l, v1, n2);
        vec_copy(l + n2, a1, n2);
        vec_copy(D1W + int64_t{i} * wide + int64_t{k} * n2, v1, n2);
        vec_copy(D1W + int64_t{i} * wide + int64_t{count + k} * n2, a1, n2);
      }
    // W_k = V1_k A^T + A1_k V^T for all k in one multiply.
    la_multiply_blocked(L, R, W, count * n1, 2 * n2, n1, -1, 1, -1, 1.0, 0.0);
    vec_fill(P1, 0.0, count * pn);
    for (int32_t k = 0; k < count; ++k) vec_add_symmetric_converted(P1 + k * pn, W + k * nn, -1.0, n1, 0);
    // D [V1_1 .. V1_c A1_1 .. A1_c], the right operand laid out in D1W.
    la_multiply_blocked(D, D1W, DW, n1, n1, static_cast<int32_t>(wide), 0, -1, -1, 1.0, 0.0);
    if (D1 == nullptr) return;
    vec_fill(Dd, 0.0, count * nn);
    for (int32_t k = 0; k < count; ++k) vec_add_symmetric_converted(Dd + k * nn, D1 + k * pn, 1.0, n1, 1);
    la_multiply_blocked(Dd, R, D1W, count * n1, n1, 2 * n2, -1, -1, -1, 1.0, 0.0);
  }
};

// True when a batch has nothing to compute (P1 zero without set 2).
bool no_batch(double* P1, int32_t n1, int32_t n2, int32_t count) {
  if (n1 < 1 || count < 1) return true;
  if (n2 < 1) vec_fill(P1, 0.0, count * packed(n1));
  return n2 < 1;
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
  qm_fold_set2_response_batch(P1, h1, X, D, D1, V, V1, e, shift, n1, n2, 1);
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
  qm_fold_set2_normalised_response_batch(P1, h1, Y, T, D, D1, V, V1, shells, e, shift, n1, n2, 1);
}

void qm_fold_set2_response_batch(double* P1, double* h1, const double* X, const double* D, const double* D1,
                                 const double* V, const double* V1, const double* e, double shift, int32_t n1,
                                 int32_t n2, int32_t count) {
  if (no_batch(P1, n1, n2, count)) return;
  const int64_t size = int64_t{n1} * n2;
  BatchProducts p(n1, n2, count);
  double* X1 = mem_take<double>(count * size);
  for (int32_t k = 0; k < count; ++k) divide_by_gaps(X1 + k * size, V1 + k * size, e, shift, n1, n2);
  p(P1, X, X1, D, D1, V, V1);
  // h1 = (-D V1 / 2 - D1 V / 2) ./ G - D X1 / 2 - D1 X / 2.
  for (int32_t k = 0; k < count; ++k)
    for (int32_t i = 0; i < n1; ++i) {
      double* h = h1 + k * size + int64_t{i} * n2;
      const double *dv1 = p.dv1(k, i), *dx1 = p.da1(k, i);
      const double ei = e[i] - shift;
      if (D1 == nullptr) {
        for (int32_t c = 0; c < n2; ++c) h[c] = (-0.5 * dv1[c]) / (e[n1 + c] - ei) + -0.5 * dx1[c];
        continue;
      }
      const double *d1v = p.d1v(k, i), *d1x = p.d1a(k, i);
      for (int32_t c = 0; c < n2; ++c)
        h[c] = ((-0.5 * dv1[c] + -0.5 * d1v[c]) / (e[n1 + c] - ei) + -0.5 * dx1[c]) + -0.5 * d1x[c];
    }
  mem_release(X1);
}

void qm_fold_set2_normalised_response_batch(double* P1, double* h1, const double* Y, const double* T,
                                            const double* D, const double* D1, const double* V, const double* V1,
                                            const int32_t* shells, const double* e, double shift, int32_t n1,
                                            int32_t n2, int32_t count) {
  if (no_batch(P1, n1, n2, count)) return;
  const int64_t size = int64_t{n1} * n2;
  // Fixed over the batch: X = V ./ G, w, B = (T ./ G) w, t = <V, B> and
  // Y ./ G; per perturbation X1 = V1 ./ G, Y1 and the row sums f.
  BatchProducts p(n1, n2, count);
  double* X = mem_take<double>((4 + 2 * int64_t{count}) * size + (3 + 3 * int64_t{count}) * n1);
  double* TG = X + size;
  double* Bm = TG + size;
  double* YG = Bm + size;
  double* X1 = YG + size;
  double* Y1 = X1 + count * size;
  double* w = Y1 + count * size;
  double* q = w + n1;
  double* t = q + n1;
  double* u = t + n1;
  double* w1 = u + count * n1;
  double* f = w1 + count * n1;
  divide_by_gaps(X, V, e, shift, n1, n2);
  row_dots(q, X, X, n1, n2);
  shell_average(q, shells, n1);
  for (int32_t i = 0; i < n1; ++i) w[i] = 1.0 / (1.0 + q[i]);
  divide_by_gaps(TG, T, e, shift, n1, n2);
  scale_rows(Bm, TG, w, n1, n2, false);
  row_dots(t, V, Bm, n1, n2);
  shell_average(t, shells, n1);
  for (int32_t i = 0; i < n1; ++i) t[i] *= -2.0;
  divide_by_gaps(YG, Y, e, shift, n1, n2);
  for (int32_t k = 0; k < count; ++k) {
    double* x1 = X1 + k * size;
    double* uk = u + k * n1;
    double* wk = w1 + k * n1;
    divide_by_gaps(x1, V1 + k * size, e, shift, n1, n2);
    row_dots(uk, X, x1, n1, n2);
    shell_average(uk, shells, n1);
    for (int32_t i = 0; i < n1; ++i) wk[i] = -2.0 * w[i] * w[i] * uk[i];
    scale_rows(Y1 + k * size, X, wk, n1, n2, false);
    scale_rows(Y1 + k * size, x1, w, n1, n2, true);
  }
  p(P1, Y, Y1, D, D1, V, V1);
  for (int32_t k = 0; k < count; ++k) {
    double* hk = h1 + k * size;
    const double* wk = w1 + k * n1;
    // A1 = ((-D V1 - D1 V) / 2 ./ G) w + (T ./ G) w1.
    for (int32_t i = 0; i < n1; ++i) {
      double* h = hk + int64_t{i} * n2;
      const double* dv1 = p.dv1(k, i);
      const double* tg = TG + int64_t{i} * n2;
      const double ei = e[i] - shift;
      if (D1 == nullptr) {
        for (int32_t c = 0; c < n2; ++c) h[c] = w[i] * ((-0.5 * dv1[c]) / (e[n1 + c] - ei)) + wk[i] * tg[c];
      } else {
        const double* d1v = p.d1v(k, i);
        for (int32_t c = 0; c < n2; ++c)
          h[c] = w[i] * ((-0.5 * dv1[c] + -0.5 * d1v[c]) / (e[n1 + c] - ei)) + wk[i] * tg[c];
      }
    }
    // f = <V1, B> + <V, A1> (row dots, shell-averaged).
    double* fk = f + k * n1;
    row_dots(fk, V1 + k * size, Bm, n1, n2);
    vec_add_row_dots(fk, V, hk, n2, n1);
    shell_average(fk, shells, n1);
    // h1 = A1 - D Y1 / 2 - D1 Y / 2 - 2 (t (Y1 ./ G) + f (Y ./ G)).
    for (int32_t i = 0; i < n1; ++i) {
      double* h = hk + int64_t{i} * n2;
      const double* dy1 = p.da1(k, i);
      const double* y1 = Y1 + k * size + int64_t{i} * n2;
      const double* yg = YG + int64_t{i} * n2;
      const double ei = e[i] - shift, ti = t[i], fi = -2.0 * fk[i];
      if (D1 == nullptr) {
        for (int32_t c = 0; c < n2; ++c) h[c] = ((h[c] + -0.5 * dy1[c]) + ti * (y1[c] / (e[n1 + c] - ei))) + fi * yg[c];
      } else {
        const double* d1y = p.d1a(k, i);
        for (int32_t c = 0; c < n2; ++c)
          h[c] = (((h[c] + -0.5 * dy1[c]) + -0.5 * d1y[c]) + ti * (y1[c] / (e[n1 + c] - ei))) + fi * yg[c];
      }
    }
  }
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
