/*
 * The ring and ladder terms of the first kernel share one pattern: copy the amplitudes so that the
 * summed indices lie side by side, form one matrix product in W, then add W into R2 with its
 * indices put back in place. One pool block holds W, P and Q, and later terms overwrite what
 * earlier ones left there, so each fill, multiply and add must stay in that order. The second
 * kernel needs no reordering, because each (i,j) block of T2 and R2 is already a contiguous Nv x
 * Nv matrix.
 */
#include "generated/term_kernels/closed_shell_matrix_kernels.h"

#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Adds s (W(b,j,a,i) + W(a,i,b,j)) to R2(a,b,i,j), W in the ring order
// (a,i,b,j); swapped: s (W(a,j,b,i) + W(b,i,a,j)) instead.
void add_ring(double* R2, const double* W, int64_t no, int64_t nv, double s, bool swapped) {
  const int64_t ov = no * nv;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i)
      for (int64_t b = 0; b < nv; ++b) {
        double* r = R2 + nv * (b + nv * (i + no * j));
        if (!swapped) {
          const double* w1 = W + nv * i + ov * (b + nv * j);  // W(a,i,b,j), a fastest
          const double* w2 = W + b + nv * j;                  // W(b,j,a,i) at + ov (a + nv i)
          for (int64_t a = 0; a < nv; ++a) r[a] += s * (w2[ov * (a + nv * i)] + w1[a]);
        } else {
          // Only i and j trade places on the W side; r still addresses R2(a,b,i,j).
          const double* w1 = W + nv * j + ov * (b + nv * i);  // W(a,j,b,i)
          const double* w2 = W + b + nv * i;                  // W(b,i,a,j) at + ov (a + nv j)
          for (int64_t a = 0; a < nv; ++a) r[a] += s * (w1[a] + w2[ov * (a + nv * j)]);
        }
      }
}

}  // namespace

void gk_r_ci_r2_t2_mm(double* R2, const double* T2, const double* Foo, const double* Fvv,
                      const double* Roooo, const double* Rvovo, const double* Rvvoo,
                      const double* Rvvvv, int32_t No, int32_t Nv) {
  if (No <= 0 || Nv <= 0) return;
  const int64_t no = No, nv = Nv, ov = no * nv, n4 = ov * ov;
  // Each third holds No^2 Nv^2 doubles, which also covers the ladders, since a triangle of pairs
  // never exceeds the full square (No = 2: 3 pairs against 4).
  double* W = static_cast<double*>(mem_hook(nullptr, 3 * n4 * static_cast<int64_t>(sizeof(double)), 1));
  double* P = W + n4;
  double* Q = P + n4;
  auto at = [&](int64_t a, int64_t b, int64_t i, int64_t j) { return a + nv * (b + nv * (i + no * j)); };
  const int32_t nov = No * Nv;

  // Fock terms on all four indices.
  la_multiply_blocked(Fvv, T2, W, Nv, Nv, Nv * No * No, 1, 1, 1, 1.0, 0.0);
  // The last factor 1.0 keeps the Fvv product already in W. Only a and j are transformed here;
  // adding W(b,a,j,i) below supplies b and i, which relies on T2(a,b,i,j) = T2(b,a,j,i).
  la_multiply_blocked(T2, Foo, W, Nv * Nv * No, No, No, 1, 1, 1, -1.0, 1.0);
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i)
      for (int64_t b = 0; b < nv; ++b)
        for (int64_t a = 0; a < nv; ++a) R2[at(a, b, i, j)] += W[at(b, a, j, i)] + W[at(a, b, i, j)];

  // Rings through Rvvoo with 2 T2 - T2~.
  for (int64_t l = 0; l < no; ++l)
    for (int64_t d = 0; d < nv; ++d)
      for (int64_t k = 0; k < no; ++k)
        for (int64_t c = 0; c < nv; ++c) {
          const int64_t x = c + nv * (k + no * (d + nv * l));
          Q[x] = Rvvoo[at(c, d, k, l)];
          P[x] = 2.0 * T2[at(c, d, k, l)] - T2[at(d, c, k, l)];
        }
  // Code -1 marks the summed pair (c,k) as fastest in Q, so W(a,i,b,j) = sum_ck Rvvoo(c,a,k,i) (2
  // T2(c,b,k,j) - T2(b,c,k,j)).
  la_multiply_blocked(Q, P, W, nov, nov, nov, -1, 1, 1, 1.0, 0.0);
  add_ring(R2, W, no, nv, 1.0, false);

  // Rings through Rvovo, direct and swapped amplitudes.
  for (int64_t l = 0; l < no; ++l)
    for (int64_t d = 0; d < nv; ++d)
      for (int64_t k = 0; k < no; ++k)
        for (int64_t c = 0; c < nv; ++c) {
          const int64_t x = c + nv * (k + no * (d + nv * l));
          // k and l change places against x, so that k is summed and l becomes the free index i of
          // W.
          Q[x] = Rvovo[c + nv * (l + no * (d + nv * k))];
          P[x] = T2[at(c, d, k, l)];
        }
  la_multiply_blocked(Q, P, W, nov, nov, nov, -1, 1, 1, 1.0, 0.0);
  add_ring(R2, W, no, nv, -1.0, false);
  // Only P is refilled; Q must still hold the Rvovo copy from the previous product.
  for (int64_t l = 0; l < no; ++l)
    for (int64_t d = 0; d < nv; ++d)
      for (int64_t k = 0; k < no; ++k)
        for (int64_t c = 0; c < nv; ++c) P[c + nv * (k + no * (d + nv * l))] = T2[at(d, c, k, l)];
  la_multiply_blocked(Q, P, W, nov, nov, nov, -1, 1, 1, 1.0, 0.0);
  add_ring(R2, W, no, nv, -1.0, true);

  // vvvv ladder on occupied pairs i <= j.
  const int64_t vv = nv * nv, oo = no * no;
  const int32_t occ_pairs = No * (No + 1) / 2, vir_pairs = Nv * (Nv + 1) / 2;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i <= j; ++i) {
      const double* t = T2 + vv * (i + no * j);
      // Triangular pair number: (0,0), (0,1), (1,1), (0,2) map to 0, 1, 2, 3.
      double* p = P + vv * (i + j * (j + 1) / 2);
      for (int64_t cd = 0; cd < vv; ++cd) p[cd] = t[cd];
    }
  la_multiply_blocked(Rvvvv, P, W, Nv * Nv, Nv * Nv, occ_pairs, -1, 1, 1, 1.0, 0.0);
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i) {
      double* r = R2 + vv * (i + no * j);
      if (i <= j) {
        const double* w = W + vv * (i + j * (j + 1) / 2);
        for (int64_t ab = 0; ab < vv; ++ab) r[ab] += w[ab];
      } else {
        // Only (j,i) was multiplied, so its block is read transposed: the (a,b,i,j) element is W's
        // (b,a) element for pair (j,i).
        const double* w = W + vv * (j + i * (i + 1) / 2);
        for (int64_t b = 0; b < nv; ++b)
          for (int64_t a = 0; a < nv; ++a) r[a + nv * b] += w[b + nv * a];
      }
    }

  // oooo ladder on virtual pairs a <= b.
  for (int64_t b = 0; b < nv; ++b)
    for (int64_t a = 0; a <= b; ++a) {
      double* p = P + oo * (a + b * (b + 1) / 2);
      for (int64_t l = 0; l < no; ++l)
        for (int64_t k = 0; k < no; ++k) p[k + no * l] = T2[at(a, b, k, l)];
    }
  la_multiply_blocked(Roooo, P, W, No * No, No * No, vir_pairs, -1, 1, 1, 1.0, 0.0);
  // For a >= b the stored pair is (b,a), read with i and j exchanged: a = 2, b = 1 uses pair 1 + 3
  // = 4. The diagonal a = b also takes this branch, where the symmetry of the inputs makes both
  // orders equal.
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i)
      for (int64_t b = 0; b < nv; ++b)
        for (int64_t a = 0; a < nv; ++a)
          R2[at(a, b, i, j)] += a < b ? W[i + no * j + oo * (a + b * (b + 1) / 2)]
                                      : W[j + no * i + oo * (b + a * (a + 1) / 2)];

  mem_hook(W, 0, -1);
}

