// CC02C over spin orbitals: the residual step, the multiplier right-hand
// side, the Jacobian products, the relaxed densities and the method.
#include "generated/sn/sn_cc02c.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "correlation/solvers.h"
#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/full_space_support.h"
#include "generated/setup/amplitude_kernels.h"
#include "linalg/matrix.h"
#include "linalg/ortho.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Spaces by letter: c core, o occupied, v virtual.
int space(char letter) { return letter == 'c' ? 0 : letter == 'o' ? 1 : 2; }

// The table order is shared by position with the enums Two and Four below and with the arrays h[6]
// and g[20] of the kernels, so a name moved here must be moved in those places too. Slot 2, for
// example, is "vc", hvc and h_vc at once.
constexpr const char* kTwo[6] = {"cc", "oc", "vc", "oo", "vo", "vv"};
// The letters of a name give the space of each index from the fastest running one to the slowest,
// and sizes and strides are derived from them. With n = {2, 3, 5}, "vooc" holds 5 * 3 * 3 * 2 = 90
// elements.
constexpr const char* kFour[20] = {"cccc", "occc", "vccc", "ococ", "vcoc", "vocc", "vcvc",
                                   "vvcc", "oooc", "vooc", "oovc", "vovc", "vvoc", "vvvc",
                                   "oooo", "vooo", "vovo", "vvoo", "vvvo", "vvvv"};
enum Four { cccc, occc, vccc, ococ, vcoc, vocc, vcvc, vvcc, oooc, vooc, oovc, vovc, vvoc, vvvc, oooo, vooo, vovo,
            vvoo, vvvo, vvvv };
enum Two { hcc, hoc, hvc, hoo, hvo, hvv };

// The three index spaces as pointers to their first orbital row and their row counts, indexed by
// the number space() gives for a letter. The pointers look into the caller's coefficient array,
// which must outlive this object.
struct Spaces {
  const double* C[3];
  int32_t n[3];
  int32_t N;
};

Spaces spaces_of(const double* C, int32_t N, int32_t Nc, int32_t No) {
  // The row offsets are formed in 64 bits. With N = 10, Nc = 2 and No = 3, the occupied rows start
  // at element 20, the virtual rows at element 50, and the counts are {2, 3, 5}.
  const int64_t n = N;
  return Spaces{{C, C + n * Nc, C + n * (Nc + No)}, {Nc, No, N - Nc - No}, N};
}

int64_t two_size(const Spaces& s, const char* name) { return int64_t{s.n[space(name[0])]} * s.n[space(name[1])]; }
// The product starts from a 64-bit one, so four 32-bit counts cannot overflow in an intermediate.
// An empty space gives size 0, and its block then shares its address with the block that follows.
int64_t four_size(const Spaces& s, const char* name) {
  int64_t count = 1;
  for (int q = 0; q < 4; ++q) count *= s.n[space(name[q])];
  return count;
}

// The listed one-electron and four-index blocks, one after another in one
// pool block (one-electron first), each in its table slot; the others null.
double* form_blocks(const Spaces& s, const double* H, const double* V, const int* two, int ntwo, const int* four,
                    int nfour, double** h, double** g) {
  // Both tables are cleared first because a caller may list only some of the blocks, as the
  // right-hand side does, and a slot left out must read as null rather than as stale stack
  // contents.
  for (int t = 0; t < 6; ++t) h[t] = nullptr;
  for (int t = 0; t < 20; ++t) g[t] = nullptr;
  int64_t total = 0;
  for (int q = 0; q < ntwo; ++q) total += two_size(s, kTwo[two[q]]);
  for (int q = 0; q < nfour; ++q) total += four_size(s, kFour[four[q]]);
  // One allocation covers the listed blocks, so the caller has a single pointer to release. That
  // pointer equals the slot of the first listed one-electron block, even when that block is empty.
  double* base = mem_take(total);
  double* at = base;
  for (int q = 0; q < ntwo; ++q) {
    const char* name = kTwo[two[q]];
    const int x = space(name[0]), y = space(name[1]);
    h[two[q]] = at;
    // The block letters choose the coefficient rows and the counts from the same Spaces tables, so
    // the layout written here matches what two_size reserved and what Block2 reads with its first
    // index fastest.
    oo_transform_two_index(at, H, s.C[x], s.C[y], s.N, s.n[x], s.n[y], 0);
    at += two_size(s, name);
  }
  for (int q = 0; q < nfour; ++q) {
    const char* name = kFour[four[q]];
    const int w = space(name[0]), x = space(name[1]), y = space(name[2]), z = space(name[3]);
    g[four[q]] = at;
    oo_transform_four_index(at, V, s.C[w], s.C[x], s.C[y], s.C[z], s.N, s.n[w], s.n[x], s.n[y], s.n[z], 1, 0);
    at += four_size(s, name);
  }
  return base;
}

// Element access of a block by its letters.
struct Block4 {
  const double* p;
  // Three extents are enough to address four indices, since the slowest index has no stride after
  // it. There is no bounds check. With n1 = 5, n2 = 3 and n3 = 3, element (1,2,0,1) lies at 1 + 5
  // * (2 + 3 * (0 + 3 * 1)) = 56.
  int64_t n1, n2, n3;
  double operator()(int64_t a, int64_t b, int64_t c, int64_t d) const { return p[a + n1 * (b + n2 * (c + n3 * d))]; }
};
struct Block2 {
  const double* p;
  int64_t n1;
  double operator()(int64_t a, int64_t b) const { return p[a + n1 * b]; }
};

// The space sizes of one calculation, from which element accessors are built by block name.
// Building an accessor for a null slot is harmless as long as no element is read through it.
struct Dims {
  int64_t n[3];
  Block4 four(const double* p, Four t) const {
    const char* name = kFour[t];
    return Block4{p, n[space(name[0])], n[space(name[1])], n[space(name[2])]};
  }
  int64_t c() const { return n[0]; }
  int64_t o() const { return n[1]; }
  int64_t v() const { return n[2]; }
};

// The Fock blocks of the reference, F(p,q) = h(p,q) + sum_K g(p,K,q,K) +
// sum_k g(p,k,q,k), with the exchange sums of the vc and vo blocks read as
// -g(a,k,k,I) and, unless `vo_direct`, -g(a,k,k,i).
struct Fock {
  // The members point to storage owned elsewhere, either one work block cut by carve_fock or a mix
  // of output arrays and scratch as in the residual kernel. Each block has the first index of its
  // name running fastest.
  double *cc, *oo, *vv, *oc, *vc, *vo;
};

// out(p,q) = h(p,q) + sum_K core(p,q,K) + sum_k occ(p,q,k) over an n1 x n2 block.
template <class Core, class Occ>
void fock_block(double* out, const double* h, int64_t n1, int64_t n2, const Dims& d, Core core, Occ occ) {
  // The core and occupied sums come in as callables because the stored block, index order and sign
  // differ from one Fock block to the next, while the loop stays the same. With no core orbitals
  // the core sum has no terms.
  for (int64_t q = 0; q < n2; ++q)
    for (int64_t p = 0; p < n1; ++p) {
      double f = h[p + n1 * q];
      for (int64_t K = 0; K < d.c(); ++K) f += core(p, q, K);
      for (int64_t k = 0; k < d.o(); ++k) f += occ(p, q, k);
      out[p + n1 * q] = f;
    }
}

// Four-index blocks are stored in one order of their letters, so an element that the Fock sum
// needs may have to be read through a permutation. Swapping both pairs at once keeps the sign, and
// swapping one pair changes it. Eleven of the twenty blocks are read here, and they must be
// non-null.
void fock_blocks(const Fock& F, const double* const* h, const double* const* g, const Dims& d, bool vo_direct) {
  const int64_t C = d.c(), O = d.o(), V = d.v();
  const Block4 gcccc = d.four(g[cccc], cccc), gococ = d.four(g[ococ], ococ), goooo = d.four(g[oooo], oooo),
               gvcvc = d.four(g[vcvc], vcvc), gvovo = d.four(g[vovo], vovo), goccc = d.four(g[occc], occc),
               goooc = d.four(g[oooc], oooc), gvccc = d.four(g[vccc], vccc), gvooc = d.four(g[vooc], vooc),
               gvcoc = d.four(g[vcoc], vcoc), gvooo = d.four(g[vooo], vooo);
  using I = int64_t;
  // The sum over occupied k needs g(p,k,q,k) with p and q in the core. The stored block is ococ,
  // so it is read as g(k,p,k,q), which has the same value because both index pairs were swapped.
  fock_block(F.cc, h[hcc], C, C, d, [&](I p, I q, I K) { return gcccc(p, K, q, K); },
             [&](I p, I q, I k) { return gococ(k, p, k, q); });
  fock_block(F.oo, h[hoo], O, O, d, [&](I p, I q, I K) { return gococ(p, K, q, K); },
             [&](I p, I q, I k) { return goooo(p, k, q, k); });
  fock_block(F.vv, h[hvv], V, V, d, [&](I p, I q, I K) { return gvcvc(p, K, q, K); },
             [&](I p, I q, I k) { return gvovo(p, k, q, k); });
  fock_block(F.oc, h[hoc], O, C, d, [&](I p, I q, I K) { return goccc(p, K, q, K); },
             [&](I p, I q, I k) { return goooc(k, p, k, q); });
  // The block vooc has its occupied index before the core index, so g(a,k,I,k) is taken as
  // -g(a,k,k,I). Dropping the minus sign here would turn the exchange sum into the wrong
  // contribution for the core-virtual gradient.
  fock_block(F.vc, h[hvc], V, C, d, [&](I p, I q, I K) { return gvccc(p, K, q, K); },
             [&](I p, I q, I k) { return -gvooc(p, k, k, q); });
  // Both readings of the occupied sum are equal for antisymmetric integrals, though they touch
  // different elements. The density kernel puts its D_vo contribution on g(a,k,i,k), the elements
  // read by the direct form, so the residual kernel passes true.
  fock_block(F.vo, h[hvo], V, O, d, [&](I p, I q, I K) { return gvcoc(p, K, q, K); },
             [&](I p, I q, I k) { return vo_direct ? gvooo(p, k, q, k) : -gvooo(p, k, k, q); });
}

// Pool doubles of the six Fock blocks, carved from `at`.
Fock carve_fock(double* at, const Dims& d) {
  // The six blocks follow one another without gaps, in an order that differs from the enum Two.
  // fock_size must count the same six products, because the products place their own intermediates
  // directly behind them.
  const int64_t C = d.c(), O = d.o(), V = d.v();
  Fock F{};
  F.cc = at;
  F.oo = F.cc + C * C;
  F.vv = F.oo + O * O;
  F.oc = F.vv + V * V;
  F.vc = F.oc + O * C;
  F.vo = F.vc + V * C;
  return F;
}
int64_t fock_size(const Dims& d) {
  const int64_t C = d.c(), O = d.o(), V = d.v();
  return C * C + O * O + V * V + O * C + V * C + V * O;
}

