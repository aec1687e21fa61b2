// Explicit shell grids and basis transforms on point sets.
#include "grid/grid_shell_points.h"

#include "grid/grid_basis_values.h"
#include "grid/grid_partition.h"
#include "grid/grid_rules.h"
#include "grid/grid_sphere.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Expands a shell grid into weighted points and moves data between the basis and a list of points.
// Both grid routines walk atoms, then shells, place each sphere in a scratch buffer and multiply
// its weights by the atom's fuzzy-cell share. The basis routines take one work block, evaluate the
// functions point by point and release the block at the end. Three of them first reset the extents
// stored in the basis from their cutoff, and that setting outlives the call; the dense table
// relies on extents set earlier.
constexpr double kFourPi = 12.566370614359172;

// Places the sphere of shell k of atom a into the sphere buffer.
void place_shell(double* points, double* weights, const double* atom_coordinates,
                 const ShellGrid* set, int32_t a, int32_t k) {
  // grid_place_sphere multiplies by 4 pi, so dividing here cancels it and leaves shell weight
  // times Lebedev weight. The shell code doubles as the number of sphere points.
  grid_place_sphere(points, weights, atom_coordinates + 3 * a, set->frame + 9 * a, set->shell_radius[k],
                    set->shell_weight[k] / kFourPi, set->shell_code[k]);
}

// Work of the transforms: the values, indices, atom list and offsets of
// one point.
struct PointWork {
  // Owns the whole allocation; the other pointers are slices of it, so only this one is released.
  double* block;
  double* values;
  double* row;
  int32_t *index, *list, *offsets;
};

PointWork take_point_work(const Basis* basis) {
  PointWork w;
  const int64_t nbf = basis->nfunc, N = basis->natom;
  // The int32 slices need nbf + 2(N + 1) entries, two to a double, and the final + 2 covers the
  // rounding down. With nbf = 5 and N = 2 that is 11 integers, or 5.5 doubles, and 5 + 2 are
  // reserved.
  w.block = mem_take<double>(2 * nbf + (nbf + 2 * (N + 1)) / 2 + 2);
  w.values = w.block;
  w.row = w.values + nbf;
  w.index = reinterpret_cast<int32_t*>(w.row + nbf);
  w.list = w.index + nbf;
  w.offsets = w.list + N + 1;
  return w;
}

// Significant functions at p (atoms whose extents contain it).
int32_t values_at(PointWork& w, const Basis* basis, const double* p) {
  // Own atom -1 matches no index, which is what allows the null own position.
  grid_list_atoms_near_point(w.list, nullptr, basis->xyz, p, basis->atom_extent, -1, basis->natom);
  return grid_basis_values(basis, p, w.list, w.values, w.index, w.offsets);
}

}  // namespace

void grid_shell_grid_weights(double* weights, double* coordinates, const double* atom_coordinates,
                             const ShellGrid* set) {
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  double* sphere_weights = sphere + 3 * kLebedevMaxPoints;
  double* own_weights = nullptr;
  // Every node needs somewhere to accumulate its share, so a private buffer stands in on other
  // nodes, even if they passed an array, and for a null output.
  if (!run_state.master || !weights) {
    own_weights = mem_take<double>(set->npoints + 1);
    weights = own_weights;
  }
  // Each node fills only its own points; the rest must be zero for the sum over nodes to be right.
  vec_fill(weights, 0.0, set->npoints);
  const int32_t nodes = run_state.nodes, node = run_state.node;
  int64_t o = 0;
  for (int32_t a = 0; a < set->natoms; ++a)
    for (int32_t k = set->atom_first_shell[a]; k < set->atom_first_shell[a + 1]; ++k) {
      place_shell(sphere, sphere_weights, atom_coordinates, set, a, k);
      const int32_t count = set->shell_code[k];
      if (run_state.master && coordinates) vec_copy(coordinates + 3 * o, sphere, 3 * static_cast<int64_t>(count));
      // With 3 nodes and 6 points, node 1 takes points 1 and 4. The offset still advances by the
      // full count, so positions agree on all nodes.
      for (int32_t i = node; i < count; i += nodes) {
        double partition;
        grid_fuzzy_cell_weight(&partition, sphere + 3 * i, atom_coordinates, 4, a, set->natoms);
        weights[o + i] = sphere_weights[i] * partition;
      }
      o += count;
    }
  msg_transfer(weights, static_cast<int32_t>(o), 2, 0, '+');
  if (own_weights) mem_release(own_weights);
  mem_release(sphere);
}

