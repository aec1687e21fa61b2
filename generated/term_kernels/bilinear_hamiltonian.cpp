// Spin-orbital Hamiltonian terms bilinear in two singles-and-doubles vectors.
// Written by hand: the images G1, G2 of the second vector under the
// rank-keeping blocks are formed first (the Rvvvv and Roooo ladders as
// matrix products), then the intermediates, each complete before it is
// used, then the singles and the doubles rows. Every step stays at the sixth
// power of the counts; the scratch holds the intermediates in a fixed order.
#include <algorithm>

#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/dot_products.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

// Counts doubles, not bytes, and must match the pointer layout in gk_s_ci_r12_bilinear_h term by
// term: five vo, four oo, four vv, three vooo, one vvvo, two oooo and three arrays of No^2 Nv^2.
// For No = 2, Nv = 3 that is 30 + 16 + 36 + 72 + 54 + 32 + 108 = 348. A new intermediate needs a
// change in both places.
int64_t gk_s_ci_r12_bilinear_h_scratch(int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  return 5 * o * v + 4 * o * o + 4 * v * v + 3 * o * o * o * v + o * v * v * v + 2 * o * o * o * o +
         3 * o * o * v * v;
}

// Adds to R1 and R2 without clearing them, so the caller sets their starting values. Neither may
// overlap an input, because Y1 and Y2 are still read after the first elements are written. Foo and
// Fvv may each be null, which drops their terms; the R blocks have no such test. X2 and Y2 are
// taken as antisymmetric in a,b and in i,j: signs and factors below rely on it.
void gk_s_ci_r12_bilinear_h(double* R1, double* R2, const double* X1, const double* X2, const double* Y1,
                            const double* Y2, const double* Foo, const double* Fvv, const double* Roooo,
                            const double* Rvovo, const double* Rvvvv, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv, count = gk_s_ci_r12_bilinear_h_scratch(No, Nv);
  double* block = static_cast<double*>(mem_hook(nullptr, 8 * count, 1));
  const int64_t ov = o * v, oo = o * o, vv = v * v, ooov = oo * ov, oovv = ov * ov;
  // Each pointer starts where the array before it ends, so the order here is free but every step
  // must equal the size of the preceding array.
  double* G1 = block;
  double* Avo = G1 + ov;
  double* Dvo = Avo + ov;
  double* Evo = Dvo + ov;
  double* Kvo = Evo + ov;
  double* Coo = Kvo + ov;
  double* Boo = Coo + oo;
  double* Uoo = Boo + oo;
  double* Voo = Uoo + oo;
  double* Cvv = Voo + oo;
  double* Bvv = Cvv + vv;
  double* Uvv = Bvv + vv;
  double* Vvv = Uvv + vv;
  double* Zvooo = Vvv + vv;
  double* G2 = Zvooo + ooov;
  double* Wvvvo = G2 + oovv;
  double* Zoooo = Wvvvo + ov * vv;
  double* Wvovo = Zoooo + oo * oo;
  double* Qvooo = Wvovo + oovv;
  double* Pvooo = Qvooo + ooov;
  double* Poooo = Pvooo + ooov;
  double* Bvvoo = Poooo + oo * oo;
  // Zeroing is required, not a precaution: G2, the B, C, D, E and K arrays, Uvv, Wvovo and Qvooo
  // are all built with += or with a multiply that adds to its output.
  std::fill(block, block + count, 0.0);

  // Positions: singles (a,i), doubles (a,b,i,j), vooo (a,i,j,k), vvvo
  // (a,b,c,i), oooo (i,j,k,l), vovo (a,i,b,j), each first index fastest.
  auto s1 = [v](int64_t a, int64_t i) { return a + v * i; };
  // With v = 3 and o = 2, d2(1,2,0,1) = 1 + 3 * (2 + 3 * (0 + 2 * 1)) = 25. Passing 0 for the
  // leading index gives the start of a contiguous column, and d2(0,0,i,j) the start of a whole v *
  // v block, which is how the dot products below use these functions.
  auto d2 = [v, o](int64_t a, int64_t b, int64_t i, int64_t j) { return a + v * (b + v * (i + o * j)); };
  auto vooo = [v, o](int64_t a, int64_t i, int64_t j, int64_t k) { return a + v * (i + o * (j + o * k)); };
  auto vvvo = [v](int64_t a, int64_t b, int64_t c, int64_t i) { return a + v * (b + v * (c + v * i)); };
  auto oooo = [o](int64_t i, int64_t j, int64_t k, int64_t l) { return i + o * (j + o * (k + o * l)); };
  auto vovo = [v, o](int64_t a, int64_t i, int64_t b, int64_t j) { return a + v * (i + o * (b + v * j)); };

  // 1. Images of the second vector.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      // G1(a,i) is the sum of Fvv(a,c) Y1(c,i), minus Foo(i,m) Y1(a,m), minus Rvovo(a,m,c,i)
      // Y1(c,m).
      double g = 0.0;
      if (Fvv != nullptr)
        for (int64_t c = 0; c < v; ++c) g += Fvv[a + v * c] * Y1[s1(c, i)];
      if (Foo != nullptr)
        for (int64_t m = 0; m < o; ++m) g -= Foo[i + o * m] * Y1[s1(a, m)];
      for (int64_t m = 0; m < o; ++m)
        for (int64_t c = 0; c < v; ++c) g -= Rvovo[vovo(a, m, c, i)] * Y1[s1(c, m)];
      G1[s1(a, i)] = g;
    }
  // The loops do nothing by themselves when a count is zero; the multiplies are kept from empty
  // shapes by this test.
  if (No > 0 && Nv > 0) {
    // The sum runs over all ordered pairs (c,d), so each distinct pair appears twice and 0.5
    // corrects for it. Both calls add to G2, and the loop below adds the rest.
    la_multiply_blocked(Rvvvv, Y2, G2, Nv * Nv, Nv * Nv, No * No, 1, 1, 1, 0.5, 1.0);
    la_multiply_blocked(Y2, Roooo, G2, Nv * Nv, No * No, No * No, 1, -1, 1, 0.5, 1.0);
  }
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          // The four dot products are one ring term and its exchanges of a with b and i with j. An
          // exchange costs a minus sign, which for i and j is taken up by writing Y2(.,a,m,j) in
          // place of Y2(.,a,j,m); only the a,b exchange shows as a subtraction.
          double g = 0.0;
          if (Foo != nullptr)
            for (int64_t m = 0; m < o; ++m)
              g -= Foo[i + o * m] * Y2[d2(a, b, m, j)] + Foo[j + o * m] * Y2[d2(a, b, i, m)];
          if (Fvv != nullptr)
            for (int64_t e = 0; e < v; ++e)
              g += Fvv[b + v * e] * Y2[d2(a, e, i, j)] + Fvv[a + v * e] * Y2[d2(e, b, i, j)];
          for (int64_t m = 0; m < o; ++m)
            g += gk_dot(Y2 + d2(0, a, i, m), Rvovo + vovo(0, j, b, m), v) +
                 gk_dot(Y2 + d2(0, a, m, j), Rvovo + vovo(0, i, b, m), v) -
                 gk_dot(Y2 + d2(0, b, m, j), Rvovo + vovo(0, i, a, m), v) -
                 gk_dot(Y2 + d2(0, b, i, m), Rvovo + vovo(0, j, a, m), v);
          G2[d2(a, b, i, j)] += g;
        }

  // 2. Intermediates.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t m = 0; m < o; ++m)
        for (int64_t e = 0; e < v; ++e)
          for (int64_t b = 0; b < v; ++b) {
            // Bvvoo(a,b,i,j) sums Y2(a,e,i,m) X2(b,e,j,m) over e and m. The first index of each
            // pair belongs to Y2 and the second to X2, so a and b, or i and j, cannot be swapped
            // freely.
            const double x = X2[d2(b, e, j, m)];
            const double* y = Y2 + d2(0, e, i, m);
            double* out = Bvvoo + d2(0, b, i, j);
            for (int64_t a = 0; a < v; ++a) out[a] += y[a] * x;
          }
  // Boo and Bvv are partial traces of Bvvoo, and dXY2 is the trace of Bvv, the full product of X2
  // with Y2. These sums are unrestricted, so dXY2 counts each distinct quadruple four times; the
  // factors 0.25 and 0.5 are applied in the singles rows.
  double dXY2 = 0.0;
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t c = 0; c < v; ++c) Boo[i + o * j] += Bvvoo[d2(c, c, i, j)];
  for (int64_t k = 0; k < o; ++k)
    for (int64_t b = 0; b < v; ++b)
      for (int64_t a = 0; a < v; ++a) Bvv[a + v * b] += Bvvoo[d2(a, b, k, k)];
  for (int64_t a = 0; a < v; ++a) dXY2 += Bvv[a + v * a];
  // Coo, Cvv and dXG2 repeat Boo, Bvv and dXY2 with G2 in place of Y2, so G2 must be complete
  // here.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t m = 0; m < o; ++m) Coo[i + o * j] += gk_dot(X2 + d2(0, 0, j, m), G2 + d2(0, 0, i, m), vv);
  double dXG2 = 0.0;
  for (int64_t i = 0; i < o; ++i) dXG2 += Coo[i + o * i];
  for (int64_t n = 0; n < o; ++n)
    for (int64_t m = 0; m < o; ++m)
      for (int64_t f = 0; f < v; ++f)
        for (int64_t b = 0; b < v; ++b) {
          const double x = X2[d2(b, f, m, n)];
          for (int64_t a = 0; a < v; ++a) Cvv[a + v * b] += G2[d2(a, f, m, n)] * x;
        }
  for (int64_t m = 0; m < o; ++m)
    for (int64_t e = 0; e < v; ++e) {
      const double x = X1[s1(e, m)], y = Y1[s1(e, m)];
      for (int64_t i = 0; i < o; ++i)
        for (int64_t a = 0; a < v; ++a) {
          // One pass contracts a singles vector with a doubles array three ways: X1 with Y2, Y1
          // with X2, X1 with G2.
          Dvo[s1(a, i)] += x * Y2[d2(a, e, i, m)];
          Evo[s1(a, i)] += y * X2[d2(a, e, i, m)];
          Kvo[s1(a, i)] += x * G2[d2(a, e, i, m)];
        }
    }
  double dXY1 = 0.0, dXG1 = 0.0;
  // Uoo and Uvv put the X1 index first, the reverse of Boo, Coo, Voo and their vv partners. The
  // doubles rows therefore sum over the first index of U but the second index of V.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) Uoo[i + o * j] = gk_dot(X1 + s1(0, i), Y1 + s1(0, j), v);
  for (int64_t i = 0; i < o; ++i) dXY1 += Uoo[i + o * i];
  for (int64_t m = 0; m < o; ++m)
    for (int64_t b = 0; b < v; ++b)
      for (int64_t a = 0; a < v; ++a) Uvv[a + v * b] += X1[s1(a, m)] * Y1[s1(b, m)];
  dXG1 = gk_dot(G1, X1, ov);
  // Wvvvo(a,b,c,i) starts as the sum of Rvvvv(a,b,c,d) Y1(d,i), written with 0.0 as the last
  // factor; the loop below then adds the Rvovo part, antisymmetric in a and b. The multiply has to
  // come first, or it would erase that part.
  if (No > 0 && Nv > 0) la_multiply_blocked(Rvvvv, Y1, Wvvvo, Nv * Nv * Nv, Nv, No, 1, 1, 1, 1.0, 0.0);
  for (int64_t i = 0; i < o; ++i)
    for (int64_t c = 0; c < v; ++c)
      for (int64_t m = 0; m < o; ++m)
        for (int64_t b = 0; b < v; ++b) {
          const double yb = Y1[s1(b, m)], rb = Rvovo[vovo(b, m, c, i)];
          double* w = Wvvvo + vvvo(0, b, c, i);
          for (int64_t a = 0; a < v; ++a) w[a] += Y1[s1(a, m)] * rb - yb * Rvovo[vovo(a, m, c, i)];
        }
  for (int64_t i = 0; i < o; ++i)
    for (int64_t c = 0; c < v; ++c)
      for (int64_t k = 0; k < o; ++k)
        for (int64_t e = 0; e < v; ++e) {
          // Wvovo(a,k,c,i) sums X1(e,k) Wvvvo(a,e,c,i) over e, so it needs the finished Wvvvo.
          const double x = X1[s1(e, k)];
          const double* w = Wvvvo + vvvo(0, e, c, i);
          double* out = Wvovo + vovo(0, k, c, i);
          for (int64_t a = 0; a < v; ++a) out[a] += x * w[a];
        }
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t a = 0; a < v; ++a) {
          // Zvooo(a,i,j,k) plays the part of Wvvvo with three occupied indices; its Rvovo part
          // changes sign when j and k are exchanged.
          double z = 0.0;
          for (int64_t n = 0; n < o; ++n) z += Y1[s1(a, n)] * Roooo[oooo(n, i, j, k)];
          for (int64_t e = 0; e < v; ++e)
            z += Y1[s1(e, k)] * Rvovo[vovo(a, i, e, j)] - Y1[s1(e, j)] * Rvovo[vovo(a, i, e, k)];
          Zvooo[vooo(a, i, j, k)] = z;
        }
  for (int64_t l = 0; l < o; ++l)
    for (int64_t k = 0; k < o; ++k)
      for (int64_t j = 0; j < o; ++j)
        for (int64_t i = 0; i < o; ++i) Zoooo[oooo(i, j, k, l)] = gk_dot(X1 + s1(0, i), Zvooo + vooo(0, j, k, l), v);
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i) {
      // Voo joins the G1, X1 product to a trace of Zoooo over its first and last index. Vvv below
      // does the same with a trace of Wvovo, subtracted.
      double s = gk_dot(G1 + s1(0, i), X1 + s1(0, j), v);
      for (int64_t k = 0; k < o; ++k) s += Zoooo[oooo(k, j, i, k)];
      Voo[i + o * j] = s;
    }
  for (int64_t b = 0; b < v; ++b)
    for (int64_t a = 0; a < v; ++a) {
      double s = 0.0;
      for (int64_t n = 0; n < o; ++n) s += G1[s1(a, n)] * X1[s1(b, n)];
      for (int64_t k = 0; k < o; ++k) s -= Wvovo[vovo(a, k, b, k)];
      Vvv[a + v * b] = s;
    }
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      // w and z sum over ordered pairs (e,f) and (k,l), hence their factors 0.5; s has no repeated
      // pair and keeps the factor 1.
      double s = 0.0, w = 0.0, z = 0.0;
      for (int64_t m = 0; m < o; ++m)
        for (int64_t e = 0; e < v; ++e) s += X2[d2(a, e, i, m)] * G1[s1(e, m)];
      for (int64_t n = 0; n < o; ++n) w += gk_dot(X2 + d2(0, 0, i, n), Wvvvo + vvvo(0, 0, a, n), vv);
      for (int64_t l = 0; l < o; ++l)
        for (int64_t k = 0; k < o; ++k) z += gk_dot(X2 + d2(0, a, k, l), Zvooo + vooo(0, i, k, l), v);
      Avo[s1(a, i)] = s + 0.5 * w + 0.5 * z;
    }
  // The 0.25 holds two halves: one for the pair (e,f) summed here, one for the pair (k,n) summed
  // in the singles rows, where Pvooo enters without a factor.
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t a = 0; a < v; ++a)
          Pvooo[vooo(a, i, j, k)] = 0.25 * gk_dot(X2 + d2(0, 0, j, k), Wvvvo + vvvo(0, 0, a, i), vv);
  for (int64_t l = 0; l < o; ++l)
    for (int64_t k = 0; k < o; ++k)
      for (int64_t j = 0; j < o; ++j)
        for (int64_t i = 0; i < o; ++i)
          Poooo[oooo(i, j, k, l)] = gk_dot(Y2 + d2(0, 0, i, j), X2 + d2(0, 0, k, l), vv);
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t e = 0; e < v; ++e) {
          // Qvooo(a,i,j,k) sums X1(e,i) Y2(a,e,j,k), keeping the index of X1 in second place.
          const double x = X1[s1(e, i)];
          for (int64_t a = 0; a < v; ++a) Qvooo[vooo(a, i, j, k)] += x * Y2[d2(a, e, j, k)];
        }

  // 3. Singles rows.
  for (int64_t i = 0; i < o; ++i)
    for (int64_t a = 0; a < v; ++a) {
      // Everything read from here on is final, and r gathers a whole element before R1 is touched.
      // The coefficients undo double counting: 0.25 for a full trace over two pairs, 0.5 where one
      // index of Boo, Bvv, Coo or Cvv stays open.
      double r = 0.25 * dXY2 * G1[s1(a, i)] + 0.25 * dXG2 * Y1[s1(a, i)];
      for (int64_t k = 0; k < o; ++k)
        r -= 0.5 * (G1[s1(a, k)] * Boo[i + o * k] + Coo[i + o * k] * Y1[s1(a, k)]);
      for (int64_t e = 0; e < v; ++e)
        r -= 0.5 * (G1[s1(e, i)] * Bvv[a + v * e] + Cvv[a + v * e] * Y1[s1(e, i)]);
      for (int64_t n = 0; n < o; ++n)
        for (int64_t e = 0; e < v; ++e) r += Evo[s1(e, n)] * G2[d2(a, e, i, n)] + Y2[d2(a, e, i, n)] * Avo[s1(e, n)];
      for (int64_t n = 0; n < o; ++n)
        for (int64_t k = 0; k < o; ++k) {
          for (int64_t e = 0; e < v; ++e)
            r += Y2[d2(a, e, k, n)] * Pvooo[vooo(e, i, k, n)] + Bvvoo[d2(a, e, k, n)] * Zvooo[vooo(e, k, n, i)];
          r += 0.5 * Zvooo[vooo(a, k, i, n)] * Boo[k + o * n];
        }
      for (int64_t f = 0; f < v; ++f)
        for (int64_t e = 0; e < v; ++e) r -= 0.5 * Wvvvo[vvvo(a, f, e, i)] * Bvv[e + v * f];
      for (int64_t n = 0; n < o; ++n)
        for (int64_t f = 0; f < v; ++f)
          for (int64_t e = 0; e < v; ++e) r += Bvvoo[d2(f, e, i, n)] * Wvvvo[vvvo(a, e, f, n)];
      // Poooo sums (e,f) without restriction and this loop does the same for (m,n), so the two
      // halves make 0.25.
      for (int64_t n = 0; n < o; ++n)
        for (int64_t m = 0; m < o; ++m)
          for (int64_t k = 0; k < o; ++k) r += 0.25 * Poooo[oooo(k, i, m, n)] * Zvooo[vooo(a, k, m, n)];
      R1[s1(a, i)] += r;
    }

  // 4. Doubles rows, every element on its own (rows 8 and 11 below).
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          // Each group of four is one product made antisymmetric: exchanging both a with b and i
          // with j keeps the sign, exchanging one pair flips it.
          double r = Y1[s1(a, i)] * Kvo[s1(b, j)] + Y1[s1(b, j)] * Kvo[s1(a, i)] - Y1[s1(b, i)] * Kvo[s1(a, j)] -
                     Y1[s1(a, j)] * Kvo[s1(b, i)];
          r += Dvo[s1(a, i)] * G1[s1(b, j)] + Dvo[s1(b, j)] * G1[s1(a, i)] - Dvo[s1(a, j)] * G1[s1(b, i)] -
               Dvo[s1(b, i)] * G1[s1(a, j)];
          r += dXG1 * Y2[d2(a, b, i, j)] + dXY1 * G2[d2(a, b, i, j)];
          for (int64_t k = 0; k < o; ++k) {
            // The exchange sign sits in the index order: G2(a,b,k,i) is -G2(a,b,i,k), so both
            // terms are added. Reordering an index pair here changes the sign of the result.
            r += Uoo[k + o * j] * G2[d2(a, b, k, i)] + Uoo[k + o * i] * G2[d2(a, b, j, k)];
            r += Y2[d2(a, b, k, i)] * Voo[j + o * k] + Y2[d2(a, b, j, k)] * Voo[i + o * k];
            r += Dvo[s1(b, k)] * Zvooo[vooo(a, k, i, j)] - Dvo[s1(a, k)] * Zvooo[vooo(b, k, i, j)];
          }
          for (int64_t f = 0; f < v; ++f) {
            r += Uvv[f + v * a] * G2[d2(b, f, i, j)] + Uvv[f + v * b] * G2[d2(a, f, j, i)];
            r += Y2[d2(f, a, i, j)] * Vvv[b + v * f] + Y2[d2(b, f, i, j)] * Vvv[a + v * f];
          }
          for (int64_t e = 0; e < v; ++e)
            r += Dvo[s1(e, i)] * Wvvvo[vvvo(a, b, e, j)] - Dvo[s1(e, j)] * Wvvvo[vvvo(a, b, e, i)];
          for (int64_t n = 0; n < o; ++n)
            for (int64_t k = 0; k < o; ++k)
              r += Qvooo[vooo(b, n, k, i)] * Zvooo[vooo(a, k, j, n)] + Qvooo[vooo(b, n, j, k)] * Zvooo[vooo(a, k, i, n)] -
                   Qvooo[vooo(a, n, j, k)] * Zvooo[vooo(b, k, i, n)] - Qvooo[vooo(a, n, k, i)] * Zvooo[vooo(b, k, j, n)];
          // Zoooo is read with l before k, which supplies a minus sign. There is no factor 0.5,
          // since its first two indices come from different factors and the two orders are
          // distinct terms.
          for (int64_t l = 0; l < o; ++l)
            for (int64_t k = 0; k < o; ++k) r += Y2[d2(a, b, k, l)] * Zoooo[oooo(l, k, i, j)];
          R2[d2(a, b, i, j)] += r;
        }
  // Rows 8 and 11, the No^3 Nv^3 terms, added per column R2(.,b,i,j) so that
  // every inner loop runs over a, contiguous in all operands.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b) {
        // __restrict promises that this column overlaps none of the arrays read below, so R2 must
        // not share storage with Y2.
        double* __restrict r = R2 + d2(0, b, i, j);
        for (int64_t k = 0; k < o; ++k)
          for (int64_t e = 0; e < v; ++e) {
            // The scalars carry the factors without a, and the pointers the columns that run over
            // a. The first four products are one Y2, Wvovo term with its exchanges, signs again
            // absorbed in the order of the Y2 indices; the fifth subtracts Wvvvo(a,b,e,k)
            // Qvooo(e,k,i,j).
            const double w1 = Wvovo[vovo(b, k, e, j)], w3 = Wvovo[vovo(b, k, e, i)];
            const double y2 = Y2[d2(e, b, k, i)], y4 = Y2[d2(e, b, j, k)], qk = Qvooo[vooo(e, k, i, j)];
            const double* y1 = Y2 + d2(0, e, k, i);
            const double* y3 = Y2 + d2(0, e, j, k);
            const double* wj = Wvovo + vovo(0, k, e, j);
            const double* wi = Wvovo + vovo(0, k, e, i);
            const double* wq = Wvvvo + vvvo(0, b, e, k);
            for (int64_t a = 0; a < v; ++a)
              r[a] += y1[a] * w1 + wj[a] * y2 + y3[a] * w3 + wi[a] * y4 - wq[a] * qk;
          }
      }
  // Gives back the one block behind all the intermediates; there is no earlier return, so the
  // request at the top is always matched.
  mem_hook(block, 0, -1);
}

}  // namespace kelvane
