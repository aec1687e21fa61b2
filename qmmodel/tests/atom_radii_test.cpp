// The atom radii of the sparse path: the "r0" values, and a missing or too
// small radius named by its element.
#include "qmmodel/atom_radii.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qmmodel/tests/qm_test_data.h"

namespace kelvane {
namespace {

TEST(QmAtomRadii, RadiiAndTheMessagesOfMissingOrSmallOnes) {
  QmData* d = qm_test_load("third_set.qmdata");
  ASSERT_NE(d, nullptr);
  const int32_t z[3] = {8, 1, 6};
  std::vector<double> r(3, -1.0);
  EXPECT_EQ(qm_get_atom_radii(r.data(), z, d, 3), 0);
  EXPECT_EQ(r, (std::vector<double>{3.4, 3.0, 3.5}));
  EXPECT_EQ(qm_get_atom_radii(r.data(), z, d, 0), 0);
  // An element without parameters: the radii up to it are written.
  const int32_t with_iron[3] = {1, 26, 6};
  r.assign(3, -1.0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(qm_get_atom_radii(r.data(), with_iron, d, 3), -1);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("element Fe no radius \"r0\""), std::string::npos) << out;
  EXPECT_EQ(r, (std::vector<double>{3.0, 0.0, -1.0}));
  // A radius below 0.5 bohr.
  double* carbon = qm_element_values(d, kQmR0, qm_slot_of(d, 6));
  const double kept = carbon[0];
  carbon[0] = 0.25;
  testing::internal::CaptureStdout();
  EXPECT_EQ(qm_get_atom_radii(r.data(), z, d, 3), -1);
  out = testing::internal::GetCapturedStdout();
  carbon[0] = kept;
  EXPECT_NE(out.find("element C the radius \"r0\" 0.25 bohr"), std::string::npos) << out;
}

}  // namespace
}  // namespace kelvane
