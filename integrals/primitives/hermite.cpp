// Hermite expansion coefficients, Hermite Coulomb integrals and the
// operations on packed Hermite vectors.
#include "integrals/primitives/hermite.h"

#include <immintrin.h>

#include <utility>

#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/lane_transposes.h"
#include "runtime/build_options.h"

namespace kelvane {

namespace {

// The vector level of this machine: 2 with AVX-512, 1 with AVX2, else 0.
int vector_level() {
  __builtin_cpu_init();
  if (RT_CPU_SUPPORTS("avx512f")) return 2;
  return RT_CPU_SUPPORTS("avx2") ? 1 : 0;
}

// Raises one row by one power: dst(t) = h src(t-1) + X src(t) + (t+1) src(t+1)
// for t = 0..top+1, terms outside 0..top left out; then four zeros above.
inline void hermite_raise(double* dst, const double* src, int top, double X, double h) {
  if (top == 0) {
    dst[0] = X * src[0];
    dst[1] = h * src[0];
  } else {
    dst[0] = X * src[0] + src[1];
    for (int t = 1; t < top; ++t) dst[t] = h * src[t - 1] + X * src[t] + (t + 1) * src[t + 1];
    dst[top] = h * src[top - 1] + X * src[top];
    dst[top + 1] = h * src[top];
  }
  dst[top + 2] = 0.0;
  dst[top + 3] = 0.0;
  dst[top + 4] = 0.0;
  dst[top + 5] = 0.0;
}

}  // namespace

void prim_hermite_coeffs(double* out, int imax, int jmax, double a_minus_p, double b_minus_p, double p) {
  const double h = 0.5 / p;
  const double xpa = -a_minus_p;
  const double xpb = -b_minus_p;
  out[0] = 1.0;
  out[1] = 0.0;
  out[2] = 0.0;
  out[3] = 0.0;
  out[4] = 0.0;
  for (int j = 1; j <= jmax; ++j)
    hermite_raise(out + kHermiteCoeffStrideJ * j, out + kHermiteCoeffStrideJ * (j - 1), j - 1, xpb, h);
  for (int j = 0; j <= jmax; ++j) {
    double* col = out + kHermiteCoeffStrideJ * j;
    for (int i = 1; i <= imax; ++i)
      hermite_raise(col + kHermiteCoeffStrideI * i, col + kHermiteCoeffStrideI * (i - 1), i - 1 + j, xpa, h);
  }
}

namespace {

// The raising steps for an order known when compiling (the order tests
// fold). The table and the Boys values do not overlap: with that known, the
// values overwritten by a later step stay in registers instead of going
// through memory (the same operations on every value, in the same order).
template <int L>
[[gnu::always_inline]] inline void coulomb_table_steps(double* __restrict out, const double* __restrict boys,
                                                       const double* __restrict centre) {
  const double x = centre[0];
  const double y = centre[1];
  const double z = centre[2];
  out[0] = boys[L];
  if (L == 0) return;
#include "integrals/primitives/hermite_coulomb_steps.inc"
}

// The fixed orders in the machine's widest registers (AVX-512: 32 of them,
// fewer spills), chosen once: 0 plain, 1 AVX2, 2 AVX-512.
using CoulombTable = void (*)(double*, const double*, const double*);
template <int L>
void coulomb_table_generic(double* out, const double* boys, const double* centre) {
  coulomb_table_steps<L>(out, boys, centre);
}
template <int L>
[[gnu::target("avx2")]] void coulomb_table_avx2(double* out, const double* boys, const double* centre) {
  coulomb_table_steps<L>(out, boys, centre);
}
template <int L>
[[gnu::target("avx512f")]] void coulomb_table_avx512(double* out, const double* boys, const double* centre) {
  coulomb_table_steps<L>(out, boys, centre);
}
constexpr int kFixedTableOrders = 8;  // orders 0..7
struct CoulombTableKernels {
  CoulombTable order[kFixedTableOrders];
};
template <int... L>
CoulombTableKernels coulomb_table_kernels(int form, std::integer_sequence<int, L...>) {
  if (form == 2) return {{coulomb_table_avx512<L>...}};
  if (form == 1) return {{coulomb_table_avx2<L>...}};
  return {{coulomb_table_generic<L>...}};
}
CoulombTableKernels coulomb_table_form(int form) {
  static const int best = vector_level();
  return coulomb_table_kernels(form < best ? form : best, std::make_integer_sequence<int, kFixedTableOrders>());
}

// Orders from kFixedTableOrders on: the steps up to 8 in place, then the loops.
void coulomb_table_high(double* out, const double* boys, const double* centre, int L) {
  const double x = centre[0];
  const double y = centre[1];
  const double z = centre[2];
  out[0] = boys[L];
#include "integrals/primitives/hermite_coulomb_steps.inc"
  prim_hermite_coulomb_extend(out, boys, centre, L);
}

}  // namespace

void prim_hermite_coulomb_table(double* out, const double* boys, const double* centre, int L) {
  static const CoulombTableKernels kernels = coulomb_table_form(2);
  if (L < kFixedTableOrders) return kernels.order[L](out, boys, centre);
  coulomb_table_high(out, boys, centre, L);
}

void prim_hermite_coulomb_table_form(int form, double* out, const double* boys, const double* centre, int L) {
  if (L < kFixedTableOrders) return coulomb_table_form(form).order[L](out, boys, centre);
  coulomb_table_high(out, boys, centre, L);
}

void prim_hermite_coulomb_extend(double* out, const double* boys, const double* centre, int L) {
  if (L <= 8) return;
  const double x = centre[0];
  const double y = centre[1];
  const double z = centre[2];
  constexpr int su = kHermiteCoulombStrideU;
  constexpr int sv = kHermiteCoulombStrideV;
  for (int s = 9; s <= L; ++s) {
    // entries of total order k, highest first, so that every value of the
    // previous order is read before it is overwritten; within one order the
    // entries are independent
    for (int k = s; k >= 1; --k) {
      for (int v = 0; v <= k; ++v) {
        const int r = k - v;  // t + u
        double* col = out + sv * v;
        for (int u = 0; u <= r - 2; ++u) {  // t >= 2: raised along x
          const int t = r - u;
          double* e = col + su * u + t;
          e[0] = x * e[-1] + (t - 1) * e[-2];
        }
        if (r >= 1) {  // t = 1
          double* e = col + su * (r - 1) + 1;
          e[0] = x * e[-1];
        }
        double* e = col + su * r;  // t = 0, u = r
        if (r >= 2)
          e[0] = y * e[-su] + (r - 1) * e[-2 * su];
        else if (r == 1)
          e[0] = y * e[-su];
        else if (v >= 2)  // t = u = 0: raised along z
          e[0] = z * e[-sv] + (v - 1) * e[-2 * sv];
        else
          e[0] = z * e[-sv];
      }
    }
    out[0] = boys[L - s];
  }
}

void prim_gather_combine(double* out, const double* source, const double* coefficients, const int32_t* index,
                         int count, int terms) {
  if (count <= 0) return;
  if (terms == 1) {
    const double c0 = coefficients[0];
    const double* s = source + index[0];
    for (int i = 0; i < count; ++i) out[i] += c0 * s[index[i]];
    return;
  }
  if (terms == 4) {
    const double c0 = coefficients[0], c1 = coefficients[1], c2 = coefficients[2], c3 = coefficients[3];
    const int k0 = index[0], k1 = index[1], k2 = index[2], k3 = index[3];
    for (int i = 0; i < count; ++i) {
      const double* s = source + index[i];
      out[i] += c0 * s[k0] + c1 * s[k1] + c2 * s[k2] + c3 * s[k3];
    }
    return;
  }
  if (terms == 10) {
    const int32_t* k = index;
    const double* c = coefficients;
    for (int i = 0; i < count; ++i) {
      const double* s = source + index[i];
      out[i] += c[0] * s[k[0]] + c[1] * s[k[1]] + c[2] * s[k[2]] + c[3] * s[k[3]] + c[4] * s[k[4]] +
                c[5] * s[k[5]] + c[6] * s[k[6]] + c[7] * s[k[7]] + c[8] * s[k[8]] + c[9] * s[k[9]];
    }
    return;
  }
  // general path: rows two at a time (an odd first row alone), terms in blocks of four
  const int blocks = terms / 4 * 4;
  auto row_sum = [&](const double* s) {
    double sum = 0.0;
    int k = 0;
    for (; k < blocks; k += 4)
      sum += coefficients[k] * s[index[k]] + coefficients[k + 1] * s[index[k + 1]] +
             coefficients[k + 2] * s[index[k + 2]] + coefficients[k + 3] * s[index[k + 3]];
    for (; k < terms; ++k) sum += coefficients[k] * s[index[k]];
    return sum;
  };
  int i = 0;
  if (count & 1) {
    out[0] += row_sum(source + index[0]);
    i = 1;
  }
  for (; i < count; i += 2) {
    const double* s0 = source + index[i];
    const double* s1 = source + index[i + 1];
    double a0 = 0.0, a1 = 0.0;
    int k = 0;
    for (; k < blocks; k += 4) {
      const double c0 = coefficients[k], c1 = coefficients[k + 1], c2 = coefficients[k + 2],
                   c3 = coefficients[k + 3];
      const int k0 = index[k], k1 = index[k + 1], k2 = index[k + 2], k3 = index[k + 3];
      a0 += c0 * s0[k0] + c1 * s0[k1] + c2 * s0[k2] + c3 * s0[k3];
      a1 += c0 * s1[k0] + c1 * s1[k1] + c2 * s1[k2] + c3 * s1[k3];
    }
    for (; k < terms; ++k) {
      a0 += coefficients[k] * s0[index[k]];
      a1 += coefficients[k] * s1[index[k]];
    }
    out[i] += a0;
    out[i + 1] += a1;
  }
}

namespace {

// Largest gathered block (four rows of every term) kept on the stack.
constexpr int kGatherSetsDoubles = 4096;

// Packed Hermite entries whose total order is odd: -1.0 there, +1.0 elsewhere
// (orders up to 22).
constexpr int kHermiteEntries = 2304;  // at least n(22)
struct ParitySigns {
  double sign[kHermiteEntries];
  constexpr ParitySigns() : sign{} {
    for (int k = 0, i = 0; k <= 22; ++k)
      for (; i < prim_hermite_length(k); ++i) sign[i] = k % 2 ? -1.0 : 1.0;
  }
};
constexpr ParitySigns kParity;

// Four (or eight) doubles in one value; the helpers are always inlined, so
// no such value crosses a call (the generic copy splits them into halves).
// Helpers compiled without AVX take them by reference (GCC notes an ABI
// change for such values passed by value). The warning GCC gives at the
// end of the file for returning them by value does not apply either; it is
// silenced for this file alone.
#pragma GCC diagnostic ignored "-Wpsabi"
using Lanes = double __attribute__((vector_size(32)));
using WideLanes = double __attribute__((vector_size(64)));

template <int W>
struct LanesOf {
  using type = Lanes;
};
template <>
struct LanesOf<8> {
  using type = WideLanes;
};

template <class V>
[[gnu::always_inline]] inline V broadcast(V*, double x) {
  V v;
  for (int k = 0; k < static_cast<int>(sizeof(V) / sizeof(double)); ++k) v[k] = x;
  return v;
}
template <class V>
[[gnu::always_inline]] inline V load_lanes(V*, const double* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}
[[gnu::always_inline]] inline double broadcast(double*, double x) { return x; }
[[gnu::always_inline]] inline double load_lanes(double*, const double* p) { return *p; }

// x broadcast to four lanes straight from memory. Left to itself the
// compiler loads four neighbouring values at once and spreads each with a
// lane-crossing permute, which takes the shuffle ports the products and
// sums need; a broadcast from memory takes only a load port.
// For AVX2 code only (inlined always, it is never compiled on its own).
[[gnu::always_inline]] inline Lanes broadcast_from(const double* x) {
  Lanes v;
  asm("vbroadcastsd %1, %0" : "=x"(v) : "m"(*x));
  return v;
}
// c times the four doubles at x, and a + b, each kept in its place in the
// order written (for AVX2 code only, like broadcast_from): in the sums of
// several rows at once the compiler otherwise sinks every sum to where it
// is used, keeps all the products live and spills them.
[[gnu::always_inline]] inline Lanes times_here(const Lanes& c, const double* x) {
  Lanes v;
  asm volatile("vmulpd %2, %1, %0" : "=x"(v) : "x"(c), "m"(*reinterpret_cast<const Lanes*>(x)));
  return v;
}
[[gnu::always_inline]] inline Lanes add_here(const Lanes& a, const Lanes& b) {
  Lanes v;
  asm volatile("vaddpd %2, %1, %0" : "=x"(v) : "x"(a), "x"(b));
  return v;
}

// The products t(k) of the terms summed in the order of prim_gather_combine.
template <class V, class Term>
[[gnu::always_inline]] inline V ordered_sum(int terms, Term t) {
  if (terms == 1) return t(0);
  if (terms == 4) return t(0) + t(1) + t(2) + t(3);
  if (terms == 10) return t(0) + t(1) + t(2) + t(3) + t(4) + t(5) + t(6) + t(7) + t(8) + t(9);
  const int blocks = terms / 4 * 4;
  V sum = broadcast(static_cast<V*>(nullptr), 0.0);
  int k = 0;
  for (; k < blocks; k += 4) sum += t(k) + t(k + 1) + t(k + 2) + t(k + 3);
  for (; k < terms; ++k) sum += t(k);
  return sum;
}
// The sum of prim_gather_combine for one row (V = double) or four or eight
// rows at once (V = Lanes, WideLanes), from the gathered table G (term k's
// values of the rows at G + k width); returns what each row adds to out,
// with the same operations in the same order.
// With kFromMemory (AVX2, four lanes) the coefficients are broadcast straight
// from memory (broadcast_from).
template <class V, bool kFromMemory = false>
[[gnu::always_inline]] inline V gathered_sum(const double* G, int64_t width, const double* c, int terms) {
  V* tag = nullptr;
  if constexpr (kFromMemory)
    return ordered_sum<V>(terms, [&](int k) __attribute__((always_inline)) {
      return broadcast_from(c + k) * load_lanes(tag, G + k * width);
    });
  else
    return ordered_sum<V>(terms, [&](int k) __attribute__((always_inline)) {
      return broadcast(tag, c[k]) * load_lanes(tag, G + k * width);
    });
}

// gathered_sum for two coefficient vectors at once: each gathered term is
// loaded once for both (the same operations in the same order per sum).
// With kFromMemory (AVX2, four lanes) the coefficients are broadcast
// straight from memory, as gathered_sum broadcasts them.
template <class V, bool kFromMemory = false>
[[gnu::always_inline]] inline void gathered_sum_pair(const double* G, int64_t width, const double* c0,
                                                     const double* c1, int terms, V& sum0, V& sum1) {
  V* tag = nullptr;
  const auto c = [&](const double* x) __attribute__((always_inline)) {
    if constexpr (kFromMemory) return broadcast_from(x);
    else return broadcast(tag, *x);
  };
  const int blocks = terms / 4 * 4;
  V s0 = broadcast(tag, 0.0), s1 = s0;
  int k = 0;
  for (; k < blocks; k += 4) {
    const V g0 = load_lanes(tag, G + k * width), g1 = load_lanes(tag, G + (k + 1) * width);
    const V g2 = load_lanes(tag, G + (k + 2) * width), g3 = load_lanes(tag, G + (k + 3) * width);
    s0 += c(c0 + k) * g0 + c(c0 + k + 1) * g1 + c(c0 + k + 2) * g2 + c(c0 + k + 3) * g3;
    s1 += c(c1 + k) * g0 + c(c1 + k + 1) * g1 + c(c1 + k + 2) * g2 + c(c1 + k + 3) * g3;
  }
  for (; k < terms; ++k) {
    const V g = load_lanes(tag, G + k * width);
    s0 += c(c0 + k) * g;
    s1 += c(c1 + k) * g;
  }
  sum0 = s0;
  sum1 = s1;
}

// The values s[r[j]] of the rows of one block, one per lane.
template <class V>
[[gnu::always_inline]] inline V row_values(const double* s, const int32_t* r) {
  if constexpr (sizeof(V) == 32) return V{s[r[0]], s[r[1]], s[r[2]], s[r[3]]};
  else return V{s[r[0]], s[r[1]], s[r[2]], s[r[3]], s[r[4]], s[r[5]], s[r[6]], s[r[7]]};
}

// The last rows of a block (rows < lanes) of out plus the first lanes of
// sum, each lane taken at a fixed place: the sum stays in its register
// (lanes taken at a varying place go through memory and stall the loads).
template <class V, int W>
[[gnu::always_inline]] inline void add_rows(double* o, const V& sum, int rows) {
  if (rows > 0) o[0] += sum[0];
  if (rows > 1) o[1] += sum[1];
  if (rows > 2) o[2] += sum[2];
  if constexpr (W == 8) {
    if (rows > 3) o[3] += sum[3];
    if (rows > 4) o[4] += sum[4];
    if (rows > 5) o[5] += sum[5];
    if (rows > 6) o[6] += sum[6];
  }
}

// W rows at a time (W = 4 or 8): the block's source values of every term
// gathered once (lanes past the last row repeat the block's first row and
// are dropped), with the signs of odd-order terms or rows applied as asked,
// then every vector's sums. A single row keeps its values and sums in scalars.
template <int W, bool AVX2 = false>
[[gnu::always_inline]] inline void gather_sets_body(double* out, int64_t out_stride, const double* source,
                                                    const double* coefficients, int64_t coefficient_stride,
                                                    int sets, const int32_t* index, int count, int terms,
                                                    int signs) {
  using V = typename LanesOf<W>::type;
  alignas(64) double G[kGatherSetsDoubles];
  const double* sign = kParity.sign;
  if (count == 1) {
    const double* s = source + index[0];
    if (signs == kGatherOddTerms)
      for (int k = 0; k < terms; ++k) G[k] = s[index[k]] * sign[k];
    else
      for (int k = 0; k < terms; ++k) G[k] = s[index[k]];
    for (int v = 0; v < sets; ++v)
      out[v * out_stride] += gathered_sum<double>(G, 1, coefficients + v * coefficient_stride, terms);
    return;
  }
  for (int i = 0; i < count; i += W) {
    const int rows = count - i < W ? count - i : W;
    int32_t r[W];
    for (int j = 0; j < W; ++j) r[j] = j < rows ? index[i + j] : index[i];
    if (signs == kGatherOddTerms) {
      for (int k = 0; k < terms; ++k) {
        const V v = row_values<V>(source + index[k], r) * sign[k];
        __builtin_memcpy(G + W * k, &v, sizeof v);
      }
    } else if (signs == kGatherOddRows) {
      double gs[W];
      for (int j = 0; j < W; ++j) gs[j] = j < rows ? sign[i + j] : 1.0;
      const V g = load_lanes(static_cast<V*>(nullptr), gs);
      for (int k = 0; k < terms; ++k) {
        const V v = row_values<V>(source + index[k], r) * g;
        __builtin_memcpy(G + W * k, &v, sizeof v);
      }
    } else {
      for (int k = 0; k < terms; ++k) {
        const V v = row_values<V>(source + index[k], r);
        __builtin_memcpy(G + W * k, &v, sizeof v);
      }
    }
    const auto add = [&](int v, const V& sum) {
      double* o = out + v * out_stride + i;
      if (rows == W) {
        const V x = load_lanes(static_cast<V*>(nullptr), o) + sum;
        __builtin_memcpy(o, &x, sizeof x);
      } else {
        add_rows<V, W>(o, sum, rows);
      }
    };
    int v = 0;
    // the general shapes two vectors at a time (the fixed ones of 1, 4 and
    // 10 terms sum without a leading zero)
    if (terms != 1 && terms != 4 && terms != 10)
      for (; v + 2 <= sets; v += 2) {
        V sum0, sum1;
        gathered_sum_pair<V, AVX2 && W == 4>(G, W, coefficients + v * coefficient_stride,
                                             coefficients + (v + 1) * coefficient_stride, terms, sum0, sum1);
        add(v, sum0);
        add(v + 1, sum1);
      }
    for (; v < sets; ++v)
      add(v, gathered_sum<V, AVX2 && W == 4>(G, W, coefficients + v * coefficient_stride, terms));
  }
}

// Eight rows at a time, for at least eight rows (fewer go four at a time).
[[gnu::target("avx512f,avx512dq")]] void gather_sets_avx512(double* out, int64_t out_stride, const double* source,
                                                             const double* coefficients, int64_t coefficient_stride,
                                                             int sets, const int32_t* index, int count, int terms,
                                                             int signs) {
  gather_sets_body<8>(out, out_stride, source, coefficients, coefficient_stride, sets, index, count, terms, signs);
}

[[gnu::target("avx2")]] void gather_sets_avx2(double* out, int64_t out_stride, const double* source,
                                               const double* coefficients, int64_t coefficient_stride, int sets,
                                               const int32_t* index, int count, int terms, int signs) {
  gather_sets_body<4, true>(out, out_stride, source, coefficients, coefficient_stride, sets, index, count, terms,
                            signs);
}

void gather_sets_generic(double* out, int64_t out_stride, const double* source, const double* coefficients,
                         int64_t coefficient_stride, int sets, const int32_t* index, int count, int terms,
                         int signs) {
  gather_sets_body<4>(out, out_stride, source, coefficients, coefficient_stride, sets, index, count, terms, signs);
}

using GatherSets = void (*)(double*, int64_t, const double*, const double*, int64_t, int, const int32_t*, int, int,
                            int);
GatherSets gather_sets_kernel() {
  __builtin_cpu_init();
  return RT_CPU_SUPPORTS("avx2") ? gather_sets_avx2 : gather_sets_generic;
}
// The kernel for blocks of at least eight rows (null without AVX-512).
GatherSets gather_sets_wide_kernel() {
  __builtin_cpu_init();
  return RT_CPU_SUPPORTS("avx512f") && RT_CPU_SUPPORTS("avx512dq") ? gather_sets_avx512 : nullptr;
}

// out[v out_stride + i] += c[v c_stride] rows[i] for every set v and row i.
[[gnu::target_clones("avx512f", "avx2", "default")]] void add_scaled_rows(double* out, int64_t out_stride,
                                                                          const double* rows, const double* c,
                                                                          int64_t c_stride, int sets, int count) {
  for (int v = 0; v < sets; ++v) {
    const double a = c[v * c_stride];
    double* o = out + v * out_stride;
    for (int i = 0; i < count; ++i) o[i] += a * rows[i];
  }
}

// prim_gather_combine of one vector with the signs applied: odd-order terms
// through sign-changed coefficients, odd-order rows by subtracting their sums.
void gather_one_signed(double* out, const double* source, const double* coefficients, const int32_t* index,
                       int count, int terms, int signs) {
  if (signs == kGatherOddTerms) {
    double c[kHermiteEntries];
    for (int k = 0; k < terms; ++k) c[k] = coefficients[k] * kParity.sign[k];
    prim_gather_combine(out, source, c, index, count, terms);
    return;
  }
  // rows: the plain sums into zeroed rows, then added or subtracted
  double sums[kHermiteEntries];
  for (int i = 0; i < count; ++i) sums[i] = 0.0;
  prim_gather_combine(sums, source, coefficients, index, count, terms);
  for (int i = 0; i < count; ++i) out[i] = kParity.sign[i] > 0 ? out[i] + sums[i] : out[i] - sums[i];
}

// Fixed shapes: rows and terms of orders up to 4 and 3 against the standard
// Hermite index list (t + 41 u + 1681 v). The table offsets of every (term,
// row) are known when compiling, so the rows of each term are loaded once
// without index arithmetic and the sums run over four rows at a time (eight
// with AVX-512); every
// element takes exactly the operations of the general paths above (sums in
// the same order, the signs where they apply them, the single-vector odd-row
// form adding its sums to zero first).
constexpr int kFixedRowOrders = 5;
constexpr int kFixedTermOrders = 4;

struct PackedHermiteOffsets {
  int offset[120];  // orders 0..7, in the component order of the Cartesian tables
  constexpr PackedHermiteOffsets() : offset{} {
    int32_t triples[3 * 120] = {};
    eri_generate_cartesian_triples(triples, 7);
    for (int i = 0; i < 120; ++i) offset[i] = triples[3 * i] + 41 * triples[3 * i + 1] + 1681 * triples[3 * i + 2];
  }
};
constexpr PackedHermiteOffsets kPackedOffsets;

// The place of R(t,u,v) in a lane table (prim_hermite_coulomb_lanes).
constexpr int lane_entry(int t, int u, int v) {
  const int k = t + u + v;
  return k * (k + 1) * (k + 2) / 6 + (u + v) * (u + v + 1) / 2 + v;
}
// The lane-table offsets of the sums of packed Hermite component k (terms,
// orders up to 3) and component i (rows, orders up to 4).
struct LaneSumOffsets {
  int at[20][35];
  constexpr LaneSumOffsets() : at{} {
    int32_t t[3 * 35] = {};
    eri_generate_cartesian_triples(t, 4);
    for (int k = 0; k < 20; ++k)
      for (int i = 0; i < 35; ++i)
        at[k][i] =
            kHermiteLanes * lane_entry(t[3 * k] + t[3 * i], t[3 * k + 1] + t[3 * i + 1], t[3 * k + 2] + t[3 * i + 2]);
  }
};
constexpr LaneSumOffsets kLaneOffsets;

// Where a fixed gather reads the value of term k and row i: the standard
// table (t + 41 u + 1681 v) or a lane table (the source points at the lane).
template <bool LANES>
constexpr int fixed_source_offset(int k, int i) {
  if constexpr (LANES) return kLaneOffsets.at[k][i];
  else return kPackedOffsets.offset[k] + kPackedOffsets.offset[i];
}

template <int LR, int LT, int SIGNS, int W, bool LANES, bool AVX2>
[[gnu::always_inline]] inline void gather_fixed_body(double* out, int64_t out_stride, const double* source,
                                                     const double* coefficients, int64_t coefficient_stride,
                                                     int sets) {
  using V = typename LanesOf<W>::type;
  constexpr int NR = prim_hermite_length(LR), NT = prim_hermite_length(LT);
  constexpr int B = (NR + W - 1) / W, NP = B * W;
  // the single-vector form of odd rows: sums from zero, then signed
  const bool single = SIGNS == kGatherOddRows && NT > 1 && (sets == 1 || (NR == 1 && NT > 10));
  alignas(64) double G[NT * NP];
#pragma GCC unroll 64
  for (int k = 0; k < NT; ++k)
#pragma GCC unroll 64
    for (int i = 0; i < NP; ++i) {
      double g = i < NR ? source[fixed_source_offset<LANES>(k, i < NR ? i : 0)] : 0.0;
      if (SIGNS == kGatherOddTerms) g = g * kParity.sign[k];
      if (SIGNS == kGatherOddRows && !single) g = g * kParity.sign[i < NR ? i : 0];
      G[k * NP + i] = g;
    }
  V* tag = nullptr;
  // with AVX2, rows in several blocks and up to ten terms: each vector's
  // coefficients broadcast once into registers for all its blocks, not
  // again per block (the products are the same, c times the gathered value)
  constexpr bool kHeld = AVX2 && W == 4 && LR >= 2 && NT <= 10;
  for (int v = 0; v < sets; ++v) {
    const double* c = coefficients + v * coefficient_stride;
    double* o = out + v * out_stride;
    V held[kHeld ? NT : 1];
    if constexpr (kHeld)
#pragma GCC unroll 16
      for (int k = 0; k < NT; ++k) held[k] = broadcast_from(c + k);
#pragma GCC unroll 16
    for (int b = 0; b < B; ++b) {
      V sum;
      if constexpr (kHeld)
        sum = ordered_sum<V>(NT, [&](int k) __attribute__((always_inline)) {
          return held[k] * load_lanes(tag, G + b * W + k * NP);
        });
      else
        sum = gathered_sum<V, AVX2 && W == 4>(G + b * W, NP, c, NT);
      if (single) {
        double sg[W];
        for (int j = 0; j < W; ++j) sg[j] = b * W + j < NR ? kParity.sign[b * W + j] : 1.0;
        sum = (broadcast(tag, 0.0) + sum) * load_lanes(tag, sg);
      }
      if (b * W + W <= NR) {
        const V x = load_lanes(tag, o + b * W) + sum;
        __builtin_memcpy(o + b * W, &x, sizeof x);
      } else {
#pragma GCC unroll 8
        for (int j = 0; j < W; ++j)
          if (b * W + j < NR) o[b * W + j] += sum[j];
      }
    }
  }
}

// One row: the sums in scalars.
template <int LT, int SIGNS, bool LANES>
[[gnu::always_inline]] inline void gather_fixed_row(double* out, int64_t out_stride, const double* source,
                                                    const double* coefficients, int64_t coefficient_stride,
                                                    int sets) {
  constexpr int NT = prim_hermite_length(LT);
  const bool single = SIGNS == kGatherOddRows && NT > 1 && (sets == 1 || NT > 10);
  double G[NT];
#pragma GCC unroll 32
  for (int k = 0; k < NT; ++k) {
    double g = source[fixed_source_offset<LANES>(k, 0)];
    if (SIGNS == kGatherOddTerms) g = g * kParity.sign[k];
    G[k] = g;
  }
  for (int v = 0; v < sets; ++v) {
    const double* c = coefficients + v * coefficient_stride;
    double sum = gathered_sum<double>(G, 1, c, NT);
    if (single) sum = 0.0 + sum;
    out[v * out_stride] += sum;
  }
}

using GatherFixed = HermiteGatherKernel;
using GatherLanes = HermiteLaneGatherKernel;
struct GatherFixedTable {
  GatherFixed kernel[kFixedRowOrders][kFixedTermOrders][3];
  GatherLanes lanes[kFixedRowOrders][kFixedTermOrders][3];
  // rows of order 5 against terms of order 1 and 2 (the d-d pairs of the
  // gradient), from the standard table only; AVX2 alone (null elsewhere)
  GatherFixed order5[kFixedTermOrders][3];
};

// One shape, W rows at a time (a single row in scalars).
template <int LR, int LT, int SIGNS, int W, bool LANES = false, bool AVX2 = false>
[[gnu::always_inline]] inline void gather_fixed_shape(double* out, int64_t out_stride, const double* source,
                                                      const double* coefficients, int64_t coefficient_stride,
                                                      int sets) {
  if constexpr (LR == 0)
    gather_fixed_row<LT, SIGNS, LANES>(out, out_stride, source, coefficients, coefficient_stride, sets);
  else
    gather_fixed_body<LR, LT, SIGNS, W, LANES, AVX2>(out, out_stride, source, coefficients, coefficient_stride, sets);
}
// The same shape from the lanes of a lane table, one record after another.
template <int LR, int LT, int SIGNS, int W, bool AVX2 = false>
[[gnu::always_inline]] inline void gather_lanes_shape(double* out, int64_t out_stride, const double* lanes,
                                                      const double* const* coefficients, int64_t coefficient_stride,
                                                      int sets, int count) {
  for (int r = 0; r < count; ++r)
    gather_fixed_shape<LR, LT, SIGNS, W, true, AVX2>(out, out_stride, lanes + r, coefficients[r], coefficient_stride,
                                                     sets);
}
template <int LR, int LT, int SIGNS>
void gather_fixed_generic(double* out, int64_t out_stride, const double* source, const double* coefficients,
                          int64_t coefficient_stride, int sets) {
  gather_fixed_shape<LR, LT, SIGNS, 4>(out, out_stride, source, coefficients, coefficient_stride, sets);
}
template <int LR, int LT, int SIGNS>
[[gnu::target("avx2")]] void gather_fixed_avx2(double* out, int64_t out_stride, const double* source,
                                                const double* coefficients, int64_t coefficient_stride, int sets) {
  gather_fixed_shape<LR, LT, SIGNS, 4, false, true>(out, out_stride, source, coefficients, coefficient_stride, sets);
}
template <int LR, int LT, int SIGNS>
[[gnu::target("avx512f,avx512dq")]] void gather_fixed_avx512(double* out, int64_t out_stride, const double* source,
                                                              const double* coefficients, int64_t coefficient_stride,
                                                              int sets) {
  gather_fixed_shape<LR, LT, SIGNS, 8>(out, out_stride, source, coefficients, coefficient_stride, sets);
}

// The records-in-lanes gathers (M: one vector of the records, __m512d or
// __m256d; V: the same as a plain vector). The signs go to the coefficients
// (sign-changing a factor changes only the sign of a product): those of the
// odd-order terms changed in C, or, for the odd-order rows, a sign-changed
// copy in Cn.
template <class V, int LR, int NT, int SIGNS, class M>
[[gnu::always_inline]] inline void sign_record_coefficients(M* C, M* Cn) {
  const V minus = broadcast(static_cast<V*>(nullptr), -1.0);
  if constexpr (SIGNS == kGatherOddTerms) {
#pragma GCC unroll 32
    for (int k = 0; k < NT; ++k)
      if (kParity.sign[k] < 0) C[k] = M(V(C[k]) * minus);
  }
  if constexpr (SIGNS == kGatherOddRows && LR > 0) {
#pragma GCC unroll 32
    for (int k = 0; k < NT; ++k) Cn[k] = M(V(C[k]) * minus);
  }
}
// Row i's sums of all records from the lane table at `lanes`, with the
// products and additions of the fixed kernel in their order (the
// single-vector form of odd rows from zero, then signed).
template <class V, int NT, int SIGNS, class M>
[[gnu::always_inline]] inline M record_row_sum(const M* C, const M* Cn, const double* lanes, int i, bool single) {
  const bool negative = SIGNS == kGatherOddRows && kParity.sign[i] < 0;
  const M* f = negative && !single ? Cn : C;
  V sum = ordered_sum<V>(NT, [&](int k) __attribute__((always_inline)) {
    return V(f[k]) * load_lanes(static_cast<V*>(nullptr), lanes + fixed_source_offset<true>(k, i));
  });
  if (single) sum = (broadcast(static_cast<V*>(nullptr), 0.0) + sum) * kParity.sign[i];
  return M(sum);
}

// record_row_sum of the four rows first .. first + 3 (AVX2, twenty terms)
// at once, term by term, so that each coefficient vector is read once for
// the four rows; every row's products and sums are those of record_row_sum
// in their order (from zero, four terms at a time). Rows from NR on are
// zero. (Measured by BM_LaneGatherShapes: a quarter faster with twenty
// terms; with ten, one running sum each, slower than row after row.)
template <int NR, int NT, int SIGNS>
[[gnu::target("avx2"), gnu::always_inline]] inline void record_rows_sum4(__m256d* S, const __m256d* C,
                                                                         const __m256d* Cn, const double* lanes,
                                                                         int first, bool single) {
  static_assert(NT >= 20);
  const __m256d* f[4];
  bool live[4];
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
    const int i = first + j < NR ? first + j : 0;
    live[j] = first + j < NR;
    const bool negative = SIGNS == kGatherOddRows && kParity.sign[i] < 0;
    f[j] = negative && !single ? Cn : C;
  }
  const auto term = [&](int j, int k) __attribute__((always_inline)) {
    return times_here(Lanes(f[j][k]), lanes + fixed_source_offset<true>(k, live[j] ? first + j : 0));
  };
  // from zero, a block of four terms at a time, then the terms past them
  constexpr int blocks = NT / 4 * 4;
  Lanes sum[4];
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) sum[j] = broadcast(static_cast<Lanes*>(nullptr), 0.0);
#pragma GCC unroll 16
  for (int k = 0; k < blocks; k += 4) {
    Lanes q[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
      if (live[j]) q[j] = term(j, k);
#pragma GCC unroll 3
    for (int m = 1; m < 4; ++m)
#pragma GCC unroll 4
      for (int j = 0; j < 4; ++j)
        if (live[j]) q[j] = add_here(q[j], term(j, k + m));
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
      if (live[j]) sum[j] = add_here(sum[j], q[j]);
  }
#pragma GCC unroll 4
  for (int k = blocks; k < NT; ++k)
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j)
      if (live[j]) sum[j] = add_here(sum[j], term(j, k));
#pragma GCC unroll 4
  for (int j = 0; j < 4; ++j) {
    if (!live[j]) {
      S[j] = _mm256_setzero_pd();
      continue;
    }
    Lanes x = sum[j];
    if (single) x = (broadcast(static_cast<Lanes*>(nullptr), 0.0) + x) * kParity.sign[first + j];
    S[j] = __m256d(x);
  }
}

