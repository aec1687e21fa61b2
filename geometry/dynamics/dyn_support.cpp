/*
 * Measures and projects coordinate vectors and broadcasts single integers from node 0, with no
 * state kept between calls.
 */
#include "geometry/dynamics/dyn_support.h"

#include <cstdarg>
#include <cstdio>

namespace kelvane::dyn {

double max_atom_norm(const double* v, int32_t n3) {
  double best = 0.0;
  for (int32_t a = 0; a + 2 < n3; a += 3) best = std::fmax(best, norm(v + a, 3));
  return best;
}

// Each coefficient is taken from the already reduced v, so the rows must be orthonormal for v to
// end free of them.
void project_out(double* v, const double* R, int32_t first, int32_t last, int32_t n3) {
  for (int32_t r = first; r < last; ++r) {
    const double* row = R + static_cast<int64_t>(r) * n3;
    const double c = dot(row, v, n3);
    for (int32_t i = 0; i < n3; ++i) v[i] -= c * row[i];
  }
}

void broadcast_i64(int64_t* v) { msg_transfer(v, 1, 3, 0, 'b'); }
void broadcast_i32(int32_t* v) { msg_transfer(v, 1, 1, 0, 'b'); }

}  // namespace kelvane::dyn
