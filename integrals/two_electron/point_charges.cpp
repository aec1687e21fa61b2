// Coupling of pair-list Hermite storage with point charges and Gaussian
// charges. For a record and a charge at C the Boys values use R2 = |P - C|^2,
// the effective exponent s = p (point charge) or p T / (p + T), and the
// prefactor K / pi^(3/2), so that value 0 is the potential at C of the
// record's Gaussian product felt by a unit positive charge; the Hermite
// Coulomb table R of the vector P - C then gives its derivatives with respect
// to P.
#include "integrals/two_electron/point_charges.h"

#include <immintrin.h>

#include <cmath>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/hermite_coulomb_scratch.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

struct ChargeScratch : HermiteCoulombScratch {
  // R of the record and the charge at C for the given order and prefactor
  // (the prefactor multiplies K / pi^(3/2)).
  void build(const PrimitivePair& r, const double* C, double T, double factor, int order) {
    const double p = r.exponent_sum;
    const double s = T == 0.0 ? p : p * T / (p + T);
    const double d[3] = {r.centre[0] - C[0], r.centre[1] - C[1], r.centre[2] - C[2]};
    const double R2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    prim_boys_function(boys, R2, s, factor * (r.prefactor / kEriPi32), order);
    prim_hermite_coulomb_table(R, boys, d, order);
  }

};

// Blocks of points side by side: the Boys values of one record at up to
// kBlock points in one batched call, then the Hermite Coulomb table with the
// points as the fastest index, so that every step of the recursion and the
// contraction with the record's Hermite vector is a long loop over points.
constexpr int kBlock = 32;
constexpr double kQuarterPi = 0.7853981633974483;  // pi / 4
constexpr int kBlockTop = 24;  // highest table order done in blocks
constexpr int kBlockEntries = prim_hermite_length(kBlockTop);

// Entries (t, u, v) of total order <= kBlockTop, by total order; entry e is
// raised along `axis` from the entries one and two steps down that axis, the
// second with the integer factor (0: no second term).
struct BlockTableShape {
  int32_t axis[kBlockEntries], down1[kBlockEntries], down2[kBlockEntries];
  double factor[kBlockEntries];
  int32_t position[kBlockTop + 1][kBlockTop + 1][kBlockTop + 1];
  BlockTableShape() {
    int32_t e = 0;
    for (int k = 0; k <= kBlockTop; ++k)
      for (int v = 0; v <= k; ++v)
        for (int u = 0; u <= k - v; ++u) position[k - u - v][u][v] = e++;
    for (int k = 1; k <= kBlockTop; ++k)
      for (int v = 0; v <= k; ++v)
        for (int u = 0; u <= k - v; ++u) {
          const int t = k - u - v;
          const int32_t at = position[t][u][v];
          int n;
          if (t > 0) {
            axis[at] = 0, n = t;
            down1[at] = position[t - 1][u][v], down2[at] = t > 1 ? position[t - 2][u][v] : 0;
          } else if (u > 0) {
            axis[at] = 1, n = u;
            down1[at] = position[t][u - 1][v], down2[at] = u > 1 ? position[t][u - 2][v] : 0;
          } else {
            axis[at] = 2, n = v;
            down1[at] = position[t][u][v - 1], down2[at] = v > 1 ? position[t][u][v - 2] : 0;
          }
          factor[at] = n - 1;
        }
  }
};

const BlockTableShape& block_table_shape() {
  static const BlockTableShape shape;
  return shape;
}

// Columns in whole groups of eight (the vector loops run over fixed groups).
constexpr int kLanes = 8;
inline int lanes(int n) { return (n + kLanes - 1) / kLanes * kLanes; }

// Eight columns in one vector value (loads and stores of any alignment).
typedef double Lanes8 __attribute__((vector_size(kLanes * sizeof(double)), aligned(8), may_alias));
inline Lanes8& lanes_at(double* p) { return *reinterpret_cast<Lanes8*>(p); }
inline const Lanes8& lanes_at(const double* p) { return *reinterpret_cast<const Lanes8*>(p); }

