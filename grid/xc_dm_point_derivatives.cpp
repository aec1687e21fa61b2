// Nuclear derivatives of point weights (walking the grid) and of point
// densities (at explicit points moving with their owner atoms), for the
// terms that work on the grid points as a flat list.
#include "grid/grid_basis_values.h"
#include "grid/grid_partition.h"
#include "grid/grid_point_kernels.h"
#include "grid/grid_point_nuclear.h"
#include "grid/xc_dm_points.h"
#include "grid/xc_dm_walk.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Walks the slice [a, a + b) of the selected grid and calls
// body(slice position, point, shell, w, dw, d2w, all).
template <class Body>
void walk_weights(Basis* basis, const Grid* grid, int32_t selector, int32_t a, int32_t b, int32_t order,
                  Body body) {
  tim_section("Numerical Integration", '-');
  // A negative b counts as an empty slice, and the sum is formed in 64 bits so that a + b cannot
  // overflow int32_t.
  const int64_t first = a, last = int64_t{a} + (b > 0 ? b : 0);
  grid_walk_point_weights(basis, grid, selector, -1, order, first, last, false, [&](const GridPoint& p) {
    // Positions are relative to the slice: with a = 100, the point of index 103 arrives as
    // position 3. Arrays indexed by position therefore need room for b points, not for the whole
    // grid.
    body(p.index - first, p.point, *p.shell, p.w, p.dw, p.d2w, p.all);
  });
  tim_section("Numerical Integration", '+');
}

}  // namespace

// Overwrites the four outputs for the points of the slice. Each point owns one row of 3 * natom
// numbers in gradients, so that array needs b * 3 * natom doubles.
void grid_point_weight_gradients(double* weights, double* gradients, double* coordinates,
                                 int32_t* owners, Basis* basis, const Grid* grid,
                                 int32_t selector, int32_t a, int32_t b) {
  const int64_t N3 = 3 * int64_t{basis->natom};
  walk_weights(basis, grid, selector, a, b, 1,
               [&](int64_t k, const double* p, const GridShell& sh, double w, const double* dw, const double*,
                   int32_t all) {
                 vec_copy(coordinates + 3 * k, p, 3);
                 owners[k] = sh.atom;
                 weights[k] = w;
                 double* row = gradients + k * N3;
                 // With all set, dw already spans the atoms in order and is copied whole.
                 // Otherwise it holds sh.n compact atom vectors that sh.list assigns to atoms; the
                 // row is cleared first because the scatter adds to it, and atoms outside the list
                 // must read as zero.
                 if (all) {
                   vec_copy(row, dw, N3);
                 } else {
                   vec_fill(row, 0.0, N3);
                   grid_add_atom_vectors(row, sh.list, dw, 1.0, sh.n);
                 }
               });
}

// Sums factors[k] * dw over the slice straight into gradient, without a row per point. The result
// is accumulated, so the caller sets the starting value; factors is indexed from the start of the
// slice.
void grid_add_weight_gradients(double* gradient, const double* factors, Basis* basis,
                               const Grid* grid, int32_t selector, int32_t a, int32_t b) {
  const int64_t N3 = 3 * int64_t{basis->natom};
  walk_weights(basis, grid, selector, a, b, 1,
               [&](int64_t k, const double*, const GridShell& sh, double, const double* dw, const double*,
                   int32_t all) {
                 if (all)
                   vec_axpy(gradient, dw, factors[k], N3);
                 else
                   grid_add_atom_vectors(gradient, sh.list, dw, factors[k], sh.n);
               });
}

// Order 2 makes the walk deliver d2w beside dw. Each point uses its own factor and its own row of
// vectors, 3 * natom numbers long, and adds to hessian without clearing it.
void grid_add_weight_hessians(double* hessian, const double* factors, const double* vectors,
                              Basis* basis, const Grid* grid, int32_t selector, int32_t a,
                              int32_t b) {
  const int32_t N = basis->natom;
  const int64_t N3 = 3 * int64_t{N};
  walk_weights(basis, grid, selector, a, b, 2,
               [&](int64_t k, const double*, const GridShell& sh, double, const double* dw, const double* d2w,
                   int32_t all) {
                 // The two helpers take dw and the vectors row in different argument positions, so
                 // neither call can be copied from the other unchanged.
                 if (all)
                   grid_add_local_hessian_rank2(hessian, d2w, vectors + k * N3, dw, factors[k], N);
                 else
                   grid_add_hessian_rank2(hessian, sh.list, d2w, dw, vectors + k * N3, factors[k], sh.n);
               });
}

