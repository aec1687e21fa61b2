// Unrestricted Hamiltonian terms bilinear in two singles-and-doubles vectors,
// by hand: the sigma vectors of (Y1, Y2), the integral blocks dressed with
// Y1, the products of X with Y, with the sigma vectors and with the dressed
// blocks, then the singles outputs and the three doubles outputs. Same-spin
// integral blocks are antisymmetrised, mixed ones plain; every output
// element receives its own sums.
//
// The alpha and beta terms are mirror images: one routine serves both spins
// through a Side, which holds the blocks seen from one spin ("own" indices
// first). A mixed block seen from the beta side is the stored one with its
// first two and its last two indices exchanged.
#include <algorithm>

#include "generated/quad_kernels/index_sums.h"
#include "generated/term_kernels/bilinear_kernels.h"
#include "generated/term_kernels/bilinear_support.h"
#include "linalg/matrix.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

using bilinear_detail::V4;

// Writable four-index view, first index fastest (two-index arrays leave the
// last two extents at 1).
struct W4 {
  // A view owns nothing. Copying a W4 shares the elements, and operator() is const yet returns a
  // writable reference, which is why the routines below can fill their results through a const
  // Inter&.
  double* p = nullptr;
  int64_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  double& operator()(int64_t a, int64_t b, int64_t i = 0, int64_t j = 0) const {
    return p[a * s0 + b * s1 + i * s2 + j * s3];
  }
  // Lets a computed intermediate be passed where a read-only operand is expected, as when t.hy2
  // goes into the vo helper or ia.goo into trace2.
  operator V4() const { return {p, s0, s1, s2, s3}; }
};

// Only the first three extents are needed, since the last one sets no stride. view(p, 2, 3, 4) has
// strides 1, 2, 6 and 24, so element (1, 2, 3, 1) sits at 1 + 4 + 18 + 24 = 47.
V4 view(const double* p, int64_t n0, int64_t n1 = 1, int64_t n2 = 1) { return {p, 1, n0, n0 * n1, n0 * n1 * n2}; }
// The cursor is taken by reference and moves past the new array, so successive calls lay arrays
// end to end; there is no bounds check, and the scratch count has to cover the sum.
W4 take(double*& cursor, int64_t n0, int64_t n1, int64_t n2 = 1, int64_t n3 = 1) {
  W4 w{cursor, 1, n0, n0 * n1, n0 * n1 * n2};
  cursor += n0 * n1 * n2 * n3;
  return w;
}
// The same array with its first two and its last two indices exchanged.
V4 mirror(V4 v) { return {v.p, v.s1, v.s0, v.s3, v.s2}; }
// No data moves, so a write through either view shows in the other. Strides 1, 2, 6, 24 become 2,
// 1, 24, 6, and the mirrored element (2, 1, 1, 3) lands at 4 + 1 + 24 + 18 = 47, the place of (1,
// 2, 3, 1) in the stored array.
W4 mirror(W4 w) { return {w.p, w.s1, w.s0, w.s3, w.s2}; }

// The intermediates of one spin. Same-spin arrays over own indices; mixed
// ones with own indices first, as the alpha side names them
// (D22vvoo_abab(a,A,i,I)); `_x` marks own virtuals with other occupied
// indices (D22vvoo_aabb(a,b,I,J), Wvovo_abab(a,I,b,J)). hy2m and d22oooo_m
// are views of the one stored mixed array (mirrored on the beta side).
struct Inter {
  W4 hy1, d21vo, gvo, d12vo, e12vo;  // (v, o); gvo starts as E21vo
  // In the two-index overlaps of this group and the next, the first index of d11 belongs to X1 and
  // the second to Y1, while in goo, gvv, d22 and e22 the first belongs to Y or its sigma vector
  // and the second to X.
  W4 d11oo, goo, d22oo, e22oo;       // (o, o); goo starts as E11oo
  W4 d11vv, gvv, d22vv, e22vv;       // (v, v); gvv starts as E11vv
  W4 hy2, d22vvoo, wvovo;            // (v, v, o, o); wvovo (v, o, v, o)
  W4 hy2m, d22vvoo_m, wvvoo_m;       // (v, V, o, O)
  W4 d22vvoo_x, wvovo_x;             // (v, v, O, O); (v, O, v, O)
  W4 d22oooo, woooo;                 // (o, o, o, o)
  W4 d22oooo_m, woooo_m;             // (o, O, o, O)
  W4 vvvvo, vvvvo_m;                 // (v, v, v, o); (v, V, v, O)
  W4 vvooo, uvooo, d12vooo;          // (v, o, o, o)
  W4 vvooo_m, uvooo_m, d12vooo_m;    // (v, O, o, O)
};

// One spin's operands and blocks; mixed ones with own indices first.
struct Side {
  // Swapping o with O and v with V turns one spin's Side into the other's, so a routine called
  // with exchanged arguments produces the opposite spin's results.
  int64_t o = 0, v = 0, O = 0, V = 0;  // own and other counts
  V4 x1, y1, x1o, y1o;                  // singles, own and other
  V4 x2, y2, x2m, y2m, x2o, y2o;        // same-spin doubles; mixed (v, V, o, O); other same-spin
  V4 foo, fvv, roooo, rvovo, rvvvv;     // own blocks
  V4 roooom, rvovom, rvvoom, rvvvvm;    // (o,O,o,O), (v,O,v,O), (v,V,o,O), (v,V,v,V)
};

// Two-index arrays are read through V4 as well; zeros in the last two places make their strides
// irrelevant.
double s1(V4 x, int64_t a, int64_t i) { return x(a, i, 0, 0); }

// Every element of a four-index output, last index outermost.
template <class F>
void each4(int64_t n0, int64_t n1, int64_t n2, int64_t n3, F&& f) {
  // The first index runs innermost, matching the storage order of unmirrored arrays. An extent of
  // zero means f is not called.
  for (int64_t l = 0; l < n3; ++l)
    for (int64_t k = 0; k < n2; ++k)
      for (int64_t j = 0; j < n1; ++j)
        for (int64_t i = 0; i < n0; ++i) f(i, j, k, l);
}
template <class F>
void each2(int64_t n0, int64_t n1, F&& f) {
  for (int64_t j = 0; j < n1; ++j)
    for (int64_t i = 0; i < n0; ++i) f(i, j);
}
using index_sums::sum1;
using index_sums::sum2;
using index_sums::sum3;

