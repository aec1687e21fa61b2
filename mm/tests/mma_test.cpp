// Theory "MMA": the two radial forms against their closed forms, the cell-list
// sum against the all-pairs sum and a plain double loop on random clusters,
// gradients against central differences, and the reader of group "mm".
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "mm/mma.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Builds small pair models by hand, runs them through the MMA pair functions, sums and reader, and
// compares the results with values obtained another way. unit_pair and pair_energy serve the tests
// of a single pair; random_cluster, ch_model and double_loop serve those of whole clusters. A
// cluster has no species until a test sizes that array and calls mm_mma_assign_species, which must
// happen before a sum. Tests that run sums first call ensure_pool_mma, whose function-local static
// makes its mem_hook call happen once however many tests ask for it.
void ensure_pool_mma() { static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true); (void)pool; }

MmaPair unit_pair(int32_t family) {
  MmaPair p{};
  // r0 and u must be in place before the set-up call, which derives the cut-off from r0.
  p.r0 = 1.0;
  p.u = 1.0;
  if (family == 1) mm_mma_set_up_p7(&p, 50.0, 7.0);
  else mm_mma_set_up_r52(&p);
  return p;
}

// Energy and force term of one pair at distance r along a skew direction.
double pair_energy(MmaPairFunction fn, const MmaPair& p, double r, double* g1 = nullptr,
                   int32_t* inside = nullptr) {
  // A unit vector, since 0.2304 + 0.36 + 0.4096 = 1, so the two points lie exactly r apart up to
  // rounding. No component is zero, so an error in one coordinate cannot hide.
  const double dir[3] = {0.48, -0.6, 0.64};
  const double x1[3] = {0.3, 0.1, -0.2};
  const double x2[3] = {x1[0] - r * dir[0], x1[1] - r * dir[1], x1[2] - r * dir[2]};
  double e = 0.0, a[3] = {}, b[3] = {};
  const int32_t in = fn(&e, a, b, x1, x2, &p);
  if (g1) for (int c = 0; c < 3; ++c) g1[c] = a[c];
  if (inside) *inside = in;
  // Each call also checks that the two gradients are equal and opposite, whatever the caller is
  // testing.
  for (int c = 0; c < 3; ++c) EXPECT_EQ(a[c], -b[c]);
  return e;
}

TEST(Mma, P7WellValuesCutoffAndCurvature) {
  const MmaPair p = unit_pair(1);
  EXPECT_NEAR(p.cutoff, 2.325851568445627, 1e-15);
  const double table[4][2] = {{1.0, -1.0},
                              {1.2, -0.556251001788161},
                              {1.5, -0.112752953694823},
                              {2.0, -0.000396604069899}};
  for (const auto& row : table) EXPECT_NEAR(pair_energy(mm_mma_pair_p7, p, row[0]), row[1], 2e-15);
  double g[3];
  pair_energy(mm_mma_pair_p7, p, 1.0, g);
  for (double v : g) EXPECT_NEAR(v, 0.0, 1e-13);
  // From the cut-off on: nothing, not even a force.
  for (double r : {2.325851568445628, 2.4, 7.0}) {
    int32_t inside = 1;
    EXPECT_EQ(pair_energy(mm_mma_pair_p7, p, r, g, &inside), 0.0);
    EXPECT_EQ(inside, 0);
    for (double v : g) EXPECT_EQ(v, 0.0);
  }
  // Just inside the cut-off the energy has already faded to almost nothing, so dropping pairs
  // beyond it causes no jump.
  EXPECT_LT(std::fabs(pair_energy(mm_mma_pair_p7, p, 2.325851568445627)), 1e-100);
  // The step balances two errors: rounding grows as 1/h^2, to about 1e-8 here, while the
  // truncation error shrinks with h^2.
  const double h = 1e-4;
  const double curvature = (pair_energy(mm_mma_pair_p7, p, 1.0 + h) - 2.0 * pair_energy(mm_mma_pair_p7, p, 1.0) +
                            pair_energy(mm_mma_pair_p7, p, 1.0 - h)) / (h * h);
  EXPECT_NEAR(curvature, 72.0, 1e-4);
}

