// Hermite Coulomb kernels between primitive-pair lists and at points.
//
// One pass visits every record of the outer list; for it the Hermite Coulomb
// sums of all inner records are gathered into one accumulator per inner set
// (n(L_outer) long), and the accumulators are dotted with the outer record's
// vectors once, so the dot products follow the outer list.
#include "integrals/two_electron/hermite_coulomb_lists.h"

#include <immintrin.h>

#include "integrals/primitives/boys.h"
#include "integrals/primitives/boys_lanes.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/kept_lanes.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {
bool record_blocks = true;  // the general path in blocks of records
}  // namespace

void eri_hermite_lists_record_blocks(bool on) { record_blocks = on; }

double eri_smallest_member_prefactor(const double* prefactors, int32_t first, int32_t count) {
  // the tests without branches (whether a member is smaller is hard to
  // foretell); the same value is taken as with them, NaNs too
  double m = 0.0;
  for (int32_t k = first; k < first + count; ++k) {
    const double v = prefactors[k];
    const bool take = (v != 0.0) & ((m == 0.0) | (v < m));
    m = take ? v : m;
  }
  return m;
}

void eri_group_smallest_prefactors(PrimitivePair* list, int32_t count, int32_t members, int64_t doubles) {
  for (int32_t k = 0; k < count; ++k) {
    double* prefactors = list[k].first_area + doubles;
    prefactors[members] = eri_smallest_member_prefactor(prefactors, 0, members);
  }
}

// Eight zeros past the records: the vector selections read whole vectors.
int64_t eri_record_column_stride(int32_t count) { return static_cast<int64_t>(count) + 8; }

void eri_group_record_columns(const PrimitivePair* list, int32_t count, int32_t members, int64_t doubles,
                              double* out) {
  const int64_t stride = eri_record_column_stride(count);
  vec_fill(out, 0.0, 6 * stride);
  for (int32_t k = 0; k < count; ++k) {
    const PrimitivePair& r = list[k];
    out[k] = r.exponent_sum;
    out[stride + k] = r.prefactor;
    out[2 * stride + k] = r.centre[0];
    out[3 * stride + k] = r.centre[1];
    out[4 * stride + k] = r.centre[2];
    out[5 * stride + k] = r.first_area[doubles + members];
  }
}

namespace {

// y[0..n) = 0 by stores of two (a batch clears thousands of blocks of a
// few doubles each, where a call to the library's fill costs more than the
// stores).
inline void clear_short(double* y, int64_t n) {
  int64_t i = 0;
  for (; i + 2 <= n; i += 2) _mm_storeu_pd(y + i, _mm_setzero_pd());
  if (i < n) y[i] = 0.0;
}

// Signs of the packed Hermite entries of orders 0 and 1 (odd orders change sign).
constexpr double kGatherRowSign[4] = {1.0, -1.0, -1.0, -1.0};

struct ListPass {
  const PrimitivePair* outer;
  const PrimitivePair* inner;
  int32_t outer_count, inner_count;
  int32_t outer_sets, inner_sets;
  int32_t outer_vectors, inner_vectors;  // vectors per set
  bool outer_is_bra;                      // the Coulomb table is built for bra centre - ket centre
  int drop;                               // the gathered inner vector 0 stops at order L_inner - drop
  bool screen;
  double threshold;
  // dot products: outer vectors first..last of each set go to blocks
  // block_base + (s - first), at outer set * outer_step + inner set * inner_step
  int first, last, block_base;
  int64_t block_stride, outer_step, inner_step;
  // the sets taken from each record start at these set numbers
  int32_t outer_first_set = 0, inner_first_set = 0;
  // grouped records (plain members only): each record holds `members` blocks
  // of `member_sets` sets and then the members' own prefactors; every member
  // pair is screened with its own prefactors, as its own lists would be
  bool grouped = false;
  int32_t outer_members = 0, outer_member_sets = 0, inner_members = 0, inner_member_sets = 0;
  // the members taken: first_member .. first_member + member_count - 1
  int32_t outer_first_member = 0, outer_member_count = 0, inner_first_member = 0, inner_member_count = 0;
  // the columns of the grouped records (eri_group_record_columns), or null
  const double *outer_columns = nullptr, *inner_columns = nullptr;
};

int64_t accumulator_doubles(const ListPass& pass) {
  return static_cast<int64_t>(pass.inner_sets) * prim_hermite_length(pass.outer[0].max_order);
}

// The inner records of a pass as columns (exponent sum, prefactor, centre),
// and the records kept for one outer record with their R_PQ^2, alpha, c and P - Q.
// With a column of the inner records' smallest member prefactors (grouped
// passes, where the marks run in vector lanes), the AVX-512 selection copies
// it for the kept records too.
struct InnerColumns {
  const double *p, *k, *x, *y, *z;
  int32_t count;
  const double* smallest = nullptr;
};
struct KeptRecords {
  int32_t* index;
  double *R2, *alpha, *c, *pq;
  double* smallest = nullptr;
  // with partial (the selections that copy smallest, but for AVX-512): the
  // marks of the kept records too (see mark_kept), their number added to
  // *partials
  int32_t *partial = nullptr, *partials = nullptr;
};
// The outer record's values; bra_outer: the outer record is the bra, so P - Q
// is outer - inner and c = (kEriInvTwoPi52 K_outer) K_inner, else inner - outer
// and (kEriInvTwoPi52 K_inner) K_outer, the products of the one-record code.
struct OuterRecord {
  double p, k, centre[3];
  bool bra_outer, screen;
  double threshold2;
  double k_min = 0.0;  // the smallest member prefactor (for the marks)
};

// c of a record pair from the outer and inner prefactors, as the one-record
// code forms it (the bra's prefactor first).
inline double pair_c(bool outer_is_bra, double ko, double ki) {
  return outer_is_bra ? kEriInvTwoPi52 * ko * ki : kEriInvTwoPi52 * ki * ko;
}

// Appends inner record i (exponent sum q, prefactor k, centre x, y, z) when
// it survives: threshold2 > alpha c^2 drops it (a NaN is kept).
inline int32_t keep_record(double q, double k, double x, double y, double z, int32_t i, const OuterRecord& o,
                           const KeptRecords& out, int32_t count) {
  const double alpha = o.p * q / (o.p + q);
  const double c = pair_c(o.bra_outer, o.k, k);
  if (o.screen && o.threshold2 > alpha * (c * c)) return count;
  double* pq = out.pq + 3 * count;
  pq[0] = o.bra_outer ? o.centre[0] - x : x - o.centre[0];
  pq[1] = o.bra_outer ? o.centre[1] - y : y - o.centre[1];
  pq[2] = o.bra_outer ? o.centre[2] - z : z - o.centre[2];
  out.R2[count] = pq[0] * pq[0] + pq[1] * pq[1] + pq[2] * pq[2];
  out.alpha[count] = alpha;
  out.c[count] = c;
  out.index[count] = i;
  return count + 1;
}
// The mark of kept record n (smallest member prefactor ki): set when
// threshold2 > alpha c^2 with c from the smallest member prefactors, that is
// when some member pairs drop the record pair.
inline void mark_kept(const OuterRecord& o, const KeptRecords& out, int32_t n, double ki) {
  const double c = pair_c(o.bra_outer, o.k_min, ki);
  const int32_t marked = o.threshold2 > out.alpha[n] * (c * c);
  out.partial[n] = marked;
  *out.partials += marked;
}

inline int32_t keep_scalar(const InnerColumns& in, const OuterRecord& o, int32_t i, const KeptRecords& out,
                           int32_t count) {
  return keep_record(in.p[i], in.k[i], in.x[i], in.y[i], in.z[i], i, o, out, count);
}

// The same test over the records themselves (no columns), for a pass with
// one outer record, where laying out the columns costs more than it saves.
// With out.smallest, the double `smallest_at` doubles into each kept
// record's first area (or, with a column of them, its entry there) is
// copied there.
int32_t select_records(const PrimitivePair* inner, int32_t count, const OuterRecord& o, const KeptRecords& out,
                       int64_t smallest_at, const double* column) {
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    const PrimitivePair& r = inner[i];
    const int32_t before = kept;
    kept = keep_record(r.exponent_sum, r.prefactor, r.centre[0], r.centre[1], r.centre[2], i, o, out, kept);
    if (out.smallest == nullptr || kept == before) continue;
    out.smallest[before] = column != nullptr ? column[i] : r.first_area[smallest_at];
    if (out.partial != nullptr) mark_kept(o, out, before, out.smallest[before]);
  }
  return kept;
}

int32_t select_generic(const InnerColumns& in, const OuterRecord& o, const KeptRecords& out) {
  int32_t count = 0;
  for (int32_t i = 0; i < in.count; ++i) count = keep_scalar(in, o, i, out, count);
  return count;
}

// Four doubles, or those of `lanes` (the others zero) where not `all`.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256d load4(const double* p, bool all, __m256i lanes) {
  return all ? _mm256_loadu_pd(p) : _mm256_maskload_pd(p, lanes);
}

// The outer record's values in four lanes.
struct OuterLanes4 {
  __m256d p, kk, kko, k, threshold2, x, y, z, kko_min, k_min;
};
[[gnu::target("avx2"), gnu::always_inline]] inline OuterLanes4 outer_lanes4(const OuterRecord& o) {
  return {_mm256_set1_pd(o.p),         _mm256_set1_pd(kEriInvTwoPi52), _mm256_set1_pd(kEriInvTwoPi52 * o.k),
          _mm256_set1_pd(o.k),         _mm256_set1_pd(o.threshold2),   _mm256_set1_pd(o.centre[0]),
          _mm256_set1_pd(o.centre[1]), _mm256_set1_pd(o.centre[2]),    _mm256_set1_pd(kEriInvTwoPi52 * o.k_min),
          _mm256_set1_pd(o.k_min)};
}

// keep_record's test for four inner records (exponent sums q, prefactors
// kq) of the lanes `live`: the lanes kept, with alpha and c.
[[gnu::target("avx2"), gnu::always_inline]] inline int keep_lanes4(const OuterLanes4& v, const OuterRecord& o,
                                                                  int live, __m256d q, __m256d kq, __m256d* alpha,
                                                                  __m256d* c) {
  *alpha = _mm256_div_pd(_mm256_mul_pd(v.p, q), _mm256_add_pd(v.p, q));
  *c = o.bra_outer ? _mm256_mul_pd(v.kko, kq) : _mm256_mul_pd(_mm256_mul_pd(v.kk, kq), v.k);
  if (!o.screen) return live;
  return live & _mm256_movemask_pd(_mm256_cmp_pd(v.threshold2, _mm256_mul_pd(*alpha, _mm256_mul_pd(*c, *c)),
                                                 _CMP_NGT_UQ));
}

