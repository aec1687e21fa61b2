// The iterative determinant CI of an excitation-limited space: sigma vectors
// over the block kernels, the diagonal, start vectors and preconditioner,
// the Davidson solver, CI densities and the listing of CI vectors.
//
// Vectors live in records (vector r of a record at element r x NK, blocks
// in the order of layout.h); every routine streams them block by block.
// Energies are relative to the reference determinant's energy E_ref unless
// said otherwise. All routines are collective (every node calls them with
// the same scalars); records, integrals and buffers are the master's.
#pragma once

#include <cstdint>

namespace kelvane {

// Row a of the sigma record becomes (H - E_ref) times row a of the vector
// record; E_ref is set on the master. h and V are read from their records.
void dci_sigma_vector(const char* sigma_record, const char* vector_record, const char* h_record,
                      const char* v_record, double* E_ref, int32_t a, int32_t Na, int32_t Nb, int32_t Norb, int32_t K);

// The diagonal elements of H - E_ref of block (ka, kb) (NTa x NTb doubles).
void dci_block_diagonal(double* block, const double* Fa, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                        int32_t Norb, int32_t ka, int32_t kb);
// X_I += R_I / (D_I - shift) over block (ka, kb), D_I the orbital-energy
// difference of determinant I from the Fock diagonals.
void dci_divide_by_denominators(double* X, const double* R, const double* Fa, const double* Fb, double shift,
                                int32_t Na, int32_t Nb, int32_t Norb, int32_t ka, int32_t kb);
// Row `row` of out_record: the residual row divided by the denominators
// (zero on the reference determinant).
void dci_precondition_residual(const char* h_record, const char* v_record, const char* out_record,
                               const char* residual_record, int32_t row, int32_t Na, int32_t Nb, int32_t Norb,
                               int32_t K);
// nroots orthonormal start vectors in rows 0..nroots-1 of guess_record: the
// lowest eigenvectors of H over the min(nsel, NK) determinants of lowest
// diagonal; their eigenvalues (relative to E_ref) and E_ref on the master.
void dci_build_initial_guess(const char* h_record, const char* v_record, const char* guess_record, double* E_ref,
                             double* eigenvalues, int32_t Na, int32_t Nb, int32_t Norb, int32_t K, int32_t nroots,
                             int32_t nsel);

// The Davidson solve: nroots vectors (vector record) and total energies
// (energy record, core energy added); densities of the weighted states
// (weights given) or of the pair (first, second) (null weights). The caller
// declares the output records with their full sizes. Stops with a message
// unless 1 <= nroots <= NK and (without weights) both states are solved.
// Roots still above the threshold when the passes or the subspace run out
// stop the run where they are the result (`result` non-zero: the CI of a
// run); an inner solve of an orbital optimisation, which its next pass
// restarts, warns and goes on.
void dci_solve_davidson(const char* h_record, const char* v_record, const char* da_record, const char* db_record,
                        const char* d_record, const char* p_record, const char* vector_record,
                        const char* energy_record, const double* core_energy, const double* weights, int32_t Na,
                        int32_t Nb, int32_t Norb, int32_t K, int32_t nroots, int32_t first_state,
                        int32_t second_state, int32_t restart, double threshold, int32_t print, int32_t result = 0);

// Slot `slot` of the Da, Db, D and P records becomes weight x X(i, j) +
// beta x the old slot. X(i, i) is the density of vector i; for i != j the
// symmetrised transition density of vectors i and j (meant for orthogonal
// vectors: no overlap term). weight 0 touches nothing.
void dci_transition_density(const char* vector_record, const char* da_record, const char* db_record,
                            const char* d_record, const char* p_record, double weight, double beta, int32_t slot,
                            int32_t i, int32_t j, int32_t Na, int32_t Nb, int32_t Norb, int32_t K);

// Master only: densities relative to the reference, as the kernels deliver
// them, become ordinary packed densities (the reference determinant's own
// densities added when add_reference is set).
void dci_finish_densities(double* Da, double* Db, double* P, int32_t Na, int32_t Nb, int32_t Norb,
                          int32_t add_reference);

// Densities of a symmetric CI-space matrix A (packed, NK(NK+1)/2): D1 (packed
// Norb(Norb+1)/2) and D2 (8-fold packed); the reference densities are added
// with weight flag - trace(A).
void dci_density_blocks(const double* A, double* D1, double* D2, int32_t Na, int32_t Nb, int32_t Norb, int32_t K,
                        int32_t flag);

// Master only: the determinants of block (ka, kb) whose coefficient has
// magnitude >= threshold, as occupation patterns.
void dci_print_ci_block(const double* block, double threshold, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka,
                        int32_t kb);

}  // namespace kelvane
