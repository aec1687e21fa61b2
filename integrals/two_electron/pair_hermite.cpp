// Fill routines of primitive-pair lists. Each call takes one pool block for
// all it needs (per-axis tables, the assembled vectors of the spherical
// transform, the Coulomb table of the bound) and releases it before it
// returns, so the list stays the caller's newest live block.
#include "integrals/two_electron/pair_hermite.h"

#include <cmath>

#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/primitives/hermite_derivatives.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/pair_spherical.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Turns primitive pairs into normalised spherical Hermite blocks. The public fills build one
// FillScratch per call and walk their lists; except for the compact fill they go through
// fill_entry, which builds the per-axis tables, runs the spherical transform into the entry's
// first area and returns the bound S. The caller then divides the block by a factor containing S
// and multiplies the prefactor by its counterpart, so their product keeps its meaning. Entry
// centres, orders and storage must be set beforehand; the compact fill instead derives the centres
// and lays the blocks out itself.
constexpr int kTableDoubles = kHermiteCoeffTableSize;
// Capacity of the flipped and gathered vectors, so prim_hermite_length(L) may not exceed it.
constexpr int kBoundVector = 2300;

// Scratch of the self-Coulomb bound.
struct BoundWork {
  // Orders 0 to 2L are written here, so 41 values limit L to 20.
  double* boys;     // 41 scaled Boys values
  double* coulomb;  // HermiteCoulombTable
  double* flipped;  // parity-flipped copy of one vector
  double* gathered; // R applied to it
  const int32_t* hermite_index;
};
// Must stay equal to the sum of the pieces that bound_work carves out, in whatever order they are
// placed.
constexpr int64_t kBoundDoubles = 41 + kHermiteCoulombTableSize + 2 * kBoundVector;

// Carves the work areas out of base, which stays the caller's to release and must hold
// kBoundDoubles.
BoundWork bound_work(double* base) {
  BoundWork w;
  w.boys = base;
  w.coulomb = base + 41;
  w.flipped = w.coulomb + kHermiteCoulombTableSize;
  w.gathered = w.flipped + kBoundVector;
  eri_cartesian_tables(nullptr, nullptr, &w.hermite_index);
  return w;
}

// Evaluates v^T R v' for each vector, v' being its parity-flipped copy and R the Coulomb table at
// zero separation, and returns the root of the largest value. With L = 0 this is just |v|. The
// root makes the bound scale linearly with the block, so dividing a block by S brings its largest
// self-repulsion to 1. Callers divide by the result, so the block needs a nonzero vector.
double self_coulomb_bound(const double* vectors, double p, int L, int count, const BoundWork& w) {
  // Both charges share one centre, so the Boys argument is 0 and F_k(0) = 1/(2k+1). Two exponents
  // p have reduced exponent p/2, which gives the scale (-2 p/2)^k = (-p)^k. For p = 2 the values
  // start 1, -2/3, 4/5.
  w.boys[0] = 1.0;
  double power = 1.0;
  for (int k = 1; k <= 2 * L; ++k) {
    power *= -p;
    w.boys[k] = power / (2 * k + 1);
  }
  const double origin[3] = {0.0, 0.0, 0.0};
  // Order 2L is needed because a bra and a ket component of order L each add their orders in the
  // table.
  prim_hermite_coulomb_table(w.coulomb, w.boys, origin, 2 * L);
  const int n = prim_hermite_length(L);
  double largest = 0.0;
  for (int k = 0; k < count; ++k) {
    const double* v = vectors + static_cast<int64_t>(k) * n;
    // The flip works in place and the dot product below still needs the original signs, hence the
    // copy.
    vec_copy(w.flipped, v, n);
    prim_hermite_parity_flip(w.flipped, L);
    vec_fill(w.gathered, 0.0, n);
    prim_gather_combine(w.gathered, w.coulomb, w.flipped, w.hermite_index, n, n);
    const double value = vec_dot(v, w.gathered, n);
    if (value > largest) largest = value;
  }
  return std::sqrt(largest);
}

// Per-form sizes: tables per axis and the raise of the table extents on A, B.
constexpr int kFormTables[4] = {1, 3, 6, 1};
// Differentiating a Gaussian of power i mixes powers i + 1 and i - 1, so each derivative order
// needs the E table one step further on both centres. With la = 2, the entry of raise 2 runs the
// table to 4. The last form raises A alone.
constexpr int kFormRaiseA[4] = {0, 1, 2, 1};
constexpr int kFormRaiseB[4] = {0, 1, 2, 0};

