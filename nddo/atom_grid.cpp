// Radial map, Lebedev spheres in the atom frames and fuzzy cells of the
// atomic-density grid.
#include "nddo/atom_grid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "grid/grid_partition.h"
#include "grid/grid_rules.h"
#include "grid/grid_sphere.h"
#include "grid/radial_map.h"
#include "linalg/vector.h"
#include "nddo/matrix_elements.h"
#include "nddo/nddo_data.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Builds an atom-centred integration grid in two steps: pick a Lebedev point count for each shell,
// then lay out weights and points from those counts. The layout and its derivative both walk
// atoms, then shells, then sphere points, so one running index names the same point in each. The
// same counts, R and shells must therefore be passed to both. The count selection integrates the
// squares of the atoms' functions, which a separate evaluator supplies point by point.
constexpr int32_t kSmoothing = 4;  // fuzzy-cell smoothing iterations
constexpr int32_t kMaxSphere = 5810;

// Visits every shell of every atom: visit(atom, shell, frame, r, radial
// weight).
template <class Visit>
void for_each_shell(const double* coordinates, double R, int32_t shells, int32_t natom, Visit&& visit) {
  // The frame depends on the atom and not on the shell, so it is computed once per atom and shared
  // by its shells.
  double frame[9];
  for (int32_t a = 0; a < natom; ++a) {
    grid_atom_frame(frame, coordinates, a, natom);
    for (int32_t s = 0; s < shells; ++s) {
      double r, wr;
      grid_radial_point(&r, &wr, R, shells, s);
      visit(a, s, frame, r, wr);
    }
  }
}

// Walks the spheres of the grid: visit(atom, shell, count, points, weights)
// with the sphere placed (weights: Lebedev weight x 4 pi x r^2 x radial
// weight, before the fuzzy-cell factor).
template <class Visit>
void for_each_sphere(const int32_t* counts, const double* coordinates, double R, int32_t shells, int32_t natom,
                     Visit&& visit) {
  // One pair of buffers, sized for the largest sphere, is overwritten shell after shell. A visitor
  // must copy what it wants to keep before it returns, and no count may exceed kMaxSphere.
  std::vector<double> points(3 * kMaxSphere), weights(kMaxSphere);
  for_each_shell(coordinates, R, shells, natom, [&](int32_t a, int32_t s, const double* frame, double r, double wr) {
    const int32_t count = counts[static_cast<int64_t>(a) * shells + s];
    grid_place_sphere(points.data(), weights.data(), coordinates + 3 * a, frame, r, r * r * wr, count);
    visit(a, s, count, points.data(), weights.data());
  });
}

}  // namespace

void nddo_function_values_at_point(double* o_values, double* v_values, const double* point,
                                   const double* coordinates, const NddoSpecies* const* atoms, int32_t order,
                                   int32_t natom) {
  const int32_t width = order == 0 ? 1 : order == 1 ? 4 : 10;
  int64_t o = 0, v = 0;
  for (int32_t a = 0; a < natom; ++a) {
    if (o_values != nullptr)
      nddo_eval_atom_functions(o_values + o, point, coordinates + 3 * a, atoms[a], 0, order);
    if (v_values != nullptr && atoms[a]->nv > 0)
      nddo_eval_atom_functions(v_values + v, point, coordinates + 3 * a, atoms[a], 1, order);
    // Offsets advance even when an array is null, so each atom's block stays at a fixed place. At
    // order 1, atoms with 4 and 1 o functions start at o = 0 and o = 16.
    o += static_cast<int64_t>(width) * atoms[a]->no;
    v += static_cast<int64_t>(width) * atoms[a]->nv;
  }
}

