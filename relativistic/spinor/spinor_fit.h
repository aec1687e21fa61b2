// The fitted-integral Dirac-Coulomb methods: the kernels over the stored
// three-index spinor integrals ("Vmnn" with layout "Imnn", by atom rows on
// every node), the SCF on them, RI-MP2, and the checks TEST_VNNNN and
// TEST_VMNN.
//
// Layout record (int32): ns1, ns2, offs1[ns1 + 1] (spinor offsets of the
// shells), offs2[ns2 + 1] (fitting offsets), nloc, loc[ns1] (the local
// shells), then per local shell cntA, listA[ns1] (partner shells), cntF,
// listF[ns2] (fitting shells). Values: per local shell, per spinor function
// i of it, a u x v block, fitting index fastest: (m|p i) = int chi_m(1)
// p^H(2) i(2) / r12 (u partner functions, v fitting functions). The
// half-transformed pair ("Imon", "Rmon") keeps the header and per local shell
// cntF, listF, and per spinor function i a v x k block (m|o i) for k
// spinors o. Every function is collective.
#pragma once

#include <cstdint>

namespace kelvane {

// v_m = Re sum (m|p i) D(i, p) for s packed densities; the master writes s M
// doubles.
void dc_fit_density_projection(const char* layout, const char* values, const char* density, const char* out,
                               int32_t s);
// J(p, q) = sum_m (m|p q) d_m for s coefficient vectors; the master writes s
// packed matrices.
void dc_coulomb_from_fit(const char* layout, const char* values, const char* out, const char* coefficients,
                         int32_t s);
// (m|o i) for the k spinors from `first`; declares and fills the pair.
void dc_half_transform_fit(const char* out_layout, const char* out_values, const char* layout, const char* values,
                           const char* spinors, int32_t first, int32_t k);
// -K(p, q) = -sum_o sum_m,m' conj((m'|o p)) (V^-1)(m', m) (m|o q) (master).
void dc_exchange_from_fit(const char* out, const char* layout, const char* values, const char* inverse, int32_t k);

// The RI-MP2 energy: energy holds E0 on entry, E0 + E2 on return (master).
void dc_run_mp2_fitted(const char* values, const char* layout, const char* inverse, const char* pmm,
                       const char* spinors, const char* energies, double* energy, int32_t nc, int32_t no, int32_t n,
                       int32_t M);

// The expansions of the node-distributed records on the master and the
// checks: the full four-index array (p fastest, "Rnnnn"), the full or pair
// form of the three-index array ("Rmnn"), the largest deviation of the fitted
// from the exact four-index integrals and of the recomputed from the stored
// three-index integrals. The checks return the "max=" value (master).
void dc_expand_integral_list(const char* out, const char* list);
void dc_expand_three_index_list(const char* layout, const char* values, const char* out, int32_t full);
double dc_check_fit_four_index(const char* full);
double dc_check_fit_three_index(const char* full);

}  // namespace kelvane
