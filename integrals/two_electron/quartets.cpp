// Contracted shell quartets under the plain or attenuated Coulomb operator,
// and the Schwarz-type pair estimates.
#include "integrals/two_electron/quartets.h"

#include <immintrin.h>

#include <cmath>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/kept_lanes.h"
#include "integrals/two_electron/pair_list.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

void eri_quartet_tables_init(QuartetTables* tables, double* scratch) {
  tables->R = scratch;
  tables->boys = scratch + kHermiteCoulombTableSize;
  eri_cartesian_tables(nullptr, nullptr, &tables->index);
}

double eri_record_pair_size(const PrimitivePair* bra, const PrimitivePair* ket, double* alpha, double* c) {
  const double p = bra->exponent_sum;
  const double q = ket->exponent_sum;
  *alpha = p * q / (p + q);
  *c = 0.028582178201868143 * bra->prefactor * ket->prefactor;  // 1 / (2 pi^(5/2))
  return std::fabs(std::sqrt(*alpha) * *c);
}

void eri_record_pair_table(const QuartetTables* tables, const CoulombAttenuation* attenuation,
                           const PrimitivePair* bra, const PrimitivePair* ket, double alpha, double c, int order) {
  const double pq[3] = {bra->centre[0] - ket->centre[0], bra->centre[1] - ket->centre[1],
                        bra->centre[2] - ket->centre[2]};
  const double R2 = pq[0] * pq[0] + pq[1] * pq[1] + pq[2] * pq[2];
  if (attenuation == nullptr) {
    prim_boys_function(tables->boys, R2, alpha, c, order);
  } else if (attenuation->coulomb_weight != 0.0) {
    prim_boys_function_attenuated(tables->boys, R2, alpha, attenuation->omega_squared,
                                  attenuation->coulomb_weight * c, attenuation->erf_weight * c, order);
  } else {
    const double w2 = attenuation->omega_squared;
    prim_boys_function(tables->boys, R2, alpha * w2 / (alpha + w2), attenuation->erf_weight * c, order);
  }
  prim_hermite_coulomb_table(tables->R, tables->boys, pq, order);
}

int eri_pair_list_max_order(const PrimitivePair* list, int32_t count) {
  int L = 0;
  for (int32_t k = 0; k < count; ++k)
    if (list[k].max_order > L) L = list[k].max_order;
  return L;
}

int64_t eri_record_batch_doubles(int32_t count) { return (kRecordBatchRow + 12) * int64_t{count}; }

RecordBatch eri_record_batch_at(double* area, int32_t count) {
  RecordBatch b;
  b.boys = area;
  b.R2 = b.boys + kRecordBatchRow * int64_t{count};
  b.alpha = b.R2 + count;
  b.c = b.alpha + count;
  b.pq = b.c + count;
  b.survivors = reinterpret_cast<int32_t*>(b.pq + 3 * int64_t{count});
  b.columns = b.pq + 4 * int64_t{count};
  b.columns_for = -1;
  return b;
}

void eri_record_batch_columns(RecordBatch* b, const PrimitivePair* bra, int32_t count) {
  double* column = b->columns;
  for (int32_t k = 0; k < count; ++k) {
    column[k] = bra[k].exponent_sum;
    column[count + k] = bra[k].prefactor;
    for (int x = 0; x < 3; ++x) column[(2 + x) * int64_t{count} + k] = bra[k].centre[x];
  }
  b->columns_for = count;
}

namespace {

// The bra list's columns in a RecordBatch: exponent sums, prefactors, x, y, z.
struct ListColumns {
  const double *p, *k, *x, *y, *z;
};
ListColumns list_columns(const RecordBatch& b, int32_t bra_count) {
  const double* p = b.columns;
  return {p, p + bra_count, p + 2 * int64_t{bra_count}, p + 3 * int64_t{bra_count}, p + 4 * int64_t{bra_count}};
}

// The selection eight bra records at a time from the columns: the
// quantities of eri_record_pair_size and eri_record_batch_select in the same
// operations, the survivors compressed into list order.
[[gnu::target("avx512f,avx512vl")]] int32_t select_columns_avx512(const RecordBatch& b, int32_t bra_count,
                                                                  const PrimitivePair* q, double threshold) {
  const ListColumns col = list_columns(b, bra_count);
  const __m512d qp = _mm512_set1_pd(q->exponent_sum);
  const __m512d qk = _mm512_set1_pd(q->prefactor);
  const __m512d kk = _mm512_set1_pd(0.028582178201868143);  // 1 / (2 pi^(5/2))
  const __m512d t = _mm512_set1_pd(threshold);
  const __m512d qx = _mm512_set1_pd(q->centre[0]), qy = _mm512_set1_pd(q->centre[1]),
                qz = _mm512_set1_pd(q->centre[2]);
  int32_t count = 0;
  for (int32_t i = 0; i < bra_count; i += 8) {
    const int32_t left = bra_count - i;
    const __mmask8 live = left >= 8 ? static_cast<__mmask8>(0xff) : static_cast<__mmask8>((1u << left) - 1);
    const __m512d p = _mm512_maskz_loadu_pd(live, col.p + i);
    const __m512d alpha = _mm512_div_pd(_mm512_mul_pd(p, qp), _mm512_add_pd(p, qp));
    const __m512d c = _mm512_mul_pd(_mm512_mul_pd(kk, _mm512_maskz_loadu_pd(live, col.k + i)), qk);
    const __m512d size = _mm512_abs_pd(_mm512_mul_pd(_mm512_maskz_sqrt_pd(live, alpha), c));
    // kept unless threshold >= size (a NaN size is kept)
    const __mmask8 mask = _mm512_mask_cmp_pd_mask(live, t, size, _CMP_NGE_UQ);
    if (mask == 0) continue;
    const __m512d dx = _mm512_sub_pd(_mm512_maskz_loadu_pd(live, col.x + i), qx);
    const __m512d dy = _mm512_sub_pd(_mm512_maskz_loadu_pd(live, col.y + i), qy);
    const __m512d dz = _mm512_sub_pd(_mm512_maskz_loadu_pd(live, col.z + i), qz);
    const __m512d R2 =
        _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy)), _mm512_mul_pd(dz, dz));
    count = eri_append_kept_lanes(mask, i, alpha, c, R2, dx, dy, dz, count, b.alpha, b.c, b.R2, b.survivors, b.pq);
  }
  return count;
}

