// Spinor coupling tables: the published l = 1 rows, unitarity of the map from
// (S_m alpha, S_m beta) to the spinors for l = 0 .. 9, at most two non-zero
// elements per row and spin, and the round trip real -> spinor -> real that
// returns twice the real block through the five complex products.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "integrals/primitives/spinor_coupling.h"

namespace kelvane {
namespace {

using Complex = std::complex<double>;

// Entries are interleaved (re, im) doubles in row-major order: row is the spinor, column the real
// component, k = 2l+1 the row length. With k = 3, element (4, 1) starts at double 2 (4 * 3 + 1) =
// 26.
Complex at_spinor_coupling(const double* M, int64_t row, int64_t k, int64_t column) {
  return {M[2 * (row * k + column)], M[2 * (row * k + column) + 1]};
}

TEST(SpinorCoupling, PublishedRowsOfThePShell) {
  const double *ca, *cb;
  prim_spinor_coupling_tables(&ca, &cb, 1);
  const double r3 = 1 / std::sqrt(3.0), r2 = 1 / std::sqrt(2.0);
  // Row 0 has three entries of modulus 1/sqrt(3), one for alpha and two for beta, so its norm is 3
  // * 1/3 = 1; rows 4 and 5 have two of modulus 1/sqrt(2) in a single spin. The signs and factors
  // i fix the phase of a row, which the unitarity test cannot see.
  EXPECT_NEAR(at_spinor_coupling(ca, 0, 3, 0).real(), -r3, 1e-15);
  EXPECT_EQ(at_spinor_coupling(ca, 0, 3, 1), Complex(0, 0));
  EXPECT_NEAR(at_spinor_coupling(cb, 0, 3, 1).real(), r3, 1e-15);
  EXPECT_NEAR(at_spinor_coupling(cb, 0, 3, 2).imag(), r3, 1e-15);
  EXPECT_NEAR(at_spinor_coupling(ca, 4, 3, 1).real(), r2, 1e-15);
  EXPECT_NEAR(at_spinor_coupling(ca, 4, 3, 2).imag(), r2, 1e-15);
  for (int m = 0; m < 3; ++m) EXPECT_EQ(at_spinor_coupling(cb, 4, 3, m), Complex(0, 0));
  EXPECT_NEAR(at_spinor_coupling(cb, 5, 3, 1).real(), r2, 1e-15);
  EXPECT_NEAR(at_spinor_coupling(cb, 5, 3, 2).imag(), -r2, 1e-15);
  prim_spinor_coupling_tables(&ca, &cb, 0);
  EXPECT_EQ(at_spinor_coupling(ca, 0, 1, 0), Complex(1, 0));
  EXPECT_EQ(at_spinor_coupling(cb, 1, 1, 0), Complex(1, 0));
  EXPECT_EQ(at_spinor_coupling(ca, 1, 1, 0), Complex(0, 0));
}

TEST(SpinorCoupling, UnitaryAndSparseForEveryL) {
  for (int l = 0; l <= 9; ++l) {
    const int k = 2 * l + 1;
    const double *ca, *cb;
    prim_spinor_coupling_tables(&ca, &cb, l);
    for (int s = 0; s < 2 * k; ++s) {
      int na = 0, nb = 0;
      for (int m = 0; m < k; ++m) {
        // Counted by exact comparison, so a rounding residue such as 1e-17 in place of a zero
        // would count as an element.
        na += at_spinor_coupling(ca, s, k, m) != Complex(0, 0);
        nb += at_spinor_coupling(cb, s, k, m) != Complex(0, 0);
      }
      EXPECT_LE(na, 2) << l << " " << s;
      EXPECT_LE(nb, 2) << l << " " << s;
      for (int t = 0; t < 2 * k; ++t) {
        // Row s times the conjugate of row t over both spins. The 2k rows have k alpha and k beta
        // entries, so the matrix is square and orthonormal rows make the columns orthonormal too,
        // which the round trip below depends on.
        Complex dot = 0;
        for (int m = 0; m < k; ++m)
          dot += at_spinor_coupling(ca, s, k, m) * std::conj(at_spinor_coupling(ca, t, k, m)) + at_spinor_coupling(cb, s, k, m) * std::conj(at_spinor_coupling(cb, t, k, m));
        EXPECT_NEAR(std::abs(dot - Complex(s == t ? 1.0 : 0.0, 0.0)), 0.0, 1e-14) << l << " " << s << " " << t;
      }
    }
  }
}

TEST(SpinorCoupling, RealSpinorRealRoundTripGivesTwiceTheBlock) {
  const double one[2] = {1.0, 0.0};
  for (int la = 0; la <= 9; la += 3)
    for (int lb = 0; lb <= 9; lb += 2) {
      const int ka = 2 * la + 1, kb = 2 * lb + 1;
      std::vector<double> R(static_cast<size_t>(kb) * ka);
      for (size_t i = 0; i < R.size(); ++i) R[i] = std::sin(1.3 * static_cast<double>(i) + la - 0.7 * lb);
      // back and backc start at 7 so that a first product with beta = 0 that added instead of
      // overwriting would show.
      std::vector<double> T(2 * 2 * kb * ka), X(2 * 2 * kb * 2 * ka), Y(2 * 2 * kb * ka), back(R.size(), 7.0),
          backc(2 * R.size(), 7.0);
      for (int sigma = 0; sigma < 2; ++sigma) {
        const double *a_a, *a_b, *b_a, *b_b;
        prim_spinor_coupling_tables(&a_a, &a_b, la);
        prim_spinor_coupling_tables(&b_a, &b_b, lb);
        const double* Ca = sigma == 0 ? a_a : a_b;
        const double* Cb = sigma == 0 ? b_a : b_b;
        // X += Cb R Ca^H
        prim_cmat_mul_complex_real(R.data(), Cb, T.data(), ka, kb, 2 * kb, one, 0.0);
        // The products take the right factor first, then the left one, the result, and the column,
        // inner and row counts. T is rebuilt for each spin, while X is set by the first spin and
        // added to by the second.
        prim_cmat_mul_conj_complex(Ca, T.data(), X.data(), 2 * ka, ka, 2 * kb, one, sigma == 0 ? 0.0 : 1.0);
      }
      for (int sigma = 0; sigma < 2; ++sigma) {
        const double *a_a, *a_b, *b_a, *b_b;
        prim_spinor_coupling_tables(&a_a, &a_b, la);
        prim_spinor_coupling_tables(&b_a, &b_b, lb);
        const double* Ca = sigma == 0 ? a_a : a_b;
        const double* Cb = sigma == 0 ? b_a : b_b;
        // back += Re Cb^H X Ca (and the complex form, whose imaginary part vanishes)
        prim_cmat_mul_complex_complex(Ca, X.data(), Y.data(), ka, 2 * ka, 2 * kb, one, 0.0);
        // Orthonormal columns give Cb^H Cb = 1 and Ca^H Ca = 1 within a spin and 0 between spins,
        // so each sigma returns R once and the two add up to 2 R.
        prim_cmat_mul_real_result(Y.data(), Cb, back.data(), ka, 2 * kb, kb, one, sigma == 0 ? 0.0 : 1.0);
        prim_cmat_mul_complex_result(Y.data(), Cb, backc.data(), ka, 2 * kb, kb, one, sigma == 0 ? 0.0 : 1.0);
      }
      for (size_t i = 0; i < R.size(); ++i) {
        EXPECT_NEAR(back[i], 2 * R[i], 1e-13) << la << " " << lb << " " << i;
        EXPECT_NEAR(backc[2 * i], 2 * R[i], 1e-13);
        EXPECT_NEAR(backc[2 * i + 1], 0.0, 1e-13);
      }
    }
}

// A complex alpha scales the product; beta scales what was there.
TEST(SpinorCoupling, ScalarsOfTheProducts) {
  const double A[4] = {1.0, 2.0, 0.0, 0.0};  // 1 x 2: (1 + 2i, 0)
  const double R[2] = {3.0, 5.0};            // 2 x 1
  double C[2] = {1.0, -1.0};
  const double alpha[2] = {0.0, 1.0};  // i
  prim_cmat_mul_complex_real(R, A, C, 1, 2, 1, alpha, 2.0);
  // 2 (1 - i) + i (1 + 2i) 3 = 2 - 2i + 3i - 6 = -4 + i
  EXPECT_DOUBLE_EQ(C[0], -4.0);
  EXPECT_DOUBLE_EQ(C[1], 1.0);
  // beta = 0 has to overwrite: 0 * NaN is NaN, so scaling the old content would fail here. What
  // remains is i (1 + 2i) 3 = -6 + 3i.
  double D[2] = {NAN, NAN};
  prim_cmat_mul_complex_real(R, A, D, 1, 2, 1, alpha, 0.0);
  EXPECT_DOUBLE_EQ(D[0], -6.0);
  EXPECT_DOUBLE_EQ(D[1], 3.0);
}

}  // namespace
}  // namespace kelvane