// Amplitude layout (ab,ij) at a + V (b + V (i + O j)).
struct Doubles {
  const double* p;
  int64_t v, o;
  double operator()(int64_t a, int64_t b, int64_t i, int64_t j) const { return p[a + v * (b + v * (i + o * j))]; }
};

// C = beta C + alpha op(A) op(B) in the layout codes of la_multiply_blocked
// (1 first index fastest, -1 row after row), skipping empty products.
void multiply(const double* A, int32_t code_a, const double* B, int32_t code_b, double* C, int64_t m, int64_t k,
              int64_t n, double alpha, double beta) {
  // An empty result needs no work, and an empty summation index still has to apply beta to C,
  // since the sum contributes nothing. Both cases occur for real inputs, for example n = 0 when
  // there are no core orbitals.
  if (m == 0 || n == 0) return;
  if (k == 0) {
    vec_scale(C, beta, m * n);
    return;
  }
  la_multiply_blocked(A, B, C, static_cast<int32_t>(m), static_cast<int32_t>(k), static_cast<int32_t>(n), code_a,
                      code_b, 1, alpha, beta);
}

// What both products read: the amplitudes, the vector, the Fock blocks
// and the integral blocks, each with its element access.
struct ProductTerms {
  // The object only refers to arrays of the caller and lives for a single product call. The Fock
  // blocks must be filled before a product runs, because the accessors copy pointers and not
  // values.
  int64_t C, O, V;
  const double *T2, *Z2;
  Doubles t, z2;
  Block2 zoc, zvc, zvo, Fcc, Foo, Fvv, Foc, Fvc, Fvo;
  Block4 gvocc, gvcoc, gvvcc, gvcvc, goooc, gvooc, goovc, gvovc, gvvoc, gvvvc, goooo, gvooo, gvovo, gvvoo, gvvvo,
      gvvvv;
  ProductTerms(const Fock& F, const double* T2_, const double* Z_oc, const double* Z_vc, const double* Z_vo,
               const double* Z2_, const double* const* g, const Dims& d)
      : C(d.c()), O(d.o()), V(d.v()), T2(T2_), Z2(Z2_), t{T2_, V, O}, z2{Z2_, V, O}, zoc{Z_oc, O}, zvc{Z_vc, V},
        zvo{Z_vo, V}, Fcc{F.cc, C}, Foo{F.oo, O}, Fvv{F.vv, V}, Foc{F.oc, O}, Fvc{F.vc, V}, Fvo{F.vo, V},
        gvocc(d.four(g[vocc], vocc)), gvcoc(d.four(g[vcoc], vcoc)), gvvcc(d.four(g[vvcc], vvcc)),
        gvcvc(d.four(g[vcvc], vcvc)), goooc(d.four(g[oooc], oooc)), gvooc(d.four(g[vooc], vooc)),
        goovc(d.four(g[oovc], oovc)), gvovc(d.four(g[vovc], vovc)), gvvoc(d.four(g[vvoc], vvoc)),
        gvvvc(d.four(g[vvvc], vvvc)), goooo(d.four(g[oooo], oooo)), gvooo(d.four(g[vooo], vooo)),
        gvovo(d.four(g[vovo], vovo)), gvvoo(d.four(g[vvoo], vvoo)), gvvvo(d.four(g[vvvo], vvvo)),
        gvvvv(d.four(g[vvvv], vvvv)) {}
  // J^T Z added to Y; `work` holds the intermediates D_oo .. W5.
  void transposed(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, double* work) const;
  // J Z added to Y; `work` holds dF_oo, dF_vv, dF_vo, dV, dU.
  void direct(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, double* work) const;
};

