// Record layout and addressing, the record algebra (combinations, overlaps,
// denominators, diagonal densities, traces, pair symmetrisation, mirrors,
// corner copies), the ladder batches and the printers.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <string>

#include "correlation/tensor/algebra.h"
#include "correlation/tensor/kernels/kernels.h"
#include "correlation/tensor/printing.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/tests/tensor_env.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"
#include "runtime/tests/test_support.h"

namespace kelvane {
namespace {

using tensor_test::Env;
using tensor_test::Extents;
using tensor_test::kernel_cases;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using tensor_test::fresh_store;

Extents closed(int32_t No = 3, int32_t Nv = 4) {
  return {{'i', No}, {'j', No}, {'k', No}, {'l', No}, {'a', Nv}, {'b', Nv}, {'c', Nv}, {'d', Nv}};
}

std::vector<double> get(const char* name, int64_t n, int64_t first = 0) {
  std::vector<double> v(n);
  rec_read(name, 8 * first, v.data(), 8 * n);
  return v;
}
void put(const char* name, const std::vector<double>& v, int64_t first = 0) {
  rec_write(name, 8 * first, v.data(), 8 * static_cast<int64_t>(v.size()));
}

TEST(TensorRecords, LayoutOfTheRecordShapes) {
  // d = 10 on 4 nodes: 3, 3, 2, 2 outer indices; 9 at position 2 of node 1.
  EXPECT_EQ(ten_local_count(10, 4, 0), 3);
  EXPECT_EQ(ten_local_count(10, 4, 1), 3);
  EXPECT_EQ(ten_local_count(10, 4, 2), 2);
  EXPECT_EQ(ten_local_count(10, 4, 3), 2);
  EXPECT_EQ(ten_owner(9, 4), 1);
  EXPECT_EQ(ten_local_position(9, 4), 2);
  // d = 2 on 4 nodes: nodes 2 and 3 declare nothing.
  EXPECT_EQ(ten_node_part_bytes(4, 4, 2, 2, 1, 4, 2, 0), 0);
  EXPECT_EQ(ten_node_part_bytes(4, 4, 2, 2, 1, 4, 3, 0), 0);
  EXPECT_EQ(ten_node_part_bytes(4, 4, 2, 2, 1, 4, 1, 0), 8 * 32);
  // A packed block of a = 5 holds 15 doubles.
  EXPECT_EQ(ten_block_doubles(5, -1), 15);
  EXPECT_EQ(ten_node_part_bytes(5, -1, 2, 3, 1, 1, 0, 1), 8 * 15 * 2 * 3);
  // Replicated, e = 3, 4 x 4: 384 bytes on the master, 8 elsewhere, slot 2 at byte 256.
  EXPECT_EQ(ten_node_part_bytes(4, 4, 0, 0, 3, 2, 0, 1), 384);
  EXPECT_EQ(ten_node_part_bytes(4, 4, 0, 0, 3, 2, 1, 0), 8);
  EXPECT_EQ(8 * ten_slot_offset(16, 1, 2), 256);
  // Exactly one of c, d zero: an empty record.
  EXPECT_EQ(ten_node_part_bytes(4, 4, 0, 3, 1, 1, 0, 1), 0);
  // Slot 1 of d = 5, c = 5, 3 x 3 blocks on node 0 of 2 (h = 3): double 135.
  EXPECT_EQ(ten_slot_offset(5 * 9, 3, 1), 135);
  EXPECT_EQ(ten_element_offset(3, 3, 5, 3, 2, 0, 0, 0, 0, 1), 135);
  // Element (1, 2) of block 4 of outer index 4 (node 0, position 2), slot 1.
  EXPECT_EQ(ten_element_offset(3, 3, 5, 3, 2, 1, 2, 4, 4, 1), ((1 * 3 + 2) * 5 + 4) * 9 + 1 + 3 * 2);
}

TEST(TensorRecords, OffsetsBeyondTwoToTheThirtyOne) {
  // "ci.Rvvvv" at Nv = 216 on one node: 216^4 > 2^31 doubles.
  const int64_t n = int64_t{216} * 216 * 216 * 216;
  EXPECT_GT(n, int64_t{INT32_MAX});
  EXPECT_EQ(ten_node_part_bytes(216, 216, 216, 216, 1, 1, 0, 1), 8 * n);
  EXPECT_EQ(ten_element_offset(216, 216, 216, 216, 1, 215, 215, 215, 215, 0), n - 1);
  // Five slots of a large doubles record on 3 nodes: e h c formed in 64 bits.
  const int32_t No = 200, Nv = 1000;
  const int32_t h = ten_local_count(No, 3, 0);
  EXPECT_EQ(ten_node_part_bytes(Nv, Nv, No, No, 5, 3, 0, 1), 8 * int64_t{5} * h * No * Nv * Nv);
  EXPECT_EQ(ten_slot_offset(int64_t{No} * Nv * Nv, h, 4), int64_t{4} * h * No * Nv * Nv);
}

TEST(TensorRecords, DeclaredRecordsHoldTheirSlices) {
  fresh_store();
  ten_size_record("ci.Tvvoo", 4, 4, 3, 3, 2);
  ten_size_record("ci.Foo", 3, 3, 0, 0, 1);
  ten_size_record("ci.empty", 3, 3, 0, 3, 1);
  // The last double of slot 1 can be written, one past it cannot.
  std::vector<double> one{1.0};
  rec_write("ci.Tvvoo", 8 * (2 * 3 * 3 * 16 - 1), one.data(), 8);
  rec_write("ci.Foo", 8 * 8, one.data(), 8);
  run_fatal_stop_hook = [] { throw 1; };
  testing::internal::CaptureStdout();
  EXPECT_ANY_THROW(rec_write("ci.Tvvoo", 8 * (2 * 3 * 3 * 16), one.data(), 8));
  EXPECT_ANY_THROW(rec_write("ci.empty", 0, one.data(), 8));
  testing::internal::GetCapturedStdout();
  run_fatal_stop_hook = nullptr;
}

// ------------------------------------------------------------ combinations, overlaps
TEST(TensorAlgebra, CombinationsSkipZeroCoefficientsAndNeverReadAZeroBeta) {
  fresh_store();
  const int32_t No = 3, Nv = 4;
  const int64_t n = int64_t{No} * No * Nv * Nv;
  ten_size_record("ci.T2K", Nv, Nv, No, No, 3);
  std::vector<double> y0(n), y1(n, kNaN), z(n, kNaN);
  for (int64_t e = 0; e < n; ++e) y0[e] = std::sin(0.3 * e + 0.1);
  put("ci.T2K", y0, 0);
  put("ci.T2K", y1, n);
  put("ci.T2K", z, 2 * n);
  // Slot 2 := 1.5 slot 0 + 0 slot 1 (never written: NaN), beta 0 over NaN.
  const double coef[2] = {1.5, 0.0};
  ten_combine_vvoo_slots("ci.T2K", "ci.T2K", coef, 0.0, 2, 0, 2, No, Nv, 0);
  std::vector<double> got = get("ci.T2K", n, 2 * n);
  for (int64_t e = 0; e < n; ++e) ASSERT_EQ(got[e], 1.5 * y0[e]);
  // Copy with the spin flag: 2Y - Y^T per block; then n = 0, beta = 2 scales.
  const double one = 1.0;
  ten_combine_vvoo_slots("ci.T2K", "ci.T2K", &one, 0.0, 1, 0, 1, No, Nv, 1);
  got = get("ci.T2K", n, n);
  for (int64_t blk = 0; blk < No * No; ++blk)
    for (int32_t b = 0; b < Nv; ++b)
      for (int32_t a = 0; a < Nv; ++a)
        ASSERT_DOUBLE_EQ(got[blk * 16 + a + 4 * b], 2 * y0[blk * 16 + a + 4 * b] - y0[blk * 16 + b + 4 * a]);
  ten_combine_distributed_slots("ci.T2K", nullptr, nullptr, 2.0, 1, 0, 0, No, No, Nv, Nv);
  std::vector<double> twice = get("ci.T2K", n, n);
  for (int64_t e = 0; e < n; ++e) ASSERT_EQ(twice[e], 2.0 * got[e]);
}

// Combinations and overlaps read their slots in place from a store held in
// memory: the same bits as from a store of files (copies read) and from a
// record off a double boundary (copies again), also where the result slot
// is one of the combined slots.
TEST(TensorAlgebra, CombinationsAndOverlapsAreTheSameInEveryKindOfStore) {
  fresh_store();
  std::string dir_template = testing_support::temporary_template("kelvane-combine-");
  char* dir = dir_template.data();
  ASSERT_NE(mkdtemp(dir), nullptr);
  const int32_t No = 3, Nv = 5;
  const int64_t n = int64_t{No} * No * Nv * Nv;
  const auto run = [&](int kind) {  // 0 memory, 1 memory off a double boundary, 2 files
    rec_close_store();
    if (kind == 2) rec_open_store(dir, 1);
    else rec_open_store("", -64);
    if (kind == 1) rec_write("pad", 0, "abc", 3);
    ten_size_record("ci.T2K", Nv, Nv, No, No, 4);
    for (int32_t s = 0; s < 4; ++s) {
      std::vector<double> v(n);
      for (int64_t e = 0; e < n; ++e) v[e] = std::sin(0.37 * e + 1.1 * s) / (1.0 + 0.1 * s);
      put("ci.T2K", v, s * n);
    }
    const double coef[3] = {0.7, -1.3, 0.2};
    ten_combine_vvoo_slots("ci.T2K", "ci.T2K", coef, 0.0, 3, 0, 3, No, Nv, 0);
    ten_combine_vvoo_slots("ci.T2K", "ci.T2K", coef, 2.0, 1, 0, 3, No, Nv, 0);
    std::vector<double> out = get("ci.T2K", 4 * n);
    double d[4] = {};
    ten_dot_vvoo_slots("ci.T2K", "ci.T2K", d, 0, 2, 4, No, Nv);
    out.insert(out.end(), d, d + 4);
    ten_dot_vvoo_slots("ci.T2K", "ci.T2K", d, 0, 1, -4, No, Nv);
    out.insert(out.end(), d, d + 4);
    return out;
  };
  const std::vector<double> memory = run(0), shifted = run(1), files = run(2);
  rec_close_store();
  EXPECT_EQ(rmdir(dir), 0);
  fresh_store();
  ASSERT_EQ(memory.size(), files.size());
  ASSERT_EQ(memory.size(), shifted.size());
  EXPECT_EQ(std::memcmp(memory.data(), files.data(), 8 * memory.size()), 0);
  EXPECT_EQ(std::memcmp(memory.data(), shifted.data(), 8 * memory.size()), 0);
  EXPECT_GT(std::fabs(memory.back()), 0.1);
}

TEST(TensorAlgebra, OverlapsPlainAndSpinAdapted) {
  fresh_store();
  Env e(closed());
  e.rec("X", "abji");
  e.rec("Y", "abji");
  // A three-slot record made of X, Y and X + Y.
  const int64_t n = e.size("abji");
  ten_size_record("H", 4, 4, 3, 3, 3);
  std::vector<double> x = e.get("X").v, y = e.get("Y").v, s = tensor_test::lin(1.0, x, 1.0, y);
  put("H", x, 0);
  put("H", y, n);
  put("H", s, 2 * n);
  auto want = [&](const std::vector<double>& a, bool adapt) {
    // <a | Y~> with Y the record in slot 1.
    double t = 0.0;
    for (int64_t blk = 0; blk < 9; ++blk)
      for (int32_t b = 0; b < 4; ++b)
        for (int32_t c = 0; c < 4; ++c) {
          const double yt = adapt ? 2 * y[blk * 16 + c + 4 * b] - y[blk * 16 + b + 4 * c] : y[blk * 16 + c + 4 * b];
          t += a[blk * 16 + c + 4 * b] * yt;
        }
    return t;
  };
  for (int32_t sign : {-1, 1}) {
    double out[3] = {0, 0, 0};
    ten_dot_vvoo_slots("H", "H", out, 0, 1, 3 * sign, 3, 4);
    EXPECT_NEAR(out[0], want(x, sign > 0), 1e-12);
    EXPECT_NEAR(out[1], want(y, sign > 0), 1e-12);
    EXPECT_NEAR(out[2], want(s, sign > 0), 1e-12);
  }
  double d[1];
  ten_dot_distributed_slots("H", "H", d, 0, 0, 1, 3, 3, 4, 4);
  EXPECT_NEAR(d[0], std::inner_product(x.begin(), x.end(), x.begin(), 0.0), 1e-12);
  // Replicated: a record with itself is twice its squared norm.
  ten_size_record("R", 4, 3, 0, 0, 2);
  std::vector<double> r(24);
  for (int32_t k = 0; k < 24; ++k) r[k] = 0.1 * k - 1.0;
  put("R", r);
  double rr[1];
  ten_dot_replicated_slots("R", "R", rr, 0, 0, 1, 4, 3);
  EXPECT_NEAR(rr[0], 2 * std::inner_product(r.begin(), r.begin() + 12, r.begin(), 0.0), 1e-12);
  double add[2] = {1.0, 1.0};
  ten_add_dot_replicated_slots("R", "R", add, 0, 1, 2, 12);
  EXPECT_NEAR(add[1], 1.0 + std::inner_product(r.begin() + 12, r.end(), r.begin() + 12, 0.0), 1e-12);
  const double c2[2] = {1.0, -1.0};
  ten_combine_replicated_slots("R", "R", c2, 0.5, 0, 0, 2, 4, 3);
  std::vector<double> rc = get("R", 12);
  for (int32_t k = 0; k < 12; ++k) EXPECT_DOUBLE_EQ(rc[k], 0.5 * r[k] + r[k] - r[k + 12]);
}

TEST(TensorAlgebra, ThreeIndexOverlapAddsToTheMastersValue) {
  fresh_store();
  Env e({{'a', 4}, {'j', 3}, {'i', 3}});
  e.rec("X", "aji");
  e.rec("Y", "aji");
  e.rec("Z", "aji");
  const std::vector<double> want =
      e.sum("", {{2.0, {e.f("X", "aji"), e.f("Y", "aji")}}, {-1.0, {e.f("X", "aji"), e.f("Y", "aij")}}});
  double out[1] = {1.0};
  ten_dot_voo_slots("X", "Y", out, 0, 0, 1, 3, 4);
  EXPECT_NEAR(out[0], 1.0 + want[0], 1e-12);
  const double c[1] = {-2.0};
  ten_combine_voo_slots("Z", "X", c, 1.0, 0, 0, 1, 3, 4);
  EXPECT_LT(Env::error(e.read("Z"), tensor_test::lin(1.0, e.get("Z").v, -2.0, e.get("X").v)), 1e-15);
}

// ------------------------------------------------------------ denominators
TEST(TensorAlgebra, DenominatorUpdates) {
  fresh_store();
  Env e({{'i', 3}, {'j', 3}, {'a', 4}, {'b', 4}, {'I', 2}, {'J', 3}, {'A', 5}, {'B', 4}, {'o', 1}});
  e.rec("eo", "j", false);
  e.rec("ev", "a", false);
  e.rec("e1", "J", false);
  e.rec("e2", "I", false);
  e.rec("v1", "A", false);
  e.rec("v2", "B", false);
  e.rec("G", "abji");
  e.rec("T", "abji", true, 2);
  e.rec("G3", "aji");
  e.rec("T3", "aji");
  e.rec("Go", "ABJI");
  e.rec("To", "ABJI");
  e.rec("g1", "ai", false);
  e.rec("t1", "ai", false);
  const auto& eo = e.get("eo").v;
  const auto& ev = e.get("ev").v;
  // T := -G / Delta over a NaN T (beta 0).
  ten_apply_denominator_vvoo("T", "G", "eo", "ev", 0.0, -1.0, 3, 4, -1);
  std::vector<double> want(e.size("abji"));
  const auto& g = e.get("G").v;
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t b = 0; b < 4; ++b)
        for (int32_t a = 0; a < 4; ++a) {
          const int64_t n = ((i * 3 + j) * 4 + b) * 4 + a;
          want[n] = -g[n] / (ev[a] + ev[b] - eo[j] - eo[i]);
        }
  EXPECT_LT(Env::error(e.read("T"), want), 1e-14);
  // Z = G, beta 0, scale 1, sign 1: every element times Delta.
  ten_apply_denominator_vvoo("G", "G", "eo", "ev", 0.0, 1.0, 3, 4, 1);
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t b = 0; b < 4; ++b)
        for (int32_t a = 0; a < 4; ++a) {
          const int64_t n = ((i * 3 + j) * 4 + b) * 4 + a;
          want[n] = (ev[a] + ev[b] - eo[j] - eo[i]) * g[n];
        }
  EXPECT_LT(Env::error(e.read("G"), want), 1e-14);
  // Three-index: T3 := 0.5 T3 + 2 G3 / (e_a - e_j - e_i).
  ten_apply_denominator_voo("T3", "G3", "eo", "ev", 0.5, 2.0, 3, 4, -1);
  std::vector<double> w3(e.size("aji"));
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t a = 0; a < 4; ++a) {
        const int64_t n = (i * 3 + j) * 4 + a;
        w3[n] = 0.5 * e.get("T3").v[n] + 2.0 * e.get("G3").v[n] / (ev[a] - eo[j] - eo[i]);
      }
  EXPECT_LT(Env::error(e.read("T3"), w3), 1e-14);
  // Open shell: e1(a) + e2(b) - e1(j) - e2(i) with four different sets.
  ten_apply_denominator_vvoo_open("To", "Go", "e1", "e2", "v1", "v2", 1.0, 1.0, 3, 2, 5, 4, 1);
  std::vector<double> wo(e.size("ABJI"));
  for (int32_t i = 0; i < 2; ++i)
    for (int32_t j = 0; j < 3; ++j)
      for (int32_t b = 0; b < 4; ++b)
        for (int32_t a = 0; a < 5; ++a) {
          const int64_t n = ((i * 3 + j) * 4 + b) * 5 + a;
          const double d = e.get("v1").v[a] + e.get("v2").v[b] - e.get("e1").v[j] - e.get("e2").v[i];
          wo[n] = e.get("To").v[n] + d * e.get("Go").v[n];
        }
  EXPECT_LT(Env::error(e.read("To"), wo), 1e-14);
  // Singles (master): t1 := t1 - g1 / (e_a - e_i).
  ten_apply_denominator_vo("t1", "g1", "eo", "ev", 1.0, -1.0, 3, 4, -1);
  std::vector<double> w1(12);
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t a = 0; a < 4; ++a)
      w1[a + 4 * i] = e.get("t1").v[a + 4 * i] - e.get("g1").v[a + 4 * i] / (ev[a] - eo[i]);
  EXPECT_LT(Env::error(e.read("t1"), w1), 1e-14);
  // A plain vector: Z := 2 Z - 0.5 D G.
  ten_apply_diagonal_vector("eo", "ev", "ev", 2.0, 0.5, 3, 1);
  for (int32_t p = 0; p < 3; ++p) EXPECT_DOUBLE_EQ(e.read("eo")[p], 2 * eo[p] - 0.5 * ev[p] * ev[p]);
}

