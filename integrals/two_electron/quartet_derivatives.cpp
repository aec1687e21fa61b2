// Derivative shell quartets: every derivative is reduced, per primitive
// quartet, to dot products of gathered Hermite Coulomb sums with the stored
// derivative vectors of the bra or ket pair, from one Coulomb table (the
// gradient kernel sums the gathers of each pair record over its partners
// first and dots each sum once).
#include "integrals/two_electron/quartet_derivatives.h"

#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

#include <type_traits>

namespace kelvane {

namespace {

struct DerivLaneKernels;

struct DerivContext {
  QuartetTables tables;
  double* W;  // g vectors of n(Lb): the ket's vector 0 gathered against R
  double* V;  // h vectors of n(Lk): the bra's vector 0 gathered against R
  double* X;  // 6 h vectors of n(Lk): the bra's first derivatives (second-derivative kernel)
  double* Z;  // max(h, g) vectors of max(n(Lb), n(Lk)): the gradient kernel's density-weighted sums
  double* Y;  // as many: the gathers of the ket pass summed over the bra records of a ket record
  double* Yb;  // for each bra record (bra_block doubles each), the gathers of its bra passes summed
  int64_t bra_block;
  double* acc;  // kAccDoubles: the gradient kernel's running dot sums
  const CoulombAttenuation* attenuation;
  const DerivLaneKernels* lanes;
  int32_t h, g;
  double threshold;
};

// The lengths and gathers of the gradient kernel's passes for bra records of
// order Lb and ket records of order Lk: taken once per shell quartet (every
// record of a list has its first record's order).
struct PassShape {
  int nb, nk, nb1, nk1;  // Hermite lengths of Lb, Lk, Lb - 1, Lk - 1
  int64_t n;  // the longer of nb and nk: the stride of the weighted vectors
  // the fixed gathers of the two passes (null: the general call)
  HermiteGatherKernel bra_gather = nullptr, ket_gather = nullptr;
};

PassShape pass_shape(int Lb, int Lk) {
  PassShape s;
  s.nb = prim_hermite_length(Lb);
  s.nk = prim_hermite_length(Lk);
  s.nb1 = prim_hermite_length(Lb - 1);
  s.nk1 = prim_hermite_length(Lk - 1);
  s.n = s.nb > s.nk ? s.nb : s.nk;
  return s;
}

struct Orders {
  int Lb, Lk, nb, nk;
};

// Screens the record pair and builds the Coulomb table up to Lb + Lk - drop;
// false when screened.
bool prepare(const DerivContext& x, const PrimitivePair* bra, const PrimitivePair* ket, int drop, Orders* o) {
  double alpha, c;
  if (x.threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return false;
  o->Lb = bra->max_order;
  o->Lk = ket->max_order;
  o->nb = prim_hermite_length(o->Lb);
  o->nk = prim_hermite_length(o->Lk);
  eri_record_pair_table(&x.tables, x.attenuation, bra, ket, alpha, c, o->Lb + o->Lk - drop);
  return true;
}

// W_kc(t) = sum over u < n(Lk - drop) of (-1)^|u| G^0_kc(u) R(t + u), t < nb.
void gather_ket_vectors(const DerivContext& x, const Orders& o, const PrimitivePair* ket, int sets, int drop) {
  const int top = o.Lk - drop;
  const int terms = prim_hermite_length(top);
  for (int kc = 0; kc < x.g; ++kc) {
    double* G = ket->first_area + static_cast<int64_t>(kc) * sets * o.nk;
    double* W = x.W + static_cast<int64_t>(kc) * o.nb;
    prim_hermite_parity_flip(G, top);
    vec_fill(W, 0.0, o.nb);
    prim_gather_combine(W, x.tables.R, G, x.tables.index, o.nb, terms);
    prim_hermite_parity_flip(G, top);
  }
}

// out_bc(u) = (-1)^|u| sum over t < n(Lb - drop) of E^vector_bc(t) R(u + t),
// u < n(Lk - lower), vectors at out + (bc stride + offset) nk.
void gather_bra_vector(const DerivContext& x, const Orders& o, const PrimitivePair* bra, int sets, int vector,
                       int drop, int lower, double* out, int stride, int offset) {
  const int terms = prim_hermite_length(o.Lb - drop);
  const int count = prim_hermite_length(o.Lk - lower);
  for (int bc = 0; bc < x.h; ++bc) {
    double* V = out + (static_cast<int64_t>(bc) * stride + offset) * o.nk;
    vec_fill(V, 0.0, count);
    prim_gather_combine(V, x.tables.R, bra->first_area + (static_cast<int64_t>(bc) * sets + vector) * o.nb,
                        x.tables.index, count, terms);
    prim_hermite_parity_flip(V, o.Lk - lower);
  }
}

// The two gather passes of the first-derivative kernels.
bool first_derivative_passes(const DerivContext& x, const PrimitivePair* bra, const PrimitivePair* ket, Orders* o) {
  if (!prepare(x, bra, ket, 1, o)) return false;
  gather_ket_vectors(x, *o, ket, 7, 1);
  gather_bra_vector(x, *o, bra, 7, 0, 1, 0, x.V, 1, 0);
  return true;
}

// Calls f(std::integral_constant<int, n>{}) for the Hermite lengths of
// orders 1 to 6, so that the callee has the length compiled in; false (and
// nothing called) for any other n.
template <typename F>
[[gnu::always_inline]] inline bool at_hermite_length(int n, F f) {
  switch (n) {
    case 4: f(std::integral_constant<int, 4>{}); return true;
    case 10: f(std::integral_constant<int, 10>{}); return true;
    case 20: f(std::integral_constant<int, 20>{}); return true;
    case 35: f(std::integral_constant<int, 35>{}); return true;
    case 56: f(std::integral_constant<int, 56>{}); return true;
    case 84: f(std::integral_constant<int, 84>{}); return true;
    default: return false;
  }
}

template <int W>
struct LaneVector {
  typedef double type __attribute__((vector_size(8 * W)));
};

// Lane vectors are loaded and stored through memcpy (any alignment) and
// passed by reference only, so that no function takes or returns one by value.
template <typename V>
[[gnu::always_inline]] inline void add_scaled_lanes(V& sum, double d, const double* v) {
  V x;
  __builtin_memcpy(&x, v, sizeof x);
  sum += d * x;
}
template <typename V>
[[gnu::always_inline]] inline void add_scaled_lanes_vector(V& sum, const V& d, const double* v) {
  V x;
  __builtin_memcpy(&x, v, sizeof x);
  sum += d * x;
}

// The derivative dots of the gradient kernel are summed in running vector
// accumulators that last a whole shell quartet: derivative s of a pass keeps
// eight lanes (terms t = 8k + j of a vector add to lane j), then four, two
// and one for the terms left over (a vector of 4, 10, 20, 35, 56 or 84 terms
// leaves 4, 2, 4, 3, 0 or 4), in kAccWidth doubles, and only the end of the
// quartet adds the lanes up (add_accumulated). Every build sums the same
// terms into the same lanes.
constexpr int kAccWidth = 16;
constexpr int kAccAt4 = 8, kAccAt2 = 12, kAccAt1 = 14;
constexpr int kBraDerivatives = 6;  // x, y, z of the bra's two centres
constexpr int kKetDerivatives = 3;  // x, y, z of the ket's first centre
constexpr int kAccDoubles = (kBraDerivatives + kKetDerivatives) * kAccWidth;

// One width of the accumulators: lanes at acc + s kAccWidth + at (W of them,
// or one double when W is 1) take the terms [from, from + W) of each vector.
template <int S, int W>
struct LaneSums {
  using V = typename LaneVector<W>::type;
  V a[S];
  [[gnu::always_inline]] void load(const double* acc, int at) {
#pragma GCC unroll 8
    for (int s = 0; s < S; ++s) __builtin_memcpy(&a[s], acc + s * kAccWidth + at, sizeof(V));
  }
  [[gnu::always_inline]] void store(double* acc, int at) const {
#pragma GCC unroll 8
    for (int s = 0; s < S; ++s) __builtin_memcpy(acc + s * kAccWidth + at, &a[s], sizeof(V));
  }
  // the terms [from, from + W) of y (then cleared) against those of the S vectors
  [[gnu::always_inline]] void add(double* y, const double* v, int n, int from) {
    V u;
    const V zero = {};
    __builtin_memcpy(&u, y + from, sizeof u);
    __builtin_memcpy(y + from, &zero, sizeof u);
#pragma GCC unroll 8
    for (int s = 0; s < S; ++s) add_scaled_lanes_vector(a[s], u, v + s * n + from);
  }
};

// acc_s += sum over sets c < sets and terms t < n of y[c n + t]
// vectors[c set_stride + s n + t], s < S (the S vectors of a set
// consecutive, each of n terms). The gathered vectors y are cleared as they
// are read, so that the next gather can add into them. N > 0 fixes n when
// compiling (the lanes not used are then neither loaded nor stored); N = 0
// takes the n given, every term to the lane the fixed form gives it.
template <int S, int N>
[[gnu::always_inline]] inline void accumulate_dots(double* acc, double* y, const double* vectors,
                                                   int64_t set_stride, int sets, int n_any) {
  const int n = N > 0 ? N : n_any;
  const int K = n / 8, T = n % 8, at4 = 8 * K, at2 = at4 + (T & 4), at1 = at2 + (T & 2);
  LaneSums<S, 8> a8{};
  LaneSums<S, 4> a4{};
  LaneSums<S, 2> a2{};
  double e[S] = {};
  if (K > 0) a8.load(acc, 0);
  if ((T & 4) != 0) a4.load(acc, kAccAt4);
  if ((T & 2) != 0) a2.load(acc, kAccAt2);
  if ((T & 1) != 0)
    for (int s = 0; s < S; ++s) e[s] = acc[s * kAccWidth + kAccAt1];
  for (int c = 0; c < sets; ++c) {
    double* yc = y + static_cast<int64_t>(c) * n;
    const double* v = vectors + c * set_stride;
#pragma GCC unroll 16
    for (int k = 0; k < K; ++k) a8.add(yc, v, n, 8 * k);
    if ((T & 4) != 0) a4.add(yc, v, n, at4);
    if ((T & 2) != 0) a2.add(yc, v, n, at2);
    if ((T & 1) != 0) {
      const double u = yc[at1];
      yc[at1] = 0.0;
#pragma GCC unroll 8
      for (int s = 0; s < S; ++s) e[s] += u * v[static_cast<int64_t>(s) * n + at1];
    }
  }
  if (K > 0) a8.store(acc, 0);
  if ((T & 4) != 0) a4.store(acc, kAccAt4);
  if ((T & 2) != 0) a2.store(acc, kAccAt2);
  if ((T & 1) != 0)
    for (int s = 0; s < S; ++s) acc[s * kAccWidth + kAccAt1] = e[s];
}

template <int S>
[[gnu::always_inline]] inline void accumulate_dots_body(double* acc, double* y, const double* vectors,
                                                        int64_t set_stride, int sets, int n) {
  const auto fixed = [&](auto N) __attribute__((always_inline)) {
    accumulate_dots<S, decltype(N)::value>(acc, y, vectors, set_stride, sets, n);
  };
  if (!at_hermite_length(n, fixed)) accumulate_dots<S, 0>(acc, y, vectors, set_stride, sets, n);
}

// accumulate_dots for sixteen vector registers of four doubles (AVX2): each
// eight-lane accumulator as two registers of four lanes, then the four-, two-
// and one-lane ones, every lane summing the same terms in the same order as
// accumulate_dots. The widths `Eight` (the eight lanes) and `Short` (the
// lanes of the terms left over) chosen go in one pass over the sets.
template <int S, int N, bool Eight, bool Short>
[[gnu::always_inline]] inline void accumulate_dots_pass4(double* acc, double* y, const double* vectors,
                                                         int64_t set_stride, int sets) {
  constexpr int K = N / 8, T = N % 8, at4 = 8 * K, at2 = at4 + (T & 4), at1 = at2 + (T & 2);
  constexpr bool g8 = Eight && K > 0, g4 = Short && (T & 4) != 0, g2 = Short && (T & 2) != 0;
  constexpr bool g1 = Short && (T & 1) != 0;
  using V4 = LaneVector<4>::type;
  V4 lo[S], hi[S];  // lanes 0-3 and 4-7 of the eight
  LaneSums<S, 4> b;
  LaneSums<S, 2> q;
  double e[S];
  if constexpr (g8) {
#pragma GCC unroll 8
    for (int s = 0; s < S; ++s) {
      __builtin_memcpy(&lo[s], acc + s * kAccWidth, sizeof(V4));
      __builtin_memcpy(&hi[s], acc + s * kAccWidth + 4, sizeof(V4));
    }
  }
  if constexpr (g4) b.load(acc, kAccAt4);
  if constexpr (g2) q.load(acc, kAccAt2);
  if constexpr (g1)
    for (int s = 0; s < S; ++s) e[s] = acc[s * kAccWidth + kAccAt1];
  const V4 zero = {};
  for (int c = 0; c < sets; ++c) {
    double* yc = y + static_cast<int64_t>(c) * N;
    const double* v = vectors + c * set_stride;
    if constexpr (g8) {
#pragma GCC unroll 16
      for (int k = 0; k < K; ++k) {
        V4 u0, u1;
        __builtin_memcpy(&u0, yc + 8 * k, sizeof u0);
        __builtin_memcpy(&u1, yc + 8 * k + 4, sizeof u1);
        __builtin_memcpy(yc + 8 * k, &zero, sizeof u0);
        __builtin_memcpy(yc + 8 * k + 4, &zero, sizeof u1);
#pragma GCC unroll 8
        for (int s = 0; s < S; ++s) {
          add_scaled_lanes_vector(lo[s], u0, v + s * N + 8 * k);
          add_scaled_lanes_vector(hi[s], u1, v + s * N + 8 * k + 4);
        }
      }
    }
    if constexpr (g4) b.add(yc, v, N, at4);
    if constexpr (g2) q.add(yc, v, N, at2);
    if constexpr (g1) {
      const double u = yc[at1];
      yc[at1] = 0.0;
#pragma GCC unroll 8
      for (int s = 0; s < S; ++s) e[s] += u * v[s * N + at1];
    }
  }
  if constexpr (g8) {
#pragma GCC unroll 8
    for (int s = 0; s < S; ++s) {
      __builtin_memcpy(acc + s * kAccWidth, &lo[s], sizeof(V4));
      __builtin_memcpy(acc + s * kAccWidth + 4, &hi[s], sizeof(V4));
    }
  }
  if constexpr (g4) b.store(acc, kAccAt4);
  if constexpr (g2) q.store(acc, kAccAt2);
  if constexpr (g1)
    for (int s = 0; s < S; ++s) acc[s * kAccWidth + kAccAt1] = e[s];
}

// Both widths in one pass when their sums fit twelve registers, else the
// eight lanes first.
template <int S, int N>
[[gnu::always_inline]] inline void accumulate_dots4(double* acc, double* y, const double* vectors, int64_t set_stride,
                                                    int sets) {
  constexpr int T = N % 8;
  constexpr int registers = (N >= 8 ? 2 * S : 0) + S * (((T & 4) != 0) + ((T & 2) != 0) + ((T & 1) != 0));
  if constexpr (registers <= 12) {
    accumulate_dots_pass4<S, N, true, true>(acc, y, vectors, set_stride, sets);
  } else {
    accumulate_dots_pass4<S, N, true, false>(acc, y, vectors, set_stride, sets);
    accumulate_dots_pass4<S, N, false, true>(acc, y, vectors, set_stride, sets);
  }
}

template <int S>
[[gnu::always_inline]] inline void accumulate_dots_body4(double* acc, double* y, const double* vectors,
                                                         int64_t set_stride, int sets, int n) {
  const auto fixed = [&](auto N) __attribute__((always_inline)) {
    accumulate_dots4<S, decltype(N)::value>(acc, y, vectors, set_stride, sets);
  };
  if (!at_hermite_length(n, fixed)) accumulate_dots<S, 0>(acc, y, vectors, set_stride, sets, n);
}

// z[u] = sum over r < rows (in order) of w[r ws] vectors[r stride + u], u < N,
// each element summed in a register from zero: the arithmetic of clearing z
// and adding the weighted rows one after another. The sums are held in vector
// registers, eight elements at a time, then four, two and one; O outputs at
// once (output p at z + p zs, weights at w + p os) share the loads of the rows.
template <int N, int O>
[[gnu::always_inline]] inline void weighted_rows_fixed(double* z, int64_t zs, const double* w, int64_t os, int64_t ws,
                                                       const double* vectors, int64_t stride, int rows) {
  using V8 = LaneVector<8>::type;
  using V4 = LaneVector<4>::type;
  using V2 = LaneVector<2>::type;
  constexpr int K = N / 8, T = N % 8;
  constexpr int at4 = 8 * K, at2 = at4 + (T & 4), at1 = at2 + (T & 2);
  V8 a[O][K > 0 ? K : 1] = {};
  V4 b[O] = {};
  V2 c[O] = {};
  double e[O] = {};
  for (int r = 0; r < rows; ++r) {
    const double* v = vectors + r * stride;
#pragma GCC unroll 8
    for (int p = 0; p < O; ++p) {
      const double d = w[p * os + r * ws];
#pragma GCC unroll 16
      for (int k = 0; k < K; ++k) add_scaled_lanes(a[p][k], d, v + 8 * k);
      if constexpr ((T & 4) != 0) add_scaled_lanes(b[p], d, v + at4);
      if constexpr ((T & 2) != 0) add_scaled_lanes(c[p], d, v + at2);
      if constexpr ((T & 1) != 0) e[p] += d * v[at1];
    }
  }
#pragma GCC unroll 8
  for (int p = 0; p < O; ++p) {
    double* zp = z + p * zs;
#pragma GCC unroll 16
    for (int k = 0; k < K; ++k) __builtin_memcpy(zp + 8 * k, &a[p][k], sizeof(V8));
    if constexpr ((T & 4) != 0) __builtin_memcpy(zp + at4, &b[p], sizeof(V4));
    if constexpr ((T & 2) != 0) __builtin_memcpy(zp + at2, &c[p], sizeof(V2));
    if constexpr ((T & 1) != 0) zp[at1] = e[p];
  }
}

// The last `left` (< B + 1) outputs of weighted_rows_sets_fixed in one block.
template <int N, int B>
[[gnu::always_inline]] inline void weighted_rows_rest(int left, double* z, int64_t zs, const double* w, int64_t os,
                                                      int64_t rs, const double* vectors, int64_t stride, int rows) {
  if constexpr (B > 0) {
    if (left == B) weighted_rows_fixed<N, B>(z, zs, w, os, rs, vectors, stride, rows);
    else weighted_rows_rest<N, B - 1>(left, z, zs, w, os, rs, vectors, stride, rows);
  }
}

// The weighted rows of `outputs` vectors at once: z + o zs takes the rows
// weighted by w[o os + r rs], each as weighted_rows_fixed forms it. Single
// values with consecutive weights (os = 1) go eight outputs at a time in
// the lanes of one register.
template <int N>
[[gnu::always_inline]] inline void weighted_rows_sets_fixed(double* z, int64_t zs, int outputs, const double* w,
                                                            int64_t os, int64_t rs, const double* vectors,
                                                            int64_t stride, int rows) {
  int o = 0;
  if (N == 1 && os == 1) {
    using V8 = LaneVector<8>::type;
    for (; o + 8 <= outputs; o += 8) {
      V8 a = {};
      for (int r = 0; r < rows; ++r) add_scaled_lanes(a, vectors[r * stride], w + o + r * rs);
      for (int j = 0; j < 8; ++j) z[(o + j) * zs] = a[j];
    }
  }
  // several outputs at a time: enough independent chains of sums that a row
  // does not wait for the sums of the row before (eight outputs of up to four
  // elements, four of up to twenty, two of more), the rest in one block
  constexpr int B = N <= 4 ? 8 : N <= 20 ? 4 : 2;
  for (; o + B <= outputs; o += B)
    weighted_rows_fixed<N, B>(z + o * zs, zs, w + o * os, os, rs, vectors, stride, rows);
  weighted_rows_rest<N, B - 1>(outputs - o, z + o * zs, zs, w + o * os, os, rs, vectors, stride, rows);
}

[[gnu::always_inline]] inline void weighted_rows_sets_body(double* z, int64_t zs, int outputs, int n,
                                                           const double* w, int64_t os, int64_t rs,
                                                           const double* vectors, int64_t stride, int rows) {
  const auto fixed = [&](auto N) __attribute__((always_inline)) {
    weighted_rows_sets_fixed<decltype(N)::value>(z, zs, outputs, w, os, rs, vectors, stride, rows);
  };
  if (n == 1) {  // order 0
    weighted_rows_sets_fixed<1>(z, zs, outputs, w, os, rs, vectors, stride, rows);
    return;
  }
  if (at_hermite_length(n, fixed)) return;
  for (int o = 0; o < outputs; ++o) {
    double* zo = z + o * zs;
    eri_clear(zo, n);
    for (int r = 0; r < rows; ++r) {
      const double d = w[o * os + r * rs];
      const double* v = vectors + r * stride;
      for (int u = 0; u < n; ++u) zo[u] += d * v[u];
    }
  }
}

// The weighted rows for sixteen vector registers of four doubles (AVX2): the
// same sums, each element from zero over the rows in order, with the columns
// in chunks of four. A length that is not a multiple of four ends with a
// chunk that ends at N and overlaps the one before it (the overlapped
// elements are the same sums again, stored twice). A tile of P outputs and C
// chunks keeps its P C sums in registers over all the rows; the chunks of an
// output block go G at a time.
template <int N>
constexpr int weighted_chunk_at(int j) {
  return 4 * j + 4 <= N ? 4 * j : N - 4;
}

template <int N, int P, int J, int C>
[[gnu::always_inline]] inline void weighted_rows_tile(double* z, int64_t zs, const double* w, int64_t os,
                                                      int64_t ws, const double* vectors, int64_t stride, int rows) {
  using V4 = LaneVector<4>::type;
  V4 a[P][C] = {};
  for (int r = 0; r < rows; ++r) {
    const double* v = vectors + r * stride;
    V4 x[C];
#pragma GCC unroll 16
    for (int c = 0; c < C; ++c) __builtin_memcpy(&x[c], v + weighted_chunk_at<N>(J + c), sizeof(V4));
#pragma GCC unroll 16
    for (int p = 0; p < P; ++p) {
      const double d = w[p * os + r * ws];
      const V4 dv = {d, d, d, d};
#pragma GCC unroll 16
      for (int c = 0; c < C; ++c) a[p][c] += dv * x[c];
    }
  }
#pragma GCC unroll 16
  for (int p = 0; p < P; ++p)
#pragma GCC unroll 16
    for (int c = 0; c < C; ++c) __builtin_memcpy(z + p * zs + weighted_chunk_at<N>(J + c), &a[p][c], sizeof(V4));
}

// The weighted rows of P outputs over all the chunks of N (N >= 4), G chunks
// at a time from chunk J.
template <int N, int P, int G, int J = 0>
[[gnu::always_inline]] inline void weighted_rows_block4(double* z, int64_t zs, const double* w, int64_t os,
                                                        int64_t ws, const double* vectors, int64_t stride, int rows) {
  constexpr int M = (N + 3) / 4;
  constexpr int C = M - J < G ? M - J : G;
  weighted_rows_tile<N, P, J, C>(z, zs, w, os, ws, vectors, stride, rows);
  if constexpr (J + C < M) weighted_rows_block4<N, P, G, J + C>(z, zs, w, os, ws, vectors, stride, rows);
}

// The outputs of a block (P of them) and the chunks of a tile (G) for a
// length N on sixteen registers: at most twelve sums, at least six where
// there are outputs enough (an addition's latency covered).
constexpr int weighted_block_outputs(int N) { return N <= 4 ? 8 : 4; }
constexpr int weighted_block_chunks(int N) { return N <= 4 ? 1 : 3; }
// A last block of a single output takes up to twelve chunks a tile: one
// pass over its rows with that many independent sums, where three chunks a
// tile would go over the rows again for every three chunks, each pass a
// chain of additions as long as the rows.
constexpr int weighted_rest_chunks(int N, int P) { return N <= 4 ? 1 : P == 1 ? 12 : 3; }

// The last `left` (< B + 1) outputs in one block.
template <int N, int B>
[[gnu::always_inline]] inline void weighted_rows_rest4(int left, double* z, int64_t zs, const double* w, int64_t os,
                                                       int64_t rs, const double* vectors, int64_t stride, int rows) {
  if constexpr (B > 0) {
    constexpr int G = weighted_rest_chunks(N, B);
    if (left == B) weighted_rows_block4<N, B, G>(z, zs, w, os, rs, vectors, stride, rows);
    else weighted_rows_rest4<N, B - 1>(left, z, zs, w, os, rs, vectors, stride, rows);
  }
}

template <int N>
[[gnu::always_inline]] inline void weighted_rows_sets_fixed4(double* z, int64_t zs, int outputs, const double* w,
                                                             int64_t os, int64_t rs, const double* vectors,
                                                             int64_t stride, int rows) {
  constexpr int B = weighted_block_outputs(N), G = weighted_block_chunks(N);
  int o = 0;
  for (; o + B <= outputs; o += B)
    weighted_rows_block4<N, B, G>(z + o * zs, zs, w + o * os, os, rs, vectors, stride, rows);
  weighted_rows_rest4<N, B - 1>(outputs - o, z + o * zs, zs, w + o * os, os, rs, vectors, stride, rows);
}

[[gnu::always_inline]] inline void weighted_rows_sets_body4(double* z, int64_t zs, int outputs, int n,
                                                            const double* w, int64_t os, int64_t rs,
                                                            const double* vectors, int64_t stride, int rows) {
  const auto fixed = [&](auto N) __attribute__((always_inline)) {
    weighted_rows_sets_fixed4<decltype(N)::value>(z, zs, outputs, w, os, rs, vectors, stride, rows);
  };
  // order 0 and any other length as the plain build
  if (!at_hermite_length(n, fixed)) weighted_rows_sets_body(z, zs, outputs, n, w, os, rs, vectors, stride, rows);
}

// The weighted rows compiled for the machine's vector units (lanes over the
// Hermite terms u: the same sums as the plain build).
using WeightedRowsSets = void (*)(double*, int64_t, int, int, const double*, int64_t, int64_t, const double*,
                                  int64_t, int);
#define KELVANE_WEIGHTED_ROWS(suffix, attribute, body)                                                       \
  attribute void weighted_rows_sets_##suffix(double* z, int64_t zs, int outputs, int n, const double* w,      \
                                             int64_t os, int64_t rs, const double* vectors, int64_t stride,   \
                                             int rows) {                                                      \
    body(z, zs, outputs, n, w, os, rs, vectors, stride, rows);                                               \
  }
KELVANE_WEIGHTED_ROWS(avx512, [[gnu::target("avx512f")]], weighted_rows_sets_body)
KELVANE_WEIGHTED_ROWS(avx2, [[gnu::target("avx2")]], weighted_rows_sets_body4)
KELVANE_WEIGHTED_ROWS(generic, , weighted_rows_sets_body)
#undef KELVANE_WEIGHTED_ROWS

// The accumulated dots compiled for the machine's vector units: the bra's
// six derivatives into acc, the ket's three into acc + 6 kAccWidth.
using AccumulateDots = void (*)(double* acc, double* y, const double* vectors, int64_t set_stride, int sets, int n);
#define KELVANE_ACCUMULATE_DOTS(suffix, attribute, body)                                                        \
  attribute void bra_dots_##suffix(double* acc, double* y, const double* vectors, int64_t set_stride,           \
                                   int sets, int n) {                                                          \
    body<kBraDerivatives>(acc, y, vectors, set_stride, sets, n);                                               \
  }                                                                                                            \
  attribute void ket_dots_##suffix(double* acc, double* y, const double* vectors, int64_t set_stride,           \
                                   int sets, int n) {                                                          \
    body<kKetDerivatives>(acc + kBraDerivatives * kAccWidth, y, vectors, set_stride, sets, n);                 \
  }
