// Four-component spinor quartets: five-product pair lists, their real
// Coulomb blocks, the spinor coupling of the blocks and the contraction with
// the spinor coefficients, with the first derivatives.
#include "integrals/two_electron/four_component.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "integrals/primitives/cartesian_tables.h"
#include "integrals/primitives/hermite.h"
#include "integrals/primitives/hermite_derivatives.h"
#include "integrals/primitives/product_assembly.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_list.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/pair_spherical.h"
#include "integrals/two_electron/quartets.h"
#include "integrals/two_electron/spinor_transform.h"
#include "integrals/two_electron/three_centre.h"
#include "linalg/vector.h"
#include "molecule/basis.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// ---- five-product Hermite fill ---------------------------------------------

// The tables of the two relativistic list forms: E, the first derivatives
// a1 (on A) and b1 (on B), the mixed a1b1 and, for the derivative lists, a2,
// b2 and the third-order mixed a2b1, a1b2.
enum TableKind { kE = 0, kA1, kB1, kA2, kB2, kA1B1, kA2B1, kA1B2, kTableKinds };

// The pair lists' forms: products P (5: four-component, 2: the large product
// and the small scalar product of the scalar-relativistic lists) and whether
// the 6 centre derivatives of each product follow (vector P + 6 b + d, d =
// A_x, A_y, A_z, B_x, B_y, B_z); the spherical blocks are those of the
// relativistic members of the pair spherical transform.
struct ProductForm {
  // Only the value 5 selects the four-component forms in spherical(); any other count falls to the
  // two-product forms. A further kind of list would need its own branch there and its own kind
  // list in the constructor of FiveProductFill.
  int products;
  bool derivative;
  int spherical() const {
    if (products == 5) return derivative ? kPairFormDerivFourComponent : kPairFormFourComponent;
    return derivative ? kPairFormDerivDirac : kPairFormDirac;
  }
};

// Workspace that fills the Hermite blocks of one (la, lb) list. One allocation holds the
// one-dimensional tables and the vectors of the spherical step. entry() takes la and lb from the
// spherical member, so prepare() has to run before the first entry and again whenever the angular
// momenta change.
struct FiveProductFill {
  // form must stay declared before sets and raise: members are initialised in the order of
  // declaration, and the other two are computed from form.
  int form, sets, raise;
  double* block;
  double* tables[kTableKinds][3];
  // Room for eight kinds times three axes, kind outer and axis inner. Forms with four or six kinds
  // set the leading 12 or 18 pointers and leave the rest unset, so a reader has to go by the form.
  const double* ordered[24];  // the tables in the order of the spherical form
  const int32_t* map;
  const int32_t* const* starts;
  PairSphericalWork spherical;

  explicit FiveProductFill(const ProductForm& f)
      : form(f.spherical()), sets(eri_pair_form_sets(form)), raise(eri_pair_form_raise(form)) {
    const int64_t vectors = int64_t{eri_pair_form_vectors(form)} * 2300;
    // The block starts with 3 * kTableKinds tables of kHermiteCoeffTableSize doubles, and the
    // vector workspace follows. Table (k, axis) lies in slot 3 k + axis; for instance kB1 (2) on
    // the y axis (1) is slot 7. All kinds get a slot, also those the chosen form does not fill.
    block = mem_take<double>(3 * kTableKinds * int64_t{kHermiteCoeffTableSize} + vectors);
    for (int k = 0; k < kTableKinds; ++k)
      for (int axis = 0; axis < 3; ++axis) tables[k][axis] = block + (3 * k + axis) * int64_t{kHermiteCoeffTableSize};
    spherical.vectors = block + 3 * kTableKinds * int64_t{kHermiteCoeffTableSize};
    // Start from values that no shell pair has. entry() would use them as angular momenta if
    // prepare() had not replaced them.
    spherical.la = spherical.lb = -1;
    // The four-component gradient needs a2 and b2 by themselves: the A_x derivative of a
    // cross-product term dA_x dB_y is a2 in x times b1 in y. The dot product grad_A . grad_B pairs
    // equal axes, so its derivatives are a2b1 or a1b2 on one axis, or a first derivative on one
    // axis with a1b1 on another, and dirac_kinds does without a2 and b2.
    static constexpr int plain_kinds[4] = {kE, kA1, kB1, kA1B1};
    static constexpr int dirac_kinds[6] = {kE, kA1, kB1, kA1B1, kA2B1, kA1B2};
    static constexpr int four_kinds[8] = {kE, kA1, kB1, kA2, kA1B1, kB2, kA2B1, kA1B2};
    const int* kinds = form == kPairFormDerivFourComponent ? four_kinds
                       : form == kPairFormDerivDirac       ? dirac_kinds
                                                           : plain_kinds;
    const int nkinds = form == kPairFormDerivFourComponent ? 8 : form == kPairFormDerivDirac ? 6 : 4;
    // The order is that of the kind list and not of the enum. In four_kinds the a1b1 tables are
    // pointers 12 to 14, although kA1B1 itself is 5. Changing a list without the matching
    // spherical form would silently exchange tables.
    for (int k = 0; k < nkinds; ++k)
      for (int axis = 0; axis < 3; ++axis) ordered[3 * k + axis] = tables[kinds[k]][axis];
    eri_cartesian_tables(&starts, &map, nullptr);
  }
  // tables, ordered and spherical.vectors all lead into this one block, so nothing else is
  // released here. Copying is deleted because two objects would then release the same block.
  ~FiveProductFill() { mem_release(block); }
  FiveProductFill(const FiveProductFill&) = delete;
  FiveProductFill& operator=(const FiveProductFill&) = delete;

  void prepare(int a, int b) { eri_pair_spherical_prepare(&spherical, a, b); }

  // Unscaled block of one entry (centre P as it stands).
  void entry(PrimitivePair& e, const double* A, const double* B, double alpha, double beta) {
    // Builds the tables of the three axes and hands them to the spherical step, which forms the
    // products and writes them to the entry. The centre and the storage of the entry must already
    // be set; only the block behind first_area is meant as the result.
    const int la = spherical.la, lb = spherical.lb;
    const double p = alpha + beta;
    const double* P = e.centre;
    const int up = raise - 1;  // table rows beyond la, lb: 1 (plain), 2 (derivative)
    // E comes first on each axis because the derivative tables are combinations of its rows. A
    // derivative raises the power on its centre by one, so first derivatives read up to la + 1 and
    // lb + 1, second ones up to la + 2 and lb + 2. A p s pair in a derivative list therefore needs
    // powers up to 3 on A and 2 on B.
    for (int axis = 0; axis < 3; ++axis) {
      double* E = tables[kE][axis];
      prim_hermite_coeffs(E, la + up, lb + up, A[axis] - P[axis], B[axis] - P[axis], p);
      prim_gauss_deriv_a1(tables[kA1][axis], E, la, lb, alpha);
      prim_gauss_deriv_b1(tables[kB1][axis], E, la, lb, beta);
      prim_gauss_deriv_a1b1(tables[kA1B1][axis], E, la, lb, alpha, beta);
      // Only the derivative forms ask for the second extra row of E that these four tables read.
      // Building them with up = 1 would take rows that prim_hermite_coeffs was not asked for.
      if (raise == 3) {
        prim_gauss_deriv_a2(tables[kA2][axis], E, la, lb, alpha);
        prim_gauss_deriv_b2(tables[kB2][axis], E, la, lb, beta);
        prim_gauss_deriv_a2b1(tables[kA2B1][axis], E, la, lb, alpha, beta);
        prim_gauss_deriv_a1b2(tables[kA1B2][axis], E, la, lb, alpha, beta);
      }
    }
    // The vectors are written one after another with the Hermite length of e.max_order as spacing.
    // fill_four_component scales them and the quartet kernels read them with this same spacing, so
    // max_order may not change after the fill.
    eri_pair_hermite_spherical_form(e.first_area, &spherical, form, ordered, map, starts, nullptr,
                                    prim_hermite_length(e.max_order));
  }
};

void fill_four_component(const ProductForm& form, PrimitivePair* list, const AtomBasis* basis_a,
                         const AtomBasis* basis_b, const double* A, const double* B, int32_t count, int32_t la,
                         int32_t lb) {
  // An empty list returns before the workspace is taken. The atom-wide fills below rely on this
  // for the (la, lb) pairs without entries.
  if (count == 0) return;
  FiveProductFill fill(form);
  fill.prepare(la, lb);
  // Vectors of one entry: the sets of the form times the component pairs. A derivative list with
  // two products has 14 sets, which makes 14 * 3 = 42 vectors for a p s pair.
  const int32_t vectors = fill.sets * (2 * la + 1) * (2 * lb + 1);
  for (int32_t k = 0; k < count; ++k) {
    PrimitivePair& e = list[k];
    const double alpha = basis_a->exponents[e.primitive_a], beta = basis_b->exponents[e.primitive_b];
    fill.entry(e, A, B, alpha, beta);
    // S bounds the Coulomb size of the unscaled block, and mA and mB are the largest coefficients
    // that a shell of la or lb can bring. The bound takes the small coefficients in full, so it
    // still holds after spinor_coefficients halves them or pair_weights quarters their product.
    const double S = eri_hermite_self_coulomb_bound(e.first_area, alpha + beta, e.max_order, vectors);
    const double mA = eri_primitive_max_coefficient_spinor(basis_a, e.primitive_a, la);
    const double mB = eri_primitive_max_coefficient_spinor(basis_b, e.primitive_b, lb);
    const double f = mA * mB * S;
    // f vanishes when no shell of la or lb uses one of the primitives, or when the block itself is
    // zero. The entry then keeps its unscaled block and its prefactor, and the division below is
    // avoided.
    if (f == 0.0) continue;
    // The scaling moves f from the vectors to the prefactor and leaves their product alone: with f
    // = 0.25 the vectors grow fourfold and the prefactor shrinks to a quarter. The prefactor is
    // changed in place, so filling the same list again without resetting it would apply f twice.
    vec_scale(e.first_area, 1.0 / f, int64_t{vectors} * prim_hermite_length(e.max_order));
    e.prefactor *= f;
  }
}

// ---- real blocks of the five products ----------------------------------------

struct KernelScratch {
  // One pool block with the quartet tables at its start and the work area behind them. The
  // pointers handed out are valid only while the object lives, which ties the release to every way
  // out of the kernels.
  double* base;
  QuartetTables tables;
  double* work;
  double* dots;
  KernelScratch(int64_t work_doubles, int64_t dot_doubles) {
    base = mem_take<double>(kQuartetTableDoubles + work_doubles + dot_doubles);
    eri_quartet_tables_init(&tables, base);
    work = base + kQuartetTableDoubles;
    dots = work + work_doubles;
  }
  ~KernelScratch() { mem_release(base); }
  KernelScratch(const KernelScratch&) = delete;
  KernelScratch& operator=(const KernelScratch&) = delete;
};