// P - Q and R^2 of the four records (centres x, y, z) and the kept lanes
// appended at `count` as keep_record appends them; returns the new count.
[[gnu::target("avx2"), gnu::always_inline]] inline int32_t append_lanes4(const OuterLanes4& v, const OuterRecord& o,
                                                                        int mask, int32_t first, __m256d alpha,
                                                                        __m256d c, __m256d x, __m256d y, __m256d z,
                                                                        int32_t count, const KeptRecords& out) {
  const __m256d dx = o.bra_outer ? _mm256_sub_pd(v.x, x) : _mm256_sub_pd(x, v.x);
  const __m256d dy = o.bra_outer ? _mm256_sub_pd(v.y, y) : _mm256_sub_pd(y, v.y);
  const __m256d dz = o.bra_outer ? _mm256_sub_pd(v.z, z) : _mm256_sub_pd(z, v.z);
  const __m256d R2 =
      _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(dx, dx), _mm256_mul_pd(dy, dy)), _mm256_mul_pd(dz, dz));
  return eri_append_kept_lanes4(mask, first, alpha, c, R2, dx, dy, dz, count, out.alpha, out.c, out.R2, out.index,
                                out.pq);
}

// mark_kept for the kept lanes of `mask` (alpha, smallest member
// prefactors ki), appended at `count` (four marks stored).
[[gnu::target("avx2"), gnu::always_inline]] inline void mark_lanes4(const OuterLanes4& v, const OuterRecord& o,
                                                                   int mask, __m256d alpha, __m256d ki,
                                                                   int32_t count, const KeptRecords& out) {
  // the marks 0 or 1 of each 4-bit mask
  alignas(16) static constexpr int32_t kMarks[16][4] = {
      {0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {0, 0, 1, 0}, {1, 0, 1, 0}, {0, 1, 1, 0}, {1, 1, 1, 0},
      {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}};
  const __m256d c = o.bra_outer ? _mm256_mul_pd(v.kko_min, ki) : _mm256_mul_pd(_mm256_mul_pd(v.kk, ki), v.k_min);
  const __m256d marked = _mm256_cmp_pd(v.threshold2, _mm256_mul_pd(alpha, _mm256_mul_pd(c, c)), _CMP_GT_OQ);
  const int bits = _mm256_movemask_pd(eri_kept_front4(mask, marked)) & ((1 << __builtin_popcount(mask)) - 1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out.partial + count),
                   _mm_load_si128(reinterpret_cast<const __m128i*>(kMarks[bits])));
  *out.partials += __builtin_popcount(bits);
}

// Four inner records at a time with the same operations in vector registers
// (the last ones under a mask), the kept lanes compressed to the front; the
// columns hold four records more than in.count.
[[gnu::target("avx2")]] int32_t select_avx2(const InnerColumns& in, const OuterRecord& o, const KeptRecords& out) {
  const OuterLanes4 v = outer_lanes4(o);
  const int32_t whole = in.count & ~3;
  int32_t count = 0;
  for (int32_t i = 0; i < in.count; i += 4) {
    // the last records: the lanes past in.count read as zeros and are never kept
    const bool all = i < whole;
    const int live = all ? 15 : (1 << (in.count - i)) - 1;
    const __m256i lanes = _mm256_cmpgt_epi64(_mm256_set1_epi64x(in.count - i), _mm256_setr_epi64x(0, 1, 2, 3));
    __m256d alpha, c;
    const int mask = keep_lanes4(v, o, live, load4(in.p + i, all, lanes), load4(in.k + i, all, lanes), &alpha, &c);
    if (mask == 0) continue;
    if (in.smallest != nullptr) {
      const __m256d ki = load4(in.smallest + i, all, lanes);
      eri_append_kept_column4(mask, ki, count, out.smallest);
      if (out.partial != nullptr) mark_lanes4(v, o, mask, alpha, ki, count, out);
    }
    count = append_lanes4(v, o, mask, i, alpha, c, load4(in.x + i, all, lanes), load4(in.y + i, all, lanes),
                          load4(in.z + i, all, lanes), count, out);
  }
  return count;
}

// select_records four records at a time: the exponent sums, prefactors and
// centres taken from the records by 4 x 4 transposes; the columns hold
// four records more than count.
[[gnu::target("avx2")]] int32_t select_records_avx2(const PrimitivePair* inner, int32_t count, const OuterRecord& o,
                                                    const KeptRecords& out, int64_t smallest_at,
                                                    const double* column) {
  const OuterLanes4 v = outer_lanes4(o);
  int32_t kept = 0;
  for (int32_t i = 0; i < count; i += 4) {
    const PrimitivePair* r = inner + i;
    // the last records: the lanes past count read record i again and are never kept
    const int32_t left = count - i;
    const int live = left >= 4 ? 15 : (1 << left) - 1;
    const PrimitivePair *q1 = left > 1 ? r + 1 : r, *q2 = left > 2 ? r + 2 : r, *q3 = left > 3 ? r + 3 : r;
    // p, K, x, y of each record (its first four doubles) and z
    const __m256d r0 = _mm256_loadu_pd(&r->exponent_sum), r1 = _mm256_loadu_pd(&q1->exponent_sum);
    const __m256d r2 = _mm256_loadu_pd(&q2->exponent_sum), r3 = _mm256_loadu_pd(&q3->exponent_sum);
    const __m256d px01 = _mm256_unpacklo_pd(r0, r1), ky01 = _mm256_unpackhi_pd(r0, r1);  // p0 p1 x0 x1, k0 k1 y0 y1
    const __m256d px23 = _mm256_unpacklo_pd(r2, r3), ky23 = _mm256_unpackhi_pd(r2, r3);
    __m256d alpha, c;
    const int mask = keep_lanes4(v, o, live, _mm256_permute2f128_pd(px01, px23, 0x20),
                                 _mm256_permute2f128_pd(ky01, ky23, 0x20), &alpha, &c);
    if (mask == 0) continue;
    const __m256d z = _mm256_setr_pd(r->centre[2], q1->centre[2], q2->centre[2], q3->centre[2]);
    const int32_t before = kept;
    kept = append_lanes4(v, o, mask, i, alpha, c, _mm256_permute2f128_pd(px01, px23, 0x31),
                         _mm256_permute2f128_pd(ky01, ky23, 0x31), z, kept, out);
    if (out.smallest != nullptr)
      for (int l = 0, n = before; l < 4; ++l)
        if ((mask >> l) & 1) {
          out.smallest[n] = column != nullptr ? column[i + l] : r[l].first_area[smallest_at];
          if (out.partial != nullptr) mark_kept(o, out, n, out.smallest[n]);
          ++n;
        }
  }
  return kept;
}

// Eight inner records at a time (the last ones under a mask), the kept
// lanes compressed to the front of the registers and stored under a mask.
[[gnu::target("avx512f,avx512dq,avx512vl")]] int32_t select_avx512(const InnerColumns& in, const OuterRecord& o,
                                                                   const KeptRecords& out) {
  const __m512d op = _mm512_set1_pd(o.p);
  const __m512d kk = _mm512_set1_pd(kEriInvTwoPi52);
  const __m512d kko = _mm512_set1_pd(kEriInvTwoPi52 * o.k);
  const __m512d ok = _mm512_set1_pd(o.k);
  const __m512d t2 = _mm512_set1_pd(o.threshold2);
  const __m512d ox = _mm512_set1_pd(o.centre[0]), oy = _mm512_set1_pd(o.centre[1]), oz = _mm512_set1_pd(o.centre[2]);
  int32_t count = 0;
  for (int32_t i = 0; i < in.count; i += 8) {
    const int32_t left = in.count - i;
    const __mmask8 live = left >= 8 ? static_cast<__mmask8>(0xff) : static_cast<__mmask8>((1u << left) - 1);
    const __m512d q = _mm512_maskz_loadu_pd(live, in.p + i);
    const __m512d alpha = _mm512_div_pd(_mm512_mul_pd(op, q), _mm512_add_pd(op, q));
    const __m512d kq = _mm512_maskz_loadu_pd(live, in.k + i);
    const __m512d c = o.bra_outer ? _mm512_mul_pd(kko, kq) : _mm512_mul_pd(_mm512_mul_pd(kk, kq), ok);
    const __mmask8 mask =
        o.screen ? _mm512_mask_cmp_pd_mask(live, t2, _mm512_mul_pd(alpha, _mm512_mul_pd(c, c)), _CMP_NGT_UQ) : live;
    if (mask == 0) continue;
    const __m512d x = _mm512_maskz_loadu_pd(live, in.x + i), y = _mm512_maskz_loadu_pd(live, in.y + i),
                  z = _mm512_maskz_loadu_pd(live, in.z + i);
    const __m512d dx = o.bra_outer ? _mm512_sub_pd(ox, x) : _mm512_sub_pd(x, ox);
    const __m512d dy = o.bra_outer ? _mm512_sub_pd(oy, y) : _mm512_sub_pd(y, oy);
    const __m512d dz = o.bra_outer ? _mm512_sub_pd(oz, z) : _mm512_sub_pd(z, oz);
    const __m512d R2 =
        _mm512_add_pd(_mm512_add_pd(_mm512_mul_pd(dx, dx), _mm512_mul_pd(dy, dy)), _mm512_mul_pd(dz, dz));
    if (in.smallest != nullptr)
      eri_append_kept_column(mask, _mm512_maskz_loadu_pd(live, in.smallest + i), count, out.smallest);
    count = eri_append_kept_lanes(mask, i, alpha, c, R2, dx, dy, dz, count, out.alpha, out.c, out.R2, out.index,
                                  out.pq);
  }
  return count;
}

using SelectRecords = int32_t (*)(const InnerColumns&, const OuterRecord&, const KeptRecords&);
SelectRecords select_kernel() {
  __builtin_cpu_init();
  if (RT_CPU_SUPPORTS("avx512f") && RT_CPU_SUPPORTS("avx512dq") && RT_CPU_SUPPORTS("avx512vl"))
    return select_avx512;
  return RT_CPU_SUPPORTS("avx2") ? select_avx2 : select_generic;
}

// The marks of the kept record pairs that some member pairs drop, eight at
// a time: kept record j is marked when threshold2 > alpha_j c^2, c from the
// smallest member prefactors of the outer record (outer_k) and of the inner
// record (the selection's copy, smallest[j]), formed as pair_c forms it.
// Returns the number marked.
[[gnu::target("avx512f,avx512vl")]] int32_t mark_partials_avx512(const double* smallest, const double* alphas,
                                                                  int32_t count, double outer_k, double threshold2,
                                                                  bool outer_is_bra, int32_t* partial) {
  const __m512d kk = _mm512_set1_pd(kEriInvTwoPi52), ko = _mm512_set1_pd(outer_k);
  const __m512d kko = _mm512_set1_pd(kEriInvTwoPi52 * outer_k);
  const __m512d t2 = _mm512_set1_pd(threshold2);
  const __m256i one = _mm256_set1_epi32(1);
  int32_t partials = 0;
  for (int32_t j = 0; j < count; j += 8) {
    const int32_t left = count - j;
    const __mmask8 live = left >= 8 ? static_cast<__mmask8>(0xff) : static_cast<__mmask8>((1u << left) - 1);
    const __m512d ki = _mm512_maskz_loadu_pd(live, smallest + j);
    const __m512d c = outer_is_bra ? _mm512_mul_pd(kko, ki) : _mm512_mul_pd(_mm512_mul_pd(kk, ki), ko);
    const __m512d alpha = _mm512_maskz_loadu_pd(live, alphas + j);
    const __mmask8 marked = _mm512_mask_cmp_pd_mask(live, t2, _mm512_mul_pd(alpha, _mm512_mul_pd(c, c)), _CMP_GT_OQ);
    _mm256_mask_storeu_epi32(partial + j, live, _mm256_maskz_mov_epi32(marked, one));
    partials += __builtin_popcount(marked);
  }
  return partials;
}