// The ladder terms of a sigma vector as two blocked products over the
// summed pair: H(pq, ij) += c [sum_rs Rvvvv(rs, pq) Y(rs, ij) + sum_kl
// Y(pq, kl) Roooo(kl, ij)], with nvv virtual and noo occupied pairs.
void ladders(double* H, const double* Rvvvv, const double* Roooo, const double* Y, int64_t nvv, int64_t noo, double c) {
  if (nvv == 0 || noo == 0) return;
  // The pair counts have to fit in int32_t, which for v * v means at most 46340 virtual orbitals.
  const int32_t m = static_cast<int32_t>(nvv), n = static_cast<int32_t>(noo);
  la_multiply_blocked(Rvvvv, Y, H, m, m, n, -1, 1, 1, c, 1.0);
  la_multiply_blocked(Y, Roooo, H, m, n, n, 1, 1, 1, c, 1.0);
}

// HY1 and the same-spin HY2 of one spin.
void sigma_vectors(const Side& s, const Inter& t) {
  const int64_t o = s.o, v = s.v, O = s.O, V = s.V;
  each2(v, o, [&](int64_t a, int64_t i) {
    // The own-spin ring needs only the antisymmetrised Rvovo, with a minus sign; the other spin
    // enters through the mixed block and y1o. The Fock blocks are read without a null check here,
    // unlike in the closed-shell routine.
    t.hy1(a, i) = sum1(v, [&](int64_t b) { return s.fvv(b, a, 0, 0) * s1(s.y1, b, i); }) -
                  sum1(o, [&](int64_t j) { return s.foo(j, i, 0, 0) * s1(s.y1, a, j); }) -
                  sum2(v, o, [&](int64_t b, int64_t j) { return s.rvovo(b, i, a, j) * s1(s.y1, b, j); }) +
                  sum2(V, O, [&](int64_t A, int64_t I) { return s.rvvoom(a, A, i, I) * s1(s.y1o, A, I); });
  });
  each4(v, v, o, o, [&](int64_t a, int64_t b, int64_t i, int64_t j) {
    double h = sum1(v, [&](int64_t c) { return s.fvv(c, a, 0, 0) * s.y2(c, b, i, j) + s.fvv(c, b, 0, 0) * s.y2(a, c, i, j); }) -
               sum1(o, [&](int64_t k) { return s.foo(k, i, 0, 0) * s.y2(a, b, k, j) + s.foo(k, j, 0, 0) * s.y2(a, b, i, k); });
    // These four terms are one ring term under exchange of a with b and of i with j. Their signs
    // agree because each single exchange is absorbed by swapping an index pair of the
    // antisymmetric y2.
    h -= sum2(v, o, [&](int64_t c, int64_t k) {
      return s.rvovo(c, i, a, k) * s.y2(c, b, k, j) + s.rvovo(c, j, b, k) * s.y2(a, c, i, k) +
             s.rvovo(c, i, b, k) * s.y2(a, c, k, j) + s.rvovo(c, j, a, k) * s.y2(c, b, i, k);
    });
    // Here the integral and the mixed amplitude share no antisymmetric pair that could absorb an
    // exchange, so the four permutations are written with explicit signs below.
    auto cross = [&](int64_t p, int64_t q, int64_t m, int64_t n) {
      return sum2(V, O, [&](int64_t A, int64_t I) { return s.rvvoom(p, A, m, I) * s.y2m(q, A, n, I); });
    };
    t.hy2(a, b, i, j) = h + cross(a, b, i, j) - cross(b, a, i, j) - cross(a, b, j, i) + cross(b, a, j, i);
  });
  // Has to follow the assignments to hy2 above, because it adds to them.
  ladders(t.hy2.p, s.rvvvv.p, s.roooo.p, s.y2.p, v * v, o * o, 0.5);
}

// The mixed sigma vector HY2ab, from the alpha side (own = alpha).
void mixed_sigma(const Side& s, const Side& t, V4 rvovoba, const Inter& ia) {
  // Runs once for both spins: it writes ia.hy2m, and ib.hy2m is a mirrored view of the same
  // storage. rvovoba has the beta virtual first and is the beta side's own rvovom, passed in since
  // it cannot be obtained by mirroring the alpha one.
  const int64_t o = s.o, v = s.v, O = s.O, V = s.V;
  each4(v, V, o, O, [&](int64_t a, int64_t A, int64_t i, int64_t I) {
    double h = sum1(v, [&](int64_t b) { return s.fvv(b, a, 0, 0) * s.y2m(b, A, i, I); }) +
               sum1(V, [&](int64_t B) { return t.fvv(B, A, 0, 0) * s.y2m(a, B, i, I); }) -
               sum1(o, [&](int64_t j) { return s.foo(j, i, 0, 0) * s.y2m(a, A, j, I); }) -
               sum1(O, [&](int64_t J) { return t.foo(J, I, 0, 0) * s.y2m(a, A, i, J); });
    h -= sum2(v, o, [&](int64_t b, int64_t j) { return s.rvovo(b, i, a, j) * s.y2m(b, A, j, I); });
    h -= sum2(V, O, [&](int64_t B, int64_t J) { return t.rvovo(B, I, A, J) * s.y2m(a, B, i, J); });
    // In this term and the next, the summed pair mixes spins: a virtual of one spin goes with an
    // occupied index of the other, so y2m keeps the remaining two indices in place.
    h -= sum2(v, O, [&](int64_t b, int64_t J) { return s.rvovom(b, I, a, J) * s.y2m(b, A, i, J); });
    h -= sum2(o, V, [&](int64_t j, int64_t B) { return rvovoba(B, i, A, j) * s.y2m(a, B, j, I); });
    // The same-spin amplitudes of either side reach the mixed block through Rvvoo, own y2 with the
    // summed index in its second place and the other side's in its first, both with a plus sign.
    h += sum2(v, o, [&](int64_t b, int64_t j) { return s.rvvoom(b, A, j, I) * s.y2(a, b, i, j); });
    h += sum2(V, O, [&](int64_t B, int64_t J) { return s.rvvoom(a, B, i, J) * t.y2(B, A, J, I); });
    ia.hy2m(a, A, i, I) = h;
  });
  ladders(ia.hy2m.p, s.rvvvvm.p, s.roooom.p, s.y2m.p, v * V, o * O, 1.0);
}

