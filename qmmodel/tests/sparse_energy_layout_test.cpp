// The set-up of "QM_N2" on one process: the partition into parts of about
// 32 functions, the pair lists against brute force, the selections of one
// node, a molecule within the distance radius (no far pairs) and one atom.
#include "qmmodel/sparse_energy_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "qmmodel/tests/qm_test_data.h"

namespace kelvane {
namespace {

using PairSet = std::set<std::pair<int32_t, int32_t>>;

PairSet pairs_of(const QmPairPattern& p, int32_t rows) {
  PairSet s;
  for (int32_t i = 0; i < rows; ++i)
    for (int32_t q = p.starts[i]; q < p.starts[i + 1]; ++q) s.insert({i, p.columns[q]});
  return s;
}

PairSet lower_sparse_energy_layout(const PairSet& s) {
  PairSet out;
  for (const auto& e : s)
    if (e.second <= e.first) out.insert(e);
  return out;
}

double distance_sparse_energy_layout(const std::vector<double>& x, int32_t i, int32_t j) {
  double d2 = 0;
  for (int32_t c = 0; c < 3; ++c) d2 += (x[3 * i + c] - x[3 * j + c]) * (x[3 * i + c] - x[3 * j + c]);
  return std::sqrt(d2);
}

struct LayoutRun {
  QmN2Layout l;
  std::string out;
};

LayoutRun lay_out(const std::vector<int32_t>& z, const std::vector<double>& xyz, double radius, int32_t direct) {
  QmData* d = qm_test_load("third_set.qmdata");
  QmCtrl c;
  qm_default_controls(&c);
  c.distance[0] = radius;
  c.distance[1] = 1.0;
  c.direct = direct;
  LayoutRun r;
  testing::internal::CaptureStdout();
  qm_n2_lay_out(&r.l, xyz.data(), z.data(), d, static_cast<int32_t>(z.size()), c);
  r.out = testing::internal::GetCapturedStdout();
  return r;
}

// A zigzag chain of CH units, 2.4 bohr apart along x.
void chain(int32_t units, std::vector<int32_t>* z, std::vector<double>* xyz) {
  for (int32_t u = 0; u < units; ++u) {
    const double x = 2.4 * u, y = (u % 2) ? 0.8 : -0.8;
    z->insert(z->end(), {6, 1});
    xyz->insert(xyz->end(), {x, y, 0.1 * u, x + 0.3, 2.5 * y, 0.1 * u + 0.4});
  }
}

TEST(QmN2Layout, ChainOnOneNodeAgainstBruteForce) {
  std::vector<int32_t> z;
  std::vector<double> xyz;
  chain(20, &z, &xyz);  // 40 atoms, 100 set-1 functions
  const double radius = 9.0;
  const LayoutRun r = lay_out(z, xyz, radius, 0);
  const QmN2Layout& l = r.l;
  const int32_t n = l.n;
  ASSERT_EQ(n, 40);
  EXPECT_EQ(l.n1, 100);
  EXPECT_EQ(l.parts_per_node, 4);  // ceil(100 / 32)
  EXPECT_EQ(l.parts, 4);
  // Every atom in exactly one part, parts listed in order, sizes balanced.
  std::vector<int32_t> seen(n, 0);
  for (int32_t p = 0; p < l.parts; ++p) {
    int32_t functions = 0;
    for (int32_t q = l.part_starts[p]; q < l.part_starts[p + 1]; ++q) {
      const int32_t a = l.part_order[q];
      ++seen[a];
      EXPECT_EQ(l.atom_part[a], p);
      EXPECT_EQ(l.part_offset[0][a], functions);
      functions += l.set1[a + 1] - l.set1[a];
    }
    EXPECT_EQ(l.part_functions[0][p + 1] - l.part_functions[0][p], functions);
    EXPECT_NEAR(functions, 25, 4) << p;
  }
  for (int32_t a = 0; a < n; ++a) EXPECT_EQ(seen[a], 1) << a;

  PairSet overlap, dist, hop, uni;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j < n; ++j) {
      const double r_ij = distance_sparse_energy_layout(xyz, i, j);
      if (r_ij < l.radii[i] + l.radii[j]) overlap.insert({i, j});
      if (r_ij < radius) dist.insert({i, j});
    }
  for (const auto& a : dist)
    for (const auto& b : dist)
      if (a.second == b.first) hop.insert({a.first, b.second});
  uni = overlap;
  uni.insert(dist.begin(), dist.end());
  EXPECT_EQ(pairs_of(l.overlap, n), overlap);
  EXPECT_EQ(pairs_of(l.distance, n), dist);
  EXPECT_EQ(pairs_of(l.two_hop, n), hop);
  EXPECT_EQ(pairs_of(l.union_list, n), uni);
  EXPECT_LT(dist.size(), hop.size());
  EXPECT_LT(hop.size(), static_cast<size_t>(n) * n);  // far pairs exist
  // One node: owners 0, the selections are the triangles and the far pairs
  // every lower pair outside the union.
  for (const QmPairPattern* p : {&l.overlap, &l.distance, &l.two_hop, &l.union_list})
    for (int32_t o : p->owners) EXPECT_EQ(o, 0);
  EXPECT_EQ(pairs_of(l.h, n), lower_sparse_energy_layout(overlap));
  EXPECT_EQ(pairs_of(l.h_all, n), overlap);
  EXPECT_EQ(pairs_of(l.p, n), lower_sparse_energy_layout(dist));
  EXPECT_EQ(pairs_of(l.p2, n), lower_sparse_energy_layout(hop));
  EXPECT_EQ(pairs_of(l.product, n), hop);
  EXPECT_EQ(pairs_of(l.mixed, n), uni);
  EXPECT_EQ(pairs_of(l.near, n), lower_sparse_energy_layout(uni));
  PairSet far;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j)
      if (!uni.count({i, j})) far.insert({i, j});
  EXPECT_EQ(pairs_of(l.far, n), far);
  // The part patterns: (P, Q) when some atom of P pairs with one of Q.
  PairSet part_dist;
  for (const auto& e : dist) part_dist.insert({l.atom_part[e.first], l.atom_part[e.second]});
  EXPECT_EQ(pairs_of(l.part_distance, l.parts), part_dist);
  EXPECT_EQ(pairs_of(l.part_p, l.parts), lower_sparse_energy_layout(part_dist));
  EXPECT_NE(r.out.find("Nrrd=" + std::to_string(dist.size()) + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Nrru=" + std::string(8 - std::to_string(far.size()).size(), ' ') +
                       std::to_string(far.size()) + "\n"),
            std::string::npos)
      << r.out;
  // Far pair blocks are stored only without the direct far field.
  const LayoutRun direct = lay_out(z, xyz, radius, 1);
  EXPECT_LT(direct.l.pair_doubles, l.pair_doubles);
  EXPECT_EQ(l.doubles - direct.l.doubles, l.pair_doubles - direct.l.pair_doubles);
}