// Doubles of the per-record scratch of a pass: Boys values (up to 41 per
// inner record), R_PQ^2, alpha, c, P - Q, the kept record numbers and the
// inner columns (five), with room for one vector of four beyond the end.
// Grouped passes add the smallest member prefactor of each inner record,
// the marks of the record pairs that some member pairs drop and the
// selection's copy of those prefactors for the kept records.
int64_t record_doubles(const ListPass& pass) { return (static_cast<int64_t>(pass.inner_count) + 4) * (41 + 15); }


// The gather kernels of one shape (prim_gather_fixed_kernel and
// prim_gather_lanes_kernel), looked up once per thread and shape: most
// passes have one or two outer records, and the lookups cost as much as
// the records.
struct GatherKernels {
  const int32_t* index;
  int64_t key;  // sets, count, terms and signs; 0 for an empty slot
  HermiteGatherKernel fixed;
  HermiteLaneGatherKernel lanes;
};
const GatherKernels& gather_kernels(const int32_t* index, int sets, int count, int terms, int signs) {
  // two ways per slot, the newest first (a caffeine build meets about a hundred shapes)
  constexpr int kSlotBits = 7;
  thread_local GatherKernels memo[2 << kSlotBits] = {};
  const int64_t key = (static_cast<int64_t>(sets) << 40) | (static_cast<int64_t>(count) << 22) |
                      (static_cast<int64_t>(terms) << 4) | (signs + 1);
  GatherKernels* way = memo + 2 * ((static_cast<uint64_t>(key) * 0x9e3779b97f4a7c15u) >> (64 - kSlotBits));
  if (way[0].key == key && way[0].index == index) return way[0];
  if (way[1].key == key && way[1].index == index) return way[1];
  way[1] = way[0];
  way[0] = {index, key, prim_gather_fixed_kernel(index, sets, count, terms, signs),
            prim_gather_lanes_kernel(sets, count, terms, signs)};
  return way[0];
}

// y[v] += e[v stride] b, v < n: the order-0 sums of every inner set, two at
// a time where the sets lie next to each other (the same product and sum per
// element either way).
inline void add_order0_sets(double* y, const double* e, int64_t stride, double b, int32_t n) {
  int32_t v = 0;
  if (stride == 1) {
    const __m128d bb = _mm_set1_pd(b);
    for (; v + 2 <= n; v += 2)
      _mm_storeu_pd(y + v, _mm_add_pd(_mm_loadu_pd(y + v), _mm_mul_pd(_mm_loadu_pd(e + v), bb)));
  }
  for (; v < n; ++v) y[v] += e[v * stride] * b;
}

// acc[4 v + i] += e[v stride] row_i (row_i sign-changed for i > 0 with
// odd_rows), v < n: the order-1 sums of every inner set against one inner
// term, a set's four in one vector (the products and sums of two at a time).
[[gnu::target("avx2")]] void add_order1_sets_avx2(double* acc, const double* e, int64_t stride,
                                                  const double* row, bool odd_rows, int32_t n) {
  __m256d r = _mm256_loadu_pd(row);
  if (odd_rows) r = _mm256_mul_pd(r, _mm256_loadu_pd(kGatherRowSign));
  for (int32_t v = 0; v < n; ++v) {
    const __m256d c = _mm256_broadcast_sd(e + v * stride);
    double* o = acc + 4 * v;
    _mm256_storeu_pd(o, _mm256_add_pd(_mm256_loadu_pd(o), _mm256_mul_pd(c, r)));
  }
}

// y[k] += x[k], k < n, two at a time (the same sums as one at a time).
inline void add_into(double* y, const double* x, int64_t n) {
  int64_t k = 0;
  for (; k + 2 <= n; k += 2) _mm_storeu_pd(y + k, _mm_add_pd(_mm_loadu_pd(y + k), _mm_loadu_pd(x + k)));
  if (k < n) y[k] += x[k];
}

// The inner members m < count (prefactors k[m], count <= 32) that keep a
// record pair of alpha with the outer member prefactor ko, as bits: m is
// kept unless threshold2 > alpha c^2, c formed as pair_c forms it (no
// branch on the marks: half of them keep, unpredictably).
inline uint32_t kept_members(const double* k, int32_t count, double ko, double alpha, double threshold2,
                             bool outer_is_bra) {
  uint32_t bits = 0;
  for (int32_t m = 0; m < count; ++m) {
    const double c = pair_c(outer_is_bra, ko, k[m]);
    bits |= static_cast<uint32_t>(!(threshold2 > alpha * (c * c))) << m;
  }
  return bits;
}

// y[k] += x[k], k < n, four at a time (the same sums as one at a time).
[[gnu::target("avx2")]] inline void add_into_avx2(double* y, const double* x, int64_t n) {
  int64_t k = 0;
  for (; k + 4 <= n; k += 4) _mm256_storeu_pd(y + k, _mm256_add_pd(_mm256_loadu_pd(y + k), _mm256_loadu_pd(x + k)));
  if (k + 2 <= n) {
    _mm_storeu_pd(y + k, _mm_add_pd(_mm_loadu_pd(y + k), _mm_loadu_pd(x + k)));
    k += 2;
  }
  if (k < n) y[k] += x[k];
}

// y += x, four at a time in vector registers or two at a time (the same
// sums either way).
inline void add_sums(double* y, const double* x, int64_t n, bool vectors) {
  if (vectors)
    add_into_avx2(y, x, n);
  else
    add_into(y, x, n);
}

// What the loop over the outer members of a record pair that some member
// pairs drop does, with the tests of four inner members in vector lanes:
// the gathered values (one block of `block` doubles per inner member) are
// added into the accumulator set of each outer member mo (acc + mo
// acc_size) for the inner members m that keep the pair, threshold2 > alpha
// c^2 dropping it, c formed as pair_c forms it from the outer and inner
// member prefactors ko[mo] and ki[m]. Every accumulator element takes the
// same one sum as there.
[[gnu::target("avx2")]] void add_kept_members_avx2(double* acc, int64_t acc_size, const double* gathered,
                                                   const double* ko, int32_t outer_count, const double* ki,
                                                   int32_t inner_count, int64_t block, double alpha,
                                                   double threshold2, bool outer_is_bra) {
  const __m256d t2 = _mm256_set1_pd(threshold2), a = _mm256_set1_pd(alpha), kk = _mm256_set1_pd(kEriInvTwoPi52);
  for (int32_t mo = 0; mo < outer_count; ++mo, acc += acc_size) {
    const __m256d o = _mm256_set1_pd(ko[mo]), kko = _mm256_set1_pd(kEriInvTwoPi52 * ko[mo]);
    for (int32_t m0 = 0; m0 < inner_count; m0 += 4) {
      const int32_t left = inner_count - m0;
      const __m256i lanes = _mm256_cmpgt_epi64(_mm256_set1_epi64x(left), _mm256_setr_epi64x(0, 1, 2, 3));
      const __m256d k = left >= 4 ? _mm256_loadu_pd(ki + m0) : _mm256_maskload_pd(ki + m0, lanes);
      const __m256d c = outer_is_bra ? _mm256_mul_pd(kko, k) : _mm256_mul_pd(_mm256_mul_pd(kk, k), o);
      int bits = _mm256_movemask_pd(_mm256_cmp_pd(t2, _mm256_mul_pd(a, _mm256_mul_pd(c, c)), _CMP_NGT_UQ)) &
                 _mm256_movemask_pd(_mm256_castsi256_pd(lanes));
      while (bits != 0) {
        // the run of kept members from the lowest bit
        const int first = __builtin_ctz(bits);
        const int length = __builtin_ctz(~(bits >> first));
        bits &= ~(((1 << length) - 1) << first);
        const int64_t k0 = (m0 + first) * block;
        add_into_avx2(acc + k0, gathered + k0, length * block);
      }
    }
  }
}

// The four Coulomb table values of order 1 of a record pair (Boys values
// b, P - Q pq) in the order of the tables' index list, as the table raises
// them.
inline void order1_row(const QuartetTables& tables, const double* b, const double* pq, double* row) {
  const int32_t* at = tables.index;
  double* R = tables.R;
  R[1] = pq[0] * b[1];
  R[kHermiteCoulombStrideU] = pq[1] * b[1];
  R[kHermiteCoulombStrideV] = pq[2] * b[1];
  R[0] = b[0];
  const double* r0 = R + at[0];
  for (int i = 0; i < 4; ++i) row[i] = r0[at[i]];
}

// Where order1_row takes each of its four values from: the lanes of
// (b0, pq_x b1, pq_y b1, pq_z b1) as 32-bit elements for a permutation, or
// ok false when the index list has another layout.
struct Order1Lanes {
  alignas(32) int32_t from[8];
  bool ok;
};
Order1Lanes order1_lanes(const QuartetTables& tables) {
  Order1Lanes l{};
  l.ok = true;
  const int32_t* at = tables.index;
  for (int i = 0; i < 4; ++i) {
    const int32_t o = at[0] + at[i];
    const int lane = o == 0 ? 0 : o == 1 ? 1 : o == kHermiteCoulombStrideU ? 2 : o == kHermiteCoulombStrideV ? 3 : -1;
    if (lane < 0) l.ok = false;
    l.from[2 * i] = 2 * lane;
    l.from[2 * i + 1] = 2 * lane + 1;
  }
  return l;
}