// GCC 12 starts several AVX-512 intrinsic results from an undefined vector
// and then warns that it may be used uninitialized; every lane is written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
// The same sums with the records in the vector lanes (AVX-512), for blocks
// of many records: the lane table is read as it is (term k and row i of all
// records in one vector), the coefficient vectors of the records are
// transposed into lanes eight terms at a time, and each row's sums of all
// records are transposed back into rows and added record after record.
// Every element takes the products and additions of the fixed kernel in
// the same order; the signs go to the coefficients (sign-changing a factor
// changes only the sign of a product), and the single-vector form of odd
// rows sums from zero and signs the sums as the fixed kernel does.
// Records past count read record 0's coefficients and are dropped.
template <int LR, int LT, int SIGNS>
[[gnu::target("avx512f,avx512dq"), gnu::always_inline]] inline void gather_across_records(
    double* out, int64_t out_stride, const double* lanes, const double* const* coefficients,
    int64_t coefficient_stride, int sets, int count) {
  constexpr int NR = prim_hermite_length(LR), NT = prim_hermite_length(LT);
  constexpr int KB = (NT + 7) / 8, RB = (NR + 7) / 8;
  const bool single = SIGNS == kGatherOddRows && NT > 1 && (sets == 1 || (NR == 1 && NT > 10));
  const double* c[kHermiteLanes];
  for (int r = 0; r < kHermiteLanes; ++r) c[r] = coefficients[r < count ? r : 0];
  for (int v = 0; v < sets; ++v) {
    const int64_t at = v * coefficient_stride;
    __m512d C[KB * 8];
#pragma GCC unroll 4
    for (int b = 0; b < KB; ++b) {
      constexpr int tail = NT % 8;
      const __mmask8 m = b + 1 < KB || tail == 0 ? 0xff : static_cast<__mmask8>((1u << tail) - 1);
#pragma GCC unroll 8
      for (int r = 0; r < 8; ++r) C[8 * b + r] = _mm512_maskz_loadu_pd(m, c[r] + at + 8 * b);
      transpose_8x8(C + 8 * b);
    }
    __m512d Cn[SIGNS == kGatherOddRows ? NT : 1];
    sign_record_coefficients<WideLanes, LR, NT, SIGNS>(C, Cn);
    double* o = out + v * out_stride;
#pragma GCC unroll 8
    for (int b = 0; b < RB; ++b) {
      __m512d S[8];
#pragma GCC unroll 8
      for (int j = 0; j < 8; ++j) {
        const int i = 8 * b + j;
        if (i >= NR) {
          S[j] = _mm512_setzero_pd();
          continue;
        }
        S[j] = record_row_sum<WideLanes, NT, SIGNS>(C, Cn, lanes, i, single);
      }
      const int rows = NR - 8 * b < 8 ? NR - 8 * b : 8;
      const __mmask8 m = static_cast<__mmask8>((1u << rows) - 1);
      if constexpr (NR == 1) {
        alignas(64) double s[8];
        _mm512_store_pd(s, S[0]);
        double x = o[0];
        for (int r = 0; r < count; ++r) x += s[r];
        o[0] = x;
        continue;
      }
      transpose_8x8(S);
      __m512d x = _mm512_maskz_loadu_pd(m, o + 8 * b);
      for (int r = 0; r < count; ++r) x = _mm512_add_pd(x, S[r]);
      _mm512_mask_storeu_pd(o + 8 * b, m, x);
    }
  }
}

