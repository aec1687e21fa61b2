// The integral and gradient stages of the Dirac-Coulomb Hartree-Fock and MP2
// drivers: the one-electron spinor matrices with the nuclear repulsion, the
// stored four-index list "Vnnnn" of each node, the stored three-index
// Coulomb-type integrals ("Vmnn" with layout "Imnn", by atom rows), and the
// one- and two-electron parts of the nuclear gradient. Every function is
// collective; records named "master" exist on the master only.
#pragma once

#include <cstdint>

namespace kelvane {

// S, H (= T + nuclear attraction) and T, packed Hermitian over the n = 2N
// spinor functions (master); returns E_nn on the master.
double dc_one_electron_integrals(const char* molecule, const char* basis, const char* S, const char* H,
                                 const char* T, double cutoff);
// "Qnn" (shell-pair estimates, master) and the node's "Vnnnn"; prints the
// counts and the sparsity.
void dc_two_electron_integrals(const char* molecule, const char* basis, const char* estimates, const char* list,
                               double cutoff);
// "Qnn" (master) and the node's layout and values records of the atom rows
// it owns; prints the counts and the sparsity.
void dc_coulomb_type_integrals(const char* molecule, const char* basis, const char* fit, const char* estimates,
                               const char* layout, const char* values, double cutoff);
// gradient (master) := the nuclear repulsion and one-electron terms of the
// density D and the energy-weighted density W.
void dc_one_electron_gradient(const char* molecule, const char* basis, const char* D, const char* W,
                              const char* gradient, double cutoff);
// gradient (master) += the terms of the two-particle density held in the
// node's list.
void dc_two_electron_gradient(const char* molecule, const char* basis, const char* list, const char* gradient,
                              double cutoff);

}  // namespace kelvane
