// Pair densities written over a stored integral list: the closed form with
// D2 = D1 at every stored position of a real list, the general restricted and
// unrestricted formulas, equal-spin agreement, and a synthetic list whose
// blocks end exactly at a chunk end and straddle the next one.
#include <gtest/gtest.h>

#include <vector>

#include "integrals/fock/pair_densities.h"
#include "integrals/fock/stored_integrals.h"
#include "integrals/fock/tests/fock_test_support.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using fock_test::ListBlock;
using fock_test::ParsedList;
using fock_test::parse_list;
using fock_test::Square;

// The pair density at functions (k, l, i, j) from the blocked formulas.
double restricted_value(const Square& D1, const Square& X, int64_t n, int64_t k, int64_t l, int64_t i, int64_t j) {
  // The matrices are full n x n squares, unlike the packed records the builders read.
  auto d = [&](int64_t p, int64_t q) { return D1[p * n + q]; };
  auto x = [&](int64_t p, int64_t q) { return X[p * n + q]; };
  // X stands for 2 * D2 - D1. With D2 = D1 it equals D1 and the expression becomes the closed form
  // 16 DD - 4 (DD + DD); with all elements 1 both give 8.
  return 8 * (d(i, j) * x(k, l) + x(i, j) * d(k, l)) -
         2 * (d(l, j) * x(k, i) + d(l, i) * x(k, j) + d(k, j) * x(l, i) + d(k, i) * x(l, j));
}

// The Coulomb part uses the spin-summed matrices, the exchange part pairs each spin only with
// itself. With equal spins the first gives 2 * (2d * 2x + 2x * 2d) = 8 (dx + xd) and the second
// doubles, which is the restricted formula.
double unrestricted_value(const Square& Da, const Square& Xa, const Square& Db, const Square& Xb, int64_t n, int64_t k,
                          int64_t l, int64_t i, int64_t j) {
  auto e = [&](const Square& M, int64_t p, int64_t q) { return M[p * n + q]; };
  auto t1 = [&](int64_t p, int64_t q) { return e(Da, p, q) + e(Db, p, q); };
  auto tx = [&](int64_t p, int64_t q) { return e(Xa, p, q) + e(Xb, p, q); };
  double ex = 0;
  for (const Square* s : {&Da, &Db}) {
    const Square& D = *s;
    // The spin is recognised by address, so Da and Db must be separate objects even when their
    // values agree.
    const Square& X = s == &Da ? Xa : Xb;
    ex += e(D, l, j) * e(X, k, i) + e(D, l, i) * e(X, k, j) + e(D, k, j) * e(X, l, i) + e(D, k, i) * e(X, l, j);
  }
  return 2 * (t1(i, j) * tx(k, l) + tx(i, j) * t1(k, l)) - ex;
}

// The combination both formulas take as X; it reduces to D1 when the two densities are equal.
Square twice_minus(const Square& D2, const Square& D1) {
  return fock_test::combine(2.0, D2, -1.0, D1);
}

// Calls f(value, k, l, i, j) with the global function numbers of every value.
template <class F>
void for_each_value(const ParsedList& p, F&& f) {
  // Shell s covers functions bounds[s] up to but not including bounds[s + 1]. Values run with K
  // slowest and J fastest: with bounds 0, 7, 12, 15 and the block K L I J = 2 1 2 2, value 0 is
  // (12, 7, 12, 12) and value 3 is (12, 7, 13, 12).
  const auto& bo = p.bounds;
  for (const ListBlock& b : p.blocks) {
    size_t v = 0;
    for (int64_t k = bo[b.K]; k < bo[b.K + 1]; ++k)
      for (int64_t l = bo[b.L]; l < bo[b.L + 1]; ++l)
        for (int64_t i = bo[b.I]; i < bo[b.I + 1]; ++i)
          for (int64_t j = bo[b.J]; j < bo[b.J + 1]; ++j) f(b.values[v++], k, l, i, j);
  }
}