// The same selection four bra records at a time, in two passes over
// chunks of the list: the sizes without branches first, alpha and c parked
// at the records' own places (which the compressed survivors never pass),
// then the survivors moved to the front with P - Q and R^2 formed one by
// one.
[[gnu::target("avx2")]] int32_t select_columns_avx2(const RecordBatch& b, int32_t bra_count,
                                                     const PrimitivePair* q, double threshold) {
  const ListColumns col = list_columns(b, bra_count);
  const __m256d qp = _mm256_set1_pd(q->exponent_sum);
  const __m256d qk = _mm256_set1_pd(q->prefactor);
  const __m256d kk = _mm256_set1_pd(0.028582178201868143);  // 1 / (2 pi^(5/2))
  const __m256d t = _mm256_set1_pd(threshold);
  const __m256d sign = _mm256_set1_pd(-0.0);
  const __m256i lanes = _mm256_setr_epi64x(0, 1, 2, 3);
  const double qx = q->centre[0], qy = q->centre[1], qz = q->centre[2];
  constexpr int32_t kChunk = 256;
  uint8_t kept[kChunk / 4];
  int32_t count = 0;
  for (int32_t first = 0; first < bra_count; first += kChunk) {
    const int32_t end = bra_count - first < kChunk ? bra_count : first + kChunk;
    for (int32_t i = first; i < end; i += 4) {
      const __m256i live = _mm256_cmpgt_epi64(_mm256_set1_epi64x(end - i), lanes);
      const __m256d p = _mm256_maskload_pd(col.p + i, live);
      const __m256d alpha = _mm256_div_pd(_mm256_mul_pd(p, qp), _mm256_add_pd(p, qp));
      const __m256d c = _mm256_mul_pd(_mm256_mul_pd(kk, _mm256_maskload_pd(col.k + i, live)), qk);
      const __m256d size = _mm256_andnot_pd(sign, _mm256_mul_pd(_mm256_sqrt_pd(alpha), c));
      if (end - i >= 4) {  // (masked stores are slow on some machines)
        _mm256_storeu_pd(b.alpha + i, alpha);
        _mm256_storeu_pd(b.c + i, c);
      } else {
        alignas(32) double va[4], vc[4];
        _mm256_store_pd(va, alpha);
        _mm256_store_pd(vc, c);
        for (int32_t j = 0; j < end - i; ++j) {
          b.alpha[i + j] = va[j];
          b.c[i + j] = vc[j];
        }
      }
      // kept unless threshold >= size (a NaN size is kept)
      kept[(i - first) / 4] = static_cast<uint8_t>(_mm256_movemask_pd(_mm256_cmp_pd(t, size, _CMP_NGE_UQ)) &
                                                   _mm256_movemask_pd(_mm256_castsi256_pd(live)));
    }
    for (int32_t i = first; i < end; i += 4) {
      unsigned mask = kept[(i - first) / 4];
      if (mask == 15) {  // four survivors: moved and formed in registers
        _mm256_storeu_pd(b.alpha + count, _mm256_loadu_pd(b.alpha + i));
        _mm256_storeu_pd(b.c + count, _mm256_loadu_pd(b.c + i));
        const __m256d dx = _mm256_sub_pd(_mm256_loadu_pd(col.x + i), _mm256_set1_pd(qx));
        const __m256d dy = _mm256_sub_pd(_mm256_loadu_pd(col.y + i), _mm256_set1_pd(qy));
        const __m256d dz = _mm256_sub_pd(_mm256_loadu_pd(col.z + i), _mm256_set1_pd(qz));
        _mm256_storeu_pd(b.R2 + count, _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)),
                                                     _mm256_mul_pd(dz, dz)));
        eri_store_triples4(b.pq + 3 * count, dx, dy, dz);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b.survivors + count),
                         _mm_add_epi32(_mm_set1_epi32(i), _mm_setr_epi32(0, 1, 2, 3)));
        count += 4;
        continue;
      }
      for (; mask != 0; mask &= mask - 1) {
        const int32_t k = i + __builtin_ctz(mask);
        b.alpha[count] = b.alpha[k];
        b.c[count] = b.c[k];
        double* pq = b.pq + 3 * count;
        pq[0] = col.x[k] - qx;
        pq[1] = col.y[k] - qy;
        pq[2] = col.z[k] - qz;
        b.R2[count] = pq[0] * pq[0] + pq[1] * pq[1] + pq[2] * pq[2];
        b.survivors[count++] = k;
      }
    }
  }
  return count;
}

