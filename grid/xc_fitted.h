// Exchange-correlation integration for fitted densities: the density that
// enters the functional is a coefficient vector over the fitting basis
// ("Basis2"), one vector per spin, rho(r) = sum_k c_k chi_k(r).
//
// Conventions shared by every driver here:
//   fit vectors      nfit doubles per spin and set, set j at j nfit; each the
//                    density of one spin (closed shell: pass the alpha
//                    vectors for both and read the alpha results);
//   atomic density   the fit coefficients of the superposed free-atom
//                    densities (record "atomic_d"), nfit doubles;
//   point weights    one double per point of the selected grid in grid order
//                    (atom, radial shell, sphere point), as
//                    grid_point_weights_fitted gives them;
//   grid selector    non-zero grid 1, zero grid 2 of the Grid;
//   partitions       Grid::partition negative: the distance-decay ("NEW")
//                    partition; anything else (0 and 4 alike): the
//                    atomic-density partition from the atomic density.
// Every node calls the drivers; on nodes other than the master every buffer
// may be null (the driver then takes its own). The points of each Lebedev
// sphere are dealt out by their index within the sphere and the results
// summed onto the master, where they are complete.
//
// The drivers work with gradient-corrected functionals at most: a VGGA
// model potential (functional type 2) is refused with a message.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct FunctionalDescriptor;
struct Grid;
struct Molecule;
struct XcPointDensity;

// ------------------------------------------------------------ point kernels

// rho (and with the gradient flag its x, y, z derivatives) from the K
// significant functions at a point: values h per function, fit indices.
void grid_point_density_fitted(XcPointDensity* out, const double* coefficients,
                               const double* values, const int32_t* function_indices, int32_t h,
                               int32_t K, int32_t gradient);
// V[n_i] += w (v_rho phi_i + v_x phi_x,i + v_y phi_y,i + v_z phi_z,i) for the K
// functions (the first term alone with the flag clear); `record` is the
// four first derivatives of one spin.
void grid_point_vector_fitted(const double* record, double w, double* V, const double* values,
                              const int32_t* function_indices, int32_t h, int32_t K,
                              int32_t gradient);

// ------------------------------------------------------------ point weights

// Quadrature weight times partition weight of every point of the selected
// grid (npoints doubles), and optionally its coordinates (3 per point).
void grid_point_weights_fitted(const Molecule* mol, Basis* fit, const Grid* grid, double* weights,
                               double* coordinates, const double* atomic_density,
                               int32_t grid_selector);

// ------------------------------------------------------------ energy and potential

// Ex[j], Ec[j] and the potential vectors Va, Vb (nfit per set) of `sets`
// density sets. Points are taken in blocks that share the basis values.
void grid_xc_energy_potential_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                     const double* weights, const double* alpha,
                                     const double* beta, double* Va, double* Vb, double* Ex,
                                     double* Ec, const FunctionalDescriptor* functional,
                                     int32_t sets, int32_t closed_shell, int32_t grid_selector);
// The same results point by point (the reference of the blocked loop).
void grid_xc_energy_potential_fitted_pointwise(const Molecule* mol, Basis* fit, const Grid* grid,
                                               const double* weights, const double* alpha,
                                               const double* beta, double* Va, double* Vb,
                                               double* Ex, double* Ec,
                                               const FunctionalDescriptor* functional,
                                               int32_t sets, int32_t closed_shell,
                                               int32_t grid_selector);

// The functionals with an expansion order: the energy expanded to first or
// second order about the reference density (half the atomic density per
// spin). Inputs: the alpha and beta differences from the reference and the
// reference vector. E_ref is the energy of the reference, E_delta the
// change; Va, Vb the expanded potentials.
void grid_xc_energy_potential_expanded(const Molecule* mol, Basis* fit, const Grid* grid,
                                       const double* weights, const double* alpha_difference,
                                       const double* beta_difference, const double* reference,
                                       double* Va, double* Vb, double* E_ref, double* E_delta,
                                       const FunctionalDescriptor* functional,
                                       int32_t closed_shell, int32_t grid_selector);

// ------------------------------------------------------------ adaptive grid

// Chooses the Lebedev size of every radial shell (both codes) from the
// exchange-correlation energy of the density, shell by shell, and sets the
// frames and point counts of the Grid. With Grid::use43 set the descriptor
// (the caller's copy) is turned into pure Slater exchange.
void grid_construct_adaptive_fitted(const Molecule* mol, Basis* fit, Grid* grid,
                                    const double* alpha, const double* beta,
                                    const double* atomic_density,
                                    FunctionalDescriptor* functional, int32_t closed_shell,
                                    int32_t grid_selector);

// ------------------------------------------------------------ nuclear gradient

// rho (and gradient) at a point with the derivatives by the positions of
// the n listed atoms: 3n records of 8 doubles (NuclearDensityDerivatives).
void grid_point_density_nuc1_fitted(XcPointDensity* out, double* derivatives,
                                    const double* coefficients, const double* values,
                                    const int32_t* function_indices, const int32_t* atom_offsets,
                                    int32_t h, int32_t n, int32_t gradient);