// The P x P real blocks of one primitive quartet (block P k + b: bra product
// b with ket product k, element kc h + bc).
int product_blocks(double* out, int P, const PrimitivePair* bra, const PrimitivePair* ket, int32_t h, int32_t g,
                   double threshold) {
  double alpha, c;
  // A pair that is screened out returns before scratch is taken or out is written, so after a
  // result of 1 the caller must not read out. The comparison includes equality: with a threshold
  // of 0 a pair of size 0 is still skipped.
  if (threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return 1;
  const int Lb = bra->max_order, Lk = ket->max_order;
  const int64_t nb = prim_hermite_length(Lb), nk = prim_hermite_length(Lk);
  const int64_t hg = int64_t{h} * g;
  KernelScratch x(P * std::max(nb * g, nk * h), 0);
  // The table has to reach order Lb + Lk because the sums use R(t + u), with |t| up to Lb and |u|
  // up to Lk.
  eri_record_pair_table(&x.tables, nullptr, bra, ket, alpha, c, Lb + Lk);
  // Both branches give the same blocks, and the one with the smaller intermediate is taken: P h nk
  // against P g nb doubles. With h = 1, g = 9 and nb = nk the bra goes first and a ninth of the
  // vectors is gathered. The sign (-1)^|u| belongs to the ket index in either case, so it falls on
  // the result rows here and on the summed terms in the other branch.
  if (h * nk < g * nb) {
    // bra first: V_(bc,b)(u) = (-1)^|u| sum_t E_(bc,b)(t) R(t + u)
    eri_clear(x.work, P * h * nk);
    prim_gather_combine_sets_signed(x.work, nk, x.tables.R, bra->first_area, nb, P * h, x.tables.index,
                                    static_cast<int>(nk), static_cast<int>(nb), kGatherOddRows);
    // The products are interleaved within a component pair: vector (bc P + b) belongs to product
    // b. Starting at vector b with a stride of P vectors therefore walks the component pairs of
    // one product, and the kernel fills one h x g block per (k, b).
    for (int k = 0; k < P; ++k)
      for (int b = 0; b < P; ++b)
        prim_hermite_dot_block_kernels[Lk](out + (P * k + b) * hg, h, 1, ket->first_area + k * nk, P * nk, g,
                                           x.work + b * nk, P * nk, h);
  } else {
    // ket first: W_(kc,k)(t) = sum_u (-1)^|u| G_(kc,k)(u) R(t + u)
    eri_clear(x.work, P * g * nb);
    prim_gather_combine_sets_signed(x.work, nb, x.tables.R, ket->first_area, nk, P * g, x.tables.index,
                                    static_cast<int>(nb), static_cast<int>(nk), kGatherOddTerms);
    // Here the gathered vectors are those of the ket and the dot runs over the bra order Lb. The
    // ket still supplies the outer index, so the block layout is the same as in the branch above.
    for (int k = 0; k < P; ++k)
      for (int b = 0; b < P; ++b)
        prim_hermite_dot_block_kernels[Lb](out + (P * k + b) * hg, h, 1, x.work + k * nb, P * nb, g,
                                           bra->first_area + b * nb, P * nb, h);
  }
  return 0;
}

// The gradient of the P x P density blocks (layout of product_blocks; P
// products and 7 P vectors per component pair). Each side's pass contracts
// the density with the other side's products first, gathers those h (or g)
// P vectors with the Coulomb table and dots them with the 6 derivative
// vectors of its own products: out[0..5] the bra centres, out[6..11] the ket
// centres.
int product_blocks_deriv(double* out, const double* density, int P, const PrimitivePair* bra,
                         const PrimitivePair* ket, int32_t h, int32_t g, double threshold) {
  // Adds to the twelve values of out and never clears them, since the callers sum over many record
  // pairs. A pair that is screened out returns 1 and leaves out as it was.
  double alpha, c;
  if (threshold >= eri_record_pair_size(bra, ket, &alpha, &c)) return 1;
  // V is the number of vectors per component pair in a derivative list: the P products and then 6
  // derivatives of each, 35 for P = 5 and 14 for P = 2. product_blocks steps by P instead, so the
  // two kinds of list cannot be exchanged.
  const int Lb = bra->max_order, Lk = ket->max_order, V = 7 * P;
  const int64_t nb = prim_hermite_length(Lb), nk = prim_hermite_length(Lk);
  const int64_t hg = int64_t{h} * g;
  KernelScratch x(P * (nb + nk) * std::max(h, g), 0);
  eri_record_pair_table(&x.tables, nullptr, bra, ket, alpha, c, Lb + Lk);
  // i is the ket product and b the bra product. For P = 5 the weight of i = 2 and b = 3 is read
  // from block 13, at element kc h + bc.
  const auto d = [&](int i, int b, int64_t kc, int64_t bc) { return density[(P * i + b) * hg + kc * h + bc]; };
  // bra pass: G_(bc,b)(u) = sum_(kc,i) d(i, b; kc, bc) G_(kc,i)(u), then
  // Y_(bc,b)(t) = sum_u (-1)^|u| G_(bc,b)(u) R(t + u)
  double* contracted = x.work;
  double* gathered = contracted + P * std::max(h * nk, g * nb);
  eri_clear(contracted, P * h * nk);
  // Folding the density into the ket products first leaves h P vectors. One Coulomb gather of them
  // then serves the six bra derivatives, where going element by element would need a gather for
  // the ket and a dot for every pair of components.
  for (int64_t bc = 0; bc < h; ++bc)
    for (int b = 0; b < P; ++b) {
      double* dst = contracted + (bc * P + b) * nk;
      for (int i = 0; i < P; ++i)
        for (int64_t kc = 0; kc < g; ++kc) {
          const double w = d(i, b, kc, bc);
          if (w != 0.0) eri_add_scaled(dst, ket->first_area + (kc * V + i) * nk, w, nk);
        }
    }
  eri_clear(gathered, P * h * nb);
  prim_gather_combine_sets_signed(gathered, nb, x.tables.R, contracted, nk, P * h, x.tables.index,
                                  static_cast<int>(nb), static_cast<int>(nk), kGatherOddTerms);
  for (int64_t bc = 0; bc < h; ++bc)
    for (int b = 0; b < P; ++b) {
      const double* y = gathered + (bc * P + b) * nb;
      // Steps over the P plain products of the component pair and on to the derivatives of product
      // b. For P = 5 and b = 2 these are vectors 17 to 22 of the pair, in the order A_x, A_y, A_z,
      // B_x, B_y, B_z.
      const double* dv = bra->first_area + (bc * V + P + 6 * b) * nb;
      for (int s = 0; s < 6; ++s) out[s] += prim_hermite_dot_kernels[Lb](y, dv + s * nb);
    }
  // ket pass: E_(kc,i)(t) = sum_(bc,b) d(i, b; kc, bc) E_(bc,b)(t), then
  // Z_(kc,i)(u) = (-1)^|u| sum_t E_(kc,i)(t) R(t + u)
  eri_clear(contracted, P * g * nb);
  for (int64_t kc = 0; kc < g; ++kc)
    for (int i = 0; i < P; ++i) {
      double* dst = contracted + (kc * P + i) * nb;
      for (int b = 0; b < P; ++b)
        for (int64_t bc = 0; bc < h; ++bc) {
          const double w = d(i, b, kc, bc);
          if (w != 0.0) eri_add_scaled(dst, bra->first_area + (bc * V + b) * nb, w, nb);
        }
    }
  eri_clear(gathered, P * g * nk);
  // Now the ket index u is the free one, so the sign goes with the rows of the result and not with
  // the summed terms as in the bra pass.
  prim_gather_combine_sets_signed(gathered, nk, x.tables.R, contracted, nb, P * g, x.tables.index,
                                  static_cast<int>(nk), static_cast<int>(nb), kGatherOddRows);
  for (int64_t kc = 0; kc < g; ++kc)
    for (int i = 0; i < P; ++i) {
      const double* z = gathered + (kc * P + i) * nk;
      // The ket derivatives follow the same vector order as those of the bra, with the two ket
      // centres in place of A and B. They go to out[6] to out[11].
      const double* dv = ket->first_area + (kc * V + P + 6 * i) * nk;
      for (int s = 0; s < 6; ++s) out[6 + s] += prim_hermite_dot_kernels[Lk](z, dv + s * nk);
    }
  return 0;
}

// ---- spinor coupling -----------------------------------------------------------

struct QuartetShape {
  // These are numbers of real components, 2 l + 1 per shell. ContractionShape further down uses
  // the same names for numbers of contracted shells.
  int32_t nA, nB, nC, nD;
  int64_t h, g;  // real component pairs of bra and ket
  int64_t v, w;  // spinor pairs of bra and ket
  QuartetShape(int32_t la, int32_t lb, int32_t lc, int32_t ld)
      : nA(2 * la + 1), nB(2 * lb + 1), nC(2 * lc + 1), nD(2 * ld + 1) {
    h = int64_t{nA} * nB;
    g = int64_t{nC} * nD;
    // A shell of angular momentum l has 4 l + 2 spinors, so a pair has (4 la + 2)(4 lb + 2) = 4 h
    // of them. An s p pair has h = 3 real component pairs and v = 2 * 6 = 12 spinor pairs.
    v = 4 * h;
    w = 4 * g;
  }
};

// The couplings of the four component blocks within the 25 real blocks at r
// (block 5 k + b: bra product b, ket product k): large-large from block 0,
// small-large from the bra's products 1-4, large-small from the ket's, and
// small-small from all sixteen.
struct ComponentGroups {
  // Slot 4 i + j of each list is ket product i with bra product j of the coupling, and slots that
  // do not apply are null. The null pattern carries meaning: the coupling routines look at slot 4
  // to decide whether the ket has one product or four.
  double* ll[16];
  double* sl[16];
  double* ls[16];
  double* ss[16];
};
ComponentGroups component_groups(double* r, int64_t hg) {
  // The zero initialisation is needed, because the slots not set below must read as null. Slot 4
  // stays null in ll and sl, which gives one ket group, and is set in ls and ss, which gives four.
  ComponentGroups c{};
  auto blk = [&](int k, int b) { return r + (5 * k + b) * hg; };
  c.ll[0] = blk(0, 0);
  for (int b = 1; b <= 4; ++b) c.sl[b - 1] = blk(0, b);
  // Real blocks 5, 10, 15 and 20 go to slots 0, 4, 8 and 12, the first slot of each ket group. The
  // three null slots behind each leave the bra transform with a single block, as for a large bra.
  for (int k = 1; k <= 4; ++k) c.ls[4 * (k - 1)] = blk(k, 0);
  for (int k = 1; k <= 4; ++k)
    for (int b = 1; b <= 4; ++b) c.ss[4 * (k - 1) + b - 1] = blk(k, b);
  return c;
}

}  // namespace