TEST(TensorAlgebra, DiagonalDensities) {
  fresh_store();
  Env e({{'i', 3}, {'j', 3}, {'a', 4}, {'b', 4}, {'I', 2}, {'J', 3}, {'A', 5}, {'B', 4}});
  e.rec("X", "abji");
  e.rec("Y", "abji");
  e.rec("do", "i", false, 2);
  e.rec("dv", "a", false, 2);
  ten_add_doubles_diagonal_density("X", "Y", "do", "dv", 0.5, 0.0, 3, 4);
  std::vector<double> o = e.read("do"), v = e.read("dv");
  EXPECT_NEAR(std::accumulate(o.begin(), o.end(), 0.0), -std::accumulate(v.begin(), v.end(), 0.0), 1e-14);
  // d_v(a) against the sum over its two positions.
  const std::vector<double> want_v = e.sum("a", {{0.5, {e.f("X", "abji"), e.f("Y", "abji")}},
                                                 {-0.25, {e.f("X", "abji"), e.f("Y", "baji")}},
                                                 {0.5, {e.f("X", "baji"), e.f("Y", "baji")}},
                                                 {-0.25, {e.f("X", "baji"), e.f("Y", "abji")}}});
  EXPECT_LT(Env::error(v, want_v), 1e-14);
  // Singles: accumulate 0 starts from zero, 1.0 adds.
  e.rec("x1", "ai", false);
  e.rec("y1", "ai", false);
  ten_add_singles_diagonal_density("x1", "y1", "do", "dv", 2.0, 0.0, 3, 4);
  const std::vector<double> s_o = e.read("do");
  const std::vector<double> want_o = e.sum("i", {{-2.0, {e.f("x1", "ai"), e.f("y1", "ai")}}});
  EXPECT_LT(Env::error(s_o, want_o), 1e-14);
  ten_add_singles_diagonal_density("x1", "y1", "do", "dv", 2.0, 1.0, 3, 4);
  EXPECT_LT(Env::error(e.read("do"), tensor_test::lin(2.0, want_o)), 1e-14);
  // Open shell: different names write four records, equal names two.
  e.rec("Xo", "ABJI");
  e.rec("Yo", "ABJI");
  e.rec("o1", "J", false);
  e.rec("o2", "I", false);
  e.rec("v1", "A", false);
  e.rec("v2", "B", false);
  const std::vector<double> o2_old = e.get("o2").v;
  ten_add_open_diagonal_density("Xo", "Yo", "o1", "o2", "v1", "v2", 1.0, 1.0, 3, 2, 5, 4);
  const std::vector<double> w2 = e.sum("I", {{-1.0, {e.f("Xo", "ABJI"), e.f("Yo", "ABJI")}}});
  EXPECT_LT(Env::error(e.read("o2"), tensor_test::lin(1.0, o2_old, 1.0, w2)), 1e-14);
  // Same-spin block: both sums land in the first pair of records.
  e.rec("Xs", "abji");
  e.rec("os", "i", false, 2);
  e.rec("vs", "a", false, 2);
  ten_add_open_diagonal_density("Xs", "Xs", "os", "os", "vs", "vs", 1.0, 0.0, 3, 3, 4, 4);
  const std::vector<double> ws = e.sum("i", {{-1.0, {e.f("Xs", "abji"), e.f("Xs", "abji")}},
                                             {-1.0, {e.f("Xs", "abij"), e.f("Xs", "abij")}}});
  EXPECT_LT(Env::error(e.read("os"), ws), 1e-14);
}

