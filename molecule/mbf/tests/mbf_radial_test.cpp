// Radial functions: the energy's rotation gradient against differences of
// the energy, the optimisation, and its limits.
#include <gtest/gtest.h>

#include "molecule/mbf/tests/mbf_test_support.h"

#include <cmath>
#include <string>
#include <vector>

#include "molecule/mbf/atom_blocks.h"
#include "molecule/mbf/radial.h"
#include "molecule/mbf/transform.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

// Two atoms (every atom its own kind): s and p shells on the first, s on
// the second; an overlap and a Fock matrix over their 12 primitives.
struct Radial {
  // The counts are indexed by l. Radial functions beyond core + open are the ones the occupied
  // functions can mix with, so they decide how many rotation parameters exist.
  int32_t lmax[2] = {1, 0};
  int32_t n0[2], c0[2] = {1, 0}, o0[2] = {1, 1}, n1[1], c1[1] = {0}, o1[1] = {1};
  // These tables point into this object's own arrays, so they are valid only as long as it lives.
  int32_t* n[2] = {n0, n1};
  int32_t* core[2] = {c0, c1};
  int32_t* open[2] = {o0, o1};
  double** c[2] = {};
  double** occ[2] = {};
  std::vector<double> s, f, occa;
  int32_t nf = 0;
  Radial(int32_t s0, int32_t p0, int32_t s1) {
    // A static initialiser runs once per process, so mem_hook is called for the first Radial only,
    // ahead of the block allocations below.
    static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
    (void)pool;
    n0[0] = s0, n0[1] = p0, n1[0] = s1;
    // A p shell counts three times, once per component: (3, 2, 3) gives 3 + 6 + 3 = 12.
    nf = s0 + 3 * p0 + s1;
    s.assign(nf * (nf + 1) / 2, 0.0);
    f.assign(s.size(), 0.0);
    for (int32_t i = 0, k = 0; i < nf; ++i)
      for (int32_t j = 0; j <= i; ++j, ++k) {
        // With 12 functions the off-diagonal elements of a row sum to at most 11 * 0.075 = 0.825,
        // below the diagonal 1, so S is positive definite. From 15 functions on this bound no
        // longer guarantees it.
        s[k] = i == j ? 1.0 : 0.15 * mbf_noise(k, 0.4);
        f[k] = i == j ? -2.0 + 0.35 * i : 0.2 * mbf_noise(k, 1.4);
      }
    occa.assign(nf, 0.0);
    occa[0] = occa[1] = 1.0;
    mbf_allocate_atom_blocks(c, n, lmax, 2, 1);
    mbf_allocate_atom_blocks(occ, n, lmax, 2, -1);
    mbf_identity_radial_blocks(c, n, lmax, 2);
  }
  ~Radial() { mbf_release_atom_blocks(c, lmax, 2); }
  double energy(double** const* blocks, double** const* gradient = nullptr) {
    return mbf_radial_energy(f.data(), nullptr, s.data(), blocks, gradient, occa.data(), nullptr, lmax, n, core,
                             open, 2, 2, 2, 0);
  }
};

