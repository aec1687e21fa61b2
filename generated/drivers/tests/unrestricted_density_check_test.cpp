// The finite-difference check of the alpha/beta-block densities, all seven
// groups on, for CID and CCD of the hydroxyl radical in STO-3G (UHF): every
// block the two drivers write (Dooa, Dvva, Pvovo, Pvvoo) equals its
// numerical block. Their energies do not depend on Fvo, Rvooo and Rvvvo,
// and they write no Dvo, Pvooo or Pvvvo records: those blocks are run but
// not compared.
#include <gtest/gtest.h>

#include <string>

#include "generated/setup/density_check_unrestricted.h"
#include "generated/setup/front_ends.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

TEST(UnrestrictedDensityCheck, NumericalBlocksEqualTheAnalyticOnes) {
  basis_test::store_megabytes() = 256;
  gradient_test::System s;
  s.load({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, 1, "sto-3g.bas");
  s.scf(5, 4, 0);
  struct Switches {
    Switches() {
      for (bool& g : gen_density_check_groups) g = true;
    }
    ~Switches() {
      for (bool& g : gen_density_check_groups) g = false;
    }
  } on;
  for (const char* method : {"CID", "CCD"}) {
    double cell = 0.0;
    printed([&] { gen_run_unrestricted("Ca", "Cb", "Fa", "Fb", "VNNNN", method, s.n, 0, 5, 4, 1, 0, &cell); });
    int32_t count = 0;
    const double* worst = gen_density_check_differences(&count);
    const GenDensityCheckBlock* blocks = gen_density_check_blocks(&count);
    for (int32_t k = 0; k < count; ++k) {
      const int32_t g = blocks[k].group;
      if (g == 2 || g == 3 || g == 6) continue;
      EXPECT_GE(worst[k], 0.0) << method << " " << blocks[k].label << " not checked";
      EXPECT_LT(worst[k], 1e-6) << method << " " << blocks[k].label;
    }
  }
}

}  // namespace
}  // namespace kelvane