#pragma GCC diagnostic pop

// gather_across_records in AVX2 registers, four records to a vector: the
// records four at a time (lanes and coefficients from record `first` on),
// each quarter of the lane table read as it is, the coefficient vectors
// transposed into lanes four terms at a time and each four rows' sums of
// the records transposed back and added record after record. Every element
// takes the products and additions of the fixed kernel in the same order,
// with the signs placed as gather_across_records places them; the records
// of a block are added before the next block's, so every output still takes
// the records in their order. Records past count read record 0's
// coefficients and are dropped.
template <int LR, int LT, int SIGNS>
[[gnu::target("avx2"), gnu::always_inline]] inline void gather_across_records_avx2(
    double* out, int64_t out_stride, const double* lanes, const double* const* coefficients,
    int64_t coefficient_stride, int sets, int count) {
  constexpr int NR = prim_hermite_length(LR), NT = prim_hermite_length(LT);
  constexpr int KB = (NT + 3) / 4, RB = (NR + 3) / 4;
  const bool single = SIGNS == kGatherOddRows && NT > 1 && (sets == 1 || (NR == 1 && NT > 10));
  for (int first = 0; first < count; first += 4) {
    const int block = count - first < 4 ? count - first : 4;
    const double* c[4];
    for (int r = 0; r < 4; ++r) c[r] = coefficients[r < block ? first + r : 0];
    const double* quarter = lanes + first;
    for (int v = 0; v < sets; ++v) {
      const int64_t at = v * coefficient_stride;
      __m256d C[KB * 4];
#pragma GCC unroll 8
      for (int b = 0; b < KB; ++b) {
#pragma GCC unroll 4
        for (int r = 0; r < 4; ++r)
          C[4 * b + r] = load_first_terms(c[r] + at + 4 * b, b + 1 < KB || NT % 4 == 0 ? 4 : NT % 4);
        transpose_4x4(C + 4 * b);
      }
      __m256d Cn[SIGNS == kGatherOddRows ? NT : 1];
      sign_record_coefficients<Lanes, LR, NT, SIGNS>(C, Cn);
      double* o = out + v * out_stride;
#pragma GCC unroll 16
      for (int b = 0; b < RB; ++b) {
        __m256d S[4];
        if constexpr (NT >= 20) {
          record_rows_sum4<NR, NT, SIGNS>(S, C, Cn, quarter, 4 * b, single);
        } else {
#pragma GCC unroll 4
          for (int j = 0; j < 4; ++j) {
            const int i = 4 * b + j;
            if (i >= NR) {
              S[j] = _mm256_setzero_pd();
              continue;
            }
            S[j] = record_row_sum<Lanes, NT, SIGNS>(C, Cn, quarter, i, single);
          }
        }
        if constexpr (NR == 1) {
          const Lanes s = Lanes(S[0]);
          double x = o[0] + s[0];
          if (block > 1) x += s[1];
          if (block > 2) x += s[2];
          if (block > 3) x += s[3];
          o[0] = x;
          continue;
        }
        transpose_4x4(S);
        // the records' sums taken at fixed places, so that they stay in
        // their registers (taken at a varying place they go through memory)
        const auto add_records = [&](const __m256d& o4) __attribute__((always_inline)) {
          Lanes x = Lanes(o4) + Lanes(S[0]);
          if (block > 1) x += Lanes(S[1]);
          if (block > 2) x += Lanes(S[2]);
          if (block > 3) x += Lanes(S[3]);
          return __m256d(x);
        };
        constexpr int tail = NR % 4;
        if (b + 1 < RB || tail == 0) {
          _mm256_storeu_pd(o + 4 * b, add_records(_mm256_loadu_pd(o + 4 * b)));
        } else {
          store_first_terms(o + 4 * b, add_records(load_first_terms(o + 4 * b, tail)), tail);
        }
      }
    }
  }
}