void gk_r_lmp2_r2_pao(double* R2, const double* T2, const double* Foo, const double* Fvv,
                      const double* Svv, int32_t No, int32_t Nv) {
  if (No <= 0 || Nv <= 0) return;
  const int64_t no = No, nv = Nv, vv = nv * nv;
  double* X = static_cast<double*>(mem_hook(nullptr, 2 * vv * static_cast<int64_t>(sizeof(double)), 1));
  double* Y = X + vv;
  for (int64_t j = 0; j < no; ++j)
    for (int64_t i = 0; i < no; ++i) {
      const double* t = T2 + vv * (i + no * j);
      double* r = R2 + vv * (i + no * j);
      // X is reused for each pair and built by subtraction, so it must start at zero.
      for (int64_t ab = 0; ab < vv; ++ab) X[ab] = 0.0;
      for (int64_t k = 0; k < no; ++k) {
        const double* tkj = T2 + vv * (k + no * j);
        const double* tik = T2 + vv * (i + no * k);
        const double fki = Foo[k + no * i], fkj = Foo[k + no * j];
        for (int64_t ab = 0; ab < vv; ++ab) {
          // With a diagonal Foo holding -0.5 for i and -0.3 for j, the k loop leaves X = 0.8 T_ij.
          X[ab] -= tkj[ab] * fki;
          X[ab] -= tik[ab] * fkj;
        }
      }
      // Y is overwritten by each right-hand product and consumed by the next line, which adds into
      // R2, so the calls work in pairs.
      la_multiply_blocked(X, Svv, Y, Nv, Nv, Nv, 1, 1, 1, 1.0, 0.0);
      la_multiply_blocked(Svv, Y, r, Nv, Nv, Nv, 1, 1, 1, 1.0, 1.0);
      la_multiply_blocked(t, Svv, Y, Nv, Nv, Nv, 1, 1, 1, 1.0, 0.0);
      la_multiply_blocked(Fvv, Y, r, Nv, Nv, Nv, 1, 1, 1, 1.0, 1.0);
      la_multiply_blocked(t, Fvv, Y, Nv, Nv, Nv, 1, 1, 1, 1.0, 0.0);
      la_multiply_blocked(Svv, Y, r, Nv, Nv, Nv, 1, 1, 1, 1.0, 1.0);
    }
  mem_hook(X, 0, -1);
}

}  // namespace kelvane