double eri_primitive_max_coefficient_spinor(const AtomBasis* basis, int prim, int l) {
  // This has to come before the loops, since first_shell_of_l is read at l and l + 1. A basis
  // without shells of this angular momentum gives the bound 0, and fill_four_component then leaves
  // the entry unscaled.
  if (l > basis->lmax) return 0.0;
  const int64_t row = static_cast<int64_t>(prim) * basis->nshell;
  const double* sets[4] = {basis->coef1, basis->coef2, basis->coef3, basis->coef4};
  double m = 0.0;
  // A set that is absent is skipped, so the bound also works for a basis that carries fewer than
  // four sets. The row of a primitive has nshell coefficients, of which the shells of this l form
  // one contiguous stretch.
  for (const double* c : sets) {
    if (!c) continue;
    for (int s = basis->first_shell_of_l[l]; s < basis->first_shell_of_l[l + 1]; ++s)
      m = std::max(m, std::fabs(c[row + s]));
  }
  return m;
}

void eri_shell_pair_primitives_spinor(PrimitivePair** list, int32_t* count, const AtomBasis* basis_a,
                                      const AtomBasis* basis_b, const double* centre_a, const double* centre_b,
                                      int32_t la, int32_t lb, int32_t extra_order, int32_t sets, double threshold) {
  // views whose first set holds the bounds over the four sets
  AtomBasis view[2] = {*basis_a, *basis_b};
  std::vector<double> bounds[2];
  for (int k = 0; k < 2; ++k) {
    const AtomBasis* b = k ? basis_b : basis_a;
    // The list routine judges a primitive by its first set. Coefficients of 0, 0.7, 0 and -0.2
    // would make that set drop the primitive although the small component needs it; with the bound
    // 0.7 in its place the primitive is kept.
    bounds[k].assign(static_cast<size_t>(b->nprim) * b->nshell, 0.0);
    for (int p = 0; p < b->nprim; ++p)
      for (int s = 0; s < b->nshell; ++s) {
        const int64_t i = static_cast<int64_t>(p) * b->nshell + s;
        double m = 0.0;
        for (const double* c : {b->coef1, b->coef2, b->coef3, b->coef4})
          if (c) m = std::max(m, std::fabs(c[i]));
        bounds[k][i] = m;
      }
    // Both names of the first set are redirected, so the bounds are seen whichever of them is
    // read.
    view[k].coef1 = view[k].coef1_alias = bounds[k].data();
  }
  eri_shell_pair_primitives(list, count, &view[0], &view[1], centre_a, centre_b, la, lb, extra_order, sets,
                            threshold);
}

void eri_shell_pair_hermite_four_component(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                           const double* centre_a, const double* centre_b, int32_t count,
                                           int32_t la, int32_t lb) {
  fill_four_component({5, false}, list, basis_a, basis_b, centre_a, centre_b, count, la, lb);
}

void eri_shell_pair_hermite_deriv_four_component(PrimitivePair* list, const AtomBasis* basis_a,
                                                 const AtomBasis* basis_b, const double* centre_a,
                                                 const double* centre_b, int32_t count, int32_t la, int32_t lb) {
  // Each entry receives 5 + 30 = 35 vectors per component pair, the spacing that
  // product_blocks_deriv steps by for P = 5. The entries need storage of that size before this
  // call.
  fill_four_component({5, true}, list, basis_a, basis_b, centre_a, centre_b, count, la, lb);
}

int eri_primitive_quartet_five_products(double* out, const PrimitivePair* bra, const PrimitivePair* ket, int32_t h,
                                        int32_t g, double threshold) {
  return product_blocks(out, 5, bra, ket, h, g, threshold);
}

int eri_primitive_quartet_deriv_five_products(double* out, const double* density, const PrimitivePair* bra,
                                              const PrimitivePair* ket, int32_t h, int32_t g, double threshold) {
  // density holds the 25 real blocks in the layout that eri_primitive_quartet_five_products
  // writes, and the gradient is added to the twelve values of out.
  return product_blocks_deriv(out, density, 5, bra, ket, h, g, threshold);
}

void eri_spinor_quartet_couple(double* out, const double* const* blocks, int32_t la, int32_t lb, int32_t lc,
                               int32_t ld) {
  const QuartetShape q(la, lb, lc, ld);
  // A null fifth block means that the ket is a plain product, with one group of bra blocks.
  // Otherwise there are four groups, one per ket product of the spin coupling.
  const int groups = blocks[4] ? 4 : 1;
  // bra step: per group and ket real pair a full bra spinor block
  std::vector<double> half(static_cast<size_t>(groups) * q.g * q.v * 2);
  for (int gr = 0; gr < groups; ++gr)
    eri_spinor_transform_bra_list(half.data() + gr * q.g * q.v * 2, blocks[4 * gr], blocks[4 * gr + 1],
                                  blocks[4 * gr + 2], blocks[4 * gr + 3], la, lb, static_cast<int32_t>(q.g));
  // ket step on the real and imaginary parts: K(V) = K(Re V) + i K(Im V),
  // K(conj V) = K(Re V) - i K(Im V)
  std::vector<double> re(static_cast<size_t>(groups) * q.v * q.g), im(re.size());
  // The transform takes real input with the pair to be transformed as the contiguous index. So the
  // real and imaginary parts are separated, and the order is turned from (kc, hh) to (hh, kc) for
  // the ket step.
  for (int gr = 0; gr < groups; ++gr)
    for (int64_t kc = 0; kc < q.g; ++kc)
      for (int64_t hh = 0; hh < q.v; ++hh) {
        const double* z = half.data() + 2 * ((gr * q.g + kc) * q.v + hh);
        re[(gr * q.v + hh) * q.g + kc] = z[0];
        im[(gr * q.v + hh) * q.g + kc] = z[1];
      }
  std::vector<double> P(static_cast<size_t>(q.v) * q.w * 2), Q(P.size());
  const int64_t gs = q.v * q.g;
  // With one group the three spin products of the ket are passed as null and the ket is
  // transformed as a plain product. With four, group 0 is its spin-free product and groups 1 to 3
  // are the spin-dependent ones.
  auto group = [&](std::vector<double>& a, int gr) { return groups > 1 ? a.data() + gr * gs : nullptr; };
  eri_spinor_transform_bra_list(P.data(), re.data(), group(re, 1), group(re, 2), group(re, 3), lc, ld,
                                static_cast<int32_t>(q.v));
  eri_spinor_transform_bra_list(Q.data(), im.data(), group(im, 1), group(im, 2), group(im, 3), lc, ld,
                                static_cast<int32_t>(q.v));
  // p is K(Re V) and s is K(Im V); the first complex value is p + i s and the second p - i s. With
  // p = 1 and s = 2i they become -1 and 3. The ket spinor pair is the outer index of out, although
  // the lists have the bra pair outside.
  for (int64_t hh = 0; hh < q.v; ++hh)
    for (int64_t kp = 0; kp < q.w; ++kp) {
      const double* p = P.data() + 2 * (hh * q.w + kp);
      const double* s = Q.data() + 2 * (hh * q.w + kp);
      double* o = out + 4 * (kp * q.v + hh);
      o[0] = p[0] - s[1];
      o[1] = p[1] + s[0];
      o[2] = p[0] + s[1];
      o[3] = p[1] - s[0];
    }
}

void eri_spinor_quartet_decouple(const double* in, double* const* blocks, int32_t la, int32_t lb, int32_t lc,
                                 int32_t ld) {
  // The transpose of eri_spinor_quartet_couple: the same steps in reverse order, ket first and bra
  // second. The pointers in blocks must have the same null pattern as for the coupling, since slot
  // 4 again tells one ket group from four.
  const QuartetShape q(la, lb, lc, ld);
  const int groups = blocks[4] ? 4 : 1;
  // Re sum conj(G0)(P + iQ) + conj(G1)(P - iQ) = Re sum conj(G0 + G1) P + conj(i (G1 - G0)) Q
  std::vector<double> a(static_cast<size_t>(q.v) * q.w * 2), b(a.size());
  for (int64_t kp = 0; kp < q.w; ++kp)
    for (int64_t hh = 0; hh < q.v; ++hh) {
      // The two complex values G0 = z[0] + i z[1] and G1 = z[2] + i z[3] become G0 + G1 for the
      // real part and i (G1 - G0) for the imaginary one. For z = (1, 2, 3, 4) that gives x = (4,
      // 6) and y = (-2, 2).
      const double* z = in + 4 * (kp * q.v + hh);
      double* x = a.data() + 2 * (hh * q.w + kp);
      double* y = b.data() + 2 * (hh * q.w + kp);
      x[0] = z[0] + z[2];
      x[1] = z[1] + z[3];
      y[0] = z[1] - z[3];
      y[1] = z[2] - z[0];
    }
  std::vector<double> re(static_cast<size_t>(groups) * q.v * q.g), im(re.size());
  const int64_t gs = q.v * q.g;
  auto group = [&](std::vector<double>& r, int gr) { return groups > 1 ? r.data() + gr * gs : nullptr; };
  eri_spinor_back_transform_bra_list(a.data(), re.data(), group(re, 1), group(re, 2), group(re, 3), lc, ld,
                                     static_cast<int32_t>(q.v));
  eri_spinor_back_transform_bra_list(b.data(), im.data(), group(im, 1), group(im, 2), group(im, 3), lc, ld,
                                     static_cast<int32_t>(q.v));
  // Room for a single group, filled anew for each one, because a group is finished once its bra
  // step has run. The coupling direction keeps all groups at once since its ket step combines
  // them.
  std::vector<double> half(static_cast<size_t>(q.g) * q.v * 2);
  for (int gr = 0; gr < groups; ++gr) {
    // Joins the two real lists to complex values again and turns the order back, so that the bra
    // spinor pair is contiguous for the bra step.
    for (int64_t kc = 0; kc < q.g; ++kc)
      for (int64_t hh = 0; hh < q.v; ++hh) {
        half[2 * (kc * q.v + hh)] = re[(gr * q.v + hh) * q.g + kc];
        half[2 * (kc * q.v + hh) + 1] = im[(gr * q.v + hh) * q.g + kc];
      }
    eri_spinor_back_transform_bra_list(half.data(), blocks[4 * gr], blocks[4 * gr + 1], blocks[4 * gr + 2],
                                       blocks[4 * gr + 3], la, lb, static_cast<int32_t>(q.g));
  }
}

void eri_spinor_pair_scale_bra(double* out, const double* in, double ca_minus, double ca_plus, double cb_minus,
                               double cb_plus, int32_t la, int32_t lb, int32_t lc, int32_t ld) {
  const int32_t sA = 4 * la + 2, sB = 4 * lb + 2;
  const int64_t w = int64_t{4 * lc + 2} * (4 * ld + 2);
  double f[38];  // the factors of one row of A spinors (la <= 9)
  for (int64_t kp = 0; kp < w; ++kp)
    for (int32_t sb = 0; sb < sB; ++sb) {
      // The 2 l spinors of j- come first in a shell and the 2 l + 2 of j+ after them. For l = 1
      // the spinors 0 and 1 take the minus coefficient and 2 to 5 the plus one; for l = 0 the
      // minus coefficient is never applied.
      const double cb = sb < 2 * lb ? cb_minus : cb_plus;
      for (int32_t sa = 0; sa < sA; ++sa) f[sa] = (sa < 2 * la ? ca_minus : ca_plus) * cb;
      // Four doubles belong to each spinor quartet, the two complex values of the coupling, and
      // both take the same real factor. The result is added to out, so several primitives and
      // components can be summed into one block.
      const int64_t base = 4 * ((kp * sB + sb) * sA);
      for (int32_t sa = 0; sa < sA; ++sa)
        for (int t = 0; t < 4; ++t) out[base + 4 * sa + t] += f[sa] * in[base + 4 * sa + t];
    }
}

