// The electrostatic potential of the nuclei and the electron density at
// points, external point charges in the core Hamiltonian, the "$esp" block
// and charges fitted to a potential sampled at points.
//
// Atomic units throughout. V(P) = sum_A Z_A / |P - R_A| - int rho(r) / |P - r|,
// positive near a bare nucleus; the stored gradient is grad_P V (minus the
// field).
#pragma once

#include <cstdint>

namespace kelvane {

// Subtracts from each point's block the nuclear potential and its derivatives
// with respect to the point up to `order` (block layout of intd_field_values:
// V; x, y, z; xx, yy, zz, xy, xz, yz). The blocks then hold minus the nuclear
// terms, the sign in which the density terms are added. A point exactly on a
// nucleus gets nothing from that nucleus. Orders above 2 touch only the first
// ten entries of each block.
void prop_nuclear_potential_at_points(double* blocks, const double* points, const double* atoms,
                                      const double* charges, int32_t order, int32_t n, int32_t natoms);

// All nodes. V (order 0) or V and grad V (order >= 1) at the first 3n doubles
// of record `points`, from the nuclei of `molecule` and the packed density
// record `density` over `basis`; the output record gets the n potentials,
// then (order >= 1) n rows of three gradient components.
void prop_electrostatic_potential(const char* molecule, const char* basis, const char* density, const char* points,
                                  const char* output, int32_t n, int32_t order, int32_t relativistic,
                                  double threshold);

// All nodes. Adds to the packed core Hamiltonian record the attraction of the
// electrons to the n point charges of record `charges` at the points, and to
// *energy_constant (master) their interaction with the nuclei.
void prop_add_point_charges(const char* molecule, const char* basis, const char* hamiltonian, const char* points,
                            const char* charges, double* energy_constant, int32_t n, int32_t relativistic,
                            double threshold);

// Master only. The "$esp" block: positions and weights of record `points`,
// the n values of record `values` and, when `matrix` is not null, the lower
// triangle of that packed record row by row.
void prop_write_esp_block(const char* points, const char* values, const char* matrix, int32_t n);

// Net charge inside a closed surface by Gauss's law: -(1/4 pi) sum_i w_i
// (g_i . grad V_i), g the outward unit normals and w the surface elements.
double prop_gauss_law_charge(const double* gradients, const double* normals, const double* weights, int32_t n);

// Master only. Charges q on the natoms atoms minimising sum_k w_k (V_k -
// sum_j q_j / |r_k - R_j|)^2, printed with the intermediate results. The
// normal matrix is inverted on its eigenvalues of at least 1e-10 of the
// largest (the dropped count is printed); without points or without a
// positive weight the fit is skipped with a message and q is zero. residual
// (may be null): V_k - sum_j q_j / |r_k - R_j|. Returns the number of
// eigenvalues used (0 when skipped).
int32_t prop_fit_charges_least_squares(double* residual, const double* values, const double* points,
                                       const double* weights, const double* atoms, double* charges, int32_t n,
                                       int32_t natoms);

// Master only (returns at once elsewhere): the Gauss-law charge (when `print`
// is set), the fitted atomic charges and the residuals of the potential of
// record `potential` on the surface points of record `points` (7n doubles:
// positions, weights, normals).
void prop_fit_point_charges(const char* molecule, const char* points, const char* potential, int32_t n,
                            int32_t print);

// Master only. Fits the n rows of three values at the points (weights w) by
// the (lmax + 1)^2 real solid harmonics about the origin, printing the
// normal matrix "S:", the right-hand sides "p:", its eigenvalues "s:", the
// coefficients "c:", the values "r:" and the residuals "d:". Directions of
// the normal matrix below 1e-10 of its largest eigenvalue are left out.
void prop_fit_vector_field_harmonics(const double* values, const double* points, const double* weights, int32_t n,
                                     int32_t lmax);

// Task STERIC, all nodes: the probe (the last atom of "Molecule") is moved
// over the points of input group "steric" from index i on; `evaluate` (the
// energy engine, called with level 1) gives the energy and gradient at each,
// printed as "steric>" lines that are items of the group, so a run continues
// where an earlier one stopped. The interaction energies v = E - E0 of all n
// points are then fitted by charges on the other atoms. At most
// kStericMaxPoints points.
constexpr int32_t kStericMaxPoints = 5810;
void prop_steric_task(void (*evaluate)(int32_t level));

}  // namespace kelvane
