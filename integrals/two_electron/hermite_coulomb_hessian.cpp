// Second derivatives of the Hermite Coulomb interaction of two pair lists,
// contracted with a density block (see the header).
#include "integrals/two_electron/hermite_coulomb_hessian.h"

#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/quartet_derivatives.h"
#include "integrals/two_electron/quartets.h"
#include "runtime/build_options.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

constexpr int kSets = 28;  // vectors per component pair of the second-derivative form
// places of the pass's sums (eri_hessian_complete_by_invariance)
constexpr int kBraSums = 0, kMixedSums = 21, kKetSums = 39, kSumCount = 45;

// A symmetric 3 x 3 block from its packed lower triangle (xx, yx, yy, zx, zy, zz).
void unpack_symmetric(const double* p, double m[3][3]) {
  m[0][0] = p[0];
  m[1][0] = m[0][1] = p[1];
  m[1][1] = p[2];
  m[2][0] = m[0][2] = p[3];
  m[2][1] = m[1][2] = p[4];
  m[2][2] = p[5];
}

// The pair block (a, b) of the 78 values: v[3 k + l] = d2 / (d b_k d a_l).
void unpack_pair(const double* v, double m[3][3]) {
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) m[l][k] = v[3 * k + l];
}

// Lengths of one side's vectors: n(L), n(L - 1), n(L - 2).
struct SideLengths {
  int L, n0, n1, n2;
  explicit SideLengths(int order)
      : L(order), n0(prim_hermite_length(order)), n1(prim_hermite_length(order - 1)),
        n2(prim_hermite_length(order - 2)) {}
};

// rows[r][t] = sum over c of density[c column_step + r row_step] x_c[t]
// for t < length, x_c vector `set` of component pair c of a record's area
// (28 vectors of n doubles each pair), the columns in ascending order and
// zero weights skipped. Four t at a time in the lanes of one vector: each
// element takes the same products and sums in the same order in every
// form, so the AVX2 and the plain build agree bit for bit. The loads of the
// last lanes may reach past `length`, never past the record's vector (n is
// n(L) and length at most n(L - 1)).
using HessianLanes = double __attribute__((vector_size(32)));

[[gnu::always_inline]] inline void weighted_body(double* rows, int64_t row_stride, int rows_count,
                                                 const double* density, int64_t column_step, int64_t row_step,
                                                 const double* area, int n, int set, int columns, int length) {
  const int64_t step = static_cast<int64_t>(kSets) * n;
  const double* x0 = area + static_cast<int64_t>(set) * n;
  for (int r = 0; r < rows_count; ++r) {
    double* y = rows + r * row_stride;
    const double* w = density + r * row_step;
    for (int t = 0; t < length; t += 4) {
      HessianLanes acc = {0.0, 0.0, 0.0, 0.0};
      const double* x = x0 + t;
      for (int c = 0; c < columns; ++c, x += step) {
        const double v = w[c * column_step];
        if (v == 0.0) continue;
        HessianLanes e;
        __builtin_memcpy(&e, x, sizeof e);
        acc += v * e;
      }
      if (t + 4 <= length) {
        __builtin_memcpy(y + t, &acc, sizeof acc);
      } else {
        for (int j = 0; t + j < length; ++j) y[t + j] = acc[j];
      }
    }
  }
}

void weighted_plain(double* rows, int64_t row_stride, int rows_count, const double* density, int64_t column_step,
                    int64_t row_step, const double* area, int n, int set, int columns, int length) {
  weighted_body(rows, row_stride, rows_count, density, column_step, row_step, area, n, set, columns, length);
}
[[gnu::target("avx2")]] void weighted_avx2(double* rows, int64_t row_stride, int rows_count, const double* density,
                                           int64_t column_step, int64_t row_step, const double* area, int n,
                                           int set, int columns, int length) {
  weighted_body(rows, row_stride, rows_count, density, column_step, row_step, area, n, set, columns, length);
}

using WeightedKernel = void (*)(double*, int64_t, int, const double*, int64_t, int64_t, const double*, int, int, int,
                                int);
WeightedKernel machine_weighted_kernel() { return RT_CPU_SUPPORTS("avx2") ? weighted_avx2 : weighted_plain; }
// the tests' choice (eri_hessian_pass_select_form), else the machine's
WeightedKernel selected_weighted_kernel = nullptr;