// ------------------------------------------------------------ traces, symmetrisation
TEST(TensorAlgebra, PartialTraces) {
  fresh_store();
  Env e({{'p', 3}, {'q', 3}, {'k', 3}, {'i', 3}, {'a', 4}, {'b', 4}, {'m', 2}, {'n', 4}, {'r', 4}});
  e.rec("X", "pkqk");
  e.rec("Z", "pq", false, 2);
  ten_trace_oooo_ikjk("X", "Z", 3, 1);
  EXPECT_LT(Env::error(e.read("Z"), e.sum("pq", {{2.0, {e.f("X", "pkqk")}}, {-1.0, {e.f("X", "pkkq")}}})), 1e-14);
  ten_trace_oooo_ikjk("X", "Z", 3, -1);
  EXPECT_LT(Env::error(e.read("Z"), e.sum("pq", {{2.0, {e.f("X", "kpkq")}}, {-1.0, {e.f("X", "kpqk")}}})), 1e-14);
  // (n, m, n, m) and (m, n, m, n) per-spin traces, beta 0 over NaN.
  e.rec("Xo", "nmrm");
  e.rec("Zo", "nr", false, 2);
  ten_trace_oooo_ikjk_open("Xo", "Zo", 0.5, 0.0, 4, 2);
  EXPECT_LT(Env::error(e.read("Zo"), e.sum("nr", {{0.5, {e.f("Xo", "nmrm")}}})), 1e-14);
  e.rec("Xk", "mnmr");
  ten_trace_oooo_kikj_open("Xk", "Zo", 0.5, 0.0, 2, 4);
  EXPECT_LT(Env::error(e.read("Zo"), e.sum("nr", {{0.5, {e.f("Xk", "mnmr")}}})), 1e-14);
  // abii with mode -1 and beta 1 adds the transposed sum to an unchanged Z.
  e.rec("D", "abii");
  e.rec("Zv", "ab", false);
  const std::vector<double> z0 = e.get("Zv").v;
  ten_trace_vvoo_abii("D", "Zv", 2.0, 1.0, 3, 4, -1);
  EXPECT_LT(Env::error(e.read("Zv"), tensor_test::lin(1.0, z0, 1.0, e.sum("ab", {{2.0, {e.f("D", "baii")}}}))), 1e-14);
  e.rec("A", "aapq");
  e.rec("Zq", "pq", false);
  const std::vector<double> zq = e.get("Zq").v;
  ten_trace_vvoo_aaij("A", "Zq", 1.5, -1.0, 3, 4, -1);
  EXPECT_LT(Env::error(e.read("Zq"), tensor_test::lin(-1.0, zq, 1.0, e.sum("pq", {{1.5, {e.f("A", "aaqp")}}}))), 1e-14);
  double t = 0.0;
  ten_trace_replicated("Zq", &t, 3);
  const std::vector<double> m = e.read("Zq");
  EXPECT_DOUBLE_EQ(t, m[0] + m[4] + m[8]);
  ten_symmetrize_replicated("Zq", 3);
  const std::vector<double> sym = e.read("Zq");
  EXPECT_DOUBLE_EQ(sym[1], 0.5 * (m[1] + m[3]));
  EXPECT_DOUBLE_EQ(sym[3], sym[1]);
}

