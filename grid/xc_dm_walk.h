// The shell walk shared by the density-matrix grid drivers, the node share
// of the sphere points, and the point weights with their nuclear
// derivatives under the three partitions.
#pragma once

#include <cstdint>

#include "grid/grid_basis_values.h"
#include "grid/grid_partition.h"
#include "grid/grid_record.h"
#include "grid/grid_rules.h"
#include "grid/grid_sphere.h"
#include "grid/radial_map.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

struct FunctionalDescriptor;

// This process's place among the nodes that share the sphere points.
void grid_point_share(int32_t* node, int32_t* nodes);

// One radial shell of the walk: its atom, its atom list (n atoms, the own
// atom at list position `own`), its sphere (count points and weights, the
// weights 4 pi r^2 w_r w_Lebedev), and the index of its first point in grid
// order.
struct GridShell {
  int32_t atom, own, n, count;
  int64_t offset;
  const int32_t* list;
  const double* points;
  const double* weights;
};

// Calls body(shell) for every radial shell of every atom in grid order,
// with the sphere of the selected grid's code placed around the atom's
// centre (centres: 3 per atom) and the atoms whose extents reach it listed.
// sphere: the sphere buffer (5810 x 3 coordinates then 5810 weights); list:
// room for natoms + 1 entries.
template <class Body>
void grid_walk_shells(const Grid* grid, const double* centres, const double* extents,
                      int32_t natoms, int32_t selector, double* sphere, int32_t* list, Body body) {
  const int32_t g = selector ? 0 : 1;
  double* sphere_weights = sphere + 3 * kLebedevMaxPoints;
  int64_t offset = 0;
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t s = 0; s < grid->shell_count[a]; ++s) {
      double r, wr;
      grid_radial_point(&r, &wr, grid->radial_scale[a], grid->shell_count[a], s);
      GridShell shell;
      shell.atom = a;
      shell.n = grid_list_atoms_near_sphere(list, &shell.own, centres, extents, r, a, natoms);
      shell.count = grid->atom_codes[a][2 * s + g];
      grid_place_sphere(sphere, sphere_weights, centres + 3 * a, grid->frame + 9 * a, r, r * r * wr,
                        shell.count);
      shell.offset = offset;
      shell.list = list;
      shell.points = sphere;
      shell.weights = sphere_weights;
      body(shell);
      offset += shell.count;
    }
}

// Partition weight of a point of `shell` with its nuclear derivatives.
// The weight starts as the sphere weight s. Order 0: w only. Order 1: dw;
// order 2 also d2w (row-major square, lower triangle). Over the listed
// atoms (3n, (3n)^2) for the NEW and OLD partitions, over all atoms (3N,
// (3N)^2) for fuzzy cells; the return value says which (1: all atoms).
// `values` (h per function, offsets over the list) are read by OLD only;
// `scales` by NEW only. The own atom's entries are completed by
// translational invariance. `scratch`: (3N)(3N+1)/2 doubles for the fuzzy
// cells at order 2.
int32_t grid_point_weight(double* w, double* dw, double* d2w, const Basis* basis,
                          const Grid* grid, const GridShell& shell, const double* point, double s,
                          const double* values, const int32_t* offsets, const int32_t* index,
                          int32_t h, const double* scales, double* scratch, int32_t order);

// Stops the run with a message for a descriptor these drivers cannot
// integrate (the VGGA model potentials); `what` names the quantity.
void grid_xc_refuse_vgga(const FunctionalDescriptor* f, const char* what);

// One point of a walk with point weights and their nuclear derivatives.
struct GridPoint {
  const GridShell* shell;
  const double* point;
  int64_t index;        // position in grid order
  double* values;       // basis values of the listed atoms, h per function
  int32_t* functions;   // their global indices
  int32_t* offsets;     // per listed atom
  int32_t K;            // significant functions
  double w;             // point weight
  double* dw;           // weight derivatives
  double* d2w;          // weight second derivatives (weight order 2)
  int32_t all;          // 1: dw over all atoms (fuzzy cells), 0: over the list
};