// Each term of the direct product is read backwards here. A quantity that depends on the rotation,
// such as a Fock element, is first given the weight with which it enters Z dotted into the
// residuals, and the weights are then contracted with the integrals the rotation mixes in. Results
// are added to Y, which must not overlap the inputs.
void ProductTerms::transposed(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, double* work) const {
  const int64_t vv = V * V;
  double* Doo = work;
  double* Dvv = Doo + O * O;
  double* Q = Dvv + V * V;
  double* Moc = Q + V * O;
  double* Moo = Moc + O * C;
  double* W1 = Moo + O * O;
  double* W2 = W1 + V * O * O * O;
  double* W3 = W2 + V * O * O * O;
  double* W4 = W3 + V * V * V * O;
  double* W5 = W4 + O * O * V * C;
  double* Tt = W5 + V * V * O * C;
  double* X = Tt + vv * O * O;  // V^2 O^2 doubles of scratch (at least V^2 O)
  // Intermediates.
  for (int64_t j = 0; j < O; ++j)
    for (int64_t i = 0; i < O; ++i) {
      // D_oo(i,j) sums T(ef,ik) Z2(ef,jk) and the same with T and Z2 exchanged, so it is
      // symmetric. It collects how the Z2 part weights the occupied Fock block. The arrays are
      // walked slice by slice, with e running over a whole virtual pair.
      double s = 0.0;
      for (int64_t k = 0; k < O; ++k) {
        const double* Tik = T2 + vv * (i + O * k);
        const double* Tjk = T2 + vv * (j + O * k);
        const double* Zik = Z2 + vv * (i + O * k);
        const double* Zjk = Z2 + vv * (j + O * k);
        for (int64_t e = 0; e < vv; ++e) s += Tik[e] * Zjk[e] + Zik[e] * Tjk[e];
      }
      Doo[i + O * j] = s;
    }
  // D_vv(a,b) = X(a,b) + X(b,a), X(a,b) = sum over e, k, l of T(ae,kl) Z2(be,kl).
  multiply(T2, 1, Z2, -1, Dvv, V, V * O * O, V, 1.0, 0.0);
  // X + X^T is formed in place. Both old values are read before either is overwritten, and taking
  // a <= b visits each pair once. On the diagonal this doubles the value, so X(a,a) = 0.3 becomes
  // 0.6.
  for (int64_t b = 0; b < V; ++b)
    for (int64_t a = 0; a <= b; ++a) Dvv[a + V * b] = Dvv[b + V * a] = Dvv[a + V * b] + Dvv[b + V * a];
  for (int64_t i = 0; i < O; ++i)
    for (int64_t a = 0; a < V; ++a) {
      // Q(a,i) = Z_vo(a,i) + sum T(ae,ik) Z_vo(e,k) is the weight with which F(a,i) enters the
      // singles part. It is the same combination that the density kernel stores as its vo
      // one-particle block.
      double s = zvo(a, i);
      for (int64_t k = 0; k < O; ++k)
        for (int64_t e = 0; e < V; ++e) s += zvo(e, k) * t(a, e, i, k);
      Q[a + V * i] = s;
    }
  // M_oc(k,I) = sum over l, a, b of T(ab,lk) g(a,b,l,I), and M_oo(i,k) =
  // sum over l, a, b of T(ab,kl) g(a,b,i,l), one l at a time.
  multiply(T2, -1, gvvoc.p, 1, Moc, O, V * V * O, C, 1.0, 0.0);
  // M_oo is cleared because the products for the separate l are summed into it with beta 1. M_oc
  // above is a single product with beta 0 and needs no clearing.
  vec_fill(Moo, 0.0, O * O);
  for (int64_t l = 0; l < O; ++l) multiply(gvvoo.p + vv * O * l, -1, T2 + vv * O * l, 1, Moo, O, V * V, O, 1.0, 1.0);
  // W1(a,k,j,i) = sum_e T(ae,ji) Z_vo(e,k), one (j,i) slice at a time.
  for (int64_t s = 0; s < O * O; ++s) multiply(T2 + vv * s, 1, zvo.p, 1, W1 + V * O * s, V, V, O, 1.0, 0.0);
  // W2(a,k,j,i) = sum_e g(a,k,e,i) Z_vo(e,j), one i at a time.
  for (int64_t i = 0; i < O; ++i) multiply(gvovo.p + V * O * V * i, 1, zvo.p, 1, W2 + V * O * O * i, V * O, V, O, 1.0, 0.0);
  // W3(a,b,f,i) = sum_e g(a,b,f,e) Z_vo(e,i), with g(a,b,f,e) read as
  // -g(e,f,a,b) (real orbitals), so that e is the contiguous index: W3 is
  // stored as W3'(f,a,b,i) = W3(a,b,f,i) at f + V (a + V (b + V i)). It is
  // antisymmetric in a, b: each b takes the pairs a < b in one product (into
  // the scratch X), and the pairs a > b by sign.
  const int64_t v3 = vv * V;
  for (int64_t b = 0; b < V; ++b) {
    // With the last index fixed at b, the rows of the product are the pairs (f,a) with a < b, so V
    // * b rows are computed instead of V * V. For b = 0 there is no row and the product is
    // skipped. The factor -1 comes from reading g(a,b,f,e) as -g(e,f,a,b).
    multiply(gvvvv.p + v3 * b, -1, zvo.p, 1, X, V * b, V, O, -1.0, 0.0);
    for (int64_t i = 0; i < O; ++i) {
      const double* x = X + V * b * i;
      double* w = W3 + v3 * i;
      for (int64_t a = 0; a < b; ++a)
        for (int64_t f = 0; f < V; ++f) {
          const double y = x[f + V * a];
          w[f + V * (a + V * b)] = y;
          w[f + V * (b + V * a)] = -y;
        }
      // The diagonal a = b vanishes by antisymmetry and is not produced by the products above. It
      // has to be written explicitly because the pool memory is not cleared and the later product
      // over W3 reads the full square.
      for (int64_t f = 0; f < V; ++f) w[f + V * (b + V * b)] = 0.0;
    }
  }
  // W4(l,k,b,I) = sum_e Z_vo(e,l) g(e,k,b,I).
  multiply(zvo.p, -1, gvovc.p, 1, W4, O, V, O * V * C, 1.0, 0.0);
  // W5(a,b,j,I) = sum_e g(a,b,e,I) Z_vo(e,j), one I at a time.
  for (int64_t I = 0; I < C; ++I) multiply(gvvvc.p + V * V * V * I, 1, zvo.p, 1, W5 + V * V * O * I, V * V, V, O, 1.0, 0.0);
  // W2 and W3 get no accessor here because they are used only in matrix products further down.
  // Reading W3 element by element would have to follow its permuted layout, with the third index
  // of W3 fastest.
  const Block4 w1{W1, V, O, O}, w4{W4, O, O, V}, w5{W5, V, V, O};
  const Block2 doo{Doo, O}, dvv{Dvv, V}, q{Q, V}, moc{Moc, O}, moo{Moo, O};
  // Y_oc(i,I).
  for (int64_t I = 0; I < C; ++I)
    for (int64_t i = 0; i < O; ++i) {
      // The sums collect in a local value and are added to Y once at the end. The terms with F_oc
      // and F_vc vanish when the orbital conditions are met, but they are kept so that the product
      // is also right for orbitals that do not meet them.
      double y = 0.0;
      for (int64_t K = 0; K < C; ++K) y -= zoc(i, K) * Fcc(I, K);
      for (int64_t k = 0; k < O; ++k) y += zoc(k, I) * Foo(k, i) + 2.0 * Foc(k, I) * doo(i, k);
      for (int64_t a = 0; a < V; ++a) y += zvc(a, I) * Fvo(a, i) - q(a, i) * Fvc(a, I);
      for (int64_t m = 0; m < O; ++m)
        for (int64_t l = 0; l < O; ++l)
          for (int64_t a = 0; a < V; ++a)
            y += 0.5 * goovc(l, m, a, I) * w1(a, i, l, m) + w1(a, l, m, i) * gvooc(a, l, m, I);
      for (int64_t m = 0; m < O; ++m)
        for (int64_t b = 0; b < V; ++b)
          for (int64_t a = 0; a < V; ++a)
            y += -0.5 * w5(a, b, m, I) * t(a, b, m, i) + 2.0 * gvvoc(a, b, m, I) * z2(a, b, i, m);
      Y_oc[i + O * I] += y;
    }
  // Y_vc(a,I).
  for (int64_t I = 0; I < C; ++I)
    for (int64_t a = 0; a < V; ++a) {
      // This block couples Z of all three rotation spaces with the amplitude weights. The blocks
      // with two core indices, vocc, vcoc, vvcc and vcvc, carry the dependence of the core Fock
      // sums on the rotated core orbitals.
      double y = 0.0;
      for (int64_t k = 0; k < O; ++k) y += zoc(k, I) * Fvo(a, k) - q(a, k) * Foc(k, I) - 0.5 * moc(k, I) * zvo(a, k);
      for (int64_t L = 0; L < C; ++L)
        for (int64_t k = 0; k < O; ++k) y -= zoc(k, L) * (gvocc(a, k, L, I) + gvcoc(a, L, k, I));
      for (int64_t K = 0; K < C; ++K) y -= zvc(a, K) * Fcc(I, K);
      for (int64_t e = 0; e < V; ++e) y += zvc(e, I) * Fvv(e, a) - 2.0 * Fvc(e, I) * dvv(a, e);
      for (int64_t L = 0; L < C; ++L)
        for (int64_t e = 0; e < V; ++e) y += zvc(e, L) * (gvvcc(e, a, L, I) - gvcvc(e, I, a, L));
      for (int64_t k = 0; k < O; ++k)
        for (int64_t e = 0; e < V; ++e) y += q(e, k) * (gvvoc(e, a, k, I) - gvovc(a, k, e, I));
      for (int64_t l = 0; l < O; ++l)
        for (int64_t k = 0; k < O; ++k) y += 2.0 * gvooc(a, k, l, I) * doo(k, l);
      for (int64_t f = 0; f < V; ++f)
        for (int64_t e = 0; e < V; ++e) y += 2.0 * gvvvc(e, a, f, I) * dvv(e, f);
      for (int64_t m = 0; m < O; ++m)
        for (int64_t l = 0; l < O; ++l)
          for (int64_t k = 0; k < O; ++k) y -= 0.5 * goooc(l, m, k, I) * w1(a, k, l, m);
      for (int64_t l = 0; l < O; ++l)
        for (int64_t k = 0; k < O; ++k)
          for (int64_t e = 0; e < V; ++e) y += t(a, e, k, l) * w4(k, l, e, I) + 2.0 * goovc(l, k, e, I) * z2(a, e, l, k);
      Y_vc[a + V * I] += y;
    }
  // Y_vo(a,i).
  for (int64_t i = 0; i < O; ++i)
    for (int64_t a = 0; a < V; ++a) {
      // These are the terms that are cheap enough for plain loops. The contributions that run over
      // three further virtual or occupied indices are added to the same Y_vo afterwards through
      // matrix products.
      double y = 0.0;
      for (int64_t K = 0; K < C; ++K) y += zoc(i, K) * Fvc(a, K) - zvc(a, K) * Foc(i, K);
      for (int64_t k = 0; k < O; ++k)
        y += -q(a, k) * Foo(i, k) - 0.5 * moo(i, k) * zvo(a, k) - 2.0 * Fvo(a, k) * doo(i, k);
      for (int64_t e = 0; e < V; ++e) y += q(e, i) * Fvv(e, a) - 2.0 * Fvo(e, i) * dvv(a, e);
      for (int64_t L = 0; L < C; ++L) {
        for (int64_t k = 0; k < O; ++k) y += zoc(k, L) * (gvooc(a, k, i, L) + goovc(i, k, a, L));
        for (int64_t e = 0; e < V; ++e) y -= zvc(e, L) * (gvvoc(e, a, i, L) + gvovc(e, i, a, L));
      }
      for (int64_t k = 0; k < O; ++k)
        for (int64_t e = 0; e < V; ++e) y += q(e, k) * (gvvoo(e, a, k, i) - gvovo(e, i, a, k));
      for (int64_t l = 0; l < O; ++l)
        for (int64_t k = 0; k < O; ++k) y += 2.0 * gvooo(a, k, l, i) * doo(k, l);
      for (int64_t f = 0; f < V; ++f)
        for (int64_t e = 0; e < V; ++e) y += 2.0 * gvvvo(e, a, f, i) * dvv(e, f);
      for (int64_t m = 0; m < O; ++m)
        for (int64_t l = 0; l < O; ++l)
          for (int64_t k = 0; k < O; ++k) y += 0.5 * goooo(i, k, l, m) * w1(a, k, l, m);
      Y_vo[a + V * i] += y;
    }
  // Terms over two virtual indices: 1/2 W3(e,f,a,k) T(fe,ki) with the copy
  // Tt(e,f,i,k) = T(fe,ki), and 2 g(f,e,a,k) Z2(fe,ik), one k at a time.
  for (int64_t k = 0; k < O; ++k)
    for (int64_t i = 0; i < O; ++i)
      for (int64_t f = 0; f < V; ++f)
        for (int64_t e = 0; e < V; ++e) Tt[e + V * (f + V * (i + O * k))] = t(f, e, k, i);
  // The copy in Tt swaps the two virtual and the two occupied indices of T, so that with k fixed
  // the pair (e,f) is contiguous and i numbers the columns. The two swaps leave the values
  // unchanged in sign, and the copy exists only for this memory order.
  for (int64_t k = 0; k < O; ++k) {
    // W3(e,f,a,k) = W3'(a,e,f,k): a fastest, then the pair (e,f).
    multiply(W3 + V * V * V * k, 1, Tt + vv * O * k, 1, Y_vo, V, V * V, O, 0.5, 1.0);
    multiply(gvvvo.p + V * V * V * k, -1, Z2 + vv * O * k, 1, Y_vo, V, V * V, O, 2.0, 1.0);
  }
  // Terms over one virtual and two occupied indices, one occupied pair (or
  // one occupied index) at a time:
  // -1/2 g(e,a,k,l) W1(e,i,k,l) - W1(e,k,i,l) g(e,k,a,l) + T(ae,kl) W2(e,i,k,l)
  // + 2 g(e,i,l,k) Z2(ae,lk).
  for (int64_t s = 0; s < O * O; ++s) {
    multiply(gvvoo.p + vv * s, -1, W1 + V * O * s, 1, Y_vo, V, V, O, -0.5, 1.0);
    multiply(T2 + vv * s, 1, W2 + V * O * s, 1, Y_vo, V, V, O, 1.0, 1.0);
    multiply(Z2 + vv * s, 1, gvooo.p + V * O * s, 1, Y_vo, V, V, O, 2.0, 1.0);
  }
  // Here l is held fixed and the pair (e,k) is the summation index of length V * O. It matches the
  // leading two indices of both g(e,k,a,l) and W1(e,k,i,l), so neither array has to be reordered.
  for (int64_t l = 0; l < O; ++l)
    multiply(gvovo.p + V * O * V * l, -1, W1 + V * O * O * l, 1, Y_vo, V, V * O, O, -1.0, 1.0);
  // Y2(ab,ij): the Fock terms of Z2 as products over whole slices, then the
  // singles terms through X.
  multiply(Fvv.p, -1, Z2, 1, Y2, V, V, V * O * O, 1.0, 1.0);
  // Z2 is antisymmetric in both pairs, so the four Fock products put the transformation on each of
  // the four indices in turn. Their sum stays antisymmetric only when all four are present.
  for (int64_t s = 0; s < O * O; ++s) multiply(Z2 + vv * s, 1, Fvv.p, 1, Y2 + vv * s, V, V, V, 1.0, 1.0);
  for (int64_t j = 0; j < O; ++j) multiply(Z2 + vv * O * j, 1, Foo.p, 1, Y2 + vv * O * j, V * V, O, O, -1.0, 1.0);
  multiply(Z2, 1, Foo.p, 1, Y2, V * V * O, O, O, -1.0, 1.0);
  // X(ab,i,j) = sum_e g(a,b,e,j) Z_vo(e,i).
  for (int64_t j = 0; j < O; ++j) multiply(gvvvo.p + vv * V * j, 1, zvo.p, 1, X + vv * O * j, V * V, V, O, 1.0, 0.0);
  for (int64_t j = 0; j < O; ++j)
    for (int64_t i = 0; i < O; ++i)
      for (int64_t e = 0; e < vv; ++e) Y2[e + vv * (i + O * j)] += 0.25 * (X[e + vv * (i + O * j)] - X[e + vv * (j + O * i)]);
  // X(a,b,(j,i)) = sum_m g(a,m,j,i) Z_vo(b,m), slice j + O i.
  for (int64_t s = 0; s < O * O; ++s) multiply(gvooo.p + V * O * s, 1, zvo.p, -1, X + vv * s, V, O, V, 1.0, 0.0);
  for (int64_t j = 0; j < O; ++j)
    for (int64_t i = 0; i < O; ++i) {
      const double* Xs = X + vv * (j + O * i);
      double* Ys = Y2 + vv * (i + O * j);
      for (int64_t b = 0; b < V; ++b)
        for (int64_t a = 0; a < V; ++a)
          Ys[a + V * b] += 0.25 * (Xs[a + V * b] - Xs[b + V * a]) +
                           0.25 * (Fvo(b, j) * zvo(a, i) - Fvo(a, j) * zvo(b, i) - Fvo(b, i) * zvo(a, j) +
                                   Fvo(a, i) * zvo(b, j));
    }
}

