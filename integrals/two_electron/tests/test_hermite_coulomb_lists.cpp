#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "integrals/one_electron/tests/basis_builder.h"
#include "integrals/primitives/boys.h"
#include "integrals/two_electron/hermite_coulomb_lists.h"
#include "test_quartets_lists.h"

namespace kelvane {
namespace {

using testing_basis::build;
using testing_basis::Shell;
using namespace testing_quartets;

class HermiteCoulombLists : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ensure_pool(); }
};

// A list of s-type records (L = 0) with the given sets per record.
PairList s_records(const std::vector<double>& exponents, const std::vector<std::vector<double>>& centres,
                   const std::vector<double>& prefactors, const std::vector<std::vector<double>>& values) {
  PairList list;
  list.sets = static_cast<int32_t>(values[0].size());
  for (size_t k = 0; k < exponents.size(); ++k) {
    PrimitivePair r{};
    r.exponent_sum = exponents[k];
    r.prefactor = prefactors[k];
    for (int x = 0; x < 3; ++x) r.centre[x] = centres[k][x];
    list.records.push_back(r);
    for (double v : values[k]) list.storage.push_back(v);
  }
  list.point_records();
  return list;
}

double dist2(const double* a, const double* b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]);
}

TEST_F(HermiteCoulombLists, SRecordsClosedFormBothLoopOrdersAndScreening) {
  const PairList bra = s_records({1.3, 0.6, 2.2}, {{0, 0, 0}, {0.4, -0.3, 0.2}, {-0.5, 0.1, 0.9}}, {1.7, 0.8, 2.5},
                                 {{1.0, -0.5}, {0.3, 2.0}, {0.7, 0.1}});
  const PairList ket = s_records({0.9, 3.1}, {{1.0, 0.5, -0.2}, {0.2, 0.2, 0.2}}, {1.1, 0.4},
                                 {{0.6, 1.0, -1.2}, {2.0, 0.5, 0.3}});
  // expected: sum over record pairs of E_i G_j c sqrt(alpha) F_0(alpha |P - Q|^2)
  std::vector<double> want(6, 0.0);
  for (const PrimitivePair& p : bra.records)
    for (const PrimitivePair& q : ket.records) {
      const double alpha = p.exponent_sum * q.exponent_sum / (p.exponent_sum + q.exponent_sum);
      double F[1];
      prim_boys_series(F, alpha * dist2(p.centre, q.centre), 0);
      const double v = p.prefactor * q.prefactor / (2 * std::pow(M_PI, 2.5)) * std::sqrt(alpha) * F[0];
      for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 2; ++i) want[j * 2 + i] += p.first_area[i] * q.first_area[j] * v;
    }
  std::vector<double> out(6, -1.0), swapped(6, -1.0);
  // ket shorter: ket outer; swapped: bra shorter, bra outer, transposed block
  eri_four_centre_hermite(out.data(), bra.data(), ket.data(), bra.count(), ket.count(), 2, 3, 0.0);
  eri_four_centre_hermite(swapped.data(), ket.data(), bra.data(), ket.count(), bra.count(), 3, 2, 0.0);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 2; ++i) {
      EXPECT_NEAR(out[j * 2 + i], want[j * 2 + i], 1e-14);
      EXPECT_NEAR(swapped[i * 3 + j], want[j * 2 + i], 1e-14);
    }

  // one record each: a threshold equal to the estimate computes, above it skips
  const PairList b1 = s_records({1.3}, {{0, 0, 0}}, {1.7}, {{1.0}});
  const PairList k1 = s_records({0.9}, {{1.0, 0.5, -0.2}}, {1.1}, {{1.0}});
  const double size = std::fabs(std::sqrt(1.3 * 0.9 / 2.2) * 1.7 * 1.1 / (2 * std::pow(M_PI, 2.5)));
  double v = -1;
  eri_four_centre_hermite(&v, b1.data(), k1.data(), 1, 1, 1, 1, size);
  EXPECT_GT(v, 0.0);
  eri_four_centre_hermite(&v, b1.data(), k1.data(), 1, 1, 1, 1, size * (1 + 1e-12));
  EXPECT_EQ(v, 0.0);
  // a NaN estimate is computed, not skipped
  PairList nan_ket = k1;
  nan_ket.records[0].prefactor = NAN;
  eri_four_centre_hermite(&v, b1.data(), nan_ket.data(), 1, 1, 1, 1, 1.0);
  EXPECT_TRUE(std::isnan(v));
}