namespace {

// Per explicit point: the atoms near it with the owner's list position and
// the basis values of `order`; body(p, K, own, n).
template <class Body>
void walk_listed(Basis* basis, double threshold, int32_t order, const double* points, const int32_t* owners,
                 int32_t n, Body body) {
  if (n <= 0) return;
  // The atom extents must be set for this threshold before the loop, because the atom search below
  // reads basis->atom_extent.
  bas_compute_extents(basis, threshold);
  const int32_t N = basis->natom;
  const int64_t nbf = basis->nfunc;
  const int32_t h = grid_values_per_function(order);
  // One block serves three integer arrays: list and offsets with N + 1 entries each, then index
  // with room for all nbf functions.
  auto* ints = mem_take<int32_t>(2 * (int64_t{N} + 1) + nbf + 1);
  int32_t* list = ints;
  int32_t* offsets = list + N + 1;
  int32_t* index = offsets + N + 1;
  double* values = mem_take<double>(nbf * h + 1);
  for (int32_t p = 0; p < n; ++p) {
    const double* x = points + 3 * int64_t{p};
    int32_t own = 0;
    // The list is rebuilt for each point. m is its length, and own receives the position of the
    // point's owner within the list, not the owner's atom number.
    const int32_t m = grid_list_atoms_near_point(list, &own, basis->xyz, x, basis->atom_extent, owners[p], N);
    // The evaluator must agree with h, which comes from the same order; an order other than 1 or 2
    // takes third derivatives. K may be zero, and the body is called even then.
    const int32_t K = order == 1   ? grid_basis_values_d1(basis, x, list, values, index, offsets)
                      : order == 2 ? grid_basis_values_d2(basis, x, list, values, index, offsets)
                                   : grid_basis_values_d3(basis, x, list, values, index, offsets);
    // The next point overwrites these buffers, so a body must finish with them before it returns.
    body(p, values, index, offsets, list, h, K, own, m);
  }
  mem_release(values);
  mem_release(ints);
}

// Records and completed compact derivatives of one point.
void point_first(double* record, double* derivatives, const double* D, const double* values, const int32_t* index,
                 const int32_t* offsets, int32_t h, int32_t K, int32_t own, int32_t m, int32_t g) {
  if (g)
    grid_point_density_gradient_nuc1(record, derivatives, D, values, index, offsets, h, K, m);
  else
    grid_point_density_nuc1(record, derivatives, D, values, index, offsets, h, K, m);
  // The point rides on its owner, so shifting all atoms together leaves the density unchanged and
  // the owner's derivative follows from those of the other atoms. The stride of 8 steps over whole
  // records while e selects the element.
  for (int32_t e = 0; e < (g ? 4 : 1); ++e) grid_set_own_atom_gradient(derivatives + e, 8, own, m);
}

}  // namespace

void grid_density_derivatives_at_points(double* records, double* rows, const double* points,
                                        const int32_t* owners, const double* D, Basis* basis,
                                        double threshold, int32_t g, int32_t n) {
  const int32_t N = basis->natom;
  // Each atom has 3 directions with 4 elements each when g is set, else 1. Two atoms with g give
  // rows of 24 numbers.
  const int64_t width = (g ? 12 : 3) * int64_t{N};
  double* derivatives = mem_take<double>(24 * int64_t{N} + 1);
  // Differentiating the density gradient takes second derivatives of the basis functions, so g
  // raises the order from 1 to 2.
  walk_listed(basis, threshold, g ? 2 : 1, points, owners, n,
              [&](int32_t p, const double* values, const int32_t* index, const int32_t* offsets, const int32_t* list,
                  int32_t h, int32_t K, int32_t own, int32_t m) {
                double record[8] = {};
                point_first(record, derivatives, D, values, index, offsets, h, K, own, m, g);
                for (int32_t e = 0; e < (g ? 4 : 1); ++e) records[int64_t{p} * (g ? 4 : 1) + e] = record[e];
                double* row = rows + p * width;
                // Only atoms in the list are written by the scatter; the distant ones keep this
                // zero.
                vec_fill(row, 0.0, width);
                grid_scatter_atom_records(row, list, derivatives, g, m);
              });
  mem_release(derivatives);
}

void grid_add_density_gradient_terms(double* gradient, const double* D, const double* potentials,
                                     const double* factors, const double* points,
                                     const int32_t* owners, Basis* basis, double threshold,
                                     int32_t g, int32_t n) {
  const int32_t N = basis->natom;
  double* derivatives = mem_take<double>(24 * int64_t{N} + 3 * int64_t{N} + 1);
  // f holds the contracted vectors of one point, 3 per listed atom, and sits behind the 8 * 3 * N
  // derivative records.
  double* f = derivatives + 24 * int64_t{N};
  walk_listed(basis, threshold, g ? 2 : 1, points, owners, n,
              [&](int32_t p, const double* values, const int32_t* index, const int32_t* offsets, const int32_t* list,
                  int32_t h, int32_t K, int32_t own, int32_t m) {
                double record[8] = {};
                point_first(record, derivatives, D, values, index, offsets, h, K, own, m, g);
                // Potentials are spaced 4 apart whether or not g is set, unlike the records
                // written by grid_density_derivatives_at_points.
                const double* v = potentials + 4 * int64_t{p};
                // The same records and the same potentials fill both argument pairs of the
                // contraction; the 0.5 on the next line belongs with this doubling and must change
                // together with it.
                grid_contract_first_order_records(f, derivatives, derivatives, v, v, 3 * m, g);
                grid_add_atom_vectors(gradient, list, f, 0.5 * factors[p], m);
              });
  mem_release(derivatives);
}