void eri_spinor_pair_scale_ket(double* out, const double* in, double cc_minus, double cc_plus, double cd_minus,
                               double cd_plus, int32_t la, int32_t lb, int32_t lc, int32_t ld) {
  const int32_t sC = 4 * lc + 2, sD = 4 * ld + 2;
  // The ket pair is the outer index, so one factor holds for a contiguous run of v4 doubles and a
  // single vec_axpy does the work. In the bra version the factor changes from one A spinor to the
  // next.
  const int64_t v4 = 4 * int64_t{4 * la + 2} * (4 * lb + 2);
  for (int32_t sd = 0; sd < sD; ++sd) {
    const double cd = sd < 2 * ld ? cd_minus : cd_plus;
    for (int32_t sc = 0; sc < sC; ++sc) {
      const double f = (sc < 2 * lc ? cc_minus : cc_plus) * cd;
      // A zero factor, for example from a shell that uses the primitive in only one of its two j,
      // would add nothing, so the run is skipped.
      if (f == 0.0) continue;
      const int64_t base = (int64_t{sd} * sC + sc) * v4;
      vec_axpy(out + base, in + base, f, v4);
    }
  }
}

int eri_primitive_quartet_four_component(double* ll, double* sl, double* ls, double* ss, const PrimitivePair* bra,
                                         const PrimitivePair* ket, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                                         double threshold) {
  const QuartetShape q(la, lb, lc, ld);
  const int64_t hg = q.h * q.g;
  double* r = mem_take<double>(25 * hg);
  // When the pair is screened out, the scratch is given back and the four spinor blocks stay as
  // they were. The caller has to act on the 1 and must not contract them.
  if (eri_primitive_quartet_five_products(r, bra, ket, static_cast<int32_t>(q.h), static_cast<int32_t>(q.g),
                                          threshold)) {
    mem_release(r);
    return 1;
  }
  // The groups are pointers into r, so r may be released only after the last of the four
  // couplings.
  const ComponentGroups c = component_groups(r, hg);
  eri_spinor_quartet_couple(ll, c.ll, la, lb, lc, ld);
  eri_spinor_quartet_couple(sl, c.sl, la, lb, lc, ld);
  eri_spinor_quartet_couple(ls, c.ls, la, lb, lc, ld);
  eri_spinor_quartet_couple(ss, c.ss, la, lb, lc, ld);
  mem_release(r);
  return 0;
}

void eri_primitive_quartet_deriv_four_component(double* out, const double* dll, const double* dsl, const double* dls,
                                                const double* dss, const PrimitivePair* bra,
                                                const PrimitivePair* ket, int32_t la, int32_t lb, int32_t lc,
                                                int32_t ld, double threshold) {
  const QuartetShape q(la, lb, lc, ld);
  const int64_t hg = q.h * q.g;
  double* r = mem_take<double>(25 * hg);
  // The four density parts between them cover the real blocks: 1 from large-large, 4 each from
  // small-large and large-small, and 16 from small-small, together 25. Leaving one out would hand
  // scratch contents to the gradient as density.
  const ComponentGroups c = component_groups(r, hg);
  eri_spinor_quartet_decouple(dll, c.ll, la, lb, lc, ld);
  eri_spinor_quartet_decouple(dsl, c.sl, la, lb, lc, ld);
  eri_spinor_quartet_decouple(dls, c.ls, la, lb, lc, ld);
  eri_spinor_quartet_decouple(dss, c.ss, la, lb, lc, ld);
  // The return value is not needed here, because a pair that is screened out adds nothing to out.
  // The screening happens inside this call, after the densities have been decoupled.
  eri_primitive_quartet_deriv_five_products(out, r, bra, ket, static_cast<int32_t>(q.h), static_cast<int32_t>(q.g),
                                            threshold);
  mem_release(r);
}

namespace {

// Spinor coefficients of a primitive in a contracted shell: large j-, j+,
// small j-, j+ (the small ones halved).
struct SpinorCoefficients {
  double c[4];
  bool nonzero() const { return c[0] != 0.0 || c[1] != 0.0 || c[2] != 0.0 || c[3] != 0.0; }
};
SpinorCoefficients spinor_coefficients(const AtomBasis* b, int prim, int l, int f) {
  // Sets 1 and 3 are the large j- and j+ coefficients, sets 2 and 4 the small ones, and all four
  // are read, so they must be present. With 5 shells per row, first shell 3 of this l, f = 1 and
  // primitive 2 the index is 2 * 5 + 3 + 1 = 14. Halving both small coefficients gives the pair
  // the factor 1/4 that pair_weights applies in one step.
  const int64_t i = static_cast<int64_t>(prim) * b->nshell + b->first_shell_of_l[l] + f;
  return {{b->coef1[i], b->coef3[i], 0.5 * b->coef2[i], 0.5 * b->coef4[i]}};
}

struct ContractionShape {
  // Numbers of contracted shells of each angular momentum, not of components as in QuartetShape.
  int32_t nA, nB, nC, nD;
  int64_t e2;  // doubles of one spinor-quartet block
  ContractionShape(const AtomBasis* A, const AtomBasis* B, const AtomBasis* C, const AtomBasis* D, int32_t la,
                   int32_t lb, int32_t lc, int32_t ld)
      : nA(A->shells_per_l[la]), nB(B->shells_per_l[lb]), nC(C->shells_per_l[lc]), nD(D->shells_per_l[ld]),
        e2(2 * eri_spinor_quartet_values(la, lb, lc, ld)) {}
};

// body(f1, f2, c1, c2) for every contracted shell pair (f1 < n1 inner, f2
// outer) of a primitive pair in which both primitives have a non-zero
// spinor coefficient; returns whether there was one.
template <class Body>
bool for_coupled_shells(const AtomBasis* b1, const AtomBasis* b2, int prim1, int prim2, int l1, int l2, int32_t n1,
                        int32_t n2, Body&& body) {
  bool any = false;
  for (int32_t f2 = 0; f2 < n2; ++f2) {
    const SpinorCoefficients c2 = spinor_coefficients(b2, prim2, l2, f2);
    // A shell is skipped only if all four of its coefficients are zero. A body can therefore still
    // receive zero factors for one j or for one of the two components.
    if (!c2.nonzero()) continue;
    for (int32_t f1 = 0; f1 < n1; ++f1) {
      const SpinorCoefficients c1 = spinor_coefficients(b1, prim1, l1, f1);
      if (!c1.nonzero()) continue;
      // The flag reports use by the coefficients alone. Whether the body then adds anything is not
      // part of the answer.
      any = true;
      body(f1, f2, c1, c2);
    }
  }
  return any;
}

// Whether any contracted pair of the shells of (l1, l2) uses the primitive
// pair (a check of the coefficients, before any Coulomb block is made).
bool pair_is_used(const AtomBasis* b1, const AtomBasis* b2, int prim1, int prim2, int l1, int l2, int32_t n1,
                  int32_t n2) {
  return for_coupled_shells(b1, b2, prim1, prim2, l1, l2, n1, n2,
                            [](int32_t, int32_t, const SpinorCoefficients&, const SpinorCoefficients&) {});
}

}  // namespace

void eri_shell_quartet_four_component(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                                      const AtomBasis* basis_a, const AtomBasis* basis_b, const AtomBasis* basis_c,
                                      const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count, int32_t la,
                                      int32_t lb, int32_t lc, int32_t ld, double threshold) {
  const ContractionShape s(basis_a, basis_b, basis_c, basis_d, la, lb, lc, ld);
  const int64_t nab = int64_t{s.nA} * s.nB, e2 = s.e2;
  // Cleared before any record is looked at, so quartets for which every pair is screened out come
  // back as zeros.
  vec_fill(out, 0.0, nab * s.nC * s.nD * e2);
  double* base = mem_take<double>(2 * nab * e2 + 4 * e2);
  // HL and HS collect, for one ket record, the bra-contracted quartets that still wait for the
  // large and for the small ket coefficients, nab blocks each. The four primitive blocks share the
  // allocation behind them.
  double *HL = base, *HS = HL + nab * e2, *LL = HS + nab * e2, *SL = LL + e2, *LS = SL + e2, *SS = LS + e2;
  // The use of a bra record does not depend on the ket, so it is found once here and not again for
  // each ket record.
  std::vector<char> bra_used(static_cast<size_t>(bra_count));
  for (int32_t bp = 0; bp < bra_count; ++bp)
    bra_used[bp] = pair_is_used(basis_a, basis_b, bra[bp].primitive_a, bra[bp].primitive_b, la, lb, s.nA, s.nB);
  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* k = ket + kq;
    if (!pair_is_used(basis_c, basis_d, k->primitive_a, k->primitive_b, lc, ld, s.nC, s.nD)) continue;
    // Clears HL and HS and leaves the primitive blocks alone, as these are read only after a
    // quartet has been made.
    vec_fill(base, 0.0, 2 * nab * e2);
    bool any = false;
    for (int32_t bp = 0; bp < bra_count; ++bp) {
      const PrimitivePair* p = bra + bp;
      if (!bra_used[bp]) continue;
      if (eri_primitive_quartet_four_component(LL, SL, LS, SS, p, k, la, lb, lc, ld, threshold)) continue;
      // The second letter of a block names the ket component and decides between HL and HS; the
      // first names the bra component and decides the coefficients. So SL goes to HL with the
      // small bra coefficients, and LS goes to HS with the large ones.
      const auto scale = [&](int32_t fa, int32_t fb, const SpinorCoefficients& ca, const SpinorCoefficients& cb) {
        double* hl = HL + (fb * int64_t{s.nA} + fa) * e2;
        double* hs = HS + (fb * int64_t{s.nA} + fa) * e2;
        eri_spinor_pair_scale_bra(hl, LL, ca.c[0], ca.c[1], cb.c[0], cb.c[1], la, lb, lc, ld);
        eri_spinor_pair_scale_bra(hl, SL, ca.c[2], ca.c[3], cb.c[2], cb.c[3], la, lb, lc, ld);
        eri_spinor_pair_scale_bra(hs, LS, ca.c[0], ca.c[1], cb.c[0], cb.c[1], la, lb, lc, ld);
        eri_spinor_pair_scale_bra(hs, SS, ca.c[2], ca.c[3], cb.c[2], cb.c[3], la, lb, lc, ld);
      };
      any |= for_coupled_shells(basis_a, basis_b, p->primitive_a, p->primitive_b, la, lb, s.nA, s.nB, scale);
    }
    if (!any) continue;
    // The ket coefficients are applied once to the sums over the bra records. Contracting both
    // sides at once would repeat the bra work for each of the nC nD ket shell pairs.
    for_coupled_shells(basis_c, basis_d, k->primitive_a, k->primitive_b, lc, ld, s.nC, s.nD,
                       [&](int32_t fc, int32_t fd, const SpinorCoefficients& cc, const SpinorCoefficients& cd) {
                         // From the fastest index outwards the output runs over the values of a
                         // spinor quartet, then the shells fa, fb, fc and fd. The density of the
                         // gradient routine below is read in the same order.
                         double* o = out + (fd * int64_t{s.nC} + fc) * nab * e2;
                         for (int64_t ab = 0; ab < nab; ++ab) {
                           eri_spinor_pair_scale_ket(o + ab * e2, HL + ab * e2, cc.c[0], cc.c[1], cd.c[0], cd.c[1],
                                                     la, lb, lc, ld);
                           eri_spinor_pair_scale_ket(o + ab * e2, HS + ab * e2, cc.c[2], cc.c[3], cd.c[2], cd.c[3],
                                                     la, lb, lc, ld);
                         }
                       });
  }
  mem_release(base);
}