// The products that need only one side's operands, blocks and sigma
// vectors (u: the other side, for its HY1).
void first_products(const Side& s, const Inter& t, const Inter& u) {
  const int64_t o = s.o, v = s.v, O = s.O, V = s.V;
  // Needs hy1 of both sides and hy2m, so both calls of sigma_vectors and the one of mixed_sigma
  // come first. goo, gvv and gvo hold only their first parts after this routine; later routines
  // add to them in place.
  each2(o, o, [&](int64_t i, int64_t j) {
    t.d11oo(i, j) = sum1(v, [&](int64_t a) { return s1(s.x1, a, i) * s1(s.y1, a, j); });
    t.goo(i, j) = sum1(v, [&](int64_t a) { return t.hy1(a, i) * s1(s.x1, a, j); });
  });
  each2(v, v, [&](int64_t a, int64_t b) {
    t.d11vv(a, b) = sum1(o, [&](int64_t i) { return s1(s.x1, a, i) * s1(s.y1, b, i); });
    t.gvv(a, b) = sum1(o, [&](int64_t i) { return t.hy1(a, i) * s1(s.x1, b, i); });
  });
  // A doubles pair (same-spin, mixed) against a singles pair (own, other).
  auto vo = [&](V4 d2, V4 m2, V4 x, V4 xo, int64_t a, int64_t i) {
    return sum2(v, o, [&](int64_t b, int64_t j) { return d2(a, b, i, j) * s1(x, b, j); }) +
           sum2(V, O, [&](int64_t A, int64_t I) { return m2(a, A, i, I) * s1(xo, A, I); });
  };
  each2(v, o, [&](int64_t a, int64_t i) {
    t.gvo(a, i) = vo(s.x2, s.x2m, t.hy1, u.hy1, a, i);
    t.d21vo(a, i) = vo(s.x2, s.x2m, s.y1, s.y1o, a, i);
    t.d12vo(a, i) = vo(s.y2, s.y2m, s.x1, s.x1o, a, i);
    t.e12vo(a, i) = vo(t.hy2, t.hy2m, s.x1, s.x1o, a, i);
  });
  // Products of X2 with Y2.
  each4(v, v, o, o, [&](int64_t a, int64_t b, int64_t i, int64_t j) {
    // The sum over the contracted pair covers both spins, so tracing this array later includes
    // mixed contributions. Indices a and i come from Y2, b and j from X2.
    t.d22vvoo(a, b, i, j) = sum2(v, o, [&](int64_t c, int64_t k) { return s.y2(a, c, i, k) * s.x2(b, c, j, k); }) +
                            sum2(V, O, [&](int64_t A, int64_t I) { return s.y2m(a, A, i, I) * s.x2m(b, A, j, I); });
  });
  each4(v, V, o, O, [&](int64_t a, int64_t A, int64_t i, int64_t I) {
    // Own Y2 meets the mixed X2, and the mixed Y2 meets the other side's X2; the other side
    // computes its own array, with the roles of Y2 and X2 exchanged between the spins.
    t.d22vvoo_m(a, A, i, I) = sum2(v, o, [&](int64_t b, int64_t j) { return s.y2(a, b, i, j) * s.x2m(b, A, j, I); }) +
                              sum2(V, O, [&](int64_t B, int64_t J) { return s.y2m(a, B, i, J) * s.x2o(A, B, I, J); });
  });
}

// The remaining products of one side's own operands and blocks: the ring
// and ladder overlaps of Y2 with X2, the blocks dressed with Y1 and X1 with
// Y2.
void second_products(const Side& s, const Inter& t) {
  const int64_t o = s.o, v = s.v, O = s.O, V = s.V;
  each4(v, v, O, O, [&](int64_t a, int64_t b, int64_t I, int64_t J) {
    // The contracted pair is an own occupied and an other virtual index, which leaves two own
    // virtuals with two occupied indices of the other spin.
    t.d22vvoo_x(a, b, I, J) = sum2(o, V, [&](int64_t i, int64_t A) { return s.y2m(a, A, i, I) * s.x2m(b, A, i, J); });
  });
  each4(o, o, o, o, [&](int64_t i, int64_t j, int64_t k, int64_t l) {
    // The sum runs over ordered pairs, so it counts a < b and b < a alike. Its mixed counterpart
    // is given a factor 2 when it is formed, putting both on the same scale.
    t.d22oooo(i, j, k, l) = sum2(v, v, [&](int64_t a, int64_t b) { return s.y2(a, b, i, j) * s.x2(a, b, k, l); });
  });
  // Dressed blocks.
  each4(v, v, v, o, [&](int64_t a, int64_t b, int64_t c, int64_t i) {
    // The two occupied terms differ by the exchange of a and b and have opposite signs, so the
    // result stays antisymmetric in its first two indices. The outputs use this to skip one
    // permutation.
    t.vvvvo(a, b, c, i) = sum1(v, [&](int64_t d) { return s.rvvvv(a, b, c, d) * s1(s.y1, d, i); }) +
                          sum1(o, [&](int64_t j) {
                            return s.rvovo(b, j, c, i) * s1(s.y1, a, j) - s.rvovo(a, j, c, i) * s1(s.y1, b, j);
                          });
  });
  each4(v, V, v, O, [&](int64_t a, int64_t A, int64_t b, int64_t I) {
    // The dressing singles depend on the open slot: y1o replaces an integral index to give A or I,
    // and y1 replaces one to give a. No antisymmetry links the terms, so each is written once.
    t.vvvvo_m(a, A, b, I) = sum1(V, [&](int64_t B) { return s.rvvvvm(a, A, b, B) * s1(s.y1o, B, I); }) -
                            sum1(O, [&](int64_t J) { return s.rvovom(a, J, b, I) * s1(s.y1o, A, J); }) -
                            sum1(o, [&](int64_t i) { return s.rvvoom(b, A, i, I) * s1(s.y1, a, i); });
  });
  each4(v, o, o, o, [&](int64_t a, int64_t i, int64_t j, int64_t k) {
    // Antisymmetric in j and k, since the two virtual terms exchange them with opposite signs and
    // Roooo is antisymmetrised.
    t.vvooo(a, i, j, k) = sum1(o, [&](int64_t l) { return s.roooo(l, i, j, k) * s1(s.y1, a, l); }) +
                          sum1(v, [&](int64_t b) {
                            return s.rvovo(a, i, b, j) * s1(s.y1, b, k) - s.rvovo(a, i, b, k) * s1(s.y1, b, j);
                          });
  });
  each4(v, O, o, O, [&](int64_t a, int64_t I, int64_t i, int64_t J) {
    t.vvooo_m(a, I, i, J) = sum1(o, [&](int64_t j) { return s.roooom(j, I, i, J) * s1(s.y1, a, j); }) -
                            sum1(v, [&](int64_t b) { return s.rvovom(a, I, b, J) * s1(s.y1, b, i); }) -
                            sum1(V, [&](int64_t A) { return s.rvvoom(a, A, i, I) * s1(s.y1o, A, J); });
  });
  // X1 with Y2.
  each4(v, o, o, o, [&](int64_t a, int64_t i, int64_t j, int64_t k) {
    // X1 replaces the second virtual of y2 by the occupied index i. The mixed version below does
    // the same to the other-spin virtual, using x1o.
    t.d12vooo(a, i, j, k) = sum1(v, [&](int64_t b) { return s1(s.x1, b, i) * s.y2(a, b, j, k); });
  });
  each4(v, O, o, O, [&](int64_t a, int64_t I, int64_t i, int64_t J) {
    t.d12vooo_m(a, I, i, J) = sum1(V, [&](int64_t A) { return s1(s.x1o, A, I) * s.y2m(a, A, i, J); });
  });
}

