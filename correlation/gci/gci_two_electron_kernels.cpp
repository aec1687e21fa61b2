/*
 * Applies two-electron couplings between pairs of coefficient slices, adding H x2 to y1 and the
 * transpose of H times x1 to y2 in the same call. A public kernel locates its integrals in R from
 * the internal orbital numbers, applies the phase sign, and in most cases hands the coefficients
 * to an update loop chosen by slice shape. Slices are scalars, vectors of m, m x m squares, or
 * triangles that keep one element for each pair u > v of an antisymmetric matrix. Results
 * accumulate, so y1 and y2 must hold valid numbers on entry.
 */
#include "correlation/gci/gci_two_electron_kernels.h"

#include "correlation/gci/gci_block_updates.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Size of a triangle without its diagonal: m = 4 gives 6, and m = 0 or 1 gives 0.
int64_t triangle_size(int32_t m) { return int64_t{m} * (m - 1) / 2; }
// Needs u > v: (1,0), (2,0), (2,1), (3,0) map to 0, 1, 2, 3. A swapped pair can hit a wrong
// element, as (0,1) gives 1, the slot of (2,0), so callers order the pair and handle its sign.
int64_t tri(int64_t u, int64_t v) { return u * (u - 1) / 2 + v; }

double oooo(const double* R, int64_t i, int64_t j, int64_t o, int64_t k, int64_t n) {
  return R[((i * n + j) * n + o) * n + k];
}

// The block is h times the unit matrix, so element e couples only to element e and the transpose
// needs no separate form.
void sweep(double* y1, double* y2, const double* x1, const double* x2, double h, int64_t count) {
  for (int64_t e = 0; e < count; ++e) {
    y1[e] += h * x2[e];
    y2[e] += h * x1[e];
  }
}

// Exchanging A and B swaps the two terms and flips the sign, and A equal to B gives 0. With
// (DB|CA) = 0.5, (DA|CB) = 0.2 and sign = -1 the result is -0.3.
double d_same(const double* R, int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n) {
  return sign * (oooo(R, D, B, C, A, n) - oooo(R, D, A, C, B, n));
}
double d_opposite(const double* R, int32_t A, int32_t B, int32_t C, int32_t D, int32_t sign, int32_t n) {
  (void)B;
  (void)D;
  return sign * oooo(R, D, B, C, A, n);
}

// The rows R[i][j][o][0..m-1] of the (oo|ov) block.
const double* ooov_row(const double* R, int64_t i, int64_t j, int64_t o, int32_t n, int32_t m) {
  return R + ((i * n + j) * n + o) * m;
}

// Chooses what w is built from: the difference of rows [C][A][B] and [C][B][A], or the first or
// the second alone. With entries 0.3 and 0.1 and sign = -1, same gives -0.2, first -0.3 and second
// -0.1.
enum class Ooov { same, first, second };

// w(t) in a pool block of m doubles (released by the caller).
double* ooov_coefficients(const double* R, int32_t A, int32_t B, int32_t C, int32_t sign, int32_t n, int32_t m,
                          Ooov form) {
  // The extra element keeps the request nonzero when m is 0.
  double* w = mem_take<double>(m + 1);
  const double* ab = ooov_row(R, C, A, B, n, m);
  const double* ba = ooov_row(R, C, B, A, n, m);
  for (int32_t t = 0; t < m; ++t)
    w[t] = form == Ooov::same ? sign * (ab[t] - ba[t]) : form == Ooov::first ? sign * ab[t] : sign * ba[t];
  return w;
}

// The m x m matrix R[A][B] of an [i][j][a][b] block.
const double* oovv_matrix(const double* R, int64_t A, int64_t B, int32_t nr, int32_t m) {
  return R + (A * nr + B) * m * m;
}

// W = sign (Rc - Rx) (Rx may be null) in a pool block of m m doubles.
double* oovv_coefficients(const double* Rc, const double* Rx, int32_t sign, int32_t m) {
  const int64_t mm = int64_t{m} * m;
  double* w = mem_take<double>(mm + 1);
  // A null Rx drops the subtraction, which is how kernels with a single block get the plain signed
  // integrals.
  for (int64_t e = 0; e < mm; ++e) w[e] = sign * (Rx ? Rc[e] - Rx[e] : Rc[e]);
  return w;
}