void eri_shell_quartet_deriv_four_component(const double* density, double* out, const PrimitivePair* bra,
                                            const PrimitivePair* ket, const AtomBasis* basis_a,
                                            const AtomBasis* basis_b, const AtomBasis* basis_c,
                                            const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count,
                                            int32_t la, int32_t lb, int32_t lc, int32_t ld, double threshold) {
  // Runs the contraction of eri_shell_quartet_four_component backwards: the density is folded with
  // the ket coefficients, then with those of the bra, and reaches the primitive quartet as four
  // spinor blocks. Unlike that routine it does not clear out, but adds to the twelve values found
  // there.
  const ContractionShape s(basis_a, basis_b, basis_c, basis_d, la, lb, lc, ld);
  const int64_t nab = int64_t{s.nA} * s.nB, e2 = s.e2;
  double* base = mem_take<double>(2 * nab * e2 + 4 * e2);
  double *FL = base, *FS = FL + nab * e2, *DLL = FS + nab * e2, *DSL = DLL + e2, *DLS = DSL + e2, *DSS = DLS + e2;
  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* k = ket + kq;
    // FL and FS are built once per ket record and then serve every bra record. They are the
    // counterparts of HL and HS, holding density instead of integrals.
    vec_fill(base, 0.0, 2 * nab * e2);
    const bool any = for_coupled_shells(
        basis_c, basis_d, k->primitive_a, k->primitive_b, lc, ld, s.nC, s.nD,
        [&](int32_t fc, int32_t fd, const SpinorCoefficients& cc, const SpinorCoefficients& cd) {
          const double* d = density + (fd * int64_t{s.nC} + fc) * nab * e2;
          for (int64_t ab = 0; ab < nab; ++ab) {
            eri_spinor_pair_scale_ket(FL + ab * e2, d + ab * e2, cc.c[0], cc.c[1], cd.c[0], cd.c[1], la, lb, lc, ld);
            eri_spinor_pair_scale_ket(FS + ab * e2, d + ab * e2, cc.c[2], cc.c[3], cd.c[2], cd.c[3], la, lb, lc, ld);
          }
        });
    if (!any) continue;
    for (int32_t bp = 0; bp < bra_count; ++bp) {
      const PrimitivePair* p = bra + bp;
      // Only the four blocks behind FS are cleared, because FL and FS are still needed by the bra
      // records that follow.
      vec_fill(DLL, 0.0, 4 * e2);
      const bool used = for_coupled_shells(
          basis_a, basis_b, p->primitive_a, p->primitive_b, la, lb, s.nA, s.nB,
          [&](int32_t fa, int32_t fb, const SpinorCoefficients& ca, const SpinorCoefficients& cb) {
            const double* fl = FL + (fb * int64_t{s.nA} + fa) * e2;
            const double* fs = FS + (fb * int64_t{s.nA} + fa) * e2;
            // The same pairing as in the integral routine, read the other way: DLL and DSL draw on
            // FL, DLS and DSS on FS, and the first letter decides between large and small bra
            // coefficients.
            eri_spinor_pair_scale_bra(DLL, fl, ca.c[0], ca.c[1], cb.c[0], cb.c[1], la, lb, lc, ld);
            eri_spinor_pair_scale_bra(DSL, fl, ca.c[2], ca.c[3], cb.c[2], cb.c[3], la, lb, lc, ld);
            eri_spinor_pair_scale_bra(DLS, fs, ca.c[0], ca.c[1], cb.c[0], cb.c[1], la, lb, lc, ld);
            eri_spinor_pair_scale_bra(DSS, fs, ca.c[2], ca.c[3], cb.c[2], cb.c[3], la, lb, lc, ld);
          });
      // A bra record that no shell pair uses leaves its densities at zero, so the decoupling and
      // the Coulomb work are left out.
      if (used)
        eri_primitive_quartet_deriv_four_component(out, DLL, DSL, DLS, DSS, p, k, la, lb, lc, ld, threshold);
    }
  }
  mem_release(base);
}

namespace {

// Three-centre blocks of a fitting record with a pair record of P products
// per component pair (vector P j + v): parts[v] receives the block of
// product v, element j (2lP+1) + i. 1 when screened (nothing written).
int three_centre_product_blocks(double* const* parts, int P, const PrimitivePair* fit, const PrimitivePair* pair,
                                int32_t fit_components, int32_t pair_components, double threshold) {
  const int64_t o = int64_t{fit_components} * pair_components;
  // The block routine is told that the pair has P times as many components, so the products of one
  // component pair come out as neighbours in a single call. They are sorted by product afterwards.
  double* all = mem_take<double>(P * o);
  const int screened =
      eri_three_centre_primitive_block(all, fit, pair, fit_components, P * pair_components, threshold);
  // For P = 5, three fitting components, j = 2, v = 1 and i = 0 the value is read from all[33] and
  // stored in parts[1][6]. On screening this is skipped and the parts keep their old contents.
  if (!screened)
    for (int v = 0; v < P; ++v)
      for (int32_t j = 0; j < pair_components; ++j)
        for (int32_t i = 0; i < fit_components; ++i)
          parts[v][j * fit_components + i] = all[(int64_t{P} * j + v) * fit_components + i];
  mem_release(all);
  return screened;
}

}  // namespace

int eri_three_centre_primitive_block_four_component(double* blocks, const PrimitivePair* fit,
                                                    const PrimitivePair* pair, int32_t fit_components,
                                                    int32_t pair_components, double threshold) {
  const int64_t o = int64_t{fit_components} * pair_components;
  // The five products lie back to back, each with o doubles, so blocks must hold 5 o.
  double* parts[5] = {blocks, blocks + o, blocks + 2 * o, blocks + 3 * o, blocks + 4 * o};
  return three_centre_product_blocks(parts, 5, fit, pair, fit_components, pair_components, threshold);
}

namespace {

// The two complex spinor blocks (B spinor outer, A spinor next, fitting
// component fastest) of five real blocks in the layout of
// eri_three_centre_primitive_block_four_component: large from the product,
// small from grad_A . grad_B (spin-free) and the z, x, y cross products
// (spin-dependent).
void three_centre_spinor_blocks(double* large, double* small, const double* five, int32_t lP, int32_t la,
                                int32_t lb) {
  const int32_t nfc = 2 * lP + 1;
  const int64_t h = int64_t{2 * la + 1} * (2 * lb + 1), v = 4 * h, o = h * nfc;
  // real parts by fitting component: product b, fitting i, component pair bc at (b nfc + i) h + bc;
  // the spinor lists by fitting component, complex value of (i, q) at i v + q
  double* work = mem_take<double>(5 * o + 4 * v * nfc);
  double* parts = work;
  double* list_large = parts + 5 * o;
  double* list_small = list_large + 2 * v * nfc;
  // The transform treats the fitting component as its list index, which must be outermost, with
  // the component pairs contiguous. The input has the fitting component fastest, so the data are
  // turned here and the spinor lists are turned back at the end.
  for (int b = 0; b < 5; ++b)
    for (int64_t bc = 0; bc < h; ++bc)
      for (int32_t i = 0; i < nfc; ++i) parts[(b * nfc + i) * h + bc] = five[b * o + bc * nfc + i];
  // The null pointers make this the transform of a plain product. The small block passes all four
  // products, the spin-free one first.
  eri_spinor_transform_bra_list(list_large, parts, nullptr, nullptr, nullptr, la, lb, nfc);
  eri_spinor_transform_bra_list(list_small, parts + o, parts + 2 * o, parts + 3 * o, parts + 4 * o, la, lb, nfc);
  for (int64_t q = 0; q < v; ++q)
    for (int32_t i = 0; i < nfc; ++i)
      for (int t = 0; t < 2; ++t) {
        large[2 * (q * nfc + i) + t] = list_large[2 * (i * v + q) + t];
        small[2 * (q * nfc + i) + t] = list_small[2 * (i * v + q) + t];
      }
  mem_release(work);
}

}  // namespace

int eri_three_centre_primitive_spinor(double* large, double* small, const PrimitivePair* fit,
                                      const PrimitivePair* pair, int32_t lP, int32_t la, int32_t lb,
                                      double threshold) {
  const int32_t nfc = 2 * lP + 1, npc = (2 * la + 1) * (2 * lb + 1);
  double* five = mem_take<double>(5 * int64_t{nfc} * npc);
  const int screened = eri_three_centre_primitive_block_four_component(five, fit, pair, nfc, npc, threshold);
  // The spinor blocks are written only if the record pair passed the threshold, so a result of 1
  // leaves large and small as they were.
  if (!screened) three_centre_spinor_blocks(large, small, five, lP, la, lb);
  mem_release(five);
  return screened;
}

void eri_spinor_block_accumulate(double* out, const double* in, double a1, double a3, double b1, double b3,
                                 int32_t lP, int32_t la, int32_t lb) {
  const int32_t nfc = 2 * lP + 1, nsa = 4 * la + 2, nsb = 4 * lb + 2;
  for (int32_t sb = 0; sb < nsb; ++sb)
    for (int32_t sa = 0; sa < nsa; ++sa) {
      // One real factor per spinor pair, with the j- spinors first in each shell as in
      // eri_spinor_pair_scale_bra. It covers 2 nfc doubles, the real and imaginary parts of all
      // fitting components.
      const double f = (sa < 2 * la ? a1 : a3) * (sb < 2 * lb ? b1 : b3);
      const int64_t at = 2 * (int64_t{sb} * nsa + sa) * nfc;
      for (int32_t k = 0; k < 2 * nfc; ++k) out[at + k] += f * in[at + k];
    }
}