// The AVX-512 lane gathers: blocks of at least kAcrossRecords records put
// the records in lanes, fewer go one after another as the fixed kernel goes
// (measured on the shapes of a caffeine integral-direct build: the records
// in lanes pay for their transposes from six records where rows of order 1
// meet terms of order 2, and in full blocks of eight for rows and terms of
// orders (1,1), (2,2), (2,3), (3,1) and (3,2); elsewhere the whole-program
// profile showed no gain).
constexpr int kAcrossRecords[kFixedRowOrders][kFixedTermOrders] = {
    {9, 9, 9, 9}, {9, 8, 6, 9}, {9, 9, 8, 8}, {9, 8, 8, 9}, {9, 9, 9, 9}};
template <int LR, int LT, int SIGNS>
[[gnu::target("avx512f,avx512dq")]] void gather_lanes_avx512(double* out, int64_t out_stride, const double* lanes,
                                                              const double* const* coefficients,
                                                              int64_t coefficient_stride, int sets, int count) {
  if constexpr (kAcrossRecords[LR][LT] <= kHermiteLanes) {
    if (count >= kAcrossRecords[LR][LT]) {
      gather_across_records<LR, LT, SIGNS>(out, out_stride, lanes, coefficients, coefficient_stride, sets, count);
      return;
    }
  }
  // eight rows at a time where the fixed kernels take them so
  if (LR >= 2 && (sets >= 4 || LR == 4))
    gather_lanes_shape<LR, LT, SIGNS, 8>(out, out_stride, lanes, coefficients, coefficient_stride, sets, count);
  else
    gather_lanes_shape<LR, LT, SIGNS, 4>(out, out_stride, lanes, coefficients, coefficient_stride, sets, count);
}
template <int LR, int LT, int SIGNS>
void gather_lanes_generic(double* out, int64_t out_stride, const double* lanes, const double* const* coefficients,
                          int64_t coefficient_stride, int sets, int count) {
  gather_lanes_shape<LR, LT, SIGNS, 4>(out, out_stride, lanes, coefficients, coefficient_stride, sets, count);
}
// With AVX2 the records go four to a vector in every whole block of four
// and in a last block of three, or of two for one or two vectors, wherever
// the terms are more than one (measured by BM_LaneGatherShapes and
// BM_LaneGatherCold: a block of one record, or of two with more vectors,
// lets three or two lanes idle, and a single term leaves the fixed kernel
// too little to save; those go one record at a time as it goes).
constexpr bool across_records_avx2(int records, int sets) { return records >= 3 || (records == 2 && sets <= 2); }
template <int LR, int LT, int SIGNS>
[[gnu::target("avx2")]] void gather_lanes_avx2(double* out, int64_t out_stride, const double* lanes,
                                                const double* const* coefficients, int64_t coefficient_stride,
                                                int sets, int count) {
  const int tail = count % 4;
  const int across = LT == 0 ? 0 : across_records_avx2(tail, sets) ? count : count - tail;
  if (across > 0)
    gather_across_records_avx2<LR, LT, SIGNS>(out, out_stride, lanes, coefficients, coefficient_stride, sets, across);
  gather_lanes_shape<LR, LT, SIGNS, 4, true>(out, out_stride, lanes + across, coefficients + across,
                                             coefficient_stride, sets, count - across);
}

