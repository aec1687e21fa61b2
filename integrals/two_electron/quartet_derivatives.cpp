// Derivative shell quartets: every derivative is reduced, per primitive
// quartet, to dot products of gathered Hermite Coulomb sums with the stored
// derivative vectors of the bra or ket pair, from one Coulomb table.
#include "integrals/two_electron/quartet_derivatives.h"

#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

struct DerivLaneKernels;

struct DerivContext {
  QuartetTables tables;
  double* W;  // g vectors of n(Lb): the ket's vector 0 gathered against R
  double* V;  // h vectors of n(Lk): the bra's vector 0 gathered against R
  double* X;  // 6 h vectors of n(Lk): the bra's first derivatives (second-derivative kernel)
  double* Z;  // two sets of max(h, g) vectors of max(n(Lb), n(Lk)): density-weighted sums and their
              // gathers (gradient kernel)
  const CoulombAttenuation* attenuation;
  const DerivLaneKernels* lanes;
  int32_t h, g;
  double threshold;
  // the gathers of the gradient kernel for bra and ket records of orders
  // gather_Lb and gather_Lk, chosen once per call (null: the general call)
  HermiteGatherKernel bra_gather = nullptr, ket_gather = nullptr;
  int gather_Lb = -1, gather_Lk = -1;
};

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

// q[s] += y . vectors[s n], s < S: the S consecutive derivative vectors of
// one set against one gathered vector, in one sweep.
// The S sums are named scalars so that they stay in registers.
inline void dots_with_vectors3(double* q, const double* y, const double* v, int n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0;
  const double* v1 = v + n;
  const double* v2 = v + 2 * n;
  for (int t = 0; t < n; ++t) {
    const double yt = y[t];
    s0 += yt * v[t];
    s1 += yt * v1[t];
    s2 += yt * v2[t];
  }
  q[0] += s0;
  q[1] += s1;
  q[2] += s2;
}
inline void dots_with_vectors6(double* q, const double* y, const double* v, int n) {
  dots_with_vectors3(q, y, v, n);
  dots_with_vectors3(q + 3, y, v + 3 * n, n);
}

// Lane rows: the derivative vectors of a record laid out term by term, set
// by set: row t of set c holds vector s + 1 of the set at lane s (W lanes,
// the bra's six derivatives in 8 lanes, the ket's first-centre three in 4,
// the lanes above zero). Every lane's dot is summed over the terms in order
// from zero, exactly as dots_with_vectors3 sums it, so the vector form adds
// the same values to q in the same order.
constexpr int kBraLanes = 8;
constexpr int kKetLanes = 4;
// Laying out a record's rows costs about as much as one use of its vectors:
// the bra records are laid out when at least this many ket records may use
// them, a ket record when at least this many bra records survive with it.
constexpr int kLaneRowsFrom = 4;

// Fills the lane rows of `sets` sets of V vectors of n doubles (the first
// holding the product, skipped) with `used` derivatives each.
void lay_out_lane_rows(double* rows, int lanes, int used, const double* vectors, int V, int sets, int n) {
  for (int c = 0; c < sets; ++c) {
    const double* v = vectors + (static_cast<int64_t>(c) * V + 1) * n;
    double* r = rows + static_cast<int64_t>(c) * n * lanes;
    for (int t = 0; t < n; ++t) {
      for (int s = 0; s < used; ++s) r[t * lanes + s] = v[static_cast<int64_t>(s) * n + t];
      for (int s = used; s < lanes; ++s) r[t * lanes + s] = 0.0;
    }
  }
}

template <int W>
struct LaneVector {
  typedef double type __attribute__((vector_size(8 * W)));
};