// Vector against vector: y1[t] += sum_s W[s][t] x2[s]; y2[s] += sum_t W[s][t] x1[t].
void vector_vector(double* y1, double* y2, const double* x1, const double* x2, const double* Rc, const double* Rx,
                   int32_t sign, int32_t m) {
  // Rows of W belong to the second slice and columns to the first. Each row feeds y1 directly
  // while its product with x1 gathers in acc, so one pass over W serves both directions.
  for (int32_t s = 0; s < m; ++s) {
    const double* rc = Rc + int64_t{s} * m;
    const double* rx = Rx ? Rx + int64_t{s} * m : nullptr;
    double acc = 0.0;
    for (int32_t t = 0; t < m; ++t) {
      const double h = sign * (rx ? rc[t] - rx[t] : rc[t]);
      y1[t] += h * x2[s];
      acc += h * x1[t];
    }
    y2[s] += acc;
  }
}

// Square against square: Wf on the fast index, Ws on the slow index. With
// slices as m x m matrices [slow][fast]: Y1 += X2 Wf + Ws^T X2 and
// Y2 += X1 Wf^T + Ws X1, from 32 external orbitals on as four blocked
// multiplies.
void square_square(double* y1, double* y2, const double* x1, const double* x2, const double* wf, const double* ws,
                   int32_t m) {
  // A flag of 1 marks the transposed factor: ws in the second product, wf in the third. These
  // products form the same sums as the loops below, apart from rounding, so a change to one branch
  // must be made in the other.
  if (m >= 32) {
    la_multiply_blocked(x2, wf, y1, m, m, m, -1, -1, -1, 1.0, 1.0);
    la_multiply_blocked(ws, x2, y1, m, m, m, 1, -1, -1, 1.0, 1.0);
    la_multiply_blocked(x1, wf, y2, m, m, m, -1, 1, -1, 1.0, 1.0);
    la_multiply_blocked(ws, x1, y2, m, m, m, -1, -1, -1, 1.0, 1.0);
    return;
  }
  for (int32_t s = 0; s < m; ++s) {
    const double* x2s = x2 + int64_t{s} * m;
    const double* x1s = x1 + int64_t{s} * m;
    double* y1s = y1 + int64_t{s} * m;
    double* y2s = y2 + int64_t{s} * m;
    for (int32_t k = 0; k < m; ++k) {
      const double* wk = wf + int64_t{k} * m;
      double acc = 0.0;
      for (int32_t l = 0; l < m; ++l) {
        y1s[l] += wk[l] * x2s[k];
        acc += wk[l] * x1s[l];
      }
      y2s[k] += acc;
    }
  }
  // The slow index moves whole rows: ws[k][l] adds row k of x2 to row l of y1 and row l of x1 to
  // row k of y2, which keeps the inner loop contiguous.
  for (int32_t k = 0; k < m; ++k)
    for (int32_t l = 0; l < m; ++l) {
      const double h = ws[int64_t{k} * m + l];
      const double* x2k = x2 + int64_t{k} * m;
      const double* x1l = x1 + int64_t{l} * m;
      double* y1l = y1 + int64_t{l} * m;
      double* y2k = y2 + int64_t{k} * m;
      for (int32_t t = 0; t < m; ++t) {
        y1l[t] += h * x2k[t];
        y2k[t] += h * x1l[t];
      }
    }
}

// Triangle against triangle in four sweeps: Y1 = X2 W + W^T X2, Y2 = X1 W^T + W X1.
void triangle_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* W, int32_t m) {
  // Since X[v][u] = -X[u][v], the stored xp serves as X2[u][v] in the first two sweeps and,
  // negated, as X2[v][u] in the last two. A target above the diagonal is folded back with another
  // sign change, and t equal to the row index is skipped because the diagonal is zero.
  for (int32_t u = 1; u < m; ++u)
    for (int32_t v = 0; v < u; ++v) {
      const int64_t P = tri(u, v);
      const double xp = x2[P];
      const double* wv = W + int64_t{v} * m;
      const double* wu = W + int64_t{u} * m;
      double acc = 0.0;
      // For m = 3, u = 2, v = 1, P is 2: this sweep adds W[1][0] xp to y1[1] and W[1][1] xp to
      // y1[2], the second is empty, the third takes W[2][0] xp from y1[0], and the fourth adds
      // W[2][2] xp to y1[2].
      for (int32_t t = 0; t < u; ++t) {
        y1[tri(u, t)] += wv[t] * xp;
        acc += wv[t] * x1[tri(u, t)];
      }
      for (int32_t t = u + 1; t < m; ++t) {
        y1[tri(t, u)] -= wv[t] * xp;
        acc -= wv[t] * x1[tri(t, u)];
      }
      for (int32_t t = 0; t < v; ++t) {
        y1[tri(v, t)] -= wu[t] * xp;
        acc -= wu[t] * x1[tri(v, t)];
      }
      for (int32_t t = v + 1; t < m; ++t) {
        y1[tri(t, v)] += wu[t] * xp;
        acc += wu[t] * x1[tri(t, v)];
      }
      y2[P] += acc;
    }
}