void weighted_vectors(double* rows, int64_t row_stride, int rows_count, const double* density, int64_t column_step,
                      int64_t row_step, const double* area, int n, int set, int columns, int length) {
  static const WeightedKernel machine = machine_weighted_kernel();
  const WeightedKernel kernel = selected_weighted_kernel != nullptr ? selected_weighted_kernel : machine;
  kernel(rows, row_stride, rows_count, density, column_step, row_step, area, n, set, columns, length);
}

// Gathers of one shape against a standard Coulomb table.
struct Gather {
  HermiteGatherKernel fixed;
  const int32_t* index;
  int sets, count, terms;
  void run(double* out, int64_t out_stride, const double* R, const double* coefficients,
           int64_t coefficient_stride) const {
    if (fixed != nullptr) fixed(out, out_stride, R, coefficients, coefficient_stride, sets);
    else
      prim_gather_combine_sets_signed(out, out_stride, R, coefficients, coefficient_stride, sets, index, count, terms,
                                      kGatherNoSigns);
  }
};
Gather make_gather(const int32_t* index, int sets, int count, int terms) {
  return {prim_gather_fixed_kernel(index, sets, count, terms, kGatherNoSigns), index, sets, count, terms};
}

}  // namespace

bool eri_hessian_pass_select_form(int form) {
  if (form != 0 && form != 1) {
    selected_weighted_kernel = nullptr;
    return true;
  }
  if (form == 1 && !RT_CPU_SUPPORTS("avx2")) return false;
  selected_weighted_kernel = form == 1 ? weighted_avx2 : weighted_plain;
  return true;
}

void eri_hessian_complete_by_invariance(double* out, const double* sums) {
  double AA[3][3], BB[3][3], CC[3][3], AB[3][3], AC[3][3], BC[3][3];
  unpack_symmetric(sums + kBraSums, AA);
  unpack_symmetric(sums + kBraSums + 6, BB);
  unpack_pair(sums + kBraSums + 12, AB);
  unpack_symmetric(sums + kKetSums, CC);
  for (int k = 0; k < 3; ++k)
    for (int l = 0; l < 3; ++l) {
      AC[l][k] = sums[kMixedSums + 6 * k + l];
      BC[l][k] = sums[kMixedSums + 6 * k + 3 + l];
    }
  // the derivatives by D: minus those by A, B and C
  double AD[3][3], BD[3][3], CD[3][3], DD[3][3];
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      AD[a][b] = -((AA[a][b] + AB[a][b]) + AC[a][b]);
      BD[a][b] = -((AB[b][a] + BB[a][b]) + BC[a][b]);
      CD[a][b] = -((AC[b][a] + BC[b][a]) + CC[a][b]);
    }
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) DD[a][b] = -((AD[b][a] + BD[b][a]) + CD[b][a]);
  const auto add_symmetric = [&](double* o, const double m[3][3]) {
    o[0] += m[0][0];
    o[1] += m[1][0];
    o[2] += m[1][1];
    o[3] += m[2][0];
    o[4] += m[2][1];
    o[5] += m[2][2];
  };
  const auto add_pair = [&](double* o, const double m[3][3]) {
    for (int k = 0; k < 3; ++k)
      for (int l = 0; l < 3; ++l) o[3 * k + l] += m[l][k];
  };
  add_symmetric(out, AA);
  add_symmetric(out + 6, BB);
  add_symmetric(out + 12, CC);
  add_symmetric(out + 18, DD);
  add_pair(out + 24, AB);
  add_pair(out + 33, AC);
  add_pair(out + 42, BC);
  add_pair(out + 51, AD);
  add_pair(out + 60, BD);
  add_pair(out + 69, CD);
}

