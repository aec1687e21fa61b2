// The fitted Coulomb matrix from the stored three-centre integrals and the
// inverse metric, and the Coulomb parts of the gradient densities. All
// nodes call together.
#pragma once

#include <cstdint>

namespace kelvane {

// J(n, n') = sum over m of (m|n n') d_m, d = V^-1 gamma, gamma_m = sum over
// n, n' of (m|n n') D(n, n'), D = Da + Db (Da alone when Db is null); J is
// written packed by the master, and d to `fit_out` when it is not null.
void ri_coulomb_matrix(const char* out, const char* Da, const char* Db, const char* layout, const char* values,
                       const char* metric, const char* fit_out);
// The three first-order Coulomb matrices J(c)(n, n') = sum over m of
// (m|n n')^(c) d_m of the fit coefficients d of Da + Db (from "IMNN"/"VMNN"),
// over the field-derivative integrals of the magnetic layout and values
// records (three components per function): three packed triangles.
void ri_magnetic_coulomb_matrix(const char* out, const char* Da, const char* Db, const char* layout,
                                const char* values, const char* magnetic_layout, const char* magnetic_values,
                                const char* metric);
// Closed and restricted open shells: orbitals below nb occupied twice, nb ..
// na - 1 once. From dense (m|oo) blocks (na blocks of na x M): the Coulomb
// three-index density (row o of block o = w d), "PMM" = -0.5 d d^T (fresh)
// and *energy = 0.5 gamma.d.
void ri_coulomb_gradient_densities(const char* mxo, const char* metric, const char* out, const char* pmm,
                                   double* energy, int32_t na, int32_t nb, int64_t M);
// Two spin sets, every orbital occupied once.
void ri_coulomb_gradient_densities_two_spins(const char* mxo_a, const char* mxo_b, const char* metric,
                                             const char* out_a, const char* out_b, const char* pmm, double* energy,
                                             int32_t na, int32_t nb, int64_t M);

// The Coulomb part of the RI-MP2 gradient densities over the stored
// integrals: with D_x = 2 D_b - D_a, gamma_a(m) = sum over n, n' of (m|n n')
// D_a(n, n'), gamma_x likewise, p = V^-1 gamma_a and q = V^-1 gamma_x,
// "PMM" = [old if add_pmm] - (p q^T + q p^T) / 4 (master) and every block
// of values_out (the layout of values_in) is written with (1/2) q(m) D_a(n,
// n') + (1/2) p(m) D_x(n, n'). values_out may be values_in: the integrals
// are then replaced by the density.
void ri_coulomb_gradient_density_stored(const char* d_a, const char* d_b, const char* layout, const char* values_out,
                                        const char* values_in, const char* pmm, const char* metric,
                                        int32_t add_pmm);

// Rewrites the stored-integral values record (layout "IMNN") with the
// separable three-index density of `count` (1 or 2) packed densities and
// fit vectors: g0(P) D0(mu, nu), or (1/2) [g0(P) D1(mu, nu) + g1(P) D0(mu,
// nu)] for two sets.
void ten_fill_three_centre_density(const char* layout, const char* values, const char* density, const char* fit,
                                   int32_t count);

// The dense pair-major array of the stored three-centre integrals: N(N+1)/2
// rows of M, (pq|m) at (p(p+1)/2 + q) M + m for p >= q, 0 for the pairs that
// the stored set leaves out; summed over the nodes and written by the master
// at offset 0 of `out` (N and M from the layout head).
void ten_unpack_three_centre(const char* layout, const char* values, const char* out);

}  // namespace kelvane