// What order1_row and add_order1_sets_avx2 do for n kept records one after
// another, record(k, &e, &b, &pq) giving the k-th one's inner vectors, its
// Boys values of orders 0 and 1 (b[0], b[b_step]) and P - Q: the rows of up
// to kOrder1Chunk records formed first, then each set's four sums kept in a
// register over them (every element takes the same products and sums in
// the same order).
constexpr int32_t kOrder1Chunk = 128;
// The fewest records that take those sums (fewer go one record at a time,
// faster in BM_QuartetBatch where each outer record keeps one or two).
constexpr int32_t kFusedRecords = 4;
template <class Record>
[[gnu::target("avx2"), gnu::always_inline]] inline void add_order1_records_avx2(
    double* acc, int32_t sets, int64_t stride, const Order1Lanes& lanes, bool odd_rows, int32_t n, Record&& record) {
  alignas(32) double rows[4 * kOrder1Chunk];
  const double* vectors[kOrder1Chunk];
  const __m256i from = _mm256_load_si256(reinterpret_cast<const __m256i*>(lanes.from));
  const __m256d sign = odd_rows ? _mm256_loadu_pd(kGatherRowSign) : _mm256_set1_pd(1.0);
  for (int32_t k0 = 0; k0 < n; k0 += kOrder1Chunk) {
    const int32_t m = n - k0 < kOrder1Chunk ? n - k0 : kOrder1Chunk;
    for (int32_t k = 0; k < m; ++k) {
      const double *e, *pq;
      double b0, b1;
      record(k0 + k, &e, &b0, &b1, &pq);
      // b0 times one is b0 itself
      const __m256d t = _mm256_mul_pd(_mm256_setr_pd(b0, b1, b1, b1), _mm256_setr_pd(1.0, pq[0], pq[1], pq[2]));
      __m256d r = _mm256_castsi256_pd(_mm256_permutevar8x32_epi32(_mm256_castpd_si256(t), from));
      if (odd_rows) r = _mm256_mul_pd(r, sign);
      _mm256_store_pd(rows + 4 * k, r);
      vectors[k] = e;
    }
    for (int32_t v = 0; v < sets; ++v) {
      __m256d a = _mm256_loadu_pd(acc + 4 * v);
      const int64_t at = v * stride;
      for (int32_t k = 0; k < m; ++k)
        a = _mm256_add_pd(a, _mm256_mul_pd(_mm256_broadcast_sd(vectors[k] + at), _mm256_load_pd(rows + 4 * k)));
      _mm256_storeu_pd(acc + 4 * v, a);
    }
  }
}

// What add_order0_sets does for n kept records one after another (the
// inner sets next to each other), record(k, &e, &b) giving the k-th one's
// inner vectors and Boys value: the sums of four sets at a time kept in a
// register over up to kOrder1Chunk records (the same products and sums in
// the same order).
template <class Record>
[[gnu::target("avx2"), gnu::always_inline]] inline void add_order0_records_avx2(double* acc, int32_t sets,
                                                                               int32_t n, Record&& record) {
  double values[kOrder1Chunk];
  const double* vectors[kOrder1Chunk];
  for (int32_t k0 = 0; k0 < n; k0 += kOrder1Chunk) {
    const int32_t m = n - k0 < kOrder1Chunk ? n - k0 : kOrder1Chunk;
    for (int32_t k = 0; k < m; ++k) record(k0 + k, &vectors[k], &values[k]);
    int32_t v = 0;
    for (; v + 4 <= sets; v += 4) {
      __m256d a = _mm256_loadu_pd(acc + v);
      for (int32_t k = 0; k < m; ++k)
        a = _mm256_add_pd(a, _mm256_mul_pd(_mm256_loadu_pd(vectors[k] + v), _mm256_set1_pd(values[k])));
      _mm256_storeu_pd(acc + v, a);
    }
    for (; v < sets; ++v) {
      double a = acc[v];
      for (int32_t k = 0; k < m; ++k) a += vectors[k][v] * values[k];
      acc[v] = a;
    }
  }
}
// The order-0 sums of kept records first .. first + n - 1 (or those of
// `list`, when given) by add_order0_records_avx2: a pass's records or a
// batch's segment (at order 0 a record's Boys value is boys[j], in rows as
// in lanes).
[[gnu::target("avx2")]] void add_order0_pass_avx2(double* acc, int32_t sets, int32_t first, int32_t n,
                                                  const int32_t* list, const int32_t* kept, const PrimitivePair* inner,
                                                  int64_t inner_offset, const double* boys) {
  add_order0_records_avx2(acc, sets, n, [&](int32_t k, const double** e, double* b) {
    const int32_t j = list != nullptr ? list[k] : first + k;
    *e = inner[kept[j]].first_area + inner_offset;
    *b = boys[j];
  });
}

// Boys values in groups of g records (1: rows; kHermiteLanes: lane-major
// blocks): value n of record j at (j / g) g bstride + j % g + g n.
inline const double* boys_of_record(const double* boys, int32_t j, int group, int bstride) {
  return boys + static_cast<int64_t>(j / group) * group * bstride + j % group;
}

// The order-1 sums of kept records first .. first + n - 1 (or those of
// `list`, when given) by add_order1_records_avx2, their Boys values in
// groups of `group` (boys_of_record): a pass's rows or lanes, a batch's
// segment.
[[gnu::target("avx2")]] void add_order1_pass_avx2(double* acc, int32_t sets, int64_t stride,
                                                  const Order1Lanes& lanes, bool odd_rows, int32_t first, int32_t n,
                                                  const int32_t* list, const int32_t* kept,
                                                  const PrimitivePair* inner, int64_t inner_offset,
                                                  const double* boys, int group, int bstride, const double* pqs) {
  add_order1_records_avx2(acc, sets, stride, lanes, odd_rows, n,
                          [&](int32_t k, const double** e, double* b0, double* b1, const double** pq) {
                            const int32_t j = list != nullptr ? list[k] : first + k;
                            const double* b = boys_of_record(boys, j, group, bstride);
                            *e = inner[kept[j]].first_area + inner_offset;
                            *b0 = b[0];
                            *b1 = b[group];
                            *pq = pqs + 3 * j;
                          });
}

// Moves the kept records that some member pairs drop (partial[j] set) behind
// the others, both in their order, through temp (7 doubles a record, at most
// kMovedRecords of them); returns the number of the others.
constexpr int32_t kMovedRecords = 188;
static_assert(7 * kMovedRecords <= kHermiteLanes * prim_hermite_length(kHermiteLaneOrders));
int32_t move_partials_last(const KeptRecords& r, int32_t* partial, int32_t count, double* temp) {
  // the records before the first marked one stay where they are
  int32_t front = 0, moved = 0;
  while (front < count && !partial[front]) ++front;
  // without a branch on the marks (half of them are marked, unpredictably):
  // each record is written both to the front (where a later record or the
  // moved ones overwrite it when it is marked) and to temp, or to a sink
  // when it is not marked; the records read are never written before
  double sink[7];
  for (int32_t j = front; j < count; ++j) {
    const int32_t mark = partial[j] != 0;
    const double R2 = r.R2[j], alpha = r.alpha[j], c = r.c[j];
    const int32_t index = r.index[j];
    const double x = r.pq[3 * j], y = r.pq[3 * j + 1], z = r.pq[3 * j + 2];
    double* t = mark ? temp + 7 * moved : sink;
    t[0] = R2, t[1] = alpha, t[2] = c, t[3] = index, t[4] = x, t[5] = y, t[6] = z;
    r.R2[front] = R2, r.alpha[front] = alpha, r.c[front] = c, r.index[front] = index;
    r.pq[3 * front] = x, r.pq[3 * front + 1] = y, r.pq[3 * front + 2] = z;
    partial[front] = 0;
    moved += mark;
    front += 1 - mark;
  }
  for (int32_t k = 0; k < moved; ++k) {
    const double* t = temp + 7 * k;
    const int32_t j = front + k;
    r.R2[j] = t[0], r.alpha[j] = t[1], r.c[j] = t[2], r.index[j] = static_cast<int32_t>(t[3]);
    for (int a = 0; a < 3; ++a) r.pq[3 * j + a] = t[4 + a];
    partial[j] = 1;
  }
  return front;
}

// The fewest records of a block that take the lane tables, by total order
// (fewer take one table each, which measured faster): with the tables in
// eight-lane vectors, and with AVX2, where they run in halves of four lanes
// (one to four records cost one half; one or two records go faster one table
// each at the orders up to 6, three or more in lanes, and two in lanes from
// order 7 on: BM_PartialBlockRoutes, in either arithmetic's Boys values).
constexpr int kFewestLanes[kHermiteLaneOrders + 1] = {0, 0, 6, 3, 3, 2, 2, 2, 2};
constexpr int kFewestLanesAvx2[kHermiteLaneOrders + 1] = {0, 0, 3, 3, 3, 3, 3, 2, 2};
const int* fewest_lanes_table() {
  __builtin_cpu_init();
  if (RT_CPU_SUPPORTS("avx512f")) return kFewestLanes;
  return RT_CPU_SUPPORTS("avx2") ? kFewestLanesAvx2 : kFewestLanes;
}

// Fetches the outer vectors that the dots of one outer record read: of each
// of `sets` sets (set_stride doubles apart), `span` doubles from v on, line
// by line. The record's selection, Boys values and gathers run meanwhile;
// the dots come last and would otherwise wait on these lines.
inline void prefetch_outer_vectors(const double* v, int64_t set_stride, int sets, int64_t span) {
  for (int u = 0; u < sets; ++u, v += set_stride) {
    const uintptr_t first = reinterpret_cast<uintptr_t>(v) & ~uintptr_t{63};
    const uintptr_t end = reinterpret_cast<uintptr_t>(v + span);
    for (uintptr_t line = first; line < end; line += 64) __builtin_prefetch(reinterpret_cast<const void*>(line));
  }
}

// The fewest kept records of an outer record whose Boys values of orders 0
// and 1 go lane-major (see run_pass).
constexpr int32_t kLowLaneRecords = 5;

