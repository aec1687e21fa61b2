// Records of the general-CI tests: a vector written whole into a new
// record of its own size (an empty vector gives an empty record).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/runtime.h"

namespace kelvane::gci_test {

template <class T>
void put(const char* name, const std::vector<T>& v) {
  rec_allocate(name, int64_t(sizeof(T) * v.size()));
  if (!v.empty()) rec_write(name, 0, v.data(), int64_t(sizeof(T) * v.size()));
}

// Three sigma rows of N against H times the trial rows: row 0 (a zero
// trial) must be zero; returns the largest deviation of rows 1 and 2 from
// sum_col element(col, r) trial[col]. element(col, r) = H(r, col).
template <class Element>
double worst_sigma_deviation(const std::vector<double>& sigma, const std::vector<double>& trial, int64_t N,
                             Element&& element) {
  double worst = 0.0;
  for (int64_t r = 0; r < N; ++r) {
    EXPECT_EQ(sigma[r], 0.0);
    double h1 = 0.0, h2 = 0.0;
    for (int64_t col = 0; col < N; ++col) {
      const double e = element(col, r);
      h1 += e * trial[N + col];
      h2 += e * trial[2 * N + col];
    }
    worst = std::max({worst, std::fabs(sigma[N + r] - h1), std::fabs(sigma[2 * N + r] - h2)});
  }
  return worst;
}

}  // namespace kelvane::gci_test