// q[s] += sum over t < n of y_c[t] rows_c[t][s], s < used, for the sets
// c < sets in order (y_c at y + c ys); G sets at a time in independent
// registers (the sums over t are chains of additions), their sums added to q
// one set after the other.
template <int W, int G>
[[gnu::always_inline]] inline void lane_dots_sets(double* q, int used, const double* y, int64_t ys,
                                                  const double* rows, int n) {
  using V = typename LaneVector<W>::type;
  const int64_t rs = static_cast<int64_t>(n) * W;
  V a[G] = {};
  for (int t = 0; t < n; ++t)
#pragma GCC unroll 4
    for (int k = 0; k < G; ++k) {
      V u;
      __builtin_memcpy(&u, rows + k * rs + t * W, sizeof u);
      a[k] += y[k * ys + t] * u;
    }
#pragma GCC unroll 4
  for (int k = 0; k < G; ++k)
    for (int s = 0; s < used; ++s) q[s] += a[k][s];
}
template <int W>
[[gnu::always_inline]] inline void lane_dots_body(double* q, int used, const double* y, int64_t ys,
                                                  const double* rows, int sets, int n) {
  const int64_t rs = static_cast<int64_t>(n) * W;
  int c = 0;
  for (; c + 4 <= sets; c += 4) lane_dots_sets<W, 4>(q, used, y + c * ys, ys, rows + c * rs, n);
  if (c + 2 <= sets) {
    lane_dots_sets<W, 2>(q, used, y + c * ys, ys, rows + c * rs, n);
    c += 2;
  }
  if (c < sets) lane_dots_sets<W, 1>(q, used, y + c * ys, ys, rows + c * rs, n);
}

#define KELVANE_LANE_DOTS(suffix, attribute)                                                            \
  attribute void bra_dots_##suffix(double* q, const double* y, int64_t ys, const double* rows, int sets, \
                                   int n) {                                                             \
    lane_dots_body<kBraLanes>(q, 6, y, ys, rows, sets, n);                                              \
  }                                                                                                     \
  attribute void ket_dots_##suffix(double* q, const double* y, int64_t ys, const double* rows, int sets, \
                                   int n) {                                                             \
    lane_dots_body<kKetLanes>(q, 3, y, ys, rows, sets, n);                                              \
  }
KELVANE_LANE_DOTS(avx512, [[gnu::target("avx512f")]])
KELVANE_LANE_DOTS(avx2, [[gnu::target("avx2")]])
KELVANE_LANE_DOTS(generic, )
#undef KELVANE_LANE_DOTS

// Lane vectors are loaded and stored through memcpy (any alignment) and
// passed by reference only, so that no function takes or returns one by value.
template <typename V>
[[gnu::always_inline]] inline void add_scaled_lanes(V& sum, double d, const double* v) {
  V x;
  __builtin_memcpy(&x, v, sizeof x);
  sum += d * x;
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
#pragma GCC unroll 2
    for (int p = 0; p < O; ++p) {
      const double d = w[p * os + r * ws];
#pragma GCC unroll 16
      for (int k = 0; k < K; ++k) add_scaled_lanes(a[p][k], d, v + 8 * k);
      if constexpr ((T & 4) != 0) add_scaled_lanes(b[p], d, v + at4);
      if constexpr ((T & 2) != 0) add_scaled_lanes(c[p], d, v + at2);
      if constexpr ((T & 1) != 0) e[p] += d * v[at1];
    }
  }
#pragma GCC unroll 2
  for (int p = 0; p < O; ++p) {
    double* zp = z + p * zs;
#pragma GCC unroll 16
    for (int k = 0; k < K; ++k) __builtin_memcpy(zp + 8 * k, &a[p][k], sizeof(V8));
    if constexpr ((T & 4) != 0) __builtin_memcpy(zp + at4, &b[p], sizeof(V4));
    if constexpr ((T & 2) != 0) __builtin_memcpy(zp + at2, &c[p], sizeof(V2));
    if constexpr ((T & 1) != 0) zp[at1] = e[p];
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
  // two outputs at a time: independent chains of sums
  for (; o + 2 <= outputs; o += 2)
    weighted_rows_fixed<N, 2>(z + o * zs, zs, w + o * os, os, rs, vectors, stride, rows);
  if (o < outputs) weighted_rows_fixed<N, 1>(z + o * zs, zs, w + o * os, os, rs, vectors, stride, rows);
}