// The Hermite Coulomb recursion on a table of kBlock columns: the entries of
// order k at step s from orders k - 1 and k - 2 of step s - 1, highest order
// first, in place; entry 0 takes the Boys value of order M - s.
[[gnu::target_clones("avx512f", "avx2", "default")]]
void block_table_steps(double* __restrict table, const double* __restrict boys, const double* __restrict d,
                       const BlockTableShape& shape, int M, int width) {
  for (int j = 0; j < width; ++j) table[j] = boys[M * kBlock + j];
  for (int step = 1; step <= M; ++step) {
    for (int k = step; k >= 1; --k) {
      const int32_t last = prim_hermite_length(k);
      for (int32_t e = prim_hermite_length(k - 1); e < last; ++e) {
        double* out = table + static_cast<int64_t>(e) * kBlock;
        const double* x = d + shape.axis[e] * kBlock;
        const double* a = table + static_cast<int64_t>(shape.down1[e]) * kBlock;
        const double f = shape.factor[e];
        if (f == 0.0) {
          for (int g = 0; g < width; g += kLanes) lanes_at(out + g) = lanes_at(x + g) * lanes_at(a + g);
        } else {
          const double* b = table + static_cast<int64_t>(shape.down2[e]) * kBlock;
          for (int g = 0; g < width; g += kLanes)
            lanes_at(out + g) = lanes_at(x + g) * lanes_at(a + g) + f * lanes_at(b + g);
        }
      }
    }
    for (int j = 0; j < width; ++j) table[j] = boys[(M - step) * kBlock + j];
  }
}

// acc[j] += (or -= with `subtract`) the sum over k < terms of source[k]
// table[at[k]][j], the terms summed in order, eight columns at a time in
// registers.
[[gnu::target_clones("avx512f", "avx2", "default")]]
void block_combine(double* __restrict acc, const double* __restrict table, const double* __restrict source,
                   const int32_t* __restrict at, int terms, int width, bool subtract) {
  for (int g = 0; g < width; g += kLanes) {
    Lanes8 a = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < terms; ++k) a += source[k] * lanes_at(table + static_cast<int64_t>(at[k]) * kBlock + g);
    if (subtract)
      lanes_at(acc + g) = lanes_at(acc + g) - a;
    else
      lanes_at(acc + g) = lanes_at(acc + g) + a;
  }
}

[[gnu::target("avx2")]] void sqrt_columns_avx2(double* out, const double* in, int width) {
  for (int g = 0; g < width; g += 4) _mm256_storeu_pd(out + g, _mm256_sqrt_pd(_mm256_loadu_pd(in + g)));
}

// out[j] = sqrt(in[j]), j < width (a multiple of eight), correctly rounded
// as std::sqrt.
void sqrt_columns(double* out, const double* in, int width) {
  static const bool avx2 = RT_CPU_SUPPORTS("avx2");
  if (avx2) {
    sqrt_columns_avx2(out, in, width);
  } else {
    for (int j = 0; j < width; ++j) out[j] = std::sqrt(in[j]);
  }
}

// The scaled Boys values c sqrt(s) (-2s)^n F_n(s R2), n = 0..M, in columns
// (boys[n kBlock + j]) where every T = s R2 >= 2M + 36: the asymptotic form
// with the operations of the one-argument routine. uniform_root > 0 is
// sqrt(s), the same in every column. R2, s and c are overwritten.
[[gnu::target_clones("avx512f", "avx2", "default")]]
void far_boys(double* __restrict boys, double* __restrict R2, double* __restrict s, double* __restrict c, int M,
              int width, double uniform_root) {
  double* inv = R2;  // each R2 is read before its place takes 1/T
  double* root = boys + kBlock;  // scratch: the rows above 0 are written last
  const Lanes8 one = {1, 1, 1, 1, 1, 1, 1, 1};
  for (int g = 0; g < width; g += kLanes) {
    const Lanes8 T = lanes_at(R2 + g) * lanes_at(s + g);
    lanes_at(inv + g) = one / T;
    lanes_at(boys + g) = kQuarterPi * lanes_at(inv + g);
  }
  sqrt_columns(boys, boys, width);
  if (uniform_root > 0.0)
    for (int j = 0; j < width; ++j) root[j] = uniform_root;
  else
    sqrt_columns(root, s, width);
  for (int g = 0; g < width; g += kLanes) {
    lanes_at(c + g) = lanes_at(c + g) * lanes_at(root + g);  // the running scale f
    lanes_at(s + g) = -2 * lanes_at(s + g);                  // its step
  }
  for (int n = 0; n < M; ++n)
    for (int g = 0; g < width; g += kLanes)
      lanes_at(boys + (n + 1) * kBlock + g) = lanes_at(boys + n * kBlock + g) * (n + 0.5) * lanes_at(inv + g);
  for (int g = 0; g < width; g += kLanes) {
    Lanes8 f = lanes_at(c + g);
    const Lanes8 step = lanes_at(s + g);
    lanes_at(boys + g) = lanes_at(boys + g) * f;
    for (int n = 1; n <= M; ++n) {
      f = f * step;
      lanes_at(boys + n * kBlock + g) = lanes_at(boys + n * kBlock + g) * f;
    }
  }
}

