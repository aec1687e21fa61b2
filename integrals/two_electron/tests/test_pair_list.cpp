// Primitive-pair list builder: screening, prefactors, storage layout.
#include <cmath>
#include <vector>

#include "integrals/primitives/hermite.h"
#include "test_pair_support.h"

namespace kelvane {
namespace {

using namespace pair_testing;

// Checks eri_atom_pair_primitives on small atoms, from which pairs survive screening to the values
// and work areas of each record. The tests pass two centres, two basis blocks, set counts and a
// threshold, then read the returned list in order. A non-empty list goes back through mem_release
// before its pointer is reused, while a fully screened list comes back null with a count of zero.
class PairList : public PairKernelTest {};

TEST_F(PairList, RecordsFollowTheGaussianProductTheorem) {
  auto A = spd_atom();
  auto B = sp_atom();
  const Atom a{&A->block, {0.1, -0.2, 0.3}}, b{&B->block, {1.0, 0.4, -0.5}};
  PrimitivePair* list = nullptr;
  int32_t count = -1;
  eri_atom_pair_primitives(&list, &count, a.centre, b.centre, a.basis, b.basis, 1, 2, 3, 0.0);
  ASSERT_EQ(count, A->block.nprim * B->block.nprim);  // close atoms: everything kept
  // Squared distance from the centre differences 0.9, 0.6 and -0.8, giving 1.81.
  const double R2 = 0.81 + 0.36 + 0.64;
  int k = 0;
  double* expected_area = list[0].first_area;
  // B's primitive is the outer index and A's the inner one, so record k is j * nprim(A) + i.
  for (int j = 0; j < B->block.nprim; ++j)
    for (int i = 0; i < A->block.nprim; ++i, ++k) {
      const PrimitivePair& r = list[k];
      const double al = A->block.exponents[i], be = B->block.exponents[j], p = al + be;
      EXPECT_EQ(r.primitive_a, i);
      EXPECT_EQ(r.primitive_b, j);
      EXPECT_EQ(r.exponent_sum, p);
      EXPECT_NEAR(r.prefactor, 2 * std::pow(M_PI, 2.5) * std::exp(-al * be / p * R2) / (p * std::sqrt(p)),
                  1e-14 * r.prefactor);
      for (int x = 0; x < 3; ++x) EXPECT_NEAR(r.centre[x], (al * a.centre[x] + be * b.centre[x]) / p, 1e-15);
      EXPECT_EQ(r.max_order, A->block.prim_lmax[i] + B->block.prim_lmax[j] + 1);
      const int n = prim_hermite_length(r.max_order);
      EXPECT_EQ(r.first_area, expected_area);
      // With set counts 2 and 3, each record owns 5n doubles: the first 2n for one area, the other
      // 3n for the second.
      EXPECT_EQ(r.second_area, r.first_area + 2 * n);
      for (int t = 0; t < 5 * n; ++t) ASSERT_EQ(r.first_area[t], 0.0);
      expected_area += 5 * n;
    }
  // list[count] is readable although it is no pair; its first_area lets a block's size be taken as
  // a difference, even for the last record.
  EXPECT_EQ(list[count].first_area, expected_area);  // spare record marks the end
  mem_release(list);
}

TEST_F(PairList, ScreeningCapsAndCoincidentCentres) {
  // alpha = beta = 2 and R^2 = 40 give mu R^2 = 40 exactly.
  auto one = build({{0, {2.0}, {1.0}}}, false);
  const double origin[3] = {0, 0, 0};
  // 36 + 4 = 40 and mu = 2*2/(2+2) = 1. With p = 4, p sqrt p is the 8 in the expected prefactor.
  const double at40[3] = {6, 2, 0};
  // Adds only 1e-12 to R^2, still enough in double precision to pass the cut of 40 that threshold
  // 0 leaves in force.
  const double beyond[3] = {6, 2, 1e-6};
  PrimitivePair* list = nullptr;
  int32_t count = 0;
  eri_atom_pair_primitives(&list, &count, origin, at40, &one->block, &one->block, 0, 1, 0, 0.0);
  ASSERT_EQ(count, 1);
  EXPECT_DOUBLE_EQ(list[0].prefactor, 2 * std::exp(-40.0) * std::pow(M_PI, 2.5) / 8.0);
  mem_release(list);
  eri_atom_pair_primitives(&list, &count, origin, beyond, &one->block, &one->block, 0, 1, 0, 0.0);
  EXPECT_EQ(count, 0);
  // The pointer still held the released list, so null here shows that the builder overwrites it.
  EXPECT_EQ(list, nullptr);

  // Coincident centres keep every pair however tight the threshold, with
  // K = 2 pi^(5/2) / (p sqrt p).
  auto A = spd_atom();
  eri_atom_pair_primitives(&list, &count, origin, origin, &A->block, &A->block, 0, 1, 1, 1e30);
  ASSERT_EQ(count, A->block.nprim * A->block.nprim);
  for (int k = 0; k < count; ++k) {
    const double p = list[k].exponent_sum;
    EXPECT_DOUBLE_EQ(list[k].prefactor, 2 * std::pow(M_PI, 2.5) / (p * std::sqrt(p)));
  }
  mem_release(list);

  // Apart, the same threshold drops everything.
  eri_atom_pair_primitives(&list, &count, origin, at40, &A->block, &A->block, 0, 1, 1, 1e30);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, nullptr);
}

TEST_F(PairList, ThresholdUsesLargestCoefficientsAndZeroRowsDrop) {
  // Primitive 0.05 has zero coefficients everywhere: it survives only at
  // coincident centres or with threshold 0.
  auto A = build({{0, {0.05, 1.0}, {0.0, 1.0}}}, false);
  const double o[3] = {0, 0, 0}, d[3] = {0.5, 0, 0};
  PrimitivePair* list = nullptr;
  int32_t count = 0;
  // A zero coefficient makes the estimate 0, which is below 1e-12 but passes 0 <= 0 in the next
  // call.
  eri_atom_pair_primitives(&list, &count, o, d, &A->block, &A->block, 0, 1, 1, 1e-12);
  EXPECT_EQ(count, 1);  // only (1.0, 1.0)
  EXPECT_EQ(list[0].primitive_a, 1);
  mem_release(list);
  eri_atom_pair_primitives(&list, &count, o, d, &A->block, &A->block, 0, 1, 1, 0.0);
  EXPECT_EQ(count, 4);
  mem_release(list);
  eri_atom_pair_primitives(&list, &count, o, o, &A->block, &A->block, 0, 1, 1, 1e-12);
  EXPECT_EQ(count, 4);
  mem_release(list);

  // The estimate |cA cB K| is compared with <=: equal survives.
  auto B = build({{0, {1.0}, {0.5}}}, false);
  // Threshold 0 yields the builder's own prefactor, so the estimate below can match its comparison
  // to the last bit.
  eri_atom_pair_primitives(&list, &count, o, d, &B->block, &B->block, 0, 1, 0, 0.0);
  const double estimate = std::fabs(0.5 * 0.5 * list[0].prefactor);
  mem_release(list);
  eri_atom_pair_primitives(&list, &count, o, d, &B->block, &B->block, 0, 1, 0, estimate);
  EXPECT_EQ(count, 1);
  mem_release(list);
  eri_atom_pair_primitives(&list, &count, o, d, &B->block, &B->block, 0, 1, 0, std::nextafter(estimate, INFINITY));
  EXPECT_EQ(count, 0);
}

TEST_F(PairList, StorageLayoutOfSetCounts) {
  auto A = sp_atom();
  const double o[3] = {0, 0, 0}, d[3] = {0.3, 0.2, 0.1};
  struct Case {
    int first, second, stride;
    bool shared;
  };
  // The stride is the sum of both set counts. When one count is 0, both pointers share the same
  // start; for {7, 1} the second area begins at 7n and the next record at 8n.
  for (const Case& c : {Case{3, 0, 3, true}, Case{0, 2, 2, true}, Case{1, 1, 2, false}, Case{7, 1, 8, false}}) {
    PrimitivePair* list = nullptr;
    int32_t count = 0;
    eri_atom_pair_primitives(&list, &count, o, d, &A->block, &A->block, 0, c.first, c.second, 0.0);
    ASSERT_GT(count, 1);
    for (int k = 0; k < count; ++k) {
      const int n = prim_hermite_length(list[k].max_order);
      // For the last k this reads the spare record, so the final block's size is checked too.
      EXPECT_EQ(list[k + 1].first_area, list[k].first_area + c.stride * n);
      EXPECT_EQ(list[k].second_area, c.shared ? list[k].first_area : list[k].first_area + c.first * n);
    }
    mem_release(list);
  }
}

}  // namespace
}  // namespace kelvane
