// Contractions of two arrays by one matrix multiply: each factor is gathered
// into a matrix (its free indices by the summed ones), the product is formed
// by la_multiply_blocked and added into the output at its strides. The
// generated kernels call it for their two-factor intermediates in the
// default arithmetic; their element loops stay the reference form.
#pragma once

#include <cstdint>

namespace kelvane {

// The alpha counts of the occupied and virtual spin orbitals (each class
// alpha first) while a driver has declared them, for the canonical triples
// loops (a < b < c, i < j < k) of the default arithmetic: an element whose
// virtual indices hold another number of alpha spin orbitals than its
// occupied ones does not conserve Ms and is zero, and those loops pass it by.
// Undeclared (noa < 0), the loops visit every canonical element.
struct GkSpinSplit {
  int64_t noa, nva;
};
inline GkSpinSplit gk_spin_split = {-1, -1};
inline void gk_declare_spin_split(int32_t noa, int32_t nva) {
  gk_spin_split = noa < 0 || nva < 0 ? GkSpinSplit{-1, -1} : GkSpinSplit{noa, nva};
}
inline void gk_clear_spin_split() { gk_spin_split = {-1, -1}; }

// The ranges of the virtual indices of the canonical triples elements with
// occupied indices i < j < k that conserve Ms: c in [c0, c1), b in [b0,
// min(b1, c)), a in [a0, min(a1, b)). With n of i, j, k alpha, the first n
// of a < b < c are alpha (below nva) and the rest beta. Undeclared, these are
// the full loops c < Nv, b < c, a < b.
// The step of the non-strict chains of a kernel screened by spin: 1 (a <= b
// <= c, i <= j <= k) while no split is declared, 0 (strict chains) while one
// is.
inline int64_t gk_triples_step() { return gk_spin_split.noa < 0 ? 1 : 0; }

struct GkTriplesRange {
  int64_t c0, c1, b0, b1, a0, a1;
};
inline GkTriplesRange gk_triples_range(int64_t i, int64_t j, int64_t k, int64_t Nv) {
  const GkSpinSplit s = gk_spin_split;
  if (s.noa < 0) return {0, Nv, 0, Nv, 0, Nv};
  const int64_t n = (i < s.noa) + (j < s.noa) + (k < s.noa), nva = s.nva < Nv ? s.nva : Nv;
  return {n == 3 ? 0 : nva, n == 3 ? nva : Nv, n >= 2 ? 0 : nva, n >= 2 ? nva : Nv,
          n >= 1 ? 0 : nva, n >= 1 ? nva : Nv};
}

// Where the default form of a triples kernel writes the canonical elements
// of its triples output (a < b < c, i < j < k; under a split those that
// conserve Ms): at their places in the whole array, or packed one after
// another in the order of the distinct elements, which is the order its
// loops visit them in: the occupied triple outer (k, then j, then i), then
// the virtual one, each ascending with its first index fastest, the alpha
// virtual indices (as many as the alpha occupied ones) inside the beta ones.
// Without a split every index counts as alpha.
struct GkTriplesOut {
  const int64_t* first = nullptr;  // packed: the position of each occupied triple's first element, at i + No (j + No k); whole: null
  int64_t s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0;  // whole: the strides of b, c, i, j, k
  int64_t no = 0, noa = 0, nva = 0;  // packed: the counts, alpha ones by the split
  int64_t extent = 0;  // the doubles the output spans
};
// The whole array of No occupied and Nv virtual spin orbitals.
GkTriplesOut gk_triples_whole(int32_t No, int32_t Nv);
// Writes every other element of a whole triples array (a fastest, k
// slowest) from its canonical ones, as the element fill of a kernel's
// canonical loops does (the signed images, zeros where an index repeats):
// undeclared, from every a <= b <= c, i <= j <= k; under a split, from the
// strictly ascending elements that conserve Ms, whose images fill the
// blocks of indices that conserve it (their elements with a repeated
// index left as they are). Under a split each occupied triple's part is
// completed first, in cache, and then copied to its five images part by
// part.
void gk_fill_triples_canonical(double* X, int32_t No, int32_t Nv);
// The packed elements under the split declared now. Its table is kept until
// the next call: not re-entrant.
GkTriplesOut gk_triples_packed(int32_t No, int32_t Nv);
// The number of packed elements under the split declared now.
int64_t gk_triples_packed_count(int32_t No, int32_t Nv);

// One occupied triple of a triples output: the position of its part (whole)
// or of its first element (packed) and its alpha count (packed; -1 whole).
struct GkTriplesBlock {
  int64_t at;
  int64_t n;
};
inline GkTriplesBlock gk_triples_block(const GkTriplesOut& o, int64_t i, int64_t j, int64_t k) {
  if (!o.first) return {o.s3 * i + o.s4 * j + o.s5 * k, -1};
  return {o.first[i + o.no * (j + o.no * k)], (i < o.noa) + (j < o.noa) + (k < o.noa)};
}
// The position of element (0, b, c) of the block's canonical elements: the
// element of virtual indices a < b < c (in the block's spin ranges) lies at
// that position plus a.
inline int64_t gk_triples_row(const GkTriplesOut& o, const GkTriplesBlock& t, int64_t b, int64_t c) {
  if (t.n < 0) return t.at + o.s1 * b + o.s2 * c;
  const int64_t v = o.nva, y = b - v, z = c - v;
  if (t.n == 3) return t.at + b * (b - 1) / 2 + c * (c - 1) * (c - 2) / 6;
  if (t.n == 2) return t.at + b * (b - 1) / 2 + v * (v - 1) / 2 * z;
  if (t.n == 1) return t.at + v * (y + z * (z - 1) / 2);
  return t.at - v + y * (y - 1) / 2 + z * (z - 1) * (z - 2) / 6;
}

// One index of a contraction: its range and its strides (in elements) in
// the first factor, the second factor and the output, 0 where it is absent.
struct GkProductAxis {
  int64_t n, sa, sb, sc;
};

// C += alpha sum A B over the summed indices. axes holds the na indices of
// the output that only A carries, then the nb that only B carries, then the
// ns summed ones (carried by A and B, not by C). Every index appears at most
// once in each array; C shares no storage with A or B. The working matrices
// are one buffer kept between calls: not re-entrant.
void gk_gathered_product(double* C, const double* A, const double* B, double alpha,
                         const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns);

// gk_gathered_product that writes C = alpha sum A B over the elements of C
// that the output indices reach (zeros for an empty sum): C need not be
// cleared first.
void gk_gathered_product_set(double* C, const double* A, const double* B, double alpha,
                             const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns);

// A buffer of at least n doubles for a contraction's full result, kept
// between calls (its contents are not), apart from the working matrices of
// gk_gathered_product: not re-entrant.
double* gk_gathered_buffer(int64_t n);

// src (inner x n x outer values, first fastest) with its middle index moved
// to the front: dst[x + n (i + inner o)] = src[i + inner (x + n o)], in a
// buffer of its slot (0 .. kGkIndexFirstSlots - 1) kept between calls (a
// kernel's strided dots read the copy along memory). Not re-entrant.
constexpr int32_t kGkIndexFirstSlots = 8;
const double* gk_index_first(int32_t slot, const double* src, int64_t inner, int64_t n, int64_t outer);

// Two indices x < y of one range, taken together as one index t = x + y (y
// - 1) / 2 over the n (n - 1) / 2 ascending pairs: lo and hi name the axes
// (of one group) that x and y are. The output holds t at the stride of lo
// (that of hi is not read); a factor holds the pair at its own strides. A
// pair of summed indices (both factors antisymmetric in it, 0 where x = y)
// is summed over x < y, twice. Two pairs of free axes that share one, (lo,
// mid) and (mid, hi), are a chain: the ascending triples x < y < z taken as
// t = x + y (y - 1) / 2 + z (z - 1) (z - 2) / 6 at the stride of lo (for a
// factor antisymmetric in the three, whose product is too).
struct GkProductPair {
  int32_t lo, hi;
};

// The ascending r-tuples (r = 1, 2, 3) of n values: C(n, r).
inline int64_t gk_ascending_count(int64_t n, int32_t r) {
  return r == 1 ? n : r == 2 ? n * (n - 1) / 2 : n * (n - 1) * (n - 2) / 6;
}

// gk_gathered_product over the ascending pairs of the npairs pairs of axes
// only (for an antisymmetric factor whose other elements follow by sign).
void gk_gathered_product_pairs(double* C, const double* A, const double* B, double alpha,
                               const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns,
                               const GkProductPair* pairs, int32_t npairs);
// The same, writing C as gk_gathered_product_set does.
void gk_gathered_product_pairs_set(double* C, const double* A, const double* B, double alpha,
                                   const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns,
                                   const GkProductPair* pairs, int32_t npairs);

// The spin of one index of a product while a split is declared: its class
// (virt 1: split at the virtual alpha count, 0: at the occupied one) and
// its sign in A, in B and in C (0 where the array lacks it; for a pair,
// that of each of its two indices). A factor is zero on every block of its
// indices whose alpha (+1) and beta (-1) spins, times their signs, do not
// sum to 0. Where every index of C has a sign, C is read on the blocks that
// conserve Ms by them alone; with a sign of 0, on every block.
struct GkSpinAxis {
  int8_t virt, qa, qb, qc;
};

// gk_gathered_product_pairs_set (pairs may be null for none). While a split
// is declared, both factors must be zero on the blocks that do not conserve
// Ms by the signs of spin: the product is formed over the blocks that do,
// one multiply for each block of the output, summing the contracted indices
// block by block (another order than the undeclared product); an output
// block that no such product reaches is written with zeros, unless C's
// signs leave it unread (then it is not written). Undeclared, it is
// gk_gathered_product_pairs_set, bit for bit.
void gk_gathered_product_pairs_set_ms(double* C, const double* A, const double* B, double alpha,
                                      const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns,
                                      const GkProductPair* pairs, int32_t npairs, const GkSpinAxis* spin);
// The same adding into C (gk_gathered_product_pairs while undeclared): the
// output blocks that no product reaches are left as they are.
void gk_gathered_product_pairs_ms(double* C, const double* A, const double* B, double alpha,
                                  const GkProductAxis* axes, int32_t na, int32_t nb, int32_t ns,
                                  const GkProductPair* pairs, int32_t npairs, const GkSpinAxis* spin);

}  // namespace kelvane