[[gnu::always_inline]] inline void weighted_rows_sets_body(double* z, int64_t zs, int outputs, int n,
                                                           const double* w, int64_t os, int64_t rs,
                                                           const double* vectors, int64_t stride, int rows) {
  switch (n) {  // the Hermite lengths of orders 0 to 6
    case 1: weighted_rows_sets_fixed<1>(z, zs, outputs, w, os, rs, vectors, stride, rows); return;
    case 4: weighted_rows_sets_fixed<4>(z, zs, outputs, w, os, rs, vectors, stride, rows); return;
    case 10: weighted_rows_sets_fixed<10>(z, zs, outputs, w, os, rs, vectors, stride, rows); return;
    case 20: weighted_rows_sets_fixed<20>(z, zs, outputs, w, os, rs, vectors, stride, rows); return;
    case 35: weighted_rows_sets_fixed<35>(z, zs, outputs, w, os, rs, vectors, stride, rows); return;
    case 56: weighted_rows_sets_fixed<56>(z, zs, outputs, w, os, rs, vectors, stride, rows); return;
    case 84: weighted_rows_sets_fixed<84>(z, zs, outputs, w, os, rs, vectors, stride, rows); return;
    default: break;
  }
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

// The weighted rows compiled for the machine's vector units (lanes over the
// Hermite terms u: the same sums as the plain build).
using WeightedRowsSets = void (*)(double*, int64_t, int, int, const double*, int64_t, int64_t, const double*,
                                  int64_t, int);
#define KELVANE_WEIGHTED_ROWS(suffix, attribute)                                                             \
  attribute void weighted_rows_sets_##suffix(double* z, int64_t zs, int outputs, int n, const double* w,      \
                                             int64_t os, int64_t rs, const double* vectors, int64_t stride,   \
                                             int rows) {                                                      \
    weighted_rows_sets_body(z, zs, outputs, n, w, os, rs, vectors, stride, rows);                            \
  }
KELVANE_WEIGHTED_ROWS(avx512, [[gnu::target("avx512f")]])
KELVANE_WEIGHTED_ROWS(avx2, [[gnu::target("avx2")]])
KELVANE_WEIGHTED_ROWS(generic, )
#undef KELVANE_WEIGHTED_ROWS

// The lane dots and weighted rows for this machine, chosen once.
struct DerivLaneKernels {
  void (*bra_dots)(double* q, const double* y, int64_t ys, const double* rows, int sets, int n);
  void (*ket_dots)(double* q, const double* y, int64_t ys, const double* rows, int sets, int n);
  WeightedRowsSets weighted_rows;
};
DerivLaneKernels choose_lane_kernels() {
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx512f")) return {bra_dots_avx512, ket_dots_avx512, weighted_rows_sets_avx512};
  if (__builtin_cpu_supports("avx2")) return {bra_dots_avx2, ket_dots_avx2, weighted_rows_sets_avx2};
  return {bra_dots_generic, ket_dots_generic, weighted_rows_sets_generic};
}
const DerivLaneKernels& lane_kernels() {
  static const DerivLaneKernels kernels = choose_lane_kernels();
  return kernels;
}