// Everything that reads the other side's first and second products.
void third_products(const Side& s, const Inter& t, const Inter& u) {
  const int64_t o = s.o, v = s.v, O = s.O, V = s.V;
  each2(o, o, [&](int64_t i, int64_t j) {
    // The trace of d22vvoo holds the same-spin sum and one mixed sum; the trace of u.d22vvoo_x
    // adds that mixed sum again. The result is same-spin plus twice mixed, the weighting e22oo
    // writes out with its factor 2.0. Since u is read here, second_products must have run for both
    // sides.
    t.d22oo(i, j) = sum1(v, [&](int64_t a) { return t.d22vvoo(a, a, i, j); }) +
                    sum1(V, [&](int64_t A) { return u.d22vvoo_x(A, A, i, j); });
    t.e22oo(i, j) = sum3(v, v, o, [&](int64_t a, int64_t b, int64_t k) { return t.hy2(a, b, i, k) * s.x2(a, b, j, k); }) +
                    2.0 * sum3(v, V, O, [&](int64_t a, int64_t A, int64_t I) {
                      return t.hy2m(a, A, i, I) * s.x2m(a, A, j, I);
                    });
  });
  each2(v, v, [&](int64_t a, int64_t b) {
    // As for d22oo, the two traces together count the mixed pairs twice, the weight that e22vv
    // applies explicitly.
    t.d22vv(a, b) = sum1(o, [&](int64_t i) { return t.d22vvoo(a, b, i, i); }) +
                    sum1(O, [&](int64_t I) { return t.d22vvoo_x(a, b, I, I); });
    t.e22vv(a, b) = sum3(v, o, o, [&](int64_t c, int64_t i, int64_t j) { return t.hy2(a, c, i, j) * s.x2(b, c, i, j); }) +
                    2.0 * sum3(o, V, O, [&](int64_t i, int64_t A, int64_t I) {
                      return t.hy2m(a, A, i, I) * s.x2m(b, A, i, I);
                    });
  });
  each4(v, o, o, o, [&](int64_t a, int64_t i, int64_t j, int64_t k) {
    // The weight is 0.25 here and 0.5 in the mixed array because the same-spin sum meets both
    // orders of (b,c) and the mixed sum only one.
    t.uvooo(a, i, j, k) = 0.25 * sum2(v, v, [&](int64_t b, int64_t c) { return s.x2(b, c, j, k) * t.vvvvo(b, c, a, i); });
  });
  each4(v, O, o, O, [&](int64_t a, int64_t I, int64_t i, int64_t J) {
    t.uvooo_m(a, I, i, J) = 0.5 * sum2(v, V, [&](int64_t b, int64_t A) { return s.x2m(b, A, i, J) * t.vvvvo_m(b, A, a, I); });
  });
  each2(v, o, [&](int64_t a, int64_t i) {
    // Adds to the part from first_products, so the order of the two routines is fixed. The factors
    // 0.5 belong to the sums that visit both orders of a same-spin pair; mixed sums have weight 1.
    // The last term reads u.vvooo_m, the other side's second product.
    t.gvo(a, i) +=
        0.5 * sum3(v, v, o, [&](int64_t b, int64_t c, int64_t j) { return s.x2(b, c, i, j) * t.vvvvo(b, c, a, j); }) +
        sum3(v, V, O, [&](int64_t b, int64_t A, int64_t I) { return s.x2m(b, A, i, I) * t.vvvvo_m(b, A, a, I); }) +
        0.5 * sum3(v, o, o, [&](int64_t b, int64_t j, int64_t k) { return s.x2(b, a, j, k) * t.vvooo(b, i, j, k); }) +
        sum3(o, V, O, [&](int64_t j, int64_t A, int64_t I) { return s.x2m(a, A, j, I) * u.vvooo_m(A, i, I, j); });
  });
  // X1 with the dressed blocks.
  each4(v, o, v, o, [&](int64_t a, int64_t i, int64_t b, int64_t j) {
    // X1 closes the second virtual of vvvvo. With vvvvo_m it is x1o that closes the second virtual
    // (wvovo_x) and x1 the first (wvvoo_m), so two mixed arrays are needed where one same-spin
    // array is enough.
    t.wvovo(a, i, b, j) = sum1(v, [&](int64_t c) { return s1(s.x1, c, i) * t.vvvvo(a, c, b, j); });
  });
  each4(v, O, v, O, [&](int64_t a, int64_t I, int64_t b, int64_t J) {
    t.wvovo_x(a, I, b, J) = sum1(V, [&](int64_t A) { return s1(s.x1o, A, I) * t.vvvvo_m(a, A, b, J); });
  });
  each4(v, V, o, O, [&](int64_t a, int64_t A, int64_t i, int64_t I) {
    t.wvvoo_m(a, A, i, I) = sum1(v, [&](int64_t b) { return s1(s.x1, b, i) * t.vvvvo_m(b, A, a, I); });
  });
  each4(o, o, o, o, [&](int64_t i, int64_t j, int64_t k, int64_t l) {
    t.woooo(i, j, k, l) = sum1(v, [&](int64_t a) { return s1(s.x1, a, i) * t.vvooo(a, j, k, l); });
  });
  each4(o, O, o, O, [&](int64_t i, int64_t I, int64_t j, int64_t J) {
    t.woooo_m(i, I, j, J) = sum1(v, [&](int64_t a) { return s1(s.x1, a, i) * t.vvooo_m(a, I, j, J); });
  });
  each2(v, v, [&](int64_t a, int64_t b) {
    // Completes gvv in place. It can be done here because only this side's arrays are read and no
    // trace of gvv is taken afterwards.
    t.gvv(a, b) -= sum1(o, [&](int64_t i) { return t.wvovo(a, i, b, i); }) +
                   sum1(O, [&](int64_t I) { return t.wvovo_x(a, I, b, I); });
  });
}

