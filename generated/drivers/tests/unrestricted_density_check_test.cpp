// The finite-difference check of the alpha/beta-block densities, all seven
// groups on, for CID and CCD of the hydroxyl radical in STO-3G (UHF): every
// block the two drivers write (Dooa, Dvva, Pvovo, Pvvoo) equals its
// numerical block. Their energies do not depend on Fvo, Rvooo and Rvvvo:
// the Dvo, Pvooo and Pvvvo records must then hold zeros, not what the runs
// before left in the store.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "generated/setup/density_check_unrestricted.h"
#include "generated/setup/front_ends.h"
#include "generated/setup/front_internal.h"
#include "generated/setup/mo_block_prepare.h"
#include "generated/setup/mo_block_set.h"
#include "runtime/runtime.h"
#include "scf/tests/gradient_test_support.h"

namespace kelvane {
namespace {

using testing_support::printed;

TEST(UnrestrictedDensityCheck, NumericalBlocksEqualTheAnalyticOnes) {
  basis_test::store_megabytes() = 256;
  gradient_test::System s;
  s.load({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, 1, "sto-3g.bas");
  s.scf(5, 4, 0);
  // The plain steps of the reference arithmetic take CCD past the solvers'
  // own cap of 32 iterations here, where the run's limit applies: give the
  // iterations the room of a run's "$ci iterations=100".
  const int32_t limit = 100;
  rec_write("ci_Niter", 0, &limit, sizeof limit);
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
      EXPECT_GE(worst[k], 0.0) << method << " " << blocks[k].label << " not checked";
      EXPECT_LT(worst[k], 1e-6) << method << " " << blocks[k].label;
    }
  }
}


// The coefficient group on the blocks of the hydroxyl radical with random
// two-particle densities: the two-particle energy is a form of degree four
// in the alpha and beta coefficients together, so the printed derivatives
// (twice the difference quotients) contracted with the coefficients give
// 8 E; and the blocks left behind are those of the restored coefficients.
TEST(UnrestrictedDensityCheck, CoefficientGroupObeysEulerAndRestoresTheBlocks) {
  basis_test::store_megabytes() = 256;
  gradient_test::System s;
  s.load({{8, 0, 0, 0}, {1, 0, 0, 1.832467423856}}, 1, "sto-3g.bas");
  s.scf(5, 4, 0);
  const int32_t N = s.n, Nf = 1, Noa = 4, Nob = 3, Nva = N - Nf - Noa, Nvb = N - Nf - Nob;
  const std::vector<std::string> blocks = gen_unrestricted_block_names(false);
  std::vector<const char*> block_names;
  for (const std::string& b : blocks) block_names.push_back(b.c_str());
  const std::vector<std::string> r21 = gen_unrestricted_names21('R'), p21 = gen_unrestricted_names21('P');
  ASSERT_EQ(r21.size(), 21u);
  gen_prepare_blocks_unrestricted(block_names.data(), "Ca", "Cb", "Fa", "Fb", "VNNNN", N, Nf, Noa, Nob);
  GenUnrestrictedArgs args{};
  for (int32_t k = 0; k < 6; ++k) args.f6[k] = kMoFockRecordsU[k];
  for (int32_t k = 0; k < 21; ++k) {
    args.r21[k] = r21[k].c_str();
    args.p21[k] = p21[k].c_str();
  }
  args.noa = Noa;
  args.nob = Nob;
  args.nva = Nva;
  args.nvb = Nvb;
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-0.5, 0.5);
  std::vector<std::vector<double>> before(21);
  std::vector<int64_t> sizes(21);
  for (int32_t k = 0; k < 21; ++k) {
    sizes[k] = gen_unrestricted_record_doubles(args.r21[k], Noa, Nob, Nva, Nvb);
    std::vector<double> P(sizes[k]);
    for (double& x : P) x = value(random);
    rec_allocate(args.p21[k], 8 * sizes[k]);
    if (sizes[k] > 0) rec_write(args.p21[k], 0, P.data(), 8 * sizes[k]);
    before[k].resize(sizes[k]);
    if (sizes[k] > 0) rec_read(args.r21[k], 0, before[k].data(), 8 * sizes[k]);
  }
  double E = 0.0;
  gen_two_particle_energy_unrestricted(args.f6, args.r21, args.d6, args.p21, &E, Noa, Nob, Nva, Nvb);
  ASSERT_GT(std::fabs(E), 1e-3);

  const GenUnrestrictedSource source{"Ca", "Cb", "Fa", "Fb", "VNNNN", block_names.data(), N, Nf};
  std::vector<double> ya, yb;
  const std::string out = printed([&] { gen_density_check_coefficients(args, source, &ya, &yb); });
  EXPECT_NE(out.find("Ya:"), std::string::npos);
  EXPECT_NE(out.find("Yb:"), std::string::npos);
  std::vector<double> ca(N * N), cb(N * N);
  rec_read("Ca", 0, ca.data(), 8 * ca.size());
  rec_read("Cb", 0, cb.data(), 8 * cb.size());
  double euler = 0.0;
  for (int64_t k = 0; k < int64_t{N} * N; ++k) euler += ya[k] * ca[k] + yb[k] * cb[k];
  EXPECT_NEAR(euler, 8.0 * E, 1e-6 * std::fabs(E));
  // The frozen orbital (column 0) enters no block.
  for (int32_t q = 0; q < N; ++q) EXPECT_EQ(ya[q], 0.0) << q;
  for (int32_t k = 0; k < 21; ++k) {
    std::vector<double> after(sizes[k]);
    if (sizes[k] > 0) rec_read(args.r21[k], 0, after.data(), 8 * sizes[k]);
    EXPECT_EQ(after, before[k]) << args.r21[k];
  }
  for (int32_t k = 20; k >= 0; --k) rec_free(args.p21[k]);
  // Freed newest first, in the order the preparation declared them.
  const std::vector<std::string> created = gen_unrestricted_block_names(true);
  for (int32_t k = static_cast<int32_t>(created.size()) - 1; k >= 0; --k) rec_free(created[k].c_str());
}

}  // namespace
}  // namespace kelvane