// The machine's vector units: 2 AVX-512 (F and VL), 1 AVX2, 0 neither. The
// selection takes eight lanes, four or record by record; the contraction
// updates take four lanes from 1 on.
int vector_kind() {
  __builtin_cpu_init();
  if (RT_CPU_SUPPORTS("avx512f") && RT_CPU_SUPPORTS("avx512vl")) return 2;
  return RT_CPU_SUPPORTS("avx2") ? 1 : 0;
}

}  // namespace

int32_t eri_record_batch_select(const RecordBatch& b, const PrimitivePair* bra, int32_t bra_count,
                                const PrimitivePair* q, double threshold) {
  static const int vector_select = vector_kind();
  if (vector_select != 0 && b.columns_for == bra_count)
    return vector_select == 2 ? select_columns_avx512(b, bra_count, q, threshold)
                              : select_columns_avx2(b, bra_count, q, threshold);
  int32_t count = 0;
  for (int32_t kp = 0; kp < bra_count; ++kp) {
    const PrimitivePair* p = bra + kp;
    double alpha, c;
    if (threshold >= eri_record_pair_size(p, q, &alpha, &c)) continue;
    // P - Q and R^2 as eri_record_pair_table forms them
    double* pq = b.pq + 3 * count;
    for (int k = 0; k < 3; ++k) pq[k] = p->centre[k] - q->centre[k];
    b.R2[count] = pq[0] * pq[0] + pq[1] * pq[1] + pq[2] * pq[2];
    b.alpha[count] = alpha;
    b.c[count] = c;
    b.survivors[count++] = kp;
  }
  return count;
}

void eri_record_batch_boys(const RecordBatch& b, const PrimitivePair* bra, const PrimitivePair* q, int32_t count,
                           int drop) {
  for (int32_t first = 0; first < count;) {
    const int order = bra[b.survivors[first]].max_order + q->max_order - drop;
    int32_t last = first + 1;
    while (last < count && bra[b.survivors[last]].max_order + q->max_order - drop == order) ++last;
    prim_boys_function_batch(b.boys + first * int64_t{kRecordBatchRow}, kRecordBatchRow, b.R2 + first,
                             b.alpha + first, b.c + first, last - first, order);
    first = last;
  }
}

int64_t eri_bra_products_doubles(const AtomBasis* basis_a, const AtomBasis* basis_b, int32_t la, int32_t lb,
                                 int32_t count) {
  const int64_t nab = static_cast<int64_t>(basis_a->shells_per_l[la]) * basis_b->shells_per_l[lb];
  return 2 * nab * count + count;
}

BraProducts eri_bra_products(double* area, const PrimitivePair* bra, int32_t count, const AtomBasis* basis_a,
                             const AtomBasis* basis_b, int32_t la, int32_t lb) {
  const int32_t na = basis_a->shells_per_l[la], nb = basis_b->shells_per_l[lb];
  const int32_t first_a = basis_a->first_shell_of_l[la], first_b = basis_b->first_shell_of_l[lb];
  BraProducts x;
  x.nab = static_cast<int64_t>(na) * nb;
  x.products = area;
  x.offsets = reinterpret_cast<int32_t*>(area + x.nab * count);
  x.count = x.offsets + x.nab * count;
  for (int32_t kp = 0; kp < count; ++kp) {
    const PrimitivePair* p = bra + kp;
    const double* ca = basis_a->coef1 + static_cast<int64_t>(p->primitive_a) * basis_a->nshell + first_a;
    const double* cb = basis_b->coef1 + static_cast<int64_t>(p->primitive_b) * basis_b->nshell + first_b;
    int32_t n = 0;
    for (int fb = 0; fb < nb; ++fb)
      for (int fa = 0; fa < na; ++fa) {
        const double xab = ca[fa] * cb[fb];
        if (xab == 0.0) continue;
        x.products[kp * x.nab + n] = xab;
        x.offsets[kp * x.nab + n++] = fb * na + fa;
      }
    x.count[kp] = n;
  }
  return x;
}