// Goo needs the other side's Woooo (mixed); run after third_products of both.
void complete_goo(const Side& s, const Inter& t, const Inter& u) {
  const int64_t o = s.o, O = s.O;
  each2(o, o, [&](int64_t i, int64_t j) {
    // The second sum runs over the other side's X1 contraction, which third_products stores in
    // that side's Inter. That is why this step cannot be folded into the first call of
    // third_products.
    t.goo(i, j) -= sum1(o, [&](int64_t k) { return t.woooo(k, j, k, i); }) +
                   sum1(O, [&](int64_t I) { return u.woooo_m(I, j, I, i); });
  });
}

// Reads a diagonal through the first two strides; n is the occupied count in the calls here, and n
// = 0 gives an empty sum.
double trace2(V4 m, int64_t n) { return sum1(n, [&](int64_t k) { return m(k, k, 0, 0); }); }

// The singles output of one side, in its three additions.
void singles_output(double* R1, const Side& s, const Inter& t, const Inter& u, double xy2, double xh2) {
  const int64_t o = s.o, v = s.v, O = s.O, V = s.V;
  // R1 is stored as (v, o) and is added to three times, so the caller's contents are kept as the
  // starting value.
  const W4 r = {R1, 1, v, 0, 0};
  each2(v, o, [&](int64_t a, int64_t i) {
    // xy2 and xh2 count a unique product four times. A same-spin product p appears under both
    // orders of its virtuals and of its occupied indices, giving 4p; a mixed product q gives 2q in
    // the alpha trace and 2q in the beta trace. The factor 0.25 restores p + q.
    r(a, i) += 0.25 * (xy2 * t.hy1(a, i) + xh2 * s1(s.y1, a, i) -
                       2.0 * sum1(o, [&](int64_t j) { return t.hy1(a, j) * t.d22oo(i, j); }) -
                       2.0 * sum1(v, [&](int64_t b) { return t.hy1(b, i) * t.d22vv(a, b); }) -
                       2.0 * sum1(o, [&](int64_t j) { return s1(s.y1, a, j) * t.e22oo(i, j); }) -
                       2.0 * sum1(v, [&](int64_t b) { return s1(s.y1, b, i) * t.e22vv(a, b); }));
    double g = sum2(v, o, [&](int64_t b, int64_t j) { return t.d21vo(b, j) * t.hy2(a, b, i, j); }) +
               sum2(V, O, [&](int64_t A, int64_t I) { return u.d21vo(A, I) * t.hy2m(a, A, i, I); }) +
               sum2(v, o, [&](int64_t b, int64_t j) { return s.y2(a, b, i, j) * t.gvo(b, j); }) +
               sum2(V, O, [&](int64_t A, int64_t I) { return s.y2m(a, A, i, I) * u.gvo(A, I); });
    // With the weights already inside uvooo (0.25) and uvooo_m (0.5), the same-spin term counts
    // 0.25 and the mixed one -1. The signs differ because y2 and uvooo are contracted with one
    // index pair in reversed order.
    g += sum3(v, o, o, [&](int64_t b, int64_t j, int64_t k) { return s.y2(a, b, j, k) * t.uvooo(b, i, j, k); }) -
         2.0 * sum3(o, V, O, [&](int64_t j, int64_t A, int64_t I) { return s.y2m(a, A, j, I) * u.uvooo_m(A, i, I, j); });
    // The minus sign goes with index order: -vvvvo(a,b,c,i) equals vvvvo(b,a,c,i), which has the
    // summed virtual first like u.vvvvo_m in the next line. In d22vv(c,b), c belongs to Y2 and b
    // to X2.
    g += -0.5 * sum2(v, v, [&](int64_t b, int64_t c) { return t.vvvvo(a, b, c, i) * t.d22vv(c, b); }) +
         0.5 * sum2(V, V, [&](int64_t A, int64_t B) { return u.vvvvo_m(A, a, B, i) * u.d22vv(B, A); }) +
         0.5 * sum2(o, o, [&](int64_t j, int64_t k) { return t.vvooo(a, j, i, k) * t.d22oo(j, k); }) +
         0.5 * sum2(O, O, [&](int64_t I, int64_t J) { return t.vvooo_m(a, I, i, J) * u.d22oo(I, J); });
    // The ring overlaps enter in three spin forms: same-spin, mixed, and _x with its two virtuals
    // of one spin. The _x terms are exchange-like, which gives them the minus sign.
    g += sum3(v, v, o, [&](int64_t b, int64_t c, int64_t j) { return t.vvvvo(a, b, c, j) * t.d22vvoo(c, b, i, j); }) +
         sum3(v, V, O, [&](int64_t b, int64_t A, int64_t I) { return t.vvvvo_m(a, A, b, I) * t.d22vvoo_m(b, A, i, I); }) -
         sum3(o, V, V, [&](int64_t j, int64_t A, int64_t B) { return u.vvvvo_m(A, a, B, j) * u.d22vvoo_x(B, A, i, j); }) +
         sum3(v, o, o, [&](int64_t b, int64_t j, int64_t k) { return t.vvooo(b, j, k, i) * t.d22vvoo(a, b, j, k); }) +
         sum3(o, V, O, [&](int64_t j, int64_t A, int64_t I) { return u.vvooo_m(A, j, I, i) * t.d22vvoo_m(a, A, j, I); }) -
         sum3(v, O, O, [&](int64_t b, int64_t I, int64_t J) { return t.vvooo_m(b, I, i, J) * t.d22vvoo_x(a, b, I, J); });
    r(a, i) += g;
    // d22oooo is read with i in second place, which supplies the minus sign that the mixed term
    // shows openly. The 2.0 here and the 2.0 inside d22oooo_m cancel the 0.25, so a mixed product
    // counts once.
    r(a, i) += 0.25 * (sum3(o, o, o, [&](int64_t j, int64_t k, int64_t l) { return t.d22oooo(j, i, k, l) * t.vvooo(a, j, k, l); }) -
                       2.0 * sum3(O, o, O, [&](int64_t I, int64_t j, int64_t J) {
                         return t.d22oooo_m(i, I, j, J) * t.vvooo_m(a, I, j, J);
                       }));
  });
}

