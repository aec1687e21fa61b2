// Post-SCF orbital tools on records: natural orbitals, S^(1/2) and S^(-1/2),
// expectation values Tr(D X), core orbitals moved to the front, and the
// Fock matrix rebuilt from orbitals and orbital energies. The master reads
// and writes; matrix products and diagonalisations run on every node.
#pragma once

#include <cstdint>

namespace kelvane {

// Natural orbitals of D (+ Db) over the reference orbitals, occupations
// descending.
void scf_natural_orbitals(const char* density, const char* density_beta, const char* overlap,
                          const char* reference, const char* orbitals_out, const char* occupations_out,
                          int32_t n);
// S^(1/2) then S^(-1/2) (two packed triangles); prints " s=%7.1e" with the
// smallest eigenvalue of S.
void scf_overlap_square_roots(const char* overlap, const char* out, int32_t n);
// Master only: out[i] = Tr(D_k X_i), i < m.
void scf_expectation_values(const char* density, const char* operators, double* out, int32_t k, int32_t m,
                            int32_t n);
// Moves the ncore orbitals (of the first norb) that project most onto the
// core orbitals to the front, keeping relative orders; energies move along.
void scf_reorder_core_orbitals(const char* overlap, const char* core, const char* orbitals,
                               const char* energies, int32_t n, int32_t ncore, int32_t norb);
// F = (S C) diag(e) (S C)^T, packed.
void scf_fock_from_orbitals(const char* fock, const char* overlap, const char* orbitals,
                            const char* energies, int32_t n);

}  // namespace kelvane