KELVANE_ACCUMULATE_DOTS(avx512, [[gnu::target("avx512f")]], accumulate_dots_body)
KELVANE_ACCUMULATE_DOTS(avx2, [[gnu::target("avx2")]], accumulate_dots_body4)
KELVANE_ACCUMULATE_DOTS(generic, , accumulate_dots_body)
#undef KELVANE_ACCUMULATE_DOTS

// P[u] = sum over e < count (in order, from zero) of x[e] F[offset[e] v + u],
// u < v: every element summed in a register. Thirty-two elements go at once
// (four independent chains of sums), then eight, four, two and one.
template <int B>
[[gnu::always_inline]] inline void combine_block(double* P, const double* F, int64_t v, const double* x,
                                                 const int32_t* offset, int32_t count, int64_t u) {
  using V8 = LaneVector<8>::type;
  V8 s[B] = {};
  for (int32_t e = 0; e < count; ++e) {
    const double* f = F + offset[e] * v + u;
    const double a = x[e];
#pragma GCC unroll 4
    for (int b = 0; b < B; ++b) add_scaled_lanes(s[b], a, f + 8 * b);
  }
#pragma GCC unroll 4
  for (int b = 0; b < B; ++b) __builtin_memcpy(P + u + 8 * b, &s[b], sizeof(V8));
}

