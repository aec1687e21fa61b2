// Stored four-component three-centre integrals (P | s' r) between the fitting
// functions and pairs of two-component spinors, by atom rows ("Kpr",
// "Krr"), in the index and values records of the fitted Coulomb method
// (fit_three_centre_store.h) with spinors in place of functions:
//
// Index record: the RiLayout head ns1, ns2, offs1 (ns1 + 1 spinor offsets,
// twice the function offsets, ending in 2 nbf), offs2 (ns2 + 1), nlocal,
// the local shells (ns1 slots); then per local shell nA, A (ns1 slots: the
// kept partner shells, increasing), nB, B (ns2 slots: the kept fitting
// shells). Values record: per local shell s, 2(2l+1) X W complex numbers
// (real, imaginary), element (r, s', P') at (r X + s') W + P': r over the
// spinors of s, s' over the spinors of the shells of A (X of them), P' over
// the functions of the shells of B (W); the value is
//   (P | s' r) = int chi_P(1) r12^-1 phi_s'^+(2) phi_r(2)
// (large plus small component; the partner spinor conjugated), so
// sum_P c_P (P | s' r) is the element <s'| J(c) |r> of the spinor Coulomb
// matrix. A partner shell (fitting shell) is kept when any of its values in
// the rows of s has a modulus above the threshold t; shell triples not above
// 0.001 t are never copied.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Collective. owners: atoms int32 (node of each row atom, -1 none);
// partners: atoms x atoms int32 (row a: the partner atoms of a, increasing,
// -1 after the last). integrals, blocks: nodes + 1 int64; on return entry k
// holds node k's complex values and (partner shells x fitting shells) blocks
// on the master and the last entry the totals. The values record is declared
// from the rows' spinor pairs with their partner atoms times nfit, a bound the
// stored values never pass. Timer section "Coulomb-type Integrals".
void intd_three_centre_store_four_component(const char* values, const char* index, const Basis* basis,
                                            const Basis* fit, const int32_t* owners, const int32_t* partners,
                                            int64_t* integrals, int64_t* blocks, double threshold);

// This node's share of the spinor Coulomb matrix of fit coefficients c from
// the records above: K[r m + s'] += sum_P c_P (P | s' r) (complex, dense, m =
// 2 nbf spinors, r the rows of the local shells). Summed over the nodes it is
// <s'| J(c) |r> for every spinor pair whose shells were kept.
void intd_spinor_coulomb_from_stored_rows(double* K, const double* c, const char* values, const char* index);

}  // namespace kelvane