// Short passes run on a scratch block kept from call to call, long ones on
// a block of the pool: one record against 6 and against 400 s records (the
// longer list needs more than the kept block), each against the closed
// form, the short one again after the long one.
TEST_F(HermiteCoulombLists, ShortAndLongPassesEqualTheClosedForm) {
  const PairList one = s_records({0.9}, {{1.0, 0.5, -0.2}}, {1.1}, {{0.6}});
  const auto list = [](int n) {
    std::vector<double> exponents, prefactors;
    std::vector<std::vector<double>> centres, values;
    for (int k = 0; k < n; ++k) {
      exponents.push_back(0.3 + 2.0 * std::fabs(std::sin(1.3 * k)));
      prefactors.push_back(0.2 + std::fabs(std::cos(0.7 * k)));
      centres.push_back({std::sin(0.5 * k), std::cos(0.8 * k), 0.3 * std::sin(1.9 * k)});
      values.push_back({std::cos(0.4 * k), 1.0 - std::sin(1.1 * k)});
    }
    return s_records(exponents, centres, prefactors, values);
  };
  const PairList shorter = list(6), longer = list(400);
  for (const PairList* bra : {&shorter, &longer, &shorter}) {
    double want[2] = {0.0, 0.0}, scale = 0.0;
    const PrimitivePair& q = one.records[0];
    for (const PrimitivePair& p : bra->records) {
      const double alpha = p.exponent_sum * q.exponent_sum / (p.exponent_sum + q.exponent_sum);
      double F[1];
      prim_boys_series(F, alpha * dist2(p.centre, q.centre), 0);
      const double v = p.prefactor * q.prefactor / (2 * std::pow(M_PI, 2.5)) * std::sqrt(alpha) * F[0];
      for (int i = 0; i < 2; ++i) {
        want[i] += p.first_area[i] * q.first_area[0] * v;
        scale += std::fabs(p.first_area[i] * q.first_area[0] * v);
      }
    }
    double out[2] = {-1.0, -1.0};
    eri_four_centre_hermite(out, bra->data(), one.data(), bra->count(), 1, 2, 1, 0.0);
    for (int i = 0; i < 2; ++i) EXPECT_NEAR(out[i], want[i], 1e-14 * scale) << bra->count() << " records, set " << i;
  }
}

TEST_F(HermiteCoulombLists, StoredVectorsAreRestoredAfterTheKernels) {
  auto m = build({Shell{1, {0.5, 1.7}, {0.6, 0.5}}, Shell{2, {0.9}, {1.0}}});
  const double a[3] = {0, 0, 0}, b[3] = {0.8, -0.4, 0.3};
  const PairList list = shell_pair_list(m->block, m->block, a, b, 1, 2, 1);
  PairList copy = list;
  copy.point_records();
  std::vector<double> out(13 * 15 * 15);
  // the same list as bra and ket (sign changes in place must not disturb the other side)
  eri_four_centre_hermite_deriv(out.data(), list.data(), copy.data(), list.count(), copy.count(), 15, 15, 0.0);
  std::vector<double> self(13 * 15 * 15);
  eri_four_centre_hermite_deriv(self.data(), list.data(), list.data(), list.count(), list.count(), 15, 15, 0.0);
  EXPECT_EQ(list.storage, copy.storage);
  for (size_t k = 0; k < out.size(); ++k) EXPECT_NEAR(self[k], out[k], 1e-13 * (1 + std::fabs(out[k])));
  // block 0 is symmetric: (ab|cd) = (cd|ab) on one list
  for (int j = 0; j < 15; ++j)
    for (int i = 0; i < j; ++i) EXPECT_NEAR(self[j * 15 + i], self[i * 15 + j], 1e-13);
}

