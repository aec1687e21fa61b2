// One element of a small matrix product rounded as the blocked multiply
// (la_multiply_blocked) rounds it, for the shell-sized products of the
// NDDO blocks, which do not pay for its packing.
#pragma once

#include <cstdint>

namespace kelvane {

// sum over l < k of a(l) b(l): the products summed in four lanes by l mod 4
// in order of l, combined as (s2 + s0) + (s3 + s1). The blocked multiply
// then adds beta C (0 when beta is 0).
template <class A, class B>
[[gnu::always_inline]] inline double nddo_blocked_dot(int32_t k, A&& a, B&& b) {
  double s[4] = {0.0, 0.0, 0.0, 0.0};
#pragma GCC unroll 8
  for (int32_t l = 0; l < k; ++l) s[l & 3] += a(l) * b(l);
  return (s[2] + s[0]) + (s[3] + s[1]);
}

}  // namespace kelvane
