// Point kernels of the density-matrix exchange-correlation drivers: the
// density of one spin at a grid point from a packed density matrix over the
// functions significant there, one point's contribution to a packed
// potential matrix, the explicit nuclear-derivative terms of that
// contribution, and the services over explicit lists of points.
//
// Inputs at a point: K significant functions with increasing global indices
// (function_indices), their values, h doubles per function in the component
// order of the basis-value routines (value; x, y, z; xx, yy, zz, xy, xz,
// yz). Point density records: 8 doubles (rho, gradient x, y, z, tau,
// lambda, kappa, unused). Point potential records: v_rho, v_x, v_y, v_z,
// v_tau.
#pragma once

#include <cstdint>

namespace kelvane {

struct Basis;
struct Grid;
struct Molecule;

// rho.
void grid_point_density(double* record, const double* D, const double* values,
                        const int32_t* function_indices, int32_t h, int32_t K);
// rho and its gradient (h at least 4).
void grid_point_density_gradient(double* record, const double* D, const double* values,
                                 const int32_t* function_indices, int32_t h, int32_t K);
// The four above and tau = sum over c of phi_c . D phi_c.
void grid_point_density_kinetic(double* record, const double* D, const double* values,
                                const int32_t* function_indices, int32_t h, int32_t K);
// The five above and lambda = L . D phi, kappa = L . D L with L the
// Laplacian row (h = 10).
void grid_point_density_laplacian(double* record, const double* D, const double* values,
                                  const int32_t* function_indices, int32_t h, int32_t K);

// V(n_i, n_k) += w v_rho phi_i phi_k for k <= i.
void grid_point_matrix(double* V, const double* v, const double* values,
                       const int32_t* function_indices, double w, int32_t h, int32_t K);
// r_k = w (v_rho phi_k / 2 + v_x phi_x,k + v_y phi_y,k + v_z phi_z,k);
// V(n_i, n_k) += phi_k r_i + r_k phi_i.
void grid_point_matrix_gradient(double* V, const double* v, const double* values,
                                const int32_t* function_indices, double w, int32_t h, int32_t K);
// As the gradient kernel, plus w v_tau (grad phi_i . grad phi_k).
void grid_point_matrix_kinetic(double* V, const double* v, const double* values,
                               const int32_t* function_indices, double w, int32_t h, int32_t K);

// The same densities and matrix updates for S sets at once, every value of
// set s bit for bit what the single-set kernel gives it: the densities
// interleaved by set (element e of the packed set s at Dsets[e S + s]), the
// records 8 apart; the potentials of the sets 8 apart at v and the packed
// matrices interleaved as the densities. One gather of the packed rows and
// one scattered update of each element serve all sets (the single-set
// kernels' cache misses, once for S sets). gradient: the kernels of
// grid_point_density_gradient and grid_point_matrix_gradient, else those of
// grid_point_density and grid_point_matrix.
void grid_point_density_sets(double* records, const double* Dsets, int32_t S, const double* values,
                             const int32_t* function_indices, int32_t h, int32_t K, bool gradient);
void grid_point_matrix_sets(double* Vsets, int32_t S, const double* v, const double* values,
                            const int32_t* function_indices, double w, int32_t h, int32_t K, bool gradient);

// Explicit nuclear-derivative terms of one point's matrix contribution: the
// 3N packed derivative matrices (matrix of coordinate c of atom B at offset
// (3B + c) nbf(nbf+1)/2) receive the change of the point's contribution when
// the functions of a listed atom other than the own one (list position own)
// move; the own atom receives the opposite. Local: h at least 4; gradient:
// h at least 10.
void grid_point_matrix_nuc1(double* dV, const double* v, const double* values,
                            const int32_t* function_indices, const int32_t* atom_offsets,
                            const int32_t* atom_list, double w, int32_t nbf, int32_t h, int32_t K,
                            int32_t own, int32_t n);
void grid_point_matrix_gradient_nuc1(double* dV, const double* v, const double* values,
                                     const int32_t* function_indices, const int32_t* atom_offsets,
                                     const int32_t* atom_list, double w, int32_t nbf, int32_t h,
                                     int32_t K, int32_t own, int32_t n);

// ------------------------------------------------------------ listed points
// No messages: callers hand each node a slice of points and sum themselves.
// g = 1: 4 doubles per point record (rho and gradient; v_rho and v_x,y,z),
// g = 0: 1. Extents are set at `threshold` on entry.

// Coordinates of every point of the selected grid in grid order.
void grid_point_coordinates(double* coordinates, const Molecule* molecule, const Grid* grid,
                            int32_t selector);
void grid_density_at_points(double* records, const double* points, const double* D, Basis* basis,
                            double threshold, int32_t g, int32_t n);
// Per point: the record of D, then those of the m set matrices.
void grid_density_at_points_sets(double* set_records, double* records, const double* points,
                                 const double* sets, const double* D, Basis* basis,
                                 double threshold, int32_t g, int32_t n, int32_t m);
void grid_matrix_from_point_potentials(double* V, const double* potentials, const double* weights,
                                       const double* points, Basis* basis, double threshold,
                                       int32_t g, int32_t n);
void grid_matrices_from_point_potentials(double* V, const double* potentials,
                                         const double* weights, const double* points, Basis* basis,
                                         double threshold, int32_t g, int32_t n, int32_t m);

}  // namespace kelvane

