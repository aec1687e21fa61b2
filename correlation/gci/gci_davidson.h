// Direct Davidson solver of the general CI over orbital classes and the
// record-row routines it works with. Vectors are rows of records on the
// master (row k of n doubles at byte 8kn); only column chunks of rows are
// held in memory.
#pragma once

#include <cstdint>

#include "correlation/gci/gci_space.h"

namespace kelvane {

// The largest reference block the direct Davidson solver diagonalises for
// its start vectors; a larger reference space starts from the block of its
// first kGciStartBlock configurations.
constexpr int64_t kGciStartBlock = 1000;

// Rows dst_first + j (j < dst_rows) of dst become (acc ? old : 0) +
// sum_i P[j src_rows + i] row src_first + i of src; dst may be src.
void gci_rows_combine(const char* dst, const char* src, const double* P, int64_t dst_first, int64_t src_first,
                      int32_t dst_rows, int32_t src_rows, int64_t n, int32_t acc);
// M[j b_rows + i] = <row a_first + j of A, row b_first + i of B>.
void gci_rows_overlap(const char* A, const char* B, double* M, int64_t a_first, int64_t b_first, int32_t a_rows,
                      int32_t b_rows, int64_t n);
// Row dst_row of dst = row src_row of src / (diag + shift), elementwise.
void gci_rows_precondition(const char* dst, const char* src, const char* diag, double shift, int64_t dst_row,
                           int64_t src_row, int64_t n);

// Master: the iteration line " it. k, N=n: E= ..., g= ..." of the roots
// (energies with E0).
void gci_print_iteration(int32_t k, int64_t n, const double* energies, const double* norms, int32_t nroots);
// Every node, after the iterations: unless the master's `unconverged_end` is
// 0, the stop of an iteration that ended with a root above the threshold
// (the largest residual norm `norm`, the master's) after `iterations`.
void gci_stop_unless_converged(int32_t unconverged_end, int32_t iterations, double norm, double threshold);

// Master: diagonalises the packed reference block h (overwritten) and
// writes its nroots lowest eigenvectors, padded with zeros to NT, as rows of
// T and their eigenvalues + E0 into E.
void gci_write_reference_roots(double* h, const char* T, const char* E, int64_t NT0, int64_t NT, int32_t nroots,
                               double E0);

// The lowest nroots roots: "ci.T" and "ci.E" (declared by the caller) end
// with the Ritz vectors and their energies + E0. Collective; one sigma
// build per new trial vector; iterations end when the largest residual
// norm is at most the threshold, when the combined correction vanishes
// (norm at most 0.1 threshold) or at the subspace bound min(NT, 32 nroots),
// the last two with a warning when not converged.
void gci_davidson_direct(const char* Fm, const char* Rmm, const char* Ko, const char* T, const char* E, const char* X,
                         const char* Y, const char* G, const char* A, const int64_t* nt_offset,
                         const int64_t* nto_offset, const GciClass* classes, int32_t nclass, int32_t m, int32_t wa,
                         int32_t wb, int32_t no, int32_t nf, int32_t nroots, double E0, double threshold);

// The same over the spin-orbital space ("GSCI"): H and R the spin-orbital
// integral records over s correlated spin orbitals, c = so + sf internal
// ones, w the length of an occupation list.
void gci_davidson_spin_orbital(const char* H, const char* R, const char* Ko, const char* T, const char* E,
                               const char* X, const char* Y, const char* G, const char* A, const int64_t* nt_offset,
                               const int64_t* nto_offset, const GciSpinClass* classes, int32_t nclass, int32_t s,
                               int32_t c, int32_t w, int32_t nroots, double E0, double threshold);

// Readers of the listed Hamiltonian (correlation/gci/gci_ci_matrix.h), all
// collective, each node streaming its own listing and the results summed on
// the master. The packed Hamiltonian of the first NT0 configurations into P
// (master; every node passes NT0(NT0+1)/2 doubles).
void gci_stored_reference_block(const char* HI, double* P, int32_t NT0);
// The master writes the n diagonal elements into record A.
void gci_stored_diagonal(const char* HI, const char* A, int64_t n);
// Rows first .. first + count - 1 of Y (rows of n) become H times the same
// rows of X.
void gci_stored_sigma(const char* HI, const char* X, const char* Y, int64_t first, int32_t count, int64_t n);

// The lowest nroots roots from the listing HI: the scheme of the direct
// solver, with up to one new normalised vector per unconverged root in each
// iteration (dropped below 0.1 threshold after orthogonalisation), the Ritz
// vectors in memory. Ends when no vector is selected or at the subspace
// bound min(NT, 32 nroots), with a warning when not converged.
void gci_davidson_stored(const char* HI, const char* T, const char* E, const char* X, const char* Y, const char* A,
                         double E0, int32_t nroots, int64_t NT, int64_t NT0, double threshold);

}  // namespace kelvane