void run_pass(const ListPass& pass, const QuartetTables& tables, double* acc, double* boys, double* out) {
  // the columns that the first outer record reads first, fetched while the
  // pass is set up (a cache miss more often than not: a pass has one or two
  // outer records, and each list's columns are met again only passes later)
  if (pass.outer_columns != nullptr)
    __builtin_prefetch(pass.outer_columns + 5 * eri_record_column_stride(pass.outer_count));
  if (pass.inner_columns != nullptr && pass.outer_count > 1) {
    const int64_t stride = eri_record_column_stride(pass.inner_count);
    for (int c = 0; c < 6; ++c) __builtin_prefetch(pass.inner_columns + c * stride);
  } else if (pass.outer_count == 1) {
    // one outer record: the selection reads the inner records themselves
    const char* first = reinterpret_cast<const char*>(pass.inner);
    const int64_t bytes = static_cast<int64_t>(pass.inner_count < 4 ? pass.inner_count : 4) * sizeof(PrimitivePair);
    for (int64_t b = 64; b < bytes; b += 64) __builtin_prefetch(first + b);
  }
  const int Lo = pass.outer[0].max_order;
  const int Li = pass.inner[0].max_order;
  const int no = prim_hermite_length(Lo);
  const int ni = prim_hermite_length(Li);
  const int terms = prim_hermite_length(Li - pass.drop);
  const int order = Lo + Li - pass.drop;
  const int64_t acc_size = static_cast<int64_t>(pass.inner_sets) * no;
  const HermiteDotBlockKernel dot_add = prim_hermite_dot_add_block_kernels[Lo];
  // A ket vector enters with its odd orders sign-changed: with the ket
  // inner, the gather changes the signs of its odd-order terms; with the ket
  // outer, those of the odd-order rows of the accumulators (the stored
  // vectors are never changed).
  const int signs = pass.outer_is_bra ? kGatherOddTerms : kGatherOddRows;
  const GatherKernels kernels = gather_kernels(tables.index, pass.inner_sets, no, terms, signs);
  const HermiteGatherKernel gather = kernels.fixed;
  // the fixed shapes from order 2 on: the Coulomb tables of up to eight kept
  // records at once, in vector lanes, and their gathers in one call
  const HermiteLaneGatherKernel lane_gather =
      gather != nullptr && order >= 2 && order <= kHermiteLaneOrders && record_blocks ? kernels.lanes : nullptr;
  alignas(64) double lane_table[kHermiteLanes * prim_hermite_length(kHermiteLaneOrders)];
  int32_t block[kHermiteLanes];
  const double* block_vectors[kHermiteLanes];
  // screening: threshold > sqrt(alpha) |c|, compared as squares (a NaN estimate is computed)
  const double threshold2 = pass.threshold * pass.threshold;
  const bool screen = pass.screen && pass.threshold > 0.0;
  // per outer record: the surviving inner records, their R_PQ^2, alpha, c
  // and P - Q, then the Boys values of all of them in one batch
  const int bstride = order + 1;
  const int64_t ic = pass.inner_count + 4;
  // lane-major Boys values: with AVX-512, the blocks that go to the lane
  // tables take their Boys values in lanes (the last block of eight may
  // take four rows more than the records)
  static const bool boys_lanes = prim_boys_lanes_in_vectors();
  static const int* const fewest_lanes = fewest_lanes_table();
  // the default arithmetic's Boys values: the polynomial exponential and
  // the reciprocals of the lane form, in lanes and rows alike (a record's
  // values the same bits whichever way its batch goes)
  static const bool vector_boys = !rt_reference_kernels();
  static const int vector_form = prim_boys_vector_lanes_best_form();
  const bool lane_major = lane_gather != nullptr && boys_lanes;
  // orders 0 and 1 in the default arithmetic, with vector lanes: the Boys
  // values of an outer record's kept records lane-major in one call (no
  // lone values, no copies to rows; at order 0 the lane-major values are
  // rows of one) from kLowLaneRecords records on; fewer take rows one at a
  // time, faster (BM_SmallListPass)
  const bool low_lanes = vector_boys && vector_form >= 1 && order <= 1;
  int boys_group = 1;
  double* R2s = boys + (lane_major || low_lanes ? ic + 4 : ic) * bstride;
  double* alphas = R2s + ic;
  double* cs = alphas + ic;
  double* pqs = cs + ic;
  double* columns = pqs + 3 * ic;
  int32_t* kept = reinterpret_cast<int32_t*>(columns + 5 * ic);
  double* smallest = columns + 6 * ic;  // kept takes half a column; a full one is left to it
  int32_t* partial = reinterpret_cast<int32_t*>(smallest + ic);
  double* kept_smallest = smallest + 2 * ic;
  // one outer record: the records are tested where they are, and the
  // smallest member prefactors taken for the survivors only
  const bool single = pass.outer_count == 1;
  // grouped lists bring their columns along (laid out once for all passes)
  const int64_t inner_stride = eri_record_column_stride(pass.inner_count);
  const double* inner_columns = pass.inner_columns;
  if (inner_columns == nullptr && !single) {
    for (int32_t ki = 0; ki < pass.inner_count; ++ki) {
      const PrimitivePair& r = pass.inner[ki];
      columns[ki] = r.exponent_sum;
      columns[ic + ki] = r.prefactor;
      columns[2 * ic + ki] = r.centre[0];
      columns[3 * ic + ki] = r.centre[1];
      columns[4 * ic + ki] = r.centre[2];
    }
  }
  const double* column = inner_columns != nullptr ? inner_columns : columns;
  const int64_t column_stride = inner_columns != nullptr ? inner_stride : ic;
  InnerColumns in{column,
                  column + column_stride,
                  column + 2 * column_stride,
                  column + 3 * column_stride,
                  column + 4 * column_stride,
                  pass.inner_count};
  KeptRecords records{kept, R2s, alphas, cs, pqs};
  static const SelectRecords select_vectors = select_kernel();
  // one record pair at a time: the records selected one at a time too
  const SelectRecords select = record_blocks ? select_vectors : select_generic;
  const bool single_vectors = record_blocks && select_vectors != select_generic;
  // the marks run in lanes where the vector selections run (they copy the prefactors they read)
  const bool lane_marks = select == select_avx512 || select == select_avx2;
  // the member tests and adds of the partly dropped record pairs in AVX2
  // lanes, where a vector selection runs (AVX-512 machines have AVX2)
  const bool member_vectors = select == select_avx2 || select == select_avx512;
  // the default arithmetic's sums of orders 0 and 1 over the records in registers
  // (the same sums in the same order)
  static const Order1Lanes order1 = order1_lanes(tables);
  const bool fused_order1 = member_vectors && vector_boys && order1.ok && order == 1 && terms == 1;
  const bool fused_order0 = member_vectors && vector_boys && pass.inner_vectors * ni == 1;
  const int64_t vector_stride = static_cast<int64_t>(pass.inner_vectors) * ni;
  const int64_t inner_offset = pass.inner_first_set * vector_stride;
  const int64_t outer_offset = static_cast<int64_t>(pass.outer_first_set) * pass.outer_vectors * no;
  // grouped: where the member prefactors of a record start, the members taken
  const int64_t inner_k_at = static_cast<int64_t>(pass.inner_members) * pass.inner_member_sets * vector_stride;
  const int64_t outer_k_at =
      static_cast<int64_t>(pass.outer_members) * pass.outer_member_sets * pass.outer_vectors * no;
  const int32_t inner_m0 = pass.inner_first_member, outer_m0 = pass.outer_first_member;
  const int32_t inner_mn = pass.inner_member_count, outer_mn = pass.outer_member_count;
  // a group of one member on both sides screens its member pair with the
  // record prefactors themselves (the same products): nothing to mark
  const bool member_screen = pass.grouped && screen && (pass.inner_members > 1 || pass.outer_members > 1);
  // the smallest member prefactor of a record: stored after the members'
  // prefactors for all members, else taken over the members of the pass
  const bool inner_all = inner_m0 == 0 && inner_mn == pass.inner_members;
  const bool outer_all = outer_m0 == 0 && outer_mn == pass.outer_members;
  const auto inner_smallest = [&](const PrimitivePair& r) {
    const double* k = r.first_area + inner_k_at;
    return inner_all ? k[pass.inner_members] : eri_smallest_member_prefactor(k, inner_m0, inner_mn);
  };
  // the smallest member prefactor of each inner record, from the columns
  // when they hold it for the members taken
  const double* smallest_column = inner_columns != nullptr && inner_all ? inner_columns + 5 * inner_stride : nullptr;
  const double* inner_smallests = smallest_column != nullptr ? smallest_column : smallest;
  if (member_screen && !single && smallest_column == nullptr)
    for (int32_t ki = 0; ki < pass.inner_count; ++ki) smallest[ki] = inner_smallest(pass.inner[ki]);
  // with the marks in vector lanes, the selection copies them for the kept
  // records (one outer record: from the records, when they hold them), where
  // the marks read them in order
  const int64_t smallest_at = inner_k_at + pass.inner_members;
  int32_t marked = 0;
  if (member_screen && lane_marks && record_blocks && (!single || inner_all)) {
    records.smallest = kept_smallest;
    if (!single) in.smallest = inner_smallests;
    // the AVX2 selections mark the kept records as they keep them
    if (single ? single_vectors : select == select_avx2) {
      records.partial = partial;
      records.partials = &marked;
    }
  }
  double* acc_partial = acc + acc_size;
  const double* outer_smallests = pass.outer_columns != nullptr && outer_all
                                      ? pass.outer_columns + 5 * eri_record_column_stride(pass.outer_count)
                                      : nullptr;
  for (int32_t ko = 0; ko < pass.outer_count; ++ko) {
    const PrimitivePair* o = pass.outer + ko;
    const double* outer_k = o->first_area + outer_k_at;
    // the next outer record's smallest member prefactor, read first thing
    // (a cache miss more often than not) unless the columns hold it
    if (member_screen && outer_smallests == nullptr && ko + 1 < pass.outer_count)
      __builtin_prefetch(o[1].first_area + outer_k_at + pass.outer_members);
    // grouped: a record pair that every member pair keeps (tested with the
    // smallest prefactors) goes the common way; the others are marked
    const double ko_min = !member_screen              ? 0.0
                          : outer_smallests != nullptr ? outer_smallests[ko]
                          : outer_all                  ? outer_k[pass.outer_members]
                                                       : eri_smallest_member_prefactor(outer_k, outer_m0, outer_mn);
    const OuterRecord outer{o->exponent_sum, o->prefactor, {o->centre[0], o->centre[1], o->centre[2]},
                            pass.outer_is_bra, screen, threshold2, ko_min};
    marked = 0;
    const int32_t count =
        !single ? select(in, outer, records)
        : single_vectors
            ? select_records_avx2(pass.inner, pass.inner_count, outer, records, smallest_at, smallest_column)
            : select_records(pass.inner, pass.inner_count, outer, records, smallest_at, smallest_column);
    if (count == 0) continue;
    prefetch_outer_vectors(o->first_area + outer_offset + static_cast<int64_t>(pass.first) * no,
                           static_cast<int64_t>(pass.outer_vectors) * no, pass.outer_sets,
                           static_cast<int64_t>(pass.last - pass.first + 1) * no);
    int32_t partials = marked;
    if (member_screen && records.partial == nullptr) {
      if (records.smallest != nullptr) {
        partials = mark_partials_avx512(records.smallest, alphas, count, ko_min, threshold2, pass.outer_is_bra,
                                        partial);
      } else {
        for (int32_t j = 0; j < count; ++j) {
          const double ki = single ? inner_smallest(pass.inner[kept[j]]) : inner_smallests[kept[j]];
          const double c = pair_c(pass.outer_is_bra, ko_min, ki);
          partial[j] = threshold2 > alphas[j] * (c * c);
          partials += partial[j];
        }
      }
    }
    // the accumulators in one clear: the common sums and, with marked
    // record pairs, those of each outer member and the first gathered pair
    // (which lie behind them)
    eri_clear(acc, partials > 0 ? (2 + outer_mn) * acc_size : acc_size);
    // the records of the lane tables in lane-major blocks of eight (all but
    // a last block too small for the lanes), the others in rows; the record
    // pairs that some member pairs drop are moved behind them first (each
    // kind keeps its order, so every sum takes the same terms in the same order)
    int32_t lane_records = 0, common = count;
    // the first record that may be marked (all from there are, once moved)
    int32_t first_marked = 0;
    if (lane_major && partials > 0) {
      common = partials <= kMovedRecords ? move_partials_last(records, partial, count, lane_table) : 0;
      first_marked = common;
    }
    // with marked records, the others and the marked ones in order, listed
    // without a branch on the marks (half of them are marked, unpredictably)
    // in the free halves of the columns of kept and partial; those moved
    // behind the others are all marked
    int32_t* common_at = kept + ic;
    int32_t* marked_at = partial + ic;
    int32_t ncommon = count, nmarked = 0;
    const bool listed = partials > 0 && first_marked == 0;
    if (listed) {
      ncommon = 0;
      for (int32_t j = 0; j < count; ++j) {
        const int32_t mark = partial[j] != 0;
        common_at[ncommon] = j;
        marked_at[nmarked] = j;
        ncommon += 1 - mark;
        nmarked += mark;
      }
    } else if (partials > 0) {
      ncommon = first_marked;
      for (int32_t j = first_marked; j < count; ++j) marked_at[nmarked++] = j;
    }
    if (lane_major && common > 0) {
      const int32_t tail = common % kHermiteLanes;
      lane_records = tail == 0 || tail >= fewest_lanes[order] ? common : common - tail;
      if (vector_boys)
        prim_boys_vector_lanes(vector_form, boys, R2s, alphas, cs, lane_records, order);
      else
        prim_boys_function_lanes(boys, R2s, alphas, cs, lane_records, order);
    }
    // the rows of record j at rows + j (order + 1), past the last lane-major block
    double* rows =
        boys + static_cast<int64_t>((lane_records + kHermiteLanes - 1) / kHermiteLanes * kHermiteLanes - lane_records) *
                   bstride;
    boys_group = low_lanes && count >= kLowLaneRecords ? kHermiteLanes : 1;
    if (boys_group > 1) {
      prim_boys_vector_lanes(vector_form, boys, R2s, alphas, cs, count, order);
    } else if (lane_records < count) {
      double* first_row = rows + static_cast<int64_t>(lane_records) * bstride;
      const int32_t left = count - lane_records;
      if (vector_boys)
        prim_boys_vector_rows(first_row, bstride, R2s + lane_records, alphas + lane_records, cs + lane_records,
                              left, order);
      else
        prim_boys_function_batch(first_row, bstride, R2s + lane_records, alphas + lane_records, cs + lane_records,
                                 left, order);
    }
    // the Boys values of kept record j in a row (copied from the lanes of order 1)
    double lane_row[2];
    const auto boys_row = [&](int32_t j) -> const double* {
      if (boys_group == 1 || order == 0) return rows + static_cast<int64_t>(j) * bstride;
      const double* b = boys_of_record(boys, j, boys_group, bstride);
      lane_row[0] = b[0];
      lane_row[1] = b[boys_group];
      return lane_row;
    };
    // the Coulomb table of kept record j and its gather into `into`
    const auto table_and_gather = [&](double* into, int32_t j) {
      prim_hermite_coulomb_table(tables.R, boys_row(j), pqs + 3 * j, order);
      const double* e = pass.inner[kept[j]].first_area + inner_offset;
      if (gather != nullptr)
        gather(into, no, tables.R, e, vector_stride, pass.inner_sets);
      else
        prim_gather_combine_sets_signed(into, no, tables.R, e, vector_stride, pass.inner_sets, tables.index, no,
                                        terms, signs);
    };
    if (order == 0 && fused_order0 && ncommon >= kFusedRecords) {
      // one Hermite term on each side: every inner set adds its coefficient
      // times the Boys value, the sums of four sets in a register over the records
      add_order0_pass_avx2(acc, pass.inner_sets, 0, ncommon, listed ? common_at : nullptr, kept, pass.inner,
                           inner_offset, rows);
    } else if (order == 0) {
      // one Hermite term on each side: every inner set adds its coefficient
      // times the Boys value (the table of order 0 is that value)
      for (int32_t m = 0; m < ncommon; ++m) {
        const int32_t j = listed ? common_at[m] : m;
        const double b = rows[static_cast<int64_t>(j) * bstride];
        const double* e = pass.inner[kept[j]].first_area + inner_offset;
        add_order0_sets(acc, e, vector_stride, b, pass.inner_sets);
      }
    } else if (order == 1 && terms == 1 && fused_order1 && ncommon >= kFusedRecords) {
      // outer order 1 against one inner term: the four table values of
      // order 1 (as the table raises them) times each inner set's
      // coefficient, the sums of each set in a register over the records
      add_order1_pass_avx2(acc, pass.inner_sets, vector_stride, order1, signs == kGatherOddRows, 0, ncommon,
                           listed ? common_at : nullptr, kept, pass.inner, inner_offset, rows, boys_group, bstride,
                           pqs);
    } else if (order == 1 && terms == 1) {
      // outer order 1 against one inner term: the four table values of
      // order 1 (as the table raises them) times each inner set's coefficient
      for (int32_t m = 0; m < ncommon; ++m) {
        const int32_t j = listed ? common_at[m] : m;
        double row[4];
        order1_row(tables, boys_row(j), pqs + 3 * j, row);
        const double* e = pass.inner[kept[j]].first_area + inner_offset;
        if (member_vectors) {
          add_order1_sets_avx2(acc, e, vector_stride, row, signs == kGatherOddRows, pass.inner_sets);
          continue;
        }
        if (record_blocks) {
          // the signed row formed once, two of its values to a vector
          __m128d r01 = _mm_loadu_pd(row), r23 = _mm_loadu_pd(row + 2);
          if (signs == kGatherOddRows) {
            r01 = _mm_mul_pd(r01, _mm_loadu_pd(kGatherRowSign));
            r23 = _mm_mul_pd(r23, _mm_loadu_pd(kGatherRowSign + 2));
          }
          for (int v = 0; v < pass.inner_sets; ++v) {
            const __m128d c = _mm_set1_pd(e[v * vector_stride]);
            double* o = acc + v * no;
            _mm_storeu_pd(o, _mm_add_pd(_mm_loadu_pd(o), _mm_mul_pd(c, r01)));
            _mm_storeu_pd(o + 2, _mm_add_pd(_mm_loadu_pd(o + 2), _mm_mul_pd(c, r23)));
          }
          continue;
        }
        for (int v = 0; v < pass.inner_sets; ++v) {
          const double c = e[v * vector_stride];
          double* o = acc + v * no;
          if (signs == kGatherOddRows)
            for (int i = 0; i < 4; ++i) o[i] += c * (row[i] * kGatherRowSign[i]);
          else
            for (int i = 0; i < 4; ++i) o[i] += c * row[i];
        }
      }
    } else if (lane_records > 0) {
      // block b (records 8 b ..) from the lane-major values at b 8 (order + 1)
      for (int32_t j0 = 0; j0 < lane_records; j0 += kHermiteLanes) {
        const int n = lane_records - j0 < kHermiteLanes ? lane_records - j0 : kHermiteLanes;
        for (int r = 0; r < n; ++r) block_vectors[r] = pass.inner[kept[j0 + r]].first_area + inner_offset;
        prim_hermite_coulomb_lanes_major(lane_table, boys + static_cast<int64_t>(j0) * bstride, pqs + 3 * j0, n,
                                         order);
        lane_gather(acc, no, lane_table, block_vectors, vector_stride, pass.inner_sets, n);
      }
      for (int32_t j = lane_records; j < common; ++j) table_and_gather(acc, j);
    } else if (lane_gather != nullptr) {
      // the kept records (less those marked) in blocks of up to eight, in order
      int n = 0;
      const auto lanes = [&] {
        prim_hermite_coulomb_lanes(lane_table, rows, bstride, pqs, block, n, order);
        lane_gather(acc, no, lane_table, block_vectors, vector_stride, pass.inner_sets, n);
        n = 0;
      };
      for (int32_t j = 0; j < count; ++j) {
        // written in any case, counted when not marked (the marks are hard to foretell)
        block[n] = j;
        block_vectors[n] = pass.inner[kept[j]].first_area + inner_offset;
        n += partials == 0 || !partial[j];
        if (n == kHermiteLanes) lanes();
      }
      if (n >= fewest_lanes[order]) {
        lanes();
      } else {
        // too few left to fill the lanes: one table and gather each
        for (int r = 0; r < n; ++r) table_and_gather(acc, block[r]);
      }
    } else {
      for (int32_t m = 0; m < ncommon; ++m) table_and_gather(acc, listed ? common_at[m] : m);
    }
    if (partials == 0) {
      // every output element takes one dot per outer record
      for (int s = pass.first; s <= pass.last; ++s)
        dot_add(out + (pass.block_base + s - pass.first) * pass.block_stride, pass.outer_step, pass.inner_step,
                o->first_area + outer_offset + static_cast<int64_t>(s) * no,
                static_cast<int64_t>(pass.outer_vectors) * no, pass.outer_sets, acc, no, pass.inner_sets);
      continue;
    }
    // grouped, with record pairs that some member pairs drop: one
    // accumulator set per outer member takes those record pairs for the
    // inner members it keeps (runs of them), then the common sums, and is
    // dotted with that member's sets. Each such record pair is gathered
    // once for all inner sets and its runs added where they are kept (the
    // sums of gathering into each accumulator: the gathered values start
    // from zero).
    double* gathered = acc_partial + outer_mn * acc_size;
    bool gathered_clear = true;
    // the gather of kept record j (its Boys rows b) into `into`
    const auto gather_one = [&](double* into, int32_t j, const double* e, const double* b) {
      if (order == 0) {
        add_order0_sets(into, e, vector_stride, b[0], pass.inner_sets);
      } else {
        table_and_gather(into, j);
      }
    };
    for (int32_t m = 0; m < nmarked; ++m) {
      const int32_t j = marked_at[m];
      const PrimitivePair* r = pass.inner + kept[j];
      const double* inner_k = r->first_area + inner_k_at;
      const double* e = r->first_area + inner_offset;
      const double* b = rows + static_cast<int64_t>(j) * bstride;
      if (!gathered_clear) eri_clear(gathered, acc_size);
      gathered_clear = false;
      gather_one(gathered, j, e, b);
      if (member_vectors) {
        add_kept_members_avx2(acc_partial, acc_size, gathered, outer_k + outer_m0, outer_mn, inner_k + inner_m0,
                              inner_mn, static_cast<int64_t>(pass.inner_member_sets) * no, alphas[j], threshold2,
                              pass.outer_is_bra);
        continue;
      }
      for (int32_t mo = 0; mo < outer_mn; ++mo) {
        const double ko = outer_k[outer_m0 + mo];
        double* a = acc_partial + mo * acc_size;
        // the inner members kept, 32 at a time as bits, and their runs
        for (int32_t m0 = 0; m0 < inner_mn; m0 += 32) {
          const int32_t n = inner_mn - m0 < 32 ? inner_mn - m0 : 32;
          uint32_t bits = kept_members(inner_k + inner_m0 + m0, n, ko, alphas[j], threshold2, pass.outer_is_bra);
          while (bits != 0) {
            // the run from the lowest bit kept: length <= 32 - first (bits 32.. of ~from are set)
            const int first = __builtin_ctz(bits);
            const uint64_t from = bits >> first;
            const int length = __builtin_ctzll(~from);
            bits &= ~static_cast<uint32_t>(((uint64_t{1} << length) - 1) << first);
            const int64_t k0 = static_cast<int64_t>(m0 + first) * pass.inner_member_sets * no;
            add_into(a + k0, gathered + k0, static_cast<int64_t>(length) * pass.inner_member_sets * no);
          }
        }
      }
    }
    for (int32_t mo = 0; mo < outer_mn; ++mo) {
      double* a = acc_partial + mo * acc_size;
      add_sums(a, acc, acc_size, member_vectors);
      const int32_t u0 = mo * pass.outer_member_sets;
      for (int s = pass.first; s <= pass.last; ++s)
        dot_add(out + (pass.block_base + s - pass.first) * pass.block_stride + u0 * pass.outer_step, pass.outer_step,
                pass.inner_step,
                o->first_area + outer_offset + (static_cast<int64_t>(u0) * pass.outer_vectors + s) * no,
                static_cast<int64_t>(pass.outer_vectors) * no, pass.outer_member_sets, a, no, pass.inner_sets);
    }
  }
}

