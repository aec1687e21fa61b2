// Private grids of a few atoms whose angular orders follow how well each
// radial shell integrates the squared basis functions, with fuzzy-cell
// weights; the exchange-correlation energy and potential of a fitted
// cluster density on such a grid.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "xc/functional.h"
#include "grid/grid_basis_values.h"
#include "grid/grid_partition.h"
#include "grid/grid_rules.h"
#include "grid/grid_sphere.h"
#include "grid/radial_map.h"
#include "xc/xc_evaluate.h"
#include "grid/xc_fitted.h"
#include "grid/xc_fitted_cluster.h"
#include "grid/xc_fitted_support.h"
#include "linalg/vector.h"
#include "molecule/basis_record.h"
#include "runtime/runtime.h"

namespace kelvane {

// Adds into `sums` without clearing it, so the caller zeroes the array once and then calls this
// for each point of a sphere. values[i] belongs to basis function function_indices[i], which lets
// a compact list of functions scatter into the full array.
void grid_accumulate_value_powers(double* sums, const double* values,
                                  const int32_t* function_indices, double weight, int32_t count,
                                  int32_t power) {
  if (power < 2 || power > 4) return;
  for (int32_t i = 0; i < count; ++i) {
    const double v = values[i];
    const double p = power == 2 ? v * v : power == 3 ? v * v * v : (v * v) * (v * v);
    sums[function_indices[i]] += weight * p;
  }
}

void grid_partition_weight_inverse_power(double* weight, const double* point,
                                         const double* coordinates, int32_t k, int32_t own,
                                         int32_t natoms) {
  // The exponent applies to the distance while the loop holds its square, hence the factor -0.5 in
  // the pow call below. For k = 1 the power is 4, and a centre at d2 = 4 gives exp(-4) * 4^-2 =
  // exp(-4) / 16.
  const double power = std::ldexp(1.0, k + 1);
  double sum = 0.0, mine = 0.0;
  for (int32_t b = 0; b < natoms; ++b) {
    const double* B = coordinates + 3 * b;
    const double dx = point[0] - B[0], dy = point[1] - B[1], dz = point[2] - B[2];
    const double d2 = dx * dx + dy * dy + dz * dz;
    // The inverse power diverges at a nucleus, so the limit is returned directly: the atom on the
    // point takes the whole weight.
    if (d2 < 1e-16) {
      *weight = b == own ? 1.0 : 0.0;
      return;
    }
    const double f = std::exp(-d2) * std::pow(d2, -0.5 * power);
    // exp(-d2) underflows far from every centre and the sum can reach zero; the final test then
    // yields weight 0 instead of 0/0.
    sum += f;
    if (b == own) mine = f;
  }
  *weight = sum > 0.0 ? mine / sum : 0.0;
}

namespace {

// Degree of the first trial rule for a basis of largest angular momentum l.
int32_t start_degree(int32_t lmax) { return (3 * lmax / 6) * 6 + 5; }

}  // namespace

void grid_choose_angular_orders(double* frames, int32_t* counts, int32_t* total,
                                const Basis* basis, double threshold, double radial_scale,
                                int32_t shells) {
  const int32_t n = basis->natom, nbf = basis->nfunc;
  const bool print = run_state.master != 0;
  // The frames are fixed before the trials and handed back, because the final points must be
  // placed with the same orientation the orders were tested in.
  for (int32_t a = 0; a < n; ++a) grid_atom_frame(frames + 9 * a, basis->xyz, a, n);
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8);
  double* sphere_weights = sphere + 3 * kLebedevMaxPoints;
  // One block holds four arrays: two sets of shell integrals and the function values, nbf each,
  // then the cell weights of the n atoms.
  double* sums = mem_take<double>(2 * int64_t{nbf} + nbf + n + 2);
  double* previous = sums;
  double* current = previous + nbf;
  double* values = current + nbf;
  double* cells = values + nbf;
  auto* ints = mem_take<int32_t>(nbf + 2 * (n + 1) + 2);
  int32_t* index = ints;
  int32_t* list = index + nbf;
  int32_t* offsets = list + n + 1;
  // Every atom is listed for every point, so distance does not drop any atom here; -1 ends the
  // list.
  for (int32_t a = 0; a < n; ++a) list[a] = a;
  list[n] = -1;
  // The product is divided as an integer, which keeps the start on the sequence 5, 11, 17, ...:
  // lmax 1 gives 5, lmax 2 and 3 give 11, lmax 4 gives 17.
  const int32_t start = start_degree(basis->lmax);
  *total = 0;
  for (int32_t a = 0; a < n; ++a) {
    for (int32_t j = 0; j < shells; ++j) {
      double r, wr;
      grid_radial_point(&r, &wr, radial_scale, shells, j);
      // With zeros as the previous result, the first trial's e is the largest integral itself. A
      // shell where all squared functions integrate to at most the threshold therefore stops at
      // once with the starting rule.
      vec_fill(previous, 0.0, nbf);
      int32_t degree = start;
      for (; degree <= 131; degree += 6) {
        const int32_t count = grid_lebedev_count_for_degree(degree);
        grid_place_sphere(sphere, sphere_weights, basis->xyz + 3 * a, frames + 9 * a, r,
                          r * r * wr, count);
        vec_fill(current, 0.0, nbf);
        for (int32_t p = 0; p < count; ++p) {
          // The cell weights of all atoms are computed together, but only the share of atom a,
          // which owns this sphere, enters the integrals.
          grid_fuzzy_cell_weights(cells, sphere + 3 * p, basis->xyz, 4, n);
          const int32_t K = grid_basis_values(basis, sphere + 3 * p, list, values, index, offsets);
          grid_accumulate_value_powers(current, values, index, sphere_weights[p] * cells[a], K, 2);
        }
        // `previous` is overwritten by the difference between the two trials and serves as scratch
        // for the maximum; the copy after the threshold test restores it as the reference for the
        // next degree.
        vec_axpy(previous, current, -1.0, nbf);
        const double e = vec_max_abs(previous, nbf);
        if (print) std::printf("nw=%4d e=%12.10lf\n", count, e);
        if (e <= threshold) break;
        vec_copy(previous, current, nbf);
      }
      // When two successive rules agree, the smaller one is kept: from start 11, agreement at 17
      // selects 11. A stop at the first trial keeps the start. If no pair agrees, the loop leaves
      // with degree 137 and 131 is selected.
      const int32_t chosen = start < degree - 5 ? degree - 6 : start;
      counts[a * shells + j] = grid_lebedev_count_for_degree(chosen);
      *total += counts[a * shells + j];
    }
    if (print)
      for (int32_t j = 0; j < shells; ++j) std::printf("nw=%4d\n", counts[a * shells + j]);
  }
  mem_release(ints);
  mem_release(sums);
  mem_release(sphere);
}

