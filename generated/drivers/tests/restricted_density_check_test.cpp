// The central-difference check of the closed-shell result blocks, switched
// on for MP2, MP3, MP4SDQ and PT4SDQ_V of water in STO-3G: every block a
// driver writes equals the derivative of its energy with respect to the
// matching input elements (MP2 and MP3 write no Pvooo or Pvvvo and depend on
// neither input); PT4SDQ_V's Xvv diagonal is the derivative with respect
// to the virtual energies. With the switch off the front end runs its
// method once and prints no check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/setup/density_check_restricted.h"
#include "generated/setup/front_ends.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

enum { kDoo, kDvv, kXvv, kPvvoo, kPvooo, kPvvvo };

TEST(RestrictedDensityCheck, NumericalBlocksEqualTheWrittenOnes) {
  gradient_test::System s;
  s.load(gradient_test::water());
  s.scf(5, 5, 1);
  struct Switch {
    Switch() { gen_restricted_density_checks = true; }
    ~Switch() { gen_restricted_density_checks = false; }
  };
  struct Case {
    const char* method;
    std::vector<int> blocks;  // blocks the driver writes
    double tolerance;
  };
  const Case cases[] = {{"MP2", {kDoo, kDvv, kPvvoo}, 1e-6},
                        {"MP3", {kDoo, kDvv, kPvvoo}, 1e-6},
                        {"MP4SDQ", {kDoo, kDvv, kPvvoo, kPvooo, kPvvvo}, 1e-6},
                        {"PT4SDQ_V", {kXvv}, 1e-7}};
  for (const Case& c : cases) {
    double E[2] = {7.0, 7.0};
    std::string out;
    {
      Switch on;
      out = printed([&] {
        gen_run_restricted("Ca", "ea", "S", "Fa", "VNNNN", nullptr, "FJ", c.method, E, 3, s.n, 0, 5, 1, 0);
      });
    }
    const double* worst = gen_restricted_check_differences();
    for (int b : c.blocks) {
      EXPECT_GE(worst[b], 0.0) << c.method << " block " << b << " not checked";
      EXPECT_LT(worst[b], c.tolerance) << c.method << " block " << b;
    }
    EXPECT_LT(E[0], -0.01) << c.method;
  }
  double E[2] = {7.0, 7.0};
  const std::string plain = printed([&] {
    gen_run_restricted("Ca", "ea", "S", "Fa", "VNNNN", nullptr, "FJ", "MP4SDQ", E, 3, s.n, 0, 5, 1, 0);
  });
  EXPECT_EQ(plain.find("Doo:"), std::string::npos);
  EXPECT_EQ(plain.find(" MP4SDQ:"), plain.rfind(" MP4SDQ:"));  // one run
}

}  // namespace
}  // namespace kelvane
