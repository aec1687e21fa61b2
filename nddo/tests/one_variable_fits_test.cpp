// The one-variable fits: F_n against high-precision values on both
// branches, the polynomial tables against their recursions, exact recovery
// of exponential-polynomial data with a tail and a shift, the exponent
// gradients against differences of the error, and the order loops.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nddo/one_variable_fits.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace {

void ensure_pool_one_variable_fits() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 24, 0), true);
  (void)pool;
}

// F_n(x) = gamma(n + 1, x) / (n! x^(n+1)) at x = 1e-6, 0.3, 2, 7.5, 20, 60
// and n/2 (0.5 for n = 0), to 17 digits.
const double kF[16][7] = {
    {9.9999950000016667e-1, 8.6393926439427378e-1, 4.3233235838169365e-1, 1.3325958875064696e-1, 4.9999999896942319e-2, 1.6666666666666667e-2, 7.8693868057473315e-1},
    {4.9999966666679167e-1, 4.1040347904185305e-1, 1.4849853757254048e-1, 1.769420058406655e-2, 2.4999998917894348e-3, 2.7777777777777778e-4, 3.6081604172419946e-1},
    {1.6666654166671667e-1, 1.3331456233664704e-1, 4.0415447977117068e-2, 2.3223544531990177e-3, 1.2499994306063118e-4, 4.6296296296296296e-6, 8.0301397071394196e-2},
    {4.1666633333347222e-2, 3.2816196298980215e-2, 8.9297837188408095e-3, 2.9735649664547273e-4, 6.249979976751372e-6, 7.7160493827160494e-8, 1.296641074142224e-2},
    {8.3333263888918651e-3, 6.4959014574732358e-3, 1.6454067919909736e-3, 3.6574841940797288e-5, 3.1249470476752185e-7, 1.2860082304526749e-9, 1.6454067919909736e-3},
    {1.3888876984132192e-3, 1.074720950418623e-3, 2.5880638250960061e-4, 4.2621074030531566e-6, 1.5623876424366743e-8, 2.1433470507544582e-11, 1.7211817244797386e-4},
    {1.9841252480166446e-4, 1.5268918342449396e-4, 3.5420355673819268e-5, 4.6585795556489615e-7, 7.8105068555011227e-10, 3.5722450845907636e-13, 1.5321689670252038e-5},
    {2.4801565255741843e-5, 1.9004804085801383e-5, 4.2840584681980574e-6, 4.7482532431196905e-8, 3.9032086324902056e-11, 5.9537418076512726e-15, 1.1874068255570037e-6},
    {2.7557294422409863e-6, 2.1044543698573006e-6, 4.6376431301008161e-7, 4.5020216186442646e-9, 1.9490483221696582e-12, 9.9229030127521207e-17, 8.149503512567201e-8},
    {2.7557294171888987e-7, 2.0985983476722692e-7, 4.5408276384046688e-8, 3.9704924853975498e-10, 9.7168416766766837e-14, 1.6538171687920197e-18, 5.0197994702350509e-9},
    {2.5052085421019631e-8, 1.903397608171222e-8, 4.056750179923932e-9, 3.2617869744019301e-11, 4.8300209041667347e-15, 2.7563619479866955e-20, 2.8047910089488257e-10},
    {2.0876737717024442e-9, 1.5830590776124733e-9, 3.3315799795292853e-10, 2.5015920209042677e-12, 2.3891923301091791e-16, 4.5939365799777893e-22, 1.4340752878088187e-11},
    {1.6059028924859296e-10, 1.2156960358922283e-10, 2.5310907975711146e-11, 1.7959082959571021e-13, 1.1730810634094326e-17, 7.6565609666293441e-24, 6.7588165736706196e-13},
    {1.1470734891705519e-11, 8.670935929279557e-12, 1.78867775702841e-12, 1.210276908520812e-14, 5.6999045351613409e-19, 1.2760934944379897e-25, 2.9544904719975353e-14},
    {7.6471565626071916e-13, 5.7732861892258028e-13, 1.1814057631226479e-13, 7.6779719748823201e-16, 2.7317374233765116e-20, 2.1268224907283087e-27, 1.2042397935281633e-15},
    {4.7794728340579026e-14, 3.6042653385760278e-14, 7.3237346760030485e-15, 4.5979269851352004e-17, 1.2870588155521499e-21, 3.5447041512026874e-29, 4.5979269851352004e-17},

};