// Doubles past the Coulomb table of the scratch block that every call of
// run_passes on a thread reuses (passes needing more take a pool block).
constexpr int64_t kKeptScratchDoubles = 16384;

// Runs the passes on one scratch block (Coulomb table, Boys values, the
// largest accumulator set) after clearing blocks x Sb Sk outputs.
void run_passes(const ListPass* passes, int count, double* out, int64_t cleared) {
  eri_clear(out, cleared);
  if (passes[0].outer_count <= 0 || passes[0].inner_count <= 0) return;
  int64_t acc = 0, records = 0;
  for (int k = 0; k < count; ++k) {
    if (accumulator_doubles(passes[k]) > acc) acc = accumulator_doubles(passes[k]);
    if (record_doubles(passes[k]) > records) records = record_doubles(passes[k]);
  }
  // grouped passes: one more accumulator set per outer member and one for
  // the gathered record pair
  int64_t sets = 1;
  for (int k = 0; k < count; ++k)
    if (passes[k].grouped && 2 + passes[k].outer_member_count > sets) sets = 2 + passes[k].outer_member_count;
  acc *= sets;
#ifndef KELVANE_POISON_POOL
  // Most passes fit a scratch block kept from call to call: a caffeine
  // build runs millions of passes of a few record pairs each, and taking
  // and releasing a pool block for each of them was about 1 % of its time.
  // The sanitizer build takes every block from the pool, which marks what
  // nobody wrote.
  alignas(64) thread_local double kept_scratch[kQuartetTableDoubles + kKeptScratchDoubles];
  thread_local const QuartetTables kept_tables = [] {
    QuartetTables t;
    eri_quartet_tables_init(&t, kept_scratch);
    return t;
  }();
  if (acc + records <= kKeptScratchDoubles) {
    double* rest = kept_scratch + kQuartetTableDoubles;
    for (int k = 0; k < count; ++k) run_pass(passes[k], kept_tables, rest, rest + acc, out);
    return;
  }
#endif
  double* scratch = mem_take(kQuartetTableDoubles + acc + records);
  QuartetTables tables;
  eri_quartet_tables_init(&tables, scratch);
  for (int k = 0; k < count; ++k)
    run_pass(passes[k], tables, scratch + kQuartetTableDoubles, scratch + kQuartetTableDoubles + acc, out);
  mem_release(scratch);
}

