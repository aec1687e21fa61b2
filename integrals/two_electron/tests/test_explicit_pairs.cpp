/*
 * Checks pair lists built from bare exponent and coefficient arrays against lists built from atom
 * bases, by comparing the four-centre integrals and gradients they give, and tests screening and
 * the one-centre overlap on s functions. Each list is made in two steps, first the primitive pairs
 * with their count, then the Hermite data, before an integral kernel can use it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/two_electron/explicit_pairs.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "integrals/two_electron/pair_hermite.h"
#include "integrals/two_electron/pair_lists_shell.h"
#include "integrals/two_electron/tests/pair_lists_test_support.h"

namespace kelvane {
namespace {

class ExplicitPairs : public ::testing::Test {
 protected:
  void SetUp() override { pair_test::ensure_pool(); }
};

// One contracted shell of degree l; e and c run in parallel, one coefficient per exponent.
struct Function {
  int l;
  std::vector<double> e, c;
};

// Four-centre integrals over explicit lists equal those over the
// function-pair lists of atoms that carry the same single shells.
TEST_F(ExplicitPairs, FourCentreIntegralsEqualTheBasisLists) {
  const Function f[4] = {{0, {0.3, 1.2, 4.0}, {0.5, 0.4, 0.2}},
                         {1, {0.5, 1.6}, {0.6, -0.3}},
                         {2, {0.9}, {1.0}},
                         {1, {0.7}, {0.8}}};
  const double C[4][3] = {{0, 0, 0}, {0.5, -0.4, 1.1}, {-0.9, 0.3, 0.6}, {0.2, 1.0, -0.7}};
  const int64_t before = pair_test::pool_free();
  for (int form = 0; form < 2; ++form) {
    // Form 0 compares plain integrals, form 1 gradients, whose lists need one more Hermite order
    // and seven sets per pair.
    const int extra = form, sets = form ? 7 : 1;
    PrimitivePair* ex[2];
    int32_t exn[2];
    std::vector<std::unique_ptr<pair_test::OwnedBasis>> atoms;
    // With one shell per atom, coef1[p * nshell + s] reduces to coef1[p], so the basis arrays can
    // serve directly as the explicit input. Both routes then see the same primitives in the same
    // order.
    for (int k = 0; k < 4; ++k) atoms.push_back(pair_test::make_basis({{f[k].l, f[k].e, f[k].c}}, false));
    for (int pr = 0; pr < 2; ++pr) {
      const int a = 2 * pr, b = 2 * pr + 1;
      const AtomBasis& A = atoms[a]->block;
      const AtomBasis& B = atoms[b]->block;
      eri_explicit_pair_primitives(&ex[pr], &exn[pr], C[a], C[b], A.exponents, B.exponents, A.coef1, B.coef1,
                                   A.nprim, B.nprim, f[a].l, f[b].l, extra, sets, 1e-20);
      ASSERT_GT(exn[pr], 0);
      if (form) eri_explicit_pair_hermite_deriv(ex[pr], C[a], C[b], A.exponents, B.exponents, A.coef1, B.coef1, f[a].l, f[b].l, exn[pr]);
      else eri_explicit_pair_hermite(ex[pr], C[a], C[b], A.exponents, B.exponents, A.coef1, B.coef1, f[a].l, f[b].l, exn[pr]);
    }
    PrimitivePair** table[2];
    int32_t* counts[2];
    for (int pr = 0; pr < 2; ++pr) {
      const int a = 2 * pr, b = 2 * pr + 1;
      eri_function_pair_primitives(&table[pr], &counts[pr], &atoms[a]->block, &atoms[b]->block, C[a], C[b], extra,
                                   sets, 1e-20);
      if (form) eri_function_pair_hermite_deriv(table[pr], &atoms[a]->block, &atoms[b]->block, C[a], C[b]);
      else eri_function_pair_hermite(table[pr], &atoms[a]->block, &atoms[b]->block, C[a], C[b]);
      // Each atom pair has a single function pair, so entry 0 is the whole table. The counts must
      // match before the integrals are compared, since both routes use the same cutoff.
      ASSERT_EQ(counts[pr][0], exn[pr]);
    }
    // The bra has 1 * 3 = 3 components and the ket 5 * 3 = 15, so a block holds 45 values and the
    // twelve gradient blocks 540.
    const int bra = (2 * f[0].l + 1) * (2 * f[1].l + 1), ket = (2 * f[2].l + 1) * (2 * f[3].l + 1);
    const int blocks = form ? 12 : 1;
    std::vector<double> got(blocks * bra * ket), want(blocks * bra * ket);
    if (form) {
      eri_four_centre_hermite_gradient(got.data(), ex[0], ex[1], exn[0], exn[1], bra, ket, 0.0);
      eri_four_centre_hermite_gradient(want.data(), table[0][0], table[1][0], counts[0][0], counts[1][0], bra, ket, 0.0);
    } else {
      eri_four_centre_hermite(got.data(), ex[0], ex[1], exn[0], exn[1], bra, ket, 0.0);
      eri_four_centre_hermite(want.data(), table[0][0], table[1][0], counts[0][0], counts[1][0], bra, ket, 0.0);
    }
    double largest = 0.0;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k], want[k], 1e-14 * (1 + std::fabs(want[k])));
      largest = std::fmax(largest, std::fabs(want[k]));
    }
    EXPECT_GT(largest, 1e-3);
    // Releasing the table is the only release for the basis route; the pool balance at the end
    // fails if its lists or counts stayed allocated.
    mem_release(table[1]);
    mem_release(table[0]);
    mem_release(ex[1]);
    mem_release(ex[0]);
  }
  EXPECT_EQ(pair_test::pool_free(), before);
}

TEST_F(ExplicitPairs, ScreeningAndOneCentreOverlap) {
  const double A[3] = {0, 0, 0}, B[3] = {0, 0, 0.8};
  const double ea[2] = {0.4, 2.0}, eb[2] = {0.6, 3.0};
  const double ca[2] = {0.7, 0.0}, cb[2] = {-0.5, 0.9};
  PrimitivePair* list;
  int32_t n;
  eri_explicit_pair_primitives(&list, &n, A, B, ea, eb, ca, cb, 2, 2, 0, 0, 0, 1, 1e-20);
  ASSERT_EQ(n, 2);  // the zero coefficient drops its pairs
  EXPECT_EQ(list[0].primitive_a, 0);
  EXPECT_EQ(list[0].primitive_b, 0);
  EXPECT_EQ(list[1].primitive_b, 1);
  mem_release(list);
  // nothing survives a far separation
  const double far[3] = {0, 0, 40};
  // The most diffuse pair, 0.4 with 0.6, still carries exp(-0.4 * 0.6 / 1.0 * 1600) = exp(-384),
  // far below the cutoff 1e-20. The list comes back null, so there is nothing to release.
  eri_explicit_pair_primitives(&list, &n, A, far, ea, eb, ca, cb, 2, 2, 0, 0, 0, 1, 1e-20);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(n, 0);
  // one centre, s functions: the overlap of the two contracted functions
  double out = 0.0;
  eri_explicit_one_centre_hermite(&out, ea, eb, ca, cb, 2, 2, 0, 0);
  // Two s functions on one centre need a single Hermite value, so out is one double. Since ca[1]
  // is zero, two terms remain: -0.35 pi^1.5 + 0.63 (pi / 3.4)^1.5, about -1.389.
  double want = 0.0;
  for (int j = 0; j < 2; ++j)
    for (int k = 0; k < 2; ++k) want += ca[k] * cb[j] * std::pow(M_PI / (ea[k] + eb[j]), 1.5);
  EXPECT_NEAR(out, want, 1e-15);
}

}  // namespace
}  // namespace kelvane
