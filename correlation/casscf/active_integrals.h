// One pass over the stored integral list for the active-space methods: the
// two-electron part of the core Fock matrix, the Coulomb-type (mu nu|t u)
// and the exchange-type (t mu|u nu) integrals of every active pair t >= u;
// and the rewrite of the list into the two-particle density of a CAS-SCF
// wave function over basis functions.
//
// Active orbitals are the rows Nc .. Nc + na - 1 of an orbital record (N
// coefficients each); active pairs p = t(t+1)/2 + u, t >= u, np of them.
// All matrices of a call are held by shell pair with all sets of one element
// side by side, so that one integral value updates or reads whole vectors.
#pragma once

#include <cstdint>

namespace kelvane {

// Collective. Writes on the master: `fock` (N(N+1)/2) = 2J[D] - K[D] of the
// packed density at offset 0 of `density`; `coulomb` (np packed triangles)
// (mu nu|t u); `exchange` (np N x N squares) element (mu, nu) = (t mu|u nu).
void ten_ao_active_transform(const char* fock, const char* coulomb, const char* exchange, const char* density,
                             const char* orbitals, const char* list, int32_t N, int32_t Nc, int32_t na);

// The same results bit for bit with the updates of the sets one element at
// a time (the tested reference; ten_ao_active_transform takes four sets
// per vector operation).
void ten_ao_active_transform_reference(const char* fock, const char* coulomb, const char* exchange,
                                       const char* density, const char* orbitals, const char* list, int32_t N,
                                       int32_t Nc, int32_t na);

// Collective. Every node's list is overwritten with the two-particle density
// built from the packed triangles A1, A2 (first record), B1, B2 (second
// record) and the np packed active pair densities P_p (third record).
void ten_ao_active_pair_density(const char* first, const char* second, const char* pairs, const char* orbitals,
                                const char* list, int32_t N, int32_t Nc, int32_t na);

// Sets first .. first + np - 1 of a shell-blocked buffer of `sets` sets per
// element: mode 0 1/2 (C_t(nu) C_u(mu) + C_t(mu) C_u(nu)), mode 1 C_t(mu)
// C_u(nu), for the na active orbital rows C (N each).
void ten_fill_orbital_pair_products(const double* C, double* blocked, const int32_t* bounds, const int32_t* offsets,
                                    int32_t first, int32_t nshells, int32_t sets, int32_t na, int32_t mode);

}  // namespace kelvane