TEST(Mma, R52RepulsionAndCoincidentAtoms) {
  const MmaPair p = unit_pair(0);
  for (double r : {0.1, 0.5, 0.9, 0.999})
    EXPECT_NEAR(pair_energy(mm_mma_pair_r52, p, r), std::pow(1.0 - r, 2.5), 1e-15);
  int32_t inside = 1;
  EXPECT_EQ(pair_energy(mm_mma_pair_r52, p, 1.0, nullptr, &inside), 0.0);
  EXPECT_EQ(inside, 0);
  double e = 0.0, g1[3] = {}, g2[3] = {};
  const double x[3] = {1.0, 2.0, 3.0};
  // Both atoms at one point give r = 0. The pair counts as inside and yields the full u = 1, but a
  // zero gradient, because no direction is defined.
  EXPECT_EQ(mm_mma_pair_r52(&e, g1, g2, x, x, &p), 1);
  EXPECT_EQ(e, 1.0);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(g1[c], 0.0);
}

// A random cluster of carbon and hydrogen atoms; species C = 0, H = 1.
struct ClusterMma {
  // Three coordinates per atom, so atom i starts at x[3 * i].
  std::vector<double> x;
  std::vector<int32_t> z, species;
};

// The fixed seed makes each run see the same cluster. Atoms 0, 3, 6 and so on are carbon, the
// others hydrogen; species stays empty for the caller to fill.
ClusterMma random_cluster(int32_t n, double edge, unsigned seed) {
  std::mt19937_64 rng(seed);
  std::uniform_real_distribution<double> u(0.0, edge);
  ClusterMma c;
  for (int32_t i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) c.x.push_back(u(rng));
    c.z.push_back(i % 3 == 0 ? 6 : 1);
  }
  return c;
}

MmaData ch_model(int32_t family, int32_t n) {
  MmaData d{};
  // A negative entry marks an unused species slot, so the slots after carbon and hydrogen must not
  // stay 0.
  for (int32_t& q : d.q) q = -1;
  d.q[0] = 6;
  d.q[1] = 1;
  d.species_count = 2;
  d.family = family;
  d.n = n;
  // Packed pair order: entry 0 is C-C, 1 is H-C and 2 is H-H.
  const double r[3] = {2.9, 2.1, 1.5}, u[3] = {0.003, 0.001, 0.0005};
  for (int p = 0; p < 3; ++p) {
    d.pairs[p].r0 = r[p];
    d.pairs[p].u = u[p];
    if (family == 1) mm_mma_set_up_p7(&d.pairs[p], 50.0, 7.0);
    else mm_mma_set_up_r52(&d.pairs[p]);
  }
  return d;
}

// The plain double loop of the test, without cut-off bookkeeping beyond the
// pair function.
double double_loop(const ClusterMma& c, const MmaData& d, std::vector<double>& g) {
  const MmaPairFunction fn = mm_mma_pair_function(d.family);
  const int32_t n = static_cast<int32_t>(c.z.size());
  g.assign(3 * n, 0.0);
  double e = 0.0;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j) {
      const int32_t s = c.species[i], t = c.species[j];
      const int32_t hi = s > t ? s : t, lo = s > t ? t : s;
      // The larger species comes first in the packed index, so C-H and H-C both reach entry 1 and
      // H-H reaches entry 2. fn adds to e and to both gradients.
      fn(&e, &g[3 * i], &g[3 * j], &c.x[3 * i], &c.x[3 * j], &d.pairs[hi * (hi + 1) / 2 + lo]);
    }
  return e;
}