[[gnu::always_inline]] inline void combine_products_body(double* P, const double* F, int64_t v, const double* x,
                                                         const int32_t* offset, int32_t count) {
  using V4 = LaneVector<4>::type;
  using V2 = LaneVector<2>::type;
  int64_t u = 0;
  for (; u + 32 <= v; u += 32) combine_block<4>(P, F, v, x, offset, count, u);
  for (; u + 8 <= v; u += 8) combine_block<1>(P, F, v, x, offset, count, u);
  const int64_t T = v - u;
  if (T == 0) return;
  const int64_t at2 = u + (T & 4), at1 = at2 + (T & 2);
  V4 s4 = {};
  V2 s2 = {};
  double s1 = 0.0;
  for (int32_t e = 0; e < count; ++e) {
    const double* f = F + offset[e] * v;
    const double a = x[e];
    if ((T & 4) != 0) add_scaled_lanes(s4, a, f + u);
    if ((T & 2) != 0) add_scaled_lanes(s2, a, f + at2);
    if ((T & 1) != 0) s1 += a * f[at1];
  }
  if ((T & 4) != 0) __builtin_memcpy(P + u, &s4, sizeof(V4));
  if ((T & 2) != 0) __builtin_memcpy(P + at2, &s2, sizeof(V2));
  if ((T & 1) != 0) P[at1] = s1;
}

