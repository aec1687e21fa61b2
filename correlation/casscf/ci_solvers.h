// The CI solvers of the determinant engine that the CAS-SCF calls.
#pragma once

#include <cstdint>

namespace kelvane {

// Stores all N energies and vectors, which dci_response_explicit reads back. Non-null weights must
// hold b values; otherwise c and d select the pair.
void dci_solve_explicit(const char* h, const char* V, const char* D1, const char* D2, const char* energies,
                        const char* vectors, const double* E0, const double* weights, int32_t Na, int32_t Nb,
                        int32_t n, int32_t K, int32_t b, int32_t c, int32_t d, int32_t print);
// Needs the records of dci_solve_explicit for the same Na, Nb and n; d and e count roots in that
// stored order.
void dci_response_explicit(const char* h1, const char* V1, const char* vectors, const char* energies,
                           const char* D1, const char* D2, const double* weights, int32_t Na, int32_t Nb,
                           int32_t n, int32_t K, int32_t b, int32_t d, int32_t e);
// Stores b roots only, so with null weights c and d must be below b.
void dci_cas_solve_iterative(const char* h, const char* V, const char* D1, const char* D2, const char* energies,
                             const char* vectors, const double* E0, const double* weights, int32_t Na, int32_t Nb,
                             int32_t No, int32_t b, int32_t c, int32_t d, int32_t restart, double threshold,
                             int32_t print);

}  // namespace kelvane