namespace {

// Work doubles of the plain primitive kernel for the largest orders of two lists.
int64_t plain_work_doubles(int Lb, int Lk, int64_t h, int64_t g) {
  const int64_t a = prim_hermite_length(Lb) * g;
  const int64_t b = prim_hermite_length(Lk) * h;
  return a > b ? a : b;
}

// How plain_products forms the block of records of orders Lb and Lk: the
// cheaper contraction order (fewer gathered values), the gathered doubles
// cleared first, the gather (null: the general call) and the dot kernel.
struct PlainPlan {
  bool ket_first;
  int nb, nk;
  int64_t clear;
  HermiteGatherKernel gather;
  HermiteDotBlockKernel dot;
};

PlainPlan plain_plan(int Lb, int Lk, int32_t h, int32_t g, const int32_t* index, bool fixed_gathers) {
  PlainPlan p;
  p.nb = prim_hermite_length(Lb);
  p.nk = prim_hermite_length(Lk);
  p.ket_first = static_cast<int64_t>(p.nb) * g <= static_cast<int64_t>(p.nk) * h;
  p.clear = p.ket_first ? static_cast<int64_t>(g) * p.nb : static_cast<int64_t>(h) * p.nk;
  p.gather = !fixed_gathers ? nullptr
             : p.ket_first  ? prim_gather_fixed_kernel(index, g, p.nb, p.nk, kGatherOddTerms)
                            : prim_gather_fixed_kernel(index, h, p.nk, p.nb, kGatherOddRows);
  p.dot = prim_hermite_dot_block_kernels[p.ket_first ? Lb : Lk];
  return p;
}

struct PlainContext {
  QuartetTables tables;
  double* work;
  const CoulombAttenuation* attenuation;
  int32_t h, g;
  double threshold;
  // the plan for records of orders gather_Lb and gather_Lk, with the gather
  // chosen once per call
  PlainPlan chosen{};
  int gather_Lb = -1, gather_Lk = -1;
};

// Chooses the plan of plain_products for the orders of the lists' first records.
void choose_plain_gathers(PlainContext* x, const PrimitivePair* bra, const PrimitivePair* ket) {
  x->gather_Lb = bra->max_order;
  x->gather_Lk = ket->max_order;
  x->chosen = plain_plan(x->gather_Lb, x->gather_Lk, x->h, x->g, x->tables.index, true);
}

// The block of one primitive quartet from its Hermite Coulomb table, which
// x.tables.R holds.
void plain_products(const PlainContext& x, double* block, const PrimitivePair* bra, const PrimitivePair* ket) {
  const int Lb = bra->max_order;
  const int Lk = ket->max_order;
  PlainPlan other;
  const PlainPlan* p = &x.chosen;
  if (Lb != x.gather_Lb || Lk != x.gather_Lk) {
    other = plain_plan(Lb, Lk, x.h, x.g, x.tables.index, false);
    p = &other;
  }
  const int h = x.h;
  const int g = x.g;
  const int nb = p->nb, nk = p->nk;
  const double* R = x.tables.R;
  eri_clear(x.work, p->clear);
  if (p->ket_first) {
    // ket first: W_kc(t) = sum_u (-1)^|u| G_kc(u) R(t + u), then dots with the bra vectors
    if (p->gather != nullptr) p->gather(x.work, nb, R, ket->first_area, nk, g);
    else prim_gather_combine_sets_signed(x.work, nb, R, ket->first_area, nk, g, x.tables.index, nb, nk, kGatherOddTerms);
    // row kc of the block: the dots of W_kc with the bra vectors
    p->dot(block, h, 1, x.work, nb, g, bra->first_area, nb, h);
  } else {
    // bra first: V_bc(u) = (-1)^|u| sum_t E_bc(t) R(u + t), then dots with the ket vectors
    if (p->gather != nullptr) p->gather(x.work, nk, R, bra->first_area, nb, h);
    else prim_gather_combine_sets_signed(x.work, nk, R, bra->first_area, nb, h, x.tables.index, nk, nb, kGatherOddRows);
    // row kc of the block: the dots of the ket vector G_kc with every V_bc
    p->dot(block, h, 1, ket->first_area, nk, g, x.work, nk, h);
  }
}

int plain_block(void* context, double* block, const PrimitivePair* bra, const PrimitivePair* ket) {
  const PlainContext& x = *static_cast<const PlainContext*>(context);
  double alpha, c;
  if (x.threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return 1;
  eri_record_pair_table(&x.tables, x.attenuation, bra, ket, alpha, c, bra->max_order + ket->max_order);
  plain_products(x, block, bra, ket);
  return 0;
}

// Number of contracted shells of angular momentum l, their first index and the row length.
struct ShellRange {
  const double* coef;
  int32_t count, first, stride;
};
ShellRange shell_range(const AtomBasis* basis, int l) {
  return {basis->coef1, basis->shells_per_l[l], basis->first_shell_of_l[l], basis->nshell};
}
inline double coefficient(const ShellRange& r, int primitive, int f) {
  return r.coef[static_cast<int64_t>(primitive) * r.stride + r.first + f];
}

// The shells of the four blocks, the bra-contracted sums F (half doubles)
// and the primitive block N in scratch; the output cleared.
struct ContractionFrame {
  ShellRange A, B, C, D;
  int64_t v, half;
  double *F, *N;
};
ContractionFrame open_contraction(double* out, double* scratch, const ShellQuartetShape* shape, int64_t v) {
  ContractionFrame f;
  f.A = shell_range(shape->basis[0], shape->l[0]);
  f.B = shell_range(shape->basis[1], shape->l[1]);
  f.C = shell_range(shape->basis[2], shape->l[2]);
  f.D = shell_range(shape->basis[3], shape->l[3]);
  f.v = v;
  f.half = static_cast<int64_t>(f.A.count) * f.B.count * v;
  f.F = scratch;
  f.N = scratch + f.half;
  vec_fill(out, 0.0, f.half * f.C.count * f.D.count);
  return f;
}

// eri_add_scaled four elements at a time: per element the same product and
// the same sum, the product the first operand as in the scalar loop.
[[gnu::target("avx2"), gnu::always_inline]] inline void add_scaled_avx2(double* y, const double* x, double a,
                                                                        int64_t n) {
  const __m256d s = _mm256_set1_pd(a);
  int64_t i = 0;
  for (; i + 4 <= n; i += 4)
    _mm256_storeu_pd(y + i, _mm256_add_pd(_mm256_mul_pd(s, _mm256_loadu_pd(x + i)), _mm256_loadu_pd(y + i)));
  if (i + 2 <= n) {
    const __m128d s2 = _mm256_castpd256_pd128(s);
    _mm_storeu_pd(y + i, _mm_add_pd(_mm_mul_pd(s2, _mm_loadu_pd(x + i)), _mm_loadu_pd(y + i)));
    i += 2;
  }
  if (i < n) y[i] += a * x[i];
}

// Whether the plain quartets take the one-side products: on machines without
// AVX-512, whose gathers and dots they stand in for (tests switch them).
bool one_side_products_on = vector_kind() < 2;

// Whether the four-lane forms of the contraction updates run here.
const bool kContractionAvx2 = vector_kind() >= 1;

[[gnu::target("avx2")]] void add_scaled_avx2_call(double* y, const double* x, double a, int64_t n) {
  add_scaled_avx2(y, x, a, n);
}

// out += the ket contraction of F for ket record q: the rows of the ket's
// coefficient products y != 0, each out_row += y F.
[[gnu::target("avx2")]] void add_ket_contraction_avx2(double* out, const ContractionFrame& f,
                                                      const PrimitivePair* q) {
  for (int fd = 0; fd < f.D.count; ++fd) {
    const double cd = coefficient(f.D, q->primitive_b, fd);
    for (int fc = 0; fc < f.C.count; ++fc) {
      const double y = coefficient(f.C, q->primitive_a, fc) * cd;
      if (y != 0.0) add_scaled_avx2(out + (static_cast<int64_t>(fd) * f.C.count + fc) * f.half, f.F, y, f.half);
    }
  }
}
void add_ket_contraction(double* out, const ContractionFrame& f, const PrimitivePair* q) {
  if (kContractionAvx2) {
    add_ket_contraction_avx2(out, f, q);
    return;
  }
  for (int fd = 0; fd < f.D.count; ++fd) {
    const double cd = coefficient(f.D, q->primitive_b, fd);
    for (int fc = 0; fc < f.C.count; ++fc) {
      const double y = coefficient(f.C, q->primitive_a, fc) * cd;
      if (y != 0.0) eri_add_scaled(out + (static_cast<int64_t>(fd) * f.C.count + fc) * f.half, f.F, y, f.half);
    }
  }
}

// F += x_ab N for the non-zero contraction products of one bra record (v > 1
// values a product).
[[gnu::target("avx2")]] void add_bra_products_avx2(double* F, const double* N, const double* xab,
                                                   const int32_t* offset, int32_t products, int64_t v) {
  for (int32_t e = 0; e < products; ++e) add_scaled_avx2(F + offset[e] * v, N, xab[e], v);
}
// The same for a block of V values (the small blocks of most record
// pairs): the block held in registers for all products, the rows' updates
// unrolled.
template <int V>
[[gnu::target("avx2")]] void add_bra_products_fixed(double* F, const double* N, const double* xab,
                                                    const int32_t* offset, int32_t products) {
  constexpr int kFull = V / 4;
  __m256d n[kFull > 0 ? kFull : 1];
#pragma GCC unroll 16
  for (int j = 0; j < kFull; ++j) n[j] = _mm256_loadu_pd(N + 4 * j);
  for (int32_t e = 0; e < products; ++e) {
    double* y = F + offset[e] * V;
    const __m256d s = _mm256_set1_pd(xab[e]);
#pragma GCC unroll 16
    for (int j = 0; j < kFull; ++j)
      _mm256_storeu_pd(y + 4 * j, _mm256_add_pd(_mm256_mul_pd(s, n[j]), _mm256_loadu_pd(y + 4 * j)));
    if constexpr (V % 4 >= 2) {
      constexpr int at = 4 * kFull;
      _mm_storeu_pd(y + at,
                    _mm_add_pd(_mm_mul_pd(_mm256_castpd256_pd128(s), _mm_loadu_pd(N + at)), _mm_loadu_pd(y + at)));
    }
    if constexpr (V % 2 == 1) y[V - 1] += xab[e] * N[V - 1];
  }
}

void add_bra_products(double* F, const double* N, const double* xab, const int32_t* offset, int32_t products,
                      int64_t v) {
  if (v == 1) {
    for (int32_t e = 0; e < products; ++e) F[offset[e]] += xab[e] * N[0];
  } else if (kContractionAvx2) {
    switch (v) {  // the block sizes (2la+1)(2lb+1)(2lc+1)(2ld+1) of s, p and d shells up to 45
      case 3: add_bra_products_fixed<3>(F, N, xab, offset, products); return;
      case 5: add_bra_products_fixed<5>(F, N, xab, offset, products); return;
      case 9: add_bra_products_fixed<9>(F, N, xab, offset, products); return;
      case 15: add_bra_products_fixed<15>(F, N, xab, offset, products); return;
      case 25: add_bra_products_fixed<25>(F, N, xab, offset, products); return;
      case 27: add_bra_products_fixed<27>(F, N, xab, offset, products); return;
      case 45: add_bra_products_fixed<45>(F, N, xab, offset, products); return;
      default: add_bra_products_avx2(F, N, xab, offset, products, v);
    }
  } else {
    for (int32_t e = 0; e < products; ++e) eri_add_scaled(F + offset[e] * v, N, xab[e], v);
  }
}

}  // namespace

bool eri_shell_quartet_one_side_products(bool on) {
  const bool before = one_side_products_on;
  one_side_products_on = on;
  return before;
}

void eri_add_scaled_wide(double* y, const double* x, double a, int64_t n) {
  if (kContractionAvx2) add_scaled_avx2_call(y, x, a, n);
  else eri_add_scaled(y, x, a, n);
}

int eri_primitive_quartet(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                          const PrimitivePair* ket, int32_t h, int32_t g, double threshold) {
  double alpha, c;
  if (threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return 1;
  double* scratch = mem_take(kQuartetTableDoubles + plain_work_doubles(bra->max_order, ket->max_order, h, g));
  PlainContext x;
  eri_quartet_tables_init(&x.tables, scratch);
  x.work = scratch + kQuartetTableDoubles;
  x.attenuation = attenuation;
  x.h = h;
  x.g = g;
  x.threshold = threshold;
  const int screened = plain_block(&x, out, bra, ket);
  mem_release(scratch);
  return screened;
}

void eri_shell_quartet_contract(double* out, double* scratch, const ShellQuartetShape* shape, int64_t v,
                                const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                                int32_t ket_count, QuartetBlockKernel kernel, void* context) {
  const ContractionFrame f = open_contraction(out, scratch, shape, v);
  const ShellRange &A = f.A, &B = f.B;
  double* F = f.F;
  double* N = f.N;
  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* q = ket + kq;
    bool any = false;  // F is cleared at the first surviving bra record
    for (int32_t kp = 0; kp < bra_count; ++kp) {
      const PrimitivePair* p = bra + kp;
      if (kernel(context, N, p, q) != 0) continue;
      if (!any) {
        eri_clear(F, f.half);
        any = true;
      }
      for (int fb = 0; fb < B.count; ++fb) {
        const double cb = coefficient(B, p->primitive_b, fb);
        for (int fa = 0; fa < A.count; ++fa) {
          const double xab = coefficient(A, p->primitive_a, fa) * cb;
          if (xab != 0.0) eri_add_scaled(F + (static_cast<int64_t>(fb) * A.count + fa) * v, N, xab, v);
        }
      }
    }
    if (any) add_ket_contraction(out, f, q);
  }
}

namespace {

// plain_products for a bra and a ket of Hermite order 0, whose Coulomb
// table is the one value R0 = F_0: the same products in the same grouping
// as the gather and the dot give them (the gather adds to a cleared vector,
// so its 0 + x is kept), without the calls.
void order_zero_products(double* block, const PrimitivePair* bra, const PrimitivePair* ket, double R0, int h,
                         int g) {
  const double* E = bra->first_area;
  const double* G = ket->first_area;
  if (g <= h) {  // ket first: W_kc = G_kc R0, block = W_kc E_bc
    for (int kc = 0; kc < g; ++kc) {
      const double W = 0.0 + G[kc] * R0;
      for (int bc = 0; bc < h; ++bc) block[static_cast<int64_t>(kc) * h + bc] = W * E[bc];
    }
  } else {  // bra first: V_bc = E_bc R0, block = G_kc V_bc
    for (int kc = 0; kc < g; ++kc)
      for (int bc = 0; bc < h; ++bc) block[static_cast<int64_t>(kc) * h + bc] = G[kc] * (0.0 + E[bc] * R0);
  }
}

// The row sum of a gather over T coefficients c and gathered values r as
// prim_gather_combine forms it (four and ten terms left to right, other
// counts from 0 in blocks of four, then the rest one by one); the gathers
// add it to a cleared row, so the callers keep the 0 + sum.
template <int T>
[[gnu::always_inline]] inline double gathered_row(const double* c, const double* r) {
  if constexpr (T == 4) {
    return c[0] * r[0] + c[1] * r[1] + c[2] * r[2] + c[3] * r[3];
  } else if constexpr (T == 10) {
    return c[0] * r[0] + c[1] * r[1] + c[2] * r[2] + c[3] * r[3] + c[4] * r[4] + c[5] * r[5] + c[6] * r[6] +
           c[7] * r[7] + c[8] * r[8] + c[9] * r[9];
  } else {
    double sum = 0.0;
    int k = 0;
#pragma GCC unroll 16
    for (; k + 4 <= T; k += 4) sum += c[k] * r[k] + c[k + 1] * r[k + 1] + c[k + 2] * r[k + 2] + c[k + 3] * r[k + 3];
#pragma GCC unroll 4
    for (; k < T; ++k) sum += c[k] * r[k];
    return sum;
  }
}

// Offsets into the Coulomb table of the packed entries up to order 4 (row 0
// of the gathers: index[0] + index[k]) and their parity signs.
constexpr int kOneSideMaxOrder = 4;
constexpr int kOneSideTerms = prim_hermite_length(kOneSideMaxOrder);
struct OneSideTerms {
  int32_t at[kOneSideTerms];
  double sign[kOneSideTerms];
};
OneSideTerms one_side_terms() {
  OneSideTerms t{};
  const int32_t* index = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &index);
  for (int k = 0; k < kOneSideTerms; ++k) {
    const int32_t i = index[k];
    t.at[k] = index[0] + i;
    t.sign[k] = (i % 41 + i / 41 % 41 + i / 1681) % 2 == 1 ? -1.0 : 1.0;
  }
  return t;
}
const OneSideTerms kOneSide = one_side_terms();

// The block of a record pair whose ket has Hermite order 0 and whose bra has
// T = n(Lb) terms, bra first: V_bc = 0 + sum_t E_bc(t) R(t), block = G_kc V_bc.
template <int T>
void one_side_bra_first(double* block, const double* R, const PrimitivePair* bra, const PrimitivePair* ket, int h,
                        int g) {
  double r[T];
#pragma GCC unroll 36
  for (int t = 0; t < T; ++t) r[t] = R[kOneSide.at[t]];
  const double* E = bra->first_area;
  const double* G = ket->first_area;
  double V[25];
  for (int bc = 0; bc < h; ++bc) V[bc] = 0.0 + gathered_row<T>(E + bc * T, r);
  for (int kc = 0; kc < g; ++kc) {
    const double G0 = G[kc];
    double* out = block + kc * h;
    for (int bc = 0; bc < h; ++bc) out[bc] = G0 * V[bc];
  }
}

// The same for a bra of order 0 and a ket of T terms, ket first: W_kc = 0 +
// sum_u G_kc(u) (-1)^|u| R(u), block = W_kc E_bc.
template <int T>
void one_side_ket_first(double* block, const double* R, const PrimitivePair* bra, const PrimitivePair* ket, int h,
                        int g) {
  double r[T];
#pragma GCC unroll 36
  for (int u = 0; u < T; ++u) r[u] = R[kOneSide.at[u]] * kOneSide.sign[u];
  const double* E = bra->first_area;
  const double* G = ket->first_area;
  for (int kc = 0; kc < g; ++kc) {
    const double W = 0.0 + gathered_row<T>(G + kc * T, r);
    double* out = block + kc * h;
    for (int bc = 0; bc < h; ++bc) out[bc] = W * E[bc];
  }
}

// plain_products for a record pair of which one side has Hermite order 0 and
// the other order 1 to 4 with at most 25 vectors, where the plan gathers the
// order-0 side's partner: the gathered values are one row per vector and the
// dots of length 1 single products, the same products and sums in the same
// order as the gather and dot kernels form them. Returns false (nothing
// written) for the other record pairs.
bool one_side_products(const PlainContext& x, double* block, const PrimitivePair* bra, const PrimitivePair* ket) {
  const int Lb = bra->max_order, Lk = ket->max_order;
  const int h = x.h, g = x.g;
  if (Lk == 0 && Lb >= 1 && Lb <= kOneSideMaxOrder && h <= 25 &&
      static_cast<int64_t>(prim_hermite_length(Lb)) * g > h) {  // the plan takes the bra first
    switch (Lb) {
      case 1: one_side_bra_first<4>(block, x.tables.R, bra, ket, h, g); return true;
      case 2: one_side_bra_first<10>(block, x.tables.R, bra, ket, h, g); return true;
      case 3: one_side_bra_first<20>(block, x.tables.R, bra, ket, h, g); return true;
      default: one_side_bra_first<35>(block, x.tables.R, bra, ket, h, g); return true;
    }
  }
  if (Lb == 0 && Lk >= 1 && Lk <= kOneSideMaxOrder &&
      g <= static_cast<int64_t>(prim_hermite_length(Lk)) * h) {  // the plan takes the ket first
    switch (Lk) {
      case 1: one_side_ket_first<4>(block, x.tables.R, bra, ket, h, g); return true;
      case 2: one_side_ket_first<10>(block, x.tables.R, bra, ket, h, g); return true;
      case 3: one_side_ket_first<20>(block, x.tables.R, bra, ket, h, g); return true;
      default: one_side_ket_first<35>(block, x.tables.R, bra, ket, h, g); return true;
    }
  }
  return false;
}

// eri_shell_quartet_contract with plain_block for the plain operator, the
// Boys values of each ket record taken in one batch over its surviving bra
// records and the bra contraction products formed once per call. Every
// value is bit for bit what the one-record path gives: the same screening,
// the same arguments, Boys values equal to one call per argument, and the
// same sums in the same order.
void contract_plain_batched(double* out, double* scratch, const ShellQuartetShape* shape, int64_t v,
                            const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                            int32_t ket_count, const PlainContext& x, const RecordBatch& b, const BraProducts& ab,
                            bool one_bra_order) {
  const ContractionFrame f = open_contraction(out, scratch, shape, v);
  double* F = f.F;
  double* N = f.N;
  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* q = ket + kq;
    const int32_t count = eri_record_batch_select(b, bra, bra_count, q, x.threshold);
    if (count == 0) continue;
    // one run of equal order when every bra record has the same order
    if (one_bra_order)
      prim_boys_function_batch(b.boys, kRecordBatchRow, b.R2, b.alpha, b.c, count,
                               bra[0].max_order + q->max_order);
    else
      eri_record_batch_boys(b, bra, q, count, 0);
    eri_clear(F, f.half);
    for (int32_t k = 0; k < count; ++k) {
      const PrimitivePair* p = bra + b.survivors[k];
      const double* boys = b.boys + k * int64_t{kRecordBatchRow};
      if (p->max_order == 0 && q->max_order == 0) {
        order_zero_products(N, p, q, boys[0], x.h, x.g);
      } else {
        prim_hermite_coulomb_table(x.tables.R, boys, b.pq + 3 * k, p->max_order + q->max_order);
        if (!(one_side_products_on && (p->max_order == 0 || q->max_order == 0) &&
              one_side_products(x, N, p, q)))
          plain_products(x, N, p, q);
      }
      const int64_t at = b.survivors[k] * ab.nab;
      const double* xab = ab.products + at;
      const int32_t* offset = ab.offsets + at;
      const int32_t products = ab.count[b.survivors[k]];
      add_bra_products(F, N, xab, offset, products, v);
    }
    add_ket_contraction(out, f, q);
  }
}

}  // namespace