TEST(TensorAlgebra, PairSymmetrisationMirrorsAndCorners) {
  fresh_store();
  Env e({{'i', 3}, {'j', 3}, {'a', 4}, {'b', 4}, {'I', 2}, {'J', 3}, {'A', 5}, {'B', 4}, {'c', 2}, {'d', 2}});
  e.rec("T", "abji");
  const std::vector<double> t0 = e.get("T").v;
  ten_symmetrize_vvoo_baji("T", 3, 4, 1);
  EXPECT_LT(Env::error(e.read("T"), e.sum("abji", {{1.0, {e.f("T", "baij")}}})), 1e-15);
  ten_symmetrize_vvoo_baji("T", 3, 4, 1);
  EXPECT_EQ(e.read("T"), t0);
  ten_symmetrize_vvoo_baji("T", 3, 4, 0);
  EXPECT_LT(Env::error(e.read("T"), e.sum("abji", {{0.5, {e.f("T", "abji")}}, {0.5, {e.f("T", "baij")}}})), 1e-15);
  e.rec("S", "abji");
  ten_antisymmetrize_vvoo_baji_open("S", 3, 4);
  EXPECT_LT(Env::error(e.read("S"), e.sum("abji", {{0.25, {e.f("S", "abji")}}, {-0.25, {e.f("S", "abij")}},
                                                 {-0.25, {e.f("S", "baji")}}, {0.25, {e.f("S", "baij")}}})),
            1e-15);
  // Mirror of a mixed-spin block: Z(p,q,j,i) := 0.5 Z + 2 X(q,p,i,j).
  e.rec("X", "ABIJ");
  e.rec("Z", "BAJI");
  const std::vector<double> zm = e.get("Z").v;
  ten_transpose_vvoo_baji_open("Z", "X", 0.5, 2.0, 2, 3, 5, 4);
  EXPECT_LT(Env::error(e.read("Z"), tensor_test::lin(0.5, zm, 1.0, e.sum("BAJI", {{2.0, {e.f("X", "ABIJ")}}}))), 1e-15);
  // Corners: small 2 x 2 blocks into the 4 x 4 blocks of a record with 3 blocks per slice.
  e.rec("L", "abji");
  e.rec("s", "cdji");
  std::vector<double> want = e.get("L").v;
  const std::vector<double>& sm = e.get("s").v;
  for (int32_t blk = 0; blk < 9; ++blk)
    for (int32_t q = 0; q < 2; ++q)
      for (int32_t p = 0; p < 2; ++p) want[blk * 16 + p + 4 * q] = sm[blk * 4 + p + 2 * q];
  ten_copy_vvoo_subblock("L", "s", 3, 4, 3, 2, 0);
  EXPECT_EQ(e.read("L"), want);
  ten_copy_vvoo_subblock("T", "S", 3, 4, 3, 4, 1);  // c = e: whole blocks
  EXPECT_EQ(e.read("S"), e.read("T"));
}

