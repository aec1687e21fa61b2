// The explicit Hamiltonian of an excitation-limited determinant CI, block by
// block, and the Fock matrices of its reference determinant.
//
// The CI space is that of layout.h: the blocks (ka, kb) with ka + kb <= K,
// determinants in the order of the block kernels (dci_kernels.h). Matrix
// elements are those of the electronic Hamiltonian over the active orbitals,
// measured from the reference energy on the diagonal (no core energy).
//
// Integrals: h packed (p >= q at p(p+1)/2 + q, np = Norb(Norb+1)/2 doubles),
// V packed with 8-fold symmetry (np(np+1)/2 doubles).
#pragma once

#include <cstdint>

namespace kelvane {

// Largest explicit excitation-limited CI: NK(NK+1) stays within 32 bits.
constexpr int32_t kDciExplicitMaxDeterminants = 46340;

// Master only (other nodes return at once): the packed alpha and beta Fock
// matrices of the reference determinant (alpha orbitals 0..Na-1 and beta
// orbitals 0..Nb-1 occupied) and its electronic energy.
void dci_reference_fock(double* Fa, double* Fb, double* E_ref, const double* h, const double* V, int32_t Na,
                        int32_t Nb, int32_t Norb);

// The packed lower triangle of H - E_ref (element (I, J), I >= J, at
// I(I+1)/2 + J) over the CI space of level K, and E_ref. Collective; H, E_ref,
// h and V are significant on the master only. Stops with a message when the
// space has more than kDciExplicitMaxDeterminants determinants.
void dci_build_hamiltonian_blocks(double* H, double* E_ref, const double* h, const double* V, int32_t Na,
                                  int32_t Nb, int32_t Norb, int32_t K);

// The seven block kernels: B (row-major, rows the determinants of block
// (ka, kb), columns those of the column block named after the kernel) is
// overwritten with the elements of H - E_ref between the two blocks.
// Collective; the master's B and inputs carry the data. The column block:
//   same_block           (ka, kb)      both triangles
//   alpha_up_beta_down   (ka+1, kb-1)
//   alpha_down           (ka-1, kb)
//   beta_down            (ka, kb-1)
//   alpha_down_two       (ka-2, kb)
//   both_down            (ka-1, kb-1)
//   beta_down_two        (ka, kb-2)
// Callers pass only pairs of non-empty blocks.
void dci_hmat_same_block(double* B, const double* Fa, const double* Fb, const double* V, int32_t Na, int32_t Nb,
                         int32_t Norb, int32_t ka, int32_t kb);
void dci_hmat_alpha_up_beta_down(double* B, const double* V, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka,
                                 int32_t kb);
void dci_hmat_alpha_down(double* B, const double* Fa, const double* V, int32_t Na, int32_t Nb, int32_t Norb,
                         int32_t ka, int32_t kb);
void dci_hmat_beta_down(double* B, const double* Fb, const double* V, int32_t Na, int32_t Nb, int32_t Norb,
                        int32_t ka, int32_t kb);
void dci_hmat_alpha_down_two(double* B, const double* V, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka,
                             int32_t kb);
void dci_hmat_both_down(double* B, const double* V, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka, int32_t kb);
void dci_hmat_beta_down_two(double* B, const double* V, int32_t Na, int32_t Nb, int32_t Norb, int32_t ka,
                            int32_t kb);

}  // namespace kelvane
