// The exponential orbital rotation: zero parameters, one occupied-virtual
// angle, tiny angles (series branch), orthonormality and agreement with the
// power series, with and without core blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "correlation/tensor/rotation.h"
#include "correlation/tensor/tests/test_support.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

using tensor_test::read_record;
using tensor_test::new_record;

using tensor_test::fresh_store;

// The generator is seeded by the caller, so each call is repeatable, and the different seeds used
// below keep the blocks from being copies of one another.
std::vector<double> random_rotation(int64_t n, double scale, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> u(-scale, scale);
  std::vector<double> v(static_cast<size_t>(n));
  for (double& x : v) x = u(rng);
  return v;
}
// Largest absolute element difference. The loop runs over x, so y must hold at least as many
// values.
double max_diff_rotation(const std::vector<double>& x, const std::vector<double>& y) {
  double d = 0;
  for (size_t p = 0; p < x.size(); ++p) d = std::max(d, std::fabs(x[p] - y[p]));
  return d;
}

// a = 7 with one trailing row/column beyond the orbital ranges.
constexpr int32_t a_rotation = 7, NcRotation = 1, NoRotation = 2, NvRotation = 3;

TEST(OrbitalRotation, ZeroParametersKeepTheOrbitals) {
  fresh_store();
  // Not orthonormal: with zero parameters the rotation is the identity, so any coefficients must
  // come back as they were.
  const std::vector<double> B = random_rotation(a_rotation * a_rotation, 1.0, 1);
  new_record("cc.Bno", B);
  // The output record starts at zero, so the comparison can pass only if the call writes the whole
  // matrix, trailing column included.
  new_record("C", std::vector<double>(a_rotation * a_rotation, 0.0));
  new_record("Rvo", std::vector<double>(NvRotation * NoRotation, 0.0));
  new_record("Roc", std::vector<double>(NoRotation * NcRotation, 0.0));
  ten_rotate_orbitals_exp("C", "cc.Bno", "Roc", nullptr, "Rvo", a_rotation, NcRotation, NoRotation, NvRotation);
  EXPECT_LT(max_diff_rotation(read_record("C", a_rotation * a_rotation), B), 1e-15);
}

TEST(OrbitalRotation, OneOccupiedVirtualAngleMixesTwoOrbitals) {
  // 2.5 lies beyond pi/2, where the cosine is negative; 1e-5 is the tiny angle.
  for (double x : {0.3, 2.5, 1e-5}) {
    fresh_store();
    const std::vector<double> B = random_rotation(a_rotation * a_rotation, 1.0, 2);
    new_record("cc.Bno", B);
    new_record("C", std::vector<double>(a_rotation * a_rotation, 0.0));
    std::vector<double> R(NvRotation * NoRotation, 0.0);
    const int o = 1, v = 2;
    // Column-major with the virtual index running fastest: v = 2, o = 1 gives element 2 + 3 * 1 =
    // 5, the last of the six.
    R[v + NvRotation * o] = x;
    new_record("Rvo", R);
    ten_rotate_orbitals_exp("C", "cc.Bno", nullptr, nullptr, "Rvo", a_rotation, NcRotation, NoRotation, NvRotation);
    const std::vector<double> C = read_record("C", a_rotation * a_rotation);
    // Starting from B means that the five columns not rewritten below, the trailing one included,
    // must come back unchanged.
    std::vector<double> want(B);
    // Orbitals are ordered core, occupied, virtual: p = 1 + 1 = 2 and q = 1 + 2 + 2 = 5, which
    // leaves column 6 as the one beyond the ranges.
    const int p = NcRotation + o, q = NcRotation + NoRotation + v;
    for (int r = 0; r < a_rotation; ++r) {
      // This fixes the sign convention: a positive angle adds the virtual orbital to the occupied
      // one with +sin and the occupied to the virtual one with -sin. Swapping the signs would be
      // the inverse rotation.
      want[r + a_rotation * p] = std::cos(x) * B[r + a_rotation * p] + std::sin(x) * B[r + a_rotation * q];
      want[r + a_rotation * q] = -std::sin(x) * B[r + a_rotation * p] + std::cos(x) * B[r + a_rotation * q];
    }
    EXPECT_LT(max_diff_rotation(C, want), 1e-13) << x;
  }
}

