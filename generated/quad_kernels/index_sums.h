// Sums of a term over one, two or three index ranges, first index fastest,
// in plain loop order: the hand-written product kernels write their formulas
// as nested calls of these.
#pragma once

#include <cstdint>

namespace kelvane::index_sums {

template <class G>
double sum1(int64_t n, G&& g) {
  double t = 0.0;
  for (int64_t p = 0; p < n; ++p) t += g(p);
  return t;
}
template <class G>
double sum2(int64_t n0, int64_t n1, G&& g) {
  double t = 0.0;
  for (int64_t q = 0; q < n1; ++q)
    for (int64_t p = 0; p < n0; ++p) t += g(p, q);
  return t;
}
template <class G>
double sum3(int64_t n0, int64_t n1, int64_t n2, G&& g) {
  double t = 0.0;
  for (int64_t r = 0; r < n2; ++r)
    for (int64_t q = 0; q < n1; ++q)
      for (int64_t p = 0; p < n0; ++p) t += g(p, q, r);
  return t;
}

}  // namespace kelvane::index_sums
