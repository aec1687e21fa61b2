// Significant atom pairs and the balance of atom rows (one node), and the
// printing of the per-node integral counts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "driver_test_support.h"
#include "integrals/drivers/atom_pairs.h"
#include "integrals/drivers/four_index_list.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

class AtomPairs : public ::testing::Test {
 protected:
  void SetUp() override { basis_test::ensure_runtime(); }
};

// Atom 0: shells 0 (1 function) and 1 (3); atom 1: shell 2 (1); atom 2: none.
// Bounds: (1,1) equal to the threshold and (2,0) NaN are significant, (2,1)
// and (2,2) are not.
const double kThreshold = 1e-10;
const std::vector<double> kBounds = {1.0, 0.5, kThreshold, std::numeric_limits<double>::quiet_NaN(), 1e-20, 1e-20};
const int32_t kShellOffsets[4] = {0, 1, 4, 5};
const int32_t kAtomShells[4] = {0, 2, 3, 3};

TEST_F(AtomPairs, PartnersOwnersAndCounts) {
  std::vector<int32_t> partners(9, 77), owners(3, 77);
  int64_t blocks[1] = {-1}, integrals[1] = {-1};
  intd_partition_atom_pairs(kBounds.data(), kShellOffsets, kAtomShells, partners.data(), owners.data(), blocks,
                            integrals, 3, 3, kThreshold);
  EXPECT_EQ(partners, (std::vector<int32_t>{0, 1, -1, 0, -1, 0, -1, 0, 0}));
  EXPECT_EQ(owners, (std::vector<int32_t>{0, 0, -1}));  // an atom without shells owns nothing
  EXPECT_EQ(blocks[0], 5 + 1);
  EXPECT_EQ(integrals[0], 17 + 1);

  std::vector<int32_t> row_owners(3, 77);
  intd_partition_atom_rows(kBounds.data(), kShellOffsets, kAtomShells, row_owners.data(), blocks, integrals, 3, 3,
                           kThreshold);
  EXPECT_EQ(row_owners, owners);
  EXPECT_EQ(blocks[0], 6);
  EXPECT_EQ(integrals[0], 18);
}

TEST_F(AtomPairs, FullPartnerRowsHaveNoTerminator) {
  const double bounds[3] = {1, 1, 1};
  const int32_t shells[3] = {0, 1, 2}, atoms[3] = {0, 1, 2};
  std::vector<int32_t> partners(4, 77), owners(2, 77);
  int64_t blocks[1], integrals[1];
  intd_partition_atom_pairs(bounds, shells, atoms, partners.data(), owners.data(), blocks, integrals, 2, 2, 0.5);
  EXPECT_EQ(partners, (std::vector<int32_t>{0, 1, 0, 1}));
  EXPECT_EQ(owners, (std::vector<int32_t>{0, 0}));
}

TEST_F(AtomPairs, CountsPrintOnlyTheTotalOnOneNode) {
  NodeIntegralCounts c = intd_take_node_counts();
  EXPECT_EQ(c.integrals[0], 0);
  EXPECT_EQ(c.blocks, c.integrals + 2);
  c.integrals[1] = 123456;
  c.blocks[1] = 42;
  const std::string out = testing_support::printed([&] { intd_print_node_counts(c); });
  EXPECT_EQ(out, "          42 blocks,       123456 integrals total\n");
  mem_release(c.integrals);
}

}  // namespace
}  // namespace kelvane
