// The atom-cluster expansion: with no more atoms than the order it is the
// whole-molecule cluster, and any order from 2 gives the pairwise core-core
// energy exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "nddo/cluster_expansion.h"
#include "nddo/matrix_elements.h"
#include "nddo/tests/nddo_species_util.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool_cluster_expansion() {
  // The static initializer limits the mem_hook call to the first test that gets here.
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// `atoms` holds plain pointers to species that belong to fx, so fx has to live as long as they are
// used; as members of one fixture both last for the whole test. `xyz` has three coordinates per
// atom, and a test with natom = 3 uses just the first nine.
struct ClusterExpansion : ::testing::Test {
  species_test::Fixture fx;
  std::vector<double> xyz = {0.0, 0.0, 0.0, 0.2, -0.3, 2.6, 2.4, 0.5, -0.4, -1.9, 1.7, 0.8};
  std::vector<const NddoSpecies*> atoms;
  void SetUp() override {
    ensure_pool_cluster_expansion();
    atoms = {fx.X.get(), fx.Y.get(), fx.Y.get(), fx.X.get()};
  }
  int32_t functions(int32_t natom) const {
    int32_t n = 0;
    for (int32_t a = 0; a < natom; ++a) n += atoms[a]->no + atoms[a]->nv;
    return n;
  }
};

TEST_F(ClusterExpansion, WholeMoleculeWhenTheOrderCoversEveryAtom) {
  const int32_t natom = 3, n = functions(natom);
  // H is a packed triangle over functions and G a packed triangle over those pairs; 5 functions
  // would give 15 and 120 elements.
  const int64_t nh = int64_t{n} * (n + 1) / 2, nr = nh * (nh + 1) / 2;
  for (int32_t mode : {0, 1}) {
    std::vector<double> H1(nh), G1(nr), H2(nh, 0.0), G2(nr, 0.0);
    double E1 = 0.0, E2 = 0.0;
    nddo_cluster_expansion(&E1, H1.data(), G1.data(), xyz.data(), atoms.data(), nullptr, 1e-8, natom, 4, 4, mode);
    // The one cluster of all atoms with coefficient 1: o blocks, then v.
    int32_t offsets[6], counts[6], at = 0;
    for (int32_t a = 0; a < natom; ++a) {
      offsets[a] = at;
      counts[a] = atoms[a]->no;
      at += atoms[a]->no;
    }
    // The running position carries on from the o loop, so the v blocks start after the o functions
    // of all atoms and fill entries natom to 2 natom - 1.
    for (int32_t a = 0; a < natom; ++a) {
      offsets[natom + a] = at;
      counts[natom + a] = atoms[a]->nv;
      at += atoms[a]->nv;
    }
    nddo_cluster_terms(&E2, H2.data(), G2.data(), xyz.data(), atoms.data(), nullptr, {offsets, counts}, 1.0, 1e-8,
                       natom, 4, mode);
    EXPECT_NEAR(E1, E2, 1e-12) << mode;
    double dh = 0.0, dg = 0.0;
    for (int64_t k = 0; k < nh; ++k) dh = std::fmax(dh, std::fabs(H1[k] - H2[k]));
    for (int64_t k = 0; k < nr; ++k) dg = std::fmax(dg, std::fabs(G1[k] - G2[k]));
    EXPECT_LT(dh, 1e-12) << mode;
    EXPECT_LT(dg, 1e-12) << mode;
  }
}

TEST_F(ClusterExpansion, PairwiseCoreEnergyIsExactFromOrderTwo) {
  const int32_t natom = 4;
  double core = 0.0;
  nddo_nuclear_energy(&core, xyz.data(), nullptr, atoms.data(), natom);
  // Null matrices ask for the energy alone. Order 4 equals the number of atoms, so the whole
  // molecule is covered as well as the truncated orders.
  for (int32_t K : {2, 3, 4}) {
    double E = 0.0;
    nddo_cluster_expansion(&E, nullptr, nullptr, xyz.data(), atoms.data(), nullptr, 1e-8, natom, K, 4, 0);
    EXPECT_NEAR(E, core, 1e-12) << K;
  }
  // Order 1: the atoms alone, no repulsion; the gradient expansion adds
  // nothing.
  double E1 = 0.0, sum_e0 = 0.0;
  nddo_cluster_expansion(&E1, nullptr, nullptr, xyz.data(), atoms.data(), nullptr, 1e-8, natom, 1, 4, 0);
  for (int32_t a = 0; a < natom; ++a) sum_e0 += atoms[a]->E0;
  EXPECT_NEAR(E1, sum_e0, 1e-12);
  EXPECT_DOUBLE_EQ(nddo_cluster_coefficient(1, 2, 2), 0.0);
  EXPECT_DOUBLE_EQ(nddo_cluster_coefficient(2, 4, 3), 0.0);
  // The 3 matches inclusion and exclusion for order 3 of 5 atoms: with pairs at -2 and triples at
  // 1, an atom lies in 4 pairs and 6 triples and counts 3 - 8 + 6 = 1 time.
  EXPECT_DOUBLE_EQ(nddo_cluster_coefficient(1, 3, 5), 3.0);
}

}  // namespace
}  // namespace kelvane