TEST(NddoOneVariableFits, ScaledIncompleteGammaMatchesHighPrecisionValues) {
  const double xs[6] = {1e-6, 0.3, 2.0, 7.5, 20.0, 60.0};
  for (int32_t n = 0; n < 16; ++n) {
    for (int32_t k = 0; k < 7; ++k) {
      const double x = k < 6 ? xs[k] : (n > 0 ? 0.5 * n : 0.5);
      EXPECT_NEAR(nddo_scaled_incomplete_gamma(x, n), kF[n][k], 1e-13 * kF[n][k]) << n << " " << x;
    }
    // Just below n/2 the series, at n/2 the closed form: continuous.
    if (n > 0) {
      const double x = 0.5 * n, below = std::nextafter(x, 0.0);
      EXPECT_NEAR(nddo_scaled_incomplete_gamma(below, n), nddo_scaled_incomplete_gamma(x, n), 1e-13 * kF[n][6]);
    }
  }
  EXPECT_NEAR(nddo_scaled_incomplete_gamma(0.7, -1), 1.0 - std::exp(-0.7), 1e-16);
  // The tail with m = 1: q a F_0(a r) = q (1 - exp(-a r)) / r.
  EXPECT_NEAR(1.3 * nddo_scaled_incomplete_gamma(1.3 * 2.2, 0), (1.0 - std::exp(-1.3 * 2.2)) / 2.2, 1e-15);
}

double row_value(const std::vector<double>& T, int32_t j, double x) {
  double v = 0.0, p = 1.0;
  for (int32_t k = 0; k <= j; ++k, p *= x) v += T[j * (j + 1) / 2 + k] * p;
  return v;
}

TEST(NddoOneVariableFits, PolynomialTablesFollowTheirRecursions) {
  const int32_t n = 8;
  std::vector<double> T((n + 1) * (n + 2) / 2), p(n + 1), f(n + 1);
  nddo_legendre_coefficients(T.data(), n);
  for (double x : {-0.8, 0.1, 0.65}) {
    nddo_legendre_values(p.data(), x, n);
    for (int32_t j = 0; j <= n; ++j) EXPECT_NEAR(row_value(T, j, x), p[j], 1e-13);
  }
  // L_j^(alpha)(b (r - s)) from the table against exp(x/2) times the functions.
  const double s = 0.7, b = 2.6;
  for (int32_t alpha : {0, 2}) {
    nddo_laguerre_coefficients(T.data(), s, b, alpha, n);
    for (double r : {0.3, 1.1, 2.4}) {
      const double x = b * (r - s);
      nddo_laguerre_functions(f.data(), x, alpha, n);
      for (int32_t j = 0; j <= n; ++j)
        EXPECT_NEAR(row_value(T, j, r), f[j] * std::exp(0.5 * x), 1e-10 * std::max(1.0, std::fabs(row_value(T, j, r))));
    }
  }
}

// Synthetic data exp(-a r) poly(r) (+ q a^m F_(m-1)(a r) on set 0) on 60
// distances from 0.5 to 8 bohr.
struct Data {
  std::vector<double> r, w, y;
  Data(double a, const std::vector<std::vector<double>>& polys, double q, int32_t m) {
    for (int32_t i = 0; i < 60; ++i) {
      r.push_back(0.5 + 7.5 * i / 59.0);
      w.push_back(0.1 + 0.01 * i);
    }
    for (size_t j = 0; j < polys.size(); ++j)
      for (double x : r) {
        double v = 0.0, p = 1.0;
        for (double c : polys[j]) {
          v += c * p;
          p *= x;
        }
        v *= std::exp(-a * x);
        if (j == 0 && m >= 1) v += q * std::pow(a, m) * nddo_scaled_incomplete_gamma(a * x, m - 1);
        y.push_back(v);
      }
  }
};

TEST(NddoOneVariableFits, Function2FitRecoversExponentCoefficientsAndTail) {
  ensure_pool_one_variable_fits();
  const std::vector<std::vector<double>> polys = {{0.5, -0.2, 0.05}, {-1.1, 0.4, 0.02}};
  const Data d(1.3, polys, 0.7, 2);
  for (double shift : {0.0, 1.5}) {
    double errors[2], a = 0.0, c[6];
    nddo_fit_function2(errors, &a, c, d.y.data(), d.r.data(), d.w.data(), shift, 0.7, 2, 0.5, 4.0, 12, 60, 3, 2);
    EXPECT_NEAR(a, 1.3, 1e-8 * 1.3) << shift;
    for (int32_t j = 0; j < 2; ++j) {
      EXPECT_LT(errors[j], 1e-9);
      for (int32_t k = 0; k < 3; ++k) EXPECT_NEAR(c[3 * j + k], polys[j][k], 1e-8 * std::fabs(polys[j][k])) << shift;
    }
  }
}