void grid_add_density_hessian_terms(double* hessian, double* vectors, const double* D,
                                    const double* potentials, const double* kernels,
                                    const double* factors, const double* points,
                                    const int32_t* owners, Basis* basis, double threshold,
                                    int32_t g, int32_t n) {
  const int32_t N = basis->natom;
  const int64_t N3 = 3 * int64_t{N};
  // Room for the worst case of all atoms being near the point: 8 numbers per first and per second
  // derivative, then the contracted vector and matrix. For 10 atoms N3 is 30, giving 240 + 7200 +
  // 30 + 900 + 1 doubles, so the size grows with the square of the atom count.
  double* work = mem_take<double>(8 * N3 + 8 * N3 * N3 + N3 + N3 * N3 + 1);
  double* first = work;
  double* second = first + 8 * N3;
  double* f = second + 8 * N3 * N3;
  double* hh = f + N3;
  walk_listed(basis, threshold, g ? 3 : 2, points, owners, n,
              [&](int32_t p, const double* values, const int32_t* index, const int32_t* offsets, const int32_t* list,
                  int32_t h, int32_t K, int32_t own, int32_t m) {
                double record[8] = {};
                if (g)
                  grid_point_density_gradient_nuc2(record, first, second, D, values, index, offsets, h, K, m);
                else
                  grid_point_density_nuc2(record, first, second, D, values, index, offsets, h, K, m);
                grid_contract_second_order_records_one_spin(f, hh, first, second, potentials + 4 * int64_t{p},
                                                            kernels + 10 * int64_t{p}, 3 * m, g);
                // Here the owner's entries are completed after the contraction, hence the stride
                // of 1, whereas point_first completes each record element.
                grid_set_own_atom_gradient(f, 1, own, m);
                grid_set_own_atom_hessian(hh, 1, own, m);
                // The point's row of vectors is added to unscaled; factors[p] enters only the
                // Hessian blocks.
                grid_add_atom_vectors(vectors + p * N3, list, f, 1.0, m);
                grid_add_hessian_blocks(hessian, list, hh, factors[p], m);
              });
  mem_release(work);
}

void grid_matrix_derivatives_from_point_potentials(double* matrices,
                                                   const double* potential_derivatives,
                                                   const double* weight_gradients,
                                                   const double* potentials,
                                                   const double* weights, const double* points,
                                                   const int32_t* owners, Basis* basis,
                                                   double threshold, int32_t g, int32_t n) {
  const int32_t N = basis->natom;
  // matrices holds N3 packed lower triangles of M elements, one after another. With nbf = 100, M
  // is 5050.
  const int64_t nbf = basis->nfunc, M = nbf * (nbf + 1) / 2, N3 = 3 * int64_t{N};
  const int32_t c = g ? 4 : 1;
  walk_listed(basis, threshold, g ? 2 : 1, points, owners, n,
              [&](int32_t p, const double* values, const int32_t* index, const int32_t* offsets, const int32_t* list,
                  int32_t h, int32_t K, int32_t own, int32_t m) {
                double v[4] = {};
                for (int32_t e = 0; e < c; ++e) v[e] = potentials[int64_t{p} * c + e];
                const double w = weights[p];
                // First part: the basis functions move with their atoms while potential and weight
                // stay fixed. Only the listed atoms contribute.
                if (g)
                  grid_point_matrix_gradient_nuc1(matrices, v, values, index, offsets, list, w, static_cast<int32_t>(nbf),
                                                  h, K, own, m);
                else
                  grid_point_matrix_nuc1(matrices, v, values, index, offsets, list, w, static_cast<int32_t>(nbf), h, K,
                                         own, m);
                const double* dv = potential_derivatives + int64_t{p} * N3 * c;
                const double* dw = weight_gradients + int64_t{p} * N3;
                // Second part: the functions stay fixed while potential and weight change. This
                // runs over all 3 * N directions, since the supplied derivatives may be nonzero
                // for atoms outside the list.
                for (int64_t x = 0; x < N3; ++x) {
                  double r[4] = {};
                  // Product rule for w * v: with w = 2, dv = 3, dw = 0.5 and v = 4 the element is
                  // 6 + 2 = 8. The weight is now inside r, which is why the kernels below receive
                  // 1.0.
                  for (int32_t e = 0; e < c; ++e) r[e] = w * dv[x * c + e] + dw[x] * v[e];
                  if (g)
                    grid_point_matrix_gradient(matrices + x * M, r, values, index, 1.0, h, K);
                  else
                    grid_point_matrix(matrices + x * M, r, values, index, 1.0, h, K);
                }
              });
}

}  // namespace kelvane
