// The integral builders of the orthogonal-basis study: which atom classes
// each neglect level drops, the levels and types that keep everything, and
// the pairwise orthogonalisation, which is exact for two atoms on an
// orthonormal basis.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "generated/restricted_full_space/full_space_orthogonal_study.h"
#include "generated/restricted_full_space/tests/full_space_test_model.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using full_space_test::make_model;
using full_space_test::random_vec;
using full_space_test::Vec;

int64_t tri(int64_t p) { return p * (p + 1) / 2; }
int64_t quartet(int64_t p, int64_t q, int64_t r, int64_t s) {
  const int64_t P = p >= q ? tri(p) + q : tri(q) + p, R = r >= s ? tri(r) + s : tri(s) + r;
  return P >= R ? tri(P) + R : tri(R) + P;
}

// The packed pair-of-pairs form of a full array.
Vec packed_full_space_orthogonal_study(const Vec& V, int64_t N) {
  const int64_t K = tri(N);
  Vec U(static_cast<size_t>(tri(K)), 0.0);
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q < N; ++q)
      for (int64_t r = 0; r < N; ++r)
        for (int64_t s = 0; s < N; ++s) U[quartet(p, q, r, s)] = V[p + N * (q + N * (r + N * s))];
  return U;
}

// One function per atom, every integral 1: an element survives a level
// exactly when its class lies above the level.
TEST(FullSpaceOrthogonalStudy, NeglectLevelsDropTheirAtomClasses) {
  const int32_t natoms = 4, N = 4;
  const int32_t offsets[] = {0, 1, 2, 3, 4};
  const int64_t n2 = 16, K = tri(N);
  const Vec V(n2 * n2, 1.0), Vq(natoms * n2, 1.0);
  struct Case {
    int32_t p, q, r, s;
    int32_t dropped_from;  // 5: kept at every level
  };
  const Case cases[] = {
      {3, 2, 1, 0, 1},  // four centres
      {2, 1, 1, 0, 2},  // both pairs mixed, one atom shared
      {2, 0, 1, 0, 2}, {1, 0, 1, 0, 3},  // (AB|AB)
      {2, 1, 0, 0, 4},  // (AB|CC)
      {3, 3, 1, 0, 4},  // (AA|CD)
      {0, 0, 0, 0, 5}, {1, 1, 0, 0, 5}, {1, 0, 0, 0, 5}, {1, 1, 1, 0, 5}, {3, 3, 2, 2, 5},
  };
  for (int32_t level = 0; level <= 4; ++level) {
    Vec Hp(K), U(tri(K));
    oo_build_neglect_level_integrals(Hp.data(), U.data(), Vq.data(), V.data(), offsets, natoms, level);
    for (const Case& c : cases)
      EXPECT_EQ(U[quartet(c.p, c.q, c.r, c.s)], level < c.dropped_from ? 1.0 : 0.0)
          << "level " << level << " (" << c.p << c.q << "|" << c.r << c.s << ")";
    // The attraction of the other nuclei on a mixed pair goes at level 4.
    EXPECT_EQ(Hp[tri(1) + 0], level < 4 ? 4.0 : 2.0);
    EXPECT_EQ(Hp[tri(2) + 2], 4.0);
  }
}

// One atom: every integral is one-centre, so the levels and the types -2,
// -1, 0 give the orthonormalised integrals and type 1 and the pairwise form
// the unorthogonalised ones.
TEST(FullSpaceOrthogonalStudy, OneAtomKeepsEveryIntegral) {
  const int32_t N = 4, natoms = 1;
  const int32_t offsets[] = {0, N};
  const int64_t K = tri(N);
  const auto a = make_model(N, 11), b = make_model(N, 12);
  const Vec& V = a.V;
  const Vec& Vo = b.V;
  const Vec Vh = make_model(N, 13).V;
  const Vec& Vq = a.H;
  const Vec S = b.S;
  Vec Hp(K), U(tri(K));
  for (int32_t level = 0; level <= 4; ++level) {
    oo_build_neglect_level_integrals(Hp.data(), U.data(), b.H.data(), Vo.data(), offsets, natoms, level);
    EXPECT_EQ(U, packed_full_space_orthogonal_study(Vo, N)) << "level " << level;
  }
  for (int32_t typ = -2; typ <= 1; ++typ) {
    oo_build_typed_integrals(U.data(), V.data(), Vh.data(), Vo.data(), offsets, natoms, typ);
    EXPECT_EQ(U, packed_full_space_orthogonal_study(typ == 1 ? V : Vo, N)) << "typ " << typ;
  }
  oo_build_pairwise_orthogonal_integrals(Hp.data(), U.data(), Vq.data(), V.data(), S.data(), offsets, natoms);
  EXPECT_EQ(U, packed_full_space_orthogonal_study(V, N));
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q <= p; ++q) EXPECT_EQ(Hp[tri(p) + q], Vq[p * N + q]);
}

