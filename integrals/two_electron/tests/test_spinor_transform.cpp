// Spinor transforms of real blocks: forward then backward returns twice the
// spin-free block and twice the spin blocks without mixing them, through the
// j sub-blocks and through the lists; the spin forward adds to what the
// sub-blocks held; an s-s pair has only sub-block 4.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "integrals/two_electron/spinor_transform.h"

namespace kelvane {
namespace {

// Deterministic data for a block of (2 la + 1)(2 lb + 1) values. The callers pass a different seed
// for R, Z, X and Y, so a part that leaks into another one changes numbers instead of passing
// unnoticed.
std::vector<double> block_spinor_transform(int la, int lb, double seed) {
  std::vector<double> R(static_cast<size_t>(2 * la + 1) * (2 * lb + 1));
  for (size_t i = 0; i < R.size(); ++i) R[i] = std::sin(seed + 0.91 * static_cast<double>(i));
  return R;
}

TEST(SpinorTransform, BlockRoundTripsThroughTheSubBlocks) {
  for (int la = 0; la <= 9; la += 3)
    for (int lb = 0; lb <= 4; ++lb) {
      const std::vector<double> R = block_spinor_transform(la, lb, 0.1), Z = block_spinor_transform(la, lb, 1.2), X = block_spinor_transform(la, lb, 2.3),
                                Y = block_spinor_transform(la, lb, 3.4);
      // The leading 2 counts the real and imaginary parts, and the j dimensions are 2 l and 2 l +
      // 2. Together the four sub-blocks hold 8 (2 la + 1)(2 lb + 1) doubles: la = 3, lb = 1 gives
      // 24 + 32 + 48 + 64 = 168 = 8 * 21. With la = 0 or lb = 0 the sub-blocks with a zero
      // dimension are empty vectors.
      std::vector<double> s1(2 * 2 * lb * 2 * la), s2(2 * 2 * lb * (2 * la + 2)), s3(2 * (2 * lb + 2) * 2 * la),
          s4(2 * (2 * lb + 2) * (2 * la + 2));
      std::vector<double> r(R), z(Z), x(X), y(Y);
      // The spin-free forward has to come first, because it sets the sub-blocks and the spin
      // forward then adds to them.
      eri_spinor_transform_block(s1.data(), s2.data(), s3.data(), s4.data(), r.data(), la, lb, 1);
      // Snapshot before the spin call, needed to see below that this call changed s4.
      const std::vector<double> free4(s4);
      eri_spinor_transform_block_spin(s1.data(), s2.data(), s3.data(), s4.data(), z.data(), x.data(), y.data(), la,
                                      lb, 1);
      // back: the spin-free and the spin parts separate
      eri_spinor_transform_block(s1.data(), s2.data(), s3.data(), s4.data(), r.data(), la, lb, -1);
      // r, z, x and y still hold the inputs at this point, so the factor of 2 also shows that the
      // backward calls overwrite their targets. Adding would give 3 R instead of 2 R.
      eri_spinor_transform_block_spin(s1.data(), s2.data(), s3.data(), s4.data(), z.data(), x.data(), y.data(), la,
                                      lb, -1);
      for (size_t i = 0; i < R.size(); ++i) {
        EXPECT_NEAR(r[i], 2 * R[i], 1e-13) << la << " " << lb;
        EXPECT_NEAR(z[i], 2 * Z[i], 1e-13) << la << " " << lb;
        EXPECT_NEAR(x[i], 2 * X[i], 1e-13) << la << " " << lb;
        EXPECT_NEAR(y[i], 2 * Y[i], 1e-13) << la << " " << lb;
      }
      // the spin forward added to the spin-free sub-block
      double change = 0;
      // Without this check the round trip alone would not show that spin data had been added to
      // the sub-block shared with the spin-free part.
      for (size_t i = 0; i < s4.size(); ++i) change += std::fabs(s4[i] - free4[i]);
      EXPECT_GT(change, 1e-3);
    }
}

TEST(SpinorTransform, SPairHasOnlyTheLastSubBlock) {
  // s4 is left uninitialised on purpose of the check: the exact values expected below require the
  // spin-free forward to write all 8 doubles, zeros included. The other three sub-blocks have a
  // dimension 2 l = 0, so null pointers stand in for them.
  double R = 0.75, s4[8];
  double* none = nullptr;
  eri_spinor_transform_block(none, none, none, s4, &R, 0, 0, 1);
  // S = R times the unit 2 x 2 matrix
  const double want[8] = {0.75, 0, 0, 0, 0, 0, 0.75, 0};
  for (int k = 0; k < 8; ++k) EXPECT_NEAR(s4[k], want[k], 1e-15) << k;
}

TEST(SpinorTransform, ListsRoundTripAndSkipSpinWithoutZ) {
  const int la = 2, lb = 1, count = 3;
  // For la = 2 and lb = 1 a real block has 5 * 3 = 15 values and its spinor block 8 * 15 = 120
  // doubles. The lists hold count such blocks one after the other.
  const int64_t real = 15, spinor = 8 * real;
  std::vector<double> R(count * real), Z(count * real), X(count * real), Y(count * real);
  for (int64_t i = 0; i < count * real; ++i) {
    R[i] = std::cos(0.3 * i);
    Z[i] = std::sin(0.7 * i);
    X[i] = std::cos(1.1 * i + 0.2);
    Y[i] = std::sin(0.5 * i + 1.0);
  }
  // S receives the transform with all four parts and F the one with R alone, so the two backward
  // calls can be compared against the same R.
  std::vector<double> S(count * spinor), F(count * spinor);
  eri_spinor_transform_bra_list(S.data(), R.data(), Z.data(), X.data(), Y.data(), la, lb, count);
  eri_spinor_transform_bra_list(F.data(), R.data(), nullptr, nullptr, nullptr, la, lb, count);
  std::vector<double> r(R.size()), z(R.size()), x(R.size()), y(R.size()), r_free(R.size()), z_free(R.size(), 9.0);
  eri_spinor_back_transform_bra_list(S.data(), r.data(), z.data(), x.data(), y.data(), la, lb, count);
  eri_spinor_back_transform_bra_list(F.data(), r_free.data(), nullptr, nullptr, nullptr, la, lb, count);
  eri_spinor_transform_bra_list(nullptr, R.data(), nullptr, nullptr, nullptr, la, lb, count);  // nothing
  for (size_t i = 0; i < R.size(); ++i) {
    EXPECT_NEAR(r[i], 2 * R[i], 1e-13);
    EXPECT_NEAR(z[i], 2 * Z[i], 1e-13);
    EXPECT_NEAR(x[i], 2 * X[i], 1e-13);
    EXPECT_NEAR(y[i], 2 * Y[i], 1e-13);
    EXPECT_NEAR(r_free[i], 2 * R[i], 1e-13);
    EXPECT_EQ(z_free[i], 9.0);
  }
}

}  // namespace
}  // namespace kelvane
