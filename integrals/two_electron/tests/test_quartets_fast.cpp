// The fast gradient quartet path (density applied before the gathers, the
// fourth centre by translational invariance) against the reference path
// (every derivative dotted per integral, all four centres differentiated),
// value by value, over every class up to (ff|ff) and classes with g
// functions, with general contractions and under the plain and the
// attenuated operators. Then the plain quartet kernel, which takes the
// Boys values of each ket record in one batch, against the one-record path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/two_electron/quartet_derivatives.h"
#include "integrals/two_electron/quartets.h"
#include "test_quartets_lists.h"

namespace kelvane {
namespace {

using testing_basis::build;
using testing_basis::Shell;
using namespace testing_quartets;

// Two general contractions per angular momentum 0..3 (two primitives shared)
// and one g shell.
std::unique_ptr<testing_basis::OwnedBasis> general_basis(double scale) {
  std::vector<Shell> shells;
  for (int l = 0; l <= 3; ++l) {
    shells.push_back(Shell{l, {0.4 * scale, 2.1 * scale}, {0.7, 0.4}});
    shells.push_back(Shell{l, {0.4 * scale, 2.1 * scale}, {-0.3, 1.0}});
  }
  shells.push_back(Shell{4, {1.3 * scale}, {1.0}});
  return build(shells);
}

void expect_paths_agree(const Centre* c, const int* l, const CoulombAttenuation* attenuation) {
  const PairList bra = shell_pair_list(*c[0].basis, *c[1].basis, c[0].r, c[1].r, l[0], l[1], 1);
  const PairList ket = shell_pair_list(*c[2].basis, *c[3].basis, c[2].r, c[3].r, l[2], l[3], 1);
  const size_t n = quartet_size(c, l);
  std::vector<double> density(n);
  for (size_t k = 0; k < n; ++k) density[k] = std::sin(0.37 * static_cast<double>(k) + 0.2) + 0.05;
  std::vector<double> fast(12, 0.0), reference(12, 0.0);
  eri_shell_quartet_deriv(density.data(), fast.data(), attenuation, bra.data(), ket.data(), c[0].basis, c[1].basis,
                          c[2].basis, c[3].basis, bra.count(), ket.count(), l[0], l[1], l[2], l[3], 1e-16);
  eri_shell_quartet_deriv_reference(density.data(), reference.data(), attenuation, bra.data(), ket.data(),
                                    c[0].basis, c[1].basis, c[2].basis, c[3].basis, bra.count(), ket.count(), l[0],
                                    l[1], l[2], l[3], 1e-16);
  double largest = 0.0;
  for (double v : reference) largest = std::max(largest, std::fabs(v));
  ASSERT_GT(largest, 0.0);
  // each derivative is a sum over many integrals of both signs: the twelve
  // values are compared at 1e-13 of the largest of them
  for (int k = 0; k < 12; ++k) {
    const double tolerance = 1e-13 * largest;
    EXPECT_NEAR(fast[k], reference[k], tolerance)
        << "(" << l[0] << l[1] << "|" << l[2] << l[3] << ") coordinate " << k;
  }
}

TEST(FastQuartets, GradientEqualsTheReferencePathOverAllClasses) {
  ensure_pool();
  auto a = general_basis(1.0), b = general_basis(0.7);
  const Centre c[4] = {{&a->block, {0.1, -0.2, 0.3}}, {&b->block, {1.2, 0.4, -0.5}},
                       {&a->block, {-0.7, 1.1, 0.6}}, {&b->block, {0.3, -0.9, 1.4}}};
  const CoulombAttenuation long_range{0.49, 0.0, 1.0}, short_range{0.49, 1.0, -1.0};
  for (int la = 0; la <= 3; ++la)
    for (int lb = 0; lb <= 3; ++lb)
      for (int lc = 0; lc <= 3; ++lc)
        for (int ld = 0; ld <= 3; ++ld) {
          const int l[4] = {la, lb, lc, ld};
          const int kind = (la + 2 * lb + 3 * lc + ld) % 3;
          expect_paths_agree(c, l, kind == 0 ? nullptr : kind == 1 ? &long_range : &short_range);
        }
  // g functions on one or both sides, mixed with low ones
  const int with_g[][4] = {{4, 0, 0, 0}, {0, 4, 1, 2}, {1, 0, 4, 3}, {4, 4, 1, 1}, {2, 4, 0, 4}};
  for (const auto& l : with_g) {
    expect_paths_agree(c, l, nullptr);
    expect_paths_agree(c, l, &short_range);
  }
}

// The four centres of the batched-path tests (two general bases), the
// one-record form of the plain operator, and every class (la lb | lc ld)
// with l <= top followed by the extra classes.
struct BatchFixture {
  std::unique_ptr<testing_basis::OwnedBasis> a = general_basis(1.0), b = general_basis(0.7);
  Centre c[4] = {{&a->block, {0.1, -0.2, 0.3}}, {&b->block, {1.2, 0.4, -0.5}},
                 {&a->block, {-0.7, 1.1, 0.6}}, {&b->block, {0.3, -0.9, 1.4}}};
  CoulombAttenuation one_record{0.49, 1.0, 0.0};
  std::vector<std::vector<int>> classes;
  BatchFixture(int top, const std::vector<std::vector<int>>& extra) {
    ensure_pool();
    for (int la = 0; la <= top; ++la)
      for (int lb = 0; lb <= top; ++lb)
        for (int lc = 0; lc <= top; ++lc)
          for (int ld = 0; ld <= top; ++ld) classes.push_back({la, lb, lc, ld});
    classes.insert(classes.end(), extra.begin(), extra.end());
  }
};

// The plain operator takes the Boys values of each ket record in one batch;
// an attenuated operator with coulomb weight 1 and erf weight 0 is the same
// operator through the one-record path (plus exact zeros). The two must
// agree bit for bit in every class up to (pp|pp) and in classes with d, f
// and g functions, with general contractions, without screening and with a
// threshold that drops part of the record pairs.
TEST(FastQuartets, BatchedPlainQuartetEqualsTheOneRecordPath) {
  // blocks of 3, 5, 9, 15, 25, 27 and 45 values take unrolled updates of their size
  const BatchFixture f(1, {{2, 2, 2, 2}, {2, 0, 1, 0}, {0, 2, 2, 1}, {2, 2, 1, 1}, {3, 3, 1, 0}, {3, 0, 2, 1},
                           {4, 0, 0, 0}, {0, 4, 1, 2}, {1, 0, 4, 0}, {1, 0, 0, 0}, {0, 0, 2, 0}, {2, 0, 0, 2},
                           {2, 1, 1, 0}});
  const Centre* c = f.c;
  const auto& classes = f.classes;
  int screened_classes = 0;
  for (const auto& l : classes) {
    const PairList bra = shell_pair_list(*c[0].basis, *c[1].basis, c[0].r, c[1].r, l[0], l[1], 0);
    const PairList ket = shell_pair_list(*c[2].basis, *c[3].basis, c[2].r, c[3].r, l[2], l[3], 0);
    const size_t n = quartet_size(c, l.data());
    auto quartet = [&](const CoulombAttenuation* attenuation, double threshold) {
      std::vector<double> out(n, -7.0);
      eri_shell_quartet(out.data(), attenuation, bra.data(), ket.data(), c[0].basis, c[1].basis, c[2].basis,
                        c[3].basis, bra.count(), ket.count(), l[0], l[1], l[2], l[3], threshold);
      return out;
    };
    std::vector<double> unscreened;
    for (double threshold : {0.0, 2e-3}) {
      const std::vector<double> batched = quartet(nullptr, threshold);
      const std::vector<double> single = quartet(&f.one_record, threshold);
      bool any_nonzero = false;
      for (size_t k = 0; k < n; ++k) {
        any_nonzero = any_nonzero || single[k] != 0.0;
        ASSERT_EQ(batched[k], single[k]) << "(" << l[0] << l[1] << "|" << l[2] << l[3] << ") threshold "
                                         << threshold << " value " << k;
      }
      if (threshold == 0.0) {
        EXPECT_TRUE(any_nonzero);
        unscreened = batched;
      } else if (batched != unscreened) {
        ++screened_classes;
      }
    }
  }
  // the threshold really drops record pairs in most classes
  EXPECT_GT(screened_classes, static_cast<int>(classes.size()) / 2);
}

// The gradient kernel takes the same Boys batch and sums its derivative dots
// in running lane sums over the whole quartet, as the one-record path does:
// bit for bit the one-record path in every class up to (pp|pp) and in classes
// with d, f and g functions.
TEST(FastQuartets, BatchedGradientEqualsTheOneRecordPath) {
  const BatchFixture f(1, {{2, 2, 2, 2}, {2, 0, 1, 0}, {0, 2, 2, 1}, {3, 3, 1, 0}, {3, 0, 2, 1}, {4, 0, 0, 0},
                           {1, 0, 4, 0}});
  const Centre* c = f.c;
  const CoulombAttenuation* one_record = &f.one_record;
  const auto& classes = f.classes;
  for (const auto& l : classes) {
    const PairList bra = shell_pair_list(*c[0].basis, *c[1].basis, c[0].r, c[1].r, l[0], l[1], 1);
    const PairList ket = shell_pair_list(*c[2].basis, *c[3].basis, c[2].r, c[3].r, l[2], l[3], 1);
    const size_t n = quartet_size(c, l.data());
    std::vector<double> density(n);
    for (size_t k = 0; k < n; ++k) density[k] = std::cos(0.29 * static_cast<double>(k) + 0.1);
    for (double threshold : {0.0, 2e-3}) {
      std::vector<double> batched(12, 0.0), single(12, 0.0);
      for (auto [attenuation, result] : {std::pair{static_cast<const CoulombAttenuation*>(nullptr), &batched},
                                         std::pair{one_record, &single}})
        eri_shell_quartet_deriv(density.data(), result->data(), attenuation, bra.data(), ket.data(), c[0].basis,
                                c[1].basis, c[2].basis, c[3].basis, bra.count(), ket.count(), l[0], l[1], l[2],
                                l[3], threshold);
      for (int k = 0; k < 12; ++k)
        ASSERT_EQ(batched[k], single[k]) << "(" << l[0] << l[1] << "|" << l[2] << l[3] << ") threshold "
                                         << threshold << " coordinate " << k;
    }
  }
}

// Record pairs with one side of Hermite order 0 take single-row products in
// place of the general gathers and dots: bit for bit the same blocks (signed
// zeros included), with the order-0 side on the ket (bra first) and on the
// bra (ket first), the other side of orders 1 to 4 (the four fixed forms)
// and above (the general path), without and with screening.
TEST(FastQuartets, OneSideProductsEqualTheGeneralGathers) {
  const BatchFixture f(0, {{1, 0, 0, 0}, {0, 1, 0, 0}, {1, 1, 0, 0}, {2, 1, 0, 0}, {2, 2, 0, 0}, {3, 0, 0, 0},
                           {4, 0, 0, 0}, {3, 2, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, 2, 0},
                           {0, 0, 2, 1}, {0, 0, 3, 0}, {0, 0, 2, 2}, {0, 0, 4, 1}, {0, 0, 3, 3}});
  const Centre* c = f.c;
  for (const auto& l : f.classes) {
    const PairList bra = shell_pair_list(*c[0].basis, *c[1].basis, c[0].r, c[1].r, l[0], l[1], 0);
    const PairList ket = shell_pair_list(*c[2].basis, *c[3].basis, c[2].r, c[3].r, l[2], l[3], 0);
    const size_t n = quartet_size(c, l.data());
    auto quartet = [&](bool one_side, double threshold) {
      std::vector<double> out(n, -7.0);
      const bool before = eri_shell_quartet_one_side_products(one_side);
      eri_shell_quartet(out.data(), nullptr, bra.data(), ket.data(), c[0].basis, c[1].basis, c[2].basis,
                        c[3].basis, bra.count(), ket.count(), l[0], l[1], l[2], l[3], threshold);
      eri_shell_quartet_one_side_products(before);
      return out;
    };
    for (double threshold : {0.0, 2e-3}) {
      const std::vector<double> general = quartet(false, threshold), one_side = quartet(true, threshold);
      ASSERT_EQ(std::memcmp(general.data(), one_side.data(), n * sizeof(double)), 0)
          << "(" << l[0] << l[1] << "|" << l[2] << l[3] << ") threshold " << threshold;
    }
  }
}

// The record selection from the bra list's columns (four or eight records at a time
// where the machine allows) against the selection record by record: the same
// survivors in the same order with the same R_PQ^2, alpha, c and P - Q, bit
// for bit, for lists of 1 to 36 records, thresholds that keep all, some and
// none, and a threshold equal to a record pair's size (that pair dropped).
TEST(FastQuartets, RecordSelectionFromColumnsEqualsRecordByRecord) {
  ensure_pool();
  // six s and three p primitives: lists of up to 36 records
  const auto basis = build({Shell{0, {31.0, 7.2, 2.1, 0.8, 0.31, 0.12}, {0.1, 0.3, 0.5, 0.3, 0.1, 0.05}},
                            Shell{1, {3.3, 0.9, 0.25}, {0.4, 0.5, 0.3}}});
  const AtomBasis& b = basis->block;
  const double r[4][3] = {{0.1, -0.2, 0.3}, {1.9, 0.4, -0.5}, {-0.7, 2.1, 0.6}, {0.3, -0.9, 3.4}};
  const PairList ket = shell_pair_list(b, b, r[2], r[3], 1, 0, 0);
  for (const auto& l : std::vector<std::vector<int>>{{0, 0}, {1, 0}, {1, 1}}) {
    const PairList full = shell_pair_list(b, b, r[0], r[1], l[0], l[1], 0);
    for (int32_t n : {1, 3, 8, 9, 17, full.count()}) {
      if (n > full.count()) continue;
      const PrimitivePair* bra = full.data();
      std::vector<double> area_rows(eri_record_batch_doubles(n)), area_columns(eri_record_batch_doubles(n));
      const RecordBatch rows = eri_record_batch_at(area_rows.data(), n);
      RecordBatch columns = eri_record_batch_at(area_columns.data(), n);
      eri_record_batch_columns(&columns, bra, n);
      for (int32_t kq = 0; kq < ket.count(); ++kq) {
        const PrimitivePair* q = ket.data() + kq;
        double alpha, size_c;
        const double exact = eri_record_pair_size(bra + n / 2, q, &alpha, &size_c);
        for (double threshold : {0.0, 1e-4, 2e-2, exact, 1e3}) {
          const int32_t kept = eri_record_batch_select(rows, bra, n, q, threshold);
          ASSERT_EQ(eri_record_batch_select(columns, bra, n, q, threshold), kept);
          if (threshold == 0.0) {
            EXPECT_EQ(kept, n);
          }
          if (threshold == 1e3) {
            EXPECT_EQ(kept, 0);
          }
          for (int32_t k = 0; k < kept; ++k) {
            ASSERT_EQ(columns.survivors[k], rows.survivors[k]) << "record " << k << " of " << n;
            if (threshold == exact) {
              EXPECT_NE(rows.survivors[k], n / 2);
            }
            EXPECT_EQ(columns.R2[k], rows.R2[k]);
            EXPECT_EQ(columns.alpha[k], rows.alpha[k]);
            EXPECT_EQ(columns.c[k], rows.c[k]);
            for (int x = 0; x < 3; ++x) EXPECT_EQ(columns.pq[3 * k + x], rows.pq[3 * k + x]);
          }
        }
      }
    }
  }
}

// The four-lane update of the contraction loops against the plain one, bit
// for bit, at every length that ends in a whole step, a pair or a single
// element, at both alignments, with values of mixed size and sign (so the
// products round) and signed zeros.
TEST(FastQuartets, WideScaledAdditionEqualsThePlainOne) {
  std::vector<double> x(24), y0(24);
  for (size_t k = 0; k < x.size(); ++k) {
    x[k] = std::sin(1.7 * static_cast<double>(k) + 0.3) * std::pow(10.0, static_cast<double>(k % 7) - 3.0);
    y0[k] = std::cos(0.9 * static_cast<double>(k)) / 3.0;
  }
  x[5] = -0.0;
  y0[6] = -0.0;
  for (int64_t start : {0, 1})
    for (int64_t n = 0; n <= 13; ++n)
      for (double a : {0.7071067811865476, -3.1e-5}) {
        std::vector<double> plain = y0, wide = y0;
        eri_add_scaled(plain.data() + start, x.data() + 2 * start, a, n);
        eri_add_scaled_wide(wide.data() + start, x.data() + 2 * start, a, n);
        for (size_t k = 0; k < plain.size(); ++k)
          ASSERT_EQ(std::signbit(wide[k]), std::signbit(plain[k])) << "n " << n << " element " << k;
        ASSERT_EQ(wide, plain) << "n " << n << " start " << start;
      }
}

}  // namespace
}  // namespace kelvane
