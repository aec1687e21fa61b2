// When the integral-direct SCFs build whole and when from the density change:
// the rules of scf/change_builds.h driven as the Hartree-Fock driver drives
// them, over the gradients of real runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "scf/change_builds.h"

namespace kelvane {
namespace {

// One SCF as the integral-direct Hartree-Fock driver runs it: the
// gradient of iteration k is g[k]; a whole build that follows a
// convergence seen on a build from the change gives `confirm` (one value
// for each such build, in turn). Returns for every iteration whether it was
// a whole build, and stops as the driver does.
std::vector<bool> run_builds(const std::vector<double>& g, const std::vector<double>& confirm, double threshold,
                             double cutoff) {
  ScfChangeBuilds b;
  std::vector<bool> whole;
  bool final_iteration = false, confirming = false;
  size_t next_confirm = 0, next_g = 0;
  for (int it = 0; it < 60; ++it) {
    if (final_iteration) scf_change_build_whole_next(&b);
    const bool from_change = scf_change_build_next(b, false);
    scf_change_build_done(&b, from_change);
    whole.push_back(!from_change);
    double gradient;
    if (final_iteration && confirming) gradient = confirm.at(next_confirm++);
    else gradient = next_g < g.size() ? g[next_g++] : g.back();
    scf_change_build_gradient(&b, gradient, cutoff, threshold);
    const bool converged = gradient < threshold;
    if (final_iteration && confirming && !converged) {
      confirming = false;
      final_iteration = false;
    } else if (final_iteration) {
      break;
    } else if (converged) {
      final_iteration = true;
      confirming = b.count > 0;
    }
  }
  EXPECT_EQ(b.whole_builds, static_cast<int32_t>(std::count(whole.begin(), whole.end(), true)));
  return whole;
}

// The gradients of C10H22 RHF in cc-pVDZ at 1e-8 (cut-off 1e-10), built
// from the change after the first iteration.
const std::vector<double> kDecane = {5.4e-2, 1.9e-2, 3.2e-3, 4.2e-4, 1.4e-4, 3.0e-5, 5.3e-6,
                                     1.5e-6, 2.7e-7, 1.2e-7, 2.0e-8, 9e-9};

TEST(ChangeBuilds, ConvergenceOnBuildsFromTheChangeEndsOnOneWholeBuildAfterTheRefresh) {
  const std::vector<bool> whole = run_builds(kDecane, {4e-9}, 1e-8, 1e-10);
  // the first, the refresh once the gradient is below 100 thresholds
  // (after iteration 8, 2.7e-7) and the last iteration's
  std::vector<bool> expected(13, false);
  expected[0] = expected[9] = expected[12] = true;
  EXPECT_EQ(whole, expected);
}

TEST(ChangeBuilds, ALastWholeBuildThatDoesNotConfirmGoesOnFromTheChange) {
  // the whole build after the convergence seen at iteration 11 finds 2e-8:
  // iteration 13 is built from the change again, converges, and the whole
  // build of iteration 14 confirms it
  const std::vector<double> g = {5.4e-2, 1.9e-2, 3.2e-3, 4.2e-4, 1.4e-4, 3.0e-5, 5.3e-6, 1.5e-6,
                                 2.7e-7, 1.2e-7, 2.0e-8, 9e-9, 7e-9};
  const std::vector<bool> whole = run_builds(g, {2e-8, 5e-9}, 1e-8, 1e-10);
  ASSERT_EQ(whole.size(), 15u);
  EXPECT_TRUE(whole[12]);
  EXPECT_FALSE(whole[13]);
  EXPECT_TRUE(whole[14]);
  EXPECT_EQ(std::count(whole.begin(), whole.end(), true), 4);
}

TEST(ChangeBuilds, AStalledGradientNearTheNoiseBuildsWholeToTheEnd) {
  // at a cut-off of 1e-7 the noise of the builds from the change is near
  // 1e-5: a gradient that stops falling there builds whole from then on
  const std::vector<double> g = {1e-2, 1e-3, 1e-4, 8e-6, 7e-6, 1e-7, 9e-9};
  const std::vector<bool> whole = run_builds(g, {}, 1e-8, 1e-7);
  const std::vector<bool> expected = {true, false, false, false, false, true, true, true};
  EXPECT_EQ(whole, expected);
}

TEST(ChangeBuilds, TheRefreshIsMadeOnceAndNotOnAWholeBuild) {
  ScfChangeBuilds b;
  scf_change_build_done(&b, false);
  // a whole build below the refresh level asks for none
  scf_change_build_gradient(&b, 1e-7, 1e-10, 1e-8);
  EXPECT_TRUE(scf_change_build_next(b, false));
  scf_change_build_done(&b, true);
  // before the refresh the builds from the change take the whole build's
  // cut-off, after it a tenth of it
  EXPECT_EQ(scf_change_build_cutoff(b, 1e-10), 1e-10);
  scf_change_build_gradient(&b, 5e-8, 1e-10, 1e-8);
  EXPECT_FALSE(scf_change_build_next(b, false));
  EXPECT_EQ(scf_change_build_cutoff(b, 1e-10), ScfChangeBuilds::kCutoffFactor * 1e-10);
  scf_change_build_done(&b, false);
  scf_change_build_done(&b, true);
  scf_change_build_gradient(&b, 2e-8, 1e-10, 1e-8);
  EXPECT_TRUE(scf_change_build_next(b, false));
  // no threshold (the Kohn-Sham driver): no refresh
  ScfChangeBuilds k;
  scf_change_build_done(&k, false);
  scf_change_build_gradient(&k, 1e-2, 1e-10);
  scf_change_build_done(&k, true);
  scf_change_build_gradient(&k, 1e-9, 1e-10);
  EXPECT_TRUE(scf_change_build_next(k, false));
}

}  // namespace
}  // namespace kelvane