void eri_three_centre_shell_triple_spinor(double* out, const PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                          const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                          int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la, int32_t lb,
                                          double threshold) {
  const int32_t nfc = 2 * lP + 1, npc = (2 * la + 1) * (2 * lb + 1);
  // triple counts the doubles of one contracted triple of spinors, and real those of its five real
  // blocks. For lP = 0, la = 0 and lb = 1 there are 3 component pairs, so they are 24 and 15.
  const int64_t triple = 2 * int64_t{4} * npc * nfc, real = 5 * int64_t{npc} * nfc;
  int fP, nlP, fA, nA, fB, nB;
  eri_shell_group(fit, lP, &fP, &nlP);
  eri_shell_group(basis_a, la, &fA, &nA);
  eri_shell_group(basis_b, lb, &fB, &nB);
  // The output is cleared before the early return, so empty lists give zeros and not old contents.
  vec_fill(out, 0.0, triple * nlP * nA * nB);
  if (fit_count <= 0 || pair_count <= 0 || nlP == 0) return;
  // Per pair record the five real blocks are contracted over the fitting
  // records first, then turned into spinor blocks once per fitting shell:
  // the transform is linear, so this is the sum of the records' spinor
  // blocks with their fitting coefficients.
  std::vector<double> acc(nlP * real), block(real), large(triple), small(triple);
  for (int32_t r = 0; r < pair_count; ++r) {
    const PrimitivePair& pair = pair_list[r];
    std::fill(acc.begin(), acc.end(), 0.0);
    bool any = false;
    for (int32_t f = 0; f < fit_count; ++f) {
      if (eri_three_centre_primitive_block_four_component(block.data(), fit_list + f, &pair, nfc, npc, threshold))
        continue;
      // The row starts at the first shell of lP, so kP counts within that group. A primitive
      // unused by a shell has a zero there and adds nothing to it.
      const double* row = eri_shell_coefficients(fit, fit_list[f].primitive_a, fP);
      for (int kP = 0; kP < nlP; ++kP)
        if (row[kP] != 0.0) {
          vec_axpy(acc.data() + kP * real, block.data(), row[kP], real);
          any = true;
        }
    }
    // If each fitting record was screened out or unused, the accumulators are zero and the
    // costlier spinor step is skipped.
    if (!any) continue;
    for (int kP = 0; kP < nlP; ++kP) {
      three_centre_spinor_blocks(large.data(), small.data(), acc.data() + kP * real, lP, la, lb);
      for_coupled_shells(basis_a, basis_b, pair.primitive_a, pair.primitive_b, la, lb, nA, nB,
                         [&](int32_t kA, int32_t kB, const SpinorCoefficients& ca, const SpinorCoefficients& cb) {
                           // The fitting shell runs fastest among the shells, then A, then B.
                           // Large and small blocks go to the same place, each with its own
                           // coefficients, so out holds their sum.
                           double* o = out + ((int64_t{kB} * nA + kA) * nlP + kP) * triple;
                           eri_spinor_block_accumulate(o, large.data(), ca.c[0], ca.c[1], cb.c[0], cb.c[1], lP, la,
                                                       lb);
                           eri_spinor_block_accumulate(o, small.data(), ca.c[2], ca.c[3], cb.c[2], cb.c[3], lP, la,
                                                       lb);
                         });
    }
  }
}

// ---- scalar-relativistic quartets --------------------------------------------

void eri_shell_pair_hermite_dirac(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                  const double* centre_a, const double* centre_b, int32_t count, int32_t la,
                                  int32_t lb) {
  fill_four_component({2, false}, list, basis_a, basis_b, centre_a, centre_b, count, la, lb);
}

void eri_shell_pair_hermite_deriv_dirac(PrimitivePair* list, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                        const double* centre_a, const double* centre_b, int32_t count, int32_t la,
                                        int32_t lb) {
  // Each entry receives 14 vectors per component pair: the two products, the six derivatives of
  // the first, then the six of the second. The three-centre derivative routines below address them
  // by these positions.
  fill_four_component({2, true}, list, basis_a, basis_b, centre_a, centre_b, count, la, lb);
}

int eri_primitive_quartet_dirac(double* ll, double* sl, double* ls, double* ss, const PrimitivePair* bra,
                                const PrimitivePair* ket, int32_t h, int32_t g, double threshold) {
  const int64_t hg = int64_t{h} * g;
  // The kernel writes its four blocks back to back, while the caller's four may lie apart, so they
  // pass through scratch. Nothing is copied when the pair is screened out.
  double* r = mem_take<double>(4 * hg);
  const int screened = product_blocks(r, 2, bra, ket, h, g, threshold);
  if (!screened) {
    double* const blocks[4] = {ll, sl, ls, ss};  // block 2 k + b
    for (int k = 0; k < 4; ++k) vec_copy(blocks[k], r + k * hg, hg);
  }
  mem_release(r);
  return screened;
}

void eri_primitive_quartet_deriv_dirac(double* out, const double* dll, const double* dsl, const double* dls,
                                       const double* dss, const PrimitivePair* bra, const PrimitivePair* ket,
                                       int32_t h, int32_t g, double threshold) {
  const int64_t hg = int64_t{h} * g;
  double* r = mem_take<double>(4 * hg);
  // The order has to follow block 2 k + b of the kernel, with the bra product counting fastest. So
  // dsl, which is small on the bra, comes second and dls third.
  const double* const blocks[4] = {dll, dsl, dls, dss};
  for (int k = 0; k < 4; ++k) vec_copy(r + k * hg, blocks[k], hg);
  product_blocks_deriv(out, r, 2, bra, ket, h, g, threshold);
  mem_release(r);
}

namespace {

// Large and small (quartered product) coefficients of a primitive pair in
// the contracted shells (f1, f2); both zero: the pair adds nothing.
struct PairWeights {
  double large, small;
};
PairWeights pair_weights(const AtomBasis* b1, const AtomBasis* b2, int prim1, int prim2, int l1, int l2, int f1,
                         int f2) {
  const int64_t i1 = static_cast<int64_t>(prim1) * b1->nshell + b1->first_shell_of_l[l1] + f1;
  const int64_t i2 = static_cast<int64_t>(prim2) * b2->nshell + b2->first_shell_of_l[l2] + f2;
  // The small product carries the factor 1/4: small coefficients 2 and 6 give the weight 3. Both
  // the first and the second set must be present in the two bases.
  return {b1->coef1[i1] * b2->coef1[i2], 0.25 * b1->coef2[i1] * b2->coef2[i2]};
}

}  // namespace

namespace {

// The contracted pairs a record of a scalar-relativistic list contributes
// to: their offsets (f2 n1 + f1) and large and small weights. A record that
// feeds one contracted pair only is used through its combined vector
// x E_L + x' E_S (one set); others through both products (two sets) and the
// weights afterwards.
struct RecordUses {
  // A running offset table. Records with 2, 0 and 1 uses give first = 0, 2, 2, 3, and the uses of
  // record r are the entries from first[r] up to first[r + 1].
  std::vector<int32_t> first;  // per record: its first use, count + 1 entries
  std::vector<int32_t> offset;
  std::vector<double> large, small;
  RecordUses(const PrimitivePair* list, int32_t count, const AtomBasis* b1, const AtomBasis* b2, int32_t l1,
             int32_t l2) {
    const int32_t n1 = b1->shells_per_l[l1], n2 = b2->shells_per_l[l2];
    first.assign(static_cast<size_t>(count) + 1, 0);
    for (int32_t r = 0; r < count; ++r) {
      first[r] = static_cast<int32_t>(offset.size());
      for (int32_t f2 = 0; f2 < n2; ++f2)
        for (int32_t f1 = 0; f1 < n1; ++f1) {
          const PairWeights x = pair_weights(b1, b2, list[r].primitive_a, list[r].primitive_b, l1, l2, f1, f2);
          // One non-zero weight is enough to keep the pair, so either of the two stored weights
          // can still be zero.
          if (x.large == 0.0 && x.small == 0.0) continue;
          offset.push_back(f2 * n1 + f1);
          large.push_back(x.large);
          small.push_back(x.small);
        }
    }
    first[count] = static_cast<int32_t>(offset.size());
  }
  // Ask this before sets(), which answers 2 for a record without any use as well.
  int32_t uses(int32_t r) const { return first[r + 1] - first[r]; }
  // Sets of the record's vectors: 1 (combined) or 2 (both products).
  int sets(int32_t r) const { return uses(r) == 1 ? 1 : 2; }
  // Combined vectors (components x n) of a one-use record.
  void combine(double* out, const PrimitivePair& e, int32_t r, int64_t components, int64_t n) const {
    // Takes the weights of the first use, so it is right only when uses(r) is 1. Vectors 2 c and 2
    // c + 1 of the record are the large and the small product of component pair c, n apart, so n
    // must be the Hermite length of e.max_order. The result has one vector per component pair,
    // packed at n.
    const double xl = large[first[r]], xs = small[first[r]];
    for (int64_t c = 0; c < components; ++c) {
      const double* v = e.first_area + 2 * c * n;
      for (int64_t t = 0; t < n; ++t) out[c * n + t] = xl * v[t] + xs * v[n + t];
    }
  }
};

}  // namespace