// Walks the selected grid and calls body(point) for the points of grid
// order [first, last) that `share` deals to this node (all of them when
// share is false), with basis values of `value_order` (-1: only those the
// atomic-density partition needs) and the partition weight with
// derivatives of `weight_order`. Sets the extents and the NEW scales.
template <class Body>
void grid_walk_point_weights(Basis* basis, const Grid* grid, int32_t selector, int32_t value_order,
                             int32_t weight_order, int64_t first, int64_t last, bool share, Body body) {
  const int32_t N = basis->natom, g = selector ? 0 : 1;
  const int64_t nbf = basis->nfunc, N3 = 3 * int64_t{N};
  const int32_t order = value_order >= 0 ? value_order : weight_order >= 2 ? 2 : 1;
  const int32_t h = grid_values_per_function(order);
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  auto* ints = mem_take<int32_t>(2 * (int64_t{N} + 1) + nbf + 1);
  int32_t* list = ints;
  int32_t* offsets = list + N + 1;
  int32_t* index = offsets + N + 1;
  const int64_t second = weight_order >= 2 ? N3 * N3 + N3 * (N3 + 1) / 2 : 0;
  double* work = mem_take<double>(nbf * h + N3 + second + N + 2);
  double* values = work;
  double* dw = values + nbf * h;
  double* d2w = dw + N3;
  double* packed = d2w + (weight_order >= 2 ? N3 * N3 : 0);
  double* scales = packed + (weight_order >= 2 ? N3 * (N3 + 1) / 2 : 0);
  bas_compute_extents(basis, grid->cutoff[g]);
  if (grid->partition < 0) {
    bas_smallest_exponents(scales, basis);
    grid_decay_partition_scales(scales, scales, grid->accuracy[0], N);
  }
  int32_t node = 0, nodes = 1;
  if (share) grid_point_share(&node, &nodes);
  grid_walk_shells(grid, basis->xyz, basis->atom_extent, N, selector, sphere, list, [&](const GridShell& sh) {
    for (int32_t i = node; i < sh.count; i += nodes) {
      GridPoint p;
      p.index = sh.offset + i;
      if (p.index < first || p.index >= last) continue;
      p.shell = &sh;
      p.point = sh.points + 3 * int64_t{i};
      p.values = values;
      p.functions = index;
      p.offsets = offsets;
      p.K = 0;
      if (value_order >= 0 || grid->partition == 0)
        p.K = order == 1   ? grid_basis_values_d1(basis, p.point, list, values, index, offsets)
              : order == 2 ? grid_basis_values_d2(basis, p.point, list, values, index, offsets)
                           : grid_basis_values_d3(basis, p.point, list, values, index, offsets);
      p.dw = dw;
      p.d2w = d2w;
      p.all = grid_point_weight(&p.w, dw, weight_order >= 2 ? d2w : nullptr, basis, grid, sh, p.point,
                                sh.weights[i], values, offsets, index, h, scales, packed, weight_order);
      body(p);
    }
  });
  mem_release(work);
  mem_release(ints);
  mem_release(sphere);
}

// Points per block of the blocked drivers.
constexpr int32_t kGridBlockPoints = 64;

// This node's points of a sphere (point j to node j mod nodes) in a
// space-filling order of their directions from the centre: indices into
// the sphere in `order`; returns their number. keys: room for 2 count + 513.
int32_t grid_order_sphere_points(int32_t* order, int32_t* keys, const double* points, const double* centre,
                                 int32_t count, int32_t node, int32_t nodes);

// A point's place along a space-filling curve and its index.
struct GridPointKey {
  uint32_t key;
  int32_t index;
};

// Orders `count` points (3 coordinates each) along a Morton curve through
// cubic cells of their bounding box (1024 per axis): keys[k].index is the
// k-th point in that order, points of one cell in index order. scratch:
// count keys; counts: 1025.
void grid_order_points_in_space(GridPointKey* keys, GridPointKey* scratch, int32_t* counts, const double* points,
                                int64_t count);

