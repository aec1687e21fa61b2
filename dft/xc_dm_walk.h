// The shell walk shared by the density-matrix grid drivers, the node share
// of the sphere points, and the point weights with their nuclear
// derivatives under the three partitions.
#pragma once

#include <cstdint>

#include "dft/grid_record.h"
#include "dft/grid_rules.h"
#include "dft/grid_sphere.h"
#include "dft/radial_map.h"
#include "molecule/basis_record.h"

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

// The response of the potential to n perturbed density matrices per spin:
// order 2 the kernel, order 3 the third derivatives contracted twice with
// the same perturbation. clear: the master's matrices are cleared first
// (the other nodes' always are). Atoms and centres as given.
void grid_xc_response_sets(const double* centres, int32_t natoms, double* Va, double* Vb, const double* Pa,
                           const double* Pb, const double* Da, const double* Db, Basis* basis, const Grid* grid,
                           const double* weights, const FunctionalDescriptor* functional, int32_t closed_shell,
                           int32_t n, int32_t selector, int32_t clear, int32_t order);

}  // namespace kelvane