// Everything one fill call needs, in one pool block.
struct FillScratch {
  // Owned here; the tables, the transform vectors and the bound areas point into it.
  double* block;
  int form;
  // Just the first 3 kFormTables[form] pointers are set; the rest stay uninitialised.
  double* tables[18];  // E x, y, z; a1; b1; a2; b2; a1b1
  PairSphericalWork transform;
  BoundWork bound;
  const int32_t* map;
  const int32_t* const* starts;

  // f indexes the per-form arrays and must be 0 to 3. The vector area grows with the sets of the
  // form: 28 sets take 28 x 2300 = 64400 doubles.
  explicit FillScratch(int f) : form(f) {
    const int ntables = 3 * kFormTables[f];
    const int64_t vectors = static_cast<int64_t>(eri_pair_form_sets(f)) * 2300;
    block = mem_take<double>(ntables * static_cast<int64_t>(kTableDoubles) + vectors + kBoundDoubles);
    for (int k = 0; k < ntables; ++k) tables[k] = block + static_cast<int64_t>(k) * kTableDoubles;
    transform.vectors = block + ntables * static_cast<int64_t>(kTableDoubles);
    // No real shell pair has angular momentum -1, so the transform starts out marked as prepared
    // for none.
    transform.la = transform.lb = -1;
    bound = bound_work(transform.vectors + vectors);
    eri_cartesian_tables(&starts, &map, nullptr);
  }
  ~FillScratch() { mem_release(block); }
  // A copy would release the same pool block a second time.
  FillScratch(const FillScratch&) = delete;
  FillScratch& operator=(const FillScratch&) = delete;
};

// Writes the unscaled block of one entry for shells (la, lb) and returns its
// bound S. The entry's centre P is used as it stands.
double fill_entry(PrimitivePair& e, FillScratch& s, const double* A, const double* B, double alpha, double beta,
                  int la, int lb) {
  const int form = s.form;
  const double p = alpha + beta;
  const double* P = e.centre;
  double** T = s.tables;
  for (int axis = 0; axis < 3; ++axis)
    prim_hermite_coeffs(T[axis], la + kFormRaiseA[form], lb + kFormRaiseB[form], A[axis] - P[axis],
                        B[axis] - P[axis], p);
  // The derivative tables are formed from the raised E tables, so those must be complete first.
  // Slots 3 to 5 take A and 6 to 8 take B, the order the transform receives them in.
  if (form == kPairFormDeriv || form == kPairFormDeriv2)
    for (int axis = 0; axis < 3; ++axis) {
      prim_gauss_deriv_a1(T[3 + axis], T[axis], la, lb, alpha);
      prim_gauss_deriv_b1(T[6 + axis], T[axis], la, lb, beta);
    }
  if (form == kPairFormDeriv2)
    for (int axis = 0; axis < 3; ++axis) {
      prim_gauss_deriv_a2(T[9 + axis], T[axis], la, lb, alpha);
      prim_gauss_deriv_b2(T[12 + axis], T[axis], la, lb, beta);
      prim_gauss_deriv_a1b1(T[15 + axis], T[axis], la, lb, alpha, beta);
    }
  const double centres[6] = {A[0], A[1], A[2], B[0], B[1], B[2]};
  eri_pair_spherical_prepare(&s.transform, la, lb);
  // The vector stride comes from the entry, not from la + lb, so the list must have been built
  // with the extra order of this form.
  const int L = e.max_order;
  eri_pair_hermite_spherical_form(e.first_area, &s.transform, form, s.tables, s.map, s.starts, centres,
                                  prim_hermite_length(L));
  // One bound covers the product and its derivative or magnetic sets together, which keeps their
  // relative sizes intact under a single scale.
  return self_coulomb_bound(e.first_area, p, L, eri_pair_form_sets(form) * (2 * la + 1) * (2 * lb + 1), s.bound);
}

// Length of one entry's block. Seven sets with la = 1, lb = 0 and max_order 2 (10 Hermite
// functions) give 7 x 3 x 1 x 10 = 210 doubles.
int64_t entry_doubles(const PrimitivePair& e, int form, int la, int lb) {
  return static_cast<int64_t>(eri_pair_form_sets(form)) * (2 * la + 1) * (2 * lb + 1) *
         prim_hermite_length(e.max_order);
}

