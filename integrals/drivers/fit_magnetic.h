// The fitted Coulomb method with field-dependent (London) orbitals: the
// magnetic-field derivatives of the three-centre integrals (P|mn), stored per
// node beside the plain store, and the integral-direct first-order change of
// the Coulomb matrix of a fitted density.
//
// Component c (x, y, z) of a stored value is the Coulomb interaction of the
// fitting function P with [(R_m - R_n) x r]_c chi_m chi_n (r about the
// coordinate origin, R_m the centre of the row function m): twice the
// imaginary part of the field derivative, antisymmetric in (m, n) and zero
// for two functions of one atom.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// All nodes call together. Index record (one per node): the RiLayout of the
// plain store (fit_three_centre_store.h): head, then per local shell nA, A
// (ns1 slots), nB, B (ns2 slots). Values record (one per node): per local
// shell s, per function mu of s, 3 X W doubles: component c at c X W, then
// (nu', P') at nu' W + P', nu' over the functions of the listed partner
// shells, P' over those of the listed fitting shells.
//
// Every shell of the basis is a candidate partner of a local shell; a
// (partner shell, fitting shell) block is significant when one of its values
// exceeds the threshold t in magnitude; the stored rectangle of a local shell
// is every partner shell with a significant block times every fitting shell
// with one. The shell-pair lists are screened at t / (8 Q), Q the largest
// shell-pair bound of the molecule.
//
// owners: the node of every atom row (null: the rows are balanced here by
// their shell-pair bounds against every shell of the basis). The fitted
// readers that combine this store with the plain one expect the same local
// shells in both, so the set-up passes the owners of the plain store.
// bounds: when named, the master writes the packed shell-pair bounds to it.
// integrals, blocks: NodeIntegralCounts arrays (nodes + 1 entries); on
// return entry k holds node k's stored values and (partner x fitting shell
// list) blocks and the last entry the totals, on the master. The values
// record is declared at 3 nfit F doubles (F the node's significant function
// pairs) and grows when the significant blocks need more, so that no
// legitimate run stops in the record store.
void intd_magnetic_three_centre_store(const char* values, const char* index, const char* bounds,
                                      const Basis* basis, const Basis* fit, int64_t* integrals, int64_t* blocks,
                                      double threshold, const int32_t* owners = nullptr);

// out (master, added to): per coefficient set s the three antisymmetric
// matrices 3 s + k (x, y, z) of the field derivative of the Coulomb matrix of
// the fitted density c (sets vectors of nfit, master only): element (m, n),
// m > n, at m(m+1)/2 + n, the element (n, m) its negative, diagonal slots 0;
// the derivative is 1/2 sum_P c_P ([(R_m - R_n) x r] chi_m chi_n | P).
void intd_coulomb_from_fit_magnetic(double* out, const double* c, const Basis* basis, const Basis* fit,
                                    int32_t sets, double threshold);

}  // namespace kelvane