TEST(QmN2Layout, CompactMoleculeAndOneAtom) {
  std::vector<int32_t> z;
  std::vector<double> xyz;
  chain(3, &z, &xyz);
  const LayoutRun r = lay_out(z, xyz, 30.0, 0);
  const int32_t n = r.l.n;
  EXPECT_EQ(r.l.distance.count(), n * n);
  EXPECT_EQ(pairs_of(r.l.two_hop, n), pairs_of(r.l.distance, n));
  EXPECT_EQ(pairs_of(r.l.union_list, n), pairs_of(r.l.distance, n));
  EXPECT_EQ(r.l.far.count(), 0);
  EXPECT_NE(r.out.find("Nrru=       0\n"), std::string::npos) << r.out;

  const LayoutRun one = lay_out({8}, {0.0, 0.0, 0.0}, 8.0, 0);
  for (const QmPairPattern* p : {&one.l.overlap, &one.l.distance, &one.l.two_hop, &one.l.union_list, &one.l.near})
    EXPECT_EQ(p->count(), 1);
  EXPECT_EQ(one.l.far.count(), 0);
  EXPECT_EQ(one.l.parts, 1);
  // The one-centre pair blocks of O (4 functions, 10 pairs): the packed
  // set-1 tensor (55), no mixed part (no set-2 functions), a 4 x 4 R^-6 block.
  EXPECT_EQ(one.l.pair_doubles, 55 + 0 + 16);
}

}  // namespace
}  // namespace kelvane