// The pass with the ket list outer (bra vector 0 gathered) or the bra list outer
// (ket vector 0 gathered), with output index j Sb + i.
ListPass make_pass(bool ket_outer, const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                   int32_t ket_count, int32_t bra_sets, int32_t ket_sets, int vectors, int drop, double threshold,
                   int first, int last, int block_base) {
  ListPass p;
  p.outer_is_bra = !ket_outer;
  p.outer = ket_outer ? ket : bra;
  p.inner = ket_outer ? bra : ket;
  p.outer_count = ket_outer ? ket_count : bra_count;
  p.inner_count = ket_outer ? bra_count : ket_count;
  p.outer_sets = ket_outer ? ket_sets : bra_sets;
  p.inner_sets = ket_outer ? bra_sets : ket_sets;
  p.outer_vectors = p.inner_vectors = vectors;
  p.drop = drop;
  p.screen = true;
  p.threshold = threshold;
  p.first = first;
  p.last = last;
  p.block_base = block_base;
  p.block_stride = static_cast<int64_t>(bra_sets) * ket_sets;
  p.outer_step = ket_outer ? bra_sets : 1;
  p.inner_step = ket_outer ? 1 : bra_sets;
  return p;
}

// The two passes of the derivative members over lists of seven vectors per
// set: ket outer (ket vectors 1-6 into blocks ket_base..ket_base+5), then bra
// outer (bra vectors bra_first..6 into blocks 0..).
void derivative_passes(double* out, const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                       int32_t ket_count, int32_t bra_sets, int32_t ket_sets, double threshold, int blocks,
                       int ket_base, int bra_first) {
  const ListPass passes[2] = {
      make_pass(true, bra, ket, bra_count, ket_count, bra_sets, ket_sets, 7, 1, threshold, 1, 6, ket_base),
      make_pass(false, bra, ket, bra_count, ket_count, bra_sets, ket_sets, 7, 1, threshold, bra_first, 6, 0)};
  run_passes(passes, 2, out, blocks * static_cast<int64_t>(bra_sets) * ket_sets);
}

void point_potential(double* out, const double* point, const PrimitivePair* list, int32_t count, int32_t sets,
                     int vectors) {
  vec_fill(out, 0.0, static_cast<int64_t>(vectors) * sets);
  if (count <= 0) return;
  double* scratch = mem_take(kQuartetTableDoubles + prim_hermite_length(eri_pair_list_max_order(list, count)));
  QuartetTables tables;
  eri_quartet_tables_init(&tables, scratch);
  double* packed = scratch + kQuartetTableDoubles;
  const double one = 1.0;
  for (int32_t k = 0; k < count; ++k) {
    const PrimitivePair& r = list[k];
    const int L = r.max_order;
    const int n = prim_hermite_length(L);
    const double pc[3] = {r.centre[0] - point[0], r.centre[1] - point[1], r.centre[2] - point[2]};
    const double R2 = pc[0] * pc[0] + pc[1] * pc[1] + pc[2] * pc[2];
    // (2 pi / p) exp(-mu R_AB^2) (-2p)^n F_n(p R2): K / pi^(3/2) sqrt(p) (-2p)^n F_n
    prim_boys_function(tables.boys, R2, r.exponent_sum, r.prefactor * 0.17958712212516656, L);
    prim_hermite_coulomb_table(tables.R, tables.boys, pc, L);
    vec_fill(packed, 0.0, n);
    prim_gather_combine(packed, tables.R, &one, tables.index, n, 1);
    const HermiteDotKernel dot = prim_hermite_dot_kernels[L];
    for (int s = 0; s < sets; ++s)
      for (int v = 0; v < vectors; ++v)
        out[static_cast<int64_t>(v) * sets + s] += dot(packed, r.first_area + (static_cast<int64_t>(s) * vectors + v) * n);
  }
  mem_release(scratch);
}

}  // namespace

void eri_four_centre_hermite(double* out, const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                             int32_t ket_count, int32_t bra_sets, int32_t ket_sets, double threshold) {
  const ListPass pass = make_pass(ket_count < bra_count, bra, ket, bra_count, ket_count, bra_sets, ket_sets, 1, 0,
                                  threshold, 0, 0, 0);
  run_passes(&pass, 1, out, static_cast<int64_t>(bra_sets) * ket_sets);
}

namespace {

// Marks a pass as grouped over the member ranges of the bra and ket.
void group_pass(ListPass* pass, const HermiteMemberRange& bra, const HermiteMemberRange& ket) {
  const HermiteMemberRange& o = pass->outer_is_bra ? bra : ket;
  const HermiteMemberRange& i = pass->outer_is_bra ? ket : bra;
  pass->grouped = true;
  pass->outer_first_set = o.first * o.sets;
  pass->inner_first_set = i.first * i.sets;
  pass->outer_members = o.members;
  pass->outer_member_sets = o.sets;
  pass->inner_members = i.members;
  pass->inner_member_sets = i.sets;
  pass->outer_first_member = o.first;
  pass->outer_member_count = o.count;
  pass->inner_first_member = i.first;
  pass->inner_member_count = i.count;
  pass->outer_columns = o.columns;
  pass->inner_columns = i.columns;
}

}  // namespace

void eri_four_centre_hermite_groups(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                    int32_t bra_count, int32_t ket_count, const HermiteMemberRange& bra_members,
                                    const HermiteMemberRange& ket_members, double threshold) {
  const int32_t bra_sets = bra_members.count * bra_members.sets, ket_sets = ket_members.count * ket_members.sets;
  ListPass pass = make_pass(ket_count < bra_count, bra, ket, bra_count, ket_count, bra_sets, ket_sets, 1, 0,
                            threshold, 0, 0, 0);
  group_pass(&pass, bra_members, ket_members);
  run_passes(&pass, 1, out, static_cast<int64_t>(bra_sets) * ket_sets);
}