TEST_F(HermiteCoulombLists, PointPotentialClosedFormsAndUnitChargeLimit) {
  // single s record with unit coefficient at C = P: (2 pi / p) exp(-mu R_AB^2)
  const double p = 1.7, muR2 = 0.3;
  const double K = 2 * std::pow(M_PI, 2.5) * std::exp(-muR2) / (p * std::sqrt(p));
  const PairList s = s_records({p}, {{0.2, -0.1, 0.4}}, {K}, {{1.0}});
  double v = -1;
  eri_pair_point_potential(&v, s.records[0].centre, s.data(), 1, 1);
  EXPECT_NEAR(v, 2 * M_PI / p * std::exp(-muR2), 1e-14);
  // far away: the charge (pi/p)^(3/2) exp(-mu R^2) over the distance
  const double far[3] = {0.2, -0.1, 40.4};
  eri_pair_point_potential(&v, far, s.data(), 1, 1);
  EXPECT_NEAR(v, std::pow(M_PI / p, 1.5) * std::exp(-muR2) / 40.0, 1e-14);

  // d-p shell pair: the potential at C equals the interaction with a unit
  // charge of exponent 1e9 at C
  auto m = build({Shell{1, {0.5, 1.7}, {0.6, 0.5}}, Shell{2, {0.9, 2.5}, {0.7, 0.4}}});
  const double a[3] = {0, 0, 0}, b[3] = {0.8, -0.4, 0.3}, C[3] = {0.3, 0.6, -0.5};
  const PairList list = shell_pair_list(m->block, m->block, a, b, 2, 1, 0, true);
  const int S = list.sets;
  std::vector<double> pot(S, -1.0), four(S, -1.0);
  eri_pair_point_potential(pot.data(), C, list.data(), list.count(), S);
  const double q = 1e9;
  const PairList charge = s_records({q}, {{C[0], C[1], C[2]}}, {2 * std::pow(M_PI, 2.5) / (q * std::sqrt(q))},
                                    {{std::pow(q / M_PI, 1.5)}});
  eri_four_centre_hermite(four.data(), list.data(), charge.data(), list.count(), 1, S, 1, 0.0);
  double scale = 0;
  for (double x : pot) scale = std::max(scale, std::fabs(x));
  ASSERT_GT(scale, 1e-2);
  for (int k = 0; k < S; ++k) EXPECT_NEAR(four[k], pot[k], 1e-7 * scale);
}

TEST_F(HermiteCoulombLists, PointPotentialDerivativesFollowTheCentres) {
  auto m = build({Shell{1, {0.5, 1.7}, {0.6, 0.5}}, Shell{2, {0.9}, {1.0}}});
  const double a[3] = {0.1, 0.2, -0.1}, b[3] = {0.8, -0.4, 0.3}, C[3] = {0.3, 0.6, -0.5};
  const PairList list = shell_pair_list(m->block, m->block, a, b, 1, 2, 1);
  const int S = list.sets;
  std::vector<double> d(7 * S);
  eri_pair_point_potential_deriv(d.data(), C, list.data(), list.count(), S);
  auto potential = [&](const double* ca, const double* cb) {
    const PairList plain = shell_pair_list(m->block, m->block, ca, cb, 1, 2, 0);
    std::vector<double> v(S);
    eri_pair_point_potential(v.data(), C, plain.data(), plain.count(), S);
    return v;
  };
  const std::vector<double> v0 = potential(a, b);
  double scale = 0;
  for (double x : v0) scale = std::max(scale, std::fabs(x));
  for (int s = 0; s < S; ++s) EXPECT_NEAR(d[s], v0[s], 1e-13 * scale);
  const double h = 1e-4;
  for (int k = 0; k < 6; ++k) {
    double ap[3] = {a[0], a[1], a[2]}, am[3] = {a[0], a[1], a[2]}, bp[3] = {b[0], b[1], b[2]}, bm[3] = {b[0], b[1], b[2]};
    // pick the centre first: g++ 12 with -fsanitize=undefined miscompiles
    // (k < 3 ? ap : bp)[k % 3], reusing k % 3 from an earlier iteration
    double* plus = k < 3 ? ap : bp;
    double* minus = k < 3 ? am : bm;
    plus[k % 3] += h;
    minus[k % 3] -= h;
    const std::vector<double> vp = potential(ap, bp), vm = potential(am, bm);
    for (int s = 0; s < S; ++s) EXPECT_NEAR(d[(k + 1) * S + s], (vp[s] - vm[s]) / (2 * h), 1e-7 * scale);
  }
}