// Rebuilds the points from the chosen counts, so frames, radial scale and shell number must be
// those given to grid_choose_angular_orders. The caller sizes the outputs from its total: one
// weight and three coordinates per point.
void grid_expand_fuzzy_points(double* weights, double* coordinates, const double* atoms,
                              const double* frames, const int32_t* counts, double radial_scale,
                              int32_t shells, int32_t natoms) {
  double* sphere = mem_take<double>(kGridSphereBufferBytes / 8 + natoms + 1);
  double* sphere_weights = sphere + 3 * kLebedevMaxPoints;
  double* cells = sphere_weights + kLebedevMaxPoints;
  int64_t q = 0;
  for (int32_t a = 0; a < natoms; ++a)
    for (int32_t j = 0; j < shells; ++j) {
      double r, wr;
      grid_radial_point(&r, &wr, radial_scale, shells, j);
      const int32_t count = counts[a * shells + j];
      grid_place_sphere(sphere, sphere_weights, atoms + 3 * a, frames + 9 * a, r, r * r * wr,
                        count);
      // q is not reset between shells or atoms; it is the running position in the output, while p
      // restarts with each sphere.
      for (int32_t p = 0; p < count; ++p, ++q) {
        grid_fuzzy_cell_weights(cells, sphere + 3 * p, atoms, 4, natoms);
        weights[q] = sphere_weights[p] * cells[a];
        for (int c = 0; c < 3; ++c) coordinates[3 * q + c] = sphere[3 * p + c];
      }
    }
  mem_release(sphere);
}

void grid_xc_energy_potential_points(double* energy, double* potential, const double* fit,
                                     const Basis* basis, const double* weights,
                                     const double* coordinates,
                                     const FunctionalDescriptor* functional, int32_t count) {
  fitted_require_gga(functional, "cluster exchange-correlation");
  const int32_t t = functional->functional_type > 0 ? 1 : 0;
  // Values per function: the value alone, or with its three first derivatives when the functional
  // needs the gradient.
  const int32_t h = t ? 4 : 1;
  const int32_t n = basis->natom, nbf = basis->nfunc;
  *energy = 0.0;
  // The potential is overwritten, not added to, and must hold nfunc doubles.
  vec_fill(potential, 0.0, nbf);
  double* values = mem_take<double>(int64_t{h} * nbf + 1);
  auto* ints = mem_take<int32_t>(nbf + 2 * (n + 1) + 2);
  int32_t* index = ints;
  int32_t* list = index + nbf;
  int32_t* offsets = list + n + 1;
  for (int32_t a = 0; a < n; ++a) list[a] = a;
  list[n] = -1;
  for (int32_t p = 0; p < count; ++p) {
    const double* point = coordinates + 3 * p;
    const int32_t K = t ? grid_basis_values_d1(basis, point, list, values, index, offsets)
                        : grid_basis_values(basis, point, list, values, index, offsets);
    XcPointDensity d;
    // The same values and index list give the density here and spread the potential below, so both
    // must come from this point's basis call.
    grid_point_density_fitted(&d, fit, values, index, h, K, t);
    double ex = 0.0, ec = 0.0, d1a[4] = {0, 0, 0, 0}, d1b[4] = {0, 0, 0, 0};
    // One record stands for both spins, so ex + ec is the energy of the full density, and d1a
    // alone supplies the potential of one spin; d1b is not used.
    xc_evaluate(&ex, &ec, d1a, d1b, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                &d, &d, functional, 1);
    *energy += weights[p] * (ex + ec);
    grid_point_vector_fitted(d1a, weights[p], potential, values, index, h, K, t);
  }
  mem_release(ints);
  mem_release(values);
}

