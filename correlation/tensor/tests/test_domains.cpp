// Orbital and pair domains: the union of two orbital domains, selection by
// the threshold (equal estimates kept, none above it), the printed tables,
// and the mask of a doubles record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "correlation/tensor/domains.h"
#include "correlation/tensor/records.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using tensor_test::read_record;
using tensor_test::write_record;

using tensor_test::fresh_store;

constexpr int32_t NoDomains = 3, Nv = 6;

std::vector<int32_t> get_int(const char* name, int64_t n) {
  std::vector<int32_t> v(static_cast<size_t>(n));
  rec_read(name, 0, v.data(), 4 * n);
  return v;
}

// A doubles record with random elements, orbital energies and the tables.
std::vector<double> setup() {
  // The returned array is the copy the tests compare with after the mask has overwritten the
  // stored record.
  fresh_store();
  ten_size_record("ci.Rvvoo", Nv, Nv, NoDomains, NoDomains, 1);
  ten_size_record("ci.Qvo", Nv, NoDomains, 0, 0, 1);
  ten_size_record("ci.eo", NoDomains, 1, 0, 0, 1);
  ten_size_record("ci.ev", Nv, 1, 0, 0, 1);
  // Both tables hold all the counts first and then Nv places per list, as 4-byte integers: 3 + 3 *
  // 6 = 21 for the orbitals and 9 + 9 * 6 = 63 for the pairs.
  rec_allocate("ci.Kvo", 4 * NoDomains * (Nv + 1));
  rec_allocate("ci.Kvoo", 4 * NoDomains * NoDomains * (Nv + 1));
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1, 1);
  std::vector<double> X(Nv * Nv * NoDomains * NoDomains);
  for (double& x : X) x = u(rng);
  write_record("ci.Rvvoo", X);
  // Occupied energies lie below all virtual ones, so every denominator ev - eo is positive; the
  // smallest is 0.2 + 0.5 = 0.7.
  write_record("ci.eo", {-1.0, -0.8, -0.5});
  write_record("ci.ev", {0.2, 0.3, 0.5, 0.7, 1.0, 1.5});
  return X;
}

// The order matters: the diagonal record feeds the orbital selection, whose table feeds the pair
// domains.
std::string run_tables(double threshold) {
  testing::internal::CaptureStdout();
  ten_extract_pair_diagonal("ci.Rvvoo", "ci.Qvo", NoDomains, Nv);
  ten_select_orbital_domains("ci.Qvo", "ci.eo", "ci.ev", "ci.Kvo", NoDomains, Nv, threshold);
  ten_build_pair_domains("ci.Kvoo", "ci.Kvo", NoDomains, Nv);
  return testing::internal::GetCapturedStdout();
}

TEST(LocalDomains, MergeTakesCommonIndicesOnce) {
  const int32_t a[] = {0, 2, 5}, b[] = {2, 3};
  // Room for both inputs without a common index, 3 + 2; the shared 2 brings the result down to 4.
  int32_t out[5];
  ASSERT_EQ(ten_merge_ascending(a, 3, b, 2, out), 4);
  EXPECT_EQ(std::vector<int32_t>(out, out + 4), (std::vector<int32_t>{0, 2, 3, 5}));
  EXPECT_EQ(ten_merge_ascending(a, 0, b, 2, out), 2);
}