// Compares everything except the values, because a builder must replace those and leave labels and
// order alone.
void expect_same_layout(const ParsedList& a, const ParsedList& b) {
  EXPECT_EQ(a.nblocks, b.nblocks);
  EXPECT_EQ(a.nvalues, b.nvalues);
  EXPECT_EQ(a.largest, b.largest);
  EXPECT_EQ(a.bounds, b.bounds);
  // The loop below indexes both lists, so a difference in length has to end this helper first.
  ASSERT_EQ(a.blocks.size(), b.blocks.size());
  for (size_t k = 0; k < a.blocks.size(); ++k) {
    EXPECT_EQ(a.blocks[k].I, b.blocks[k].I);
    EXPECT_EQ(a.blocks[k].J, b.blocks[k].J);
    EXPECT_EQ(a.blocks[k].K, b.blocks[k].K);
    EXPECT_EQ(a.blocks[k].L, b.blocks[k].L);
  }
}

TEST(PairDensities, ClosedFormAtEveryStoredPositionOfWater) {
  gradient_test::System s;
  s.load(gradient_test::water());
  // Parsed before the call because the builder writes over the same list.
  const ParsedList before = parse_list("VNNNN");
  // Keeps the test from passing on a nearly empty list.
  ASSERT_GT(before.nblocks, 10);
  const int64_t n = s.n;
  const Square D = fock_test::random_symmetric(n, 3);
  gradient_test::put("D1", fock_test::pack(D, n));
  jk_pair_density_restricted("VNNNN", "D1", "D1", s.n);
  const ParsedList after = parse_list("VNNNN");
  expect_same_layout(before, after);
  int64_t count = 0;
  for_each_value(after, [&](double v, int64_t k, int64_t l, int64_t i, int64_t j) {
    const double expected =
        16 * D[i * n + j] * D[k * n + l] - 4 * (D[i * n + k] * D[j * n + l] + D[i * n + l] * D[j * n + k]);
    EXPECT_NEAR(v, expected, 1e-13);
    ++count;
  });
  // Shows that the loop visited each stored value, so none escaped the comparison.
  EXPECT_EQ(count, before.nvalues);
}

TEST(PairDensities, GeneralFormulasAndEqualSpins) {
  gradient_test::System s;
  s.load(gradient_test::water());
  const int64_t n = s.n;
  const Square D1 = fock_test::random_symmetric(n, 4), D2 = fock_test::random_symmetric(n, 5);
  const Square Db1 = fock_test::random_symmetric(n, 6), Db2 = fock_test::random_symmetric(n, 8);
  gradient_test::put("D1", fock_test::pack(D1, n));
  gradient_test::put("D2", fock_test::pack(D2, n));
  gradient_test::put("Db1", fock_test::pack(Db1, n));
  gradient_test::put("Db2", fock_test::pack(Db2, n));
  // the builders only look at the labels, so one list serves all three
  jk_pair_density_restricted("VNNNN", "D1", "D2", s.n);
  const ParsedList restricted = parse_list("VNNNN");
  const Square X = twice_minus(D2, D1);
  for_each_value(restricted, [&](double v, int64_t k, int64_t l, int64_t i, int64_t j) {
    EXPECT_NEAR(v, restricted_value(D1, X, n, k, l, i, j), 1e-13);
  });
  // The arguments are the two spins of the first density, then the two spins of the second. Equal
  // spins must reproduce the restricted values exactly, not just within a tolerance.
  jk_pair_density_unrestricted("VNNNN", "D1", "D1", "D2", "D2", s.n);
  const ParsedList equal = parse_list("VNNNN");
  expect_same_layout(restricted, equal);
  for (size_t b = 0; b < equal.blocks.size(); ++b) EXPECT_EQ(equal.blocks[b].values, restricted.blocks[b].values);
  jk_pair_density_unrestricted("VNNNN", "D1", "Db1", "D2", "Db2", s.n);
  const ParsedList open = parse_list("VNNNN");
  // The first spin uses D1 and D2 again, so its X from above still applies.
  const Square Xb = twice_minus(Db2, Db1);
  for_each_value(open, [&](double v, int64_t k, int64_t l, int64_t i, int64_t j) {
    EXPECT_NEAR(v, unrestricted_value(D1, X, Db1, Xb, n, k, l, i, j), 1e-13);
  });
}

