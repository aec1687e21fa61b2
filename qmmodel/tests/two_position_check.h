// Central-difference check of builders whose derivatives run over two
// position vectors U and V: order 1 six outputs (U then V), order 2
// twenty-one (six packed UU, nine mixed at 6 + 3b + a for U_a and V_b, six
// packed VV). Each output is n doubles.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace kelvane {

using TwoPositionBuilder = std::function<void(double*, const double*, const double*, int)>;

inline void check_two_position_derivatives(const TwoPositionBuilder& f, int n, const double* u0, const double* v0,
                                           const std::string& what, double h = 1e-4) {
  std::vector<double> g(6 * n), H(21 * n), p(7 * n), m(7 * n);
  f(g.data(), u0, v0, 1);
  f(H.data(), u0, v0, 2);
  double largest = 0.0;
  auto packed = [](int j, int k) { return j > k ? j * (j + 1) / 2 + k : k * (k + 1) / 2 + j; };
  for (int side = 0; side < 2; ++side)
    for (int j = 0; j < 3; ++j) {
      double u[3] = {u0[0], u0[1], u0[2]}, v[3] = {v0[0], v0[1], v0[2]};
      double* x = side == 0 ? u : v;
      x[j] += h;
      f(p.data(), u, v, 0);
      f(p.data() + n, u, v, 1);
      x[j] -= 2 * h;
      f(m.data(), u, v, 0);
      f(m.data() + n, u, v, 1);
      for (int i = 0; i < n; ++i) {
        const double fd = (p[i] - m[i]) / (2 * h);
        largest = std::max(largest, std::fabs(fd));
        ASSERT_NEAR(g[(3 * side + j) * n + i], fd, 1e-7 * std::max(1.0, std::fabs(fd))) << what;
      }
      for (int k = 0; k < 6; ++k) {
        const int ks = k / 3, kk = k % 3;
        int slot;
        if (side == 0 && ks == 0) slot = packed(j, kk);
        else if (side == 1 && ks == 1) slot = 15 + packed(j, kk);
        else if (side == 0) slot = 6 + 3 * kk + j;  // U_j, V_kk
        else slot = 6 + 3 * j + kk;                 // U_kk, V_j
        for (int i = 0; i < n; ++i) {
          const double fd = (p[n + k * n + i] - m[n + k * n + i]) / (2 * h);
          ASSERT_NEAR(H[slot * n + i], fd, 1e-7 * std::max(1.0, std::fabs(fd)))
              << what << " side=" << side << " j=" << j << " k=" << k << " i=" << i;
        }
      }
    }
  EXPECT_GT(largest, 1e-6) << what;  // the check is not vacuous
}

}  // namespace kelvane