void eri_shell_quartet_dirac(double* out, const PrimitivePair* bra, const PrimitivePair* ket,
                             const AtomBasis* basis_a, const AtomBasis* basis_b, const AtomBasis* basis_c,
                             const AtomBasis* basis_d, int32_t bra_count, int32_t ket_count, int32_t la, int32_t lb,
                             int32_t lc, int32_t ld, double threshold) {
  const int32_t nA = basis_a->shells_per_l[la], nB = basis_b->shells_per_l[lb];
  const int32_t nC = basis_c->shells_per_l[lc], nD = basis_d->shells_per_l[ld];
  const int32_t h = (2 * la + 1) * (2 * lb + 1), g = (2 * lc + 1) * (2 * ld + 1);
  const int64_t v = int64_t{h} * g, nab = int64_t{nA} * nB;
  vec_fill(out, 0.0, nab * nC * nD * v);
  if (bra_count <= 0 || ket_count <= 0) return;
  // Records that no contracted pair uses are left out before any Coulomb
  // table is made.
  const RecordUses bra_uses(bra, bra_count, basis_a, basis_b, la, lb);
  const RecordUses ket_uses(ket, ket_count, basis_c, basis_d, lc, ld);
  // The records are copied so that the batch routines see a gapless list; the copies still refer
  // to the Hermite storage of the originals. used_index leads back to the position in bra, by
  // which the weights are stored.
  std::vector<PrimitivePair> used;
  std::vector<int32_t> used_index;
  for (int32_t r = 0; r < bra_count; ++r)
    if (bra_uses.uses(r) > 0) {
      used.push_back(bra[r]);
      used_index.push_back(r);
    }
  const int32_t nused = static_cast<int32_t>(used.size());
  if (nused == 0) return;
  // Lb and Lk are the largest orders in the lists and serve for the sizes of the scratch areas. In
  // the loops each record works with its own, possibly shorter, lengths np and nq.
  const int Lb = eri_pair_list_max_order(used.data(), nused), Lk = eri_pair_list_max_order(ket, ket_count);
  const int64_t nb = prim_hermite_length(Lb), nk = prim_hermite_length(Lk), large_k = prim_hermite_length(lc + ld);
  // scratch: the accumulated blocks of one ket record (2 sets), the blocks
  // of one record pair (4), the gathered ket vectors (2 g nb), the combined
  // ket vectors (g nk), the combined bra vectors (h nb per used record), the
  // tables and the Boys batch
  const int64_t batch = eri_record_batch_doubles(nused);
  double* base = mem_take<double>(2 * nab * v + 4 * v + 2 * g * nb + g * nk + int64_t{nused} * h * nb +
                                  kQuartetTableDoubles + batch);
  double* H = base;
  double* blk = H + 2 * nab * v;
  double* W = blk + 4 * v;
  double* ket_combined = W + 2 * g * nb;
  double* bra_combined = ket_combined + g * nk;
  QuartetTables tables;
  eri_quartet_tables_init(&tables, bra_combined + int64_t{nused} * h * nb);
  const RecordBatch b = eri_record_batch_at(bra_combined + int64_t{nused} * h * nb + kQuartetTableDoubles, nused);
  // The bra weights do not depend on the ket, so the combined vectors are made once before the ket
  // loop. Slot k starts at k h nb, but within a slot the vectors are packed at the record's own
  // length, as the dots expect.
  for (int32_t k = 0; k < nused; ++k) {
    const int32_t r = used_index[k];
    if (bra_uses.sets(r) == 1)
      bra_uses.combine(bra_combined + k * h * nb, used[k], r, h, prim_hermite_length(used[k].max_order));
  }
  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* q = ket + kq;
    // An unused record is passed over before the batch is set up. It also must not reach sets(),
    // which would treat it as having two products.
    if (ket_uses.uses(kq) == 0) continue;
    // Returns how many bra records survive the threshold with this ket record. Their positions in
    // used are listed in b.survivors, and the Boys values and centre differences are stored by
    // survivor number.
    const int32_t count = eri_record_batch_select(b, used.data(), nused, q, threshold);
    if (count == 0) continue;
    eri_record_batch_boys(b, used.data(), q, count, 0);
    const int kv = ket_uses.sets(kq);
    const int64_t nq = prim_hermite_length(q->max_order);
    const double* ket_vectors = q->first_area;
    if (kv == 1) {
      ket_uses.combine(ket_combined, *q, kq, g, nq);
      ket_vectors = ket_combined;
    }
    // Only the kv sets in use are cleared; with a combined ket the second half of H is neither
    // written nor read.
    vec_fill(H, 0.0, kv * nab * v);
    for (int32_t s = 0; s < count; ++s) {
      // Three numberings meet here: s counts the survivors, k is the position in used and r the
      // one in bra. Combined vectors are found by k, weights and set counts by r, batch data by s.
      const int32_t k = b.survivors[s];
      const PrimitivePair* p = used.data() + k;
      const int32_t r = used_index[k];
      const int Lp = p->max_order;
      const int64_t np = prim_hermite_length(Lp);
      prim_hermite_coulomb_table(tables.R, b.boys + s * int64_t{kRecordBatchRow}, b.pq + 3 * s, Lp + q->max_order);
      // W_(kc,c)(t) = sum_u (-1)^|u| G_(kc,c)(u) R(t + u); the large product
      // of a two-set record has no terms above order lc + ld
      eri_clear(W, kv * g * np);
      if (kv == 1) {
        prim_gather_combine_sets_signed(W, np, tables.R, ket_vectors, nq, g, tables.index, static_cast<int>(np),
                                        static_cast<int>(nq), kGatherOddTerms);
      } else {
        // The stride stays at the full 2 nq while the sum stops after large_k terms, since the
        // rest of the large vector is zero. This relies on the Hermite terms being ordered by
        // total order, so that the low orders form the head of each vector.
        prim_gather_combine_sets_signed(W, 2 * np, tables.R, ket_vectors, 2 * nq, g, tables.index,
                                        static_cast<int>(np), static_cast<int>(large_k), kGatherOddTerms);
        prim_gather_combine_sets_signed(W + np, 2 * np, tables.R, ket_vectors + nq, 2 * nq, g, tables.index,
                                        static_cast<int>(np), static_cast<int>(nq), kGatherOddTerms);
      }
      // blocks (a, c): bra set a with ket set c, element kc h + bc; the dots
      // with a large bra product run over its orders up to la + lb
      const int bv = bra_uses.sets(r);
      const double* bra_vectors = bv == 1 ? bra_combined + k * h * nb : p->first_area;
      // The kernel for the large bra product is chosen by la + lb, so it reads only the head of
      // vectors that are still spaced by bv np. Combined vectors contain the small product too and
      // need the record's full order Lp.
      for (int c = 0; c < kv; ++c)
        for (int a = 0; a < bv; ++a)
          prim_hermite_dot_block_kernels[bv == 2 && a == 0 ? la + lb : Lp](
              blk + (a * kv + c) * v, h, 1, W + c * np, kv * np, g, bra_vectors + a * np, bv * np, h);
      // H_c(f) += sum_a x_a(f) block(a, c)
      for (int32_t u = bra_uses.first[r]; u < bra_uses.first[r + 1]; ++u) {
        // For a combined record the weights are already in its vectors, so the factor is 1; using
        // the stored weights here would apply them twice. With two products each use brings its
        // own pair of weights.
        const double xa[2] = {bv == 1 ? 1.0 : bra_uses.large[u], bra_uses.small[u]};
        for (int c = 0; c < kv; ++c) {
          double* o = H + (c * nab + bra_uses.offset[u]) * v;
          for (int a = 0; a < bv; ++a) eri_add_scaled(o, blk + (a * kv + c) * v, xa[a], v);
        }
      }
    }
    // out(e) += sum_c y_c(e) H_c
    for (int32_t u = ket_uses.first[kq]; u < ket_uses.first[kq + 1]; ++u) {
      // The same rule for the ket: factor 1 if the vectors were combined, otherwise the large and
      // small weights of this use for the two sets of H.
      const double yc[2] = {kv == 1 ? 1.0 : ket_uses.large[u], ket_uses.small[u]};
      double* o = out + ket_uses.offset[u] * nab * v;
      for (int c = 0; c < kv; ++c) eri_add_scaled(o, H + c * nab * v, yc[c], nab * v);
    }
  }
  mem_release(base);
}

void eri_shell_quartet_deriv_dirac(const double* density, double* out, const PrimitivePair* bra,
                                   const PrimitivePair* ket, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                   const AtomBasis* basis_c, const AtomBasis* basis_d, int32_t bra_count,
                                   int32_t ket_count, int32_t la, int32_t lb, int32_t lc, int32_t ld,
                                   double threshold) {
  const int32_t nA = basis_a->shells_per_l[la], nB = basis_b->shells_per_l[lb];
  const int32_t nC = basis_c->shells_per_l[lc], nD = basis_d->shells_per_l[ld];
  const int32_t h = (2 * la + 1) * (2 * lb + 1), g = (2 * lc + 1) * (2 * ld + 1);
  const int64_t v = int64_t{h} * g, nab = int64_t{nA} * nB;
  // FL and FS hold the density folded with the large and small ket weights for every bra shell
  // pair, and dens holds the four blocks of one primitive quartet. out is not cleared by this
  // routine; the gradient is added to it.
  double* base = mem_take<double>(2 * nab * v + 4 * v);
  double *FL = base, *FS = FL + nab * v, *dens = FS + nab * v;
  for (int32_t kq = 0; kq < ket_count; ++kq) {
    const PrimitivePair* k = ket + kq;
    vec_fill(base, 0.0, 2 * nab * v);
    bool any = false;
    for (int32_t fd = 0; fd < nD; ++fd)
      for (int32_t fc = 0; fc < nC; ++fc) {
        const PairWeights y = pair_weights(basis_c, basis_d, k->primitive_a, k->primitive_b, lc, ld, fc, fd);
        if (y.large == 0.0 && y.small == 0.0) continue;
        any = true;
        const double* d = density + (int64_t{fd} * nC + fc) * nab * v;
        // All bra shell pairs are folded in one run, because the ket weight is the same for them.
        // density has the index order of the output of eri_shell_quartet_dirac.
        vec_axpy(FL, d, y.large, nab * v);
        vec_axpy(FS, d, y.small, nab * v);
      }
    if (!any) continue;
    for (int32_t bp = 0; bp < bra_count; ++bp) {
      const PrimitivePair* p = bra + bp;
      vec_fill(dens, 0.0, 4 * v);
      bool used = false;
      for (int32_t fb = 0; fb < nB; ++fb)
        for (int32_t fa = 0; fa < nA; ++fa) {
          const PairWeights x = pair_weights(basis_a, basis_b, p->primitive_a, p->primitive_b, la, lb, fa, fb);
          if (x.large == 0.0 && x.small == 0.0) continue;
          used = true;
          const int64_t at = (int64_t{fb} * nA + fa) * v;
          // The four blocks follow the numbering 2 k + b of product_blocks_deriv: bra large with
          // FL, bra small with FL, then the same two with FS.
          for (int64_t i = 0; i < v; ++i) {
            dens[i] += x.large * FL[at + i];
            dens[v + i] += x.small * FL[at + i];
            dens[2 * v + i] += x.large * FS[at + i];
            dens[3 * v + i] += x.small * FS[at + i];
          }
        }
      // The entries must come from a derivative list, since the kernel steps by 14 vectors per
      // component pair. These lists are read with both products separate, never through
      // RecordUses::combine.
      if (used) product_blocks_deriv(out, dens, 2, p, k, h, g, threshold);
    }
  }
  mem_release(base);
}

void eri_atom_shell_pair_hermite_dirac(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                       const AtomBasis* basis_b, const double* centre_a, const double* centre_b) {
  // List (la, lb) is number 10 lb + la in both table and counts, so la = 1 with lb = 2 is 21. The
  // scheme keeps the numbers distinct for la up to 9, and pairs with a count of 0 are left alone
  // by the fill.
  for (int lb = 0; lb <= basis_b->lmax; ++lb)
    for (int la = 0; la <= basis_a->lmax; ++la)
      fill_four_component({2, false}, table[lb * 10 + la], basis_a, basis_b, centre_a, centre_b,
                          counts[lb * 10 + la], la, lb);
}

int eri_three_centre_primitive_block_dirac(double* large, double* small, const PrimitivePair* fit,
                                           const PrimitivePair* pair, int32_t fit_components,
                                           int32_t pair_components, double threshold) {
  double* parts[2] = {large, small};
  return three_centre_product_blocks(parts, 2, fit, pair, fit_components, pair_components, threshold);
}