// Shell-pair and atom-shell-pair lists: block / (mA mB S), K mA mB S.
void fill_shell_list(PrimitivePair* list, int32_t count, const AtomBasis* basis_a, const AtomBasis* basis_b,
                     const double* A, const double* B, int la, int lb, FillScratch& s) {
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& e = list[k];
    const double S = fill_entry(e, s, A, B, basis_a->exponents[e.primitive_a], basis_b->exponents[e.primitive_b],
                                la, lb);
    const double mA = eri_primitive_max_coefficient(basis_a, e.primitive_a, la);
    const double mB = eri_primitive_max_coefficient(basis_b, e.primitive_b, lb);
    // With mA = 2, mB = 3 and S = 0.5, f is 3: the block is divided by 3 and K multiplied by 3.
    // The coefficients cancel in K x block, so the contraction must still apply them. Both maxima
    // must be nonzero.
    const double f = mA * mB * S;
    vec_scale(e.first_area, 1.0 / f, entry_doubles(e, s.form, la, lb));
    e.prefactor *= f;
  }
}

void fill_shell_pair(int form, PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                     const double* A, const double* B, int32_t count, int32_t la, int32_t lb) {
  FillScratch s(form);
  fill_shell_list(list, count, basis_a, basis_b, A, B, la, lb, s);
}

void fill_atom_shell_pairs(int form, PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                           const AtomBasis* basis_b, const double* A, const double* B) {
  // One scratch serves the whole table, since its per-axis tables are rebuilt for each entry. The
  // slot stride of 10 requires la to stay below 10.
  FillScratch s(form);
  for (int lb = 0; lb <= basis_b->lmax; ++lb)
    for (int la = 0; la <= basis_a->lmax; ++la)
      fill_shell_list(table[lb * 10 + la], counts[lb * 10 + la], basis_a, basis_b, A, B, la, lb, s);
}

// Function-pair lists: block sign(cA cB) / S, K |cA cB| S.
void fill_function_pairs(int form, PrimitivePair** table, const AtomBasis* basis_a, const AtomBasis* basis_b,
                         const double* A, const double* B) {
  FillScratch s(form);
  const int na_sh = basis_a->nshell;
  for (int b = 0; b < basis_b->nshell; ++b) {
    const int lb = basis_b->shell_l[b];
    for (int a = 0; a < na_sh; ++a) {
      const int la = basis_a->shell_l[a];
      // A list ends where the next begins, so the table needs one pointer beyond the last pair.
      // With 3 shells on A, b = 1 and a = 2 span table[5] to table[6]; equal pointers mean an
      // empty list.
      for (PrimitivePair* e = table[b * na_sh + a]; e != table[b * na_sh + a + 1]; ++e) {
        const double S = fill_entry(*e, s, A, B, basis_a->exponents[e->primitive_a],
                                    basis_b->exponents[e->primitive_b], la, lb);
        const double ca = basis_a->coef1[static_cast<int64_t>(e->primitive_a) * na_sh + a];
        const double cb = basis_b->coef1[static_cast<int64_t>(e->primitive_b) * basis_b->nshell + b];
        // Must be nonzero, as its magnitude is a divisor. For c = -0.5 and S = 2 the block is
        // scaled by -0.5 and K by 1: the sign goes into the block and K keeps its own sign.
        const double c = ca * cb;
        vec_scale(e->first_area, c / (std::fabs(c) * S), entry_doubles(*e, form, la, lb));
        e->prefactor *= std::fabs(c) * S;
      }
    }
  }
}

}  // namespace

