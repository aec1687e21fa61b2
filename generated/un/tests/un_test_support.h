// Shared pieces of the unrestricted orbital-optimised tests: the counts of
// one case and the beta orbitals of the model system.
#pragma once

#include <cstdint>
#include <vector>

#include "generated/restricted_full_space/full_space_kernels.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"

namespace kelvane::un_test {

struct Dims {
  int32_t N, Nc, Noa, Nob;
  int32_t Nva() const { return N - Nc - Noa; }
  int32_t Nvb() const { return N - Nc - Nob; }
  // element counts of the nine blocks of a parameter set
  std::vector<int64_t> sizes() const {
    const int64_t c = Nc, oa = Noa, ob = Nob, va = Nva(), vb = Nvb();
    return {c * oa, c * ob, c * va, c * vb, oa * va, ob * vb, va * va * oa * oa, vb * vb * ob * ob, va * vb * oa * ob};
  }
};

// Orbitals of the second spin: the model's turned further.
inline full_space_test::Vec beta_orbitals(const full_space_test::Model& m, unsigned seed) {
  full_space_test::Vec C = m.C;
  const full_space_test::Vec K = full_space_test::random_vec(int64_t{m.N} * m.N, seed, 0.2);
  oo_rotate_orbital_pairs(C.data(), C.data() + 3 * int64_t{m.N}, K.data(), m.N, 3, m.N - 3);
  return C;
}

}  // namespace kelvane::un_test