// isa 0 plain, 1 AVX2, 2 AVX-512.
template <int isa, int LR, int LT, int SIGNS>
constexpr GatherFixed fixed_kernel() {
  if constexpr (isa == 2) return gather_fixed_avx512<LR, LT, SIGNS>;
  else if constexpr (isa == 1) return gather_fixed_avx2<LR, LT, SIGNS>;
  else return gather_fixed_generic<LR, LT, SIGNS>;
}
template <int isa, int LR, int LT, int SIGNS>
constexpr GatherLanes lanes_kernel() {
  if constexpr (isa == 2) return gather_lanes_avx512<LR, LT, SIGNS>;
  else if constexpr (isa == 1) return gather_lanes_avx2<LR, LT, SIGNS>;
  else return gather_lanes_generic<LR, LT, SIGNS>;
}
template <int isa, int LR, int LT, int SIGNS>
void fill_fixed_kernels(GatherFixedTable& t) {
  t.kernel[LR][LT][SIGNS] = fixed_kernel<isa, LR, LT, SIGNS>();
  t.lanes[LR][LT][SIGNS] = lanes_kernel<isa, LR, LT, SIGNS>();
}
template <int LT>
void fill_order5_signs(GatherFixedTable& t) {
  t.order5[LT][kGatherNoSigns] = gather_fixed_avx2<5, LT, kGatherNoSigns>;
  t.order5[LT][kGatherOddTerms] = gather_fixed_avx2<5, LT, kGatherOddTerms>;
  t.order5[LT][kGatherOddRows] = gather_fixed_avx2<5, LT, kGatherOddRows>;
}
template <int isa, int LR, int LT>
void fill_fixed_signs(GatherFixedTable& t) {
  fill_fixed_kernels<isa, LR, LT, kGatherNoSigns>(t);
  fill_fixed_kernels<isa, LR, LT, kGatherOddTerms>(t);
  fill_fixed_kernels<isa, LR, LT, kGatherOddRows>(t);
}
template <int isa, int LR>
void fill_fixed_terms(GatherFixedTable& t) {
  fill_fixed_signs<isa, LR, 0>(t);
  fill_fixed_signs<isa, LR, 1>(t);
  fill_fixed_signs<isa, LR, 2>(t);
  fill_fixed_signs<isa, LR, 3>(t);
}
template <int isa>
GatherFixedTable fixed_table() {
  GatherFixedTable t{};
  fill_fixed_terms<isa, 0>(t);
  fill_fixed_terms<isa, 1>(t);
  fill_fixed_terms<isa, 2>(t);
  fill_fixed_terms<isa, 3>(t);
  fill_fixed_terms<isa, 4>(t);
  if constexpr (isa == 1) {
    fill_order5_signs<1>(t);
    fill_order5_signs<2>(t);
  }
  return t;
}
// The kernels for this machine: four rows at a time (AVX2 or plain) and,
// with AVX-512, eight rows at a time from order 2 on.
struct GatherFixedTables {
  GatherFixedTable narrow, wide;
  bool has_wide;
  const int32_t* standard;  // the index list the kernels are built for
};
GatherFixedTables choose_fixed_tables() {
  __builtin_cpu_init();
  GatherFixedTables t{};
  eri_cartesian_tables(nullptr, nullptr, &t.standard);
  t.narrow = RT_CPU_SUPPORTS("avx2") ? fixed_table<1>() : fixed_table<0>();
  t.has_wide = RT_CPU_SUPPORTS("avx512f") && RT_CPU_SUPPORTS("avx512dq");
  if (t.has_wide) t.wide = fixed_table<2>();
  return t;
}

// The order of each packed Hermite length up to n(5), -1 for other lengths.
struct HermiteOrders {
  int8_t of[57];
  constexpr HermiteOrders() : of{} {
    for (int n = 0; n < 57; ++n) of[n] = -1;
    for (int L = 0; L <= 5; ++L) of[prim_hermite_length(L)] = static_cast<int8_t>(L);
  }
};
constexpr HermiteOrders kHermiteOrders;

// The fixed-shape kernel for `sets` vectors, count rows and terms terms with
// this index list, or null (eight rows at a time measured faster from four
// vectors on, and for rows of order 4).
// The table of kernels for this shape and whether there is a fixed kernel.
const GatherFixedTables& fixed_tables() {
  static const GatherFixedTables tables = choose_fixed_tables();
  return tables;
}
const GatherFixedTable* fixed_gathers(int sets, int count, int terms, int* LR, int* LT) {
  const GatherFixedTables& tables = fixed_tables();
  if (count > 56 || terms > 20) return nullptr;
  *LR = kHermiteOrders.of[count];
  *LT = kHermiteOrders.of[terms];
  if ((*LR | *LT) < 0 || *LT >= kFixedTermOrders) return nullptr;
  const bool wide = tables.has_wide && *LR >= 2 && (sets >= 4 || *LR >= 4);
  return wide ? &tables.wide : &tables.narrow;
}
GatherFixed fixed_gather(const int32_t* index, int sets, int count, int terms, int signs) {
  int LR, LT;
  const GatherFixedTable* t = index == fixed_tables().standard ? fixed_gathers(sets, count, terms, &LR, &LT) : nullptr;
  if (t == nullptr) return nullptr;
  return LR < kFixedRowOrders ? t->kernel[LR][LT][signs] : t->order5[LT][signs];
}

}  // namespace

HermiteGatherKernel prim_gather_fixed_kernel(const int32_t* index, int sets, int count, int terms, int signs) {
  return sets > 0 && count > 0 ? fixed_gather(index, sets, count, terms, signs) : nullptr;
}

HermiteLaneGatherKernel prim_gather_lanes_kernel(int sets, int count, int terms, int signs) {
  int LR, LT;
  const GatherFixedTable* t = sets > 0 && count > 0 ? fixed_gathers(sets, count, terms, &LR, &LT) : nullptr;
  if (t == nullptr || LR >= kFixedRowOrders) return nullptr;
  // with AVX-512 one kernel takes every block: the records in lanes, or
  // one after another as the fixed kernel of the shape goes
  return (fixed_tables().has_wide ? fixed_tables().wide : *t).lanes[LR][LT][signs];
}