// Transforms each primitive pair once and derives the members' blocks from it by scaling, as they
// differ just in their coefficients.
void eri_group_pair_hermite(PrimitivePair* list, int32_t count, const AtomBasis* basis_a, const AtomBasis* basis_b,
                            const double* centre_a, const double* centre_b, int32_t la, int32_t lb,
                            int32_t members, const double* weights, int32_t derivatives) {
  const int form = derivatives ? kPairFormDeriv : kPairFormPlain;
  FillScratch s(form);
  const int64_t ncomp = static_cast<int64_t>(eri_pair_form_sets(form)) * (2 * la + 1) * (2 * lb + 1);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& e = list[k];
    const double S = fill_entry(e, s, centre_a, centre_b, basis_a->exponents[e.primitive_a],
                                basis_b->exponents[e.primitive_b], la, lb);
    const double* w = weights + static_cast<int64_t>(k) * members;
    // The largest weight becomes a divisor, so at least one member must keep the entry.
    double largest = 0.0;
    for (int32_t m = 0; m < members; ++m)
      if (std::fabs(w[m]) > largest) largest = std::fabs(w[m]);
    const int64_t size = ncomp * prim_hermite_length(e.max_order);
    // the members' own prefactors, as their function-pair lists carry them
    double* prefactors = e.first_area + members * size;
    // Uses the prefactor as it came in, so this has to run before the entry's own prefactor is
    // rescaled below.
    for (int32_t m = 0; m < members; ++m) prefactors[m] = w[m] == 0.0 ? 0.0 : e.prefactor * (std::fabs(w[m]) * S);
    // member 0's place holds the unscaled block until the last member is written
    for (int32_t m = members - 1; m >= 0; --m) {
      double* out = e.first_area + m * size;
      // Weights 0.5 and -2 with S = 4 give factors 0.0625 and -0.25 while K gains 8, so K x block
      // carries 0.5 and -2 again.
      const double f = w[m] / (largest * S);
      if (w[m] == 0.0) vec_fill(out, 0.0, size);
      else if (m == 0) vec_scale(out, f, size);
      else
        for (int64_t i = 0; i < size; ++i) out[i] = e.first_area[i] * f;
    }
    e.prefactor *= largest * S;
  }
}

// Takes and releases a pool block on each call; the fills above reuse their scratch and call the
// inner routine directly.
double eri_hermite_self_coulomb_bound(const double* vectors, double p, int32_t L, int32_t count) {
  double* base = mem_take<double>(kBoundDoubles);
  const double S = self_coulomb_bound(vectors, p, L, count, bound_work(base));
  mem_release(base);
  return S;
}

void eri_shell_pair_hermite(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                            const double* centre_a, const double* centre_b, int32_t count, int32_t la, int32_t lb) {
  fill_shell_pair(kPairFormPlain, list, basis_a, basis_b, centre_a, centre_b, count, la, lb);
}

void eri_shell_pair_hermite_deriv(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                  const double* centre_a, const double* centre_b, int32_t count, int32_t la,
                                  int32_t lb) {
  fill_shell_pair(kPairFormDeriv, list, basis_a, basis_b, centre_a, centre_b, count, la, lb);
}

void eri_shell_pair_hermite_deriv2(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                   const double* centre_a, const double* centre_b, int32_t count, int32_t la,
                                   int32_t lb) {
  fill_shell_pair(kPairFormDeriv2, list, basis_a, basis_b, centre_a, centre_b, count, la, lb);
}

void eri_atom_shell_pair_hermite(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                 const AtomBasis* basis_b, const double* centre_a, const double* centre_b) {
  fill_atom_shell_pairs(kPairFormPlain, table, counts, basis_a, basis_b, centre_a, centre_b);
}

void eri_atom_shell_pair_hermite_deriv(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                       const AtomBasis* basis_b, const double* centre_a, const double* centre_b) {
  fill_atom_shell_pairs(kPairFormDeriv, table, counts, basis_a, basis_b, centre_a, centre_b);
}

// This form builds no derivative tables; fill_entry supplies E tables raised on A and both
// centres.
void eri_atom_shell_pair_hermite_magnetic(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                          const AtomBasis* basis_b, const double* centre_a,
                                          const double* centre_b) {
  fill_atom_shell_pairs(kPairFormMagnetic, table, counts, basis_a, basis_b, centre_a, centre_b);
}

void eri_function_pair_hermite(PrimitivePair** table, const AtomBasis* basis_a, const AtomBasis* basis_b,
                               const double* centre_a, const double* centre_b) {
  fill_function_pairs(kPairFormPlain, table, basis_a, basis_b, centre_a, centre_b);
}

void eri_function_pair_hermite_deriv(PrimitivePair** table, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                     const double* centre_a, const double* centre_b) {
  fill_function_pairs(kPairFormDeriv, table, basis_a, basis_b, centre_a, centre_b);
}

void eri_function_pair_hermite_deriv2(PrimitivePair** table, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                      const double* centre_a, const double* centre_b) {
  fill_function_pairs(kPairFormDeriv2, table, basis_a, basis_b, centre_a, centre_b);
}

