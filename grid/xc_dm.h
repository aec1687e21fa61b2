// Exchange-correlation integration over the molecular grid for densities
// given as packed density matrices over the orbital basis: the expansion of
// a settled Grid into weighted points, the adaptive choice of every shell's
// Lebedev rule, the energies and Kohn-Sham matrices, the kernel response to
// perturbed density matrices, the nuclear gradient, the nuclear derivatives
// of the matrices and the second nuclear derivatives.
//
// Every driver runs on every node: the master holds the inputs and the
// results, the other nodes may pass null for every buffer and take their
// own; inputs are broadcast from the master, the points of each Lebedev
// sphere are dealt out by their index within the sphere (point j to node
// j mod nodes), and partial results are summed onto the master.
//
// Density matrices are those of one spin each; with the closed-shell flag
// only Da is read (the beta density equals it) and only the alpha results
// are formed (callers may pass the same buffer for both spins). Grid
// selector: non-zero grid 1, zero grid 2.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct FunctionalDescriptor;
struct Grid;
struct Molecule;

// Weights of all points of the selected grid in grid order (and, when asked
// for, their coordinates and owning atoms), on the master.
void grid_expand_points(double* weights, double* coordinates, int32_t* atom_of_point, Basis* basis,
                        const Grid* grid, int32_t selector);

// Chooses the Lebedev rule of every radial shell of both grids from the
// exchange-correlation energy of the density (Slater exchange with use43
// set, which overwrites the descriptor), recomputes the atom frames and the
// point counts, and prints one progress line per pass.
void grid_construct_adaptive(Basis* basis, Grid* grid, const double* Da, const double* Db,
                             FunctionalDescriptor* functional, int32_t closed_shell,
                             int32_t selector);
// The shells' values are summed from blocks of sphere points (basis values,
// gathered D and dense products per block); on = 1 makes the construction
// evaluate them point by point with the point kernels instead, the
// reference the blocked evaluation is tested against. Returns the previous
// setting.
int32_t grid_construct_adaptive_pointwise(int32_t on);

// Ex, Ec and the potential matrices Va = dE/dDa, Vb = dE/dDb (packed), with
// the point weights of the selected grid.
void grid_xc_energy_matrix(double* Ex, double* Ec, double* Va, double* Vb, const double* Da,
                           const double* Db, Basis* basis, const Grid* grid, const double* weights,
                           const FunctionalDescriptor* functional, int32_t closed_shell,
                           int32_t selector);
// Keeping the block basis values of grid_xc_energy_matrix from one call to
// the next (an SCF at one geometry calls it with the same basis and grid in
// every iteration): keep takes a pool block of `bytes` (nothing when bytes
// <= 0) on this node, which the calls fill block by block and then read
// instead of evaluating the basis again; a block whose points, basis or
// grid differ from the kept record is evaluated again and kept anew. The
// values used are the same either way. trim shrinks the block to what is
// kept when it is the newest pool block; forget releases it (and, as pool
// blocks go, every newer one). kept: bytes in use.
void grid_xc_keep_block_values(int64_t bytes);
void grid_xc_trim_block_values();
void grid_xc_forget_block_values();
int64_t grid_xc_kept_block_value_bytes();

// Adds to the n response matrices of each spin the kernel applied to the n
// perturbed density matrices (grid 1).
void grid_xc_kernel_response(double* Va, double* Vb, const double* Pa, const double* Pb,
                             const double* Da, const double* Db, Basis* basis, const Grid* grid,
                             const double* weights, const FunctionalDescriptor* functional,
                             int32_t closed_shell, int32_t n);

// Adds dE/dR (3N) on the moving grid 1, point weights recomputed.
void grid_xc_gradient(double* gradient, const double* Da, const double* Db, Basis* basis,
                      const Grid* grid, const FunctionalDescriptor* functional,
                      int32_t closed_shell);
// Adds dVa/dR and dVb/dR at fixed density matrices: 3N packed matrices per
// spin, the matrix of coordinate c of atom B at offset (3B + c) nbf(nbf+1)/2.
void grid_xc_matrix_derivatives(double* Fa, double* Fb, const double* Da, const double* Db,
                                Basis* basis, const Grid* grid,
                                const FunctionalDescriptor* functional, int32_t closed_shell);
// Adds d2E/dR dR (packed lower triangle over the 3N coordinates).
void grid_xc_hessian(double* hessian, const double* Da, const double* Db, Basis* basis,
                     const Grid* grid, const FunctionalDescriptor* functional,
                     int32_t closed_shell);

// Deals the sphere points as node `node` of `nodes` instead of the run's
// own place (nodes 0 restores it); lets a single process check that the
// shares of several nodes add up to the whole.
void grid_xc_set_point_share(int32_t node, int32_t nodes);

}  // namespace kelvane

namespace kelvane {

// ------------------------------------------------------------ VGGA model potentials
// Va(mu, nu) = sum over points of w v_a phi_mu phi_nu with v_a the model
// potential of the alpha density (likewise Vb); no energy. Atoms and
// centres from the Molecule.
void grid_xc_energy_matrix_vgga(const Molecule* molecule, Basis* basis, const Grid* grid,
                                const double* weights, const double* Da, const double* Db,
                                double* Va, double* Vb, const FunctionalDescriptor* functional,
                                int32_t closed_shell, int32_t selector);
// gradient[k] = sum over points of w sum over spins rho1_s dv_s/dp[k], v_s
// the potential of D0_s and rho1_s the density of D1_s (vgga_terms doubles).
void grid_xc_parameter_gradient_vgga(const Molecule* molecule, Basis* basis, const Grid* grid,
                                     const double* weights, const double* Da0, const double* Db0,
                                     const double* Da1, const double* Db1, double* gradient,
                                     const FunctionalDescriptor* functional, int32_t closed_shell,
                                     int32_t selector);

// ------------------------------------------------------------ density-difference expansion
// Ex, Ec and Va, Vb at the reference density; the VGGA family through the
// kinetic-ratio exchange kernel (Ex only).
void grid_xc_expansion_energy_matrix(const Molecule* molecule, Basis* basis, const Grid* grid,
                                     const double* weights, const double* Da, const double* Db,
                                     double* Va, double* Vb, double* Ex, double* Ec,
                                     const FunctionalDescriptor* functional, int32_t closed_shell,
                                     int32_t selector);
// First-order (kernel) and second-order (third derivatives contracted twice
// with the same perturbation) responses of the potential to n perturbed
// density matrices per spin; the response matrices are cleared first.
void grid_xc_expansion_linear_response(const Molecule* molecule, Basis* basis, const Grid* grid,
                                       const double* weights, const double* Da, const double* Db,
                                       const double* Pa, const double* Pb, double* Va, double* Vb,
                                       const FunctionalDescriptor* functional, int32_t n,
                                       int32_t closed_shell, int32_t selector);
void grid_xc_expansion_quadratic_response(const Molecule* molecule, Basis* basis,
                                          const Grid* grid, const double* weights,
                                          const double* Da, const double* Db, const double* Pa,
                                          const double* Pb, double* Va, double* Vb,
                                          const FunctionalDescriptor* functional, int32_t n,
                                          int32_t closed_shell, int32_t selector);
// Slater exchange of one spin scaled by the von Weizsaecker ratio
// |g|^2 / (4 rho tau): returns the energy density and writes v_rho, v_x,
// v_y, v_z, v_tau; zero below rho 1e-10 (and where tau is not positive).
double grid_kinetic_ratio_exchange(const double* density, double* potential);

}  // namespace kelvane
