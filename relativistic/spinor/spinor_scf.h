// The Dirac-Coulomb Hartree-Fock SCF over complex two-component spinors:
// unitary occupied-virtual rotations with quasi-Newton (BFGS) steps on the
// orbital gradient, preconditioned by spinor-energy differences, with the
// two-electron part from the stored integral list or from fitted
// three-index integrals.
//
// Layouts: packed Hermitian matrices and spinor sets as in spinor_list.h;
// occupied-virtual ("vo") arrays hold element (a, i) at i nv + a. Spinor
// record "Ca" holds all n spinors, "ea" their energies (first n doubles).
// Every function is called on every node; the dense algebra runs on the
// master ("master only" functions return at once elsewhere).
#pragma once

#include <cstdint>
#include <functional>

namespace kelvane {

// Master only.
void dc_orthonormalize_spinors(const char* S, const char* spinors, int32_t n);
void dc_density_from_spinors(const char* density, const char* spinors, int32_t n, int32_t nocc);
void dc_canonicalize_block(const char* fock, const char* spinors, const char* energies, int32_t n, int32_t first,
                           int32_t count);
void dc_scf_preconditioner(const char* out, const char* energies, double gap, int32_t n, int32_t nocc);
void dc_scf_orbital_gradient(const char* out, const char* fock, const char* spinors, double* norm, int32_t n,
                             int32_t nocc);
void dc_scf_quasi_newton_step(const char* step, const char* gradient, const char* preconditioner,
                              const char* history, double* limit, int32_t* count, int32_t nvo, int32_t pass);
void dc_rotate_spinors(const char* spinors, const char* step, int32_t n, int32_t nocc);
// Re tr(A B) of packed matrices at offsets counted in whole matrices; *value
// is untouched on the other nodes.
void dc_trace_product(const char* A, const char* B, double* value, int32_t a_offset, int32_t b_offset, int32_t n);
// out = alpha A + beta B over count complex numbers (offsets in complex
// numbers); alpha 0 starts from zeros, beta 0 skips B. No node test.
void dc_record_axpby(const char* out, const char* A, const char* B, double alpha, double beta, int64_t out_offset,
                     int64_t a_offset, int64_t b_offset, int64_t count);

// The pass loop shared by both SCFs. fock_build(pass) forms the Fock matrix
// of the density record in the Fock record (on the master) and returns the
// total energy there. Stops with a message when the iteration limit is below
// 1 (no pass would form an energy).
double dc_scf_passes(const char* S, const char* spinors, const char* energies, const char* density,
                     const char* fock, int32_t n, int32_t nocc, double threshold, int32_t limit,
                     const std::function<double(int32_t)>& fock_build, const char* method);

// The SCF on the stored list; the total energy is returned on the master.
double dc_scf_stored(const char* S, const char* H, const char* list, const char* spinors, const char* energies,
                     const char* density, const char* fock, double enn, int32_t n, int32_t nocc, double threshold,
                     int32_t limit);

// The SCF on fitted integrals ("Vmnn" with layout "Imnn", the inverted metric
// "Vmm"); the total energy is returned on the master.
double dc_scf_fitted(const char* S, const char* H, const char* values, const char* layout, const char* inverse,
                     const char* spinors, const char* energies, const char* density, const char* fock,
                     const char* dm, const char* vm, const char* rmon, const char* imon, double enn, int32_t n,
                     int32_t nocc, int32_t M, double threshold, int32_t limit);

}  // namespace kelvane