void eri_function_pair_hermite_magnetic(PrimitivePair** table, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                        const double* centre_a, const double* centre_b) {
  fill_function_pairs(kPairFormMagnetic, table, basis_a, basis_b, centre_a, centre_b);
}

// Unlike the other fills it covers a range of angular momenta per entry, bypasses fill_entry and
// needs a list of count + 1 records.
void eri_atom_pair_hermite_compact(PrimitivePair* list, int32_t count, const double* centre_a,
                                   const double* centre_b, const AtomBasis* basis_a, const AtomBasis* basis_b) {
  FillScratch s(kPairFormPlain);
  // Running write position; just entry 0's storage pointer has to be set on entry.
  double* position = list[0].first_area;
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& e = list[k];
    const int ia = e.primitive_a, ib = e.primitive_b;
    const double alpha = basis_a->exponents[ia], beta = basis_b->exponents[ib];
    const double p = alpha + beta;
    // Must precede the tables, which take their offsets from P. Exponents 1 and 3 with centres at
    // 0 and 4 put P at 3.
    for (int axis = 0; axis < 3; ++axis) e.centre[axis] = (alpha * centre_a[axis] + beta * centre_b[axis]) / p;
    const int lmax_a = basis_a->prim_lmax[ia], lmax_b = basis_b->prim_lmax[ib];
    // Tables built for the largest momenta also contain the lower ones, so one set serves every
    // (lA, lB) below.
    for (int axis = 0; axis < 3; ++axis)
      prim_hermite_coeffs(s.tables[axis], lmax_a, lmax_b, centre_a[axis] - e.centre[axis],
                          centre_b[axis] - e.centre[axis], p);
    // The lower shell pairs are stored with this full length too, so the entry's vectors share one
    // stride and can be bounded and scaled in one pass.
    const int L = lmax_a + lmax_b;
    const int nH = prim_hermite_length(L);
    e.first_area = position;
    for (int lB = basis_b->prim_lmin[ib]; lB <= lmax_b; ++lB)
      for (int lA = basis_a->prim_lmin[ia]; lA <= lmax_a; ++lA) {
        eri_pair_spherical_prepare(&s.transform, lA, lB);
        // The plain form is passed no centres.
        eri_pair_hermite_spherical_form(position, &s.transform, kPairFormPlain, s.tables, s.map, s.starts,
                                        nullptr, nH);
        position += static_cast<int64_t>(2 * lA + 1) * (2 * lB + 1) * nH;
      }
    // Has to equal the number of vectors the loops just wrote, or the bound and the scaling would
    // cover the wrong range.
    const int vectors = eri_primitive_compact_vectors(basis_a, ia) * eri_primitive_compact_vectors(basis_b, ib);
    const double S = self_coulomb_bound(e.first_area, p, L, vectors, s.bound);
    // Signed, so K may change sign along with the block: coefficients -2 and 1 with S = 3 give f =
    // -6 for both, and K x block is unchanged.
    const double f = eri_primitive_signed_max_coefficient(basis_a, ia) *
                     eri_primitive_signed_max_coefficient(basis_b, ib) * S;
    vec_scale(e.first_area, 1.0 / f, static_cast<int64_t>(nH) * vectors);
    e.prefactor *= f;
  }
  // The extra record marks the end of the last block, so entry k's storage runs up to the first
  // area of entry k + 1. With count 0 it gets its own pointer back.
  list[count].first_area = position;
}

}  // namespace kelvane

namespace kelvane {

void eri_explicit_pair_hermite_form(int32_t form, PrimitivePair* list, int32_t count, const double* centre_a,
                                    const double* centre_b, const double* exponents_a, const double* exponents_b,
                                    const double* coefficients_a, const double* coefficients_b, int32_t la,
                                    int32_t lb) {
  // form goes straight to the scratch and must be a valid form index.
  FillScratch s(form);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& e = list[k];
    const double S =
        fill_entry(e, s, centre_a, centre_b, exponents_a[e.primitive_a], exponents_b[e.primitive_b], la, lb);
    // The entry's primitive indices address the plain arrays directly. The product must be
    // nonzero; its sign goes into the block and its magnitude into K, as for function pairs.
    const double c = coefficients_a[e.primitive_a] * coefficients_b[e.primitive_b];
    vec_scale(e.first_area, c / (std::fabs(c) * S), entry_doubles(e, form, la, lb));
    e.prefactor *= std::fabs(c) * S;
  }
}

}  // namespace kelvane
