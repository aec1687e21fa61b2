// The multipole tree: level bounds, exact agreement for small sets, the
// error bound of the expansions for a large set, the order of far pairs and
// the translation of expansions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "mm/mm0_parallel.h"
#include "linalg/vector.h"
#include "mm/mm0_tree.h"

namespace kelvane {
namespace {

// Checks a tree-based Coulomb sum against the plain sum over pairs, from the tree's building
// blocks up to the whole energy and gradient. The inputs are pseudo-random charges from fixed
// seeds, with three consecutive coordinates in x for each entry of q, so repeated runs see the
// same numbers. ClusterTree adds a hand-built two-level tree whose bounds, centres and radii the
// diagnostics tests pass to the routines. Several tests capture stdout and read counters or errors
// out of the text, so they depend on its exact format.
struct Charges {
  std::vector<double> q, x;
};

// Each charge takes four draws, first q in [-0.5, 0.5) and then x, y, z in [0, box); changing that
// order changes the test data.
Charges random_charges(int32_t n, uint32_t seed, double box) {
  Charges c;
  uint32_t s = seed;
  auto next = [&]() {
    s = s * 1664525u + 1013904223u;
    // Dropping the low 8 of 32 bits leaves 24, and 2^24 = 16777216, so the result lies in [0, 1).
    return (s >> 8) / 16777216.0;
  };
  for (int32_t i = 0; i < n; ++i) {
    c.q.push_back(next() - 0.5);
    for (int k = 0; k < 3; ++k) c.x.push_back(box * next());
  }
  return c;
}

TEST(Mm0Tree, LeavesHoldBalancedCounts) {
  testing::internal::CaptureStdout();
  // Level l has 2^l nodes and one more bound than nodes, so three levels take 2 + 3 + 5 = 10
  // entries.
  std::vector<int32_t> b(3 + 7);
  EXPECT_EQ(mm0_tree_level_bounds(nullptr, 128, 128), 1);
  // 129 exceeds a leaf of 128 and splits into 65 + 64, the first half taking the odd one. Level 1
  // starts at b[2], after the two bounds of the root.
  EXPECT_EQ(mm0_tree_level_bounds(b.data(), 128, 129), 2);
  EXPECT_EQ(b[2], 0);
  EXPECT_EQ(b[3], 65);
  EXPECT_EQ(b[4], 129);
  EXPECT_EQ(mm0_tree_level_bounds(nullptr, 128, 256), 2);
  // Two levels would leave a leaf of 129, so a third is added: 257 gives 129 + 128, then 65 + 64 +
  // 64 + 64.
  EXPECT_EQ(mm0_tree_level_bounds(b.data(), 128, 257), 3);
  const int32_t leaves[5] = {0, 65, 129, 193, 257};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(b[5 + i], leaves[i]) << i;
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("p = 2 :"), std::string::npos) << out;
}

TEST(Mm0Tree, SmallSetsAreSummedDirectly) {
  const Charges c = random_charges(100, 3, 10.0);
  std::vector<double> g(300), gd(300, 0.0);
  testing::internal::CaptureStdout();
  const double e = mm0_tree_coulomb_sum(g.data(), c.q.data(), c.x.data(), 100);
  testing::internal::GetCapturedStdout();
  double ed = 0.0;
  mm0_direct_coulomb_self(&ed, gd.data(), c.x.data(), c.q.data(), 100);
  // Exact equality needs the tree to add the same terms in the same order as the direct sum, since
  // reordering can change the rounding.
  EXPECT_EQ(e, ed);
  for (int k = 0; k < 300; ++k) EXPECT_EQ(g[k], gd[k]);
}

TEST(Mm0Tree, CheckOfAnExactSumPrintsAFiniteLogarithm) {
  const Charges c = random_charges(100, 5, 10.0);
  testing::internal::CaptureStdout();
  mm0_tree_coulomb_check(c.q.data(), c.x.data(), 100);
  const std::string out = testing::internal::GetCapturedStdout();
  // 2^-1074 is the smallest positive double, so a difference of zero is reported as -1074 instead
  // of minus infinity.
  EXPECT_NE(out.find("log2(dE)=-1074.0"), std::string::npos) << out;
  EXPECT_EQ(out.find("inf"), std::string::npos) << out;
}

TEST(Mm0Tree, ExpansionsStayWithinTheirBound) {
  // Mixed-sign charges in eight clusters at the corners of a cube.
  const int32_t n = 3000;
  Charges c = random_charges(n, 11, 8.0);
  // The low three bits of i choose the corner: i = 5 (binary 101) shifts x and z by 40. Each
  // corner gets 375 charges in a box of side 8, with gaps of at least 32 between boxes.
  for (int32_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) c.x[3 * i + k] += 40.0 * ((i >> k) & 1);
  std::vector<double> g(3 * n), gd(3 * n, 0.0);
  testing::internal::CaptureStdout();
  const double e = mm0_tree_coulomb_sum(g.data(), c.q.data(), c.x.data(), n);
  const std::string out = testing::internal::GetCapturedStdout();
  double ed = 0.0, scale = 0.0;
  mm0_direct_coulomb_self(&ed, gd.data(), c.x.data(), c.q.data(), n);
  // Charges of mixed sign cancel in the energy, so the error is measured against the sum of |qi
  // qj| / r, which cannot cancel.
  for (int32_t i = 1; i < n; ++i)
    for (int32_t j = 0; j < i; ++j)
      scale += std::fabs(c.q[i] * c.q[j]) / std::hypot(c.x[3 * i] - c.x[3 * j], c.x[3 * i + 1] - c.x[3 * j + 1],
                                                      c.x[3 * i + 2] - c.x[3 * j + 2]);
  EXPECT_LE(std::fabs(e - ed), 1e-5 * scale);
  double dg = 0.0, gn = 0.0;
  for (int32_t k = 0; k < 3 * n; ++k) dg += (g[k] - gd[k]) * (g[k] - gd[k]), gn += gd[k] * gd[k];
  EXPECT_LE(std::sqrt(dg), 1e-4 * std::sqrt(gn));
  // The expansions were used.
  EXPECT_EQ(out.find(" Nm=     0"), std::string::npos) << out;
}

TEST(Mm0Tree, FarPairsNeedOnlyOrderZero) {
  // 2^21 - 1 = 2097151 is already enough for order 0, while one less falls through to order 1.
  EXPECT_EQ(mm0_tree_pair_order(2097151.0, 1.0, 1.0, 1.0), 0);
  EXPECT_EQ(mm0_tree_pair_order(2097150.0, 1.0, 1.0, 1.0), 1);   // order 1 needs nA nB >= 1
  // Distance is not the obstacle here, since the same 1000 gives order 2 below once nA nB is 9;
  // with 4 the answer is -1, no usable order.
  EXPECT_EQ(mm0_tree_pair_order(1000.0, 1.0, 2.0, 2.0), -1);       // order 2 needs nA nB >= 6.25
  EXPECT_EQ(mm0_tree_pair_order(1000.0, 1.0, 3.0, 3.0), 2);
  EXPECT_EQ(mm0_tree_pair_order(1.0, 1.0, 1e6, 1e6), -1);          // too close for order 16
  EXPECT_EQ(mm0_tree_pair_order(1.36, 1.0, 1e6, 1e6), 16);
}

TEST(Mm0Tree, TranslationThereAndBackRestoresMoments) {
  const Charges c = random_charges(20, 5, 2.0);
  const double centre[3] = {1.0, 1.0, 1.0}, h[3] = {0.3, -0.7, 0.45}, back[3] = {-0.3, 0.7, -0.45};
  // An expansion up to degree 16 in three variables has 17 * 18 * 19 / 6 = 969 coefficients.
  std::vector<double> M(969), M0(969);
  mm0_moments_from_charges(M.data(), c.q.data(), c.x.data(), centre, 16, 20);
  // The shift overwrites M, so the starting moments are kept for the final comparison. Moments up
  // to degree 16 about a new centre depend only on old ones up to degree 16, so nothing is
  // truncated and only rounding remains.
  M0 = M;
  mm0_translate_expansion(M.data(), h, 16, 1);
  // Moments about the moved centre equal those computed there directly.
  const double moved[3] = {centre[0] - h[0], centre[1] - h[1], centre[2] - h[2]};
  std::vector<double> direct(969);
  mm0_moments_from_charges(direct.data(), c.q.data(), c.x.data(), moved, 16, 20);
  for (int t = 0; t < 969; ++t) EXPECT_NEAR(M[t], direct[t], 1e-12 * (1.0 + std::fabs(direct[t]))) << t;
  mm0_translate_expansion(M.data(), back, 16, 1);
  for (int t = 0; t < 969; ++t) EXPECT_NEAR(M[t], M0[t], 1e-12 * (1.0 + std::fabs(M0[t]))) << t;
}


// Two clusters of 100 charges (radius about 1.7) whose centres are 12 apart,
// laid out as a two-level tree: node 0 holds both, nodes 1 and 2 one each.
struct ClusterTree {
  Charges c;
  // The levels follow one another: {0, 200} for the root, then {0, 100, 200} for the two leaves.
  std::vector<int32_t> bounds{0, 200, 0, 100, 200};
  std::vector<double> centres, radii;
  ClusterTree() : c(random_charges(200, 17, 2.0)) {
    for (int32_t i = 100; i < 200; ++i) c.x[3 * i + 2] += 12.0;
    centres.resize(9), radii.resize(3);
    const int32_t first[3] = {0, 0, 100}, count[3] = {200, 100, 100};
    for (int node = 0; node < 3; ++node) {
      vec_centroid3(&centres[3 * node], &c.x[3 * first[node]], count[node]);
      // Needs the centroid written just before, as the radius is measured from it.
      vec_farthest_point(&radii[node], &centres[3 * node], &c.x[3 * first[node]], count[node]);
    }
  }
  double direct() const {
    double e = 0.0;
    mm0_direct_coulomb_self(&e, nullptr, c.x.data(), c.q.data(), 200);
    return e;
  }
  // Energy between the two clusters only, without gradients. The second cluster starts at charge
  // 100 and so at coordinate 3 * 100 = 300.
  double cross() const {
    double e = 0.0;
    mm0_direct_coulomb_cross(&e, nullptr, nullptr, c.x.data(), c.x.data() + 300, c.q.data(), c.q.data() + 100, 100, 100);
    return e;
  }
};

TEST(Mm0TreeDiagnostics, ExpansionEnergiesConvergeToTheDirectSum) {
  const ClusterTree t;
  const double e = t.cross();
  const int32_t K = mm0_expansion_size(10);
  std::vector<double> ma(K), mb(K);
  mm0_moments_from_charges(ma.data(), t.c.q.data(), t.c.x.data(), &t.centres[3], 10, 100);
  mm0_moments_from_charges(mb.data(), t.c.q.data() + 100, t.c.x.data() + 300, &t.centres[6], 10, 100);
  double two = 0.0, one_a = 0.0, one_b = 0.0, low = 0.0;
  mm0_expansion_pair_energy(&two, ma.data(), mb.data(), &t.centres[3], &t.centres[6], 10);
  mm0_expansion_pair_energy(&low, ma.data(), mb.data(), &t.centres[3], &t.centres[6], 1);
  // Only one side is expanded here: the first cluster's charges in the second's expansion, then
  // the reverse. With one truncation instead of two, the tolerance below is tighter.
  mm0_charges_in_expansion_energy(&one_a, t.c.q.data(), mb.data(), t.c.x.data(), &t.centres[6], 100, 10);
  mm0_charges_in_expansion_energy(&one_b, t.c.q.data() + 100, ma.data(), t.c.x.data() + 300, &t.centres[3], 100, 10);
  EXPECT_NEAR(two, e, 1e-9);
  EXPECT_NEAR(one_a, e, 1e-10);
  EXPECT_NEAR(one_b, e, 1e-10);
  EXPECT_GT(std::fabs(low - e), 1e-6);  // order 1 is visibly truncated
  testing::internal::CaptureStdout();
  mm0_tree_check_cluster_pair(t.c.q.data(), t.c.q.data() + 100, t.c.x.data(), t.c.x.data() + 300, 10, 100, 100);
  const std::string out = testing::internal::GetCapturedStdout();
  double pe, de, de1a, de1b, de2, g, dg;
  // Stops the test on a short parse, because the doubles have no initial value.
  ASSERT_EQ(std::sscanf(out.c_str(), " e=%lf de=%lf de1=%lf,%lf de2=%lf\n g=%lf dg=%lf", &pe, &de, &de1a, &de1b, &de2,
                        &g, &dg), 7) << out;
  EXPECT_NEAR(pe, e, 1e-12);
  EXPECT_LT(std::fabs(de), 1e-9);
  // Keeps the next check meaningful, as a relative bound says little about a gradient near zero.
  EXPECT_GT(g, 0.01);
  EXPECT_LT(dg, 1e-8 * g);
  // The timing line (orders 3 and up would take seconds each).
  testing::internal::CaptureStdout();
  mm0_tree_time_direct_vs_m2l(t.c.q.data(), t.c.q.data() + 100, t.c.x.data(), t.c.x.data() + 300, 2, 100, 100);
  const std::string timing = testing::internal::GetCapturedStdout();
  EXPECT_EQ(timing.rfind(" nn=100*100 t=", 0), 0) << timing;
  EXPECT_EQ(timing.find("L="), std::string::npos) << timing;
}

TEST(Mm0TreeDiagnostics, ListWalkAndGeneralWalkMatchTheDirectSum) {
  const ClusterTree t;
  const double e = t.direct();
  const int32_t P = 12, K = mm0_expansion_size(P);
  std::vector<double> moments(3 * static_cast<size_t>(K), 0.0);
  const int32_t first[3] = {0, 0, 100}, count[3] = {200, 100, 100};
  for (int node = 0; node < 3; ++node)
    mm0_moments_from_charges(&moments[static_cast<size_t>(node) * K], t.c.q.data() + first[node],
                             t.c.x.data() + 3 * first[node], &t.centres[3 * node], P, count[node]);
  // Far at ratio 2: the two leaves; near: each leaf with itself.
  int64_t nn = -1, nf = -1, nn2 = -1, nf2 = -1;
  // With null lists only the counts are returned; they size the buffers for the second call, which
  // must report the same counts.
  mm0_tree_build_pair_lists(nullptr, nullptr, &nn, &nf, t.radii.data(), t.centres.data(), 2.0, 2);
  ASSERT_EQ(nn, 2);
  ASSERT_EQ(nf, 1);
  std::vector<int32_t> near(2 * nn), far(2 * nf);
  mm0_tree_build_pair_lists(near.data(), far.data(), &nn2, &nf2, t.radii.data(), t.centres.data(), 2.0, 2);
  EXPECT_EQ(nn2, nn);
  EXPECT_EQ(nf2, nf);
  // Near entries are positions in bounds, not node numbers: node 1 has its range at bounds[2] and
  // bounds[3], node 2 at bounds[3] and bounds[4]. Far entries are node numbers, which index
  // moments and centres.
  EXPECT_EQ(near, (std::vector<int32_t>{2, 2, 3, 3}));
  EXPECT_EQ(far, (std::vector<int32_t>{1, 2}));
  double listed = 0.0;
  mm0_tree_near_list_energy(&listed, t.c.q.data(), t.c.x.data(), t.bounds.data(), near.data(), nn);
  // Adds to the near part already in listed, and has to run before nn and nf are overwritten
  // below.
  mm0_tree_far_list_energy(&listed, moments.data(), t.centres.data(), far.data(), nf, P);
  EXPECT_NEAR(listed, e, 1e-9);
  // With a huge separation ratio every pair is near.
  mm0_tree_build_pair_lists(nullptr, nullptr, &nn, &nf, t.radii.data(), t.centres.data(), 100.0, 2);
  EXPECT_EQ(nn, 3);
  EXPECT_EQ(nf, 0);

  // The general walk: a cost factor no pair meets sums everything directly;
  // a small one expands the leaf pair at the order the table allows.
  std::vector<double> a(P + 1);
  for (int32_t p = 0; p <= P; ++p) a[p] = mm0_tree_separation(p);
  for (const double f : {1e6, 0.01}) {
    std::vector<double> g(600, 0.0), locals(3 * static_cast<size_t>(K), 0.0);
    double w = 0.0;
    testing::internal::CaptureStdout();
    mm0_tree_walk_general(&w, g.data(), locals.data(), t.c.q.data(), t.c.x.data(), moments.data(), t.radii.data(),
                          t.centres.data(), t.bounds.data(), a.data(), f, 2, P);
    const std::string out = testing::internal::GetCapturedStdout();
    // Far pairs reach the energy through the local expansions. Each one enters the dot product
    // twice, once from either node, so half of it is added.
    w += 0.5 * vec_dot(locals.data(), moments.data(), 3 * static_cast<int64_t>(K));
    if (f > 1.0) {
      EXPECT_NE(out.find(" Nn=     3 NNn="), std::string::npos) << out;
      EXPECT_NEAR(w, e, 1e-12);
    } else {
      EXPECT_NE(out.find(" Nm=     1 NNm="), std::string::npos) << out;
      EXPECT_NEAR(w, e, 1e-5);
    }
  }
}

TEST(Mm0TreeDiagnostics, TruncationSeriesBoundsTheSphereError) {
  EXPECT_DOUBLE_EQ(mm0_tree_error_series(4.0, 0), 0.25);
  // Term (n, m) is C(n + m, n) / x^(n + m + 1). Over all n and m the terms sum to 1 / (x - 2),
  // which is 1/3 for x = 5; at order 80 the remainder, around (2/5)^81, is far below the
  // tolerance.
  EXPECT_NEAR(mm0_tree_error_series(5.0, 80), 1.0 / 3.0, 1e-13);
  // (0,0), (0,1), (1,0), (1,1): 1/x + 2/x^2 + 2/x^3.
  EXPECT_NEAR(mm0_tree_error_series(3.0, 1), 1.0 / 3 + 2.0 / 9 + 2.0 / 27, 1e-15);
  testing::internal::CaptureStdout();
  mm0_tree_check_sphere_error(5.0, 6, 7);
  const std::string out = testing::internal::GetCapturedStdout();
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "  L  e");
  int32_t rows = 0;
  while (std::getline(lines, line)) {
    int L;
    double err, series_bound, bound;
    ASSERT_EQ(std::sscanf(line.c_str(), "%d %lf %lf %lf", &L, &err, &series_bound, &bound), 4) << line;
    // Rows must come in order from L = 0 with none skipped; the final count of 7 also catches an
    // empty table.
    EXPECT_EQ(L, rows++);
    EXPECT_GT(err, 0.0);
    EXPECT_LE(err, series_bound * (1.0 + 1e-9)) << line;
  }
  EXPECT_EQ(rows, 7);

  testing::internal::CaptureStdout();
  mm0_tree_print_error_table(3.0, 1.0, 2, 3);
  const std::string table = testing::internal::GetCapturedStdout();
  // -0.58496 is log2(2/3): at r = 3 the full series is 1 / (3 - 2) = 1 and order 0 gives 1/3,
  // leaving 2/3.
  EXPECT_EQ(table.rfind("    r    L =    0         1         2         3     \n  3.00000000  -0.58496", 0), 0) << table;
  EXPECT_EQ(table.substr(table.size() - 3), "\n#\n");
}

}  // namespace
}  // namespace kelvane