// The end of the block of points that starts at keys[start] in the order
// of grid_order_points_in_space: between least and most points (fewer only
// at the end of count), cut at the coarsest cell boundary in that range.
int64_t grid_cut_point_block(const GridPointKey* keys, int64_t start, int64_t count, int32_t least, int32_t most);

// Lists (ascending, ended by -1) the atoms whose squared extent reaches the
// bounding box of np points; returns their number.
int32_t grid_list_atoms_near_box(int32_t* list, const double* points, int32_t np, const double* centres,
                                 const double* extents, int32_t natoms);

// The square block of the packed D over the block's functions (Kb
// ascending global indices), rows of Kp >= Kb doubles, zero beyond Kb.
void grid_gather_block_density(double* dsub, const double* D, const int32_t* functions, int32_t Kb, int32_t Kp);

// T^T for the local densities: row l of B (Kp doubles) holds D(f_l, f_l)
// at l, 2 D(f_i, f_l) at i > l, zero elsewhere (upper triangular), so that
// (phi B)_p . phi_p is the density at point p.
void grid_gather_block_density_upper(double* B, const double* D, const int32_t* functions, int32_t Kb,
                                     int32_t Kp);

// The density records (rho, then the gradient) of a block's np points for
// a gradient functional from the products Q (np rows of stride Kb, q = D_sub phi) and
// the block values (four per stored function, at their places `at` in the
// union): record p at records + 16 p, each sum taken in the point's
// function order.
void grid_block_gradient_records(double* records, const double* Q, int32_t Kb, const double* values,
                                 const int32_t* at, const int32_t* point_offsets, int32_t np);

// Products with the packed D of the np points of a block (basis values of
// grid_basis_values_block over `list`, h per function): for function k of
// the block's values and component c < C, products[k C + c] = (D phi_c) at
// that function, phi_c the component-c values of the point's functions.
// Scratch: position (nbf, all -1 on entry and on return), functions (nbf),
// at (one per stored function), dsub ((nbf + 4)^2), q (2 np (nbf + 4)).
// Returns the number of functions in the block's union.
int32_t grid_block_products(double* products, const double* D, const Basis* basis, const int32_t* list,
                            int32_t np, const double* values, const int32_t* index,
                            const int32_t* point_offsets, int32_t h, int32_t C, int32_t* position,
                            int32_t* functions, int32_t* at, double* dsub, double* q);

// Q (np x Kb) = T phi^T for the np dense value rows phi (np x Kp) of a
// block's Kb functions, T the lower triangle of the block of the packed D
// with the off-diagonal elements doubled (formed in T, Kb rows of Kp), so
// that phi_p . Q_p is the density at point p: half the work of D phi for a
// density alone.
void grid_block_local_products(double* Q, double* T, const double* D, const int32_t* functions, int32_t Kb,
                               int32_t Kp, const double* phi, int32_t np);

// The density alone at the np points of a block (values as for
// grid_block_products, h per function, value first), through
// grid_block_local_products; rho[p] sums over the point's functions in
// order. Scratch as for grid_block_products.
void grid_block_local_densities(double* rho, const double* D, const Basis* basis, const int32_t* list, int32_t np,
                                const double* values, const int32_t* index, const int32_t* point_offsets,
                                int32_t h, int32_t* position, int32_t* functions, int32_t* at, double* dsub,
                                double* q);

// The response of the potential to n perturbed density matrices per spin:
// order 2 the kernel, order 3 the third derivatives contracted twice with
// the same perturbation. clear: the master's matrices are cleared first
// (the other nodes' always are). Atoms and centres as given.
void grid_xc_response_sets(const double* centres, int32_t natoms, double* Va, double* Vb, const double* Pa,
                           const double* Pb, const double* Da, const double* Db, Basis* basis, const Grid* grid,
                           const double* weights, const FunctionalDescriptor* functional, int32_t closed_shell,
                           int32_t n, int32_t selector, int32_t clear, int32_t order);

}  // namespace kelvane