void eri_shell_quartet(double* out, const CoulombAttenuation* attenuation, const PrimitivePair* bra,
                       const PrimitivePair* ket, const AtomBasis* basis_a, const AtomBasis* basis_b,
                       const AtomBasis* basis_c, const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count,
                       int32_t la, int32_t lb, int32_t lc, int32_t ld, double threshold) {
  const int32_t h = (2 * la + 1) * (2 * lb + 1);
  const int32_t g = (2 * lc + 1) * (2 * ld + 1);
  const int64_t v = static_cast<int64_t>(h) * g;
  const ShellQuartetShape shape{{basis_a, basis_b, basis_c, basis_d}, {la, lb, lc, ld}};
  const int64_t half = static_cast<int64_t>(basis_a->shells_per_l[la]) * basis_b->shells_per_l[lb] * v;
  if (bra_count <= 0 || ket_count <= 0) {
    vec_fill(out, 0.0, half * basis_c->shells_per_l[lc] * basis_d->shells_per_l[ld]);
    return;
  }
  int bra_max = 0, bra_min = bra[0].max_order;
  for (int32_t k = 0; k < bra_count; ++k) {
    if (bra[k].max_order > bra_max) bra_max = bra[k].max_order;
    if (bra[k].max_order < bra_min) bra_min = bra[k].max_order;
  }
  const int64_t work = plain_work_doubles(bra_max, eri_pair_list_max_order(ket, ket_count), h, g);
  // the plain operator also takes the Boys batch and the bra products
  const int64_t batch = attenuation == nullptr ? eri_record_batch_doubles(bra_count) +
                                                     eri_bra_products_doubles(basis_a, basis_b, la, lb, bra_count)
                                               : 0;
  double* scratch = mem_take(half + v + kQuartetTableDoubles + work + batch);
  PlainContext x;
  eri_quartet_tables_init(&x.tables, scratch + half + v);
  x.work = scratch + half + v + kQuartetTableDoubles;
  x.attenuation = attenuation;
  x.h = h;
  x.g = g;
  x.threshold = threshold;
  choose_plain_gathers(&x, bra, ket);
  if (attenuation == nullptr) {
    double* at = x.work + work;
    RecordBatch b = eri_record_batch_at(at, bra_count);
    eri_record_batch_columns(&b, bra, bra_count);
    const BraProducts ab = eri_bra_products(at + eri_record_batch_doubles(bra_count), bra, bra_count, basis_a,
                                            basis_b, la, lb);
    contract_plain_batched(out, scratch, &shape, v, bra, ket, bra_count, ket_count, x, b, ab, bra_min == bra_max);
  } else {
    eri_shell_quartet_contract(out, scratch, &shape, v, bra, ket, bra_count, ket_count, plain_block, &x);
  }
  mem_release(scratch);
}