namespace {

// The pass with the bra as the side whose centres are differentiated twice
// by its own vectors and once against the ket's first centre (see the
// header).
void hessian_pass(double* out, const double* density, const CoulombAttenuation* attenuation,
                  const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count, int32_t ket_count,
                  int32_t bra_sets, int32_t ket_sets, double threshold) {
  const SideLengths b(bra[0].max_order), k(ket[0].max_order);
  const int Sb = bra_sets, Sk = ket_sets;
  const int order = b.L + k.L - 2;
  // per bra record: V (the density-weighted bra products, Sk of n(Lb-2)),
  // its sums Y0 (Sb of n(Lb)) and Y1 (3 Sb of n(Lb-1)); per ket record the
  // weighted ket vectors W0 (Sb of n(Lk-2)), W1 (3 Sb of n(Lk-1)) and its
  // sums Yk (Sk of n(Lk))
  const int64_t v_size = static_cast<int64_t>(Sk) * b.n2, y0_size = static_cast<int64_t>(Sb) * b.n0,
                y1_size = 3 * static_cast<int64_t>(Sb) * b.n1, record = v_size + y0_size + y1_size;
  const int64_t w0_size = static_cast<int64_t>(Sb) * k.n2, w1_size = 3 * static_cast<int64_t>(Sb) * k.n1,
                yk_size = static_cast<int64_t>(Sk) * k.n0;
  double* scratch = mem_take(kQuartetTableDoubles + record * bra_count + w0_size + w1_size + yk_size +
                             eri_record_batch_doubles(bra_count) + bra_count);
  QuartetTables tables;
  eri_quartet_tables_init(&tables, scratch);
  double* records = scratch + kQuartetTableDoubles;
  double* W0 = records + record * bra_count;
  double* W1 = W0 + w0_size;
  double* Yk = W1 + w1_size;
  RecordBatch batch = eri_record_batch_at(Yk + yk_size, bra_count);
  unsigned char* touched = reinterpret_cast<unsigned char*>(Yk + yk_size + eri_record_batch_doubles(bra_count));
  for (int32_t p = 0; p < bra_count; ++p) touched[p] = 0;
  eri_record_batch_columns(&batch, bra, bra_count);

  const Gather bra_second = make_gather(tables.index, Sb, b.n0, k.n2);
  const Gather mixed = make_gather(tables.index, 3 * Sb, b.n1, k.n1);
  const Gather ket_second = make_gather(tables.index, Sk, k.n0, b.n2);
  const HermiteDotBlockKernel dot_b = prim_hermite_dot_add_block_kernels[b.L];
  const HermiteDotBlockKernel dot_b1 = prim_hermite_dot_add_block_kernels[b.L - 1];
  const HermiteDotBlockKernel dot_k = prim_hermite_dot_add_block_kernels[k.L];
  double sums[kSumCount] = {};

  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* q = ket + kq;
    const int32_t count = eri_record_batch_select(batch, bra, bra_count, q, threshold);
    if (count == 0) continue;
    // W0_i = sum_j density[j Sb + i] (-1)^|u| E0_j, W1^c_i likewise with the
    // ket's first-centre derivative c
    weighted_vectors(W0, k.n2, Sb, density, Sb, 1, q->first_area, k.n0, 0, Sk, k.n2);
    for (int c = 0; c < 3; ++c)
      weighted_vectors(W1 + c * Sb * static_cast<int64_t>(k.n1), k.n1, Sb, density, Sb, 1, q->first_area, k.n0,
                       1 + c, Sk, k.n1);
    for (int i = 0; i < Sb; ++i) prim_hermite_parity_flip(W0 + static_cast<int64_t>(i) * k.n2, k.L - 2);
    for (int i = 0; i < 3 * Sb; ++i) prim_hermite_parity_flip(W1 + static_cast<int64_t>(i) * k.n1, k.L - 1);
    for (int64_t x = 0; x < yk_size; ++x) Yk[x] = 0.0;
    if (attenuation == nullptr) eri_record_batch_boys(batch, bra, q, count, 2);
    for (int32_t s = 0; s < count; ++s) {
      const int32_t kp = batch.survivors[s];
      const PrimitivePair* p = bra + kp;
      double* V = records + record * kp;
      double* Y0 = V + v_size;
      double* Y1 = Y0 + y0_size;
      if (touched[kp] == 0) {
        // V_j = sum_i density[j Sb + i] E0_i of the bra record
        weighted_vectors(V, b.n2, Sk, density, 1, Sb, p->first_area, b.n0, 0, Sb, b.n2);
        for (int64_t x = 0; x < y0_size + y1_size; ++x) Y0[x] = 0.0;
        touched[kp] = 1;
      }
      if (attenuation == nullptr)
        prim_hermite_coulomb_table(tables.R, batch.boys + s * int64_t{kRecordBatchRow}, batch.pq + 3 * s, order);
      else
        eri_record_pair_table(&tables, attenuation, p, q, batch.alpha[s], batch.c[s], order);
      bra_second.run(Y0, b.n0, tables.R, W0, k.n2);
      mixed.run(Y1, b.n1, tables.R, W1, k.n1);
      ket_second.run(Yk, k.n0, tables.R, V, b.n2);
    }
    // the ket's sums signed as its terms enter, dotted with its first-centre
    // second derivatives
    for (int j = 0; j < Sk; ++j) {
      double* y = Yk + static_cast<int64_t>(j) * k.n0;
      prim_hermite_parity_flip(y, k.L);
      const double* e = q->first_area + static_cast<int64_t>(j) * kSets * k.n0;
      dot_k(sums + kKetSums, 0, 1, y, 0, 1, e + 7 * k.n0, k.n0, 6);
    }
  }
  for (int32_t kp = 0; kp < bra_count; ++kp) {
    if (touched[kp] == 0) continue;
    const double* Y0 = records + record * kp + v_size;
    const double* Y1 = Y0 + y0_size;
    const double* area = bra[kp].first_area;
    for (int i = 0; i < Sb; ++i) {
      const double* e = area + static_cast<int64_t>(i) * kSets * b.n0;
      dot_b(sums + kBraSums, 0, 1, Y0 + static_cast<int64_t>(i) * b.n0, 0, 1, e + 7 * b.n0, b.n0, 21);
      // the three first-centre derivatives of the ket (rows, Sb n(Lb-1)
      // apart) against the bra's six first derivatives
      dot_b1(sums + kMixedSums, 6, 1, Y1 + static_cast<int64_t>(i) * b.n1, static_cast<int64_t>(Sb) * b.n1, 3,
             e + b.n0, b.n0, 6);
    }
  }
  mem_release(scratch);
  eri_hessian_complete_by_invariance(out, sums);
}