TEST(MbfRadial, RotationGradientMatchesDifferences) {
  Radial r(3, 2, 3);
  double** g[2] = {};
  double** work[2] = {};
  mbf_allocate_atom_blocks(g, r.n, r.lmax, 2, 1);
  mbf_allocate_atom_blocks(work, r.n, r.lmax, 2, 1);
  for (int a = 0; a < 2; ++a)
    for (int l = 0; l <= r.lmax[a]; ++l) std::fill(g[a][l], g[a][l] + r.n[a][l] * r.n[a][l], 0.0);
  r.energy(r.c, g);
  const int32_t count = mbf_count_rotations(r.n, r.core, r.open, r.lmax, 2, 0);
  // Each shell adds (core + open) * (rest): 2 * 1 for s and 1 * 1 for p on the first atom, 1 * 2
  // for s on the second, 5 in all.
  ASSERT_EQ(count, 2 * 1 + 1 * 1 + 1 * 2);
  std::vector<double> grad(count, 0.0), k(count, 0.0);
  mbf_rotation_gradient(grad.data(), g, r.c, r.n, r.core, r.open, r.lmax, 2, 0);
  // The central difference has an error of order h^2 = 1e-10 and rounding of about 1e-11, both
  // well under the tolerance of 1e-7.
  const double h = 1e-5;
  for (int32_t i = 0; i < count; ++i) {
    k[i] = h;
    // Each trial starts again from r.c and writes to `work`, so steps do not accumulate and the
    // differences are taken at the point where the gradient was evaluated.
    mbf_apply_rotations(k.data(), work, r.c, r.n, r.core, r.open, r.lmax, 2, 0, 0);
    const double up = r.energy(work);
    k[i] = -h;
    mbf_apply_rotations(k.data(), work, r.c, r.n, r.core, r.open, r.lmax, 2, 0, 0);
    const double down = r.energy(work);
    // Cleared so that the next pass varies a single parameter.
    k[i] = 0.0;
    EXPECT_NEAR(grad[i], (up - down) / (2 * h), 1e-7) << i;
  }
  mbf_release_atom_blocks(g, r.lmax, 2);
}

TEST(MbfRadial, OptimisationLowersTheEnergyAndConverges) {
  Radial r(3, 2, 3);
  const double start = r.energy(r.c);
  testing::internal::CaptureStdout();
  const double end = mbf_optimize_radial_functions(r.c, r.occ, 0.0, r.f.data(), nullptr, r.s.data(), r.occa.data(),
                                                   nullptr, r.n, r.core, r.open, r.lmax, 2, 2, 2, 0, 32, 1e-7);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" conv!\n"), std::string::npos) << out;
  EXPECT_LT(end, start - 1e-6);
  // The optimiser updates r.c in place; the returned energy must belong to the blocks it leaves
  // there.
  EXPECT_NEAR(end, r.energy(r.c), 1e-12);
  // The occupied radial functions span the best space: a second run starts
  // converged.
  testing::internal::CaptureStdout();
  mbf_optimize_radial_functions(r.c, r.occ, 0.0, r.f.data(), nullptr, r.s.data(), r.occa.data(), nullptr, r.n, r.core,
                                r.open, r.lmax, 2, 2, 2, 0, 32, 1e-7);
  const std::string again = testing::internal::GetCapturedStdout();
  // If "it= 3" never appears, find returns npos, the largest value, and the test passes as long as
  // " conv!" is present. If " conv!" is missing, its own npos makes the comparison fail.
  EXPECT_LT(again.find(" conv!\n"), again.find("it= 3")) << again;
}

// No further radial functions: no parameters, a step of 0 and " conv!" on
// the second line; a limit of 1 evaluates once, ends in " ?" and leaves the
// blocks.
TEST(MbfRadial, WithoutParametersAndWithLimitOne) {
  // Here core + open uses up every shell: 2 of 2 and 1 of 1 on the first atom, 1 of 1 on the
  // second, which leaves no rotations.
  Radial r(2, 1, 1);
  testing::internal::CaptureStdout();
  mbf_optimize_radial_functions(r.c, r.occ, 0.0, r.f.data(), nullptr, r.s.data(), r.occa.data(), nullptr, r.n, r.core,
                                r.open, r.lmax, 2, 2, 2, 0, 32, 1e-7);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" d=0.00000000\n it= 1: E="), std::string::npos) << out;
  EXPECT_NE(out.find(" conv!\n"), std::string::npos);
  Radial q(3, 2, 3);
  testing::internal::CaptureStdout();
  mbf_optimize_radial_functions(q.c, q.occ, 0.0, q.f.data(), nullptr, q.s.data(), q.occa.data(), nullptr, q.n, q.core,
                                q.open, q.lmax, 2, 2, 2, 0, 1, 1e-7);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.find(" it= 1"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 3), " ?\n");
  // Exact comparison with the unit start values, since even a tiny update would show that a step
  // had been applied.
  EXPECT_EQ(q.c[0][0][0], 1.0);
  EXPECT_EQ(q.c[0][0][1], 0.0);
}

}  // namespace
}  // namespace kelvane