// First the changes of the Fock blocks and of the two integral blocks under the rotation are
// formed, then the product rule is applied to each residual. To first order, an orbital of the
// lower space gains +Z times the orbitals of the higher space, and one of the higher space gains
// -Z times those of the lower; the signs below follow from this.
void ProductTerms::direct(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, double* work) const {
  double* dFoo = work;
  double* dFvv = dFoo + O * O;
  double* dFvo = dFvv + V * V;
  double* dV = dFvo + V * O;
  double* dU = dV + V * O * O * O;
  for (int64_t j = 0; j < O; ++j)
    for (int64_t i = 0; i < O; ++i) {
      // Two kinds of change meet in a Fock element. Its own two indices rotate, which brings in
      // neighbouring Fock blocks, and the orbitals inside the core and occupied sums rotate, which
      // brings in integrals. Rotations between core and occupied do not change the summed density,
      // so Z_oc appears only in the first kind.
      double x = 0.0;
      for (int64_t K = 0; K < C; ++K) x -= zoc(i, K) * Foc(j, K) + zoc(j, K) * Foc(i, K);
      for (int64_t e = 0; e < V; ++e) x += zvo(e, i) * Fvo(e, j) + zvo(e, j) * Fvo(e, i);
      for (int64_t K = 0; K < C; ++K)
        for (int64_t e = 0; e < V; ++e) x -= zvc(e, K) * (gvooc(e, i, j, K) + gvooc(e, j, i, K));
      for (int64_t k = 0; k < O; ++k)
        for (int64_t e = 0; e < V; ++e) x -= zvo(e, k) * (gvooo(e, i, j, k) + gvooo(e, j, i, k));
      dFoo[i + O * j] = x;
    }
  for (int64_t b = 0; b < V; ++b)
    for (int64_t a = 0; a < V; ++a) {
      double x = 0.0;
      for (int64_t K = 0; K < C; ++K) x -= zvc(a, K) * Fvc(b, K) + zvc(b, K) * Fvc(a, K);
      for (int64_t k = 0; k < O; ++k) x -= zvo(a, k) * Fvo(b, k) + zvo(b, k) * Fvo(a, k);
      for (int64_t K = 0; K < C; ++K)
        for (int64_t e = 0; e < V; ++e) x += zvc(e, K) * (gvvvc(a, e, b, K) + gvvvc(b, e, a, K));
      for (int64_t k = 0; k < O; ++k)
        for (int64_t e = 0; e < V; ++e) x += zvo(e, k) * (gvvvo(a, e, b, k) + gvvvo(b, e, a, k));
      dFvv[a + V * b] = x;
    }
  for (int64_t i = 0; i < O; ++i)
    for (int64_t a = 0; a < V; ++a) {
      // Unlike dF_oo and dF_vv, this block is not symmetric: the virtual index receives -Z and the
      // occupied index +Z. Hence F_oo enters with a minus sign and F_vv with a plus sign.
      double x = 0.0;
      for (int64_t K = 0; K < C; ++K) x -= zvc(a, K) * Foc(i, K) + zoc(i, K) * Fvc(a, K);
      for (int64_t k = 0; k < O; ++k) x -= zvo(a, k) * Foo(k, i);
      for (int64_t e = 0; e < V; ++e) x += zvo(e, i) * Fvv(a, e);
      for (int64_t K = 0; K < C; ++K)
        for (int64_t e = 0; e < V; ++e) x += zvc(e, K) * (gvvoc(a, e, i, K) - gvovc(e, i, a, K));
      for (int64_t k = 0; k < O; ++k)
        for (int64_t e = 0; e < V; ++e) x += zvo(e, k) * (gvvoo(a, e, i, k) - gvovo(a, k, e, i));
      dFvo[a + V * i] = x;
    }
  for (int64_t i = 0; i < O; ++i)
    for (int64_t j = 0; j < O; ++j)
      for (int64_t k = 0; k < O; ++k)
        for (int64_t a = 0; a < V; ++a) {
          // dV(a,k,j,i) is the change of g(a,k,i,j), that is, minus the change of the element in
          // its own index order. This is why it enters the singles row below with +1/2 while the
          // integral itself enters with -1/2.
          double x = 0.0;
          for (int64_t K = 0; K < C; ++K)
            x += -zvc(a, K) * goooc(j, i, k, K) + zoc(k, K) * goovc(j, i, a, K) - zoc(j, K) * gvooc(a, k, i, K) +
                 zoc(i, K) * gvooc(a, k, j, K);
          for (int64_t m = 0; m < O; ++m) x += zvo(a, m) * goooo(m, k, j, i);
          for (int64_t e = 0; e < V; ++e)
            x -= zvo(e, k) * gvvoo(a, e, j, i) + zvo(e, j) * gvovo(a, k, e, i) - zvo(e, i) * gvovo(a, k, e, j);
          dV[a + V * (k + O * (j + O * i))] = x;
        }
  for (int64_t i = 0; i < O; ++i)
    for (int64_t f = 0; f < V; ++f)
      for (int64_t b = 0; b < V; ++b)
        for (int64_t a = 0; a < V; ++a) {
          // dU(a,b,f,i) is the change of g(a,b,f,i) in its own order and sign. The rotation of
          // index i towards the virtual space needs the block vvvv, which is why both products
          // need an integral block that the residual itself does not use.
          double x = 0.0;
          for (int64_t K = 0; K < C; ++K)
            x += zvc(a, K) * gvovc(f, i, b, K) - zvc(b, K) * gvovc(f, i, a, K) + zvc(f, K) * gvvoc(a, b, i, K) -
                 zoc(i, K) * gvvvc(a, b, f, K);
          for (int64_t m = 0; m < O; ++m)
            x += zvo(a, m) * gvovo(b, m, f, i) - zvo(b, m) * gvovo(a, m, f, i) - zvo(f, m) * gvvoo(a, b, m, i);
          for (int64_t e = 0; e < V; ++e) x += zvo(e, i) * gvvvv(a, b, f, e);
          dU[a + V * (b + V * (f + V * i))] = x;
        }
  const Block2 dfoo{dFoo, O}, dfvv{dFvv, V}, dfvo{dFvo, V};
  const Block4 dv{dV, V, O, O}, du{dU, V, V, V};
  for (int64_t I = 0; I < C; ++I)
    for (int64_t i = 0; i < O; ++i) {
      // The core-occupied condition is F(i,I) itself, so this row is just the change of that Fock
      // element. Neither T nor Z2 appears in it.
      double y = 0.0;
      for (int64_t K = 0; K < C; ++K) y -= zoc(i, K) * Fcc(K, I);
      for (int64_t k = 0; k < O; ++k) y += zoc(k, I) * Foo(i, k);
      for (int64_t e = 0; e < V; ++e) y += zvo(e, i) * Fvc(e, I) + zvc(e, I) * Fvo(e, i);
      for (int64_t K = 0; K < C; ++K)
        for (int64_t e = 0; e < V; ++e) y -= zvc(e, K) * (gvocc(e, i, I, K) + gvcoc(e, I, i, K));
      for (int64_t k = 0; k < O; ++k)
        for (int64_t e = 0; e < V; ++e) y += zvo(e, k) * (gvooc(e, i, k, I) + goovc(k, i, e, I));
      Y_oc[i + O * I] += y;
    }
  for (int64_t I = 0; I < C; ++I)
    for (int64_t a = 0; a < V; ++a) {
      double y = 0.0;
      for (int64_t K = 0; K < C; ++K) y -= zvc(a, K) * Fcc(K, I);
      for (int64_t e = 0; e < V; ++e) y += zvc(e, I) * Fvv(a, e);
      for (int64_t k = 0; k < O; ++k) y += -zvo(a, k) * Foc(k, I) + zoc(k, I) * Fvo(a, k);
      for (int64_t K = 0; K < C; ++K)
        for (int64_t e = 0; e < V; ++e) y += zvc(e, K) * (gvvcc(a, e, I, K) - gvcvc(a, K, e, I));
      for (int64_t k = 0; k < O; ++k)
        for (int64_t e = 0; e < V; ++e) y -= zvo(e, k) * (gvvoc(a, e, k, I) + gvovc(a, k, e, I));
      Y_vc[a + V * I] += y;
    }
  for (int64_t i = 0; i < O; ++i)
    for (int64_t a = 0; a < V; ++a) {
      // Product rule for the singles residual: each term with an amplitude appears twice, once
      // with the changed Fock element or integral and the old T, and once with Z2 in the place of
      // T.
      double y = dfvo(a, i);
      for (int64_t k = 0; k < O; ++k)
        for (int64_t e = 0; e < V; ++e) {
          y += t(a, e, i, k) * dfvo(e, k) + z2(a, e, i, k) * Fvo(e, k);
          for (int64_t m = 0; m < O; ++m)
            y += 0.5 * dv(e, i, k, m) * t(e, a, k, m) - 0.5 * gvooo(e, i, k, m) * z2(e, a, k, m);
          for (int64_t f = 0; f < V; ++f)
            y += 0.5 * du(f, e, a, k) * t(f, e, i, k) + 0.5 * gvvvo(f, e, a, k) * z2(f, e, i, k);
        }
      Y_vo[a + V * i] += y;
    }
  for (int64_t j = 0; j < O; ++j)
    for (int64_t i = 0; i < O; ++i)
      for (int64_t b = 0; b < V; ++b)
        for (int64_t a = 0; a < V; ++a) {
          // The first four terms rotate the indices of g(a,b,i,j), and the rest are the Fock terms
          // with either the Fock block or the amplitudes changed. Both index pairs are looped in
          // full, so Y2 is filled for every order of the indices.
          double y = 0.0;
          for (int64_t K = 0; K < C; ++K)
            y += zvc(a, K) * goovc(i, j, b, K) - zvc(b, K) * goovc(i, j, a, K) + zoc(i, K) * gvvoc(a, b, j, K) -
                 zoc(j, K) * gvvoc(a, b, i, K);
          for (int64_t m = 0; m < O; ++m)
            y += zvo(a, m) * gvooo(b, m, i, j) - zvo(b, m) * gvooo(a, m, i, j) -
                 (t(a, b, m, j) * dfoo(i, m) + t(a, b, i, m) * dfoo(j, m)) -
                 (z2(a, b, m, j) * Foo(i, m) + z2(a, b, i, m) * Foo(j, m));
          for (int64_t e = 0; e < V; ++e)
            y += zvo(e, i) * gvvvo(a, b, e, j) - zvo(e, j) * gvvvo(a, b, e, i) +
                 (t(e, b, i, j) * dfvv(a, e) + t(a, e, i, j) * dfvv(b, e)) +
                 (z2(e, b, i, j) * Fvv(a, e) + z2(a, e, i, j) * Fvv(b, e));
          Y2[a + V * (b + V * (i + O * j))] += y;
        }
}

// Adds J^T Z; g holds the twenty blocks in table order.
void transposed_product(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, const double* T2, const double* Z_oc,
                        const double* Z_vc, const double* Z_vo, const double* Z2, const double* const* h,
                        const double* const* g, const Dims& d) {
  const int64_t C = d.c(), O = d.o(), V = d.v();
  // The size repeats the carving at the top of transposed() term by term, with 2 V^2 O^2 for Tt
  // and X. An intermediate added there must be added here as well, or the last arrays run past the
  // block.
  double* work = mem_take(fock_size(d) + 2 * O * O + V * V + V * O + O * C + 2 * V * O * O * O + V * V * V * O +
                          O * O * V * C + V * V * O * C + 2 * V * V * O * O);
  const Fock F = carve_fock(work, d);
  // The Fock blocks are formed anew for each call from the h and g blocks, so a product depends on
  // the orbitals only through those blocks and cannot use Fock elements of another pass.
  fock_blocks(F, h, g, d, false);
  ProductTerms(F, T2, Z_oc, Z_vc, Z_vo, Z2, g, d).transposed(Y_oc, Y_vc, Y_vo, Y2, work + fock_size(d));
  mem_release(work);
}