// Multiply-adds of the pass with the bra p (count cp, sets sp) and the ket q,
// every record pair counted: the gathers of the record pairs, the dots and
// the density-weighted vectors of the records.
double pass_cost(int32_t cp, int sp, int Lp, int32_t cq, int sq, int Lq) {
  const SideLengths P(Lp), Q(Lq);
  const double pairs = static_cast<double>(cp) * cq;
  const double gathers = static_cast<double>(sp) * P.n0 * Q.n2 + 3.0 * sp * P.n1 * Q.n1 + sq * Q.n0 * P.n2;
  const double bra = static_cast<double>(sp) * (21.0 * P.n0 + 18.0 * P.n1 + sq * P.n2);
  const double ket = 6.0 * sq * Q.n0 + static_cast<double>(sp) * sq * (Q.n2 + 3.0 * Q.n1);
  return pairs * gathers + cp * bra + cq * ket;
}

}  // namespace

void eri_four_centre_hermite_hessian(double* out, const double* density, const CoulombAttenuation* attenuation,
                                     const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                                     int32_t ket_count, int32_t bra_sets, int32_t ket_sets, double threshold) {
  if (bra_count <= 0 || ket_count <= 0) return;
  const int Lb = bra[0].max_order, Lk = ket[0].max_order;
  if (pass_cost(bra_count, bra_sets, Lb, ket_count, ket_sets, Lk) <=
      pass_cost(ket_count, ket_sets, Lk, bra_count, bra_sets, Lb)) {
    hessian_pass(out, density, attenuation, bra, ket, bra_count, ket_count, bra_sets, ket_sets, threshold);
    return;
  }
  // the ket as the pass's bra: the density transposed, the values of its
  // centres (C, D, A, B) put back in the order A, B, C, D
  const int64_t size = static_cast<int64_t>(bra_sets) * ket_sets;
  double* t = mem_take(size + kQuartetHessianSize);
  double* v = t + size;
  for (int32_t j = 0; j < ket_sets; ++j)
    for (int32_t i = 0; i < bra_sets; ++i) t[static_cast<int64_t>(i) * ket_sets + j] = density[j * bra_sets + i];
  for (int x = 0; x < kQuartetHessianSize; ++x) v[x] = 0.0;
  hessian_pass(v, t, attenuation, ket, bra, ket_count, bra_count, ket_sets, bra_sets, threshold);
  const int blocks[4] = {12, 18, 0, 6};  // the pass's A, B, C, D are the caller's C, D, A, B
  for (int c = 0; c < 4; ++c)
    for (int x = 0; x < 6; ++x) out[blocks[c] + x] += v[6 * c + x];
  // pairs of the pass (CD and AB keep their orientation; the mixed ones turn)
  const struct {
    int from, to;
    bool turn;
  } pairs[6] = {{24, 69, false}, {33, 33, true}, {42, 51, true}, {51, 42, true}, {60, 60, true}, {69, 24, false}};
  for (const auto& p : pairs)
    for (int k = 0; k < 3; ++k)
      for (int l = 0; l < 3; ++l) out[p.to + 3 * k + l] += v[p.from + (p.turn ? 3 * l + k : 3 * k + l)];
  mem_release(t);
}

}  // namespace kelvane