TEST(Mma, CellListsEqualAllPairsAndDoubleLoop) {
  ensure_pool_mma();
  for (int32_t family : {0, 1}) {
    // The p7 form reaches 2.9 * 2.3259 = 6.75, far beyond the 2.9 of the other form, so it gets
    // the larger box. Either edge is more than three cut-offs long.
    ClusterMma c = random_cluster(500, family == 1 ? 22.0 : 12.0, 17u + family);
    const MmaData d = ch_model(family, 1);
    const int32_t n = 500;
    c.species.resize(n);
    mm_mma_assign_species(c.species.data(), c.z.data(), &d, n);
    EXPECT_EQ(c.species[0], 0);
    EXPECT_EQ(c.species[1], 1);
    std::vector<double> g1(3 * n), g2(3 * n), g3;
    double e1 = 0.0, e2 = 0.0;
    const MmaPairFunction fn = mm_mma_pair_function(family);
    mm_mma_sum_pairs_linear(&e1, g1.data(), c.x.data(), c.species.data(), &d, fn, n);
    mm_mma_sum_all_pairs(&e2, g2.data(), c.x.data(), c.species.data(), &d, fn, n);
    const double e3 = double_loop(c, d, g3);
    // Without this, three sums that found no pair would agree at zero and the comparisons below
    // would prove nothing.
    EXPECT_NE(e3, 0.0);
    EXPECT_NEAR(e1, e3, 1e-12 * std::fabs(e3));
    EXPECT_NEAR(e2, e3, 1e-12 * std::fabs(e3));
    double gmax = 0.0;
    // The largest component sets the tolerance, because a single component may cancel to nearly
    // zero and then has no useful relative error.
    for (double v : g3) gmax = std::fmax(gmax, std::fabs(v));
    for (int32_t k = 0; k < 3 * n; ++k) {
      EXPECT_NEAR(g1[k], g3[k], 1e-12 * gmax);
      EXPECT_NEAR(g2[k], g3[k], 1e-12 * gmax);
    }
    // Central differences of the cell-list energy for a few coordinates.
    for (int32_t k : {0, 4, 3 * 250 + 2, 3 * 499 + 1}) {
      // The indices pick x of atom 0, y of atom 1, z of atom 250 and y of the last atom, so every
      // axis is moved at least once.
      const double h = 1e-5;
      std::vector<double> gs(3 * n);
      double ep = 0.0, em = 0.0;
      const double keep = c.x[k];
      c.x[k] = keep + h;
      mm_mma_sum_pairs_linear(&ep, gs.data(), c.x.data(), c.species.data(), &d, fn, n);
      c.x[k] = keep - h;
      mm_mma_sum_pairs_linear(&em, gs.data(), c.x.data(), c.species.data(), &d, fn, n);
      // Restoring the saved value, rather than adding h back, leaves no rounding behind for the
      // next coordinate.
      c.x[k] = keep;
      EXPECT_NEAR((ep - em) / (2.0 * h), g1[k], 1e-7 * (gmax + 1.0));
    }
  }
}

TEST(Mma, NoPossiblePairGivesZero) {
  ensure_pool_mma();
  ClusterMma c = random_cluster(40, 4.0, 5u);
  MmaData d = ch_model(1, 1);
  // q(1) < 0: no species, every atom falls to the empty entry of species 0.
  for (int32_t& q : d.q) q = -1;
  d.species_count = 0;
  for (MmaPair& p : d.pairs) p = MmaPair{};
  c.species.resize(40);
  mm_mma_assign_species(c.species.data(), c.z.data(), &d, 40);
  for (int32_t family : {0, 1}) {
    const MmaPairFunction fn = mm_mma_pair_function(family);
    // Starting from 7 shows that the sum overwrites its outputs even when no pair can contribute.
    std::vector<double> g(120, 7.0);
    double e = 7.0;
    mm_mma_sum_pairs_linear(&e, g.data(), c.x.data(), c.species.data(), &d, fn, 40);
    EXPECT_EQ(e, 0.0);
    for (double v : g) EXPECT_EQ(v, 0.0);
    g.assign(120, 7.0);
    mm_mma_sum_all_pairs(&e, g.data(), c.x.data(), c.species.data(), &d, fn, 40);
    EXPECT_EQ(e, 0.0);
    for (double v : g) EXPECT_EQ(v, 0.0);
  }
  // One atom of each of two species whose cross pair has r0 = 0 in the
  // table: no cut-off, no cells, zero.
  MmaData one = ch_model(1, 1);
  const int32_t sp[2] = {0, 1};
  double cut = 1.0;
  // With n = 1 there is a single atom and no pair, so both the result and cut become 0.
  EXPECT_EQ(mm_mma_max_cutoff(&cut, sp, &one, 1), 0.0);
  EXPECT_EQ(cut, 0.0);
  // With one atom of each species only the C-H pair exists, so its cut-off is returned and not the
  // longer C-C one.
  EXPECT_NEAR(mm_mma_max_cutoff(&cut, sp, &one, 2), one.pairs[1].cutoff, 0.0);
}

