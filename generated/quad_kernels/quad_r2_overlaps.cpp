// Doubles terms from overlaps of doubles arrays and from doubles-triples
// products, by hand: full intermediates in one pool block, the traces summed
// where a term needs them, the terms per canonical element and the signed
// fill.
#include <algorithm>

#include "generated/quad_kernels/index_sums.h"
#include "generated/quad_kernels/quad_products.h"
#include "generated/quad_kernels/signed_fill.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

// Counts doubles, not bytes: No^4 for O, then No^2 Nv^2 for K. For No = 2 and Nv = 3 that is 16 +
// 36 = 52. Widening to int64_t first keeps the fourth powers out of 32-bit arithmetic.
int64_t gk_s_quad_r2_x2y2z2_scratch(int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  return o * o * o * o + o * o * v * v;
}

// Four arrays of No^3 Nv and three of No Nv^3, the layout gk_s_quad_r2_x2x3_h cuts its block into,
// so the two must change together. For No = 2 and Nv = 3: 96 + 162 = 258 doubles.
int64_t gk_s_quad_r2_x2x3_h_scratch(int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  return 4 * o * o * o * v + 3 * o * v * v * v;
}

namespace {

using index_sums::sum1;
using index_sums::sum2;

// The canonical elements a < b, i < j: R2 += f(a,b,i,j), then the signed fill.
template <class F>
void canonical_update(double* R2, int64_t o, int64_t v, F&& f) {
  // With fewer than two occupied or two virtual indices there is no canonical element and R2 stays
  // untouched. For No = 3, Nv = 2 the visits (a,b,i,j) are (0,1,0,1), (0,1,0,2) and (0,1,1,2).
  for (int64_t j = 1; j < o; ++j)
    for (int64_t i = 0; i < j; ++i)
      for (int64_t b = 1; b < v; ++b)
        for (int64_t a = 0; a < b; ++a) {
          const int64_t p = a + v * (b + v * (i + o * j));
          // The old canonical value is kept in the sum, while the partners take theirs from the
          // result. f runs while R2 is partly updated, so it must not read R2, and R2 must not
          // overlap the arrays f reads.
          gk_signed_fill_r2(R2, a, b, i, j, o, v, R2[p] + f(a, b, i, j));
        }
}

}  // namespace

// Stores two overlaps, O and K, and gets the smaller ones as traces of K or O before contracting
// with Z2. The O terms enter without permutations, which is right for amplitude arrays
// antisymmetric in both index pairs.
void gk_s_quad_r2_x2y2z2(double* R2, const double* X2, const double* Y2, const double* Z2, double s, int32_t No,
                         int32_t Nv) {
  const int64_t o = No, v = Nv;
  // One request serves both arrays: the size is turned into bytes by the factor 8, and K starts
  // right behind the No^4 elements of O.
  double* O = static_cast<double*>(mem_hook(nullptr, 8 * gk_s_quad_r2_x2y2z2_scratch(No, Nv), 1));
  double* K = O + o * o * o * o;
  auto d = [v, o](int64_t a, int64_t b, int64_t i, int64_t j) { return a + v * (b + v * (i + o * j)); };
  auto q = [o](int64_t m, int64_t n, int64_t i, int64_t j) { return m + o * (n + o * (i + o * j)); };
  // O(mn, ij) = sum_ef X2(ef, mn) Y2(ef, ij): one product over the virtual pair.
  if (o > 0 && v > 0)
    la_multiply_blocked(X2, Y2, O, static_cast<int32_t>(o * o), static_cast<int32_t>(v * v),
                        static_cast<int32_t>(o * o), -1, 1, 1, 1.0, 0.0);
  else
    std::fill(O, O + o * o * o * o, 0.0);
  // K(a,b,i,j) takes a and i from X2 and b and j from Y2, so it is not antisymmetric and is filled
  // for every index combination; the traces below read its a = b and i = j elements.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a)
          K[d(a, b, i, j)] = sum2(v, o, [&](int64_t e, int64_t m) { return X2[d(a, e, i, m)] * Y2[d(b, e, j, m)]; });
  // Closing the virtual pair of K leaves D(m,i) = sum X2(e,f,m,n) Y2(e,f,i,n), and closing the
  // occupied pair leaves G(a,b) = sum X2(a,e,m,n) Y2(b,e,m,n). The first index belongs to X2 in
  // both.
  auto D = [&](int64_t m, int64_t i) { return sum1(v, [&](int64_t e) { return K[d(e, e, m, i)]; }); };
  auto G = [&](int64_t a, int64_t b) { return sum1(o, [&](int64_t m) { return K[d(a, b, m, m)]; }); };
  canonical_update(R2, o, v, [&](int64_t a, int64_t b, int64_t i, int64_t j) {
    // The trace of O is the full overlap sum X2(e,f,m,n) Y2(e,f,m,n), a number that does not
    // depend on the element being updated.
    const double N = sum2(o, o, [&](int64_t m, int64_t n) { return O[q(m, n, m, n)]; });
    const double c1 =
        N * Z2[d(a, b, i, j)] + sum2(o, o, [&](int64_t m, int64_t n) { return Z2[d(a, b, m, n)] * O[q(m, n, i, j)]; });
    // g2 permutes a and b alone and takes i and j from the enclosing element; g3 does the reverse.
    // Each sums over the X2 side of G or D and leaves the Y2 side as the free index.
    auto g2 = [&](int64_t a_, int64_t b_) { return sum1(v, [&](int64_t e) { return Z2[d(a_, e, i, j)] * G(e, b_); }); };
    auto g3 = [&](int64_t i_, int64_t j_) { return sum1(o, [&](int64_t m) { return Z2[d(a, b, i_, m)] * D(m, j_); }); };
    auto g4 = [&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum2(v, o, [&](int64_t e, int64_t m) { return Z2[d(a_, e, i_, m)] * K[d(e, b_, m, j_)]; });
    };
    // c1 has weight s/2 because its sum over m,n meets each pair twice. g2 and g3 enter
    // negatively, and g4 is written out in its four placements with signs +, -, -, +.
    return 0.5 * s * c1 + s * (-(g2(a, b) - g2(b, a)) - (g3(i, j) - g3(j, i)) +
                               (g4(a, b, i, j) - g4(b, a, i, j) - g4(a, b, j, i) + g4(b, a, j, i)));
  });
  mem_hook(O, 0, -1);
}

