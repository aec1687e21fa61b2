// Pieces shared by the fitted-density exchange-correlation drivers: their
// pool work blocks, the walk over radial shells, the check of the
// functional type, and the fitting-function values of a block of points.
#pragma once

#include <cstdint>

#include "grid/grid_point_nuclear.h"

namespace kelvane {

struct Basis;
struct FunctionalDescriptor;
struct Grid;
struct Molecule;

// Work of one driver, taken from the pool in this order: the sphere buffer
// (5810 points, then their weights), the integer block (atom list N + 1,
// atom offsets N + 1, function indices nfit) and the values block (h nfit
// values, then N atom scales).
struct FittedWork {
  double* sphere;
  double* sphere_weights;
  int32_t* list;
  int32_t* offsets;
  int32_t* index;
  double* values;
  double* scales;
};
FittedWork fitted_take_work(const Basis* fit, int32_t natoms, int32_t h);
void fitted_release_work(FittedWork& work);

// Stops the run with a message when the descriptor is a VGGA model
// potential: the fitted drivers read values with the stride of gradient
// functionals at most. `what` names the calculation.
void fitted_require_gga(const FunctionalDescriptor* functional, const char* what);

// The radial shell j of atom a: radius, atom list of the fitting-function
// extents (own position in *own; returns the list length) and the sphere of
// `code` points with the quadrature weights (Lebedev weight x 4 pi r^2 w_r).
int32_t fitted_place_shell(FittedWork& work, int32_t* own, const Basis* fit, const Grid* grid,
                           const double* coordinates, int32_t natoms, int32_t a, int32_t j,
                           int32_t code);

// The node count and own node number; the shells of atom a; the code of
// shell j of atom a on grid 1 (selector non-zero) or grid 2.
int32_t fitted_node_count();
int32_t fitted_node_number();
int32_t fitted_shell_count(const Grid* grid, int32_t a);
int32_t fitted_shell_code(const Grid* grid, int32_t a, int32_t j, int32_t grid_selector);

// The start of a nuclear-derivative driver on grid 1: refuses VGGA
// descriptors (naming `what`), starts the timer `timer`, takes the work
// blocks for h values per function and sets the fitting-function extents
// at the grid-1 cut-off and the partition scales.
FittedWork fitted_begin_nuclear(const FunctionalDescriptor* functional, const char* what,
                                const char* timer, Basis* fit, const Grid* grid, int32_t natoms,
                                int32_t h);

// Partition scales of the distance-decay partition (into work.scales) when
// the Grid selects it.
void fitted_partition_scales(FittedWork& work, const Basis* fit, const Grid* grid);

// Partition weight of the own atom (order 0) at point p for the shell's
// list, multiplied into *w: distance decay or atomic density (values with
// `stride` per function of the listed atoms at the point, from the value
// routines with the atom offsets of the list).
void fitted_partition_weight(double* w, double* gradient, double* hessian, const FittedWork& work,
                             const Grid* grid, const double* coordinates,
                             const double* atomic_density, const double* point, int32_t own,
                             int32_t n, int32_t stride, int32_t order);

// Fitting-function values of derivative order 0 to 3 at a point for the
// atoms of work.list (into work.values, work.index, work.offsets); returns
// the number of significant functions.
int32_t fitted_point_values(FittedWork& work, const Basis* fit, const double* point, int32_t order);

// The point walk of the nuclear-derivative drivers on grid 1: for every
// sphere point of this node, the values of `order` at the point, the point
// weight w with its derivatives dw by the n listed atoms (and d2w when not
// null), completed for the own atom by translational invariance; then
// fn(w, n, own, K). The fitting-function extents and partition scales must
// be set.
template <class Fn>
void fitted_nuclear_walk(const double* coordinates, int32_t natoms, const Basis* fit,
                         const Grid* grid, FittedWork& work, const double* atomic_density,
                         int32_t order, double* dw, double* d2w, Fn&& fn);

// The point walk of the energy-family drivers on the selected grid: for
// every sphere point of this node, its weight from `weights` (grid order),
// the values of `order` at the point, then fn(w, K, q) with q the point's
// index in the grid (weights may be null: w is then 0).
template <class Fn>
void fitted_energy_walk(const double* coordinates, int32_t natoms, const Basis* fit,
                        const Grid* grid, FittedWork& work, const double* weights,
                        int32_t grid_selector, int32_t order, Fn&& fn);

// Takes a block of `count` doubles from the pool when `given` is null or the
// node is not the master; returns the block to use. `*taken` is set when a
// block was taken (to be released by the caller, newest first).
double* fitted_node_block(double* given, int64_t count, bool* taken);

// Inputs of a driver on this node: the caller's vectors on the master, a
// block of the node's own elsewhere (alpha, beta by sets x nfit, the atomic or
// reference density, then `extra` doubles of output, cleared), broadcast from
// the master. A null beta is alpha. Release `own` when it is set.
struct FittedInputs {
  const double *alpha, *beta, *atomic;
  double* extra;
  double* own = nullptr;
};
FittedInputs fitted_take_inputs(const double* alpha, const double* beta, const double* atomic, double* extra,
                                int32_t sets, int64_t nfit, int64_t extra_count);

template <class Fn>
void fitted_nuclear_walk(const double* coordinates, int32_t natoms, const Basis* fit,
                         const Grid* grid, FittedWork& work, const double* atomic_density,
                         int32_t order, double* dw, double* d2w, Fn&& fn) {
  const int32_t h = order <= 0 ? 1 : order == 1 ? 4 : order == 2 ? 10 : 20;
  const int32_t nodes = fitted_node_count(), node = fitted_node_number();
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t j = 0; j < fitted_shell_count(grid, a); ++j) {
      const int32_t code = fitted_shell_code(grid, a, j, 1);
      int32_t own;
      const int32_t n = fitted_place_shell(work, &own, fit, grid, coordinates, natoms, a, j, code);
      for (int32_t p = node; p < code; p += nodes) {
        const double* point = work.sphere + 3 * p;
        double w = work.sphere_weights[p];
        const int32_t K = fitted_point_values(work, fit, point, order);
        fitted_partition_weight(&w, dw, d2w, work, grid, coordinates, atomic_density, point, own,
                                n, h, d2w ? 2 : 1);
        grid_set_own_atom_gradient(dw, 1, own, n);
        if (d2w) grid_set_own_atom_hessian(d2w, 1, own, n);
        fn(w, n, own, K);
      }
    }
}

