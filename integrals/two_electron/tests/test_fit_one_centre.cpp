#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/two_electron/fit_one_centre.h"
#include "integrals/two_electron/tests/pair_lists_test_support.h"

namespace kelvane {
namespace {

using pair_test::hermite_value;
using pair_test::kPoints;
using pair_test::make_basis;
using pair_test::OwnedBasis;
using pair_test::pool_free;
using pair_test::shell_value;

// Fitting atom: s (2.0, 0.5), s (0.5), p (0.5), d (1.3, 0.5), f (0.8); 0.5
// is used by s, p and d shells, 1.3 by d alone, 2.0 by s alone; no g shell.
std::unique_ptr<OwnedBasis> fitting_atom() {
  return make_basis({{0, {2.0, 0.5}, {0.6, -0.5}},
                     {0, {0.5}, {1.0}},
                     {1, {0.5}, {1.0}},
                     {2, {1.3, 0.5}, {0.7, 0.4}},
                     {3, {0.8}, {1.0}}});
}

const double kC[3] = {0.3, -0.2, 0.6};

class FitOneCentre : public ::testing::Test {
 protected:
  void SetUp() override {
    pair_test::ensure_pool();
    fit = fitting_atom();
  }
  std::unique_ptr<OwnedBasis> fit;

  // sum over the entries of coefficient x vector m, as a function at r
  double contracted(const PrimitivePair* begin, const PrimitivePair* end, int s, int l, int m, const double* r,
                    bool carries_coefficient) const {
    const AtomBasis& F = fit->block;
    double v = 0;
    for (const PrimitivePair* e = begin; e != end; ++e) {
      const double c = carries_coefficient ? 1.0 : F.coef1[e->primitive_a * F.nshell + s];
      const int nH = prim_hermite_length(e->max_order);
      v += c * hermite_value(e->first_area + m * nH, e->max_order, e->exponent_sum, e->centre, r);
    }
    return v;
  }
};

// Shell lists and atom lists reproduce every fitting function at points,
// with the Coulomb prefactor 2 pi^(5/2) / alpha^(3/2) on every entry.
TEST_F(FitOneCentre, ShellAndAtomListsReproduceTheFunctions) {
  const AtomBasis& F = fit->block;
  const int64_t before = pool_free();
  PrimitivePair* table[5];
  int32_t counts[4];
  eri_fit_atom_shell_lists(table, counts, &F, kC, 1);
  eri_fit_atom_hermite(table, counts, &F, kC);
  const int expect_counts[4] = {2, 1, 2, 1};
  for (int L = 0; L <= 3; ++L) {
    PrimitivePair* list = nullptr;
    int32_t n = 0;
    eri_fit_shell_list(&list, &n, &F, kC, L, 1);
    eri_fit_shell_hermite(list, n, &F, kC, L);
    ASSERT_EQ(n, expect_counts[L]);
    ASSERT_EQ(counts[L], n);
    EXPECT_EQ(table[L + 1] - table[L], n);
    for (int k = 0; k < n; ++k) {
      const double a = list[k].exponent_sum;
      EXPECT_EQ(a, F.exponents[list[k].primitive_a]);
      EXPECT_DOUBLE_EQ(list[k].prefactor, 34.986836655249725 / (a * std::sqrt(a)));
      EXPECT_EQ(list[k].max_order, L);
      EXPECT_EQ(list[k + 1].first_area - list[k].first_area, (2 * L + 1) * prim_hermite_length(L));
      for (int i = 0; i < (2 * L + 1) * prim_hermite_length(L); ++i)
        EXPECT_EQ(table[L][k].first_area[i], list[k].first_area[i]);
    }
    for (int s = F.first_shell_of_l[L]; s < F.first_shell_of_l[L + 1]; ++s)
      for (const auto& r : kPoints)
        for (int m = 0; m <= 2 * L; ++m)
          EXPECT_NEAR(contracted(list, list + n, s, L, m, r, false), shell_value(F, s, m, kC, r), 1e-13)
              << L << " " << s << " " << m;
    mem_release(list);
  }
  mem_release(table[0]);
  EXPECT_EQ(pool_free(), before);
}

// Function lists carry the coefficient: each shell's list sums to its function.
TEST_F(FitOneCentre, FunctionListsCarryTheCoefficient) {
  const AtomBasis& F = fit->block;
  PrimitivePair** table = nullptr;
  int32_t* counts = nullptr;
  eri_fit_function_lists(&table, &counts, &F, kC, 0, 1);
  eri_fit_function_hermite(table, &F, kC);
  const int expect_counts[5] = {2, 1, 1, 2, 1};
  for (int s = 0; s < F.nshell; ++s) {
    EXPECT_EQ(counts[s], expect_counts[s]);
    EXPECT_EQ(table[s + 1] - table[s], counts[s]);
    const int l = F.shell_l[s];
    for (const auto& r : kPoints)
      for (int m = 0; m <= 2 * l; ++m)
        EXPECT_NEAR(contracted(table[s], table[s + 1], s, l, m, r, true), shell_value(F, s, m, kC, r), 1e-13);
  }
  // s function: one vector of length 1 holding the coefficient
  EXPECT_EQ(table[0][0].first_area[0], F.coef1[table[0][0].primitive_a * F.nshell]);
  mem_release(table);
}

// Compact list: alpha^(-3/2) S_lm exp(-alpha r^2) for every l of the
// primitive; 9 vectors of length 10 for a primitive of s, p and d shells,
// 5 for one of d shells only, prefactor 1.
TEST_F(FitOneCentre, CompactListBlocks) {
  const AtomBasis& F = fit->block;
  PrimitivePair* list = nullptr;
  eri_fit_atom_primitives_compact(&list, kC, &F);
  // exponents: 0.5, 0.8, 1.3, 2.0
  const int vectors[4] = {9, 7, 5, 1};
  const int orders[4] = {2, 3, 2, 0};
  for (int j = 0; j < F.nprim; ++j) {
    const PrimitivePair& e = list[j];
    EXPECT_EQ(e.prefactor, 1.0);
    EXPECT_EQ(e.max_order, orders[j]);
    EXPECT_EQ(list[j + 1].first_area - e.first_area, vectors[j] * prim_hermite_length(orders[j]));
  }
  const double a = F.exponents[3];
  EXPECT_DOUBLE_EQ(list[3].first_area[0], 1 / (a * std::sqrt(a)));
  // every shell from the compact vectors with the coefficients
  for (int s = 0; s < F.nshell; ++s) {
    const int l = F.shell_l[s];
    for (const auto& r : kPoints)
      for (int m = 0; m <= 2 * l; ++m) {
        double v = 0;
        for (int j = 0; j < F.nprim; ++j) {
          const double c = F.coef1[j * F.nshell + s];
          if (c == 0.0) continue;
          int index = m;
          for (int lo = F.prim_lmin[j]; lo < l; ++lo) index += 2 * lo + 1;
          const double al = F.exponents[j];
          const int nH = prim_hermite_length(list[j].max_order);
          v += c * al * std::sqrt(al) * hermite_value(list[j].first_area + index * nH, list[j].max_order, al, kC, r);
        }
        EXPECT_NEAR(v, shell_value(F, s, m, kC, r), 1e-13) << s << m;
      }
  }
  mem_release(list);
}

// s and p vectors in closed form; a shell list for an absent l is empty.
TEST_F(FitOneCentre, SmallCasesAndAbsentL) {
  const AtomBasis& F = fit->block;
  PrimitivePair* list = nullptr;
  int32_t n = -1;
  eri_fit_shell_list(&list, &n, &F, kC, 0, 1);
  eri_fit_shell_hermite(list, n, &F, kC, 0);
  EXPECT_EQ(list[0].first_area[0], 1.0);
  mem_release(list);

  eri_fit_shell_list(&list, &n, &F, kC, 1, 1);
  eri_fit_shell_hermite(list, n, &F, kC, 1);
  const double h = 0.5 / 0.5, s3 = std::sqrt(3.0);
  // components z, x, y: sqrt(3) times the coordinate, times 0.5/alpha
  const double want[3][4] = {{0, 0, 0, s3 * h}, {0, s3 * h, 0, 0}, {0, 0, s3 * h, 0}};
  for (int m = 0; m < 3; ++m)
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(list[0].first_area[m * 4 + i], want[m][i], 1e-15);
  mem_release(list);

  const int64_t before = pool_free();
  eri_fit_shell_list(&list, &n, &F, kC, 4, 1);
  EXPECT_EQ(n, 0);
  ASSERT_NE(list, nullptr);
  EXPECT_NE(list[0].first_area, nullptr);
  mem_release(list);
  EXPECT_EQ(pool_free(), before);
}

}  // namespace
}  // namespace kelvane
