// Doubles terms of three doubles arrays through the Hamiltonian, by hand:
// the coupling applied to X2, the overlaps of T2 with X2, Y2 and that image,
// the blocks dressed with T2 and the blocks applied to the overlaps, each a
// full array in one pool block, then the 32 contributions per canonical
// element and the signed fill.
#include <algorithm>

#include "generated/quad_kernels/quad_products.h"
#include "generated/quad_kernels/signed_fill.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

// One summand per array shape, and the factors are the numbers of arrays taken from the block
// below: 7, 18, 4, 4 and 4. For No = 2 and Nv = 3 this gives 112 + 648 + 324 + 16 + 36 = 1136
// doubles. A further array needs its factor raised here.
int64_t gk_s_quad_r2_x2y2_h_scratch(int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv;
  return 7 * o * o * o * o + 18 * o * o * v * v + 4 * v * v * v * v + 4 * o * o + 4 * v * v;
}

namespace {

// P(p,q,r,t) = sum_{g,h} F(p,g,r,h) G(g,q,h,t) (sum_first) or G(q,g,t,h),
// all four indices over one range of n, as one la_multiply_blocked product
// A(pr, gh) B(gh, qt): the operands are copied into the scratch parts ta and
// tb (n^4 each), the product lands in P as (p,r,q,t) and its middle pair is
// then exchanged in place.
void ladder_product(double* P, double* ta, double* tb, const double* F, const double* G, int64_t n, bool sum_first) {
  // An empty range has nothing to write, and returning here keeps zero dimensions away from
  // la_multiply_blocked.
  if (n == 0) return;
  const int64_t n2 = n * n;
  for (int64_t h = 0; h < n; ++h)
    for (int64_t r = 0; r < n; ++r)
      for (int64_t g = 0; g < n; ++g) {
        // F has p as its fastest index, so a whole run of n values can be copied at once into
        // column (g,h) of ta, where r becomes the slow half of the row index.
        const double* f = F + n * (g + n * (r + n * h));
        std::copy(f, f + n, ta + n * r + n2 * (g + n * h));
      }
  for (int64_t t = 0; t < n; ++t)
    for (int64_t q = 0; q < n; ++q)
      for (int64_t h = 0; h < n; ++h)
        for (int64_t g = 0; g < n; ++g)
          tb[g + n * h + n2 * (q + n * t)] =
              sum_first ? G[g + n * (q + n * (h + n * t))] : G[q + n * (g + n * (t + n * h))];
  // The matrices are n^2 by n^2 with 32-bit dimensions, so n^2 has to fit in int32_t. The final
  // 0.0 makes the product overwrite P, whose earlier content does not matter.
  const int32_t m = static_cast<int32_t>(n2);
  la_multiply_blocked(ta, tb, P, m, m, m, 1, 1, 1, 1.0, 0.0);
  // Visiting r < q swaps each pair of columns once; running over all r and q would swap them back.
  // For n = 2 and t = 0 the single exchange is of elements 4, 5 with elements 2, 3.
  for (int64_t t = 0; t < n; ++t)
    for (int64_t q = 1; q < n; ++q)
      for (int64_t r = 0; r < q; ++r) {
        double* x = P + n * (r + n * (q + n * t));
        std::swap_ranges(x, x + n, P + n * (q + n * (r + n * t)));
      }
}

}  // namespace

