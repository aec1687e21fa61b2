// Spin-orbital coupled-cluster singles products, by hand: each kernel forms
// its occupied-occupied and virtual-virtual intermediates once and then the
// singles rows, in the summation orders the drivers' numbers were fixed in.
#include "generated/term_kernels/cc_singles_products.h"

#include "runtime/runtime.h"

namespace kelvane {

// Adds s times the sum of X1(a,i) Z2(a,b,i,j) Y1(b,j) to *out, which must therefore hold a value
// on entry.
void gk_s_cc_e_t1t1(double* out, const double* X1, const double* Y1, const double* Z2, double s, int32_t No,
                    int32_t Nv) {
  const int64_t o = No, v = Nv;
  double sum = 0.0;
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b) {
        const double y = Y1[b + v * j];
        // Start of the column over a at fixed b, i, j: with v = 3, o = 2 and b = 1, i = 0, j = 1
        // the offset is 3 (1 + 3 (0 + 2)) = 21.
        const double* z = Z2 + v * (b + v * (i + o * j));
        for (int64_t a = 0; a < v; ++a) sum += X1[a + v * i] * z[a] * y;
      }
  *out = s * sum + *out;
}

// R1(a,i) gains s times [t X1(a,i) + sum_e X1(e,i) Q(e,a) - sum_k X1(a,k) P(k,i)]. T1 and Y1 enter
// only through P, Q and t, so those must be complete before the last loop. R1 must not overlap X1,
// which is still read after the first rows are written.
void gk_s_cc_r1_t1t1(double* R1, const double* X1, const double* T1, const double* Y1, const double* Rvooo,
                     const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  // P and Q share one block, so releasing P at the end releases both. Each element is assigned
  // from a local sum, which is why the block needs no clearing.
  double* P = static_cast<double*>(mem_hook(nullptr, 8 * (o * o + v * v), 1));
  double* Q = P + o * o;
  for (int64_t i = 0; i < o; ++i)
    for (int64_t k = 0; k < o; ++k) {
      double p = 0.0;
      for (int64_t c = 0; c < v; ++c) p += T1[c + v * i] * Y1[c + v * k];
      for (int64_t m = 0; m < o; ++m)
        for (int64_t c = 0; c < v; ++c) p += T1[c + v * m] * Rvooo[c + v * (i + o * (m + o * k))];
      P[k + o * i] = p;
    }
  for (int64_t a = 0; a < v; ++a)
    for (int64_t e = 0; e < v; ++e) {
      double q = 0.0;
      for (int64_t m = 0; m < o; ++m)
        for (int64_t c = 0; c < v; ++c) q += T1[c + v * m] * Rvvvo[e + v * (c + v * (a + v * m))];
      Q[e + v * a] = q;
    }
  double t = 0.0;
  for (int64_t m = 0; m < o; ++m)
    for (int64_t c = 0; c < v; ++c) t += T1[c + v * m] * Y1[c + v * m];
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double r = X1[a + v * i] * t;
      for (int64_t e = 0; e < v; ++e) r += X1[e + v * i] * Q[e + v * a];
      for (int64_t k = 0; k < o; ++k) r -= X1[a + v * k] * P[k + o * i];
      R1[a + v * i] += s * r;
    }
  mem_hook(P, 0, -1);
}

// G contracts X1 with Rvvoo, while P and V contract Y1 and Z1 with it, leaving two occupied or two
// virtual indices open. R1 must not overlap X1, Y1 or Z1, as the final loop reads them across rows
// and columns.
void gk_s_cc_r1_t1t1t1(double* R1, const double* X1, const double* Y1, const double* Z1, const double* Rvvoo,
                       double s, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  double* P = static_cast<double*>(mem_hook(nullptr, 8 * (o * o + o * v + v * v), 1));
  double* G = P + o * o;
  double* V = G + o * v;
  auto r4 = [o, v](int64_t a, int64_t b, int64_t i, int64_t j) { return a + v * (b + v * (i + o * j)); };
  for (int64_t i = 0; i < o; ++i)
    for (int64_t b = 0; b < v; ++b) {
      double g = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c) g += X1[c + v * k] * Rvvoo[r4(b, c, i, k)];
      G[b + v * i] = g;
    }
  for (int64_t i = 0; i < o; ++i)
    for (int64_t l = 0; l < o; ++l) {
      double p = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t d = 0; d < v; ++d) p += Y1[d + v * i] * Rvvoo[r4(d, c, l, k)] * Z1[c + v * k];
      P[l + o * i] = p;
    }
  for (int64_t a = 0; a < v; ++a)
    for (int64_t c = 0; c < v; ++c) {
      double w = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t l = 0; l < o; ++l)
          for (int64_t e = 0; e < v; ++e) w += Y1[a + v * l] * Rvvoo[r4(c, e, l, k)] * Z1[e + v * k];
      V[c + v * a] = w;
    }
  // Half the trace of P is half the full contraction of Y1, Rvvoo and Z1; the trace of V is the
  // same sum in another order.
  double h = 0.0;
  for (int64_t i = 0; i < o; ++i) h += 0.5 * P[i + o * i];
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double r = X1[a + v * i] * h;
      for (int64_t l = 0; l < o; ++l) r -= X1[a + v * l] * P[l + o * i];
      for (int64_t c = 0; c < v; ++c) r -= X1[c + v * i] * V[c + v * a];
      // The first product is a full contraction of G with Z1 scaled by Y1(a,i), the second has i
      // and l exchanged. At l = i they cancel, so a single occupied orbital gets nothing from this
      // loop. Moving the contraction out of the loop would change the rounding.
      for (int64_t l = 0; l < o; ++l)
        for (int64_t d = 0; d < v; ++d)
          r += Y1[a + v * i] * G[d + v * l] * Z1[d + v * l] - Y1[a + v * l] * G[d + v * l] * Z1[d + v * i];
      R1[a + v * i] += s * r;
    }
  mem_hook(P, 0, -1);
}

}  // namespace kelvane