// Adds the exchange-correlation gradient of `sets` density sets to the
// gradient arrays (3N doubles per set) on grid 1.
void grid_xc_gradient_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                             const double* alpha, const double* beta,
                             const double* atomic_density, double* gradient,
                             const FunctionalDescriptor* functional, int32_t sets,
                             int32_t closed_shell);

// The gradient of the expanded energy (functionals with an expansion
// order) from the alpha and beta differences and the reference vector (half
// the atomic density, which also drives the atomic-density partition); one
// set, added to `gradient`.
void grid_xc_gradient_expanded(const Molecule* mol, Basis* fit, const Grid* grid,
                               const double* alpha_difference, const double* beta_difference,
                               const double* reference, double* gradient,
                               const FunctionalDescriptor* functional, int32_t closed_shell);
// The gradient of the excited-state energy density f(G) + d1 . P +
// (1/4) T . d2 . T: ground (G), linear (P) and quadratic (T) densities per
// spin and set; added to the gradient arrays.
void grid_xc_excited_gradient_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                     const double* ground_alpha, const double* ground_beta,
                                     const double* linear_alpha, const double* linear_beta,
                                     const double* quadratic_alpha, const double* quadratic_beta,
                                     const double* atomic_density, double* gradient,
                                     const FunctionalDescriptor* functional, int32_t sets,
                                     int32_t closed_shell);

// ------------------------------------------------------------ nuclear derivatives

// One point's contribution to the nuclear derivatives of the potential
// vectors of one spin (3N rows of nfit, row 3B + c): d1 the spin's first
// derivatives, Y the derivatives of d1 by the listed atoms (3n records of 8),
// w and dw the weight and its derivatives; values h per function.
void grid_point_vector_nuc1_fitted(const double* d1, const double* Y, double w, const double* dw,
                                   double* out, const double* values,
                                   const int32_t* function_indices, const int32_t* atom_offsets,
                                   const int32_t* atom_list, int32_t h, int32_t K, int64_t nfit,
                                   int32_t own, int32_t n, int32_t gradient);
// d V_k / d R_(B,c) at fixed fit coefficients for every set and spin
// (3N x nfit per set, overwritten); closed shell only the alpha arrays.
void grid_xc_potential_derivatives_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                          const double* alpha, const double* beta,
                                          const double* atomic_density, double* out_alpha,
                                          double* out_beta,
                                          const FunctionalDescriptor* functional, int32_t sets,
                                          int32_t closed_shell);
// The density at a point with its first and second derivatives by the
// listed atoms' positions (NuclearDensityHessian, lower blocks written).
void grid_point_density_nuc2_fitted(XcPointDensity* out, double* derivatives, double* hessian,
                                    const double* coefficients, const double* values,
                                    const int32_t* function_indices, const int32_t* atom_offsets,
                                    int32_t h, int32_t n, int32_t gradient);
// Adds the second nuclear derivatives of the energy at fixed coefficients to
// packed Hessians (3N(3N+1)/2 per set).
void grid_xc_hessian_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                            const double* alpha, const double* beta,
                            const double* atomic_density, double* hessian,
                            const FunctionalDescriptor* functional, int32_t sets,
                            int32_t closed_shell);

// ------------------------------------------------------------ tabulation

// rho and its gradient (4 doubles per point) of one fit vector at every
// point of the selected grid, in grid order; no weights applied.
void grid_fitted_density_on_grid(const Molecule* mol, Basis* fit, const Grid* grid,
                                 double* records, const double* coefficients,
                                 int32_t grid_selector);

// ------------------------------------------------------------ responses

// Kernel response: for each of G ground sets (nfit per spin, set l at
// l nfit) and its P perturbed densities (perturbation k of set l at
// (l P + k) nfit), the change of the potential vectors to first order,
// written to the outputs (same layout as the perturbed vectors).
void grid_xc_kernel_response_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                    const double* weights, const double* ground_alpha,
                                    const double* ground_beta, const double* perturbed_alpha,
                                    const double* perturbed_beta, double* out_alpha,
                                    double* out_beta, const FunctionalDescriptor* functional,
                                    int32_t G, int32_t P, int32_t closed_shell,
                                    int32_t grid_selector);
// The second-order response: the third derivative contracted twice with
// the same perturbed density (no factor 1/2).
void grid_xc_third_order_response_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                         const double* weights, const double* ground_alpha,
                                         const double* ground_beta,
                                         const double* perturbed_alpha,
                                         const double* perturbed_beta, double* out_alpha,
                                         double* out_beta, const FunctionalDescriptor* functional,
                                         int32_t G, int32_t P, int32_t closed_shell,
                                         int32_t grid_selector);
// The kernel as a matrix over the fitting functions on grid 1 (weights
// computed here): closed shell the packed (A_aa + A_ab) kernel; open shell
// spin block -1 the packed alpha-alpha block, 1 the packed beta-beta block,
// 0 the square alpha-beta block (row j: function j on the beta side). Any
// other spin block is refused with a message.
void grid_xc_kernel_matrix_fitted(const Molecule* mol, Basis* fit, const Grid* grid,
                                  const double* alpha, const double* beta,
                                  const double* atomic_density, double* matrix,
                                  const FunctionalDescriptor* functional, int32_t spin_block,
                                  int32_t closed_shell);

}  // namespace kelvane