// ------------------------------------------------------------ ladder batches
TEST(TensorLadder, BatchSizeFromTheFreePool) {
  // nb = floor((F/8 - S_X - G) / (2 S)), limited to [1, n_outer].
  EXPECT_EQ(ten_ladder_batch_size(8 * (1000 + 100 + 2 * 50 * 7 + 30), 1000, 50, 100, 10), 7);
  EXPECT_EQ(ten_ladder_batch_size(8 * int64_t{1} << 40, 1000, 50, 100, 10), 10);
  EXPECT_EQ(ten_ladder_batch_size(8 * 1100, 1000, 50, 100, 10), 1);
  EXPECT_EQ(ten_ladder_batch_size(8 * 500, 1000, 50, 100, 10), 1);
}

TEST(TensorLadder, TriangleLadderThenPairSymmetrisationIsTheFullSum) {
  fresh_store();
  Env e(closed(3, 4));
  e.rec("X", "abcd");
  e.rec("Y", "cdji");
  // X(a,b,c,d) = X(b,a,d,c) and Y(c,d,j,i) = Y(d,c,i,j), as integrals and amplitudes are.
  ten_symmetrize_vvoo_baji("Y", 3, 4, 0);
  std::vector<double> x = e.get("X").v;
  for (int32_t d = 0; d < 4; ++d)
    for (int32_t c = 0; c < 4; ++c)
      for (int32_t b = 0; b < 4; ++b)
        for (int32_t a = 0; a < 4; ++a)
          x[((d * 4 + c) * 4 + b) * 4 + a] = 0.5 * (e.get("X").v[((d * 4 + c) * 4 + b) * 4 + a] +
                                                    e.get("X").v[((c * 4 + d) * 4 + a) * 4 + b]);
  put("X", x);
  e.get("X").v = x;
  e.get("Y").v = e.read("Y");
  e.rec("Z", "abji", true, 1);
  ten_contract_vvvvoo_abcd_cdij("Z", "X", "Y", 3, 4);
  ten_symmetrize_vvoo_baji("Z", 3, 4, 0);
  EXPECT_LT(Env::error(e.read("Z"), e.sum("abji", {{1.0, {e.f("X", "abcd"), e.f("Y", "cdji")}}})), 1e-14);
}

