// Expansions of the exchange-correlation energy about the promolecule
// (PRINT D2EXC and D2EXCNN): with rho_s = rho0 + Delta_s per spin, rho0 half
// the superposed atomic density,
//   E0 = Exc[rho0, rho0], E1 = sum_s int v_s[rho0] Delta_s,
//   E2 = 1/2 sum_ss' int f_ss'[rho0] Delta_s Delta_s',
//   E3 = 1/6 sum int g[rho0] Delta Delta Delta,
// against the exact E = Exc[rho_a, rho_b], for the molecule and for the
// densities of single atoms, pairs and triples (and quadruples over density
// matrices), with the non-additive pair and many-atom increments.
#pragma once

#include <cstdint>

namespace kelvane {

// The molecular terms the master keeps for callers and tests: E, E0, E1,
// E2, E3.
struct XcExpansionTerms {
  double E, E0, E1, E2, E3;
};

// Over fitted densities (fit vectors of the fitting basis); integrated on
// grid 1 of the grid record with the weights record. All nodes together;
// the master reads, prints and (when given) fills `terms`.
void prop_xc_density_difference_expansion(const char* molecule, const char* fit_basis, const char* grid,
                                          const char* weights, const char* reference, const char* alpha,
                                          const char* beta, const char* functional,
                                          XcExpansionTerms* terms = nullptr);

// Over the packed alpha and beta density matrices of the orbital basis,
// about the diagonal reference of the free atoms' shell occupations (half
// per spin); every fragment (atom, pair, triple, quadruple) integrated on
// its own. All nodes together; the master reads, prints and fills `terms`.
void prop_xc_density_difference_expansion_nn(const char* molecule, const char* basis, const char* grid,
                                             const char* weights, const char* alpha, const char* beta,
                                             const char* functional, XcExpansionTerms* terms = nullptr);

}  // namespace kelvane