// Adds J Z: the first-order changes of the Fock blocks and of the vooo and
// vvvo blocks under the rotation Z, then the terms of each condition.
void direct_product(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, const double* T2, const double* Z_oc,
                    const double* Z_vc, const double* Z_vo, const double* Z2, const double* const* h,
                    const double* const* g, const Dims& d) {
  const int64_t O = d.o(), V = d.v();
  // The five terms after fock_size match dFoo, dFvv, dFvo, dV and dU in direct(). The largest is
  // V^3 O for dU.
  double* work = mem_take(fock_size(d) + O * O + V * V + V * O + V * O * O * O + V * V * V * O);
  const Fock F = carve_fock(work, d);
  fock_blocks(F, h, g, d, false);
  ProductTerms(F, T2, Z_oc, Z_vc, Z_vo, Z2, g, d).direct(Y_oc, Y_vc, Y_vo, Y2, work + fock_size(d));
  mem_release(work);
}

}  // namespace

// ================================================================ residual step

void gk_s_oo_cc02c_residuals(double* E0, double* E2, double* G_oc, double* G_vc, double* G_vo, double* R2,
                             double* F_cc, double* F_oo, double* F_vv, const double* T2, const double* h_cc,
                             const double* h_oc, const double* h_vc, const double* h_oo, const double* h_vo,
                             const double* h_vv, const double* cccc_, const double* occc_, const double* vccc_,
                             const double* ococ_, const double* vcoc_, const double* vcvc_, const double* oooc_,
                             const double* vooc_, const double* oooo_, const double* vooo_, const double* vovo_,
                             const double* vvoo_, const double* vvvo_, int32_t Nc, int32_t No, int32_t Nv) {
  const Dims d{{Nc, No, Nv}};
  const int64_t C = Nc, O = No, V = Nv;
  const double* h[6] = {h_cc, h_oc, h_vc, h_oo, h_vo, h_vv};
  // The table is zero-initialised and thirteen slots are filled. The remaining seven, among them
  // vvvv, stay null and must not be read by anything called from this kernel.
  const double* g[20] = {};
  g[cccc] = cccc_, g[occc] = occc_, g[vccc] = vccc_, g[ococ] = ococ_, g[vcoc] = vcoc_, g[vcvc] = vcvc_;
  g[oooc] = oooc_, g[vooc] = vooc_, g[oooo] = oooo_, g[vooo] = vooo_, g[vovo] = vovo_, g[vvoo] = vvoo_;
  g[vvvo] = vvvo_;
  // F(a,i) needs scratch of its own. The loop writing G_vo reads F(b,k) for all b and k in each
  // element, so building it inside G_vo would mix finished residuals into later sums.
  double* Fvo = mem_take(V * O);
  // G_oc and G_vc are handed over as the Fock storage itself, because the conditions for the core
  // rotations are simply F(i,I) = 0 and F(a,I) = 0. They are complete once fock_blocks returns.
  const Fock F{F_cc, F_oo, F_vv, G_oc, G_vc, Fvo};
  fock_blocks(F, h, g, d, true);
  const Block4 gcccc = d.four(cccc_, cccc), gococ = d.four(ococ_, ococ), goooo = d.four(oooo_, oooo),
               gvooo = d.four(vooo_, vooo), gvvvo = d.four(vvvo_, vvvo), gvvoo = d.four(vvoo_, vvoo);
  // The reference energy uses h and half of the pair integrals within the core and within the
  // occupied space. The core-occupied pairs enter with weight one, since the half is cancelled by
  // the two orders of the pair. The formula presumes orthonormal orbitals.
  double e0 = 0.0;
  for (int64_t I = 0; I < C; ++I) e0 += h_cc[I + C * I];
  for (int64_t i = 0; i < O; ++i) e0 += h_oo[i + O * i];
  for (int64_t J = 0; J < C; ++J)
    for (int64_t I = 0; I < C; ++I) e0 += 0.5 * gcccc(I, J, I, J);
  for (int64_t I = 0; I < C; ++I)
    for (int64_t i = 0; i < O; ++i) e0 += gococ(i, I, i, I);
  for (int64_t j = 0; j < O; ++j)
    for (int64_t i = 0; i < O; ++i) e0 += 0.5 * goooo(i, j, i, j);
  *E0 = e0;
  const int64_t count = V * V * O * O;
  *E2 = 0.25 * vec_dot(T2, vvoo_, count);
  const Doubles t{T2, V, O};
  const Block2 fvo{Fvo, V}, foo{F_oo, O}, fvv{F_vv, V};
  for (int64_t i = 0; i < O; ++i)
    for (int64_t a = 0; a < V; ++a) {
      // With T = 0 the singles residual reduces to F(a,i), and the doubles residual below to the
      // bare integral <ab||ij>. This is the situation in the first pass of the method.
      double r = fvo(a, i);
      for (int64_t k = 0; k < O; ++k)
        for (int64_t b = 0; b < V; ++b) {
          r += t(a, b, i, k) * fvo(b, k);
          for (int64_t m = 0; m < O; ++m) r -= 0.5 * gvooo(b, i, k, m) * t(a, b, m, k);
          for (int64_t e = 0; e < V; ++e) r += 0.5 * gvvvo(e, b, a, k) * t(e, b, i, k);
        }
      G_vo[a + V * i] = r;
    }
  for (int64_t j = 0; j < O; ++j)
    for (int64_t i = 0; i < O; ++i)
      for (int64_t b = 0; b < V; ++b)
        for (int64_t a = 0; a < V; ++a) {
          // Only the off-diagonal and diagonal Fock elements multiply T here, with no
          // integral-amplitude ladder, so no vvvv block is needed. R2 is written for every index
          // order and not symmetrised afterwards.
          double r = gvvoo(a, b, i, j);
          for (int64_t m = 0; m < O; ++m) r -= foo(i, m) * t(a, b, m, j) + foo(j, m) * t(a, b, i, m);
          for (int64_t e = 0; e < V; ++e) r += fvv(a, e) * t(e, b, i, j) + fvv(b, e) * t(a, e, i, j);
          R2[a + V * (b + V * (i + O * j))] = r;
        }
  mem_release(Fvo);
}

void oo_build_cc02c_residuals(const double* H, const double* V, const double* C, const double* T2, double* E0,
                              double* E2, double* G_oc, double* G_vc, double* G_vo, double* R2, double* F_cc,
                              double* F_oo, double* F_vv, int32_t N, int32_t Nc, int32_t No) {
  const Spaces s = spaces_of(C, N, Nc, No);
  static constexpr int two[6] = {hcc, hoc, hvc, hoo, hvo, hvv};
  // Thirteen blocks suffice for the residuals. The density builder uses the same list because the
  // densities are the derivatives with respect to just these blocks, so a term reading a new block
  // has to extend both lists.
  static constexpr int four[13] = {cccc, occc, vccc, ococ, vcoc, vcvc, oooc, vooc, oooo, vooo, vovo, vvoo, vvvo};
  double *h[6], *g[20];
  double* base = form_blocks(s, H, V, two, 6, four, 13, h, g);
  gk_s_oo_cc02c_residuals(E0, E2, G_oc, G_vc, G_vo, R2, F_cc, F_oo, F_vv, T2, h[0], h[1], h[2], h[3], h[4], h[5],
                          g[cccc], g[occc], g[vccc], g[ococ], g[vcoc], g[vcvc], g[oooc], g[vooc], g[oooo], g[vooo],
                          g[vovo], g[vvoo], g[vvvo], Nc, No, N - Nc - No);
  mem_release(base);
}

// ================================================================ Jacobian products

void gk_s_oo_cc02c_jacobian_transposed(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, const double* T2,
                                       const double* Z_oc, const double* Z_vc, const double* Z_vo, const double* Z2,
                                       const double* h_cc, const double* h_oc, const double* h_vc,
                                       const double* h_oo, const double* h_vo, const double* h_vv,
                                       const double* cccc_, const double* occc_, const double* vccc_,
                                       const double* ococ_, const double* vcoc_, const double* vocc_,
                                       const double* vcvc_, const double* vvcc_, const double* oooc_,
                                       const double* vooc_, const double* oovc_, const double* vovc_,
                                       const double* vvoc_, const double* vvvc_, const double* oooo_,
                                       const double* vooo_, const double* vovo_, const double* vvoo_,
                                       const double* vvvo_, const double* vvvv_, int32_t Nc, int32_t No, int32_t Nv) {
  // The positions in these two arrays must follow the enums Two and Four, as the products pick a
  // block by its enum value. Many parameters have the same type, so the compiler cannot notice two
  // exchanged arguments.
  const double* h[6] = {h_cc, h_oc, h_vc, h_oo, h_vo, h_vv};
  const double* g[20] = {cccc_, occc_, vccc_, ococ_, vcoc_, vocc_, vcvc_, vvcc_, oooc_, vooc_,
                         oovc_, vovc_, vvoc_, vvvc_, oooo_, vooo_, vovo_, vvoo_, vvvo_, vvvv_};
  transposed_product(Y_oc, Y_vc, Y_vo, Y2, T2, Z_oc, Z_vc, Z_vo, Z2, h, g, Dims{{Nc, No, Nv}});
}

void gk_s_oo_cc02c_jacobian(double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, const double* T2,
                            const double* Z_oc, const double* Z_vc, const double* Z_vo, const double* Z2,
                            const double* h_cc, const double* h_oc, const double* h_vc, const double* h_oo,
                            const double* h_vo, const double* h_vv, const double* cccc_, const double* occc_,
                            const double* vccc_, const double* ococ_, const double* vcoc_, const double* vocc_,
                            const double* vcvc_, const double* vvcc_, const double* oooc_, const double* vooc_,
                            const double* oovc_, const double* vovc_, const double* vvoc_, const double* vvvc_,
                            const double* oooo_, const double* vooo_, const double* vovo_, const double* vvoo_,
                            const double* vvvo_, const double* vvvv_, int32_t Nc, int32_t No, int32_t Nv) {
  const double* h[6] = {h_cc, h_oc, h_vc, h_oo, h_vo, h_vv};
  const double* g[20] = {cccc_, occc_, vccc_, ococ_, vcoc_, vocc_, vcvc_, vvcc_, oooc_, vooc_,
                         oovc_, vovc_, vvoc_, vvvc_, oooo_, vooo_, vovo_, vvoo_, vvvo_, vvvv_};
  direct_product(Y_oc, Y_vc, Y_vo, Y2, T2, Z_oc, Z_vc, Z_vo, Z2, h, g, Dims{{Nc, No, Nv}});
}