// The kernels with a choice of course take the block-by-block one (ring) and
// batches of one (ladders) when the pool is short, with the same results.
TEST(TensorLadder, ShortPoolGivesTheSameResults) {
  fresh_store();
  // 2048 bytes left: one outer index per ladder batch; 3072: two of three.
  for (int64_t left : {2048, 3072}) {
    int64_t free_bytes = 0;
    mem_hook(&free_bytes, 0, 'm');
    void* hog = mem_hook(nullptr, free_bytes - left, 1);
    for (const auto& c : kernel_cases()) {
      const std::string name = c.name;
      // The rings with a product of singles have one course only: their
      // callers take them only where the pool holds their scratch.
      if ((name.rfind("ring_", 0) != 0 && name.rfind("ladder", 0) != 0 && name.rfind("density", 0) != 0 &&
           name.rfind("hole", 0) != 0) ||
          name.rfind("ring_singles", 0) == 0)
        continue;
      rec_open_store("", -64);
      const tensor_test::Outcome o = c.run();
      EXPECT_LT(Env::error(o.got, o.want), 1e-13) << name << " with " << left << " bytes";
    }
    mem_release(hog);
  }
}

// A store of scratch files cannot be read in place: the ladders then copy
// their vvvv slices out of it, with the same results.
TEST(TensorLadder, FileStoreGivesTheSameResults) {
  fresh_store();
  std::string dir_template = testing_support::temporary_template("kelvane-ladder-");
  char* dir = dir_template.data();
  ASSERT_NE(mkdtemp(dir), nullptr);
  for (const auto& c : kernel_cases()) {
    const std::string name = c.name;
    if (name.rfind("ladder", 0) != 0) continue;
    rec_close_store();
    rec_open_store(dir, 1);
    const tensor_test::Outcome o = c.run();
    EXPECT_LT(Env::error(o.got, o.want), 1e-13) << name;
  }
  rec_close_store();
  EXPECT_EQ(rmdir(dir), 0);
  fresh_store();
}

