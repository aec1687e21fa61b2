// Exact potentials at grid points for the grid-based Coulomb and exchange
// terms: the electrostatic potential of density matrices at every point, and
// the point-by-point contraction of the matrices V(p)_mn = integral of
// chi_m chi_n / |r - R_p| (a unit positive charge at point p) with grid-side
// vectors. No integrals are stored; the callers distribute the points over
// the nodes and sum where they need to.
//
// Grid-side arrays: w sets of n rows of P values, element (set c, function
// mu, point p) at (c n + mu) P + p. Potentials of densities: P values per
// density, density after density; a positive density gives positive values.
#pragma once

#include <cstdint>

namespace kelvane {

struct AtomBasis;
struct Basis;

// R[s P + p] += potential of packed density s (of ndens, one after another)
// at point p.
void intd_density_potential_at_points(double* R, const double* D, const double* positions, const Basis* basis,
                                      int32_t P, int32_t ndens, double threshold);

// The same for one atom pair: blocks holds ndens blocks of nf(B) rows by nf(A)
// columns (the off-diagonal pairs doubled by the caller).
void intd_pair_density_potential_at_points(double* R, const double* positions, const double* blocks,
                                           const AtomBasis* basis_a, const AtomBasis* basis_b,
                                           const double* centre_a, const double* centre_b, int32_t P, int32_t ndens,
                                           double threshold);

// out(p) += V(p) in(p) for every point p and each of the w sets.
// relativistic non-zero: the kinetically balanced basis, V(p) the potential
// of chi_mu chi_nu + (1/4) grad phi_mu . grad phi_nu (large plus small
// component, as the mode-1 attraction matrix).
void intd_point_potential_contraction(double* out, const double* in, const double* positions, const Basis* basis,
                                      int32_t P, int32_t w, int32_t relativistic, double threshold);

// The point-potential block of the group of la on A (columns) and the group
// of lb on B (rows): element (mu, nu, p) at (mu columns + nu) P + p. Returns 0
// without touching V when no primitive pair of the two groups survives.
int32_t intd_shell_pair_potential_at_points(double* V, const double* positions, const AtomBasis* basis_a,
                                            const AtomBasis* basis_b, const double* centre_a,
                                            const double* centre_b, int32_t P, int32_t la, int32_t lb,
                                            int32_t relativistic, double threshold);

// Copies one point's shell-pair block (for every shell of B, outer, and of A,
// inner, a (2lb+1) x (2la+1) block) into V at point index `point`, from
// column first_column and row first_row; V has `columns` columns.
void intd_scatter_point_block(double* V, const double* block, int32_t P, int32_t columns, int32_t point,
                              int32_t first_column, int32_t first_row, int32_t size_a, int32_t size_b,
                              int32_t shells_a, int32_t shells_b);

// The two halves of the contraction for one block of `rows` x `columns`
// vectors of P values (blocks[(i columns + j) P + p], row-major):
// out[j P + p] += sum over i of blocks(i, j, p) in[i P + p] (into columns), and
// out[i P + p] += sum over j of blocks(i, j, p) in[j P + p] (into rows).
void intd_grid_contract_into_columns(double* out, const double* in, const double* blocks, int32_t P,
                                     int32_t columns, int32_t rows);
void intd_grid_contract_into_rows(double* out, const double* in, const double* blocks, int32_t P, int32_t columns,
                                  int32_t rows);

}  // namespace kelvane