// Serves loops in which the orbitals stay fixed: the integral transformation is done once and any
// number of products can follow. It must be called again after C changes, and the returned memory
// belongs to the caller.
Cc02cBlocks oo_cc02c_jacobian_blocks(const double* H, const double* V, const double* C, int32_t N, int32_t Nc,
                                     int32_t No) {
  const Spaces s = spaces_of(C, N, Nc, No);
  static constexpr int two[6] = {hcc, hoc, hvc, hoo, hvo, hvv};
  static constexpr int four[20] = {cccc, occc, vccc, ococ, vcoc, vocc, vcvc, vvcc, oooc, vooc,
                                   oovc, vovc, vvoc, vvvc, oooo, vooo, vovo, vvoo, vvvo, vvvv};
  Cc02cBlocks b{};
  // The base pointer returned here is not kept separately. It equals b.h[0], because hcc is the
  // first entry of the list, so releasing b.h[0] frees every block. Reordering the list would
  // break that.
  form_blocks(s, H, V, two, 6, four, 20, b.h, b.g);
  return b;
}

void oo_cc02c_jacobian_on_blocks(const Cc02cBlocks& b, const double* T2, double* Y_oc, double* Y_vc, double* Y_vo,
                                 double* Y2, const double* Z_oc, const double* Z_vc, const double* Z_vo,
                                 const double* Z2, int32_t Nc, int32_t No, int32_t Nv, int32_t flag) {
  const double* const* g = b.g;
  const double* const* h = b.h;
  // Flag 0 gives J Z and any other value gives J^T Z. Both kernels add to Y, so a caller wanting
  // the bare product has to clear the four output arrays before the call.
  if (flag != 0)
    gk_s_oo_cc02c_jacobian_transposed(Y_oc, Y_vc, Y_vo, Y2, T2, Z_oc, Z_vc, Z_vo, Z2, h[0], h[1], h[2], h[3], h[4],
                                      h[5], g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], g[10], g[11],
                                      g[12], g[13], g[14], g[15], g[16], g[17], g[18], g[19], Nc, No, Nv);
  else
    gk_s_oo_cc02c_jacobian(Y_oc, Y_vc, Y_vo, Y2, T2, Z_oc, Z_vc, Z_vo, Z2, h[0], h[1], h[2], h[3], h[4], h[5], g[0],
                           g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], g[10], g[11], g[12], g[13], g[14],
                           g[15], g[16], g[17], g[18], g[19], Nc, No, Nv);
}

void oo_build_cc02c_jacobian_product(const double* H, const double* V, const double* C, const double* T2,
                                     double* Y_oc, double* Y_vc, double* Y_vo, double* Y2, const double* Z_oc,
                                     const double* Z_vc, const double* Z_vo, const double* Z2, int32_t N, int32_t Nc,
                                     int32_t No, int32_t flag) {
  // Convenient for a single product, but it repeats the full transformation of twenty blocks on
  // each call. The multiplier loop therefore uses the two halves separately.
  const Cc02cBlocks b = oo_cc02c_jacobian_blocks(H, V, C, N, Nc, No);
  oo_cc02c_jacobian_on_blocks(b, T2, Y_oc, Y_vc, Y_vo, Y2, Z_oc, Z_vc, Z_vo, Z2, Nc, No, N - Nc - No, flag);
  mem_release(b.h[0]);
}

// ================================================================ right-hand side

void gk_s_oo_cc02c_response_rhs(double* X_oc, double* X_vc, double* X_vo, double* X2, const double* T2,
                                const double* h_vc, const double* h_vo, const double* vccc_, const double* vcoc_,
                                const double* vooc_, const double* oovc_, const double* vvoc_, const double* vooo_,
                                const double* vvoo_, const double* vvvo_, int32_t Nc, int32_t No, int32_t Nv) {
  const Dims d{{Nc, No, Nv}};
  const int64_t C = Nc, O = No, V = Nv;
  const Doubles t{T2, V, O};
  const Block4 gvccc = d.four(vccc_, vccc), gvcoc = d.four(vcoc_, vcoc), gvooc = d.four(vooc_, vooc),
               goovc = d.four(oovc_, oovc), gvvoc = d.four(vvoc_, vvoc), gvooo = d.four(vooo_, vooo),
               gvvvo = d.four(vvvo_, vvvo);
  for (int64_t I = 0; I < C; ++I)
    for (int64_t i = 0; i < O; ++i) {
      // Mixing core and occupied orbitals leaves E0 unchanged, since both are filled, so only E2
      // contributes. E2 changes because the amplitudes involve the occupied orbitals and not the
      // core.
      double x = 0.0;
      for (int64_t k = 0; k < O; ++k)
        for (int64_t b = 0; b < V; ++b)
          for (int64_t a = 0; a < V; ++a) x -= 0.5 * gvvoc(a, b, k, I) * t(a, b, k, i);
      X_oc[i + O * I] = x;
    }
  for (int64_t I = 0; I < C; ++I)
    for (int64_t a = 0; a < V; ++a) {
      // The terms before the amplitude sum add up to 2 F(a,I), the derivative of E0. The core sum
      // takes g(a,J,I,J) and -g(a,J,J,I), which are equal by antisymmetry, and so supplies the
      // factor 2 without writing it.
      double x = 2.0 * h_vc[a + V * I];
      for (int64_t J = 0; J < C; ++J) x += gvccc(a, J, I, J) - gvccc(a, J, J, I);
      for (int64_t k = 0; k < O; ++k) x -= 2.0 * gvooc(a, k, k, I);
      for (int64_t k = 0; k < O; ++k)
        for (int64_t l = 0; l < O; ++l)
          for (int64_t e = 0; e < V; ++e) x -= 0.5 * goovc(l, k, e, I) * t(e, a, l, k);
      X_vc[a + V * I] = x;
    }
  for (int64_t i = 0; i < O; ++i)
    for (int64_t a = 0; a < V; ++a) {
      // The same structure gives 2 F(a,i) for the occupied-virtual rotation. The two amplitude
      // sums that follow come from the two ways it changes <ab||ij>: the virtual index turning
      // occupied and the occupied index turning virtual.
      double x = 2.0 * h_vo[a + V * i];
      for (int64_t J = 0; J < C; ++J) x += 2.0 * gvcoc(a, J, i, J);
      for (int64_t k = 0; k < O; ++k) x += gvooo(a, k, i, k) - gvooo(a, k, k, i);
      for (int64_t k = 0; k < O; ++k)
        for (int64_t l = 0; l < O; ++l)
          for (int64_t e = 0; e < V; ++e) x -= 0.5 * gvooo(e, i, l, k) * t(e, a, l, k);
      for (int64_t k = 0; k < O; ++k)
        for (int64_t b = 0; b < V; ++b)
          for (int64_t e = 0; e < V; ++e) x += 0.5 * gvvvo(e, b, a, k) * t(e, b, i, k);
      X_vo[a + V * i] = x;
    }
  const int64_t count = V * V * O * O;
  // E2 = 1/4 sum <ab||ij> T is linear in T, so its derivative holds no amplitudes. The full index
  // range is treated as independent here, which matches the 0.25 factors in the transposed
  // product.
  for (int64_t e = 0; e < count; ++e) X2[e] = 0.25 * vvoo_[e];
}

void oo_build_cc02c_response_rhs(const double* H, const double* V, const double* C, const double* T2, double* X_oc,
                                 double* X_vc, double* X_vo, double* X2, int32_t N, int32_t Nc, int32_t No) {
  const Spaces s = spaces_of(C, N, Nc, No);
  static constexpr int two[2] = {hvc, hvo};
  static constexpr int four[8] = {vccc, vcoc, vooc, oovc, vvoc, vooo, vvoo, vvvo};
  double *h[6], *g[20];
  // This list has no hcc block, so h[0] stays null. The memory has to be released through the
  // returned base, not through h[0] as for the Jacobian blocks.
  double* base = form_blocks(s, H, V, two, 2, four, 8, h, g);
  gk_s_oo_cc02c_response_rhs(X_oc, X_vc, X_vo, X2, T2, h[hvc], h[hvo], g[vccc], g[vcoc], g[vooc], g[oovc], g[vvoc],
                             g[vooo], g[vvoo], g[vvvo], Nc, No, N - Nc - No);
  mem_release(base);
}

// ================================================================ densities