// The inputs of one record at a block of points held by axis (x, y, z and
// the exponents t, or t null for point charges): P - C by axis, R2, the
// effective exponents s and the factors c. Returns whether every column is
// in the asymptotic range of the Boys function of order M.
[[gnu::target_clones("avx512f", "avx2", "default")]]
bool block_inputs(double* __restrict d, double* __restrict R2, double* __restrict s, double* __restrict c,
                  const double* x, const double* y, const double* z, const double* t, const PrimitivePair& r,
                  double factor, int M, int width) {
  const double p = r.exponent_sum;
  const Lanes8 zero = {0, 0, 0, 0, 0, 0, 0, 0};
  const Lanes8 limit = zero + (2 * M + 36);
  const Lanes8 P = zero + p;
  typedef long long Mask8 __attribute__((vector_size(kLanes * sizeof(long long))));
  Mask8 near = {0, 0, 0, 0, 0, 0, 0, 0};
  for (int g = 0; g < width; g += kLanes) {
    const Lanes8 dx = r.centre[0] - lanes_at(x + g);
    const Lanes8 dy = r.centre[1] - lanes_at(y + g);
    const Lanes8 dz = r.centre[2] - lanes_at(z + g);
    lanes_at(d + g) = dx;
    lanes_at(d + kBlock + g) = dy;
    lanes_at(d + 2 * kBlock + g) = dz;
    const Lanes8 r2 = dx * dx + dy * dy + dz * dz;
    lanes_at(R2 + g) = r2;
    Lanes8 se = P;
    if (t) {
      const Lanes8 T = lanes_at(t + g);
      se = T == 0.0 ? P : P * T / (P + T);
    }
    lanes_at(s + g) = se;
    lanes_at(c + g) = zero + factor;
    near |= limit > r2 * se;
  }
  long long any = 0;
  for (int j = 0; j < kLanes; ++j) any |= near[j];
  return any == 0;
}

struct PointBlock {
  double* boys;   // 41 x kBlock, order-major
  double* batch;  // kBlock x 41, point-major (as the batched Boys call writes it)
  double* table;  // kBlockEntries x kBlock, entry-major
  double* d;      // P - C by axis, 3 x kBlock
  double* R2;
  double* s;
  double* c;
  int32_t* sums;  // positions of the summed Hermite indices
  double* points = nullptr;  // the points by axis, then the exponents, lanes(P) each
  int64_t stride = 0;
  bool exponents = false;
  const int32_t* index;
  const BlockTableShape& shape = block_table_shape();
  PointBlock() {
    boys = mem_take<double>(82 * kBlock + static_cast<int64_t>(kBlockEntries) * kBlock + 6 * kBlock);
    batch = boys + 41 * kBlock;
    table = batch + 41 * kBlock;
    d = table + static_cast<int64_t>(kBlockEntries) * kBlock;
    R2 = d + 3 * kBlock;
    s = R2 + kBlock;
    c = s + kBlock;
    sums = nullptr;
    eri_cartesian_tables(nullptr, nullptr, &index);
  }
  ~PointBlock() {
    if (points) mem_release(points);  // the pool hands back in reverse order
    if (sums) mem_release(sums);
    mem_release(boys);
  }
  PointBlock(const PointBlock&) = delete;
  PointBlock& operator=(const PointBlock&) = delete;

  // Total order of Hermite index i.
  int level(int i) const { return index[i] % 41 + (index[i] / 41) % 41 + index[i] / 1681; }
  int32_t entry(int32_t hermite) const {
    const int32_t t = hermite % 41, u = (hermite / 41) % 41, v = hermite / 1681;
    return shape.position[t][u][v];
  }
  // sums[i terms + k]: table entry of Hermite index i plus Hermite index k.
  void prepare_sums(int rows, int terms) {
    sums = mem_take<int32_t>(static_cast<int64_t>(rows) * terms);
    for (int i = 0; i < rows; ++i)
      for (int k = 0; k < terms; ++k) sums[i * terms + k] = entry(index[i] + index[k]);
  }