TEST(OrbitalRotation, IsOrthonormalAndEqualsTheSeries) {
  // Core, core-virtual and occupied-virtual blocks; B = I gives C = U.  The
  // second set puts every angle in the series branch of the closed form.
  for (double scale : {0.4, 1e-5}) {
    fresh_store();
    std::vector<double> I(a_rotation * a_rotation, 0.0);
    for (int p = 0; p < a_rotation; ++p) I[p * (a_rotation + 1)] = 1.0;
    new_record("cc.Bno", I);
    new_record("C", std::vector<double>(a_rotation * a_rotation, 0.0));
    const std::vector<double> Roc = random_rotation(NoRotation * NcRotation, scale, 3), Rvc = random_rotation(NvRotation * NcRotation, scale, 4),
                              Rvo = random_rotation(NvRotation * NoRotation, scale, 5);
    new_record("Roc", Roc);
    new_record("Rvc", Rvc);
    new_record("Rvo", Rvo);
    ten_rotate_orbitals_exp("C", "cc.Bno", "Roc", "Rvc", "Rvo", a_rotation, NcRotation, NoRotation, NvRotation);
    const std::vector<double> U = read_record("C", a_rotation * a_rotation);
    // Largest deviation of U^T U from the identity, taken over column pairs.
    double orth = 0;
    for (int p = 0; p < a_rotation; ++p)
      for (int q = 0; q < a_rotation; ++q) {
        double s = 0;
        for (int r = 0; r < a_rotation; ++r) s += U[r + a_rotation * p] * U[r + a_rotation * q];
        orth = std::max(orth, std::fabs(s - (p == q ? 1.0 : 0.0)));
      }
    EXPECT_LT(orth, 1e-14) << scale;
    std::vector<double> K(a_rotation * a_rotation, 0.0), E(a_rotation * a_rotation);
    // Each parameter enters twice with opposite signs. K must be antisymmetric for its exponential
    // to be orthogonal, and the positive entry sits in the row of the higher orbital, matching the
    // +sin convention of the two-orbital test.
    auto set = [&](int r, int c, double x) {
      K[r + a_rotation * c] = x;
      K[c + a_rotation * r] = -x;
    };
    for (int c = 0; c < NcRotation; ++c)
      for (int o = 0; o < NoRotation; ++o) set(NcRotation + o, c, Roc[o + NoRotation * c]);
    for (int c = 0; c < NcRotation; ++c)
      for (int v = 0; v < NvRotation; ++v) set(NcRotation + NoRotation + v, c, Rvc[v + NvRotation * c]);
    for (int o = 0; o < NoRotation; ++o)
      for (int v = 0; v < NvRotation; ++v) set(NcRotation + NoRotation + v, NcRotation + o, Rvo[v + NvRotation * o]);
    // The power series serves as an independent reference for the closed form. Row and column 6 of
    // K stay zero, so the reference is the identity there as well.
    ten_matrix_exponential_series(E.data(), K.data(), a_rotation);
    EXPECT_LT(max_diff_rotation(U, E), 1e-14) << scale;
    // The last row and column are beyond the orbital ranges: untouched.
    EXPECT_EQ(U[(a_rotation - 1) * (a_rotation + 1)], 1.0);
  }
}

TEST(OrbitalRotation, SeriesOfADiagonalMatrixIsTheScalarExponential) {
  const std::vector<double> A = {0.5, 0.0, 0.0, -1.0};
  std::vector<double> E(4);
  ten_matrix_exponential_series(E.data(), A.data(), 2);
  EXPECT_NEAR(E[0], std::exp(0.5), 1e-15);
  EXPECT_NEAR(E[3], std::exp(-1.0), 1e-15);
  // Exact comparison is justified because powers of a diagonal matrix keep their off-diagonal
  // zeros exactly.
  EXPECT_EQ(E[1], 0.0);
}

}  // namespace
}  // namespace kelvane