// Shells of 7, 5 and 3 functions. The first 111 blocks fill the first chunk
// of 262144 words exactly; the 110th block after them straddles the end of
// the second chunk; a few small blocks follow in the third.
TEST(PairDensities, ChunkBoundariesKeepLabelsAndValues) {
  // No molecule is loaded in this test, so the runtime has to be started explicitly.
  fock_test::ensure_runtime();
  const int32_t bounds[4] = {0, 7, 12, 15};
  struct Label {
    int32_t K, L, I, J;
  };
  // A block of four 7-function shells has 2401 values and one label word, 2402 words. 109 of them
  // take 261818 words, and the next two blocks add 136 and 190 to reach 262144.
  std::vector<Label> labels(109, Label{0, 0, 0, 0});
  labels.push_back({2, 1, 2, 2});  // 135 values
  labels.push_back({2, 0, 2, 2});  // 189 values
  // After 109 of these the second chunk has 262144 - 261818 = 326 words left, too few for the 2402
  // of the last one.
  for (int b = 0; b < 110; ++b) labels.push_back({0, 0, 0, 0});
  for (Label l : {Label{1, 0, 2, 1}, Label{2, 2, 1, 0}, Label{1, 1, 1, 1}}) labels.push_back(l);
  auto size = [&](int32_t s) { return int64_t{bounds[s + 1] - bounds[s]}; };
  int64_t values = 0, words_first = 0;
  for (size_t b = 0; b < labels.size(); ++b) {
    const Label& l = labels[b];
    const int64_t s = size(l.K) * size(l.L) * size(l.I) * size(l.J);
    values += s;
    if (b < 111) words_first += 1 + s;
  }
  // Guards the construction: with other shell sizes or labels the boundary would no longer be hit
  // exactly.
  ASSERT_EQ(words_first, 262144);
  IntegralListWriter w;
  // The writer is told the totals in advance, so block and value counts are worked out above. 2401
  // is the size of the largest block.
  jk_list_writer_open(&w, "Vsyn", bounds, 3, 2401, static_cast<int64_t>(labels.size()), values, 0.0, 0);
  // Long enough for the largest block and shared by all. The values are placeholders, since the
  // builder uses only the labels.
  std::vector<double> ones(2401, 1.0);
  for (const Label& l : labels) jk_list_writer_store(&w, ones.data(), l.K, l.L, l.I, l.J, 1.0);
  int64_t counts[4];
  jk_list_writer_close(&w, counts, counts + 2);
  const ParsedList before = parse_list("Vsyn");
  ASSERT_EQ(before.nvalues, values);

  const int64_t n = 15;
  const Square D1 = fock_test::random_symmetric(n, 11), D2 = fock_test::random_symmetric(n, 12);
  gradient_test::put("D1", fock_test::pack(D1, n));
  gradient_test::put("D2", fock_test::pack(D2, n));
  jk_pair_density_restricted("Vsyn", "D1", "D2", 15);
  const ParsedList after = parse_list("Vsyn");
  expect_same_layout(before, after);
  const Square X = twice_minus(D2, D1);
  // The list has over half a million values, so mismatches are counted and reported once.
  int64_t wrong = 0;
  for_each_value(after, [&](double v, int64_t k, int64_t l, int64_t i, int64_t j) {
    if (std::fabs(v - restricted_value(D1, X, n, k, l, i, j)) > 1e-13) ++wrong;
  });
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace kelvane