void gk_s_oo_cc02c_densities(double* D_cc, double* D_oc, double* D_vc, double* D_oo, double* D_vo, double* D_vv,
                             double* P_cccc, double* P_occc, double* P_vccc, double* P_ococ, double* P_vcoc,
                             double* P_vcvc, double* P_oooc, double* P_vooc, double* P_oooo, double* P_vooo,
                             double* P_vovo, double* P_vvoo, double* P_vvvo, const double* T2, const double* Z_oc,
                             const double* Z_vc, const double* Z_vo, const double* Z2, int32_t Nc, int32_t No,
                             int32_t Nv) {
  const int64_t C = Nc, O = No, V = Nv;
  const Doubles t{T2, V, O}, z2{Z2, V, O};
  const Block2 zvo{Z_vo, V};
  // Returns a writable element accessor for a block with the given three leading extents. It
  // yields a reference, which allows the += updates below.
  auto at = [](double* p, int64_t n1, int64_t n2, int64_t n3) {
    return [=](int64_t a, int64_t b, int64_t c, int64_t e) -> double& { return p[a + n1 * (b + n2 * (c + n3 * e))]; };
  };
  // One-particle blocks, kept in scratch so that the two-particle blocks
  // read the final one-particle values whatever the outputs held before.
  double* d = mem_take(C * C + O * C + V * C + O * O + V * O + V * V);
  double* dcc = d;
  double* doc = dcc + C * C;
  double* dvc = doc + O * C;
  double* doo = dvc + V * C;
  double* dvo = doo + O * O;
  double* dvv = dvo + V * O;
  // The core is completely filled and no amplitude refers to it, so its one-particle block is the
  // unit matrix. Core orbitals enter the correlation part only through the Fock sums.
  for (int64_t J = 0; J < C; ++J)
    for (int64_t I = 0; I < C; ++I) dcc[I + C * J] = I == J ? 1.0 : 0.0;
  // The core rotation multipliers are densities as they stand, since they multiply F(i,I) and
  // F(a,I) directly in the Lagrangian.
  for (int64_t e = 0; e < O * C; ++e) doc[e] = Z_oc[e];
  for (int64_t e = 0; e < V * C; ++e) dvc[e] = Z_vc[e];
  for (int64_t j = 0; j < O; ++j)
    for (int64_t i = 0; i < O; ++i) {
      // The occupied block starts from the reference occupation 1 on the diagonal and is reduced
      // by Z2 and T. If the double sum of Z2 T for i = j is 0.05, the element is 1 - 2 * 0.05 =
      // 0.9.
      double s = i == j ? 1.0 : 0.0;
      for (int64_t m = 0; m < O; ++m)
        for (int64_t b = 0; b < V; ++b)
          for (int64_t a = 0; a < V; ++a) s -= 2.0 * z2(a, b, i, m) * t(a, b, j, m);
      doo[i + O * j] = s;
    }
  for (int64_t i = 0; i < O; ++i)
    for (int64_t a = 0; a < V; ++a) {
      double s = zvo(a, i);
      for (int64_t k = 0; k < O; ++k)
        for (int64_t b = 0; b < V; ++b) s += t(a, b, i, k) * zvo(b, k);
      dvo[a + V * i] = s;
    }
  for (int64_t b = 0; b < V; ++b)
    for (int64_t a = 0; a < V; ++a) {
      // The virtual block has no reference part and is purely the Z2 T contraction. Together with
      // the occupied block it comes from the four Fock terms of R2, where the two equivalent terms
      // of each kind give the factor 2.
      double s = 0.0;
      for (int64_t k = 0; k < O; ++k)
        for (int64_t l = 0; l < O; ++l)
          for (int64_t e = 0; e < V; ++e) s += 2.0 * z2(a, e, l, k) * t(b, e, l, k);
      dvv[a + V * b] = s;
    }
  const int64_t sizes[6] = {C * C, O * C, V * C, O * O, V * O, V * V};
  double* out[6] = {D_cc, D_oc, D_vc, D_oo, D_vo, D_vv};
  const double* in[6] = {dcc, doc, dvc, doo, dvo, dvv};
  // The results are added to whatever the output arrays hold, here and in the two-particle updates
  // below. A caller that wants the densities alone must pass cleared arrays.
  for (int b = 0; b < 6; ++b) vec_axpy(out[b], in[b], 1.0, sizes[b]);
  auto cccc_ = at(P_cccc, C, C, C), occc_ = at(P_occc, O, C, C), vccc_ = at(P_vccc, V, C, C),
       ococ_ = at(P_ococ, O, C, O), vcoc_ = at(P_vcoc, V, C, O), vcvc_ = at(P_vcvc, V, C, V),
       oooc_ = at(P_oooc, O, O, O), vooc_ = at(P_vooc, V, O, O), oooo_ = at(P_oooo, O, O, O),
       vooo_ = at(P_vooo, V, O, O), vovo_ = at(P_vovo, V, O, V), vvvo_ = at(P_vvvo, V, V, V);
  // The weight 0.5 is that of the core pair energy in E0. For I = J the element belongs to an
  // integral that vanishes by antisymmetry, so adding it does no harm.
  for (int64_t I = 0; I < C; ++I)
    for (int64_t J = 0; J < C; ++J) cccc_(I, J, I, J) += 0.5;
  // From here on each one-particle element is spread over the integrals that its Fock element
  // contains. The elements addressed are those that fock_blocks reads in its direct form,
  // including the permuted and sign-changed ones; a change there has to be repeated here.
  for (int64_t I = 0; I < C; ++I)
    for (int64_t J = 0; J < C; ++J) {
      for (int64_t i = 0; i < O; ++i) occc_(i, I, J, I) += doc[i + O * J];
      for (int64_t a = 0; a < V; ++a) vccc_(a, I, J, I) += dvc[a + V * J];
    }
  for (int64_t I = 0; I < C; ++I) {
    for (int64_t j = 0; j < O; ++j)
      for (int64_t i = 0; i < O; ++i) ococ_(i, I, j, I) += doo[i + O * j];
    for (int64_t i = 0; i < O; ++i)
      for (int64_t a = 0; a < V; ++a) vcoc_(a, I, i, I) += dvo[a + V * i];
    for (int64_t b = 0; b < V; ++b)
      for (int64_t a = 0; a < V; ++a) vcvc_(a, I, b, I) += dvv[a + V * b];
    // F(j,I) reads its occupied sum as g(i,j,i,I), so the weight doc(j,I) goes to that element.
    // The vooc update below carries a minus sign because F(a,I) reads -g(a,i,i,I).
    for (int64_t j = 0; j < O; ++j)
      for (int64_t i = 0; i < O; ++i) oooc_(i, j, i, I) += doc[j + O * I];
    for (int64_t i = 0; i < O; ++i)
      for (int64_t a = 0; a < V; ++a) vooc_(a, i, i, I) -= dvc[a + V * I];
  }
  for (int64_t l = 0; l < O; ++l)
    for (int64_t k = 0; k < O; ++k)
      for (int64_t j = 0; j < O; ++j)
        for (int64_t i = 0; i < O; ++i) {
          double p = 0.0;
          // The pair energy of the reference has weight one half, while the correlation part of
          // the occupied density acts through a Fock element and has weight one. The unit matrix
          // is therefore taken out of doo and replaced by 0.5. With doo(i,i) = 0.9 the element i =
          // j = k = l gets 0.5 + 0.9 - 1 = 0.4.
          if (i == k && j == l) p += 0.5;
          if (j == l) p += doo[i + O * k] - (i == k ? 1.0 : 0.0);
          oooo_(i, j, k, l) += p;
        }
  for (int64_t l = 0; l < O; ++l)
    for (int64_t i = 0; i < O; ++i)
      for (int64_t k = 0; k < O; ++k)
        for (int64_t a = 0; a < V; ++a) {
          // The part with k = l comes from the occupied sum in F(a,i), and the second part from
          // the -1/2 g T term of the singles residual. That term carries two index swaps relative
          // to the kernel, which cancel in sign.
          double p = k == l ? dvo[a + V * i] : 0.0;
          for (int64_t e = 0; e < V; ++e) p -= 0.5 * zvo(e, k) * t(a, e, i, l);
          vooo_(a, k, i, l) += p;
        }
  for (int64_t i = 0; i < O; ++i)
    for (int64_t b = 0; b < V; ++b)
      for (int64_t a = 0; a < V; ++a) vovo_(a, i, b, i) += dvv[a + V * b];
  const int64_t count = V * V * O * O;
  // The first part is the derivative of E2 and the second that of Z2 . R2, in which <ab||ij>
  // stands alone with coefficient one.
  for (int64_t e = 0; e < count; ++e) P_vvoo[e] += 0.25 * T2[e] + Z2[e];
  for (int64_t i = 0; i < O; ++i)
    for (int64_t c = 0; c < V; ++c)
      for (int64_t b = 0; b < V; ++b)
        for (int64_t a = 0; a < V; ++a) {
          // This is the weight of the +1/2 g(e,b,a,k) T(eb,ik) term of the singles residual, with
          // Z_vo summed over the occupied index that the term leaves open.
          double p = 0.0;
          for (int64_t m = 0; m < O; ++m) p += zvo(c, m) * t(a, b, m, i);
          vvvo_(a, b, c, i) += 0.5 * p;
        }
  mem_release(d);
}

void oo_build_cc02c_densities(double* D, double* P, const double* C, const double* T2, const double* Z_oc,
                              const double* Z_vc, const double* Z_vo, const double* Z2, int32_t N, int32_t Nc,
                              int32_t No) {
  const Spaces s = spaces_of(C, N, Nc, No);
  static constexpr int two[6] = {hcc, hoc, hvc, hoo, hvo, hvv};
  static constexpr int four[13] = {cccc, occc, vccc, ococ, vcoc, vcvc, oooc, vooc, oooo, vooo, vovo, vvoo, vvvo};
  int64_t total = 0;
  for (int t : two) total += two_size(s, kTwo[t]);
  for (int t : four) total += four_size(s, kFour[t]);
  double* base = mem_take(total);
  // The kernel adds to its outputs, so the blocks must start from zero. All of them lie in one
  // allocation, so a single fill clears the whole set.
  vec_fill(base, 0.0, total);
  double *d[6], *p[20] = {};
  double* at = base;
  for (int t : two) d[t] = at, at += two_size(s, kTwo[t]);
  for (int t : four) p[t] = at, at += four_size(s, kFour[t]);
  gk_s_oo_cc02c_densities(d[hcc], d[hoc], d[hvc], d[hoo], d[hvo], d[hvv], p[cccc], p[occc], p[vccc], p[ococ],
                          p[vcoc], p[vcvc], p[oooc], p[vooc], p[oooo], p[vooo], p[vovo], p[vvoo], p[vvvo], T2, Z_oc,
                          Z_vc, Z_vo, Z2, Nc, No, N - Nc - No);
  const int64_t n = N;
  // D is cleared once and then collects six contributions, one for each pair of spaces. The same
  // holds for P and its thirteen blocks below. Previous contents of both arrays are lost.
  vec_fill(D, 0.0, n * n);
  for (int t : {hcc, hoo, hvv, hoc, hvc, hvo}) {
    const int x = space(kTwo[t][0]), y = space(kTwo[t][1]);
    oo_symmetric_product(d[t], D, s.C[x], s.C[y], N, s.n[x], s.n[y]);
  }
  vec_fill(P, 0.0, n * n * n * n);
  for (int t : four) {
    const char* name = kFour[t];
    const int w = space(name[0]), x = space(name[1]), y = space(name[2]), z = space(name[3]);
    // Back-transformation uses the same letters and coefficient rows as the forward one, so
    // contracting P with the basis-function integrals reproduces the block contractions over
    // orbitals.
    oo_backtransform_four_index(p[t], P, s.C[w], s.C[x], s.C[y], s.C[z], N, s.n[w], s.n[x], s.n[y], s.n[z], 1);
  }
  mem_release(base);
}

// ================================================================ the method