int32_t grid_shell_grid_node_points(double* weights, double* coordinates,
                                    const double* atom_coordinates, const ShellGrid* set,
                                    const int32_t* shell_node_map, int32_t node) {
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  double* sphere_weights = sphere + 3 * kLebedevMaxPoints;
  int64_t o = 0;
  for (int32_t a = 0; a < set->natoms; ++a)
    for (int32_t k = set->atom_first_shell[a]; k < set->atom_first_shell[a + 1]; ++k) {
      // A skipped shell does not advance the offset, so the selected shells are packed without
      // gaps.
      if (shell_node_map[k] != node) continue;
      place_shell(sphere, sphere_weights, atom_coordinates, set, a, k);
      const int32_t count = set->shell_code[k];
      if (coordinates) vec_copy(coordinates + 3 * o, sphere, 3 * static_cast<int64_t>(count));
      for (int32_t i = 0; i < count; ++i) {
        double partition;
        grid_fuzzy_cell_weight(&partition, sphere + 3 * i, atom_coordinates, 4, a, set->natoms);
        weights[o + i] = sphere_weights[i] * partition;
      }
      o += count;
    }
  mem_release(sphere);
  return static_cast<int32_t>(o);
}

void grid_overlap_on_points(double* S, const double* points, const double* point_weights,
                            Basis* basis, double cutoff, int32_t n) {
  bas_compute_extents(basis, cutoff);
  PointWork w = take_point_work(basis);
  for (int32_t p = 0; p < n; ++p) {
    const int32_t count = values_at(w, basis, points + 3 * p);
    for (int32_t j = 0; j < count; ++j) {
      const int64_t mu = w.index[j];
      // Function indices increase, so the first j + 1 entries lie in packed row mu up to the
      // diagonal. For indices 1 and 4, j = 1 starts at 10 and updates elements 11 and 14.
      vec_axpy_scatter(S + mu * (mu + 1) / 2, w.values, w.index, point_weights[p] * w.values[j], j + 1);
    }
  }
  mem_release(w.block);
}

void grid_functions_to_points(double* X, const double* A, const double* points, Basis* basis,
                              double cutoff, int32_t n) {
  bas_compute_extents(basis, cutoff);
  const int64_t nbf = basis->nfunc;
  PointWork w = take_point_work(basis);
  for (int32_t p = 0; p < n; ++p) {
    const int32_t count = values_at(w, basis, points + 3 * p);
    // X is overwritten, not accumulated, so a point no function reaches must still yield a column
    // of zeros.
    vec_fill(w.row, 0.0, nbf);
    for (int32_t j = 0; j < count; ++j) vec_axpy(w.row, A + w.index[j] * nbf, w.values[j], nbf);
    for (int64_t r = 0; r < nbf; ++r) X[r * n + p] = w.row[r];
  }
  mem_release(w.block);
}

void grid_points_to_functions(double* Y, const double* X, const double* points,
                              const double* point_weights, Basis* basis, double cutoff, int32_t n) {
  bas_compute_extents(basis, cutoff);
  const int64_t nbf = basis->nfunc;
  PointWork w = take_point_work(basis);
  for (int32_t p = 0; p < n; ++p) {
    const int32_t count = values_at(w, basis, points + 3 * p);
    // Y only accumulates, so a point without functions can be skipped.
    if (count == 0) continue;
    for (int64_t r = 0; r < nbf; ++r) w.row[r] = X[r * n + p];
    for (int32_t j = 0; j < count; ++j) vec_axpy(Y + w.index[j] * nbf, w.row, point_weights[p] * w.values[j], nbf);
  }
  mem_release(w.block);
}

void grid_basis_values_dense(double* table, const double* points, Basis* basis, int32_t n) {
  const int64_t nbf = basis->nfunc;
  PointWork w = take_point_work(basis);
  for (int32_t a = 0; a < basis->natom; ++a) w.list[a] = a;
  w.list[basis->natom] = -1;
  for (int32_t p = 0; p < n; ++p) {
    const int32_t count = grid_basis_values(basis, points + 3 * p, w.list, w.values, w.index, w.offsets);
    double* row = table + p * nbf;
    // Listing all atoms does not stop functions from being screened out at a point; their entries
    // stay zero.
    vec_fill(row, 0.0, nbf);
    vec_scatter(row, w.values, w.index, count);
  }
  mem_release(w.block);
}

}  // namespace kelvane