// ------------------------------------------------------------ printers
TEST(TensorPrinting, LargestAmplitudesAndHistogram) {
  fresh_store();
  const int32_t No = 3, Nv = 4;
  const int64_t n = int64_t{No} * No * Nv * Nv;
  ten_size_record("T", Nv, Nv, No, No, 1);
  std::vector<double> t(n, 0.0);
  t[5] = 0.1;        // exactly the threshold: printed
  t[17] = -0.25;     // (a,b,j,i) = (1,0,1,0)
  t[n - 1] = 0.0999;  // below: not printed
  put("T", t);
  testing::internal::CaptureStdout();
  ten_print_largest_doubles("T", 0, No, Nv, 32, 0.1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "  2, 1 ->   5,  4 : -0.2500000\n  1, 1 ->   5,  5 :  0.1000000\n");
  // More than 32 amplitudes above 0.1: 32 lines.
  for (int64_t e = 0; e < n; ++e) t[e] = 0.2 + 0.001 * e;
  put("T", t);
  testing::internal::CaptureStdout();
  ten_print_largest_doubles("T", 0, No, Nv, 32, 0.1);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 32);
  EXPECT_EQ(out.substr(0, out.find('\n')), "  3, 3 ->   7,  7 :  0.3430000");
  // Histogram: zeros in the last line, 0.5 and 2.0 in the first, 0.05 in the second.
  std::fill(t.begin(), t.end(), 0.0);
  t[0] = 0.5;
  t[1] = 2.0;
  t[2] = 0.05;
  t[3] = 3e-5;
  put("T", t);
  testing::internal::CaptureStdout();
  ten_print_amplitude_histogram("T", 0, No, Nv);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            " 1.000000000          2\n 0.100000000          1\n 0.010000000          0\n"
            " 0.001000000          0\n 0.000100000          1\n 0.000010000          0\n"
            " 0.000001000          0\n 0.000000100          0\n 0.000000010          0\n"
            " 0.000000001        140\n");
  // Singles and one-index lines; fewer elements than the maximum.
  ten_size_record("t1", Nv, No, 0, 0, 1);
  std::vector<double> s(12, 0.0);
  s[6] = 0.5;  // a = 2, i = 1
  put("t1", s);
  testing::internal::CaptureStdout();
  ten_print_largest_singles("t1", 1, No, Nv, 16, 0.1);
  ten_print_largest_one_index("t1", 0, 12, 16, 0.1);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "  3    ->   7     :  0.5000000\n  7    -> *     :  0.5000000\n");
  testing::internal::CaptureStdout();
  ten_print_record_blocks("t1", 2, 2, 1, 0);
  ten_size_record("P", 2, -1, 1, 2, 1);
  put("P", {1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
  ten_print_record_blocks("P", 2, 0, 1, 2);
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("P(0,1):\n"), std::string::npos);
}

}  // namespace
}  // namespace kelvane
