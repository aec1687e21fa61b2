// Three-centre parameter derivation: reference potential blocks of a third
// atom over the elliptic grid of point triples (the four o/v classes of a
// point in one pass), their azimuthal parameters and the staged fits of
// every parameter.
#include "nddo/three_centre_fit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "linalg/print.h"
#include "nddo/axial_blocks.h"
#include "nddo/matrix_elements.h"
#include "nddo/pair_function_blocks.h"
#include "nddo/third_atom_classes.h"
#include "nddo/three_variable_fit.h"
#include "nddo/triple_grids.h"
#include "runtime/runtime.h"

namespace kelvane {

namespace {

// Indexed by k = a_is_v + 2 b_is_v, the block order of the potential kernel: entry 1 has v on A
// and o on B, entry 2 the reverse.
const char* const kClassNames[4] = {"fooij", "fvoij", "fovij", "fvvij"};

}  // namespace

// Fits each record to its own table, then re-evaluates the fitted functions on the grid and prints
// their errors. Table i starts at tables + i * np; the weights and grid nodes are shared by all
// records. The error pass changes no record, and the return value is just count.
int32_t nddo_fit_function3_list_general(NddoFunction3* records, const double* tables, const double* weights,
                                        const double* t, const double* s, const double* r, double amin, double amax,
                                        int32_t nscan, int32_t Mt, int32_t Ms, int32_t Mr, int32_t n1max,
                                        int32_t n2max, int32_t n3max, int32_t count, double tol, double target) {
  const int64_t np = static_cast<int64_t>(Mt) * Ms * Mr;
  for (int32_t i = 0; i < count; ++i) {
    NddoFunction3* f = records + i;
    f->a[0] = 1.0;
    f->a[1] = 1.0;
    nddo_fit_function3_staged(f->a, f->c, tables + i * np, weights, t, s, r, &f->n[0], &f->n[1], &f->n[2], Mt, Ms,
                              Mr, n1max, n2max, n3max, nscan, amin, amax, tol, target);
  }
  for (int32_t i = 0; i < count; ++i) {
    double em = 0.0, ew = 0.0;
    for (int32_t ir = 0; ir < Mr; ++ir)
      for (int32_t is = 0; is < Ms; ++is)
        for (int32_t it = 0; it < Mt; ++it) {
          // t runs fastest and r slowest, the order in which the tables are filled. With Mt = 20
          // and Ms = 50, it = 3, is = 2, ir = 1 gives (50 + 2) * 20 + 3 = 1043.
          const int64_t p = (static_cast<int64_t>(ir) * Ms + is) * Mt + it;
          double v = 0.0;
          nddo_eval_three_variable_function(&v, nullptr, nullptr, nullptr, records + i, t[it], s[is], r[ir]);
          const double d = v - tables[i * np + p];
          em = std::max(em, std::fabs(d));
          // em is the largest unweighted deviation; ew sums weighted squares and is printed as
          // their root, not divided by the sum of the weights.
          ew += weights[p] * d * d;
        }
    std::printf(" i=%2d: em=%10.8lf ew=%10.8lf\n", i, em, std::sqrt(ew));
    std::fflush(stdout);
  }
  return count;
}

int32_t nddo_fit_function3_list(NddoFunction3* records, const double* tables, const double* weights, const double* t,
                                const double* s, const double* r, int32_t count, double target) {
  // The grid shape is fixed here, so each table must hold 20 * 50 * 50 = 50000 values in that
  // order.
  return nddo_fit_function3_list_general(records, tables, weights, t, s, r, 1.0, 1.0, 0, 20, 50, 50, 9, 9, 9, count,
                                         1e-6, target);
}

void nddo_fit_three_centre_on_grid(const NddoSpecies* a, const NddoSpecies* b, const NddoSpecies* c,
                                   NddoTriple* triple, double tolerance, int32_t print, int32_t Mt, int32_t Ms,
                                   int32_t Mr, int32_t nmax) {
  std::printf("(%d,%d|%d)\n", a->atom, b->atom, c->atom);
  std::fflush(stdout);
  const int32_t la[4] = {a->Lo, a->Lv, a->Lo, a->Lv}, lb[4] = {b->Lo, b->Lo, b->Lv, b->Lv};
  int32_t count[4], total = 0, offset[4];
  for (int32_t k = 0; k < 4; ++k) {
    count[k] = nddo_three_centre_parameter_count(la[k], lb[k]);
    if (count[k] > kNddoTripleFunctions)
      run_fatal_stop_printf(" three-centre class %s of (%d,%d|%d) needs %d parameters; a list holds %d "
                            "(shells up to d)\n",
                            kClassNames[k], a->atom, b->atom, c->atom, count[k], kNddoTripleFunctions);
    // Parameters of the four classes are numbered consecutively: counts 5, 3, 3, 2 give offsets 0,
    // 5, 8, 11 and total 13.
    offset[k] = total;
    total += count[k];
  }
  const int64_t np = static_cast<int64_t>(Mt) * Ms * Mr;
  // The grid, its tables and the slice fits' normal equations must fit in
  // the pool: say how much they need before anything is taken.
  const int64_t nb = int64_t{nmax} * nmax;
  // The first terms mirror the two allocations below, with total + 1 covering the weights beside
  // the tables; the terms in nb are room for the fits, which run while both are still held. A
  // change to either allocation must be repeated here.
  const int64_t need = np * static_cast<int64_t>(sizeof(NddoPointTriple)) +
                       8 * (np * (total + 1) + 2 * (Mt + Ms + Mr) + 5 * 256 + 4 * int64_t{Mt} * Ms * nb +
                            4 * nb * nb + 4 * Mr * nb * nmax);
  int64_t free_bytes = 0;
  mem_hook(&free_bytes, 0, 'm');
  if (free_bytes < need)
    run_fatal_stop_printf("\n three-centre step of (%d,%d|%d): the grid tables need %lld bytes of memory, %lld are "
                          "free\n",
                          a->atom, b->atom, c->atom, static_cast<long long>(need), static_cast<long long>(free_bytes));
  NddoPointTriple* points = mem_take<NddoPointTriple>(np);
  // One allocation is cut up in this order: parameter tables, point weights, nodes and weights of
  // t, s and r, four class blocks, and 256 parameters of one class.
  double* tables = mem_take<double>(np * (total + 1) + 2 * (Mt + Ms + Mr) + 4 * 256 + 256);
  double* weights = tables + np * total;
  double* t = weights + np;
  double* wt = t + Mt;
  double* s = wt + Mt;
  double* ws = s + Ms;
  double* r = ws + Ms;
  double* wr = r + Mr;
  double* block = wr + Mr;
  double* params = block + 4 * 256;
  int32_t labels[1024];
  nddo_elliptic_triple_grid(points, weights, t, wt, s, ws, r, wr, 25.0, 3, Mt, Ms, Mr);
  for (int32_t ir = 0; ir < Mr; ++ir) {
    for (int32_t is = 0; is < Ms; ++is) {
      if (print > 1) {
        std::printf("r=%11.8lf s=%11.8lf\n", r[ir], s[is]);
      } else if (print == 1) {
        std::printf(".");
        std::fflush(stdout);
      }
      for (int32_t it = 0; it < Mt; ++it) {
        const int64_t p = (static_cast<int64_t>(ir) * Ms + is) * Mt + it;
        const double* x = points[p].xyz;
        // Distance of C from the A-B line when its distances to A and B sum to r + 2s and differ
        // by r t in size. For r = 3, s = 1, t = 0 both are 2.5 and the height is 2; it vanishes at
        // s = 0 or t = ±1.
        const double height = std::sqrt(s[is] * (r[ir] + s[is]) * (1.0 - t[it] * t[it]));
        if (print > 1) std::printf(" %13.10lf ", t[it]);
        // The kernel zeroes each non-empty class before adding to it, so block can be reused from
        // point to point.
        nddo_third_atom_potential_classes(block, x, x + 3, x + 6, a, b, c, 1.0);
        for (int32_t k = 0; k < 4; ++k) {
          // The kernel leaves classes with an empty set untouched, so their part of block holds no
          // values for this point.
          if (count[k] == 0) continue;
          nddo_pack_azimuthal_parameters(params, block + k * kNddoClassBlockStride, labels, height, la[k], lb[k]);
          // Stored with the point index fastest, so each parameter's values over the grid are
          // contiguous, as the fit reads them.
          for (int32_t q = 0; q < count[k]; ++q) tables[(offset[k] + q) * np + p] = params[q];
          if (print > 1) vec_print_matrix(params, 1, -count[k], 0);
        }
      }
    }
    if (print == 1) std::printf("\n");
  }
  for (int32_t k = 0; k < 4; ++k) {
    // Set before the skip, so that an empty class is recorded with zero functions.
    triple->count[k] = count[k];
    if (count[k] == 0) continue;
    nddo_fit_function3_list_general(triple->list[k], tables + offset[k] * np, weights, t, s, r, 1.0, 1.0, 0, Mt, Ms,
                                    Mr, nmax, nmax, nmax, count[k], 1e-6, tolerance);
    for (int32_t q = 0; q < count[k]; ++q) {
      const NddoFunction3& f = triple->list[k][q];
      bool finite = std::isfinite(f.a[0]) && std::isfinite(f.a[1]);
      // Only the first n[0] * n[1] * n[2] coefficients belong to the fitted function, so only
      // those are checked.
      for (int32_t e = 0; e < f.n[0] * f.n[1] * f.n[2]; ++e) finite = finite && std::isfinite(f.c[e]);
      if (!finite)
        run_fatal_stop_printf(" three-centre fit of (%d,%d|%d) class %s parameter %d is not finite\n", a->atom,
                              b->atom, c->atom, kClassNames[k], q);
    }
  }
  // Pool memory is released back to this point, so tables, taken after points, goes with it.
  mem_release(points);
}

void nddo_fit_three_centre(const NddoSpecies* a, const NddoSpecies* b, const NddoSpecies* c, NddoTriple* triple,
                           double tolerance, int32_t print) {
  nddo_fit_three_centre_on_grid(a, b, c, triple, tolerance, print, 20, 50, 50, 9);
}

}  // namespace kelvane
