// CCSDT and CCSDT_N9: the residuals are the projections of the Hamiltonian
// on the coefficients of exp(T) up to triples (quadruples for the
// N9 form), minus the energy times the coefficient of the same level.
#include "generated/higher_drivers/ccsdt.h"

#include <cmath>
#include <cstdio>

#include "generated/cc_kernels/cc_kernels.h"
#include "generated/cc_kernels/cc_r2_x2y2_mm.h"
#include "generated/drivers/drivers_s_ccsd.h"
#include "generated/higher_drivers/frame.h"
#include "generated/quad_kernels/quad_kernels.h"
#include "generated/setup/amplitude_diis.h"
#include "generated/setup/amplitude_kernels.h"
#include "generated/setup/amplitude_triples.h"
#include "generated/term_kernels/gathered_product.h"
#include "generated/term_kernels/term_kernels.h"
#include "generated/variant_kernels/variant_kernels.h"
#include "linalg/vector.h"
#include "runtime/build_options.h"

namespace kelvane {

namespace {

constexpr int32_t kMaxIterations = 64;
constexpr double kThreshold = 1e-8;
// The default arithmetic's singles and doubles stage, which only starts the
// full equations: they move T1 and T2 again (water 6-31G: |T1| 0.0268 to
// 0.0243), so that converging that stage beyond this residual changes
// neither the full stage's iterations nor its energy (water 6-31G: 14
// iterations either way, the same energy to 1e-12 Eh, five CCSD iterations
// fewer than at kThreshold).
constexpr double kStartThreshold = 1e-5;

struct Ccsdt {
  const double* F[kG9Count];
  // In the default arithmetic W3 is C3's storage (free once the energy
  // terms have taken C3) and Y2 a doubles-sized sum; the reference
  // arithmetic keeps W3 apart and has no Y2.
  // The factorised form of the default arithmetic (packed below) holds T3
  // by its distinct elements that conserve Ms, n3t of them in the order of
  // the DIIS history, which extrapolates them in place; the residual first
  // spreads them over C3's storage, where the products with the singles
  // take the full T3 before it becomes the coefficient. Otherwise T3 is the
  // whole array (n3t = n3).
  double *T1, *C1, *R1, *T2, *C2, *X2, *Y2, *R2, *T3, *C3, *W3, *R3, *X4;
  int64_t n1, n2, n3, n4, n3t = 0;
  // The factorised form of the default arithmetic holds R3 packed: the
  // canonical elements that its kernels sum (under the spin split those
  // that conserve Ms), one after another in the order of the triples
  // history's distinct elements, n3r of them. Otherwise R3 is the whole
  // array (n3r = n3).
  bool packed = false;
  int64_t n3r = 0;
  int32_t no, nv;
  // The spin split the triples kernels run under (-1: none), as the packed
  // arrays' helpers take it.
  int32_t split_noa = -1, split_nva = -1;
  // T3 holds its start, zeros (the first residual of the full equations)
  bool t3_zero = true;
};

double w1(const double* x, const double* y, int64_t n) { return vec_dot(x, y, n); }
double w2(const double* x, const double* y, int64_t n) { return vec_dot(x, y, n) / 4; }
// The sum of squares of a packed array in its order, one accumulator: the
// sum of gen_s_distinct_dot over the full array it packs, bit for bit.
double packed_square(const double* x, int64_t n) {
  double s = 0.0;
  for (int64_t p = 0; p < n; ++p) s += x[p] * x[p];
  return s;
}
// <X,X>_3 of a triples array: over the full array in the reference
// arithmetic; in the default one over its distinct elements, all that the
// residual holds there (its kernels sum the canonical elements alone and
// nothing reads their partners), under the spin split over those that
// conserve Ms (the others are zeros: the same sum, bit for bit).
double w3(const Ccsdt& a, const double* x, const GkSpinSplit& split) {
  if (rt_reference_kernels()) return vec_dot(x, x, a.n3) / 36;
  if (a.packed) return packed_square(x, a.n3t);
  return gen_s_distinct_dot(3, x, x, a.no, a.nv, static_cast<int32_t>(split.noa), static_cast<int32_t>(split.nva));
}
// <R3,R3>_3 of the residual: w3, or over the packed elements in their order
// (one accumulator: the sum of gen_s_distinct_dot, bit for bit).
double w3_residual(const Ccsdt& a, const GkSpinSplit& split) {
  return a.packed ? packed_square(a.R3, a.n3r) : w3(a, a.R3, split);
}

// Calls run(at, count) for each run of strictly ascending elements of a
// triples array that lie one after another (a < b at fixed b < c, i < j <
// k): under 1/36 of the array.
template <class Run>
void for_ascending_runs(int32_t o, int32_t v, Run&& run) {
  const int64_t s1 = v, s2 = s1 * v, s3 = s2 * v, s4 = s3 * o, s5 = s4 * o;
  for (int64_t k = 0; k < o; ++k)
    for (int64_t j = 0; j < k; ++j)
      for (int64_t i = 0; i < j; ++i)
        for (int64_t c = 0; c < v; ++c)
          for (int64_t b = 1; b < c; ++b) run(s1 * b + s2 * c + s3 * i + s4 * j + s5 * k, b);
}

// dst = r src at the strictly ascending elements of a triples array (a < b
// < c, i < j < k) alone: all that gk_s_trip_x3_t1t2_ascending reads of the
// array it adds to (its signed fill then writes every other element from
// the canonical ones, with zeros where an index repeats).
void copy_ascending(double* __restrict dst, const double* __restrict src, double r, int32_t o, int32_t v) {
  for_ascending_runs(o, v, [&](int64_t at, int64_t n) {
    for (int64_t q = at; q < at + n; ++q) dst[q] = r * src[q];
  });
}

// dst = r T3 at the strictly ascending elements of a triples array: from
// the full T3, or from the packed one at the elements that conserve Ms (the
// others hold zeros in every array this writes).
void place_t3(const Ccsdt& a, double* dst, double r) {
  if (a.packed)
    gen_s_place_distinct(3, a.T3, r, dst, a.no, a.nv, a.split_noa, a.split_nva);
  else
    copy_ascending(dst, a.T3, r, a.no, a.nv);
}

// C1 = T1, C2 = T2 + T1^2/2, X2 = T1^2, C3 = T3 + T1 T2 + T1^3/6; returns
// the energy <Fvo, C1> + <Rvvoo, C2>/4. The products of T1 with the
// doubles are linear in the doubles: the default arithmetic forms the two
// of C3 as one, T1 (T2 + X2/6), the sum in Y2.
double coefficients(Ccsdt& a) {
  const int32_t o = a.no, v = a.nv;
  vec_copy(a.C1, a.T1, a.n1);
  vec_copy(a.C2, a.T2, a.n2);
  gk_s_cc_tau_t1t1(a.C2, a.T1, a.T1, 0.5, o, v);
  if (rt_reference_kernels()) {
    vec_copy(a.C3, a.T3, a.n3);
    gk_s_trip_x3_t1t2(a.C3, a.T1, a.T2, 1.0, o, v);
    vec_fill(a.X2, 0.0, a.n2);
    gk_s_cc_tau_t1t1(a.X2, a.T1, a.T1, 1.0, o, v);
    gk_s_trip_x3_t1t2(a.C3, a.T1, a.X2, 1.0 / 6, o, v);
  } else {
    vec_fill(a.X2, 0.0, a.n2);
    gk_s_cc_tau_t1t1(a.X2, a.T1, a.T1, 1.0, o, v);
    vec_copy(a.Y2, a.T2, a.n2);
    vec_axpy(a.Y2, a.X2, 1.0 / 6, a.n2);
    // the product's fill completes C3 from its canonical elements (packed:
    // the spread full T3 holds them already)
    if (!a.packed) copy_ascending(a.C3, a.T3, 1.0, o, v);
    gk_s_trip_x3_t1t2_ascending(a.C3, a.T1, a.Y2, 1.0, o, v);
  }
  return vec_dot(a.F[kG9vo], a.C1, a.n1) + 0.25 * vec_dot(a.F[kG9vvoo], a.C2, a.n2);
}

// The linear CI terms of the singles and doubles rows (with the triples
// coefficient) and, with triples, of the triples row.
void linear_terms(Ccsdt& a, bool triples) {
  const double* const* F = a.F;
  const int32_t o = a.no, v = a.nv;
  gk_s_ci_r1_t1(a.R1, a.C1, F[kG9oo], F[kG9vv], F[kG9vovo], o, v);
  gk_s_ci_r1_t2(a.R1, a.C2, F[kG9vo], F[kG9vooo], F[kG9vvvo], o, v);
  gk_s_ci_r2_t1(a.R2, a.C1, F[kG9vo], F[kG9vooo], F[kG9vvvo], o, v);
  gk_s_ci_r2_t2(a.R2, a.C2, F[kG9oo], F[kG9vv], F[kG9oooo], F[kG9vovo], F[kG9vvvv], o, v);
  gk_s_trip_r1_t3(a.R1, a.C3, F[kG9vvoo], o, v);
  // the triples kernels of the default arithmetic add to the canonical
  // elements alone (the unfilled forms take the filled reference kernels
  // under the reference arithmetic): R3 holds its canonical elements only,
  // its partners are not filled, and nothing reads them
  if (triples) (a.packed ? gk_s_trip_r3_t1_packed : gk_s_trip_r3_t1_unfilled)(a.R3, a.C1, F[kG9vvoo], o, v);
  gk_s_trip_r2_t3(a.R2, a.C3, F[kG9vo], F[kG9vooo], F[kG9vvvo], o, v);
  if (triples) {
    (a.packed ? gk_s_trip_r3_t2_packed : gk_s_trip_r3_t2_unfilled)(a.R3, a.C2, F[kG9vo], F[kG9vooo], F[kG9vvvo], o,
                                                                   v);
    (a.packed ? gk_s_trip_r3_t3_packed : gk_s_trip_r3_t3_unfilled)(a.R3, a.C3, F[kG9oo], F[kG9vv], F[kG9oooo],
                                                                   F[kG9vovo], F[kG9vvvv], o, v);
  }
}

// Doubles-row products of the doubles coefficient pairs. They are linear
// in their second doubles array: the default arithmetic forms the four as
// two, T2 (T2 + X2/2) and X2 (T2 + X2/6) / 2, the second arrays being C2
// and the sum Y2 of the coefficients.
void doubles_products(Ccsdt& a) {
  const double* Rvvoo = a.F[kG9vvoo];
  if (!rt_reference_kernels()) {
    // by matrix products (C2 and Y2 are antisymmetric)
    gk_s_cc_r2_x2y2_mm(a.R2, a.T2, a.C2, Rvvoo, 1.0, a.no, a.nv);
    gk_s_cc_r2_x2y2_mm(a.R2, a.X2, a.Y2, Rvvoo, 0.5, a.no, a.nv);
    return;
  }
  gk_s_cc_r2_x2y2(a.R2, a.T2, a.T2, Rvvoo, 1.0, a.no, a.nv);
  gk_s_cc_r2_x2y2(a.R2, a.X2, a.T2, Rvvoo, 0.5, a.no, a.nv);
  gk_s_cc_r2_x2y2(a.R2, a.T2, a.X2, Rvvoo, 0.5, a.no, a.nv);
  gk_s_cc_r2_x2y2(a.R2, a.X2, a.X2, Rvvoo, 1.0 / 12, a.no, a.nv);
}

// Triples-row products: the factorised doubles pairs and singles-triples.
void triples_products(Ccsdt& a) {
  const double* const* F = a.F;
  const int32_t o = a.no, v = a.nv;
  // the products with the triples vanish while T3 is zero: the default
  // arithmetic leaves them out then
  const bool t3 = !a.t3_zero || rt_reference_kernels();
  // packed: taken from the full T3 at the residual's start
  if (t3 && !a.packed) gk_s_trip_r2_t1t3(a.R2, a.T1, a.T3, F[kG9vvoo], 1.0, o, v);
  if (rt_reference_kernels()) {
    gk_s_trip_r3_x2y2(a.R3, a.T2, a.T2, F[kG9vo], F[kG9vooo], F[kG9vvvo], 0.5, o, v);
    gk_s_trip_r3_x2y2(a.R3, a.X2, a.T2, F[kG9vo], F[kG9vooo], F[kG9vvvo], 0.25, o, v);
    gk_s_trip_r3_x2y2(a.R3, a.T2, a.X2, F[kG9vo], F[kG9vooo], F[kG9vvvo], 0.25, o, v);
    gk_s_trip_r3_x2y2(a.R3, a.X2, a.X2, F[kG9vo], F[kG9vooo], F[kG9vvvo], 1.0 / 24, o, v);
  } else {
    // The products are linear in their second doubles array: T2 (T2 +
    // X2/2) / 2 and X2 (T2 + X2/6) / 4, the first of the two being C2 and
    // the second the sum Y2 of the coefficients (unchanged since).
    gk_s_trip_r3_x2y2_packed(a.R3, a.T2, a.C2, F[kG9vo], F[kG9vooo], F[kG9vvvo], 0.5, o, v);
    gk_s_trip_r3_x2y2_packed(a.R3, a.X2, a.Y2, F[kG9vo], F[kG9vooo], F[kG9vvvo], 0.25, o, v);
  }
  if (t3 && !a.packed) gk_s_trip_r3_t1t3_unfilled(a.R3, a.T1, a.T3, F[kG9vo], F[kG9vooo], F[kG9vvvo], 1.0, o, v);
}

// Packed: spreads T3 over C3's storage (every signed permutation of the
// elements that conserve Ms; the others stay zeros) and takes the products
// of the singles with the triples from it.
void spread_t3(Ccsdt& a, bool triples) {
  // the canonical elements, then their images part by part (the values of
  // the element-wise scatter)
  place_t3(a, a.C3, 1.0);
  gk_fill_triples_canonical(a.C3, a.no, a.nv);
  if (!triples || a.t3_zero) return;
  const double* const* F = a.F;
  gk_s_trip_r2_t1t3(a.R2, a.T1, a.C3, F[kG9vvoo], 1.0, a.no, a.nv);
  gk_s_trip_r3_t1t3_packed(a.R3, a.T1, a.C3, F[kG9vo], F[kG9vooo], F[kG9vvvo], 1.0, a.no, a.nv);
}

// The quadruples coefficient of exp(T) and its projections on the doubles
// and triples rows.
void quadruples_terms(Ccsdt& a) {
  const double* const* F = a.F;
  const int32_t o = a.no, v = a.nv;
  vec_fill(a.X4, 0.0, a.n4);
  gk_s_quad_x4_t2t2(a.X4, a.T2, a.T2, 0.5, o, v);
  gk_s_quad_x4_t2t2(a.X4, a.X2, a.T2, 0.5, o, v);
  gk_s_quad_x4_t2t2(a.X4, a.X2, a.X2, 1.0 / 24, o, v);
  gk_s_quad_x4_t1t3(a.X4, a.T1, a.T3, 1.0, o, v);
  gk_s_quad_r2_t4(a.R2, a.X4, F[kG9vvoo], o, v);
  gk_s_quad_r3_t4(a.R3, a.X4, F[kG9vo], F[kG9vooo], F[kG9vvvo], o, v);
}

// The doubles-triples products of the triples row, through the work array.
// The default arithmetic forms T1 T2 / 2 + T1 X2 / 6 as T1 (T2/2 + X2/6),
// the sum in Y2, and W3 in the storage of the triples coefficient (called
// once the energy terms have taken it).
void doubles_triples_products(Ccsdt& a) {
  const double* Rvvoo = a.F[kG9vvoo];
  const int32_t o = a.no, v = a.nv;
  const bool reference = rt_reference_kernels();
  if (reference) {
    vec_copy(a.W3, a.T3, a.n3);
    gk_s_trip_x3_t1t2(a.W3, a.T1, a.T2, 0.5, o, v);
    gk_s_trip_x3_t1t2(a.W3, a.T1, a.X2, 1.0 / 6, o, v);
  } else {
    vec_fill(a.Y2, 0.0, a.n2);
    vec_axpy(a.Y2, a.T2, 0.5, a.n2);
    vec_axpy(a.Y2, a.X2, 1.0 / 6, a.n2);
    // the product's fill completes W3 from its canonical elements (the
    // same bits as from the whole copy), over the same elements as it
    // writes of C3, whose storage W3 is
    place_t3(a, a.W3, 1.0);
    gk_s_trip_x3_t1t2_ascending(a.W3, a.T1, a.Y2, 1.0, o, v);
  }
  const auto x2y3 = a.packed ? gk_s_trip_r3_x2y3_packed : gk_s_trip_r3_x2y3_unfilled;
  x2y3(a.R3, a.T2, a.W3, Rvvoo, o, v);
  if (reference) {
    vec_fill(a.W3, 0.0, a.n3);
    vec_axpy(a.W3, a.T3, 0.5, a.n3);
    gk_s_trip_x3_t1t2(a.W3, a.T1, a.X2, 1.0 / 120, o, v);
  } else {
    // T3 / 2 at the canonical elements: the values of 0 + T3 / 2 (a zero
    // may differ in its sign)
    place_t3(a, a.W3, 0.5);
    gk_s_trip_x3_t1t2_ascending(a.W3, a.T1, a.X2, 1.0 / 120, o, v);
  }
  // The triples residual is read at its canonical elements only (the
  // Jacobi step, the DIIS history and, in the default arithmetic, the
  // norm): its partners are not filled (the unfilled kernels take the
  // filled reference ones under the reference arithmetic).
  x2y3(a.R3, a.X2, a.W3, Rvvoo, o, v);
}

// The residuals R1, R2 (and R3) of the amplitudes; returns the energy.
double residual(Ccsdt& a, bool triples, bool n9) {
  const bool reference = rt_reference_kernels();
  vec_copy(a.R1, a.F[kG9vo], a.n1);
  vec_copy(a.R2, a.F[kG9vvoo], a.n2);
  if (triples) vec_fill(a.R3, 0.0, a.n3r);
  if (a.packed) spread_t3(a, triples);
  const double e = coefficients(a);
  linear_terms(a, triples);
  if (n9) {
    quadruples_terms(a);
  } else {
    doubles_products(a);
    if (triples) triples_products(a);
  }
  // the default arithmetic takes the energy terms first, which frees the
  // triples coefficient for the doubles-triples products
  if (triples && reference) doubles_triples_products(a);
  vec_axpy(a.R1, a.C1, -e, a.n1);
  vec_axpy(a.R2, a.C2, -e, a.n2);
  // packed: -e C3 at the elements R3 holds, in their order
  if (triples && a.packed) gen_s_distinct_axpy(3, a.R3, a.C3, -e, a.no, a.nv, a.split_noa, a.split_nva);
  if (triples && !a.packed) vec_axpy(a.R3, a.C3, -e, a.n3);
  if (triples && !reference) doubles_triples_products(a);
  return e;
}

// The singles and doubles equations with the triples at zero are those of
// CCSD: the same residuals through the products of the singles with the
// doubles, without the triples coefficient of exp(T) and its projections.
double ccsd_residual(Ccsdt& a) {
  const double* const* F = a.F;
  double e = 0.0;
  gen_s_ccsd_residual(&e, a.R1, a.R2, a.T1, a.T2, F[kG9oo], F[kG9vo], F[kG9vv], F[kG9oooo], F[kG9vooo],
                      F[kG9vovo], F[kG9vvoo], F[kG9vvvo], F[kG9vvvv], a.no, a.nv);
  return e;
}

// The Jacobi step of the singles and doubles; that of the triples is taken
// on their distinct elements in the DIIS history, whose extrapolation then
// writes the triples once (the full array, or the packed T3 by a copy).
// With the whole R3 the first triples step is the full one: it also sets
// the (signed) zeros of the elements with a repeated index, which neither
// form changes afterwards. A packed R3
// is the history's own order: every step reads it where it lies, and the
// elements with a repeated index keep the zeros of the start.
void jacobi(Ccsdt& a, bool triples, bool first, GenAmplitudeDiis& diis) {
  const double *Foo = a.F[kG9oo], *Fvv = a.F[kG9vv];
  gk_s_amp_t1_update(a.T1, a.R1, Foo, Fvv, 0.0, a.no, a.nv);
  gk_s_amp_t2_update(a.T2, a.R2, Foo, Fvv, 0.0, a.no, a.nv);
  if (triples && a.packed) diis.jacobi_distinct(2, a.R3, Foo, Fvv, 0.0, true);
  if (triples && !a.packed && first) gk_s_amp_t3_update(a.T3, a.R3, Foo, Fvv, 0.0, a.no, a.nv);
  if (triples && !a.packed && !first) diis.jacobi_distinct(2, a.R3, Foo, Fvv, 0.0);
  if (triples) a.t3_zero = false;
}

// One stage: singles and doubles only (triples false) or the full
// equations, factorised or through the quadruples array. Returns the energy
// of the last iteration. The Jacobi steps are extrapolated by DIIS over the
// amplitudes of the stage. At the limit of the final stage a warning is
// printed and the amplitudes keep the values of the printed line.
double stage(Ccsdt& a, bool triples, bool n9, bool final_stage, int32_t* iterations) {
  const char* label = n9 ? "CCSDT_N9" : triples ? "CCSDT" : "CCSDT (singles and doubles)";
  GenAmplitudeWatch watch(label, kMaxIterations);
  // Under the spin split (the default arithmetic) the triples that do not
  // conserve Ms are zeros from the start, which every step of the factorised
  // form keeps (its triples kernels pass them by): the DIIS history, the
  // Jacobi step and the norms hold the others alone, and the extrapolation
  // writes only those.
  const GkSpinSplit split = n9 ? GkSpinSplit{-1, -1} : gk_spin_split;
  const int32_t noa = static_cast<int32_t>(split.noa), nva = static_cast<int32_t>(split.nva);
  const GenDiisPart parts[3] = {
      {a.T1, a.n1}, {a.T2, a.n2, 2, a.no, a.nv}, {a.T3, a.n3t, 3, a.no, a.nv, noa, nva, a.packed}};
  GenAmplitudeDiis diis(parts, triples ? 3 : 2, gen_diis_depth());
  double e = 0.0, g = 0.0;
  bool converged = false;
  // With the triples at zero the equations are those of CCSD: the default
  // arithmetic forms them without the triples-sized coefficient.
  const bool ccsd = !triples && !n9 && !rt_reference_kernels();
  for (int32_t it = 0; it < watch.limit(); ++it) {
    e = ccsd ? ccsd_residual(a) : residual(a, triples, n9);
    const double t1 = w1(a.T1, a.T1, a.n1), t2 = w2(a.T2, a.T2, a.n2);
    const double g1 = w1(a.R1, a.R1, a.n1), g2 = w2(a.R2, a.R2, a.n2);
    g = g1 + g2;
    if (!triples) {
      std::printf(" E=%12.9lf T=%10.8lf,%10.8lf G=%10.8lf,%10.8lf\n", e, std::sqrt(t1), std::sqrt(t2),
                  std::sqrt(g1), std::sqrt(g2));
    } else {
      const double t3 = w3(a, a.T3, split), g3 = w3_residual(a, split);
      g += g3;
      const char* line = n9 ? " E =%12.8lf, T =%12.8lf,%12.8lf,%12.8lf, G =%12.8lf,%12.8lf,%12.8lf\n"
                            : " E=%12.9lf T=%10.8lf,%10.8lf,%10.8lf G=%10.8lf,%10.8lf,%10.8lf\n";
      std::printf(line, e, std::sqrt(t1), std::sqrt(t2), std::sqrt(t3), std::sqrt(g1), std::sqrt(g2),
                  std::sqrt(g3));
    }
    std::fflush(stdout);
    watch.check(std::sqrt(g), e);
    *iterations = it + 1;
    if ((converged = std::sqrt(g) <= (ccsd ? kStartThreshold : kThreshold))) break;
    if (final_stage && it + 1 == watch.limit()) break;
    diis.save();
    jacobi(a, triples, it == 0, diis);
    diis.extrapolate();
  }
  diis.release();
  if (final_stage) watch.finish(converged, std::sqrt(g), ccsd ? kStartThreshold : kThreshold);
  return e;
}

// The spin split for the triples kernels while the driver runs (the default
// arithmetic only): every triples element they pass by is a zero by spin
// symmetry, which the residual (cleared before each residual) and the work
// array C3 (zeroed once; W3 shares it) already hold.
struct SpinSplitScope {
  SpinSplitScope(int32_t noa, int32_t nva) : before(gk_spin_split) {
    if (!rt_reference_kernels()) gk_declare_spin_split(noa, nva);
  }
  ~SpinSplitScope() { gk_spin_split = before; }
  const GkSpinSplit before;
  SpinSplitScope(const SpinSplitScope&) = delete;
  SpinSplitScope& operator=(const SpinSplitScope&) = delete;
};

void run_ccsdt(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t noa, int32_t nva,
               bool n9) {
  const char* label = n9 ? "CCSDT_N9" : "CCSDT";
  const SpinSplitScope split(noa, nva);
  gen_frame_header("CCSDT");
  Ccsdt a;
  a.no = no, a.nv = nv;
  int64_t size[kG9Count];
  gen_block9_sizes(no, nv, size);
  a.n1 = int64_t{no} * nv, a.n2 = a.n1 * a.n1, a.n3 = a.n2 * a.n1, a.n4 = n9 ? a.n2 * a.n2 : 0;
  const bool reference = rt_reference_kernels();
  a.packed = !reference && !n9;
  a.n3r = a.packed ? gk_triples_packed_count(no, nv) : a.n3;
  a.split_noa = static_cast<int32_t>(gk_spin_split.noa), a.split_nva = static_cast<int32_t>(gk_spin_split.nva);
  a.n3t = a.packed ? gen_s_distinct_count(3, no, nv, a.split_noa, a.split_nva) : a.n3;
  // Every array from the start of a cache line: the products gather and
  // scatter the triples by runs of the alpha or beta part of their fastest
  // index, each then one line instead of two.
  constexpr int64_t kArrays = kG9Count + 13;
  int64_t total = 3 * a.n1 + 4 * a.n2 + (reference ? 3 * a.n3 : a.n2 + a.n3) + a.n3t + a.n3r + a.n4 + kArrays * kGenLinePad;
  for (int k = 0; k < kG9Count; ++k) total += size[k];
  GenPoolCarver pool = gen_frame_take(total, label);
  double* F[kG9Count];
  for (int k = 0; k < kG9Count; ++k) F[k] = pool.take_line(size[k]), a.F[k] = F[k];
  a.T1 = pool.take_line(a.n1), a.C1 = pool.take_line(a.n1), a.R1 = pool.take_line(a.n1);
  a.T2 = pool.take_line(a.n2), a.C2 = pool.take_line(a.n2), a.X2 = pool.take_line(a.n2);
  a.R2 = pool.take_line(a.n2);
  a.T3 = pool.take_line(a.n3t), a.C3 = pool.take_line(a.n3), a.R3 = pool.take_line(a.n3r);
  a.W3 = reference ? pool.take_line(a.n3) : a.C3;
  a.Y2 = reference ? nullptr : pool.take_line(a.n2);
  a.X4 = pool.take_line(a.n4);
  for (int k = 0; k < kG9Count; ++k) gen_read_array(blocks[k], F[k], size[k]);

  vec_fill(a.T1, 0.0, a.n1);
  vec_fill(a.T2, 0.0, a.n2);
  vec_fill(a.T3, 0.0, a.n3t);
  // The zeros that the triples products pass by under the spin split. R3
  // needs none: each residual clears all of it (packed, or through the
  // quadruples) before it is read.
  if (!reference) vec_fill(a.C3, 0.0, a.n3);
  gk_s_amp_t1_update(a.T1, F[kG9vo], F[kG9oo], F[kG9vv], 0.0, no, nv);
  gk_s_amp_t2_update(a.T2, F[kG9vvoo], F[kG9oo], F[kG9vv], 0.0, no, nv);
  if (n9) {
    const double e2 = vec_dot(F[kG9vo], a.T1, a.n1) + 0.25 * vec_dot(F[kG9vvoo], a.T2, a.n2);
    std::printf(" E2=%12.8lf, T2=%12.8lf\n", e2, std::sqrt(w1(a.T1, a.T1, a.n1) + w2(a.T2, a.T2, a.n2)));
    std::fflush(stdout);
  }
  int32_t first = 0, full = 0;
  if (!n9) stage(a, false, false, false, &first);
  *energy = stage(a, true, n9, true, &full);
  if (n9)
    std::printf(" CCSDT: %d iterations\n", full);
  else
    std::printf(" CCSDT: %d iterations of the singles and doubles, then %d of the full equations\n", first, full);
  std::fflush(stdout);
  gen_frame_release(pool);
}

}  // namespace

void gen_s_ccsdt(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t noa, int32_t nva) {
  run_ccsdt(blocks, energy, no, nv, noa, nva, false);
}

void gen_s_ccsdt_n9(const char* const blocks[9], double* energy, int32_t no, int32_t nv, int32_t noa,
                    int32_t nva) {
  run_ccsdt(blocks, energy, no, nv, noa, nva, true);
}

}  // namespace kelvane