// The same sums for sixteen vector registers of four doubles (AVX2): up to
// twelve chunks of four elements at once, in registers over all the terms.
// The last tile of v elements (v >= 4) takes its last chunk at v - 4, over
// the chunk before it where v is not a multiple of four (the overlapped
// elements are the same sums again, stored twice).
template <int C>
[[gnu::always_inline]] inline void combine_tile4(double* P, const double* F, int64_t v, const double* x,
                                                 const int32_t* offset, int32_t count, int64_t u, int64_t last) {
  using V4 = LaneVector<4>::type;
  V4 s[C] = {};
  for (int32_t e = 0; e < count; ++e) {
    const double* f = F + offset[e] * v;
    const double a = x[e];
    const V4 av = {a, a, a, a};
#pragma GCC unroll 16
    for (int c = 0; c + 1 < C; ++c) add_scaled_lanes_vector(s[c], av, f + u + 4 * c);
    add_scaled_lanes_vector(s[C - 1], av, f + last);
  }
#pragma GCC unroll 16
  for (int c = 0; c + 1 < C; ++c) __builtin_memcpy(P + u + 4 * c, &s[c], sizeof(V4));
  __builtin_memcpy(P + last, &s[C - 1], sizeof(V4));
}

template <int C>
[[gnu::always_inline]] inline void combine_last4(int chunks, double* P, const double* F, int64_t v, const double* x,
                                                 const int32_t* offset, int32_t count, int64_t u) {
  if constexpr (C > 0) {
    if (chunks == C) combine_tile4<C>(P, F, v, x, offset, count, u, v - 4);
    else combine_last4<C - 1>(chunks, P, F, v, x, offset, count, u);
  }
}