// A same-spin doubles output (R2aa or R2bb).
void same_spin_output(double* R2, const Side& s, const Inter& t, const Inter& u, double xy1, double xh1) {
  const int64_t o = s.o, v = s.v, O = s.O, V = s.V;
  // The caller supplies all v * v * o * o elements; both orders of a same-spin pair are computed
  // independently, with nothing copied from the antisymmetric partner.
  const W4 r = {R2, 1, v, v * v, v * v * o};
  each4(v, v, o, o, [&](int64_t a, int64_t b, int64_t i, int64_t j) {
    // P(ab) P(ij) f(a,b,i,j) and P(ab) f, P(ij) f.
    auto pp = [](auto&& f, int64_t a, int64_t b, int64_t i, int64_t j) {
      return f(a, b, i, j) - f(b, a, i, j) - f(a, b, j, i) + f(b, a, j, i);
    };
    // The trace of X1 with Y1 scales the sigma doubles, and the trace of X1 with HY1 scales Y2, so
    // each product holds X, Y and the Hamiltonian once.
    double g = xy1 * t.hy2(a, b, i, j) + xh1 * s.y2(a, b, i, j);
    g += pp([&](int64_t p, int64_t q, int64_t m, int64_t n) {
      return t.hy1(p, m) * t.d12vo(q, n) + s1(s.y1, p, m) * t.e12vo(q, n);
    }, a, b, i, j);
    // These terms are subtractions although they are written with plus signs: hy2(a,b,j,k) is
    // -hy2(a,b,k,j), and the other factors have one index pair reversed in the same way. Restoring
    // the natural order of one without changing its sign breaks the antisymmetry of the result.
    g += sum1(o, [&](int64_t k) { return t.d11oo(k, i) * t.hy2(a, b, j, k) + t.d11oo(k, j) * t.hy2(a, b, k, i); }) +
         sum1(v, [&](int64_t c) { return t.d11vv(c, a) * t.hy2(b, c, i, j) + t.d11vv(c, b) * t.hy2(a, c, j, i); });
    g += sum1(o, [&](int64_t k) { return s.y2(a, b, j, k) * t.goo(i, k) + s.y2(a, b, k, i) * t.goo(j, k); }) +
         sum1(v, [&](int64_t c) { return s.y2(b, c, i, j) * t.gvv(a, c) + s.y2(c, a, i, j) * t.gvv(b, c); });
    // vvooo is already antisymmetric in (i,j) and vvvvo in (a,b), so each helper needs only the
    // remaining exchange, two calls instead of four.
    auto vk = [&](int64_t p, int64_t q) { return sum1(o, [&](int64_t k) { return t.d12vo(q, k) * t.vvooo(p, k, i, j); }); };
    auto vc = [&](int64_t m, int64_t n) { return sum1(v, [&](int64_t c) { return t.d12vo(c, m) * t.vvvvo(a, b, c, n); }); };
    g += vk(a, b) - vk(b, a) + vc(i, j) - vc(j, i);
    // woooo takes the summed pair as (l, k) while y2 has (k, l); the reversal carries the minus
    // sign. In the ring sum below, the four terms are again one term with its exchanges absorbed
    // by y2.
    g += sum2(o, o, [&](int64_t k, int64_t l) { return s.y2(a, b, k, l) * t.woooo(l, k, i, j); }) +
         sum2(v, o, [&](int64_t c, int64_t k) {
           return s.y2(c, b, j, k) * t.wvovo(a, k, c, i) + s.y2(a, c, j, k) * t.wvovo(b, k, c, i) +
                  s.y2(c, b, k, i) * t.wvovo(a, k, c, j) + s.y2(a, c, k, i) * t.wvovo(b, k, c, j);
         });
    // The summed pair belongs to the other spin, so the X1 inside u.wvvoo_m is the other side's.
    // Nothing here is antisymmetric by itself, and pp forms all four permutations.
    g += pp([&](int64_t p, int64_t q, int64_t m, int64_t n) {
      return sum2(V, O, [&](int64_t A, int64_t I) { return s.y2m(p, A, m, I) * u.wvvoo_m(A, q, I, n); });
    }, a, b, i, j);
    g -= sum2(v, o, [&](int64_t c, int64_t k) { return t.vvvvo(a, b, c, k) * t.d12vooo(c, k, i, j); });
    // Exchange of i with j is already covered by the two products inside, the second having its
    // last two d12vooo indices reversed, so only a and b are swapped outside.
    auto ll = [&](int64_t p, int64_t q) {
      return sum2(o, o, [&](int64_t k, int64_t l) {
        return t.d12vooo(q, k, j, l) * t.vvooo(p, l, i, k) + t.d12vooo(q, k, l, i) * t.vvooo(p, l, j, k);
      });
    };
    g += ll(a, b) - ll(b, a);
    g += pp([&](int64_t p, int64_t q, int64_t m, int64_t n) {
      return sum2(O, O, [&](int64_t I, int64_t J) { return t.vvooo_m(p, I, m, J) * t.d12vooo_m(q, J, n, I); });
    }, a, b, i, j);
    r(a, b, i, j) += g;
  });
}