namespace {

constexpr int32_t kPasses = 128;
// The threshold applies to the sum of the four norms, not to each of them. Four norms of 3e-10
// give 1.2e-9 and do not pass.
constexpr double kThreshold = 1e-9;

// The four arrays of one vector (oc, vc, vo, doubles), one after another.
struct Vector4 {
  double *oc, *vc, *vo, *d2;
};

// The four parts must lie directly behind one another, since callers clear and add a whole vector
// with one call on oc over its full length. With sizes 6, 10 and 15, vo starts at 16 and the
// doubles at 31.
Vector4 carve_vector(double* at, int64_t soc, int64_t svc, int64_t svo) {
  return Vector4{at, at + soc, at + soc + svc, at + soc + svc + svo};
}

// A comparison with a number that is not a number is false, so such a norm would never satisfy the
// convergence test and the loop would run on to its cap. The explicit test ends the run at the
// pass where it appears.
void check_norms(const double* g, const char* loop, int32_t it, const char* lost) {
  for (int q = 0; q < 4; ++q)
    if (std::isnan(g[q]))
      run_fatal_stop_printf("\n theory SN_CC02C: a residual norm of the %s is not a number at pass %d; %s\n", loop,
                            it, lost);
}

// Refuses Jacobi steps whose denominators vanish (equal diagonal Fock
// elements of two spaces that are rotated against each other).
void check_denominators(const double* F_cc, const double* F_oo, const double* F_vv, int32_t Nc, int32_t No,
                        int32_t Nv, const char* lost) {
  struct Pair {
    const double *A, *B;
    int32_t na, nb;
    const char *first, *second;
  };
  // The three pairs are the three rotation blocks oc, vc and vo, whose Jacobi steps divide by the
  // difference of diagonal Fock elements. Rotations within one space are not part of the method,
  // so equal elements there do not matter.
  const Pair pairs[] = {{F_cc, F_oo, Nc, No, "core", "occupied"},
                        {F_cc, F_vv, Nc, Nv, "core", "virtual"},
                        {F_oo, F_vv, No, Nv, "occupied", "virtual"}};
  for (const Pair& q : pairs) {
    int32_t p = 0, r = 0;
    if (full_space::degenerate_pair(q.A, q.na, q.B, q.nb, &p, &r))
      run_fatal_stop_printf("\n theory SN_CC02C: %s spin orbital %d and %s spin orbital %d have equal diagonal Fock "
                            "elements, so the Jacobi step divides by zero; %s\n",
                            q.first, p, q.second, r, lost);
  }
}

// The stop of the orbital and amplitude loop at its cap: the sum of its
// four norms is what the test compares.
void stop_capped(const char* loop, const double* g) {
  corr_stop_unless_converged(false, (std::string("The ") + loop + " of SN_CC02C").c_str(), kPasses,
                             g[0] + g[1] + g[2] + g[3], kThreshold);
}

// The multipliers feed the densities only: at their cap they warn.
void warn_capped(const char* loop, const double* g) {
  std::printf(" warning: the %s of SN_CC02C stopped after %d passes with residual norms %.3e, %.3e, %.3e, %.3e "
              "(threshold %.0e on their sum)\n",
              loop, kPasses, g[0], g[1], g[2], g[3], kThreshold);
}

double norm(const double* x, int64_t n) { return std::sqrt(vec_dot(x, x, n)); }

// The Jacobi steps of both loops: K += G / (diagonal differences).
void jacobi_steps(const Vector4& K, const Vector4& G, const double* F_cc, const double* F_oo, const double* F_vv,
                  int32_t Nc, int32_t No, int32_t Nv) {
  // The singles update is reused for all three rotations by letting the lower space play the
  // occupied part and the higher space the virtual part. This fits the layouts, where the index of
  // the higher space runs fastest.
  gk_s_amp_t1_update(K.oc, G.oc, F_cc, F_oo, 0.0, Nc, No);
  gk_s_amp_t1_update(K.vc, G.vc, F_cc, F_vv, 0.0, Nc, Nv);
  gk_s_amp_t1_update(K.vo, G.vo, F_oo, F_vv, 0.0, No, Nv);
  gk_s_amp_t2_update(K.d2, G.d2, F_oo, F_vv, 0.0, No, Nv);
}

}  // namespace

void oo_sn_cc02c(const char* S, const char* H, const char* V, const char* C, const char* W, const char* D,
                 const char* P, double* energy, double nuclear_repulsion, int32_t N, int32_t Nc, int32_t No) {
  (void)W;
  const int32_t Nv = N - Nc - No;
  const int64_t n = N, c = Nc, o = No, v = Nv, n2 = n * n, n4 = n2 * n2;
  const int64_t soc = o * c, svc = v * c, svo = v * o, s2 = v * v * o * o, s4 = soc + svc + svo + s2;
  // One pool block holds everything the method keeps for its whole run: records, Fock blocks,
  // amplitudes and four vectors for gradient, step, right-hand side and multipliers. The pointers
  // below are cut from it in sequence, so a new array needs room added to this sum.
  double* Sm = mem_take(n2 + n * (n + 1) / 2 + 4 * n2 + 2 * n4 + c * c + o * o + v * v + s2 + 4 * s4);
  double* Sp = Sm + n2;
  double* h = Sp + n * (n + 1) / 2;
  double* g = h + n2;
  double* Cm = g + n4;
  double* Dm = Cm + n2;
  double* Pm = Dm + n2;
  double* F_cc = Pm + n4;
  double* F_oo = F_cc + c * c;
  double* F_vv = F_oo + o * o;
  double* T2 = F_vv + v * v;
  const Vector4 G = carve_vector(T2 + s2, soc, svc, svo);
  const Vector4 K = carve_vector(G.oc + s4, soc, svc, svo);
  const Vector4 X = carve_vector(K.oc + s4, soc, svc, svo);
  const Vector4 Z = carve_vector(X.oc + s4, soc, svc, svo);
  rec_read(S, 0, Sm, 8 * n2);
  rec_read(H, 0, h, 8 * n2);
  rec_read(V, 0, g, 8 * n4);
  rec_read(C, 0, Cm, 8 * n2);
  // The overlap is packed into a triangle for the orthonormalisation of the starting orbitals that
  // follows. All energy and residual formulas assume orthonormal orbitals, so this has to come
  // before the first pass.
  vec_block_copy(Sp, Sm, N, 1, 0, 0, 0, N, N, 0);
  la_gram_schmidt(Sp, Cm, N);
  // With zero amplitudes the first pass gives E2 = 0, G_vo = F(a,i) and R2 = <ab||ij>, so the
  // first doubles step divides the bare integrals by orbital energy differences.
  vec_fill(T2, 0.0, s2);
  double gn[4] = {0, 0, 0, 0};
  const char* phase1_lost = "no orbitals are written";
  for (int32_t it = 0; it < kPasses; ++it) {
    double E0 = 0, E2 = 0;
    oo_build_cc02c_residuals(h, g, Cm, T2, &E0, &E2, G.oc, G.vc, G.vo, G.d2, F_cc, F_oo, F_vv, N, Nc, No);
    // The kernel returns the electronic part only. The repulsion is added once per pass to the
    // fresh E0, and the value stored through energy belongs to the orbitals the pass started with.
    E0 += nuclear_repulsion;
    *energy = E0 + E2;
    std::printf("E0=%15.10lf\nE2=%15.10lf\nE =%15.10lf\n", E0, E2, E0 + E2);
    gn[0] = norm(G.oc, soc), gn[1] = norm(G.vc, svc), gn[2] = norm(G.vo, svo), gn[3] = norm(G.d2, s2);
    std::printf("it=%2d: E=%15.10lf g=%10.8lf,%10.8lf,%10.8lf,%10.8lf\n", it, E0 + E2, gn[0], gn[1], gn[2], gn[3]);
    std::fflush(stdout);
    check_norms(gn, "orbital and amplitude loop", it, phase1_lost);
    // Leaving here, before the rotation, keeps the orbitals, the amplitudes, the Fock blocks and
    // *energy from one and the same pass. The code after the loop relies on that.
    if (gn[0] + gn[1] + gn[2] + gn[3] < kThreshold) break;
    if (it == kPasses - 1) stop_capped("orbital and amplitude loop", gn);
    check_denominators(F_cc, F_oo, F_vv, Nc, No, Nv, phase1_lost);
    // The update routine adds to its target, so K is cleared to make it this pass's step alone.
    // The amplitudes cannot serve as the target for all four parts, since three of them are angles
    // relative to the current orbitals.
    vec_fill(K.oc, 0.0, s4);
    jacobi_steps(K, G, F_cc, F_oo, F_vv, Nc, No, Nv);
    double* Cc = Cm;
    double* Co = Cm + c * n;
    double* Cv = Co + o * n;
    // The three rotations act one after another on the same rows, so the second and third see
    // orbitals already changed by the earlier ones. The angles are not carried over; the next pass
    // measures its gradient anew at the rotated orbitals.
    oo_rotate_orbital_pairs(Cc, Co, K.oc, N, Nc, No);
    oo_rotate_orbital_pairs(Cc, Cv, K.vc, N, Nc, Nv);
    oo_rotate_orbital_pairs(Co, Cv, K.vo, N, No, Nv);
    vec_axpy(T2, K.d2, 1.0, s2);
  }
  // Written before the multiplier part, so the orbitals are already stored if that part stops the
  // run.
  rec_write(C, 0, Cm, 8 * n2);
  if (D != nullptr) {
    const char* phase2_lost = "no densities are written";
    // The pass that converged left the loop before its own check, so the Fock blocks now in use
    // have not been tested yet. The multiplier steps divide by the same differences.
    check_denominators(F_cc, F_oo, F_vv, Nc, No, Nv, phase2_lost);
    oo_build_cc02c_response_rhs(h, g, Cm, T2, X.oc, X.vc, X.vo, X.d2, N, Nc, No);
    // Starting from Z = 0 makes the first product vanish, so the first multiplier residual equals
    // the right-hand side X.
    vec_fill(Z.oc, 0.0, s4);
    // The orbitals are fixed in this loop: its blocks are formed once.
    const Cc02cBlocks blocks = oo_cc02c_jacobian_blocks(h, g, Cm, N, Nc, No);
    // The storage of the gradient is reused for the multiplier residual, as its old values are no
    // longer needed. The Fock blocks of the last pass are kept and serve as denominators.
    const Vector4& Y = G;
    for (int32_t it = 0; it < kPasses; ++it) {
      // The product adds to Y, so it is cleared in each pass. Adding X afterwards gives J^T Z + X,
      // the derivative of the Lagrangian, which the loop drives to zero.
      vec_fill(Y.oc, 0.0, s4);
      oo_cc02c_jacobian_on_blocks(blocks, T2, Y.oc, Y.vc, Y.vo, Y.d2, Z.oc, Z.vc, Z.vo, Z.d2, Nc, No, Nv, 1);
      vec_axpy(Y.oc, X.oc, 1.0, s4);
      gn[0] = norm(Y.oc, soc), gn[1] = norm(Y.vc, svc), gn[2] = norm(Y.vo, svo);
      // The doubles norm is halved here, unlike in the first loop. A plain norm of 2e-9 counts as
      // 1e-9 in the sum.
      gn[3] = std::sqrt(vec_dot(Y.d2, Y.d2, s2) / 4.0);
      std::printf("it=%2d: g=%10.8lf,%10.8lf,%10.8lf,%10.8lf\n", it, gn[0], gn[1], gn[2], gn[3]);
      std::fflush(stdout);
      check_norms(gn, "multiplier loop", it, phase2_lost);
      if (gn[0] + gn[1] + gn[2] + gn[3] < kThreshold) break;
      // At the cap the loop warns and goes on with the last multipliers, so the densities are
      // still formed and written. The first loop goes to stop_capped instead.
      if (it == kPasses - 1) {
        warn_capped("multiplier loop", gn);
        break;
      }
      jacobi_steps(Z, Y, F_cc, F_oo, F_vv, Nc, No, Nv);
    }
    // Frees all twenty-six blocks at once, since h[0] is the start of their common allocation. No
    // product on blocks may follow.
    mem_release(blocks.h[0]);
    oo_build_cc02c_densities(Dm, Pm, Cm, T2, Z.oc, Z.vc, Z.vo, Z.d2, N, Nc, No);
    // The contraction of the densities with the integrals reproduces the Lagrangian. With
    // vanishing residuals that equals E0 + E2, so the printed value can be compared with the E of
    // the last pass of the first loop as a check on the densities.
    const double ED = vec_dot(h, Dm, n2) + nuclear_repulsion + vec_dot(g, Pm, n4);
    std::printf(" E(D)=%15.10lf\n", ED);
    std::fflush(stdout);
    rec_write(D, 0, Dm, 8 * n2);
    rec_write(P, 0, Pm, 8 * n4);
  }
  mem_release(Sm);
}

}  // namespace kelvane
