// The local pair equations: the pair operator built from intermediates
// against its one-loop reference form, and the preconditioner, which on an
// orthonormal local basis with diagonal Fock blocks divides by the orbital
// energy differences inside the pair domains and leaves every amplitude
// spread over more than two atoms at zero.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "generated/restricted_full_space/full_space_atom_local.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using full_space_test::random_vec;
using full_space_test::Vec;

// Adding each random element to its transpose makes the result symmetric with off-diagonal entries
// of at most 0.6 in size. Diagonal entries lie within 0.6 of the given value, so 1.0 gives 0.4 to
// 1.6.
Vec symmetric(int32_t n, unsigned seed, double diagonal) {
  Vec r = random_vec(int64_t{n} * n, seed, 0.3), A(r.size());
  for (int32_t p = 0; p < n; ++p)
    for (int32_t q = 0; q < n; ++q) A[p * n + q] = r[p * n + q] + r[q * n + p] + (p == q ? diagonal : 0.0);
  return A;
}

TEST(FullSpaceAtomLocal, PairOperatorEqualsItsReferenceForm) {
  mem_hook(nullptr, int64_t{1} << 24, 0);
  const int32_t h = 3, l = 4;
  const int64_t size = int64_t{h} * h * l * l;
  const Vec Soo = symmetric(h, 1, 1.0), Svv = symmetric(l, 2, 1.0), Foo = symmetric(h, 3, -1.0),
            Fvv = symmetric(l, 4, 1.0);
  // A pair-symmetric X: X(i,j,a,b) = X(j,i,b,a).
  const Vec r = random_vec(size, 5, 1.0);
  // Index b runs fastest and i slowest. With h = 3 and l = 4, (i,j,a,b) = (0,1,2,3) is element 27
  // and its partner (1,0,3,2) is element 62; both receive r[27] + r[62].
  Vec X(size);
  for (int32_t i = 0; i < h; ++i)
    for (int32_t j = 0; j < h; ++j)
      for (int32_t a = 0; a < l; ++a)
        for (int32_t b = 0; b < l; ++b)
          X[b + l * (a + l * (j + h * i))] = r[b + l * (a + l * (j + h * i))] + r[a + l * (b + l * (i + h * j))];
  Vec Y(size), Y_ref(size);
  int64_t free_before = 0, free_after = 0;
  // The two readings bracket this one call, so the check below requires the operator to leave the
  // free amount as it found it. The vectors are allocated beforehand.
  mem_hook(&free_before, 0, 'm');
  oo_apply_local_pair_operator(Y.data(), X.data(), Soo.data(), Svv.data(), Foo.data(), Fvv.data(), h, l);
  mem_hook(&free_after, 0, 'm');
  EXPECT_EQ(free_after, free_before);
  oo_apply_local_pair_operator_reference(Y_ref.data(), X.data(), Soo.data(), Svv.data(), Foo.data(), Fvv.data(), h,
                                         l);
  for (int64_t k = 0; k < size; ++k) EXPECT_NEAR(Y[k], Y_ref[k], 1e-12) << k;
}

TEST(FullSpaceAtomLocal, PreconditionerStaysInsideThePairDomains) {
  mem_hook(nullptr, int64_t{1} << 24, 0);
  // Three atoms; atom 1 has no local virtual orbital.
  const int32_t natoms = 3;
  // Offsets per atom: atom A owns orbitals no[A] to no[A + 1] - 1, likewise for nv. The equal
  // entries nv[1] and nv[2] make atom 1 empty. The tables occ_atom and vir_atom below must match
  // these offsets.
  const int32_t no[] = {0, 2, 3, 4}, nv[] = {0, 2, 2, 4};
  const int32_t h = 4, l = 4;
  const int64_t size = int64_t{h} * h * l * l;
  // Every occupied energy lies below every virtual one, so the denominators run from -5.0 to -1.8
  // and never reach zero.
  const double eo[] = {-1.3, -0.9, -0.7, -0.5}, ev[] = {0.4, 0.6, 0.9, 1.2};
  Vec Soo(h * h, 0.0), Svv(l * l, 0.0), Foo(h * h, 0.0), Fvv(l * l, 0.0);
  for (int32_t p = 0; p < h; ++p) Soo[p * h + p] = 1.0, Foo[p * h + p] = eo[p];
  for (int32_t p = 0; p < l; ++p) Svv[p * l + p] = 1.0, Fvv[p * l + p] = ev[p];
  const Vec R = random_vec(size, 7, 1.0);
  // The fill value exposes elements the preconditioner leaves unwritten, since those outside the
  // domains must come back as exactly zero.
  Vec Z(size, 99.0);
  oo_precondition_local_pairs(Z.data(), R.data(), Soo.data(), Svv.data(), Foo.data(), Fvv.data(), no, nv, natoms);
  const int32_t occ_atom[] = {0, 0, 1, 2}, vir_atom[] = {0, 0, 2, 2};
  int32_t inside = 0, outside = 0;
  for (int32_t i = 0; i < h; ++i)
    for (int32_t j = 0; j < h; ++j)
      for (int32_t a = 0; a < l; ++a)
        for (int32_t b = 0; b < l; ++b) {
          const int64_t k = b + l * (a + l * (j + h * i));
          std::vector<int32_t> atoms = {occ_atom[i], occ_atom[j], vir_atom[a], vir_atom[b]};
          std::sort(atoms.begin(), atoms.end());
          // Sorting comes first because unique drops only adjacent repeats. Orbitals (0,2,0,1) sit
          // on atoms 0,1,0,0, two distinct, so inside; (0,2,0,2) gives 0,1,0,2, three distinct, so
          // outside.
          const bool one_pair = std::unique(atoms.begin(), atoms.end()) - atoms.begin() <= 2;
          if (one_pair) {
            EXPECT_NEAR(Z[k], R[k] / (eo[i] + eo[j] - ev[a] - ev[b]), 1e-13) << i << j << a << b;
            ++inside;
          } else {
            EXPECT_EQ(Z[k], 0.0) << i << j << a << b;
            ++outside;
          }
        }
  // Both counts must be positive, or one of the two branches was never tested.
  EXPECT_GT(inside, 0);
  EXPECT_GT(outside, 0);
}

}  // namespace
}  // namespace kelvane
