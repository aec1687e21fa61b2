// Kernels of the panel form of the blocked exchange-correlation drivers: a
// block's basis values as rows over its points (grid_basis_panels), one row
// per function and component, so that the densities, the weighted potential
// rows and the matrix update are long loops over points and dense products
// over functions. Rows of points are padded with zeros to a multiple of
// four points (npp); rows of functions to a multiple of four functions
// (Kp).
//
// Every kernel here is deterministic and lane by lane: each result is one
// chain of operations in a fixed order, so that the AVX2 and plain forms
// give the same bits.
#pragma once

#include <cstdint>

namespace kelvane {

// The density and, with `gradient`, its derivatives at the npp points of a
// block from the value rows (planes[0], and planes[1..3] the x, y, z
// derivatives, row j at j ldp) and the products Q (Kb rows of stride ldq,
// Q = D_sub phi): out[p] = sum over j of phi_j(p) Q_j(p), and out[c npp + p]
// = 2 sum over j of dphi_j/dx_c(p) Q_j(p), each sum a chain of fused
// multiply-adds over j in ascending order.
void grid_panel_densities(double* out, const double* const* planes, int64_t ldp, const double* Q, int64_t ldq,
                          int32_t Kb, int32_t npp, bool gradient);

// The weighted potential rows of a block: r_j(p) = ((a0(p) phi_j(p) +
// ax(p) phi_j,x(p)) + ay(p) phi_j,y(p)) + az(p) phi_j,z(p) at r[j ldr + p],
// a = coefficients (4 rows of npp: a0, ax, ay, az); without `gradient`
// r_j(p) = a0(p) phi_j(p).
void grid_panel_potential_rows(double* r, int64_t ldr, const double* const* planes, int64_t ldp,
                               const double* a, int32_t Kb, int32_t npp, bool gradient);

// out[p ldo + j] = in[j ldi + p] for p < npp, j < Kb, and zero for Kb <= j
// < Kp (npp and Kp multiples of four).
void grid_panel_transpose(double* out, int64_t ldo, const double* in, int64_t ldi, int32_t Kb, int32_t Kp,
                          int32_t npp);

// The density records of np points (8 per point: the density and its
// gradient of alpha, then of beta; zero where not given) from the panel
// densities of `spins` spins (4 rows of npp per spin, as
// grid_panel_densities gives them), with `gradient` their gradients too.
void grid_panel_records(double* records, const double* sums, int32_t np, int32_t npp, int32_t spins,
                        bool gradient);

// Runs of consecutive global indices among the Kb ascending functions of a
// block: the starts in runs[0 .. n), then Kb; returns n.
int32_t grid_block_runs(int32_t* runs, const int32_t* functions, int32_t Kb);

// move(j, k) for every k < j < n, in tiles of 8 x 8 (the writes of a
// mirrored copy stay within a few cache lines).
template <class Move>
void grid_below_diagonal_in_tiles(int32_t n, Move&& move) {
  constexpr int32_t kTile = 8;
  for (int32_t j0 = 0; j0 < n; j0 += kTile)
    for (int32_t k0 = 0; k0 <= j0; k0 += kTile) {
      const int32_t j1 = j0 + kTile < n ? j0 + kTile : n;
      for (int32_t j = j0; j < j1; ++j) {
        const int32_t k1 = k0 + kTile < j ? k0 + kTile : j;
        for (int32_t k = k0; k < k1; ++k) move(j, k);
      }
    }
}

// The whole symmetric matrix (n x n, row-major) from its packed lower
// triangle.
void grid_unpack_symmetric(double* full, const double* packed, int32_t n);

// The square block of D (the whole matrix, rows of ldd) over the block's
// functions (rows of Kp, zero beyond Kb), copied run by run. `lower_doubled`
// instead gives the lower triangle with the elements below the diagonal
// doubled and zero above it (the local density is phi^T T phi).
void grid_gather_panel_density(double* dsub, const double* D, int64_t ldd, const int32_t* functions,
                               const int32_t* runs, int32_t nruns, int32_t Kb, int32_t Kp, bool lower_doubled);

// V(f_j, f_k) += M[j ldm + k] for k <= j < Kb over the runs (V packed).
void grid_scatter_panel_lower(double* V, const double* M, int64_t ldm, const int32_t* functions,
                              const int32_t* runs, int32_t nruns, int32_t Kb);

// One form of the two loop kernels by number, for the tests and
// benchmarks: 0 plain, 1 AVX2. False (nothing done) where the processor
// lacks the form's extensions or the vector forms are turned off.
bool grid_panel_densities_form(int32_t form, double* out, const double* const* planes, int64_t ldp,
                               const double* Q, int64_t ldq, int32_t Kb, int32_t npp, bool gradient);
bool grid_panel_transpose_form(int32_t form, double* out, int64_t ldo, const double* in, int64_t ldi, int32_t Kb,
                               int32_t Kp, int32_t npp);

}  // namespace kelvane