// Triangle (first) against square (second); `fast` replaces the square's
// fast index r instead of its slow one.
void square_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* W, int32_t m,
                     bool fast) {
  // r is the square's replaced index and e the one it shares with the triangle's pair. For m = 3,
  // at(0, 2) is 2 with r slow and 6 with r fast.
  auto at = [&](int64_t r, int64_t e) { return fast ? e * m + r : r * m + e; };
  for (int32_t r = 0; r < m; ++r) {
    const double* wr = W + int64_t{r} * m;
    for (int32_t u = 1; u < m; ++u)
      for (int32_t v = 0; v < u; ++v) {
        const int64_t P = tri(u, v);
        // Either u or v can be the replaced member of the pair, and the second case carries a
        // minus from reordering. The two y2 lines are the transpose of this one and must change
        // with it. With r slow, m = 3, r = 0, u = 2, v = 1, y1[2] gains W[0][2] x2[1] - W[0][1]
        // x2[2].
        y1[P] += wr[u] * x2[at(r, v)] - wr[v] * x2[at(r, u)];
        y2[at(r, v)] += wr[u] * x1[P];
        y2[at(r, u)] -= wr[v] * x1[P];
      }
  }
}

}  // namespace

// ---------------------------------------------------------------- (oo|oo)
#define KELVANE_GCI_OOOO(name, value, count, ...)                                                              \
  void name(double* y1, double* y2, const double* x1, const double* x2, const double* R, int32_t A, int32_t B,  \
            int32_t C, int32_t D, int32_t sign, int32_t n __VA_ARGS__) {                                       \
    sweep(y1, y2, x1, x2, value(R, A, B, C, D, sign, n), count);                                               \
  }
// The third argument is the number of coupled elements: 1, m, m * m or a strict triangle. The
// empty argument before int32_t m makes the variadic part begin with a comma, which appends m to
// the parameter list; the scalar forms leave it out.
KELVANE_GCI_OOOO(gci_couple_oooo_same_scalar, d_same, 1)
KELVANE_GCI_OOOO(gci_couple_oooo_opposite_scalar, d_opposite, 1)
KELVANE_GCI_OOOO(gci_couple_oooo_same_vector, d_same, m, , int32_t m)
KELVANE_GCI_OOOO(gci_couple_oooo_opposite_vector, d_opposite, m, , int32_t m)
KELVANE_GCI_OOOO(gci_couple_oooo_same_square, d_same, int64_t{m} * m, , int32_t m)
KELVANE_GCI_OOOO(gci_couple_oooo_opposite_square, d_opposite, int64_t{m} * m, , int32_t m)
KELVANE_GCI_OOOO(gci_couple_oooo_same_triangle, d_same, triangle_size(m), , int32_t m)
KELVANE_GCI_OOOO(gci_couple_oooo_opposite_triangle, d_opposite, triangle_size(m), , int32_t m)
#undef KELVANE_GCI_OOOO

// ---------------------------------------------------------------- (oo|ov)
#define KELVANE_GCI_OOOV(name, form, update)                                                                   \
  void name(double* y1, double* y2, const double* x1, const double* x2, const double* R, int32_t A, int32_t B,  \
            int32_t C, int32_t sign, int32_t n, int32_t m) {                                                   \
    double* w = ooov_coefficients(R, A, B, C, sign, n, m, Ooov::form);                                         \
    gci_updates::update(y1, y2, x1, x2, w, m);                                                                 \
    mem_release(w);                                                                                            \
  }
