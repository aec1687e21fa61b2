// Hermite Coulomb kernels between primitive-pair lists and at points.
//
// One pass visits every record of the outer list; for it the Hermite Coulomb
// sums of all inner records are gathered into one accumulator per inner set
// (n(L_outer) long), and the accumulators are dotted with the outer record's
// vectors once, so the dot products follow the outer list.
#include "integrals/two_electron/hermite_coulomb_lists.h"

#include "integrals/primitives/boys.h"
#include "integrals/primitives/hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/quartets.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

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
};

int64_t accumulator_doubles(const ListPass& pass) {
  return static_cast<int64_t>(pass.inner_sets) * prim_hermite_length(pass.outer[0].max_order);
}

// Doubles of the per-record scratch of a pass: Boys values (up to 41 per
// inner record), R_PQ^2, alpha, c, P - Q and the kept record numbers.
int64_t record_doubles(const ListPass& pass) { return static_cast<int64_t>(pass.inner_count) * (41 + 7); }

void run_pass(const ListPass& pass, const QuartetTables& tables, double* acc, double* boys, double* out) {
  const int Lo = pass.outer[0].max_order;
  const int Li = pass.inner[0].max_order;
  const int no = prim_hermite_length(Lo);
  const int ni = prim_hermite_length(Li);
  const int terms = prim_hermite_length(Li - pass.drop);
  const int order = Lo + Li - pass.drop;
  const int64_t acc_size = static_cast<int64_t>(pass.inner_sets) * no;
  const HermiteDotBlockKernel dot_add = prim_hermite_dot_add_block_kernels[Lo];
  // A ket vector enters with its odd orders sign-changed: with the ket
  // inner, its vectors are changed once for the whole pass (and back at the
  // end), unless the two lists are one list, whose outer dots need them as stored.
  const bool flip_once = pass.outer_is_bra && pass.outer != pass.inner;
  const bool flip_each = pass.outer_is_bra && !flip_once;
  auto flip_inner = [&]() {
    for (int32_t ki = 0; ki < pass.inner_count; ++ki)
      for (int s = 0; s < pass.inner_sets; ++s)
        prim_hermite_parity_flip(pass.inner[ki].first_area + static_cast<int64_t>(s) * pass.inner_vectors * ni, Li);
  };
  if (flip_once) flip_inner();
  // screening: threshold > sqrt(alpha) |c|, compared as squares (a NaN estimate is computed)
  const double threshold2 = pass.threshold * pass.threshold;
  const bool screen = pass.screen && pass.threshold > 0.0;
  // per outer record: the surviving inner records, their R_PQ^2, alpha, c
  // and P - Q, then the Boys values of all of them in one batch
  const int bstride = order + 1;
  int32_t* kept = reinterpret_cast<int32_t*>(boys + static_cast<int64_t>(pass.inner_count) * (bstride + 6));
  double* R2s = boys + static_cast<int64_t>(pass.inner_count) * bstride;
  double* alphas = R2s + pass.inner_count;
  double* cs = alphas + pass.inner_count;
  double* pqs = cs + pass.inner_count;
  const int64_t vector_stride = static_cast<int64_t>(pass.inner_vectors) * ni;
  for (int32_t ko = 0; ko < pass.outer_count; ++ko) {
    const PrimitivePair* o = pass.outer + ko;
    int32_t count = 0;
    for (int32_t ki = 0; ki < pass.inner_count; ++ki) {
      const PrimitivePair* r = pass.inner + ki;
      const PrimitivePair* bra = pass.outer_is_bra ? o : r;
      const PrimitivePair* ket = pass.outer_is_bra ? r : o;
      const double p = bra->exponent_sum, q = ket->exponent_sum;
      const double alpha = p * q / (p + q);
      const double c = kEriInvTwoPi52 * bra->prefactor * ket->prefactor;
      if (screen && threshold2 > alpha * (c * c)) continue;
      double* pq = pqs + 3 * count;
      pq[0] = bra->centre[0] - ket->centre[0];
      pq[1] = bra->centre[1] - ket->centre[1];
      pq[2] = bra->centre[2] - ket->centre[2];
      R2s[count] = pq[0] * pq[0] + pq[1] * pq[1] + pq[2] * pq[2];
      alphas[count] = alpha;
      cs[count] = c;
      kept[count++] = ki;
    }
    if (count == 0) continue;
    vec_fill(acc, 0.0, acc_size);
    prim_boys_function_batch(boys, bstride, R2s, alphas, cs, count, order);
    for (int32_t j = 0; j < count; ++j) {
      const PrimitivePair* r = pass.inner + kept[j];
      prim_hermite_coulomb_table(tables.R, boys + static_cast<int64_t>(j) * bstride, pqs + 3 * j, order);
      if (flip_each)
        for (int s = 0; s < pass.inner_sets; ++s) prim_hermite_parity_flip(r->first_area + s * vector_stride, Li);
      prim_gather_combine_sets(acc, no, tables.R, r->first_area, vector_stride, pass.inner_sets, tables.index, no,
                               terms);
      if (flip_each)
        for (int s = 0; s < pass.inner_sets; ++s) prim_hermite_parity_flip(r->first_area + s * vector_stride, Li);
    }
    if (!pass.outer_is_bra)
      for (int s = 0; s < pass.inner_sets; ++s) prim_hermite_parity_flip(acc + static_cast<int64_t>(s) * no, Lo);
    // every output element takes one dot per outer record
    for (int s = pass.first; s <= pass.last; ++s)
      dot_add(out + (pass.block_base + s - pass.first) * pass.block_stride, pass.outer_step, pass.inner_step,
              o->first_area + static_cast<int64_t>(s) * no, static_cast<int64_t>(pass.outer_vectors) * no,
              pass.outer_sets, acc, no, pass.inner_sets);
  }
  if (flip_once) flip_inner();
}

// Runs the passes on one scratch block (Coulomb table, Boys values, the
// largest accumulator set) after clearing blocks x Sb Sk outputs.
void run_passes(const ListPass* passes, int count, double* out, int64_t cleared) {
  vec_fill(out, 0.0, cleared);
  if (passes[0].outer_count <= 0 || passes[0].inner_count <= 0) return;
  int64_t acc = 0, records = 0;
  for (int k = 0; k < count; ++k) {
    if (accumulator_doubles(passes[k]) > acc) acc = accumulator_doubles(passes[k]);
    if (record_doubles(passes[k]) > records) records = record_doubles(passes[k]);
  }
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