namespace {

// Steps of the lane table of order L (the generated straight-line code).
typedef double LaneVector __attribute__((vector_size(64), may_alias));
template <int L>
[[gnu::always_inline]] inline void coulomb_lane_steps(LaneVector* T, const LaneVector* b, const LaneVector& x,
                                                      const LaneVector& y, const LaneVector& z) {
  T[0] = b[L];
#include "integrals/primitives/hermite_coulomb_lanes.inc"
}

// The same values four lanes at a time (one AVX2 register each), chain by
// chain: every R of auxiliary order n a value in registers, only the
// finished entries stored (out + 8 entry: one half of the lane table).
typedef double Quad __attribute__((vector_size(32), may_alias));
template <int L>
[[gnu::target("avx2"), gnu::always_inline]] inline void coulomb_quad_steps(double* out, const Quad* b, Quad x, Quad y,
                                                                         Quad z) {
  const auto store = [out](int entry, const Quad& value)
                         __attribute__((always_inline)) { *reinterpret_cast<Quad*>(out + kHermiteLanes * entry) = value; };
#include "integrals/primitives/hermite_coulomb_quads.inc"
}

// The Boys values f[r] and centre vector c[r] of the record in lane r (the
// lanes past count repeat record 0).
struct LaneRecordRows {
  const double* f[kHermiteLanes];
  const double* c[kHermiteLanes];
};
[[gnu::always_inline]] inline LaneRecordRows lane_record_rows(const double* boys, int64_t boys_stride,
                                                              const double* centres, const int32_t* records,
                                                              int count) {
  LaneRecordRows rows;
  for (int r = 0; r < kHermiteLanes; ++r) {
    const int64_t k = records[r < count ? r : 0];
    rows.f[r] = boys + k * boys_stride;
    rows.c[r] = centres + 3 * k;
  }
  return rows;
}

// The Boys values and centres of the records in lanes (built in registers:
// vectors loaded from scalar stores would wait for the stores), then the steps.
template <int L>
[[gnu::always_inline]] inline void coulomb_lanes_body(double* out, const double* boys, int64_t boys_stride,
                                                      const double* centres, const int32_t* records, int count) {
  const LaneRecordRows rows = lane_record_rows(boys, boys_stride, centres, records, count);
  const double* const* f = rows.f;
  const double* const* c = rows.c;
  const auto lanes = [&](const double* const* p, int m) __attribute__((always_inline)) {
    return LaneVector{p[0][m], p[1][m], p[2][m], p[3][m], p[4][m], p[5][m], p[6][m], p[7][m]};
  };
  LaneVector b[L + 1];
#pragma GCC unroll 16
  for (int m = 0; m <= L; ++m) b[m] = lanes(f, m);
  coulomb_lane_steps<L>(reinterpret_cast<LaneVector*>(out), b, lanes(c, 0), lanes(c, 1), lanes(c, 2));
}

using CoulombLanes = void (*)(double*, const double*, int64_t, const double*, const int32_t*, int);
template <int L>
void coulomb_lanes_generic(double* out, const double* boys, int64_t boys_stride, const double* centres,
                           const int32_t* records, int count) {
  coulomb_lanes_body<L>(out, boys, boys_stride, centres, records, count);
}
// In AVX2 registers: the lanes of records 0..3, then 4..7.
template <int L>
[[gnu::target("avx2")]] void coulomb_lanes_avx2(double* out, const double* boys, int64_t boys_stride,
                                                 const double* centres, const int32_t* records, int count) {
  const LaneRecordRows rows = lane_record_rows(boys, boys_stride, centres, records, count);
  const double* const* f = rows.f;
  const double* const* c = rows.c;
#pragma GCC unroll 1
  for (int h = 0; h < kHermiteLanes; h += 4) {
    const auto lanes = [&](const double* const* p, int m)
                           __attribute__((always_inline)) { return Quad{p[h][m], p[h + 1][m], p[h + 2][m], p[h + 3][m]}; };
    Quad b[L + 1];
#pragma GCC unroll 16
    for (int m = 0; m <= L; ++m) b[m] = lanes(f, m);
    coulomb_quad_steps<L>(out + h, b, lanes(c, 0), lanes(c, 1), lanes(c, 2));
  }
}
// The same with the lanes made by one transpose of each record's Boys values
// (and, up to order 4, its centre vector in the last three places).
template <int L>
[[gnu::target("avx512f")]] void coulomb_lanes_avx512(double* out, const double* boys, int64_t boys_stride,
                                                      const double* centres, const int32_t* records, int count) {
  constexpr int W = kHermiteLanes;
  constexpr bool packed = L <= 4;
  constexpr __mmask8 values = static_cast<__mmask8>(L + 1 >= W ? 0xff : (1u << (L + 1)) - 1);
  const double* c[W];
  __m512d rows[W];
  for (int r = 0; r < W; ++r) {
    const int64_t k = records[r < count ? r : 0];
    c[r] = centres + 3 * k;
    rows[r] = _mm512_maskz_loadu_pd(values, boys + k * boys_stride);
    if constexpr (packed) rows[r] = _mm512_mask_loadu_pd(rows[r], 0xe0, c[r] - 5);
  }
  transpose_8x8(rows);
  LaneVector b[L + 1];
  for (int m = 0; m <= L && m < W; ++m) b[m] = rows[m];
  const auto lanes = [&](const double* const* p, int m) __attribute__((always_inline)) {
    return LaneVector{p[0][m], p[1][m], p[2][m], p[3][m], p[4][m], p[5][m], p[6][m], p[7][m]};
  };
  if constexpr (L >= W) {
    const double* f[W];
    for (int r = 0; r < W; ++r) f[r] = boys + records[r < count ? r : 0] * boys_stride;
    b[W] = lanes(f, W);
  }
  if constexpr (packed) coulomb_lane_steps<L>(reinterpret_cast<LaneVector*>(out), b, rows[5], rows[6], rows[7]);
  else coulomb_lane_steps<L>(reinterpret_cast<LaneVector*>(out), b, lanes(c, 0), lanes(c, 1), lanes(c, 2));
}

// From lane-major Boys values and the centre vectors of consecutive records.
using CoulombLanesMajor = void (*)(double*, const double*, const double*, int);
template <int L>
void coulomb_lanes_major_generic(double* out, const double* boys, const double* centres, int count) {
  constexpr int W = kHermiteLanes;
  LaneVector b[L + 1], x{}, y{}, z{};
  for (int m = 0; m <= L; ++m)
    for (int r = 0; r < W; ++r) b[m][r] = boys[W * m + r];
  for (int r = 0; r < count; ++r) {
    x[r] = centres[3 * r];
    y[r] = centres[3 * r + 1];
    z[r] = centres[3 * r + 2];
  }
  coulomb_lane_steps<L>(reinterpret_cast<LaneVector*>(out), b, x, y, z);
}
// The centres of four records (12 values in a row, those from `left` on
// read as zeros) taken apart into x, y and z of the four lanes.
[[gnu::target("avx2"), gnu::always_inline]] inline void centre_quad(__m256d* xyz, const double* centres, int left) {
  const __m256i first = _mm256_setr_epi64x(0, 1, 2, 3);
  __m256d a[3];
#pragma GCC unroll 3
  for (int i = 0; i < 3; ++i)
    a[i] = _mm256_maskload_pd(centres + 4 * i, _mm256_cmpgt_epi64(_mm256_set1_epi64x(left - 4 * i), first));
  // a0 = x0 y0 z0 x1, a1 = y1 z1 x2 y2, a2 = z2 x3 y3 z3
  const __m256d xy = _mm256_blend_pd(a[0], a[1], 0xc);          // x0 y0 x2 y2
  const __m256d zx = _mm256_permute2f128_pd(a[0], a[2], 0x21);  // z0 x1 z2 x3
  const __m256d yz = _mm256_blend_pd(a[1], a[2], 0xc);          // y1 z1 y3 z3
  xyz[0] = _mm256_shuffle_pd(xy, zx, 0xa);
  xyz[1] = _mm256_shuffle_pd(xy, yz, 0x5);
  xyz[2] = _mm256_shuffle_pd(zx, yz, 0xa);
}
// The Boys values loaded as they are; the centres of up to eight records
// taken apart four records at a time; the lanes of records 0..3, then 4..7.
template <int L>
[[gnu::target("avx2")]] void coulomb_lanes_major_avx2(double* out, const double* boys, const double* centres,
                                                       int count) {
  constexpr int W = kHermiteLanes;
#pragma GCC unroll 1
  for (int h = 0; h < W; h += 4) {
    Quad b[L + 1];
#pragma GCC unroll 16
    for (int m = 0; m <= L; ++m) b[m] = _mm256_loadu_pd(boys + W * m + h);
    __m256d xyz[3];
    centre_quad(xyz, centres + 3 * h, 3 * (count - h));
    coulomb_quad_steps<L>(out + h, b, xyz[0], xyz[1], xyz[2]);
  }
}
// Coordinate a of record r is element e = 3 r + a of the 24 centre values
// p0 p1 p2: taken from p0 and p1 while e < 16, then from p2.
constexpr int64_t centre_first(int a, int r) { return 3 * r + a < 16 ? 3 * r + a : 0; }
constexpr int64_t centre_last(int a, int r) { return 3 * r + a < 16 ? r : 3 * r + a - 8; }
template <int a>
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d centre_lanes(__m512d p0, __m512d p1, __m512d p2) {
  const __m512i f = _mm512_setr_epi64(centre_first(a, 0), centre_first(a, 1), centre_first(a, 2), centre_first(a, 3),
                                      centre_first(a, 4), centre_first(a, 5), centre_first(a, 6), centre_first(a, 7));
  const __m512i l = _mm512_setr_epi64(centre_last(a, 0), centre_last(a, 1), centre_last(a, 2), centre_last(a, 3),
                                      centre_last(a, 4), centre_last(a, 5), centre_last(a, 6), centre_last(a, 7));
  return _mm512_permutex2var_pd(_mm512_permutex2var_pd(p0, f, p1), l, p2);
}
[[gnu::target("avx512f"), gnu::always_inline]] inline __m512d centre_part(const double* centres, int left) {
  const __mmask8 live = left >= 8 ? 0xff : left <= 0 ? 0 : static_cast<__mmask8>((1u << left) - 1);
  return _mm512_maskz_loadu_pd(live, centres);
}
// The Boys values loaded as they are; the centres of up to eight records
// (24 values in a row) loaded under a mask and taken apart by permutes.
template <int L>
[[gnu::target("avx512f")]] void coulomb_lanes_major_avx512(double* out, const double* boys, const double* centres,
                                                            int count) {
  constexpr int W = kHermiteLanes;
  LaneVector b[L + 1];
#pragma GCC unroll 16
  for (int m = 0; m <= L; ++m) b[m] = _mm512_loadu_pd(boys + W * m);
  const int n = 3 * count;
  const __m512d p0 = centre_part(centres, n), p1 = centre_part(centres + W, n - W),
                p2 = centre_part(centres + 2 * W, n - 2 * W);
  coulomb_lane_steps<L>(reinterpret_cast<LaneVector*>(out), b, centre_lanes<0>(p0, p1, p2),
                        centre_lanes<1>(p0, p1, p2), centre_lanes<2>(p0, p1, p2));
}
struct CoulombLaneKernels {
  CoulombLanes order[kHermiteLaneOrders + 1];
  CoulombLanesMajor major[kHermiteLaneOrders + 1];
};
template <int isa, int... L>
CoulombLaneKernels coulomb_lane_kernels(std::integer_sequence<int, L...>) {
  if constexpr (isa == 2)
    return {{nullptr, coulomb_lanes_avx512<L + 1>...}, {nullptr, coulomb_lanes_major_avx512<L + 1>...}};
  else if constexpr (isa == 1)
    return {{nullptr, coulomb_lanes_avx2<L + 1>...}, {nullptr, coulomb_lanes_major_avx2<L + 1>...}};
  else return {{nullptr, coulomb_lanes_generic<L + 1>...}, {nullptr, coulomb_lanes_major_generic<L + 1>...}};
}
CoulombLaneKernels choose_coulomb_lanes() {
  const auto orders = std::make_integer_sequence<int, kHermiteLaneOrders>();
  const int level = vector_level();
  if (level == 2) return coulomb_lane_kernels<2>(orders);
  if (level == 1) return coulomb_lane_kernels<1>(orders);
  return coulomb_lane_kernels<0>(orders);
}

const CoulombLaneKernels& coulomb_lanes() {
  static const CoulombLaneKernels kernels = choose_coulomb_lanes();
  return kernels;
}

}  // namespace

void prim_hermite_coulomb_lanes(double* out, const double* boys, int64_t boys_stride, const double* centres,
                                const int32_t* records, int count, int L) {
  coulomb_lanes().order[L](out, boys, boys_stride, centres, records, count);
}

void prim_hermite_coulomb_lanes_major(double* out, const double* boys, const double* centres, int count, int L) {
  coulomb_lanes().major[L](out, boys, centres, count);
}

void prim_gather_combine_sets(double* out, int64_t out_stride, const double* source, const double* coefficients,
                              int64_t coefficient_stride, int sets, const int32_t* index, int count, int terms) {
  prim_gather_combine_sets_signed(out, out_stride, source, coefficients, coefficient_stride, sets, index, count,
                                  terms, kGatherNoSigns);
}

void prim_gather_combine_sets_signed(double* out, int64_t out_stride, const double* source,
                                     const double* coefficients, int64_t coefficient_stride, int sets,
                                     const int32_t* index, int count, int terms, int signs) {
  if (count <= 0 || sets <= 0) return;
  if (const GatherFixed fixed = fixed_gather(index, sets, count, terms, signs)) {
    fixed(out, out_stride, source, coefficients, coefficient_stride, sets);
    return;
  }
  if (terms == 1 && count < 4) {
    // one term (of order 0): every vector adds a multiple of the same rows
    const double* s = source + index[0];
    for (int v = 0; v < sets; ++v) {
      const double c = coefficients[v * coefficient_stride];
      double* o = out + v * out_stride;
      if (signs == kGatherOddRows)
        for (int i = 0; i < count; ++i) o[i] += c * (s[index[i]] * kParity.sign[i]);
      else
        for (int i = 0; i < count; ++i) o[i] += c * s[index[i]];
    }
    return;
  }
  if (terms == 1 && count <= kHermiteEntries) {
    // the same with the rows gathered (and signed) once
    const double* s = source + index[0];
    double rows[kHermiteEntries];
    if (signs == kGatherOddRows)
      for (int i = 0; i < count; ++i) rows[i] = s[index[i]] * kParity.sign[i];
    else
      for (int i = 0; i < count; ++i) rows[i] = s[index[i]];
    add_scaled_rows(out, out_stride, rows, coefficients, coefficient_stride, sets, count);
    return;
  }
  // one vector, or one row against many terms (where the shared values save
  // less than they cost): one gather per vector
  if (sets == 1 || (count == 1 && terms > 10) || 4 * static_cast<int64_t>(terms) > kGatherSetsDoubles) {
    for (int s = 0; s < sets; ++s) {
      double* o = out + s * out_stride;
      const double* c = coefficients + s * coefficient_stride;
      if (signs == kGatherNoSigns) prim_gather_combine(o, source, c, index, count, terms);
      else gather_one_signed(o, source, c, index, count, terms, signs);
    }
    return;
  }
  static const GatherSets kernel = gather_sets_kernel();
  static const GatherSets wide = gather_sets_wide_kernel();
  if (wide != nullptr && count >= 8 && 8 * static_cast<int64_t>(terms) <= kGatherSetsDoubles) {
    wide(out, out_stride, source, coefficients, coefficient_stride, sets, index, count, terms, signs);
    return;
  }
  kernel(out, out_stride, source, coefficients, coefficient_stride, sets, index, count, terms, signs);
}