void nddo_atom_grid_angular_orders(int32_t* counts, const double* coordinates, const NddoSpecies* const* atoms,
                                   double accuracy, double R, int32_t shells, int32_t natom) {
  // Leaving here keeps a negative natom from becoming a huge size for `cell`; counts stay
  // untouched.
  if (natom <= 0) return;
  int32_t n = 0;
  for (int32_t a = 0; a < natom; ++a) n += atoms[a]->no;
  std::vector<double> values(n > 0 ? n : 1), I(values.size()), Iprev(values.size()), points(3 * kMaxSphere),
      weights(kMaxSphere), cell(natom);
  for_each_shell(coordinates, R, shells, natom, [&](int32_t a, int32_t s, const double* frame, double r, double wr) {
    // Starting from zeros turns the pass at d = 17 into a test of the integrals themselves: if
    // none exceeds the accuracy, the shell is accepted at once.
    vec_fill(Iprev.data(), 0.0, n);
    // Stands when no pair of successive degrees agrees, up to the last pass at d = 131.
    int32_t chosen = 131;
    for (int32_t d = 17; d < 137; d += 6) {
      const int32_t count = grid_lebedev_count_for_degree(d);
      grid_place_sphere(points.data(), weights.data(), coordinates + 3 * a, frame, r, r * r * wr, count);
      vec_fill(I.data(), 0.0, n);
      for (int32_t p = 0; p < count; ++p) {
        grid_fuzzy_cell_weights(cell.data(), points.data() + 3 * p, coordinates, kSmoothing, natom);
        // Uses the owner's share of the fuzzy cells, as the final weights do, so convergence is
        // judged on the integrand the grid will really see.
        const double g = weights[p] * cell[a];
        nddo_function_values_at_point(values.data(), nullptr, points.data() + 3 * p, coordinates, atoms, 0, natom);
        for (int32_t j = 0; j < n; ++j) I[j] += g * values[j] * values[j];
      }
      double diff = 0.0;
      // The worst function decides. Without o functions diff stays 0 and degree 17 is taken.
      for (int32_t j = 0; j < n; ++j) diff = std::fmax(diff, std::fabs(Iprev[j] - I[j]));
      // The higher degree of the agreeing pair: the lower one leaves an
      // error of the order of the accuracy on every shell, 1e-7 on the
      // electron count of a small molecule.
      if (diff <= accuracy) {
        chosen = d <= 22 ? 17 : d;
        break;
      }
      Iprev.swap(I);
    }
    counts[static_cast<int64_t>(a) * shells + s] = grid_lebedev_count_for_degree(chosen);
  });
}

void nddo_atom_grid_points(double* weights, double* points, const int32_t* counts, const double* coordinates,
                           double R, int32_t shells, int32_t natom) {
  std::vector<double> cell(natom > 0 ? natom : 1);
  int64_t at = 0;
  for_each_sphere(counts, coordinates, R, shells, natom,
                  [&](int32_t a, int32_t, int32_t count, const double* p, const double* w) {
                    for (int32_t k = 0; k < count; ++k, ++at) {
                      grid_fuzzy_cell_weights(cell.data(), p + 3 * k, coordinates, kSmoothing, natom);
                      weights[at] = w[k] * cell[a];
                      vec_copy(points + 3 * at, p + 3 * k, 3);
                    }
                  });
}

void nddo_atom_grid_weight_gradient(double* gradient, const double* u, const double* q, const int32_t* counts,
                                    const double* coordinates, double R, int32_t shells, int32_t natom) {
  std::vector<double> dw(3 * static_cast<int64_t>(natom > 0 ? natom : 1));
  int64_t at = 0;
  for_each_sphere(counts, coordinates, R, shells, natom,
                  [&](int32_t a, int32_t, int32_t count, const double* p, const double* w) {
                    for (int32_t k = 0; k < count; ++k, ++at) {
                      double cell, dp[3];
                      grid_fuzzy_cell_weight_gradient(&cell, dp, dw.data(), p + 3 * k, coordinates, kSmoothing, a,
                                                      natom);
                      // w[k] carries no fuzzy-cell factor and does not change as atoms move, so
                      // the product rule leaves a single term, su times the derivative of the cell
                      // weight.
                      const double su = w[k] * u[at];
                      vec_axpy(gradient, dw.data(), su, 3 * static_cast<int64_t>(natom));
                      // The owner also carries the point along, so it collects the direct point
                      // gradient q and the change of the cell weight with the point position.
                      for (int32_t x = 0; x < 3; ++x) gradient[3 * a + x] += q[3 * at + x] + su * dp[x];
                    }
                  });
}

double nddo_check_atom_grid_gradient(const double* u, const double* q, const int32_t* counts, double* coordinates,
                                     double R, int32_t shells, int32_t natom) {
  int64_t npoints = 0;
  for (int64_t k = 0; k < static_cast<int64_t>(natom) * shells; ++k) npoints += counts[k];
  // The gradient must start at zero because the routine below adds to it.
  std::vector<double> gradient(3 * static_cast<int64_t>(natom), 0.0), weights(npoints), points(3 * npoints);
  nddo_atom_grid_weight_gradient(gradient.data(), u, q, counts, coordinates, R, shells, natom);
  const auto L = [&]() {
    nddo_atom_grid_points(weights.data(), points.data(), counts, coordinates, R, shells, natom);
    return vec_dot(weights.data(), u, npoints) + vec_dot(points.data(), q, 3 * npoints);
  };
  const double h = 0.001;
  double worst = 0.0;
  for (int32_t c = 0; c < 3 * natom; ++c) {
    const double keep = coordinates[c];
    // The saved value is put back afterwards rather than h subtracted again, so rounding cannot
    // drift the geometry from one coordinate to the next.
    coordinates[c] = keep + h;
    const double plus = L();
    coordinates[c] = keep - h;
    const double minus = L();
    coordinates[c] = keep;
    const double d = gradient[c] - (plus - minus) / (2 * h);
    worst = std::max(worst, std::fabs(d));
    std::printf("g(%2d)=%10.7lf (%10.7lf)\n", c, gradient[c], d);
    std::fflush(stdout);
  }
  return worst;
}

}  // namespace kelvane
