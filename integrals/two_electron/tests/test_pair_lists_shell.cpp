#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/tests/pair_lists_test_support.h"

namespace kelvane {
namespace {

using pair_test::make_basis;
using pair_test::OwnedBasis;
using pair_test::pool_free;

// A: s (3.0, 0.8, 0.2), p (0.8, 0.25), d (0.9); the primitive 0.8 is shared
// by s and p, 0.9 belongs to d alone.
std::unique_ptr<OwnedBasis> atom_a() {
  return make_basis({{0, {3.0, 0.8, 0.2}, {0.3, 0.5, 0.4}}, {1, {0.8, 0.25}, {0.6, 0.5}}, {2, {0.9}, {1.0}}});
}
// B: two s shells (one with a negative coefficient), p, d; 0.4 is used by
// both s shells and the d shell.
std::unique_ptr<OwnedBasis> atom_b() {
  return make_basis({{0, {1.5, 0.4}, {-0.5, 0.6}}, {0, {0.4}, {1.0}}, {1, {0.7}, {1.0}}, {2, {0.4}, {1.0}}});
}
std::unique_ptr<OwnedBasis> single_s(double alpha) { return make_basis({{0, {alpha}, {1.0}}}); }

class PairLists : public ::testing::Test {
 protected:
  void SetUp() override { pair_test::ensure_pool(); }
};

const double kOrigin[3] = {0, 0, 0};
const double kNear[3] = {0.4, -0.3, 1.1};

// Entries: B's primitive outer, A's inner; fields as documented; blocks of
// one shell pair follow one another; one release frees all.
TEST_F(PairLists, ShellPairEntriesAndStorage) {
  auto a = atom_a(), b = atom_b();
  const int64_t before = pool_free();
  PrimitivePair* list = nullptr;
  int32_t n = -1;
  eri_shell_pair_primitives(&list, &n, &a->block, &b->block, kOrigin, kNear, 1, 0, 1, 7, 1e-14);
  // p shell of A uses primitives 0.25 and 0.8 (indices 1, 2); s of B: 0.4, 1.5 (0, 2)
  ASSERT_EQ(n, 4);
  const int expect[4][2] = {{1, 0}, {2, 0}, {1, 2}, {2, 2}};
  const double R2 = 0.16 + 0.09 + 1.21;
  for (int k = 0; k < n; ++k) {
    const PrimitivePair& e = list[k];
    EXPECT_EQ(e.primitive_a, expect[k][0]);
    EXPECT_EQ(e.primitive_b, expect[k][1]);
    const double al = a->block.exponents[e.primitive_a], be = b->block.exponents[e.primitive_b];
    const double p = al + be;
    EXPECT_EQ(e.exponent_sum, p);
    EXPECT_NEAR(e.prefactor, 34.986836655249725 * std::exp(-R2 * al * be / p) / (p * std::sqrt(p)),
                4e-16 * e.prefactor);
    EXPECT_NEAR(e.centre[2], be * 1.1 / p, 1e-15);
    EXPECT_EQ(e.max_order, 2);
    EXPECT_EQ(e.first_area, list[0].first_area + k * 3 * 1 * 10 * 7);
  }
  mem_release(list);
  EXPECT_EQ(pool_free(), before);
}

// Coincident centres keep every pair with non-zero coefficients in the shell
// and atom-shell builders however small |cA cB K| is; the function-pair and
// compact builders still apply the threshold.
TEST_F(PairLists, CoincidentCentres) {
  const double tiny = 1e-6;
  auto a = make_basis({{0, {3.0, 0.8, 0.2}, {tiny, tiny, tiny}}, {1, {0.8}, {tiny}}, {2, {0.9}, {tiny}}}, false);
  auto b = make_basis({{0, {1.5, 0.4}, {tiny, tiny}}, {0, {0.4}, {tiny}}, {1, {0.7}, {tiny}}, {2, {0.4}, {tiny}}},
                      false);
  const double huge = 1e-3;
  PrimitivePair* list = nullptr;
  int32_t n = 0;
  eri_shell_pair_primitives(&list, &n, &a->block, &b->block, kNear, kNear, 0, 2, 0, 1, huge);
  EXPECT_EQ(n, 3 * 1);  // s primitives of A with the d primitive of B
  ASSERT_NE(list, nullptr);
  const double p = 3.0 + 0.4;
  EXPECT_NEAR(list[2].prefactor, 34.986836655249725 / (p * std::sqrt(p)), 1e-14);
  mem_release(list);

  PrimitivePair* table[100];
  int32_t counts[100];
  eri_atom_shell_pair_primitives(table, counts, &a->block, &b->block, kNear, kNear, 0, 1, huge);
  EXPECT_EQ(counts[0], 3 * 2);
  EXPECT_EQ(counts[1 * 10 + 2], 1 * 1);
  mem_release(table[0]);

  PrimitivePair** ftable = nullptr;
  int32_t* fcounts = nullptr;
  eri_function_pair_primitives(&ftable, &fcounts, &a->block, &b->block, kNear, kNear, 0, 1, huge);
  for (int k = 0; k < 3 * 4; ++k) EXPECT_EQ(fcounts[k], 0);
  EXPECT_EQ(ftable[12], ftable[0]);
  mem_release(ftable);

  eri_atom_pair_primitives_compact(&list, &n, kNear, kNear, &a->block, &b->block, huge);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(n, 0);
}

// mu R^2 = 18 exactly with -ln(threshold) = 18: kept by every builder; a
// hair further apart: dropped by all.
TEST_F(PairLists, PairAtTheCutSurvives) {
  double thr = std::exp(-18.0);
  for (int k = 0; k < 200 && -std::log(thr) != 18.0; ++k) thr = std::nextafter(thr, 1.0);
  ASSERT_EQ(-std::log(thr), 18.0);
  auto a = single_s(1.0), b = single_s(1.0);
  for (double x : {6.0, std::nextafter(6.0, 7.0)}) {
    const double B[3] = {x, 0, 0};
    const int32_t expect = x == 6.0 ? 1 : 0;
    PrimitivePair* list = nullptr;
    int32_t n = -1;
    eri_shell_pair_primitives(&list, &n, &a->block, &b->block, kOrigin, B, 0, 0, 0, 1, thr);
    EXPECT_EQ(n, expect);
    if (list) mem_release(list);
    PrimitivePair** ft = nullptr;
    int32_t* fc = nullptr;
    eri_function_pair_primitives(&ft, &fc, &a->block, &b->block, kOrigin, B, 0, 1, thr);
    EXPECT_EQ(fc[0], expect);
    mem_release(ft);
    eri_atom_pair_primitives_compact(&list, &n, kOrigin, B, &a->block, &b->block, thr);
    EXPECT_EQ(n, expect);
    if (list) mem_release(list);
  }
}

// A threshold that is not positive means a cut of 50 and no coefficient test.
TEST_F(PairLists, NonPositiveThresholdCutsAtFifty) {
  auto a = make_basis({{0, {1.0, 0.05}, {1.0, 1.0}}}), b = single_s(1.0);
  for (double thr : {0.0, -1.0}) {
    for (double x : {10.0, std::nextafter(10.0, 11.0)}) {  // mu R^2 of the (1, 1) pair: 50
      const double B[3] = {0, x, 0};
      PrimitivePair* list = nullptr;
      int32_t n = 0;
      eri_shell_pair_primitives(&list, &n, &a->block, &b->block, kOrigin, B, 0, 0, 0, 1, thr);
      EXPECT_EQ(n, x == 10.0 ? 2 : 1);
      EXPECT_EQ(list[0].primitive_a, 0);  // 0.05 before 1.0 in the exponent order
      mem_release(list);
    }
  }
  // with 1e-10 the cut is 23: only the diffuse pair remains
  const double B[3] = {0, 10, 0};
  PrimitivePair* list = nullptr;
  int32_t n = 0;
  eri_shell_pair_primitives(&list, &n, &a->block, &b->block, kOrigin, B, 0, 0, 0, 1, 1e-10);
  EXPECT_EQ(n, 1);
  mem_release(list);
}

// Empty results: B without primitives; atoms too far apart for any pair.
TEST_F(PairLists, EmptyResults) {
  auto a = atom_a(), b = atom_b();
  OwnedBasis empty;
  empty.block.lmax = 0;
  PrimitivePair sentinel{};
  PrimitivePair* list = &sentinel;
  int32_t n = -1;
  eri_shell_pair_primitives(&list, &n, &a->block, &empty.block, kOrigin, kNear, 0, 0, 0, 1, 1e-10);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(n, 0);

  const int64_t before = pool_free();
  const double far[3] = {0, 0, 200};
  PrimitivePair* table[100];
  int32_t counts[100];
  for (auto& c : counts) c = -1;
  eri_atom_shell_pair_primitives(table, counts, &a->block, &b->block, kOrigin, far, 0, 1, 1e-10);
  EXPECT_EQ(table[0], nullptr);
  for (int lb = 0; lb <= 2; ++lb)
    for (int la = 0; la <= 2; ++la) EXPECT_EQ(counts[lb * 10 + la], 0);
  EXPECT_EQ(counts[3], -1);  // la beyond lmax of A: not visited
  EXPECT_EQ(pool_free(), before);
}

// Atom shell pairs: the same entries as the shell-pair builder for every
// (la, lb), at lb*10 + la, lists one after another in one storage.
TEST_F(PairLists, AtomShellPairsMatchShellPairs) {
  auto a = atom_a(), b = atom_b();
  PrimitivePair* table[100];
  int32_t counts[100];
  eri_atom_shell_pair_primitives(table, counts, &a->block, &b->block, kOrigin, kNear, 1, 7, 1e-6);
  PrimitivePair* next = table[0];
  double* storage = table[0]->first_area;
  for (int lb = 0; lb <= 2; ++lb)
    for (int la = 0; la <= 2; ++la) {
      PrimitivePair* list = nullptr;
      int32_t n = 0;
      eri_shell_pair_primitives(&list, &n, &a->block, &b->block, kOrigin, kNear, la, lb, 1, 7, 1e-6);
      const PrimitivePair* t = table[lb * 10 + la];
      ASSERT_EQ(counts[lb * 10 + la], n) << la << lb;
      EXPECT_EQ(t, next);
      for (int k = 0; k < n; ++k) {
        EXPECT_EQ(t[k].primitive_a, list[k].primitive_a);
        EXPECT_EQ(t[k].primitive_b, list[k].primitive_b);
        EXPECT_EQ(t[k].prefactor, list[k].prefactor);
        EXPECT_EQ(t[k].max_order, la + lb + 1);
        EXPECT_EQ(t[k].first_area, storage);
        storage += (2 * la + 1) * (2 * lb + 1) * prim_hermite_length(la + lb + 1) * 7;
      }
      next += n;
      if (list) mem_release(list);
    }
  mem_release(table[0]);
}

// Function pairs: lists of (b outer, a inner) shells, only primitives with a
// non-zero coefficient in the shell, blocks chained through the spare entry.
TEST_F(PairLists, FunctionPairsLayout) {
  auto a = atom_a(), b = atom_b();
  const int64_t before = pool_free();
  PrimitivePair** table = nullptr;
  int32_t* counts = nullptr;
  eri_function_pair_primitives(&table, &counts, &a->block, &b->block, kOrigin, kNear, 0, 1, 1e-30);
  const int na = 3, nb = 4;
  const int prims_a[3] = {3, 2, 1}, prims_b[4] = {2, 1, 1, 1};
  double* storage = table[0][0].first_area;
  for (int sb = 0; sb < nb; ++sb)
    for (int sa = 0; sa < na; ++sa) {
      const int k = sb * na + sa;
      EXPECT_EQ(counts[k], prims_a[sa] * prims_b[sb]);
      EXPECT_EQ(table[k + 1] - table[k], counts[k]);
      const int la = a->block.shell_l[sa], lb = b->block.shell_l[sb];
      for (PrimitivePair* e = table[k]; e != table[k + 1]; ++e) {
        EXPECT_NE(a->block.coef1[e->primitive_a * na + sa], 0.0);
        EXPECT_NE(b->block.coef1[e->primitive_b * nb + sb], 0.0);
        EXPECT_EQ(e->max_order, la + lb);
        EXPECT_EQ(e->first_area, storage);
        storage += (2 * la + 1) * (2 * lb + 1) * prim_hermite_length(la + lb);
      }
    }
  EXPECT_EQ(table[na * nb]->first_area, storage);
  mem_release(table);
  EXPECT_EQ(pool_free(), before);

  // a threshold that removes some pairs leaves empty lists with equal ends
  const double far[3] = {0, 0, 9};
  eri_function_pair_primitives(&table, &counts, &a->block, &b->block, kOrigin, far, 0, 1, 1e-8);
  int empty = 0;
  for (int k = 0; k < na * nb; ++k) {
    EXPECT_EQ(table[k + 1] - table[k], counts[k]);
    empty += counts[k] == 0;
  }
  EXPECT_GT(empty, 0);
  mem_release(table);
}

// Compact list: a primitive used by s, p and d shells carries 9 vector rows,
// one used by d shells only 5; one vector of nH(lA + lB) per row pair.
TEST_F(PairLists, CompactBlockSizes) {
  auto a = atom_a(), b = atom_b();
  PrimitivePair* list = nullptr;
  int32_t n = 0;
  eri_atom_pair_primitives_compact(&list, &n, kOrigin, kNear, &a->block, &b->block, 0.0);
  ASSERT_EQ(n, a->block.nprim * b->block.nprim);
  for (int k = 0; k < n; ++k) {
    const PrimitivePair& e = list[k];
    EXPECT_EQ(e.primitive_a, k % a->block.nprim);
    EXPECT_EQ(e.primitive_b, k / a->block.nprim);
    const int la = a->block.prim_lmax[e.primitive_a], lb = b->block.prim_lmax[e.primitive_b];
    EXPECT_EQ(e.max_order, la + lb);
    const int va = eri_primitive_compact_vectors(&a->block, e.primitive_a);
    const int vb = eri_primitive_compact_vectors(&b->block, e.primitive_b);
    EXPECT_EQ(list[k + 1].first_area - e.first_area, va * vb * prim_hermite_length(la + lb));
  }
  // 0.4 of B (index 0): s, s and d shells; 0.9 of A (index 3): d only
  EXPECT_EQ(eri_primitive_compact_vectors(&b->block, 0), 9);
  EXPECT_EQ(eri_primitive_compact_vectors(&a->block, 3), 5);
  EXPECT_EQ(eri_primitive_compact_vectors(&a->block, 2), 4);  // 0.8: s and p
  mem_release(list);
}

}  // namespace
}  // namespace kelvane