[[gnu::always_inline]] inline void combine_products_body4(double* P, const double* F, int64_t v, const double* x,
                                                          const int32_t* offset, int32_t count) {
  if (v < 4) {
    combine_products_body(P, F, v, x, offset, count);
    return;
  }
  constexpr int C = 12;
  int64_t u = 0;
  for (; u + 4 * C <= v; u += 4 * C) combine_tile4<C>(P, F, v, x, offset, count, u, u + 4 * (C - 1));
  if (u < v) combine_last4<C>(static_cast<int>((v - u + 3) / 4), P, F, v, x, offset, count, u);
}

// The same sums for fewer than eight elements, in line (a call costs more
// than the sums there).
inline void combine_products_short(double* P, const double* F, int64_t v, const double* x, const int32_t* offset,
                                   int32_t count) {
  for (int64_t u = 0; u < v; ++u) {
    double s = 0.0;
    for (int32_t e = 0; e < count; ++e) s += x[e] * F[offset[e] * v + u];
    P[u] = s;
  }
}

using CombineProducts = void (*)(double* P, const double* F, int64_t v, const double* x, const int32_t* offset,
                                 int32_t count);
#define KELVANE_COMBINE_PRODUCTS(suffix, attribute, body)                                                      \
  attribute void combine_products_##suffix(double* P, const double* F, int64_t v, const double* x,            \
                                           const int32_t* offset, int32_t count) {                            \
    body(P, F, v, x, offset, count);                                                                          \
  }
KELVANE_COMBINE_PRODUCTS(avx512, [[gnu::target("avx512f")]], combine_products_body)
KELVANE_COMBINE_PRODUCTS(avx2, [[gnu::target("avx2")]], combine_products_body4)
KELVANE_COMBINE_PRODUCTS(generic, , combine_products_body)
#undef KELVANE_COMBINE_PRODUCTS

// The dots and weighted rows for this machine, chosen once.
struct DerivLaneKernels {
  AccumulateDots bra_dots, ket_dots;
  WeightedRowsSets weighted_rows;
  CombineProducts combine;
};
// The forms by instruction set: plain, AVX2, AVX-512.
constexpr DerivLaneKernels kLaneForms[3] = {
    {bra_dots_generic, ket_dots_generic, weighted_rows_sets_generic, combine_products_generic},
    {bra_dots_avx2, ket_dots_avx2, weighted_rows_sets_avx2, combine_products_avx2},
    {bra_dots_avx512, ket_dots_avx512, weighted_rows_sets_avx512, combine_products_avx512}};
bool machine_runs_form(int form) {
  __builtin_cpu_init();
  return form == 0 || (form == 1 && RT_CPU_SUPPORTS("avx2")) ||
         (form == 2 && RT_CPU_SUPPORTS("avx512f"));
}
const DerivLaneKernels& machine_lane_kernels() {
  static const DerivLaneKernels& kernels =
      kLaneForms[machine_runs_form(2) ? 2 : machine_runs_form(1) ? 1 : 0];
  return kernels;
}
// The form in use: the machine's unless eri_deriv_select_form chose another.
const DerivLaneKernels* selected_lane_kernels = nullptr;
const DerivLaneKernels& lane_kernels() {
  return selected_lane_kernels != nullptr ? *selected_lane_kernels : machine_lane_kernels();
}

// Clears the dot accumulators of a shell quartet.
void clear_accumulators(double* acc) { vec_fill(acc, 0.0, kAccDoubles); }

// Adds the accumulated derivatives to out[0..11]: each derivative the sum of
// its lanes, D by translational invariance, -(A + B + C).
void add_accumulated(double* out, const double* acc) {
  double q[12];
  for (int c = 0; c < 9; ++c) {
    const double* a = acc + c * kAccWidth;
    const double eight = ((a[0] + a[1]) + (a[2] + a[3])) + ((a[4] + a[5]) + (a[6] + a[7]));
    q[c] = ((eight + ((a[8] + a[9]) + (a[10] + a[11]))) + (a[12] + a[13])) + a[14];
  }
  for (int c = 0; c < 3; ++c) q[9 + c] = -(q[c] + q[3 + c] + q[6 + c]);
  for (int c = 0; c < 12; ++c) out[c] += q[c];
}