// R2ab from the alpha side (s, ta) and the beta side (t, tb).
void mixed_output(double* R2ab, const Side& s, const Side& t, const Inter& ta, const Inter& tb, double xy1,
                  double xh1) {
  const int64_t o = s.o, v = s.v, O = s.O, V = s.V;
  const W4 r = {R2ab, 1, v, v * V, v * V * o};
  each4(v, V, o, O, [&](int64_t a, int64_t A, int64_t i, int64_t I) {
    double g = xy1 * ta.hy2m(a, A, i, I) + xh1 * s.y2m(a, A, i, I);
    g += ta.hy1(a, i) * tb.d12vo(A, I) + tb.hy1(A, I) * ta.d12vo(a, i) + s1(s.y1, a, i) * tb.e12vo(A, I) +
         s1(t.y1, A, I) * ta.e12vo(a, i);
    // In each line the summed index is the one from X1: first in d11oo and d11vv, second in goo
    // and gvv. These matrices are not symmetric, so the orders cannot be unified.
    g -= sum1(o, [&](int64_t j) { return ta.d11oo(j, i) * ta.hy2m(a, A, j, I) + s.y2m(a, A, j, I) * ta.goo(i, j); }) +
         sum1(O, [&](int64_t J) { return tb.d11oo(J, I) * ta.hy2m(a, A, i, J) + s.y2m(a, A, i, J) * tb.goo(I, J); }) +
         sum1(v, [&](int64_t b) { return ta.d11vv(b, a) * ta.hy2m(b, A, i, I) + s.y2m(b, A, i, I) * ta.gvv(a, b); }) +
         sum1(V, [&](int64_t B) { return tb.d11vv(B, A) * ta.hy2m(a, B, i, I) + s.y2m(a, B, i, I) * tb.gvv(A, B); });
    // The d12vo of one spin goes with the dressed block whose own spin is the one of the index it
    // replaces or the opposite one; the beta blocks are called with beta indices first, as in
    // tb.vvooo_m(A, j, I, i).
    g += sum1(o, [&](int64_t j) { return ta.d12vo(a, j) * tb.vvooo_m(A, j, I, i); }) +
         sum1(O, [&](int64_t J) { return tb.d12vo(A, J) * ta.vvooo_m(a, J, i, I); }) +
         sum1(v, [&](int64_t b) { return ta.d12vo(b, i) * ta.vvvvo_m(a, A, b, I); }) +
         sum1(V, [&](int64_t B) { return tb.d12vo(B, I) * tb.vvvvo_m(A, a, B, i); });
    // Two arrays are added because X1 can act on either index of the mixed pair: ta.woooo_m
    // contains the alpha singles, tb.woooo_m the beta singles, read with the spins exchanged.
    g -= sum2(o, O, [&](int64_t j, int64_t J) {
      return s.y2m(a, A, j, J) * (ta.woooo_m(j, J, i, I) + tb.woooo_m(J, j, I, i));
    });
    // y2(a,b,j,i) has its occupied indices reversed relative to the output order, which fixes the
    // sign of the same-spin part under the common minus. The block for the beta side mirrors this
    // with t.y2(B,A,I,J).
    g -= sum2(v, o, [&](int64_t b, int64_t j) {
      return s.y2m(b, A, j, I) * ta.wvovo(a, j, b, i) + s.y2(a, b, j, i) * ta.wvvoo_m(b, A, j, I);
    });
    g -= sum2(V, O, [&](int64_t B, int64_t J) {
      return s.y2m(a, B, i, J) * tb.wvovo(A, J, B, I) + t.y2(B, A, I, J) * tb.wvvoo_m(B, a, J, i);
    });
    // These cross terms keep the summed virtual and occupied index in different spins, so they use
    // the _x arrays and not wvovo.
    g -= sum2(v, O, [&](int64_t b, int64_t J) { return s.y2m(b, A, i, J) * ta.wvovo_x(a, J, b, I); });
    g -= sum2(o, V, [&](int64_t j, int64_t B) { return s.y2m(a, B, j, I) * tb.wvovo_x(A, j, B, i); });
    g -= sum2(v, O, [&](int64_t b, int64_t J) { return ta.vvvvo_m(a, A, b, J) * ta.d12vooo_m(b, J, i, I); }) +
         sum2(o, V, [&](int64_t j, int64_t B) { return tb.vvvvo_m(A, a, B, j) * tb.d12vooo_m(B, j, I, i); });
    // Both sums over two occupied indices of one spin pair a same-spin array with a mixed one. The
    // alternative with the summed pair split between the spins follows separately with the
    // opposite sign.
    g += sum2(o, o, [&](int64_t j, int64_t k) {
      return ta.d12vooo(a, k, i, j) * tb.vvooo_m(A, j, I, k) + ta.vvooo(a, k, i, j) * tb.d12vooo_m(A, j, I, k);
    });
    g += sum2(O, O, [&](int64_t J, int64_t K) {
      return ta.d12vooo_m(a, J, i, K) * tb.vvooo(A, K, I, J) + ta.vvooo_m(a, J, i, K) * tb.d12vooo(A, K, I, J);
    });
    g -= sum2(o, O, [&](int64_t j, int64_t J) {
      return ta.d12vooo_m(a, J, j, I) * tb.vvooo_m(A, j, J, i) + ta.vvooo_m(a, J, j, I) * tb.d12vooo_m(A, j, J, i);
    });
    r(a, A, i, I) += g;
  });
}

}  // namespace

// The count in doubles has to match the take calls in gk_u_ci_r12_bilinear_h, where the loop over
// spins supplies each one-spin term twice. The odd counts 3 and 5 of the fully mixed arrays come
// from two per spin-loop entry or one, plus one shared array. With all four dimensions equal to 1
// the sum is 64.
int64_t gk_u_ci_r12_bilinear_h_scratch(int32_t Noa, int32_t Nob, int32_t Nva, int32_t Nvb) {
  const int64_t oa = Noa, ob = Nob, va = Nva, vb = Nvb;
  return 5 * oa * va + 5 * ob * vb + 4 * oa * oa + 4 * ob * ob + 4 * va * va + 4 * vb * vb + 2 * oa * oa * oa * oa +
         2 * ob * ob * ob * ob + 3 * oa * oa * oa * va + 3 * ob * ob * ob * vb + 3 * oa * oa * ob * ob +
         3 * oa * oa * ob * vb + 3 * oa * ob * ob * va + 3 * oa * oa * va * va + 3 * ob * ob * vb * vb +
         2 * oa * oa * vb * vb + 2 * ob * ob * va * va + 5 * oa * ob * va * vb + oa * va * va * va + ob * vb * vb * vb +
         oa * va * vb * vb + ob * va * va * vb;
}