void gk_s_quad_r2_x2x3_h(double* R2, const double* X2, const double* X3, const double* Fvo, const double* Rvooo,
                         const double* Rvvvo, double s, int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv, vooo_n = v * o * o * o, vvvo_n = v * v * v * o;
  // The pointers that follow split this block in sequence: four pieces of vooo_n, then three of
  // vvvo_n. Nothing checks the end, so a piece's size and its place in the sequence matter.
  double* Ho = static_cast<double*>(mem_hook(nullptr, 8 * gk_s_quad_r2_x2x3_h_scratch(No, Nv), 1));
  double* Do = Ho + vooo_n;
  double* Zv = Do + vooo_n;
  double* Hf = Zv + vooo_n;
  double* Hv = Hf + vooo_n;
  double* Dv = Hv + vvvo_n;
  double* Zo = Dv + vvvo_n;
  auto d = [v, o](int64_t a, int64_t b, int64_t i, int64_t j) { return a + v * (b + v * (i + o * j)); };
  auto t = [v, o](int64_t a, int64_t b, int64_t c, int64_t i, int64_t j, int64_t k) {
    return a + v * (b + v * (c + v * (i + o * (j + o * k))));
  };
  // The mixed arrays use two layouts: one virtual then three occupied, or three virtual then one
  // occupied. For No = 2 and Nv = 3, vo3(1,1,0,1) = 1 + 3 * 5 = 16 and v3o(1,2,0,1) = 1 + 3 * 11 =
  // 34.
  auto vo3 = [v, o](int64_t a, int64_t i, int64_t j, int64_t k) { return a + v * (i + o * (j + o * k)); };
  auto v3o = [v](int64_t a, int64_t b, int64_t c, int64_t i) { return a + v * (b + v * (c + v * i)); };
  auto fvo = [&](int64_t a, int64_t i) { return Fvo[a + v * i]; };

  for (int64_t j = 0; j < o; ++j)
    for (int64_t i = 0; i < o; ++i)
      for (int64_t m = 0; m < o; ++m)
        for (int64_t a = 0; a < v; ++a) {
          Hf[vo3(a, m, i, j)] = sum1(v, [&](int64_t e) { return X2[d(a, e, i, j)] * fvo(e, m); });
          Ho[vo3(a, m, i, j)] =
              sum2(o, v, [&](int64_t n, int64_t e) { return X2[d(a, e, i, n)] * Rvooo[vo3(e, m, n, j)]; });
          // Here a and m both come from Rvvvo and i, j from X2, whereas in Hf and Ho the virtual
          // index comes from X2.
          Zv[vo3(a, m, i, j)] =
              sum2(v, v, [&](int64_t e, int64_t f) { return X2[d(e, f, i, j)] * Rvvvo[v3o(e, f, a, m)]; });
        }
  // Do(a,i,j,m), stored with its own index order.
  for (int64_t m = 0; m < o; ++m)
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t a = 0; a < v; ++a)
          Do[vo3(a, i, j, m)] = sum1(o, [&](int64_t n) {
            return sum2(v, v, [&](int64_t e, int64_t f) { return X3[t(a, e, f, i, j, n)] * X2[d(e, f, m, n)]; });
          });
  for (int64_t i = 0; i < o; ++i)
    for (int64_t c = 0; c < v; ++c)
      for (int64_t b = 0; b < v; ++b)
        for (int64_t a = 0; a < v; ++a) {
          Hv[v3o(a, b, c, i)] =
              sum2(o, v, [&](int64_t m, int64_t e) { return Rvvvo[v3o(a, e, c, m)] * X2[d(b, e, i, m)]; });
          // c is the free virtual index of X2, the other three belong to X3. Hence Dv is
          // antisymmetric in a, b when X3 is, but has no symmetry involving c.
          Dv[v3o(a, b, c, i)] = sum2(o, o, [&](int64_t m, int64_t n) {
            return sum1(v, [&](int64_t e) { return X3[t(a, b, e, i, m, n)] * X2[d(c, e, m, n)]; });
          });
          Zo[v3o(a, b, c, i)] = sum2(o, o, [&](int64_t m, int64_t n) { return X2[d(a, b, m, n)] * Rvooo[vo3(c, i, m, n)]; });
        }
  // For an antisymmetric X2, hf2(e,m) equals -hf1(e,m), since they close opposite occupied indices
  // of X2 with Fvo. These lambdas read the arrays when called, so the loops above must have
  // finished.
  auto hf1 = [&](int64_t e, int64_t n) { return sum1(o, [&](int64_t m) { return Hf[vo3(e, m, m, n)]; }); };
  auto hf2 = [&](int64_t e, int64_t m) { return sum1(o, [&](int64_t n) { return Hf[vo3(e, n, m, n)]; }); };
  auto hv = [&](int64_t f, int64_t m) { return sum1(v, [&](int64_t e) { return Hv[v3o(e, e, f, m)]; }); };
  auto ho = [&](int64_t e, int64_t m) { return sum1(o, [&](int64_t n) { return Ho[vo3(e, m, n, n)]; }); };
  // dv and dO expand to the same contraction, sum X3(a,e,f,i,m,n) X2(e,f,m,n), reached through Dv
  // with a virtual trace or through Do with an occupied one.
  auto dv = [&](int64_t f, int64_t i) { return sum1(v, [&](int64_t e) { return Dv[v3o(f, e, e, i)]; }); };
  auto dO = [&](int64_t a, int64_t i) { return sum1(o, [&](int64_t m) { return Do[vo3(a, i, m, m)]; }); };

  canonical_update(R2, o, v, [&](int64_t a0, int64_t b0, int64_t i0, int64_t j0) {
    auto pab = [&](auto&& g) { return g(a0, b0, i0, j0) - g(b0, a0, i0, j0); };
    auto pij = [&](auto&& g) { return g(a0, b0, i0, j0) - g(a0, b0, j0, i0); };
    auto pp = [&](auto&& g) { return pab(g) - (g(a0, b0, j0, i0) - g(b0, a0, j0, i0)); };
    double c = 0.0;
    c += pp([&](int64_t a, int64_t b, int64_t i, int64_t j) {  // C1
      return fvo(a, i) * dO(b, j) + sum1(o, [&](int64_t m) { return fvo(a, m) * Do[vo3(b, i, j, m)]; });
    });
    c -= pab([&](int64_t a, int64_t b, int64_t i, int64_t j) {  // C2
      // With antisymmetric X2 and X3 this line and the hf2 line are equal, and pab doubles both
      // because X3 already changes sign under a, b. That makes 4 copies, and the final 0.25 brings
      // the weight to s.
      return sum2(o, v, [&](int64_t n, int64_t e) { return X3[t(a, b, e, i, j, n)] * hf1(e, n); }) +
             sum2(o, o, [&](int64_t m, int64_t n) {
               return sum1(v, [&](int64_t e) {
                 return X3[t(a, b, e, j, m, n)] * Hf[vo3(e, i, m, n)] + X3[t(a, b, e, i, n, m)] * Hf[vo3(e, j, m, n)];
               });
             }) +
             sum2(o, v, [&](int64_t m, int64_t e) { return X3[t(a, b, e, j, i, m)] * hf2(e, m); });
    });
    c += pij([&](int64_t a, int64_t b, int64_t i, int64_t j) {  // C3
      return sum2(o, v, [&](int64_t m, int64_t f) { return X3[t(f, a, b, i, j, m)] * hv(f, m); }) +
             sum2(v, v, [&](int64_t e, int64_t f) {
               return sum1(o, [&](int64_t m) {
                 // The last two products are equal for an antisymmetric X3, so together they form
                 // the a, b exchange of the first one with the same factor 2. That is why pij
                 // suffices here.
                 return 2.0 * X3[t(f, b, e, i, j, m)] * Hv[v3o(a, e, f, m)] -
                        X3[t(f, a, e, i, j, m)] * Hv[v3o(b, e, f, m)] + X3[t(f, e, a, i, j, m)] * Hv[v3o(b, e, f, m)];
               });
             });
    });
    c += pij([&](int64_t a, int64_t b, int64_t i, int64_t j) {  // C4
      return -sum1(v, [&](int64_t f) { return Rvvvo[v3o(a, b, f, i)] * dv(f, j); }) +
             sum2(v, v, [&](int64_t e, int64_t f) {
               return Dv[v3o(f, b, e, j)] * (Rvvvo[v3o(a, e, f, i)] - Rvvvo[v3o(e, a, f, i)]) -
                      2.0 * Dv[v3o(f, a, e, j)] * Rvvvo[v3o(b, e, f, i)];
             });
    });
    c -= pij([&](int64_t a, int64_t b, int64_t i, int64_t j) {  // C5, C6
      return sum2(o, v, [&](int64_t m, int64_t f) { return Do[vo3(f, i, j, m)] * Rvvvo[v3o(a, b, f, m)]; }) +
             sum2(o, o, [&](int64_t m, int64_t n) {
               return sum1(v, [&](int64_t f) { return X3[t(f, a, b, j, m, n)] * Zv[vo3(f, i, m, n)]; });
             });
    });
    c -= pab([&](int64_t a, int64_t b, int64_t i, int64_t j) {  // C7 and the first part of C8
      return sum2(o, v, [&](int64_t m, int64_t e) { return X3[t(a, b, e, m, i, j)] * ho(e, m); }) +
             sum2(o, o, [&](int64_t m, int64_t n) {
               return sum1(v, [&](int64_t e) {
                 // Exchanging the last two occupied indices of X3 makes the two Ho(e,m,n,j)
                 // products equal, together -2, the i, j partner of the leading term.
                 return 2.0 * X3[t(a, b, e, m, j, n)] * Ho[vo3(e, m, n, i)] -
                        X3[t(a, b, e, m, i, n)] * Ho[vo3(e, m, n, j)] + X3[t(a, b, e, m, n, i)] * Ho[vo3(e, m, n, j)];
               });
             }) +
             sum1(o, [&](int64_t m) { return dO(b, m) * Rvooo[vo3(a, m, i, j)]; });
    });
    c += 2.0 * pp([&](int64_t a, int64_t b, int64_t i, int64_t j) {  // second part of C8
      return sum2(o, o, [&](int64_t m, int64_t n) { return Do[vo3(b, m, j, n)] * Rvooo[vo3(a, m, i, n)]; });
    });
    // No permutation is applied: the sign change under a, b comes from Dv and the one under i, j
    // from Rvooo. The weight works out as 2 * 0.25 s = s/2.
    c -= 2.0 * sum2(v, o, [&](int64_t e, int64_t m) { return Dv[v3o(a0, b0, e, m)] * Rvooo[vo3(e, m, i0, j0)]; });
    c -= sum2(v, v, [&](int64_t e, int64_t f) {  // C10
      return sum1(o, [&](int64_t m) {
        // The order f, e in the second X3 supplies the minus sign of the a, b exchange, so the two
        // products are added.
        return X3[t(b0, e, f, m, i0, j0)] * Zo[v3o(e, f, a0, m)] + X3[t(a0, f, e, m, i0, j0)] * Zo[v3o(e, f, b0, m)];
      });
    });
    return 0.25 * s * c;
  });
  mem_hook(Ho, 0, -1);
}

}  // namespace kelvane
