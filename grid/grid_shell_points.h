// Point sets that are not the adaptive molecular grid: the explicit shell
// grid (record "sGrid", radial shells given per element) expanded into
// weighted points under the fuzzy-cell partition, and the moves between the
// basis and a list of points (weighted overlap, function values, weighted
// projection, dense value table).
//
// Matrices: S packed symmetric nbf x nbf; A nbf x nbf row-major (row mu the
// coefficients of basis function mu in the nbf target functions); X nbf x n
// row-major (row r: target function r at the n points); Y nbf x nbf
// row-major; the dense table n x nbf row-major.
#pragma once

#include <cstdint>

#include "grid/grid_record.h"

namespace kelvane {

struct Basis;

// Weights (and coordinates) of all points of the shell grid in grid order
// (atom, shell, sphere point), every point's weight the shell weight times
// its Lebedev weight times the fuzzy-cell weight (4 steps) of its atom. All
// nodes call; sphere points are dealt out over the nodes and the weights
// summed onto the master, where they are complete. Other nodes may pass
// null for both outputs; coordinates are written on the master only.
void grid_shell_grid_weights(double* weights, double* coordinates, const double* atom_coordinates,
                             const ShellGrid* set);
// The points of the shells whose entry of the shell-to-node map equals
// `node`, in grid order, computed wholly by the calling node; returns their
// number.
int32_t grid_shell_grid_node_points(double* weights, double* coordinates,
                                    const double* atom_coordinates, const ShellGrid* set,
                                    const int32_t* shell_node_map, int32_t node);

// S += sum over points of w_p phi(p) phi(p)^T (extents set at `cutoff`).
void grid_overlap_on_points(double* S, const double* points, const double* point_weights,
                            Basis* basis, double cutoff, int32_t n);
// X[r][p] = sum over mu of A[mu][r] phi_mu(p).
void grid_functions_to_points(double* X, const double* A, const double* points, Basis* basis,
                              double cutoff, int32_t n);
// Y[mu][r] += sum over p of w_p phi_mu(p) X[r][p].
void grid_points_to_functions(double* Y, const double* X, const double* points,
                              const double* point_weights, Basis* basis, double cutoff, int32_t n);
// table[p][mu] = phi_mu(p), all atoms, with the extents already set.
void grid_basis_values_dense(double* table, const double* points, Basis* basis, int32_t n);

}  // namespace kelvane