// Gradient of one primitive quartet contracted with its density P: the
// density is applied before the gathers. Bra pass: Z_bc(u) = sum_kc P[kc h + bc]
// (-1)^|u| G^0_kc(u), Y_bc(t) = sum_u Z_bc(u) R(t + u), A and B from the dots
// of Y_bc with the bra's derivative vectors. Ket pass: Z_kc(t) = sum_bc
// P[kc h + bc] E^0_bc(t), Y_kc(u) = (-1)^|u| sum_t Z_kc(t) R(u + t), C from the
// dots with the ket's first-centre vectors; D by translational invariance.
// The body of deriv_kernel on the Coulomb table that x.tables.R holds. The
// derivative dots are linear in the gathered vectors, so the gathers add into
// sums that are dotted once: bra_sums (h vectors of nb) collects the bra
// passes of one bra record over all its ket records, ket_sums (g vectors of
// nk) the ket passes of one ket record over all its bra records; dot_sums
// adds their dots to x.acc.
void deriv_from_table(const DerivContext& x, const PassShape& shape, const double* P, const PrimitivePair* bra,
                      const PrimitivePair* ket, double* bra_sums, double* ket_sums) {
  const int h = x.h, g = x.g;
  const int nb = shape.nb, nk = shape.nk, nb1 = shape.nb1, nk1 = shape.nk1;
  const double* R = x.tables.R;
  const int32_t* index = x.tables.index;
  const DerivLaneKernels& lanes = *x.lanes;
  // all h (then g) weighted vectors z first, gathered in one call
  const int64_t n = shape.n;
  double* z = x.Z;
  // an s s pair on the other side (one row of one term): its single
  // weighted value in line
  auto weighted_rows = [&](double* zz, int outputs, int length, int64_t os, int64_t rs, const double* vectors,
                           int64_t stride, int rows) {
    if (rows == 1 && length == 1) {
      for (int o = 0; o < outputs; ++o) zz[o * n] = P[o * os] * vectors[0];
    } else {
      lanes.weighted_rows(zz, n, outputs, length, P, os, rs, vectors, stride, rows);
    }
  };
  weighted_rows(z, h, nk1, 1, h, ket->first_area, 7 * static_cast<int64_t>(nk), g);
  if (shape.bra_gather != nullptr) shape.bra_gather(bra_sums, nb, R, z, n, h);
  else prim_gather_combine_sets_signed(bra_sums, nb, R, z, n, h, index, nb, nk1, kGatherOddTerms);
  weighted_rows(z, g, nb1, h, 1, bra->first_area, 7 * static_cast<int64_t>(nb), h);
  if (shape.ket_gather != nullptr) shape.ket_gather(ket_sums, nk, R, z, n, g);
  else prim_gather_combine_sets_signed(ket_sums, nk, R, z, n, g, index, nk, nb1, kGatherOddRows);
}

// The dots of a bra record's summed gathers with its six derivative vectors
// per set (bra true), or of a ket record's with its first centre's three;
// the sums are left zero.
void dot_sums(const DerivContext& x, double* sums, const PrimitivePair* pair, bool bra) {
  const int n = prim_hermite_length(pair->max_order);
  const double* vectors = pair->first_area + n;
  if (bra) x.lanes->bra_dots(x.acc, sums, vectors, 7 * static_cast<int64_t>(n), x.h, n);
  else x.lanes->ket_dots(x.acc, sums, vectors, 7 * static_cast<int64_t>(n), x.g, n);
}

// One primitive quartet: its sums dotted at once.
void deriv_kernel(void* context, double* out, const double* P, const PrimitivePair* bra, const PrimitivePair* ket) {
  const DerivContext& x = *static_cast<const DerivContext*>(context);
  Orders o;
  if (!prepare(x, bra, ket, 1, &o)) return;
  static_cast<void>(out);  // the sums go to x.acc
  eri_clear(x.Yb, x.bra_block);
  deriv_from_table(x, pass_shape(bra->max_order, ket->max_order), P, bra, ket, x.Yb, x.Y);
  dot_sums(x, x.Yb, bra, true);
  dot_sums(x, x.Y, ket, false);
}

// The gradient of one primitive quartet as first written: every derivative
// from the gathered vectors dotted per integral and weighted by the density;
// kept as the reference that the fast kernel is tested against.
void deriv_kernel_reference(void* context, double* out, const double* P, const PrimitivePair* bra, const PrimitivePair* ket) {
  const DerivContext& x = *static_cast<const DerivContext*>(context);
  Orders o;
  if (!first_derivative_passes(x, bra, ket, &o)) return;
  const int h = x.h, g = x.g;
  const HermiteDotKernel dot_b = prim_hermite_dot_kernels[o.Lb];
  const HermiteDotKernel dot_k = prim_hermite_dot_kernels[o.Lk];
  for (int kc = 0; kc < g; ++kc) {
    const double* W = x.W + static_cast<int64_t>(kc) * o.nb;
    for (int bc = 0; bc < h; ++bc) {
      const double d = P[static_cast<int64_t>(kc) * h + bc];
      const double* E = bra->first_area + static_cast<int64_t>(bc) * 7 * o.nb;
      for (int s = 1; s <= 6; ++s) out[s - 1] += d * dot_b(W, E + s * o.nb);
    }
  }
  for (int bc = 0; bc < h; ++bc) {
    const double* V = x.V + static_cast<int64_t>(bc) * o.nk;
    for (int kc = 0; kc < g; ++kc) {
      const double d = P[static_cast<int64_t>(kc) * h + bc];
      const double* G = ket->first_area + static_cast<int64_t>(kc) * 7 * o.nk;
      for (int s = 1; s <= 6; ++s) out[5 + s] += d * dot_k(V, G + s * o.nk);
    }
  }
}

int deriv_blocks_kernel(void* context, double* block, const PrimitivePair* bra, const PrimitivePair* ket) {
  const DerivContext& x = *static_cast<const DerivContext*>(context);
  Orders o;
  if (!first_derivative_passes(x, bra, ket, &o)) return 1;
  const int h = x.h, g = x.g;
  const int64_t hg = static_cast<int64_t>(h) * g;
  const HermiteDotKernel dot_b = prim_hermite_dot_kernels[o.Lb];
  const HermiteDotKernel dot_k = prim_hermite_dot_kernels[o.Lk];
  for (int kc = 0; kc < g; ++kc) {
    const double* W = x.W + static_cast<int64_t>(kc) * o.nb;
    const double* G = ket->first_area + static_cast<int64_t>(kc) * 7 * o.nk;
    for (int bc = 0; bc < h; ++bc) {
      const double* E = bra->first_area + static_cast<int64_t>(bc) * 7 * o.nb;
      const double* V = x.V + static_cast<int64_t>(bc) * o.nk;
      double* at = block + static_cast<int64_t>(kc) * h + bc;
      for (int s = 1; s <= 6; ++s) {
        at[(s - 1) * hg] = dot_b(W, E + s * o.nb);
        at[(5 + s) * hg] = dot_k(V, G + s * o.nk);
      }
    }
  }
  return 0;
}

// Position in the 78 values of the mixed bra-ket derivative (bra vector i,
// ket vector j, both 1..6).
constexpr int mixed_position(int i, int j) {
  return (i <= 3 ? (j <= 3 ? 33 : 51) : (j <= 3 ? 42 : 60)) + 3 * ((j - 1) % 3) + (i - 1) % 3;
}