namespace {

// The kept record pairs of one outer record of a batch: its quartet, its
// outer record and kept records first .. first + count - 1.
struct BatchSegment {
  int32_t quartet, outer, first, count;
};

// The quartets `which` of a batch, all with the ket outer or all with the
// bra outer, as run_pass takes each of them on its own (one member on
// either side: no member screen), with every step across the batch.
void batch_sweep(const HermiteBatchQuartet* quartets, const int32_t* which, int32_t n, bool ket_outer,
                 int32_t bra_sets, int32_t ket_sets, double threshold, const QuartetTables& tables) {
  if (n == 0) return;
  const HermiteBatchQuartet& first = quartets[which[0]];
  const int Lo = ket_outer ? first.ket[0].max_order : first.bra[0].max_order;
  const int Li = ket_outer ? first.bra[0].max_order : first.ket[0].max_order;
  const int no = prim_hermite_length(Lo), ni = prim_hermite_length(Li);
  const int terms = ni, order = Lo + Li, bstride = order + 1;
  const int32_t outer_sets = ket_outer ? ket_sets : bra_sets, inner_sets = ket_outer ? bra_sets : ket_sets;
  const int64_t outer_step = ket_outer ? bra_sets : 1, inner_step = ket_outer ? 1 : bra_sets;
  const int64_t acc_size = static_cast<int64_t>(inner_sets) * no;
  const bool outer_is_bra = !ket_outer;
  const int signs = outer_is_bra ? kGatherOddTerms : kGatherOddRows;
  const HermiteDotBlockKernel dot_add = prim_hermite_dot_add_block_kernels[Lo];
  const GatherKernels kernels = gather_kernels(tables.index, inner_sets, no, terms, signs);
  const HermiteGatherKernel gather = kernels.fixed;
  const HermiteLaneGatherKernel lane_gather =
      gather != nullptr && order >= 2 && order <= kHermiteLaneOrders ? kernels.lanes : nullptr;
  static const int vector_form = prim_boys_vector_lanes_best_form();
  static const Order1Lanes order1 = order1_lanes(tables);
  const double threshold2 = threshold * threshold;
  const bool screen = threshold > 0.0;

  // room for every record pair of the batch and the segments of every outer record
  int64_t pairs = 0, outers = 0;
  for (int32_t k = 0; k < n; ++k) {
    const HermiteBatchQuartet& q = quartets[which[k]];
    pairs += static_cast<int64_t>(q.bra_count) * q.ket_count;
    outers += ket_outer ? q.ket_count : q.bra_count;
  }
  const int64_t room = (pairs + 2 * kHermiteLanes) / kHermiteLanes * kHermiteLanes;
  double* scratch = mem_take((7 + bstride) * room + acc_size + 2 * (outers + 1) + 8);
  double* boys = scratch;
  double* R2s = boys + bstride * room;
  double* alphas = R2s + room;
  double* cs = alphas + room;
  double* pqs = cs + room;
  double* acc = pqs + 3 * room;
  int32_t* kept = reinterpret_cast<int32_t*>(acc + acc_size);
  BatchSegment* segments = reinterpret_cast<BatchSegment*>(kept + room);

  // the selections of every outer record of the batch, the kept record
  // pairs one after another
  int32_t total = 0, nsegments = 0;
  for (int32_t k = 0; k < n; ++k) {
    const HermiteBatchQuartet& q = quartets[which[k]];
    const PrimitivePair* outer = ket_outer ? q.ket : q.bra;
    const int32_t outer_count = ket_outer ? q.ket_count : q.bra_count;
    const int32_t inner_count = ket_outer ? q.bra_count : q.ket_count;
    const double* column = ket_outer ? q.bra_columns : q.ket_columns;
    const int64_t stride = eri_record_column_stride(inner_count);
    const double *in_p = column, *in_k = column + stride, *in_x = column + 2 * stride,
                 *in_y = column + 3 * stride, *in_z = column + 4 * stride;
    clear_short(q.out, static_cast<int64_t>(bra_sets) * ket_sets);
    for (int32_t ko = 0; ko < outer_count; ++ko) {
      const PrimitivePair& o = outer[ko];
      // keep_record's test and values, every pair written and the kept ones counted
      const double op = o.exponent_sum, ok = o.prefactor, kko = kEriInvTwoPi52 * ok;
      const double ox = o.centre[0], oy = o.centre[1], oz = o.centre[2];
      const int32_t from = total;
      for (int32_t i = 0; i < inner_count; ++i) {
        const double p = in_p[i], kq = in_k[i];
        const double alpha = op * p / (op + p);
        const double c = outer_is_bra ? kko * kq : kEriInvTwoPi52 * kq * ok;
        const double dx = outer_is_bra ? ox - in_x[i] : in_x[i] - ox;
        const double dy = outer_is_bra ? oy - in_y[i] : in_y[i] - oy;
        const double dz = outer_is_bra ? oz - in_z[i] : in_z[i] - oz;
        R2s[total] = dx * dx + dy * dy + dz * dz;
        alphas[total] = alpha;
        cs[total] = c;
        pqs[3 * total] = dx, pqs[3 * total + 1] = dy, pqs[3 * total + 2] = dz;
        kept[total] = i;
        total += !(screen && threshold2 > alpha * (c * c));
      }
      if (total == from) continue;
      segments[nsegments++] = {which[k], ko, from, total - from};
    }
  }
  if (total > 0) prim_boys_vector_lanes(vector_form, boys, R2s, alphas, cs, total, order);

  alignas(64) double lane_table[kHermiteLanes * prim_hermite_length(kHermiteLaneOrders)];
  const double* vectors[kHermiteLanes];
  double row[41];
  int32_t table_block = -1;
  // the Boys values of kept record j in a row
  const auto boys_row = [&](int32_t j) {
    const double* b = boys_of_record(boys, j, kHermiteLanes, bstride);
    for (int m = 0; m <= order; ++m) row[m] = b[kHermiteLanes * m];
    return static_cast<const double*>(row);
  };
  for (int32_t g = 0; g < nsegments; ++g) {
    const BatchSegment& seg = segments[g];
    const HermiteBatchQuartet& q = quartets[seg.quartet];
    const PrimitivePair* inner = ket_outer ? q.bra : q.ket;
    const PrimitivePair& o = (ket_outer ? q.ket : q.bra)[seg.outer];
    clear_short(acc, acc_size);
    const int32_t end = seg.first + seg.count;
    if (order == 0 && seg.count >= kFusedRecords) {
      add_order0_pass_avx2(acc, inner_sets, seg.first, seg.count, nullptr, kept, inner, 0, boys);
    } else if (order == 0) {
      for (int32_t j = seg.first; j < end; ++j)
        add_order0_sets(acc, inner[kept[j]].first_area, ni, boys[j], inner_sets);
    } else if (order == 1 && terms == 1 && order1.ok && seg.count >= kFusedRecords) {
      add_order1_pass_avx2(acc, inner_sets, ni, order1, signs == kGatherOddRows, seg.first, seg.count, nullptr, kept,
                           inner, 0, boys, kHermiteLanes, bstride, pqs);
    } else if (order == 1 && terms == 1) {
      for (int32_t j = seg.first; j < end; ++j) {
        double values[4];
        order1_row(tables, boys_row(j), pqs + 3 * j, values);
        add_order1_sets_avx2(acc, inner[kept[j]].first_area, ni, values, signs == kGatherOddRows, inner_sets);
      }
    } else if (lane_gather != nullptr) {
      // the records of one block of eight at a time from its lane table
      for (int32_t j = seg.first; j < end;) {
        const int32_t b = j / kHermiteLanes;
        if (b != table_block) {
          const int32_t j0 = b * kHermiteLanes;
          const int lanes = total - j0 < kHermiteLanes ? total - j0 : kHermiteLanes;
          prim_hermite_coulomb_lanes_major(lane_table, boys + static_cast<int64_t>(j0) * bstride, pqs + 3 * j0, lanes,
                                           order);
          table_block = b;
        }
        const int32_t stop = end < (b + 1) * kHermiteLanes ? end : (b + 1) * kHermiteLanes;
        for (int32_t r = j; r < stop; ++r) vectors[r - j] = inner[kept[r]].first_area;
        lane_gather(acc, no, lane_table + j % kHermiteLanes, vectors, ni, inner_sets, stop - j);
        j = stop;
      }
    } else {
      for (int32_t j = seg.first; j < end; ++j) {
        prim_hermite_coulomb_table(tables.R, boys_row(j), pqs + 3 * j, order);
        const double* e = inner[kept[j]].first_area;
        if (gather != nullptr)
          gather(acc, no, tables.R, e, ni, inner_sets);
        else
          prim_gather_combine_sets_signed(acc, no, tables.R, e, ni, inner_sets, tables.index, no, terms, signs);
      }
    }
    dot_add(q.out, outer_step, inner_step, o.first_area, no, outer_sets, acc, no, inner_sets);
  }
  mem_release(scratch);
}

}  // namespace

void eri_four_centre_hermite_batch(const HermiteBatchQuartet* quartets, int32_t count, int32_t bra_sets,
                                   int32_t ket_sets, double threshold) {
  if (count <= 0) return;
  static const bool batched = !rt_reference_kernels() && select_kernel() != select_generic;
  if (!batched || !record_blocks) {
    // the passes one quartet at a time
    for (int32_t k = 0; k < count; ++k) {
      const HermiteBatchQuartet& q = quartets[k];
      eri_four_centre_hermite_groups(q.out, q.bra, q.ket, q.bra_count, q.ket_count, {1, bra_sets, 0, 1, q.bra_columns},
                                     {1, ket_sets, 0, 1, q.ket_columns}, threshold);
    }
    return;
  }
#ifndef KELVANE_POISON_POOL
  alignas(64) thread_local double table_scratch[kQuartetTableDoubles];
  thread_local const QuartetTables tables = [] {
    QuartetTables t;
    eri_quartet_tables_init(&t, table_scratch);
    return t;
  }();
#else
  double* table_scratch = mem_take(kQuartetTableDoubles);
  QuartetTables tables;
  eri_quartet_tables_init(&tables, table_scratch);
#endif
  // the quartets with the ket outer (fewer ket records) and those with the bra outer
  int32_t* which = mem_take<int32_t>(count + 1);
  int32_t nket = 0;
  for (int32_t k = 0; k < count; ++k)
    if (quartets[k].ket_count < quartets[k].bra_count) which[nket++] = k;
  int32_t nbra = nket;
  for (int32_t k = 0; k < count; ++k)
    if (!(quartets[k].ket_count < quartets[k].bra_count)) which[nbra++] = k;
  batch_sweep(quartets, which, nket, true, bra_sets, ket_sets, threshold, tables);
  batch_sweep(quartets, which + nket, count - nket, false, bra_sets, ket_sets, threshold, tables);
  mem_release(which);
#ifdef KELVANE_POISON_POOL
  mem_release(table_scratch);
#endif
}

void eri_four_centre_hermite_groups_gradient(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                             int32_t bra_count, int32_t ket_count,
                                             const HermiteMemberRange& bra_members,
                                             const HermiteMemberRange& ket_members, double threshold) {
  const int32_t bra_sets = bra_members.count * bra_members.sets, ket_sets = ket_members.count * ket_members.sets;
  ListPass passes[2] = {
      make_pass(true, bra, ket, bra_count, ket_count, bra_sets, ket_sets, 7, 1, threshold, 1, 6, 6),
      make_pass(false, bra, ket, bra_count, ket_count, bra_sets, ket_sets, 7, 1, threshold, 1, 6, 0)};
  group_pass(&passes[0], bra_members, ket_members);
  group_pass(&passes[1], bra_members, ket_members);
  run_passes(passes, 2, out, 12 * static_cast<int64_t>(bra_sets) * ket_sets);
}

void eri_four_centre_hermite_gradient(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                      int32_t bra_count, int32_t ket_count, int32_t bra_sets, int32_t ket_sets,
                                      double threshold) {
  derivative_passes(out, bra, ket, bra_count, ket_count, bra_sets, ket_sets, threshold, 12, 6, 1);
}

void eri_four_centre_hermite_deriv(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                   int32_t bra_count, int32_t ket_count, int32_t bra_sets, int32_t ket_sets,
                                   double threshold) {
  derivative_passes(out, bra, ket, bra_count, ket_count, bra_sets, ket_sets, threshold, 13, 7, 0);
}

void eri_four_centre_hermite_magnetic(double* out, const PrimitivePair* first, const PrimitivePair* second,
                                      int32_t first_count, int32_t second_count, int32_t first_sets,
                                      int32_t second_sets) {
  // the second list plays the bra; block k at (second set) S1 + (first set)
  ListPass p = make_pass(false, second, first, second_count, first_count, second_sets, first_sets, 4, 0, 0.0, 1, 3, 0);
  p.inner_vectors = 1;
  p.screen = false;
  p.outer_step = first_sets;
  p.inner_step = 1;
  run_passes(&p, 1, out, 3 * static_cast<int64_t>(first_sets) * second_sets);
}

void eri_pair_point_potential(double* out, const double* point, const PrimitivePair* list, int32_t count,
                              int32_t sets) {
  point_potential(out, point, list, count, sets, 1);
}

void eri_pair_point_potential_deriv(double* out, const double* point, const PrimitivePair* list, int32_t count,
                                    int32_t sets) {
  point_potential(out, point, list, count, sets, 7);
}

}  // namespace kelvane