// All outputs are added to. Arrays with ab in their name have alpha indices first; Rvovoba is the
// separate block with beta virtuals and alpha occupied indices.
void gk_u_ci_r12_bilinear_h(double* R1a, double* R1b, double* R2aa, double* R2bb, double* R2ab, const double* X1a,
                            const double* X1b, const double* X2aa, const double* X2bb, const double* X2ab,
                            const double* Y1a, const double* Y1b, const double* Y2aa, const double* Y2bb,
                            const double* Y2ab, const double* Fooa, const double* Foob, const double* Fvva,
                            const double* Fvvb, const double* Rooooaa, const double* Roooobb, const double* Rooooab,
                            const double* Rvovoaa, const double* Rvovobb, const double* Rvovoab,
                            const double* Rvovoba, const double* Rvvooab, const double* Rvvvvaa,
                            const double* Rvvvvbb, const double* Rvvvvab, int32_t Noa, int32_t Nob, int32_t Nva,
                            int32_t Nvb) {
  const int64_t count = gk_u_ci_r12_bilinear_h_scratch(Noa, Nob, Nva, Nvb);
  // One request of 8 bytes per double covers all intermediates of both spins; it is handed back at
  // the end of this function, so no view into it may be kept beyond that.
  double* block = static_cast<double*>(mem_hook(nullptr, 8 * count, 1));
  const int64_t oa = Noa, ob = Nob, va = Nva, vb = Nvb;
  double* cur = block;
  Inter ia, ib;
  // The second pass exchanges own and other dimensions, so the same take calls lay out the beta
  // arrays. hy2m and d22oooo_m are left out here because both spins share them.
  for (int s = 0; s < 2; ++s) {
    Inter& t = s ? ib : ia;
    const int64_t o = s ? ob : oa, v = s ? vb : va, O = s ? oa : ob, V = s ? va : vb;
    t.hy1 = take(cur, v, o), t.d21vo = take(cur, v, o), t.gvo = take(cur, v, o), t.d12vo = take(cur, v, o);
    t.e12vo = take(cur, v, o);
    t.d11oo = take(cur, o, o), t.goo = take(cur, o, o), t.d22oo = take(cur, o, o), t.e22oo = take(cur, o, o);
    t.d11vv = take(cur, v, v), t.gvv = take(cur, v, v), t.d22vv = take(cur, v, v), t.e22vv = take(cur, v, v);
    t.d22oooo = take(cur, o, o, o, o), t.woooo = take(cur, o, o, o, o);
    t.vvooo = take(cur, v, o, o, o), t.uvooo = take(cur, v, o, o, o), t.d12vooo = take(cur, v, o, o, o);
    t.vvooo_m = take(cur, v, O, o, O), t.uvooo_m = take(cur, v, O, o, O), t.d12vooo_m = take(cur, v, O, o, O);
    t.hy2 = take(cur, v, v, o, o), t.d22vvoo = take(cur, v, v, o, o), t.wvovo = take(cur, v, o, v, o);
    t.d22vvoo_x = take(cur, v, v, O, O), t.wvovo_x = take(cur, v, O, v, O);
    t.d22vvoo_m = take(cur, v, V, o, O), t.wvvoo_m = take(cur, v, V, o, O);
    t.woooo_m = take(cur, o, O, o, O);
    t.vvvvo = take(cur, v, v, v, o), t.vvvvo_m = take(cur, v, V, v, O);
  }
  // Allocated once in alpha order, with the beta side given a mirrored view. Giving ib its own
  // array would leave it unfilled, since only ia's view is written.
  ia.hy2m = take(cur, va, vb, oa, ob), ib.hy2m = mirror(ia.hy2m);
  ia.d22oooo_m = take(cur, oa, ob, oa, ob), ib.d22oooo_m = mirror(ia.d22oooo_m);
  std::fill(block, cur, 0.0);

  Side A, B;
  // The chained assignments set one side's own entry and the other side's matching "other" entry
  // together, so the two Sides cannot disagree.
  A.o = B.O = oa, A.v = B.V = va, A.O = B.o = ob, A.V = B.v = vb;
  A.x1 = B.x1o = view(X1a, va), A.y1 = B.y1o = view(Y1a, va);
  B.x1 = A.x1o = view(X1b, vb), B.y1 = A.y1o = view(Y1b, vb);
  A.x2 = B.x2o = view(X2aa, va, va, oa), A.y2 = B.y2o = view(Y2aa, va, va, oa);
  B.x2 = A.x2o = view(X2bb, vb, vb, ob), B.y2 = A.y2o = view(Y2bb, vb, vb, ob);
  A.x2m = view(X2ab, va, vb, oa), A.y2m = view(Y2ab, va, vb, oa);
  // The beta views of the mixed amplitudes reuse the stored alpha-first arrays with exchanged
  // strides.
  B.x2m = mirror(A.x2m), B.y2m = mirror(A.y2m);
  A.foo = view(Fooa, oa), A.fvv = view(Fvva, va), B.foo = view(Foob, ob), B.fvv = view(Fvvb, vb);
  A.roooo = view(Rooooaa, oa, oa, oa), B.roooo = view(Roooobb, ob, ob, ob);
  A.rvovo = view(Rvovoaa, va, oa, va), B.rvovo = view(Rvovobb, vb, ob, vb);
  A.rvvvv = view(Rvvvvaa, va, va, va), B.rvvvv = view(Rvvvvbb, vb, vb, vb);
  A.roooom = view(Rooooab, oa, ob, oa), B.roooom = mirror(A.roooom);
  // The two Rvovo blocks hold virtuals of different spin and have different extents, va, ob, va,
  // ob against vb, oa, vb, oa. Neither is a mirror of the other, so both are taken from the
  // arguments.
  A.rvovom = view(Rvovoab, va, ob, va), B.rvovom = view(Rvovoba, vb, oa, vb);
  A.rvvoom = view(Rvvooab, va, vb, oa), B.rvvoom = mirror(A.rvvoom);
  A.rvvvvm = view(Rvvvvab, va, vb, va), B.rvvvvm = mirror(A.rvvvvm);

  // Both sides go through each stage before the next begins, because a stage reads the other
  // side's results from earlier ones: first_products needs u.hy1, third_products needs u.d22vvoo_x
  // and u.vvooo_m, and complete_goo needs u.woooo_m.
  sigma_vectors(A, ia);
  sigma_vectors(B, ib);
  mixed_sigma(A, B, B.rvovom, ia);
  first_products(A, ia, ib);
  first_products(B, ib, ia);
  second_products(A, ia);
  second_products(B, ib);
  each4(oa, ob, oa, ob, [&](int64_t i, int64_t I, int64_t j, int64_t J) {
    // Formed once from the alpha side; ib.d22oooo_m sees the same numbers through its mirrored
    // strides. The factor 2.0 matches the double counting of ordered virtual pairs in the
    // same-spin d22oooo.
    ia.d22oooo_m(i, I, j, J) = 2.0 * sum2(va, vb, [&](int64_t a, int64_t b) { return A.y2m(a, b, i, I) * A.x2m(a, b, j, J); });
  });
  third_products(A, ia, ib);
  third_products(B, ib, ia);
  // xh1 is the trace of E11oo, taken before Goo is completed in its place.
  const double xy1 = trace2(ia.d11oo, oa) + trace2(ib.d11oo, ob);
  const double xh1 = trace2(ia.goo, oa) + trace2(ib.goo, ob);
  complete_goo(A, ia, ib);
  complete_goo(B, ib, ia);
  // Summing both spins counts a mixed product twice per spin, four times in all, the same as a
  // same-spin one; singles_output relies on that.
  const double xy2 = trace2(ia.d22oo, oa) + trace2(ib.d22oo, ob);
  const double xh2 = trace2(ia.e22oo, oa) + trace2(ib.e22oo, ob);
  // The outputs only read the intermediates, so their order among themselves does not matter as
  // long as complete_goo has run for both sides. Exchanging the Side and Inter arguments yields
  // the beta results.
  singles_output(R1a, A, ia, ib, xy2, xh2);
  singles_output(R1b, B, ib, ia, xy2, xh2);
  same_spin_output(R2aa, A, ia, ib, xy1, xh1);
  same_spin_output(R2bb, B, ib, ia, xy1, xh1);
  mixed_output(R2ab, A, B, ia, ib, xy1, xh1);
  mem_hook(block, 0, -1);
}

}  // namespace kelvane