void prim_hermite_parity_flip(double* vector, int L) {
  const int top = L < 21 ? L : 21;
  for (int k = 1; k <= top; k += 2) {
    const int first = prim_hermite_length(k - 1);
    const int last = prim_hermite_length(k);
    for (int i = first; i < last; ++i) vector[i] = -vector[i];
  }
}

namespace {

template <int L>
[[gnu::always_inline]] inline double hermite_dot(const double* a, const double* b) {
  constexpr int n = prim_hermite_length(L);
  if constexpr (n < 8) {
    double s = a[0] * b[0];
#pragma GCC unroll 8
    for (int i = 1; i < n; ++i) s += a[i] * b[i];
    return s;
  } else {
    // eight partial sums of every eighth term (the terms past the last whole
    // block to the first), summed pairwise. They start from the first
    // products, not from zero: that differs only where a partial sum is
    // zero, in its sign, and so the total only where every partial sum is
    // -0; one +0 added at the end makes that total +0, as sums from +0
    // give, and changes no other value.
    double s0 = a[0] * b[0], s1 = a[1] * b[1], s2 = a[2] * b[2], s3 = a[3] * b[3];
    double s4 = a[4] * b[4], s5 = a[5] * b[5], s6 = a[6] * b[6], s7 = a[7] * b[7];
    constexpr int blocks = n / 8 * 8;
    for (int i = 8; i < blocks; i += 8) {
      s0 += a[i] * b[i];
      s1 += a[i + 1] * b[i + 1];
      s2 += a[i + 2] * b[i + 2];
      s3 += a[i + 3] * b[i + 3];
      s4 += a[i + 4] * b[i + 4];
      s5 += a[i + 5] * b[i + 5];
      s6 += a[i + 6] * b[i + 6];
      s7 += a[i + 7] * b[i + 7];
    }
    for (int i = blocks; i < n; ++i) s0 += a[i] * b[i];
    return 0.0 + (((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7)));
  }
}

// Dot blocks with the columns in the lanes of vector registers: W columns
// of b are laid out term by term (lane j of term i holds b_{c+j}(i), lanes
// past the last column zero), and each lane sums its dot with the
// operations of hermite_dot in their order (one running sum below eight
// terms; else eight partial sums, the terms past the last whole block added
// to the first, and the same pairwise sum and +0 at the end).
constexpr int kLaneDotMaxOrder = 6;

// The lane layout of `width` <= W vectors of n terms at b + j stride:
// T[i W + j] = b_j(i), the lanes past the last vector zero. The vectors are
// transposed in registers, W terms at a time (the terms past n loaded as
// zeros and not stored).
template <int n>
[[gnu::target("avx512f"), gnu::always_inline]] inline void dot_lanes_layout_8(double* T, const double* b,
                                                                             int64_t stride, int width) {
#pragma GCC unroll 16
  for (int i0 = 0; i0 < n; i0 += 8) {
    const int m = n - i0 < 8 ? n - i0 : 8;
    const __mmask8 terms = static_cast<__mmask8>((1u << m) - 1);
    __m512d r[8];
#pragma GCC unroll 8
    for (int j = 0; j < 8; ++j)
      r[j] = j < width ? _mm512_maskz_loadu_pd(terms, b + j * stride + i0) : _mm512_setzero_pd();
    transpose_8x8(r);
#pragma GCC unroll 8
    for (int i = 0; i < m; ++i) _mm512_store_pd(T + (i0 + i) * 8, r[i]);
  }
}
template <int n>
[[gnu::target("avx2"), gnu::always_inline]] inline void dot_lanes_layout_4(double* T, const double* b,
                                                                          int64_t stride, int width) {
#pragma GCC unroll 32
  for (int i0 = 0; i0 < n; i0 += 4) {
    const int m = n - i0 < 4 ? n - i0 : 4;
    __m256d r[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) r[j] = j >= width ? _mm256_setzero_pd() : load_first_terms(b + j * stride + i0, m);
    transpose_4x4(r);
#pragma GCC unroll 4
    for (int i = 0; i < m; ++i) _mm256_store_pd(T + (i0 + i) * 4, r[i]);
  }
}

// The first `width` lanes of a sum stored to (or added to) o .. o + width - 1,
// each output taking what the scalar stores gave it (o + sum), four lanes at
// a time, so that the callers in both widths share one body.
template <bool Add>
[[gnu::target("avx2"), gnu::always_inline]] inline void store_first_lanes(double* o, const Lanes& sum, int width) {
  __m256d v = reinterpret_cast<__m256d>(sum);
  if constexpr (Add) v = _mm256_add_pd(load_first_terms(o, width), v);
  store_first_terms(o, v, width);
}
// The first `width` lanes of a sum stored to (or added to) o, o + stride, ...
// (lanes taken at fixed places in registers, not through memory).
template <bool Add>
[[gnu::target("avx2"), gnu::always_inline]] inline void store_strided_lanes(double* o, int64_t stride, const Lanes& sum,
                                                                            int width) {
  const __m256d v = reinterpret_cast<__m256d>(sum);
  if (width <= 0) return;
  const __m128d lo = _mm256_castpd256_pd128(v), hi = _mm256_extractf128_pd(v, 1);
  const auto put = [](double* p, __m128d x) __attribute__((always_inline)) {
    if constexpr (Add) x = _mm_add_sd(_mm_load_sd(p), x);
    _mm_store_sd(p, x);
  };
  put(o, lo);
  if (width > 1) put(o + stride, _mm_unpackhi_pd(lo, lo));
  if (width > 2) put(o + 2 * stride, hi);
  if (width > 3) put(o + 3 * stride, _mm_unpackhi_pd(hi, hi));
}
template <bool Add>
[[gnu::target("avx2"), gnu::always_inline]] inline void store_first_lanes(double* o, const WideLanes& sum, int width) {
  Lanes half[2];
  __builtin_memcpy(half, &sum, sizeof sum);
  if (width >= 4) {
    Lanes x = half[0];
    if constexpr (Add) x = load_lanes(static_cast<Lanes*>(nullptr), o) + x;
    __builtin_memcpy(o, &x, sizeof x);
    store_first_lanes<Add>(o + 4, half[1], width - 4);
  } else {
    store_first_lanes<Add>(o, half[0], width);
  }
}

// The dots of `rows` rows of a with `width` <= W columns laid out in T.
template <int L, bool Add, int W>
[[gnu::target("avx2"), gnu::always_inline]] inline void hermite_dot_lanes_rows(double* out, int64_t row_stride, int64_t col_stride,
                                                          const double* a, int64_t a_stride, int rows,
                                                          const double* T, int width) {
  using V = typename LanesOf<W>::type;
  V* tag = nullptr;
  constexpr int n = prim_hermite_length(L);
  alignas(64) double lanes[W];
  for (int r = 0; r < rows; ++r) {
    const double* x = a + r * a_stride;
    auto term = [&](int i) __attribute__((always_inline)) {
      if constexpr (W == 4) return broadcast_from(x + i) * load_lanes(tag, T + i * W);
      else return broadcast(tag, x[i]) * load_lanes(tag, T + i * W);
    };
    V sum;
    if constexpr (n < 8) {
      sum = term(0);
#pragma GCC unroll 8
      for (int i = 1; i < n; ++i) sum += term(i);
    } else {
      constexpr int blocks = n / 8 * 8;
      V s0 = term(0), s1 = term(1), s2 = term(2), s3 = term(3);
      V s4 = term(4), s5 = term(5), s6 = term(6), s7 = term(7);
#pragma GCC unroll 16
      for (int i = 8; i < blocks; i += 8) {
        s0 += term(i);
        s1 += term(i + 1);
        s2 += term(i + 2);
        s3 += term(i + 3);
        s4 += term(i + 4);
        s5 += term(i + 5);
        s6 += term(i + 6);
        s7 += term(i + 7);
      }
#pragma GCC unroll 8
      for (int i = blocks; i < n; ++i) s0 += term(i);
      sum = broadcast(tag, 0.0) + (((s0 + s1) + (s2 + s3)) + ((s4 + s5) + (s6 + s7)));
    }
    double* o = out + r * row_stride;
    if (col_stride == 1 && width == W) {
      if constexpr (Add) sum += load_lanes(tag, o);
      __builtin_memcpy(o, &sum, sizeof sum);
      continue;
    }
    if (col_stride == 1) {
      store_first_lanes<Add>(o, sum, width);
      continue;
    }
    if constexpr (W == 4) {
      store_strided_lanes<Add>(o, col_stride, sum, width);
      continue;
    }
    __builtin_memcpy(lanes, &sum, sizeof sum);
    for (int j = 0; j < width; ++j) {
      if constexpr (Add) o[j * col_stride] += lanes[j];
      else o[j * col_stride] = lanes[j];
    }
  }
}

template <int L, bool Add>
[[gnu::target("avx512f")]] void hermite_dot_block_avx512(double* out, int64_t row_stride, int64_t col_stride,
                                                         const double* a, int64_t a_stride, int rows,
                                                         const double* b, int64_t b_stride, int cols) {
  alignas(64) double T[prim_hermite_length(L) * 8];
  for (int c0 = 0; c0 < cols; c0 += 8) {
    const int width = cols - c0 < 8 ? cols - c0 : 8;
    dot_lanes_layout_8<prim_hermite_length(L)>(T, b + c0 * b_stride, b_stride, width);
    hermite_dot_lanes_rows<L, Add, 8>(out + c0 * col_stride, row_stride, col_stride, a, a_stride, rows, T, width);
  }
}
template <int L, bool Add>
[[gnu::target("avx2")]] void hermite_dot_block_avx2(double* out, int64_t row_stride, int64_t col_stride,
                                                    const double* a, int64_t a_stride, int rows, const double* b,
                                                    int64_t b_stride, int cols) {
  alignas(32) double T[prim_hermite_length(L) * 4];
  for (int c0 = 0; c0 < cols; c0 += 4) {
    const int width = cols - c0 < 4 ? cols - c0 : 4;
    dot_lanes_layout_4<prim_hermite_length(L)>(T, b + c0 * b_stride, b_stride, width);
    hermite_dot_lanes_rows<L, Add, 4>(out + c0 * col_stride, row_stride, col_stride, a, a_stride, rows, T, width);
  }
}

// Order-1 dots (four terms) of M = 2-4 rows of a in the lanes of one
// register: the rows laid out term by term (A_i lane r = a_r(i), by a 4 x 4
// transpose, zero lanes past the last row), then per column of b four
// products and three sums in hermite_dot's order, each lane r stored to its
// output (two elements at a time where the rows are adjacent).
template <int M, bool Add>
[[gnu::target("avx2")]] void hermite_dot_block_order1_rows(double* out, int64_t row_stride, int64_t col_stride,
                                                           const double* a, int64_t a_stride, int,
                                                           const double* b, int64_t b_stride, int cols) {
  static_assert(M >= 2 && M <= 4);
  const __m256d z = _mm256_setzero_pd();
  __m256d A[4] = {_mm256_loadu_pd(a), _mm256_loadu_pd(a + a_stride), M > 2 ? _mm256_loadu_pd(a + 2 * a_stride) : z,
                  M > 3 ? _mm256_loadu_pd(a + 3 * a_stride) : z};
  transpose_4x4(A);
  const __m256d A0 = A[0], A1 = A[1], A2 = A[2], A3 = A[3];
  const auto put = [](double* o, __m128d v) {
    if constexpr (Add) v = _mm_add_sd(_mm_load_sd(o), v);
    _mm_store_sd(o, v);
  };
  const auto put_pair = [](double* o, __m128d v) {
    if constexpr (Add) v = _mm_add_pd(_mm_loadu_pd(o), v);
    _mm_storeu_pd(o, v);
  };
  for (int c = 0; c < cols; ++c) {
    const double* y = b + c * b_stride;
    __m256d s = _mm256_mul_pd(A0, _mm256_broadcast_sd(y));
    s = _mm256_add_pd(s, _mm256_mul_pd(A1, _mm256_broadcast_sd(y + 1)));
    s = _mm256_add_pd(s, _mm256_mul_pd(A2, _mm256_broadcast_sd(y + 2)));
    s = _mm256_add_pd(s, _mm256_mul_pd(A3, _mm256_broadcast_sd(y + 3)));
    double* o = out + c * col_stride;
    const __m128d lo = _mm256_castpd256_pd128(s), hi = _mm256_extractf128_pd(s, 1);
    if (row_stride == 1) {
      put_pair(o, lo);
      if constexpr (M == 3) put(o + 2, hi);
      if constexpr (M == 4) put_pair(o + 2, hi);
    } else {
      put(o, lo);
      put(o + row_stride, _mm_unpackhi_pd(lo, lo));
      if constexpr (M > 2) put(o + 2 * row_stride, hi);
      if constexpr (M > 3) put(o + 3 * row_stride, _mm_unpackhi_pd(hi, hi));
    }
  }
}

// The dot blocks' vector level (0 before it is set: every form gives the
// same values).
const int kDotBlockLevel = vector_level();

// How a dot block is summed: one dot at a time, or W of them in the lanes
// of a register, the lanes over the columns (each row of a broadcast) or
// over the rows (each column of b broadcast; x y = y x, so the dots are the
// same bit for bit); at order 1 the rows four at a time in fixed lanes.
enum DotBlockForm { kDotsOneByOne, kDotsColumns8, kDotsColumns4, kDotsRows8, kDotsRows4, kDotsOrder1Rows };

// Relative cost of W lanes over `lanes` dots against `others`: per block of
// lanes the vectors laid out term by term (transposed in registers), then
// one pass over the n terms for each of the others; a scalar store per lane
// unless the lanes lie side by side in out (`contiguous`) and fill the
// register. In quarters of a multiply-add, as BM_HermiteDotBlockMix
// measures the shapes of the integral-direct build on this machine (one dot
// at a time: 3 n + 8 each). Lanes that fill half a register or less never
// paid there. (A part of a register with its lanes side by side is now
// stored under a mask, cheaper than this counts it; counting it so keeps
// the choices that the stored path measured best.)
constexpr int64_t kDotNeverCheaper = int64_t{1} << 62;
constexpr int64_t dot_lanes_cost(int n, int W, int lanes, int others, bool contiguous) {
  if (others < 1 || 2 * lanes <= W) return kDotNeverCheaper;
  const int64_t blocks = (lanes + W - 1) / W;
  const int64_t full = contiguous ? lanes / W : 0;
  const int64_t scalar_stores = static_cast<int64_t>(lanes - full * W) * others;
  const int64_t layout = W == 8 ? 3 * W * n / 2 : 2 * W * n;
  return blocks * (layout + others * (4 * n + 16)) + 8 * scalar_stores;
}

// The cheapest form for this shape at this vector level (2 AVX-512, 1 AVX2).
// Order 1 with two to four rows takes them in fixed lanes, which measured
// faster than every other form with four rows up to nine columns and with
// two or three rows up to fifteen (where the column lanes come level).
template <int L>
DotBlockForm dot_block_form(int level, bool rows_adjacent, bool columns_adjacent, int rows, int cols) {
  constexpr int n = prim_hermite_length(L);
  if (L == 1 && level >= 1 && rows >= 2 && rows <= 4 && cols >= 1 && cols <= (rows < 4 ? 15 : 9))
    return kDotsOrder1Rows;
  DotBlockForm best = kDotsOneByOne;
  int64_t cost = static_cast<int64_t>(rows) * cols * (3 * n + 8);
  const auto consider = [&](DotBlockForm form, int64_t c) {
    if (c < cost) {
      cost = c;
      best = form;
    }
  };
  if (level >= 1) {
    consider(kDotsColumns4, dot_lanes_cost(n, 4, cols, rows, columns_adjacent));
    consider(kDotsRows4, dot_lanes_cost(n, 4, rows, cols, rows_adjacent));
  }
  if (level == 2) {
    consider(kDotsColumns8, dot_lanes_cost(n, 8, cols, rows, columns_adjacent));
    consider(kDotsRows8, dot_lanes_cost(n, 8, rows, cols, rows_adjacent));
  }
  return best;
}

// The forms of the small shapes, chosen once: [adjacent rows][adjacent
// columns][rows][cols] (all zero, one dot at a time, until it is filled).
constexpr int kDotFormShapes = 17;
struct DotBlockForms {
  uint8_t form[2][2][kDotFormShapes][kDotFormShapes];
};
template <int L>
DotBlockForms dot_block_forms() {
  DotBlockForms t{};
  const int level = vector_level();
  for (int ra = 0; ra < 2; ++ra)
    for (int ca = 0; ca < 2; ++ca)
      for (int r = 0; r < kDotFormShapes; ++r)
        for (int c = 0; c < kDotFormShapes; ++c) t.form[ra][ca][r][c] = dot_block_form<L>(level, ra, ca, r, c);
  return t;
}
template <int L>
const DotBlockForms kDotBlockForms = dot_block_forms<L>();

template <int L, bool Add>
void hermite_dot_block(double* out, int64_t row_stride, int64_t col_stride, const double* a, int64_t a_stride,
                       int rows, const double* b, int64_t b_stride, int cols) {
  if constexpr (L >= 1 && L <= kLaneDotMaxOrder) {
    const bool ra = row_stride == 1, ca = col_stride == 1;
    const int form = rows < kDotFormShapes && cols < kDotFormShapes
                         ? kDotBlockForms<L>.form[ra][ca][rows][cols]
                         : static_cast<int>(dot_block_form<L>(kDotBlockLevel, ra, ca, rows, cols));
    switch (form) {
      case kDotsColumns8:
        return hermite_dot_block_avx512<L, Add>(out, row_stride, col_stride, a, a_stride, rows, b, b_stride, cols);
      case kDotsColumns4:
        return hermite_dot_block_avx2<L, Add>(out, row_stride, col_stride, a, a_stride, rows, b, b_stride, cols);
      case kDotsRows8:
        return hermite_dot_block_avx512<L, Add>(out, col_stride, row_stride, b, b_stride, cols, a, a_stride, rows);
      case kDotsRows4:
        return hermite_dot_block_avx2<L, Add>(out, col_stride, row_stride, b, b_stride, cols, a, a_stride, rows);
      case kDotsOrder1Rows:
        if constexpr (L == 1) {
          const auto kernel = rows == 2   ? hermite_dot_block_order1_rows<2, Add>
                              : rows == 3 ? hermite_dot_block_order1_rows<3, Add>
                                          : hermite_dot_block_order1_rows<4, Add>;
          return kernel(out, row_stride, col_stride, a, a_stride, rows, b, b_stride, cols);
        }
        break;
      default:
        break;
    }
  }
  for (int r = 0; r < rows; ++r) {
    const double* x = a + r * a_stride;
    double* o = out + r * row_stride;
    for (int c = 0; c < cols; ++c) {
      const double v = hermite_dot<L>(x, b + c * b_stride);
      if constexpr (Add) o[c * col_stride] += v;
      else o[c * col_stride] = v;
    }
  }
}

}  // namespace