TEST(NddoOneVariableFits, ExponentGradientsAreDerivativesOfTheError) {
  ensure_pool_one_variable_fits();
  const Data d(1.3, {{0.5, -0.2, 0.05}}, 0.7, 2);
  const double a = 1.1, h = 1e-5;
  // Two-centre family: d error / d a with the tail and a shift (the tail
  // enters through set 0).
  double e[1], g[1], ep[1], em[1], c[3];
  nddo_fit_function2_coefficients(e, g, c, d.y.data(), d.r.data(), d.w.data(), a, 0.8, 0.7, 2, 60, 2, 3, 1);
  nddo_fit_function2_coefficients(ep, nullptr, c, d.y.data(), d.r.data(), d.w.data(), a + h, 0.8, 0.7, 2, 60, 2, 3, 1);
  nddo_fit_function2_coefficients(em, nullptr, c, d.y.data(), d.r.data(), d.w.data(), a - h, 0.8, 0.7, 2, 60, 2, 3, 1);
  EXPECT_NEAR(g[0], (ep[0] - em[0]) / (2 * h), 1e-7 * std::fabs(g[0]));
  EXPECT_GT(std::fabs(g[0]), 1e-5);
  // Laguerre family: half the derivative.
  double le, lg, lp, lm, lc[3];
  nddo_fit_laguerre_coefficients(&le, &lg, lc, d.y.data(), d.w.data(), d.r.data(), a, 60, 3);
  nddo_fit_laguerre_coefficients(&lp, nullptr, lc, d.y.data(), d.w.data(), d.r.data(), a + h, 60, 3);
  nddo_fit_laguerre_coefficients(&lm, nullptr, lc, d.y.data(), d.w.data(), d.r.data(), a - h, 60, 3);
  EXPECT_NEAR(2.0 * lg, (lp - lm) / (2 * h), 1e-7 * std::fabs(lg));
}

