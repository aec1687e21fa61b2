// Probing block kernels with unit vectors: the block H of a coupling kernel
// (y1 += H x2, with y2 = H^T x1 checked on the way) or of a diagonal-block
// kernel (y += H x), and its largest deviation from an expected element.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace kelvane::gci_probe {

using Vec = std::vector<double>;

inline int64_t tri(int64_t u, int64_t v) { return u * (u - 1) / 2 + v; }

using Couple = std::function<void(double*, double*, const double*, const double*)>;

// The block H (n1 x n2) of a coupling kernel, checking y2 = H^T x1.
inline std::vector<Vec> probe_couple(const Couple& k, int64_t n1, int64_t n2) {
  std::vector<Vec> H(n1, Vec(n2, 0.0));
  for (int64_t j = 0; j < n2; ++j) {
    Vec y1(n1 + 1, 0.0), y2(n2 + 1, 0.0), x1(n1 + 1, 0.0), x2(n2 + 1, 0.0);
    x2[j] = 1.0;
    k(y1.data(), y2.data(), x1.data(), x2.data());
    for (int64_t i = 0; i < n1; ++i) H[i][j] = y1[i];
    for (int64_t i = 0; i < n2; ++i) EXPECT_EQ(y2[i], 0.0);
  }
  for (int64_t i = 0; i < n1; ++i) {
    Vec y1(n1 + 1, 0.0), y2(n2 + 1, 0.0), x1(n1 + 1, 0.0), x2(n2 + 1, 0.0);
    x1[i] = 1.0;
    k(y1.data(), y2.data(), x1.data(), x2.data());
    for (int64_t j = 0; j < n2; ++j) EXPECT_NEAR(y2[j], H[i][j], 1e-15);
  }
  return H;
}

using Apply = std::function<void(double*, const double*)>;

inline std::vector<Vec> probe_apply(const Apply& k, int64_t n) {
  std::vector<Vec> H(n, Vec(n, 0.0));
  for (int64_t j = 0; j < n; ++j) {
    Vec y(n + 1, 0.0), x(n + 1, 0.0);
    x[j] = 1.0;
    k(y.data(), x.data());
    for (int64_t i = 0; i < n; ++i) H[i][j] = y[i];
  }
  return H;
}

inline double worst(const std::vector<Vec>& H, const std::function<double(int64_t, int64_t)>& expect) {
  double w = 0.0;
  for (size_t i = 0; i < H.size(); ++i)
    for (size_t j = 0; j < H[i].size(); ++j) w = std::max(w, std::fabs(H[i][j] - expect(i, j)));
  return w;
}

}  // namespace kelvane::gci_probe
