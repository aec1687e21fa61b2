// Basis-need diagnostics: data of rank one along every variable give one
// non-zero eigenvalue of the known size; slices built from two contracted
// functions are fitted exactly by two and not by one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "nddo/fit_diagnostics.h"
#include "nddo/one_variable_fits.h"
#include "nddo/tests/angular_test_util.h"

namespace kelvane {
namespace {

// The numbers after every "o:" line (one line of values each).
std::vector<std::vector<double>> lines_after(const std::string& out, const std::string& head) {
  std::vector<std::vector<double>> all;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(head, 0) != 0) continue;
    std::istringstream values(line.substr(head.size()));
    std::vector<double> v;
    double x;
    while (values >> x) v.push_back(x);
    all.push_back(v);
  }
  return all;
}

TEST(NddoFitDiagnostics, SeparableDataHaveOneFunctionPerVariable) {
  angular_test::ensure_pool();
  const int32_t Mt = 6, Ms = 7, Mr = 8, Lt = 3, Ls = 3, Lr = 3;
  const double a = 0.7;
  std::vector<double> t(Mt), s(Ms), r(Mr), wt(Mt, 0.5), ws(Ms), wr(Mr);
  for (int32_t i = 0; i < Mt; ++i) t[i] = -0.9 + 0.35 * i;
  for (int32_t i = 0; i < Ms; ++i) s[i] = 0.2 + 0.4 * i, ws[i] = 0.3 + 0.1 * i;
  for (int32_t i = 0; i < Mr; ++i) r[i] = 0.5 + 0.6 * i, wr[i] = 0.2 + 0.05 * i;
  // f(t) g(s) h(r), each a combination of the variable's own functions.
  double P[3], F[3];
  std::vector<double> f(Mt), g(Ms), h(Mr);
  for (int32_t i = 0; i < Mt; ++i) {
    nddo_legendre_values(P, t[i], 2);
    f[i] = 0.8 * P[0] - 0.3 * P[1] + 0.2 * P[2];
  }
  for (int32_t i = 0; i < Ms; ++i) {
    nddo_laguerre_functions(F, 4.0 * a * s[i], 2, 2);
    g[i] = F[0] + 0.4 * F[2];
  }
  for (int32_t i = 0; i < Mr; ++i) {
    nddo_laguerre_functions(F, 2.0 * a * r[i], 2, 2);
    h[i] = 0.6 * F[0] - 0.5 * F[1];
  }
  // Weights: the product of the three metric weights, so each line's normal
  // matrix is its metric times the other two weights.
  std::vector<double> v(Mt * Ms * Mr), w(v.size());
  for (int32_t k = 0; k < Mr; ++k)
    for (int32_t j = 0; j < Ms; ++j)
      for (int32_t i = 0; i < Mt; ++i) {
        const size_t at = i + Mt * (j + Ms * static_cast<size_t>(k));
        v[at] = f[i] * g[j] * h[k];
        w[at] = wt[i] * ws[j] * wr[k];
      }
  testing::internal::CaptureStdout();
  nddo_analyse_function3_data(v.data(), w.data(), t.data(), s.data(), r.data(), wt.data(), ws.data(), wr.data(), a,
                              Mt, Ms, Mr, Lt, Ls, Lr);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(out.find("Dss:\n"), std::string::npos) << out;
  const auto o = lines_after(out, "o:");
  ASSERT_EQ(o.size(), 3u) << out;
  // Along a variable x with the others (y, z) fixed: c = y z c_x and
  // c.q = (y z)^2 W_y W_z |x|^2_S, so M = sum (y z)^4 W_y W_z |x|^2 c_x c_x^T
  // and its one eigenvalue in the metric is sum (y z)^4 W_y W_z |x|^4.
  const auto norm2 = [](const std::vector<double>& x, const std::vector<double>& wx) {
    double n = 0.0;
    for (size_t i = 0; i < x.size(); ++i) n += wx[i] * x[i] * x[i];
    return n;
  };
  const auto quartic = [](const std::vector<double>& x, const std::vector<double>& wx) {
    double n = 0.0;
    for (size_t i = 0; i < x.size(); ++i) n += wx[i] * std::pow(x[i], 4);
    return n;
  };
  const double expected[3] = {quartic(g, ws) * quartic(h, wr) * std::pow(norm2(f, wt), 2),
                              quartic(f, wt) * quartic(h, wr) * std::pow(norm2(g, ws), 2),
                              quartic(f, wt) * quartic(g, ws) * std::pow(norm2(h, wr), 2)};
  for (int32_t d = 0; d < 3; ++d) {
    ASSERT_EQ(o[d].size(), 3u);
    EXPECT_NEAR(o[d][0], expected[d], 1e-6 * expected[d] + 1e-8) << d << "\n" << out;
    EXPECT_NEAR(o[d][1], 0.0, 1e-7) << d;
    EXPECT_NEAR(o[d][2], 0.0, 1e-7) << d;
  }
}

TEST(NddoFitDiagnostics, ContractedLegendreFitNeedsTwoFunctions) {
  angular_test::ensure_pool();
  const int32_t Mu = 12, slices = 3, groups = 2, Lu = 4;
  const double a = 0.9;
  std::vector<double> u(Mu), vg = {0.5, 1.5};
  for (int32_t i = 0; i < Mu; ++i) u[i] = -0.95 + 0.17 * i;
  // Two contracted functions of the Legendre basis, mixed differently in
  // every slice.
  const double C1[4] = {1.0, 0.5, -0.25, 0.1}, C2[4] = {0.0, 0.3, 0.6, -0.4};
  std::vector<double> values(static_cast<size_t>(groups) * slices * Mu), weights(values.size());
  for (int32_t g = 0; g < groups; ++g)
    for (int32_t sl = 0; sl < slices; ++sl)
      for (int32_t i = 0; i < Mu; ++i) {
        double P[4];
        nddo_legendre_values(P, u[i], 3);
        double f1 = 0.0, f2 = 0.0;
        for (int32_t k = 0; k < 4; ++k) f1 += C1[k] * P[k], f2 += C2[k] * P[k];
        const size_t at = (static_cast<size_t>(g) * slices + sl) * Mu + i;
        values[at] = std::exp(-a * vg[g] * u[i]) * ((1.0 + sl) * f1 + (0.5 - g + 0.7 * sl) * f2);
        weights[at] = 0.1 + 0.02 * i;
      }
  double error = -1.0;
  testing::internal::CaptureStdout();
  nddo_analyse_contracted_legendre_fit(&error, values.data(), weights.data(), u.data(), vg.data(), a, Mu, slices,
                                       groups, Lu, 3);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NEAR(error, 0.0, 1e-20);
  const auto d = lines_after(out, "d:");
  ASSERT_EQ(d.size(), 1u) << out;
  ASSERT_EQ(d[0].size(), 4u);
  EXPECT_GT(d[0][1], 1e-3);
  EXPECT_NEAR(d[0][2], 0.0, 1e-7);
  double e[4] = {};
  for (int32_t L = 1; L <= 3; ++L) {
    char head[16];
    std::snprintf(head, sizeof head, " L=%2d e=", L);
    const size_t at = out.find(head);
    ASSERT_NE(at, std::string::npos) << out;
    e[L] = std::stod(out.substr(at + std::string(head).size()));
  }
  EXPECT_GT(e[1], 1e-4);
  EXPECT_NEAR(e[2], 0.0, 1e-12) << out;
  EXPECT_NEAR(e[3], 0.0, 1e-12);
}

}  // namespace
}  // namespace kelvane