void deriv2_kernel(void* context, double* out, const double* P, const PrimitivePair* bra, const PrimitivePair* ket) {
  const DerivContext& x = *static_cast<const DerivContext*>(context);
  Orders o;
  if (!prepare(x, bra, ket, 2, &o)) return;
  const int h = x.h, g = x.g;
  const int nb = o.nb, nk = o.nk;
  // bra pass (the ket's product against the bra's second derivatives), ket
  // pass, and the mixed pass (bra first derivatives against ket first derivatives)
  gather_ket_vectors(x, o, ket, 28, 2);
  gather_bra_vector(x, o, bra, 28, 0, 2, 0, x.V, 1, 0);
  for (int i = 1; i <= 6; ++i) gather_bra_vector(x, o, bra, 28, i, 1, 1, x.X, 6, i - 1);
  const HermiteDotKernel dot_b = prim_hermite_dot_kernels[o.Lb];
  const HermiteDotKernel dot_k = prim_hermite_dot_kernels[o.Lk];
  const HermiteDotKernel dot_k1 = prim_hermite_dot_kernels[o.Lk - 1];
  for (int kc = 0; kc < g; ++kc) {
    const double* W = x.W + static_cast<int64_t>(kc) * nb;
    for (int bc = 0; bc < h; ++bc) {
      const double d = P[static_cast<int64_t>(kc) * h + bc];
      const double* E = bra->first_area + static_cast<int64_t>(bc) * 28 * nb;
      for (int s = 7; s <= 18; ++s) out[s - 7] += d * dot_b(W, E + s * nb);
      for (int s = 19; s <= 27; ++s) out[s + 5] += d * dot_b(W, E + s * nb);
    }
  }
  for (int bc = 0; bc < h; ++bc) {
    const double* V = x.V + static_cast<int64_t>(bc) * nk;
    const double* X = x.X + static_cast<int64_t>(bc) * 6 * nk;
    for (int kc = 0; kc < g; ++kc) {
      const double d = P[static_cast<int64_t>(kc) * h + bc];
      const double* G = ket->first_area + static_cast<int64_t>(kc) * 28 * nk;
      for (int s = 7; s <= 18; ++s) out[s + 5] += d * dot_k(V, G + s * nk);
      for (int s = 19; s <= 27; ++s) out[s + 50] += d * dot_k(V, G + s * nk);
      for (int j = 1; j <= 6; ++j)
        for (int i = 1; i <= 6; ++i) out[mixed_position(i, j)] += d * dot_k1(X + (i - 1) * nk, G + j * nk);
    }
  }
}

// Takes one scratch block of `head` doubles followed by the kernel's tables
// and work vectors for the largest orders of the two lists; returns the block.
double* take_deriv_scratch(DerivContext* x, int64_t head, const PrimitivePair* bra, const PrimitivePair* ket,
                           int32_t bra_count, int32_t ket_count, int mixed) {
  const int64_t nb = prim_hermite_length(eri_pair_list_max_order(bra, bra_count));
  const int64_t nk = prim_hermite_length(eri_pair_list_max_order(ket, ket_count));
  const int64_t w = x->g * nb, v = x->h * nk, m = mixed ? 6 * x->h * nk : 0;
  const int64_t z = 2 * (x->h > x->g ? x->h : x->g) * (nb > nk ? nb : nk);
  x->bra_block = x->h * nb;
  const int64_t sums = mixed ? 0 : bra_count * x->bra_block;
  double* scratch = mem_take(head + kQuartetTableDoubles + w + v + m + z + kAccDoubles + sums);
  eri_quartet_tables_init(&x->tables, scratch + head);
  x->W = scratch + head + kQuartetTableDoubles;
  x->V = x->W + w;
  x->X = x->V + v;
  x->Z = x->X + m;
  x->Y = x->Z + z / 2;
  x->acc = x->Z + z;
  x->Yb = x->acc + kAccDoubles;
  clear_accumulators(x->acc);
  vec_fill(x->Y, 0.0, z / 2);  // the bra records' sums are cleared by their users
  return scratch;
}

void init_context(DerivContext* x, const CoulombAttenuation* attenuation, int32_t h, int32_t g, double threshold) {
  x->attenuation = attenuation;
  x->lanes = &lane_kernels();
  x->h = h;
  x->g = g;
  x->threshold = threshold;
}

using DensityKernel = void (*)(void* context, double* out, const double* P, const PrimitivePair* bra,
                               const PrimitivePair* ket);

void primitive_with_density(DensityKernel kernel, int mixed, double* out, const double* density,
                            const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                            const PrimitivePair* ket, int32_t h, int32_t g, double threshold) {
  double alpha, c;
  if (threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return;
  DerivContext x;
  init_context(&x, attenuation, h, g, threshold);
  double* scratch = take_deriv_scratch(&x, 0, bra, ket, 1, 1, mixed);
  kernel(&x, out, density, bra, ket);
  if (kernel == deriv_kernel) add_accumulated(out, x.acc);
  mem_release(scratch);
}

// The density is taken back to each primitive quartet: ket coefficients once
// per ket record (F), bra coefficients once per surviving record pair (P),
// with the non-zero bra products of each bra record formed once per call.
// The plain gradient kernel takes the Boys values of each ket record in one
// batch over its surviving bra records (bit for bit one call per record);
// the gradient kernel dots each ket record's sums after its bra records and
// each bra record's at the end.
void contract_density(DensityKernel kernel, int mixed, const double* density, double* out,
                      const CoulombAttenuation* attenuation, const PrimitivePair* bra, const PrimitivePair* ket,
                      const AtomBasis* basis_a, const AtomBasis* basis_b, const AtomBasis* basis_c,
                      const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count, int32_t la, int32_t lb,
                      int32_t lc, int32_t ld, double threshold) {
  const AtomBasis* const basis[4] = {basis_a, basis_b, basis_c, basis_d};
  const int32_t l[4] = {la, lb, lc, ld};
  if (bra_count <= 0 || ket_count <= 0) return;
  const int32_t h = (2 * l[0] + 1) * (2 * l[1] + 1);
  const int32_t g = (2 * l[2] + 1) * (2 * l[3] + 1);
  const int64_t v = static_cast<int64_t>(h) * g;
  int32_t n[4], first[4], stride[4];
  for (int k = 0; k < 4; ++k) {
    n[k] = basis[k]->shells_per_l[l[k]];
    first[k] = basis[k]->first_shell_of_l[l[k]];
    stride[k] = basis[k]->nshell;
  }
  auto coef = [&](int k, int primitive, int f) {
    return basis[k]->coef1[static_cast<int64_t>(primitive) * stride[k] + first[k] + f];
  };
  const int64_t half = static_cast<int64_t>(n[0]) * n[1] * v;
  DerivContext x;
  init_context(&x, attenuation, h, g, threshold);
  double* scratch = take_deriv_scratch(&x, half + v, bra, ket, bra_count, ket_count, mixed);
  // every record of a list has its first record's order
  PassShape shape = pass_shape(bra[0].max_order, ket[0].max_order);
  if (kernel == deriv_kernel) {
    shape.bra_gather = prim_gather_fixed_kernel(x.tables.index, h, shape.nb, shape.nk1, kGatherOddTerms);
    shape.ket_gather = prim_gather_fixed_kernel(x.tables.index, g, shape.nk, shape.nb1, kGatherOddRows);
  }
  double* F = scratch;
  double* P = scratch + half;
  // the bra products, and for the plain gradient kernel the Boys batch
  const bool batch = kernel == deriv_kernel && attenuation == nullptr;
  const int64_t products_size = eri_bra_products_doubles(basis_a, basis_b, la, lb, bra_count);
  double* area = mem_take(products_size + eri_record_batch_doubles(bra_count));
  const BraProducts ab = eri_bra_products(area, bra, bra_count, basis_a, basis_b, la, lb);
  RecordBatch b = eri_record_batch_at(area + products_size, bra_count);
  eri_record_batch_columns(&b, bra, bra_count);
  const int32_t ket_pairs = n[2] * n[3];
  double* ket_products = mem_take(ket_pairs + (ket_pairs + 1) / 2);
  int32_t* ket_offsets = reinterpret_cast<int32_t*>(ket_products + ket_pairs);
  // the gradient kernel's bra records whose sums hold a gather (a record's
  // sums are cleared when it is first met)
  const bool sums = kernel == deriv_kernel;
  unsigned char* touched = nullptr;
  if (sums) {
    touched = mem_take<unsigned char>(bra_count);
    for (int32_t k = 0; k < bra_count; ++k) touched[k] = 0;
  }
  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* q = ket + kq;
    const int32_t count = eri_record_batch_select(b, bra, bra_count, q, threshold);
    if (count == 0) continue;
    // F: the density blocks of the ket's contracted pairs (fd outer, fc
    // inner) weighted by their non-zero coefficient products, summed from
    // zero in one pass (the sign of a zero sum is not kept by the sums below)
    int32_t terms = 0;
    for (int fd = 0; fd < n[3]; ++fd) {
      const double cd = coef(3, q->primitive_b, fd);
      for (int fc = 0; fc < n[2]; ++fc) {
        const double y = coef(2, q->primitive_a, fc) * cd;
        if (y == 0.0) continue;
        ket_products[terms] = y;
        ket_offsets[terms++] = fd * n[2] + fc;
      }
    }
    if (half < 8) combine_products_short(F, density, half, ket_products, ket_offsets, terms);
    else x.lanes->combine(F, density, half, ket_products, ket_offsets, terms);
    if (batch) eri_record_batch_boys(b, bra, q, count, 1);
    bool ket_touched = false;
    for (int32_t k = 0; k < count; ++k) {
      const int32_t kp = b.survivors[k];
      const PrimitivePair* p = bra + kp;
      const double* xab = ab.products + kp * ab.nab;
      const int32_t* offset = ab.offsets + kp * ab.nab;
      if (v < 8) combine_products_short(P, F, v, xab, offset, ab.count[kp]);
      else x.lanes->combine(P, F, v, xab, offset, ab.count[kp]);
      if (!sums) {
        kernel(&x, out, P, p, q);
        continue;
      }
      if (batch) {
        prim_hermite_coulomb_table(x.tables.R, b.boys + k * int64_t{kRecordBatchRow}, b.pq + 3 * k,
                                   p->max_order + q->max_order - 1);
      } else {
        Orders o;
        if (!prepare(x, p, q, 1, &o)) continue;
      }
      if (touched[kp] == 0) {
        eri_clear(x.Yb + kp * x.bra_block, x.bra_block);
        touched[kp] = 1;
      }
      deriv_from_table(x, shape, P, p, q, x.Yb + kp * x.bra_block, x.Y);
      ket_touched = true;
    }
    if (ket_touched) dot_sums(x, x.Y, q, false);
  }
  if (sums) {
    for (int32_t kp = 0; kp < bra_count; ++kp)
      if (touched[kp] != 0) dot_sums(x, x.Yb + kp * x.bra_block, bra + kp, true);
    add_accumulated(out, x.acc);
    mem_release(touched);
  }
  mem_release(area);
  mem_release(scratch);
}

}  // namespace