namespace kelvane {

// ------------------------------------------------------------ nuclear derivatives at points
// Point weights of the slice [a, a + b) of the selected grid's points (grid
// order) with their derivatives by the 3N atom coordinates, the spheres
// moving with their atoms; outputs indexed by the position in the slice.
void grid_point_weight_gradients(double* weights, double* gradients, double* coordinates,
                                 int32_t* owners, Basis* basis, const Grid* grid,
                                 int32_t selector, int32_t a, int32_t b);
// gradient += sum over the slice of f_p dw_p/dR.
void grid_add_weight_gradients(double* gradient, const double* factors, Basis* basis,
                               const Grid* grid, int32_t selector, int32_t a, int32_t b);
// Packed H += sum over the slice of f_p d2w_p + u_p dw_p^T + dw_p u_p^T
// (u_p: 3N per point).
void grid_add_weight_hessians(double* hessian, const double* factors, const double* vectors,
                              Basis* basis, const Grid* grid, int32_t selector, int32_t a,
                              int32_t b);

// Density records (4 or 1 per point) and their derivatives by the atom
// coordinates at explicit points that move with their owner atoms: rows of
// 12N (g = 1: element m of atom B, direction c at 12B + 4c + m) or 3N.
void grid_density_derivatives_at_points(double* records, double* rows, const double* points,
                                        const int32_t* owners, const double* D, Basis* basis,
                                        double threshold, int32_t g, int32_t n);
// gradient += sum over points of f_p v_p . d(record_p)/dR (potentials 4
// doubles apart; g = 0 reads the first).
void grid_add_density_gradient_terms(double* gradient, const double* D, const double* potentials,
                                     const double* factors, const double* points,
                                     const int32_t* owners, Basis* basis, double threshold,
                                     int32_t g, int32_t n);
// Packed H += sum over points of f_p (v_p . d2 record + d record^T K_p d
// record); vectors (3N per point) += v_p . d record. Kernel records: 10
// doubles per point (rho rho, rho x, rho y, rho z, xx, xy, yy, xz, yz, zz).
void grid_add_density_hessian_terms(double* hessian, double* vectors, const double* D,
                                    const double* potentials, const double* kernels,
                                    const double* factors, const double* points,
                                    const int32_t* owners, Basis* basis, double threshold,
                                    int32_t g, int32_t n);
// 3N derivative matrices += the explicit terms of the moving functions with
// w_p v_p, plus the records w_p dv_p/dx + dw_p/dx v_p through the point
// matrix kernels (potential records 4 or 1 doubles apart; derivative
// records 3N per point).
void grid_matrix_derivatives_from_point_potentials(double* matrices,
                                                   const double* potential_derivatives,
                                                   const double* weight_gradients,
                                                   const double* potentials,
                                                   const double* weights, const double* points,
                                                   const int32_t* owners, Basis* basis,
                                                   double threshold, int32_t g, int32_t n);

}  // namespace kelvane