TEST(Mma, ListPairsMatchAllPairs) {
  ensure_pool_mma();
  ClusterMma c = random_cluster(30, 6.0, 9u);
  const MmaData d = ch_model(0, 2);
  c.species.resize(30);
  mm_mma_assign_species(c.species.data(), c.z.data(), &d, 30);
  std::vector<int32_t> all(30);
  for (int32_t i = 0; i < 30; ++i) all[i] = i;
  std::vector<double> g1(90, 0.0), g2(90);
  double e1 = 0.0, e2 = 0.0;
  // Both lists name the same 30 atoms, so the sums agree only if each pair counts once and no atom
  // pairs with itself; a self pair would add its full u.
  mm_mma_sum_list_pairs(&e1, g1.data(), c.x.data(), c.species.data(), &d, mm_mma_pair_r52,
                        all.data(), all.data(), 30, 30, 0);
  mm_mma_sum_all_pairs(&e2, g2.data(), c.x.data(), c.species.data(), &d, mm_mma_pair_r52, 30);
  // Exact equality, unlike the tolerances of the cell-list test, also requires both routines to
  // add the pairs in the same order.
  EXPECT_EQ(e1, e2);
  for (int k = 0; k < 90; ++k) EXPECT_EQ(g1[k], g2[k]);
}

// The rewind lets the parser start at the first character. The caller closes the file, which also
// deletes it.
std::FILE* text_file_mma(const char* text) {
  std::FILE* f = std::tmpfile();
  std::fputs(text, f);
  std::rewind(f);
  return f;
}

TEST(Mma, ReadsGroupInPackedPairOrder) {
  MmaData d{};
  std::FILE* f = text_file_mma("$mm type=p7_n1_1 q=6,1 r=2.9,2.1,1.5 u=0.003,0.001,0.0005 $end\n");
  ASSERT_EQ(mm_parse_mma_group(f, &d), 0);
  std::fclose(f);
  EXPECT_EQ(d.family, 1);
  EXPECT_EQ(d.n, 1);
  EXPECT_EQ(d.species_count, 2);
  EXPECT_EQ(d.q[2], -1);
  EXPECT_EQ(d.pairs[1].r0, 2.1);
  EXPECT_EQ(d.pairs[2].u, 0.0005);
  // The cut-off scales with r0: 2.9 times the value for a unit pair.
  EXPECT_NEAR(d.pairs[0].cutoff, 2.9 * 2.325851568445627, 1e-14);
  EXPECT_NEAR(d.pairs[0].slope_a, d.pairs[0].slope_b, 1e-18);
  EXPECT_EQ(d.pairs[3].r0, 0.0);

  // d still holds the previous result, so these checks also show that the defaults replace old
  // values.
  f = text_file_mma("$mm type=r52_n2_1 $end\n");
  ASSERT_EQ(mm_parse_mma_group(f, &d), 0);
  std::fclose(f);
  EXPECT_EQ(d.species_count, 1);
  EXPECT_EQ(d.q[0], 2);
  EXPECT_EQ(d.pairs[0].r0, 1.0);
  EXPECT_EQ(d.pairs[0].cutoff2, 1.0);
  EXPECT_EQ(d.n, 2);

  // An explicit q=-1 means no species at all, unlike a missing q, which gave one species with r0 =
  // 1 above.
  f = text_file_mma("$mm type=p7_n2_1 q=-1 $end\n");
  ASSERT_EQ(mm_parse_mma_group(f, &d), 0);
  std::fclose(f);
  EXPECT_EQ(d.species_count, 0);
  EXPECT_EQ(d.pairs[0].r0, 0.0);

  // Exact, case-sensitive type names; no type at all; a bad radius.
  for (const char* bad : {"$mm type=P7_n2_1 $end\n", "$mm q=6 $end\n", "$control $end\n",
                          "$mm type=p7_n2_1 q=6,1 r=1,0,1 $end\n"}) {
    // The last text fails because its second radius is 0. A refusal is returned as -1 rather than
    // ending the program, so the loop can go on.
    f = text_file_mma(bad);
    EXPECT_EQ(mm_parse_mma_group(f, &d), -1) << bad;
    std::fclose(f);
  }
}

}  // namespace
}  // namespace kelvane