  // The P points (and exponents, or null for point charges) by axis, the
  // columns past P repeating the last point.
  void load_points(const double* positions, const double* exps, int32_t P) {
    stride = lanes(P);
    exponents = exps != nullptr;
    points = mem_take<double>(4 * stride);
    for (int64_t j = 0; j < stride; ++j) {
      const int64_t at = j < P ? j : P - 1;
      for (int x = 0; x < 3; ++x) points[x * stride + j] = positions[3 * at + x];
      points[3 * stride + j] = exps ? exps[at] : 0.0;
    }
  }

  // The table of record r at points [first, first + n) up to order M, in
  // lanes(n) columns (the columns past n repeat the last point).
  void build(const PrimitivePair& r, int32_t first, int n, int M) {
    const int width = lanes(n);
    const double* x = points + first;
    const bool far = block_inputs(d, R2, s, c, x, x + stride, x + 2 * stride, exponents ? x + 3 * stride : nullptr, r,
                                  1.0 * (r.prefactor / kEriPi32), M, width);
    // Far from every point of the block the Boys values take their
    // asymptotic form (the branch the batched call would take, T >= 2M + 36):
    // computed here in columns, with the same operations.
    if (far) {
      far_boys(boys, R2, s, c, M, width, exponents ? 0.0 : std::sqrt(r.exponent_sum));
    } else {
      prim_boys_function_batch(batch, 41, R2, s, c, width, M);
      for (int n2 = 0; n2 <= M; ++n2)
        for (int j = 0; j < width; ++j) boys[n2 * kBlock + j] = batch[41 * j + n2];
    }
    block_table_steps(table, boys, d, shape, M, width);
  }

  // target[j] +=, or -= with subtract, the sum over k < terms of source[k]
  // times the entry of i + k (j < lanes(n)).
  void combine(double* target, const double* source, int i, int terms, int row_terms, int n, bool subtract) {
    block_combine(target, table, source, sums + static_cast<int64_t>(i) * row_terms, terms, lanes(n), subtract);
  }
};

int32_t pair_list_top(const PrimitivePair* list, int32_t record_count) {
  int32_t top = 0;
  for (int32_t k = 0; k < record_count; ++k) top = list[k].max_order > top ? list[k].max_order : top;
  return top;
}

}  // namespace

void eri_point_charges_to_pairs(PrimitivePair* list, const double* positions, const double* exponents,
                                const double* charges, int32_t record_count, int32_t charge_count, int32_t zero_flag) {
  if (record_count == 0) return;
  ChargeScratch w;
  for (int32_t k = 0; k < record_count; ++k) {
    PrimitivePair& r = list[k];
    const int L = r.max_order;
    const int n = prim_hermite_length(L);
    if (zero_flag) vec_fill(r.second_area, 0.0, static_cast<int64_t>(charge_count) * n);
    for (int32_t j = 0; j < charge_count; ++j) {
      w.build(r, positions + 3 * j, exponents[j], -1.0, L);
      w.gather(r.second_area + static_cast<int64_t>(j) * n, charges + j, n, 1);
    }
  }
}

void eri_point_charge_pair_forces(double* out, const double* position, const PrimitivePair* list, double exponent,
                                  double charge, int32_t record_count, int32_t sets) {
  vec_fill(out, 0.0, sets);
  if (record_count == 0) return;
  ChargeScratch w;
  for (int32_t k = 0; k < record_count; ++k) {
    const PrimitivePair& r = list[k];
    const int L = r.max_order;
    const int64_t n = prim_hermite_length(L);
    w.build(r, position, exponent, 1.0, L);
    for (int s = 0; s < sets; ++s) {
      double v = 0.0;
      w.gather(&v, r.first_area + s * n, 1, n);
      out[s] += v * charge;
    }
  }
}

