// Helpers of the angular-block tests: the pool, rotations of blocks over
// real solid harmonics, and the average of a block over the symmetry of two
// centres on the z axis.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "integrals/angular/frames.h"
#include "runtime/runtime.h"

namespace kelvane {
namespace angular_test {

inline void ensure_pool() {
  static bool pool = (mem_hook(nullptr, int64_t{1} << 26, 0), true);
  (void)pool;
}

// Applies D_l(a, b) (at a + (2l+1) b, l <= 3) to every index of a block
// (first index fastest) of the given shells.
inline std::vector<double> rotate(const std::vector<double>& block, const std::vector<int32_t>& l,
                                  const double* frame) {
  std::vector<std::vector<double>> D(4);
  double* out[4];
  for (int32_t k = 0; k < 4; ++k) {
    D[k].assign(static_cast<size_t>(2 * k + 1) * (2 * k + 1), 0.0);
    out[k] = D[k].data();
  }
  ang_rotation_matrices(out, frame, 3, 0);
  std::vector<double> cur = block, next(block.size());
  int64_t stride = 1;
  for (size_t i = 0; i < l.size(); ++i) {
    const int32_t n = 2 * l[i] + 1;
    const std::vector<double>& d = D[l[i]];
    std::fill(next.begin(), next.end(), 0.0);
    for (size_t x = 0; x < cur.size(); ++x) {
      const int32_t b = static_cast<int32_t>((x / stride) % n);
      const int64_t base = static_cast<int64_t>(x) - b * stride;
      for (int32_t a = 0; a < n; ++a) next[base + a * stride] += d[a + n * b] * cur[x];
    }
    cur.swap(next);
    stride *= n;
  }
  return cur;
}

// Frame of a turn about the z axis by the angle a.
inline void z_turn(double* frame, double a) {
  const double c = std::cos(a), s = std::sin(a);
  const double f[9] = {c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
  for (int k = 0; k < 9; ++k) frame[k] = f[k];
}

// Reflection y -> -y: the -m components change sign.
inline std::vector<double> reflect_y(const std::vector<double>& block, const std::vector<int32_t>& l) {
  std::vector<double> out = block;
  for (size_t x = 0; x < out.size(); ++x) {
    size_t rest = x;
    int parity = 0;
    for (int32_t li : l) {
      const int32_t c = static_cast<int32_t>(rest % (2 * li + 1));
      rest /= 2 * li + 1;
      if (c > 0 && c % 2 == 0) parity ^= 1;
    }
    if (parity) out[x] = -out[x];
  }
  return out;
}

// Average over 16 turns about z and the reflection y -> -y: exact for total
// degrees up to 15.
inline std::vector<double> axial_average(const std::vector<double>& block, const std::vector<int32_t>& l) {
  std::vector<double> sum(block.size(), 0.0);
  const std::vector<double> mirrored = reflect_y(block, l);
  for (int k = 0; k < 16; ++k) {
    double frame[9];
    z_turn(frame, 2.0 * M_PI * k / 16.0 + 0.1);
    const std::vector<double> a = rotate(block, l, frame), b = rotate(mirrored, l, frame);
    for (size_t i = 0; i < sum.size(); ++i) sum[i] += (a[i] + b[i]) / 32.0;
  }
  return sum;
}

inline std::vector<double> random_block(const std::vector<int32_t>& l, std::mt19937& rng) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  size_t size = 1;
  for (int32_t x : l) size *= 2 * x + 1;
  std::vector<double> b(size);
  for (double& x : b) x = u(rng);
  return b;
}

inline double max_diff(const std::vector<double>& a, const std::vector<double>& b) {
  double m = 0.0;
  for (size_t i = 0; i < a.size(); ++i) m = std::fmax(m, std::fabs(a[i] - b[i]));
  return m;
}

inline double max_abs(const std::vector<double>& a) {
  double m = 0.0;
  for (double x : a) m = std::fmax(m, std::fabs(x));
  return m;
}

}  // namespace angular_test
}  // namespace kelvane