TEST_F(HermiteCoulombLists, MagneticBlocksAreInteractionsWithComponentVectors) {
  auto m = build({Shell{0, {0.4, 1.2}, {0.5, 0.6}}, Shell{1, {0.7}, {1.0}}});
  const double a[3] = {0, 0, 0}, b[3] = {0.6, 0.3, -0.4}, c[3] = {-0.5, 0.9, 0.2}, d[3] = {0.3, -0.7, 0.8};
  const PairList first = shell_pair_list(m->block, m->block, c, d, 0, 1, 0);
  const PairList deriv = shell_pair_list(m->block, m->block, a, b, 1, 0, 1);
  // second list: four vectors per set (the product and three component vectors)
  auto vectors_of = [&](std::vector<int> pick) {
    PairList out;
    out.records = deriv.records;
    out.vectors_per_set = static_cast<int32_t>(pick.size());
    out.sets = deriv.sets;
    for (const PrimitivePair& r : deriv.records) {
      const int n = prim_hermite_length(r.max_order);
      for (int s = 0; s < deriv.sets; ++s)
        for (int v : pick)
          for (int k = 0; k < n; ++k) out.storage.push_back(r.first_area[(s * 7 + v) * n + k]);
    }
    out.point_records();
    return out;
  };
  const PairList second = vectors_of({0, 4, 1, 6});
  const int S1 = first.sets, S2 = second.sets;
  std::vector<double> mag(3 * S1 * S2);
  eri_four_centre_hermite_magnetic(mag.data(), first.data(), second.data(), first.count(), second.count(), S1, S2);
  const int picked[3] = {4, 1, 6};
  for (int k = 0; k < 3; ++k) {
    const PairList component = vectors_of({picked[k]});
    std::vector<double> ref(S1 * S2);
    eri_four_centre_hermite(ref.data(), component.data(), first.data(), component.count(), first.count(), S2, S1, 0.0);
    for (int j = 0; j < S2; ++j)
      for (int i = 0; i < S1; ++i)
        EXPECT_NEAR(mag[k * S1 * S2 + j * S1 + i], ref[i * S2 + j], 1e-13 * (1 + std::fabs(ref[i * S2 + j])));
  }
  // zero component vectors give zero blocks
  PairList zero = second;
  zero.point_records();
  for (PrimitivePair& r : zero.records) {
    const int n = prim_hermite_length(r.max_order);
    for (int s = 0; s < zero.sets; ++s) std::fill(r.first_area + (4 * s + 1) * n, r.first_area + (4 * s + 4) * n, 0.0);
  }
  eri_four_centre_hermite_magnetic(mag.data(), first.data(), zero.data(), first.count(), zero.count(), S1, S2);
  for (double x : mag) EXPECT_EQ(x, 0.0);
}

// Records of order L with `sets` sets of `vectors` vectors each and, for
// grouped lists (members > 0), the members' prefactors and the smallest;
// the prefactors spread over three decades, so that screening drops some
// record pairs and some member pairs.
struct SyntheticList {
  std::vector<PrimitivePair> records;
  std::vector<double> storage;
  SyntheticList(int L, int count, int sets, int vectors, int members, double seed) {
    const int64_t doubles = static_cast<int64_t>(sets) * vectors * prim_hermite_length(L);
    const int64_t each = doubles + (members > 0 ? members + 1 : 0);
    storage.resize(each * count);
    records.resize(count);
    const auto decades = [](double f) { return std::pow(10.0, -3.0 * std::fabs(std::sin(2.3 * f))); };
    for (int k = 0; k < count; ++k) {
      PrimitivePair& r = records[k];
      r = PrimitivePair{};
      const double f = k + seed;
      r.exponent_sum = 0.4 + 2.5 * std::fabs(std::sin(1.7 * f));
      for (int x = 0; x < 3; ++x) r.centre[x] = 1.2 * std::sin(0.9 * f + 2.1 * x);
      r.max_order = L;
      r.first_area = r.second_area = storage.data() + k * each;
      for (int64_t i = 0; i < doubles; ++i) r.first_area[i] = std::cos(0.31 * static_cast<double>(i) + f);
      r.prefactor = decades(f);
      if (members > 0) {
        r.prefactor = 0.0;
        for (int m = 0; m < members; ++m) {
          r.first_area[doubles + m] = decades(f + 0.37 * m);
          r.prefactor = std::max(r.prefactor, r.first_area[doubles + m]);
        }
      }
    }
    if (members > 0) eri_group_smallest_prefactors(records.data(), count, members, doubles);
  }
  const PrimitivePair* data() const { return records.data(); }
};