KELVANE_GCI_OOOV(gci_couple_ooov_same_scalar_vector, same, scalar_vector)
KELVANE_GCI_OOOV(gci_couple_ooov_opposite_scalar_vector, second, scalar_vector)
KELVANE_GCI_OOOV(gci_couple_ooov_same_vector_square, same, vector_square_slow)
KELVANE_GCI_OOOV(gci_couple_ooov_opposite_vector_square, first, vector_square_slow)
KELVANE_GCI_OOOV(gci_couple_ooov_same_vector_square_t, same, vector_square_fast)
KELVANE_GCI_OOOV(gci_couple_ooov_opposite_vector_square_t, second, vector_square_fast)
KELVANE_GCI_OOOV(gci_couple_ooov_same_vector_triangle, same, vector_triangle)
KELVANE_GCI_OOOV(gci_couple_ooov_opposite_vector_triangle, second, vector_triangle)
#undef KELVANE_GCI_OOOV

// ---------------------------------------------------------------- (oo|vv), X
void gci_couple_oovv_opposite_scalar_square(double* y1, double* y2, const double* x1, const double* x2,
                                            const double* R, int32_t A, int32_t B, int32_t sign, int32_t nr,
                                            int32_t m) {
  // The pair is read as [A][B] here and in the next kernel, while the vector, square and triangle
  // couplings after them read [B][A], so the orbital order is not interchangeable between the
  // groups.
  const double* r = oovv_matrix(R, A, B, nr, m);
  const int64_t mm = int64_t{m} * m;
  double acc = 0.0;
  for (int64_t e = 0; e < mm; ++e) {
    acc += sign * r[e] * x2[e];
    y2[e] += sign * r[e] * x1[0];
  }
  y1[0] += acc;
}

void gci_couple_oovv_same_scalar_triangle(double* y1, double* y2, const double* x1, const double* x2,
                                          const double* R, int32_t A, int32_t B, int32_t sign, int32_t nr,
                                          int32_t m) {
  const double* r = oovv_matrix(R, A, B, nr, m);
  double acc = 0.0;
  for (int32_t u = 1; u < m; ++u)
    for (int32_t v = 0; v < u; ++v) {
      const int64_t P = tri(u, v);
      // Swapping u and v only flips the sign of h, and u = v would give 0, so the pairs u > v
      // carry the whole block.
      const double h = sign * (r[int64_t{u} * m + v] - r[int64_t{v} * m + u]);
      acc += h * x2[P];
      y2[P] += h * x1[0];
    }
  y1[0] += acc;
}

void gci_couple_oovv_same_vector(double* y1, double* y2, const double* x1, const double* x2, const double* Rc,
                                 const double* Rx, int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m) {
  vector_vector(y1, y2, x1, x2, oovv_matrix(Rc, B, A, nr, m), oovv_matrix(Rx, B, A, nr, m), sign, m);
}

void gci_couple_oovv_opposite_vector(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                     int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m) {
  vector_vector(y1, y2, x1, x2, oovv_matrix(R, B, A, nr, m), nullptr, sign, m);
}

void gci_couple_oovv_cross_vector(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                  int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m) {
  // Forwards its arguments unchanged, so editing the opposite-spin kernel changes this one too.
  gci_couple_oovv_opposite_vector(y1, y2, x1, x2, R, A, B, sign, nr, m);
}

namespace {

void square_pair(double* y1, double* y2, const double* x1, const double* x2, const double* Rc, const double* Rx,
                 int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m, bool difference_on_fast) {
  const double* rc = oovv_matrix(Rc, B, A, nr, m);
  double* wd = oovv_coefficients(rc, oovv_matrix(Rx, B, A, nr, m), sign, m);
  double* wc = oovv_coefficients(rc, nullptr, sign, m);
  // One index of the square receives the Rc - Rx difference and the other plain Rc; the flag says
  // which. With sign = -1, Rc = 0.5 and Rx = 0.2, wd holds -0.3 and wc holds -0.5.
  if (difference_on_fast) square_square(y1, y2, x1, x2, wd, wc, m);
  else square_square(y1, y2, x1, x2, wc, wd, m);
  mem_release(wd);
}

}  // namespace

void gci_couple_oovv_square_a(double* y1, double* y2, const double* x1, const double* x2, const double* Rc,
                              const double* Rx, int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m) {
  square_pair(y1, y2, x1, x2, Rc, Rx, A, B, sign, nr, m, true);
}

