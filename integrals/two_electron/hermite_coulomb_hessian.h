// Second derivatives of the Coulomb interaction between two primitive-pair
// lists of the second-derivative form, contracted with a density block: the
// 78 values of a shell quartet's nuclear Hessian in one pass over the record
// pairs, the density applied to the pair vectors before the gathers.
//
// Lists: every record of a list has the order L of its first record and 28
// vectors of n(L) doubles per component pair (quartet_derivatives.h: the
// product, the first derivatives by the first and the second centre, the
// second derivatives by the first, by the second centre and the mixed ones).
// The density block holds the weight of (ket set j, bra set i) at
// j bra_sets + i, the layout of the Hermite list passes' output.
//
// Per record pair only three gathers run against the Coulomb table of order
// L_bra + L_ket - 2: the bra's second derivatives need the density-weighted
// ket products gathered along the bra's terms, the mixed derivatives the
// density-weighted first derivatives of the ket's first centre, and the
// ket's first-centre second derivatives the density-weighted bra products.
// The gathers add into sums of each bra record (over its ket records) and of
// each ket record (over its bra records), which are dotted with the
// records' derivative vectors once. The derivatives by the ket's second
// centre follow from translational invariance (the four centre derivatives
// of every primitive integral sum to zero). The side that is differentiated
// by its own vectors takes the most work (three times its sets in the
// mixed gathers, 39 dots a set of each record): the pass gives that role to
// whichever list makes it cheaper by a count of its multiply-adds, the
// values in the caller's order either way.
#pragma once

#include <cstdint>

namespace kelvane {

struct CoulombAttenuation;
struct PrimitivePair;

// Adds to out[0..77] (the QuartetHessian layout of quartet_derivatives.h,
// centres A, B the bra's first and second, C, D the ket's) the second
// derivatives of sum over (j, i) density[j bra_sets + i] (bra set i | ket
// set j); a record pair is skipped when threshold >= |sqrt(alpha) K_P K_Q /
// (2 pi^(5/2))|. attenuation null: 1/r.
void eri_four_centre_hermite_hessian(double* out, const double* density, const CoulombAttenuation* attenuation,
                                     const PrimitivePair* bra, const PrimitivePair* ket, int32_t bra_count,
                                     int32_t ket_count, int32_t bra_sets, int32_t ket_sets, double threshold);

// Selects the form of the pass's loops over the records' vectors: 0 plain,
// 1 AVX2, any other value the machine's own choice (the default). False,
// and nothing changed, when the machine cannot run the form. For the tests:
// both forms give the same bits.
bool eri_hessian_pass_select_form(int form);

// The bra-bra (21), bra-ket first centre (18) and ket first-centre (6) sums
// that the pass forms, before the invariance fills in the rest: for the
// tests of the completion, which takes the 45 values in this order and
// writes all 78.
void eri_hessian_complete_by_invariance(double* out, const double* sums);

}  // namespace kelvane
