// One-electron and nuclear parts of the analytic derivatives of an SCF
// energy: the gradient (record of 3N doubles, x, y, z per atom), the
// one-electron Hessian with the dipole derivatives (packed over 3N + 3
// variables: the coordinates, then the field components) and the derivative
// matrices of the overlap and core Hamiltonian.
//
// Field convention: the energy depends on a homogeneous field F through
// F . mu, mu = sum_a Z_a R_a - <r>, so dH/dF_k = -r_k.
//
// Densities are packed records: D the total density, W the energy-weighted
// density with the sign the overlap term needs (the SCF stores it with its
// minus sign). The ECP record (or null) holds one AtomPotential per atom.
// The ECP record adds the effective core potentials (kind > 0) or the
// kinetic-energy corrections (kind < 0) to every driver. The level is the
// non-relativistic one (0) or the scalar-relativistic one (1, without
// effective core potentials); higher levels stop the run with a message. All
// drivers are collective.
#pragma once

#include <cstdint>

namespace kelvane {

// Overwrites `gradient` with: the nuclear repulsion (repulsion != 0), the
// overlap term tr(W dS), the kinetic term, the nuclear attraction
// (attraction != 0) and the field terms Z_a F - sum_k F_k dP_k/dR_a.
// field: 3 doubles (master; may be null elsewhere).
void jk_one_electron_gradient(const char* molecule, const char* basis, const char* ecp, const char* density,
                              const char* weighted_density, const char* gradient, const double* field,
                              int32_t repulsion, int32_t attraction, int32_t level, double threshold);

// Writes the packed (3N + 3)-variable Hessian: repulsion, overlap, kinetic
// and attraction second derivatives in the 3N head, rows 3N .. 3N + 2 the
// dipole derivatives Z_a delta_kc - dP_k/dR_(a,c), the field-field block 0.
void jk_one_electron_hessian(const char* molecule, const char* basis, const char* ecp, const char* density,
                             const char* weighted_density, const char* output, int32_t level, double threshold);

// 3N packed derivative matrices (index 3a + c) of the overlap and/or the core
// Hamiltonian (either record may be null); with the field flag three more
// follow: zero for the overlap, -r_x, -r_y, -r_z for the core Hamiltonian.
void jk_one_electron_derivative_matrices(const char* molecule, const char* basis, const char* ecp,
                                         const char* overlap, const char* core, int32_t level, int32_t field,
                                         double threshold);

}  // namespace kelvane