void eri_three_centre_shell_triple_dirac(double* out, const PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                         const AtomBasis* fit, const AtomBasis* basis_a, const AtomBasis* basis_b,
                                         int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la, int32_t lb,
                                         double threshold) {
  const int32_t nfc = 2 * lP + 1, npc = (2 * la + 1) * (2 * lb + 1);
  const int64_t o = int64_t{nfc} * npc;
  int fP, nlP, fA, nA, fB, nB;
  eri_shell_group(fit, lP, &fP, &nlP);
  eri_shell_group(basis_a, la, &fA, &nA);
  eri_shell_group(basis_b, lb, &fB, &nB);
  vec_fill(out, 0.0, o * nlP * nA * nB);
  if (fit_count <= 0 || pair_count <= 0 || nlP == 0) return;
  // acc holds two blocks per fitting shell, the large one at 2 kP and the small one at 2 kP + 1.
  std::vector<double> acc(2 * nlP * o), large(o), small(o);
  for (int32_t r = 0; r < pair_count; ++r) {
    const PrimitivePair& pair = pair_list[r];
    std::fill(acc.begin(), acc.end(), 0.0);
    bool any = false;
    for (int32_t f = 0; f < fit_count; ++f) {
      // A fitting record that is screened out leaves large and small with the values of an earlier
      // one, so it has to be skipped before the accumulation.
      if (eri_three_centre_primitive_block_dirac(large.data(), small.data(), fit_list + f, &pair, nfc, npc,
                                                 threshold))
        continue;
      const double* row = eri_shell_coefficients(fit, fit_list[f].primitive_a, fP);
      for (int kP = 0; kP < nlP; ++kP)
        if (row[kP] != 0.0) {
          vec_axpy(acc.data() + 2 * kP * o, large.data(), row[kP], o);
          vec_axpy(acc.data() + (2 * kP + 1) * o, small.data(), row[kP], o);
          any = true;
        }
    }
    if (!any) continue;
    // The orbital weights come after the sum over the fitting records, so each primitive block is
    // computed once and shared by all shell pairs of A and B.
    for (int32_t kB = 0; kB < nB; ++kB)
      for (int32_t kA = 0; kA < nA; ++kA) {
        const PairWeights x = pair_weights(basis_a, basis_b, pair.primitive_a, pair.primitive_b, la, lb, kA, kB);
        if (x.large == 0.0 && x.small == 0.0) continue;
        for (int kP = 0; kP < nlP; ++kP) {
          double* t = out + ((int64_t{kB} * nA + kA) * nlP + kP) * o;
          vec_axpy(t, acc.data() + 2 * kP * o, x.large, o);
          vec_axpy(t, acc.data() + (2 * kP + 1) * o, x.small, o);
        }
      }
  }
}

void eri_atom_shell_pair_hermite_deriv_dirac(PrimitivePair** table, const int32_t* counts, const AtomBasis* basis_a,
                                             const AtomBasis* basis_b, const double* centre_a,
                                             const double* centre_b) {
  // The numbering of the lists is the one of eri_atom_shell_pair_hermite_dirac, but each entry is
  // filled with 14 vectors per component pair and needs storage for them.
  for (int lb = 0; lb <= basis_b->lmax; ++lb)
    for (int la = 0; la <= basis_a->lmax; ++la)
      fill_four_component({2, true}, table[lb * 10 + la], basis_a, basis_b, centre_a, centre_b, counts[lb * 10 + la],
                          la, lb);
}

void eri_three_centre_shell_triple_deriv_dirac(const double* weights, double* accumulator,
                                               const PrimitivePair* fit_list, const PrimitivePair* pair_list,
                                               const AtomBasis* fit, const AtomBasis* basis_a,
                                               const AtomBasis* basis_b, int32_t fit_count, int32_t pair_count,
                                               int32_t lP, int32_t la, int32_t lb, double threshold) {
  const int32_t nfc = 2 * lP + 1, npc = (2 * la + 1) * (2 * lb + 1);
  const int64_t o = int64_t{nfc} * npc;
  int fP, nlP, fA, nA, fB, nB;
  eri_shell_group(fit, lP, &fP, &nlP);
  eri_shell_group(basis_a, la, &fA, &nA);
  eri_shell_group(basis_b, lb, &fB, &nB);
  // Returns without touching accumulator, whose six sums the caller sets beforehand and may carry
  // through many shell triples.
  if (fit_count <= 0 || pair_count <= 0 || nlP == 0) return;
  // per pair record the orbital-contracted weights of the large and the
  // small integrals per fitting shell, then per fitting record the 14 dots of
  // every pair vector (value, small value, 6 + 6 derivatives)
  std::vector<double> wpair(2 * nlP * o), wl(o), ws(o), block(14 * o);
  for (int32_t r = 0; r < pair_count; ++r) {
    const PrimitivePair& pair = pair_list[r];
    std::fill(wpair.begin(), wpair.end(), 0.0);
    bool any = false;
    for (int32_t kB = 0; kB < nB; ++kB)
      for (int32_t kA = 0; kA < nA; ++kA) {
        const PairWeights x = pair_weights(basis_a, basis_b, pair.primitive_a, pair.primitive_b, la, lb, kA, kB);
        if (x.large == 0.0 && x.small == 0.0) continue;
        any = true;
        for (int kP = 0; kP < nlP; ++kP) {
          // weights has the index order that eri_three_centre_shell_triple_dirac uses for its
          // output: fitting shell fastest among the shells, then A, then B. The large and small
          // weights turn each of its blocks into two.
          const double* w = weights + ((int64_t{kB} * nA + kA) * nlP + kP) * o;
          vec_axpy(wpair.data() + 2 * kP * o, w, x.large, o);
          vec_axpy(wpair.data() + (2 * kP + 1) * o, w, x.small, o);
        }
      }
    if (!any) continue;
    for (int32_t f = 0; f < fit_count; ++f) {
      const double* row = eri_shell_coefficients(fit, fit_list[f].primitive_a, fP);
      std::fill(wl.begin(), wl.end(), 0.0);
      std::fill(ws.begin(), ws.end(), 0.0);
      bool used = false;
      for (int kP = 0; kP < nlP; ++kP)
        if (row[kP] != 0.0) {
          vec_axpy(wl.data(), wpair.data() + 2 * kP * o, row[kP], o);
          vec_axpy(ws.data(), wpair.data() + (2 * kP + 1) * o, row[kP], o);
          used = true;
        }
      // The order of the two tests matters for cost: a fitting record whose coefficients are all
      // zero is dropped before its 14 sets are computed.
      if (!used || eri_three_centre_primitive_block(block.data(), fit_list + f, &pair, nfc, 14 * npc, threshold))
        continue;
      for (int32_t j = 0; j < npc; ++j)
        for (int32_t i = 0; i < nfc; ++i) {
          const double a = wl[j * nfc + i], b = ws[j * nfc + i];
          // Sets 0 and 1, the plain products, are not read. Sets 2 to 7 are the derivatives of the
          // large product and 8 to 13 those of the small one; c = 3, the B_x direction, uses sets
          // 5 and 11. The sums cover the two orbital centres and not the fitting centre.
          for (int c = 0; c < 6; ++c)
            accumulator[c] += a * block[(14 * j + 2 + c) * nfc + i] + b * block[(14 * j + 8 + c) * nfc + i];
        }
    }
  }
}

void eri_three_centre_shell_triple_with_deriv_dirac(double* out, const PrimitivePair* fit_list,
                                                   const PrimitivePair* pair_list, const AtomBasis* fit,
                                                   const AtomBasis* basis_a, const AtomBasis* basis_b,
                                                   int32_t fit_count, int32_t pair_count, int32_t lP, int32_t la,
                                                   int32_t lb, double threshold) {
  const int32_t nfc = 2 * lP + 1, npc = (2 * la + 1) * (2 * lb + 1);
  const int64_t o = int64_t{nfc} * npc, o14 = 14 * o;
  int fP, nlP, fA, nA, fB, nB;
  eri_shell_group(fit, lP, &fP, &nlP);
  eri_shell_group(basis_a, la, &fA, &nA);
  eri_shell_group(basis_b, lb, &fB, &nB);
  // Seven blocks of o doubles per contracted triple: the integral and its derivatives along A_x,
  // A_y, A_z, B_x, B_y and B_z. They are cleared even when the lists turn out to be empty.
  vec_fill(out, 0.0, 7 * o * nlP * nA * nB);
  if (fit_count <= 0 || pair_count <= 0 || nlP == 0) return;
  // per pair record the fitting-contracted 14 sets (two products, then the
  // six centre derivatives of each) per fitting shell, element (14 j + s) nfc + i
  std::vector<double> acc(nlP * o14), block(o14);
  for (int32_t r = 0; r < pair_count; ++r) {
    const PrimitivePair& pair = pair_list[r];
    std::fill(acc.begin(), acc.end(), 0.0);
    bool any = false;
    for (int32_t f = 0; f < fit_count; ++f) {
      if (eri_three_centre_primitive_block(block.data(), fit_list + f, &pair, nfc, 14 * npc, threshold)) continue;
      const double* row = eri_shell_coefficients(fit, fit_list[f].primitive_a, fP);
      for (int kP = 0; kP < nlP; ++kP)
        if (row[kP] != 0.0) {
          // The fitting coefficient is the same for values and derivatives, so all 14 sets are
          // contracted in one step.
          vec_axpy(acc.data() + kP * o14, block.data(), row[kP], o14);
          any = true;
        }
    }
    if (!any) continue;
    for (int32_t kB = 0; kB < nB; ++kB)
      for (int32_t kA = 0; kA < nA; ++kA) {
        const PairWeights x = pair_weights(basis_a, basis_b, pair.primitive_a, pair.primitive_b, la, lb, kA, kB);
        if (x.large == 0.0 && x.small == 0.0) continue;
        for (int kP = 0; kP < nlP; ++kP) {
          // The step between triples is 7 o in the output but 14 o in acc, because the large and
          // small sets are merged by the orbital weights here.
          double* t = out + ((int64_t{kB} * nA + kA) * nlP + kP) * 7 * o;
          const double* a = acc.data() + kP * o14;
          for (int32_t j = 0; j < npc; ++j)
            for (int32_t i = 0; i < nfc; ++i) {
              // v points at set 0 of component pair j for fitting component i, and set s is s nfc
              // further on. So v[0] is the large value and v[nfc] the small one.
              const double* v = a + 14 * int64_t{j} * nfc + i;
              t[j * nfc + i] += x.large * v[0] + x.small * v[nfc];
              // For c = 3, the B_x derivative, the sets 5 and 11 are merged into block 4 of the
              // output. Both products must be added before the result is the derivative of the
              // integral in block 0.
              for (int c = 0; c < 6; ++c)
                t[(1 + c) * o + j * nfc + i] += x.large * v[(2 + c) * nfc] + x.small * v[(8 + c) * nfc];
            }
        }
      }
  }
}

}  // namespace kelvane