// The smallest non-zero member prefactor of a range: zeros skipped wherever
// they lie, signed comparison, a range of zeros (or an empty one) giving 0,
// and a NaN taken only where it is the first non-zero of the range.
TEST_F(HermiteCoulombLists, SmallestMemberPrefactorSkipsZeros) {
  const double nan = std::nan("");
  const double k[] = {0.0, 3.0, 0.5, 0.0, 2.0, -1.0, 0.0, nan, 4.0, 0.0, 0.0};
  const struct {
    int first, count;
    double smallest;
  } cases[] = {{0, 1, 0.0}, {0, 2, 3.0}, {0, 3, 0.5}, {1, 4, 0.5}, {3, 2, 2.0}, {0, 6, -1.0},
               {6, 3, nan}, {4, 4, -1.0}, {9, 2, 0.0}, {2, 0, 0.0}, {8, 3, 4.0}};
  for (const auto& c : cases) {
    const double m = eri_smallest_member_prefactor(k, c.first, c.count);
    if (std::isnan(c.smallest))
      EXPECT_TRUE(std::isnan(m)) << c.first << "+" << c.count;
    else
      EXPECT_EQ(c.smallest, m) << c.first << "+" << c.count;
  }
}

// The Coulomb tables and gathers of blocks of kept record pairs, and the
// record selections and member marks in vector lanes, give bit for bit what
// one record pair at a time gives: plain, derivative and grouped lists,
// orders 2..8, 1..17 records against 3 or 1 (either list outer, one outer
// record against up to 17), with and without screening (against one
// record at two thresholds, so that lanes of one vector are both kept and
// dropped).
TEST_F(HermiteCoulombLists, RecordBlocksEqualOneRecordPairAtATime) {
  const int orders[][2] = {{1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {2, 1}, {1, 2}, {3, 0}, {2, 2}, {3, 1}, {1, 3}, {4, 0},
                           {3, 2}, {2, 3}, {4, 1}, {1, 4}, {3, 3}, {4, 2}, {2, 4}, {4, 3}, {3, 4}, {4, 4}};
  std::vector<double> blocks, one;
  const auto same = [&](const auto& run, int64_t size) {
    blocks.assign(size, -1.0);
    one.assign(size, -2.0);
    eri_hermite_lists_record_blocks(false);
    run(one.data());
    eri_hermite_lists_record_blocks(true);
    run(blocks.data());
    for (int64_t k = 0; k < size; ++k)
      if (std::memcmp(&blocks[k], &one[k], sizeof(double)) != 0) return false;
    return true;
  };
  for (const auto& L : orders)
    for (int count = 1; count <= 17; ++count)
      for (const auto& [ket_count, threshold] : {std::pair{3, 0.0}, std::pair{3, 1e-5}, std::pair{1, 1e-5}, std::pair{1, 1e-3}}) {
        const std::string what = std::to_string(L[0]) + " " + std::to_string(L[1]) + " records " +
                                 std::to_string(count) + " against " + std::to_string(ket_count) + " threshold " +
                                 std::to_string(threshold);
        const SyntheticList bra(L[0], count, 2, 1, 0, 0.1), ket(L[1], ket_count, 3, 1, 0, 5.3);
        EXPECT_TRUE(same(
            [&](double* out) {
              eri_four_centre_hermite(out, bra.data(), ket.data(), count, ket_count, 2, 3, threshold);
            },
            6))
            << "plain " << what;
        if (L[0] > 0 && L[1] > 0) {
          const SyntheticList db(L[0], count, 2, 7, 0, 0.7), dk(L[1], ket_count, 1, 7, 0, 2.9);
          EXPECT_TRUE(same(
              [&](double* out) {
                eri_four_centre_hermite_gradient(out, db.data(), dk.data(), count, ket_count, 2, 1, threshold);
              },
              12 * 2))
              << "gradient " << what;
          const SyntheticList gdb(L[0], count, 3, 7, 3, 1.9), gdk(L[1], ket_count, 4, 7, 2, 4.1);
          EXPECT_TRUE(same(
              [&](double* out) {
                eri_four_centre_hermite_groups_gradient(out, gdb.data(), gdk.data(), count, ket_count, {3, 1, 0, 3},
                                                        {2, 2, 0, 2}, threshold);
              },
              12 * 3 * 4))
              << "grouped gradient " << what;
        }
        // grouped: three bra members of one set, two ket members of two sets,
        // then six and five (more than the lanes of one vector on either
        // side), all of them and a part
        const SyntheticList gb(L[0], count, 3, 1, 3, 1.1), gk(L[1], ket_count, 4, 1, 2, 3.7);
        const SyntheticList wb(L[0], count, 6, 1, 6, 2.3), wk(L[1], ket_count, 10, 1, 5, 0.9);
        const struct {
          const SyntheticList &bra, &ket;
          HermiteMemberRange br, kr;
        } grouped[] = {{gb, gk, {3, 1, 0, 3}, {2, 2, 0, 2}},
                       {gb, gk, {3, 1, 1, 2}, {2, 2, 1, 1}},
                       {wb, wk, {6, 1, 0, 6}, {5, 2, 0, 5}},
                       {wb, wk, {6, 1, 1, 5}, {5, 2, 0, 4}}};
        for (const auto& g : grouped)
          EXPECT_TRUE(same(
              [&](double* out) {
                eri_four_centre_hermite_groups(out, g.bra.data(), g.ket.data(), count, ket_count, g.br, g.kr,
                                               threshold);
              },
              g.br.count * g.br.sets * g.kr.count * g.kr.sets))
              << "grouped " << g.br.members << " " << g.br.first << " " << what;
      }
}

// The columns of grouped lists, laid out once, give the passes bit for bit
// what reading the records gives: orders 0..4 on either side, 1..17 records
// against one or three (one outer record or several, either list outer),
// all members and a part, screened at three thresholds, in blocks of
// records and one record pair at a time, plain and gradient.
TEST_F(HermiteCoulombLists, GroupColumnsEqualTheRecords) {
  const int orders[][2] = {{0, 0}, {1, 0}, {0, 2}, {2, 1}, {3, 3}, {4, 2}, {2, 4}};
  const auto columns_of = [](const SyntheticList& list, int count, int L, int sets, int vectors, int members) {
    std::vector<double> c(6 * eri_record_column_stride(count), -1.0);
    eri_group_record_columns(list.data(), count, members,
                             static_cast<int64_t>(sets) * vectors * prim_hermite_length(L), c.data());
    return c;
  };
  std::vector<double> from_records, from_columns;
  for (bool blocks : {true, false})
    for (const auto& L : orders)
      for (int count = 1; count <= 17; count += 2)
        for (int ket_count : {1, 3})
          for (double threshold : {0.0, 1e-5, 1e-3}) {
            eri_hermite_lists_record_blocks(blocks);
            const SyntheticList wb(L[0], count, 6, 1, 6, 2.3), wk(L[1], ket_count, 10, 1, 5, 0.9);
            const std::vector<double> cb = columns_of(wb, count, L[0], 6, 1, 6);
            const std::vector<double> ck = columns_of(wk, ket_count, L[1], 10, 1, 5);
            const HermiteMemberRange ranges[][2] = {{{6, 1, 0, 6}, {5, 2, 0, 5}}, {{6, 1, 1, 5}, {5, 2, 0, 4}},
                                                    {{6, 1, 2, 1}, {5, 2, 3, 2}}};
            for (const auto& r : ranges) {
              HermiteMemberRange br = r[0], kr = r[1];
              const int64_t size = static_cast<int64_t>(br.count) * br.sets * kr.count * kr.sets;
              from_records.assign(size, -1.0);
              from_columns.assign(size, -2.0);
              eri_four_centre_hermite_groups(from_records.data(), wb.data(), wk.data(), count, ket_count, br, kr,
                                             threshold);
              br.columns = cb.data();
              kr.columns = ck.data();
              eri_four_centre_hermite_groups(from_columns.data(), wb.data(), wk.data(), count, ket_count, br, kr,
                                             threshold);
              EXPECT_EQ(0, std::memcmp(from_records.data(), from_columns.data(), sizeof(double) * size))
                  << L[0] << " " << L[1] << " records " << count << " against " << ket_count << " members "
                  << r[0].first << "+" << r[0].count << " threshold " << threshold << " blocks " << blocks;
            }
            if (L[0] > 0 && L[1] > 0) {
              const SyntheticList db(L[0], count, 3, 7, 3, 1.9), dk(L[1], ket_count, 4, 7, 2, 4.1);
              const std::vector<double> cdb = columns_of(db, count, L[0], 3, 7, 3);
              const std::vector<double> cdk = columns_of(dk, ket_count, L[1], 4, 7, 2);
              from_records.assign(12 * 3 * 4, -1.0);
              from_columns.assign(12 * 3 * 4, -2.0);
              eri_four_centre_hermite_groups_gradient(from_records.data(), db.data(), dk.data(), count, ket_count,
                                                      {3, 1, 0, 3}, {2, 2, 0, 2}, threshold);
              eri_four_centre_hermite_groups_gradient(from_columns.data(), db.data(), dk.data(), count, ket_count,
                                                      {3, 1, 0, 3, cdb.data()}, {2, 2, 0, 2, cdk.data()},
                                                      threshold);
              EXPECT_EQ(0, std::memcmp(from_records.data(), from_columns.data(), sizeof(double) * 12 * 3 * 4))
                  << "gradient " << L[0] << " " << L[1] << " records " << count << " against " << ket_count;
            }
          }
  eri_hermite_lists_record_blocks(true);
}

// Long passes of orders 0 and 1 against one inner term (more kept records
// than the sums in registers take at once) give in blocks of records the
// bits of one record pair at a time, with five inner sets (four to a vector
// and one more).
TEST_F(HermiteCoulombLists, LongLowOrderPassesEqualOneRecordPairAtATime) {
  for (const int ket_order : {0, 1})
    for (const int count : {129, 300})
      for (const double threshold : {0.0, 1e-4}) {
        const SyntheticList bra(0, count, 5, 1, 0, 0.3), ket(ket_order, 2, 3, 1, 0, 4.7);
        std::vector<double> blocks(15, -1.0), one(15, -2.0);
        eri_hermite_lists_record_blocks(false);
        eri_four_centre_hermite(one.data(), bra.data(), ket.data(), count, 2, 5, 3, threshold);
        eri_hermite_lists_record_blocks(true);
        eri_four_centre_hermite(blocks.data(), bra.data(), ket.data(), count, 2, 5, 3, threshold);
        EXPECT_EQ(0, std::memcmp(blocks.data(), one.data(), sizeof(double) * 15))
            << "ket order " << ket_order << " records " << count << " threshold " << threshold;
        EXPECT_NE(blocks[14], 0.0);
      }
}

// A batch of quartets of one class (lists of one member on either side)
// gives each quartet the block of its own grouped pass bit for bit: orders
// 0..5 on either side (the Coulomb tables in lanes up to total order 8, one
// table at a time above), 1..6 records against 1..4 (either list outer, so
// one batch takes both sweeps), screened at three thresholds.
TEST_F(HermiteCoulombLists, BatchedQuartetsEqualTheirGroupedPasses) {
  const int orders[][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {2, 0}, {0, 2}, {2, 1}, {1, 2}, {2, 2},
                           {3, 1}, {1, 3}, {3, 2}, {4, 2}, {2, 4}, {4, 4}, {5, 4}, {4, 5}};
  constexpr int kQuartets = 12;
  std::vector<double> unscreened;
  for (const auto& L : orders)
    for (double threshold : {0.0, 1e-5, 1e-3}) {
      const int bra_sets = 2, ket_sets = 3;
      std::vector<SyntheticList> bras, kets;
      std::vector<std::vector<double>> columns;
      for (int q = 0; q < kQuartets; ++q) {
        const int nb = 1 + q % 6, nk = 1 + (3 * q) % 4;
        bras.emplace_back(L[0], nb, bra_sets, 1, 1, 0.7 + 1.3 * q);
        kets.emplace_back(L[1], nk, ket_sets, 1, 1, 2.1 + 0.9 * q);
      }
      std::vector<HermiteBatchQuartet> batch(kQuartets);
      const int64_t size = bra_sets * ket_sets;
      std::vector<double> batched(kQuartets * size, -1.0), plain(kQuartets * size, -2.0);
      for (int q = 0; q < kQuartets; ++q) {
        const int nb = static_cast<int>(bras[q].records.size()), nk = static_cast<int>(kets[q].records.size());
        for (const auto& [list, count, sets, Ll] :
             {std::tuple{&bras[q], nb, bra_sets, L[0]}, std::tuple{&kets[q], nk, ket_sets, L[1]}}) {
          columns.emplace_back(6 * eri_record_column_stride(count), -1.0);
          eri_group_record_columns(list->data(), count, 1, static_cast<int64_t>(sets) * prim_hermite_length(Ll),
                                   columns.back().data());
        }
      }
      for (int q = 0; q < kQuartets; ++q) {
        const int nb = static_cast<int>(bras[q].records.size()), nk = static_cast<int>(kets[q].records.size());
        batch[q] = {bras[q].data(), kets[q].data(), columns[2 * q].data(), columns[2 * q + 1].data(), nb, nk,
                    batched.data() + q * size};
        eri_four_centre_hermite_groups(plain.data() + q * size, bras[q].data(), kets[q].data(), nb, nk,
                                       {1, bra_sets, 0, 1, columns[2 * q].data()},
                                       {1, ket_sets, 0, 1, columns[2 * q + 1].data()}, threshold);
      }
      eri_four_centre_hermite_batch(batch.data(), kQuartets, bra_sets, ket_sets, threshold);
      for (int q = 0; q < kQuartets; ++q)
        EXPECT_EQ(0, std::memcmp(batched.data() + q * size, plain.data() + q * size, sizeof(double) * size))
            << L[0] << " " << L[1] << " quartet " << q << " threshold " << threshold;
      // the thresholds drop some record pairs, not all
      EXPECT_GT(std::count_if(plain.begin(), plain.end(), [](double v) { return v != 0.0; }), 0);
      if (threshold == 0.0) unscreened = plain;
      if (threshold == 1e-3) {
        EXPECT_NE(plain, unscreened) << L[0] << " " << L[1];
      }
    }
}

// An outer record whose vectors are all -0 gives +0 in every output, the
// dots being added to cleared outputs (a dot of order 0 or 1 may itself be
// -0, so writing the dots instead would change those bits).
TEST_F(HermiteCoulombLists, ZeroOuterVectorsGivePositiveZeros) {
  for (int Lo = 0; Lo <= 3; ++Lo)
    for (int Li = 0; Li <= 2; ++Li) {
      const SyntheticList bra(Li, 3, 2, 1, 0, 0.4);
      SyntheticList ket(Lo, 1, 3, 1, 0, 1.9);
      for (double& v : ket.storage) v = -0.0;
      for (const bool blocks : {true, false}) {
        eri_hermite_lists_record_blocks(blocks);
        std::vector<double> out(6, -1.0);
        eri_four_centre_hermite(out.data(), bra.data(), ket.data(), 3, 1, 2, 3, 0.0);
        for (int k = 0; k < 6; ++k)
          EXPECT_FALSE(std::signbit(out[k]) || out[k] != 0.0)
              << "outer order " << Lo << " inner order " << Li << " blocks " << blocks << " output " << k;
      }
      eri_hermite_lists_record_blocks(true);
    }
}

}  // namespace
}  // namespace kelvane
