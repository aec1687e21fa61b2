// Closed-shell Hamiltonian terms bilinear in two singles-and-doubles vectors,
// by hand: the sigma vectors HY1, HY2 of the second vector (the Rvvvv and
// Roooo ladders as blocked products), the blocks dressed with Y1, the
// overlap intermediates, then R1 and R2. Plain spatial integrals; every
// intermediate lives in one pool block.
#include <algorithm>

#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/dot_products.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

// Counts doubles, not bytes, and must equal the sum of the extents that gk_r_ci_r12_bilinear_h
// carves out of its block; an array added there needs its term here. With No = 1 and Nv = 2 the
// terms give 10 + 4 + 16 + 24 + 2 + 6 + 8 = 70.
int64_t gk_r_ci_r12_bilinear_h_scratch(int32_t No, int32_t Nv) {
  // Widening before multiplying keeps the products out of 32-bit arithmetic: with 50 occupied and
  // 400 virtual orbitals, 6 * o * o * v * v is 2400000000, beyond int32_t.
  const int64_t o = No, v = Nv;
  return 5 * o * v + 4 * o * o + 4 * v * v + 6 * o * o * v * v + 2 * o * o * o * o + 3 * o * o * o * v + o * v * v * v;
}

// R1 and R2 are added to, so the caller decides their starting contents. Foo and Fvv may each be
// null, which drops the terms of that block; the other arrays are read whenever both dimensions
// are nonzero.
void gk_r_ci_r12_bilinear_h(double* R1, double* R2, const double* X1, const double* X2, const double* Y1,
                            const double* Y2, const double* Foo, const double* Fvv, const double* Roooo,
                            const double* Rvovo, const double* Rvvoo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv, count = gk_r_ci_r12_bilinear_h_scratch(No, Nv);
  double* block = static_cast<double*>(mem_hook(nullptr, 8 * count, 1));
  const int64_t ov = o * v, oo = o * o, vv = v * v, n4 = ov * ov, o4 = oo * oo, ooov = oo * ov;
  // Each array begins where the one before it ends, so the extent added on a line is that of the
  // array named on its right-hand side.
  double* HY1 = block;
  double* Gvo = HY1 + ov;
  double* QXvo = Gvo + ov;
  double* QYvo = QXvo + ov;
  double* QHvo = QYvo + ov;
  double* Aoo = QHvo + ov;
  double* Boo = Aoo + oo;
  double* Koo = Boo + oo;
  double* Loo = Koo + oo;
  double* Avv = Loo + oo;
  double* Bvv = Avv + vv;
  double* Kvv = Bvv + vv;
  double* Lvv = Kvv + vv;
  double* HY2 = Lvv + vv;
  double* Evvoo = HY2 + n4;
  double* Dvvoo = Evvoo + n4;
  double* Cvvoo = Dvvoo + n4;
  double* Uvovo = Cvvoo + n4;
  double* Svovo = Uvovo + n4;
  double* Moooo = Svovo + n4;
  double* Goooo = Moooo + o4;
  double* Wvooo = Goooo + o4;
  double* Hvooo = Wvooo + ooov;
  double* Bvooo = Hvooo + ooov;
  double* Wvvvo = Bvooo + ooov;
  // The zeros matter for Avv, Evvoo, Dvvoo, Kvv, Lvv and Hvooo, which are built with += from their
  // first touch.
  std::fill(block, block + count, 0.0);

  auto s1 = [v](int64_t a, int64_t i) { return a + v * i; };
  // First index fastest. With v = 2 and o = 3, d2(1, 0, 2, 1) is 1 + 2 * (0 + 2 * (2 + 3 * 1)) =
  // 21, while vovo(1, 2, 0, 1) is 1 + 2 * (2 + 3 * (0 + 2 * 1)) = 17, so the two offsets are not
  // interchangeable even though both arrays have n4 elements.
  auto d2 = [v, o](int64_t a, int64_t b, int64_t i, int64_t j) { return a + v * (b + v * (i + o * j)); };
  auto vovo = [v, o](int64_t a, int64_t i, int64_t b, int64_t j) { return a + v * (i + o * (b + v * j)); };
  auto vooo = [v, o](int64_t a, int64_t i, int64_t j, int64_t k) { return a + v * (i + o * (j + o * k)); };
  auto vvvo = [v](int64_t a, int64_t b, int64_t c, int64_t i) { return a + v * (b + v * (c + v * i)); };
  auto oooo = [o](int64_t i, int64_t j, int64_t k, int64_t l) { return i + o * (j + o * (k + o * l)); };
  // 2 X(a,c,i,k) - X(c,a,i,k) of a doubles array.
  auto tilde = [&](const double* X, int64_t a, int64_t c, int64_t i, int64_t k) {
    // This is the same-spin (antisymmetrised) part plus the mixed-spin part: with X(a,c,i,k) = 3
    // and X(c,a,i,k) = 1 it gives 5, that is (3 - 1) + 3.
    return 2.0 * X[d2(a, c, i, k)] - X[d2(c, a, i, k)];
  };

  // 1-2. Sigma vectors of Y.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      double h = 0.0;
      if (Foo != nullptr)
        for (int64_t k = 0; k < o; ++k) h -= Foo[k + o * i] * Y1[s1(a, k)];
      if (Fvv != nullptr)
        for (int64_t c = 0; c < v; ++c) h += Fvv[c + v * a] * Y1[s1(c, i)];
      // The factor 2 sums the direct integral over both spins of the pair (c,k); the exchange
      // integral Rvovo couples equal spins only and enters once.
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c) h += Y1[s1(c, k)] * (2.0 * Rvvoo[d2(a, c, i, k)] - Rvovo[vovo(c, i, a, k)]);
      HY1[s1(a, i)] = h;
    }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          double h = 0.0;
          if (Foo != nullptr)
            for (int64_t k = 0; k < o; ++k)
              h -= Foo[k + o * i] * Y2[d2(a, b, k, j)] + Foo[k + o * j] * Y2[d2(a, b, i, k)];
          if (Fvv != nullptr)
            for (int64_t c = 0; c < v; ++c)
              h += Fvv[c + v * b] * Y2[d2(a, c, i, j)] + Fvv[c + v * a] * Y2[d2(c, b, i, j)];
          // The ring terms come in pairs that exchange (a,i) with (b,j). The bracket in the second
          // term is tilde with arguments (c, b, k, j), written out.
          for (int64_t k = 0; k < o; ++k)
            for (int64_t c = 0; c < v; ++c)
              h += tilde(Y2, a, c, i, k) * Rvvoo[d2(b, c, j, k)] +
                   (2.0 * Y2[d2(c, b, k, j)] - Y2[d2(b, c, k, j)]) * Rvvoo[d2(a, c, i, k)] -
                   Y2[d2(c, b, i, k)] * Rvovo[vovo(c, j, a, k)] - Y2[d2(c, b, k, j)] * Rvovo[vovo(c, i, a, k)] -
                   Y2[d2(a, c, i, k)] * Rvovo[vovo(c, j, b, k)] - Y2[d2(a, c, k, j)] * Rvovo[vovo(c, i, b, k)];
          // A plain assignment, so the ladder products below have to follow this loop; run
          // earlier, their sums would be overwritten.
          HY2[d2(a, b, i, j)] = h;
        }
  // With no occupied or no virtual orbitals the products are empty and the call is skipped.
  if (No > 0 && Nv > 0) {
    // The -1 sums over the first index pair of Rvvvv, and the closing 1.0 keeps what HY2 already
    // holds. Viewing (a,b) and (i,j) as single indices turns each ladder into one matrix product.
    la_multiply_blocked(Rvvvv, Y2, HY2, Nv * Nv, Nv * Nv, No * No, -1, 1, 1, 1.0, 1.0);
    la_multiply_blocked(Y2, Roooo, HY2, Nv * Nv, No * No, No * No, 1, 1, 1, 1.0, 1.0);
  }

  // 3. Singles overlaps.
  double tA = 0.0;
  // Aoo(i,j) takes i from X1 and j from Y1, and Avv(a,b) likewise a from X1 and b from Y1; neither
  // is symmetric. For o = 1, X1 = (1, 2) and Y1 = (3, 4), Aoo is 11, tA is 22, Avv(0,1) is 4 and
  // Avv(1,0) is 6.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) Aoo[i + o * j] = gk_dot(X1 + s1(0, i), Y1 + s1(0, j), v);
  for (int64_t i = 0; i < o; ++i) tA += 2.0 * Aoo[i + o * i];
  for (int64_t i = 0; i < o; ++i)
    for (int64_t b = 0; b < v; ++b)
      for (int64_t a = 0; a < v; ++a) Avv[a + v * b] += X1[s1(a, i)] * Y1[s1(b, i)];

  // 4-6. Blocks dressed with Y1 and their contractions with X1.
  if (No > 0 && Nv > 0) la_multiply_blocked(Rvvvv, Y1, Wvvvo, Nv * Nv * Nv, Nv, No, 1, 1, 1, 1.0, 0.0);
  for (int64_t i = 0; i < o; ++i)
    for (int64_t c = 0; c < v; ++c)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          double w = 0.0;
          for (int64_t k = 0; k < o; ++k)
            w += Y1[s1(b, k)] * Rvovo[vovo(a, k, c, i)] + Y1[s1(a, k)] * Rvvoo[d2(c, b, k, i)];
          Wvvvo[vvvo(a, b, c, i)] -= w;
        }
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t a = 0; a < v; ++a) {
          // Wvooo is Roooo with its first index turned into a virtual one by Y1, less two terms in
          // which Y1 fills one of the last two occupied slots.
          double w = 0.0;
          for (int64_t l = 0; l < o; ++l) w += Y1[s1(a, l)] * Roooo[oooo(l, i, j, k)];
          for (int64_t c = 0; c < v; ++c)
            w -= Y1[s1(c, j)] * Rvovo[vovo(a, i, c, k)] + Y1[s1(c, k)] * Rvvoo[d2(a, c, j, i)];
          Wvooo[vooo(a, i, j, k)] = w;
        }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t b = 0; b < v; ++b)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t a = 0; a < v; ++a) {
          double u = 0.0, s = 0.0, cv = 0.0;
          for (int64_t c = 0; c < v; ++c) {
            // Uvovo is Svovo less the same sum with the first two virtuals of Wvvvo exchanged.
            // That subtracted sum is Cvvoo(b,a,i,j), so the three arrays cover the same-spin,
            // direct and exchanged ways of putting X1 into Wvvvo.
            const double x = X1[s1(c, i)];
            s += x * Wvvvo[vvvo(a, c, b, j)];
            u += x * (Wvvvo[vvvo(a, c, b, j)] - Wvvvo[vvvo(c, a, b, j)]);
          }
          Uvovo[vovo(a, i, b, j)] = u;
          Svovo[vovo(a, i, b, j)] = s;
          // Cvvoo(a,b,i,j) = sum_c X1(c,i) Wvvvo(c,b,a,j).
          for (int64_t c = 0; c < v; ++c) cv += X1[s1(c, i)] * Wvvvo[vvvo(c, b, a, j)];
          Cvvoo[d2(a, b, i, j)] = cv;
        }
  for (int64_t l = 0; l < o; ++l)
    for (int64_t k = 0; k < o; ++k)
      for (int64_t j = 0; j < o; ++j)
        for (int64_t i = 0; i < o; ++i) Goooo[oooo(i, j, k, l)] = gk_dot(X1 + s1(0, i), Wvooo + vooo(0, j, k, l), v);

  // 7-8. Boo, Bvv and tB.
  double tB = 0.0;
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      // tB gathers only the HY1 with X1 part, before the Goooo sums are added; taking it from the
      // finished Boo would change the factor on Y2 in R2. In Boo(i,j), i belongs to HY1 and j to
      // X1.
      const double first = gk_dot(HY1 + s1(0, i), X1 + s1(0, j), v);
      if (i == j) tB += 2.0 * first;
      double g = 0.0;
      for (int64_t k = 0; k < o; ++k) g += Goooo[oooo(k, j, i, k)] - 2.0 * Goooo[oooo(k, j, k, i)];
      Boo[i + o * j] = first + g;
    }
  for (int64_t b = 0; b < v; ++b)
    for (int64_t a = 0; a < v; ++a) {
      double s = 0.0;
      for (int64_t i = 0; i < o; ++i) s += HY1[s1(a, i)] * X1[s1(b, i)];
      // The diagonal sums over the occupied index add a same-spin part (Uvovo) and an
      // opposite-spin part (Svovo), the counterpart of the Goooo sums in Boo.
      for (int64_t i = 0; i < o; ++i) s -= Uvovo[vovo(a, i, b, i)] + Svovo[vovo(a, i, b, i)];
      Bvv[a + v * b] = s;
    }

  // 9-12. Ring and ladder overlaps of X2 with Y2 and HY2.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 0; b < v; ++b) {
            // Evvoo is the mixed-spin overlap and Evvoo + Dvvoo the same-spin one. With yac = 3,
            // yca = 1, xbc = 2 and xcb = 1, e gains 12 - 2 - 3 = 7 and d gains 1; the same-spin
            // value (3 - 1) * (2 - 1) + 3 * 2 is also 8. The first virtual and first occupied
            // index belong to Y2, the second ones to X2.
            const double xbc = X2[d2(b, c, j, k)], xcb = X2[d2(c, b, j, k)];
            double* e = Evvoo + d2(0, b, i, j);
            double* d = Dvvoo + d2(0, b, i, j);
            for (int64_t a = 0; a < v; ++a) {
              const double yac = Y2[d2(a, c, i, k)], yca = Y2[d2(c, a, i, k)];
              e[a] += 2.0 * yac * xbc - yca * xbc - yac * xcb;
              d[a] += yca * xcb;
            }
          }
  double tK = 0.0;
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      double s = 0.0;
      // Same-spin Evvoo + Dvvoo plus one more Dvvoo from the opposite spin gives Evvoo + 2 Dvvoo.
      // Kvv uses the same combination, traced over occupied indices.
      for (int64_t a = 0; a < v; ++a) s += Evvoo[d2(a, a, i, j)] + 2.0 * Dvvoo[d2(a, a, i, j)];
      Koo[i + o * j] = s;
    }
  for (int64_t i = 0; i < o; ++i)
    for (int64_t b = 0; b < v; ++b)
      for (int64_t a = 0; a < v; ++a) Kvv[a + v * b] += Evvoo[d2(a, b, i, i)] + 2.0 * Dvvoo[d2(a, b, i, i)];
  for (int64_t i = 0; i < o; ++i) tK += 2.0 * Koo[i + o * i];
  for (int64_t l = 0; l < o; ++l)
    for (int64_t k = 0; k < o; ++k)
      for (int64_t j = 0; j < o; ++j)
        for (int64_t i = 0; i < o; ++i)
          Moooo[oooo(i, j, k, l)] = 2.0 * gk_dot(Y2 + d2(0, 0, i, j), X2 + d2(0, 0, k, l), vv);
  double tL = 0.0;
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      double s = 0.0;
      // In Loo(i,j) the index i comes from HY2 and j from X2. Lvv below follows the same order and
      // carries the same factor 2, so both can share one prefactor in R1.
      for (int64_t k = 0; k < o; ++k)
        for (int64_t d = 0; d < v; ++d)
          for (int64_t c = 0; c < v; ++c) s += tilde(X2, c, d, j, k) * HY2[d2(c, d, i, k)];
      Loo[i + o * j] = 2.0 * s;
    }
  for (int64_t i = 0; i < o; ++i) tL += 2.0 * Loo[i + o * i];
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t c = 0; c < v; ++c)
        for (int64_t b = 0; b < v; ++b) {
          const double x = 2.0 * tilde(X2, b, c, i, j);
          for (int64_t a = 0; a < v; ++a) Lvv[a + v * b] += x * HY2[d2(a, c, i, j)];
        }

  // 13-16. Singles contractions with doubles, Gvo, Bvooo, Hvooo.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      // All four sums over tilde need finished HY1 and HY2. Gvo collects X2 against HY1 and
      // against both dressed blocks, so that R1 contracts Y2 with a single array.
      double qx = 0.0, qy = 0.0, qh = 0.0, g = 0.0, gw = 0.0, gz = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c) {
          qx += X1[s1(c, k)] * tilde(Y2, a, c, i, k);
          qy += Y1[s1(c, k)] * tilde(X2, a, c, i, k);
          qh += X1[s1(c, k)] * tilde(HY2, a, c, i, k);
          g += tilde(X2, a, c, i, k) * HY1[s1(c, k)];
        }
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t d = 0; d < v; ++d)
            gw += X2[d2(d, c, i, k)] * (2.0 * Wvvvo[vvvo(d, c, a, k)] - Wvvvo[vvvo(c, d, a, k)]);
      for (int64_t k = 0; k < o; ++k)
        for (int64_t l = 0; l < o; ++l)
          for (int64_t c = 0; c < v; ++c)
            gz += (2.0 * X2[d2(a, c, l, k)] - X2[d2(a, c, k, l)]) * Wvooo[vooo(c, i, k, l)];
      QXvo[s1(a, i)] = qx;
      QYvo[s1(a, i)] = qy;
      QHvo[s1(a, i)] = qh;
      Gvo[s1(a, i)] = g + gw + gz;
    }
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t a = 0; a < v; ++a)
          Bvooo[vooo(a, i, j, k)] = 0.5 * gk_dot(X2 + d2(0, 0, j, k), Wvvvo + vvvo(0, 0, a, i), vv);
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t c = 0; c < v; ++c) {
          const double x = X1[s1(c, i)];
          for (int64_t a = 0; a < v; ++a) Hvooo[vooo(a, i, j, k)] += x * Y2[d2(a, c, j, k)];
        }

  // 17. Singles.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      // tK and tL are spin-summed traces that count a unique pair of doubles elements four times,
      // which the common factor 0.25 undoes.
      double r = HY1[s1(a, i)] * tK + Y1[s1(a, i)] * tL;
      for (int64_t k = 0; k < o; ++k)
        r -= 2.0 * (HY1[s1(a, k)] * Koo[i + o * k] + Loo[i + o * k] * Y1[s1(a, k)]);
      for (int64_t c = 0; c < v; ++c)
        r -= 2.0 * (Kvv[a + v * c] * HY1[s1(c, i)] + Lvv[a + v * c] * Y1[s1(c, i)]);
      R1[s1(a, i)] += 0.25 * r;
      double q = 0.0;
      for (int64_t k = 0; k < o; ++k)
        for (int64_t c = 0; c < v; ++c)
          q += QYvo[s1(c, k)] * tilde(HY2, a, c, i, k) + Gvo[s1(c, k)] * tilde(Y2, a, c, i, k);
      for (int64_t l = 0; l < o; ++l)
        for (int64_t k = 0; k < o; ++k)
          for (int64_t c = 0; c < v; ++c)
            q += Bvooo[vooo(c, i, k, l)] * (2.0 * Y2[d2(a, c, k, l)] - 4.0 * Y2[d2(c, a, k, l)]);
      for (int64_t d = 0; d < v; ++d)
        for (int64_t c = 0; c < v; ++c)
          q += Kvv[c + v * d] * (Wvvvo[vvvo(d, a, c, i)] - 0.5 * Wvvvo[vvvo(a, d, c, i)]);
      for (int64_t l = 0; l < o; ++l)
        for (int64_t k = 0; k < o; ++k) q += Koo[k + o * l] * (Wvooo[vooo(a, k, i, l)] - 0.5 * Wvooo[vooo(a, k, l, i)]);
      for (int64_t k = 0; k < o; ++k)
        for (int64_t d = 0; d < v; ++d)
          for (int64_t c = 0; c < v; ++c) {
            // The weights follow from the spin sum: (e + dd) times the antisymmetrised Wvvvo, plus
            // e times the direct one, less dd times the exchanged one, gives 2e + dd and -(e +
            // 2dd). The occupied sum below uses the same weights.
            const double e = Evvoo[d2(c, d, i, k)], dd = Dvvoo[d2(c, d, i, k)];
            q += (2.0 * e + dd) * Wvvvo[vvvo(a, d, c, k)] - (e + 2.0 * dd) * Wvvvo[vvvo(d, a, c, k)];
          }
      for (int64_t l = 0; l < o; ++l)
        for (int64_t k = 0; k < o; ++k)
          for (int64_t c = 0; c < v; ++c) {
            const double e = Evvoo[d2(a, c, k, l)], dd = Dvvoo[d2(a, c, k, l)];
            q += (2.0 * e + dd) * Wvooo[vooo(c, k, l, i)] - (e + 2.0 * dd) * Wvooo[vooo(c, k, i, l)];
          }
      for (int64_t m = 0; m < o; ++m)
        for (int64_t l = 0; l < o; ++l)
          for (int64_t k = 0; k < o; ++k)
            q += Moooo[oooo(i, k, l, m)] * (0.5 * Wvooo[vooo(a, k, m, l)] - Wvooo[vooo(a, k, l, m)]);
      R1[s1(a, i)] += q;
    }

  // 18. Doubles, every element on its own.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          // tB multiplies Y2 and tA multiplies HY2: the vector missing from the trace supplies the
          // doubles. The four products after them form two pairs under the exchange of (a,i) with
          // (b,j).
          double r = Y2[d2(a, b, i, j)] * tB + HY2[d2(a, b, i, j)] * tA + QXvo[s1(b, j)] * HY1[s1(a, i)] +
                     QXvo[s1(a, i)] * HY1[s1(b, j)] + Y1[s1(b, j)] * QHvo[s1(a, i)] + Y1[s1(a, i)] * QHvo[s1(b, j)];
          // The summed index k is the X1 index of both matrices: first in Aoo, second in Boo.
          // Reading either transposed would give wrong values, and the virtual sums with Avv and
          // Bvv follow the same rule.
          for (int64_t k = 0; k < o; ++k)
            r -= Aoo[k + o * i] * HY2[d2(a, b, k, j)] + Aoo[k + o * j] * HY2[d2(a, b, i, k)] +
                 Boo[i + o * k] * Y2[d2(a, b, k, j)] + Boo[j + o * k] * Y2[d2(a, b, i, k)];
          for (int64_t c = 0; c < v; ++c)
            r += -(Avv[c + v * b] * HY2[d2(a, c, i, j)] + Avv[c + v * a] * HY2[d2(c, b, i, j)]) -
                 (Bvv[a + v * c] * Y2[d2(c, b, i, j)] + Bvv[b + v * c] * Y2[d2(a, c, i, j)]) +
                 QXvo[s1(c, j)] * Wvvvo[vvvo(b, a, c, i)] + QXvo[s1(c, i)] * Wvvvo[vvvo(a, b, c, j)];
          for (int64_t k = 0; k < o; ++k)
            r += QXvo[s1(b, k)] * Wvooo[vooo(a, k, i, j)] + QXvo[s1(a, k)] * Wvooo[vooo(b, k, j, i)];
          for (int64_t k = 0; k < o; ++k)
            for (int64_t c = 0; c < v; ++c)
              r += (Y2[d2(c, a, k, i)] - Y2[d2(a, c, k, i)]) * Cvvoo[d2(c, b, k, j)] +
                   (Y2[d2(b, c, j, k)] - Y2[d2(c, b, j, k)]) * Cvvoo[d2(c, a, k, i)] -
                   Y2[d2(c, b, k, j)] * Uvovo[vovo(a, k, c, i)] - Y2[d2(a, c, i, k)] * Uvovo[vovo(b, k, c, j)] -
                   Y2[d2(a, c, k, j)] * Svovo[vovo(b, k, c, i)] - Y2[d2(c, b, i, k)] * Svovo[vovo(a, k, c, j)] -
                   Hvooo[vooo(c, k, i, j)] * Wvvvo[vvvo(a, b, c, k)] - Hvooo[vooo(c, k, j, i)] * Wvvvo[vvvo(b, a, c, k)];
          for (int64_t l = 0; l < o; ++l)
            for (int64_t k = 0; k < o; ++k)
              r += 2.0 * Hvooo[vooo(a, k, i, l)] * Wvooo[vooo(b, l, j, k)] +
                   2.0 * Hvooo[vooo(b, k, j, l)] * Wvooo[vooo(a, l, i, k)] -
                   Hvooo[vooo(b, k, j, l)] * Wvooo[vooo(a, l, k, i)] - Hvooo[vooo(b, k, l, j)] * Wvooo[vooo(a, l, i, k)] -
                   Hvooo[vooo(b, k, l, i)] * Wvooo[vooo(a, l, k, j)] - Hvooo[vooo(a, k, i, l)] * Wvooo[vooo(b, l, k, j)] -
                   Hvooo[vooo(a, k, l, j)] * Wvooo[vooo(b, l, k, i)] - Hvooo[vooo(a, k, l, i)] * Wvooo[vooo(b, l, j, k)] -
                   Y2[d2(a, b, l, k)] * (Goooo[oooo(l, k, i, j)] + Goooo[oooo(k, l, j, i)]);
          R2[d2(a, b, i, j)] += r;
        }
  // Nothing between the request and this call returns early, so one release here covers every path
  // through the function.
  mem_hook(block, 0, -1);
}

}  // namespace kelvane
