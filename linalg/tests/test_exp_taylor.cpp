// The exponential's Taylor polynomial on the reduced range, plain and fused.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "linalg/exp_taylor.h"

namespace kelvane {
namespace {

typedef double TaylorLanes __attribute__((vector_size(64)));

struct TaylorLoneFma {
  static double fma(double a, double b, double c) { return std::fma(a, b, c); }
};
struct TaylorLaneFma {
  static TaylorLanes fma(const TaylorLanes& a, const TaylorLanes& b, const TaylorLanes& c) {
    TaylorLanes out;
    for (int r = 0; r < 8; ++r) out[r] = std::fma(a[r], b[r], c[r]);
    return out;
  }
};

uint64_t taylor_bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof(b));
  return b;
}

// Across |r| <= ln 2 / 2 (the ends, zero and a fine sweep), both forms of the
// polynomial within 4.5e-16 relative of the library's exp (three units in the
// last place near e^r = 0.7; the truncation is below 5e-18, the rest is
// rounding), and exactly 1 at r = 0.
TEST(ExpTaylor, BothFormsAgreeWithTheLibraryExponential) {
  const double half_ln2 = 0.5 * std::log(2.0);
  double worst_plain = 0, worst_fused = 0;
  for (int j = -4000; j <= 4000; ++j) {
    const double r = j == 4000 ? half_ln2 : j == -4000 ? -half_ln2 : half_ln2 * j / 4000.0 + 1e-7 * (j % 7);
    const double e = std::exp(r);
    worst_plain = std::fmax(worst_plain, std::fabs(exp_taylor13(r) - e) / e);
    worst_fused = std::fmax(worst_fused, std::fabs(exp_taylor13_fused<TaylorLoneFma>(r) - e) / e);
  }
  EXPECT_LE(worst_plain, 4.5e-16);
  EXPECT_LE(worst_fused, 4.5e-16);
  EXPECT_EQ(exp_taylor13(0.0), 1.0);
  EXPECT_EQ(exp_taylor13_fused<TaylorLoneFma>(0.0), 1.0);
}

// The fused form in eight lanes gives each lane the bits of the lone value.
TEST(ExpTaylor, FusedLanesHoldTheLoneValuesBits) {
  const double half_ln2 = 0.5 * std::log(2.0);
  for (int b = 0; b < 64; ++b) {
    TaylorLanes r;
    for (int k = 0; k < 8; ++k) r[k] = half_ln2 * std::sin(0.37 * (8 * b + k) + 0.1);
    const TaylorLanes p = exp_taylor13_fused<TaylorLaneFma>(r);
    for (int k = 0; k < 8; ++k)
      ASSERT_EQ(taylor_bits(p[k]), taylor_bits(exp_taylor13_fused<TaylorLoneFma>(r[k]))) << "r=" << r[k];
  }
}

}  // namespace
}  // namespace kelvane