TEST(LocalDomains, SelectionPairsAndMask) {
  const std::vector<double> X = setup();
  // Threshold at one orbital's own estimate: that orbital enters.
  const double e01 = X[1 * (Nv + 1) + Nv * Nv * (0 * NoDomains + 0)];
  // Element a = 1 of orbital 0 with its denominator ev[1] - eo[0] = 0.3 + 1.0, computed as in the
  // check below, so that the comparison meets exact equality and tells >= from >.
  const double threshold = e01 * e01 / (0.3 + 1.0);
  const std::string out = run_tables(threshold);
  for (const char* h : {"ci.Qvo:\n", "Evo:\n", "Lv:\n", "Kvo:\n", "Lvoo:\n", "Kvoo:\n"})
    EXPECT_NE(out.find(h), std::string::npos) << h;
  const std::vector<double> Q = read_record("ci.Qvo", Nv * NoDomains);
  const std::vector<int32_t> K = get_int("ci.Kvo", NoDomains * (Nv + 1)), P = get_int("ci.Kvoo", NoDomains * NoDomains * (Nv + 1));
  const double eo[] = {-1.0, -0.8, -0.5}, ev[] = {0.2, 0.3, 0.5, 0.7, 1.0, 1.5};
  std::vector<std::vector<int32_t>> dom(NoDomains);
  for (int i = 0; i < NoDomains; ++i) {
    for (int a = 0; a < Nv; ++a) {
      EXPECT_EQ(Q[a + Nv * i], X[a * (Nv + 1) + Nv * Nv * (i * NoDomains + i)]);
      const double q = Q[a + Nv * i];
      // The selection is recomputed here from the stored diagonal, independently of the table it
      // is compared with.
      if (q * q / (ev[a] - eo[i]) >= threshold) dom[i].push_back(a);
    }
    // The count is asserted first because the next loop uses it to index dom[i].
    ASSERT_EQ(K[i], static_cast<int32_t>(dom[i].size()));
    for (int k = 0; k < K[i]; ++k) EXPECT_EQ(K[NoDomains + i * Nv + k], dom[i][k]);
    // A list shorter than Nv is closed by -1; a full one has no place for it.
    if (K[i] < Nv) { EXPECT_EQ(K[NoDomains + i * Nv + K[i]], -1); }
  }
  // The threshold splits the space: some orbital keeps part of it.
  int partial = 0;
  // Without this check the test could pass with only empty and full domains, where the selection
  // and the mask show little.
  for (int i = 0; i < NoDomains; ++i) partial += K[i] > 0 && K[i] < Nv;
  EXPECT_GT(partial, 0);
  // Pairs: the sorted unions, (k, i) equal to (i, k), (i, i) the orbital's.
  for (int i = 0; i < NoDomains; ++i)
    for (int k = 0; k < NoDomains; ++k) {
      std::vector<int32_t> want;
      for (int a = 0; a < Nv; ++a)
        if (std::count(dom[i].begin(), dom[i].end(), a) || std::count(dom[k].begin(), dom[k].end(), a)) want.push_back(a);
      const int p = i * NoDomains + k;
      ASSERT_EQ(P[p], static_cast<int32_t>(want.size()));
      // Unused places of a pair list hold 0, not -1. As 0 is also a valid orbital, only the count
      // tells where the list ends.
      for (int s = 0; s < Nv; ++s) EXPECT_EQ(P[NoDomains * NoDomains + p * Nv + s], s < P[p] ? want[s] : 0);
    }
  // The mask keeps exactly the elements whose two indices lie in the domain.
  ten_mask_pair_domains("ci.Rvvoo", "ci.Kvoo", NoDomains, Nv);
  const std::vector<double> M = read_record("ci.Rvvoo", Nv * Nv * NoDomains * NoDomains);
  for (int i = 0; i < NoDomains; ++i)
    for (int j = 0; j < NoDomains; ++j) {
      const int p = i * NoDomains + j;
      const int32_t* list = P.data() + NoDomains * NoDomains + p * Nv;
      for (int b = 0; b < Nv; ++b)
        for (int a = 0; a < Nv; ++a) {
          const bool in = std::count(list, list + P[p], a) && std::count(list, list + P[p], b);
          // j runs faster than i, matching pair p = i * NoDomains + j: a = 2, b = 1, j = 2, i = 0
          // is element 2 + 6 * (1 + 6 * 2) = 80.
          const int64_t e = a + Nv * (b + Nv * (j + NoDomains * i));
          // Exact comparison, since masking either leaves an element alone or sets it to zero.
          EXPECT_EQ(M[e], in ? X[e] : 0.0);
        }
    }
}

TEST(LocalDomains, ThresholdAboveEveryEstimateEmptiesEverything) {
  setup();
  run_tables(1e300);
  const std::vector<int32_t> K = get_int("ci.Kvo", NoDomains * (Nv + 1)), P = get_int("ci.Kvoo", NoDomains * NoDomains * (Nv + 1));
  for (int i = 0; i < NoDomains; ++i) {
    EXPECT_EQ(K[i], 0);
    // An empty list has its end mark in the first place.
    EXPECT_EQ(K[NoDomains + i * Nv], -1);
  }
  for (int p = 0; p < NoDomains * NoDomains; ++p) EXPECT_EQ(P[p], 0);
  ten_mask_pair_domains("ci.Rvvoo", "ci.Kvoo", NoDomains, Nv);
  for (double x : read_record("ci.Rvvoo", Nv * Nv * NoDomains * NoDomains)) EXPECT_EQ(x, 0.0);
}

TEST(LocalDomains, ZeroThresholdKeepsEveryOrbitalAndTheMaskChangesNothing) {
  const std::vector<double> X = setup();
  // Each estimate is a square over a positive denominator, so it reaches 0 even for a vanishing
  // element.
  run_tables(0.0);
  const std::vector<int32_t> K = get_int("ci.Kvo", NoDomains * (Nv + 1));
  for (int i = 0; i < NoDomains; ++i) EXPECT_EQ(K[i], Nv);
  ten_mask_pair_domains("ci.Rvvoo", "ci.Kvoo", NoDomains, Nv);
  EXPECT_EQ(read_record("ci.Rvvoo", Nv * Nv * NoDomains * NoDomains), X);
}

}  // namespace
}  // namespace kelvane