bool eri_deriv_select_form(int form) {
  if (form < 0 || form > 2) {
    selected_lane_kernels = nullptr;
    return true;
  }
  if (!machine_runs_form(form)) return false;
  selected_lane_kernels = &kLaneForms[form];
  return true;
}

void eri_primitive_quartet_deriv(double* out, const double* density, const CoulombAttenuation* attenuation,
                                 const PrimitivePair* bra, const PrimitivePair* ket, int32_t h, int32_t g,
                                 double threshold) {
  primitive_with_density(deriv_kernel, 0, out, density, attenuation, bra, ket, h, g, threshold);
}

void eri_primitive_quartet_deriv2(double* out, const double* density, const CoulombAttenuation* attenuation,
                                  const PrimitivePair* bra, const PrimitivePair* ket, int32_t h, int32_t g,
                                  double threshold) {
  primitive_with_density(deriv2_kernel, 1, out, density, attenuation, bra, ket, h, g, threshold);
}

int eri_primitive_quartet_deriv_blocks(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                                       const PrimitivePair* ket, int32_t h, int32_t g, double threshold) {
  double alpha, c;
  if (threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return 1;
  DerivContext x;
  init_context(&x, attenuation, h, g, threshold);
  double* scratch = take_deriv_scratch(&x, 0, bra, ket, 1, 1, 0);
  const int screened = deriv_blocks_kernel(&x, out, bra, ket);
  mem_release(scratch);
  return screened;
}

void eri_shell_quartet_deriv(const double* density, double* out, const CoulombAttenuation* attenuation,
                             const PrimitivePair* bra, const PrimitivePair* ket, const AtomBasis* basis_a,
                             const AtomBasis* basis_b, const AtomBasis* basis_c, const AtomBasis* basis_d,
                             int32_t bra_count, int32_t ket_count, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                             double threshold) {
  contract_density(deriv_kernel, 0, density, out, attenuation, bra, ket, basis_a, basis_b, basis_c, basis_d,
                   bra_count, ket_count, la, lb, lc, ld, threshold);
}

void eri_shell_quartet_deriv_reference(const double* density, double* out, const CoulombAttenuation* attenuation,
                                       const PrimitivePair* bra, const PrimitivePair* ket, const AtomBasis* basis_a,
                                       const AtomBasis* basis_b, const AtomBasis* basis_c, const AtomBasis* basis_d,
                                       int32_t bra_count, int32_t ket_count, int32_t la, int32_t lb, int32_t lc,
                                       int32_t ld, double threshold) {
  contract_density(deriv_kernel_reference, 0, density, out, attenuation, bra, ket, basis_a, basis_b, basis_c,
                   basis_d, bra_count, ket_count, la, lb, lc, ld, threshold);
}

void eri_shell_quartet_deriv2(const double* density, double* out, const CoulombAttenuation* attenuation,
                              const PrimitivePair* bra, const PrimitivePair* ket, const AtomBasis* basis_a,
                              const AtomBasis* basis_b, const AtomBasis* basis_c, const AtomBasis* basis_d,
                              int32_t bra_count, int32_t ket_count, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                              double threshold) {
  contract_density(deriv2_kernel, 1, density, out, attenuation, bra, ket, basis_a, basis_b, basis_c, basis_d,
                   bra_count, ket_count, la, lb, lc, ld, threshold);
}

void eri_shell_quartet_deriv_blocks(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                                    const PrimitivePair* ket, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                    const AtomBasis* basis_c, const AtomBasis* basis_d, int32_t bra_count,
                                    int32_t ket_count, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                                    double threshold) {
  const int32_t h = (2 * la + 1) * (2 * lb + 1);
  const int32_t g = (2 * lc + 1) * (2 * ld + 1);
  const int64_t v = 12 * static_cast<int64_t>(h) * g;
  const ShellQuartetShape shape{{basis_a, basis_b, basis_c, basis_d}, {la, lb, lc, ld}};
  const int64_t half = static_cast<int64_t>(basis_a->shells_per_l[la]) * basis_b->shells_per_l[lb] * v;
  if (bra_count <= 0 || ket_count <= 0) {
    vec_fill(out, 0.0, half * basis_c->shells_per_l[lc] * basis_d->shells_per_l[ld]);
    return;
  }
  DerivContext x;
  init_context(&x, attenuation, h, g, threshold);
  double* scratch = take_deriv_scratch(&x, half + v, bra, ket, bra_count, ket_count, 0);
  eri_shell_quartet_contract(out, scratch, &shape, v, bra, ket, bra_count, ket_count, deriv_blocks_kernel, &x);
  mem_release(scratch);
}

}  // namespace kelvane