// Two atoms on a unit overlap: the pair transformation is the identity, and
// every integral and the whole attraction come back once.
TEST(FullSpaceOrthogonalStudy, PairwiseOrthogonalisationOfTwoAtomsIsExactOnAnOrthonormalBasis) {
  const int32_t N = 5, natoms = 2;
  const int32_t offsets[] = {0, 2, N};
  const int64_t n2 = N * N, K = tri(N);
  const auto m = make_model(N, 21);
  Vec Vq(natoms * n2);
  for (int32_t A = 0; A < natoms; ++A) {
    const Vec r = random_vec(n2, 30 + A, 0.5);
    for (int64_t p = 0; p < N; ++p)
      for (int64_t q = 0; q < N; ++q) Vq[A * n2 + p * N + q] = r[p * N + q] + r[q * N + p];
  }
  Vec Hp(K), U(tri(K));
  mem_hook(nullptr, int64_t{1} << 22, 0);
  int64_t free_before = 0, free_after = 0;
  mem_hook(&free_before, 0, 'm');
  oo_build_pairwise_orthogonal_integrals(Hp.data(), U.data(), Vq.data(), m.V.data(), m.S.data(), offsets, natoms);
  mem_hook(&free_after, 0, 'm');
  EXPECT_EQ(free_after, free_before);
  const Vec U_ref = packed_full_space_orthogonal_study(m.V, N);
  for (size_t k = 0; k < U.size(); ++k) EXPECT_NEAR(U[k], U_ref[k], 1e-13) << k;
  for (int64_t p = 0; p < N; ++p)
    for (int64_t q = 0; q <= p; ++q) EXPECT_NEAR(Hp[tri(p) + q], Vq[p * N + q] + Vq[n2 + p * N + q], 1e-13);
}

// Type 2 on two atoms: mixed-diagonal quartets from the half-transformed
// array (in either pair order), both-diagonal ones as the sum of both half
// transformations less the unorthogonalised value; the Coulomb-block filter
// keeps exactly the both-diagonal ones.
TEST(FullSpaceOrthogonalStudy, TypeTwoAndTheCoulombBlocks) {
  const int32_t N = 4, natoms = 2;
  const int32_t offsets[] = {0, 2, N};
  const int64_t K = tri(N);
  const Vec V = make_model(N, 41).V, Vo = make_model(N, 42).V, Vh = random_vec(int64_t{N} * N * N * N, 43, 1.0);
  auto at = [](int64_t p, int64_t q, int64_t r, int64_t s) { return p + 4 * (q + 4 * (r + 4 * s)); };
  Vec U(tri(K));
  oo_build_typed_integrals(U.data(), V.data(), Vh.data(), Vo.data(), offsets, natoms, 2);
  EXPECT_EQ(U[quartet(2, 0, 3, 1)], 0.0);
  EXPECT_EQ(U[quartet(2, 0, 1, 1)], Vh[at(2, 0, 1, 1)]);
  EXPECT_EQ(U[quartet(3, 3, 2, 0)], Vh[at(2, 0, 3, 3)]);
  EXPECT_EQ(U[quartet(3, 2, 1, 0)], Vh[at(3, 2, 1, 0)] + Vh[at(1, 0, 3, 2)] - V[at(3, 2, 1, 0)]);
  oo_keep_atom_pair_coulomb_blocks(U.data(), offsets, natoms);
  EXPECT_EQ(U[quartet(2, 0, 1, 1)], 0.0);
  EXPECT_EQ(U[quartet(3, 2, 1, 0)], Vh[at(3, 2, 1, 0)] + Vh[at(1, 0, 3, 2)] - V[at(3, 2, 1, 0)]);
  Vec A(K, 1.0);
  oo_zero_interatomic_blocks(A.data(), offsets, natoms);
  EXPECT_EQ(A[tri(1) + 0], 1.0);
  EXPECT_EQ(A[tri(2) + 1], 0.0);
  EXPECT_EQ(A[tri(3) + 2], 1.0);
}

}  // namespace
}  // namespace kelvane
