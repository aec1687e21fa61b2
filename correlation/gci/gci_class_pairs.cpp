/*
 * Computes products of the CI matrix with a vector, one pair of configuration classes at a time,
 * without storing matrix elements. walk finds the internal configurations within two replacements
 * of each other and hands each pair to a callback, which picks a kernel from the counts and spins
 * of the replaced orbitals. The kernel gets the slices of external coefficients of both sides, so
 * a pair needs one visit. Rows b are split over the nodes, which leaves yA and yB as partial sums.
 * gci_fill_sigma_integrals has to cut the integrals first, and gci_pair_routine gives the routine
 * for two patterns.
 */
#include "correlation/gci/gci_class_pairs.h"

#include "correlation/gci/gci_elements.h"
#include "correlation/gci/gci_external_kernels.h"
#include "correlation/gci/gci_kernels.h"
#include "correlation/gci/gci_two_electron_kernels.h"
#include "runtime/runtime.h"

namespace kelvane {

// Coefficients that one internal configuration carries, one per external string; the counts have
// to agree with pattern_strings of the matrix listing. With m = 4 a single external gives 4, an
// alpha and a beta one 16, and the pairs of patterns 3 and 5, in the default branch, 6.
int64_t gci_slice_size(int32_t pattern, int32_t m) {
  switch (pattern) {
    case 0: return 1;
    case 1:
    case 2: return m;
    case 4: return int64_t{m} * m;
    default: return int64_t{m} * (m - 1) / 2;
  }
}

// Doubles needed by gci_fill_sigma_integrals: the terms are the sizes of its take calls, and a
// block added there has to be added here. For c = 2 and m = 3 the sum is 19 + 76 + 40 + 72 + 54 =
// 261.
int64_t gci_sigma_integrals_size(int32_t c, int32_t m) {
  const int64_t C = c, M = m;
  return C * C + C * M + M * M + 2 * (C * C * C + C * C * M + C * M * M) + C * C * C * C + C * C * C * M +
         2 * C * C * M * M + C * M * M * M;
}

// Lays the blocks out one after another in storage, which has to hold gci_sigma_integrals_size(c,
// m) doubles and to outlive the returned struct, whose pointers lead into it. Orbitals 0 to c - 1
// are internal and c to c + m - 1 external, hence the offset c for an external index.
GciSigmaIntegrals gci_fill_sigma_integrals(double* storage, const double* h, const double* R, int32_t c, int32_t m) {
  const int64_t C = c, M = m;
  double* p = storage;
  auto take = [&](int64_t n) {
    double* q = p;
    p += n;
    return q;
  };
  double *foo = take(C * C), *fov = take(C * M), *fvv = take(M * M);
  double *joo = take(C * C * C), *koo = take(C * C * C), *jov = take(C * C * M), *kov = take(C * C * M);
  double *jvv = take(C * M * M), *kvv = take(C * M * M);
  double *oooo = take(C * C * C * C), *ooov = take(C * C * C * M), *oovv = take(C * C * M * M);
  double *x = take(C * C * M * M), *ovvv = take(C * M * M * M);
  gci_cut_one_electron_block(foo, h, 0, 0, c, c);
  gci_cut_one_electron_block(fov, h, 0, c, c, m);
  gci_cut_one_electron_block(fvv, h, c, c, m, m);
  gci_gather_coulomb_exchange(joo, koo, R, 0, 0, c, c, c);
  gci_gather_coulomb_exchange(jov, kov, R, c, 0, m, c, c);
  gci_gather_coulomb_exchange(jvv, kvv, R, c, c, m, m, c);
  gci_gather_integral_block(oooo, R, 0, 0, 0, 0, c, c, c, c, 0);
  gci_gather_integral_block(ooov, R, c, 0, 0, 0, m, c, c, c, 0);
  gci_gather_integral_block(oovv, R, c, c, 0, 0, m, m, c, c, 0);
  gci_gather_integral_block(x, R, c, c, 0, 0, m, m, c, c, 1);
  gci_gather_integral_block(ovvv, R, c, c, c, 0, m, m, m, c, 0);
  // The fields are filled by position. The pointers have one type, so an exchanged pair would
  // compile and mix up the blocks unnoticed.
  return {foo, fov, fvv, joo, koo, jov, kov, jvv, kvv, oooo, ooov, oovv, x, ovvv};
}

namespace {

// How two configurations differ: counts, the orbitals only a (p alpha, r
// beta) and only b (q alpha, t beta) hold, and the product of the phases.
struct Difference {
  // Only the first da entries of p and q and the first db of r and t have a meaning. For unlike
  // patterns a placeholder of an external electron can be among them.
  int32_t da, db, sign;
  int32_t p[2], q[2], r[2], t[2];
};

// Calls f(a, b, difference) for every pair within two replacements: rows b
// of this node, a < b for a diagonal class block; then, with diag,
// own(b) for every row b of this node.
// Occupation masks of the rows of a list, for the quick rejection of pairs
// more than two replacements apart: per row and spin the bits of its
// orbitals and the number of repeated entries (the placeholders of the
// external electrons share one value), so that the orbitals of a missing in
// b number popcount(mask_a & ~mask_b) + max(0, repeats_a - repeats_b).
// False when an orbital does not fit into 64 bits.
bool occupation_masks(uint64_t* out, const int32_t* occ, int64_t rows, int32_t wa, int32_t wb) {
  const int64_t w = wa + wb;
  for (int64_t k = 0; k < rows; ++k)
    for (int32_t spin = 0; spin < 2; ++spin) {
      const int32_t* l = occ + k * w + (spin ? wa : 0);
      const int32_t n = spin ? wb : wa;
      uint64_t mask = 0, repeats = 0;
      for (int32_t e = 0; e < n; ++e) {
        if (l[e] < 0 || l[e] >= 64) return false;
        // Repeats are found between neighbours, so equal entries have to stand side by side: {0,
        // 1, 7, 7} gives the bits 0, 1 and 7 and one repeat.
        repeats += e > 0 && l[e] == l[e - 1];
        mask |= uint64_t{1} << l[e];
      }
      // Four words per row: alpha mask, alpha repeats, beta mask, beta repeats. walk steps two
      // words on to reach the beta half.
      out[4 * k + 2 * spin] = mask;
      out[4 * k + 2 * spin + 1] = repeats;
    }
  return true;
}

// For a = {0, 1, 7, 7} and b = {0, 2, 3, 7} the masks give orbital 1 and the repeats one more 7,
// in all 2. The casts to signed numbers come before the subtraction, which would otherwise wrap
// round when b has more repeats.
int32_t missing(const uint64_t* a, const uint64_t* b) {
  const int64_t extra = static_cast<int64_t>(a[1]) - static_cast<int64_t>(b[1]);
  return __builtin_popcountll(a[0] & ~b[0]) + static_cast<int32_t>(extra > 0 ? extra : 0);
}

// In a diagonal block a stays below b, so that a pair comes up once, and own adds what b does with
// itself. The lists of a and b have equal lengths, with placeholders standing for external
// electrons, so the number of orbitals missing on one side is also the number of replacements.
template <class Pair, class Own>
void walk(const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t diag, int32_t wa, int32_t wb,
          Pair&& pair, Own&& own) {
  const int64_t w = wa + wb;
  uint64_t* masks = mem_take<uint64_t>(4 * (NA + NB) + 1);
  uint64_t* maskA = masks;
  uint64_t* maskB = masks + 4 * NA;
  // The masks only save time. A pair that passes them is compared in full below, and without them
  // the same pairs are found.
  const bool quick = occupation_masks(maskA, occA, NA, wa, wb) && occupation_masks(maskB, occB, NB, wa, wb);
  for (int64_t b = run_state.node; b < NB; b += run_state.nodes) {
    const int32_t* lb = occB + b * w;
    const uint64_t* mb = maskB + 4 * b;
    const int64_t last = diag ? b : NA;
    for (int64_t a = 0; a < last; ++a) {
      if (quick) {
        const uint64_t* ma = maskA + 4 * a;
        if (missing(ma, mb) + missing(ma + 2, mb + 2) > 2) continue;
      }
      const int32_t* la = occA + a * w;
      Difference d;
      int32_t sa = 1, sb = 1;
      d.da = gci_find_excitation(la, lb, d.p, d.q, &sa, wa);
      // The alpha count is tested before the beta lists are compared: more than two differences
      // already rule the pair out, and p and q have room for two orbitals.
      if (d.da > 2) continue;
      d.db = gci_find_excitation(la + wa, lb + wa, d.r, d.t, &sb, wb);
      if (d.da + d.db > 2) continue;
      d.sign = sa * sb;
      pair(a, b, d);
    }
    if (diag) own(b);
  }
  mem_release(masks);
}

void no_own(int64_t) {}

// Coefficients of one internal configuration lie together: with eA = 6, configuration 2 has
// elements 12 to 17 of yA and xA. The struct only points into the vectors and owns no memory.
struct Slices {
  double *yA, *yB;
  const double *xA, *xB;
  int64_t eA, eB;
  double* ya(int64_t a) const { return yA + a * eA; }
  double* yb(int64_t b) const { return yB + b * eB; }
  const double* xa(int64_t a) const { return xA + a * eA; }
  const double* xb(int64_t b) const { return xB + b * eB; }
};

// The six routines of equal patterns share their double replacements and
// differ in the single-replacement and diagonal kernels.
using OooFn = void (*)(double*, double*, const double*, const double*, const double*, int32_t, int32_t, int32_t,
                       int32_t, int32_t, int32_t, int32_t);
using FockFn = void (*)(double*, double*, const double*, const double*, const double*, const double*,
                        const double*, const int32_t*, const int32_t*, int32_t, int32_t, int32_t, int32_t, int32_t,
                        int32_t, int32_t);

}  // namespace

void gci_sigma_pair_0_0(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,
                        const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t diag, int32_t wa,
                        int32_t wb, int32_t c, int32_t m) {
  (void)m;
  const Slices s{yA, yB, xA, xB, 1, 1};
  const int64_t w = wa + wb;
  walk(
      occA, occB, NA, NB, diag, wa, wb,
      [&](int64_t a, int64_t b, const Difference& d) {
        const int32_t* lb = occB + b * w;
        double *y1 = s.ya(a), *y2 = s.yb(b);
        const double *x1 = s.xa(a), *x2 = s.xb(b);
        // walk has limited da + db to 2, so two replacements in one spin mean none in the other.
        if (d.da == 2)
          gci_couple_oooo_same_scalar(y1, y2, x1, x2, g.oooo, d.p[0], d.p[1], d.q[0], d.q[1], d.sign, c);
        else if (d.db == 2)
          gci_couple_oooo_same_scalar(y1, y2, x1, x2, g.oooo, d.r[0], d.r[1], d.t[0], d.t[1], d.sign, c);
        else if (d.da == 1 && d.db == 1)
          gci_couple_oooo_opposite_scalar(y1, y2, x1, x2, g.oooo, d.p[0], d.r[0], d.q[0], d.t[0], d.sign, c);
        else if (d.da == 1)
          gci_couple_fock_scalar_a(y1, y2, x1, x2, g.foo, g.joo, g.koo, lb, lb + wa, d.p[0], d.q[0], d.sign, wa, wb,
                                   c);
        else if (d.db == 1)
          gci_couple_fock_scalar_b(y1, y2, x1, x2, g.foo, g.joo, g.koo, lb, lb + wa, d.r[0], d.t[0], d.sign, wa, wb,
                                   c);
      },
      [&](int64_t b) {
        // A row coupled with itself reads xB and writes yB alone; a second update through yA would
        // count it twice.
        const int32_t* lb = occB + b * w;
        gci_apply_diagonal_scalar(s.yb(b), s.xb(b), g.foo, g.joo, g.koo, lb, lb + wa, wa, wb, c);
      });
}

namespace {

// Equal patterns with external electrons. `beta_first`: the lists go beta
// first (patterns 2 and 5); ea, eb: external electrons of each spin.
enum class Shape { vector, triangle, square };

// Patterns 2 and 5 are patterns 1 and 3 with the spins exchanged, so the same kernels serve both
// once the list with the external electrons is handed over first. As a and b have the same
// placeholders, these drop out of the difference and the replaced orbitals are internal.
void same_pattern(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,
                  const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t diag, int32_t wa,
                  int32_t wb, int32_t c, int32_t m, Shape shape, bool beta_first, int32_t ea, int32_t eb) {
  const int64_t e = shape == Shape::vector ? m : shape == Shape::square ? int64_t{m} * m : int64_t{m} * (m - 1) / 2;
  const Slices s{yA, yB, xA, xB, e, e};
  const int64_t w = wa + wb;
  const OooFn same = shape == Shape::vector   ? gci_couple_oooo_same_vector
                     : shape == Shape::square ? gci_couple_oooo_same_square
                                              : gci_couple_oooo_same_triangle;
  const OooFn opposite = shape == Shape::vector   ? gci_couple_oooo_opposite_vector
                         : shape == Shape::square ? gci_couple_oooo_opposite_square
                                                  : gci_couple_oooo_opposite_triangle;
  const FockFn fock_a = shape == Shape::vector   ? gci_couple_fock_vector_a
                        : shape == Shape::square ? gci_couple_fock_square_a
                                                 : gci_couple_fock_triangle_a;
  const FockFn fock_b = shape == Shape::vector   ? gci_couple_fock_vector_b
                        : shape == Shape::square ? gci_couple_fock_square_b
                                                 : gci_couple_fock_triangle_b;
  // The placeholders have to stand at the end of each list, since the kernels get the count of the
  // internal entries in front of them: wa = 5 and ea = 2 leave na = 3.
  const int32_t na = wa - ea, nb = wb - eb;
  walk(
      occA, occB, NA, NB, diag, wa, wb,
      [&](int64_t a, int64_t b, const Difference& d) {
        const int32_t* lb = occB + b * w;
        const int32_t *first = beta_first ? lb + wa : lb, *second = beta_first ? lb : lb + wa;
        const int32_t n1 = beta_first ? nb : na, n2 = beta_first ? na : nb;
        double *y1 = s.ya(a), *y2 = s.yb(b);
        const double *x1 = s.xa(a), *x2 = s.xb(b);
        if (d.da == 2) {
          // Two internal replacements leave no room for a change outside, so equal external
          // strings couple and oooo is the one block needed.
          same(y1, y2, x1, x2, g.oooo, d.p[0], d.p[1], d.q[0], d.q[1], d.sign, c, m);
        } else if (d.db == 2) {
          same(y1, y2, x1, x2, g.oooo, d.r[0], d.r[1], d.t[0], d.t[1], d.sign, c, m);
        } else if (d.da == 1 && d.db == 1) {
          opposite(y1, y2, x1, x2, g.oooo, d.p[0], d.r[0], d.q[0], d.t[0], d.sign, c, m);
        } else if (d.da == 1 || d.db == 1) {
          const bool alpha = d.da == 1;
          const int32_t from = alpha ? d.p[0] : d.r[0], to = alpha ? d.q[0] : d.t[0];
          // The replaced orbital has the spin of the first list handed: _a.
          const bool spin_of_first = alpha != beta_first;
          (spin_of_first ? fock_a : fock_b)(y1, y2, x1, x2, g.foo, g.joo, g.koo, first, second, from, to, d.sign, n1,
                                            n2, c, m);
          // The external part: exchange with the externals of the same spin.
          const bool external_same_spin = alpha ? ea > 0 : eb > 0;
          if (shape == Shape::square) {
            (alpha ? gci_couple_oovv_square_a : gci_couple_oovv_square_b)(y1, y2, x1, x2, g.oovv, g.x, from, to,
                                                                          d.sign, c, m);
          } else if (shape == Shape::vector) {
            // x goes to the same-spin kernel only, as exchange vanishes between unlike spins.
            if (external_same_spin) gci_couple_oovv_same_vector(y1, y2, x1, x2, g.oovv, g.x, from, to, d.sign, c, m);
            else gci_couple_oovv_opposite_vector(y1, y2, x1, x2, g.oovv, from, to, d.sign, c, m);
          } else {
            if (external_same_spin)
              gci_couple_oovv_same_triangle(y1, y2, x1, x2, g.oovv, g.x, from, to, d.sign, c, m);
            else gci_couple_oovv_opposite_triangle(y1, y2, x1, x2, g.oovv, from, to, d.sign, c, m);
          }
        }
      },
      [&](int64_t b) {
        const int32_t* lb = occB + b * w;
        const int32_t *first = beta_first ? lb + wa : lb, *second = beta_first ? lb : lb + wa;
        const int32_t n1 = beta_first ? nb : na, n2 = beta_first ? na : nb;
        double* y = s.yb(b);
        const double* x = s.xb(b);
        // The first kernel takes the integrals of internal orbitals, the second those with two
        // external indices (fvv, jvv, kvv), which link the external strings within the slice.
        if (shape == Shape::vector) {
          gci_apply_diagonal_vector(y, x, g.foo, g.joo, g.koo, first, second, n1, n2, c, m);
          gci_apply_fock_vector(y, x, g.fvv, g.jvv, g.kvv, first, second, n1, n2, c, m);
        } else if (shape == Shape::square) {
          gci_apply_diagonal_square(y, x, g.foo, g.joo, g.koo, first, second, n1, n2, c, m);
          gci_apply_fock_square(y, x, g.fvv, g.jvv, g.kvv, first, second, n1, n2, c, m);
        } else {
          gci_apply_diagonal_triangle(y, x, g.foo, g.joo, g.koo, first, second, n1, n2, c, m);
          gci_apply_fock_triangle(y, x, g.fvv, g.jvv, g.kvv, first, second, n1, n2, c, m);
        }
      });
}

}  // namespace

#define KELVANE_GCI_SAME_PATTERN(name, shape, beta_first, ea, eb)                                              \
  void name(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,            \
            const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t diag, int32_t wa,        \
            int32_t wb, int32_t c, int32_t m) {                                                                \
    same_pattern(yA, yB, xA, xB, g, occA, occB, NA, NB, diag, wa, wb, c, m, Shape::shape, beta_first, ea, eb); \
  }
// The settings depend on one another: ea + eb is 1 for a vector and 2 for a triangle or square,
// and beta_first is true where ea is 0.
KELVANE_GCI_SAME_PATTERN(gci_sigma_pair_1_1, vector, false, 1, 0)
KELVANE_GCI_SAME_PATTERN(gci_sigma_pair_2_2, vector, true, 0, 1)
KELVANE_GCI_SAME_PATTERN(gci_sigma_pair_3_3, triangle, false, 2, 0)
KELVANE_GCI_SAME_PATTERN(gci_sigma_pair_5_5, triangle, true, 0, 2)
KELVANE_GCI_SAME_PATTERN(gci_sigma_pair_4_4, square, false, 1, 1)
#undef KELVANE_GCI_SAME_PATTERN

namespace {

// One more external electron in b than in a, of spin `beta` (false: alpha).
// Shapes of a and b: 0 scalar-vector, 1 vector-triangle, 2 vector-square
// (b's new external slow, beta), 3 vector-square (new external fast, alpha).
void one_more_external(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,
                       const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t wa, int32_t wb,
                       int32_t c, int32_t m, int32_t pattern_a, int32_t pattern_b, bool beta) {
  const int64_t eA = gci_slice_size(pattern_a, m), eB = gci_slice_size(pattern_b, m);
  const Slices s{yA, yB, xA, xB, eA, eB};
  const int64_t w = wa + wb;
  // Internal electrons of b per spin.
  const int32_t xa_b = pattern_b == 3 ? 2 : (pattern_b == 1 || pattern_b == 4) ? 1 : 0;
  const int32_t xb_b = pattern_b == 5 ? 2 : (pattern_b == 2 || pattern_b == 4) ? 1 : 0;
  // xa_b and xb_b count the placeholders in b, which the lengths handed to the kernels leave out:
  // pattern 4 with wa = 5 and wb = 4 gives na = 4 and nb = 3.
  const int32_t na = wa - xa_b, nb = wb - xb_b;
  walk(
      occA, occB, NA, NB, 0, wa, wb,
      [&](int64_t a, int64_t b, const Difference& d) {
        const int32_t* lb = occB + b * w;
        double *y1 = s.ya(a), *y2 = s.yb(b);
        const double *x1 = s.xa(a), *x2 = s.xb(b);
        // Same-spin view (the spin that gains an external) and the other.
        const int32_t ds = beta ? d.db : d.da, dother = beta ? d.da : d.db;
        // b has one placeholder more in the gaining spin, so ds is at least 1. With ds = 1, ps[0]
        // is the internal orbital of a that gives way to the external one. With ds = 2 an internal
        // replacement comes on top, and as qs[0] is read for it, the placeholder has to come
        // second.
        const int32_t* ps = beta ? d.r : d.p;
        const int32_t* qs = beta ? d.t : d.q;
        const int32_t* po = beta ? d.p : d.r;
        const int32_t* qo = beta ? d.q : d.t;
        const int32_t *ls = beta ? lb + wa : lb, *lo = beta ? lb : lb + wa;
        const int32_t ns = beta ? nb : na, no = beta ? na : nb;
        // The shapes share three cases: two replacements in the gaining spin, one in each spin, or
        // the move into the external orbital alone. The last else is left with that move, as ds =
        // 1 and dother = 0 there. The first two need ooov, the move needs the Fock terms.
        if (pattern_a == 0) {
          if (ds == 2) gci_couple_ooov_same_scalar_vector(y1, y2, x1, x2, g.ooov, ps[0], ps[1], qs[0], d.sign, c, m);
          else if (dother == 1)
            gci_couple_ooov_opposite_scalar_vector(y1, y2, x1, x2, g.ooov, ps[0], po[0], qo[0], d.sign, c, m);
          else gci_couple_fock_scalar_vector(y1, y2, x1, x2, g.fov, g.jov, g.kov, ls, lo, ps[0], d.sign, ns, no, c, m);
        } else if (pattern_b == 3 || pattern_b == 5) {
          if (ds == 2)
            gci_couple_ooov_same_vector_triangle(y1, y2, x1, x2, g.ooov, ps[0], ps[1], qs[0], d.sign, c, m);
          else if (dother == 1)
            gci_couple_ooov_opposite_vector_triangle(y1, y2, x1, x2, g.ooov, ps[0], po[0], qo[0], d.sign, c, m);
          else {
            gci_couple_fock_vector_triangle(y1, y2, x1, x2, g.fov, g.jov, g.kov, ls, lo, ps[0], d.sign, ns, no, c, m);
            // The external electron that a already has can change its orbital along with the move,
            // which takes ovvv; the scalar case has no such electron and no such call.
            gci_couple_ovvv_vector_triangle(y1, y2, x1, x2, g.ovvv, ps[0], d.sign, c, m);
          }
        } else if (beta) {  // 1 -> 4: the new beta external is the slow index
          // The opposite-spin kernels of the square take the alpha orbital of a first whichever
          // spin gains, here po[0], since ps is the beta side.
          if (ds == 2) gci_couple_ooov_same_vector_square(y1, y2, x1, x2, g.ooov, ps[0], ps[1], qs[0], d.sign, c, m);
          else if (dother == 1)
            gci_couple_ooov_opposite_vector_square(y1, y2, x1, x2, g.ooov, po[0], ps[0], qo[0], d.sign, c, m);
          else {
            // Lists and lengths go in as alpha and beta here, not as gaining spin and other.
            gci_couple_fock_vector_square(y1, y2, x1, x2, g.fov, g.jov, g.kov, lb, lb + wa, ps[0], d.sign, na, nb, c,
                                          m);
            gci_couple_ovvv_vector_square(y1, y2, x1, x2, g.ovvv, ps[0], d.sign, c, m);
          }
        } else {  // 2 -> 4: the new alpha external is the fast index
          // Now ps is the alpha side and leads the arguments. An alpha and a beta external are
          // numbered beta m + alpha, which makes the new one the fast index.
          if (ds == 2)
            gci_couple_ooov_same_vector_square_t(y1, y2, x1, x2, g.ooov, ps[0], ps[1], qs[0], d.sign, c, m);
          else if (dother == 1)
            gci_couple_ooov_opposite_vector_square_t(y1, y2, x1, x2, g.ooov, ps[0], po[0], qo[0], d.sign, c, m);
          else {
            gci_couple_fock_vector_square_t(y1, y2, x1, x2, g.fov, g.jov, g.kov, lb, lb + wa, ps[0], d.sign, na, nb,
                                            c, m);
            gci_couple_ovvv_vector_square_t(y1, y2, x1, x2, g.ovvv, ps[0], d.sign, c, m);
          }
        }
      },
      no_own);
}

}  // namespace

// The unnamed argument is diag, of no use between unlike classes but part of the signature that
// the routines share.
#define KELVANE_GCI_ONE_MORE(name, pa, pb, beta)                                                               \
  void name(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,            \
            const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t, int32_t wa, int32_t wb, \
            int32_t c, int32_t m) {                                                                            \
    one_more_external(yA, yB, xA, xB, g, occA, occB, NA, NB, wa, wb, c, m, pa, pb, beta);                      \
  }
// The last argument gives the spin that the second pattern has in excess of the first: pattern 4
// adds a beta electron to pattern 1 and an alpha one to pattern 2.
KELVANE_GCI_ONE_MORE(gci_sigma_pair_0_1, 0, 1, false)
KELVANE_GCI_ONE_MORE(gci_sigma_pair_0_2, 0, 2, true)
KELVANE_GCI_ONE_MORE(gci_sigma_pair_1_3, 1, 3, false)
KELVANE_GCI_ONE_MORE(gci_sigma_pair_2_5, 2, 5, true)
KELVANE_GCI_ONE_MORE(gci_sigma_pair_1_4, 1, 4, true)
KELVANE_GCI_ONE_MORE(gci_sigma_pair_2_4, 2, 4, false)
#undef KELVANE_GCI_ONE_MORE

// ---- pairs coupled only through two replacements into external orbitals
namespace {

// The placeholders of the two patterns alone account for both replacements. From 0 to 3 they force
// da = 2 and db = 0, from 1 to 2 da = db = 1, so the callers need no choice by counts, and x is
// the one integral block they hand on.
template <class Kernel>
void external_pairs(double* yA, double* yB, const double* xA, const double* xB, const int32_t* occA,
                    const int32_t* occB, int64_t NA, int64_t NB, int32_t wa, int32_t wb, int32_t m, int32_t pattern_a,
                    int32_t pattern_b, Kernel&& kernel) {
  const Slices s{yA, yB, xA, xB, gci_slice_size(pattern_a, m), gci_slice_size(pattern_b, m)};
  walk(
      occA, occB, NA, NB, 0, wa, wb,
      [&](int64_t a, int64_t b, const Difference& d) { kernel(s.ya(a), s.yb(b), s.xa(a), s.xb(b), d); }, no_own);
}

}  // namespace

void gci_sigma_pair_1_2(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,
                        const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t, int32_t wa,
                        int32_t wb, int32_t c, int32_t m) {
  external_pairs(yA, yB, xA, xB, occA, occB, NA, NB, wa, wb, m, 1, 2,
                 [&](double* y1, double* y2, const double* x1, const double* x2, const Difference& d) {
                   // In the alpha lists a holds the placeholder and b the internal orbital, in the
                   // beta lists the reverse, so the internal ones are q[0] and r[0].
                   gci_couple_oovv_cross_vector(y1, y2, x1, x2, g.x, d.r[0], d.q[0], d.sign, c, m);
                 });
}

void gci_sigma_pair_0_3(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,
                        const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t, int32_t wa,
                        int32_t wb, int32_t c, int32_t m) {
  external_pairs(yA, yB, xA, xB, occA, occB, NA, NB, wa, wb, m, 0, 3,
                 [&](double* y1, double* y2, const double* x1, const double* x2, const Difference& d) {
                   // Both replaced orbitals are alpha ones of a; the entries of q are the two
                   // placeholders and are not handed on.
                   gci_couple_oovv_same_scalar_triangle(y1, y2, x1, x2, g.x, d.p[0], d.p[1], d.sign, c, m);
                 });
}

void gci_sigma_pair_0_5(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,
                        const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t, int32_t wa,
                        int32_t wb, int32_t c, int32_t m) {
  external_pairs(yA, yB, xA, xB, occA, occB, NA, NB, wa, wb, m, 0, 5,
                 [&](double* y1, double* y2, const double* x1, const double* x2, const Difference& d) {
                   // The kernel of the alpha pair serves the beta pair too, fed from r.
                   gci_couple_oovv_same_scalar_triangle(y1, y2, x1, x2, g.x, d.r[0], d.r[1], d.sign, c, m);
                 });
}

void gci_sigma_pair_0_4(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,
                        const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t, int32_t wa,
                        int32_t wb, int32_t c, int32_t m) {
  external_pairs(yA, yB, xA, xB, occA, occB, NA, NB, wa, wb, m, 0, 4,
                 [&](double* y1, double* y2, const double* x1, const double* x2, const Difference& d) {
                   gci_couple_oovv_opposite_scalar_square(y1, y2, x1, x2, g.x, d.p[0], d.r[0], d.sign, c, m);
                 });
}

void gci_sigma_pair_3_4(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,
                        const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t, int32_t wa,
                        int32_t wb, int32_t c, int32_t m) {
  external_pairs(yA, yB, xA, xB, occA, occB, NA, NB, wa, wb, m, 3, 4,
                 [&](double* y1, double* y2, const double* x1, const double* x2, const Difference& d) {
                   // a has two alpha placeholders against one in b, so p[0] is a placeholder and
                   // the internal orbital sits in q[0]; the beta lists give r[0].
                   gci_couple_oovv_square_triangle(y1, y2, x1, x2, g.x, d.r[0], d.q[0], d.sign, c, m);
                 });
}

void gci_sigma_pair_5_4(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,
                        const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t, int32_t wa,
                        int32_t wb, int32_t c, int32_t m) {
  external_pairs(yA, yB, xA, xB, occA, occB, NA, NB, wa, wb, m, 5, 4,
                 [&](double* y1, double* y2, const double* x1, const double* x2, const Difference& d) {
                   // The mirror of patterns 3 and 4: the surplus placeholder of a is now in the
                   // beta lists, so t[0] is internal, and p[0] comes from the alpha lists.
                   gci_couple_oovv_square_triangle_t(y1, y2, x1, x2, g.x, d.p[0], d.t[0], d.sign, c, m);
                 });
}

// A spin-orbital list is an alpha list of w entries with an empty beta
// list: the routine of the one-spin pattern with the same particle count
// (0, 1 alpha, 2 alpha) does exactly the spin-orbital coupling, its beta
// comparisons always empty.
#define KELVANE_GCI_SPIN_PAIR(name, two_string)                                                                \
  void name(double* yA, double* yB, const double* xA, const double* xB, const GciSigmaIntegrals& g,            \
            const int32_t* occA, const int32_t* occB, int64_t NA, int64_t NB, int32_t diag, int32_t w,         \
            int32_t c, int32_t m) {                                                                            \
    two_string(yA, yB, xA, xB, g, occA, occB, NA, NB, diag, w, 0, c, m);                                      \
  }
// The numbers in the new names count external electrons, so a 2 there stands for pattern 3 on the
// right, not for pattern 2. With wb = 0 the beta pointer lb + wa lies behind the row and goes in
// with length 0.
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_0_0, gci_sigma_pair_0_0)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_1_1, gci_sigma_pair_1_1)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_2_2, gci_sigma_pair_3_3)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_0_1, gci_sigma_pair_0_1)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_1_2, gci_sigma_pair_1_3)
KELVANE_GCI_SPIN_PAIR(gci_gsci_pair_0_2, gci_sigma_pair_0_3)
#undef KELVANE_GCI_SPIN_PAIR