void grid_xc_cluster_energy_potential(double* energy, double* potential, const double* fit,
                                      AtomBasis* atom1, AtomBasis* atom2, AtomBasis* atom3,
                                      AtomBasis* atom4, const double* centre1,
                                      const double* centre2, const double* centre3,
                                      const double* centre4,
                                      const FunctionalDescriptor* functional) {
  AtomBasis* blocks[4] = {atom1, atom2, atom3, atom4};
  const double* centres[4] = {centre1, centre2, centre3, centre4};
  // Counting stops at the first null block, so a block after a gap is ignored: atom1, null, atom3
  // is a cluster of one.
  int32_t n = 0;
  while (n < 4 && blocks[n]) ++n;
  // The cluster's Basis view: head, block table, centres, first functions.
  const int64_t slots = bas_table_slots(n);
  // A single allocation carries the head and all its tables, so one release frees the view. The n
  // + 1 int32 offsets come last and take (n + 2) / 2 doubles, rounded up: 3 offsets for n = 2 need
  // 2 doubles. The atom blocks are only pointed to and remain the caller's.
  auto* view = reinterpret_cast<Basis*>(
      mem_take<double>((sizeof(Basis) + 8 * slots) / 8 + 3 * n + n + 1 + (n + 2) / 2 + 2));
  // Clearing the head also gives lmax and max_atom_functions the zero from which the loop below
  // builds their maxima.
  std::memset(view, 0, sizeof(Basis));
  view->blocks = reinterpret_cast<AtomBasis**>(view + 1);
  view->xyz = reinterpret_cast<double*>(view->blocks + slots);
  view->atom_extent = view->xyz + 3 * n;
  view->atom_function_offset = reinterpret_cast<int32_t*>(view->atom_extent + n + 1);
  view->natom = n;
  view->atom_function_offset[0] = 0;
  for (int32_t a = 0; a < n; ++a) {
    view->blocks[a] = blocks[a];
    for (int c = 0; c < 3; ++c) view->xyz[3 * a + c] = centres[a][c];
    // Running sum of function counts: blocks of 10 and 4 functions give offsets 0, 10, 14, and the
    // last entry becomes nfunc. `fit` and `potential` follow this order, atom by atom as passed.
    view->atom_function_offset[a + 1] = view->atom_function_offset[a] + blocks[a]->nfunc;
    if (blocks[a]->lmax > view->lmax) view->lmax = blocks[a]->lmax;
    if (blocks[a]->nfunc > view->max_atom_functions) view->max_atom_functions = blocks[a]->nfunc;
    view->atom_extent[a] = blocks[a]->nprim > 0 ? blocks[a]->prim_extent[0] : 0.0;
  }
  view->blocks[n] = nullptr;
  view->nfunc = view->atom_function_offset[n];
  constexpr int32_t kShells = 80;
  auto* counts = mem_take<int32_t>(int64_t{kShells} * (n > 0 ? n : 1));
  double* frames = mem_take<double>(9 * int64_t{n} + 1);
  int32_t total = 0;
  // The count of points is known only after this call, so the point buffer is taken afterwards.
  // Scale 7.0 and kShells must match in the expansion that follows.
  grid_choose_angular_orders(frames, counts, &total, view, 1e-8, 7.0, kShells);
  // Weights fill the first `total` doubles and coordinates the remaining 3 * total.
  double* points = mem_take<double>(4 * int64_t{total} + 1);
  grid_expand_fuzzy_points(points, points + total, view->xyz, frames, counts, 7.0, kShells, n);
  grid_xc_energy_potential_points(energy, potential, fit, view, points, points + total,
                                  functional, total);
  mem_release(points);
  mem_release(frames);
  mem_release(counts);
  mem_release(view);
}

}  // namespace kelvane