// Gradient of one primitive quartet contracted with its density P: the
// density is applied before the gathers. Bra pass: Z_bc(u) = sum_kc P[kc h + bc]
// (-1)^|u| G^0_kc(u), Y_bc(t) = sum_u Z_bc(u) R(t + u), A and B from the dots
// of Y_bc with the bra's derivative vectors. Ket pass: Z_kc(t) = sum_bc
// P[kc h + bc] E^0_bc(t), Y_kc(u) = (-1)^|u| sum_t Z_kc(t) R(u + t), C from the
// dots with the ket's first-centre vectors; D by translational invariance.
// The body of deriv_kernel on the Coulomb table that x.tables.R holds; the
// dots take the records' lane rows where given (bra_rows, ket_rows), else the
// pair's own vectors, with the same sums.
void deriv_from_table(const DerivContext& x, double* out, const double* P, const PrimitivePair* bra,
                      const PrimitivePair* ket, const double* bra_rows = nullptr, const double* ket_rows = nullptr) {
  Orders o;
  o.Lb = bra->max_order;
  o.Lk = ket->max_order;
  o.nb = prim_hermite_length(o.Lb);
  o.nk = prim_hermite_length(o.Lk);
  const int h = x.h, g = x.g;
  const int nb = o.nb, nk = o.nk;
  const int nb1 = prim_hermite_length(o.Lb - 1), nk1 = prim_hermite_length(o.Lk - 1);
  const double* R = x.tables.R;
  const int32_t* index = x.tables.index;
  const DerivLaneKernels& lanes = *x.lanes;
  // all h (then g) weighted vectors z first, gathered in one call into the y
  const int64_t n = nb > nk ? nb : nk;
  double* z = x.Z;
  double* y = x.Z + (h > g ? h : g) * n;
  // cleared by vector stores (an initialiser becomes a slow string store)
  double q[12];
  const LaneVector<4>::type zero = {};
  for (int c = 0; c < 12; c += 4) __builtin_memcpy(q + c, &zero, sizeof zero);
  // (s s| s s) quartets, one value a side: the rows formed in line
  const bool single = h * g == 1;
  auto weighted_rows = [&](double* zz, int outputs, int length, int64_t os, int64_t rs, const double* vectors,
                           int64_t stride, int rows) {
    if (single) weighted_rows_sets_body(zz, n, outputs, length, P, os, rs, vectors, stride, rows);
    else lanes.weighted_rows(zz, n, outputs, length, P, os, rs, vectors, stride, rows);
  };
  weighted_rows(z, h, nk1, 1, h, ket->first_area, 7 * static_cast<int64_t>(nk), g);
  const bool chosen = o.Lb == x.gather_Lb && o.Lk == x.gather_Lk;
  // the gathered vectors side by side at their own length: only they are cleared
  eri_clear(y, h * nb);
  if (chosen && x.bra_gather != nullptr) x.bra_gather(y, nb, R, z, n, h);
  else prim_gather_combine_sets_signed(y, nb, R, z, n, h, index, nb, nk1, kGatherOddTerms);
  if (bra_rows != nullptr) {
    lanes.bra_dots(q, y, nb, bra_rows, h, nb);
  } else {
    for (int bc = 0; bc < h; ++bc)
      dots_with_vectors6(q, y + bc * nb, bra->first_area + static_cast<int64_t>(bc) * 7 * nb + nb, nb);
  }
  weighted_rows(z, g, nb1, h, 1, bra->first_area, 7 * static_cast<int64_t>(nb), h);
  eri_clear(y, g * nk);
  if (chosen && x.ket_gather != nullptr) x.ket_gather(y, nk, R, z, n, g);
  else prim_gather_combine_sets_signed(y, nk, R, z, n, g, index, nk, nb1, kGatherOddRows);
  if (ket_rows != nullptr) {
    lanes.ket_dots(q + 6, y, nk, ket_rows, g, nk);
  } else {
    for (int kc = 0; kc < g; ++kc)
      dots_with_vectors3(q + 6, y + kc * nk, ket->first_area + static_cast<int64_t>(kc) * 7 * nk + nk, nk);
  }
  for (int c = 0; c < 3; ++c) q[9 + c] = -(q[c] + q[3 + c] + q[6 + c]);
  for (int c = 0; c < 12; ++c) out[c] += q[c];
}

void deriv_kernel(void* context, double* out, const double* P, const PrimitivePair* bra, const PrimitivePair* ket) {
  const DerivContext& x = *static_cast<const DerivContext*>(context);
  Orders o;
  if (!prepare(x, bra, ket, 1, &o)) return;
  deriv_from_table(x, out, P, bra, ket);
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
  double* scratch = mem_take(head + kQuartetTableDoubles + w + v + m + z);
  eri_quartet_tables_init(&x->tables, scratch + head);
  x->W = scratch + head + kQuartetTableDoubles;
  x->V = x->W + w;
  x->X = x->V + v;
  x->Z = x->X + m;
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
  mem_release(scratch);
}

// P[u] = sum over e < count (in order, from zero) of x[e] F[offset[e] v + u],
// u < v: every element summed in a register, eight elements at a time.
inline void combine_products(double* P, const double* F, int64_t v, const double* x, const int32_t* offset,
                             int32_t count) {
  int64_t u = 0;
  for (; u + 8 <= v; u += 8) {
    double s[8] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (int32_t e = 0; e < count; ++e) {
      const double* f = F + offset[e] * v + u;
      const double a = x[e];
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) s[j] += a * f[j];
    }
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j) P[u + j] = s[j];
  }
  for (; u < v; ++u) {
    double s = 0.0;
    for (int32_t e = 0; e < count; ++e) s += x[e] * F[offset[e] * v + u];
    P[u] = s;
  }
}