void eri_shell_pair_estimates(double* out, const PrimitivePair* list, const AtomBasis* basis_a,
                              const AtomBasis* basis_b, int32_t count, int32_t la, int32_t lb, double threshold) {
  const int32_t h = (2 * la + 1) * (2 * lb + 1);
  const ShellRange A = shell_range(basis_a, la);
  const ShellRange B = shell_range(basis_b, lb);
  vec_fill(out, 0.0, static_cast<int64_t>(A.count) * B.count);
  if (count <= 0) return;
  const int L = eri_pair_list_max_order(list, count);
  const int64_t hh = static_cast<int64_t>(h) * h;
  double* scratch = mem_take(hh + kQuartetTableDoubles + plain_work_doubles(L, L, h, h));
  double* W = scratch;
  PlainContext x;
  eri_quartet_tables_init(&x.tables, scratch + hh);
  x.work = scratch + hh + kQuartetTableDoubles;
  x.attenuation = nullptr;
  x.h = h;
  x.g = h;
  x.threshold = threshold;
  for (int32_t k = 0; k < count; ++k) {
    const PrimitivePair* p = list + k;
    if (plain_block(&x, W, p, p) != 0) continue;
    const double m = std::sqrt(vec_max_abs(W, hh));
    for (int fb = 0; fb < B.count; ++fb) {
      const double cb = coefficient(B, p->primitive_b, fb);
      for (int fa = 0; fa < A.count; ++fa) {
        const double xab = coefficient(A, p->primitive_a, fa) * cb;
        if (xab != 0.0) out[static_cast<int64_t>(fb) * A.count + fa] += std::fabs(xab) * m;
      }
    }
  }
  mem_release(scratch);
}

}  // namespace kelvane