template <class Fn>
void fitted_energy_walk(const double* coordinates, int32_t natoms, const Basis* fit,
                        const Grid* grid, FittedWork& work, const double* weights,
                        int32_t grid_selector, int32_t order, Fn&& fn) {
  const int32_t nodes = fitted_node_count(), node = fitted_node_number();
  int64_t q = 0;
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t j = 0; j < fitted_shell_count(grid, a); ++j) {
      const int32_t code = fitted_shell_code(grid, a, j, grid_selector);
      int32_t own;
      fitted_place_shell(work, &own, fit, grid, coordinates, natoms, a, j, code);
      for (int32_t p = node; p < code; p += nodes) {
        const int32_t K = fitted_point_values(work, fit, work.sphere + 3 * p, order);
        fn(weights ? weights[q + p] : 0.0, K, q + p);
      }
      q += code;
    }
}

// ------------------------------------------------------------ shell energies in blocks

// The shell energies of the adaptive construction in the default
// arithmetic: the points of a placed shell (work.sphere, its weights and
// atom list, `code` points) in the compact patches and blocks of the energy
// driver, with their factored values, partition weights (the list of n
// atoms with the own atom at `own`), densities and the functional at all
// points of a block. Returns the sum of w (ex + ec) over this node's
// points. The fitting-function extents and partition scales must be set.
struct FittedShellBlocks;
FittedShellBlocks* fitted_take_shell_blocks(const Basis* fit, int32_t natoms, int32_t h);
void fitted_release_shell_blocks(FittedShellBlocks* blocks);
double fitted_shell_energy(FittedShellBlocks* blocks, const FittedWork& work, const Basis* fit, const Grid* grid,
                           const double* coordinates, const double* atomic_density, const double* alpha,
                           const double* beta, const FunctionalDescriptor* f, int32_t closed_shell, int32_t atom,
                           int32_t own, int32_t n, int32_t code);
// The same sum point by point in sphere order (the reference arithmetic).
double fitted_shell_energy_pointwise(FittedWork& work, const Basis* fit, const Grid* grid,
                                     const double* coordinates, const double* atomic_density, const double* alpha,
                                     const double* beta, const FunctionalDescriptor* f, int32_t closed_shell,
                                     int32_t own, int32_t n, int32_t code);

// ------------------------------------------------------------ block values

// Largest block of points handled at once.
constexpr int32_t kFittedBlockPoints = 64;

// Doubles of scratch that fitted_block_values needs for `points` points.
int64_t fitted_block_scratch(const Basis* fit, int32_t order, int32_t points);

// Fitting-function values of a block of points, atom by atom: slot s
// (5 int32 each) holds the functions slots[5s] .. slots[5s+1]-1 (fit indices
// ascending in `index`), which are evaluated at the m = slots[5s+2] points of
// the block within the atom's extent; their positions in the block are
// positions[slots[5s+3] + k], and component c of function f at the k-th of
// them is values[slots[5s+4] + ((f - slots[5s]) h + c) m + k], h = 1 or 4,
// for k < runs[f] (the points are taken nearest first, and function f is
// zero beyond its run; the rest of its row is not written).
// Capacities: values nfit h P, index and runs nfit, slots 5 N, positions N P.
struct FittedBlock {
  double* values;
  int32_t* index;
  int32_t* runs;
  int32_t* slots;
  int32_t* positions;
  int32_t nf, nslots;
};
// Values of order 0 or 1 at P points sharing one atom list, for the
// functions significant at some point of the block; each value equals the
// single-point routines' to rounding. Returns the number of functions.
int32_t fitted_block_values(int32_t order, const Basis* fit, const double* points, int32_t P,
                            const int32_t* list, FittedBlock* out, double* scratch);
}  // namespace kelvane