const HermiteDotBlockKernel prim_hermite_dot_block_kernels[23] = {
    hermite_dot_block<0, false>, hermite_dot_block<1, false>, hermite_dot_block<2, false>,
    hermite_dot_block<3, false>, hermite_dot_block<4, false>, hermite_dot_block<5, false>,
    hermite_dot_block<6, false>, hermite_dot_block<7, false>, hermite_dot_block<8, false>,
    hermite_dot_block<9, false>, hermite_dot_block<10, false>, hermite_dot_block<11, false>,
    hermite_dot_block<12, false>, hermite_dot_block<13, false>, hermite_dot_block<14, false>,
    hermite_dot_block<15, false>, hermite_dot_block<16, false>, hermite_dot_block<17, false>,
    hermite_dot_block<18, false>, hermite_dot_block<19, false>, hermite_dot_block<20, false>,
    hermite_dot_block<21, false>, hermite_dot_block<22, false>};
const HermiteDotBlockKernel prim_hermite_dot_add_block_kernels[23] = {
    hermite_dot_block<0, true>, hermite_dot_block<1, true>, hermite_dot_block<2, true>,
    hermite_dot_block<3, true>, hermite_dot_block<4, true>, hermite_dot_block<5, true>,
    hermite_dot_block<6, true>, hermite_dot_block<7, true>, hermite_dot_block<8, true>,
    hermite_dot_block<9, true>, hermite_dot_block<10, true>, hermite_dot_block<11, true>,
    hermite_dot_block<12, true>, hermite_dot_block<13, true>, hermite_dot_block<14, true>,
    hermite_dot_block<15, true>, hermite_dot_block<16, true>, hermite_dot_block<17, true>,
    hermite_dot_block<18, true>, hermite_dot_block<19, true>, hermite_dot_block<20, true>,
    hermite_dot_block<21, true>, hermite_dot_block<22, true>};

#define KELVANE_HERMITE_DOT(L) \
  double prim_hermite_dot_##L(const double* a, const double* b) { return hermite_dot<L>(a, b); }
KELVANE_HERMITE_DOT(0)
KELVANE_HERMITE_DOT(1)
KELVANE_HERMITE_DOT(2)
KELVANE_HERMITE_DOT(3)
KELVANE_HERMITE_DOT(4)
KELVANE_HERMITE_DOT(5)
KELVANE_HERMITE_DOT(6)
KELVANE_HERMITE_DOT(7)
KELVANE_HERMITE_DOT(8)
KELVANE_HERMITE_DOT(9)
KELVANE_HERMITE_DOT(10)
KELVANE_HERMITE_DOT(11)
KELVANE_HERMITE_DOT(12)
KELVANE_HERMITE_DOT(13)
KELVANE_HERMITE_DOT(14)
KELVANE_HERMITE_DOT(15)
KELVANE_HERMITE_DOT(16)
KELVANE_HERMITE_DOT(17)
KELVANE_HERMITE_DOT(18)
KELVANE_HERMITE_DOT(19)
KELVANE_HERMITE_DOT(20)
KELVANE_HERMITE_DOT(21)
KELVANE_HERMITE_DOT(22)
#undef KELVANE_HERMITE_DOT

const HermiteDotKernel prim_hermite_dot_kernels[23] = {
    prim_hermite_dot_0,  prim_hermite_dot_1,  prim_hermite_dot_2,  prim_hermite_dot_3,  prim_hermite_dot_4,
    prim_hermite_dot_5,  prim_hermite_dot_6,  prim_hermite_dot_7,  prim_hermite_dot_8,  prim_hermite_dot_9,
    prim_hermite_dot_10, prim_hermite_dot_11, prim_hermite_dot_12, prim_hermite_dot_13, prim_hermite_dot_14,
    prim_hermite_dot_15, prim_hermite_dot_16, prim_hermite_dot_17, prim_hermite_dot_18, prim_hermite_dot_19,
    prim_hermite_dot_20, prim_hermite_dot_21, prim_hermite_dot_22};

}  // namespace kelvane