// The density is taken back to each primitive quartet: ket coefficients once
// per ket record (F), bra coefficients once per surviving record pair (P),
// with the non-zero bra products of each bra record formed once per call.
// The plain gradient kernel takes the Boys values of each ket record in one
// batch over its surviving bra records (bit for bit one call per record).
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
  if (kernel == deriv_kernel) {
    // every record of a list has its first record's order
    x.gather_Lb = bra[0].max_order;
    x.gather_Lk = ket[0].max_order;
    x.bra_gather = prim_gather_fixed_kernel(x.tables.index, h, prim_hermite_length(x.gather_Lb),
                                            prim_hermite_length(x.gather_Lk - 1), kGatherOddTerms);
    x.ket_gather = prim_gather_fixed_kernel(x.tables.index, g, prim_hermite_length(x.gather_Lk),
                                            prim_hermite_length(x.gather_Lb - 1), kGatherOddRows);
  }
  double* F = scratch;
  double* P = scratch + half;
  // the bra products, and for the plain gradient kernel the Boys batch
  const bool batch = kernel == deriv_kernel && attenuation == nullptr;
  const int64_t products_size = eri_bra_products_doubles(basis_a, basis_b, la, lb, bra_count);
  double* area = mem_take(products_size + eri_record_batch_doubles(bra_count));
  const BraProducts ab = eri_bra_products(area, bra, bra_count, basis_a, basis_b, la, lb);
  const RecordBatch b = eri_record_batch_at(area + products_size, bra_count);
  // the plain gradient kernel's lane rows: every bra record's laid out once
  // per call, when it first survives (many never do), the ket record's once
  // per ket record
  int64_t* row_offset = nullptr;
  double* bra_rows = nullptr;
  double* ket_rows = nullptr;
  unsigned char* laid = nullptr;
  const bool bra_laid = batch && ket_count >= kLaneRowsFrom && h * g > 1;
  if (batch) {
    row_offset = mem_take<int64_t>(bra_count + 1);
    row_offset[0] = 0;
    for (int32_t k = 0; k < bra_count; ++k)
      row_offset[k + 1] = row_offset[k] + static_cast<int64_t>(h) * prim_hermite_length(bra[k].max_order) * kBraLanes;
    const int64_t ket_doubles =
        static_cast<int64_t>(g) * prim_hermite_length(eri_pair_list_max_order(ket, ket_count)) * kKetLanes;
    bra_rows = mem_take(row_offset[bra_count] + ket_doubles);
    ket_rows = bra_rows + row_offset[bra_count];
    if (bra_laid) {
      laid = mem_take<unsigned char>(bra_count);
      for (int32_t k = 0; k < bra_count; ++k) laid[k] = 0;
    }
  }
  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* q = ket + kq;
    const int32_t count = eri_record_batch_select(b, bra, bra_count, q, threshold);
    if (count == 0) continue;
    const bool ket_laid = batch && count >= kLaneRowsFrom && h * g > 1;
    if (ket_laid) lay_out_lane_rows(ket_rows, kKetLanes, 3, q->first_area, 7, g, prim_hermite_length(q->max_order));
    // the first contribution written rather than added to zero (the same
    // values but for the sign of a zero, which the sums below do not keep)
    bool written = false;
    for (int fd = 0; fd < n[3]; ++fd) {
      const double cd = coef(3, q->primitive_b, fd);
      for (int fc = 0; fc < n[2]; ++fc) {
        const double y = coef(2, q->primitive_a, fc) * cd;
        if (y == 0.0) continue;
        const double* D = density + (static_cast<int64_t>(fd) * n[2] + fc) * half;
        if (written) {
          eri_add_scaled(F, D, y, half);
        } else {
          for (int64_t i = 0; i < half; ++i) F[i] = y * D[i];
          written = true;
        }
      }
    }
    if (!written) eri_clear(F, half);
    if (batch) eri_record_batch_boys(b, bra, q, count, 1);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t kp = b.survivors[k];
      const PrimitivePair* p = bra + kp;
      const double* xab = ab.products + kp * ab.nab;
      const int32_t* offset = ab.offsets + kp * ab.nab;
      combine_products(P, F, v, xab, offset, ab.count[kp]);
      if (batch) {
        if (bra_laid && !laid[kp]) {
          lay_out_lane_rows(bra_rows + row_offset[kp], kBraLanes, 6, p->first_area, 7, h,
                            prim_hermite_length(p->max_order));
          laid[kp] = 1;
        }
        prim_hermite_coulomb_table(x.tables.R, b.boys + k * int64_t{kRecordBatchRow}, b.pq + 3 * k,
                                   p->max_order + q->max_order - 1);
        deriv_from_table(x, out, P, p, q, bra_laid ? bra_rows + row_offset[kp] : nullptr,
                         ket_laid ? ket_rows : nullptr);
      } else {
        kernel(&x, out, P, p, q);
      }
    }
  }
  if (batch) {
    if (laid != nullptr) mem_release(laid);
    mem_release(bra_rows);
    mem_release(row_offset);
  }
  mem_release(area);
  mem_release(scratch);
}

}  // namespace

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