TEST(NddoOneVariableFits, OrderLoopsStopAsSpecified) {
  ensure_pool_one_variable_fits();
  const Data d(0.9, {{0.3, 0.1, -0.02}}, 0.0, 0);
  std::vector<double> c(15);
  double errors[1], a = 0.0;
  testing::internal::CaptureStdout();
  // Quadratic data: the target is met at order 3.
  const int32_t n = nddo_fit_function2_order(errors, &a, c.data(), d.y.data(), d.r.data(), d.w.data(), 0.0, 0.0, 0,
                                             0.5, 4.0, 8, 60, 1, 15, 1, 1e-7);
  const std::string text = testing::internal::GetCapturedStdout();
  EXPECT_EQ(n, 3);
  EXPECT_NE(text.find(" N= 1 e="), std::string::npos);
  EXPECT_NE(text.find(" N= 3 e="), std::string::npos);
  EXPECT_EQ(text.find(" N= 4 e="), std::string::npos);
  EXPECT_NEAR(a, 0.9, 1e-7);
  // A minimum above the maximum returns the minimum without fitting.
  EXPECT_EQ(nddo_fit_function2_order(errors, &a, c.data(), d.y.data(), d.r.data(), d.w.data(), 0.0, 0.0, 0, 0.5, 4.0,
                                     8, 60, 5, 4, 1, 1e-7),
            5);
  // Laguerre order loop: the same data are exp(-a r) times a quadratic.
  int32_t order = 0;
  testing::internal::CaptureStdout();
  nddo_fit_laguerre_order(errors, &a, c.data(), d.y.data(), d.w.data(), d.r.data(), &order, 60, 1, 1, 15, 8, 0.5, 4.0,
                          1e-10, 1e-7);
  const std::string lines = testing::internal::GetCapturedStdout();
  EXPECT_EQ(order, 3);
  EXPECT_NE(lines.find("Nr=3 e="), std::string::npos);
  // nscan = 0 starts from amin alone; a negative tolerance fits once at the
  // exponent given and prints nothing.
  double e1[1], a1 = 0.9, c1[3];
  testing::internal::CaptureStdout();
  nddo_optimise_laguerre_exponent(e1, &a1, c1, d.y.data(), d.w.data(), d.r.data(), 60, 3, 1, -1.0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(a1, 0.9);
  EXPECT_LT(e1[0], 1e-20);
  // Zero data fit with no error from every start: the tie goes to the first
  // start, amin.
  const std::vector<double> zero(60, 0.0);
  double a2 = 2.0;
  testing::internal::CaptureStdout();
  nddo_scan_laguerre_exponent(e1, &a2, c1, zero.data(), d.w.data(), d.r.data(), 60, 3, 1, 6, 0.5, 4.0, 1e-10);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(a2, 0.5);
  a2 = 2.0;
  nddo_fit_function2(e1, &a2, c1, zero.data(), d.r.data(), d.w.data(), 0.0, 0.0, 0, 0.5, 4.0, 6, 60, 3, 1);
  EXPECT_EQ(a2, 0.5);
}

// Eight Laguerre functions on seven distances make a singular normal
// matrix whose fit comes out worse than the exact seven-function one: the
// order loop keeps the better fit of the order before and says so.
TEST(NddoOneVariableFits, LaguerreOrderLoopKeepsTheBetterFitWhenTheNextIsWorse) {
  ensure_pool_one_variable_fits();
  const int32_t np = 7;
  std::vector<double> r(np), w(np, 1.0), y(np), c(64), f(16);
  for (int32_t i = 0; i < np; ++i) {
    r[i] = 0.5 + 1.1 * i;
    y[i] = std::exp(-0.9 * r[i]) * (1.0 + 0.3 * r[i] - 0.02 * r[i] * r[i] * r[i]) + 0.01 * std::sin(3.0 * r[i]);
  }
  double error[1], a = 1.0;
  int32_t order = 0;
  testing::internal::CaptureStdout();
  nddo_fit_laguerre_order(error, &a, c.data(), y.data(), w.data(), r.data(), &order, np, 1, 1, np + 2, 4, 0.5, 3.0,
                          1e-6, 1e-12);
  const std::string text = testing::internal::GetCapturedStdout();
  ASSERT_NE(text.find(" Nr=7 kept: 8 functions fit worse"), std::string::npos) << text;
  EXPECT_EQ(order, 7);
  EXPECT_LT(std::sqrt(error[0]), 1e-10);
  // The coefficients and exponent returned are those of the kept fit.
  for (int32_t i = 0; i < np; ++i) {
    nddo_laguerre_functions(f.data(), 2.0 * a * r[i], 2, order - 1);
    double model = 0.0;
    for (int32_t k = 0; k < order; ++k) model += c[k] * f[k];
    EXPECT_NEAR(model, y[i], 1e-9) << i;
  }
}

// A positive definite normal matrix (Hilbert-like, condition ~1e7) is
// inverted exactly; an indefinite one takes every eigenvalue by its
// magnitude.
TEST(NddoNormalMatrixInverse, DefiniteAndIndefiniteMatrices) {
  ensure_pool_one_variable_fits();
  const int32_t n = 6;
  std::vector<double> A(n * (n + 1) / 2);
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = 0; j <= i; ++j) A[i * (i + 1) / 2 + j] = 1.0 / (i + j + 1) + (i == j ? 1e-6 : 0.0);
  for (bool unit : {false, true}) {
    std::vector<double> X = A;
    nddo_normal_matrix_inverse(X.data(), n, unit);
    const auto at = [n](const std::vector<double>& M, int32_t i, int32_t j) {
      return i >= j ? M[i * (i + 1) / 2 + j] : M[j * (j + 1) / 2 + i];
    };
    for (int32_t i = 0; i < n; ++i)
      for (int32_t j = 0; j < n; ++j) {
        double x = 0.0;
        for (int32_t k = 0; k < n; ++k) x += at(A, i, k) * at(X, k, j);
        EXPECT_NEAR(x, i == j ? 1.0 : 0.0, 1e-8) << i << " " << j << " unit " << unit;
      }
  }
  // [[1, 2], [2, 1]]: eigenvalues 3 and -1, so the magnitude inverse is
  // (1/3) u u^T + 1 v v^T with u = (1, 1)/sqrt2, v = (1, -1)/sqrt2.
  std::vector<double> B = {1.0, 2.0, 1.0};
  nddo_normal_matrix_inverse(B.data(), 2, false);
  EXPECT_NEAR(B[0], 2.0 / 3.0, 1e-14);
  EXPECT_NEAR(B[1], -1.0 / 3.0, 1e-14);
  EXPECT_NEAR(B[2], 2.0 / 3.0, 1e-14);
}

}  // namespace
}  // namespace kelvane