void eri_pair_field_at_points(double* out, const double* positions, const double* exponents,
                              const PrimitivePair* list, int32_t record_count, int32_t point_count, int32_t order) {
  if (record_count == 0 || point_count <= 0) return;
  const int nk = prim_hermite_length(order);
  const int32_t top = pair_list_top(list, record_count);
  if (top + order <= kBlockTop) {
    // blocks of points outermost: the block's values gather every record in
    // the list order, with the points as the fast index, and go back once
    PointBlock b;
    const int terms = prim_hermite_length(top);
    b.prepare_sums(nk, terms);
    b.load_points(positions, exponents, point_count);
    double* values = mem_take<double>(static_cast<int64_t>(nk) * kBlock);
    vec_fill(values, 0.0, static_cast<int64_t>(nk) * kBlock);
    for (int32_t first = 0; first < point_count; first += kBlock) {
      const int count = point_count - first < kBlock ? point_count - first : kBlock;
      double* o = out + static_cast<int64_t>(first) * nk;
      for (int j = 0; j < count; ++j)
        for (int i = 0; i < nk; ++i) values[i * kBlock + j] = o[static_cast<int64_t>(j) * nk + i];
      for (int32_t k = 0; k < record_count; ++k) {
        const PrimitivePair& r = list[k];
        b.build(r, first, count, r.max_order + order);
        // derivatives with respect to the point carry the opposite sign at odd order
        for (int i = 0; i < nk; ++i)
          b.combine(values + i * kBlock, r.first_area, i, prim_hermite_length(r.max_order), terms, count,
                    b.level(i) & 1);
      }
      for (int j = 0; j < count; ++j)
        for (int i = 0; i < nk; ++i) o[static_cast<int64_t>(j) * nk + i] = values[i * kBlock + j];
    }
    mem_release(values);
    return;
  }
  ChargeScratch w;
  for (int32_t k = 0; k < record_count; ++k) {
    const PrimitivePair& r = list[k];
    for (int32_t j = 0; j < point_count; ++j) {
      double* o = out + static_cast<int64_t>(j) * nk;
      w.build(r, positions + 3 * j, exponents ? exponents[j] : 0.0, 1.0, r.max_order + order);
      // derivatives with respect to the point carry the opposite sign at odd order
      prim_hermite_parity_flip(o, order);
      w.gather(o, r.first_area, nk, prim_hermite_length(r.max_order));
      prim_hermite_parity_flip(o, order);
    }
  }
}

void eri_pair_potential_at_points(double* out, const double* positions, const PrimitivePair* list,
                                  int32_t point_count, int32_t record_count, int32_t sets) {
  if (record_count == 0 || point_count <= 0) return;
  const int32_t top = pair_list_top(list, record_count);
  if (top <= kBlockTop) {
    PointBlock b;
    const int terms = prim_hermite_length(top);
    b.prepare_sums(1, terms);
    b.load_points(positions, nullptr, point_count);
    double* values = mem_take<double>(static_cast<int64_t>(sets) * kBlock);
    vec_fill(values, 0.0, static_cast<int64_t>(sets) * kBlock);
    for (int32_t first = 0; first < point_count; first += kBlock) {
      const int count = point_count - first < kBlock ? point_count - first : kBlock;
      for (int set = 0; set < sets; ++set)
        for (int j = 0; j < count; ++j) values[set * kBlock + j] = out[static_cast<int64_t>(set) * point_count + first + j];
      for (int32_t k = 0; k < record_count; ++k) {
        const PrimitivePair& r = list[k];
        const int n = prim_hermite_length(r.max_order);
        b.build(r, first, count, r.max_order);
        for (int set = 0; set < sets; ++set)
          b.combine(values + set * kBlock, r.first_area + static_cast<int64_t>(set) * n, 0, n, terms, count, false);
      }
      for (int set = 0; set < sets; ++set)
        for (int j = 0; j < count; ++j) out[static_cast<int64_t>(set) * point_count + first + j] = values[set * kBlock + j];
    }
    mem_release(values);
    return;
  }
  ChargeScratch w;
  for (int32_t k = 0; k < record_count; ++k) {
    const PrimitivePair& r = list[k];
    const int L = r.max_order;
    const int64_t n = prim_hermite_length(L);
    for (int32_t j = 0; j < point_count; ++j) {
      w.build(r, positions + 3 * j, 0.0, 1.0, L);
      for (int s = 0; s < sets; ++s)
        w.gather(out + static_cast<int64_t>(s) * point_count + j, r.first_area + s * n, 1, n);
    }
  }
}

void eri_pair_field_at_charge(double* out, const double* position, const PrimitivePair* list, double exponent,
                              double charge, int32_t record_count, int32_t order) {
  if (record_count == 0) return;
  ChargeScratch w;
  const int nc = prim_hermite_length(order);
  prim_hermite_parity_flip(out, order);
  for (int32_t k = 0; k < record_count; ++k) {
    const PrimitivePair& r = list[k];
    w.build(r, position, exponent, -charge, r.max_order + order);
    w.gather(out, r.first_area, nc, prim_hermite_length(r.max_order));
  }
  prim_hermite_parity_flip(out, order);
}

}  // namespace kelvane