void gci_couple_oovv_square_b(double* y1, double* y2, const double* x1, const double* x2, const double* Rc,
                              const double* Rx, int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m) {
  square_pair(y1, y2, x1, x2, Rc, Rx, A, B, sign, nr, m, false);
}

void gci_couple_oovv_same_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* Rc,
                                   const double* Rx, int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m) {
  double* w = oovv_coefficients(oovv_matrix(Rc, B, A, nr, m), oovv_matrix(Rx, B, A, nr, m), sign, m);
  triangle_triangle(y1, y2, x1, x2, w, m);
  mem_release(w);
}

void gci_couple_oovv_opposite_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                       int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m) {
  double* w = oovv_coefficients(oovv_matrix(R, B, A, nr, m), nullptr, sign, m);
  // W carries no exchange term here, but the sweeps still apply the sign rules of the
  // antisymmetric slices.
  triangle_triangle(y1, y2, x1, x2, w, m);
  mem_release(w);
}

void gci_couple_oovv_square_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                     int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m) {
  double* w = oovv_coefficients(oovv_matrix(R, B, A, nr, m), nullptr, sign, m);
  square_triangle(y1, y2, x1, x2, w, m, false);
  mem_release(w);
}

void gci_couple_oovv_square_triangle_t(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                       int32_t A, int32_t B, int32_t sign, int32_t nr, int32_t m) {
  double* w = oovv_coefficients(oovv_matrix(R, B, A, nr, m), nullptr, sign, m);
  // Passing true puts r on the square's fast index; x1 and y1 remain the triangle, x2 and y2 the
  // square.
  square_triangle(y1, y2, x1, x2, w, m, true);
  mem_release(w);
}

// ---------------------------------------------------------------- (ov|vv)
namespace {

void ovvv_square(double* y1, double* y2, const double* x1, const double* x2, const double* R, int32_t A,
                 int32_t sign, int32_t m, bool transposed) {
  // Widening A first keeps the product in 64 bits: A = 3 with m = 1000 already gives 3000000000.
  const double* r = R + int64_t{A} * m * m * m;
  for (int32_t i = 0; i < m; ++i)
    for (int32_t j = 0; j < m; ++j) {
      // Only the position in the square changes, not the integral row: for m = 4, i = 1, j = 2, h
      // starts at offset 24 and e is 6, or 9 when transposed.
      const int64_t e = transposed ? int64_t{j} * m + i : int64_t{i} * m + j;
      const double* h = r + (int64_t{i} * m + j) * m;
      double acc = 0.0;
      for (int32_t k = 0; k < m; ++k) {
        y1[k] += sign * h[k] * x2[e];
        acc += sign * h[k] * x1[k];
      }
      y2[e] += acc;
    }
}

}  // namespace

void gci_couple_ovvv_vector_square(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                   int32_t A, int32_t sign, int32_t c, int32_t m) {
  (void)c;
  ovvv_square(y1, y2, x1, x2, R, A, sign, m, false);
}

void gci_couple_ovvv_vector_square_t(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                     int32_t A, int32_t sign, int32_t c, int32_t m) {
  (void)c;
  ovvv_square(y1, y2, x1, x2, R, A, sign, m, true);
}

void gci_couple_ovvv_vector_triangle(double* y1, double* y2, const double* x1, const double* x2, const double* R,
                                     int32_t A, int32_t sign, int32_t c, int32_t m) {
  (void)c;
  const double* r = R + int64_t{A} * m * m * m;
  for (int32_t u = 1; u < m; ++u)
    for (int32_t v = 0; v < u; ++v) {
      const int64_t P = tri(u, v);
      // Both orders of the external pair contribute to the one stored element, with opposite
      // signs. The rows are contiguous in k, and each difference h is used for y1[k] and for the
      // sum that goes to y2[P].
      const double* huv = r + (int64_t{u} * m + v) * m;
      const double* hvu = r + (int64_t{v} * m + u) * m;
      double acc = 0.0;
      for (int32_t k = 0; k < m; ++k) {
        const double h = sign * (huv[k] - hvu[k]);
        y1[k] += h * x2[P];
        acc += h * x1[k];
      }
      y2[P] += acc;
    }
}

}  // namespace kelvane
