// Two-electron part of the nuclear gradient from stored pair densities, and
// the moment-weight term.
//
// Before the two-electron drivers run, the values of every node's
// IntegralBlockList record have been replaced by the two-particle density
// (pair_densities.h); the drivers walk the list, recompute the first
// derivatives of every labelled shell quartet and contract them with the
// density found there, weighted by w = 1/2 (i = j) x 1/2 (k = l) x 1/2
// ((i,j) = (k,l)). Centre roles of a label (i j | k l): A = j, B = i, C = l,
// D = k. Gradients are 3N doubles (x, y, z per atom, hartree/bohr).
//
// All functions are collective. The drivers' gradient buffer is used on the
// master only (other nodes may pass null); the node contributions are summed
// onto it.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;

// Adds the two-electron gradient to the gradient record (3N doubles at
// offset 0, read and written by the master). level: Hamiltonian level
// (record "four"; 0, or 1 for the scalar-relativistic list; 2 and above stop
// the run with a message);
// routine: record "v_alg" (1 the shell-class member, else by the basis's
// contraction type: 0 segmented, else contracted). The dispatcher passes
// "Molecule", "Basis", "VNNNN", "Gradient", "four", "v_alg" and the first
// integral cut-off.
void jk_stored_two_electron_gradient(const char* molecule, const char* basis, const char* integrals,
                                     const char* gradient, int32_t level, int32_t routine, double threshold);

// The family members, twins of the store members that wrote the list.
void jk_gradient_stored_segmented(const char* integrals, double* gradient, const Basis* basis, double threshold);
void jk_gradient_stored_contracted(const char* integrals, double* gradient, const Basis* basis, double threshold);
void jk_gradient_stored_classes(const char* integrals, double* gradient, const Basis* basis, double threshold);

// Undifferentiated twin of the segmented member: *out (master) = sum over
// the weighted blocks of all nodes of block . integrals.
void jk_pair_density_contraction(const char* integrals, double* out, const Basis* basis, double threshold);

// Adds the contraction of the three packed weight matrices (x, y, z) of
// `weights` with the derivatives of the dipole-moment integrals to the
// gradient record; a null weight record does nothing. The dispatcher passes
// "Molecule", "Basis", "Wxyz" or null, "Gradient" and the integral cut-off,
// at Hamiltonian level 0 only.
void jk_moment_weight_gradient(const char* molecule, const char* basis, const char* weights, const char* gradient,
                               double threshold);

}  // namespace kelvane