GciPairRoutine gci_pair_routine(int32_t pattern_a, int32_t pattern_b) {
  // Rows are pattern_a, columns pattern_b. A null entry has one of two reasons: the pair is listed
  // the other way round, or its placeholders alone differ by more than two, as for 1 and 5 with
  // one alpha against two beta. Patterns 4 and 5 are listed as (5, 4), against the rising order of
  // the rest, so a caller has to arrange the pair and test for null.
  static const GciPairRoutine table[6][6] = {
      {gci_sigma_pair_0_0, gci_sigma_pair_0_1, gci_sigma_pair_0_2, gci_sigma_pair_0_3, gci_sigma_pair_0_4,
       gci_sigma_pair_0_5},
      {nullptr, gci_sigma_pair_1_1, gci_sigma_pair_1_2, gci_sigma_pair_1_3, gci_sigma_pair_1_4, nullptr},
      {nullptr, nullptr, gci_sigma_pair_2_2, nullptr, gci_sigma_pair_2_4, gci_sigma_pair_2_5},
      {nullptr, nullptr, nullptr, gci_sigma_pair_3_3, gci_sigma_pair_3_4, nullptr},
      {nullptr, nullptr, nullptr, nullptr, gci_sigma_pair_4_4, nullptr},
      {nullptr, nullptr, nullptr, nullptr, gci_sigma_pair_5_4, gci_sigma_pair_5_5},
  };
  // The range test comes before the lookup, so a pattern outside 0 to 5 also gives null.
  if (pattern_a < 0 || pattern_a > 5 || pattern_b < 0 || pattern_b > 5) return nullptr;
  return table[pattern_a][pattern_b];
}

}  // namespace kelvane
