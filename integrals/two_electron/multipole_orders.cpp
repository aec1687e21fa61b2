/*
 * Splits the interaction of two Hermite families by total order: one tensor table serves all order
 * pairs, each Y block is gathered against it, and the result is dotted with every X vector.
 */
#include "integrals/two_electron/multipole_orders.h"

#include "integrals/angular/axial_coulomb.h"
#include "integrals/primitives/cartesian_tables.h"
#include "linalg/vector.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// First position of order l in a packed Hermite vector.
inline int32_t order_start(int32_t l) { return l * (l + 1) * (l + 2) / 6; }

}  // namespace

void eri_hermite_multipole_orders(double* out, const double* X, const double* Y, int32_t b, int32_t c,
                                  int32_t count, int32_t d) {
  const int32_t L = b + c;
  const int32_t nb = order_start(b + 1), nc = order_start(c + 1);
  // One allocation holds 41 doubles for the tensor routine, the 41^3 table and the gathered
  // vector.
  double* scratch = mem_take<double>(41 + 68921 + order_start(b + 1));
  double* table = scratch + 41;
  double* work = table + 68921;
  ang_axial_coulomb_tensor(table, scratch, L);
  vec_fill(out, 0.0, static_cast<int64_t>(d) * count * (L + 1));
  const int32_t* hermite = nullptr;
  eri_cartesian_tables(nullptr, nullptr, &hermite);
  for (int32_t g = 0; g <= c; ++g) {
    // For g = 2 the block starts at 2*3*4/6 = 4 and holds 10 - 4 = 6 entries.
    const int32_t g0 = order_start(g), gn = order_start(g + 1) - g0;
    for (int32_t l = 0; l <= b; ++l) {
      const int32_t l0 = order_start(l), ln = order_start(l + 1) - l0;
      for (int32_t k = 0; k < d; ++k) {
        const double* y = Y + static_cast<int64_t>(k) * nc;
        ang_gather_contract(work, table, y + g0, hermite + l0, hermite + g0, ln, gn);
        // The sign depends on g alone, so one scaling serves all X vectors.
        if (g % 2) vec_scale(work, -1.0, ln);
        for (int32_t i = 0; i < count; ++i) {
          const double* x = X + static_cast<int64_t>(i) * nb;
          // Pairs with equal g + l accumulate in one slot, hence the initial clearing.
          out[(static_cast<int64_t>(k) * count + i) * (L + 1) + g + l] += vec_dot(work, x + l0, ln);
        }
      }
    }
  }
  mem_release(scratch);
}

}  // namespace kelvane