// Works in stages that depend on one another: HX, then overlaps with T2, then dressed blocks, then
// blocks applied to overlaps, and last the element loop. Y2 and the integral blocks are still read
// while R2 is being written, so R2 must not overlap them.
void gk_s_quad_r2_x2y2_h(double* R2, const double* T2, const double* X2, const double* Y2, const double* Foo,
                         const double* Fvv, const double* Roooo, const double* Rvovo, const double* Rvvvv, double s,
                         int32_t No, int32_t Nv) {
  const int64_t o = No, v = Nv, count = gk_s_quad_r2_x2y2_h_scratch(No, Nv);
  const int64_t o4 = o * o * o * o, n4 = o * o * v * v, v4 = v * v * v * v;
  double* block = static_cast<double*>(mem_hook(nullptr, 8 * count, 1));
  // Zeros are needed because product writes nothing when a dimension is 0. With Nv = 0, for
  // instance, OX keeps these zeros as the value of its empty sum.
  std::fill(block, block + count, 0.0);
  double* next = block;
  // Hands out consecutive pieces of the block without a bounds check; the sizes taken below add up
  // to exactly count.
  auto take = [&next](int64_t n) {
    double* p = next;
    next += n;
    return p;
  };
  double *OX = take(o4), *OY = take(o4), *OH = take(o4), *OK = take(o4), *OO = take(o4), *OR = take(o4),
         *OD = take(o4);
  double *KX = take(n4), *KY = take(n4), *HX = take(n4), *TV = take(n4), *TO = take(n4), *TR = take(n4),
         *LV = take(n4), *CY = take(n4), *KV = take(n4), *KO = take(n4), *LR = take(n4), *RO = take(n4),
         *YO = take(n4), *KR = take(n4), *RV = take(n4), *LO = take(n4), *FG = take(n4), *FD = take(n4);
  double *VX = take(v4), *VK = take(v4), *VV = take(v4), *VG = take(v4);
  double *DX = take(o * o), *DY = take(o * o), *DH = take(o * o), *DO = take(o * o);
  double *GX = take(v * v), *GV = take(v * v), *GY = take(v * v), *GH = take(v * v);

  // Positions: doubles (a,b,i,j), vovo (a,i,b,j), oooo, vvvv, oo, vv.
  auto d = [v, o](int64_t a, int64_t b, int64_t i, int64_t j) { return a + v * (b + v * (i + o * j)); };
  // Rvovo, FG and FD keep each virtual index next to its occupied partner, unlike the doubles
  // order of d. Mixing up the two functions gives a position in range but the wrong element.
  auto w = [v, o](int64_t a, int64_t i, int64_t b, int64_t j) { return a + v * (i + o * (b + v * j)); };
  auto q = [o](int64_t i, int64_t j, int64_t k, int64_t l) { return i + o * (j + o * (k + o * l)); };
  auto x = [v](int64_t a, int64_t b, int64_t c, int64_t e) { return a + v * (b + v * (c + v * e)); };
  // Loops over every element of one index-class pattern.
  auto each_vvoo = [&](auto&& f) {
    for (int64_t j = 0; j < o; ++j)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t a = 0; a < v; ++a) f(a, b, i, j);
  };
  auto each_oooo = [&](auto&& f) {
    for (int64_t l = 0; l < o; ++l)
      for (int64_t k = 0; k < o; ++k)
        for (int64_t j = 0; j < o; ++j)
          for (int64_t i = 0; i < o; ++i) f(i, j, k, l);
  };
  auto each_vvvv = [&](auto&& f) {
    for (int64_t e = 0; e < v; ++e)
      for (int64_t c = 0; c < v; ++c)
        for (int64_t b = 0; b < v; ++b)
          for (int64_t a = 0; a < v; ++a) f(a, b, c, e);
  };
  auto sum_oo = [o](auto&& g) {
    double t = 0.0;
    for (int64_t n = 0; n < o; ++n)
      for (int64_t m = 0; m < o; ++m) t += g(m, n);
    return t;
  };
  auto sum_vv = [v](auto&& g) {
    double t = 0.0;
    for (int64_t f = 0; f < v; ++f)
      for (int64_t e = 0; e < v; ++e) t += g(e, f);
    return t;
  };
  auto sum_ov = [o, v](auto&& g) {
    double t = 0.0;
    for (int64_t m = 0; m < o; ++m)
      for (int64_t e = 0; e < v; ++e) t += g(m, e);
    return t;
  };
  auto sum_o = [o](auto&& g) {
    double t = 0.0;
    for (int64_t m = 0; m < o; ++m) t += g(m);
    return t;
  };
  auto sum_v = [v](auto&& g) {
    double t = 0.0;
    for (int64_t e = 0; e < v; ++e) t += g(e);
    return t;
  };

  // The coupling applied to X2.
  each_vvoo([&](int64_t a, int64_t b, int64_t i, int64_t j) {
    // Assigns the Fock and ring parts, so it has to run before the two ladder products, which add
    // to HX. The four Rvovo products are the signed exchanges of a with b and i with j, written
    // out.
    HX[d(a, b, i, j)] =
        -sum_o([&](int64_t m) { return Foo[i + o * m] * X2[d(a, b, m, j)] + Foo[j + o * m] * X2[d(a, b, i, m)]; }) +
        sum_v([&](int64_t e) { return Fvv[a + v * e] * X2[d(e, b, i, j)] + Fvv[b + v * e] * X2[d(a, e, i, j)]; }) +
        sum_ov([&](int64_t m, int64_t e) {
          return X2[d(a, e, j, m)] * Rvovo[w(e, i, b, m)] - X2[d(b, e, j, m)] * Rvovo[w(e, i, a, m)] +
                 X2[d(b, e, i, m)] * Rvovo[w(e, j, a, m)] - X2[d(a, e, i, m)] * Rvovo[w(e, j, b, m)];
        });
  });
  // The ladders, and below every other product over a whole index pair, as
  // blocked products: C(pq, rs) over pairs of virtual (vv) or occupied (oo)
  // indices, a code -1 operand read with its pair indices exchanged.
  const int32_t vv = static_cast<int32_t>(v * v), oo = static_cast<int32_t>(o * o);
  auto product = [&](const double* A, const double* B, double* C, int32_t m, int32_t k, int32_t n, int32_t ca,
                     int32_t cb, double alpha, double beta) {
    // A skipped call leaves C as it was, even for beta = 0.0.
    if (m > 0 && k > 0 && n > 0) la_multiply_blocked(A, B, C, m, k, n, ca, cb, 1, alpha, beta);
  };
  // The factor 0.5 makes up for the unrestricted sum over e and f, which meets each pair twice.
  // Rvvvv is summed over its first pair, and beta = 1.0 keeps what the loop above stored.
  product(Rvvvv, X2, HX, vv, vv, oo, -1, 1, 0.5, 1.0);
  product(X2, Roooo, HX, vv, oo, oo, 1, 1, 0.5, 1.0);

  // Overlaps of a T-like array with an array U.
  auto o_form = [&](double* out, const double* T, const double* U) { product(T, U, out, oo, vv, oo, -1, 1, 1.0, 0.0); };
  // In these helpers the first free index of a pair comes from T and the second from U, so
  // exchanging the arguments transposes the result. Later reads such as DY[m + o * j_] depend on m
  // being the T2 side.
  auto k_form = [&](double* out, const double* T, const double* U) {
    each_vvoo([&](int64_t a, int64_t b, int64_t i, int64_t j) {
      out[d(a, b, i, j)] = sum_ov([&](int64_t m, int64_t e) { return T[d(a, e, i, m)] * U[d(b, e, j, m)]; });
    });
  };
  auto d_form = [&](double* out, const double* T, const double* U) {
    for (int64_t i = 0; i < o; ++i)
      for (int64_t m = 0; m < o; ++m)
        out[m + o * i] = sum_o([&](int64_t n) {
          return sum_vv([&](int64_t e, int64_t f) { return T[d(e, f, m, n)] * U[d(e, f, i, n)]; });
        });
  };
  auto g_form = [&](double* out, const double* T, const double* U) {
    for (int64_t b = 0; b < v; ++b)
      for (int64_t a = 0; a < v; ++a)
        out[a + v * b] = sum_oo([&](int64_t m, int64_t n) {
          return sum_v([&](int64_t e) { return T[d(a, e, m, n)] * U[d(b, e, m, n)]; });
        });
  };
  o_form(OX, T2, X2);
  o_form(OY, T2, Y2);
  // The overlaps with HX need its ladder parts too, so they cannot move above the two products
  // that complete it.
  o_form(OH, T2, HX);
  k_form(KX, T2, X2);
  k_form(KY, T2, Y2);
  d_form(DX, T2, X2);
  d_form(DY, T2, Y2);
  d_form(DH, T2, HX);
  g_form(GX, T2, X2);
  g_form(GY, T2, Y2);
  g_form(GH, T2, HX);
  // VX(a,b,e,f) sums T2(a,b,m,n) X2(e,f,m,n) over the occupied pair, the virtual counterpart of
  // OX.
  product(T2, X2, VX, vv, oo, vv, 1, -1, 1.0, 0.0);

  // Blocks dressed with T2 and their overlaps with X2.
  each_vvoo([&](int64_t a, int64_t b, int64_t i, int64_t j) {
    // Holds one placement of the ring term instead of the four signed ones written out for HX, so
    // TR is not antisymmetric and the order of its indices matters wherever it is read.
    TR[d(a, b, i, j)] = -sum_ov([&](int64_t m, int64_t e) { return T2[d(b, e, j, m)] * Rvovo[w(e, i, a, m)]; });
  });
  product(T2, Roooo, TO, vv, oo, oo, 1, 1, 0.5, 0.0);
  product(Rvvvv, T2, TV, vv, vv, oo, -1, 1, 0.5, 0.0);
  k_form(KO, TO, X2);
  d_form(DO, TO, X2);
  k_form(KV, TV, X2);
  each_vvoo([&](int64_t a, int64_t b, int64_t i, int64_t j) {
    // Written out instead of calling k_form because TR is read here as (a,e,m,i), while k_form
    // would read (a,e,i,m); without antisymmetry the two differ by more than a sign.
    KR[d(a, b, i, j)] = sum_ov([&](int64_t m, int64_t e) { return TR[d(a, e, m, i)] * X2[d(b, e, j, m)]; });
  });
  o_form(OR, TR, X2);

  // Blocks and Y2 applied to the overlaps of T2 with X2.
  each_vvoo([&](int64_t a, int64_t b, int64_t i, int64_t j) {
    LV[d(a, b, i, j)] = sum_vv([&](int64_t e, int64_t f) { return Rvvvv[x(a, e, b, f)] * KX[d(e, f, i, j)]; });
    CY[d(a, b, i, j)] = sum_ov([&](int64_t m, int64_t e) { return Y2[d(a, e, i, m)] * KX[d(e, b, m, j)]; });
    // KX has its T2 indices first and X2 indices second, so the two products contract different
    // sides: the first sums over the T2 virtual index, the second over the X2 virtual index.
    LR[d(a, b, i, j)] = sum_ov([&](int64_t m, int64_t e) {
      return KX[d(e, b, j, m)] * Rvovo[w(a, i, e, m)] + KX[d(a, e, m, i)] * Rvovo[w(b, j, e, m)];
    });
    LO[d(a, b, i, j)] = sum_oo([&](int64_t m, int64_t n) { return Roooo[q(i, m, j, n)] * KX[d(a, b, m, n)]; });
    RO[d(a, b, i, j)] = sum_oo([&](int64_t m, int64_t n) { return OX[q(i, m, j, n)] * Rvovo[w(a, m, b, n)]; });
  });
  product(Y2, OX, YO, vv, oo, oo, 1, 1, 1.0, 0.0);
  // GV is the occupied trace of LV and so must follow the loop that fills it.
  for (int64_t b = 0; b < v; ++b)
    for (int64_t a = 0; a < v; ++a) GV[a + v * b] = sum_o([&](int64_t m) { return LV[d(a, b, m, m)]; });
  // The No^6 and Nv^6 steps as matrix products over the summed pair, with
  // operand copies in the storage of OK, OD (VK, VG), which are formed later.
  ladder_product(OO, OK, OD, OX, Roooo, o, true);
  // With sum_first false this gives VV(p,q,r,t) = sum Rvvvv(p,g,r,h) VX(q,g,t,h), summing over the
  // second index of each pair. The call for OO passes true and sums over the first and third
  // indices of Roooo instead.
  ladder_product(VV, VK, VG, Rvvvv, VX, v, false);
  each_oooo([&](int64_t m, int64_t n, int64_t i, int64_t j) {
    OK[q(m, n, i, j)] = sum_vv([&](int64_t e, int64_t f) { return Rvovo[w(e, m, f, n)] * KX[d(e, f, i, j)]; });
  });
  each_vvvv([&](int64_t a, int64_t b, int64_t c, int64_t e) {
    VK[x(a, b, c, e)] = sum_oo([&](int64_t m, int64_t n) { return Rvovo[w(c, m, e, n)] * KX[d(a, b, m, n)]; });
  });
  each_vvoo([&](int64_t a, int64_t b, int64_t i, int64_t j) {
    RV[d(a, b, i, j)] = sum_vv([&](int64_t e, int64_t f) { return VX[x(a, e, b, f)] * Rvovo[w(e, i, f, j)]; });
  });
  // The loops run in the storage order of w, with a fastest, then i, b and j, so FG and FD are
  // written straight through.
  for (int64_t j = 0; j < o; ++j)
    for (int64_t b = 0; b < v; ++b)
      for (int64_t i = 0; i < o; ++i)
        for (int64_t a = 0; a < v; ++a) {
          FG[w(a, i, b, j)] = sum_v([&](int64_t e) { return GX[a + v * e] * Rvovo[w(e, i, b, j)]; });
          // DX is read as (j,m): the new index j is the T2 side and the summed m the X2 side. OD
          // below uses DX the same way, and FG and VG put the T2 side of GX in the new index.
          FD[w(a, i, b, j)] = sum_o([&](int64_t m) { return Rvovo[w(a, i, b, m)] * DX[j + o * m]; });
        }
  each_oooo([&](int64_t i, int64_t j, int64_t k, int64_t l) {
    OD[q(i, j, k, l)] = sum_o([&](int64_t m) { return Roooo[q(i, j, k, m)] * DX[l + o * m]; });
  });
  each_vvvv([&](int64_t a, int64_t b, int64_t c, int64_t e) {
    VG[x(a, b, c, e)] = sum_v([&](int64_t f) { return Rvvvv[x(a, b, c, f)] * GX[e + v * f]; });
  });

  // The 32 contributions of one canonical element; P(ab), P(ij) and both
  // act on a term g(a,b,i,j).
  const double trY = sum_oo([&](int64_t m, int64_t n) { return OY[q(m, n, m, n)]; });
  const double trH = sum_oo([&](int64_t m, int64_t n) { return OH[q(m, n, m, n)]; });
  auto contributions = [&](int64_t a, int64_t b, int64_t i, int64_t j) {
    auto pab = [&](auto&& g) { return g(a, b, i, j) - g(b, a, i, j); };
    auto pij = [&](auto&& g) { return g(a, b, i, j) - g(a, b, j, i); };
    auto pp = [&](auto&& g) { return g(a, b, i, j) - g(b, a, i, j) - g(a, b, j, i) + g(b, a, j, i); };
    // sum_{m,e} Y2(a,e,i,m) Z(e,b,m,j), the commonest shape.
    auto ring = [&](const double* Z) {
      // Z is captured by value because it is a parameter of ring and is gone once ring returns; a
      // reference to it would dangle in the returned function. The other captures outlive the
      // call.
      return [&, Z](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
        return sum_ov([&](int64_t m, int64_t e) { return Y2[d(a_, e, i_, m)] * Z[d(e, b_, m, j_)]; });
      };
    };
    double c = 0.0;
    // OY is antisymmetric in i, j through Y2 and HX in a, b, so this pair of terms needs no
    // permutation. The same form comes back further down with Y2 and OH in their places.
    c += 0.5 * (sum_oo([&](int64_t m, int64_t n) { return HX[d(a, b, m, n)] * OY[q(m, n, i, j)]; }) +
                HX[d(a, b, i, j)] * trY);
    c += 2.0 * pp([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_ov([&](int64_t m, int64_t e) { return HX[d(a_, e, i_, m)] * KY[d(e, b_, m, j_)]; });
    });
    c -= pij([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_o([&](int64_t m) { return HX[d(a_, b_, i_, m)] * DY[m + o * j_]; });
    });
    c -= pab([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_v([&](int64_t e) { return HX[d(a_, e, i_, j_)] * GY[e + v * b_]; });
    });
    c -= pij([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_o([&](int64_t m) { return Y2[d(a_, b_, i_, m)] * (DH[m + o * j_] + DO[m + o * j_]); });
    });
    // GH is read as (e,b) but GV as (b,e), because GV has its free index first. Reading both in
    // one order would transpose one of them.
    c -= pab([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_v([&](int64_t e) { return Y2[d(a_, e, i_, j_)] * (GH[e + v * b_] - GV[b_ + v * e]); });
    });
    c += 0.5 * (sum_oo([&](int64_t m, int64_t n) { return Y2[d(a, b, m, n)] * OH[q(m, n, i, j)]; }) +
                Y2[d(a, b, i, j)] * trH);
    // The first sum is already antisymmetric in i, j, which OR inherits from X2. The second closes
    // one occupied index of OR with itself and leaves i on Y2 and j on OR, so it does need pij.
    c += 2.0 * (sum_oo([&](int64_t m, int64_t n) { return Y2[d(a, b, m, n)] * OR[q(m, n, i, j)]; }) -
                pij([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
                  return sum_oo([&](int64_t m, int64_t n) { return Y2[d(a_, b_, i_, m)] * OR[q(m, n, j_, n)]; });
                }));
    c += 2.0 * pij([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_oo([&](int64_t m, int64_t n) { return Y2[d(a_, b_, m, n)] * OK[q(m, i_, n, j_)]; });
    });
    c -= pij([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_oo([&](int64_t m, int64_t n) { return Y2[d(a_, b_, m, n)] * OO[q(n, i_, j_, m)]; });
    });
    // OD enters once in full and once through its trace over n. The trace part spells out i and j
    // with the summed m put in the matching slot of Y2, which replaces a signed exchange by a
    // plain sum.
    c += -sum_oo([&](int64_t m, int64_t n) { return Y2[d(a, b, m, n)] * OD[q(i, j, m, n)]; }) +
         sum_oo([&](int64_t m, int64_t n) {
           return Y2[d(a, b, m, j)] * OD[q(i, n, m, n)] + Y2[d(a, b, i, m)] * OD[q(j, n, m, n)];
         });
    c -= 2.0 * pp([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_ov([&](int64_t m, int64_t e) { return Y2[d(a_, e, i_, m)] * LV[d(b_, e, m, j_)]; });
    });
    c -= pab([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_ov([&](int64_t m, int64_t e) {
        return Y2[d(a_, e, i_, j_)] * (KV[d(e, b_, m, m)] - 2.0 * KR[d(e, b_, m, m)]);
      });
    });
    c += pp(ring(KV)) - 2.0 * pp(ring(KR));
    // The second product is the a, b exchange of the first: writing Y2(e,b,i,m) for Y2(b,e,i,m)
    // absorbs the minus sign, so pij alone completes the four placements. The RO term below is
    // built in the same way.
    c += pij([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_ov([&](int64_t m, int64_t e) {
        return Y2[d(a_, e, i_, m)] * FD[w(e, j_, b_, m)] + Y2[d(e, b_, i_, m)] * FD[w(e, j_, a_, m)];
      });
    });
    c -= sum_ov([&](int64_t m, int64_t e) {
      return Y2[d(a, e, i, j)] * FD[w(e, m, b, m)] + Y2[d(e, b, i, j)] * FD[w(e, m, a, m)];
    });
    c += pij([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_ov([&](int64_t m, int64_t e) {
        return Y2[d(a_, e, i_, m)] * RO[d(e, b_, m, j_)] + Y2[d(e, b_, i_, m)] * RO[d(e, a_, m, j_)];
      });
    });
    // All four placements are listed by hand, with e or m standing in the slot of YO that the
    // exchanged index leaves free, so the signs are all equal.
    c -= 0.5 * sum_ov([&](int64_t m, int64_t e) {
      return Rvovo[w(e, i, a, m)] * YO[d(e, b, m, j)] + Rvovo[w(e, i, b, m)] * YO[d(a, e, m, j)] +
             Rvovo[w(e, j, a, m)] * YO[d(e, b, i, m)] + Rvovo[w(e, j, b, m)] * YO[d(a, e, i, m)];
    });
    c += pp([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_ov([&](int64_t m, int64_t e) { return Y2[d(a_, e, i_, m)] * FG[w(e, j_, b_, m)]; });
    });
    c -= sum_ov([&](int64_t m, int64_t e) {
      return Y2[d(a, b, m, j)] * FG[w(e, i, e, m)] + Y2[d(a, b, i, m)] * FG[w(e, j, e, m)];
    });
    c += 2.0 * pp([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_ov([&](int64_t m, int64_t e) { return Rvovo[w(e, i_, a_, m)] * CY[d(b_, e, m, j_)]; });
    });
    c -= 2.0 * pp([&](int64_t a_, int64_t b_, int64_t i_, int64_t j_) {
      return sum_ov([&](int64_t m, int64_t e) {
        return Y2[d(a_, e, i_, m)] * (LR[d(e, b_, j_, m)] + LO[d(e, b_, j_, m)]);
      });
    });
    c += pp(ring(RV)) + pp(ring(KO));
    // CY takes a, i from Y2 and b, j from KX and has no antisymmetry of its own, hence the
    // explicit differences: over a, b here and over i, j in the Rvvvv line.
    c += sum_oo([&](int64_t m, int64_t n) { return Roooo[q(i, j, m, n)] * (CY[d(a, b, m, n)] - CY[d(b, a, m, n)]); });
    c += sum_vv([&](int64_t e, int64_t f) { return Rvvvv[x(a, b, e, f)] * (CY[d(e, f, i, j)] - CY[d(e, f, j, i)]); });
    // The terms that sum Y2 over its virtual pair are gathered here. Y2 carries the i, j sign, and
    // the differences of VV and of VK with a and b exchanged carry the other.
    c += sum_vv([&](int64_t e, int64_t f) {
      return Y2[d(e, f, i, j)] * (-VG[x(a, b, e, f)] + VV[x(a, e, f, b)] - VV[x(b, e, f, a)] +
                                  2.0 * (VK[x(f, b, e, a)] - VK[x(f, a, e, b)]));
    });
    return c;
  };

  for (int64_t j = 1; j < o; ++j)
    for (int64_t i = 0; i < j; ++i)
      for (int64_t b = 1; b < v; ++b)
        for (int64_t a = 0; a < b; ++a) {
          // contributions does not read R2, so updating in place cannot feed one element's new
          // value into the next. With No or Nv below 2 the loop is empty and R2 keeps its values.
          const double value = R2[d(a, b, i, j)] + s * contributions(a, b, i, j);
          gk_signed_fill_r2(R2, a, b, i, j, o, v, value);
        }
  // Gives back the whole block; the arrays cut from it have no release of their own and end here.
  mem_hook(block, 0, -1);
}

}  // namespace kelvane
